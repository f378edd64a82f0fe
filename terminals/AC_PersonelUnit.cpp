/*
 * Builds the access-control personnel screen on a TDatalar module, either the one passed in or the
 * global Datalar. The left side holds a searchable person grid; the tabs hold the card data, the
 * door passes and the special permissions, bound through three FieldBinders. The constructor opens
 * the shared tables, fills the code lists and installs this screen's sort orders, and showEvent
 * applies the first filter and photo once. While the screen is open it holds a named filter on
 * PersonelTable and SQL orders on the pass and permission tables, and birak removes them. done
 * posts pending edits before releasing, and the destructor releases again if done was never
 * reached.
 */
#include "terminals/AC_PersonelUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/PersonelDeposu.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/SilinenPersonelDeposu.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/VeriIzgaraFormu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace PersonelDeposu;

namespace {

// The same key is passed to setSqlFilters in Filtrele and in birak, so the empty list set on close
// replaces exactly the filter this screen installed.
const QString kFiltre = QStringLiteral("accessPersonel");
const QString kSiralama = QStringLiteral("accessPersonel");

// A code list's rows as the items of a list (none first).
void doldur(QComboBox *c, DatasetModel &d, const QString &ad)
{
    // The table is opened on demand here, so the code tables used only for these lists need not be
    // in the constructor's open loop.
    if (!d.isOpen())
        d.open();
    // All rows are fetched first so that recordCount covers the whole table and no code is missing
    // from the list.
    d.fetchAll();
    c->clear();
    // The leading blank item carries a null QVariant, so a record with no code has a matching
    // entry and the user can clear the choice.
    c->addItem(QString(), QVariant());
    for (int r = 0; r < d.recordCount(); ++r)
        c->addItem(d.value(r, ad).toString(), d.value(r, QStringLiteral("id")));
}

} // namespace

