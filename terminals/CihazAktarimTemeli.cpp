/*
 * Builds the shared base form of the terminal transfer screens: three tabs over one terminal table
 * model that both grids show, a background runner that does the work off the UI thread, and an
 * optional unattended mode driven by a single-shot timer. The constructor only creates and wires
 * widgets; the model is given its connection and opened at the first show, so baglantiAdi can
 * still be set in between. A derived screen calls sayfalariKur from its constructor and implements
 * aktarimiBaslat, which starts work through isBaslat and ends with aktarimSonu. Errors go to a
 * message box, or only to the log in unattended mode.
 */
#include "terminals/CihazAktarimTemeli.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazEkleUnit.h"
#include "terminals/CihazUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stored connection type codes 1 to 3 and the names the BaglantiTipi column shows for them.
const QList<QPair<QVariant, QString>> kBaglantiTipleri = {
    {1, QStringLiteral("Ethernet")}, {2, QStringLiteral("Comm Port")}, {3, QStringLiteral("USB Bağlantısı")}};

} // namespace

CihazAktarimTemeli::CihazAktarimTemeli(QWidget *parent) : FormBase(parent)
{
    Sayfalar = Adli(new QTabWidget(this), "Sayfalar");
    AktarSayfa = Adli(new QWidget(Sayfalar), "AktarSayfa");
    AyarSayfa = Adli(new QWidget(Sayfalar), "AyarSayfa");
    GenelSayfa = Adli(new QWidget(Sayfalar), "GenelSayfa");

    AktarimGrid = Adli(new DataGrid(AktarSayfa), "AktarimGrid");
    AktarButon = Adli(new QPushButton(QStringLiteral("Bilgileri Aktar"), AktarSayfa), "AktarButon");
    IslemBar = Adli(new QProgressBar(AktarSayfa), "IslemBar");
    // Stays hidden until the runner's started signal shows it; the finished handler hides it
    // again.
    IslemBar->hide();
    LogMemo = Adli(new LogView(AktarSayfa), "LogMemo");
    PopupMenu = Adli(new QMenu(this), "PopupMenu");
    TumunuSecItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecItem");
    TumunuKaldirItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirItem");
    DigerleriniSecItem = Adli(PopupMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecItem");

    CihazGrid = Adli(new DataGrid(AyarSayfa), "CihazGrid");
    CihazEkleButon = Adli(new QPushButton(QStringLiteral("Cihaz Ekle"), AyarSayfa), "CihazEkleButon");
    DuzenleButon = Adli(new QPushButton(QStringLiteral("Düzenle"), AyarSayfa), "DuzenleButon");
    SilButon = Adli(new QPushButton(QStringLiteral("Sil"), AyarSayfa), "SilButon");
    BaglantiTestButon = Adli(new QPushButton(QStringLiteral("Bağlantı Test"), AyarSayfa), "BaglantiTestButon");
    TarihSaatButon = Adli(new QPushButton(QStringLiteral("Tarih-Saat Ayarla"), AyarSayfa), "TarihSaatButon");
    YetkiliSilButon = Adli(new QPushButton(QStringLiteral("Yetkilileri Sil"), AyarSayfa), "YetkiliSilButon");
    HareketSilButon = Adli(new QPushButton(QStringLiteral("Hareket Yedeklerini Sil"), AyarSayfa), "HareketSilButon");

    TabloKayitBox =
        Adli(new QCheckBox(QStringLiteral("Hareketleri doğrudan veritabanına kaydet"), GenelSayfa), "TabloKayitBox");
    DosyaGrup =
        Adli(new QGroupBox(QStringLiteral(" Kayıtları aktarmak istediğiniz metin belgesini seçiniz "), GenelSayfa),
             "DosyaGrup");
    AdresEdit = Adli(new QLineEdit(DosyaGrup), "AdresEdit");
    DegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), DosyaGrup), "DegistirButon");
    DosyaKaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet"), DosyaGrup), "DosyaKaydetButon");
    CihazPersonelButon =
        Adli(new QPushButton(QStringLiteral("Cihaz Personel Kayıtları"), GenelSayfa), "CihazPersonelButon");
    // Off unless the screen's terminal family has a terminal-user screen.
    CihazPersonelButon->setEnabled(false);
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // One single-shot timer serves both unattended steps; m_timerTag tells AktarimTimerTimer
    // whether to start the transfer (0) or close the form (1).
    AktarimTimer = Adli(new QTimer(this), "AktarimTimer");
    AktarimTimer->setSingleShot(true);
    AktarimTimer->setInterval(100);

    // The model takes the default connection name here; showEvent sets it again from baglantiAdi
    // before opening.
    m_cihazlar = CihazTablosuYap(baglantiAdi, this);
    // Only the tick column is editable here; a tick reaches the model and is posted at once by the
    // dataChanged handler below.
    AktarimGrid->setColumns(
        {GridColumn(QStringLiteral("Secim"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).width(40),
         GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")).readOnly().width(160),
         GridColumn(QStringLiteral("TransferDurumu"), QStringLiteral("Transfer Durumu")).readOnly().width(120),
         GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama")).readOnly()});
    // Every column is read-only, so terminals are changed only through the TCihazEkleForm opened
    // by the buttons or a double-click.
    CihazGrid->setColumns(
        {GridColumn(QStringLiteral("Secim"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).readOnly().width(40),
         GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cz.No")).readOnly().width(50),
         GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")).readOnly(),
         GridColumn(QStringLiteral("BaglantiTipi"), QStringLiteral("Bağlantı Tipi"))
             .lookup(kBaglantiTipleri)
             .readOnly(),
         GridColumn(QStringLiteral("IpAdres"), QStringLiteral("IP Adresi")).readOnly(),
         GridColumn(QStringLiteral("MakineNo"), QStringLiteral("Mk.No")).readOnly().width(50),
         GridColumn(QStringLiteral("Parola"), QStringLiteral("Parola")).readOnly().width(60),
         GridColumn(QStringLiteral("IPPort"), QStringLiteral("Port")).readOnly()});
    for (DataGrid *g : {AktarimGrid, CihazGrid}) {
        g->setFilterRowVisible(false);
        g->view()->horizontalHeader()->setStretchLastSection(true);
        g->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // No in-place editing, so a double-click reaches DuzenleButonClick instead of opening a cell
    // editor.
    CihazGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AktarimGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_runner = new BackgroundRunner(this);
    m_runner->setProgressBar(IslemBar);
    m_runner->setStopButton(AktarButon);
    m_runner->setInputs({AyarSayfa, GenelSayfa, AktarimGrid});
    setRunner(m_runner);
    connect(m_runner, &BackgroundRunner::logLines, LogMemo, [this](const QStringList &l) { LogMemo->appendLines(l); });
    connect(m_runner, &BackgroundRunner::started, IslemBar, &QWidget::show);
    // m_bitis is moved out and cleared before it is called, so a callback that starts a new run
    // through isBaslat can store its own m_bitis without destroying the function that is still
    // executing.
    connect(m_runner, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        IslemBar->hide();
        durumYenile();
        auto bitis = std::move(m_bitis);
        m_bitis = nullptr;
        if (bitis)
            bitis(r);
    });

    // While a run goes on, a click on this button does not start another transfer.
    connect(AktarButon, &QPushButton::clicked, this, [this] {
        if (!m_runner->isRunning())
            AktarButonClick();
    });
    // Closing goes through the overridden reject, which first posts pending edits.
    connect(KapatButon, &QPushButton::clicked, this, &CihazAktarimTemeli::reject);
    connect(CihazEkleButon, &QPushButton::clicked, this, &CihazAktarimTemeli::CihazEkleButonClick);
    connect(DuzenleButon, &QPushButton::clicked, this, &CihazAktarimTemeli::DuzenleButonClick);
    connect(CihazGrid->view(), &QAbstractItemView::doubleClicked, this, &CihazAktarimTemeli::DuzenleButonClick);
    connect(SilButon, &QPushButton::clicked, this, &CihazAktarimTemeli::SilButonClick);
    connect(TumunuSecItem, &QAction::triggered, this, &CihazAktarimTemeli::TumunuSec);
    connect(TumunuKaldirItem, &QAction::triggered, this, &CihazAktarimTemeli::TumunuKaldir);
    connect(DigerleriniSecItem, &QAction::triggered, this, &CihazAktarimTemeli::DigerleriniSec);
    connect(AktarimGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(AktarimGrid->mapToGlobal(p)); });
    connect(TabloKayitBox, &QCheckBox::clicked, this, &CihazAktarimTemeli::TabloKayitBoxClick);
    connect(DegistirButon, &QPushButton::clicked, this, &CihazAktarimTemeli::DegistirButonClick);
    connect(DosyaKaydetButon, &QPushButton::clicked, this, &CihazAktarimTemeli::DosyaKaydetButonClick);
    connect(AdresEdit, &QLineEdit::textEdited, this, [this] { DosyaKaydetButon->setEnabled(true); });
    connect(AktarimTimer, &QTimer::timeout, this, &CihazAktarimTemeli::AktarimTimerTimer);
    // A tick is written as soon as it is made.
    connect(m_cihazlar, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &bas) {
        if (m_cihazlar->isModified(bas.row()) && !m_cihazlar->isInserted(bas.row())) {
            QString hata;
            if (!m_cihazlar->post(bas.row(), &hata))
                hataGoster(hata);
        }
    });
    connect(m_cihazlar, &DatasetModel::postFailed, this, [this](int, const QString &hata) { hataGoster(hata); });

    // Starts from the program settings; DosyaKaydetButonClick updates it when a new path is saved.
    m_aktarimDosyasi = ProgramAyarlari.AktarimDosyasi;
}

// Lays out the three tabs and the close button and fills the general tab from the settings. It
// sets genelDuzen and ayarDugmeleri, so a derived constructor may add its own rows to them only
// after this call.
void CihazAktarimTemeli::sayfalariKur()
{
    auto *aktar = new QVBoxLayout(AktarSayfa);
    aktar->addWidget(AktarimGrid, 3);
    aktar->addWidget(IslemBar);
    aktar->addWidget(LogMemo, 1);
    auto *aktarAlt = new QHBoxLayout;
    aktarAlt->addStretch(1);
    aktarAlt->addWidget(AktarButon);
    aktar->addLayout(aktarAlt);

    auto *ayar = new QHBoxLayout(AyarSayfa);
    ayar->addWidget(CihazGrid, 1);
    ayarDugmeleri = new QGridLayout;
    int i = 0;
    // The seven buttons fill rows 0 to 6 of column 0; i ends at 7 and that empty row takes the
    // stretch, keeping the buttons at the top.
    for (QPushButton *b :
         {CihazEkleButon, DuzenleButon, SilButon, BaglantiTestButon, TarihSaatButon, YetkiliSilButon, HareketSilButon})
        ayarDugmeleri->addWidget(b, i++, 0);
    ayarDugmeleri->setRowStretch(i, 1);
    ayar->addLayout(ayarDugmeleri);

    auto *dosya = new QHBoxLayout(DosyaGrup);
    dosya->addWidget(AdresEdit, 1);
    dosya->addWidget(DegistirButon);
    dosya->addWidget(DosyaKaydetButon);
    genelDuzen = new QVBoxLayout(GenelSayfa);
    genelDuzen->addWidget(TabloKayitBox);
    genelDuzen->addWidget(DosyaGrup);
    genelDuzen->addStretch(1);
    auto *personel = new QHBoxLayout;
    personel->addWidget(CihazPersonelButon);
    personel->addStretch(1);
    genelDuzen->addLayout(personel);

    Sayfalar->addTab(AktarSayfa, QStringLiteral("Hareketleri Aktar"));
    Sayfalar->addTab(AyarSayfa, QStringLiteral("Cihaz Ayarları"));
    Sayfalar->addTab(GenelSayfa, QStringLiteral("Genel Ayarlar"));
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(Sayfalar, 1);
    duzen->addLayout(alt);
    resize(720, 520);

    AdresEdit->setText(m_aktarimDosyasi);
    TabloKayitBox->setChecked(ProgramAyarlari.TabloKayit);
    // The file group is shown only while TabloKayit is off.
    DosyaGrup->setVisible(!ProgramAyarlari.TabloKayit);
}

// Setup runs once, on the first show, so a baglantiAdi set after construction is used. A failure
// to prepare the folders is only logged; if resetting the statuses fails, opening is not tried,
// and the grids still get the model either way.
void CihazAktarimTemeli::showEvent(QShowEvent *event)
{
    if (!m_acildi) {
        m_acildi = true;
        m_runner->setConnection(baglantiAdi);
        m_cihazlar->setConnectionName(baglantiAdi);
        QString hata;
        if (!CihazDeposu::KlasorleriHazirla(&hata))
            LogMemo->append(hata, LogView::Hata);
        if (!CihazDeposu::DurumlariSifirla(m_cihazlar->database(), &hata) || !m_cihazlar->open(&hata))
            hataGoster(hata);
        AktarimGrid->setModel(m_cihazlar);
        CihazGrid->setModel(m_cihazlar);
        // The selection models exist only after setModel, so they are connected here. Either grid
        // moving its selection sets the model's current row, mapped through sourceRow because a
        // grid row need not match a model row.
        for (DataGrid *g : {AktarimGrid, CihazGrid})
            connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this, g](const QModelIndex &i) {
                        if (i.isValid())
                            m_cihazlar->setCurrentRow(g->sourceRow(i.row()));
                    });
        // Disabled after the path has been filled in; the textEdited handler enables it again when
        // the user types.
        DosyaKaydetButon->setEnabled(false);
        if (OtomatikAktarim) {
            m_timerTag = 0;
            AktarimTimer->setInterval(100);
            AktarimTimer->start();
        }
    }
    FormBase::showEvent(event);
}

