#pragma once
#include "platform/ui/FormBase.h"

#include <QPointer>

class DataGrid;
class DatasetModel;
class DatasetNavigator;

// "Tanımlar": the editor of one code list (a table of `id` and `Adi`) through the data
// module's dataset, so every screen on the same dataset sees its rows at once. The caller sets
// the caption and binds the data source before showing it modally. The code ("Kod", the key)
// is given by the server and never typed.
class TTanimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTanimForm(QWidget *parent = nullptr);
    ~TTanimForm() override;

    // Binds the grid and the navigator to the dataset, opening it when it is closed.
    void setTanimKaynak(DatasetModel *veri);
    DatasetModel *TanimKaynak() const { return m_kaynak; }

    DataGrid *Grid = nullptr;
    DatasetNavigator *Navigator = nullptr;

    // A pending row is written before the form closes; a refused one keeps the form open.
    void done(int sonuc) override;

private:
    QPointer<DatasetModel> m_kaynak;
};
