#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SharedFile.h"
#include "tests/support/TestDatabase.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "platform/hooks/KillPoint.h"
#include "transfer/Tamamlama.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

using namespace rl;

namespace {

// One downloaded punch as a worker writes it: "2024-03-05 08:00 00123", optionally followed
// by the record's in/out state and the terminal's direction mode.
struct Kayit {
    QString tarih, saat, personel;
    int girisCikis = 0;
    int cihazGC = 0;
    int onay = 0; // how the person was verified
};

Kayit kayit(const QString &metin, int girisCikis = 0, int cihazGC = 0, int onay = 0)
{
    const QStringList p = metin.split(' ');
    return {p.at(0), p.at(1) + ":00", p.at(2), girisCikis, cihazGC, onay};
}

// A multi-row INSERT as the download builds it (values quoted by the database layer).
QString komut(int cihazId, int cihazNo, const QList<Kayit> &kayitlar)
{
    QStringList satirlar;
    for (const Kayit &k : kayitlar)
        satirlar << QStringLiteral("(%1, %2, %3, %4, %5, %8, %6, 'A', '0', '', '1', %7)")
                        .arg(Db::quote(k.tarih), Db::quote(k.saat), Db::quote(k.personel))
                        .arg(k.girisCikis)
                        .arg(k.cihazGC)
                        .arg(cihazNo)
                        .arg(cihazId)
                        .arg(k.onay);
    return QStringLiteral("insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, OnayTipi, "
                          "Cihazno, CihazHarf, NedenKodu, KartNo,  Yeni, CihazId) values ") +
           satirlar.join(", ");
}

// A terminal as the completion sees it: kind 1 keeps its records until cleared, kind 4
// hands each record once (read mark). `kopma` drops the connection after that many
// records; `bozukKomut` makes the next download's second batch fail.
struct SahteCihaz {
    int id = 1;
    int tip = 1;
    QList<Kayit> kayitlar;
    int isaretli = 0; // kind 4: records already handed over
    int kopma = -1;
    bool bozukKomut = false;
};

std::unique_ptr<CihazIsKaydi> indir(SahteCihaz &c)
{
    auto s = std::make_unique<CihazIsKaydi>();
    s->CihazID = c.id;
    s->CihazNo = c.id;
    s->CihazTipi = c.tip;
    const int bas = c.tip == 4 ? c.isaretli : 0;
    int son = c.kayitlar.size();
    if (c.kopma >= 0)
        son = qMin(son, bas + c.kopma);
    QStringList komutlar;
    for (int i = bas; i < son; i += 2)
        komutlar << komut(c.id, c.id, c.kayitlar.mid(i, qMin(2, son - i)));
    if (c.bozukKomut && komutlar.size() > 1) {
        komutlar[1].replace("'A'", "'A', 'fazla'");
        c.bozukKomut = false;
    }
    if (c.tip == 4)
        c.isaretli = son;
    s->KomutlariAyarla(komutlar);
    s->BeklenenToplam = c.kayitlar.size() - bas;
    s->Okunan = son - bas;
    s->IndirmeTamam = c.kopma < 0;
    s->Baglandi = c.kopma < 0;
    c.kopma = -1;
    s->Bitti = true;
    s->HafizaTemizle = [&c](const CihazIsKaydi &k) {
        c.kayitlar.erase(c.kayitlar.begin(), c.kayitlar.begin() + qMin<int>(k.Okunan, c.kayitlar.size()));
        c.isaretli = 0;
        return true;
    };
    return s;
}

QStringList dosyaSatirlari(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {"<yok>"};
    QStringList s = QString::fromUtf8(f.readAll()).remove('\r').split('\n');
    if (!s.isEmpty() && s.last().isEmpty())
        s.removeLast();
    return s;
}

void dosyaYaz(const QString &yol, const QStringList &satirlar)
{
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((satirlar.join("\r\n") + "\r\n").toUtf8());
}

} // namespace

