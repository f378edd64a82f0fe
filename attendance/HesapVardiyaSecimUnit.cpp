/*
 * Shows the shift groups beside the time windows of the focused group, each window with the name
 * of its daily calculation, all read-only, and lets the user pick a group. The caller sets
 * VardiyaID before the dialog is shown; each show focuses that group, or the first row when no
 * group has that ID. "Değiştir" writes the focused group's ID and description into VardiyaID and
 * Aciklama and accepts, while "İptal" rejects and leaves both fields as they were.
 */
#include "attendance/HesapVardiyaSecimUnit.h"

#include "core/DatalarUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

THesapForm_VardiyaSecimForm::THesapForm_VardiyaSecimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("HesapForm_VardiyaSecimForm"));
    setWindowTitle(QStringLiteral("Plan Değiştir"));
    const auto adla = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    // With no Datalar, the connection name of a default-built TBaglanti is used instead.
    const QString baglanti = Datalar ? Datalar->Baglanti.ad : TBaglanti().ad;
    m_gruplar = new DatasetModel(QStringLiteral("VardiyaTable"), baglanti,
                                 QStringLiteral("select * from VardiyaGruplari order by ID"), 0, this);
    // The windows with the name of their daily shift, in the order of the clock.
    m_pencereler = new DatasetModel(
        QStringLiteral("VardiyaDetayTable"), baglanti,
        QStringLiteral("select * from (select v.id, v.VardiyaID, v.Basla, v.Bitis, g.VardiyaAdi from Vardiyalar v "
                       "left join Gunluk_Hesap g on g.id = v.GunlukHesapID) x order by Basla, id"),
        0, this);
    // The windows follow the current group: only rows whose VardiyaID equals the focused group's
    // ID are meant to appear in the detail grid.
    m_pencereler->setMaster(m_gruplar, QStringLiteral("ID"), QStringLiteral("VardiyaID"));
    for (DatasetModel *d : {m_gruplar, m_pencereler})
        d->setReadOnly(true);

    auto *grupKutusu = adla(new QGroupBox(QStringLiteral("Vardiya Grupları"), this), "VardiyaGrupKutusu");
    auto *detayKutusu = adla(new QGroupBox(QStringLiteral("Vardiya Grup Ayrıntıları"), this), "VardiyaDetayKutusu");
    VardiyaGrupGrid = adla(new DataGrid(grupKutusu), "VardiyaGrupGrid");
    VardiyaGrupGrid->setColumns({GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Vardiya Grup Adı"))});
    VardiyaGrupGrid->setModel(m_gruplar);
    VardiyaDetayGrid = adla(new DataGrid(detayKutusu), "VardiyaDetayGrid");
    VardiyaDetayGrid->setColumns(
        {GridColumn(QStringLiteral("Basla"), QStringLiteral("Başla")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("VardiyaAdi"), QStringLiteral("Vardiya Adı"))});
    VardiyaDetayGrid->setModel(m_pencereler);
    // Single whole-row selection with no edit triggers keeps both grids in line with the read-only
    // datasets.
    for (DataGrid *g : {VardiyaGrupGrid, VardiyaDetayGrid}) {
        g->setFilterRowVisible(false);
        g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
        g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->view()->horizontalHeader()->setStretchLastSection(true);
    }
    // The grid moves the dataset's current row (through a navigator that is not shown).
    auto *gezgin = adla(new DatasetNavigator(this), "VardiyaGrupNavigator");
    gezgin->setDataset(m_gruplar);
    gezgin->setGrid(VardiyaGrupGrid);
    gezgin->hide();

    DegistirButon = adla(new QPushButton(QStringLiteral("Değiştir"), this), "DegistirButon");
    IptalButon = adla(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    DegistirButon->setDefault(true);
    (new QVBoxLayout(grupKutusu))->addWidget(VardiyaGrupGrid);
    (new QVBoxLayout(detayKutusu))->addWidget(VardiyaDetayGrid);
    auto *ust = new QHBoxLayout;
    ust->addWidget(grupKutusu, 1);
    ust->addWidget(detayKutusu, 1);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(DegistirButon);
    alt->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addLayout(alt);
    resize(620, 360);

    connect(DegistirButon, &QPushButton::clicked, this, &THesapForm_VardiyaSecimForm::DegistirButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    // Both datasets are opened here in the constructor, so they already hold rows when showEvent
    // searches them for VardiyaID.
    m_gruplar->open();
    m_pencereler->open();
}

THesapForm_VardiyaSecimForm::~THesapForm_VardiyaSecimForm() = default;

void THesapForm_VardiyaSecimForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Done on every show and after the base handler, so a VardiyaID set after construction still
    // takes effect.
    grubuSec(VardiyaID);
}

void THesapForm_VardiyaSecimForm::grubuSec(int vardiyaId)
{
    // locate gives a negative row when no group has the ID (for example a VardiyaID of 0 or of a
    // deleted group), and the first row is focused then.
    const int satir = m_gruplar->locate(QStringLiteral("ID"), vardiyaId);
    m_gruplar->setCurrentRow(satir >= 0 ? satir : 0);
}

void THesapForm_VardiyaSecimForm::DegistirButonClick()
{
    // With no current row, for example an empty group table, the click does nothing and the dialog
    // stays open.
    if (m_gruplar->currentRow() < 0)
        return;
    // Read from the dataset's current row, which the hidden navigator keeps at the grid's focused
    // row.
    VardiyaID = m_gruplar->fieldValue(QStringLiteral("ID")).toInt();
    Aciklama = m_gruplar->fieldValue(QStringLiteral("Aciklama")).toString();
    accept();
}
