// Number format codes of spreadsheets, rendered the way a Turkish spreadsheet shows a cell.
#include "platform/sheets/Sheet.h"

#include <QHash>
#include <QList>
#include <cmath>

namespace Sheets {

namespace {

// Full month names, indexed by month minus one, for "mmmm" and, by first letter, for "mmmmm".
const QStringList &aylar()
{
    static const QStringList l = {QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                                  QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                                  QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                                  QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
    return l;
}

const QStringList &kisaAylar()
{
    static const QStringList l = {QStringLiteral("Oca"), QStringLiteral("Şub"), QStringLiteral("Mar"),
                                  QStringLiteral("Nis"), QStringLiteral("May"), QStringLiteral("Haz"),
                                  QStringLiteral("Tem"), QStringLiteral("Ağu"), QStringLiteral("Eyl"),
                                  QStringLiteral("Eki"), QStringLiteral("Kas"), QStringLiteral("Ara")};
    return l;
}

// Monday first, as QDate::dayOfWeek counts.
const QStringList &gunler()
{
    static const QStringList l = {QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
                                  QStringLiteral("Perşembe"),  QStringLiteral("Cuma"), QStringLiteral("Cumartesi"),
                                  QStringLiteral("Pazar")};
    return l;
}

const QStringList &kisaGunler()
{
    static const QStringList l = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                                  QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
                                  QStringLiteral("Paz")};
    return l;
}

// Output separators: a comma before the decimals and a point between thousands, whatever the
// format code itself writes.
const QChar kOndalik = QLatin1Char(',');
const QChar kBinlik = QLatin1Char('.');

// One piece of a section. count is the letter run length for DatePart and Elapsed (so "yyyy" gives
// 4), and 5 or 3 for the two AmPm spellings.
struct Token {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exp, General, TextAt, DatePart, Elapsed, AmPm };
    Kind kind = Literal;
    QString text; // Literal: the text; Digit: '0', '#' or '?'; Exp: "+" or "-"
    QChar part;   // DatePart / Elapsed: 'y', 'm', 'd', 'h', 's'
    int count = 0;
};

bool baslar(const QString &s, int i, const char *onek)
{
    // mid clips at the string's end, so a prefix longer than what is left never matches.
    return s.mid(i, int(qstrlen(onek))).compare(QLatin1String(onek), Qt::CaseInsensitive) == 0;
}

// Splits one section into tokens and merges neighbouring literals into one. The multi-letter words
// are tested before the single date letters, so the M of "AM/PM" is not taken as a month.
QList<Token> parcala(const QString &kod)
{
    QList<Token> t;
    auto literal = [&t](const QString &s) {
        if (!t.isEmpty() && t.last().kind == Token::Literal)
            t.last().text += s;
        else
            t.append({Token::Literal, s, {}, 0});
    };
    for (int i = 0; i < kod.size();) {
        const QChar c = kod[i];
        const QChar k = c.toLower();
        if (c == u'"') {
            // An unclosed quote takes the rest of the code as text.
            const int son = kod.indexOf(u'"', i + 1);
            literal(kod.mid(i + 1, (son < 0 ? kod.size() : son) - i - 1));
            i = son < 0 ? kod.size() : son + 1;
        } else if (c == u'\\') {
            literal(kod.mid(i + 1, 1));
            i += 2;
        } else if (c == u'_') {
            literal(QStringLiteral(" "));
            // "_x" reserves the width of x; in text this becomes one space, and both characters
            // are consumed.
            i += 2;
        } else if (c == u'*') {
            i += 2; // a fill character: nothing in a text
        } else if (c == u'[') {
            const int son = kod.indexOf(u']', i);
            const QString ic = kod.mid(i + 1, (son < 0 ? kod.size() : son) - i - 1);
            i = son < 0 ? kod.size() : son + 1;
            const QString kucuk = ic.toLower();
            // A bracket holding one repeated h, m or s, such as "[hh]", becomes an elapsed token
            // of count 2; "[hm]" fails the repeat test and shows nothing. For "[$...]" only the
            // text after '$' up to the first '-' is kept.
            if (!kucuk.isEmpty() && (kucuk[0] == u'h' || kucuk[0] == u'm' || kucuk[0] == u's') &&
                kucuk.count(kucuk[0]) == kucuk.size())
                t.append({Token::Elapsed, {}, kucuk[0], int(kucuk.size())});
            else if (ic.startsWith(u'$'))
                literal(ic.mid(1).section(u'-', 0, 0)); // a currency symbol with its locale
            // colours and conditions show nothing
        } else if (baslar(kod, i, "General")) {
            t.append({Token::General, {}, {}, 0});
            i += 7;
        } else if (baslar(kod, i, "AM/PM")) {
            t.append({Token::AmPm, {}, {}, 5});
            i += 5;
        } else if (baslar(kod, i, "A/P")) {
            t.append({Token::AmPm, {}, {}, 3});
            i += 3;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            t.append({Token::Digit, QString(c), {}, 0});
            ++i;
        } else if (c == u'.') {
            t.append({Token::Point, {}, {}, 0});
            ++i;
        } else if (c == u',') {
            t.append({Token::Comma, {}, {}, 0});
            ++i;
        } else if (c == u'%') {
            t.append({Token::Percent, {}, {}, 0});
            ++i;
        } else if (k == u'e' && i + 1 < kod.size() && (kod[i + 1] == u'+' || kod[i + 1] == u'-')) {
            t.append({Token::Exp, QString(kod[i + 1]), {}, 0});
            i += 2;
        } else if (c == u'@') {
            t.append({Token::TextAt, {}, {}, 0});
            ++i;
        } else if (k == u'y' || k == u'm' || k == u'd' || k == u'h' || k == u's') {
            // Counts a run of the same letter regardless of case, so "MMM" and "mmm" both give an
            // 'm' token of count 3.
            int n = 1;
            while (i + n < kod.size() && kod[i + n].toLower() == k)
                ++n;
            t.append({Token::DatePart, {}, k, n});
            i += n;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return t;
}

// The sections of a code split at ';' outside quotes, escapes and brackets.
QStringList bolumler(const QString &kod)
{
    // There is always at least one section, and an empty code gives one empty section. A backslash
    // outside quotes copies itself and the next character, so "\;" does not split. For example,
    // 0;"a;b" gives the sections 0 and "a;b".
    QStringList l;
    QString cari;
    bool tirnak = false, koseli = false;
    for (int i = 0; i < kod.size(); ++i) {
        const QChar c = kod[i];
        if (c == u'\\' && !tirnak && i + 1 < kod.size()) {
            cari += c;
            cari += kod[++i];
            continue;
        }
        // Quotes inside brackets and brackets inside quotes do not change the other state.
        if (c == u'"' && !koseli)
            tirnak = !tirnak;
        else if (c == u'[' && !tirnak)
            koseli = true;
        else if (c == u']' && !tirnak)
            koseli = false;
        if (c == u';' && !tirnak && !koseli) {
            l << cari;
            cari.clear();
            continue;
        }
        cari += c;
    }
    l << cari;
    return l;
}

// A section with any date letter, elapsed bracket or AM/PM is drawn as a date, and every other
// section as a number.
bool tarihMi(const QList<Token> &t)
{
    for (const Token &k : t)
        if (k.kind == Token::DatePart || k.kind == Token::Elapsed || k.kind == Token::AmPm)
            return true;
    return false;
}

// |v| in fixed point with `ondalik` decimals, rounded half away from zero on the number's 15
// significant digits (what the spreadsheet keeps): the integer and the fraction digits.
void sabitBasamaklar(double v, int ondalik, QString *tam, QString *kesir)
{
    // The sign is left to the caller; zero, infinities and NaN all give the digit "0".
    v = std::fabs(v);
    QString basamaklar;
    int nokta = 1; // digits before the point
    if (v == 0 || !std::isfinite(v)) {
        basamaklar = QStringLiteral("0");
    } else {
        // Fourteen decimals in 'e' form give 15 significant digits: 1234.5 gives the digits
        // "123450000000000" and exponent 3, so nokta is 4.
        const QString e = QString::number(v, 'e', 14); // "d.dddddddddddddde+XX"
        const int ei = e.indexOf(u'e');
        basamaklar = e.left(ei).remove(u'.');
        nokta = e.mid(ei + 1).toInt() + 1;
    }
    QString t, k;
    // Below 1 the fraction starts with zeros: 0.05 has exponent -2 and nokta -1, so the fraction
    // is "0" followed by the digits.
    if (nokta <= 0) {
        t = QStringLiteral("0");
        k = QString(-nokta, u'0') + basamaklar;
    } else if (nokta >= basamaklar.size()) {
        // A number with more integer digits than the 15 kept is padded with zeros.
        t = basamaklar + QString(nokta - basamaklar.size(), u'0');
    } else {
        t = basamaklar.left(nokta);
        k = basamaklar.mid(nokta);
    }
    // Rounds on the first dropped digit: 2.345 with 2 decimals has the fraction "345…" and the
    // digit '5', so "234" becomes "235", which is 2 and "35". With no decimals every digit goes
    // into the integer part.
    if (k.size() > ondalik) {
        const bool yukari = k[ondalik] >= u'5';
        k.truncate(ondalik);
        if (yukari) {
            QString hepsi = t + k;
            int i = hepsi.size() - 1;
            // The carry runs over trailing nines: 9.996 with 2 decimals turns "999" into "1000",
            // giving the integer "10" and the fraction "00".
            while (i >= 0 && hepsi[i] == u'9')
                hepsi[i--] = u'0';
            if (i < 0)
                hepsi.prepend(u'1');
            else
                hepsi[i] = QChar(hepsi[i].unicode() + 1);
            t = hepsi.left(hepsi.size() - ondalik);
            k = hepsi.right(ondalik);
        }
    } else {
        k += QString(ondalik - k.size(), u'0');
    }
    // Leading zeros are removed down to one digit, so a zero integer part stays "0".
    while (t.size() > 1 && t[0] == u'0')
        t.remove(0, 1);
    *tam = t;
    *kesir = k;
}

// Puts a point before each group of three digits counted from the right: "1234567" gives
// "1.234.567".
QString grupla(const QString &tam)
{
    QString s;
    for (int i = 0; i < tam.size(); ++i) {
        if (i > 0 && (tam.size() - i) % 3 == 0)
            s += kBinlik;
        s += tam[i];
    }
    return s;
}

// Gives the "General" text of |v| with 15 significant digits and a decimal comma; the caller adds
// the sign.
QString genel(double v)
{
    QString s = numberValue(std::fabs(v));
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        // "1e+20" is shown "1E+20", "1.5e-07" as "1,5E-07"
        QString us = s.mid(e + 1);
        const QChar isaret = us[0] == u'-' ? u'-' : u'+';
        if (us[0] == u'-' || us[0] == u'+')
            us.remove(0, 1);
        while (us.size() < 2)
            us.prepend(u'0');
        s = s.left(e) + QStringLiteral("E") + isaret + us;
    }
    return s.replace(u'.', kOndalik);
}

QString ikiHane(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Draws a date or time section. A point right after the seconds, followed by '0' digits, sets how
// many digits of a second's fraction are shown.
QString tarihYaz(double seri, const QList<Token> &t)
{
    bool ampm = false;
    int saniyeKesri = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::AmPm)
            ampm = true;
        // ".0", ".00" after the seconds
        if (t[i].kind == Token::Point && i > 0 && t[i - 1].kind == Token::DatePart && t[i - 1].part == u's')
            for (int j = i + 1; j < t.size() && t[j].kind == Token::Digit && t[j].text == u'0'; ++j)
                ++saniyeKesri;
    }
    if (seri < 0)
        return QStringLiteral("#####");
    const double olcek = std::pow(10.0, saniyeKesri);
    // The whole value is rounded in the shown unit before it is split, so a fraction that rounds
    // up carries into the seconds: with "ss.00", 1.234 s gives 123 units, which is second 1 and
    // fraction 23.
    const qint64 birim = qint64(std::llround(seri * 86400.0 * olcek)); // in units of the shown fraction
    const qint64 saniyeler = birim / qint64(olcek);
    const qint64 kesirBirim = birim % qint64(olcek);
    const QDateTime zt = serialToDateTime(double(saniyeler) / 86400.0);
    const QDate d = zt.date();
    const QTime z = zt.time();

    // Which 'm' runs are minutes: right after hours, or right before seconds.
    QList<bool> dakika(t.size(), false);
    // onceki is the last date or elapsed token seen. A "m" or "mm" is a minute in "h:mm" and
    // "mm:ss" but a month in "dd.mm.yyyy"; "mmm" and longer are always months.
    int onceki = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::DatePart && t[i].kind != Token::Elapsed)
            continue;
        if (t[i].kind == Token::DatePart && t[i].part == u'm' && t[i].count <= 2) {
            if (onceki >= 0 && t[onceki].part == u'h')
                dakika[i] = true;
            for (int j = i + 1; j < t.size(); ++j) {
                if (t[j].kind == Token::DatePart || t[j].kind == Token::Elapsed) {
                    if (t[j].part == u's')
                        dakika[i] = true;
                    break;
                }
            }
        }
        onceki = i;
    }

    QString s;
    for (int i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        switch (k.kind) {
        case Token::Literal:
            s += k.text;
            break;
        case Token::DatePart:
            if (k.part == u'y') {
                // "y" and "yy" show two digits; three or more letters show the full year.
                s += k.count <= 2 ? ikiHane(d.year() % 100) : QString::number(d.year());
            } else if (k.part == u'm' && dakika[i]) {
                s += k.count == 1 ? QString::number(z.minute()) : ikiHane(z.minute());
            } else if (k.part == u'm') {
                const int ay = d.month() - 1;
                // Counts of 3, 4, and 5 or more give the short name, the full name and the first
                // letter.
                if (k.count == 1)
                    s += QString::number(d.month());
                else if (k.count == 2)
                    s += ikiHane(d.month());
                else if (k.count == 3)
                    s += kisaAylar()[ay];
                else if (k.count == 4)
                    s += aylar()[ay];
                else
                    s += aylar()[ay].left(1);
            } else if (k.part == u'd') {
                if (k.count == 1)
                    s += QString::number(d.day());
                else if (k.count == 2)
                    s += ikiHane(d.day());
                else if (k.count == 3)
                    s += kisaGunler()[d.dayOfWeek() - 1];
                else
                    s += gunler()[d.dayOfWeek() - 1];
            } else if (k.part == u'h') {
                int saat = z.hour();
                // With AM/PM in the section the hour uses a 12-hour clock: 0 shows as 12 and 13 as
                // 1.
                if (ampm) {
                    saat %= 12;
                    if (saat == 0)
                        saat = 12;
                }
                s += k.count == 1 ? QString::number(saat) : ikiHane(saat);
            } else if (k.part == u's') {
                s += k.count == 1 ? QString::number(z.second()) : ikiHane(z.second());
            }
            break;
        case Token::Elapsed: {
            // Elapsed totals are not wrapped at a day: 1.5 days under "[h]" gives 36, and the
            // count sets the zero-padded width.
            const qint64 toplam = k.part == u'h' ? saniyeler / 3600 : k.part == u'm' ? saniyeler / 60 : saniyeler;
            s += QStringLiteral("%1").arg(toplam, k.count, 10, QLatin1Char('0'));
            break;
        }
        case Token::AmPm:
            s += z.hour() < 12 ? QStringLiteral("ÖÖ") : QStringLiteral("ÖS");
            break;
        case Token::Point:
            // The fraction digits were counted above, and i skips their Digit tokens so they are
            // not printed again.
            if (i > 0 && t[i - 1].kind == Token::DatePart && t[i - 1].part == u's' && saniyeKesri > 0) {
                s += kOndalik + QStringLiteral("%1").arg(kesirBirim, saniyeKesri, 10, QLatin1Char('0'));
                i += saniyeKesri;
            } else {
                // Other points and commas are plain separators in a date section.
                s += u'.';
            }
            break;
        case Token::Comma:
            s += u',';
            break;
        case Token::Digit:
            s += k.text;
            break;
        default:
            break;
        }
    }
    return s;
}

