// The day calculation on a small workplace: each case gives the exact rows of one person-day.
#include "attendance/PuantajHesap.h"
#include "attendance/PuantajUcret.h"

#include <QtTest>

using namespace Puantaj;

namespace {

// Minutes of the day from "hh:mm": the first two characters are hours and the two after the
// separator are minutes. For example, "17:20" gives 17 × 60 + 20 = 1040. Nothing is validated.
int dk(const QString &hhmm)
{
    return hhmm.left(2).toInt() * 60 + hhmm.mid(3, 2).toInt();
}

// A daily calculation in minutes. The arguments are, in order: the earliest accepted entry, shift
// start, shift end, the latest entry still taken as on time, and the earliest exit still taken as
// a full day. The earliest entry is also kept in seconds, so 07:00 gives 420 and 25200.
GunlukHesap gunluk(int id, const QString &enErken, const QString &giris, const QString &cikis, const QString &gec,
                   const QString &erken)
{
    GunlukHesap g;
    g.id = id;
    g.enErkenGiris = dk(enErken);
    g.enErkenGirisSaniye = g.enErkenGiris * 60;
    g.girisSaati = dk(giris);
    g.cikisSaati = dk(cikis);
    g.gecGelme = dk(gec);
    g.erkenCikma = dk(erken);
    return g;
}

// A pay window of daily calculation gh. Minutes between bas and son go to the bordro, up to max
// minutes, with their amount scaled by carpan percent. For example, 120 minutes at 150 give the
// amount 180 in the overtime case.
BordroPenceresi pencere(int id, int gh, int bordro, int tip, const QString &bas, const QString &son, int max,
                        int carpan)
{
    BordroPenceresi b;
    b.id = id;
    b.gunlukHesapId = gh;
    b.bordroId = bordro;
    b.bordroTipi = tip;
    b.basla = dk(bas);
    b.bitis = dk(son);
    b.max = max;
    b.carpan = carpan;
    return b;
}

// The workplace: a 09:00 day, a day shift 08:00-17:00 (first entry 07:00, late 08:10, early
// 16:50) with a normal window 08:00-17:00 (Max 09:00) and overtime 17:00-22:00 at 150 %; a night
// shift group 20 (22:00-06:00, first entry 21:00 of the day before, its own 08:00 day) and a
// group 30 whose day starts at midnight. The monthly wage makes one minute worth 1.
struct Isyeri {
    PuantajKurallari k;
    PersonelKayit p;
    // Per-person inputs that cases add to: movements, full-day and hourly leave, special plans and
    // wages.
    PersonelVerisi v;
    // Passed to Hesapla and set by the "ilk" setting. It turns a day's separate movements into one
    // span from the first entry to the last exit.
    bool ilkGirisSonCikis = false;

    Isyeri()
    {
        CalismaGrubu grup;
        grup.id = 1;
        // 540 minutes is the required time of most cases and of a full-day absence. Absence goes
        // to bordro 50 and the penalty to bordro 60. The zero cezaSuresi makes days without
        // movement write a penalty of 0.
        grup.gunlukDakika = 540;
        grup.devamsizlikId = 50;
        grup.cezaBordroId = 60;
        grup.cezaSuresi = "00:00:00";
        k.gruplar.insert(1, grup);
        // Each of the seven weekdays plans shift group 10 from the plan's start onward. A day
        // before that start has no shift and only logs "Vardiyası bulunamadı".
        k.haftalikPlanlar = {{1, 1, QDate(2024, 1, 1), {10, 10, 10, 10, 10, 10, 10}}};
        k.gunlukHesaplar.insert(100, gunluk(100, "07:00", "08:00", "17:00", "08:10", "16:50"));
        GunlukHesap gece = gunluk(200, "21:00", "22:00", "06:00", "22:00", "06:00");
        // vardiyaGun = 1 makes this shift belong to the day after it starts. A "-1 21:30-06:00"
        // movement counts for the base day, while a night movement on the base day counts for the
        // next day.
        gece.vardiyaGun = 1;
        gece.devamsizlikSaatTipi = 1;
        // With devamsizlikSaatTipi 1, the night cases require these 480 minutes instead of the
        // group's 540.
        gece.devamsizlikSaati = 480;
        k.gunlukHesaplar.insert(200, gece);
        // Calculation 300 starts at midnight of its own day. With the 04:00-04:30 break below, a
        // 00:00-04:15 movement counts 255 - 15 = 240 minutes, leaving 540 - 240 = 300 absent.
        k.gunlukHesaplar.insert(300, gunluk(300, "00:00", "00:00", "08:00", "00:00", "08:00"));
        // Shifts tie plan groups to daily calculations: group 10 to 100, 20 to 200 and 30 to 300.
        // Group 99 has no entry here, and its case gets neither a row nor a log line.
        k.vardiyalar = {{1, 10, 100, dk("07:00"), dk("07:00")},
                        {2, 20, 200, dk("21:00"), dk("23:00")},
                        {3, 30, 300, 0, 0}};
        // Order matters, because max240 and min60 change entries 0 and 1. Window 3 runs past
        // midnight from 22:00 to 06:00.
        k.bordrolar = {pencere(1, 100, 1, 1, "08:00", "17:00", 540, 100),
                       pencere(2, 100, 2, 5, "17:00", "22:00", 300, 150),
                       pencere(3, 200, 1, 1, "22:00", "06:00", 480, 100),
                       pencere(4, 300, 1, 1, "00:00", "08:00", 480, 100)};
        // The break of calculation 300. Breaks for 100 and 200 come only from the mola and
        // geceMola settings.
        k.molalar = {{1, 300, dk("04:00"), dk("04:30")}};
        // Holidays by id, each with bordro, wage type, kind, an optional fixed length in minutes,
        // and whether that length is set. The izin setting picks one by id.
        auto tatil = [&](int id, const QString &ad, int bordro, int ucretTipi, int tur, int sure = 0) {
            k.tatiller.insert(id, {id, ad, bordro, ucretTipi, tur, sure, sure > 0});
        };
        tatil(1, "Yıllık İzin", 70, 0, 0);
        tatil(3, "Rapor", 72, 0, 1);
        tatil(4, "Bayram", 73, 0, 2);
        tatil(5, "Saatlik", 74, 1, 3);
        // The only holiday with a fixed length: 240 minutes of leave, whatever the day requires.
        tatil(6, "Yarım Gün", 75, 0, 0, 240);

        p.id = 7;
        p.kartNo = "1001";
        p.adi = "Ali";
        p.soyadi = "Veli";
        p.grupId = 1;
        // A monthly wage of 16200. Since 16200 = 30 × 540, a minute of a 540-minute day is worth
        // 1. With gunluk=480 a minute is worth 16200 / (30 × 480) = 1.125, so 240 leave minutes
        // pay 270.
        v.ucretler = {{1, QDate(2023, 1, 1), 16200, {}}};
    }

