/*
 * Holds the "Çalışma Parametre Ayarları" dialog: six tab pages that edit the rule tables of a
 * TDatalar. Each page starts as an empty placeholder and is built the first time it becomes
 * current. While building, gridVeNavigator and yeniBinder record every navigator and binder in the
 * form. secenekleriDoldur and BagimliAlanlar use these records to refill combo boxes and switch
 * dependent fields after page changes, edits and showing, and done saves every pending edit before
 * closing. Each button action saves its page's pending edit first, calls PlanDeposu or Puantaj,
 * and then refreshes the datasets it touched. The wage update runs on a BackgroundRunner.
 */
#include "attendance/PlanUnit.h"

#include "attendance/EkHesapUnit.h"
#include "attendance/PlanDeposu.h"
#include "attendance/PuantajYuvarlamaKayit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Replaces a box's items: each pair becomes an item with the text shown and the code as its item
// data.
void SecenekleriKoy(QComboBox *kutu, const QList<QPair<QVariant, QString>> &secenekler)
{
    kutu->clear();
    for (const auto &[kod, metin] : secenekler)
        kutu->addItem(metin, kod);
}

// A code list of a dataset as choices, with an empty choice first (no code).
QList<QPair<QVariant, QString>> KodListesi(DatasetModel &veri, const QString &anahtar, const QString &metin)
{
    // The first choice has a null code and an empty text, so a field can be left with no code.
    QList<QPair<QVariant, QString>> l = {{QVariant(), QString()}};
    // A closed dataset yields only the empty choice.
    if (!veri.isOpen())
        return l;
    // Fetches every record, so the choices include all of them and not only the rows read so far.
    veri.fetchAll();
    // A record still being inserted is not offered as a choice.
    for (int r = 0; r < veri.recordCount(); ++r)
        if (!veri.isInserted(r))
            l.append({veri.value(r, anahtar), veri.value(r, metin).toString()});
    return l;
}

// Places a caption in column `sutun` and the control in the next column. The caption's name is the
// control's name without a trailing "Edit" or "Box", plus "Label", so "GrupAdiEdit" gives
// "GrupAdiLabel". The caption becomes the control's buddy, and it is returned so callers can hide
// it or disable it together with the control.
QLabel *Etiket(QGridLayout *l, int satir, int sutun, QWidget *kontrol, const QString &metin)
{
    auto *e = new QLabel(metin, kontrol->parentWidget());
    QString ad = kontrol->objectName();
    for (const char *son : {"Edit", "Box"})
        if (ad.endsWith(QLatin1String(son)))
            ad.chop(int(qstrlen(son)));
    e->setObjectName(ad + QStringLiteral("Label"));
    e->setBuddy(kontrol);
    l->addWidget(e, satir, sutun);
    l->addWidget(kontrol, satir, sutun + 1);
    return e;
}

} // namespace

// A null `datalar` falls back to the global Datalar; either way a TDatalar is required.
TPlanForm::TPlanForm(QWidget *parent, TDatalar *datalar) : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    Q_ASSERT(m_d);
    setObjectName(QStringLiteral("PlanForm"));
    setWindowTitle(QStringLiteral("Çalışma Parametre Ayarları"));

    SayfaKontrol = Adli(new QTabWidget(this), "SayfaKontrol");
    // Each page is built when it is first shown: the screen opens with one.
    const auto bosSayfa = [this](const char *ad, QWidget *(TPlanForm::*kurucu)()) {
        // Each placeholder gets an empty layout, and sayfayiKur later adds the built content to
        // it.
        auto *sayfa = Adli(new QWidget(this), ad);
        auto *l = new QVBoxLayout(sayfa);
        l->setContentsMargins(0, 0, 0, 0);
        // The page and its builder are queued together; sayfayiKur removes the entry when it runs
        // the builder.
        m_kurulacaklar.append({sayfa, kurucu});
        return sayfa;
    };
    BordroTanimTab = bosSayfa("BordroTanimTab", &TPlanForm::bordroSayfasi);
    GrupTanimTab = bosSayfa("GrupTanimTab", &TPlanForm::grupSayfasi);
    GunlukTab = bosSayfa("GunlukTab", &TPlanForm::gunlukSayfasi);
    YuvarlamaTab = bosSayfa("YuvarlamaTab", &TPlanForm::yuvarlamaSayfasi);
    TatilTanimTab = bosSayfa("TatilTanimTab", &TPlanForm::tatilSayfasi);
    VardiyaTab = bosSayfa("VardiyaTab", &TPlanForm::vardiyaSayfasi);
    SayfaKontrol->addTab(BordroTanimTab, QStringLiteral("Bordro Alan Tanımları"));
    SayfaKontrol->addTab(GrupTanimTab, QStringLiteral("Çalışma Grup Parametreleri"));
    SayfaKontrol->addTab(GunlukTab, QStringLiteral("Günlük Vardiya Parametreleri"));
    SayfaKontrol->addTab(YuvarlamaTab, QStringLiteral("Giriş Çıkış Yuvarlamaları"));
    SayfaKontrol->addTab(TatilTanimTab, QStringLiteral("Tatil ve İzin Tanımları"));
    SayfaKontrol->addTab(VardiyaTab, QStringLiteral("Vardiya Tanımları"));

    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    KapatButon->setAutoDefault(false);
    // Beside the pages, which are closed while the wages are being updated.
    UcretBar = Adli(new QProgressBar(this), "UcretBar");
    // Hidden until UcretGuncelleButonClick starts an update, and hidden again when that update
    // finishes.
    UcretBar->setVisible(false);
    auto *alt = new QHBoxLayout;
    alt->addWidget(UcretBar, 1);
    alt->addStretch(1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(SayfaKontrol, 1);
    duzen->addLayout(alt);
    resize(1040, 680);

    // Closing goes through done, which saves every pending edit first.
    connect(KapatButon, &QPushButton::clicked, this, &TPlanForm::accept);
    // The choices follow the code lists edited on the other pages.
    connect(SayfaKontrol, &QTabWidget::currentChanged, this, [this] {
        // Builds the new page on its first visit. The choices are then refilled, because the
        // page's boxes may be new, or the code lists behind them may have been edited on another
        // page.
        sayfayiKur(SayfaKontrol->currentWidget());
        secenekleriDoldur();
        BagimliAlanlar();
    });
    // The wages of a large workforce take a while: on a worker, the pages closed meanwhile.
    UcretRunner = new BackgroundRunner(this);
    // The runner is given the connection's name. The job takes its database from the run context
    // (c.db()), not from m_d->Baglanti.
    UcretRunner->setObjectName(QStringLiteral("UcretRunner"));
    UcretRunner->setConnection(m_d->Baglanti.ad);
    UcretRunner->setProgressBar(UcretBar);
    // The pages and the close button are handed to the runner as the inputs of a running update.
    UcretRunner->setInputs({SayfaKontrol, KapatButon});
    setRunner(UcretRunner);
    // Runs after the currentChanged connection exists. When it moves to another page, that handler
    // already builds the page.
    yetkileriUygula();
    // Builds the opening page when yetkileriUygula left the first page current and no change
    // signal fired; otherwise the page is already built and this does nothing.
    sayfayiKur(SayfaKontrol->currentWidget());
    secenekleriDoldur();
    BagimliAlanlar();
}

void TPlanForm::sayfayiKur(QWidget *sayfa)
{
    // Looks the page up in the queue; a page that is not queued (unknown, or already built) is
    // left as it is.
    for (qsizetype i = 0; i < m_kurulacaklar.size(); ++i) {
        if (m_kurulacaklar[i].first != sayfa)
            continue;
        // The entry is removed before its builder runs, so each builder runs at most once.
        const auto kurucu = m_kurulacaklar.takeAt(i).second;
        sayfa->layout()->addWidget((this->*kurucu)());
        return;
    }
}

TPlanForm::~TPlanForm() = default;

// ---- building the pages -------------------------------------------------------------------

