#pragma once
#include "attendance/PuantajIzinCeza.h"

#include <QDateTime>

// The day calculation of one person: shift, movements, worked time per payroll window,
// leave, absence and penalties, as rows of hesap_sonuclari.
namespace Puantaj {

// Minutes of a duration text: characters [0, saatHane) are hours and the two after the
// separator minutes ("01:30" -> 90 with 2 hour digits, "195:00" -> 11700 with 3); a part that
// is not a number counts 0.
int SureMetniDakika(const QString &metin, int saatHane);

// Fills the work-group fields of the person record (daily, period, absence and penalty settings).
void GrupAyarlariniUygula(PersonelKayit &p, const CalismaGrubu &grup);

// The day's movements (TGirisCikisItem) for a base day and its window [first entry, next day's
// first entry); a movement belongs to one day only.
QVector<GirisCikis> GunHareketleri(const PersonelVerisi &v, QDate gun, int ilkGiris, bool oncekiGun,
                                   int sonrakiIlkGiris, bool sonrakiOncekiGun, bool ilkGirisSonCikis);

// Work pieces of the movements around the non-work intervals; ties each hourly-leave interval
// to a movement (its line number).
QVector<IsParcasi> GirisCikisAl(const QVector<GirisCikis> &hareketler, QVector<Aralik> &araliklar);

// Calculates one person-day; rows and log lines go to `cikti`. The person's wages for the day
// must be filled (UcretleriAl). `an` is the moment of the calculation: a day whose shift has
// not ended by then is not judged for the time after it (GunBaglami); an invalid moment
// judges every day as over.
void Hesapla(const PuantajKurallari &k, PersonelKayit &p, const PersonelVerisi &v, QDate gun, bool ilkGirisSonCikis,
             HesapCiktisi &cikti, const QDateTime &an = {});

} // namespace Puantaj
