/*
 * Builds the tick menu and the end-handled runner that both terminal-user screens share. Each of
 * the three menu items passes one CihazDeposu::Secim to the caller's handler. The runner keeps the
 * handler given to baslat and calls it once when that run finishes.
 */
#include "terminals/CihazPersonelOrtak.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBase.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>

SecimMenusu SecimMenusuKur(QWidget *form, DataGrid *grid, std::function<void(CihazDeposu::Secim)> uygula)
{
    SecimMenusu m;
    m.PopupMenu = Adli(new QMenu(form), "PopupMenu");
    m.TumunuSecItem = Adli(m.PopupMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecItem");
    m.TumunuKaldirItem = Adli(m.PopupMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirItem");
    m.DigerleriniSecItem = Adli(m.PopupMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecItem");
    QObject::connect(m.TumunuSecItem, &QAction::triggered, form, [uygula] { uygula(CihazDeposu::Secim::Tumu); });
    QObject::connect(m.TumunuKaldirItem, &QAction::triggered, form, [uygula] { uygula(CihazDeposu::Secim::Hicbiri); });
    QObject::connect(m.DigerleriniSecItem, &QAction::triggered, form, [uygula] { uygula(CihazDeposu::Secim::Tersi); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu *menu = m.PopupMenu;
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [menu, grid](const QPoint &p) { menu->popup(grid->mapToGlobal(p)); });
    return m;
}

BitisliCalistirici::BitisliCalistirici(FormBase *form, QProgressBar *bar, const QList<QWidget *> &girdiler)
    : BackgroundRunner(form)
{
    setProgressBar(bar);
    setInputs(girdiler);
    form->setRunner(this);
    bar->hide();
    connect(this, &BackgroundRunner::started, bar, &QWidget::show);
    // The handler is moved out and the member cleared before it is called, so it fires at most
    // once, and a handler that starts a new run through baslat keeps that run's handler.
    connect(this, &BackgroundRunner::finished, form, [this, form, bar](const Result &r) {
        bar->hide();
        auto bitis = std::move(m_bitis);
        m_bitis = nullptr;
        if (bitis && !form->kapanisBekliyor())
            bitis(r);
    });
}

bool BitisliCalistirici::baslat(QAbstractButton *durdurma, Work is, std::function<void(const Result &)> bitis)
{
    if (isRunning())
        return false;
    setStopButton(durdurma);
    m_bitis = std::move(bitis);
    // When start refuses, the stored handler is dropped so it cannot fire at the end of a later
    // run.
    if (start(std::move(is)))
        return true;
    m_bitis = nullptr;
    return false;
}
