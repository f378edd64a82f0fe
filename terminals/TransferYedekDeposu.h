#pragma once
// Putting lines of the daily backup files back into the transfer file, so that the import road
// reads them again like fresh lines (after a lost import, a restored database, ...). The lines
// are appended under the transfer file's SharedFileLock, the lock the import road and the
// transfer program hold while they rewrite the file, so nobody's lines are lost.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The folder the backup screen lists: the setting when that folder exists (a relative one below
// the program folder), else "Yedekler" of the program folder when it exists, else the program
// folder itself.
QString YedekKlasoruBelirle(const QString &ayardakiKlasor, const QString &programKlasoru);

// The file names (no folder) of `klasor` matching the mask ("*.txt", "*.txt;*.log"), by name.
QStringList YedekDosyalari(const QString &klasor, const QString &maske);

// [Ayarlar] YedekKlasorFiltre and AktarimYedekKlasoru of Ayarlar.ini, each also set in the
// program's settings in memory; false with the reason when the file cannot be written.
bool YedekFiltresiKaydet(const QString &ayarDosyasi, const QString &maske, QString *hata = nullptr);
bool YedekKlasoruKaydet(const QString &ayarDosyasi, const QString &klasor, QString *hata = nullptr);

struct YedekGeriYukleme {
    QStringList dosyalar; // backup files (full paths), in the order their lines are taken
    QString hedef;        // the transfer file; it must exist
    int format = 1;       // AktarimFormat: only the built-in formats 0-3 are understood
    QString GirisSTR = QStringLiteral("1"), CikisSTR = QStringLiteral("0");
    bool tumu = true;           // every readable line, whatever its date
    QDateTime baslangic, bitis; // with !tumu: lines from baslangic up to bitis, both included
    int kilitBeklemeMs = 10000;
};

struct YedekGeriYuklemeSonucu {
    int alinan = 0; // lines appended
    QString hata;   // why nothing was appended
};

// Takes, from every file in order, each line that parses to a real date-time (and, unless
// `tumu`, lies within the range), and appends them in that order to the transfer file. All or
// nothing: the backup files are only read; on any failure (a user format, missing transfer file,
// unreadable backup, the file held by another program the whole wait, cancelled) nothing is
// appended. `ilerleme` gets the files done and may answer false to stop before the append.
YedekGeriYuklemeSonucu YedekleriGeriYukle(const YedekGeriYukleme &istek,
                                          const std::function<bool(int dosya, int toplam)> &ilerleme = {});

// Whether one backup line is taken by the request (parsed by the line format).
bool YedekSatiriAlinir(const QString &satir, const YedekGeriYukleme &istek);
