/*
 * Builds the editor for a code list. A grid with a read-only key column and an editable name
 * column sits above a navigator, and both are bound to the one dataset the caller passes to
 * setTanimKaynak. Closing goes through done, which first asks the navigator to write any pending
 * row.
 */
#include "core/TanimUnit.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TTanimForm::TTanimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TanimForm"));
    setWindowTitle(QStringLiteral("Tanımlar"));

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("Kod")).readOnly().width(70),
                      GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı"))});
    Grid->view()->horizontalHeader()->setStretchLastSection(true);
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                  DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(Grid, 1);
    duzen->addWidget(Navigator);
    resize(420, 420);
}

TTanimForm::~TTanimForm() = default;

void TTanimForm::setTanimKaynak(DatasetModel *veri)
{
    // A null dataset still reaches the grid and the navigator, which leaves them unbound. The open
    // step and the focus column are set up only for a real dataset.
    m_kaynak = veri;
    Grid->setModel(veri);
    Navigator->setDataset(veri);
    if (!veri)
        return;
    QString hata;
    // A dataset that fails to open stays bound; the user only sees the error message.
    if (!veri->isOpen() && !veri->open(&hata))
        Mesaj::hata(hata, QString(), this);
    const int adi = veri->fieldIndex(QStringLiteral("Adi"));
    // Without an Adi field the navigator gets column 0, so a negative index never reaches it.
    Navigator->setGrid(Grid, adi < 0 ? 0 : adi);
}

void TTanimForm::done(int sonuc)
{
    if (!Navigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
