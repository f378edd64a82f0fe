/*
 * A Qt table model over one SELECT on a named connection, which reads, edits and writes back the
 * rows it shows. read() composes the statement in selectSql() from the base SQL, the master link,
 * the filter groups and the order. A long list is then read by key: all keys first, and each row's
 * values a chunk at a time in rowAt()/readChunk() when a row is looked at. Otherwise the rows
 * stream from a live QSqlQuery through fetchMore(). Edits stay in the rows, flagged inserted,
 * touched or modified, until post() writes them with generated or configured statements, inside a
 * transaction when more than one statement or a hook is involved. A detail model follows its
 * master through signals and rereads when the master's current key changes.
 */
#include "platform/db/DatasetModel.h"

#include "platform/db/Database.h"
#include "platform/db/SqlScript.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The rows whose values a keyed open reads: a screenful, not more than the fetch size. The rest
// are read a chunk of the fetch size at a time where they are looked at.
int firstChunk(int fetchSize)
{
    // A fetch size of 500 reads 100 rows along with the keys; a fetch size of 40 reads 40.
    return std::min(fetchSize, 100);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Values are compared as text, so an int 5 equals a string "5". NULL equals only NULL.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// Whether no key stands twice (integer keys are compared as numbers, quickly).
bool unique(const QVector<QVariant> &keys)
{
    std::vector<qint64> numbers;
    numbers.reserve(size_t(keys.size()));
    for (const QVariant &k : keys) {
        bool ok = false;
        numbers.push_back(k.toLongLong(&ok));
        // As soon as one key is not an integer, the keys are compared as lower-cased text, where
        // "Ab" and "ab" count as the same key.
        if (!ok) {
            QSet<QString> seen;
            for (const QVariant &t : keys)
                seen.insert(t.toString().toLower());
            return seen.size() == keys.size();
        }
    }
    // After sorting, equal keys are neighbours: {3,1,3} becomes {1,3,3}, which adjacent_find
    // catches.
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

bool isNumber(const QVariant &v)
{
    // Only these numeric types are right-aligned by data().
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

DatasetModel::DatasetModel(const QString &name, const QString &connectionName, const QString &sql, int tag,
                           QObject *parent)
    : QAbstractTableModel(parent), m_connection(connectionName), m_sql(sql), m_tag(tag)
{
    setObjectName(name);
}

DatasetModel::~DatasetModel() = default;

QSqlDatabase DatasetModel::database() const
{
    // The connection is looked up by name on every call, so the model uses whatever connection
    // currently stands under that name.
    return Db::connection(m_connection);
}

// Binds are appended in the same order as the "?" they fill: the detail link first, then each
// filter group, while ORDER BY adds no binds. Changing the order of these steps would misplace the
// binds.
QString DatasetModel::selectSql(QVariantList *binds) const
{
    QString sql = m_sql;
    QVariantList b = m_binds;
    if (m_master && !m_detailField.isEmpty()) {
        // The bound master value is the one taken at the last read, not the master's present
        // value, so the SQL matches the rows that were read.
        sql = Db::addCondition(sql, Db::quoteIdentifier(m_detailField) + QStringLiteral(" = ?"));
        b << m_boundMasterValue;
    }
    for (const QList<SqlFilter> &group : m_filters)
        for (const SqlFilter &f : group) {
            if (f.kind == SqlFilter::Condition) {
                sql = Db::addCondition(sql, f.condition);
                b << f.values;
            } else if (f.kind == SqlFilter::Contains) {
                sql = Db::addCondition(sql, f.expression + QStringLiteral(" LIKE ?"));
                // Escaped so that % and _ in the text match literally, then wrapped to match
                // anywhere: "5%" binds %5\%%.
                b << QString(QLatin1Char('%') + Db::likeLiteral(f.text) + QLatin1Char('%'));
            } else if (f.values.isEmpty()) {
                // A list filter with no values must match no row, and "IN ()" is not valid SQL.
                sql = Db::addCondition(sql, QStringLiteral("0 = 1"));
            } else {
                QStringList marks;
                for (const QVariant &v : f.values) {
                    marks << QStringLiteral("?");
                    b << v;
                }
                sql = Db::addCondition(sql, f.expression + QStringLiteral(" IN (") + marks.join(u',') + u')');
            }
        }
    if (!m_order.isEmpty())
        sql = Db::withOrderBy(sql, m_order);
    if (binds)
        *binds = b;
    return sql;
}

QString DatasetModel::effectiveSql() const
{
    return selectSql(nullptr);
}

QString DatasetModel::tableName() const
{
    if (!m_table.isEmpty())
        return m_table;
    // Without an explicit table, the first name after FROM is used: "select * from `orders` o"
    // gives orders. A derived table "from (" gives an empty name.
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_]+)`?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(m_sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

void DatasetModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit stateChanged();
}

void DatasetModel::setMaster(DatasetModel *master, const QString &masterField, const QString &detailField)
{
    // All connections from the old master to this model are dropped, so only the new master drives
    // it.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (master) {
        // On close, masterValue() becomes invalid, so a detail follows its master's closing as a
        // change of value.
        connect(master, &DatasetModel::currentChanged, this, &DatasetModel::followMaster);
        connect(master, &DatasetModel::closed, this, &DatasetModel::followMaster);
    }
}

QVariant DatasetModel::masterValue() const
{
    // No value while the master is closed or has no current row, or when its current row is a new
    // row that has not been posted.
    if (!m_master || !m_master->isOpen() || m_master->currentRow() < 0 || m_master->isInserted(m_master->currentRow()))
        return {};
    return m_master->fieldValue(m_masterField);
}

void DatasetModel::setShown(bool shown)
{
    // A count of the views showing the model, held at 0 or more. A read deferred while the model
    // was hidden happens at the first show.
    m_shown = qMax(0, m_shown + (shown ? 1 : -1));
    if (m_shown > 0 && m_stale && m_open)
        read(nullptr);
}

bool DatasetModel::ensureCurrent(QString *error)
{
    // Reads only when a master change was left unread and the model is open.
    return !m_stale || !m_open || read(error);
}

void DatasetModel::followMaster()
{
    if (!m_open)
        return;
    const QVariant v = masterValue();
    // The same master value leaves the rows as they are, and a pending deferral is dropped.
    if (sameValue(v, m_boundMasterValue)) {
        m_stale = false;
        return;
    }
    // The rows of the previous master are left: a pending one is written first.
    QString e;
    if (!postAllPending(&e)) {
        emit postFailed(m_current, e);
        return;
    }
    // A deferred detail that no view shows only marks itself stale; setShown() or ensureCurrent()
    // reads it later.
    if (m_deferred && m_shown == 0) {
        m_stale = true;
        return;
    }
    read(nullptr);
}

void DatasetModel::fail(const QString &error, QString *out)
{
    m_lastError = error;
    if (out)
        *out = error;
}

void DatasetModel::releaseQuery()
{
    // Without the query, canFetchMore() is false.
    m_query.reset();
}

QString DatasetModel::keySql(const QString &sql) const
{
    // "select * from" a table or a derived table, without a LIMIT of its own: its keys can be read
    // first, in its order, and its rows a chunk at a time by key. A "key" that names no column or
    // stands twice (a join) is found out when the keys are read.
    static const QRegularExpression star(QStringLiteral("^\\s*select\\s+\\*\\s+from(?=[\\s(`])"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression complex(QStringLiteral("\\b(union|group\\s+by|having|distinct)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = star.match(sql);
    // Anything but a plain "select * from" without union, group by, having, distinct or a LIMIT of
    // its own, and a key name that is not a plain identifier, give "", which means reading the
    // ordinary way. Example: "select * from t where a = ? order by b" becomes "SELECT `id` FROM t
    // where a = ? order by b".
    if (!m.hasMatch() || complex.match(sql).hasMatch() || Db::selectClauses(sql).limit >= 0 ||
        !Db::isSafeIdentifier(m_primaryKey))
        return {};
    return QStringLiteral("SELECT ") + Db::quoteIdentifier(m_primaryKey) + QStringLiteral(" FROM") +
           sql.mid(m.capturedEnd(0));
}

