/*
 * Lets the user pick a database, table or column name, switching one window between a connection
 * panel and a name list. On every show, FormShow either fills the boxes from Baglanti in server
 * mode, or shows an empty list and starts a BaglantiDurumu attempt. BaglanButonClick copies the
 * boxes into m_deneme and starts an attempt. Its bitti signal reaches baglanildi, which fills the
 * list. In server mode it also commits m_deneme to Baglanti on success. IptalButonClick and done
 * call birak so a running attempt is released.
 */
#include "transfer/VeritabaniSecimUnit.h"

#include "platform/ui/MessageBox.h"
#include "transfer/BaglantiDenemesi.h"
#include "transfer/VeritabaniAyarDeposu.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rl {

TVeritabaniSecimForm::TVeritabaniSecimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("VeritabaniSecimForm"));
    setWindowTitle(QStringLiteral("Veritabanı Seçimi"));
    BaglantiPanel = Adli(new QGroupBox(this), "BaglantiPanel");
    SunucuEdit = Adli(new QLineEdit(BaglantiPanel), "SunucuEdit");
    KullaniciEdit = Adli(new QLineEdit(BaglantiPanel), "KullaniciEdit");
    ParolaEdit = Adli(new QLineEdit(BaglantiPanel), "ParolaEdit");
    ParolaEdit->setEchoMode(QLineEdit::Password);
    PortEdit = Adli(new QLineEdit(BaglantiPanel), "PortEdit");
    BaglanButon = Adli(new QPushButton(QStringLiteral("Bağlan"), BaglantiPanel), "BaglanButon");
    // Enter triggers "Bağlan" while the panel is up; listeGoster moves the default to "Seç ve
    // Kapat" once the list shows.
    BaglanButon->setDefault(true);
    auto *panelDuzen = new QFormLayout(BaglantiPanel);
    panelDuzen->addRow(Adli(new QLabel(QStringLiteral("Sunucu :"), BaglantiPanel), "SunucuLabel"), SunucuEdit);
    panelDuzen->addRow(Adli(new QLabel(QStringLiteral("Kullanıcı Adı :"), BaglantiPanel), "KullaniciLabel"),
                       KullaniciEdit);
    panelDuzen->addRow(Adli(new QLabel(QStringLiteral("Parola :"), BaglantiPanel), "ParolaLabel"), ParolaEdit);
    panelDuzen->addRow(Adli(new QLabel(QStringLiteral("Port :"), BaglantiPanel), "PortLabel"), PortEdit);
    panelDuzen->addRow(QString(), BaglanButon);

    ListeLabel = Adli(new QLabel(this), "ListeLabel");
    Liste = Adli(new QListWidget(this), "Liste");
    SecButon = Adli(new QPushButton(QStringLiteral("Seç ve Kapat"), this), "SecButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    BaglantiDurumu = Adli(new TBaglantiDenemesi(this), "BaglantiDurumu");
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(SecButon);
    altSatir->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(BaglantiPanel);
    duzen->addWidget(BaglantiDurumu);
    duzen->addWidget(ListeLabel);
    duzen->addWidget(Liste, 1);
    duzen->addLayout(altSatir);

    connect(BaglanButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::BaglanButonClick);
    connect(SecButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::SecButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::IptalButonClick);
    // A double click takes the same path as the button, so it likewise does nothing when no row is
    // current.
    connect(Liste, &QListWidget::itemDoubleClicked, this, &TVeritabaniSecimForm::SecButonClick);
    connect(BaglantiDurumu, &TBaglantiDenemesi::bitti, this,
            [this](bool tamam, const QStringList &adlar) { baglanildi(tamam, adlar); });
}

void TVeritabaniSecimForm::showEvent(QShowEvent *event)
{
    // This runs on every show, so showing the form again redoes the mode's setup and restarts any
    // table or column fetch.
    FormShow();
    FormBase::showEvent(event);
}

