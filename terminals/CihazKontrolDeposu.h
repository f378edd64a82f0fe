#pragma once
// The terminals of the device-personnel mode: every terminal the main program knows, those of
// `cihazlar`, of the cafeteria `YemekhaneCihazlar` and of the doors `Access_Cihazlar`, in one
// list with their ticks. `Ctip` tells a row's table: 1, 2 and 3 in that order. No widgets and no
// messages: callers get bool + error text.
#include "terminals/CihazDeposu.h"

#include <QSqlDatabase>
#include <QString>

namespace CihazKontrolDeposu {

// The table of a `Ctip` ("" for another number).
QString TabloAdi(int ctip);

// The one list over the terminal tables the database holds (a module switched off has none), by
// table kind, number and id.
bool ListeSql(QSqlDatabase db, QString *sql, QString *hata = nullptr);

// Ticking one terminal of a table: `Secim` becomes 1 unless it is 1, then 0.
bool SecimDegistir(QSqlDatabase db, int ctip, qint64 id, QString *hata = nullptr);
// "Tümünü Seç", "Tümünü Kaldır", "Diğerlerini Seç" over every terminal of the list.
bool SecimAyarla(QSqlDatabase db, CihazDeposu::Secim secim, QString *hata = nullptr);

} // namespace CihazKontrolDeposu
