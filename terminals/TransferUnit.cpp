/*
 * Builds the transfer screen, binds its rejected-row grid to one of two datasets by cafeteria
 * mode, and runs the import road on a BackgroundRunner whose callbacks post counters, log lines
 * and warning boxes back to the UI thread. Two file-wide flags, g_aktarimSuruyor and
 * g_zamanlanmisSuruyor, keep a second import or scheduled transfer from starting while one is
 * under way, and VeriTransferiSuruyor reads both. FormShow must run before the road so that the
 * settings are re-read and the grid bound, and VeritabaninaIsle runs it itself on a screen never
 * shown. ZamanlanmisTransferBaslat fetches by terminal kind, waits for the outside program where
 * there is one, and then opens a self-deleting screen that imports and closes when aktarimBitti
 * fires.
 */
#include "terminals/TransferUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/YetkiKontrol.h"
#include "platform/db/Database.h"
#include "platform/devices/HwDevComm.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/AktarimYolu.h"
#include "terminals/AktarimProgrami.h"
#include "terminals/NedenKodlari.h"
#include "terminals/YemekhaneAktarimDeposu.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// Both hooks start empty and every caller checks them first. With no hook, fetching for kinds 0
// and 4 only logs a line, kind 1 does nothing, and the scheduled import still runs.
std::function<void(int, bool, const QString &, QWidget *)> TTransferForm::cihazAktarimi;
std::function<void(QWidget *)> TTransferForm::ayarFormu;
// Ten seconds by default. It is copied into each road's input when the road starts, so a change
// only applies to the next run.
int TTransferForm::kilitBeklemeMs = 10000;

namespace {

// These are file-wide, so they span every TTransferForm instance. m_runner->isRunning covers only
// one screen's own runner.
bool g_aktarimSuruyor = false;     // an import road runs
// Set before the fetch in ZamanlanmisTransferBaslat and cleared only by the son lambda of
// zamanlanmisAktarim, so it stays true through the wait for the outside program.
bool g_zamanlanmisSuruyor = false; // a scheduled fetch and import runs (it may wait for the program)

const QString kAyarlar = QStringLiteral("Ayarlar");

// The folder holding the face-terminal library: the program folder, else its sub-folder
// "Rosterlink"; "" when neither has it.
QString yuzKutuphaneKlasoru()
{
    // The program folder is tried first, and the first folder where the load succeeds wins, so a
    // copy in both places resolves to the program folder.
    for (const QString &aday : {ProgramFolder::path(), ProgramFolder::file(QStringLiteral("Rosterlink"))})
        if (HwDevCommClient::load(aday))
            return aday;
    return {};
}

// A closed connection gives 0, which hides the filter-delete menu item and is handed to the road
// as the filter type.
int cihazFiltreTip(QSqlDatabase db)
{
    return db.isOpen() ? Db::scalar(db, QStringLiteral("select DegerInt from genel_ayarlar where "
                                                       "Alan='TransferCihazFiltreTip'"))
                             .toInt()
                       : 0;
}

// The rejected rows' columns; the error number shows its caption.
GridColumns hataSutunlari(bool yemekhane)
{
    // The two lists reuse the same numbers with other meanings. HataNo 2 shows "Tanımsız Kart" in
    // normal mode but "Tarih Hatasi" in cafeteria mode.
    const QList<QPair<QVariant, QString>> puantaj = {
        {1, QStringLiteral("Tarih veya Saat")},    {2, QStringLiteral("Tanımsız Kart")},
        {3, QStringLiteral("Planlama Hatası")},    {4, QStringLiteral("Gir/Çık Durum Hatası")},
        {5, QStringLiteral("Hesap Grubu Hatası")}, {6, QStringLiteral("Cihaz Filtre Hatası")}};
    const QList<QPair<QVariant, QString>> yemek = {{1, QStringLiteral("Tanimsiz Kart")},
                                                   {2, QStringLiteral("Tarih Hatasi")},
                                                   {3, QStringLiteral("Ögün Hatasi")},
                                                   {4, QStringLiteral("Giris Hakki Yok")}};
    // GCDurum is hidden only in cafeteria mode, while NedenKodu stays a column but is always
    // hidden.
    return {GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")),
            GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")),
            GridColumn(QStringLiteral("Saat"), QStringLiteral("Saat")),
            GridColumn(QStringLiteral("GCDurum"), QStringLiteral("G/Ç Durum")).hide(yemekhane),
            GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Chz.No")),
            GridColumn(QStringLiteral("NedenKodu"), QStringLiteral("Nd.Kd")).hide(),
            GridColumn(QStringLiteral("HataNo"), QStringLiteral("Hata")).lookup(yemekhane ? yemek : puantaj)};
}

} // namespace

