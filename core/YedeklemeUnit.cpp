/*
 * Sets up automatic backups, keeps the backup folder, and starts manual backups and restores,
 * while the work itself runs through YedeklemeMotoru on a BackgroundRunner worker with its own
 * connection. The form only shows the stage, progress bar and log lines that the worker sends
 * back. Settings are read from the settings file once, in the constructor, and each change is
 * written back at once. Every run goes through baslat, which records the kind of job in m_is.
 * isBitti takes that kind back when the runner finishes and acts on it, and the timer path decides
 * when OtoYedekAl starts an automatic backup.
 */
#include "core/YedeklemeUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/YedeklemeDeposu.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// ZamanlayiciTik does its check only when m_tik reaches this count. With the counter at 0, the
// first 30 timeouts only count, and the 31st does the check and resets the counter.
constexpr int kKontrolTiki = 31; // the backup timer tests every 31st second
const QString kDosyaFiltresi = QStringLiteral("*.dat (*.dat);;*.txt (*.txt);;*.* (*)");

} // namespace

TYedeklemeForm::TYedeklemeForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("YedeklemeForm"));
    setWindowTitle(QStringLiteral("Veritabanı Yedekleme"));

    OtoYedekBox = Adli(new QCheckBox(QStringLiteral("Veritabanını Otomatik Yedekle"), this), "OtoYedekBox");
    PeriyotGrup = Adli(new QGroupBox(this), "PeriyotGrup");
    HerGunRadio = Adli(new QRadioButton(QStringLiteral("Her gün"), PeriyotGrup), "HerGunRadio");
    HaftadaBirRadio = Adli(new QRadioButton(QStringLiteral("Haftada bir"), PeriyotGrup), "HaftadaBirRadio");
    AydaBirRadio = Adli(new QRadioButton(QStringLiteral("Ayda bir"), PeriyotGrup), "AydaBirRadio");
    auto *periyotlar = new QButtonGroup(this);
    // The button ids are the period values kept in the settings file.
    // periyotlar->button(a.YedekPeriyot) below and the idClicked handler use the same numbers.
    periyotlar->addButton(HerGunRadio, HerGun);
    periyotlar->addButton(HaftadaBirRadio, HaftadaBir);
    periyotlar->addButton(AydaBirRadio, AydaBir);
    auto *periyotDuzeni = new QHBoxLayout(PeriyotGrup);
    periyotDuzeni->addWidget(HerGunRadio);
    periyotDuzeni->addWidget(HaftadaBirRadio);
    periyotDuzeni->addWidget(AydaBirRadio);
    periyotDuzeni->addStretch();

    KlasorLabel = Adli(new QLabel(QStringLiteral("Yedekleme Klasörü :"), this), "KlasorLabel");
    KlasorEdit = Adli(new QLineEdit(this), "KlasorEdit");
    // The folder is changed only through DegistirButon, which also writes it to the settings.
    KlasorEdit->setReadOnly(true);
    DegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "DegistirButon");
    YedekAlButon = Adli(new QPushButton(QStringLiteral("Yedek Al"), this), "YedekAlButon");
    GeriYukleButon = Adli(new QPushButton(QStringLiteral("Yedekten Geri Yükle"), this), "GeriYukleButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    // The cancel button starts disabled, and isBitti disables it again at the end of every run.
    IptalButon->setEnabled(false);
    AsamaLabel = Adli(new QLabel(this), "AsamaLabel");
    IslemBar = Adli(new QProgressBar(this), "IslemBar");
    IslemBar->setVisible(false);
    LogMemo = Adli(new QPlainTextEdit(this), "LogMemo");
    LogMemo->setReadOnly(true);
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *otoGrup = new QGroupBox(this);
    auto *otoDuzen = new QGridLayout(otoGrup);
    otoDuzen->addWidget(OtoYedekBox, 0, 0, 1, 3);
    otoDuzen->addWidget(PeriyotGrup, 1, 0, 1, 3);
    otoDuzen->addWidget(KlasorLabel, 2, 0);
    otoDuzen->addWidget(KlasorEdit, 2, 1);
    otoDuzen->addWidget(DegistirButon, 2, 2);
    otoDuzen->setColumnStretch(1, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(YedekAlButon);
    dugmeler->addWidget(GeriYukleButon);
    dugmeler->addStretch();
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(otoGrup);
    duzen->addLayout(dugmeler);
    duzen->addWidget(AsamaLabel);
    duzen->addWidget(IslemBar);
    duzen->addWidget(LogMemo, 1);
    resize(640, 440);

    // If the stored period matches none of the three ids, button() returns null and every radio
    // button stays unchecked.
    const YedeklemeAyarlari a = YedeklemeDeposu::AyarlariOku(ayarlarDosyasi());
    m_klasor = a.YedekKlasor;
    OtoYedekBox->setChecked(a.OtoYedek);
    if (QAbstractButton *b = periyotlar->button(a.YedekPeriyot))
        b->setChecked(true);

    m_isleyici = new BackgroundRunner(this);
    m_isleyici->setProgressBar(IslemBar);
    m_isleyici->setStopButton(IptalButon);
    m_isleyici->setInputs({OtoYedekBox, PeriyotGrup, KlasorEdit, DegistirButon, YedekAlButon, GeriYukleButon});
    setRunner(m_isleyici);
    // The runner sends log lines in batches, and each line of a batch is appended as its own line.
    connect(m_isleyici, &BackgroundRunner::logLines, LogMemo, [this](const QStringList &satirlar) {
        for (const QString &s : satirlar)
            LogMemo->appendPlainText(s);
    });
    connect(m_isleyici, &BackgroundRunner::finished, this,
            [this](const BackgroundRunner::Result &r) { isBitti(r.ok, r.stopped, r.error); });

    connect(OtoYedekBox, &QCheckBox::clicked, this, &TYedeklemeForm::otoYedekTiklandi);
    connect(periyotlar, &QButtonGroup::idClicked, this, &TYedeklemeForm::periyotSecildi);
    connect(DegistirButon, &QPushButton::clicked, this, &TYedeklemeForm::DegistirButonClick);
    connect(YedekAlButon, &QPushButton::clicked, this, &TYedeklemeForm::YedekAlButonClick);
    connect(GeriYukleButon, &QPushButton::clicked, this, &TYedeklemeForm::GeriYukleButonClick);
}

TYedeklemeForm::~TYedeklemeForm()
{
    // The worker reports to this form: it ends before the form goes.
    delete m_isleyici;
}

QString TYedeklemeForm::ayarlarDosyasi() const
{
    return AyarlarDosyasiYolu(ProgramFolder::path());
}

QString TYedeklemeForm::yedekKlasoru() const
{
    return YedeklemeDeposu::YedekKlasoru(m_klasor, ProgramFolder::path());
}

bool TYedeklemeForm::calisiyor() const
{
    return m_isleyici->isRunning();
}

// The enabled state is recomputed each time the form is shown, from the checkbox and the active
// user's rights. This is skipped while a run is active, so the buttons keep the state they have
// for the run.
void TYedeklemeForm::showEvent(QShowEvent *event)
{
    KlasorEdit->setText(m_klasor);
    if (!calisiyor()) {
        const bool oto = OtoYedekBox->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(PeriyotGrup), static_cast<QWidget *>(KlasorLabel),
                           static_cast<QWidget *>(KlasorEdit), static_cast<QWidget *>(DegistirButon)})
            w->setEnabled(oto);
        YedekAlButon->setEnabled(AktifKullanici.yetkili(27));
        GeriYukleButon->setEnabled(AktifKullanici.yetkili(28));
    }
    FormBase::showEvent(event);
}

