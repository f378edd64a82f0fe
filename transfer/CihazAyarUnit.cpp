/*
 * The settings window for one connected terminal: it builds its controls, turns off what the
 * terminal's kind cannot do, and sends every terminal call through calistir. calistir shows the
 * message panel, keeps the UI-thread follow-up in m_sonra and starts the work on the
 * BackgroundRunner; the finished handler takes m_sonra back, hides the panel unless the restart
 * countdown in Timer1 is running, and then reports the error or runs the follow-up. A new call is
 * ignored while one is running. The terminal is read once, at the first showing, and the
 * connection is released in done only when no call is still running.
 */
#include "transfer/CihazAyarUnit.h"

#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"
#include "transfer/GecisYetkiUnit.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rl {

namespace {
const QString kUyari = QStringLiteral("UYARI");
// The panel sits 14 px in from the left, leaves 36 px on the right, is 57 px high and is centred
// vertically; at the starting size of 529 x 462 its geometry is (14, 202, 479, 57).
constexpr int kPanelYuksekligi = 57;
constexpr int kPanelSol = 14;
constexpr int kPanelSag = 36;
// The timer handler increments m_sayac before it compares, so with 7 the panel is hidden on the
// 8th one-second tick.
constexpr int kYenidenBaslatmaTiklari = 7; // the panel goes at the tick after this many seconds

} // namespace

