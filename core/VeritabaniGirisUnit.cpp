#include "core/VeritabaniGirisUnit.h"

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
    auto edit = [this, form](QLineEdit *&e, const char *ad, const QString &etiket) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(ad));
        form->addRow(etiket, e);
    };
    edit(SunucuEdit, "SunucuEdit", QStringLiteral("Sunucu"));
    edit(VeritabaniEdit, "VeritabaniEdit", QStringLiteral("Veritabanı"));
    edit(KullaniciEdit, "KullaniciEdit", QStringLiteral("Kullanıcı Adı"));
    edit(ParolaEdit, "ParolaEdit", QStringLiteral("Parola"));
    ParolaEdit->setEchoMode(QLineEdit::Password);
    edit(PortEdit, "PortEdit", QStringLiteral("Port"));
    duzen->addLayout(form);
    VeritabaniGuncelle = new QCheckBox(QStringLiteral("Veritabanı Güncelle"), this);
    VeritabaniGuncelle->setObjectName(QStringLiteral("VeritabaniGuncelle"));
    duzen->addWidget(VeritabaniGuncelle);
    auto *dugmeler = new QHBoxLayout;
    TamamButon = new QPushButton(QStringLiteral("Tamam"), this);
    TamamButon->setObjectName(QStringLiteral("TamamButon"));
    TamamButon->setDefault(true);
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    dugmeler->addStretch();
    dugmeler->addWidget(TamamButon);
    dugmeler->addWidget(IptalButon);
    duzen->addLayout(dugmeler);
    connect(TamamButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    formHazirla();
}

bool TVeritabaniGirisForm::gecerli() const
{
    bool sayi = false;
    const int port = PortEdit->text().trimmed().toInt(&sayi);
    return !SunucuEdit->text().trimmed().isEmpty() && !VeritabaniEdit->text().trimmed().isEmpty() &&
           !KullaniciEdit->text().trimmed().isEmpty() && !ParolaEdit->text().trimmed().isEmpty() && sayi && port > 0;
}
