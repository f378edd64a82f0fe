/*
 * Shows report HTML read-only by laying out a QTextDocument and painting it into a scroll area,
 * with its own selection, copying and link clicks. A short report is laid out at once. For a long
 * one, a beginning of a few table rows is laid out and shown first, and the whole report is then
 * laid out through RaporBelgesi::ArkaPlanda, with a bar whose value is estimated from the
 * beginning's time per character. While rows are still being read, setHtmlBasi shows a beginning
 * together with the read percentage and İptal; setHtml then delivers the whole report, and
 * okumaBitmedi does the same while dropping that beginning. A generation counter, m_kusak,
 * discards layouts overtaken by a newer report or width, and each replaced document is handed to
 * ArkaPlandaSil.
 */
#include "attendance/RaporGoruntuleyici.h"

#include "attendance/RaporBelgesi.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <cmath>

namespace {

// The layout of the whole takes about as long per character as that of the beginning did.
constexpr double TahminPayi = 1.2;
// Changes of width within this time are combined into one new layout of a long report.
constexpr int YenidenDuzenBeklemesi = 300; // ms after the last change of width
// Pixels per arrow step of either bar.
constexpr int KaydirmaAdimi = 20;
// The beginning of a long report: table rows laid out to see their height, and at most these.
// Few, since a wide table's rows are costly to lay out (20 rows of 42 columns took 60 ms, half of
// a first page's time) and tall: as many more as fill the viewer are laid out only when needed.
constexpr int DenemeSatiri = 10;
// The upper limit on the number of rows that basiGoster lays out.
constexpr int EnFazlaSatir = 60;
// The bar replaces "%p%" with its percentage. This text is used while rows are being read, and
// TamamiMetni while the whole report is laid out.
const QString OkunanMetni = QStringLiteral("Rapor hazırlanıyor... %p%");
const QString TamamiMetni = QStringLiteral("Raporun tamamı hazırlanıyor... %p%");

// The selection is offered both as HTML and as plain text. The clipboard takes ownership of the
// object.
QMimeData *mimeVerisi(const QTextCursor &imlec)
{
    auto *m = new QMimeData;
    const QTextDocumentFragment parca = imlec.selection();
    m->setHtml(parca.toHtml());
    m->setText(parca.toPlainText());
    return m;
}

} // namespace

RaporGoruntuleyici::RaporGoruntuleyici(QWidget *parent)
    : QAbstractScrollArea(parent), m_yenidenDuzen(new QTimer(this)), m_ilerleme(new QTimer(this))
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // One layout of a long report, not a second one when the bar appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    HazirlikBar = new QProgressBar(this);
    HazirlikBar->setObjectName(QStringLiteral("HazirlikBar"));
    HazirlikBar->setRange(0, 100);
    HazirlikBar->setFormat(TamamiMetni);
    HazirlikBar->setTextVisible(true);
    HazirlikBar->hide();
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    IptalButon->setAutoDefault(false);
    IptalButon->hide();
    // The viewer only signals İptal; the screen decides what it stops.
    connect(IptalButon, &QPushButton::clicked, this, &RaporGoruntuleyici::iptalIstendi);

    m_yenidenDuzen->setSingleShot(true);
    m_yenidenDuzen->setInterval(YenidenDuzenBeklemesi);
    // Nothing happens when there is no document or the width differs by less than half a pixel.
    // During a layout (m_hazir false) it waits another 300 ms rather than starting a second one,
    // and otherwise it lays out again using the last estimate.
    connect(m_yenidenDuzen, &QTimer::timeout, this, [this] {
        const qreal w = duzenGenisligi();
        if (!m_belge || std::abs(w - m_genislik) < 0.5)
            return;
        if (!m_hazir) {
            m_yenidenDuzen->start(); // after the layout under way
            return;
        }
        arkaPlandaDuzenle(w, m_tahminMs);
    });
    m_ilerleme->setInterval(100);
    connect(m_ilerleme, &QTimer::timeout, this, [this] {
        const qint64 gecen = m_sure.elapsed();
        // The value is capped at 99, so the bar reaches its end only by being hidden once the
        // layout is done. For example, 1500 ms into a 3000 ms estimate shows 50, and an estimate
        // of 0 shows 0.
        HazirlikBar->setValue(int(std::min<qint64>(99, m_tahminMs > 0 ? gecen * 100 / m_tahminMs : 0)));
    });
}

