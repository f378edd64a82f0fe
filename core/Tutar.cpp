/*
 * Implements exact fraction arithmetic. Every result goes through kesir, which keeps the
 * denominator positive and the fraction reduced, so operator== can compare numerator and
 * denominator directly. Text is parsed into its digits over a power of ten. Output scales the
 * value by a power of ten, rounds it and places the decimal point.
 */
#include "core/Tutar.h"

#include <QRegularExpression>

namespace {
// Greatest common divisor of the absolute values by Euclid's remainder loop: ebob(12, -18) gives
// 6, and ebob(0, 0) gives 0.
__int128 ebob(__int128 a, __int128 b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

__int128 onUssu(int n)
{
    __int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Decimal digits of a non-negative value; callers strip the sign first, because a negative v would
// give an empty string.
QString tamMetin(__int128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(char('0' + int(v % 10))));
        v /= 10;
    }
    return s;
}
} // namespace

// A zero denominator gives 0. kesir(6, -4) moves the sign to the numerator and divides by 2,
// giving -3/2.
Tutar Tutar::kesir(__int128 pay, __int128 payda)
{
    Tutar t;
    if (payda == 0)
        return t;
    if (payda < 0) {
        pay = -pay;
        payda = -payda;
    }
    __int128 g = ebob(pay, payda);
    if (g > 1) {
        pay /= g;
        payda /= g;
    }
    t.m_pay = pay;
    t.m_payda = payda;
    return t;
}

Tutar Tutar::metinden(const QString &metin, bool *ok)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?\\s*$"));
    const auto m = re.match(metin);
    // At least one integer or fraction digit is required, so ".", "+" and "e5" are rejected.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) {
        if (ok)
            *ok = false;
        return {};
    }
    // Only the first 20 integer digits and 18 fraction digits are read, and the exponent is
    // clamped to ±18. Example: "12.5" gives 125 over 10, reduced to 25/2, and "1e2" gives 100/1.
    const QString tam = m.captured(2), kesirli = m.captured(3).left(18);
    int us = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    __int128 pay = 0;
    for (QChar c : tam.left(20) + kesirli)
        pay = pay * 10 + (c.unicode() - '0');
    __int128 payda = onUssu(int(kesirli.size()));
    us = qBound(-18, us, 18);
    if (us > 0)
        pay *= onUssu(us);
    else if (us < 0)
        payda *= onUssu(-us);
    if (m.captured(1) == QLatin1String("-"))
        pay = -pay;
    if (ok)
        *ok = true;
    return kesir(pay, payda);
}

Tutar Tutar::virgulluMetinden(const QString &metin, bool *ok)
{
    if (metin.contains(QLatin1Char('.'))) {
        if (ok)
            *ok = false;
        return {};
    }
    // Any dot rejects the text; otherwise "1,5" becomes "1.5", which is 3/2.
    return metinden(QString(metin).replace(QLatin1Char(','), QLatin1Char('.')), ok);
}

Tutar Tutar::degerden(const QVariant &deger)
{
    if (deger.isNull())
        return {};
    if (deger.typeId() == QMetaType::Double || deger.typeId() == QMetaType::Float)
        return metinden(QString::number(deger.toDouble(), 'g', 15));
    return metinden(deger.toString().trimmed());
}

Tutar Tutar::operator+(const Tutar &o) const
{
    return kesir(m_pay * o.m_payda + o.m_pay * m_payda, m_payda * o.m_payda);
}

Tutar Tutar::operator-(const Tutar &o) const
{
    return *this + (-o);
}

Tutar Tutar::operator*(const Tutar &o) const
{
    // Cross-reduces before multiplying to keep the products small: 2/3 * 9/4 uses gcds 2 and 3 and
    // gives 1*3 over 1*2, which is 3/2.
    const __int128 g1 = ebob(m_pay, o.m_payda), g2 = ebob(o.m_pay, m_payda);
    const __int128 a = g1 > 1 ? m_pay / g1 : m_pay, d = g1 > 1 ? o.m_payda / g1 : o.m_payda;
    const __int128 b = g2 > 1 ? o.m_pay / g2 : o.m_pay, c = g2 > 1 ? m_payda / g2 : m_payda;
    return kesir(a * b, c * d);
}

