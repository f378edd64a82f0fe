/*
 * Builds the terminal picker: a read-only, single-row grid over the terminals dataset, with
 * confirm and cancel buttons. The dataset is made in the constructor but is only pointed at
 * `baglantiAdi` and opened at the first show, so the opener sets `baglantiAdi` before showing. The
 * grid's current row is copied into the dataset's current row, which `secilenId` and
 * `secilenCihazNo` read after the dialog returns.
 */
#include "terminals/CihazSecimUnit.h"

#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazUnit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TCihazSecimForm::TCihazSecimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("CihazSecimForm"));
    setWindowTitle(QStringLiteral("Cihaz Seçimi"));
    CihazGrid = Adli(new DataGrid(this), "CihazGrid");
    TamamButon = Adli(new QPushButton(QStringLiteral("Tamam"), this), "TamamButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    // Made with the default `baglantiAdi`; `showEvent` sets the real connection before opening.
    m_cihazlar = CihazTablosuYap(baglantiAdi, this);
    m_cihazlar->setReadOnly(true);

    CihazGrid->setColumns({GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cz.No")).readOnly(),
                           GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")).readOnly()});
    CihazGrid->setFilterRowVisible(false);
    CihazGrid->view()->horizontalHeader()->setStretchLastSection(true);
    CihazGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    CihazGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    CihazGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(TamamButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(CihazGrid, 1);
    duzen->addLayout(dugmeler);
    resize(360, 360);

    connect(TamamButon, &QPushButton::clicked, this, &TCihazSecimForm::accept);
    connect(IptalButon, &QPushButton::clicked, this, &TCihazSecimForm::reject);
    // A double-click accepts just as the confirm button does, with the clicked row already
    // current.
    connect(CihazGrid->view(), &QAbstractItemView::doubleClicked, this, &TCihazSecimForm::accept);
}

void TCihazSecimForm::showEvent(QShowEvent *event)
{
    // `m_acildi` keeps opening and wiring to the first show, so later shows reuse the open
    // dataset.
    if (!m_acildi) {
        m_acildi = true;
        m_cihazlar->setConnectionName(baglantiAdi);
        QString hata;
        // On an open failure the message is shown, but the grid is still bound below.
        if (!m_cihazlar->open(&hata))
            Mesaj::hata(hata, QString(), this);
        CihazGrid->setModel(m_cihazlar);
        connect(CihazGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &i) { m_cihazlar->setCurrentRow(CihazGrid->sourceRow(i.row())); });
    }
    FormBase::showEvent(event);
}

qint64 TCihazSecimForm::secilenId() const
{
    // With no current row the value is invalid and `toLongLong` gives 0, as the header promises.
    return m_cihazlar->fieldValue(QStringLiteral("id")).toLongLong();
}

int TCihazSecimForm::secilenCihazNo() const
{
    return m_cihazlar->fieldValue(QStringLiteral("CihazNo")).toInt();
}
