#pragma once
// "Cihaz Ekle / Düzenle": the fields of one terminal row of a dataset that its opener has put
// into insert or edit mode. "Kaydet ve Kapat" posts the row, "İptal" cancels it; Escape closes
// and leaves the row's changes pending in the dataset.
#include "platform/ui/FormBase.h"

class DatasetModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TCihazEkleForm : public FormBase
{
    Q_OBJECT
public:
    TCihazEkleForm(DatasetModel *veri, int satir, QWidget *parent = nullptr);

    QSpinBox *CihazNoEdit = nullptr, *MakineNoEdit = nullptr;
    QLineEdit *AdiEdit = nullptr, *IpAdresEdit = nullptr, *IPPortEdit = nullptr, *ParolaEdit = nullptr;
    QComboBox *BaglantiTipiEdit = nullptr, *GirisCikisDurumEdit = nullptr, *CihazTipiEdit = nullptr;
    QPushButton *KaydetButon = nullptr, *IptalButon = nullptr;

    // The row's values taken from the fields (also on Escape, so the row keeps what was typed).
    void alanlariAktar();

    void reject() override;

public slots:
    void KaydetButonClick();
    void IptalButonClick();

private:
    void alanlariDoldur();
    DatasetModel *m_veri = nullptr;
    int m_satir = -1;
    bool m_bitti = false;
};