// Fills the values of the rows at `positions` with one IN statement over their keys and matches
// the results back by key text. With `fields` given, the result sets the field list; otherwise the
// result's fields must equal m_fields.
bool DatasetModel::rowsByKey(const QVector<int> &positions, QVector<Row> &rows, QString *error,
                             QStringList *fields) const
{
    if (positions.isEmpty())
        return true;
    // Integer keys go into the text; others are bound.
    QStringList marks;
    QVariantList binds = m_rowBinds;
    for (int p : positions) {
        const QVariant &k = rows.at(p).key;
        bool number = false;
        const qint64 n = k.toLongLong(&number);
        // Only a key whose text is exactly its number is written into the SQL: 12 is written,
        // while "012" or "12a" is bound.
        if (number && k.toString() == QString::number(n)) {
            marks << QString::number(n);
        } else {
            marks << QStringLiteral("?");
            binds << k;
        }
    }
    // m_rowSql has no ORDER BY (keyedReading() removes it); each row's place comes from its key's
    // position, not from the server's order.
    const QString sql = Db::addCondition(m_rowSql, Db::quoteIdentifier(m_primaryKey) + QStringLiteral(" IN (") +
                                                       marks.join(u',') + u')');
    QSqlQuery q;
    if (!Db::run(database(), &q, sql, binds, error))
        return false;
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    int keyColumn = -1;
    for (int i = 0; i < names.size() && keyColumn < 0; ++i)
        if (names.at(i).compare(m_primaryKey, Qt::CaseInsensitive) == 0)
            keyColumn = i;
    if (fields)
        *fields = names;
    // The fields have changed since the first chunk, or the key column is missing: the chunk is
    // refused rather than putting values under the wrong columns.
    if ((!fields && names != m_fields) || keyColumn < 0) {
        if (error)
            *error = QStringLiteral("Kayıtların alanları değişti: ") + objectName();
        return false;
    }
    const int n = int(names.size());
    QHash<QString, QVector<QVariant>> byKey;
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = q.value(i);
        byKey.insert(values.at(keyColumn).toString(), std::move(values));
    }
    for (int p : positions) {
        Row &r = rows[p];
        auto it = byKey.find(r.key.toString());
        if (it != byKey.end()) {
            r.values = std::move(it.value());
        } else {
            // Deleted since the keys were read: an empty row under its key.
            r.values = QVector<QVariant>(n);
            r.values[keyColumn] = r.key;
        }
        // Once loaded, a row's key lives in its values, and locate() reads it from there.
        r.loaded = true;
        r.key = QVariant();
    }
    return true;
}

