/*
 * A dialog for choosing the filter kind and, for each group of that kind, which terminals
 * transfer. Three DatasetModel objects back it. m_gruplar lists the groups of the ticked kind,
 * m_filtreler holds the chosen group's editable transfer_cihaz_filtre rows, and m_cihazlar
 * supplies terminal names for the CihazNo column. The first show binds the models to baglantiAdi
 * and loads the stored kind. Choosing a kind rebuilds the group list through listeleriKur, and
 * choosing a group completes and opens its rows through grupSecildi. Ticks are written as they are
 * made; only the kind waits for Kaydet, which stores it and updates AktifKullanici.
 */
#include "terminals/TransferCihazFiltreUnit.h"

#include "core/AktifKullanici.h"
#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferCihazFiltreDeposu.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TTransferCihazFiltreForm::TTransferCihazFiltreForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TransferCihazFiltreForm"));
    setWindowTitle(QStringLiteral("Cihaz Aktarım Filtre Ayarları"));

    FiltreTipBox = Adli(new QGroupBox(QStringLiteral("Filtre Tipi"), this), "FiltreTipBox");
    // The two arrays pair each member pointer with its object name. They are indexed by kind 0-7,
    // so each radio's button id is the kind that gets stored.
    QRadioButton **radyolar[] = {&FiltreYokRadio, &HesapGrubuRadio, &SirketRadio,    &DepartmanRadio,
                                 &BolumRadio,     &DigerKod1Radio,  &DigerKod2Radio, &DigerKod3Radio};
    const char *adlar[] = {"FiltreYokRadio", "HesapGrubuRadio", "SirketRadio",    "DepartmanRadio",
                           "BolumRadio",     "DigerKod1Radio",  "DigerKod2Radio", "DigerKod3Radio"};
    m_tipler = new QButtonGroup(this);
    auto *tipDuzeni = new QGridLayout(FiltreTipBox);
    for (int tip = 0; tip < 8; ++tip) {
        *radyolar[tip] = Adli(new QRadioButton(TransferCihazFiltreDeposu::TipBasligi(tip), FiltreTipBox), adlar[tip]);
        m_tipler->addButton(*radyolar[tip], tip);
        // Placed at row tip % 4, column tip / 4: kinds 0-3 fill the first column and 4-7 the
        // second. For example, kind 5 sits at row 1, column 1.
        tipDuzeni->addWidget(*radyolar[tip], tip % 4, tip / 4);
    }

    FiltrePanel = Adli(new QWidget(this), "FiltrePanel");
    GrupGrid = Adli(new DataGrid(FiltrePanel), "GrupGrid");
    CihazGrid = Adli(new DataGrid(FiltrePanel), "CihazGrid");
    CihazGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = Adli(new QMenu(this), "PopupMenu");
    TumunuSecItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecItem");
    TumunuKaldirItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirItem");
    DigerleriniSecItem = Adli(PopupMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecItem");
    auto *panelDuzeni = new QHBoxLayout(FiltrePanel);
    panelDuzeni->setContentsMargins(0, 0, 0, 0);
    panelDuzeni->addWidget(GrupGrid, 1);
    panelDuzeni->addWidget(CihazGrid, 1);

    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet ve Kapat"), this), "KaydetButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    KaydetButon->setEnabled(false);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    // The radio group as wide as its two columns of captions, not stretched over the window.
    FiltreTipBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    duzen->addWidget(FiltreTipBox, 0, Qt::AlignLeft);
    duzen->addWidget(FiltrePanel, 1);
    duzen->addStretch(0); // takes the room of the panel while there is no filter
    duzen->addLayout(dugmeler);
    resize(720, 520);

    // The models take the value of baglantiAdi at construction. FormShow sets the connection again
    // on the first show, so a name assigned after construction still takes effect.
    m_gruplar = new DatasetModel(QStringLiteral("GrupTable"), baglantiAdi, QString(), 0, this);
    m_gruplar->setReadOnly(true);
    // Rows come from SatirSql with two bound placeholders. The table name and primary key name the
    // table and key that edits to rows are written to.
    m_filtreler =
        new DatasetModel(QStringLiteral("FiltreTable"), baglantiAdi, TransferCihazFiltreDeposu::SatirSql(), 0, this);
    m_filtreler->setTableName(QStringLiteral("transfer_cihaz_filtre"));
    m_filtreler->setPrimaryKey(QStringLiteral("id"));
    m_cihazlar = new DatasetModel(QStringLiteral("CihazTable"), baglantiAdi,
                                  QStringLiteral("select CihazNo, Adi from cihazlar order by CihazNo, id"), 0, this);
    m_cihazlar->setReadOnly(true);
    m_cihazlar->setFetchSize(0);

    // id is hidden but stays in the model for topluYaz to read. CihazNo shows the terminal's Adi
    // through m_cihazlar and cannot be edited, and Aktar is shown as a tick.
    CihazGrid->setColumns({GridColumn(QStringLiteral("id")).hide(),
                           GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cihaz"))
                               .lookup(m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi"))
                               .readOnly(),
                           GridColumn(QStringLiteral("Aktar"), QStringLiteral("Aktar")).formatted(ColumnFormat::Tick)});
    CihazGrid->setModel(m_filtreler);
    CihazGrid->setFilterRowVisible(false);
    CihazGrid->view()->horizontalHeader()->setStretchLastSection(true);
    GrupGrid->setModel(m_gruplar);
    GrupGrid->view()->horizontalHeader()->setStretchLastSection(true);
    GrupGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrupGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    GrupGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Any radio click marks the kind as changed and rebuilds both lists at once. The new kind is
    // stored only by Kaydet.
    connect(m_tipler, &QButtonGroup::idClicked, this, [this] {
        KaydetButon->setEnabled(true);
        listeleriKur();
    });
    // A group loads only when the current row changes. The view's row is mapped to the model's row
    // through sourceRow.
    connect(GrupGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { grupSecildi(GrupGrid->sourceRow(i.row())); });
    // A tick is saved as soon as it is made.
    connect(m_filtreler, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &bas) {
        // m_yaziliyor stops the handler from running again while post is under way, and rows with
        // no pending edit are skipped.
        if (m_yaziliyor || !m_filtreler->isPending(bas.row()))
            return;
        m_yaziliyor = true;
        QString hata;
        if (!m_filtreler->post(bas.row(), &hata))
            hataGoster(hata);
        m_yaziliyor = false;
    });
    // Failures of posts that the model makes on its own are shown as well.
    connect(m_filtreler, &DatasetModel::postFailed, this, [this](int, const QString &hata) { hataGoster(hata); });
    connect(CihazGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(CihazGrid->mapToGlobal(p)); });
    connect(TumunuSecItem, &QAction::triggered, this, &TTransferCihazFiltreForm::TumunuSec);
    connect(TumunuKaldirItem, &QAction::triggered, this, &TTransferCihazFiltreForm::TumunuKaldir);
    connect(DigerleriniSecItem, &QAction::triggered, this, &TTransferCihazFiltreForm::DigerleriniSec);
    connect(KaydetButon, &QPushButton::clicked, this, &TTransferCihazFiltreForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TTransferCihazFiltreForm::reject);
}

