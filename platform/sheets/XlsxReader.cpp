// .xlsx workbooks: the package through libzip, its parts through QXmlStreamReader. The workbook
// part is found through the package relations, the worksheet through the workbook's, and the
// shared strings and the number formats of the cell styles through them too.
#include "platform/sheets/SheetReaders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

namespace Sheets::Detail {

namespace {

// A part of a package bigger than this is refused rather than unpacked into memory.
constexpr zip_uint64_t kEnBuyukParca = zip_uint64_t(512) << 20;

// Owns the zip handle of the package, opened read-only and discarded, never written back, when the
// object goes. A failed open leaves the handle null, and readXlsx checks acik before any other
// call.
class Paket
{
public:
    explicit Paket(const QString &yol)
    {
        int hata = 0;
        m_zip = zip_open(QFile::encodeName(yol).constData(), ZIP_RDONLY, &hata);
    }
    ~Paket()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    bool acik() const { return m_zip != nullptr; }
    bool var(const QString &ad) const { return zip_name_locate(m_zip, ad.toUtf8().constData(), ZIP_FL_NOCASE) >= 0; }
    // The part's bytes; false when it is missing, too big or damaged.
    bool oku(const QString &ad, QByteArray *veri, QString *neden) const
    {
        const zip_int64_t i = zip_name_locate(m_zip, ad.toUtf8().constData(), ZIP_FL_NOCASE);
        if (i < 0)
            return *neden = QStringLiteral("parça yok: ") + ad, false;
        zip_stat_t st;
        zip_stat_init(&st);
        // The size must be known to allocate the buffer at once.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return *neden = QStringLiteral("parça okunamadı: ") + ad, false;
        if (st.size > kEnBuyukParca)
            return *neden = QStringLiteral("parça çok büyük: ") + ad, false;
        zip_file_t *f = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
        if (!f)
            return *neden = QStringLiteral("parça açılamadı: ") + ad, false;
        // The buffer takes the whole part, then zip_fread fills it in as many pieces as it
        // returns.
        veri->resize(qsizetype(st.size));
        zip_int64_t okunan = 0;
        while (okunan < zip_int64_t(st.size)) {
            const zip_int64_t n = zip_fread(f, veri->data() + okunan, st.size - zip_uint64_t(okunan));
            // A read error or an early end stops the loop; the count check below then reports the
            // part as damaged.
            if (n <= 0)
                break;
            okunan += n;
        }
        zip_fclose(f);
        if (okunan != zip_int64_t(st.size))
            return *neden = QStringLiteral("parça bozuk: ") + ad, false;
        return true;
    }

    // An optional part: empty when it is not there or cannot be read.
    QByteArray okuVarsa(const QString &ad) const
    {
        QByteArray veri;
        QString neden;
        // An empty name, as when no relation names the part, gives empty bytes without a lookup.
        if (ad.isEmpty() || !oku(ad, &veri, &neden))
            veri.clear();
        return veri;
    }

private:
    zip_t *m_zip = nullptr;
};

struct Iliski {
    QString tur; // the relationship type's last word: "officeDocument", "worksheet", ...
    QString hedef;
};

// The part that a relation's target names, from the folder of the part that holds the relation.
QString hedefYolu(const QString &klasor, const QString &hedef)
{
    // A target starting with '/' counts from the package root; the slash is dropped to give the
    // entry's name.
    if (hedef.startsWith(u'/'))
        return hedef.mid(1);
    // A relative target is joined to the holder's folder and cleaned: from "xl/worksheets",
    // "../sharedStrings.xml" becomes "xl/sharedStrings.xml"; from the root, "xl/workbook.xml"
    // stays as it is.
    return QDir::cleanPath(klasor.isEmpty() ? hedef : klasor + u'/' + hedef);
}

QString klasoru(const QString &parca)
{
    // The folder of a part: "xl" for "xl/workbook.xml", empty for a part at the top of the
    // package.
    const int i = parca.lastIndexOf(u'/');
    return i < 0 ? QString() : parca.left(i);
}

// The relations of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"), by id.
QHash<QString, Iliski> iliskiler(const Paket &p, const QString &parca)
{
    QHash<QString, Iliski> l;
    const QString klasor = klasoru(parca);
    const QString ad = parca.mid(parca.lastIndexOf(u'/') + 1);
    // For an empty part name both folder and name are empty, giving "_rels/.rels", the relations
    // of the package itself, which readXlsx uses to find the workbook.
    const QString rels =
        (klasor.isEmpty() ? QString() : klasor + u'/') + QStringLiteral("_rels/") + ad + QStringLiteral(".rels");
    // A missing relations part gives no bytes, so the loop finds no element and the hash stays
    // empty.
    QXmlStreamReader x(p.okuVarsa(rels));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
            const auto a = x.attributes();
            const QString tur = a.value(QLatin1String("Type")).toString();
            const QString hedef = a.value(QLatin1String("Target")).toString();
            // Targets outside the package name no part, so external relations are left out.
            const bool dis = a.value(QLatin1String("TargetMode")).compare(QLatin1String("External")) == 0;
            // Only the type's last path segment is kept, e.g. ".../relationships/worksheet"
            // becomes "worksheet".
            if (!dis)
                l.insert(a.value(QLatin1String("Id")).toString(),
                         {tur.mid(tur.lastIndexOf(u'/') + 1), hedefYolu(klasor, hedef)});
        }
    }
    return l;
}

