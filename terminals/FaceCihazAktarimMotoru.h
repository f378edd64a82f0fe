#pragma once
// The transfer of face terminals through the face-terminal library (HwDevComm): each ticked
// Ethernet terminal is asked for every record it holds; the records it had not handed over before
// become lines of the transfer text file and of the day's backup file. Also the library's two
// single commands of the settings tab, and the helpers that read its replies.
//
// The library clears a terminal only whole, so a punch made between the last read and the clear
// would go unread. A terminal is therefore not cleared after every transfer: it keeps its records,
// and the records it handed over since it was last cleared are remembered (by their keys, in
// "AktarimGuncesi/yuz-<id>.bilinen"), so that the next transfer takes only the new ones. With
// "Aktarımdan sonra cihazdaki kayıtlar silinsin" a terminal is cleared once it is nearly full, and
// only when a read right before the clear finds nothing new. New records go to the terminal's
// journal before the files, so that a run that dies hands them over next time; a note beside the
// journal names the lines the files get, so that a run that dies once the files hold them is
// finished next time without writing them again.
#include "platform/files/PunchJournal.h"
#include "terminals/CihazDeposu.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// ---- replies of the library -------------------------------------------------------------
// True when the reply contains "result" and the first double-quoted value after it is "success".
bool SonucBasarili(const QString &cevap);
// True when the text after the first `result="` of the line, up to the next quote, is "success".
bool SonucDegeriBasarili(const QString &satir);
// The value of `anahtar` in a reply line: the text after the first `anahtar="` up to the next
// quote; empty when the key is absent.
QString AnahtarDegeri(const QString &satir, const QString &anahtar);

// ---- the device text ----------------------------------------------------------------------
// The password as the library takes it: the stored text when it is a non-zero integer, else "".
QString FaceParolasi(const QString &parola);
// An address goes into the device text only when it is made of digits, letters, '.', ':' and '-'.
bool FaceAdresiGecerli(const QString &adres);
// 'DeviceInfo(dev_id = "0" dev_type = "HW_HDCP" comm_type = "ip" ip_address = "..." port_number
// = "..." password = "...")'; empty when the address is not a valid one.
QString FaceCihazMetni(const CihazKaydi &c);

// "%3.3d,%6.6d,%d,%s": terminal, person, direction (1 entry, 0 exit), time with '/' for '-'.
QString FaceKayitSatiri(int cihazNo, int kisi, int yon, const QString &zaman);

// The record lines of one GetRecord reply: every line but the last (the library's closing line)
// with a positive person number and a time text of at least 17 characters. `sabitYon` is 1 or 0
// for a terminal of fixed direction, -1 when each record gives its own ("2" under `yonAnahtari`
// is an exit). `n` receives the number of lines minus one.
QStringList FaceKayitSatirlari(const QString &cevap, int cihazNo, int sabitYon, const QString &yonAnahtari,
                               int *n = nullptr);
// The same records as the journal keeps them: the person, the time text's numbers, the direction
// (1 entry, 0 exit) in `inOut`, the time text itself as the only raw field.
QList<JournalRecord> FaceKayitlari(const QString &cevap, int sabitYon, const QString &yonAnahtari, int *n = nullptr);
QString FaceKayitSatiri(int cihazNo, const JournalRecord &kayit);

// Runs one command through the library found in `klasor` (loaded for this call only). An empty
// reply when the library is not there.
using FaceKomutu = std::function<QString(const QString &klasor, const QString &cihaz, const QString &komut)>;
QString HwDevCalistir(const QString &klasor, const QString &cihaz, const QString &komut);

struct FaceAktarimAyarlari {
    QString DLLKlasoru;
    QString AktarimDosyasi; // full path
    QString YedekDosyasi;   // the day's backup file
    int FaceDurumTip = 1;   // 1: the direction is under "status", else under "workcode"
    bool AktarimdanSonraSil = true;
    int KilitBeklemeMs = 10000;
    // The folder of the journals and of what each terminal handed over; empty: "AktarimGuncesi"
    // under the program folder.
    QString GunceKlasoru;
};

struct FaceAktarimSonucu {
    int satir = 0;    // lines written to the transfer file
    int silinen = 0;  // terminals cleared
    QStringList hatalar;
};

class FaceCihazAktarimMotoru
{
public:
    FaceCihazAktarimMotoru(QSqlDatabase db, const FaceAktarimAyarlari &ayarlar, FaceKomutu komut = {});

    std::function<void()> durumDegisti;
    std::function<void(const QString &)> gunluk;
    const std::atomic<bool> *durdur = nullptr;
    // Fault tests stop the run at "gunce" (a terminal's new records journaled, not yet in the files),
    // "teslimNotu" (the hand-over's note written, the files not yet) and "aktarildi" (the files hold
    // them, what the terminal handed over not yet written).
    std::function<void(const char *)> kesmeNoktasi;

    // The transfer of every ticked terminal; false when a file could not be written.
    bool Aktar(FaceAktarimSonucu *sonuc);
    // "Bağlantı Test" ("GetDeviceInfo()") and "Yetkilileri Sil" ("InitDeviceAdmin()").
    bool Komut(const CihazKaydi &c, const QString &komut);

    // The journals of face terminals, and the file of what a terminal handed over since it was
    // last cleared.
    static JournalPlace GunceYeri(const QString &klasor = QString());
    static QString BilinenDosyasi(const JournalPlace &yer, qint64 cihazId);
    // A terminal holding this share of its room (tenths) is cleared, when clearing is asked.
    static constexpr int DolulukOndaBir = 9;
    // The room of a terminal whose library does not tell it.
    static constexpr int VarsayilanKapasite = 100000;

private:
    bool cihazAktar(const CihazKaydi &c, const QString &yonAnahtari, FaceAktarimSonucu *sonuc);
    // Hands the records over (journal, files, what the terminal handed over); false with the
    // errors in `sonuc`, the journal then stays for the next run.
    // With `dosyada` the transfer file already holds them (a run killed after writing it): they
    // are only noted as handed over.
    bool teslimEt(qint64 cihazId, int cihazNo, const QList<JournalRecord> &kayitlar,
                  std::shared_ptr<PunchJournal> gunce, bool bozuk, FaceAktarimSonucu *sonuc, const QString &ad,
                  bool dosyada = false);
    void bekleyenleriAl(FaceAktarimSonucu *sonuc);
    // Clears the terminal when it is nearly full and nothing new arrived since its records were read.
    void gerekirseTemizle(const CihazKaydi &c, const QString &cihaz, int sabitYon, const QString &yonAnahtari,
                          FaceAktarimSonucu *sonuc);
    void durum(qint64 id, const QString &aciklama, int yuzde = -1);
    void yaz(const QString &satir);

    QSqlDatabase m_db;
    FaceAktarimAyarlari m_a;
    FaceKomutu m_komut;
    JournalPlace m_yer;
};
