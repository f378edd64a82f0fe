#pragma once
// The transfer of face terminals through the face-terminal library (HwDevComm): each ticked
// Ethernet terminal is asked for every record it holds; the records become lines of the
// transfer text file and of the day's backup file; the terminal is cleared afterwards on request,
// only when both files hold its lines. Also the library's two single commands of the settings
// tab, and the helpers that read its replies.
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
};

struct FaceAktarimSonucu {
    int satir = 0; // lines written to the transfer file
    QStringList hatalar;
};

class FaceCihazAktarimMotoru
{
public:
    FaceCihazAktarimMotoru(QSqlDatabase db, const FaceAktarimAyarlari &ayarlar, FaceKomutu komut = {});

    std::function<void()> durumDegisti;
    std::function<void(const QString &)> gunluk;
    const std::atomic<bool> *durdur = nullptr;

    // The transfer of every ticked terminal; false when a file could not be written.
    bool Aktar(FaceAktarimSonucu *sonuc);
    // "Bağlantı Test" ("GetDeviceInfo()") and "Yetkilileri Sil" ("InitDeviceAdmin()").
    bool Komut(const CihazKaydi &c, const QString &komut);

private:
    bool cihazAktar(const CihazKaydi &c, const QString &yonAnahtari, FaceAktarimSonucu *sonuc);
    void durum(qint64 id, const QString &aciklama, int yuzde = -1);

    QSqlDatabase m_db;
    FaceAktarimAyarlari m_a;
    FaceKomutu m_komut;
};
