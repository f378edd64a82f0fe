/*
 * Builds the movement report screen: a read-only person list with filters on the left, and on the
 * right a date-range bar over an HTML viewer that shows what a report script run by RaporMotoru
 * returns. Filter boxes and the search text feed Filtrele, which hands SQL conditions to the
 * person model. Listele collects the IDs of the rows the grid shows, fills the engine's variables
 * and starts the script. calismaBitti runs on the engine's bitti signal, resets those variables
 * and displays the result. Save, preview, copy and mail then act on GorunenHtml, the viewer or the
 * engine's last output, and calisiyor keeps a new run or mail from starting while one is busy.
 */
#include "attendance/HareketRaporUnit.h"

#include "attendance/HareketRaporDeposu.h"
#include "attendance/MailAdresSecimUnit.h"
#include "attendance/OnizlemeUnit.h"
#include "attendance/RaporCiktisi.h"
#include "attendance/RaporDeposu.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporMotoru.h"
#include "attendance/RaporSecimDeposu.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Baslik = QStringLiteral("Hareket Rapor Form");
const QString PersonelSecilmedi =
    QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz personelleri seçin.");

// Reads the item data, not the visible text. The Tumu and Ayirici items added in kutulariDoldur
// carry their own values, and an empty box has no current item, so its invalid QVariant reads as
// 0.
int kutuDegeri(const QComboBox *kutu)
{
    return kutu->currentData().toInt();
}

} // namespace

std::function<QDate()> THareketRaporForm::bugun = [] { return QDate::currentDate(); };
// Only an accepted dialog counts as a yes; every other exec result is taken as a refusal.
std::function<bool(TMailAdresSecimForm &)> THareketRaporForm::adresSecimi = [](TMailAdresSecimForm &f) {
    return f.exec() == QDialog::Accepted;
};

