/*
 * Runs the terminal-users window: each show empties the buffer table, reloads the grid and starts
 * a 100 ms timer that connects and reads the users on the worker. Every step follows one pattern:
 * the handler returns if a run is going, gathers its rows and options on the UI thread, stores a
 * continuation in m_sonra and starts a worker closure that holds its own copy of the shared motor.
 * When the runner finishes, its slot reports a failure and then calls that continuation with the
 * result. Ticks in the grid are written to the buffer table as soon as they change, and closing
 * the window disconnects only when no run is going.
 */
#include "transfer/CihazPersonelUnit.h"

#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "transfer/Ayarlar.h"
#include "transfer/CihazPersonelMotoru.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace rl {

namespace {
const QString kUyari = QStringLiteral("UYARI");
const QString kBaslik = QStringLiteral("Cihazdaki Personel Kayıtları");

// Only the Secim tick column is editable. Yetki and IzinDurum show the text mapped to their stored
// codes.
GridColumns sutunlar()
{
    return {
        GridColumn(QStringLiteral("Secim"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).width(40),
        GridColumn(QStringLiteral("PersonelNo"), QStringLiteral("Per.ID")).readOnly().width(80),
        GridColumn(QStringLiteral("isim"), QStringLiteral("Personel Adı")).readOnly().width(180),
        GridColumn(QStringLiteral("Yetki"), QStringLiteral("Yetki"))
            .readOnly()
            .width(90)
            .lookup({{0, QStringLiteral("Kullanıcı")},
                     {1, QStringLiteral("Kayıtçı")},
                     {2, QStringLiteral("Yetkili")},
                     {3, QStringLiteral("Supervisor")}}),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(100),
        GridColumn(QStringLiteral("GrupNo"), QStringLiteral("Grup No")).readOnly().width(60),
        GridColumn(QStringLiteral("Sifre"), QStringLiteral("Şifre")).readOnly().width(70),
        GridColumn(QStringLiteral("IzinDurum"), QStringLiteral("İzin Durumu"))
            .readOnly()
            .width(90)
            .lookup({{1, QStringLiteral("İzinli")}, {2, QStringLiteral("İzinsiz")}}),
    };
}
} // namespace

// The buffer model is built on the application's connection and the buffer query. The motor is
// held by shared_ptr so that each worker closure keeps its own reference.
TCihazPersonelForm::TCihazPersonelForm(Tdatalar &datalar, QWidget *parent)
    : FormBase(parent),
      TamponTable(QStringLiteral("TamponTable"), Tdatalar::BaglantiAdi, CihazPersonelDeposu::TamponSql()),
      m_datalar(datalar), m_motor(std::make_shared<CihazPersonelMotoru>())
{
    setObjectName(QStringLiteral("CihazPersonelForm"));
    setWindowTitle(kBaslik);
    TamponTable.setParent(this);
    TamponTable.setTableName(QStringLiteral("cihaz_personel_tampon"));
    TamponTable.setPrimaryKey(QStringLiteral("id"));

    TamponGrid = Adli(new DataGrid(this), "TamponGrid");
    TamponGrid->setColumns(sutunlar());
    TamponGrid->setModel(&TamponTable);
    TamponGrid->setFilterRowVisible(false);
    // Whole rows, several at a time, because "Bilgisayara Aktar" works on the grid's selection.
    // The custom menu policy hands right-clicks to the handler below.
    TamponGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    TamponGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TamponGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);

    DegistirBox = Adli(new QCheckBox(QStringLiteral("Mevcut Kayıtlar Değiştirilsin"), this), "DegistirBox");
    PersonelBox = Adli(new QCheckBox(QStringLiteral("Personel Bilgileri"), this), "PersonelBox");
    ParmakizBox = Adli(new QCheckBox(QStringLiteral("Parmak İzleri"), this), "ParmakizBox");
    YuzBox = Adli(new QCheckBox(QStringLiteral("Yüz Kayıtları"), this), "YuzBox");
    DegistirBox->setChecked(true);
    PersonelBox->setChecked(true);
    ParmakizBox->setChecked(true);
    // Hidden until a connect succeeds. PersonelAlButonClick ignores the box while it is hidden.
    YuzBox->setVisible(false);
    PersonelAlButon = Adli(new QPushButton(QStringLiteral("Bilgisayara Aktar"), this), "PersonelAlButon");
    PersonelSilButon = Adli(new QPushButton(QStringLiteral("Seçilenleri Cihazdan Sil"), this), "PersonelSilButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");

