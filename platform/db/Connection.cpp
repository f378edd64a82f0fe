// The statement runner of every query, with recovery from lost connections and lock conflicts.
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/db/ServerSilence.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mysql.h>
#include <optional>

namespace Db {

namespace {

// Client and server error numbers that this layer tells apart.
enum : int {
    NodeNotReady = 1047,      // a Galera node outside the primary component, or not synced yet
    ErrorDuringCommit = 1180, // on a Galera node: the commit could not be replicated
    ServerShutdown = 1053,
    LockWaitTimeout = 1205,
    Deadlock = 1213,
    ConnectionKilled = 1927,
    ClientInteractionTimeout = 4031,
    ServerGone = 2006,
    ServerLost = 2013,
    ServerLostExtended = 2055,
    TableDefinitionChanged = 1412,
    NeedReprepare = 1615,
};

constexpr int LostCodes[] = {ServerShutdown, ConnectionKilled, ClientInteractionTimeout,
                             ServerGone,     ServerLost,       ServerLostExtended};

// Per-connection state lives on the connection's driver object, which every copy of the
// QSqlDatabase handle shares and which goes away with the connection.
constexpr const char *TrackedTransaction = "rvTransaction";  // begun through begin()
constexpr const char *LostTransaction = "rvLostTransaction"; // lost inside a tracked transaction
constexpr const char *LostReason = "rvLostReason";           // why: the text its loss was reported with
constexpr const char *LastFailureCode = "rvLastFailureCode"; // error number of the last failure
constexpr const char *LastFailureKind = "rvLastFailureKind"; // RetryKind of the last failure
constexpr const char *LastRetries = "rvLastRetries";         // reruns of the last transaction
constexpr const char *CommitUnknown = "rvCommitUnknown";     // the last commit may or may not have happened
constexpr const char *RetryOwner = "rvRetryOwner";           // transaction() runs: it alone runs work again
constexpr const char *ClusterNode = "rvClusterNode";         // the server is a Galera node (asked once)
constexpr const char *FailingCommits = "rvFailingCommits";   // test hook: commits still to fail
constexpr const char *FailingCommitCode = "rvFailingCommitCode";
constexpr const char *FailingCommitText = "rvFailingCommitText";
constexpr const char *LastFailureDetail = "rvLastFailureDetail"; // the server's text of a failure to retry

// Why failed work may run again: another transaction's lock, or a Galera cluster whose
// membership changes (the work was refused or rolled back, never half done).
enum class RetryKind { None = 0, Conflict = 1, Cluster = 2 };

int errorNumber(const QSqlError &error)
{
    bool ok = false;
    const int n = error.nativeErrorCode().toInt(&ok);
    return ok ? n : 0;
}

QVariant state(const QSqlDatabase &db, const char *name)
{
    return db.driver() ? db.driver()->property(name) : QVariant();
}

void setState(const QSqlDatabase &db, const char *name, const QVariant &value)
{
    if (db.driver())
        db.driver()->setProperty(name, value);
}

bool mentionsCluster(const QString &text)
{
    return text.contains(QLatin1String("WSREP"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("Primary Component"), Qt::CaseInsensitive);
}

RetryKind retryKind(const QSqlDatabase &db, const QSqlError &e)
{
    switch (errorNumber(e)) {
    case Deadlock:
    case LockWaitTimeout:
        return RetryKind::Conflict;
    case NodeNotReady:
        // "WSREP has not yet prepared node for application use": nothing of the statement ran.
        return mentionsCluster(e.text()) ? RetryKind::Cluster : RetryKind::None;
    case ErrorDuringCommit:
        // A commit the node could not replicate ("... Not connected to Primary Component") is
        // rolled back, on every node.
        return mentionsCluster(e.text()) || state(db, ClusterNode).toBool() ? RetryKind::Cluster : RetryKind::None;
    default:
        return RetryKind::None;
    }
}

void noteFailure(const QSqlDatabase &db, int code, RetryKind kind, const QString &detail = QString())
{
    setState(db, LastFailureCode, code);
    setState(db, LastFailureKind, int(kind));
    setState(db, LastFailureDetail, detail);
}

RetryKind lastFailureKind(const QSqlDatabase &db)
{
    return RetryKind(state(db, LastFailureKind).toInt());
}

MYSQL *handle(const QSqlDatabase &db)
{
    if (!db.driver() || !db.isOpen())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // Qt names the type after the struct behind the MYSQL typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "st_mysql*") != 0 && qstrcmp(v.typeName(), "MYSQL*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(v.constData());
}

// Qt's MySQL driver reads the server's text of a failed prepared statement as Latin-1, though the
// server sends it as UTF-8 ("Duplicate entry 'Åž...'"): such a text is read again as UTF-8.
QString serverText(const QString &text)
{
    bool wide = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return text;
        wide = wide || c.unicode() > 0x7f;
    }
    if (!wide)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text.toLatin1());
    return utf8.hasError() ? text : decoded;
}

QString withDetail(const QString &sentence, const QString &detail)
{
    const QString d = serverText(detail).trimmed();
    return d.isEmpty() ? sentence : sentence + QStringLiteral(" (Ayrıntı: ") + d + QLatin1Char(')');
}

const QString &lostInTransactionText()
{
    static const QString t = QStringLiteral("Veritabanı bağlantısı bir işlem sürerken koptu; işlem geri alındı. "
                                            "İşlemi tekrarlayın.");
    return t;
}

// What a statement of a transaction already lost is told: the reason the loss was first reported
// with (a time-out names its setting), not a bare "lost".
QString lostText(const QSqlDatabase &db)
{
    const QString reason = state(db, LostReason).toString();
    return reason.isEmpty() ? lostInTransactionText() : reason;
}

void markLost(QSqlDatabase db, const QString &reason)
{
    setState(db, LostTransaction, true);
    setState(db, LostReason, reason);
}

void clearLost(QSqlDatabase db)
{
    setState(db, LostTransaction, QVariant());
    setState(db, LostReason, QVariant());
}

// The words every time-out shares, so that the user learns which setting bounds the wait.
QString timeoutText(int seconds)
{
    return QStringLiteral("Veritabanı sunucusu %1 saniye içinde yanıt vermedi (zaman aşımı, Ayarlar.ini "
                          "[Database] ZamanAsimi).")
        .arg(seconds);
}

QString silentText(int seconds)
{
    return QStringLiteral("Veritabanı sunucusu yanıt vermiyor (zaman aşımı, Ayarlar.ini [Database] ZamanAsimi=%1); "
                          "yeniden yanıt verene kadar komutlar beklemeden durduruluyor. Bir süre sonra yeniden "
                          "deneyin.")
        .arg(seconds);
}

QString connectTimeoutText(int connectSeconds, int seconds)
{
    return QStringLiteral("Veritabanı sunucusu bağlantıya %1 saniye içinde yanıt vermedi (zaman aşımı, Ayarlar.ini "
                          "[Database] ZamanAsimi=%2).")
        .arg(connectSeconds)
        .arg(seconds);
}

// A wait that lasted (about) its whole limit ended by the limit, not by the server.
bool lastedTimeout(qint64 elapsedMs, int seconds)
{
    return seconds > 0 && elapsedMs >= qint64(seconds) * 1000 - 250;
}

int connectTimeoutSeconds(const QSqlDatabase &db)
{
    static const QRegularExpression connectTimeout(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=(\\d+)"));
    const QRegularExpressionMatch m = connectTimeout.match(db.connectOptions());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

constexpr qint64 MayHaveRunMs = 2000;
// The bound of lock-conflict retries where the connection has no statement time-out.
constexpr qint64 DefaultConflictBudgetMs = 60000;

// A connection's statement time-out (ZamanAsimi) in milliseconds, 0 when it has none.
qint64 statementTimeoutMs(const QSqlDatabase &db)
{
    return qint64(timeoutSeconds(db)) * 1000;
}

// How long a statement must have been with the server before a lost connection leaves open
// whether it ran: a dead connection fails at once, a read time-out only after its seconds.
qint64 mayHaveRunAfterMs(const QSqlDatabase &db)
{
    const qint64 timeoutMs = statementTimeoutMs(db);
    return timeoutMs > 0 ? std::min(MayHaveRunMs, timeoutMs - 250) : MayHaveRunMs;
}

// Decides whether work undone by a lock conflict, or refused while a Galera cluster's membership
// changes, runs again. Under contention (writers of one import, two programs, or the nodes of a
// Galera cluster, whose certification failures arrive as deadlocks) a conflict can repeat many
// times, and a node that left the primary component refuses work until it is back in it (a few
// seconds while a node leaves or joins), so there is no fixed number of runs: after a conflict
// the work runs again as long as one more run, judged by the length of the last one, still ends
// within the connection's time-out (ZamanAsimi) counted from the first start, so no retried work
// outlives the bound that holds for a single statement; after the cluster's refusal, as long as
// the next run still starts within it.
class ConflictRetry
{
public:
    // `firstRunMs`: how long the first run took when the retry is set up only after it failed.
    explicit ConflictRetry(const QSqlDatabase &db, qint64 firstRunMs = 0)
        : m_budgetMs(statementTimeoutMs(db) > 0 ? statementTimeoutMs(db) : DefaultConflictBudgetMs),
          m_firstRunMs(firstRunMs)
    {
        m_total.start();
        m_run.start();
    }
    // Called when a run failed for `kind`: pauses and answers true when the work should run
    // again, false when another run could not end in time.
    bool again(RetryKind kind)
    {
        m_last = kind;
        const qint64 lastRunMs = m_run.elapsed() + (retries() == 0 ? m_firstRunMs : 0);
        // A short random pause: the other transaction usually ends within milliseconds, and
        // random lengths keep two waiters apart; longer as conflicts repeat. A cluster takes
        // longer to settle: its node is not asked again at once.
        const int n = retries() + 1;
        const qint64 pauseMs =
            (kind == RetryKind::Cluster ? 100 : 20) + QRandomGenerator::global()->bounded(std::min(30 * n * n, 1000));
        // A run the cluster refused tells nothing of how long the work takes (it may have
        // waited out a frozen node): work refused by the cluster runs again while its next run
        // still starts within the bound.
        if (elapsedMs() + pauseMs + (kind == RetryKind::Cluster ? 0 : lastRunMs) > m_budgetMs)
            return false;
        QThread::msleep(pauseMs);
        ++(kind == RetryKind::Cluster ? m_cluster : m_conflicts);
        m_run.restart();
        return true;
    }
    int retries() const { return m_conflicts + m_cluster; }
    qint64 elapsedMs() const { return m_total.elapsed() + m_firstRunMs; }
    qint64 budgetMs() const { return m_budgetMs; }
    // The log's words for what made the work run again.
    QString cause() const
    {
        const bool cluster = m_cluster > 0 || m_last == RetryKind::Cluster;
        const bool conflict = m_conflicts > 0 || m_last == RetryKind::Conflict;
        if (cluster && conflict)
            return QStringLiteral("Kilit çakışması ve küme üyeliği değişikliği (%1 kez küme)").arg(m_cluster);
        return cluster ? QStringLiteral("Küme üyeliği değişikliği") : QStringLiteral("Kilit çakışması");
    }

private:
    qint64 m_budgetMs, m_firstRunMs;
    QElapsedTimer m_total, m_run;
    int m_conflicts = 0, m_cluster = 0;
    RetryKind m_last = RetryKind::None;
};

Q_LOGGING_CATEGORY(lcDb, "rv.db")

bool execOnce(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        // Plain text protocol: SHOW and other statements that cannot be prepared work too.
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : binds)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

bool isConnectionLost(const QSqlError &error)
{
    const int n = errorNumber(error);
    return std::find(std::begin(LostCodes), std::end(LostCodes), n) != std::end(LostCodes);
}

bool isLockConflict(const QSqlError &error)
{
    const int n = errorNumber(error);
    return n == Deadlock || n == LockWaitTimeout;
}

bool lastFailureWasLockConflict(QSqlDatabase db)
{
    const int n = state(db, LastFailureCode).toInt();
    return n == Deadlock || n == LockWaitTimeout;
}

bool isClusterStateError(const QSqlError &error)
{
    return retryKind(QSqlDatabase(), error) == RetryKind::Cluster;
}

bool lastFailureWasClusterState(QSqlDatabase db)
{
    return lastFailureKind(db) == RetryKind::Cluster;
}

QString errorText(const QSqlError &error)
{
    struct Sentence {
        std::initializer_list<int> codes;
        const char *text;
    };
    static const Sentence sentences[] = {
        {{2002, 2003, 2005}, "Veritabanı sunucusuna ulaşılamadı. Sunucunun çalıştığını ve bağlantı ayarlarını denetleyin."},
        {{1045}, "Veritabanı kullanıcı adı veya parolası kabul edilmedi. Bağlantı ayarlarındaki kullanıcı adını ve parolayı denetleyin."},
        {{1044, 1142, 1143, 1227}, "Veritabanı kullanıcısının bu işlem için yetkisi yok. Veritabanı yöneticinize başvurun."},
        {{1049}, "Veritabanı bulunamadı."},
        {{1146}, "Veritabanında tablo bulunamadı."},
        {{1054}, "Tabloda alan bulunamadı."},
        {{1062}, "Aynı anahtarla bir kayıt zaten var."},
        {{1064}, "SQL komutunda yazım hatası var."},
        {{1048}, "Boş bırakılamayan bir alan boş."},
        {{1264, 1406}, "Değer alana sığmıyor."},
        {{Deadlock}, "Başka bir programın işlemiyle kilitlenme oldu; işlem geri alındı."},
        {{LockWaitTimeout}, "Başka bir programın kilitlediği kayıt beklenirken süre doldu."},
    };
    const int n = errorNumber(error);
    QString sentence = QStringLiteral("Veritabanı komutu çalıştırılamadı.");
    if (isConnectionLost(error))
        sentence = QStringLiteral("Veritabanı sunucusuyla bağlantı koptu. Sunucunun çalıştığını denetleyip işlemi yeniden deneyin.");
    for (const Sentence &s : sentences)
        if (std::find(s.codes.begin(), s.codes.end(), n) != s.codes.end())
            sentence = QString::fromUtf8(s.text);
    if (n == NodeNotReady && mentionsCluster(error.text()))
        sentence =
            QStringLiteral("Veritabanı kümesinin bu düğümü şu an iş kabul etmiyor: küme üyeliği değişirken düğüm "
                           "birincil bileşenin (Primary Component) dışında kaldı.");
    else if (n == ErrorDuringCommit && mentionsCluster(error.text()))
        sentence = QStringLiteral("Veritabanı kümesi işlemi kaydedemedi: küme üyeliği değişirken bu düğüm birincil "
                                  "bileşenin (Primary Component) dışında kaldı; işlem geri alındı.");
    // The driver's text is "<server text> QMYSQL: <what Qt tried>"; both parts help.
    return withDetail(sentence, error.text());
}

bool inTransaction(QSqlDatabase db)
{
    if (MYSQL *m = handle(db)) {
        unsigned int status = 0;
        if (mariadb_get_infov(m, MARIADB_CONNECTION_SERVER_STATUS, &status) == 0)
            return (status & SERVER_STATUS_IN_TRANS) != 0;
    }
    return state(db, TrackedTransaction).toBool();
}

bool prepareSession(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    // One round trip: a server that freezes right after the connect costs one time-out, not two.
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"))) {
        if (error)
            *error = errorText(q.lastError());
        db.close();
        return false;
    }
    return true;
}

bool reopen(QSqlDatabase db, QString *error)
{
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("Veritabanı bağlantısı tanımlı değil.");
        return false;
    }
    db.close();
    if (const int seconds = Silence::check(db)) {
        if (error)
            *error = silentText(seconds);
        return false;
    }
    QElapsedTimer sure;
    sure.start();
    if (!db.open()) {
        // A server that took the connection and said nothing until the connect time-out is frozen
        // (one that is down refuses at once): what follows need not wait for it again.
        if (lastedTimeout(sure.elapsed(), connectTimeoutSeconds(db))) {
            const int seconds = timeoutSeconds(db) > 0 ? timeoutSeconds(db) : connectTimeoutSeconds(db);
            Silence::mark(db, seconds);
            if (error)
                *error = withDetail(connectTimeoutText(connectTimeoutSeconds(db), timeoutSeconds(db)),
                                    db.lastError().text());
        } else if (error) {
            *error = errorText(db.lastError());
        }
        return false;
    }
    Silence::clear(db);
    return prepareSession(db, error);
}

namespace {

// Whether the server of `db` is a Galera cluster node, asked once per connection. False with an
// error only when the server could not be asked.
bool askClusterNode(QSqlDatabase db, bool *node, QString *error)
{
    const QVariant known = state(db, ClusterNode);
    if (known.isValid()) {
        *node = known.toBool();
        return true;
    }
    *node = false;
    QSqlQuery q;
    QString e;
    // A node outside the primary component answers this too (no table is read).
    if (!run(db, &q, QStringLiteral("select @@global.wsrep_on, @@global.wsrep_provider"), {}, &e)) {
        // A server built without Galera knows no such variable.
        if (state(db, LastFailureCode).toInt() == 1193) {
            setState(db, ClusterNode, false);
            return true;
        }
        if (error)
            *error = e;
        return false;
    }
    *node = q.next() && q.value(0).toInt() == 1 &&
            q.value(1).toString().compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
    setState(db, ClusterNode, *node);
    return true;
}

// The node's own word on its cluster, for a message: SHOW STATUS answers on a node outside the
// primary component too. Empty when it cannot be read.
QString readClusterState(QSqlDatabase db)
{
    // A connection closed to end a transaction the node could not roll back is opened again.
    if (!db.isOpen() && !reopen(db))
        return {};
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("show status where Variable_name in ('wsrep_cluster_status', "
                               "'wsrep_local_state_comment', 'wsrep_cluster_size')")))
        return {};
    QString status, local, size;
    while (q.next()) {
        const QString name = q.value(0).toString().toLower();
        (name == QLatin1String("wsrep_cluster_status")        ? status
         : name == QLatin1String("wsrep_local_state_comment") ? local
                                                              : size) = q.value(1).toString();
    }
    if (status.isEmpty())
        return {};
    QString where;
    if (status.compare(QLatin1String("Primary"), Qt::CaseInsensitive) == 0)
        where = QStringLiteral("bu düğüm birincil bileşende (Primary)");
    else if (status.compare(QLatin1String("Disconnected"), Qt::CaseInsensitive) == 0)
        where = QStringLiteral("bu düğümün kümeyle bağlantısı yok (Disconnected)");
    else
        where = QStringLiteral("bu düğüm birincil bileşende değil (%1)").arg(status);
    QString text = QStringLiteral("kümenin durumu: ") + where;
    if (!local.isEmpty())
        text += QStringLiteral(", düğümün durumu ") + local;
    if (!size.isEmpty() && size != QLatin1String("0"))
        text += QStringLiteral(", kümede %1 düğüm görünüyor").arg(size);
    return text;
}

