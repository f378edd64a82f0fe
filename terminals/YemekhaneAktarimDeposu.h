#pragma once
// The store of the cafeteria punch import: reads the waiting rows of `yemekhane_transfer` in
// date, time and id order, loads what their decisions read (persons by card, meals, the rights
// and passes of those persons around the rows' days), decides row by row, and writes a batch's
// passes, deleted rows and error numbers in one transaction. A stop leaves the rows of the
// unfinished batch waiting for the next run; rejected rows are tried again by every run. A batch
// is in terminals/import/YemekhaneGrubu.cpp, the writers side by side in import/YemekhaneYazicilari.cpp.
#include "terminals/TransferDeposu.h"
#include "terminals/YemekhaneKaydiIsle.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QVector>
#include <functional>
#include <mutex>

class YemekhaneAktarimDeposu
{
public:
    // `yazicilar`: connections a run shares its rows among (0: a run of 10,000 rows or more
    // among as many as the machine has cores, at most eight; 1: the caller's alone).
    explicit YemekhaneAktarimDeposu(QSqlDatabase db, int satirGrubu = 25000, int yazicilar = 0);

    // Every waiting row, oldest first (rows rejected by earlier runs too).
    bool BekleyenSatirlar(QList<qint64> *idler, QString *hata = nullptr);
    // Imports the rows with these ids, in this order. A database error stops the run: the batch
    // in progress is rolled back and false returned; earlier batches stay committed.
    bool Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // BekleyenSatirlar followed by Isle: the cafeteria branch of the import road.
    bool TumunuIsle(AktarimSayaclari &sayaclar, QString *hata = nullptr);

    // Called after each committed batch with the rows done so far; answering false stops the run.
    std::function<bool(int islenen, int toplam)> ilerleme;
    // Told why the rest of a run goes on the caller's connection alone, when its writers side by
    // side stopped on lock conflicts that did not go away.
    std::function<void(const QString &neden)> tekBaglantiyaDonuldu;

    // SQL statements sent by this store so far.
    qint64 KomutSayisi() const { return m_komut; }
    // Connections the last run imported on (1: the caller's alone).
    int KullanilanYazici() const { return m_kullanilanYazici; }

private:
    struct Yazici;
    struct YanYana;

    // ---- YemekhaneAktarimDeposu.cpp: the entry and one connection's batches
    bool sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata);
    // The rows on the caller's connection, batch after batch; `once` rows of the run were done
    // before them (for the progress).
    bool tekBaglantidaIsle(const QList<qint64> &idler, int once, int toplam, AktarimSayaclari &sayaclar, QString *hata);

    // ---- import/YemekhaneGrubu.cpp: one batch, inside the caller's transaction
    bool grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata);
    // The rights of these persons over the rows' days, and their passes a row can count (locked).
    bool haklariVeGecisleriOku(const QList<qint64> &kisiler, const QDate &enErken, const QDate &enGec,
                               YemekhaneDurumu &d, QString *hata);
    // The decisions row by row, the passes they make loaded into `yemekhareket`; `silinen` gets
    // the rows taken, `hatalar` the rows rejected by error number.
    bool gecisleriYaz(const QVector<YemekhaneSatiri> &satirlar, YemekhaneDurumu &d, QList<qint64> *silinen,
                      QMap<int, QList<qint64>> *hatalar, QString *hata);
    // Deletes the batch's rows taken and marks the rejected ones.
    bool satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, QString *hata);

    // ---- import/YemekhaneYazicilari.cpp: the run shared among writer connections side by side,
    // which take blocks of persons in turn (see the .cpp). False with `*denenmedi` set when they
    // could not start.
    bool yanYanaIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                     bool *denenmedi);
    // The rows' cards, their persons and the blocks of persons the writers take.
    bool bloklaraPaylastir(const QList<qint64> &idler, YanYana &o, QString *hata);
    // One writer on its own connection: connects, waits for the start, takes blocks while any is left.
    void yaziciCalistir(Yazici &y, YanYana &o);
    // A writer's blocks, batch after batch, on the connection `ad`, as a store of its own.
    void bloklariIsle(Yazici &y, YanYana &o, const QString &ad);
    // The rows no writer committed, on the caller's connection alone, after the writers kept
    // meeting locks; `l` (the writers' lock, held) is released first.
    bool kalaniTekBaglantidaIsle(const QList<qint64> &idler, YanYana &o, std::unique_lock<std::mutex> &l,
                                 AktarimSayaclari &sayaclar, QString *hata);

    QSqlDatabase m_db;
    int m_satirGrubu;
    int m_yazicilar;
    int m_kullanilanYazici = 1;
    YemekhaneDurumu m_sabit; // meals and persons found, kept for one run
    QSet<QString> m_sorulan; // folded card texts already looked up in this run
    qint64 m_komut = 0;
    bool m_sahiplen = false; // batches claim their persons (KumeSahipligi.h)
};
