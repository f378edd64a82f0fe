#include "platform/db/DatasetModel.h"

#include "platform/db/Database.h"
#include "platform/db/SqlScript.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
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
    return Db::connection(m_connection);
}

QString DatasetModel::effectiveSql() const
{
    if (!m_master || m_detailField.isEmpty())
        return m_sql;
    return Db::addCondition(m_sql, Db::quoteIdentifier(m_detailField) + QStringLiteral(" = ?"));
}

QString DatasetModel::tableName() const
{
    if (!m_table.isEmpty())
        return m_table;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_]+)`?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(m_sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

void DatasetModel::setMaster(DatasetModel *master, const QString &masterField, const QString &detailField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (master) {
        connect(master, &DatasetModel::currentChanged, this, &DatasetModel::followMaster);
        connect(master, &DatasetModel::closed, this, &DatasetModel::followMaster);
    }
}

QVariant DatasetModel::masterValue() const
{
    if (!m_master || !m_master->isOpen())
        return {};
    return m_master->fieldValue(m_masterField);
}

void DatasetModel::followMaster()
{
    if (!m_open)
        return;
    const QVariant v = masterValue();
    if (sameValue(v, m_boundMasterValue))
        return;
    read(nullptr);
}

void DatasetModel::fail(const QString &error, QString *out)
{
    m_lastError = error;
    if (out)
        *out = error;
}

bool DatasetModel::read(QString *error, bool announce)
{
    QSqlQuery q;
    const bool detail = m_master && !m_detailField.isEmpty();
    if (detail && !Db::isSafeIdentifier(m_detailField)) {
        fail(QStringLiteral("Geçersiz bağlantı alanı: ") + m_detailField, error);
        return false;
    }
    QVariantList binds = m_binds;
    if (detail) {
        m_boundMasterValue = masterValue();
        binds << m_boundMasterValue;
    }
    QString e;
    if (!Db::run(database(), &q, binds.isEmpty() ? m_sql : effectiveSql(), binds, &e)) {
        fail(e, error);
        beginResetModel();
        m_open = false;
        m_rows.clear();
        m_fields.clear();
        m_current = -1;
        endResetModel();
        emit currentChanged(m_current);
        return false;
    }
    beginResetModel();
    m_fields.clear();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    m_rows.clear();
    const int n = int(m_fields.size());
    while (q.next()) {
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = q.value(i);
        m_rows.append(std::move(r));
    }
    m_open = true;
    m_lastError.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    if (announce)
        emit currentChanged(m_current);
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
    if (!m_open && m_rows.isEmpty())
        return;
    beginResetModel();
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    m_boundMasterValue = QVariant();
    endResetModel();
    emit closed();
    emit currentChanged(m_current);
}

bool DatasetModel::refresh(QString *error)
{
    if (!m_open)
        return true;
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

int DatasetModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DatasetModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).values.at(column);
}

QVariant DatasetModel::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QVariant DatasetModel::fieldValue(const QString &field) const
{
    return value(m_current, field);
}

int DatasetModel::locate(const QString &field, const QVariant &v) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        return -1;
    const QString text = v.toString();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant &x = m_rows.at(r).values.at(c);
        if (x.isNull() == v.isNull() && x.toString().compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

void DatasetModel::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size())
        row = m_rows.isEmpty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(m_current);
}

int DatasetModel::appendRow()
{
    const int r = int(m_rows.size());
    beginInsertRows(QModelIndex(), r, r);
    Row row;
    row.values.resize(m_fields.size());
    row.inserted = true;
    m_rows.append(row);
    endInsertRows();
    // A new detail row belongs to the master's current row.
    const int link = fieldIndex(m_detailField);
    if (m_master && link >= 0)
        m_rows[r].values[link] = masterValue();
    // As in a form: the new row is the one being edited.
    setCurrentRow(r);
    return r;
}

bool DatasetModel::setValue(int row, const QString &field, const QVariant &v)
{
    const int c = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return false;
    Row &r = m_rows[row];
    if (!r.inserted && !r.modified)
        r.original = r.values;
    r.values[c] = v;
    if (!r.inserted)
        r.modified = true;
    emit dataChanged(index(row, c), index(row, c));
    return true;
}

bool DatasetModel::isModified(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).modified;
}
bool DatasetModel::isInserted(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).inserted;
}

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
    if (key >= 0 && row.values.at(key).isNull() && id.isValid())
        row.values[key] = id;
    return true;
}

bool DatasetModel::tableAndKey(QString *table, int *key, QString *error)
{
    *table = Db::quoteIdentifier(tableName());
    *key = fieldIndex(m_primaryKey);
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

bool DatasetModel::writeUpdate(const Row &row, QString *error)
{
    QString table;
    int key;
    if (!tableAndKey(&table, &key, error))
        return false;
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (sameValue(row.values.at(i), row.original.value(i)) || !Db::isSafeIdentifier(m_fields.at(i)))
            continue;
        sets << Db::quoteIdentifier(m_fields.at(i)) + QStringLiteral(" = ?");
        binds << row.values.at(i);
    }
    if (sets.isEmpty())
        return true;
    binds << row.original.value(key);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(table, sets.join(QStringLiteral(", ")), Db::quoteIdentifier(m_fields.at(key)));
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
    return run(sql, {old.at(key)}, error);
}

bool DatasetModel::atomically(const std::function<bool()> &work)
{
    // A row's write and the statements of its hooks (child rows, several update statements)
    // happen whole or not at all. A transaction the caller already holds is left to the caller:
    // a second BEGIN would commit it.
    QSqlDatabase db = database();
    const bool own = !Db::inTransaction(db) && Db::begin(db);
    const bool ok = work();
    if (own) {
        if (ok)
            return Db::commit(db);
        Db::rollback(db);
    }
    return ok;
}

bool DatasetModel::post(int row, QString *error)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!m_rows.at(row).inserted && !m_rows.at(row).modified)
        return true;
    const bool ok = atomically([&] {
        if (beforePost && !beforePost(*this, row)) {
            fail(QStringLiteral("Kayıt iptal edildi."), error);
            return false;
        }
        Row &r = m_rows[row];
        if (!r.inserted)
            return m_updateSql.modifySql.isEmpty() ? writeUpdate(r, error)
                                                   : runUpdateStatements(m_updateSql.modifySql, r, error);
        if (m_updateSql.insertSql.isEmpty())
            return writeInsert(r, error);
        if (!runUpdateStatements(m_updateSql.insertSql, r, error))
            return false;
        const int key = fieldIndex(m_primaryKey);
        const QVariant id = Db::scalar(database(), QStringLiteral("SELECT LAST_INSERT_ID()"));
        if (key >= 0 && r.values.at(key).isNull() && id.toLongLong() > 0)
            r.values[key] = id;
        return true;
    });
    if (!ok)
        return false;
    Row &r = m_rows[row];
    r.inserted = false;
    r.modified = false;
    r.original.clear();
    emit dataChanged(index(row, 0), index(row, qMax(0, int(m_fields.size()) - 1)));
    if (row == m_current)
        emit currentChanged(m_current);
    if (afterPost)
        afterPost(*this, row);
    return true;
}

void DatasetModel::cancel(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &r = m_rows[row];
    if (r.inserted) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        if (m_current >= m_rows.size())
            setCurrentRow(int(m_rows.size()) - 1);
        return;
    }
    if (r.modified) {
        r.values = r.original;
        r.original.clear();
        r.modified = false;
        emit dataChanged(index(row, 0), index(row, qMax(0, int(m_fields.size()) - 1)));
    }
}

bool DatasetModel::deleteRow(int row, QString *error)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!m_rows.at(row).inserted) {
        const bool ok = atomically([&] {
            if (beforeDelete && !beforeDelete(*this, row)) {
                fail(QStringLiteral("Silme iptal edildi."), error);
                return false;
            }
            const Row &r = m_rows.at(row);
            return m_updateSql.deleteSql.isEmpty() ? writeDelete(r, error)
                                                   : runUpdateStatements(m_updateSql.deleteSql, r, error);
        });
        if (!ok)
            return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    const int wasCurrent = m_current;
    m_current = -2; // forces the signal: the current record is another one now
    setCurrentRow(m_rows.isEmpty() ? -1 : qMin(wasCurrent < 0 ? 0 : wasCurrent, int(m_rows.size()) - 1));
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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &v, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_readOnly)
        return false;
    if (!setValue(index.row(), m_fields.value(index.column()), v))
        return false;
    if (!post(index.row())) {
        if (!m_rows.at(index.row()).inserted)
            cancel(index.row());
        return false;
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}
