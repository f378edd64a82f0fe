/*
 * Sets up the dialog that starts the pass import on a background runner, shows progress and
 * reports how many passes were copied and how many failed. The button handler builds the request
 * and validates it with Kontrol. It then runs Aktar on the runner's database connection, passing
 * progress along and returning false to Aktar when a stop is requested. The worker hands its
 * counts to the UI through onUi, and the finished handler shows them in the label and emits
 * aktarimBitti.
 */
#include "terminals/AccessOrvanAktarimUnit.h"

#include "core/FormParcalari.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferUnit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TAccessOrvanAktarimForm::TAccessOrvanAktarimForm(QWidget *parent, const QString &baglanti) : FormBase(parent)
{
    setObjectName(QStringLiteral("AccessOrvanAktarimForm"));
    setWindowTitle(QStringLiteral("Access Kontrolden Orvan'ye Aktarım"));
    YedektenYukleBox = Adli(new QCheckBox(QStringLiteral("Yedekten Yükle"), this), "YedektenYukleBox");
    TarihGrup = Adli(new QGroupBox(this), "TarihGrup");
    BaslangicTarihEdit = Adli(new DateEdit(TarihGrup), "BaslangicTarihEdit");
    BitisTarihEdit = Adli(new DateEdit(TarihGrup), "BitisTarihEdit");
    auto *tarihler = new QFormLayout(TarihGrup);
    EtiketliSatir(tarihler, BaslangicTarihEdit, QStringLiteral("Tarihinden : "));
    EtiketliSatir(tarihler, BitisTarihEdit, QStringLiteral("Tarihine : "));
    IslemBar = Adli(new QProgressBar(this), "IslemBar");
    IslemBar->setValue(0);
    SonucLabel = Adli(new QLabel(this), "SonucLabel");
    AktarButon = Adli(new QPushButton(QStringLiteral("Bilgileri Aktar"), this), "AktarButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    for (QPushButton *b : {AktarButon, KapatButon})
        b->setAutoDefault(false);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(YedektenYukleBox);
    duzen->addWidget(TarihGrup);
    duzen->addWidget(IslemBar);
    duzen->addWidget(SonucLabel);
    duzen->addStretch(1);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(AktarButon);
    alt->addWidget(KapatButon);
    duzen->addLayout(alt);

    const QDate bugun = QDate::currentDate();
    BaslangicTarihEdit->setValue(bugun);
    BitisTarihEdit->setValue(bugun);
    // The date range applies only in "Yedekten Yükle" mode, so it stays hidden until the checkbox
    // is toggled on.
    TarihGrup->setVisible(false);

    Calistirici = new BackgroundRunner(this);
    Calistirici->setObjectName(QStringLiteral("Calistirici"));
    Calistirici->setConnection(baglanti);
    Calistirici->setProgressBar(IslemBar);
    Calistirici->setInputs({YedektenYukleBox, TarihGrup, AktarButon});
    setRunner(Calistirici);

    connect(YedektenYukleBox, &QCheckBox::toggled, TarihGrup, &QWidget::setVisible);
    connect(AktarButon, &QPushButton::clicked, this, &TAccessOrvanAktarimForm::AktarButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TAccessOrvanAktarimForm::reject);
    connect(Calistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        // No error box is shown while the form is waiting to close. The label and the signal are
        // still updated in that case.
        if (!r.ok && !kapanisBekliyor())
            Mesaj::hata(r.error, QString(), this);
        // Example: with 120 copied and 3 skipped, the label reads "120 geçiş aktarıldı, 3 geçiş
        // aktarılamadı (sonraki aktarımda denenecek)".
        SonucLabel->setText(
            QStringLiteral("%1 geçiş aktarıldı").arg(m_sonuc.aktarilan) +
            (m_sonuc.atlanan
                 ? QStringLiteral(", %1 geçiş aktarılamadı (sonraki aktarımda denenecek)").arg(m_sonuc.atlanan)
                 : QString()));
        emit aktarimBitti(r.ok);
    });
    resize(420, 220);
}

void TAccessOrvanAktarimForm::AktarButonClick()
{
    AccessAktarimDeposu::Istek i;
    i.yedektenYukle = YedektenYukleBox->isChecked();
    i.tarihinden = BaslangicTarihEdit->value();
    i.tarihine = BitisTarihEdit->value();
    i.transferTablosu = TTransferForm::transferTablosu();
    // Kontrol only warns. The worker is not started, and the previous result and label stay as
    // they were.
    if (const QString red = AccessAktarimDeposu::Kontrol(i); !red.isEmpty()) {
        Mesaj::uyari(red, QString(), this);
        return;
    }
    // Resetting here keeps a failed run from showing the counts of the previous run.
    m_sonuc = {};
    SonucLabel->clear();
    IslemBar->setValue(0);
    // The request is captured by value, so the worker does not read the form's widgets while it
    // runs.
    Calistirici->start([this, i](RunContext &c) {
        AccessAktarimDeposu::Sonuc s;
        QString e;
        const bool ok = AccessAktarimDeposu::Aktar(c.db(), i, &s, &e, [&c](int yapilan, int toplam) {
            c.progress(yapilan, toplam);
            return !c.stopRequested();
        });
        // The counts are copied to the UI side even when Aktar fails, so a run cut short by the
        // cluster still reports what it copied.
        c.onUi([this, s] { m_sonuc = s; });
        // On success this returns true. Otherwise the runner records e as the error.
        return ok || c.fail(e);
    });
}
