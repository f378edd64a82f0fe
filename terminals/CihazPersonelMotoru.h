#pragma once
// Moving users between the terminal-user list of the main program and one card terminal through
// the SBXPC control: sending the ticked users with their templates, card and password; reading
// every user of the terminal into the staging list; copying the ticked staging users (with their
// finger and face templates) into the list; deleting them from the terminal. The terminal is
// locked around each batch and released afterwards, also when the work ends early.
//
// Each operation answers false when it could not go through (the connection broke, the database
// refused); what the terminal refused on the way is listed in the result, never passed over.
// Runs on a worker thread; the caller connects and disconnects.
#include "terminals/CihazPersonelDeposu.h"

#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <functional>

class ISbxpc;

struct CihazPersonelSonucu {
    int toplam = 0;         // users of the batch
    int islenen = 0;        // users done
    int sablon = 0;         // templates moved
    QStringList reddedilen; // one line per item the terminal refused or a template not sent
    bool durduruldu = false;
    QString hata; // why the work ended early
};

class CihazPersonelMotoru
{
public:
    CihazPersonelMotoru(QSqlDatabase db, ISbxpc &cihaz, int makineNo);

    // İptal: the work stops before the next user.
    const std::atomic<bool> *durdur = nullptr;
    std::function<void(qint64 yapilan, qint64 toplam)> ilerleme;
    // "Seçilenleri Bilgisayara Aktar" writes the users read from the terminal this many at a time.
    int yigin = 200;

    // Connects by the terminal's connection kind: 1 the network (IpAdres, IPPort, Parola as a
    // number), 2 the serial port numbered by IPPort, 3 USB (port 0), at 115200 baud; any other
    // kind does not connect.
    static bool Baglan(ISbxpc &cihaz, const CihazKaydi &c);

    // "Cihazlara Gönder": the ticked users of `cihaz_personel`, by number.
    bool Gonder(CihazPersonelSonucu *s);
    // Every user of the terminal into the emptied `cihaz_personel_tampon`, each with the backup
    // numbers the terminal listed for it.
    bool TamponaOku(CihazPersonelSonucu *s);
    // "Seçilenleri Bilgisayara Aktar": the ticked staging users into `cihaz_personel`, their
    // finger and face templates into `cihaz_parmakizi`. Each user is written whole with its
    // templates or not at all: one the database refuses is named and the others go on. A
    // template read empty or cut short is named and not stored. What was read before İptal or a
    // broken line is kept.
    bool SecilenleriAktar(CihazPersonelSonucu *s);
    // "Cihazdan Sil": the backup numbers listed for each ticked staging user deleted from the
    // terminal; the staging rows and the list stay.
    bool CihazdanSil(CihazPersonelSonucu *s);

    static QString baglantiKoptu();

private:
    bool durdurulsun() const { return durdur && durdur->load(); }
    void ilerle(const CihazPersonelSonucu &s) const;
    // The terminal still answers; else the result says the connection broke.
    bool bagli(CihazPersonelSonucu *s) const;
    void kullaniciGonder(const CihazKullanicisi &k, const QMap<int, QString> &sablonlar, CihazPersonelSonucu *s);
    // The templates of a staging user read from the terminal; false when the line broke.
    bool sablonlariOku(const CihazKullanicisi &k, AktarilanKullanici *a, CihazPersonelSonucu *s);
    // The users read so far written together, or one by one when that fails; emptied.
    bool yiginiYaz(QList<AktarilanKullanici> *bekleyen, CihazPersonelSonucu *s);
    // One batch: the terminal locked, `is` for each user until İptal, a false answer or a
    // broken line, then released.
    bool tekTek(const QList<CihazKullanicisi> &kullanicilar, CihazPersonelSonucu *s,
                const std::function<bool(const CihazKullanicisi &)> &is);

    QSqlDatabase m_db;
    ISbxpc &m_cihaz;
    int m_makine;
};

// The words a screen shows for a finished batch: how many users got `yapilan` ("cihaza
// gönderildi"), why the work ended early, and what the terminal refused.
QString SonucMetni(const CihazPersonelSonucu &s, const QString &yapilan);
