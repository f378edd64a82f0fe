#include "terminals/import/TransferMetinleri.h"

#include <cmath>
#include <limits>

namespace ImportDetail {

QString kartAnahtari(const QString &kart)
{
    QString k = kart;
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k.toCaseFolded();
}

QStringList kartDenemeleri(const QString &kart)
{
    QStringList out{kart};
    bool ok = false;
    const qint64 n = kart.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return out;
    QString t = QString::number(n);
    for (;;) {
        if (!out.contains(t))
            out << t;
        if (t.size() >= 10)
            break;
        t.prepend(QLatin1Char('0'));
    }
    return out;
}

// The texts of a transfer row are read by hand rather than by patterns: the import reads a
// few of them for every row. Spaces are those of "\s" (blank, tab, newline, vertical tab,
// form feed, carriage return), digits ASCII.
static bool bosluk(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}
static bool rakam(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
static void bosluklariAtla(QStringView s, qsizetype &i)
{
    while (i < s.size() && bosluk(s[i]))
        ++i;
}
// Up to `enCok` digits from i: how many, and their value.
static int rakamlar(QStringView s, qsizetype &i, int enCok, int *deger)
{
    int n = 0;
    *deger = 0;
    while (i < s.size() && n < enCok && rakam(s[i])) {
        *deger = *deger * 10 + (s[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n;
}

// Spaces, one to four digits, spaces.
static int rakamParcasi(QStringView s, bool *ok)
{
    qsizetype i = 0;
    int v = 0;
    bosluklariAtla(s, i);
    const int n = rakamlar(s, i, 4, &v);
    bosluklariAtla(s, i);
    *ok = n > 0 && i == s.size();
    return *ok ? v : 0;
}

QDate transferTarihi(const QString &text)
{
    // The text is cut at "/" and read as year, month, day.
    QStringView p[3];
    int n = 0;
    qsizetype bas = 0;
    for (qsizetype i = 0; i <= text.size() && n < 3; ++i) {
        if (i < text.size() && text[i] != QLatin1Char('/'))
            continue;
        if (i > bas)
            p[n++] = QStringView(text).sliced(bas, i - bas);
        bas = i + 1;
    }
    if (n < 3)
        return {};
    bool okY, okM, okD;
    int y = rakamParcasi(p[0], &okY);
    const int m = rakamParcasi(p[1], &okM);
    const int d = rakamParcasi(p[2], &okD);
    if (!okY || !okM || !okD)
        return {};
    if (p[0].trimmed().size() <= 2)
        y += y < 50 ? 2000 : 1900;
    return QDate(y, m, d);
}

int transferSaati(const QString &text)
{
    // Spaces, one or two digits, ":", one or two digits, an optional ":", spaces; in the first
    // five characters.
    const QStringView s = QStringView(text).left(5);
    qsizetype i = 0;
    int h = 0, mi = 0;
    bosluklariAtla(s, i);
    if (!rakamlar(s, i, 2, &h) || i >= s.size() || s[i] != QLatin1Char(':'))
        return -1;
    ++i;
    if (!rakamlar(s, i, 2, &mi))
        return -1;
    if (i < s.size() && s[i] == QLatin1Char(':'))
        ++i;
    bosluklariAtla(s, i);
    if (i != s.size() || h > 23 || mi > 59)
        return -1;
    return h * 3600 + mi * 60;
}

double sayiDegeri(const QString &text)
{
    // The server reads the longest numeric prefix of the text, 0 when there is none:
    // spaces, a sign, digits with a point (or a point and digits), an exponent.
    const QStringView s(text);
    qsizetype i = 0;
    bosluklariAtla(s, i);
    const qsizetype bas = i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    qsizetype tam = i;
    quint64 deger = 0;
    while (i < s.size() && rakam(s[i])) {
        deger = deger * 10 + (s[i].unicode() - '0');
        ++i;
    }
    const bool tamVar = i > tam;
    // A whole number, as terminal numbers are, needs no conversion of text to double.
    if (tamVar && i - tam <= 15 &&
        (i == s.size() || (s[i] != QLatin1Char('.') && s[i] != QLatin1Char('e') && s[i] != QLatin1Char('E'))))
        return s[bas] == QLatin1Char('-') ? -double(deger) : double(deger);
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        const qsizetype nokta = i++;
        const qsizetype kesir = i;
        while (i < s.size() && rakam(s[i]))
            ++i;
        if (!tamVar && i == kesir)
            i = nokta; // a lone point is no number
    }
    if (!tamVar && (i == tam || s[tam] != QLatin1Char('.')))
        return 0.0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        const qsizetype us = j;
        while (j < s.size() && rakam(s[j]))
            ++j;
        if (j > us)
            i = j;
    }
    return s.sliced(bas, i - bas).toDouble();
}

qint64 tamsayiDegeri(const QString &text)
{
    const double v = std::round(sayiDegeri(text));
    if (v > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v < double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return qint64(v);
}

} // namespace ImportDetail
