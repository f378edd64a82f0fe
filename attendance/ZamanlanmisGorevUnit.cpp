/*
 * Runs the scheduled-tasks screen and the scheduler behind it. The constructor builds the mail,
 * report-table and transfer widgets. It then loads the settings file into them and resets the
 * scheduler state, in that order. A one-second timer runs a pass on every tenth tick. A pass first
 * asks the engine whether a transfer is due and starts it through the static hook. It then fetches
 * the due reports and hands them to a background worker, whose results come back to gonderimSonu.
 * That method logs them and updates the retry state in m_denemeler. showEvent stops the timer, and
 * done restarts it. A database or worker failure stops it until the screen is next closed.
 */
#include "attendance/ZamanlanmisGorevUnit.h"

#include "attendance/OtoRaporKayitUnit.h"
#include "attendance/RaporDeposu.h"
#include "core/FormParcalari.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace ZamanlanmisGorev;

// Empty until something assigns it; transferAdimi then logs that a transfer cannot start here
// instead of calling it.
TZamanlanmisGorevForm::TransferBaslatici TZamanlanmisGorevForm::transferBaslatici;
// When empty, kaydiAc falls back to running the dialog with exec() and treats Accepted as
// "Kaydet".
std::function<bool(TOtoRaporKayitForm &)> TZamanlanmisGorevForm::kayitDuzenle;

// A mailing under way: when it was decided, its results as the worker leaves them, and whether
// it is the test of one report.
struct TZamanlanmisGorevForm::Gecis {
    QDateTime an;
    // Filled on the worker thread and read by gonderimSonu only after the runner reports finished;
    // the shared pointer keeps it alive for both sides.
    QList<RaporGonderimi> sonuclar;
    // A test pass mails only the first report given and leaves m_denemeler untouched.
    bool test = false;
};

