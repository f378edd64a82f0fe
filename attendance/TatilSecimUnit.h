#pragma once
#include "attendance/HesapDeposu.h"
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QPushButton;
class QStandardItemModel;

// "İzin Seçimi": the leave types of the result review screen's quick buttons. Left the leave and
// holiday types, right the chosen ones ("Gösterilecek İzinler", at most three, in the order they
// were added); ">" or a double click on the left adds, "<" or a double click on the right takes
// away; "Kaydet" accepts, "İptal" rejects. It neither enlarges, translates nor closes on Escape.
class TTatilSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTatilSecimForm(QWidget *parent = nullptr);
    ~TTatilSecimForm() override;

    // The chosen list, in SiraNo order.
    QList<HesapDeposu::IzinTipi> Secilenler;
    // Adds the leave type of this id as ">" does; false when no such type exists.
    bool SecileneEkle(int tatilId);

    DataGrid *TatilGrid = nullptr;
    DataGrid *SecilenGrid = nullptr;
    QPushButton *EkleButon = nullptr, *CikarButon = nullptr, *KaydetButon = nullptr, *IptalButon = nullptr;

public slots:
    void EkleButonClick();
    void CikarButonClick();

private:
    void listeyiGoster(int gecerli);

    DatasetModel *m_tatiller;
    QStandardItemModel *m_secilen;
};