// Tag 1 means the unattended transfer has ended and the form closes with accept; any other value
// starts a transfer.
void CihazAktarimTemeli::AktarimTimerTimer()
{
    AktarimTimer->stop();
    if (m_timerTag == 1) {
        accept();
        return;
    }
    AktarButonClick();
}

void CihazAktarimTemeli::AktarButonClick()
{
    if (m_runner->isRunning())
        return;
    // The log is cleared for each new transfer before the derived screen starts its work.
    LogMemo->clear();
    aktarimiBaslat();
}

// In unattended mode this schedules the close 1500 ms later, so a run goes show, 100 ms, transfer,
// end, 1.5 s, accept.
void CihazAktarimTemeli::aktarimSonu(bool basarili)
{
    emit aktarimBitti(basarili);
    if (OtomatikAktarim) {
        m_timerTag = 1;
        AktarimTimer->setInterval(1500);
        AktarimTimer->start();
    }
}

// Refuses while a run is active. Pending grid edits are posted first so the worker, which uses its
// own connection, reads them. If the runner will not start, m_bitis is cleared so a later finished
// signal cannot call this callback.
bool CihazAktarimTemeli::isBaslat(BackgroundRunner::Work is,
                                  std::function<void(const BackgroundRunner::Result &)> bitis)
{
    if (m_runner->isRunning())
        return false;
    QString hata;
    if (!m_cihazlar->postPending(&hata)) {
        hataGoster(hata);
        return false;
    }
    m_bitis = std::move(bitis);
    if (!m_runner->start(std::move(is))) {
        m_bitis = nullptr;
        return false;
    }
    return true;
}

