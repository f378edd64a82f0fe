#pragma once
// What the terminal-user screens share: the tick menu of their lists and a runner whose every
// run ends with a handler of its own.
#include "platform/ui/BackgroundRunner.h"
#include "terminals/CihazDeposu.h"

#include <functional>

class DataGrid;
class FormBase;
class QAction;
class QMenu;
class QProgressBar;
class QWidget;

// "Tümünü Seç", "Tümünü Kaldır", "Diğerlerini Seç" on a grid's right click. The form keeps the
// menu and its items as its own members.
struct SecimMenusu {
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;
};

// Builds the menu on `form`, opens it on `grid`'s right click and calls `uygula` with the choice.
SecimMenusu SecimMenusuKur(QWidget *form, DataGrid *grid, std::function<void(CihazDeposu::Secim)> uygula);

// The runner of a form: the progress bar shows while a run goes on, the inputs are off, and each
// run's own end handler is called on the UI thread (not for a form that is going away).
class BitisliCalistirici : public BackgroundRunner
{
public:
    BitisliCalistirici(FormBase *form, QProgressBar *bar, const QList<QWidget *> &girdiler);
    // Starts `is` with `durdurma` as its İptal button; false (and nothing started) while a run
    // goes on.
    bool baslat(QAbstractButton *durdurma, Work is, std::function<void(const Result &)> bitis);

private:
    std::function<void(const Result &)> m_bitis;
};