void TVeritabaniSecimForm::listeGoster(bool goster)
{
    // Hiding the list also hides "İptal", so BaglanButonClick has to make it visible again for the
    // duration of an attempt.
    BaglantiPanel->setVisible(!goster);
    ListeLabel->setVisible(goster);
    Liste->setVisible(goster);
    SecButon->setVisible(goster);
    IptalButon->setVisible(goster);
    BaglanButon->setDefault(!goster);
    SecButon->setDefault(goster);
    // The connection panel alone is a small window; the list wants room.
    if (goster)
        resize(qMax(width(), 320), qMax(height(), 320));
    else
        resize(qMax(width(), 320), sizeHint().height());
}

void TVeritabaniSecimForm::listele(const QString &baslik, const QStringList &adlar)
{
    ListeLabel->setText(baslik);
    Liste->clear();
    Liste->addItems(adlar);
    // On an empty list this leaves no current item, which makes SecButonClick return without
    // accepting.
    Liste->setCurrentRow(0);
}

void TVeritabaniSecimForm::FormShow()
{
    if (VeritabaniSecimModu == SunucuSecimi) {
        SunucuEdit->setText(Baglanti.host);
        KullaniciEdit->setText(Baglanti.user);
        ParolaEdit->setText(Baglanti.password);
        PortEdit->setText(QString::number(Baglanti.port));
        listeGoster(false);
        return;
    }
    // Tables or columns: a server that does not answer leaves the list empty.
    listeGoster(true);
    // The heading is set here and reused by baglanildi, which only fills the rows when the attempt
    // succeeds.
    listele(VeritabaniSecimModu == TabloSecimi ? QStringLiteral("Tablolar") : QStringLiteral("Alanlar"), {});
    BaglantiDurumu->setInputs({Liste, SecButon});
    // SecilenTablo is passed along so the column mode knows which table to read.
    BaglantiDurumu->baslat(Baglanti, VeritabaniSecimModu, SecilenTablo);
}

void TVeritabaniSecimForm::BaglanButonClick()
{
    // A second click during an attempt is ignored so m_deneme is not overwritten while it is in
    // use.
    if (BaglantiDurumu->suruyor())
        return;
    // Starting from Baglanti keeps every setting the boxes do not cover.
    m_deneme = Baglanti;
    m_deneme.host = SunucuEdit->text().trimmed();
    m_deneme.user = KullaniciEdit->text();
    m_deneme.password = ParolaEdit->text();
    bool ok = false;
    // For example, " 5432 " parses to 5432, while an empty or "abc" box fails and falls back to
    // 3306.
    m_deneme.port = PortEdit->text().trimmed().toInt(&ok);
    if (!ok)
        m_deneme.port = 3306;
    // While it connects the panel waits and "İptal" lets go of the attempt.
    IptalButon->setVisible(true);
    BaglantiDurumu->setInputs({BaglantiPanel});
    BaglantiDurumu->baslat(m_deneme, SunucuSecimi);
}

void TVeritabaniSecimForm::baglanildi(bool tamam, const QStringList &adlar)
{
    // Outside server mode a failure leaves the list empty and shows no warning.
    if (VeritabaniSecimModu != SunucuSecimi) {
        if (tamam)
            listele(ListeLabel->text(), adlar);
        return;
    }
    if (!tamam) {
        listeGoster(false);
        Mesaj::uyari(QStringLiteral("Bağlantı Kurulamadı"), QStringLiteral("UYARI"), this);
        return;
    }
    // Baglanti changes only after a successful connect, so a failed try keeps the previous values.
    Baglanti = m_deneme;
    listeGoster(true);
    listele(QStringLiteral("Veritabanları"), adlar);
}

void TVeritabaniSecimForm::IptalButonClick()
{
    // Only server mode goes back to the panel; in other modes a running fetch falls through to
    // reject, whose done releases it.
    if (BaglantiDurumu->suruyor() && VeritabaniSecimModu == SunucuSecimi) {
        BaglantiDurumu->birak();
        listeGoster(false);
        return;
    }
    reject();
}

void TVeritabaniSecimForm::done(int sonuc)
{
    // accept and reject both end here, so every way of closing lets go of a running attempt.
    BaglantiDurumu->birak();
    FormBase::done(sonuc);
}

void TVeritabaniSecimForm::SecButonClick()
{
    const QListWidgetItem *satir = Liste->currentItem();
    if (!satir)
        return;
    Secilen = satir->text();
    accept();
}

} // namespace rl