// The message of work that a cluster kept refusing until the connection's time-out: what was
// tried (a transaction, rolled back, or a statement of its own), for how long, and the cluster's
// state now; `detail` is the server's last word.
QString clusterGaveUpText(QSqlDatabase db, const ConflictRetry &retry, bool transaction, const QString &detail)
{
    const int seconds = timeoutSeconds(db);
    QString text = QStringLiteral("Veritabanı kümesinin üyeliği değişirken bu düğüm işi kabul etmedi ve küme %1 "
                                  "saniye içinde toparlanmadı (%2). ")
                       .arg(retry.budgetMs() / 1000)
                       .arg(seconds > 0 ? QStringLiteral("Ayarlar.ini [Database] ZamanAsimi")
                                        : QStringLiteral("bağlantının süre sınırı"));
    text += transaction ? QStringLiteral("İşlem %1 kez yeniden denendi ve geri alındı.").arg(retry.retries())
                        : QStringLiteral("Komut %1 kez yeniden denendi, çalıştırılamadı.").arg(retry.retries());
    const QString now = readClusterState(db);
    text += now.isEmpty() ? QStringLiteral(" Kümenin durumu okunamadı.")
                          : QLatin1Char(' ') + now.at(0).toUpper() + now.mid(1) + QLatin1Char('.');
    text += QStringLiteral(" Küme toparlandığında yeniden deneyin.");
    return withDetail(text, detail);
}