// Calls within 100 ms merge: five status changes in that window lead to one refresh. The refresh
// is skipped while the model is closed or holds unposted edits, so those edits are not reloaded
// away.
void CihazAktarimTemeli::durumYenile()
{
    if (m_yenilemeBekliyor)
        return;
    m_yenilemeBekliyor = true;
    QTimer::singleShot(100, this, [this] {
        m_yenilemeBekliyor = false;
        if (m_cihazlar->isOpen() && !m_cihazlar->hasPending())
            m_cihazlar->refresh();
    });
}

// Takes the id of the model's current row; with none it warns and returns false. Otherwise it
// posts pending edits and reads the record from the database, so kayit holds the saved values
// rather than the grid's.
bool CihazAktarimTemeli::guncelCihaz(CihazKaydi *kayit)
{
    const QVariant id = m_cihazlar->fieldValue(QStringLiteral("id"));
    QString hata;
    if (!id.isValid() || id.isNull()) {
        Mesaj::uyari(QStringLiteral("Önce bir cihaz seçiniz."), QString(), this);
        return false;
    }
    if (!m_cihazlar->postPending(&hata) || !CihazDeposu::Cihaz(m_cihazlar->database(), id.toLongLong(), kayit, &hata)) {
        hataGoster(hata);
        return false;
    }
    return true;
}

