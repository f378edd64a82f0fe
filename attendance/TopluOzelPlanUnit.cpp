/*
 * Builds the bulk special-plan form and runs its operation. Hazirla switches between the weekly,
 * daily and delete shapes by showing the weekday lists, the end date or the shift list, while the
 * shift lists are filled once from the database, at construction or on a later show if that
 * failed. TamamButonClick collects an Istek from the widgets, checks dates and persons, and passes
 * it to OzelPlanDeposu::Uygula on Runner with progress and the stop flag. The result lands in
 * m_calisan, shared with the worker, and isBitti copies it to m_sonuc, reports refusals and
 * unauthorised persons, and accepts the form on success.
 */
#include "attendance/TopluOzelPlanUnit.h"

#include "core/AktifKullanici.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OzelPlanDeposu;

TTopluOzelPlanForm::TTopluOzelPlanForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("TopluOzelPlanForm"));

    TarihindenEdit = Adli(new DateEdit(this), "TarihindenEdit");
    TarihineEdit = Adli(new DateEdit(this), "TarihineEdit");
    TarihindenEdit->setValue(QDate::currentDate());
    TarihineEdit->setValue(QDate::currentDate());
    VardiyaEdit = Adli(new QComboBox(this), "VardiyaEdit");
    GunlerBox = Adli(new QGroupBox(this), "GunlerBox");
    PazartesiEdit = Adli(new QComboBox(GunlerBox), "PazartesiEdit");
    SaliEdit = Adli(new QComboBox(GunlerBox), "SaliEdit");
    CarsambaEdit = Adli(new QComboBox(GunlerBox), "CarsambaEdit");
    PersembeEdit = Adli(new QComboBox(GunlerBox), "PersembeEdit");
    CumaEdit = Adli(new QComboBox(GunlerBox), "CumaEdit");
    CumartesiEdit = Adli(new QComboBox(GunlerBox), "CumartesiEdit");
    PazarEdit = Adli(new QComboBox(GunlerBox), "PazarEdit");
    TumPersonelBox = Adli(new QCheckBox(QStringLiteral("Tüm Personel"), this), "TumPersonelBox");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(this), "SecimLabel");

    auto *tarihler = new QFormLayout;
    TarihindenLabel = EtiketliSatir(tarihler, TarihindenEdit, QStringLiteral("Tarihinden : "));
    // The second row holds the end date, or the shift group of a daily plan in its place.
    auto *ikinci = new QHBoxLayout;
    ikinci->setContentsMargins(0, 0, 0, 0);
    ikinci->addWidget(TarihineEdit, 1);
    ikinci->addWidget(VardiyaEdit, 1);
    // Created apart from the form row so that Hazirla can change its text and buddy.
    TarihineLabel = Adli(new QLabel(QStringLiteral("Tarihine :"), this), "TarihineLabel");
    tarihler->addRow(TarihineLabel, ikinci);
    tarihler->addRow(QString(), TumPersonelBox);
    auto *secim = new QHBoxLayout;
    secim->addWidget(PersonelSecimButon);
    secim->addWidget(SecimLabel, 1);
    tarihler->addRow(secim);

    auto *gunler = new QFormLayout(GunlerBox);
    // Monday first, the same order as gunListeleri and as Istek::gunler's indices 0 to 6.
    const std::pair<QComboBox *, const char *> adlar[] = {
        {PazartesiEdit, "Pazartesi :"}, {SaliEdit, "Salı :"}, {CarsambaEdit, "Çarşamba :"},
        {PersembeEdit, "Perşembe :"},   {CumaEdit, "Cuma :"}, {CumartesiEdit, "Cumartesi :"},
        {PazarEdit, "Pazar :"},
    };
    for (const auto &[liste, etiket] : adlar)
        EtiketliSatir(gunler, liste, QString::fromUtf8(etiket));

    auto *ust = new QHBoxLayout;
    ust->addLayout(tarihler, 1);
    ust->addWidget(GunlerBox);
    DurumBar = Adli(new QProgressBar(this), "DurumBar");
    DurumBar->hide();
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addStretch(1);
    duzen->addWidget(DurumBar);
    duzen->addLayout(TamamIptalSatiri(this, TamamButon, IptalButon));
    for (QPushButton *b : {PersonelSecimButon, TamamButon, IptalButon})
        b->setAutoDefault(false);

    Runner = new BackgroundRunner(this);
    Runner->setObjectName(QStringLiteral("Runner"));
    Runner->setConnection(m_baglanti);
    Runner->setProgressBar(DurumBar);
    Runner->setStopButton(IptalButon);
    Runner->setInputs(
        {TarihindenEdit, TarihineEdit, VardiyaEdit, GunlerBox, TumPersonelBox, PersonelSecimButon, TamamButon});
    // The runner is given to FormBase as well.
    setRunner(Runner);
    connect(Runner, &BackgroundRunner::finished, this, &TTopluOzelPlanForm::isBitti);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluOzelPlanForm::PersonelSecimButonClick);
    connect(TamamButon, &QPushButton::clicked, this, &TTopluOzelPlanForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TTopluOzelPlanForm::IptalButonClick);
    // Starts in the weekly shape, which also tries to fill the shift lists.
    Hazirla(Haftalik);
}

