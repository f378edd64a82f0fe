#pragma once
// The import of shift plans from a roster sheet, free of widgets: one row per person (by card
// number), one column per date, in each cell the name of a shift group. Its settings live in
// "Dosyalar\OzelPlan.ini", section [Ayarlar].
//
//   Ayarlar a = AyarlariOku(IniYolu(), QDate::currentDate());
//   Okunan o;
//   if (!SayfaOku(a.AktarimDosyasi, a, &o, &hata)) ...       // "Dosya Bulunamadı..." or "Dosya Açılamadı"
//   Istek i{kullaniciId, GrupYetkisi::sqlKosulu(GrupYetkisi::OzelPlanMudahale, "p")};
//   Sonuc s;
//   if (!Aktar(db, i, o, &s, &hata)) ...                     // one transaction
//   for (const Atlanan &x : s.atlananlar) ...                // rows and cells passed over, and why
//
// Every special plan of a person taken from the sheet is replaced on every date column of the
// range (also where the person's cell is empty); a shift name is turned into its shift group by
// the database through the staging table `ozelplantampon`, where only the user's own rows are
// used.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace ExceldenAlDeposu {

struct Ayarlar {
    QString AktarimDosyasi;
    QDate TarihBasla, TarihBitis;
    int TarihSatir = 2;  // row of the date headers
    int TarihSutun = 6;  // first column of the date headers
    int KartNoSatir = 3; // first row of the card numbers
    int KartNoSutun = 1; // column of the card numbers
    bool operator==(const Ayarlar &) const = default;
};

// "Dosyalar\OzelPlan.ini" of the program folder.
QString IniYolu();
// The default workbook: the program folder's "Belgeler\Planlama.xls".
QString VarsayilanDosya();

// A column as written in the settings: a whole number gives that number, else a text whose first
// character is a capital letter A..Z its place in the alphabet (only that character counts),
// else `varsayilan`.
int SutunCoz(const QString &metin, int varsayilan);
// A date of the settings, day-month-year with '.' between the parts (a time "hh:mm" may follow);
// `bugun` for a text that is no such date.
QDate TarihCoz(const QString &metin, const QDate &bugun);
// The date as the settings write it: "dd.mm.yyyy".
QString TarihMetni(const QDate &tarih);

// The [Ayarlar] section with its defaults (`bugun` for the dates).
Ayarlar AyarlariOku(const QString &iniYolu, const QDate &bugun);
// "Değiştir": the workbook path.
bool DosyaYaz(const QString &iniYolu, const QString &yol);
// "Kapat": the workbook path and the two dates.
bool KapanisYaz(const QString &iniYolu, const QString &yol, const QDate &basla, const QDate &bitis);
// The positions typed into the settings dialog: rows as whole numbers, columns by the column
// rule, each keeping its value in `eski` when the text is neither.
Ayarlar KonumlariCoz(const Ayarlar &eski, const QString &tarihSatir, const QString &tarihSutun,
                     const QString &kartNoSatir, const QString &kartNoSutun);
// "Ayarlar": the four positions, as numbers.
bool KonumlariYaz(const QString &iniYolu, const Ayarlar &ayarlar);

// What was read from the first worksheet.
struct TarihSutunu {
    int sutun = 0;
    QDate tarih;
};
struct Satir {
    int sayfaSatiri = 0;
    QString kart;         // the card cell, trimmed
    QStringList hucreler; // the cell of each date column, trimmed
};
struct Okunan {
    QList<TarihSutunu> tarihler; // the header columns whose date is in TarihBasla..TarihBitis
    QList<Satir> satirlar;       // rows with a card or a plan cell, down to ten empty card cells
};

// Reads the date headers (the 101 columns from TarihSutun in row TarihSatir) and, when any date
// is in the range, the card rows from KartNoSatir down until ten card cells in a row are empty
// (or row 60000). False with "Dosya Bulunamadı" and the path, or "Dosya Açılamadı" and why.
bool SayfaOku(const QString &yol, const Ayarlar &ayarlar, Okunan *okunan, QString *hata);

struct Istek {
    int kullaniciId = 0;
    // A condition on `personel` as `p` keeping the persons whose special plans the user may
    // change (built from integers); empty: every person.
    QString yetkiKosulu;
};

struct Atlanan {
    int sayfaSatiri = 0;
    QString neden;
};

struct Sonuc {
    int tarihSayisi = 0; // date columns of the range
    int kisiSayisi = 0;  // persons whose plans were replaced
    int silinen = 0;     // old plan rows deleted
    int yazilan = 0;     // plan rows written
    QList<Atlanan> atlananlar;
};

// The phase texts of a run, as the screen shows them.
inline const QString AsamaOkuma = QStringLiteral("Planlar Excel'den alınıyor...");
inline const QString AsamaSilme = QStringLiteral("Eski planlar siliniyor...");
inline const QString AsamaKayit = QStringLiteral("Planlar veritabanına kaydediliyor...");

// Replaces the special plans of the sheet's persons on its dates. A row whose card is empty or
// matches nobody, a person the user may not change, and a cell naming no shift group (or longer
// than a shift name can be) are passed over and reported; an empty cell only removes the old
// plan. All or nothing: a failure (or a stop request `dur`, honoured before anything is written)
// changes nothing. `asama` is told each phase, `ilerleme` the steps done of all.
bool Aktar(QSqlDatabase db, const Istek &istek, const Okunan &okunan, Sonuc *sonuc, QString *hata,
           const std::function<void(const QString &)> &asama = {},
           const std::function<void(qint64, qint64)> &ilerleme = {}, const std::atomic<bool> *dur = nullptr);

} // namespace ExceldenAlDeposu
