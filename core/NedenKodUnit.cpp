/*
 * Edits the reason codes in a grid bound straight to the data module's NedenKodTable, with the
 * Tatil table as the leave-name lookup. The grid and navigator are tied to the dataset on the
 * first show, not in the constructor, so the tables are opened only when the form appears.
 * Closing, whether by Kapat or otherwise, goes through done, which saves pending edits first and
 * stays open if that fails.
 */
#include "core/NedenKodUnit.h"

#include "core/DatalarUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// With no data module passed, the global Datalar is used. If both are null, the form shows an
// empty grid.
TNedenKodForm::TNedenKodForm(QWidget *parent, TDatalar *datalar) : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("NedenKodForm"));
    setWindowTitle(QStringLiteral("Neden Kodları"));
    NedenKodGrid = new DataGrid(this);
    NedenKodGrid->setObjectName(QStringLiteral("NedenKodGrid"));
    GridColumn tatil(QStringLiteral("TatilId"), QStringLiteral(" İzin Adı"));
    // Without a data module the column shows the raw TatilId with no name lookup.
    if (m_d)
        tatil.lookup(&m_d->TatilTable, QStringLiteral("id"), QStringLiteral("TatilAdi"));
    NedenKodGrid->setColumns({
        GridColumn(QStringLiteral("id")).hide(),
        GridColumn(QStringLiteral("NedenKodu"), QStringLiteral(" Neden Kodu")).width(90),
        GridColumn(QStringLiteral("NedenAdi"), QStringLiteral(" Açıklama")).width(200),
        tatil.width(160),
        GridColumn(QStringLiteral("Tip"), QStringLiteral("Tip"))
            .lookup({{0, QStringLiteral("Tam Gün İzin")}, {1, QStringLiteral("Saatlik İzin")}})
            .width(110),
    });
    NedenKodGrid->view()->horizontalHeader()->setStretchLastSection(true);
    NedenKodNav = new DatasetNavigator(this);
    NedenKodNav->setObjectName(QStringLiteral("NedenKodNav"));
    NedenKodNav->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                    DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    KapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));
    KapatButon->setAutoDefault(false);
    auto *alt = new QHBoxLayout;
    alt->addWidget(NedenKodNav, 1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(NedenKodGrid, 1);
    duzen->addLayout(alt);
    resize(640, 420);
    connect(KapatButon, &QPushButton::clicked, this, &TNedenKodForm::accept);
}

TNedenKodForm::~TNedenKodForm() = default;

void TNedenKodForm::showEvent(QShowEvent *event)
{
    // A null model means this is the first show, so the binding below happens once. The Tatil
    // table is opened before the reason codes so the lookup has rows.
    if (m_d && NedenKodGrid->model() == nullptr) {
        QString hata;
        for (DatasetModel *k : {&m_d->TatilTable, &m_d->NedenKodTable})
            if (!k->isOpen() && !k->open(&hata))
                Mesaj::hata(hata, QString(), this);
        NedenKodGrid->setModel(&m_d->NedenKodTable);
        NedenKodNav->setDataset(&m_d->NedenKodTable);
        // If there is no NedenKodu field, fieldIndex gives -1 and qMax sends the editing column to
        // 0.
        NedenKodNav->setGrid(NedenKodGrid, qMax(0, m_d->NedenKodTable.fieldIndex(QStringLiteral("NedenKodu"))));
    }
    FormBase::showEvent(event);
}

void TNedenKodForm::done(int sonuc)
{
    // A refused save of pending edits keeps the form open.
    if (!NedenKodNav->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
