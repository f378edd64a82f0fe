#pragma once
// The bulk wage raise ("Toplu Maaş Arttırımı"), free of widgets: a new wage row per person from
// the raise date, by a rate or an amount on the newest wage before that date, with the daily and
// hourly wages derived from the person's work group as the personnel card derives them.
//
//   TopluMaasDeposu::Istek i;
//   i.tarih = QDate(2026, 1, 1); i.tumPersonel = true; i.oran = "10";
//   i.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::UcretMudahale, "p");
//   if (!Dogrula(i, &mesaj)) ...                    // a warning for the user
//   if (!Calistir(db, i, &sonuc, &hata)) ...        // one transaction: all rows or none
//
// A raise repeated for the same date replaces the rows of that date.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TopluMaasDeposu {

enum Mod { Oran = 0, Miktar = 1 };

struct Istek {
    QDate tarih;
    bool tumPersonel = false;
    QList<qint64> secim; // used when not tumPersonel
    Mod mod = Oran;
    QString oran;   // "10", "2,5"
    QString miktar; // "1500", "1500,50"
    // A condition on `personel` as `p` keeping the persons whose wages the user may change
    // (built from integers, e.g. by GrupYetkisi::sqlKosulu); empty: every person.
    QString yetkiKosulu;
};

// The warning for an incomplete request; true when it can run.
bool Dogrula(const Istek &istek, QString *mesaj);

struct Sonuc {
    int yazilan = 0;  // wage rows written
    int yetkisiz = 0; // persons of the choice whose wages the user may not change
};

bool Calistir(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata);

} // namespace TopluMaasDeposu
