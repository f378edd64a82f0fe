/*
 * Builds the report window, with a row of buttons on top and a splitter holding a scrolling bar of
 * collapsible report groups beside the HTML viewer. Every show reads the report scripts again and
 * places their buttons into their groups. A click on an item asks for the report's parameters
 * through the replaceable parametreSecimi hook, fills the engine's variables and starts the
 * script. The engine's bitti signal then re-enables the form and shows the result. Saving,
 * preview, copying and mail work from GorunenHtml or the engine's last output, and calisiyor
 * blocks new work while a run, a mail or a personnel-file read is still going.
 */
#include "attendance/RaporUnit.h"

#include "attendance/MailAdresSecimUnit.h"
#include "attendance/OnizlemeUnit.h"
#include "attendance/OzlukRaporUnit.h"
#include "attendance/PuantajHesapUnit.h"
#include "attendance/RaporCiktisi.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporSecimUnit.h"
#include "core/AktifKullanici.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString Uyari = QStringLiteral("UYARI");
const QString PersonelSecilmedi =
    QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz personelleri seçin.");

// The small pictures of the items, in rotation.
const QStyle::StandardPixmap Resimler[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
                                           QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon};

// Item button for the bar: a flat button with its text beside the icon, expanding in width but
// fixed in height, so every item fills the bar's width.
QToolButton *ogeDugmesi(const QString &metin, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(metin);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

// By default each hook runs its dialog modally and counts only Accepted as success; replacing it
// lets a caller answer without a modal loop.
std::function<bool(TRaporSecimForm &)> TRaporForm::parametreSecimi = [](TRaporSecimForm &f) {
    return f.exec() == QDialog::Accepted;
};
std::function<bool(TMailAdresSecimForm &)> TRaporForm::adresSecimi = [](TMailAdresSecimForm &f) {
    return f.exec() == QDialog::Accepted;
};
std::function<bool(TOzlukRaporForm &)> TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) {
    return f.exec() == QDialog::Accepted;
};
// Empty until assigned; showEvent and AnaSayfayaKopyala1Click test them first, so while they are
// unset there is no placement and no copy.
std::function<QRect()> TRaporForm::anaSayfaAlani;
std::function<void(const QString &)> TRaporForm::anaSayfayaKopyala;

