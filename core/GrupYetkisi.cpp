/*
 * Answers the logged-in user's per-group rights from the state the login leaves behind. When
 * AktifKullanici.AktifGruplaraTamYetkili is nonzero, every check passes. Otherwise a person's
 * group is the value of the grouping column, that value is looked up as an id in
 * Datalar->IslemYetkiTablo, and the member matching the Hak must equal 1. kisiIcin reads the group
 * from a dataset row, sqlKosulu turns the same table into an IN list for queries, and uygula
 * applies rights already decided to a dataset and its navigator.
 */
#include "core/GrupYetkisi.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DatasetNavigator.h"

namespace GrupYetkisi {

namespace {

// The enum value is used directly as the array index, so the array order must follow the Hak enum
// exactly; for example, HareketGor (10) picks the eleventh entry, &IslemYetkiSatiri::HareketGor.
qint16 IslemYetkiSatiri::*uye(Hak hak)
{
    static qint16 IslemYetkiSatiri::*const uyeler[] = {
        &IslemYetkiSatiri::PersonelGor,   &IslemYetkiSatiri::PersonelMudahale, &IslemYetkiSatiri::PersonelEkle,
        &IslemYetkiSatiri::PersonelSil,   &IslemYetkiSatiri::PersonelGerial,   &IslemYetkiSatiri::SilinenSil,
        &IslemYetkiSatiri::UcretGor,      &IslemYetkiSatiri::UcretMudahale,    &IslemYetkiSatiri::OzlukGor,
        &IslemYetkiSatiri::OzlukMudahale, &IslemYetkiSatiri::HareketGor,       &IslemYetkiSatiri::HareketMudahale,
        &IslemYetkiSatiri::IzinGor,       &IslemYetkiSatiri::IzinMudahale,     &IslemYetkiSatiri::AvansGor,
        &IslemYetkiSatiri::AvansMudahale, &IslemYetkiSatiri::PrimGor,          &IslemYetkiSatiri::PrimMudahale,
        &IslemYetkiSatiri::BordroHesap,   &IslemYetkiSatiri::OzelPlanGor,      &IslemYetkiSatiri::OzelPlanMudahale,
    };
    return uyeler[hak];
}

bool tumGruplar()
{
    return AktifKullanici.AktifGruplaraTamYetkili != 0;
}

} // namespace

QString gruplamaAlani()
{
    return tumGruplar() ? QString() : GruplamaAlani(AktifKullanici.AktifYetkiGruplamaTipi);
}

bool var(Hak hak, const QVariant &grupId)
{
    if (tumGruplar())
        return true;
    bool sayi = false;
    // A group value that does not convert to an int, such as a null column, denies the right.
    const int id = grupId.toInt(&sayi);
    if (!Datalar || !sayi)
        return false;
    const IslemYetkiSatiri *s = Datalar->IslemYetkiTablo.bul(id);
    // A group missing from the table denies the right, and only the stored value 1 grants it.
    return s && s->*uye(hak) == 1;
}

bool kisiIcin(Hak hak, const DatasetModel &personel, int satir)
{
    // With rights on all groups, the only check is that the row exists.
    if (tumGruplar())
        return satir >= 0 && satir < personel.recordCount();
    const QString alan = gruplamaAlani();
    // An empty column name, meaning a grouping type outside 1..7, denies the right for every row.
    return !alan.isEmpty() && satir >= 0 && satir < personel.recordCount() && var(hak, personel.value(satir, alan));
}

QString sqlKosulu(Hak hak, const QString &tablo)
{
    if (tumGruplar())
        return QStringLiteral("1 = 1");
    const QString alan = gruplamaAlani();
    if (alan.isEmpty() || !Datalar)
        return QStringLiteral("0 = 1");
    QList<qint64> idler;
    for (const IslemYetkiSatiri &s : Datalar->IslemYetkiTablo.satirlar)
        if (s.*uye(hak) == 1)
            idler << s.id;
    if (idler.isEmpty())
        return QStringLiteral("0 = 1");
    // The table prefix is added only when the name passes isSafeIdentifier; otherwise the bare
    // column is used. For example, if groups 1 and 4 hold the right, the result is the quoted
    // column followed by IN (1,4).
    const QString onek = Db::isSafeIdentifier(tablo) ? Db::quoteIdentifier(tablo) + QLatin1Char('.') : QString();
    return QStringLiteral("%1%2 IN (%3)").arg(onek, Db::quoteIdentifier(alan), Db::idList(idler));
}

void uygula(DatasetModel &veri, DatasetNavigator *navigator, bool degistir, bool ekle, bool sil)
{
    // On the navigator, add and delete each also need degistir, so a read-only dataset offers
    // neither.
    veri.setReadOnly(!degistir);
    if (navigator)
        navigator->setIzinler(degistir && ekle, degistir && sil, degistir);
}

} // namespace GrupYetkisi
