#pragma once
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// Small builders shared by the dialogs of the core screens.

// A named line edit with its label, added as a row of the form layout.
inline QLineEdit *EtiketliEdit(QWidget *sahip, QFormLayout *form, const char *ad, const QString &etiket,
                               bool gizli = false)
{
    auto *e = new QLineEdit(sahip);
    e->setObjectName(QString::fromLatin1(ad));
    if (gizli)
        e->setEchoMode(QLineEdit::Password);
    form->addRow(etiket, e);
    return e;
}

// The right-aligned "Tamam" / "İptal" row (TamamButon, IptalButon).
inline QHBoxLayout *TamamIptalSatiri(QWidget *sahip, QPushButton *&tamam, QPushButton *&iptal)
{
    auto *satir = new QHBoxLayout;
    tamam = new QPushButton(QStringLiteral("Tamam"), sahip);
    tamam->setObjectName(QStringLiteral("TamamButon"));
    iptal = new QPushButton(QStringLiteral("İptal"), sahip);
    iptal->setObjectName(QStringLiteral("IptalButon"));
    satir->addStretch();
    satir->addWidget(tamam);
    satir->addWidget(iptal);
    return satir;
}
