/*
 * A dialog that enrols fingers for the person whose card number the opener sets in `KayitKartNo`.
 * `ParmaklariDiz` loads the stored fingers and paints them on the hand drawing. A click on the
 * drawing resolves the finger through the hidden mask, then starts a three-scan enrolment on the
 * owned engine. A 50 ms timer pumps the engine's events, which arrive through the callbacks wired
 * in the constructor. `ccEnroll` stores the finished template with `SablonKaydet` and repaints the
 * finger. `m_secili`, `m_tip` and `m_kisi` are shared between the click, the callbacks and the
 * save.
 */
#include "terminals/ParmakiziKayitUnit.h"

#include "platform/db/Database.h"
#include "platform/devices/FpEngine.h"
#include "platform/ui/MessageBox.h"
#include "terminals/ParmakiziResmi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ParmakiziResmi;

TParmakiziKayitForm::TParmakiziKayitForm(QWidget *parent) : FormBase(parent), m_cc(std::make_unique<FpEngineClient>())
{
    setObjectName(QStringLiteral("ParmakiziKayitForm"));
    setWindowTitle(QStringLiteral("Parmak İzi Kayıt"));

    m_cizim = ElCizimi();
    m_kalip = ElKalibi();
    AnaResim = Adli(new QLabel(this), "AnaResim");
    AnaResim->setFixedSize(m_cizim.size());
    AnaResim->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AnaResim->setMouseTracking(true);
    AnaResim->installEventFilter(this);
    KalipResim = Adli(new QLabel(this), "KalipResim");
    KalipResim->setPixmap(QPixmap::fromImage(m_kalip));
    KalipResim->hide();
    ParmakResim = Adli(new QLabel(this), "ParmakResim");
    ParmakResim->setFixedSize(241, 280);
    ParmakResim->setScaledContents(true);
    ParmakResim->setFrameShape(QFrame::Panel);
    ParmakResim->setFrameShadow(QFrame::Sunken);
    // Keeps its place in the layout while hidden, so the window does not jump at the first click.
    QSizePolicy yer = ParmakResim->sizePolicy();
    yer.setRetainSizeWhenHidden(true);
    ParmakResim->setSizePolicy(yer);
    ParmakResim->hide();
    MesajLabel = Adli(new QLabel(this), "MesajLabel");
    MesajLabel->setWordWrap(true);
    MesajLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = MesajLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    MesajLabel->setFont(f);
    MesajLabel->setMinimumHeight(MesajLabel->fontMetrics().lineSpacing() * 4);
    AlgoritmaBox = Adli(new QCheckBox(QStringLiteral("Parmak izi Algoritma Version 10"), this), "AlgoritmaBox");
    AlgoritmaBox->setChecked(true);
    TamamButon = Adli(new QPushButton(QStringLiteral("Tamam"), this), "TamamButon");
    TamamButon->setEnabled(false);
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    OlayTimer = new QTimer(this);
    OlayTimer->setObjectName(QStringLiteral("OlayTimer"));
    OlayTimer->setInterval(50);

    auto *sol = new QVBoxLayout;
    sol->addWidget(AnaResim);
    sol->addWidget(AlgoritmaBox);
    sol->addWidget(MesajLabel, 1);
    auto *ust = new QHBoxLayout;
    ust->addLayout(sol, 1);
    ust->addWidget(ParmakResim);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(TamamButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addLayout(dugmeler);
    cizimiGoster();

    // Changing the algorithm reloads the fingers, so `m_tip` always follows the box that also
    // picks the engine version at the click.
    connect(AlgoritmaBox, &QCheckBox::toggled, this, &TParmakiziKayitForm::ParmaklariDiz);
    connect(TamamButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(OlayTimer, &QTimer::timeout, this, &TParmakiziKayitForm::OlayTimerTimer);
    // These callbacks reach the form only while the timer calls `ProcessEvents`.
    m_cc->OnImageReceived = [this] { ccImageReceived(); };
    m_cc->OnFeatureInfo = [this](int kalite) { ccFeatureInfo(kalite); };
    m_cc->OnEnroll = [this](int sonuc, const QByteArray &sablon) { ccEnroll(sonuc, sablon); };
}

TParmakiziKayitForm::~TParmakiziKayitForm() = default;

void TParmakiziKayitForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // The first show does the loading, so `KayitKartNo` must be set before the dialog is shown.
    if (!m_dizildi)
        ParmaklariDiz();
}

void TParmakiziKayitForm::done(int sonuc)
{
    OlayTimer->stop();
    // Leaving the dialog in any way stops the timer and ends an unfinished enrolment.
    if (m_cc->IsRegister())
        m_cc->KayitSifirla();
    FormBase::done(sonuc);
}

void TParmakiziKayitForm::ParmaklariDiz()
{
    m_dizildi = true;
    m_cc->MotorHazirla();
    // An enrolment begun under the other kind would store its template under this one.
    if (m_cc->IsRegister()) {
        m_cc->KayitSifirla();
        OlayTimer->stop();
        m_secili = -1;
        mesaj(QString());
    }
    m_cizim = ElCizimi();
    // `m_kisi` is reset first because `KisiOku` writes it only on success, so after a read error
    // no finger shows as stored.
    m_kisi = ParmakiziKisisi();
    m_tip = ParmakiziKayitDeposu::SablonTipi(AlgoritmaBox->isChecked());
    QString hata;
    if (!ParmakiziKayitDeposu::KisiOku(Db::connection(baglantiAdi), KayitKartNo, m_tip, &m_kisi, &hata))
        Mesaj::hata(hata, QString(), this);
    for (int i = 0; i < ParmakSayisi; ++i)
        if (m_kisi.kayitli[i])
            ParmakBoya(m_cizim, i, Kayitli);
    cizimiGoster();
}

bool TParmakiziKayitForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == AnaResim) {
        if (olay->type() == QEvent::MouseMove)
            AnaResimMouseMove(static_cast<QMouseEvent *>(olay)->position().toPoint());
        else if (olay->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent *>(olay)->button() == Qt::LeftButton) {
            // The finger is resolved at the press point itself, so a click works even without a
            // mouse move before it.
            AnaResimMouseMove(static_cast<QMouseEvent *>(olay)->position().toPoint());
            AnaResimClick();
            return true;
        }
    }
    return FormBase::eventFilter(nesne, olay);
}