// Only builds widgets and connects signals here. The date range, the code boxes and the opening of
// the person query are left to the first showEvent.
THareketRaporForm::THareketRaporForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), ProgramKlasoru(ProgramFolder::path()), RaporAdi(ProgramAyarlari.HareketRaporAdi),
      OtoMailIni(OtoMailIniYolu(ProgramFolder::path())), Motor(new RaporMotoru(this)), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("HareketRaporForm"));
    setWindowTitle(Baslik);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The persons, narrowed by the boxes and the search text in SQL.
    m_personel =
        new DatasetModel(QStringLiteral("PersonelKaynak"), baglanti, HareketRaporDeposu::PersonelSql(), 0, this);
    // The grid is set to no edit triggers as well, so the list is for selection only.
    m_personel->setReadOnly(true);

    auto *sol = new QWidget;
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    auto *filtre = new QFormLayout;
    SirketBox = Adli(new QComboBox(sol), "SirketBox");
    DepartmanBox = Adli(new QComboBox(sol), "DepartmanBox");
    BolumBox = Adli(new QComboBox(sol), "BolumBox");
    DigerKodBox = Adli(new QComboBox(sol), "DigerKodBox");
    AraEdit = Adli(new QLineEdit(sol), "AraEdit");
    AraEdit->setClearButtonEnabled(true);
    EtiketliSatir(filtre, SirketBox, QStringLiteral("Firma : "))->setObjectName(QStringLiteral("SirketLabel"));
    EtiketliSatir(filtre, DepartmanBox, QStringLiteral("Departman : "))
        ->setObjectName(QStringLiteral("DepartmanLabel"));
    EtiketliSatir(filtre, BolumBox, QStringLiteral("Bölüm : "))->setObjectName(QStringLiteral("BolumLabel"));
    EtiketliSatir(filtre, DigerKodBox, QStringLiteral("Diğer Kod-1 : "))
        ->setObjectName(QStringLiteral("DigerKodLabel"));
    EtiketliSatir(filtre, AraEdit, QStringLiteral("Personel Ara :"));
    FiltreKaldirButon = Adli(new QPushButton(QStringLiteral("Filtreyi Kaldır"), sol), "FiltreKaldirButon");
    FiltreKaldirButon->setAutoDefault(false);
    filtre->addRow(FiltreKaldirButon);
    tv_Personel = Adli(new DataGrid(sol), "tv_Personel");
    tv_Personel->setFilterRowVisible(false);
    tv_Personel->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv_Personel->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the card number and the two name columns are visible. The hidden ID column is still in
    // the model, where RaporCikarButonClick looks it up by field name.
    tv_Personel->setColumns({
        GridColumn(QStringLiteral("ID")).hide(),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(70),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).width(90),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).width(90),
        GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).hide(),
        GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")).hide(),
        GridColumn(QStringLiteral("HesapGrupKodu")).hide(),
        GridColumn(QStringLiteral("Kurum")).hide(),
        GridColumn(QStringLiteral("Departman")).hide(),
        GridColumn(QStringLiteral("Bolum")).hide(),
        GridColumn(QStringLiteral("AltBolum1")).hide(),
        GridColumn(QStringLiteral("AltBolum2")).hide(),
        GridColumn(QStringLiteral("AltBolum3")).hide(),
    });
    tv_Personel->setModel(m_personel);
    solDuzen->addLayout(filtre);
    solDuzen->addWidget(tv_Personel, 1);

    auto *sag = new QWidget;
    auto *sagDuzen = new QVBoxLayout(sag);
    sagDuzen->setContentsMargins(0, 0, 0, 0);
    UstPanel = Adli(new QWidget(sag), "UstPanel");
    auto *ust = new QHBoxLayout(UstPanel);
    ust->setContentsMargins(0, 0, 0, 0);
    RaporCikarButon = Adli(new QPushButton(QStringLiteral("Listele"), UstPanel), "RaporCikarButon");
    SolButon = Adli(new QPushButton(QStringLiteral("<"), UstPanel), "SolButon");
    SagButon = Adli(new QPushButton(QStringLiteral(">"), UstPanel), "SagButon");
    TarihindenEdit = Adli(new DateEdit(UstPanel), "TarihindenEdit");
    TarihineEdit = Adli(new DateEdit(UstPanel), "TarihineEdit");
    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet"), UstPanel), "KaydetButon");
    OnIzlemeButon = Adli(new QPushButton(QStringLiteral("Önizleme"), UstPanel), "OnIzlemeButon");
    RaporCikarButon->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    KaydetButon->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    OnIzlemeButon->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SolButon->setToolTip(QStringLiteral("Önceki hafta"));
    SagButon->setToolTip(QStringLiteral("Sonraki hafta"));
    auto *tarihindenEtiket = Adli(new QLabel(QStringLiteral("Tarihinden : "), UstPanel), "TarihindenLabel");
    auto *tarihineEtiket = Adli(new QLabel(QStringLiteral("Tarihine : "), UstPanel), "TarihineLabel");
    tarihindenEtiket->setBuddy(TarihindenEdit);
    tarihineEtiket->setBuddy(TarihineEdit);
    ust->addWidget(RaporCikarButon);
    ust->addSpacing(12);
    ust->addWidget(SolButon);
    ust->addWidget(tarihindenEtiket);
    ust->addWidget(TarihindenEdit);
    ust->addWidget(tarihineEtiket);
    ust->addWidget(TarihineEdit);
    ust->addWidget(SagButon);
    ust->addSpacing(12);
    ust->addWidget(KaydetButon);
    ust->addWidget(OnIzlemeButon);
    ust->addStretch();
    for (QPushButton *b : {RaporCikarButon, SolButon, SagButon, KaydetButon, OnIzlemeButon})
        b->setAutoDefault(false);
    // The viewer, its menu and its three actions come as one bundle. The fields must be set before
    // the connect calls below, which use the actions.
    const RaporCiktisi::Goruntuleyici goruntuleyici = RaporCiktisi::GoruntuleyiciKur(this);
    html = goruntuleyici.html;
    HtmlMenu = goruntuleyici.menu;
    Kopyala1 = goruntuleyici.kopyala;
    EPostaGnder1 = goruntuleyici.eposta;
    AnaSayfayaKopyala1 = goruntuleyici.anaSayfa;
    sagDuzen->addWidget(UstPanel);
    sagDuzen->addWidget(html, 1);

    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->addWidget(sol);
    bolucu->addWidget(sag);
    bolucu->setStretchFactor(1, 1);
    bolucu->setChildrenCollapsible(false);
    bolucu->setSizes({300, 700});
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu);
    resize(1100, 700);

    // The busy dialog is tied to Motor, while mails run on their own runner, registered with the
    // question asked when the user tries to stop it.
    m_mesgul = new RaporMesgulDialogu(this, Motor);
    m_posta = new BackgroundRunner(this);
    setRunner(m_posta, QStringLiteral("Rapor gönderiliyor. Durdurulsun mu?"));
    // Left for the first run, as after every run.
    RaporBaslangicDegiskenleri(Motor->Degiskenler);

    // Every box change and every keystroke re-queries the list at once. kutulariDoldur and
    // FiltreKaldirButonClick block these signals while they change several widgets.
    for (QComboBox *k : {SirketBox, DepartmanBox, BolumBox, DigerKodBox})
        connect(k, &QComboBox::currentIndexChanged, this, &THareketRaporForm::Filtrele);
    connect(AraEdit, &QLineEdit::textChanged, this, &THareketRaporForm::Filtrele);
    connect(FiltreKaldirButon, &QPushButton::clicked, this, &THareketRaporForm::FiltreKaldirButonClick);
    connect(SolButon, &QPushButton::clicked, this, &THareketRaporForm::SolButonClick);
    connect(SagButon, &QPushButton::clicked, this, &THareketRaporForm::SagButonClick);
    connect(RaporCikarButon, &QPushButton::clicked, this, &THareketRaporForm::RaporCikarButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &THareketRaporForm::KaydetButonClick);
    connect(OnIzlemeButon, &QPushButton::clicked, this, &THareketRaporForm::OnIzlemeButonClick);
    connect(Kopyala1, &QAction::triggered, this, &THareketRaporForm::Kopyala1Click);
    connect(EPostaGnder1, &QAction::triggered, this, &THareketRaporForm::EPostaGnder1Click);
    connect(AnaSayfayaKopyala1, &QAction::triggered, this, &THareketRaporForm::AnaSayfayaKopyala1Click);
    // Every run ends through this connection, whatever its outcome.
    connect(Motor, &RaporMotoru::bitti, this, &THareketRaporForm::calismaBitti);
}

