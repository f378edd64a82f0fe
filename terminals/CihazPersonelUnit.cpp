/*
 * Edits the terminal-user list cihaz_personel and either sends its ticked users to a terminal or
 * opens the staging screen for one. Both terminal actions start from a terminal picked in
 * TCihazSecimForm and loaded with CihazDeposu::Cihaz. Sending connects, sends and disconnects on
 * the worker. Taking connects on the worker, then on the UI thread hands the connection to
 * TCihazPersonelSecimForm and disconnects after it closes. The tick menu, user picking and name
 * matching write through CihazPersonelDeposu and then refresh the model; each of them first posts
 * the row being typed.
 */
#include "terminals/CihazPersonelUnit.h"

#include "core/PersonelSecimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/devices/Sbxpc.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazPersonelDeposu.h"
#include "terminals/CihazPersonelMotoru.h"
#include "terminals/CihazPersonelOrtak.h"
#include "terminals/CihazPersonelSecimUnit.h"
#include "terminals/CihazSecimUnit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kBaglantiYok = QStringLiteral("Cihaza Bağlantı Kurulamadı!");

} // namespace

// When set, supplies the terminal control for both terminal actions; when empty, a SbxpcClient is
// made.
std::function<std::unique_ptr<ISbxpc>()> TCihazPersonelForm::kontrolYapici;

std::unique_ptr<ISbxpc> TCihazPersonelForm::kontrol()
{
    return kontrolYapici ? kontrolYapici() : std::make_unique<SbxpcClient>();
}

TCihazPersonelForm::TCihazPersonelForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("CihazPersonelForm"));
    setWindowTitle(QStringLiteral("Personel Kayıtları"));
    PersonelGrid = Adli(new DataGrid(this), "PersonelGrid");
    Navigator = Adli(new DatasetNavigator(this), "Navigator");
    GonderButon = Adli(new QPushButton(QStringLiteral("Cihazlara Gönder"), this), "GonderButon");
    AlButon = Adli(new QPushButton(QStringLiteral("Cihazdan Al"), this), "AlButon");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    IsimEsitleButon = Adli(new QPushButton(QStringLiteral("İsimleri Eşitle"), this), "IsimEsitleButon");
    IslemBar = Adli(new QProgressBar(this), "IslemBar");
    const SecimMenusu menu = SecimMenusuKur(this, PersonelGrid, [this](CihazDeposu::Secim s) { secimYaz(s); });
    PopupMenu = menu.PopupMenu;
    TumunuSecItem = menu.TumunuSecItem;
    TumunuKaldirItem = menu.TumunuKaldirItem;
    DigerleriniSecItem = menu.DigerleriniSecItem;

    // Created unopened; showEvent gives it the connection named by baglantiAdi and opens it.
    m_personel = new DatasetModel(QStringLiteral("CihazPersonelTable"), baglantiAdi, CihazPersonelDeposu::PersonelSql(),
                                  0, this);
    m_personel->setTableName(QStringLiteral("cihaz_personel"));
    m_personel->setPrimaryKey(QStringLiteral("id"));
    // A new row starts with Yetki 0 (Kullanıcı), Sifre 0, IzinDurum 1 (İzinli) and no tick.
    m_personel->setNewRowValues({{QStringLiteral("Yetki"), 0},
                                 {QStringLiteral("Sifre"), 0},
                                 {QStringLiteral("IzinDurum"), 1},
                                 {QStringLiteral("Secim"), 0}});
    PersonelGrid->setColumns(
        {GridColumn(QStringLiteral("PersonelNo"), QStringLiteral("Per.No")).width(80),
         GridColumn(QStringLiteral("KartNo"), QStringLiteral(" Kart No")).width(110),
         GridColumn(QStringLiteral("isim"), QStringLiteral(" İsim")).width(200),
         GridColumn(QStringLiteral("Yetki"), QStringLiteral(" Yetki"))
             .lookup({{0, QStringLiteral("Kullanıcı")},
                      {1, QStringLiteral("Tam Yetkili Admin")},
                      {2, QStringLiteral("Kayıtçı")},
                      {3, QStringLiteral("Admin")}})
             .width(130),
         GridColumn(QStringLiteral("Sifre"), QStringLiteral(" Şifre")).width(80),
         GridColumn(QStringLiteral("IzinDurum"), QStringLiteral(" İzin Durumu"))
             .lookup({{0, QStringLiteral("İzinsiz")}, {1, QStringLiteral("İzinli")}})
             .width(100),
         GridColumn(QStringLiteral("Secim"), QStringLiteral("Seçim")).formatted(ColumnFormat::Tick).width(50)});
    PersonelGrid->view()->horizontalHeader()->setStretchLastSection(true);
    PersonelGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    PersonelGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *dugmeler = new QHBoxLayout;
    for (QPushButton *b : {GonderButon, AlButon, PersonelSecimButon, IsimEsitleButon})
        dugmeler->addWidget(b);
    dugmeler->addStretch(1);
    auto *alt = new QHBoxLayout;
    alt->addWidget(Navigator);
    alt->addStretch(1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(dugmeler);
    duzen->addWidget(PersonelGrid, 1);
    duzen->addWidget(IslemBar);
    duzen->addLayout(alt);
    resize(820, 560);

    // GonderButon stays out of the inputs switched off during a run, because both terminal actions
    // hand it to baslat as their İptal button.
    m_runner =
        new BitisliCalistirici(this, IslemBar, {AlButon, PersonelSecimButon, IsimEsitleButon, PersonelGrid, Navigator});
    // While a run goes on, a click is left to the runner as İptal and does not start another send.
    connect(GonderButon, &QPushButton::clicked, this, [this] {
        if (!m_runner->isRunning())
            GonderButonClick();
    });
    // AlButonClick checks isRunning itself; the other two buttons are among the inputs switched
    // off during a run.
    connect(AlButon, &QPushButton::clicked, this, &TCihazPersonelForm::AlButonClick);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TCihazPersonelForm::PersonelSecimButonClick);
    connect(IsimEsitleButon, &QPushButton::clicked, this, &TCihazPersonelForm::IsimEsitleButonClick);
    // A tick is written as soon as it is made.
    connect(m_personel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &bas) {
        // Here the other columns are editable, so only a Secim change on an existing row is posted
        // at once; other edits wait for Kaydet or the next action's bekleyeniYaz.
        if (bas.column() == m_personel->fieldIndex(QStringLiteral("Secim")) && m_personel->isModified(bas.row()) &&
            !m_personel->isInserted(bas.row())) {
            QString hata;
            if (!m_personel->post(bas.row(), &hata))
                hataGoster(hata);
        }
    });
}

