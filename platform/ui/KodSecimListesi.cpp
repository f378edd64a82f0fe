/*
 * Keeps each code as a checkable action in the button's menu, with the code in the action's data
 * and the name as its text. The menu is the only state, so the caption, isaretliler and metin are
 * all read back from it. doldur replaces every action. A user's tick redraws the caption and emits
 * degisti, while setIsaretli ticks without per-action signals and then redraws and emits once.
 */
#include "platform/ui/KodSecimListesi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
const QString Tumu = QStringLiteral("Tümü");
}

TKodSecimListesi::TKodSecimListesi(QWidget *parent) : QWidget(parent)
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    m_dugme = new QToolButton(this);
    m_dugme->setPopupMode(QToolButton::InstantPopup);
    m_dugme->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_dugme->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_menu = new QMenu(this);
    m_dugme->setMenu(m_menu);
    duzen->addWidget(m_dugme);
    yaz();
}

void TKodSecimListesi::doldur(const QList<QPair<qint64, QString>> &kodlar)
{
    m_menu->clear();
    for (const auto &[id, ad] : kodlar)
        ekle(id, ad);
    yaz();
}

void TKodSecimListesi::doldur(const QList<QPair<QString, QString>> &kodlar)
{
    m_menu->clear();
    for (const auto &[kod, ad] : kodlar)
        ekle(kod, ad);
    yaz();
}

void TKodSecimListesi::ekle(const QVariant &kod, const QString &ad)
{
    QAction *a = m_menu->addAction(ad);
    a->setCheckable(true);
    a->setData(kod);
    connect(a, &QAction::toggled, this, [this] {
        yaz();
        emit degisti();
    });
}

void TKodSecimListesi::setIsaretli(const QList<qint64> &idler)
{
    for (QAction *a : m_menu->actions()) {
        // Blocked so that each action's toggled lambda does not redraw and emit once per change; a
        // single redraw and a single degisti follow the loop.
        const QSignalBlocker b(a);
        a->setChecked(idler.contains(a->data().toLongLong()));
    }
    yaz();
    emit degisti();
}

QList<qint64> TKodSecimListesi::isaretliler() const
{
    QList<qint64> l;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            l << a->data().toLongLong();
    return l;
}

QString TKodSecimListesi::metin() const
{
    QStringList l;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            l << a->data().toString();
    // The caption lists names, but this gives the codes: ticked ids 3 and 7 give "3,7", and
    // nothing ticked gives the same word as the empty caption.
    return l.isEmpty() ? Tumu : l.join(QLatin1Char(','));
}

void TKodSecimListesi::yaz()
{
    QStringList adlar;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            adlar << a->text();
    m_dugme->setText(adlar.isEmpty() ? Tumu : adlar.join(QLatin1Char(',')));
}
