/*
 * BulkRows collects rows as one tab-and-newline text, escaping each text field through
 * appendBulkField and counting fields so that endRow can check that a row is complete. bulkInsert
 * first streams that text as the "file" of a LOAD DATA LOCAL statement, setting a Source as the
 * handler on the MYSQL handle so that the client library reads the text from memory. If the server
 * refuses local files before it asks for the data, the refusal is stored as a driver property, and
 * insertRows splits the same text again into quoted multi-row INSERTs. idConditions, idCondition
 * and keyedDelete build WHERE text for statements over many ids, and loadTempTable creates a
 * temporary table and then bulk-loads into it.
 */
#include "platform/db/BulkLoad.h"

#include "platform/db/Database.h"
#include "platform/db/ServerSilence.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <mysql.h>

namespace Db {

// The work is done on UTF-16 code units. A unit at or above 0x80, including either half of a
// surrogate pair, starts a run that is converted to UTF-8 in one piece, so a pair is never split.
// ASCII units go through the switch one at a time. Example: "a\tb" becomes the four bytes a,
// backslash, t, b.
void appendBulkField(QByteArray &out, QStringView value)
{
    const char16_t *p = value.utf16();
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i];
        if (c >= 0x80) {
            // No byte of a multi-byte UTF-8 sequence is ASCII: such runs need no escaping.
            qsizetype j = i + 1;
            while (j < n && p[j] >= 0x80)
                ++j;
            out += value.sliced(i, j - i).toUtf8();
            i = j;
            continue;
        }
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case 0:
            out += "\\0";
            break;
        case 26:
            out += "\\Z";
            break;
        case '\'':
            out += "\\'";
            break;
        default:
            // Any other unit here is below 0x80, so it is its own single UTF-8 byte.
            out += char(c);
        }
        ++i;
    }
}

// m_defaultWhenNull is kept parallel to m_columns by index, and every column starts with NULL
// meaning NULL.
BulkRows::BulkRows(const QStringList &columns) : m_columns(columns), m_defaultWhenNull(columns.size(), false) {}

void BulkRows::setNullMeansDefault(const QString &column)
{
    // A column name that is not among the columns is ignored and raises no error.
    const qsizetype i = m_columns.indexOf(column);
    if (i >= 0)
        m_defaultWhenNull[i] = true;
}

void BulkRows::separator()
{
    // m_field counts the fields of the current row, and a tab goes before every field but the
    // first. So a row of three fields holds two tabs.
    if (m_field++)
        m_data += '\t';
}

BulkRows &BulkRows::text(QStringView value)
{
    separator();
    appendBulkField(m_data, value);
    return *this;
}

// The value is appended as given. A tab, newline or backslash inside it would shift the fields of
// the row.
BulkRows &BulkRows::plain(QByteArrayView value)
{
    separator();
    m_data += value;
    return *this;
}

