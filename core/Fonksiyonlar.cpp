/*
 * Shared text helpers for dates, times, numbers and separated fields, plus checks on tables and
 * running programs. Most public functions hand their work to the helpers in the unnamed namespace.
 * Every splitter turns its separators into CR and lets satirlar cut the text. The date and time
 * readers write their output only on success, so callers preset the value they want on failure.
 * SQL date text is zero-padded year-month-day, which SQLTarih reads back. HareketSatiriCoz joins
 * the splitter and the readers to take a terminal record apart into fields and one date-time.
 */
#include "core/Fonksiyonlar.h"

#include "core/DatalarUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace {

QString tarihMetni(const QDate &d)
{
    // An invalid date is written as all zeros, which SQLTarih reads back as an invalid date.
    if (!d.isValid())
        return QStringLiteral("0000-00-00");
    // Each part is zero-padded to its width, so year 5, month 3, day 7 gives "0005-03-07".
    return QString::asprintf("%4.4d-%2.2d-%2.2d", d.year(), d.month(), d.day());
}

// A whole number of a text piece: digits only, optionally signed.
bool sayiOku(const QString &s, int &out)
{
    bool ok = false;
    out = s.trimmed().toInt(&ok, 10);
    return ok;
}

bool saatOku(const QString &metin, QTime &out)
{
    const QString t = metin.trimmed();
    if (t.isEmpty())
        return false;
    const QStringList p = t.split(QLatin1Char(':'));
    // Accepts "H:M" or "H:M:S", with seconds 0 when absent, so "7:5" reads as 07:05:00.
    if (p.size() < 2 || p.size() > 3)
        return false;
    int h = 0, m = 0, s = 0;
    if (!sayiOku(p[0], h) || !sayiOku(p[1], m) || (p.size() == 3 && !sayiOku(p[2], s)))
        return false;
    // Ranges are checked before out is touched, so a failed read leaves the caller's preset value,
    // such as the midnight of SaatCevir.
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    out = QTime(h, m, s);
    return true;
}

// A two-digit year falls in the 100 years around this year (50 back, 49 ahead).
int yilTamamla(int yil, int basamak)
{
    // basamak is the count of characters typed, so "0095" is kept as year 95 and not widened.
    if (basamak > 2)
        return yil;
    const int buYil = QDate::currentDate().year();
    // With a current year of 2040, yil 95 first gives 2095; that is over 2089, so it becomes 1995.
    // yil 10 gives 2010 and stays.
    int y = buYil - buYil % 100 + yil;
    if (y > buYil + 49)
        y -= 100;
    else if (y < buYil - 50)
        y += 100;
    return y;
}

bool tarihOku(const QString &metin, const QString &bicim, QChar ayirici, QDate &out)
{
    // The order of year, month and day is the order of their first letters in the pattern.
    const QString b = bicim.toLower();
    // The pattern is lowercased, so "MM" and "mm" count alike. For "yyyy/mm/dd" the pieces are
    // read as year, month, day.
    const int iy = b.indexOf(QLatin1Char('y')), im = b.indexOf(QLatin1Char('m')), id = b.indexOf(QLatin1Char('d'));
    if (iy < 0 || im < 0 || id < 0)
        return false;
    QList<QPair<int, char>> sira = {{iy, 'y'}, {im, 'm'}, {id, 'd'}};
    std::sort(sira.begin(), sira.end());
    // The text must split into exactly three pieces at ayirici; a fourth piece fails the whole
    // read.
    const QStringList p = metin.trimmed().split(ayirici);
    if (p.size() != 3)
        return false;
    int y = 0, m = 0, d = 0, yBasamak = 0;
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        // Empty or negative pieces fail. A well-formed but impossible day such as 31 in month 2
        // fails at the QDate check, and out is left as it was.
        if (p[i].trimmed().isEmpty() || !sayiOku(p[i], v) || v < 0)
            return false;
        switch (sira[i].second) {
        case 'y':
            y = v;
            yBasamak = p[i].trimmed().size();
            break;
        case 'm':
            m = v;
            break;
        default:
            d = v;
            break;
        }
    }
    const QDate t(yilTamamla(y, yBasamak), m, d);
    if (!t.isValid())
        return false;
    out = t;
    return true;
}