// With no module passed and Datalar null, m_d stays null: the widgets are built but nothing is
// bound, and every slot returns early.
TAC_PersonelForm::TAC_PersonelForm(QWidget *parent, TDatalar *datalar)
    : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("AC_PersonelForm"));
    setWindowTitle(QStringLiteral("Access Kontrol Personel İşlemleri"));
    // AyrilanlariGizleBoxClick writes its setting to this file in the program folder.
    ayarlarDosyasi = ProgramFolder::file(QStringLiteral("Ayarlar.ini"));

    AraEdit = Adli(new QLineEdit(this), "AraEdit");
    AyrilanlariGizleBox =
        Adli(new QCheckBox(QStringLiteral(" İşten Ayrılanları Gösterme"), this), "AyrilanlariGizleBox");
    // The box starts from the program setting, but the filter it drives is first applied in
    // showEvent, not here.
    AyrilanlariGizleBox->setChecked(ProgramAyarlari.IstenAyrilanlariGizle);
    FiltreleButon = Adli(new QPushButton(QStringLiteral("Filtrele"), this), "FiltreleButon");
    FiltreleButon->setAutoDefault(false);
    PersonelGrid = Adli(new DataGrid(this), "PersonelGrid");
    PersonelGrid->setFilterRowVisible(false);
    PersonelGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The person grid is display-only: edits to a person go through the bound fields on the card
    // tab.
    PersonelGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PersonelGrid->setColumns(
        {GridColumn(QStringLiteral("ID")).hide(), GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")),
         GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")),
         GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")),
         GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).hide(),
         GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")),
         GridColumn(QStringLiteral("GirisTarihi"), QStringLiteral("İşe Giriş")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("CikisTarihi"), QStringLiteral("İşten Ayrılma")).formatted(ColumnFormat::Date)});
    PersonelNavigator = DuzenlemeNavigatoru(this, "PersonelNavigator");

    Sayfalar = Adli(new QTabWidget(this), "Sayfalar");
    BilgiSayfa = Adli(new QWidget(Sayfalar), "BilgiSayfa");
    HareketSayfa = Adli(new QWidget(Sayfalar), "HareketSayfa");
    OzelIzinSayfa = Adli(new QWidget(Sayfalar), "OzelIzinSayfa");
    Sayfalar->addTab(BilgiSayfa, QStringLiteral("Personel Bilgileri "));
    Sayfalar->addTab(HareketSayfa, QStringLiteral("Hareketler"));
    Sayfalar->addTab(OzelIzinSayfa, QStringLiteral("Özel İzinler"));

    // The card data.
    auto *bilgi = new QFormLayout;
    // Names the widget, adds it as a labelled row of the card form and returns the same pointer,
    // so each member keeps its concrete type (QLineEdit, DateEdit, QComboBox).
    const auto satir = [&](auto *w, const char *ad, const QString &etiket) {
        w->setObjectName(QLatin1String(ad));
        EtiketliSatir(bilgi, w, etiket);
        return w;
    };
    KartNoEdit = satir(new QLineEdit(BilgiSayfa), "KartNoEdit", QStringLiteral("   Kart No :"));
    KartNo2Edit = satir(new QLineEdit(BilgiSayfa), "KartNo2Edit", QStringLiteral("   Diğer Kart No :"));
    SicilNoEdit = satir(new QLineEdit(BilgiSayfa), "SicilNoEdit", QStringLiteral("   Sicili No :"));
    AdiEdit = satir(new QLineEdit(BilgiSayfa), "AdiEdit", QStringLiteral("   Adı :"));
    SoyadiEdit = satir(new QLineEdit(BilgiSayfa), "SoyadiEdit", QStringLiteral("   Soyadi :"));
    UnvaniEdit = satir(new QLineEdit(BilgiSayfa), "UnvaniEdit", QStringLiteral("   Ünvanı :"));
    GirisTarihiEdit = satir(new DateEdit(BilgiSayfa), "GirisTarihiEdit", QStringLiteral("   İşe Giriş Tarihi :"));
    CikisTarihiEdit = satir(new DateEdit(BilgiSayfa), "CikisTarihiEdit", QStringLiteral("   İşten Ayrılma Tarihi :"));
    HesapGrupKoduEdit = satir(new QComboBox(BilgiSayfa), "HesapGrupKoduEdit", QStringLiteral("   Hesap Grubu :"));
    KurumEdit = satir(new QComboBox(BilgiSayfa), "KurumEdit", QStringLiteral("   Kurum :"));
    DepartmanEdit = satir(new QComboBox(BilgiSayfa), "DepartmanEdit", QStringLiteral("   Departman :"));
    BolumEdit = satir(new QComboBox(BilgiSayfa), "BolumEdit", QStringLiteral("   Bölüm :"));
    AltBolum1Edit = satir(new QComboBox(BilgiSayfa), "AltBolum1Edit", QStringLiteral("   Diğer Kod 1 :"));
    AltBolum2Edit = satir(new QComboBox(BilgiSayfa), "AltBolum2Edit", QStringLiteral("   Diğer Kod 2 :"));
    AltBolum3Edit = satir(new QComboBox(BilgiSayfa), "AltBolum3Edit", QStringLiteral("   Diğer Kod 3 :"));
    ResimImage = Adli(new QLabel(BilgiSayfa), "ResimImage");
    ResimImage->setFrameShape(QFrame::Box);
    ResimImage->setScaledContents(true);
    // Because setScaledContents is on, a photo of any size is stretched to this fixed 140 x 175
    // box instead of resizing the layout.
    ResimImage->setFixedSize(140, 175);
    ResimEkleButon = Adli(new QPushButton(QStringLiteral("Resim Ekle"), BilgiSayfa), "ResimEkleButon");
    ResimEkleButon->setAutoDefault(false);
    auto *resim = new QVBoxLayout;
    resim->addWidget(ResimImage);
    resim->addWidget(ResimEkleButon);
    resim->addStretch(1);
    auto *bilgiDuzen = new QHBoxLayout(BilgiSayfa);
    bilgiDuzen->addLayout(bilgi, 1);
    bilgiDuzen->addLayout(resim);

    // The passes.
    HareketGrid = Adli(new DataGrid(HareketSayfa), "HareketGrid");
    HareketNavigator = DuzenlemeNavigatoru(HareketSayfa, "HareketNavigator");
    DevamsizlikEdit = Adli(new QComboBox(HareketSayfa), "DevamsizlikEdit");
    auto *hareket = new QVBoxLayout(HareketSayfa);
    hareket->addWidget(HareketGrid, 1);
    auto *hareketAlt = new QHBoxLayout;
    hareketAlt->addWidget(HareketNavigator);
    hareketAlt->addStretch(1);
    hareketAlt->addWidget(DevamsizlikEdit);
    hareket->addLayout(hareketAlt);

    // The special permissions.
    auto *ozel = new QFormLayout;
    OzelTarihindenEdit = Adli(new DateEdit(OzelIzinSayfa), "OzelTarihindenEdit");
    OzelTarihineEdit = Adli(new DateEdit(OzelIzinSayfa), "OzelTarihineEdit");
    BaslaSaatEdit = Adli(new QLineEdit(OzelIzinSayfa), "BaslaSaatEdit");
    BitisSaatEdit = Adli(new QLineEdit(OzelIzinSayfa), "BitisSaatEdit");
    CihazEdit = Adli(new QComboBox(OzelIzinSayfa), "CihazEdit");
    AdetEdit = Adli(new QLineEdit(OzelIzinSayfa), "AdetEdit");
    EtiketliSatir(ozel, OzelTarihindenEdit, QStringLiteral("Tarihinden :"));
    EtiketliSatir(ozel, OzelTarihineEdit, QStringLiteral("Tarihine :"));
    EtiketliSatir(ozel, BaslaSaatEdit, QStringLiteral("İzin başlangıç saati :"));
    EtiketliSatir(ozel, BitisSaatEdit, QStringLiteral("İzin bitiş saati :"));
    EtiketliSatir(ozel, CihazEdit, QStringLiteral("Cihaz :"));
    EtiketliSatir(ozel, AdetEdit, QStringLiteral("Adet :"));
    ParmakYetkiBox = Adli(new QCheckBox(QStringLiteral(" Parmak izi"), OzelIzinSayfa), "ParmakYetkiBox");
    KartYetkiBox = Adli(new QCheckBox(QStringLiteral(" Kart"), OzelIzinSayfa), "KartYetkiBox");
    SifreYetkiBox = Adli(new QCheckBox(QStringLiteral(" Şifre"), OzelIzinSayfa), "SifreYetkiBox");
    auto *kutular = new QHBoxLayout;
    kutular->addWidget(ParmakYetkiBox);
    kutular->addWidget(KartYetkiBox);
    kutular->addWidget(SifreYetkiBox);
    ozel->addRow(QString(), kutular);
    OzelIzinGrid = Adli(new DataGrid(OzelIzinSayfa), "OzelIzinGrid");
    OzelIzinNavigator = DuzenlemeNavigatoru(OzelIzinSayfa, "OzelIzinNavigator");
    auto *ozelDuzen = new QHBoxLayout(OzelIzinSayfa);
    auto *ozelSol = new QVBoxLayout;
    ozelSol->addLayout(ozel);
    ozelSol->addStretch(1);
    auto *ozelSag = new QVBoxLayout;
    ozelSag->addWidget(OzelIzinGrid, 1);
    ozelSag->addWidget(OzelIzinNavigator);
    ozelDuzen->addLayout(ozelSol);
    ozelDuzen->addLayout(ozelSag, 1);

    auto *sol = new QWidget(this);
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    auto *ara = new QFormLayout;
    EtiketliSatir(ara, AraEdit, QStringLiteral("    Personel Ara :"));
    solDuzen->addLayout(ara);
    auto *kutuSatiri = new QHBoxLayout;
    kutuSatiri->addWidget(AyrilanlariGizleBox);
    kutuSatiri->addStretch(1);
    kutuSatiri->addWidget(FiltreleButon);
    solDuzen->addLayout(kutuSatiri);
    solDuzen->addWidget(PersonelGrid, 1);
    solDuzen->addWidget(PersonelNavigator);
    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(Sayfalar);
    // The tab side takes twice the extra width of the person list when the splitter grows; 520 and
    // 580 add up to the 1100 pixel window width set below.
    bolucu->setStretchFactor(1, 2);
    bolucu->setSizes({520, 580});
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu);
    resize(1100, 620);

    PersonelBaglayici = new FieldBinder(this);
    OzelIzinBaglayici = new FieldBinder(this);
    GrupBaglayici = new FieldBinder(this);
    // The person list is re-filtered on every keystroke in the search field, not on Return.
    connect(AraEdit, &QLineEdit::textChanged, this, &TAC_PersonelForm::Filtrele);
    connect(AyrilanlariGizleBox, &QCheckBox::clicked, this, &TAC_PersonelForm::AyrilanlariGizleBoxClick);
    connect(FiltreleButon, &QPushButton::clicked, this, &TAC_PersonelForm::FiltreleButonClick);
    connect(ResimEkleButon, &QPushButton::clicked, this, &TAC_PersonelForm::ResimEkleButonClick);
    // Everything below needs the data module, so without it the form stays an unbound shell.
    if (!m_d)
        return;

    TDatalar &d = *m_d;
    // Each shared table is opened only when it is closed, so a table already open for another
    // screen is left as it is.
    for (DatasetModel *k : {&d.PersonelTable, &d.AccessCihazTable, &d.AccessKapiTable, &d.AccessHareketTable,
                            &d.AC_OzelIzinTable, &d.GrupTable, &d.BordroAlanTable})
        if (!k->isOpen())
            k->open();
    doldur(HesapGrupKoduEdit, d.GrupTable, QStringLiteral("GrupAdi"));
    // The company, department, section and other-code tables are not in the loop above; doldur
    // opens them when needed.
    doldur(KurumEdit, d.SirketTable, QStringLiteral("Adi"));
    doldur(DepartmanEdit, d.DepartmanTable, QStringLiteral("Adi"));
    doldur(BolumEdit, d.BolumTable, QStringLiteral("Adi"));
    doldur(AltBolum1Edit, d.DigerKod1Table, QStringLiteral("Adi"));
    doldur(AltBolum2Edit, d.DigerKod2Table, QStringLiteral("Adi"));
    doldur(AltBolum3Edit, d.DigerKod3Table, QStringLiteral("Adi"));
    doldur(DevamsizlikEdit, d.BordroAlanTable, QStringLiteral("BordroAdi"));
    // Device items carry CihazNo rather than id as their data, which matches the CihazID lookups
    // in both grids that map CihazNo to Adi.
    d.AccessCihazTable.fetchAll();
    CihazEdit->addItem(QString(), QVariant());
    for (int r = 0; r < d.AccessCihazTable.recordCount(); ++r)
        CihazEdit->addItem(d.AccessCihazTable.value(r, QStringLiteral("Adi")).toString(),
                           d.AccessCihazTable.value(r, QStringLiteral("CihazNo")));

    // A hand entry's time in the hand-edit colour: blue with [Ayarlar] FB 1, else red.
    const auto elle = [this](const QAbstractItemModel &m, int satir) {
        // An invalid QColor leaves the cell in the grid's normal colour; this applies when the
        // model is not a DatasetModel or when ElleGiris is 0 or negative.
        const auto *k = qobject_cast<const DatasetModel *>(&m);
        if (!k || k->value(satir, QStringLiteral("ElleGiris")).toInt() <= 0)
            return QColor();
        return ProgramAyarlari.FB == 1 ? QColor(Qt::blue) : QColor(Qt::red);
    };
    // Pairs a stored value with its display text: 1 shows as Giriş and 2 as Çıkış.
    const QList<QPair<QVariant, QString>> girisCikis = {{1, QStringLiteral("Giriş")}, {2, QStringLiteral("Çıkış")}};
    HareketGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay),
         GridColumn(QStringLiteral("Saat"), QStringLiteral("Saat")).formatted(ColumnFormat::Time).colored(elle),
         GridColumn(QStringLiteral("GirisIzin"), QStringLiteral("Durum"))
             .lookup({{1, QStringLiteral("İzin verildi")}, {2, QStringLiteral("İzin verilmedi")}}),
         GridColumn(QStringLiteral("CihazID"), QStringLiteral("Cihaz"))
             .lookup(&d.AccessCihazTable, QStringLiteral("CihazNo"), QStringLiteral("Adi")),
         GridColumn(QStringLiteral("KapiID"), QStringLiteral("Kapı"))
             .lookup(&d.AccessKapiTable, QStringLiteral("id"), QStringLiteral("KapiAdi")),
         GridColumn(QStringLiteral("GirisCikisDurum"), QStringLiteral("Gir/Çık")).lookup(girisCikis),
         GridColumn(QStringLiteral("Mesaj"), QStringLiteral("Açıklama"))
             .lookup({{1, QStringLiteral("Geçiş İzni Verildi")},
                      {2, QStringLiteral("İzin verilmedi")},
                      {3, QStringLiteral("Kapıdan Geçiş Yetkisi Yok")},
                      {4, QStringLiteral("Yeterli Geçiş Hakkı Yok")},
                      {5, QStringLiteral("Tanımsız Personel")},
                      {6, QStringLiteral("Anti Pass Back ")},
                      {9, QStringLiteral("Tarih hatası")},
                      {10, QStringLiteral("Tanımsız Cihaz")},
                      {11, QStringLiteral("Kapı Dolu")}}),
         GridColumn(QStringLiteral("ElleGiris"), QStringLiteral("EM")).hide()});
    OzelIzinGrid->setColumns(
        {GridColumn(QStringLiteral("Tarihinden"), QStringLiteral("Tarihinden")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("Tarihine"), QStringLiteral("Tarihine")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("BaslaSaat"), QStringLiteral("Başla")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("BitisSaat"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("CihazID"), QStringLiteral("Cihaz"))
             .lookup(&d.AccessCihazTable, QStringLiteral("CihazNo"), QStringLiteral("Adi")),
         GridColumn(QStringLiteral("Adet"), QStringLiteral("Adet"))});
    // Newest first, while this screen is open.
    d.AccessHareketTable.setSqlOrder(QStringLiteral("`Tarih` DESC, `Saat` DESC"));
    // Both orders are cleared in birak, because these table objects are shared with other screens.
    d.AC_OzelIzinTable.setSqlOrder(QStringLiteral("`Tarihinden` DESC, `Tarihine` DESC"));

    PersonelGrid->setModel(&d.PersonelTable);
    PersonelNavigator->setDataset(&d.PersonelTable);
    // fieldIndex gives a negative index when the column is missing; std::max turns that into
    // column 0, so setGrid always gets a valid column.
    PersonelNavigator->setGrid(PersonelGrid, std::max(0, d.PersonelTable.fieldIndex(QStringLiteral("KartNo"))));
    // The navigator's delete action is replaced, so delete goes through PersonelSil's archive path
    // rather than a plain row delete.
    PersonelNavigator->setIslem(DatasetNavigator::Sil, [this] { PersonelSil(); });
    HareketGrid->setModel(&d.AccessHareketTable);
    HareketNavigator->setDataset(&d.AccessHareketTable);
    HareketNavigator->setGrid(HareketGrid, std::max(0, d.AccessHareketTable.fieldIndex(QStringLiteral("Tarih"))));
    OzelIzinGrid->setModel(&d.AC_OzelIzinTable);
    OzelIzinNavigator->setDataset(&d.AC_OzelIzinTable);
    OzelIzinNavigator->setGrid(OzelIzinGrid, std::max(0, d.AC_OzelIzinTable.fieldIndex(QStringLiteral("Tarihinden"))));

    PersonelBaglayici->setDataset(&d.PersonelTable);
    PersonelBaglayici->bind(KartNoEdit, QStringLiteral("KartNo"));
    PersonelBaglayici->bind(KartNo2Edit, QStringLiteral("KartNo2"));
    PersonelBaglayici->bind(SicilNoEdit, QStringLiteral("SicilNo"));
    PersonelBaglayici->bind(AdiEdit, QStringLiteral("Adi"));
    PersonelBaglayici->bind(SoyadiEdit, QStringLiteral("Soyadi"));
    PersonelBaglayici->bind(UnvaniEdit, QStringLiteral("Unvani"));
    PersonelBaglayici->bind(GirisTarihiEdit, QStringLiteral("GirisTarihi"));
    PersonelBaglayici->bind(CikisTarihiEdit, QStringLiteral("CikisTarihi"));
    PersonelBaglayici->bind(HesapGrupKoduEdit, QStringLiteral("HesapGrupKodu"));
    PersonelBaglayici->bind(KurumEdit, QStringLiteral("Kurum"));
    PersonelBaglayici->bind(DepartmanEdit, QStringLiteral("Departman"));
    PersonelBaglayici->bind(BolumEdit, QStringLiteral("Bolum"));
    PersonelBaglayici->bind(AltBolum1Edit, QStringLiteral("AltBolum1"));
    PersonelBaglayici->bind(AltBolum2Edit, QStringLiteral("AltBolum2"));
    PersonelBaglayici->bind(AltBolum3Edit, QStringLiteral("AltBolum3"));
    OzelIzinBaglayici->setDataset(&d.AC_OzelIzinTable);
    OzelIzinBaglayici->bind(OzelTarihindenEdit, QStringLiteral("Tarihinden"));
    OzelIzinBaglayici->bind(OzelTarihineEdit, QStringLiteral("Tarihine"));
    OzelIzinBaglayici->bindTime(BaslaSaatEdit, QStringLiteral("BaslaSaat"));
    OzelIzinBaglayici->bindTime(BitisSaatEdit, QStringLiteral("BitisSaat"));
    OzelIzinBaglayici->bind(CihazEdit, QStringLiteral("CihazId"));
    OzelIzinBaglayici->bind(AdetEdit, QStringLiteral("Adet"));
    OzelIzinBaglayici->bind(ParmakYetkiBox, QStringLiteral("ParmakYetki"));
    OzelIzinBaglayici->bind(KartYetkiBox, QStringLiteral("KartYetki"));
    OzelIzinBaglayici->bind(SifreYetkiBox, QStringLiteral("SifreYetki"));
    GrupBaglayici->setDataset(&d.GrupTable);
    // This binder follows GrupTable's current row, so the list edits DevamsizlikID of whichever
    // group row is current.
    GrupBaglayici->bind(DevamsizlikEdit, QStringLiteral("DevamsizlikID"));
    // Each move to another person reloads the photo and updates the Resim Ekle button.
    connect(&d.PersonelTable, &DatasetModel::currentChanged, this, &TAC_PersonelForm::resmiGoster);
}