namespace {
// Decimal digits of a value that is not negative, at least `width` of them, without a temporary.
void appendDigits(QByteArray &out, quint64 value, int width)
{
    // The 24 bytes hold the 20 digits of the largest quint64, with room to spare. Digits are
    // filled from the end backwards, and the loop runs at least `width` times, padding with zeros.
    // Examples: 7 with width 2 gives "07", and 0 with width 1 gives "0".
    char buf[24];
    int i = int(sizeof buf);
    for (int w = 0; w < width || value; ++w) {
        buf[--i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(buf + i, qsizetype(sizeof buf) - i);
}
} // namespace

BulkRows &BulkRows::number(qint64 value)
{
    separator();
    if (value < 0)
        m_data += '-';
    // The negation is done in unsigned arithmetic, so the smallest qint64 still converts:
    // -9223372036854775808 gives 9223372036854775808.
    appendDigits(m_data, value < 0 ? 0 - quint64(value) : quint64(value), 1);
    return *this;
}

BulkRows &BulkRows::date(const QDate &value)
{
    // Year 0 and negative years are valid QDates but become NULL here, so the four-digit year is
    // never preceded by a sign.
    if (!value.isValid() || value.year() < 1)
        return null();
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    separator();
    appendDigits(m_data, y, 4);
    m_data += '-';
    appendDigits(m_data, m, 2);
    m_data += '-';
    appendDigits(m_data, d, 2);
    return *this;
}

BulkRows &BulkRows::timeOfDay(int seconds)
{
    separator();
    // The hours do not wrap at a day. 3725 gives "01:02:05", and 90061 gives "25:01:01".
    appendDigits(m_data, seconds / 3600, 2);
    m_data += ':';
    appendDigits(m_data, seconds / 60 % 60, 2);
    m_data += ':';
    appendDigits(m_data, seconds % 60, 2);
    return *this;
}

BulkRows &BulkRows::null()
{
    separator();
    // \N is the token LOAD DATA reads as NULL. insertRows looks for the same token to write NULL
    // or DEFAULT.
    m_data += "\\N";
    return *this;
}

void BulkRows::endRow()
{
    // The field count is checked only in debug builds. Resetting m_field makes the next row start
    // without a leading tab.
    Q_ASSERT(m_field == m_columns.size());
    m_data += '\n';
    m_field = 0;
    ++m_rows;
}

// The columns and their NULL-means-default flags stay; only the rows are cleared.
void BulkRows::clear()
{
    m_data.clear();
    m_rows = 0;
    m_field = 0;
}

namespace {

// This is the name of a property on the driver object, so the refusal lasts as long as that
// connection.
constexpr const char *kNoLocalLoad = "rvNoLocalLoad";
// insertRows closes a statement once its text reaches about one megabyte.
constexpr qsizetype kStatementBytes = 1 << 20;

MYSQL *mysqlHandle(const QSqlDatabase &db)
{
    if (!db.driver() || !db.isOpen())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // Qt names the type after the struct behind the MYSQL typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "st_mysql*") != 0 && qstrcmp(v.typeName(), "MYSQL*") != 0))
        return nullptr;
    // The variant holds the MYSQL pointer itself. A null result, for a closed connection or a
    // driver of another type, sends bulkInsert to the INSERT path.
    return *static_cast<MYSQL *const *>(v.constData());
}

// The rows served to the client library when the server asks for the "file" of our statement.
// Any other name is refused, so that a server can never make it read a file of this machine.
struct Source {
    QByteArray name;
    // This points into the BulkRows passed to bulkInsert, which must outlive the load.
    const QByteArray *data = nullptr;
    qsizetype pos = 0;
    // This is set once the server requests the data, which shows that it accepted the local load.
    bool asked = false;
    bool wrongName = false;
};

// The client library calls this when the server requests the file. A nonzero return refuses the
// request, and the library then takes its message from sourceError.
int sourceInit(void **ptr, const char *name, void *userdata)
{
    auto *s = static_cast<Source *>(userdata);
    *ptr = s;
    s->asked = true;
    s->pos = 0;
    s->wrongName = s->name != QByteArrayView(name);
    return s->wrongName ? 1 : 0;
}

int sourceRead(void *ptr, char *buf, unsigned int len)
{
    auto *s = static_cast<Source *>(ptr);
    // Each call hands out at most `len` bytes. Once the text is used up it returns 0, which ends
    // the "file" for the library.
    const qsizetype n = std::min<qsizetype>(len, s->data->size() - s->pos);
    std::memcpy(buf, s->data->constData() + s->pos, size_t(n));
    s->pos += n;
    return int(n);
}

void sourceEnd(void *) {}

int sourceError(void *ptr, char *msg, unsigned int len)
{
    auto *s = static_cast<Source *>(ptr);
    qstrncpy(msg, s->wrongName ? "LOAD DATA: the server asked for another file" : "LOAD DATA: no data", len);
    return 2000; // CR_UNKNOWN_ERROR
}

// Server answers that mean "no local files here": the connection goes on with INSERTs.
bool refusesLocalFiles(const QSqlError &e)
{
    const QString n = e.nativeErrorCode();
    return n == QLatin1String("1148") || n == QLatin1String("3948") || n == QLatin1String("4166") ||
           n == QLatin1String("2068");
}

bool run(QSqlDatabase db, const QByteArray &sql, QString *error)
{
    QSqlQuery q;
    return Db::run(db, &q, QString::fromUtf8(sql), {}, error);
}

QByteArray columnList(const QStringList &columns)
{
    // The column names are joined exactly as given, so each must already be valid in SQL.
    return '(' + columns.join(QStringLiteral(", ")).toUtf8() + ')';
}

} // namespace

QStringList idConditions(const QString &column, QList<qint64> ids, int perList, bool ranges)
{
    // A run shorter than this costs less in a list than in a statement of its own.
    constexpr qsizetype kLongRun = 64;
    // Sorting and dropping repeats place consecutive ids side by side, so one pass finds every
    // run. Example: 5, 3, 4, 4, 10 becomes 3, 4, 5, 10, with the runs 3..5 and 10.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList out;
    QList<qint64> rest;
    for (qsizetype i = 0; i < ids.size();) {
        qsizetype j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        // Ids 1..100 form one run of 100, which is at least kLongRun, so they give "x between 1
        // and 100". A run of 63 ids goes into the lists instead.
        if (ranges && j - i + 1 >= kLongRun)
            out << QStringLiteral("%1 between %2 and %3").arg(column).arg(ids[i]).arg(ids[j]);
        else
            rest += ids.mid(i, j - i + 1);
        i = j + 1;
    }
    // A perList below 1 counts as 1, so the loop always advances. Example: 12000 scattered ids
    // with perList 5000 give lists of 5000, 5000 and 2000 ids.
    for (qsizetype i = 0; i < rest.size(); i += std::max(1, perList))
        out << QStringLiteral("%1 in (%2)").arg(column, idList(rest.mid(i, std::max(1, perList))));
    return out;
}

QString idCondition(const QString &column, const QList<qint64> &ids)
{
    const QStringList c = idConditions(column, ids);
    // Each condition is put in parentheses before the conditions are joined with "or". "0 = 1"
    // makes an empty id list match no row.
    return c.isEmpty() ? QStringLiteral("0 = 1")
                       : QLatin1Char('(') + c.join(QStringLiteral(") or (")) + QLatin1Char(')');
}

QString keyedDelete(const QString &table, const QString &condition)
{
    // SET STATEMENT applies sql_safe_updates to this DELETE only; the session's own setting stays
    // as it was.
    return QStringLiteral("set statement sql_safe_updates=1 for delete from %1 where %2").arg(table, condition);
}

bool localLoadAllowed(QSqlDatabase db)
{
    return db.driver() && !db.driver()->property(kNoLocalLoad).toBool();
}

void setLocalLoadAllowed(QSqlDatabase db, bool allowed)
{
    if (db.driver())
        db.driver()->setProperty(kNoLocalLoad, !allowed);
}

bool insertRows(QSqlDatabase db, const QString &table, const BulkRows &rows, const QString &tail, QString *error)
{
    const QByteArray head = "insert into " + table.toUtf8() + ' ' + columnList(rows.columns()) + " values ";
    const QByteArray end = tail.isEmpty() ? QByteArray() : ' ' + tail.toUtf8();
    const QByteArray &data = rows.data();
    QByteArray sql;
    qint64 inStatement = 0;
    // flush sends the statement only when it holds at least one row, and appends the tail first.
    // inStatement counts the rows already in `sql`.
    auto flush = [&] {
        if (!inStatement)
            return true;
        sql += end;
        if (!run(db, sql, error))
            return false;
        inStatement = 0;
        return true;
    };
    qsizetype pos = 0;
    while (pos < data.size()) {
        if (!inStatement) {
            sql = head;
            // The reserve is the smaller of a full statement plus slack and everything that is
            // left, so a small batch does not allocate a megabyte.
            sql.reserve(std::min<qsizetype>(kStatementBytes + 4096, data.size() - pos + head.size() + end.size() + 64));
        } else {
            sql += ',';
        }
        qsizetype lineEnd = data.indexOf('\n', pos);
        if (lineEnd < 0)
            lineEnd = data.size();
        sql += '(';
        int column = 0;
        qsizetype f = pos;
        // The loop runs while f <= lineEnd so that the field after the last tab is taken too. An
        // empty field becomes ''.
        while (f <= lineEnd) {
            qsizetype fieldEnd = data.indexOf('\t', f);
            if (fieldEnd < 0 || fieldEnd > lineEnd)
                fieldEnd = lineEnd;
            const QByteArrayView field(data.constData() + f, fieldEnd - f);
            if (column)
                sql += ',';
            if (field == "\\N") {
                sql += rows.nullMeansDefault(column) ? "DEFAULT" : "NULL";
            } else {
                // Numbers, dates and times are quoted as well; the server converts the quoted text
                // to the column's type.
                sql += '\'';
                sql += field;
                sql += '\'';
            }
            ++column;
            f = fieldEnd + 1;
        }
        sql += ')';
        ++inStatement;
        pos = lineEnd + 1;
        // The size is checked only after a whole row, so a statement can pass kStatementBytes by
        // up to its last row.
        if (sql.size() >= kStatementBytes && !flush())
            return false;
    }
    return flush();
}

bool bulkInsert(QSqlDatabase db, const QString &table, const BulkRows &rows, QString *error, BulkPath *used)
{
    // With no rows nothing is sent, and *used is left as it was.
    if (rows.isEmpty())
        return true;
    MYSQL *m = localLoadAllowed(db) ? mysqlHandle(db) : nullptr;
    if (m) {
        // The counter is atomic, so loads running at the same time on different threads get
        // different names.
        static QAtomicInteger<quint64> counter;
        Source source;
        // A name no file has: the library's own handler, were it ever asked instead, finds nothing.
        source.name = ":memory:/rostervale-" + QByteArray::number(++counter);
        source.data = &rows.data();
        QByteArray columns = "(";
        QByteArray set;
        for (int i = 0; i < rows.columns().size(); ++i) {
            const QByteArray c = rows.columns()[i].toUtf8();
            if (i)
                columns += ", ";
            // A flagged column is read into a user variable and then assigned in the SET clause.
            // Example: for columns a and b with b flagged, the text is "(a, @v1) set
            // b=coalesce(@v1, default(b))", so a NULL in b becomes b's default.
            if (rows.nullMeansDefault(i)) {
                columns += "@v" + QByteArray::number(i);
                set += (set.isEmpty() ? " set " : ", ") + c + "=coalesce(@v" + QByteArray::number(i) + ", default(" +
                       c + "))";
            } else {
                columns += c;
            }
        }
        columns += ')';
        const QByteArray sql = "load data local infile '" + source.name + "' into table " + table.toUtf8() +
                               " character set utf8mb4 fields terminated by '\\t' escaped by '\\\\' "
                               "lines terminated by '\\n' " +
                               columns + set;
        // On a Galera node a load can come back short when the cluster's membership changes under
        // it: its count check then says so.
        const qint64 viewBefore = clusterView(db);
        // The handler points at the local `source`, so it is put back to the library's default
        // before `source` goes out of scope.
        mysql_set_local_infile_handler(m, sourceInit, sourceRead, sourceEnd, sourceError, &source);
        QSqlQuery q;
        QString e;
        const bool ok = Db::run(db, &q, QString::fromUtf8(sql), {}, &e);
        // A connection found lost was reopened under a new handle and the old one is gone.
        if (mysqlHandle(db) == m)
            mysql_set_local_infile_default(m);
        if (ok) {
            const qint64 affected = q.numRowsAffected();
            if (used)
                *used = BulkPath::LoadData;
            // The affected count is the number of rows loaded. Fewer than rowCount means the
            // server skipped rows, which shortfallText reports and which counts as a failure.
            if (affected != rows.rowCount()) {
                const QString text = shortfallText(db, affected, rows.rowCount(), viewBefore);
                if (error)
                    *error = text;
                return false;
            }
            return true;
        }
        // Once the server has asked for the data, it accepted local files, so a failure has
        // another cause and is returned as it is. Only a refusal that comes before the request
        // falls back to INSERTs, and only then is the refusal stored on the connection.
        if (!refusesLocalFiles(q.lastError()) || source.asked) {
            if (error)
                *error = e;
            return false;
        }
        setLocalLoadAllowed(db, false);
    }
    if (used)
        *used = BulkPath::Insert;
    return insertRows(db, table, rows, QString(), error);
}

bool loadTempTable(QSqlDatabase db, const QString &name, const QString &definition, const BulkRows &rows,
                   QString *error)
{
    // Made anew rather than emptied: a session that was reconnected has lost the table, and a
    // temporary table neither ends nor needs the caller's transaction.
    return run(db, "create or replace temporary table " + name.toUtf8() + ' ' + definition.toUtf8(), error) &&
           bulkInsert(db, name, rows, error);
}

} // namespace Db
