/*
 * Builds and runs the settings window: a terminal tab edited through CihazTable, a tab for where
 * punches go, a personnel tab over KullaniciTable and a message tab over a read-only MesajTable.
 * FormShow reloads all of it from ayar and the shared globals each time the window appears. The
 * boxes write their state back to those globals and, on a user's click, to Ayarlar.ini. Terminal
 * work that may wait for a device runs on m_calistirici, and its follow-up is kept in m_sonra
 * until the finished signal. Personnel jobs are built by AyarlarPersonelDeposu and handed to a
 * TCihazSecimForm, while synchronisation has its own runner.
 */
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
#include "transfer/AyarlarPersonelDeposu.h"
#include "transfer/CihazAyarMotoru.h"
#include "transfer/CihazAyarUnit.h"
#include "transfer/CihazBaglantisi.h"
#include "transfer/CihazListesiDeposu.h"
#include "transfer/CihazPersonelUnit.h"
#include "transfer/CihazSecimUnit.h"
#include "transfer/EsitleUnit.h"
#include "transfer/GecisYetkiUnit.h"
#include "transfer/GrupAtaUnit.h"
#include "transfer/HareketKanal.h"
#include "transfer/PersonelEsitle.h"
#include "transfer/PersonelVeritabaniSecimUnit.h"
#include "transfer/VeritabaniAyarUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace rl {

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
// The three texts the İşlem Durumu column shows during and after a connection test.
const QString kKontrolEdiliyor = QStringLiteral("Kontrol Ediliyor");
const QString kKuruldu = QStringLiteral("Bağlantı Kuruldu");
const QString kKurulamadi = QStringLiteral("Bağlantı Kurulamadı");

// Number codes of the terminal table are shown through lookups: the port lookup maps 1 to 10 to
// COM1 to COM10, and the speed lookup maps the five listed baud rates to themselves. CihazHarf,
// portno, baudrate and baglan are hidden.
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

