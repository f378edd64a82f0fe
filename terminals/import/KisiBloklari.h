#pragma once
// The sharing of a large import among writer connections side by side: how many writers, the
// blocks of persons they take in turn, the progress they report and the rows left when they stop.
// The log import (import/Yazicilar.cpp) and the cafeteria's (import/YemekhaneYazicilari.cpp) both
// share their rows so.
#include "terminals/TransferKaydiIsle.h"
#include "terminals/import/AktarimSayaclari.h"
#include "terminals/import/BekleyenSatirlar.h"

#include <QList>
#include <QSet>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>

// How many connections an import of `satir` rows shares them among: `istenen` when set (never
// more than the rows), else one below 10,000 rows and as many as the machine has cores (at most
// eight) from there on.
int YanYanaYaziciSayisi(int istenen, qsizetype satir);

// Blocks of persons for every writer of an import side by side: a writer takes the next block no
// writer has taken whenever it finishes one, so that a writer the server serves slower (beside
// other work) takes fewer, and the writers finish together.
constexpr int kYaziciBasinaBlok = 4;

// Cuts the rows into `yazici` blocks of persons in id order, of about equal numbers of rows, the
// persons those of `sahipler` (cards looked up already): each row's block, -1 for a row gone
// meanwhile; rows of no known person go round the blocks. `kisiSayisi` (optional) gets each
// block's number of persons. `bilinen` (optional) holds the person of each of kartlar.farkli where
// it is known already (0: none), -1 where it is to be found in `sahipler`. The imports side by
// side ask kYaziciBasinaBlok blocks a writer.
QList<int> KisiBloklarinaPaylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                                   const AktarimDurumu &sahipler, int yazici, QList<int> *kisiSayisi = nullptr,
                                   const QList<qint64> *bilinen = nullptr);

// The caller's side of an import run by writers side by side, with `l` (the writers' lock)
// held: waits on `degisti` until every writer is done (`bitti`), and whenever the rows of their
// committed batches (`islenen`) grew, puts their counters (`sayac`) into `sayaclar` on top of
// what it held before and tells `ilerleme` (with `l` released meanwhile); an answer of false sets
// `dur`, which the writers read after each batch. Returns the rows told last.
template <class Yazicilar, class Dur>
int YanYanaIlerlemeyiBildir(std::unique_lock<std::mutex> &l, std::condition_variable &degisti,
                            const Yazicilar &yazicilar, int toplam, AktarimSayaclari &sayaclar,
                            const std::function<bool(int, int)> &ilerleme, Dur &dur)
{
    const AktarimSayaclari bas = sayaclar;
    int bildirilen = 0;
    for (;;) {
        int islenen = 0;
        bool hepsiBitti = true;
        sayaclar = bas;
        for (const auto &y : yazicilar) {
            islenen += y.islenen;
            sayaclar.IslenenKayitSayisi += y.sayac.IslenenKayitSayisi;
            sayaclar.HataliKayitSayisi += y.sayac.HataliKayitSayisi;
            hepsiBitti = hepsiBitti && y.bitti;
        }
        if (islenen > bildirilen) {
            bildirilen = islenen;
            l.unlock();
            const bool devam = !ilerleme || ilerleme(islenen, toplam);
            l.lock();
            if (!devam)
                dur = true;
            continue; // something may have changed meanwhile
        }
        if (hepsiBitti)
            return bildirilen;
        degisti.wait(l);
    }
}

// The rows of a run side by side that no writer committed, in the run's order: those of each
// writer's batches from its `islenen` on, and those of the blocks none took (`bloklar` from
// `ilkAlinmayan` on, `satirlari(blok)` a block's rows). `yapilan` gets the rows committed.
template <class Yazicilar, class Bloklar, class Satirlari>
QList<qint64> KalanSatirlar(const QList<qint64> &idler, const Yazicilar &yazicilar, const Bloklar &bloklar,
                            std::size_t ilkAlinmayan, Satirlari satirlari, int *yapilan)
{
    QSet<qint64> kalanlar;
    *yapilan = 0;
    for (const auto &y : yazicilar) {
        *yapilan += y.islenen;
        for (qsizetype i = y.islenen; i < y.idler.size(); ++i)
            kalanlar.insert(y.idler[i]);
    }
    for (std::size_t b = ilkAlinmayan; b < bloklar.size(); ++b)
        for (qint64 id : satirlari(bloklar[b]))
            kalanlar.insert(id);
    QList<qint64> kalan;
    for (qint64 id : idler)
        if (kalanlar.contains(id))
            kalan.push_back(id);
    return kalan;
}

// What the import road's log says when a run's writers stopped on lasting lock conflicts and
// its `kalan` rows go on one connection.
QString TekBaglantiyaDonusNedeni(qsizetype kalan);
// Logs (category rv.aktarim) that a writer of an import side by side gave up its batch on lock
// conflicts that outlasted the retries, leaving the rest to one connection.
void YaziciKilitlendiUyarisi();
