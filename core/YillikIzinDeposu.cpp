/*
 * Keeps each person's annual-leave entitlement rows in personel_izin_haklari. It reads a person's
 * or group's leave scheme and its service-year plan, makes the row of a leave year when one is
 * missing, books taken days against that row or gives them back, creates rows in bulk for a date
 * range, and pays out days as wage. The row of a leave year for a date D is the newest row dated
 * within the year up to D, and a new row's carry-over is the balance of the person's newest
 * earlier row. KullanimiIsle books one entry, while KullanimlariIsle books many with set-based
 * reads and writes over a Planlar cache filled by Planlar::oku. The bool functions answer false
 * when a query fails and put the message in hata.
 */
#include "core/YillikIzinDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace YillikIzinDeposu {

namespace {

// Dates are bound to queries as yyyy-MM-dd text.
QString gunMetni(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A QDate is taken as it is. Any other value is read from its first ten characters as yyyy-MM-dd,
// so a date-time text keeps only its day, and a null value gives an invalid date.
QDate tarihDegeri(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The anniversary of E in year y (29 February falls on 28 February in other years).
QDate yilDonumu(const QDate &e, int y)
{
    // When the day does not exist in year y, as with 29 February in a year that is not a leap
    // year, the 28th of that month is used.
    const QDate d(y, e.month(), e.day());
    return d.isValid() ? d : QDate(y, e.month(), 28);
}

// The six columns are in a fixed order that ayarDegeri reads by position, so the two must change
// together.
const QString AyarSutunlari = QStringLiteral("y.id, y.Adi, y.Tipi, y.TatilID, y.DigerTatilID, y.UcretBordroId");

// A scheme from the six columns of AyarSutunlari, from column `i` on.
Ayar ayarDegeri(const QSqlQuery &q, int i)
{
    Ayar a;
    a.id = q.value(i).toLongLong();
    a.adi = q.value(i + 1).toString();
    a.tipi = q.value(i + 2).toInt();
    // A null leave-type id becomes -1. The payroll id has no such mapping, so a null one reads as
    // 0.
    a.tatilId = q.value(i + 3).isNull() ? -1 : q.value(i + 3).toLongLong();
    a.digerTatilId = q.value(i + 4).isNull() ? -1 : q.value(i + 4).toLongLong();
    a.ucretBordroId = q.value(i + 5).toLongLong();
    return a;
}

// Schemes are reached through puantajgruplari.YillikIzinHesapID, so a group without a scheme
// yields no row. Callers append their condition after "where".
const QString AyarKaynagi = QStringLiteral(" from puantajgruplari as g inner join yillik_izin_ayarlari as y "
                                           "on y.id = g.YillikIzinHesapID where ");

// The scheme is reset first. When no row matches, the default Ayar is kept and the call still
// answers true; when several rows match, only the first is used.
bool ayarOku(QSqlDatabase db, const QString &kosul, const QVariantList &baglar, Ayar *ayar, QString *hata)
{
    *ayar = Ayar();
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select ") + AyarSutunlari + AyarKaynagi + kosul, baglar, hata))
        return false;
    if (q.next())
        *ayar = ayarDegeri(q, 0);
    return true;
}

// The row that HakkiOlustur makes for D: its date (invalid: none) and whether its days are
// earned by years of service (else all five counts are 0).
struct YeniSatir {
    QDate tarih;
    bool kazanilan = false;
};
// For calendar-year schemes the row is dated 1 January of D's year and is earned when the hire
// date is before that day; otherwise it is an unearned row on the hire date. For other schemes, a
// person with a full year of service by D gets the last anniversary on or before D as an earned
// row, and a newer hire gets an unearned row on the hire date. For example, hired on 10 March with
// D on 5 March of year Y, the anniversary in Y is after D, so the row is dated 10 March of Y-1.
YeniSatir yeniSatir(const Ayar &ayar, const QDate &e, const QDate &d)
{
    // An invalid hire date, an invalid D or a missing scheme gives an invalid date, and then no
    // row is made.
    if (!e.isValid() || !d.isValid() || !ayar.var())
        return {};
    if (ayar.takvimYili()) {
        const QDate y(d.year(), 1, 1);
        return e < y ? YeniSatir{y, true} : YeniSatir{e, false};
    }
    // e <= BirYilOnce(d) means the person has a full year of service by D.
    if (e <= BirYilOnce(d)) {
        QDate a = yilDonumu(e, d.year());
        if (d < a)
            a = yilDonumu(e, d.year() - 1);
        return {a, true};
    }
    return {e, false};
}

// Toplam is the days plus the carry-over, and Kalan is Toplam minus the days used. For example, 14
// days with a carry-over of 3 and 2 used writes Toplam 17 and Kalan 15.
bool satirYaz(QSqlDatabase db, qint64 personelId, const QDate &tarih, int miktar, int devir, int kullanilan,
              QString *hata)
{
    const int toplam = miktar + devir;
    return Db::exec(db,
                    QStringLiteral("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Devir, Toplam, "
                                   "Kullanilan, Kalan) values (?, ?, ?, ?, ?, ?, ?)"),
                    {personelId, gunMetni(tarih), miktar, devir, toplam, kullanilan, toplam - kullanilan}, hata);
}

// The row earned for n years of service at R: days of the plan, carry-over of the year before.
bool hakSatiriYaz(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, const QDate &r, int kullanilan, QString *hata)
{
    int miktar = 0, devir = 0;
    // Years of service are the difference between the calendar years of R and the hire date, so
    // hired in year Y with R in Y+6 reads the plan band that covers 6. The carry-over is the Kalan
    // of the newest row before R, and evaluation stops at the first step that fails.
    return PlanGunu(db, ayar.id, r.year() - kisi.giris.year(), &miktar, hata) &&
           DevirGunu(db, kisi.id, r, &devir, hata) && satirYaz(db, kisi.id, r, miktar, devir, kullanilan, hata);
}

// The id of the person's row of D's leave year (newest first), 0 when there is none.
bool yilSatiri(QSqlDatabase db, qint64 personelId, const QDate &d, qint64 *id, int *kalan, QString *hata)
{
    QSqlQuery q(db);
    // The window runs from the day after BirYilOnce(d) up to and including d, so a row dated
    // exactly one year before D belongs to the year before. Without a row, id is 0.
    if (!Db::run(db, &q,
                 QStringLiteral("select id, Kalan from personel_izin_haklari where PersonelID = ? "
                                "and Tarih between ? and ? order by Tarih desc limit 1"),
                 {personelId, gunMetni(BirYilOnce(d).addDays(1)), gunMetni(d)}, hata))
        return false;
    *id = q.next() ? q.value(0).toLongLong() : 0;
    // kalan is optional, and it is read only when a row was found.
    if (kalan)
        *kalan = *id ? q.value(1).toInt() : 0;
    return true;
}

bool satiraIsle(QSqlDatabase db, qint64 id, int gun, Yon yon, QString *hata)
{
    // Dus moves the days from Kalan to Kullanilan, and any other direction moves them back; gun is
    // bound once for each column.
    const QString sql =
        yon == Yon::Dus
            ? QStringLiteral(
                  "update personel_izin_haklari set Kullanilan = Kullanilan + ?, Kalan = Kalan - ? where id = ?")
            : QStringLiteral(
                  "update personel_izin_haklari set Kullanilan = Kullanilan - ?, Kalan = Kalan + ? where id = ?");
    return Db::exec(db, sql, {gun, gun, id}, hata);
}

} // namespace

// One year before d, where 29 February maps to 28 February of the previous year; an invalid d
// gives an invalid date.
QDate BirYilOnce(const QDate &d)
{
    if (!d.isValid())
        return {};
    return yilDonumu(d, d.year() - 1);
}

bool GrupAyariOku(QSqlDatabase db, qint64 grupId, Ayar *ayar, QString *hata)
{
    return ayarOku(db, QStringLiteral("g.id = ?"), {grupId}, ayar, hata);
}

// Reads the person's group and hire date, then that group's scheme. For an unknown person the call
// answers true with the default scheme and leaves kisi as it was; kisi is filled before the scheme
// is read.
bool KisiAyariOku(QSqlDatabase db, qint64 personelId, Ayar *ayar, QString *hata, Kisi *kisi)
{
    *ayar = Ayar();
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select HesapGrupKodu, GirisTarihi from personel where id = ?"), {personelId},
                 hata))
        return false;
    if (!q.next())
        return true;
    if (kisi)
        *kisi = {personelId, tarihDegeri(q.value(1))};
    return GrupAyariOku(db, q.value(0).toLongLong(), ayar, hata);
}

