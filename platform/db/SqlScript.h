#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Db {

// Splits a script into statements at ';'. A ';' inside '...', "..." or `...` (with backslash
// escapes and doubled quotes), inside a -- or # line comment or a /* */ block comment does not
// split. Plain comments are dropped; executable comments (/*! ... */) stay with their
// statement. Statements are trimmed; empty ones are dropped.
QStringList splitStatements(const QString &script);

// Runs the statements of a script one after another on the connection and stops at the first
// failure. `failedStatement` receives the statement that failed.
bool execScript(QSqlDatabase db, const QString &script, QString *error = nullptr, QString *failedStatement = nullptr);

// Positions of the words WHERE, GROUP, HAVING, ORDER, LIMIT at the top level of a SELECT
// (outside quotes, comments and parentheses); -1 when missing. Used to add a condition.
struct SelectClauses {
    int where = -1;
    int tail = -1;  // the first of GROUP/HAVING/ORDER/LIMIT after the WHERE (or the text's end)
    int order = -1; // ORDER (of ORDER BY)
    int limit = -1; // LIMIT
};
SelectClauses selectClauses(const QString &sql);
// `sql` with `condition` ANDed to its top-level WHERE (or added as the WHERE).
QString addCondition(const QString &sql, const QString &condition);
// `sql` with `orderBy` ("`Adi` DESC, `ID`") in place of its top-level ORDER BY, or added before
// its LIMIT (or at its end).
QString withOrderBy(const QString &sql, const QString &orderBy);

// Named parameters of a statement (":name", outside quotes and comments) replaced by '?';
// the names in order of appearance go to `names`.
QString positionalParameters(const QString &sql, QStringList *names);

} // namespace Db
