/*
 * Builds the group authorisation screen on its own DatasetModels, opened on the named connection.
 * A read-only group list sits on the left; one tab edits each group's device permissions with a
 * day profile per weekday, and the other edits day profiles and their time ranges. Changing group
 * posts pending permission edits, lets AccessYetkiDeposu::YetkileriTamamla complete that group's
 * rows and re-runs the permission query bound to the group type and group. The seven weekday lists
 * offer only saved day profiles and are rebuilt when the day table's state changes or the tab
 * switches. done posts permissions, details and days, in that order, before closing.
 */
#include "terminals/AC_YetkiAyarUnit.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AccessYetkiDeposu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The two tables share one index order: kGunler gives the permission table's column names and the
// object names, and kGunBasliklari gives the visible labels.
const char *const kGunler[7] = {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"};
const char *const kGunBasliklari[7] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

// Creates a named navigator that shows only the buttons in dugmeler.
DatasetNavigator *navigator(QWidget *sahip, const char *ad, DatasetNavigator::Dugmeler dugmeler)
{
    auto *n = Adli(new DatasetNavigator(sahip), ad);
    n->setGorunenDugmeler(dugmeler);
    return n;
}

} // namespace

TAC_YetkiAyarForm::TAC_YetkiAyarForm(QWidget *parent, const QString &baglanti, int grupTipi)
    : FormBase(parent), m_grupTipi(grupTipi < 0 ? ProgramAyarlari.AccessGrupTipi : grupTipi)
{
    setObjectName(QStringLiteral("AC_YetkiAyarForm"));
    setWindowTitle(QStringLiteral("Grup Yetkilendirme Ayarları"));
    const auto duzenleme = DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                           DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile;

    m_gruplar =
        new DatasetModel(QStringLiteral("GrupTable"), baglanti, AccessYetkiDeposu::GrupListesiSql(m_grupTipi), 0, this);
    m_gruplar->setReadOnly(true);
    m_gruplar->setPrimaryKey(QStringLiteral("id"));
    m_cihazlar = new DatasetModel(QStringLiteral("CihazTable"), baglanti,
                                  QStringLiteral("select CihazNo, Adi from access_cihazlar order by CihazNo"), 0, this);
    m_cihazlar->setReadOnly(true);
    // The permission query is given a table name and primary key so its edits can be written back.
    // It is not opened here; GrupDegisti binds and opens it per group.
    m_yetkiler = new DatasetModel(QStringLiteral("YetkiTable"), baglanti, AccessYetkiDeposu::YetkiSql(), 0, this);
    m_yetkiler->setTableName(QStringLiteral("access_kapi_yetkileri"));
    m_yetkiler->setPrimaryKey(QStringLiteral("id"));
    m_gunler = new DatasetModel(QStringLiteral("GunTable"), baglanti,
                                QStringLiteral("select * from access_gunler order by Adi"), 0, this);
    m_gunler->setPrimaryKey(QStringLiteral("id"));
    m_gunDetay = new DatasetModel(QStringLiteral("GunDetayTable"), baglanti,
                                  QStringLiteral("select * from access_gun_detay order by Basla, Bitis"), 0, this);
    m_gunDetay->setPrimaryKey(QStringLiteral("id"));
    // The detail rows follow the current day profile, linked from its id to their GunId.
    m_gunDetay->setMaster(m_gunler, QStringLiteral("id"), QStringLiteral("GunId"));

    GrupGrid = Adli(new DataGrid(this), "GrupGrid");
    GrupGrid->setFilterRowVisible(false);
    GrupGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrupGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrupGrid->setColumns(
        {GridColumn(QStringLiteral("id")).hide(), GridColumn(QStringLiteral("Adi"), QStringLiteral("Grup"))});

    Sayfalar = Adli(new QTabWidget(this), "Sayfalar");
    YetkiSayfa = Adli(new QWidget(Sayfalar), "YetkiSayfa");
    GunSayfa = Adli(new QWidget(Sayfalar), "GunSayfa");
    Sayfalar->addTab(YetkiSayfa, QStringLiteral("Grup Geçiş Yetkileri"));
    Sayfalar->addTab(GunSayfa, QStringLiteral("Günlük Geçiş Saat Ayarları"));

    YetkiGrid = Adli(new DataGrid(YetkiSayfa), "YetkiGrid");
    YetkiGrid->setFilterRowVisible(false);
    YetkiGrid->setColumns({GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cihaz"))
                               .lookup(m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi"))
                               .readOnly()});
    YetkiGrid->view()->horizontalHeader()->setStretchLastSection(true);
    YetkiNavigator =
        navigator(YetkiSayfa, "YetkiNavigator",
                  DatasetNavigator::Ilk | DatasetNavigator::Onceki | DatasetNavigator::Sonraki | DatasetNavigator::Son |
                      DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    auto *gunForm = new QFormLayout;
    for (int g = 0; g < 7; ++g) {
        auto *c = new QComboBox(YetkiSayfa);
        c->setObjectName(QLatin1String(kGunler[g]) + QStringLiteral("Edit"));
        c->setMinimumContentsLength(18);
        GunEditleri[g] = c;
        EtiketliSatir(gunForm, c, QString::fromUtf8(kGunBasliklari[g]));
    }
    TamYetkiliBox = Adli(new QCheckBox(QStringLiteral("Her zaman geçiş izni ver"), YetkiSayfa), "TamYetkiliBox");
    gunForm->addRow(QString(), TamYetkiliBox);
    auto *yetki = new QHBoxLayout(YetkiSayfa);
    auto *yetkiSol = new QVBoxLayout;
    yetkiSol->addWidget(YetkiGrid, 1);
    yetkiSol->addWidget(YetkiNavigator);
    yetki->addLayout(yetkiSol, 1);
    yetki->addLayout(gunForm);

    GunGrid = Adli(new DataGrid(GunSayfa), "GunGrid");
    GunGrid->setColumns(
        {GridColumn(QStringLiteral("id")).hide(), GridColumn(QStringLiteral("Adi"), QStringLiteral("Gün Adı"))});
    GunNavigator = navigator(GunSayfa, "GunNavigator", duzenleme);
    GunDetayGrid = Adli(new DataGrid(GunSayfa), "GunDetayGrid");
    GunDetayGrid->setColumns(
        {GridColumn(QStringLiteral("id")).hide(), GridColumn(QStringLiteral("GunID")).hide(),
         GridColumn(QStringLiteral("Basla"), QStringLiteral("Başlangıç")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("Adet"), QStringLiteral("Adet"))});
    GunDetayNavigator = navigator(GunSayfa, "GunDetayNavigator", duzenleme);
    auto *gun = new QHBoxLayout(GunSayfa);
    auto *gunSol = new QVBoxLayout;
    gunSol->addWidget(GunGrid, 1);
    gunSol->addWidget(GunNavigator);
    auto *gunSag = new QVBoxLayout;
    gunSag->addWidget(GunDetayGrid, 1);
    gunSag->addWidget(GunDetayNavigator);
    gun->addLayout(gunSol, 1);
    gun->addLayout(gunSag, 1);

    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(GrupGrid);
    bolucu->addWidget(Sayfalar);
    bolucu->setStretchFactor(1, 3);
    bolucu->setSizes({240, 700});
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu);
    resize(940, 520);

    QString hata;
    // Each open failure is reported on its own, and construction goes on with the tables that did
    // open.
    for (DatasetModel *d : {m_gruplar, m_cihazlar, m_gunler, m_gunDetay})
        if (!d->open(&hata))
            Mesaj::hata(hata, QString(), this);
    GrupGrid->setModel(m_gruplar);
    // This navigator is never shown; it only ties GrupGrid to m_gruplar.
    auto *grupGezgini = new DatasetNavigator(this);
    grupGezgini->setObjectName(QStringLiteral("GrupNavigator"));
    grupGezgini->setDataset(m_gruplar);
    grupGezgini->setGrid(GrupGrid, 0);
    grupGezgini->setVisible(false);
    YetkiGrid->setModel(m_yetkiler);
    YetkiNavigator->setDataset(m_yetkiler);
    YetkiNavigator->setGrid(YetkiGrid, 0);
    GunGrid->setModel(m_gunler);
    GunNavigator->setDataset(m_gunler);
    GunNavigator->setGrid(GunGrid, std::max(0, m_gunler->fieldIndex(QStringLiteral("Adi"))));
    GunDetayGrid->setModel(m_gunDetay);
    GunDetayNavigator->setDataset(m_gunDetay);
    GunDetayNavigator->setGrid(GunDetayGrid, std::max(0, m_gunDetay->fieldIndex(QStringLiteral("Basla"))));

    // The lists are filled before the binder exists; the null check in gunListeleriniDoldur covers
    // this first call.
    gunListeleriniDoldur();
    m_baglayici = new FieldBinder(this);
    m_baglayici->setDataset(m_yetkiler);
    for (int g = 0; g < 7; ++g)
        m_baglayici->bind(GunEditleri[g], QLatin1String(kGunler[g]));
    m_baglayici->bind(TamYetkiliBox, QStringLiteral("TamYetkili"));

    connect(m_gruplar, &DatasetModel::currentChanged, this, &TAC_YetkiAyarForm::GrupDegisti);
    // A day profile added or renamed is offered in the weekday lists.
    connect(m_gunler, &DatasetModel::stateChanged, this, &TAC_YetkiAyarForm::gunListeleriniDoldur);
    connect(Sayfalar, &QTabWidget::currentChanged, this, &TAC_YetkiAyarForm::gunListeleriniDoldur);
    // Loads the permissions of whichever group is current once the group list has been opened.
    GrupDegisti();
}

TAC_YetkiAyarForm::~TAC_YetkiAyarForm()
{
    // The binder is detached first, so it no longer works on m_yetkiler while the child objects
    // are torn down.
    m_baglayici->setDataset(nullptr);
}

void TAC_YetkiAyarForm::gunListeleriniDoldur()
{
    // The profiles as saved, each list keeping its choice.
    QList<QPair<qint64, QString>> profiller;
    // Rows inserted but not yet saved are skipped, so a weekday can only point at a stored profile
    // id.
    for (int r = 0; r < m_gunler->recordCount(); ++r)
        if (!m_gunler->isInserted(r))
            profiller.push_back({m_gunler->value(r, QStringLiteral("id")).toLongLong(),
                                 m_gunler->value(r, QStringLiteral("Adi")).toString()});
    for (QComboBox *c : GunEditleri) {
        // Signals are blocked so that clearing and refilling the list emits no change signals.
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(QString(), QVariant());
        for (const auto &[id, ad] : profiller)
            c->addItem(ad, id);
    }
    if (m_baglayici)
        m_baglayici->refresh();
}

void TAC_YetkiAyarForm::GrupDegisti()
{
    const QVariant id = m_gruplar->fieldValue(QStringLiteral("id"));
    // With no current group the value is -1, which closes the permission query below.
    const qint64 grup = id.isValid() ? id.toLongLong() : -1;
    // When the group has not changed and the query is open, nothing is redone; this absorbs
    // repeated currentChanged signals for the same row.
    if (grup == m_grup && m_yetkiler->isOpen())
        return;
    QString hata;
    // Unsaved edits belong to the old group and must be posted before rebinding. On failure m_grup
    // is unchanged, so the old group's rows stay shown.
    if (!m_yetkiler->postPending(&hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    m_grup = grup;
    if (grup < 0) {
        m_yetkiler->close();
        return;
    }
    // A completion failure is reported, but the query is still reopened with whatever rows exist.
    if (!AccessYetkiDeposu::YetkileriTamamla(m_gruplar->database(), m_grupTipi, grup, &hata))
        Mesaj::hata(hata, QString(), this);
    // The binds are the group type and then the group id, in the same order for every group.
    m_yetkiler->setBindValues({m_grupTipi, grup});
    // Closing before opening makes the query run again with the new bind values.
    m_yetkiler->close();
    if (!m_yetkiler->open(&hata))
        Mesaj::hata(hata, QString(), this);
}

void TAC_YetkiAyarForm::done(int sonuc)
{
    // Permissions are posted first, then the time ranges, then their day profiles. The first
    // failure shows its error and keeps the form open.
    for (DatasetModel *d : {m_yetkiler, m_gunDetay, m_gunler}) {
        QString hata;
        if (!d->postPending(&hata)) {
            Mesaj::hata(hata, QString(), this);
            return;
        }
    }
    FormBase::done(sonuc);
}
