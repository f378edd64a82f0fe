/*
 * Builds the program's main window around one table of named QActions. Each entry of Komutlar
 * becomes an action, and the menus, the navigation groups and the speed buttons all show those
 * same actions, so enabling, hiding or binding one changes every place at once. Screens are
 * attached through islemBagla, and until then commands stay disabled. The first show runs the
 * login hook, loads the home page, then orders and hides navigation groups by the module settings;
 * each activation runs the scheduler hook and builds the message-plan form once. Closing asks
 * first, unless the program is ending.
 */
#include "core/app/AnaFormUnit.h"

#include "attendance/RaporGoruntuleyici.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/YetkiKontrol.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/php/PhpRunner.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The folder, under the program folder, that the constructor creates when missing and that holds
// Program.ini, the home page and the help files.
const QString DosyalarKlasoru = QStringLiteral("Dosyalar");

// `ad` becomes the action's object name and its key in m_islemler; `baslik` is its caption. Both
// are read as UTF-8.
struct Komut {
    const char *ad;
    const char *baslik;
};

// Every command of the window with its caption.
const Komut Komutlar[] = {
    {"PersonelAC", "Personel Tanimlari"},
    {"TopluAvansAC", "Avans ve Kesintiler"},
    {"TopluPrimAC", "Prim ve Ek Kazançlar"},
    {"TopluMaasAC", "Toplu Maas Arttirimi"},
    {"TopluIzinAC", "Toplu Izin Islemi"},
    {"TopluYillikIzinHakAC", "Yillik Izin Haklari"},
    {"TopluHareketAc", "Toplu Hareket Düzenleme"},
    {"PuantajKontrolAC", "Puantaj Kontrol"},
    {"MesaiPlanAC", "Fazla Mesai Planlari"},
    {"OzelPlanAc", "Personele Özel Planlama"},
    {"TransferAC", "Veri Transferi"},
    {"TransferAyarAC", "Veri Transfer Ayarlari"},
    {"SirketTanimAC", "Şirket Tanımları"},
    {"DepartmanTanimAc", "Departman Tanımları"},
    {"BolumTanimAc", "Bölüm Tanımları"},
    {"DigerKod1TanimAc", "Diger Kod Tanımları-1"},
    {"DigerKod2TanimAc", "Diger Kod Tanımları-2"},
    {"DigerKod3TanimAc", "Diger Kod Tanımları-3"},
    {"MalzemeTanimAC", "Kategori Ekle"},
    {"ZimmetAlanTanimAC", "Bölüm Ekle"},
    {"NedenKodAC", "Neden Kodları"},
    {"KullaniciAc", "Kullanıcı Tanımları"},
    {"CihazTanimAC", "Cihaz Tanımları"},
    {"ParametreAC", "Çalisma Parametreleri"},
    {"HesapGrupNav", "Çalisma Grup Tanimlari"},
    {"BordroTanimNav", "Bordro Alani Tanimlari"},
    {"TatilTanimNav", "Tatil ve Izin Tanimlari"},
    {"GunlukPlanNav", "Günlük Parametre Ayarlari"},
    {"VardiyaTanimNav", "Vardiya Tanimlari"},
    {"YillikIzinAyarAC", "Yillik Izin Ayarlari"},
    {"YemekHaklariAC", "Personel Islemleri"},
    {"YemekhaneVeriTransferi", "Veri Transferi"},
    {"TopluYemekAC", "Toplu Yemek Hakki  Atama"},
    {"YemekUcretAC", "Toplu Yemek Ücreti Atama"},
    {"YemekOgunAC", "Ögün Tanimlari"},
    {"YemekCihazAC", "Yemekhane Cihaz Tanimlari"},
    {"AC_PersonelAC", "Personel Islemleri"},
    {"AccessCihazAC", "Cihaz Tanimlari"},
    {"GrupYetkiFormAC", "Grup Yetkilendirme Ayarlari"},
    {"RaporAC", "Raporlar"},
    {"OzelHareketRaporButon", "Hareketler"},
    {"ZamanlanmisGorevAC", "Zamanlanmis Görevler"},
    {"YedeklemeItem", "Veritabani Yedekleme"},
    {"ProgramAyarButon", "Program Ayarlari"},
    {"HareketDuzenleItem", "Hareketleri Düzenle"},
    {"SMSPlanAC", "Mesaj Planlari"},
    {"SQLButon", "MySQL Islemleri"},
    {"KullaniciItem", "Kullanici Degistir"},
    {"CikisAC", "Çikis"},
    {"YardimAC", "Yardım"},
};

