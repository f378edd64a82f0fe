/*
 * Builds and runs the personnel card: a searchable list of persons on the left, bound to the
 * shared personnel dataset, and tabs of detail datasets on the right, from movements and leaves to
 * wages, assets and card readings. The constructor only builds widgets; each show runs hazirla,
 * which applies settings, installs the card's own save check on the shared dataset, fills the code
 * lists, sets the list SQL and filter, opens the details and binds the grids once. Every change of
 * the current person recomputes m_yetkiler and applies it to tabs, editors, navigators and
 * buttons. Hiding or destroying the card runs birak, which gives the shared datasets back their
 * save check, filters and writability. Closing first saves the pending row of every navigator.
 */
#include "core/PersonelUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/SilinenPersonelDeposu.h"
#include "core/SilinenPersonelUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PersonelDeposu;

namespace {

// The filter group of the card on the shared datasets: it goes when the card closes.
const QString KartFiltresi = QStringLiteral("PersonelKarti");
// The filter group the date buttons put on the movement and leave datasets; birak clears this
// group on every detail dataset, not only those two.
const QString TarihFiltreGrubu = QStringLiteral("PersonelKartiTarih");

// Creates a captioned button; autoDefault is off so a focused button does not become the dialog's
// default and Enter typed in an editor does not press it.
QPushButton *dugme(QWidget *sahip, const char *ad, const QString &metin)
{
    auto *b = Adli(new QPushButton(metin, sahip), ad);
    b->setAutoDefault(false);
    return b;
}

// A length of zero or less leaves Qt's default maximum length in place, which cift treats as wide
// (over 40).
QLineEdit *metinEdit(QWidget *sahip, const char *ad, int uzunluk)
{
    auto *e = Adli(new QLineEdit(sahip), ad);
    if (uzunluk > 0)
        e->setMaxLength(uzunluk);
    return e;
}

// A list of codes with a blank first item (no code).
void kodListesiDoldur(QComboBox *kutu, const QList<QPair<QVariant, QString>> &liste)
{
    // The blocker keeps currentIndexChanged from reaching connected code while the items are
    // cleared and refilled; kodlariDoldur refreshes the binders afterwards instead.
    const QSignalBlocker b(kutu);
    kutu->clear();
    // Index 0 carries no data, so choosing it means no code.
    kutu->addItem(QString());
    for (const auto &[kod, ad] : liste)
        kutu->addItem(ad, kod);
}

// Returns code/name pairs of every row of a code dataset, keyed by the given field; a closed
// dataset gives an empty list and so a combo with only the blank item.
QList<QPair<QVariant, QString>> kodlar(DatasetModel &tablo, const char *anahtar, const char *metin)
{
    QList<QPair<QVariant, QString>> l;
    if (!tablo.isOpen())
        return l;
    // Fetching all rows first makes recordCount cover the whole table rather than only the rows
    // read so far.
    tablo.fetchAll();
    for (int r = 0; r < tablo.recordCount(); ++r)
        l.append({tablo.value(r, QLatin1String(anahtar)), tablo.value(r, QLatin1String(metin)).toString()});
    return l;
}

// A label and its editor side by side, in a grid of two such pairs a row.
void cift(QGridLayout *g, int &sira, int &sutun, const QString &etiket, QWidget *editor, QLabel **etiketi = nullptr)
{
    // The label is parented like the editor, and setBuddy lets its shortcut move focus to the
    // editor.
    auto *l = new QLabel(etiket, editor->parentWidget());
    l->setBuddy(editor);
    if (etiketi)
        *etiketi = l;
    // A long field takes a row of its own.
    const bool genis = qobject_cast<QLineEdit *>(editor) && static_cast<QLineEdit *>(editor)->maxLength() > 40;
    // A wide field met in the right half starts a new row. Example: with sira 3 and sutun 1, the
    // field goes to row 4 from column 0, and the right half of row 3 stays empty.
    if (genis && sutun == 1) {
        sutun = 0;
        ++sira;
    }
    // Column pairs are 0/1 and 2/3: the label at sutun*2, the editor beside it; a wide editor
    // spans columns 1 to 3.
    g->addWidget(l, sira, sutun * 2);
    g->addWidget(editor, sira, sutun * 2 + 1, 1, genis ? 3 : 1);
    // A wide field always ends its row; otherwise the column advances and wraps after the second
    // pair. Example: three 20-character fields land at (0,0), (0,1), (1,0), leaving sira 1, sutun
    // 1.
    if (genis || ++sutun == 2) {
        sutun = 0;
        ++sira;
    }
}

// Combos keep a width of at least 14 characters instead of growing to their longest code name.
QComboBox *kodKutusu(QWidget *sahip, const char *ad)
{
    auto *k = Adli(new QComboBox(sahip), ad);
    k->setMinimumContentsLength(14);
    k->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return k;
}

// Each detail navigator shows the same six buttons; rights are applied to them later.
DatasetNavigator *gezgin(QWidget *sahip, const char *ad)
{
    auto *n = Adli(new DatasetNavigator(sahip), ad);
    n->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                          DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    return n;
}

// An empty page parented to the given tab widget.
QWidget *sayfa(QWidget *sahip, const char *ad)
{
    return Adli(new QWidget(sahip), ad);
}

// A detail page: its grid over its navigator on the left, its editors on the right.
void ikiSutun(QWidget *sayfa, DataGrid *grid, DatasetNavigator *nav, QLayout *sag)
{
    // The grid takes all spare height over its navigator; the left column takes the spare width
    // and the editors on the right keep their natural size.
    auto *sol = new QVBoxLayout;
    sol->addWidget(grid, 1);
    sol->addWidget(nav);
    auto *duzen = new QHBoxLayout(sayfa);
    duzen->addLayout(sol, 1);
    duzen->addLayout(sag);
}

// The Ekle of a detail with a date editor appends a row and takes the user to its date.
void tarihleEkle(DatasetNavigator *nav, QWidget *tarih)
{
    // Replaces the navigator's Ekle action; it does nothing when no dataset is bound or the Ekle
    // button is disabled by rights, and moves focus only when appendRow reports a row (zero or
    // more).
    nav->setIslem(DatasetNavigator::Ekle, [nav, tarih] {
        if (nav->dataset() && nav->dugme(DatasetNavigator::Ekle)->isEnabled() && nav->dataset()->appendRow() >= 0)
            tarih->setFocus();
    });
}

} // namespace

// Without a datasets object the global Datalar is used; m_d may still be null, and most methods
// then return at once.
TPersonelForm::TPersonelForm(QWidget *parent, TDatalar *datalar) : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("PersonelForm"));
    setWindowTitle(QStringLiteral("Personel Kartları"));
    // The settings file path used when the "hide leavers" choice is written back.
    ayarlarDosyasi = AyarlarDosyasiYolu(ProgramFolder::path());
    kur();
    // The whole widget tree is built before sizing; nothing is read from the database until the
    // card is shown.
    resize(1180, 720);
}

// Releasing here restores the shared dataset even if the card is destroyed without being hidden;
// birak returns early when already released, so the call after hideEvent is harmless.
TPersonelForm::~TPersonelForm()
{
    birak();
}

// Builds the left-hand list and its buttons, then the tab pages, then joins them and connects the
// list's signals.
void TPersonelForm::kur()
{
    // The person list.
    auto *liste = new QWidget(this);
    auto *listeDuzen = new QVBoxLayout(liste);
    listeDuzen->setContentsMargins(0, 0, 0, 0);
    auto *ara = new QHBoxLayout;
    // Length 0 leaves the search box at Qt's default maximum length.
    AraEdit = metinEdit(liste, "AraEdit", 0);
    AraEdit->setClearButtonEnabled(true);
    auto *araEtiket = new QLabel(QStringLiteral("Personel Ara :"), liste);
    araEtiket->setBuddy(AraEdit);
    ara->addWidget(araEtiket);
    ara->addWidget(AraEdit, 1);
    listeDuzen->addLayout(ara);
    auto *kutular = new QHBoxLayout;
    AyrilanlariGizleBox =
        Adli(new QCheckBox(QStringLiteral(" İşten Ayrılanları Gösterme"), liste), "AyrilanlariGizleBox");
    FiltreleButon = dugme(liste, "FiltreleButon", QStringLiteral("Filtrele"));
    kutular->addWidget(AyrilanlariGizleBox);
    kutular->addStretch(1);
    kutular->addWidget(FiltreleButon);
    listeDuzen->addLayout(kutular);
    // The list is for choosing only: no in-grid editing and one row at a time; changes go through
    // the card's editors.
    tv_Personel = Adli(new DataGrid(liste), "tv_Personel");
    tv_Personel->setFilterRowVisible(false);
    tv_Personel->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv_Personel->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // ID stays in the model but hidden; the first visible columns are card number, name and
    // surname.
    GridColumns sutunlar = {GridColumn(QStringLiteral("ID")).hide(),
                            GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(80),
                            GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).width(110),
                            GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).width(110)};
    // The other master columns stay in the grid, hidden, for the filter.
    for (const auto &[alan, baslik] : {std::pair{"KartNo2", "Diğer Kart No"},
                                       {"SicilNo", "Sicil No"},
                                       {"Unvani", "Ünvanı"},
                                       {"HesapGrupKodu", "Hesap Grubu"},
                                       {"Kurum", "Şirket/Kurum"},
                                       {"Departman", "Departman"},
                                       {"Bolum", "Bölüm"},
                                       {"AltBolum1", "Diğer Kod-1"},
                                       {"AltBolum2", "Diğer Kod-2"},
                                       {"AltBolum3", "Diğer Kod-3"},
                                       {"GirisTarihi", "Giriş Tarihi"},
                                       {"CikisTarihi", "Çıkış Tarihi"}})
        sutunlar << GridColumn(QLatin1String(alan), QString::fromUtf8(baslik)).hide();
    // Setting the columns here fixes the list layout before any model is attached in
    // gridleriBagla.
    tv_Personel->setColumns(sutunlar);
    tv_Personel->view()->horizontalHeader()->setStretchLastSection(true);
    listeDuzen->addWidget(tv_Personel, 1);
    // The master navigator carries the same six buttons as the details, with captions of its own
    // below.
    PersonelNav = Adli(new DatasetNavigator(liste), "PersonelNav");
    PersonelNav->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                    DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    // Text and tooltip are set from the same caption for each of the six buttons.
    for (const auto &[d, metin] : {std::pair{DatasetNavigator::Ekle, "Yeni Personel"},
                                   {DatasetNavigator::Sil, "Sil"},
                                   {DatasetNavigator::Duzenle, "Düzenle"},
                                   {DatasetNavigator::Kaydet, "Kaydet"},
                                   {DatasetNavigator::Vazgec, "İptal"},
                                   {DatasetNavigator::Yenile, "Tazele"}}) {
        PersonelNav->dugme(d)->setText(QString::fromUtf8(metin));
        PersonelNav->dugme(d)->setToolTip(QString::fromUtf8(metin));
    }
    // Add and delete go through the card's own methods so rights, confirmation and archiving
    // apply.
    PersonelNav->setIslem(DatasetNavigator::Ekle, [this] { YeniPersonel(); });
    PersonelNav->setIslem(DatasetNavigator::Sil, [this] { PersonelSil(); });
    // The master editors are the card's editors: "Düzenle" takes the user to the first one.
    PersonelNav->setIslem(DatasetNavigator::Duzenle, [this] {
        AnaSayfalar->setCurrentWidget(PersonelBilgiTab);
        BilgiSayfalar->setCurrentWidget(GenelTab);
        KartNoEdit->setFocus();
    });
    listeDuzen->addWidget(PersonelNav);
    // The error button and memo stay hidden until hataEkle records a failed archiving step.
    HataButon = dugme(liste, "HataButon", QStringLiteral("Hatalar"));
    HataButon->setVisible(false);
    HataMemo = Adli(new QPlainTextEdit(liste), "HataMemo");
    HataMemo->setReadOnly(true);
    HataMemo->setVisible(false);
    // Watching the viewport lets eventFilter hide the memo on a double click.
    HataMemo->viewport()->installEventFilter(this);
    listeDuzen->addWidget(HataButon);
    listeDuzen->addWidget(HataMemo);
    // The button only shows the memo; hiding it again is done by double-clicking it.
    connect(HataButon, &QPushButton::clicked, HataMemo, &QWidget::show);
    // The list is as wide as its buttons' captions.
    liste->setMinimumWidth(PersonelNav->sizeHint().width());

    // The pages must exist before the outer layout, since AnaSayfalar is created there.
    sayfalariKur();

    auto *duzen = new QHBoxLayout(this);
    // The list and the tabs share the width as 2 to 5.
    duzen->addWidget(liste, 2);
    duzen->addWidget(AnaSayfalar, 5);

    // The checkbox starts from the saved setting; clicked fires only on a user click, so this does
    // not write the setting back.
    AyrilanlariGizleBox->setChecked(ProgramAyarlari.IstenAyrilanlariGizle);
    // Each keystroke in the search box re-filters through the SQL; TabloFiltrele ignores calls
    // until hazirla has run.
    connect(AraEdit, &QLineEdit::textChanged, this, &TPersonelForm::TabloFiltrele);
    connect(AyrilanlariGizleBox, &QCheckBox::clicked, this, &TPersonelForm::AyrilanlariGizleBoxClick);
    connect(FiltreleButon, &QPushButton::clicked, this, &TPersonelForm::FiltreleButonClick);
    // A change of the current person on the shared dataset drives the recomputation of rights and
    // the photo; with no datasets nothing is connected.
    if (m_d)
        connect(&m_d->PersonelTable, &DatasetModel::currentChanged, this,
                &TPersonelForm::tv_PersonelFocusedRecordChanged);
}

