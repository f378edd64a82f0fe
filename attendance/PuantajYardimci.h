#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Readers of column values for the calculation. They differ from the shared SaatCevir and SQLTarih
// on purpose: a NULL or unreadable value must stay "missing" (-1, invalid) instead of midnight or day 0.
namespace Puantaj::detail {

// Seconds of the day of a TIME value ("hh:mm:ss", "hh:mm" or a QTime); -1 when NULL or not a time.
int SaniyeDegeri(const QVariant &deger);
// A date column's value; an invalid date for NULL or zero dates.
QDate TarihDegeri(const QVariant &deger);
// The system's short date ("dd.MM.yyyy") of the calculation's log lines; no shared routine formats it.
QString KisaTarih(QDate tarih);

} // namespace Puantaj::detail