    // Applies one setting, written "name" or "name=value", to the rules or to the person's data.
    // gun anchors settings that place leave or plans on a date. An unknown name ends the run
    // through qFatal, so a misspelt setting cannot pass silently.
    void uygula(const QString &ayar, QDate gun)
    {
        const QStringList a = ayar.split('=');
        const QString ad = a[0];
        GunlukHesap &gh = k.gunlukHesaplar[100];
        // Adds a penalty rule on calculation 100 over bas-son, paying to bordro. Its id follows
        // the list size. A non-zero sabit is charged as given: gecSabit charges 60 for 40 late
        // minutes.
        auto kural = [&](int tip, const QString &bas, const QString &son, int bordro, int sabit) {
            CezaKurali c;
            c.id = int(k.cezalar.size()) + 1;
            c.gunlukHesapId = 100;
            c.hesapTipi = tip;
            c.basla = dk(bas);
            c.bitis = dk(son);
            c.bordroId = bordro;
            c.cezaMiktari = sabit;
            c.carpan = 100;
            k.cezalar.append(c);
        };
        // In the cases, this extra calculation lets overtime fill the day's missing minutes before
        // the rest is paid as overtime.
        if (ad == "ek")
            k.ekHesaplar.insert(100, {2, 1});
        else if (ad == "max240")
            k.bordrolar[0].max = 240;
        else if (ad == "min60")
            k.bordrolar[1].min = 60;
        else if (ad == "plan") // plan=dayOffset,group
            v.ozelPlanlar.insert(gun.addDays(a[1].section(',', 0, 0).toInt()), a[1].section(',', 1).toInt());
        else if (ad == "mola")
            k.molalar.append({int(k.molalar.size()) + 1, 100, dk(a[1].left(5)), dk(a[1].mid(6))});
        else if (ad == "geceMola")
            k.molalar.append({int(k.molalar.size()) + 1, 200, dk(a[1].left(5)), dk(a[1].mid(6))});
        else if (ad == "gunluk")
            k.gruplar[1].gunlukDakika = a[1].toInt();
        else if (ad == "ceza")
            k.gruplar[1].cezaSuresi = a[1];
        else if (ad == "izin")
            v.izinler.append({int(v.izinler.size()) + 1, gun, a[1].toInt(), false, 0, 0});
        else if (ad == "saatlik") // saatlik=type,hh:mm-hh:mm
            v.izinler.append({int(v.izinler.size()) + 1, gun, a[1].section(',', 0, 0).toInt(), true,
                              dk(a[1].section(',', 1).left(5)), dk(a[1].section(',', 1).mid(6))});
        else if (ad == "toleranssiz")
            gh.gecErkenHesaplama = 1;
        else if (ad == "kayan")
            gh.hesapTipi = 1;
        else if (ad == "gec")
            kural(2, "08:00", "09:00", 80, 0);
        else if (ad == "gecSabit")
            kural(2, "08:00", "09:00", 80, 60);
        else if (ad == "erken")
            kural(3, "16:00", "17:00", 81, 0);
        else if (ad == "devCeza")
            kural(1, "08:00", "17:00", 82, 0);
        else if (ad == "gece0") {
            // Group 40: a night shift 22:00-06:00 that belongs to the day it starts on.
            k.gunlukHesaplar.insert(400, gunluk(400, "21:00", "22:00", "06:00", "22:00", "06:00"));
            // Group 40 has no vardiyaGun, so its 22:00-06:00 shift belongs to the day it starts on
            // and keeps the group's 540 required minutes.
            k.vardiyalar.append({4, 40, 400, dk("21:00"), dk("23:00")});
            k.bordrolar.append(pencere(5, 400, 1, 1, "22:00", "06:00", 540, 100));
        } else if (ad == "ds0") {
            // Absence hours of type 1 with 0 minutes make the day require nothing. The rows of
            // absence, penalty and required time are still written, with zeros.
            gh.devamsizlikSaatTipi = 1;
            gh.devamsizlikSaati = 0;
        } else if (ad == "ilk")
            ilkGirisSonCikis = true;
        else
            qFatal("unknown setting %s", qPrintable(ad));
    }

