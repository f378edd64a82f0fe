/*
 * Sends the simulator's JSON control commands either straight to an in-process TermSim or, over a
 * TerminalLink, as one compact JSON line per request with one reply line read back. Each typed
 * helper builds its request with request(), passes it to command(), and unpacks the reply through
 * ok(), which records the error text of a failed answer for lastError(). The link is opened on the
 * first remote command and closed again after a failed write or read, so the next command
 * reconnects.
 */
#include "tools/termsim/TermSimControl.h"

#include "tools/termsim/TermSim.h"

#include <QJsonDocument>

TermSimControl::TermSimControl(TermSim *inProcess) : m_sim(inProcess) {}

TermSimControl::TermSimControl(const QString &host, int controlPort) : m_host(host), m_port(controlPort) {}

// An in-process simulator takes precedence: when m_sim is set, host and port are never used and no
// line is written.
QJsonObject TermSimControl::command(const QJsonObject &request)
{
    if (m_sim)
        return m_sim->command(request);
    QByteArray line;
    // A failed open answers ok false with the link's error and leaves the link closed, so the next
    // command tries to connect again.
    if (!m_link.isOpen() && !m_link.open(m_host, m_port))
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), m_link.lastError()}};
    // Compact JSON keeps the request on one line and the newline ends it, as the control port
    // reads one object per line. Closing after a failed write or read drops any half-sent request
    // or unread reply before the next command reconnects.
    if (!m_link.writeAll(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n') || !m_link.readLine(&line)) {
        const QString error = m_link.lastError();
        m_link.close();
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    }
    // A reply that is not a JSON object parses to an empty object, which ok() counts as a failure
    // with an empty error.
    return QJsonDocument::fromJson(line).object();
}

// Only failures write m_error; a later success leaves the previous error in place.
bool TermSimControl::ok(const QJsonObject &reply)
{
    if (reply.value(QStringLiteral("ok")).toBool())
        return true;
    m_error = reply.value(QStringLiteral("error")).toString();
    return false;
}

// A negative port leaves "port" out, for commands that address no terminal such as "reset" and
// "save". "cmd" is inserted last, so it replaces any "cmd" key that extra carries.
static QJsonObject request(const char *cmd, int port, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("cmd"), QLatin1String(cmd));
    if (port >= 0)
        extra.insert(QStringLiteral("port"), port);
    return extra;
}

// The kind argument replaces any "kind" in fields; a "port" in fields picks the terminal's port,
// and the reply's "port" is the one the simulator actually used.
int TermSimControl::addTerminal(const QString &kind, QJsonObject fields)
{
    fields.insert(QStringLiteral("kind"), kind);
    const QJsonObject r = command(request("add", -1, {{QStringLiteral("terminal"), fields}}));
    return ok(r) ? r.value(QStringLiteral("port")).toInt() : -1;
}

bool TermSimControl::removeTerminal(int port)
{
    return ok(command(request("remove", port)));
}
bool TermSimControl::reset()
{
    return ok(command(request("reset", -1)));
}
bool TermSimControl::save()
{
    return ok(command(request("save", -1)));
}

bool TermSimControl::set(int port, const QJsonObject &fields)
{
    return ok(command(request("set", port, {{QStringLiteral("fields"), fields}})));
}

bool TermSimControl::seedUsers(int port, const QJsonArray &users)
{
    return ok(command(request("users", port, {{QStringLiteral("users"), users}})));
}

bool TermSimControl::seedTemplates(int port, const QJsonArray &templates)
{
    return ok(command(request("templates", port, {{QStringLiteral("templates"), templates}})));
}

bool TermSimControl::seedLogs(int port, const QJsonArray &logs)
{
    return ok(command(request("logs", port, {{QStringLiteral("logs"), logs}})));
}

// Both days go out as ISO yyyy-MM-dd, the form the "punches" command reads.
bool TermSimControl::seedPunches(int port, const QStringList &cards, const QDate &from, const QDate &to, int count,
                                 int seed)
{
    return ok(command(request("punches", port,
                              {{QStringLiteral("cards"), QJsonArray::fromStringList(cards)},
                               {QStringLiteral("from"), from.toString(Qt::ISODate)},
                               {QStringLiteral("to"), to.toString(Qt::ISODate)},
                               {QStringLiteral("count"), count},
                               {QStringLiteral("seed"), seed}})));
}

bool TermSimControl::setFaults(int port, const QJsonObject &faults)
{
    return ok(command(request("faults", port, {{QStringLiteral("faults"), faults}})));
}

bool TermSimControl::clearFaults(int port)
{
    return setFaults(port, {{QStringLiteral("clear"), true}});
}

// A failure and a terminal with an empty trace both give an empty list; only ok() and lastError()
// tell them apart.
QStringList TermSimControl::trace(int port)
{
    const QJsonObject r = command(request("trace", port));
    QStringList out;
    if (ok(r))
        for (const QJsonValue &v : r.value(QStringLiteral("trace")).toArray())
            out << v.toString();
    return out;
}

bool TermSimControl::clearTrace(int port)
{
    return ok(command(request("clearTrace", port)));
}

QJsonObject TermSimControl::state(int port)
{
    const QJsonObject r = command(request("state", port));
    return ok(r) ? r.value(QStringLiteral("terminal")).toObject() : QJsonObject();
}