RaporGoruntuleyici::~RaporGoruntuleyici()
{
    // The cursor lets go of the document before the document is handed away.
    m_imlec = QTextCursor();
    RaporBelgesi::ArkaPlandaSil(std::move(m_belge));
}

qreal RaporGoruntuleyici::duzenGenisligi() const
{
    return viewport()->width();
}

void RaporGoruntuleyici::setHtml(const QString &html)
{
    m_html = html;
    HazirlikBar->setFormat(TamamiMetni);
    IptalButon->hide();
    // A new generation makes any layout that is queued or running for the previous report be
    // thrown away when it ends.
    ++m_kusak;
    m_yenidenDuzen->stop();
    // A viewer shown a moment ago gets its size from its layout first.
    if (QWidget *ust = parentWidget(); ust && ust->layout())
        ust->layout()->activate();
    const qreal w = duzenGenisligi();
    // A short report is laid out here on the GUI thread, so it is ready and announced before
    // setHtml returns.
    if (html.size() <= RaporBelgesi::KisaRaporSiniri) {
        m_gosterilenBas.clear();
        belgeyiKoy(RaporBelgesi::Olustur(html, font(), w, m_temel), w);
        m_hazir = true;
        m_ilerleme->stop();
        HazirlikBar->hide();
        emit hazirlandi();
        return;
    }
    // The beginning shown while the rows were read is this report's: it stays as it is.
    QString bas = m_gosterilenBas;
    // The beginning from reading is kept only if it exists, a document is shown, the width is
    // unchanged and the same rows of the new HTML give the same text. Otherwise a new beginning is
    // laid out.
    if (bas.isEmpty() || !m_belge || std::abs(w - m_genislik) >= 0.5 || RaporBelgesi::Bas(html, m_basSatir) != bas)
        bas = basiGoster(html, w);
    // Cleared so that a later setHtml lays out its own beginning instead of reusing this one.
    m_gosterilenBas.clear();
    // The estimate scales the beginning's time per character to the whole report. For example, 100
    // ms for 20,000 characters is 0.005 ms per character, so 2,000,000 characters give 10,000 ms,
    // times 1.2 makes 12,000 ms. The max(1, …) terms keep both the time and the divisor above
    // zero.
    const double msKarakter = double(std::max<qint64>(1, m_basMs)) / std::max<qsizetype>(1, bas.size());
    arkaPlandaDuzenle(w, qint64(msKarakter * double(html.size()) * TahminPayi));
}

void RaporGoruntuleyici::setHtmlBasi(const QString &html, int yuzde)
{
    ++m_kusak;
    m_yenidenDuzen->stop();
    // While rows are being read, the bar shows the read percentage from setOkunan, not elapsed
    // time.
    m_ilerleme->stop();
    if (QWidget *ust = parentWidget(); ust && ust->layout())
        ust->layout()->activate();
    const qreal w = duzenGenisligi();
    m_gosterilenBas = basiGoster(html, w);
    // With m_hazir false, a change of width waits in the timer until the whole report has come and
    // been laid out.
    m_html = m_gosterilenBas;
    m_hazir = false;
    HazirlikBar->setFormat(OkunanMetni);
    HazirlikBar->show();
    IptalButon->show();
    barYerlestir();
    setOkunan(yuzde);
}

// The beginning from reading is dropped, so setHtml lays out its own beginning of `html`.
void RaporGoruntuleyici::okumaBitmedi(const QString &html)
{
    m_gosterilenBas.clear();
    setHtml(html);
}

