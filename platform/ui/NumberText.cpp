/*
 * Parses typed Turkish numbers into a point-decimal string and formats stored values back into
 * Turkish text, working on digit strings instead of floating point. read strips the sign, then
 * counts commas and points to decide whether each point groups thousands or marks decimals, and
 * hands the digits to rounded. show takes the sign and digits from the stored value's text, passes
 * them through the same rounded, and groups the result by threes. Because rounded and isZero are
 * shared, read and show round alike and both drop a minus sign on zero.
 */
#include "platform/ui/NumberText.h"

#include <QLocale>
#include <QRegularExpression>

namespace NumberText {

namespace {

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.234.567": a first group of one to three digits, then groups of exactly three.
bool validGrouping(const QString &s)
{
    // split keeps empty parts, so "1..234" or "1.234." fails on an empty group.
    const QStringList groups = s.split(QLatin1Char('.'));
    if (groups.first().isEmpty() || groups.first().size() > 3 || !allDigits(groups.first()))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    return true;
}

struct Digits {
    QString whole; // digits, no sign, leading zeros removed ("0" for none)
    QString fraction;
};

// Rounds to `decimals` digits after the point, halves away from zero, on the decimal digits.
Digits rounded(QString whole, QString fraction, int decimals)
{
    // Leading zeros go but one digit stays: "007" becomes "7", and "" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Only the first dropped digit decides: with 2 decimals, fraction "345" rounds up on its '5',
    // while "3449" stays "34".
    const bool up = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (up) {
        // The carry runs through whole and fraction together: whole "9" and fraction "99" give
        // "999", then "1000", which splits into whole "10" and fraction "00".
        QString all = whole + fraction;
        int i = int(all.size()) - 1;
        while (i >= 0 && all.at(i) == QLatin1Char('9'))
            all[i--] = QLatin1Char('0');
        if (i < 0)
            all.prepend(QLatin1Char('1'));
        else
            all[i] = QChar(all.at(i).unicode() + 1);
        whole = all.left(all.size() - decimals);
        fraction = all.right(decimals);
    }
    return {whole, fraction};
}

bool isZero(const Digits &d)
{
    // Callers use this to drop a minus on a value that rounds to zero, so "-0,001" with 2 decimals
    // reads as "0.00".
    return d.whole == QLatin1String("0") && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

QString example()
{
    return QStringLiteral("Sayıyı 36.500,50 ya da 36500,50 gibi yazın.");
}

Reading refuse(const QString &message)
{
    Reading r;
    r.kind = Reading::Refused;
    r.message = message;
    return r;
}

} // namespace

Reading read(const QString &typed, const Rules &rules)
{
    const int decimals = qBound(0, rules.decimals, 15);
    QString t = typed.trimmed();
    if (t.isEmpty()) {
        Reading r;
        r.kind = Reading::Empty;
        return r;
    }
    const QString quoted = QStringLiteral("\"") + t + QStringLiteral("\"");
    bool minus = false;
    // Only '+' leaves the number positive; the other accepted leading signs mean minus, and the
    // sign is removed before the digits are checked.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)) || t.startsWith(QLatin1Char('+'))) {
        minus = !t.startsWith(QLatin1Char('+'));
        t.remove(0, 1);
    }
    static const QRegularExpression allowed(QStringLiteral("^[0-9.,]*[0-9][0-9.,]*$"));
    if (!allowed.match(t).hasMatch())
        return refuse(quoted + QStringLiteral(" bir sayı değil. ") + example());