TCihazPersonelForm::~TCihazPersonelForm() = default;

BackgroundRunner *TCihazPersonelForm::calisan() const
{
    return m_runner;
}

void TCihazPersonelForm::showEvent(QShowEvent *event)
{
    if (!m_acildi) {
        m_acildi = true;
        m_runner->setConnection(baglantiAdi);
        m_personel->setConnectionName(baglantiAdi);
        QString hata;
        // A failed open is shown, but the grid and navigator are still attached to the model.
        if (!m_personel->open(&hata))
            hataGoster(hata);
        PersonelGrid->setModel(m_personel);
        Navigator->setDataset(m_personel);
        Navigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                      DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
        Navigator->setGrid(PersonelGrid, m_personel->fieldIndex(QStringLiteral("PersonelNo")));
    }
    FormBase::showEvent(event);
}

void TCihazPersonelForm::reject()
{
    // A row being typed is written before the screen goes.
    QString hata;
    // A failed post shows the error and keeps the screen open. While a run goes on, or when the
    // model never opened, closing goes straight to FormBase.
    if (!m_runner->isRunning() && m_personel->isOpen() && !m_personel->postPending(&hata)) {
        hataGoster(hata);
        return;
    }
    FormBase::reject();
}

void TCihazPersonelForm::hataGoster(const QString &hata)
{
    Mesaj::hata(hata, QString(), this);
}

bool TCihazPersonelForm::bekleyeniYaz()
{
    QString hata;
    // Posts the row being typed; on failure the error is shown and the caller gives up.
    if (m_personel->postPending(&hata))
        return true;
    hataGoster(hata);
    return false;
}

void TCihazPersonelForm::yenile()
{
    QString hata;
    // Refreshes only an open model, since the open at first show may have failed.
    if (m_personel->isOpen() && !m_personel->refresh(&hata))
        hataGoster(hata);
}

// Returns false on a cancelled dialog, on no picked id (zero or less), or when the terminal record
// cannot be loaded (error shown); `dugme` labels the dialog's confirm button.
bool TCihazPersonelForm::cihazSec(const QString &dugme, CihazKaydi *c)
{
    TCihazSecimForm secim(this);
    secim.baglantiAdi = baglantiAdi;
    secim.TamamButon->setText(dugme);
    if (secim.exec() != QDialog::Accepted)
        return false;
    const qint64 id = secim.secilenId();
    if (id <= 0)
        return false;
    QString hata;
    if (!CihazDeposu::Cihaz(m_personel->database(), id, c, &hata)) {
        hataGoster(hata);
        return false;
    }
    return true;
}

