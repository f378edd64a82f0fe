// Plan resolution, shift windows, rounding, wages and exact amounts of the timesheet engine.
#include "attendance/PuantajHesap.h"
#include "attendance/PuantajPlan.h"
#include "attendance/PuantajUcret.h"
#include "attendance/PuantajYuvarlama.h"

#include <QtTest>

using namespace Puantaj;
// Registers Tutar with Qt's meta-type system so that tutarMetni_data can put Tutar values in QTest
// columns and tutarMetni can read them back with QFETCH.
Q_DECLARE_METATYPE(Puantaj::Tutar)

namespace {
GunlukHesap vardiya(int id, int enErken, int vardiyaGun = 0)
{
    GunlukHesap g;
    g.id = id;
    g.enErkenGiris = enErken;
    g.enErkenGirisSaniye = enErken * 60;
    g.vardiyaGun = vardiyaGun;
    g.tatilId = id * 10;
    return g;
}
} // namespace

// Each test that fills a PuantajKurallari calls hazirla() after filling it and before any lookup
// on it. Data-driven tests pair each slot with its _data slot, which supplies the rows QFETCH
// reads.
class tst_PuantajKural : public QObject
{
    Q_OBJECT

private slots:
    void planOnceligi_data();
    void planOnceligi();
    void ilkGiris();
    void vardiyaBul_data();
    void vardiyaBul();
    void yuvarlama_data();
    void yuvarlama();
    void yuvarlamaUret_data();
    void yuvarlamaUret();
    void ucretler();
    void paraKalemleri();
    void grupAyarlari_data();
    void grupAyarlari();
    void tutarMetni_data();
    void tutarMetni();
};

void tst_PuantajKural::planOnceligi_data()
{
    QTest::addColumn<QDate>("gun");
    QTest::addColumn<int>("beklenen");
    // Weekly plans of group 1 from 2024-01-01 (Monday -> 11, Sunday -> 0) and from 2024-03-01
    // (Friday -> 22); a personal plan on 01-10 and 01-12 (VardiyaID 0), group plans on 01-10 and 01-12.
    QTest::newRow("personal beats group") << QDate(2024, 1, 10) << 5;
    QTest::newRow("personal 0 falls to group") << QDate(2024, 1, 12) << 6;
    QTest::newRow("weekly in February uses the first") << QDate(2024, 2, 5) << 11;
    QTest::newRow("empty weekday column is 0") << QDate(2024, 2, 4) << 0;
    QTest::newRow("start day of the second plan") << QDate(2024, 3, 1) << 22;
    // No plan of group 1 starts on or before this day, so the lookup reports -1 rather than 0; 0
    // is a real "no shift" value taken from a weekday column.
    QTest::newRow("before every plan") << QDate(2023, 12, 31) << -1;
}

void tst_PuantajKural::planOnceligi()
{
    QFETCH(QDate, gun);
    QFETCH(int, beklenen);
    PuantajKurallari k;
    // Weekday arrays start on Sunday. 2024-02-05, a Monday, reads index 1 (11); 2024-02-04, a
    // Sunday, reads index 0 (0); 2024-03-01, a Friday, reads h2's index 5 (22).
    HaftalikPlan h1{1, 1, QDate(2024, 1, 1), {0, 11, 11, 11, 11, 11, 0}};
    HaftalikPlan h2{2, 1, QDate(2024, 3, 1), {0, 21, 21, 21, 21, 22, 0}};
    HaftalikPlan baskaGrup{3, 2, QDate(2023, 1, 1), {9, 9, 9, 9, 9, 9, 9}};
    // Plans are listed out of date order and mixed with group 2's plan, so the expected values
    // show that the lookup chooses by group and start date, not by list position.
    k.haftalikPlanlar = {h2, baskaGrup, h1};
    // Group rows are {id, group, date, shift}. On 01-10 the personal 5 beats group 1's 7. On 01-12
    // the personal 0 falls through to group 1's 6, never to group 2's 8.
    k.grupOzelPlanlari = {{1, 1, QDate(2024, 1, 10), 7}, {2, 1, QDate(2024, 1, 12), 6}, {3, 2, QDate(2024, 1, 12), 8}};
    k.hazirla();
    PersonelVerisi v;
    v.ozelPlanlar.insert(QDate(2024, 1, 10), 5);
    v.ozelPlanlar.insert(QDate(2024, 1, 12), 0);
    QCOMPARE(GunPlaniBul(k, v, 1, gun), beklenen);
}

