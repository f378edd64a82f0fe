#include "transfer/AyarlarUnit.h"

#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "transfer/Ayarlar.h"
#include "transfer/CihazAyarMotoru.h"
#include "transfer/CihazAyarUnit.h"
#include "transfer/CihazBaglantisi.h"
#include "transfer/CihazListesiDeposu.h"
#include "transfer/GecisYetkiUnit.h"
#include "transfer/HareketKanal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rl {

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
const QString kKontrolEdiliyor = QStringLiteral("Kontrol Ediliyor");
const QString kKuruldu = QStringLiteral("Bağlantı Kuruldu");
const QString kKurulamadi = QStringLiteral("Bağlantı Kurulamadı");

GridColumns cihazSutunlari()
{
    QList<QPair<QVariant, QString>> portlar;
    for (int i = 1; i <= 10; ++i)
        portlar.append({i, QStringLiteral("COM%1").arg(i)});
    QList<QPair<QVariant, QString>> hizlar;
    for (int h : {9600, 19200, 38400, 57600, 115200})
        hizlar.append({h, QString::number(h)});
    return {
        GridColumn(QStringLiteral("AktarimdaGoster"), QStringLiteral("Ak.Göster"))
            .formatted(ColumnFormat::Tick)
            .width(70),
        GridColumn(QStringLiteral("cihazno"), QStringLiteral("Cz.No")).width(50),
        GridColumn(QStringLiteral("CihazHarf"), QStringLiteral("ID")).hide(),
        GridColumn(QStringLiteral("cihazadi"), QStringLiteral("Cihaz Adı")).width(140),
        GridColumn(QStringLiteral("CihazTipi"), QStringLiteral("Cihaz Tipi"))
            .width(100)
            .lookup({{1, QStringLiteral("Quillbrook")},
                     {2, QStringLiteral("QBS.-Fetchkit")},
                     {3, QStringLiteral("Master")},
                     {4, QStringLiteral("Smack")},
                     {7, QStringLiteral("Hanvon")},
                     {6, QStringLiteral("Timmy")}}),
        GridColumn(QStringLiteral("baglantitipi"), QStringLiteral("Bağlantı Tipi"))
            .width(100)
            .lookup({{1, QStringLiteral("Ethernet")}, {2, QStringLiteral("Comm Port")}, {3, QStringLiteral("USB")}}),
        GridColumn(QStringLiteral("makineno"), QStringLiteral("Mk.No")).width(50),
        GridColumn(QStringLiteral("portno"), QStringLiteral("Com.P.")).hide().lookup(portlar),
        GridColumn(QStringLiteral("baudrate"), QStringLiteral("BaudR.")).hide().lookup(hizlar),
        GridColumn(QStringLiteral("ipadres"), QStringLiteral("IP Adres /B.rate")).width(120),
        GridColumn(QStringLiteral("ipport"), QStringLiteral("Port")).width(60),
        GridColumn(QStringLiteral("parola"), QStringLiteral("Parola")).width(70),
        GridColumn(QStringLiteral("giris_cikis"), QStringLiteral("G/Ç Durum"))
            .width(120)
            .lookup({{0, QStringLiteral("Standart")},
                     {1, QStringLiteral("Her Zaman Giriş")},
                     {2, QStringLiteral("Her Zaman Çıkış")}}),
        GridColumn(QStringLiteral("islemdurum"), QStringLiteral("İşlem Durumu")).readOnly().width(140),
        GridColumn(QStringLiteral("baglan")).hide(),
    };
}
} // namespace

