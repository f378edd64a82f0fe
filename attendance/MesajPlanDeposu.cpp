/*
 * Reads the groups a message plan can point at and writes the global switch for plan sending, both
 * through Db::exec on a connection the caller passes. GrupListesi picks one fixed query by group
 * kind and returns its rows as id and name pairs. SmsGonderYaz updates the SmsGonder row of
 * Genel_Ayarlar.
 */
#include "attendance/MesajPlanDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>

namespace MesajPlanDeposu {

bool GrupListesi(QSqlDatabase db, int gruplamaTipi, QVector<Grup> &gruplar, QString *hata)
{
    // Indexed by group kind, in the same order as GrupKolonu in the plan engine and the kind combo
    // on the plan screen, so kind 3 reads Bolumler.
    static const char *const sorgular[] = {"select ID, GrupAdi from PuantajGruplari order by ID",
                                           "select ID, Adi from Sirketler order by ID",
                                           "select ID, Adi from Departmanlar order by ID",
                                           "select ID, Adi from Bolumler order by ID",
                                           "select ID, Adi from DigerKod1 order by ID",
                                           "select ID, Adi from DigerKod2 order by ID",
                                           "select ID, Adi from DigerKod3 order by ID"};
    // The list is cleared before the kind is checked, so a rejected kind or a failed query leaves
    // it empty rather than holding the previous kind's groups.
    gruplar.clear();
    if (gruplamaTipi < 0 || gruplamaTipi > 6) {
        if (hata)
            *hata = QStringLiteral("Geçersiz gruplama tipi: %1").arg(gruplamaTipi);
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(db, QLatin1String(sorgular[gruplamaTipi]), {}, hata, &q))
        return false;
    while (q.next())
        gruplar.append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

bool SmsGonderYaz(QSqlDatabase db, bool acik, QString *hata)
{
    // Keys are ASCII names compared without regard to case, whatever the server's collation.
    return Db::exec(db,
                    QStringLiteral("Update Genel_Ayarlar set DegerInt=? where CONVERT(Alan USING utf8mb4) COLLATE "
                                   "utf8mb4_general_ci = 'SmsGonder'"),
                    {acik ? 1 : 0}, hata);
}

} // namespace MesajPlanDeposu