void tst_PuantajKural::ilkGiris()
{
    PuantajKurallari k;
    // Record 1 opens at 05:00 (300) and record 3 at 07:00 (420). Record 2 opens at 21:00 (1260)
    // with vardiyaGun 1, marking it as belonging to the previous day.
    k.gunlukHesaplar = {{1, vardiya(1, 300)}, {2, vardiya(2, 1260, 1)}, {3, vardiya(3, 420)}};
    // Group 10: a day shift opening at 05:00 and a night shift of the previous day at 21:00.
    k.vardiyalar = {{1, 10, 1, 360, 720}, {2, 10, 2, 1260, 1380}, {3, 11, 3, 420, 600}, {4, 11, 1, 300, 400},
                    {5, 12, 99, 0, 0}};
    // Group 10 links to records 1 and 2, and the previous-day 21:00 entry wins over 05:00. Group
    // 11 links to records 3 and 1, and the earlier 300 wins over 420 with no previous-day flag.
    k.hazirla();
    const IlkGiris gece = VardiyaIlkGirisBul(k, 10, 0, false);
    QCOMPARE(gece.dakika, 1260);
    QVERIFY(gece.oncekiGun);
    const IlkGiris gunduz = VardiyaIlkGirisBul(k, 11, 0, false);
    QCOMPARE(gunduz.dakika, 300);
    QVERIFY(!gunduz.oncekiGun);
    // No window (group 12's only window names a missing daily shift): the defaults.
    const IlkGiris yok = VardiyaIlkGirisBul(k, 12, 77, true);
    QCOMPARE(yok.dakika, 77);
    QVERIFY(yok.oncekiGun);
}

void tst_PuantajKural::vardiyaBul_data()
{
    QTest::addColumn<int>("grup");
    QTest::addColumn<int>("dakika");
    QTest::addColumn<bool>("bulundu");
    QTest::addColumn<int>("gunlukHesap");
    // Group 1 (A = 21:00): night window 22:00-06:00 -> [1320, 1800), day window 06:00-14:00 -> [1800, 2280).
    QTest::newRow("night window start") << 1 << 1320 << true << 1;
    QTest::newRow("night window end is open") << 1 << 1800 << true << 2;
    QTest::newRow("day window on the next day") << 1 << 2279 << true << 2;
    QTest::newRow("before every window") << 1 << 1300 << false << -1;
    QTest::newRow("day window is not on the base day") << 1 << 400 << false << -1;
    // Group 2: a window with S = F first, then a normal one: any minute matches the first.
    QTest::newRow("S = F matches minute 0") << 2 << 0 << true << 3;
    QTest::newRow("S = F matches 2879") << 2 << 2879 << true << 3;
    // Group 3: a normal window then S = F: the search stops at the S = F row.
    QTest::newRow("normal window before S = F") << 3 << 500 << true << 1;
    QTest::newRow("S = F row ends the search") << 3 << 2880 << false << -1;
    QTest::newRow("group without windows") << 4 << 500 << false << -1;
}

