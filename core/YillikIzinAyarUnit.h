#pragma once
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetNavigator;
class FieldBinder;
class QComboBox;
class QGroupBox;
class TDatalar;

// "Yıllık İzin Ayarları": the annual-leave schemes; for the focused scheme how its leave years
// run, the two leave types that count as annual leave, the payroll item of paid-out leave, and
// the days earned by years of service. A new scheme gets its plan once it is saved.
class TYillikIzinAyarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TYillikIzinAyarForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TYillikIzinAyarForm() override;

    DataGrid *AyarGrid;
    DatasetNavigator *AyarNav;
    QComboBox *TipiEdit, *TatilEdit, *DigerTatilEdit, *BordroEdit;
    QGroupBox *PlanKutusu;
    DataGrid *PlanGrid;
    DatasetNavigator *PlanNav;
    FieldBinder *AyarBaglayici;

    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void planEtkin(bool etkin);
    TDatalar *m_d;
    bool m_acik = false;
};
