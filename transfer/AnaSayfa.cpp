/*
 * Builds the main window and drives one transfer at a time through its AktarimIsi. Rosterlink()
 * disables the buttons and calls start(). Timer2 then calls poll() every 250 ms until it answers
 * true, after which finish() runs on the BackgroundRunner's worker with a database connection of
 * its own. tamamlamaBitti() then shows the reported errors and re-enables the buttons.
 * AktarimTimer serves periodic and automatic modes by its tag, and the terminal rows are rebuilt
 * from cihaz_liste, whose baglan column their tick boxes write.
 */
#include "transfer/AnaSayfa.h"

#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/MultiUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <atomic>
#include <exception>

namespace rl {

namespace {
constexpr int kGenislik = 880;
constexpr int kYukseklik = 495;
constexpr int kSeritYuksekligi = 56;
constexpr int kButonGenisligi = 137;
constexpr int kHataMemoYuksekligi = 250;
constexpr int kAktarimAraligi = 100;     // automatic start
constexpr int kBeklemeAraligi = 1500;    // automatic run waits for its completion
constexpr int kPeriyotAraligi = 1000;    // periodic mode counts seconds
constexpr int kTamamlamaAraligi = 250;   // completion supervisor
// With otoaktar 5 the counter starts at 290 and the first run fires on the 11th one-second tick,
// when the value read is 300.
constexpr int kIlkPeriyotGecikmesi = 10; // the first periodic run comes ~10 s after start-up

// The web address a banner click opens (none by default).
const QString kWebAdresi;

// A 16x16 transparent picture holding a filled 12-pixel circle outlined in a darker shade of the
// same colour.
QPixmap durumResmi(const QColor &renk)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter boya(&p);
    boya.setRenderHint(QPainter::Antialiasing);
    boya.setBrush(renk);
    boya.setPen(renk.darker());
    boya.drawEllipse(2, 2, 12, 12);
    return p;
}

// Rethrowing is the only way to reach the message inside an exception_ptr; every caller passes
// std::current_exception() from a catch block, so the pointer is never null.
QString istisnaMetni(const std::exception_ptr &istisna)
{
    try {
        std::rethrow_exception(istisna);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("bilinmeyen hata");
    }
}
} // namespace

QString ProgramBasligi()
{
    return QStringLiteral("Rosterlink");
}

QString DosyaSurumu()
{
    // RV_PROGRAM_VERSION must be defined at build time as a string literal, since QStringLiteral
    // needs one.
    return QStringLiteral(RV_PROGRAM_VERSION);
}

