#pragma once
#include "platform/devices/TerminalLink.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class TermSim;

// The control side of the terminal simulator, for tests, benchmarks and demos: talks to a
// simulator in this process or to a running termsim program over its control port.
class TermSimControl
{
public:
    explicit TermSimControl(TermSim *inProcess);
    TermSimControl(const QString &host, int controlPort);

    // One raw command (see TermSim::command); a failed connection answers ok false.
    QJsonObject command(const QJsonObject &request);
    QString lastError() const { return m_error; }

    // A terminal of the kind ("qbt", "master", "smack", "timmy", "face", "reader") with the given
    // fields (password, textIds, algorithm, machine, users, logs, ...); answers its port or -1.
    int addTerminal(const QString &kind, QJsonObject fields = {});
    bool removeTerminal(int port);
    bool reset();
    bool set(int port, const QJsonObject &fields);
    bool seedUsers(int port, const QJsonArray &users);
    bool seedTemplates(int port, const QJsonArray &templates);
    bool seedLogs(int port, const QJsonArray &logs);
    // count random punches of these cards between the two days (inclusive).
    bool seedPunches(int port, const QStringList &cards, const QDate &from, const QDate &to, int count, int seed = 1);
    bool setFaults(int port, const QJsonObject &faults);
    bool clearFaults(int port);
    QStringList trace(int port);
    bool clearTrace(int port);
    QJsonObject state(int port); // the terminal's whole state, empty on failure
    bool save();

private:
    bool ok(const QJsonObject &reply);
    TermSim *m_sim = nullptr;
    QString m_host;
    int m_port = 0;
    TerminalLink m_link;
    QString m_error;
};
