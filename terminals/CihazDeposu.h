#pragma once
// The main program's own terminals (table `cihazlar`): reading them for a transfer, their status
// columns while a transfer runs, the ticks of the transfer list, the values of a new terminal,
// the connection to a card terminal and the transfer keys of Ayarlar.ini that the terminal
// screens write. No widgets and no messages: callers get bool + error text.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

class ISbxpc;

// One row of `cihazlar` as a transfer reads it.
struct CihazKaydi {
    qint64 id = 0;
    int CihazNo = 1;
    QString Adi; // up to 30 characters
    int CihazTipi = 0;
    int BaglantiTipi = 1; // 1 Ethernet, 2 serial port, 3 USB
    int MakineNo = 1;
    int SeriPortNo = 1;
    int Baudrate = 115200;
    QString IpAdres; // up to 20 characters
    int IPPort = 5005;
    QString Parola;          // as stored
    int GirisCikisDurum = 0; // 0 by the punch's key, 1 always entry, 2 always exit
    int Secim = 0;

    // The password as the card terminals take it: an integer, 0 when the text is not a number.
    int ParolaSayi() const;
};

namespace CihazDeposu {

// The terminals ticked for a transfer (`Secim` = 1) in `CihazNo` order, or every terminal in id
// order (`sadeceSecili` false).
bool Cihazlar(QSqlDatabase db, bool sadeceSecili, QList<CihazKaydi> *liste, QString *hata = nullptr);
bool Cihaz(QSqlDatabase db, qint64 id, CihazKaydi *kayit, QString *hata = nullptr);

// Status columns of one terminal. An empty `aciklama` with `yuzde` >= 0 writes only the percent.
bool AciklamaYaz(QSqlDatabase db, qint64 id, const QString &aciklama, QString *hata = nullptr);
bool YuzdeYaz(QSqlDatabase db, qint64 id, int yuzde, QString *hata = nullptr);
// Both at once while a transfer runs: a null `aciklama` leaves the text, `yuzde` < 0 the percent.
void DurumYaz(QSqlDatabase db, qint64 id, const QString &aciklama, int yuzde = -1);
// Opening a transfer screen: "update cihazlar set Durum=0, TransferDurumu=0".
bool DurumlariSifirla(QSqlDatabase db, QString *hata = nullptr);
// One row of `cihaz_durum` per transfer attempt; `baglandi` gives `BaglantiDurumu` 1, else 2.
bool DurumKaydiEkle(QSqlDatabase db, const CihazKaydi &c, bool baglandi, int aktarilan, QString *hata = nullptr);

// The ticks of the transfer list.
enum class Secim { Tumu, Hicbiri, Tersi };
bool SecimAyarla(QSqlDatabase db, Secim secim, QString *hata = nullptr);

// The highest `CihazNo`, 1 on an empty table.
int SonCihazNo(QSqlDatabase db);
// The values a new terminal starts with: Ethernet, the given port, the highest number itself
// (not one more), "Cihaz" and that number, machine 1, ticked, direction by the punch's key.
QVariantMap YeniCihazDegerleri(QSqlDatabase db, int ipPort);

// Connects a card terminal as the transfer does (`ayarIslemi` false: serial and USB with the
// terminal's baud rate, USB as machine 1 port 0) or as the settings tab does (true: the
// terminal's machine number, port 0 for USB, 115200 baud).
bool KartCihazinaBaglan(ISbxpc &cihaz, const CihazKaydi &c, bool ayarIslemi);

// Writes one key of [Ayarlar] into the Ayarlar.ini of the program folder, only when section and
// key are not blank.
bool AyarMetniYaz(const QString &bolum, const QString &anahtar, const QString &deger, QString *hata = nullptr);
bool AyarBoolYaz(const QString &bolum, const QString &anahtar, bool deger, QString *hata = nullptr);

// Today's backup file of the terminal screens: "Rosterlink/Backup/yyyy-mm-dd.txt" under the
// program folder.
QString GunlukYedekDosyasi(const QDate &gun);
// Makes "Rosterlink" and "Rosterlink/Backup" under the program folder.
bool KlasorleriHazirla(QString *hata = nullptr);

// Appends lines to a text file shared with the import road and the transfer program, under the
// file's shared lock: the file is read, the lines added after its last line and the whole saved
// atomically. A missing file is created. False with the reason; the file is then as it was.
bool SatirlariEkle(const QString &dosya, const QStringList &satirlar, QString *hata = nullptr,
                   int kilitBeklemeMs = 10000);
// The same for lines already made, each ended by CR LF.
bool MetinEkle(const QString &dosya, const QByteArray &satirlar, QString *hata = nullptr, int kilitBeklemeMs = 10000);

} // namespace CihazDeposu
