#pragma once
// Writing many rows at once. The rows are kept as the text that LOAD DATA reads by default
// (fields by tab, rows by newline, backslash escapes) and sent with LOAD DATA LOCAL INFILE,
// served from memory through the client library's local-infile handler: the server takes them
// in one statement, at the speed of a bulk load. Where the server (or the client library)
// refuses local files, the same field texts go out as multi-row INSERT statements.
// Both run inside the caller's transaction.
#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Db {

// The one escaping of a value for the bulk text: appends `value` to `out` with backslash,
// tab, newline, carriage return, NUL, Ctrl-Z and the single quote escaped by a backslash.
// The result reads back as `value` both as a LOAD DATA field and as the body of a quoted SQL
// string (backslash escapes are on in every session of ours), so one text serves both ways.
void appendBulkField(QByteArray &out, QStringView value);

// Rows for one table, built field by field; every row must have as many fields as columns.
class BulkRows
{
public:
    explicit BulkRows(const QStringList &columns);

    // A NULL in one of these columns stands for the column's default (as when the column is
    // left out of an INSERT), not for NULL itself.
    void setNullMeansDefault(const QString &column);

    BulkRows &text(QStringView value);
    // For a text already known to hold nothing but digits, signs, points, dashes and colons
    // (numbers, "yyyy-mm-dd" dates, times): written without escaping.
    BulkRows &plain(QByteArrayView value);
    BulkRows &number(qint64 value);
    // "yyyy-mm-dd"; NULL for an invalid date.
    BulkRows &date(const QDate &value);
    // Seconds of the day as "hh:mm:ss".
    BulkRows &timeOfDay(int seconds);
    BulkRows &null();
    void endRow();

    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    void clear();
    const QStringList &columns() const { return m_columns; }
    const QByteArray &data() const { return m_data; }
    bool nullMeansDefault(int column) const { return m_defaultWhenNull.value(column); }

private:
    void separator();
    QStringList m_columns;
    QList<bool> m_defaultWhenNull;
    QByteArray m_data;
    int m_rows = 0;
    int m_field = 0;
};

enum class BulkPath { LoadData, Insert };

// Inserts the rows into `table` (a plain or back-quoted name the caller made safe). LOAD DATA
// LOCAL where the connection may use it, else INSERT statements; a server that refuses local
// files is remembered for the connection. Every row is written or the statement fails: a row
// that the load skipped (a duplicate key) makes it fail too. False with the server's error.
bool bulkInsert(QSqlDatabase db, const QString &table, const BulkRows &rows, QString *error = nullptr,
                BulkPath *used = nullptr);

// Rows for one statement to join: `rows` become the whole content of the session's temporary
// table `name`, made anew with `definition` (the column definitions in parentheses, then any
// table options), loaded by bulkInsert inside the caller's transaction. A joined UPDATE then
// gives many rows values of their own at the cost of one bulk load, where a statement a row
// would cost a round trip each:
//   Db::loadTempTable(db, "izin_kullanim", "(id int unsigned primary key, gun int)", rows, &e) &&
//   Db::exec(db, "update personel_izin_haklari h join izin_kullanim k on k.id = h.id "
//                "set h.Kullanilan = h.Kullanilan + k.gun", {}, &e)
// "engine=memory" suits a table of short fixed-size columns that fits the server's
// max_heap_table_size (16 MB unless set otherwise). The table lives until the session ends or
// the name is loaded again. `name` and `definition` are the caller's own text.
bool loadTempTable(QSqlDatabase db, const QString &name, const QString &definition, const BulkRows &rows,
                   QString *error = nullptr);

// Multi-row INSERT statements of the rows, each followed by `tail` (for example
// "on duplicate key update ..."), at most about a megabyte each.
bool insertRows(QSqlDatabase db, const QString &table, const BulkRows &rows, const QString &tail = QString(),
                QString *error = nullptr);

// Conditions that together hold for exactly the rows whose `column` is one of `ids` (in any
// order, repeats allowed), one statement each: "column between a and b" for each long run of
// consecutive ids, so that the server walks a range of its key, and "column in (...)" lists of
// at most `perList` ids for the rest. None for no ids. `column` is the caller's own name.
// With `ranges` false every condition is a list: the server then touches exactly the rows named
// (a range also reads, and so waits for, the first row past its end).
QStringList idConditions(const QString &column, QList<qint64> ids, int perList = 5000, bool ranges = true);

// The conditions of idConditions joined into one, for a statement that must name every id
// itself ("0 = 1" for no ids).
QString idCondition(const QString &column, const QList<qint64> &ids);

// A DELETE of the rows of `table` that `condition` names by their key (idConditions; it may end
// with "order by ... limit n"), as SQL: run in safe-update mode, where the server reads the
// key's ranges and no other row whatever its row statistics. With the index merely named, a
// stale figure let it read the table from its start, waiting on rows that other transactions
// held (two import writers deadlocked so). Both arguments are the caller's own SQL.
QString keyedDelete(const QString &table, const QString &condition);

// Whether bulkInsert may try LOAD DATA LOCAL on this connection (true until a server refuses
// it). Benchmarks and tests turn it off to see the path of a server without local files.
bool localLoadAllowed(QSqlDatabase db);
void setLocalLoadAllowed(QSqlDatabase db, bool allowed);

} // namespace Db
