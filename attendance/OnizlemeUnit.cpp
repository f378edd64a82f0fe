/*
 * Shows laid-out report pages in a modal preview with zoom, one- or two-page view, a ruler grid,
 * page navigation and printing. RaporOnizle builds the pages for the shared printer, lays them out
 * on a worker thread under the print-status dialog, shows the preview, and starts over when
 * printer setup is accepted. Inside the preview, ZoomBoxChange derives the factor m_carpan,
 * yerlestir sizes the container and panels from it, and durumGuncelle refreshes labels, buttons
 * and cursors. RaporYazdir runs the layout through the same stepper and then prints one page per
 * dialog step. The static std::function members let the dialogs and exec be replaced.
 */
#include "attendance/OnizlemeUnit.h"

#include "attendance/RaporBelgesi.h"
#include "attendance/YazdirmaDurumUnit.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The fixed factors of the zoom list, after "Sayfayı Kapla", "Yatay olarak kapla" and "Genel".
constexpr double Oranlar[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Item indexes of ZoomBox: the first three are computed modes, and from IlkOran on the index minus
// IlkOran picks the factor, so index 6 gives Oranlar[3] = 1.0, shown as "100%".
enum ZoomSecimi { SayfayiKapla = 0, YatayKapla = 1, Genel = 2, IlkOran = 3 };
// Pixels the vertical bar moves per wheel event; only the sign of the wheel delta is used, not its
// size.
constexpr int TekerlekAdimi = 40;
// How long a step of the print-status dialog waits for the layout: the dialog answers between.
constexpr int DuzenBeklemesi = 30;

// The pages laid out on the report layout thread, looked at once a step of the print-status
// dialog. The layout touches no pages: when it is stopped, the pages stay as they were and the
// layout, ending unseen, is freed on the UI thread.
class ArkaPlanDuzeni
{
public:
    // Keeps a reference to the pages, so they must outlive the stepper; both callers keep both on
    // their own stack.
    explicit ArkaPlanDuzeni(RaporSayfalari &sayfalar) : m_sayfalar(sayfalar) {}

    // True while the layout is under way: the first call starts it (when the pages are not laid
    // out for the printer's paper), the one that sees it done puts it in place.
    bool adim()
    {
        // With pages already laid out for this printer, nothing is started and false lets the
        // dialog go straight on.
        if (!m_durum) {
            if (m_sayfalar.duzenlendi())
                return false;
            // The state is shared with the worker through the shared_ptr, so it stays alive if the
            // stepper goes away before the worker ends.
            m_durum = std::make_shared<Durum>();
            // The current measure is moved into the state and handed on by move to DuzenHazirla as
            // its starting value.
            m_durum->duzen = m_sayfalar.olcu();
            // The html and the printer pointer are captured into the work lambda, so the worker
            // does not read the pages; the completion lambda does nothing.
            RaporBelgesi::ArkaPlanda(
                nullptr,
                [d = m_durum, html = m_sayfalar.html(), yazici = m_sayfalar.yazici()] {
                    d->duzen = RaporSayfalari::DuzenHazirla(html, yazici, std::move(d->duzen));
                    // The semaphore is the only handshake: the UI thread reads duzen only after
                    // acquiring it, so the worker's write is finished by then.
                    d->bitti.release();
                },
                [d = m_durum] {});
            return true;
        }
        // Each step blocks the UI thread for at most DuzenBeklemesi milliseconds; true keeps the
        // dialog stepping.
        if (!m_durum->bitti.tryAcquire(1, DuzenBeklemesi))
            return true;
        // Only the UI thread puts the layout into the pages; the reset makes a later call start
        // again from the duzenlendi check.
        m_sayfalar.DuzeniKoy(std::move(m_durum->duzen));
        m_durum.reset();
        return false;
    }

private:
    struct Durum {
        RaporSayfalari::Duzen duzen;
        QSemaphore bitti;
    };
    RaporSayfalari &m_sayfalar;
    std::shared_ptr<Durum> m_durum;
};

} // namespace

