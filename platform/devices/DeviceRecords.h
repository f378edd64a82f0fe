#pragma once
#include "platform/devices/TerminalLink.h"

#include <QDateTime>
#include <QVector>

// Records as they travel on the terminal line protocol; shared by the device clients and termsim.
namespace DeviceRecords {

// One stored log: "R person year month day hour minute second verify inOut workCode event card".
// A field that is not a number reads as 0, so a garbled record reaches the caller as an impossible
// date, which the callers drop and count.
struct Log {
    QString person;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int verify = 0, inOut = 0, workCode = 0, event = 0;
    qint64 card = 0;
};
Log parseLog(const QByteArrayList &fields);
// A log whose fields all arrived readable: the person and the ten numbers (a line garbled on
// its way is not).
bool isWellFormedLog(const QByteArrayList &fields);
QByteArrayList logFields(const Log &log);
// Next log of a listing begun on the session; false after the last one or on a broken line.
bool nextLog(TerminalSession &session, Log *log);
// The date and time of a log down to the minute, as the next-record calls hand them out.
void timeParts(const Log &log, int &year, int &month, int &day, int &hour, int &minute);

// One user: "R id name password privilege enabled card group".
struct User {
    QString id;
    QString name;
    QString password;
    int privilege = 0;
    bool enabled = true;
    qint64 card = 0;
    int group = 1;
};
User parseUser(const QByteArrayList &fields);
QByteArrayList userFields(const User &user);

// One stored item of a user on card terminals: "R id backup privilege enabled".
struct Item {
    QString id;
    int backup = 0;
    int privilege = 0;
    int enabled = 1;
};

// Integer arrays of templates travel as comma-separated decimals.
QByteArray joinNumbers(const QVector<int> &numbers);
QVector<int> splitNumbers(const QByteArray &text, int size);

// Clock calls shared by the clients: "CLOCK.GET" answers year month day hour minute second weekday
// (1 = Sunday .. 7 = Saturday).
bool readClock(TerminalSession &session, int *year, int *month, int *day, int *hour, int *minute, int *second,
               int *weekday);
bool writeClock(TerminalSession &session, const QDateTime &when);

// Template kinds as the terminals keep them.
enum TemplateKind {
    Finger9 = 1,     // fingers of algorithm 9
    Finger10 = 2,    // fingers of algorithm 10
    Face = 3,        // face template at slot 50
    ClockFinger = 6, // FP_CLOCK finger: 355 integers
    CardFinger = 7,  // card terminal finger: 354 integers
    CardFace = 8,    // card terminal face: 6917 integers
    OwnFinger = 0,   // in a request: the finger kind of the terminal's own algorithm
};
} // namespace DeviceRecords
