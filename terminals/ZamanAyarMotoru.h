#pragma once
// The clock of a card terminal: reading it (locked around the read) and setting it to the
// computer's clock, and the texts the clock screen shows.
#include <QDateTime>
#include <QString>

class ISbxpc;

// "Pazar" .. "Cumartesi" for 1 (Sunday) .. 7; "" otherwise.
QString GunAdi(int gun);
// The weekday number of a date, 1 = Sunday .. 7 = Saturday.
int HaftaGunu(const QDate &tarih);
// "%2.2d.%2.2d.%4.4d  %s %2.2d:%2.2d" (the terminal, to the minute).
QString CihazSaatiMetni(int yil, int ay, int gun, int haftaGunu, int saat, int dakika);
// "%2.2d.%2.2d.%4.4d  %s %2.2d:%2.2d:%2.2d" (the computer, to the second).
QString BilgisayarSaatiMetni(const QDateTime &an);

namespace ZamanAyarMotoru {
// Lock, read the clock, release; false when the terminal did not answer.
bool Oku(ISbxpc &cihaz, int makine, QString *metin);
// Lock, the terminal takes the computer's clock, release.
bool Esitle(ISbxpc &cihaz, int makine);
} // namespace ZamanAyarMotoru