Tutar Tutar::operator/(const Tutar &o) const
{
    if (o.m_pay == 0)
        return {};
    // Flipping the divisor through kesir puts its sign back on the numerator.
    return *this * kesir(o.m_payda, o.m_pay);
}

qint64 Tutar::yuvarlaCift() const
{
    const bool eksi = m_pay < 0;
    const __int128 p = eksi ? -m_pay : m_pay;
    __int128 q = p / m_payda;
    const __int128 kalan2 = (p % m_payda) * 2;
    // Halves go to the even neighbour: 5/2 gives 2, 7/2 gives 4 and -5/2 gives -2.
    if (kalan2 > m_payda || (kalan2 == m_payda && (q % 2) == 1))
        ++q;
    return qint64(eksi ? -q : q);
}

Tutar Tutar::yuvarla(int ondalik) const
{
    const __int128 olcek = onUssu(qBound(0, ondalik, 30));
    const bool eksi = m_pay < 0;
    const __int128 p = (eksi ? -m_pay : m_pay) * olcek;
    __int128 q = p / m_payda;
    // Exact halves round away from zero. 201/200 at 2 decimals scales to 20100/200: quotient 100,
    // remainder 100, and doubled that equals 200, so the result is 101/100.
    if ((p % m_payda) * 2 >= m_payda)
        ++q;
    return kesir(eksi ? -q : q, olcek);
}

QString Tutar::sabitMetin(int ondalik) const
{
    ondalik = qBound(0, ondalik, 30);
    const Tutar y = yuvarla(ondalik);
    const bool eksi = y.m_pay < 0;
    // After rounding the denominator divides 10^ondalik.
    const __int128 v = (eksi ? -y.m_pay : y.m_pay) * (onUssu(ondalik) / y.m_payda);
    QString s = tamMetin(v);
    if (ondalik > 0) {
        // Short digit strings are padded: 33 at 2 decimals becomes "033" and then "0.33", so -1/3
        // prints "-0.33". The v != 0 test keeps a value that rounds to zero from printing "-0".
        if (s.size() <= ondalik)
            s.prepend(QString(ondalik - s.size() + 1, QLatin1Char('0')));
        s.insert(s.size() - ondalik, QLatin1Char('.'));
    }
    return eksi && v != 0 ? QLatin1Char('-') + s : s;
}

QString Tutar::metin() const
{
    if (m_pay == 0)
        return QStringLiteral("0");
    const bool eksi = m_pay < 0;
    const __int128 p = eksi ? -m_pay : m_pay;
    // Decimal places that leave 15 significant digits.
    int basamak = 0;
    // basamak counts the integer digits. With none, ondalik grows past 15 until the first
    // significant digit is covered: 1/3000 gets 18 decimals and prints 0.000333333333333333.
    for (__int128 t = p / m_payda; t > 0; t /= 10)
        ++basamak;
    int ondalik = 15 - basamak;
    if (basamak == 0) {
        __int128 t = p * 10;
        while (t < m_payda && ondalik < 30) {
            t *= 10;
            ++ondalik;
        }
    }
    ondalik = qBound(0, ondalik, 30);
    const __int128 olcek = onUssu(ondalik);
    __int128 v = (p * olcek) / m_payda;
    if (((p * olcek) % m_payda) * 2 >= m_payda)
        ++v;
    QString s = tamMetin(v);
    if (ondalik > 0) {
        if (s.size() <= ondalik)
            s.prepend(QString(ondalik - s.size() + 1, QLatin1Char('0')));
        s.insert(s.size() - ondalik, QLatin1Char('.'));
        // Trailing zeros and then a bare point are trimmed, so 5/2 prints "2.5" and 3 prints "3".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative that rounds to zero prints "0", never "-0".
    if (s == QLatin1String("0"))
        return s;
    return eksi ? QLatin1Char('-') + s : s;
}
