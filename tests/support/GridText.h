#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"

#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>

// One field of every row of a dataset (all of them read first), as texts.
inline QStringList datasetValues(DatasetModel &dataset, const QString &field)
{
    dataset.fetchAll();
    QStringList values;
    for (int r = 0; r < dataset.recordCount(); ++r)
        values << dataset.value(r, field).toString();
    return values;
}

// What a grid shows, row by row: the shown columns' texts joined by '|'.
inline QStringList gridRows(const DataGrid *grid)
{
    QStringList rows;
    for (int r = 0; r < grid->shownRowCount(); ++r) {
        QStringList cells;
        for (int c : grid->shownColumns())
            cells << grid->proxy()->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Selects exactly the shown rows given (a user's click and ctrl-clicks), by the cell of `column`.
inline void selectGridRows(DataGrid *grid, const QList<int> &rows, int column = 1)
{
    QItemSelectionModel *s = grid->view()->selectionModel();
    s->clearSelection();
    for (int r : rows)
        s->select(grid->view()->model()->index(r, column), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
