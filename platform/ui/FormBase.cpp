#include "platform/ui/FormBase.h"

#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>

namespace {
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
    if (m_secenekler.testFlag(Buyut) && (g_ekGenislik || g_ekYukseklik))
        resize(width() + g_ekGenislik, height() + g_ekYukseklik);
    if (m_secenekler.testFlag(Cevir) && cevirici())
        cevirici()(this);
}

void FormBase::showEvent(QShowEvent *event)
{
    formHazirla();
    QDialog::showEvent(event);
}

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
