#pragma once
#include "platform/devices/DeviceRecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <vector>

// The state of one simulated terminal, as kept in memory and in the JSON state file.
using SimUser = DeviceRecords::User;

struct SimTemplate {
    QString user;
    int slot = 0; // fingers 0..9, face 50
    int kind = 0; // DeviceRecords::TemplateKind
    QString data;
};

struct SimLog : DeviceRecords::Log {
    bool read = false;
    qint64 seq = 0; // order of arrival, for the read marks
};

struct SimMessage {
    int tag = 0;
    int minutes = 0;
    QString start;
    QString content;
};

// Faults a test can switch on; they are not saved in the state file.
struct SimFaults {
    bool refuseConnect = false; // every connection is closed at once
    bool wrongPassword = false; // every greeting is refused as a wrong password
    int dropAfter = -1;         // a listing is cut (connection closed) after this many records
    int delayMs = 0;            // every reply waits this long
    int malformedEvery = 0;     // every n-th record of a log listing is garbled
    QList<int> malformedAt;     // and these records of it (from 1)
    // The n-th record of a listing comes garbled.
    bool garbles(int n) const { return (malformedEvery > 0 && n % malformedEvery == 0) || malformedAt.contains(n); }
    int countDelta = 0;         // the log counts told differ from what is stored by this much
    int recordsPerSecond = 0;   // listings go out no faster than this (a terminal's own pace); 0: at once
};

struct SimTerminal {
    int port = 0;
    QString kind = QStringLiteral("qbt"); // qbt, master, smack, timmy, face, reader
    QString name;
    int machine = 1;
    qint64 password = 0;      // 0: none
    bool textIds = false;     // person numbers kept as text
    int algorithm = 10;       // fingerprint algorithm 9 or 10
    qint64 clockOffsetMs = 0; // how far the clock runs ahead of the host's clock
    int recordCapacity = 100000; // the log records the terminal has room for (told by face terminals)
    QString ip = QStringLiteral("127.0.0.1");
    QString mac = QStringLiteral("00:17:61:10:00:01");
    QMap<int, int> status; // status items set by a test; others are computed
    QMap<int, int> info;   // device items (2 id, 3 language, 5 lock time, 16 sound)
    QMap<QString, QString> options;
    std::vector<SimUser> users;
    std::vector<SimTemplate> templates;
    std::vector<SimLog> logs;
    qint64 nextSeq = 1;
    QMap<int, SimMessage> messages;
    QMap<QString, int> userMessages;
    QMap<int, QString> timeZones;
    QMap<int, QList<int>> groups; // zone 1, zone 2, zone 3, holiday, verify kind
    int lockState = 1;
    int restarts = 0;
    QList<int> scanQualities; // desk reader: quality flag of each scan of the next enrolments
    int enrollResult = 1;     // desk reader: 0 makes enrolments fail
    int enrollCounter = 0;
    SimFaults faults;
    QStringList trace;

    static SimTerminal fromJson(const QJsonObject &o);
    static SimTerminal fromJson(const QJsonObject &o, const SimTerminal &base);
    QJsonObject toJson() const;
    void applyFaults(const QJsonObject &o);

    SimUser *findUser(const QString &id);
    SimUser &upsertUser(const QString &id);
    bool removeUser(const QString &id);
    std::vector<const SimUser *> sortedUsers() const;
    int ownFingerKind() const { return algorithm == 10 ? DeviceRecords::Finger10 : DeviceRecords::Finger9; }
    SimTemplate *findTemplate(const QString &user, int slot, int kind); // kind -1: any
    void putTemplate(const QString &user, int slot, int kind, const QString &data);
    bool removeTemplates(const QString &user, int slot, int kind); // slot -1: all of the user
    void addLog(SimLog log);
    int unreadLogs() const;
};

SimLog simLogFromJson(const QJsonValue &v);
QJsonValue simLogToJson(const SimLog &l);
SimUser simUserFromJson(const QJsonObject &o);
QJsonObject simUserToJson(const SimUser &u);
