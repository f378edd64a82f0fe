// No punch lost, whatever fails: the built transfer program runs unattended against a simulated
// terminal of every kind, in table and in text mode, and is killed at several points of its run
// (during the listing, right after it, between storing and the hand-over, during the hand-over,
// between the hand-over and clearing the terminal)
// or sees its database stop right after a listing; after the next run and the main program's
// import every punch the terminal held is in the movements exactly once.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferUnit.h"
#include "tests/support/Hareketler.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SiraliPunchlar.h"
#include "tests/support/TcpProxy.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class KesintiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<TcpProxy> m_vekil; // Rosterlink reaches the database through it
    std::unique_ptr<TermSim> m_sim;
    std::unique_ptr<TermSimControl> m_ctl;
    std::unique_ptr<TDatalar> m_datalar;
    std::unique_ptr<Kurulum> m_kurulum;
    int m_port = -1;
    SiraliPunchlar m_punch;
    int m_sira = 0; // punches seeded so far

    static constexpr int kKisi = 64;
    static constexpr int kParti = 8; // punches seeded before each run

    QSqlDatabase db() const { return m_tdb->db(); }
    QString dosya() const { return m_kurulum->dosya(); }
    QString klasor(const QString &yol = {}) const { return m_kurulum->kok.filePath(yol); }
    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }

    // The next batch of punches onto the terminal.
    void tohumla()
    {
        QVERIFY2(m_ctl->seedLogs(m_port, m_punch.kayitlar(m_sira, kParti)), qPrintable(m_ctl->lastError()));
        m_sira += kParti;
    }

    QProcessEnvironment ortam(const QString &kesme) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("RV_DEVICE_READ_TIMEOUT_MS", "2000");
        if (!kesme.isEmpty())
            env.insert("RV_KESME_NOKTASI", kesme);
        return env;
    }

    // One unattended run killed at the point.
    void oldurulen(const QString &nokta)
    {
        QProcess p;
        p.setProcessEnvironment(ortam(nokta));
        p.setWorkingDirectory(klasor());
        p.start(m_kurulum->exe, {"/oto"});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::CrashExit,
                 qPrintable(nokta + ": not killed; " + QString::fromUtf8(p.readAllStandardError())));
    }

    // One unattended run whose database stops (or hangs) right after the terminal's listing; it
    // must end with status 1 within `beklemeMs` of that. Its error output goes to `hata`.
    void veritabaniDurur(TcpProxy::Mode durum, int beklemeMs = 60000, QByteArray *hata = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(ortam("listelemeSonu:1:bekle"));
        p.setWorkingDirectory(klasor());
        p.start(m_kurulum->exe, {"/oto"});
        const QString isaret = klasor("Rosterlink/kesme-listelemeSonu");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(isaret), 30000);
        m_vekil->setMode(durum);
        QVERIFY(QFile::remove(isaret));
        const bool bitti = p.waitForFinished(beklemeMs);
        m_vekil->setMode(TcpProxy::Mode::Forward);
        if (!bitti) {
            p.kill();
            p.waitForFinished();
        }
        const QByteArray cikti = p.readAllStandardError();
        if (hata)
            *hata = cikti;
        QVERIFY2(bitti, "the run did not end in time");
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1, cikti.constData());
    }

    // One unattended run to its end: its status (-1: it did not end by itself) and its stderr.
    QPair<int, QByteArray> oto()
    {
        QProcess p;
        p.setProcessEnvironment(ortam({}));
        p.setWorkingDirectory(klasor());
        p.start(m_kurulum->exe, {"/oto"});
        const bool bitti = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
        return {bitti ? p.exitCode() : -1, p.readAllStandardError()};
    }

    void tam()
    {
        const ProgramRun r = runOffscreen(m_kurulum->exe, {"/oto"}, klasor());
        QVERIFY2(r.finished && r.normalExit && r.exitCode == 0, r.stderrText.constData());
    }

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        const QString isyeri = gunduzIsyeri(db());
        QVERIFY2(isyeri.isEmpty(), qPrintable(isyeri));
        const QString kisiler = kisilerEkle(db(), kKisi);
        QVERIFY2(kisiler.isEmpty(), qPrintable(kisiler));
        {
            rl::Tdatalar datalar; // the transfer program's tables
            datalar.setBaglantiAyarlari(m_tdb->settings());
            QVERIFY(datalar.Baglan());
        }
        m_vekil = std::make_unique<TcpProxy>();
        QVERIFY(m_vekil->start(m_tdb->settings().host, m_tdb->settings().port));
        m_sim = std::make_unique<TermSim>();
        QVERIFY(m_sim->start(QString(), -1));
        m_ctl = std::make_unique<TermSimControl>(m_sim.get());
        Mesaj::setInterceptor([](const Mesaj::Istek &i) { return i.varsayilan; });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        m_datalar.reset();
        m_sim->stop();
        m_vekil->stop();
    }

    void init()
    {
        for (const char *t :
             {"hareketler", "personelizin", "transfertable", "cihaz_liste", "cihaz_hareket", "cihaz_hareket_yedek"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(m_ctl->reset());
        m_sira = 0;
        m_kurulum = std::make_unique<Kurulum>();
        const QString kuruldu = m_kurulum->kur(m_tdb->settings());
        QVERIFY2(kuruldu.isEmpty(), qPrintable(kuruldu));
        ProgramFolder::setPath(klasor());
        ProgramAyarlari = ProgramAyarlariOku(klasor());
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_tdb->settings();
        QVERIFY(m_datalar->Baglan());
    }
    void cleanup()
    {
        m_datalar.reset();
        m_kurulum.reset();
    }

    void hicbirHareketKaybolmaz_data() { simTurleriVeKipler(); }
    void hicbirHareketKaybolmaz()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        kur(tur, tip, tablo);
        if (QTest::currentTestFailed())
            return;

        for (const char *nokta : {"kayit:3", "listelemeSonu:1", "saklandi:1", "aktarim:1", "temizleme:1"}) {
            tohumla();
            oldurulen(QString::fromLatin1(nokta));
            if (QTest::currentTestFailed())
                return;
        }
        tohumla();
        veritabaniDurur(TcpProxy::Mode::Stopped);
        if (QTest::currentTestFailed())
            return;
        tohumla();
        tam();
        if (QTest::currentTestFailed())
            return;
        hepsiHareketlerde();
    }

    // An unattended run that meets garbled records and a person number that is no number ends
    // with status 1 and leaves them as error rows the user sees; once the line is clean the next
    // run brings the garbled punches whole, and the import enters every punch once.
    void bozukKayitlar_data() { simTurleriVeKipler(); }
    void bozukKayitlar()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        kur(tur, tip, tablo, 60, {{"textIds", true}});
        if (QTest::currentTestFailed())
            return;
        tohumla();
        QVERIFY(m_ctl->seedLogs(
            m_port,
            QJsonArray{QJsonObject{{"user", "A123"}, {"time", "2026-12-01 09:00:00"}, {"inout", 0}, {"verify", 1}}}));
        QVERIFY(m_ctl->setFaults(m_port, {{"malformedEvery", 3}}));
        const auto [bozukDurum, bozukHata] = oto();
        QVERIFY2(bozukDurum == 1, bozukHata.constData());
        QVERIFY2(bozukHata.contains("bozuk geldi"), bozukHata.constData());

        QVERIFY(m_ctl->clearFaults(m_port));
        const auto [temizDurum, temizHata] = oto();
        QVERIFY2(temizDurum >= 0, temizHata.constData());
        QVERIFY2(!temizHata.contains("bozuk geldi"), temizHata.constData());

        hepsiHareketlerde(false);
        if (QTest::currentTestFailed())
            return;
        // What stays for the user: the person number that is no number, and the garbled records.
        const QStringList hatali = queryRows(db(), "select KartNo, HataNo from transfertable where HataNo<>0");
        QVERIFY2(hatali.contains("A123 2"), qPrintable(hatali.join(", ")));
        QVERIFY2(hatali.filter(QRegularExpression(" 1$")).size() >= 1, qPrintable(hatali.join(", ")));
    }

    // A server that stops answering (the proxy stops passing bytes) ends the run with status 1
    // within about twice [Database] ZamanAsimi=10 (the test waits 30 s), saying that the
    // time-out ran out; the punches wait in the journal and arrive with the next run.
    void donmusVeritabani_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::newRow("transfer rows") << true;
        QTest::newRow("text file") << false;
    }
    void donmusVeritabani()
    {
        QFETCH(bool, tablo);
        kur(QStringLiteral("smack"), 4, tablo, 10);
        tohumla();
        QByteArray hata;
        veritabaniDurur(TcpProxy::Mode::Freeze, 30000, &hata);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(hata.contains("ZamanAsimi"), hata.constData());
        tohumla();
        tam();
        hepsiHareketlerde();
    }

    // The program as it ships reads no test hook from its environment: a kill point named there
    // neither kills nor stops it, and the run transfers every punch.
    void sevkedilenProgramKancaOkumaz()
    {
        m_kurulum = std::make_unique<Kurulum>();
        const QString kuruldu = m_kurulum->kur(m_tdb->settings(), false);
        QVERIFY2(kuruldu.isEmpty(), qPrintable(kuruldu));
        ProgramFolder::setPath(klasor());
        ProgramAyarlari = ProgramAyarlariOku(klasor());
        kur(QStringLiteral("smack"), 4, true);
        tohumla();
        QProcess p;
        p.setProcessEnvironment(ortam("listelemeSonu:1"));
        p.setWorkingDirectory(klasor());
        p.start(m_kurulum->exe, {"/oto"});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        hepsiHareketlerde();
    }