THareketRaporForm::~THareketRaporForm() = default;

// The guard makes the first show the only one that sets the dates, fills the boxes and opens the
// list, so later shows keep the user's choices. The range runs from HaftaBasi(today) to six days
// after it, seven days inclusive.
void THareketRaporForm::showEvent(QShowEvent *event)
{
    if (!m_gosterildi) {
        m_gosterildi = true;
        const QDate bas = HareketRaporDeposu::HaftaBasi(bugun());
        TarihindenEdit->setValue(bas);
        TarihineEdit->setValue(bas.addDays(6));
        kutulariDoldur();
        QString hata;
        // A failed open is only reported; the form still shows.
        if (!m_personel->open(&hata))
            Mesaj::hata(hata, Baslik, this);
        AraEdit->setFocus();
    }
    FormBase::showEvent(event);
}

// Fills the four code boxes from their tables. Blocking each box's signals keeps clearing and
// refilling from calling Filtrele before the list is open. A box whose query fails or returns no
// codes stays empty, so kutuDegeri reads 0 for it. A filled box gets the Tumu item, then the
// separator item, then each code with its id as data, and starts on Tumu.
void THareketRaporForm::kutulariDoldur()
{
    const std::pair<QComboBox *, const char *> kutular[] = {
        {SirketBox, "Sirketler"}, {DepartmanBox, "Departmanlar"}, {BolumBox, "Bolumler"}, {DigerKodBox, "DigerKod1"}};
    QSqlDatabase db = Db::connection(m_baglanti);
    for (const auto &[kutu, tablo] : kutular) {
        const QSignalBlocker sessiz(kutu);
        kutu->clear();
        QList<QPair<int, QString>> kodlar;
        QString hata;
        if (!HareketRaporDeposu::KodListesi(db, QLatin1String(tablo), &kodlar, &hata)) {
            Mesaj::hata(hata, Baslik, this);
            continue;
        }
        // An empty code list leaves its box empty.
        if (kodlar.isEmpty())
            continue;
        kutu->addItem(HareketRaporDeposu::TumuMetni, HareketRaporDeposu::Tumu);
        kutu->addItem(HareketRaporDeposu::AyiriciMetni, HareketRaporDeposu::Ayirici);
        for (const auto &[id, adi] : std::as_const(kodlar))
            kutu->addItem(adi, id);
        kutu->setCurrentIndex(0);
    }
}

