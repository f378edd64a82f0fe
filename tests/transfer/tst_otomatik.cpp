/*
 * Runs the built Rosterlink binary with /oto from a copy in a temporary program folder whose
 * parent holds the Ayarlar.ini the test writes, and checks how the run ends. One test seeds
 * unmarked terminals and a stored error row, then compares table checksums taken before and after
 * the run to show no terminal table changed. The other shows that a listener on the
 * single-instance name does not stop a run, while a held folder lock refuses it.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"
#include "transfer/DataUnit.h"
#include "transfer/TekOrnek.h"

#include <QLocalServer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace rl;

// The built program run unattended, as the main program's scheduler starts it.
class TestOtomatik : public QObject
{
    Q_OBJECT

    static QString checksums(QSqlDatabase db)
    {
        // CHECKSUM TABLE returns one row per table, holding the name and then the checksum. The
        // joined lines differ as soon as any row of any terminal table changes.
        QSqlQuery q(db);
        q.exec("CHECKSUM TABLE " + Tdatalar::TerminalTablolari.join(", "));
        QStringList t;
        while (q.next())
            t << q.value(0).toString() + '=' + q.value(1).toString();
        return t.join('\n');
    }

private slots:
    void otoKendiligindenBiter_data()
    {
        QTest::addColumn<bool>("sunucuVar");
        QTest::addColumn<int>("cikisKodu");
        // With every terminal's baglan at 0 the run has nothing to download and must end with 0;
        // without a reachable server it cannot connect and must end with 1.
        QTest::newRow("no terminal marked") << true << 0;
        QTest::newRow("no database server") << false << 1;
    }
    void otoKendiligindenBiter()
    {
        QFETCH(bool, sunucuVar);
        QFETCH(int, cikisKodu);
        TestDatabase tdb(TestDatabase::Empty);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        {
            Tdatalar datalar;
            datalar.setBaglantiAyarlari(tdb.settings());
            QVERIFY(datalar.Baglan());
            // Terminals outside a run carry SiraNo -1; no punch waits in cihaz_hareket (a waiting
            // punch would rightly be handed over by the run).
            QVERIFY(datalar.Komut("insert into cihaz_liste (cihazno, cihazadi, baglan, SiraNo) values "
                                  "(1, 'Kapı', 0, -1), (2, 'Depo', 0, -1)"));
            // A stored error row (HataNo 2). The checksum comparison proves the run leaves it as
            // it is.
            QVERIFY(datalar.Komut("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, HataNo) values "
                                  "('00000041', '2026/12/13', '17:30:00', '1', '0', 2)"));
        }
        const QString once = checksums(tdb.db());

        // The main program's folder with its Ayarlar.ini; Rosterlink in its sub-folder.
        QTemporaryDir kok;
        const QString program = kok.filePath("Rosterlink");
        QVERIFY(QDir().mkpath(program));
        const QString exe = program + "/Rosterlink";
        // The copy makes the program folder and its parent temporary ones, so the run reads the
        // Ayarlar.ini written below.
        QVERIFY(QFile::copy(QStringLiteral(RV_BUILD_DIR) + "/transfer/Rosterlink", exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));
        DbSettings s = tdb.settings();
        if (!sunucuVar)
            s.port = 1;
        QVERIFY(writeDatabaseIni(kok.filePath("Ayarlar.ini"), s));

        const ProgramRun calisma = runOffscreen(exe, {"/oto"}, kok.path());
        QVERIFY2(calisma.finished, "Rosterlink /oto did not end by itself");
        const QByteArray hata = calisma.stderrText;
        QVERIFY(calisma.normalExit);
        QVERIFY2(calisma.exitCode == cikisKodu, hata.constData());
        // The password must be non-empty, or the check that standard error does not contain it
        // would prove nothing.
        QVERIFY(!s.password.isEmpty() && !hata.contains(s.password.toUtf8()));
        QCOMPARE(checksums(tdb.db()), once);
    }

    // The single instance is a lock in the program folder: a process listening on a socket name
    // stops nothing, and while another run of the folder holds the lock, an automatic run of any
    // user is refused with its own status.
    void tekOrnekKlasorKilidi()
    {
        TestDatabase tdb(TestDatabase::Empty);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        {
            Tdatalar datalar;
            datalar.setBaglantiAyarlari(tdb.settings());
            QVERIFY(datalar.Baglan());
        }
        QTemporaryDir kok;
        const QString program = kok.filePath("Rosterlink");
        QVERIFY(QDir().mkpath(program));
        const QString exe = program + "/Rosterlink";
        QVERIFY(QFile::copy(QStringLiteral(RV_BUILD_DIR) + "/transfer/Rosterlink", exe));
        // Execute and read rights for all users, so a run under another uid can reach the binary,
        // the folder and the settings file.
        QVERIFY(::chmod(QFile::encodeName(exe).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(kok.path()).constData(), 0755) == 0);
        QVERIFY(writeDatabaseIni(kok.filePath("Ayarlar.ini"), tdb.settings()));
        QVERIFY(::chmod(QFile::encodeName(kok.filePath("Ayarlar.ini")).constData(), 0644) == 0);
        const auto calistiMi = [&] {
            // A run that got past the lock changes terminal 1's TransferDurum from the seeded 5 to
            // 0, so 0 shows the run went ahead.
            return Db::scalar(tdb.db(), "select TransferDurum from cihaz_liste where cihazno=1").toInt() == 0;
        };
        QVERIFY(Db::exec(tdb.db(), "insert into cihaz_liste (cihazno, cihazadi, baglan, TransferDurum) values "
                                   "(1, 'Kapı', 0, 5)"));

        QLocalServer sahte;
        // A foreign listener on the instance name. The run must still proceed, which exit code 0
        // and the reset TransferDurum show.
        QVERIFY(sahte.listen(TekOrnek::anahtarFor(program)));
        const ProgramRun calisma = runOffscreen(exe, {"/oto"}, kok.path());
        QVERIFY(calisma.finished);
        QVERIFY2(calisma.exitCode == 0, calisma.stderrText.constData());
        QVERIFY(calistiMi());
        sahte.close();

        // Back to 5, so the refused run can be told apart from the earlier one that set it to 0.
        QVERIFY(Db::exec(tdb.db(), "update cihaz_liste set TransferDurum=5"));
        TekOrnek calisan(program);
        // Holds the folder lock for this program folder while the second run starts.
        QVERIFY(calisan.kilitle(true));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(kok.path());
        if (::getuid() == 0) // as another user, when the test may choose one
            p.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        p.start(exe, {"/oto"});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray hata = p.readAllStandardError();
        // A refused run must exit with BaskaOrnekCalisiyor, say so on standard error, and leave
        // TransferDurum at 5.
        QVERIFY2(p.exitCode() == BaskaOrnekCalisiyor, hata.constData());
        QVERIFY2(hata.contains("başka bir Rosterlink"), hata.constData());
        QVERIFY(!calistiMi());
    }
};

QTEST_GUILESS_MAIN(TestOtomatik)
#include "tst_otomatik.moc"
