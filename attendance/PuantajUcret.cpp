/*
 * Picks the wage record in force on a day, turns it into per-minute wages for a person, and
 * gathers the period's deductions and extra incomes as signed result rows.
 */
#include "attendance/PuantajUcret.h"

namespace Puantaj {

const UcretKaydi *GecerliUcret(const QVector<UcretKaydi> &ucretler, QDate gun)
{
    const UcretKaydi *en = nullptr;
    // Records with an invalid date are skipped; of two with the same date the higher id wins, so
    // list order does not change the result.
    for (const auto &u : ucretler)
        if (u.tarih.isValid() && u.tarih <= gun
            && (!en || u.tarih > en->tarih || (u.tarih == en->tarih && u.id > en->id)))
            en = &u;
    return en;
}

void UcretleriAl(PersonelKayit &p, const PersonelVerisi &v, QDate gun)
{
    // Zeroed first, so a day without a record keeps no wages from an earlier call.
    p.ucretler.fill(Tutar());
    const UcretKaydi *u = GecerliUcret(v.ucretler, gun);
    if (!u)
        return;
    // Needs p.donemDakika set before the call. For the other wages, an hourly 90 gives 90 / 60 =
    // 1.5 per minute.
    p.ucretler[0] = u->aylikUcreti / Tutar(p.donemDakika);
    for (size_t i = 0; i < 5; ++i)
        p.ucretler[i + 1] = u->digerUcretler[i] / Tutar(60);
}

QVector<SonucSatiri> UcretleriHesapla(int personelId, const PersonelVerisi &v, QDate baslangic, QDate bitis)
{
    QVector<SonucSatiri> satirlar;
    auto ekle = [&](const QVector<ParaKalemi> &kalemler, bool eksi, const QString &aciklama) {
        for (const auto &k : kalemler) {
            if (!k.tarih.isValid() || k.tarih < baslangic || k.tarih > bitis)
                continue;
            SonucSatiri s;
            s.personelId = personelId;
            s.tarih = k.tarih;
            s.bordroId = k.bordroId;
            s.miktar = eksi ? -k.ucret : k.ucret;
            s.aciklama = aciklama;
            satirlar.append(s);
        }
    };
    ekle(v.kesintiler, true, QStringLiteral("Kesinti"));
    ekle(v.ekGelirler, false, QStringLiteral("Ek Gelir"));
    return satirlar;
}

} // namespace Puantaj
