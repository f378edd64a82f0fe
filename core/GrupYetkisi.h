#pragma once
// A person's group rights for the logged-in user: what the user may see and do with the
// persons of each personnel group, from the table the login fills (Datalar->IslemYetkiTablo).
// Every screen that shows persons asks here; nothing is allowed until a login grants it.
//
//   using namespace GrupYetkisi;
//   if (!kisiIcin(HareketGor, Datalar->PersonelTable, satir)) ...          // one person's row
//   const QString kosul = sqlKosulu(PersonelGor);                          // "`Kurum` IN (1,4)"
//   uygula(Datalar->HareketTable, HareketNavigator,                        // the detail of a person
//          kisiIcin(HareketMudahale, p, r), kisiIcin(HareketMudahale, p, r), kisiIcin(HareketMudahale, p, r));
//
// A user with rights on all groups (`GruplaraTamYetkili`) holds every right over every person.
#include <QString>
#include <QVariant>

class DatasetModel;
class DatasetNavigator;

namespace GrupYetkisi {

enum Hak {
    PersonelGor,
    PersonelMudahale,
    PersonelEkle,
    PersonelSil,
    PersonelGerial,
    SilinenSil,
    UcretGor,
    UcretMudahale,
    OzlukGor,
    OzlukMudahale,
    HareketGor,
    HareketMudahale,
    IzinGor,
    IzinMudahale,
    AvansGor,
    AvansMudahale,
    PrimGor,
    PrimMudahale,
    BordroHesap,
    OzelPlanGor,
    OzelPlanMudahale,
};

// The personnel column whose value is a person's group for the rights ("Kurum" .. "HesapGrupKodu"),
// empty when the user's rights are not by group.
QString gruplamaAlani();
// Whether the user holds the right in the group with this id.
bool var(Hak hak, const QVariant &grupId);
// Whether the user holds the right over the person of a row of a dataset on `personel` (its
// grouping column is read from the row).
bool kisiIcin(Hak hak, const DatasetModel &personel, int satir);
// A condition on `personel` (with `tablo.` in front of the column when given) that keeps the
// persons over whom the user holds the right: "1 = 1" with rights on all groups, "0 = 1" when
// none. Built from integers only.
QString sqlKosulu(Hak hak, const QString &tablo = QString());
// Rights on a dataset and its navigator: without `degistir` the dataset is read-only; Ekle and
// Sil of the navigator follow `ekle` and `sil` (each also needs `degistir`).
void uygula(DatasetModel &veri, DatasetNavigator *navigator, bool degistir, bool ekle, bool sil);

} // namespace GrupYetkisi
