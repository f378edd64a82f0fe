/*
 * Describes, writes and reads the fixed-column text lines of movement records. A line format is a
 * list of fields with 1-based inclusive columns, plus a per-kind table of position and width that
 * the readers and writers index. FormatCoz builds a format from a template of field letters, and
 * VarsayilanFormat supplies the default layout. HareketSatiriOlustur writes a record field after
 * field, and SatirOku cuts a line back into values, accepting it only when writing those values
 * gives the same line again.
 */
#include "transfer/AktarimDosyasi.h"

#include "transfer/Fonksiyonlar.h"

#include <QRegularExpression>

namespace rl {

namespace {

constexpr int kEnFazlaAlan = 100;
constexpr int kSabitMetinSiniri = 15;
constexpr int kEnKisaSablon = 5;
constexpr int kYonSiniri = 7;

// Every character that is not one of the listed letters or signs is constant text of the line.
int harfTuru(QChar c)
{
    switch (c.unicode()) {
    case '#':
        return PersonelAlani;
    case 'Y':
        return YilAlani;
    case 'A':
        return AyAlani;
    case 'G':
        return GunAlani;
    case 'S':
        return SaatAlani;
    case 'D':
        return DakikaAlani;
    case 'N':
        return SaniyeAlani;
    case 'X':
        return CihazNoAlani;
    case '$':
        return YonAlani;
    case 'T':
        return OnayAlani;
    case '@':
        return CihazHarfAlani;
    case '%':
        return NedenAlani;
    case '&':
        return KartAlani;
    default:
        return Sabit;
    }
}

// The per-kind table of the last field of each kind.
void konumlariAl(SatirFormati &f)
{
    // Kinds absent from the format keep position and width 0; a kind that appears twice keeps its
    // later field.
    f.konum.fill(0);
    f.genislik.fill(0);
    for (const FormatAlani &a : std::as_const(f.alanlar)) {
        if (a.tur == Sabit)
            continue;
        f.konum[a.tur] = a.bas;
        f.genislik[a.tur] = a.genislik;
    }
}

// A fitted text field: trimmed, its last digits when too long, "0" in front when short.
QString metinAlani(const QString &metin, int genislik)
{
    return Hizala(metin, genislik, true, QStringLiteral("0"), true);
}

// konum is 1-based, hence the -1. A field that lies past the end of a short line gives a shorter
// or empty string, and a positive sinir cuts the trimmed text to that many characters.
QString parca(const QString &satir, const SatirFormati &f, int tur, int sinir = -1)
{
    if (!f.var(tur))
        return QString();
    const QString p = satir.mid(f.konum[tur] - 1, f.genislik[tur]).trimmed();
    return sinir > 0 ? p.left(sinir) : p;
}

// Text that is not a whole number, the empty text included, gives 0.
qint64 sayi(const QString &metin)
{
    bool ok = false;
    const qint64 d = metin.toLongLong(&ok);
    return ok ? d : 0;
}

} // namespace

SatirFormati VarsayilanFormat()
{
    struct {
        int tur, bas, son;
        const char *metin;
    } const alanlar[] = {
        {CihazNoAlani, 1, 3, ""}, {Sabit, 4, 4, ","},   {PersonelAlani, 5, 9, ""}, {Sabit, 10, 10, ","},
        {YonAlani, 11, 11, ""},   {Sabit, 12, 12, " "}, {YilAlani, 13, 16, ""},    {Sabit, 17, 17, "/"},
        {AyAlani, 18, 19, ""},    {Sabit, 20, 20, "/"}, {GunAlani, 21, 22, ""},    {Sabit, 23, 23, " "},
        {SaatAlani, 24, 25, ""},  {Sabit, 26, 26, ":"}, {DakikaAlani, 27, 28, ""}, {Sabit, 29, 31, ":00"},
        // Written right after the time (column 32, as lines are written field after field), so
        // read back from there too: a reloaded line keeps how the person was verified.
        {OnayAlani, 32, 32, ""},
    };
    // Width is derived as son - bas + 1, e.g. the ":00" constant at 29..31 is 3 wide, so the
    // default line spans 32 columns.
    SatirFormati f;
    for (const auto &a : alanlar)
        f.alanlar.append({a.tur, a.bas, a.son, a.son - a.bas + 1, QString::fromLatin1(a.metin)});
    konumlariAl(f);
    return f;
}

SatirFormati FormatCoz(const QString &sablon)
{
    const QString t = sablon.trimmed();
    // A trimmed template under 5 characters falls back to the default layout.
    if (t.size() < kEnKisaSablon)
        return VarsayilanFormat();

    SatirFormati f;
    int oncekiTur = -1;
    for (int i = 0; i < t.size(); ++i) {
        const int tur = harfTuru(t.at(i));
        const int kolon = i + 1;
        // A run of one kind forms one field. Neighbouring constant characters merge even when they
        // differ, so ", " becomes a single constant field ", ".
        if (tur == oncekiTur) {
            FormatAlani &a = f.alanlar.last();
            ++a.son;
            ++a.genislik;
            // The constant text stops growing at 15 characters while its width keeps counting.
            if (tur == Sabit && a.metin.size() < kSabitMetinSiniri)
                a.metin += t.at(i);
        } else {
            // Past 100 fields the rest of the template is dropped.
            if (f.alanlar.size() >= kEnFazlaAlan)
                break;
            f.alanlar.append({tur, kolon, kolon, 1, tur == Sabit ? QString(t.at(i)) : QString()});
        }
        oncekiTur = tur;
    }

    // Dates and times take their fixed widths; later fields move with them.
    int kayma = 0;
    // Example "#####,YYY/AA": the year at 7..9 widens to 4 and ends at 10, so the "/" moves from
    // 10 to 11 and the month to 12..13.
    for (FormatAlani &a : f.alanlar) {
        a.bas += kayma;
        a.son += kayma;
        int yeni = a.genislik;
        if (a.tur == YilAlani) {
            if (yeni != 1 && yeni != 2 && yeni != 4)
                yeni = 4;
        } else if (a.tur >= AyAlani && a.tur <= SaniyeAlani) {
            yeni = 2;
        }
        const int fark = yeni - a.genislik;
        a.son += fark;
        a.genislik = yeni;
        kayma += fark;
    }

    konumlariAl(f);
    // A template without a person number, date or hour and minute field falls back to the default
    // layout.
    for (int gerekli : {PersonelAlani, YilAlani, AyAlani, GunAlani, SaatAlani, DakikaAlani})
        if (!f.var(gerekli))
            return VarsayilanFormat();
    return f;
}

int YonKodu(const QString &yonMetni, const QString &girisStr, const QString &cikisStr)
{
    const QString t = yonMetni.trimmed();
    // Comparison is on trimmed text, and the entry text is tried before the exit text, so an entry
    // and exit text that are the same always read as entry.
    if (!t.isEmpty() && t == girisStr.trimmed())
        return GirisKoduIsareti;
    if (!t.isEmpty() && t == cikisStr.trimmed())
        return CikisKoduIsareti;
    // A field wider than the text holds it with "0" in front, as the line was written.
    const auto dolgulu = [&t](const QString &yon) {
        const QString y = yon.trimmed();
        return !y.isEmpty() && t.size() > y.size() && t.endsWith(y) &&
               t.first(t.size() - y.size()).count(QLatin1Char('0')) == t.size() - y.size();
    };
    // E.g. with exit text "2", the field text "002" reads as exit; an empty field never matches
    // here because it must be longer than the text.
    if (dolgulu(girisStr))
        return GirisKoduIsareti;
    if (dolgulu(cikisStr))
        return CikisKoduIsareti;
    // Any other number from 0 to 127 passes through as it is; everything else gives 0.
    bool ok = false;
    const int d = t.toInt(&ok);
    return ok && d >= 0 && d <= 127 ? d : 0;
}

QString YonMetni(const HareketKaydi &h, const QString &girisStr, const QString &cikisStr)
{
    QString m;
    // With Yeni 0, the stored code decides, and a code that is neither marker is written as its
    // number. Otherwise CihazGCDurum 2 gives exit, any other nonzero value entry, and 0 leaves it
    // to GirisCikis, where 0, 2 or 4 mean entry.
    if (h.Yeni == 0) {
        m = h.GirisCikis == GirisKoduIsareti   ? girisStr
            : h.GirisCikis == CikisKoduIsareti ? cikisStr
                                               : QString::number(h.GirisCikis);
    } else if (h.CihazGCDurum == 2) {
        m = cikisStr;
    } else if (h.CihazGCDurum != 0) {
        m = girisStr;
    } else {
        m = (h.GirisCikis == 0 || h.GirisCikis == 2 || h.GirisCikis == 4) ? girisStr : cikisStr;
    }
    // The text is cut to 7 characters.
    return m.left(kYonSiniri);
}

QString HareketSatiriOlustur(const SatirFormati &f, const HareketKaydi &h, const QString &yon, bool *kisaltildi)
{
    QString satir;
    if (kisaltildi)
        *kisaltildi = false;
    // Fields are appended in list order and their columns are never consulted, so a written line
    // puts each field directly after the previous one.
    for (const FormatAlani &a : f.alanlar) {
        switch (a.tur) {
        case Sabit:
            satir += a.metin;
            break;
        case PersonelAlani: {
            // Text fields use the per-kind width, which is the last field of that kind, while
            // numeric fields use their own width.
            const int g = f.genislik[PersonelAlani];
            // Leading zeros may go: "00123" fits a 3-digit field as 123.
            const QString kesilen = h.PersonelID.trimmed().chopped(qMin<qsizetype>(g, h.PersonelID.trimmed().size()));
            // chopped keeps what lies in front of the last g characters. For "10123" in 3 columns
            // it keeps "10", which has a nonzero digit, so the flag is set; for "00123" it keeps
            // "00" and the flag stays clear.
            if (kisaltildi && kesilen.contains(QRegularExpression(QStringLiteral("[^0]"))))
                *kisaltildi = true;
            satir += metinAlani(h.PersonelID, g);
            break;
        }
        case YilAlani:
            satir += SayiMetni(h.tarih.year(), a.genislik);
            break;
        case AyAlani:
            satir += SayiMetni(h.tarih.month(), a.genislik);
            break;
        case GunAlani:
            satir += SayiMetni(h.tarih.day(), a.genislik);
            break;
        case SaatAlani:
            satir += SayiMetni(h.saat.hour(), a.genislik);
            break;
        case DakikaAlani:
            satir += SayiMetni(h.saat.minute(), a.genislik);
            break;
        case SaniyeAlani:
            satir += SayiMetni(h.saat.second(), a.genislik);
            break;
        case CihazNoAlani:
            satir += SayiMetni(h.CihazNo, a.genislik);
            break;
        case YonAlani:
            satir += metinAlani(yon, f.genislik[YonAlani]);
            break;
        case OnayAlani:
            satir += SayiMetni(h.OnayTipi, a.genislik);
            break;
        case CihazHarfAlani:
            satir += metinAlani(h.CihazHarf, f.genislik[CihazHarfAlani]);
            break;
        case NedenAlani:
            satir += SayiMetni(h.NedenKodu, a.genislik);
            break;
        case KartAlani:
            satir += metinAlani(h.KartNo, f.genislik[KartAlani]);
            break;
        }
    }
    return satir;
}

bool OkunanSatir::HareketMi() const
{
    // Besides the round trip, the year must be 1951 or later and the line must name a person
    // number above 0 or a card number.
    return Aynen && yil >= 1951 && QDate::isValid(yil, ay, gun) && QTime::isValid(saat, dakika, saniye) &&
           (PersonelNo > 0 || KartNo >= 1);
}

OkunanSatir SatirOku(const SatirFormati &f, const QString &satir)
{
    OkunanSatir o;
    // cihaz_hareket.PersonelID holds 20 characters; a longer field would lose digits.
    o.PersonelMetni = parca(satir, f, PersonelAlani, 20);
    o.PersonelNo = sayi(o.PersonelMetni);
    o.KartMetni = parca(satir, f, KartAlani, 20);
    o.KartNo = sayi(o.KartMetni);
    // The whole field: a direction text cut shorter than it was written would be neither
    // recognised nor written back the same, and the line would never count as a punch.
    o.Yon = parca(satir, f, YonAlani);
    o.OnayTipi = int(sayi(parca(satir, f, OnayAlani)));
    o.CihazNo = int(sayi(parca(satir, f, CihazNoAlani)));
    // The terminal letter field is cut to 5 characters.
    o.CihazHarf = parca(satir, f, CihazHarfAlani, 5);
    o.NedenKodu = sayi(parca(satir, f, NedenAlani));
    o.yil = int(sayi(parca(satir, f, YilAlani)));
    o.ay = int(sayi(parca(satir, f, AyAlani)));
    o.gun = int(sayi(parca(satir, f, GunAlani)));
    o.saat = int(sayi(parca(satir, f, SaatAlani)));
    o.dakika = int(sayi(parca(satir, f, DakikaAlani)));
    o.saniye = int(sayi(parca(satir, f, SaniyeAlani)));
    // Columns alone would take any line of the right length for a punch, whatever stands between
    // and around the fields ("002;00105;0;2026-03-02;17:00"): a line is one only when it is the
    // very line this program writes for what was read from it.
    if (QDate::isValid(o.yil, o.ay, o.gun) && QTime::isValid(o.saat, o.dakika, o.saniye)) {
        HareketKaydi h;
        h.tarih = o.Tarih();
        h.saat = o.Saat();
        h.PersonelID = o.PersonelMetni;
        h.OnayTipi = o.OnayTipi;
        h.CihazNo = o.CihazNo;
        h.CihazHarf = o.CihazHarf;
        h.NedenKodu = o.NedenKodu;
        h.KartNo = o.KartMetni;
        // Trailing whitespace is dropped on both sides, so a carriage return or trailing spaces on
        // the read line, or a blank constant field at the end of the format, do not break the
        // comparison.
        const auto sonBosluksuz = [](const QString &t) {
            qsizetype n = t.size();
            while (n > 0 && t.at(n - 1).isSpace())
                --n;
            return t.left(n);
        };
        // The direction is passed back exactly as it was read, so the rebuilt line carries the
        // same direction text.
        o.Aynen = sonBosluksuz(HareketSatiriOlustur(f, h, o.Yon)) == sonBosluksuz(satir);
    }
    return o;
}

} // namespace rl
