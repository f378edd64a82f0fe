/*
 * Runs simulated terminals on loopback. One accept thread polls a wake pipe and every listener,
 * then starts one thread per accepted connection. Each connection thread serves either a
 * terminal's line protocol through simHandle or JSON control commands through command. All
 * terminal state lives in m_terminals under m_mutex, which connection threads hold only while
 * handling one request; rendering, delays and writes happen outside it. Commands that add or close
 * listeners wake the accept loop so it rebuilds its poll set. State is loaded at start by
 * replaying "add" commands, saved about once a second while dirty, and saved again by stop.
 */
#include "tools/termsim/TermSim.h"

#include "tools/termsim/SimProtocol.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TerminalProtocol;

TermSim::TermSim() = default;

TermSim::~TermSim()
{
    // stop returns at once when the simulator is not running, so destroying one that never started
    // touches no descriptors or threads.
    stop();
}

QString TermSim::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

// Binds to loopback only. Port 0 lets the system pick one, and getsockname reads back the real
// port so the caller learns it. Callers hold m_mutex, since m_error is written here when bind or
// listen fails.
bool TermSim::openListener(int port, Listener *listener)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    // SO_REUSEADDR lets a restarted simulator bind a port that still has connections in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
        m_error =
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(QString::fromLocal8Bit(strerror(errno)));
        ::close(fd);
        return false;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    listener->fd = fd;
    listener->port = ntohs(a.sin_port);
    return true;
}

