#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

// Where and how to reach the MariaDB server. The password never goes into a log or a message.
struct DbSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database;
    QString user;
    QString password;
    // How long a statement may wait for the server's answer (and a send for the server) before
    // it fails; 0 waits for ever. A frozen server then ends the work with an error.
    int timeoutSeconds = 60;
};

namespace Db {

// Opens (or reopens) the named connection. Every connection speaks utf8mb4 and runs in the
// non-strict sql_mode that the system's SQL relies on. Error texts come from the server and
// never contain the password.
bool open(const QString &connectionName, const DbSettings &settings, QString *error = nullptr);
void close(const QString &connectionName);
// The client options of a connection: the connect time-out and the statement time-outs.
QString connectOptions(const DbSettings &settings);
QSqlDatabase connection(const QString &connectionName);
// The settings a connection was opened with (for a worker or a tool that needs its own copy).
DbSettings settingsOf(const QSqlDatabase &db);

// Runs one statement with bound values (positional "?" placeholders). A connection found lost is
// reopened and, outside a transaction, the statement is run once more (see run()). The error text
// is a Turkish sentence with the driver's text as detail (see errorText()).
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}, QString *error = nullptr,
          QSqlQuery *result = nullptr);
// First column of the first row, or an invalid QVariant.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}, QString *error = nullptr);

// For the rare fragment that cannot be bound: a quoted SQL string literal.
QString quote(const QString &value);
// Table and database names taken from settings must match [A-Za-z0-9_]+.
bool isSafeIdentifier(const QString &name);
// `name` back-quoted; an unsafe name gives an empty string so that the statement fails.
QString quoteIdentifier(const QString &name);
// "1,2,3" from integers; "NULL" for an empty list, so that "id in (NULL)" matches nothing.
QString idList(const QList<qint64> &ids);
// A LIKE pattern that matches `value` literally (escapes \, % and _).
QString likeLiteral(const QString &value);

// One row of a result read by readRows: the fields as the server sent them, without Qt's
// conversion of every value. Valid only inside the callback.
class RawRow
{
public:
    int size() const { return int(m_fields.size()); }
    bool isNull(int i) const { return m_fields[i].data() == nullptr; }
    QByteArrayView bytes(int i) const { return m_fields[i]; }
    QString text(int i) const { return QString::fromUtf8(m_fields[i]); }
    // An integer field (or a text of digits with an optional sign); 0 for NULL or other text.
    qint64 number(int i) const;
    // A DATE field ("yyyy-mm-dd"); invalid for NULL and the zero date.
    QDate date(int i) const;

private:
    friend bool readRows(QSqlDatabase, const QString &, const QVariantList &,
                         const std::function<void(const RawRow &)> &, QString *);
    QList<QByteArrayView> m_fields;
};

// Runs a query and hands its rows one by one to `row`, reading the server's text of each field
// straight from the client library (a large result costs no QVariant per value). `binds` fill
// the "?" of `sql` in order, as literals written by appendBulkField (numbers and dates as
// such), so `sql` must hold no other "?". A lost connection is handled as run() does, when no
// row was handed out yet. `row` must not use the connection.
bool readRows(QSqlDatabase db, const QString &sql, const QVariantList &binds,
              const std::function<void(const RawRow &)> &row, QString *error = nullptr);

// ---- Lost connections, lock conflicts and transactions -------------------------------------

// The one statement runner under every query of the system. Runs `sql` (with `binds`, positional
// "?") on a fresh `*query` of the connection. When the connection turns out lost (server restarted,
// connection killed or timed out), it is reopened with the same settings; outside a transaction
// the statement is then run once more, inside one the statement fails ("işlem geri alındı") and
// the next statement of the connection works. A statement lost after the server had it for a
// while (a read time-out: the server may still finish it) fails without being run again. A connection that could not be
// reopened is tried again by the next statement. A deadlock or lock wait time-out of a statement outside a transaction
// is run again within the same bound as a transaction's (see transaction()), and so is a Galera node's refusal while
// the cluster's membership changes (isClusterStateError). On failure `error` gets errorText() of what went wrong.
bool run(QSqlDatabase db, QSqlQuery *query, const QString &sql, const QVariantList &binds = {},
         QString *error = nullptr, bool forwardOnly = true);

