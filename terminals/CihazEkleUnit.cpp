/*
 * Edits one row of a DatasetModel: the constructor builds the fields, alanlariDoldur fills them
 * from row `m_satir`, and alanlariAktar copies them back. Kaydet copies the fields, posts the row
 * and accepts; İptal cancels the row; Escape or closing goes through reject, which copies the
 * fields back without posting. `m_bitti` tells reject that a button has already finished with the
 * row. Without a model or with a negative row nothing is read or written, and the buttons only
 * close the dialog.
 */
#include "terminals/CihazEkleUnit.h"

#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TCihazEkleForm::TCihazEkleForm(DatasetModel *veri, int satir, QWidget *parent)
    : FormBase(parent), m_veri(veri), m_satir(satir)
{
    setObjectName(QStringLiteral("CihazEkleForm"));
    setWindowTitle(QStringLiteral("Cihaz Ekle / Düzenle"));
    CihazNoEdit = Adli(new QSpinBox(this), "CihazNoEdit");
    // A stored number above 999 is shown as 999 by the spin box and written back that way.
    CihazNoEdit->setRange(0, 999);
    AdiEdit = Adli(new QLineEdit(this), "AdiEdit");
    AdiEdit->setMaxLength(30);
    MakineNoEdit = Adli(new QSpinBox(this), "MakineNoEdit");
    // The same clamping holds here: a machine number above 255 becomes 255.
    MakineNoEdit->setRange(0, 255);
    BaglantiTipiEdit = Adli(new QComboBox(this), "BaglantiTipiEdit");
    BaglantiTipiEdit->addItem(QStringLiteral("Ethernet"), 1);
    BaglantiTipiEdit->addItem(QStringLiteral("Comm Port"), 2);
    BaglantiTipiEdit->addItem(QStringLiteral("USB Bağlantısı"), 3);
    IpAdresEdit = Adli(new QLineEdit(this), "IpAdresEdit");
    IpAdresEdit->setMaxLength(20);
    IPPortEdit = Adli(new QLineEdit(this), "IPPortEdit");
    // Only digits within 0 to 65535 can be typed; an empty field is saved as 0.
    IPPortEdit->setValidator(new QIntValidator(0, 65535, IPPortEdit));
    ParolaEdit = Adli(new QLineEdit(this), "ParolaEdit");
    ParolaEdit->setMaxLength(10);
    GirisCikisDurumEdit = Adli(new QComboBox(this), "GirisCikisDurumEdit");
    GirisCikisDurumEdit->addItem(QStringLiteral("Giriş / Çıkış"), 0);
    GirisCikisDurumEdit->addItem(QStringLiteral("Giriş"), 1);
    GirisCikisDurumEdit->addItem(QStringLiteral("Çıkış"), 2);
    // The terminal kind is kept but not offered: the main program drives one kind.
    CihazTipiEdit = Adli(new QComboBox(this), "CihazTipiEdit");
    CihazTipiEdit->addItem(QStringLiteral("Smack"), 1);
    CihazTipiEdit->addItem(QStringLiteral("Timmy"), 2);
    // It is still filled from the row, but alanlariAktar never writes it, so the stored kind is
    // kept.
    CihazTipiEdit->hide();
    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet ve Kapat"), this), "KaydetButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");

    auto *form = new QFormLayout;
    EtiketliSatir(form, CihazNoEdit, QStringLiteral("Cihaz No :"));
    EtiketliSatir(form, AdiEdit, QStringLiteral("Cihaz Adı :"));
    EtiketliSatir(form, MakineNoEdit, QStringLiteral("Makine No :"));
    EtiketliSatir(form, BaglantiTipiEdit, QStringLiteral("Bağlantı Tipi :"));
    EtiketliSatir(form, IpAdresEdit, QStringLiteral("IP Adresi :"));
    EtiketliSatir(form, IPPortEdit, QStringLiteral("Port:"));
    EtiketliSatir(form, ParolaEdit, QStringLiteral("Parola :"));
    EtiketliSatir(form, GirisCikisDurumEdit, QStringLiteral("Gir-Çık Durumu :"));
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addStretch(1);
    duzen->addLayout(dugmeler);
    resize(380, 320);

    connect(KaydetButon, &QPushButton::clicked, this, &TCihazEkleForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TCihazEkleForm::IptalButonClick);
    // The fields are filled last, once every widget and item exists.
    alanlariDoldur();
}

void TCihazEkleForm::alanlariDoldur()
{
    if (!m_veri || m_satir < 0)
        return;
    const auto v = [&](const char *alan) { return m_veri->value(m_satir, QString::fromLatin1(alan)); };
    CihazNoEdit->setValue(v("CihazNo").toInt());
    AdiEdit->setText(v("Adi").toString());
    MakineNoEdit->setValue(v("MakineNo").toInt());
    // findData gives -1 for a value not among the items, and max turns that into the first item,
    // so an unknown type 7 shows as Ethernet and becomes 1 once the fields are copied back.
    BaglantiTipiEdit->setCurrentIndex(std::max(0, BaglantiTipiEdit->findData(v("BaglantiTipi").toInt())));
    IpAdresEdit->setText(v("IpAdres").toString());
    // A NULL port stays an empty field rather than showing 0.
    IPPortEdit->setText(v("IPPort").isNull() ? QString() : QString::number(v("IPPort").toInt()));
    ParolaEdit->setText(v("Parola").toString());
    GirisCikisDurumEdit->setCurrentIndex(std::max(0, GirisCikisDurumEdit->findData(v("GirisCikisDurum").toInt())));
    CihazTipiEdit->setCurrentIndex(std::max(0, CihazTipiEdit->findData(v("CihazTipi").toInt())));
}

void TCihazEkleForm::alanlariAktar()
{
    if (!m_veri || m_satir < 0)
        return;
    const auto yaz = [&](const char *alan, const QVariant &deger) {
        const QString ad = QString::fromLatin1(alan);
        // Only changed values are set, so a field left alone does not touch the row.
        if (m_veri->value(m_satir, ad) != deger)
            m_veri->setValue(m_satir, ad, deger);
    };
    yaz("CihazNo", CihazNoEdit->value());
    yaz("Adi", AdiEdit->text());
    yaz("MakineNo", MakineNoEdit->value());
    yaz("BaglantiTipi", BaglantiTipiEdit->currentData());
    yaz("IpAdres", IpAdresEdit->text().trimmed());
    // An empty or partial port text converts to 0.
    yaz("IPPort", IPPortEdit->text().toInt());
    yaz("Parola", ParolaEdit->text());
    yaz("GirisCikisDurum", GirisCikisDurumEdit->currentData());
}

void TCihazEkleForm::KaydetButonClick()
{
    alanlariAktar();
    QString hata;
    // A failed post keeps the dialog open with `m_bitti` still false, so a later Escape still
    // copies the fields.
    if (m_veri && m_satir >= 0 && !m_veri->post(m_satir, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    m_bitti = true;
    accept();
}

void TCihazEkleForm::IptalButonClick()
{
    if (m_veri && m_satir >= 0)
        m_veri->cancel(m_satir);
    m_bitti = true;
    // FormBase::reject is called directly so that this class's reject does not copy the fields
    // back into the cancelled row.
    FormBase::reject();
}

void TCihazEkleForm::reject()
{
    // Escape and the window's close keep what was typed, unsaved, in the row.
    if (!m_bitti)
        alanlariAktar();
    FormBase::reject();
}
