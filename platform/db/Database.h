#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Where and how to reach the MariaDB server. The password never goes into a log or a message.
struct DbSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

namespace Db {

// Opens (or reopens) the named connection. Every connection speaks utf8mb4 and runs in the
// non-strict sql_mode that the system's SQL relies on. Error texts come from the server and
// never contain the password.
bool open(const QString &connectionName, const DbSettings &settings, QString *error = nullptr);
void close(const QString &connectionName);
QSqlDatabase connection(const QString &connectionName);

// Runs one statement with bound values (positional "?" placeholders).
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

} // namespace Db
