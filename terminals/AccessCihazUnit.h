#pragma once
#include "terminals/VeriIzgaraFormu.h"

class QPushButton;

// "Access Kontrol Cihaz Tanımları": the door terminals with their door group and direction;
// "Kapı Grupları" opens the door groups. With [AccessKontrol] Tetik_Tipi 3 or 4 the grid's pop-up
// menu bans the current terminal or all of them.
class TAccessCihazForm : public TVeriIzgaraForm
{
    Q_OBJECT
public:
    // The data module's AccessCihazTable by default; `tetikTipi` -1 reads the program settings.
    explicit TAccessCihazForm(QWidget *parent = nullptr, DatasetModel *veri = nullptr, int tetikTipi = -1);

    QPushButton *KapiButon = nullptr;

public slots:
    void KapiButonClick();
};