QList<QComboBox *> TTopluOzelPlanForm::gunListeleri() const
{
    return {PazartesiEdit, SaliEdit, CarsambaEdit, PersembeEdit, CumaEdit, CumartesiEdit, PazarEdit};
}

void TTopluOzelPlanForm::vardiyalariDoldur()
{
    // Filled only once, so user choices are not reset by a later show.
    if (m_dolu)
        return;
    QList<QPair<int, QString>> vardiyalar;
    QString hata;
    // m_dolu stays false on failure, so showEvent tries again.
    if (!Vardiyalar(Db::connection(m_baglanti), &vardiyalar, &hata))
        return; // the lists stay at "no shift group"; the operation itself reports the database
    m_dolu = true;
    QList<QComboBox *> listeler = gunListeleri();
    listeler << VardiyaEdit;
    for (QComboBox *k : listeler) {
        k->clear();
        // 0: no shift group.
        k->addItem(QString(), 0);
        for (const auto &[id, ad] : vardiyalar)
            k->addItem(ad, id);
        k->setCurrentIndex(0);
    }
}

void TTopluOzelPlanForm::Hazirla(Islem islem)
{
    m_islem = islem;
    vardiyalariDoldur();
    const bool haftalik = islem == Haftalik, gunluk = islem == Gunluk;
    setWindowTitle(haftalik ? QStringLiteral("Toplu Haftalık Özel Plan Atama")
                   : gunluk ? QStringLiteral("Toplu Günlük Özel Plan Atama")
                            : QStringLiteral("Toplu Özel Plan Silme"));
    GunlerBox->setVisible(haftalik);
    TarihineEdit->setVisible(!gunluk);
    VardiyaEdit->setVisible(gunluk);
    TarihineLabel->setText(gunluk ? QStringLiteral("Vardiya :") : QStringLiteral("Tarihine :"));
    TarihineLabel->setBuddy(gunluk ? static_cast<QWidget *>(VardiyaEdit) : TarihineEdit);
    TamamButon->setText(islem == Sil ? QStringLiteral("Sil") : QStringLiteral("Tamam"));
    // The design widths of the three shapes; the layout grows them where captions need more.
    adjustSize();
    // The minimum width is 586 for the weekly shape and 305 for the others. Example: a daily shape
    // whose size hint is 340 wide gets 340, and a weekly one whose hint is 500 wide gets 586.
    resize(std::max(haftalik ? 586 : 305, sizeHint().width()), sizeHint().height());
}

void TTopluOzelPlanForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // A second chance to fill the shift lists if the constructor's read failed.
    vardiyalariDoldur();
}

void TTopluOzelPlanForm::PersonelSecimButonClick()
{
    QString liste;
    QList<qint64> idler;
    // A cancelled choice keeps the previous selection.
    if (!PersonelSecimi::sec(this, 0, &liste, &idler))
        return;
    m_secimVar = true;
    PersonelListesi = liste;
    PersonelIdleri = idler;
    SecimLabel->setText(QStringLiteral("%1 personel seçildi").arg(idler.size()));
}