// The days come from the band with the lowest id whose Basla to Bitis range covers yil, and no
// such band gives 0. For example, yil 7 with bands 1-5 and 6-15 takes the days of the 6-15 band.
bool PlanGunu(QSqlDatabase db, qint64 ayarId, int yil, int *gun, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select Miktar from yillik_izin_planlari where IzinAyarID = ? and Basla <= ? "
                                "and Bitis >= ? order by id limit 1"),
                 {ayarId, yil, yil}, hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

// The carry-over is the Kalan of the newest row strictly before t, or 0 when there is none.
bool DevirGunu(QSqlDatabase db, qint64 personelId, const QDate &t, int *gun, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select Kalan from personel_izin_haklari where PersonelID = ? and Tarih < ? "
                                "order by Tarih desc limit 1"),
                 {personelId, gunMetni(t)}, hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

// When there is no valid date (see yeniSatir), no row is made and the call still succeeds. An
// unearned row is written with all its counts at 0.
bool HakkiOlustur(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, const QDate &d, QString *hata)
{
    const YeniSatir y = yeniSatir(ayar, kisi.giris, d);
    if (!y.tarih.isValid())
        return true;
    return y.kazanilan ? hakSatiriYaz(db, ayar, kisi, y.tarih, 0, hata) : satirYaz(db, kisi.id, y.tarih, 0, 0, 0, hata);
}