// The new row is filled with the values CihazDeposu derives for a new terminal, using the derived
// screen's port, before the add form opens on that row; its GirisCikisDurumEdit starts at index 0.
void CihazAktarimTemeli::CihazEkleButonClick()
{
    const int satir = m_cihazlar->appendRow();
    if (satir < 0) {
        hataGoster(m_cihazlar->lastError());
        return;
    }
    const QVariantMap degerler = CihazDeposu::YeniCihazDegerleri(m_cihazlar->database(), yeniCihazPortu());
    for (auto it = degerler.begin(); it != degerler.end(); ++it)
        m_cihazlar->setValue(satir, it.key(), it.value());
    TCihazEkleForm f(m_cihazlar, satir, this);
    f.GirisCikisDurumEdit->setCurrentIndex(0);
    f.exec();
}

void CihazAktarimTemeli::DuzenleButonClick()
{
    // A negative current row means no terminal is selected, and nothing happens.
    const int satir = m_cihazlar->currentRow();
    if (satir < 0)
        return;
    TCihazEkleForm f(m_cihazlar, satir, this);
    f.exec();
}

void CihazAktarimTemeli::SilButonClick()
{
    const int satir = m_cihazlar->currentRow();
    if (satir < 0)
        return;
    if (!Mesaj::soru(QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?"), QStringLiteral("UYARI"), false,
                     this, Mesaj::Uyari))
        return;
    QString hata;
    if (!m_cihazlar->deleteRow(satir, &hata))
        hataGoster(hata);
}