private:
    // One terminal of the kind, "Ana Kapı Giriş", entries only; Rosterlink reaches the database
    // through the proxy and hands punches over as rows or file lines.
    void kur(const QString &tur, int tip, bool tablo, int zamanAsimi = 60, const QJsonObject &alanlar = {})
    {
        m_port = m_ctl->addTerminal(tur, alanlar);
        QVERIFY2(m_port > 0, qPrintable(m_ctl->lastError()));
        {
            rl::Tdatalar datalar;
            datalar.setBaglantiAyarlari(m_tdb->settings());
            QVERIFY(datalar.Baglan());
            QVERIFY(datalar.Komut("insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, baglan, "
                                  "AktarimdaGoster, CihazTipi, giris_cikis) values (1, 'Ana Kapı Giriş', 1, "
                                  "'127.0.0.1', ?, 1, 1, ?, 1)",
                                  {m_port, tip}));
        }
        DbSettings vekil = m_tdb->settings();
        vekil.port = m_vekil->port();
        QVERIFY(writeDatabaseIni(klasor("Rosterlink/Ayarlar.ini"), vekil));
        QFile ini(klasor("Rosterlink/Ayarlar.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("ZamanAsimi=%1\r\n[Ayarlar]\r\nTabloKayit=%2\r\nDosya=%3\r\n")
                      .arg(zamanAsimi)
                      .arg(tablo ? 1 : 0)
                      .arg(dosya())
                      .toUtf8());
        ini.close();
    }

    // The main program imports; every punch seeded is one movement, and (`hatasiz`) nothing waits.
    void hepsiHareketlerde(bool hatasiz = true)
    {
        QVERIFY(hareketlereAktar());
        QCOMPARE(girisHareketleri(db()), m_punch.beklenenler(m_sira));
        if (hatasiz)
            QCOMPARE(kalanTransferSatirlari(db()), QStringList());
    }
};

QTEST_MAIN(KesintiTest)
#include "tst_kesinti.moc"