    // "[+-n ]hh:mm-hh:mm" with either side empty when missing; the offset in days from `gun`.
    void hareket(const QString &metin, QDate gun)
    {
        // In "-1 21:30-06:00" the number before the space is a day offset, so the movement lies on
        // the day before gun. Without a space the offset stays 0.
        QString m = metin.trimmed();
        int ofset = 0;
        if (m.contains(' ')) {
            ofset = m.section(' ', 0, 0).toInt();
            m = m.section(' ', 1);
        }
        // An empty side, as in "08:00-" or "-17:00", is stored as -1. Given times are stored in
        // seconds of the day, so 08:00 becomes 28800.
        const QString g = m.section('-', 0, 0), c = m.section('-', 1);
        v.hareketler.append({qint64(v.hareketler.size()) + 1, gun.addDays(ofset), g.isEmpty() ? -1 : dk(g) * 60,
                             c.isEmpty() ? -1 : dk(c) * 60});
    }

    QStringList hesapla(QDate gun, const QDateTime &an = {})
    {
        // Prepared after every setting has changed the rules, right before the calculation reads
        // them.
        k.hazirla();
        // The person takes group 1's settings and the wage valid on gun before Hesapla runs. An
        // empty an means no moment of calculation.
        GrupAyarlariniUygula(p, k.gruplar[1]);
        UcretleriAl(p, v, gun);
        HesapCiktisi c;
        Hesapla(k, p, v, gun, ilkGirisSonCikis, c, an);
        QStringList satirlar;
        for (const auto &s : c.satirlar) {
            // A row for another person or day adds a marker line, so such a row always fails the
            // comparison.
            if (s.personelId != 7 || s.tarih != gun)
                satirlar << "row of another person or day";
            // Each row becomes bordro|minutes|amount|description|entry|exit|row
            // number|etkisizUcret, with "-" for missing minutes. The expected strings in the
            // tables use this layout.
            satirlar << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(s.bordroId)
                            .arg(s.dakika ? QString::number(*s.dakika) : "-")
                            .arg(s.miktar.metin(), s.aciklama, s.giris, s.cikis)
                            .arg(s.satirno)
                            .arg(s.etkisizUcret);
        }
        // Log lines follow the rows, so a case without a plan finds its message in the same list.
        satirlar += c.log;
        return satirlar;
    }
};

// The rows of a day of the workplace with a case's settings and movements, calculated at `an`.
QStringList gununSatirlari(QDate gun, const QStringList &ayarlar, const QStringList &hareketler,
                           const QDateTime &an = {})
{
    // A fresh workplace per call keeps one case's settings out of the next.
    Isyeri i;
    for (const auto &a : ayarlar)
        i.uygula(a, gun);
    for (const auto &h : hareketler)
        i.hareket(h, gun);
    return i.hesapla(gun, an);
}

const QString gerekli540 = "1001|540|0|Çalışılması Gereken Süre|||0|0";
// A worked-time row on bordro 1 by default, or 2 for overtime. Times are in hh:mm:ss, and satir
// numbers the movement it comes from, starting at 0.
QString normal(int dakika, const QString &miktar, const QString &giris, const QString &cikis, int satir = 0,
               int bordro = 1)
{
    return QString("%1|%2|%3|BORDRO HESAP (NORMAL)|%4|%5|%6|0").arg(bordro).arg(dakika).arg(miktar, giris, cikis).arg(satir);
}
// Absence on bordro 50. The amount is the negated minutes, which fits only days where a minute is
// worth 1; etkisizUcret is 1.
QString devamsizlik(int dakika)
{
    return QString("50|%1|-%1|DEVAMSIZLIK|||0|1").arg(dakika);
}

} // namespace

class tst_PuantajGun : public QObject
{
    Q_OBJECT

private slots:
    void gun_data();
    void gun();
    void bitmemisGun_data();
    void bitmemisGun();
    void gecmisGunler_data();
    void gecmisGunler();
    void molaIzinBirlestir_data();
    void molaIzinBirlestir();
};

