#pragma once
// The transfer of the main program's card and fingerprint terminals ("Smack", through the SBXPC
// control): each ticked terminal's records are read and checked, its status shown in `cihazlar`
// and `cihaz_durum`; then the punches are written to the day's backup file and handed on as
// transfer-table rows or as lines of the transfer text file.
//
// The terminal marks the records it listed as read, so every record goes to the terminal's
// journal (the platform's PunchJournal, "AktarimGuncesi/kart-<id>-....gnc") as it arrives, before
// anything else is done with it; the journal goes only once its punches are handed on. A run
// killed, a database that stops or a file that cannot be written leaves the journal, and the next
// run hands its punches on before it reads anything new. A listing cut off, or a journal damaged
// on disk, leaves the terminal a window that the next run reads again from its log backups,
// keeping only what was not handed on yet.
#include "platform/files/PunchJournal.h"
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
// The same line appended to `out` with its CR LF, for many lines at once. `yon` is the entry or
// exit code already cut to 7 characters and made UTF-8.
void KartHareketSatiriEkle(QByteArray &out, const HareketSatirVerisi &v, int kartNoUzunluk, const QByteArray &yon);

// The record of the journal that a card terminal's record becomes, and back.
JournalRecord KartKaydi(const KartHareketi &h);
KartHareketi KartHareketiOf(const JournalRecord &r);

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
    // The folder of the journals; empty: "AktarimGuncesi" under the program folder.
    QString GunceKlasoru;
    // Without a journal the records live only in memory until they are handed on (what a run
    // without one costs is measured with it; never for a real transfer).
    bool GunceYok = false;
    // Transfer rows: the records of a terminal handed to the loader this many at a time while
    // its listing runs, so that the server loads the first ones while the rest are read.
    int YuklemeDilimi = 16384;
};

struct CihazAktarimSonucu {
    int okunan = 0;     // records read from the terminals
    int kaydedilen = 0; // of them kept (valid, and not handed on before)
    int aktarilan = 0;  // punches handed on (rows or lines)
    QStringList hatalar;
};

class CihazAktarimMotoru
{
public:
    using CihazYapici = std::function<std::unique_ptr<ISbxpc>()>;
    CihazAktarimMotoru(QSqlDatabase db, const CihazAktarimAyarlari &ayarlar, CihazYapici yapici = {});
    ~CihazAktarimMotoru();

    // Called after each status write (the screen refreshes its grid), and with log lines.
    std::function<void()> durumDegisti;
    std::function<void(const QString &)> gunluk;
    // Checked before each terminal.
    const std::atomic<bool> *durdur = nullptr;
    // Fault tests stop the run at its named points: "kayit" (a record journaled), "listelemeSonu"
    // (a terminal's listing ended), "teslim" (the hand-over written, not yet committed), "teslimSonu"
    // (handed on, the journals not yet gone).
    std::function<void(const char *)> kesmeNoktasi;

    // The whole transfer. False when the hand-over failed (the punches then wait in the journals
    // for the next run); a terminal that failed does not make it false.
    bool Aktar(CihazAktarimSonucu *sonuc);

    // The journals of the main program's card terminals.
    static JournalPlace GunceYeri(const QString &klasor = QString());

private:
    // The punches of one journal (of a terminal read now, or left by an earlier run), waiting to be
    // handed on together with the others.
    struct Parti {
        std::shared_ptr<PunchJournal> gunce; // none without a journal
        bool bozuk = false;                  // damaged on disk: kept aside once its punches are on
        int CihazNo = 1;
        int GirisCikisDurum = 0;
        QList<JournalRecord> kayitlar;
        qsizetype verilen = 0; // of them given to the loader
    };
    struct Yukleyici; // loads the transfer rows of each party while the next is read
    struct Okuma;     // the reading of one terminal, in steps
    struct Teslim;    // the hand-over's steps
    void oncekiTeslimleriBitir(CihazAktarimSonucu *sonuc);
    void bekleyenleriAl(CihazAktarimSonucu *sonuc);
    void cihazAktar(const CihazKaydi &c, CihazAktarimSonucu *sonuc);
    bool teslim(CihazAktarimSonucu *sonuc);
    void durum(qint64 id, const QString &aciklama, int yuzde = -1);
    void yaz(const QString &satir);
    void nokta(const char *ad);

    QSqlDatabase m_db;
    CihazAktarimAyarlari m_a;
    CihazYapici m_yapici;
    JournalPlace m_yer;
    std::array<int, 21> m_cikislar{};
    QList<Parti> m_partiler;
    std::unique_ptr<Yukleyici> m_yukleyici;
    void partiEkle(Parti &parti);
    void partiyiVer(Parti &parti);
};
