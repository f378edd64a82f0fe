#pragma once
// An editable result set of one SQL text on a named connection, for grids and for code that
// reads fields by name.
//
//   DatasetModel k("KisiTable", "Baglanti", "select * from personel order by KartNo");
//   k.open();                         // reads the first rows; the rest as a view scrolls
//   k.setValue(r, "Adi", "Ayşe");     // edits stay in the row ...
//   k.post(r);                        // ... until it is posted (or the row is left, or Kaydet)
//   k.cancel(r);                      // Vazgeç: the row as it was (a new row goes away)
//
// Reading: open() reads up to fetchSize() rows (default 1000) in one statement. A longer result
// of "select * from <table or derived table> ..." (no GROUP BY, DISTINCT, UNION or LIMIT of its
// own) is then read by key: its keys in order (one statement, the server sorts only them), so that
// every row is there at once (recordCount(), a view's scroll bar), and the values of a row are read
// the first time it is asked for, a chunk of fetchSize() rows around it by key. Code that walks
// every row simply reads them; a view shows the rows it paints. A result that cannot be read by
// key (or whose "key" is not unique) is read in order instead: a view asks for more through
// canFetchMore()/fetchMore() as it scrolls, and fetchAll() reads the rest. recordCount() counts
// the rows known, rowsRead() those whose values are in. Filters and sort can be pushed into the
// SQL (setSqlFilters(), setSqlOrder()); DataGrid does so for the filter row and header clicks.
//
// Writing is row by row: a row is posted when the current row moves to another one, when a new
// row is appended, when the dataset is re-read, or when post() is called (the navigator's
// Kaydet). A post runs the given update statements (":Field" new values, ":OLD_Field" values
// before the edit; several statements separated by ';') or else an INSERT/UPDATE/DELETE on the
// table by its primary key, always with bound values, and then re-reads that one row from the
// server (defaults, stamps written by the statements). A refused post keeps the row as typed,
// answers false with the server's reason, and (when the post was not asked for by post()) emits
// postFailed() for the screen to show. The key column is never editable.
//
// A text (or decimal number) that its column cannot hold is never cut: the post refuses the row,
// naming the field and the most it takes, from the column's own definition in the written table
// (columnLimit(), which the grid's and the binder's editors also follow).
//
// A detail dataset follows the current row of its master (setMaster). A detail that a grid
// shows is "deferred": while no grid shows it, a master move only marks it stale, and it reads
// once, for the master's key of that moment, when a grid shows it again. A new detail row needs
// a saved master row (canAppend()).
#include "platform/db/ColumnLimits.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>

class QSqlQuery;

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
    // The SQL text actually run: with the master link condition of a detail, the filters and the
    // sort set below.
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

    // Values a new row starts with (a field's default in the table, shown before the row is
    // saved); they do not count as typed, so a new row left as it came is still dropped.
    void setNewRowValues(const QVariantMap &values) { m_newRowValues = values; }
    QVariantMap newRowValues() const { return m_newRowValues; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Master-detail: this dataset shows the rows whose `detailField` equals the master's
    // current `masterField`. New rows get that value in their link field.
    void setMaster(DatasetModel *master, const QString &masterField, const QString &detailField);
    DatasetModel *master() const { return m_master; }
    QString masterField() const { return m_masterField; }
    QString detailField() const { return m_detailField; }
    // The master's current key, invalid when there is no master row.
    QVariant masterValue() const;
    // Deferred details read only while shown (see above); the grid sets this when it binds one.
    void setDeferred(bool deferred) { m_deferred = deferred; }
    bool isDeferred() const { return m_deferred; }
    // A grid showing (true) or hiding (false) this dataset. A stale detail reads when it is shown.
    void setShown(bool shown);
    bool isStale() const { return m_stale; }
    // Reads a stale detail now (for code that reads a deferred detail without a grid).
    bool ensureCurrent(QString *error = nullptr);

    // Reads the SQL text. On failure the dataset stays closed and lastError() tells why.
    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_open; }
    // Reads again (when open), keeping the current row on the same key where it still exists.
    // A pending row is posted first; when that fails nothing is read.
    bool refresh(QString *error = nullptr);
    QString lastError() const { return m_lastError; }

private:
    struct Row;