void tst_PuantajGun::gun_data()
{
    QTest::addColumn<QDate>("gun");
    QTest::addColumn<QStringList>("ayarlar");
    QTest::addColumn<QStringList>("hareketler");
    QTest::addColumn<QStringList>("satirlar");
    const QDate d(2024, 1, 10);
    const QString g800 = "08:00:00", c1700 = "17:00:00";

    // 08:05 is before the 08:10 late limit and 16:55 is after the 16:50 early limit. The full 540
    // count, while the row shows the real times.
    QTest::newRow("normal day, both ends snapped") << d << QStringList{} << QStringList{"08:05-16:55"}
                                                   << QStringList{gerekli540, normal(540, "540", "08:05:00", "16:55:00")};
    QTest::newRow("late inside the tolerance") << d << QStringList{} << QStringList{"08:10-17:00"}
                                               << QStringList{gerekli540, normal(540, "540", "08:10:00", c1700)};
    // 08:30 misses the tolerance: 17:00 - 08:30 = 510 worked and 540 - 510 = 30 absent.
    QTest::newRow("late outside the tolerance")
        << d << QStringList{} << QStringList{"08:30-17:00"}
        << QStringList{gerekli540, normal(510, "510", "08:30:00", c1700), devamsizlik(30)};
    // The 17:00-19:00 part falls in the overtime window: 120 minutes at 150 % give the amount 180
    // on bordro 2.
    QTest::newRow("overtime at 150 %")
        << d << QStringList{} << QStringList{"08:00-19:00"}
        << QStringList{gerekli540, normal(540, "540", g800, "19:00:00"), normal(120, "180", g800, "19:00:00", 0, 2)};
    // With ek, 30 of the 120 overtime minutes fill the late start. That leaves 90 minutes at 150
    // %, an amount of 135.
    QTest::newRow("overtime makes up the missing minutes")
        << d << QStringList{"ek"} << QStringList{"08:30-19:00"}
        << QStringList{gerekli540, normal(510, "510", "08:30:00", "19:00:00"), normal(30, "30", "08:30:00", "19:00:00"),
                       normal(90, "135", "08:30:00", "19:00:00", 0, 2)};
    // Only 20 overtime minutes (17:00-17:20) exist to fill the 60 missing. So 20 move over,
    // overtime keeps 0, and 540 - 480 - 20 = 40 stay absent.
    QTest::newRow("extra calculation limited by the source")
        << d << QStringList{"ek"} << QStringList{"09:00-17:20"}
        << QStringList{gerekli540, normal(480, "480", "09:00:00", "17:20:00"), normal(20, "20", "09:00:00", "17:20:00"),
                       normal(0, "0", "09:00:00", "17:20:00", 0, 2), devamsizlik(40)};
    // A Max of 240 caps the normal window, so 300 of the 540 worked minutes become absence.
    QTest::newRow("window Max") << d << QStringList{"max240"} << QStringList{"08:00-17:00"}
                                << QStringList{gerekli540, normal(240, "240", g800, c1700), devamsizlik(300)};
    // Thirty overtime minutes are below the Min of 60 and write no overtime row. With 60 minutes
    // (next row) the row appears, with 60 × 1.5 = 90.
    QTest::newRow("window Min not reached") << d << QStringList{"min60"} << QStringList{"08:00-17:30"}
                                            << QStringList{gerekli540, normal(540, "540", g800, "17:30:00")};
    QTest::newRow("window Min reached")
        << d << QStringList{"min60"} << QStringList{"08:00-18:00"}
        << QStringList{gerekli540, normal(540, "540", g800, "18:00:00"), normal(60, "90", g800, "18:00:00", 0, 2)};
    // No movement at all gives a whole-day absence, then a penalty row of 0, then the required
    // row. This order differs from the worked days.
    QTest::newRow("no movement: full-day absence")
        << d << QStringList{} << QStringList{}
        << QStringList{devamsizlik(540), "60|0|0|CEZA|||0|0", gerekli540};
    // The night movement lies on the day before and starts after the 21:00 first entry, so 480
    // minutes count. The day shift of the day before is not counted.
    QTest::newRow("night shift across midnight")
        << d << QStringList{"plan=0,20"} << QStringList{"-1 21:30-06:00", "-1 08:00-17:00"}
        << QStringList{"1001|480|0|Çalışılması Gereken Süre|||0|0", normal(480, "480", "21:30:00", "06:00:00")};
    // With plan=1,20, tonight's 21:30 movement belongs to the next day's night shift. The base day
    // counts only 08:00-17:00.
    QTest::newRow("a movement of the next night is not counted today")
        << d << QStringList{"plan=1,20"} << QStringList{"08:00-17:00", "21:30-06:00"}
        << QStringList{gerekli540, normal(540, "540", g800, c1700)};
    // Each movement gives its own row, numbered 0 and 1. The unworked 12:00-13:00 gives 60 absent.
    QTest::newRow("several movements")
        << d << QStringList{} << QStringList{"08:00-12:00", "13:00-17:00"}
        << QStringList{gerekli540, normal(240, "240", g800, "12:00:00"), normal(240, "240", "13:00:00", c1700, 1),
                       devamsizlik(60)};
    QTest::newRow("first entry to last exit")
        << d << QStringList{"ilk"} << QStringList{"08:00-12:00", "13:00-17:00"}
        << QStringList{gerekli540, normal(540, "540", g800, c1700)};
    // With ilk, the open 13:00 entry ends the span: 08:00-13:00 = 300 worked and 240 absent.
    QTest::newRow("first entry to last exit, exit missing")
        << d << QStringList{"ilk"} << QStringList{"08:00-12:00", "13:00-"}
        << QStringList{gerekli540, normal(300, "300", g800, "13:00:00"), devamsizlik(240)};
    // A movement missing its exit or its entry counts nothing. The whole day is absent, without
    // the penalty row of a day without movement.
    QTest::newRow("missing exit") << d << QStringList{} << QStringList{"08:00-"}
                                  << QStringList{gerekli540, devamsizlik(540)};
    QTest::newRow("missing entry") << d << QStringList{} << QStringList{"-17:00"}
                                   << QStringList{gerekli540, devamsizlik(540)};
    QTest::newRow("entry at midnight of the base day")
        << d << QStringList{"plan=0,30"} << QStringList{"00:00-04:15"}
        << QStringList{gerekli540, normal(240, "240", "00:00:00", "04:15:00"), devamsizlik(300)};
    // This day is before the weekly plan starts, so the only line is the log message with card
    // number and name.
    QTest::newRow("no plan") << QDate(2023, 12, 31) << QStringList{} << QStringList{"08:00-17:00"}
                             << QStringList{"1001 - Ali Veli    --- [31.12.2023] Vardiyası bulunamadı"};
    QTest::newRow("shift group without windows gives nothing")
        << d << QStringList{"plan=0,99"} << QStringList{"08:00-17:00"}
                                                 << QStringList{};

    // Breaks and hourly leave.
    QTest::newRow("break inside the work time")
        << d << QStringList{"mola=12:00-13:00"} << QStringList{"08:00-17:00"}
        << QStringList{gerekli540, normal(240, "240", g800, c1700), normal(240, "240", g800, c1700), devamsizlik(60)};
    // The window starts at 22:00. With breaks 23:00-23:30 and 02:00-02:30, it counts 22:00-23:00 =
    // 60, 23:30-02:00 = 150 and 02:30-06:00 = 210. That is 420 of 480, so 60 are absent.
    QTest::newRow("night shift breaks before and after midnight")
        << d << QStringList{"plan=0,20", "geceMola=23:00-23:30", "geceMola=02:00-02:30"} << QStringList{"-1 21:30-06:00"}
        << QStringList{"1001|480|0|Çalışılması Gereken Süre|||0|0", normal(60, "60", "21:30:00", "06:00:00"),
                       normal(150, "150", "21:30:00", "06:00:00"), normal(210, "210", "21:30:00", "06:00:00"),
                       devamsizlik(60)};
    // The break splits the 11:00-14:00 leave into two 60-minute rows. Work keeps 08:00-11:00 and
    // 14:00-17:00, 180 each. 540 - 360 - 120 = 60 stay absent.
    const QString izin60 = "70|60|60|İZİN [Gün içi izin] |||0|0";
    QTest::newRow("break cuts hourly leave of one type")
        << d << QStringList{"mola=12:00-13:00", "saatlik=1,11:00-14:00"} << QStringList{"08:00-17:00"}
        << QStringList{gerekli540, izin60, izin60, normal(180, "180", g800, c1700), normal(180, "180", g800, c1700),
                       devamsizlik(60)};
    // 300 leave minutes plus 240 worked make the full 540, so there is no absence.
    QTest::newRow("hourly leave after the work")
        << d << QStringList{"saatlik=1,12:00-17:00"} << QStringList{"08:00-12:00"}
        << QStringList{gerekli540, "70|300|300|İZİN [Gün içi izin] |||0|0", normal(240, "240", g800, "12:00:00")};
    QTest::newRow("hourly leave only") << d << QStringList{"saatlik=1,08:00-12:00"} << QStringList{}
                                       << QStringList{gerekli540};

    // Full-day leave and holidays (one minute is worth 1.125 on the 08:00 day).
    QTest::newRow("manual 04:00 leave, 45-minute penalty rounds 22.5 to 22")
        << d << QStringList{"gunluk=480", "ceza=00:45:00", "izin=6"} << QStringList{}
        << QStringList{"75|240|270|İZİN  (Yarım Gün)|||0|0", "50|240|-270|DEVAMSIZLIK|||0|1", "60|22|-24.75|CEZA|||0|0",
                       "1001|480|0|Çalışılması Gereken Süre|||0|0"};
    // The penalty follows the absent share: 45 × 240 / 480 = 22.5 and 15 × 240 / 480 = 7.5. These
    // become 22 and 8, the even neighbour in both cases. At 1.125 a minute they give 24.75 and 9.
    QTest::newRow("manual 04:00 leave, 15-minute penalty rounds 7.5 to 8")
        << d << QStringList{"gunluk=480", "ceza=00:15:00", "izin=6"} << QStringList{}
        << QStringList{"75|240|270|İZİN  (Yarım Gün)|||0|0", "50|240|-270|DEVAMSIZLIK|||0|1", "60|8|-9|CEZA|||0|0",
                       "1001|480|0|Çalışılması Gereken Süre|||0|0"};
    // Kind 0 leave pays the whole 540. Without movement the leave row comes before the required
    // row; with movement it comes after, and worked time still counts.
    QTest::newRow("leave kind 0 without movement") << d << QStringList{"izin=1"} << QStringList{}
                                                   << QStringList{"70|540|540|İZİN  (Yıllık İzin)|||0|0", gerekli540};
    QTest::newRow("leave kind 0 with movement")
        << d << QStringList{"izin=1"} << QStringList{"08:00-12:00"}
        << QStringList{gerekli540, "70|540|540|İZİN  (Yıllık İzin)|||0|0", normal(240, "240", g800, "12:00:00")};
    QTest::newRow("leave kind 1 without movement") << d << QStringList{"izin=3"} << QStringList{}
                                                   << QStringList{"72|540|540|İZİN  (Rapor)|||0|0", gerekli540};
    // Kind 1 leave with movement writes no worked-time row and marks its leave row with
    // etkisizUcret 1.
    QTest::newRow("leave kind 1 with movement: no worked time")
        << d << QStringList{"izin=3"} << QStringList{"08:00-17:00"}
        << QStringList{gerekli540, "72|540|540|İZİN  (Rapor)|||0|1"};
    // A kind 2 holiday without work gives nothing of its own: the day is absent, as with no leave.
    QTest::newRow("holiday kind 2 without movement: absence")
        << d << QStringList{"izin=4"} << QStringList{}
        << QStringList{devamsizlik(540), "60|0|0|CEZA|||0|0", gerekli540};
    QTest::newRow("holiday kind 2 worked")
        << d << QStringList{"izin=4"} << QStringList{"08:00-17:00"}
        << QStringList{gerekli540, "73|540|540|İZİN  (Bayram)|||0|0", normal(540, "540", g800, c1700)};
    QTest::newRow("kind 3 without movement") << d << QStringList{"izin=5"} << QStringList{}
                                             << QStringList{"74|540|-540|İZİN  (Saatlik)|||0|1", gerekli540};
    // Kind 3 writes negative amounts. With 240 worked, the missing 300 become one hourly-leave row
    // instead of absence.
    QTest::newRow("kind 3: missing minutes become hourly leave")
        << d << QStringList{"izin=5"} << QStringList{"08:00-12:00"}
        << QStringList{gerekli540, normal(240, "240", g800, "12:00:00"), "74|300|-300|Saatlik İzin|||0|1"};
    QTest::newRow("full-day absence of 0 minutes still writes its rows")
        << d << QStringList{"ds0", "ceza=00:45:00"} << QStringList{}
        << QStringList{"50|0|0|DEVAMSIZLIK|||0|1", "60|0|0|CEZA|||0|0", "1001|0|0|Çalışılması Gereken Süre|||0|0"};
    // A full-day absence with cezaSuresi 00:45:00 carries a 45-minute penalty at 1 a minute.
    QTest::newRow("full-day absence with penalty")
        << d << QStringList{"ceza=00:45:00"} << QStringList{}
        << QStringList{devamsizlik(540), "60|45|-45|CEZA|||0|0", gerekli540};

    // Penalty rules.
    QTest::newRow("late penalty") << d << QStringList{"toleranssiz", "gec"} << QStringList{"08:40-17:00"}
                                  << QStringList{gerekli540, "80|40|-40|Ceza [Geç Gelme]|08:40:00|17:00:00|0|0",
                                                 normal(500, "500", "08:40:00", c1700), devamsizlik(40)};
    // Without tolerance, the late rule over 08:00-09:00 charges 40 minutes for an 08:40 entry. The
    // 08:30-08:45 break removes 10 of them, leaving 30. Work then starts at 08:45, giving 495
    // worked and 45 absent.
    QTest::newRow("late penalty excused by a break")
        << d << QStringList{"toleranssiz", "gec", "mola=08:30-08:45"} << QStringList{"08:40-17:00"}
        << QStringList{gerekli540, "80|30|-30|Ceza [Geç Gelme]|08:40:00|17:00:00|0|0",
                       normal(495, "495", "08:40:00", c1700), devamsizlik(45)};
    // 09:10 is past the rule's 09:00 end, so no penalty row is written, only 470 worked and 70
    // absent.
    QTest::newRow("late outside the rule's window")
        << d << QStringList{"toleranssiz", "gec"} << QStringList{"09:10-17:00"}
        << QStringList{gerekli540, normal(470, "470", "09:10:00", c1700), devamsizlik(70)};
    QTest::newRow("no late penalty on a sliding shift")
        << d << QStringList{"toleranssiz", "gec", "kayan"} << QStringList{"08:40-17:00"}
        << QStringList{gerekli540, normal(500, "500", "08:40:00", c1700), devamsizlik(40)};
    QTest::newRow("fixed late penalty") << d << QStringList{"toleranssiz", "gecSabit"} << QStringList{"08:40-17:00"}
                                        << QStringList{gerekli540, "80|60|-60|Ceza [Geç Gelme s]|08:40:00|17:00:00|0|0",
                                                       normal(500, "500", "08:40:00", c1700), devamsizlik(40)};
    // 16:30 lies inside the early rule's 16:00-17:00 window, charging the 30 minutes before the
    // shift end.
    QTest::newRow("early-leave penalty") << d << QStringList{"toleranssiz", "erken"} << QStringList{"08:00-16:30"}
                                         << QStringList{gerekli540, "81|30|-30|Ceza [Erken Çıkma]|08:00:00|16:30:00|0|0",
                                                        normal(510, "510", g800, "16:30:00"), devamsizlik(30)};
    // The absence rule charges the uncovered 12:00-17:00, 300 minutes, on bordro 82 next to the
    // absence row.
    QTest::newRow("absence penalty over the uncovered time")
        << d << QStringList{"devCeza"} << QStringList{"08:00-12:00"}
        << QStringList{gerekli540, normal(240, "240", g800, "12:00:00"), devamsizlik(300),
                       "82|300|-300|DEVAMSIZLIK CEZASI|||0|0"};
}