void DatasetModel::readChunk(int row) const
{
    // A const reader fills the cache of rows, so it writes through a non-const pointer to the
    // model.
    auto *self = const_cast<DatasetModel *>(this);
    const int size = int(m_rows.size());
    const int chunk = m_fetchSize > 0 ? m_fetchSize : 1000;
    // The chunk aligned around `row`: with a fetch size of 100, row 250 reads the unread rows
    // among 200 to 299. A fetch size of 0 or less uses chunks of 1000.
    const int from = row / chunk * chunk;
    QVector<int> positions;
    for (int r = from; r < std::min(size, from + chunk); ++r)
        if (!m_rows.at(r).loaded)
            positions << r;
    QString e;
    if (!rowsByKey(positions, self->m_rows, &e)) {
        // The row stays unread (and empty); the next look at it tries again.
        self->m_lastError = e;
        return;
    }
    // m_unread counts the keyed rows whose values are not in yet.
    self->m_unread -= int(positions.size());
}

const DatasetModel::Row &DatasetModel::rowAt(int row) const
{
    const Row &r = m_rows.at(row);
    // On a failed read the row comes back with loaded false and no values.
    if (!r.loaded)
        readChunk(row);
    return r;
}

QString DatasetModel::keyStatement(QVariantList *binds) const
{
    // No keyed reading without a fetch size, or for a detail.
    if (m_fetchSize <= 0 || (m_master && !m_detailField.isEmpty()))
        return {};
    const QString sql = keySql(selectSql(binds));
    // Binds are cleared when there is no key statement, so a caller never holds binds for a
    // statement it did not get.
    if (sql.isEmpty() && binds)
        binds->clear();
    return sql;
}

int DatasetModel::Keys::size() const
{
    return rows ? int(rows->size()) : 0;
}

namespace {
// Keys in order as rows whose values are not read yet.
template <typename Row> void keyRows(QVector<QVariant> &&keys, QVector<Row> *rows)
{
    rows->resize(keys.size());
    Row *r = rows->data();
    for (QVariant &k : keys) {
        r->loaded = false;
        r->key = std::move(k);
        ++r;
    }
}
} // namespace

// Runs the key statement and lays the keys out as unread rows. The result can be handed to a model
// with useKeys() and serves its next read only if the statement and binds are equal.
bool DatasetModel::readKeys(QSqlDatabase db, const QString &statement, const QVariantList &binds, Keys *keys,
                            QString *error)
{
    *keys = Keys();
    QVector<QVariant> read;
    QSqlQuery kq;
    if (!Db::run(db, &kq, statement, binds, error))
        return false;
    if (kq.size() > 0)
        read.reserve(kq.size());
    while (kq.next())
        read << kq.value(0);
    // Duplicate keys, as from a join, could not be told apart when rows are matched back by key.
    if (!unique(read)) {
        if (error)
            *error = QStringLiteral("Kayıtların anahtarı tek değil.");
        return false;
    }
    keys->statement = statement;
    keys->binds = binds;
    keys->rows = std::make_shared<QVector<Row>>();
    keyRows(std::move(read), keys->rows.get());
    return true;
}

void DatasetModel::useKeys(Keys keys)
{
    m_givenKeys = std::move(keys);
}

bool DatasetModel::keysOf(const QString &sql, const QVariantList &binds, QVector<Row> *rows)
{
    const QString statement = keySql(sql);
    // Taken only when the statement and binds match exactly. Moving the keys out and clearing them
    // means they serve once.
    if (m_givenKeys.rows && m_givenKeys.statement == statement && m_givenKeys.binds == binds) {
        // Laid out on the worker: taken over whole.
        *rows = std::move(*m_givenKeys.rows);
        m_givenKeys = Keys();
        return true;
    }
    Keys own;
    if (!readKeys(database(), statement, binds, &own))
        return false;
    *rows = std::move(*own.rows);
    return true;
}

void DatasetModel::keyedReading(const QString &sql, const QVariantList &binds)
{
    m_keyed = true;
    m_rowSql = sql;
    // The chunk statement drops ORDER BY: rows are placed by their key's position, so the server
    // need not sort each chunk.
    if (const int order = Db::selectClauses(sql).order; order >= 0)
        m_rowSql = sql.left(order).trimmed();
    m_rowBinds = binds;
}

int DatasetModel::fetchRows(int count)
{
    // Appends up to `count` rows from the streaming query. At the end of the result the query is
    // released, which ends canFetchMore().
    if (!m_query)
        return 0;
    const int n = int(m_fields.size());
    int read = 0;
    while (read < count) {
        if (!m_query->next()) {
            releaseQuery();
            break;
        }
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = m_query->value(i);
        m_rows.append(std::move(r));
        ++read;
    }
    return read;
}

Db::ColumnLimit DatasetModel::columnLimit(const QString &field) const
{
    if (field.isEmpty())
        return {};
    const QString table = tableName();
    // Limits are cached per table until read() clears m_limitsRead, and are looked up by the
    // lower-case field name.
    if (!m_limitsRead || m_limitsTable != table) {
        m_limitsRead = true;
        m_limitsTable = table;
        // Without them nothing is refused here; the editors take any text, as before.
        if (table.isEmpty() || !Db::readColumnLimits(database(), table, &m_limits))
            m_limits.clear();
    }
    return m_limits.value(field.toLower());
}

bool DatasetModel::rowFits(const Row &row, QString *error) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant &v = row.values.at(i);
        // Only values the row brings are checked: NULL is skipped, and so is an unchanged value of
        // an existing row. A new row checks every non-NULL value.
        if (v.isNull() || (!row.inserted && sameValue(v, row.original.value(i))))
            continue;
        const Db::ColumnLimit l = columnLimit(i);
        if (!l.fits(v)) {
            if (error)
                *error = l.refusal(m_fields.at(i), v);
            return false;
        }
    }
    return true;
}