    QString whole, fraction;
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype points = t.count(QLatin1Char('.'));
    if (commas > 1)
        return refuse(quoted + QStringLiteral(" bir sayı değil: birden çok virgül var. ") + example());
    if (commas == 1) {
        // The comma is the decimal separator; points before it can only group thousands.
        const qsizetype at = t.indexOf(QLatin1Char(','));
        whole = t.left(at);
        fraction = t.mid(at + 1);
        // With a comma, "1.234,5" passes, but "12.34,5" (a short group) and "1,2.3" (a point after
        // the comma) are refused.
        if (fraction.contains(QLatin1Char('.')) || (whole.contains(QLatin1Char('.')) && !validGrouping(whole)))
            return refuse(quoted + QStringLiteral(" bir sayı değil: noktalar binlikleri üçer basamak ayırmalı. ") +
                          example());
        whole.remove(QLatin1Char('.'));
    } else if (points == 0) {
        whole = t;
    } else if (points == 1) {
        const qsizetype at = t.indexOf(QLatin1Char('.'));
        const QString before = t.left(at), after = t.mid(at + 1);
        // With one point, "36500.50" (two digits after) and ".500" (nothing before) read as
        // decimals, "1.250" groups thousands, and "1234.567" could be either, so it is refused.
        if (after.size() != 3 || before.isEmpty()) {
            whole = before; // a decimal point: it cannot be a thousands separator
            fraction = after;
        } else if (before.size() <= 3) {
            whole = before + after; // "36.500": thousands, as Turkish writes them
        } else {
            return refuse(quoted + QStringLiteral(" iki türlü okunabilir. Kesirli bir sayıda virgül kullanın (") +
                          before + QLatin1Char(',') + after + QStringLiteral("), binlikleri noktayla ayırın (") +
                          show(QVariant(before + after), 0) +
                          QStringLiteral(")."));
        }
    } else {
        if (!validGrouping(t))
            return refuse(quoted + QStringLiteral(" bir sayı değil: noktalar binlikleri üçer basamak ayırmalı. ") +
                          example());
        whole = t;
        whole.remove(QLatin1Char('.'));
    }
    if (!allDigits(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return refuse(quoted + QStringLiteral(" bir sayı değil. ") + example());
    // With no decimals, a zero fraction such as "12,00" is taken, but "12,5" is refused rather
    // than rounded.
    if (decimals == 0 && fraction.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return refuse(quoted + QStringLiteral(": bu alana tam sayı yazılır."));
    const Digits d = rounded(whole, fraction, decimals);
    // The limit applies to whole digits after rounding: fifteen nines followed by ",995" with 2
    // decimals carries to 16 digits and is refused.
    if (d.whole.size() > 15)
        return refuse(quoted + QStringLiteral(" bu alan için çok büyük."));
    const bool negative = minus && !isZero(d);
    if (negative && !rules.negative)
        return refuse(quoted + QStringLiteral(": bu alana eksi bir değer yazılamaz."));
    Reading r;
    r.kind = Reading::Number;
    // For example, "-1.250" with 2 decimals and negatives allowed gives "-1250.00".
    r.value = (negative ? QStringLiteral("-") : QString()) + d.whole +
              (decimals > 0 ? QLatin1Char('.') + d.fraction : QString());
    return r;
}

QString show(const QVariant &stored, int decimals)
{
    decimals = qBound(0, decimals, 15);
    if (!stored.isValid() || stored.isNull())
        return QString();
    QString text;
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same double: 0.1 stays "0.1".
        text = QString::number(stored.toDouble(), 'f', QLocale::FloatingPointShortest);
        break;
    default:
        text = stored.toString().trimmed();
    }
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = number.match(text);
    // A text with letters, grouping or an exponent, or a bare sign or point, fails the match and
    // comes back as stored.toString().
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return stored.toString();
    const Digits d = rounded(m.captured(2), m.captured(3), decimals);
    QString grouped;
    for (qsizetype i = 0; i < d.whole.size(); ++i) {
        // A point goes before each digit that leaves a multiple of three digits after it:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (d.whole.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += d.whole.at(i);
    }
    const bool negative = m.captured(1) == QLatin1String("-") && !isZero(d);
    return (negative ? QStringLiteral("-") : QString()) + grouped +
           (decimals > 0 ? QLatin1Char(',') + d.fraction : QString());
}

} // namespace NumberText
