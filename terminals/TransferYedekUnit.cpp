/*
 * The backup screen. The constructor lays out the widgets, reads the folder and filter from the
 * settings and lists the folder; the popup menu and the buttons tick files, change the filter or
 * folder, or start a restore. GeriYukleButonClick copies the ticked paths and the transfer
 * settings into a YedekGeriYukleme and runs YedekleriGeriYukle on the BackgroundRunner. The worker
 * reports progress through the RunContext and stores its line count in a shared atomic. When the
 * runner finishes, bitti reads that count, unticks the files of a successful run, tells the user
 * and emits geriYuklendi. m_isleniyor and m_alinan are set by each start and read by its bitti.
 */
#include "terminals/TransferYedekUnit.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferYedekDeposu.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

namespace {

// The path AyarlarDosyasiYolu gives for the program folder, looked up on every save.
QString ayarDosyasi()
{
    return AyarlarDosyasiYolu(ProgramFolder::path());
}

} // namespace

TTransferYedekForm::TTransferYedekForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TransferYedekForm"));
    setWindowTitle(QStringLiteral("Cihaz Yedekleri"));

    KlasorLabel = Adli(new QLabel(QStringLiteral("Yedek Klasörü"), this), "KlasorLabel");
    KlasorEdit = Adli(new QLineEdit(this), "KlasorEdit");
    // The folder is changed only through Değiştir, so the edit just shows it.
    KlasorEdit->setReadOnly(true);
    KlasorDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "KlasorDegistirButon");
    FiltreLabel = Adli(new QLabel(QStringLiteral("Dosya Filtresi"), this), "FiltreLabel");
    FiltreEdit = Adli(new QLineEdit(this), "FiltreEdit");
    UygulaButon = Adli(new QPushButton(QStringLiteral("Uygula"), this), "UygulaButon");
    DosyaListe = Adli(new QListWidget(this), "DosyaListe");
    // Top to bottom, then the next column: the names stand in columns side by side.
    DosyaListe->setFlow(QListView::TopToBottom);
    DosyaListe->setWrapping(true);
    DosyaListe->setResizeMode(QListView::Adjust);
    // Every item fills the same grid cell, so the view may lay them out without measuring each
    // one.
    DosyaListe->setUniformItemSizes(true);
    // Right-clicks go to customContextMenuRequested, handled below with PopupMenu.
    DosyaListe->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = Adli(new QMenu(this), "PopupMenu");
    TumunuSecItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecItem");
    TumunuKaldirItem = Adli(PopupMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirItem");
    DigerleriniSecItem = Adli(PopupMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecItem");
    TumuBox = Adli(new QCheckBox(QStringLiteral("Seçilen dosyaların tümünü aktar"), this), "TumuBox");
    BaslangicLabel = Adli(new QLabel(QStringLiteral("Tarihinden"), this), "BaslangicLabel");
    BaslangicEdit = Adli(new QDateTimeEdit(this), "BaslangicEdit");
    BitisLabel = Adli(new QLabel(QStringLiteral("Tarihine"), this), "BitisLabel");
    BitisEdit = Adli(new QDateTimeEdit(this), "BitisEdit");
    // Both ends of the range show seconds, matching the inclusive second-level comparison of the
    // restore.
    for (QDateTimeEdit *e : {BaslangicEdit, BitisEdit}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        e->setCalendarPopup(true);
    }
    GeriYukleButon = Adli(new QPushButton(QStringLiteral("Yedekten Geri Yükle"), this), "GeriYukleButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    IslemBar = Adli(new QProgressBar(this), "IslemBar");

    auto *ust = new QGridLayout;
    ust->addWidget(KlasorLabel, 0, 0);
    ust->addWidget(KlasorEdit, 0, 1);
    ust->addWidget(KlasorDegistirButon, 0, 2);
    ust->addWidget(FiltreLabel, 1, 0);
    ust->addWidget(FiltreEdit, 1, 1);
    ust->addWidget(UygulaButon, 1, 2);
    ust->setColumnStretch(1, 1);
    auto *tarihler = new QHBoxLayout;
    tarihler->addWidget(TumuBox);
    tarihler->addSpacing(16);
    tarihler->addWidget(BaslangicLabel);
    tarihler->addWidget(BaslangicEdit);
    tarihler->addWidget(BitisLabel);
    tarihler->addWidget(BitisEdit);
    tarihler->addStretch(1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(IslemBar, 1);
    dugmeler->addWidget(GeriYukleButon);
    dugmeler->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(DosyaListe, 1);
    duzen->addLayout(tarihler);
    duzen->addLayout(dugmeler);
    resize(760, 460);

    // The runner gets the progress bar, the restore button as its stop button, and the inputs to
    // hold during a run.
    m_runner = new BackgroundRunner(this);
    m_runner->setProgressBar(IslemBar);
    m_runner->setStopButton(GeriYukleButon);
    m_runner->setInputs(
        {KlasorDegistirButon, UygulaButon, FiltreEdit, DosyaListe, TumuBox, BaslangicEdit, BitisEdit, KapatButon});
    setRunner(m_runner);
    // Every end of a run, whether success, stop or failure, reaches bitti.
    connect(m_runner, &BackgroundRunner::finished, this,
            [this](const BackgroundRunner::Result &r) { bitti(r.ok, r.stopped, r.error); });

    // The range widgets are usable only without TumuBox. The setChecked(true) below flips the box
    // from its unchecked start, so this fires once and the range starts disabled.
    connect(TumuBox, &QCheckBox::toggled, this, [this](bool tumu) {
        for (QWidget *w : {static_cast<QWidget *>(BaslangicLabel), static_cast<QWidget *>(BaslangicEdit),
                           static_cast<QWidget *>(BitisLabel), static_cast<QWidget *>(BitisEdit)})
            w->setEnabled(!tumu);
    });
    connect(DosyaListe, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DosyaListe->viewport()->mapToGlobal(p)); });
    connect(TumunuSecItem, &QAction::triggered, this, &TTransferYedekForm::TumunuSec);
    connect(TumunuKaldirItem, &QAction::triggered, this, &TTransferYedekForm::TumunuKaldir);
    connect(DigerleriniSecItem, &QAction::triggered, this, &TTransferYedekForm::DigerleriniSec);
    connect(UygulaButon, &QPushButton::clicked, this, &TTransferYedekForm::UygulaButonClick);
    connect(KlasorDegistirButon, &QPushButton::clicked, this, &TTransferYedekForm::KlasorDegistirButonClick);
    connect(GeriYukleButon, &QPushButton::clicked, this, &TTransferYedekForm::GeriYukleButonClick);
    // Kapat closes the dialog as rejected.
    connect(KapatButon, &QPushButton::clicked, this, &TTransferYedekForm::reject);

    m_klasor = YedekKlasoruBelirle(ProgramAyarlari.AktarimYedekKlasoru, ProgramFolder::path());
    FiltreEdit->setText(ProgramAyarlari.YedekKlasorFiltre);
    const QDateTime simdi = QDateTime::currentDateTime();
    BaslangicEdit->setDateTime(simdi);
    BitisEdit->setDateTime(simdi);
    // Every line is restored by default; the range starts at the current moment on both ends.
    TumuBox->setChecked(true);
    listele();
}

TTransferYedekForm::~TTransferYedekForm()
{
    // The runner is destroyed here, before the base destructor removes the child widgets it was
    // handed.
    delete m_runner;
}

void TTransferYedekForm::listele()
{
    // Rebuilding the list drops every tick, so a new filter or folder starts with nothing
    // selected.
    KlasorEdit->setText(QDir::toNativeSeparators(m_klasor));
    DosyaListe->clear();
    for (const QString &ad : YedekDosyalari(m_klasor, FiltreEdit->text())) {
        auto *oge = new QListWidgetItem(ad, DosyaListe);
        oge->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        oge->setCheckState(Qt::Unchecked);
    }
    // Four names side by side.
    const int sutun = std::max(120, (DosyaListe->viewport()->width() - 8) / 4);
    DosyaListe->setGridSize(QSize(sutun, DosyaListe->fontMetrics().height() + 6));
}

QStringList TTransferYedekForm::secilenler() const
{
    // Names in list order, only items fully Checked.
    QStringList l;
    for (int i = 0; i < DosyaListe->count(); ++i)
        if (DosyaListe->item(i)->checkState() == Qt::Checked)
            l << DosyaListe->item(i)->text();
    return l;
}

void TTransferYedekForm::TumunuSec()
{
    for (int i = 0; i < DosyaListe->count(); ++i)
        DosyaListe->item(i)->setCheckState(Qt::Checked);
}

void TTransferYedekForm::TumunuKaldir()
{
    for (int i = 0; i < DosyaListe->count(); ++i)
        DosyaListe->item(i)->setCheckState(Qt::Unchecked);
}

void TTransferYedekForm::DigerleriniSec()
{
    for (int i = 0; i < DosyaListe->count(); ++i) {
        QListWidgetItem *o = DosyaListe->item(i);
        // Inverts each tick: with A ticked and B, C unticked, the result is B and C ticked and A
        // unticked.
        o->setCheckState(o->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TTransferYedekForm::UygulaButonClick()
{
    QString hata;
    // The trimmed filter is saved. A failed save is reported, but the list is still refreshed with
    // the typed filter.
    if (!YedekFiltresiKaydet(ayarDosyasi(), FiltreEdit->text().trimmed(), &hata))
        Mesaj::hata(hata, QString(), this);
    listele();
}

void TTransferYedekForm::KlasorDegistirButonClick()
{
    // The dialog starts in the current folder when it exists, else in the program folder; an empty
    // answer means cancel.
    const QString secilen = DosyaSecimi::klasor(this, QStringLiteral("Yedek Klasörü"),
                                                QDir(m_klasor).exists() ? m_klasor : ProgramFolder::path());
    if (secilen.isEmpty())
        return;
    // The new folder is used for this session even when saving it to the settings fails.
    m_klasor = secilen;
    QString hata;
    if (!YedekKlasoruKaydet(ayarDosyasi(), secilen, &hata))
        Mesaj::hata(hata, QString(), this);
    listele();
}

void TTransferYedekForm::GeriYukleButonClick()
{
    // A second click while running does not start another run.
    if (m_runner->isRunning())
        return;
    // Kept so that bitti can untick exactly the files of this run.
    m_isleniyor = secilenler();
    if (m_isleniyor.isEmpty()) {
        Mesaj::uyari(QStringLiteral("Geri yüklenecek yedek dosyası seçilmedi."), QString(), this);
        return;
    }
    YedekGeriYukleme istek;
    for (const QString &ad : m_isleniyor)
        istek.dosyalar << QDir(m_klasor).filePath(ad);
    // The target and its line format come from the current settings at the moment of the click.
    istek.hedef = AyarYolu(ProgramAyarlari.AktarimDosyasi);
    istek.format = ProgramAyarlari.AktarimFormat;
    istek.GirisSTR = ProgramAyarlari.GirisSTR;
    istek.CikisSTR = ProgramAyarlari.CikisSTR;
    istek.tumu = TumuBox->isChecked();
    istek.baslangic = BaslangicEdit->dateTime();
    istek.bitis = BitisEdit->dateTime();
    // A fresh counter for each run, shared with the worker. The worker writes it on its own thread
    // and bitti reads it afterwards, so an earlier run's count is never shown.
    m_alinan = std::make_shared<std::atomic<int>>(0);
    // istek is captured by value, so later edits on the screen do not change a running restore.
    m_runner->start([istek, alinan = m_alinan](RunContext &c) {
        const YedekGeriYuklemeSonucu s = YedekleriGeriYukle(istek, [&c](int dosya, int toplam) {
            c.progress(dosya, toplam);
            // A stop request makes the callback answer false, and YedekleriGeriYukle then cancels
            // before taking the lock.
            return !c.stopRequested();
        });
        // The reason text becomes the runner's error, which bitti shows.
        if (!s.hata.isEmpty())
            return c.fail(s.hata);
        alinan->store(s.alinan);
        return true;
    });
}

void TTransferYedekForm::bitti(bool ok, bool durdu, const QString &hata)
{
    // Once the lines were appended the run counts as done, even when İptal came too late.
    const int alinan = m_alinan ? m_alinan->load() : 0;
    if (ok) {
        // The files done are unticked, so that a second click does not append them twice.
        for (int i = 0; i < DosyaListe->count(); ++i)
            if (m_isleniyor.contains(DosyaListe->item(i)->text()))
                DosyaListe->item(i)->setCheckState(Qt::Unchecked);
    }
    // The run is over either way, so nothing is left marked as in progress.
    m_isleniyor.clear();
    // No message box while kapanisBekliyor() answers true.
    if (!kapanisBekliyor()) {
        if (ok)
            Mesaj::bilgi(QStringLiteral("%1 satır aktarım dosyasına eklendi.").arg(alinan), QString(), this);
        else if (durdu)
            Mesaj::uyari(QStringLiteral("İşlem durduruldu; aktarım dosyasına bir şey eklenmedi."), QString(), this);
        else
            Mesaj::hata(hata, QString(), this);
    }
    // Failure and stop report 0 lines, whatever the counter holds.
    emit geriYuklendi(ok, ok ? alinan : 0);
}