// Creates the two tab levels: person information pages inside the first main tab, then the detail
// tabs.
void TPersonelForm::sayfalariKur()
{
    AnaSayfalar = Adli(new QTabWidget(this), "AnaSayfalar");
    PersonelBilgiTab = sayfa(AnaSayfalar, "PersonelBilgiTab");
    BilgiSayfalar = Adli(new QTabWidget(PersonelBilgiTab), "BilgiSayfalar");
    auto *bilgi = new QVBoxLayout(PersonelBilgiTab);
    bilgi->addWidget(BilgiSayfalar);
    // The general page must be built first: it creates PersonelBaglayici, which the personal-data
    // and notes pages bind their editors into.
    BilgiSayfalar->addTab(genelSayfasi(), QStringLiteral("Genel Bilgiler"));
    BilgiSayfalar->addTab(ozlukSayfasi(), QStringLiteral("Özlük Bilgileri"));
    BilgiSayfalar->addTab(notlarSayfasi(), QStringLiteral("Notlar"));
    BilgiSayfalar->addTab(ucretSayfasi(), QStringLiteral("Maaş ve Ücretler"));
    BilgiSayfalar->addTab(yillikIzinSayfasi(), QStringLiteral("Yıllık İzin Hakları"));
    BilgiSayfalar->addTab(zimmetSayfasi(), QStringLiteral("Zimmet"));
    AnaSayfalar->addTab(PersonelBilgiTab, QStringLiteral("Personel Bilgileri"));
    AnaSayfalar->addTab(hareketSayfasi(), QStringLiteral("Hareketler"));
    AnaSayfalar->addTab(izinSayfasi(), QStringLiteral("İzinler"));
    // paraSayfasi fills PrimGrid and PrimNav through its reference parameters; the avances page is
    // built the same way below.
    EkUcretTab = paraSayfasi(PrimGrid, PrimNav, "PrimGrid", "PrimNav");
    EkUcretTab->setObjectName(QStringLiteral("EkUcretTab"));
    AnaSayfalar->addTab(EkUcretTab, QStringLiteral("Ek Ücretler"));
    AvansTab = paraSayfasi(AvansGrid, AvansNav, "AvansGrid", "AvansNav");
    AvansTab->setObjectName(QStringLiteral("AvansTab"));
    AnaSayfalar->addTab(AvansTab, QStringLiteral("Avans ve Kesintiler"));
    // The cafeteria and door pages differ only in their device column, CihazNo or KapiID.
    YemekTab = gecisSayfasi(YemekGrid, "YemekGrid", QStringLiteral("CihazNo"), QStringLiteral("Cihaz No"));
    YemekTab->setObjectName(QStringLiteral("YemekTab"));
    AnaSayfalar->addTab(YemekTab, QStringLiteral("Yemekhane Hareketleri"));
    AccessTab = gecisSayfasi(AccessGrid, "AccessGrid", QStringLiteral("KapiID"), QStringLiteral("Kapı"));
    AccessTab->setObjectName(QStringLiteral("AccessTab"));
    AnaSayfalar->addTab(AccessTab, QStringLiteral("Kapı Geçişleri"));

    // A page whose rights went away is not left shown.
    connect(BilgiSayfalar, &QTabWidget::currentChanged, this, [this](int i) {
        // Any switch to a tab that is disabled or hidden sends the user back to the general page.
        if (!BilgiSayfalar->isTabEnabled(i) || !BilgiSayfalar->isTabVisible(i))
            BilgiSayfalar->setCurrentWidget(GenelTab);
    });
}

// Builds the general page: the master fields in a two-pair grid, the photo on the right and two
// action buttons below, all bound to the person through PersonelBaglayici.
QWidget *TPersonelForm::genelSayfasi()
{
    GenelTab = sayfa(BilgiSayfalar, "GenelTab");
    auto *g = new QGridLayout;
    int sira = 0, sutun = 0;
    // All six text fields are 20 characters long, so cift lays them out two to a row.
    KartNoEdit = metinEdit(GenelTab, "KartNoEdit", 20);
    KartNo2Edit = metinEdit(GenelTab, "KartNo2Edit", 20);
    SicilNoEdit = metinEdit(GenelTab, "SicilNoEdit", 20);
    AdiEdit = metinEdit(GenelTab, "AdiEdit", 20);
    SoyadiEdit = metinEdit(GenelTab, "SoyadiEdit", 20);
    UnvaniEdit = metinEdit(GenelTab, "UnvaniEdit", 20);
    KurumEdit = kodKutusu(GenelTab, "KurumEdit");
    DepartmanEdit = kodKutusu(GenelTab, "DepartmanEdit");
    BolumEdit = kodKutusu(GenelTab, "BolumEdit");
    AltBolum1Edit = kodKutusu(GenelTab, "AltBolum1Edit");
    AltBolum2Edit = kodKutusu(GenelTab, "AltBolum2Edit");
    AltBolum3Edit = kodKutusu(GenelTab, "AltBolum3Edit");
    HesapGrupKoduEdit = kodKutusu(GenelTab, "HesapGrupKoduEdit");
    GirisTarihiEdit = Adli(new DateEdit(GenelTab), "GirisTarihiEdit");
    CikisTarihiEdit = Adli(new DateEdit(GenelTab), "CikisTarihiEdit");
    // The order gives rows of KartNo|KartNo2, SicilNo|Unvani, Adi|Soyadi, then the codes; after
    // HesapGrupKodu, alone at row 6, sira is 6 and sutun 1.
    cift(g, sira, sutun, QStringLiteral("Kart No :"), KartNoEdit);
    cift(g, sira, sutun, QStringLiteral("Diğer Kart No :"), KartNo2Edit);
    cift(g, sira, sutun, QStringLiteral("Sicil No :"), SicilNoEdit);
    cift(g, sira, sutun, QStringLiteral("Ünvanı :"), UnvaniEdit);
    cift(g, sira, sutun, QStringLiteral("Adı :"), AdiEdit);
    cift(g, sira, sutun, QStringLiteral("Soyadı :"), SoyadiEdit);
    cift(g, sira, sutun, QStringLiteral("Şirket/Kurum :"), KurumEdit);
    cift(g, sira, sutun, QStringLiteral("Departman :"), DepartmanEdit);
    cift(g, sira, sutun, QStringLiteral("Bölüm :"), BolumEdit);
    cift(g, sira, sutun, QStringLiteral("Diğer Kod-1 :"), AltBolum1Edit, &AltBolum1Label);
    cift(g, sira, sutun, QStringLiteral("Diğer Kod-2 :"), AltBolum2Edit, &AltBolum2Label);
    cift(g, sira, sutun, QStringLiteral("Diğer Kod-3 :"), AltBolum3Edit, &AltBolum3Label);
    cift(g, sira, sutun, QStringLiteral("Hesap Grubu :"), HesapGrupKoduEdit);
    // Moving on from that half-filled row puts the two dates together on row 7, leaving the right
    // half of row 6 empty.
    ++sira;
    sutun = 0;
    cift(g, sira, sutun, QStringLiteral("İşe Giriş Tarihi :"), GirisTarihiEdit);
    cift(g, sira, sutun, QStringLiteral("İşten Çıkış Tarihi :"), CikisTarihiEdit);
    // Only the editor columns stretch; the label columns keep their text width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The photo scales into a box between 120×150 and 160×200 and does not grow with the page.
    ResimImage = Adli(new QLabel(GenelTab), "ResimImage");
    ResimImage->setFrameShape(QFrame::Box);
    ResimImage->setScaledContents(true);
    ResimImage->setMinimumSize(120, 150);
    ResimImage->setMaximumSize(160, 200);
    ResimImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ResimEkleButon = dugme(GenelTab, "ResimEkleButon", QStringLiteral("Resim Ekle"));
    auto *resim = new QVBoxLayout;
    resim->addWidget(ResimImage);
    resim->addWidget(ResimEkleButon);
    resim->addStretch(1);

    SilinenPersonelButon = dugme(GenelTab, "SilinenPersonelButon", QStringLiteral("Silinen Personeller"));
    ParmakiziButon = dugme(GenelTab, "ParmakiziButon", QStringLiteral("Parmak izi ekle"));
    auto *alt = new QHBoxLayout;
    alt->addWidget(SilinenPersonelButon);
    alt->addWidget(ParmakiziButon);
    alt->addStretch(1);

    auto *ust = new QHBoxLayout;
    ust->addLayout(g, 1);
    ust->addLayout(resim);
    auto *duzen = new QVBoxLayout(GenelTab);
    duzen->addLayout(ust);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    // The one binder of the person's editors across the general, personal-data and notes pages;
    // its dataset is attached in gridleriBagla.
    PersonelBaglayici = new FieldBinder(this);
    PersonelBaglayici->setObjectName(QStringLiteral("PersonelBaglayici"));
    // Text editors and their field names, bound pair by pair.
    for (const auto &[e, alan] : {std::pair{KartNoEdit, "KartNo"},
                                  {KartNo2Edit, "KartNo2"},
                                  {SicilNoEdit, "SicilNo"},
                                  {AdiEdit, "Adi"},
                                  {SoyadiEdit, "Soyadi"},
                                  {UnvaniEdit, "Unvani"}})
        PersonelBaglayici->bind(e, QLatin1String(alan));
    // The code combos store the code of each item as its data, filled by kodlariDoldur.
    for (const auto &[k, alan] : {std::pair{KurumEdit, "Kurum"},
                                  {DepartmanEdit, "Departman"},
                                  {BolumEdit, "Bolum"},
                                  {AltBolum1Edit, "AltBolum1"},
                                  {AltBolum2Edit, "AltBolum2"},
                                  {AltBolum3Edit, "AltBolum3"},
                                  {HesapGrupKoduEdit, "HesapGrupKodu"}})
        PersonelBaglayici->bind(k, QLatin1String(alan));
    PersonelBaglayici->bind(GirisTarihiEdit, QStringLiteral("GirisTarihi"));
    PersonelBaglayici->bind(CikisTarihiEdit, QStringLiteral("CikisTarihi"));

    connect(ResimEkleButon, &QPushButton::clicked, this, &TPersonelForm::ResimEkleButonClick);
    connect(ParmakiziButon, &QPushButton::clicked, this, &TPersonelForm::ParmakiziButonClick);
    connect(SilinenPersonelButon, &QPushButton::clicked, this, &TPersonelForm::SilinenPersonelButonClick);
    return GenelTab;
}

