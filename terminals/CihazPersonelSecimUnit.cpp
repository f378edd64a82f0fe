/*
 * Shows the users read from one connected terminal in the staging list and runs the engine's read,
 * copy and delete batches on the form's runner. At the first show the model and runner take the
 * named connection, and the terminal is read on the next event-loop turn. Each batch builds its
 * own CihazPersonelMotoru on the worker around the shared terminal handle and fills a shared
 * result, which the end handler turns into messages. Ticks are posted row by row as they change.
 * Each batch and each tick-all first posts any pending edit.
 */
#include "terminals/CihazPersonelSecimUnit.h"

#include "platform/db/DatasetModel.h"
#include "platform/devices/Sbxpc.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazPersonelDeposu.h"
#include "terminals/CihazPersonelMotoru.h"
#include "terminals/CihazPersonelOrtak.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TCihazPersonelSecimForm::TCihazPersonelSecimForm(std::shared_ptr<ISbxpc> cihaz, QWidget *parent)
    : FormBase(parent), m_cihaz(std::move(cihaz))
{
    setObjectName(QStringLiteral("CihazPersonelSecimForm"));
    setWindowTitle(QStringLiteral("Cihazdaki Personel")); // what it lists, not the design name
    TamponGrid = Adli(new DataGrid(this), "TamponGrid");
    AktarButon = Adli(new QPushButton(QStringLiteral("Seçilenleri Bilgisayara Aktar"), this), "AktarButon");
    SilButon = Adli(new QPushButton(QStringLiteral("Cihazdan Sil"), this), "SilButon");
    IslemBar = Adli(new QProgressBar(this), "IslemBar");
    // The choice travels as an int and is cast back to CihazDeposu::Secim in secimYaz.
    const SecimMenusu menu = SecimMenusuKur(this, TamponGrid, [this](CihazDeposu::Secim s) { secimYaz(int(s)); });
    PopupMenu = menu.PopupMenu;
    TumunuSecItem = menu.TumunuSecItem;
    TumunuKaldirItem = menu.TumunuKaldirItem;
    DigerleriniSecItem = menu.DigerleriniSecItem;

    // The model is created here without opening it; showEvent gives it the connection named by
    // baglantiAdi, which the opener sets after construction.
    m_tampon = new DatasetModel(QStringLiteral("CihazPersonelTamponTable"), baglantiAdi,
                                CihazPersonelDeposu::TamponSql(), 0, this);
    m_tampon->setTableName(QStringLiteral("cihaz_personel_tampon"));
    m_tampon->setPrimaryKey(QStringLiteral("id"));
    TamponGrid->setColumns(
        {GridColumn(QStringLiteral("PersonelNo"), QStringLiteral("Personel No")).readOnly().width(90),
         GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(110),
         GridColumn(QStringLiteral("isim"), QStringLiteral("Personel Adı")).readOnly().width(180),
         GridColumn(QStringLiteral("Yetki"), QStringLiteral("Yetki"))
             .lookup({{0, QStringLiteral("Kullanıcı")},
                      {1, QStringLiteral("Tam Yetkili Admin")},
                      {2, QStringLiteral("Kayıtçı")},
                      {3, QStringLiteral("Admin")}})
             .readOnly()
             .width(130),
         GridColumn(QStringLiteral("Sifre"), QStringLiteral("Şifre")).readOnly().width(80),
         GridColumn(QStringLiteral("IzinDurum"), QStringLiteral("İzin durumu"))
             .lookup({{0, QStringLiteral("İzinsiz")}, {1, QStringLiteral("İzinli")}})
             .readOnly()
             .width(100),
         GridColumn(QStringLiteral("Secim"), QStringLiteral("Seçim")).formatted(ColumnFormat::Tick).width(50)});
    TamponGrid->view()->horizontalHeader()->setStretchLastSection(true);
    TamponGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    TamponGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(AktarButon);
    dugmeler->addWidget(SilButon);
    dugmeler->addStretch(1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(TamponGrid, 1);
    duzen->addWidget(IslemBar);
    duzen->addLayout(dugmeler);
    resize(820, 520);

    // Both buttons and the grid are the inputs switched off while a batch runs, so the staging
    // list cannot be edited while the engine reads or writes it.
    m_runner = new BitisliCalistirici(this, IslemBar, {AktarButon, SilButon, TamponGrid});
    // AktarButon is also the İptal button of the read and the copy, so a click during a run is
    // left to the runner and not taken as a new copy.
    connect(AktarButon, &QPushButton::clicked, this, [this] {
        if (!m_runner->isRunning())
            AktarButonClick();
    });
    connect(SilButon, &QPushButton::clicked, this, [this] {
        if (!m_runner->isRunning())
            SilButonClick();
    });
    // A tick is written as soon as it is made.
    connect(m_tampon, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &bas) {
        // Every column but Secim is read-only, so a modified existing row here holds a tick
        // change. That row is posted at once; a row still being inserted is left alone.
        if (m_tampon->isModified(bas.row()) && !m_tampon->isInserted(bas.row())) {
            QString hata;
            if (!m_tampon->post(bas.row(), &hata))
                Mesaj::hata(hata, QString(), this);
        }
    });
}

TCihazPersonelSecimForm::~TCihazPersonelSecimForm() = default;

BackgroundRunner *TCihazPersonelSecimForm::calisan() const
{
    return m_runner;
}

void TCihazPersonelSecimForm::showEvent(QShowEvent *event)
{
    if (!m_acildi) {
        m_acildi = true;
        // The opener assigns baglantiAdi after the constructor, so the runner and model take it
        // only at the first show; later shows skip this block.
        m_runner->setConnection(baglantiAdi);
        m_tampon->setConnectionName(baglantiAdi);
        TamponGrid->setModel(m_tampon);
        // The window is up before the terminal is read.
        QTimer::singleShot(0, this, &TCihazPersonelSecimForm::oku);
    }
    FormBase::showEvent(event);
}

