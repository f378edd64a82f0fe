#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

// A shift that a person of the demo workplace is planned to work.
struct PlannedShift {
    QString person; // the terminal's user number
    QDate day;
    int start = 0; // minutes from midnight of `day`; the end may pass 1440 (the next morning)
    int end = 0;
};

struct DemoPunch {
    QString person;
    QDateTime time;
    bool entry = true;
};

// Punches of people who mostly keep their shifts: entries a few minutes before the start and
// exits a little after the end, with a few late arrivals, early exits, overtime evenings and
// absent days. Each person's day draws from its own seed, so the same plan always gives the same
// punches however the period is cut. In time order.
QVector<DemoPunch> demoPunches(const QVector<PlannedShift> &shifts, quint32 seed = 1);