// One navigation group: its object name, its caption and the command names of its buttons in
// display order, each looked up as an action by name.
struct NavTanim {
    const char *ad;
    const char *baslik;
    QList<const char *> islemler;
};

// The navigation groups in their designed order.
const QList<NavTanim> &navTanimlari()
{
    // A function-local static built on first call, so navBarKur and FormShow both see the same
    // list and order.
    static const QList<NavTanim> t = {
        {"PersonelGrup", "Personel Islemleri",
         {"PersonelAC", "TopluAvansAC", "TopluPrimAC", "TopluMaasAC", "TopluIzinAC", "TopluYillikIzinHakAC",
          "TopluHareketAc", "PuantajKontrolAC", "MesaiPlanAC", "OzelPlanAc"}},
        {"TransferGrup", "Veri Transferi", {"TransferAC", "TransferAyarAC"}},
        {"TanimlamaGrup", "Tanimlamalar",
         {"SirketTanimAC", "DepartmanTanimAc", "BolumTanimAc", "DigerKod1TanimAc", "DigerKod2TanimAc",
          "DigerKod3TanimAc", "NedenKodAC", "KullaniciAc", "CihazTanimAC"}},
        {"ParametreAyarGrup", "Parametre Ayarlari",
         {"HesapGrupNav", "BordroTanimNav", "TatilTanimNav", "GunlukPlanNav", "VardiyaTanimNav", "YillikIzinAyarAC"}},
        {"YemekhaneGrup", "Yemekhane",
         {"YemekHaklariAC", "YemekhaneVeriTransferi", "TopluYemekAC", "YemekUcretAC", "YemekOgunAC", "YemekCihazAC"}},
        {"AccessGrup", "Access Kontrol", {"AC_PersonelAC", "AccessCihazAC", "GrupYetkiFormAC"}},
    };
    return t;
}

// A site's own document first, as the program always looked for it; then the help document we
// ship, a web page that the desktop's browser opens.
const QStringList YardimDosyalari = {
    QStringLiteral("Dosyalar\\YARDIM.doc"), QStringLiteral("Dosyalar\\Yardım.doc"),
    QStringLiteral("Dosyalar\\Yardım.pdf"), QStringLiteral("Dosyalar\\YARDIM.pdf"),
    QStringLiteral("Dosyalar\\Yardım.htm"),
};

// A button that mirrors its command's action: caption (unless it has its own), enabled state
// and visibility, so that the action alone decides what the user sees.
class IslemDugmesi : public QToolButton
{
public:
    // Clicking the button triggers the action, and the action's changed signal copies its state
    // back. The first esitle call takes the state the action has at construction.
    IslemDugmesi(QAction *islem, const QString &kendiBasligi, QWidget *parent)
        : QToolButton(parent), m_islem(islem), m_baslik(kendiBasligi)
    {
        setAutoRaise(true);
        connect(this, &QToolButton::clicked, islem, &QAction::trigger);
        connect(islem, &QAction::changed, this, &IslemDugmesi::esitle);
        esitle();
    }

private:
    // Visibility follows the action as well, so hiding a command in ayarlariUygula also hides its
    // navigation and speed buttons.
    void esitle()
    {
        setText(m_baslik.isEmpty() ? m_islem->text() : m_baslik);
        setToolTip(m_islem->toolTip());
        setEnabled(m_islem->isEnabled());
        setVisible(m_islem->isVisible());
    }
    QAction *m_islem;
    // The button's own caption; when empty, the action's text is used.
    QString m_baslik;
};

} // namespace