QWidget *TPlanForm::gridVeNavigator(DataGrid *&grid, DatasetNavigator *&navigator, DatasetModel &veri,
                                    const char *gridAdi, const char *navigatorAdi, const GridColumns &sutunlar,
                                    const char *duzenlenenAlan)
{
    // Builds a grid and its navigator over one dataset, writing both through the reference
    // parameters into the page's members. The navigator is recorded for bekleyenleriKaydet, and
    // every failed post of the dataset is shown through hata.
    auto *kutu = new QWidget(this);
    grid = Adli(new DataGrid(kutu), gridAdi);
    grid->setColumns(sutunlar);
    grid->setModel(&veri);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    navigator = Adli(new DatasetNavigator(kutu), navigatorAdi);
    navigator->setGorunenDugmeler(DatasetNavigator::Hepsi);
    navigator->setDataset(&veri);
    // Passes the index of `duzenlenenAlan`, or 0 when the dataset has no such field and fieldIndex
    // is below 0.
    navigator->setGrid(grid, qMax(0, veri.fieldIndex(QLatin1String(duzenlenenAlan))));
    m_navigatorler << navigator;
    connect(&veri, &DatasetModel::postFailed, this, [this](int, const QString &e) { hata(e); });
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid, 1);
    l->addWidget(navigator);
    return kutu;
}

// Records the binder, so secenekleriDoldur refreshes it and binder() can find it by its dataset.
FieldBinder *TPlanForm::yeniBinder(DatasetModel &veri)
{
    auto *b = new FieldBinder(this);
    b->setDataset(&veri);
    m_binderlar << b;
    return b;
}

// Gives the first recorded binder on `veri`, or nullptr while the page that creates it is not
// built.
FieldBinder *TPlanForm::binder(DatasetModel *veri) const
{
    for (FieldBinder *b : m_binderlar)
        if (b && b->dataset() == veri)
            return b;
    return nullptr;
}

QWidget *TPlanForm::bordroSayfasi()
{
    auto *sayfa = new QWidget(this);
    // The grid columns are read-only; a record is edited through the panel's bound fields.
    DatasetModel &veri = m_d->BordroAlanTable;
    QWidget *liste =
        gridVeNavigator(BordroGrid, BordroNavigator, veri, "BordroGrid", "BordroNavigator",
                        {GridColumn(QStringLiteral("id"), QStringLiteral("Kod")).readOnly().width(60),
                         GridColumn(QStringLiteral("BordroAdi"), QStringLiteral("Bordro Alanı")).readOnly()},
                        "BordroAdi");
    auto *panel = Adli(new QGroupBox(QStringLiteral("Bordro Alanları"), sayfa), "BordroPanel");
    BordroKoduEdit = Adli(new QLineEdit(panel), "BordroKoduEdit");
    BordroAdiEdit = Adli(new QLineEdit(panel), "BordroAdiEdit");
    BordroAdiEdit->setMaxLength(30);
    BordroTipiEdit = Adli(new QComboBox(panel), "BordroTipiEdit");
    // Fixed type codes 1–6, stored in BordroTipi; secenekleriDoldur never replaces them.
    SecenekleriKoy(BordroTipiEdit, {{1, QStringLiteral("NORMAL ÇALIŞMA")},
                                    {2, QStringLiteral("DİĞER NORMAL MESAİLER")},
                                    {3, QStringLiteral("SADECE ÜCRET TAKİBİ")},
                                    {4, QStringLiteral("ÜCRET HESABI BİLGİ AMAÇLI YAPILIR")},
                                    {5, QStringLiteral("FAZLA MESAİ ")},
                                    {6, QStringLiteral("DİĞER ALANLAR")}});
    auto *form = new QGridLayout(panel);
    Etiket(form, 0, 0, BordroKoduEdit, QStringLiteral("Bordro Kodu"));
    Etiket(form, 1, 0, BordroAdiEdit, QStringLiteral("Bordro Alan Adı"));
    Etiket(form, 2, 0, BordroTipiEdit, QStringLiteral("Tipi"));
    form->setRowStretch(3, 1);
    FieldBinder *b = yeniBinder(veri);
    b->bind(BordroKoduEdit, QStringLiteral("id"));
    b->bind(BordroAdiEdit, QStringLiteral("BordroAdi"));
    b->bind(BordroTipiEdit, QStringLiteral("BordroTipi"));
    // A new record puts the cursor in its code field.
    connect(BordroNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this,
            [this] { BordroKoduEdit->setFocus(); });
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(liste, 1);
    l->addWidget(panel, 2);
    return sayfa;
}

QWidget *TPlanForm::grupSayfasi()
{
    auto *sayfa = new QWidget(this);
    auto *panel = Adli(new QGroupBox(QStringLiteral("Çalışma Grubu Tanımları"), sayfa), "GrupPanel");
    QWidget *liste = gridVeNavigator(
        GrupGrid, GrupNavigator, m_d->GrupTable, "GrupGrid", "GrupNavigator",
        {GridColumn(QStringLiteral("GrupAdi"), QStringLiteral("Çalışma Grupları")).readOnly()}, "GrupAdi");
    // The group's settings, weekly plans and special plans are sub-tabs beside the group list.
    GrupSayfalari = Adli(new QTabWidget(panel), "GrupSayfalari");
    GrupAyarTab = Adli(grupAyarSayfasi(), "GrupAyarTab");
    HaftalikPlanTab = Adli(haftalikPlanSayfasi(), "HaftalikPlanTab");
    // Special plans are edited directly in their grid: date and shift group, with the shift
    // group's name looked up in VardiyaTable.
    OzelPlanTab =
        Adli(gridVeNavigator(
                 OzelPlanGrid, OzelPlanNavigator, m_d->GrupOzelPlanTable, "OzelPlanGrid", "OzelPlanNavigator",
                 {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date).width(110),
                  GridColumn(QStringLiteral("VardiyaID"), QStringLiteral("Vardiya Adı"))
                      .lookup(&m_d->VardiyaTable, QStringLiteral("ID"), QStringLiteral("aciklama"))},
                 "Tarih"),
             "OzelPlanTab");
    GrupSayfalari->addTab(GrupAyarTab, QStringLiteral("Grup Ayarları"));
    GrupSayfalari->addTab(HaftalikPlanTab, QStringLiteral("Haftalık Planlar"));
    GrupSayfalari->addTab(OzelPlanTab, QStringLiteral("Özel Planlar"));
    // Adding a group brings up its settings sub-tab and puts the cursor in the name field.
    connect(GrupNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this, [this] {
        SayfaKontrol->setCurrentWidget(GrupTanimTab);
        GrupSayfalari->setCurrentWidget(GrupAyarTab);
        GrupAdiEdit->setFocus();
    });
    auto *pl = new QHBoxLayout(panel);
    pl->addWidget(liste, 1);
    pl->addWidget(GrupSayfalari, 3);
    auto *l = new QVBoxLayout(sayfa);
    l->addWidget(panel);
    return sayfa;
}

