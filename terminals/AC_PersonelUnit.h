#pragma once
#include "platform/ui/FormBase.h"

#include <array>

class DataGrid;
class DateEdit;
class DatasetModel;
class DatasetNavigator;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDatalar;

// "Access Kontrol Personel İşlemleri": the persons of the data module's personnel list with a
// search and " İşten Ayrılanları Gösterme"; for the current person the card data with the
// photograph, the door passes (newest first, hand entries in the hand-edit colour) and the
// special permissions. A person is deleted the way the personnel card deletes one: archived.
class TAC_PersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TAC_PersonelForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TAC_PersonelForm() override;

    QLineEdit *AraEdit = nullptr;
    QCheckBox *AyrilanlariGizleBox = nullptr;
    QPushButton *FiltreleButon = nullptr;
    DataGrid *PersonelGrid = nullptr;
    DatasetNavigator *PersonelNavigator = nullptr;
    QTabWidget *Sayfalar = nullptr;
    QWidget *BilgiSayfa = nullptr, *HareketSayfa = nullptr, *OzelIzinSayfa = nullptr;
    QLineEdit *KartNoEdit = nullptr, *KartNo2Edit = nullptr, *SicilNoEdit = nullptr, *AdiEdit = nullptr,
              *SoyadiEdit = nullptr, *UnvaniEdit = nullptr;
    DateEdit *GirisTarihiEdit = nullptr, *CikisTarihiEdit = nullptr;
    QComboBox *HesapGrupKoduEdit = nullptr, *KurumEdit = nullptr, *DepartmanEdit = nullptr, *BolumEdit = nullptr,
              *AltBolum1Edit = nullptr, *AltBolum2Edit = nullptr, *AltBolum3Edit = nullptr;
    QLabel *ResimImage = nullptr;
    QPushButton *ResimEkleButon = nullptr;
    DataGrid *HareketGrid = nullptr;
    DatasetNavigator *HareketNavigator = nullptr;
    QComboBox *DevamsizlikEdit = nullptr;
    DateEdit *OzelTarihindenEdit = nullptr, *OzelTarihineEdit = nullptr;
    QLineEdit *BaslaSaatEdit = nullptr, *BitisSaatEdit = nullptr, *AdetEdit = nullptr;
    QComboBox *CihazEdit = nullptr;
    QCheckBox *ParmakYetkiBox = nullptr, *KartYetkiBox = nullptr, *SifreYetkiBox = nullptr;
    DataGrid *OzelIzinGrid = nullptr;
    DatasetNavigator *OzelIzinNavigator = nullptr;
    FieldBinder *PersonelBaglayici = nullptr, *OzelIzinBaglayici = nullptr, *GrupBaglayici = nullptr;

    // Where " İşten Ayrılanları Gösterme" writes [Ayarlar] TumPersonel (Ayarlar.ini of the program).
    QString ayarlarDosyasi;

    void done(int sonuc) override;

public slots:
    void Filtrele();
    void AyrilanlariGizleBoxClick();
    void FiltreleButonClick();
    void ResimEkleButonClick();
    // Archives the current person after asking.
    void PersonelSil();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resmiGoster();
    void birak();
    TDatalar *m_d = nullptr;
    bool m_gosterildi = false;
};
