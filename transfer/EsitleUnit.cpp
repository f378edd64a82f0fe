/*
 * A dialog for choosing what a personnel sync copies: names, adding persons who are missing, card
 * numbers taken from the other card number, and keeping a card number that is already stored. The
 * constructor builds the check boxes and buttons and links them. Secenekler then reads the boxes
 * into an EsitleSecenekleri. The keep-card box can only be changed while the copy-cards box is
 * ticked.
 */
#include "transfer/EsitleUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rl {

TEsitleForm::TEsitleForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("EsitleForm"));
    setWindowTitle(QStringLiteral("Personel Eşitle"));
    IsimleriEsitleBox = Adli(new QCheckBox(QStringLiteral("İsimleri Eşitle"), this), "IsimleriEsitleBox");
    IsimleriEsitleBox->setChecked(true);
    PersonelEkleBox = Adli(new QCheckBox(QStringLiteral("Personel yoksa ekle"), this), "PersonelEkleBox");
    KartNoBox = Adli(new QCheckBox(QStringLiteral("Kart Numaralarını Diğer Kart No'dan al"), this), "KartNoBox");
    KartNoKoruBox = Adli(new QCheckBox(QStringLiteral("Kart no varsa değiştirme"), this), "KartNoKoruBox");
    // It starts disabled because KartNoBox starts unticked; the connection below keeps the two in
    // step from then on.
    KartNoKoruBox->setEnabled(false);
    EsitleButon = Adli(new QPushButton(QStringLiteral("Eşitle"), this), "EsitleButon");
    EsitleButon->setDefault(true);
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");

    auto *kartKoruSatiri = new QHBoxLayout;
    // The indent shows the keep-card box as a sub-option of the card box above it.
    kartKoruSatiri->addSpacing(20);
    kartKoruSatiri->addWidget(KartNoKoruBox);
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(EsitleButon);
    altSatir->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(IsimleriEsitleBox);
    duzen->addWidget(PersonelEkleBox);
    duzen->addWidget(KartNoBox);
    duzen->addLayout(kartKoruSatiri);
    duzen->addStretch(1);
    duzen->addLayout(altSatir);

    connect(KartNoBox, &QCheckBox::toggled, KartNoKoruBox, &QWidget::setEnabled);
    connect(EsitleButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the boxes at the moment it is called and does not check how the dialog was closed. A
// keep-card box left ticked while KartNoBox is unticked gives kartVarsaDegistirme false.
EsitleSecenekleri TEsitleForm::Secenekler() const
{
    EsitleSecenekleri s;
    s.isimler = IsimleriEsitleBox->isChecked();
    s.ekle = PersonelEkleBox->isChecked();
    s.kartlar = KartNoBox->isChecked();
    // Keeping a stored card means nothing while cards are not copied.
    s.kartVarsaDegistirme = s.kartlar && KartNoKoruBox->isChecked();
    return s;
}

} // namespace rl