// True while either a report run or a mail send is in progress; both the Listele and mail handlers
// return early on it.
bool THareketRaporForm::calisiyor() const
{
    return Motor->calisiyor() || m_posta->isRunning();
}

void THareketRaporForm::Filtrele()
{
    // All five inputs are read afresh on each call, so it does not matter which widget triggered
    // it.
    HareketRaporDeposu::Filtre f;
    f.sirket = kutuDegeri(SirketBox);
    f.departman = kutuDegeri(DepartmanBox);
    f.bolum = kutuDegeri(BolumBox);
    f.digerKod = kutuDegeri(DigerKodBox);
    f.arama = AraEdit->text();
    QString hata;
    // The conditions go to the model under the name "filtre"; a failure is shown and the list
    // keeps whatever the model had.
    if (!m_personel->setSqlFilters(QStringLiteral("filtre"), HareketRaporDeposu::Filtreler(f), &hata))
        Mesaj::hata(hata, Baslik, this);
}

void THareketRaporForm::FiltreKaldirButonClick()
{
    // One reading of the list for the whole change.
    for (QComboBox *k : {SirketBox, DepartmanBox, BolumBox, DigerKodBox}) {
        const QSignalBlocker sessiz(k);
        // In a filled box index 0 is the Tumu item; an empty box stays at -1.
        k->setCurrentIndex(k->count() ? 0 : -1);
    }
    {
        // The text edit is blocked in its own scope, so the blocker ends before the single
        // Filtrele call below.
        const QSignalBlocker sessiz(AraEdit);
        AraEdit->clear();
    }
    Filtrele();
}

void THareketRaporForm::SolButonClick()
{
    // The new start comes from HareketRaporDeposu, with today passed in. The end is always six
    // days later, so a range the user widened by hand snaps back to seven days.
    const QDate bas = HareketRaporDeposu::OncekiHafta(TarihindenEdit->value(), bugun());
    TarihindenEdit->setValue(bas);
    TarihineEdit->setValue(bas.addDays(6));
}

void THareketRaporForm::SagButonClick()
{
    const QDate bas = HareketRaporDeposu::SonrakiHafta(TarihindenEdit->value(), bugun());
    TarihindenEdit->setValue(bas);
    TarihineEdit->setValue(bas.addDays(6));
}