class TestTamamlama : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_tdb;
    QTemporaryDir m_klasor;
    std::unique_ptr<Tdatalar> m_datalar;
    QList<int> m_temizlenen; // terminal ids whose memory was cleared, in order
    QList<int> m_kapanan;
    std::unique_ptr<Tamamlama> m_son;

    QSqlDatabase db() const { return m_datalar->Baglanti(); }

    std::unique_ptr<CihazIsKaydi> slot(int id, int tip, const QStringList &komutlar, bool tamam = true)
    {
        auto s = std::make_unique<CihazIsKaydi>();
        s->CihazID = id;
        s->CihazNo = id;
        s->CihazTipi = tip;
        s->Ad = QStringLiteral("Cihaz%1").arg(id);
        s->KomutlariAyarla(komutlar);
        s->Baglandi = true;
        s->IndirmeTamam = tamam;
        s->Bitti = true;
        s->HafizaTemizle = [this](const CihazIsKaydi &k) {
            m_temizlenen << k.CihazID;
            return true;
        };
        s->BaglantiyiKapat = [this](CihazIsKaydi &k) { m_kapanan << k.CihazID; };
        return s;
    }

    AktarimSonucu tamamla(CihazIsListesi &liste, bool dosyaModu, Tamamlama **tut = nullptr)
    {
        m_son = std::make_unique<Tamamlama>(m_datalar->Baglanti());
        m_son->ayarlar.DosyaModu = dosyaModu;
        m_son->ayarlar.HafizaBosalt = true;
        m_son->ayarlar.KilitBeklemeMs = 300;
        if (tut)
            *tut = m_son.get();
        return m_son->Tamamla(liste);
    }

    QString dosya() const { return Tamamlama::AktarimDosyasiYolu(); }
    QString yedek() const { return Tamamlama::YedekDosyasi(QDate::currentDate()); }

    int sayi(const QString &sql) { return Db::scalar(db(), sql).toInt(); }

    // "KartNo Tarih Saat CihazNo GCDurum NedenKodu" of every transfertable row, in id order.
    QStringList transferSatirlari()
    {
        QSqlQuery q(db());
        q.exec("select KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo from transfertable order by id");
        QStringList s;
        while (q.next())
            s << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        return s;
    }

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        ProgramFolder::setPath(m_klasor.path());
        m_datalar = std::make_unique<Tdatalar>();
        m_datalar->setBaglantiAyarlari(m_tdb->settings());
        QString hata;
        QVERIFY2(m_datalar->Baglan(&hata), qPrintable(hata));
    }

    void cleanupTestCase()
    {
        m_son.reset();
        m_datalar.reset();
    }

    void init()
    {
        for (const QString &t : Tdatalar::TerminalTablolari)
            QVERIFY(Db::exec(db(), "delete from " + t));
        QVERIFY(Db::exec(db(), "insert into cihaz_liste (id, cihazno) values (1, 1), (2, 2), (3, 3)"));
        QVERIFY(Db::exec(db(), "insert into cihaz_nedenliste (NedenKodu, GidecekDeger) values (900, 5), (901, 7), "
                               "(902, NULL)"));
        QDir(m_klasor.path()).removeRecursively();
        QDir().mkpath(m_klasor.path());
        ayar = Ayarlar();
        m_temizlenen.clear();
        m_kapanan.clear();
    }

    void nedenKodlari_data()
    {
        QTest::addColumn<QStringList>("hareketler"); // "terminal date time person" in download order
        QTest::addColumn<QString>("beklenen");       // "person:reason" of what is left, by id
        QTest::newRow("next minute gets it")
            << QStringList{"1 2024-03-05 08:00 900", "1 2024-03-05 08:01 00100"} << "00100:5";
        QTest::newRow("two minutes later gets nothing")
            << QStringList{"1 2024-03-05 08:00 900", "1 2024-03-05 08:02 00100"} << "00100:0";
        QTest::newRow("same minute") << QStringList{"1 2024-03-05 08:00 900", "1 2024-03-05 08:00 00100"} << "00100:5";
        QTest::newRow("over midnight") << QStringList{"1 2024-03-05 23:59 900", "1 2024-03-06 00:00 00100"}
                                       << "00100:5";
        QTest::newRow("midnight of another day")
            << QStringList{"1 2024-03-05 23:59 900", "1 2024-03-07 00:00 00100"} << "00100:0";
        QTest::newRow("a later reason replaces the first")
            << QStringList{"1 2024-03-05 08:00 900", "1 2024-03-05 08:00 901", "1 2024-03-05 08:01 00100"} << "00100:7";
        QTest::newRow("only the next punch")
            << QStringList{"1 2024-03-05 08:00 900", "1 2024-03-05 08:00 00100", "1 2024-03-05 08:01 00101"}
            << "00100:5 00101:0";
        QTest::newRow("another terminal's punch is untouched")
            << QStringList{"1 2024-03-05 08:00 900", "2 2024-03-05 08:00 00100", "1 2024-03-05 08:01 00101"}
            << "00100:0 00101:5";
        QTest::newRow("empty value tags nothing")
            << QStringList{"1 2024-03-05 08:00 902", "1 2024-03-05 08:00 00100"} << "00100:0";
        QTest::newRow("reason punch with leading zeros")
            << QStringList{"1 2024-03-05 08:00 00900", "1 2024-03-05 08:01 00100"} << "00100:5";
    }
    void nedenKodlari()
    {
        QFETCH(QStringList, hareketler);
        QFETCH(QString, beklenen);
        for (const QString &h : hareketler) {
            const QStringList p = h.split(' ');
            QVERIFY(Db::exec(
                db(), "insert into cihaz_hareket (CihazID, Tarih, Saat, PersonelID, Yeni) values (?, ?, ?, ?, 1)",
                {p[0].toInt(), p[1], p[2] + ":00", p[3]}));
        }
        Tamamlama t(m_datalar->Baglanti());
        QString hata;
        QVERIFY2(t.NedenKodlariniUygula(&hata), qPrintable(hata));
        QSqlQuery q(db());
        q.exec("select PersonelID, NedenKodu from cihaz_hareket order by id");
        QStringList kalan;
        while (q.next())
            kalan << q.value(0).toString() + ":" + q.value(1).toString();
        QCOMPARE(kalan.join(' '), beklenen);
    }

    void metinModuOncekiDosyayla()
    {
        ayar.GirisSTR = "1";
        ayar.CikisSTR = "0";
        dosyaYaz(dosya(), {"Cihaz,Perso,Y Tarih", "001,00200,1 2024/03/05 09:00:000",
                           "002,00201,0 2024/03/04 17:00:003", "001,00202,1 2024/03/05 07:00:000"});
        CihazIsListesi liste;
        liste.push_back(
            slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00300", 0, 0), kayit("2024-03-05 09:00 00301", 1, 0)})}));
        const AktarimSonucu s = tamamla(liste, true);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));

        QCOMPARE(dosyaSatirlari(dosya()), (QStringList{
                                              "Cihaz,Perso,Y Tarih",
                                              "002,00201,0 2024/03/04 17:00:003", // verified by card: kept
                                              "001,00202,1 2024/03/05 07:00:000",
                                              "001,00300,1 2024/03/05 08:00:000",
                                              "001,00301,0 2024/03/05 09:00:000",
                                              "001,00200,1 2024/03/05 09:00:000",
                                          }));
        QCOMPARE(dosyaSatirlari(yedek()),
                 (QStringList{"001,00300,1 2024/03/05 08:00:000", "001,00301,0 2024/03/05 09:00:000"}));
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 0);
        QCOMPARE(sayi("select count(*) from cihaz_hareket_yedek"), 0);
        QCOMPARE(sayi("select count(*) from transfertable"), 0);
        QCOMPARE(m_temizlenen, QList<int>{1});
        QCOMPARE(m_kapanan, QList<int>{1});
        QVERIFY(liste.empty());
        QVERIFY(!QFile::exists(SharedFileLock::lockPath(dosya())));

        // A second run appends to the day's backup and keeps the file whole.
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 10:00 00302", 0, 0)})}));
        QVERIFY(tamamla(liste, true).basarili());
        QCOMPARE(dosyaSatirlari(dosya()).size(), 7);
        QCOMPARE(dosyaSatirlari(yedek()).size(), 3);
    }

    // The previous file is read back whole whatever its line ends: each of its punches reaches
    // the transfer table once.
    void oncekiDosyaSatirSonlari_data()
    {
        QTest::addColumn<QString>("satirSonu");
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR only") << "\r";
    }
    void oncekiDosyaSatirSonlari()
    {
        QFETCH(QString, satirSonu);
        QStringList eski;
        for (int i = 0; i < 20; ++i)
            eski << QStringLiteral("001,%1,1 2024/03/05 08:%2:000")
                        .arg(200 + i, 5, 10, QChar('0'))
                        .arg(i, 2, 10, QChar('0'));
        QFile f(dosya());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(eski.join(satirSonu).toUtf8() + satirSonu.toUtf8());
        f.close();
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {}));
        const AktarimSonucu s = tamamla(liste, false);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(sayi("select count(distinct KartNo) from transfertable"), 20);
        QCOMPARE(sayi("select count(*) from transfertable"), 20);
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{});
    }

    // Files holding persons' punches are made readable by their owner only.
    void yeniDosyalarYalnizSahibine()
    {
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00300")})}));
        QVERIFY(tamamla(liste, true).basarili());
        const auto baskalari = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        for (const QString &yol : {dosya(), yedek()}) {
            QVERIFY2(QFile::permissions(yol) & QFile::ReadOwner, qPrintable(yol));
            QVERIFY2(!(QFile::permissions(yol) & baskalari), qPrintable(yol));
        }
    }

    void dosyaYuklemeYapmaOncekiMetniKorur()
    {
        ayar.DosyaYuklemeYapma = true;
        const QStringList eski{"serbest metin", "001,00200,1 2024/03/05 09:00:000"};
        dosyaYaz(dosya(), eski);
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00300")})}));
        QVERIFY(tamamla(liste, true).basarili());
        QCOMPARE(dosyaSatirlari(dosya()), eski + QStringList{"001,00300,1 2024/03/05 08:00:000"});
    }

    void guvenlikKopyasiGeriGelir()
    {
        // A safety copy left by an earlier run comes back into the file.
        QVERIFY(Db::exec(db(), "insert into cihaz_hareket_yedek (CihazID, Tarih, Saat, PersonelID, GirisCikis, "
                               "CihazGCDurum, Yeni) values (1, '2024-03-01', '08:00:00', '00400', 0, 0, 0)"));
        CihazIsListesi liste;
        QVERIFY(tamamla(liste, true).basarili());
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,00400,0 2024/03/01 08:00:000"});
        QCOMPARE(sayi("select count(*) from cihaz_hareket_yedek"), 0);
    }

    void tabloModuYonler()
    {
        ayar.GirisSTR = "1";
        ayar.CikisSTR = "0";
        // Reloaded punches keep their codes; a line that is no punch stays in the file.
        dosyaYaz(dosya(), {"bozuk satir", "001,00200,1 2024/03/05 06:00:000", "001,00201,0 2024/03/05 06:01:000"});
        CihazIsListesi liste;
        liste.push_back(slot(1, 1,
                             {komut(1, 1,
                                    {
                                        kayit("2024-03-05 08:00 00301", 1, 1), // always entry
                                        kayit("2024-03-05 08:01 00302", 0, 2), // always exit
                                        kayit("2024-03-05 08:02 00303", 0, 0), // record: entry
                                        kayit("2024-03-05 08:03 00304", 1, 0), // record: exit
                                        kayit("2024-03-05 08:04 00305", 4, 0), // record: entry
                                        kayit("2024-03-05 08:05 00306", 5, 0), // record: exit
                                        kayit("2024-03-05 08:06 00307", 1, 3), // unknown mode
                                        kayit("2024-03-05 08:07 900"),         // reason punch
                                        kayit("2024-03-05 08:08 00308", 0, 1), // gets reason 5
                                    })}));
        const AktarimSonucu s = tamamla(liste, false);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QStringList satirlar = transferSatirlari();
        satirlar.sort();
        QCOMPARE(satirlar, (QStringList{
                               "00200 2024/03/05 06:00:00 1 1 0 0",
                               "00201 2024/03/05 06:01:00 1 0 0 0",
                               "00301 2024/03/05 08:00:00 1 1 0 0",
                               "00302 2024/03/05 08:01:00 1 0 0 0",
                               "00303 2024/03/05 08:02:00 1 1 0 0",
                               "00304 2024/03/05 08:03:00 1 0 0 0",
                               "00305 2024/03/05 08:04:00 1 1 0 0",
                               "00306 2024/03/05 08:05:00 1 0 0 0",
                               "00307 2024/03/05 08:06:00 1 1 0 0",
                               "00308 2024/03/05 08:08:00 1 1 5 0",
                           }));
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 0);
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"bozuk satir"});
        QCOMPARE(dosyaSatirlari(yedek()).size(), 8); // the new punches only
        QCOMPARE(m_temizlenen, QList<int>{1});
    }

    void basarisizKomutCihaziSilmez()
    {
        CihazIsListesi liste;
        const QString bozuk = "insert into cihaz_hareket (Tarih, Saat) values ('2024-03-05', '08:00:00', 'fazla')";
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")}), bozuk}));
        liste.push_back(slot(2, 1, {komut(2, 2, {kayit("2024-03-05 08:00 00201")})}));
        AktarimSonucu s = tamamla(liste, true);
        QVERIFY(!s.basarili());
        QVERIFY(s.hatalar.join('\n').contains("fazla"));
        QCOMPARE(m_temizlenen, QList<int>{2});
        QCOMPARE(m_kapanan, (QList<int>{1, 2}));
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"002,00201,1 2024/03/05 08:00:000"});

        // Terminal 1 still holds its punches; the next run brings each of them once.
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101"), kayit("2024-03-05 08:30 00102")})}));
        s = tamamla(liste, true);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(dosyaSatirlari(dosya()),
                 (QStringList{"001,00101,1 2024/03/05 08:00:000", "002,00201,1 2024/03/05 08:00:000",
                              "001,00102,1 2024/03/05 08:30:000"}));
        QCOMPARE(m_temizlenen, (QList<int>{2, 1}));
    }

    void isaretleyenCihazinBasarisizKomutuListelenir()
    {
        // A terminal that marks what it handed over keeps its other batches; the failed one
        // is listed whole so that its punches are not lost.
        CihazIsListesi liste;
        const QString bozuk = komut(3, 3, {kayit("2024-03-05 08:00 00301")}).replace("'A'", "'A', 'fazla'");
        liste.push_back(slot(3, 4, {bozuk, komut(3, 3, {kayit("2024-03-05 09:00 00302")})}));
        const AktarimSonucu s = tamamla(liste, true);
        QVERIFY(s.hatalar.join('\n').contains("00301"));
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"003,00302,1 2024/03/05 09:00:000"});
    }

    void yarimKalanIndirme()
    {
        CihazIsListesi liste;
        // Kind 1 keeps its records until cleared: a half download waits for the next run.
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")})}, false));
        // Kind 4 hands each record once: what was read is kept.
        liste.push_back(slot(3, 4, {komut(3, 3, {kayit("2024-03-05 08:00 00301")})}, false));
        const AktarimSonucu s = tamamla(liste, true);
        QVERIFY(!s.basarili());
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"003,00301,1 2024/03/05 08:00:000"});
        QVERIFY(m_temizlenen.isEmpty());
    }

    void okunmayanKayitVarkenSilinmez_data()
    {
        QTest::addColumn<int>("bildirilen");
        QTest::addColumn<int>("okunan");
        QTest::addColumn<bool>("zorla");
        QTest::addColumn<bool>("silinir");
        QTest::newRow("all read") << 50 << 50 << false << true;
        QTest::newRow("one missing") << 50 << 49 << false << false;
        QTest::newRow("one missing, forced") << 50 << 49 << true << true;
        QTest::newRow("nothing reported") << -1 << 0 << false << true;
    }
    void okunmayanKayitVarkenSilinmez()
    {
        QFETCH(int, bildirilen);
        QFETCH(int, okunan);
        QFETCH(bool, zorla);
        QFETCH(bool, silinir);
        ayar.SilmeyeZorla = zorla;
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {}));
        liste.back()->BeklenenToplam = bildirilen;
        liste.back()->Okunan = okunan;
        QVERIFY(tamamla(liste, true).basarili());
        QCOMPARE(m_temizlenen.size(), silinir ? 1 : 0);
    }

    void hafizaBosaltKapaliysaSilinmez()
    {
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {}));
        Tamamlama t(m_datalar->Baglanti());
        t.ayarlar.HafizaBosalt = false;
        QVERIFY(t.Tamamla(liste).basarili());
        QVERIFY(m_temizlenen.isEmpty());
        QCOMPARE(m_kapanan, QList<int>{1});
    }

    void kesilenCalismaTekrarlanmaz()
    {
        // An earlier run stored terminal 1's punches (reason already merged) and was killed
        // before the hand-over; terminal 3 (kind 4) had handed over one punch the same way.
        QVERIFY(Db::exec(db(), "insert into cihaz_hareket (CihazID, CihazNo, Tarih, Saat, PersonelID, GirisCikis, "
                               "CihazGCDurum, NedenKodu, Yeni) values "
                               "(1, 1, '2024-03-05', '08:01:00', '00100', 0, 0, 5, 1), "
                               "(1, 1, '2024-03-05', '09:00:00', '00101', 0, 0, 0, 1), "
                               "(3, 3, '2024-03-05', '07:00:00', '00300', 0, 0, 0, 1)"));
        CihazIsListesi liste;
        liste.push_back(slot(1, 1,
                             {komut(1, 1,
                                    {kayit("2024-03-05 08:00 900"), kayit("2024-03-05 08:01 00100"),
                                     kayit("2024-03-05 09:00 00101"), kayit("2024-03-05 10:00 00102")})}));
        liste.push_back(slot(3, 4, {komut(3, 3, {kayit("2024-03-05 11:00 00301")})}));
        const AktarimSonucu s = tamamla(liste, false);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(transferSatirlari(), (QStringList{
                                          "00300 2024/03/05 07:00:00 3 1 0 0",
                                          "00100 2024/03/05 08:01:00 1 1 5 0",
                                          "00101 2024/03/05 09:00:00 1 1 0 0",
                                          "00102 2024/03/05 10:00:00 1 1 0 0",
                                          "00301 2024/03/05 11:00:00 3 1 0 0",
                                      }));
    }

    void kilitliDosyaBeklenir()
    {
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")})}));
        dosyaYaz(dosya(), {"001,00050,1 2024/03/04 08:00:000"});
        {
            // The main program imports the file at this moment.
            SharedFileLock anaProgram(dosya());
            QVERIFY(anaProgram.lock(0));
            QVERIFY(QFile::exists(dosya() + ".lock"));
            const AktarimSonucu s = tamamla(liste, true);
            QVERIFY(!s.basarili());
            // The holder is named.
            const QString metin = s.hatalar.join('\n');
            QVERIFY2(metin.contains(QStringLiteral("başka bir program")) &&
                         metin.contains(QStringLiteral("işlem %1").arg(QCoreApplication::applicationPid())),
                     qPrintable(metin));
            QVERIFY(m_temizlenen.isEmpty());
            QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,00050,1 2024/03/04 08:00:000"});
            QCOMPARE(sayi("select count(*) from cihaz_hareket"), 1);
            QVERIFY(!QFile::exists(yedek()));
            // Its import empties the file under the lock.
            QVERIFY(saveFileAtomically(dosya(), QByteArray()));
        }
        // Next run: the waiting punch goes out once; the terminal still has it and hands it
        // again, which replaces the waiting copy.
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")})}));
        QVERIFY(tamamla(liste, true).basarili());
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,00101,1 2024/03/05 08:00:000"});
        QCOMPARE(m_temizlenen, QList<int>{1});
    }

    // A lock file that nobody holds is taken at once, however long a live holder would be waited
    // for: one left empty by a program killed as it made it, or naming a program that died.
    void olmusPrograminKilidiDevralinir_data()
    {
        QTest::addColumn<bool>("bos");
        QTest::newRow("naming a program that died") << false;
        QTest::newRow("empty") << true;
    }
    void olmusPrograminKilidiDevralinir()
    {
        QFETCH(bool, bos);
        QFile kilit(SharedFileLock::lockPath(dosya()));
        QVERIFY(kilit.open(QIODevice::WriteOnly));
        if (!bos) {
            QProcess olen;
            olen.start("true", QStringList());
            QVERIFY(olen.waitForStarted());
            const qint64 pid = olen.processId();
            QVERIFY(olen.waitForFinished());
            kilit.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                        QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n');
        }
        kilit.close();

        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")})}));
        m_son = std::make_unique<Tamamlama>(m_datalar->Baglanti());
        m_son->ayarlar.DosyaModu = true;
        m_son->ayarlar.KilitBeklemeMs = 60000;
        const AktarimSonucu s = m_son->Tamamla(liste);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,00101,1 2024/03/05 08:00:000"});
        QVERIFY(!QFile::exists(SharedFileLock::lockPath(dosya())));
    }

    // A line of the transfer file that is no line of its layout (other separators, a field out of
    // place) stays exactly as it was however often the file is rewritten, and never becomes a
    // punch: the main program refuses it every time, and the person's real exit stays an exit.
    void okunamayanSatirAynenKalir_data()
    {
        QTest::addColumn<bool>("dosyaModu");
        QTest::newRow("text file") << true;
        QTest::newRow("transfer rows") << false;
    }
    void okunamayanSatirAynenKalir()
    {
        QFETCH(bool, dosyaModu);
        const QStringList okunamayan{"002;00105;0;2026-03-02;17:00", "002,00105,0 2026-03-02 17:00:001",
                                     " 002,00105,0 2026/03/02 17:00:001", "002,00105,0 2026/03/02 17:00:00 1"};
        dosyaYaz(dosya(), okunamayan + QStringList{"002,00105,1 2026/03/02 08:01:001"});
        for (int n = 0; n < 3; ++n) {
            CihazIsListesi liste;
            liste.push_back(
                slot(1, 1, {komut(1, 1, {kayit(QStringLiteral("2026-03-02 17:0%1 00105").arg(5 + n), 1, 0)})}));
            const AktarimSonucu s = tamamla(liste, dosyaModu);
            QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
            const QStringList satirlar = dosyaSatirlari(dosya());
            QCOMPARE(satirlar.mid(0, okunamayan.size()), okunamayan);
            QVERIFY2(satirlar.filter(QStringLiteral("2026/03/02 17:00")).size() == 2, qPrintable(satirlar.join('\n')));
            QVERIFY(transferSatirlari().filter(QStringLiteral("17:00")).isEmpty());
            if (dosyaModu)
                QCOMPARE(satirlar.size(), okunamayan.size() + 2 + n);
            else
                QCOMPARE(satirlar, okunamayan);
        }
        if (!dosyaModu) {
            QStringList aktarilan = transferSatirlari();
            aktarilan.sort();
            QCOMPARE(aktarilan,
                     (QStringList{"00105 2026/03/02 08:01:00 2 1 0 0", "00105 2026/03/02 17:05:00 1 0 0 0",
                                  "00105 2026/03/02 17:06:00 1 0 0 0", "00105 2026/03/02 17:07:00 1 0 0 0"}));
        }
    }

    // A punch of any verification kind (finger, card, face...) that one run wrote to the file is
    // handed over once by the next run in table mode, whatever the layout: the digit is read back
    // where it was written, so the line is the very line the layout writes for it.
    void onayHanesiOlanSatirBirKezAktarilir_data()
    {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<int>("onay");
        QTest::addColumn<QString>("satir"); // as the text mode writes it
        const QString varsayilan = QStringLiteral("001,00300,1 2024/03/05 08:00:00%1");
        for (int onay : {0, 1, 3, 4, 5, 9})
            QTest::addRow("default layout, kind %d", onay) << QString() << onay << varsayilan.arg(onay);
        QTest::newRow("default layout, kind 15 keeps its last digit") << QString() << 15 << varsayilan.arg(5);
        const QString ikiHane = QStringLiteral("XXX;#####;$;YYYY-AA-GG;SS:DD:NN;TT");
        QTest::newRow("two-digit field, kind 1") << ikiHane << 1 << "001;00300;1;2024-03-05;08:00:00;01";
        QTest::newRow("two-digit field, kind 15") << ikiHane << 15 << "001;00300;1;2024-03-05;08:00:00;15";
        QTest::newRow("digit before the date")
            << QStringLiteral("T XXX #####/$ GG.AA.YYYY SS:DD") << 6 << "6 001 00300/1 05.03.2024 08:00";
        QTest::newRow("direction field wider than its text")
            << QStringLiteral("XXX,#####,$$$$$$$ YYYY/AA/GG SS:DD:NN T") << 4
            << "001,00300,0000001 2024/03/05 08:00:00 4";
    }
    void onayHanesiOlanSatirBirKezAktarilir()
    {
        QFETCH(QString, sablon);
        QFETCH(int, onay);
        QFETCH(QString, satir);
        ayar.GirisSTR = "1";
        ayar.CikisSTR = "0";
        ayar.Format = sablon;
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00300", 0, 0, onay)})}));
        AktarimSonucu s = tamamla(liste, true);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{satir});

        for (int n = 0; n < 2; ++n) {
            CihazIsListesi bos;
            s = tamamla(bos, false);
            QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
            QCOMPARE(transferSatirlari(), QStringList{"00300 2024/03/05 08:00:00 1 1 0 0"});
            QVERIFY2(dosyaSatirlari(dosya()).filter("00300").isEmpty(), qPrintable(dosyaSatirlari(dosya()).join('\n')));
        }
    }

    void dosyaYazilamazsaHareketlerKalir()
    {
        // The transfer file's place is a folder: nothing is handed over, nothing is cleared.
        QVERIFY(QDir().mkpath(dosya()));
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101")})}));
        const AktarimSonucu s = tamamla(liste, true);
        QVERIFY(!s.basarili());
        QVERIFY(m_temizlenen.isEmpty());
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 1);
    }

    void uzunPersonelNumarasiUyarilir()
    {
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 1234567")})}));
        Tamamlama *t = nullptr;
        QVERIFY(tamamla(liste, true, &t).basarili());
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,34567,1 2024/03/05 08:00:000"});
        QCOMPARE(t->uyarilar().size(), 1);
        QVERIFY(t->uyarilar().first().contains("1234567"));
    }

    void pencereTamamlamayiCalistirir()
    {
        // The job as the window runs it: start fills the slots, the timer completes.
        struct Is : HareketAktarimIsi {
            TestTamamlama *t;
            void start(Tmainform &) override
            {
                AktarimiHazirla();
                m_liste.push_back(t->slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 1234567")})}));
            }
        };
        ayar.TabloKayit = false;
        SilKontrol = true;
        auto is = std::make_unique<Is>();
        is->t = this;
        Tmainform form(*m_datalar, false, std::move(is));
        form.Rosterlink();
        QVERIFY(!form.BaglanButon()->isEnabled());
        form.Timer2Timer();
        QVERIFY(form.TamamlamaBekle());
        QVERIFY(form.AktarimBitti());
        QVERIFY(form.BaglanButon()->isEnabled());
        QVERIFY(!form.HataOldu()); // a warning is no failure
        QVERIFY(form.HataMemo()->toPlainText().contains("1234567"));
        QCOMPARE(dosyaSatirlari(dosya()), QStringList{"001,34567,1 2024/03/05 08:00:000"});
        QCOMPARE(m_temizlenen, QList<int>{1});
    }

    void arizalarSonrasiHerHareketBirKez()
    {
        SahteCihaz a{1, 1}, b{2, 1}, c{3, 4};
        QStringList hepsi; // person numbers of every punch seeded
        int n = 0;
        auto ekle = [&](SahteCihaz &cihaz, int adet) {
            for (int i = 0; i < adet; ++i, ++n) {
                const QString no = QStringLiteral("%1").arg(100 + n, 5, 10, QLatin1Char('0'));
                cihaz.kayitlar << kayit(QStringLiteral("2024-03-05 %1:%2 %3")
                                            .arg(8 + n / 60, 2, 10, QLatin1Char('0'))
                                            .arg(n % 60, 2, 10, QLatin1Char('0'))
                                            .arg(no));
                hepsi << no;
            }
        };
        ekle(a, 5);
        ekle(b, 4);
        ekle(c, 3);
        auto calistir = [&](bool kilitli) {
            CihazIsListesi liste;
            for (SahteCihaz *cihaz : {&a, &b, &c})
                liste.push_back(indir(*cihaz));
            SharedFileLock anaProgram(dosya());
            if (kilitli)
                QVERIFY(anaProgram.lock(0));
            tamamla(liste, true);
        };

        a.kopma = 3;         // drops mid-download
        b.bozukKomut = true; // one batch fails
        c.kopma = 2;         // drops after handing over two records
        calistir(false);
        ekle(a, 1);
        ekle(c, 2);
        calistir(true); // stored, but killed before the hand-over
        ekle(b, 2);
        calistir(false);

        QStringList yazilan;
        for (const QString &satir : dosyaSatirlari(dosya()))
            yazilan << satir.mid(4, 5);
        yazilan.sort();
        hepsi.sort();
        QCOMPARE(yazilan, hepsi);
        QVERIFY(a.kayitlar.isEmpty() && b.kayitlar.isEmpty());

        QStringList yedeklenen;
        for (const QString &satir : dosyaSatirlari(yedek()))
            yedeklenen << satir.mid(4, 5);
        for (const QString &no : std::as_const(hepsi))
            QVERIFY2(yedeklenen.contains(no), qPrintable(no));
    }

    // Another Rosterlink window's transaction meets the hand-over in a deadlock and the server
    // rolls the hand-over back: it runs again, every punch is handed over once, and nothing is
    // reported as left for the next run.
    void kilitlenmeyeRastlayanDevirYinelenir()
    {
        QVERIFY(Db::exec(db(), "create table if not exists agirlik (id int) engine=InnoDB"));
        CihazIsListesi liste;
        liste.push_back(slot(1, 1,
                             {komut(1, 1,
                                    {kayit("2024-03-05 08:00 00101"), kayit("2024-03-05 08:01 00102"),
                                     kayit("2024-03-05 08:02 00103")})}));
        const qint64 baglanti = Db::scalar(db(), "select connection_id()").toLongLong();
        const DbSettings ayarlar = m_tdb->settings();
        QSemaphore tutuyor;
        QString digerHatasi;
        std::thread diger;
        // Once the punches are stored, the other window holds the last of them and, once the
        // hand-over waits for it, asks for the first, which the hand-over holds.
        KillPoint::setWatcher([&](const char *nokta) {
            if (qstrcmp(nokta, "saklandi") != 0 || diger.joinable())
                return;
            const qint64 ilk = Db::scalar(db(), "select min(id) from cihaz_hareket").toLongLong();
            const qint64 son = Db::scalar(db(), "select max(id) from cihaz_hareket").toLongLong();
            diger = std::thread([&, ilk, son] {
                const QString ad = QStringLiteral("diger_pencere");
                {
                    QString &e = digerHatasi;
                    bool ok = Db::open(ad, ayarlar, &e);
                    QSqlDatabase o = Db::connection(ad);
                    // The heavier transaction: the server picks the hand-over as its victim.
                    ok = ok && Db::begin(o, &e) &&
                         Db::exec(o, "insert into agirlik select seq from seq_1_to_200", {}, &e) &&
                         Db::exec(o, "update cihaz_hareket set Yeni=1 where id=?", {son}, &e);
                    tutuyor.release();
                    QElapsedTimer t;
                    t.start();
                    // At most a few seconds: on a busy server the view can lag, and the deadlock
                    // comes either way (asked first, the first punch waits for the hand-over,
                    // which then meets the last); a late one would leave the hand-over too little
                    // of its time-out to run again.
                    while (ok && t.elapsed() < 3000 &&
                           Db::scalar(o, QStringLiteral("select count(*) from information_schema.innodb_trx where "
                                                        "trx_state='LOCK WAIT' and trx_mysql_thread_id=%1")
                                             .arg(baglanti))
                                   .toInt() == 0)
                        QThread::msleep(150); // the server renews that table's view only when unread for 0.1 s
                    ok =
                        ok && Db::exec(o, "update cihaz_hareket set Yeni=1 where id=?", {ilk}, &e) && Db::commit(o, &e);
                    if (!ok && o.isOpen())
                        Db::rollback(o);
                }
                Db::close(ad);
            });
            tutuyor.acquire();
        });
        const AktarimSonucu s = tamamla(liste, false);
        KillPoint::setWatcher({});
        if (diger.joinable())
            diger.join();
        QVERIFY(Db::exec(db(), "drop table agirlik"));
        QVERIFY2(digerHatasi.isEmpty(), qPrintable(digerHatasi)); // the hand-over was the victim
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(transferSatirlari(),
                 (QStringList{"00101 2024/03/05 08:00:00 1 1 0 0", "00102 2024/03/05 08:01:00 1 1 0 0",
                              "00103 2024/03/05 08:02:00 1 1 0 0"}));
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 0);
        QCOMPARE(m_temizlenen, QList<int>{1});
    }

    // The hand-over writes its files before its commit. A commit the server refuses (a Galera
    // node that left the primary component: rolled back, error 1180) runs the hand-over again
    // from the files as they were, so the result is that of a hand-over that met no refusal;
    // refused past the connection's time-out, the files are back as they were and the next run
    // hands every punch over once.
    void reddedilenTeslimDosyalariEskiHalineGetirir_data()
    {
        QTest::addColumn<bool>("dosyaModu");
        QTest::newRow("transfer file") << true;
        QTest::newRow("transfer table") << false;
    }
    void reddedilenTeslimDosyalariEskiHalineGetirir()
    {
        QFETCH(bool, dosyaModu);
        struct Sonuc {
            QStringList dosya, yedek, transfer;
            int kalan = 0;
            QStringList hatalar;
        };
        // A short time-out, so that refusals that never end give up within seconds.
        DbSettings kisa = m_tdb->settings();
        kisa.timeoutSeconds = 2;
        const QString ad = QStringLiteral("kisa_zaman_asimi");
        QString hata;
        QVERIFY2(Db::open(ad, kisa, &hata), qPrintable(hata));
        const QString kNotPrimary = QStringLiteral("Error while appending streaming replication fragment(provider "
                                                   "status: Not connected to Primary Component)");
        // A run from the same start: the previous file and the day's backup hold punches, and
        // the terminal gives two new ones; `reddedilen` commits of the hand-over are refused.
        const auto calistir = [&](int reddedilen) {
            init();
            ayar.GirisSTR = "1";
            ayar.CikisSTR = "0";
            dosyaYaz(dosya(),
                     {"Cihaz,Perso,Y Tarih", "001,00200,1 2024/03/05 09:00:000", "001,00202,1 2024/03/05 07:00:000"});
            QDir().mkpath(QFileInfo(yedek()).absolutePath());
            dosyaYaz(yedek(), {"001,00200,1 2024/03/05 09:00:000"});
            CihazIsListesi liste;
            liste.push_back(slot(
                1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00300", 0, 0), kayit("2024-03-05 09:00 00301", 1, 0)})}));
            QSqlDatabase c = Db::connection(ad);
            bool kuruldu = false;
            KillPoint::setWatcher([&](const char *nokta) {
                if (qstrcmp(nokta, "aktarim") == 0 && !kuruldu && reddedilen > 0) {
                    kuruldu = true;
                    Db::TestHooks::failCommits(c, reddedilen, 1180, kNotPrimary);
                }
            });
            Tamamlama t(c);
            t.ayarlar.DosyaModu = dosyaModu;
            t.ayarlar.HafizaBosalt = true;
            t.ayarlar.KilitBeklemeMs = 300;
            const AktarimSonucu r = t.Tamamla(liste);
            KillPoint::setWatcher({});
            Db::TestHooks::failCommits(c, 0, 0, QString());
            return Sonuc{dosyaSatirlari(dosya()), dosyaSatirlari(yedek()), transferSatirlari(),
                         sayi("select count(*) from cihaz_hareket"), r.hatalar};
        };
        const Sonuc duz = calistir(0);
        QVERIFY2(duz.hatalar.isEmpty(), qPrintable(duz.hatalar.join('\n')));

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: işlem 1 kez yeniden")));
        const Sonuc birKez = calistir(1);
        QVERIFY2(birKez.hatalar.isEmpty(), qPrintable(birKez.hatalar.join('\n')));
        QCOMPARE(birKez.dosya, duz.dosya);
        QCOMPARE(birKez.yedek, duz.yedek);
        QCOMPARE(birKez.transfer, duz.transfer);
        QCOMPARE(birKez.kalan, 0);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: işlem \\d+ "
                                                                             "kez yeniden çalıştırıldıktan sonra")));
        const Sonuc vazgecilen = calistir(1000);
        QCOMPARE(vazgecilen.hatalar.size(), 1);
        QVERIFY2(vazgecilen.hatalar.first().contains(QStringLiteral("küme 2 saniye içinde toparlanmadı")),
                 qPrintable(vazgecilen.hatalar.first()));
        QCOMPARE(vazgecilen.dosya, (QStringList{"Cihaz,Perso,Y Tarih", "001,00200,1 2024/03/05 09:00:000",
                                                "001,00202,1 2024/03/05 07:00:000"}));
        QCOMPARE(vazgecilen.yedek, QStringList{"001,00200,1 2024/03/05 09:00:000"});
        QCOMPARE(vazgecilen.transfer, QStringList{});
        QCOMPARE(vazgecilen.kalan, 2);
        // The next run, the cluster back: as if nothing had happened.
        {
            Tamamlama t(Db::connection(ad));
            t.ayarlar.DosyaModu = dosyaModu;
            t.ayarlar.KilitBeklemeMs = 300;
            CihazIsListesi bos;
            const AktarimSonucu r = t.Tamamla(bos);
            QVERIFY2(r.basarili(), qPrintable(r.hatalar.join('\n')));
        }
        QCOMPARE(dosyaSatirlari(dosya()), duz.dosya);
        QCOMPARE(dosyaSatirlari(yedek()), duz.yedek);
        QCOMPARE(transferSatirlari(), duz.transfer);
        Db::close(ad);
    }

    // Another Rosterlink commits a punch while the hand-over runs, with an id below those already
    // here (on a Galera cluster each node counts ids in its own steps): the punch is neither
    // handed over nor deleted by this run, and the next run hands it over once.
    void dahaKucukIdliYeniHareketSonrakiAktarimaKalir_data()
    {
        QTest::addColumn<bool>("dosyaModu");
        QTest::newRow("transfer table") << false;
        QTest::newRow("transfer file") << true;
    }
    void dahaKucukIdliYeniHareketSonrakiAktarimaKalir()
    {
        QFETCH(bool, dosyaModu);
        QVERIFY(Db::exec(db(), "alter table cihaz_hareket auto_increment=1000"));
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {komut(1, 1, {kayit("2024-03-05 08:00 00101"), kayit("2024-03-05 08:01 00102")})}));
        const DbSettings ayarlar = m_tdb->settings();
        QString digerHatasi;
        std::thread diger;
        KillPoint::setWatcher([&](const char *nokta) {
            if (qstrcmp(nokta, "okundu") != 0 || diger.joinable())
                return;
            // Committed by another connection, as another node's row reaches this one (on one
            // server it waits for the rows this run has read and locked).
            diger = std::thread([&] {
                const QString ad = QStringLiteral("diger_dugum");
                if (Db::open(ad, ayarlar, &digerHatasi))
                    Db::exec(Db::connection(ad),
                             "insert into cihaz_hareket (id, CihazID, CihazNo, Tarih, Saat, PersonelID, GirisCikis, "
                             "CihazGCDurum, Yeni) values (5, 2, 2, '2024-03-05', '08:02:00', '00103', 0, 0, 1)",
                             {}, &digerHatasi);
                Db::close(ad);
            });
            QThread::msleep(300); // time for the insert to get past a read that takes no locks
        });
        AktarimSonucu s = tamamla(liste, dosyaModu);
        KillPoint::setWatcher({});
        if (diger.joinable())
            diger.join();
        QVERIFY2(digerHatasi.isEmpty(), qPrintable(digerHatasi));
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(sayi("select count(*) from cihaz_hareket where id=5"), 1);
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 1);

        CihazIsListesi bos;
        s = tamamla(bos, dosyaModu);
        QVERIFY2(s.basarili(), qPrintable(s.hatalar.join('\n')));
        QCOMPARE(sayi("select count(*) from cihaz_hareket"), 0);
        QStringList kisiler;
        if (dosyaModu) {
            for (const QString &satir : dosyaSatirlari(dosya()))
                kisiler << satir.mid(4, 5);
        } else {
            for (const QString &satir : transferSatirlari())
                kisiler << satir.left(5);
        }
        QCOMPARE(kisiler, (QStringList{"00101", "00102", "00103"}));
        QCOMPARE(dosyaSatirlari(yedek()).size(), 3); // each punch once in the day's backup
    }

    void ilerlemeYuzdesi()
    {
        CihazIsListesi liste;
        liste.push_back(slot(1, 1, {}));
        liste.push_back(slot(2, 1, {}));
        liste[0]->BeklenenToplam = 8;
        liste[0]->Ilerleme = 2; // (2 + 1) / 8 = 37.5 -> 38
        liste[1]->Bitti = false;
        Tamamlama t(m_datalar->Baglanti());
        QVERIFY(!t.Izle(liste));
        QCOMPARE(sayi("select TransferDurum from cihaz_liste where id=1"), 38);
        QCOMPARE(sayi("select TransferDurum from cihaz_liste where id=2"), 0);
        liste[1]->Bitti = true;
        QVERIFY(t.Izle(liste));
    }
};

QTEST_MAIN(TestTamamlama)
#include "tst_tamamlama.moc"