bool DatasetModel::read(QString *error, bool announce)
{
    // The previous streaming query is dropped first, and the column limits are read again for the
    // table.
    releaseQuery();
    m_limitsRead = false;
    const bool detail = m_master && !m_detailField.isEmpty();
    // The link field goes into the SQL as an identifier, so it must be a plain name.
    if (detail && !Db::isSafeIdentifier(m_detailField)) {
        fail(QStringLiteral("Geçersiz bağlantı alanı: ") + m_detailField, error);
        return false;
    }
    // followMaster() compares the master's value against this one to decide whether to read again.
    if (detail)
        m_boundMasterValue = masterValue();
    m_stale = false;
    QVariantList binds;
    const QString sql = selectSql(&binds);
    // Keys handed over serve this read or none.
    const auto givenKeysServeOnce = qScopeGuard([this] { m_givenKeys = Keys(); });
    QString e;
    const bool byKey = m_fetchSize > 0 && !keySql(sql).isEmpty();
    // Saved so that a failed first chunk can put the keyed state back as it was.
    const bool wasKeyed = m_keyed;
    const QString wasRowSql = m_rowSql;
    const QVariantList wasRowBinds = m_rowBinds;

    // A list (no master) may be long: its keys first, then its first chunk by key, which gives
    // the fields (one sort on the server, two statements).
    QVector<Row> rows;
    QStringList fields;
    bool keyed = false;
    // An empty key list falls through to the plain statement, whose record still gives the field
    // names.
    if (byKey && !detail && keysOf(sql, binds, &rows) && !rows.isEmpty()) {
        keyedReading(sql, binds);
        QVector<int> first;
        for (int p = 0; p < std::min(int(rows.size()), firstChunk(m_fetchSize)); ++p)
            first << p;
        keyed = rowsByKey(first, rows, &e, &fields);
        if (!keyed) {
            rows.clear();
            m_keyed = wasKeyed;
            m_rowSql = wasRowSql;
            m_rowBinds = wasRowBinds;
        }
    }

    // Otherwise one statement. A detail is mostly short: its first rows and one more, to know
    // whether there are more (a short result is then whole in this one statement, at each move of
    // its master; a long one goes on by key).
    auto q = std::make_unique<QSqlQuery>();
    bool more = false;
    if (!keyed) {
        rows.clear();
        QString firstSql = sql;
        // A keyable detail asks for one row past the fetch size: with 50 it appends LIMIT 51, and
        // a 51st row means more rows.
        const bool limited = byKey && detail;
        if (limited) {
            // Trailing semicolons and spaces are removed so that the LIMIT lands inside the
            // statement.
            while (firstSql.endsWith(u';') || (!firstSql.isEmpty() && firstSql.back().isSpace()))
                firstSql.chop(1);
            firstSql += QStringLiteral(" LIMIT %1").arg(m_fetchSize + 1);
        }
        // The database layer's runner: a lost connection is reopened, a lock conflict retried.
        if (!Db::run(database(), q.get(), firstSql, binds, &e)) {
            // A failed read leaves the model closed and empty, announced by a reset and
            // currentChanged(-1).
            fail(e, error);
            beginResetModel();
            m_open = false;
            m_keyed = false;
            m_unread = 0;
            m_rows.clear();
            m_fields.clear();
            m_current = -1;
            endResetModel();
            emit currentChanged(m_current);
            return false;
        }
        const QSqlRecord rec = q->record();
        for (int i = 0; i < rec.count(); ++i)
            fields << rec.fieldName(i);
        // size() of -1 means the driver does not report the count, which is taken as more rows.
        more = limited && (q->size() < 0 || q->size() > m_fetchSize);
    }

    const bool newFields = fields != m_fields;
    beginResetModel();
    m_fields = fields;
    m_rows.clear();
    m_unread = 0;
    if (keyed) {
        m_rows = std::move(rows);
        // Every key past the first chunk is unread: 1000 keys with a fetch size of 500 leave 900
        // rows unread.
        m_unread = int(m_rows.size()) - std::min(int(m_rows.size()), firstChunk(m_fetchSize));
    } else {
        m_keyed = false;
        m_rowSql.clear();
        m_rowBinds.clear();
        m_query = std::move(q);
        // In order: a chunk now and the rest as a view scrolls; a short detail whole.
        const bool chunked = (!byKey || more) && m_fetchSize > 0;
        fetchRows(chunked ? m_fetchSize : std::numeric_limits<int>::max());
        // A detail longer than its LIMIT switches to keyed reading: the rows already read are
        // moved to the positions of their keys among the first m_fetchSize keys, and the rest stay
        // unread.
        if (more) {
            // A long detail: its keys, and the rows read so far where their keys stand.
            QVector<Row> keyedRows;
            releaseQuery();
            if (keysOf(sql, binds, &keyedRows)) {
                QHash<QString, int> at;
                // If the key column is not among the fields (-1), no row is moved, and every keyed
                // row stays unread.
                const int key = fieldIndex(m_primaryKey);
                for (int p = 0; p < std::min(int(keyedRows.size()), m_fetchSize); ++p)
                    at.insert(keyedRows.at(p).key.toString(), p);
                m_unread = int(keyedRows.size());
                for (Row &r : m_rows) {
                    const auto it = at.constFind(r.values.value(key).toString());
                    if (key < 0 || it == at.cend())
                        continue;
                    keyedRows[it.value()] = std::move(r);
                    --m_unread;
                }
                m_rows = std::move(keyedRows);
                keyedReading(sql, binds);
            } else {
                // No key to read by: the whole result in order, as a view scrolls.
                m_rows.clear();
                m_query = std::make_unique<QSqlQuery>();
                if (Db::run(database(), m_query.get(), sql, binds, &e))
                    fetchRows(m_fetchSize);
                else
                    releaseQuery();
            }
        }
    }
    m_open = true;
    m_lastError.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    if (newFields)
        emit fieldsChanged();
    emit stateChanged();
    // rereadKeepingKey() passes false so that it can settle the current row before announcing it
    // once.
    if (announce)
        emit currentChanged(m_current);
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only while a streaming query is alive; keyed reading never has one.
    return !parent.isValid() && m_query != nullptr;
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !canFetchMore())
        return;
    // Rows are read first, then announced: the count is known only once they are in.
    const int first = int(m_rows.size());
    QVector<Row> kept;
    kept.swap(m_rows);
    fetchRows(m_fetchSize > 0 ? m_fetchSize : std::numeric_limits<int>::max());
    QVector<Row> fresh;
    fresh.swap(m_rows);
    m_rows.swap(kept);
    if (fresh.isEmpty())
        return;
    beginInsertRows(QModelIndex(), first, first + int(fresh.size()) - 1);
    m_rows.append(std::move(fresh));
    endInsertRows();
}

