#pragma once
#include <QDate>
#include <QString>

// The remembered report and calculation choice, kept while the program runs: written by the
// report parameter dialog when "Seçilen değerleri sakla" is checked, read by the next report
// run and by the calculation.
struct TKayitliSecim {
    bool sakla = false;
    QString personelListesi;
    QDate baslangic, bitis;
    bool tumPersonel = false;
    bool aylik = false;
};
extern TKayitliSecim KayitliSecim;
