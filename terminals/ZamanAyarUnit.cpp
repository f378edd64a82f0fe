/*
 * Shows a terminal's clock beside the computer's. A 500 ms timer refreshes the computer's text.
 * The terminal is read once on the first show and again after each save attempt. Kapat rejects the
 * dialog, and done stops the timer before closing.
 */
#include "terminals/ZamanAyarUnit.h"

#include "core/FormParcalari.h"
#include "platform/ui/MessageBox.h"
#include "terminals/ZamanAyarMotoru.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TZamanAyarForm::TZamanAyarForm(ISbxpc *cihaz, int makineNo, QWidget *parent)
    : FormBase(parent), MakineNo(makineNo), m_cihaz(cihaz)
{
    setObjectName(QStringLiteral("ZamanAyarForm"));
    setWindowTitle(QStringLiteral("Tarih / Saat Ayarla"));
    CihazBaslikLabel = Adli(new QLabel(QStringLiteral("CihazınTarih ve Saati : "), this), "CihazBaslikLabel");
    CihazSaatLabel = Adli(new QLabel(this), "CihazSaatLabel");
    BilgisayarBaslikLabel =
        Adli(new QLabel(QStringLiteral("Bilgisayarın Tarih ve Saati : "), this), "BilgisayarBaslikLabel");
    BilgisayarSaatLabel = Adli(new QLabel(this), "BilgisayarSaatLabel");
    KaydetButon = Adli(new QPushButton(QStringLiteral("Tarih ve Saati Kaydet"), this), "KaydetButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // Half a second keeps the shown seconds at most half a second behind the computer's clock.
    Timer1 = Adli(new QTimer(this), "Timer1");
    Timer1->setInterval(500);

    // Both clock labels share one bold font two points larger than the label's default.
    QFont kalin = CihazSaatLabel->font();
    kalin.setBold(true);
    kalin.setPointSize(kalin.pointSize() + 2);
    CihazSaatLabel->setFont(kalin);
    BilgisayarSaatLabel->setFont(kalin);

    auto *saatler = new QGridLayout;
    saatler->addWidget(CihazBaslikLabel, 0, 0);
    saatler->addWidget(CihazSaatLabel, 0, 1);
    saatler->addWidget(BilgisayarBaslikLabel, 1, 0);
    saatler->addWidget(BilgisayarSaatLabel, 1, 1);
    saatler->setColumnStretch(1, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(saatler);
    duzen->addStretch(1);
    duzen->addLayout(dugmeler);
    resize(480, 160);

    connect(Timer1, &QTimer::timeout, this, &TZamanAyarForm::Timer1Timer);
    connect(KaydetButon, &QPushButton::clicked, this, &TZamanAyarForm::KaydetButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TZamanAyarForm::reject);
}

bool TZamanAyarForm::cihazSaatiniGoster()
{
    QString metin;
    // A missing device and a failed read both show "okunamadı"; the return value is not used by
    // the callers here.
    if (!m_cihaz || !ZamanAyarMotoru::Oku(*m_cihaz, MakineNo, &metin)) {
        CihazSaatLabel->setText(QStringLiteral("okunamadı"));
        return false;
    }
    CihazSaatLabel->setText(metin);
    return true;
}

void TZamanAyarForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Only the first show starts the timer and reads the terminal; showing the dialog again does
    // neither.
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    // Filled at once, so the computer's clock does not stay empty for the first 500 ms.
    Timer1Timer();
    Timer1->start();
    cihazSaatiniGoster();
}

void TZamanAyarForm::Timer1Timer()
{
    BilgisayarSaatLabel->setText(BilgisayarSaatiMetni(QDateTime::currentDateTime()));
}

void TZamanAyarForm::KaydetButonClick()
{
    // After a failed sync the terminal is read again, so the label shows what the terminal now
    // holds rather than the old text.
    if (!m_cihaz || !ZamanAyarMotoru::Esitle(*m_cihaz, MakineNo)) {
        Mesaj::hata(QStringLiteral("Cihazın saati ayarlanamadı."), QString(), this);
        cihazSaatiniGoster();
        return;
    }
    // Read before the message, so the label shows the new time while the message is open.
    cihazSaatiniGoster();
    Mesaj::bilgi(QStringLiteral("Tarih / Saat Güncellendi."), QString(), this);
}

void TZamanAyarForm::done(int sonuc)
{
    // Stopped before the base closes the dialog, so no tick updates the label afterwards.
    Timer1->stop();
    FormBase::done(sonuc);
}