    DurumPanel = Adli(new QWidget(this), "DurumPanel");
    DurumLabel = Adli(new QLabel(DurumPanel), "DurumLabel");
    DurumBar = Adli(new QProgressBar(DurumPanel), "DurumBar");
    DurumBar->setRange(0, 100);
    auto *panelDuzen = new QVBoxLayout(DurumPanel);
    panelDuzen->setContentsMargins(0, 0, 0, 0);
    panelDuzen->addWidget(DurumLabel);
    panelDuzen->addWidget(DurumBar);
    // Hidden until a step shows its message through durumGoster.
    DurumPanel->setVisible(false);

    // The 100 ms single-shot delay lets the window appear before the connect starts.
    BaglanTimer = Adli(new QTimer(this), "BaglanTimer");
    BaglanTimer->setSingleShot(true);
    BaglanTimer->setInterval(100);
    // Hides the status panel 3 s after a successful transfer.
    PanelTimer = Adli(new QTimer(this), "PanelTimer");
    PanelTimer->setSingleShot(true);
    PanelTimer->setInterval(3000);

    SecimMenu = Adli(new QMenu(this), "SecimMenu");
    TumunuSecMenu = Adli(SecimMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecMenu");
    TumunuKaldirMenu = Adli(SecimMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirMenu");
    DigerleriniSecMenu = Adli(SecimMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecMenu");

    auto *kutular = new QHBoxLayout;
    kutular->addWidget(DegistirBox);
    kutular->addWidget(PersonelBox);
    kutular->addWidget(ParmakizBox);
    kutular->addWidget(YuzBox);
    kutular->addStretch(1);
    auto *butonlar = new QHBoxLayout;
    butonlar->addWidget(PersonelAlButon);
    butonlar->addWidget(PersonelSilButon);
    butonlar->addStretch(1);
    butonlar->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(TamponGrid, 1);
    duzen->addWidget(DurumPanel);
    duzen->addLayout(kutular);
    duzen->addLayout(butonlar);
    resize(820, 480);

    // The runner works on the application's connection and drives DurumBar with the progress.
    // KapatButon is not in the inputs list, so it stays out of it.
    m_calistirici = Adli(new BackgroundRunner(this), "Calistirici");
    m_calistirici->setConnection(Tdatalar::BaglantiAdi);
    m_calistirici->setProgressBar(DurumBar);
    m_calistirici->setInputs(
        {TamponGrid, DegistirBox, PersonelBox, ParmakizBox, YuzBox, PersonelAlButon, PersonelSilButon});
    setRunner(m_calistirici);
    // m_sonra is moved out and cleared before it is called, so a continuation that sets a new one
    // keeps it. The error text is shown only for a failed run with a message and only while the
    // window is not closing. An empty error shows nothing.
    connect(m_calistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        auto sonra = std::move(m_sonra);
        m_sonra = nullptr;
        if (!r.ok && !r.error.isEmpty() && !kapanisBekliyor())
            Mesaj::hata(r.error, kBaslik, this);
        if (sonra)
            sonra(r.ok);
    });

    connect(BaglanTimer, &QTimer::timeout, this, &TCihazPersonelForm::CihazaBaglan);
    connect(PanelTimer, &QTimer::timeout, DurumPanel, &QWidget::hide);
    connect(PersonelAlButon, &QPushButton::clicked, this, &TCihazPersonelForm::PersonelAlButonClick);
    connect(PersonelSilButon, &QPushButton::clicked, this, &TCihazPersonelForm::PersonelSilButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(TumunuSecMenu, &QAction::triggered, this, &TCihazPersonelForm::TumunuSec);
    connect(TumunuKaldirMenu, &QAction::triggered, this, &TCihazPersonelForm::TumunuKaldir);
    connect(DigerleriniSecMenu, &QAction::triggered, this, &TCihazPersonelForm::DigerleriniSec);
    // The selection menu is offered only while no run is going.
    connect(TamponGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!m_calistirici->isRunning())
            SecimMenu->popup(TamponGrid->view()->viewport()->mapToGlobal(p));
    });
    // A tick is saved as soon as it changes.
    connect(&TamponTable, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &) {
        // Only a row the model marks as modified is posted, so dataChanged that comes without an
        // edit writes nothing.
        if (TamponTable.isModified(a.row())) {
            QString hata;
            if (!TamponTable.post(a.row(), &hata))
                Mesaj::hata(hata, kBaslik, this);
        }
    });
}

TCihazPersonelForm::~TCihazPersonelForm()
{
    delete m_calistirici; // a read still going ends before the window's parts go
    m_calistirici = nullptr;
}

bool TCihazPersonelForm::Bagli() const
{
    return m_motor->Bagli();
}

// Runs on every show, so a window reused for several exec calls starts each time with an empty
// buffer and a new connect.
void TCihazPersonelForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    FormShow();
}

// Emptying fails only with a message; the grid is still reloaded and the connect still starts.
void TCihazPersonelForm::FormShow()
{
    QString hata;
    if (!CihazPersonelDeposu(m_datalar.Baglanti()).TamponuBosalt(&hata))
        Mesaj::hata(hata, kBaslik, this);
    YuzBox->setVisible(false);
    yenile();
    BaglanTimer->start();
}