TRaporForm::TRaporForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), Motor(new RaporMotoru(this)), ProgramKlasoru(ProgramFolder::path()),
      OtoMailIni(OtoMailIniYolu(ProgramFolder::path())), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("RaporForm"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // Sets the object name and returns the same pointer with its own type, so each widget can be
    // created, named and stored in one expression.
    const auto adlandir = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    UstPanel = adlandir(new QWidget(this), "UstPanel");
    PuantajButon = adlandir(new QPushButton(QStringLiteral("Puantaj Hesaplama"), UstPanel), "PuantajButon");
    KaydetButon = adlandir(new QPushButton(QStringLiteral("Kaydet"), UstPanel), "KaydetButon");
    OnIzlemeButon = adlandir(new QPushButton(QStringLiteral("Önizleme"), UstPanel), "OnIzlemeButon");
    PuantajButon->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    KaydetButon->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    OnIzlemeButon->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *ust = new QHBoxLayout(UstPanel);
    ust->setContentsMargins(0, 0, 0, 0);
    // With autoDefault off, pressing Enter in the form does not trigger the first button.
    for (QPushButton *b : {PuantajButon, KaydetButon, OnIzlemeButon}) {
        b->setAutoDefault(false);
        ust->addWidget(b);
    }
    ust->addStretch();

    // Created without a parent; the splitter takes it over below.
    RaporBar = adlandir(new QScrollArea, "RaporBar");
    RaporBar->setWidgetResizable(true);
    RaporBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RaporBar->setMinimumWidth(240);
    auto *barIcerik = new QWidget;
    m_barDuzen = new QVBoxLayout(barIcerik);
    m_barDuzen->setContentsMargins(2, 2, 2, 2);
    m_barDuzen->setSpacing(2);
    // The groups are built here in a fixed order; RaporlariListele later reorders and hides them
    // following the script list.
    GenelRaporGrup = grupKur(RaporGrubu::Genel, m_barDuzen);
    HesapRaporGrup = grupKur(RaporGrubu::Hesap, m_barDuzen);
    OzelRaporGrup = grupKur(RaporGrubu::Ozel, m_barDuzen);
    RaporTestGrup = grupKur(RaporGrubu::Test, m_barDuzen);
    AccessRaporGrup = grupKur(RaporGrubu::Access, m_barDuzen);
    YemekhaneRaporGrup = grupKur(RaporGrubu::Yemekhane, m_barDuzen);
    m_barDuzen->addStretch();
    RaporBar->setWidget(barIcerik);
    // Genel is already in m_gruplar because grupKur inserted it. The personnel-file item goes in
    // first and is not kept in m_ogeler, so relisting never deletes it and it stays at the top of
    // Genel.
    const Grup &genel = m_gruplar[RaporGrubu::Genel];
    OzlukRaporItem = adlandir(ogeDugmesi(QStringLiteral("Personel Özlük Raporu"), genel.govde), "OzlukRaporItem");
    OzlukRaporItem->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    genel.duzen->addWidget(OzlukRaporItem);

    // The viewer, its context menu and that menu's actions all come from RaporCiktisi; the form
    // only keeps pointers to them.
    const RaporCiktisi::Goruntuleyici goruntuleyici = RaporCiktisi::GoruntuleyiciKur(this);
    html = goruntuleyici.html;
    HtmlMenu = goruntuleyici.menu;
    Kopyala1 = goruntuleyici.kopyala;
    EPostaGnder1 = goruntuleyici.eposta;
    AnaSayfayaKopyala1 = goruntuleyici.anaSayfa;
    auto *gorunum = new QWidget;
    auto *gorunumDuzen = new QVBoxLayout(gorunum);
    gorunumDuzen->setContentsMargins(0, 0, 0, 0);
    gorunumDuzen->addWidget(html);

    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->addWidget(RaporBar);
    bolucu->addWidget(gorunum);
    // Extra width goes to the viewer, and neither side can be dragged shut.
    bolucu->setStretchFactor(1, 1);
    bolucu->setChildrenCollapsible(false);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(UstPanel);
    duzen->addWidget(bolucu, 1);
    resize(1000, 680);

    m_mesgul = new RaporMesgulDialogu(this, Motor);
    m_posta = new BackgroundRunner(this);
    setRunner(m_posta, QStringLiteral("Rapor gönderiliyor. Durdurulsun mu?"));

    connect(PuantajButon, &QPushButton::clicked, this, &TRaporForm::PuantajButonClick);
    connect(OzlukRaporItem, &QToolButton::clicked, this, &TRaporForm::OzlukRaporItemClick);
    connect(KaydetButon, &QPushButton::clicked, this, &TRaporForm::KaydetButonClick);
    connect(OnIzlemeButon, &QPushButton::clicked, this, &TRaporForm::OnIzlemeButonClick);
    connect(Kopyala1, &QAction::triggered, this, &TRaporForm::Kopyala1Click);
    connect(EPostaGnder1, &QAction::triggered, this, &TRaporForm::EPostaGnder1Click);
    connect(AnaSayfayaKopyala1, &QAction::triggered, this, &TRaporForm::AnaSayfayaKopyala1Click);
    // Every run that calismaBasladi starts is ended here, whether it was displayed, cancelled or
    // failed.
    connect(Motor, &RaporMotoru::bitti, this, &TRaporForm::calismaBitti);
}

TRaporForm::~TRaporForm() = default;

// Makes a panel holding a bold, checkable header and an indented body, starting open, and stores
// it in m_gruplar under the group; it returns the header.
QToolButton *TRaporForm::grupKur(RaporGrubu grup, QVBoxLayout *bar)
{
    Grup g;
    g.panel = new QWidget;
    g.panel->setObjectName(RaporDeposu::GrupAdi(grup) + QStringLiteral("Panel"));
    auto *pd = new QVBoxLayout(g.panel);
    pd->setContentsMargins(0, 0, 0, 0);
    pd->setSpacing(0);
    g.baslik = new QToolButton(g.panel);
    g.baslik->setObjectName(RaporDeposu::GrupAdi(grup));
    g.baslik->setText(RaporDeposu::GrupBasligi(grup));
    g.baslik->setCheckable(true);
    g.baslik->setChecked(true);
    g.baslik->setArrowType(Qt::DownArrow);
    g.baslik->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    g.baslik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont kalin = g.baslik->font();
    kalin.setBold(true);
    g.baslik->setFont(kalin);
    g.govde = new QWidget(g.panel);
    g.duzen = new QVBoxLayout(g.govde);
    g.duzen->setContentsMargins(12, 0, 0, 4);
    g.duzen->setSpacing(0);
    pd->addWidget(g.baslik);
    pd->addWidget(g.govde);
    QWidget *govde = g.govde;
    QToolButton *baslik = g.baslik;
    // The raw pointers are copied out because g is a local copied into the map. With govde as the
    // context, the connection ends when the body is destroyed.
    connect(g.baslik, &QToolButton::toggled, govde, [govde, baslik](bool acik) {
        govde->setVisible(acik);
        baslik->setArrowType(acik ? Qt::DownArrow : Qt::RightArrow);
    });
    bar->addWidget(g.panel);
    m_gruplar.insert(grup, g);
    return g.baslik;
}