// Non-positive days or an invalid D do nothing. When D's year has no row, olustur makes one and
// reads it again. When olustur is false, or no row could be made, the booking is dropped and the
// call still answers true.
bool KullanimiIsle(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, int gun, const QDate &d, Yon yon, QString *hata,
                   bool olustur)
{
    if (gun <= 0 || !d.isValid())
        return true;
    qint64 id = 0;
    if (!yilSatiri(db, kisi.id, d, &id, nullptr, hata))
        return false;
    if (!id && olustur) {
        if (!HakkiOlustur(db, ayar, kisi, d, hata) || !yilSatiri(db, kisi.id, d, &id, nullptr, hata))
            return false;
    }
    return !id || satiraIsle(db, id, gun, yon, hata);
}

bool Planlar::oku(QSqlDatabase db, const QList<qint64> &gruplar, QString *hata)
{
    // Both caches are cleared first, so a later failure leaves them empty or partly filled.
    m_gruplar.clear();
    m_planlar.clear();
    QList<qint64> ayarlar;
    {
        QSqlQuery q(db);
        if (!Db::run(db, &q,
                     QStringLiteral("select g.id, ") + AyarSutunlari + AyarKaynagi +
                         Db::idCondition(QStringLiteral("g.id"), gruplar),
                     {}, hata))
            return false;
        while (q.next()) {
            const qint64 grup = q.value(0).toLongLong();
            // A group that appears more than once keeps its first scheme.
            if (m_gruplar.contains(grup))
                continue;
            const Ayar a = ayarDegeri(q, 1);
            m_gruplar.insert(grup, a);
            ayarlar << a.id;
        }
    }
    if (ayarlar.isEmpty())
        return true;
    // Plans are read only for the schemes found and in id order, so Planlar::gun picks the band
    // with the lowest id, just as PlanGunu does.
    return Db::readRows(
        db,
        QStringLiteral("select IzinAyarID, Basla, Bitis, Miktar from yillik_izin_planlari where ") +
            Db::idCondition(QStringLiteral("IzinAyarID"), ayarlar) + QStringLiteral(" order by id"),
        {},
        [&](const Db::RawRow &r) {
            // A bound that is NULL matches no years of service.
            if (!r.isNull(1) && !r.isNull(2))
                m_planlar[r.number(0)].append({int(r.number(1)), int(r.number(2)), int(r.number(3))});
        },
        hata);
}

// Uses the same rule as PlanGunu but reads the cache: the first band in id order that covers yil,
// or 0.
int Planlar::gun(qint64 ayarId, int yil) const
{
    for (const Plan &p : m_planlar.value(ayarId))
        if (p.basla <= yil && p.bitis >= yil)
            return p.miktar;
    return 0;
}

// True when the scheme of any cached group counts the leave type as annual.
bool Planlar::yillikVar(qint64 tatil) const
{
    for (const Ayar &a : m_gruplar)
        if (a.yillikMi(tatil))
            return true;
    return false;
}

