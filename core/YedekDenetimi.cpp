#include "core/YedekDenetimi.h"

#include <QFile>
#include <QList>
#include <algorithm>

namespace {

constexpr qsizetype kBasBoyu = 65536; // bytes of a statement kept for the decision about it
constexpr qint64 kOkumaParcasi = 1 << 20;

bool bosluk(char c)
{
    return uchar(c) <= 0x20;
}

// Word characters as the server reads names, keywords, numbers and variables; bytes of
// multi-byte characters count as letters.
bool kelimeHarfi(char c)
{
    const uchar u = uchar(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u == '@' || u >= 0x80;
}

struct Belirtec {
    enum Tur { Kelime, Tirnakli, Isaret } tur;
    QByteArray metin; // a word in upper case; a quoted one without its quotes; a sign's one byte
    char tirnak = 0;
};

QList<Belirtec> belirtecler(const QByteArray &s)
{
    QList<Belirtec> l;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const char c = s.at(i);
        if (bosluk(c)) {
            ++i;
        } else if (c == '\'' || c == '"' || c == '`') {
            qsizetype j = i + 1;
            QByteArray icerik;
            while (j < n && s.at(j) != c) {
                if (s.at(j) == '\\' && c != '`' && j + 1 < n)
                    icerik += s.at(j++);
                icerik += s.at(j++);
            }
            l.append({Belirtec::Tirnakli, icerik, c});
            i = j + 1;
        } else if (kelimeHarfi(c)) {
            qsizetype j = i;
            while (j < n && kelimeHarfi(s.at(j)))
                ++j;
            l.append({Belirtec::Kelime, s.mid(i, j - i).toUpper(), 0});
            i = j;
        } else {
            l.append({Belirtec::Isaret, QByteArray(1, c), 0});
            ++i;
        }
    }
    return l;
}

bool kelimeMi(const QList<Belirtec> &t, qsizetype i, const char *kelime)
{
    return i < t.size() && t[i].tur == Belirtec::Kelime && t[i].metin == kelime;
}

bool isaretMi(const QList<Belirtec> &t, qsizetype i, char c)
{
    return i < t.size() && t[i].tur == Belirtec::Isaret && t[i].metin.at(0) == c;
}

bool noktaVar(const QList<Belirtec> &t)
{
    for (const Belirtec &b : t)
        if (b.tur == Belirtec::Isaret && b.metin.at(0) == '.')
            return true;
    return false;
}

// A table's or view's name at `i`: a plain word or a back-quoted name, not followed by a point
// (which would make it a name in another database). Empty when it is not one.
QString adOku(const QList<Belirtec> &t, qsizetype i)
{
    if (i >= t.size() || isaretMi(t, i + 1, '.'))
        return QString();
    if (t[i].tur == Belirtec::Kelime)
        return QString::fromUtf8(t[i].metin).toLower();
    if (t[i].tur == Belirtec::Tirnakli && t[i].tirnak == '`')
        return QString::fromUtf8(t[i].metin).toLower();
    return QString();
}

// The statement kinds a dump holds, by their first word.
bool dumpKelimesi(const QByteArray &kelime)
{
    static const QList<QByteArray> kelimeler = {"SET",    "DROP",    "CREATE", "LOCK",  "UNLOCK",
                                                "INSERT", "REPLACE", "ALTER",  "COMMIT"};
    return kelimeler.contains(kelime);
}

enum class Karar { Tamam, Yabanci, BaskaVeritabani };

// SET of session and user variables only: each assignment one name (a plain, a session or a user
// variable) and one value (a word or a quoted text), none of them global, none of the modes that
// change how the client and the server read quotes (ANSI_QUOTES, NO_BACKSLASH_ESCAPES), no
// functions, no literal spelled in hexadecimal or with a character set.
Karar setKarari(const QList<Belirtec> &t)
{
    static const QList<QByteArray> yasak = {"GLOBAL",       "PASSWORD",  "ROLE",        "PERSIST",
                                            "PERSIST_ONLY", "STATEMENT", "TRANSACTION", "DEFAULT"};
    qsizetype i = 1;
    while (i < t.size()) {
        qsizetype son = i;
        while (son < t.size() && !isaretMi(t, son, ','))
            ++son;
        const QList<Belirtec> a = t.mid(i, son - i);
        for (const Belirtec &b : a) {
            if (b.tur == Belirtec::Kelime &&
                (yasak.contains(b.metin) || b.metin.startsWith("@@GLOBAL") || b.metin.startsWith("0X") ||
                 b.metin.startsWith("0B") || b.metin.startsWith('_')))
                return Karar::Yabanci;
            const QByteArray buyuk = b.metin.toUpper();
            if (buyuk.contains("ANSI") || buyuk.contains("NO_BACKSLASH_ESCAPES"))
                return Karar::Yabanci;
        }
        if (kelimeMi(a, 0, "NAMES")) {
            // NAMES <charset> [COLLATE <collation>]
            const bool tamam = (a.size() == 2 || (a.size() == 4 && kelimeMi(a, 2, "COLLATE"))) &&
                               a[1].tur != Belirtec::Isaret && (a.size() == 2 || a[3].tur != Belirtec::Isaret);
            if (!tamam)
                return Karar::Yabanci;
        } else {
            qsizetype esit = 0;
            while (esit < a.size() && !isaretMi(a, esit, '='))
                ++esit;
            if (esit == 0 || esit + 2 != a.size() || a[esit + 1].tur == Belirtec::Isaret)
                return Karar::Yabanci;
            for (qsizetype k = 0; k < esit; ++k)
                if (!(a[k].tur == Belirtec::Kelime || (isaretMi(a, k, '.') && k > 0 && k + 1 < esit)))
                    return Karar::Yabanci;
        }
        i = son + 1;
        if (son < t.size() && i >= t.size())
            return Karar::Yabanci; // a trailing comma
    }
    return t.size() > 1 ? Karar::Tamam : Karar::Yabanci;
}

Karar karar(const QByteArray &bas, bool kesik, QSet<QString> *tablolar)
{
    const QList<Belirtec> t = belirtecler(bas);
    if (t.isEmpty() || t[0].tur != Belirtec::Kelime)
        return Karar::Yabanci;
    const QByteArray &tur = t[0].metin;
    if (tur == "SET")
        return kesik ? Karar::Yabanci : setKarari(t);
    if (tur == "COMMIT")
        return t.size() == 1 ? Karar::Tamam : Karar::Yabanci;
    if (tur == "UNLOCK")
        return t.size() == 2 && (kelimeMi(t, 1, "TABLES") || kelimeMi(t, 1, "TABLE")) ? Karar::Tamam : Karar::Yabanci;
    if (tur == "LOCK" || tur == "DROP") {
        if (kesik)
            return Karar::Yabanci;
        const bool tamam = tur == "LOCK" ? (kelimeMi(t, 1, "TABLES") || kelimeMi(t, 1, "TABLE"))
                                         : (kelimeMi(t, 1, "TABLE") || kelimeMi(t, 1, "VIEW"));
        if (!tamam)
            return Karar::Yabanci;
        return noktaVar(t) ? Karar::BaskaVeritabani : Karar::Tamam;
    }
    if (tur == "ALTER") {
        // ALTER TABLE <name> DISABLE|ENABLE KEYS
        if (!kelimeMi(t, 1, "TABLE") || t.size() != 5 || !(kelimeMi(t, 3, "DISABLE") || kelimeMi(t, 3, "ENABLE")) ||
            !kelimeMi(t, 4, "KEYS"))
            return noktaVar(t) ? Karar::BaskaVeritabani : Karar::Yabanci;
        return adOku(t, 2).isEmpty() ? Karar::Yabanci : Karar::Tamam;
    }
    if (tur == "INSERT" || tur == "REPLACE") {
        qsizetype i = 1;
        while (kelimeMi(t, i, "LOW_PRIORITY") || kelimeMi(t, i, "DELAYED") || kelimeMi(t, i, "HIGH_PRIORITY") ||
               kelimeMi(t, i, "IGNORE") || kelimeMi(t, i, "INTO"))
            ++i;
        if (isaretMi(t, i + 1, '.'))
            return Karar::BaskaVeritabani;
        if (adOku(t, i).isEmpty())
            return Karar::Yabanci;
        // Rows are given as values (after an optional column list), never taken from a query.
        ++i;
        if (isaretMi(t, i, '(')) {
            while (i < t.size() && !isaretMi(t, i, ')'))
                ++i;
            ++i;
        }
        return kelimeMi(t, i, "VALUES") || kelimeMi(t, i, "VALUE") ? Karar::Tamam : Karar::Yabanci;
    }
    if (tur == "CREATE") {
        // The object's kind is the first of these words; what stands between (OR REPLACE,
        // ALGORITHM=..., DEFINER=..., SQL SECURITY ...) says how, not what.
        static const QList<QByteArray> turler = {"TABLE",    "VIEW",    "TRIGGER",    "PROCEDURE", "FUNCTION", "EVENT",
                                                 "DATABASE", "SCHEMA",  "USER",       "ROLE",      "SERVER",   "INDEX",
                                                 "SEQUENCE", "PACKAGE", "TABLESPACE", "LOGFILE",   "AGGREGATE"};
        qsizetype i = 1;
        while (i < t.size() && !(t[i].tur == Belirtec::Kelime && turler.contains(t[i].metin)))
            ++i;
        const bool gorunum = kelimeMi(t, i, "VIEW");
        if (!(kelimeMi(t, i, "TABLE") || gorunum))
            return Karar::Yabanci;
        // A view reads as its definer may; a table of a dump is made from its columns alone,
        // never filled from a query.
        if (!gorunum && (kesik || std::any_of(t.cbegin(), t.cend(), [](const Belirtec &b) {
                             return b.tur == Belirtec::Kelime && b.metin == "SELECT";
                         })))
            return Karar::Yabanci;
        ++i;
        if (kelimeMi(t, i, "IF") && kelimeMi(t, i + 1, "NOT") && kelimeMi(t, i + 2, "EXISTS"))
            i += 3;
        if (isaretMi(t, i + 1, '.'))
            return Karar::BaskaVeritabani;
        const QString ad = adOku(t, i);
        if (ad.isEmpty())
            return Karar::Yabanci;
        tablolar->insert(ad);
        return Karar::Tamam;
    }
    return Karar::Yabanci;
}

QString ozet(const QByteArray &bas)
{
    QString s = QString::fromUtf8(bas.left(200)).simplified();
    if (s.size() > 60)
        s = s.left(60) + QStringLiteral("...");
    return s;
}

} // namespace