// A null job is replaced by BosAktarimIsi, so m_is is never null and the buttons and timers can
// call it without checks.
Tmainform::Tmainform(Tdatalar &datalar, bool otomatikMod, std::unique_ptr<AktarimIsi> is, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_datalar(datalar), m_is(is ? std::move(is) : std::make_unique<BosAktarimIsi>()), m_otomatikMod(otomatikMod)
{
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(ProgramBasligi());
    resize(kGenislik, kYukseklik);

    // Index 0 is red and index 1 green; DurumGoster() uses a report's durum as the index.
    m_resimList = {durumResmi(QColor(0xC0, 0x30, 0x30)), durumResmi(QColor(0x30, 0xA0, 0x40))};

    auto serit = [this](const QString &ad) {
        auto *l = new QLabel(ProgramBasligi(), this);
        l->setObjectName(ad);
        l->setFixedHeight(kSeritYuksekligi);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background:#1f4e79; color:white; font-weight:bold;"));
        // Both banners are filtered so that eventFilter() sees their clicks.
        l->installEventFilter(this);
        return l;
    };
    m_ustResim = serit(QStringLiteral("UstResim"));
    m_altResim = serit(QStringLiteral("AltResim"));
    m_altResim->setText(QString());

    m_kayitGrid = new QScrollArea(this);
    m_kayitGrid->setObjectName(QStringLiteral("KayitGrid"));
    m_kayitGrid->setWidgetResizable(true);
    // Created without a parent; setWidget() hands it to the scroll area.
    m_satirKutusu = new QWidget;
    m_satirDuzeni = new QVBoxLayout(m_satirKutusu);
    m_satirDuzeni->setContentsMargins(0, 0, 0, 0);
    m_satirDuzeni->setSpacing(0);
    // The stretch stays last, so the rows GridListele() inserts before it gather at the top.
    m_satirDuzeni->addStretch(1);
    m_kayitGrid->setWidget(m_satirKutusu);

    // The completion's stage and percent, under the rows while it runs.
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    m_kayitPanel = panel;
    m_kayitPanel->setObjectName(QStringLiteral("KayitPanel"));
    m_yukleLabel = new QLabel(m_kayitPanel);
    m_yukleLabel->setObjectName(QStringLiteral("YukleLabel"));
    m_kayitBar = new QProgressBar(m_kayitPanel);
    m_kayitBar->setObjectName(QStringLiteral("KayitBAR"));
    m_kayitBar->setRange(0, 100);
    auto *panelDuzeni = new QVBoxLayout(m_kayitPanel);
    panelDuzeni->addWidget(m_yukleLabel);
    panelDuzeni->addWidget(m_kayitBar);
    m_kayitPanel->hide();

    m_hataMemo = new QPlainTextEdit(this);
    m_hataMemo->setObjectName(QStringLiteral("HataMemo"));
    m_hataMemo->setReadOnly(true);
    m_hataMemo->setFixedHeight(kHataMemoYuksekligi);
    m_hataMemo->hide();

    auto buton = [this](const QString &ad, const QString &yazi) {
        auto *b = new QPushButton(yazi, this);
        b->setObjectName(ad);
        b->setMinimumSize(kButonGenisligi, 32);
        return b;
    };
    m_baglanButon = buton(QStringLiteral("BaglanButon"), QStringLiteral("Bilgileri Aktar"));
    m_ayarlarButon = buton(QStringLiteral("AyarlarButon"), QStringLiteral("Ayarlar"));
    m_cikisButon = buton(QStringLiteral("CikisButon"), QStringLiteral("Kapat"));
    m_hataButon = new QPushButton(QStringLiteral("!"), this);
    m_hataButon->setObjectName(QStringLiteral("HataButon"));
    m_hataButon->setFixedSize(20, 20);
    m_hataButon->hide();

    // The buttons on the left, the rows with the panel and the error list on the right, between
    // the two banners.
    auto *solDuzen = new QVBoxLayout;
    solDuzen->setContentsMargins(12, 24, 12, 8);
    solDuzen->setSpacing(8);
    solDuzen->addWidget(m_baglanButon);
    solDuzen->addWidget(m_ayarlarButon);
    solDuzen->addWidget(m_cikisButon);
    solDuzen->addStretch(1);
    solDuzen->addWidget(m_hataButon, 0, Qt::AlignLeft);
    auto *sagDuzen = new QVBoxLayout;
    sagDuzen->setContentsMargins(0, 0, 0, 0);
    sagDuzen->setSpacing(0);
    sagDuzen->addWidget(m_kayitGrid, 1);
    sagDuzen->addWidget(m_kayitPanel);
    sagDuzen->addWidget(m_hataMemo);
    auto *orta = new QHBoxLayout;
    orta->setContentsMargins(0, 0, 0, 0);
    orta->setSpacing(0);
    orta->addLayout(solDuzen);
    orta->addLayout(sagDuzen, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    duzen->addWidget(m_ustResim);
    duzen->addLayout(orta, 1);
    duzen->addWidget(m_altResim);

    m_aktarimTimer = new QTimer(this);
    m_aktarimTimer->setObjectName(QStringLiteral("AktarimTimer"));
    m_aktarimTimer->setInterval(kAktarimAraligi);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kTamamlamaAraligi);
    connect(m_aktarimTimer, &QTimer::timeout, this, &Tmainform::AktarimTimerTimer);
    connect(m_timer2, &QTimer::timeout, this, &Tmainform::Timer2Timer);
    m_tamamlayici = new BackgroundRunner(this);
    m_tamamlayici->setObjectName(QStringLiteral("Tamamlayici"));
    // The completion's end arrives here on the UI thread, where widgets may be touched.
    connect(m_tamamlayici, &BackgroundRunner::finished, this, &Tmainform::tamamlamaBitti);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu->addAction(QStringLiteral("Tümünü Seç"), this, &Tmainform::TumunuSec);
    m_popupMenu->addAction(QStringLiteral("Tümünü Kaldır"), this, &Tmainform::TumunuKaldir);
    m_popupMenu->addAction(QStringLiteral("Diğerlerini Seç"), this, &Tmainform::DigerleriniSec);

    connect(m_baglanButon, &QPushButton::clicked, this, [this] {
        // A manual start must not make tamamlamaBitti() restart AktarimTimer.
        m_zamanlayiciIleBasladi = false;
        Rosterlink();
    });
    connect(m_ayarlarButon, &QPushButton::clicked, this, [this] {
        if (m_ayarlarPenceresi)
            m_ayarlarPenceresi(this);
        // Rows are rebuilt even when no settings window is installed.
        GridListele();
    });
    connect(m_cikisButon, &QPushButton::clicked, this, [this] { bitir(0); });
    connect(m_hataButon, &QPushButton::clicked, this, [this] { m_hataMemo->setVisible(!m_hataMemo->isVisible()); });

    // Centres the window on the primary screen's usable area.
    if (const QScreen *ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

Tmainform::~Tmainform()
{
    // A completion still running ends before the job it works on goes.
    delete m_tamamlayici;
}

bool Tmainform::TamamlamaBekle(int ms)
{
    return m_tamamlayici->wait(ms);
}

void Tmainform::setAktarimIsi(std::unique_ptr<AktarimIsi> is)
{
    // Keeps m_is non-null, as the constructor does.
    m_is = is ? std::move(is) : std::make_unique<BosAktarimIsi>();
}

void Tmainform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow() runs only on the first show; later shows after minimising do nothing more.
    if (!m_formShowYapildi)
        FormShow();
}

bool Tmainform::FormShow()
{
    if (m_formShowYapildi)
        return true;
    m_formShowYapildi = true;
    setWindowTitle(ProgramBasligi() + QLatin1Char(' ') + DosyaSurumu());

    const QString ayarDosyasi = ProgramFolder::file(QStringLiteral("Ayarlar.ini"));
    PencereAyarlariniOku(IniFile(ayarDosyasi), ayar);
    SilKontrol = ayar.silkontrol;

    m_datalar.setBaglantiAyarlari(BaglantiAyarlari(ProgramFolder::path()));
    QString hata;
    // A failed connection is fatal only when the server is unsuitable or the database cannot be
    // created; when Baglan fails but VeriTabaniOlustur succeeds, start-up continues.
    if (!m_datalar.Baglan(&hata) && (m_datalar.SunucuUygunDegil() || !m_datalar.VeriTabaniOlustur(&hata))) {
        // A server the programs cannot work with is named, with its setting, in the one message.
        if (m_datalar.SunucuUygunDegil()) {
            Mesaj::hata(hata, QString(), this);
        } else {
            qWarning().noquote() << "Rosterlink:" << hata;
            Mesaj::hata(QStringLiteral("MySQL veritabanına bağlantı kurulamadı"), QString(), this);
        }
        // Exit status 1: the program cannot run without its database.
        bitir(1);
        return false;
    }
    if (!m_datalar.BaglantiUyarisi().isEmpty())
        Mesaj::uyari(m_datalar.BaglantiUyarisi(), QString(), this);

    PersonelData = PersonelVeriAyarlariniOku(ayarDosyasi, m_datalar.baglantiAyarlari());
    YedektenOku = false;

    // No terminal is connected or transferring at start-up, whatever an earlier run left in the
    // table.
    m_datalar.Komut(QStringLiteral("update cihaz_liste set BaglantiDurum='0', TransferDurum=0"));
    GridListele();

    if (m_otomatikMod) {
        m_aktarimBitti = false;
        m_baglanButon->hide();
        m_ayarlarButon->hide();
        m_cikisButon->hide();
        m_aktarimTimerTag = OtoBasla;
        m_aktarimTimer->setInterval(kAktarimAraligi);
        // Automatic mode has no buttons; the run starts 100 ms after the window is shown.
        m_aktarimTimer->start();
    } else {
        m_aktarimTimerTag = Periyodik;
        m_aktarimTimer->setInterval(kPeriyotAraligi);
        // The periodic timer is armed only when otoaktar is positive; with 0 no run ever starts by
        // itself.
        m_otoAktarimSayaci = ayar.otoaktar * 60 - kIlkPeriyotGecikmesi;
        if (ayar.otoaktar > 0)
            m_aktarimTimer->start();
    }
    return true;
}

void Tmainform::AktarimTimerTimer()
{
    switch (m_aktarimTimerTag) {
    case Periyodik: {
        const int onceki = m_otoAktarimSayaci++;
        // onceki is the value before the increment, so with otoaktar 5 a run fires on the tick
        // that reads 300, about 301 s after the counter was reset to 0.
        if (onceki >= ayar.otoaktar * 60) {
            // No ticks during the run; tamamlamaBitti() starts the timer again.
            m_aktarimTimer->stop();
            m_otoAktarimSayaci = 0;
            m_zamanlayiciIleBasladi = true;
            Rosterlink();
            m_otoAktarimSayaci = 0;
        }
        break;
    }
    case OtoBekle:
        // Polled every 1.5 s until tamamlamaBitti() sets m_aktarimBitti; any reported failure
        // makes the exit status 1.
        if (m_aktarimBitti)
            bitir(m_hataOldu ? 1 : 0);
        break;
    case OtoBasla:
        // Stopped first so that the start runs once; processEvents() lets pending events run
        // before the transfer starts.
        m_aktarimTimer->stop();
        QCoreApplication::processEvents();
        m_zamanlayiciIleBasladi = true;
        Rosterlink();
        m_aktarimTimerTag = OtoBekle;
        m_aktarimTimer->setInterval(kBeklemeAraligi);
        m_aktarimTimer->start();
        break;
    }
}

void Tmainform::Rosterlink()
{
    // No second start while this one runs; the completion enables the buttons again.
    ButonlariEtkinlestir(false);
    for (TKayitSatir *s : Satirlar())
        s->SayiGoster(-1, true);
    try {
        m_is->start(*this);
    } catch (...) {
        HataBildir(QStringLiteral("Aktarım başlatılamadı: ") + istisnaMetni(std::current_exception()));
    }
    m_timer2->start();
}

void Tmainform::Timer2Timer()
{
    // Stopped while poll() runs so that a slow poll cannot stack ticks; restarted only when the
    // job is not done.
    m_timer2->stop();
    bool bitti = true;
    try {
        bitti = m_is->poll(*this);
    } catch (...) {
        // A supervisor that cannot look at its slots would poll for ever: complete now.
        HataBildir(QStringLiteral("Aktarım izlenemedi: ") + istisnaMetni(std::current_exception()));
    }
    if (!bitti) {
        m_timer2->start();
        return;
    }
    // The completion runs on a worker of its own with a connection of its own, so that the
    // window stays alive while it stores and hands over; its end comes to tamamlamaBitti().
    const DbSettings ayarlar = m_datalar.baglantiAyarlari();
    // Cleared on the UI thread before the worker starts; from here only the worker writes it until
    // the finished signal.
    m_sonuc = {};
    m_tamamlayici->start([this, ayarlar](RunContext &) {
        // Each completion opens its connection under a new name, so a connection of an earlier run
        // never clashes with this one.
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("Rosterlink_tamamlama_%1").arg(++sayac);
        AktarimSonucu sonuc;
        {
            QString hata;
            // Not reached: the job still ends its slots and closes the terminals; its statements
            // fail and every punch stays where it is (terminal, journal) for the next run.
            const bool acik = Db::open(ad, ayarlar, &hata);
            if (!acik)
                sonuc.hatalar << QStringLiteral("Veritabanına bağlanılamadı: ") + hata;
            try {
                // When the database is unreachable, finish() gets a default QSqlDatabase, which is
                // not open.
                const AktarimSonucu s = m_is->finish(*this, acik ? Db::connection(ad) : QSqlDatabase());
                sonuc.hatalar << s.hatalar;
            } catch (...) {
                sonuc.hatalar << QStringLiteral("Aktarım tamamlanamadı: ") + istisnaMetni(std::current_exception());
            }
        }
        Db::close(ad);
        m_sonuc = sonuc;
        return true;
    });
}

void Tmainform::tamamlamaBitti()
{
    // What the completion said before it ended is shown before the panel goes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    for (const QString &h : std::as_const(m_sonuc.hatalar))
        HataBildir(h);
    m_sonuc = {};

    ButonlariEtkinlestir(true);
    m_aktarimBitti = true;
    KayitPaneliGizle();
    // Only a run started by a timer restarts AktarimTimer, and only when periodic transfer is
    // configured.
    if (m_zamanlayiciIleBasladi && ayar.otoaktar > 0)
        m_aktarimTimer->start();
}

void Tmainform::GridListele()
{
    // Hidden while rows are deleted and created, so the half-built list is not shown.
    m_kayitGrid->hide();
    for (TKayitSatir *s : Satirlar())
        delete s;
    const QList<CihazKaydi> cihazlar = m_datalar.CihazListesi();
    int yer = 0;
    for (int i = 0; i < cihazlar.size(); ++i) {
        const CihazKaydi &c = cihazlar.at(i);
        // Only terminals marked 1 for display get a row; every other value hides the terminal.
        if (c.AktarimdaGoster != 1)
            continue;
        auto *s =
            c.baglantitipi == 1
                ? new TKayitSatir(c.CihazNo, c.CihazAdi, c.ipadres, c.ipport, c.baglan == 1, m_popupMenu)
                : new TKayitSatir(c.CihazNo, c.CihazAdi, c.makineno, c.portno, c.baudrate, c.baglan == 1, m_popupMenu);
        // The tag is the terminal's index in the full cihaz_liste result, not its row position,
        // since hidden terminals are skipped.
        s->setTag(i);
        connect(s, &TKayitSatir::secimDegisti, this, &Tmainform::secimDegisti);
        // Inserting at yer keeps the rows in list order and the stretch after them.
        m_satirDuzeni->insertWidget(yer++, s);
    }
    // The names and the connection texts of all rows stand in two columns of one width.
    int ad = 0, baglanti = 0;
    for (TKayitSatir *s : Satirlar()) {
        ad = qMax(ad, s->SecimBox()->sizeHint().width());
        baglanti = qMax(baglanti, s->BagYazi()->sizeHint().width());
    }
    for (TKayitSatir *s : Satirlar()) {
        s->SecimBox()->setMinimumWidth(ad);
        s->BagYazi()->setMinimumWidth(baglanti);
    }
    m_kayitGrid->verticalScrollBar()->setValue(0);
    m_kayitGrid->horizontalScrollBar()->setValue(0);
    m_kayitGrid->show();
    m_kayitPanel->hide();
}

QList<TKayitSatir *> Tmainform::Satirlar() const
{
    // Direct children only, so widgets inside a row are not counted.
    return m_satirKutusu->findChildren<TKayitSatir *>(Qt::FindDirectChildrenOnly);
}

TKayitSatir *Tmainform::Satir(int cihazNo) const
{
    // Null when no row has that terminal's number, for example a terminal that is not displayed.
    return m_satirKutusu->findChild<TKayitSatir *>(QStringLiteral("KayitSatir") + QString::number(cihazNo),
                                                   Qt::FindDirectChildrenOnly);
}

void Tmainform::DurumGoster(int cihazNo, int ilerleme, int durum, int toplam)
{
    TKayitSatir *s = Satir(cihazNo);
    if (!s)
        return;
    QProgressBar *bar = s->DurumBar();
    // The bar is reset and repainted only when the total or the progress changed; a negative total
    // becomes 0.
    if (toplam != bar->maximum() || ilerleme != bar->value()) {
        bar->setRange(0, qMax(toplam, 0));
        bar->setValue(ilerleme);
        bar->repaint();
    }
    // The picture changes only for a valid index that differs from the last state; the state is
    // stored even when it is out of range.
    if (durum >= 0 && durum != s->SonDurum() && durum < m_resimList.size())
        s->Resim()->setPixmap(m_resimList.at(durum));
    s->setSonDurum(durum);
}

void Tmainform::secimDegisti(int cihazNo, bool secili)
{
    // Bound parameters: the tick is stored as 1 or 0 for that terminal.
    m_datalar.Komut(QStringLiteral("Update cihaz_liste set baglan=? where cihazno=?"), {secili ? 1 : 0, cihazNo});
}

void Tmainform::TumunuSec()
{
    m_datalar.Komut(QStringLiteral("Update Cihaz_Liste set Baglan=\"1\""));
    secimleriYenile();
}

void Tmainform::TumunuKaldir()
{
    m_datalar.Komut(QStringLiteral("Update Cihaz_Liste set Baglan=\"0\""));
    secimleriYenile();
}

void Tmainform::DigerleriniSec()
{
    // One statement: an interrupted inversion must not leave terminals half-swapped.
    // Values other than 0 and 1 stay as they are.
    m_datalar.Komut(
        QStringLiteral("Update Cihaz_Liste set Baglan = case Baglan when 1 then 0 when 0 then 1 else Baglan end"));
    secimleriYenile();
}

void Tmainform::secimleriYenile()
{
    // The boxes follow what the table now holds.
    for (const CihazKaydi &c : m_datalar.CihazListesi()) {
        if (TKayitSatir *s = Satir(c.CihazNo))
            s->SecimBox()->setChecked(c.baglan == 1);
    }
}

// Unlike UyariGoster(), sets m_hataOldu, which makes an automatic run end with status 1.
void Tmainform::HataBildir(const QString &metin)
{
    m_hataOldu = true;
    m_hataMemo->appendPlainText(metin);
    m_hataButon->show();
    qWarning().noquote() << "Rosterlink:" << metin;
}

void Tmainform::UyariGoster(const QString &metin)
{
    m_hataMemo->appendPlainText(metin);
    m_hataButon->show();
    qWarning().noquote() << "Rosterlink:" << metin;
}

void Tmainform::KayitPaneliGoster(const QString &yazi)
{
    m_yukleLabel->setText(yazi);
    // Each stage starts its bar at 0.
    m_kayitBar->setValue(0);
    m_kayitPanel->show();
}

void Tmainform::KayitIlerleme(int yuzde)
{
    m_kayitBar->setValue(yuzde);
}

void Tmainform::CihazSonucuGoster(int cihazNo, int adet, bool saklandi)
{
    // Reports for terminals without a row are dropped.
    if (TKayitSatir *s = Satir(cihazNo))
        s->SayiGoster(adet, saklandi);
}

void Tmainform::KayitPaneliGizle()
{
    m_kayitPanel->hide();
}

void Tmainform::ButonlariEtkinlestir(bool etkin)
{
    m_baglanButon->setEnabled(etkin);
    m_ayarlarButon->setEnabled(etkin);
    m_cikisButon->setEnabled(etkin);
}

void Tmainform::OneGetir()
{
    showNormal();
    raise();
    activateWindow();
}

void Tmainform::bitir(int kod)
{
    // Both timers stop so that no run starts and no poll happens after the exit is requested.
    m_aktarimTimer->stop();
    m_timer2->stop();
    emit programBitti(kod);
}

bool Tmainform::eventFilter(QObject *nesne, QEvent *olay)
{
    // kWebAdresi is empty, so by default a banner click opens nothing; the event is passed on
    // either way.
    if ((nesne == m_ustResim || nesne == m_altResim) && olay->type() == QEvent::MouseButtonRelease &&
        !kWebAdresi.isEmpty())
        QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + kWebAdresi));
    return QWidget::eventFilter(nesne, olay);
}

} // namespace rl
