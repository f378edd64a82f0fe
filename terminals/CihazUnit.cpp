/*
 * Makes the terminals dataset shared by the terminal screens, and the screen that edits terminal
 * numbers and names in place. `CihazTablosuYap` gives every screen the same query ordered by ID,
 * tied to the `cihazlar` table by its `id` key. `TCihazForm` creates the dataset at construction
 * and opens it on `baglantiAdi` at the first show, binding the grid and navigator then. Closing
 * always goes through `reject`, which writes a row still being typed first.
 */
#include "terminals/CihazUnit.h"

#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DatasetModel *CihazTablosuYap(const QString &baglanti, QObject *sahip)
{
    auto *d = new DatasetModel(QStringLiteral("CihazTable"), baglanti,
                               QStringLiteral("select * from Cihazlar Order By ID"), 0, sahip);
    // These name the table and key column that the dataset's edits are tied to.
    d->setTableName(QStringLiteral("cihazlar"));
    d->setPrimaryKey(QStringLiteral("id"));
    return d;
}

TCihazForm::TCihazForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("CihazForm"));
    setWindowTitle(QStringLiteral("Cihaz Tanımları"));
    CihazGrid = Adli(new DataGrid(this), "CihazGrid");
    CihazNavigator = Adli(new DatasetNavigator(this), "CihazNavigator");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    m_cihazlar = CihazTablosuYap(baglantiAdi, this);

    CihazGrid->setColumns({GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cihaz No")),
                           GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı"))});
    CihazGrid->setFilterRowVisible(false);
    CihazGrid->view()->horizontalHeader()->setStretchLastSection(true);

    auto *alt = new QHBoxLayout;
    alt->addWidget(CihazNavigator);
    alt->addStretch(1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(CihazGrid, 1);
    duzen->addLayout(alt);
    resize(460, 420);

    // Kapat goes through the overridden `reject`, so a typed row is written before closing.
    connect(KapatButon, &QPushButton::clicked, this, &TCihazForm::reject);
}

void TCihazForm::showEvent(QShowEvent *event)
{
    if (!m_acildi) {
        m_acildi = true;
        m_cihazlar->setConnectionName(baglantiAdi);
        QString hata;
        if (!m_cihazlar->open(&hata))
            Mesaj::hata(hata, QString(), this);
        CihazGrid->setModel(m_cihazlar);
        CihazNavigator->setDataset(m_cihazlar);
        CihazNavigator->setGorunenDugmeler(DatasetNavigator::Hepsi);
        CihazNavigator->setGrid(CihazGrid, m_cihazlar->fieldIndex(QStringLiteral("Adi")));
    }
    FormBase::showEvent(event);
}

void TCihazForm::reject()
{
    // A row being typed is written before the screen goes.
    QString hata;
    // If the dataset never opened there is nothing to write, and the screen closes. If writing
    // fails, the error is shown and the screen stays open, so the typed row is not lost.
    if (m_cihazlar->isOpen() && !m_cihazlar->postPending(&hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    FormBase::reject();
}
