#pragma once
#include "platform/ui/DataGrid.h"

#include <QStringList>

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