QString RaporGoruntuleyici::basiGoster(const QString &html, qreal genislik)
{
    QElapsedTimer t;
    t.start();
    // A few rows first, to see how tall they are; then, when they do not fill the viewer, as many
    // as do. A wide table's rows wrap: a screen holds fewer of them than of a narrow one's.
    int satir = DenemeSatiri;
    QString bas = RaporBelgesi::Bas(html, satir);
    std::unique_ptr<QTextDocument> belge = RaporBelgesi::Olustur(bas, font(), genislik, m_temel);
    const qreal yukseklik = belge->size().height();
    const qreal ekran = viewport()->height();
    if (bas.size() < html.size() && yukseklik > 0 && yukseklik < ekran) {
        // For example, 10 rows 200 px tall in a 600 px viewer give ceil(10 × 600 × 1.2 / 200) + 2
        // = 38 rows, which stays under the cap of 60. The 1.2 factor leaves room for rows taller
        // than the first ones.
        const int gereken = std::min(EnFazlaSatir, int(std::ceil(satir * ekran * 1.2 / yukseklik)) + 2);
        // A report with no rows beyond the first try gives no longer text, and then the first
        // document is kept.
        if (QString daha = RaporBelgesi::Bas(html, gereken); gereken > satir && daha.size() > bas.size()) {
            satir = gereken;
            bas = std::move(daha);
            belge = RaporBelgesi::Olustur(bas, font(), genislik, m_temel);
        }
    }
    belgeyiKoy(std::move(belge), genislik);
    m_basSatir = satir;
    // The time covers every layout made in this call and is the basis of setHtml's estimate.
    m_basMs = t.elapsed();
    return bas;
}

void RaporGoruntuleyici::setOkunan(int yuzde)
{
    // The value is shown only while a beginning from reading is on screen, and it is clamped to
    // 0–100.
    if (!m_gosterilenBas.isEmpty())
        HazirlikBar->setValue(std::clamp(yuzde, 0, 100));
}

void RaporGoruntuleyici::arkaPlandaDuzenle(qreal genislik, qint64 tahminMs)
{
    // This generation is also captured by both lambdas below, which compare it with m_kusak.
    const quint64 kusak = ++m_kusak;
    m_hazir = false;
    m_tahminMs = tahminMs;
    m_sure.start();
    HazirlikBar->setValue(0);
    HazirlikBar->show();
    barYerlestir();
    m_ilerleme->start();
    // The worker and the finishing lambda share the result through this pointer. The HTML, font
    // and base URL are copied so that the worker reads no member of the viewer.
    auto sonuc = std::make_shared<std::unique_ptr<QTextDocument>>();
    const QString html = m_html;
    const QFont yazi = font();
    const QUrl temel = m_temel;
    // Started from the event loop, after the beginning has been painted: the layout of a long
    // report (parsing it grows the process by up to a gigabyte) would otherwise compete with that
    // first paint for the machine.
    QTimer::singleShot(0, this, [this, sonuc, html, yazi, genislik, temel, kusak] {
        if (kusak != m_kusak)
            return; // a newer report or width took its place before the layout began
        RaporBelgesi::ArkaPlanda(
            this, [sonuc, html, yazi, genislik, temel] { *sonuc = RaporBelgesi::Olustur(html, yazi, genislik, temel); },
            [this, sonuc, kusak, genislik] {
                if (kusak != m_kusak || !*sonuc) {
                    // A newer report or width took its place: freed on the layout thread, not here.
                    RaporBelgesi::ArkaPlandaSil(std::move(*sonuc));
                    return;
                }
                // The scroll position and cursor are saved because belgeyiKoy resets the cursor
                // and the ranges of the bars.
                const int y = verticalScrollBar()->value(), x = horizontalScrollBar()->value();
                const int capa = m_imlec.anchor(), yer = m_imlec.position();
                belgeyiKoy(std::move(*sonuc), genislik);
                // The place and the selection stay where they were.
                verticalScrollBar()->setValue(y);
                horizontalScrollBar()->setValue(x);
                // Only a non-empty selection is restored, clamped to the new document's last
                // position: a selection up to 5000 in a document of 4000 characters ends at 3999.
                if (capa != yer) {
                    const int son = m_belge->characterCount() - 1;
                    m_imlec.setPosition(std::min(capa, son));
                    m_imlec.setPosition(std::min(yer, son), QTextCursor::KeepAnchor);
                }
                m_hazir = true;
                m_ilerleme->stop();
                HazirlikBar->hide();
                emit hazirlandi();
                // The width changed during the layout, so another layout follows through the
                // timer.
                if (std::abs(duzenGenisligi() - m_genislik) >= 0.5)
                    m_yenidenDuzen->start();
            });
    });
}

