/*
 * Builds lookup indexes from the raw rule lists and answers which daily shift plan applies to a
 * person on a date and where its windows lie on the calculation scale. hazirla must run after the
 * lists are loaded and before the lookups here, which read its indexes in their fixed id or start
 * order. Times are minutes, where 0–1439 is the day and 1440–2879 the next day; a window that
 * starts before the day's first entry moves to the next day.
 */
#include "attendance/PuantajPlan.h"

#include <algorithm>
#include <limits>

namespace Puantaj {

// Each index is cleared first, so a second call rebuilds it rather than duplicating entries. Shift
// windows whose daily calculation is missing from gunlukHesaplar are left out, which lets later
// code dereference degerBul on them without a check. Breaks are ordered by start, as the merge in
// MolaIzinAl needs, and weekly plans by date and then id, for GunPlaniBul's backward scan.
void PuantajKurallari::hazirla()
{
    vardiyaPencereleri.clear();
    bordroPencereleri.clear();
    gunlukMolalar.clear();
    gunlukCezalar.clear();
    grupHaftalikPlanlari.clear();
    grupOzelPlanIndeksi.clear();
    auto idSirasi = [](const auto &a, const auto &b) { return a.id < b.id; };
    auto vs = vardiyalar;
    std::sort(vs.begin(), vs.end(), idSirasi);
    for (const auto &v : vs)
        if (gunlukHesaplar.contains(v.gunlukHesapId))
            vardiyaPencereleri[v.vardiyaId].append(v);
    auto bs = bordrolar;
    std::sort(bs.begin(), bs.end(), idSirasi);
    for (const auto &b : bs)
        bordroPencereleri[b.gunlukHesapId].append(b);
    auto ms = molalar;
    std::sort(ms.begin(), ms.end(), [](const Mola &a, const Mola &b) {
        return a.basla != b.basla ? a.basla < b.basla : a.id < b.id;
    });
    for (const auto &m : ms)
        gunlukMolalar[m.gunlukHesapId].append(m);
    auto cs = cezalar;
    std::sort(cs.begin(), cs.end(), idSirasi);
    for (const auto &c : cs)
        gunlukCezalar[c.gunlukHesapId].append(c);
    auto hs = haftalikPlanlar;
    std::sort(hs.begin(), hs.end(), [](const HaftalikPlan &a, const HaftalikPlan &b) {
        return a.tarih != b.tarih ? a.tarih < b.tarih : a.id < b.id;
    });
    for (const auto &h : hs)
        grupHaftalikPlanlari[h.grupId].append(h);
    auto os = grupOzelPlanlari;
    std::sort(os.begin(), os.end(), idSirasi);
    for (const auto &o : os)
        if (o.vardiyaId > 0 && !grupOzelPlanIndeksi.contains({o.sahipId, o.tarih}))
            grupOzelPlanIndeksi.insert({o.sahipId, o.tarih}, o.vardiyaId);
    for (auto &y : yuvarlamalar)
        std::sort(y.begin(), y.end(), [](const YuvarlamaSaati &a, const YuvarlamaSaati &b) {
            return a.baslaSaniye != b.baslaSaniye ? a.baslaSaniye < b.baslaSaniye : a.id < b.id;
        });
}

// Precedence is the person's own plan when positive, then the group's special plan, then the
// weekly plan; -1 means no plan. Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday at index 0.
int GunPlaniBul(const PuantajKurallari &k, const PersonelVerisi &v, int grupId, QDate gun)
{
    if (auto it = v.ozelPlanlar.constFind(gun); it != v.ozelPlanlar.cend() && it.value() > 0)
        return it.value();
    if (auto it = k.grupOzelPlanIndeksi.constFind({grupId, gun}); it != k.grupOzelPlanIndeksi.cend())
        return it.value();
    const auto planlar = listeBul(k.grupHaftalikPlanlari, grupId);
    // Latest start date on or before the day; of two with the same date the later entered (higher id).
    for (auto it = planlar.crbegin(); it != planlar.crend(); ++it)
        if (it->tarih <= gun)
            return it->gunler[size_t(gun.dayOfWeek() % 7)];
    return -1;
}

// The shift with the highest vardiyaGun wins; among equal ones, the smallest value of the member
// passed in saat wins. The result is null for a group with no windows.
const GunlukHesap *GrubunIlkVardiyasi(const PuantajKurallari &k, int vardiyaGrubu, int GunlukHesap::*saat)
{
    const GunlukHesap *en = nullptr;
    for (const auto &p : listeBul(k.vardiyaPencereleri, vardiyaGrubu)) {
        const GunlukHesap &g = *degerBul(k.gunlukHesaplar, p.gunlukHesapId);
        if (!en || g.vardiyaGun > en->vardiyaGun || (g.vardiyaGun == en->vardiyaGun && g.*saat < en->*saat))
            en = &g;
    }
    return en;
}

IlkGiris VardiyaIlkGirisBul(const PuantajKurallari &k, int vardiyaGrubu, int varsayilanDakika, bool varsayilanOncekiGun)
{
    const GunlukHesap *en = GrubunIlkVardiyasi(k, vardiyaGrubu, &GunlukHesap::enErkenGirisSaniye);
    if (!en)
        return {varsayilanDakika, varsayilanOncekiGun};
    return {en->enErkenGiris, en->vardiyaGun == 1};
}

// Windows are tried in id order, and the first whose span holds dakika gives the result. Example
// with ilkGiris 360: a 22:00–06:00 window spans 1320–1800, so minute 1500 matches, while a window
// starting at 04:00 moves to 1680 on. tamGunDevamsizlikSaatTipi is reset only when the group has
// no windows.
bool VardiyaBul(const PuantajKurallari &k, int vardiyaGrubu, int ilkGiris, int dakika, VardiyaBilgisi &sonuc)
{
    sonuc.gunlukHesapId = -1;
    sonuc.tatilId = -1;
    sonuc.devamsizlikSaatTipi = 0;
    sonuc.devamsizlikSaati = 0;
    const auto pencereler = listeBul(k.vardiyaPencereleri, vardiyaGrubu);
    if (pencereler.isEmpty()) {
        sonuc.tamGunDevamsizlikSaatTipi = 0;
        return false;
    }
    for (const auto &p : pencereler) {
        int bas, son;
        const bool tumGun = p.basla == p.bitis;
        if (tumGun) {
            bas = 0;
            son = 2880;
        } else if (p.basla < ilkGiris) {
            bas = p.basla + 1440;
            son = p.bitis < p.basla ? p.bitis + 2880 : p.bitis + 1440;
        } else {
            bas = p.basla;
            son = p.bitis < p.basla ? p.bitis + 1440 : p.bitis;
        }
        if (bas <= dakika && dakika < son) {
            const GunlukHesap &g = *degerBul(k.gunlukHesaplar, p.gunlukHesapId);
            sonuc.gunlukHesapId = p.gunlukHesapId;
            sonuc.tatilId = g.tatilId;
            sonuc.devamsizlikSaatTipi = g.devamsizlikSaatTipi;
            sonuc.devamsizlikSaati = g.devamsizlikSaati;
            sonuc.tamGunDevamsizlikSaatTipi = g.tamGunDevamsizlikSaatTipi;
            return true;
        }
        if (tumGun) // a whole-day window ends the search, matching or not
            break;
    }
    return false;
}

// Example: an earliest entry of 1320, exit 360 and ilkGiris 300 give no shift to the next day and
// an end of 360; that end falls before the start, so the result is 1800.
int VardiyaSonu(const GunlukHesap &g, int ilkGiris)
{
    const int o = g.enErkenGiris < ilkGiris ? 1440 : 0;
    const int son = g.cikisSaati + o;
    return son < g.enErkenGiris + o ? son + 1440 : son;
}

int GrubunVardiyaSonu(const PuantajKurallari &k, int vardiyaGrubu, int ilkGiris)
{
    // -1 when the group has no windows; otherwise the latest end among them.
    int son = -1;
    for (const auto &p : listeBul(k.vardiyaPencereleri, vardiyaGrubu))
        if (const GunlukHesap *g = degerBul(k.gunlukHesaplar, p.gunlukHesapId))
            son = std::max(son, VardiyaSonu(*g, ilkGiris));
    return son;
}

// An invalid moment counts as after every minute of the scale. Example: the next day at 02:30
// gives 1440 + 150 = 1590, with seconds dropped. Clamping beyond a week keeps the multiplication
// inside int.
int AnDakikasi(const QDateTime &an, QDate tabanGun)
{
    constexpr int sonra = std::numeric_limits<int>::max();
    if (!an.isValid())
        return sonra;
    const qint64 gun = tabanGun.daysTo(an.date());
    // Far from the day: before or after every minute of its scale.
    if (gun > 7)
        return sonra;
    if (gun < -7)
        return std::numeric_limits<int>::min();
    return int(gun * 1440 + an.time().msecsSinceStartOfDay() / 60000);
}

} // namespace Puantaj