// Works as KullanimiIsle with olustur on, but for many bookings. The rows are read once, missing
// year rows are made in memory, and the days are summed for each row. Then the new rows are bulk
// inserted and the existing rows are updated by one join against a temporary table.
bool KullanimlariIsle(QSqlDatabase db, const Planlar &planlar, const QList<Kullanim> &kullanimlar, Yon yon,
                      QString *hata)
{
    QList<qint64> kisiler;
    QDate ilk, son;
    // The first pass collects the persons and the earliest and latest D of the valid bookings to
    // bound the read; the second pass skips the same bookings by the same test.
    for (const Kullanim &k : kullanimlar) {
        if (k.gun <= 0 || !k.tarih.isValid())
            continue;
        kisiler << k.kisi.id;
        ilk = ilk.isValid() ? qMin(ilk, k.tarih) : k.tarih;
        son = son.isValid() ? qMax(son, k.tarih) : k.tarih;
    }
    if (kisiler.isEmpty())
        return true;

    // Each person's rows up to the latest D, newest first: those of the leave years of the
    // bookings (after one year before the earliest D) whole, and of the older ones only the
    // newest, whose balance a new row carries over.
    struct Satir {
        qint64 id; // below 0: the row made here, at -id-1 of `yeniler`
        QDate tarih;
        int kalan;
    };
    QHash<qint64, QList<Satir>> satirlar;
    // alt is bound twice, once for yakin and once for the partition key, so that both split the
    // rows at the same date.
    const QString alt = gunMetni(BirYilOnce(ilk));
    if (!Db::readRows(
            db,
            QStringLiteral("select id, PersonelID, Tarih, Kalan from (select id, PersonelID, Tarih, Kalan, "
                           "Tarih > ? as yakin, row_number() over (partition by PersonelID, Tarih > ? "
                           "order by Tarih desc, id desc) as sira from personel_izin_haklari where (") +
                Db::idCondition(QStringLiteral("PersonelID"), kisiler) +
                QStringLiteral(") and Tarih <= ?) as h where yakin or sira = 1 order by PersonelID, "
                               "Tarih desc, id desc"),
            {alt, alt, gunMetni(son)},
            [&](const Db::RawRow &r) {
                satirlar[r.number(1)].append({r.number(0), r.date(2), int(r.number(3))});
            },
            hata))
        return false;

    struct Yeni {
        qint64 kisi;
        QDate tarih;
        int miktar, devir, kullanilan, kalan;
    };
    QList<Yeni> yeniler;
    // The map is keyed by existing row id, and days given back add negative values.
    QMap<qint64, int> artislar; // id: days added to Kullanilan (taken from Kalan)
    for (const Kullanim &k : kullanimlar) {
        if (k.gun <= 0 || !k.tarih.isValid())
            continue;
        QList<Satir> &liste = satirlar[k.kisi.id];
        // pencere is the first day of D's leave year; for D on 5 March of year Y it is 6 March of
        // Y-1.
        const QDate pencere = BirYilOnce(k.tarih).addDays(1);
        // The row of D's leave year: the newest dated from one year before D (plus a day) to D.
        auto yilSatiri = [&]() -> const Satir * {
            // The list is newest first, so the first row not after D decides: if it lies inside
            // the window it is the year's row, and if it is older there is none.
            for (const Satir &s : liste)
                if (s.tarih <= k.tarih)
                    return s.tarih >= pencere ? &s : nullptr;
            return nullptr;
        };
        const Satir *satir = yilSatiri();
        if (!satir) {
            const YeniSatir y = yeniSatir(k.ayar, k.kisi.giris, k.tarih);
            if (!y.tarih.isValid())
                continue;
            // The counts start at 0. An earned row takes the plan days for its year of service,
            // and as carry-over the Kalan of the newest listed row before its date.
            Yeni n{k.kisi.id, y.tarih, 0, 0, 0, 0};
            if (y.kazanilan) {
                n.miktar = planlar.gun(k.ayar.id, y.tarih.year() - k.kisi.giris.year());
                for (const Satir &s : liste)
                    if (s.tarih < y.tarih) {
                        n.devir = s.kalan;
                        break;
                    }
            }
            n.kalan = n.miktar + n.devir;
            yeniler << n;
            // The newest of its date: its id will be above all there are.
            qsizetype i = 0;
            while (i < liste.size() && liste[i].tarih > y.tarih)
                ++i;
            // A row made here is stored with the id -(its position in yeniler + 1), so the third
            // new row gets -3, which maps back to yeniler[2]. It is placed after the newer rows
            // and ahead of rows of the same date, so later bookings find it first.
            liste.insert(i, {-qint64(yeniler.size()), y.tarih, n.kalan});
            // A new row outside the window (dated after D) takes no booking.
            satir = yilSatiri();
            if (!satir)
                continue;
        }
        // Days given back are negative, so the same addition serves both directions: Kullanilan
        // grows by gun and Kalan shrinks by it.
        const int gun = yon == Yon::Dus ? k.gun : -k.gun;
        if (satir->id < 0) {
            // A booking into a row made in this call changes that row's counts in memory before it
            // is inserted.
            Yeni &n = yeniler[-satir->id - 1];
            n.kullanilan += gun;
            n.kalan -= gun;
        } else {
            artislar[satir->id] += gun;
        }
    }

    if (!yeniler.isEmpty()) {
        // New rows are inserted with their bookings already applied, so they have no entry in
        // artislar.
        Db::BulkRows rows({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Miktar"),
                           QStringLiteral("Devir"), QStringLiteral("Toplam"), QStringLiteral("Kullanilan"),
                           QStringLiteral("Kalan")});
        for (const Yeni &n : std::as_const(yeniler)) {
            rows.number(n.kisi).date(n.tarih).number(n.miktar).number(n.devir).number(n.miktar + n.devir);
            rows.number(n.kullanilan).number(n.kalan).endRow();
        }
        if (!Db::bulkInsert(db, QStringLiteral("personel_izin_haklari"), rows, hata))
            return false;
    }
    if (artislar.isEmpty())
        return true;
    // The summed days of each existing row go into a memory temporary table, and one update join
    // applies them; three one-day bookings of row 40 become the single row (40, 3).
    Db::BulkRows rows({QStringLiteral("id"), QStringLiteral("gun")});
    for (auto it = artislar.cbegin(); it != artislar.cend(); ++it)
        rows.number(it.key()).number(it.value()).endRow();
    return Db::loadTempTable(db, QStringLiteral("gecici_izin_kullanimi"),
                             QStringLiteral("(id int unsigned primary key, gun int) engine=memory"), rows, hata) &&
           Db::exec(db,
                    QStringLiteral("update personel_izin_haklari h inner join gecici_izin_kullanimi k on k.id = h.id "
                                   "set h.Kullanilan = h.Kullanilan + k.gun, h.Kalan = h.Kalan - k.gun"),
                    {}, hata);
}