QWidget *TPlanForm::grupAyarSayfasi()
{
    auto *sayfa = new QWidget(this);
    GrupAdiEdit = Adli(new QLineEdit(sayfa), "GrupAdiEdit");
    GrupAdiEdit->setMaxLength(30);
    GunlukSaatEdit = Adli(new QLineEdit(sayfa), "GunlukSaatEdit");
    DevamsizlikIDEdit = Adli(new QComboBox(sayfa), "DevamsizlikIDEdit");
    CezaBordroIDEdit = Adli(new QComboBox(sayfa), "CezaBordroIDEdit");
    CezaSuresiEdit = Adli(new QLineEdit(sayfa), "CezaSuresiEdit");
    YillikIzinHesapIDEdit = Adli(new QComboBox(sayfa), "YillikIzinHesapIDEdit");
    GelismisAyarlarBox = Adli(new QCheckBox(QStringLiteral("Gelişmiş Ayarlar"), sayfa), "GelismisAyarlarBox");
    GelismisGrup = Adli(new QGroupBox(sayfa), "GelismisGrup");
    ElleDonemlikSaatiAyarlaBox =
        Adli(new QCheckBox(QStringLiteral("Dönemlik çalışma saatini elle ayarla"), GelismisGrup),
             "ElleDonemlikSaatiAyarlaBox");
    DonemlikCalismaSaatiEdit = Adli(new QLineEdit(GelismisGrup), "DonemlikCalismaSaatiEdit");
    // Three hour digits, matching the "hhh:mm" text that PlanDeposu::DonemlikDakikaCoz reads when
    // it recomputes wages.
    DonemlikCalismaSaatiEdit->setInputMask(QStringLiteral("999:99;_"));
    GunFarkiniBulBox =
        Adli(new QCheckBox(QStringLiteral("Gün Farkını Otomatik Bul"), GelismisGrup), "GunFarkiniBulBox");
    FazlaSaatEdit = Adli(new QLineEdit(GelismisGrup), "FazlaSaatEdit");
    EksikSaatEdit = Adli(new QLineEdit(GelismisGrup), "EksikSaatEdit");
    // Two-digit hours for these times.
    for (QLineEdit *e : {FazlaSaatEdit, EksikSaatEdit})
        e->setInputMask(QStringLiteral("99:99;_"));
    ElleDevamsizlikAyarlaBox = Adli(new QCheckBox(QStringLiteral("Devamsızlık süresini elle ayarla :"), GelismisGrup),
                                    "ElleDevamsizlikAyarlaBox");
    DevamsizlikSuresiEdit = Adli(new QLineEdit(GelismisGrup), "DevamsizlikSuresiEdit");
    DevamsizlikCarpaniEdit = Adli(new QLineEdit(GelismisGrup), "DevamsizlikCarpaniEdit");
    DevamsizlikUcretiEdit = Adli(new QComboBox(GelismisGrup), "DevamsizlikUcretiEdit");
    CezaCarpaniEdit = Adli(new QLineEdit(GelismisGrup), "CezaCarpaniEdit");
    CezaUcretiEdit = Adli(new QComboBox(GelismisGrup), "CezaUcretiEdit");
    // These boxes get the fixed wage codes once; secenekleriDoldur does not fill them.
    SecenekleriKoy(DevamsizlikUcretiEdit, PlanDeposu::UcretKodlari());
    SecenekleriKoy(CezaUcretiEdit, PlanDeposu::UcretKodlari());
    UcretGuncelleButon = Adli(new QPushButton(QStringLiteral("Ücretleri Güncelle"), sayfa), "UcretGuncelleButon");
    EkHesapButon = Adli(new QPushButton(QStringLiteral("Ek Hesaplar"), sayfa), "EkHesapButon");

    auto *g = new QGridLayout(GelismisGrup);
    g->addWidget(ElleDonemlikSaatiAyarlaBox, 0, 0);
    g->addWidget(DonemlikCalismaSaatiEdit, 0, 1);
    g->addWidget(GunFarkiniBulBox, 1, 0, 1, 2);
    Etiket(g, 2, 0, FazlaSaatEdit, QStringLiteral("Çalışma Fazlası"));
    Etiket(g, 3, 0, EksikSaatEdit, QStringLiteral("Çalışma Eksiği"));
    g->addWidget(ElleDevamsizlikAyarlaBox, 4, 0);
    g->addWidget(DevamsizlikSuresiEdit, 4, 1);
    Etiket(g, 5, 0, DevamsizlikCarpaniEdit, QStringLiteral("Devamsızlık Çarpanı :"));
    Etiket(g, 6, 0, DevamsizlikUcretiEdit, QStringLiteral("Devamsızlık Ücret Tipi :"));
    Etiket(g, 7, 0, CezaCarpaniEdit, QStringLiteral("Ceza Çarpanı :"));
    Etiket(g, 8, 0, CezaUcretiEdit, QStringLiteral("Ceza Ücret Tipi :"));

    auto *f = new QGridLayout(sayfa);
    Etiket(f, 0, 0, GrupAdiEdit, QStringLiteral("Grup Adı "));
    Etiket(f, 1, 0, GunlukSaatEdit, QStringLiteral("Günlük Çalışma Saati "));
    Etiket(f, 2, 0, DevamsizlikIDEdit, QStringLiteral("Devamsızlık Bordro Alanı"));
    Etiket(f, 3, 0, CezaBordroIDEdit, QStringLiteral("Ceza Bordro Alanı"));
    Etiket(f, 4, 0, CezaSuresiEdit, QStringLiteral("Ceza Süresi"));
    YillikIzinHesapIDLabel = Etiket(f, 5, 0, YillikIzinHesapIDEdit, QStringLiteral("Yıllık İzin Hesabı : "));
    f->addWidget(GelismisAyarlarBox, 6, 0, 1, 2);
    f->addWidget(GelismisGrup, 7, 0, 1, 2);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(UcretGuncelleButon);
    dugmeler->addWidget(EkHesapButon);
    dugmeler->addStretch(1);
    f->addLayout(dugmeler, 8, 0, 1, 2);
    f->setRowStretch(9, 1);
    f->setColumnStretch(2, 1);
    // The annual-leave field and its caption are shown only when the program setting
    // YillikizinHesapla is on.
    YillikIzinHesapIDEdit->setVisible(ProgramAyarlari.YillikizinHesapla);
    YillikIzinHesapIDLabel->setVisible(ProgramAyarlari.YillikizinHesapla);

    // All of the group's fields, including the advanced ones, are bound to GrupTable through this
    // one binder.
    FieldBinder *b = yeniBinder(m_d->GrupTable);
    b->bind(GrupAdiEdit, QStringLiteral("GrupAdi"));
    b->bindTime(GunlukSaatEdit, QStringLiteral("GunlukSaat"));
    b->bind(DevamsizlikIDEdit, QStringLiteral("DevamsizlikID"));
    b->bind(CezaBordroIDEdit, QStringLiteral("CezaBordroID"));
    b->bindTime(CezaSuresiEdit, QStringLiteral("CezaSuresi"));
    b->bind(YillikIzinHesapIDEdit, QStringLiteral("YillikIzinHesapID"));
    b->bind(GelismisAyarlarBox, QStringLiteral("GelismisAyarlar"));
    b->bind(ElleDonemlikSaatiAyarlaBox, QStringLiteral("ElleDonemlikSaatiAyarla"));
    b->bind(DonemlikCalismaSaatiEdit, QStringLiteral("DonemlikCalismaSaati"));
    b->bind(GunFarkiniBulBox, QStringLiteral("GunFarkiniBul"));
    b->bind(FazlaSaatEdit, QStringLiteral("FazlaSaat"));
    b->bind(EksikSaatEdit, QStringLiteral("EksikSaat"));
    b->bind(ElleDevamsizlikAyarlaBox, QStringLiteral("ElleDevamsizlikAyarla"));
    b->bindTime(DevamsizlikSuresiEdit, QStringLiteral("DevamsizlikSuresi"));
    // Multipliers are shown with two decimals.
    b->bindNumber(DevamsizlikCarpaniEdit, QStringLiteral("DevamsizlikCarpani"), 2);
    b->bind(DevamsizlikUcretiEdit, QStringLiteral("DevamsizlikUcreti"));
    b->bindNumber(CezaCarpaniEdit, QStringLiteral("CezaCarpani"), 2);
    b->bind(CezaUcretiEdit, QStringLiteral("CezaUcreti"));
    // An edit re-runs BagimliAlanlar, so ticking "Gelişmiş Ayarlar" shows or hides the advanced
    // group at once.
    connect(b, &FieldBinder::edited, this, [this] { BagimliAlanlar(); });
    connect(UcretGuncelleButon, &QPushButton::clicked, this, &TPlanForm::UcretGuncelleButonClick);
    connect(EkHesapButon, &QPushButton::clicked, this, &TPlanForm::EkHesapButonClick);
    return sayfa;
}

