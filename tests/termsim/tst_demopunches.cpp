// The demo terminals' punches follow the shifts they are made from.
#include "tools/termsim/demo/DemoPunches.h"

#include <QtTest>

class tst_DemoPunches : public QObject
{
    Q_OBJECT

    // Forty persons over thirty days: the first thirty on the day shift 08:00-17:00, the others
    // on the night shift 22:00-06:00.
    static QVector<PlannedShift> plan(QDate from = QDate(2026, 12, 1), int days = 30)
    {
        QVector<PlannedShift> p;
        for (int d = 0; d < days; ++d)
            for (int k = 1; k <= 40; ++k)
                p.append({QString::number(1000 + k), from.addDays(d), k <= 30 ? 480 : 1320, k <= 30 ? 1020 : 1800});
        return p;
    }
    // Minutes of a punch from midnight of the shift's day.
    static int minutes(const PlannedShift &s, const DemoPunch &p)
    {
        return int(QDateTime(s.day, QTime(0, 0)).secsTo(p.time) / 60);
    }

private slots:
    void punchesKeepTheirShifts()
    {
        const QVector<PlannedShift> shifts = plan();
        const QVector<DemoPunch> punches = demoPunches(shifts);
        QVERIFY(std::is_sorted(punches.cbegin(), punches.cend(),
                               [](const DemoPunch &a, const DemoPunch &b) { return a.time < b.time; }));
        int absent = 0, late = 0, early = 0, overtime = 0, nightWorked = 0, nightExitsNextDay = 0;
        for (const PlannedShift &s : shifts) {
            QList<DemoPunch> own;
            for (const DemoPunch &p : punches)
                if (p.person == s.person &&
                    p.time >= QDateTime(s.day, QTime(0, 0)).addSecs(qint64(s.start - 120) * 60) &&
                    p.time < QDateTime(s.day, QTime(0, 0)).addSecs(qint64(s.end + 240) * 60))
                    own << p;
            if (own.isEmpty()) {
                ++absent;
                continue;
            }
            QCOMPARE(own.size(), 2);
            QVERIFY(own[0].entry && !own[1].entry);
            const int in = minutes(s, own[0]), out = minutes(s, own[1]);
            QVERIFY2(in >= s.start - 25 && in <= s.start + 40, qPrintable(own[0].time.toString()));
            QVERIFY2(out >= s.end - 90 && out <= s.end + 150, qPrintable(own[1].time.toString()));
            late += in > s.start;
            early += out < s.end;
            overtime += out >= s.end + 45;
            if (s.end > 1440) {
                ++nightWorked;
                nightExitsNextDay += own[1].time.date() == s.day.addDays(1);
            }
        }
        // A few of each, as in a real month; the night shift always leaves the next morning.
        const int n = int(shifts.size());
        for (int count : {absent, late, early, overtime})
            QVERIFY2(count > n / 100 && count < n / 6, qPrintable(QString::number(count)));
        QCOMPARE(nightExitsNextDay, nightWorked);
    }

    // A person's day gives the same punches whichever period it is made in.
    void sameDaySamePunches()
    {
        QSet<QString> month;
        for (const DemoPunch &p : demoPunches(plan()))
            month << p.person + p.time.toString(Qt::ISODate) + QString::number(p.entry);
        const QVector<DemoPunch> week = demoPunches(plan(QDate(2026, 12, 8), 7));
        QVERIFY(week.size() > 7 * 40);
        for (const DemoPunch &p : week)
            QVERIFY(month.contains(p.person + p.time.toString(Qt::ISODate) + QString::number(p.entry)));
    }
};

QTEST_GUILESS_MAIN(tst_DemoPunches)
#include "tst_demopunches.moc"