TTransferForm::TTransferForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TransferForm"));
    setWindowTitle(QStringLiteral("Veri Transferi"));
    resize(760, 560);
    // Sets the object name and returns the same pointer with its own type, so a construction can
    // be wrapped inline.
    const auto adla = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };

    auto *ana = new QVBoxLayout(this);
    Label1 = adla(new QLabel(QStringLiteral("Varsa hatali kayitlari düzeltin."), this), "Label1");
    ana->addWidget(Label1);

    auto *dugmeler = new QHBoxLayout;
    // With auto-default off, no button becomes the dialog's default, so Enter in the grid does not
    // press one.
    const auto dugme = [&](const char *ad, const QString &baslik) {
        auto *b = adla(new QPushButton(baslik, this), ad);
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
        return b;
    };
    CihazdanAlButon = dugme("CihazdanAlButon", QStringLiteral("Bilgileri Cihazdan Al"));
    ProgramaAktarButon = dugme("ProgramaAktarButon", QStringLiteral("Bilgileri Programa Aktar"));
    AyarButon = dugme("AyarButon", QStringLiteral("Ayarlar"));
    dugmeler->addStretch();
    KapatButon = dugme("KapatButon", QStringLiteral("Kapat"));
    ana->addLayout(dugmeler);

    IslemBar = adla(new QProgressBar(this), "IslemBar");
    IslemBar->setValue(0);
    ana->addWidget(IslemBar);

    auto *sayilar = new QHBoxLayout;
    AlLabel = adla(new QLabel(this), "AlLabel");
    HataliLabel = adla(new QLabel(this), "HataliLabel");
    IslenenLabel = adla(new QLabel(this), "IslenenLabel");
    for (QLabel *l : {AlLabel, HataliLabel, IslenenLabel})
        sayilar->addWidget(l);
    ana->addLayout(sayilar);

    HataPanel = adla(new QGroupBox(QStringLiteral("Hatali Kayitlar"), this), "HataPanel");
    auto *panelDuzen = new QVBoxLayout(HataPanel);
    TransferHareketGrid = adla(new DataGrid(HataPanel), "TransferHareketGrid");
    TransferHareketGrid->setFilterRowVisible(false);
    TransferHareketGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter lets the Delete key remove the selected rows; see eventFilter.
    TransferHareketGrid->view()->installEventFilter(this);
    panelDuzen->addWidget(TransferHareketGrid);
    auto *altSatir = new QHBoxLayout;
    TransferNavigator = adla(new DatasetNavigator(HataPanel), "TransferNavigator");
    TransferNavigator->setGorunenDugmeler(DatasetNavigator::Ilk | DatasetNavigator::Onceki | DatasetNavigator::Sonraki |
                                          DatasetNavigator::Son | DatasetNavigator::Duzenle | DatasetNavigator::Kaydet |
                                          DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    SilButon = adla(new QPushButton(QStringLiteral("Sil"), HataPanel), "SilButon");
    SilButon->setAutoDefault(false);
    LimitBox = adla(new QCheckBox(QStringLiteral("Ilk 100 kaydi göster"), HataPanel), "LimitBox");
    altSatir->addWidget(TransferNavigator);
    altSatir->addWidget(SilButon);
    altSatir->addStretch();
    altSatir->addWidget(LimitBox);
    panelDuzen->addLayout(altSatir);
    // The panel and the log split the spare height 3:1; the rows above them keep stretch 0.
    ana->addWidget(HataPanel, 3);

    LogMemo = adla(new LogView(this), "LogMemo");
    LogMemo->setCapacity(5000);
    ana->addWidget(LogMemo, 1);

    // The grid's own context menu gives way to the screen's.
    for (QAction *a : TransferHareketGrid->view()->actions())
        TransferHareketGrid->view()->removeAction(a);
    PopupMenu = adla(new QMenu(this), "PopupMenu");
    ExceleAktarItem = adla(PopupMenu->addAction(QStringLiteral("Excel'e Aktar")), "ExceleAktarItem");
    CihazFiltreSilItem =
        adla(PopupMenu->addAction(QStringLiteral("Cihaz Filtre Hatalarını Sil")), "CihazFiltreSilItem");
    // The view gets the screen's two actions in place of the ones just removed.
    TransferHareketGrid->view()->addActions(PopupMenu->actions());

    // The road runs on a worker; the screen's buttons stay usable, as they always were, but
    // closing the screen during a run asks first.
    m_runner = new BackgroundRunner(this);
    // With no Datalar, the name of a default-built TBaglanti is used.
    m_runner->setConnection(Datalar ? Datalar->Baglanti.ad : TBaglanti().ad);
    m_runner->setProgressBar(IslemBar);
    m_runner->setInputs({ProgramaAktarButon, CihazdanAlButon, AyarButon, SilButon, LimitBox});
    setRunner(m_runner,
              QStringLiteral("Aktarım sürüyor. Durdurulsun mu? (İşlenmeyen kayıtlar sonraki aktarıma kalır.)"));
    // Each batch of worker lines gets one time stamp, taken when this slot runs, so lines logged
    // at different moments share it.
    connect(m_runner, &BackgroundRunner::logLines, LogMemo, [this](const QStringList &satirlar) {
        const QString saat = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ");
        QStringList l;
        for (const QString &s : satirlar)
            l << saat + s;
        LogMemo->appendLines(l);
    });
    // bitti is the one place where the end of a run is handled.
    connect(m_runner, &BackgroundRunner::finished, this, &TTransferForm::bitti);

    connect(CihazdanAlButon, &QPushButton::clicked, this, &TTransferForm::CihazdanAlButonClick);
    connect(ProgramaAktarButon, &QPushButton::clicked, this, &TTransferForm::ProgramaAktarButonClick);
    connect(AyarButon, &QPushButton::clicked, this, &TTransferForm::AyarButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(SilButon, &QPushButton::clicked, this, &TTransferForm::SeciliKayitlariSil);
    connect(LimitBox, &QCheckBox::clicked, this, &TTransferForm::LimitBoxClick);
    connect(ExceleAktarItem, &QAction::triggered, this, &TTransferForm::ExceleAktar);
    connect(CihazFiltreSilItem, &QAction::triggered, this, &TTransferForm::CihazFiltreHatalariniSil);

    // Shows the zero counters before any run.
    sayaclariGoster();
}

TTransferForm::~TTransferForm()
{
    // The datasets are members of Datalar, not of this screen, so the grid is detached from its
    // model before the screen's widgets go.
    TransferHareketGrid->setModel(nullptr);
}

QSqlDatabase TTransferForm::db() const
{
    // With no Datalar, the invalid QSqlDatabase reports isOpen false, so callers that check isOpen
    // stop there.
    return Datalar ? Datalar->Baglanti.db() : QSqlDatabase();
}

DatasetModel *TTransferForm::hataTablosu() const
{
    if (!Datalar)
        return nullptr;
    // The mode settles in FormShow, so before it this gives TransferTable unless YemekhaneAktarimi
    // was set directly.
    return yemekhaneModu() ? &Datalar->YemekTransferTable : &Datalar->TransferTable;
}

QString TTransferForm::transferVeritabani()
{
    // Both names derive from TransferTabloDataBase, which FormShow re-reads from Ayarlar.ini.
    return TransferVeritabaniAdi(ProgramAyarlari.TransferTabloDataBase);
}

QString TTransferForm::transferTablosu()
{
    return TransferTablosuAdi(ProgramAyarlari.TransferTabloDataBase);
}

void TTransferForm::log(const QString &metin, bool hata)
{
    // Single lines logged on the UI thread; runner lines go through the lambda in the constructor
    // instead.
    LogMemo->append(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + metin,
                    hata ? LogView::Hata : LogView::Duz);
}

void TTransferForm::sayaclariGoster()
{
    // The line break puts each caption above its number.
    AlLabel->setText(QStringLiteral("Aktarim dosyasindan\nalinan kayit sayisi   %1").arg(m_dosyadanAlinan));
    HataliLabel->setText(QStringLiteral("Hatali Toplam \nKayit Sayisi   %1").arg(m_sayaclar.HataliKayitSayisi));
    IslenenLabel->setText(QStringLiteral("Islem Gören\nKayit Sayisi   %1").arg(m_sayaclar.IslenenKayitSayisi));
}

void TTransferForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // m_gosterildi is set inside FormShow, so later shows, or a show after VeritabaninaIsle ran
    // FormShow, neither re-read settings nor rebind.
    if (!m_gosterildi)
        FormShow();
}

