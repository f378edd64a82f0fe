/*
 * Builds the dialog that asks for a pay-out date and a day count, and the static routine that
 * shows it and hands the typed values to YillikIzinDeposu::UcretVer. The outcome picks the
 * reaction: a server failure shows an error and a refusal shows a warning with the refusal text. A
 * written pay-out refreshes the card's annual-leave and bonus datasets, and a skipped one ends
 * silently.
 */
#include "core/YillikIzinUcretUnit.h"

#include "core/DatalarUnit.h"
#include "core/YillikIzinDeposu.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TYillikIzinUcretForm::TYillikIzinUcretForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("YillikIzinUcretForm"));
    setWindowTitle(QStringLiteral("Yıllık İzin Yerine Ücret Atama"));
    AciklamaLabel = new QLabel(QStringLiteral("Atanacak ücretin Yıllık izin gün karşılığını giriniz."), this);
    AciklamaLabel->setObjectName(QStringLiteral("AciklamaLabel"));
    TarihEdit = new DateEdit(this);
    TarihEdit->setObjectName(QStringLiteral("TarihEdit"));
    TarihEdit->setValue(QDate::currentDate());
    GunEdit = new QLineEdit(QStringLiteral("0"), this);
    GunEdit->setObjectName(QStringLiteral("GunEdit"));
    TamamButon = new QPushButton(QStringLiteral("Tamam"), this);
    TamamButon->setObjectName(QStringLiteral("TamamButon"));
    TamamButon->setDefault(true);
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    IptalButon->setAutoDefault(false);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Ücret Atanacak Tarih :"), TarihEdit);
    f->addRow(QStringLiteral("Yıllık İzin Gün Sayısı :"), GunEdit);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(TamamButon);
    alt->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(AciklamaLabel);
    duzen->addLayout(f);
    duzen->addLayout(alt);
    connect(TamamButon, &QPushButton::clicked, this, &TYillikIzinUcretForm::accept);
    connect(IptalButon, &QPushButton::clicked, this, &TYillikIzinUcretForm::reject);
}

void TYillikIzinUcretForm::UcretVer(QWidget *parent, qint64 personelId, const QString &baglanti,
                                    const std::function<int(TYillikIzinUcretForm &)> &goster)
{
    TYillikIzinUcretForm form(parent);
    // `goster` lets a caller run the form some other way than the modal exec. Any result other
    // than Accepted ends here without touching the database.
    if ((goster ? goster(form) : form.exec()) != QDialog::Accepted)
        return;
    YillikIzinDeposu::UcretSonucu sonuc;
    QString e;
    if (!YillikIzinDeposu::UcretVer(Db::connection(baglanti),
                                    {personelId, form.TarihEdit->value(), form.GunEdit->text()}, &sonuc, &e)) {
        Mesaj::hata(e, QString(), parent);
        return;
    }
    if (sonuc == YillikIzinDeposu::UcretSonucu::Reddedildi) {
        Mesaj::uyari(e, QStringLiteral("UYARI"), parent);
        return;
    }
    // Atlandi also reaches this point and does nothing. Datalar may be null, and only datasets
    // that are already open are refreshed, so closed ones stay closed.
    if (sonuc == YillikIzinDeposu::UcretSonucu::Yazildi && Datalar) {
        for (DatasetModel *k : {&Datalar->YillikIzinTable, &Datalar->PrimTable})
            if (k->isOpen())
                k->refresh();
    }
}
