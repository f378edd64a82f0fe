#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <optional>

class DatasetModel;

// A row of zamanlanmis_raporlar.
struct ZamanlanmisRapor {
    int id = 0;
    QString raporAdi;      // RaporAdi: the script's title, as chosen
    QString raporDosyaAdi; // RaporDosyaAdi: the script in "Raporlar\" without ".php"
    int raporNo = 0;
    QTime gonderimSaati;  // due from this time of day
    int baslaGun = 0;     // the period starts this many days before the sending day
    int bitisGun = 0;     // and ends this many days before it
    QDate gonderimTarihi; // the day of the last sending that reached every recipient
    QString kullanicilar; // user ids separated by ";", or "Tümü" (empty: every user too)
};

// A program user a scheduled report goes to, with the rights the report is run with.
struct RaporAlicisi {
    int id = 0;
    QString adres;              // MailAdres, at most 100 characters
    int yetkiGruplamaTipi = 0;  // YetkiGruplamaTipi
    int gruplaraTamYetkili = 1; // GruplaraTamYetkili (NULL counts as the login counts it: 1)
};

// A script of "Raporlar\" that the scheduled-report dialog offers.
struct OtoRaporOgesi {
    QString metin;    // [Rapor] Baslik (the file name when the script has none)
    QString dosyaAdi; // the file name without ".php"
    int raporNo = 0;  // [Rapor] RaporNo
};

// What the scheduled-report dialog edits in a row.
struct OtoRaporKaydi {
    QString raporAdi, raporDosyaAdi;
    int raporNo = 0;
    QTime saat = QTime(0, 0);
    int baslaGun = 0, bitisGun = 0;
    QString kullanicilar = QStringLiteral("Tümü");
};

// The widget-free half of the scheduled tasks: the schedule of reports and its recipients.
namespace ZamanlanmisGorevDeposu {

// "Tümü", the word of the user list that means every user.
QString Tumu();

// The rows due at `simdi`: not sent today and whose sending time has come, by sending time.
bool BekleyenRaporlar(QSqlDatabase db, const QDateTime &simdi, QList<ZamanlanmisRapor> *liste, QString *hata = nullptr);
// One row by id; `bulundu` false when there is none.
bool RaporOku(QSqlDatabase db, int id, ZamanlanmisRapor *rapor, bool *bulundu, QString *hata = nullptr);
// Records the day of a sending that reached every recipient.
bool GonderildiYaz(QSqlDatabase db, int id, const QDate &bugun, QString *hata = nullptr);

// The recipients of a user list, by name: those whose address holds "@". Only whole numbers of
// the list reach the SQL; a list without any (not "Tümü" or empty) has no recipient.
bool Alicilar(QSqlDatabase db, const QString &kullanicilar, QList<RaporAlicisi> *liste, QString *hata = nullptr);
// The ids of a user list ("Tümü" or empty: none, with `tumu` set).
QList<int> KullaniciIdleri(const QString &kullanicilar, bool *tumu = nullptr);
// The user list of the checked ids: joined by ";", "Tümü" when none.
QString KullaniciListesi(const QList<int> &idler);

// A script name as the schedule keeps it: a plain file name, no folder (anything else would
// reach a file outside "Raporlar").
bool RaporDosyaAdiGecerli(const QString &dosyaAdi);
// "Raporlar\<dosyaAdi>.php" under the program folder (names matched without regard to case).
QString RaporDosyasi(const QString &programKlasoru, const QString &dosyaAdi);
// The "*.php" scripts of "Raporlar\" (the main folder only), by file name. False when the
// folder cannot be entered.
bool RaporListesi(const QString &programKlasoru, QList<OtoRaporOgesi> *liste);

// The dialog's values of a row of the schedule's dataset, and back. `gonderimTarihi` is written
// when given (a new row: yesterday, so that it is due today). The row is posted; false with the
// reason when the server refuses.
OtoRaporKaydi KayitOku(const DatasetModel &tablo, int satir);
bool KayitYaz(DatasetModel &tablo, int satir, const OtoRaporKaydi &kayit, const std::optional<QDate> &gonderimTarihi,
              QString *hata = nullptr);

} // namespace ZamanlanmisGorevDeposu
