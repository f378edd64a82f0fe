/*
 * Free helpers with no shared state. They turn version strings into comparable integers, turn day
 * fractions or QTime values into minutes since midnight, split text by a separator, and pad or cut
 * texts and numbers to fixed widths.
 */
#include "transfer/Fonksiyonlar.h"

#include <QStringList>
#include <cmath>

namespace rl {

qint64 SurumSayisi(const QString &surum)
{
    // Each part only fits below 1000. "1.1000" gives 10^9 + 1000·10^6 = 2000000000, the same as
    // "2.0".
    static const qint64 agirlik[4] = {1000000000LL, 1000000LL, 1000LL, 1LL};
    const QStringList parcalar = surum.split(QLatin1Char('.'));
    qint64 sonuc = 0;
    for (int i = 0; i < 4 && i < parcalar.size(); ++i) {
        bool ok = false;
        // Parts are trimmed, so " 3" counts. A part that fails adds 0 and the later parts still
        // count: "6.x.3" gives 6000003000.
        const qint64 deger = parcalar.at(i).trimmed().toLongLong(&ok);
        if (ok)
            sonuc += deger * agirlik[i];
    }
    return sonuc;
}

int DakikaSayisi(double gunKesri)
{
    // The floor also handles negative values: -0.25 gives a fraction of 0.75, which is 1080
    // minutes. 0.5 gives 720.
    const double kesir = gunKesri - std::floor(gunKesri); // the time part of a date-time value
    const int dakika = static_cast<int>(std::nearbyint(kesir * 1440.0));
    // 0.99995 × 1440 = 1439.93, which rounds to 1440 and wraps to 0.
    return dakika >= 1440 ? 0 : dakika;
}

int DakikaSayisi(const QTime &saat)
{
    // Exact for whole seconds: no floating-point drift at the half minute.
    const int saniye = saat.hour() * 3600 + saat.minute() * 60 + saat.second();
    // 00:01:30 gives 90 s: 1 minute with 30 left over, and 1 is odd, so the result is 2. 00:02:30
    // stays 2. 23:59:45 rounds to 1440 and wraps to 0.
    int dakika = saniye / 60;
    const int kalan = saniye % 60;
    if (kalan > 30 || (kalan == 30 && (dakika % 2) == 1))
        ++dakika;
    return dakika >= 1440 ? 0 : dakika;
}

QString Parca(const QString &metin, const QString &ayirac, int sira)
{
    if (sira < 0)
        return QString();
    // An empty separator makes the whole text the only part. Parca("a;b;;c", ";", 2) gives "" and
    // index 4 also gives "".
    const QStringList parcalar = ayirac.isEmpty() ? QStringList{metin} : metin.split(ayirac);
    return sira < parcalar.size() ? parcalar.at(sira) : QString();
}

QString Hizala(const QString &metin, int genislik, bool sagaYasla, const QString &dolgu, bool sifirla)
{
    // Measured after trimming. A left-aligned text that is too short is never padded.
    const QString t = metin.trimmed();
    if (genislik < 0)
        return t;
    if (t.size() > genislik)
        return sagaYasla ? t.right(genislik) : t.left(genislik);
    if (t.size() < genislik && sagaYasla) {
        const QChar dolguKarakteri =
            sifirla ? QLatin1Char('0') : (dolgu.isEmpty() ? QLatin1Char(' ') : dolgu.at(0));
        // Hizala(" 42 ", 5, true, "", false) gives "   42". Hizala("123456", 4, true, ...) gives
        // "3456".
        return QString(genislik - t.size(), dolguKarakteri) + t;
    }
    return t;
}

QString SayiMetni(qint64 sayi, int genislik)
{
    if (genislik <= 0)
        return QStringLiteral("0");
    qint64 bolen = 1;
    // The cap of 18 keeps the divisor at 10^18, the largest power of ten that fits in a qint64. A
    // width of 20 still pads to 20 digits.
    for (int i = 0; i < genislik && i < 18; ++i)
        bolen *= 10;
    // C++ % keeps the sign of the dividend. SayiMetni(12345, 3) gives "345", and SayiMetni(-12345,
    // 3) gives "-345", one character wider than the width.
    const qint64 kalan = sayi % bolen;
    const QString rakamlar = QString::number(kalan < 0 ? -kalan : kalan).rightJustified(genislik, QLatin1Char('0'));
    return kalan < 0 ? QLatin1Char('-') + rakamlar : rakamlar;
}

QString SayiHizala(int genislik, int tur, bool sifirla, double sayi)
{
    // The value is truncated toward zero, so -2.7 becomes "-2". SayiHizala(3, 1, true, 12345.9)
    // gives "345", and SayiHizala(5, 1, true, 42) gives "00042".
    const QString t = QString::number(static_cast<qint64>(std::trunc(sayi)));
    if (tur != 1 && tur != 2)
        return t;
    if (t.size() > genislik)
        return t.right(qMax(genislik, 0));
    if (tur == 1)
        return t.rightJustified(genislik, sifirla ? QLatin1Char('0') : QLatin1Char(' '));
    return t.leftJustified(genislik, QLatin1Char(' '));
}

} // namespace rl
