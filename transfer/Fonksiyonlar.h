#pragma once
#include <QString>
#include <QTime>

// Small helpers of the transfer program: version numbers, minutes of the day, splitting and
// fitting numbers and texts to the fixed widths of the export line.
namespace rl {

// "6.2.3.8" -> 6002003008: p1*10^9 + p2*10^6 + p3*10^3 + p4; non-numbers count 0, parts after
// the fourth add nothing.
qint64 SurumSayisi(const QString &surum);

// Minutes since midnight of a time of day given as a fraction of a day, rounded to the nearest
// minute (halves to even, as the platform rounds); 1440 becomes 0.
int DakikaSayisi(double gunKesri);
int DakikaSayisi(const QTime &saat);

// The index-th (0-based) part of `metin` split at every `ayirac`; empty when out of range.
QString Parca(const QString &metin, const QString &ayirac, int sira);

// The trimmed text fitted to `genislik`: cut to its last (sagaYasla) or first characters when
// longer; when shorter and sagaYasla, padded on the left with "0" (sifirla) or with the first
// character of `dolgu`.
QString Hizala(const QString &metin, int genislik, bool sagaYasla, const QString &dolgu, bool sifirla);

// The integer modulo 10^genislik, zero-padded to `genislik` digits.
QString SayiMetni(qint64 sayi, int genislik);

// The number truncated to an integer: tur 1 padded on the left with "0" (sifirla) or blanks,
// tur 2 padded on the right with blanks, both cut to their last `genislik` characters when
// longer; other kinds unchanged.
QString SayiHizala(int genislik, int tur, bool sifirla, double sayi);

} // namespace rl