// After a connection was lost under a statement (which ran `elapsedMs`): reopens it and answers
// true when the statement may simply run again, else false with the reason in `*text`.
bool runAgainAfterLoss(QSqlDatabase db, const QSqlError &e, qint64 elapsedMs, QString *text)
{
    // The server's word from before the loss: was a transaction open?
    const bool wasInTransaction = inTransaction(db);
    const int timeout = timeoutSeconds(db);
    // The server never answered within the statement time-out: it may be frozen. The reconnect
    // below tells (it times out too, and marks the server silent).
    const bool timedOut = lastedTimeout(elapsedMs, timeout);
    // A connection found dead fails at once. One lost after the server had the statement a
    // while (a read time-out, a crash mid-statement) may have run it: it is not run again.
    const bool mayHaveRun = elapsedMs >= mayHaveRunAfterMs(db);
    QString reopenError;
    const bool reopened = reopen(db, &reopenError);
    if (wasInTransaction) {
        // The server rolls the transaction back with the lost connection; nothing of it may now
        // run outside it.
        *text = timedOut ? timeoutText(timeout) + QStringLiteral(" Bağlantı kesildi; işlem geri alındı.")
                         : withDetail(lostInTransactionText(), e.text());
        if (state(db, TrackedTransaction).toBool())
            markLost(db, *text);
        return false;
    }
    if (timedOut) {
        *text = timeoutText(timeout) + QStringLiteral(" Komut sunucuda çalışmış olabilir, tekrarlanmadı. İşlemin "
                                                      "sonucunu kontrol edin.");
        return false;
    }
    if (mayHaveRun) {
        *text = withDetail(QStringLiteral("Veritabanı sunucusundan yanıt alınamadı; komut sunucuda çalışmış "
                                          "olabilir, tekrarlanmadı. İşlemin sonucunu kontrol edin."),
                           e.text());
        return false;
    }
    if (!reopened) {
        *text = withDetail(QStringLiteral("Veritabanı sunucusuyla bağlantı koptu ve yeniden kurulamadı."), reopenError);
        return false;
    }
    return true;
}

} // namespace