bool TermSim::start(const QString &stateFile, int controlPort)
{
    if (m_running)
        return true;
    m_stopping = false;
    m_stateFile.clear();
    QJsonArray saved;
    // A state file that does not exist is not an error: the simulator starts with no terminals.
    if (!stateFile.isEmpty() && QFile::exists(stateFile)) {
        QFile f(stateFile);
        if (!f.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("cannot read %1").arg(stateFile);
            return false;
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
        if (pe.error != QJsonParseError::NoError) {
            m_error = QStringLiteral("%1: %2").arg(stateFile, pe.errorString());
            return false;
        }
        // If the root is not an object or has no "terminals" key, this yields an empty array and
        // no terminals.
        saved = doc.object().value(QStringLiteral("terminals")).toArray();
    }
    // The pipe is nonblocking, so wake() never blocks on a full pipe and the accept loop can drain
    // it until read fails.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    {
        std::lock_guard lock(m_mutex);
        // This is set before the replay below because the "add" command refuses to run while
        // m_running is false.
        m_running = true;
        // A negative controlPort means no control listener at all; 0 means any free port.
        if (controlPort >= 0) {
            Listener l;
            if (!openListener(controlPort, &l)) {
                abortStartLocked();
                return false;
            }
            m_controlPort = l.port;
            m_listeners[-1] = l; // the control listener is kept under -1
        }
    }
    // Each saved terminal is replayed as an "add" with its saved port, so if any saved port is
    // taken, the whole start fails and is undone.
    for (const QJsonValue &v : saved) {
        const QJsonObject reply =
            command({{QStringLiteral("cmd"), QStringLiteral("add")}, {QStringLiteral("terminal"), v}});
        if (!reply.value(QStringLiteral("ok")).toBool()) {
            std::lock_guard lock(m_mutex);
            m_error = reply.value(QStringLiteral("error")).toString();
            abortStartLocked();
            return false;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // The replayed adds set m_dirty; clearing it keeps the state just read from being written
        // straight back.
        m_dirty = false;
        // Only a simulator that started saves: a failed start leaves the state file as it was.
        m_stateFile = stateFile;
    }
    // The accept thread starts last, so no connection is served until loading has fully succeeded.
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

// The caller holds m_mutex. This undoes start: it closes every listener, including the control
// one, and drops terminals already replayed.
void TermSim::abortStartLocked()
{
    for (auto &[port, l] : m_listeners)
        ::close(l.fd);
    m_listeners.clear();
    m_terminals.clear();
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_wakePipe[0] = m_wakePipe[1] = -1;
    m_controlPort = -1;
    m_running = false;
}

// A single byte only makes the accept loop's poll return. A failed write on a full pipe is
// ignored, because a full pipe already holds a pending wakeup.
void TermSim::wake()
{
    if (m_wakePipe[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &c, 1);
    }
}

// The order matters. The accept thread is joined first so no new connections appear, then every
// connection is shut down and joined, and only then is m_mutex taken. Connection threads lock
// m_mutex, so joining them while holding it could deadlock.
void TermSim::stop()
{
    if (!m_running)
        return;
    m_stopping = true;
    wake();
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    reapConnections(true);
    std::lock_guard lock(m_mutex);
    for (auto &[port, l] : m_listeners)
        ::close(l.fd);
    m_listeners.clear();
    if (!m_stateFile.isEmpty())
        saveLocked();
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_wakePipe[0] = m_wakePipe[1] = -1;
    m_running = false;
}

// With all false, only threads that set done as their last step are joined. With all true,
// shutdown makes a blocked read fail so every thread ends and can be joined.
void TermSim::reapConnections(bool all)
{
    std::lock_guard lock(m_connMutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        Connection &c = **it;
        if (all && !c.done)
            ::shutdown(c.fd, SHUT_RDWR);
        if (all || c.done) {
            if (c.thread.joinable())
                c.thread.join();
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

// The poll set is rebuilt each round from m_listeners, so listeners added or closed by commands
// count from the next round. The 500 ms timeout bounds how late a stop or a due save is noticed
// without a wake.
void TermSim::acceptLoop()
{
    auto lastSave = std::chrono::steady_clock::now();
    while (!m_stopping) {
        std::vector<pollfd> fds;
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        {
            std::lock_guard lock(m_mutex);
            for (const auto &[key, l] : m_listeners)
                fds.push_back({l.fd, POLLIN, 0});
        }
        const int rc = ::poll(fds.data(), nfds_t(fds.size()), 500);
        if (m_stopping)
            break;
        if (rc > 0 && (fds[0].revents & POLLIN)) {
            char buf[64];
            // Draining every queued wake byte keeps the next poll from returning at once.
            while (::read(m_wakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        for (size_t i = 1; rc > 0 && i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // The listening sockets may have changed since the poll set was made (a descriptor
            // number can come back for another port): the accepted socket tells its own port.
            sockaddr_in local{};
            socklen_t len = sizeof local;
            getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len);
            const int localPort = ntohs(local.sin_port);
            // Connections on the control port get key -1; all others are keyed by their terminal's
            // port.
            const int key = localPort == m_controlPort ? -1 : localPort;
            if (key >= 0) {
                std::lock_guard lock(m_mutex);
                const auto t = m_terminals.find(key);
                // The terminal may have been removed between poll and accept. In that case, or
                // when it refuses connections, the socket is closed and the client sees the
                // connection end.
                if (t == m_terminals.end() || t->second.faults.refuseConnect) {
                    if (t != m_terminals.end())
                        t->second.trace << QStringLiteral("REFUSED");
                    ::close(fd);
                    continue;
                }
            }
            // The Connection is heap-allocated so the pointer handed to the thread stays valid
            // while m_connections changes; the thread uses it only to set done.
            auto conn = std::make_unique<Connection>();
            Connection *self = conn.get();
            conn->fd = fd;
            if (key >= 0)
                conn->thread = std::thread([this, fd, key, self] { serveTerminal(fd, key, self); });
            else
                conn->thread = std::thread([this, fd, self] { serveControl(fd, self); });
            std::lock_guard lock(m_connMutex);
            m_connections.push_back(std::move(conn));
        }
        // Finished connections call wake() as they end, so they are reaped here soon after.
        reapConnections(false);
        // The state file follows the terminals' changes about once a second.
        const auto now = std::chrono::steady_clock::now();
        if (now - lastSave > std::chrono::seconds(1)) {
            lastSave = now;
            std::lock_guard lock(m_mutex);
            if (m_dirty && !m_stateFile.isEmpty())
                saveLocked();
        }
    }
}

// Sleeps in steps of at most 20 ms so a stop is noticed quickly; for example, 50 ms becomes sleeps
// of 20, 20 and about 11. Returns false if stopped.
bool TermSim::sleepUnlessStopped(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(
            std::min(std::chrono::milliseconds(20),
                     std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()) +
                         std::chrono::milliseconds(1)));
    return !m_stopping;
}

// Fields are joined by spaces, and any field over 40 characters is cut to 40 plus "...". For
// HELLO, shown is 2, so only the first argument appears.
static QString traceText(const QByteArrayList &request)
{
    QString s = QString::fromUtf8(request.value(0));
    // The greeting's password is not written to the trace.
    const int shown = request.value(0) == "HELLO" ? 2 : int(request.size());
    for (int i = 1; i < shown && i < request.size(); ++i) {
        QString f = QString::fromUtf8(request.at(i));
        if (f.size() > 40)
            f = f.left(40) + QStringLiteral("...");
        s += QLatin1Char(' ') + f;
    }
    return s;
}

// SimSession holds the per-connection state that simHandle keeps between requests. If the terminal
// is removed while connected, the loop ends at the next request.
void TermSim::serveTerminal(int fd, int port, Connection *self)
{
    TerminalLink link;
    link.adopt(fd);
    link.setTimeouts({1000, 3600 * 1000});
    SimSession session;
    QByteArray line;
    while (!m_stopping && link.readLine(&line)) {
        const QByteArrayList request = decodeLine(line);
        if (request.isEmpty())
            continue;
        SimReply reply;
        SimFaults faults;
        {
            std::lock_guard lock(m_mutex);
            const auto t = m_terminals.find(port);
            if (t == m_terminals.end())
                break;
            SimTerminal &term = t->second;
            term.trace << traceText(request);
            // The trace is capped: past 20000 entries, the oldest 10000 are dropped.
            if (term.trace.size() > 20000)
                term.trace.remove(0, 10000);
            reply = simHandle(term, session, request);
            // The faults are copied so the rest of this request uses one snapshot even if a test
            // changes them meanwhile.
            faults = term.faults;
            // Every request marks the state dirty, including read-only ones.
            m_dirty = true;
        }
        simRender(reply);
        if (faults.delayMs > 0 && !sleepUnlessStopped(faults.delayMs))
            break;
        if (!link.writeAll(encodeLine(reply.head)))
            break;
        if (reply.bye)
            break;
        // Replies that are not listings are just the head line. A listing follows the head with
        // its record lines, then END.
        if (!reply.list)
            continue;
        bool dropped = false;
        QByteArray chunk;
        // At a terminal's pace the records go out in small chunks, each when its time has come.
        const size_t perChunk =
            faults.recordsPerSecond > 0 ? size_t(std::max(1, faults.recordsPerSecond / 100)) : reply.lines.size() + 1;
        const auto listingStart = std::chrono::steady_clock::now();
        size_t inChunk = 0;
        for (size_t i = 0; i < reply.lines.size(); ++i) {
            // With dropAfter n, records at index n and later are never sent; dropAfter 0 cuts
            // before the first record.
            if (faults.dropAfter >= 0 && qint64(i) >= faults.dropAfter) {
                dropped = true;
                break;
            }
            chunk += reply.lines[i];
            ++inChunk;
            // Even at full speed, a chunk is written once it exceeds 256 KiB, which bounds the
            // buffer.
            if (chunk.size() > 256 * 1024 || inChunk >= perChunk) {
                if (faults.recordsPerSecond > 0) {
                    const auto due =
                        listingStart + std::chrono::microseconds(qint64(i + 1) * 1000000 / faults.recordsPerSecond);
                    const auto wait =
                        std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
                    if (wait.count() > 0 && !sleepUnlessStopped(int(wait.count())))
                        break;
                }
                if (!link.writeAll(chunk)) {
                    dropped = true;
                    break;
                }
                chunk.clear();
                inChunk = 0;
            }
        }
        if (m_stopping)
            break;
        if (dropped) {
            link.writeAll(chunk); // what was read before the cut reaches the client; then the line goes dead
            break;
        }
        // END joins the last partial chunk so both go out in one write.
        chunk += "END\n";
        if (!link.writeAll(chunk))
            break;
        // A listing cut by dropAfter or by a failed write never reaches here, so its records stay
        // unread for a retry. Logs added after the request have higher seq values and also stay
        // unread.
        if (reply.markReadUpTo > 0) {
            // Records count as read only once the whole listing went out.
            std::lock_guard lock(m_mutex);
            const auto t = m_terminals.find(port);
            if (t != m_terminals.end())
                for (SimLog &l : t->second.logs)
                    if (l.seq <= reply.markReadUpTo)
                        l.read = true;
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    link.close();
    // done is set only after the socket is closed, so the reaper joins a thread that has finished
    // its work.
    self->done = true;
    wake();
}

// Takes one JSON object per line and answers each with one compact JSON line. A bad line gets an
// error reply and the connection continues.
void TermSim::serveControl(int fd, Connection *self)
{
    TerminalLink link;
    link.adopt(fd);
    link.setTimeouts({1000, 3600 * 1000});
    QByteArray line;
    while (!m_stopping && link.readLine(&line)) {
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &pe);
        QJsonObject reply;
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            reply = {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("not a JSON object")}};
        else
            reply = command(doc.object());
        if (!link.writeAll(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n'))
            break;
        // For a line that failed to parse, doc.object() is empty, so it never counts as stop. A
        // "stop" ends this connection after its reply is sent.
        if (doc.object().value(QStringLiteral("cmd")).toString() == QLatin1String("stop"))
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
    link.close();
    self->done = true;
    wake();
}

// Returns the port assigned to the new terminal, or -1. The reason for a failure stays in the
// discarded reply.
int TermSim::addTerminal(const QJsonObject &terminal)
{
    const QJsonObject reply =
        command({{QStringLiteral("cmd"), QStringLiteral("add")}, {QStringLiteral("terminal"), terminal}});
    return reply.value(QStringLiteral("ok")).toBool() ? reply.value(QStringLiteral("port")).toInt() : -1;
}

bool TermSim::save()
{
    std::lock_guard lock(m_mutex);
    return saveLocked();
}

// The caller holds m_mutex. QSaveFile replaces the file only on commit, so a failed save leaves
// the old file whole, and m_dirty stays set so the periodic save tries again.
bool TermSim::saveLocked()
{
    if (m_stateFile.isEmpty())
        return true;
    QJsonArray terms;
    for (const auto &[port, t] : m_terminals)
        terms.append(t.toJson());
    QSaveFile f(m_stateFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("terminals"), terms}}).toJson(QJsonDocument::Indented));
    if (!f.commit())
        return false;
    m_dirty = false;
    return true;
}

// The listener's descriptor is closed here, but the accept loop only drops it from poll after the
// next wake.
void TermSim::closeListenerLocked(int port)
{
    const auto l = m_listeners.find(port);
    if (l != m_listeners.end()) {
        ::close(l->second.fd);
        m_listeners.erase(l);
    }
}

// The whole command runs under m_mutex; wake is called after the lock is released.
QJsonObject TermSim::command(const QJsonObject &request)
{
    QJsonObject reply;
    {
        std::lock_guard lock(m_mutex);
        reply = commandLocked(request);
    }
    wake(); // the accept loop picks up new or closed listeners
    return reply;
}

static QJsonObject failed(const QString &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

static QJsonObject done(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("ok"), true);
    return extra;
}

// Commands that need no terminal come first. All others need "port" to name an existing terminal,
// and an unknown port fails before anything changes.
QJsonObject TermSim::commandLocked(const QJsonObject &request)
{
    const QString cmd = request.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("add")) {
        if (!m_running)
            return failed(QStringLiteral("the simulator is not running"));
        // A missing or 0 port lets the system choose. A port held by another process fails at bind
        // with openListener's message.
        SimTerminal t = SimTerminal::fromJson(request.value(QStringLiteral("terminal")).toObject());
        if (t.port > 0 && m_terminals.count(t.port))
            return failed(QStringLiteral("port %1 is taken").arg(t.port));
        Listener l;
        if (!openListener(t.port, &l))
            return failed(m_error);
        t.port = l.port;
        m_listeners[l.port] = l;
        // Terminals are keyed by their real port, so later commands address a terminal by the port
        // returned here.
        m_terminals[l.port] = t;
        m_dirty = true;
        return done({{QStringLiteral("port"), l.port}});
    }
    if (cmd == QLatin1String("reset")) {
        // Open connections to these terminals end at their next request, because the lookup fails.
        for (const auto &[port, t] : m_terminals)
            closeListenerLocked(port);
        m_terminals.clear();
        m_dirty = true;
        return done();
    }
    if (cmd == QLatin1String("list")) {
        QJsonArray list;
        for (const auto &[port, t] : m_terminals)
            list.append(QJsonObject{{QStringLiteral("port"), port},
                                    {QStringLiteral("kind"), t.kind},
                                    {QStringLiteral("name"), t.name},
                                    {QStringLiteral("users"), int(t.users.size())},
                                    {QStringLiteral("logs"), int(t.logs.size())}});
        return done({{QStringLiteral("terminals"), list}});
    }
    if (cmd == QLatin1String("save"))
        return saveLocked() ? done() : failed(QStringLiteral("cannot write %1").arg(m_stateFile));
    // This only raises the flag. The accept loop exits on it, and the joining and saving happen in
    // stop().
    if (cmd == QLatin1String("stop")) {
        m_stopping = true;
        return done();
    }

    const int port = request.value(QStringLiteral("port")).toInt();
    const auto it = m_terminals.find(port);
    if (it == m_terminals.end())
        return failed(QStringLiteral("no terminal on port %1").arg(port));
    SimTerminal &t = it->second;
    // This is set before the command is known, so reads such as state or trace also mark the state
    // dirty.
    m_dirty = true;
    // Open connections to the removed terminal end at their next request.
    if (cmd == QLatin1String("remove")) {
        closeListenerLocked(port);
        m_terminals.erase(it);
        return done();
    }
    if (cmd == QLatin1String("state"))
        return done({{QStringLiteral("terminal"), t.toJson()}});
    // "port" is stripped so a terminal's port always matches the key and listener it is stored
    // under.
    if (cmd == QLatin1String("set")) {
        QJsonObject fields = request.value(QStringLiteral("fields")).toObject();
        fields.remove(QStringLiteral("port"));
        t = SimTerminal::fromJson(fields, t);
        return done();
    }
    if (cmd == QLatin1String("users")) {
        // Each user is written into the entry upsertUser returns for its id; users without an id
        // are skipped.
        for (const QJsonValue &v : request.value(QStringLiteral("users")).toArray()) {
            const SimUser u = simUserFromJson(v.toObject());
            if (!u.id.isEmpty())
                t.upsertUser(u.id) = u;
        }
        return done();
    }
    if (cmd == QLatin1String("templates")) {
        for (const QJsonValue &v : request.value(QStringLiteral("templates")).toArray()) {
            const QJsonObject x = v.toObject();
            // toVariant().toString() lets a user id given as a JSON number be taken as its text.
            t.putTemplate(x.value(QStringLiteral("user")).toVariant().toString(),
                          x.value(QStringLiteral("slot")).toInt(), x.value(QStringLiteral("kind")).toInt(),
                          x.value(QStringLiteral("data")).toString());
        }
        return done();
    }
    if (cmd == QLatin1String("logs")) {
        const QJsonArray logs = request.value(QStringLiteral("logs")).toArray();
        t.logs.reserve(t.logs.size() + size_t(logs.size()));
        for (const QJsonValue &v : logs)
            t.addLog(simLogFromJson(v));
        // The count is the total number of stored logs, not how many were just added.
        return done({{QStringLiteral("count"), int(t.logs.size())}});
    }
    if (cmd == QLatin1String("punches")) {
        // N random punches of these cards over these days, in time order, office hours.
        const QJsonArray cards = request.value(QStringLiteral("cards")).toArray();
        const QDate from = QDate::fromString(request.value(QStringLiteral("from")).toString(), Qt::ISODate);
        const QDate to = QDate::fromString(request.value(QStringLiteral("to")).toString(), Qt::ISODate);
        const int count = request.value(QStringLiteral("count")).toInt();
        // A count of 0 is accepted and adds nothing.
        if (cards.isEmpty() || !from.isValid() || !to.isValid() || to < from || count < 0)
            return failed(QStringLiteral("punches need cards, from <= to and a count"));
        // The seed defaults to 1, so repeating the same request produces the same punches.
        QRandomGenerator rng(quint32(request.value(QStringLiteral("seed")).toInt(1)));
        // The range includes both ends, so from equal to to gives 1 day.
        const qint64 days = from.daysTo(to) + 1;
        std::vector<std::pair<QDateTime, SimLog>> made;
        made.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            SimLog l;
            l.person = cards.at(int(rng.bounded(cards.size()))).toVariant().toString();
            const QDate d = from.addDays(qint64(rng.bounded(quint32(days))));
            // The time is drawn from 06:00:00 up to 19:59:59, since 14*3600 seconds is added to
            // six hours at most, less one.
            const int secs = 6 * 3600 + int(rng.bounded(14 * 3600));
            l.year = d.year();
            l.month = d.month();
            l.day = d.day();
            l.hour = secs / 3600;
            l.minute = secs / 60 % 60;
            l.second = secs % 60;
            l.verify = 1;
            // inOut is 0 for times before 13:00 and 1 from 13:00 on.
            l.inOut = l.hour < 13 ? 0 : 1;
            made.emplace_back(QDateTime(d, QTime(l.hour, l.minute, l.second)), l);
        }
        // Sorting by timestamp makes addLog see the punches in time order, so their arrival order
        // follows their times.
        std::stable_sort(made.begin(), made.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        t.logs.reserve(t.logs.size() + made.size());
        for (auto &m : made)
            t.addLog(m.second);
        return done({{QStringLiteral("count"), int(t.logs.size())}});
    }
    if (cmd == QLatin1String("faults")) {
        // Faults live only in memory; they are not written to the state file.
        t.applyFaults(request.value(QStringLiteral("faults")).toObject());
        return done();
    }
    if (cmd == QLatin1String("trace"))
        return done({{QStringLiteral("trace"), QJsonArray::fromStringList(t.trace)}});
    if (cmd == QLatin1String("clearTrace")) {
        t.trace.clear();
        return done();
    }
    return failed(QStringLiteral("unknown command %1").arg(cmd));
}
