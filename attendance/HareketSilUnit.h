#pragma once
#include "attendance/TopluHareketDeposu.h"
#include "platform/ui/FormBase.h"

class QCheckBox;
class QDateEdit;
class QPushButton;

// "Hareketleri Sil": the range and the sides (entries, exits) whose times the one-day editor
// clears. "Sil" accepts, "İptal" cancels; the editor does the work.
class THareketSilForm : public FormBase
{
    Q_OBJECT
public:
    explicit THareketSilForm(QWidget *parent = nullptr);

    QDateEdit *TarihBaslaEdit, *TarihBitisEdit;
    QCheckBox *GirisBox, *CikisBox;
    QPushButton *SilButon, *IptalButon;

    void setTarih(const QDate &gun);
    TopluHareketDeposu::SilIstegi istek() const;
};