// Only on the first show, and only with a valid home-page rectangle, the form goes 30 px below its
// top and is sized 10 px smaller, but never under 400×300. For example, 800×500 at (0,0) gives
// move(0,30) and 790×490, while 300×200 gives 400×300.
void TRaporForm::showEvent(QShowEvent *event)
{
    if (IlkGosterim) {
        IlkGosterim = false;
        if (anaSayfaAlani) {
            const QRect r = anaSayfaAlani();
            if (r.isValid()) {
                move(r.left(), r.top() + 30);
                resize(std::max(400, r.width() - 10), std::max(300, r.height() - 10));
            }
        }
    }
    RaporlariListele();
    FormBase::showEvent(event);
}

void TRaporForm::RaporlariListele()
{
    // Deleting the old item buttons also takes them out of their group layouts, so repeated shows
    // never duplicate items.
    qDeleteAll(m_ogeler);
    m_ogeler.clear();
    m_liste = RaporDeposu::RaporlariListele(ProgramKlasoru, ProgramAyarlari.AccessKontrol, ProgramAyarlari.YemekHane);
    // The pictures rotate through the four in Resimler starting at index 1, so five listed items
    // get 1, 2, 3, 0, 1.
    int resim = 1; // the fixed first item has the first picture
    for (const RaporOgesi &o : std::as_const(m_liste.ogeler)) {
        // Scripts outside any group are left off the bar.
        if (o.grup == RaporGrubu::Yok)
            continue;
        const Grup &g = m_gruplar[o.grup];
        QToolButton *b = ogeDugmesi(o.baslik, g.govde);
        b->setToolTip(o.ipucu);
        b->setIcon(style()->standardIcon(Resimler[resim++ % int(std::size(Resimler))]));
        // The item is captured by value, so a click still gets its own item after m_liste is
        // replaced.
        connect(b, &QToolButton::clicked, this, [this, o] { RaporaTikla(o); });
        g.duzen->addWidget(b);
        m_ogeler << b;
    }
    // Every panel is first pulled out of the bar and hidden. Only the listed groups go back, at
    // positions 0..n-1 ahead of the trailing stretch, so unlisted groups stay hidden and out of
    // the layout.
    for (const Grup &g : std::as_const(m_gruplar)) {
        m_barDuzen->removeWidget(g.panel);
        g.panel->hide();
    }
    for (int i = 0; i < m_liste.gruplar.size(); ++i) {
        const Grup &g = m_gruplar[m_liste.gruplar[i]];
        m_barDuzen->insertWidget(i, g.panel);
        g.panel->show();
    }
}

// An unknown group gives an empty list. Non-widget layout items yield null, which qobject_cast
// skips, and Genel's captions begin with the personnel-file item.
QStringList TRaporForm::GrupOgeleri(RaporGrubu grup) const
{
    QStringList l;
    const auto it = m_gruplar.constFind(grup);
    if (it == m_gruplar.constEnd())
        return l;
    for (int i = 0; i < it->duzen->count(); ++i)
        if (auto *b = qobject_cast<QToolButton *>(it->duzen->itemAt(i)->widget()))
            l << b->text();
    return l;
}

// Walks the bar layout in order and keeps each group whose panel is shown; the stretch has no
// widget. Hidden panels are out of the layout, so the order is that of m_liste.gruplar.
QList<RaporGrubu> TRaporForm::GorunenGruplar() const
{
    QList<RaporGrubu> l;
    for (int i = 0; i < m_barDuzen->count(); ++i) {
        QWidget *w = m_barDuzen->itemAt(i)->widget();
        for (auto it = m_gruplar.cbegin(); it != m_gruplar.cend(); ++it)
            if (w && w == it->panel && !w->isHidden())
                l << it.key();
    }
    return l;
}