bool YedekDenetimi::hataVer(const QString &neden)
{
    if (m_hata.isEmpty())
        m_hata = neden;
    return false;
}

void YedekDenetimi::basaEkle(char c)
{
    if (!m_basTasti && bosluk(c))
        return;
    if (!m_basTasti) {
        m_basTasti = true;
        m_komutSatiri = m_satirNo + 1;
    }
    if (m_bas.size() <= kBasBoyu)
        m_bas += c;
}

bool YedekDenetimi::besle(QByteArrayView parca)
{
    if (!m_hata.isEmpty())
        return false;
    qsizetype bas = 0;
    for (;;) {
        const qsizetype son = parca.indexOf('\n', bas);
        if (son < 0)
            break;
        m_satir += parca.sliced(bas, son - bas);
        if (!satiriIsle(m_satir))
            return false;
        m_satir.clear();
        bas = son + 1;
    }
    m_satir += parca.sliced(bas);
    if (m_satir.size() > EnUzunSatir)
        return hataVer(
            QStringLiteral("%1. satır çok uzun (%2 MB üzerinde).").arg(m_satirNo + 1).arg(EnUzunSatir >> 20));
    return true;
}

bool YedekDenetimi::satiriIsle(const QByteArray &satir)
{
    const qint64 no = m_satirNo + 1;
    const QByteArray kirpik = satir.trimmed();
    if (m_basliktaMi && !kirpik.isEmpty() && !kirpik.startsWith("/*M!999999\\-")) {
        if (!kirpik.startsWith("-- MariaDB dump") && !kirpik.startsWith("-- MySQL dump"))
            return hataVer(QStringLiteral("Dosya bir veritabanı yedeği ile başlamıyor (ilk satırı \"-- MariaDB "
                                          "dump\" ya da \"-- MySQL dump\" olmalı)."));
        m_basliktaMi = false;
    }
    if (!kirpik.isEmpty())
        m_sonSatir = kirpik.left(32);

    // As the client reads a line: an executable comment is known only within its line.
    bool calisanYorum = false, hicCalismaz = false;
    const qsizetype n = satir.size();
    const auto at = [&](qsizetype i) { return i < n ? satir.at(i) : '\0'; };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = satir.at(i);
        if (c == '\0')
            return hataVer(QStringLiteral("%1. satırda ikili veri var: yedek dosyası metin olmalı.").arg(no));
        if (!m_yorum && c == '\\' && m_tirnak != '`') {
            if (m_tirnak) { // an escaped character of a quoted text
                basaEkle(c);
                if (i + 1 < n)
                    basaEkle(satir.at(++i));
                continue;
            }
            const char komut = at(i + 1);
            if (komut == '-') { // the sandbox command: a dump made by a newer tool begins with it
                ++i;
                continue;
            }
            if (komut == 'N') { // \N is the client's short NULL
                basaEkle(c);
                basaEkle(satir.at(++i));
                continue;
            }
            return hataVer(QStringLiteral("%1. satırda bir istemci komutu var (\\%2): bir yedek komut "
                                          "çalıştıramaz.")
                               .arg(no)
                               .arg(komut ? QString::fromLatin1(&komut, 1) : QString()));
        }
        if (!m_yorum && !m_tirnak && c == ';') {
            if (!komutuBitir())
                return false;
            continue;
        }
        if (!m_yorum && !m_tirnak && (c == '#' || (c == '-' && at(i + 1) == '-' && (i + 2 >= n || bosluk(at(i + 2))))))
            break; // the rest of the line is a comment
        if (!m_tirnak && c == '/' && at(i + 1) == '*' &&
            !(at(i + 2) == '!' || (at(i + 2) == 'M' && at(i + 3) == '!'))) {
            ++i;
            m_yorum = true;
            basaEkle(' ');
            continue;
        }
        if (m_yorum && !calisanYorum && c == '*' && at(i + 1) == '/') {
            ++i;
            m_yorum = false;
            continue;
        }
        if (!m_tirnak && c == '/' && at(i + 1) == '*') {
            // An executable comment: the server runs what it holds. Its marker and version
            // number are left out of the statement's beginning.
            calisanYorum = true;
            i += at(i + 2) == 'M' ? 3 : 2;
            qint64 surum = 0;
            while (i + 1 < n && satir.at(i + 1) >= '0' && satir.at(i + 1) <= '9')
                surum = std::min<qint64>(surum * 10 + (satir.at(++i) - '0'), 1000000);
            // One for a server version no server has (the dump tool's "enable the sandbox mode"
            // line) is never run: its text is no statement.
            hicCalismaz = surum >= 900000;
            basaEkle(' ');
            continue;
        }
        if (!m_tirnak && calisanYorum && c == '*' && at(i + 1) == '/') {
            calisanYorum = hicCalismaz = false;
            ++i;
            basaEkle(' ');
            continue;
        }
        if (c == m_tirnak)
            m_tirnak = 0;
        else if (!m_yorum && !m_tirnak && !calisanYorum && (c == '\'' || c == '"' || c == '`'))
            m_tirnak = c;
        if (!m_yorum && !hicCalismaz)
            basaEkle(c);
    }
    ++m_satirNo;
    // The line has ended: a client command in its first word would run now.
    if (!ilkKelimeyiDenetle())
        return false;
    basaEkle('\n');
    return true;
}