// The setting is saved on every click, and the same four widgets as in showEvent follow the
// checkbox.
void TYedeklemeForm::otoYedekTiklandi(bool acik)
{
    YedeklemeDeposu::OtoYedekYaz(ayarlarDosyasi(), acik);
    for (QWidget *w : {static_cast<QWidget *>(PeriyotGrup), static_cast<QWidget *>(KlasorLabel),
                       static_cast<QWidget *>(KlasorEdit), static_cast<QWidget *>(DegistirButon)})
        w->setEnabled(acik);
}

void TYedeklemeForm::periyotSecildi(int periyot)
{
    YedeklemeDeposu::YedekPeriyotYaz(ayarlarDosyasi(), periyot);
}

// This runs on the UI thread, through c.onUi in baslat, and only when the stage changes.
void TYedeklemeForm::asamaGoster(YedekAsamasi asama)
{
    switch (asama) {
    case YedekAsamasi::Yedek:
        AsamaLabel->setText(QStringLiteral("Yedek alınıyor..."));
        break;
    case YedekAsamasi::GuvenlikYedegi:
        AsamaLabel->setText(QStringLiteral("Güvenlik yedeği alınıyor..."));
        break;
    case YedekAsamasi::TabloSilme:
        AsamaLabel->setText(QStringLiteral("Tablolar siliniyor..."));
        // From here on the database must be loaded whole: the restore cannot be stopped.
        IptalButon->setEnabled(false);
        break;
    case YedekAsamasi::Yukleme:
        AsamaLabel->setText(QStringLiteral("Yedek yükleniyor..."));
        break;
    case YedekAsamasi::Denetim:
        AsamaLabel->setText(QStringLiteral("Yedek dosyası denetleniyor..."));
        break;
    }
}