public:
    // The keys of a long result are the part of a read that grows with the result. A worker can
    // read them on its own connection (keyStatement() gives the statement the next read would run
    // for them, readKeys() runs it and lays them out there as the rows not read yet) and hand them
    // over (useKeys()): the next read takes them over in place of its own key statement when that
    // is the same statement with the same values, and reads them itself otherwise. The handed keys
    // serve one read.
    class Keys
    {
    public:
        int size() const;
        bool isEmpty() const { return size() == 0; }

    private:
        friend class DatasetModel;
        QString statement;
        QVariantList binds;
        std::shared_ptr<QVector<Row>> rows;
    };
    QString keyStatement(QVariantList *binds) const;
    static bool readKeys(QSqlDatabase db, const QString &statement, const QVariantList &binds, Keys *keys,
                         QString *error = nullptr);
    void useKeys(Keys keys);

    // Rows per read (0: every row at once).
    void setFetchSize(int rows) { m_fetchSize = rows; }
    int fetchSize() const { return m_fetchSize; }
    // Every row of the result has been read.
    bool isComplete() const { return !canFetchMore(); }
    bool fetchAll();
    // Rows of the result, read or not yet: the rows held once every row is read, before that the
    // count the server gave with the result (-1 when the driver cannot tell).
    int resultSize() const;

    // Filters pushed into the SQL: each ANDed to its WHERE, with bound values. Expressions and
    // conditions are built by the caller from safe identifiers (Db::quoteIdentifier), never from
    // typed text; typed text goes in `text` or `values`.
    struct SqlFilter {
        enum Kind { Contains, OneOf, Condition };
        QString expression; // Contains, OneOf
        Kind kind = Contains;
        QString text;        // Contains: `expression LIKE '%text%'` (the text taken literally)
        QVariantList values; // OneOf: `expression IN (values)`, none matches no row;
                             // Condition: the values of the condition's '?' marks
        QString condition;   // Condition: "(`a` LIKE ? OR `b` LIKE ?)"
    };
    // Sets one group of filters ("grid" is the grid's filter row; a screen uses its own group)
    // and re-reads (when open).
    bool setSqlFilters(const QString &group, const QList<SqlFilter> &filters, QString *error = nullptr);
    QList<SqlFilter> sqlFilters(const QString &group) const { return m_filters.value(group); }
    // "`Adi` DESC"-like order in place of the SQL's own ORDER BY ("" gives the SQL's own back);
    // re-reads (when open).
    bool setSqlOrder(const QString &orderBy, QString *error = nullptr);
    QString sqlOrder() const { return m_order; }

    // What the column of a field in the written table holds (read from its definition the first
    // time it is asked for after a read); no limit for a field that is no column of that table.
    Db::ColumnLimit columnLimit(const QString &field) const;
    Db::ColumnLimit columnLimit(int column) const { return columnLimit(m_fields.value(column)); }

    // Fields, found without regard to case.
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    // Rows known: every row of a result read by key, else the rows read so far.
    int recordCount() const { return int(m_rows.size()); }
    // Rows whose values have been read.
    int rowsRead() const { return int(m_rows.size()) - m_unread; }
    // The result is read by key (see above).
    bool isKeyed() const { return m_keyed; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    // Value of the current row (invalid when there is none).
    QVariant fieldValue(const QString &field) const;
    // Row whose field equals the value (compared as text, case-insensitively), or -1. Reads
    // further rows until it is found.
    int locate(const QString &field, const QVariant &value);

    // The current row (-1 when the dataset is empty or closed); the first row after open. Moving
    // away from a pending row posts it; when that post fails the current row stays (false).
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);

    // Editing. A new row is appended, becomes the current row and stays unsaved until posted;
    // a new row left without any value typed is dropped. -1 when no row can be appended now
    // (read-only, closed, a pending row that cannot be posted, or an unsaved master row).
    int appendRow();
    bool canAppend() const;
    bool setValue(int row, const QString &field, const QVariant &value);
    bool post(int row, QString *error = nullptr);
    // Posts the current row when it is pending (a new row with nothing typed is dropped).
    bool postPending(QString *error = nullptr);
    void cancel(int row);
    bool deleteRow(int row, QString *error = nullptr);
    bool isModified(int row) const;
    // A field as the server has it, before the row's unsaved edits (invalid for a new row).
    QVariant originalValue(int row, const QString &field) const;
    bool isInserted(int row) const;
    bool isPending(int row) const { return isModified(row) || isInserted(row); }
    bool hasPending() const;

    // Hooks. A before-hook that answers false stops the post or delete (the row stays as it
    // was); it may give its reason, which becomes the error of the post or delete.
    std::function<bool(DatasetModel &, int row, QString *reason)> beforePost;
    std::function<void(DatasetModel &, int row)> afterPost;
    std::function<bool(DatasetModel &, int row, QString *reason)> beforeDelete;
    std::function<void(DatasetModel &)> afterDelete;
    // Reads one saved row again from the server by its key (a statement outside the dataset
    // changed it); false when the row is pending, has no key or is no longer found.
    bool reread(int row);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