namespace {

// A statement of its own (no transaction around it, none that transaction() runs again as a
// whole) may simply run again: the server undid it whole.
bool runsAlone(QSqlDatabase db)
{
    return !inTransaction(db) && !state(db, TrackedTransaction).toBool() && !state(db, RetryOwner).toBool();
}

void logRetries(const ConflictRetry &retry, const char *what)
{
    qCInfo(lcDb).noquote() << QStringLiteral("%1: %2 %3 kez yeniden çalıştırıldı (%4 ms)")
                                  .arg(retry.cause(), QString::fromUtf8(what))
                                  .arg(retry.retries())
                                  .arg(retry.elapsedMs());
}

void logGaveUp(const ConflictRetry &retry, const char *what)
{
    qCWarning(lcDb).noquote() << QStringLiteral("%1: %2 %3 kez yeniden çalıştırıldıktan sonra %4 ms içinde "
                                                "bitirilemedi")
                                     .arg(retry.cause(), QString::fromUtf8(what))
                                     .arg(retry.retries())
                                     .arg(retry.elapsedMs());
}

} // namespace

bool run(QSqlDatabase db, QSqlQuery *query, const QString &sql, const QVariantList &binds, QString *error,
         bool forwardOnly)
{
    const auto fail = [&](const QString &text, int code, RetryKind kind = RetryKind::None,
                          const QString &detail = QString()) {
        noteFailure(db, code, kind, detail);
        if (error)
            *error = text;
        return false;
    };
    if (state(db, LostTransaction).toBool()) {
        *query = QSqlQuery(db);
        return fail(lostText(db), ServerLost);
    }
    // A frozen server is not asked again until its silence is over.
    if (const int seconds = Silence::check(db)) {
        *query = QSqlQuery(db);
        if (db.isOpen() && inTransaction(db)) {
            // Closed, so that the server rolls the transaction back and nothing runs on in it.
            db.close();
            const QString text = silentText(seconds) + QStringLiteral(" İşlem geri alındı.");
            if (state(db, TrackedTransaction).toBool())
                markLost(db, text);
            return fail(text, ServerLost);
        }
        return fail(silentText(seconds), ServerLost);
    }
    // A connection that an earlier statement could not reopen is tried again now.
    if (db.isValid() && !db.isOpen()) {
        QString e;
        if (!reopen(db, &e)) {
            *query = QSqlQuery(db);
            return fail(e, ServerGone);
        }
    }
    bool reopenedOnce = false;
    int reprepared = 0;
    std::optional<ConflictRetry> retry;
    for (;;) {
        *query = QSqlQuery(db);
        query->setForwardOnly(forwardOnly);
        QElapsedTimer sure;
        sure.start();
        if (execOnce(*query, sql, binds)) {
            Silence::clear(db); // the server answers
            if (retry)
                logRetries(*retry, "komut");
            return true;
        }
        const QSqlError e = query->lastError();
        // The server asks for the statement to be prepared again when a table's definition
        // changed under it (other sessions creating or altering tables meanwhile); a new
        // query prepares it anew. Only a few times: it is not a lasting state.
        if ((errorNumber(e) == NeedReprepare || errorNumber(e) == TableDefinitionChanged) && !inTransaction(db) &&
            reprepared < 3) {
            ++reprepared;
            continue;
        }
        const RetryKind kind = retryKind(db, e);
        if (kind != RetryKind::None && runsAlone(db)) {
            if (!retry)
                retry.emplace(db, sure.elapsed());
            if (retry->again(kind))
                continue;
            logGaveUp(*retry, "komut");
            if (kind == RetryKind::Cluster)
                return fail(clusterGaveUpText(db, *retry, false, e.text()), errorNumber(e), kind, e.text());
        }
        if (!isConnectionLost(e) || reopenedOnce)
            return fail(errorText(e), errorNumber(e), kind, e.text());
        reopenedOnce = true;
        QString text;
        if (!runAgainAfterLoss(db, e, sure.elapsed(), &text))
            return fail(text, errorNumber(e));
    }
}

