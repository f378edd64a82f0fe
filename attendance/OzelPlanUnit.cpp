/*
 * Builds the special-plans screen: a grid of the data module's personnel dataset beside a grid of
 * the focused person's plans, with buttons for the bulk operations and the Excel import. The
 * shared datasets are borrowed only while the screen is shown. showEvent calls hazirla, which
 * swaps in a rights-limited plans SQL, defers the other details of the personnel table and binds
 * the grids once. hideEvent and the destructor call birak, which undoes those changes, and m_hazir
 * makes each run once per showing. Typing a search and double-clicking a person both replace the
 * screen's filter group on the personnel dataset, and each move of the current person reapplies
 * the plan rights.
 */
#include "attendance/OzelPlanUnit.h"

#include "attendance/ExceldenAlUnit.h"
#include "attendance/TopluOzelPlanUnit.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelDeposu.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace OzelPlanDeposu;

// When no module is passed, the global Datalar is used; later methods still check m_d before
// touching any dataset.
TOzelPlanForm::TOzelPlanForm(QWidget *parent, TDatalar *datalar) : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("OzelPlanForm"));
    setWindowTitle(QStringLiteral("Özel Çalışma Planları"));

    PersonelAraEdit = Adli(new QLineEdit(this), "PersonelAraEdit");
    PersonelAraLabel = Adli(new QLabel(QStringLiteral("    Personel Ara :"), this), "PersonelAraLabel");
    PersonelAraLabel->setBuddy(PersonelAraEdit);

    tv_Personel = Adli(new DataGrid(this), "tv_Personel");
    tv_Personel->setColumns({
        GridColumn(QStringLiteral("ID")).hide(),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(90),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly().width(110),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly().width(110),
        GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).readOnly().hide(),
        GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")).readOnly().hide(),
    });
    // One whole row at a time, so the grid's selection always names a single person.
    tv_Personel->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv_Personel->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    tv_Personel->view()->horizontalHeader()->setStretchLastSection(true);
    PersonelNav = Adli(new DatasetNavigator(this), "PersonelNav");
    PersonelNav->setGorunenDugmeler(DatasetNavigator::Ilk | DatasetNavigator::Onceki | DatasetNavigator::Sonraki |
                                    DatasetNavigator::Son);

    tv_OzelPlan = Adli(new DataGrid(this), "tv_OzelPlan");
    OzelPlanNav = Adli(new DatasetNavigator(this), "OzelPlanNav");
    // Plans are removed by "Tarih Aralığı Sil", never from the grid.
    OzelPlanNav->setGorunenDugmeler(DatasetNavigator::Dugmeler(DatasetNavigator::Hepsi) &
                                    ~DatasetNavigator::Dugmeler(DatasetNavigator::Sil));

    HaftalikPlanButon = Adli(new QPushButton(QStringLiteral("Haftalık Plan"), this), "HaftalikPlanButon");
    GunlukPlanButon = Adli(new QPushButton(QStringLiteral("Günlük Plan"), this), "GunlukPlanButon");
    TarihAraligiSilButon = Adli(new QPushButton(QStringLiteral("Tarih Aralığı Sil"), this), "TarihAraligiSilButon");
    ExceldenAlButon = Adli(new QPushButton(QStringLiteral("Excelden Al"), this), "ExceldenAlButon");
    // With autoDefault off, pressing Enter, for example in the search box, does not click one of
    // these buttons.
    for (QPushButton *b : {HaftalikPlanButon, GunlukPlanButon, TarihAraligiSilButon, ExceldenAlButon})
        b->setAutoDefault(false);

    auto *ara = new QHBoxLayout;
    ara->addWidget(PersonelAraLabel);
    ara->addWidget(PersonelAraEdit, 1);
    auto *sol = new QWidget(this);
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    solDuzen->addLayout(ara);
    solDuzen->addWidget(tv_Personel, 1);
    solDuzen->addWidget(PersonelNav);
    auto *sag = new QWidget(this);
    auto *sagDuzen = new QVBoxLayout(sag);
    sagDuzen->setContentsMargins(0, 0, 0, 0);
    sagDuzen->addWidget(tv_OzelPlan, 1);
    sagDuzen->addWidget(OzelPlanNav);
    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->setObjectName(QStringLiteral("Bolucu"));
    bolucu->addWidget(sol);
    bolucu->addWidget(sag);
    bolucu->setStretchFactor(0, 1);
    bolucu->setStretchFactor(1, 1);
    auto *dugmeler = new QHBoxLayout;
    for (QPushButton *b : {HaftalikPlanButon, GunlukPlanButon, TarihAraligiSilButon, ExceldenAlButon})
        dugmeler->addWidget(b);
    dugmeler->addStretch(1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu, 1);
    duzen->addLayout(dugmeler);
    resize(900, 600);

    connect(PersonelAraEdit, &QLineEdit::textChanged, this, &TOzelPlanForm::PersonelAraEditChange);
    connect(tv_Personel->view(), &QTableView::doubleClicked, this, &TOzelPlanForm::tv_PersonelDblClick);
    connect(HaftalikPlanButon, &QPushButton::clicked, this, [this] { TopluIslem(Haftalik); });
    connect(GunlukPlanButon, &QPushButton::clicked, this, [this] { TopluIslem(Gunluk); });
    connect(TarihAraligiSilButon, &QPushButton::clicked, this, [this] { TopluIslem(Sil); });
    connect(ExceldenAlButon, &QPushButton::clicked, this, &TOzelPlanForm::ExceldenAlButonClick);
}

