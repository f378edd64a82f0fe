#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// The line of the transfer text file: a layout parsed from a letter template, a line built
// from one cihaz_hareket row and a line read back by the reload of the previous file.
namespace rl {

enum AlanTuru {
    Sabit = 0,      // literal text
    PersonelAlani,  // '#'
    YilAlani,       // 'Y'
    AyAlani,        // 'A'
    GunAlani,       // 'G'
    SaatAlani,      // 'S'
    DakikaAlani,    // 'D'
    SaniyeAlani,    // 'N'
    CihazNoAlani,   // 'X'
    YonAlani,       // '$'
    OnayAlani,      // 'T'
    CihazHarfAlani, // '@'
    NedenAlani,     // '%'
    KartAlani,      // '&'
    AlanTuruSayisi
};

struct FormatAlani {
    int tur = Sabit;
    int bas = 0; // first column, 1-based
    int son = 0; // last column, inclusive
    int genislik = 0;
    QString metin; // literal fields: their text, at most 15 characters
};

struct SatirFormati {
    QList<FormatAlani> alanlar;
    // Per kind: the start column and width of the last field of that kind, 0 when absent.
    std::array<int, AlanTuruSayisi> konum{};
    std::array<int, AlanTuruSayisi> genislik{};
    bool var(int tur) const { return genislik[tur] > 0; }
};

// The layout of a template (trimmed); the default layout when it is shorter than 5
// characters or lacks one of '#', 'Y', 'A', 'G', 'S', 'D'.
SatirFormati FormatCoz(const QString &sablon);
// "XXX,#####,$ YYYY/AA/GG SS:DD:00" with the verification digit read from column 46.
SatirFormati VarsayilanFormat();

// One cihaz_hareket row as the line needs it.
struct HareketKaydi {
    qint64 id = 0;
    QDate tarih;
    QTime saat;
    QString PersonelID;
    int GirisCikis = 1;
    int CihazGCDurum = 0;
    int OnayTipi = 0;
    int CihazNo = 1;
    QString CihazHarf;
    qint64 NedenKodu = 0;
    QString KartNo;
    int Yeni = 0;
};

// A reloaded row keeps the code it had in the file; codes that are not small numbers are
// stored in GirisCikis as these marks.
enum { GirisKoduIsareti = -1, CikisKoduIsareti = -2 };
// GirisCikis of a reloaded row for the direction text read from a line.
int YonKodu(const QString &yonMetni, const QString &girisStr, const QString &cikisStr);

// The direction text of a row, at most 7 characters.
QString YonMetni(const HareketKaydi &h, const QString &girisStr, const QString &cikisStr);

// The line of one row. `kisaltildi` (optional) tells that the person number was longer than
// its field and only its last digits were written.
QString HareketSatiriOlustur(const SatirFormati &f, const HareketKaydi &h, const QString &yon,
                             bool *kisaltildi = nullptr);

// What the reload reads from one line at the columns of the layout.
struct OkunanSatir {
    QString PersonelMetni;
    qint64 PersonelNo = 0;
    QString KartMetni;
    qint64 KartNo = 0;
    QString Yon; // the direction field's text, whole
    int OnayTipi = 0;
    int CihazNo = 0;
    QString CihazHarf;
    qint64 NedenKodu = 0;
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
    // The line is exactly the one this program writes for the values read from it (separators,
    // widths, zero padding): else it is no line of the layout, whatever its columns hold.
    bool Aynen = false;

    // A punch: a line of the layout, year 1951 or later, a real date and time, and a person or
    // card number.
    bool HareketMi() const;
    QDate Tarih() const { return QDate(yil, ay, gun); }
    QTime Saat() const { return QTime(saat, dakika, saniye); }
};
OkunanSatir SatirOku(const SatirFormati &f, const QString &satir);

} // namespace rl
