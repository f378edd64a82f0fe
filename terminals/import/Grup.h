#pragma once
// A writer's batch between its steps, for the import's own files: claimed and searched
// (import/GrupAlma.cpp, import/GrupOkuma.cpp), decided (import/GrupIsle.cpp), written
// (import/GrupYazma.cpp).
#include "terminals/TransferDeposu.h"

#include <QByteArray>
#include <QHash>

// One batch between its searches and its writes.
struct TransferDeposu::Grup {
    QVector<TransferSatiri> satirlar; // the claimed rows, in the run's order
    // Claimed by deleting them: every stored column of each row as the server sent it, in the
    // order of m_transferKolonlari (ButunSatir in GrupAlma.cpp), to put back the rows the batch rejects.
    QHash<qint64, QByteArray> silinenSatirlar;
    AktarimDurumu d;                  // what their decisions read
    QList<qint64> silinen;            // rows paired (or already paired): deleted
    QMap<int, QList<qint64>> hatalar; // rows rejected, by error number
};