// Ignored while a run or a mail is busy. It reads the script's header for DurumGoster and loads
// every row of the model, so the grid's shown-row count covers the whole result. It then takes the
// ID of each shown row through sourceRow, in the grid's current order and after the grid's own
// filtering. With no shown rows it warns and stops before touching the engine.
void THareketRaporForm::RaporCikarButonClick()
{
    if (calisiyor())
        return;
    const QString dosya = HareketRaporDeposu::BetikYolu(ProgramKlasoru, RaporAdi);
    const RaporBasligi baslik = RaporSecimDeposu::RaporBasligiOku(dosya);
    Motor->DurumGoster = baslik.DurumGoster;
    if (m_personel->isOpen() && !m_personel->fetchAll()) {
        Mesaj::hata(m_personel->lastError(), Baslik, this);
        return;
    }
    const int n = tv_Personel->shownRowCount();
    if (n == 0) {
        Mesaj::uyari(PersonelSecilmedi, QStringLiteral("UYARI"), this);
        return;
    }
    QList<qint64> idler;
    idler.reserve(n);
    const int id = m_personel->fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < n; ++r)
        idler << m_personel->value(tv_Personel->sourceRow(r), id).toLongLong();
    html->setVisible(true);
    HareketRaporuGirdisi g;
    // The ids reach the script as one list built by TirnakliIdListesi; the user's id and group
    // rights go along for the script's own filtering.
    g.gelen = TirnakliIdListesi(idler);
    g.kullanici = {AktifKullanici.AktifKullaniciID, AktifKullanici.AktifGruplaraTamYetkili,
                   AktifKullanici.AktifYetkiGruplamaTipi};
    // Colours are on only when the FB setting is exactly 1.
    g.renkler = ProgramAyarlari.FB == 1;
    g.baglanti = RaporDeposu::BaglantiAyarlari(Db::connection(m_baglanti));
    g.baslangic = TarihindenEdit->value();
    g.bitis = TarihineEdit->value();
    HareketRaporuDegiskenleri(Motor->Degiskenler, g);
    QString hata;
    // If the script fails to start, the variables are cleared and reset to their starting set, as
    // calismaBitti does after a run. The panel stays enabled because it has not yet been disabled.
    if (!Motor->RunPHP(dosya, &hata)) {
        Motor->Degiskenler.temizle();
        RaporBaslangicDegiskenleri(Motor->Degiskenler);
        Mesaj::hata(hata, Baslik, this);
        return;
    }
    // The panel stays disabled and the cursor busy until calismaBitti. The busy dialog is told
    // whether the script header asked for status display.
    UstPanel->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_mesgul->basladi(baslik.DurumGoster);
}

// The busy state is undone first, so the panel is usable again even when showing the result fails.
// RaporGosterildi is set only here and never cleared in this file, so once any report was shown
// the preview stays allowed.
void THareketRaporForm::calismaBitti(const RaporSonucu &sonuc)
{
    m_mesgul->bitti();
    unsetCursor();
    UstPanel->setEnabled(true);
    // Ready for the next run.
    Motor->Degiskenler.temizle();
    RaporBaslangicDegiskenleri(Motor->Degiskenler);
    // SonucuGoster writes the viewer's new text into GorunenHtml, which save, preview and mail
    // then use.
    if (RaporCiktisi::SonucuGoster(this, html, sonuc, &GorunenHtml))
        RaporGosterildi = true;
    // Emitted on every ending, whether or not anything was shown.
    emit raporBitti();
}

void THareketRaporForm::KaydetButonClick()
{
    RaporCiktisi::Kaydet(this, GorunenHtml);
}

void THareketRaporForm::OnIzlemeButonClick()
{
    // Without a displayed report the button does nothing.
    if (RaporGosterildi)
        RaporOnizle(this, GorunenHtml);
}

void THareketRaporForm::Kopyala1Click()
{
    RaporCiktisi::Kopyala(html);
}

void THareketRaporForm::AnaSayfayaKopyala1Click()
{
    // anaSayfayaKopyala is a static hook on TRaporForm; when it is unset the action does nothing.
    // It receives the engine's last output, not the viewer's HTML.
    if (TRaporForm::anaSayfayaKopyala)
        TRaporForm::anaSayfayaKopyala(Motor->SonRaporCiktisi);
}

void THareketRaporForm::EPostaGnder1Click()
{
    if (calisiyor())
        return;
    // The mail runs on m_posta, which gets the panel and the viewer to lock. The address dialog
    // goes through the replaceable adresSecimi hook, and the completion callback turns the result
    // into postaBitti.
    RaporCiktisi::EPostaGonder(this, m_baglanti, OtoMailIni, GorunenHtml, m_posta, {UstPanel, html}, adresSecimi,
                               [this](bool tamam) { emit postaBitti(tamam); });
}