// The days used in the leave year that starts on d: full-day card leaves of either of the scheme's
// two leave types, plus the days paid out under the scheme's wage payroll item. For example, 4
// leave days and a pay-out of 3 days give 7.
bool KullanilanGun(QSqlDatabase db, qint64 personelId, const Ayar &ayar, const QDate &d, int *gun, QString *hata)
{
    // The year runs from d to the day before its first anniversary.
    const QString bas = gunMetni(d), son = gunMetni(d.addYears(1).addDays(-1));
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select (select count(*) from personelizin where PersonelID = ? and Tarih between ? "
                                "and ? and GunIciIzin = 0 and (TatilID = ? or TatilID = ?)) + "
                                "(select coalesce(sum(IzinGun), 0) from personelekgelirler where PersonelID = ? and "
                                "Tarih between ? and ? and BordroID = ? and IzinGun > 0)"),
                 {personelId, bas, son, ayar.tatilId, ayar.digerTatilId, personelId, bas, son, ayar.ucretBordroId},
                 hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool KartIzniKaydedilecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 eskiId, qint64 tatilId,
                          const QDate &tarih, QString *hata)
{
    bool eskiYillik = false;
    // eskiId > 0 is the card leave row being changed, and its old type is read first.
    if (eskiId > 0) {
        QString e;
        const QVariant eski =
            Db::scalar(db, QStringLiteral("select TatilID from personelizin where id = ?"), {eskiId}, &e);
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
        eskiYillik = eski.isValid() && ayar.yillikMi(eski.toLongLong());
    }
    // When the new type is annual and the old one is not, one day is booked on tarih. When the old
    // type is annual and the new one is not, one day is given back without making a row. When
    // neither is annual, nothing happens.
    if (ayar.yillikMi(tatilId)) {
        // A date change of a row that stays annual books nothing.
        return eskiYillik || KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::Dus, hata);
    }
    if (eskiYillik)
        return KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::IadeEt, hata, false);
    return true;
}

bool KartIzniSilinecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 id, qint64 tatilId,
                       const QDate &tarih, QString *hata)
{
    // Deleting a saved annual card leave gives its one day back; nothing is done for an unsaved
    // row or a type that is not annual.
    if (id <= 0 || !ayar.yillikMi(tatilId))
        return true;
    return KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::IadeEt, hata, false);
}

// The checks run in order: missing dates, a reversed range, then no person chosen when not all are
// wanted. An empty string means the request may run.
QString TopluHakKontrolu(const TopluHakIstegi &istek, bool secimYapildi)
{
    if (!istek.baslangic.isValid() || !istek.bitis.isValid())
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihleri seçiniz.");
    if (istek.bitis < istek.baslangic)
        return QStringLiteral("Başlangıç tarihi Bitiş tarihinden büyük olamaz. Lütfen tarihleri yeniden seçiniz.");
    if (!istek.tumu && !secimYapildi)
        return QStringLiteral("Personel seçimi yapılmamış. Lütfen işlem yapılacak personeli seçiniz.");
    return {};
}

