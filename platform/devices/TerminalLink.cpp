/*
 * Implements a line-based text protocol to terminals over TCP. TerminalProtocol escapes fields
 * with percent codes, writes "~" for an empty field, and joins fields into blank-separated,
 * newline-ended lines. DeviceTimeouts keeps process-wide default time-outs, and DeviceEndpoints
 * maps serial or USB keys to host:port targets; s_settingsMutex guards both. TerminalLink owns a
 * socket plus a read buffer and gives each whole line one read time-out. TerminalSession holds a
 * mutex around each request, sends HELLO on connect and expects "OK" or "ERR". While a listing is
 * open it reads records until "END", and it drains any listing left half-read before the next
 * request.
 */
#include "platform/devices/TerminalLink.h"

#include "platform/ini/IniFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TerminalProtocol {

// Blanks and line ends would split fields or lines, '%' would read as an escape, and NUL is
// escaped too.
static bool needsEscape(char c)
{
    return c == '%' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

QByteArray encodeField(const QByteArray &raw)
{
    // An empty field would vanish when decodeLine skips doubled blanks, so it travels as "~".
    if (raw.isEmpty())
        return QByteArrayLiteral("~");
    // A literal "~" is escaped so it is not read back as empty; decodeField turns "%7E" into "~"
    // again.
    if (raw == "~")
        return QByteArrayLiteral("%7E");
    bool plain = true;
    for (char c : raw)
        if (needsEscape(c)) {
            plain = false;
            break;
        }
    if (plain)
        return raw;
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(raw.size() + 16);
    for (char c : raw) {
        if (needsEscape(c)) {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            // Two uppercase hex digits per byte: a blank becomes "%20" and '\n' becomes "%0A".
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeField(const QByteArray &field)
{
    if (field == "~")
        return QByteArray();
    // Fast path: without '%' the field is already its raw bytes.
    if (!field.contains('%'))
        return field;
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // An escape needs two characters after '%'; a short or non-hex one such as "%Z1" is kept
        // literally.
        if (c == '%' && i + 2 < field.size()) {
            const int hi = hexValue(field.at(i + 1)), lo = hexValue(field.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QByteArray field(const QString &text)
{
    return encodeField(text.toUtf8());
}
QByteArray field(qint64 number)
{
    return QByteArray::number(number);
}

QByteArray encodeLine(const QByteArrayList &fields)
{
    QByteArray line;
    for (const QByteArray &f : fields) {
        // Fields are joined by exactly one blank.
        if (!line.isEmpty())
            line += ' ';
        line += encodeField(f);
    }
    line += '\n';
    return line;
}

QByteArrayList decodeLine(const QByteArray &line)
{
    QByteArrayList out;
    qsizetype start = 0;
    qsizetype end = line.size();
    // A line ending in CR LF is accepted; only the CR is left after readLine drops '\n'.
    if (end > 0 && line.at(end - 1) == '\r')
        --end;
    while (start < end) {
        qsizetype blank = line.indexOf(' ', start);
        if (blank < 0 || blank > end)
            blank = end;
        // Doubled blanks give no empty fields: "OK  5" yields "OK" and "5".
        if (blank > start)
            out.append(decodeField(line.mid(start, blank - start)));
        start = blank + 1;
    }
    return out;
}

qint64 toInt(const QByteArray &field, bool *ok)
{
    bool good = false;
    // Surrounding blanks are ignored; a non-number gives 0 with *ok false.
    const qint64 v = field.trimmed().toLongLong(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

} // namespace TerminalProtocol

// --- time-outs ---------------------------------------------------------------------------------

static std::mutex s_settingsMutex;

// One process-wide value; callers take s_settingsMutex around each access.
static DeviceTimeouts &storedTimeouts()
{
    static DeviceTimeouts t;
    return t;
}

DeviceTimeouts DeviceTimeouts::defaults()
{
    std::lock_guard lock(s_settingsMutex);
    return storedTimeouts();
}

void DeviceTimeouts::setDefaults(const DeviceTimeouts &timeouts)
{
    std::lock_guard lock(s_settingsMutex);
    storedTimeouts() = timeouts;
}

// --- endpoints of serial and USB terminals --------------------------------------------------------

namespace DeviceEndpoints {

struct Target {
    QString host;
    int port = 0;
};

static QHash<QString, Target> &table()
{
    static QHash<QString, Target> map;
    return map;
}

void setMapping(const QString &key, const QString &host, int port)
{
    std::lock_guard lock(s_settingsMutex);
    // Keys are stored trimmed and uppercased, as resolve looks them up, so " com3 " and "COM3"
    // match; a later mapping replaces an earlier one.
    table().insert(key.trimmed().toUpper(), {host, port});
}

void clear()
{
    std::lock_guard lock(s_settingsMutex);
    table().clear();
}

static bool parseTarget(const QString &value, Target *target)
{
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = value.mid(colon + 1).trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return false;
    target->host = value.left(colon).trimmed();
    target->port = port;
    return true;
}

// Text has the form KEY=host:port;KEY2=host:port. Malformed parts are skipped, and the count of
// mappings taken is returned.
int loadText(const QString &text)
{
    int taken = 0;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        Target t;
        if (eq > 0 && parseTarget(part.mid(eq + 1), &t)) {
            setMapping(part.left(eq), t.host, t.port);
            ++taken;
        }
    }
    return taken;
}

// Each key of the section whose value parses as host:port becomes a mapping; the count taken is
// returned.
int loadIni(const QString &iniPath, const QString &section)
{
    IniFile ini(iniPath);
    int taken = 0;
    for (const QString &key : ini.keys(section)) {
        Target t;
        if (parseTarget(ini.readString(section, key), &t)) {
            setMapping(key, t.host, t.port);
            ++taken;
        }
    }
    return taken;
}

bool resolve(const QString &key, QString *host, int *port)
{
    std::lock_guard lock(s_settingsMutex);
    const auto it = table().constFind(key.trimmed().toUpper());
    if (it == table().constEnd())
        return false;
    *host = it->host;
    *port = it->port;
    return true;
}

} // namespace DeviceEndpoints

// --- TerminalLink -------------------------------------------------------------------------------

TerminalLink::~TerminalLink()
{
    close();
}

bool TerminalLink::open(const QString &host, int port)
{
    // Reopening closes any earlier socket and drops its buffered bytes.
    close();
    m_error.clear();
    if (port <= 0 || port > 65535) {
        m_error = QStringLiteral("invalid port %1").arg(port);
        return false;
    }
    addrinfo hints{};
    // IPv4 only, and only the first address found is tried.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.trimmed().toLatin1();
    if (name.isEmpty() || getaddrinfo(name.constData(), QByteArray::number(port).constData(), &hints, &found) != 0 ||
        !found) {
        m_error = QStringLiteral("unknown address %1").arg(host);
        return false;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        freeaddrinfo(found);
        m_error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Non-blocking connect, so that the connect time-out holds even for an address that drops packets.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    // EINPROGRESS is the normal answer of a non-blocking connect; any other error fails at once.
    if (rc != 0 && errno != EINPROGRESS) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return false;
    }
    if (rc != 0) {
        pollfd p{fd, POLLOUT, 0};
        // Waits up to connectMs for the socket to become writable, then SO_ERROR tells whether the
        // connect worked.
        rc = ::poll(&p, 1, m_timeouts.connectMs);
        int soError = 0;
        socklen_t len = sizeof soError;
        if (rc <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
            m_error = rc == 0 ? QStringLiteral("connect time-out")
                              : QString::fromLocal8Bit(strerror(soError ? soError : errno));
            ::close(fd);
            return false;
        }
    }
    const int one = 1;
    // Turns off Nagle batching so short request lines leave at once.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_fd = fd;
    m_buffer.clear();
    m_pos = 0;
    return true;
}

// Takes ownership of an already-connected descriptor; close() will close it.
void TerminalLink::adopt(int fd)
{
    close();
    m_fd = fd;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void TerminalLink::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    m_pos = 0;
}

bool TerminalLink::writeAll(const QByteArray &data)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("not connected");
        return false;
    }
    qsizetype done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a peer that has gone away give an error instead of a SIGPIPE.
        const ssize_t n = ::send(m_fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        // The socket from open is non-blocking, so a full send buffer gives EAGAIN; waits up to
        // readMs for room.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, m_timeouts.readMs) > 0)
                continue;
            m_error = QStringLiteral("write time-out");
            return false;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A zero send or any other error ends the write.
        m_error = QStringLiteral("connection lost");
        return false;
    }
    return true;
}

bool TerminalLink::fill(const QElapsedTimer &clock)
{
    // Drops consumed bytes once they make up at least half the buffer: with size 1000 and m_pos
    // 600, the first 600 go. This avoids moving data on every read.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    for (;;) {
        // clock started in readLine, so all fill calls for one line share one readMs budget.
        const int left = m_timeouts.readMs - int(clock.elapsed());
        if (left <= 0) {
            m_error = QStringLiteral("read time-out");
            return false;
        }
        pollfd p{m_fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, left);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc == 0) {
            m_error = QStringLiteral("read time-out");
            return false;
        }
        // Returns after any received bytes so readLine can look for the newline again.
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_buffer.append(chunk, n);
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // recv returning 0 means the peer closed the connection.
        m_error = QStringLiteral("connection closed by the terminal");
        return false;
    }
}

bool TerminalLink::readLine(QByteArray *line)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("not connected");
        return false;
    }
    // The read time-out holds for the whole line, so a terminal that trickles bytes cannot hold
    // the thread either; nor can an endless line.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // m_pos marks the first unread byte; bytes before it were handed out already.
        const qsizetype nl = m_buffer.indexOf('\n', m_pos);
        if (nl >= 0) {
            *line = m_buffer.mid(m_pos, nl - m_pos);
            m_pos = nl + 1;
            return true;
        }
        // Checked before waiting for more, so a line with no newline cannot grow the buffer past
        // the limit.
        if (m_buffer.size() - m_pos > MaxLineBytes) {
            m_error = QStringLiteral("reply line too long");
            return false;
        }
        if (!fill(clock))
            return false;
    }
}

