#pragma once
// The one data grid of the program: a table over a model, a filter row above its columns, the
// columns as one description says, and export of what it shows.
//
//   Grid->setColumns({
//       GridColumn("ID").hide(),                                   // hidden
//       GridColumn("KartNo", "Kart No").readOnly(),
//       GridColumn("Tarih", "Tarih").formatted(ColumnFormat::Date),
//       GridColumn("Sure", "Süre").formatted(ColumnFormat::Minutes),
//       GridColumn("HataNo", "Hata").lookup({{1, "Tarih veya Saat"}, {2, "Tanımsız Kart"}}),
//       GridColumn("HesapGrupKodu", "Grup").lookup(&Datalar->GrupTable, "ID", "GrupAdi"),
//   });
//   Grid->setModel(&Datalar->TransferTable);                      // before or after setColumns
//
// With a description only the described fields are shown, in its order, under its captions;
// fields are found without regard to case and may come later (a dataset opened afterwards).
// The language file reaches every caption: one key per column, the grid's objectName followed
// by the field ("TransferHareketGridKartNo"), unless the column names its own key.
//
// Over a DatasetModel the filter row and the header's sort go into the dataset's SQL (a list
// that can be large is never read whole to filter or sort it); a deferred detail dataset reads
// only while the grid is shown. Over any other model the grid filters and sorts in memory,
// folding texts the Turkish way (I/ı, İ/i).
#include "platform/db/DatasetModel.h"
#include "platform/ui/GridExport.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;

enum class ColumnFormat {
    Plain,
    Date,    // dd.MM.yyyy
    DateDay, // dd.MM.yyyy, and the Turkish weekday ("01.12.2026, Salı")
    Time,    // HH:mm
    Minutes, // a number of minutes as HH:MM
    Tick,    // 0/1 as a check box
    Number,  // Turkish, "29.650,00" with `decimals` digits; typed as NumberText reads it
};

struct GridColumn {
    GridColumn() = default;
    GridColumn(const QString &field, const QString &caption = QString())
        : field(field), caption(caption.isEmpty() ? field : caption)
    {}
    GridColumn &hide(bool hidden = true)
    {
        visible = !hidden;
        return *this;
    }
    GridColumn &readOnly(bool on = true)
    {
        isReadOnly = on;
        return *this;
    }
    GridColumn &formatted(ColumnFormat f, int digits = 2)
    {
        format = f;
        decimals = digits;
        return *this;
    }
    // A number column typed with more digits than it shows (its editor otherwise keeps as many
    // as it shows).
    GridColumn &typedWith(int digits)
    {
        editDecimals = digits;
        return *this;
    }
    // A number column that takes values below zero (deductions); others refuse them.
    GridColumn &negativeAllowed(bool on = true)
    {
        negative = on;
        return *this;
    }
    GridColumn &lookup(const QList<QPair<QVariant, QString>> &values)
    {
        lookupValues = values;
        return *this;
    }
    GridColumn &lookup(DatasetModel *dataset, const QString &keyField, const QString &textField)
    {
        lookupDataset = dataset;
        lookupKey = keyField;
        lookupText = textField;
        return *this;
    }
    // The text colour of a cell, by its row of the model (an invalid colour: the usual one).
    using ColorRule = std::function<QColor(const QAbstractItemModel &model, int sourceRow)>;
    GridColumn &colored(ColorRule rule)
    {
        colorRule = std::move(rule);
        return *this;
    }
    // Where a cell's text stands (none given: as the value's kind has it).
    GridColumn &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    GridColumn &width(int pixels)
    {
        initialWidth = pixels;
        return *this;
    }
    GridColumn &translationKey(const QString &key)
    {
        name = key;
        return *this;
    }

    bool hasLookup() const { return !lookupValues.isEmpty() || lookupDataset; }
    // The text a cell shows for a value.
    QString displayText(const QVariant &value) const;
    // The SQL expression whose text the filter matches (empty for a field that is not a safe
    // identifier).
    QString sqlExpression() const;

