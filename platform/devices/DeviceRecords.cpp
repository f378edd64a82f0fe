/*
 * Converts between the field lists of the terminal line protocol and the Log and User records, and
 * wraps the listing and clock calls built on them. The parsers fall back to zero or defaults for
 * missing fields instead of failing; isWellFormedLog is the separate check for a log that arrived
 * whole. logFields and userFields write fields in the same order their parsers read them.
 */
#include "platform/devices/DeviceRecords.h"

using TerminalProtocol::toInt;

namespace DeviceRecords {

static int intAt(const QByteArrayList &f, int i)
{
    // A field past the end of the list reads as 0.
    return i < f.size() ? int(toInt(f.at(i))) : 0;
}

bool isWellFormedLog(const QByteArrayList &f)
{
    // The card field (index 11) is optional and not checked.
    if (f.size() < 11 || f.at(0).trimmed().isEmpty())
        return false;
    for (int i = 1; i <= 10; ++i) {
        bool ok = false;
        toInt(f.at(i), &ok);
        if (!ok)
            return false;
    }
    return true;
}

Log parseLog(const QByteArrayList &f)
{
    Log l;
    l.person = f.isEmpty() ? QString() : QString::fromUtf8(f.at(0));
    l.year = intAt(f, 1);
    l.month = intAt(f, 2);
    l.day = intAt(f, 3);
    l.hour = intAt(f, 4);
    l.minute = intAt(f, 5);
    l.second = intAt(f, 6);
    l.verify = intAt(f, 7);
    l.inOut = intAt(f, 8);
    l.workCode = intAt(f, 9);
    l.event = intAt(f, 10);
    // A log of only 11 fields has card 0.
    l.card = f.size() > 11 ? toInt(f.at(11)) : 0;
    return l;
}

QByteArrayList logFields(const Log &l)
{
    return {l.person.toUtf8(),
            QByteArray::number(l.year),
            QByteArray::number(l.month),
            QByteArray::number(l.day),
            QByteArray::number(l.hour),
            QByteArray::number(l.minute),
            QByteArray::number(l.second),
            QByteArray::number(l.verify),
            QByteArray::number(l.inOut),
            QByteArray::number(l.workCode),
            QByteArray::number(l.event),
            QByteArray::number(l.card)};
}

bool nextLog(TerminalSession &session, Log *log)
{
    QByteArrayList f;
    if (!session.nextRecord(&f))
        return false;
    *log = parseLog(f);
    return true;
}

// The second is dropped.
void timeParts(const Log &l, int &year, int &month, int &day, int &hour, int &minute)
{
    year = l.year;
    month = l.month;
    day = l.day;
    hour = l.hour;
    minute = l.minute;
}

User parseUser(const QByteArrayList &f)
{
    User u;
    // With fewer than 7 fields, every member keeps its default, so enabled is true and group is 1.
    if (f.size() < 7)
        return u;
    u.id = QString::fromUtf8(f.at(0));
    u.name = QString::fromUtf8(f.at(1));
    u.password = QString::fromUtf8(f.at(2));
    u.privilege = int(toInt(f.at(3)));
    u.enabled = toInt(f.at(4)) != 0;
    u.card = toInt(f.at(5));
    u.group = int(toInt(f.at(6)));
    return u;
}

QByteArrayList userFields(const User &u)
{
    return {u.id.toUtf8(),
            u.name.toUtf8(),
            u.password.toUtf8(),
            QByteArray::number(u.privilege),
            QByteArray(u.enabled ? "1" : "0"),
            QByteArray::number(u.card),
            QByteArray::number(u.group)};
}

// Example: {1, -2, 3} becomes "1,-2,3"; an empty vector becomes empty text.
QByteArray joinNumbers(const QVector<int> &numbers)
{
    QByteArray out;
    out.reserve(numbers.size() * 4);
    for (int i = 0; i < numbers.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(numbers.at(i));
    }
    return out;
}

// The result has size entries: extra parts are dropped and missing ones stay 0. Example: "5,6"
// with size 3 gives {5, 6, 0}.
QVector<int> splitNumbers(const QByteArray &text, int size)
{
    QVector<int> out(size, 0);
    int i = 0;
    for (const QByteArray &part : text.split(',')) {
        if (i >= size)
            break;
        out[i++] = int(toInt(part));
    }
    return out;
}

bool readClock(TerminalSession &session, int *year, int *month, int *day, int *hour, int *minute, int *second,
               int *weekday)
{
    QByteArrayList r;
    if (!session.call({"CLOCK.GET"}, &r) || r.size() < 7)
        return false;
    // A null pointer skips its field, so callers can ask for only some parts.
    int *out[] = {year, month, day, hour, minute, second, weekday};
    for (int i = 0; i < 7; ++i)
        if (out[i])
            *out[i] = int(toInt(r.at(i)));
    return true;
}

bool writeClock(TerminalSession &session, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Sends six fields, without the weekday that CLOCK.GET returns.
    return session.call({"CLOCK.SET", QByteArray::number(d.year()), QByteArray::number(d.month()),
                         QByteArray::number(d.day()), QByteArray::number(t.hour()), QByteArray::number(t.minute()),
                         QByteArray::number(t.second())});
}

} // namespace DeviceRecords