void TCihazPersonelForm::yenile()
{
    QString hata;
    // The first call opens the model; later calls refresh it.
    const bool tamam = TamponTable.isOpen() ? TamponTable.refresh(&hata) : TamponTable.open(&hata);
    if (!tamam)
        Mesaj::hata(hata, kBaslik, this);
}

void TCihazPersonelForm::durumGoster(const QString &metin)
{
    // Stops a pending hide from an earlier success, which would otherwise hide this new message.
    PanelTimer->stop();
    DurumLabel->setText(metin);
    DurumPanel->setVisible(true);
}

// Finds the picked terminal by SeciliCihazID; with duplicates the last match wins. If none
// matches, kind 0 is passed, Baglan refuses it and the window reports no connection. The worker
// writes the shared bagli flag and hatalar list, and the continuation reads them after the finish.
// On failure it informs the user unless the window is closing, signals false and closes the
// window. On success it shows YuzBox unchecked, reloads the grid and signals true.
void TCihazPersonelForm::CihazaBaglan()
{
    if (m_calistirici->isRunning())
        return;
    CihazKaydi cihaz;
    bool bulundu = false;
    for (const CihazKaydi &c : m_datalar.CihazListesi())
        if (c.id == SeciliCihazID) {
            cihaz = c;
            bulundu = true;
        }
    DurumBar->setValue(0);
    durumGoster(QStringLiteral("Cihaza bağlantı kuruluyor. Lütfen bekleyin..."));
    const int tip = bulundu ? SeciliCihazTipi : 0;
    auto motor = m_motor;
    auto bagli = std::make_shared<std::atomic<bool>>(false);
    auto hatalar = std::make_shared<QStringList>(); // users numbered 0: kept out of the buffer
    // The QPointer lets the UI closure do nothing if the label is already gone.
    QPointer<QLabel> etiket = DurumLabel;
    m_hataListesi.clear();
    m_sonra = [this, bagli, hatalar](bool) {
        m_hataListesi = *hatalar;
        if (!bagli->load()) {
            if (!kapanisBekliyor())
                Mesaj::bilgi(QStringLiteral("Bağlantı Kurulamadı!"), QString(), this);
            emit okumaBitti(false);
            reject();
            return;
        }
        DurumBar->setValue(99);
        DurumPanel->setVisible(false);
        YuzBox->setChecked(false);
        YuzBox->setVisible(true);
        yenile();
        emit okumaBitti(true);
    };
    m_calistirici->start([motor, cihaz, tip, bagli, hatalar, etiket](RunContext &c) {
        // Returning true gives an ok result with no error text, so the finished slot shows
        // nothing. The continuation's bagli check reports it instead.
        if (!motor->Baglan(tip, cihaz))
            return true; // the window tells it
        *bagli = true;
        c.onUi([etiket] {
            if (etiket)
                etiket->setText(QStringLiteral("Bağlantı kuruldu. Personel listesi yükleniyor..."));
        });
        QString hata;
        // Progress goes to the runner's bar and the runner's stop flag is passed on. A failure's
        // text reaches the finished slot through c.fail.
        if (!motor->TamponaOku(
                c.db(), hatalar.get(), [&c](int yapilan, int toplam) { c.progress(yapilan, toplam); }, c.stopFlag(),
                &hata))
            return c.fail(hata);
        return true;
    });
}

// Maps each selected view row to its model row through the grid and skips rows that do not map
// (negative). The result is sorted ascending.
QList<qint64> TCihazPersonelForm::seciliSatirNumaralari() const
{
    QList<qint64> satirlar;
    const QModelIndexList secili = TamponGrid->view()->selectionModel()->selectedRows();
    for (const QModelIndex &i : secili) {
        const int satir = TamponGrid->sourceRow(i.row());
        if (satir >= 0)
            satirlar << satir;
    }
    std::sort(satirlar.begin(), satirlar.end());
    return satirlar;
}