// Each dataset is built with its SELECT over Tdatalar's connection name; MesajTable starts with
// every person, and MesajPersonelSecimButonClick narrows it later.
TAyarlarForm::TAyarlarForm(Tdatalar &datalar, QWidget *parent)
    : FormBase(parent), CihazTable(QStringLiteral("CihazTable"), Tdatalar::BaglantiAdi, CihazListesiDeposu::ListeSql()),
      KullaniciTable(QStringLiteral("KullaniciTable"), Tdatalar::BaglantiAdi, AyarlarPersonelDeposu::KullaniciSql()),
      MesajTable(QStringLiteral("MesajTable"), Tdatalar::BaglantiAdi,
                 AyarlarPersonelDeposu::MesajListesiSql(QString())),
      m_datalar(datalar)
{
    setObjectName(QStringLiteral("AyarlarForm"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    CihazTable.setParent(this);
    // The table name and key let edited rows be written back to cihaz_liste by id.
    CihazTable.setTableName(QStringLiteral("cihaz_liste"));
    CihazTable.setPrimaryKey(QStringLiteral("id"));
    // The connection text is rebuilt before every save of a row.
    CihazTable.beforePost = [](DatasetModel &d, int satir, QString *) {
        const CihazKaydi c = CihazKaydiOku([&d, satir](const QString &alan) { return d.value(satir, alan); });
        // BaglantiBilgisi is set only when Tdatalar::BaglantiBilgisi gives a value; otherwise the
        // column keeps what it had, and the save goes on either way.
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
    // Insert and delete are taken over so a new row gets its starting values and a delete asks
    // first.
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
    // This member is the check box; rl::SilKontrol is the global flag it mirrors.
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
    SayfaKontrol->addTab(personelSayfasiKur(), QStringLiteral("Personel İşlemleri"));
    SayfaKontrol->addTab(mesajSayfasiKur(), QStringLiteral("Mesaj İşlemleri"));

    CikisButon = Adli(new QPushButton(QStringLiteral("Çıkış"), this), "CikisButon");
    auto *cikisSatiri = new QHBoxLayout;
    cikisSatiri->addStretch(1);
    cikisSatiri->addWidget(CikisButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(SayfaKontrol, 1);
    duzen->addLayout(cikisSatiri);
    resize(1100, 480);

    // Runs the connection jobs of the terminal page; the inputs handed to it are that page's
    // widgets only.
    m_calistirici = Adli(new BackgroundRunner(this), "Calistirici");
    m_calistirici->setInputs({CihazGrid, CihazNavigator, BaglantiTestButon, CihazAyarButon, GecisYetkiButon});
    connect(m_calistirici, &BackgroundRunner::finished, this, [this] {
        // m_sonra is moved out and cleared before it runs, so a follow-up that starts another job
        // can set a fresh m_sonra without it being wiped.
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
    // toggled, unlike clicked, also fires when FormShow sets the box, so the file group's
    // visibility always follows the tick.
    connect(TabloKayitBox, &QCheckBox::toggled, this, [this](bool secili) { DosyaGrup->setVisible(!secili); });
    connect(SilKontrol, &QCheckBox::clicked, this, [this](bool secili) {
        // rl:: names the global flag, since SilKontrol alone means the check box member here.
        rl::SilKontrol = secili;
        iniYaz(QStringLiteral("silkontrol"), secili ? 1 : 0);
    });
    // YedektenOku follows every toggle, FormShow's included, and is never written to the ini.
    connect(YedekAlBox, &QCheckBox::toggled, this, [this](bool secili) {
        YedektenOku = secili;
        TarihGrup->setVisible(secili);
    });
    // The backup range is kept outside the window, and FormShow loads it back into the editors.
    connect(YedekBaslangicEdit, &DateEdit::valueChanged, this, [](const QDate &d) { YedekBaslangicTarihi = d; });
    connect(YedekBitisEdit, &DateEdit::valueChanged, this, [](const QDate &d) { YedekBitisTarihi = d; });
}

TAyarlarForm::~TAyarlarForm()
{
    // A connection still being made ends before the window's parts go.
    delete m_calistirici;
}

// FormShow runs before the base class's handling, on every showing and not only the first.
void TAyarlarForm::showEvent(QShowEvent *event)
{
    FormShow();
    FormBase::showEvent(event);
}

void TAyarlarForm::FormShow()
{
    CihazListesiDeposu depo(m_datalar.Baglanti());
    // KullaniciSecimleriniTemizle runs only on this window object's first showing.
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        depo.KullaniciSecimleriniTemizle();
    }
    // With QBProje 1 the record and message tabs are hidden; any other value shows them.
    SayfaKontrol->setTabVisible(SayfaKontrol->indexOf(KayitSayfasi), ayar.QBProje != 1);
    SayfaKontrol->setTabVisible(SayfaKontrol->indexOf(MesajSayfasi), ayar.QBProje != 1);

    const DbSettings &b = m_datalar.baglantiAyarlari();
    QString etiket = QStringLiteral(" Veritabanı : ") + b.database;
    // The host is added only when it is not localhost in any letter case, e.g. " Veritabanı :
    // personel@sunucu".
    if (b.host.toLower() != QLatin1String("localhost"))
        etiket += QStringLiteral("@") + b.host;
    VeritabaniLabel->setText(etiket);

    depo.IslemDurumlariniTemizle();
    QString hata;
    const bool acikti = CihazTable.isOpen();
    // The first showing opens the table and later ones refresh it; on an error the message is
    // shown and the rest of the form still loads.
    if (!(acikti ? CihazTable.refresh(&hata) : CihazTable.open(&hata)))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
    else if (!acikti) // insert and edit open the name for typing
        CihazNavigator->setGrid(CihazGrid, CihazTable.fieldIndex(QStringLiteral("cihazadi")));

    // The edit shows the resolved path, while ayar.Dosya keeps the text as read.
    KayitDosyasiEdit->setText(DosyaYolu(ayar.Dosya, ProgramFolder::path()));
    // Setting the boxes fires toggled, not clicked, so nothing here is written to Ayarlar.ini.
    TabloKayitBox->setChecked(ayar.TabloKayitKutusu == 1);
    DosyaGrup->setVisible(!TabloKayitBox->isChecked());
    SilKontrol->setChecked(rl::SilKontrol);
    YedekAlBox->setChecked(YedektenOku);
    TarihGrup->setVisible(YedektenOku);
    YedekBaslangicEdit->setValue(YedekBaslangicTarihi);
    YedekBitisEdit->setValue(YedekBitisTarihi);

    // Rebuilt on each showing so a changed PersonelBilgiKilitle takes effect.
    kullaniciSutunlari(ayar.PersonelBilgiKilitle);
    kullanicilariYenile();
    // The send boxes return to their defaults each time: personnel and fingerprints on, faces off,
    // as in GonderimSecenekleri.
    PersonelBilgiBox->setChecked(true);
    ParmakIziBox->setChecked(true);
    YuzKayitBox->setChecked(false);
}

// Writes one [Ayarlar] integer to the program folder's Ayarlar.ini; on a failed write the error is
// shown, and the value already set in ayar stays.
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
    // YeniCihazDegerleri supplies the new row's field values, which are applied after appendRow.
    if (!CihazListesiDeposu(m_datalar.Baglanti()).YeniCihazDegerleri(&degerler, &hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    const int satir = CihazTable.appendRow();
    // A negative row means no row was added; nothing is shown.
    if (satir < 0)
        return;
    for (auto it = degerler.cbegin(); it != degerler.cend(); ++it)
        CihazTable.setValue(satir, it.key(), it.value());
    // Puts the navigator into editing so the new row is ready for typing.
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

// A row not yet saved counts as no current terminal, the same as an empty table.
bool TAyarlarForm::mevcutCihaz(CihazKaydi *cihaz) const
{
    const int satir = CihazTable.currentRow();
    if (satir < 0 || CihazTable.isInserted(satir))
        return false;
    *cihaz = CihazKaydiOku([this, satir](const QString &alan) { return CihazTable.value(satir, alan); });
    return true;
}

// Only one follow-up is held, and a new call replaces a pending one. When start refuses the job,
// the follow-up is dropped and never runs.
void TAyarlarForm::calistir(std::function<void()> is, std::function<void()> sonra)
{
    m_sonra = std::move(sonra);
    // The work always reports success to the runner; its own result travels through what the
    // lambdas capture.
    if (!m_calistirici->start([is = std::move(is)](RunContext &) {
            is();
            return true;
        }))
        m_sonra = nullptr;
}

void TAyarlarForm::BaglantiTest()
{
    QString hata;
    // The row being typed is saved first, so the test uses what the user sees.
    if (!CihazTable.postPending(&hata)) {
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
        return;
    }
    CihazKaydi cihaz;
    if (!mevcutCihaz(&cihaz))
        return;
    // The old statuses are cleared and the table refreshed before this terminal's row is marked as
    // being checked.
    CihazListesiDeposu(m_datalar.Baglanti()).IslemDurumlariniTemizle();
    CihazTable.refresh();
    if (!alanYaz(cihaz.id, QStringLiteral("IslemDurum"), kKontrolEdiliyor))
        return;
    // The result is shared between the worker's job and the follow-up. The follow-up finds the row
    // again by id, because the table may have been refreshed in between.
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
    // The connection sits in a shared slot, so the worker can fill it and the follow-up can move
    // it into the window that opens.
    calistir([cihaz, baglanti, baglan = std::move(baglan)] { *baglanti = baglan(cihaz); },
             [cihaz, baglanti, ac = std::move(ac)] {
                 if (*baglanti)
                     ac(std::move(*baglanti), cihaz);
             });
}

// Sets one field of the row with this id and saves it at once. A row no longer in the table gives
// false with no message; a failed save shows its error.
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
                   // The connection is moved into a new CihazAyarMotoru that is handed to the
                   // form.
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
                   // b stays alive until the dialog closes, because the lambda holds it for the
                   // whole exec.
                   TGecisYetkiForm form(b->QB(), this);
                   form.exec();
               });
}

void TAyarlarForm::Degistir()
{
    const QString metin = KayitDosyasiEdit->text().trimmed();
    QString baslangic = metin;
    // An empty or missing path starts the dialog at Hareketler in the program folder.
    if (metin.isEmpty() || !QFileInfo::exists(metin))
        baslangic = ProgramFolder::file(QStringLiteral("Hareketler"));
    const QString secilen = DosyaSecimi::kaydet(this, QStringLiteral("Kayıt Dosyası"), baslangic,
                                                QStringLiteral("Metin Belgesi (*.txt);;Tüm Dosyalar (*)"));
    // Cancelling the dialog changes nothing.
    if (secilen.isEmpty())
        return;
    KayitDosyasiEdit->setText(secilen);
    // ayar.Dosya and the ini take the path exactly as the dialog returned it.
    ayar.Dosya = secilen;
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    if (!ini.writeString(kAyarlar, QStringLiteral("Dosya"), secilen))
        Mesaj::hata(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ini.fileName()), QStringLiteral("UYARI"), this);
}

} // namespace rl

// ---- "Personel İşlemleri" -------------------------------------------------------------------

namespace rl {

// Builds the personnel tab and its synchronisation runner; FormShow later sets the columns' locked
// state.
QWidget *TAyarlarForm::personelSayfasiKur()
{
    PersonelSayfasi = Adli(new QWidget, "PersonelSayfasi");
    KullaniciTable.setParent(this);
    KullaniciTable.setTableName(QStringLiteral("cihaz_personel"));
    KullaniciTable.setPrimaryKey(QStringLiteral("id"));
    KullaniciGrid = Adli(new DataGrid(PersonelSayfasi), "KullaniciGrid");
    // The columns start unlocked; FormShow applies PersonelBilgiKilitle.
    kullaniciSutunlari(false);
    KullaniciGrid->setModel(&KullaniciTable);
    KullaniciGrid->setFilterRowVisible(false);
    KullaniciGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole-row extended selection feeds seciliNumaralar, whose two-or-more rule decides between
    // the selected and the ticked users.
    KullaniciGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KullaniciGrid->view()->horizontalHeader()->setStretchLastSection(true);
    KullaniciNavigator = Adli(new DatasetNavigator(PersonelSayfasi), "KullaniciNavigator");
    KullaniciNavigator->setDataset(&KullaniciTable);
    KullaniciNavigator->setGrid(KullaniciGrid);
    KullaniciNavigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                           DatasetNavigator::Kaydet | DatasetNavigator::Vazgec |
                                           DatasetNavigator::Yenile);
    // A tick is saved the moment it changes.
    connect(&KullaniciTable, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &sol, const QModelIndex &sag) {
                const int secim = KullaniciTable.fieldIndex(QStringLiteral("Secim"));
                // Changes outside the Secim column are left for the navigator's own save.
                if (secim < sol.column() || secim > sag.column())
                    return;
                const int satir = sol.row();
                // Unmodified rows and rows still being inserted are not saved here; a new row
                // waits for its own save.
                if (!KullaniciTable.isModified(satir) || KullaniciTable.isInserted(satir))
                    return;
                // The save is deferred to the event loop so it does not run inside the model's own
                // dataChanged. By then the row may be gone or already saved, so the conditions are
                // checked again.
                QTimer::singleShot(0, this, [this, satir] {
                    QString hata;
                    if (satir < KullaniciTable.recordCount() && KullaniciTable.isModified(satir) &&
                        !KullaniciTable.post(satir, &hata))
                        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
                });
            });

    KullaniciMenu = Adli(new QMenu(KullaniciGrid), "KullaniciMenu");
    TumunuSecMenu = Adli(KullaniciMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecMenu");
    TumunuKaldirMenu = Adli(KullaniciMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirMenu");
    DigerleriniSecMenu = Adli(KullaniciMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecMenu");
    // The popup appears at the click point, mapped from the viewport's coordinates.
    KullaniciGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(KullaniciGrid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { KullaniciMenu->popup(KullaniciGrid->view()->viewport()->mapToGlobal(p)); });
    connect(TumunuSecMenu, &QAction::triggered, this, &TAyarlarForm::TumunuSec);
    connect(TumunuKaldirMenu, &QAction::triggered, this, &TAyarlarForm::TumunuKaldir);
    connect(DigerleriniSecMenu, &QAction::triggered, this, &TAyarlarForm::DigerleriniSec);

    CihazdanAlButon = Adli(new QPushButton(QStringLiteral("Cihazdan Al <<"), PersonelSayfasi), "CihazdanAlButon");
    IsimleriEsitleButon =
        Adli(new QPushButton(QStringLiteral("Personel Eşitle"), PersonelSayfasi), "IsimleriEsitleButon");
    EsitleBar = Adli(new QProgressBar(PersonelSayfasi), "EsitleBar");
    EsitleBar->setVisible(false);
    GonderButon = Adli(new QPushButton(QStringLiteral("Gönder   >>"), PersonelSayfasi), "GonderButon");
    PersonelBilgiBox = Adli(new QCheckBox(QStringLiteral("Personel Bilgileri"), PersonelSayfasi), "PersonelBilgiBox");
    ParmakIziBox = Adli(new QCheckBox(QStringLiteral("Parmak İzleri"), PersonelSayfasi), "ParmakIziBox");
    YuzKayitBox = Adli(new QCheckBox(QStringLiteral("Yüz Kayıtları"), PersonelSayfasi), "YuzKayitBox");
    CihazlardanSilButon =
        Adli(new QPushButton(QStringLiteral("Cihazlardan Sil"), PersonelSayfasi), "CihazlardanSilButon");
    BilgisayardanSilButon =
        Adli(new QPushButton(QStringLiteral("Bilgisayardan Sil"), PersonelSayfasi), "BilgisayardanSilButon");
    PersonelSecimButon =
        Adli(new QPushButton(QStringLiteral("Personel Seçimi"), PersonelSayfasi), "PersonelSecimButon");
    GrupAtaButon = Adli(new QPushButton(QStringLiteral("Grup Ata"), PersonelSayfasi), "GrupAtaButon");
    VeritabaniAyarButon = Adli(new QPushButton(QStringLiteral("Ayarlar"), PersonelSayfasi), "VeritabaniAyarButon");

    auto *gonderGrup = Adli(new QGroupBox(PersonelSayfasi), "GonderGrup");
    auto *gonderDuzen = new QVBoxLayout(gonderGrup);
    gonderDuzen->addWidget(GonderButon);
    gonderDuzen->addWidget(PersonelBilgiBox);
    gonderDuzen->addWidget(ParmakIziBox);
    gonderDuzen->addWidget(YuzKayitBox);
    auto *sag = new QVBoxLayout;
    sag->addWidget(CihazdanAlButon);
    sag->addWidget(IsimleriEsitleButon);
    sag->addWidget(EsitleBar);
    sag->addSpacing(8);
    sag->addWidget(gonderGrup);
    sag->addWidget(CihazlardanSilButon);
    sag->addWidget(BilgisayardanSilButon);
    sag->addSpacing(8);
    sag->addWidget(PersonelSecimButon);
    sag->addWidget(GrupAtaButon);
    sag->addStretch(1);
    sag->addWidget(VeritabaniAyarButon);
    auto *sol = new QVBoxLayout;
    sol->addWidget(KullaniciGrid, 1);
    sol->addWidget(KullaniciNavigator);
    auto *duzen = new QHBoxLayout(PersonelSayfasi);
    duzen->addLayout(sol, 1);
    duzen->addLayout(sag);

    // This runner uses its own database connection by name and drives the progress bar.
    // IsimleriEsitleButon is its stop button and is left out of the inputs.
    m_esitleCalistirici = Adli(new BackgroundRunner(this), "EsitleCalistirici");
    m_esitleCalistirici->setConnection(Tdatalar::BaglantiAdi);
    m_esitleCalistirici->setProgressBar(EsitleBar);
    m_esitleCalistirici->setStopButton(IsimleriEsitleButon);
    m_esitleCalistirici->setInputs({KullaniciGrid, KullaniciNavigator, CihazdanAlButon, GonderButon,
                                    CihazlardanSilButon, BilgisayardanSilButon, PersonelSecimButon, GrupAtaButon,
                                    VeritabaniAyarButon});
    setRunner(m_esitleCalistirici);
    connect(m_esitleCalistirici, &BackgroundRunner::started, EsitleBar, [this] { EsitleBar->setVisible(true); });
    connect(m_esitleCalistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        EsitleBar->setVisible(false);
        // The list is reloaded after every run, whatever its outcome.
        kullanicilariYenile();
        // No message is shown while kapanisBekliyor() is true.
        if (!r.ok && !kapanisBekliyor())
            Mesaj::hata(r.error, QStringLiteral("UYARI"), this);
    });

    connect(CihazdanAlButon, &QPushButton::clicked, this, &TAyarlarForm::CihazdanAlButonClick);
    connect(IsimleriEsitleButon, &QPushButton::clicked, this, [this] {
        if (!m_esitleCalistirici->isRunning()) // while it runs the button stops it
            IsimleriEsitleButonClick();
    });
    connect(GonderButon, &QPushButton::clicked, this, &TAyarlarForm::GonderButonClick);
    connect(CihazlardanSilButon, &QPushButton::clicked, this, &TAyarlarForm::CihazlardanSilButonClick);
    connect(BilgisayardanSilButon, &QPushButton::clicked, this, &TAyarlarForm::BilgisayardanSilButonClick);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TAyarlarForm::PersonelSecimButonClick);
    connect(GrupAtaButon, &QPushButton::clicked, this, &TAyarlarForm::GrupAtaButonClick);
    connect(VeritabaniAyarButon, &QPushButton::clicked, this, &TAyarlarForm::VeritabaniAyarButonClick);
    return PersonelSayfasi;
}

// kilitli makes the number, name, card and password columns read-only; the tick, permission,
// authority and group columns stay editable.
void TAyarlarForm::kullaniciSutunlari(bool kilitli)
{
    KullaniciGrid->setColumns({
        GridColumn(QStringLiteral("Secim"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).width(40),
        GridColumn(QStringLiteral("id"), QStringLiteral("S.No")).hide(),
        GridColumn(QStringLiteral("PersonelNo"), QStringLiteral("Per.ID")).readOnly(kilitli).width(90),
        GridColumn(QStringLiteral("isim"), QStringLiteral("Personel Adı")).readOnly(kilitli).width(200),
        GridColumn(QStringLiteral("IzinDurum"), QStringLiteral("İzin Durumu"))
            .lookup({{1, QStringLiteral("İzinli")}, {2, QStringLiteral("Yasaklı")}})
            .width(90),
        GridColumn(QStringLiteral("Yetki"), QStringLiteral("Yetki"))
            .lookup({{0, QStringLiteral("Kullanıcı")},
                     {1, QStringLiteral("Kayıtçı")},
                     {2, QStringLiteral("Yetkili")},
                     {3, QStringLiteral("Supervisor")}})
            .width(90),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly(kilitli).width(110),
        GridColumn(QStringLiteral("Sifre"), QStringLiteral("Şifre")).readOnly(kilitli).width(70),
        GridColumn(QStringLiteral("GrupNo"), QStringLiteral("Geçiş Grup No")).width(90),
    });
}

void TAyarlarForm::kullanicilariYenile()
{
    QString hata;
    const bool tamam = KullaniciTable.isOpen() ? KullaniciTable.refresh(&hata) : KullaniciTable.open(&hata);
    if (!tamam)
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
}

// Shows hata when tamam is false and passes tamam through, so a step and its error check fit in
// one if.
bool TAyarlarForm::sonuc(bool tamam, const QString &hata)
{
    if (!tamam)
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
    return tamam;
}

// Selected view rows are mapped to source rows first, since the grid's order may differ from the
// table's.
QStringList TAyarlarForm::seciliNumaralar() const
{
    QStringList l;
    for (const QModelIndex &i : KullaniciGrid->view()->selectionModel()->selectedRows())
        l << KullaniciTable.value(KullaniciGrid->sourceRow(i.row()), QStringLiteral("PersonelNo")).toString();
    return l;
}

void TAyarlarForm::TumunuSec()
{
    QString hata;
    // postPending runs first so an edit being typed is not lost under the bulk update; if it
    // fails, the update is skipped and the error shown. The next two handlers work the same way.
    if (sonuc(KullaniciTable.postPending(&hata) && AyarlarPersonelDeposu(m_datalar.Baglanti()).TumunuSec(&hata), hata))
        kullanicilariYenile();
}

void TAyarlarForm::TumunuKaldir()
{
    QString hata;
    if (sonuc(KullaniciTable.postPending(&hata) && AyarlarPersonelDeposu(m_datalar.Baglanti()).TumunuKaldir(&hata),
              hata))
        kullanicilariYenile();
}

void TAyarlarForm::DigerleriniSec()
{
    QString hata;
    if (sonuc(KullaniciTable.postPending(&hata) && AyarlarPersonelDeposu(m_datalar.Baglanti()).DigerleriniSec(&hata),
              hata))
        kullanicilariYenile();
}

// Opens the terminal picker for job kind mod with its input, then reloads the users once the
// picker closes.
void TAyarlarForm::isiAc(int mod, PersonelIsGirdisi girdi)
{
    TCihazSecimForm f(m_datalar, this);
    f.setIslemTipi(mod);
    f.setGirdi(std::move(girdi));
    f.exec();
    kullanicilariYenile();
}

void TAyarlarForm::GonderButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    GonderimSecenekleri s;
    s.personel = PersonelBilgiBox->isChecked();
    s.parmak = ParmakIziBox->isChecked();
    s.yuz = YuzKayitBox->isChecked();
    PersonelIsGirdisi girdi;
    // A failed build is shown as a warning and no picker opens.
    if (!AyarlarPersonelDeposu(m_datalar.Baglanti()).GonderimGirdisi(seciliNumaralar(), s, &girdi, &hata)) {
        Mesaj::uyari(hata, QStringLiteral("UYARI"), this);
        return;
    }
    isiAc(PersonelGonder, std::move(girdi));
}

void TAyarlarForm::CihazlardanSilButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    if (!Mesaj::soru(QStringLiteral("Seçilen personelleri seçilen cihazlardan silmek istediğinize emin misiniz?"),
                     QStringLiteral("UYARI"), false, this))
        return;
    PersonelIsGirdisi girdi;
    // Deleting from terminals takes the ticked users; the grid's selection plays no part.
    if (!AyarlarPersonelDeposu(m_datalar.Baglanti()).SilmeGirdisi(&girdi, &hata)) {
        Mesaj::uyari(hata, QStringLiteral("UYARI"), this);
        return;
    }
    isiAc(PersonelSil, std::move(girdi));
}

void TAyarlarForm::BilgisayardanSilButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    if (!Mesaj::soru(QStringLiteral("Seçilen personelleri bilgisayardan silmek istediğinize emin misiniz?"),
                     QStringLiteral("UYARI"), false, this))
        return;
    // The count is not wanted here; the list is reloaded whether the delete went through or not.
    if (!AyarlarPersonelDeposu(m_datalar.Baglanti()).VeritabanindanSil(seciliNumaralar(), nullptr, &hata))
        Mesaj::uyari(hata, QStringLiteral("UYARI"), this);
    kullanicilariYenile();
}