// The timer is created here but not started; only ZamanlayiciAc starts it.
TZamanlanmisGorevForm::TZamanlanmisGorevForm(QWidget *parent, const QString &baglanti, const QString &otoMailIni)
    : FormBase(parent), m_baglanti(baglanti),
      m_ini(otoMailIni.isEmpty() ? ProgramFolder::file(QStringLiteral("Dosyalar\\OtoMail.ini")) : otoMailIni)
{
    setObjectName(QStringLiteral("ZamanlanmisGorevForm"));
    setWindowTitle(QStringLiteral("Zamanlanmış Görevler"));
    // Returns the same pointer with its own type, so each member keeps its concrete widget type
    // while the name is set in passing.
    const auto ad = [](auto *w, const char *isim) {
        w->setObjectName(QLatin1String(isim));
        return w;
    };

    // Mail server.
    MailGrup = ad(new QGroupBox(QStringLiteral("Mail Ayarları"), this), "MailGrup");
    ZamanlanmisRaporBox =
        ad(new QCheckBox(QStringLiteral("Zamanlanmış Rapor Gönder"), MailGrup), "ZamanlanmisRaporBox");
    SunucuEdit = ad(new QLineEdit(MailGrup), "SunucuEdit");
    KullaniciEdit = ad(new QLineEdit(MailGrup), "KullaniciEdit");
    ParolaEdit = ad(new QLineEdit(MailGrup), "ParolaEdit");
    ParolaEdit->setEchoMode(QLineEdit::Password);
    PortEdit = ad(new QLineEdit(MailGrup), "PortEdit");
    // Five characters fit any port number, for example 65535; the text is not checked to be
    // numeric here.
    PortEdit->setMaxLength(5);
    KimdenEdit = ad(new QLineEdit(MailGrup), "KimdenEdit");
    KimdenEdit->setPlaceholderText(QStringLiteral("rapor@firma.com.tr"));
    SSLBox = ad(new QCheckBox(QStringLiteral("SSL Kimlik Doğrulama Kullan"), MailGrup), "SSLBox");
    auto *mail = new QFormLayout(MailGrup);
    mail->addRow(ZamanlanmisRaporBox);
    SunucuLabel = EtiketliSatir(mail, SunucuEdit, QStringLiteral("Mail Sunucusu :"));
    KullaniciLabel = EtiketliSatir(mail, KullaniciEdit, QStringLiteral("Kullanıcı Adı :"));
    ParolaLabel = EtiketliSatir(mail, ParolaEdit, QStringLiteral("Parola :"));
    PortLabel = EtiketliSatir(mail, PortEdit, QStringLiteral("Port :"));
    KimdenLabel = EtiketliSatir(mail, KimdenEdit, QStringLiteral("Kimden :"));
    mail->addRow(SSLBox);

    // Scheduled reports.
    RaporGrup = ad(new QGroupBox(QStringLiteral("Zamanlanmış Raporlar"), this), "RaporGrup");
    OtoRaporTable = new DatasetModel(QStringLiteral("OtoRaporTable"), baglanti,
                                     QStringLiteral("select * from Zamanlanmis_Raporlar"), 0, this);
    OtoRaporTable->setTableName(QStringLiteral("zamanlanmis_raporlar"));
    OtoRaporTable->setPrimaryKey(QStringLiteral("id"));
    OtoRaporGrid = ad(new DataGrid(RaporGrup), "OtoRaporGrid");
    // The rows are edited in the scheduled-report dialog.
    OtoRaporGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("Id")).readOnly().width(50),
        GridColumn(QStringLiteral("RaporAdi"), QStringLiteral("Rapor Adı")).readOnly().width(240),
        GridColumn(QStringLiteral("GonderimSaati"), QStringLiteral("Gönderim Saati"))
            .readOnly()
            .formatted(ColumnFormat::Time)
            .width(110),
        GridColumn(QStringLiteral("GonderimTarihi"), QStringLiteral("Son Gönderim"))
            .readOnly()
            .formatted(ColumnFormat::Date)
            .width(110),
    });
    OtoRaporGrid->setModel(OtoRaporTable);
    OtoRaporNavigator = ad(new DatasetNavigator(RaporGrup), "OtoRaporNavigator");
    OtoRaporNavigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                          DatasetNavigator::Kaydet | DatasetNavigator::Vazgec |
                                          DatasetNavigator::Yenile);
    OtoRaporNavigator->setDataset(OtoRaporTable);
    OtoRaporNavigator->setGrid(OtoRaporGrid, 1);
    // Not auto-default, so Enter pressed in a field of the dialog does not fire a test mail.
    TestMailButon = ad(new QPushButton(QStringLiteral("Test Maili Gönder"), RaporGrup), "TestMailButon");
    TestMailButon->setAutoDefault(false);
    IslemBar = ad(new QProgressBar(RaporGrup), "IslemBar");
    IslemBar->setTextVisible(false);
    // Seen only while reports are mailed; its place is kept.
    QSizePolicy yer = IslemBar->sizePolicy();
    // Keeps the bar's space in the layout so the buttons do not shift when the bar appears or
    // hides.
    yer.setRetainSizeWhenHidden(true);
    IslemBar->setSizePolicy(yer);
    IslemBar->hide();
    auto *rapor = new QVBoxLayout(RaporGrup);
    rapor->addWidget(OtoRaporGrid, 1);
    auto *raporAlt = new QHBoxLayout;
    raporAlt->addWidget(OtoRaporNavigator);
    raporAlt->addStretch();
    raporAlt->addWidget(IslemBar);
    raporAlt->addWidget(TestMailButon);
    rapor->addLayout(raporAlt);

    // Scheduled transfers.
    TransferGrup = ad(new QGroupBox(QStringLiteral("Veri Transferi"), this), "TransferGrup");
    ZamanlanmisTransferBox =
        ad(new QCheckBox(QStringLiteral("Zamanlanmış Veri Transferi"), TransferGrup), "ZamanlanmisTransferBox");
    AktarimPeriyotBox =
        ad(new QCheckBox(QStringLiteral("Zamanlanmış veri aktarım periyodu : "), TransferGrup), "AktarimPeriyotBox");
    PeriyotEdit = ad(new QSpinBox(TransferGrup), "PeriyotEdit");
    // Minutes, from 0 to 99999.
    PeriyotEdit->setRange(0, 99999);
    DakikaLabel = ad(new QLabel(QStringLiteral("dakika"), TransferGrup), "DakikaLabel");
    OtoParametreLabel =
        ad(new QLabel(QStringLiteral("Aktarım Programının Otomatik Çalışma Parametresi :"), TransferGrup),
           "OtoParametreLabel");
    OtoParametreEdit = ad(new QLineEdit(TransferGrup), "OtoParametreEdit");
    // The label's mnemonic moves the focus to the parameter field.
    OtoParametreLabel->setBuddy(OtoParametreEdit);
    // What the parameter does is nowhere else on the screen; left empty, a scheduled transfer
    // waits for a click that nobody at an unattended office gives. (A word joiner keeps "/oto"
    // from breaking after its slash.)
    OtoParametreIpucu =
        ad(new QLabel(QStringLiteral("<b>/&#8288;oto</b>: Rosterlink hareketleri bir kez alır, kendiliğinden kapanır; "
                                     "hareketler sonra programa aktarılır. Gözetimsiz bir büroda "
                                     "<b>/&#8288;oto</b> yazın.<br>"
                                     "<b>Boş</b>: Rosterlink açılır ve birinin “Bilgileri Aktar”a basıp "
                                     "Rosterlink'i kapatmasını bekler."),
                      TransferGrup),
           "OtoParametreIpucu");
    OtoParametreIpucu->setWordWrap(true);
    OtoParametreIpucu->setTextFormat(Qt::RichText);
    // The same rich text as the hint, so the field explains itself even where the hint is cut off.
    OtoParametreEdit->setToolTip(OtoParametreIpucu->text());
    SaatlerGrup = ad(new QGroupBox(QStringLiteral("Zamanlanmış Transfer Saatleri"), TransferGrup), "SaatlerGrup");
    // Pointers to the ten member pointers, so the loop can create each edit and store it in its
    // own member; SaatSayisi must not exceed these ten entries.
    QTimeEdit **zamanlar[] = {&ZamanEdit1, &ZamanEdit2, &ZamanEdit3, &ZamanEdit4, &ZamanEdit5,
                              &ZamanEdit6, &ZamanEdit7, &ZamanEdit8, &ZamanEdit9, &ZamanEdit10};
    auto *saatler = new QGridLayout(SaatlerGrup);
    // Lays the edits out as two columns of five, each edit beside its number label. For example, n
    // = 7 goes to row 7 % 5 = 2, with its label in column (7 / 5) * 2 = 2 and its edit in column
    // 3.
    for (int n = 0; n < TransferAyarlari::SaatSayisi; ++n) {
        auto *e = new QTimeEdit(SaatlerGrup);
        e->setObjectName(QStringLiteral("ZamanEdit%1").arg(n + 1));
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        e->setToolTip(QStringLiteral("00:00: kapalı"));
        *zamanlar[n] = e;
        auto *no = new QLabel(QStringLiteral("%1.").arg(n + 1), SaatlerGrup);
        no->setObjectName(QStringLiteral("ZamanLabel%1").arg(n + 1));
        saatler->addWidget(no, n % 5, (n / 5) * 2);
        saatler->addWidget(e, n % 5, (n / 5) * 2 + 1);
    }
    // Columns 1 and 3 hold the time edits, so they take the extra width rather than the number
    // labels.
    saatler->setColumnStretch(1, 1);
    saatler->setColumnStretch(3, 1);
    auto *transfer = new QVBoxLayout(TransferGrup);
    transfer->addWidget(ZamanlanmisTransferBox);
    auto *periyot = new QHBoxLayout;
    periyot->addWidget(AktarimPeriyotBox);
    periyot->addWidget(PeriyotEdit);
    periyot->addWidget(DakikaLabel);
    periyot->addStretch();
    transfer->addLayout(periyot);
    transfer->addWidget(OtoParametreLabel);
    transfer->addWidget(OtoParametreEdit);
    transfer->addWidget(OtoParametreIpucu);
    transfer->addWidget(SaatlerGrup);
    transfer->addStretch();

    GorevLogu = ad(new LogView(this), "GorevLogu");
    GorevLogu->setCapacity(2000);
    KaydetButon = ad(new QPushButton(QStringLiteral("Kaydet ve Kapat"), this), "KaydetButon");
    KaydetButon->setAutoDefault(false);
    KapatButon = ad(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    KapatButon->setAutoDefault(false);

    auto *sol = new QVBoxLayout;
    sol->addWidget(MailGrup);
    sol->addWidget(RaporGrup, 1);
    auto *ust = new QHBoxLayout;
    ust->addLayout(sol, 3);
    ust->addWidget(TransferGrup, 2);
    auto *alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(KaydetButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addWidget(GorevLogu);
    duzen->addLayout(alt);
    // Caps the log at about seven text lines so the upper part of the screen keeps the room.
    GorevLogu->setMaximumHeight(fontMetrics().lineSpacing() * 7);
    resize(980, 700);

    // One dialog is created here and reused for every row; showEvent refills its report and user
    // lists.
    OtoRaporKayitForm = new TOtoRaporKayitForm(this);

    // Ekle, Düzenle and a double click open the scheduled-report dialog.
    OtoRaporNavigator->setIslem(DatasetNavigator::Ekle, [this] { RaporEkle(); });
    OtoRaporNavigator->setIslem(DatasetNavigator::Duzenle, [this] { RaporDuzenle(); });
    connect(OtoRaporGrid->view(), &QTableView::doubleClicked, this, &TZamanlanmisGorevForm::RaporDuzenle);
    connect(TestMailButon, &QPushButton::clicked, this, &TZamanlanmisGorevForm::TestMailButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &TZamanlanmisGorevForm::KaydetButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TZamanlanmisGorevForm::KapatButonClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer ticks once a second; Timer1Timer turns this into a pass every ten ticks.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TZamanlanmisGorevForm::Timer1Timer);
    GonderimRunner = new BackgroundRunner(this);
    GonderimRunner->setObjectName(QStringLiteral("GonderimRunner"));
    GonderimRunner->setConnection(baglanti);
    GonderimRunner->setProgressBar(IslemBar);
    // The test button doubles as the stop button while a mailing runs, which is why
    // TestMailButonClick ignores clicks during a run.
    GonderimRunner->setStopButton(TestMailButon);
    connect(GonderimRunner, &BackgroundRunner::started, IslemBar, &QWidget::show);
    // Every mailing, scheduled or test, ends here: the bar is hidden before the results are
    // logged.
    connect(GonderimRunner, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        IslemBar->hide();
        gonderimSonu(r.ok, r.stopped, r.error);
    });

    // The settings must be on the widgets before DurumuKur, since both read the same file.
    ayarlariGoster();
    DurumuKur();
}