// Transfers the users selected in the grid, not the ticked ones. Their PersonelNo values are
// looked up in the buffer through the repository. At least one user and at least one of the three
// options must be chosen.
void TCihazPersonelForm::PersonelAlButonClick()
{
    if (m_calistirici->isRunning())
        return;
    DurumBar->setValue(0);
    QStringList numaralar;
    for (qint64 satir : seciliSatirNumaralari())
        numaralar << TamponTable.value(int(satir), QStringLiteral("PersonelNo")).toString();
    CihazPersonelDeposu depo(m_datalar.Baglanti());
    QList<TamponKaydi> secilenler;
    QString hata;
    // Pending tick edits are written before the repository reads the buffer table.
    TamponTable.postPending();
    if (!depo.SeciliKayitlar(numaralar, &secilenler, &hata)) {
        Mesaj::hata(hata, kBaslik, this);
        return;
    }
    if (secilenler.isEmpty()) {
        Mesaj::uyari(QStringLiteral("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!"), kUyari, this);
        return;
    }
    AktarimSecenekleri secenek;
    secenek.Degistir = DegistirBox->isChecked();
    secenek.Personel = PersonelBox->isChecked();
    secenek.Parmak = ParmakizBox->isChecked();
    // Faces count only while YuzBox is shown, that is after a successful connect.
    secenek.Yuz = !YuzBox->isHidden() && YuzBox->isChecked();
    if (!secenek.Personel && !secenek.Parmak && !secenek.Yuz) {
        Mesaj::uyari(QStringLiteral("Personel bilgisi, Parmak izi ya da Yüz kayıtlarından hiçbiri aktarım için seçili "
                                    "olmadığından işlem başlatılamadı!"),
                     kUyari, this);
        return;
    }
    durumGoster(QStringLiteral("Personel bilgileri bilgisayara kaydediliyor. Lütfen bekleyin..."));
    // The setting is read on the UI thread and passed by value into the worker.
    const bool tumSablonlar = ayar.ReadAllTemplate;
    // The grid is reloaded either way. A failure only hides the panel, since its message comes
    // from the finished slot.
    m_sonra = [this](bool tamam) {
        yenile();
        if (!tamam) {
            DurumPanel->setVisible(false);
            return;
        }
        DurumBar->setValue(100);
        DurumLabel->setText(QStringLiteral("Personel bilgilerinin bilgisayara aktarımı tamamlandı."));
        PanelTimer->start();
    };
    auto motor = m_motor;
    m_calistirici->start([motor, secilenler, secenek, tumSablonlar](RunContext &c) {
        QString hata;
        if (!motor->Aktar(
                c.db(), secilenler, secenek, tumSablonlar,
                [&c](int yapilan, int toplam) { c.progress(yapilan, toplam); }, c.stopFlag(), &hata))
            return c.fail(hata);
        return true;
    });
}

// Deletes the ticked buffer rows, as read by the repository after pending edits are posted. With
// no ticked row it returns without asking. The continuation hides the panel whatever the result
// and leaves the grid as it is.
void TCihazPersonelForm::PersonelSilButonClick()
{
    if (m_calistirici->isRunning())
        return;
    CihazPersonelDeposu depo(m_datalar.Baglanti());
    QList<TamponKaydi> kayitlar;
    QString hata;
    TamponTable.postPending();
    if (!depo.IsaretliKayitlar(&kayitlar, &hata)) {
        Mesaj::hata(hata, kBaslik, this);
        return;
    }
    if (kayitlar.isEmpty() ||
        !Mesaj::soru(QStringLiteral("Seçilen personelleri cihazdan silmek istediğinize emin misiniz?"), kUyari, true,
                     this))
        return;
    DurumBar->setValue(0);
    durumGoster(QStringLiteral("Seçilen personeller cihazdan siliniyor. Lütfen bekleyiniz..."));
    m_sonra = [this](bool) { DurumPanel->setVisible(false); };
    auto motor = m_motor;
    m_calistirici->start([motor, kayitlar](RunContext &c) {
        QString hata;
        if (!motor->Sil(
                kayitlar, [&c](int yapilan, int toplam) { c.progress(yapilan, toplam); }, c.stopFlag(), &hata))
            return c.fail(hata);
        return true;
    });
}

// Each of the three menu actions runs its repository statement and then reloads the grid, even
// when the statement failed.
void TCihazPersonelForm::TumunuSec()
{
    QString hata;
    if (!CihazPersonelDeposu(m_datalar.Baglanti()).TumunuSec(&hata))
        Mesaj::hata(hata, kBaslik, this);
    yenile();
}

void TCihazPersonelForm::TumunuKaldir()
{
    QString hata;
    if (!CihazPersonelDeposu(m_datalar.Baglanti()).TumunuKaldir(&hata))
        Mesaj::hata(hata, kBaslik, this);
    yenile();
}

void TCihazPersonelForm::DigerleriniSec()
{
    QString hata;
    if (!CihazPersonelDeposu(m_datalar.Baglanti()).DigerleriniSec(&hata))
        Mesaj::hata(hata, kBaslik, this);
    yenile();
}

// The timers are stopped so a pending connect cannot fire after closing. While a run is going, the
// connection is left open under the worker that uses it.
void TCihazPersonelForm::done(int sonuc)
{
    BaglanTimer->stop();
    PanelTimer->stop();
    if (!m_calistirici->isRunning())
        m_motor->BaglantiyiKes();
    FormBase::done(sonuc);
}

} // namespace rl