bool begin(QSqlDatabase db, QString *error)
{
    clearLost(db);
    setState(db, CommitUnknown, QVariant());
    QSqlQuery q;
    if (!run(db, &q, QStringLiteral("START TRANSACTION"), {}, error))
        return false;
    setState(db, TrackedTransaction, true);
    return true;
}

bool commit(QSqlDatabase db, QString *error)
{
    if (state(db, LostTransaction).toBool()) {
        const QString text = lostText(db);
        rollback(db);
        if (error)
            *error = text;
        return false;
    }
    if (const int failing = state(db, FailingCommits).toInt(); failing > 0) {
        // A test stands in for a cluster's commit that could not be replicated: rolled back, and
        // the cluster's error.
        setState(db, FailingCommits, failing - 1);
        const QSqlError e(QString(), state(db, FailingCommitText).toString(), QSqlError::TransactionError,
                          state(db, FailingCommitCode).toString());
        rollback(db);
        noteFailure(db, errorNumber(e), retryKind(db, e), e.text());
        if (error)
            *error = errorText(e);
        return false;
    }
    QSqlQuery q;
    QElapsedTimer sure;
    sure.start();
    const bool ok = run(db, &q, QStringLiteral("COMMIT"), {}, error);
    if (!ok && error && lastedTimeout(sure.elapsed(), timeoutSeconds(db)))
        // The server had the commit and never answered: it may have committed.
        *error = timeoutText(timeoutSeconds(db)) +
                 QStringLiteral(" İşlemin kaydedilip kaydedilmediği bilinmiyor; sunucu yeniden yanıt verdiğinde "
                                "sonucunu kontrol edin.");
    if (!ok) {
        // Lost with the commit sent: the server may have committed before it went.
        const QVariant code = state(db, LastFailureCode);
        if (std::find(std::begin(LostCodes), std::end(LostCodes), code.toInt()) != std::end(LostCodes))
            setState(db, CommitUnknown, true);
        // What the commit failed on, not what the rollback answers.
        const QVariant kind = state(db, LastFailureKind), detail = state(db, LastFailureDetail);
        rollback(db);
        setState(db, LastFailureCode, code);
        setState(db, LastFailureKind, kind);
        setState(db, LastFailureDetail, detail);
    }
    setState(db, TrackedTransaction, QVariant());
    clearLost(db);
    return ok;
}