bool YedekDenetimi::ilkKelimeyiDenetle()
{
    if (!m_basTasti || m_ilkKelimeDenetlendi)
        return true;
    m_ilkKelimeDenetlendi = true;
    qsizetype son = 0;
    while (son < m_bas.size() && kelimeHarfi(m_bas.at(son)))
        ++son;
    if (son > 0 && dumpKelimesi(m_bas.left(son).toUpper()))
        return true;
    return hataVer(QStringLiteral("%1. satırdaki komut bir yedekte bulunmaz: %2").arg(m_komutSatiri).arg(ozet(m_bas)));
}

bool YedekDenetimi::komutuBitir()
{
    if (!m_basTasti)
        return true;
    bool tamam = ilkKelimeyiDenetle();
    if (tamam) {
        switch (karar(m_bas, m_bas.size() > kBasBoyu, &m_tablolar)) {
        case Karar::Tamam:
            break;
        case Karar::Yabanci:
            tamam = hataVer(
                QStringLiteral("%1. satırdaki komut bir yedekte bulunmaz: %2").arg(m_komutSatiri).arg(ozet(m_bas)));
            break;
        case Karar::BaskaVeritabani:
            tamam = hataVer(QStringLiteral("%1. satırdaki komut başka bir veritabanına yazıyor: %2")
                                .arg(m_komutSatiri)
                                .arg(ozet(m_bas)));
            break;
        }
    }
    m_bas.clear();
    m_basTasti = false;
    m_ilkKelimeDenetlendi = false;
    return tamam;
}

