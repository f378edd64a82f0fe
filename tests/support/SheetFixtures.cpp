/*
 * Writes and reads spreadsheet fixtures. An xlsx is written cell by cell with libxlsxwriter, and a
 * zip is built from named parts with libzip, which also reads one part back. The file also holds
 * the advance-payment rows and the path of a stored xls.
 */
#include "tests/support/SheetFixtures.h"

#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <xlsxwriter.h>
#include <zip.h>

bool writeXlsx(const QString &path, const QList<QVariantList> &rows, const QString &numberFormat, bool constantMemory,
               const QString &dateFormat)
{
    // In constant_memory mode rows must be written in order, which the loops below do, row by row
    // and left to right.
    lxw_workbook_options opt = {};
    opt.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray yol = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new_opt(yol.constData(), &opt);
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sayfa1");
    // Dates need a number format to show as dates; dateFormat applies to every date cell.
    lxw_format *tarih = workbook_add_format(wb);
    format_set_num_format(tarih, dateFormat.toUtf8().constData());
    lxw_format *sayi = nullptr;
    if (!numberFormat.isEmpty()) {
        sayi = workbook_add_format(wb);
        format_set_num_format(sayi, numberFormat.toUtf8().constData());
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            // An invalid QVariant leaves the cell empty, and an empty QVariantList leaves a whole
            // blank row.
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                // Only the day is kept; the time is midnight.
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, tarih);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::LongLong) {
                // Int, LongLong and Double values become numbers with numberFormat, or with the
                // default format when numberFormat is empty and sayi stays null. Every other type,
                // such as "1250,50", is written as text.
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), sayi);
            } else {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close writes the file and frees the workbook; its result is the only write error
    // reported.
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool writeZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    QFile::remove(path);
    int hata = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hata);
    if (!z)
        return false;
    // The sources take copies that live until the archive is written.
    QList<QByteArray> kopyalar;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        kopyalar << it.value();
        zip_source_t *s = zip_source_buffer(z, kopyalar.last().constData(), zip_uint64_t(kopyalar.last().size()), 0);
        // On failure the unused source is freed and the archive discarded. Since the old file was
        // removed first, no archive is left behind.
        if (!s || zip_file_add(z, it.key().toUtf8().constData(), s, ZIP_FL_OVERWRITE) < 0) {
            if (s)
                zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    // zip_close writes the archive. The parts go in the map's order, which is by name.
    return zip_close(z) == 0;
}

QByteArray zipPart(const QString &path, const QString &name)
{
    int hata = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &hata);
    if (!z)
        return {};
    QByteArray veri;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size from zip_stat sizes the buffer. A part that is missing, has no size or reads short
    // gives an empty array.
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *f = zip_fopen(z, name.toUtf8().constData(), 0)) {
            veri.resize(qsizetype(st.size));
            if (zip_fread(f, veri.data(), st.size) != zip_int64_t(st.size))
                veri.clear();
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return veri;
}

// Rows of an advance sheet: a header, then cases for the importer. They include a card with
// leading zeros, an amount as Turkish text, numeric amounts, an empty card, a card text with
// quotes, a row with no date and a grouped amount. Blank runs separate the later rows.
QList<QVariantList> avansSatirlari()
{
    const QVariant bos;
    QList<QVariantList> l = {
        {"Kart No", "Sicil No", "Adı", "Soyadı", "Tarih", "Tutar"},
        {"00457", "S-1", "Ali", "Yılmaz", QDate(2024, 3, 5), "1250,50"},
        {"1002", "S-2", "Ayşe", "Kaya", QDate(2024, 3, 6), 300.25},
        {bos, "S-3", "Boş", "Kart", QDate(2024, 3, 6), 100.0},
        {"1' OR '1'='1", "S-4", "Kötü", "Metin", QDate(2024, 3, 6), 50.0},
        {"1002", "S-2", "Ayşe", "Kaya", bos, 75.0},
    };
    // Nine blank rows, so the next two data rows are the 16th and 17th rows of the sheet.
    for (int i = 0; i < 9; ++i)
        l << QVariantList{};
    l << QVariantList{"1002", "S-2", "Ayşe", "Kaya", QDate(2024, 3, 7), "1.250,50"};
    l << QVariantList{"1003", "S-9", "Yok", "Kişi", QDate(2024, 3, 7), 10.0};
    // Ten blank rows put the last data row at the 28th row, index 27.
    for (int i = 0; i < 10; ++i)
        l << QVariantList{};
    l << QVariantList{"1002", "S-2", "Ayşe", "Kaya", QDate(2024, 3, 8), 999.0};
    return l;
}

QString avansXls()
{
    return sourcePath(QStringLiteral("tests/support/sheets/avans.xls"));
}
