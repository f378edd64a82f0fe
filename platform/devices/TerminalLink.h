#pragma once
#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QString>
#include <mutex>

// The line protocol spoken between our device clients and a terminal (termsim in tests and demos).
// A request is one line: a command word and its fields, separated by single blanks. A reply is
// "OK fields..." or "ERR code text"; a listing is "OK count", then one "R fields..." line per
// record and a closing "END" line. Fields are percent-encoded so that they never hold a blank or a
// line break; an empty field travels as "~".
namespace TerminalProtocol {
QByteArray encodeField(const QByteArray &raw);
QByteArray decodeField(const QByteArray &field);
QByteArray field(const QString &text);
QByteArray field(qint64 number);
QByteArray encodeLine(const QByteArrayList &fields); // with the trailing line feed
QByteArrayList decodeLine(const QByteArray &line);   // without the line feed
// Integer of a field; 0 (and *ok false) when it is not a number.
qint64 toInt(const QByteArray &field, bool *ok = nullptr);
} // namespace TerminalProtocol

// Time-outs of the device clients. A dead terminal must never hang a worker thread: a connect
// gives up after the connect time-out and every read after the read time-out.
struct DeviceTimeouts {
    int connectMs = 5000;
    int readMs = 10000;
    // Process-wide defaults (a test build of a program may set others: tests/launchers).
    static DeviceTimeouts defaults();
    static void setDefaults(const DeviceTimeouts &timeouts);
};

// Where a serial or USB terminal is reached: such terminals are served by TCP endpoints, named by
// a setting. Keys are "COM<n>" for a serial port, "USB<machine>" or "USB" for a USB terminal and
// "FPREADER" for the desk fingerprint reader; values are "host:port".
// Sources: setMapping, loadText ("COM3=127.0.0.1:47103;USB=127.0.0.1:47104") and the section
// [CihazAdresleri] of an INI file. The environment redirects no terminal of a shipped program.
namespace DeviceEndpoints {
void setMapping(const QString &key, const QString &host, int port);
void clear();
int loadText(const QString &text); // answers the entries taken
int loadIni(const QString &iniPath, const QString &section = QStringLiteral("CihazAdresleri"));
bool resolve(const QString &key, QString *host, int *port);
} // namespace DeviceEndpoints

// One blocking TCP connection with time-outs, owned by one client object. Plain sockets, so no Qt
// event loop is needed and a connection made on one thread may be used on another (callers
// serialise their calls; see TerminalSession).
class TerminalLink
{
public:
    TerminalLink() = default;
    ~TerminalLink();
    TerminalLink(const TerminalLink &) = delete;
    TerminalLink &operator=(const TerminalLink &) = delete;

    void setTimeouts(const DeviceTimeouts &timeouts) { m_timeouts = timeouts; }
    DeviceTimeouts timeouts() const { return m_timeouts; }

    bool open(const QString &host, int port);
    // Takes over a connected socket (the simulator's side of a connection).
    void adopt(int fd);
    int descriptor() const { return m_fd; }
    void close();
    bool isOpen() const { return m_fd >= 0; }

    bool writeAll(const QByteArray &data);
    // Next line without its line feed; false on time-out, closed connection or error.
    bool readLine(QByteArray *line);
    // True when a line (or the end of the connection) can be read without waiting past waitMs.
    bool lineReady(int waitMs);
    QString lastError() const { return m_error; }

    static constexpr qsizetype MaxLineBytes = 64 * 1024 * 1024;

private:
    bool fill(const QElapsedTimer &clock);
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    DeviceTimeouts m_timeouts = DeviceTimeouts::defaults();
    QString m_error;
};

// The request/reply layer over a TerminalLink, shared by every device client: greeting with the
// password, calls, listings read record by record. All members lock the session's mutex, so a
// client may be handed from the thread that connected to another one.
class TerminalSession
{
public:
    void setTimeouts(const DeviceTimeouts &timeouts);
    DeviceTimeouts timeouts() const;

    // Opens host:port and greets the terminal. password < 0: none given (serial lines and
    // servers that do not send one). Answers false when the terminal refuses or does not answer.
    bool connectTo(const QString &host, int port, qint64 password, int machine, const QByteArray &dialect);
    // Opens an endpoint named by a DeviceEndpoints key.
    bool connectMapped(const QString &key, qint64 password, int machine, const QByteArray &dialect);
    void disconnect();
    bool isConnected() const;

    // One call; the reply fields after "OK" go to *reply. False on "ERR" or a broken connection.
    bool call(const QByteArrayList &request, QByteArrayList *reply = nullptr);
    // Starts a listing; *count is the count the terminal announces.
    bool beginList(const QByteArrayList &request, qint64 *count = nullptr);
    // Next record of the listing begun last; false after the last one or when the connection
    // broke (then lastError() tells, and the connection is closed).
    bool nextRecord(QByteArrayList *record);
    // The fields of the record nextRecord() gave last, as they came (for a caller that keeps a
    // record whole, also when it could not be read).
    QByteArrayList lastRecord() const;
    bool listOpen() const;
    // True when the listing's next record can be read without waiting past waitMs.
    bool recordReady(int waitMs);

    QString lastError() const;

private:
    bool callLocked(const QByteArrayList &request, QByteArrayList *reply);
    void drainLocked();
    void failLocked(const QString &error);
    mutable std::mutex m_mutex;
    TerminalLink m_link;
    bool m_inList = false;
    QByteArrayList m_lastRecord;
    QString m_error;
};