QString iliskiHedefi(const QHash<QString, Iliski> &l, const QString &tur)
{
    for (const Iliski &i : l)
        if (i.tur == tur)
            return i.hedef;
    return {};
}

// "_x000D_"-style escapes of characters that XML cannot carry.
QString kacisCoz(const QString &s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // An escape is seven characters, '_', 'x', four hex digits and '_': "_x0041_" becomes "A".
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort kod = s.mid(i + 2, 4).toUShort(&ok, 16);
            // When the four characters are not hex, the underscore is copied as it stands and the
            // scan goes on from the next character.
            if (ok) {
                r += QChar(kod);
                i += 6;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

// The text of the current element (an <si> or <is>): its <t> runs, without phonetic runs.
QString zenginMetin(QXmlStreamReader &x)
{
    const QStringView bitis = x.name();
    // The element's name is copied, since the reader moves on before the matching end tag is
    // compared with it.
    const QString bitisAdi = bitis.toString();
    QString s;
    // Depth of rPh elements around the reader; a <t> inside one is a phonetic run and is left out.
    int fonetik = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++fonetik;
            else if (x.name() == QLatin1String("t") && fonetik == 0)
                s += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh"))
                --fonetik;
            else if (x.name() == bitisAdi)
                break;
        }
    }
    return kacisCoz(s);
}

QStringList paylasilanMetinler(const Paket &p, const QString &parca)
{
    QStringList l;
    const QByteArray veri = p.okuVarsa(parca);
    QXmlStreamReader x(veri);
    while (!x.atEnd()) {
        x.readNext();
        // One entry per <si>, in order, so the list index is the number a t="s" cell holds.
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            l << zenginMetin(x);
    }
    return l;
}

// The number format code of each cell style (by the style's index).
QStringList stilBicimleri(const Paket &p, const QString &parca)
{
    QStringList l;
    const QByteArray veri = p.okuVarsa(parca);
    QHash<int, QString> ozel;
    QXmlStreamReader x(veri);
    bool hucreStilleri = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                const auto a = x.attributes();
                // Custom codes are kept by id; an xf can use one only if its numFmt came earlier
                // in the part.
                ozel.insert(a.value(QLatin1String("numFmtId")).toInt(),
                            a.value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                // Only xf elements inside cellXfs are taken, so the list index matches a cell's s
                // attribute.
                hucreStilleri = true;
            } else if (hucreStilleri && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                // An id without a custom code is a built-in one; a missing numFmtId reads as 0,
                // "General".
                l << (ozel.contains(id) ? ozel.value(id) : builtinFormat(id));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            hucreStilleri = false;
        }
    }
    return l;
}