// Returns true when the model is not open yet (nothing can be pending) or its pending edit was
// posted; otherwise it shows the database error and the caller stops.
bool TCihazPersonelSecimForm::bekleyeniYaz()
{
    QString hata;
    if (!m_tampon->isOpen() || m_tampon->postPending(&hata))
        return true;
    Mesaj::hata(hata, QString(), this);
    return false;
}

void TCihazPersonelSecimForm::motorIsi(
    QPushButton *dugme, bool (CihazPersonelMotoru::*is)(CihazPersonelSonucu *),
    std::function<void(const BackgroundRunner::Result &, const CihazPersonelSonucu &)> bitis)
{
    // The result is shared by the worker lambda and the end handler, so it outlives this call and
    // is read on the UI thread after the worker filled it.
    auto sonuc = std::make_shared<CihazPersonelSonucu>();
    // The handle and machine number are copied so the worker never reads the form's members.
    const auto cihaz = m_cihaz;
    const int makine = MakineNumarasi;
    m_runner->baslat(
        dugme,
        [cihaz, makine, sonuc, is](RunContext &rc) {
            // The engine is built on the worker with the run's own database handle and is gone
            // when the batch ends.
            CihazPersonelMotoru m(rc.db(), *cihaz, makine);
            m.durdur = rc.stopFlag();
            m.ilerleme = [&rc](qint64 yapilan, qint64 toplam) { rc.progress(yapilan, toplam); };
            (m.*is)(sonuc.get());
            return true;
        },
        [sonuc, bitis](const BackgroundRunner::Result &r) { bitis(r, *sonuc); });
}

void TCihazPersonelSecimForm::oku()
{
    motorIsi(AktarButon, &CihazPersonelMotoru::TamponaOku,
             [this](const BackgroundRunner::Result &r, const CihazPersonelSonucu &s) {
                 QString hata;
                 // The first read opens the model and later reads refresh it. Either way it
                 // happens whatever the read's outcome, so the grid shows what the staging table
                 // holds after the run.
                 if (!m_tampon->isOpen() ? !m_tampon->open(&hata) : !m_tampon->refresh(&hata))
                     Mesaj::hata(hata, QString(), this);
                 // A read counts as complete only when the runner, the engine and İptal all let it
                 // finish; refusals do not lower it. Example: r.ok true, hata empty, not stopped,
                 // two refused lines gives tamam true, a warning, and okumaBitti(true).
                 const bool tamam = r.ok && s.hata.isEmpty() && !s.durduruldu;
                 if (!r.ok)
                     Mesaj::hata(r.error, QString(), this);
                 else if (!tamam || !s.reddedilen.isEmpty())
                     Mesaj::uyari(SonucMetni(s, QStringLiteral("cihazdan okundu")), QString(), this);
                 // Emitted after every read, whether it finished or not, once any message has been
                 // shown.
                 emit okumaBitti(tamam);
             });
}

void TCihazPersonelSecimForm::AktarButonClick()
{
    // Refused during a run, or when the pending edit cannot be posted, so the engine reads the
    // ticks as stored.
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    motorIsi(AktarButon, &CihazPersonelMotoru::SecilenleriAktar,
             [this](const BackgroundRunner::Result &r, const CihazPersonelSonucu &s) {
                 if (!r.ok) {
                     Mesaj::hata(r.error, QString(), this);
                     return;
                 }
                 if (!s.hata.isEmpty() || s.durduruldu || !s.reddedilen.isEmpty()) {
                     // The screen stays, so that what went wrong can be seen and tried again.
                     Mesaj::uyari(SonucMetni(s, QStringLiteral("bilgisayara aktarıldı")), QString(), this);
                     return;
                 }
                 // Only a copy with no runner error, no engine error, no İptal and no refusal
                 // reaches this, and the screen closes as accepted.
                 accept();
             });
}

void TCihazPersonelSecimForm::SilButonClick()
{
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    if (!Mesaj::soru(QStringLiteral("Seçilen personelleri cihazdan silmek istediğinize emin misiniz?"),
                     QStringLiteral("UYARI"), false, this, Mesaj::Uyari))
        return;
    // SilButon serves as the İptal button of the deletion.
    motorIsi(SilButon, &CihazPersonelMotoru::CihazdanSil,
             [this](const BackgroundRunner::Result &r, const CihazPersonelSonucu &s) {
                 // A runner failure gets an error box; an engine error, İptal or any refusal gets
                 // a warning; only a clean deletion gets the info box, all with SonucMetni's
                 // counts.
                 if (!r.ok)
                     Mesaj::hata(r.error, QString(), this);
                 else if (!s.hata.isEmpty() || s.durduruldu || !s.reddedilen.isEmpty())
                     Mesaj::uyari(SonucMetni(s, QStringLiteral("cihazdan silindi")), QString(), this);
                 else
                     Mesaj::bilgi(SonucMetni(s, QStringLiteral("cihazdan silindi")), QString(), this);
             });
}

// The tick choice is written by one database call over the whole staging list, and then the model
// is refreshed. The pending edit is posted first so the refresh does not drop it. Nothing happens
// during a run, since the engine reads the ticks on the worker.
void TCihazPersonelSecimForm::secimYaz(int secim)
{
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    QString hata;
    if (!CihazPersonelDeposu::SecimAyarla(m_tampon->database(), CihazPersonelDeposu::Liste::Tampon,
                                          CihazDeposu::Secim(secim), &hata) ||
        !m_tampon->refresh(&hata))
        Mesaj::hata(hata, QString(), this);
}