void TAyarlarForm::CihazdanAlButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    CihazKaydi cihaz;
    bool secildi = false;
    {
        // The picker lives in its own scope, so it is gone before the personnel form opens.
        TCihazSecimForm f(m_datalar, this);
        f.setIslemTipi(CihazSec);
        // SeciliCihaz must also succeed, so an accepted dialog without a terminal opens nothing.
        secildi = f.exec() == QDialog::Accepted && f.SeciliCihaz(&cihaz);
    }
    if (secildi) {
        TCihazPersonelForm f(m_datalar, this);
        f.SeciliCihazTipi = cihaz.CihazTipi;
        f.SeciliCihazID = cihaz.id;
        f.exec();
    }
    kullanicilariYenile();
}

void TAyarlarForm::IsimleriEsitleButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    TEsitleForm secim(this);
    if (secim.exec() != QDialog::Accepted)
        return;
    const EsitleSecenekleri s = secim.Secenekler();
    // The link settings are copied so the worker reads a fixed copy even if PersonelData changes
    // during the run.
    const tPersonelData link = PersonelData;
    // start's result is not checked; while a run is going, the button's handler never calls this
    // method.
    m_esitleCalistirici->start([s, link](RunContext &c) {
        QString h;
        // The job works on the runner's own connection, gets the stop flag and reports progress as
        // done and total.
        if (!PersonelEsitleMotoru(c.db(), link)
                 .Esitle(s, nullptr, &h, c.stopFlag(),
                         [&c](qint64 yapilan, qint64 toplam) { c.progress(yapilan, toplam); }))
            return c.fail(h);
        return true;
    });
}

