/*
 * Builds the cafeteria personnel screen. A searchable, read-only person list sits on the left; on
 * the right, tabs show meal rights, meal passes and credit rows, each grid with an edit navigator.
 * Every grid is bound to a dataset shared through TDatalar. The search sets a named SQL filter on
 * the shared personnel dataset, and birak removes it when the screen closes or is destroyed. done
 * first posts the pending edits of the three tab datasets and the personnel dataset, and the
 * screen stays open if any post fails.
 */
#include "terminals/YemekhanePersonelUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/PersonelDeposu.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/VeriIzgaraFormu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace PersonelDeposu;

namespace {

// The name under which this screen's search filter is set on PersonelTable and later cleared.
const QString kAraFiltresi = QStringLiteral("yemekhanePersonel");

// Text for each code of the passes' IzinDurumu column.
const QList<QPair<QVariant, QString>> kIzinDurumlari = {{1, QStringLiteral("İzin Verildi")},
                                                        {2, QStringLiteral("İzin Verilmedi")}};
// Text for each code of the passes' Mesaj column; code 6 is not listed.
const QList<QPair<QVariant, QString>> kMesajlar = {{1, QStringLiteral("Geçiş İzni Verildi")},
                                                   {2, QStringLiteral("Yemek Hakkı Yok")},
                                                   {3, QStringLiteral("Yeterli Kontörü Yok")},
                                                   {4, QStringLiteral("Öğün Saatleri Dışında Giriş")},
                                                   {5, QStringLiteral("Tanımsız Personel")},
                                                   {7, QStringLiteral("Tarih Hatası")},
                                                   {8, QStringLiteral("Tanımsız Cihaz")},
                                                   {9, QStringLiteral("Kapıdan Geçiş Hakkı Yok")},
                                                   {10, QStringLiteral("Günlük Yemek Hakkını Aştı")}};

// A dataset is opened only when it is closed. A failure is shown as a message, and the screen is
// still built.
void ac(DatasetModel &d, QWidget *form)
{
    QString hata;
    if (!d.isOpen() && !d.open(&hata))
        Mesaj::hata(hata, QString(), form);
}

} // namespace