// Rebuilds the scheduler state from scratch. A fixed time with no stored date counts as done
// today. The period starts counting from now. Retry state from earlier failures is dropped.
void TZamanlanmisGorevForm::DurumuKur()
{
    const QDateTime an = simdi();
    m_transfer = TransferDurumu();
    // A fixed time never written yet waits for tomorrow; the period counts from now.
    m_transfer.sonAktarimTarihleri = OtoMailDeposu::TarihleriOku(m_ini, an.date());
    m_transfer.sonTransferZamani = an;
    m_denemeler.clear();
}

TZamanlanmisGorevForm::~TZamanlanmisGorevForm() = default;

// Index n in this array matches index n of TransferAyarlari::zamanlar in both ayarlariGoster and
// transferAyarlari.
std::array<QTimeEdit *, TransferAyarlari::SaatSayisi> TZamanlanmisGorevForm::zamanEditleri() const
{
    return {ZamanEdit1, ZamanEdit2, ZamanEdit3, ZamanEdit4, ZamanEdit5,
            ZamanEdit6, ZamanEdit7, ZamanEdit8, ZamanEdit9, ZamanEdit10};
}

// Also called from done when the screen closes without saving, so the widgets the scheduler reads
// go back to the file's values.
void TZamanlanmisGorevForm::ayarlariGoster()
{
    m_mail = OtoMailDeposu::Oku(m_ini);
    ZamanlanmisRaporBox->setChecked(m_mail.otoRapor);
    SunucuEdit->setText(m_mail.sunucu);
    KullaniciEdit->setText(m_mail.kullanici);
    ParolaEdit->setText(m_mail.parola);
    PortEdit->setText(m_mail.port);
    KimdenEdit->setText(m_mail.kimden);
    SSLBox->setChecked(m_mail.ssl);
    const TransferAyarlari t = OtoMailDeposu::TransferOku(m_ini);
    ZamanlanmisTransferBox->setChecked(t.otoTransfer);
    AktarimPeriyotBox->setChecked(t.aktarimPeriyot);
    PeriyotEdit->setValue(t.periyot);
    OtoParametreEdit->setText(t.parametre);
    const auto editler = zamanEditleri();
    for (int n = 0; n < TransferAyarlari::SaatSayisi; ++n)
        editler[n]->setTime(t.zamanlar[n]);
}

