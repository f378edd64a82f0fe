// Face terminals through the face-terminal library against simulated terminals: reading the
// library's replies, the device text, the records turned into transfer-file and backup lines,
// and the terminal cleared only once both files hold them; runs killed (a process of their own,
// this test program started again) while they hand over do not hand a record over twice.
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/FaceCihazAktarimMotoru.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"
#include "tests/terminals/OlenAktarim.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

FaceAktarimAyarlari faceAyarlari(const QString &klasor)
{
    FaceAktarimAyarlari a;
    a.DLLKlasoru = QDir(klasor).filePath(QStringLiteral("kutuphane"));
    a.AktarimDosyasi = QDir(klasor).filePath(QStringLiteral("Hareketler.txt"));
    a.YedekDosyasi = QDir(klasor).filePath(QStringLiteral("Rosterlink/Backup/yedek.txt"));
    a.KilitBeklemeMs = 2000;
    return a;
}

// A transfer in a process of its own that dies at the first pass through the point:
// "--aktar <database> <program folder> <point>".
int aktarVeOl(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString klasor = QString::fromLocal8Bit(argv[3]);
    if (!OlenAktarim::kur(argv[2], klasor))
        return 2;
    FaceCihazAktarimMotoru m(OlenAktarim::baglanti(), faceAyarlari(klasor));
    m.kesmeNoktasi = OlenAktarim::olduren(argv[4]);
    FaceAktarimSonucu sonuc;
    m.Aktar(&sonuc);
    return 3; // not killed
}

} // namespace

