#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;

// Writes the rows of a model, as a grid shows them, to a file: an Excel workbook (.xlsx), an
// HTML table, tab-separated text or XML. The first row holds the column captions. Numbers
// (values of a numeric type) stay numbers in the workbook; everything else goes as its text.
namespace GridExport {

enum class Format { Xlsx, Html, Text, Xml };

// The format for a file name by its extension (".xlsx", ".htm"/".html", ".txt", ".xml");
// false when the extension is none of these.
bool formatForFile(const QString &fileName, Format *format);

// `columns` are model columns in the order to write (empty: all, in model order).
// `title` names the sheet, the HTML page and the XML root's title attribute.
bool write(const QAbstractItemModel &model, const QString &path, Format format,
           const QList<int> &columns = {}, const QString &title = QString(), QString *error = nullptr);

} // namespace GridExport