TTransferCihazFiltreForm::~TTransferCihazFiltreForm() = default;

void TTransferCihazFiltreForm::showEvent(QShowEvent *event)
{
    FormShow();
    FormBase::showEvent(event);
}

void TTransferCihazFiltreForm::FormShow()
{
    // Runs only once, whether it is reached from showEvent or from tipSecildi.
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    for (DatasetModel *d : {m_gruplar, m_filtreler, m_cihazlar})
        d->setConnectionName(baglantiAdi);
    QString hata;
    int tip = 0;
    // The store uses m_gruplar's database, which is the connection just set.
    TransferCihazFiltreDeposu depo(m_gruplar->database());
    if (!depo.FiltreTipi(&tip, &hata))
        hataGoster(hata);
    if (!m_cihazlar->open(&hata))
        hataGoster(hata);
    // A stored kind outside 0-7 falls back to 0, no filter.
    if (QAbstractButton *b = m_tipler->button(tip < 0 || tip > 7 ? 0 : tip))
        b->setChecked(true);
    listeleriKur();
}

int TTransferCihazFiltreForm::filtreTipi() const
{
    // checkedId is -1 when no radio is ticked, and that counts as kind 0.
    return std::max(0, m_tipler->checkedId());
}

// Loads the form first through FormShow, so the stored kind cannot overwrite this choice later. A
// kind with no button changes nothing and leaves Kaydet disabled.
void TTransferCihazFiltreForm::tipSecildi(int tip)
{
    FormShow();
    if (QAbstractButton *b = m_tipler->button(tip)) {
        b->setChecked(true);
        KaydetButon->setEnabled(true);
        listeleriKur();
    }
}

