#pragma once
#include "attendance/ZamanlanmisGorevMotoru.h"

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class TAnaForm;
class TDatalar;
class TZamanlanmisGorevForm;

// The start-up instance of the scheduled tasks.
inline QPointer<TZamanlanmisGorevForm> ZamanlanmisGorevForm;

// Binds the scheduled tasks to the main window: the screen is made now on the program's
// connection and kept for the run; "ZamanlanmisGorevAC" shows it modally after the screen flag
// (29); every activation of the window starts its timer; its transfers start through the
// transfer screen's scheduled transfer with the window as their parent.
void ZamanlanmisGorevleriBagla(TAnaForm &anaForm, TDatalar &datalar);

// The scheduler's transfer start: busy while an import runs, else ZamanlanmisTransferBaslat
// with the reason why it could not start by TransferCihazTip.
ZamanlanmisGorev::TransferBaslangici ZamanlanmisTransferiBaslat(const QString &parametre, QWidget *ebeveyn,
                                                                std::function<void()> bitti, QString *neden);