void TTopluOzelPlanForm::IptalButonClick()
{
    // While a run goes on the button stops it.
    if (!Runner->isRunning())
        reject();
}

void TTopluOzelPlanForm::TamamButonClick()
{
    if (Runner->isRunning())
        return;
    Istek i;
    i.islem = m_islem;
    i.baslangic = TarihindenEdit->value();
    i.bitis = TarihineEdit->value();
    // The empty item gives 0, meaning no shift group.
    i.vardiya = VardiyaEdit->currentData().toInt();
    const QList<QComboBox *> gunler = gunListeleri();
    for (int g = 0; g < 7; ++g)
        i.gunler[g] = gunler[g]->currentData().toInt();
    // Dates that do not fit: nothing happens, without a message.
    if (!TarihlerUygun(i))
        return;
    if (m_islem == Sil && !Mesaj::soru(QStringLiteral("Kayıtları silmek istediğinizden eminmisiniz?"),
                                       QStringLiteral("UYARI"), false, this, Mesaj::Uyari))
        return;
    // A selection wins over "Tüm Personel"; with neither, the run is refused with a warning.
    i.kisiler = m_secimVar                    ? KisiKaynagi::Secim
                : TumPersonelBox->isChecked() ? KisiKaynagi::TumPersonel
                                              : KisiKaynagi::Yok;
    if (i.kisiler == KisiKaynagi::Yok) {
        Mesaj::uyari(RedMetni(PersonelSecilmedi), QStringLiteral("UYARI"), this);
        return;
    }
    i.secim = PersonelIdleri;
    i.personelSql = PersonelSql;
    i.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::OzelPlanMudahale, QStringLiteral("p"));
    // Kept so that isBitti knows where this run's persons came from.
    m_istek = i;
    // Each run gets a new result, and the worker holds its own copy of the pointer while the
    // request is captured by value.
    m_calisan = std::make_shared<Sonuc>();
    const auto sonuc = m_calisan;
    DurumBar->setValue(0);
    DurumBar->show();
    // On failure c.fail(hata) gives the lambda's result; if the run does not start, the bar is
    // hidden again.
    if (!Runner->start([i, sonuc](RunContext &c) {
            QString hata;
            return Uygula(
                       c.db(), i, sonuc.get(), &hata, [&c](qint64 bitti, qint64 hepsi) { c.progress(bitti, hepsi); },
                       c.stopFlag()) ||
                   c.fail(hata);
        }))
        DurumBar->hide();
}

void TTopluOzelPlanForm::isBitti(const BackgroundRunner::Result &r)
{
    DurumBar->hide();
    // When this returns true, the outcome is neither reported nor used.
    if (kapanisBekliyor())
        return;
    if (!r.ok) {
        if (!r.stopped)
            Mesaj::hata(r.error, QString(), this);
        return;
    }
    const Sonuc s = *m_calisan;
    m_sonuc = s;
    // With "Tüm Personel" the chosen persons become the selection, so a later "Tamam" uses this
    // same list through m_secimVar, even if the box is unchecked.
    if (m_istek.kisiler == KisiKaynagi::TumPersonel) {
        // The whole list becomes the form's selection.
        m_secimVar = true;
        PersonelIdleri = s.secilenler;
        PersonelListesi = TirnakliIdListesi(s.secilenler);
    }
    // A refusal leaves the form open, after the selection has already been updated.
    if (s.red != RedYok) {
        Mesaj::uyari(RedMetni(s.red), QStringLiteral("UYARI"), this);
        return;
    }
    // Unauthorised persons do not stop the form from closing; they are only reported.
    if (s.yetkisiz > 0)
        Mesaj::bilgi(QStringLiteral("%1 personelin özel planlarını değiştirme yetkiniz olmadığından onlara "
                                    "dokunulmadı.")
                         .arg(s.yetkisiz),
                     QString(), this);
    accept();
}