// A number by a section without date parts; `eksiYaz` puts a minus sign before a negative value.
QString sayiYaz(double v, const QList<Token> &t, bool eksiYaz)
{
    // Where the number's parts are.
    int ilkBasamak = -1, nokta = -1, us = -1;
    // Finds the first digit, the first point before any exponent, and the exponent.
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Digit && ilkBasamak < 0)
            ilkBasamak = i;
        if (t[i].kind == Token::Point && nokta < 0 && us < 0)
            nokta = i;
        if (t[i].kind == Token::Exp && us < 0)
            us = i;
    }
    const bool genelVar = std::any_of(t.begin(), t.end(), [](const Token &k) { return k.kind == Token::General; });
    const bool eksi = v < 0;
    const QString isaret = eksi && eksiYaz ? QStringLiteral("-") : QString();
    // Without digit placeholders the value appears only through "General" or "@", and only once. A
    // section with neither shows just its literals, such as the "-" of a zero section, and an
    // empty section shows nothing.
    if (ilkBasamak < 0) {
        // Only literals (or "General", or "@"): the literals around the general text of the value.
        QString s;
        bool yazildi = false;
        for (const Token &k : t) {
            if (k.kind == Token::Literal)
                s += k.text;
            else if ((k.kind == Token::General || k.kind == Token::TextAt) && !yazildi) {
                s += isaret + genel(v);
                yazildi = true;
            } else if (k.kind == Token::Percent)
                s += u'%';
        }
        if (!genelVar && !yazildi && t.isEmpty())
            return QString();
        return s;
    }
    // The integer digits end at the point, else at the exponent, else at the end of the section.
    const int tamSon = nokta >= 0 ? nokta : (us >= 0 ? us : int(t.size()));
    int tamSifir = 0, kesirSifir = 0, kesirHepsi = 0, usSifir = 0, yuzde = 0, olcek = 0;
    bool gruplu = false;
    int sonTamBasamak = -1;
    for (int i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind == Token::Percent)
            ++yuzde;
        if (k.kind != Token::Digit)
            continue;
        // A '0' after the exponent sets its minimum width. Before the end of the integer part, '0'
        // and '?' set how many integer digits are padded. After it every digit counts as a
        // decimal, and only '0' and '?' force trailing zeros.
        if (us >= 0 && i > us) {
            if (k.text == u'0')
                ++usSifir;
        } else if (i < tamSon) {
            if (k.text == u'0' || k.text == u'?')
                ++tamSifir;
            sonTamBasamak = i;
        } else {
            ++kesirHepsi;
            if (k.text == u'0' || k.text == u'?')
                ++kesirSifir;
        }
    }
    // A comma between the first and the last integer digit turns on grouping, and each one after
    // the last divides by 1000: "#,##0," shows 1234567 as "1.235".
    for (int i = ilkBasamak; i < tamSon; ++i) {
        if (t[i].kind != Token::Comma)
            continue;
        if (i < sonTamBasamak)
            gruplu = true;
        else
            ++olcek; // commas after the last digit divide by a thousand each
    }
    // Each % sign multiplies the value by 100.
    double deger = std::fabs(v) * std::pow(100.0, yuzde) / std::pow(1000.0, olcek);

    QString tam, kesir, usMetni;
    if (us >= 0) {
        // The mantissa lies in [1, 10) before rounding.
        int ustel = deger == 0 ? 0 : int(std::floor(std::log10(deger)));
        double mantis = deger == 0 ? 0 : deger / std::pow(10.0, ustel);
        sabitBasamaklar(mantis, kesirHepsi, &tam, &kesir);
        // Under "0.00E+00", 9.996 rounds to "10.00", so the exponent goes up and the division is
        // done again, giving 1,00E+01.
        if (tam.size() > 1) { // 9.99 rounded up to 10.0
            ++ustel;
            sabitBasamaklar(deger / std::pow(10.0, ustel), kesirHepsi, &tam, &kesir);
        }
        // A negative exponent always shows '-', and a positive one shows '+' only for "E+". The
        // width is the count of '0' after E, at least 1: "0.00E+00" shows 12345 as "1,23E+04".
        usMetni = QStringLiteral("E") +
                  (ustel < 0 ? QStringLiteral("-") : (t[us].text == u'+' ? QStringLiteral("+") : QString())) +
                  QStringLiteral("%1").arg(std::abs(ustel), std::max(usSifir, 1), 10, QLatin1Char('0'));
    } else {
        sabitBasamaklar(deger, kesirHepsi, &tam, &kesir);
    }
    // '#' decimals let trailing zeros drop: "0.0#" shows 1.5 as "1,5" and 1.25 as "1,25".
    while (kesir.size() > kesirSifir && kesir.endsWith(u'0'))
        kesir.chop(1);
    // With no '0' or '?' before the point, a zero integer part vanishes: "#.00" shows 0.5 as
    // ",50".
    if (tam == QLatin1String("0") && tamSifir == 0)
        tam.clear();
    // With "000", the value 7 shows as "007".
    while (tam.size() < tamSifir)
        tam.prepend(u'0');
    if (gruplu)
        tam = grupla(tam);
    QString sayi = tam;
    if (nokta >= 0 && (us < 0 || nokta < us))
        sayi += kOndalik + kesir;
    sayi += usMetni;
    // A value that rounds to all zeros gets no minus sign: -0.001 under "0.00" shows "0,00".
    const bool hepsiSifir = std::all_of(sayi.begin(), sayi.end(), [](QChar c) { return !c.isDigit() || c == u'0'; });

    QString s;
    QString sonrasi;
    for (int i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        // Literals and % signs before the first digit go in front of the number, and all others go
        // after it, including those between digit tokens.
        if (k.kind == Token::Literal)
            (i < ilkBasamak ? s : sonrasi) += k.text;
        else if (k.kind == Token::Percent)
            (i < ilkBasamak ? s : sonrasi) += u'%';
    }
    return s + (hepsiSifir ? QString() : isaret) + sayi + sonrasi;
}

} // namespace

