#include "transfer/VeritabaniSecimUnit.h"

#include "platform/ui/MessageBox.h"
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
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(SecButon);
    altSatir->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(BaglantiPanel);
    duzen->addWidget(ListeLabel);
    duzen->addWidget(Liste, 1);
    duzen->addLayout(altSatir);

    connect(BaglanButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::BaglanButonClick);
    connect(SecButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::SecButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(Liste, &QListWidget::itemDoubleClicked, this, &TVeritabaniSecimForm::SecButonClick);
}

void TVeritabaniSecimForm::showEvent(QShowEvent *event)
{
    FormShow();
    FormBase::showEvent(event);
}

void TVeritabaniSecimForm::listeGoster(bool goster)
{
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
    ListeLabel->setText(VeritabaniSecimModu == TabloSecimi ? QStringLiteral("Tablolar") : QStringLiteral("Alanlar"));
    QStringList adlar;
    VeritabaniAyarDeposu::Listele(Baglanti, VeritabaniSecimModu, SecilenTablo, &adlar);
    Liste->clear();
    Liste->addItems(adlar);
    Liste->setCurrentRow(0);
}

void TVeritabaniSecimForm::BaglanButonClick()
{
    DbSettings s = Baglanti;
    s.host = SunucuEdit->text().trimmed();
    s.user = KullaniciEdit->text();
    s.password = ParolaEdit->text();
    bool ok = false;
    s.port = PortEdit->text().trimmed().toInt(&ok);
    if (!ok)
        s.port = 3306;
    QStringList adlar;
    if (!VeritabaniAyarDeposu::Listele(s, SunucuSecimi, QString(), &adlar)) {
        listeGoster(false);
        Mesaj::uyari(QStringLiteral("Bağlantı Kurulamadı"), QStringLiteral("UYARI"), this);
        return;
    }
    Baglanti = s;
    listeGoster(true);
    ListeLabel->setText(QStringLiteral("Veritabanları"));
    Liste->clear();
    Liste->addItems(adlar);
    Liste->setCurrentRow(0);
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
