#pragma once
// Reading the transfer text file into the transfer table: the line formats (three built in,
// the user formats of [AktarimFormat] in Ayarlar.ini), the day's backup of the lines taken, and
// the file emptied afterwards. The file is shared with the transfer program, which appends to
// it: both hold the same SharedFileLock (the file's path followed by ".lock") for their whole
// read-modify-write, so no line written meanwhile is lost.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IniFile;

// One user line format: the columns of each field letter in a line.
struct AktarimFormati {
    struct Alan {
        int bas = 0;      // 1-based start column
        int genislik = 0; // number of characters
        bool var = false;
    };
    int No = 0;  // 4 for the first valid format of the list, then 5, 6, ...
    QString Adi; // at most 50 characters
    int Tip = 1; // kept from the settings, read by nobody
    Alan Kart, Gun, Ay, Yil, Saat, Dakika, Saniye, Cihaz, Tus, Neden, T;
};

// Where a letter stands in a format text: its first occurrence and the number of its
// occurrences; absent when it does not occur or occurs once as the text's last character.
AktarimFormati::Alan FormatAlanBul(const QString &format, QChar harf);

// The user formats of [AktarimFormat] (FormatAdi1..20, Format1..20, FormatTip1..20). A text
// lacking one of "#", "G", "A", "Y", "S", "D" is dropped.
QList<AktarimFormati> AktarimFormatlariOku(const IniFile &ayarlar);

// The program's list, filled once when the main window is created.
extern QList<AktarimFormati> AktarimFormatlari;
// Fills AktarimFormatlari from Ayarlar.ini of the program folder.
void AktarimFormatlariAl();
// The user format with that number, or null.
const AktarimFormati *AktarimFormatiBul(const QList<AktarimFormati> &liste, int no);

// The fields of one line as they go into the transfer table.
struct AktarimSatiri {
    QString KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu;
};

// Cuts one line (already trimmed, 11 characters or more) by the format number: 0-3 built in;
// above 3 by `kullanici`, which must be the user format of that number (null: no fields).
std::optional<AktarimSatiri> AktarimSatiriCoz(const QString &satir, int format, const AktarimFormati *kullanici,
                                              const QString &girisSTR, const QString &cikisSTR);

struct DosyaAlmaAyarlari {
    QString dosya;        // the transfer text file (full path)
    QString yedekKlasoru; // the folder of the day's backups; created when missing
    QString tablo;        // target table, already safe SQL ("transfertable", "`db`.transfertable", ...)
    int format = 1;
    QList<AktarimFormati> formatlar; // the user formats
    QString GirisSTR = QStringLiteral("1");
    QString CikisSTR = QStringLiteral("0");
    QDate bugun;                // the backup's day; today when invalid
    int kilitBeklemeMs = 10000; // how long the transfer program's lock is waited for
};

enum class DosyaAlmaDurumu {
    Tamam,     // lines taken (possibly none), backed up, file emptied
    DosyaYok,  // no transfer file
    FormatYok, // the format number names no format: the file was left as it was
    Kilitli,   // the transfer program held the file the whole wait: left as it was
    Hata       // read, insert, backup or emptying failed: the file was left as it was
};

struct DosyaAlmaSonucu {
    DosyaAlmaDurumu durum = DosyaAlmaDurumu::Tamam;
    int alinan = 0; // lines inserted into the table
    QString hata;
    // Lines with a field longer than its column ("<n>. satır: <why>"): not taken, left in the file.
    QStringList reddedilenler;
};

// Takes the lines of the transfer file into the table, appends them to the day's backup
// "<yedekKlasoru>/yyyy-mm-dd.txt" and empties the file, in that order, under the file's lock.
// Lines shorter than 11 characters once trimmed are neither inserted nor backed up. A line with
// a field its column cannot hold is neither cut nor inserted: it is reported and stays in the
// file (the only lines left there), to be mended and taken by a later run. The rows
// are committed before the file is emptied: a failure in between leaves the lines in the file
// and the next run inserts them again (the import engine absorbs a punch seen twice).
// `ilerleme` (optional) follows the lines; it is also called while the lock is waited for.
DosyaAlmaSonucu KayitlariDosyadanAl(QSqlDatabase db, const DosyaAlmaAyarlari &ayarlar,
                                    const std::function<void(int satir, int toplam)> &ilerleme = {});

// "yyyy-mm-dd.txt" of the day in the backup folder.
QString GunlukYedekDosyasi(const QString &yedekKlasoru, const QDate &gun);