// If a run is already active, this returns false and changes nothing. The tools are looked up on
// the UI thread for each run and captured by value into the worker's lambda.
bool TYedeklemeForm::baslat(Is is, const QString &dosya, const QString &guvenlikDosyasi)
{
    if (calisiyor())
        return false;
    m_is = is;
    m_dosya = dosya;
    AsamaLabel->clear();
    IslemBar->setVisible(true);
    m_isleyici->setConnection(baglantiAdi);
    const YedekAraclari araclar = YedekAraclariBul(ProgramFolder::path());
    // The worker may still post stage changes after the form is gone. The QPointer turns these
    // into no-ops.
    QPointer<TYedeklemeForm> form(this);
    return m_isleyici->start([form, araclar, is, dosya, guvenlikDosyasi](RunContext &c) {
        YedeklemeMotoru m(c.db(), araclar);
        m.durdur = c.stopFlag();
        m.gunluk = [&c](const QString &s) { c.log(s); };
        // sonAsama lives in the worker lambda, and the engine's callback refers to it. This holds
        // because m is destroyed before the lambda returns.
        int sonAsama = -1;
        m.ilerleme = [&c, &sonAsama, form](YedekAsamasi a, qint64 deger, qint64 toplam) {
            // Only the first progress report of each stage posts a label change to the UI. For
            // example, a dump reporting 1000 times posts once, but every report still reaches
            // c.progress.
            if (int(a) != sonAsama) {
                sonAsama = int(a);
                c.onUi([form, a] {
                    if (form)
                        form->asamaGoster(a);
                });
            }
            c.progress(deger, toplam);
        };
        QString h;
        const bool ok = is == Is::GeriYukleme ? m.GeriYukle(dosya, guvenlikDosyasi, &h) : m.YedekAl(dosya, &h);
        // On success the result is true. Otherwise the engine's message h goes to c.fail, and its
        // result is returned.
        return ok || c.fail(h);
    });
}

// std::exchange reads the finished job's kind and resets m_is to Yok in one step.
void TYedeklemeForm::isBitti(bool basarili, bool durduruldu, const QString &hata)
{
    const Is is = std::exchange(m_is, Is::Yok);
    IslemBar->setVisible(false);
    IptalButon->setEnabled(false);
    AsamaLabel->setText(
        basarili ? QStringLiteral("İşlem tamamlandı.")
                 : (durduruldu ? QStringLiteral("İşlem iptal edildi.") : QStringLiteral("İşlem başarısız.")));
    // The date stored is m_otoTarih, taken when the automatic backup started, and it is written
    // only when the backup succeeded.
    if (is == Is::OtoYedek && basarili)
        YedeklemeDeposu::SonYedeklemeTarihiYaz(ayarlarDosyasi(), m_otoTarih);
    // This runs whether the restore succeeded, failed or was stopped, because the tables may
    // already have been dropped or replaced. The shared connection is reopened before the refresh
    // if it is no longer open.
    if (is == Is::GeriYukleme && Datalar) {
        // The tables were replaced: the shared datasets read them again.
        if (!Datalar->Baglanti.bagliMi())
            Db::open(Datalar->Baglanti.ad, Datalar->Baglanti.ayarlar);
        Datalar->TabloTazele();
    }
    // No dialog appears for a stopped run, for an automatic backup, or for a form that is closing
    // or hidden.
    if (!basarili && !durduruldu && is != Is::OtoYedek && !kapanisBekliyor() && isVisible())
        Mesaj::hata(hata, windowTitle(), this);
    emit bitti(basarili);
}

