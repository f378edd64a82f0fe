#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Small date, time and number helpers of the calculation.
namespace Puantaj::detail {

// "hh:mm" of a minute count; three digits of hours from 100 hours on, no wrap at a day.
QString DakikaSaatMetni(int dakika);
// "hh:mm:ss" of seconds of the day.
QString SaniyeMetni(int saniye);
// Seconds of the day of a TIME value ("hh:mm:ss", "hh:mm" or a QTime); -1 when NULL or not a time.
int SaniyeDegeri(const QVariant &deger);
// A date column's value; an invalid date for NULL or zero dates.
QDate TarihDegeri(const QVariant &deger);
// The system's short date ("dd.MM.yyyy").
QString KisaTarih(QDate tarih);

} // namespace Puantaj::detail
