#pragma once
#include "platform/ui/GridExport.h"

#include <QHash>
#include <QSortFilterProxyModel>
#include <QWidget>

class QHeaderView;
class QLineEdit;
class QTableView;

// Keeps the rows whose every filtered column contains its filter text. Texts fold the Turkish
// way (I/ı, İ/i), as the grids show people's names and places.
class ColumnFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const { return m_original.value(column); }
    void clearColumnFilters();
    static QString fold(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Texts sort in Turkish alphabetical order (Ç after C, İ after I); other values by type.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QHash<int, QString> m_folded;
    QHash<int, QString> m_original;
};

// The one data grid of the program: a table over any model, a filter row above its columns
// and export of what it shows (the filtered, sorted rows and the visible columns in their
// on-screen order).
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    ColumnFilterProxy *proxy() const { return m_proxy; }
    QTableView *view() const { return m_view; }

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
    // Asks for a file name, picks the format by the chosen type and writes; errors are shown.
    void exportDialog();

signals:
    void filterChanged();

private:
    void rebuildFilterRow();
    void placeFilterEdits();

    QTableView *m_view = nullptr;
    ColumnFilterProxy *m_proxy = nullptr;
    QWidget *m_filterRow = nullptr;
    QList<QLineEdit *> m_edits;
};