// Starts from m_mail so that the fields the screen does not show are carried along; the shown
// fields come from the widgets, whether saved or not.
MailAyarlari TZamanlanmisGorevForm::mailAyarlari() const
{
    MailAyarlari a = m_mail;
    a.otoRapor = ZamanlanmisRaporBox->isChecked();
    a.sunucu = SunucuEdit->text();
    a.kullanici = KullaniciEdit->text();
    a.parola = ParolaEdit->text();
    a.port = PortEdit->text();
    a.kimden = KimdenEdit->text();
    a.ssl = SSLBox->isChecked();
    return a;
}

// Built from the widgets alone. Each transfer pass calls it, so the widgets must hold the file's
// values whenever the timer runs, which done ensures.
TransferAyarlari TZamanlanmisGorevForm::transferAyarlari() const
{
    TransferAyarlari t;
    t.otoTransfer = ZamanlanmisTransferBox->isChecked();
    t.aktarimPeriyot = AktarimPeriyotBox->isChecked();
    t.periyot = PeriyotEdit->value();
    t.parametre = OtoParametreEdit->text();
    const auto editler = zamanEditleri();
    for (int n = 0; n < TransferAyarlari::SaatSayisi; ++n)
        t.zamanlar[n] = editler[n]->time();
    return t;
}

