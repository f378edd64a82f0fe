#pragma once
// The special plans of persons (personel_ozel_planlari): the filters of the special-plan screen's
// person list and the three bulk operations of its bulk form, free of widgets.
//
//   Istek i;
//   i.islem = Haftalik;
//   i.baslangic = ...; i.bitis = ...;
//   i.gunler[Qt::Monday - 1] = 3;              // the shift group of each weekday, 0 for none
//   i.kisiler = KisiKaynagi::Secim; i.secim = {12, 15};
//   i.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::OzelPlanMudahale, "p");
//   Sonuc s;
//   if (!Uygula(db, i, &s, &hata)) ...          // one transaction
//   if (s.red == PersonelSecilmedi) ...         // the form warns, nothing was written
#include "platform/db/DatasetModel.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

namespace OzelPlanDeposu {

// ---- The person list of the screen ----------------------------------------------------------

// The filter group the screen puts on the personnel dataset (and takes off when it closes).
inline const QString FiltreGrubu = QStringLiteral("ozelplan");

// ---- Bulk operations --------------------------------------------------------------------------

enum Islem { Haftalik, Gunluk, Sil };

// Where the persons of an operation come from.
enum class KisiKaynagi {
    Secim,       // the persons of the personnel selection
    TumPersonel, // every person of the personnel list (`personelSql`)
    Yok,         // neither: the operation is refused
};

struct Istek {
    Islem islem = Haftalik;
    QDate baslangic, bitis; // Gunluk: baslangic only
    int vardiya = 0;        // Gunluk: the shift group (0: none)
    // Haftalik: the shift group of each weekday, Monday first (index Qt::DayOfWeek - 1); 0: none.
    std::array<int, 7> gunler{};
    KisiKaynagi kisiler = KisiKaynagi::Yok;
    QList<qint64> secim;
    // TumPersonel: the SQL text of the personnel list the user sees (the data module's query).
    QString personelSql;
    // A condition on `personel` as `p` keeping the persons whose special plans the user may
    // change (built from integers); empty: every person.
    QString yetkiKosulu;
};

// Why an operation did nothing.
enum Red {
    RedYok,
    TarihHatali,       // a date missing, before 27.09.1902, or the range reversed: nothing happens
    PersonelSecilmedi, // neither a selection nor "Tüm Personel"
    PersonelYok,       // the selection or the list holds nobody: no plan is touched
};
// The warning of a refusal that the user is told about ("" for one that is silent).
QString RedMetni(Red red);

struct Sonuc {
    Red red = RedYok;
    // The persons of the selection (or of the whole list), as ids: the form keeps them as its
    // selection.
    QList<qint64> secilenler;
    int kisiSayisi = 0; // persons whose plans were changed
    int yetkisiz = 0;   // persons chosen whose special plans the user may not change
    int silinen = 0;    // plan rows deleted
    int yazilan = 0;    // plan rows written
};

// Whether the dates of the request allow its operation (a date before 27.09.1902 counts as none;
// a range needs both, the end not before the start).
bool TarihlerUygun(const Istek &istek);

// Runs the operation: the chosen persons' plans of the range (of the day) are deleted and, for
// Haftalik and Gunluk, written anew, all in one transaction. Haftalik writes the first day of
// the range always (with its weekday's value, also 0) and every later day whose value is not 0.
// False with `hata` on a database error or a stop request `dur` (nothing changed). `ilerleme` is
// told the statements done of all.
bool Uygula(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata = nullptr,
            const std::function<void(qint64, qint64)> &ilerleme = {}, const std::atomic<bool> *dur = nullptr);

// The shift groups (id, description) for the shift lists, in id order.
bool Vardiyalar(QSqlDatabase db, QList<QPair<int, QString>> *liste, QString *hata = nullptr);

} // namespace OzelPlanDeposu
