/*
 * A modal progress dialog that drives a caller-supplied step function. calistir stores the step,
 * resets the flags and enters exec. showEvent schedules the first adimAt once the dialog is on
 * screen. Each adimAt runs one step, shows its page and schedules itself again until the step
 * reports nothing left or m_iptal is set. İptal, Escape and the close box only set m_iptal (reject
 * also closes the dialog), so a step that is running finishes before the dialog ends.
 */
#include "attendance/YazdirmaDurumUnit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int SiradakiAdimMs = 1;
}

TfrmPrintStatus::TfrmPrintStatus(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("frmPrintStatus"));
    setWindowTitle(QStringLiteral("Yazdırma Durumu"));
    DurumLabel = new QLabel(QStringLiteral("Düzeltiliyor..."), this);
    DurumLabel->setObjectName(QStringLiteral("DurumLabel"));
    DurumLabel->setAlignment(Qt::AlignCenter);
    DurumLabel->setMinimumWidth(220);
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(DurumLabel);
    auto *alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(IptalButon);
    alt->addStretch();
    duzen->addLayout(alt);
    connect(IptalButon, &QPushButton::clicked, this, &TfrmPrintStatus::IptalButonClick);
}

int TfrmPrintStatus::calistir(Adim adim)
{
    m_adim = std::move(adim);
    // Both flags are reset so the same dialog can be run again; m_basladi false lets the next
    // showEvent start a new chain of steps.
    m_iptal = false;
    m_basladi = false;
    // Page 0 shows the initial text, so a reused dialog does not keep showing the last page of its
    // previous run.
    sayfaGoster(0);
    return exec();
}

void TfrmPrintStatus::IptalButonClick()
{
    m_iptal = true;
}

void TfrmPrintStatus::reject()
{
    m_iptal = true;
    FormBase::reject();
}

void TfrmPrintStatus::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // m_basladi keeps a later show event from starting a second, parallel chain. With no step set,
    // nothing runs and the dialog waits until it is cancelled.
    if (!m_basladi && m_adim) {
        m_basladi = true;
        // After the dialog has been painted: the first step may be long.
        QTimer::singleShot(0, this, &TfrmPrintStatus::adimAt);
    }
}

void TfrmPrintStatus::adimAt()
{
    // Once reject has closed the dialog, a timer shot still pending ends the chain here without
    // running a step.
    if (!isVisible())
        return;
    if (m_iptal) {
        done(QDialog::Rejected);
        return;
    }
    int sayfa = 0;
    const bool devam = m_adim(&sayfa);
    if (!devam) {
        // A cancel noticed while the step ran ends with Rejected, even though the step reported
        // that nothing was left.
        done(m_iptal ? QDialog::Rejected : QDialog::Accepted);
        return;
    }
    sayfaGoster(sayfa);
    // The next step on a timer, not a posted call: a chain of posted calls runs two steps (two
    // pages) between the screen's other timers and paints.
    QTimer::singleShot(SiradakiAdimMs, this, &TfrmPrintStatus::adimAt);
}

void TfrmPrintStatus::sayfaGoster(int sayfa)
{
    DurumLabel->setText(sayfa == 0 ? QStringLiteral("Düzeltiliyor...")
                                   : QStringLiteral("Sayfa numarası %1").arg(sayfa));
}
