#pragma once
// What an import run counts, for the transfer screen and for the benchmark.

// Counters of one import run, shown by the transfer screen.
struct AktarimSayaclari {
    int HataliKayitSayisi = 0;  // rows marked with an error number
    int IslenenKayitSayisi = 0; // rows handed to the engine
};

// Where a run spent its time, in seconds (for the benchmark); with several writers, the sum of
// their times.
struct AktarimSureleri {
    double okuma = 0;    // transfer rows, persons, plans, movements and leaves read
    double karar = 0;    // the decisions
    double yazma = 0;    // movements and leaves written, the batch committed
    double silme = 0;    // handled transfer rows deleted or marked
    double hazirlik = 0; // rows waiting found, cards and persons looked up, shared out
};
