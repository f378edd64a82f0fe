#pragma once
// The Excel import of money entries (advances and deductions, or bonuses and extra incomes),
// free of widgets: its settings in "Dosyalar\Excel.ini", reading the first worksheet into rows
// of ten columns A..J, and writing one money row per accepted sheet row.
//
//   const Ayarlar a = AyarlariOku(ExcelIniYolu(), 1);          // writes a missing section
//   QList<Satir> satirlar;
//   if (!SayfaOku(a.DosyaAdresi, a.BaslangicSatir, &satirlar, &hata)) ...
//   Istek i{"PersonelKesintiler", bordroId, aciklama, tarih, a, silinsin, yetkiKosulu};
//   Sonuc s;
//   if (!Aktar(db, i, satirlar, &s, &hata)) ...                // one transaction
//   for (const Atlanan &x : s.atlananlar) ...                   // every row passed over, and why
//
// Rows are matched to persons in memory after one read of the personnel table, and written in
// a few statements, so a sheet of thousands of rows takes a few statements in all.
#include "platform/sheets/Sheet.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

namespace ExcelAvansDeposu {

constexpr int kSutunSayisi = 10;

// The settings of one kind of import, in the order the screen backs them up.
struct Ayarlar {
    QString DosyaAdresi;
    int SicilNodanAl = 0;        // 0: match by card number, 1: by the registry-number column
    int TarihleriDosyadanAl = 1; // 1: each entry's date from the date column
    int BaslangicSatir = 2;      // first sheet row of the entries
    int KartNoSutun = 1;         // columns 1 (A) .. 10 (J)
    int SicilNoSutun = 2;
    int UcretSutun = 6;
    int TarihSutun = 5;
    bool operator==(const Ayarlar &) const = default;
};

// "Dosyalar\Excel.ini" of the program folder.
QString ExcelIniYolu();
// The section of the kind: 1 (deductions) "KesintiAktar", anything else "EkKazancAktar".
QString Bolum(int tur);
// The default workbook: the program folder's "Dosyalar\Kesintiler.xls" or "EkKazanclar.xls".
QString VarsayilanDosya(int tur);
// Reads the kind's section; a missing section is first written with the defaults. A column
// outside 1..10 is read as its default.
Ayarlar AyarlariOku(const QString &iniYolu, int tur);
bool AyarlariYaz(const QString &iniYolu, int tur, const Ayarlar &ayarlar);

// A row of the grid: the ten cells A..J of one sheet row (text trimmed) and that row's number.
struct Satir {
    int sayfaSatiri = 0;
    std::array<Sheets::Cell, kSutunSayisi> hucre;
    bool bos() const;
};

// Reads the first worksheet: every row above `baslangic` (the headings, empty or not), then
// the rows from `baslangic` on that hold a cell, until ten empty rows in a row (or row 60000).
// False with the reason when the file cannot be read.
bool SayfaOku(const QString &yol, int baslangic, QList<Satir> *satirlar, QString *hata);

// The caption of column i (0..9) in the column choosers: "C - Tarih" under a heading, else "C".
QString SutunBasligi(int sutun, const QString &baslik);
QString SutunHarfi(int sutun);

struct Istek {
    QString tablo; // "PersonelKesintiler" or "PersonelEkGelirler"
    qint64 bordroId = 0;
    QString aciklama;
    QDate tarih; // every entry's date when the dates do not come from the file
    Ayarlar ayarlar;
    bool mevcutlariSil = false; // "Mevcut Kayıtları Sil"
    // A condition on `personel` as `p` keeping the persons whose money rows the user may change
    // (built from integers); empty: every person.
    QString yetkiKosulu;
};

struct Atlanan {
    int sayfaSatiri = 0;
    QString neden;
};

struct Sonuc {
    int yazilan = 0;
    QList<Atlanan> atlananlar;
    int deyimler = 0; // SQL statements run
};

// Writes the entries: the rows from index BaslangicSatir - 1 of `satirlar` on. A row without a
// date (or one before 27.09.1902), without a person, of a person the user may not change, or
// with an amount not above 0 or too large for its column is passed over and reported. A note
// longer than its column writes nothing. All rows or none are written; a stop request (`dur`)
// ends the run without writing. `ilerleme` is told rows done of all.
bool Aktar(QSqlDatabase db, const Istek &istek, const QList<Satir> &satirlar, Sonuc *sonuc, QString *hata,
           const std::function<void(int, int)> &ilerleme = {}, const std::atomic<bool> *dur = nullptr);

} // namespace ExcelAvansDeposu