// True if a whole line is buffered or the socket turns readable within waitMs; readable does not
// promise a whole line yet.
bool TerminalLink::lineReady(int waitMs)
{
    if (m_fd < 0)
        return false;
    if (m_buffer.indexOf('\n', m_pos) >= 0)
        return true;
    pollfd p{m_fd, POLLIN, 0};
    int rc;
    do
        rc = ::poll(&p, 1, waitMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// --- TerminalSession ----------------------------------------------------------------------------

using namespace TerminalProtocol;

void TerminalSession::setTimeouts(const DeviceTimeouts &timeouts)
{
    // Taken under the session mutex so time-outs never change during a request.
    std::lock_guard lock(m_mutex);
    m_link.setTimeouts(timeouts);
}

DeviceTimeouts TerminalSession::timeouts() const
{
    std::lock_guard lock(m_mutex);
    return m_link.timeouts();
}

bool TerminalSession::connectTo(const QString &host, int port, qint64 password, int machine, const QByteArray &dialect)
{
    std::lock_guard lock(m_mutex);
    // Any earlier connection and listing state are dropped before the new connect.
    m_link.close();
    m_inList = false;
    m_error.clear();
    if (!m_link.open(host, port)) {
        m_error = m_link.lastError();
        return false;
    }
    // Fields are HELLO, dialect, password and machine; a negative password becomes an empty field,
    // sent as "~". Password 0 and machine 1 give "HELLO <dialect> 0 1".
    QByteArrayList hello{"HELLO", dialect, password < 0 ? QByteArray() : QByteArray::number(password),
                         QByteArray::number(machine)};
    // A refused HELLO closes the link, so isConnected reports false.
    if (!callLocked(hello, nullptr)) {
        m_link.close();
        return false;
    }
    return true;
}

bool TerminalSession::connectMapped(const QString &key, qint64 password, int machine, const QByteArray &dialect)
{
    QString host;
    int port = 0;
    // resolve takes s_settingsMutex before the session mutex is held. connectTo locks the session
    // mutex itself, so it is never locked twice.
    if (!DeviceEndpoints::resolve(key, &host, &port)) {
        std::lock_guard lock(m_mutex);
        m_link.close();
        m_error = QStringLiteral("no endpoint is set for %1").arg(key);
        return false;
    }
    return connectTo(host, port, password, machine, dialect);
}

void TerminalSession::disconnect()
{
    std::lock_guard lock(m_mutex);
    // BYE is not sent during a listing, since the terminal may still be sending records; no reply
    // is awaited.
    if (m_link.isOpen() && !m_inList)
        m_link.writeAll(encodeLine({"BYE"}));
    m_link.close();
    m_inList = false;
}

bool TerminalSession::isConnected() const
{
    std::lock_guard lock(m_mutex);
    return m_link.isOpen();
}

// Used where the stream may be out of step with the requests, so the link is closed rather than
// reused.
void TerminalSession::failLocked(const QString &error)
{
    m_error = error;
    m_link.close();
    m_inList = false;
}

void TerminalSession::drainLocked()
{
    // A listing left half-read: skip its rest so that the next reply lines up with its request.
    QByteArray line;
    // Records are discarded until "END"; a read failure closes the link.
    while (m_inList) {
        if (!m_link.readLine(&line)) {
            failLocked(m_link.lastError());
            return;
        }
        if (line == "END")
            m_inList = false;
    }
}

bool TerminalSession::callLocked(const QByteArrayList &request, QByteArrayList *reply)
{
    if (!m_link.isOpen()) {
        m_error = QStringLiteral("not connected");
        return false;
    }
    drainLocked();
    // Draining may have failed and closed the link.
    if (!m_link.isOpen())
        return false;
    QByteArray line;
    if (!m_link.writeAll(encodeLine(request)) || !m_link.readLine(&line)) {
        failLocked(m_link.lastError());
        return false;
    }
    QByteArrayList fields = decodeLine(line);
    // "OK ..." is success. For "ERR <code> text..." the text from the third field on becomes the
    // error, so "ERR 4 no such user" gives "no such user" and the link stays open. Any other reply
    // closes it.
    if (fields.isEmpty() || fields.first() != "OK") {
        m_error = fields.size() > 2 ? QString::fromUtf8(fields.mid(2).join(' '))
                                    : QStringLiteral("refused: %1").arg(QString::fromUtf8(line.left(200)));
        if (fields.isEmpty() || (fields.first() != "ERR"))
            failLocked(QStringLiteral("unreadable reply: %1").arg(QString::fromUtf8(line.left(200))));
        return false;
    }
    if (reply) {
        // The reply keeps only the fields after "OK".
        fields.removeFirst();
        *reply = fields;
    }
    return true;
}

bool TerminalSession::call(const QByteArrayList &request, QByteArrayList *reply)
{
    std::lock_guard lock(m_mutex);
    return callLocked(request, reply);
}

bool TerminalSession::beginList(const QByteArrayList &request, qint64 *count)
{
    std::lock_guard lock(m_mutex);
    QByteArrayList reply;
    if (!callLocked(request, &reply))
        return false;
    // The first reply field is taken as the record count, 0 when it is absent or not a number.
    if (count)
        *count = reply.isEmpty() ? 0 : toInt(reply.first());
    // From here the terminal sends records until "END"; any other request drains them first.
    m_inList = true;
    return true;
}

bool TerminalSession::nextRecord(QByteArrayList *record)
{
    std::lock_guard lock(m_mutex);
    if (!m_inList)
        return false;
    QByteArray line;
    if (!m_link.readLine(&line)) {
        failLocked(m_link.lastError());
        return false;
    }
    // "END" closes the listing and gives false, as a failed read does; the two differ in whether
    // the link is still open.
    if (line == "END") {
        m_inList = false;
        return false;
    }
    QByteArrayList fields = decodeLine(line);
    // A leading "R" tag is removed when present.
    if (!fields.isEmpty() && fields.first() == "R")
        fields.removeFirst();
    *record = fields;
    // Kept for lastRecord, which may be called from another thread under the same mutex.
    m_lastRecord = fields;
    return true;
}

QByteArrayList TerminalSession::lastRecord() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRecord;
}

bool TerminalSession::listOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_inList;
}

bool TerminalSession::recordReady(int waitMs)
{
    std::lock_guard lock(m_mutex);
    // May wait up to waitMs while holding the session mutex.
    return m_inList && m_link.lineReady(waitMs);
}

QString TerminalSession::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
