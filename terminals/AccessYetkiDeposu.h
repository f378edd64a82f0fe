#pragma once
// The door-access group permissions: which personnel grouping the permissions use (the setting
// [AccessKontrol] AccessGrupTipi), and the permission rows of one group, one per door terminal.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace AccessYetkiDeposu {

// The group list of a grouping kind: 1 work groups, 2 companies, 3 departments, 4 sections, 5-7
// the other codes; any other kind lists the departments (its permissions keep that kind).
QString GrupListesiSql(int grupTipi);
bool GrupListesi(QSqlDatabase db, int grupTipi, QList<QPair<qint64, QString>> *gruplar, QString *hata = nullptr);

// Makes the permission rows of the group complete, as its focusing does: a door terminal without
// a row for the group gets one (not always allowed, every way of identifying allowed, no day
// profiles); a terminal with exactly two rows keeps the lower id. One transaction.
bool YetkileriTamamla(QSqlDatabase db, int grupTipi, qint64 grupId, QString *hata = nullptr);

// The statement of the group's permission rows, with its two values (kind, group) to bind.
QString YetkiSql();

} // namespace AccessYetkiDeposu
