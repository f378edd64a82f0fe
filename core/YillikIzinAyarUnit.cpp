/*
 * Builds the annual-leave scheme form over the data module's scheme and plan datasets: a scheme
 * list with its navigator, four combo boxes bound to the current scheme's fields, and a grid of
 * service-year bands for the plan. The constructor only creates and arranges the widgets. The
 * datasets are opened, the combos filled and everything bound on the first show, which also gives
 * the data module a callback that enables the plan again. The destructor withdraws that callback,
 * and closing writes a pending plan edit before a pending scheme edit.
 */
#include "core/YillikIzinAyarUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A code box with a blank first item, from a dataset's key and name fields.
void doldur(QComboBox *kutu, DatasetModel &tablo, const char *anahtar, const char *metin)
{
    // Signals are blocked so that clearing and refilling the box send no index changes.
    const QSignalBlocker b(kutu);
    kutu->clear();
    // The blank first item stands for no code; every other item carries the row's key field as its
    // data and the name field as its text.
    kutu->addItem(QString());
    // All rows are fetched first so that recordCount covers the whole table and not only the rows
    // loaded so far.
    tablo.fetchAll();
    for (int r = 0; r < tablo.recordCount(); ++r)
        kutu->addItem(tablo.value(r, QLatin1String(metin)).toString(), tablo.value(r, QLatin1String(anahtar)));
}
} // namespace

TYillikIzinAyarForm::TYillikIzinAyarForm(QWidget *parent, TDatalar *datalar)
    : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("YillikIzinAyarForm"));
    setWindowTitle(QStringLiteral("Yıllık İzin Ayarları"));
    const auto dugmeler = DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                          DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile;
    AyarGrid = Adli(new DataGrid(this), "AyarGrid");
    AyarGrid->setFilterRowVisible(false);
    AyarGrid->setColumns({GridColumn(QStringLiteral("Adi"), QStringLiteral("Plan Adı")).width(200)});
    AyarGrid->view()->horizontalHeader()->setStretchLastSection(true);
    AyarNav = Adli(new DatasetNavigator(this), "AyarNav");
    AyarNav->setGorunenDugmeler(dugmeler);
    TipiEdit = Adli(new QComboBox(this), "TipiEdit");
    // The two date types are added in this order, with the data values 0 and 1.
    TipiEdit->addItem(QStringLiteral("İşe Giriş Tarihinden İtibaren"), 0);
    TipiEdit->addItem(QStringLiteral("Sene Başından İtibaren"), 1);
    TatilEdit = Adli(new QComboBox(this), "TatilEdit");
    DigerTatilEdit = Adli(new QComboBox(this), "DigerTatilEdit");
    BordroEdit = Adli(new QComboBox(this), "BordroEdit");
    // Each combo is sized for at least 22 characters, whatever its items are.
    for (QComboBox *k : {TipiEdit, TatilEdit, DigerTatilEdit, BordroEdit})
        k->setMinimumContentsLength(22);
    PlanKutusu = Adli(new QGroupBox(QStringLiteral("Yıllara Göre İzin Günü Hakedişleri"), this), "PlanKutusu");
    PlanGrid = Adli(new DataGrid(PlanKutusu), "PlanGrid");
    PlanGrid->setFilterRowVisible(false);
    PlanGrid->setColumns({GridColumn(QStringLiteral("Basla"), QStringLiteral("Başlangıç")).width(90),
                          GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).width(90),
                          GridColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar")).width(90)});
    PlanGrid->view()->horizontalHeader()->setStretchLastSection(true);
    PlanNav = Adli(new DatasetNavigator(PlanKutusu), "PlanNav");
    PlanNav->setGorunenDugmeler(dugmeler);
    AyarBaglayici = new FieldBinder(this);
    AyarBaglayici->setObjectName(QStringLiteral("AyarBaglayici"));

    auto *sol = new QVBoxLayout;
    sol->addWidget(AyarGrid, 1);
    sol->addWidget(AyarNav);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Yıllık İzin Tarih Tipi :"), TipiEdit);
    f->addRow(QStringLiteral("Yıllık İzin Tatil Adı :"), TatilEdit);
    f->addRow(QStringLiteral("Diğer Yıllık İzin T.Adı :"), DigerTatilEdit);
    f->addRow(QStringLiteral("Ücret Bordro Alanı :"), BordroEdit);
    auto *plan = new QVBoxLayout(PlanKutusu);
    plan->addWidget(PlanGrid, 1);
    plan->addWidget(PlanNav);
    auto *sag = new QVBoxLayout;
    sag->addLayout(f);
    sag->addWidget(PlanKutusu, 1);
    auto *duzen = new QHBoxLayout(this);
    duzen->addLayout(sol, 2);
    duzen->addLayout(sag, 3);
    resize(820, 460);
}