// Returns the object names of the groups to show, in display order. With the attendance screens
// on: Personel, Transfer, Tanimlama, ParametreAyar, then the module groups. With them off and both
// modules on, the list starts as Tanimlama, Yemekhane, Access. Moving Yemekhane to the front gives
// Yemekhane, Tanimlama, Access. Moving Access to the front then gives Access, Yemekhane,
// Tanimlama.
QStringList navGrupDuzeni(bool yemekhaneModulu, bool accessModulu, bool orvanGoster)
{
    QStringList gruplar;
    if (orvanGoster)
        gruplar << QStringLiteral("PersonelGrup") << QStringLiteral("TransferGrup");
    gruplar << QStringLiteral("TanimlamaGrup");
    if (orvanGoster)
        gruplar << QStringLiteral("ParametreAyarGrup");
    if (yemekhaneModulu)
        gruplar << QStringLiteral("YemekhaneGrup");
    if (accessModulu)
        gruplar << QStringLiteral("AccessGrup");
    if (!orvanGoster) {
        // Without the attendance screens the cafeteria group moves to the top, then the
        // access group in front of it.
        if (yemekhaneModulu)
            gruplar.move(gruplar.indexOf(QStringLiteral("YemekhaneGrup")), 0);
        if (accessModulu)
            gruplar.move(gruplar.indexOf(QStringLiteral("AccessGrup")), 0);
    }
    return gruplar;
}

