/*
 * Writes a fixed sample model in each export format, reads each file back with a small reader of
 * its own, and compares the cells with the texts the model shows. The xlsx reader opens the
 * archive with libzip and walks the sheet XML. The HTML reader uses regular expressions, the text
 * reader splits on CRLF and tab, and the XML reader collects field elements. Other slots drive the
 * grid over a plain item model: the filter row, combined and cleared filters, Turkish sorting, and
 * an export that follows hidden, moved and sorted columns. The last test maps file extensions to
 * formats. Files are written into one temporary directory that lives as long as the test object.
 */
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <zip.h>

using Grid = QList<QStringList>;
// Registers the enum as a metatype so that QTest::addColumn and QFETCH can carry it through the
// data rows.
Q_DECLARE_METATYPE(GridExport::Format)

namespace {

// Returns the bytes of one named entry in a zip archive, or an empty array when the archive cannot
// be opened or has no such entry. The size that zip_stat reports sizes the buffer before a single
// read.
QByteArray zipEntry(const QString &path, const char *name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, name, 0)) {
            data.resize(qsizetype(st.size));
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
    }
    // Runs whether or not the entry was found, so the archive handle is released on every path
    // after a successful open.
    zip_close(z);
    return data;
}

// Turns a cell reference into a zero-based column by reading its leading letters as a base-26
// number with A as 1, stopping at the first digit. "C7" gives 3 - 1 = 2, and "AB12" gives 1*26 + 2
// = 28, less one is 27.
int columnOf(const QString &ref)
{
    int col = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        col = col * 26 + (ch.unicode() - 'A' + 1);
    }
    // A reference with no leading letters gives -1.
    return col - 1;
}

// Reads the first sheet back: the cells' texts, and which cells are stored as numbers.
Grid readXlsx(const QString &path, QSet<QPair<int, int>> *numbers)
{
    // Shared strings in the order of their si elements; a cell of type "s" stores an index into
    // this list. IncludeChildElements also gathers the text of rich-text runs inside an si.
    QStringList shared;
    QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si"))
            shared << ss.readElementText(QXmlStreamReader::IncludeChildElements);
    Grid grid;
    QXmlStreamReader sh(zipEntry(path, "xl/worksheets/sheet1.xml"));
    // v is nested inside c, and c inside row, so the last row and cell seen tell where each value
    // belongs.
    int row = -1, col = -1;
    QString type;
    while (!sh.atEnd()) {
        sh.readNext();
        if (!sh.isStartElement())
            continue;
        if (sh.name() == QLatin1String("row")) {
            // The r attribute of a row is 1-based, so row 1 in the sheet becomes grid row 0.
            row = sh.attributes().value(QLatin1String("r")).toInt() - 1;
        } else if (sh.name() == QLatin1String("c")) {
            col = columnOf(sh.attributes().value(QLatin1String("r")).toString());
            type = sh.attributes().value(QLatin1String("t")).toString();
        } else if (sh.name() == QLatin1String("v")) {
            const QString v = sh.readElementText();
            // The grid grows only up to the cells that have a value, so a cell absent from the
            // sheet leaves a row shorter or a gap filled with an empty string.
            while (grid.size() <= row)
                grid.append(QStringList());
            while (grid[row].size() <= col)
                grid[row].append(QString());
            // QList::value returns an empty string for an index outside the shared list.
            grid[row][col] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
            // A cell with no t attribute holds a number in the sheet, so its position is recorded
            // for the number check.
            if (type.isEmpty())
                numbers->insert({row, col});
        }
    }
    return grid;
}

