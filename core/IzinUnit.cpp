/*
 * Implements the one-person leave dialog. The constructor builds and lays out the fields and sets
 * both dates to today. showEvent fills the type box from IzinDeposu::IzinTipleri on the first show
 * only. The OK button gathers an IzinDeposu::Istek, shows AralikKontrolu's refusal if there is
 * one, and otherwise writes the request with KisiyeIzinVer for PersonelID. After a successful
 * write it keeps the row count for yazilanSatir, refreshes whichever leave and annual-leave tables
 * of Datalar are open, and closes the dialog as accepted.
 */
#include "core/IzinUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/IzinDeposu.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TIzinForm::TIzinForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("IzinForm"));
    setWindowTitle(QStringLiteral("İki Tarih Arası İzin Ver"));
    BaslangicTarihEdit = Adli(new DateEdit(this), "BaslangicTarihEdit");
    BitisTarihEdit = Adli(new DateEdit(this), "BitisTarihEdit");
    IzinTipiEdit = Adli(new QComboBox(this), "IzinTipiEdit");
    IzinTipiEdit->setMinimumContentsLength(24);
    AciklamaEdit = Adli(new QLineEdit(this), "AciklamaEdit");
    AciklamaEdit->setMaxLength(100);
    CumartesiBox = Adli(new QCheckBox(QStringLiteral("Cumartesi Günleri Hariç"), this), "CumartesiBox");
    PazarBox = Adli(new QCheckBox(QStringLiteral("Pazar Günleri Hariç"), this), "PazarBox");
    TamamButon = Adli(new QPushButton(QStringLiteral("Tamam"), this), "TamamButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    TamamButon->setDefault(true);
    IptalButon->setAutoDefault(false);

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tarihinden : "), BaslangicTarihEdit);
    f->addRow(QStringLiteral("Tarihine : "), BitisTarihEdit);
    f->addRow(QStringLiteral("İzin Tipi : "), IzinTipiEdit);
    f->addRow(QStringLiteral("Açıklama : "), AciklamaEdit);
    f->addRow(QString(), CumartesiBox);
    f->addRow(QString(), PazarBox);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(TamamButon);
    alt->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(f);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    const QDate bugun = QDate::currentDate();
    BaslangicTarihEdit->setValue(bugun);
    BitisTarihEdit->setValue(bugun);
    connect(TamamButon, &QPushButton::clicked, this, &TIzinForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TIzinForm::reject);
}

void TIzinForm::showEvent(QShowEvent *event)
{
    // The count check keeps a second show from adding the types a second time.
    if (IzinTipiEdit->count() == 0) {
        QList<QPair<qint64, QString>> tipler;
        QString e;
        // A failed load is reported, but the dialog still opens, with only the empty entry to
        // choose.
        if (!IzinDeposu::IzinTipleri(Db::connection(m_baglanti), &tipler, &e))
            Mesaj::hata(e, QString(), this);
        // The empty first entry carries id 0, the default of Istek::tatilId, so leaving the type
        // unchosen reaches the checks as tatilId 0.
        IzinTipiEdit->addItem(QString(), 0);
        for (const auto &[id, ad] : tipler)
            IzinTipiEdit->addItem(ad, id);
    }
    FormBase::showEvent(event);
}

void TIzinForm::TamamButonClick()
{
    IzinDeposu::Istek i;
    i.baslangic = BaslangicTarihEdit->value();
    i.bitis = BitisTarihEdit->value();
    i.tatilId = IzinTipiEdit->currentData().toLongLong();
    i.aciklama = AciklamaEdit->text();
    i.cumartesiHaric = CumartesiBox->isChecked();
    i.pazarHaric = PazarBox->isChecked();
    // All checks run before the database is touched, and a refusal returns with the dialog still
    // open so the user can correct the fields.
    const QString red = IzinDeposu::AralikKontrolu(i);
    if (!red.isEmpty()) {
        Mesaj::uyari(red, QStringLiteral("UYARI"), this);
        return;
    }
    IzinDeposu::Sonuc s;
    QString e;
    if (!IzinDeposu::KisiyeIzinVer(Db::connection(m_baglanti), PersonelID, i, YillikizinHesapla, &s, &e)) {
        Mesaj::hata(e, QString(), this);
        return;
    }
    // m_yazilan changes only after a successful write, so after a refusal or an error yazilanSatir
    // still gives the count of the previous write.
    m_yazilan = s.satir;
    // Datalar may be null, and only tables that are already open are refreshed.
    if (Datalar) {
        for (DatasetModel *k : {&Datalar->IzinTable, &Datalar->YillikIzinTable})
            if (k->isOpen())
                k->refresh();
    }
    accept();
}
