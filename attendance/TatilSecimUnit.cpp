/*
 * Dialog for choosing leave types. The left grid shows the Tatiller table read-only. The right
 * grid shows Secilenler by rebuilding a QStandardItemModel. Adding and removing change Secilenler
 * through HesapDeposu, then listeyiGoster redraws the list and sets its current row. Kaydet and
 * İptal accept or reject, and the caller reads Secilenler afterwards.
 */
#include "attendance/TatilSecimUnit.h"

#include "core/DatalarUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TTatilSecimForm::TTatilSecimForm(QWidget *parent) : FormBase(parent, FormBase::Secenekler())
{
    setObjectName(QStringLiteral("TatilSecimForm"));
    setWindowTitle(QStringLiteral("İzin Seçimi"));
    const auto adla = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    // The connection name comes from Datalar when it exists, otherwise from a default TBaglanti.
    // The rows are in descending name order.
    m_tatiller = new DatasetModel(QStringLiteral("TatilTable"), Datalar ? Datalar->Baglanti.ad : TBaglanti().ad,
                                  QStringLiteral("select ID, TatilAdi from Tatiller order by TatilAdi desc"), 0, this);
    m_tatiller->setReadOnly(true);
    // The model keeps SiraNo, ID and Adi, but the grid's column list shows only Adi.
    m_secilen = new QStandardItemModel(0, 3, this);
    m_secilen->setHorizontalHeaderLabels({QStringLiteral("SiraNo"), QStringLiteral("ID"), QStringLiteral("Adi")});

    TatilGrid = adla(new DataGrid(this), "TatilGrid");
    TatilGrid->setColumns({GridColumn(QStringLiteral("TatilAdi"), QStringLiteral("İzin Tipleri")).readOnly()});
    TatilGrid->setModel(m_tatiller);
    SecilenGrid = adla(new DataGrid(this), "SecilenGrid");
    SecilenGrid->setColumns({GridColumn(QStringLiteral("Adi"), QStringLiteral("Gösterilecek İzinler")).readOnly()});
    SecilenGrid->setModel(m_secilen);
    for (DataGrid *g : {TatilGrid, SecilenGrid}) {
        g->setFilterRowVisible(false);
        // With sorting off, the grid rows keep the model's order, so current rows map straight to
        // list positions.
        g->view()->setSortingEnabled(false);
        g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
        g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->view()->horizontalHeader()->setStretchLastSection(true);
    }
    EkleButon = adla(new QPushButton(QStringLiteral(">"), this), "EkleButon");
    CikarButon = adla(new QPushButton(QStringLiteral("<"), this), "CikarButon");
    KaydetButon = adla(new QPushButton(QStringLiteral("Kaydet"), this), "KaydetButon");
    IptalButon = adla(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    for (QPushButton *b : {EkleButon, CikarButon, KaydetButon, IptalButon})
        b->setAutoDefault(false);

    auto *orta = new QVBoxLayout;
    orta->addStretch(1);
    orta->addWidget(EkleButon);
    orta->addWidget(CikarButon);
    orta->addStretch(1);
    auto *ust = new QHBoxLayout;
    ust->addWidget(TatilGrid, 1);
    ust->addLayout(orta);
    ust->addWidget(SecilenGrid, 1);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(KaydetButon);
    alt->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addLayout(alt);
    resize(520, 340);

    connect(EkleButon, &QPushButton::clicked, this, &TTatilSecimForm::EkleButonClick);
    connect(CikarButon, &QPushButton::clicked, this, &TTatilSecimForm::CikarButonClick);
    connect(TatilGrid->view(), &QAbstractItemView::doubleClicked, this, &TTatilSecimForm::EkleButonClick);
    connect(SecilenGrid->view(), &QAbstractItemView::doubleClicked, this, &TTatilSecimForm::CikarButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    // Opened after the connections; the first row is made current, so ">" works without a click.
    m_tatiller->open();
    if (m_tatiller->recordCount() > 0)
        TatilGrid->view()->setCurrentIndex(
            TatilGrid->proxy()->index(0, m_tatiller->fieldIndex(QStringLiteral("TatilAdi"))));
}

TTatilSecimForm::~TTatilSecimForm() = default;

bool TTatilSecimForm::SecileneEkle(int tatilId)
{
    // Returns false for an id missing from the loaded types. The new entry becomes the current
    // row.
    const int satir = m_tatiller->locate(QStringLiteral("ID"), tatilId);
    if (satir < 0)
        return false;
    HesapDeposu::IzinTipiEkle(Secilenler, tatilId, m_tatiller->value(satir, QStringLiteral("TatilAdi")).toString());
    listeyiGoster(int(Secilenler.size()) - 1);
    return true;
}

void TTatilSecimForm::EkleButonClick()
{
    const QModelIndex i = TatilGrid->view()->currentIndex();
    // Nothing is added without a current row; the view row is mapped back through the grid's proxy
    // to the model row.
    const int satir = i.isValid() ? TatilGrid->sourceRow(i.row()) : -1;
    if (satir >= 0)
        SecileneEkle(m_tatiller->value(satir, QStringLiteral("ID")).toInt());
}

void TTatilSecimForm::CikarButonClick()
{
    const QModelIndex i = SecilenGrid->view()->currentIndex();
    // With no current row, the last entry is removed. With three entries and none selected, entry
    // 2 goes, then qMin(2, 1) makes entry 1 current; removing entry 0 of three leaves entry 0
    // current.
    const int satir = i.isValid() ? SecilenGrid->sourceRow(i.row()) : int(Secilenler.size()) - 1;
    if (Secilenler.isEmpty() || satir < 0)
        return;
    HesapDeposu::IzinTipiCikar(Secilenler, satir);
    listeyiGoster(qMin(satir, int(Secilenler.size()) - 1));
}

void TTatilSecimForm::listeyiGoster(int gecerli)
{
    // Every row is rebuilt from Secilenler. The current index goes to the Adi column, mapped
    // through the proxy, and -1 leaves no current row.
    m_secilen->setRowCount(0);
    for (const HesapDeposu::IzinTipi &t : std::as_const(Secilenler))
        m_secilen->appendRow({new QStandardItem(QString::number(t.siraNo)), new QStandardItem(QString::number(t.id)),
                              new QStandardItem(t.adi)});
    if (gecerli >= 0)
        SecilenGrid->view()->setCurrentIndex(SecilenGrid->proxy()->mapFromSource(m_secilen->index(gecerli, 2)));
}
