/*
 * Builds the connection dialog: labelled line edits for the connection fields, a schema-update
 * checkbox, and OK and Cancel buttons wired to accept and reject.
 */
#include "core/VeritabaniGirisUnit.h"

#include "core/FormParcalari.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVeritabaniGirisForm::TVeritabaniGirisForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("VeritabaniGirisForm"));
    setWindowTitle(QStringLiteral("Veritabanı Seçimi"));
    auto *duzen = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    SunucuEdit = EtiketliEdit(this, form, "SunucuEdit", QStringLiteral("Sunucu"));
    VeritabaniEdit = EtiketliEdit(this, form, "VeritabaniEdit", QStringLiteral("Veritabanı"));
    KullaniciEdit = EtiketliEdit(this, form, "KullaniciEdit", QStringLiteral("Kullanıcı Adı"));
    ParolaEdit = EtiketliEdit(this, form, "ParolaEdit", QStringLiteral("Parola"), true);
    PortEdit = EtiketliEdit(this, form, "PortEdit", QStringLiteral("Port"));
    duzen->addLayout(form);
    VeritabaniGuncelle = new QCheckBox(QStringLiteral("Veritabanı Güncelle"), this);
    VeritabaniGuncelle->setObjectName(QStringLiteral("VeritabaniGuncelle"));
    duzen->addWidget(VeritabaniGuncelle);
    // TamamIptalSatiri fills TamamButon and IptalButon, so they can be used only after this line.
    duzen->addLayout(TamamIptalSatiri(this, TamamButon, IptalButon));
    // Enter in any field presses OK.
    TamamButon->setDefault(true);
    connect(TamamButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    formHazirla();
}

// Every text is judged after trimming: a password of blanks fails, and so do the ports "0", "-1"
// and "abc", while " 3306 " passes.
bool TVeritabaniGirisForm::gecerli() const
{
    bool sayi = false;
    const int port = PortEdit->text().trimmed().toInt(&sayi);
    return !SunucuEdit->text().trimmed().isEmpty() && !VeritabaniEdit->text().trimmed().isEmpty() &&
           !KullaniciEdit->text().trimmed().isEmpty() && !ParolaEdit->text().trimmed().isEmpty() && sayi && port > 0;
}