int DatasetModel::resultSize() const
{
    // The server's count while streaming (-1 when the driver does not know it); otherwise
    // recordCount().
    return m_query ? m_query->size() : recordCount();
}

bool DatasetModel::fetchAll()
{
    // Each fetchMore() either adds rows or reaches the end and releases the query, so the loop
    // ends.
    while (canFetchMore())
        fetchMore();
    return true;
}

bool DatasetModel::open(QString *error)
{
    if (!read(error))
        return false;
    emit opened();
    return true;
}

void DatasetModel::close()
{
    releaseQuery();
    // Nothing to announce when already closed and empty, though a leftover query is still
    // released.
    if (!m_open && m_rows.isEmpty())
        return;
    beginResetModel();
    m_open = false;
    m_stale = false;
    m_keyed = false;
    m_unread = 0;
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    // Cleared so that a detail reopened later compares its master value afresh.
    m_boundMasterValue = QVariant();
    endResetModel();
    emit closed();
    emit stateChanged();
    emit currentChanged(m_current);
}

bool DatasetModel::postAllPending(QString *error)
{
    // Walks from the last row back, so a row that cancel() removes does not shift the rows still
    // to visit.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (!isPending(r))
            continue;
        // A new row nobody typed into is dropped instead of written.
        if (m_rows.at(r).inserted && !m_rows.at(r).touched) {
            cancel(r);
            continue;
        }
        if (!post(r, error))
            return false;
    }
    return true;
}

bool DatasetModel::refresh(QString *error)
{
    if (!m_open)
        return true;
    if (!postAllPending(error))
        return false;
    return rereadKeepingKey(error);
}

// Rereads and keeps the current row by key: if key 42 is now at row 7, row 7 becomes current. If
// it is gone, the old row number is kept, clamped to the rows there are.
bool DatasetModel::rereadKeepingKey(QString *error)
{
    const QVariant key = fieldValue(m_primaryKey);
    const int oldRow = m_current;
    // Details follow once, after the current row is settled.
    if (!read(error, false))
        return false;
    int row = key.isNull() ? -1 : locate(m_primaryKey, key);
    if (row < 0 && !m_rows.isEmpty())
        row = qBound(0, oldRow, int(m_rows.size()) - 1);
    m_current = row;
    emit currentChanged(m_current);
    return true;
}

bool DatasetModel::setSqlFilters(const QString &group, const QList<SqlFilter> &filters, QString *error)
{
    // Pending edits are posted first because the reread would discard them.
    if (m_open && !postAllPending(error))
        return false;
    // An empty list removes the whole filter group.
    if (filters.isEmpty())
        m_filters.remove(group);
    else
        m_filters.insert(group, filters);
    return !m_open || rereadKeepingKey(error);
}

bool DatasetModel::setSqlOrder(const QString &orderBy, QString *error)
{
    if (m_open && !postAllPending(error))
        return false;
    m_order = orderBy;
    return !m_open || rereadKeepingKey(error);
}

int DatasetModel::fieldIndex(const QString &field) const
{
    // Field names are matched case-insensitively; -1 when there is none.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DatasetModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return rowAt(row).values.value(column);
}

QVariant DatasetModel::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QVariant DatasetModel::fieldValue(const QString &field) const
{
    return value(m_current, field);
}

int DatasetModel::locate(const QString &field, const QVariant &v)
{
    // Compares as case-insensitive text. Looking at a non-key column reads unread chunks along the
    // way, and while streaming, more rows are fetched until a match or the end.
    const int c = fieldIndex(field);
    if (c < 0)
        return -1;
    const QString text = v.toString();
    // The key of a row not read yet is known without reading it.
    const bool key = c == fieldIndex(m_primaryKey);
    int from = 0;
    for (;;) {
        for (int r = from; r < m_rows.size(); ++r) {
            const Row &row = m_rows.at(r);
            // For a key search, an unread row's key is used without reading its chunk.
            const QVariant x = key && !row.loaded ? row.key : rowAt(r).values.value(c);
            if (x.isNull() == v.isNull() && x.toString().compare(text, Qt::CaseInsensitive) == 0)
                return r;
        }
        if (!canFetchMore())
            return -1;
        from = int(m_rows.size());
        fetchMore();
    }
}

