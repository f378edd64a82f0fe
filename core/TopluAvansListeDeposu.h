#pragma once
// The rules and the SQL of the bulk money-entry screens ("Avans ve Kesintiler" and its twin
// "Prim ve Ek Kazançlar"), free of widgets: which persons get a row, its amount by the mode, the
// grid's query and the clean-up of the blank rows the screen made.
//
//   TopluAvansListeDeposu::Istek i;
//   i.tur = Kesinti; i.tarih = ...; i.bordroId = 3; i.mod = Oran; i.oran = "10"; i.secim = {4, 9};
//   i.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::AvansMudahale, "p");
//   QString mesaj;
//   if (!Dogrula(i, &mesaj)) ...                          // a warning for the user
//   Sonuc s;
//   if (!Calistir(db, i, &bosSatirlar, &s, &hata)) ...    // one transaction
//   ... on close: BoslariTemizle(db, i.tur, &bosSatirlar, &hata);
//
// Amounts are computed exactly and written with a decimal point, rounded to the cents that the
// column keeps.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace TopluAvansListeDeposu {

enum Tur { Kesinti = 1, EkGelir = 2 };
enum Mod { MevcutKayitlar = 0, Oran = 1, Miktar = 2, UcretSec = 3 };

// "PersonelKesintiler" or "PersonelEkGelirler".
QString tablo(Tur tur);

struct Istek {
    Tur tur = Kesinti;
    QDate tarih;
    qint64 bordroId = -1; // negative: none chosen
    QString aciklama;
    QList<qint64> secim; // the persons chosen; empty: none
    Mod mod = MevcutKayitlar;
    QString oran;       // "10", "2,5", "-3"
    QString miktar;     // "1250,50" or "1250.50"
    int digerUcret = 1; // DigerUcret1 .. DigerUcret5
    bool kayitVarsaSil = false;
    // A condition on `personel` as `p` keeping the persons the user may change the money rows
    // of (built from integers, e.g. by GrupYetkisi::sqlKosulu); empty: every person.
    QString yetkiKosulu;
};

// The warning for an incomplete request (date, payroll item, then what the mode needs), in the
// order the screen checks them; true when the request can run.
bool Dogrula(const Istek &istek, QString *mesaj);

struct Sonuc {
    int yazilan = 0;     // rows written
    int ucretsiz = 0;    // persons passed over for want of a wage row
    int yetkisiz = 0;    // chosen persons the user may not change
    int kayitliOlan = 0; // mode 0: persons who already had a row that day
};

// Removes the blank rows of an earlier run still without an amount, then writes the rows of
// the mode, all in one transaction. Mode 0 adds the ids of the blank rows it made to
// `bosSatirlar` (the screen keeps them for the clean-up).
bool Calistir(QSqlDatabase db, const Istek &istek, QList<qint64> *bosSatirlar, Sonuc *sonuc, QString *hata);

// Deletes those of the screen's blank rows that still have no amount and forgets them all.
bool BoslariTemizle(QSqlDatabase db, Tur tur, QList<qint64> *bosSatirlar, QString *hata);

// The grid's query: the rows of the date (of the chosen persons when there is a choice) of the
// persons the user may see (`gorKosulu` on `p`, empty: all), with each person's card number
// and names, and `Yetkili` 1 for the rows the user may change (`yetkiKosulu` on `p`).
QString ListeSql(Tur tur, const QList<qint64> &secim, const QString &gorKosulu, const QString &yetkiKosulu);
QVariantList ListeBaglari(const QDate &tarih);

// The payroll items to choose from (`bordroalanlari`: id and name), by name.
struct BordroAlani {
    qint64 id = 0;
    QString ad;
};
bool BordroAlanlari(QSqlDatabase db, QList<BordroAlani> *alanlar, QString *hata);

} // namespace TopluAvansListeDeposu