// ---- The scheduler ----------------------------------------------------------------------------

void TZamanlanmisGorevForm::ZamanlayiciAc()
{
    // Only started: an activation must not put off the next tick.
    if (!isVisible() && !m_hataDurdurdu && !Timer1->isActive())
        Timer1->start();
}

// Counts from 1 to 9 and returns; the tenth tick resets the counter and runs a pass. The counter
// is not reset when the timer restarts, so the first pass after a restart can come sooner than ten
// seconds.
void TZamanlanmisGorevForm::Timer1Timer()
{
    if (++m_sayac <= 9)
        return;
    m_sayac = 0;
    AdimCalistir();
}

void TZamanlanmisGorevForm::AdimCalistir()
{
    const QDateTime an = simdi(); // one moment for the whole pass
    // Transfers do not check m_hataDurdurdu; only the report mailing does, since a report failure
    // is what sets it.
    if (ZamanlanmisTransferBox->isChecked())
        transferAdimi(an);
    if (ZamanlanmisRaporBox->isChecked() && !m_hataDurdurdu)
        raporAdimi(an);
}

// The engine decides from the screen's settings and m_transfer whether anything is due; the state
// is updated only after the hook has answered.
void TZamanlanmisGorevForm::transferAdimi(const QDateTime &an)
{
    const TransferKarari karar = TransferAdimi(an, transferAyarlari(), m_transfer);
    if (!karar.baslat)
        return;
    QString neden;
    TransferBaslangici sonuc = TransferBaslangici::Yapilamadi;
    // The end may come before the start has answered (an import that could not start): it is
    // then taken after the start's state.
    struct Bitis {
        bool baslatiliyor = true;
        bool geldi = false;
    };
    auto bitis = std::make_shared<Bitis>();
    // The end callback may run after this form is destroyed; the QPointer becomes null then, and
    // the callback checks it before calling bitti.
    QPointer<TZamanlanmisGorevForm> form(this);
    const auto bitti = [form] {
        TransferBitti(form->m_transfer, form->simdi());
        form->log(QStringLiteral("Zamanlanmış veri transferi bitti."));
    };
    if (transferBaslatici)
        sonuc = transferBaslatici(
            OtoParametreEdit->text(),
            [form, bitis, bitti] {
                if (bitis->baslatiliyor)
                    bitis->geldi = true;
                else if (form)
                    bitti();
            },
            &neden);
    else
        neden = QStringLiteral("Bu programda zamanlanmış transfer yapılamıyor.");
    // From here on, an end callback runs bitti at once instead of deferring it.
    bitis->baslatiliyor = false;
    // The returned numbers are 1-based fixed-time slots whose dates are written to the file; a
    // failed write is only logged and does not stop the step.
    for (int n : TransferBaslatildi(m_transfer, karar, sonuc, an)) {
        QString hata;
        if (!OtoMailDeposu::TarihYaz(m_ini, n, an.date(), &hata))
            log(hata, true);
    }
    switch (sonuc) {
    case TransferBaslangici::Basladi:
        log(karar.periyodik ? QStringLiteral("Zamanlanmış veri transferi başladı (periyodik).")
                            : QStringLiteral("Zamanlanmış veri transferi başladı."));
        // An end that arrived while the hook was still running is applied now that the start has
        // been recorded.
        if (bitis->geldi)
            bitti();
        break;
    case TransferBaslangici::Mesgul:
        break;
    case TransferBaslangici::Yapilamadi:
        log(QStringLiteral("Zamanlanmış veri transferi başlatılamadı: ") + neden, true);
        break;
    }
}