void TAyarlarForm::PersonelSecimButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    QString liste;
    // Mode 1 here and 0 on the message tab; a cancel leaves the ticks unchanged.
    if (!PersonelVeritabaniSecimi::sec(this, 1, &liste))
        return;
    // The current row stays where it was.
    if (sonuc(AyarlarPersonelDeposu(m_datalar.Baglanti())
                  .SecimleriIsaretle(AyarlarPersonelDeposu::SayiListesi(liste), &hata),
              hata))
        kullanicilariYenile();
}

void TAyarlarForm::GrupAtaButonClick()
{
    QString hata;
    if (!sonuc(KullaniciTable.postPending(&hata), hata))
        return;
    TGrupAtaForm g(this);
    if (g.exec() != QDialog::Accepted)
        return;
    // GrupAta checks the group text; an empty list or a bad number comes back as a warning.
    if (!AyarlarPersonelDeposu(m_datalar.Baglanti()).GrupAta(g.SecilenListe, g.GrupNoEdit->text(), &hata)) {
        Mesaj::uyari(hata, QStringLiteral("UYARI"), this);
        return;
    }
    kullanicilariYenile();
}

void TAyarlarForm::VeritabaniAyarButonClick()
{
    TVeritabaniAyarForm f(this);
    f.exec();
}

