#include "terminals/TransferUnit.h"

#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/Database.h"
#include "platform/devices/HwDevComm.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/NedenKodlari.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

std::function<bool(int)> TTransferForm::yetki;
std::function<bool(QSqlDatabase, AktarimSayaclari &, QString *)> TTransferForm::yemekhaneKaydiIsle;
std::function<void(int, bool, const QString &, QWidget *)> TTransferForm::cihazAktarimi;
std::function<void(QWidget *)> TTransferForm::ayarFormu;
int TTransferForm::kilitBeklemeMs = 10000;

namespace {

bool g_aktarimSuruyor = false;    // an import road runs
bool g_zamanlanmisSuruyor = false; // a scheduled fetch and import runs (it may wait for the program)

// Sets a flag for the life of a scope.
struct Bayrak {
    bool &b;
    explicit Bayrak(bool &bayrak) : b(bayrak) { b = true; }
    ~Bayrak() { b = false; }
};

const QString kAyarlar = QStringLiteral("Ayarlar");

// The folder holding the face-terminal library: the program folder, else its sub-folder
// "Rosterlink"; "" when neither has it.
QString yuzKutuphaneKlasoru()
{
    for (const QString &aday : {ProgramFolder::path(), ProgramFolder::file(QStringLiteral("Rosterlink"))})
        if (HwDevCommClient::load(aday))
            return aday;
    return {};
}

int cihazFiltreTip(QSqlDatabase db)
{
    return db.isOpen() ? Db::scalar(db, QStringLiteral("select DegerInt from genel_ayarlar where "
                                                       "Alan='TransferCihazFiltreTip'"))
                             .toInt()
                       : 0;
}

} // namespace

// The rejected rows as the grid shows them: the system's column captions and the error
// number's caption in place of the number.
class TransferHataModeli : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    bool yemekhane = false;

    QString hataBasligi(int no) const
    {
        static const QStringList puantaj = {QStringLiteral("Tarih veya Saat"),      QStringLiteral("Tanımsız Kart"),
                                            QStringLiteral("Planlama Hatası"),      QStringLiteral("Gir/Çık Durum Hatası"),
                                            QStringLiteral("Hesap Grubu Hatası"),   QStringLiteral("Cihaz Filtre Hatası")};
        static const QStringList yemek = {QStringLiteral("Tanimsiz Kart"), QStringLiteral("Tarih Hatasi"),
                                          QStringLiteral("Ögün Hatasi"), QStringLiteral("Giris Hakki Yok")};
        const QStringList &l = yemekhane ? yemek : puantaj;
        return no >= 1 && no <= l.size() ? l[no - 1] : QString::number(no);
    }
    QString alan(int kolon) const
    {
        const auto *k = qobject_cast<const DatasetModel *>(sourceModel());
        return k && kolon >= 0 && kolon < k->fieldNames().size() ? k->fieldNames()[kolon] : QString();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && alan(index.column()).compare(QLatin1String("HataNo"), Qt::CaseInsensitive) == 0) {
            const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
            return v.isNull() ? QVariant() : QVariant(hataBasligi(v.toInt()));
        }
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            static const QHash<QString, QString> basliklar = {
                {QStringLiteral("kartno"), QStringLiteral("Kart No")}, {QStringLiteral("tarih"), QStringLiteral("Tarih")},
                {QStringLiteral("saat"), QStringLiteral("Saat")},      {QStringLiteral("gcdurum"), QStringLiteral("G/Ç Durum")},
                {QStringLiteral("cihazno"), QStringLiteral("Chz.No")}, {QStringLiteral("nedenkodu"), QStringLiteral("Nd.Kd")},
                {QStringLiteral("hatano"), QStringLiteral("Hata")}};
            const QString b = basliklar.value(alan(section).toLower());
            if (!b.isEmpty())
                return b;
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