void TZamanlanmisGorevForm::raporAdimi(const QDateTime &an)
{
    // Only one mailing runs at a time; due reports are picked up at the first pass after the
    // current one ends.
    if (GonderimRunner->isRunning())
        return;
    QList<ZamanlanmisRapor> bekleyenler;
    QString hata;
    // A failed query stops the scheduler through hataDurdur rather than retrying every ten
    // seconds.
    if (!ZamanlanmisGorevDeposu::BekleyenRaporlar(Db::connection(m_baglanti), an, &bekleyenler, &hata)) {
        hataDurdur(hata);
        return;
    }
    // Drops the due reports whose retry time has not come yet, according to m_denemeler.
    const QList<ZamanlanmisRapor> denenecekler = Denenecekler(bekleyenler, m_denemeler, an);
    if (!denenecekler.isEmpty())
        gonder(denenecekler, an, false);
}

// The settings are taken from the screen and the retry state is copied here on the GUI thread, so
// the worker never touches the form's members. Only the Gecis object is shared.
bool TZamanlanmisGorevForm::gonder(const QList<ZamanlanmisRapor> &raporlar, const QDateTime &an, bool test)
{
    auto gecis = std::make_shared<Gecis>();
    gecis->an = an;
    gecis->test = test;
    GonderimOrtami ortam;
    ortam.mail = mailAyarlari();
    ortam.programKlasoru = ProgramFolder::path();
    const RaporDenemeleri denemeler = m_denemeler;
    const bool basladi = GonderimRunner->start([gecis, ortam, raporlar, denemeler](RunContext &c) mutable {
        // The stop flag and the connection settings come from the worker's context and its own
        // database connection.
        ortam.dur = c.stopFlag();
        ortam.baglanti = RaporDeposu::BaglantiAyarlari(c.db());
        const QDate bugun = gecis->an.date();
        // A test mails only the first report and returns true even when the mail fails; the
        // failure is carried in sonuclar.
        if (gecis->test) {
            gecis->sonuclar << MailGonderBaslat(c.db(), raporlar.first(), bugun, {}, ortam);
            return true;
        }
        QString hata;
        // When RaporlariGonder fails, its message goes to c.fail, and that result becomes the
        // worker's result.
        return RaporlariGonder(
                   c.db(), raporlar, denemeler, bugun, ortam,
                   [&c](int bitti, int toplam) { c.progress(bitti, toplam); }, &gecis->sonuclar, &hata) ||
               c.fail(hata);
    });
    // m_gecis is set only when the worker started; otherwise the caller gets false and no results
    // arrive.
    if (basladi)
        m_gecis = gecis;
    return basladi;
}