bool TopluHakAta(QSqlDatabase db, const TopluHakIstegi &istek, int *yazilan, QString *hata)
{
    const QDate s = istek.baslangic, f = istek.bitis;
    if (yazilan)
        *yazilan = 0;
    struct Satir {
        Kisi kisi;
        Ayar ayar;
    };
    QList<Satir> kisiler;
    {
        QSqlQuery q(db);
        // The query takes the persons whose employment overlaps the range, that is, hired by its
        // end and not gone before its start. Unless all are wanted, the chosen ids are written
        // into the text.
        const QString secim = istek.tumu ? QString() : QStringLiteral("p.id in (%1) and ").arg(Db::idList(istek.secim));
        if (!Db::run(db, &q,
                     QStringLiteral("select p.id, p.GirisTarihi, y.id, y.Tipi, y.TatilID, y.DigerTatilID, "
                                    "y.UcretBordroId from personel as p inner join puantajgruplari as g on g.id = "
                                    "p.HesapGrupKodu inner join yillik_izin_ayarlari as y on y.id = "
                                    "g.YillikIzinHesapID where ") +
                         secim +
                         QStringLiteral("p.GirisTarihi <= ? and (p.CikisTarihi >= ? or p.CikisTarihi is null) "
                                        "order by p.KartNo"),
                     {gunMetni(f), gunMetni(s)}, hata))
            return false;
        while (q.next()) {
            Satir r;
            r.kisi = {q.value(0).toLongLong(), tarihDegeri(q.value(1))};
            r.ayar.id = q.value(2).toLongLong();
            r.ayar.tipi = q.value(3).toInt();
            r.ayar.tatilId = q.value(4).isNull() ? -1 : q.value(4).toLongLong();
            r.ayar.digerTatilId = q.value(5).isNull() ? -1 : q.value(5).toLongLong();
            r.ayar.ucretBordroId = q.value(6).toLongLong();
            // Persons without a valid hire date are left out.
            if (r.kisi.giris.isValid())
                kisiler << r;
        }
    }
    if (kisiler.isEmpty())
        return true;
    QList<qint64> idler;
    idler.reserve(kisiler.size());
    for (const Satir &r : kisiler)
        idler << r.kisi.id;
    const QString kimler = Db::idList(idler);
    int sayi = 0;
    // Set-based: the old rows of the range go in one statement, the carry-overs come from one
    // read of the persons' earlier rows, the plan's days are read once a scheme and year of
    // service, and the new rows go in as one bulk load; all in one transaction.
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // sayi is reset at the start of the body, and *yazilan is set only after the
            // transaction has succeeded.
            sayi = 0;
            // The rows of the range are deleted only when kayitVarsaSil is set; otherwise the new
            // rows are added beside the existing ones.
            if (istek.kayitVarsaSil &&
                !Db::exec(db,
                          QStringLiteral("delete from personel_izin_haklari where PersonelID in (%1) and Tarih "
                                         "between ? and ?")
                              .arg(kimler),
                          {gunMetni(s), gunMetni(f)}, e))
                return false;
            // Each person's rows before the end of the range, newest first: the carry-over of a
            // row dated T is the balance of the person's newest row before T.
            QHash<qint64, QList<QPair<QDate, int>>> oncekiler;
            {
                // The earlier rows are read after the deletion, so deleted rows give no
                // carry-over.
                QSqlQuery q(db);
                if (!Db::run(db, &q,
                             QStringLiteral("select PersonelID, Tarih, Kalan from personel_izin_haklari where "
                                            "PersonelID in (%1) and Tarih <= ? order by PersonelID, Tarih desc, id "
                                            "desc")
                                 .arg(kimler),
                             {gunMetni(f)}, e))
                    return false;
                while (q.next())
                    oncekiler[q.value(0).toLongLong()].append({tarihDegeri(q.value(1)), q.value(2).toInt()});
            }
            // The rows are newest first, so the first row strictly before t gives the carry-over,
            // and none gives 0.
            auto devir = [&](qint64 kisi, const QDate &t) {
                for (const auto &[tarih, kalan] : oncekiler.value(kisi))
                    if (tarih < t)
                        return kalan;
                return 0;
            };
            QHash<QPair<qint64, int>, int> planlar;
            Db::BulkRows satirlar({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Miktar"),
                                   QStringLiteral("Devir"), QStringLiteral("Toplam"), QStringLiteral("Kullanilan"),
                                   QStringLiteral("Kalan")});
            for (const Satir &r : kisiler) {
                const QDate giris = r.kisi.giris;
                // The row's date, and whether it is earned (else a zero row).
                QDate tarih;
                bool kazanilan = false;
                // For calendar-year schemes, a person hired before s gets an earned row dated s
                // when s is 1 January, and otherwise dated 1 January of f's year when s < f. A
                // person hired on or after s gets an unearned row on 1 January of f's year when s
                // < f. For example, s on 1 March with f in the following January gives 1 January
                // of that following year.
                if (r.ayar.takvimYili()) {
                    if (s > giris) {
                        kazanilan = true;
                        if (s.month() == 1 && s.day() == 1)
                            tarih = s;
                        else if (s < f)
                            tarih = QDate(f.year(), 1, 1);
                    } else if (s < f) {
                        tarih = QDate(f.year(), 1, 1);
                    }
                } else if (s > giris) {
                    kazanilan = true;
                    tarih = yilDonumu(giris, s.year());
                    if (tarih < s)
                        tarih = yilDonumu(giris, s.year() + 1);
                    if (tarih > f)
                        tarih = QDate();
                } else {
                    tarih = giris;
                }
                if (!tarih.isValid())
                    continue;
                int kullanilan = 0;
                // Used days are deducted only when the old rows were deleted and kullanilanlariDus
                // is set.
                if (istek.kayitVarsaSil && istek.kullanilanlariDus &&
                    !KullanilanGun(db, r.kisi.id, r.ayar, tarih, &kullanilan, e))
                    return false;
                int miktar = 0, devirGun = 0;
                if (kazanilan) {
                    // The plan days are cached for each scheme and year of service, so each pair
                    // is read once, however many persons share it.
                    const QPair<qint64, int> anahtar(r.ayar.id, tarih.year() - giris.year());
                    auto p = planlar.constFind(anahtar);
                    if (p == planlar.constEnd()) {
                        int gun = 0;
                        if (!PlanGunu(db, anahtar.first, anahtar.second, &gun, e))
                            return false;
                        p = planlar.insert(anahtar, gun);
                    }
                    miktar = *p;
                    devirGun = devir(r.kisi.id, tarih);
                }
                const int toplam = miktar + devirGun;
                satirlar.number(r.kisi.id).date(tarih).number(miktar).number(devirGun).number(toplam);
                satirlar.number(kullanilan).number(toplam - kullanilan);
                satirlar.endRow();
                ++sayi;
            }
            // An empty batch skips the insert; otherwise the transaction takes the result of the
            // bulk insert.
            return satirlar.isEmpty() || Db::bulkInsert(db, QStringLiteral("personel_izin_haklari"), satirlar, e);
        },
        hata);
    if (ok && yazilan)
        *yazilan = sayi;
    return ok;
}

