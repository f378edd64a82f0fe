#pragma once
// The import road: the transfer text file into the transfer table (or, in cafeteria mode, into
// `yemekhane_transfer`), the reason-code punches merged into the punch that follows them, and
// every waiting row through the import engine (TransferDeposu) or the cafeteria import
// (YemekhaneAktarimDeposu). The transfer screen and the scheduler run it on a worker; it shows
// nothing itself and tells what happens through the hooks.
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferDeposu.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

struct AktarimYoluGirdisi {
    // The transfer file as set (for the messages) and its lines' format, backup and lock.
    QString ayardakiDosya;
    DosyaAlmaAyarlari dosya; // `tablo` is filled by the road
    bool yemekhane = false;
    // [Ayarlar] TransferTabloDataBase as set: the database of the transfer table ("" for the
    // program's own). One that cannot be used stops the road before anything is read.
    QString transferVeritabani;
    AktarimAyarlari aktarim; // `TransferTabloOnEki` is filled by the road
};

struct AktarimYoluBildirimi {
    std::function<void(int islenen, int toplam)> ilerleme;
    // The counters so far: lines taken from the file, rows handed to the engine and rejected.
    std::function<void(int alinan, const AktarimSayaclari &sayaclar)> sayaclar;
    std::function<void(const QString &satir)> log;
    // Something the user must be told while the road goes on (the file missing, its format).
    std::function<void(const QString &metin)> uyari;
    // Asked after each batch: true stops the road; the rows not reached wait for the next run.
    std::function<bool()> durdur;
};

struct AktarimYoluSonucu {
    int alinan = 0; // lines taken from the transfer file
    AktarimSayaclari sayaclar;
    QString hata; // why the road stopped, when it did
};

// Runs the road on `db`. False when a step failed; the rows and lines not reached wait.
bool AktarimYolunuCalistir(QSqlDatabase db, const AktarimYoluGirdisi &girdi, const AktarimYoluBildirimi &b,
                           AktarimYoluSonucu *sonuc);
