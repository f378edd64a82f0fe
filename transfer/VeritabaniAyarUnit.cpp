/*
 * Edits the personnel-table link on m_kopya, a copy of PersonelData refreshed each time the window
 * is shown. Table and field choices come from TVeritabaniSecimForm, run on the copy's server. A
 * new database only enters the copy after TBaglantiDenemesi lists its tables and reports success
 * through bitti; m_deneme holds the candidate meanwhile. Saving writes Ayarlar.ini first and only
 * then replaces PersonelData. While a check runs, Kaydet and a second database change are ignored,
 * and İptal or closing the window lets the check go.
 */
#include "transfer/VeritabaniAyarUnit.h"

#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "transfer/BaglantiDenemesi.h"
#include "transfer/PersonelEsitle.h"
#include "transfer/VeritabaniAyarDeposu.h"
#include "transfer/VeritabaniSecimUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rl {

TVeritabaniAyarForm::TVeritabaniAyarForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("VeritabaniAyarForm"));
    setWindowTitle(QStringLiteral("Veritabanı Ayarları"));
    VeritabaniEdit = Adli(new QLineEdit(this), "VeritabaniEdit");
    // Read-only because the database changes only through the chooser and the check.
    VeritabaniEdit->setReadOnly(true);
    TabloEdit = Adli(new QLineEdit(this), "TabloEdit");
    PersonelNoAlanEdit = Adli(new QLineEdit(this), "PersonelNoAlanEdit");
    KartNoAlanEdit = Adli(new QLineEdit(this), "KartNoAlanEdit");
    VeritabaniDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "VeritabaniDegistirButon");
    TabloDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "TabloDegistirButon");
    PersonelNoDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "PersonelNoDegistirButon");
    KartNoDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "KartNoDegistirButon");
    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet ve Kapat"), this), "KaydetButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    BaglantiDurumu = Adli(new TBaglantiDenemesi(this), "BaglantiDurumu");
    // IptalButon is left out of this list, since it is the button that lets go of a running check.
    BaglantiDurumu->setInputs({TabloEdit, PersonelNoAlanEdit, KartNoAlanEdit, VeritabaniDegistirButon,
                               TabloDegistirButon, PersonelNoDegistirButon, KartNoDegistirButon, KaydetButon});

    auto *izgara = new QGridLayout;
    // Each row puts a label, an edit box and a "Değiştir" button into grid columns 0, 1 and 2.
    const struct {
        const char *etiketAdi;
        QString etiket;
        QLineEdit *kutu;
        QPushButton *dugme;
    } satirlar[] = {
        {"VeritabaniLabel", QStringLiteral(" Veritabanı :  "), VeritabaniEdit, VeritabaniDegistirButon},
        {"TabloLabel", QStringLiteral("Personel Tablosu : "), TabloEdit, TabloDegistirButon},
        {"PersonelNoAlanLabel", QStringLiteral("Personel No Alanı : "), PersonelNoAlanEdit, PersonelNoDegistirButon},
        {"KartNoAlanLabel", QStringLiteral("Kart No Alanı : "), KartNoAlanEdit, KartNoDegistirButon},
    };
    int r = 0;
    for (const auto &s : satirlar) {
        auto *etiket = Adli(new QLabel(s.etiket, this), s.etiketAdi);
        etiket->setBuddy(s.kutu);
        izgara->addWidget(etiket, r, 0);
        izgara->addWidget(s.kutu, r, 1);
        izgara->addWidget(s.dugme, r, 2);
        ++r;
    }
    // Only the edit column widens when the window is resized.
    izgara->setColumnStretch(1, 1);
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(KaydetButon);
    altSatir->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(izgara);
    duzen->addWidget(BaglantiDurumu);
    duzen->addStretch(1);
    duzen->addLayout(altSatir);
    resize(520, 200);

    connect(VeritabaniDegistirButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::VeritabaniDegistirClick);
    connect(TabloDegistirButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::TabloDegistirClick);
    connect(PersonelNoDegistirButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::PersonelNoDegistirClick);
    connect(KartNoDegistirButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::KartNoDegistirClick);
    connect(KaydetButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TVeritabaniAyarForm::IptalButonClick);
    // The list of tables from the check is not used here; only success and the error matter.
    connect(BaglantiDurumu, &TBaglantiDenemesi::bitti, this,
            [this](bool tamam, const QStringList &, const QString &hata) { veritabaniDenendi(tamam, hata); });
}

void TVeritabaniAyarForm::showEvent(QShowEvent *event)
{
    // Refreshing on every show discards unsaved edits from an earlier showing of the same window.
    FormShow();
    FormBase::showEvent(event);
}

