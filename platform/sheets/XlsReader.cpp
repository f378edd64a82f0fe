// .xls workbooks (Excel 97-2003) through libfreexl. The library gives each cell's value and
// tells dates from numbers, but no number formats: numbers are shown in the general format and
// dates as short dates.
#include "platform/sheets/SheetReaders.h"

#include <QFile>
#include <freexl.h>

namespace Sheets::Detail {

namespace {

// A date, date-time or time text of the library ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS",
// "HH:MM:SS") as a cell.
Cell tarihHucresi(const QString &metin, unsigned char tur)
{
    Cell c;
    c.type = Cell::Date;
    QDateTime zt;
    if (tur == FREEXL_CELL_TIME) {
        // A time alone is placed on 1899-12-30 and shown as HH:mm:ss; its value keeps that date
        // together with the time.
        zt = QDateTime(QDate(1899, 12, 30), QTime::fromString(metin, QStringLiteral("HH:mm:ss")));
        c.text = zt.time().toString(QStringLiteral("HH:mm:ss"));
    } else if (tur == FREEXL_CELL_DATETIME) {
        zt = QDateTime::fromString(metin, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date-time is shown to the minute; the seconds stay in value.
        c.text = zt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    } else {
        zt = QDateTime(QDate::fromString(metin, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        c.text = zt.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Text that does not parse in the form its type expects is kept unchanged as a Text cell.
    if (!zt.isValid()) {
        c.type = Cell::Text;
        c.text = c.value = metin;
        return c;
    }
    const qint64 gun = QDate(1899, 12, 30).daysTo(zt.date());
    // Days from 1899-12-30 become the serial, with one taken off below 61 because the 1900 scale
    // counts a 29 February 1900 as serial 60: 1900-01-01 is 2 days on and gets serial 1, while
    // 1900-03-01 is 61 days on and stays 61.
    c.number = double(gun < 61 ? gun - 1 : gun) + zt.time().msecsSinceStartOfDay() / 86400000.0;
    // Midnight drops the time from value, except for a time cell, whose value always keeps it.
    c.value = zt.time() == QTime(0, 0) && tur != FREEXL_CELL_TIME ? zt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                                  : zt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return c;
}

Cell sayiHucresi(double v)
{
    Cell c;
    c.type = Cell::Number;
    c.number = v;
    c.value = numberValue(v);
    c.text = formatNumber(v, QStringLiteral("General"));
    return c;
}

} // namespace

bool readXls(const QString &path, Sheet *sheet, QString *error, int sheetIndex)
{
    auto hata = [error](const QString &metin) {
        if (error)
            *error = metin;
        return false;
    };
    const void *h = nullptr;
    // When opening fails the library may still have set the handle, so it is closed here before
    // returning.
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        if (h)
            freexl_close(h);
        return hata(QStringLiteral("Excel dosyası açılamadı (bozuk ya da desteklenmeyen bir .xls): ") + path);
    }
    // From here on the guard closes the handle on every return.
    struct Kapat {
        const void *h;
        ~Kapat() { freexl_close(h); }
    } kapat{h};
    unsigned int bilgi = 0;
    // A workbook the library reports as password-protected is refused instead of read.
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &bilgi) == FREEXL_OK && bilgi == FREEXL_BIFF_OBFUSCATED)
        return hata(QStringLiteral("Excel dosyası parola ile korunuyor: ") + path);
    unsigned int sayfaSayisi = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sayfaSayisi) != FREEXL_OK || sheetIndex < 0 ||
        unsigned(sheetIndex) >= sayfaSayisi)
        return hata(QStringLiteral("Excel dosyasında çalışma sayfası yok: ") + path);
    // Cells are read from the active worksheet, so the index is selected first.
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK)
        return hata(QStringLiteral("Çalışma sayfası okunamadı: ") + path);
    const char *ad = nullptr;
    if (freexl_get_worksheet_name(h, static_cast<unsigned short>(sheetIndex), &ad) == FREEXL_OK && ad)
        sheet->name = QString::fromUtf8(ad);
    unsigned int satirlar = 0;
    unsigned short sutunlar = 0;
    if (freexl_worksheet_dimensions(h, &satirlar, &sutunlar) != FREEXL_OK)
        return hata(QStringLiteral("Çalışma sayfası okunamadı: ") + path);
    // The library counts rows and columns from 0 and the Sheet from 1, hence the +1 when storing.
    for (unsigned int r = 0; r < satirlar; ++r) {
        for (unsigned short k = 0; k < sutunlar; ++k) {
            FreeXL_CellValue v;
            // A cell the library cannot read is left empty rather than failing the sheet.
            if (freexl_get_cell_value(h, r, k, &v) != FREEXL_OK)
                continue;
            Cell c;
            switch (v.type) {
            case FREEXL_CELL_INT:
                c = sayiHucresi(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                c = sayiHucresi(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                c.type = Cell::Text;
                c.text = c.value = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                c = tarihHucresi(QString::fromLatin1(v.value.text_value), v.type);
                break;
            // Any other kind of cell is skipped and stays empty.
            default:
                continue;
            }
            sheet->setCell(int(r) + 1, int(k) + 1, c);
        }
    }
    return true;
}

} // namespace Sheets::Detail