TAnaForm::TAnaForm(const AnaFormAyarlari &ayarlar, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaForm"));
    // A plain QObject owning every action, so the actions are deleted together with the window.
    m_islemListesi = new QObject(this);
    m_islemListesi->setObjectName(QStringLiteral("IslemListesi"));
    for (const Komut &k : Komutlar)
        yeniIslem(QString::fromUtf8(k.ad), QString::fromUtf8(k.baslik));
    // Until a screen is bound, only what the window does itself is enabled.
    for (QAction *a : std::as_const(m_islemler))
        a->setEnabled(false);
    // The two commands the window handles by itself; islemBagla also enables them.
    islemBagla(QStringLiteral("CikisAC"), [this] { close(); });
    islemBagla(QStringLiteral("YardimAC"), [this] { YardimAC(); });
    // Shown by the login and by the first activation.
    islem(QStringLiteral("MesaiPlanAC"))->setVisible(false);
    islem(QStringLiteral("SMSPlanAC"))->setVisible(false);

    // The menus, the navigation bar and the buttons all look their actions up by name, so they
    // must be built after the loop above has created them.
    menuleriKur();

    auto *merkez = new QWidget(this);
    auto *duzen = new QVBoxLayout(merkez);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    auto *bolucu = new QSplitter(Qt::Horizontal, merkez);
    auto *navAlan = new QScrollArea(bolucu);
    navAlan->setObjectName(QStringLiteral("NavBar"));
    navAlan->setWidgetResizable(true);
    navAlan->setMinimumWidth(230);
    navAlan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navBarKur(navAlan);
    // The report viewer: a long report copied here does not hold the window up.
    m_html = new RaporGoruntuleyici(bolucu);
    m_html->setObjectName(QStringLiteral("html"));
    m_html->setBaglantilariAc(true);
    bolucu->addWidget(navAlan);
    bolucu->addWidget(m_html);
    bolucu->setStretchFactor(1, 1);
    setCentralWidget(merkez);
    // Must run after setCentralWidget, because it adds its bar to the central widget's layout. It
    // runs before the splitter is added, so the button bar sits above the splitter.
    butonlariKur();
    duzen->addWidget(bolucu, 1);

    auto *altBar = new QStatusBar(this);
    altBar->setObjectName(QStringLiteral("AltBar"));
    // Five equal panels. Panel 2 holds the version; panels 3 and 4 get the company and phone texts
    // at first show.
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(altBar);
        panel->setObjectName(QStringLiteral("AltBarPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        altBar->addWidget(panel, 1);
        m_paneller << panel;
    }
    setStatusBar(altBar);

    m_yedeklemeTimer = new QTimer(this);
    m_yedeklemeTimer->setObjectName(QStringLiteral("YedeklemeTimer"));
    m_yedeklemeTimer->setInterval(1000);
    m_yedekGeriAlTimer = new QTimer(this);
    m_yedekGeriAlTimer->setObjectName(QStringLiteral("YedekGeriAlTimer"));
    m_yedekGeriAlTimer->setInterval(100);

    // Set from the settings first; FormShow replaces it when Program.ini has a Versiyon value.
    setPanelMetni(2, QStringLiteral("Versiyon : ") + ayarlar.ProgramVersiyonu);

    const QString dosyalar = ProgramFolder::file(DosyalarKlasoru);
    // A missing folder that cannot be made only informs the user; construction continues.
    if (!QFileInfo(dosyalar).isDir() && !QDir().mkpath(dosyalar))
        Mesaj::bilgi(QStringLiteral("Dosyalar klasörü oluşturulamıyor"), QString(), this);

    ayarlariUygula(ayarlar);

    // Report scripts run in the runner beside the program, within the bounds of [Rapor].
    const ProgramAyarlariVeri &program = ProgramAyarlari;
    // The time limit passes as given. The memory and output limits are turned from megabytes into
    // bytes by shifting 20 bits, so 64 becomes 67,108,864. The runner starts in the program
    // folder.
    PhpRunner::instance().setLimits({program.BetikSureSiniri, qint64(program.BetikBellekSiniri) << 20,
                                     qint64(program.BetikCiktiSiniri) << 20});
    PhpRunner::instance().start(ProgramFolder::path());
}

TAnaForm::~TAnaForm() = default;

QAction *TAnaForm::yeniIslem(const QString &ad, const QString &baslik)
{
    // The action is owned by m_islemListesi and reached by name through m_islemler.
    auto *a = new QAction(baslik, m_islemListesi);
    a->setObjectName(ad);
    m_islemler.insert(ad, a);
    return a;
}

// Null for a name that has no action.
QAction *TAnaForm::islem(const QString &ad) const { return m_islemler.value(ad, nullptr); }

// Returns the actions in Komutlar order rather than the hash's order.
QList<QAction *> TAnaForm::islemler() const
{
    QList<QAction *> list;
    for (const Komut &k : Komutlar)
        list << m_islemler.value(QString::fromUtf8(k.ad));
    return list;
}

// Replaces any earlier handler of the command, so an action holds at most one binding from here.
// An empty function unbinds the command and disables it, and an unknown name is ignored. Enabled
// state follows whether a handler exists, and the buttons follow through IslemDugmesi.
void TAnaForm::islemBagla(const QString &ad, std::function<void()> calistir)
{
    QAction *a = islem(ad);
    if (!a)
        return;
    if (m_baglantilar.contains(ad))
        disconnect(m_baglantilar.take(ad));
    if (calistir)
        m_baglantilar.insert(ad, connect(a, &QAction::triggered, this, [calistir] { calistir(); }));
    a->setEnabled(bool(calistir));
}

void TAnaForm::menuleriKur()
{
    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu"));
    // A null entry in the list adds a separator. The menus hold the same action objects as the
    // navigation bar and the buttons.
    const auto menu = [&](const char *ad, const QString &baslik, const QList<const char *> &islemler) {
        QMenu *m = mb->addMenu(baslik);
        m->setObjectName(QString::fromLatin1(ad));
        for (const char *i : islemler) {
            if (!i)
                m->addSeparator();
            else
                m->addAction(islem(QString::fromLatin1(i)));
        }
        return m;
    };
    menu("DosyaItem", QStringLiteral("Dosya"), {"KullaniciItem", nullptr, "CikisAC"});
    menu("AracItem", QStringLiteral("Araçlar"),
         {"ZamanlanmisGorevAC", "YedeklemeItem", "ProgramAyarButon", "HareketDuzenleItem", "SMSPlanAC", "SQLButon"});
    menu("TanimItem", QStringLiteral("Tanimlamalar"),
         {"SirketTanimAC", "DepartmanTanimAc", "BolumTanimAc", "DigerKod1TanimAc", "DigerKod2TanimAc",
          "DigerKod3TanimAc", "CihazTanimAC", "KullaniciAc"});
    menu("YardimItem", QStringLiteral("Yardim"), {"YardimAC"});
}

// Builds every group of navTanimlari, each visible and expanded; FormShow orders and hides them
// afterwards. A group's header is a checkable button that shows or hides the group's body and
// turns its arrow.
void TAnaForm::navBarKur(QWidget *alan)
{
    m_navIcerik = new QWidget;
    m_navDuzen = new QVBoxLayout(m_navIcerik);
    m_navDuzen->setContentsMargins(2, 2, 2, 2);
    for (const NavTanim &t : navTanimlari()) {
        auto *grup = new QWidget(m_navIcerik);
        grup->setObjectName(QString::fromLatin1(t.ad));
        auto *gd = new QVBoxLayout(grup);
        gd->setContentsMargins(0, 0, 0, 0);
        gd->setSpacing(0);
        auto *baslik = new QToolButton(grup);
        baslik->setObjectName(QString::fromLatin1(t.ad) + QStringLiteral("Baslik"));
        baslik->setText(QString::fromUtf8(t.baslik));
        baslik->setCheckable(true);
        baslik->setChecked(true);
        baslik->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        baslik->setArrowType(Qt::DownArrow);
        baslik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *govde = new QWidget(grup);
        auto *gvd = new QVBoxLayout(govde);
        gvd->setContentsMargins(12, 0, 0, 4);
        gvd->setSpacing(0);
        for (const char *i : t.islemler) {
            const QString ad = QString::fromLatin1(i);
            auto *b = new IslemDugmesi(islem(ad), QString(), govde);
            // Button names end in "Nav": "PersonelAC" becomes "PersonelACNav", while
            // "HesapGrupNav" stays as it is.
            b->setObjectName(ad.endsWith(QLatin1String("Nav")) ? ad : ad + QStringLiteral("Nav"));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            gvd->addWidget(b);
        }
        connect(baslik, &QToolButton::toggled, govde, [baslik, govde](bool acik) {
            govde->setVisible(acik);
            baslik->setArrowType(acik ? Qt::DownArrow : Qt::RightArrow);
        });
        gd->addWidget(baslik);
        gd->addWidget(govde);
        m_navDuzen->addWidget(grup);
        // Groups are kept by object name for navGrup and for the reordering in FormShow.
        m_navGruplari.insert(grup->objectName(), grup);
    }
    m_navDuzen->addStretch(1);
    // The constructor passes its QScrollArea here, which is what this cast relies on.
    static_cast<QScrollArea *>(alan)->setWidget(m_navIcerik);
}

void TAnaForm::butonlariKur()
{
    auto *bar = new QWidget(centralWidget());
    bar->setObjectName(QStringLiteral("SpeedButonMenu"));
    auto *d = new QHBoxLayout(bar);
    d->setContentsMargins(2, 2, 2, 2);
    // An empty caption lets the button take the action's text.
    const auto buton = [&](const char *ad, const char *komut, const QString &baslik) {
        auto *b = new IslemDugmesi(islem(QString::fromLatin1(komut)), baslik, bar);
        b->setObjectName(QString::fromLatin1(ad));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(72, 48);
        d->addWidget(b);
        return b;
    };
    buton("PersonelButon", "PersonelAC", QStringLiteral("Personel Tanımları"));
    // Clicking this button runs TransferAC, and its menu arrow offers TransferAyarAC.
    QToolButton *transfer = buton("TransferButon", "TransferAC", QString());
    auto *transferMenu = new QMenu(transfer);
    transferMenu->addAction(islem(QStringLiteral("TransferAyarAC")));
    transfer->setMenu(transferMenu);
    transfer->setPopupMode(QToolButton::MenuButtonPopup);
    buton("AyarButon", "ParametreAC", QStringLiteral("Parametreler"));
    buton("RaporButon", "RaporAC", QString());
    buton("HareketRaporButon", "OzelHareketRaporButon", QString());
    buton("YardimButon", "YardimAC", QStringLiteral("Yardım"));
    buton("CikisButon", "CikisAC", QStringLiteral("Çıkış"));
    d->addStretch(1);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(bar);
}

void TAnaForm::ayarlariUygula(const AnaFormAyarlari &ayarlar)
{
    // Kept for FormShow and FormActivate. This sets only visibility; enabling a command is left to
    // islemBagla.
    m_ayarlar = ayarlar;
    setWindowTitle(ayarlar.ProgramBasligi);
    islem(QStringLiteral("YemekhaneVeriTransferi"))->setVisible(ayarlar.YemekhaneVeriTransferi > 0);
    islem(QStringLiteral("TopluYillikIzinHakAC"))->setVisible(ayarlar.YillikizinHesapla);
    islem(QStringLiteral("YillikIzinAyarAC"))->setVisible(ayarlar.YillikizinHesapla);
    islem(QStringLiteral("OzelHareketRaporButon"))->setVisible(!ayarlar.HareketRaporAdi.isEmpty());
    islem(QStringLiteral("HareketDuzenleItem"))->setVisible(ayarlar.TopluHareketDegistir);
}

// The change-user command is bound only while a login hook is set; clearing the hook unbinds and
// disables it.
void TAnaForm::setGirisKancasi(GirisKancasi kanca)
{
    m_giris = std::move(kanca);
    if (m_giris)
        islemBagla(QStringLiteral("KullaniciItem"), [this] { KullaniciDegistir(); });
    else
        islemBagla(QStringLiteral("KullaniciItem"), {});
}

void TAnaForm::setZamanlayiciKancasi(ZamanlayiciKancasi kanca) { m_zamanlayici = std::move(kanca); }
void TAnaForm::setMesajPlanKancasi(MesajPlanKancasi kanca) { m_mesajPlan = std::move(kanca); }

void TAnaForm::setPanelMetni(int panel, const QString &metin)
{
    // An index outside the panels is ignored.
    if (panel >= 0 && panel < m_paneller.size())
        m_paneller[panel]->setText(metin);
}

QString TAnaForm::panelMetni(int panel) const
{
    return panel >= 0 && panel < m_paneller.size() ? m_paneller[panel]->text() : QString();
}

QWidget *TAnaForm::navGrup(const QString &ad) const { return m_navGruplari.value(ad, nullptr); }

// Walks the layout in order, so the result is in display order; the trailing stretch has no
// widget. It tests isHidden, so it answers correctly even before the window is shown.
QStringList TAnaForm::gorunenNavGruplari() const
{
    QStringList gruplar;
    for (int i = 0; i < m_navDuzen->count(); ++i) {
        QWidget *w = m_navDuzen->itemAt(i)->widget();
        if (w && !w->isHidden())
            gruplar << w->objectName();
    }
    return gruplar;
}

void TAnaForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The first show alone runs FormShow, after the base class has handled the event.
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
}

