#pragma once
// The transfer of the main program's card and fingerprint terminals ("Smack", through the SBXPC
// control): each ticked terminal's records are read, checked and stored into `cihaz_hareket`,
// its status shown in `cihazlar` and `cihaz_durum`; then the stored punches are written to the
// day's backup file and handed on as transfer-table rows or as lines of the transfer text file.
//
// A terminal's records are stored in one transaction right after it was read: when that fails
// the terminal's run ends there, nothing of it counts as transferred, and what was read goes to
// the day's backup file only, from which "Cihaz Yedekleri" can put it back. A listing cut off
// by a dropped connection stores nothing: the terminal has not marked those records as read.
#include "terminals/CihazDeposu.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

class ISbxpc;

// Direction of each key code 0..20 (1 entry, 2 exit), from [Ayarlar] `Cikislar`: every part of
// the comma-separated text that reads as an integer >= 0 is an exit code; none gives 5 and 7.
std::array<int, 21> CikisKodTablosu(const QString &cikislar);

// The card number of an enrol number: its last `uzunluk` digits when longer, else padded with
// leading zeros to that length.
QString KartNoBicimle(qint64 enrolNo, int uzunluk);

// One record as the control hands it over.
struct KartHareketi {
    qint64 EnrolNo = 0;
    int DogrulamaModu = 0; // low byte the verification type, second byte the key code
    int Yil = 0, Ay = 0, Gun = 0, Saat = 0, Dakika = 0, Saniye = 0;
};

// The date window of "Cihazlardan yedekleri al": active when either end is set; a missing start
// is open, a missing end too.
struct TarihPenceresi {
    QDate Baslangic, Bitis;
    bool aktif() const { return Baslangic.isValid() || Bitis.isValid(); }
};

// A record is kept when its enrol number is positive, its fields are in range (hour 0..24),
// its day exists, and it lies inside an active window.
bool KartHareketiGecerli(const KartHareketi &h, const TarihPenceresi &pencere);
// 1 entry or 2 exit: the terminal's fixed direction, else the key code's entry of the table (a
// key code beyond the table reads as entry).
int KartHareketiYonu(const KartHareketi &h, int cihazGirisCikis, const std::array<int, 21> &cikislar);

// The line of one punch in the transfer file and the daily backup:
// "%3.3d,%s,%s,%4.4d/%2.2d/%2.2d,%2.2d:%2.2d:%2.2d,%3.3d,%d" (terminal, card fitted to
// `kartNoUzunluk`, entry or exit code of at most 7 characters, date, time, reason, verification).
struct HareketSatirVerisi {
    int CihazNo = 0;
    QString PersonelID;
    int GirisCikis = 1;
    QDate Tarih;
    int Saat = 0, Dakika = 0, Saniye = 0;
    int NedenKodu = 0;
    int OnayTipi = 0;
};
QString KartHareketSatiri(const HareketSatirVerisi &v, int kartNoUzunluk, const QString &girisSTR,
                          const QString &cikisSTR);

// How many rows each INSERT statement takes for n records: 200 in the first, 201 in each later.
QList<int> HareketGruplari(int kayitSayisi);

struct CihazAktarimAyarlari {
    bool TabloKayit = true;
    int KartNoUzunluk = 6;
    QString GirisSTR = QStringLiteral("1");
    QString CikisSTR = QStringLiteral("0");
    QString Cikislar;
    QString AktarimDosyasi; // full paths; the second may be empty
    QString AktarimDosyasi2;
    QString YedekDosyasi;                                      // the day's backup file
    QString TransferTablosu = QStringLiteral("transfertable"); // with its safe prefix
    bool YedekleriAl = false; // "Cihazlardan yedekleri al": every stored record, in the window
    TarihPenceresi Pencere;
    int KilitBeklemeMs = 10000;
};

struct CihazAktarimSonucu {
    int okunan = 0;     // records read from the terminals
    int kaydedilen = 0; // of them stored into cihaz_hareket
    int aktarilan = 0;  // punches handed on (rows or lines)
    QStringList hatalar;
};

class CihazAktarimMotoru
{
public:
    using CihazYapici = std::function<std::unique_ptr<ISbxpc>()>;
    CihazAktarimMotoru(QSqlDatabase db, const CihazAktarimAyarlari &ayarlar, CihazYapici yapici = {});

    // Called after each status write (the screen refreshes its grid), and with log lines.
    std::function<void()> durumDegisti;
    std::function<void(const QString &)> gunluk;
    // Checked before each terminal.
    const std::atomic<bool> *durdur = nullptr;

    // The whole transfer. False when the hand-over failed (the punches then stay in
    // cihaz_hareket for the next run); a terminal that failed does not make it false.
    bool Aktar(CihazAktarimSonucu *sonuc);

    // Only the hand-over of what cihaz_hareket holds (the step after the terminals).
    bool Teslim(CihazAktarimSonucu *sonuc);

private:
    bool cihazAktar(const CihazKaydi &c, const std::array<int, 21> &cikislar, CihazAktarimSonucu *sonuc);
    bool kaydet(const CihazKaydi &c, const QList<KartHareketi> &kayitlar, const std::array<int, 21> &cikislar,
                QString *hata);
    void durum(qint64 id, const QString &aciklama, int yuzde = -1);
    void yaz(const QString &satir);

    QSqlDatabase m_db;
    CihazAktarimAyarlari m_a;
    CihazYapici m_yapici;
};