void rollback(QSqlDatabase db)
{
    const bool lost = state(db, LostTransaction).toBool();
    setState(db, TrackedTransaction, QVariant());
    clearLost(db);
    // The server rolled back with the lost connection; a closed one holds no transaction either.
    if (lost || !db.isOpen())
        return;
    QSqlQuery q;
    if (!run(db, &q, QStringLiteral("ROLLBACK")) && db.isOpen() && inTransaction(db))
        db.close(); // the server rolls back what a closed connection held; nothing runs on in it
}

bool transaction(QSqlDatabase db, const std::function<bool(QString *error)> &work, QString *error)
{
    if (inTransaction(db))
        return work(error);
    setState(db, LastRetries, 0);
    // Its statements (the start of the transaction too) are not run again one by one: the whole
    // work is, here, within one bound.
    setState(db, RetryOwner, true);
    const auto owner = qScopeGuard([&] { setState(db, RetryOwner, QVariant()); });
    ConflictRetry retry(db);
    for (;;) {
        QString e;
        noteFailure(db, 0, RetryKind::None);
        const bool begun = begin(db, &e);
        if (begun && work(&e) && commit(db, &e)) {
            if (retry.retries() > 0)
                logRetries(retry, "işlem");
            return true;
        }
        // Read before the rollback, whose own answer does not count.
        const RetryKind kind = lastFailureKind(db);
        const QString detail = state(db, LastFailureDetail).toString();
        if (begun)
            rollback(db);
        if (kind == RetryKind::None || !retry.again(kind)) {
            if (kind != RetryKind::None)
                logGaveUp(retry, "işlem");
            if (error)
                *error = kind == RetryKind::Cluster ? clusterGaveUpText(db, retry, true, detail) : e;
            return false;
        }
        setState(db, LastRetries, retry.retries());
    }
}

