#pragma once
// The punches of the fault tests: punch i is person i+1's entry (card 1001+i) at 07:(i mod 60) on
// day i / gunde of December 2026, so that every punch becomes a movement of its own and a lost or
// doubled one shows in the list of entries. What a terminal is given and what the movements must
// then show, side by side.
#include <QChar>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct SiraliPunchlar
{
    int gunde = 16; // punches a day

    QDate gunu(int i) const { return QDate(2026, 12, 1).addDays(i / gunde); }
    QString saat(int i) const { return QStringLiteral("07:%1").arg(i % 60, 2, 10, QChar(u'0')); }

    // The terminal's log record of punch i.
    QJsonObject kayit(int i) const
    {
        return {{QStringLiteral("user"), QString::number(1001 + i)},
                {QStringLiteral("time"), gunu(i).toString(Qt::ISODate) + QLatin1Char(' ') + saat(i) + QStringLiteral(":00")},
                {QStringLiteral("inout"), 0},
                {QStringLiteral("verify"), 1},
                {QStringLiteral("workcode"), 0}};
    }
    // Records of punches ilk .. ilk+adet-1.
    QJsonArray kayitlar(int ilk, int adet) const
    {
        QJsonArray a;
        for (int i = ilk; i < ilk + adet; ++i)
            a << kayit(i);
        return a;
    }

    // The movement's entry punch i becomes, as "person yyyy-mm-dd hh:mm".
    QString beklenen(int i) const
    {
        return QStringLiteral("%1 %2 %3").arg(i + 1).arg(gunu(i).toString(Qt::ISODate), saat(i));
    }
    // The entries of punches 0 .. n-1, sorted as the movements are listed.
    QStringList beklenenler(int n) const
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << beklenen(i);
        l.sort();
        return l;
    }
};