// Builds the personal-data page inside its own panel, from two tables of text fields plus the code
// and number fields between them, all bound to the person.
QWidget *TPersonelForm::ozlukSayfasi()
{
    OzlukTab = sayfa(BilgiSayfalar, "OzlukTab");
    OzlukPanel = Adli(new QWidget(OzlukTab), "OzlukPanel");
    auto *g = new QGridLayout(OzlukPanel);
    int sira = 0, sutun = 0;
    // Holds a reference to a member pointer, so assigning a.e in the loop sets the form's member.
    struct Alan {
        QLineEdit *&e;
        const char *ad, *alan;
        int uzunluk;
        const char *etiket;
    };
    // Lengths fix both the editor's maximum and its layout: all are at most 40, so these lie two
    // to a row.
    Alan metinler[] = {
        {TCKimlikNoEdit, "TCKimlikNoEdit", "TCKimlikNo", 16, "TC Kimlik No :"},
        {SigortaNoEdit, "SigortaNoEdit", "SigortaNo", 13, "Sigorta No :"},
        {VergiNoEdit, "VergiNoEdit", "VergiNo", 15, "Vergi No :"},
        {VergiDairesiEdit, "VergiDairesiEdit", "VergiDairesi", 20, "Vergi Dairesi :"},
        {BabaAdiEdit, "BabaAdiEdit", "BabaAdi", 20, "Baba Adı :"},
        {AnaAdiEdit, "AnaAdiEdit", "AnaAdi", 20, "Ana Adı :"},
        {DogumYeriEdit, "DogumYeriEdit", "DogumYeri", 20, "Doğum Yeri :"},
    };
    // Each entry is created, laid out and bound to its field in one pass, in table order.
    for (Alan &a : metinler) {
        a.e = metinEdit(OzlukPanel, a.ad, a.uzunluk);
        cift(g, sira, sutun, QString::fromUtf8(a.etiket), a.e);
        PersonelBaglayici->bind(a.e, QLatin1String(a.alan));
    }
    DogumTarihiEdit = Adli(new DateEdit(OzlukPanel), "DogumTarihiEdit");
    cift(g, sira, sutun, QStringLiteral("Doğum Tarihi :"), DogumTarihiEdit);
    PersonelBaglayici->bind(DogumTarihiEdit, QStringLiteral("DogumTarihi"));
    CinsiyetiEdit = kodKutusu(OzlukPanel, "CinsiyetiEdit");
    // The stored codes are 1 and 2; the blank first item stands for no value.
    kodListesiDoldur(CinsiyetiEdit, {{1, QStringLiteral("Kadın")}, {2, QStringLiteral("Erkek")}});
    MedeniDurumuEdit = kodKutusu(OzlukPanel, "MedeniDurumuEdit");
    kodListesiDoldur(MedeniDurumuEdit, {{1, QStringLiteral("Evli")}, {2, QStringLiteral("Bekar")}});
    CocukSayisiEdit = metinEdit(OzlukPanel, "CocukSayisiEdit", 3);
    BakimiGerekliKisiSayisiEdit = metinEdit(OzlukPanel, "BakimiGerekliKisiSayisiEdit", 3);
    OgrenimDurumuEdit = kodKutusu(OzlukPanel, "OgrenimDurumuEdit");
    KanGrubuEdit = kodKutusu(OzlukPanel, "KanGrubuEdit");
    QList<QPair<QVariant, QString>> kanlar;
    // A blood type is stored as its own text, so data and caption are the same string.
    for (const char *k : {"AB Rh +", "AB Rh -", "A Rh +", "A Rh -", "B Rh +", "B Rh -", "0 Rh +", "0 Rh -"})
        kanlar.append({QString::fromLatin1(k), QString::fromLatin1(k)});
    kodListesiDoldur(KanGrubuEdit, kanlar);
    cift(g, sira, sutun, QStringLiteral("Cinsiyeti :"), CinsiyetiEdit);
    cift(g, sira, sutun, QStringLiteral("Medeni Durumu :"), MedeniDurumuEdit);
    cift(g, sira, sutun, QStringLiteral("Çocuk Sayısı :"), CocukSayisiEdit);
    cift(g, sira, sutun, QStringLiteral("Bakmakla Yükümlü Olduğu Kişi Sayısı :"), BakimiGerekliKisiSayisiEdit);
    cift(g, sira, sutun, QStringLiteral("Öğrenim Durumu :"), OgrenimDurumuEdit);
    cift(g, sira, sutun, QStringLiteral("Kan Grubu :"), KanGrubuEdit);
    PersonelBaglayici->bind(CinsiyetiEdit, QStringLiteral("Cinsiyeti"));
    PersonelBaglayici->bind(MedeniDurumuEdit, QStringLiteral("MedeniDurumu"));
    // The counts are bound as numbers with no decimals.
    PersonelBaglayici->bindNumber(CocukSayisiEdit, QStringLiteral("CocukSayisi"), 0);
    PersonelBaglayici->bindNumber(BakimiGerekliKisiSayisiEdit, QStringLiteral("BakimiGerekliKisiSayisi"), 0);
    PersonelBaglayici->bind(OgrenimDurumuEdit, QStringLiteral("OgrenimDurumu"));
    PersonelBaglayici->bind(KanGrubuEdit, QStringLiteral("KanGrubu"));
    // Adresi, at 80 characters, is over 40 and takes a row of its own; E-mail at exactly 40 and
    // IBAN at 34 stay in pairs.
    Alan iletisim[] = {
        {AdresiEdit, "AdresiEdit", "Adresi", 80, "Adresi :"},
        {AdresIlceEdit, "AdresIlceEdit", "Adres_ILCE", 20, "İlçe :"},
        {AdresIlEdit, "AdresIlEdit", "Adres_IL", 20, "İl :"},
        {TelefonNoEdit, "TelefonNoEdit", "TelefonNo", 16, "Telefon No :"},
        {CepTelNoEdit, "CepTelNoEdit", "CepTelNo", 16, "Cep Telefonu :"},
        {FaxNoEdit, "FaxNoEdit", "FaxNo", 16, "Faks No :"},
        {EMailAdresiEdit, "EMailAdresiEdit", "EMailAdresi", 40, "E-Posta Adresi :"},
        {BankaAdiEdit, "BankaAdiEdit", "BankaAdi", 30, "Banka Adı :"},
        {BankaSubeKoduEdit, "BankaSubeKoduEdit", "BankaSubeKodu", 8, "Şube Kodu :"},
        {BankaHesapNoEdit, "BankaHesapNoEdit", "BankaHesapNo", 15, "Hesap No :"},
        {IBANEdit, "IBANEdit", "IBAN", 34, "IBAN :"},
    };
    // Same pass as for the first table.
    for (Alan &a : iletisim) {
        a.e = metinEdit(OzlukPanel, a.ad, a.uzunluk);
        cift(g, sira, sutun, QString::fromUtf8(a.etiket), a.e);
        PersonelBaglayici->bind(a.e, QLatin1String(a.alan));
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The stretch below the last row keeps the fields at the top of the panel.
    g->setRowStretch(sira + 1, 1);
    auto *duzen = new QVBoxLayout(OzlukTab);
    duzen->addWidget(OzlukPanel);
    return OzlukTab;
}

// The free notes take all spare height; the leaving reason sits below them; both go to the person
// through PersonelBaglayici.
QWidget *TPersonelForm::notlarSayfasi()
{
    NotlarTab = sayfa(BilgiSayfalar, "NotlarTab");
    NotlarMemo = Adli(new QPlainTextEdit(NotlarTab), "NotlarMemo");
    AyrilmaNedeniEdit = metinEdit(NotlarTab, "AyrilmaNedeniEdit", 100);
    auto *duzen = new QVBoxLayout(NotlarTab);
    duzen->addWidget(NotlarMemo, 1);
    auto *ayrilma = new QHBoxLayout;
    auto *etiket = new QLabel(QStringLiteral("İşten ayrılma nedeni :"), NotlarTab);
    etiket->setBuddy(AyrilmaNedeniEdit);
    ayrilma->addWidget(etiket);
    ayrilma->addWidget(AyrilmaNedeniEdit, 1);
    duzen->addLayout(ayrilma);
    PersonelBaglayici->bind(NotlarMemo, QStringLiteral("Notlar"));
    PersonelBaglayici->bind(AyrilmaNedeniEdit, QStringLiteral("Ayrilma_Nedeni"));
    return NotlarTab;
}

// Builds the wage page: the dated wage rows on the left, the editors of the current row on the
// right, bound through UcretBaglayici.
QWidget *TPersonelForm::ucretSayfasi()
{
    UcretTab = sayfa(BilgiSayfalar, "UcretTab");
    UcretPanel = Adli(new QWidget(UcretTab), "UcretPanel");
    UcretGrid = Adli(new DataGrid(UcretPanel), "UcretGrid");
    UcretGrid->setFilterRowVisible(false);
    // The grid shows only the date and the monthly wage; the other amounts are seen in the
    // editors.
    UcretGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("AylikUcreti"), QStringLiteral("Aylık Ücreti")).formatted(ColumnFormat::Number, 2)});
    UcretNav = gezgin(UcretPanel, "UcretNav");
    UcretTarihEdit = Adli(new DateEdit(UcretPanel), "UcretTarihEdit");
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tarih :"), UcretTarihEdit);
    // The wage binder is attached to the wage dataset in gridleriBagla.
    UcretBaglayici = new FieldBinder(this);
    UcretBaglayici->setObjectName(QStringLiteral("UcretBaglayici"));
    UcretBaglayici->bind(UcretTarihEdit, QStringLiteral("Tarih"));
    struct Alan {
        QLineEdit *&e;
        const char *ad, *alan, *etiket;
    } alanlar[] = {
        {AylikUcretiEdit, "AylikUcretiEdit", "AylikUcreti", "Aylık Ücreti :"},
        {GunlukUcretiEdit, "GunlukUcretiEdit", "GunlukUcreti", "Günlük Ücreti :"},
        {SaatlikUcretiEdit, "SaatlikUcretiEdit", "SaatlikUcreti", "Saatlik Ücreti :"},
        {DigerUcret1Edit, "DigerUcret1Edit", "DigerUcret1", "Diğer Ücret 1 :"},
        {DigerUcret2Edit, "DigerUcret2Edit", "DigerUcret2", "Diğer Ücret 2 :"},
        {DigerUcret3Edit, "DigerUcret3Edit", "DigerUcret3", "Diğer Ücret 3 :"},
        {DigerUcret4Edit, "DigerUcret4Edit", "DigerUcret4", "Diğer Ücret 4 :"},
        {DigerUcret5Edit, "DigerUcret5Edit", "DigerUcret5", "Diğer Ücret 5 :"},
    };
    // Every amount gets 20 characters and is bound as a number with 2 decimals.
    for (Alan &a : alanlar) {
        a.e = metinEdit(UcretPanel, a.ad, 20);
        f->addRow(QString::fromUtf8(a.etiket), a.e);
        UcretBaglayici->bindNumber(a.e, QLatin1String(a.alan), 2);
    }
    // Leaving the monthly wage field recomputes the daily and hourly wage of the current wage row.
    connect(AylikUcretiEdit, &QLineEdit::editingFinished, this, &TPersonelForm::TuretilmisUcretleriHesapla);
    ikiSutun(UcretPanel, UcretGrid, UcretNav, f);
    auto *dis = new QVBoxLayout(UcretTab);
    dis->addWidget(UcretPanel);
    // Adding a wage row puts the cursor on its date.
    tarihleEkle(UcretNav, UcretTarihEdit);
    return UcretTab;
}