void RaporGoruntuleyici::belgeyiKoy(std::unique_ptr<QTextDocument> belge, qreal genislik)
{
    // The cursor is cleared before the swap so that it never points into the document being given
    // away.
    m_imlec = QTextCursor();
    std::swap(m_belge, belge);
    RaporBelgesi::ArkaPlandaSil(std::move(belge));
    m_genislik = genislik;
    m_imlec = QTextCursor(m_belge.get());
    cubuklariAyarla();
    viewport()->update();
}

void RaporGoruntuleyici::setBaglantilariAc(bool ac)
{
    m_baglantilariAc = ac;
    // Mouse tracking is needed so that the cursor over a link changes while no button is held.
    viewport()->setMouseTracking(ac);
}

QString RaporGoruntuleyici::baglanti(const QPointF &nokta) const
{
    if (!m_baglantilariAc || !m_belge)
        return {};
    // The viewport point is moved into document coordinates by adding the scroll offsets.
    return m_belge->documentLayout()->anchorAt(nokta +
                                               QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

QString RaporGoruntuleyici::toPlainText() const
{
    return m_belge ? m_belge->toPlainText() : QString();
}

void RaporGoruntuleyici::kopyala() const
{
    if (m_imlec.hasSelection())
        QApplication::clipboard()->setMimeData(mimeVerisi(m_imlec));
}

void RaporGoruntuleyici::tumunuSec()
{
    if (!m_belge)
        return;
    m_imlec.select(QTextCursor::Document);
    viewport()->update();
}

void RaporGoruntuleyici::cubuklariAyarla()
{
    const QSizeF boyut = m_belge ? m_belge->documentLayout()->documentSize() : QSizeF();
    const QSize alan = viewport()->size();
    QScrollBar *dikey = verticalScrollBar();
    QScrollBar *yatay = horizontalScrollBar();
    // Each range is the document's size less the viewer's, and never below 0. A document 2400 px
    // tall in a 600 px viewer scrolls from 0 to 1800 with a page step of 600.
    dikey->setRange(0, std::max(0, int(std::ceil(boyut.height())) - alan.height()));
    dikey->setPageStep(alan.height());
    dikey->setSingleStep(KaydirmaAdimi);
    yatay->setRange(0, std::max(0, int(std::ceil(boyut.width())) - alan.width()));
    yatay->setPageStep(alan.width());
    yatay->setSingleStep(KaydirmaAdimi);
}

void RaporGoruntuleyici::barYerlestir()
{
    const QRect alan = viewport()->geometry();
    // İptal at the corner when it is shown, the bar to its left.
    const QSize dugme = IptalButon->isVisibleTo(this) ? IptalButon->sizeHint() : QSize(0, 0);
    // The bar takes the button's height when the button is taller, and then sits 4 px in from the
    // corner, at most 320 px wide.
    const int yukseklik = std::max(HazirlikBar->sizeHint().height(), dugme.height());
    const QPoint kose = alan.bottomRight() - QPoint(4, 4);
    if (!dugme.isEmpty()) {
        IptalButon->setGeometry(QRect(kose - QPoint(dugme.width(), yukseklik), QSize(dugme.width(), yukseklik)));
        IptalButon->raise();
    }
    const int bosluk = dugme.isEmpty() ? 0 : dugme.width() + 4;
    const QSize boyut(std::min(alan.width() - bosluk, 320), yukseklik);
    HazirlikBar->setGeometry(QRect(kose - QPoint(bosluk + boyut.width(), boyut.height()), boyut));
    HazirlikBar->raise();
}

void RaporGoruntuleyici::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    // Only the exposed rectangle is filled and drawn, and it is moved by the scroll offset into
    // document coordinates.
    const QRect alan = event->rect();
    p.fillRect(alan, viewport()->palette().brush(QPalette::Base));
    if (!m_belge)
        return;
    const QPoint kayma(horizontalScrollBar()->value(), verticalScrollBar()->value());
    p.translate(-kayma);
    QAbstractTextDocumentLayout::PaintContext c;
    c.clip = QRectF(alan.translated(kayma));
    c.palette = viewport()->palette();
    // No caret is drawn, since the view is read-only.
    c.cursorPosition = -1;
    if (m_imlec.hasSelection()) {
        QAbstractTextDocumentLayout::Selection secim;
        secim.cursor = m_imlec;
        secim.format.setBackground(c.palette.brush(QPalette::Highlight));
        secim.format.setForeground(c.palette.brush(QPalette::HighlightedText));
        c.selections << secim;
    }
    p.setClipRect(c.clip);
    m_belge->documentLayout()->draw(&p, c);
}

void RaporGoruntuleyici::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    barYerlestir();
    const qreal w = duzenGenisligi();
    if (m_belge && std::abs(w - m_genislik) >= 0.5) {
        // A short report that is ready is laid out again right here. Asking for documentSize
        // forces that layout now, so cubuklariAyarla below sees the final size; any other report
        // waits for the timer.
        if (m_html.size() <= RaporBelgesi::KisaRaporSiniri && m_hazir) {
            m_belge->setTextWidth(w);
            m_belge->documentLayout()->documentSize();
            m_genislik = w;
        } else {
            m_yenidenDuzen->start();
        }
    }
    cubuklariAyarla();
}

