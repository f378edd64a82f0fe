/*
 * Opens and closes named MariaDB connections through Qt's QMYSQL driver, and builds the few pieces
 * of SQL text that cannot be bound. open() turns DbSettings into client options with
 * connectOptions() and leaves the actual opening and the session set-up to reopen(). settingsOf()
 * and timeoutSeconds() read those settings back from a live connection; the time-out is parsed out
 * of the option string that connectOptions() wrote. exec() and scalar() go through run(), the
 * shared statement runner.
 */
#include "platform/db/Database.h"
#include "platform/db/ServerSilence.h"

#include <QRegularExpression>
#include <QSqlError>

namespace Db {

// The client library's time-outs: connecting, and every read and write of a statement.
QString connectOptions(const DbSettings &s)
{
    constexpr int kConnectSeconds = 10;
    // With no statement time-out, only the connect time-out is set: 0 gives
    // "MYSQL_OPT_CONNECT_TIMEOUT=10". A time-out of 5 gives connect 5 and read/write 5; a time-out
    // of 60 gives connect 10 and read/write 60.
    if (s.timeoutSeconds <= 0)
        return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kConnectSeconds);
    // A connection reopened after a time-out must not wait longer than the statement did.
    return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
        .arg(qMin(kConnectSeconds, s.timeoutSeconds))
        .arg(s.timeoutSeconds);
}

bool open(const QString &connectionName, const DbSettings &s, QString *error)
{
    // A connection already under this name is closed and removed first, so opening a name again
    // replaces it with the new settings.
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    // For the client library "localhost" means a local socket that our servers do not have.
    db.setHostName(s.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1")
                                                                                           : s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setConnectOptions(connectOptions(s));
    return reopen(db, error);
}

void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase connection(const QString &connectionName)
{
    // false: looking a connection up never opens it. A name that was never added gives an invalid
    // QSqlDatabase.
    return QSqlDatabase::database(connectionName, false);
}

DbSettings settingsOf(const QSqlDatabase &db)
{
    DbSettings s;
    s.host = db.hostName();
    s.port = db.port();
    s.database = db.databaseName();
    s.user = db.userName();
    s.password = db.password();
    // QSqlDatabase keeps no field for the time-out, so it is recovered from the option string.
    s.timeoutSeconds = timeoutSeconds(db);
    return s;
}

int timeoutSeconds(const QSqlDatabase &db)
{
    static const QRegularExpression readTimeout(QStringLiteral("MYSQL_OPT_READ_TIMEOUT=(\\d+)"));
    const QRegularExpressionMatch m = readTimeout.match(db.connectOptions());
    // No READ_TIMEOUT option gives 0, which matches connectOptions() writing none for a time-out
    // of 0 or less.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error, QSqlQuery *result)
{
    QSqlQuery q;
    // Not forward-only, so a caller given the result may move back through it.
    const bool ok = run(db, &q, sql, binds, error, false);
    if (result)
        *result = std::move(q);
    return ok;
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery q;
    // A failed statement and a result without rows both give an invalid QVariant; only the failure
    // sets `error`.
    if (!exec(db, sql, binds, error, &q) || !q.next())
        return {};
    return q.value(0);
}

QString quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\'': out += QLatin1String("''"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case 26: out += QLatin1String("\\Z"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

bool isSafeIdentifier(const QString &name)
{
    // ASCII letters, digits and underscore only; the + needs at least one character, so an empty
    // name fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(name).hasMatch();
}

QString quoteIdentifier(const QString &name)
{
    // A name that passes the check holds no back-quote, so wrapping it needs no escaping.
    return isSafeIdentifier(name) ? QLatin1Char('`') + name + QLatin1Char('`') : QString();
}

QString idList(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return QStringLiteral("NULL");
    QStringList parts;
    parts.reserve(ids.size());
    // {3, 7} gives "3,7".
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

QString likeLiteral(const QString &value)
{
    QString out = value;
    // Backslashes go first, so the backslashes added for % and _ are not doubled: 50%_a\b becomes
    // 50\%\_a\\b.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('%'), QLatin1String("\\%"));
    out.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return out;
}

} // namespace Db
