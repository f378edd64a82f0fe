/*
 * Keeps one checkbox in step with one integer of the settings file. Each time the dialog is shown
 * it reads [Ayarlar] ParmakiziKayit into the box. Saving writes 1 or 0 back to the file, copies
 * the same value into the running ProgramAyarlari and closes the dialog with accept. Cancel
 * rejects the dialog and leaves both the file and the running value as they were.
 */
#include "core/GenelAyarUnit.h"

#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
const QString kParmakiziKayit = QStringLiteral("ParmakiziKayit");
} // namespace

TGenelAyarForm::TGenelAyarForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("GenelAyarForm"));
    setWindowTitle(QStringLiteral("Program Genel Ayarları"));

    ParmakiziKayitBox = new QCheckBox(QStringLiteral(" Personel kartlarında parmak izi kayıt butonunu göster"), this);
    ParmakiziKayitBox->setObjectName(QStringLiteral("ParmakiziKayitBox"));
    KaydetButon = new QPushButton(QStringLiteral("Kaydet ve Kapat"), this);
    KaydetButon->setObjectName(QStringLiteral("KaydetButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *yerlesim = new QVBoxLayout(this);
    yerlesim->addWidget(ParmakiziKayitBox);
    yerlesim->addStretch();
    yerlesim->addLayout(dugmeler);
    resize(420, 130);

    connect(KaydetButon, &QPushButton::clicked, this, &TGenelAyarForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    formHazirla();
}

void TGenelAyarForm::showEvent(QShowEvent *event)
{
    const IniFile ini(AyarlarDosyasiYolu(ProgramFolder::path()));
    // Only the stored value 1 checks the box: a missing key (read as 0) or any other number leaves
    // it clear. The file is read again on every show, so reopening the dialog reflects the file as
    // it is now.
    ParmakiziKayitBox->setChecked(ini.readInteger(kAyarlar, kParmakiziKayit, 0) == 1);
    FormBase::showEvent(event);
}

void TGenelAyarForm::KaydetButonClick()
{
    const int deger = ParmakiziKayitBox->isChecked() ? 1 : 0;
    IniFile ini(AyarlarDosyasiYolu(ProgramFolder::path()));
    ini.writeInteger(kAyarlar, kParmakiziKayit, deger);
    // The running copy is updated together with the file, so screens opened later in this session
    // see the new choice without reading the file again.
    ProgramAyarlari.ParmakiziKayit = deger;
    accept();
}