// "BC12" -> column 55, row 12; false for a reference that is not one.
bool hucreAdresi(QStringView ref, int *satir, int *sutun)
{
    int k = 0, i = 0;
    for (; i < ref.size(); ++i) {
        // Letters are read case-blind as a base-26 number with A as 1: "BC" is 2 × 26 + 3 = 55.
        const char16_t h = ref[i].toUpper().unicode();
        if (h < u'A' || h > u'Z')
            break;
        k = k * 26 + (h - u'A' + 1);
        // Stopping past 16384 columns keeps a long run of letters from overflowing k.
        if (k > 16384)
            return false;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // There must be letters followed by a row of 1 or more: "A0", "12" and "B" are refused.
    if (i == 0 || !ok || k > 16384 || r < 1)
        return false;
    *satir = r;
    *sutun = k;
    return true;
}

Cell sayiHucresi(double v, const QString &bicim, bool tarih1904)
{
    Cell c;
    bool tarih = false;
    // The format code tells whether the number is a date; the text is first made from the
    // workbook's own serial.
    c.text = formatNumber(v, bicim, &tarih);
    c.number = v;
    if (tarih) {
        // Dates are kept on the 1900 scale whatever the workbook's own.
        if (tarih1904) {
            // On the 1904 scale serial 0 is 1904-01-01, which is serial 1462 on the 1900 scale, so
            // 1462 is added and the text made again from the shifted serial.
            c.number = v + 1462;
            c.text = formatNumber(c.number, bicim);
        }
        const QDateTime zt = serialToDateTime(c.number);
        // A date format on a serial that gives no valid date-time leaves a Number cell with the
        // text already formatted.
        if (zt.isValid()) {
            c.type = Cell::Date;
            c.value = zt.time() == QTime(0, 0) ? zt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                               : zt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return c;
        }
    }
    c.type = Cell::Number;
    c.value = numberValue(c.number);
    return c;
}

bool sayfaOku(const Paket &p, const QString &parca, const QStringList &metinler, const QStringList &bicimler,
              bool tarih1904, Sheet *sheet, QString *neden)
{
    QByteArray veri;
    if (!p.oku(parca, &veri, neden))
        return false;
    QXmlStreamReader x(veri);
    // Position of the last row and cell, kept so that a row or cell without an r attribute follows
    // the one before it.
    int satir = 0, sutun = 0;
    bool veriIcinde = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("sheetData"))
            veriIcinde = false;
        if (!x.isStartElement())
            continue;
        const QStringView ad = x.name();
        if (ad == QLatin1String("sheetData")) {
            veriIcinde = true;
        } else if (veriIcinde && ad == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            // A row without r is the next row; every row restarts the columns, so its first cell
            // without r is column 1.
            satir = r.isEmpty() ? satir + 1 : r.toInt();
            sutun = 0;
        } else if (veriIcinde && ad == QLatin1String("c")) {
            const auto a = x.attributes();
            int r = satir, k = sutun + 1;
            const QStringView ref = a.value(QLatin1String("r"));
            // A cell with an unreadable reference is skipped; its children are then passed over by
            // the outer loop, which acts only on sheetData, row and c.
            if (!ref.isEmpty() && !hucreAdresi(ref, &r, &k))
                continue;
            satir = r;
            sutun = k;
            const QString tur = a.value(QLatin1String("t")).toString();
            const int stil = a.value(QLatin1String("s")).toInt();
            QString v;
            bool degerVar = false;
            QString satirIci;
            bool satirIciVar = false;
            // Reads up to the cell's end tag, taking the <v> value and any inline <is> text.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement()) {
                    if (x.name() == QLatin1String("v")) {
                        v = x.readElementText();
                        degerVar = true;
                    } else if (x.name() == QLatin1String("is")) {
                        satirIci = zenginMetin(x);
                        satirIciVar = true;
                    }
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            Cell c;
            if (tur == QLatin1String("inlineStr")) {
                if (!satirIciVar)
                    continue;
                c.type = Cell::Text;
                c.text = c.value = satirIci;
            } else if (!degerVar) {
                continue; // a styled cell without a value
            } else if (tur == QLatin1String("s")) {
                bool ok = false;
                const int i = v.toInt(&ok);
                // A shared-string index that is not a number or falls outside the list leaves the
                // cell out.
                if (!ok || i < 0 || i >= metinler.size())
                    continue;
                c.type = Cell::Text;
                c.text = c.value = metinler[i];
            } else if (tur == QLatin1String("str")) {
                c.type = Cell::Text;
                // A formula's text result, which may carry "_xHHHH_" escapes.
                c.text = c.value = kacisCoz(v);
            } else if (tur == QLatin1String("b")) {
                c.type = Cell::Boolean;
                // Anything but "1" is false; the shown text is the Turkish TRUE or FALSE.
                c.value = v.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
                c.text = c.value == QLatin1String("1") ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
            } else if (tur == QLatin1String("e")) {
                c.type = Cell::Error;
                c.text = c.value = v;
            } else if (tur == QLatin1String("d")) {
                // An ISO 8601 date-time written as text.
                QDateTime zt = QDateTime::fromString(v, Qt::ISODateWithMs);
                if (!zt.isValid())
                    zt = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0));
                if (!zt.isValid()) {
                    c.type = Cell::Text;
                    c.text = c.value = v;
                } else {
                    const qint64 gun = QDate(1899, 12, 30).daysTo(zt.date());
                    // The same serial as an .xls date: days from 1899-12-30, one less before
                    // 1900-03-01.
                    const double seri =
                        double(gun < 61 ? gun - 1 : gun) + zt.time().msecsSinceStartOfDay() / 86400000.0;
                    // Already on the 1900 scale, so there is no 1904 shift; a cell whose style has
                    // no entry in the list is shown as a short date.
                    c = sayiHucresi(seri, bicimler.value(stil, QStringLiteral("dd.mm.yyyy")), false);
                }
            } else {
                bool ok = false;
                // Any other type, including a cell with no t attribute, is a number; an unparsable
                // value leaves the cell out.
                const double d = v.trimmed().toDouble(&ok);
                if (!ok)
                    continue;
                c = sayiHucresi(d, bicimler.value(stil, QStringLiteral("General")), tarih1904);
            }
            sheet->setCell(satir, sutun, c);
        }
    }
    // Cells read before an XML error are already in the sheet; readXlsx clears them when this
    // returns false.
    if (x.hasError())
        return *neden = QStringLiteral("çalışma sayfası bozuk: ") + x.errorString(), false;
    return true;
}

} // namespace