void TAnaForm::FormShow()
{
    // A login hook that answers false ends the program; with no hook there is no login.
    if (m_giris && !m_giris(*this)) {
        // A cancelled login ends the program; the exit question is not asked then.
        m_girisIptal = true;
        programiSonlandir();
        return;
    }

    // The [Basliklar] values of Program.ini override the panels. Each default is the current text,
    // so a missing key keeps what is there.
    const IniFile program(ProgramFolder::file(QStringLiteral("Dosyalar\\Program.ini")));
    const QString bolum = QStringLiteral("Basliklar");
    setPanelMetni(2, QStringLiteral("Versiyon : ")
                         + program.readString(bolum, QStringLiteral("Versiyon"), m_ayarlar.ProgramVersiyonu));
    setPanelMetni(3, QStringLiteral(" ") + program.readString(bolum, QStringLiteral("Firma"), panelMetni(3)));
    setPanelMetni(4, QStringLiteral(" ") + program.readString(bolum, QStringLiteral("Telefon"), panelMetni(4)));

    anaSayfaYukle();

    // Every group is taken out of the layout. The groups to show go back from position 0 in
    // `duzen` order, and the rest follow them hidden, all ahead of the stretch. With Access,
    // Yemekhane, Tanimlama to show, the Personel group lands at position 3 and is hidden.
    const QStringList duzen = navGrupDuzeni(m_ayarlar.YemekhaneModulu, m_ayarlar.AccessModulu, m_ayarlar.OrvanGoster);
    for (QWidget *g : std::as_const(m_navGruplari))
        m_navDuzen->removeWidget(g);
    int yer = 0;
    for (const QString &ad : duzen)
        m_navDuzen->insertWidget(yer++, m_navGruplari.value(ad));
    for (const NavTanim &t : navTanimlari()) {
        QWidget *g = m_navGruplari.value(QString::fromLatin1(t.ad));
        if (!duzen.contains(g->objectName()))
            m_navDuzen->insertWidget(yer++, g);
        g->setVisible(duzen.contains(g->objectName()));
    }
    // Without the attendance screens, the parameters command and its button are hidden too.
    if (!m_ayarlar.OrvanGoster)
        islem(QStringLiteral("ParametreAC"))->setVisible(false);
}