// The default print dialog offers a page range limited to 1..9999 and reports only whether it was
// accepted; the chosen range stays in the printer.
std::function<bool(QWidget *, QPrinter *)> TfrmPreview::yazdirmaDialogu = [](QWidget *parent, QPrinter *yazici) {
    QPrintDialog d(yazici, parent);
    d.setOption(QAbstractPrintDialog::PrintPageRange);
    d.setMinMax(1, 9999);
    return d.exec() == QDialog::Accepted;
};

// The default setup dialog edits the page settings of the given printer in place.
std::function<bool(QWidget *, QPrinter *)> TfrmPreview::yaziciAyarDialogu = [](QWidget *parent, QPrinter *yazici) {
    QPageSetupDialog d(yazici, parent);
    return d.exec() == QDialog::Accepted;
};

// By default the preview runs as a modal dialog; the result is not used by RaporOnizle.
std::function<int(TfrmPreview &)> TfrmPreview::goster = [](TfrmPreview &f) { return f.exec(); };

// ---------------------------------------------------------------------------------------------
TSayfaKutusu::TSayfaKutusu(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle white first, so Qt need not clear the background
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The pages are only pointed to, not owned; a spacing of 0 turns the grid off, and update() only
// schedules the repaint.
void TSayfaKutusu::goster(const RaporSayfalari *sayfalar, int sayfa, double izgaraAraligi)
{
    m_sayfalar = sayfalar;
    m_sayfa = sayfa;
    m_izgara = izgaraAraligi;
    update();
}

void TSayfaKutusu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_sayfalar)
        m_sayfalar->ciz(&p, m_sayfa, QRectF(rect()));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Lines are drawn only for a spacing above one pixel; with 96 ppi, factor 1.0 and centimetres,
    // a line falls every 37.8 pixels.
    if (m_izgara > 1) {
        p.setPen(QColor(192, 192, 192));
        for (double x = m_izgara; x < width(); x += m_izgara)
            p.drawLine(QPointF(x, 0), QPointF(x, height()));
        for (double y = m_izgara; y < height(); y += m_izgara)
            p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    // The border is drawn last, over page and grid; the -1 adjustment keeps its right and bottom
    // edges inside the widget.
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------
TfrmPreview::TfrmPreview(RaporSayfalari *sayfalar, QWidget *parent)
    : FormBase(parent, FormBase::Cevir | FormBase::EscapeKapatir), m_sayfalar(sayfalar)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Önizleme"));

    // Returns the widget it names, so creating, naming and storing fit in one expression.
    const auto adlandir = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    const auto kucuk = [&](const char *ad, const QString &metin, const QString &ipucu) {
        auto *b = adlandir(new QToolButton(this), ad);
        b->setText(metin);
        b->setToolTip(ipucu);
        b->setAutoRaise(true);
        return b;
    };
    YazdirButon = adlandir(new QPushButton(QStringLiteral("&Yazdır"), this), "YazdirButon");
    YaziciAyarButon = adlandir(new QPushButton(QStringLiteral("&Yazıcı ayarları"), this), "YaziciAyarButon");
    TekSayfaButon = kucuk("TekSayfaButon", QStringLiteral("&1"), QStringLiteral("Tek sayfa"));
    IkiSayfaButon = kucuk("IkiSayfaButon", QStringLiteral("&2"), QStringLiteral("İki sayfa"));
    SayfaKaplaButon = kucuk("SayfaKaplaButon", QStringLiteral("Sayfa"), QStringLiteral("Sayfayı Kapla"));
    GenislikKaplaButon = kucuk("GenislikKaplaButon", QStringLiteral("Genişlik"), QStringLiteral("Yatay olarak kapla"));
    ZoomBox = adlandir(new QComboBox(this), "ZoomBox");
    ZoomBox->addItem(QStringLiteral("Sayfayı Kapla"), int(SayfayiKapla));
    ZoomBox->addItem(QStringLiteral("Yatay olarak kapla"), int(YatayKapla));
    ZoomBox->addItem(QStringLiteral("Genel"), int(Genel));
    // Each fixed factor becomes a percentage item whose data is its index, for example 0.25
    // becomes "25%" with data 3.
    for (int i = 0; i < int(std::size(Oranlar)); ++i)
        ZoomBox->addItem(QStringLiteral("%1%").arg(qRound(Oranlar[i] * 100)), IlkOran + i);
    ZoomLabel = adlandir(new QLabel(this), "ZoomLabel");
    // Wide enough for a large zoom text, so the toolbar does not shift as the factor changes.
    ZoomLabel->setMinimumWidth(ZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("2.000%")));
    ZoomModButon =
        kucuk("ZoomModButon", QStringLiteral("Büyüteç"), QStringLiteral("Sol tık büyütür, sağ tık küçültür"));
    ElModButon = kucuk("ElModButon", QStringLiteral("El"), QStringLiteral("Sürükleyerek kaydır"));
    IzgaraButon = kucuk("IzgaraButon", QStringLiteral("Izgara"), QStringLiteral("Cetvel çizgileri"));
    // The two fit buttons stay uncheckable: they only select the matching ZoomBox item.
    for (QToolButton *b : {TekSayfaButon, IkiSayfaButon, ZoomModButon, ElModButon, IzgaraButon})
        b->setCheckable(true);
    TekSayfaButon->setChecked(true);
    ZoomModButon->setChecked(true);
    BirimBox = adlandir(new QComboBox(this), "BirimBox");
    BirimBox->addItem(QStringLiteral("İnç"), 0);
    BirimBox->addItem(QStringLiteral("Santimetre"), 1);
    // The office's own measure: centimetres under the Turkish locale, inches where they are used.
    BirimBox->setCurrentIndex(QLocale().measurementSystem() == QLocale::MetricSystem ? 1 : 0);
    KapatButon = adlandir(new QPushButton(QStringLiteral("&Kapat"), this), "KapatButon");

    IlkButon = kucuk("IlkButon", QStringLiteral("|◀"), QStringLiteral("İlk sayfa"));
    OncekiButon = kucuk("OncekiButon", QStringLiteral("◀"), QStringLiteral("Önceki sayfa"));
    SonrakiButon = kucuk("SonrakiButon", QStringLiteral("▶"), QStringLiteral("Sonraki sayfa"));
    SonButon = kucuk("SonButon", QStringLiteral("▶|"), QStringLiteral("Son sayfa"));
    GeriButon = adlandir(new QPushButton(QStringLiteral("Ge&ri"), this), "GeriButon");
    IleriButon = adlandir(new QPushButton(QStringLiteral("İle&ri"), this), "IleriButon");
    SayfaLabel = adlandir(new QLabel(this), "SayfaLabel");
    // With autoDefault off, Enter does not click whichever of these buttons has focus.
    for (QPushButton *b : {YazdirButon, YaziciAyarButon, KapatButon, GeriButon, IleriButon})
        b->setAutoDefault(false);

    ScrollBox = adlandir(new QScrollArea(this), "ScrollBox");
    // yerlestir sizes SayfaKap itself; a resizable widget would be stretched to the viewport
    // instead.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget below takes it into the scroll area.
    SayfaKap = adlandir(new QWidget, "SayfaKap");
    SayfaPanel1 = adlandir(new TSayfaKutusu(SayfaKap), "SayfaPanel1");
    SayfaPanel2 = adlandir(new TSayfaKutusu(SayfaKap), "SayfaPanel2");
    SayfaPanel2->hide();
    ScrollBox->setWidget(SayfaKap);
    // Clicks and drags are caught on the panels and their container, wheel events on the viewport.
    for (QWidget *w : {static_cast<QWidget *>(SayfaPanel1), static_cast<QWidget *>(SayfaPanel2), SayfaKap})
        w->installEventFilter(this);
    ScrollBox->viewport()->installEventFilter(this);

    auto *ust = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{YazdirButon, YaziciAyarButon, TekSayfaButon, IkiSayfaButon,
                                                       SayfaKaplaButon, GenislikKaplaButon, ZoomBox, ZoomLabel,
                                                       ZoomModButon, ElModButon, IzgaraButon, BirimBox})
        ust->addWidget(w);
    ust->addStretch();
    ust->addWidget(KapatButon);
    auto *alt = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{GeriButon, IleriButon, IlkButon, OncekiButon, SonrakiButon,
                                                       SonButon, SayfaLabel})
        alt->addWidget(w);
    alt->addStretch();
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(ScrollBox, 1);
    duzen->addLayout(alt);

    connect(YazdirButon, &QPushButton::clicked, this, &TfrmPreview::YazdirButonClick);
    connect(YaziciAyarButon, &QPushButton::clicked, this, &TfrmPreview::YaziciAyarButonClick);
    // Closing rejects and leaves YaziciDegisti false, which ends the loop in RaporOnizle.
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(TekSayfaButon, &QToolButton::clicked, this, [this] { SayfaModu(false); });
    connect(IkiSayfaButon, &QToolButton::clicked, this, [this] { SayfaModu(true); });
    connect(SayfaKaplaButon, &QToolButton::clicked, this, [this] { ZoomBox->setCurrentIndex(SayfayiKapla); });
    connect(GenislikKaplaButon, &QToolButton::clicked, this, [this] { ZoomBox->setCurrentIndex(YatayKapla); });
    connect(ZoomBox, &QComboBox::currentIndexChanged, this, &TfrmPreview::ZoomBoxChange);
    connect(ZoomModButon, &QToolButton::clicked, this, [this] {
        m_mod = ZoomModu;
        durumGuncelle();
    });
    connect(ElModButon, &QToolButton::clicked, this, [this] {
        m_mod = ElModu;
        durumGuncelle();
    });
    // Grid toggle and unit change only need a new placement; the toggled flag is dropped.
    connect(IzgaraButon, &QToolButton::toggled, this, &TfrmPreview::yerlestir);
    connect(BirimBox, &QComboBox::currentIndexChanged, this, &TfrmPreview::yerlestir);
    connect(IlkButon, &QToolButton::clicked, this, [this] { SayfayaGit(0); });
    connect(OncekiButon, &QToolButton::clicked, this, [this] { SayfayaGit(m_sayfa - 1); });
    connect(GeriButon, &QPushButton::clicked, this, [this] { SayfayaGit(m_sayfa - 1); });
    connect(SonrakiButon, &QToolButton::clicked, this, [this] { SayfayaGit(m_sayfa + 1); });
    connect(IleriButon, &QPushButton::clicked, this, [this] { SayfayaGit(m_sayfa + 1); });
    // The last page; SayfayaGit clamps, so zero pages still gives page 0.
    connect(SonButon, &QToolButton::clicked, this, [this] { SayfayaGit(m_sayfalar->sayfaSayisi() - 1); });

    if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QSize s = ekran->availableGeometry().size();
        // Four fifths of the available width and nine tenths of the height, e.g. 1920x1040 gives
        // 1536x936.
        resize(s.width() * 4 / 5, s.height() * 9 / 10);
    }
    // The box has no final size yet; showEvent and resizeEvent compute the factor again.
    ZoomBoxChange();
}

