// Days of punches from the terminals to the movements: the simulator holds the logs, the built
// transfer program fetches them unattended, the main program's transfer screen imports them
// into entries and exits, also while the transfer program is writing the transfer file.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferUnit.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class PunchRoadTest : public QObject
{
    Q_OBJECT

    // One installation: the main program's folder holding the transfer file, Rosterlink in its
    // sub-folder "Rosterlink", both on the test database; a simulator with an entry terminal
    // (number 1) and an exit terminal (number 2); the main program's data module.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<TermSim> m_sim;
    std::unique_ptr<TermSimControl> m_ctl;
    std::unique_ptr<TDatalar> m_datalar;
    std::unique_ptr<Kurulum> m_kurulum;
    int m_girisPortu = -1, m_cikisPortu = -1;
    QString m_exe;
    QStringList m_mesajlar;

    static const QStringList &kartlar()
    {
        static const QStringList k{"101", "102", "103"};
        return k;
    }

    QString dosya() const { return m_kurulum->kok.filePath("Hareketler.txt"); }
    QSqlDatabase db() const { return m_tdb->db(); }

    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    static bool yaz(const QString &yol, const QString &metin)
    {
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(metin.toUtf8());
        return true;
    }
    static QByteArray oku(const QString &yol)
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
    }
    QStringList hareketler()
    {
        return queryRows(db(),
                         "select PersonelID, Tarih, concat(TIME_FORMAT(GirisSaat, '%H:%i'), '-', "
                         "ifnull(TIME_FORMAT(CikisSaat, '%H:%i'), '--')) from hareketler order by PersonelID, Tarih, "
                         "GirisSaat");
    }
    QStringList reddedilenler()
    {
        return queryRows(db(), "select KartNo, Tarih, Saat, HataNo from transfertable order by id");
    }

    // Every person's entry at 07:5x on terminal 1 and exit at 17:0x on terminal 2 on the day,
    // and a card nobody holds at noon. Adds to `beklenen` what the backup holds of them, one
    // line each as "terminal card key date time".
    void gunuTohumla(const QDate &gun, const QString &yabanciKart, QStringList &beklenen)
    {
        QJsonArray girisler, cikislar;
        const QString tarih = gun.toString(Qt::ISODate);
        const QString yedekTarihi = gun.toString("yyyy/MM/dd");
        const auto log = [&](const QString &kart, const QString &saat, int yon) {
            return QJsonObject{
                {"user", kart}, {"time", tarih + ' ' + saat}, {"inout", yon}, {"verify", 1}, {"workcode", 0}};
        };
        for (int k = 0; k < kartlar().size(); ++k) {
            const QString giris = QStringLiteral("07:5%1").arg(k), cikis = QStringLiteral("17:0%1").arg(k);
            girisler.append(log(kartlar()[k], giris + ":00", 0));
            cikislar.append(log(kartlar()[k], cikis + ":00", 1));
            beklenen << QStringLiteral("001 00%1 1 %2 %3").arg(kartlar()[k], yedekTarihi, giris)
                     << QStringLiteral("002 00%1 0 %2 %3").arg(kartlar()[k], yedekTarihi, cikis);
        }
        girisler.append(log(yabanciKart, "12:00:00", 0));
        beklenen << QStringLiteral("001 00%1 1 %2 12:00").arg(yabanciKart, yedekTarihi);
        QVERIFY2(m_ctl->seedLogs(m_girisPortu, girisler) && m_ctl->seedLogs(m_cikisPortu, cikislar),
                 qPrintable(m_ctl->lastError()));
    }

    // The lines of the main program's backup of today, read back as "terminal card key date time".
    QStringList yedekSatirlari()
    {
        const QString yedek = GunlukYedekDosyasi(ProgramFolder::file("Yedekler"), QDate::currentDate());
        QStringList l;
        if (!QFile::exists(yedek))
            return l;
        for (const QString &s : QString::fromUtf8(oku(yedek)).split("\r\n", Qt::SkipEmptyParts)) {
            const auto a = AktarimSatiriCoz(s, 1, nullptr, "1", "0");
            l << (a ? QStringList{a->CihazNo, a->KartNo, a->GCDurum, a->Tarih, a->Saat}.join(' ') : s);
        }
        return l;
    }

    void rosterlinkBaslat(QProcess &p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_kurulum->kok.path());
        p.start(m_exe, {"/oto"});
        QVERIFY(p.waitForStarted());
    }

