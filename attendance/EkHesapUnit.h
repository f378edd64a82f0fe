#pragma once
#include "platform/ui/FormBase.h"

#include <functional>

class DataGrid;
class DatasetNavigator;
class QLabel;
class QPushButton;
class TDatalar;
class TEkHesapKopyalaForm;

// "Ek Hesaplar": the extra calculations of the current work group (the data module's
// EkHesapTable, a detail of the groups), with "Kopyala" to add another group's rows to them.
class TEkHesapForm : public FormBase
{
    Q_OBJECT
public:
    explicit TEkHesapForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);

    // How the group choice is shown (modally unless a test answers for it).
    std::function<int(TEkHesapKopyalaForm &)> kopyalaDialogunuAc;

    QLabel *BaslikLabel;
    DataGrid *EkHesapGrid;
    DatasetNavigator *EkHesapNavigator;
    QPushButton *KopyalaButon, *KapatButon;

    void KopyalaButonClick();
    void done(int sonuc) override;

private:
    TDatalar *m_d;
};
