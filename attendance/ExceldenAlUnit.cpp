/*
 * Builds the import screen, loads the saved settings once, and runs the sheet import on a
 * background worker. EkraniHazirla fills the screen from the ini file on first show, or on the
 * first handler call if that comes sooner. "Değiştir" and "Ayarlar" save their part of the
 * settings at once, and "Kapat" saves the path and dates. "Dosyadan Aktar" passes a copy of the
 * screen's settings to a worker that calls SayfaOku and then Aktar. Aktar fills a Sonuc shared
 * with the form, and isBitti reads that Sonuc once Runner reports finished().
 */
#include "attendance/ExceldenAlUnit.h"

#include "attendance/PlanlamaExcelAyarUnit.h"
#include "core/AktifKullanici.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ExceldenAlDeposu;

namespace {
// panelGoster puts this text back because the worker's phase callback overwrites BekleLabel during
// a run.
const QString BekleMetni = QStringLiteral("Planlar alınıyor. Lütfen bekleyin.");
}

TExceldenAlForm::TExceldenAlForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("ExceldenAlForm"));
    setWindowTitle(QStringLiteral("Vardiya Planlarını Excel'den Al"));

    DosyaEdit = Adli(new QLineEdit(this), "DosyaEdit");
    DosyaLabel = Adli(new QLabel(QStringLiteral("Excel Dosyası :"), this), "DosyaLabel");
    DosyaLabel->setBuddy(DosyaEdit);
    DegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "DegistirButon");
    TarihindenEdit = Adli(new DateEdit(this), "TarihindenEdit");
    TarihineEdit = Adli(new DateEdit(this), "TarihineEdit");
    AktarButon = Adli(new QPushButton(QStringLiteral("Dosyadan Aktar"), this), "AktarButon");
    AyarButon = Adli(new QPushButton(QStringLiteral("Ayarlar"), this), "AyarButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // None of the four buttons becomes the default button that Enter would press.
    for (QPushButton *b : {DegistirButon, AktarButon, AyarButon, KapatButon})
        b->setAutoDefault(false);

    BeklePanel = Adli(new QWidget(this), "BeklePanel");
    BekleLabel = Adli(new QLabel(BekleMetni, BeklePanel), "BekleLabel");
    DurumBar = Adli(new QProgressBar(BeklePanel), "DurumBar");
    auto *panel = new QVBoxLayout(BeklePanel);
    panel->addWidget(BekleLabel);
    panel->addWidget(DurumBar);
    BeklePanel->hide();

    SonucLabel = Adli(new QLabel(this), "SonucLabel");
    SonucLabel->setWordWrap(true);
    AtlananMemo = Adli(new LogView(this), "AtlananMemo");

    auto *dosya = new QHBoxLayout;
    dosya->addWidget(DosyaEdit, 1);
    dosya->addWidget(DegistirButon);
    auto *form = new QFormLayout;
    form->addRow(DosyaLabel, dosya);
    TarihindenLabel = EtiketliSatir(form, TarihindenEdit, QStringLiteral("Tarihinden :"));
    TarihineLabel = EtiketliSatir(form, TarihineEdit, QStringLiteral("Tarihine :"));
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(AktarButon);
    dugmeler->addWidget(AyarButon);
    dugmeler->addStretch(1);
    dugmeler->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(dugmeler);
    duzen->addWidget(BeklePanel);
    duzen->addWidget(SonucLabel);
    duzen->addWidget(AtlananMemo, 1);
    resize(620, 460);

    Runner = new BackgroundRunner(this);
    Runner->setObjectName(QStringLiteral("Runner"));
    Runner->setConnection(m_baglanti);
    Runner->setProgressBar(DurumBar);
    // KapatButon doubles as the run's stop button, so KapatButonClick must do nothing while a run
    // is going.
    Runner->setStopButton(KapatButon);
    Runner->setInputs({DosyaEdit, DegistirButon, TarihindenEdit, TarihineEdit, AktarButon, AyarButon});
    setRunner(Runner);
    connect(Runner, &BackgroundRunner::finished, this, &TExceldenAlForm::isBitti);

    connect(DegistirButon, &QPushButton::clicked, this, &TExceldenAlForm::DegistirButonClick);
    connect(AktarButon, &QPushButton::clicked, this, &TExceldenAlForm::AktarButonClick);
    connect(AyarButon, &QPushButton::clicked, this, &TExceldenAlForm::AyarButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TExceldenAlForm::KapatButonClick);
}

TExceldenAlForm::~TExceldenAlForm() = default;

void TExceldenAlForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    EkraniHazirla();
}

void TExceldenAlForm::EkraniHazirla()
{
    // Runs only once, because a second call would overwrite the dates and path typed on the screen
    // with the ini values.
    if (m_hazir)
        return;
    m_hazir = true;
    // The folder of the default workbook is made at the first use, so that "Değiştir" opens in it
    // and a roster can be saved there.
    QDir().mkpath(QFileInfo(VarsayilanDosya()).absolutePath());
    m_ayar = AyarlariOku(IniYolu(), QDate::currentDate());
    DosyaEdit->setText(m_ayar.AktarimDosyasi);
    TarihindenEdit->setValue(m_ayar.TarihBasla);
    TarihineEdit->setValue(m_ayar.TarihBitis);
    SonucLabel->setText(DosyaKutusuDenetle(DosyaEdit));
}

void TExceldenAlForm::panelGoster(bool goster)
{
    // Resets the label and the bar so the next run starts from the wait text and 0, not from the
    // last phase and value.
    BekleLabel->setText(BekleMetni);
    DurumBar->setValue(0);
    BeklePanel->setVisible(goster);
}

