// A card terminal's record: its checks, its direction, its line in the transfer file and its
// journal form.
#include "terminals/CihazAktarimMotoru.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/HandOverNote.h"
#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <optional>
#include <limits>
#include <mutex>
#include <thread>

// Builds a table indexed by key code 0..20, where 1 is entry and 2 is exit. Codes in the
// comma-separated text become exits; non-numbers and negatives are skipped, and codes above 20 are
// ignored. When nothing valid is given, 5 and 7 are the exits. For example, "3, x, 25" marks only
// code 3 as an exit.
std::array<int, 21> CikisKodTablosu(const QString &cikislar)
{
    std::array<int, 21> t;
    t.fill(1);
    QList<int> kodlar;
    for (const QString &p : cikislar.split(QLatin1Char(','))) {
        bool ok = false;
        const int k = p.trimmed().toInt(&ok);
        if (ok && k >= 0)
            kodlar << k;
    }
    if (kodlar.isEmpty())
        kodlar = {5, 7};
    for (const int k : kodlar)
        if (k <= 20)
            t[size_t(k)] = 2;
    return t;
}

namespace {
QString KartNoBicimleMetin(const QString &s, int uzunluk)
{
    // Longer text keeps its last `uzunluk` characters, while shorter text is padded with zeros on
    // the left: "1234567" at width 4 gives "4567".
    return s.size() > uzunluk ? s.right(uzunluk) : s.rightJustified(uzunluk, QLatin1Char('0'));
}
} // namespace

QString KartNoBicimle(qint64 enrolNo, int uzunluk)
{
    // A negative number or a width above 20 goes through the text path; a width below 1 returns
    // the number unpadded.
    if (enrolNo < 0 || uzunluk < 1 || uzunluk > 20)
        return uzunluk < 1 ? QString::number(enrolNo)
                           : KartNoBicimleMetin(QString::number(enrolNo), uzunluk);
    // Built once in place: a card number for every punch of a transfer.
    char16_t b[24];
    int n = 0;
    // Digits are written from the buffer's end leftward, at most `uzunluk` of them, so a longer
    // number keeps its last digits as in the text path. The n == 0 test writes a single '0' for
    // zero.
    for (quint64 v = quint64(enrolNo); n < uzunluk && (v || n == 0); v /= 10)
        b[23 - n++] = char16_t(u'0' + v % 10);
    while (n < uzunluk)
        b[23 - n++] = u'0';
    return QString(reinterpret_cast<const QChar *>(b + 24 - n), n);
}

bool KartHareketiGecerli(const KartHareketi &h, const TarihPenceresi &pencere)
{
    // These are range checks only; the calendar check comes next.
    if (h.EnrolNo < 1 || h.Yil < 1951 || h.Yil > 2099 || h.Ay < 1 || h.Ay > 12 || h.Gun < 1 || h.Gun > 31 ||
        h.Saat < 0 || h.Saat > 24 || h.Dakika < 0 || h.Dakika > 59 || h.Saniye < 0 || h.Saniye > 59)
        return false;
    // A day its month does not have (31 April) cannot be stored as a date.
    const QDate gun(h.Yil, h.Ay, h.Gun);
    if (!gun.isValid())
        return false;
    // Each bound of the window is optional: an invalid date leaves that side open.
    if (pencere.aktif()) {
        if (pencere.Baslangic.isValid() && gun < pencere.Baslangic)
            return false;
        if (pencere.Bitis.isValid() && gun > pencere.Bitis)
            return false;
    }
    return true;
}

int KartHareketiYonu(const KartHareketi &h, int cihazGirisCikis, const std::array<int, 21> &cikislar)
{
    // A terminal of fixed direction wins: 2 is exit and any other non-zero value is entry. Only 0
    // lets the record's key decide.
    if (cihazGirisCikis != 0)
        return cihazGirisCikis == 2 ? 2 : 1;
    // The key code is the second byte of DogrulamaModu: 0x0507 gives 5, which is an exit under the
    // default table. A negative mode gives a negative code and counts as entry.
    const int tus = (h.DogrulamaModu / 256) % 256;
    return tus >= 0 && tus <= 20 ? cikislar[size_t(tus)] : 1;
}

