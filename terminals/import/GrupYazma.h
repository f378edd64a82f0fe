#pragma once
// A writer's batch, its writes: the movements and leaves it made, and its handled transfer rows
// deleted (by runs of their key where they follow one another) or marked. See import/GrupYazma.cpp.
#include <QList>
#include <QMap>

// A batch's paired rows deleted by runs of their key: a statement of each run of at least 64
// paired rows, which may hold rows of the batch marked instead (`hatalar`, left out by
// `disinda`); every key from `bas` to `son` is one of the two lists, `son` is a paired row and
// `satir` the paired rows of the run, so "delete ... where id between bas and son and id not in
// (disinda) order by id limit satir" stops on its last row, never reading the row after it.
// At most `enCok` rows a run. The paired rows of no such run go to `tekTek`.
struct SilmeAraligi {
    qint64 bas = 0, son = 0;
    int satir = 0;
    QList<qint64> disinda;
};
QList<SilmeAraligi> silmeAraliklari(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, int enCok,
                                    QList<qint64> *tekTek);
