/*
 * Drives TYedeklemeForm, the backup and restore screen, against one test database loaded from the
 * demo script and shared by all tests. Before each test, a fresh temporary directory becomes the
 * program folder, every right is granted and the recorded boxes are cleared. Each test writes its
 * own Ayarlar.ini there and builds a form with a fixed clock. Message boxes and file dialogs are
 * answered by interceptors, so nothing blocks. Backups and restores run in the background, and
 * bekle waits for the form's bitti signal before the results are checked.
 */
#include "core/AktifKullanici.h"
#include "core/YedeklemeDeposu.h"
#include "core/YedeklemeUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

class TestYedeklemeForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Replaced in init before each test; resetting the unique_ptr deletes the previous
    // QTemporaryDir, which removes that test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds every message box request caught by the interceptor from initTestCase, in order; tests
    // that expect no box check that it is empty.
    QList<Mesaj::Istek> m_mesajlar;

    // The settings file and backup folder both live inside the per-test program folder, so no test
    // sees another's settings.
    QString ayarlar() const { return m_dir->filePath(QStringLiteral("Ayarlar.ini")); }
    QString klasor() const { return m_dir->filePath(QStringLiteral("Yedek")); }

    // A client tool of the program folder that fails, or takes its time.
    void sahteDump(const QByteArray &govde)
    {
        // The form looks for the dump client under the program folder's mysql/bin, so a script
        // written there runs in place of the real client.
        const QString yol = m_dir->filePath(QStringLiteral("mysql/bin/mariadb-dump"));
        QVERIFY(dosyaYaz(yol, "#!/bin/sh\n" + govde));
        // The script is run directly through its #! line, so it needs the owner execute bit.
        QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The fixed clock makes the file names and the due checks deterministic; the connection name
    // points the form at the test database.
    std::unique_ptr<TYedeklemeForm> yeniForm(const QDateTime &simdi = QDateTime::currentDateTime())
    {
        auto f = std::make_unique<TYedeklemeForm>();
        f->baglantiAdi = m_db->connectionName();
        f->saat = [simdi] { return simdi; };
        return f;
    }

    // Returns at once when nothing is running, because the spy would otherwise wait the full 60
    // seconds for a signal that never comes; false means the run did not finish in time.
    static bool bekle(TYedeklemeForm &f)
    {
        if (!f.calisiyor())
            return true;
        QSignalSpy bitti(&f, &TYedeklemeForm::bitti);
        return bitti.wait(60000);
    }

private slots:
    void initTestCase()
    {
        // The demo script fills hareketler, whose row count and ID sum the restore tests compare.
        m_db = std::make_unique<TestDatabase>(TestDatabase::InitialOnly);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString h;
        QVERIFY2(m_db->runScript(sourcePath(QStringLiteral("data/demo.sql")), &h), qPrintable(h));
        // Answers every box with Tamam so no modal dialog stops the test, and records the request
        // for later checks.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    // Removes the interceptor so that later code shows real boxes again.
    void cleanupTestCase() { Mesaj::setInterceptor({}); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Settings, the default DataYedek folder and the mysql/bin tools all resolve inside this
        // directory.
        ProgramFolder::setPath(m_dir->path());
        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri.fill(1);
        m_mesajlar.clear();
    }

    // The form shows the settings and the user's rights; each change is written at once.
    void settingsAndRights()
    {
        // OtoYedek=0 should leave the period group and the folder button disabled, and
        // YedekPeriyot=2 should select the once-a-month radio.
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nOtoYedek=0\nYedekPeriyot=2\nYedekKlasor=" + klasor().toUtf8() + "\n"));
        // With entry 28 cleared, the form is expected to disable GeriYukleButon while YedekAlButon
        // stays enabled.
        AktifKullanici.ProgramYetkileri[28] = 0;
        auto f = yeniForm();
        f->show();
        QVERIFY(!f->OtoYedekBox->isChecked());
        QVERIFY(f->AydaBirRadio->isChecked());
        QCOMPARE(f->KlasorEdit->text(), klasor());
        QVERIFY(!f->PeriyotGrup->isEnabled());
        QVERIFY(!f->DegistirButon->isEnabled());
        QVERIFY(f->YedekAlButon->isEnabled());
        QVERIFY(!f->GeriYukleButon->isEnabled());
        QVERIFY(!f->IptalButon->isEnabled());

        // Turning automatic backup on enables the period group and the folder button and writes
        // the setting right away, without a save step.
        f->OtoYedekBox->click();
        QVERIFY(f->PeriyotGrup->isEnabled());
        QVERIFY(f->DegistirButon->isEnabled());
        f->HaftadaBirRadio->click();
        const QByteArray ini = dosyaOku(ayarlar());
        QVERIFY2(ini.contains("OtoYedek=1") && ini.contains("YedekPeriyot=1"), ini.constData());

        // A second opening shows what was written; a new installation starts with the defaults.
        QVERIFY(QFile::remove(ayarlar()));
        // With no ini file, the form falls back to automatic backup on and weekly. The folder
        // field stays empty, while yedekKlasoru still returns the DataYedek folder under the
        // program folder.
        auto yeni = yeniForm();
        yeni->show();
        QVERIFY(yeni->OtoYedekBox->isChecked());
        QVERIFY(yeni->HaftadaBirRadio->isChecked());
        QVERIFY(yeni->KlasorEdit->text().isEmpty());
        QCOMPARE(yeni->yedekKlasoru(), m_dir->filePath(QStringLiteral("DataYedek")));
    }

    // A backup and a restore from the screen: the log shows the command lines (never the
    // password), the restore brings back the backed-up rows and leaves its safety dump.
    void backupAndRestore()
    {
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nYedekKlasor=" + klasor().toUtf8() + "\n"));
        // With the clock at 30.11.2026 17:45, the suggested save name is
        // <database>_yedek_20261130_1745.dat in the backup folder.
        auto f = yeniForm(QDateTime(QDate(2026, 11, 30), QTime(17, 45)));
        f->show();
        const QString onerilen =
            QDir(klasor()).filePath(QStringLiteral("%1_yedek_20261130_1745.dat").arg(m_db->name()));
        QList<DosyaSecimi::Istek> istekler;
        // Captured by reference, so clearing it later makes the dialog return an empty path, which
        // the form treats as a cancel.
        QString cevap = onerilen;
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            istekler << i;
            return DosyaSecimi::Sonuc{{cevap}, {}};
        });
        QTest::mouseClick(f->YedekAlButon, Qt::LeftButton);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].tur, DosyaSecimi::Kaydet);
        QCOMPARE(istekler[0].klasor, onerilen);
        QVERIFY(istekler[0].filtre.startsWith(QStringLiteral("*.dat")));
        // The click returns while the dump is still running in the background; until bitti, the
        // start button is disabled and İptal is enabled.
        QVERIFY(f->calisiyor());
        QVERIFY(!f->YedekAlButon->isEnabled());
        QVERIFY(f->IptalButon->isEnabled());
        QVERIFY(bekle(*f));
        // More than 1000 bytes shows that a real dump was written; on failure, the log is printed.
        QVERIFY2(QFileInfo(onerilen).size() > 1000, qPrintable(f->LogMemo->toPlainText()));
        const QString log = f->LogMemo->toPlainText();
        QVERIFY(log.contains(QStringLiteral("mariadb-dump")));
        // The log must show the command line without the connection password.
        QVERIFY(!log.contains(m_db->settings().password));
        QVERIFY(f->YedekAlButon->isEnabled());
        QVERIFY(!f->IptalButon->isEnabled());
        QVERIFY(m_mesajlar.isEmpty());
        saveScreenshot(f.get(), QStringLiteral("YedeklemeForm"));

        // Deleting every third row and restoring must bring back the same count and ID sum.
        const QStringList once = queryRows(m_db->db(), QStringLiteral("select count(*), sum(ID) from hareketler"));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("delete from hareketler where ID % 3 = 0")));
        QTest::mouseClick(f->GeriYukleButon, Qt::LeftButton);
        QCOMPARE(istekler.size(), 2);
        QCOMPARE(istekler[1].tur, DosyaSecimi::Ac);
        // The open dialog starts in the backup folder itself, not at a suggested file.
        QCOMPARE(istekler[1].klasor, klasor());
        QVERIFY(bekle(*f));
        QVERIFY2(f->LogMemo->toPlainText().contains(YedekMesaji::GeriYuklendi(onerilen)),
                 qPrintable(f->LogMemo->toPlainText()));
        QCOMPARE(queryRows(m_db->db(), QStringLiteral("select count(*), sum(ID) from hareketler")), once);
        // Before restoring, the form dumps the current data under the same timestamp with a
        // _gerial suffix.
        QVERIFY(QFileInfo::exists(
            QDir(klasor()).filePath(QStringLiteral("%1_yedek_20261130_1745_gerial.dat").arg(m_db->name()))));
        QVERIFY(m_mesajlar.isEmpty());

        // A cancelled dialog starts nothing.
        cevap.clear();
        QTest::mouseClick(f->YedekAlButon, Qt::LeftButton);
        QTest::mouseClick(f->GeriYukleButon, Qt::LeftButton);
        // Each click asked for a file once, but an empty answer started no run.
        QCOMPARE(istekler.size(), 4);
        QVERIFY(!f->calisiyor());
        DosyaSecimi::setInterceptor({});
    }

    // "Değiştir" starts at the backup folder (the default folder while that does not exist) and
    // writes the chosen one.
    void changeFolder()
    {
        // The saved folder does not exist, so the dialog must start at the default DataYedek
        // folder.
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nYedekKlasor=/yok/artik\n"));
        auto f = yeniForm();
        f->show();
        const QString yeni = m_dir->filePath(QStringLiteral("Baska"));
        QList<DosyaSecimi::Istek> istekler;
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            istekler << i;
            return DosyaSecimi::Sonuc{{yeni}, {}};
        });
        QTest::mouseClick(f->DegistirButon, Qt::LeftButton);
        DosyaSecimi::setInterceptor({});
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].tur, DosyaSecimi::Klasor);
        QCOMPARE(istekler[0].klasor, m_dir->filePath(QStringLiteral("DataYedek")));
        QCOMPARE(f->KlasorEdit->text(), yeni);
        QCOMPARE(f->yedekKlasoru(), yeni);
        QVERIFY(dosyaOku(ayarlar()).contains("YedekKlasor=" + yeni.toUtf8()));
    }

    // A failed manual backup is told in a box as well as in the log.
    void failedBackupIsShown()
    {
        // The script prints a client-style error on stderr and exits with code 2.
        sahteDump("echo 'mariadb-dump: Got error: 1045: Access denied' >&2\nexit 2\n");
        auto f = yeniForm();
        f->show();
        // YedekAl returns true because the run started; the failure is reported later, when the
        // run ends.
        QVERIFY(f->YedekAl(m_dir->filePath(QStringLiteral("x.dat"))));
        QVERIFY(bekle(*f));
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY(m_mesajlar[0].metin.contains(QStringLiteral("Access denied")));
        QVERIFY(f->LogMemo->toPlainText().contains(QStringLiteral("Access denied")));
        // A failed dump must leave no partial target file behind.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("x.dat"))));
    }

    // A file that is no dump of the database is refused in a box that says nothing changed; no
    // safety dump is made and the movements are as they were.
    void notADumpIsRefused()
    {
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nYedekKlasor=" + klasor().toUtf8() + "\n"));
        const QString dosya = m_dir->filePath(QStringLiteral("notlar.dat"));
        // This file holds SQL but is not a dump of this database; the form must reject it before
        // any statement runs.
        QVERIFY(dosyaYaz(dosya, "DROP TABLE hareketler;\n"));
        const QStringList once = queryRows(m_db->db(), QStringLiteral("select count(*), sum(ID) from hareketler"));
        auto f = yeniForm();
        f->show();
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &) { return DosyaSecimi::Sonuc{{dosya}, {}}; });
        QTest::mouseClick(f->GeriYukleButon, Qt::LeftButton);
        DosyaSecimi::setInterceptor({});
        QVERIFY(bekle(*f));
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar[0].metin.contains(QStringLiteral("bu programın veritabanının bir yedeği değil")),
                 qPrintable(m_mesajlar[0].metin));
        QVERIFY(m_mesajlar[0].metin.contains(QStringLiteral("hiçbir şey değiştirilmedi")));
        QCOMPARE(f->AsamaLabel->text(), QStringLiteral("İşlem başarısız."));
        QVERIFY(!f->LogMemo->toPlainText().contains(QStringLiteral("geri yüklendi")));
        QCOMPARE(queryRows(m_db->db(), QStringLiteral("select count(*), sum(ID) from hareketler")), once);
        // An empty folder shows that no _gerial safety dump was written for a rejected file.
        QVERIFY(QDir(klasor()).entryList(QDir::Files).isEmpty());
        saveScreenshot(f.get(), QStringLiteral("YedeklemeForm-reddedildi"));
    }

    // The backup timer: every 31st tick tests the due table; a due backup runs into the backup
    // folder and writes the date only when it succeeded; the timer always runs on.
    void automaticBackup_data()
    {
        QTest::addColumn<QByteArray>("ayar");
        QTest::addColumn<QByteArray>("dump"); // a stand-in tool, or the real one
        QTest::addColumn<bool>("calisir");
        QTest::addColumn<bool>("dosyaVar");
        QTest::addColumn<QString>("sonTarih");
        const QByteArray gecenHafta = "SonYedeklemeTarihi=20.11.2026\nYedeklemeSaati=17:00\n";
        // The last backup was on 20.11 and the clock reads 30.11 17:30, past 17:00, so a weekly
        // backup is due. An empty dump value keeps the real client, and the date moves to
        // 30.11.2026.
        QTest::newRow("weekly, due") << "YedekPeriyot=1\n" + gecenHafta << QByteArray() << true << true << "30.11.2026";
        QTest::newRow("the dump fails: the date stays")
            << "YedekPeriyot=1\n" + gecenHafta << QByteArray("exit 1\n") << true << false << "20.11.2026";
        // The last backup was on 02.11, 28 days before the clock, which these settings treat as
        // not yet due for the monthly period.
        QTest::newRow("monthly, not due") << QByteArray("YedekPeriyot=2\nSonYedeklemeTarihi=02.11.2026\n")
                                          << QByteArray() << false << false << "02.11.2026";
        // The backup time of 18:00 is still ahead of the 17:30 clock, so nothing runs and the date
        // stays.
        QTest::newRow("before the backup time")
            << QByteArray("YedekPeriyot=0\nSonYedeklemeTarihi=29.11.2026\nYedeklemeSaati=18:00\n") << QByteArray()
            << false << false << "29.11.2026";
        // The same overdue dates as the weekly row, but with automatic backup off, no check starts
        // a run.
        QTest::newRow("automatic backup off")
            << "OtoYedek=0\n" + gecenHafta << QByteArray() << false << false << "20.11.2026";
    }
    void automaticBackup()
    {
        QFETCH(QByteArray, ayar);
        QFETCH(QByteArray, dump);
        QFETCH(bool, calisir);
        QFETCH(bool, dosyaVar);
        QFETCH(QString, sonTarih);
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nYedekKlasor=" + klasor().toUtf8() + "\n" + ayar));
        if (!dump.isEmpty())
            sahteDump(dump);
        auto f = yeniForm(QDateTime(QDate(2026, 11, 30), QTime(17, 30)));
        QTimer zamanlayici;
        zamanlayici.setInterval(1000);
        zamanlayici.start();
        // The first 30 ticks only count; the due check happens on the 31st.
        for (int i = 0; i < 30; ++i)
            f->ZamanlayiciTik(&zamanlayici);
        QVERIFY(!f->calisiyor());
        f->ZamanlayiciTik(&zamanlayici);
        QCOMPARE(f->calisiyor(), calisir);
        // The tick handler must leave the timer running whatever the outcome of the check.
        QVERIFY(zamanlayici.isActive());
        QVERIFY(bekle(*f));
        // Automatic backups are named <yyyyMMdd>_oto_yedek_<database>.dat, so the fixed clock
        // gives 20261130_oto_yedek_<database>.dat.
        const QString dosya = QDir(klasor()).filePath(QStringLiteral("20261130_oto_yedek_%1.dat").arg(m_db->name()));
        QCOMPARE(QFileInfo(dosya).size() > 0, dosyaVar);
        QVERIFY(dosyaOku(ayarlar()).contains("SonYedeklemeTarihi=" + sonTarih.toUtf8()));
        // An automatic backup tells nothing in a box; its log waits in the screen.
        QVERIFY(m_mesajlar.isEmpty());
    }

    // A check while a backup is running starts no second one; İptal stops the first.
    void noSecondRunWhileOneRuns()
    {
        // The last backup date lies far behind the noon clock, so only the running backup can keep
        // the check from starting a new one.
        QVERIFY(dosyaYaz(ayarlar(), "[Ayarlar]\nYedekPeriyot=0\nSonYedeklemeTarihi=01.01.2026\n"));
        // exec replaces the shell with sleep, so the process the runner holds is the sleep itself
        // and stays busy until it is stopped.
        sahteDump("exec sleep 30\n");
        auto f = yeniForm(QDateTime(QDate(2026, 11, 30), QTime(12, 0)));
        f->show();
        QVERIFY(f->YedekAl(m_dir->filePath(QStringLiteral("uzun.dat"))));
        // The spy is attached after the manual backup has started, so it counts only a second
        // start.
        QSignalSpy basladi(f->isleyici(), &BackgroundRunner::started);
        QTimer zamanlayici;
        for (int i = 0; i < 31; ++i)
            f->ZamanlayiciTik(&zamanlayici);
        QCOMPARE(basladi.size(), 0);
        QVERIFY(!f->OtoYedekAl());
        QTest::mouseClick(f->IptalButon, Qt::LeftButton);
        QVERIFY(bekle(*f));
        // stopped marks the run as ended by İptal rather than by the process exiting on its own.
        QVERIFY(f->isleyici()->lastResult().stopped);
        QVERIFY(m_mesajlar.isEmpty());
        // A cancelled manual backup must not change the automatic backup date.
        QVERIFY(dosyaOku(ayarlar()).contains("SonYedeklemeTarihi=01.01.2026"));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestYedeklemeForm)
#include "tst_yedeklemeform.moc"
