/*
 * Builds the combined terminal list over up to three tables and changes their `Secim` ticks.
 * kTablolar maps each Ctip to its table and to the suffix appended to names in the list.
 * varOlanlar asks the server which of these tables exist, so that ListeSql and SecimAyarla touch
 * only those, while SecimDegistir goes by the Ctip of one row. The statements use MySQL-style
 * functions such as database(), Concat and if().
 */
#include "terminals/CihazKontrolDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace CihazKontrolDeposu {

namespace {

struct Tablo {
    int ctip;
    const char *ad;
    const char *ek; // what the name carries, so that a terminal's table shows
};
constexpr Tablo kTablolar[] = {
    {1, "Cihazlar", "->Orvan"}, {2, "YemekhaneCihazlar", "->Yemekhane"}, {3, "Access_Cihazlar", "->Access"}};

// The tables of the list that the database holds.
bool varOlanlar(QSqlDatabase db, QList<Tablo> *tablolar, QString *hata)
{
    QSqlQuery q(db);
    // Both sides are lowered, so the match does not depend on how the table names are cased.
    if (!Db::run(db, &q,
                 QStringLiteral("select lower(table_name) from information_schema.tables where table_schema = "
                                "database() and lower(table_name) in ('cihazlar', 'yemekhanecihazlar', "
                                "'access_cihazlar')"),
                 {}, hata))
        return false;
    QStringList var;
    while (q.next())
        var << q.value(0).toString();
    tablolar->clear();
    // The result keeps the order of kTablolar, not the order of the query's rows.
    for (const Tablo &t : kTablolar)
        if (var.contains(QString::fromLatin1(t.ad).toLower()))
            tablolar->append(t);
    return true;
}

} // namespace

QString TabloAdi(int ctip)
{
    for (const Tablo &t : kTablolar)
        if (t.ctip == ctip)
            return QString::fromLatin1(t.ad);
    return {};
}

bool ListeSql(QSqlDatabase db, QString *sql, QString *hata)
{
    QList<Tablo> tablolar;
    if (!varOlanlar(db, &tablolar, hata))
        return false;
    QStringList parcalar;
    // Each table gives one SELECT with the same columns, its suffix added to Adi and its Ctip as a
    // text constant; with cihazlar and Access_Cihazlar present, the parts carry Ctip '1' and '3'.
    // Union drops duplicate rows, but the Ctip constant differs per table, so rows of different
    // tables never merge, and the trailing order by sorts the whole union.
    for (const Tablo &t : tablolar)
        parcalar << QStringLiteral("Select Id, CihazNo, Concat(Adi,\"%1\") as Adi, CihazTipi, BaglantiTipi, MakineNo, "
                                   "SeriPortNo, Baudrate, IPAdres, IPPort, Parola,   GirisCikisDurum, Durum, Secim, "
                                   "TransferDurumu, '%2' as Ctip from %3 ")
                        .arg(QLatin1String(t.ek))
                        .arg(t.ctip)
                        .arg(QLatin1String(t.ad));
    // Without any terminal table the list is empty rather than broken.
    if (parcalar.isEmpty())
        parcalar << QStringLiteral("Select 0 as Id, 0 as CihazNo, '' as Adi, 0 as CihazTipi, 0 as BaglantiTipi, 0 as "
                                   "MakineNo, 0 as SeriPortNo, 0 as Baudrate, '' as IPAdres, 0 as IPPort, '' as "
                                   "Parola, 0 as GirisCikisDurum, 0 as Durum, 0 as Secim, 0 as TransferDurumu, '0' "
                                   "as Ctip from dual where 1=0 ");
    *sql = parcalar.join(QStringLiteral("  Union ")) + QStringLiteral("order by CTip, CihazNo, ID ");
    return true;
}

bool SecimDegistir(QSqlDatabase db, int ctip, qint64 id, QString *hata)
{
    const QString tablo = TabloAdi(ctip);
    // An unknown Ctip fails before any statement runs, so only the fixed table names are ever put
    // into SQL.
    if (tablo.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Bilinmeyen cihaz tablosu: %1").arg(ctip);
        return false;
    }
    // if(Secim=1, 0, 1) turns 1 into 0 and anything else, NULL included, into 1.
    return Db::exec(db, QStringLiteral("Update %1 set Secim=if(Secim=1, 0, 1) where id=?").arg(tablo), {id}, hata);
}

bool SecimAyarla(QSqlDatabase db, CihazDeposu::Secim secim, QString *hata)
{
    QList<Tablo> tablolar;
    if (!varOlanlar(db, &tablolar, hata))
        return false;
    const QString deger = secim == CihazDeposu::Secim::Tumu      ? QStringLiteral("1")
                          : secim == CihazDeposu::Secim::Hicbiri ? QStringLiteral("0")
                                                                 : QStringLiteral("if(Secim=1, 0, 1)");
    // All tables are updated inside one Db::transaction; the first failing update returns false
    // from the lambda with its error in `e`.
    return Db::transaction(
        db,
        [&](QString *e) {
            for (const Tablo &t : tablolar)
                if (!Db::exec(db, QStringLiteral("Update %1 set Secim=%2").arg(QLatin1String(t.ad), deger), {}, e))
                    return false;
            return true;
        },
        hata);
}

} // namespace CihazKontrolDeposu