// ---- "Mesaj İşlemleri" ----------------------------------------------------------------------

QWidget *TAyarlarForm::mesajSayfasiKur()
{
    MesajSayfasi = Adli(new QWidget, "MesajSayfasi");
    MesajTable.setParent(this);
    // The message list is only read; its rows give the card numbers of the message job.
    MesajTable.setReadOnly(true);
    MesajPersonelSecimButon =
        Adli(new QPushButton(QStringLiteral("Personel Seçimi"), MesajSayfasi), "MesajPersonelSecimButon");
    MesajGrid = Adli(new DataGrid(MesajSayfasi), "MesajGrid");
    MesajGrid->setColumns({GridColumn(QStringLiteral("ID")).hide(),
                           GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(110),
                           GridColumn(QStringLiteral("AdiSoyadi"), QStringLiteral("Adı Soyadı")).width(220)});
    MesajGrid->setModel(&MesajTable);
    MesajGrid->setFilterRowVisible(false);
    MesajGrid->view()->horizontalHeader()->setStretchLastSection(true);

    MesajEdit = Adli(new QPlainTextEdit(MesajSayfasi), "MesajEdit");
    GosterimTarihiEdit = Adli(new DateEdit(MesajSayfasi), "GosterimTarihiEdit");
    GosterimTarihiEdit->setValue(QDate::currentDate());
    GosterimSaatiEdit = Adli(new QTimeEdit(MesajSayfasi), "GosterimSaatiEdit");
    GosterimSaatiEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    // The time box starts at the current minute, with the seconds dropped.
    GosterimSaatiEdit->setTime(QTime(QTime::currentTime().hour(), QTime::currentTime().minute()));
    SimdiButon = Adli(new QPushButton(QStringLiteral("Şimdi"), MesajSayfasi), "SimdiButon");
    AktiflikSuresiEdit = Adli(new QLineEdit(QStringLiteral("60"), MesajSayfasi), "AktiflikSuresiEdit");
    GosterimSuresiEdit = Adli(new QLineEdit(QStringLiteral("30"), MesajSayfasi), "GosterimSuresiEdit");
    MesajGonderButon =
        Adli(new QPushButton(QStringLiteral("Mesajları Cihazlara Gönder >>>"), MesajSayfasi), "MesajGonderButon");

    auto *sol = new QVBoxLayout;
    sol->addWidget(MesajPersonelSecimButon);
    sol->addWidget(MesajGrid, 1);
    auto *icerikGrup = Adli(new QGroupBox(QStringLiteral("Mesaj İçeriği"), MesajSayfasi), "MesajIcerikGrup");
    auto *icerikDuzen = new QVBoxLayout(icerikGrup);
    icerikDuzen->addWidget(MesajEdit);
    auto *zaman = new QFormLayout;
    auto *saatSatiri = new QHBoxLayout;
    saatSatiri->addWidget(GosterimSaatiEdit);
    saatSatiri->addWidget(SimdiButon);
    saatSatiri->addStretch(1);
    zaman->addRow(Adli(new QLabel(QStringLiteral("Gösterim Tarihi :"), MesajSayfasi), "GosterimTarihiLabel"),
                  GosterimTarihiEdit);
    zaman->addRow(Adli(new QLabel(QStringLiteral("Gösterim Saati  :"), MesajSayfasi), "GosterimSaatiLabel"),
                  saatSatiri);
    zaman->addRow(
        Adli(new QLabel(QStringLiteral("Mesajın Aktiflik Süresi (Dakika)  :"), MesajSayfasi), "AktiflikSuresiLabel"),
        AktiflikSuresiEdit);
    zaman->addRow(
        Adli(new QLabel(QStringLiteral("Gösterilme Süresi (Saniye)  :"), MesajSayfasi), "GosterimSuresiLabel"),
        GosterimSuresiEdit);
    auto *sag = new QVBoxLayout;
    sag->addWidget(icerikGrup, 1);
    sag->addLayout(zaman);
    sag->addWidget(MesajGonderButon, 0, Qt::AlignRight);
    auto *duzen = new QHBoxLayout(MesajSayfasi);
    duzen->addLayout(sol, 1);
    duzen->addLayout(sag, 1);

    connect(MesajPersonelSecimButon, &QPushButton::clicked, this, &TAyarlarForm::MesajPersonelSecimButonClick);
    connect(SimdiButon, &QPushButton::clicked, this, &TAyarlarForm::SimdiButonClick);
    connect(MesajGonderButon, &QPushButton::clicked, this, &TAyarlarForm::MesajGonderButonClick);
    return MesajSayfasi;
}

