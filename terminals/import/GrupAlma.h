#pragma once
// A writer's batch, its claim: the batch's transfer rows read again inside its transaction and
// locked by key (on a transfer table with transactions, deleted as they are read), and the rows
// the batch rejects put back whole. See import/GrupAlma.cpp.
#include "terminals/TransferKaydiIsle.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// A batch's rows of a punch table (`transfertable` or `yemekhane_transfer`, already safe SQL)
// read again inside the caller's transaction and locked by key, `kosullar` naming them (lists or
// runs of the key): answered in the order of `idler`, a row gone meanwhile left out. With
// `onayTipi` the verification column is read too. `komut` counts the statements.
bool SatirlariKilitleAl(QSqlDatabase db, const QString &tablo, const QStringList &kosullar, const QList<qint64> &idler,
                        bool onayTipi, QVector<TransferSatiri> *satirlar, qint64 *komut, QString *hata);
