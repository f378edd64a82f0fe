#include "platform/ui/FormBase.h"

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

int FormBase::ekGenislik() { return g_ekGenislik; }
int FormBase::ekYukseklik() { return g_ekYukseklik; }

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

void FormBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_secenekler.testFlag(EscapeKapatir)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