// The lines of a text as a string list takes it: breaks at CR, LF or CR LF, no empty piece
// after a final break, and the text ends at a NUL character.
QStringList satirlar(const QString &metin)
{
    QStringList out;
    const int n = metin.size();
    int i = 0;
    while (i < n && metin.at(i) != QChar(0)) {
        const int bas = i;
        while (i < n && metin.at(i) != QChar(0) && metin.at(i) != QLatin1Char('\r') && metin.at(i) != QLatin1Char('\n'))
            ++i;
        out << metin.mid(bas, i - bas);
        // A CR LF pair counts as one break. An LF followed by CR counts as two, so "a\n\rb" gives
        // "a", "", "b".
        if (i < n && metin.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && metin.at(i) == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

QStringList parcalar2(QString metin, const QString &a1, const QString &a2)
{
    // A piece that already holds CR, LF or NUL is split or cut there too. An empty separator
    // leaves only line breaks to split at.
    if (!a1.isEmpty())
        metin.replace(a1, QStringLiteral("\r"));
    // Two separators in a row give an empty piece. "a, b" split by "," and " " gives "a", "", "b",
    // which shifts the indices of later fields.
    if (!a2.isEmpty())
        metin.replace(a2, QStringLiteral("\r"));
    return satirlar(metin);
}

QString parca(const QStringList &p, int index)
{
    // An index out of range yields an empty string rather than failing.
    return index >= 0 && index < p.size() ? p.at(index) : QString();
}

// Guards trunc() against a product like 89.99999999999999 that stands for 90.
double tamKismi(double x)
{
    // Only values within 1e-7 of a whole number snap to it; 18.9999 still truncates to 18.
    const double r = std::round(x);
    if (std::fabs(x - r) < 1e-7)
        return r;
    return std::trunc(x);
}

QString exeAdi(const QString &pidDir)
{
    QString hedef = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    if (!hedef.isEmpty()) {
        // A deleted executable's link target ends in " (deleted)", ten characters that are cut
        // before the file name is taken.
        if (hedef.endsWith(QLatin1String(" (deleted)")))
            hedef.chop(10);
        return QFileInfo(hedef).fileName();
    }
    // Processes of other users hide their exe link; the first word of the command line is
    // still readable.
    QFile f(pidDir + QStringLiteral("/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray cmd = f.read(4096);
    // Arguments in cmdline are NUL-separated, so arg0 runs up to the first NUL, or over the whole
    // 4096-byte read when there is none.
    const QByteArray arg0 = cmd.left(cmd.indexOf('\0') < 0 ? cmd.size() : cmd.indexOf('\0'));
    return QFileInfo(QString::fromLocal8Bit(arg0)).fileName();
}

} // namespace

QString TarihSQL(const QDate &tarih)
{
    return tarihMetni(tarih);
}
// The date-time overloads drop the time; TarihSQL and TarihSQL2 write the same text.
QString TarihSQL(const QDateTime &tarih)
{
    return tarihMetni(tarih.date());
}
QString TarihSQL2(const QDate &tarih)
{
    return tarihMetni(tarih);
}
QString TarihSQL2(const QDateTime &tarih)
{
    return tarihMetni(tarih.date());
}

QDate SQLTarih(const QString &metin)
{
    int y = 0, m = 0, d = 0;
    // Pieces are taken at '-' as year, month and day, and any further pieces are ignored. A
    // non-numeric piece gives an invalid date, and so do out-of-range values, since QDate rejects
    // them.
    if (!sayiOku(Parcala(metin, QStringLiteral("-"), 0), y) || !sayiOku(Parcala(metin, QStringLiteral("-"), 1), m) ||
        !sayiOku(Parcala(metin, QStringLiteral("-"), 2), d))
        return {};
    return QDate(y, m, d);
}

QString SaatSTR(const QTime &saat)
{
    // An invalid time prints as "00:00:00".
    const QTime t = saat.isValid() ? saat : QTime(0, 0);
    return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}
QString SaatSTR(const QDateTime &saat)
{
    return SaatSTR(saat.time());
}

QTime SaatCevir(const QString &metin)
{
    // Unreadable text gives midnight rather than an invalid time, so SaatSTRDakika returns 0 for
    // it.
    QTime t(0, 0);
    saatOku(metin, t);
    return t;
}

int ZamanDakika(const QTime &saat)
{
    // Seconds are dropped: 07:05:59 gives 425.
    return saat.isValid() ? saat.hour() * 60 + saat.minute() : 0;
}
int ZamanDakika(const QDateTime &saat)
{
    return ZamanDakika(saat.time());
}

int SaatSTRDakika(const QString &metin)
{
    if (metin.isEmpty())
        return 0;
    return ZamanDakika(SaatCevir(metin));
}

QString SaniyeSaatSTR(int saniye)
{
    // Hours do not wrap at 24: 3725 seconds gives "01:02:05", and 90000 gives "25:00:00".
    return QString::asprintf("%2.2d:%2.2d:%2.2d", saniye / 3600, saniye / 60 % 60, saniye % 60);
}

QString DakikaSaatSTR(int dakika)
{
    const int saat = dakika / 60;
    const int kalan = dakika % 60;
    // 6005 minutes gives "100:05"; below 100 hours two digits are used, as in "07:30".
    if (saat >= 100)
        return QString::asprintf("%3.3d:%2.2d", saat, kalan);
    return QString::asprintf("%2.2d:%2.2d", saat, kalan);
}

QString SureSTR(double gun)
{
    // Hours come from the fraction of the day, and minutes come from the whole amount mod 60.
    // Whole days are therefore dropped: 1.5 gives "12:00", and 0.0625 gives 1.5 hours truncated to
    // 1 with 90 % 60 = 30, so "01:30".
    const double kesir = gun - std::trunc(gun);
    const long long saat = static_cast<long long>(tamKismi(kesir * 24));
    const long long dakika = static_cast<long long>(tamKismi(gun * 1440)) % 60;
    return QString::asprintf("%2.2lld:%2.2lld", saat, dakika);
}

QDateTime TarihSaatBirlestir(const QString &tarih, const QString &saat, const QString &tarihBicimi, QChar ayirici,
                             bool *tarihOkundu, bool *saatOkundu)
{
    // The readers write only on success, so a failed part stays SifirTarih() or 00:00; the flags
    // tell which part was read.
    QDate d = SifirTarih();
    QTime t(0, 0);
    const bool dOk = tarihOku(tarih, tarihBicimi, ayirici, d);
    const bool tOk = saatOku(saat, t);
    if (tarihOkundu)
        *tarihOkundu = dOk;
    if (saatOkundu)
        *saatOkundu = tOk;
    return QDateTime(d, t);
}

QDateTime TarihSaatBirlestir(const QString &tarih, const QString &saat, const QString &tarihBicimi, QChar ayirici)
{
    return TarihSaatBirlestir(tarih, saat, tarihBicimi, ayirici, nullptr, nullptr);
}

QString NoktaliSayi(double sayi)
{
    if (std::isnan(sayi))
        return QStringLiteral("NAN");
    if (std::isinf(sayi))
        return sayi < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (sayi == 0)
        return QStringLiteral("0");
    // 15 significant digits in scientific form give the digits and the exponent after rounding.
    const QString e = QString::asprintf("%.14e", sayi);
    const bool eksi = e.startsWith(QLatin1Char('-'));
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString rakamlar = e.mid(eksi ? 1 : 0, ePos - (eksi ? 1 : 0));
    rakamlar.remove(QLatin1Char('.'));
    const int us = e.mid(ePos + 1).toInt();
    while (rakamlar.size() > 1 && rakamlar.endsWith(QLatin1Char('0')))
        rakamlar.chop(1);
    QString out;
    // Exponents of 15 or more, or below -5, take the E form: 1e-6 gives "1E-6", while 0.00001
    // gives "0.00001".
    if (us >= 15 || us < -5) {
        out = rakamlar.left(1);
        if (rakamlar.size() > 1)
            out += QLatin1Char('.') + rakamlar.mid(1);
        out += QLatin1Char('E') + QString::number(us);
    } else if (us < 0) {
        out = QStringLiteral("0.") + QString(-us - 1, QLatin1Char('0')) + rakamlar;
    } else if (rakamlar.size() <= us + 1) {
        out = rakamlar + QString(us + 1 - rakamlar.size(), QLatin1Char('0'));
    } else {
        out = rakamlar.left(us + 1) + QLatin1Char('.') + rakamlar.mid(us + 1);
    }
    return eksi ? QLatin1Char('-') + out : out;
}

QString FormatliSayi(int basamak, double sayi)
{
    // Example: FormatliSayi(2, -0.001) prints "-0.00"; with no digit 1-9 the sign is removed,
    // giving "0.00".
    QString s = QString::asprintf("%.*f", qMax(0, basamak), sayi);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // An amount that rounds to zero is written without a sign.
    static const QRegularExpression sifirDisi(QStringLiteral("[1-9]"));
    if (s.startsWith(QLatin1Char('-')) && !s.contains(sifirDisi))
        s.remove(0, 1);
    return s;
}

QStringList Parcalar(const QString &metin, const QString &ayirici)
{
    return parcalar2(metin, ayirici, QString());
}

QStringList Satirlar(const QString &metin)
{
    return satirlar(metin);
}

QString Parcala(const QString &metin, const QString &ayirici, int index)
{
    return parca(parcalar2(metin, ayirici, QString()), index);
}

QString Parcala2(const QString &metin, const QString &ayirici1, const QString &ayirici2, int index)
{
    return parca(parcalar2(metin, ayirici1, ayirici2), index);
}

int ParcaSayisi(const QString &metin, const QString &ayirici)
{
    return parcalar2(metin, ayirici, QString()).size();
}

bool TabloVarmi(QSqlDatabase db, const QString &tablo)
{
    QSqlQuery q;
    if (!Db::run(db, &q, QStringLiteral("Show tables")))
        return false;
    // Names are compared uppercased, so the match ignores case; a failed query counts as the table
    // being absent.
    const QString aranan = tablo.toUpper();
    while (q.next())
        if (q.value(0).toString().toUpper() == aranan)
            return true;
    return false;
}

bool TabloVarmi(const QString &tablo)
{
    if (!Datalar)
        return false;
    // Closes whatever IslemTable held and leaves it open on the table list, on the matching row
    // when one is found. Its earlier contents do not survive this call.
    DatasetModel &q = Datalar->IslemTable;
    q.close();
    q.setSql(QStringLiteral("Show tables"));
    if (!q.open())
        return false;
    const QString aranan = tablo.toUpper();
    for (int r = 0; r < q.rowCount(); ++r) {
        if (q.value(r, 0).toString().toUpper() == aranan) {
            q.setCurrentRow(r);
            return true;
        }
    }
    return false;
}

void ProsesListesi(QStringList &liste)
{
    const QDir proc(QStringLiteral("/proc"));
    const QStringList girdiler = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &g : girdiler) {
        bool sayi = false;
        // Only entries with numeric names are processes.
        g.toLongLong(&sayi);
        if (!sayi)
            continue;
        const QString ad = exeAdi(proc.filePath(g));
        // Kernel threads have no executable; a process that ended meanwhile has nothing left.
        if (!ad.isEmpty())
            liste << ad;
    }
}

bool ProgramCalisiyormu(const QString &dosyaAdi)
{
    // Backslashes become slashes so a Windows-style path still yields its file name. Names match
    // case-insensitively, with or without ".exe", so "C:\x\App.exe" matches a running "app".
    QString aranan = QFileInfo(QString(dosyaAdi).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (aranan.isEmpty())
        return false;
    QString exesiz = aranan;
    if (exesiz.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        exesiz.chop(4);
    QStringList liste;
    ProsesListesi(liste);
    for (const QString &ad : liste)
        if (ad.compare(aranan, Qt::CaseInsensitive) == 0 || ad.compare(exesiz, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString VersiyonBilgisiAl(const QString &dosyaAdi, const QString &degerAdi)
{
    const QString kendi = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString dosya = QFileInfo(QString(dosyaAdi).replace(QLatin1Char('\\'), QLatin1Char('/'))).canonicalFilePath();
    // Answers only for this program's own executable, compared by canonical path. Any other file,
    // or any other value name, gives an empty string.
    if (kendi.isEmpty() || dosya != kendi)
        return {};
    if (degerAdi.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0 ||
        degerAdi.compare(QLatin1String("ProductVersion"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(RV_PROGRAM_VERSION);
    if (degerAdi.compare(QLatin1String("FileDescription"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(RV_PROGRAM_DESCRIPTION);
    return {};
}

int StrToIntDef(const QString &metin, int varsayilan)
{
    int v = 0;
    // Returns the default for text that is not a whole number, such as "12abc" or "".
    return sayiOku(metin, v) ? v : varsayilan;
}

bool HareketSatiriCoz(const QString &satir, int format, const QString &girisSTR, const QString &cikisSTR,
                      QString &terminalNo, QDateTime &tarihSaat, QString &nedenKodu, QString &saat, QString &tarih,
                      QString &yon, QString &kartNo, bool *cozuldu)
{
    if (cozuldu)
        *cozuldu = false;
    // Short lines and unknown formats still return true. cozuldu stays false and the output fields
    // are left untouched.
    if (satir.size() <= 10 || format < 0 || format > 3)
        return true;
    // Fields are split at commas and blanks alike.
    const QStringList p = parcalar2(satir, QStringLiteral(","), QStringLiteral(" "));
    if (format <= 2) {
        terminalNo = parca(p, 0);
        kartNo = parca(p, 1);
        yon = parca(p, 2);
        // Dashes become slashes to fit the "yyyy/mm/dd" pattern, and the time is cut to five
        // characters, which drops any seconds.
        tarih = parca(p, 3).replace(QLatin1Char('-'), QLatin1Char('/'));
        saat = parca(p, 4).left(5);
    } else {
        kartNo = parca(p, 3);
        // A direction of 2 means exit, and any other value means entry. The terminal number joins
        // the first two fields, so 3 and 4 give 34.
        yon = StrToIntDef(parca(p, 4), 0) == 2 ? cikisSTR : girisSTR;
        tarih = parca(p, 5);
        saat = parca(p, 6);
        terminalNo = QString::number(StrToIntDef(parca(p, 0), 0) * 10 + StrToIntDef(parca(p, 1), 0));
    }
    nedenKodu = QStringLiteral("0");
    bool dOk = false, tOk = false;
    // The return value is always true; whether both the date and the time were read is reported
    // only through cozuldu.
    tarihSaat = TarihSaatBirlestir(tarih, saat, QStringLiteral("yyyy/mm/dd"), QLatin1Char('/'), &dOk, &tOk);
    if (cozuldu)
        *cozuldu = dOk && tOk;
    return true;
}