TOzelPlanForm::~TOzelPlanForm()
{
    birak();
}

void TOzelPlanForm::showEvent(QShowEvent *event)
{
    // Prepared before the base shows the widget, so the grids already have their datasets when
    // first painted.
    hazirla();
    FormBase::showEvent(event);
}

void TOzelPlanForm::hideEvent(QHideEvent *event)
{
    FormBase::hideEvent(event);
    // Restoring after the base hide means the shared datasets are handed back each time the screen
    // disappears, not only when it is destroyed.
    birak();
}

void TOzelPlanForm::hazirla()
{
    // m_hazir is set before any work, so even if opening fails below, birak still restores the SQL
    // and the deferred datasets.
    if (!m_d || !m_d->Baglandi || m_hazir)
        return;
    m_hazir = true;
    DatasetModel &plan = m_d->OzelPlanTable;
    // Only the plans of persons in whose groups the user may see them.
    m_planSql = plan.sql();
    plan.setSql(PersonelDeposu::DetaySql(QStringLiteral("Personel_Ozel_Planlari"), QStringLiteral("Tarih"),
                                         GrupYetkisi::OzelPlanGor));
    // Only details of PersonelTable that are not already deferred are taken; birak therefore never
    // undefers a dataset this screen did not defer.
    for (DatasetModel *k : m_d->veriKumeleri())
        if (k != &plan && k->master() == &m_d->PersonelTable && !k->isDeferred()) {
            k->setDeferred(true);
            m_ertelenenler << k;
        }
    QString hata;
    // The personnel table is opened only if closed; the plans are refreshed or opened because
    // their SQL has just changed. The || stops at the first failure, so one error is shown.
    if (!(m_d->PersonelTable.isOpen() || m_d->PersonelTable.open(&hata)) ||
        !(plan.isOpen() ? plan.refresh(&hata) : plan.open(&hata)))
        hataGoster(hata);
    // m_bagli keeps the bindings and connections to a single time in the form's life, while the
    // SQL swap is repeated on every showing.
    if (!m_bagli) {
        m_bagli = true;
        tv_Personel->setModel(&m_d->PersonelTable);
        PersonelNav->setDataset(&m_d->PersonelTable);
        // A negative field index is clamped to 0, so the navigator always has a valid grid column.
        PersonelNav->setGrid(tv_Personel, qMax(0, m_d->PersonelTable.fieldIndex(QStringLiteral("KartNo"))));
        PersonelNav->setIzinler(false, false, false);
        tv_OzelPlan->setColumns({
            GridColumn(QStringLiteral("PersonelId"), QStringLiteral("PerID")).readOnly().width(50),
            GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay).width(150),
            GridColumn(QStringLiteral("VardiyaID"), QStringLiteral("Vardiya"))
                .lookup(&m_d->VardiyaTable, QStringLiteral("id"), QStringLiteral("Aciklama"))
                .width(120),
        });
        tv_OzelPlan->view()->horizontalHeader()->setStretchLastSection(true);
        tv_OzelPlan->setModel(&plan);
        OzelPlanNav->setDataset(&plan);
        OzelPlanNav->setGrid(tv_OzelPlan, qMax(0, plan.fieldIndex(QStringLiteral("Tarih"))));
        // The connection outlives a showing, so the rights are only reapplied while the screen is
        // prepared.
        connect(&m_d->PersonelTable, &DatasetModel::currentChanged, this, [this] {
            if (m_hazir)
                yetkileriUygula();
        });
        connect(&plan, &DatasetModel::postFailed, this, [this](int, const QString &e) { hataGoster(e); });
    }
    // Applies the rights to the person already current when the screen opens, before any move.
    yetkileriUygula();
}