void DatasetModel::removeRowAt(int row)
{
    // Views move their current index while the row goes; that is not the user leaving a row.
    const bool was = m_changingRows;
    // Saved and restored rather than reset, so a removal inside another row change keeps the outer
    // guard.
    m_changingRows = true;
    beginRemoveRows(QModelIndex(), row, row);
    // A row removed before its values were read is no longer owed a read.
    if (!m_rows.at(row).loaded)
        --m_unread;
    m_rows.removeAt(row);
    endRemoveRows();
    m_changingRows = was;
}

bool DatasetModel::postImplicit(int row)
{
    if (!isPending(row))
        return true;
    QString e;
    if (post(row, &e))
        return true;
    // There is no caller to hand the error to, so it goes out through postFailed.
    emit postFailed(row, e);
    return false;
}

bool DatasetModel::setCurrentRow(int row)
{
    // Index moves that views make while rows are inserted or removed are ignored.
    if (m_changingRows)
        return true;
    // Out-of-range targets are clamped: with 10 rows, 15 becomes 9 and -5 becomes 0.
    if (row < -1 || row >= m_rows.size())
        row = m_rows.isEmpty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_current)
        return true;
    // Leaving a pending row either drops an untouched new row or posts it. A failed post keeps the
    // current row where it was.
    if (m_current >= 0 && m_current < m_rows.size() && isPending(m_current)) {
        const Row &r = m_rows.at(m_current);
        if (r.inserted && !r.touched) {
            // A new row left empty is dropped.
            const int dropped = m_current;
            removeRowAt(dropped);
            // The removal shifts later rows up: dropping row 3 turns a target of 5 into 4.
            if (row > dropped)
                --row;
            if (row >= m_rows.size())
                row = int(m_rows.size()) - 1;
            emit stateChanged();
        } else if (!postImplicit(m_current)) {
            return false;
        }
    }
    m_current = row;
    emit currentChanged(m_current);
    return true;
}

bool DatasetModel::canAppend() const
{
    if (!m_open || m_readOnly)
        return false;
    // A detail row needs a master key to link to.
    return !m_master || !masterValue().isNull();
}

int DatasetModel::appendRow()
{
    if (!canAppend())
        return -1;
    if (m_current >= 0 && isPending(m_current)) {
        if (m_rows.at(m_current).inserted && !m_rows.at(m_current).touched)
            return m_current; // the empty new row is already there
        if (!postImplicit(m_current))
            return -1;
    }
    const int r = int(m_rows.size());
    Row row;
    row.values.resize(m_fields.size());
    row.inserted = true;
    // Preset values are given by field name; a name that is not among the fields is skipped.
    for (auto it = m_newRowValues.cbegin(); it != m_newRowValues.cend(); ++it)
        if (const int c = fieldIndex(it.key()); c >= 0)
            row.values[c] = it.value();
    // A new detail row belongs to the master's current row.
    const int link = fieldIndex(m_detailField);
    if (m_master && link >= 0)
        row.values[link] = masterValue();
    // Guards against views moving the current index while the row is inserted.
    m_changingRows = true;
    beginInsertRows(QModelIndex(), r, r);
    m_rows.append(row);
    endInsertRows();
    m_changingRows = false;
    // As in a form: the new row is the one being edited.
    m_current = r;
    emit stateChanged();
    emit currentChanged(m_current);
    return r;
}

bool DatasetModel::setValue(int row, const QString &field, const QVariant &v)
{
    const int c = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return false;
    Row &r = rowAt(row);
    // A row whose chunk failed to read cannot be edited.
    if (!r.loaded)
        return false; // its values could not be read
    const bool wasPending = r.inserted || r.modified;
    // The first edit of an existing row saves its values, so cancel() and writeUpdate() know what
    // was there.
    if (!r.inserted && !r.modified)
        r.original = r.values;
    r.values[c] = v;
    if (r.inserted)
        r.touched = true;
    else
        r.modified = true;
    emit dataChanged(index(row, c), index(row, c));
    if (!wasPending)
        emit stateChanged();
    return true;
}

bool DatasetModel::isModified(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).modified;
}
QVariant DatasetModel::originalValue(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    // A new row has no original value.
    if (row < 0 || row >= m_rows.size() || c < 0 || m_rows.at(row).inserted)
        return {};
    const Row &r = rowAt(row);
    return r.modified ? r.original.value(c) : r.values.value(c);
}

bool DatasetModel::isInserted(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).inserted;
}

bool DatasetModel::hasPending() const
{
    for (const Row &r : m_rows)
        if (r.inserted || r.modified)
            return true;
    return false;
}

// Each statement's named parameters become "?" and are bound by name. A name starting with OLD_
// binds the field's value before the edits, any other name the current value, and an unknown field
// NULL. A row without saved originals uses its current values for both.
bool DatasetModel::runUpdateStatements(const QString &sqlText, const Row &row, QString *error)
{
    const QVector<QVariant> &old = row.original.isEmpty() ? row.values : row.original;
    for (const QString &statement : Db::splitStatements(sqlText)) {
        QStringList names;
        const QString positional = Db::positionalParameters(statement, &names);
        QVariantList binds;
        for (const QString &n : names) {
            if (n.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
                const int c = fieldIndex(n.mid(4));
                binds << (c >= 0 ? old.at(c) : QVariant());
            } else {
                const int c = fieldIndex(n);
                binds << (c >= 0 ? row.values.at(c) : QVariant());
            }
        }
        if (!run(positional, binds, error))
            return false;
    }
    return true;
}