void tst_PuantajGun::gun()
{
    QFETCH(QDate, gun);
    QFETCH(QStringList, ayarlar);
    QFETCH(QStringList, hareketler);
    QFETCH(QStringList, satirlar);
    const QStringList sonuc = gununSatirlari(gun, ayarlar, hareketler);
    // On a mismatch the actual rows are printed whole, one per line, so expected lists can be read
    // off them.
    if (sonuc != satirlar)
        qDebug().noquote() << sonuc.join("\n");
    QCOMPARE(sonuc, satirlar);
}

// The moment of the calculation: a day whose shift has not ended is not judged for the time
// still to come (no absence, no early leaving, lateness only once it happened); worked time and
// leave up to the moment count; after the shift's end the day is as any other.
void tst_PuantajGun::bitmemisGun_data()
{
    QTest::addColumn<QDate>("gun");
    QTest::addColumn<QStringList>("ayarlar");
    QTest::addColumn<QStringList>("hareketler");
    QTest::addColumn<QDateTime>("an");
    QTest::addColumn<QStringList>("satirlar");
    const QDate d(2024, 1, 10);
    const auto saat = [](QDate gun, const char *hhmm) { return QDateTime(gun, QTime::fromString(hhmm, "HH:mm")); };
    const QString gerekli480 = "1001|480|0|Çalışılması Gereken Süre|||0|0";

    // Day shift 08:00-17:00, in at 07:39 and not out yet.
    QTest::newRow("day shift, morning punch, at 12:00")
        << d << QStringList{} << QStringList{"07:39-"} << saat(d, "12:00") << QStringList{gerekli540};
    QTest::newRow("day shift, morning punch, at 18:00")
        << d << QStringList{} << QStringList{"07:39-"} << saat(d, "18:00") << QStringList{gerekli540, devamsizlik(540)};
    // At 12:30 the 07:39-12:00 movement counts 240 from the 08:00 start. Absence, early leave and
    // the absence penalty wait for the shift's end.
    QTest::newRow("day shift, out for lunch, at 12:30: worked time counts, nothing judged")
        << d << QStringList{"toleranssiz", "erken", "devCeza"} << QStringList{"07:39-12:00"} << saat(d, "12:30")
        << QStringList{gerekli540, normal(240, "240", "07:39:00", "12:00:00")};
    // At exactly 17:00 the shift counts as over. 12:00-17:00 becomes 300 absent and draws the
    // absence penalty.
    QTest::newRow("day shift, out for lunch, at 17:00: judged")
        << d << QStringList{"toleranssiz", "erken", "devCeza"} << QStringList{"07:39-12:00"} << saat(d, "17:00")
        << QStringList{gerekli540, normal(240, "240", "07:39:00", "12:00:00"), devamsizlik(300),
                       "82|300|-300|DEVAMSIZLIK CEZASI|||0|0"};
    // A late entry that already happened is charged at once. Its penalty row has no exit time yet.
    QTest::newRow("late entry that happened is judged at 12:00")
        << d << QStringList{"toleranssiz", "gec"} << QStringList{"08:40-"} << saat(d, "12:00")
        << QStringList{gerekli540, "80|40|-40|Ceza [Geç Gelme]|08:40:00||0|0"};
    QTest::newRow("no punch yet at 12:00")
        << d << QStringList{"ceza=00:45:00"} << QStringList{} << saat(d, "12:00") << QStringList{gerekli540};
    // With no punch at the shift end, the whole-day absence and its 45-minute penalty appear.
    QTest::newRow("no punch at the shift's end")
        << d << QStringList{"ceza=00:45:00"} << QStringList{} << saat(d, "17:00")
        << QStringList{devamsizlik(540), "60|45|-45|CEZA|||0|0", gerekli540};
    // At 16:45 the shift still runs, so leaving at 16:30 is not early yet; from 17:00 it is.
    QTest::newRow("out at 16:30, at 16:45: not early yet")
        << d << QStringList{"toleranssiz", "erken"} << QStringList{"08:00-16:30"} << saat(d, "16:45")
        << QStringList{gerekli540, normal(510, "510", "08:00:00", "16:30:00")};
    QTest::newRow("out at 16:30, at 17:00: early")
        << d << QStringList{"toleranssiz", "erken"} << QStringList{"08:00-16:30"} << saat(d, "17:00")
        << QStringList{gerekli540, "81|30|-30|Ceza [Erken Çıkma]|08:00:00|16:30:00|0|0",
                       normal(510, "510", "08:00:00", "16:30:00"), devamsizlik(30)};
    // Three days ahead, the leave's 240 minutes already count but the other 300 are not judged.
    // Once the day is over, they are absence.
    QTest::newRow("a day to come: leave counts, its rest is not judged")
        << d << QStringList{"izin=6"} << QStringList{} << saat(d.addDays(-3), "09:00")
        << QStringList{"75|240|240|İZİN  (Yarım Gün)|||0|0", gerekli540};
    QTest::newRow("the same leave once the day is over")
        << d << QStringList{"izin=6"} << QStringList{} << saat(d, "17:00")
        << QStringList{"75|240|240|İZİN  (Yarım Gün)|||0|0", devamsizlik(300), gerekli540};

    // Night shift 22:00-06:00 (group 20) that the next day's plan owns: tonight's shift is the
    // day after's.
    QTest::newRow("night shift starting tonight, at 12:00")
        << d.addDays(1) << QStringList{"plan=0,20"} << QStringList{} << saat(d, "12:00") << QStringList{gerekli480};
    // At 03:00 the 21:50 entry is inside the running shift, which the next day owns, so nothing is
    // counted or judged yet.
    QTest::newRow("night shift in at 21:50, at 03:00")
        << d.addDays(1) << QStringList{"plan=0,20"} << QStringList{"-1 21:50-"} << saat(d.addDays(1), "03:00")
        << QStringList{gerekli480};
    // By 07:00 the 06:00 end has passed. With no punch the whole 480 are absent; with 21:50-06:00
    // (next row) the 480 count.
    QTest::newRow("night shift, the next morning at 07:00")
        << d.addDays(1) << QStringList{"plan=0,20"} << QStringList{} << saat(d.addDays(1), "07:00")
        << QStringList{"50|480|-480|DEVAMSIZLIK|||0|1", "60|0|0|CEZA|||0|0", gerekli480};
    QTest::newRow("night shift in at 21:50 and out at 06:00, the next morning at 07:00")
        << d.addDays(1) << QStringList{"plan=0,20"} << QStringList{"-1 21:50-06:00"} << saat(d.addDays(1), "07:00")
        << QStringList{gerekli480, normal(480, "480", "21:50:00", "06:00:00")};
    // Night shift 22:00-06:00 (group 40) owned by the day it starts on.
    QTest::newRow("night shift of today, at 12:00")
        << d << QStringList{"gece0", "plan=0,40"} << QStringList{} << saat(d, "12:00") << QStringList{gerekli540};
    // Group 40's night belongs to the base day. At 12:00 of the next day it is over and, with no
    // punch, absent in full against the group's 540.
    QTest::newRow("night shift of yesterday, at 12:00")
        << d << QStringList{"gece0", "plan=0,40"} << QStringList{} << saat(d.addDays(1), "12:00")
        << QStringList{devamsizlik(540), "60|0|0|CEZA|||0|0", gerekli540};
    // The 22:00-06:00 night on group 40 counts 480 against the group's 540 required minutes,
    // leaving 60 absent.
    QTest::newRow("night shift of today, the next morning at 07:00")
        << d << QStringList{"gece0", "plan=0,40"} << QStringList{"22:00-06:00"} << saat(d.addDays(1), "07:00")
        << QStringList{gerekli540, normal(480, "480", "22:00:00", "06:00:00"), devamsizlik(60)};
}