TTransferForm::TTransferForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TransferForm"));
    setWindowTitle(QStringLiteral("Veri Transferi"));
    resize(760, 560);

    auto *ana = new QVBoxLayout(this);
    auto *ust = new QHBoxLayout;
    auto *uyari = new QLabel(QStringLiteral("Varsa hatali kayitlari düzeltin."), this);
    uyari->setObjectName(QStringLiteral("Label1"));
    ust->addWidget(uyari);
    ust->addStretch();
    ana->addLayout(ust);

    auto *dugmeler = new QHBoxLayout;
    const auto dugme = [&](const char *ad, const QString &baslik) {
        auto *b = new QPushButton(baslik, this);
        b->setObjectName(QLatin1String(ad));
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
        return b;
    };
    m_cihazdanAl = dugme("CihazdanAlButon", QStringLiteral("Bilgileri Cihazdan Al"));
    m_programaAktar = dugme("ProgramaAktarButon", QStringLiteral("Bilgileri Programa Aktar"));
    m_ayar = dugme("AyarButon", QStringLiteral("Ayarlar"));
    dugmeler->addStretch();
    m_kapat = dugme("KapatButon", QStringLiteral("Kapat"));
    ana->addLayout(dugmeler);

    m_islemBar = new QProgressBar(this);
    m_islemBar->setObjectName(QStringLiteral("IslemBar"));
    m_islemBar->setValue(0);
    ana->addWidget(m_islemBar);

    auto *sayilar = new QHBoxLayout;
    const auto etiket = [&](const char *ad) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(ad));
        sayilar->addWidget(l);
        return l;
    };
    m_alLabel = etiket("AlLabel");
    m_hataliLabel = etiket("HataliLabel");
    m_islenenLabel = etiket("IslenenLabel");
    ana->addLayout(sayilar);

    auto *panel = new QGroupBox(QStringLiteral("Hatali Kayitlar"), this);
    panel->setObjectName(QStringLiteral("HataPanel"));
    auto *panelDuzen = new QVBoxLayout(panel);
    m_grid = new DataGrid(panel);
    m_grid->setObjectName(QStringLiteral("TransferHareketGrid"));
    m_grid->setFilterRowVisible(false);
    m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->view()->installEventFilter(this);
    panelDuzen->addWidget(m_grid);
    auto *navigator = new QHBoxLayout;
    m_sil = new QPushButton(QStringLiteral("Sil"), panel);
    m_sil->setObjectName(QStringLiteral("SilButon"));
    m_sil->setAutoDefault(false);
    m_yenile = new QPushButton(QStringLiteral("Yenile"), panel);
    m_yenile->setObjectName(QStringLiteral("YenileButon"));
    m_yenile->setAutoDefault(false);
    navigator->addWidget(m_sil);
    navigator->addWidget(m_yenile);
    navigator->addStretch();
    m_limitBox = new QCheckBox(QStringLiteral("Ilk 100 kaydi göster"), panel);
    m_limitBox->setObjectName(QStringLiteral("LimitBox"));
    navigator->addWidget(m_limitBox);
    panelDuzen->addLayout(navigator);
    ana->addWidget(panel, 3);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("LogMemo"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(5000);
    ana->addWidget(m_log, 1);

    // The grid's own context menu gives way to the screen's.
    for (QAction *a : m_grid->view()->actions())
        m_grid->view()->removeAction(a);
    m_popup = new QMenu(this);
    QAction *excel = m_popup->addAction(QStringLiteral("Excel'e Aktar"));
    excel->setObjectName(QStringLiteral("ExceleAktar"));
    m_cihazFiltreSil = m_popup->addAction(QStringLiteral("Cihaz Filtre Hatalarını Sil"));
    m_cihazFiltreSil->setObjectName(QStringLiteral("CihazFiltreHatalariniSil"));
    m_grid->view()->addActions(m_popup->actions());

    m_hataModeli = new TransferHataModeli(this);

    connect(m_cihazdanAl, &QPushButton::clicked, this, &TTransferForm::CihazdanAlButonClick);
    connect(m_programaAktar, &QPushButton::clicked, this, &TTransferForm::ProgramaAktarButonClick);
    connect(m_ayar, &QPushButton::clicked, this, &TTransferForm::AyarButonClick);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_limitBox, &QCheckBox::clicked, this, &TTransferForm::LimitBoxClick);
    connect(m_sil, &QPushButton::clicked, this, &TTransferForm::SeciliKayitlariSil);
    connect(m_yenile, &QPushButton::clicked, this, [this] {
        if (DatasetModel *t = hataTablosu())
            t->refresh();
    });
    connect(excel, &QAction::triggered, this, &TTransferForm::ExceleAktar);
    connect(m_cihazFiltreSil, &QAction::triggered, this, &TTransferForm::CihazFiltreHatalariniSil);

    sayaclariGoster();
    formHazirla();
}