double TfrmPreview::ppi() const
{
    // The vertical logical DPI serves both axes.
    return logicalDpiY();
}

// The signal is blocked so that switching to "Genel" does not rerun ZoomBoxChange; "Genel" keeps
// whatever factor is set.
void TfrmPreview::setCarpan(double carpan)
{
    m_carpan = carpan;
    const QSignalBlocker b(ZoomBox);
    ZoomBox->setCurrentIndex(Genel);
    yerlestir();
}

void TfrmPreview::ZoomBoxChange()
{
    const int secim = ZoomBox->currentIndex();
    const QSize istemci = ScrollBox->contentsRect().size();
    // An index of -1 is treated as page fit; "Genel" falls through every branch and keeps
    // m_carpan.
    if (secim < 0 || secim == SayfayiKapla)
        m_carpan = Onizleme::SayfaKapla(istemci, ppi(), m_sayfalar->kagitInc());
    else if (secim == YatayKapla)
        m_carpan = Onizleme::GenislikKapla(istemci, ppi(), m_sayfalar->kagitInc());
    else if (secim >= IlkOran)
        m_carpan = Oranlar[secim - IlkOran];
    yerlestir();
}

void TfrmPreview::SayfaModu(bool ikiSayfa)
{
    // The two mode buttons are kept exclusive here; either mode switches the zoom to page fit.
    m_ikiSayfa = ikiSayfa;
    TekSayfaButon->setChecked(!ikiSayfa);
    IkiSayfaButon->setChecked(ikiSayfa);
    // setCurrentIndex emits no change for the item already selected, so the factor is recomputed
    // directly.
    if (ZoomBox->currentIndex() == SayfayiKapla)
        ZoomBoxChange();
    else
        ZoomBox->setCurrentIndex(SayfayiKapla);
}