// Returns the first listed item with exactly this caption, or null. The personnel-file item is
// never found here.
QToolButton *TRaporForm::RaporDugmesi(const QString &baslik) const
{
    for (QToolButton *b : m_ogeler)
        if (b->text() == baslik)
            return b;
    return nullptr;
}

bool TRaporForm::calisiyor() const
{
    // m_ozluk is a QPointer, so it reads null once the personnel-file form is deleted.
    return Motor->calisiyor() || m_posta->isRunning() || (m_ozluk && m_ozluk->hazirlaniyor());
}

void TRaporForm::RaporaTikla(const RaporOgesi &oge)
{
    // A click while anything is running is ignored. Each failure path below clears the engine's
    // variables again before returning.
    if (calisiyor())
        return;
    Motor->Degiskenler.temizle();
    const QString dosya = RaporDeposu::RaporDosyasi(ProgramKlasoru, oge.etiket, oge.ipucu);
    const RaporBasligi baslik = RaporSecimDeposu::RaporBasligiOku(dosya);
    Motor->DurumGoster = baslik.DurumGoster;
    TRaporSecimForm secim(this, m_baglanti);
    QString hata;
    if (!secim.Hazirla(baslik, &hata)) {
        Mesaj::hata(hata, windowTitle(), this);
        return;
    }
    // Only type 2 sets AlanDosyasi. Once it is non-empty, it is handed to every later selection
    // form, including for reports of other types.
    if (baslik.RaporTipi == 2)
        AlanDosyasi = baslik.AlanDosya;
    Motor->Degiskenler.temizle();
    RaporBaslangicDegiskenleri(Motor->Degiskenler);
    secim.KayitliSecimdenAl(KayitliSecim);
    if (!AlanDosyasi.isEmpty())
        secim.AlanDosyasi = AlanDosyasi;
    if (!parametreSecimi(secim)) {
        Motor->Degiskenler.temizle();
        return;
    }
    // The choice is remembered before the personnel check, so it is kept even when the run is
    // refused for lack of personnel.
    secim.KayitliSecimeYaz(KayitliSecim);
    if (!secim.PersonelSecildi()) {
        Motor->Degiskenler.temizle();
        Mesaj::uyari(PersonelSecilmedi, Uyari, this);
        return;
    }
    html->setVisible(true);
    RaporEkraniGirdisi g;
    if (!secim.RaporGirdisi(g, &hata)) {
        Motor->Degiskenler.temizle();
        Mesaj::hata(hata, windowTitle(), this);
        return;
    }
    g.kullanici = {AktifKullanici.AktifKullaniciID, AktifKullanici.AktifGruplaraTamYetkili,
                   AktifKullanici.AktifYetkiGruplamaTipi};
    // The colour flag is true only when the setting FB is 1.
    g.renkler = ProgramAyarlari.FB == 1;
    g.baglanti = RaporDeposu::BaglantiAyarlari(Db::connection(m_baglanti));
    RaporEkraniDegiskenleri(Motor->Degiskenler, g);
    if (!Motor->RunPHP(dosya, &hata)) {
        Motor->Degiskenler.temizle();
        Mesaj::hata(hata, windowTitle(), this);
        return;
    }
    // The form is locked only after the script has actually started; calismaBitti undoes it.
    calismaBasladi(baslik.DurumGoster);
}

void TRaporForm::calismaBasladi(bool durumGoster)
{
    // Disabling the top panel and the bar blocks a second click or a mail while the script runs.
    UstPanel->setEnabled(false);
    RaporBar->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_mesgul->basladi(durumGoster);
}

void TRaporForm::calismaBitti(const RaporSonucu &sonuc)
{
    m_mesgul->bitti();
    unsetCursor();
    UstPanel->setEnabled(true);
    RaporBar->setEnabled(true);
    Motor->Degiskenler.temizle();
    // RaporGosterildi is only ever set, never reset, so once any report has been shown, preview
    // stays allowed.
    if (RaporCiktisi::SonucuGoster(this, html, sonuc, &GorunenHtml))
        RaporGosterildi = true;
    emit raporBitti();
}

void TRaporForm::PuantajFormunuHazirla(TPuantajHesapForm &form, const TKayitliSecim &k)
{
    // SaklaBox always mirrors sakla; the remembered list, dates and all-personnel flag are copied
    // only when sakla is set.
    form.Tag = 0;
    form.SaklaBox->setChecked(k.sakla);
    if (!k.sakla)
        return;
    form.PersonelListesi = k.personelListesi;
    form.BaslangicEdit->setDate(k.baslangic);
    // For a monthly choice, the end is the day before the same day of the next month; a start on
    // the 15th gives the 14th of the next month.
    form.BitisEdit->setDate(k.aylik ? k.baslangic.addMonths(1).addDays(-1) : k.bitis);
    form.TumPersonelBox->setChecked(k.tumPersonel);
}

