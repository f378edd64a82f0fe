/*
 * Builds the SMS gateway settings screen: the four editable settings with Kaydet and İptal, and a
 * test box that sends one message with the settings as typed. m_kayitli holds what the file holds.
 * It is read once when the screen is built, copied back into the edits on every showing and by
 * İptal, and replaced only after Kaydet has written the file. The test message runs on TestRunner,
 * from a request built beforehand.
 */
#include "attendance/MesajAyarUnit.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMesajAyarForm::TMesajAyarForm(QWidget *parent, const QString &otoMailIni)
    : FormBase(parent), m_dosya(otoMailIni.isEmpty() ? OtoMailIniYolu(ProgramFolder::path()) : otoMailIni)
{
    setObjectName(QStringLiteral("MesajAyarForm"));
    setWindowTitle(QStringLiteral("Mesaj Ayarları"));
    auto edit = [this](const char *ad, int uzunluk) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(ad));
        // The limits match Kirp's, so anything that can be typed is kept whole.
        e->setMaxLength(uzunluk);
        return e;
    };
    SMSAdresEdit = edit("SMSAdresEdit", 100);
    SMSGonderenEdit = edit("SMSGonderenEdit", 30);
    SMSKullaniciEdit = edit("SMSKullaniciEdit", 50);
    SMSParolaEdit = edit("SMSParolaEdit", 30);
    SMSParolaEdit->setEchoMode(QLineEdit::Password);
    SMSAdresEdit->setMinimumWidth(360);
    auto dugme = [this](const char *ad, const QString &metin) {
        auto *b = new QPushButton(metin, this);
        b->setObjectName(QLatin1String(ad));
        b->setAutoDefault(false);
        return b;
    };
    KaydetButon = dugme("KaydetButon", QStringLiteral("Kaydet"));
    IptalButon = dugme("IptalButon", QStringLiteral("İptal"));
    SMSGonderButon = dugme("SMSGonderButon", QStringLiteral("SMS Gönder"));
    KapatButon = dugme("KapatButon", QStringLiteral("Kapat"));
    SMSTestGrup = new QGroupBox(QStringLiteral(" SMS Test  "), this);
    SMSTestGrup->setObjectName(QStringLiteral("SMSTestGrup"));
    TestTelefonEdit = new QLineEdit(SMSTestGrup);
    TestTelefonEdit->setObjectName(QStringLiteral("TestTelefonEdit"));
    MesajEdit = new QPlainTextEdit(SMSTestGrup);
    MesajEdit->setObjectName(QStringLiteral("MesajEdit"));
    MesajEdit->setTabChangesFocus(true);
    // Gives room for four text lines plus 12 pixels.
    MesajEdit->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);

    auto *ayarlar = new QFormLayout;
    SMSAdresLabel = EtiketliSatir(ayarlar, SMSAdresEdit, QStringLiteral("SMS Operatör Adresi :"));
    SMSGonderenLabel = EtiketliSatir(ayarlar, SMSGonderenEdit, QStringLiteral("    Gönderici Başlığı :"));
    SMSKullaniciLabel = EtiketliSatir(ayarlar, SMSKullaniciEdit, QStringLiteral("    Kullanıcı Adı :"));
    SMSParolaLabel = EtiketliSatir(ayarlar, SMSParolaEdit, QStringLiteral("    Parola :"));
    auto *kaydetSatiri = new QHBoxLayout;
    kaydetSatiri->addStretch(1);
    kaydetSatiri->addWidget(KaydetButon);
    kaydetSatiri->addWidget(IptalButon);
    auto *test = new QFormLayout(SMSTestGrup);
    TestTelefonLabel = EtiketliSatir(test, TestTelefonEdit, QStringLiteral("Telefon No :"));
    MesajLabel = EtiketliSatir(test, MesajEdit, QStringLiteral("Mesaj İçeriği :"));
    auto *gonderSatiri = new QHBoxLayout;
    gonderSatiri->addStretch(1);
    gonderSatiri->addWidget(SMSGonderButon);
    test->addRow(gonderSatiri);
    auto *kapatSatiri = new QHBoxLayout;
    kapatSatiri->addStretch(1);
    kapatSatiri->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ayarlar);
    duzen->addLayout(kaydetSatiri);
    duzen->addWidget(SMSTestGrup);
    duzen->addLayout(kapatSatiri);

    TestRunner = new BackgroundRunner(this);
    TestRunner->setObjectName(QStringLiteral("TestRunner"));
    TestRunner->setInputs({SMSGonderButon});

    connect(KaydetButon, &QPushButton::clicked, this, &TMesajAyarForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TMesajAyarForm::IptalButonClick);
    connect(SMSGonderButon, &QPushButton::clicked, this, &TMesajAyarForm::SMSGonderButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TMesajAyarForm::accept);

    // Read once here; later showings only copy this into the edits again.
    m_kayitli = MesajAyar::Oku(m_dosya);
}

TMesajAyarForm::~TMesajAyarForm() = default;

void TMesajAyarForm::showEvent(QShowEvent *event)
{
    // Refilling on each showing drops whatever was typed but not saved before the screen was last
    // closed.
    IptalButonClick();
    FormBase::showEvent(event);
}

SmsAyarlari TMesajAyarForm::kutulardan() const
{
    // Starting from the saved copy carries mesajKalibi and operatorNo, which have no edits, into
    // the test message and the save.
    SmsAyarlari a = m_kayitli;
    a.adres = SMSAdresEdit->text();
    a.gonderen = SMSGonderenEdit->text();
    a.kullanici = SMSKullaniciEdit->text();
    a.parola = SMSParolaEdit->text();
    return MesajAyar::Kirp(a);
}

void TMesajAyarForm::IptalButonClick()
{
    SMSAdresEdit->setText(m_kayitli.adres);
    SMSGonderenEdit->setText(m_kayitli.gonderen);
    SMSKullaniciEdit->setText(m_kayitli.kullanici);
    SMSParolaEdit->setText(m_kayitli.parola);
}

void TMesajAyarForm::KaydetButonClick()
{
    const SmsAyarlari a = kutulardan();
    QString hata;
    if (!MesajAyar::Yaz(m_dosya, a, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    // Updated only after a successful write, so İptal and the next showing return to what the file
    // holds.
    m_kayitli = a;
}

void TMesajAyarForm::SMSGonderButonClick()
{
    // The gateway's answer is not used; the request runs in the background.
    const Net::HttpPostRequest istek =
        MesajAyar::TestIstegi(kutulardan(), TestTelefonEdit->text(), MesajEdit->toPlainText());
    TestRunner->start([istek](RunContext &c) {
        Net::HttpPostRequest r = istek;
        // The post gets the runner's stop flag.
        r.stop = c.stopFlag();
        QString hata;
        // c.fail is reached only when the post fails, and it carries the post's error text.
        return Net::httpPost(r, nullptr, &hata) || c.fail(hata);
    });
}