int lastTransactionRetries(QSqlDatabase db)
{
    return state(db, LastRetries).toInt();
}

bool lastCommitOutcomeUnknown(QSqlDatabase db)
{
    return state(db, CommitUnknown).toBool();
}

bool isClusterNode(QSqlDatabase db)
{
    bool node = false;
    return askClusterNode(db, &node, nullptr) && node;
}

namespace {
std::atomic<bool> s_causalWaits{true};
} // namespace

bool awaitCluster(QSqlDatabase db, QString *error)
{
    if (!s_causalWaits.load(std::memory_order_relaxed))
        return true;
    bool node = false;
    if (!askClusterNode(db, &node, error))
        return false;
    if (!node)
        return true;
    // The session's causality wait for this one statement: it starts only once the node has
    // applied every write set the cluster ordered before it.
    QSqlQuery q;
    return run(db, &q, QStringLiteral("set statement wsrep_sync_wait=1 for select 1"), {}, error);
}

QString clusterState(QSqlDatabase db)
{
    return readClusterState(db);
}

qint64 clusterView(QSqlDatabase db)
{
    if (!db.isOpen() || !isClusterNode(db))
        return -1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("show status like 'wsrep_cluster_conf_id'")) || !q.next())
        return -1;
    return q.value(1).toLongLong();
}

QString shortfallText(QSqlDatabase db, qint64 written, qint64 rows, qint64 viewBefore)
{
    // The server's first complaint says what became of the rows (a duplicate key, a transaction
    // aborted under the load).
    QString warning;
    int warningCode = 0;
    if (db.isOpen()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("show warnings limit 1")) && q.next()) {
            warningCode = q.value(1).toInt();
            warning = q.value(2).toString();
        }
    }
    QString text = QStringLiteral("Toplu yazma eksik kaldı: %1 satırdan %2 tanesi yazıldı.").arg(rows).arg(written);
    const qint64 viewNow = viewBefore >= 0 ? clusterView(db) : -1;
    const bool changed = viewBefore >= 0 && viewNow != viewBefore;
    if (changed) {
        const QString now = readClusterState(db);
        text += QStringLiteral(" Yazma sürerken veritabanı kümesinin üyeliği değişti (bir düğüm ayrıldı ya da "
                               "katıldı)") +
                (now.isEmpty() ? QString() : QStringLiteral("; ") + now) + QLatin1Char('.');
    }
    // Inside a transaction the rows written are undone with it: work that the cluster's change or
    // a conflict cut short runs again as a whole.
    RetryKind kind = changed ? RetryKind::Cluster : RetryKind::None;
    if (kind == RetryKind::None && warningCode > 0)
        kind = retryKind(db, QSqlError(QString(), warning, QSqlError::StatementError, QString::number(warningCode)));
    if (!state(db, TrackedTransaction).toBool())
        kind = RetryKind::None;
    noteFailure(db, warningCode, kind, warning);
    return withDetail(text, warning);
}

namespace TestHooks {

void failCommits(QSqlDatabase db, int count, int code, const QString &text)
{
    setState(db, FailingCommits, count);
    setState(db, FailingCommitCode, code);
    setState(db, FailingCommitText, text);
}

void setCausalWaits(bool on)
{
    s_causalWaits = on;
}

} // namespace TestHooks