// Builds the annual leave rights page: a grid over its navigator and a button that pays the leave
// of the current person.
QWidget *TPersonelForm::yillikIzinSayfasi()
{
    YillikIzinTab = sayfa(BilgiSayfalar, "YillikIzinTab");
    YillikIzinGrid = Adli(new DataGrid(YillikIzinTab), "YillikIzinGrid");
    YillikIzinGrid->setFilterRowVisible(false);
    YillikIzinGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("Miktar"), QStringLiteral("Yıllık Hak.")),
         GridColumn(QStringLiteral("Devir"), QStringLiteral("Devir")),
         GridColumn(QStringLiteral("Toplam"), QStringLiteral("Toplam")),
         GridColumn(QStringLiteral("Kullanilan"), QStringLiteral("Kullanılan")),
         GridColumn(QStringLiteral("Kalan"), QStringLiteral("Kalan"))});
    YillikIzinNav = gezgin(YillikIzinTab, "YillikIzinNav");
    YillikIzinUcretButon = dugme(YillikIzinTab, "YillikIzinUcretButon", QStringLiteral("Yıllık İzin Ücretini Ver"));
    auto *alt = new QHBoxLayout;
    alt->addWidget(YillikIzinNav, 1);
    alt->addWidget(YillikIzinUcretButon);
    auto *duzen = new QVBoxLayout(YillikIzinTab);
    duzen->addWidget(YillikIzinGrid, 1);
    duzen->addLayout(alt);
    // Does nothing unless the hook is set and the current person has an ID; a person not yet saved
    // may have none.
    connect(YillikIzinUcretButon, &QPushButton::clicked, this, [this] {
        const QVariant id = m_d ? m_d->PersonelTable.fieldValue(QStringLiteral("ID")) : QVariant();
        if (YillikIzinUcretiVer && !id.isNull())
            YillikIzinUcretiVer(this, id.toLongLong());
    });
    return YillikIzinTab;
}

// Builds the asset page: the asset rows beside editors for section, category, dates and note, plus
// buttons that open the definition lists.
QWidget *TPersonelForm::zimmetSayfasi()
{
    ZimmetTab = sayfa(BilgiSayfalar, "ZimmetTab");
    ZimmetGrid = Adli(new DataGrid(ZimmetTab), "ZimmetGrid");
    ZimmetGrid->setFilterRowVisible(false);
    ZimmetNav = gezgin(ZimmetTab, "ZimmetNav");
    ZimmetBolumEdit = kodKutusu(ZimmetTab, "ZimmetBolumEdit");
    ZimmetKategoriEdit = kodKutusu(ZimmetTab, "ZimmetKategoriEdit");
    VerilisTarihiEdit = Adli(new DateEdit(ZimmetTab), "VerilisTarihiEdit");
    IadeTarihiEdit = Adli(new DateEdit(ZimmetTab), "IadeTarihiEdit");
    ZimmetAciklamaEdit = metinEdit(ZimmetTab, "ZimmetAciklamaEdit", 100);
    KategoriEkleButon = dugme(ZimmetTab, "KategoriEkleButon", QStringLiteral("Kategori Ekle"));
    BolumEkleButon = dugme(ZimmetTab, "BolumEkleButon", QStringLiteral("Bölüm Ekle"));
    // Three columns: label, editor, and for section and category an add button; the note spans
    // two.
    auto *f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Bölüm :"), ZimmetTab), 0, 0);
    f->addWidget(ZimmetBolumEdit, 0, 1);
    f->addWidget(BolumEkleButon, 0, 2);
    f->addWidget(new QLabel(QStringLiteral("Kategori :"), ZimmetTab), 1, 0);
    f->addWidget(ZimmetKategoriEdit, 1, 1);
    f->addWidget(KategoriEkleButon, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Veriliş Tarihi :"), ZimmetTab), 2, 0);
    f->addWidget(VerilisTarihiEdit, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("İade Tarihi :"), ZimmetTab), 3, 0);
    f->addWidget(IadeTarihiEdit, 3, 1);
    f->addWidget(new QLabel(QStringLiteral("Açıklama :"), ZimmetTab), 4, 0);
    f->addWidget(ZimmetAciklamaEdit, 4, 1, 1, 2);
    f->setRowStretch(5, 1);
    ikiSutun(ZimmetTab, ZimmetGrid, ZimmetNav, f);
    // Bound to the assets dataset in gridleriBagla; section and category are stored by id.
    ZimmetBaglayici = new FieldBinder(this);
    ZimmetBaglayici->setObjectName(QStringLiteral("ZimmetBaglayici"));
    ZimmetBaglayici->bind(ZimmetBolumEdit, QStringLiteral("BolumID"));
    ZimmetBaglayici->bind(ZimmetKategoriEdit, QStringLiteral("MalzemeID"));
    ZimmetBaglayici->bind(VerilisTarihiEdit, QStringLiteral("VerilisTarihi"));
    ZimmetBaglayici->bind(IadeTarihiEdit, QStringLiteral("iadeTarihi"));
    ZimmetBaglayici->bind(ZimmetAciklamaEdit, QStringLiteral("Aciklama"));
    // The code lists are edited through the main window's commands (with their own rights).
    connect(KategoriEkleButon, &QPushButton::clicked, this, [this] {
        if (KomutCalistir)
            KomutCalistir(QStringLiteral("MalzemeTanimAC"));
        kodlariDoldur();
    });
    connect(BolumEkleButon, &QPushButton::clicked, this, [this] {
        if (KomutCalistir)
            KomutCalistir(QStringLiteral("ZimmetAlanTanimAC"));
        kodlariDoldur();
    });
    return ZimmetTab;
}