    QString field;
    QString caption;
    bool visible = true;
    bool isReadOnly = false;
    ColumnFormat format = ColumnFormat::Plain;
    int decimals = 2;
    int editDecimals = -1; // -1: as many as shown
    bool negative = false;
    QList<QPair<QVariant, QString>> lookupValues;
    QPointer<DatasetModel> lookupDataset;
    QString lookupKey, lookupText;
    ColorRule colorRule;
    Qt::Alignment alignment;
    int initialWidth = 0;
    QString name; // translation key; empty: the grid's objectName + field
};
using GridColumns = QList<GridColumn>;

// The grid's proxy: the description's captions, formats, lookups and read-only columns, and
// the filter and sort (in memory, or handed to a DatasetModel's SQL).
class ColumnFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const { return m_original.value(column); }
    void clearColumnFilters();
    static QString fold(const QString &text);

    // The description of each source column (none: shown as the model gives it).
    void setColumnDescriptions(const QHash<int, GridColumn> &descriptions);
    const GridColumn *columnOf(int sourceColumn) const;
    // Filter and sort go to this dataset's SQL (null: in memory).
    void setDataset(DatasetModel *dataset);
    DatasetModel *dataset() const { return m_dataset; }

    void setSourceModel(QAbstractItemModel *model) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A filter or sort handed to the dataset failed (the server's text).
    void sqlFailed(const QString &error);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Texts sort in Turkish alphabetical order (Ç after C, İ after I); other values by type.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString shownText(int sourceRow, int sourceColumn) const;
    const QString &foldedCell(int sourceRow, int sourceColumn) const;
    void forgetFolded() { m_foldedCache.clear(); }
    void forgetLookups() { m_lookupCache.clear(); }
    void pushFiltersToSql();

    QHash<int, QString> m_folded;
    QHash<int, QString> m_original;
    QHash<int, GridColumn> m_columns;
    QPointer<DatasetModel> m_dataset;
    // Folded shown texts per filtered column, so that a keystroke does not fold every cell.
    mutable QHash<int, QVector<QString>> m_foldedCache;
    // Shown texts by key, per lookup dataset, key field and text field.
    mutable QHash<QString, QHash<QString, QString>> m_lookupCache;
};

class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    // The model as a DatasetModel (null for another model).
    DatasetModel *dataset() const;
    ColumnFilterProxy *proxy() const { return m_proxy; }
    QTableView *view() const { return m_view; }

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    // The translation key and caption of described column i, and a caption from the language file.
    QString columnKey(int i) const;
    void setColumnCaption(int i, const QString &caption);
    // The model column of a field (-1 when the model has none).
    int sourceColumn(const QString &field) const;

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    void clearFilters();
    // The editor of a column in the filter row (null when the column does not exist).
    QLineEdit *filterEdit(int column) const;

    // The source row of a row as shown, or -1.
    int sourceRow(int shownRow) const;
    int shownRowCount() const;
    // Model columns that are not hidden, in on-screen order.
    QList<int> shownColumns() const;

    bool exportTo(const QString &path, GridExport::Format format, const QString &title = QString(),
                  QString *error = nullptr) const;

public slots:
    // Asks for a file name (through the file picker), picks the format by the chosen type and
    // writes; errors are shown.
    void exportDialog();

signals:
    void filterChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildFilterRow();
    void fieldsMayHaveChanged();
    void applyColumns();
    QList<int> describedColumns() const;
    void placeFilterEdits();
    void setShownToDataset(bool shown);
    QStringList currentFields() const;

    QTableView *m_view = nullptr;
    ColumnFilterProxy *m_proxy = nullptr;
    QWidget *m_filterRow = nullptr;
    QList<QLineEdit *> m_edits;
    GridColumns m_columns;
    QStringList m_fields; // the model's fields when the filter row was built
    bool m_countedShown = false;
};
