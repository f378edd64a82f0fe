/*
 * Builds the group list of a grouping kind and completes a group's permission rows per door
 * terminal. Both GrupListesi and YetkileriTamamla run on the given connection. YetkileriTamamla
 * runs its work in one transaction: it counts each terminal's rows for the group, inserts the
 * missing rows and removes the duplicate ones. YetkiSql only supplies the statement text, and the
 * caller binds the kind and the group.
 */
#include "terminals/AccessYetkiDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>

namespace AccessYetkiDeposu {

QString GrupListesiSql(int grupTipi)
{
    switch (grupTipi) {
    case 1:
        // The work-group name is aliased to Adi so that every kind returns the same id and Adi
        // columns.
        return QStringLiteral("select id, GrupAdi as Adi from PuantajGruplari order by ID");
    case 2:
        return QStringLiteral("select id, Adi from Sirketler order by ID");
    case 4:
        return QStringLiteral("select id, Adi from Bolumler order by ID");
    case 5:
        return QStringLiteral("select id, Adi from DigerKod1 order by ID");
    case 6:
        return QStringLiteral("select id, Adi from DigerKod2 order by ID");
    case 7:
        return QStringLiteral("select id, Adi from DigerKod3 order by ID");
    // Kind 3 has no case of its own and uses the department list here.
    default:
        return QStringLiteral("select id, Adi from Departmanlar order by ID");
    }
}

bool GrupListesi(QSqlDatabase db, int grupTipi, QList<QPair<qint64, QString>> *gruplar, QString *hata)
{
    // The list is cleared first, so when the query fails the caller gets an empty list.
    gruplar->clear();
    QSqlQuery q(db);
    if (!Db::exec(db, GrupListesiSql(grupTipi), {}, hata, &q))
        return false;
    while (q.next())
        gruplar->push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return true;
}

QString YetkiSql()
{
    return QStringLiteral("select * from access_kapi_yetkileri where (GrupTipi=?) and (GrupID=?) order by CihazNo");
}

bool YetkileriTamamla(QSqlDatabase db, int grupTipi, qint64 grupId, QString *hata)
{
    return Db::transaction(
        db,
        [&](QString *e) {
            QSqlQuery q(db);
            // The left join gives every terminal one row. Terminals with no permission for this
            // group count 0, because count(distinct y.id) skips the nulls.
            if (!Db::exec(db,
                          QStringLiteral("select ac.CihazNo, count(distinct y.id) from access_cihazlar as ac "
                                         "left join access_kapi_yetkileri as y on (ac.CihazNo=y.CihazNo) and "
                                         "(y.GrupTipi=?) and (y.GrupID=?) group by ac.CihazNo order by ac.CihazNo"),
                          {grupTipi, grupId}, e, &q))
                return false;
            QList<qint64> eksik, cift;
            while (q.next()) {
                const int toplam = q.value(1).toInt();
                // Only counts of exactly 0 and exactly 2 lead to action. A terminal with three or
                // more rows is left as it is.
                if (toplam == 0)
                    eksik << q.value(0).toLongLong();
                else if (toplam == 2)
                    cift << q.value(0).toLongLong();
            }
            for (qint64 cihaz : std::as_const(eksik))
                if (!Db::exec(
                        db,
                        QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, "
                                       "ParmakYetki, KartYetki, SifreYetki) values (?, 0, ?, ?, 1, 1, 1)"),
                        {cihaz, grupId, grupTipi}, e))
                    return false;
            // This step is skipped when no terminal has two rows. For example, terminal 5 with ids
            // 12 and 30 keeps 12 and loses 30, since only ids above the per-terminal minimum are
            // deleted.
            if (!cift.isEmpty() &&
                !Db::exec(db,
                          QStringLiteral("delete y from access_kapi_yetkileri y join (select CihazNo, min(id) as ilk "
                                         "from access_kapi_yetkileri where GrupTipi=? and GrupID=? and CihazNo in (%1) "
                                         "group by CihazNo) k on k.CihazNo=y.CihazNo where y.GrupTipi=? and "
                                         "y.GrupID=? and y.id > k.ilk")
                              .arg(Db::idList(cift)),
                          {grupTipi, grupId, grupTipi, grupId}, e))
                return false;
            return true;
        },
        hata);
}

} // namespace AccessYetkiDeposu