// Pending edits are posted, the selection is written to the database through CihazDeposu, and the
// model is reloaded so both grids show it; a failing step stops the later ones and its message is
// shown.
void CihazAktarimTemeli::secimYaz(int secim)
{
    QString hata;
    if (!m_cihazlar->postPending(&hata) ||
        !CihazDeposu::SecimAyarla(m_cihazlar->database(), CihazDeposu::Secim(secim), &hata) ||
        !m_cihazlar->refresh(&hata))
        hataGoster(hata);
}

void CihazAktarimTemeli::TumunuSec()
{
    secimYaz(int(CihazDeposu::Secim::Tumu));
}

void CihazAktarimTemeli::TumunuKaldir()
{
    secimYaz(int(CihazDeposu::Secim::Hicbiri));
}

void CihazAktarimTemeli::DigerleriniSec()
{
    secimYaz(int(CihazDeposu::Secim::Tersi));
}

// The in-memory setting and the file group follow the box after the write, whether it succeeded or
// not.
void CihazAktarimTemeli::TabloKayitBoxClick()
{
    const bool tablo = TabloKayitBox->isChecked();
    QString hata;
    if (!CihazDeposu::AyarBoolYaz(QStringLiteral("Ayarlar"), QStringLiteral("TabloKayit"), tablo, &hata))
        hataGoster(hata);
    ProgramAyarlari.TabloKayit = tablo;
    DosyaGrup->setVisible(!tablo);
}

void CihazAktarimTemeli::DegistirButonClick()
{
    // The dialog opens in the program folder; an empty result means it was cancelled and nothing
    // changes.
    const QString yol = DosyaSecimi::ac(this, QStringLiteral("Aktarım Dosyası"), ProgramFolder::path(),
                                        QStringLiteral("Metin Belgesi (*.txt);;Tüm Dosyalar (*)"));
    if (yol.isEmpty())
        return;
    AdresEdit->setText(yol);
    // A chosen file is saved at once, without a separate click on Kaydet.
    DosyaKaydetButonClick();
}

void CihazAktarimTemeli::DosyaKaydetButonClick()
{
    // The path is trimmed; an empty one is not saved.
    const QString yol = AdresEdit->text().trimmed();
    if (yol.isEmpty())
        return;
    QString hata;
    if (!CihazDeposu::AyarMetniYaz(QStringLiteral("Ayarlar"), QStringLiteral("AktarimDosyasi"), yol, &hata)) {
        hataGoster(hata);
        return;
    }
    m_aktarimDosyasi = yol;
    ProgramAyarlari.AktarimDosyasi = yol;
    // Disabled until the path is edited again.
    DosyaKaydetButon->setEnabled(false);
}

void CihazAktarimTemeli::reject()
{
    QString hata;
    // If pending edits cannot be posted, the error is shown and the form stays open.
    if (m_cihazlar->isOpen() && !m_cihazlar->postPending(&hata)) {
        hataGoster(hata);
        return;
    }
    FormBase::reject();
}

void CihazAktarimTemeli::hataGoster(const QString &hata)
{
    // Unattended runs get no modal box, so an error cannot block the timed close; it goes to the
    // log and to qWarning instead.
    if (OtomatikAktarim) {
        LogMemo->append(hata, LogView::Hata);
        qWarning().noquote() << hata;
        return;
    }
    Mesaj::hata(hata, QString(), this);
}
