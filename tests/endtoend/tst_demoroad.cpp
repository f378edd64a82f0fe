// The road of the demo workplace as `./dev run` installs it: the simulator holds the punches of
// the demo persons' shift plans, Rosterlink downloads them with the demo's own settings, and the
// transfer screen imports them with no message into entries and exits. Its transfer backups put
// the same lines back into the transfer file.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferUnit.h"
#include "terminals/TransferYedekUnit.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "tools/termsim/demo/DemoWorkplace.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class DemoRoadTest : public QObject
{
    Q_OBJECT

    static int serbestPort()
    {
        QTcpServer s;
        return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : -1;
    }
    static QByteArray oku(const QString &yol)
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void demoAyarlariylaAktarim()
    {
        TestDatabase tdb(TestDatabase::Demo);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        QSqlDatabase db = tdb.db();
        // The demo's terminals, moved to ports that are free here.
        for (int no : {1, 2})
            QVERIFY(Db::exec(db, "update cihaz_liste set ipport=? where cihazno=?", {serbestPort(), no}));

        TermSim sim;
        QVERIFY(sim.start(QString(), -1));
        TermSimControl kontrol(&sim);
        const QDateTime simdi(QDate(2026, 12, 2), QTime(12, 0));
        DemoSeed tohum;
        QVERIFY2(seedDemoWorkplace(kontrol, db, QDateTime(), simdi, &tohum), qPrintable(tohum.error));
        QCOMPARE(tohum.terminals, 2);
        QCOMPARE(tohum.firstDay, QDate(2026, 12, 1));
        QVERIFY(tohum.punches > 50);

        // The installation: the demo's settings of both programs, as ./dev run copies them.
        QTemporaryDir kok;
        QVERIFY(QDir().mkpath(kok.filePath("Rosterlink")));
        QVERIFY(writeDatabaseIni(kok.filePath("Ayarlar.ini"), tdb.settings()));
        {
            QFile ini(kok.filePath("Ayarlar.ini"));
            QVERIFY(ini.open(QIODevice::Append));
            ini.write(oku(sourcePath("data/demo/Ayarlar.ini")));
        }
        QVERIFY(QFile::copy(sourcePath("data/demo/Rosterlink/Ayarlar.ini"), kok.filePath("Rosterlink/Ayarlar.ini")));
        const QString exe = kok.filePath("Rosterlink/Rosterlink");
        QVERIFY(QFile::copy(QStringLiteral(RV_BUILD_DIR) + "/transfer/Rosterlink", exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));

        const ProgramRun indirme = runOffscreen(exe, {"/oto"}, kok.path());
        QVERIFY2(indirme.finished && indirme.normalExit && indirme.exitCode == 0, indirme.stderrText.constData());

        ProgramFolder::setPath(kok.path());
        ProgramAyarlari = ProgramAyarlariOku(kok.path());
        TDatalar datalar;
        datalar.Baglanti.ayarlar = tdb.settings();
        QVERIFY(datalar.Baglan());
        QStringList mesajlar;
        Mesaj::setInterceptor([&](const Mesaj::Istek &i) {
            mesajlar << i.metin;
            return i.varsayilan;
        });
        TTransferForm f;
        f.show();
        const bool aktarildi = f.VeritabaninaIsle() && f.bekle(60000); // the road runs on a worker
        Mesaj::setInterceptor({});
        QVERIFY(aktarildi);
        QCOMPARE(mesajlar, QStringList());
        QCOMPARE(f.dosyadanAlinan(), tohum.punches);
        QCOMPARE(oku(kok.filePath("Rosterlink/Hareketler.txt")), QByteArray());
        // Only the demo's own two rows stay rejected (an unknown card, a person who has left).
        QCOMPARE(queryRows(db, "select KartNo, HataNo from transfertable order by id"),
                 (QStringList{"9999 2", "1050 1"}));

        // Tuesday: every movement of both shifts is whole, the night shift's exit the next morning.
        QCOMPARE(Db::scalar(db, "select count(*) from hareketler where Tarih='2026-12-01' and (GirisSaat is null or "
                                "CikisSaat is null)")
                     .toInt(),
                 0);
        const auto gunun = [&](int grup, const char *tarih, const char *kosul) {
            return Db::scalar(db,
                              QStringLiteral("select count(*) from hareketler h join personel p on p.ID=h.PersonelID "
                                             "where p.HesapGrupKodu=? and h.Tarih=? and %1")
                                  .arg(QLatin1String(kosul)),
                              {grup, QString::fromLatin1(tarih)})
                .toInt();
        };
        QVERIFY(gunun(1, "2026-12-01",
                      "GirisSaat between '07:00' and '08:45' and CikisSaat between '15:30' and "
                      "'19:40'") > 30);
        QVERIFY(gunun(2, "2026-12-01",
                      "GirisSaat between '21:30' and '22:45' and CikisSaat between '04:30' and "
                      "'08:40'") > 5);
        QCOMPARE(gunun(2, "2026-12-01", "GirisSaat not between '21:30' and '22:45'"), 0);
        // Wednesday noon: the day shift is in, nobody has left yet, the night shift has not come.
        QVERIFY(gunun(1, "2026-12-02", "GirisSaat is not null and CikisSaat is null") > 30);
        QCOMPARE(gunun(1, "2026-12-02", "CikisSaat is not null"), 0);
        QCOMPARE(gunun(2, "2026-12-02", "1"), 0);

        // "Yedekten Geri Yükle" with the demo's own settings, the program started from another
        // folder than its own: the day's backup that Rosterlink wrote puts every punch back into
        // the transfer file that the import emptied.
        QVERIFY(QDir::current().absolutePath() != QDir(kok.path()).absolutePath());
        QCOMPARE(oku(kok.filePath("Rosterlink/Hareketler.txt")), QByteArray());
        Mesaj::setInterceptor([&](const Mesaj::Istek &i) {
            mesajlar << i.metin;
            return i.varsayilan;
        });
        TTransferYedekForm yedek;
        QCOMPARE(QDir(yedek.klasor()).absolutePath(), QDir(kok.filePath("Rosterlink/Yedekler")).absolutePath());
        yedek.TumunuSec();
        QCOMPARE(yedek.secilenler().size(), 1);
        QSignalSpy geriYuklendi(&yedek, &TTransferYedekForm::geriYuklendi);
        yedek.GeriYukleButonClick();
        const bool yuklendi = geriYuklendi.wait(30000);
        Mesaj::setInterceptor({});
        QVERIFY(yuklendi);
        QCOMPARE(mesajlar, QStringList{QStringLiteral("%1 satır aktarım dosyasına eklendi.").arg(tohum.punches)});
        QCOMPARE(geriYuklendi.at(0).at(0).toBool(), true);
        const QByteArray geri = oku(kok.filePath("Rosterlink/Hareketler.txt"));
        QCOMPARE(geri.count('\n'), tohum.punches);
        const QDir yedekler(kok.filePath("Rosterlink/Yedekler"));
        QCOMPARE(geri, oku(yedekler.filePath(yedekler.entryList({"*.txt"}).value(0))));
        sim.stop();
    }
};

QTEST_MAIN(DemoRoadTest)
#include "tst_demoroad.moc"