QWidget *TPlanForm::haftalikPlanSayfasi()
{
    auto *sayfa = new QWidget(this);
    // The plan start dates are read-only in the grid; the date is edited in PlanTarihEdit.
    QWidget *liste = gridVeNavigator(PlanGrid, PlanNavigator, m_d->PlanTable, "PlanGrid", "PlanNavigator",
                                     {GridColumn(QStringLiteral("Tarih"), QStringLiteral("Plan Başlangıç Tarihleri"))
                                          .readOnly()
                                          .formatted(ColumnFormat::Date)},
                                     "Tarih");
    PlanTarihEdit = Adli(new DateEdit(sayfa), "PlanTarihEdit");
    auto *f = new QGridLayout;
    Etiket(f, 0, 0, PlanTarihEdit, QStringLiteral("Başlangıç Tarihi"));
    FieldBinder *b = yeniBinder(m_d->PlanTable);
    b->bind(PlanTarihEdit, QStringLiteral("Tarih"));
    // Each pair gives a field of PlanTable and the caption shown for it.
    const std::pair<const char *, const char *> gunler[] = {
        {"Pazartesi", "Pazartesi"}, {"Sali", "Salı"},           {"Carsamba", "Çarşamba"}, {"Persembe", "Perşembe"},
        {"Cuma", "Cuma"},           {"Cumartesi", "Cumartesi"}, {"Pazar", "Pazar"}};
    int satir = 1;
    for (const auto &[alan, baslik] : gunler) {
        // One box per weekday, named after its field plus "Edit" and bound to that field.
        // GunEditleri collects them so secenekleriDoldur fills them from the shift groups
        // (VardiyaTable).
        auto *kutu = new QComboBox(sayfa);
        kutu->setObjectName(QLatin1String(alan) + QStringLiteral("Edit"));
        kutu->setMinimumContentsLength(20);
        // The captions are UTF-8 char literals, hence fromUtf8.
        Etiket(f, satir++, 0, kutu, QString::fromUtf8(baslik));
        b->bind(kutu, QLatin1String(alan));
        GunEditleri << kutu;
    }
    // After the seven days `satir` is 8; the stretch row lies below them.
    f->setRowStretch(satir, 1);
    connect(PlanNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this,
            [this] { PlanTarihEdit->setFocus(); });
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(liste, 1);
    l->addLayout(f, 2);
    return sayfa;
}

QWidget *TPlanForm::gunlukSayfasi()
{
    auto *sayfa = new QWidget(this);
    DatasetModel &veri = m_d->GunTable;
    QWidget *liste = gridVeNavigator(
        GunGrid, GunNavigator, veri, "GunGrid", "GunNavigator",
        {GridColumn(QStringLiteral("VardiyaAdi"), QStringLiteral("Vardiya Adı")).readOnly()}, "VardiyaAdi");
    auto *ust = new QWidget(sayfa);
    HesapTipiEdit = Adli(new QComboBox(ust), "HesapTipiEdit");
    // 0 for a normal calculation and 1 for a cumulative one. BagimliAlanlar shows MolaOteleBox
    // only when HesapTipi is not 0.
    SecenekleriKoy(HesapTipiEdit, {{0, QStringLiteral("Normal Hesap")}, {1, QStringLiteral("Kümülatif Hesap")}});
    VardiyaAdiEdit = Adli(new QLineEdit(ust), "VardiyaAdiEdit");
    VardiyaAdiEdit->setMaxLength(30);
    TatilIDEdit = Adli(new QComboBox(ust), "TatilIDEdit");
    GirisSaatiEdit = Adli(new QLineEdit(ust), "GirisSaatiEdit");
    CikisSaatiEdit = Adli(new QLineEdit(ust), "CikisSaatiEdit");
    GecGelmeEdit = Adli(new QLineEdit(ust), "GecGelmeEdit");
    ErkenCikmaEdit = Adli(new QLineEdit(ust), "ErkenCikmaEdit");
    EnErkenGirisEdit = Adli(new QLineEdit(ust), "EnErkenGirisEdit");
    EnGecCikisEdit = Adli(new QLineEdit(ust), "EnGecCikisEdit");
    VardiyaGunBox = Adli(new QCheckBox(QStringLiteral("Bu vardiya önceki günden başlar"), ust), "VardiyaGunBox");
    MolaOteleBox = Adli(new QCheckBox(QStringLiteral("Molaları Ötele"), ust), "MolaOteleBox");
    KopyaButon = Adli(new QPushButton(QStringLiteral("Kopya Oluştur"), ust), "KopyaButon");
    auto *f = new QGridLayout(ust);
    Etiket(f, 0, 0, HesapTipiEdit, QStringLiteral("Hesap Tipi"));
    Etiket(f, 1, 0, VardiyaAdiEdit, QStringLiteral("Vardiya Adı"));
    Etiket(f, 2, 0, TatilIDEdit, QStringLiteral("Tatil Adı"));
    Etiket(f, 0, 2, GirisSaatiEdit, QStringLiteral("Giriş Saati"));
    Etiket(f, 1, 2, CikisSaatiEdit, QStringLiteral("Çıkış Saati"));
    Etiket(f, 2, 2, GecGelmeEdit, QStringLiteral("Geç Kalma Toleransı"));
    Etiket(f, 3, 2, ErkenCikmaEdit, QStringLiteral("Erken Çıkma Toleransı"));
    Etiket(f, 0, 4, EnErkenGirisEdit, QStringLiteral("En Erken Giriş Saati"));
    Etiket(f, 1, 4, EnGecCikisEdit, QStringLiteral("En Geç Çıkış Saati"));
    f->addWidget(VardiyaGunBox, 3, 0, 1, 2);
    f->addWidget(MolaOteleBox, 2, 4, 1, 2);
    f->addWidget(KopyaButon, 3, 4, 1, 2);

    // gunlukGelismisSayfasi later finds this binder with binder(&GunTable) and binds more fields
    // to it, so this binder has to be created first.
    FieldBinder *b = yeniBinder(veri);
    b->bind(HesapTipiEdit, QStringLiteral("HesapTipi"));
    b->bind(VardiyaAdiEdit, QStringLiteral("VardiyaAdi"));
    b->bind(TatilIDEdit, QStringLiteral("TatilID"));
    b->bindTime(GirisSaatiEdit, QStringLiteral("GirisSaati"));
    b->bindTime(CikisSaatiEdit, QStringLiteral("CikisSaati"));
    b->bindTime(GecGelmeEdit, QStringLiteral("GecGelme"));
    b->bindTime(ErkenCikmaEdit, QStringLiteral("ErkenCikma"));
    b->bindTime(EnErkenGirisEdit, QStringLiteral("EnErkenGiris"));
    b->bindTime(EnGecCikisEdit, QStringLiteral("EnGecCikis"));
    b->bind(VardiyaGunBox, QStringLiteral("VardiyaGun"));
    b->bind(MolaOteleBox, QStringLiteral("MolaOtele"));
    connect(b, &FieldBinder::edited, this, [this] { BagimliAlanlar(); });
    // Moving to another shift re-evaluates the fields that depend on HesapTipi and
    // DevamsizlikSaatTipi.
    connect(&veri, &DatasetModel::currentChanged, this, [this] { BagimliAlanlar(); });
    connect(KopyaButon, &QPushButton::clicked, this, &TPlanForm::KopyaButonClick);

    GunSayfalari = Adli(new QTabWidget(sayfa), "GunSayfalari");
    // Reused in the payroll window grid; the payroll field's name is looked up in BordroAlanTable
    // by id.
    const GridColumn bordro = GridColumn(QStringLiteral("BordroID"), QStringLiteral("Bordro Alanı"))
                                  .lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"));
    // Time columns 70 pixels wide.
    auto saat = [](const char *alan, const char *baslik) {
        return GridColumn(QLatin1String(alan), QString::fromUtf8(baslik)).formatted(ColumnFormat::Time).width(70);
    };
    // Shared by the payroll window and penalty grids: the wage code shown by its name.
    const GridColumn ucret =
        GridColumn(QStringLiteral("Ucret"), QStringLiteral("Ücret")).lookup(PlanDeposu::UcretKodlari());
    BordroHesapTab = Adli(
        gridVeNavigator(GunBordroGrid, GunBordroNavigator, m_d->GunBordroTable, "GunBordroGrid", "GunBordroNavigator",
                        {GridColumn(bordro).width(170), saat("Basla", "Başla"), saat("Bitis", "Bitiş"),
                         saat("Min", "Min"), saat("Max", "Max"), saat("Ekle", "Ekle"),
                         GridColumn(QStringLiteral("Carpan"), QStringLiteral("Çarpan"))
                             .formatted(ColumnFormat::Number, 0)
                             .width(70),
                         ucret},
                        "BordroID"),
        "BordroHesapTab");
    MolaTab = Adli(molaSayfasi(), "MolaTab");
    CezaTab =
        Adli(gridVeNavigator(CezaGrid, CezaNavigator, m_d->CezaTable, "CezaGrid", "CezaNavigator",
                             {GridColumn(QStringLiteral("HesapTipi"), QStringLiteral("Hesap Tipi"))
                                  .lookup({{1, QStringLiteral("Devamsızlık Süresi")},
                                           {2, QStringLiteral("Geç Gelme Süresi")},
                                           {3, QStringLiteral("Erken Çıkma Süresi")}})
                                  .width(140),
                              saat("Basla", "Başla"), saat("Bitis", "Bitiş"), saat("CezaMiktari", "Sabit Süre"),
                              GridColumn(QStringLiteral("Carpan"), QStringLiteral("Çarpan"))
                                  .formatted(ColumnFormat::Number, 0)
                                  .width(70),
                              GridColumn(QStringLiteral("BordroId"), QStringLiteral("Nerden Kesilecek"))
                                  .lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"))
                                  .width(170),
                              ucret},
                             "HesapTipi"),
             "CezaTab");
    // Must come after yeniBinder(veri) above: gunlukGelismisSayfasi uses binder(&GunTable) without
    // checking it for null.
    GelismisTab = Adli(gunlukGelismisSayfasi(), "GelismisTab");
    GunSayfalari->addTab(BordroHesapTab, QStringLiteral("Bordro Hesapları"));
    GunSayfalari->addTab(MolaTab, QStringLiteral("Molalar"));
    GunSayfalari->addTab(CezaTab, QStringLiteral("Cezalar"));
    GunSayfalari->addTab(GelismisTab, QStringLiteral("Gelişmiş Ayarlar"));
    // A new shift brings up the first sub-tab and puts the cursor in the shift name.
    connect(GunNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this, [this] {
        GunSayfalari->setCurrentWidget(BordroHesapTab);
        VardiyaAdiEdit->setFocus();
    });

    auto *sag = new QVBoxLayout;
    sag->addWidget(ust);
    sag->addWidget(GunSayfalari, 1);
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(liste, 1);
    l->addLayout(sag, 4);
    return sayfa;
}