TCihazAyarForm::TCihazAyarForm(std::unique_ptr<CihazAyarMotoru> motor, const CihazKaydi &cihaz, QWidget *parent)
    : FormBase(parent), m_motor(std::move(motor)), m_cihaz(cihaz)
{
    setObjectName(QStringLiteral("CihazAyarForm"));
    setWindowTitle(QStringLiteral("Cihaz Ayarları"));

    TarihSaatLabel = Adli(new QLabel(this), "TarihSaatLabel");
    QFont saatYazisi = TarihSaatLabel->font();
    saatYazisi.setPointSizeF(saatYazisi.pointSizeF() * 1.6);
    saatYazisi.setBold(true);
    TarihSaatLabel->setFont(saatYazisi);
    TarihSaatLabel->setAlignment(Qt::AlignCenter);
    TarihSaatButon = Adli(new QPushButton(QStringLiteral("Tarih / Saat Güncelle"), this), "TarihSaatButon");

    IPAdresEdit = Adli(new QLineEdit(this), "IPAdresEdit");
    MacEdit = Adli(new QLineEdit(this), "MacEdit");
    IPAdresButon = Adli(new QPushButton(QStringLiteral("IP Adresini Değiştir"), this), "IPAdresButon");
    MacAdresButon = Adli(new QPushButton(QStringLiteral("MAC Adresini Değiştir"), this), "MacAdresButon");
    auto *agDuzen = new QGridLayout;
    auto *ipEtiketi = Adli(new QLabel(QStringLiteral("IP Adres : "), this), "IPAdresLabel");
    auto *macEtiketi = Adli(new QLabel(QStringLiteral("MAC Adres : "), this), "MacLabel");
    ipEtiketi->setBuddy(IPAdresEdit);
    macEtiketi->setBuddy(MacEdit);
    agDuzen->addWidget(ipEtiketi, 0, 0);
    agDuzen->addWidget(IPAdresEdit, 0, 1);
    agDuzen->addWidget(IPAdresButon, 0, 2);
    agDuzen->addWidget(macEtiketi, 1, 0);
    agDuzen->addWidget(MacEdit, 1, 1);
    agDuzen->addWidget(MacAdresButon, 1, 2);

    AyarGrup = Adli(new QGroupBox(QStringLiteral("  Cihaz Ayarları  "), this), "AyarGrup");
    CihazIDEdit = Adli(new QLineEdit(AyarGrup), "CihazIDEdit");
    DilEdit = Adli(new QLineEdit(AyarGrup), "DilEdit");
    KilitEdit = Adli(new QLineEdit(AyarGrup), "KilitEdit");
    SesEdit = Adli(new QComboBox(AyarGrup), "SesEdit");
    SesEdit->addItems({QStringLiteral("Kapalı"), QStringLiteral("Açık")});
    // With no item chosen the index is -1, the same value CihazBilgileri and CihazAyarlari use for
    // "not read" and "nothing chosen". Index 0 is off and index 1 is on, so the index and the
    // value stay interchangeable.
    SesEdit->setCurrentIndex(-1);
    AyarGonderButon = Adli(new QPushButton(QStringLiteral("Ayarları Cihaza Gönder"), AyarGrup), "AyarGonderButon");
    auto *ayarDuzen = new QFormLayout(AyarGrup);
    // Each label's object name is built from its control's name with the last four characters
    // dropped: "CihazIDEdit" becomes "CihazIDLabel" and "SesEdit" becomes "SesLabel". The helper
    // therefore only fits controls whose names end in "Edit".
    const auto satir = [ayarDuzen, this](QWidget *kontrol, const QString &etiket) {
        QString ad = kontrol->objectName();
        ad.chop(4); // "Edit"
        auto *l = new QLabel(etiket, AyarGrup);
        l->setObjectName(ad + QStringLiteral("Label"));
        l->setBuddy(kontrol);
        ayarDuzen->addRow(l, kontrol);
    };
    satir(CihazIDEdit, QStringLiteral("Cihaz ID : "));
    satir(DilEdit, QStringLiteral("Aktif Dil No : "));
    satir(KilitEdit, QStringLiteral("Kilit Süresi : "));
    satir(SesEdit, QStringLiteral("Ses : "));
    ayarDuzen->addRow(AyarGonderButon);

    GecisYetkiButon = Adli(new QPushButton(QStringLiteral("Geçiş Yetkileri"), this), "GecisYetkiButon");
    YetkiliSilButon = Adli(new QPushButton(QStringLiteral("Yetkilileri Sil"), this), "YetkiliSilButon");
    HareketSilButon = Adli(new QPushButton(QStringLiteral("Hareketleri Sil"), this), "HareketSilButon");
    FabrikaAyarButon = Adli(new QPushButton(QStringLiteral("Fabrika Ayarlarına Dön"), this), "FabrikaAyarButon");
    YenidenBaslatButon = Adli(new QPushButton(QStringLiteral("Yeniden Başlat"), this), "YenidenBaslatButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    auto *islemDuzen = new QVBoxLayout;
    for (QPushButton *b : {GecisYetkiButon, YetkiliSilButon, HareketSilButon, FabrikaAyarButon, YenidenBaslatButon})
        islemDuzen->addWidget(b);
    islemDuzen->addStretch(1);
    islemDuzen->addWidget(KapatButon);

    auto *sol = new QVBoxLayout;
    sol->addWidget(TarihSaatLabel);
    sol->addWidget(TarihSaatButon);
    sol->addSpacing(8);
    sol->addLayout(agDuzen);
    sol->addWidget(AyarGrup);
    sol->addStretch(1);
    auto *duzen = new QHBoxLayout(this);
    duzen->addLayout(sol, 1);
    duzen->addLayout(islemDuzen);

    // The message panel lies over the window while a call runs.
    Panel1 = Adli(new QLabel(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    QFont panelYazisi = Panel1->font();
    panelYazisi.setBold(true);
    Panel1->setFont(panelYazisi);
    Panel1->hide();
    Timer1 = Adli(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    // The tick count is only reset by YenidenBaslat, so this countdown only serves the restart.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (++m_sayac > kYenidenBaslatmaTiklari) {
            Timer1->stop();
            PanelGizle();
        }
    });
    resize(529, 462);

    // What a kind cannot do is not offered.
    const int tip = m_motor->CihazTipi();
    // Kind 1 gets every control. Kind 6 gets the IP address and factory reset but has a read-only
    // id. Kind 4 also loses the factory reset, leaving it the clock, administrators, logs and
    // restart. Any other kind is handled like kind 6 except that its IP controls are off.
    const bool qb = tip == 1;
    for (QWidget *w : {static_cast<QWidget *>(IPAdresEdit), static_cast<QWidget *>(IPAdresButon)})
        w->setEnabled(qb || tip == 6);
    for (QWidget *w :
         {static_cast<QWidget *>(MacEdit), static_cast<QWidget *>(MacAdresButon), static_cast<QWidget *>(DilEdit),
          static_cast<QWidget *>(KilitEdit), static_cast<QWidget *>(SesEdit), static_cast<QWidget *>(AyarGonderButon),
          static_cast<QWidget *>(GecisYetkiButon)})
        w->setEnabled(qb);
    CihazIDEdit->setReadOnly(!qb);
    FabrikaAyarButon->setEnabled(tip != 4);

    m_calistirici = Adli(new BackgroundRunner(this), "Calistirici");
    m_calistirici->setInputs({TarihSaatButon, IPAdresButon, MacAdresButon, AyarGonderButon, GecisYetkiButon,
                              YetkiliSilButon, HareketSilButon, FabrikaAyarButon, YenidenBaslatButon, KapatButon});
    setRunner(m_calistirici);
    connect(m_calistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        // The follow-up is moved out and m_sonra is cleared before anything else runs, so a
        // follow-up belongs to exactly one call and cannot run again for a later one.
        auto sonra = std::move(m_sonra);
        m_sonra = nullptr;
        // While the restart countdown runs, the panel stays up and the timer hides it instead.
        if (!Timer1->isActive())
            PanelGizle();
        // When the call failed and kapanisBekliyor() is false, the error is shown and the
        // follow-up is dropped. In every other case the follow-up runs, if there is one.
        if (!r.ok && !kapanisBekliyor())
            Mesaj::uyari(r.error, kUyari, this);
        else if (sonra)
            sonra();
    });

    connect(TarihSaatButon, &QPushButton::clicked, this, &TCihazAyarForm::TarihSaatGuncelle);
    connect(IPAdresButon, &QPushButton::clicked, this, &TCihazAyarForm::IpAdresiniDegistir);
    connect(MacAdresButon, &QPushButton::clicked, this, &TCihazAyarForm::MacAdresiniDegistir);
    connect(GecisYetkiButon, &QPushButton::clicked, this, &TCihazAyarForm::GecisYetkileri);
    connect(YetkiliSilButon, &QPushButton::clicked, this, &TCihazAyarForm::YetkilileriSil);
    connect(HareketSilButon, &QPushButton::clicked, this, &TCihazAyarForm::HareketleriSil);
    connect(FabrikaAyarButon, &QPushButton::clicked, this, &TCihazAyarForm::FabrikaAyarlarinaDon);
    connect(YenidenBaslatButon, &QPushButton::clicked, this, &TCihazAyarForm::YenidenBaslat);
    connect(AyarGonderButon, &QPushButton::clicked, this, &TCihazAyarForm::AyarlariGonder);
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::accept);
}

