#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TermSimControl;

struct DemoSeed {
    int terminals = 0; // terminals added now (0 when the simulator had them already)
    int punches = 0;   // punches added now
    QDate firstDay;    // the first planned day that got punches
    QString error;
};

// Fills the simulator with the demo workplace of the database: its transfer program's terminals
// on 127.0.0.1 (cihaz_liste), added with every employed person as a user when the simulator has
// none yet, and the punches of the persons' planned shifts after the database's own movements:
// entries on the entry terminal, exits on the exit terminal, up to `now`, and only those later
// than `since` when that is valid (what an earlier start of the simulator already added).
bool seedDemoWorkplace(TermSimControl &control, QSqlDatabase db, const QDateTime &since, const QDateTime &now,
                       DemoSeed *seed);