// The "&amp;" entity is replaced last, so "&amp;lt;" comes out as the text "&lt;" and not as "<".
QString unescape(QString s)
{
    return s.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

Grid readHtml(const QByteArray &data)
{
    Grid grid;
    // The lazy (.*?) stops each match at the first closing tag, and th and td cells count alike.
    // Without DotMatchesEverything, a row or cell that spans a line break does not match.
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"));
    for (auto r = tr.globalMatch(QString::fromUtf8(data)); r.hasNext();) {
        QStringList cells;
        const QString row = r.next().captured(1);
        for (auto c = cell.globalMatch(row); c.hasNext();)
            cells << unescape(c.next().captured(1));
        grid << cells;
    }
    return grid;
}

// Rows end in CRLF and cells are separated by tabs. A final CRLF leaves one empty trailing
// element, which is dropped: "A\tB\r\n" gives one row, ["A", "B"].
Grid readText(const QByteArray &data)
{
    Grid grid;
    QStringList lines = QString::fromUtf8(data).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        grid << line.split(QLatin1Char('\t'));
    return grid;
}

// Each field element gives one cell. Its name attribute is collected only while the grid is empty,
// so the first row also supplies the header. That header is added just before the first row's
// cells, and a document with no row elements gives an empty grid.
Grid readXml(const QByteArray &data)
{
    Grid grid;
    QStringList header, cells;
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("field")) {
            if (grid.isEmpty())
                header << x.attributes().value(QLatin1String("name")).toString();
            cells << x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            if (grid.isEmpty())
                grid << header;
            grid << cells;
            cells.clear();
        }
    }
    return grid;
}

// If the file cannot be opened, readAll gives empty data, so the reader returns an empty grid and
// the comparison fails.
QByteArray fileData(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Names with Turkish letters and markup, whole and fractional numbers, a card number too long
// for a double, an empty cell and a value with a tab in it.
void fill(QStandardItemModel &m)
{
    // Four columns. The expected grids in the tests below use these captions as their first row.
    m.setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("Sicil"), QStringLiteral("Tutar"),
                                 QStringLiteral("Kart")});
    // The third row's empty QVariant becomes the empty cell. "00123" is given as a string so its
    // leading zeros must survive any number detection.
    const QList<QVariantList> rows = {
        {QStringLiteral("Ayşe <b>&"), 12, 10.5, qlonglong(12345678901234567)},
        {QStringLiteral("İsmail"), 7, 0.1, qlonglong(42)},
        {QStringLiteral("ILGAZ Şen"), 30, QVariant(), QStringLiteral("00123")},
    };
    for (const QVariantList &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *it = new QStandardItem;
            // The raw variant goes into DisplayRole, so the export sees an int, a double, a
            // qlonglong or a string rather than ready-made text.
            it->setData(v, Qt::DisplayRole);
            items << it;
        }
        m.appendRow(items);
    }
}

} // namespace