void tst_PuantajKural::vardiyaBul()
{
    QFETCH(int, grup);
    QFETCH(int, dakika);
    QFETCH(bool, bulundu);
    QFETCH(int, gunlukHesap);
    PuantajKurallari k;
    GunlukHesap g3 = vardiya(3, 0);
    g3.devamsizlikSaatTipi = 1;
    g3.devamsizlikSaati = 450;
    g3.tamGunDevamsizlikSaatTipi = 1;
    k.gunlukHesaplar = {{1, vardiya(1, 1260, 1)}, {2, vardiya(2, 300)}, {3, g3}};
    // Window rows are {id, group, daily record, start, end}. A time earlier than the base A is
    // read as next-day by adding 1440, so 360 becomes 1800 and 840 becomes 2280. A window whose
    // end precedes its start, 1320 to 360, crosses midnight.
    k.vardiyalar = {{1, 1, 1, 1320, 360}, {2, 1, 2, 360, 840}, {3, 2, 3, 600, 600}, {4, 2, 1, 0, 60},
                    {5, 3, 1, 480, 600}, {6, 3, 3, 700, 700}, {7, 3, 2, 0, 1439}};
    k.hazirla();
    VardiyaBilgisi s;
    // Seven is a marker value that shows whether a failed lookup left this field alone or cleared
    // it.
    s.tamGunDevamsizlikSaatTipi = 7;
    // Only group 1 gets a base of 21:00 (1260); the other groups use base 0, so their minutes are
    // taken as they stand.
    QCOMPARE(VardiyaBul(k, grup, grup == 1 ? 1260 : 0, dakika, s), bulundu);
    QCOMPARE(s.gunlukHesapId, gunlukHesap);
    if (bulundu) {
        QCOMPARE(s.tatilId, gunlukHesap * 10);
        // Only record 3 carries absence values. The zeros expected for records 1 and 2 show that a
        // hit overwrites these fields from the found record, not from the earlier state of s.
        QCOMPARE(s.devamsizlikSaati, gunlukHesap == 3 ? 450 : 0);
        QCOMPARE(s.tamGunDevamsizlikSaatTipi, gunlukHesap == 3 ? 1 : 0);
    } else {
        QCOMPARE(s.tatilId, -1);
        // The caller's value stays when windows exist; a group without windows clears it.
        QCOMPARE(s.tamGunDevamsizlikSaatTipi, grup == 4 ? 0 : 7);
    }
}

void tst_PuantajKural::yuvarlama_data()
{
    QTest::addColumn<int>("enErken");
    QTest::addColumn<bool>("girisVar");
    QTest::addColumn<bool>("cikisVar");
    QTest::addColumn<int>("giris");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<int>("beklenenGiris");
    QTest::addColumn<int>("beklenenCikis");
    // Set 1: 07:45-08:15 -> 08:00, 08:16-08:29 -> 08:30, 00:00-00:29 -> 00:30, 23:50-00:10 -> 00:00.
    QTest::newRow("inside a range") << 420 << true << true << 470 << 1000 << 480 << 1000;
    QTest::newRow("both ends included") << 420 << true << true << 465 << 495 << 480 << 480;
    QTest::newRow("second range") << 420 << true << true << 496 << 1000 << 510 << 1000;
    QTest::newRow("no range leaves the time") << 420 << true << true << 520 << 1000 << 520 << 1000;
    QTest::newRow("next-day part") << 420 << true << true << 1455 << 1600 << 1470 << 1600;
    QTest::newRow("range across midnight") << 420 << true << true << 1435 << 1600 << 1440 << 1600;
    QTest::newRow("+1440 form of a day range") << 0 << true << true << 1930 << 2000 << 1920 << 2000;
    QTest::newRow("only an exit: entry follows the rounded exit") << 420 << false << true << 0 << 470 << 480 << 480;
    QTest::newRow("only an entry") << 420 << true << false << 500 << 0 << 510 << 510;
}