// Builds the movements page: days with entry and exit times, editors with device choices, and the
// date filter shared with the leave page.
QWidget *TPersonelForm::hareketSayfasi()
{
    HareketTab = sayfa(AnaSayfalar, "HareketTab");
    HareketGrid = Adli(new DataGrid(HareketTab), "HareketGrid");
    HareketGrid->setFilterRowVisible(false);
    // Builds a colour function per field: a row whose intervention field is above 0 takes
    // m_elleRenk, any other row an invalid colour (no colour). m_elleRenk is read when drawing, so
    // a settings change needs no new columns.
    auto elle = [this](const char *alan) {
        return [this, alan](const QAbstractItemModel &m, int satir) {
            const auto *d = qobject_cast<const DatasetModel *>(&m);
            return d && d->value(satir, QLatin1String(alan)).toInt() > 0 ? m_elleRenk : QColor();
        };
    };
    HareketGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay).width(150),
         GridColumn(QStringLiteral("GirisSaat"), QStringLiteral("Giriş Saati"))
             .formatted(ColumnFormat::Time)
             .colored(elle("GirisMudahale")),
         GridColumn(QStringLiteral("CikisSaat"), QStringLiteral("Çıkış Saati"))
             .formatted(ColumnFormat::Time)
             .colored(elle("CikisMudahale")),
         GridColumn(QStringLiteral("GirisCihazID"), QStringLiteral("Giriş Cihazı")).hide(),
         GridColumn(QStringLiteral("CikisCihazID"), QStringLiteral("Çıkış Cihazı")).hide(),
         GridColumn(QStringLiteral("GirisMudahale")).hide(), GridColumn(QStringLiteral("CikisMudahale")).hide(),
         GridColumn(QStringLiteral("TarihCikis")).hide()});
    HareketNav = gezgin(HareketTab, "HareketNav");
    HareketTarihEdit = Adli(new DateEdit(HareketTab), "HareketTarihEdit");
    // Time editors use Qt's default length; the binder reads them as times.
    GirisSaatEdit = metinEdit(HareketTab, "GirisSaatEdit", 0);
    CikisSaatEdit = metinEdit(HareketTab, "CikisSaatEdit", 0);
    GirisCihazEdit = kodKutusu(HareketTab, "GirisCihazEdit");
    CikisCihazEdit = kodKutusu(HareketTab, "CikisCihazEdit");
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tarih :"), HareketTarihEdit);
    f->addRow(QStringLiteral("Giriş Saati :"), GirisSaatEdit);
    f->addRow(QStringLiteral("Giriş Cihazı :"), GirisCihazEdit);
    f->addRow(QStringLiteral("Çıkış Saati :"), CikisSaatEdit);
    f->addRow(QStringLiteral("Çıkış Cihazı :"), CikisCihazEdit);
    HareketBaglayici = new FieldBinder(this);
    HareketBaglayici->setObjectName(QStringLiteral("HareketBaglayici"));
    HareketBaglayici->bind(HareketTarihEdit, QStringLiteral("Tarih"));
    HareketBaglayici->bindTime(GirisSaatEdit, QStringLiteral("GirisSaat"));
    HareketBaglayici->bindTime(CikisSaatEdit, QStringLiteral("CikisSaat"));
    HareketBaglayici->bind(GirisCihazEdit, QStringLiteral("GirisCihazID"));
    HareketBaglayici->bind(CikisCihazEdit, QStringLiteral("CikisCihazID"));

    auto *sag = new QVBoxLayout;
    sag->addLayout(f);
    // The true argument makes tarihFiltresi fill the Hareket set of filter editors and buttons.
    sag->addWidget(tarihFiltresi(HareketTab, true));
    sag->addStretch(1);
    ikiSutun(HareketTab, HareketGrid, HareketNav, sag);
    tarihleEkle(HareketNav, HareketTarihEdit);
    return HareketTab;
}

// Builds the leave page: leave rows, editors with the leave type, the hourly switch and its times,
// a range-leave button and the shared date filter.
QWidget *TPersonelForm::izinSayfasi()
{
    IzinTab = sayfa(AnaSayfalar, "IzinTab");
    IzinGrid = Adli(new DataGrid(IzinTab), "IzinGrid");
    IzinGrid->setFilterRowVisible(false);
    IzinNav = gezgin(IzinTab, "IzinNav");
    IzinTarihEdit = Adli(new DateEdit(IzinTab), "IzinTarihEdit");
    IzinTipiEdit = kodKutusu(IzinTab, "IzinTipiEdit");
    // Bound to GunIciIzin; whether the start and end times can be edited follows it.
    SaatlikBox = Adli(new QCheckBox(QStringLiteral(" Gün içi izin (Saatlik)"), IzinTab), "SaatlikBox");
    IzinBaslaEdit = metinEdit(IzinTab, "IzinBaslaEdit", 0);
    IzinBitisEdit = metinEdit(IzinTab, "IzinBitisEdit", 0);
    IzinAciklamaEdit = metinEdit(IzinTab, "IzinAciklamaEdit", 100);
    TarihlerArasiIzinButon = dugme(IzinTab, "TarihlerArasiIzinButon", QStringLiteral("Tarihler Arası İzin Ver"));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tarih :"), IzinTarihEdit);
    f->addRow(QStringLiteral("İzin Tipi :"), IzinTipiEdit);
    f->addRow(QString(), SaatlikBox);
    f->addRow(QStringLiteral("Başla :"), IzinBaslaEdit);
    f->addRow(QStringLiteral("Bitiş :"), IzinBitisEdit);
    f->addRow(QStringLiteral("Açıklama :"), IzinAciklamaEdit);
    f->addRow(QString(), TarihlerArasiIzinButon);
    IzinBaglayici = new FieldBinder(this);
    IzinBaglayici->setObjectName(QStringLiteral("IzinBaglayici"));
    IzinBaglayici->bind(IzinTarihEdit, QStringLiteral("Tarih"));
    IzinBaglayici->bind(IzinTipiEdit, QStringLiteral("TatilID"));
    IzinBaglayici->bind(SaatlikBox, QStringLiteral("GunIciIzin"));
    IzinBaglayici->bindTime(IzinBaslaEdit, QStringLiteral("Basla"));
    IzinBaglayici->bindTime(IzinBitisEdit, QStringLiteral("Bitis"));
    IzinBaglayici->bind(IzinAciklamaEdit, QStringLiteral("Aciklama"));

    auto *sag = new QVBoxLayout;
    sag->addLayout(f);
    sag->addWidget(tarihFiltresi(IzinTab, false));
    sag->addStretch(1);
    ikiSutun(IzinTab, IzinGrid, IzinNav, sag);
    tarihleEkle(IzinNav, IzinTarihEdit);
    // Each toggle re-applies which time editors can be edited.
    connect(SaatlikBox, &QCheckBox::toggled, this, &TPersonelForm::izinSaatleriniAyarla);
    // Needs the hook and a current person with an ID, like the annual leave button.
    connect(TarihlerArasiIzinButon, &QPushButton::clicked, this, [this] {
        const QVariant id = m_d ? m_d->PersonelTable.fieldValue(QStringLiteral("ID")) : QVariant();
        if (TarihlerArasiIzinAc && !id.isNull())
            TarihlerArasiIzinAc(this, id.toLongLong());
    });
    return IzinTab;
}

// Builds the date filter box of the movements (hareket true) or leave page: two date editors and
// four buttons that call TarihButonu with their action.
QGroupBox *TPersonelForm::tarihFiltresi(QWidget *sahip, bool hareket)
{
    // Object names take the page prefix, such as HareketFiltreBaslaEdit or IzinFiltreleButon.
    const QString onek = hareket ? QStringLiteral("Hareket") : QStringLiteral("Izin");
    // References to the chosen page's members, so one body fills either set.
    DateEdit *&bas = hareket ? HareketFiltreBaslaEdit : IzinFiltreBaslaEdit;
    DateEdit *&bit = hareket ? HareketFiltreBitisEdit : IzinFiltreBitisEdit;
    bas = new DateEdit(sahip);
    bas->setObjectName(onek + QStringLiteral("FiltreBaslaEdit"));
    bit = new DateEdit(sahip);
    bit->setObjectName(onek + QStringLiteral("FiltreBitisEdit"));
    auto *grup = new QGroupBox(sahip);
    auto *g = new QGridLayout(grup);
    g->addWidget(new QLabel(QStringLiteral("Tarihinden :"), grup), 0, 0);
    g->addWidget(bas, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tarihine :"), grup), 1, 0);
    g->addWidget(bit, 1, 1);
    // Each button carries its member reference, action and grid place: row 2 holds Filtrele and
    // Tümü, rows 3 and 4 the month buttons across two columns.
    struct Dugme {
        QPushButton *&b;
        const char *ad, *metin;
        TarihIslemi islem;
        int sira, sutun, genislik;
    } dugmeler[] = {
        {hareket ? HareketFiltreleButon : IzinFiltreleButon, "FiltreleButon", "Filtrele", TarihIslemi::Filtrele, 2, 0,
         1},
        {hareket ? HareketTumuButon : IzinTumuButon, "TumuButon", "Tümünü Göster", TarihIslemi::Tumu, 2, 1, 1},
        {hareket ? HareketBuAyButon : IzinBuAyButon, "BuAyButon", "Sadece bu ayı göster", TarihIslemi::BuAy, 3, 0, 2},
        {hareket ? HareketGecenAyButon : IzinGecenAyButon, "GecenAyButon", "Sadece geçen ayı göster",
         TarihIslemi::GecenAy, 4, 0, 2},
    };
    for (Dugme &d : dugmeler) {
        d.b = new QPushButton(QString::fromUtf8(d.metin), grup);
        d.b->setObjectName(onek + QLatin1String(d.ad));
        d.b->setAutoDefault(false);
        g->addWidget(d.b, d.sira, d.sutun, 1, d.genislik);
        // The action is captured by value, so each button keeps its own.
        connect(d.b, &QPushButton::clicked, this, [this, hareket, islem = d.islem] { TarihButonu(hareket, islem); });
    }
    return grup;
}

// Builds a dated money page of grid and navigator, used for extra pay and for advances and
// deductions.
QWidget *TPersonelForm::paraSayfasi(DataGrid *&grid, DatasetNavigator *&nav, const char *gridAdi, const char *navAdi)
{
    QWidget *s = new QWidget(AnaSayfalar);
    grid = Adli(new DataGrid(s), gridAdi);
    grid->setFilterRowVisible(false);
    // Column 1 must stay BordroID: gridleriBagla adds its lookup by that index; negative amounts
    // are allowed.
    grid->setColumns({GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date),
                      GridColumn(QStringLiteral("BordroID"), QStringLiteral("Bordro Alanı")).width(160),
                      GridColumn(QStringLiteral("Ucret"), QStringLiteral("Ücret"))
                          .formatted(ColumnFormat::Number, 2)
                          .negativeAllowed(),
                      GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama"))});
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    nav = gezgin(s, navAdi);
    auto *duzen = new QVBoxLayout(s);
    duzen->addWidget(grid, 1);
    duzen->addWidget(nav);
    return s;
}

// Builds a read-only page of timed readings whose third column shows the given device field.
QWidget *TPersonelForm::gecisSayfasi(DataGrid *&grid, const char *ad, const QString &cihazAlani,
                                     const QString &cihazBasligi)
{
    QWidget *s = new QWidget(AnaSayfalar);
    grid = Adli(new DataGrid(s), ad);
    grid->setFilterRowVisible(false);
    grid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay).readOnly(),
         GridColumn(QStringLiteral("Saat"), QStringLiteral("Saat")).formatted(ColumnFormat::Time).readOnly(),
         GridColumn(cihazAlani, cihazBasligi).readOnly()});
    // Columns are read-only and the view takes no edit triggers, and the page has no navigator.
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *duzen = new QVBoxLayout(s);
    duzen->addWidget(grid, 1);
    return s;
}