QWidget *TPlanForm::molaSayfasi()
{
    auto *sayfa = new QWidget(this);
    // The grid only lists the breaks; the break fields are edited through the bound fields beside
    // it.
    QWidget *liste = gridVeNavigator(MolaGrid, MolaNavigator, m_d->MolaTable, "MolaGrid", "MolaNavigator",
                                     {GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama")).readOnly(),
                                      GridColumn(QStringLiteral("Basla"), QStringLiteral("Başla"))
                                          .readOnly()
                                          .formatted(ColumnFormat::Time)
                                          .width(70),
                                      GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş"))
                                          .readOnly()
                                          .formatted(ColumnFormat::Time)
                                          .width(70)},
                                     "Aciklama");
    MolaAciklamaEdit = Adli(new QLineEdit(sayfa), "MolaAciklamaEdit");
    MolaAciklamaEdit->setMaxLength(30);
    MolaBaslaEdit = Adli(new QLineEdit(sayfa), "MolaBaslaEdit");
    MolaBitisEdit = Adli(new QLineEdit(sayfa), "MolaBitisEdit");
    // Enables the three tolerance fields below (see BagimliAlanlar).
    EkAyarlarBox = Adli(new QCheckBox(QStringLiteral("Ek Seçenekler"), sayfa), "EkAyarlarBox");
    MolaErkenCikmaEdit = Adli(new QLineEdit(sayfa), "MolaErkenCikmaEdit");
    MolaGecGelmeEdit = Adli(new QLineEdit(sayfa), "MolaGecGelmeEdit");
    CalismadanSayilacakEdit = Adli(new QLineEdit(sayfa), "CalismadanSayilacakEdit");
    auto *f = new QGridLayout;
    Etiket(f, 0, 0, MolaAciklamaEdit, QStringLiteral("Açıklama"));
    Etiket(f, 1, 0, MolaBaslaEdit, QStringLiteral("Mola Başlangıcı"));
    Etiket(f, 2, 0, MolaBitisEdit, QStringLiteral("Mola Bitişi"));
    f->addWidget(EkAyarlarBox, 3, 0, 1, 2);
    MolaErkenCikmaLabel = Etiket(f, 4, 0, MolaErkenCikmaEdit, QStringLiteral("Erken Çıkma Toleransı"));
    MolaGecGelmeLabel = Etiket(f, 5, 0, MolaGecGelmeEdit, QStringLiteral("Geç Gelme Toleransı"));
    CalismadanSayilacakLabel = Etiket(f, 6, 0, CalismadanSayilacakEdit, QStringLiteral("Çalışmadan Sayılacak"));
    f->setRowStretch(7, 1);
    FieldBinder *b = yeniBinder(m_d->MolaTable);
    b->bind(MolaAciklamaEdit, QStringLiteral("Aciklama"));
    b->bindTime(MolaBaslaEdit, QStringLiteral("Basla"));
    b->bindTime(MolaBitisEdit, QStringLiteral("Bitis"));
    b->bind(EkAyarlarBox, QStringLiteral("EkAyarlar"));
    b->bindTime(MolaErkenCikmaEdit, QStringLiteral("ErkenCikma"));
    b->bindTime(MolaGecGelmeEdit, QStringLiteral("GecGelme"));
    b->bindTime(CalismadanSayilacakEdit, QStringLiteral("CalismadanSayilacak"));
    connect(b, &FieldBinder::edited, this, [this] { BagimliAlanlar(); });
    connect(&m_d->MolaTable, &DatasetModel::currentChanged, this, [this] { BagimliAlanlar(); });
    // A reload, such as the refresh after a shift copy, also re-evaluates the break fields.
    connect(&m_d->MolaTable, &QAbstractItemModel::modelReset, this, [this] { BagimliAlanlar(); });
    connect(MolaNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this,
            [this] { MolaAciklamaEdit->setFocus(); });
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(liste, 3);
    l->addLayout(f, 2);
    return sayfa;
}