// The runner is a Qt child, and Qt children are only deleted in ~QObject, after m_motor has
// already been destroyed. Deleting the runner here keeps the connection alive until the worker is
// gone.
TCihazAyarForm::~TCihazAyarForm()
{
    // The worker uses the connection: it ends first.
    delete m_calistirici;
}

void TCihazAyarForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Only the first showing reads the terminal; hiding the window and showing it again does not
    // read it again.
    if (!m_okundu) {
        m_okundu = true;
        FormShow();
    }
}

void TCihazAyarForm::resizeEvent(QResizeEvent *event)
{
    FormBase::resizeEvent(event);
    // Uses the same geometry as PanelGoster, so an open panel stays centred while the window is
    // resized.
    Panel1->setGeometry(kPanelSol, (height() - kPanelYuksekligi) / 2, width() - kPanelSol - kPanelSag,
                        kPanelYuksekligi);
}

void TCihazAyarForm::done(int sonuc)
{
    FormBase::done(sonuc);
    // If done leaves the window visible, or a call is still on the worker, the connection is not
    // closed here.
    if (!isVisible() && !m_calistirici->isRunning())
        m_motor->BaglantiyiKes();
}

void TCihazAyarForm::PanelGoster(const QString &mesaj)
{
    Panel1->setText(mesaj);
    // The geometry is set on every showing so the panel matches the current size even if no resize
    // event has arrived yet. raise puts it above the sibling controls it covers.
    Panel1->setGeometry(kPanelSol, (height() - kPanelYuksekligi) / 2, width() - kPanelSol - kPanelSag,
                        kPanelYuksekligi);
    Panel1->raise();
    Panel1->show();
}