QString KartHareketSatiri(const HareketSatirVerisi &v, int kartNoUzunluk, const QString &girisSTR,
                          const QString &cikisSTR)
{
    QByteArray satir;
    // The direction text is cut to 7 characters, and the CRLF that the appender adds is chopped
    // off.
    KartHareketSatiriEkle(satir, v, kartNoUzunluk, (v.GirisCikis == 2 ? cikisSTR : girisSTR).left(7).toUtf8());
    satir.chop(2);
    return QString::fromUtf8(satir);
}

void KartHareketSatiriEkle(QByteArray &out, const HareketSatirVerisi &v, int kartNoUzunluk, const QByteArray &yon)
{
    const int genislik = kartNoUzunluk >= 1 ? kartNoUzunluk : 6;
    appendPaddedNumber(out, v.CihazNo, 3);
    out += ',';
    const QStringView kart = QStringView(v.PersonelID).trimmed();
    // The trimmed card number keeps its last `genislik` characters and is zero-padded on the left
    // when shorter; the width defaults to 6 when none is given.
    const QStringView parca = kart.size() >= genislik ? kart.right(genislik) : kart;
    for (qsizetype i = kart.size(); i < genislik; ++i)
        out += '0';
    // Card numbers are digits: copied as they stand, anything else made UTF-8.
    bool ascii = true;
    for (const QChar c : parca)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        const qsizetype bas = out.size();
        out.resize(bas + parca.size());
        char *d = out.data() + bas;
        for (const QChar c : parca)
            *d++ = char(c.unicode());
    } else {
        out += parca.toUtf8();
    }
    out += ',';
    out += yon;
    out += ',';
    appendPaddedNumber(out, v.Tarih.year(), 4);
    out += '/';
    appendPaddedNumber(out, v.Tarih.month(), 2);
    out += '/';
    appendPaddedNumber(out, v.Tarih.day(), 2);
    out += ',';
    appendPaddedNumber(out, v.Saat, 2);
    out += ':';
    appendPaddedNumber(out, v.Dakika, 2);
    out += ':';
    appendPaddedNumber(out, v.Saniye, 2);
    out += ',';
    appendPaddedNumber(out, v.NedenKodu, 3);
    out += ',';
    appendPaddedNumber(out, v.OnayTipi, 1);
    // Each line reads: terminal (3 digits), card, direction, yyyy/MM/dd, HH:mm:ss, reason (3
    // digits), approval (1 digit), then CRLF.
    out += "\r\n";
}

JournalRecord KartKaydi(const KartHareketi &h)
{
    JournalRecord r;
    r.number = h.EnrolNo;
    r.person = QString::number(h.EnrolNo);
    r.year = h.Yil;
    r.month = h.Ay;
    r.day = h.Gun;
    r.hour = h.Saat;
    r.minute = h.Dakika;
    r.second = h.Saniye;
    // The key byte goes to inOut and the low byte to verify. KartHareketiOf packs them back, so
    // only the low 16 bits of DogrulamaModu survive the journal.
    r.inOut = (h.DogrulamaModu >> 8) & 0xFF;
    r.verify = h.DogrulamaModu & 0xFF;
    return r;
}

KartHareketi KartHareketiOf(const JournalRecord &r)
{
    KartHareketi h;
    h.EnrolNo = r.number;
    h.Yil = r.year;
    h.Ay = r.month;
    h.Gun = r.day;
    h.Saat = r.hour;
    h.Dakika = r.minute;
    h.Saniye = r.second;
    h.DogrulamaModu = ((r.inOut & 0xFF) << 8) | (r.verify & 0xFF);
    return h;
}
