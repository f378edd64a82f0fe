#pragma once
#include "terminals/TopluYemekTabani.h"

class DateEdit;
class QComboBox;
class QLineEdit;

// "Toplu Yemek Hakkı Atama": one meal right for all persons or a selection over a date range,
// or the deletion of the rights of that meal lying wholly inside the range.
class TTopluYemekForm : public TTopluYemekTabani
{
    Q_OBJECT
public:
    explicit TTopluYemekForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    DateEdit *BaslangicTarihEdit = nullptr, *BitisTarihEdit = nullptr;
    QComboBox *OgunEdit = nullptr;
    QLineEdit *MiktarEdit = nullptr;
    QCheckBox *HaklariSilBox = nullptr;

public slots:
    void BaslatButonClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    void bitti() override;
};
