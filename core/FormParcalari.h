#pragma once
#include "platform/ui/FormBase.h" // Adli

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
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

// A row of the form layout: the control under a label named after it ("PlanAdiEdit" gives
// "PlanAdiLabel"), so that the language file reaches the caption.
inline QLabel *EtiketliSatir(QFormLayout *form, QWidget *kontrol, const QString &etiket)
{
    auto *l = new QLabel(etiket, kontrol->parentWidget());
    QString ad = kontrol->objectName();
    if (ad.endsWith(QLatin1String("Edit")))
        ad.chop(4);
    l->setObjectName(ad + QStringLiteral("Label"));
    l->setBuddy(kontrol);
    form->addRow(l, kontrol);
    return l;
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
