#include "platform/ui/FormBase.h"

#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>

namespace {
// Keeps a window on its screen: no larger than the screen's free area (less the window manager's
// frame: known once the window was on screen, else a title bar's height) and moved inside it.
// A window whose layout needs more than that stays at its minimum (the screen tests list such).
void EkranaSigdir(QWidget *pencere);

int g_ekGenislik = 0;
int g_ekYukseklik = 0;
FormBase::Cevirici &cevirici()
{
    static FormBase::Cevirici c;
    return c;
}
} // namespace

FormBase::FormBase(QWidget *parent, Secenekler secenekler) : QDialog(parent), m_secenekler(secenekler) {}

void FormBase::setEkBoyut(int genislik, int yukseklik)
{
    g_ekGenislik = genislik;
    g_ekYukseklik = yukseklik;
}

int FormBase::ekGenislik()
{
    return g_ekGenislik;
}
int FormBase::ekYukseklik()
{
    return g_ekYukseklik;
}

void FormBase::setCevirici(Cevirici c)
{
    cevirici() = std::move(c);
}

void FormBase::formHazirla()
{
    if (m_hazir)
        return;
    m_hazir = true;
    if (m_secenekler.testFlag(Buyut) && (g_ekGenislik || g_ekYukseklik)) {
        // A form that was given no size has none yet (Qt's default until the first show): the
        // extra goes onto the size its layout asks for, wrapped texts included.
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        resize(width() + g_ekGenislik, height() + g_ekYukseklik);
    }
    if (m_secenekler.testFlag(Cevir) && cevirici())
        cevirici()(this);
}

void FormBase::showEvent(QShowEvent *event)
{
    formHazirla();
    // Wide enough for the title bar to show the whole title beside the window's icon and its
    // buttons (title bars write in bold).
    QFont kalin = font();
    kalin.setBold(true);
    const int baslik = QFontMetrics(kalin).horizontalAdvance(windowTitle()) + 120;
    if (width() < baslik)
        resize(baslik, height());
    // Wrapped texts need more height at this width than the layout's size hint tells.
    if (QLayout *l = layout(); l && l->hasHeightForWidth()) {
        const int gereken = l->totalHeightForWidth(width());
        if (height() < gereken)
            resize(width(), gereken);
    }
    EkranaSigdir(this);
    QDialog::showEvent(event);
}

namespace {
void EkranaSigdir(QWidget *pencere)
{
    QWidget *w = pencere->window();
    QScreen *ekran = w->parentWidget() ? w->parentWidget()->window()->screen() : w->screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->availableGeometry();
    QMargins cerceve(0, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 0, 0);
    if (w->isVisible() && w->frameGeometry() != w->geometry()) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        cerceve = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    const QSize sigan = alan.size().shrunkBy(cerceve).expandedTo(QSize(1, 1));
    if (w->width() > sigan.width() || w->height() > sigan.height())
        w->resize(w->size().boundedTo(sigan));
    // Inside the free area, frame included.
    QRect dis = w->geometry().marginsAdded(cerceve);
    if (!alan.contains(dis)) {
        dis.moveLeft(std::clamp(dis.left(), alan.left(), std::max(alan.left(), alan.right() + 1 - dis.width())));
        dis.moveTop(std::clamp(dis.top(), alan.top(), std::max(alan.top(), alan.bottom() + 1 - dis.height())));
        w->move(dis.topLeft());
    }
}
} // namespace

void FormBase::setRunner(BackgroundRunner *runner, const QString &durdurmaSorusu)
{
    disconnect(m_runnerBitti);
    m_runner = runner;
    m_durdurmaSorusu = durdurmaSorusu;
    if (runner)
        m_runnerBitti = connect(runner, &BackgroundRunner::finished, this, [this] {
            if (!m_kapanisBekliyor)
                return;
            m_kapanisBekliyor = false;
            QDialog::reject();
        });
}

BackgroundRunner *FormBase::runner() const
{
    return static_cast<BackgroundRunner *>(m_runner.data());
}

bool FormBase::kapanabilir()
{
    if (!runner() || !runner()->isRunning())
        return true;
    if (m_kapanisBekliyor)
        return false;
    if (!Mesaj::soru(m_durdurmaSorusu, windowTitle(), true, this))
        return false;
    // The run may have ended while the question was open.
    if (!runner()->isRunning())
        return true;
    m_kapanisBekliyor = true;
    runner()->requestStop();
    return false;
}

void FormBase::reject()
{
    if (kapanabilir())
        QDialog::reject();
}

void FormBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_secenekler.testFlag(EscapeKapatir)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