QWidget *TPlanForm::gunlukGelismisSayfasi()
{
    auto *sayfa = new QWidget(this);
    GirisYuvarlamaEdit = Adli(new QComboBox(sayfa), "GirisYuvarlamaEdit");
    CikisYuvarlamaEdit = Adli(new QComboBox(sayfa), "CikisYuvarlamaEdit");
    DevamsizlikSaatTipiBox =
        Adli(new QCheckBox(QStringLiteral("Devamsizlik saatini elle ayarla"), sayfa), "DevamsizlikSaatTipiBox");
    DevamsizlikSaatiEdit = Adli(new QLineEdit(sayfa), "DevamsizlikSaatiEdit");
    TamGunDevamsizlikSaatTipiBox =
        Adli(new QCheckBox(QStringLiteral("Tam gün devamsızlık/izinlerde Grubun günlük saatini esas al"), sayfa),
             "TamGunDevamsizlikSaatTipiBox");
    GecErkenHesaplamaBox = Adli(new QCheckBox(QStringLiteral("Geç Gelme ve Erken Çıkma'yı raporlarda gösterme"), sayfa),
                                "GecErkenHesaplamaBox");
    auto *f = new QGridLayout;
    Etiket(f, 0, 0, GirisYuvarlamaEdit, QStringLiteral("Giriş Yuvarlama"));
    Etiket(f, 1, 0, CikisYuvarlamaEdit, QStringLiteral("Çıkış Yuvarlama"));
    f->addWidget(DevamsizlikSaatTipiBox, 2, 0, 1, 2);
    DevamsizlikSaatiLabel = Etiket(f, 3, 0, DevamsizlikSaatiEdit, QStringLiteral("Devamsızlık Saati : "));
    f->addWidget(TamGunDevamsizlikSaatTipiBox, 4, 0, 1, 2);
    f->addWidget(GecErkenHesaplamaBox, 5, 0, 1, 2);
    f->setRowStretch(6, 1);
    // GunTable's binder from gunlukSayfasi; these fields join the shift's other bound fields.
    FieldBinder *b = binder(&m_d->GunTable);
    b->bind(GirisYuvarlamaEdit, QStringLiteral("GirisYuvarlama"));
    b->bind(CikisYuvarlamaEdit, QStringLiteral("CikisYuvarlama"));
    b->bind(DevamsizlikSaatTipiBox, QStringLiteral("DevamsizlikSaatTipi"));
    b->bindTime(DevamsizlikSaatiEdit, QStringLiteral("DevamsizlikSaati"));
    b->bind(TamGunDevamsizlikSaatTipiBox, QStringLiteral("TamGunDevamsizlikSaatTipi"));
    b->bind(GecErkenHesaplamaBox, QStringLiteral("GecErkenHesaplama"));
    // Extra calculations of the shift: where an amount is taken from and where it is added, both
    // named from BordroAlanTable.
    const GridColumn bordro = GridColumn(QStringLiteral("NeredenID"), QStringLiteral("Nereden Kesilecek"))
                                  .lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"));
    QWidget *liste = gridVeNavigator(
        GunlukEkHesapGrid, GunlukEkHesapNavigator, m_d->GunlukEkHesapTable, "GunlukEkHesapGrid",
        "GunlukEkHesapNavigator",
        {GridColumn(QStringLiteral("SiraNo"), QStringLiteral("S.No")).width(50), GridColumn(bordro).width(170),
         GridColumn(QStringLiteral("NereyeID"), QStringLiteral("Nereye Eklenecek"))
             .lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"))},
        "SiraNo");
    auto *l = new QHBoxLayout(sayfa);
    l->addLayout(f, 1);
    l->addWidget(liste, 1);
    return sayfa;
}

QWidget *TPlanForm::yuvarlamaSayfasi()
{
    auto *sayfa = new QWidget(this);
    // Rounding sets and their hour rows are edited directly in the two grids.
    QWidget *setler =
        gridVeNavigator(YuvarlamaGrid, YuvarlamaNavigator, m_d->YuvarlamaTable, "YuvarlamaGrid", "YuvarlamaNavigator",
                        {GridColumn(QStringLiteral("Adi"), QStringLiteral("Giriş Çıkış Yuvarlama Adı"))}, "Adi");
    auto saat = [](const char *alan, const char *baslik) {
        return GridColumn(QLatin1String(alan), QString::fromUtf8(baslik)).formatted(ColumnFormat::Time).width(80);
    };
    QWidget *satirlar =
        gridVeNavigator(YuvarlamaSaatGrid, YuvarlamaSaatNavigator, m_d->YuvarlamaSaatTable, "YuvarlamaSaatGrid",
                        "YuvarlamaSaatNavigator",
                        {saat("Basla", "Başla"), saat("Bitis", "Bitiş"), saat("SonucSaat", "Sonuç Saat")}, "Basla");
    auto *uretec = Adli(new QGroupBox(QStringLiteral("Saat Aralıkları"), sayfa), "UretecGrup");
    YuvarlamaBaslaEdit = Adli(new QLineEdit(uretec), "YuvarlamaBaslaEdit");
    YuvarlamaBitisEdit = Adli(new QLineEdit(uretec), "YuvarlamaBitisEdit");
    // The range starts at 00:00, and SaatEkleButonClick turns its text into minutes.
    for (QLineEdit *e : {YuvarlamaBaslaEdit, YuvarlamaBitisEdit}) {
        e->setInputMask(QStringLiteral("99:99;_"));
        e->setText(QStringLiteral("00:00"));
    }
    // Defaults of 30 and 15 that are not bound to any field; SaatEkleButonClick passes them on as
    // text.
    PeriyotEdit = Adli(new QLineEdit(QStringLiteral("30"), uretec), "PeriyotEdit");
    YuvarlamaDakikaEdit = Adli(new QLineEdit(QStringLiteral("15"), uretec), "YuvarlamaDakikaEdit");
    SaatEkleButon = Adli(new QPushButton(QStringLiteral("Saat Aralıklarını Ekle"), uretec), "SaatEkleButon");
    YuvarlamaKopyaButon = Adli(new QPushButton(QStringLiteral("Kopya Oluştur"), sayfa), "YuvarlamaKopyaButon");
    TumunuSilButon = Adli(new QPushButton(QStringLiteral("Tümünü Sil"), sayfa), "TumunuSilButon");
    auto *f = new QGridLayout(uretec);
    Etiket(f, 0, 0, YuvarlamaBaslaEdit, QStringLiteral("Başlangıç Saati : "));
    Etiket(f, 1, 0, YuvarlamaBitisEdit, QStringLiteral("Bitiş Saati : "));
    Etiket(f, 2, 0, PeriyotEdit, QStringLiteral("Periyot"));
    Etiket(f, 3, 0, YuvarlamaDakikaEdit, QStringLiteral("Yuvarlama Dakikası : "));
    f->addWidget(SaatEkleButon, 4, 0, 1, 2);
    auto *sag = new QVBoxLayout;
    sag->addWidget(uretec);
    sag->addWidget(YuvarlamaKopyaButon);
    sag->addWidget(TumunuSilButon);
    sag->addStretch(1);
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(setler, 2);
    l->addWidget(satirlar, 2);
    l->addLayout(sag, 1);
    connect(SaatEkleButon, &QPushButton::clicked, this, &TPlanForm::SaatEkleButonClick);
    connect(YuvarlamaKopyaButon, &QPushButton::clicked, this, &TPlanForm::YuvarlamaKopyaButonClick);
    connect(TumunuSilButon, &QPushButton::clicked, this, &TPlanForm::TumunuSilButonClick);
    return sayfa;
}

QWidget *TPlanForm::tatilSayfasi()
{
    auto *sayfa = new QWidget(this);
    DatasetModel &veri = m_d->TatilTable;
    QWidget *liste =
        gridVeNavigator(TatilGrid, TatilNavigator, veri, "TatilGrid", "TatilNavigator",
                        {GridColumn(QStringLiteral("TatilAdi"), QStringLiteral("Tatil Adı")).readOnly()}, "TatilAdi");
    TatilAdiEdit = Adli(new QLineEdit(sayfa), "TatilAdiEdit");
    TatilAdiEdit->setMaxLength(50);
    TatilBordroIDEdit = Adli(new QComboBox(sayfa), "TatilBordroIDEdit");
    TatilSuresiEdit = Adli(new QLineEdit(sayfa), "TatilSuresiEdit");
    SureElleAyarlaBox = Adli(new QCheckBox(QStringLiteral("Tatil süresini elle ayarla"), sayfa), "SureElleAyarlaBox");
    UcretTipiEdit = Adli(new QComboBox(sayfa), "UcretTipiEdit");
    // 0 for paid and 1 for unpaid, stored in UcretTipi.
    SecenekleriKoy(UcretTipiEdit, {{0, QStringLiteral("Ücretli")}, {1, QStringLiteral("Ücretsiz")}});
    TatilHesapTipiEdit = Adli(new QComboBox(sayfa), "TatilHesapTipiEdit");
    // Codes 0–3 for what happens when someone works on the holiday, stored in TatilHesapTipi.
    SecenekleriKoy(TatilHesapTipiEdit,
                   {{0, QStringLiteral("Tatilden doğan hakkını ve Çalışma süresini de hesapla")},
                    {1, QStringLiteral("Yalnızca tatil süresini hesapla - Çalışma süresini hesaplama")},
                    {2, QStringLiteral("O gün çalışmışsa tatilini hesapla - Çalışmamışsa hesaplama")},
                    {3, QStringLiteral("Sadece çalışmadığı sürelere saatlik izin ver")}});
    auto *f = new QGridLayout;
    Etiket(f, 0, 0, TatilAdiEdit, QStringLiteral("Tatil / İzin Adı"));
    Etiket(f, 1, 0, TatilBordroIDEdit, QStringLiteral("Bordro Alanı"));
    Etiket(f, 2, 0, TatilSuresiEdit, QStringLiteral("Tatil Süresi :"));
    f->addWidget(SureElleAyarlaBox, 3, 1);
    Etiket(f, 4, 0, UcretTipiEdit, QStringLiteral("  Ücret Tipi  "));
    Etiket(f, 5, 0, TatilHesapTipiEdit, QStringLiteral("  Tatil günü çalışmışsa yapılacak işlem "));
    f->setRowStretch(6, 1);
    FieldBinder *b = yeniBinder(veri);
    b->bind(TatilAdiEdit, QStringLiteral("TatilAdi"));
    b->bind(TatilBordroIDEdit, QStringLiteral("BordroID"));
    b->bindTime(TatilSuresiEdit, QStringLiteral("TatilSuresi"));
    b->bind(SureElleAyarlaBox, QStringLiteral("SureElleAyarla"));
    b->bind(UcretTipiEdit, QStringLiteral("UcretTipi"));
    b->bind(TatilHesapTipiEdit, QStringLiteral("TatilHesapTipi"));
    connect(TatilNavigator->dugme(DatasetNavigator::Ekle), &QToolButton::clicked, this,
            [this] { TatilAdiEdit->setFocus(); });
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(liste, 1);
    l->addLayout(f, 2);
    return sayfa;
}

QWidget *TPlanForm::vardiyaSayfasi()
{
    auto *sayfa = new QWidget(this);
    auto *gruplar = Adli(new QGroupBox(QStringLiteral("Vardiya Grupları"), sayfa), "VardiyaGrupPanel");
    auto *ayrinti = Adli(new QGroupBox(QStringLiteral("Vardiya Grup Ayrıntıları"), sayfa), "VardiyaDetayPanel");
    // No binder: shift groups and their time rows are edited directly in the grids.
    QWidget *g = gridVeNavigator(
        VardiyaGrid, VardiyaNavigator, m_d->VardiyaTable, "VardiyaGrid", "VardiyaNavigator",
        {GridColumn(QStringLiteral("aciklama"), QStringLiteral("Vardiya Grup Adı")).width(200),
         GridColumn(QStringLiteral("TusKontrol"), QStringLiteral("Cihazdan tuş kullanılmadan geçilecek"))
             .formatted(ColumnFormat::Tick)},
        "aciklama");
    // Each time row names a daily shift, looked up by ID in GunTable.
    QWidget *d = gridVeNavigator(
        VardiyaDetayGrid, VardiyaDetayNavigator, m_d->VardiyaDetayTable, "VardiyaDetayGrid", "VardiyaDetayNavigator",
        {GridColumn(QStringLiteral("Basla"), QStringLiteral("Başla")).formatted(ColumnFormat::Time).width(80),
         GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time).width(80),
         GridColumn(QStringLiteral("GunlukHesapID"), QStringLiteral("Vardiya Adı"))
             .lookup(&m_d->GunTable, QStringLiteral("ID"), QStringLiteral("VardiyaAdi"))},
        "Basla");
    (new QVBoxLayout(gruplar))->addWidget(g);
    (new QVBoxLayout(ayrinti))->addWidget(d);
    auto *l = new QHBoxLayout(sayfa);
    l->addWidget(gruplar, 1);
    l->addWidget(ayrinti, 1);
    return sayfa;
}

