/*
 * Builds the raise form and hands its state to TopluMaasDeposu. istek() reads the controls and
 * adds the wage-change permission condition on alias p. BaslatButonClick checks the request with
 * Dogrula and runs Calistir on the form's connection on the UI thread. It then reloads the wage
 * table if it is open and reports what was written and how many persons were refused. The person
 * choice stays in m_secim across runs until the next selection.
 */
#include "core/TopluMaasUnit.h"

#include "core/DatalarUnit.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace TopluMaasDeposu;

TTopluMaasForm::TTopluMaasForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("TopluMaasForm"));
    setWindowTitle(QStringLiteral("Toplu Maaş Arttırımı"));

    TumPersonelBox = new QCheckBox(QStringLiteral("Tüm Personel"), this);
    TumPersonelBox->setObjectName(QStringLiteral("TumPersonelBox"));
    PersonelSecimButon = new QPushButton(QStringLiteral("Personel Seçimi"), this);
    PersonelSecimButon->setObjectName(QStringLiteral("PersonelSecimButon"));
    SecimLabel = new QLabel(this);
    SecimLabel->setObjectName(QStringLiteral("SecimLabel"));
    TarihEdit = new DateEdit(this);
    TarihEdit->setObjectName(QStringLiteral("TarihEdit"));
    // The date starts empty, so the user must pick one; Dogrula refuses an invalid date.
    TarihEdit->setValue(QDate());
    auto *tarihLabel = new QLabel(QStringLiteral("Tarih : "), this);
    tarihLabel->setObjectName(QStringLiteral("TarihLabel"));
    tarihLabel->setBuddy(TarihEdit);
    OranRadio = new QRadioButton(QStringLiteral(" Oran Gir : %"), this);
    OranRadio->setObjectName(QStringLiteral("OranRadio"));
    MiktarRadio = new QRadioButton(QStringLiteral(" Miktar Gir :"), this);
    MiktarRadio->setObjectName(QStringLiteral("MiktarRadio"));
    // Rate mode is the default, and the ModDegisti call at the end of the constructor applies its
    // enabled state.
    OranRadio->setChecked(true);
    OranEdit = new QLineEdit(this);
    OranEdit->setObjectName(QStringLiteral("OranEdit"));
    OranEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // typed as NumberText reads it
    MiktarEdit = new QLineEdit(this);
    MiktarEdit->setObjectName(QStringLiteral("MiktarEdit"));
    MiktarEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // typed as NumberText reads it
    BaslatButon = new QPushButton(QStringLiteral("İşlemi Başlat"), this);
    BaslatButon->setObjectName(QStringLiteral("BaslatButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    // With auto-default off, Enter typed in a field does not press one of these buttons.
    for (QPushButton *b : {PersonelSecimButon, BaslatButon, IptalButon})
        b->setAutoDefault(false);

    auto *izgara = new QGridLayout;
    izgara->addWidget(TumPersonelBox, 0, 0);
    izgara->addWidget(PersonelSecimButon, 0, 1);
    izgara->addWidget(SecimLabel, 1, 1);
    izgara->addWidget(tarihLabel, 2, 0);
    izgara->addWidget(TarihEdit, 2, 1);
    izgara->addWidget(OranRadio, 3, 0);
    izgara->addWidget(OranEdit, 3, 1);
    izgara->addWidget(MiktarRadio, 4, 0);
    izgara->addWidget(MiktarEdit, 4, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(BaslatButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(izgara);
    duzen->addStretch();
    duzen->addLayout(dugmeler);
    resize(380, 240);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluMaasForm::PersonelSecimButonClick);
    connect(BaslatButon, &QPushButton::clicked, this, &TTopluMaasForm::BaslatButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TTopluMaasForm::reject);
    // The two radios share a parent and are auto-exclusive, so OranRadio toggles on every change
    // of mode and this one connection is enough.
    connect(OranRadio, &QRadioButton::toggled, this, &TTopluMaasForm::ModDegisti);
    ModDegisti();
}

TTopluMaasForm::~TTopluMaasForm() = default;

void TTopluMaasForm::ModDegisti()
{
    OranEdit->setEnabled(OranRadio->isChecked());
    MiktarEdit->setEnabled(MiktarRadio->isChecked());
    (OranRadio->isChecked() ? OranEdit : MiktarEdit)->setFocus();
}

void TTopluMaasForm::PersonelSecimButonClick()
{
    // The old choice is dropped before the dialog opens, so a cancelled choice leaves none.
    m_secim.clear();
    SecimLabel->clear();
    QString liste;
    QList<qint64> idler;
    if (!PersonelSecimi::sec(this, 0, &liste, &idler))
        return;
    m_secim = idler;
    SecimLabel->setText(QStringLiteral("%1 personel seçildi").arg(idler.size()));
}

Istek TTopluMaasForm::istek() const
{
    Istek i;
    i.tarih = TarihEdit->value();
    i.tumPersonel = TumPersonelBox->isChecked();
    i.secim = m_secim;
    // Any state other than MiktarRadio checked counts as rate mode.
    i.mod = MiktarRadio->isChecked() ? Miktar : Oran;
    i.oran = OranEdit->text();
    i.miktar = MiktarEdit->text();
    // The alias p matches the `personel p` of Calistir's query.
    i.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::UcretMudahale, QStringLiteral("p"));
    return i;
}

void TTopluMaasForm::BaslatButonClick()
{
    const Istek i = istek();
    QString mesaj;
    if (!Dogrula(i, &mesaj))
        return Mesaj::uyari(mesaj, QStringLiteral("UYARI"), this);
    Sonuc s;
    QString hata;
    // Runs synchronously on the UI thread, with no progress bar; on failure nothing was written.
    if (!Calistir(Db::connection(m_baglanti), i, &s, &hata))
        return Mesaj::hata(hata, QString(), this);
    // The personnel card shows the wage rows too.
    if (Datalar && Datalar->UcretTable.isOpen())
        Datalar->UcretTable.refresh();
    // When nothing was written, the only warning is for refused persons; with no refusals the form
    // stays silent.
    if (s.yazilan == 0) {
        if (s.yetkisiz)
            Mesaj::uyari(QStringLiteral("Seçilen personelin ücretlerini değiştirme yetkiniz yok."),
                         QStringLiteral("UYARI"), this);
        return;
    }
    QString metin = QStringLiteral("Maaş arttırım işlemi gerçekleşmiştir");
    // A partial run still reports success, adding how many persons were left untouched.
    if (s.yetkisiz)
        metin +=
            QStringLiteral("\n(%1 personelin ücretlerine yetkiniz olmadığından onlara dokunulmadı.)").arg(s.yetkisiz);
    Mesaj::Istek bilgi;
    bilgi.metin = metin;
    bilgi.baslik = QStringLiteral("UYARI");
    bilgi.simge = Mesaj::Bilgi;
    bilgi.dugmeler = {Mesaj::Tamam};
    Mesaj::goster(this, bilgi);
}
