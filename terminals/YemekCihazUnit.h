#pragma once
#include "terminals/VeriIzgaraFormu.h"

// "Yemekhane Cihaz Tanımları": the cafeteria terminals. With [Yemekhane] Tetik_Tipi 3 or 4 the
// grid's pop-up menu bans the current terminal or all of them (nothing here lifts a ban).
class TYemekCihazForm : public TVeriIzgaraForm
{
    Q_OBJECT
public:
    // The data module's YemekCihazTable by default; `tetikTipi` -1 reads the program settings.
    explicit TYemekCihazForm(QWidget *parent = nullptr, DatasetModel *veri = nullptr, int tetikTipi = -1);
};