bool YedekDenetimi::bitir()
{
    if (!m_hata.isEmpty())
        return false;
    // The client runs a last line without a line feed, and a last statement without ';'.
    if (!m_satir.isEmpty()) {
        const QByteArray satir = std::exchange(m_satir, QByteArray());
        if (!satiriIsle(satir))
            return false;
    }
    if (!komutuBitir())
        return false;
    if (m_basliktaMi)
        return hataVer(QStringLiteral("Dosya bir veritabanı yedeği değil (boş ya da yalnızca açıklama)."));
    if (m_tirnak || m_yorum || !m_sonSatir.startsWith("-- Dump completed"))
        return hataVer(QStringLiteral("Yedek eksik: dosya yarıda kesilmiş (sonunda \"-- Dump completed\" satırı "
                                      "yok)."));
    for (const char *tablo : {"personel", "hareketler", "kullanicilar"})
        if (!m_tablolar.contains(QLatin1String(tablo)))
            return hataVer(QStringLiteral("Yedekte %1 tablosu yok: bu programın veritabanının yedeği değil.")
                               .arg(QLatin1String(tablo)));
    return true;
}

bool YedekDosyasiniDenetle(const QString &dosya, YedekDenetimi *denetim, QString *hata,
                           const std::function<void(qint64, qint64)> &ilerleme, const std::atomic<bool> *dur)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        *hata = QStringLiteral("%1 dosyası okunamadı: %2").arg(dosya, f.errorString());
        return false;
    }
    const qint64 boy = f.size();
    qint64 okunan = 0;
    for (;;) {
        if (dur && dur->load()) {
            *hata = QStringLiteral("İşlem iptal edildi.");
            return false;
        }
        const QByteArray parca = f.read(kOkumaParcasi);
        if (parca.isEmpty())
            break;
        okunan += parca.size();
        if (!denetim->besle(parca))
            break;
        if (ilerleme)
            ilerleme(std::min(okunan, boy), boy);
    }
    if (f.error() != QFileDevice::NoError) {
        *hata = QStringLiteral("%1 dosyası okunamadı: %2").arg(dosya, f.errorString());
        return false;
    }
    if (!denetim->bitir()) {
        *hata = denetim->hata();
        return false;
    }
    return true;
}
