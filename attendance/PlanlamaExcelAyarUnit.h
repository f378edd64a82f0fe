#pragma once
#include "attendance/ExceldenAlDeposu.h"
#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Excel Sütun Satır Ayarları": where the shift-plan sheet has its date headers and its card
// numbers. Rows are typed as numbers, columns as a number or a capital letter ("C").
class TPlanlamaExcelAyarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPlanlamaExcelAyarForm(QWidget *parent = nullptr);

    // Fills the boxes (columns as numbers).
    void setKonumlar(const ExceldenAlDeposu::Ayarlar &ayarlar);
    // The positions typed, each keeping its value in `eski` where the box holds nothing usable.
    ExceldenAlDeposu::Ayarlar konumlar(const ExceldenAlDeposu::Ayarlar &eski) const;

    QLineEdit *TarihSatirEdit, *TarihSutunEdit, *KartNoSatirEdit, *KartNoSutunEdit;
    QLabel *TarihSatirLabel, *TarihSutunLabel, *KartNoSatirLabel, *KartNoSutunLabel;
    QPushButton *KaydetButon, *IptalButon;
};