void TCihazPersonelForm::GonderButonClick()
{
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    CihazKaydi c;
    if (!cihazSec(QStringLiteral("Cihaza Gönder"), &c))
        return;
    // The result and the connected flag are shared by the worker and the end handler, which reads
    // them on the UI thread.
    auto sonuc = std::make_shared<CihazPersonelSonucu>();
    auto baglandi = std::make_shared<bool>(false);
    // The maker is copied now, so the worker does not read the static member from its thread.
    const auto yapici = kontrolYapici;
    const auto bitis = [this, sonuc, baglandi](const BackgroundRunner::Result &r) {
        // A false flag covers both a refused connection (run ended well: kBaglantiYok) and a
        // worker that failed before connecting (the runner's error).
        if (!*baglandi) {
            Mesaj::hata(r.ok ? kBaglantiYok : r.error, QString(), this);
            return;
        }
        const QString metin = SonucMetni(*sonuc, QStringLiteral("cihaza gönderildi"));
        // The info box is shown when hata and reddedilen are both empty; durduruldu plays no part
        // in this choice.
        if (sonuc->hata.isEmpty() && sonuc->reddedilen.isEmpty())
            Mesaj::bilgi(metin, QString(), this);
        else
            Mesaj::uyari(metin, QString(), this);
    };
    m_runner->baslat(
        GonderButon,
        [c, sonuc, baglandi, yapici](RunContext &rc) {
            // The control is made and owned on the worker and destroyed when the lambda returns.
            std::unique_ptr<ISbxpc> k = yapici ? yapici() : std::make_unique<SbxpcClient>();
            *baglandi = CihazPersonelMotoru::Baglan(*k, c);
            if (!*baglandi)
                return true;
            // The engine works on the picked terminal's machine number.
            CihazPersonelMotoru m(rc.db(), *k, c.MakineNo);
            m.durdur = rc.stopFlag();
            m.ilerleme = [&rc](qint64 yapilan, qint64 toplam) { rc.progress(yapilan, toplam); };
            m.Gonder(sonuc.get());
            // Disconnects whatever Gonder answered, since the engine leaves connecting and
            // disconnecting to its caller.
            k->BaglantiyiKes();
            return true;
        },
        bitis);
}

void TCihazPersonelForm::AlButonClick()
{
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    CihazKaydi c;
    if (!cihazSec(QStringLiteral("Cihazdan Al"), &c))
        return;
    // The connection is made on the worker and handed to the staging screen, which works with it
    // until it closes.
    std::shared_ptr<ISbxpc> k(kontrol().release());
    auto baglandi = std::make_shared<bool>(false);
    // The handler holds the shared connection, keeping it alive until the staging screen has
    // closed and BaglantiyiKes ran. The run's result is not read: any failure leaves baglandi
    // false and shows kBaglantiYok.
    const auto bitis = [this, k, c, baglandi](const BackgroundRunner::Result &) {
        if (!*baglandi) {
            Mesaj::hata(kBaglantiYok, QString(), this);
            return;
        }
        {
            TCihazPersonelSecimForm f(k, this);
            f.baglantiAdi = baglantiAdi;
            f.MakineNumarasi = c.MakineNo;
            f.exec();
        }
        k->BaglantiyiKes();
        // Reloads the list so users copied by the staging screen appear.
        yenile();
    };
    // GonderButon is the İptal button here too, while the connection is being made.
    m_runner->baslat(
        GonderButon,
        [k, c, baglandi](RunContext &) {
            *baglandi = CihazPersonelMotoru::Baglan(*k, c);
            return true;
        },
        bitis);
}

void TCihazPersonelForm::PersonelSecimButonClick()
{
    // Nothing happens unless the row being typed is posted and a pick is confirmed.
    if (!bekleyeniYaz())
        return;
    QString liste;
    if (!PersonelSecimi::sec(this, 1, &liste))
        return;
    QString hata;
    // The picked numbers are ticked in the list; the refresh follows even after an error, so the
    // grid shows what the database holds.
    if (!CihazPersonelDeposu::NumaralariSec(m_personel->database(), CihazPersonelDeposu::NumaraListesi(liste), &hata))
        hataGoster(hata);
    yenile();
}

void TCihazPersonelForm::IsimEsitleButonClick()
{
    if (!bekleyeniYaz())
        return;
    QString hata;
    // The refresh after the call runs even when it fails.
    if (!CihazPersonelDeposu::IsimleriEsitle(m_personel->database(), nullptr, &hata))
        hataGoster(hata);
    yenile();
}

void TCihazPersonelForm::secimYaz(CihazDeposu::Secim secim)
{
    if (m_runner->isRunning() || !bekleyeniYaz())
        return;
    QString hata;
    // One database call sets the ticks of the whole list; then the model is refreshed.
    if (!CihazPersonelDeposu::SecimAyarla(m_personel->database(), CihazPersonelDeposu::Liste::Personel, secim, &hata))
        hataGoster(hata);
    yenile();
}

void TCihazPersonelForm::TumunuSec()
{
    // Each of these three does the same as its menu item.
    secimYaz(CihazDeposu::Secim::Tumu);
}

void TCihazPersonelForm::TumunuKaldir()
{
    secimYaz(CihazDeposu::Secim::Hicbiri);
}

void TCihazPersonelForm::DigerleriniSec()
{
    secimYaz(CihazDeposu::Secim::Tersi);
}
