/*
 * Turns an HTML page into plain text in one left-to-right scan. htmlText classifies each tag
 * through tagTuru, decodes entities through varlik, and writes text only through the ekle lambda.
 * A tag or a run of white space writes nothing itself: it only raises the pending counts and flags
 * (satirlar, sekmeler, bosVar), and ekle emits them in front of the next piece of text. Breaks and
 * separators waiting when the page ends are therefore never written. Both lookup tables are
 * function-local statics built on first use.
 */
#include "platform/net/HtmlText.h"

#include <QHash>
#include <algorithm>
#include <cctype>

namespace Net {

namespace {

// Named entities a report is likely to hold (HTML's own, Turkish letters, common signs).
const QHash<QString, char32_t> &adlar()
{
    // Keys are matched exactly as written after "&", so "Ccedil" and "ccedil" give different
    // letters; "imath" and "inodot" both give the dotless i.
    static const QHash<QString, char32_t> h = {
        {QStringLiteral("amp"), U'&'},    {QStringLiteral("lt"), U'<'},     {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},   {QStringLiteral("apos"), U'\''},  {QStringLiteral("nbsp"), U'\u00a0'},
        {QStringLiteral("ccedil"), U'ç'}, {QStringLiteral("Ccedil"), U'Ç'}, {QStringLiteral("ouml"), U'ö'},
        {QStringLiteral("Ouml"), U'Ö'},   {QStringLiteral("uuml"), U'ü'},   {QStringLiteral("Uuml"), U'Ü'},
        {QStringLiteral("scedil"), U'ş'}, {QStringLiteral("Scedil"), U'Ş'}, {QStringLiteral("gbreve"), U'ğ'},
        {QStringLiteral("Gbreve"), U'Ğ'}, {QStringLiteral("imath"), U'ı'},  {QStringLiteral("inodot"), U'ı'},
        {QStringLiteral("Idot"), U'İ'},   {QStringLiteral("copy"), U'©'},   {QStringLiteral("reg"), U'®'},
        {QStringLiteral("euro"), U'€'},   {QStringLiteral("ndash"), U'–'},  {QStringLiteral("mdash"), U'—'},
        {QStringLiteral("hellip"), U'…'}, {QStringLiteral("laquo"), U'«'},  {QStringLiteral("raquo"), U'»'},
        {QStringLiteral("deg"), U'°'},    {QStringLiteral("middot"), U'·'}, {QStringLiteral("bull"), U'•'},
        {QStringLiteral("times"), U'×'},  {QStringLiteral("divide"), U'÷'}, {QStringLiteral("plusmn"), U'±'},
    };
    return h;
}

// Read from the switch in htmlText: Kir adds one line end per tag, Paragraf asks for a blank line,
// Satir for a line end, Hucre for a tab between cells, Pre keeps white space while open, Atla
// drops the element with its content, and Diger changes nothing.
enum class Tur { Satir, Paragraf, Hucre, Kir, Pre, Atla, Diger };

// What a tag does to the text.
Tur tagTuru(const QString &ad)
{
    // htmlText lowercases names before the lookup, so the keys are lowercase; an unlisted tag such
    // as span or a maps to Diger and the text flows on.
    static const QHash<QString, Tur> h = {
        {QStringLiteral("br"), Tur::Kir},         {QStringLiteral("p"), Tur::Paragraf},
        {QStringLiteral("h1"), Tur::Paragraf},    {QStringLiteral("h2"), Tur::Paragraf},
        {QStringLiteral("h3"), Tur::Paragraf},    {QStringLiteral("h4"), Tur::Paragraf},
        {QStringLiteral("h5"), Tur::Paragraf},    {QStringLiteral("h6"), Tur::Paragraf},
        {QStringLiteral("table"), Tur::Paragraf}, {QStringLiteral("tr"), Tur::Satir},
        {QStringLiteral("td"), Tur::Hucre},       {QStringLiteral("th"), Tur::Hucre},
        {QStringLiteral("pre"), Tur::Pre},        {QStringLiteral("head"), Tur::Atla},
        {QStringLiteral("script"), Tur::Atla},    {QStringLiteral("style"), Tur::Atla},
        {QStringLiteral("title"), Tur::Atla},     {QStringLiteral("div"), Tur::Satir},
        {QStringLiteral("li"), Tur::Satir},       {QStringLiteral("ul"), Tur::Satir},
        {QStringLiteral("ol"), Tur::Satir},       {QStringLiteral("dl"), Tur::Satir},
        {QStringLiteral("dt"), Tur::Satir},       {QStringLiteral("dd"), Tur::Satir},
        {QStringLiteral("hr"), Tur::Satir},       {QStringLiteral("blockquote"), Tur::Satir},
        {QStringLiteral("caption"), Tur::Satir},  {QStringLiteral("thead"), Tur::Satir},
        {QStringLiteral("tbody"), Tur::Satir},    {QStringLiteral("tfoot"), Tur::Satir},
        {QStringLiteral("section"), Tur::Satir},  {QStringLiteral("header"), Tur::Satir},
        {QStringLiteral("footer"), Tur::Satir},   {QStringLiteral("body"), Tur::Satir},
        {QStringLiteral("html"), Tur::Satir},
    };
    return h.value(ad, Tur::Diger);
}

bool bosluk(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Decodes the entity at `i` (on its "&"); answers the characters and moves `i` past it, or
// answers "&" alone when it is not one.
QString varlik(const QString &html, qsizetype &i)
{
    const qsizetype n = html.size();
    qsizetype j = i + 1;
    // A numeric reference such as "&#65;" or "&#x41;". At most eight ASCII digits are read, which
    // keeps toUInt within range, and the ";" is optional.
    if (j < n && html[j] == u'#') {
        const bool hex = j + 1 < n && (html[j + 1] == u'x' || html[j + 1] == u'X');
        qsizetype k = j + (hex ? 2 : 1);
        const qsizetype bas = k;
        while (k < n && k - bas < 8 && html[k].unicode() < 0x80 &&
               (hex ? isxdigit(html[k].unicode()) : isdigit(html[k].unicode())))
            ++k;
        bool ok = false;
        const uint kod = html.mid(bas, k - bas).toUInt(&ok, hex ? 16 : 10);
        // Zero, values past U+10FFFF and surrogate halves are refused, as is "&#;" because toUInt
        // fails on an empty string; all of these fall through to a literal "&".
        if (ok && kod > 0 && kod <= 0x10FFFF && (kod < 0xD800 || kod > 0xDFFF)) {
            // Without a ";" the scan resumes at the first non-digit, so "&#65x" gives "A" followed
            // by the text "x".
            i = k < n && html[k] == u';' ? k + 1 : k;
            const char32_t c = kod;
            return QString::fromUcs4(&c, 1);
        }
    } else {
        // A named reference is recognised only when a ";" follows within ten letters or digits and
        // adlar() knows the name; "&amp" with no ";" stays as text.
        qsizetype k = j;
        while (k < n && k - j < 10 && html[k].isLetterOrNumber())
            ++k;
        if (k < n && html[k] == u';') {
            const auto it = adlar().constFind(html.mid(j, k - j));
            if (it != adlar().cend()) {
                i = k + 1;
                return QString::fromUcs4(&*it, 1);
            }
        }
    }
    // Only the "&" is consumed, so the characters after it are read again as ordinary text.
    ++i;
    return QStringLiteral("&");
}

} // namespace

QString htmlText(const QString &html)
{
    const qsizetype n = html.size();
    QString out;
    out.reserve(n / 3);
    int satirlar = 0;          // line ends waiting for the next text
    int sekmeler = 0;          // cells of the row waiting for their tabs
    bool bosVar = false;       // white space waits
    bool satirdaHucre = false; // the row has had a cell
    // Nesting depth of <pre>; white space is kept while it is above zero. It is clamped at zero,
    // so a stray </pre> cannot push it negative.
    int pre = 0;

    // Before any text has been written, pending line ends and a pending space are dropped, but
    // pending tabs are still written. Line ends win over a space, and pending tabs suppress the
    // space: "<td>a</td> <td>b" gives "a\tb", not "a \tb".
    const auto ekle = [&](QStringView s) {
        if (!out.isEmpty()) {
            if (satirlar > 0)
                out.append(QString(satirlar, u'\n'));
            else if (bosVar && sekmeler == 0)
                out.append(u' ');
        }
        if (sekmeler > 0)
            out.append(QString(sekmeler, u'\t'));
        satirlar = 0;
        sekmeler = 0;
        bosVar = false;
        out.append(s);
    };
    // A new line: the empty cells that closed the last row are not carried into it.
    const auto satirSonu = [&](int kac) {
        // This takes the maximum, not a sum, so "</p><p>" requests two line ends twice and still
        // yields a single blank line.
        satirlar = std::max(satirlar, kac);
        sekmeler = 0;
        satirdaHucre = false;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            // A comment, a declaration or a processing instruction: dropped.
            if (QStringView(html).mid(i, 4) == u"<!--") {
                const qsizetype son = html.indexOf(QLatin1String("-->"), i + 4);
                i = son < 0 ? n : son + 3;
                continue;
            }
            const qsizetype adBasi = i + 1 + (i + 1 < n && html[i + 1] == u'/' ? 1 : 0);
            if (adBasi < n && (html[adBasi] == u'!' || html[adBasi] == u'?')) {
                const qsizetype son = html.indexOf(u'>', adBasi);
                i = son < 0 ? n : son + 1;
                continue;
            }
            // A tag name must start with an ASCII letter and continue with ASCII letters or
            // digits, so "<3" and "< b" are left as text.
            qsizetype k = adBasi;
            if (k < n && isalpha(html[k].unicode()) && html[k].unicode() < 0x80)
                while (k < n && html[k].unicode() < 0x80 && isalnum(html[k].unicode()))
                    ++k;
            if (k == adBasi) { // "<" that opens no tag is text
                ekle(u"<");
                ++i;
                continue;
            }
            const bool kapanis = adBasi > i + 1;
            const QString ad = html.mid(adBasi, k - adBasi).toLower();
            // The end of the tag, past quoted attribute values.
            QChar tirnak;
            // A quote opens only inside the tag, so a ">" in a value such as title="a>b" does not
            // end it. An unclosed quote runs the tag to the end of the input.
            while (k < n && (html[k] != u'>' || !tirnak.isNull())) {
                if (!tirnak.isNull()) {
                    if (html[k] == tirnak)
                        tirnak = QChar();
                } else if (html[k] == u'"' || html[k] == u'\'') {
                    tirnak = html[k];
                }
                ++k;
            }
            i = k < n ? k + 1 : n;
            switch (tagTuru(ad)) {
            // For an opening tag of this kind, everything up to the first matching end tag
            // (case-insensitive) is skipped unread. With no end tag, the rest of the page is
            // dropped.
            case Tur::Atla:
                if (!kapanis) {
                    const qsizetype son = html.indexOf(QStringLiteral("</") + ad, i, Qt::CaseInsensitive);
                    const qsizetype kapa = son < 0 ? -1 : html.indexOf(u'>', son);
                    i = kapa < 0 ? n : kapa + 1;
                }
                break;
            case Tur::Kir:
                // A <br> before any text does nothing. Each later one adds a line end to those
                // already pending, so "a<br><br>b" gives "a\n\nb".
                if (!out.isEmpty()) {
                    const int kac = satirlar + 1;
                    satirSonu(kac);
                }
                break;
            case Tur::Paragraf:
                satirSonu(2);
                break;
            case Tur::Pre:
                pre = std::max(0, pre + (kapanis ? -1 : 1));
                satirSonu(1);
                break;
            case Tur::Satir:
                satirSonu(1);
                break;
            case Tur::Hucre:
                // Only opening cells count, and the first cell of a row adds no tab. An empty cell
                // still keeps its column: "<td>a<td><td>b" gives "a\t\tb".
                if (!kapanis) {
                    if (satirdaHucre)
                        ++sekmeler;
                    satirdaHucre = true;
                }
                break;
            case Tur::Diger:
                break;
            }
            continue;
        }
        if (c == u'&') {
            const QString s = varlik(html, i);
            // A decoded non-breaking space is written as an ordinary space, but as text, so it is
            // never folded away.
            ekle(s == QStringLiteral("\u00a0") ? QStringLiteral(" ") : s);
            continue;
        }
        // Outside <pre>, white space only records that a space is due; at most one space is
        // written, in front of the next text.
        if (bosluk(c) && pre == 0) {
            bosVar = true;
            ++i;
            continue;
        }
        // A run of plain text at once.
        qsizetype k = i + 1;
        while (k < n && html[k] != u'<' && html[k] != u'&' && (pre > 0 || !bosluk(html[k])))
            ++k;
        // Inside <pre> line breaks are kept but carriage returns are removed, so CRLF text yields
        // single "\n" breaks.
        if (pre > 0)
            ekle(html.mid(i, k - i).remove(u'\r'));
        else
            ekle(QStringView(html).mid(i, k - i));
        i = k;
    }
    return out;
}

} // namespace Net
