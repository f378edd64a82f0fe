/*
 * Base for the bulk cafeteria screens. Subclasses build their own fields, call `yerlestir` once to
 * add the shared persons row and bottom row, and implement `BaslatButonClick`. They usually call
 * `calistir` with `kisiSecimi()` from there. `calistir` resolves the persons on the
 * `BackgroundRunner`, passes them to the subclass's work with a progress callback, and returns the
 * count done to the UI. The runner's `finished` signal shows any error and calls `bitti`.
 */
#include "terminals/TopluYemekTabani.h"

#include "core/FormParcalari.h"
#include "core/PersonelSecimUnit.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TTopluYemekTabani::TTopluYemekTabani(QWidget *parent, const char *ad, const QString &baslik, const QString &baglanti)
    : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QLatin1String(ad));
    setWindowTitle(baslik);
    TumPersonelBox = Adli(new QCheckBox(QStringLiteral("Tüm Personel"), this), "TumPersonelBox");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(this), "SecimLabel");
    IlerlemeBar = Adli(new QProgressBar(this), "IlerlemeBar");
    IlerlemeBar->setVisible(false);
    BaslatButon = Adli(new QPushButton(QStringLiteral("İşlemi Başlat"), this), "BaslatButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    for (QPushButton *b : {PersonelSecimButon, BaslatButon, KapatButon})
        b->setAutoDefault(false);
    Calistirici = new BackgroundRunner(this);
    Calistirici->setObjectName(QStringLiteral("Calistirici"));
    Calistirici->setConnection(baglanti);
    Calistirici->setProgressBar(IlerlemeBar);
    setRunner(Calistirici);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluYemekTabani::PersonelSecimButonClick);
    connect(BaslatButon, &QPushButton::clicked, this, &TTopluYemekTabani::BaslatButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TTopluYemekTabani::reject);
    connect(Calistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        // The error is not shown while the form is waiting to close.
        if (!r.ok && !kapanisBekliyor())
            Mesaj::hata(r.error, QString(), this);
        // The bar stays a moment at its end, so that a short run is seen to have run.
        QTimer::singleShot(500, IlerlemeBar, [this] { IlerlemeBar->setVisible(false); });
        // `bitti` runs after every run, failed or stopped ones included.
        bitti();
    });
}

void TTopluYemekTabani::yerlestir(QLayout *ust, const QList<QWidget *> &girdiler)
{
    auto *secim = new QHBoxLayout;
    secim->addWidget(TumPersonelBox);
    secim->addWidget(PersonelSecimButon);
    secim->addWidget(SecimLabel, 1);
    auto *alt = new QHBoxLayout;
    alt->addWidget(IlerlemeBar, 1);
    alt->addWidget(BaslatButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addLayout(secim);
    duzen->addStretch(1);
    duzen->addLayout(alt);
    // Close is left out of the inputs, so it stays usable during a run.
    Calistirici->setInputs(girdiler + QList<QWidget *>{TumPersonelBox, PersonelSecimButon, BaslatButon});
}

void TTopluYemekTabani::showEvent(QShowEvent *event)
{
    // Each show drops the earlier person choice.
    m_secim = {};
    SecimLabel->clear();
    FormBase::showEvent(event);
}

void TTopluYemekTabani::PersonelSecimButonClick()
{
    QString liste;
    QList<qint64> idler;
    m_secim.secimVar = PersonelSecimi::sec(this, 0, &liste, &idler);
    // A cancelled choice clears the earlier list instead of keeping it.
    m_secim.secim = m_secim.secimVar ? idler : QList<qint64>();
    SecimLabel->setText(m_secim.secimVar ? QStringLiteral("%1 personel seçildi").arg(m_secim.secim.size()) : QString());
}

YemekhaneDeposu::KisiSecimi TTopluYemekTabani::kisiSecimi() const
{
    YemekhaneDeposu::KisiSecimi s = m_secim;
    // The checkbox is read at call time. The list choice comes from the last selection dialog.
    s.tumPersonel = TumPersonelBox->isChecked();
    return s;
}

void TTopluYemekTabani::calistir(const YemekhaneDeposu::KisiSecimi &secim, Is is)
{
    // The count is cleared before the start, so a run that fails before the work reports 0.
    m_kisi = 0;
    IlerlemeBar->setValue(0);
    IlerlemeBar->setVisible(true);
    // `secim` and `is` are captured by value because the body runs on the worker after this call
    // returns.
    Calistirici->start([this, secim, is](RunContext &c) {
        QList<qint64> kisiler;
        QString e;
        if (!YemekhaneDeposu::Kisiler(c.db(), secim, &kisiler, &e))
            return c.fail(e);
        c.progress(0, kisiler.size());
        int yapilan = 0;
        const bool ok = is(c.db(), kisiler, &yapilan, &e, [&c](int n, int toplam) {
            c.progress(n, toplam);
            // The work's progress callback returns false once a stop is requested, so `is` can end
            // early.
            return !c.stopRequested();
        });
        // The count is passed back through `onUi`, so `m_kisi` is written on the UI thread even
        // when the work fails.
        c.onUi([this, yapilan] { m_kisi = yapilan; });
        return ok || c.fail(e);
    });
}
