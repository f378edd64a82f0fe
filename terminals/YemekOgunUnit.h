#pragma once
#include "terminals/VeriIzgaraFormu.h"

// "Yemekhane Öğün Tanımları": the meals, each with its time window, the wage column that holds
// its price and its most uses for credit holders.
class TYemekOgunForm : public TVeriIzgaraForm
{
    Q_OBJECT
public:
    // The data module's YemekOgunTable by default.
    explicit TYemekOgunForm(QWidget *parent = nullptr, DatasetModel *veri = nullptr);
};