void TOzelPlanForm::birak()
{
    if (!m_d || !m_hazir)
        return;
    m_hazir = false;
    // The datasets are shared: this screen's filter, rights and SQL go with it (an edit never
    // written is dropped).
    OzelPlanNav->yazilmamislariAt();
    m_d->PersonelTable.setSqlFilters(FiltreGrubu, {});
    m_d->OzelPlanTable.setReadOnly(false);
    m_d->OzelPlanTable.setSql(m_planSql);
    for (const QPointer<DatasetModel> &k : std::as_const(m_ertelenenler))
        if (k) {
            k->setDeferred(false);
            // A deferred detail reads once, for the person current at closing, instead of at every
            // move.
            k->ensureCurrent();
        }
    m_ertelenenler.clear();
}

void TOzelPlanForm::done(int sonuc)
{
    // What is typed into the plans is written before the screen closes.
    if (m_hazir && !OzelPlanNav->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}

void TOzelPlanForm::yetkileriUygula()
{
    const int satir = m_d->PersonelTable.currentRow();
    const bool degistir = GrupYetkisi::kisiIcin(GrupYetkisi::OzelPlanMudahale, m_d->PersonelTable, satir);
    // The single right decides both flags passed; the last flag is always false.
    GrupYetkisi::uygula(m_d->OzelPlanTable, OzelPlanNav, degistir, degistir, false);
}

void TOzelPlanForm::filtreUygula(const QList<DatasetModel::SqlFilter> &filtre)
{
    if (!m_d)
        return;
    QString hata;
    if (!m_d->PersonelTable.setSqlFilters(FiltreGrubu, filtre, &hata))
        hataGoster(hata);
}

void TOzelPlanForm::PersonelAraEditChange()
{
    // A typed search drops any double-click card range, so the two filters never stack; the search
    // text alone becomes the filter group.
    m_aralik.temizle();
    filtreUygula(KisiFiltresi::Arama(PersonelAraEdit->text()));
}

void TOzelPlanForm::tv_PersonelDblClick()
{
    // No current row means no person to start or end a range with.
    if (!m_d || m_d->PersonelTable.currentRow() < 0)
        return;
    m_aralik.ciftTik(m_d->PersonelTable.fieldValue(QStringLiteral("KartNo")).toString());
    // The range takes the search's place.
    {
        // Blocking stops textChanged from reaching PersonelAraEditChange, which would clear the
        // range just set.
        const QSignalBlocker b(PersonelAraEdit);
        PersonelAraEdit->clear();
    }
    filtreUygula(m_aralik.filtre());
}

void TOzelPlanForm::TopluIslem(Islem islem)
{
    // Pending plan edits are saved first; if that fails, the bulk form is not opened.
    if (!m_d || !OzelPlanNav->bekleyeniKaydet())
        return;
    TTopluOzelPlanForm f(this, m_d->Baglanti.ad);
    f.PersonelSql = m_d->PersonelTable.sql();
    f.Hazirla(islem);
    // The plans are read again only after an accepted bulk form; the Excel import below refreshes
    // whatever its result.
    if (f.exec() != QDialog::Accepted)
        return;
    QString hata;
    if (!m_d->OzelPlanTable.refresh(&hata))
        hataGoster(hata);
}

void TOzelPlanForm::ExceldenAlButonClick()
{
    if (!m_d || !OzelPlanNav->bekleyeniKaydet())
        return;
    TExceldenAlForm f(this, m_d->Baglanti.ad);
    f.exec();
    QString hata;
    if (!m_d->OzelPlanTable.refresh(&hata))
        hataGoster(hata);
}

void TOzelPlanForm::hataGoster(const QString &metin)
{
    Mesaj::hata(metin, QString(), this);
}