bool DatasetModel::writeInsert(Row &row, QString *error)
{
    const QString table = Db::quoteIdentifier(tableName());
    if (table.isEmpty()) {
        fail(QStringLiteral("Tablo adı yok: ") + objectName(), error);
        return false;
    }
    QStringList cols, marks;
    QVariantList binds;
    for (int i = 0; i < m_fields.size(); ++i) {
        // NULL values are left out so that the server's defaults apply, and names that are not
        // plain identifiers are left out as well.
        if (row.values.at(i).isNull() || !Db::isSafeIdentifier(m_fields.at(i)))
            continue;
        cols << Db::quoteIdentifier(m_fields.at(i));
        marks << QStringLiteral("?");
        binds << row.values.at(i);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    QString e;
    QSqlQuery q;
    if (!Db::exec(database(), sql, binds, &e, &q)) {
        fail(e, error);
        return false;
    }
    const int key = fieldIndex(m_primaryKey);
    const QVariant id = q.lastInsertId();
    // The server's generated key fills the key only if the row left it NULL.
    if (key >= 0 && row.values.at(key).isNull() && id.isValid())
        row.values[key] = id;
    return true;
}

bool DatasetModel::tableAndKey(QString *table, int *key, QString *error)
{
    *table = Db::quoteIdentifier(tableName());
    *key = fieldIndex(m_primaryKey);
    // Updates and deletes need both a table and the key column to find the row.
    if (table->isEmpty() || *key < 0) {
        fail(QStringLiteral("Tablo adı veya anahtar alanı yok: ") + objectName(), error);
        return false;
    }
    return true;
}

bool DatasetModel::run(const QString &sql, const QVariantList &binds, QString *error)
{
    QString e;
    if (!Db::exec(database(), sql, binds, &e)) {
        fail(e, error);
        return false;
    }
    return true;
}

bool DatasetModel::writeUpdate(const Row &row, bool *wrote, QString *error)
{
    *wrote = false;
    QString table;
    int key;
    if (!tableAndKey(&table, &key, error))
        return false;
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < m_fields.size(); ++i) {
        // Only changed columns go into SET, so an edit leaves the other columns as the server has
        // them.
        if (sameValue(row.values.at(i), row.original.value(i)) || !Db::isSafeIdentifier(m_fields.at(i)))
            continue;
        sets << Db::quoteIdentifier(m_fields.at(i)) + QStringLiteral(" = ?");
        binds << row.values.at(i);
    }
    // With no changed column, nothing is sent, and wrote stays false.
    if (sets.isEmpty())
        return true;
    // The key as it was read finds the row, even if the key value itself was edited.
    binds << row.original.value(key);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(table, sets.join(QStringLiteral(", ")), Db::quoteIdentifier(m_fields.at(key)));
    *wrote = true;
    return run(sql, binds, error);
}

bool DatasetModel::writeDelete(const Row &row, QString *error)
{
    QString table;
    int key;
    if (!tableAndKey(&table, &key, error))
        return false;
    const QVector<QVariant> &old = row.original.isEmpty() ? row.values : row.original;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, Db::quoteIdentifier(m_fields.at(key)));
    return run(sql, {old.value(key)}, error);
}

bool DatasetModel::atomically(bool several, const std::function<bool()> &work)
{
    // One generated statement needs no transaction of its own.
    if (!several)
        return work();
    // A row's write and the statements of its hooks (child rows, several update statements)
    // happen whole or not at all. A transaction the caller already holds is left to the caller:
    // a second BEGIN would commit it.
    QSqlDatabase db = database();
    // A transaction is opened only when none is open and BEGIN succeeds; in every other case the
    // work runs on its own.
    const bool own = !Db::inTransaction(db) && Db::begin(db);
    const bool ok = work();
    if (own) {
        // The outcome of the commit becomes the result.
        if (ok)
            return Db::commit(db);
        Db::rollback(db);
    }
    return ok;
}

bool DatasetModel::rereadRow(int row)
{
    const int key = fieldIndex(m_primaryKey);
    // Uses the model's own statement with a condition on the key, so the reread row has the same
    // columns and filters.
    if (key < 0 || row < 0 || row >= m_rows.size() || rowAt(row).values.value(key).isNull() ||
        !Db::isSafeIdentifier(m_fields.at(key)))
        return false;
    QVariantList binds;
    const QString sql =
        Db::addCondition(selectSql(&binds), Db::quoteIdentifier(m_fields.at(key)) + QStringLiteral(" = ?"));
    binds << m_rows.at(row).values.at(key);
    QSqlQuery q;
    // The row is left as it is if it no longer matches the statement or its field count differs.
    // No signal is sent here; callers send it.
    if (!Db::exec(database(), sql, binds, nullptr, &q) || !q.next() || q.record().count() != m_fields.size())
        return false;
    Row &r = m_rows[row];
    for (int i = 0; i < m_fields.size(); ++i)
        r.values[i] = q.value(i);
    return true;
}

bool DatasetModel::reread(int row)
{
    // A pending row is not overwritten with the server's values.
    if (isPending(row) || !rereadRow(row))
        return false;
    emit dataChanged(index(row, 0), index(row, qMax(0, int(m_fields.size()) - 1)));
    if (row == m_current)
        emit currentChanged(m_current);
    return true;
}

