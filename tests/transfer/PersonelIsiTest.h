#pragma once
#include "platform/db/Database.h"
#include "transfer/DataUnit.h"

#include <QSqlQuery>

// Terminals of the personnel-job tests: a cihaz_liste row for a simulated terminal, and the
// connection values the reading side takes.
namespace personelisi {

// A row for the terminal on 127.0.0.1:port; its id.
inline qint64 cihazSatiri(QSqlDatabase db, int no, int tip, int port, int baglan = 1, int baglantiTipi = 1)
{
    QSqlQuery q(db);
    if (!Db::exec(db,
                  "insert into cihaz_liste (cihazno, CihazHarf, cihazadi, baglantitipi, makineno, ipadres, ipport, "
                  "parola, baglan, CihazTipi) values (?, 'A', ?, ?, 1, '127.0.0.1', ?, '', ?, ?)",
                  {no, QStringLiteral("Cihaz%1").arg(no), baglantiTipi, port, baglan, tip}, nullptr, &q))
        qFatal("cannot add a terminal row");
    return q.lastInsertId().toLongLong();
}

inline rl::CihazKaydi simCihazi(int tip, int port)
{
    rl::CihazKaydi c;
    c.CihazTipi = tip;
    c.baglantitipi = 1;
    c.ipadres = QStringLiteral("127.0.0.1");
    c.ipport = port;
    c.makineno = 1;
    return c;
}

} // namespace personelisi