// ---------------------------------------------------------------------------------------------
QList<DatasetModel *> TPersonelForm::detaylar() const
{
    // Lists the detail datasets the card opens and releases: seven always, plus cafeteria and door
    // readings when enabled, so seven to nine.
    if (!m_d)
        return {};
    QList<DatasetModel *> l = {&m_d->HareketTable, &m_d->IzinTable,       &m_d->AvansTable,          &m_d->PrimTable,
                               &m_d->UcretTable,   &m_d->YillikIzinTable, &m_d->PersonelMalzemeTable};
    if (m_d->Ayarlar.YemekHane)
        l << &m_d->YemekHareketTable;
    if (m_d->Ayarlar.AccessKontrol)
        l << &m_d->AccessHareketTable;
    return l;
}

QList<DatasetNavigator *> TPersonelForm::gezginler() const
{
    // Detail navigators come before PersonelNav, so bekleyenleriKaydet saves detail rows before
    // the person row.
    return {HareketNav, IzinNav, AvansNav, PrimNav, UcretNav, YillikIzinNav, ZimmetNav, PersonelNav};
}

void TPersonelForm::showEvent(QShowEvent *event)
{
    // Every show prepares the card again, before the base class handles the event.
    hazirla();
    FormBase::showEvent(event);
}

// Prepares the card for a show; its order matters: the code lists before binding, the SQL before
// the filter, the details before their grids, and rights last.
void TPersonelForm::hazirla()
{
    // Settings are applied even without a connection, so tab visibility and captions stay right.
    ayarlariUygula();
    if (!m_d || !m_d->Baglandi)
        return;
    // The card's own check of what the user may write on a person, while the card is open.
    if (!m_hazir) {
        // Installed once per show: the previous check is kept so birak can put it back when the
        // card is released.
        m_eskiKontrol = m_d->PersonelTable.beforePost;
        m_d->PersonelTable.beforePost = [](DatasetModel &p, int satir, QString *neden) {
            return KayitDenetle(p, satir, neden);
        };
        m_hazir = true;
    }
    // Filling the combos first lets the bound editors show the current values.
    kodlariDoldur();
    QString sql, hata;
    // On failure the message is shown and nothing else is opened.
    if (!ListeSql(m_d->Baglanti.db(), &sql, &hata)) {
        hataGoster(hata);
        return;
    }
    m_d->PersonelTable.setSql(sql);
    // The filter is the card's: it reads the list once with the new text.
    const auto filtre = ListeFiltresi(AyrilanlariGizleBox->isChecked(), AraEdit->text(), bugun());
    // An open dataset is re-read by the filter change alone; a closed one takes the filter first
    // and is then opened, so each path reads the list once.
    const bool okundu = m_d->PersonelTable.isOpen() ? m_d->PersonelTable.setSqlFilters(KartFiltresi, filtre, &hata)
                                                    : (m_d->PersonelTable.setSqlFilters(KartFiltresi, filtre) &&
                                                       m_d->PersonelTable.open(&hata));
    if (!okundu)
        hataGoster(hata);
    // The current person is recomputed at the end, giving rights to the editors just bound.
    detaylariAc();
    gridleriBagla();
    tv_PersonelFocusedRecordChanged();
}

void TPersonelForm::hideEvent(QHideEvent *event)
{
    // The base class goes first; then the shared datasets are released.
    FormBase::hideEvent(event);
    birak();
}

// Returns everything the card changed on shared datasets; does nothing when not prepared, so
// repeated calls are harmless.
void TPersonelForm::birak()
{
    if (!m_d || !m_hazir)
        return;
    m_hazir = false;
    m_d->PersonelTable.beforePost = m_eskiKontrol;
    m_eskiKontrol = nullptr;
    // The dataset is shared: the card's filters and rights go with it.
    m_d->PersonelTable.setSqlFilters(KartFiltresi, {});
    // The date filter and any read-only flag from rights are dropped on every detail dataset.
    for (DatasetModel *d : detaylar()) {
        d->setSqlFilters(TarihFiltreGrubu, {});
        d->setReadOnly(false);
    }
    m_d->PersonelTable.setReadOnly(false);
}

// Applies program settings to the card: which tabs show, the manual-entry colour, the fingerprint
// button and the captions of the free code lists.
void TPersonelForm::ayarlariUygula()
{
    BilgiSayfalar->setTabVisible(BilgiSayfalar->indexOf(YillikIzinTab), ProgramAyarlari.YillikizinHesapla);
    // FB equal to 1 gives blue; any other value gives red.
    m_elleRenk = ProgramAyarlari.FB == 1 ? QColor(Qt::blue) : QColor(Qt::red);
    ParmakiziButon->setVisible(ProgramAyarlari.ParmakiziKayit == 1);
    AnaSayfalar->setTabVisible(AnaSayfalar->indexOf(YemekTab), m_d && m_d->Ayarlar.YemekHane);
    AnaSayfalar->setTabVisible(AnaSayfalar->indexOf(AccessTab), m_d && m_d->Ayarlar.AccessKontrol);
    // The free code lists carry the titles of the settings table.
    QLabel *const etiketler[] = {AltBolum1Label, AltBolum2Label, AltBolum3Label};
    // Example: a title "Proje" gives "Proje :"; a blank second title gives "Diğer Kod-2 :".
    for (int i = 0; i < 3; ++i) {
        const QString baslik = m_d ? m_d->DigerKodBasliklari[i].trimmed() : QString();
        etiketler[i]->setText(baslik.isEmpty() ? QStringLiteral("Diğer Kod-%1 :").arg(i + 1)
                                               : baslik + QStringLiteral(" :"));
    }
}

// Refills every code combo from its dataset, keeping the blank first item, then refreshes the
// binders so the current values show again.
void TPersonelForm::kodlariDoldur()
{
    if (!m_d)
        return;
    kodListesiDoldur(KurumEdit, kodlar(m_d->SirketTable, "id", "Adi"));
    kodListesiDoldur(DepartmanEdit, kodlar(m_d->DepartmanTable, "id", "Adi"));
    kodListesiDoldur(BolumEdit, kodlar(m_d->BolumTable, "id", "Adi"));
    kodListesiDoldur(AltBolum1Edit, kodlar(m_d->DigerKod1Table, "id", "Adi"));
    kodListesiDoldur(AltBolum2Edit, kodlar(m_d->DigerKod2Table, "id", "Adi"));
    kodListesiDoldur(AltBolum3Edit, kodlar(m_d->DigerKod3Table, "id", "Adi"));
    kodListesiDoldur(HesapGrupKoduEdit, kodlar(m_d->GrupTable, "id", "GrupAdi"));
    kodListesiDoldur(OgrenimDurumuEdit, kodlar(m_d->OgrenimTable, "id", "Adi"));
    // Devices are keyed by CihazNo, not id, and one list serves both device combos.
    const auto cihazlar = kodlar(m_d->CihazTable, "CihazNo", "Adi");
    kodListesiDoldur(GirisCihazEdit, cihazlar);
    kodListesiDoldur(CikisCihazEdit, cihazlar);
    kodListesiDoldur(IzinTipiEdit, kodlar(m_d->TatilTable, "id", "TatilAdi"));
    // A code list edited meanwhile is read again.
    m_d->MalzemeTable.refresh();
    m_d->ZimmetAlanTable.refresh();
    kodListesiDoldur(ZimmetBolumEdit, kodlar(m_d->ZimmetAlanTable, "id", "Adi"));
    kodListesiDoldur(ZimmetKategoriEdit, kodlar(m_d->MalzemeTable, "id", "Adi"));
    // UcretBaglayici has no combos and is not refreshed.
    for (FieldBinder *b : {PersonelBaglayici, HareketBaglayici, IzinBaglayici, ZimmetBaglayici})
        b->refresh();
}

// Sets the SQL of each detail dataset, then opens or refreshes each one, showing an error per
// failing dataset and going on with the rest.
void TPersonelForm::detaylariAc()
{
    using GrupYetkisi::Hak;
    // A detail's dataset, table, order and the view right passed to DetaySql.
    struct Detay {
        DatasetModel *k;
        QString tablo, siralama;
        Hak gor;
    };
    QList<Detay> l = {
        {&m_d->HareketTable, QStringLiteral("Hareketler"), QStringLiteral("Tarih, GirisSaat, CikisSaat"),
         GrupYetkisi::HareketGor},
        {&m_d->IzinTable, QStringLiteral("PersonelIzin"), QStringLiteral("Tarih desc"), GrupYetkisi::IzinGor},
        {&m_d->AvansTable, QStringLiteral("PersonelKesintiler"), QStringLiteral("Tarih desc"), GrupYetkisi::AvansGor},
        {&m_d->PrimTable, QStringLiteral("PersonelEkGelirler"), QStringLiteral("Tarih desc"), GrupYetkisi::PrimGor},
        {&m_d->UcretTable, QStringLiteral("Personel_Ucretleri"), QStringLiteral("Tarih Desc"), GrupYetkisi::UcretGor},
    };
    // Cafeteria and door readings are added only when enabled, and both use the movements view
    // right.
    if (m_d->Ayarlar.YemekHane)
        l.append({&m_d->YemekHareketTable, QStringLiteral("Yemekhareket"), QStringLiteral("Tarih, Saat"),
                  GrupYetkisi::HareketGor});
    if (m_d->Ayarlar.AccessKontrol)
        l.append({&m_d->AccessHareketTable, QStringLiteral("Access_Hareketler"), QStringLiteral("Tarih, Saat"),
                  GrupYetkisi::HareketGor});
    for (const Detay &d : l)
        d.k->setSql(DetaySql(d.tablo, d.siralama, d.gor));
    // Assets newest first, gathered by their section.
    m_d->PersonelMalzemeTable.setSql(
        QStringLiteral("select * from personel_malzemeler order by BolumID, VerilisTarihi desc"));
    for (DatasetModel *k : detaylar()) {
        QString hata;
        // An open dataset is refreshed, a closed one opened; the error carries the dataset's
        // object name.
        if (!(k->isOpen() ? k->refresh(&hata) : k->open(&hata)))
            hataGoster(k->objectName() + QStringLiteral(": ") + hata);
    }
}