void TTransferForm::FormShow()
{
    m_gosterildi = true;
    CihazFiltreSilItem->setVisible(cihazFiltreTip(db()) > 0);

    // The settings the transfer settings screen may have changed since the start.
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    // Both strings are cut to ten characters. Text that is not an integer keeps the string but
    // falls back to code 1 for entry and 0 for exit, so GirisSTR "G" gives GirisKodu 1.
    ProgramAyarlari.GirisSTR = ini.readString(kAyarlar, QStringLiteral("GirisSTR"), QStringLiteral("1")).left(10);
    ProgramAyarlari.CikisSTR = ini.readString(kAyarlar, QStringLiteral("CikisSTR"), QStringLiteral("0")).left(10);
    if (!IniFile::parseInteger(ProgramAyarlari.GirisSTR, &ProgramAyarlari.GirisKodu))
        ProgramAyarlari.GirisKodu = 1;
    if (!IniFile::parseInteger(ProgramAyarlari.CikisSTR, &ProgramAyarlari.CikisKodu))
        ProgramAyarlari.CikisKodu = 0;
    ProgramAyarlari.AktarimFormat = ini.readInteger(kAyarlar, QStringLiteral("AktarimFormat"), 1);
    ProgramAyarlari.TransferTabloDataBase = ini.readString(kAyarlar, QStringLiteral("TransferTabloDataBase")).trimmed();
    // The current value is the default, so a missing key keeps what was loaded before.
    ProgramAyarlari.VeriTransferi =
        ini.readInteger(QStringLiteral("Yemekhane"), QStringLiteral("VeriTransferi"), ProgramAyarlari.VeriTransferi);
    // A YemekhaneAktarimi already 1 stays 1 whatever the file says. Otherwise VeriTransferi 2
    // gives 1 and any other value gives 0.
    if (YemekhaneAktarimi != 1)
        YemekhaneAktarimi = ProgramAyarlari.VeriTransferi == 2 ? 1 : 0;

    // The columns depend on the mode just settled, so they must be set after it.
    TransferHareketGrid->setColumns(hataSutunlari(yemekhaneModu()));
    DatasetModel *tablo = hataTablosu();
    TransferHareketGrid->setModel(tablo);
    TransferNavigator->setDataset(tablo);
    if (tablo)
        TransferNavigator->setGrid(TransferHareketGrid, tablo->fieldIndex(QStringLiteral("KartNo")));
    // setChecked does not emit clicked, so LimitBoxClick is called directly to load the first 100
    // rows.
    LimitBox->setChecked(true);
    LimitBoxClick();

    // The logged-in user's flags: 4 fetch, 5 import, 7 editing the rejected rows.
    const bool duzenle = AktifKullanici.yetkili(7);
    CihazdanAlButon->setEnabled(AktifKullanici.yetkili(4));
    ProgramaAktarButon->setEnabled(AktifKullanici.yetkili(5));
    SilButon->setEnabled(duzenle);
    TransferNavigator->setIzinler(duzenle, duzenle, duzenle);
    // A read-only dataset and the view's edit triggers together block editing without flag 7.
    if (tablo)
        tablo->setReadOnly(!duzenle);
    TransferHareketGrid->view()->setEditTriggers(
        duzenle
            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
            : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
}

void TTransferForm::LimitBoxClick()
{
    DatasetModel *tablo = hataTablosu();
    if (!tablo)
        return;
    // A pending edit is saved first; if saving fails, the query stays as it was.
    if (!TransferNavigator->bekleyeniKaydet())
        return;
    // t starts as the cafeteria table. In normal mode TransferTablosunuBul replaces it with the
    // resolved transfer table.
    QString t = QStringLiteral("yemekhane_transfer"), hata;
    // A transfer-table database that cannot be used is named as the import names it, and the
    // list stays empty: the program's own table is not shown in its place.
    if (!yemekhaneModu() && !TransferTablosunuBul(db(), ProgramAyarlari.TransferTabloDataBase, &t, &hata)) {
        tablo->close();
        log(hata, true);
        return;
    }
    // Only rejected rows (HataNo not '0') are shown. A ticked box appends limit 100, and an
    // unticked one shows them all.
    tablo->setSql(QStringLiteral("select * from %1 where HataNo <> '0'").arg(t) +
                  (LimitBox->isChecked() ? QStringLiteral(" limit 100") : QString()));
    // The dataset is closed before it opens so that the new SQL takes effect.
    tablo->close();
    if (!tablo->open(&hata))
        log(hata, true);
}

void TTransferForm::tablolariTazele(bool hareketler)
{
    if (!Datalar)
        return;
    // Only datasets already open are refreshed; closed ones stay closed.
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

bool TTransferForm::VeritabaninaIsle()
{
    // The global flag catches a road on another screen, such as the scheduler's; isRunning catches
    // this screen's own.
    if (g_aktarimSuruyor || m_runner->isRunning()) {
        log(QStringLiteral("Başka bir aktarım işlemi sürüyor; bitmesi bekleniyor"));
        return false;
    }
    // A screen never shown has neither settings nor mode settled, so FormShow runs here first.
    if (!m_gosterildi)
        FormShow();
    if (!db().isOpen()) {
        log(QStringLiteral("Veritabanı bağlantısı yok"), true);
        return false;
    }
    // A rejected row being edited is written before the road reads the table.
    if (!TransferNavigator->bekleyeniKaydet())
        return false;

    // Every input is gathered into g, which the worker lambda captures by copy, so settings
    // changed after the start do not reach the run.
    AktarimYoluGirdisi g;
    g.ayardakiDosya = ProgramAyarlari.AktarimDosyasi.trimmed();
    g.dosya.dosya = AyarYolu(g.ayardakiDosya);
    g.dosya.yedekKlasoru = ProgramFolder::file(QStringLiteral("Yedekler"));
    g.dosya.format = ProgramAyarlari.AktarimFormat;
    g.dosya.formatlar = AktarimFormatlari;
    g.dosya.GirisSTR = ProgramAyarlari.GirisSTR;
    g.dosya.CikisSTR = ProgramAyarlari.CikisSTR;
    g.dosya.kilitBeklemeMs = kilitBeklemeMs;
    g.yemekhane = yemekhaneModu();
    g.transferVeritabani = ProgramAyarlari.TransferTabloDataBase;
    g.aktarim.GirisSTR = ProgramAyarlari.GirisSTR;
    g.aktarim.CikisSTR = ProgramAyarlari.CikisSTR;
    // The filter type is read here on the UI thread, through the screen's connection.
    g.aktarim.TransferCihazFiltreTip = cihazFiltreTip(db());

    // Counters are reset and shown before the start so a previous run's numbers do not linger.
    m_dosyadanAlinan = 0;
    m_sayaclar = AktarimSayaclari();
    m_basarili = false;
    sayaclariGoster();
    log(QStringLiteral("Aktarım başladı"));
    // Set before the start; cleared below if the start fails, else in bitti.
    g_aktarimSuruyor = true;

    // Through the QPointer, callbacks posted to the UI after the screen is deleted do nothing.
    QPointer<TTransferForm> form(this);
    const bool basladi = m_runner->start([g, form](RunContext &c) {
        AktarimYoluBildirimi b;
        // These callbacks capture c by reference, so they are only usable while this worker
        // function runs, which is where the road calls them.
        b.ilerleme = [&c](int islenen, int toplam) { c.progress(islenen, toplam); };
        // Counters as the worker has them, shown on the UI thread.
        b.sayaclar = [&c, form](int alinan, const AktarimSayaclari &s) {
            // alinan and s are copied into the posted lambda, so the UI shows a snapshot, not the
            // worker's live values.
            c.onUi([form, alinan, s] {
                if (!form)
                    return;
                form->m_dosyadanAlinan = alinan;
                form->m_sayaclar = s;
                form->sayaclariGoster();
            });
        };
        b.log = [&c](const QString &satir) { c.log(satir); };
        // A box the road shows and goes on (the user is told; the rows in the table still go).
        b.uyari = [&c, form](const QString &metin) {
            Mesaj::Istek i;
            i.metin = metin;
            i.baslik = QStringLiteral("UYARI");
            i.simge = Mesaj::Hata;
            i.dugmeler = {Mesaj::Tamam};
            c.onUi([form, i] {
                // No box is shown once the screen has gone or is waiting to close.
                if (form && !form->kapanisBekliyor())
                    Mesaj::goster(form, i);
            });
        };
        // A stop asked for while closing: the rows not reached wait for the next run.
        b.durdur = [&c] { return c.stopRequested(); };
        AktarimYoluSonucu s;
        // On failure the road's own reason, s.hata, is handed to c.fail.
        return AktarimYolunuCalistir(c.db(), g, b, &s) || c.fail(s.hata);
    });
    if (!basladi)
        g_aktarimSuruyor = false;
    return basladi;
}

void TTransferForm::bitti(const BackgroundRunner::Result &sonuc)
{
    // The flag is cleared before the signal, so a handler of aktarimBitti can start a new road.
    // The tables are refreshed before it too, so listeners see the new rows.
    g_aktarimSuruyor = false;
    m_basarili = sonuc.ok;
    sayaclariGoster();
    tablolariTazele(true);
    // A failure with an empty error logs nothing. The box is skipped while the screen waits to
    // close.
    if (!sonuc.ok) {
        if (!sonuc.error.isEmpty()) {
            log(QStringLiteral("Aktarım durdu: %1").arg(sonuc.error), true);
            if (!kapanisBekliyor())
                Mesaj::hata(sonuc.error, QString(), this);
        }
    } else if (sonuc.stopped) {
        log(QStringLiteral("Aktarım durduruldu: %1 kayıt işlendi; kalanlar sonraki aktarımda işlenecek")
                .arg(m_sayaclar.IslenenKayitSayisi));
    } else {
        log(QStringLiteral("Aktarım bitti: %1 kayıt işlendi, %2 kayıt hatalı")
                .arg(m_sayaclar.IslenenKayitSayisi)
                .arg(m_sayaclar.HataliKayitSayisi));
    }
    // Emitted on every end, with the same value bekle and sonAktarimBasarili report.
    emit aktarimBitti(m_basarili);
}

bool TTransferForm::bekle(int ms)
{
    // False both when the wait times out and when the last run failed.
    return m_runner->wait(ms) && m_basarili;
}

void TTransferForm::done(int sonuc)
{
    // Returning without FormBase::done keeps the screen open when the pending edit cannot be
    // saved; Kapat goes through here too, as reject.
    if (!TransferNavigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}

void TTransferForm::ProgramaAktarButonClick()
{
    VeritabaninaIsle();
}

void TTransferForm::CihazdanAlButonClick()
{
    // Kinds 0 and 4 go to the hook with an empty folder, 1 needs the library folder first, and 2
    // starts the outside program. Any other kind does nothing.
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
        // Started from the button with an empty argument list.
        AktarimProgramiCalismasi *c = AktarimProgramiBaslat({}, &hata);
        if (!c) {
            Mesaj::hata(hata, QString(), this);
            break;
        }
        log(QStringLiteral("Aktarım programı başlatıldı: %1").arg(AktarimProgramiYolu()));
        // How it ended goes to this log while the screen is open, and to the program's own log.
        connect(c, &AktarimProgramiCalismasi::bitti, this,
                [this](const QString &metin, bool basarili) { log(metin, !basarili); });
        connect(c, &AktarimProgramiCalismasi::bitti, QCoreApplication::instance(),
                [](const QString &metin, bool basarili) {
                    if (!basarili)
                        qWarning().noquote() << metin;
                });
        break;
    }
    default:
        break;
    }
}

void TTransferForm::AyarButonClick()
{
    // Opening the settings needs flag 3.
    if (!YetkiKontrol({3}, this))
        return;
    if (ayarFormu)
        ayarFormu(this);
    // The settings screen may have changed the filter type, so the item's visibility is read again
    // after it returns.
    CihazFiltreSilItem->setVisible(cihazFiltreTip(db()) > 0);
}

void TTransferForm::CihazFiltreHatalariniSil()
{
    // The normal transfer table is used in either mode. An empty name stops here.
    const QString t = transferTablosu();
    if (t.isEmpty() || !db().isOpen())
        return;
    if (!Mesaj::soru(QStringLiteral("Cihaz filtre hatası olan bütün kayıtlar silinecek. Emin misiniz?"),
                     QStringLiteral("Onay"), true, this))
        return;
    QString hata;
    // HataNo 6 is the number the normal-mode lookup captions "Cihaz Filtre Hatası".
    if (!Db::exec(db(), QStringLiteral("delete from %1 where HataNo='6'").arg(t), {}, &hata))
        Mesaj::hata(hata, QString(), this);
    if (DatasetModel *tablo = hataTablosu())
        tablo->refresh();
}

void TTransferForm::SeciliKayitlariSil()
{
    DatasetModel *tablo = hataTablosu();
    if (!tablo || !AktifKullanici.yetkili(7))
        return;
    QList<int> satirlar;
    // Selected rows are view rows; sourceRow maps each one to its dataset row, and any -1 is
    // dropped.
    for (const QModelIndex &i : TransferHareketGrid->view()->selectionModel()->selectedRows())
        satirlar << TransferHareketGrid->sourceRow(i.row());
    satirlar.removeAll(-1);
    if (satirlar.isEmpty())
        return;
    if (!Mesaj::soru(QStringLiteral("Seçili %1 hatalı kayıt silinecek. Emin misiniz?").arg(satirlar.size()),
                     QStringLiteral("Onay"), true, this))
        return;
    // Deleting from the highest row down keeps lower indexes valid. For rows {3, 7}, deleting 3
    // first would move row 7 to 6. The first failure stops the loop, rows already gone stay gone,
    // and the refresh runs anyway.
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
    if (TransferHareketGrid->shownRowCount() == 0)
        return;
    const QString yol =
        DosyaSecimi::kaydet(this, QStringLiteral("Excel'e Aktar"), QString(), QStringLiteral("Excel (*.xlsx)"));
    if (yol.isEmpty())
        return;
    // ".xlsx" is appended unless already present in any case: "rapor" gives "rapor.xlsx",
    // "RAPOR.XLSX" stays.
    const QString dosya =
        yol.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? yol : yol + QStringLiteral(".xlsx");
    QString hata;
    if (!TransferHareketGrid->exportTo(dosya, GridExport::Format::Xlsx, windowTitle(), &hata))
        Mesaj::hata(hata, QString(), this);
}

bool TTransferForm::eventFilter(QObject *nesne, QEvent *olay)
{
    // Delete without Ctrl on the grid's view is consumed even when SeciliKayitlariSil returns
    // early for missing permission or an empty selection. Ctrl+Delete goes on to the base filter.
    if (nesne == TransferHareketGrid->view() && olay->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(olay)->key() == Qt::Key_Delete &&
        !(static_cast<QKeyEvent *>(olay)->modifiers() & Qt::ControlModifier)) {
        SeciliKayitlariSil();
        return true;
    }
    return FormBase::eventFilter(nesne, olay);
}

bool VeriTransferiSuruyor()
{
    // True during a screen's import and through a whole scheduled transfer, including its wait.
    return g_aktarimSuruyor || g_zamanlanmisSuruyor;
}

QString AktarimProgramiYolu()
{
    QString ayar = ProgramAyarlari.AktarimProgrami.trimmed();
    // Backslashes become slashes so QFileInfo can split a Windows-style path.
    ayar.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList adaylar;
    // Each candidate is also tried without ".exe": "Tools\Rl.exe" gives "Tools/Rl.exe" and
    // "Tools/Rl".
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
    // The first candidate that is an executable file wins, returned as an absolute path.
    for (const QString &yol : adaylar) {
        const QFileInfo f(yol);
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

// One hour in milliseconds.
int TTransferForm::programBeklemeSiniriMs = 60 * 60 * 1000;

AktarimProgramiCalismasi *AktarimProgramiBaslat(const QStringList &argumanlar, QString *hata)
{
    const QString yol = AktarimProgramiYolu();
    if (yol.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Aktarım programı bulunamadı: %1")
                        .arg(ProgramAyarlari.AktarimProgrami.isEmpty() ? QStringLiteral("Rosterlink")
                                                                       : ProgramAyarlari.AktarimProgrami);
        return nullptr;
    }
    return AktarimProgramiCalismasi::baslat(yol, argumanlar, hata);
}

namespace {

// The import of a scheduled transfer: a screen of its own, shown without waiting, that goes away
// when its road ends.
void zamanlanmisAktarim(QWidget *ebeveyn, const std::function<void(bool)> &bitti, const QString &gunluk = {},
                        bool gunlukHata = false)
{
    // WA_DeleteOnClose makes the close in son also delete the screen.
    auto *f = new TTransferForm(ebeveyn);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    if (!gunluk.isEmpty())
        f->log(gunluk, gunlukHata);
    const auto son = [f, bitti](bool ok) {
        g_zamanlanmisSuruyor = false;
        f->close();
        if (bitti)
            bitti(ok);
    };
    // The signal's context is f itself. When the road does not start, no aktarimBitti will come,
    // so son is called directly.
    QObject::connect(f, &TTransferForm::aktarimBitti, f, son);
    if (!f->VeritabaninaIsle())
        son(false);
}

} // namespace

bool ZamanlanmisTransferBaslat(const QString &parametre, QWidget *ebeveyn, std::function<void(bool)> bitti)
{
    // One check covers both a running import and a scheduled transfer.
    if (VeriTransferiSuruyor())
        return false;
    const int tip = ProgramAyarlari.TransferCihazTip;
    QString sonuc; // how the outside program ended
    switch (tip) {
    case 0:
        // The import follows the fetch whether or not a hook is installed.
        g_zamanlanmisSuruyor = true;
        if (TTransferForm::cihazAktarimi)
            TTransferForm::cihazAktarimi(0, true, QString(), ebeveyn);
        zamanlanmisAktarim(ebeveyn, bitti);
        return true;
    case 1: {
        const QString klasor = yuzKutuphaneKlasoru();
        // A missing library gives false before the flag is set.
        if (klasor.isEmpty())
            return false;
        g_zamanlanmisSuruyor = true;
        if (TTransferForm::cihazAktarimi)
            TTransferForm::cihazAktarimi(1, true, klasor, ebeveyn);
        zamanlanmisAktarim(ebeveyn, bitti);
        return true;
    }
    case 2: {
        const QString yol = AktarimProgramiYolu();
        QString hata;
        // splitCommand honours quotes: -a "b c" becomes the two arguments -a and b c.
        AktarimProgramiCalismasi *c = AktarimProgramiBaslat(QProcess::splitCommand(parametre), &hata);
        if (!c) {
            qWarning().noquote() << hata;
            return false;
        }
        c->setKendiniSil(false); // kept until the import starts
        g_zamanlanmisSuruyor = true;
        // The program may hand its work to an instance already running and quit: every process
        // of that name is waited for, not only ours, by a timer (the window stays alive), but no
        // longer than the bound; then the import runs and the log says how the program ended.
        const QString ad = QFileInfo(yol).fileName();
        QPointer<QWidget> sahip(ebeveyn);
        // The timer has no parent, so it outlives ebeveyn; sahip then turns null and the import
        // screen is opened without a parent. deleteLater frees the timer after it stops.
        auto *izle = new QTimer;
        izle->setInterval(250);
        const int sinirMs = TTransferForm::programBeklemeSiniriMs;
        // The bound counts from here, right after the program started.
        const QDeadlineTimer sinir(sinirMs);
        QObject::connect(izle, &QTimer::timeout, izle, [izle, ad, sahip, bitti, c, sinir, sinirMs] {
            // Waits while our process runs or any process of that name runs, until the bound. If
            // ours ends at 2 s and another runs until 5 s, the import starts at the first tick
            // after 5 s.
            if ((!c->bittiMi() || ProgramCalisiyormu(ad)) && !sinir.hasExpired())
                return;
            izle->stop();
            izle->deleteLater();
            QString sonuc = c->sonucMetni(sinirMs);
            // The note is added only when our process ended but the bound cut the wait for another
            // one of that name.
            if (c->bittiMi() && ProgramCalisiyormu(ad))
                sonuc += QStringLiteral(
                    "; aynı adlı başka bir aktarım programı hâlâ çalışıyor, beklemeden aktarıma geçildi");
            const bool basarili = c->basarili();
            if (!basarili)
                qWarning().noquote() << sonuc;
            // With self-deletion turned off above, c is deleted here, once its result has been
            // read.
            delete c;
            zamanlanmisAktarim(sahip, bitti, sonuc, !basarili);
        });
        izle->start();
        return true;
    }
    default:
        return false;
    }
}