void TTransferCihazFiltreForm::listeleriKur()
{
    const int tip = filtreTipi();
    // Kind 0 hides the panel, and the stretch added after it takes its room.
    FiltrePanel->setVisible(tip > 0);
    m_filtreler->close();
    // The row model is closed and bound to -1, -1, which matches no kind, until grupSecildi binds
    // a real group.
    m_filtreler->setBindValues({-1, -1});
    QString hata;
    if (tip == 0) {
        m_gruplar->close();
        return;
    }
    const QString ad = TransferCihazFiltreDeposu::GrupAdSutunu(tip);
    // Columns are set for each kind because the name field differs: GrupAdi for work groups and
    // Adi for the others.
    GrupGrid->setColumns({GridColumn(QStringLiteral("ID")).hide(),
                          GridColumn(ad, TransferCihazFiltreDeposu::SutunBasligi(tip)).readOnly()});
    m_gruplar->setSql(TransferCihazFiltreDeposu::GrupSql(tip));
    if (!m_gruplar->open(&hata)) {
        hataGoster(hata);
        return;
    }
    // Selects the first group. If the view's current row is already 0, currentRowChanged will not
    // fire, so grupSecildi is called directly; otherwise setting the current index fires it.
    if (m_gruplar->recordCount() > 0) {
        const QModelIndex ilk = GrupGrid->view()->model()->index(0, 0);
        if (GrupGrid->view()->currentIndex().row() == 0)
            grupSecildi(GrupGrid->sourceRow(0));
        else
            GrupGrid->view()->setCurrentIndex(ilk);
    }
}

void TTransferCihazFiltreForm::grupSecildi(int satir)
{
    const int tip = filtreTipi();
    // Ignores kind 0 and out-of-range rows, such as -1 from a cleared selection.
    if (tip == 0 || satir < 0 || satir >= m_gruplar->recordCount())
        return;
    m_gruplar->setCurrentRow(satir);
    const qint64 grup = m_gruplar->value(satir, QStringLiteral("ID")).toLongLong();
    QString hata;
    TransferCihazFiltreDeposu depo(m_gruplar->database());
    // A completion failure is reported, but the group's existing rows are still opened.
    if (!depo.GrubuTamamla(tip, grup, &hata))
        hataGoster(hata);
    m_filtreler->close();
    m_filtreler->setBindValues({tip, grup});
    if (!m_filtreler->open(&hata))
        hataGoster(hata);
}

void TTransferCihazFiltreForm::topluYaz(int islem)
{
    // All rows must be fetched, so that the id list covers the whole group and not only the loaded
    // part.
    if (!m_filtreler->isOpen() || !m_filtreler->fetchAll())
        return;
    QString hata;
    // Pending edits are written first, so the bulk update and the refresh do not drop them.
    if (!m_filtreler->postPending(&hata)) {
        hataGoster(hata);
        return;
    }
    QList<qint64> idler;
    for (int r = 0; r < m_filtreler->recordCount(); ++r)
        idler << m_filtreler->value(r, QStringLiteral("id")).toLongLong();
    TransferCihazFiltreDeposu depo(m_filtreler->database());
    // islem holds the int value of a Toplu enumerator and is cast back to it here.
    if (!depo.AktarTopluYaz(idler, static_cast<TransferCihazFiltreDeposu::Toplu>(islem), &hata))
        hataGoster(hata);
    // The refresh shows the Aktar values that were written directly in SQL.
    if (!m_filtreler->refresh(&hata))
        hataGoster(hata);
}

void TTransferCihazFiltreForm::TumunuSec()
{
    topluYaz(int(TransferCihazFiltreDeposu::Toplu::Sec));
}

void TTransferCihazFiltreForm::TumunuKaldir()
{
    topluYaz(int(TransferCihazFiltreDeposu::Toplu::Kaldir));
}

void TTransferCihazFiltreForm::DigerleriniSec()
{
    // "Diğerlerini Seç" inverts every tick of the group.
    topluYaz(int(TransferCihazFiltreDeposu::Toplu::Ters));
}

void TTransferCihazFiltreForm::KaydetButonClick()
{
    const int tip = filtreTipi();
    QString hata;
    TransferCihazFiltreDeposu depo(m_gruplar->database());
    // Only the kind is stored here, because the ticks were already written as they were made.
    if (!depo.FiltreTipiKaydet(tip, &hata)) {
        hataGoster(hata);
        return;
    }
    // The in-memory copy is updated only after the kind has been stored.
    AktifKullanici.TransferCihazFiltreTip = tip;
    accept();
}

void TTransferCihazFiltreForm::hataGoster(const QString &hata)
{
    Mesaj::hata(hata, QString(), this);
}
