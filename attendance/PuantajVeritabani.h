#pragma once
#include "attendance/PuantajVeri.h"

#include <QSqlDatabase>

// Reading the calculation's inputs and writing its results. The rule tables are read once
// per run; a person's period in a few statements; results in one transaction per person.
namespace Puantaj {

bool KurallariYukle(QSqlDatabase db, PuantajKurallari &k, QString *hata = nullptr);

// Persons of the list (all when empty) with fields 1-7 of the record, by card number then id.
bool PersonelleriYukle(QSqlDatabase db, const QList<qint64> &ids, QVector<PersonelKayit> &kayitlar,
                       QString *hata = nullptr);

// Plans (period and the day after), movements (the day before to the day after), leave, wages,
// deductions and extra incomes of the persons, by person id; one statement per table for all.
bool PersonelVerisiYukle(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                         QHash<int, PersonelVerisi> &veriler, QString *hata = nullptr);

// Deletes the results of the persons over the period.
bool SonuclariSil(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis, QString *hata = nullptr);

// Replaces the persons' results of the period: delete and batched inserts in one transaction,
// so that an error leaves each person's rows whole (old or new, never half).
bool SonuclariYaz(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                  const QVector<SonucSatiri> &satirlar, QString *hata = nullptr);

} // namespace Puantaj
