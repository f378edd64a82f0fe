// The sheet reader: number formats shown as a Turkish spreadsheet shows them, .xlsx workbooks
// (shared and inline strings, formulas' stored values, dates of both scales, booleans and errors,
// parts found through the package relations) and the .xls fixture, and the refusals.
#include "platform/sheets/Sheet.h"
#include "tests/support/Dosya.h"
#include "tests/support/SheetFixtures.h"

#include <QTemporaryDir>
#include <QtTest>
#include <xlsxwriter.h>

using Sheets::Cell;

// Every slot shares the single temporary directory in m_dir for the whole run, so each test writes
// under its own file name (yazici.xlsx, satirici.xlsx, elle.xlsx, red_<tag>.xlsx) and files from
// one slot never meet another's.
class tst_Sheets : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void dateScale();
    void xlsxFromAWriter();
    void xlsxInlineStrings();
    void xlsxByHand();
    void xlsFixture();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir m_dir;
    // Joins a bare name into m_dir; only xlsxFromAWriter checks that the directory was actually
    // made.
    QString yol(const QString &ad) const { return m_dir.filePath(ad); }
};

void tst_Sheets::formats_data()
{
    // Each row gives a raw value, a format code, the text the formatter must produce (decimal
    // comma, dot grouping) and whether the code must be reported as a date format.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("date");

    QTest::newRow("general decimal comma") << 1250.5 << "General"
                                           << "1250,5" << false;
    // 0.1 + 0.2 is 0.30000000000000004 in binary; General keeps 15 significant digits, so the tail
    // vanishes and "0,3" is shown.
    QTest::newRow("general 15 digits") << 0.1 + 0.2 << "General"
                                       << "0,3" << false;
    QTest::newRow("general negative") << -42.0 << "General"
                                      << "-42" << false;
    // 1e20 has too many digits for General's fixed form, so it switches to the exponent form
    // "1E+20".
    QTest::newRow("general huge") << 1e20 << "General"
                                  << "1E+20" << false;
    QTest::newRow("grouped two decimals") << 1250.5 << "#,##0.00"
                                          << "1.250,50" << false;
    QTest::newRow("grouped rounded") << 1234567.891 << "#,##0"
                                     << "1.234.568" << false;
    // 2.675 is stored as 2.67499999…; cutting to 15 significant digits first gives 2.675, which
    // then rounds up to "2,68" rather than "2,67".
    QTest::newRow("rounding on 15 digits") << 2.675 << "0.00"
                                           << "2,68" << false;
    QTest::newRow("leading zeros") << 457.0 << "00000"
                                   << "00457" << false;
    QTest::newRow("percent") << 0.125 << "0.0%"
                             << "12,5%" << false;
    QTest::newRow("negative sign") << -3.5 << "0.00"
                                   << "-3,50" << false;
    // With a second section, negatives use it and the sign is not printed; the parentheses in the
    // code carry it, so -3.5 shows "(3,50)".
    QTest::newRow("negative section") << -3.5 << "0.00;(0.00)"
                                      << "(3,50)" << false;
    // A third section is used for exactly zero; here it is only the quoted literal, so no digits
    // appear.
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;\"Yok\""
                                  << "Yok" << false;
    QTest::newRow("currency literal") << 1250.5 << "#,##0.00\\ \"₺\""
                                      << "1.250,50 ₺" << false;
    // From the bracketed part only the symbol before the dash is printed; the escaped space
    // follows it, giving "€ 9,50".
    QTest::newRow("bracketed currency") << 9.5 << "[$€-407]\\ #,##0.00"
                                        << "€ 9,50" << false;
    // A comma after the last digit placeholder divides by a thousand: 1500000 becomes 1500,
    // grouped as "1.500", then the literal " bin".
    QTest::newRow("scaled by a thousand") << 1500000.0 << "#,##0,\" bin\""
                                          << "1.500 bin" << false;
    // 12345.678 is 1.2345678 × 10^4; two decimals and a two-digit exponent give "1,23E+04".
    QTest::newRow("scientific") << 12345.678 << "0.00E+00"
                                << "1,23E+04" << false;
    // Optional decimals print only the digits needed: 7.5 shows one, and no trailing separator is
    // left for whole numbers.
    QTest::newRow("optional decimals") << 7.5 << "0.##"
                                       << "7,5" << false;
    // Colour brackets are dropped; the negative section writes its own minus, so -2 shows "-2" and
    // not "--2".
    QTest::newRow("colour ignored") << -2.0 << "[Red]0;[Blue]-0"
                                    << "-2" << false;
    QTest::newRow("text format shows the number") << 12.0 << "@"
                                                  << "12" << false;
    // On the 1900 scale serial 45356 is 5 March 2024; the later date rows reuse that serial.
    QTest::newRow("short date") << 45356.0 << "dd.mm.yyyy"
                                << "05.03.2024" << true;
    // The built-in format number 14 must give the same day.month.year text as the explicit code
    // above.
    QTest::newRow("builtin 14") << 45356.0 << Sheets::builtinFormat(14) << "05.03.2024" << true;
    // 0.75 of a day is 18 hours, so the time part shows "18:00" after the month name.
    QTest::newRow("month name and time") << 45356.75 << "d mmmm yyyy hh:mm"
                                         << "5 Mart 2024 18:00" << true;
    QTest::newRow("weekday") << 45356.0 << "dddd, d mmm yy"
                             << "Salı, 5 Mar 24" << true;
    // 0.5 + 7/1440 is noon plus seven minutes; "mm" after "h" must be read as minutes, not the
    // month, and the AM/PM marker is replaced by the text the expected value shows.
    QTest::newRow("minutes after hours") << 0.5 + 7.0 / 1440 << "h:mm AM/PM"
                                         << "12:07 ÖS" << true;
    // 65/86400 of a day is 65 seconds; "mm" before "ss" is minutes, giving "01:05".
    QTest::newRow("minutes before seconds") << 65.0 / 86400 << "mm:ss"
                                            << "01:05" << true;
    // Bracketed hours do not wrap at 24: 1.5 days shows as 36 hours.
    QTest::newRow("elapsed hours") << 1.5 << "[h]:mm"
                                   << "36:00" << true;
    // 1.25/86400 of a day is 1.25 seconds; ".00" after seconds shows hundredths with a decimal
    // comma.
    QTest::newRow("fraction of seconds") << 1.25 / 86400 << "ss.00"
                                         << "01,25" << true;
}

