/*
 * Builds the frameless busy dialog with a message, a progress bar and a centred cancel button
 * stacked vertically. Cancel raises RaporIptal only while RaporModu is 1, then closes the shared
 * dialog of the run in progress. Each show recentres the window.
 */
#include "core/IslemDurumUnit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TIslemDurumForm::TIslemDurumForm(QWidget *parent) : FormBase(parent, FormBase::Buyut | FormBase::Cevir)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("IslemDurumForm"));
    setWindowTitle(QStringLiteral("İşlem Yapılıyor"));
    DurumLabel = new QLabel(QStringLiteral("İşlem yapılıyor. Lütfen Bekleyin..."), this);
    DurumLabel->setObjectName(QStringLiteral("DurumLabel"));
    DurumLabel->setAlignment(Qt::AlignCenter);
    DurumBar = new QProgressBar(this);
    DurumBar->setObjectName(QStringLiteral("DurumBar"));
    KapatButon = new QPushButton(QStringLiteral("İptal"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(DurumLabel);
    duzen->addWidget(DurumBar);
    duzen->addWidget(KapatButon, 0, Qt::AlignHCenter);
    resize(320, 110);
    connect(KapatButon, &QPushButton::clicked, this, &TIslemDurumForm::KapatButonClick);
    formHazirla();
}

void TIslemDurumForm::KapatButonClick()
{
    // Outside report mode, cancel only closes the dialog and leaves the shared flag untouched.
    if (RaporModu == 1)
        RaporIptal = 1;
    // The dialog of the run in progress is the shared one; without one, this dialog itself.
    TIslemDurumForm *kapanan = IslemDurumForm ? IslemDurumForm.data() : this;
    kapanan->close();
}

void TIslemDurumForm::showEvent(QShowEvent *event)
{
    // Centres the frame on the available area of its own screen, or on the primary screen when it
    // has none yet. This runs on every show, before the base class handling.
    if (QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
    FormBase::showEvent(event);
}
