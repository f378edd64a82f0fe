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

    QTabWidget *SayfaKontrol = nullptr;
    QWidget *BordroTanimTab = nullptr, *GrupTanimTab = nullptr, *GunlukTab = nullptr, *YuvarlamaTab = nullptr,
            *TatilTanimTab = nullptr, *VardiyaTab = nullptr;

    // "Bordro Alan Tanımları"
    DataGrid *BordroGrid = nullptr;
    DatasetNavigator *BordroNavigator = nullptr;
    QLineEdit *BordroKoduEdit = nullptr, *BordroAdiEdit = nullptr;
    QComboBox *BordroTipiEdit = nullptr;

    // "Çalışma Grup Parametreleri"
    DataGrid *GrupGrid = nullptr;
    DatasetNavigator *GrupNavigator = nullptr;
    QTabWidget *GrupSayfalari = nullptr;
    QWidget *GrupAyarTab = nullptr, *HaftalikPlanTab = nullptr, *OzelPlanTab = nullptr;
    QLineEdit *GrupAdiEdit = nullptr, *GunlukSaatEdit = nullptr, *CezaSuresiEdit = nullptr;
    QComboBox *DevamsizlikIDEdit = nullptr, *CezaBordroIDEdit = nullptr, *YillikIzinHesapIDEdit = nullptr;
    QLabel *YillikIzinHesapIDLabel = nullptr;
    QCheckBox *GelismisAyarlarBox = nullptr;
    QGroupBox *GelismisGrup = nullptr;
    QCheckBox *ElleDonemlikSaatiAyarlaBox = nullptr, *GunFarkiniBulBox = nullptr, *ElleDevamsizlikAyarlaBox = nullptr;
    QLineEdit *DonemlikCalismaSaatiEdit = nullptr, *FazlaSaatEdit = nullptr, *EksikSaatEdit = nullptr,
              *DevamsizlikSuresiEdit = nullptr, *DevamsizlikCarpaniEdit = nullptr, *CezaCarpaniEdit = nullptr;
    QComboBox *DevamsizlikUcretiEdit = nullptr, *CezaUcretiEdit = nullptr;
    QPushButton *UcretGuncelleButon = nullptr, *EkHesapButon = nullptr;
    QProgressBar *UcretBar = nullptr; // shown while the wages are being updated
    BackgroundRunner *UcretRunner = nullptr;
    DataGrid *PlanGrid = nullptr;
    DatasetNavigator *PlanNavigator = nullptr;
    DateEdit *PlanTarihEdit = nullptr;
    QList<QComboBox *> GunEditleri; // Pazartesi .. Pazar
    DataGrid *OzelPlanGrid = nullptr;
    DatasetNavigator *OzelPlanNavigator = nullptr;

    // "Günlük Vardiya Parametreleri"
    DataGrid *GunGrid = nullptr;
    DatasetNavigator *GunNavigator = nullptr;
    QComboBox *HesapTipiEdit = nullptr, *TatilIDEdit = nullptr;
    QLineEdit *VardiyaAdiEdit = nullptr, *GirisSaatiEdit = nullptr, *CikisSaatiEdit = nullptr, *GecGelmeEdit = nullptr,
              *ErkenCikmaEdit = nullptr, *EnErkenGirisEdit = nullptr, *EnGecCikisEdit = nullptr;
    QCheckBox *VardiyaGunBox = nullptr, *MolaOteleBox = nullptr;
    QPushButton *KopyaButon = nullptr;
    QTabWidget *GunSayfalari = nullptr;
    QWidget *BordroHesapTab = nullptr, *MolaTab = nullptr, *CezaTab = nullptr, *GelismisTab = nullptr;
    DataGrid *GunBordroGrid = nullptr, *MolaGrid = nullptr, *CezaGrid = nullptr, *GunlukEkHesapGrid = nullptr;
    DatasetNavigator *GunBordroNavigator = nullptr, *MolaNavigator = nullptr, *CezaNavigator = nullptr,
                     *GunlukEkHesapNavigator = nullptr;
    QLineEdit *MolaAciklamaEdit = nullptr, *MolaBaslaEdit = nullptr, *MolaBitisEdit = nullptr,
              *MolaErkenCikmaEdit = nullptr, *MolaGecGelmeEdit = nullptr, *CalismadanSayilacakEdit = nullptr;
    QCheckBox *EkAyarlarBox = nullptr;
    QLabel *MolaErkenCikmaLabel = nullptr, *MolaGecGelmeLabel = nullptr, *CalismadanSayilacakLabel = nullptr;
    QComboBox *GirisYuvarlamaEdit = nullptr, *CikisYuvarlamaEdit = nullptr;
    QCheckBox *DevamsizlikSaatTipiBox = nullptr, *TamGunDevamsizlikSaatTipiBox = nullptr,
              *GecErkenHesaplamaBox = nullptr;
    QLineEdit *DevamsizlikSaatiEdit = nullptr;
    QLabel *DevamsizlikSaatiLabel = nullptr;

    // "Giriş Çıkış Yuvarlamaları"
    DataGrid *YuvarlamaGrid = nullptr, *YuvarlamaSaatGrid = nullptr;
    DatasetNavigator *YuvarlamaNavigator = nullptr, *YuvarlamaSaatNavigator = nullptr;
    QLineEdit *YuvarlamaBaslaEdit = nullptr, *YuvarlamaBitisEdit = nullptr, *PeriyotEdit = nullptr,
              *YuvarlamaDakikaEdit = nullptr;
    QPushButton *SaatEkleButon = nullptr, *YuvarlamaKopyaButon = nullptr, *TumunuSilButon = nullptr;

    // "Tatil ve İzin Tanımları"
    DataGrid *TatilGrid = nullptr;
    DatasetNavigator *TatilNavigator = nullptr;
    QLineEdit *TatilAdiEdit = nullptr, *TatilSuresiEdit = nullptr;
    QComboBox *TatilBordroIDEdit = nullptr, *UcretTipiEdit = nullptr, *TatilHesapTipiEdit = nullptr;
    QCheckBox *SureElleAyarlaBox = nullptr;

    // "Vardiya Tanımları"
    DataGrid *VardiyaGrid = nullptr, *VardiyaDetayGrid = nullptr;
    DatasetNavigator *VardiyaNavigator = nullptr, *VardiyaDetayNavigator = nullptr;

    QPushButton *KapatButon = nullptr;

    // The page shown first (the main window's navigation items choose one). A page is built
    // when it is first shown: until then its controls are null.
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
    // Builds the page's controls into it, the first time.
    void sayfayiKur(QWidget *sayfa);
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
    QList<QPair<QWidget *, QWidget *(TPlanForm::*)()>> m_kurulacaklar; // pages not built yet
};
