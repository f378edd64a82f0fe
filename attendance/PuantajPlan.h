#pragma once
#include "attendance/PuantajVeri.h"

#include <QDateTime>

namespace Puantaj {

// The shift group of a person's day: personal special plan, else the work group's special
// plan, else the weekly plan in force (its weekday column, 0 when empty); -1 when none applies.
int GunPlaniBul(const PuantajKurallari &k, const PersonelVerisi &v, int grupId, QDate gun);

// The group's daily shift that comes first by VardiyaGun (descending) then by the given time
// field; of equal ones the first window by id. nullptr when the group has no windows.
const GunlukHesap *GrubunIlkVardiyasi(const PuantajKurallari &k, int vardiyaGrubu, int GunlukHesap::*saat);

struct IlkGiris {
    int dakika = 0;
    bool oncekiGun = false; // the day begins on the previous calendar day
};
// Where a shift group's day begins; the defaults when the group has no shift windows.
IlkGiris VardiyaIlkGirisBul(const PuantajKurallari &k, int vardiyaGrubu, int varsayilanDakika, bool varsayilanOncekiGun);

struct VardiyaBilgisi {
    int gunlukHesapId = -1;
    int tatilId = -1;
    int devamsizlikSaatTipi = 0;
    int devamsizlikSaati = 0;
    int tamGunDevamsizlikSaatTipi = 0; // kept from the caller when the group has windows
};
// The daily shift whose entry window holds `dakika` (calculation scale, base at `ilkGiris`).
bool VardiyaBul(const PuantajKurallari &k, int vardiyaGrubu, int ilkGiris, int dakika, VardiyaBilgisi &sonuc);

// Where a daily shift ends on the calculation scale of a day whose group begins at `ilkGiris`
// (a shift that opens before the group's first entry lies on the next day).
int VardiyaSonu(const GunlukHesap &g, int ilkGiris);
// The latest end of the group's daily shifts: a day without movements may have been any of
// them. -1 when the group has no shift windows.
int GrubunVardiyaSonu(const PuantajKurallari &k, int vardiyaGrubu, int ilkGiris);
// The moment `an` on the calculation scale of the base day `tabanGun` (seconds dropped); an
// invalid moment lies after every day, so that every day counts as over.
int AnDakikasi(const QDateTime &an, QDate tabanGun);

} // namespace Puantaj