void TVeritabaniAyarForm::FormShow()
{
    m_kopya = PersonelData;
    veritabaniYaz();
    TabloEdit->setText(m_kopya.Tablo);
    PersonelNoAlanEdit->setText(m_kopya.PersonelNoAlan);
    KartNoAlanEdit->setText(m_kopya.KartNoAlan);
}

void TVeritabaniAyarForm::veritabaniYaz()
{
    VeritabaniEdit->setText(m_kopya.Database + QStringLiteral("@") + m_kopya.Hostname);
}

QString TVeritabaniAyarForm::sec(int mod, const QString &tablo, DbSettings *sunucu)
{
    TVeritabaniSecimForm f(this);
    f.VeritabaniSecimModu = mod;
    // Chooser sees the copy's connection, including a database taken by an earlier check.
    f.Baglanti = PersonelBaglantiAyarlari(m_kopya);
    f.SecilenTablo = tablo;
    if (f.exec() != QDialog::Accepted)
        return QString();
    if (sunucu)
        *sunucu = f.Baglanti;
    return f.Secilen;
}

void TVeritabaniAyarForm::VeritabaniDegistirClick()
{
    // One check at a time: a second start would overwrite m_deneme while the first is still
    // pending.
    if (BaglantiDurumu->suruyor())
        return;
    DbSettings s;
    const QString veritabani = sec(SunucuSecimi, QString(), &s);
    if (veritabani.isEmpty())
        return;
    // The chosen database must answer before the link takes it.
    s.database = veritabani;
    m_deneme = s;
    // The check is a table listing of the chosen database, so success means that database answers.
    BaglantiDurumu->baslat(s, TabloSecimi);
}

void TVeritabaniAyarForm::veritabaniDenendi(bool tamam, const QString &hata)
{
    // On failure the copy keeps its old server and database.
    if (!tamam) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    // All five connection fields come from the checked settings; Tablo and the two field names are
    // left as they were.
    m_kopya.Hostname = m_deneme.host;
    m_kopya.Database = m_deneme.database;
    m_kopya.UserName = m_deneme.user;
    m_kopya.Password = m_deneme.password;
    m_kopya.Port = m_deneme.port;
    veritabaniYaz();
}

void TVeritabaniAyarForm::TabloDegistirClick()
{
    const QString tablo = sec(TabloSecimi);
    if (tablo.isEmpty())
        return;
    m_kopya.Tablo = tablo;
    TabloEdit->setText(tablo);
}

void TVeritabaniAyarForm::PersonelNoDegistirClick()
{
    // Uses the box's text, not m_kopya.Tablo, so a table name typed by hand is listed too. Listele
    // rejects a name that is not plain.
    const QString alan = sec(AlanSecimi, TabloEdit->text().trimmed());
    if (alan.isEmpty())
        return;
    m_kopya.PersonelNoAlan = alan;
    PersonelNoAlanEdit->setText(alan);
}

void TVeritabaniAyarForm::KartNoDegistirClick()
{
    const QString alan = sec(AlanSecimi, TabloEdit->text().trimmed());
    if (alan.isEmpty())
        return;
    m_kopya.KartNoAlan = alan;
    KartNoAlanEdit->setText(alan);
}

void TVeritabaniAyarForm::KaydetButonClick()
{
    if (BaglantiDurumu->suruyor())
        return;
    tPersonelData yeni = m_kopya;
    // Typed values win over the copy's, trimmed of spaces.
    yeni.Tablo = TabloEdit->text().trimmed();
    yeni.PersonelNoAlan = PersonelNoAlanEdit->text().trimmed();
    yeni.KartNoAlan = KartNoAlanEdit->text().trimmed();
    QString hata;
    // On failure PersonelData is unchanged and the window stays open.
    if (!VeritabaniAyarDeposu::Kaydet(ProgramFolder::file(QStringLiteral("Ayarlar.ini")), yeni, &hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    m_kopya = yeni;
    PersonelData = yeni;
    accept();
}

void TVeritabaniAyarForm::IptalButonClick()
{
    // The first İptal during a check only lets it go; a second one closes the window.
    if (BaglantiDurumu->suruyor()) {
        BaglantiDurumu->birak();
        return;
    }
    reject();
}

void TVeritabaniAyarForm::done(int sonuc)
{
    // done covers accept, reject and closing, so a running check is let go however the window
    // ends.
    BaglantiDurumu->birak();
    FormBase::done(sonuc);
}

} // namespace rl
