/*
 * A dialog that collects the persons chosen in the personnel picker and a group number. The
 * picker's answer is stored as a comma-joined list, and the label shows how many were chosen.
 * Accepting only closes the dialog; the opener reads SecilenListe and GrupNoEdit.
 */
#include "transfer/GrupAtaUnit.h"

#include "transfer/PersonelVeritabaniSecimUnit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rl {

TGrupAtaForm::TGrupAtaForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("GrupAtaForm"));
    setWindowTitle(QStringLiteral("Grup Ata"));
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(this), "SecimLabel");
    // The group number starts as "1" and is not checked here.
    GrupNoEdit = Adli(new QLineEdit(QStringLiteral("1"), this), "GrupNoEdit");
    GrupNoAtaButon = Adli(new QPushButton(QStringLiteral("Grup No Ata"), this), "GrupNoAtaButon");
    GrupNoAtaButon->setDefault(true);

    auto *secimSatiri = new QHBoxLayout;
    secimSatiri->addWidget(PersonelSecimButon);
    secimSatiri->addWidget(SecimLabel, 1);
    auto *form = new QFormLayout;
    auto *grupEtiketi = Adli(new QLabel(QStringLiteral("Grup No : "), this), "GrupNoLabel");
    form->addRow(grupEtiketi, GrupNoEdit);
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(GrupNoAtaButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(secimSatiri);
    duzen->addLayout(form);
    duzen->addStretch(1);
    duzen->addLayout(altSatir);
    resize(411, 198);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &TGrupAtaForm::PersonelSecimButonClick);
    connect(GrupNoAtaButon, &QPushButton::clicked, this, &QDialog::accept);
}

void TGrupAtaForm::PersonelSecimButonClick()
{
    // Cleared first so that the label and the list show only this picking's answer.
    SecilenListe.clear();
    PersonelVeritabaniSecimi::sec(this, 1, &SecilenListe);
    // The count is commas plus one: "12,15,30" gives 3, and an empty list gives 0.
    const int sayi = SecilenListe.isEmpty() ? 0 : int(SecilenListe.count(QLatin1Char(',')) + 1);
    SecimLabel->setText(QStringLiteral("%1 personel seçildi").arg(sayi));
}

} // namespace rl
