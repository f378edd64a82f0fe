#include "attendance/PuantajHesapUnit.h"

#include "attendance/PuantajHesapMotoru.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <thread>

bool IlkGirisSonCikis = false;
TKayitliSecim KayitliSecim;

std::function<bool(QWidget *, QString &)> TPuantajHesapForm::personelSecimi;
std::function<DbSettings()> TPuantajHesapForm::baglantiAyarlari = [] {
    const QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    DbSettings s;
    s.host = db.hostName();
    s.port = db.port();
    s.database = db.databaseName();
    s.user = db.userName();
    s.password = db.password();
    return s;
};

namespace {
bool logGosterildi = false; // the memo is shown from the first line logged in a program run

QList<qint64> idListesi(const QString &metin)
{
    QList<qint64> ids;
    static const QRegularExpression sayi(QStringLiteral("\\d+"));
    for (auto it = sayi.globalMatch(metin); it.hasNext();)
        ids << it.next().captured().toLongLong();
    return ids;
}
} // namespace

TPuantajHesapForm::TPuantajHesapForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("PuantajHesapForm"));
    setWindowTitle(QStringLiteral("Puantaj Hesaplama"));
    auto *l = new QGridLayout(this);
    m_personel = new QPushButton(QStringLiteral("Personel Seçimi"), this);
    m_tumPersonel = new QCheckBox(QStringLiteral("Tüm Personel"), this);
    m_baslangic = new QDateEdit(QDate::currentDate(), this);
    m_bitis = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *e : {m_baslangic, m_bitis}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    m_ilkGiris = new QCheckBox(QStringLiteral("İlk girişle son çıkış arasını hesapla"), this);
    m_sakla = new QCheckBox(QStringLiteral("Seçilen değerleri sakla"), this);
    m_ilerleme = new QProgressBar(this);
    m_ilerleme->setRange(0, 100);
    m_hesapla = new QPushButton(QStringLiteral("Hesapla"), this);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setVisible(logGosterildi);
    l->addWidget(m_personel, 0, 0);
    l->addWidget(m_tumPersonel, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Tarihinden :"), this), 1, 0);
    l->addWidget(m_baslangic, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Tarihine :"), this), 2, 0);
    l->addWidget(m_bitis, 2, 1);
    l->addWidget(m_ilkGiris, 3, 0, 1, 2);
    l->addWidget(m_sakla, 4, 0, 1, 2);
    l->addWidget(m_ilerleme, 5, 0, 1, 2);
    l->addWidget(m_hesapla, 6, 0, 1, 2);
    l->addWidget(m_log, 0, 2, 7, 1);
    connect(m_personel, &QPushButton::clicked, this, &TPuantajHesapForm::personelSecimiClicked);
    connect(m_hesapla, &QPushButton::clicked, this, &TPuantajHesapForm::hesaplaClicked);
    formHazirla();
}

TPuantajHesapForm::~TPuantajHesapForm()
{
    Durdur = true;
}

void TPuantajHesapForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    resize(logGosterildi ? 974 : 374, height());
}

void TPuantajHesapForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    FormBase::mouseDoubleClickEvent(event);
    panelDoubleClicked();
}

void TPuantajHesapForm::panelDoubleClicked()
{
    m_baslangic->setDate(QDate::currentDate());
    m_bitis->setDate(QDate::currentDate());
    m_tumPersonel->setChecked(true);
}

void TPuantajHesapForm::personelSecimiClicked()
{
    PersonelListesi.clear();
    QString liste;
    if (personelSecimi && personelSecimi(this, liste))
        PersonelListesi = liste;
}

void TPuantajHesapForm::LogYaz(const QString &satir)
{
    if (!logGosterildi) {
        logGosterildi = true;
        resize(974, height());
    }
    m_log->setVisible(true);
    m_log->appendPlainText(satir);
}

