/*
 * Carries out the overtime plan screen's "Listele" against the database and builds the query the
 * screen's grid opens next. Listele first checks the request and answers a refusal code without
 * touching the database. It then runs its writes inside one Db::transaction call: the old
 * placeholders go, and then either new placeholders or the typed window are inserted for the
 * chosen persons. kisiKosulu and ListeSorgusu both turn the person selection into SQL, with the
 * ids written into the text and the date bound.
 */
#include "attendance/MesaiPlanDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"

namespace MesaiPlanDeposu {

namespace {

// The chosen persons as a condition on `personel` (alias p); every person without a selection.
QString kisiKosulu(const Istek &istek)
{
    // "1 = 1" keeps "where %1 and ..." valid when every person counts.
    return istek.secimVar ? QStringLiteral("p.id in (%1)").arg(Db::idList(istek.secim)) : QStringLiteral("1 = 1");
}

} // namespace

QString RedMetni(Red red)
{
    switch (red) {
    case TarihYok:
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.");
    case PersonelYok:
        return QStringLiteral("Fazla mesai planlaması yapılacak personeli seçiniz.");
    case SaatYok:
        return QStringLiteral("Fazla mesai yapılacak saat aralığını giriniz.");
    case RedYok:
        break;
    }
    return QString();
}

bool YerTutuculariSil(QSqlDatabase db, QString *hata)
{
    return Db::exec(db,
                    QStringLiteral("Delete From Fazla_Mesai_Planlari where (Basla='00:00:00') and (Bitis='00:00:00')"),
                    {}, hata);
}

bool Listele(QSqlDatabase db, const Istek &istek, Red *red, QString *hata)
{
    *red = RedYok;
    // The checks run in this order, so a missing date is reported before a missing selection or
    // time; a listing (MevcutKayitlar) needs only the date.
    if (!istek.tarih.isValid()) {
        *red = TarihYok;
        return true;
    }
    if (istek.islem == YeniKayit) {
        if (!istek.secimVar) {
            *red = PersonelYok;
            return true;
        }
        // A window of 00:00–00:00 is refused because it has the placeholders' shape; 00:00–06:00
        // passes.
        if (ZamanDakika(istek.basla) == 0 && ZamanDakika(istek.bitis) == 0) {
            *red = SaatYok;
            return true;
        }
    }
    const QString gun = TarihSQL(istek.tarih);
    const QString kosul = kisiKosulu(istek);
    return Db::transaction(
        db,
        [&](QString *e) {
            // Placeholders are removed first, so a repeated listing never leaves two placeholders
            // for one person and day.
            if (!YerTutuculariSil(db, e))
                return false;
            // The ? marks take gun, aciklama and gun in this order: the row's date, its note, and
            // the date the not-exists check compares against. A person who already has any plan
            // that day gets no placeholder.
            if (istek.islem == MevcutKayitlar)
                // A placeholder for each chosen person without a plan of the day, in card order.
                return Db::exec(db,
                                QStringLiteral("INSERT INTO Fazla_Mesai_Planlari (PersonelId, Tarih, Basla, Bitis, "
                                               "Aciklama) select p.id, ?, '00:00:00', '00:00:00', ? from Personel p "
                                               "where %1 and not exists (select 1 from Fazla_Mesai_Planlari f where "
                                               "f.Tarih = ? and f.PersonelId = p.id) order by p.KartNo, p.id")
                                    .arg(kosul),
                                {gun, istek.aciklama, gun}, e);
            // Without kayitVarsaSil, the person's earlier plans of the day stay and the new window
            // is added beside them.
            if (istek.kayitVarsaSil &&
                !Db::exec(db,
                          QStringLiteral("Delete f from Fazla_Mesai_Planlari f inner join Personel p on p.id = "
                                         "f.PersonelId where f.Tarih = ? and %1")
                              .arg(kosul),
                          {gun}, e))
                return false;
            return Db::exec(db,
                            QStringLiteral("INSERT INTO Fazla_Mesai_Planlari (PersonelId, Tarih, Basla, Bitis, "
                                           "Aciklama) select p.id, ?, ?, ?, ? from Personel p where %1 order by "
                                           "p.KartNo, p.id")
                                .arg(kosul),
                            {gun, SaatSTR(istek.basla), SaatSTR(istek.bitis), istek.aciklama}, e);
        },
        hata);
}

QString ListeSorgusu(const Istek &istek, QVariantList *baglar)
{
    *baglar = {TarihSQL(istek.tarih)};
    // Only the date is bound; the selected ids go into the text.
    QString kosul = QStringLiteral("(f.Tarih=?)");
    if (istek.secimVar)
        kosul += QStringLiteral(" and (f.PersonelId in (%1))").arg(Db::idList(istek.secim));
    // The person's card and name beside each plan; the outer query is over one table, so that a
    // posted row is read again by its id and the grid's filters reach the names.
    return QStringLiteral("select * from (select f.*, p.KartNo, p.Adi, p.Soyadi from Fazla_Mesai_Planlari as f left "
                          "join Personel as p on p.id = f.PersonelId where %1) as t order by PersonelID, id")
        .arg(kosul);
}

} // namespace MesaiPlanDeposu