void TfrmPreview::SayfayaGit(int sayfa)
{
    // The upper bound is kept at 0 or more, so with five pages 7 gives 4 and with none any value
    // gives 0.
    m_sayfa = std::clamp(sayfa, 0, std::max(0, m_sayfalar->sayfaSayisi() - 1));
    yerlestir();
}

void TfrmPreview::yerlestir()
{
    const QSize panel = Onizleme::PanelBoyutu(ppi(), m_carpan, m_sayfalar->kagitInc());
    const QSize kutu = ScrollBox->contentsRect().size();
    // Two pages sit side by side with a 20-pixel gap.
    const int genislik = m_ikiSayfa ? 2 * panel.width() + 20 : panel.width();
    // Both bars, or none: the page plus 20 either fits the box or it does not.
    const bool sigmiyor = genislik + 20 > kutu.width() || panel.height() + 20 > kutu.height();
    // Both bars get the same policy before the viewport size is read, so Yerlestir sees the space
    // left after the bars.
    const Qt::ScrollBarPolicy politika = sigmiyor ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    ScrollBox->setHorizontalScrollBarPolicy(politika);
    ScrollBox->setVerticalScrollBarPolicy(politika);
    const Onizleme::Yerlesim y = Onizleme::Yerlestir(ScrollBox->viewport()->size(), panel, m_ikiSayfa);
    SayfaKap->resize(y.kap);
    SayfaPanel1->setGeometry(y.panel1);
    // One inch is ppi times the factor in pixels, divided by 2.54 for centimetres; 96 ppi at 150%
    // gives 144 pixels per inch or about 56.7 per centimetre.
    const double aralik =
        IzgaraButon->isChecked() ? ppi() * m_carpan / (BirimBox->currentIndex() == 1 ? 2.54 : 1.0) : 0.0;
    SayfaPanel1->goster(m_sayfalar, m_sayfa, aralik);
    SayfaPanel2->setVisible(m_ikiSayfa);
    if (m_ikiSayfa) {
        SayfaPanel2->setGeometry(y.panel2);
        // The second panel shows the page after the current one.
        SayfaPanel2->goster(m_sayfalar, m_sayfa + 1, aralik);
    }
    durumGuncelle();
}