TAyarlarForm::TAyarlarForm(Tdatalar &datalar, QWidget *parent)
    : FormBase(parent), CihazTable(QStringLiteral("CihazTable"), Tdatalar::BaglantiAdi, CihazListesiDeposu::ListeSql()),
      m_datalar(datalar)
{
    setObjectName(QStringLiteral("AyarlarForm"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    CihazTable.setParent(this);
    CihazTable.setTableName(QStringLiteral("cihaz_liste"));
    CihazTable.setPrimaryKey(QStringLiteral("id"));
    // The connection text is rebuilt before every save of a row.
    CihazTable.beforePost = [](DatasetModel &d, int satir, QString *) {
        const CihazKaydi c = CihazKaydiOku([&d, satir](const QString &alan) { return d.value(satir, alan); });
        if (const auto bilgi = Tdatalar::BaglantiBilgisi(c))
            d.setValue(satir, QStringLiteral("BaglantiBilgisi"), *bilgi);
        return true;
    };

    SayfaKontrol = Adli(new QTabWidget(this), "SayfaKontrol");

    // "Cihaz Ayarları": the terminal list.
    CihazSayfasi = Adli(new QWidget, "CihazSayfasi");
    VeritabaniLabel = Adli(new QLabel(CihazSayfasi), "VeritabaniLabel");
    CihazGrid = Adli(new DataGrid(CihazSayfasi), "CihazGrid");
    CihazGrid->setColumns(cihazSutunlari());
    CihazGrid->setModel(&CihazTable);
    CihazGrid->setFilterRowVisible(false);
    CihazNavigator = Adli(new DatasetNavigator(CihazSayfasi), "CihazNavigator");
    CihazNavigator->setDataset(&CihazTable);
    CihazNavigator->setGrid(CihazGrid);
    CihazNavigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                       DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    CihazNavigator->setIslem(DatasetNavigator::Ekle, [this] { CihazEkle(); });
    CihazNavigator->setIslem(DatasetNavigator::Sil, [this] { CihazSil(); });
    BaglantiTestButon = Adli(new QPushButton(QStringLiteral("Bağlantı Test"), CihazSayfasi), "BaglantiTestButon");
    CihazAyarButon = Adli(new QPushButton(QStringLiteral("Cihaz Ayarları"), CihazSayfasi), "CihazAyarButon");
    GecisYetkiButon = Adli(new QPushButton(QStringLiteral("Geçiş Yetkileri"), CihazSayfasi), "GecisYetkiButon");
    auto *altSatir = new QHBoxLayout;
    altSatir->addWidget(CihazNavigator);
    altSatir->addStretch(1);
    altSatir->addWidget(BaglantiTestButon);
    altSatir->addWidget(CihazAyarButon);
    altSatir->addWidget(GecisYetkiButon);
    auto *cihazDuzen = new QVBoxLayout(CihazSayfasi);
    cihazDuzen->addWidget(VeritabaniLabel);
    cihazDuzen->addWidget(CihazGrid, 1);
    cihazDuzen->addLayout(altSatir);
    SayfaKontrol->addTab(CihazSayfasi, QStringLiteral("Cihaz Ayarları"));

    // "Kayıt Ayarları": where punches go and what follows a download.
    KayitSayfasi = Adli(new QWidget, "KayitSayfasi");
    TabloKayitBox =
        Adli(new QCheckBox(QStringLiteral("Hareketleri doğrudan veritabanına kaydet"), KayitSayfasi), "TabloKayitBox");
    DosyaGrup =
        Adli(new QGroupBox(QStringLiteral(" Kayıtları aktarmak istediğiniz metin belgesini seçiniz  "), KayitSayfasi),
             "DosyaGrup");
    auto *dosyaEtiketi = Adli(new QLabel(QStringLiteral("Kayıt Dosyası :"), DosyaGrup), "KayitDosyasiLabel");
    KayitDosyasiEdit = Adli(new QLineEdit(DosyaGrup), "KayitDosyasiEdit");
    KayitDosyasiEdit->setReadOnly(true);
    dosyaEtiketi->setBuddy(KayitDosyasiEdit);
    DegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), DosyaGrup), "DegistirButon");
    auto *dosyaDuzen = new QHBoxLayout(DosyaGrup);
    dosyaDuzen->addWidget(dosyaEtiketi);
    dosyaDuzen->addWidget(KayitDosyasiEdit, 1);
    dosyaDuzen->addWidget(DegistirButon);
    SilKontrol =
        Adli(new QCheckBox(QStringLiteral("  Kayıtları aktardıktan sonra cihaz hafızasını boşalt"), KayitSayfasi),
             "SilKontrol");
    YedekAlBox = Adli(new QCheckBox(QStringLiteral("  Cihazdan hareket yedeklerini al"), KayitSayfasi), "YedekAlBox");
    TarihGrup = Adli(new QGroupBox(KayitSayfasi), "TarihGrup");
    YedekBaslangicEdit = Adli(new DateEdit(TarihGrup), "YedekBaslangicEdit");
    YedekBitisEdit = Adli(new DateEdit(TarihGrup), "YedekBitisEdit");
    auto *baslangicEtiketi = Adli(new QLabel(QStringLiteral("Tarihinden : "), TarihGrup), "YedekBaslangicLabel");
    auto *bitisEtiketi = Adli(new QLabel(QStringLiteral("Tarihine : "), TarihGrup), "YedekBitisLabel");
    baslangicEtiketi->setBuddy(YedekBaslangicEdit);
    bitisEtiketi->setBuddy(YedekBitisEdit);
    auto *tarihDuzen = new QHBoxLayout(TarihGrup);
    tarihDuzen->addWidget(baslangicEtiketi);
    tarihDuzen->addWidget(YedekBaslangicEdit);
    tarihDuzen->addSpacing(12);
    tarihDuzen->addWidget(bitisEtiketi);
    tarihDuzen->addWidget(YedekBitisEdit);
    tarihDuzen->addStretch(1);
    auto *kayitDuzen = new QVBoxLayout(KayitSayfasi);
    kayitDuzen->addWidget(TabloKayitBox);
    kayitDuzen->addWidget(DosyaGrup);
    kayitDuzen->addWidget(SilKontrol);
    kayitDuzen->addWidget(YedekAlBox);
    kayitDuzen->addWidget(TarihGrup);
    kayitDuzen->addStretch(1);
    SayfaKontrol->addTab(KayitSayfasi, QStringLiteral("Kayıt Ayarları"));

    CikisButon = Adli(new QPushButton(QStringLiteral("Çıkış"), this), "CikisButon");
    auto *cikisSatiri = new QHBoxLayout;
    cikisSatiri->addStretch(1);
    cikisSatiri->addWidget(CikisButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(SayfaKontrol, 1);
    duzen->addLayout(cikisSatiri);
    resize(1100, 480);

    m_calistirici = Adli(new BackgroundRunner(this), "Calistirici");
    m_calistirici->setInputs({CihazGrid, CihazNavigator, BaglantiTestButon, CihazAyarButon, GecisYetkiButon});
    connect(m_calistirici, &BackgroundRunner::finished, this, [this] {
        auto sonra = std::move(m_sonra);
        m_sonra = nullptr;
        if (sonra)
            sonra();
    });

    connect(CikisButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(BaglantiTestButon, &QPushButton::clicked, this, &TAyarlarForm::BaglantiTest);
    connect(CihazAyarButon, &QPushButton::clicked, this, &TAyarlarForm::CihazAyarlari);
    connect(GecisYetkiButon, &QPushButton::clicked, this, &TAyarlarForm::GecisYetkileri);
    connect(DegistirButon, &QPushButton::clicked, this, &TAyarlarForm::Degistir);
    // The settings are written at the user's click; a change made by the window itself is not one.
    connect(TabloKayitBox, &QCheckBox::clicked, this, [this](bool secili) {
        ayar.TabloKayitKutusu = secili ? 1 : 0;
        iniYaz(QStringLiteral("TabloKayit"), ayar.TabloKayitKutusu);
    });
    connect(TabloKayitBox, &QCheckBox::toggled, this, [this](bool secili) { DosyaGrup->setVisible(!secili); });
    connect(SilKontrol, &QCheckBox::clicked, this, [this](bool secili) {
        rl::SilKontrol = secili;
        iniYaz(QStringLiteral("silkontrol"), secili ? 1 : 0);
    });
    connect(YedekAlBox, &QCheckBox::toggled, this, [this](bool secili) {
        YedektenOku = secili;
        TarihGrup->setVisible(secili);
    });
    connect(YedekBaslangicEdit, &DateEdit::valueChanged, this, [](const QDate &d) { YedekBaslangicTarihi = d; });
    connect(YedekBitisEdit, &DateEdit::valueChanged, this, [](const QDate &d) { YedekBitisTarihi = d; });
}

TAyarlarForm::~TAyarlarForm()
{
    // A connection still being made ends before the window's parts go.
    delete m_calistirici;
}

void TAyarlarForm::showEvent(QShowEvent *event)
{
    FormShow();
    FormBase::showEvent(event);
}

void TAyarlarForm::FormShow()
{
    CihazListesiDeposu depo(m_datalar.Baglanti());
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        depo.KullaniciSecimleriniTemizle();
    }
    SayfaKontrol->setTabVisible(SayfaKontrol->indexOf(KayitSayfasi), ayar.QBProje != 1);

    const DbSettings &b = m_datalar.baglantiAyarlari();
    QString etiket = QStringLiteral(" Veritabanı : ") + b.database;
    if (b.host.toLower() != QLatin1String("localhost"))
        etiket += QStringLiteral("@") + b.host;
    VeritabaniLabel->setText(etiket);

    depo.IslemDurumlariniTemizle();
    QString hata;
    const bool acikti = CihazTable.isOpen();
    if (!(acikti ? CihazTable.refresh(&hata) : CihazTable.open(&hata)))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
    else if (!acikti) // insert and edit open the name for typing
        CihazNavigator->setGrid(CihazGrid, CihazTable.fieldIndex(QStringLiteral("cihazadi")));

    KayitDosyasiEdit->setText(DosyaYolu(ayar.Dosya, ProgramFolder::path()));
    TabloKayitBox->setChecked(ayar.TabloKayitKutusu == 1);
    DosyaGrup->setVisible(!TabloKayitBox->isChecked());
    SilKontrol->setChecked(rl::SilKontrol);
    YedekAlBox->setChecked(YedektenOku);
    TarihGrup->setVisible(YedektenOku);
    YedekBaslangicEdit->setValue(YedekBaslangicTarihi);
    YedekBitisEdit->setValue(YedekBitisTarihi);
}