void tst_PuantajKural::yuvarlama()
{
    QFETCH(int, enErken);
    QFETCH(bool, girisVar);
    QFETCH(bool, cikisVar);
    QFETCH(int, giris);
    QFETCH(int, cikis);
    QFETCH(int, beklenenGiris);
    QFETCH(int, beklenenCikis);
    PuantajKurallari k;
    // A rounding range is {id, start minute, start in seconds, end minute, result minute}.
    auto saat = [](int id, int b, int e, int s) { return YuvarlamaSaati{id, b, b * 60, e, s}; };
    // Ranges are given out of id order. Worked examples: entry 1455 is 1440 + 15, falls in
    // 00:00-00:29 and becomes 1440 + 30 = 1470. With enErken 0, entry 1930 is 1440 + 490, falls in
    // 465-495 and becomes 1440 + 480 = 1920.
    k.yuvarlamalar[1] = {saat(4, 1430, 10, 0), saat(1, 465, 495, 480), saat(2, 496, 509, 510), saat(3, 0, 29, 30)};
    k.hazirla();
    // The list is built for rounding set 1 with the earliest entry in seconds. Asking for set 0,
    // which has no ranges, gives an empty list.
    const auto liste = YuvarlamaListesi(k, 1, enErken * 60);
    QVERIFY(YuvarlamaListesi(k, 0, 0).isEmpty());
    GirisCikis h;
    h.girisYok = !girisVar;
    h.cikisYok = !cikisVar;
    // A missing side is filled with the time of the side that exists. For example, an exit of 470
    // alone rounds to 480, and the absent entry is set to the same 480.
    h.giris = girisVar ? giris : cikis;
    h.cikis = cikisVar ? cikis : giris;
    QVector<GirisCikis> hs{h};
    HareketleriYuvarla(hs, liste, liste);
    QCOMPARE(hs[0].giris, beklenenGiris);
    QCOMPARE(hs[0].cikis, beklenenCikis);
}

void tst_PuantajKural::yuvarlamaUret_data()
{
    QTest::addColumn<int>("bas");
    QTest::addColumn<int>("son");
    QTest::addColumn<QString>("periyot");
    QTest::addColumn<QString>("dakika");
    QTest::addColumn<QStringList>("satirlar");
    QTest::addColumn<QString>("mesaj");
    // Rows step by the period from the start time, each period - 1 minutes long, with the result
    // at start + dakika. From 480: 08:00-08:29 gives 08:15, and 510 (08:30-08:59) gives 08:45. In
    // "wraps at a day", 1410 + 40 = 1450 prints as 00:10.
    QTest::newRow("two rows") << 480 << 540 << "30" << "15"
                              << QStringList{"08:00:00-08:29:00>08:15:00", "08:30:00-08:59:00>08:45:00"} << "";
    QTest::newRow("equal times give one row") << 480 << 480 << "30" << "15"
                                              << QStringList{"08:00:00-08:29:00>08:15:00"} << "";
    QTest::newRow("across midnight gives one row") << 1380 << 60 << "30" << "15"
                                                   << QStringList{"23:00:00-23:29:00>23:15:00"} << "";
    QTest::newRow("wraps at a day") << 1410 << 1439 << "30" << "40"
                                    << QStringList{"23:30:00-23:59:00>00:10:00"} << "";
    QTest::newRow("both 00:00") << 0 << 0 << "30" << "15" << QStringList{}
                                << "Başlangıç saatiyle Bitiş saati aynı olamaz";
    QTest::newRow("period not a number") << 480 << 540 << "x" << "15" << QStringList{}
                                         << "Periyot veya Dakika yanlış girilmiş";
    // A zero, negative or non-numeric period gives no rows and a message, never an endless loop.
    QTest::newRow("period 0 does not loop") << 480 << 540 << "0" << "15" << QStringList{}
                                            << "Periyot veya Dakika yanlış girilmiş";
    QTest::newRow("negative period") << 480 << 540 << "-30" << "15" << QStringList{}
                                     << "Periyot veya Dakika yanlış girilmiş";
}

void tst_PuantajKural::yuvarlamaUret()
{
    QFETCH(int, bas);
    QFETCH(int, son);
    QFETCH(QString, periyot);
    QFETCH(QString, dakika);
    QFETCH(QStringList, satirlar);
    QFETCH(QString, mesaj);
    QString m;
    QStringList sonuc;
    // Each row is joined as "start-end>result" so the whole list compares as strings.
    for (const auto &s : YuvarlamaSaatleriUret(bas, son, periyot, dakika, &m))
        sonuc << s.basla + "-" + s.bitis + ">" + s.sonucSaat;
    QCOMPARE(sonuc, satirlar);
    QCOMPARE(m, mesaj);
}