bool readXlsx(const QString &path, Sheet *sheet, QString *error, int sheetIndex)
{
    // Every failure clears the sheet, so a false return never leaves part of a sheet behind.
    auto hata = [&](const QString &neden) {
        if (error)
            *error = QStringLiteral("Excel dosyası okunamadı (%1): %2").arg(neden, path);
        sheet->clear();
        return false;
    };
    Paket p(path);
    if (!p.acik())
        return hata(QStringLiteral("zip paketi açılamadı"));
    // The package relations name the workbook part; without them the usual path is tried.
    QString kitap = iliskiHedefi(iliskiler(p, QString()), QStringLiteral("officeDocument"));
    if (kitap.isEmpty())
        kitap = QStringLiteral("xl/workbook.xml");
    QByteArray veri;
    QString neden;
    if (!p.oku(kitap, &veri, &neden))
        return hata(neden);

    // The sheets in the workbook's order, and its date scale.
    QStringList sayfaIdleri, sayfaAdlari;
    bool tarih1904 = false;
    QXmlStreamReader x(veri);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("workbookPr")) {
            const QStringView d = a.value(QLatin1String("date1904"));
            // date1904 counts as set for "1" or for "true" in any case.
            tarih1904 = d == QLatin1String("1") || d.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (x.name() == QLatin1String("sheet")) {
            // The relation id is r:id, whatever prefix the workbook gives its namespace.
            QString id;
            for (const QXmlStreamAttribute &at : a)
                if (at.name() == QLatin1String("id"))
                    id = at.value().toString();
            // Ids and names are appended together, so both lists keep the workbook's sheet order
            // and one index fits both; a sheet without an id gets an empty one.
            sayfaIdleri << id;
            sayfaAdlari << a.value(QLatin1String("name")).toString();
        }
    }
    if (x.hasError())
        return hata(QStringLiteral("çalışma kitabı bozuk: ") + x.errorString());
    if (sheetIndex < 0 || sheetIndex >= sayfaIdleri.size())
        return hata(QStringLiteral("çalışma sayfası yok"));
    const QHash<QString, Iliski> kitapIliskileri = iliskiler(p, kitap);
    // An id the workbook relations lack gives an empty target, which is refused below.
    const QString sayfa = kitapIliskileri.value(sayfaIdleri[sheetIndex]).hedef;
    if (sayfa.isEmpty() || !p.var(sayfa))
        return hata(QStringLiteral("çalışma sayfası bulunamadı"));
    QString metinParcasi = iliskiHedefi(kitapIliskileri, QStringLiteral("sharedStrings"));
    QString stilParcasi = iliskiHedefi(kitapIliskileri, QStringLiteral("styles"));
    // A workbook without shared strings or styles gets empty lists: t="s" cells are then left out
    // and numbers fall back to "General".
    const QStringList metinler = paylasilanMetinler(p, metinParcasi);
    const QStringList bicimler = stilBicimleri(p, stilParcasi);
    sheet->name = sayfaAdlari[sheetIndex];
    if (!sayfaOku(p, sayfa, metinler, bicimler, tarih1904, sheet, &neden))
        return hata(neden);
    return true;
}

} // namespace Sheets::Detail