TAC_PersonelForm::~TAC_PersonelForm()
{
    // Calling birak is safe after done, because the first call sets m_d to null and the second
    // returns at once.
    birak();
}

void TAC_PersonelForm::birak()
{
    if (!m_d)
        return;
    // The binders are detached before the table settings are reset, so no widget is still tied to
    // a table the screen no longer owns.
    for (FieldBinder *b : {PersonelBaglayici, OzelIzinBaglayici, GrupBaglayici})
        b->setDataset(nullptr);
    // The datasets are shared: this screen's filter and order go with it.
    m_d->PersonelTable.setSqlFilters(kFiltre, {});
    m_d->AccessHareketTable.setSqlOrder(QString());
    m_d->AC_OzelIzinTable.setSqlOrder(QString());
    // With m_d null, birak and every slot that checks it do nothing from here on.
    m_d = nullptr;
}

void TAC_PersonelForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // The first filter and photo wait for the first show and run only once; later shows keep the
    // filter the user set.
    if (!m_gosterildi) {
        m_gosterildi = true;
        Filtrele();
        resmiGoster();
    }
}

void TAC_PersonelForm::Filtrele()
{
    if (!m_d)
        return;
    QString hata;
    // The filter is built from the hide-leavers box, the search text and today's date. If
    // setSqlFilters fails, only its error text is shown.
    if (!m_d->PersonelTable.setSqlFilters(
            kFiltre, ListeFiltresi(AyrilanlariGizleBox->isChecked(), AraEdit->text(), QDate::currentDate()), &hata))
        Mesaj::hata(hata, QString(), this);
}

