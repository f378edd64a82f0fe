#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One payroll field of a report layout: which item, in which place, and what the report shows
// of it (each flag 0 or 1).
struct BordroAlanSatiri {
    qint64 ID = 0;
    QString Adi; // at most 30 characters
    int SiraNo = 0;
    int Goster = 0, Gun = 0, Saat = 0, Ucret = 0;
    int BordroTipi = 0;
    bool operator==(const BordroAlanSatiri &) const = default;
};

// ListeTable: the layout's rows, kept in SiraNo order.
using TListeTable = QList<BordroAlanSatiri>;

// The payroll-field layouts kept as files in "Dosyalar\" (RaporGenelBordro.dt for the reports,
// HesapBordro.dt for the result review screen), and the moves of the field chooser.
namespace BordroAlanDeposu {

// The full path of a layout file name below the program folder's Dosyalar.
QString DosyaYolu(const QString &alanDosyasi);

// AlanlariAl: an existing file is loaded and every payroll item it does not have yet is added
// at its end (flags off); a missing one is made from the payroll items, flags off, and saved.
bool AlanlariAl(QSqlDatabase db, const QString &dosya, TListeTable &tablo, QString *hata = nullptr);
bool Yukle(const QString &dosya, TListeTable &tablo, QString *hata = nullptr);
bool Kaydet(const QString &dosya, const TListeTable &tablo, QString *hata = nullptr);

// Stable sort on SiraNo.
void Sirala(TListeTable &tablo);

// "Aşağı" and "Yukarı" on row `satir`: its SiraNo one up (at most from 999) or one down (from
// above 1), the other row that then has the same number the other way; the table is sorted
// again. Answers the moved row's new index (the same row when nothing moved).
int Asagi(TListeTable &tablo, int satir);
int Yukari(TListeTable &tablo, int satir);

// bordro_alanlari of a payroll report: "ID;Gun;Saat;Ucret" of each shown field in table order,
// separated by a blank ("12;1;1;0 15;0;1;1"); empty when none is shown.
QString BordroAlanlariMetni(const TListeTable &tablo);

} // namespace BordroAlanDeposu