bool TYedeklemeForm::YedekAl(const QString &hedef)
{
    return baslat(Is::Yedek, hedef, QString());
}

// The safety dump's file name is built from the backup folder, the connection's database name and
// the current time.
bool TYedeklemeForm::GeriYukle(const QString &kaynak)
{
    const QString veritabani = Db::connection(baglantiAdi).databaseName();
    return baslat(Is::GeriYukleme, kaynak, YedeklemeDeposu::GuvenlikYedekDosyaAdi(yedekKlasoru(), veritabani, saat()));
}

bool TYedeklemeForm::OtoYedekAl()
{
    // When automatic backups are off, this returns false without starting anything.
    if (!OtoYedekBox->isChecked())
        return false;
    // The date is kept from the start of the run, so a backup that finishes after midnight is
    // recorded under the day it began.
    m_otoTarih = saat().date();
    const QString veritabani = Db::connection(baglantiAdi).databaseName();
    return baslat(Is::OtoYedek, YedeklemeDeposu::OtoYedekDosyaAdi(yedekKlasoru(), veritabani, m_otoTarih), QString());
}

void TYedeklemeForm::ZamanlayiciBagla(QTimer *zamanlayici)
{
    connect(zamanlayici, &QTimer::timeout, this, [this, zamanlayici] { ZamanlayiciTik(zamanlayici); });
}

// The timer is stopped during the check and started again afterwards. As a result, the next
// interval counts from the end of the check.
void TYedeklemeForm::ZamanlayiciTik(QTimer *zamanlayici)
{
    if (++m_tik < kKontrolTiki)
        return;
    m_tik = 0;
    zamanlayici->stop();
    const OtoYedekAyarlari a = YedeklemeDeposu::OtoAyarlariOku(ayarlarDosyasi());
    // A backup still running (a large one, or the user's own) is not started twice.
    if (!calisiyor() &&
        YedeklemeDeposu::OtoYedekZamaniGeldi(a.YedekPeriyot, a.SonYedeklemeTarihi, a.YedeklemeSaati, saat()))
        OtoYedekAl();
    zamanlayici->start();
}

// If the save dialog is cancelled, it returns an empty name and nothing is started.
void TYedeklemeForm::YedekAlButonClick()
{
    const QString veritabani = Db::connection(baglantiAdi).databaseName();
    const QString oneri = YedeklemeDeposu::ElleYedekDosyaAdi(yedekKlasoru(), veritabani, saat());
    const QString dosya = DosyaSecimi::kaydet(this, YedekAlButon->text(), oneri, kDosyaFiltresi);
    if (!dosya.isEmpty())
        YedekAl(dosya);
}

void TYedeklemeForm::GeriYukleButonClick()
{
    const QString dosya = DosyaSecimi::ac(this, GeriYukleButon->text(), yedekKlasoru(), kDosyaFiltresi);
    if (!dosya.isEmpty())
        GeriYukle(dosya);
}

// The dialog opens at the stored folder if it still exists, otherwise at the default folder.
// Cancelling leaves the setting unchanged, and a chosen folder is saved at once.
void TYedeklemeForm::DegistirButonClick()
{
    const QString baslangic =
        QFileInfo(m_klasor).isDir() ? m_klasor : YedeklemeDeposu::VarsayilanYedekKlasoru(ProgramFolder::path());
    const QString klasor = DosyaSecimi::klasor(this, DegistirButon->text(), baslangic);
    if (klasor.isEmpty())
        return;
    m_klasor = klasor;
    KlasorEdit->setText(m_klasor);
    YedeklemeDeposu::YedekKlasorYaz(ayarlarDosyasi(), m_klasor);
}