void TZamanlanmisGorevForm::gonderimSonu(bool ok, bool durduruldu, const QString &hata)
{
    // Moving the pointer out leaves m_gecis empty, so a later finished signal without a new start
    // finds no results.
    const std::shared_ptr<Gecis> gecis = std::move(m_gecis);
    if (gecis) {
        // The retry state is computed from the moment the results are handled, while the report's
        // day comes from the pass's own moment.
        const QDateTime an = simdi();
        for (const RaporGonderimi &s : gecis->sonuclar) {
            const QString ad = s.raporAdi.isEmpty() ? QStringLiteral("%1 numaralı rapor").arg(s.raporId) : s.raporAdi;
            const QString tur = gecis->test ? QStringLiteral("Test maili") : QStringLiteral("Rapor");
            // Skipped reports are neither logged nor counted as a try.
            if (s.atlandi)
                continue;
            if (!gecis->test)
                SonucuIsle(m_denemeler, s, gecis->an.date(), an);
            if (s.tamam) {
                log(QStringLiteral("%1 gönderildi: %2 (%3 alıcı)").arg(tur, ad).arg(s.aliciSayisi));
            } else if (s.durduruldu && s.hatalar.isEmpty()) {
                log(QStringLiteral("%1 gönderimi durduruldu: %2").arg(tur, ad));
            } else {
                // One line for the report, one for each reason (a narrow log shows them whole).
                QString satir = QStringLiteral("%1 gönderilemedi: %2.").arg(tur, ad);
                if (!s.gonderilenler.isEmpty())
                    satir += QStringLiteral(" %1 alıcıya gitti.").arg(s.gonderilenler.size());
                // Read after SonucuIsle has updated the retry state, so the line shows the new
                // retry time, for example "Rapor gönderilemedi: X. 2 alıcıya gitti. Yeniden
                // denenecek: 14:30."
                const auto d = m_denemeler.constFind(s.raporId);
                if (!gecis->test && d != m_denemeler.cend() && d->sonrakiDeneme.isValid())
                    satir += QStringLiteral(" Yeniden denenecek: %1.")
                                 .arg(d->sonrakiDeneme.toString(QStringLiteral("HH:mm")));
                log(satir, true, false);
                for (const QString &h : s.hatalar)
                    log(QStringLiteral("    ") + h, true, false);
                qWarning().noquote() << satir << s.hatalar.join(QStringLiteral("; "));
            }
        }
    }
    // A stop by the user is not an error; any other failure of the worker stops the scheduler.
    if (!ok && !durduruldu)
        hataDurdur(hata);
    // Emitted after every end, even when no results were recorded.
    emit gonderimBitti();
}

void TZamanlanmisGorevForm::log(const QString &satir, bool hata, bool uyari)
{
    // The timestamp comes from simdi, so a test clock also sets the log's times.
    GorevLogu->append(simdi().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss ")) + satir,
                      hata ? LogView::Hata : LogView::Duz);
    // What went wrong also goes to the program's error output, for an unattended machine.
    if (hata && uyari)
        qWarning().noquote() << satir;
}

void TZamanlanmisGorevForm::hataDurdur(const QString &hata)
{
    // Left off until the screen is next closed, so that one fault is not shown every 10 seconds.
    Timer1->stop();
    m_hataDurdurdu = true;
    log(hata, true);
    // With the screen hidden, the message box gets no parent.
    Mesaj::hata(hata, windowTitle(), isVisible() ? this : nullptr);
}

// ---- The screen -------------------------------------------------------------------------------

void TZamanlanmisGorevForm::showEvent(QShowEvent *event)
{
    // The timer rests while the schedule is edited.
    Timer1->stop();
    QString hata;
    // Opens the model on first show and refreshes it afterwards; an error is shown but the screen
    // still opens.
    if (OtoRaporTable->isOpen() ? !OtoRaporTable->refresh(&hata) : !OtoRaporTable->open(&hata))
        Mesaj::hata(hata, windowTitle(), this);
    QList<OtoRaporOgesi> raporlar;
    // When the report list cannot be read, the dialog keeps its earlier lists and no message is
    // shown.
    if (ZamanlanmisGorevDeposu::RaporListesi(ProgramFolder::path(), &raporlar)) {
        OtoRaporKayitForm->RaporlariDoldur(raporlar);
        QList<RaporDeposu::Kullanici> kullanicilar;
        if (RaporDeposu::Kullanicilar(Db::connection(m_baglanti), &kullanicilar, &hata))
            OtoRaporKayitForm->KullanicilariDoldur(kullanicilar);
        else
            Mesaj::hata(hata, windowTitle(), this);
    }
    FormBase::showEvent(event);
}