// Attaches grids, navigators and binders to the datasets once per form; m_bagli is not reset by
// birak, so later shows skip this.
void TPersonelForm::gridleriBagla()
{
    if (m_bagli)
        return;
    m_bagli = true;
    tv_Personel->setModel(&m_d->PersonelTable);
    PersonelNav->setDataset(&m_d->PersonelTable);
    // The navigator's focus column is KartNo; a missing field (-1) becomes column 0.
    PersonelNav->setGrid(tv_Personel, qMax(0, m_d->PersonelTable.fieldIndex(QStringLiteral("KartNo"))));
    PersonelBaglayici->setDataset(&m_d->PersonelTable);

    // Lookups of the detail grids.
    for (DataGrid *g : {PrimGrid, AvansGrid}) {
        GridColumns c = g->columns();
        c[1].lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"));
        g->setColumns(c);
    }
    // The leave grid's columns are set here because the leave type needs TatilTable for its
    // lookup.
    IzinGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay).width(150),
         GridColumn(QStringLiteral("TatilID"), QStringLiteral("İzin Tipi"))
             .lookup(&m_d->TatilTable, QStringLiteral("id"), QStringLiteral("TatilAdi"))
             .width(120),
         GridColumn(QStringLiteral("GunIciIzin"), QStringLiteral("Saatlik")).formatted(ColumnFormat::Tick).width(60),
         GridColumn(QStringLiteral("Basla"), QStringLiteral("Başla")).formatted(ColumnFormat::Time).width(60),
         GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time).width(60),
         GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama"))});
    IzinGrid->view()->horizontalHeader()->setStretchLastSection(true);
    // Section and category show their names through lookups on the section and material datasets.
    ZimmetGrid->setColumns(
        {GridColumn(QStringLiteral("BolumID"), QStringLiteral("Bölüm"))
             .lookup(&m_d->ZimmetAlanTable, QStringLiteral("id"), QStringLiteral("Adi")),
         GridColumn(QStringLiteral("MalzemeID"), QStringLiteral("Kategori"))
             .lookup(&m_d->MalzemeTable, QStringLiteral("id"), QStringLiteral("Adi")),
         GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama")),
         GridColumn(QStringLiteral("VerilisTarihi"), QStringLiteral("Veriliş Tarihi")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("iadeTarihi"), QStringLiteral("İade Tarihi")).formatted(ColumnFormat::Date)});

    // A detail's grid, navigator, dataset, navigator focus field and optional binder.
    struct Bag {
        DataGrid *g;
        DatasetNavigator *n;
        DatasetModel *k;
        const char *alan;
        FieldBinder *b;
    };
    // Advances, extras and annual leave have no binder and are edited in their grids; assets focus
    // MalzemeID.
    const Bag baglar[] = {
        {HareketGrid, HareketNav, &m_d->HareketTable, "Tarih", HareketBaglayici},
        {IzinGrid, IzinNav, &m_d->IzinTable, "Tarih", IzinBaglayici},
        {AvansGrid, AvansNav, &m_d->AvansTable, "Tarih", nullptr},
        {PrimGrid, PrimNav, &m_d->PrimTable, "Tarih", nullptr},
        {UcretGrid, UcretNav, &m_d->UcretTable, "Tarih", UcretBaglayici},
        {YillikIzinGrid, YillikIzinNav, &m_d->YillikIzinTable, "Tarih", nullptr},
        {ZimmetGrid, ZimmetNav, &m_d->PersonelMalzemeTable, "MalzemeID", ZimmetBaglayici},
    };
    for (const Bag &b : baglar) {
        b.g->setModel(b.k);
        b.n->setDataset(b.k);
        b.n->setGrid(b.g, qMax(0, b.k->fieldIndex(QLatin1String(b.alan))));
        if (b.b)
            b.b->setDataset(b.k);
    }
    // The reading grids are attached only when their feature is on, matching detaylar.
    if (m_d->Ayarlar.YemekHane)
        YemekGrid->setModel(&m_d->YemekHareketTable);
    if (m_d->Ayarlar.AccessKontrol)
        AccessGrid->setModel(&m_d->AccessHareketTable);
}

// ---------------------------------------------------------------------------------------------
void TPersonelForm::TabloFiltrele()
{
    // Before hazirla or after birak the search is ignored.
    if (!m_d || !m_d->Baglandi || !m_hazir)
        return;
    QString hata;
    // Replaces the card's filter group with the leaver choice, the search text and today's date.
    if (!m_d->PersonelTable.setSqlFilters(
            KartFiltresi, ListeFiltresi(AyrilanlariGizleBox->isChecked(), AraEdit->text(), bugun()), &hata))
        hataGoster(hata);
}

void TPersonelForm::AyrilanlariGizleBoxClick()
{
    // The file stores the opposite choice, whether to show all persons.
    ProgramAyarlari.IstenAyrilanlariGizle = AyrilanlariGizleBox->isChecked();
    if (!TumPersonelYaz(ayarlarDosyasi, !AyrilanlariGizleBox->isChecked()))
        hataGoster(QStringLiteral("Ayar yazılamadı: ") + ayarlarDosyasi);
    // The list is re-filtered with the new choice.
    TabloFiltrele();
}

void TPersonelForm::FiltreleButonClick()
{
    // Toggles the grid's own filter row, which can filter by the hidden master columns too.
    tv_Personel->setFilterRowVisible(!tv_Personel->isFilterRowVisible());
}

void TPersonelForm::tv_PersonelFocusedRecordChanged()
{
    // Recomputes the rights for the current person and applies them, then the master editors, then
    // the photo.
    if (!m_d || !m_d->Baglandi || !m_hazir)
        return;
    DatasetModel &p = m_d->PersonelTable;
    const int satir = p.currentRow();
    // An empty grouping field asks for rights with a null value; no current row gives default
    // rights.
    const QString grupAlani = GrupYetkisi::gruplamaAlani();
    m_yetkiler = satir < 0 ? PersonelDeposu::PersonelYetkileri{}
                           : PersonelYetkileriAl(grupAlani.isEmpty() ? QVariant() : p.value(satir, grupAlani));
    YetkileriUygula();
    PersonelBilgiSakla();
    resmiGoster();
}

// Applies m_yetkiler: personal-data and wage tabs, add and delete of persons, the writability of
// five detail datasets, and the action buttons.
void TPersonelForm::YetkileriUygula()
{
    const PersonelDeposu::PersonelYetkileri &y = m_yetkiler;
    const bool kisiVar = m_d && m_d->PersonelTable.currentRow() >= 0;
    // The personal-data panel: seen with its view right, changed with both.
    BilgiSayfalar->setTabVisible(BilgiSayfalar->indexOf(OzlukTab), y[OzlukGor]);
    for (const QString &alan : OzlukAlanlari())
        if (QWidget *e = PersonelBaglayici->editor(alan))
            PersonelBaglayici->setEditable(e, y.degistirir(OzlukGor, OzlukMudahale));
    // The wage tab is disabled rather than hidden.
    BilgiSayfalar->setTabEnabled(BilgiSayfalar->indexOf(UcretTab), y[UcretGor]);
    // A current tab that can no longer be used yields to the general page.
    if (!BilgiSayfalar->currentWidget() || !BilgiSayfalar->isTabEnabled(BilgiSayfalar->currentIndex()) ||
        !BilgiSayfalar->isTabVisible(BilgiSayfalar->currentIndex()))
        BilgiSayfalar->setCurrentWidget(GenelTab);

    // The delete archives the person: it needs the right.
    const bool yeni = kisiVar && m_d->PersonelTable.isInserted(m_d->PersonelTable.currentRow());
    // A new row cannot be deleted through archiving; the add right comes from EklemeYetkisiVar.
    PersonelNav->setIzinler(EklemeYetkisiVar(), y[PersonelDeposu::PersonelSil] && !yeni, true);

    if (!m_d)
        return;
    struct Izgara {
        DatasetModel *k;
        DatasetNavigator *n;
        FieldBinder *b;
        Yetki gor, degistir;
    };
    // Movements, leaves, advances, extras and wages; their change right is both view and change.
    const Izgara izgaralar[] = {
        {&m_d->HareketTable, HareketNav, HareketBaglayici, HareketGor, HareketMudahale},
        {&m_d->IzinTable, IzinNav, IzinBaglayici, IzinGor, IzinMudahale},
        {&m_d->AvansTable, AvansNav, nullptr, AvansGor, AvansMudahale},
        {&m_d->PrimTable, PrimNav, nullptr, PrimGor, PrimMudahale},
        {&m_d->UcretTable, UcretNav, UcretBaglayici, UcretGor, UcretMudahale},
    };
    for (const Izgara &i : izgaralar) {
        const bool degistir = y.degistirir(i.gor, i.degistir);
        // The same flag is passed three times.
        GrupYetkisi::uygula(*i.k, i.n, degistir, degistir, degistir);
        if (i.b)
            i.b->setEditable(degistir);
    }
    // Runs after the leave binder is set, narrowing the start and end times to hourly leaves.
    izinSaatleriniAyarla();
    const bool izinDegistir = y.degistirir(IzinGor, IzinMudahale);
    // Range leave also needs the leave change right; each button needs a saved person and its
    // hook.
    TarihlerArasiIzinButon->setEnabled(kisiVar && !yeni && izinDegistir && bool(TarihlerArasiIzinAc));
    YillikIzinUcretButon->setEnabled(kisiVar && !yeni && bool(YillikIzinUcretiVer));
    SilinenPersonelButon->setEnabled(m_d != nullptr);
    ParmakiziButon->setEnabled(kisiVar && !yeni && bool(ParmakiziKayitAc));
    KategoriEkleButon->setEnabled(bool(KomutCalistir));
    BolumEkleButon->setEnabled(bool(KomutCalistir));
}

// Start and end times are editable only with the leave change right and the hourly box checked;
// example: right present, box unchecked gives both read-only.
void TPersonelForm::izinSaatleriniAyarla()
{
    // The start and end times belong to an hourly leave only.
    const bool saatlik = SaatlikBox->isChecked();
    const bool degistir = m_yetkiler.degistirir(IzinGor, IzinMudahale);
    IzinBaglayici->setEditable(IzinBaslaEdit, degistir && saatlik);
    IzinBaglayici->setEditable(IzinBitisEdit, degistir && saatlik);
}

// Sets which master editors can be changed: all 17 with the change right or on a new person, and
// the grouping field locked on a saved person.
void TPersonelForm::PersonelBilgiSakla()
{
    if (!m_d)
        return;
    const DatasetModel &p = m_d->PersonelTable;
    const bool yeni = p.currentRow() >= 0 && p.isInserted(p.currentRow());
    // A new person is always typed in, even without the change right.
    const bool degistir = m_yetkiler[PersonelMudahale] || yeni;
    QWidget *const ana[] = {KartNoEdit,    KartNo2Edit,      SicilNoEdit,     AdiEdit,           SoyadiEdit,
                            UnvaniEdit,    GirisTarihiEdit,  CikisTarihiEdit, HesapGrupKoduEdit, KurumEdit,
                            DepartmanEdit, BolumEdit,        AltBolum1Edit,   AltBolum2Edit,     AltBolum3Edit,
                            NotlarMemo,    AyrilmaNedeniEdit};
    for (QWidget *e : ana)
        PersonelBaglayici->setEditable(e, degistir);
    // A photo needs a current person and the change right.
    ResimEkleButon->setEnabled(p.currentRow() >= 0 && degistir);
    // A user limited to groups cannot move a person out of them; a new person is given one of
    // them (the save checks the add right there).
    const QString grupAlani = GrupYetkisi::gruplamaAlani();
    if (!grupAlani.isEmpty() && !yeni)
        if (QWidget *e = PersonelBaglayici->editor(grupAlani))
            PersonelBaglayici->setEditable(e, false);
}