void tst_Sheets::formats()
{
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(bool, date);
    // The flag starts as the opposite of the expected answer, so the final comparison only passes
    // if formatNumber actually writes it.
    bool tarih = !date;
    QCOMPARE(Sheets::formatNumber(value, code, &tarih), shown);
    QCOMPARE(tarih, date);
}

void tst_Sheets::dateScale()
{
    // The 1900 scale counts a 29 February 1900 that never was.
    QCOMPARE(Sheets::serialToDateTime(1).date(), QDate(1900, 1, 1));
    // Serial 60 is the nonexistent 29 February, so 59 and 61 land on either side of it.
    QCOMPARE(Sheets::serialToDateTime(59).date(), QDate(1900, 2, 28));
    QCOMPARE(Sheets::serialToDateTime(61).date(), QDate(1900, 3, 1));
    // 0.999999 of a day is only about 86 ms short of midnight; the expected value shows the time
    // rounded up into the next day, not cut to 23:59:59.
    QCOMPARE(Sheets::serialToDateTime(45356.999999), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    // Negative serials have no date and give an invalid value.
    QVERIFY(!Sheets::serialToDateTime(-1).isValid());
}

void tst_Sheets::xlsxFromAWriter()
{
    QVERIFY(m_dir.isValid());
    const QString p = yol("yazici.xlsx");
    {
        lxw_workbook *wb = workbook_new(QFile::encodeName(p).constData());
        // This sheet stays empty and the data sheet is made active below; readSheet with no index
        // still reads this first sheet, as the empty result proves.
        workbook_add_worksheet(wb, "Önce"); // the first sheet is read, not the active one
        lxw_worksheet *ws = workbook_add_worksheet(wb, "İkinci");
        lxw_format *para = workbook_add_format(wb);
        format_set_num_format(para, "#,##0.00");
        lxw_format *tarih = workbook_add_format(wb);
        format_set_num_format(tarih, "dd.mm.yyyy");
        lxw_format *kart = workbook_add_format(wb);
        format_set_num_format(kart, "00000");
        // The writer counts rows and columns from 0 while the reader's text() and cell() count
        // from 1, so writer (0,0) is reader (1,1).
        worksheet_write_string(ws, 0, 0, "Kart No", nullptr);
        worksheet_write_string(ws, 0, 1, "Şükrü Öztürk", nullptr);
        worksheet_write_number(ws, 1, 0, 457, kart);
        worksheet_write_number(ws, 1, 1, 1250.5, para);
        lxw_datetime dt = {2024, 3, 5, 0, 0, 0};
        worksheet_write_datetime(ws, 1, 2, &dt, tarih);
        // The formula carries a cached result of 2501; the reader returns that stored value, with
        // no evaluation.
        worksheet_write_formula_num(ws, 1, 3, "=B2*2", nullptr, 2501);
        worksheet_write_boolean(ws, 1, 4, 1, nullptr);
        worksheet_write_string(ws, 1, 5, "  boşluklu  ", nullptr);
        // Writer row 4 is reader row 5, so rowCount() is 5 even though rows 3 and 4 are empty;
        // column index 5 gives columnCount() 6.
        worksheet_write_number(ws, 4, 1, 0.1 + 0.2, nullptr);
        worksheet_activate(ws);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
    }
    Sheets::Sheet s;
    QString e;
    QVERIFY2(Sheets::readSheet(p, &s, &e), qPrintable(e));
    QCOMPARE(s.name, QStringLiteral("Önce"));
    QCOMPARE(s.rowCount(), 0);
    // The same Sheet is reused; the second read with index 1 must replace the first sheet's
    // contents entirely.
    QVERIFY2(Sheets::readSheet(p, &s, &e, 1), qPrintable(e));
    QCOMPARE(s.name, QStringLiteral("İkinci"));
    QCOMPARE(s.rowCount(), 5);
    QCOMPARE(s.columnCount(), 6);
    QCOMPARE(s.text(1, 2), QStringLiteral("Şükrü Öztürk"));
    const Cell &kart = s.cell(2, 1);
    QCOMPARE(kart.type, Cell::Number);
    // text holds what the format shows, value the plain number with a dot, so "00457" and "457"
    // differ.
    QCOMPARE(kart.text, QStringLiteral("00457"));
    QCOMPARE(kart.value, QStringLiteral("457"));
    QCOMPARE(s.text(2, 2), QStringLiteral("1.250,50"));
    QCOMPARE(s.cell(2, 2).value, QStringLiteral("1250.5"));
    const Cell &tarih = s.cell(2, 3);
    QCOMPARE(tarih.type, Cell::Date);
    QCOMPARE(tarih.text, QStringLiteral("05.03.2024"));
    // A date cell keeps its ISO form in value, whatever its display format.
    QCOMPARE(tarih.value, QStringLiteral("2024-03-05"));
    QCOMPARE(tarih.dateTime().date(), QDate(2024, 3, 5));
    QCOMPARE(s.text(2, 4), QStringLiteral("2501"));
    QCOMPARE(s.cell(2, 5).type, Cell::Boolean);
    QCOMPARE(s.text(2, 5), QStringLiteral("DOĞRU"));
    QCOMPARE(s.text(2, 6), QStringLiteral("  boşluklu  "));
    QCOMPARE(s.cell(5, 2).value, QStringLiteral("0.3"));
    QVERIFY(s.cell(3, 1).isEmpty());
    // A column far past columnCount() reads as an empty cell rather than failing.
    QVERIFY(s.cell(2, 99).isEmpty());
}

void tst_Sheets::xlsxInlineStrings()
{
    const QString p = yol("satirici.xlsx");
    QVERIFY(writeXlsx(p, avansSatirlari(), QString(), true));
    // Looking into the raw sheet part proves the strings really are inline, so the reads below
    // cannot be passing through a shared-string table.
    QVERIFY(zipPart(p, "xl/worksheets/sheet1.xml").contains("inlineStr"));
    Sheets::Sheet s;
    QString e;
    QVERIFY2(Sheets::readSheet(p, &s, &e), qPrintable(e));
    QCOMPARE(s.text(2, 1), QStringLiteral("00457"));
    // A leading-zero number written as text stays Text with its zeros, not the number 457.
    QCOMPARE(s.cell(2, 1).type, Cell::Text);
    QCOMPARE(s.text(2, 6), QStringLiteral("1250,50"));
    QCOMPARE(s.text(3, 6), QStringLiteral("300,25"));
    // Quotes and equals signs come back verbatim.
    QCOMPARE(s.text(5, 1), QStringLiteral("1' OR '1'='1"));
    QCOMPARE(s.rowCount(), 28);
}

void tst_Sheets::xlsxByHand()
{
    // What other writers do: the workbook elsewhere, an absolute target, no cell references, the
    // 1904 scale, string formulas, errors, ISO dates, rich text with phonetic runs, escapes.
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"kitap/Calisma.xml\"/></Relationships>";
    // Prefixed element names, the 1904 scale, and a sheet whose relationship id (R9) has nothing
    // to do with its sheetId (7).
    const QByteArray kitap =
        "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><x:workbookPr "
        "date1904=\"true\"/><x:sheets><x:sheet name=\"Veri\" sheetId=\"7\" r:id=\"R9\"/></x:sheets></x:workbook>";
    // Three kinds of target: the worksheet absolute from the package root, shared strings relative
    // to the workbook's folder, and styles one level up, all matching the zip entries written
    // below.
    const QByteArray kitapRels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"R9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"/sayfalar/s.xml\"/>"
        "<Relationship Id=\"R2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"metin.xml\"/>"
        "<Relationship Id=\"R3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "styles\" Target=\"../stil.xml\"/></Relationships>";
    // Rich-text runs are joined ("zen" + "gin"), the phonetic run is dropped, and the _x000D_
    // escape becomes a carriage return.
    const QByteArray metin =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>düz</t></si><si><r><t>zen</t></r><r><rPr><b/></rPr><t>gin</t></r><rPh><t>FONETİK</t></rPh></si>"
        "<si><t>satır_x000D_sonu</t></si></sst>";
    // A cell's s attribute indexes cellXfs: 0 is general, 1 the custom code 170, 2 built-in 4; the
    // cellStyleXfs entry must not be what s picks.
    const QByteArray stil =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts><numFmt numFmtId=\"170\" formatCode=\"d/m/yyyy\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"2\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"170\"/><xf numFmtId=\"4\"/></cellXfs></styleSheet>";
    // Rows without r follow one another from 1 and cells without r fill successive columns; r="5"
    // jumps ahead, and the final styled cell has no value.
    const QByteArray sayfa =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>"
        "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>"
        "<row><c s=\"1\"><v>0</v></c><c s=\"2\"><f>A1</f><v>1234.5</v></c><c t=\"str\"><f>\"a\"&amp;\"b\"</f>"
        "<v>ab</v></c><c t=\"e\"><v>#DIV/0!</v></c><c t=\"d\" s=\"1\"><v>2024-03-05T00:00:00</v></c></row>"
        "<row r=\"5\"><c r=\"C5\" t=\"b\"><v>0</v></c><c s=\"2\"/></row>"
        "</sheetData></worksheet>";
    const QString p = yol("elle.xlsx");
    QVERIFY(writeZip(p, {{"_rels/.rels", rels},
                         {"kitap/Calisma.xml", kitap},
                         {"kitap/_rels/Calisma.xml.rels", kitapRels},
                         {"kitap/metin.xml", metin},
                         {"stil.xml", stil},
                         {"sayfalar/s.xml", sayfa}}));
    Sheets::Sheet s;
    QString e;
    QVERIFY2(Sheets::readSheet(p, &s, &e), qPrintable(e));
    QCOMPARE(s.name, QStringLiteral("Veri"));
    QCOMPARE(s.text(1, 1), QStringLiteral("düz"));
    QCOMPARE(s.text(1, 2), QStringLiteral("zengin"));
    QCOMPARE(s.text(1, 3), QStringLiteral("satır\rsonu"));
    // Day 0 of the 1904 scale.
    QCOMPARE(s.cell(2, 1).type, Cell::Date);
    // Serial 0 on the 1904 scale is 1 January 1904, shown with the custom d/m/yyyy code.
    QCOMPARE(s.text(2, 1), QStringLiteral("1/1/1904"));
    QCOMPARE(s.cell(2, 1).value, QStringLiteral("1904-01-01"));
    QCOMPARE(s.text(2, 2), QStringLiteral("1.234,50"));
    QCOMPARE(s.text(2, 3), QStringLiteral("ab"));
    QCOMPARE(s.cell(2, 4).type, Cell::Error);
    QCOMPARE(s.text(2, 4), QStringLiteral("#DIV/0!"));
    // An ISO-dated cell is formatted with its style like any date, day first.
    QCOMPARE(s.text(2, 5), QStringLiteral("5/3/2024"));
    QCOMPARE(s.text(5, 3), QStringLiteral("YANLIŞ"));
    // A cell with a style but no value still counts as empty.
    QVERIFY(s.cell(5, 4).isEmpty());
    QCOMPARE(s.rowCount(), 5);
}

void tst_Sheets::xlsFixture()
{
    Sheets::Sheet s;
    QString e;
    QVERIFY2(Sheets::readSheet(avansXls(), &s, &e), qPrintable(e));
    QCOMPARE(s.name, QStringLiteral("Avans"));
    // The .xls fixture has as many rows as the inline-string workbook, as the same data in the
    // older format.
    QCOMPARE(s.rowCount(), 28);
    QCOMPARE(s.text(1, 3), QStringLiteral("Adı"));
    QCOMPARE(s.cell(2, 1).type, Cell::Text);
    QCOMPARE(s.text(2, 1), QStringLiteral("00457"));
    QCOMPARE(s.text(2, 4), QStringLiteral("Yılmaz"));
    QCOMPARE(s.cell(2, 5).type, Cell::Date);
    QCOMPARE(s.text(2, 5), QStringLiteral("05.03.2024"));
    QCOMPARE(s.cell(2, 5).value, QStringLiteral("2024-03-05"));
    QCOMPARE(s.cell(2, 5).dateTime().date(), QDate(2024, 3, 5));
    QCOMPARE(s.text(2, 6), QStringLiteral("1250,50"));
    QCOMPARE(s.cell(3, 6).type, Cell::Number);
    QCOMPARE(s.text(3, 6), QStringLiteral("300,25"));
    QCOMPARE(s.cell(3, 6).value, QStringLiteral("300.25"));
    // Empty rows inside the data read as empty cells.
    QVERIFY(s.cell(4, 1).isEmpty());
    QVERIFY(s.cell(10, 1).isEmpty());
    QCOMPARE(s.text(28, 6), QStringLiteral("999"));
}

void tst_Sheets::refusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // Each row must fail with its own message, checked by substring; the empty row writes no file
    // at all.
    QTest::newRow("no file") << QByteArray() << "Dosya bulunamadı";
    QTest::newRow("text") << QByteArray("Kart;Tutar\n1;2\n") << "bir Excel çalışma kitabı değil";
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04 bozuk paket") << "zip paketi açılamadı";
    // A short hex header padded with 600 zero bytes.
    QTest::newRow("broken ole") << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0')
                                << "Excel dosyası açılamadı";
}

void tst_Sheets::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const QString p = yol(QStringLiteral("red_%1.xlsx").arg(QTest::currentDataTag()));
    if (!content.isEmpty())
        QVERIFY(dosyaYaz(p, content));
    Sheets::Sheet s;
    // Pre-filling the sheet makes the final rowCount() of 0 prove that a failed read clears old
    // contents.
    s.setCell(1, 1, {Cell::Text, "eski", "eski", 0});
    QString e;
    QVERIFY(!Sheets::readSheet(p, &s, &e));
    QVERIFY2(e.contains(error), qPrintable(e));
    QCOMPARE(s.rowCount(), 0);
}

QTEST_GUILESS_MAIN(tst_Sheets)
#include "tst_sheets.moc"
