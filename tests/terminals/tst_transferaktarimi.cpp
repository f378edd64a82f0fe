// The log import: transfer rows into movements, leaves or error numbers, on a small fixture.
#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "terminals/AktarimYolu.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/TcpProxy.h"
#include "tests/support/TestDatabase.h"
#include "tests/terminals/BaskaIstasyon.h"
#include "tests/terminals/IslemTutucu.h"
#include "tests/terminals/SahiplikTutucu.h"
#include "tests/terminals/YaziciKilitleri.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

class TransferAktarimiTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    bool m_uzakNeden = false; // nedenliHaftalikVeri adds a reason row far from the others by id
    QSqlDatabase db() const { return m_db->db(); }

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QString e;
        if (!Db::exec(db(), sql, binds, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    qint64 satir(const QString &kart, const QString &tarih, const QString &saat,
                 const QString &gc = QStringLiteral("1"), const QString &cihaz = QStringLiteral("1"),
                 const QString &neden = QStringLiteral("0"))
    {
        QSqlQuery q(db());
        exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                            "values (?, ?, ?, ?, ?, ?, '0')"),
             {kart, tarih, saat, cihaz, gc, neden});
        return Db::scalar(db(), QStringLiteral("select max(id) from transfertable")).toLongLong();
    }
    AktarimSayaclari aktar(const AktarimAyarlari &ayarlar = {})
    {
        AktarimSayaclari s;
        TransferDeposu depo(db(), ayarlar);
        QString hata;
        const bool ok = depo.TumunuIsle(s, &hata);
        if (!ok)
            qWarning() << hata;
        return s;
    }
    // Movements as "date entry-exit", "--" for a missing time, by date and entry.
    QStringList hareketler(qint64 kisi = 1)
    {
        QSqlQuery q(db());
        Db::exec(db(),
                 QStringLiteral(
                     "select Tarih, TIME_FORMAT(GirisSaat, '%H:%i'), TIME_FORMAT(CikisSaat, '%H:%i') from hareketler "
                     "where PersonelID=? order by Tarih, GirisSaat, id"),
                 {kisi}, nullptr, &q);
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2-%3")
                       .arg(q.value(0).toDate().toString(Qt::ISODate),
                            q.value(1).isNull() ? QStringLiteral("--") : q.value(1).toString(),
                            q.value(2).isNull() ? QStringLiteral("--") : q.value(2).toString());
        return out;
    }
    // The row's error number, or -1 when the row is gone.
    int hataNo(qint64 id)
    {
        const QVariant v = Db::scalar(db(), QStringLiteral("select HataNo from transfertable where id=?"), {id});
        return v.isValid() ? v.toInt() : -1;
    }
    QString dump(const QString &sql) { return queryRows(db(), sql, QStringLiteral("|")).join(QLatin1Char('\n')); }
    // The small fixture: one person with card 000457, employed from 2024-01-01, work group 1
    // whose weekly plan gives every day the shift group 1: one window 07:00-10:00 leading to the
    // daily shift 08:00-17:00 with its first entry at 06:00.
    void fixture()
    {
        for (const char *t : {"personel", "hareketler", "personelizin", "nedenkodlari", "tatiller", "transfertable",
                              "transfer_cihaz_filtre", "puantajgruplari", "vardiyagruplari", "gunluk_hesap",
                              "vardiyalar", "planlar", "grupozelplanlari", "personel_ozel_planlari"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        exec(QStringLiteral("insert into puantajgruplari (ID, GrupAdi) values (1, 'Merkez'), (2, 'Depo')"));
        exec(QStringLiteral(
            "insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, EnGecCikis, VardiyaGun) "
            "values (1, 'Gündüz', '08:00', '17:00', '06:00', '23:00', 0)"));
        exec(QStringLiteral("insert into vardiyagruplari (ID, Aciklama, TusKontrol) values (1, 'Normal', 0)"));
        exec(QStringLiteral(
            "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 1, '07:00', '10:00')"));
        exec(QStringLiteral(
            "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) "
            "values (1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1)"));
        exec(QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Kurum, GirisTarihi) "
                            "values (1, '000457', 'Ayşe', 'Yılmaz', 1, 3, '2024-01-01')"));
        exec(QStringLiteral("insert into tatiller (id, TatilAdi) values (1, 'Mazeret İzni')"));
        exec(QStringLiteral("insert into nedenkodlari (NedenKodu, NedenAdi, TatilId, Tip) values (5, 'Doktor', 1, 1), "
                            "(7, 'Rapor', 1, 0)"));
    }

    // Punches of 40 persons over a week in the order a terminal gives them (by time, persons
    // interleaved): entries and exits, reason codes, repeated reads, cards without their leading
    // zeros, unknown cards, and a person who exits with a second card.
    void haftalikVeri()
    {
        QStringList kisiler;
        for (int p = 10; p < 50; ++p)
            kisiler << QStringLiteral("(%1, '%2', %3, 1, '2024-01-01')")
                           .arg(p)
                           .arg(p, 6, 10, QLatin1Char('0'))
                           .arg(p == 20 ? QStringLiteral("'777020'") : QStringLiteral("NULL"));
        QVERIFY(exec(QStringLiteral("insert into personel (ID, KartNo, KartNo2, HesapGrupKodu, GirisTarihi) values ") +
                     kisiler.join(QLatin1Char(','))));
        QRandomGenerator rnd(20240304);
        struct Punch {
            QString tarih, saat, kart, gc, neden;
        };
        QList<Punch> punches;
        for (int gun = 0; gun < 7; ++gun) {
            const QString tarih = QDate(2024, 3, 4).addDays(gun).toString(QStringLiteral("yyyy/MM/dd"));
            for (int p = 10; p < 50; ++p) {
                const int zar = rnd.bounded(100);
                QString kart = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
                if (zar < 5)
                    kart = QStringLiteral("9%1").arg(rnd.bounded(10000, 99999));
                else if (zar < 10)
                    kart = QString::number(p);
                const auto saat = [](int m) {
                    return QStringLiteral("%1:%2")
                        .arg(m / 60, 2, 10, QLatin1Char('0'))
                        .arg(m % 60, 2, 10, QLatin1Char('0'));
                };
                punches.push_back(
                    {tarih, saat(6 * 60 + 30 + rnd.bounded(120)), kart, QStringLiteral("1"), QStringLiteral("0")});
                if (zar % 7 == 0)
                    punches.push_back(punches.last());
                if (zar % 11 == 3) // away for a doctor in the afternoon, back an hour later
                    punches.push_back(
                        {tarih, saat(13 * 60 + rnd.bounded(30)), kart, QStringLiteral("0"), QStringLiteral("5")});
                if (zar % 11 == 3)
                    punches.push_back(
                        {tarih, saat(14 * 60 + 30 + rnd.bounded(30)), kart, QStringLiteral("1"), QStringLiteral("0")});
                punches.push_back({tarih, saat(16 * 60 + rnd.bounded(150)), p == 20 ? QStringLiteral("777020") : kart,
                                   QStringLiteral("0"), QStringLiteral("0")});
            }
        }
        std::stable_sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) {
            return std::tie(a.tarih, a.saat) < std::tie(b.tarih, b.saat);
        });
        QStringList satirlar;
        for (const Punch &x : punches)
            satirlar << QStringLiteral("('%1', '%2', '%3', '%4', '%5', '%6', '0')")
                            .arg(x.kart, x.tarih, x.saat, QString::number(1 + x.kart.size() % 3), x.gc, x.neden);
        QVERIFY(
            exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                                "values ") +
                 satirlar.join(QLatin1Char(','))));
    }
    // Everything the import leaves behind, without the ids it gave.
    QString sonDurum()
    {
        return dump(QStringLiteral("select PersonelID, Tarih, GirisSaat, GirisCihazID, CikisSaat, CikisCihazID, "
                                   "NedenKodu from hareketler order by 1, 2, 3, 5")) +
               QStringLiteral("\n") +
               dump(QStringLiteral("select PersonelId, Tarih, Basla, Bitis, GunIciIzin, Aciklama from personelizin "
                                   "order by 1, 2, 3, 4")) +
               QStringLiteral("\n") +
               dump(QStringLiteral("select KartNo, Tarih, Saat, GCDurum, HataNo from transfertable order by id"));
    }
    // The week imported by one connection in one batch: what every other way must give.
    QString tekBaglantiSonucu(AktarimSayaclari *sayac)
    {
        fixture();
        haftalikVeri();
        AktarimAyarlari a;
        a.Yazicilar = 1;
        *sayac = aktar(a);
        return sonDurum();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void init() { fixture(); }
    void cleanupTestCase() { m_db.reset(); }

    // Pure pieces: the window lookup and the card retries.
    void vardiyaPenceresi_data()
    {
        QTest::addColumn<int>("basla");
        QTest::addColumn<int>("bitis");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("ref");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("night window, evening") << 1320 << 360 << 2 << 1380 << 1320 << 0;
        QTest::newRow("night window, next morning") << 1320 << 360 << 2 << 300 << 1320 << 0;
        QTest::newRow("night window, past its end") << 1320 << 360 << 2 << 420 << 1320 << -1;
        QTest::newRow("00:00-00:00 holds every time") << 0 << 0 << 2 << 1439 << 600 << 0;
        QTest::newRow("other day slot") << 420 << 600 << 1 << 480 << 360 << -1;
        QTest::newRow("end is exclusive") << 420 << 600 << 2 << 600 << 360 << -1;
        QTest::newRow("window before the reference lies next day") << 300 << 400 << 2 << 350 << 360 << 0;
    }
    void vardiyaPenceresi()
    {
        QFETCH(int, basla);
        QFETCH(int, bitis);
        QFETCH(int, slot);
        QFETCH(int, t);
        QFETCH(int, ref);
        QFETCH(int, sonuc);
        PencereKaydi k;
        k.p.Basla = basla;
        k.p.Bitis = bitis;
        k.gunSirasi = 2;
        QCOMPARE(VardiyaPenceresiBul({k}, slot, t, ref), sonuc);
    }

    void kartDenemeleri()
    {
        QCOMPARE(ImportDetail::kartDenemeleri(QStringLiteral("0457")),
                 QStringList({"0457", "457", "00457", "000457", "0000457", "00000457", "000000457", "0000000457"}));
        QCOMPARE(ImportDetail::kartDenemeleri(QStringLiteral("12345678901")), QStringList({"12345678901"}));
        QCOMPARE(ImportDetail::kartDenemeleri(QStringLiteral("A457")), QStringList({"A457"}));
        QCOMPARE(ImportDetail::kartDenemeleri(QStringLiteral("0")), QStringList({"0"}));
    }

    // The readers of a row's texts, as the server and the engine read them.
    void tarihOkuma_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDate>("tarih");
        QTest::newRow("plain") << "2024/03/05" << QDate(2024, 3, 5);
        QTest::newRow("spaces, one digit") << " 2024 / 3 / 5 " << QDate(2024, 3, 5);
        QTest::newRow("two-digit year, 2000s") << "24/03/05" << QDate(2024, 3, 5);
        QTest::newRow("two-digit year, 1900s") << "99/12/31" << QDate(1999, 12, 31);
        QTest::newRow("empty part skipped") << "2024//03/05" << QDate(2024, 3, 5);
        QTest::newRow("extra part ignored") << "2024/03/05/9" << QDate(2024, 3, 5);
        QTest::newRow("month 13") << "2024/13/05" << QDate();
        QTest::newRow("dashes") << "2024-03-05" << QDate();
        QTest::newRow("five-digit year") << "12345/03/05" << QDate();
        QTest::newRow("letter") << "2024/03/5x" << QDate();
        QTest::newRow("two parts") << "2024/03" << QDate();
    }
    void tarihOkuma()
    {
        QFETCH(QString, metin);
        QFETCH(QDate, tarih);
        QCOMPARE(ImportDetail::transferTarihi(metin), tarih);
    }
    void saatOkuma_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("saniye");
        QTest::newRow("plain") << "08:30" << 30600;
        QTest::newRow("one digit each") << "8:5" << 29100;
        QTest::newRow("seconds cut off") << "08:30:59" << 30600;
        QTest::newRow("leading space") << " 8:30" << 30600;
        QTest::newRow("trailing colon") << "8:30:" << 30600;
        QTest::newRow("hour 24") << "24:00" << -1;
        QTest::newRow("minute 60") << "08:60" << -1;
        QTest::newRow("point") << "08.30" << -1;
        QTest::newRow("three-digit hour") << "123:4" << -1;
        QTest::newRow("letter") << "08:3x" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void saatOkuma()
    {
        QFETCH(QString, metin);
        QFETCH(int, saniye);
        QCOMPARE(ImportDetail::transferSaati(metin), saniye);
    }
    void sayiOkuma_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<double>("sayi");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("leading zeros, then text") << "0012 x" << 12.0;
        QTest::newRow("negative integer") << "-7" << -7.0;
        QTest::newRow("eighteen digits") << "123456789012345678" << 123456789012345678.0;
        QTest::newRow("prefix of a text") << " -3.5abc" << -3.5;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("point before exponent") << "2.e2" << 200.0;
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("plus") << "+4" << 4.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("sign and point") << "-.x" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
    }
    void sayiOkuma()
    {
        QFETCH(QString, metin);
        QFETCH(double, sayi);
        QCOMPARE(ImportDetail::sayiDegeri(metin), sayi);
    }

    // The decisions alone, on a state built by hand: the exit sees the entry decided before it.
    void kararlarBellekte()
    {
        AktarimDurumu d;
        Kisi k;
        k.ID = 1;
        k.GirisTarihi = QDate(2024, 1, 1);
        k.HesapGrupKodu = 1;
        d.kisiler.insert(1, k);
        d.kartSahibi.insert(ImportDetail::kartAnahtari(QStringLiteral("000457")), 1);
        d.puantajGruplari.insert(1);
        VardiyaPenceresi p;
        p.Basla = 7 * 60;
        p.Bitis = 10 * 60;
        p.GunlukHesapID = 1;
        p.EnErkenGiris = 6 * 3600;
        p.CikisSaati = 17 * 3600;
        d.vardiyaGruplari.insert(1, VardiyaGrubu{0, {p}});
        HaftalikPlan plan;
        plan.Tarih = QDate(2024, 1, 1);
        std::fill(std::begin(plan.gun), std::end(plan.gun), 1);
        d.haftalikPlanlar[1] << plan;

        const AktarimAyarlari a;
        TransferSatiri giris{1, "457", "2024/03/05", "08:00", "1", "4", "0", 2};
        const TransferKarari k1 = KarariUygula(d, TransferKaydiKarari(giris, d, a));
        QCOMPARE(k1.hataNo, 0);
        QCOMPARE(k1.hareketler.size(), 1);
        QVERIFY(k1.hareketler[0].yeni && k1.hareketler[0].h.id < 0);
        QCOMPARE(k1.hareketler[0].h.GirisCihazID, std::optional<qint64>(4));
        QCOMPARE(k1.hareketler[0].h.GirisTipi, 2);

        TransferSatiri cikis{2, "000457", "2024/03/05", "17:00", "0", "4", "0", 1};
        const TransferKarari k2 = KarariUygula(d, TransferKaydiKarari(cikis, d, a));
        QCOMPARE(k2.hareketler.size(), 1);
        QVERIFY(!k2.hareketler[0].yeni);
        QCOMPARE(k2.hareketler[0].h.id, k1.hareketler[0].h.id);
        QCOMPARE(d.hareketler[1].size(), 1);
        QCOMPARE(d.hareketler[1][0].CikisSaat, 17 * 3600);
        QCOMPARE(d.hareketler[1][0].CikisTipi, 1);

        // The same punch again only goes away.
        const TransferKarari k3 = KarariUygula(d, TransferKaydiKarari(cikis, d, a));
        QCOMPARE(k3.hataNo, 0);
        QVERIFY(k3.hareketler.isEmpty());
    }

    void girisVeCikisAyniGun()
    {
        const qint64 a = satir("000457", "2024/03/05", "08:00:12", "1");
        const qint64 b = satir("000457", "2024/03/05", "17:00:00", "0");
        const AktarimSayaclari s = aktar();
        QCOMPARE(hareketler(), QStringList{"2024-03-05 08:00-17:00"});
        QCOMPARE(hataNo(a), -1);
        QCOMPARE(hataNo(b), -1);
        QCOMPARE(s.IslenenKayitSayisi, 2);
        QCOMPARE(s.HataliKayitSayisi, 0);
    }

    void kartBasamaklari_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<int>("hata");
        QTest::newRow("as stored") << "000457" << -1;
        QTest::newRow("no zeros") << "457" << -1;
        QTest::newRow("fewer zeros") << "0457" << -1;
        QTest::newRow("more zeros") << "0000457" << -1;
        QTest::newRow("ten characters") << "0000000457" << -1;
        QTest::newRow("other number") << "4570" << 2;
        QTest::newRow("quote in card") << "45'7" << 2;
        QTest::newRow("blank card") << "" << 2;
    }
    void kartBasamaklari()
    {
        QFETCH(QString, kart);
        QFETCH(int, hata);
        const qint64 id = satir(kart, "2024/03/05", "08:00");
        const AktarimSayaclari s = aktar();
        QCOMPARE(hataNo(id), hata);
        QCOMPARE(hareketler().size(), hata < 0 ? 1 : 0);
        QCOMPARE(s.HataliKayitSayisi, hata < 0 ? 0 : 1);
    }

    // Each rejected row keeps its place and gets the number of the first check that fails:
    // date, time, person, terminal filter, employment, work group, plan.
    void hataNumaralari_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<QString>("saat");
        QTest::addColumn<QString>("cihaz");
        QTest::addColumn<int>("hata");
        QTest::newRow("month 13") << "000457"
                                  << "2024/13/05"
                                  << "08:00"
                                  << "1" << 1;
        QTest::newRow("date text") << "000457"
                                   << "yarın"
                                   << "08:00"
                                   << "1" << 1;
        QTest::newRow("before 1927-05-18") << "000457"
                                           << "1927/05/17"
                                           << "08:00"
                                           << "1" << 1;
        QTest::newRow("bad time") << "000457"
                                  << "2024/03/05"
                                  << "25:00"
                                  << "1" << 1;
        QTest::newRow("bad date beats unknown card") << "999"
                                                     << "2024/02/30"
                                                     << "08:00"
                                                     << "1" << 1;
        QTest::newRow("unknown card") << "999"
                                      << "2024/03/05"
                                      << "08:00"
                                      << "1" << 2;
        QTest::newRow("before employment") << "000457"
                                           << "2023/12/31"
                                           << "08:00"
                                           << "1" << 1;
        QTest::newRow("left before the punch") << "000458"
                                               << "2024/03/06"
                                               << "08:00"
                                               << "1" << 1;
        QTest::newRow("leaving day itself") << "000458"
                                            << "2024/03/05"
                                            << "08:00"
                                            << "1" << -1;
        QTest::newRow("no work group") << "000459"
                                       << "2024/03/05"
                                       << "08:00"
                                       << "1" << 5;
        QTest::newRow("filter: terminal not allowed") << "000457"
                                                      << "2024/03/05"
                                                      << "08:00"
                                                      << "2" << 6;
        QTest::newRow("filter: unknown card first") << "999"
                                                    << "2024/03/05"
                                                    << "08:00"
                                                    << "2" << 2;
        QTest::newRow("filter before employment") << "000457"
                                                  << "2023/12/31"
                                                  << "08:00"
                                                  << "2" << 6;
        QTest::newRow("filter before work group") << "000459"
                                                  << "2024/03/05"
                                                  << "08:00"
                                                  << "2" << 6;
        QTest::newRow("allowed terminal, leading zero") << "000457"
                                                        << "2024/03/05"
                                                        << "08:00"
                                                        << "01" << -1;
    }
    void hataNumaralari()
    {
        QFETCH(QString, kart);
        QFETCH(QString, tarih);
        QFETCH(QString, saat);
        QFETCH(QString, cihaz);
        QFETCH(int, hata);
        exec(
            QStringLiteral("insert into personel (ID, KartNo, HesapGrupKodu, Kurum, GirisTarihi, CikisTarihi) values "
                           "(2, '000458', 1, 3, '2024-01-01', '2024-03-05'), (3, '000459', 9, 3, '2024-01-01', NULL)"));
        AktarimAyarlari ayarlar;
        if (cihaz != QLatin1String("1")) {
            // Filter by company: company 3 may punch on terminal 1 only.
            ayarlar.TransferCihazFiltreTip = 2;
            exec(QStringLiteral("insert into transfer_cihaz_filtre (GrupTip, GrupID, CihazNo, Aktar) values "
                                "(2, 3, 1, 1), (2, 3, 2, 0), (1, 1, 2, 1)"));
        }
        const qint64 id = satir(kart, tarih, saat, "1", cihaz, "5");
        const AktarimSayaclari s = aktar(ayarlar);
        QCOMPARE(hataNo(id), hata);
        if (hata > 0) // a rejected row keeps the reason code it came with
            QCOMPARE(
                Db::scalar(db(), QStringLiteral("select NedenKodu from transfertable where id=?"), {id}).toString(),
                QStringLiteral("5"));
        QCOMPARE(s.HataliKayitSayisi, hata < 0 ? 0 : 1);
        QCOMPARE(s.IslenenKayitSayisi, 1);
    }

    void planYokSonraVar()
    {
        exec(QStringLiteral(
            "insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi) values (2, '000458', 2, '2024-01-01')"));
        const qint64 id = satir("000458", "2024/03/05", "08:00");
        QCOMPARE(aktar().HataliKayitSayisi, 1);
        QCOMPARE(hataNo(id), 3);
        exec(QStringLiteral(
            "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) "
            "values (2, '2024-03-01', 1, 1, 1, 1, 1, 1, 1)"));
        const AktarimSayaclari s = aktar();
        QCOMPARE(s.HataliKayitSayisi, 0);
        QCOMPARE(s.IslenenKayitSayisi, 1);
        QCOMPARE(hataNo(id), -1);
        QCOMPARE(hareketler(2), QStringList{"2024-03-05 08:00---"});
    }

    // A special plan counts only when its shift group has windows; the weekly plan is final.
    void planSeviyeleri_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("hata");
        QTest::newRow("personal plan without windows")
            << "insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values (1, '2024-03-05', 3)" << -1;
        QTest::newRow("group plan of a missing group")
            << "insert into grupozelplanlari (GrupID, Tarih, VardiyaID) values (1, '2024-03-05', 8)" << -1;
        QTest::newRow("weekly plan without windows")
            << "insert into planlar (GrupID, Tarih, Sali) values (1, '2024-03-05', 3)" << 3;
        QTest::newRow("personal plan beats an empty weekly one")
            << "insert into planlar (GrupID, Tarih, Sali) values (1, '2024-03-05', 3);"
               "insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values (1, '2024-03-05', 1)"
            << -1;
    }
    void planSeviyeleri()
    {
        QFETCH(QString, plan);
        QFETCH(int, hata);
        exec(QStringLiteral("insert into vardiyagruplari (ID, Aciklama) values (3, 'Boş')"));
        for (const QString &sql : plan.split(QLatin1Char(';')))
            QVERIFY(exec(sql));
        // 2024-03-05 is a Tuesday; the day before keeps its window from the weekly plan of January.
        const qint64 id = satir("000457", "2024/03/05", "08:00");
        aktar();
        QCOMPARE(hataNo(id), hata);
    }

    void gecelikCikisOncekiGunuKapatir()
    {
        satir("000457", "2024/03/04", "22:00", "1");
        satir("000457", "2024/03/05", "05:00", "0");
        aktar();
        QCOMPARE(hareketler(), QStringList{"2024-03-04 22:00-05:00"});
    }

    // A day whose single window opens later than the punch, while the previous day had one
    // window: the early punch closes last night's open entry.
    void erkenCikisAcikGeceyiKapatir()
    {
        exec(QStringLiteral("insert into gunluk_hesap (ID, VardiyaAdi, CikisSaati, EnErkenGiris, VardiyaGun) "
                            "values (2, 'Sabah', '16:00', '07:30', 0)"));
        exec(QStringLiteral("insert into vardiyagruplari (ID, Aciklama) values (2, 'Sabah')"));
        exec(QStringLiteral(
            "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (2, 2, '07:30', '09:00')"));
        exec(QStringLiteral("insert into grupozelplanlari (GrupID, Tarih, VardiyaID) values (1, '2024-03-05', 2)"));
        satir("000457", "2024/03/04", "22:00", "1");
        satir("000457", "2024/03/05", "07:00", "1");
        aktar();
        QCOMPARE(hareketler(), QStringList{"2024-03-04 22:00-07:00"});
    }

    void tusKontrolsuzGun()
    {
        exec(QStringLiteral("update vardiyagruplari set TusKontrol=1"));
        for (const char *saat : {"08:00", "12:00", "13:00", "17:00"})
            satir("000457", "2024/03/05", saat, "1");
        aktar();
        QCOMPARE(hareketler(), QStringList({"2024-03-05 08:00-12:00", "2024-03-05 13:00-17:00"}));
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 0);
    }

    void ikiPencereliGun()
    {
        exec(QStringLiteral("insert into gunluk_hesap (ID, VardiyaAdi, CikisSaati, EnErkenGiris, VardiyaGun) "
                            "values (2, 'Akşam', '23:00', '14:00', 0)"));
        exec(QStringLiteral(
            "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 2, '15:00', '18:00')"));
        satir("000457", "2024/03/05", "08:00", "1");
        satir("000457", "2024/03/05", "12:00", "0");
        const qint64 disari = satir("000457", "2024/03/05", "12:30", "1");
        satir("000457", "2024/03/05", "16:00", "1");
        satir("000457", "2024/03/05", "20:00", "0");
        const AktarimSayaclari s = aktar();
        QCOMPARE(hareketler(), QStringList({"2024-03-05 08:00-12:00", "2024-03-05 16:00-20:00"}));
        // An entry outside both windows is a planning error.
        QCOMPARE(hataNo(disari), 3);
        QCOMPARE(s.HataliKayitSayisi, 1);
        QCOMPARE(s.IslenenKayitSayisi, 5);
    }

    void ayniKayitIkinciKez()
    {
        satir("000457", "2024/03/05", "08:00", "1", "3");
        aktar();
        exec(QStringLiteral("update hareketler set GirisMudahale=4"));
        const qint64 tekrar = satir("000457", "2024/03/05", "08:00", "1", "3");
        const AktarimSayaclari s = aktar();
        QCOMPARE(hataNo(tekrar), -1);
        QCOMPARE(s.HataliKayitSayisi, 0);
        QCOMPARE(
            dump(QStringLiteral("select Tarih, GirisSaat, GirisCihazID, GirisMudahale, CikisSaat from hareketler")),
            QStringLiteral("2024-03-05|08:00:00|3|0|"));
    }

    void nedenKoduSaatlikIzin()
    {
        satir("000457", "2024/03/05", "08:00", "1");
        const qint64 cikis = satir("000457", "2024/03/05", "11:00", "0", "1", "5");
        aktar();
        QCOMPARE(hataNo(cikis), -1);
        QCOMPARE(dump(QStringLiteral("select GirisSaat, CikisSaat, NedenKodu from hareketler")),
                 QStringLiteral("08:00:00|11:00:00|5"));
        QCOMPARE(
            dump(QStringLiteral(
                "select PersonelId, TatilID, Tarih, Basla, Bitis, GunIciIzin, Aciklama, NedenIzin from personelizin")),
            QStringLiteral("1|1|2024-03-05|11:00:00|17:00:00|1|Doktor|1"));
        // The person comes back at 14:00: the hourly leave ends there.
        satir("000457", "2024/03/05", "14:00", "1");
        aktar();
        QCOMPARE(dump(QStringLiteral("select Basla, Bitis from personelizin")), QStringLiteral("11:00:00|14:00:00"));
    }

    // The texts and empty times the import writes come back unchanged, by the bulk load and by
    // the INSERTs of a server without local files, through a new leave and its later update.
    void yazilanMetinler_data()
    {
        QTest::addColumn<bool>("yerelDosya");
        QTest::newRow("LOAD DATA") << true;
        QTest::newRow("INSERT") << false;
    }
    void yazilanMetinler()
    {
        QFETCH(bool, yerelDosya);
        const QString ad = QStringLiteral("Doktor\tRaporu\n\\N 'İĞÜŞÖÇ ı' \\");
        QVERIFY(exec(QStringLiteral("update nedenkodlari set NedenAdi=? where NedenKodu=5"), {ad}));
        Db::setLocalLoadAllowed(db(), yerelDosya);
        auto geri = qScopeGuard([&] { Db::setLocalLoadAllowed(db(), true); });
        satir("000457", "2024/03/05", "08:00", "1");
        satir("000457", "2024/03/05", "11:00", "0", "1", "5");
        aktar();
        QCOMPARE(Db::scalar(db(), QStringLiteral("select Aciklama from personelizin")).toString(), ad);
        satir("000457", "2024/03/05", "14:00", "1");
        aktar();
        QCOMPARE(hareketler(), (QStringList{"2024-03-05 08:00-11:00", "2024-03-05 14:00---"}));
        QCOMPARE(dump(QStringLiteral("select Basla, Bitis, Aciklama from personelizin")),
                 QStringLiteral("11:00:00|14:00:00|") + ad);
        QCOMPARE(dump(QStringLiteral("select isnull(CikisSaat), isnull(CikisCihazID), GirisCihazID from hareketler "
                                     "where GirisSaat='14:00'")),
                 QStringLiteral("1|1|1"));
    }

    void nedenKoduTamGun()
    {
        satir("000457", "2024/03/05", "08:00", "1");
        satir("000457", "2024/03/05", "09:00", "0", "1", "7");
        aktar();
        QCOMPARE(dump(QStringLiteral("select Tarih, Basla, Bitis, GunIciIzin, Aciklama, NedenIzin from personelizin")),
                 QStringLiteral("2024-03-05|00:00:00|00:00:00|0|Rapor|1"));
    }

    // Rows decided in one batch see the rows before them exactly as rows imported one at a time.
    void grupBoyuSonucuDegistirmez()
    {
        exec(QStringLiteral(
            "insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi) values (2, '12', 1, '2024-01-01')"));
        auto yukle = [&] {
            const char *punches[][5] = {
                {"000457", "2024/03/04", "22:00", "1", "0"}, {"12", "2024/03/04", "08:00", "1", "0"},
                {"457", "2024/03/05", "05:00", "0", "0"},    {"12", "2024/03/04", "12:00", "0", "5"},
                {"12", "2024/03/04", "13:00", "1", "0"},     {"000457", "2024/03/05", "08:00", "1", "0"},
                {"000457", "2024/03/05", "08:00", "1", "0"}, {"12", "2024/03/04", "17:00", "0", "0"},
                {"000457", "2024/03/05", "17:00", "0", "7"}, {"999", "2024/03/05", "08:00", "1", "0"},
            };
            for (auto &p : punches)
                satir(p[0], p[1], p[2], p[3], "1", p[4]);
        };
        const QString sorgu = QStringLiteral(
            "select PersonelID, Tarih, GirisSaat, CikisSaat, NedenKodu from hareketler order by PersonelID, Tarih, "
            "GirisSaat, CikisSaat;"
            "select PersonelId, Tarih, Basla, Bitis, GunIciIzin from personelizin order by PersonelId, Tarih, Basla");
        QStringList sonuclar;
        for (int grup : {1, 3, 1000}) {
            fixture();
            exec(QStringLiteral(
                "insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi) values (2, '12', 1, '2024-01-01')"));
            yukle();
            AktarimAyarlari a;
            a.SatirGrubu = grup;
            const AktarimSayaclari s = aktar(a);
            QCOMPARE(s.IslenenKayitSayisi, 10);
            QCOMPARE(s.HataliKayitSayisi, 1);
            sonuclar << dump(sorgu.section(QLatin1Char(';'), 0, 0)) + QLatin1Char('\n') +
                            dump(sorgu.section(QLatin1Char(';'), 1, 1));
        }
        QCOMPARE(sonuclar[1], sonuclar[0]);
        QCOMPARE(sonuclar[2], sonuclar[0]);
        QVERIFY(sonuclar[0].contains(QStringLiteral("1|2024-03-04|22:00:00|05:00:00|0")));
        QVERIFY(sonuclar[0].contains(QStringLiteral("2|2024-03-04|08:00:00|12:00:00|5")));
    }

    // A failure in the middle of a batch never loses a punch: with a transactional transfer
    // table the batch is undone whole; without one, the rows go only after the movements are
    // committed. Here marking the rejected row fails, after the paired rows were deleted.
    void hataliGrupGeriAlinir_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("yazilan");
        QTest::addColumn<int>("bekleyen");
        QTest::newRow("InnoDB") << "InnoDB" << QStringList() << 3;
        QTest::newRow("MyISAM") << "MyISAM" << QStringList{"2024-03-05 08:00-11:00"} << 1;
    }
    void hataliGrupGeriAlinir()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, yazilan);
        QFETCH(int, bekleyen);
        QVERIFY(exec(QStringLiteral("alter table transfertable engine=%1").arg(motor)));
        satir("000457", "2024/03/05", "08:00", "1");
        satir("000457", "2024/03/05", "11:00", "0", "1", "5");
        const qint64 bilinmeyen = satir("999", "2024/03/05", "08:00");
        // A rejected row is marked in place, or put back marked where the batch claimed it by
        // deleting it: neither can be written.
        for (const char *olay : {"update", "insert"})
            QVERIFY(exec(QStringLiteral("create trigger isaretleme_yok_%1 before %1 on transfertable for each row "
                                        "signal sqlstate '45000' set message_text = 'no marking'")
                             .arg(QLatin1String(olay))));
        AktarimSayaclari s;
        QString hata;
        {
            TransferDeposu depo(db(), AktarimAyarlari{});
            QVERIFY(!depo.TumunuIsle(s, &hata));
        }
        QVERIFY(exec(QStringLiteral("drop trigger isaretleme_yok_update")));
        QVERIFY(exec(QStringLiteral("drop trigger isaretleme_yok_insert")));
        QVERIFY2(hata.contains(QStringLiteral("no marking")), qPrintable(hata));
        QCOMPARE(hareketler(), yazilan);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), bekleyen);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from personelizin")).toInt(), yazilan.size());
        QCOMPARE(hataNo(bilinmeyen), 0);
        // The next run finishes the work without doubling anything.
        aktar();
        QCOMPARE(hareketler(), QStringList{"2024-03-05 08:00-11:00"});
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from personelizin")).toInt(), 1);
        QCOMPARE(hataNo(bilinmeyen), 2);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 1);
        exec(QStringLiteral("alter table transfertable engine=InnoDB"));
    }

    // A rejected row stays as it came, every column of it (also one the import does not know,
    // NULLs and quotes), with its error number: one connection or writers side by side, and
    // where the table has no transactions.
    void reddedilenSatirButunKalir_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::addColumn<QString>("motor");
        QTest::newRow("one connection") << 1 << "InnoDB";
        QTest::newRow("2 writers") << 2 << "InnoDB";
        QTest::newRow("no transactions") << 1 << "MyISAM";
    }
    void reddedilenSatirButunKalir()
    {
        QFETCH(int, yazici);
        QFETCH(QString, motor);
        QVERIFY(exec(
            QStringLiteral("alter table transfertable engine=%1, add column Ek varchar(20) default 'yok'").arg(motor)));
        const auto geri =
            qScopeGuard([&] { exec(QStringLiteral("alter table transfertable engine=InnoDB, drop column Ek")); });
        exec(QStringLiteral("insert into personel (ID, KartNo, HesapGrupKodu, Kurum, GirisTarihi) values "
                            "(2, '000458', 1, 3, '2024-01-01')"));
        satir("000457", "2024/03/05", "08:00");
        satir("000458", "2024/03/05", "08:05");
        const qint64 bilinmeyen = satir("9'9\\ş", "2024/03/05", "08:01", "1", "3", "5");
        const qint64 tarihsiz = satir("000457", "2024/13/05", "08:02");
        satir("000457", "2024/03/05", "17:00", "0");
        satir("000458", "2024/03/05", "17:05", "0");
        QVERIFY(exec(QStringLiteral("update transfertable set OnayTipi=3, Ek='kalsın' where id=?"), {bilinmeyen}));
        QVERIFY(exec(QStringLiteral("update transfertable set CihazNo=NULL, GCDurum=NULL, NedenKodu=NULL, Ek=NULL "
                                    "where id=?"),
                     {tarihsiz}));
        const QString kolonlar =
            QStringLiteral(
                "select id, ifnull(KartNo, '-'), ifnull(Tarih, '-'), ifnull(Saat, '-'), ifnull(CihazNo, '-'), "
                "ifnull(GCDurum, '-'), ifnull(NedenKodu, '-'), ifnull(OnayTipi, '-'), ifnull(Ek, '-') "
                "from transfertable where id in (%1, %2) order by id")
                .arg(bilinmeyen)
                .arg(tarihsiz);
        const QString once = dump(kolonlar);
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        AktarimSayaclari s;
        {
            TransferDeposu depo(db(), a);
            QString hata;
            QVERIFY2(depo.TumunuIsle(s, &hata), qPrintable(hata));
            QCOMPARE(depo.KullanilanYazici(), yazici);
        }
        QCOMPARE(s.HataliKayitSayisi, 2);
        QCOMPARE(dump(kolonlar), once);
        QVERIFY(once.contains(QStringLiteral("9'9\\ş|2024/03/05|08:01|3|1|5|3|kalsın")));
        QVERIFY(once.contains(QStringLiteral("000457|2024/13/05|08:02|-|-|-|0|-")));
        QCOMPARE(hataNo(bilinmeyen), 2);
        QCOMPARE(hataNo(tarihsiz), 1);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 2);
        QCOMPARE(hareketler(1), QStringList{"2024-03-05 08:00-17:00"});
        QCOMPARE(hareketler(2), QStringList{"2024-03-05 08:05-17:05"});
    }

    void baskaVeritabanindakiTablo_data()
    {
        QTest::addColumn<bool>("onayTipiVar");
        QTest::newRow("with OnayTipi") << true;
        QTest::newRow("as the transfer program makes it, without OnayTipi") << false;
    }
    void baskaVeritabanindakiTablo()
    {
        QFETCH(bool, onayTipiVar);
        // The transfer table of another database, named by the settings.
        const QString diger = m_db->name() + QStringLiteral("_t");
        QVERIFY(exec(QStringLiteral("create database `%1`").arg(diger)));
        QVERIFY(exec(QStringLiteral("create table `%1`.transfertable like transfertable").arg(diger)));
        if (!onayTipiVar)
            QVERIFY(exec(QStringLiteral("alter table `%1`.transfertable drop column OnayTipi").arg(diger)));
        QVERIFY(exec(
            QStringLiteral("insert into `%1`.transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                           "values ('457', '2024/03/05', '08:00', '1', '1', '0', '0'), "
                           "('999', '2024/03/05', '08:00', '1', '1', '0', '0')")
                .arg(diger)));
        AktarimAyarlari a;
        a.TransferTabloOnEki = diger + QLatin1Char('.');
        const AktarimSayaclari s = aktar(a);
        QCOMPARE(s.IslenenKayitSayisi, 2);
        QCOMPARE(hareketler(), QStringList{"2024-03-05 08:00---"});
        QCOMPARE(Db::scalar(db(), QStringLiteral("select group_concat(HataNo) from `%1`.transfertable").arg(diger))
                     .toString(),
                 QStringLiteral("2"));
        exec(QStringLiteral("drop database `%1`").arg(diger));

        // A prefix that is not a plain name is refused before any statement runs.
        a.TransferTabloOnEki = QStringLiteral("x`; drop table hareketler; -- .");
        TransferDeposu depo(db(), a);
        AktarimSayaclari bos;
        QString hata;
        QVERIFY(!depo.TumunuIsle(bos, &hata));
        QCOMPARE(depo.KomutSayisi(), 0);
    }

    // The second copy of a punch already imported changes nothing, whichever rule paired the
    // first: the exit after midnight closed by "the latest movement" when the keys are not
    // used, an exit after the day's earliest entry, plain day punches.
    void ikinciKopyaEmilir_data()
    {
        QTest::addColumn<int>("tusKontrol");
        QTest::addColumn<QStringList>("punches"); // "date time key"
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("keys not used, a night's exit closes the day before")
            << 1 << QStringList{"2024/03/04 22:00 1", "2024/03/05 05:30 0", "2024/03/05 21:50 1", "2024/03/06 06:10 0"}
            << QStringList{"2024-03-04 22:00-05:30", "2024-03-05 21:50-06:10"};
        QTest::newRow("keys used, an exit before the earliest entry")
            << 0 << QStringList{"2024/03/04 22:00 1", "2024/03/05 05:00 0"} << QStringList{"2024-03-04 22:00-05:00"};
        QTest::newRow("keys used, a punch after the earliest entry the next morning")
            << 0 << QStringList{"2024/03/04 22:00 1", "2024/03/05 06:30 0"}
            << QStringList{"2024-03-04 22:00---", "2024-03-05 06:30---"};
        QTest::newRow("a day") << 0 << QStringList{"2024/03/05 08:00 1", "2024/03/05 17:00 0"}
                               << QStringList{"2024-03-05 08:00-17:00"};
    }
    void ikinciKopyaEmilir()
    {
        QFETCH(int, tusKontrol);
        QFETCH(QStringList, punches);
        QFETCH(QStringList, beklenen);
        QVERIFY(exec(QStringLiteral("update vardiyagruplari set TusKontrol=?"), {tusKontrol}));
        const auto yukle = [&] {
            for (const QString &p : punches) {
                const QStringList f = p.split(QLatin1Char(' '));
                satir(QStringLiteral("000457"), f[0], f[1], f[2]);
            }
        };
        yukle();
        aktar();
        QCOMPARE(hareketler(), beklenen);
        yukle();
        const AktarimSayaclari s = aktar();
        QCOMPARE(s.IslenenKayitSayisi, punches.size());
        QCOMPARE(s.HataliKayitSayisi, 0);
        QCOMPARE(hareketler(), beklenen);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 0);
    }

    // The waiting rows come in the order the server itself sorts them by date, time and id,
    // whatever the texts: as the programs write them, times with and without seconds, blanks,
    // letters, empty and NULL texts; each with its own card. Also when a large table is read in
    // ranges of ids side by side and the ranges merged.
    void bekleyenSirasiSunucununki_data()
    {
        QTest::addColumn<int>("okuyucu");
        QTest::addColumn<int>("ek");
        QTest::newRow("one reader") << 1 << 0;
        QTest::newRow("four readers, 200,000 rows") << 4 << 200000;
    }
    void bekleyenSirasiSunucununki()
    {
        QFETCH(int, okuyucu);
        QFETCH(int, ek);
        const char *tarihler[] = {"2024/03/05", "2024/03/04", "2024/03/05 ", "",           "2024-03-05",
                                  "abc",        "2024/3/5",   "2024/03/05",  "2024/03/06", "2023/12/31"};
        const char *saatler[] = {"08:30", "08:30:00", "08:30:15", "8:30",   "08:29:59",
                                 "",      "ab:cd",    "23:59:59", "08:30 ", "00:00"};
        QRandomGenerator r(7);
        for (int i = 0; i < 300; ++i)
            exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                                "values (?, ?, ?, '1', '1', '0', '0')"),
                 {QString::number(r.bounded(20)), QString::fromLatin1(tarihler[r.bounded(10)]),
                  QString::fromLatin1(saatler[r.bounded(10)])});
        exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                            "values ('1', NULL, '08:00', '1', '1', '0', '0'), (NULL, '2024/03/05', NULL, '1', '1', "
                            "'0', '0'), ('', '2024/03/05', '08:30', '1', '1', '0', '0')"));
        if (ek) {
            // The same texts over every range, cards shared among the ranges, NULL and empty ones.
            QStringList t, h;
            for (const char *x : tarihler)
                t << Db::quote(QString::fromLatin1(x));
            for (const char *x : saatler)
                h << Db::quote(QString::fromLatin1(x));
            QVERIFY(exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                        "HataNo) select case when seq %% 97 = 0 then NULL when seq %% 89 = 0 then '' "
                                        "else concat('K', seq %% 1300) end, elt(1 + seq %% 10, %1), "
                                        "elt(1 + (seq * 7) %% 10, %2), '1', '1', '0', '0' from seq_1_to_%3")
                             .arg(t.join(QLatin1Char(',')), h.join(QLatin1Char(',')))
                             .arg(ek)
                             .replace(QLatin1String("%%"), QLatin1String("%"))));
        }
        QList<qint64> sunucu;
        QHash<qint64, QVariant> sunucuKarti;
        QSqlQuery q(db());
        QVERIFY(Db::exec(db(), QStringLiteral("select id, KartNo from transfertable order by Tarih, Saat, ID"), {},
                         nullptr, &q));
        while (q.next()) {
            sunucu << q.value(0).toLongLong();
            sunucuKarti.insert(q.value(0).toLongLong(), q.value(1));
        }
        QCOMPARE(sunucu.size(), 303 + ek);
        QList<qint64> bizim;
        SatirKartlari kartlar;
        QString hata;
        qint64 komut = 0;
        QVERIFY2(BekleyenSatirlariOku(db(), QStringLiteral("transfertable"), &bizim, &komut, &hata, &kartlar, okuyucu),
                 qPrintable(hata));
        QCOMPARE(bizim, sunucu);
        QCOMPARE(kartlar.sira.size(), bizim.size());
        for (int i = 0; i < bizim.size(); ++i) {
            const QVariant v = sunucuKarti.value(bizim[i]);
            const QString kart = kartlar.farkli.value(kartlar.sira[i]);
            if (v.toString() != kart) // NULL and empty alike: no card
                QFAIL(qPrintable(QStringLiteral("row %1: card %2, read %3").arg(bizim[i]).arg(v.toString(), kart)));
        }
        if (ek)
            QVERIFY(komut >= 5); // the range of ids, and a walk of each of four ranges
    }

    // A transfer-table database that cannot be used stops the road with a message naming it;
    // the program's own table is never read in its place, and the transfer file stays as it was.
    void kullanilamayanTransferVeritabani_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<QString>("neden");
        QTest::newRow("no such database") << "yok_boyle_vt"
                                          << "bulunamadı";
        QTest::newRow("a database without a transfer table") << ""
                                                             << "içinde transfer tablosu (transfertable) yok";
        QTest::newRow("not a plain name") << "vt`; drop table hareketler; --"
                                          << "geçerli bir veritabanı adı değil";
    }
    void kullanilamayanTransferVeritabani()
    {
        QFETCH(QString, ayar);
        QFETCH(QString, neden);
        const QString bos = m_db->name() + QStringLiteral("_bos");
        if (ayar.isEmpty()) {
            ayar = bos;
            QVERIFY(exec(QStringLiteral("create database `%1`").arg(bos)));
        }
        auto geri = qScopeGuard([&] { exec(QStringLiteral("drop database if exists `%1`").arg(bos)); });
        // A punch waits in the program's own table, and a line in the transfer file.
        satir("000457", "2024/03/05", "08:00");
        QTemporaryDir klasor;
        const QString dosya = klasor.filePath(QStringLiteral("transfer.txt"));
        {
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1,000457,1,2024-03-05,17:00:00\r\n");
        }
        AktarimYoluGirdisi g;
        g.dosya.dosya = dosya;
        g.dosya.yedekKlasoru = klasor.filePath(QStringLiteral("Yedekler"));
        g.transferVeritabani = ayar;
        QStringList loglar;
        AktarimYoluBildirimi b;
        b.log = [&](const QString &s) { loglar << s; };
        AktarimYoluSonucu s;
        QVERIFY(!AktarimYolunuCalistir(db(), g, b, &s));
        QVERIFY2(s.hata.contains(QStringLiteral("\"%1\" %2").arg(ayar, neden)), qPrintable(s.hata));
        QVERIFY(s.hata.contains(QStringLiteral("TransferTabloDataBase")));
        QVERIFY(hareketler().isEmpty());
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 1);
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("1,000457,1,2024-03-05,17:00:00\r\n"));
        QVERIFY(loglar.filter(QStringLiteral("Aktarılacak kayıt yok")).isEmpty());
    }

    // Several writers, each the punches of its own persons, leave exactly what one connection
    // leaves: the same movements, leaves, error numbers and counters, whatever the batch size,
    // also for rows the caller found itself (the store then reads their cards on its own).
    void yazicilarTekBaglantiGibi_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::addColumn<int>("grup");
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("cagiranBuldu");
        QTest::newRow("2 writers, one batch each") << 2 << 25000 << "InnoDB" << false;
        QTest::newRow("4 writers, batches of 10") << 4 << 10 << "InnoDB" << false;
        QTest::newRow("3 writers, batches of 1") << 3 << 1 << "InnoDB" << false;
        QTest::newRow("4 writers, a transfer table without transactions") << 4 << 10 << "MyISAM" << false;
        QTest::newRow("3 writers, rows the caller found") << 3 << 10 << "InnoDB" << true;
    }
    void yazicilarTekBaglantiGibi()
    {
        QFETCH(int, yazici);
        QFETCH(int, grup);
        QFETCH(QString, motor);
        QFETCH(bool, cagiranBuldu);
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);
        QVERIFY(beklenen.HataliKayitSayisi > 0);
        QVERIFY(tek.contains(QStringLiteral("20|")));

        fixture();
        // Made again by the run: the writers' batches claim their persons, as a batch on one
        // connection does (another workstation's run of the same persons meets the claims).
        QVERIFY(exec(QStringLiteral("drop table if exists aktarim_sahipligi")));
        QVERIFY(exec(QStringLiteral("alter table transfertable engine=%1").arg(motor)));
        auto geri = qScopeGuard([&] { exec(QStringLiteral("alter table transfertable engine=InnoDB")); });
        haftalikVeri();
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        a.SatirGrubu = grup;
        AktarimSayaclari s;
        int sonIlerleme = 0, toplam = 0;
        {
            TransferDeposu depo(db(), a);
            depo.ilerleme = [&](int islenen, int t) {
                sonIlerleme = islenen;
                toplam = t;
                return true;
            };
            QString hata;
            if (cagiranBuldu) {
                QList<qint64> idler;
                QVERIFY2(BekleyenSatirlariOku(db(), QStringLiteral("transfertable"), &idler, nullptr, &hata),
                         qPrintable(hata));
                QVERIFY2(depo.Isle(idler, s, &hata), qPrintable(hata));
            } else {
                QVERIFY2(depo.TumunuIsle(s, &hata), qPrintable(hata));
            }
            QCOMPARE(depo.KullanilanYazici(), yazici);
        }
        QCOMPARE(s.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
        QCOMPARE(s.HataliKayitSayisi, beklenen.HataliKayitSayisi);
        QCOMPARE(sonIlerleme, toplam);
        QCOMPARE(sonDurum(), tek);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from aktarim_sahipligi where Tur=%1 and PersonelID "
                                                 "between 10 and 49")
                                      .arg(int(SahiplikTuru::Hareketler)))
                     .toInt(),
                 40);
    }

    // A workforce whose cards the writers look up together, each a share of the card texts (and
    // then a share of the leading-zero variants of the cards not found): the same owners as one
    // connection finds, so that each person's punches stay with one writer. Cards punched without
    // their leading zeros, a second card, a card that two persons hold (the lower id owns it) and
    // unknown cards, over 3,000 persons; second cards of letters punched in small letters,
    // which the server's Turkish collation matches, or does not (a capital I is not an i); and
    // cards punched with a blank before them, found by their variants. Both roads: the rows read
    // and imported, and the reason-code pass with the read beside it (where the persons are found
    // from the personnel table beside the pass).
    void kartlarYanYanaAranir()
    {
        const auto veri = [this] {
            fixture();
            QStringList kisiler;
            for (int p = 1000; p < 4000; ++p)
                kisiler << QStringLiteral("(%1, '%2', %3, 1, '2024-01-01')")
                               .arg(p)
                               .arg(p == 3999 ? 2000 : p, 7, 10, QLatin1Char('0'))
                               .arg(p % 500 == 7    ? QStringLiteral("'8%1'").arg(p)
                                    : p % 400 == 3  ? QStringLiteral("'KI%1'").arg(p)
                                    : p % 400 == 13 ? QStringLiteral("'AB%1'").arg(p)
                                                    : QStringLiteral("NULL"));
            QVERIFY(exec(QStringLiteral("insert into personel (ID, KartNo, KartNo2, HesapGrupKodu, GirisTarihi) "
                                        "values ") +
                         kisiler.join(QLatin1Char(','))));
            QStringList satirlar;
            for (int p = 1000; p < 4000; ++p) {
                QString kart = QStringLiteral("%1").arg(p, 7, 10, QLatin1Char('0'));
                if (p % 700 == 11)
                    kart = QStringLiteral(" %1").arg(p);
                else if (p % 400 == 3)
                    kart = QStringLiteral("ki%1").arg(p);
                else if (p % 400 == 13)
                    kart = QStringLiteral("ab%1").arg(p);
                else if (p % 3 == 0)
                    kart = QString::number(p);
                else if (p % 500 == 7)
                    kart = QStringLiteral("8%1").arg(p);
                else if (p % 250 == 1)
                    kart = QStringLiteral("9%1").arg(p);
                // An entry, and an exit in another order of persons: a person whose rows were
                // shared out as of no one could have them split among writers.
                satirlar << QStringLiteral("('%1', '2024/03/05', '07:%2', '1', '1', '0', '0')")
                                .arg(kart)
                                .arg(p % 60, 2, 10, QLatin1Char('0'))
                         << QStringLiteral("('%1', '2024/03/05', '17:%2', '1', '0', '0', '0')")
                                .arg(kart)
                                .arg(p * 7 % 60, 2, 10, QLatin1Char('0'));
            }
            QVERIFY(exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                        "HataNo) values ") +
                         satirlar.join(QLatin1Char(','))));
        };
        AktarimAyarlari a;
        a.Yazicilar = 1;
        veri();
        const AktarimSayaclari tekSayac = aktar(a);
        const QString tek = sonDurum();
        QVERIFY(tekSayac.HataliKayitSayisi >= 18); // the unknown cards
        // The shared card (person 2000's, also held by 3999) is person 2000's.
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=3999")).toInt(), 0);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=2000 and "
                                                 "CikisSaat is not null"))
                     .toInt(),
                 1);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=1213")).toInt(), 1);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=1203")).toInt(), 0);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=2111")).toInt(), 1);

        for (const bool nedenli : {false, true}) {
            veri();
            a.Yazicilar = 3;
            AktarimSayaclari s;
            TransferDeposu depo(db(), a);
            QString hata;
            NedenKoduSonucu n;
            QVERIFY2(nedenli ? depo.NedenKodlariylaTumunuIsle(&n, s, &hata) : depo.TumunuIsle(s, &hata),
                     qPrintable(hata));
            QCOMPARE(depo.KullanilanYazici(), 3);
            QCOMPARE(s.HataliKayitSayisi, tekSayac.HataliKayitSayisi);
            QCOMPARE(s.IslenenKayitSayisi, tekSayac.IslenenKayitSayisi);
            QCOMPARE(sonDurum(), tek);
        }
    }

    // The week with reason rows between its punches (14, of the codes 5 and 7), one of the codes
    // also a person's card (person 60's "7": read as his punch while the pass deletes it). With
    // m_uzakNeden a 15th, with its punch, millions of ids after the rest.
    void nedenliHaftalikVeri()
    {
        fixture();
        haftalikVeri();
        QVERIFY(exec(QStringLiteral("insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi) values "
                                    "(60, '7', 1, '2024-01-01')")));
        QStringList satirlar;
        for (int p = 10; p < 50; p += 3) {
            const QString kart = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
            const QString saat = QStringLiteral("12:%1").arg(p, 2, 10, QLatin1Char('0'));
            satirlar << QStringLiteral("('%1', '2024/03/11', '%2', '1', '0', '0', '0')")
                            .arg(p % 2 ? QStringLiteral("7") : QStringLiteral("5"), saat)
                     << QStringLiteral("('%1', '2024/03/11', '%2:30', '1', '0', '0', '0')").arg(kart, saat);
        }
        QVERIFY(exec(QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                    "HataNo) values ") +
                     satirlar.join(QLatin1Char(','))));
        if (m_uzakNeden) {
            const qint64 uzak =
                Db::scalar(db(), QStringLiteral("select max(id) from transfertable")).toLongLong() + 5000000;
            QVERIFY(
                exec(QStringLiteral("insert into transfertable (id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                    "HataNo) values (%1, '5', '2024/03/11', '13:05', '1', '0', '0', '0'), "
                                    "(%2, '000013', '2024/03/11', '13:05:30', '1', '0', '0', '0')")
                         .arg(uzak)
                         .arg(uzak + 1)));
        }
    }
    // That week as the road ran it before: the pass, then the read of the waiting rows and the
    // import on one connection. What every other way must give.
    QString nedenliTekBaglantiSonucu(NedenKoduSonucu *neden, AktarimSayaclari *sayac)
    {
        nedenliHaftalikVeri();
        QString hata;
        if (!NedenKodlariniIsle(db(), QStringLiteral("transfertable"), neden, &hata))
            qWarning() << hata;
        AktarimAyarlari a;
        a.Yazicilar = 1;
        *sayac = aktar(a);
        return sonDurum();
    }

    // The reason-code pass beside the read of the waiting rows: the rows handed on are those the
    // pass leaves, in the same order, and the import ends as after the pass and then the read;
    // also when the rows the pass deletes lie far apart by id.
    void nedenKodlariOkumaylaYanYana_data()
    {
        QTest::addColumn<bool>("uzak");
        QTest::newRow("yakın kimlikler") << false;
        QTest::newRow("uzak kimlikler") << true;
    }
    void nedenKodlariOkumaylaYanYana()
    {
        QFETCH(bool, uzak);
        m_uzakNeden = uzak;
        const auto geri = qScopeGuard([this] { m_uzakNeden = false; });
        NedenKoduSonucu once;
        AktarimSayaclari beklenen;
        const QString tek = nedenliTekBaglantiSonucu(&once, &beklenen);
        QCOMPARE(once.islenen, uzak ? 15 : 14);
        QVERIFY(once.birlesen >= 10);

        nedenliHaftalikVeri();
        // Another program holds the reason rows for a moment: the pass waits at its writes while
        // the rows are read beside it, so the rows read still hold the reasons, which must then
        // leave the list.
        SatirTutucu diger(db(),
                          QStringLiteral("select id from transfertable where KartNo in "
                                         "(select NedenKodu from nedenkodlari) for update"),
                          {}, 500);
        QVERIFY2(diger.hata().isEmpty(), qPrintable(diger.hata()));
        AktarimAyarlari a;
        a.Yazicilar = 3;
        a.SatirGrubu = 40;
        QString hata;
        NedenKoduSonucu n;
        AktarimSayaclari s;
        TransferDeposu depo(db(), a);
        QList<qint64> idler;
        QVERIFY2(depo.NedenKodlariVeBekleyenler(&n, &idler, &hata), qPrintable(hata));
        QCOMPARE(n.islenen, once.islenen);
        QCOMPARE(n.birlesen, once.birlesen);
        QCOMPARE(n.silinen.size(), n.islenen);
        QList<qint64> kalan;
        QVERIFY2(BekleyenSatirlariOku(db(), QStringLiteral("transfertable"), &kalan, nullptr, &hata), qPrintable(hata));
        QCOMPARE(idler, kalan);
        QVERIFY2(depo.Isle(idler, s, &hata), qPrintable(hata));
        QCOMPARE(depo.KullanilanYazici(), 3);
        QCOMPARE(s.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
        QCOMPARE(s.HataliKayitSayisi, beklenen.HataliKayitSayisi);
        QCOMPARE(sonDurum(), tek);
        // Person 60's card is a reason code: every such row was a reason, none a punch of his.
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from hareketler where PersonelID=60")).toInt(), 0);
    }

    // An account that the server lets hold one connection at a time: neither the read beside the
    // reason-code pass nor the writers can connect, and the road runs on its own connection
    // alone, to the same end as one connection by choice.
    void ikinciBaglantiYoksa()
    {
        NedenKoduSonucu once;
        AktarimSayaclari beklenen;
        const QString tek = nedenliTekBaglantiSonucu(&once, &beklenen);

        nedenliHaftalikVeri();
        QVERIFY(exec(QStringLiteral("drop user if exists 'rv_tek'@'127.0.0.1'")));
        QVERIFY(exec(QStringLiteral("create user 'rv_tek'@'127.0.0.1' identified by 'tek-parola' with "
                                    "max_user_connections 1")));
        const auto sil = qScopeGuard([&] { exec(QStringLiteral("drop user if exists 'rv_tek'@'127.0.0.1'")); });
        QVERIFY(exec(QStringLiteral("grant all on `%1`.* to 'rv_tek'@'127.0.0.1'").arg(m_db->settings().database)));
        DbSettings ayar = m_db->settings();
        ayar.user = QStringLiteral("rv_tek");
        ayar.password = QStringLiteral("tek-parola");
        QString hata;
        QVERIFY2(Db::open(QStringLiteral("tek_hesap"), ayar, &hata), qPrintable(hata));
        const auto kapat = qScopeGuard([] { Db::close(QStringLiteral("tek_hesap")); });
        AktarimAyarlari a;
        a.Yazicilar = 3;
        TransferDeposu depo(Db::connection(QStringLiteral("tek_hesap")), a);
        NedenKoduSonucu n;
        AktarimSayaclari s;
        QVERIFY2(depo.NedenKodlariylaTumunuIsle(&n, s, &hata), qPrintable(hata));
        QCOMPARE(depo.KullanilanYazici(), 1);
        QCOMPARE(n.islenen, once.islenen);
        QCOMPARE(n.birlesen, once.birlesen);
        QCOMPARE(s.IslenenKayitSayisi, beklenen.IslenenKayitSayisi + once.islenen);
        QCOMPARE(s.HataliKayitSayisi, beklenen.HataliKayitSayisi);
        QCOMPARE(sonDurum(), tek);
    }

    // Stopped after the first batch that ends, the rows not reached wait: the next run finishes
    // them and nothing is doubled or lost. A failing writer stops the run the same way.
    void yazicilarDurur_data()
    {
        QTest::addColumn<bool>("hataIle");
        QTest::newRow("stopped by the screen") << false;
        QTest::newRow("one writer fails") << true;
    }
    void yazicilarDurur()
    {
        QFETCH(bool, hataIle);
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);

        fixture();
        haftalikVeri();
        if (hataIle) // the punches of one person cannot be taken away
            QVERIFY(exec(QStringLiteral(
                "create trigger silme_yok before delete on transfertable for each row begin "
                "if old.KartNo = '000045' then signal sqlstate '45000' set message_text = 'no delete'; end if; end")));
        AktarimAyarlari a;
        a.Yazicilar = 3;
        a.SatirGrubu = 10;
        AktarimSayaclari ilk;
        {
            TransferDeposu depo(db(), a);
            depo.ilerleme = [&](int, int) { return hataIle; };
            QString hata;
            QCOMPARE(depo.TumunuIsle(ilk, &hata), !hataIle);
            QCOMPARE(depo.KullanilanYazici(), 3);
            if (hataIle)
                QVERIFY(hata.contains(QStringLiteral("no delete")));
        }
        QVERIFY(Db::scalar(db(), QStringLiteral("select count(*) from transfertable where HataNo=0")).toInt() > 0);
        if (hataIle)
            QVERIFY(exec(QStringLiteral("drop trigger silme_yok")));
        AktarimSayaclari ikinci;
        {
            TransferDeposu depo(db(), a);
            QString hata;
            QVERIFY2(depo.TumunuIsle(ikinci, &hata), qPrintable(hata));
        }
        QCOMPARE(sonDurum(), tek);
        // Rows marked by the first run are handed to the engine again; every other row once.
        QCOMPARE(ilk.IslenenKayitSayisi - ilk.HataliKayitSayisi + ikinci.IslenenKayitSayisi,
                 beklenen.IslenenKayitSayisi);
        QCOMPARE(ikinci.HataliKayitSayisi, beklenen.HataliKayitSayisi);
    }

    // Writers whose batches keep failing on lock conflicts (here every delete of a connection
    // that reads committed rows, as only the writers do, reports a deadlock) give up once the
    // connection's time-out is spent; the rest of the run, the blocks of persons no writer took
    // yet among it, goes on the caller's connection, and the outcome is one connection's.
    void yazicilarKilittenTekBaglantiya()
    {
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);
        fixture();
        haftalikVeri();
        const YaziciKilitleri kilitler(*m_db, QStringLiteral("transfertable"));
        QVERIFY2(kilitler.hazir(), qPrintable(kilitler.hata()));
        QString hata;
        AktarimSayaclari sayac;
        QStringList bildirilen;
        {
            AktarimAyarlari a;
            a.Yazicilar = 3;
            a.SatirGrubu = 30;
            TransferDeposu depo(kilitler.baglanti(), a);
            depo.tekBaglantiyaDonuldu = [&](const QString &neden) { bildirilen << neden; };
            QVERIFY2(depo.TumunuIsle(sayac, &hata), qPrintable(hata));
            QCOMPARE(depo.KullanilanYazici(), 3);
        }
        QCOMPARE(bildirilen.size(), 1);
        QCOMPARE(sonDurum(), tek);
        QCOMPARE(sayac.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
        QCOMPARE(sayac.HataliKayitSayisi, beklenen.HataliKayitSayisi);
    }

    // A server that freezes in the middle of an import ([Database] ZamanAsimi=10): the run ends
    // within about twice the time-out, on one connection or with its writers side by side, with
    // a message naming the time-out; the next run finishes the work, nothing lost or doubled.
    // (30 s is how long the test waits, not a figure of speed.)
    void donmusSunucu_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::newRow("one connection") << 1;
        QTest::newRow("3 writers") << 3;
    }
    void donmusSunucu()
    {
        QFETCH(int, yazici);
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);
        fixture();
        haftalikVeri();

        TcpProxy vekil;
        DbSettings s = m_db->settings();
        QVERIFY(vekil.start(s.host, s.port));
        s.port = vekil.port();
        s.timeoutSeconds = 10;
        const QString ad = QStringLiteral("donmus");
        QString hata;
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        a.SatirGrubu = 30;
        std::atomic<bool> bitti{false};
        bool aktarildi = true;
        AktarimSayaclari ilk;
        bool acildi = false;
        // The connection belongs to the thread that runs the import.
        std::thread aktarim([&] {
            acildi = Db::open(ad, s, &hata);
            if (acildi) {
                TransferDeposu depo(Db::connection(ad), a);
                // The server freezes once the first batch is in.
                depo.ilerleme = [&](int, int) {
                    vekil.setMode(TcpProxy::Mode::Freeze);
                    return true;
                };
                aktarildi = depo.TumunuIsle(ilk, &hata);
            }
            Db::close(ad);
            bitti = true;
        });
        const auto birak = qScopeGuard([&] {
            vekil.setMode(TcpProxy::Mode::Forward);
            aktarim.join();
        });
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 30000);
        QVERIFY2(acildi, qPrintable(hata));
        QVERIFY(!aktarildi);
        QVERIFY2(hata.contains(QStringLiteral("ZamanAsimi")), qPrintable(hata));

        vekil.setMode(TcpProxy::Mode::Forward);
        AktarimSayaclari ikinci;
        {
            TransferDeposu depo(db(), a);
            QVERIFY2(depo.TumunuIsle(ikinci, &hata), qPrintable(hata));
        }
        QCOMPARE(sonDurum(), tek);
    }

    // A batch's paired rows are deleted by runs of their key where they are long: each run holds
    // only the batch's own rows, leaves its marked rows to their error numbers and ends on its
    // last paired row; together with the rows left to lists, every paired row exactly once.
    void silmeAraliklari_data()
    {
        QTest::addColumn<QList<qint64>>("silinen");
        QTest::addColumn<QList<qint64>>("isaretli");
        QTest::addColumn<int>("enCok");
        QTest::addColumn<QString>("araliklar"); // "bas-son/satir[/disinda,...]" joined by " "
        const auto k = [](qint64 a, qint64 b) {
            QList<qint64> l;
            for (qint64 i = a; i <= b; ++i)
                l << i;
            return l;
        };
        QTest::newRow("a long run") << k(1, 100) << QList<qint64>() << 5000 << "1-100/100";
        QTest::newRow("a short run goes to a list") << k(1, 10) << QList<qint64>() << 5000 << "";
        QTest::newRow("marked rows inside stay out")
            << (k(1, 49) + k(52, 100)) << QList<qint64>{50, 51} << 5000 << "1-100/98/50,51";
        QTest::newRow("the run ends on its last paired row") << k(1, 80) << k(81, 90) << 5000 << "1-80/80";
        QTest::newRow("a key of no claimed row breaks the run")
            << (k(1, 70) + k(72, 100)) << QList<qint64>() << 5000 << "1-70/70";
        QTest::newRow("at most enCok rows a statement")
            << (k(1, 150) + k(200, 299)) << QList<qint64>{160} << 64 << "1-64/64 65-128/64 200-263/64";
        QTest::newRow("unsorted, repeated")
            << (k(101, 200) + k(1, 100) + k(1, 5)) << QList<qint64>() << 5000 << "1-200/200";
    }
    void silmeAraliklari()
    {
        QFETCH(QList<qint64>, silinen);
        QFETCH(QList<qint64>, isaretli);
        QFETCH(int, enCok);
        QFETCH(QString, araliklar);
        QMap<int, QList<qint64>> hatalar;
        for (qint64 id : isaretli)
            hatalar[id % 2 ? 2 : 3] << id;
        QList<qint64> tekTek;
        const QList<SilmeAraligi> sonuc = ::silmeAraliklari(silinen, hatalar, enCok, &tekTek);
        QStringList metin;
        const QSet<qint64> sil(silinen.cbegin(), silinen.cend()), isaret(isaretli.cbegin(), isaretli.cend());
        QSet<qint64> silinecek(tekTek.cbegin(), tekTek.cend());
        QCOMPARE(silinecek.size(), tekTek.size());
        for (const SilmeAraligi &a : sonuc) {
            QStringList d;
            for (qint64 x : a.disinda)
                d << QString::number(x);
            metin << QStringLiteral("%1-%2/%3").arg(a.bas).arg(a.son).arg(a.satir) +
                         (d.isEmpty() ? QString() : QLatin1Char('/') + d.join(QLatin1Char(',')));
            QVERIFY(sil.contains(a.son));
            int satir = 0;
            for (qint64 id = a.bas; id <= a.son; ++id) {
                QVERIFY2(sil.contains(id) != isaret.contains(id), qPrintable(QString::number(id)));
                QCOMPARE(a.disinda.contains(id), isaret.contains(id));
                if (sil.contains(id)) {
                    ++satir;
                    QVERIFY2(!silinecek.contains(id), "a row deleted twice");
                    silinecek.insert(id);
                }
            }
            QCOMPARE(a.satir, satir);
            QVERIFY(a.satir <= enCok);
        }
        QCOMPARE(metin.join(QLatin1Char(' ')), araliklar);
        QCOMPARE(silinecek, sil);
    }

    // A batch that waits too long for a row another program holds is undone and run again
    // once the row is free, instead of stopping the import.
    void kilitBeklemesiTekrarlanir()
    {
        satir("000457", "2024/03/05", "08:00", "1");
        const qint64 cikis = satir("000457", "2024/03/05", "17:00", "0");
        QVERIFY(exec(QStringLiteral("set session innodb_lock_wait_timeout=1")));
        auto geri = qScopeGuard([&] { exec(QStringLiteral("set session innodb_lock_wait_timeout=50")); });
        // Another program holds the exit punch for a little over two waits.
        SatirTutucu diger(db(), QStringLiteral("select id from transfertable where id=? for update"), {cikis}, 2300);
        QVERIFY2(diger.hata().isEmpty(), qPrintable(diger.hata()));
        AktarimAyarlari a;
        a.Yazicilar = 1;
        AktarimSayaclari s;
        QString hata;
        bool ok;
        {
            TransferDeposu depo(db(), a);
            ok = depo.TumunuIsle(s, &hata);
        }
        diger.bekle();
        QVERIFY2(ok, qPrintable(hata));
        QCOMPARE(s.IslenenKayitSayisi, 2);
        QCOMPARE(hareketler(), QStringList{"2024-03-05 08:00-17:00"});
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from transfertable")).toInt(), 0);
    }

    // Two workstations import the same waiting rows at once: together they leave what one
    // import leaves, and neither fails. With writers side by side on both, a writer of one may
    // wait for rows that a writer of the other holds, or undo a batch on a deadlock with it: the
    // batch runs again.
    void ikiAktarimAyniAnda_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::newRow("one connection each") << 1;
        QTest::newRow("three writers each") << 3;
    }
    void ikiAktarimAyniAnda()
    {
        QFETCH(int, yazici);
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);

        fixture();
        haftalikVeri();
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        a.SatirGrubu = 10;
        BaskaIstasyon diger(db(), [&](QSqlDatabase o, QString *e) {
            TransferDeposu depo(o, a);
            AktarimSayaclari s;
            return depo.TumunuIsle(s, e);
        });
        AktarimSayaclari s;
        QString hata;
        bool ok;
        {
            TransferDeposu depo(db(), a);
            ok = depo.TumunuIsle(s, &hata);
        }
        QString digerHata;
        const bool digerOk = diger.bekle(&digerHata);
        QVERIFY2(ok, qPrintable(hata));
        QVERIFY2(digerOk, qPrintable(digerHata));
        QCOMPARE(sonDurum(), tek);
    }

    // Writers side by side beside a load into the movements that is not committed yet (another
    // writer's, here another connection's: 300,000 rows of other persons in the same week, on a
    // table empty before): a search of a range of days read on through those rows, which it cannot
    // see, to the end of the index, so each of a writer's searches took seconds and the run ended
    // on the statement time-out ([Database] ZamanAsimi=3). With its days named the search ends
    // at its own keys: the run finishes with what one connection leaves.
    void yanYanaYuklemeninYaninda()
    {
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);
        fixture();
        haftalikVeri();

        const QString yukleyen = QStringLiteral("yukleyen");
        QString hata;
        QVERIFY2(Db::openCopy(db(), yukleyen, &hata), qPrintable(hata));
        const auto kapat = qScopeGuard([&] {
            Db::rollback(Db::connection(yukleyen));
            Db::close(yukleyen);
        });
        QSqlDatabase y = Db::connection(yukleyen);
        QVERIFY2(Db::begin(y, &hata), qPrintable(hata));
        QVERIFY2(Db::exec(y,
                          QStringLiteral("insert into hareketler (PersonelID, Tarih, GirisSaat) "
                                         "select 100000 + seq div 7, '2024-03-04' + interval (seq mod 7) day, '08:00' "
                                         "from seq_0_to_299999"),
                          {}, &hata),
                 qPrintable(hata));

        DbSettings s = m_db->settings();
        s.timeoutSeconds = 3;
        const QString ad = QStringLiteral("yuklemeyanindaki");
        bool ok = false;
        int yazici = 0;
        AktarimSayaclari sayac;
        // The connection belongs to the thread that runs the import.
        std::thread aktarim([&] {
            if (Db::open(ad, s, &hata)) {
                AktarimAyarlari a;
                a.Yazicilar = 3;
                a.SatirGrubu = 60;
                TransferDeposu depo(Db::connection(ad), a);
                ok = depo.TumunuIsle(sayac, &hata);
                yazici = depo.KullanilanYazici();
            }
            Db::close(ad);
        });
        aktarim.join();
        QVERIFY2(ok, qPrintable(hata));
        QCOMPARE(yazici, 3);
        QCOMPARE(sayac.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
        QCOMPARE(sayac.HataliKayitSayisi, beklenen.HataliKayitSayisi);
        Db::rollback(y);
        QCOMPARE(sonDurum(), tek);
    }

    // On a cluster a batch claims its persons before it reads their movements, by a write that
    // another node's batch of the same person conflicts with. Here another transaction holds a
    // claim: the batch meets it (is undone and runs again once it is free) only when it is the
    // claim of one of its persons for movements; the meal passes of the same person are not.
    void kumeSahipligi_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("kisi");
        QTest::addColumn<bool>("karsilasir");
        QTest::newRow("the batch's person") << int(SahiplikTuru::Hareketler) << 1 << true;
        QTest::newRow("another person") << int(SahiplikTuru::Hareketler) << 2 << false;
        QTest::newRow("the same person's meal passes") << int(SahiplikTuru::YemekGecisleri) << 1 << false;
    }
    void kumeSahipligi()
    {
        QFETCH(int, tur);
        QFETCH(int, kisi);
        QFETCH(bool, karsilasir);
        const SahiplikAcik sahiplik(db());
        QVERIFY2(sahiplik.hata().isEmpty(), qPrintable(sahiplik.hata()));
        satir("000457", "2024/03/05", "08:00", "1");
        satir("000457", "2024/03/05", "17:00", "0");
        QString hata;
        AktarimAyarlari a;
        a.Yazicilar = 1;
        AktarimSayaclari s;
        bool ok;
        {
            SahiplikTutucu diger(db(), SahiplikTuru(tur), kisi, 2300);
            QVERIFY2(diger.hata().isEmpty(), qPrintable(diger.hata()));
            TransferDeposu depo(db(), a);
            ok = depo.TumunuIsle(s, &hata);
        }
        QVERIFY2(ok, qPrintable(hata));
        QCOMPARE(Db::lastTransactionRetries(db()) > 0, karsilasir);
        QCOMPARE(hareketler(), QStringList{"2024-03-05 08:00-17:00"});
        QCOMPARE(dump(QStringLiteral("select Tur, PersonelID from aktarim_sahipligi where Tur=1 and PersonelID=1")),
                 QStringLiteral("1|1"));
    }
};

QTEST_MAIN(TransferAktarimiTest)
#include "tst_transferaktarimi.moc"
