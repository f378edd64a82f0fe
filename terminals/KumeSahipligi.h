#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The imports on a MariaDB Galera cluster. A lock taken by SELECT ... FOR UPDATE holds on its
// own node only: two imports on two nodes that read and extend the same person's movements (or
// count the same person's meal passes) would both commit, each blind to the other, and a punch
// read twice by the terminal (one copy taken by each import) would then be paired twice. There
// each batch first claims its persons by a write that the cluster certifies, one row a person
// and kind in `aktarim_sahipligi`, in the batch's transaction and before it reads what it may
// change. Of two batches of one person on two nodes, the one ordered later fails to certify, or
// is aborted when the other's write reaches its node while it holds the claim; it reports a
// deadlock (1213), is rolled back and runs again (Db::transaction, which the writers side by
// side run their batches through too), and then reads the other's rows. Holding the claim from before the
// reads until the commit is what makes a stale read impossible. On a single server the claims
// are written too (SahiplikHazirla): writers side by side read committed rows, without gap locks.
//
// Writers side by side of one import share their persons out, so they never claim the same row.

// What a claim guards: a log import and a cafeteria import of one person touch different rows
// and do not wait for each other.
enum class SahiplikTuru { Hareketler = 1, YemekGecisleri = 2 };

// Makes the claim table when it is missing (a schema change, so outside any transaction).
bool SahiplikTablosunuKur(QSqlDatabase db, QString *hata = nullptr);

// Whether an import's batches claim their persons, the claim table made when it is missing: on a
// cluster, and on one server too. There the writers side by side of a large run (and those of
// another workstation's run) read committed movements or passes, without the gap locks that keep
// two batches of one person apart where the person has no row yet to lock; the claim keeps them
// apart instead, and a batch on one connection claims too, so that it meets such writers. Not in
// SahiplikKipi::Hic.
bool SahiplikHazirla(QSqlDatabase db, bool *sahiplen, QString *hata = nullptr);

// For the benchmark: no claims at all (Hic, to measure what they cost and what they prevent).
// Otomatik and Her: claims on every server.
enum class SahiplikKipi { Otomatik, Her, Hic };
void SahiplikKipiniAyarla(SahiplikKipi kip);

// Claims `kisiler` (person ids, in any order, repeats allowed) for `tur` in the caller's
// transaction: sorted, so that two batches of one node meet their common persons in the same
// order, and at most a few hundred a statement.
bool KisileriSahiplen(QSqlDatabase db, SahiplikTuru tur, QList<qint64> kisiler, QString *hata = nullptr);