void TZamanlanmisGorevForm::kaydiAc(int satir, bool yeni)
{
    TOtoRaporKayitForm &f = *OtoRaporKayitForm;
    if (yeni)
        f.Sifirla();
    else
        f.Goster(ZamanlanmisGorevDeposu::KayitOku(*OtoRaporTable, satir));
    // If the dialog is not accepted, the row's changes are cancelled; for a new row this removes
    // it.
    const bool kaydet = kayitDuzenle ? kayitDuzenle(f) : f.exec() == QDialog::Accepted;
    if (!kaydet) {
        OtoRaporTable->cancel(satir);
        return;
    }
    // A new row is due today from its sending time on.
    const std::optional<QDate> tarih = yeni ? std::optional<QDate>(simdi().date().addDays(-1)) : std::nullopt;
    QString hata;
    if (!ZamanlanmisGorevDeposu::KayitYaz(*OtoRaporTable, satir, f.Kayit(), tarih, &hata)) {
        Mesaj::hata(hata, windowTitle(), this);
        return;
    }
    // A changed report is tried at the next pass, whatever failed before.
    if (m_denemeler.contains(OtoRaporTable->value(satir, QStringLiteral("id")).toInt()))
        m_denemeler[OtoRaporTable->value(satir, QStringLiteral("id")).toInt()].sonrakiDeneme = QDateTime();
}

void TZamanlanmisGorevForm::RaporEkle()
{
    // A negative row from appendRow means no row was added, so the dialog is not opened.
    const int satir = OtoRaporTable->appendRow();
    if (satir >= 0)
        kaydiAc(satir, true);
}

void TZamanlanmisGorevForm::RaporDuzenle()
{
    const int satir = OtoRaporTable->currentRow();
    // A row that was added but not yet saved is reopened as new, so the dialog starts empty again.
    if (satir >= 0 && !OtoRaporTable->isReadOnly())
        kaydiAc(satir, OtoRaporTable->isInserted(satir));
}

bool TZamanlanmisGorevForm::TestMailButonClick()
{
    if (GonderimRunner->isRunning()) // the button is İptal then
        return false;
    const int satir = OtoRaporTable->currentRow();
    // An unsaved new row has no database record yet, so there is nothing to test.
    if (satir < 0 || OtoRaporTable->isInserted(satir))
        return false;
    ZamanlanmisRapor rapor;
    bool bulundu = false;
    QString hata;
    // Reads the report from the database by id, so a test uses the saved row and not the grid's
    // unsaved edits.
    if (!ZamanlanmisGorevDeposu::RaporOku(Db::connection(m_baglanti),
                                          OtoRaporTable->value(satir, QStringLiteral("id")).toInt(), &rapor, &bulundu,
                                          &hata)) {
        Mesaj::hata(hata, windowTitle(), this);
        return false;
    }
    // A row deleted in the meantime gives false without a message.
    if (!bulundu)
        return false;
    log(QStringLiteral("Test maili hazırlanıyor: %1").arg(rapor.raporAdi));
    return gonder({rapor}, simdi(), true);
}

void TZamanlanmisGorevForm::KaydetButonClick()
{
    QString hata;
    // Writes both settings sets; on failure the screen stays open with its values.
    if (!OtoMailDeposu::Yaz(m_ini, mailAyarlari(), transferAyarlari(), &hata)) {
        Mesaj::hata(hata, windowTitle(), this);
        return;
    }
    m_mail = OtoMailDeposu::Oku(m_ini);
    // A fixed time never written yet is due from today on.
    m_transfer.sonAktarimTarihleri = OtoMailDeposu::TarihleriOku(m_ini, simdi().date().addDays(-1));
    for (int n = 1; n <= TransferAyarlari::SaatSayisi; ++n)
        OtoMailDeposu::TarihYaz(m_ini, n, m_transfer.sonAktarimTarihleri[n - 1]);
    // New settings may mend what failed: the reports waiting for another try go at the next pass.
    BeklemeleriKaldir(m_denemeler);
    accept();
}

void TZamanlanmisGorevForm::KapatButonClick()
{
    reject();
}

void TZamanlanmisGorevForm::done(int sonuc)
{
    // A row being edited is written first; a refusal keeps the screen open with its reason shown.
    if (!OtoRaporNavigator->bekleyeniKaydet())
        return;
    // Closed without saving: the scheduler goes on with the settings of the file.
    if (sonuc != QDialog::Accepted)
        ayarlariGoster();
    FormBase::done(sonuc);
    // The error stop is cleared before ZamanlayiciAc, which starts the timer only when that flag
    // is false and the screen is hidden.
    m_hataDurdurdu = false;
    ZamanlayiciAc();
}
