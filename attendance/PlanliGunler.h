#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace Puantaj {

// A working day that a person's plan gives: the daily shift to turn up for.
struct PlanliGun {
    qint64 personelId = 0;
    QString kartNo;
    QDate tarih;
    int giris = 0; // shift start, minutes from midnight of `tarih` (negative: it began the day before)
    int cikis = 0; // shift end on the same scale (above 1440: the next day)
};

// The working days of every employed person over the period, as the calculation resolves their
// plans (personal and group special plans, then the weekly plan): the day's shift group and its
// first daily shift. Days whose shift is a holiday, days of full-day leave and days outside the
// person's employment give none. In person, then date order.
bool PlanliGunleriYukle(QSqlDatabase db, QDate baslangic, QDate bitis, QVector<PlanliGun> *gunler,
                        QString *hata = nullptr);

} // namespace Puantaj
