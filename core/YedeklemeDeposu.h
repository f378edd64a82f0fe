#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The settings, file names and timing of the database backup: widget-free, so that the backup
// screen, the main window's backup timer and the tests share one reading of them.

// The period of the automatic backup ([Ayarlar] YedekPeriyot).
enum YedekPeriyodu { HerGun = 0, HaftadaBir = 1, AydaBir = 2 };

// The backup screen's settings as it reads them when it is created.
struct YedeklemeAyarlari {
    QString YedekKlasor;           // no default
    int YedekPeriyot = HaftadaBir; // the screen's default
    bool OtoYedek = true;          // "1" = automatic backup on
};

// What the backup timer reads for its test.
struct OtoYedekAyarlari {
    bool OtoYedek = true;
    int YedekPeriyot = HerGun; // the timer's default
    QString YedekKlasor;
    QDate SonYedeklemeTarihi; // of the last automatic backup
    QTime YedeklemeSaati;     // time of day from which a due backup runs
};

namespace YedeklemeDeposu {

YedeklemeAyarlari AyarlariOku(const QString &ayarlarDosyasi);
// Reads the timer's settings; a missing YedeklemeSaati is written back as "10:00".
OtoYedekAyarlari OtoAyarlariOku(const QString &ayarlarDosyasi);

bool OtoYedekYaz(const QString &ayarlarDosyasi, bool acik);
bool YedekPeriyotYaz(const QString &ayarlarDosyasi, int periyot);
bool YedekKlasorYaz(const QString &ayarlarDosyasi, const QString &klasor);
// Written as "dd.mm.yyyy", only after an automatic backup succeeded.
bool SonYedeklemeTarihiYaz(const QString &ayarlarDosyasi, const QDate &tarih);

// "dd.mm.yyyy": day, month and year each read as a number with 1, 1 and 2000 for a part that is
// not one. A text that gives no real date reads as 01.01.2000, so that the backup is due rather
// than never tested again.
QDate SonYedeklemeTarihiCoz(const QString &metin);
// "hh:mm" (hours, colon, minutes), 10 and 0 for a part that is not a number; a text that gives
// no real time of day reads as 10:00.
QTime YedeklemeSaatiCoz(const QString &metin);

// Whether an automatic backup is due at `simdi`: daily when today is later than the last backup;
// weekly when the last backup lies outside the current week (Monday to Sunday); monthly when it
// lies outside the current month; in each case only once the time of day has reached `saat`.
bool OtoYedekZamaniGeldi(int periyot, const QDate &sonYedek, const QTime &saat, const QDateTime &simdi);

// File names in `klasor`: a manual backup "<db>_yedek_yyyymmdd_hhmm.dat"; the safety dump before
// a restore "<db>_yedek_yyyymmdd_hhmm_gerial.dat", with "_2", "_3", ... added when that file
// exists already, so that no earlier dump is overwritten; the automatic backup
// "yyyymmdd_oto_yedek_<db>.dat".
QString ElleYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDateTime &zaman);
QString GuvenlikYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDateTime &zaman);
QString OtoYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDate &tarih);

// The folder the folder dialog starts in when the backup folder does not exist: "DataYedek" of
// the program folder, created when missing, or the program folder when it cannot be created.
QString VarsayilanYedekKlasoru(const QString &programKlasoru);
// The folder backups go to: the setting, or the default folder when the setting is empty.
QString YedekKlasoru(const QString &ayar, const QString &programKlasoru);

} // namespace YedeklemeDeposu
