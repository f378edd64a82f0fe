/*
 * Keeps a worksheet as a map from row number to that row's cells, so only rows holding a cell take
 * memory, and passes each file to the .xlsx or .xls reader picked by its first bytes. The readers
 * fill a cleared Sheet through setCell, and callers read it back through cell, which always
 * returns a cell.
 */
#include "platform/sheets/Sheet.h"

#include "platform/sheets/SheetReaders.h"

#include <QFile>
#include <QFileInfo>

namespace Sheets {

QDateTime Cell::dateTime() const
{
    return type == Date ? serialToDateTime(number) : QDateTime();
}

const Cell &Sheet::cell(int row, int column) const
{
    // One shared empty cell answers every lookup outside the stored data, so the returned
    // reference stays valid after the call.
    static const Cell bos;
    const auto it = m_rows.constFind(row);
    if (it == m_rows.constEnd() || column < 1 || column > it->size())
        return bos;
    return (*it)[column - 1];
}

void Sheet::setCell(int row, int column, const Cell &cell)
{
    // Empty cells are never stored, so rowCount and columnCount reach only cells that hold
    // something.
    if (row < 1 || column < 1 || cell.type == Cell::Empty)
        return;
    QVector<Cell> &satir = m_rows[row];
    // Growing a row fills the gap with empty cells: setCell(3, 5, c) on a new row gives five
    // cells, the first four empty.
    if (satir.size() < column)
        satir.resize(column);
    satir[column - 1] = cell;
    m_columns = std::max(m_columns, column);
}

void Sheet::clear()
{
    name.clear();
    m_rows.clear();
    m_columns = 0;
}

bool readSheet(const QString &path, Sheet *sheet, QString *error, int sheetIndex)
{
    sheet->clear();
    auto hata = [error](const QString &metin) {
        if (error)
            *error = metin;
        return false;
    };
    QFile f(path);
    if (!QFileInfo(path).isFile())
        return hata(QStringLiteral("Dosya bulunamadı: ") + path);
    if (!f.open(QIODevice::ReadOnly))
        return hata(QStringLiteral("Dosya okunamadı: ") + path);
    // The kind of workbook by its first bytes: a zip package or an OLE compound file.
    const QByteArray bas = f.read(8);
    f.close();
    if (bas.startsWith("PK\x03\x04"))
        return Detail::readXlsx(path, sheet, error, sheetIndex);
    if (bas == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Detail::readXls(path, sheet, error, sheetIndex);
    return hata(QStringLiteral("Dosya bir Excel çalışma kitabı değil: ") + path);
}

} // namespace Sheets