void TPuantajHesapForm::hesaplaClicked()
{
    if (m_hesaplaTag == 1) {
        m_hesaplaTag = 0;
        Durdur = true;
        m_hesapla->setText(QStringLiteral("Hesapla"));
        return;
    }
    KayitliSecim.sakla = m_sakla->isChecked();
    if (m_sakla->isChecked()) {
        KayitliSecim.personelListesi = m_tumPersonel->isChecked() ? QString() : PersonelListesi;
        KayitliSecim.tumPersonel = m_tumPersonel->isChecked();
        KayitliSecim.baslangic = m_baslangic->date();
        KayitliSecim.bitis = m_bitis->date();
    }
    m_ilerleme->setValue(0);
    m_log->clear();
    if (PersonelListesi.isEmpty() && !m_tumPersonel->isChecked()) {
        Mesaj::uyari(QStringLiteral("Personel Seçimi Yapılmamış. Lütfen puantajını hesap etmek istediğiniz "
                                    "personelleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    if (!m_baslangic->date().isValid() || !m_bitis->date().isValid()) {
        Mesaj::uyari(QStringLiteral("Tarih Seçimi Yapılmamış. Puantajı hesaplayacağınız tarihleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    if (m_bitis->date() < m_baslangic->date()) {
        Mesaj::uyari(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın..."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    IlkGirisSonCikis = m_ilkGiris->isChecked();
    m_hesaplaTag = 1;
    m_hesapla->setText(QStringLiteral("İptal"));
    Durdur = false;
    if (m_tumPersonel->isChecked())
        PersonelListesi.clear();
    HesapBaslat();
    if (!Durdur && m_sonHata.isEmpty())
        Mesaj::bilgi(QStringLiteral("Puantaj hesaplama işlemi yapılmıştır."), QStringLiteral("Puantaj Hesaplama"), this);
    m_hesaplaTag = 0;
    Durdur = true;
    m_hesapla->setText(QStringLiteral("Hesapla"));
}

void TPuantajHesapForm::HesapBaslat()
{
    if (Tag == 0) {
        BaslangicTarihi = m_baslangic->date();
        BitisTarihi = m_bitis->date();
    }
    Durdur = false;
    m_sonHata.clear();
    // A text of ids that holds no id selects nobody (an empty text selects everyone).
    QList<qint64> ids = idListesi(PersonelListesi);
    if (!PersonelListesi.trimmed().isEmpty() && ids.isEmpty())
        return;

    PuantajHesapMotoru motor;
    motor.personelListesi = ids;
    motor.baslangicTarihi = BaslangicTarihi;
    motor.bitisTarihi = BitisTarihi;
    motor.ilkGirisSonCikis = IlkGirisSonCikis;
    motor.durdurIstegi = &Durdur; // seen between persons
    QPointer<TPuantajHesapForm> form(this);
    motor.ilerleme = [form](int yuzde) {
        QMetaObject::invokeMethod(form, [form, yuzde] {
            if (form)
                form->m_ilerleme->setValue(yuzde);
        }, Qt::QueuedConnection);
    };
    motor.logYaz = [form](const QString &satir) {
        QMetaObject::invokeMethod(form, [form, satir] {
            if (form)
                form->LogYaz(satir);
        }, Qt::QueuedConnection);
    };
    const DbSettings ayarlar = baglantiAyarlari();
    const QString baglanti = QStringLiteral("puantajhesap_%1").arg(quintptr(this));
    QEventLoop dongu;
    QString hata;
    std::atomic<bool> bitti{false};
    std::thread is([&] {
        if (Db::open(baglanti, ayarlar, &hata)) {
            motor.HesapBaslat(Db::connection(baglanti), &hata);
            Db::close(baglanti);
        }
        bitti = true;
        QMetaObject::invokeMethod(&dongu, "quit", Qt::QueuedConnection);
    });
    while (!bitti)
        dongu.exec();
    is.join();
    if (motor.durdur)
        Durdur = true;
    if (!hata.isEmpty()) {
        m_sonHata = hata;
        Mesaj::hata(hata, QString(), this);
    }
}
