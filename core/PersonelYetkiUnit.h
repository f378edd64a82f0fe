#pragma once
#include "core/YetkiProfilUnit.h"

class QCheckBox;

// "Personel Grup Bazında Yetki Düzeyleri": the group-right profiles, the rights on the personnel data
// of a group. Every right but seeing the persons needs "Personel Bilgilerini Görebilir".
class TPersonelYetkiForm : public TYetkiProfilForm
{
    Q_OBJECT
public:
    explicit TPersonelYetkiForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    QCheckBox *TamYetkiliBox = nullptr, *PersonelGorBox = nullptr, *PersonelMudahaleBox = nullptr,
              *PersonelEkleBox = nullptr, *PersonelSilBox = nullptr, *PersonelGeriAlBox = nullptr,
              *SilinenSilBox = nullptr, *UcretGorBox = nullptr, *UcretMudahaleBox = nullptr, *HareketGorBox = nullptr,
              *HareketMudahaleBox = nullptr, *IzinGorBox = nullptr, *IzinMudahaleBox = nullptr, *AvansGorBox = nullptr,
              *AvansMudahaleBox = nullptr, *PrimGorBox = nullptr, *PrimMudahaleBox = nullptr, *OzlukGorBox = nullptr,
              *OzlukMudahaleBox = nullptr, *OzelPlanGorBox = nullptr, *OzelPlanMudahaleBox = nullptr;
};
