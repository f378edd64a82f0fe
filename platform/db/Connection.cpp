// The statement runner of every query, with recovery from lost connections and lock conflicts.
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/db/ServerSilence.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <optional>
#include <mysql.h>

namespace Db {

namespace {

// Client and server error numbers that this layer tells apart.
enum : int {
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
constexpr const char *LastRetries = "rvLastRetries";         // reruns of the last transaction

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

// Decides whether work undone by a lock conflict runs again. Under contention (writers of one
// import, two programs, or the nodes of a Galera cluster, whose certification failures arrive
// as deadlocks) a conflict can repeat many times, so there is no fixed number of runs: the work
// runs again as long as one more run, judged by the length of the last one, still ends within
// the connection's time-out (ZamanAsimi) counted from the first start. So no retried work
// outlives the bound that holds for a single statement.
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
    // Called when a run failed on a lock conflict: pauses and answers true when the work should
    // run again, false when another run could not end in time.
    bool again()
    {
        const qint64 lastRunMs = m_run.elapsed() + (m_retries == 0 ? m_firstRunMs : 0);
        // A short random pause: the other transaction usually ends within milliseconds, and
        // random lengths keep two waiters apart; longer as conflicts repeat.
        const int n = m_retries + 1;
        const qint64 pauseMs = 20 + QRandomGenerator::global()->bounded(std::min(30 * n * n, 1000));
        if (elapsedMs() + pauseMs + lastRunMs > m_budgetMs)
            return false;
        QThread::msleep(pauseMs);
        ++m_retries;
        m_run.restart();
        return true;
    }
    int retries() const { return m_retries; }
    qint64 elapsedMs() const { return m_total.elapsed() + m_firstRunMs; }

private:
    qint64 m_budgetMs, m_firstRunMs;
    QElapsedTimer m_total, m_run;
    int m_retries = 0;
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

bool run(QSqlDatabase db, QSqlQuery *query, const QString &sql, const QVariantList &binds, QString *error,
         bool forwardOnly)
{
    const auto fail = [&](const QString &text, int code) {
        setState(db, LastFailureCode, code);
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
    std::optional<ConflictRetry> conflicts;
    for (;;) {
        *query = QSqlQuery(db);
        query->setForwardOnly(forwardOnly);
        QElapsedTimer sure;
        sure.start();
        if (execOnce(*query, sql, binds)) {
            Silence::clear(db); // the server answers
            if (conflicts)
                qCInfo(lcDb).noquote() << QStringLiteral("Kilit çakışması: komut %1 kez yeniden çalıştırıldı (%2 ms)")
                                              .arg(conflicts->retries())
                                              .arg(conflicts->elapsedMs());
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
        // A statement of its own: the server undid it whole, so it can simply run again.
        if (isLockConflict(e) && !inTransaction(db)) {
            if (!conflicts)
                conflicts.emplace(db, sure.elapsed());
            if (conflicts->again())
                continue;
        }
        if (!isConnectionLost(e) || reopenedOnce)
            return fail(errorText(e), errorNumber(e));
        reopenedOnce = true;
        QString text;
        if (!runAgainAfterLoss(db, e, sure.elapsed(), &text))
            return fail(text, errorNumber(e));
    }
}

bool begin(QSqlDatabase db, QString *error)
{
    clearLost(db);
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
    QSqlQuery q;
    QElapsedTimer sure;
    sure.start();
    const bool ok = run(db, &q, QStringLiteral("COMMIT"), {}, error);
    if (!ok && error && lastedTimeout(sure.elapsed(), timeoutSeconds(db)))
        // The server had the commit and never answered: it may have committed.
        *error = timeoutText(timeoutSeconds(db)) +
                 QStringLiteral(" İşlemin kaydedilip kaydedilmediği bilinmiyor; sunucu yeniden yanıt verdiğinde "
                                "sonucunu kontrol edin.");
    if (!ok)
        rollback(db);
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
    ConflictRetry conflicts(db);
    for (;;) {
        if (!begin(db, error))
            return false;
        setState(db, LastFailureCode, QVariant());
        QString e;
        if (work(&e) && commit(db, &e)) {
            if (conflicts.retries() > 0)
                qCInfo(lcDb).noquote() << QStringLiteral("Kilit çakışması: işlem %1 kez yeniden çalıştırıldı (%2 ms)")
                                              .arg(conflicts.retries())
                                              .arg(conflicts.elapsedMs());
            return true;
        }
        const bool conflict = lastFailureWasLockConflict(db);
        rollback(db);
        if (!conflict || !conflicts.again()) {
            if (conflict)
                qCWarning(lcDb).noquote()
                    << QStringLiteral("Kilit çakışması: işlem %1 kez yeniden çalıştırıldıktan sonra %2 ms içinde "
                                      "bitirilemedi")
                           .arg(conflicts.retries())
                           .arg(conflicts.elapsedMs());
            if (error)
                *error = e;
            return false;
        }
        setState(db, LastRetries, conflicts.retries());
    }
}

int lastTransactionRetries(QSqlDatabase db)
{
    return state(db, LastRetries).toInt();
}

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
        const auto fail = [&](const QString &text) {
            setState(db, LastFailureCode, errorNumber(e));
            if (error)
                *error = text;
            return false;
        };
        if (!isConnectionLost(e))
            return fail(errorText(e));
        if (handedOut)
            // Part of the rows went out: the caller must not take them for all.
            return fail(lastedTimeout(sure.elapsed(), timeoutSeconds(db)) ? withDetail(timeoutText(timeoutSeconds(db)), e.text())
                                                                           : errorText(e));
        // As run() does: the query runs again on the reopened connection only when it cannot have run.
        QString reason;
        if (!runAgainAfterLoss(db, e, sure.elapsed(), &reason))
            return fail(reason);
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