qint64 RawRow::number(int i) const
{
    const QByteArrayView f = m_fields[i];
    qsizetype p = 0;
    const bool negative = !f.isEmpty() && f[0] == '-';
    if (!f.isEmpty() && (f[0] == '-' || f[0] == '+'))
        ++p;
    if (p == f.size())
        return 0;
    quint64 v = 0;
    for (; p < f.size(); ++p) {
        if (f[p] < '0' || f[p] > '9')
            return 0;
        v = v * 10 + quint64(f[p] - '0');
    }
    return negative ? -qint64(v) : qint64(v);
}

QDate RawRow::date(int i) const
{
    const QByteArrayView f = m_fields[i];
    if (f.size() != 10 || f[4] != '-' || f[7] != '-')
        return {};
    int part[3] = {};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < len[k]; ++j) {
            const char c = f[from[k] + j];
            if (c < '0' || c > '9')
                return {};
            part[k] = part[k] * 10 + (c - '0');
        }
    return QDate(part[0], part[1], part[2]);
}

namespace {

// `sql` with each "?" replaced by the literal of the next bind value.
bool withLiterals(const QString &sql, const QVariantList &binds, QByteArray *out)
{
    const QByteArray text = sql.toUtf8();
    out->reserve(text.size() + binds.size() * 16);
    qsizetype next = 0;
    for (const char c : text) {
        if (c != '?') {
            *out += c;
            continue;
        }
        if (next == binds.size())
            return false;
        const QVariant &v = binds[next++];
        switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
        case QMetaType::UnknownType:
            *out += "NULL";
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            *out += QByteArray::number(v.toLongLong());
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            *out += QByteArray::number(v.toULongLong());
            break;
        case QMetaType::QDate:
            *out += '\'' + v.toDate().toString(Qt::ISODate).toLatin1() + '\'';
            break;
        default:
            *out += '\'';
            appendBulkField(*out, v.toString());
            *out += '\'';
        }
    }
    return next == binds.size();
}

// A field of Qt's answer as the server's text would give it.
QByteArray fieldText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

bool readRows(QSqlDatabase db, const QString &sql, const QVariantList &binds,
              const std::function<void(const RawRow &)> &row, QString *error)
{
    QByteArray text;
    if (!withLiterals(sql, binds, &text)) {
        if (error)
            *error = QStringLiteral("Veritabanı komutu çalıştırılamadı. (Ayrıntı: değer sayısı tutmuyor)");
        return false;
    }
    // A lost transaction or a silent server: the runner below says so.
    MYSQL *m = state(db, LostTransaction).toBool() || Silence::check(db) ? nullptr : handle(db);
    if (m) {
        RawRow r;
        bool handedOut = false;
        QElapsedTimer sure; // since the query or its last row
        sure.start();
        if (mysql_real_query(m, text.constData(), (unsigned long)text.size()) == 0) {
            // Streamed: the rows are never all held by the client library at once.
            if (MYSQL_RES *res = mysql_use_result(m)) {
                r.m_fields.resize(mysql_num_fields(res));
                while (MYSQL_ROW f = mysql_fetch_row(res)) {
                    const unsigned long *len = mysql_fetch_lengths(res);
                    for (int i = 0; i < r.size(); ++i)
                        r.m_fields[i] = QByteArrayView(f[i], f[i] ? qsizetype(len[i]) : 0);
                    handedOut = true;
                    row(r);
                    sure.restart();
                }
                mysql_free_result(res);
            }
            if (mysql_errno(m) == 0) {
                Silence::clear(db);
                return true;
            }
        }
        const QSqlError e(QString(), QString::fromUtf8(mysql_error(m)), QSqlError::StatementError,
                          QString::number(mysql_errno(m)));
        const RetryKind kind = retryKind(db, e);
        const auto fail = [&](const QString &text) {
            noteFailure(db, errorNumber(e), kind, e.text());
            if (error)
                *error = text;
            return false;
        };
        if (!isConnectionLost(e)) {
            // Refused before any row by a lock or a cluster's change: the runner below runs it
            // again within its bound, as it does any statement of its own.
            if (kind == RetryKind::None || handedOut || !runsAlone(db))
                return fail(errorText(e));
        } else if (handedOut) {
            // Part of the rows went out: the caller must not take them for all.
            return fail(lastedTimeout(sure.elapsed(), timeoutSeconds(db)) ? withDetail(timeoutText(timeoutSeconds(db)), e.text())
                                                                           : errorText(e));
        } else {
            // As run() does: the query runs again on the reopened connection only when it cannot have run.
            QString reason;
            if (!runAgainAfterLoss(db, e, sure.elapsed(), &reason))
                return fail(reason);
        }
    }
    QSqlQuery q;
    if (!run(db, &q, sql, binds, error))
        return false;
    RawRow r;
    QList<QByteArray> texts;
    while (q.next()) {
        const int n = q.record().count();
        texts.resize(n);
        r.m_fields.resize(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            texts[i] = fieldText(v);
            r.m_fields[i] = v.isNull() ? QByteArrayView() : QByteArrayView(texts[i].constData(), texts[i].size());
        }
        row(r);
    }
    return true;
}

} // namespace Db
