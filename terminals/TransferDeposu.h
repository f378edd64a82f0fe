#pragma once
// The store of the log import: loads what the decisions of a batch of transfer rows read, runs
// the decisions row by row in order, and writes their effects in a few multi-row statements.
// Every batch is one transaction: the movement changes, the leave rows, the deleted and the
// marked transfer rows of a batch are committed together or not at all, so a stop in the middle
// leaves the rows of the unfinished batch waiting for the next run. A transfer table that does
// not take part in transactions (MyISAM) is cleared only after the batch is committed; a stop
// in between leaves rows that the next run finds already paired and only deletes.
#include "terminals/TransferKaydiIsle.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <functional>

// Counters of one import run, shown by the transfer screen.
struct AktarimSayaclari {
    int HataliKayitSayisi = 0;  // rows marked with an error number
    int IslenenKayitSayisi = 0; // rows handed to the engine
};

// Loads into `durum` the persons holding these cards (KartNo or KartNo2), each card text asked
// at most once while `sorulan` lives; KartSahipleriniBul then tries the leading-zero variants of
// the cards still without a person. `komut` counts the statements sent.
bool KartSahipleriniYukle(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &durum, QSet<QString> &sorulan,
                          qint64 *komut, QString *hata);
bool KartSahipleriniBul(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &durum, QSet<QString> &sorulan,
                        qint64 *komut, QString *hata);

// Where a run spent its time, in seconds (for the benchmark); with several writers, the sum of
// their times.
struct AktarimSureleri {
    double okuma = 0; // transfer rows, persons, plans, movements and leaves read
    double karar = 0; // the decisions
    double yazma = 0; // movements and leaves written, the batch committed
    double silme = 0; // handled transfer rows deleted or marked
};

class TransferDeposu
{
public:
    TransferDeposu(QSqlDatabase db, const AktarimAyarlari &ayarlar);

    // Every waiting transfer row, in date, time and id order (failed rows of earlier runs too).
    bool BekleyenSatirlar(QList<qint64> *idler, QString *hata = nullptr);
    // Imports the rows with these ids, in this order. A database error stops the run: the batch in
    // progress is rolled back and false returned; earlier batches stay committed.
    bool Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // BekleyenSatirlar followed by Isle.
    bool TumunuIsle(AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // One transfer row.
    bool TransferKaydiIsle(qint64 id, AktarimSayaclari &sayaclar, QString *hata = nullptr);

    // Called after each committed batch with the rows done so far; answering false stops the run.
    std::function<bool(int islenen, int toplam)> ilerleme;

    // SQL statements sent by this store so far.
    qint64 KomutSayisi() const { return m_komut; }
    const AktarimSureleri &Sureler() const { return m_sureler; }
    // The transfer table with its database prefix, empty when the prefix is not a safe name.
    QString TransferTablosu() const;
    // Connections the last run imported on (1: the caller's alone).
    int KullanilanYazici() const { return m_kullanilanYazici; }

private:
    QString transferVeritabani() const; // the prefix without its point
    bool sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata);
    bool sabitleriYukle(QString *hata);
    int yaziciSayisi(int satir) const;
    // Several writers, each on a connection of its own; false with `*denenmedi` set when they
    // could not start (nothing done then, the caller imports alone).
    bool paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                     bool *denenmedi);
    // One batch in one transaction.
    bool grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata);
    // The work of a batch inside its transaction: the rows it read, those to delete and to mark.
    bool grubuYaz(const QList<qint64> &idler, int *okunanSayisi, QList<qint64> &silinen,
                  QMap<int, QList<qint64>> &hatalar, QString *hata);
    // The conditions that name these transfer rows (lists only for a writer beside others).
    QStringList transferKosullari(const QList<qint64> &idler) const;
    bool yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri, QString *hata);
    // Deletes the paired rows and marks the rejected ones.
    bool satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, QString *hata);

    QSqlDatabase m_db;
    AktarimAyarlari m_ayarlar;
    AktarimDurumu m_sabit;   // the small tables and the persons found, kept for one run
    QSet<QString> m_sorulan; // folded card texts already looked up in this run
    bool m_sabitYuklendi = false;
    bool m_transferIslemsel = true;
    bool m_onayTipiVar = true; // the transfer table has the verification column
    // A writer beside others: reads committed rows (no gap locks) and names rows by the key
    // alone, so that writers of separate persons never wait for one another in a circle.
    bool m_yanYana = false;
    double m_grupSuresi = 0; // seconds of the last batch's work before its commit
    int m_kullanilanYazici = 1;
    qint64 m_komut = 0;
    AktarimSureleri m_sureler;
};
