#pragma once
// Reading one worksheet of an Excel workbook, .xlsx or .xls (Excel 97-2003), with every cell as
// the spreadsheet shows it and as the value it holds:
//
//   Sheets::Sheet sayfa;
//   QString hata;
//   if (!Sheets::readSheet(yol, &sayfa, &hata))     // the first worksheet; the kind of file is
//       return hata;                                // told by its content, not by its name
//   for (int r = 1; r <= sayfa.rowCount(); ++r) {   // rows and columns count from 1, like Excel's
//       const Sheets::Cell &c = sayfa.cell(r, 2);   // an empty cell outside the data
//       c.text;   // as shown: "05.03.2024", "1.250,50", "00457", "12,5%", "DOĞRU"
//       c.value;  // the value: "2024-03-05", "1250.5", "457", the text itself, "1"
//       if (c.type == Sheets::Cell::Date) c.dateTime();
//   }
//
// Texts are shown as a Turkish spreadsheet shows them: a decimal comma, a dot between thousands,
// Turkish month and day names, the short date "dd.mm.yyyy". A number is shown with its cell's
// number format (dates, times, decimals, grouping, percent, leading zeros, literal text); a
// formula shows its last computed value as the workbook stored it. Numbers carry at most 15
// significant digits, as the spreadsheet keeps them. An .xls file keeps no formats that its
// reader gives back: its numbers are shown in the general format, its dates as short dates.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

namespace Sheets {

struct Cell {
    enum Type { Empty, Text, Number, Date, Boolean, Error };
    Type type = Empty;
    // As shown (not trimmed).
    QString text;
    // Text: the text; Number: the number with '.' ("1250.5", "-3", "1e-07"); Date: "yyyy-MM-dd",
    // or "yyyy-MM-dd HH:mm:ss" when it has a time of day; Boolean: "1" or "0"; Error: the code.
    QString value;
    // Number and Date: the number itself (a date's serial number on the 1900 scale).
    double number = 0;

    bool isEmpty() const { return type == Empty || text.isEmpty(); }
    // Date: the date and time; invalid for other cells.
    QDateTime dateTime() const;
};

class Sheet
{
public:
    QString name;

    // The last row and column that hold a cell (0 for an empty sheet).
    int rowCount() const { return m_rows.isEmpty() ? 0 : m_rows.lastKey(); }
    int columnCount() const { return m_columns; }
    // Row and column from 1; an empty cell where the sheet has none.
    const Cell &cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }

    // For the readers.
    void setCell(int row, int column, const Cell &cell);
    void clear();

private:
    QMap<int, QVector<Cell>> m_rows;
    int m_columns = 0;
};

// Reads the worksheet with this index (0: the first in the workbook's order) of an .xlsx or
// .xls file. False with a Turkish sentence saying why (no such file, not a workbook, damaged).
bool readSheet(const QString &path, Sheet *sheet, QString *error = nullptr, int sheetIndex = 0);

// The text of a number as a cell of this format code shows it ("#,##0.00", "dd.mm.yyyy",
// "00000", "0.00%", "General", ...), and whether the format shows a date or time.
QString formatNumber(double value, const QString &formatCode, bool *isDate = nullptr);
// The format code of a built-in number format id of the workbook (0 is "General").
QString builtinFormat(int id);
// A date serial number of the 1900 scale as a date and time (to the second).
QDateTime serialToDateTime(double serial);
// The general text of a number: at most 15 significant digits, with '.' as the decimal point.
QString numberValue(double value);

} // namespace Sheets