// The server is gone or dropped this connection.
bool isConnectionLost(const QSqlError &error);
// An InnoDB deadlock or lock wait time-out: the work is worth running again.
bool isLockConflict(const QSqlError &error);
// The last statement that failed on this connection (through run()) met a lock conflict.
bool lastFailureWasLockConflict(QSqlDatabase db);
// A Galera node's refusal while its cluster's membership changes: 1047 "WSREP has not yet
// prepared node for application use" (the node is outside the primary component, or not synced
// yet) and 1180 of a commit the node could not replicate ("... Not connected to Primary
// Component"). Nothing of the work stayed; it may run again once the node is back.
bool isClusterStateError(const QSqlError &error);
// The last failure on this connection was such a refusal (also after transaction() gave up).
bool lastFailureWasClusterState(QSqlDatabase db);
// A Turkish sentence saying what failed, with the driver's text as detail.
QString errorText(const QSqlError &error);

// Whether the connection is inside a transaction, as the server told with its last answer.
bool inTransaction(QSqlDatabase db);
// Sets up the session of a freshly opened connection (character set, sql_mode).
bool prepareSession(QSqlDatabase db, QString *error = nullptr);
// Closes and opens the connection again with its settings and a fresh session.
bool reopen(QSqlDatabase db, QString *error = nullptr);

// Transactions through the statement runner, so that a connection lost inside one is noticed:
// until rollback() (or commit()) the connection's statements fail instead of running outside it.
bool begin(QSqlDatabase db, QString *error = nullptr);
bool commit(QSqlDatabase db, QString *error = nullptr);
void rollback(QSqlDatabase db);

// Runs `work` in a transaction and commits it. A lock conflict (deadlock 1213, lock wait time-out
// 1205, and on a Galera cluster the certification failure of a commit, which arrives as 1213), or
// a Galera node's refusal while the cluster's membership changes (isClusterStateError), rolls
// back and runs `work` again after a short random pause, as long as one more run can still end
// (after the cluster's refusal: start) within the connection's statement time-out (ZamanAsimi;
// 60 s without one) counted from the first start: `work` must start from the same state each
// time. So work goes on through the same node once it is back in the primary component. Each
// run again is counted in the log (category "rv.db"). When the cluster is not back in time, the
// error says so and names the cluster's state (clusterState()). Any other failure rolls back and
// answers false with the error of `work`. Inside a transaction the caller already holds, `work`
// simply runs in it.
bool transaction(QSqlDatabase db, const std::function<bool(QString *error)> &work, QString *error = nullptr);
// How many times the last transaction() of this connection ran its work again after a conflict.
int lastTransactionRetries(QSqlDatabase db);
// Whether the last commit() of this connection failed without the server's word on it (the
// connection was lost or timed out with the commit sent): it may have committed. After any other
// failed commit or work the transaction was rolled back.
bool lastCommitOutcomeUnknown(QSqlDatabase db);

// ---- Galera clusters ----------------------------------------------------------------------

// Whether the server is a node of a Galera cluster (wsrep on, with a provider); asked once per
// connection.
bool isClusterNode(QSqlDatabase db);
// Before a read that decides what to take (the waiting punches an import takes, the rows a
// hand-over moves, a batch's claims): on a Galera node, waits until the node has applied every
// transaction the cluster committed before the call (the session's causality wait,
// wsrep_sync_wait), so that a read on this connection, or on another one to the same node,
// started after it sees them. A node lags the cluster by a moment (seconds after a large write
// through another node). Elsewhere nothing. Run again like any statement while the cluster's
// membership changes.
bool awaitCluster(QSqlDatabase db, QString *error = nullptr);
// The node's word on its cluster, for messages: "kümenin durumu: bu düğüm birincil bileşende
// değil (non-Primary), düğümün durumu Initialized, kümede 1 düğüm görünüyor"; empty where the
// server says nothing of a cluster.
QString clusterState(QSqlDatabase db);

// ---- Test hooks ---------------------------------------------------------------------------

namespace TestHooks {
// The next `count` commits of transactions on this connection roll back and fail with the
// server error `code` and `text`, as a Galera node's commit does when the node leaves the
// primary component (1180). Nothing but a test calls it.
void failCommits(QSqlDatabase db, int count, int code, const QString &text);
// Turns awaitCluster() into nothing for the whole process (on by default), for the benchmark
// that measures what the waits cost and what they prevent.
void setCausalWaits(bool on);
} // namespace TestHooks

} // namespace Db
