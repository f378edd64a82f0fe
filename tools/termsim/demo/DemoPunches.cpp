/*
 * Turns planned shifts into a realistic entry and exit punch per person and day, using one random
 * generator per shift seeded from the seed, the person and the day. Every draw comes from that
 * generator in a fixed order, so adding, removing or reordering a bounded() call changes every
 * punch it produces.
 */
#include "tools/termsim/demo/DemoPunches.h"

#include <QRandomGenerator>
#include <algorithm>

QVector<DemoPunch> demoPunches(const QVector<PlannedShift> &shifts, quint32 seed)
{
    QVector<DemoPunch> out;
    out.reserve(shifts.size() * 2);
    for (const PlannedShift &s : shifts) {
        QRandomGenerator rng(seed ^ quint32(qHash(s.person)) ^ quint32(s.day.toJulianDay() * 2654435761u));
        // bounded(100) gives 0..99, so 4 values out of 100 make the shift absent.
        if (rng.bounded(100) < 4)
            continue; // absent
        const int late = rng.bounded(100);
        // 9 in 100 arrive 3 to 40 minutes late; the rest arrive 3 to 25 minutes early, e.g. start
        // 480 with a draw of 10 gives 467, 07:47.
        const int entry = late < 9 ? s.start + 3 + rng.bounded(38) : s.start - 3 - rng.bounded(23);
        const int leave = rng.bounded(100);
        int exit = leave < 7    ? s.end - 15 - rng.bounded(76)
                   : leave < 15 ? s.end + 45 + rng.bounded(106)
                                : s.end + rng.bounded(21);
        // An exit is never within 30 minutes after the entry, even when an early leave is drawn on
        // a short shift.
        exit = std::max(exit, entry + 30);
        const QDateTime midnight(s.day, QTime(0, 0));
        out.append({s.person, midnight.addSecs(qint64(entry) * 60 + rng.bounded(60)), true});
        out.append({s.person, midnight.addSecs(qint64(exit) * 60 + rng.bounded(60)), false});
    }
    // stable_sort keeps shift order among punches with the same time.
    std::stable_sort(out.begin(), out.end(), [](const DemoPunch &a, const DemoPunch &b) { return a.time < b.time; });
    return out;
}
