/*
 * Turns sheet cell contents into lookup keys and dates. A card text gives a lowercased text key
 * with trailing blanks dropped, plus a positive number key, and a cell gives a date from its date
 * type or from dotted day-month-year text.
 */
#include "core/ExcelOkuma.h"

#include <QLocale>

QString KartMetinAnahtari(const QString &metin)
{
    static const QLocale tr(QLocale::Turkish);
    QString s = metin;
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return tr.toLower(s);
}

qint64 KartSayiAnahtari(const QString &metin)
{
    const QString s = metin.trimmed();
    const QStringView v = s.startsWith(u'+') ? QStringView(s).mid(1) : QStringView(s);
    if (v.isEmpty())
        return 0;
    for (const QChar c : v)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QDate HucreTarihi(const Sheets::Cell &c)
{
    if (c.type == Sheets::Cell::Date)
        return c.dateTime().date();
    if (c.type != Sheets::Cell::Text)
        return {};
    const QString s = c.text.trimmed();
    for (const char *bicim : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "d.M.yy"}) {
        QDate d = QDate::fromString(s, QLatin1String(bicim));
        if (d.isValid()) {
            // Two-digit years come back from QDate::fromString in the 1900s, so only those before
            // 1930 move a century on: "05.03.25" becomes 2025, while "05.03.45" stays 1945.
            if (QLatin1String(bicim).endsWith(QLatin1String(".yy")) && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}
