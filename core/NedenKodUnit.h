#pragma once
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class QPushButton;
class TDatalar;

// "Neden Kodları": the reason codes a terminal records with a punch, each with the leave type
// the log import writes for it, full-day or hourly. Edited in place on the data module's
// reason-code dataset.
class TNedenKodForm : public FormBase
{
    Q_OBJECT
public:
    explicit TNedenKodForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TNedenKodForm() override;

    DataGrid *NedenKodGrid;
    DatasetNavigator *NedenKodNav;
    QPushButton *KapatButon;

    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDatalar *m_d;
};