void TExceldenAlForm::AyarButonClick()
{
    EkraniHazirla();
    TPlanlamaExcelAyarForm f(this);
    f.setKonumlar(m_ayar);
    if (f.exec() != QDialog::Accepted)
        return;
    // The new positions are saved and used from the next run on.
    m_ayar = f.konumlar(m_ayar);
    if (!KonumlariYaz(IniYolu(), m_ayar))
        Mesaj::hata(QStringLiteral("Ayarlar kaydedilemedi: ") + IniYolu(), QString(), this);
}

void TExceldenAlForm::DegistirButonClick()
{
    const QString yol = DosyaSecimi::ac(this, QStringLiteral("Excel Dosyası"), DosyaEdit->text(),
                                        QStringLiteral("Excel (*.xls *.xlsx);;Tüm Dosyalar (*)"));
    // A cancelled selection leaves the screen, m_ayar and the ini unchanged.
    if (yol.trimmed().isEmpty())
        return;
    DosyaEdit->setText(yol);
    SonucLabel->setText(DosyaKutusuDenetle(DosyaEdit));
    m_ayar.AktarimDosyasi = yol;
    if (!DosyaYaz(IniYolu(), yol))
        Mesaj::hata(QStringLiteral("Ayarlar kaydedilemedi: ") + IniYolu(), QString(), this);
}

void TExceldenAlForm::KapatButonClick()
{
    // While a run goes on the button is its "İptal".
    if (Runner->isRunning())
        return;
    // Before EkraniHazirla has run, the boxes hold no read settings, so nothing is written and the
    // ini is not overwritten with empty values.
    if (m_hazir && !KapanisYaz(IniYolu(), DosyaEdit->text(), TarihindenEdit->value(), TarihineEdit->value()))
        Mesaj::hata(QStringLiteral("Ayarlar kaydedilemedi: ") + IniYolu(), QString(), this);
    accept();
}

void TExceldenAlForm::AktarButonClick()
{
    if (Runner->isRunning())
        return;
    EkraniHazirla();
    // The run works on a copy taken from the screen. The dates and path in use are therefore those
    // on screen now, even if they were never saved.
    Ayarlar a = m_ayar;
    a.AktarimDosyasi = DosyaEdit->text().trimmed();
    a.TarihBasla = TarihindenEdit->value();
    a.TarihBitis = TarihineEdit->value();
    const Istek istek{AktifKullanici.AktifKullaniciID,
                      GrupYetkisi::sqlKosulu(GrupYetkisi::OzelPlanMudahale, QStringLiteral("p"))};
    SonucLabel->clear();
    AtlananMemo->clear();
    panelGoster(true);
    // A fresh Sonuc for each run is shared with the worker, which fills it through Aktar. isBitti
    // reads it only after finished().
    m_calisan = std::make_shared<Sonuc>();
    const auto sonuc = m_calisan;
    // The label is captured as a raw pointer, but its text is changed only through c.onUi, that
    // is, on the screen's thread.
    QLabel *etiket = BekleLabel;
    if (!Runner->start([a, istek, sonuc, etiket](RunContext &c) {
            QString hata;
            Okunan okunan;
            if (!SayfaOku(a.AktarimDosyasi, a, &okunan, &hata))
                return c.fail(hata);
            const bool ok = Aktar(
                c.db(), istek, okunan, sonuc.get(), &hata,
                [&c, etiket](const QString &asama) { c.onUi([etiket, asama] { etiket->setText(asama); }); },
                [&c](qint64 bitti, qint64 hepsi) { c.progress(bitti, hepsi); }, c.stopFlag());
            // On success this returns true. Otherwise it returns whatever c.fail gives back after
            // recording the error text.
            return ok || c.fail(hata);
        }))
        panelGoster(false);
}

void TExceldenAlForm::isBitti(const BackgroundRunner::Result &r)
{
    panelGoster(false);
    // While the form is waiting to close, the result is not shown.
    if (kapanisBekliyor())
        return;
    if (!r.ok) {
        // A stopped run only puts its message in the label, while any other failure opens an error
        // box. In both cases m_sonuc keeps the previous run's result.
        if (r.stopped)
            SonucLabel->setText(r.error);
        else
            Mesaj::hata(r.error, QString(), this);
        return;
    }
    m_sonuc = *m_calisan;
    // A sheet with no date header between the two dates gives tarihSayisi 0, and the message
    // states that nothing was changed.
    if (m_sonuc.tarihSayisi == 0) {
        SonucLabel->setText(QStringLiteral("Dosyada %1 - %2 arasında tarih sütunu bulunamadı; hiçbir plan "
                                           "değiştirilmedi.")
                                .arg(TarihMetni(TarihindenEdit->value()), TarihMetni(TarihineEdit->value())));
        return;
    }
    // For example, 12 persons over 7 dates, with 80 rows written, 60 deleted and 3 passed over,
    // each of those three listed below with its sheet row.
    SonucLabel->setText(QStringLiteral("%1 personelin %2 günlük planı alındı: %3 plan yazıldı, %4 eski plan silindi, "
                                       "%5 satır veya hücre aktarılmadı.")
                            .arg(m_sonuc.kisiSayisi)
                            .arg(m_sonuc.tarihSayisi)
                            .arg(m_sonuc.yazilan)
                            .arg(m_sonuc.silinen)
                            .arg(m_sonuc.atlananlar.size()));
    QStringList satirlar;
    for (const Atlanan &a : m_sonuc.atlananlar)
        satirlar << QStringLiteral("Satır %1: %2").arg(a.sayfaSatiri).arg(a.neden);
    AtlananMemo->appendLines(satirlar, LogView::Hata);
}