// m_dir lives for the whole run. Data rows that reuse a file name overwrite the earlier file.
class TestDataGrid : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // One row per format, each with its own file name inside the temporary directory.
    void exportReadsBack_data()
    {
        QTest::addColumn<GridExport::Format>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << GridExport::Format::Xlsx << "a.xlsx";
        QTest::newRow("html") << GridExport::Format::Html << "a.htm";
        QTest::newRow("text") << GridExport::Format::Text << "a.txt";
        QTest::newRow("xml") << GridExport::Format::Xml << "a.xml";
    }
    void exportReadsBack()
    {
        QFETCH(GridExport::Format, format);
        QFETCH(QString, file);
        QStandardItemModel m;
        fill(m);
        const QString path = m_dir.filePath(file);
        QString error;
        // If the write fails, the error text it filled in is printed with the failure.
        QVERIFY2(GridExport::write(m, path, format, {}, QStringLiteral("Liste"), &error), qPrintable(error));

        QSet<QPair<int, int>> numbers;
        Grid got;
        switch (format) {
        case GridExport::Format::Xlsx: got = readXlsx(path, &numbers); break;
        case GridExport::Format::Html: got = readHtml(fileData(path)); break;
        case GridExport::Format::Text: got = readText(fileData(path)); break;
        case GridExport::Format::Xml: got = readXml(fileData(path)); break;
        }
        // Every format must give the same texts. Numbers keep their written digits, so 0.1 stays
        // "0.1" and the long card number is not rounded. Markup and "&" come back unchanged, so
        // the HTML writer must escape them and the reader must undo the escaping.
        const Grid expected = {
            {"Adı", "Sicil", "Tutar", "Kart"},
            {"Ayşe <b>&", "12", "10.5", "12345678901234567"},
            {"İsmail", "7", "0.1", "42"},
            {"ILGAZ Şen", "30", "", "00123"},
        };
        if (format == GridExport::Format::Xlsx) {
            // An empty cell is not written at all; the row ends one short.
            Grid padded = got;
            for (QStringList &r : padded)
                while (r.size() < 4)
                    r << QString();
            QCOMPARE(padded, expected);
            // Row 0 is the header. In row 1, Sicil and Tutar are numbers, while the long card
            // number is expected as text. Row 2 has all three numeric columns stored as numbers,
            // 42 included. In row 3, only Sicil is a number, because the empty Tutar cell is
            // absent and "00123" is a string.
            const QSet<QPair<int, int>> expectedNumbers = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}};
            QCOMPARE(numbers, expectedNumbers);
        } else {
            // HTML, text and XML must match exactly, with the empty cell present as an empty
            // string.
            QCOMPARE(got, expected);
        }
    }

    // A cell holding a tab and CRLF must not split the row or the line. The expected "x y  z"
    // shows each of the three control characters turned into one space.
    void textExportKeepsRowsAndColumns()
    {
        QStandardItemModel m(1, 2);
        m.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
        m.setData(m.index(0, 0), QStringLiteral("x\ty\r\nz"));
        m.setData(m.index(0, 1), QStringLiteral("son"));
        const QString path = m_dir.filePath(QStringLiteral("tab.txt"));
        QVERIFY(GridExport::write(m, path, GridExport::Format::Text));
        QCOMPARE(readText(fileData(path)), Grid({{"A", "B"}, {"x y  z", "son"}}));
    }

    // Only the xlsx and text writers are checked against a path they cannot create.
    void unwritablePathFails_data()
    {
        QTest::addColumn<GridExport::Format>("format");
        QTest::newRow("xlsx") << GridExport::Format::Xlsx;
        QTest::newRow("text") << GridExport::Format::Text;
    }
    void unwritablePathFails()
    {
        QFETCH(GridExport::Format, format);
        QStandardItemModel m;
        fill(m);
        QString error;
        // The path lies inside two directories that do not exist. write must return false and
        // leave a non-empty error text.
        QVERIFY(!GridExport::write(m, m_dir.filePath(QStringLiteral("yok/yok/a.out")), format, {}, {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void filterRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no filter") << 0 << "" << QStringList{"Ayşe <b>&", "İsmail", "ILGAZ Şen"};
        QTest::newRow("part of a name") << 0 << "yşe" << QStringList{"Ayşe <b>&"};
        QTest::newRow("dotted capital folds to i") << 0 << "ism" << QStringList{"İsmail"};
        QTest::newRow("dotless capital folds to ı") << 0 << "ılgaz" << QStringList{"ILGAZ Şen"};
        QTest::newRow("i does not match dotless I") << 0 << "ilgaz" << QStringList{};
        QTest::newRow("number column") << 1 << "3" << QStringList{"ILGAZ Şen"};
        QTest::newRow("blank filter is no filter") << 1 << "  " << QStringList{"Ayşe <b>&", "İsmail", "ILGAZ Şen"};
    }
    void filterRow()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QStandardItemModel m;
        fill(m);
        DataGrid grid;
        grid.setModel(&m);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(grid.filterEdit(column));
        // insert adds the text to the editor as if typed, so the grid reacts to the edit's own
        // change signal.
        grid.filterEdit(column)->insert(text); // as typed; keyClicks cannot type Turkish letters
        QStringList shown;
        // sourceRow maps each shown row back to the model, so the names come out in the order the
        // view shows them.
        for (int r = 0; r < grid.shownRowCount(); ++r)
            shown << m.item(grid.sourceRow(r), 0)->text();
        QCOMPARE(shown, names);
    }

    void filtersCombineAndClear()
    {
        QStandardItemModel m;
        fill(m);
        DataGrid grid;
        grid.setModel(&m);
        // "a" matches all three names, "ILGAZ" by case folding, so the count stays 3.
        grid.setFilterText(0, QStringLiteral("a"));
        QCOMPARE(grid.shownRowCount(), 3);
        // Filters on different columns combine: only Sicil 7 contains "7", so one row is left.
        grid.setFilterText(1, QStringLiteral("7"));
        QCOMPARE(grid.shownRowCount(), 1);
        grid.clearFilters();
        QCOMPARE(grid.shownRowCount(), 3);
        // clearFilters empties the editors as well as the filtering.
        QVERIFY(grid.filterEdit(0)->text().isEmpty());
    }

    // The export follows the screen: filtered and sorted rows, hidden columns left out,
    // moved columns in their new place.
    void exportWritesWhatIsShown()
    {
        QStandardItemModel m;
        fill(m);
        DataGrid grid;
        grid.setModel(&m);
        // Hiding Kart and moving Tutar to the front gives the column order Tutar, Adı, Sicil.
        // Sicil is sorted descending.
        grid.view()->setColumnHidden(3, true);
        grid.view()->horizontalHeader()->moveSection(2, 0);
        grid.view()->sortByColumn(1, Qt::DescendingOrder);
        grid.setFilterText(0, QStringLiteral("a"));
        // "1" keeps only Sicil 12 among 12, 7 and 30, so one data row remains.
        grid.setFilterText(1, QStringLiteral("1"));
        const QString path = m_dir.filePath(QStringLiteral("shown.txt"));
        QVERIFY(grid.exportTo(path, GridExport::Format::Text));
        QCOMPARE(readText(fileData(path)), Grid({{"Tutar", "Adı", "Sicil"}, {"10.5", "Ayşe <b>&", "12"}}));
        grid.clearFilters();
        QVERIFY(grid.exportTo(path, GridExport::Format::Text));
        // mid(1) skips the header row. Unfiltered, the rows follow the descending Sicil sort, 30,
        // 12, 7, and the row with no amount starts with an empty cell.
        QCOMPARE(readText(fileData(path)).mid(1),
                 Grid({{"", "ILGAZ Şen", "30"}, {"10.5", "Ayşe <b>&", "12"}, {"0.1", "İsmail", "7"}}));
    }

    void sortsTurkishNames()
    {
        QStandardItemModel m;
        for (const char *ad : {"Demir", "Çelik", "Can", "İnce", "Ilgın", "Işık"})
            m.appendRow(new QStandardItem(QString::fromUtf8(ad)));
        DataGrid grid;
        grid.setModel(&m);
        // Until a sort is applied, view row 0 is model row 0.
        QCOMPARE(grid.sourceRow(0), 0); // model order until sorted
        grid.view()->sortByColumn(0, Qt::AscendingOrder);
        QStringList shown;
        for (int r = 0; r < grid.shownRowCount(); ++r)
            shown << m.item(grid.sourceRow(r))->text();
        QCOMPARE(shown, QStringList({"Can", "Çelik", "Demir", "Ilgın", "Işık", "İnce"}));
    }

    void formatByExtension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("known");
        QTest::addColumn<GridExport::Format>("format");
        // The extension is matched without regard to case, and both htm and html give Html.
        QTest::newRow("xlsx upper") << "A.XLSX" << true << GridExport::Format::Xlsx;
        QTest::newRow("htm") << "a.htm" << true << GridExport::Format::Html;
        QTest::newRow("html") << "a.html" << true << GridExport::Format::Html;
        QTest::newRow("txt") << "a.txt" << true << GridExport::Format::Text;
        QTest::newRow("xml") << "a.xml" << true << GridExport::Format::Xml;
        // An unknown extension must make formatForFile return false; got is not compared then.
        QTest::newRow("xls") << "a.xls" << false << GridExport::Format::Xlsx;
    }
    void formatByExtension()
    {
        QFETCH(QString, file);
        QFETCH(bool, known);
        QFETCH(GridExport::Format, format);
        // got starts from a defined value so that the comparison below never reads an unset enum.
        GridExport::Format got = GridExport::Format::Xlsx;
        QCOMPARE(GridExport::formatForFile(file, &got), known);
        if (known)
            QCOMPARE(got, format);
    }
};

// The test class is declared in this .cpp, so its moc output is included at the end of the file.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