void TfrmPreview::durumGuncelle()
{
    // With no pages son is -1, so both groups of navigation buttons are disabled.
    const int son = m_sayfalar->sayfaSayisi() - 1;
    ZoomLabel->setText(Onizleme::ZoomMetni(m_carpan));
    SayfaLabel->setText(Onizleme::SayfaMetni(m_sayfa + 1, m_sayfalar->sayfaSayisi()));
    for (QWidget *w : std::initializer_list<QWidget *>{IlkButon, OncekiButon, GeriButon})
        w->setEnabled(m_sayfa > 0);
    for (QWidget *w : std::initializer_list<QWidget *>{SonrakiButon, SonButon, IleriButon})
        w->setEnabled(m_sayfa < son);
    ZoomModButon->setChecked(m_mod == ZoomModu);
    ElModButon->setChecked(m_mod == ElModu);
    // Zoom mode shows a cross, hand mode an open hand; a drag switches to a closed hand until
    // release.
    const QCursor imlec(m_mod == ZoomModu ? Qt::CrossCursor : Qt::OpenHandCursor);
    SayfaPanel1->setCursor(imlec);
    SayfaPanel2->setCursor(imlec);
}

void TfrmPreview::PanelTikla(TSayfaKutusu *panel, const QPoint &nokta, Qt::MouseButton dugme)
{
    // Only left (zoom in) and right (zoom out) clicks in zoom mode act.
    if (m_mod != ZoomModu || (dugme != Qt::LeftButton && dugme != Qt::RightButton))
        return;
    // The click is kept as a fraction of the panel, since the panel is resized by setCarpan;
    // max(1, …) avoids dividing by zero.
    const QPointF oran(double(nokta.x()) / std::max(1, panel->width()),
                       double(nokta.y()) / std::max(1, panel->height()));
    // setCarpan places everything again, so the geometry read next is already the new one.
    setCarpan(dugme == Qt::LeftButton ? Onizleme::Yakinlastir(m_carpan) : Onizleme::Uzaklastir(m_carpan));
    // The clicked point to the middle of the box.
    const QRect yeni = panel->geometry();
    const QPoint merkez(yeni.left() + qRound(oran.x() * yeni.width()), yeni.top() + qRound(oran.y() * yeni.height()));
    // The bars clamp values outside their range, so near an edge the point goes as close to the
    // middle as it can.
    ScrollBox->horizontalScrollBar()->setValue(merkez.x() - ScrollBox->viewport()->width() / 2);
    ScrollBox->verticalScrollBar()->setValue(merkez.y() - ScrollBox->viewport()->height() / 2);
}

