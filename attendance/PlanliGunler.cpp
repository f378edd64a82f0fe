/*
 * Loads the rules, every person and their data for the period, then walks each person one day at a
 * time. A failed load returns false and leaves gunler empty.
 */
#include "attendance/PlanliGunler.h"

#include "attendance/PuantajPlan.h"
#include "attendance/PuantajVeritabani.h"

namespace Puantaj {

bool PlanliGunleriYukle(QSqlDatabase db, QDate baslangic, QDate bitis, QVector<PlanliGun> *gunler, QString *hata)
{
    gunler->clear();
    PuantajKurallari k;
    QVector<PersonelKayit> kisiler;
    if (!KurallariYukle(db, k, hata) || !PersonelleriYukle(db, {}, kisiler, hata))
        return false;
    QList<qint64> ids;
    for (const PersonelKayit &p : kisiler)
        ids << p.id;
    QHash<int, PersonelVerisi> veriler;
    if (!PersonelVerisiYukle(db, ids, baslangic, bitis, veriler, hata))
        return false;
    for (const PersonelKayit &p : kisiler) {
        // A person without loaded data gets an empty entry here, so none of their days has leave.
        const PersonelVerisi &v = veriler[p.id];
        for (QDate gun = baslangic; gun <= bitis; gun = gun.addDays(1)) {
            // Both employment dates are inclusive, and an invalid date leaves that side open.
            if ((p.cikisTarihi.isValid() && p.cikisTarihi < gun) || (p.girisTarihi.isValid() && p.girisTarihi > gun))
                continue;
            const bool izinli = std::any_of(v.izinler.cbegin(), v.izinler.cend(),
                                            [&](const PersonelIzni &i) { return i.tarih == gun && !i.gunIciIzin; });
            if (izinli)
                continue;
            const int grup = GunPlaniBul(k, v, p.grupId, gun);
            // A group id of 0 or below means the day has no plan.
            const GunlukHesap *vardiya = grup > 0 ? GrubunIlkVardiyasi(k, grup, &GunlukHesap::girisSaati) : nullptr;
            if (!vardiya || vardiya->tatilId > 0)
                continue;
            PlanliGun g;
            g.personelId = p.id;
            g.kartNo = p.kartNo;
            g.tarih = gun;
            // A shift that belongs to the day after the one on which it starts.
            const int kayma = vardiya->vardiyaGun == 1 ? -1440 : 0;
            g.giris = vardiya->girisSaati + kayma;
            g.cikis = vardiya->cikisSaati + kayma + (vardiya->cikisSaati <= vardiya->girisSaati ? 1440 : 0);
            gunler->append(g);
        }
    }
    return true;
}

} // namespace Puantaj