// Builds the editable list query for the range, and baglar receives the two date bounds that its
// placeholders expect. When not all persons are wanted, the chosen ids are written into the text.
QString TopluHakListeSorgusu(const TopluHakIstegi &istek, QVariantList *baglar)
{
    *baglar = {gunMetni(istek.baslangic), gunMetni(istek.bitis)};
    const QString secim =
        istek.tumu ? QString() : QStringLiteral("PersonelID in (%1) and ").arg(Db::idList(istek.secim));
    // The person's fields as sub-selects, so that the rows stay rows of one table to edit.
    QString sql = QStringLiteral("select h.*");
    for (const char *alan : {"KartNo", "Adi", "Soyadi"})
        sql += QStringLiteral(", (select p.%1 from personel as p where p.id = h.PersonelID) as %1")
                   .arg(QLatin1String(alan));
    return sql + QStringLiteral(" from personel_izin_haklari as h where ") + secim +
           QStringLiteral("Tarih between ? and ? order by KartNo, PersonelID, Tarih");
}

// Pays out days of annual leave as wage. It checks the date and the day count, reads the person's
// scheme, and then in one transaction checks the balance and a current wage, deducts the days and
// writes the extra-income row. A failed check answers true, with the message in hata and sonuc
// Reddedildi; a person without a scheme or a wage payroll item gives Atlandi.
bool UcretVer(QSqlDatabase db, const UcretIstegi &istek, UcretSonucu *sonuc, QString *hata)
{
    *sonuc = UcretSonucu::Reddedildi;
    if (!istek.tarih.isValid()) {
        *hata = QStringLiteral("Lütfen tarih seçimini yapınız.");
        return true;
    }
    bool sayi = false;
    // The text must be a whole number of at least 1 after trimming, so " 3 " gives 3.
    const int gun = istek.gunMetni.trimmed().toInt(&sayi);
    if (!sayi || gun < 1) {
        *hata = QStringLiteral("Lütfen yıllık izin yerine ücreti verilecek gün sayısını seçiniz.");
        return true;
    }
    Ayar ayar;
    Kisi kisi;
    if (!KisiAyariOku(db, istek.personelId, &ayar, hata, &kisi))
        return false;
    if (!ayar.var() || ayar.ucretBordroId <= 0) {
        *sonuc = UcretSonucu::Atlandi;
        return true;
    }
    QString red;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // red is cleared at the start of the body and copied to hata only after the
            // transaction has succeeded.
            red.clear();
            qint64 satir = 0;
            int kalan = 0;
            // With no year row, kalan stays 0, so any positive day count is refused.
            if (!yilSatiri(db, istek.personelId, istek.tarih, &satir, &kalan, e))
                return false;
            if (kalan < gun) {
                *sonuc = UcretSonucu::Reddedildi;
                red = QStringLiteral("Kalan yıllık izin günü ücret verilecek gün sayısından küçük. Lütfen gün "
                                     "sayısını kalan yıllık izin hakkını aşmayacak şekilde yazınız.");
                return true;
            }
            QString se;
            // The newest wage dated on or before the pay-out date is used.
            const QVariant ucretId = Db::scalar(db,
                                                QStringLiteral("select id from personel_ucretleri where PersonelID = ? "
                                                               "and Tarih <= ? order by Tarih desc limit 1"),
                                                {istek.personelId, gunMetni(istek.tarih)}, &se);
            if (!se.isEmpty()) {
                *e = se;
                return false;
            }
            // Without a wage the pay-out would take the days and give nothing for them.
            if (!ucretId.isValid()) {
                *sonuc = UcretSonucu::Reddedildi;
                red = QStringLiteral("Personelin bu tarihte geçerli bir ücret kaydı yok. Yıllık izin günleri "
                                     "düşülmedi; önce ücretini giriniz.");
                return true;
            }
            // The days are deducted from the year row, and then the insert works out the amount; a
            // monthly wage of 30000 for 3 days gives round(30000 * 3 / 30, 2) = 3000.00.
            if (!satiraIsle(db, satir, gun, Yon::Dus, e))
                return false;
            // The amount is worked out by the server in decimals: monthly wage / 30 x days.
            if (!Db::exec(db,
                          QStringLiteral("insert into personelekgelirler (PersonelId, Tarih, Ucret, Aciklama, "
                                         "BordroId, IzinGun) select PersonelID, ?, round(AylikUcreti * ? / 30, 2), "
                                         "?, ?, ? from personel_ucretleri where id = ?"),
                          {istek.tarih.toString(QStringLiteral("yyyy-MM-dd")), gun,
                           QStringLiteral("Yıllık izinin %1 gün karşılığında verilen ücret").arg(gun),
                           ayar.ucretBordroId, gun, ucretId},
                          e))
                return false;
            *sonuc = UcretSonucu::Yazildi;
            return true;
        },
        hata);
    // A refusal inside the transaction returns true, so ok holds, and the reason goes to hata.
    if (ok && !red.isEmpty())
        *hata = red;
    return ok;
}

