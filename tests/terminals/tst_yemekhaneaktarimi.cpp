// The cafeteria punch import: punches of yemekhane_transfer into meal passes of yemekhareket, or
// error numbers, on a small fixture.
#include "platform/db/Database.h"
#include "terminals/YemekhaneAktarimDeposu.h"
#include "tests/support/TestDatabase.h"
#include "tests/terminals/BaskaIstasyon.h"
#include "tests/terminals/SahiplikTutucu.h"
#include "tests/terminals/YaziciKilitleri.h"

#include <QtTest>
#include <memory>
#include <optional>

class YemekhaneAktarimiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase db() const { return m_db->db(); }

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QString e;
        if (!Db::exec(db(), sql, binds, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    qint64 punch(const QString &kart, const QString &tarih, const QString &saat,
                 const QString &cihaz = QStringLiteral("3"))
    {
        exec(QStringLiteral("insert into yemekhane_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) "
                            "values (?, ?, ?, ?, '1', '0', '0')"),
             {kart, tarih, saat, cihaz});
        return Db::scalar(db(), QStringLiteral("select max(id) from yemekhane_transfer")).toLongLong();
    }
    AktarimSayaclari aktar(int satirGrubu = 5000)
    {
        AktarimSayaclari s;
        YemekhaneAktarimDeposu depo(db(), satirGrubu);
        QString hata;
        if (!depo.TumunuIsle(s, &hata))
            qWarning() << hata;
        return s;
    }
    // The row's error number, or -1 when the row is gone.
    int hataNo(qint64 id)
    {
        const QVariant v = Db::scalar(db(), QStringLiteral("select HataNo from yemekhane_transfer where id=?"), {id});
        return v.isValid() ? v.toInt() : -1;
    }
    // Passes as "date time meal".
    QStringList gecisler()
    {
        return queryRows(db(), QStringLiteral("select Tarih, TIME_FORMAT(Saat, '%H:%i'), OgunID from yemekhareket "
                                              "where IzinDurumu=1 order by Tarih, Saat, id"));
    }

    // One person (card 000457, employed 2024-01-01 .. 2024-06-30) and three meals: 1 "Öğle"
    // 11:30-14:00, 2 "Gece" 22:00-02:00 over midnight, 3 "Ara" 13:00-15:00 overlapping the lunch.
    // Rights for March: four lunches, one night meal, one break meal a day.
    void fixture()
    {
        for (const char *t : {"personel", "yemekhaneogunler", "yemekhaklari", "yemekhareket", "yemekhane_transfer"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        exec(QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, GirisTarihi, CikisTarihi) values "
                            "(1, '000457', 'Ayşe', 'Yılmaz', '2024-01-01', '2024-06-30'), "
                            "(2, '000458', 'Mehmet', 'Kaya', '2024-01-01', null)"));
        exec(
            QStringLiteral("insert into yemekhaneogunler (id, Adi, Basla, Bitis) values (1, 'Öğle', '11:30', '14:00'), "
                           "(2, 'Gece', '22:00', '02:00'), (3, 'Ara', '13:00', '15:00')"));
        exec(QStringLiteral("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) values "
                            "(1, '2024-03-01', '2024-06-30', 1, 4), (1, '2024-03-01', '2024-06-30', 2, 1), "
                            "(1, '2024-03-01', '2024-06-30', 3, 1)"));
    }

    // The two weeks imported on one connection: what it leaves, and its counters.
    QString tekBaglantiSonucu(AktarimSayaclari *sayac)
    {
        ikiHaftalikVeri();
        YemekhaneAktarimDeposu depo(db(), 5000, 1);
        QString hata;
        if (!depo.TumunuIsle(*sayac, &hata))
            qWarning() << hata;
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

    // One punch: the error number it keeps, or the meal whose pass it became.
    void tekSatir_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<QString>("saat");
        QTest::addColumn<int>("hata"); // -1: the row is gone
        QTest::addColumn<int>("ogun"); // meal of the pass, 0 for none
        QTest::newRow("lunch with a right") << "000457"
                                            << "2024/03/05"
                                            << "12:00" << -1 << 1;
        QTest::newRow("seconds are dropped") << "000457"
                                             << "2024/03/05"
                                             << "12:00:59" << -1 << 1;
        QTest::newRow("card without its leading zeros") << "457"
                                                        << "2024/03/05"
                                                        << "12:00" << -1 << 1;
        QTest::newRow("window end inclusive") << "000457"
                                              << "2024/03/05"
                                              << "14:00" << -1 << 1;
        QTest::newRow("two meals open: the first") << "000457"
                                                   << "2024/03/05"
                                                   << "13:30" << -1 << 1;
        QTest::newRow("only the break meal open") << "000457"
                                                  << "2024/03/05"
                                                  << "14:30" << -1 << 3;
        QTest::newRow("night meal before midnight") << "000457"
                                                    << "2024/03/05"
                                                    << "23:30" << -1 << 2;
        QTest::newRow("night meal after midnight") << "000457"
                                                   << "2024/03/06"
                                                   << "01:00" << -1 << 2;
        QTest::newRow("leaving day itself") << "000457"
                                            << "2024/06/30"
                                            << "12:00" << -1 << 1;
        QTest::newRow("unknown card") << "999"
                                      << "2024/03/05"
                                      << "12:00" << 1 << 0;
        QTest::newRow("blank card") << ""
                                    << "2024/03/05"
                                    << "12:00" << 1 << 0;
        QTest::newRow("month 13") << "000457"
                                  << "2024/13/05"
                                  << "12:00" << 2 << 0;
        QTest::newRow("before 18 May 1927") << "000457"
                                            << "1927/05/17"
                                            << "12:00" << 2 << 0;
        QTest::newRow("time unreadable") << "000457"
                                         << "2024/03/05"
                                         << "12.00" << 2 << 0;
        QTest::newRow("before employment") << "000457"
                                           << "2023/12/31"
                                           << "12:00" << 2 << 0;
        QTest::newRow("after leaving") << "000457"
                                       << "2024/07/01"
                                       << "12:00" << 2 << 0;
        QTest::newRow("outside every meal") << "000457"
                                            << "2024/03/05"
                                            << "10:00" << 3 << 0;
        QTest::newRow("right not yet valid") << "000457"
                                             << "2024/02/29"
                                             << "12:00" << 3 << 0;
        QTest::newRow("person without rights") << "000458"
                                               << "2024/03/05"
                                               << "12:00" << 3 << 0;
    }
    void tekSatir()
    {
        QFETCH(QString, kart);
        QFETCH(QString, tarih);
        QFETCH(QString, saat);
        QFETCH(int, hata);
        QFETCH(int, ogun);
        const qint64 id = punch(kart, tarih, saat);
        const AktarimSayaclari s = aktar();
        QCOMPARE(hataNo(id), hata);
        QCOMPARE(s.IslenenKayitSayisi, 1);
        QCOMPARE(s.HataliKayitSayisi, hata > 0 ? 1 : 0);
        const QStringList g = gecisler();
        QCOMPARE(g.size(), ogun ? 1 : 0);
        if (ogun)
            QVERIFY2(g[0].endsWith(QStringLiteral(" %1").arg(ogun)), qPrintable(g[0]));
    }

    // The pass as written: person, date, time, terminal, the fixed marks and no price.
    void gecisSatiri()
    {
        punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("12:10"), QStringLiteral("7"));
        punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("12:20"), QStringLiteral("x"));
        aktar();
        QCOMPARE(
            queryRows(db(), QStringLiteral("select PersonelId, Tarih, Saat, CihazNo, GirisMudahale, Mesaj, OgunID, "
                                           "IzinDurumu, Ucret from yemekhareket order by Saat")),
            (QStringList{"1 2024-03-05 12:10:00 7 0 1 1 1 0", "1 2024-03-05 12:20:00 1 0 1 1 1 0"}));
        QCOMPARE(queryRows(db(), QStringLiteral("select count(*) from yemekhane_transfer")), QStringList{"0"});
    }

    // A fifth lunch on a four-lunch right is refused with error 4, also when the punches are
    // decided in separate batches; passes of the day before do not count.
    void besinciGecis_data()
    {
        QTest::addColumn<int>("satirGrubu");
        QTest::newRow("one batch") << 5000;
        QTest::newRow("a batch per row") << 1;
        QTest::newRow("batches of two") << 2;
    }
    void besinciGecis()
    {
        QFETCH(int, satirGrubu);
        punch(QStringLiteral("000457"), QStringLiteral("2024/03/04"), QStringLiteral("12:00"));
        QList<qint64> idler;
        for (const char *saat : {"11:40", "11:50", "12:00", "12:10", "12:20"})
            idler << punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QLatin1String(saat));
        const AktarimSayaclari s = aktar(satirGrubu);
        QCOMPARE(s.IslenenKayitSayisi, 6);
        QCOMPARE(s.HataliKayitSayisi, 1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(hataNo(idler[i]), -1);
        QCOMPARE(hataNo(idler[4]), 4);
        QCOMPARE(gecisler().size(), 5);
        // The next run tries the row again and refuses it again.
        QCOMPARE(aktar().HataliKayitSayisi, 1);
        QCOMPARE(gecisler().size(), 5);
    }

    // Passes already in the table count, except those a terminal refused (IzinDurumu 2).
    void mevcutGecisler_data()
    {
        QTest::addColumn<int>("izinDurumu");
        QTest::addColumn<int>("hata");
        QTest::newRow("an allowed pass uses the right") << 1 << 4;
        QTest::newRow("a refused pass does not") << 2 << -1;
    }
    void mevcutGecisler()
    {
        QFETCH(int, izinDurumu);
        QFETCH(int, hata);
        exec(QStringLiteral("update yemekhaklari set Miktar=1 where OgunID=1"));
        exec(QStringLiteral("insert into yemekhareket (PersonelId, Tarih, Saat, OgunID, IzinDurumu, Mesaj) values "
                            "(1, '2024-03-05', '11:35', 1, ?, 2)"),
             {izinDurumu});
        const qint64 id = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("12:00"));
        aktar();
        QCOMPARE(hataNo(id), hata);
    }

    // A night meal counts per night: a punch after midnight belongs to the evening before it.
    void geceOgunu()
    {
        const qint64 a = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("23:30"));
        const qint64 b = punch(QStringLiteral("000457"), QStringLiteral("2024/03/06"), QStringLiteral("01:00"));
        const qint64 c = punch(QStringLiteral("000457"), QStringLiteral("2024/03/06"), QStringLiteral("22:15"));
        const qint64 d = punch(QStringLiteral("000457"), QStringLiteral("2024/03/08"), QStringLiteral("00:30"));
        const qint64 e = punch(QStringLiteral("000457"), QStringLiteral("2024/03/08"), QStringLiteral("01:59"));
        aktar();
        QCOMPARE(hataNo(a), -1);
        QCOMPARE(hataNo(b), 4);  // the same night as a
        QCOMPARE(hataNo(c), -1); // the next night
        QCOMPARE(hataNo(d), -1); // the night of the 7th, nothing taken before midnight
        QCOMPARE(hataNo(e), 4);
        QCOMPARE(gecisler(), (QStringList{"2024-03-05 23:30 2", "2024-03-06 22:15 2", "2024-03-08 00:30 2"}));
    }

    // Two meals open at once: the first with room takes the pass, then the next.
    void ortusenOgunler()
    {
        exec(QStringLiteral("update yemekhaklari set Miktar=1"));
        const qint64 a = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("13:10"));
        const qint64 b = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("13:20"));
        const qint64 c = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("13:30"));
        aktar();
        QCOMPARE(gecisler(), (QStringList{"2024-03-05 13:10 1", "2024-03-05 13:20 3"}));
        QCOMPARE(hataNo(a), -1);
        QCOMPARE(hataNo(b), -1);
        QCOMPARE(hataNo(c), 4);
    }

    // A month of lunches, five a day on a four-lunch right: the rows go by runs of their key with
    // the refused ones left in place, batch after batch; no batch takes a row of the next.
    void ayinOgleleri_data()
    {
        QTest::addColumn<int>("satirGrubu");
        QTest::newRow("one batch") << 5000;
        QTest::newRow("batches of 100") << 100;
        QTest::newRow("batches of 7") << 7;
    }
    void ayinOgleleri()
    {
        QFETCH(int, satirGrubu);
        QStringList satirlar;
        for (int gun = 1; gun <= 31; ++gun)
            for (const char *saat : {"11:40", "11:50", "12:00", "12:10", "12:20"})
                satirlar << QStringLiteral("('000457', '2024/03/%1', '%2', '3', '1', '0', '0')")
                                .arg(gun, 2, 10, QLatin1Char('0'))
                                .arg(QLatin1String(saat));
        QVERIFY(exec(QStringLiteral("insert into yemekhane_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                    "HataNo) values ") +
                     satirlar.join(QLatin1Char(','))));
        const AktarimSayaclari s = aktar(satirGrubu);
        QCOMPARE(s.IslenenKayitSayisi, 155);
        QCOMPARE(s.HataliKayitSayisi, 31);
        QCOMPARE(gecisler().size(), 124);
        QCOMPARE(queryRows(db(), QStringLiteral("select count(*), count(distinct Tarih), min(Saat), max(Saat), "
                                                "min(HataNo), max(HataNo) from yemekhane_transfer")),
                 QStringList{"31 31 12:20 12:20 4 4"});
    }

    // Two weeks of 30 persons in the order terminals give them (persons interleaved by time):
    // more lunches than the rights hold, night meals over midnight, punches before a person's
    // employment, outside every meal, unknown cards and a card without its leading zeros.
    void ikiHaftalikVeri()
    {
        QStringList kisiler, haklar;
        for (int p = 10; p < 40; ++p) {
            kisiler << QStringLiteral("(%1, '%2', '%3', null)")
                           .arg(p)
                           .arg(p, 6, 10, QLatin1Char('0'))
                           .arg(p == 15 ? QStringLiteral("2024-03-08") : QStringLiteral("2024-01-01"));
            haklar << QStringLiteral("(%1, '2024-03-01', '2024-03-31', 1, %2)").arg(p).arg(1 + p % 3)
                   << QStringLiteral("(%1, '2024-03-01', '2024-03-31', 2, 1)").arg(p);
        }
        QVERIFY(exec(QStringLiteral("insert into personel (ID, KartNo, GirisTarihi, CikisTarihi) values ") +
                     kisiler.join(QLatin1Char(','))));
        QVERIFY(exec(QStringLiteral("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) "
                                    "values ") +
                     haklar.join(QLatin1Char(','))));
        struct Punch {
            QString tarih, saat, kart;
        };
        QList<Punch> punches;
        for (int gun = 4; gun < 18; ++gun) {
            const QString tarih = QStringLiteral("2024/03/%1").arg(gun, 2, 10, QLatin1Char('0'));
            const QString ertesi = QStringLiteral("2024/03/%1").arg(gun + 1, 2, 10, QLatin1Char('0'));
            for (int p = 10; p < 40; ++p) {
                const QString kart =
                    (p + gun) % 9 == 0 ? QString::number(p) : QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
                const int k = (p * 7 + gun * 3) % 60;
                punches.push_back({tarih, QStringLiteral("12:%1").arg(k, 2, 10, QLatin1Char('0')), kart});
                if ((p + gun) % 2 == 0) // a second and a third lunch
                    punches.push_back({tarih, QStringLiteral("13:%1").arg(k / 2, 2, 10, QLatin1Char('0')), kart});
                if ((p + gun) % 4 == 0)
                    punches.push_back({tarih, QStringLiteral("13:5%1").arg(k % 10), kart});
                if ((p + gun) % 3 == 0) { // a night meal, the same night twice after midnight
                    punches.push_back({tarih, QStringLiteral("23:%1").arg(k, 2, 10, QLatin1Char('0')), kart});
                    punches.push_back({ertesi, QStringLiteral("00:%1").arg(k, 2, 10, QLatin1Char('0')), kart});
                }
                if ((p + gun) % 11 == 0)
                    punches.push_back({tarih, QStringLiteral("17:00"), kart}); // outside every meal
                if ((p + gun) % 13 == 0)
                    punches.push_back({tarih, QStringLiteral("12:30"), QStringLiteral("99%1").arg(p)});
            }
        }
        std::stable_sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) {
            return std::tie(a.tarih, a.saat) < std::tie(b.tarih, b.saat);
        });
        QStringList satirlar;
        for (const Punch &x : punches)
            satirlar << QStringLiteral("('%1', '%2', '%3', '3', '1', '0', '0')").arg(x.kart, x.tarih, x.saat);
        QVERIFY(exec(QStringLiteral("insert into yemekhane_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                    "HataNo) values ") +
                     satirlar.join(QLatin1Char(','))));
    }
    // Everything an import leaves: the passes and the rows still waiting, without ids.
    QString sonDurum()
    {
        return queryRows(db(), QStringLiteral("select PersonelId, Tarih, Saat, OgunID, CihazNo, IzinDurumu from "
                                              "yemekhareket order by 1, 2, 3, 4"))
                   .join(QLatin1Char('\n')) +
               QStringLiteral("\n--\n") +
               queryRows(db(), QStringLiteral("select KartNo, Tarih, Saat, HataNo from yemekhane_transfer order by id"))
                   .join(QLatin1Char('\n'));
    }

    // Writers side by side, each the rows of its own block of persons: the same passes and
    // error numbers as one connection. Also two such imports at once, as from two workstations:
    // every pass once.
    void yazicilarTekBaglantiGibi_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::addColumn<int>("grup");
        QTest::addColumn<bool>("ikiIstasyon");
        QTest::newRow("3 writers, one batch each") << 3 << 5000 << false;
        QTest::newRow("4 writers, batches of 7") << 4 << 28 << false;
        QTest::newRow("two imports of 3 writers at once") << 3 << 60 << true;
    }
    void yazicilarTekBaglantiGibi()
    {
        QFETCH(int, yazici);
        QFETCH(int, grup);
        QFETCH(bool, ikiIstasyon);
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);
        QVERIFY(beklenen.HataliKayitSayisi > 40);
        QVERIFY(tek.contains(QStringLiteral(" 2 3 1"))); // night meals

        fixture();
        ikiHaftalikVeri();
        // Made again by the run: each writer's batches claim their persons, as a run on one
        // connection does (another workstation's run of the same persons meets the claims).
        QVERIFY(exec(QStringLiteral("drop table if exists aktarim_sahipligi")));
        std::optional<BaskaIstasyon> diger;
        if (ikiIstasyon)
            diger.emplace(db(), [&](QSqlDatabase o, QString *e) {
                YemekhaneAktarimDeposu depo(o, grup, yazici);
                AktarimSayaclari s;
                return depo.TumunuIsle(s, e);
            });
        AktarimSayaclari s;
        QString hata;
        bool ok;
        int kullanilan = 0, sonIlerleme = 0, toplam = 0;
        {
            YemekhaneAktarimDeposu depo(db(), grup, yazici);
            depo.ilerleme = [&](int islenen, int t) {
                sonIlerleme = islenen;
                toplam = t;
                return true;
            };
            ok = depo.TumunuIsle(s, &hata);
            kullanilan = depo.KullanilanYazici();
        }
        QString digerHata;
        const bool digerOk = !diger || diger->bekle(&digerHata);
        QVERIFY2(ok, qPrintable(hata));
        QVERIFY2(digerOk, qPrintable(digerHata));
        QCOMPARE(kullanilan, yazici);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from aktarim_sahipligi where Tur=%1 and PersonelID "
                                                 "between 10 and 39")
                                      .arg(int(SahiplikTuru::YemekGecisleri)))
                     .toInt(),
                 30);
        if (!ikiIstasyon) {
            QCOMPARE(s.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
            QCOMPARE(s.HataliKayitSayisi, beklenen.HataliKayitSayisi);
            QCOMPARE(sonIlerleme, toplam);
        }
        QCOMPARE(sonDurum(), tek);
    }

    // Writers whose batches keep failing on lock conflicts (here every delete of a connection
    // that reads committed rows, as only the writers do, reports a deadlock) give up once the
    // connection's time-out is spent; the rest of the run, the blocks of persons no writer took
    // yet among it, goes on the caller's connection: the run finishes as one connection's would.
    void yazicilarKilittenTekBaglantiya()
    {
        AktarimSayaclari beklenen;
        const QString tek = tekBaglantiSonucu(&beklenen);

        fixture();
        ikiHaftalikVeri();
        const YaziciKilitleri kilitler(*m_db, QStringLiteral("yemekhane_transfer"));
        QVERIFY2(kilitler.hazir(), qPrintable(kilitler.hata()));
        QString hata;
        AktarimSayaclari s;
        QStringList bildirilen;
        int sonIlerleme = 0, toplam = 0;
        {
            YemekhaneAktarimDeposu depo(kilitler.baglanti(), 28, 3);
            depo.tekBaglantiyaDonuldu = [&](const QString &neden) { bildirilen << neden; };
            depo.ilerleme = [&](int islenen, int t) {
                sonIlerleme = islenen;
                toplam = t;
                return true;
            };
            QVERIFY2(depo.TumunuIsle(s, &hata), qPrintable(hata));
            QCOMPARE(depo.KullanilanYazici(), 3);
        }
        QCOMPARE(bildirilen.size(), 1);
        QCOMPARE(s.IslenenKayitSayisi, beklenen.IslenenKayitSayisi);
        QCOMPARE(s.HataliKayitSayisi, beklenen.HataliKayitSayisi);
        QCOMPARE(sonIlerleme, toplam);
        QCOMPARE(sonDurum(), tek);
    }

    // A rejected row waits; once the right exists, the next run makes it a pass.
    void sonrakiAktarim()
    {
        const qint64 id = punch(QStringLiteral("000458"), QStringLiteral("2024/03/05"), QStringLiteral("12:00"));
        aktar();
        QCOMPARE(hataNo(id), 3);
        exec(QStringLiteral("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) values "
                            "(2, '2024-03-05', '2024-03-05', 1, 1)"));
        const AktarimSayaclari s = aktar();
        QCOMPARE(s.HataliKayitSayisi, 0);
        QCOMPARE(hataNo(id), -1);
        QCOMPARE(gecisler(), QStringList{"2024-03-05 12:00 1"});
    }

    // On a cluster a batch claims its persons before it counts their passes (another node's
    // batch of the same person would count them blind). Another transaction holds a claim here:
    // the batch meets it, and runs again once it is free, only for its own person's passes.
    void kumeSahipligi_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<bool>("karsilasir");
        QTest::newRow("the person's passes") << int(SahiplikTuru::YemekGecisleri) << true;
        QTest::newRow("the person's movements") << int(SahiplikTuru::Hareketler) << false;
    }
    void kumeSahipligi()
    {
        QFETCH(int, tur);
        QFETCH(bool, karsilasir);
        const SahiplikAcik sahiplik(db());
        QVERIFY2(sahiplik.hata().isEmpty(), qPrintable(sahiplik.hata()));
        const qint64 id = punch(QStringLiteral("000457"), QStringLiteral("2024/03/05"), QStringLiteral("12:00"));
        QString hata;
        AktarimSayaclari s;
        bool ok;
        {
            SahiplikTutucu diger(db(), SahiplikTuru(tur), 1, 2300);
            QVERIFY2(diger.hata().isEmpty(), qPrintable(diger.hata()));
            YemekhaneAktarimDeposu depo(db());
            ok = depo.TumunuIsle(s, &hata);
        }
        QVERIFY2(ok, qPrintable(hata));
        QCOMPARE(Db::lastTransactionRetries(db()) > 0, karsilasir);
        QCOMPARE(hataNo(id), -1);
        QCOMPARE(gecisler(), QStringList{"2024-03-05 12:00 1"});
    }
};

QTEST_GUILESS_MAIN(YemekhaneAktarimiTest)
#include "tst_yemekhaneaktarimi.moc"