TYemekhanePersonelForm::TYemekhanePersonelForm(QWidget *parent, TDatalar *datalar)
    : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("YemekhanePersonelForm"));
    setWindowTitle(QStringLiteral("Yemekhane Personel İşlemleri"));
    AraEdit = Adli(new QLineEdit(this), "AraEdit");
    PersonelGrid = Adli(new DataGrid(this), "PersonelGrid");
    // The person list allows no editing and selects whole rows; the current person moves through
    // the hidden navigator set up below.
    PersonelGrid->setFilterRowVisible(false);
    PersonelGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    PersonelGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PersonelGrid->setColumns({GridColumn(QStringLiteral("ID")).hide(),
                              GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly(),
                              GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly(),
                              GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly(),
                              GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).hide(),
                              GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")).hide()});

    Sayfalar = Adli(new QTabWidget(this), "Sayfalar");
    HakSayfa = Adli(new QWidget(Sayfalar), "HakSayfa");
    HareketSayfa = Adli(new QWidget(Sayfalar), "HareketSayfa");
    KontorSayfa = Adli(new QWidget(Sayfalar), "KontorSayfa");
    Sayfalar->addTab(HakSayfa, QStringLiteral("Yemek Hakedişleri"));
    Sayfalar->addTab(HareketSayfa, QStringLiteral("Hareketler"));
    Sayfalar->addTab(KontorSayfa, QStringLiteral("Kontör Bilgileri"));

    // AzamiHakEdit is bound later to PersonelTable's AzamiHak field, so an edit goes to the
    // current person's row and is posted in done.
    AzamiHakEdit = Adli(new QLineEdit(HakSayfa), "AzamiHakEdit");
    AzamiHakEdit->setMaximumWidth(120);
    HakGrid = Adli(new DataGrid(HakSayfa), "HakGrid");
    HakNavigator = DuzenlemeNavigatoru(HakSayfa, "HakNavigator");
    HareketGrid = Adli(new DataGrid(HareketSayfa), "HareketGrid");
    HareketNavigator = DuzenlemeNavigatoru(HareketSayfa, "HareketNavigator");
    KontorGrid = Adli(new DataGrid(KontorSayfa), "KontorGrid");
    KontorNavigator = DuzenlemeNavigatoru(KontorSayfa, "KontorNavigator");

    auto *hak = new QVBoxLayout(HakSayfa);
    auto *azami = new QFormLayout;
    EtiketliSatir(azami, AzamiHakEdit, QStringLiteral("Günlük Azami Hak :"));
    hak->addLayout(azami);
    hak->addWidget(HakGrid, 1);
    hak->addWidget(HakNavigator);
    auto *hareket = new QVBoxLayout(HareketSayfa);
    hareket->addWidget(HareketGrid, 1);
    hareket->addWidget(HareketNavigator);
    auto *kontor = new QVBoxLayout(KontorSayfa);
    kontor->addWidget(KontorGrid, 1);
    kontor->addWidget(KontorNavigator);

    auto *sol = new QWidget(this);
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    auto *ara = new QFormLayout;
    EtiketliSatir(ara, AraEdit, QStringLiteral("    Personel Ara :"));
    solDuzen->addLayout(ara);
    solDuzen->addWidget(PersonelGrid, 1);
    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(Sayfalar);
    bolucu->setStretchFactor(1, 2);
    bolucu->setSizes({400, 580});
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu);
    resize(980, 560);

    PersonelBaglayici = new FieldBinder(this);
    PersonelBaglayici->setObjectName(QStringLiteral("PersonelBaglayici"));
    // Everything after this point needs the datasets. An early return leaves the tab grids without
    // columns or models and the binder without a dataset.
    if (!m_d)
        return;
    // Every dataset that the grids show or look up in is opened here. One that fails is reported,
    // and the others are still opened.
    for (DatasetModel *d : {&m_d->PersonelTable, &m_d->YemekOgunTable, &m_d->YemekCihazTable, &m_d->YemekHaklariTable,
                            &m_d->YemekHareketTable, &m_d->YemekKontorTable})
        ac(*d, this);
    HakGrid->setColumns(
        {GridColumn(QStringLiteral("Tarihinden"), QStringLiteral("Tarihinden")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("Tarihine"), QStringLiteral("Tarihine")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("OgunID"), QStringLiteral("Öğün Adı"))
             .lookup(&m_d->YemekOgunTable, QStringLiteral("id"), QStringLiteral("Adi")),
         GridColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar"))});
    HareketGrid->setColumns({GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date),
                             GridColumn(QStringLiteral("Saat"), QStringLiteral("Saat")).formatted(ColumnFormat::Time),
                             GridColumn(QStringLiteral("OgunID"), QStringLiteral("Öğün Adı"))
                                 .lookup(&m_d->YemekOgunTable, QStringLiteral("id"), QStringLiteral("Adi")),
                             GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cihaz"))
                                 .lookup(&m_d->YemekCihazTable, QStringLiteral("CihazNo"), QStringLiteral("Adi")),
                             GridColumn(QStringLiteral("IzinDurumu"), QStringLiteral("Durum")).lookup(kIzinDurumlari),
                             GridColumn(QStringLiteral("Mesaj"), QStringLiteral("Açıklama")).lookup(kMesajlar),
                             GridColumn(QStringLiteral("GirisMudahale")).hide(),
                             GridColumn(QStringLiteral("Ucret")).hide()});
    KontorGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Başlangıç Tarihi")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("SonTarih"), QStringLiteral("Bitiş Tarihi")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar")),
         GridColumn(QStringLiteral("Harcanan"), QStringLiteral("Harcanan")),
         GridColumn(QStringLiteral("Kalan"), QStringLiteral("Kalan")).readOnly()});

    PersonelGrid->setModel(&m_d->PersonelTable);
    // The person list moves the current person; its navigator is not shown.
    auto *kisiGezgini = new DatasetNavigator(this);
    kisiGezgini->setObjectName(QStringLiteral("PersonelNavigator"));
    kisiGezgini->setDataset(&m_d->PersonelTable);
    // The hidden navigator's grid column is KartNo. If the field is missing, fieldIndex's negative
    // result is clamped to column 0.
    kisiGezgini->setGrid(PersonelGrid, std::max(0, m_d->PersonelTable.fieldIndex(QStringLiteral("KartNo"))));
    kisiGezgini->setVisible(false);
    // Binds each tab grid and its navigator to one dataset. As above, a field that is not found
    // falls back to column 0.
    const auto bagla = [](DataGrid *g, DatasetNavigator *n, DatasetModel &d, const char *alan) {
        g->setModel(&d);
        n->setDataset(&d);
        n->setGrid(g, std::max(0, d.fieldIndex(QLatin1String(alan))));
    };
    bagla(HakGrid, HakNavigator, m_d->YemekHaklariTable, "Tarihinden");
    bagla(HareketGrid, HareketNavigator, m_d->YemekHareketTable, "Tarih");
    bagla(KontorGrid, KontorNavigator, m_d->YemekKontorTable, "Tarih");
    PersonelBaglayici->setDataset(&m_d->PersonelTable);
    PersonelBaglayici->bind(AzamiHakEdit, QStringLiteral("AzamiHak"));
    // Every change to the text sets the search filter again.
    connect(AraEdit, &QLineEdit::textChanged, this, &TYemekhanePersonelForm::AraEditChange);
}

TYemekhanePersonelForm::~TYemekhanePersonelForm()
{
    // Clearing the filter here also covers a screen that is destroyed without going through done.
    birak();
}

void TYemekhanePersonelForm::birak()
{
    // The personnel list is shared: the search goes with the screen.
    if (m_d && !m_d->PersonelTable.sqlFilters(kAraFiltresi).isEmpty())
        m_d->PersonelTable.setSqlFilters(kAraFiltresi, {});
}

void TYemekhanePersonelForm::AraEditChange()
{
    if (!m_d)
        return;
    QString hata;
    // A filter that fails is reported with a message, and the screen stays open.
    if (!m_d->PersonelTable.setSqlFilters(kAraFiltresi, ListeFiltresi(false, AraEdit->text(), QDate()), &hata))
        Mesaj::hata(hata, QString(), this);
}

void TYemekhanePersonelForm::done(int sonuc)
{
    if (m_d) {
        // The three tab datasets are posted first, then PersonelTable with its AzamiHak edit. The
        // first failure is reported and the screen stays open, with the later datasets left
        // unposted.
        for (DatasetModel *d :
             {&m_d->YemekHaklariTable, &m_d->YemekHareketTable, &m_d->YemekKontorTable, &m_d->PersonelTable}) {
            QString hata;
            if (!d->postPending(&hata)) {
                Mesaj::hata(hata, QString(), this);
                return;
            }
        }
    }
    // The search filter is dropped only once every post has succeeded.
    birak();
    FormBase::done(sonuc);
}