signals:
    // The current row changed, or its values did (re-read, posted, deleted).
    void currentChanged(int row);
    void opened();
    void closed();
    // The fields changed (a read whose columns differ from the previous one).
    void fieldsChanged();
    // A post that nobody asked for by post() failed (leaving the row, a master move, a re-read).
    void postFailed(int row, const QString &error);
    // Read-only state or pending state changed.
    void stateChanged();

private:
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        bool inserted = false;
        bool modified = false;
        bool touched = false; // a value was typed into a new row
        bool loaded = true;   // false: only `key` is known, the values are read when asked for
        QVariant key;
    };
    // The row with its values read (its chunk is read when it has not been).
    const Row &rowAt(int row) const;
    Row &rowAt(int row) { return const_cast<Row &>(std::as_const(*this).rowAt(row)); }
    void readChunk(int row) const;
    bool read(QString *error, bool announce = true);
    // Reads again and stays on the current key where it is still among the rows.
    bool rereadKeepingKey(QString *error);
    int fetchRows(int count);
    // The statement of a result's keys (empty: it cannot be read by key).
    QString keySql(const QString &sql) const;
    // The values of the rows at `positions` of `rows` (not read yet, their keys known), each where
    // its key stands; the result's fields go to `fields` (else they must be the dataset's). False
    // when the statement failed.
    bool rowsByKey(const QVector<int> &positions, QVector<Row> &rows, QString *error,
                   QStringList *fields = nullptr) const;
    // The result's keys in order as rows not read yet; false when they cannot be read or one stands
    // twice.
    bool keysOf(const QString &sql, const QVariantList &binds, QVector<Row> *rows);
    void keyedReading(const QString &sql, const QVariantList &binds);
    void releaseQuery();
    bool rereadRow(int row);
    bool runUpdateStatements(const QString &sqlText, const Row &row, QString *error);
    bool atomically(bool several, const std::function<bool()> &work);
    bool tableAndKey(QString *table, int *key, QString *error);
    bool run(const QString &sql, const QVariantList &binds, QString *error);
    bool writeInsert(Row &row, QString *error);
    bool writeUpdate(const Row &row, bool *wrote, QString *error);
    bool writeDelete(const Row &row, QString *error);
    bool postImplicit(int row);
    bool postAllPending(QString *error);
    void followMaster();
    void fail(const QString &error, QString *out);
    QString selectSql(QVariantList *binds) const;
    void removeRowAt(int row);

    QString m_connection;
    QString m_sql;
    QString m_table;
    QVariantList m_binds;
    QString m_primaryKey = QStringLiteral("ID");
    int m_tag = 0;
    bool m_readOnly = false;
    UpdateSql m_updateSql;
    QVariantMap m_newRowValues;
    QPointer<DatasetModel> m_master;
    QString m_masterField;
    QString m_detailField;
    QVariant m_boundMasterValue;
    bool m_deferred = false;
    int m_shown = 0;
    bool m_stale = false;
    bool m_open = false;
    QString m_lastError;
    QStringList m_fields;
    QVector<Row> m_rows;
    int m_current = -1;
    bool m_changingRows = false; // rows going or coming: a view's moves are not the user's
    int m_fetchSize = 1000;
    std::unique_ptr<QSqlQuery> m_query;
    // Reading by key: the statement of the rows (without its ORDER BY) and its bound values, and
    // how many rows are not read yet.
    bool m_keyed = false;
    QString m_rowSql;
    QVariantList m_rowBinds;
    int m_unread = 0;
    // Keys handed over for the next read (useKeys).
    Keys m_givenKeys;
    QMap<QString, QList<SqlFilter>> m_filters;
    QString m_order;
    // The column limits of the written table, read when first needed after a read.
    mutable Db::ColumnLimits m_limits;
    mutable QString m_limitsTable;
    mutable bool m_limitsRead = false;
    // The first field of the row that its column cannot hold, with the refusal.
    bool rowFits(const Row &row, QString *error) const;
};