// ---- state ---------------------------------------------------------------------------------

void TPlanForm::setAktifSayfa(QWidget *sayfa)
{
    // Builds the page if it is still queued and then makes it current.
    sayfayiKur(sayfa);
    SayfaKontrol->setCurrentWidget(sayfa);
}

void TPlanForm::yetkileriUygula()
{
    // Permissions 12–16 enable five of the pages; the rounding page has no permission check.
    SayfaKontrol->setTabEnabled(SayfaKontrol->indexOf(BordroTanimTab), AktifKullanici.yetkili(12));
    SayfaKontrol->setTabEnabled(SayfaKontrol->indexOf(GrupTanimTab), AktifKullanici.yetkili(13));
    SayfaKontrol->setTabEnabled(SayfaKontrol->indexOf(GunlukTab), AktifKullanici.yetkili(14));
    SayfaKontrol->setTabEnabled(SayfaKontrol->indexOf(TatilTanimTab), AktifKullanici.yetkili(15));
    SayfaKontrol->setTabEnabled(SayfaKontrol->indexOf(VardiyaTab), AktifKullanici.yetkili(16));
    // The screen opens on the first page the user may use (the rounding page is always open).
    for (int i = 0; !SayfaKontrol->isTabEnabled(SayfaKontrol->currentIndex()) && i < SayfaKontrol->count(); ++i)
        if (SayfaKontrol->isTabEnabled(i))
            SayfaKontrol->setCurrentIndex(i);
}