TTransferForm::~TTransferForm()
{
    m_grid->setModel(nullptr);
}

QSqlDatabase TTransferForm::db() const
{
    return Datalar ? Datalar->Baglanti.db() : QSqlDatabase();
}

DatasetModel *TTransferForm::hataTablosu() const
{
    if (!Datalar)
        return nullptr;
    return yemekhaneModu() ? &Datalar->YemekTransferTable : &Datalar->TransferTable;
}

QString TTransferForm::transferVeritabani()
{
    // After a connect the data module holds the checked prefix ("`db`."); before it the
    // settings hold the bare name.
    QString ad = Datalar ? Datalar->Ayarlar.TransferTabloDataBase : ProgramAyarlari.TransferTabloDataBase;
    ad = ad.trimmed();
    if (ad.endsWith(QLatin1Char('.')))
        ad.chop(1);
    if (ad.size() > 2 && ad.startsWith(QLatin1Char('`')) && ad.endsWith(QLatin1Char('`')))
        ad = ad.mid(1, ad.size() - 2);
    return ad;
}

QString TTransferForm::transferTablosu()
{
    const QString ad = transferVeritabani();
    if (ad.isEmpty())
        return QStringLiteral("transfertable");
    const QString q = Db::quoteIdentifier(ad);
    return q.isEmpty() ? QString() : q + QStringLiteral(".transfertable");
}

bool TTransferForm::izinli(int bayrak) const
{
    return !yetki || yetki(bayrak);
}

bool TTransferForm::yetkiDenetle(int bayrak, QWidget *ebeveyn)
{
    if (!yetki || yetki(bayrak))
        return true;
    Mesaj::Istek i;
    i.metin = QStringLiteral("Bu menüye giriş yetkiniz yok.");
    i.baslik = QStringLiteral("Yetkisiz Kullanıcı");
    i.simge = Mesaj::Uyari;
    i.dugmeler = {Mesaj::Tamam};
    Mesaj::goster(ebeveyn, i);
    return false;
}

void TTransferForm::log(const QString &metin)
{
    m_log->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + metin);
}

void TTransferForm::sayaclariGoster()
{
    m_alLabel->setText(QStringLiteral("Aktarim dosyasindan\nalinan kayit sayisi   %1").arg(m_dosyadanAlinan));
    m_hataliLabel->setText(QStringLiteral("Hatali Toplam \nKayit Sayisi   %1").arg(m_sayaclar.HataliKayitSayisi));
    m_islenenLabel->setText(QStringLiteral("Islem Gören\nKayit Sayisi   %1").arg(m_sayaclar.IslenenKayitSayisi));
}

void TTransferForm::olaylariIsle()
{
    QCoreApplication::processEvents();
}

void TTransferForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (!m_gosterildi)
        FormShow();
}