bool DatasetModel::post(int row, QString *error)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!isPending(row))
        return true;
    const bool inserted = m_rows.at(row).inserted;
    const QString &statements = inserted ? m_updateSql.insertSql : m_updateSql.modifySql;
    // A hook or more than one statement makes the write a transaction; a single statement runs on
    // its own.
    const bool several = bool(beforePost) || Db::splitStatements(statements).size() > 1;
    const bool ok = atomically(several, [&] {
        QString reason;
        if (beforePost && !beforePost(*this, row, &reason)) {
            fail(reason.isEmpty() ? QStringLiteral("Kayıt iptal edildi.") : reason, error);
            return false;
        }
        Row &r = m_rows[row];
        // The server would cut it without a word.
        if (!rowFits(r, &reason)) {
            fail(reason, error);
            return false;
        }
        if (!r.inserted) {
            bool wrote = true;
            return m_updateSql.modifySql.isEmpty() ? writeUpdate(r, &wrote, error)
                                                   : runUpdateStatements(m_updateSql.modifySql, r, error);
        }
        if (m_updateSql.insertSql.isEmpty())
            return writeInsert(r, error);
        if (!runUpdateStatements(m_updateSql.insertSql, r, error))
            return false;
        const int key = fieldIndex(m_primaryKey);
        // After configured insert statements, the session's LAST_INSERT_ID fills a NULL key, and
        // only a positive value is used.
        const QVariant id = Db::scalar(database(), QStringLiteral("SELECT LAST_INSERT_ID()"));
        if (key >= 0 && r.values.at(key).isNull() && id.toLongLong() > 0)
            r.values[key] = id;
        return true;
    });
    if (!ok)
        return false;
    Row &r = m_rows[row];
    // The flags are cleared only after a successful write; a failure leaves the row pending with
    // its edits.
    r.inserted = false;
    r.modified = false;
    r.touched = false;
    r.original.clear();
    // The server's values of the row: defaults, and what the statements stamped.
    rereadRow(row);
    emit dataChanged(index(row, 0), index(row, qMax(0, int(m_fields.size()) - 1)));
    emit stateChanged();
    if (row == m_current)
        emit currentChanged(m_current);
    // afterPost runs after the model has announced the posted row.
    if (afterPost)
        afterPost(*this, row);
    return true;
}

bool DatasetModel::postPending(QString *error)
{
    if (m_current < 0 || !isPending(m_current))
        return true;
    if (m_rows.at(m_current).inserted && !m_rows.at(m_current).touched) {
        cancel(m_current); // a new row left empty is dropped
        return true;
    }
    return post(m_current, error);
}

void DatasetModel::cancel(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &r = m_rows[row];
    if (r.inserted) {
        removeRowAt(row);
        if (m_current >= m_rows.size() || m_current == row) {
            // -2 matches no row and fails the m_current >= 0 test, so setCurrentRow() neither
            // skips the move nor tries to post the removed row.
            m_current = -2; // the current record is another one now
            setCurrentRow(qMin(row, int(m_rows.size()) - 1));
        } else if (m_current > row) {
            --m_current;
        }
        emit stateChanged();
        return;
    }
    // An edited row gets its saved original values back.
    if (r.modified) {
        r.values = r.original;
        r.original.clear();
        r.modified = false;
        emit dataChanged(index(row, 0), index(row, qMax(0, int(m_fields.size()) - 1)));
        emit stateChanged();
    }
}

bool DatasetModel::deleteRow(int row, QString *error)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // A new row exists only in the model and is removed without a statement.
    if (!rowAt(row).inserted) {
        const bool several = bool(beforeDelete) || Db::splitStatements(m_updateSql.deleteSql).size() > 1;
        const bool ok = atomically(several, [&] {
            QString reason;
            if (beforeDelete && !beforeDelete(*this, row, &reason)) {
                fail(reason.isEmpty() ? QStringLiteral("Silme iptal edildi.") : reason, error);
                return false;
            }
            const Row &r = m_rows.at(row);
            return m_updateSql.deleteSql.isEmpty() ? writeDelete(r, error)
                                                   : runUpdateStatements(m_updateSql.deleteSql, r, error);
        });
        if (!ok)
            return false;
    }
    removeRowAt(row);
    const int wasCurrent = m_current;
    m_current = -2; // forces the signal: the current record is another one now
    // The current row shifts with the removal: current 5 after deleting row 2 becomes 4, and
    // current 2 after deleting row 2 stays 2, clamped to the last row.
    setCurrentRow(m_rows.isEmpty() ? -1
                                   : qMin(wasCurrent < 0 ? 0 : (wasCurrent > row ? wasCurrent - 1 : wasCurrent),
                                          int(m_rows.size()) - 1));
    emit stateChanged();
    if (afterDelete)
        afterDelete(*this);
    return true;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and edit show the same value; reading it may load the row's chunk.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumber(value(index.row(), index.column())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &v, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The edit stays in the row until the row is posted. An editor closed on an empty cell
    // changes nothing.
    const QVariant old = value(index.row(), index.column());
    // Opening and closing an editor on a NULL cell gives an empty text, which is not taken as an
    // edit.
    if (sameValue(v, old) || (old.isNull() && v.toString().isEmpty()))
        return true;
    return setValue(index.row(), m_fields.value(index.column()), v);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    // A read-only model makes nothing editable.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The key is the server's: never typed.
    if (index.isValid() && !m_readOnly && index.column() != fieldIndex(m_primaryKey))
        f |= Qt::ItemIsEditable;
    return f;
}