void TAnaForm::programiSonlandir()
{
    // Makes closeEvent accept without asking.
    m_soruSorulmaz = true;
    // Queued: this may run inside the first show, before the event loop has started.
    QTimer::singleShot(0, this, [this] {
        close();
        QCoreApplication::quit();
    });
}

void TAnaForm::anaSayfaYukle()
{
    QFile sayfa(ProgramFolder::file(QStringLiteral("Dosyalar\\AnaSayfa.htm")));
    if (!sayfa.open(QIODevice::ReadOnly))
        return; // no home page: the viewer stays empty
    const QByteArray veri = sayfa.readAll();
    // Takes the encoding the page declares, by byte-order mark or meta charset, and otherwise
    // reads it as UTF-8.
    QStringDecoder cozucu = QStringDecoder::decoderForHtml(veri);
    QString metin;
    if (cozucu.isValid())
        metin = cozucu.decode(veri);
    else
        metin = QString::fromUtf8(veri);
    // The base address is the page's folder, so relative links and images resolve from there.
    m_html->setTemelAdres(QUrl::fromLocalFile(QFileInfo(sayfa).absolutePath() + QLatin1Char('/')));
    m_html->setHtml(metin);
}

bool TAnaForm::event(QEvent *event)
{
    // Runs on every activation, before the base class handles the event.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TAnaForm::FormActivate()
{
    // After a cancelled login nothing more runs, since the window is closing.
    if (m_girisIptal)
        return;
    if (m_zamanlayici)
        m_zamanlayici(*this);
    // The message-plan form is built once, and only with the SMS module on. A null result leaves
    // it unbuilt, so the next activation tries again.
    if (m_ayarlar.SMSModulu && !m_mesajPlanKuruldu && m_mesajPlan) {
        if (QWidget *form = m_mesajPlan(*this)) {
            m_mesajPlanKuruldu = true;
            m_mesajPlanFormu = form;
            islem(QStringLiteral("SMSPlanAC"))->setVisible(true);
            islemBagla(QStringLiteral("SMSPlanAC"), [this] { mesajPlanAc(); });
        }
    }
}

void TAnaForm::mesajPlanAc()
{
    if (!m_mesajPlanFormu)
        return;
    // A dialog runs modally and any other widget is shown without blocking; a null form does
    // nothing.
    if (auto *d = qobject_cast<QDialog *>(m_mesajPlanFormu.data()))
        d->exec();
    else
        m_mesajPlanFormu->show();
}

void TAnaForm::closeEvent(QCloseEvent *event)
{
    // Set by programiSonlandir, so a forced end is not held up by the question.
    if (m_soruSorulmaz) {
        event->accept();
        return;
    }
    Mesaj::Istek soru;
    soru.metin = QStringLiteral("Programdan çıkmak istediğinize eminmisiniz?");
    soru.baslik = QStringLiteral("Çıkış");
    soru.simge = Mesaj::Soru;
    soru.dugmeler = {Mesaj::Evet, Mesaj::Hayir};
    // Hayir is the default, so pressing Enter does not close the program.
    soru.varsayilan = Mesaj::Hayir;
    if (Mesaj::goster(this, soru) == Mesaj::Evet)
        event->accept();
    else
        event->ignore();
}

QString TAnaForm::yardimDosyasi()
{
    // The first candidate that exists wins, in the order of YardimDosyalari; empty when none
    // exists.
    for (const QString &aday : YardimDosyalari)
        if (ProgramFolder::exists(aday))
            return ProgramFolder::file(aday);
    return QString();
}

void TAnaForm::YardimAC()
{
    const QString dosya = yardimDosyasi();
    if (dosya.isEmpty()) {
        // The command stays where the user expects it; without a document it tells where one goes.
        QStringList adlar;
        // The message lists the accepted file names without their folder.
        for (const QString &aday : YardimDosyalari)
            adlar << aday.section(QLatin1Char('\\'), -1);
        Mesaj::bilgi(QStringLiteral("Yardım dosyası bulunamadı. Program klasöründeki Dosyalar klasörüne (%1) "
                                    "%2 dosyalarından biri konduğunda bu komut onu açar.")
                         .arg(QDir::toNativeSeparators(ProgramFolder::file(QStringLiteral("Dosyalar"))),
                              adlar.join(QStringLiteral(", "))),
                     QStringLiteral("Yardım"), this);
        return;
    }
    // The file opens with whatever program the desktop links to its type; a false answer shows a
    // warning.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(dosya)))
        Mesaj::uyari(
            QStringLiteral("Yardım dosyası açılamadı: %1\nBu dosya türünü açan bir program kurulu olmayabilir.")
                .arg(QDir::toNativeSeparators(dosya)),
            QStringLiteral("Yardım"), this);
}

// Hands over to the global Yetkisiz with this window as parent.
void TAnaForm::Yetkisiz() { ::Yetkisiz(this); }

void TAnaForm::KullaniciDegistir()
{
    // A cancelled change of user keeps the current login.
    if (m_giris)
        m_giris(*this);
}