void TTransferForm::FormShow()
{
    m_gosterildi = true;
    m_cihazFiltreSil->setVisible(cihazFiltreTip(db()) > 0);

    // The settings the transfer settings screen may have changed since the start.
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    ProgramAyarlari.GirisSTR = ini.readString(kAyarlar, QStringLiteral("GirisSTR"), QStringLiteral("1")).left(10);
    ProgramAyarlari.CikisSTR = ini.readString(kAyarlar, QStringLiteral("CikisSTR"), QStringLiteral("0")).left(10);
    if (!IniFile::parseInteger(ProgramAyarlari.GirisSTR, &ProgramAyarlari.GirisKodu))
        ProgramAyarlari.GirisKodu = 1;
    if (!IniFile::parseInteger(ProgramAyarlari.CikisSTR, &ProgramAyarlari.CikisKodu))
        ProgramAyarlari.CikisKodu = 0;
    ProgramAyarlari.AktarimFormat = ini.readInteger(kAyarlar, QStringLiteral("AktarimFormat"), 1);
    ProgramAyarlari.VeriTransferi = ini.readInteger(QStringLiteral("Yemekhane"), QStringLiteral("VeriTransferi"),
                                                    ProgramAyarlari.VeriTransferi);
    if (YemekhaneAktarimi != 1)
        YemekhaneAktarimi = ProgramAyarlari.VeriTransferi == 2 ? 1 : 0;

    m_hataModeli->yemekhane = yemekhaneModu();
    DatasetModel *tablo = hataTablosu();
    if (tablo && !tablo->isOpen())
        tablo->open();
    m_hataModeli->setSourceModel(tablo);
    m_grid->setModel(m_hataModeli);
    m_limitBox->setChecked(true);
    LimitBoxClick();

    const bool duzenle = izinli(7);
    m_cihazdanAl->setEnabled(izinli(4));
    m_programaAktar->setEnabled(izinli(5));
    m_sil->setEnabled(duzenle);
    m_grid->view()->setEditTriggers(duzenle ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
}

void TTransferForm::LimitBoxClick()
{
    DatasetModel *tablo = hataTablosu();
    if (!tablo)
        return;
    const QString t = yemekhaneModu() ? QStringLiteral("yemekhane_transfer") : transferTablosu();
    if (t.isEmpty())
        return;
    tablo->setSql(QStringLiteral("select * from %1 where HataNo <> '0'").arg(t) +
                  (m_limitBox->isChecked() ? QStringLiteral(" limit 100") : QString()));
    tablo->close();
    QString hata;
    if (!tablo->open(&hata))
        log(hata);
    // Columns in the order the screen shows them; the id and the reason code stay hidden.
    QTableView *v = m_grid->view();
    const QStringList sira = {QStringLiteral("KartNo"),  QStringLiteral("Tarih"),     QStringLiteral("Saat"),
                              QStringLiteral("GCDurum"), QStringLiteral("CihazNo"),   QStringLiteral("NedenKodu"),
                              QStringLiteral("HataNo")};
    for (int c = 0; c < tablo->fieldNames().size(); ++c) {
        const QString ad = tablo->fieldNames()[c];
        const bool gizli = !sira.contains(ad, Qt::CaseInsensitive) ||
                           ad.compare(QLatin1String("NedenKodu"), Qt::CaseInsensitive) == 0 ||
                           (yemekhaneModu() && ad.compare(QLatin1String("GCDurum"), Qt::CaseInsensitive) == 0);
        v->setColumnHidden(c, gizli);
    }
    for (int i = 0; i < sira.size(); ++i) {
        const int c = tablo->fieldIndex(sira[i]);
        if (c >= 0)
            v->horizontalHeader()->moveSection(v->horizontalHeader()->visualIndex(c), i);
    }
}

void TTransferForm::tablolariTazele(bool hareketler)
{
    if (!Datalar)
        return;
    const auto tazele = [](DatasetModel &m) {
        if (m.isOpen())
            m.refresh();
    };
    tazele(Datalar->TransferTable);
    if (hareketler) {
        tazele(Datalar->HareketTable);
        tazele(Datalar->IzinTable);
        if (yemekhaneModu()) {
            tazele(Datalar->YemekTransferTable);
            tazele(Datalar->YemekHareketTable);
        }
    }
}

bool TTransferForm::KayitlariDosyadanAl()
{
    DosyaAlmaAyarlari a;
    a.dosya = ProgramAyarlari.AktarimDosyasi.trimmed().isEmpty()
                  ? QString()
                  : ProgramFolder::file(ProgramAyarlari.AktarimDosyasi.trimmed());
    a.yedekKlasoru = ProgramFolder::file(QStringLiteral("Yedekler"));
    a.tablo = yemekhaneModu() ? QStringLiteral("yemekhane_transfer") : transferTablosu();
    a.format = ProgramAyarlari.AktarimFormat;
    a.formatlar = AktarimFormatlari;
    a.GirisSTR = ProgramAyarlari.GirisSTR;
    a.CikisSTR = ProgramAyarlari.CikisSTR;
    a.kilitBeklemeMs = kilitBeklemeMs;
    if (a.dosya.isEmpty() || !QFileInfo(a.dosya).isFile()) {
        Mesaj::Istek i;
        i.metin = QStringLiteral("Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer ayarlarından aktarım "
                                 "dosyasını seçiniz");
        i.baslik = QStringLiteral("UYARI");
        i.simge = Mesaj::Hata;
        i.dugmeler = {Mesaj::Tamam};
        Mesaj::goster(this, i);
        log(QStringLiteral("Aktarım dosyası bulunamadı: %1").arg(ProgramAyarlari.AktarimDosyasi));
        return true;
    }
    if (a.tablo.isEmpty()) {
        Mesaj::hata(QStringLiteral("Transfer tablosu veritabanı adı geçersiz: %1").arg(transferVeritabani()),
                    QString(), this);
        return false;
    }

    log(QStringLiteral("Aktarım dosyası okunuyor: %1").arg(a.dosya));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DosyaAlmaSonucu s = ::KayitlariDosyadanAl(db(), a, [this](int satir, int toplam) {
        if (toplam > 0) {
            m_islemBar->setMaximum(toplam);
            m_islemBar->setValue(satir);
        }
        olaylariIsle();
    });
    QApplication::restoreOverrideCursor();
    m_dosyadanAlinan = s.alinan;
    sayaclariGoster();
    switch (s.durum) {
    case DosyaAlmaDurumu::Tamam:
        log(QStringLiteral("Aktarım dosyasından %1 kayıt alındı").arg(s.alinan));
        break;
    case DosyaAlmaDurumu::DosyaYok:
        log(s.hata);
        break;
    case DosyaAlmaDurumu::Kilitli:
        // The transfer program is writing: its lines wait in the file for the next run.
        log(s.hata + QStringLiteral("; dosyadaki kayıtlar sonraki aktarımda alınacak"));
        break;
    case DosyaAlmaDurumu::FormatYok:
        log(s.hata);
        Mesaj::hata(s.hata + QStringLiteral(". Lütfen transfer ayarlarından dosya formatını seçiniz"), QString(), this);
        break;
    case DosyaAlmaDurumu::Hata:
        log(s.hata);
        Mesaj::hata(s.hata, QString(), this);
        tablolariTazele(false);
        return false;
    }
    tablolariTazele(false);
    return true;
}

bool TTransferForm::NedenKodlariniIsle()
{
    const QString tablo = transferTablosu();
    if (tablo.isEmpty())
        return false;
    NedenKoduSonucu s;
    QString hata;
    const bool ok = ::NedenKodlariniIsle(db(), tablo, &s, &hata, [this](int islenen, int toplam) {
        m_islemBar->setMaximum(toplam);
        m_islemBar->setValue(islenen);
        olaylariIsle();
    });
    if (!ok) {
        log(hata);
        Mesaj::hata(hata, QString(), this);
        return false;
    }
    m_sayaclar.IslenenKayitSayisi += s.islenen;
    sayaclariGoster();
    if (s.islenen)
        log(QStringLiteral("%1 neden kodu işlendi, %2 tanesi sonraki harekete yazıldı").arg(s.islenen).arg(s.birlesen));
    if (Datalar && Datalar->IzinTable.isOpen())
        Datalar->IzinTable.refresh();
    return true;
}

bool TTransferForm::VeritabaninaIsle()
{
    if (g_aktarimSuruyor) {
        log(QStringLiteral("Başka bir aktarım işlemi sürüyor; bitmesi bekleniyor"));
        return false;
    }
    Bayrak suruyor(g_aktarimSuruyor);
    if (!m_gosterildi)
        FormShow();
    if (!db().isOpen()) {
        log(QStringLiteral("Veritabanı bağlantısı yok"));
        return false;
    }
    m_dosyadanAlinan = 0;
    m_sayaclar = AktarimSayaclari();
    m_islemBar->setValue(0);
    sayaclariGoster();
    log(QStringLiteral("Aktarım başladı"));

    if (!KayitlariDosyadanAl() || !NedenKodlariniIsle())
        return false;

    QString hata;
    bool ok = true;
    if (yemekhaneModu()) {
        if (!yemekhaneKaydiIsle) {
            log(QStringLiteral("Yemekhane hareketlerinin aktarımı bu kurulumda yok; kayıtlar yemekhane_transfer "
                               "tablosunda bekliyor"));
            return false;
        }
        ok = yemekhaneKaydiIsle(db(), m_sayaclar, &hata);
    } else {
        AktarimAyarlari a;
        const QString vt = transferVeritabani();
        a.TransferTabloOnEki = vt.isEmpty() ? QString() : vt + QLatin1Char('.');
        a.GirisSTR = ProgramAyarlari.GirisSTR;
        a.CikisSTR = ProgramAyarlari.CikisSTR;
        a.TransferCihazFiltreTip = cihazFiltreTip(db());
        TransferDeposu depo(db(), a);
        QList<qint64> idler;
        if (!depo.BekleyenSatirlar(&idler, &hata)) {
            ok = false;
        } else if (idler.isEmpty()) {
            log(QStringLiteral("Aktarılacak kayıt yok"));
            return true;
        } else {
            m_islemBar->setMaximum(int(idler.size()));
            m_islemBar->setValue(0);
            sayaclariGoster();
            depo.ilerleme = [this](int islenen, int) {
                m_islemBar->setValue(islenen);
                sayaclariGoster();
                olaylariIsle();
                return true;
            };
            ok = depo.Isle(idler, m_sayaclar, &hata);
        }
    }
    sayaclariGoster();
    tablolariTazele(true);
    if (!ok) {
        log(QStringLiteral("Aktarım durdu: %1").arg(hata));
        Mesaj::hata(hata, QString(), this);
        return false;
    }
    log(QStringLiteral("Aktarım bitti: %1 kayıt işlendi, %2 kayıt hatalı")
            .arg(m_sayaclar.IslenenKayitSayisi)
            .arg(m_sayaclar.HataliKayitSayisi));
    return true;
}

void TTransferForm::ProgramaAktarButonClick()
{
    VeritabaninaIsle();
}

void TTransferForm::CihazdanAlButonClick()
{
    switch (ProgramAyarlari.TransferCihazTip) {
    case 0:
    case 4:
        if (cihazAktarimi)
            cihazAktarimi(ProgramAyarlari.TransferCihazTip, false, QString(), this);
        else
            log(QStringLiteral("Bu cihaz tipinin aktarım ekranı bu kurulumda yok"));
        break;
    case 1: {
        const QString klasor = yuzKutuphaneKlasoru();
        if (klasor.isEmpty()) {
            Mesaj::bilgi(QStringLiteral("HwDevComm.dll dosyası program klasöründe bulunamadı"), QString(), this);
            break;
        }
        if (cihazAktarimi)
            cihazAktarimi(1, false, klasor, this);
        break;
    }
    case 2: {
        QString hata;
        if (AktarimProgramiBaslat({}, &hata))
            log(QStringLiteral("Aktarım programı başlatıldı: %1").arg(AktarimProgramiYolu()));
        else
            Mesaj::hata(hata, QString(), this);
        break;
    }
    default:
        break;
    }
}

void TTransferForm::AyarButonClick()
{
    if (!yetkiDenetle(3, this))
        return;
    if (ayarFormu)
        ayarFormu(this);
    m_cihazFiltreSil->setVisible(cihazFiltreTip(db()) > 0);
}

void TTransferForm::CihazFiltreHatalariniSil()
{
    const QString t = transferTablosu();
    if (t.isEmpty() || !db().isOpen())
        return;
    if (!Mesaj::soru(QStringLiteral("Cihaz filtre hatası olan bütün kayıtlar silinecek. Emin misiniz?"),
                     QStringLiteral("Onay"), true, this))
        return;
    QString hata;
    if (!Db::exec(db(), QStringLiteral("delete from %1 where HataNo='6'").arg(t), {}, &hata))
        Mesaj::hata(hata, QString(), this);
    if (DatasetModel *tablo = hataTablosu())
        tablo->refresh();
}

void TTransferForm::SeciliKayitlariSil()
{
    DatasetModel *tablo = hataTablosu();
    if (!tablo || !izinli(7))
        return;
    QList<int> satirlar;
    for (const QModelIndex &i : m_grid->view()->selectionModel()->selectedRows())
        satirlar << m_grid->sourceRow(i.row());
    satirlar.removeAll(-1);
    if (satirlar.isEmpty())
        return;
    if (!Mesaj::soru(QStringLiteral("Seçili %1 hatalı kayıt silinecek. Emin misiniz?").arg(satirlar.size()),
                     QStringLiteral("Onay"), true, this))
        return;
    std::sort(satirlar.begin(), satirlar.end(), std::greater<int>());
    for (int s : satirlar) {
        QString hata;
        if (!tablo->deleteRow(s, &hata)) {
            Mesaj::hata(hata, QString(), this);
            break;
        }
    }
    tablo->refresh();
}

void TTransferForm::ExceleAktar()
{
    if (m_grid->shownRowCount() == 0)
        return;
    const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("Excel'e Aktar"), QString(),
                                                     QStringLiteral("Excel (*.xlsx)"));
    if (yol.isEmpty())
        return;
    const QString dosya = yol.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? yol : yol + QStringLiteral(".xlsx");
    QString hata;
    if (!m_grid->exportTo(dosya, GridExport::Format::Xlsx, windowTitle(), &hata))
        Mesaj::hata(hata, QString(), this);
}

