#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// An editable result set of one SQL text on a named connection, for grids and for code that
// reads fields by name. Rows are read whole on open. Edits are written at once, row by row:
// through the given update statements (":Field" new values, ":OLD_Field" values before the
// edit; several statements separated by ';') or else as INSERT/UPDATE/DELETE on the table by
// its primary key, always with bound values.
//
// A detail dataset follows the current row of its master: when that row changes, the detail
// reads its SQL again with "link field = master key value" added to its WHERE.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);
    DatasetModel(const QString &name, const QString &connectionName, const QString &sql = {}, int tag = 0,
                 QObject *parent = nullptr);
    ~DatasetModel() override;

    QString name() const { return objectName(); }
    void setConnectionName(const QString &connectionName) { m_connection = connectionName; }
    QString connectionName() const { return m_connection; }
    QSqlDatabase database() const;

    // Changing the SQL text of an open dataset does not re-read it until open()/refresh().
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    // Values for the '?' placeholders of the SQL text (a detail's link value comes after them).
    void setBindValues(const QVariantList &values) { m_binds = values; }
    QVariantList bindValues() const { return m_binds; }
    // The SQL text actually run (with the master link condition of a detail).
    QString effectiveSql() const;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The table written by generated statements (default: the first name after FROM) and its key
    // (default "ID").
    void setTableName(const QString &table) { m_table = table; }
    QString tableName() const;
    void setPrimaryKey(const QString &field) { m_primaryKey = field; }
    QString primaryKey() const { return m_primaryKey; }

    struct UpdateSql {
        QString insertSql;
        QString modifySql;
        QString deleteSql;
        bool isEmpty() const { return insertSql.isEmpty() && modifySql.isEmpty() && deleteSql.isEmpty(); }
    };
    void setUpdateSql(const UpdateSql &sql) { m_updateSql = sql; }
    UpdateSql updateSql() const { return m_updateSql; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Master-detail: this dataset shows the rows whose `detailField` equals the master's
    // current `masterField`. New rows get that value in their link field.
    void setMaster(DatasetModel *master, const QString &masterField, const QString &detailField);
    DatasetModel *master() const { return m_master; }
    QString masterField() const { return m_masterField; }
    QString detailField() const { return m_detailField; }

    // Reads the SQL text. On failure the dataset stays closed and lastError() tells why.
    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_open; }
    // Reads again (when open), keeping the current row on the same key where it still exists.
    bool refresh(QString *error = nullptr);
    QString lastError() const { return m_lastError; }

    // Fields, found without regard to case.
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    // Value of the current row (invalid when there is none).
    QVariant fieldValue(const QString &field) const;
    // Row whose field equals the value (compared as text, case-insensitively), or -1.
    int locate(const QString &field, const QVariant &value) const;

    // The current row (-1 when the dataset is empty or closed); the first row after open.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    // Editing: set values on a row, then post it (or cancel). A new row is appended and stays
    // unsaved until posted; it becomes the current row.
    int appendRow();
    bool setValue(int row, const QString &field, const QVariant &value);
    bool post(int row, QString *error = nullptr);
    void cancel(int row);
    bool deleteRow(int row, QString *error = nullptr);
    bool isModified(int row) const;
    bool isInserted(int row) const;

    // Hooks. A before-hook that answers false stops the post or delete (the row stays as it was).
    std::function<bool(DatasetModel &, int row)> beforePost;
    std::function<void(DatasetModel &, int row)> afterPost;
    std::function<bool(DatasetModel &, int row)> beforeDelete;
    std::function<void(DatasetModel &)> afterDelete;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The current row changed, or its values did (re-read, posted, deleted).
    void currentChanged(int row);
    void opened();
    void closed();

private:
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        bool inserted = false;
        bool modified = false;
    };
    bool read(QString *error, bool announce = true);
    bool runUpdateStatements(const QString &sqlText, const Row &row, QString *error);
    bool atomically(const std::function<bool()> &work);
    bool tableAndKey(QString *table, int *key, QString *error);
    bool run(const QString &sql, const QVariantList &binds, QString *error);
    bool writeInsert(Row &row, QString *error);
    bool writeUpdate(const Row &row, QString *error);
    bool writeDelete(const Row &row, QString *error);
    QVariant masterValue() const;
    void followMaster();
    void fail(const QString &error, QString *out);

    QString m_connection;
    QString m_sql;
    QString m_table;
    QVariantList m_binds;
    QString m_primaryKey = QStringLiteral("ID");
    int m_tag = 0;
    bool m_readOnly = false;
    UpdateSql m_updateSql;
    QPointer<DatasetModel> m_master;
    QString m_masterField;
    QString m_detailField;
    QVariant m_boundMasterValue;
    bool m_open = false;
    QString m_lastError;
    QStringList m_fields;
    QVector<Row> m_rows;
    int m_current = -1;
};
