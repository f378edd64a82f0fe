#pragma once
#include "platform/ui/FormBase.h" // Adli

#include <QDir>
#include <QFileInfo>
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

// A screen whose workbook is not there says it in the screen instead of greeting the user with a
// message: the file box is marked (red text and a tip) and the answer is the sentence to show
// ("" when the file is there, and the mark is cleared); `nasil` tells how to choose one.
inline QString DosyaKutusuDenetle(QLineEdit *kutu,
                                  const QString &nasil = QStringLiteral("\"Değiştir\" ile bir Excel dosyası seçin."))
{
    const QString yol = kutu->text().trimmed();
    const bool var = !yol.isEmpty() && QFileInfo(yol).isFile();
    kutu->setStyleSheet(var ? QString() : QStringLiteral("QLineEdit { color: #c00000; }"));
    const QString metin = yol.isEmpty()
                              ? QStringLiteral("Excel dosyası seçilmedi. ") + nasil
                              : QStringLiteral("Excel dosyası bulunamadı: %1. ").arg(QDir::toNativeSeparators(yol)) + nasil;
    kutu->setToolTip(var ? QString() : metin);
    return var ? QString() : metin;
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