QString numberValue(double value)
{
    // This also catches -0.0, which compares equal to zero, so it is not shown as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // The 'g' form uses exponent notation for very large or very small magnitudes, which genel
    // then reshapes.
    return QString::number(value, 'g', 15);
}

QDateTime serialToDateTime(double serial)
{
    // Non-finite, negative or too-large serials give an invalid QDateTime.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    qint64 gun = qint64(std::floor(serial));
    // The fraction of the day becomes whole seconds; rounding up to 86400 moves the value to the
    // next day's midnight.
    qint64 saniye = std::llround((serial - double(gun)) * 86400.0);
    if (saniye >= 86400) {
        ++gun;
        saniye -= 86400;
    }
    // The 1900 scale counts a 29 February 1900 that never was: day 60.
    const QDate taban = gun < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return QDateTime(taban.addDays(gun), QTime(0, 0).addSecs(int(saniye)));
}

QString builtinFormat(int id)
{
    // Maps built-in format ids to codes, using Turkish lira amounts and day.month.year dates.
    static const QHash<int, QString> kodlar = {
        {0, QStringLiteral("General")},
        {1, QStringLiteral("0")},
        {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},
        {5, QStringLiteral("#,##0\\ \"₺\";\\-#,##0\\ \"₺\"")},
        {6, QStringLiteral("#,##0\\ \"₺\";[Red]\\-#,##0\\ \"₺\"")},
        {7, QStringLiteral("#,##0.00\\ \"₺\";\\-#,##0.00\\ \"₺\"")},
        {8, QStringLiteral("#,##0.00\\ \"₺\";[Red]\\-#,##0.00\\ \"₺\"")},
        {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")},
        {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?\?/?\?")},
        {14, QStringLiteral("dd.mm.yyyy")},
        {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")},
        {17, QStringLiteral("mmm-yy")},
        {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("hh:mm")},
        {21, QStringLiteral("hh:mm:ss")},
        {22, QStringLiteral("dd.mm.yyyy hh:mm")},
        {37, QStringLiteral("#,##0 ;(#,##0)")},
        {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
        {39, QStringLiteral("#,##0.00;(#,##0.00)")},
        {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
        {41, QStringLiteral("_-* #,##0_-;-* #,##0_-;_-* \"-\"_-;_-@_-")},
        {42, QStringLiteral("_-* #,##0\\ \"₺\"_-;-* #,##0\\ \"₺\"_-;_-* \"-\"\\ \"₺\"_-;_-@_-")},
        {43, QStringLiteral("_-* #,##0.00_-;-* #,##0.00_-;_-* \"-\"??_-;_-@_-")},
        {44, QStringLiteral("_-* #,##0.00\\ \"₺\"_-;-* #,##0.00\\ \"₺\"_-;_-* \"-\"??\\ \"₺\"_-;_-@_-")},
        {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")},
        {47, QStringLiteral("mm:ss.0")},
        {48, QStringLiteral("##0.0E+0")},
        {49, QStringLiteral("@")},
    };
    // Ids 27–36 and 50–58 fall back to id 14, and any other unknown id falls back to General.
    if (kodlar.contains(id))
        return kodlar.value(id);
    // The East Asian date ids show a date.
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return kodlar.value(14);
    return kodlar.value(0);
}

// Chooses a section. A negative value with two or more sections uses the second, without an
// automatic minus, so "#,##0.00;(#,##0.00)" shows -5 as "(5,00)". Zero with three or more sections
// uses the third. A value is never drawn with a fourth section.
QString formatNumber(double value, const QString &formatCode, bool *isDate)
{
    if (isDate)
        *isDate = false;
    // An empty code is read as General.
    const QStringList b = bolumler(formatCode.isEmpty() ? QStringLiteral("General") : formatCode);
    QString bolum = b[0];
    bool eksiYaz = true;
    if (value < 0 && b.size() >= 2) {
        bolum = b[1];
        eksiYaz = false;
    } else if (value == 0 && b.size() >= 3) {
        bolum = b[2];
    }
    const QList<Token> t = parcala(bolum);
    // Only the chosen section decides between a date and a number.
    if (tarihMi(t)) {
        if (isDate)
            *isDate = true;
        return tarihYaz(value, t);
    }
    return sayiYaz(value, t, eksiYaz);
}

} // namespace Sheets
