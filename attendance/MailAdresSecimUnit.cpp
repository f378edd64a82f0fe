/*
 * Builds the dialog where the user picks the program users a report is mailed to, plus one address
 * typed by hand. The caller fills the list with KullanicilariDoldur, presets checks with
 * setIsaretli, runs the dialog and, once it is accepted, reads KullaniciListesi and the address
 * edit. KullaniciKutusu keeps the check list itself and stores each user's id under Qt::UserRole,
 * so the three methods here only pass calls on to it.
 */
#include "attendance/MailAdresSecimUnit.h"

#include "attendance/KullaniciKutusu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TMailAdresSecimForm::TMailAdresSecimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("MailAdresSecimForm"));
    setWindowTitle(QStringLiteral("Rapor Gönderilecek Adresler"));
    KullaniciLabel = new QLabel(QStringLiteral("Kullanıcılar :"), this);
    KullaniciLabel->setObjectName(QStringLiteral("KullaniciLabel"));
    KullaniciBox = new QListWidget(this);
    KullaniciBox->setObjectName(QStringLiteral("KullaniciBox"));
    AdresLabel = new QLabel(QStringLiteral("Adres :"), this);
    AdresLabel->setObjectName(QStringLiteral("AdresLabel"));
    AdresEdit = new QLineEdit(this);
    AdresEdit->setObjectName(QStringLiteral("AdresEdit"));
    AdresEdit->setPlaceholderText(QStringLiteral("ad@firma.com.tr"));
    KullaniciLabel->setBuddy(KullaniciBox);
    AdresLabel->setBuddy(AdresEdit);
    GonderButon = new QPushButton(QStringLiteral("Gönder"), this);
    GonderButon->setObjectName(QStringLiteral("GonderButon"));
    // As the default button, Gönder is pressed by Enter in the address edit, so typing an address
    // and pressing Enter accepts the dialog. Kapat is kept from becoming the default when it takes
    // focus.
    GonderButon->setDefault(true);
    KapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));
    KapatButon->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    g->addWidget(KullaniciLabel, 0, 0, Qt::AlignTop);
    g->addWidget(KullaniciBox, 0, 1);
    g->addWidget(AdresLabel, 1, 0);
    g->addWidget(AdresEdit, 1, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(GonderButon);
    dugmeler->addWidget(KapatButon);
    g->addLayout(dugmeler, 2, 0, 1, 2);
    // Column 1 and row 0 take the spare room, so on resizing the user list grows and the labels
    // keep their width.
    g->setColumnStretch(1, 1);
    g->setRowStretch(0, 1);
    resize(380, 320);

    connect(GonderButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::reject);
}

void TMailAdresSecimForm::KullanicilariDoldur(const QList<RaporDeposu::Kullanici> &kullanicilar)
{
    KullaniciKutusu::Doldur(KullaniciBox, kullanicilar);
}

void TMailAdresSecimForm::setIsaretli(int id, bool isaretli)
{
    KullaniciKutusu::Isaretle(KullaniciBox, id, isaretli);
}

QString TMailAdresSecimForm::KullaniciListesi() const
{
    // The ids of the checked entries are read back from Qt::UserRole, and RaporDeposu turns them
    // into the stored text.
    return RaporDeposu::KullaniciListesiMetni(KullaniciKutusu::Isaretliler(KullaniciBox));
}