void TCihazAyarForm::PanelGizle()
{
    Panel1->hide();
}

void TCihazAyarForm::calistir(const QString &mesaj, std::function<bool(QString *)> is, std::function<void()> sonra)
{
    // A second call made while one is running is dropped entirely: its message, work and follow-up
    // are discarded, and the running call's m_sonra is left untouched.
    if (m_calistirici->isRunning())
        return;
    // An empty message runs the call without any panel, as FormShow does.
    if (!mesaj.isEmpty())
        PanelGoster(mesaj);
    m_sonra = std::move(sonra);
    m_calistirici->start([is = std::move(is)](RunContext &c) {
        QString hata;
        // is's return value is checked first. Only when it returns false is its reason passed to
        // c.fail, and the worker then reports whatever fail returns.
        return is(&hata) || c.fail(hata);
    });
}

void TCihazAyarForm::FormShow()
{
    // The shared CihazBilgileri is filled on the worker and read by the follow-up on the UI thread
    // after the finished signal, so both lambdas hold it.
    auto bilgi = std::make_shared<CihazBilgileri>();
    calistir(
        QString(), [this, bilgi](QString *hata) { return m_motor->Oku(bilgi.get(), hata); },
        [this, bilgi] {
            CihazIDEdit->setText(bilgi->CihazID);
            DilEdit->setText(bilgi->Dil);
            KilitEdit->setText(bilgi->Kilit);
            // Only kind 1 reads the IP address from the terminal; every other kind shows the
            // address stored in the terminal's row.
            IPAdresEdit->setText(m_motor->CihazTipi() == 1 ? bilgi->IP : m_cihaz.ipadres);
            MacEdit->setText(bilgi->MAC);
            SesEdit->setCurrentIndex(bilgi->Ses);
            TarihSaatLabel->setText(bilgi->Saat);
        });
}

void TCihazAyarForm::TarihSaatGuncelle()
{
    // The time is taken on the UI thread at the moment of the click. Kinds 4 and 6 set the
    // computer's clock instead of this value.
    const QDateTime simdi = QDateTime::currentDateTime();
    auto saat = std::make_shared<QString>();
    calistir(
        QStringLiteral("Cihazın tarih saati güncelleniyor. Lütfen Bekleyin..."),
        [this, simdi, saat](QString *hata) { return m_motor->SaatGuncelle(simdi, saat.get(), hata); },
        [this, saat] {
            TarihSaatLabel->setText(*saat);
            // The new clock stays in view with the panel for a moment.
            PanelGoster(Panel1->text());
            QTimer::singleShot(500, this, [this] {
                // The panel is only hidden if no new call has taken it over and the restart
                // countdown is not running.
                if (!m_calistirici->isRunning() && !Timer1->isActive())
                    PanelGizle();
            });
        });
}

void TCihazAyarForm::IpAdresiniDegistir()
{
    const QString ip = IPAdresEdit->text().trimmed();
    // An address that fails IpGecerliMi is ignored without any message.
    if (!CihazAyarMotoru::IpGecerliMi(ip))
        return;
    const int port = m_cihaz.ipport;
    // A password in the row that is not a number is sent as 0.
    const int parola = ParolaSayisi(m_cihaz.parola);
    calistir(
        QStringLiteral("Cihazın IP adresi değiştiriliyor. Lütfen Bekleyin..."),
        [this, ip, port, parola](QString *hata) { return m_motor->IpAdresiDegistir(ip, port, parola, hata); },
        [this, ip] {
            // The row copy is updated so that a later FormShow on kinds other than 1 shows the new
            // address; the owner's callback is only called when one has been set.
            m_cihaz.ipadres = ip;
            if (IpAdresiKaydedildi)
                IpAdresiKaydedildi(ip);
        });
}