bool TTransferForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == m_grid->view() && olay->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(olay)->key() == Qt::Key_Delete) {
        SeciliKayitlariSil();
        return true;
    }
    return FormBase::eventFilter(nesne, olay);
}

bool VeriTransferiSuruyor()
{
    return g_aktarimSuruyor || g_zamanlanmisSuruyor;
}

QString AktarimProgramiYolu()
{
    QString ayar = ProgramAyarlari.AktarimProgrami.trimmed();
    ayar.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList adaylar;
    const auto ekle = [&](const QString &yol) {
        adaylar << yol;
        // Settings written on Windows name the program with its extension.
        if (yol.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            adaylar << yol.chopped(4);
    };
    if (!ayar.isEmpty()) {
        ekle(ProgramFolder::file(ayar));
        // A Windows path of another machine: the same program in our own sub-folder.
        ekle(ProgramFolder::file(QStringLiteral("Rosterlink/") + QFileInfo(ayar).fileName()));
    } else {
        ekle(ProgramFolder::file(QStringLiteral("Rosterlink/Rosterlink")));
    }
    for (const QString &yol : adaylar) {
        const QFileInfo f(yol);
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

bool AktarimProgramiBaslat(const QStringList &argumanlar, QString *hata)
{
    const QString yol = AktarimProgramiYolu();
    if (yol.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Aktarım programı bulunamadı: %1")
                        .arg(ProgramAyarlari.AktarimProgrami.isEmpty() ? QStringLiteral("Rosterlink")
                                                                       : ProgramAyarlari.AktarimProgrami);
        return false;
    }
    if (!QProcess::startDetached(yol, argumanlar, QFileInfo(yol).absolutePath())) {
        if (hata)
            *hata = QStringLiteral("Aktarım programı başlatılamadı: %1").arg(yol);
        return false;
    }
    return true;
}

bool ZamanlanmisTransferBaslat(const QString &parametre, QWidget *ebeveyn)
{
    if (VeriTransferiSuruyor())
        return false;
    Bayrak suruyor(g_zamanlanmisSuruyor);
    const int tip = ProgramAyarlari.TransferCihazTip;
    switch (tip) {
    case 0:
        if (TTransferForm::cihazAktarimi)
            TTransferForm::cihazAktarimi(0, true, QString(), ebeveyn);
        break;
    case 1: {
        const QString klasor = yuzKutuphaneKlasoru();
        if (klasor.isEmpty())
            return false;
        if (TTransferForm::cihazAktarimi)
            TTransferForm::cihazAktarimi(1, true, klasor, ebeveyn);
        break;
    }
    case 2: {
        const QString yol = AktarimProgramiYolu();
        if (!AktarimProgramiBaslat(QProcess::splitCommand(parametre)))
            return false;
        // The program may hand its work to an instance already running and quit: wait for
        // every process of that name, not only ours.
        const QString ad = QFileInfo(yol).fileName();
        while (ProgramCalisiyormu(ad)) {
            QEventLoop bekle;
            QTimer::singleShot(200, &bekle, &QEventLoop::quit);
            bekle.exec();
        }
        break;
    }
    default:
        return false;
    }
    TTransferForm f(ebeveyn);
    f.show();
    const bool ok = f.VeritabaninaIsle();
    f.close();
    return ok;
}