bool TfrmPreview::eventFilter(QObject *nesne, QEvent *olay)
{
    // Wheel events on the viewport are always consumed; they scroll only vertically and ignore
    // horizontal deltas.
    if (nesne == ScrollBox->viewport() && olay->type() == QEvent::Wheel) {
        const auto *w = static_cast<QWheelEvent *>(olay);
        QScrollBar *dikey = ScrollBox->verticalScrollBar();
        if (w->angleDelta().y() != 0)
            dikey->setValue(dikey->value() + (w->angleDelta().y() > 0 ? -TekerlekAdimi : TekerlekAdimi));
        return true;
    }
    auto *panel = qobject_cast<TSayfaKutusu *>(nesne);
    // Objects other than the panels and their container go to the base filter.
    if (!panel && nesne != SayfaKap)
        return FormBase::eventFilter(nesne, olay);
    switch (olay->type()) {
    case QEvent::MouseButtonPress: {
        const auto *m = static_cast<QMouseEvent *>(olay);
        // In zoom mode, clicks on the container outside the panels are consumed without effect.
        if (m_mod == ZoomModu) {
            if (panel)
                PanelTikla(panel, m->position().toPoint(), m->button());
        } else if (m->button() == Qt::LeftButton) {
            // Global positions are used because the content under the mouse moves while dragging.
            m_surukleniyor = true;
            m_surukleBas = m->globalPosition().toPoint();
            m_kaydirmaBas = {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()};
            static_cast<QWidget *>(nesne)->setCursor(Qt::ClosedHandCursor);
        }
        // Every press on a panel or the container is consumed, including the right button in hand
        // mode.
        return true;
    }
    case QEvent::MouseMove:
        if (m_surukleniyor) {
            const QPoint fark = static_cast<QMouseEvent *>(olay)->globalPosition().toPoint() - m_surukleBas;
            // The content follows the mouse: dragging 50 pixels right lowers the horizontal value
            // by 50.
            ScrollBox->horizontalScrollBar()->setValue(m_kaydirmaBas.x() - fark.x());
            ScrollBox->verticalScrollBar()->setValue(m_kaydirmaBas.y() - fark.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_surukleniyor) {
            m_surukleniyor = false;
            // Sets the panels' cursors back to the open hand.
            durumGuncelle();
            return true;
        }
        break;
    default:
        break;
    }
    return FormBase::eventFilter(nesne, olay);
}

void TfrmPreview::resizeEvent(QResizeEvent *event)
{
    FormBase::resizeEvent(event);
    // The fit modes depend on the box size; fixed percentages keep their factor and are only
    // placed again.
    ZoomBoxChange();
}

void TfrmPreview::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    ZoomBoxChange();
}

