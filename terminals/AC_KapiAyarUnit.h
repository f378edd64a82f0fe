#pragma once
#include "terminals/VeriIzgaraFormu.h"

// "Kapı Grupları": the door groups; with [AccessKontrol] DolulukKontrol on also their occupancy
// columns, on a window 200 pixels wider.
class TAC_KapiAyarForm : public TVeriIzgaraForm
{
    Q_OBJECT
public:
    // The data module's AccessKapiTable by default; `doluluk` -1 reads the program settings.
    explicit TAC_KapiAyarForm(QWidget *parent = nullptr, DatasetModel *veri = nullptr, int doluluk = -1);
};