void TParmakiziKayitForm::AnaResimMouseMove(const QPoint &p)
{
    m_uzerindeki = KalipParmagi(m_kalip, p);
    AnaResim->setCursor(m_uzerindeki >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TParmakiziKayitForm::AnaResimClick()
{
    if (m_uzerindeki < 0)
        return;
    const int onceki = m_secili;
    m_secili = m_uzerindeki;
    // The earlier finger goes back to its plain colour before the new one is painted. For example,
    // an unstored finger 3 returns to blue and a stored finger 7 turns light green.
    if (onceki >= 0)
        parmakBoya(onceki);
    parmakBoya(m_secili);
    cizimiGoster();

    m_cc->setFPEngineVersion(AlgoritmaBox->isChecked() ? QStringLiteral("10") : QStringLiteral("9"));
    // The engine is reset before every start, so clicking another finger drops the scans made so
    // far.
    m_cc->KayitSifirla();
    m_cc->setEnrollCount(3);
    m_cc->KayitBaslat();
    ParmakResim->show();
    // If registration did not begin after the start, the reader is treated as unreachable and no
    // polling starts.
    if (!m_cc->IsRegister()) {
        mesaj(QStringLiteral("Parmak izi okuyucusuna bağlanılamadı."));
        OlayTimer->stop();
        return;
    }
    mesaj(QStringLiteral("Parmağınızı 3 kez okutun."));
    OlayTimer->start();
}

void TParmakiziKayitForm::OlayTimerTimer()
{
    m_cc->ProcessEvents(0);
    // Polling stops once the engine leaves registration, which happens after the enrolment ends
    // either way.
    if (!m_cc->IsRegister())
        OlayTimer->stop();
}

void TParmakiziKayitForm::ccImageReceived()
{
    if (!m_gecici.isValid())
        return;
    // Each scan overwrites the same file in the temporary folder, and no image is written when
    // that folder could not be made.
    const QString dosya = m_gecici.filePath(QStringLiteral("tmp.bmp"));
    if (m_cc->ResimKaydet(dosya))
        ParmakResim->setPixmap(QPixmap(dosya));
}

void TParmakiziKayitForm::ccFeatureInfo(int kalite)
{
    // `EnrollIndex` is passed as the scans still to come plus one, which is what `DurumMetni`
    // expects.
    if (m_cc->IsRegister())
        mesaj(ParmakiziKayitDeposu::DurumMetni(m_cc->EnrollIndex(), kalite));
}

void TParmakiziKayitForm::ccEnroll(int sonuc, const QByteArray &sablon)
{
    // A zero result or no chosen finger counts as a failure, and nothing is stored.
    if (sonuc == 0 || m_secili < 0) {
        mesaj(QStringLiteral("Kayıt Başarısız ! ! !"));
        return;
    }
    QString metin;
    m_cc->SablonMetneCevir(sablon, metin);
    QString hata;
    if (!ParmakiziKayitDeposu::SablonKaydet(Db::connection(baglantiAdi), KayitKartNo, m_secili, m_tip, metin, &m_kisi,
                                            &hata)) {
        // On a failed save `m_kisi` keeps its old state, so the finger keeps its old colour.
        satirEkle(QStringLiteral("Kayıt Başarısız ! ! !"));
        Mesaj::hata(hata, QString(), this);
        return;
    }
    satirEkle(QStringLiteral("Kayıt Başarılı."));
    // OK becomes available after the first finger that is stored.
    TamamButon->setEnabled(true);
    // The finger is painted plain green even while it is still selected. The fill starts at the
    // finger's own point and replaces its current colour.
    ParmakBoya(m_cizim, m_secili, Kayitli);
    cizimiGoster();
}

void TParmakiziKayitForm::parmakBoya(int parmak)
{
    ParmakBoya(m_cizim, parmak, ParmakRengi(m_kisi.kayitli[parmak], parmak == m_secili));
}

void TParmakiziKayitForm::cizimiGoster()
{
    AnaResim->setPixmap(QPixmap::fromImage(m_cizim));
}

void TParmakiziKayitForm::mesaj(const QString &metin)
{
    MesajLabel->setText(metin);
}

void TParmakiziKayitForm::satirEkle(const QString &satir)
{
    const QString metin = MesajLabel->text();
    // The result line is added below the scan status instead of replacing it.
    mesaj(metin.isEmpty() ? satir : metin + QLatin1Char('\n') + satir);
}
