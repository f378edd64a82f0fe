/*
 * Builds the delete-movements dialog: two date fields, entry and exit check boxes, and Sil/İptal
 * buttons wired to accept and reject. The dialog changes no data itself. A caller sets both dates
 * with setTarih, runs it, and on acceptance reads the choices back as one SilIstegi through istek.
 */
#include "attendance/HareketSilUnit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

THareketSilForm::THareketSilForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("HareketSilForm"));
    setWindowTitle(QStringLiteral("Hareketleri Sil"));
    TarihBaslaEdit = new QDateEdit(this);
    TarihBaslaEdit->setObjectName(QStringLiteral("TarihBaslaEdit"));
    TarihBitisEdit = new QDateEdit(this);
    TarihBitisEdit->setObjectName(QStringLiteral("TarihBitisEdit"));
    // Both date fields show day.month.year and open a calendar popup.
    for (QDateEdit *e : {TarihBaslaEdit, TarihBitisEdit}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    GirisBox = new QCheckBox(QStringLiteral(" Giriş"), this);
    GirisBox->setObjectName(QStringLiteral("GirisBox"));
    CikisBox = new QCheckBox(QStringLiteral(" Çıkış"), this);
    CikisBox->setObjectName(QStringLiteral("CikisBox"));
    SilButon = new QPushButton(QStringLiteral("Sil"), this);
    SilButon->setObjectName(QStringLiteral("SilButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));

    auto *form = new QFormLayout;
    auto *basla = new QLabel(QStringLiteral("Tarihinden : "), this);
    basla->setObjectName(QStringLiteral("TarihBaslaLabel"));
    auto *bitis = new QLabel(QStringLiteral("Tarihine : "), this);
    bitis->setObjectName(QStringLiteral("TarihBitisLabel"));
    form->addRow(basla, TarihBaslaEdit);
    form->addRow(bitis, TarihBitisEdit);
    auto *kutular = new QHBoxLayout;
    kutular->addWidget(GirisBox);
    kutular->addWidget(CikisBox);
    kutular->addStretch(1);
    form->addRow(kutular);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(SilButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(dugmeler);
    // Sil only closes the dialog with the Accepted result.
    connect(SilButon, &QPushButton::clicked, this, &THareketSilForm::accept);
    connect(IptalButon, &QPushButton::clicked, this, &THareketSilForm::reject);
}

// Sets both ends to the same day, so the range starts as that single day until the user widens it.
void THareketSilForm::setTarih(const QDate &gun)
{
    TarihBaslaEdit->setDate(gun);
    TarihBitisEdit->setDate(gun);
}

TopluHareketDeposu::SilIstegi THareketSilForm::istek() const
{
    // The values go in the order start date, end date, entries ticked, exits ticked, read as they
    // stand when called.
    return {TarihBaslaEdit->date(), TarihBitisEdit->date(), GirisBox->isChecked(), CikisBox->isChecked()};
}
