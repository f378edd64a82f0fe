#pragma once
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class FieldBinder;
class QLineEdit;
class QTabWidget;
class TDatalar;

// "Yemekhane Personel İşlemleri": the persons of the data module's personnel list with a search,
// and for the focused person the meal rights with the daily maximum, the meal passes and the
// meal credits, each tab a grid with its navigator. The personnel list itself is not edited here.
class TYemekhanePersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TYemekhanePersonelForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TYemekhanePersonelForm() override;

    QLineEdit *AraEdit = nullptr;
    DataGrid *PersonelGrid = nullptr;
    QTabWidget *Sayfalar = nullptr;
    QWidget *HakSayfa = nullptr, *HareketSayfa = nullptr, *KontorSayfa = nullptr;
    QLineEdit *AzamiHakEdit = nullptr;
    DataGrid *HakGrid = nullptr, *HareketGrid = nullptr, *KontorGrid = nullptr;
    DatasetNavigator *HakNavigator = nullptr, *HareketNavigator = nullptr, *KontorNavigator = nullptr;
    FieldBinder *PersonelBaglayici = nullptr;

    void done(int sonuc) override;

public slots:
    // The search: card number, name or surname containing the text as typed.
    void AraEditChange();

private:
    void birak();
    TDatalar *m_d = nullptr;
};