private slots:
    void init()
    {
        cleanup(); // a failed init leaves its installation behind
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));

        // Three persons of one work group whose weekly plan gives every day 08:00-17:00.
        const QString isyeri = gunduzIsyeri(db());
        QVERIFY2(isyeri.isEmpty(), qPrintable(isyeri));
        QVERIFY(exec("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Kurum, GirisTarihi) values "
                     "(1, '000101', 'Ayşe', 'Yılmaz', 1, 3, '2024-01-01'), "
                     "(2, '000102', 'Mehmet', 'Kaya', 1, 3, '2024-01-01'), "
                     "(3, '000103', 'Zeynep', 'Şahin', 1, 3, '2024-01-01')"));

        m_sim = std::make_unique<TermSim>();
        QVERIFY(m_sim->start(QString(), -1));
        m_ctl = std::make_unique<TermSimControl>(m_sim.get());
        m_girisPortu = m_ctl->addTerminal("qbt");
        m_cikisPortu = m_ctl->addTerminal("qbt");
        QVERIFY2(m_girisPortu > 0 && m_cikisPortu > 0, qPrintable(m_ctl->lastError()));
        {
            rl::Tdatalar datalar;
            datalar.setBaglantiAyarlari(m_tdb->settings());
            QVERIFY(datalar.Baglan());
            // Terminal 1 gives entries only, terminal 2 exits only.
            for (const auto &[no, port] : {std::pair{1, m_girisPortu}, std::pair{2, m_cikisPortu}})
                QVERIFY(datalar.Komut("insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, "
                                      "baglan, AktarimdaGoster, CihazTipi, giris_cikis) values (?, 'Kapı', 1, "
                                      "'127.0.0.1', ?, 1, 1, 1, ?)",
                                      {no, port, no}));
        }

        // The transfer file exists from the installation on, so an import before the first
        // fetch finds it empty; the main program reads it in the standard format.
        m_kurulum = std::make_unique<Kurulum>();
        const QString kuruldu = m_kurulum->kur(m_tdb->settings(), false);
        QVERIFY2(kuruldu.isEmpty(), qPrintable(kuruldu));
        m_exe = m_kurulum->exe;
        ProgramFolder::setPath(m_kurulum->kok.path());
        ProgramAyarlari = ProgramAyarlariOku(m_kurulum->kok.path());
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_tdb->settings();
        QVERIFY(m_datalar->Baglan());
        m_mesajlar.clear();
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return i.varsayilan;
        });
    }
    void cleanup()
    {
        Mesaj::setInterceptor({});
        m_datalar.reset();
        if (m_sim)
            m_sim->stop();
        m_ctl.reset();
        m_sim.reset();
        m_kurulum.reset();
        m_tdb.reset();
    }

    // The transfer program writes the punches into the transfer table, or into the text file
    // that the transfer screen reads into that table.
    void gunlukHareketler_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::newRow("text file") << false;
        QTest::newRow("transfer table") << true;
    }
    void gunlukHareketler()
    {
        QFETCH(bool, tablo);
        QVERIFY(yaz(m_kurulum->kok.filePath("Rosterlink/Ayarlar.ini"),
                    QStringLiteral("[Ayarlar]\r\nTabloKayit=%1\r\nDosya=%2\r\n").arg(tablo ? 1 : 0).arg(dosya())));
        QStringList gun;
        gunuTohumla(QDate(2026, 12, 10), "900", gun);
        if (QTest::currentTestFailed())
            return;
        std::sort(gun.begin(), gun.end());

        const ProgramRun calisma = runOffscreen(m_exe, {"/oto"}, m_kurulum->kok.path());
        QVERIFY2(calisma.finished, "Rosterlink /oto did not end by itself");
        QVERIFY2(calisma.normalExit && calisma.exitCode == 0, calisma.stderrText.constData());
        QCOMPARE(Db::scalar(db(), "select count(*) from transfertable").toInt(), tablo ? 7 : 0);
        QCOMPARE(oku(dosya()).count('\n'), tablo ? 0 : 7);

        TTransferForm f;
        f.show();
        QVERIFY(f.VeritabaninaIsle() && f.bekle(60000)); // the road runs on a worker
        QCOMPARE(m_mesajlar, QStringList());
        QCOMPARE(f.dosyadanAlinan(), tablo ? 0 : 7);
        QCOMPARE(f.sayaclar().HataliKayitSayisi, 1);
        QCOMPARE(hareketler(),
                 QStringList({"1 2026-12-10 07:50-17:00", "2 2026-12-10 07:51-17:01", "3 2026-12-10 07:52-17:02"}));
        // The standard line of the file carries no seconds.
        QCOMPARE(reddedilenler(), QStringList{tablo ? "00900 2026/12/10 12:00:00 2" : "00900 2026/12/10 12:00 2"});
        QCOMPARE(oku(dosya()), QByteArray());
        QStringList yedek = yedekSatirlari();
        std::sort(yedek.begin(), yedek.end());
        QCOMPARE(yedek, tablo ? QStringList() : gun);
    }

    // Rosterlink runs again and again, each time with a new day of punches on the terminals,
    // while the transfer screen imports over and over: every punch comes through once.
    void aktarimSurerkenIcerAlma()
    {
        QVERIFY(yaz(m_kurulum->kok.filePath("Rosterlink/Ayarlar.ini"),
                    QStringLiteral("[Ayarlar]\r\nTabloKayit=0\r\nDosya=%1\r\n").arg(dosya())));
        TTransferForm f;
        f.show();

        QStringList beklenenYedek, beklenenHareket, beklenenRet;
        int calisirkenAlinan = 0; // imports that took lines while a Rosterlink process was running
        int icerAlma = 0;
        constexpr int kGun = 2;
        for (int g = 0; g < kGun; ++g) {
            const QDate gun(2026, 12, 10 + g);
            const QString yabanci = QString::number(900 + g);
            gunuTohumla(gun, yabanci, beklenenYedek);
            if (QTest::currentTestFailed())
                return;
            for (int k = 0; k < kartlar().size(); ++k)
                beklenenHareket
                    << QStringLiteral("%1 %2 07:5%3-17:0%3").arg(k + 1).arg(gun.toString(Qt::ISODate)).arg(k);
            beklenenRet << QStringLiteral("00%1 %2 12:00 2").arg(yabanci, gun.toString("yyyy/MM/dd"));

            // A failure below leaves through the process's destructor, which ends it.
            QProcess p;
            rosterlinkBaslat(p);
            if (QTest::currentTestFailed())
                return;
            QElapsedTimer sure;
            sure.start();
            while (p.state() != QProcess::NotRunning) {
                QVERIFY2(sure.elapsed() < 60000, "Rosterlink /oto did not end by itself");
                QVERIFY(f.VeritabaninaIsle() && f.bekle(60000)); // the road runs on a worker
                ++icerAlma;
                if (f.dosyadanAlinan() > 0 && p.state() == QProcess::Running)
                    ++calisirkenAlinan;
                p.waitForFinished(10);
            }
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        }
        QVERIFY(f.VeritabaninaIsle() && f.bekle(60000)); // the road runs on a worker
        std::sort(beklenenHareket.begin(), beklenenHareket.end());

        QVERIFY2(calisirkenAlinan > 0,
                 qPrintable(QStringLiteral("%1 imports, none took lines while Rosterlink ran").arg(icerAlma)));
        QCOMPARE(m_mesajlar, QStringList());
        QCOMPARE(hareketler(), beklenenHareket);
        QCOMPARE(reddedilenler(), beklenenRet);
        QStringList yedek = yedekSatirlari();
        std::sort(yedek.begin(), yedek.end());
        std::sort(beklenenYedek.begin(), beklenenYedek.end());
        QCOMPARE(yedek, beklenenYedek);
        QCOMPARE(oku(dosya()), QByteArray());
    }
};

QTEST_MAIN(PunchRoadTest)
#include "tst_punchroad.moc"