class TestFaceCihazAktarimi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    SimFixture m_sim;
    QTemporaryDir m_dir;

    QSqlDatabase db() const { return m_db->db(); }
    qint64 cihazEkle(int no, int port, int girisCikis = 0, int baglantiTipi = 1, int secim = 1,
                     const QString &ip = QStringLiteral("127.0.0.1"))
    {
        QSqlQuery q(db());
        if (!Db::exec(db(),
                      "insert into cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, Parola, "
                      "GirisCikisDurum, Secim) values (?, ?, ?, 1, ?, ?, '', ?, ?)",
                      {no, QStringLiteral("Yüz%1").arg(no), baglantiTipi, ip, port, girisCikis, secim}, nullptr, &q))
            qFatal("cannot add a terminal row");
        return q.lastInsertId().toLongLong();
    }
    int face(const QJsonArray &kayitlar)
    {
        const int port = m_sim.add(QStringLiteral("face"));
        if (!m_sim.control.seedLogs(port, kayitlar))
            qFatal("cannot seed a terminal");
        return port;
    }
    int kayitSayisi(int port) { return int(m_sim.terminal(port).value(QStringLiteral("logs")).toArray().size()); }
    FaceAktarimAyarlari ayarlar() const { return faceAyarlari(m_dir.path()); }
    FaceAktarimSonucu aktar(const FaceAktarimAyarlari &a)
    {
        FaceCihazAktarimMotoru m(db(), a);
        FaceAktarimSonucu s;
        m.Aktar(&s);
        return s;
    }
    QString aciklama(qint64 id)
    {
        return queryRows(db(), QStringLiteral("select Aciklama, TransferDurumu from cihazlar where id=%1").arg(id))
            .value(0);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        ProgramFolder::setPath(m_dir.path());
    }
    void init()
    {
        QVERIFY(m_db->runSql("delete from cihazlar"));
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Rosterlink/Backup"))));
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("kutuphane/HwDevComm.dll")), "library"));
        m_sim.control.reset();
    }

    // ---- replies and the device text ---------------------------------------------------

    void cevaplar_data()
    {
        QTest::addColumn<QString>("cevap");
        QTest::addColumn<bool>("basarili");
        QTest::addColumn<bool>("satirBasarili");
        QTest::newRow("success") << R"(result="success" count="2")" << true << true;
        QTest::newRow("fail") << R"(result="fail" reason="x")" << false << false;
        QTest::newRow("success elsewhere") << R"(result="fail" note="success")" << false << false;
        QTest::newRow("result without equals") << R"(result is "success")" << true << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void cevaplar()
    {
        QFETCH(QString, cevap);
        QFETCH(bool, basarili);
        QFETCH(bool, satirBasarili);
        QCOMPARE(SonucBasarili(cevap), basarili);
        QCOMPARE(SonucDegeriBasarili(cevap), satirBasarili);
    }

    void cihazMetni_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("metin");
        const QString kalip = QStringLiteral(
            R"(DeviceInfo(dev_id = "0" dev_type = "HW_HDCP" comm_type = "ip" ip_address = "%1" port_number = "9922" password = "%2"))");
        QTest::newRow("password kept") << " 10.0.0.5 "
                                       << "1234" << kalip.arg("10.0.0.5", "1234");
        QTest::newRow("empty password") << "10.0.0.5"
                                        << "" << kalip.arg("10.0.0.5", "");
        QTest::newRow("zeros: empty") << "10.0.0.5"
                                      << "0000" << kalip.arg("10.0.0.5", "");
        QTest::newRow("no number: empty") << "10.0.0.5"
                                          << "12a" << kalip.arg("10.0.0.5", "");
        QTest::newRow("host name") << "kapi-1.firma"
                                   << "7" << kalip.arg("kapi-1.firma", "7");
        QTest::newRow("quote refused") << R"(1.2.3.4" password = "1)"
                                       << "" << QString();
        QTest::newRow("blank refused") << "1.2.3.4 x"
                                       << "" << QString();
    }
    void cihazMetni()
    {
        QFETCH(QString, ip);
        QFETCH(QString, parola);
        QFETCH(QString, metin);
        CihazKaydi c;
        c.IpAdres = ip;
        c.IPPort = 9922;
        c.Parola = parola;
        QCOMPARE(FaceCihazMetni(c), metin);
    }

    void kayitSatirlari_data()
    {
        QTest::addColumn<QString>("cevap");
        QTest::addColumn<int>("sabitYon");
        QTest::addColumn<QStringList>("satirlar");
        QTest::addColumn<int>("n");
        const QString bas = QStringLiteral("result=\"success\"\r\n");
        const QString r1 =
            QStringLiteral("record dev_id=\"0\" id=\"57\" time=\"2014-05-02 08:01:30\" status=\"0\"\r\n");
        const QString r2 =
            QStringLiteral("record dev_id=\"9\" id=\"58\" time=\"2014-05-02 17:30:00\" status=\"2\"\r\n");
        const QString son = QStringLiteral("end=\"2\"\r\n");
        QTest::newRow("by record") << bas + r1 + r2 + son << -1
                                   << QStringList{"003,000057,1,2014/05/02 08:01:30",
                                                  "003,000058,0,2014/05/02 17:30:00"}
                                   << 3;
        QTest::newRow("always exit") << bas + r1 + r2 + son << 0
                                     << QStringList{"003,000057,0,2014/05/02 08:01:30",
                                                    "003,000058,0,2014/05/02 17:30:00"}
                                     << 3;
        QTest::newRow("single success line") << bas << -1 << QStringList{} << 0;
        QTest::newRow("two lines: only line 0 examined") << bas + r1 << -1 << QStringList{} << 1;
        QTest::newRow("no person, short time")
            << bas + "record id=\"x\" time=\"2014-05-02 08:01:30\"\r\nrecord id=\"5\" time=\"2014-05-02\"\r\n" + son
            << -1 << QStringList{} << 3;
        QTest::newRow("direction key missing: entry") << bas + "record id=\"5\" time=\"2014-05-02 08:01:30\"\r\n" + son
                                                      << -1 << QStringList{"003,000005,1,2014/05/02 08:01:30"} << 2;
    }
    void kayitSatirlari()
    {
        QFETCH(QString, cevap);
        QFETCH(int, sabitYon);
        QFETCH(QStringList, satirlar);
        QFETCH(int, n);
        int N = -1;
        QCOMPARE(FaceKayitSatirlari(cevap, 3, sabitYon, QStringLiteral("status"), &N), satirlar);
        QCOMPARE(N, n);
    }

    // ---- against the simulator ---------------------------------------------------------

    // Records become lines of the transfer file and the backup in the screen's format, the
    // direction by the terminal or by each record, every record up to the last; the terminal,
    // with room to spare, keeps them; a second run appends only the new record to both files.
    void kayitlariAktarir()
    {
        const int a = face({SimFixture::log("57", "2014-05-02 08:01:30", 0, 1, 0),
                            SimFixture::log("58", "2014-05-02 17:30:00", 2, 1, 0),
                            SimFixture::log("59", "2014-05-02 17:31:00", 1, 1, 2)});
        const int b = face({SimFixture::log("60", "2014-05-02 09:00:00", 0)});
        const qint64 ia = cihazEkle(3, a);
        const qint64 ib = cihazEkle(4, b, 2);
        const FaceAktarimAyarlari ay = ayarlar();
        QVERIFY(dosyaYaz(ay.AktarimDosyasi, "001,000001,1,2014/05/01 08:00:00\r\n"));
        const FaceAktarimSonucu s = aktar(ay);
        QCOMPARE(s.satir, 4);
        const QByteArray yeni = "003,000057,1,2014/05/02 08:01:30\r\n003,000058,0,2014/05/02 17:30:00\r\n"
                                "003,000059,1,2014/05/02 17:31:00\r\n004,000060,0,2014/05/02 09:00:00\r\n";
        QCOMPARE(dosyaOku(ay.AktarimDosyasi), "001,000001,1,2014/05/01 08:00:00\r\n" + yeni);
        QCOMPARE(dosyaOku(ay.YedekDosyasi), yeni);
        QCOMPARE(aciklama(ia), QStringLiteral("Aktarım Tamamlandı 100"));
        QCOMPARE(aciklama(ib), QStringLiteral("Aktarım Tamamlandı 100"));
        QCOMPARE(kayitSayisi(a), 3);
        QCOMPARE(kayitSayisi(b), 1);

        // The import road's standard format reads the lines.
        const auto satir = AktarimSatiriCoz(QStringLiteral("003,000058,0,2014/05/02 17:30:00"), 1, nullptr,
                                            QStringLiteral("1"), QStringLiteral("0"));
        QVERIFY(satir);
        QCOMPARE(satir->KartNo, QStringLiteral("000058"));
        QCOMPARE(satir->Tarih, QStringLiteral("2014/05/02"));
        QCOMPARE(satir->GCDurum, QStringLiteral("0"));

        // By "workcode" the third record is the exit.
        QVERIFY(m_sim.control.seedLogs(a, {SimFixture::log("59", "2014-05-03 17:31:00", 1, 1, 2)}));
        FaceAktarimAyarlari ikinci = ay;
        ikinci.FaceDurumTip = 0;
        QCOMPARE(aktar(ikinci).satir, 1);
        QVERIFY(dosyaOku(ay.AktarimDosyasi).endsWith(yeni + "003,000059,0,2014/05/03 17:31:00\r\n"));
        QVERIFY(dosyaOku(ay.YedekDosyasi).endsWith(yeni + "003,000059,0,2014/05/03 17:31:00\r\n"));
    }

    // A terminal is cleared only on request, only once it is nearly full, only when both files
    // took its lines, and only when a read right before the clear finds nothing new; what it handed
    // over before is never written twice.
    void silmeKosullari_data()
    {
        QTest::addColumn<bool>("sil");
        QTest::addColumn<int>("kapasite");
        QTest::addColumn<bool>("dosyaYazilir");
        QTest::addColumn<bool>("arayaGirer"); // a punch comes between the read and the clear
        QTest::addColumn<int>("kalan");
        QTest::newRow("nearly full: cleared") << true << 10 << true << false << 0;
        QTest::newRow("room to spare: kept") << true << 100 << true << false << 9;
        QTest::newRow("not asked") << false << 10 << true << false << 9;
        QTest::newRow("file not written") << true << 10 << false << false << 9;
        QTest::newRow("a punch in between: kept") << true << 10 << true << true << 10;
    }
    void silmeKosullari()
    {
        QFETCH(bool, sil);
        QFETCH(int, kapasite);
        QFETCH(bool, dosyaYazilir);
        QFETCH(bool, arayaGirer);
        QFETCH(int, kalan);
        QJsonArray kayitlar;
        for (int i = 0; i < 9; ++i)
            kayitlar << SimFixture::log(QString::number(5 + i), QStringLiteral("2024-01-02 08:0%1:00").arg(i));
        const int port = face(kayitlar);
        QVERIFY(m_sim.control.set(port, {{QStringLiteral("capacity"), kapasite}}));
        const qint64 id = cihazEkle(1, port);
        FaceAktarimAyarlari ay = ayarlar();
        ay.AktarimdanSonraSil = sil;
        if (!dosyaYazilir)
            ay.AktarimDosyasi = m_dir.filePath(QStringLiteral("yok/Hareketler.txt"));
        int okuma = 0;
        FaceCihazAktarimMotoru m(db(), ay, [&](const QString &k, const QString &c, const QString &komut) {
            const QString cevap = HwDevCalistir(k, c, komut);
            if (arayaGirer && komut.startsWith(QLatin1String("GetRecord")) && ++okuma == 1)
                m_sim.control.seedLogs(port, {SimFixture::log("77", "2024-01-02 09:00:00")});
            return cevap;
        });
        FaceAktarimSonucu s;
        m.Aktar(&s);
        QCOMPARE(kayitSayisi(port), kalan);
        QCOMPARE(s.silinen, kalan == 0 ? 1 : 0);
        QCOMPARE(s.hatalar.isEmpty(), dosyaYazilir);
        QCOMPARE(aciklama(id),
                 dosyaYazilir ? QStringLiteral("Aktarım Tamamlandı 100") : QStringLiteral("Dosyaya yazılamadı 100"));
        if (!dosyaYazilir)
            return;
        // The next run takes only what came since, and clears a terminal left nearly full.
        QVERIFY(m_sim.control.seedLogs(port, {SimFixture::log("78", "2024-01-02 10:00:00")}));
        const FaceAktarimSonucu ikinci = aktar(ay);
        QVERIFY2(ikinci.hatalar.isEmpty(), qPrintable(ikinci.hatalar.join('\n')));
        QCOMPARE(ikinci.satir, arayaGirer ? 2 : 1);
        QStringList satirlar = QString::fromUtf8(dosyaOku(ay.AktarimDosyasi)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(satirlar.size(), 9 + (arayaGirer ? 2 : 1));
        satirlar.removeDuplicates();
        QCOMPARE(satirlar.size(), 9 + (arayaGirer ? 2 : 1));
    }

    // The clear takes whatever the terminal holds: a punch made in the instant between the last
    // read and the clear is named, never lost without a word.
    void silinirkenGelenBildirilir()
    {
        const int port = face({SimFixture::log("5", "2024-01-02 08:00:00")});
        QVERIFY(m_sim.control.set(port, {{QStringLiteral("capacity"), 1}}));
        cihazEkle(1, port);
        FaceCihazAktarimMotoru m(db(), ayarlar(), [&](const QString &k, const QString &c, const QString &komut) {
            if (komut.startsWith(QLatin1String("DeleteAllRecord")))
                m_sim.control.seedLogs(port, {SimFixture::log("6", "2024-01-02 08:00:01")});
            return HwDevCalistir(k, c, komut);
        });
        FaceAktarimSonucu s;
        m.Aktar(&s);
        QCOMPARE(s.silinen, 1);
        QVERIFY2(s.hatalar.join('\n').contains(QStringLiteral("gelen 1 kayıt da silindi")),
                 qPrintable(s.hatalar.join('\n')));
    }

    // Punches fed to a terminal while 20 transfers run, clearing asked: after a last transfer each
    // is in the transfer file exactly once.
    void aktarimSirasindaGelenler()
    {
        const int port = face({});
        cihazEkle(1, port);
        FaceAktarimAyarlari ay = ayarlar();
        ay.AktarimdanSonraSil = true;
        std::atomic<bool> dur{false};
        QStringList verilen;
        std::thread besleyici([&] {
            TermSimControl ctl(&m_sim.sim);
            const QDateTime bas(QDate(2024, 1, 2), QTime(6, 0));
            for (int i = 0; !dur.load(); ++i) {
                const QDateTime z = bas.addSecs(i);
                if (!ctl.seedLogs(port, {SimFixture::log(QString::number(100 + i % 500),
                                                         z.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))}))
                    break;
                verilen << FaceKayitSatiri(1, 100 + i % 500, 1, z.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                QThread::msleep(1);
            }
        });
        for (int n = 0; n < 20; ++n) {
            const FaceAktarimSonucu s = aktar(ay);
            QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        }
        dur = true;
        besleyici.join();
        aktar(ay);
        QStringList satirlar = QString::fromUtf8(dosyaOku(ay.AktarimDosyasi)).split("\r\n", Qt::SkipEmptyParts);
        satirlar.sort();
        verilen.sort();
        QVERIFY(verilen.size() > 100);
        QCOMPARE(satirlar, verilen);
    }

    // A run that dies once the terminal's new records are journaled, before the files: the next
    // run writes them from the journal, and the terminal's copy of them is not written again.
    void gunceKalanlariTamamlar()
    {
        const int port =
            face({SimFixture::log("5", "2024-01-02 08:00:00"), SimFixture::log("6", "2024-01-02 08:01:00")});
        cihazEkle(1, port);
        FaceAktarimAyarlari ay = ayarlar();
        {
            FaceCihazAktarimMotoru m(db(), ay);
            m.kesmeNoktasi = [](const char *ad) {
                if (qstrcmp(ad, "gunce") == 0)
                    throw std::runtime_error("killed");
            };
            FaceAktarimSonucu s;
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, m.Aktar(&s));
        }
        QCOMPARE(QDir(FaceCihazAktarimMotoru::GunceYeri().folder).entryList({"yuz-*.gnc"}, QDir::Files).size(), 1);
        QVERIFY(dosyaOku(ay.AktarimDosyasi).isEmpty());
        QVERIFY(m_sim.control.seedLogs(port, {SimFixture::log("7", "2024-01-02 08:02:00")}));
        const FaceAktarimSonucu s = aktar(ay);
        QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(dosyaOku(ay.AktarimDosyasi), QByteArray("001,000005,1,2024/01/02 08:00:00\r\n"
                                                         "001,000006,1,2024/01/02 08:01:00\r\n"
                                                         "001,000007,1,2024/01/02 08:02:00\r\n"));
        QCOMPARE(QDir(FaceCihazAktarimMotoru::GunceYeri().folder).entryList({"yuz-*.gnc"}, QDir::Files), QStringList());
    }

    // A run killed once the files hold a terminal's new records, before "what the terminal handed
    // over" is written: the next run finds the journal, and the note beside it tells that its lines
    // went (the token committed, or without it the transfer file holding them), so no record
    // reaches the files twice; also when the import took the file in between, and when the run
    // killed was itself finishing a journal an earlier one left. One killed before the files took
    // the lines leaves a note that holds nothing back.
    void teslimdenSonraOldurulen_data()
    {
        QTest::addColumn<QStringList>("noktalar"); // one killed run at each, in turn
        QTest::addColumn<bool>("anahtarSilinir");  // killed before its token committed
        QTest::addColumn<bool>("dosyaAlinir");     // the import takes the file after the kill
        QTest::newRow("anahtar yazılmış") << QStringList{"aktarildi"} << false << false;
        QTest::newRow("anahtar yazılmamış") << QStringList{"aktarildi"} << true << false;
        QTest::newRow("dosya alınmış") << QStringList{"aktarildi"} << false << true;
        QTest::newRow("dosyalardan önce") << QStringList{"teslimNotu"} << false << false;
        QTest::newRow("güncede kalanı aktarırken") << QStringList{"gunce", "aktarildi"} << false << false;
        QTest::newRow("iki kez") << QStringList{"aktarildi", "aktarildi"} << true << false;
    }
    void teslimdenSonraOldurulen()
    {
        QFETCH(QStringList, noktalar);
        QFETCH(bool, anahtarSilinir);
        QFETCH(bool, dosyaAlinir);
        const FaceAktarimAyarlari ay = ayarlar();
        const int port = face({SimFixture::log("5", "2024-01-02 08:00:00"), SimFixture::log("6", "2024-01-02 08:01:00"),
                               SimFixture::log("7", "2024-01-02 08:02:00")});
        const qint64 id = cihazEkle(1, port);
        QStringList beklenen{"001,000005,1,2024/01/02 08:00:00", "001,000006,1,2024/01/02 08:01:00",
                             "001,000007,1,2024/01/02 08:02:00"};
        QByteArray alinan; // what the import took
        for (int i = 0; i < noktalar.size(); ++i) {
            const QString kisi = QString::number(10 + i);
            const QString zaman = QStringLiteral("2024-01-02 09:0%1:00").arg(i);
            QVERIFY(m_sim.control.seedLogs(port, {SimFixture::log(kisi, zaman)}));
            beklenen << FaceKayitSatiri(1, kisi.toInt(), 1, zaman);
            const QString hata = OlenAktarim::calistir({m_db->name(), m_dir.path(), noktalar.at(i)});
            QVERIFY2(hata.isEmpty(), qPrintable(hata));
            if (anahtarSilinir)
                QVERIFY(m_db->runSql("delete from teslim_notlari"));
            if (dosyaAlinir) {
                alinan += dosyaOku(ay.AktarimDosyasi);
                QVERIFY(dosyaYaz(ay.AktarimDosyasi, {}));
            }
        }
        // The killed run left its journal; what it handed over is not yet noted.
        QCOMPARE(QDir(FaceCihazAktarimMotoru::GunceYeri().folder).entryList({"yuz-*.gnc"}, QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(FaceCihazAktarimMotoru::BilinenDosyasi(FaceCihazAktarimMotoru::GunceYeri(), id)) ||
                noktalar.size() > 1);
        QVERIFY(m_sim.control.seedLogs(port, {SimFixture::log("20", "2024-01-02 10:00:00")}));
        beklenen << "001,000020,1,2024/01/02 10:00:00";
        const FaceAktarimSonucu s = aktar(ay);
        QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        beklenen.sort();
        for (const QByteArray &dosya : {alinan + dosyaOku(ay.AktarimDosyasi), dosyaOku(ay.YedekDosyasi)}) {
            QStringList verilen = QString::fromUtf8(dosya).split("\r\n", Qt::SkipEmptyParts);
            verilen.sort();
            QCOMPARE(verilen, beklenen);
        }
        // Nothing is left to finish, and the terminal's records are all known.
        QCOMPARE(QDir(FaceCihazAktarimMotoru::GunceYeri().folder).entryList({"*.gnc", "*.not"}, QDir::Files),
                 QStringList());
        QCOMPARE(recordTotal(
                     readRecordCounts(FaceCihazAktarimMotoru::BilinenDosyasi(FaceCihazAktarimMotoru::GunceYeri(), id))),
                 int(beklenen.size()));
    }

    // Unreachable terminals, terminals not on Ethernet, terminals not ticked and a missing
    // library: each told or skipped, the others served.
    void atlananlarVeBasarisizlar()
    {
        const int iyi = face({SimFixture::log("5", "2024-01-02 08:00:00")});
        const int kapali = m_sim.add(
            QStringLiteral("face"), {{QStringLiteral("faults"), QJsonObject{{QStringLiteral("refuseConnect"), true}}}});
        const qint64 a = cihazEkle(1, iyi);
        const qint64 b = cihazEkle(2, kapali);
        const qint64 c = cihazEkle(3, iyi, 0, 2);
        const qint64 d = cihazEkle(4, iyi, 0, 1, 0);
        const qint64 e = cihazEkle(5, iyi, 0, 1, 1, QStringLiteral("127.0.0.1\" port_number = \"1"));
        FaceAktarimAyarlari ay = ayarlar();
        ay.AktarimdanSonraSil = false;
        QCOMPARE(aktar(ay).satir, 1);
        QCOMPARE(aciklama(a), QStringLiteral("Aktarım Tamamlandı 100"));
        QCOMPARE(aciklama(b), QStringLiteral("Bağlantı kurulamadı 0"));
        QCOMPARE(aciklama(c), QStringLiteral(" 0"));
        QCOMPARE(aciklama(d), QStringLiteral(" 0"));
        QCOMPARE(aciklama(e), QStringLiteral("Bağlantı kurulamadı 0"));

        ay.DLLKlasoru = m_dir.filePath(QStringLiteral("bos"));
        aktar(ay);
        QCOMPARE(aciklama(a), QStringLiteral("Bağlantı kurulamadı 100"));
    }

    void tekKomutlar()
    {
        const int port = m_sim.add(QStringLiteral("face"));
        QVERIFY(m_sim.control.seedUsers(
            port, {QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("privilege"), 3}}}));
        CihazKaydi c;
        c.IpAdres = QStringLiteral("127.0.0.1");
        c.IPPort = port;
        FaceCihazAktarimMotoru m(db(), ayarlar());
        QVERIFY(m.Komut(c, QStringLiteral("GetDeviceInfo()")));
        QVERIFY(m.Komut(c, QStringLiteral("InitDeviceAdmin()")));
        QCOMPARE(m_sim.firstUserPrivilege(port), 0);
        c.IPPort = port + 1000;
        QVERIFY(!m.Komut(c, QStringLiteral("GetDeviceInfo()")));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--aktar") == 0)
        return aktarVeOl(argc, argv);
    QCoreApplication app(argc, argv);
    TestFaceCihazAktarimi t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_facecihazaktarimi.moc"