void TfrmPreview::YazdirButonClick()
{
    QPrinter *yazici = m_sayfalar->yazici();
    // The range is reset each time, so the dialog opens on all pages.
    yazici->setPrintRange(QPrinter::AllPages);
    yazici->setFromTo(1, 1);
    if (!yazdirmaDialogu(this, yazici))
        return;
    // All pages is asked for as 1..9999, the same bounds the dialog allows.
    int ilk = 1, son = 9999;
    if (yazici->printRange() == QPrinter::PageRange) {
        ilk = yazici->fromPage();
        son = yazici->toPage();
    }
    QString hata;
    if (!RaporYazdir(this, *m_sayfalar, ilk, son, &hata))
        Mesaj::hata(hata, windowTitle(), this);
    // The pages may have been laid out again for the printer chosen.
    SayfayaGit(m_sayfa);
}

void TfrmPreview::YaziciAyarButonClick()
{
    if (!yaziciAyarDialogu(this, m_sayfalar->yazici()))
        return;
    // Closing with the flag set makes RaporOnizle rebuild and lay out the pages for the new page
    // settings.
    YaziciDegisti = true;
    accept();
}

// ---------------------------------------------------------------------------------------------
QPrinter &RaporYazicisi()
{
    // One printer is created on first call and kept for the rest of the process, so settings
    // chosen in the dialogs carry over to later previews.
    static QPrinter *yazici = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return p;
    }();
    return *yazici;
}

bool SayfalariDuzenle(QWidget *parent, RaporSayfalari &sayfalar)
{
    // Pages already laid out need no status dialog.
    if (sayfalar.duzenlendi())
        return true;
    ArkaPlanDuzeni duzen(sayfalar);
    TfrmPrintStatus durum(parent);
    // The page shown stays 0 throughout the layout; only an accepted dialog counts as laid out.
    const int sonuc = durum.calistir([&](int *sayfa) {
        *sayfa = 0;
        return duzen.adim();
    });
    return sonuc == QDialog::Accepted;
}

void RaporOnizle(QWidget *parent, const QString &html)
{
    // Each pass builds new pages, so the layout follows printer settings changed in the preview.
    for (;;) {
        RaporSayfalari sayfalar(html, &RaporYazicisi());
        if (!SayfalariDuzenle(parent, sayfalar))
            return;
        TfrmPreview onizleme(&sayfalar, parent);
        TfrmPreview::goster(onizleme);
        if (!onizleme.YaziciDegisti)
            return;
    }
}

bool RaporYazdir(QWidget *parent, RaporSayfalari &sayfalar, int ilk, int son, QString *hata)
{
    // The same status dialog first lays out, when needed, then starts printing once, then prints
    // one page per step until sonrakiSayfayiYazdir returns false.
    ArkaPlanDuzeni duzen(sayfalar);
    bool basladi = false;
    QString neden;
    TfrmPrintStatus durum(parent);
    durum.calistir([&](int *sayfa) {
        if (duzen.adim()) {
            *sayfa = 0;
            return true;
        }
        if (!basladi) {
            basladi = true;
            // Printing is started exactly once; its result decides whether the dialog keeps
            // stepping.
            return sayfalar.yazdirmayaBasla(ilk, son, &neden);
        }
        return sayfalar.sonrakiSayfayiYazdir(sayfa);
    });
    // Called whatever the outcome, also when the dialog was stopped.
    sayfalar.yazdirmayiBitir();
    // Success is judged only by an empty reason, so a stop that sets no reason counts as success.
    if (neden.isEmpty())
        return true;
    if (hata)
        *hata = neden;
    return false;
}
