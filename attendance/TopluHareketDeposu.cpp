#include "attendance/TopluHareketDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace TopluHareketDeposu {

namespace {

// The persons of the scope as a condition on `personel` (alias p).
QString kisiKosulu(const Kapsam &k)
{
    QString kosul = QStringLiteral("(%1)").arg(k.yetkiKosulu.isEmpty() ? QStringLiteral("0 = 1") : k.yetkiKosulu);
    if (k.secimVar)
        kosul += QStringLiteral(" and (p.id in (%1))").arg(Db::idList(k.secim));
    return kosul;
}

} // namespace

bool BosHareketleriSil(QSqlDatabase db, QString *hata)
{
    // The times are TIME columns: an empty side is NULL. (Comparing them with '' would take an
    // entry at 00:00:00 for an empty one.)
    return Db::exec(db, QStringLiteral("delete from hareketler where GirisSaat is null and CikisSaat is null"), {},
                    hata);
}

bool GunlerinBosHareketleriniSil(QSqlDatabase db, const QList<QDate> &gunler, QString *hata,
                                 const QList<qint64> *kisiler, bool haric)
{
    QStringList isaretler;
    QVariantList tarihler;
    for (const QDate &g : gunler) {
        if (!g.isValid() || tarihler.contains(TarihSQL(g)))
            continue;
        isaretler << QStringLiteral("?");
        tarihler << TarihSQL(g);
    }
    if (tarihler.isEmpty())
        return true;
    QString kimler;
    if (kisiler && !kisiler->isEmpty())
        kimler = QStringLiteral(" and p.id %1 (%2)")
                     .arg(haric ? QStringLiteral("not in") : QStringLiteral("in"), Db::idList(*kisiler));
    else if (kisiler && !haric)
        return true; // nobody's
    // Each person's days looked up by the person-date key (a scan of the movements for their
    // empty times costs as much as the table is long).
    return Db::exec(db,
                    QStringLiteral("delete h from personel p join hareketler h force index (PersonelTarih) on "
                                   "h.PersonelID = p.id and h.Tarih in (%1) where h.GirisSaat is null and h.CikisSaat "
                                   "is null%2")
                        .arg(isaretler.join(u','), kimler),
                    tarihler, hata);
}

bool GunKisileri(QSqlDatabase db, const QDate &gun, const Kapsam &k, QList<qint64> *kisiler, QString *hata)
{
    kisiler->clear();
    const QString t = TarihSQL(gun);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(db,
                  QStringLiteral("SELECT p.id FROM personel as p where %1 and ((? <= p.CikisTarihi) or "
                                 "isnull(p.CikisTarihi)) AND (p.GirisTarihi <= ?) order by p.KartNo, p.id")
                      .arg(kisiKosulu(k)),
                  {t, t}, hata, &q))
        return false;
    while (q.next())
        kisiler->append(q.value(0).toLongLong());
    return true;
}

bool BosSatirlariEkle(QSqlDatabase db, const QDate &gun, const QList<qint64> &kisiler, int kullaniciId, QString *hata)
{
    if (kisiler.isEmpty())
        return true;
    const QString t = TarihSQL(gun);
    const QString kullanici = QString::number(kullaniciId);
    // Each person's day looked up by its key: a long id list is no index range to the server, and
    // a NOT EXISTS over it read the whole movements index.
    return Db::exec(db,
                    QStringLiteral("INSERT INTO Hareketler (PersonelID, Tarih, GirisMudahale, CikisMudahale) select "
                                   "p.id, ?, ?, ? from personel p left join hareketler h force index (PersonelTarih) "
                                   "on h.PersonelID = p.id and h.Tarih = ? where p.id in (%1) and h.id is null order "
                                   "by p.KartNo, p.id")
                        .arg(Db::idList(kisiler)),
                    {t, kullanici, kullanici, t}, hata);
}

bool GunHareketleriniHazirla(QSqlDatabase db, const QDate &gun, const Kapsam &k, QList<qint64> *kisiler, QString *hata,
                             const QDate &oncekiGun)
{
    kisiler->clear();
    return GunlerinBosHareketleriniSil(db, {oncekiGun, gun}, hata) && GunKisileri(db, gun, k, kisiler, hata) &&
           BosSatirlariEkle(db, gun, *kisiler, k.kullaniciId, hata);
}

QString GunSorgusu(const QDate &gun, const QList<qint64> &kisiler, QVariantList *baglar)
{
    *baglar = {TarihSQL(gun)};
    // The person's card and name beside each movement; the outer query is over one table, so that
    // a posted row is read again by its id and the grid's filters reach the names.
    return QStringLiteral("select * from (select g.*, p.KartNo, p.Adi, p.Soyadi from hareketler as g left join "
                          "personel as p on p.id = g.PersonelID where (g.PersonelID in (%1)) and (g.tarih=?)) as t "
                          "order by KartNo, PersonelID, GirisSaat, id")
        .arg(Db::idList(kisiler));
}

bool HareketleriSil(QSqlDatabase db, const SilIstegi &istek, const Kapsam &k, int *silinen, QString *hata)
{
    if (silinen)
        *silinen = 0;
    const QString kapsam =
        QStringLiteral("(Tarih between ? AND ?) and PersonelID in (select p.id from personel p where %1)")
            .arg(kisiKosulu(k));
    const QVariantList aralik = {TarihSQL(istek.tarihBasla), TarihSQL(istek.tarihBitis)};
    int adet = 0;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            if (istek.giris &&
                !Db::exec(db, QStringLiteral("UPDATE hareketler SET GirisSaat=null WHERE ") + kapsam, aralik, e))
                return false;
            if (istek.cikis &&
                !Db::exec(db, QStringLiteral("UPDATE hareketler SET CikisSaat=null WHERE ") + kapsam, aralik, e))
                return false;
            QSqlQuery q(db);
            if (!Db::exec(db, QStringLiteral("DELETE FROM hareketler WHERE isnull(GirisSaat) AND isnull(CikisSaat)"),
                          {}, e, &q))
                return false;
            adet = q.numRowsAffected();
            return true;
        },
        hata);
    if (ok && silinen)
        *silinen = adet;
    return ok;
}

} // namespace TopluHareketDeposu