void TAyarlarForm::MesajPersonelSecimButonClick()
{
    QString liste;
    if (!PersonelVeritabaniSecimi::sec(this, 0, &liste))
        return;
    MesajTable.setSql(AyarlarPersonelDeposu::MesajListesiSql(liste));
    QString hata;
    sonuc(MesajTable.open(&hata), hata);
}

void TAyarlarForm::SimdiButonClick()
{
    const QDateTime simdi = QDateTime::currentDateTime();
    GosterimTarihiEdit->setValue(simdi.date());
    // Takes the current time with its seconds, though the box shows only hours and minutes.
    GosterimSaatiEdit->setTime(simdi.time());
}

void TAyarlarForm::MesajGonderButonClick()
{
    QVariantList kartlar;
    // A list never opened counts as empty, and MesajGirdisi refuses an empty list.
    if (MesajTable.isOpen()) {
        // fetchAll loads every row first so recordCount covers the full list, not only the rows
        // fetched for display.
        MesajTable.fetchAll();
        for (int r = 0; r < MesajTable.recordCount(); ++r)
            kartlar << MesajTable.value(r, QStringLiteral("KartNo"));
    }
    MesajGirisi m;
    m.metin = MesajEdit->toPlainText();
    m.tarih = GosterimTarihiEdit->value();
    m.saat = GosterimSaatiEdit->time();
    m.aktifDakika = AktiflikSuresiEdit->text();
    m.gosterimSaniye = GosterimSuresiEdit->text();
    PersonelIsGirdisi girdi;
    QString hata;
    if (!AyarlarPersonelDeposu::MesajGirdisi(kartlar, m, &girdi, &hata)) {
        Mesaj::uyari(hata, QStringLiteral("UYARI"), this);
        return;
    }
    // Unlike isiAc, this does not reload the user list afterwards.
    TCihazSecimForm f(m_datalar, this);
    f.setIslemTipi(MesajGonder);
    f.setGirdi(std::move(girdi));
    f.exec();
}

} // namespace rl