void RaporGoruntuleyici::scrollContentsBy(int, int)
{
    // Painting reads the bar values itself, so scrolling needs only a repaint.
    viewport()->update();
}

int RaporGoruntuleyici::konum(const QPointF &nokta) const
{
    if (!m_belge)
        return 0;
    const QPointF yer = nokta + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // FuzzyHit gives the nearest position, and a miss (-1) becomes 0.
    return std::max(0, m_belge->documentLayout()->hitTest(yer, Qt::FuzzyHit));
}

void RaporGoruntuleyici::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_belge) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int k = konum(event->position());
    // Shift extends the selection from its current anchor.
    m_imlec.setPosition(k, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_seciyor = true;
    viewport()->update();
}

void RaporGoruntuleyici::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_seciyor && m_baglantilariAc)
        viewport()->setCursor(baglanti(event->position()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    if (!m_seciyor || !m_belge)
        return;
    // Dragged past the edge: the view follows.
    const QPoint p = event->position().toPoint();
    // The view scrolls by the distance past the edge: a pointer 30 px above the top moves the view
    // up 30 px.
    if (p.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + p.y());
    else if (p.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + p.y() - viewport()->height());
    m_imlec.setPosition(konum(event->position()), QTextCursor::KeepAnchor);
    viewport()->update();
}

void RaporGoruntuleyici::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_seciyor) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_seciyor = false;
    // A click, not a drag, on a link.
    if (!m_imlec.hasSelection()) {
        if (const QString hedef = baglanti(event->position()); !hedef.isEmpty()) {
            QDesktopServices::openUrl(m_belge->baseUrl().resolved(QUrl(hedef)));
            return;
        }
    }
    QClipboard *pano = QApplication::clipboard();
    // On systems with a primary selection, the selection is also placed there.
    if (m_imlec.hasSelection() && pano->supportsSelection())
        pano->setMimeData(mimeVerisi(m_imlec), QClipboard::Selection);
}

void RaporGoruntuleyici::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_belge)
        return;
    m_imlec.setPosition(konum(event->position()));
    // A double click selects the word and ends the drag, so the release that follows does not open
    // a link.
    m_imlec.select(QTextCursor::WordUnderCursor);
    m_seciyor = false;
    viewport()->update();
}

void RaporGoruntuleyici::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        kopyala();
    } else if (event == QKeySequence::SelectAll) {
        tumunuSec();
    } else if (event == QKeySequence::MoveToStartOfDocument || event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument || event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
