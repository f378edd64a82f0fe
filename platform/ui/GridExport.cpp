/*
 * Writes the rows of an item model to a file as an Excel workbook, an HTML table, tab-separated
 * text or XML, with the format either chosen by the caller or taken from the file's extension
 * through formatForFile(). write() settles the columns first. For a workbook it streams the cells
 * through libxlsxwriter into a side file; for the other formats it builds the whole file in memory
 * and hands it to save(). Every format uses the header captions and the display-role values of
 * each row, where asNumber() decides which values are numbers and text() renders the others. Files
 * are created readable by their owner only.
 */
#include "platform/ui/GridExport.h"

#include "platform/files/TextFile.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <cmath>
#include <xlsxwriter.h>

namespace GridExport {

namespace {

// An empty list means every column of the model, in model order; a given list is used as it
// stands, so its order and any repeats become the file's columns.
QList<int> columnsToWrite(const QAbstractItemModel &model, const QList<int> &columns)
{
    if (!columns.isEmpty())
        return columns;
    QList<int> all;
    for (int c = 0; c < model.columnCount(); ++c)
        all.append(c);
    return all;
}

QString caption(const QAbstractItemModel &model, int column)
{
    // A caption a grid shows on two lines is one line in a file.
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().replace(u'\n', u' ');
}

// The display role, so the file shows what the grid shows.
QVariant value(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole);
}

// A value goes into a workbook as a number only when it is one and survives the trip through
// a double: 64-bit integers beyond 2^53 (long card numbers) would come back altered.
bool asNumber(const QVariant &v, double *out)
{
    // Every integer up to 2^53 = 9007199254740992 in size is exact as a double; 9007199254740993
    // fails the test below and is written as text.
    constexpr qint64 exact = qint64(1) << 53;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        *out = v.toDouble();
        return true;
    case QMetaType::LongLong: {
        const qint64 i = v.toLongLong();
        if (i > exact || i < -exact)
            return false;
        *out = double(i);
        return true;
    }
    case QMetaType::ULongLong: {
        const quint64 u = v.toULongLong();
        if (u > quint64(exact))
            return false;
        *out = double(u);
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        // NaN and infinities return false, so they go out through text() instead.
        return std::isfinite(*out);
    // Strings, dates and any other types are text even when they look numeric, so a code such as
    // "007" keeps its leading zeros.
    default:
        return false;
    }
}

QString text(const QVariant &v)
{
    // Up to 15 significant digits: 1234.5 gives "1234.5" and 1e20 gives "1e+20".
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15); // decimal point, never the locale's comma
    return v.toString();
}

QString sheetName(const QString &title)
{
    QString name = title.isEmpty() ? QStringLiteral("Sayfa1") : title;
    for (QChar &ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    return name.left(31);
}

bool writeXlsx(const QAbstractItemModel &model, const QString &path, const QList<int> &cols, const QString &title,
               QString *error)
{
    // The workbook is written into an owner-only file beside the target, which takes the
    // target's place once it is whole: an export holds persons' data.
    const QString part = QFileInfo(path).absoluteFilePath() + QStringLiteral(".part");
    QString reason;
    if (!createOwnerOnlyFile(part, &reason)) {
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(reason);
        return false;
    }
    // The part file was created above only for its owner-only rights; libxlsxwriter fills it when
    // the workbook is closed.
    lxw_workbook *book = workbook_new(QFile::encodeName(part).constData());
    if (!book) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(title).toUtf8().constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // Row 0 holds the bold captions, so model row r goes to sheet row r + 1.
    for (int i = 0; i < cols.size(); ++i)
        worksheet_write_string(sheet, 0, lxw_col_t(i), caption(model, cols[i]).toUtf8().constData(), bold);
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant v = value(model, r, cols[i]);
            double number = 0;
            // A null or invalid value leaves its cell empty instead of writing an empty string.
            if (v.isNull() || !v.isValid())
                continue;
            if (asNumber(v, &number))
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(i), number, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(i), text(v).toUtf8().constData(), nullptr);
        }
    }
    // Closing writes the workbook out; on failure the part file is removed so that no half-written
    // file stays beside the target.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    // The finished part file takes the target's place; if that fails, the part file is removed as
    // well.
    if (!replaceFile(part, path, &reason)) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("Dosya yazılamadı: %1").arg(reason);
        return false;
    }
    return true;
}

