#pragma once
#include "platform/ui/FormBase.h"

#include <QPointer>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

// Set to 1 by the busy dialog's cancel while a report script runs; the screen whose run it is
// clears it when the run starts and, when it is 1 at the end, discards the script's output.
// Atomic, as the screen may poll it from the thread that drives the script.
inline std::atomic<int> RaporIptal{0};

// "İşlem Yapılıyor": the borderless busy dialog of a report run, centred on the screen; Escape
// does not close it (only its cancel does). The creator sets RaporModu and drives DurumBar.
class TIslemDurumForm : public FormBase
{
    Q_OBJECT
public:
    explicit TIslemDurumForm(QWidget *parent = nullptr);

    int RaporModu = 0; // 1 while the dialog belongs to a running report script

    QLabel *DurumLabel = nullptr;
    QProgressBar *DurumBar = nullptr;
    QPushButton *KapatButon = nullptr;

    // Cancel: marks the report run in progress as cancelled (RaporModu 1) and closes the
    // dialog held in IslemDurumForm.
    void KapatButonClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The busy dialog of the run in progress; each report run that wants one creates, shows and
// frees its own and holds it here (cleared by itself when the dialog goes).
inline QPointer<TIslemDurumForm> IslemDurumForm;
