#pragma once
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QPushButton;

// "Plan Değiştir" of the result review screen: the shift groups on the left, the chosen group's
// entry windows with their daily shifts on the right, both read only. It opens on the group of
// VardiyaID; "Değiştir" accepts with the chosen group in VardiyaID and its name in Aciklama.
class THesapForm_VardiyaSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit THesapForm_VardiyaSecimForm(QWidget *parent = nullptr);
    ~THesapForm_VardiyaSecimForm() override;

    int VardiyaID = -1;
    QString Aciklama;
    // Makes the group of this id the chosen one (the first group when there is none such).
    void grubuSec(int vardiyaId);

    DataGrid *VardiyaGrupGrid = nullptr;
    DataGrid *VardiyaDetayGrid = nullptr;
    QPushButton *DegistirButon = nullptr, *IptalButon = nullptr;

public slots:
    void DegistirButonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    DatasetModel *m_gruplar;
    DatasetModel *m_pencereler;
};