void tst_PuantajKural::ucretler()
{
    PersonelVerisi v;
    UcretKaydi ocak{1, QDate(2024, 1, 1), 30000, {}};
    // Codes 2 to 6 are hourly amounts. The 90.5 in this record is exact text, but record 3 of the
    // same date overrides it.
    UcretKaydi subat{2, QDate(2024, 2, 1), 36000, {120, 0, 0, 0, Tutar::metinden("90.5")}};
    UcretKaydi subatDuzeltme{3, QDate(2024, 2, 1), 36000, {120, 0, 0, 0, 6}};
    v.ucretler = {subatDuzeltme, ocak, subat};
    PersonelKayit p;
    // The period is 7200 minutes (240 × 30), the divisor of the monthly code-1 wage.
    p.donemDakika = 240 * 30;

    UcretleriAl(p, v, QDate(2023, 12, 31));
    for (const Tutar &u : p.ucretler)
        QVERIFY(u.sifirMi());
    UcretleriAl(p, v, QDate(2024, 1, 31));
    // Code 1 is 30000 / 7200 per minute, kept as an exact fraction: × 60 gives 250 per hour, and
    // 7200 additions give back exactly 30000.
    QCOMPARE(p.ucret(1), Tutar::kesir(30000, 7200));
    QCOMPARE((Tutar(60) * p.ucret(1)).metin(), QString("250"));
    // A month of per-minute amounts adds up exactly to the month's wage.
    Tutar toplam;
    for (int i = 0; i < 7200; ++i)
        toplam = toplam + p.ucret(1);
    QCOMPARE(toplam.metin(), QString("30000"));
    UcretleriAl(p, v, QDate(2024, 2, 1));
    // February: 36000 / 7200 = 5 per minute. Code 2 is 120 / 60 = 2, and code 6 is 6 / 60 = 1/10.
    // Codes 0 and 7 fall outside 1 to 6 and read as zero.
    QCOMPARE(p.ucret(1), Tutar(5));
    QCOMPARE(p.ucret(2), Tutar(2));
    // Of two records of one date the higher id holds: 6 per hour, not 90.5.
    QCOMPARE(p.ucret(6), Tutar::kesir(1, 10));
    QVERIFY(p.ucret(0).sifirMi());
    QVERIFY(p.ucret(7).sifirMi());
    // Six wage codes, each its own column.
    v.ucretler = {{4, QDate(2024, 1, 1), 7200, {120, 180, 240, 300, 360}}};
    UcretleriAl(p, v, QDate(2024, 1, 2));
    for (int kod = 1; kod <= 6; ++kod)
        QCOMPARE(p.ucret(kod), Tutar(kod));
    // No period minutes: no code-1 wage.
    p.donemDakika = 0;
    UcretleriAl(p, v, QDate(2024, 1, 2));
    QVERIFY(p.ucret(1).sifirMi());
    QCOMPARE(p.ucret(2), Tutar(2));
}

void tst_PuantajKural::paraKalemleri()
{
    PersonelVerisi v;
    // Rows are {id, date, payroll id, amount}. A deduction comes out negated as "Kesinti", and an
    // income keeps its sign as "Ek Gelir"; both have no minutes and satirno 0. Range ends are
    // inclusive, so the 01-15 and 01-31 items count, while 12-31 and 02-01 do not.
    v.kesintiler = {{1, QDate(2024, 1, 15), 40, 500}, {2, QDate(2023, 12, 31), 40, 7}};
    v.ekGelirler = {{3, QDate(2024, 1, 31), 41, Tutar::metinden("0.1")}, {4, QDate(2024, 2, 1), 41, 9}};
    auto metin = [](const QVector<SonucSatiri> &ss) {
        QStringList l;
        for (const auto &s : ss)
            l << QString("%1|%2|%3|%4|%5|%6|%7")
                     .arg(s.personelId)
                     .arg(s.tarih.toString(Qt::ISODate))
                     .arg(s.bordroId)
                     .arg(s.dakika ? QString::number(*s.dakika) : "-")
                     .arg(s.miktar.metin(), s.aciklama)
                     .arg(s.satirno);
        return l;
    };
    QCOMPARE(metin(UcretleriHesapla(7, v, QDate(2024, 1, 1), QDate(2024, 1, 31))),
             (QStringList{"7|2024-01-15|40|-|-500|Kesinti|0", "7|2024-01-31|41|-|0.1|Ek Gelir|0"}));
    QCOMPARE(metin(UcretleriHesapla(7, v, QDate(2024, 1, 16), QDate(2024, 1, 31))),
             (QStringList{"7|2024-01-31|41|-|0.1|Ek Gelir|0"}));
    QVERIFY(UcretleriHesapla(7, v, QDate(2024, 1, 16), QDate(2024, 1, 30)).isEmpty());
}