// Shows the current person's photo; the label is cleared first, so a missing, unreadable or
// failing photo leaves it blank.
void TPersonelForm::resmiGoster()
{
    ResimImage->clear();
    if (!m_d)
        return;
    const DatasetModel &p = m_d->PersonelTable;
    const QVariant id = p.fieldValue(QStringLiteral("ID"));
    // No current person, or one without an ID, shows no photo.
    if (id.isNull())
        return;
    QByteArray resim;
    QString hata;
    if (!ResimOku(m_d->Baglanti.db(), id, &resim, &hata)) {
        hataGoster(hata);
        return;
    }
    QPixmap pm;
    // An empty value or data that does not load as an image leaves the label blank.
    if (!resim.isEmpty() && pm.loadFromData(resim))
        ResimImage->setPixmap(pm);
}

// ---------------------------------------------------------------------------------------------
void TPersonelForm::YeniPersonel()
{
    // Appends a person on the general page, applies the new row's rights and puts the cursor on
    // the card number.
    if (!m_d || !m_hazir)
        return;
    if (!EklemeYetkisiVar()) {
        // Without the add right, the user is told so and nothing is appended.
        hataGoster(QStringLiteral("Personel ekleme yetkiniz yok."));
        return;
    }
    AnaSayfalar->setCurrentWidget(PersonelBilgiTab);
    BilgiSayfalar->setCurrentWidget(GenelTab);
    // A negative result means no row was appended.
    if (m_d->PersonelTable.appendRow() < 0)
        return;
    // Called directly so the new row's rights apply at once.
    tv_PersonelFocusedRecordChanged();
    // The six code combos are made editable for the new row.
    for (QWidget *e : {KurumEdit, DepartmanEdit, BolumEdit, AltBolum1Edit, AltBolum2Edit, AltBolum3Edit})
        PersonelBaglayici->setEditable(e, true);
    KartNoEdit->setFocus();
}

// Archives the current person after confirmation and after saving every pending row, then re-reads
// the list.
void TPersonelForm::PersonelSil()
{
    // Without the delete right nothing happens and nothing is shown.
    if (!m_d || !m_yetkiler[PersonelDeposu::PersonelSil])
        return;
    DatasetModel &p = m_d->PersonelTable;
    const int satir = p.currentRow();
    // A person not yet saved is not archived.
    if (satir < 0 || p.isInserted(satir))
        return;
    if (!Mesaj::soru(QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"), QStringLiteral("UYARI"), true,
                     this, Mesaj::Uyari))
        return;
    // A row typed on any tab is written first: it belongs in the archive, not left for a person
    // who is gone.
    if (!bekleyenleriKaydet())
        return;
    // The ID is read at the row current after the pending saves.
    const qint64 id = p.value(p.currentRow(), QStringLiteral("ID")).toLongLong();
    SilinenPersonelDeposu::Sonuc sonuc;
    // On failure each failed step's SQL and error go to the error memo, and one message gives the
    // code and text.
    if (!SilinenPersonelDeposu::Arsivle(m_d->Baglanti.db(), id, &sonuc)) {
        for (const SilinenPersonelDeposu::AdimHatasi &h : std::as_const(sonuc.hatalar))
            hataEkle(h.sql, h.hata);
        QString metin = QStringLiteral("Personel silinemedi. Hata =") + sonuc.hataKodu;
        if (!sonuc.hata.isEmpty())
            metin += QLatin1Char('\n') + sonuc.hata;
        hataGoster(metin);
        return;
    }
    QString hata;
    // The re-read takes the archived person out of the list.
    if (!p.refresh(&hata))
        hataGoster(hata);
}

// Saves pending rows first, then opens the deleted persons dialog modally on the same datasets.
void TPersonelForm::SilinenPersonelButonClick()
{
    if (!m_d || !bekleyenleriKaydet())
        return;
    TSilinenPersonelForm f(this, m_d);
    f.exec();
}

// Appends a failed step to the error memo between separator lines and shows the error button.
void TPersonelForm::hataEkle(const QString &sql, const QString &hata)
{
    for (const QString &satir : {QStringLiteral("---------------------------------------------"), sql,
                                 QStringLiteral(". . . . . . . . . . . . . . . . . . . . . . ."), hata})
        HataMemo->appendPlainText(satir);
    HataButon->setVisible(true);
}

bool TPersonelForm::eventFilter(QObject *nesne, QEvent *olay)
{
    // A double click on the memo hides it; returning true consumes the click.
    if (nesne == HataMemo->viewport() && olay->type() == QEvent::MouseButtonDblClick) {
        HataMemo->hide();
        return true;
    }
    return FormBase::eventFilter(nesne, olay);
}

// Fills the daily and hourly wage of the current wage row from its monthly wage and the person's
// wage group.
void TPersonelForm::TuretilmisUcretleriHesapla()
{
    if (!m_d)
        return;
    DatasetModel &u = m_d->UcretTable;
    const int satir = u.currentRow();
    // No wage row, or a read-only wage dataset, leaves the row alone.
    if (satir < 0 || u.isReadOnly())
        return;
    UcretGrubu grup;
    QString hata;
    // A failed read shows its error only when one is given.
    if (!UcretGrubuOku(m_d->Baglanti.db(), m_d->PersonelTable.fieldValue(QStringLiteral("HesapGrupKodu")), &grup,
                       &hata)) {
        if (!hata.isEmpty())
            hataGoster(hata);
        return;
    }
    // The monthly wage is passed as text; the two results are written into the row.
    const TuretilmisUcret t = TuretilmisUcretHesapla(u.value(satir, QStringLiteral("AylikUcreti")).toString(), grup);
    u.setValue(satir, QStringLiteral("SaatlikUcreti"), t.SaatlikUcreti);
    u.setValue(satir, QStringLiteral("GunlukUcreti"), t.GunlukUcreti);
}

// Applies a date button to the movements and leave datasets together, writing one range into both
// pages' editors.
void TPersonelForm::TarihButonu(bool hareket, TarihIslemi islem)
{
    if (!m_d)
        return;
    DateEdit *bas = hareket ? HareketFiltreBaslaEdit : IzinFiltreBaslaEdit;
    DateEdit *bit = hareket ? HareketFiltreBitisEdit : IzinFiltreBitisEdit;
    DateEdit *digerBas = hareket ? IzinFiltreBaslaEdit : HareketFiltreBaslaEdit;
    DateEdit *digerBit = hareket ? IzinFiltreBitisEdit : HareketFiltreBitisEdit;
    QList<DatasetModel::SqlFilter> filtre;
    // Tümü sends an empty filter list, which removes the date filter.
    if (islem != TarihIslemi::Tumu) {
        // Filtrele takes the pressed page's editors; the month buttons take this or last month
        // from today.
        TarihAraligi basilan{bas->value(), bit->value()};
        if (islem == TarihIslemi::BuAy)
            basilan = BuAy(bugun());
        else if (islem == TarihIslemi::GecenAy)
            basilan = GecenAy(bugun());
        // The range is combined with the other page's range, and the result is written into all
        // four editors.
        const TarihAraligi a = TarihleriEsitle(basilan, {digerBas->value(), digerBit->value()});
        for (DateEdit *e : {bas, digerBas})
            e->setValue(a.bas);
        for (DateEdit *e : {bit, digerBit})
            e->setValue(a.bit);
        filtre = TarihFiltresi(a);
    }
    QString hata;
    // Movements are filtered first; if that fails, leaves are not tried.
    for (DatasetModel *k : {&m_d->HareketTable, &m_d->IzinTable})
        if (!k->setSqlFilters(TarihFiltreGrubu, filtre, &hata)) {
            hataGoster(hata);
            return;
        }
}

// Writes a chosen JPEG file as the current person's photo, straight to the database, and shows it.
void TPersonelForm::ResimEkleButonClick()
{
    if (!m_d)
        return;
    DatasetModel &p = m_d->PersonelTable;
    if (p.currentRow() < 0)
        return;
    // Only .jpg files are offered; an empty path means the choice was cancelled.
    const QString yol =
        DosyaSecimi::ac(this, QStringLiteral("Resim Ekle"), QString(), QStringLiteral("Jpeg Resim Dosyaları (*.jpg)"));
    if (yol.isEmpty())
        return;
    QByteArray resim;
    QString hata;
    // The file is read before anything is saved, so a bad file changes nothing.
    if (!ResimDosyasiOku(yol, &resim, &hata)) {
        hataGoster(hata);
        return;
    }
    // The photograph is written at once: a new person is saved first.
    if (!PersonelNav->bekleyeniKaydet())
        return;
    const QVariant id = p.fieldValue(QStringLiteral("ID"));
    // A person still without an ID after saving gets no photo.
    if (id.isNull())
        return;
    if (!ResimYaz(m_d->Baglanti.db(), id, resim, &hata)) {
        hataGoster(hata);
        return;
    }
    // The photo is read back from the database to show it.
    resmiGoster();
}

// Opens fingerprint registration for the current person's card number, which must be numeric.
void TPersonelForm::ParmakiziButonClick()
{
    if (!m_d || !ParmakiziKayitAc)
        return;
    int no = 0;
    // A card number that KayitKartNo cannot turn into a number gives a warning instead.
    if (!KayitKartNo(m_d->PersonelTable.fieldValue(QStringLiteral("KartNo")).toString(), &no)) {
        Mesaj::uyari(QStringLiteral("Personel Kart numarası sayısal bir değer olmalı."), QString(), this);
        return;
    }
    ParmakiziKayitAc(this, no);
}

// Saves each navigator's pending row; navigators without a dataset are skipped, and the first
// failure stops with false.
bool TPersonelForm::bekleyenleriKaydet()
{
    for (DatasetNavigator *n : gezginler())
        if (n->dataset() && !n->bekleyeniKaydet())
            return false;
    return true;
}

void TPersonelForm::done(int sonuc)
{
    // The card does not close while a pending row cannot be saved.
    if (!bekleyenleriKaydet())
        return;
    FormBase::done(sonuc);
}

// Every error of the card is shown as an error message over the card.
void TPersonelForm::hataGoster(const QString &hata)
{
    Mesaj::hata(hata, QString(), this);
}