QByteArray html(const QAbstractItemModel &model, const QList<int> &cols, const QString &title)
{
    QString out;
    // The title and the captions are escaped, so a "<" or "&" in them stays text.
    out += QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>") +
           title.toHtmlEscaped() + QStringLiteral("</title>\r\n</head>\r\n<body>\r\n<table border=\"1\">\r\n<tr>");
    for (int c : cols)
        out += QStringLiteral("<th>") + caption(model, c).toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\r\n");
    for (int r = 0; r < model.rowCount(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c : cols) {
            double number = 0;
            const QVariant v = value(model, r, c);
            // Numbers are right-aligned as in a grid, while their text still comes from text(), so
            // a double prints with a decimal point.
            out += asNumber(v, &number) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += text(v).toHtmlEscaped() + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\r\n");
    }
    out += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return out.toUtf8();
}

// Tabs and line breaks inside a value would shift columns and rows: they become blanks.
QString textCell(QString s)
{
    for (QChar &ch : s)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return s;
}

// One header line and then one line per row, cells joined by tabs, each line ending in CRLF, the
// last one included; a null value gives an empty cell, so the columns still line up.
QByteArray plainText(const QAbstractItemModel &model, const QList<int> &cols)
{
    QStringList lines;
    QStringList cells;
    for (int c : cols)
        cells << textCell(caption(model, c));
    lines << cells.join(QLatin1Char('\t'));
    for (int r = 0; r < model.rowCount(); ++r) {
        cells.clear();
        for (int c : cols)
            cells << textCell(text(value(model, r, c)));
        lines << cells.join(QLatin1Char('\t'));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// There is no header row: each field carries its caption as its name attribute, and numbers are
// marked type="number".
QByteArray xml(const QAbstractItemModel &model, const QList<int> &cols, const QString &title)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("table"));
    // Unlike the HTML page, the title appears only when it is not empty.
    if (!title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), title);
    for (int r = 0; r < model.rowCount(); ++r) {
        w.writeStartElement(QStringLiteral("row"));
        for (int c : cols) {
            const QVariant v = value(model, r, c);
            double number = 0;
            w.writeStartElement(QStringLiteral("field"));
            w.writeAttribute(QStringLiteral("name"), caption(model, c));
            if (asNumber(v, &number))
                w.writeAttribute(QStringLiteral("type"), QStringLiteral("number"));
            w.writeCharacters(text(v));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Whole or not at all, and readable by its owner only, also where an earlier file of the name
// was open to others.
bool save(const QString &path, const QByteArray &data, QString *error)
{
    QString reason;
    // The file is written with owner-only access even when a file of that name already exists with
    // wider rights.
    if (saveFileAtomically(path, data, &reason, FileAccess::OwnerOnly))
        return true;
    if (error)
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(reason);
    return false;
}

} // namespace

bool formatForFile(const QString &fileName, Format *format)
{
    // The extension is compared in lower case, so "Liste.XLSX" gives Xlsx; an unknown extension
    // returns false and leaves *format as it was.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        *format = Format::Xlsx;
    else if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        *format = Format::Html;
    else if (ext == QLatin1String("txt"))
        *format = Format::Text;
    else if (ext == QLatin1String("xml"))
        *format = Format::Xml;
    else
        return false;
    return true;
}

bool write(const QAbstractItemModel &model, const QString &path, Format format, const QList<int> &columns,
           const QString &title, QString *error)
{
    const QList<int> cols = columnsToWrite(model, columns);
    switch (format) {
    case Format::Xlsx:
        return writeXlsx(model, path, cols, title, error);
    case Format::Html:
        return save(path, html(model, cols, title), error);
    case Format::Text:
        return save(path, plainText(model, cols), error);
    case Format::Xml:
        return save(path, xml(model, cols, title), error);
    }
    // Reached only for a Format value that none of the cases names.
    return false;
}

} // namespace GridExport