void TPlanForm::secenekleriDoldur()
{
    // Only the boxes of the pages built so far; a code list is read once for all its boxes.
    const auto doldur = [](const QList<QComboBox *> &kutular,
                           const std::function<QList<QPair<QVariant, QString>>()> &liste) {
        // Boxes of pages not yet built are still null and are dropped.
        QList<QComboBox *> varolan;
        for (QComboBox *k : kutular)
            if (k)
                varolan << k;
        // With no box to fill, the code list is not read, so the datasets of unbuilt pages are not
        // fetched.
        if (varolan.isEmpty())
            return;
        // Read once and put into every box of the group.
        const auto secenekler = liste();
        for (QComboBox *k : std::as_const(varolan))
            SecenekleriKoy(k, secenekler);
    };
    doldur({DevamsizlikIDEdit, CezaBordroIDEdit, TatilBordroIDEdit},
           [this] { return KodListesi(m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi")); });
    doldur({TatilIDEdit},
           [this] { return KodListesi(m_d->TatilTable, QStringLiteral("ID"), QStringLiteral("TatilAdi")); });
    doldur(GunEditleri,
           [this] { return KodListesi(m_d->VardiyaTable, QStringLiteral("ID"), QStringLiteral("aciklama")); });
    doldur({GirisYuvarlamaEdit, CikisYuvarlamaEdit},
           [this] { return KodListesi(m_d->YuvarlamaTable, QStringLiteral("ID"), QStringLiteral("Adi")); });
    doldur({YillikIzinHesapIDEdit},
           [this] { return KodListesi(m_d->YillikIzinAyarTable, QStringLiteral("ID"), QStringLiteral("Adi")); });
    // Refreshed after the items are replaced, so each bound box shows the current record's value
    // again.
    for (FieldBinder *b : std::as_const(m_binderlar))
        if (b)
            b->refresh();
}

void TPlanForm::BagimliAlanlar()
{
    // Each part runs only once its page is built, which is checked through the binder and a widget
    // of that page.
    if (FieldBinder *gun = binder(&m_d->GunTable); gun && MolaOteleBox) {
        const int g = m_d->GunTable.currentRow();
        // The break shifting switch is shown only for a cumulative calculation (HesapTipi not 0)
        // on a current shift.
        MolaOteleBox->setVisible(g >= 0 && m_d->GunTable.value(g, QStringLiteral("HesapTipi")).toInt() != 0);
        const bool elle = g >= 0 && m_d->GunTable.value(g, QStringLiteral("DevamsizlikSaatTipi")).toInt() != 0;
        // DevamsizlikSaati can be edited only while DevamsizlikSaatTipi is set; with no current
        // shift it cannot.
        gun->setEditable(DevamsizlikSaatiEdit, elle);
        DevamsizlikSaatiLabel->setEnabled(elle);
    }
    if (FieldBinder *mola = binder(&m_d->MolaTable); mola && MolaErkenCikmaEdit) {
        // A closed break table counts as having no current break, which disables the three fields.
        const int m = m_d->MolaTable.isOpen() ? m_d->MolaTable.currentRow() : -1;
        const bool ek = m >= 0 && m_d->MolaTable.value(m, QStringLiteral("EkAyarlar")).toInt() != 0;
        for (QLineEdit *e : {MolaErkenCikmaEdit, MolaGecGelmeEdit, CalismadanSayilacakEdit})
            mola->setEditable(e, ek);
        for (QLabel *e : {MolaErkenCikmaLabel, MolaGecGelmeLabel, CalismadanSayilacakLabel})
            e->setEnabled(ek);
    }
    if (GelismisGrup) {
        const int r = m_d->GrupTable.currentRow();
        // The advanced group is visible only when the current group has GelismisAyarlar set.
        GelismisGrup->setVisible(r >= 0 && m_d->GrupTable.value(r, QStringLiteral("GelismisAyarlar")).toInt() != 0);
    }
}

void TPlanForm::showEvent(QShowEvent *event)
{
    // Choices and dependent fields are brought up to date before the dialog is shown.
    secenekleriDoldur();
    BagimliAlanlar();
    FormBase::showEvent(event);
}

bool TPlanForm::bekleyenleriKaydet()
{
    // Stops at the first navigator that cannot save and answers false.
    for (DatasetNavigator *n : std::as_const(m_navigatorler))
        if (!n->bekleyeniKaydet())
            return false;
    return true;
}

void TPlanForm::done(int sonuc)
{
    // When a pending edit cannot be saved the dialog stays open; FormBase::done is not reached.
    if (!bekleyenleriKaydet())
        return;
    FormBase::done(sonuc);
}

void TPlanForm::hata(const QString &metin)
{
    // Errors are shown without a title.
    Mesaj::hata(metin, QString(), this);
}

// ---- operations ----------------------------------------------------------------------------

void TPlanForm::KopyaButonClick()
{
    DatasetModel &gun = m_d->GunTable;
    // The pending edit is saved first, so the copy reads the stored shift; with no current shift
    // nothing is done.
    if (!GunNavigator->bekleyeniKaydet() || gun.currentRow() < 0)
        return;
    int yeni = 0;
    QString e;
    if (!PlanDeposu::GunlukVardiyaKopyala(m_d->Baglanti.db(), gun.fieldValue(QStringLiteral("ID")).toInt(), &yeni,
                                          &e)) {
        hata(e);
        return;
    }
    // The reload makes the new shift appear; it becomes current when it can be located by its id.
    gun.refresh();
    const int satir = gun.locate(QStringLiteral("ID"), yeni);
    if (satir >= 0)
        gun.setCurrentRow(satir);
    // The child tables are reloaded so they show the rows of the new current shift.
    for (DatasetModel *d : {&m_d->GunBordroTable, &m_d->MolaTable, &m_d->CezaTable})
        d->refresh();
}

void TPlanForm::UcretGuncelleButonClick()
{
    // A click while an update is running is ignored. The group's pending edit is saved first,
    // because the update reads the groups from the database.
    if (UcretRunner->isRunning() || !GrupNavigator->bekleyeniKaydet())
        return;
    UcretBar->setValue(0);
    UcretBar->setVisible(true);
    // Shared by the job, which fills it on the worker, and by the finished handler, which reads
    // the skipped groups.
    auto sonuc = std::make_shared<PlanDeposu::UcretGuncellemeSonucu>();
    connect(
        UcretRunner, &BackgroundRunner::finished, this,
        [this, sonuc](const BackgroundRunner::Result &r) {
            // The wage table is reloaded whether the update succeeded or not.
            UcretBar->setVisible(false);
            if (m_d->UcretTable.isOpen())
                m_d->UcretTable.refresh();
            if (!r.ok) {
                // The error is not shown when the form is waiting to close.
                if (!kapanisBekliyor())
                    hata(r.error);
                return;
            }
            // A group without a daily or period work time has no hourly wage: its persons are left alone.
            if (!sonuc->durduruldu && !sonuc->atlananGruplar.isEmpty())
                Mesaj::uyari(
                    QStringLiteral("Günlük ya da dönemlik çalışma saati olmayan grupların ücretleri güncellenmedi: ") +
                        sonuc->atlananGruplar.join(QStringLiteral(", ")),
                    QString(), this);
        },
        Qt::SingleShotConnection);
    // c.fail(e) is reached only when UcretleriGuncelle answers false. A stop answers true, so it
    // does not fail the run.
    UcretRunner->start([sonuc](RunContext &c) {
        QString e;
        return PlanDeposu::UcretleriGuncelle(
                   c.db(), sonuc.get(), &e, [&c](int bitti, int toplam) { c.progress(bitti, toplam); }, c.stopFlag()) ||
               c.fail(e);
    });
}

void TPlanForm::EkHesapButonClick()
{
    // Needs a current group with its pending edit saved; the extra calculation form opens modally.
    if (!GrupNavigator->bekleyeniKaydet() || m_d->GrupTable.currentRow() < 0)
        return;
    TEkHesapForm form(this, m_d);
    form.exec();
}

void TPlanForm::SaatEkleButonClick()
{
    DatasetModel &set = m_d->YuvarlamaTable;
    if (!YuvarlamaNavigator->bekleyeniKaydet() || set.currentRow() < 0)
        return;
    QString mesaj, e;
    // Start and end are turned into minutes here, while the period and rounding minutes go as
    // typed. A non-empty `mesaj` is shown as a warning even when the call succeeds.
    if (!Puantaj::YuvarlamaSaatleriEkle(
            m_d->Baglanti.db(), set.fieldValue(QStringLiteral("ID")).toInt(), SaatSTRDakika(YuvarlamaBaslaEdit->text()),
            SaatSTRDakika(YuvarlamaBitisEdit->text()), PeriyotEdit->text(), YuvarlamaDakikaEdit->text(), &mesaj, &e)) {
        hata(e);
        return;
    }
    if (!mesaj.isEmpty())
        Mesaj::uyari(mesaj, QString(), this);
    m_d->YuvarlamaSaatTable.refresh();
}

void TPlanForm::YuvarlamaKopyaButonClick()
{
    DatasetModel &set = m_d->YuvarlamaTable;
    if (!YuvarlamaNavigator->bekleyeniKaydet() || set.currentRow() < 0)
        return;
    int yeni = 0;
    QString e;
    if (!Puantaj::YuvarlamaKopyala(m_d->Baglanti.db(), set.fieldValue(QStringLiteral("ID")).toInt(), &yeni, &e)) {
        hata(e);
        return;
    }
    // The reload makes the copied set appear; it becomes current when it can be located by its id.
    set.refresh();
    const int satir = set.locate(QStringLiteral("ID"), yeni);
    if (satir >= 0)
        set.setCurrentRow(satir);
    m_d->YuvarlamaSaatTable.refresh();
}

void TPlanForm::TumunuSilButonClick()
{
    DatasetModel &set = m_d->YuvarlamaTable;
    if (!YuvarlamaNavigator->bekleyeniKaydet() || set.currentRow() < 0)
        return;
    // Deleting every hour row of the current set needs the user's confirmation.
    if (!Mesaj::soru(QStringLiteral("Tüm saatleri silmek istediğinizen emin misiniz?"), QStringLiteral("UYARI"), false,
                     this))
        return;
    QString e;
    if (!Puantaj::YuvarlamaSaatleriniSil(m_d->Baglanti.db(), set.fieldValue(QStringLiteral("ID")).toInt(), &e))
        hata(e);
    // The hour rows are reloaded even after a failed delete.
    m_d->YuvarlamaSaatTable.refresh();
}
