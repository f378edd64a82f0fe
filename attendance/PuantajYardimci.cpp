/*
 * Turns raw column values into a time of day in seconds or a date, and formats dates for log
 * lines. NULL or unreadable values stay missing, as -1 or an invalid date.
 */
#include "attendance/PuantajYardimci.h"

#include <QDateTime>
#include <QTime>

namespace Puantaj::detail {

int SaniyeDegeri(const QVariant &deger)
{
    if (deger.isNull() || !deger.isValid())
        return -1;
    if (deger.typeId() == QMetaType::QTime) {
        const QTime t = deger.toTime();
        return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
    }
    // Text is read as two or three colon-separated whole numbers, and a missing third part counts
    // as 0. For example, "08:30" gives (8*60+30)*60 = 30600 and "8:30:15" gives 30615. A negative
    // or non-numeric part gives -1.
    const QString s = deger.toString().trimmed();
    const auto parcalar = s.split(QLatin1Char(':'));
    if (parcalar.size() < 2 || parcalar.size() > 3)
        return -1;
    int toplam = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = true;
        const int v = i < parcalar.size() ? parcalar[i].toInt(&ok) : 0;
        if (!ok || v < 0)
            return -1;
        toplam = toplam * 60 + v;
    }
    return toplam;
}

QDate TarihDegeri(const QVariant &deger)
{
    if (deger.isNull() || !deger.isValid())
        return {};
    if (deger.typeId() == QMetaType::QDate)
        return deger.toDate();
    if (deger.typeId() == QMetaType::QDateTime)
        return deger.toDateTime().date();
    // Any other type is read from the first ten characters of its text as yyyy-MM-dd, so a time
    // after the date is ignored. A zero date such as "0000-00-00" does not parse and comes back
    // invalid.
    return QDate::fromString(deger.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString KisaTarih(QDate tarih)
{
    return tarih.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace Puantaj::detail