void TAC_PersonelForm::AyrilanlariGizleBoxClick()
{
    // The ini value is the inverse of the box: a checked box (hide leavers) writes TumPersonel
    // false. A write failure is reported, but the in-memory setting and the filter are still
    // updated.
    if (!TumPersonelYaz(ayarlarDosyasi, !AyrilanlariGizleBox->isChecked()))
        Mesaj::hata(QStringLiteral("Ayarlar dosyasına yazılamadı: %1").arg(ayarlarDosyasi), QString(), this);
    ProgramAyarlari.IstenAyrilanlariGizle = AyrilanlariGizleBox->isChecked();
    Filtrele();
}

void TAC_PersonelForm::FiltreleButonClick()
{
    // Each click flips the grid's filter row between shown and hidden.
    PersonelGrid->setFilterRowVisible(!PersonelGrid->isFilterRowVisible());
}

void TAC_PersonelForm::resmiGoster()
{
    // The label is cleared first, so a previous person's photo never stays on screen when there is
    // no row, no ID, a read error or no image.
    ResimImage->clear();
    if (!m_d)
        return;
    const QVariant id = m_d->PersonelTable.fieldValue(QStringLiteral("ID"));
    // A row without an ID, such as a new unsaved one, disables Resim Ekle, because the photo is
    // stored against the ID.
    ResimEkleButon->setEnabled(!id.isNull() && id.isValid());
    if (id.isNull() || !id.isValid())
        return;
    QByteArray resim;
    QString hata;
    if (!ResimOku(m_d->Baglanti.db(), id, &resim, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    QPixmap pm;
    // Empty data, or bytes QPixmap cannot decode, leave the label blank without a message.
    if (!resim.isEmpty() && pm.loadFromData(resim))
        ResimImage->setPixmap(pm);
}

void TAC_PersonelForm::ResimEkleButonClick()
{
    // Nothing happens without a current person; the file dialog is only offered when a row exists.
    if (!m_d || m_d->PersonelTable.currentRow() < 0)
        return;
    const QString yol =
        DosyaSecimi::ac(this, QStringLiteral("Resim Ekle"), QString(), QStringLiteral("Jpeg Resim Dosyaları (*.jpg)"));
    if (yol.isEmpty())
        return;
    QByteArray resim;
    QString hata;
    if (!ResimDosyasiOku(yol, &resim, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    // The photograph is written at once: a new person is saved first.
    if (!PersonelNavigator->bekleyeniKaydet())
        return;
    const QVariant id = m_d->PersonelTable.fieldValue(QStringLiteral("ID"));
    // If the ID is still null after saving, there is no key to store the photo under.
    if (id.isNull())
        return;
    if (!ResimYaz(m_d->Baglanti.db(), id, resim, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    // The photo is reloaded from the database, so the label shows what was stored rather than the
    // chosen file.
    resmiGoster();
}

void TAC_PersonelForm::PersonelSil()
{
    if (!m_d)
        return;
    DatasetModel &p = m_d->PersonelTable;
    const int satir = p.currentRow();
    if (satir < 0)
        return;
    // A row that was inserted but never saved is cancelled without asking, because there is
    // nothing in the database to archive.
    if (p.isInserted(satir)) {
        p.cancel(satir);
        return;
    }
    // The name goes into the question; it is trimmed so that a missing first or last name does not
    // leave stray spaces.
    const QString ad = QStringLiteral("%1 %2").arg(p.value(satir, QStringLiteral("Adi")).toString(),
                                                   p.value(satir, QStringLiteral("Soyadi")).toString());
    if (!Mesaj::soru(
            QStringLiteral("%1 silinecek (silinen personel arşivine taşınır). Emin misiniz?").arg(ad.trimmed()),
            QStringLiteral("Onay"), true, this))
        return;
    SilinenPersonelDeposu::Sonuc s;
    // Archiving goes through SilinenPersonelDeposu with the ID as a 64-bit integer. The message
    // uses the error text, or the error code when the text is empty.
    if (!SilinenPersonelDeposu::Arsivle(m_d->Baglanti.db(), p.value(satir, QStringLiteral("ID")).toLongLong(), &s)) {
        Mesaj::hata(QStringLiteral("Personel silinemedi. Hata =%1").arg(s.hata.isEmpty() ? s.hataKodu : s.hata),
                    QString(), this);
        return;
    }
    // The list is reloaded from the database so the archived person drops out of the grid.
    p.refresh();
}

void TAC_PersonelForm::done(int sonuc)
{
    if (m_d) {
        // Passes and permissions are posted before persons. The first failure shows its error and
        // keeps the form open, and the remaining tables are left unposted.
        for (DatasetModel *k : {&m_d->AccessHareketTable, &m_d->AC_OzelIzinTable, &m_d->PersonelTable}) {
            QString hata;
            if (!k->postPending(&hata)) {
                Mesaj::hata(hata, QString(), this);
                return;
            }
        }
    }
    // The shared tables are released before the base class closes, so the filter and orders go
    // away even if the dialog object lives on.
    birak();
    FormBase::done(sonuc);
}