void tst_PuantajGun::bitmemisGun()
{
    QFETCH(QDate, gun);
    QFETCH(QStringList, ayarlar);
    QFETCH(QStringList, hareketler);
    QFETCH(QDateTime, an);
    QFETCH(QStringList, satirlar);
    const QStringList sonuc = gununSatirlari(gun, ayarlar, hareketler, an);
    if (sonuc != satirlar)
        qDebug().noquote() << sonuc.join("\n");
    QCOMPARE(sonuc, satirlar);
}

void tst_PuantajGun::gecmisGunler_data()
{
    // Reuses every row of gun_data, so each whole-day case is checked again at later moments.
    gun_data();
}

// A day whose shifts are over is the same whenever it is calculated: every day of the table
// above gives its rows at any moment of the next day or later, as with no moment at all.
void tst_PuantajGun::gecmisGunler()
{
    QFETCH(QDate, gun);
    QFETCH(QStringList, ayarlar);
    QFETCH(QStringList, hareketler);
    QFETCH(QStringList, satirlar);
    // The moments run from midnight after the day to three years later. Each must give the rows
    // the table expects without any moment.
    for (const QDateTime &an : {QDateTime(gun.addDays(1), QTime(0, 0)), QDateTime(gun.addDays(1), QTime(12, 0)),
                                QDateTime(gun.addDays(2), QTime(7, 0)), QDateTime(gun.addYears(3), QTime(9, 30))})
        QCOMPARE(gununSatirlari(gun, ayarlar, hareketler, an), satirlar);
}