TYillikIzinAyarForm::~TYillikIzinAyarForm()
{
    // The callback captures this, so it is cleared only when showEvent installed it, which m_acik
    // records.
    if (m_d && m_acik)
        m_d->yillikIzinPlanEtkinlestir = nullptr;
}

void TYillikIzinAyarForm::planEtkin(bool etkin)
{
    PlanGrid->setEnabled(etkin);
    PlanNav->setEnabled(etkin);
}

void TYillikIzinAyarForm::showEvent(QShowEvent *event)
{
    // m_acik makes this setup run once for each form, so later shows do not fill the combos, bind
    // the fields or connect again.
    if (m_d && !m_acik) {
        m_acik = true;
        QString hata;
        // Datasets that are already open are left as they are; each failure is reported, and the
        // remaining datasets are still tried.
        for (DatasetModel *k :
             {&m_d->TatilTable, &m_d->BordroAlanTable, &m_d->YillikIzinAyarTable, &m_d->YillikIzinPlanTable})
            if (!k->isOpen() && !k->open(&hata))
                Mesaj::hata(hata, QString(), this);
        doldur(TatilEdit, m_d->TatilTable, "id", "TatilAdi");
        // Both leave-type boxes list the rows of the same holiday table.
        doldur(DigerTatilEdit, m_d->TatilTable, "id", "TatilAdi");
        doldur(BordroEdit, m_d->BordroAlanTable, "id", "BordroAdi");
        AyarBaglayici->setDataset(&m_d->YillikIzinAyarTable);
        AyarBaglayici->bind(TipiEdit, QStringLiteral("Tipi"));
        AyarBaglayici->bind(TatilEdit, QStringLiteral("TatilID"));
        AyarBaglayici->bind(DigerTatilEdit, QStringLiteral("DigerTatilID"));
        AyarBaglayici->bind(BordroEdit, QStringLiteral("UcretBordroId"));
        AyarGrid->setModel(&m_d->YillikIzinAyarTable);
        AyarNav->setDataset(&m_d->YillikIzinAyarTable);
        // A negative field index for Adi becomes column 0.
        AyarNav->setGrid(AyarGrid, qMax(0, m_d->YillikIzinAyarTable.fieldIndex(QStringLiteral("Adi"))));
        PlanGrid->setModel(&m_d->YillikIzinPlanTable);
        PlanNav->setDataset(&m_d->YillikIzinPlanTable);
        // The plan grid's column is found the same way, from the field Basla.
        PlanNav->setGrid(PlanGrid, qMax(0, m_d->YillikIzinPlanTable.fieldIndex(QStringLiteral("Basla"))));
        // A scheme being inserted has no plan yet: the plan waits until it is saved.
        connect(&m_d->YillikIzinAyarTable, &DatasetModel::currentChanged, this,
                [this](int satir) { planEtkin(satir < 0 || !m_d->YillikIzinAyarTable.isInserted(satir)); });
        // Handed to the data module, which can enable the plan grid and navigator again through
        // it; the destructor clears it.
        m_d->yillikIzinPlanEtkinlestir = [this] { planEtkin(true); };
    }
    FormBase::showEvent(event);
}

void TYillikIzinAyarForm::done(int sonuc)
{
    // The plan is written first and then the scheme. The scheme is not tried when the plan fails,
    // and the form closes only when both succeed.
    if (!PlanNav->bekleyeniKaydet() || !AyarNav->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
