#pragma once
#include "platform/db/DatasetModel.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// The widget-free half of the movement report screen ("Hareketler"): its weeks, its person list
// with the filters of its boxes and search text, the entries of the boxes and the script it runs.
namespace HareketRaporDeposu {

// Values of the boxes' first two entries: "Tümü" and the separator line. A box on either (or on
// nothing) sets no condition.
constexpr int Tumu = 10000;
constexpr int Ayirici = 10001;
inline const QString TumuMetni = QStringLiteral("Tümü");
inline const QString AyiriciMetni = QStringLiteral("--------------------------------");

// Weeks run from Monday to Sunday. The Monday of the week of a day.
QDate HaftaBasi(const QDate &gun);
// "<": the Monday of the week before that of `baslangic` (of `bugun` when no start is set).
QDate OncekiHafta(const QDate &baslangic, const QDate &bugun);
// ">": the Monday of the week after.
QDate SonrakiHafta(const QDate &baslangic, const QDate &bugun);

// The person list: the persons the logged-in user may see, with the grid's columns, by card
// number.
QString PersonelSql();

// The entries of a filter box after "Tümü" and the separator: the code list's rows (id, name)
// ordered by name. `tablo` is one of Sirketler, Departmanlar, Bolumler, DigerKod1.
bool KodListesi(QSqlDatabase db, const QString &tablo, QList<QPair<int, QString>> *kodlar, QString *hata);

// What the boxes and the search box hold; 0 for a box with nothing chosen.
struct Filtre {
    int sirket = Tumu;
    int departman = Tumu;
    int bolum = Tumu;
    int digerKod = Tumu;
    QString arama;
};
// The list's conditions: each box on a code equal to its column, and a search text (when not
// blank) anywhere in the card numbers, first name or surname.
QList<DatasetModel::SqlFilter> Filtreler(const Filtre &f);

// The script: "Raporlar\Özel\" + the setting's file name, under the program folder.
QString BetikYolu(const QString &programKlasoru, const QString &raporAdi);

} // namespace HareketRaporDeposu
