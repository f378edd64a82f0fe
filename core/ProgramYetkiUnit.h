/*
 * Declares the program-permission profile form on top of TYetkiProfilForm: a constructor that
 * takes the parent widget and a connection name, and one public check-box pointer per right, so
 * that code outside the form can read or set a right's box directly.
 */
#pragma once
#include "core/YetkiProfilUnit.h"

class QCheckBox;

// "Program Yetki Düzeyleri": the program-permission profiles, one box per screen right. The transfer
// sub-rights need "Cihazdan Veri Transferi", the work-parameter tabs "Çalışma Parametre Ayarları".
class TProgramYetkiForm : public TYetkiProfilForm
{
    Q_OBJECT
public:
    // With no second argument the connection name "Baglanti" is used.
    explicit TProgramYetkiForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    // All of these pointers start as null in their declarations, so any code that can run before
    // they are assigned has to test them first.
    QCheckBox *TamYetkiliBox = nullptr, *PersonelTanimlariBox = nullptr, *Kesinti_EkKazancBox = nullptr,
              *VeriTransferiBox = nullptr, *CihazdanVeriAlBox = nullptr, *VeritabaninaIsleBox = nullptr,
              *TransferAyarMudahaleBox = nullptr, *HataliMudahaleBox = nullptr, *CihazPersonelIslemleriBox = nullptr,
              *TransferYedekIslemBox = nullptr, *TopluIslemlerBox = nullptr, *OzelCalismaPlanlariBox = nullptr,
              *CalismaPlanlariBox = nullptr, *BordroAlanTanimlariBox = nullptr, *CalismaGrupTanimlariBox = nullptr,
              *GunlukVardiyaTanimlariBox = nullptr, *TatilTanimlariBox = nullptr, *VardiyaTanimlariBox = nullptr,
              *SirketTanimlariBox = nullptr, *DepartmanTanimlariBox = nullptr, *BolumTanimlariBox = nullptr,
              *DigerKod1TanimlariBox = nullptr, *DigerKod2TanimlariBox = nullptr, *DigerKod3TanimlariBox = nullptr,
              *CihazTanimlariBox = nullptr, *KullaniciTanimlariBox = nullptr, *YedeklemeAyarlariBox = nullptr,
              *YedekAlmaBox = nullptr, *YedektenGeriYuklemeBox = nullptr, *ZamanlanmisGorevlerBox = nullptr,
              *SQLIslemleriBox = nullptr, *ProgramGenelAyarlariBox = nullptr;
};