void TCihazAyarForm::MacAdresiniDegistir()
{
    const QString mac = MacEdit->text().trimmed();
    // A MAC address that fails MacGecerliMi is ignored without any message.
    if (!CihazAyarMotoru::MacGecerliMi(mac))
        return;
    calistir(QStringLiteral("Cihazın MAC adresi değiştiriliyor. Lütfen Bekleyin..."),
             [this, mac](QString *hata) { return m_motor->MacAdresiDegistir(mac, hata); });
}

void TCihazAyarForm::GecisYetkileri()
{
    IQbTermLink *qb = m_motor->Baglanti().QB();
    // The access-groups dialog uses the qbtermlink control directly on the UI thread, so it only
    // opens for a kind-1 connection and only when no worker call is using the connection.
    if (!qb || m_calistirici->isRunning())
        return;
    TGecisYetkiForm form(qb, this);
    form.exec();
}

void TCihazAyarForm::YetkilileriSil()
{
    // Nothing is sent unless the user confirms the question.
    if (!Mesaj::soru(QStringLiteral("Tüm menü giriş yetkilerini kaldırmak istediğinizden emin misiniz?"), kUyari, false,
                     this, Mesaj::Uyari))
        return;
    calistir(QStringLiteral("Giriş Yetkileri kaldırılıyor..."),
             [this](QString *hata) { return m_motor->YetkilileriSil(hata); });
}

void TCihazAyarForm::HareketleriSil()
{
    // Nothing is sent unless the user confirms the question.
    if (!Mesaj::soru(QStringLiteral("Cihaz içindeki tüm hareket kayıtlarını silmek istediğinizden emin misiniz?"),
                     kUyari, false, this, Mesaj::Uyari))
        return;
    calistir(QStringLiteral("Hareketler Siliniyor..."),
             [this](QString *hata) { return m_motor->HareketleriSil(hata); });
}

void TCihazAyarForm::FabrikaAyarlarinaDon()
{
    // Nothing is sent unless the user confirms the question.
    if (!Mesaj::soru(QStringLiteral("Cihaz içinde kayıtlı bulunan tüm personel bilgileri silinecektir.\n"
                                    "Cihazı sıfırlamak istediğinizden emin misiniz ?"),
                     kUyari, false, this, Mesaj::Uyari))
        return;
    calistir(QStringLiteral("Cihaz sıfırlanıyor..."),
             [this](QString *hata) { return m_motor->FabrikaAyarlarinaDon(hata); });
}

void TCihazAyarForm::YenidenBaslat()
{
    // The panel stays while the terminal starts again, until the timer has counted its seconds.
    m_sayac = 0;
    calistir(
        QStringLiteral("Cihaz yeniden başlatılıyor. Lütfen Bekleyin..."),
        [this](QString *hata) { return m_motor->YenidenBaslat(hata); },
        [this] {
            // The finished handler hid the panel because Timer1 was not active yet. Showing it
            // again and starting the timer keeps it up for about eight seconds. If the restart
            // fails, the timer is not started, so the panel goes away and the error is shown.
            PanelGoster(Panel1->text());
            Timer1->start();
        });
}

void TCihazAyarForm::AyarlariGonder()
{
    // The values are sent as typed, with no checks here; Ses is -1 when no sound option is chosen.
    CihazAyarlari a;
    a.CihazID = CihazIDEdit->text();
    a.Dil = DilEdit->text();
    a.Kilit = KilitEdit->text();
    a.Ses = SesEdit->currentIndex();
    calistir(QStringLiteral("Ayarlar Gönderiliyor..."),
             [this, a](QString *hata) { return m_motor->AyarlariGonder(a, hata); });
}

} // namespace rl