void TAyarlarForm::iniYaz(const QString &anahtar, int deger)
{
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    if (!ini.writeInteger(kAyarlar, anahtar, deger))
        Mesaj::hata(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ini.fileName()), QStringLiteral("UYARI"), this);
}

void TAyarlarForm::CihazEkle()
{
    QString hata;
    // The row being typed is saved first: the new number and letter follow the saved ones.
    if (!CihazTable.postPending(&hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    QVariantMap degerler;
    if (!CihazListesiDeposu(m_datalar.Baglanti()).YeniCihazDegerleri(&degerler, &hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    const int satir = CihazTable.appendRow();
    if (satir < 0)
        return;
    for (auto it = degerler.cbegin(); it != degerler.cend(); ++it)
        CihazTable.setValue(satir, it.key(), it.value());
    CihazNavigator->duzenle();
}

void TAyarlarForm::CihazSil()
{
    const int satir = CihazTable.currentRow();
    if (satir < 0)
        return;
    if (!Mesaj::soru(QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz ?"), QStringLiteral("UYARI"), false,
                     this))
        return;
    QString hata;
    if (!CihazTable.deleteRow(satir, &hata))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
}

bool TAyarlarForm::mevcutCihaz(CihazKaydi *cihaz) const
{
    const int satir = CihazTable.currentRow();
    if (satir < 0 || CihazTable.isInserted(satir))
        return false;
    *cihaz = CihazKaydiOku([this, satir](const QString &alan) { return CihazTable.value(satir, alan); });
    return true;
}

void TAyarlarForm::calistir(std::function<void()> is, std::function<void()> sonra)
{
    m_sonra = std::move(sonra);
    if (!m_calistirici->start([is = std::move(is)](RunContext &) {
            is();
            return true;
        }))
        m_sonra = nullptr;
}

void TAyarlarForm::BaglantiTest()
{
    QString hata;
    if (!CihazTable.postPending(&hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    CihazKaydi cihaz;
    if (!mevcutCihaz(&cihaz))
        return;
    CihazListesiDeposu(m_datalar.Baglanti()).IslemDurumlariniTemizle();
    CihazTable.refresh();
    if (!alanYaz(cihaz.id, QStringLiteral("IslemDurum"), kKontrolEdiliyor))
        return;
    auto sonuc = std::make_shared<bool>(false);
    calistir(
        [cihaz, sonuc] { *sonuc = rl::BaglantiTesti(cihaz); },
        [this, id = cihaz.id, sonuc] { alanYaz(id, QStringLiteral("IslemDurum"), *sonuc ? kKuruldu : kKurulamadi); });
}

void TAyarlarForm::baglanipAc(BaglantiKur baglan, PencereAc ac)
{
    QString hata;
    CihazKaydi cihaz;
    if (!CihazTable.postPending(&hata) || !mevcutCihaz(&cihaz))
        return;
    // Connecting may wait for a terminal that does not answer: on the worker. A failure opens
    // nothing.
    auto baglanti = std::make_shared<std::unique_ptr<CihazBaglantisi>>();
    calistir([cihaz, baglanti, baglan = std::move(baglan)] { *baglanti = baglan(cihaz); },
             [cihaz, baglanti, ac = std::move(ac)] {
                 if (*baglanti)
                     ac(std::move(*baglanti), cihaz);
             });
}

bool TAyarlarForm::alanYaz(qint64 id, const QString &alan, const QVariant &deger)
{
    const int satir = CihazTable.locate(QStringLiteral("id"), id);
    if (satir < 0)
        return false;
    QString hata;
    CihazTable.setValue(satir, alan, deger);
    if (!CihazTable.post(satir, &hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return false;
    }
    return true;
}

void TAyarlarForm::CihazAyarlari()
{
    baglanipAc([](const CihazKaydi &c) { return CihazBaglantisi::Baglan(c); },
               [this](std::unique_ptr<CihazBaglantisi> b, const CihazKaydi &cihaz) {
                   TCihazAyarForm form(std::make_unique<CihazAyarMotoru>(std::move(b)), cihaz, this);
                   // A new address the terminal took is kept in its row.
                   form.IpAdresiKaydedildi = [this, id = cihaz.id](const QString &ip) {
                       alanYaz(id, QStringLiteral("ipadres"), ip);
                   };
                   form.exec();
               });
}

void TAyarlarForm::GecisYetkileri()
{
    baglanipAc([](const CihazKaydi &c) { return CihazBaglantisi::QBBaglan(c); },
               [this](std::unique_ptr<CihazBaglantisi> b, const CihazKaydi &) {
                   TGecisYetkiForm form(b->QB(), this);
                   form.exec();
               });
}

void TAyarlarForm::Degistir()
{
    const QString metin = KayitDosyasiEdit->text().trimmed();
    QString baslangic = metin;
    if (metin.isEmpty() || !QFileInfo::exists(metin))
        baslangic = ProgramFolder::file(QStringLiteral("Hareketler"));
    const QString secilen = DosyaSecimi::kaydet(this, QStringLiteral("Kayıt Dosyası"), baslangic,
                                                QStringLiteral("Metin Belgesi (*.txt);;Tüm Dosyalar (*)"));
    if (secilen.isEmpty())
        return;
    KayitDosyasiEdit->setText(secilen);
    ayar.Dosya = secilen;
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    if (!ini.writeString(kAyarlar, QStringLiteral("Dosya"), secilen))
        Mesaj::hata(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ini.fileName()), QStringLiteral("UYARI"), this);
}

} // namespace rl