// Adds the default plan bands to a scheme that has none. An existing plan, or an id of 0 or less,
// leaves the scheme as it is, and eklendi tells whether rows were added.
bool VarsayilanPlanlariEkle(QSqlDatabase db, qint64 ayarId, QString *hata, bool *eklendi)
{
    if (eklendi)
        *eklendi = false;
    if (ayarId <= 0)
        return true;
    QString e;
    const QVariant var =
        Db::scalar(db, QStringLiteral("select count(*) from yillik_izin_planlari where IzinAyarID = ?"), {ayarId}, &e);
    if (!e.isEmpty()) {
        if (hata)
            *hata = e;
        return false;
    }
    // Any existing band, whatever its range, keeps the defaults out.
    if (var.toInt() > 0)
        return true;
    // 14 days for years 1-5 of service, 20 for 6-15 and 26 for 16-50.
    const bool ok = Db::exec(db,
                             QStringLiteral("insert into yillik_izin_planlari (IzinAyarID, Basla, Bitis, Miktar) "
                                            "values (?, 1, 5, 14), (?, 6, 15, 20), (?, 16, 50, 26)"),
                             {ayarId, ayarId, ayarId}, hata);
    if (ok && eklendi)
        *eklendi = true;
    return ok;
}

} // namespace YillikIzinDeposu
