// rvbench yemek: the cafeteria punch import of a month of a large workforce (N persons, default
// 2,000, each with a lunch and a night-meal right; a lunch punch every working day, a night-meal
// punch every fourth, some refused), the bulk meal rights and prices over all persons, and the
// door-pass copy of a month of passes; each against a bulk load of the same rows alone in the same
// run. Prints times, SQL statements per row, the "SELECT 1" round trip and peak memory.
#include "bench/BenchRegistry.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/AccessAktarimDeposu.h"
#include "terminals/YemekhaneAktarimDeposu.h"
#include "terminals/YemekhaneDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// Seeds persons with two meal rights each, a lunch and a night meal, then times three operations
// against plain bulk loads in the same database. The first is the cafeteria import of punches
// bulk-loaded into yemekhane_transfer. Its output rows are read back as text and bulk-loaded three
// times into a copy table as the floor. The second is bulk meal rights and prices, both applied to
// one person list resolved once. The third is the door-pass copy of rows bulk-loaded into
// access_hareketler. Bas and Gunler give the 22 days from 2024-03-01 that the punches and passes
// cover.
const QDate Bas(2024, 3, 1);
constexpr int Gunler = 22;

// Each person gets a six-digit card number and two rights for 2024, meal 1 and meal 2, one each.
// The night meal's span 22:00 to 02:00 crosses midnight.
bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList personel, haklar;
    for (int i = 1; i <= kisi; ++i) {
        personel << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', '2015-06-10')").arg(i).arg(i, 6, 10, QLatin1Char('0'));
        haklar
            << QStringLiteral("(%1, '2024-01-01', '2024-12-31', 1, 1), (%1, '2024-01-01', '2024-12-31', 2, 1)").arg(i);
    }
    QString hata;
    if (!Db::exec(db,
                  QStringLiteral("insert into yemekhaneogunler (id, Adi, Basla, Bitis) values (1, 'Öğle', '11:30', "
                                 "'14:00'), (2, 'Gece', '22:00', '02:00')"),
                  {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    return insertRows(db, QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, GirisTarihi) values "),
                      personel, out) &&
           insertRows(db,
                      QStringLiteral("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) "
                                     "values "),
                      haklar, out);
}

// The punches: lunch each day, a second lunch punch for every tenth person (refused), a night
// meal after midnight every fourth day.
Db::BulkRows yemekPunchlari(int kisi)
{
    // Every value, dates and times included, goes in as text; dates use the yyyy/MM/dd form.
    Db::BulkRows r({QStringLiteral("KartNo"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
                    QStringLiteral("CihazNo"), QStringLiteral("GCDurum"), QStringLiteral("NedenKodu"),
                    QStringLiteral("HataNo")});
    const auto ekle = [&](int p, const QDate &g, const QString &saat) {
        r.text(QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0')))
            .text(g.toString(QStringLiteral("yyyy/MM/dd")))
            .text(saat)
            .text(QStringLiteral("1"))
            .text(QStringLiteral("1"))
            .text(QStringLiteral("0"))
            .text(QStringLiteral("0"));
        r.endRow();
    };
    // Each day, every person punches lunch at 12:MM with MM = p % 60. Every tenth person punches
    // again at 13:MM. Persons with (p + d) % 4 == 0 get a 00:MM punch, for example person 7 on day
    // 1. For 2,000 persons over 22 days that is 44,000 lunch, 4,400 second-lunch and 11,000 night
    // punches, 59,400 in all.
    for (int d = 0; d < Gunler; ++d) {
        const QDate g = Bas.addDays(d);
        for (int p = 1; p <= kisi; ++p) {
            ekle(p, g, QStringLiteral("12:%1").arg(p % 60, 2, 10, QLatin1Char('0')));
            if (p % 10 == 0)
                ekle(p, g, QStringLiteral("13:%1").arg(p % 60, 2, 10, QLatin1Char('0')));
            if ((p + d) % 4 == 0)
                ekle(p, g, QStringLiteral("00:%1").arg(p % 60, 2, 10, QLatin1Char('0')));
        }
    }
    return r;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

int yemek(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("yemek"), &kisi, out))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchyemek"));
    if (!benchVeritabani(tohum, out))
        return 1;
    out << "seeding " << kisi << " persons..." << Qt::endl;
    QSqlDatabase db = tohum.db();
    if (!tohumla(db, kisi, out))
        return 1;
    // The punches are loaded in one transaction before any timing, so the import only reads what
    // is already there.
    const Db::BulkRows punchlar = yemekPunchlari(kisi);
    QString hata;
    if (!Db::transaction(
            db, [&](QString *e) { return Db::bulkInsert(db, QStringLiteral("yemekhane_transfer"), punchlar, e); },
            &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double birSelect = selectOneMicros(db);
    // Peak memory is reset after seeding, so the figure printed at the end covers the import and
    // the later steps.
    resetPeakMemory();

    // The cafeteria import.
    qint64 once = sessionQuestions(db);
    QElapsedTimer t;
    t.start();
    AktarimSayaclari s;
    YemekhaneAktarimDeposu depo(db);
    if (!depo.TumunuIsle(s, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double aktar = ms(t);
    // The store's own count: the statements of its writers side by side are on their connections.
    const qint64 sorgu = depo.KomutSayisi();
    const int gecis = Db::scalar(db, QStringLiteral("select count(*) from yemekhareket")).toInt();
    // qMax keeps the rates finite: a zero-time import divides by 0.001 s and zero punches by 1.
    out << "cafeteria import: " << s.IslenenKayitSayisi << " punches (" << gecis << " passes, " << s.HataliKayitSayisi
        << " refused) in " << msText(aktar) << " ms, "
        << QString::number(s.IslenenKayitSayisi / qMax(0.001, aktar / 1000), 'f', 0) << " punches/s, " << sorgu
        << " statements (" << QString::number(double(sorgu) / qMax(1, s.IslenenKayitSayisi), 'f', 4)
        << " per punch), " << depo.KullanilanYazici() << " connections" << Qt::endl;
    // The floor: the pass rows the import wrote, as one bulk load.
    const QStringList kolonlar{QStringLiteral("PersonelId"), QStringLiteral("Tarih"),         QStringLiteral("Saat"),
                               QStringLiteral("CihazNo"),    QStringLiteral("GirisMudahale"), QStringLiteral("Mesaj"),
                               QStringLiteral("OgunID"),     QStringLiteral("IzinDurumu"),    QStringLiteral("Ucret")};
    Db::BulkRows gecisler(kolonlar);
    // Reads every pass row in id order and copies each value as text, keeping NULLs as NULL. The
    // result is the load the import's output is measured against.
    if (!Db::readRows(
            db,
            QStringLiteral("select %1 from yemekhareket order by id").arg(kolonlar.join(QStringLiteral(", "))), {},
            [&](const Db::RawRow &r) {
                for (int i = 0; i < r.size(); ++i)
                    r.isNull(i) ? gecisler.null() : gecisler.text(r.text(i));
                gecisler.endRow();
            },
            &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    // Three times over, the median the measure: one load of a fraction of a second beside other
    // work takes from half to twice its usual time.
    QList<double> yuklemeler;
    for (int i = 0; i < 3; ++i) {
        // Dropping and recreating the copy table gives each of the three loads an empty table with
        // the same structure.
        Db::exec(db, QStringLiteral("drop table if exists yemekhareket_kopya"));
        Db::exec(db, QStringLiteral("create table yemekhareket_kopya like yemekhareket"));
        t.restart();
        if (!Db::transaction(
                db,
                [&](QString *e) { return Db::bulkInsert(db, QStringLiteral("yemekhareket_kopya"), gecisler, e); },
                &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        yuklemeler << ms(t);
    }
    std::sort(yuklemeler.begin(), yuklemeler.end());
    // After sorting, index 1 is the median; loads of 80, 95 and 160 ms give 95 ms.
    const double yukle = yuklemeler[1];
    out << "bulk load of " << gecisler.rowCount() << " pass rows alone: " << msText(yukle) << " ms, the median of "
        << msText(yuklemeler[0]) << ", " << msText(yuklemeler[1]) << " and " << msText(yuklemeler[2])
        << " ms (import x" << QString::number(aktar / qMax(0.001, yukle), 'f', 1) << "; x"
        << QString::number(aktar / qMax(0.001, yuklemeler[0]), 'f', 1) << " against the fastest)" << Qt::endl;

    // Bulk meal rights and prices over everyone.
    YemekhaneDeposu::TopluHakIstegi h;
    h.tarihinden = QDate(2025, 1, 1);
    h.tarihine = QDate(2025, 12, 31);
    h.ogunId = 1;
    h.kisiler.tumPersonel = true;
    // The person list is resolved once here, timed with the rights, and reused by the price step
    // below.
    QList<qint64> kisiler;
    t.restart();
    int yapilan = 0;
    if (!YemekhaneDeposu::Kisiler(db, h.kisiler, &kisiler, &hata) ||
        !YemekhaneDeposu::TopluHakUygula(db, h, kisiler, &yapilan, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    out << "bulk meal rights: " << yapilan << " persons in " << msText(ms(t)) << " ms" << Qt::endl;
    // Each person gets a pay row dated 2024-01-01, before the price date below; this insert is
    // outside the timing.
    Db::exec(db, QStringLiteral("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, DigerUcret1) select "
                                "ID, '2024-01-01', 30000, 5 from personel"));
    YemekhaneDeposu::UcretIstegi u;
    u.tarih = QDate(2024, 3, 1);
    // Only entry 2 of the price table is set, to 42.5 parsed from text.
    u.ucretler[2] = Tutar::metinden(QStringLiteral("42.5"));
    u.kisiler.tumPersonel = true;
    once = sessionQuestions(db);
    t.restart();
    if (!YemekhaneDeposu::UcretUygula(db, u, kisiler, &yapilan, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    out << "bulk meal prices: " << yapilan << " persons in " << msText(ms(t)) << " ms, "
        << sessionQuestions(db) - once - 1 << " statements" << Qt::endl;

    // A month of door passes, entry and exit per person-day, copied into the transfer table.
    Db::BulkRows kapi({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
                       QStringLiteral("CihazID"), QStringLiteral("GirisCikisDurum"), QStringLiteral("GecisTip"),
                       QStringLiteral("GirisIzin"), QStringLiteral("Aktarildi")});
    // Two rows per person and day, direction 1 at 08:00 and direction 2 at 17:00. That gives
    // 88,000 rows for 2,000 persons over 22 days, and every row has Aktarildi 0.
    for (int d = 0; d < Gunler; ++d)
        for (int p = 1; p <= kisi; ++p)
            for (int yon : {1, 2}) {
                // The values are chained in the order of the column list: person, date, time,
                // device, direction, then the three fixed values on the next line.
                kapi.number(p).date(Bas.addDays(d)).timeOfDay(yon == 1 ? 8 * 3600 : 17 * 3600).number(1).number(yon);
                kapi.number(2).number(1).number(0);
                kapi.endRow();
            }
    // Loaded in one transaction before the timer starts, so only the copy itself is measured.
    if (!Db::transaction(
            db, [&](QString *e) { return Db::bulkInsert(db, QStringLiteral("access_hareketler"), kapi, e); }, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    once = sessionQuestions(db);
    t.restart();
    AccessAktarimDeposu::Sonuc a;
    if (!AccessAktarimDeposu::Aktar(db, {}, &a, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double kopya = ms(t);
    // The counter is read around the copy alone; statements per pass use at least 1 as divisor.
    const qint64 kopyaSorgu = sessionQuestions(db) - once - 1;
    out << "door-pass copy: " << a.aktarilan << " passes in " << msText(kopya) << " ms, " << kopyaSorgu
        << " statements (" << QString::number(double(kopyaSorgu) / qMax(1, a.aktarilan), 'f', 4) << " per pass)"
        << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("yemek"), QStringLiteral("[--persons-count N]"), yemek);

} // namespace
