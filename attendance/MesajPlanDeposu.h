#pragma once
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// What the message-plan screen reads and writes besides its plan table.
namespace MesajPlanDeposu {

// The plan table as the screen edits it.
inline const QString PlanSorgusu = QStringLiteral("select * from Mesaj_Planlari order by ID");

// The groups a plan of this group kind can name (0 work groups, 1 companies, 2 departments,
// 3 sections, 4-6 other codes 1-3), as id and name, by id. False with `hata` for another kind
// or a database error.
using Grup = QPair<int, QString>;
bool GrupListesi(QSqlDatabase db, int gruplamaTipi, QVector<Grup> &gruplar, QString *hata = nullptr);

// Switches the sending of the plans on or off in genel_ayarlar (SMSGonder).
bool SmsGonderYaz(QSqlDatabase db, bool acik, QString *hata = nullptr);

} // namespace MesajPlanDeposu