void TRaporForm::PuantajButonClick()
{
    TPuantajHesapForm form(this);
    PuantajFormunuHazirla(form, KayitliSecim);
    // The dialog's result is not used.
    form.exec();
}

void TRaporForm::OzlukRaporItemClick()
{
    if (calisiyor())
        return;
    // The form outlives its closing while it reads the rows of a long list: the viewer shows
    // the first ones meanwhile, and the whole when it is made.
    delete m_ozluk;
    // delete on a null QPointer does nothing, so a form that has already finished is simply
    // replaced.
    auto *form = new TOzlukRaporForm(this, m_baglanti);
    m_ozluk = form;
    const auto goster = [this](const QString &metin) {
        GorunenHtml = metin;
        html->setVisible(true);
        html->setHtml(GorunenHtml);
        RaporGosterildi = true;
    };
    // Shared because the bitti handler can fire after this method returns, yet it must agree with
    // this method on whether something was shown.
    auto gosterildi = std::make_shared<bool>(false);
    QString ilk;
    int okunan = 0;
    // ilk and okunan are locals captured by reference, so these two connections are cut as soon as
    // the dialog returns.
    connect(form, &TOzlukRaporForm::ilkSatirlar, this, [&ilk](const QString &h) { ilk = h; });
    const auto ilkOkunan = connect(form, &TOzlukRaporForm::ilerleme, this, [&okunan](int y) { okunan = y; });
    // The progress also drives the viewer's bar, and the viewer's cancel request stops the form
    // until bitti disconnects it.
    connect(form, &TOzlukRaporForm::ilerleme, html, &RaporGoruntuleyici::setOkunan);
    connect(html, &RaporGoruntuleyici::iptalIstendi, form, &TOzlukRaporForm::iptalEt);
    connect(form, &TOzlukRaporForm::bitti, this, [this, form, goster, gosterildi](bool tamam) {
        disconnect(html, &RaporGoruntuleyici::iptalIstendi, form, nullptr);
        if (tamam)
            goster(form->RaporHtml);
        else if (!*gosterildi)
            html->okumaBitmedi(RaporGosterildi ? GorunenHtml : QString()); // stopped: what was shown before
        *gosterildi = true;
        form->deleteLater();
    });
    const bool tamam = ozlukRaporu(*form);
    disconnect(form, &TOzlukRaporForm::ilkSatirlar, this, nullptr);
    disconnect(ilkOkunan);
    // Still reading after the dialog closed: the first rows are shown if the dialog was accepted.
    // The form is left alive, and its bitti handler shows the whole report and deletes it.
    if (form->hazirlaniyor()) {
        if (tamam && !ilk.isEmpty()) {
            html->setVisible(true);
            html->setHtmlBasi(ilk, okunan); // the bar at the share of the first rows
        }
        return;
    }
    // Reading already ended: the report is shown unless bitti has already shown it.
    if (tamam && !*gosterildi)
        goster(form->RaporHtml);
    form->deleteLater();
}

void TRaporForm::KaydetButonClick()
{
    // Saves what the viewer shows, which may be the personnel-file report.
    RaporCiktisi::Kaydet(this, GorunenHtml);
}

void TRaporForm::OnIzlemeButonClick()
{
    if (!RaporGosterildi)
        return;
    // Nothing happens until some report has been displayed.
    RaporOnizle(this, GorunenHtml);
}

void TRaporForm::Kopyala1Click()
{
    RaporCiktisi::Kopyala(html);
}

void TRaporForm::AnaSayfayaKopyala1Click()
{
    if (anaSayfayaKopyala)
        anaSayfayaKopyala(Motor->SonRaporCiktisi);
}

void TRaporForm::EPostaGnder1Click()
{
    if (calisiyor())
        return;
    // The top panel, bar and viewer are handed over to be locked during sending; the callback
    // reports the end of sending through postaBitti.
    RaporCiktisi::EPostaGonder(this, m_baglanti, OtoMailIni, GorunenHtml, m_posta, {UstPanel, RaporBar, html},
                               adresSecimi, [this](bool tamam) { emit postaBitti(tamam); });
}
