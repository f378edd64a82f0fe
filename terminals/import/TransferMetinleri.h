#pragma once
// The texts of a transfer row (card, date, time, terminal) read as the import compares them.
#include <QDate>
#include <QString>
#include <QStringList>

// Readers of transfer-row texts as the server itself compares and converts them (numeric prefixes,
// "/"-cut dates); the shared StrToIntDef and SQLTarih read other forms and stay apart on purpose.
namespace ImportDetail {
// Card text as the database compares it (trailing blanks ignored, case folded).
QString kartAnahtari(const QString &kart);
// The texts tried for a card: the card itself, then the bare number and one more leading zero
// at a time up to ten characters.
QStringList kartDenemeleri(const QString &kart);
// "yyyy/mm/dd" read as the engine does; an invalid date when unreadable.
QDate transferTarihi(const QString &text);
// First five characters as "HH:mm"; -1 when unreadable; else seconds of the day.
int transferSaati(const QString &text);
// A text compared with or stored into an integer column, as the server converts it.
double sayiDegeri(const QString &text);
qint64 tamsayiDegeri(const QString &text);
} // namespace ImportDetail
