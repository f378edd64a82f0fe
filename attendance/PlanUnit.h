#pragma once
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBase.h"

#include <QList>
#include <QPointer>

class BackgroundRunner;
class DatasetModel;
class DateEdit;
class DatasetNavigator;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
class TDatalar;

// "Çalışma Parametre Ayarları": every rule table the timesheet calculation reads, on the data
// module's shared datasets, so that each edit is written as the user makes it and the other
// screens see it at once: payroll items, work groups with their weekly and special plans,
// daily shifts with their payroll windows, breaks, penalties and advanced settings, rounding
// sets, holiday and leave types, and shift groups with their windows. Each page is open to the
// user whose screen flag allows it (the rounding page to everyone).
class TPlanForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPlanForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TPlanForm() override;

    QTabWidget *SayfaKontrol;
    QWidget *BordroTanimTab, *GrupTanimTab, *GunlukTab, *YuvarlamaTab, *TatilTanimTab, *VardiyaTab;

    // "Bordro Alan Tanımları"
    DataGrid *BordroGrid;
    DatasetNavigator *BordroNavigator;
    QLineEdit *BordroKoduEdit, *BordroAdiEdit;
    QComboBox *BordroTipiEdit;

    // "Çalışma Grup Parametreleri"
    DataGrid *GrupGrid;
    DatasetNavigator *GrupNavigator;
    QTabWidget *GrupSayfalari;
    QWidget *GrupAyarTab, *HaftalikPlanTab, *OzelPlanTab;
    QLineEdit *GrupAdiEdit, *GunlukSaatEdit, *CezaSuresiEdit;
    QComboBox *DevamsizlikIDEdit, *CezaBordroIDEdit, *YillikIzinHesapIDEdit;
    QLabel *YillikIzinHesapIDLabel;
    QCheckBox *GelismisAyarlarBox;
    QGroupBox *GelismisGrup;
    QCheckBox *ElleDonemlikSaatiAyarlaBox, *GunFarkiniBulBox, *ElleDevamsizlikAyarlaBox;
    QLineEdit *DonemlikCalismaSaatiEdit, *FazlaSaatEdit, *EksikSaatEdit, *DevamsizlikSuresiEdit,
        *DevamsizlikCarpaniEdit, *CezaCarpaniEdit;
    QComboBox *DevamsizlikUcretiEdit, *CezaUcretiEdit;
    QPushButton *UcretGuncelleButon, *EkHesapButon;
    QProgressBar *UcretBar; // shown while the wages are being updated
    BackgroundRunner *UcretRunner;
    DataGrid *PlanGrid;
    DatasetNavigator *PlanNavigator;
    DateEdit *PlanTarihEdit;
    QList<QComboBox *> GunEditleri; // Pazartesi .. Pazar
    DataGrid *OzelPlanGrid;
    DatasetNavigator *OzelPlanNavigator;

    // "Günlük Vardiya Parametreleri"
    DataGrid *GunGrid;
    DatasetNavigator *GunNavigator;
    QComboBox *HesapTipiEdit, *TatilIDEdit;
    QLineEdit *VardiyaAdiEdit, *GirisSaatiEdit, *CikisSaatiEdit, *GecGelmeEdit, *ErkenCikmaEdit, *EnErkenGirisEdit,
        *EnGecCikisEdit;
    QCheckBox *VardiyaGunBox, *MolaOteleBox;
    QPushButton *KopyaButon;
    QTabWidget *GunSayfalari;
    QWidget *BordroHesapTab, *MolaTab, *CezaTab, *GelismisTab;
    DataGrid *GunBordroGrid, *MolaGrid, *CezaGrid, *GunlukEkHesapGrid;
    DatasetNavigator *GunBordroNavigator, *MolaNavigator, *CezaNavigator, *GunlukEkHesapNavigator;
    QLineEdit *MolaAciklamaEdit, *MolaBaslaEdit, *MolaBitisEdit, *MolaErkenCikmaEdit, *MolaGecGelmeEdit,
        *CalismadanSayilacakEdit;
    QCheckBox *EkAyarlarBox;
    QLabel *MolaErkenCikmaLabel, *MolaGecGelmeLabel, *CalismadanSayilacakLabel;
    QComboBox *GirisYuvarlamaEdit, *CikisYuvarlamaEdit;
    QCheckBox *DevamsizlikSaatTipiBox, *TamGunDevamsizlikSaatTipiBox, *GecErkenHesaplamaBox;
    QLineEdit *DevamsizlikSaatiEdit;
    QLabel *DevamsizlikSaatiLabel;

    // "Giriş Çıkış Yuvarlamaları"
    DataGrid *YuvarlamaGrid, *YuvarlamaSaatGrid;
    DatasetNavigator *YuvarlamaNavigator, *YuvarlamaSaatNavigator;
    QLineEdit *YuvarlamaBaslaEdit, *YuvarlamaBitisEdit, *PeriyotEdit, *YuvarlamaDakikaEdit;
    QPushButton *SaatEkleButon, *YuvarlamaKopyaButon, *TumunuSilButon;

    // "Tatil ve İzin Tanımları"
    DataGrid *TatilGrid;
    DatasetNavigator *TatilNavigator;
    QLineEdit *TatilAdiEdit, *TatilSuresiEdit;
    QComboBox *TatilBordroIDEdit, *UcretTipiEdit, *TatilHesapTipiEdit;
    QCheckBox *SureElleAyarlaBox;

    // "Vardiya Tanımları"
    DataGrid *VardiyaGrid, *VardiyaDetayGrid;
    DatasetNavigator *VardiyaNavigator, *VardiyaDetayNavigator;

    QPushButton *KapatButon;

    // The page shown first (the main window's navigation items choose one).
    void setAktifSayfa(QWidget *sayfa);

    // Handlers, also for tests.
    void KopyaButonClick();
    void UcretGuncelleButonClick();
    void EkHesapButonClick();
    void SaatEkleButonClick();
    void YuvarlamaKopyaButonClick();
    void TumunuSilButonClick();
    // The dependent enabling of the daily-shift page and the shown break shift.
    void BagimliAlanlar();

    FieldBinder *binder(DatasetModel *veri) const;

    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *bordroSayfasi();
    QWidget *grupSayfasi();
    QWidget *grupAyarSayfasi();
    QWidget *haftalikPlanSayfasi();
    QWidget *gunlukSayfasi();
    QWidget *molaSayfasi();
    QWidget *gunlukGelismisSayfasi();
    QWidget *yuvarlamaSayfasi();
    QWidget *tatilSayfasi();
    QWidget *vardiyaSayfasi();
    // A grid with its navigator on a dataset, bound to each other.
    QWidget *gridVeNavigator(DataGrid *&grid, DatasetNavigator *&navigator, DatasetModel &veri, const char *gridAdi,
                             const char *navigatorAdi, const GridColumns &sutunlar, const char *duzenlenenAlan);
    FieldBinder *yeniBinder(DatasetModel &veri);
    // Fills the choice boxes from the code lists they offer (payroll items, holidays, shift groups,
    // rounding sets, annual-leave schemes), keeping what each shows.
    void secenekleriDoldur();
    void yetkileriUygula();
    void hata(const QString &metin);
    bool bekleyenleriKaydet();

    TDatalar *m_d;
    QList<QPointer<FieldBinder>> m_binderlar;
    QList<DatasetNavigator *> m_navigatorler;
};