void tst_PuantajGun::molaIzinBirlestir_data()
{
    QTest::addColumn<QStringList>("molalar");
    QTest::addColumn<QStringList>("izinler"); // "type,hh:mm-hh:mm"
    // Merged spans as "start-end" in minutes, followed by L with the leave type, or B for a break.
    QTest::addColumn<QStringList>("araliklar");
    // The 720-780 break cuts the 660-840 leave into 660-720 and 780-840.
    QTest::newRow("break inside a leave of one type")
        << QStringList{"12:00-13:00"} << QStringList{"1,11:00-14:00"}
        << QStringList{"660-720 L1", "720-780 B", "780-840 L1"};
    QTest::newRow("two types, a break still to come")
        << QStringList{"15:00-15:30"} << QStringList{"1,09:00-11:00", "2,10:00-12:00"}
        << QStringList{"540-660 L1", "660-720 L2", "900-930 B"};
    QTest::newRow("two types, no break left")
        << QStringList{} << QStringList{"1,09:00-11:00", "2,10:00-12:00"} << QStringList{"540-600 L1", "600-720 L2"};
    // Overlapping leaves of the same type join into one span, 540-720.
    QTest::newRow("same type merges") << QStringList{} << QStringList{"1,09:00-11:00", "1,10:00-12:00"}
                                      << QStringList{"540-720 L1"};
    QTest::newRow("leave inside a break is dropped") << QStringList{"12:00-13:00"} << QStringList{"1,12:10-12:50"}
                                                     << QStringList{"720-780 B"};
    QTest::newRow("leave after a break keeps its start") << QStringList{"12:00-13:00"} << QStringList{"1,15:00-16:00"}
                                                         << QStringList{"720-780 B", "900-960 L1"};
}

void tst_PuantajGun::molaIzinBirlestir()
{
    QFETCH(QStringList, molalar);
    QFETCH(QStringList, izinler);
    QFETCH(QStringList, araliklar);
    QVector<MolaAraligi> m;
    for (const auto &s : molalar)
        m.append({dk(s.left(5)), dk(s.mid(6))});
    QVector<SaatlikIzin> l;
    for (const auto &s : izinler) {
        SaatlikIzin z;
        z.tatilId = s.section(',', 0, 0).toInt();
        z.basla = dk(s.section(',', 1).left(5));
        z.bitis = dk(s.section(',', 1).mid(6));
        l.append(z);
    }
    QStringList sonuc;
    // The result is printed in the order MolaIzinAl returns it, so the expected lists also fix
    // that order.
    for (const auto &a : MolaIzinAl(m, l))
        sonuc << QString("%1-%2 %3").arg(a.basla).arg(a.bitis).arg(a.izinMi() ? "L" + QString::number(a.tatilId) : "B");
    QCOMPARE(sonuc, araliklar);
}

QTEST_GUILESS_MAIN(tst_PuantajGun)
#include "tst_puantajgun.moc"
