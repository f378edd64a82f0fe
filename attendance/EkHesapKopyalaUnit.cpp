/*
 * A modal dialog lists the work groups from puantajgruplari, read from a named connection into a
 * read-only dataset and shown in a one-column grid. A selection connection keeps the dataset's
 * current row in step with the grid, and secilenGrup reads the chosen id from that row. Kopyala
 * accepts and İptal rejects; acting on the choice is left to the caller.
 */
#include "attendance/EkHesapKopyalaUnit.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TEkHesapKopyalaForm::TEkHesapKopyalaForm(QWidget *parent, const QString &baglanti) : FormBase(parent)
{
    setObjectName(QStringLiteral("EkHesapKopyalaForm"));
    setWindowTitle(QStringLiteral("Ek Hesap Kopyalama"));
    BaslikLabel = new QLabel(QStringLiteral("Ek hesap içeriğini kopyalamak istediğiniz grubu seçiniz."), this);
    BaslikLabel->setObjectName(QStringLiteral("BaslikLabel"));
    GrupTable = new DatasetModel(QStringLiteral("GrupTable"), baglanti, QStringLiteral("Select * from puantajgruplari"),
                                 0, this);
    // Read-only, because the dialog only picks a group and never edits one.
    GrupTable->setReadOnly(true);
    GrupGrid = new DataGrid(this);
    GrupGrid->setObjectName(QStringLiteral("GrupGrid"));
    GrupGrid->setColumns({GridColumn(QStringLiteral("GrupAdi"), QStringLiteral("Adı"))});
    GrupGrid->setModel(GrupTable);
    GrupGrid->view()->horizontalHeader()->setStretchLastSection(true);
    KopyalaButon = new QPushButton(QStringLiteral("Kopyala"), this);
    KopyalaButon->setObjectName(QStringLiteral("KopyalaButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(KopyalaButon);
    dugmeler->addWidget(IptalButon);
    auto *l = new QVBoxLayout(this);
    l->addWidget(BaslikLabel);
    l->addWidget(GrupGrid, 1);
    l->addLayout(dugmeler);
    resize(360, 360);
    connect(KopyalaButon, &QPushButton::clicked, this, &TEkHesapKopyalaForm::accept);
    connect(IptalButon, &QPushButton::clicked, this, &TEkHesapKopyalaForm::reject);
    QString hata;
    // A failed open is shown as an error, but construction goes on and the dialog opens with an
    // empty list.
    if (!GrupTable->open(&hata))
        Mesaj::hata(hata, QString(), this);
    // The current row follows the grid's.
    connect(GrupGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { GrupTable->setCurrentRow(GrupGrid->sourceRow(i.row())); });
}

int TEkHesapKopyalaForm::secilenGrup() const
{
    // Reads the id of the dataset's current row, which follows the last row made current in the
    // grid.
    return GrupTable->fieldValue(QStringLiteral("id")).toInt();
}