void tst_PuantajKural::grupAyarlari_data()
{
    QTest::addColumn<bool>("gelismis");
    QTest::addColumn<QString>("ceza");
    QTest::addColumn<QString>("donemlik");
    QTest::addColumn<int>("cezaDakika");
    QTest::addColumn<int>("donemDakika");
    QTest::addColumn<int>("devamsizlikDakika");
    // A plain group ignores the manual settings. Its period is 540 × 30 = 16200 minutes, its
    // absence is 540 from the daily minutes, its multiplier is 100 and it uses wage code 1. In the
    // advanced rows, "195:00" gives 11700 and a non-numeric hour counts 0, so "xx:15" gives 15.
    QTest::newRow("plain group") << false << "01:30:00" << "195:00" << 90 << 16200 << 540;
    QTest::newRow("advanced: manual period and absence") << true << "01:30" << "195:00" << 90 << 11700 << 450;
    QTest::newRow("junk parts count 0") << true << "xx:15" << "abc:30" << 15 << 30 << 450;
}

void tst_PuantajKural::grupAyarlari()
{
    QFETCH(bool, gelismis);
    QFETCH(QString, ceza);
    QFETCH(QString, donemlik);
    QFETCH(int, cezaDakika);
    QFETCH(int, donemDakika);
    QFETCH(int, devamsizlikDakika);
    CalismaGrubu g;
    g.gunlukDakika = 540;
    g.cezaSuresi = ceza;
    g.gelismisAyarlar = gelismis;
    g.elleDevamsizlikAyarla = true;
    g.devamsizlikDakika = 450;
    g.devamsizlikCarpani = 150;
    g.devamsizlikUcreti = 3;
    g.elleDonemlikSaatiAyarla = true;
    g.donemlikCalismaSaati = donemlik;
    PersonelKayit p;
    GrupAyarlariniUygula(p, g);
    QCOMPARE(p.cezaDakika, cezaDakika);
    QCOMPARE(p.donemDakika, donemDakika);
    QCOMPARE(p.devamsizlikDakika, devamsizlikDakika);
    QCOMPARE(p.devamsizlikCarpani, Tutar(gelismis ? 150 : 100));
    QCOMPARE(p.devamsizlikUcretKodu, gelismis ? 3 : 1);
}

void tst_PuantajKural::tutarMetni_data()
{
    QTest::addColumn<Tutar>("tutar");
    QTest::addColumn<QString>("metin");
    // Exact arithmetic makes 0.1 + 0.2 print as 0.3. Printing keeps 15 significant digits, so 1/3
    // shows fifteen 3s and 30000/7200 × 7 rounds to 29.1666666666667. Trailing zeros are dropped,
    // as in 30000.50 becoming 30000.5.
    QTest::newRow("0.1 + 0.2") << Tutar::metinden("0.1") + Tutar::metinden("0.2") << "0.3";
    QTest::newRow("a third") << Tutar::kesir(1, 3) << "0.333333333333333";
    QTest::newRow("15 significant digits") << Tutar::kesir(30000, 7200) * Tutar(7) << "29.1666666666667";
    QTest::newRow("negative") << -Tutar::kesir(3, 2) << "-1.5";
    QTest::newRow("whole") << Tutar(36000) << "36000";
    QTest::newRow("small") << Tutar::kesir(1, 800) << "0.00125";
    QTest::newRow("database decimal") << Tutar::degerden(QVariant(QString("30000.50"))) << "30000.5";
    QTest::newRow("database double") << Tutar::degerden(QVariant(12.7)) << "12.7";
}

void tst_PuantajKural::tutarMetni()
{
    QFETCH(Tutar, tutar);
    QFETCH(QString, metin);
    QCOMPARE(tutar.metin(), metin);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_PuantajKural)
#include "tst_puantajkural.moc"
