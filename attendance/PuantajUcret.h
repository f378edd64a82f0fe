#pragma once
#include "attendance/PuantajVeri.h"

namespace Puantaj {

// The wage record in force on a day: the latest dated on or before it, of equal dates the
// higher id; nullptr when none.
const UcretKaydi *GecerliUcret(const QVector<UcretKaydi> &ucretler, QDate gun);

// Fills the six wages per minute of the person for the day: code 1 is the monthly wage over
// the period's work minutes, codes 2..6 the other hourly wages over 60; all 0 without a record.
void UcretleriAl(PersonelKayit &p, const PersonelVerisi &v, QDate gun);

// The period's deductions ("Kesinti", negative) and extra incomes ("Ek Gelir"), dated on
// their own dates.
QVector<SonucSatiri> UcretleriHesapla(int personelId, const PersonelVerisi &v, QDate baslangic, QDate bitis);

} // namespace Puantaj
