/*
 * Builds the MySQL console window: a table list beside tabs for typed SQL and for one table's
 * fields and rows, with buttons to save or open SQL text, run it, export a grid and pick a
 * database. The form's SQLDeposu owns the connection and the datasets its grids show. Typed SQL
 * runs on a BackgroundRunner, and SQLDeposu::Calistir posts parts through onUi to parcaGeldi.
 * parcaGeldi builds a new SQLSonucModeli and swaps it into the result grid once it has rows, and
 * sorguBitti settles the grid and the message at the end. Pressing Çalıştır during a run reaches
 * sorguyuDurdur, which sends KILL QUERY on a second runner. dugmeleriAyarla reruns after each tab
 * change, start and finish.
 */
#include "core/SQLUnit.h"

#include "core/FormParcalari.h"
#include "core/VeritabaniSecimUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a named page whose content takes all spare height, with the optional widget below it at
// its natural height.
QWidget *sayfa(QWidget *sahip, const char *ad, QWidget *icerik, QWidget *alt = nullptr)
{
    auto *s = Adli(new QWidget(sahip), ad);
    auto *d = new QVBoxLayout(s);
    d->addWidget(icerik, 1);
    if (alt)
        d->addWidget(alt);
    return s;
}

// A wait cursor for the length of a scope.
struct BeklemeImleci {
    BeklemeImleci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BeklemeImleci() { QApplication::restoreOverrideCursor(); }
};

// One column per field, in order, under the given captions; dates as the program writes them.
GridColumns sutunlar(const QStringList &alanlar, const QList<int> &turler, const QStringList &basliklar,
                     bool saltOkunur)
{
    GridColumns c;
    for (int i = 0; i < alanlar.size(); ++i) {
        // A caption list shorter than the fields leaves the rest on their field names: the
        // captions [Ad] over fields a, b give Ad and b.
        GridColumn s(alanlar[i], basliklar.value(i, alanlar[i]));
        s.readOnly(saltOkunur);
        // Only fields typed QDate get the date format.
        if (turler.value(i) == QMetaType::QDate)
            s.formatted(ColumnFormat::Date);
        c << s;
    }
    return c;
}

GridColumns sutunlar(const DatasetModel &veri, const QStringList &basliklar, bool saltOkunur)
{
    QList<int> turler;
    // The types come from the values of row 0, so whether a column gets the date format depends on
    // that first row.
    for (int i = 0; i < veri.fieldNames().size(); ++i)
        turler << veri.value(0, i).metaType().id();
    return sutunlar(veri.fieldNames(), turler, basliklar, saltOkunur);
}

QString dosyalarKlasoru()
{
    // SQL texts and exports start in the program folder's Dosyalar.
    return ProgramFolder::file(QStringLiteral("Dosyalar"));
}

} // namespace

TSQLForm::TSQLForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("SQLForm"));
    setWindowTitle(QStringLiteral("MySQL İşlemleri"));

    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet"), this), "KaydetButon");
    CalistirButon = Adli(new QPushButton(QStringLiteral("Çalıştır"), this), "CalistirButon");
    AcButon = Adli(new QPushButton(QStringLiteral("Aç"), this), "AcButon");
    ExcelButon = Adli(new QPushButton(QStringLiteral("Excel"), this), "ExcelButon");
    HtmlButon = Adli(new QPushButton(QStringLiteral("Html"), this), "HtmlButon");
    TextButon = Adli(new QPushButton(QStringLiteral("Text"), this), "TextButon");
    XMLButon = Adli(new QPushButton(QStringLiteral("XML"), this), "XMLButon");
    VeritabaniButon = Adli(new QPushButton(QStringLiteral("Veritabanı"), this), "VeritabaniButon");
    // The tooltip names the shortcut; F9 itself is caught in eventFilter, for the two editors
    // only.
    CalistirButon->setToolTip(QStringLiteral("F9"));

    auto *sol = new QWidget(this);
    VeritabaniEdit = Adli(new QLineEdit(sol), "VeritabaniEdit");
    VeritabaniEdit->setReadOnly(true);
    TabloGrid = Adli(new DataGrid(sol), "TabloGrid");
    TabloGrid->setFilterRowVisible(false);
    TabloGrid->view()->horizontalHeader()->setStretchLastSection(true);
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    auto *veritabaniSatiri = new QHBoxLayout;
    veritabaniSatiri->addWidget(Adli(new QLabel(QStringLiteral("Veritabanı :"), sol), "VeritabaniLabel"));
    veritabaniSatiri->addWidget(VeritabaniEdit, 1);
    solDuzen->addLayout(veritabaniSatiri);
    solDuzen->addWidget(TabloGrid, 1);

    AnaSayfalar = Adli(new QTabWidget(this), "AnaSayfalar");
    SorguSayfalar = Adli(new QTabWidget(AnaSayfalar), "SorguSayfalar");
    SQLMemo = Adli(new QPlainTextEdit(SorguSayfalar), "SQLMemo");
    auto *alanIsimleri = new QWidget(SorguSayfalar);
    AlanIsimleriEdit = Adli(new QLineEdit(alanIsimleri), "AlanIsimleriEdit");
    auto *alanIsimleriDuzeni = new QVBoxLayout(alanIsimleri);
    alanIsimleriDuzeni->setContentsMargins(0, 0, 0, 0);
    alanIsimleriDuzeni->addWidget(Adli(
        new QLabel(QStringLiteral("Sonuç Tablosunda Görünecek Alan İsimleri :"), alanIsimleri), "AlanIsimleriLabel"));
    alanIsimleriDuzeni->addWidget(AlanIsimleriEdit);
    SorguSubTab = sayfa(SorguSayfalar, "SorguSubTab", SQLMemo, alanIsimleri);
    SonucGrid = Adli(new DataGrid(SorguSayfalar), "SonucGrid");
    HataMemo = Adli(new QPlainTextEdit(SorguSayfalar), "HataMemo");
    HataMemo->setReadOnly(true);
    // The message memo keeps at most 200 blocks and is four lines high.
    HataMemo->setMaximumBlockCount(200);
    HataMemo->setFixedHeight(fontMetrics().lineSpacing() * 4);
    SonucSubTab = sayfa(SorguSayfalar, "SonucSubTab", SonucGrid, HataMemo);
    SorguSayfalar->addTab(SorguSubTab, QStringLiteral("Sorgu"));
    SorguSayfalar->addTab(SonucSubTab, QStringLiteral("Sonuç"));
    SorguTab = sayfa(AnaSayfalar, "SorguTab", SorguSayfalar);

    TabloSayfalar = Adli(new QTabWidget(AnaSayfalar), "TabloSayfalar");
    AlanGrid = Adli(new DataGrid(TabloSayfalar), "AlanGrid");
    AlanGrid->setFilterRowVisible(false);
    AlanlarSubTab = sayfa(TabloSayfalar, "AlanlarSubTab", AlanGrid);
    VeriGrid = Adli(new DataGrid(TabloSayfalar), "VeriGrid");
    VeriGrid->setFilterRowVisible(false);
    VeriNavigator = Adli(new DatasetNavigator(TabloSayfalar), "VeriNavigator");
    VerilerSubTab = sayfa(TabloSayfalar, "VerilerSubTab", VeriGrid, VeriNavigator);
    TabloSayfalar->addTab(AlanlarSubTab, QStringLiteral("Alanlar"));
    TabloSayfalar->addTab(VerilerSubTab, QStringLiteral("Veriler"));
    TabloTab = sayfa(AnaSayfalar, "TabloTab", TabloSayfalar);
    AnaSayfalar->addTab(SorguTab, QStringLiteral("SQL Sorgu"));
    AnaSayfalar->addTab(TabloTab, QStringLiteral("Tablo İşlemleri"));

    auto *dugmeler = new QHBoxLayout;
    for (QPushButton *b : {KaydetButon, CalistirButon, AcButon})
        dugmeler->addWidget(b);
    dugmeler->addSpacing(fontMetrics().averageCharWidth() * 3);
    for (QPushButton *b : {ExcelButon, HtmlButon, TextButon, XMLButon})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    dugmeler->addWidget(VeritabaniButon);
    auto *bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(AnaSayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({220, 680});
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(dugmeler);
    duzen->addWidget(bolucu, 1);
    resize(960, 600);

    // The grids point into m_depo's datasets, which is why the destructor detaches them.
    TabloGrid->setModel(&m_depo.TabloListesi());
    AlanGrid->setModel(&m_depo.AlanListesi());
    VeriGrid->setModel(&m_depo.TabloVerileri());
    VeriNavigator->setDataset(&m_depo.TabloVerileri());
    VeriNavigator->setGrid(VeriGrid);
    // An empty result model is set at once, so the result grid always has one.
    m_sonuc = std::make_unique<SQLSonucModeli>();
    SonucGrid->setModel(m_sonuc.get());
    SonucGrid->setFilterRowVisible(false);

    // The typed SQL's session on a worker of its own; "Çalıştır" is its İptal, which also ends
    // the statement on the server. Closing the window during a run asks the same.
    m_sorguIsleyici = new BackgroundRunner(this);
    m_sorguIsleyici->setKeepSession(true);
    m_sorguIsleyici->setStopButton(CalistirButon);
    m_sorguIsleyici->setInputs({SQLMemo, AlanIsimleriEdit, VeritabaniButon});
    setRunner(m_sorguIsleyici, QStringLiteral("Sorgu sürüyor. Durdurulsun mu?"));
    // A stop request goes to sorguyuDurdur, and each finish refreshes the buttons whatever the
    // run's outcome.
    connect(m_sorguIsleyici, &BackgroundRunner::stopping, this, &TSQLForm::sorguyuDurdur);
    connect(m_sorguIsleyici, &BackgroundRunner::finished, this, [this] { dugmeleriAyarla(); });
    // A second runner with its own connection sends the KILL, because the first runner's session
    // is busy with the statement.
    m_durdurucu = new BackgroundRunner(this);

    SQLMemo->installEventFilter(this);
    AlanIsimleriEdit->installEventFilter(this);
    connect(CalistirButon, &QPushButton::clicked, this, &TSQLForm::CalistirButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &TSQLForm::KaydetButonClick);
    connect(AcButon, &QPushButton::clicked, this, &TSQLForm::AcButonClick);
    connect(ExcelButon, &QPushButton::clicked, this, [this] { DisaAktar(SQLDisaAktarma::Excel); });
    connect(HtmlButon, &QPushButton::clicked, this, [this] { DisaAktar(SQLDisaAktarma::Html); });
    connect(TextButon, &QPushButton::clicked, this, [this] { DisaAktar(SQLDisaAktarma::Text); });
    connect(XMLButon, &QPushButton::clicked, this, [this] { DisaAktar(SQLDisaAktarma::Xml); });
    connect(VeritabaniButon, &QPushButton::clicked, this, &TSQLForm::VeritabaniButonClick);
    connect(TabloGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // The clicked view row is mapped to the dataset's row, and a negative answer is ignored.
        const int satir = TabloGrid->sourceRow(i.row());
        if (satir >= 0)
            TabloCiftTiklandi(m_depo.TabloListesi().value(satir, 0).toString());
    });
    // Which buttons apply depends on the visible tabs.
    for (QTabWidget *t : {AnaSayfalar, SorguSayfalar, TabloSayfalar})
        connect(t, &QTabWidget::currentChanged, this, &TSQLForm::dugmeleriAyarla);
    dugmeleriAyarla();
}

TSQLForm::~TSQLForm()
{
    // A statement still running is ended on the server, so that the session's end need not
    // wait for it.
    if (m_sorguIsleyici->isRunning()) {
        const qint64 no = m_baglantiNo->load();
        if (no > 0) {
            const QString ad = QStringLiteral("SQLForm_durdur");
            // A short-lived connection with the store's settings sends the KILL, and its name is
            // closed whether or not the open succeeded.
            if (Db::open(ad, Db::settingsOf(m_depo.db())))
                SQLDeposu::SorguyuDurdur(Db::connection(ad), no);
            Db::close(ad);
        }
    }
    // The runner is deleted here, before the grids and navigator are detached, rather than later
    // among Qt's children.
    delete m_sorguIsleyici;
    // The grids let go of the datasets before the store closes them.
    for (DataGrid *g : {TabloGrid, AlanGrid, VeriGrid, SonucGrid})
        g->setModel(nullptr);
    VeriNavigator->setDataset(nullptr);
}

void TSQLForm::showEvent(QShowEvent *event)
{
    const QSqlDatabase kaynak = Db::connection(kaynakBaglanti);
    // The console connects on its first show, or on any show while unconnected, using the settings
    // of the program's open connection; each show returns to the query tab.
    if (!m_depo.bagliMi() && kaynak.isOpen())
        Baglan(Db::settingsOf(kaynak));
    AnaSayfalar->setCurrentWidget(SorguTab);
    SorguSayfalar->setCurrentWidget(SorguSubTab);
    FormBase::showEvent(event);
}

bool TSQLForm::Baglan(const DbSettings &ayarlar)
{
    QString hata;
    BeklemeImleci imlec;
    const bool ok = m_depo.Baglan(ayarlar, &hata);
    // The table list and the database box are refreshed even after a failure, and a success clears
    // the message memo.
    tablolariGoster();
    HataMemo->setPlainText(ok ? QString() : hata);
    return ok;
}

void TSQLForm::tablolariGoster()
{
    // The column name carries the database name, so the column is reset after every connect.
    TabloGrid->setColumns({GridColumn(m_depo.TabloListesiAlani(), QStringLiteral("Tablolar")).readOnly()});
    // A name longer than the box shows from its start, the whole of it in the tooltip.
    const QString ad = m_depo.veritabani();
    VeritabaniEdit->setText(ad);
    VeritabaniEdit->setCursorPosition(0);
    VeritabaniEdit->setToolTip(ad);
}

bool TSQLForm::eventFilter(QObject *nesne, QEvent *olay)
{
    // F9 is handled only from the SQL memo or the names edit, and the key is consumed.
    if (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(olay)->key() == Qt::Key_F9 &&
        (nesne == SQLMemo || nesne == AlanIsimleriEdit)) {
        CalistirButonClick();
        return true;
    }
    return FormBase::eventFilter(nesne, olay);
}

void TSQLForm::dugmeleriAyarla()
{
    // While a text runs only its İptal and the tabs are live (the exports wait for its end).
    const bool calisiyor = m_sorguIsleyici && m_sorguIsleyici->isRunning();
    const bool sorgu = AnaSayfalar->currentWidget() == SorguTab;
    for (QPushButton *b : {KaydetButon, AcButon})
        b->setEnabled(sorgu && !calisiyor);
    CalistirButon->setEnabled(sorgu || calisiyor);
    // On the Sonuç sub-tab with no run, every button is enabled; during a run only Çalıştır is. On
    // the Alanlar sub-tab, Kaydet, Aç, Çalıştır and the exports are all disabled.
    const bool sonuc =
        sorgu ? SorguSayfalar->currentWidget() == SonucSubTab : TabloSayfalar->currentWidget() == VerilerSubTab;
    for (QPushButton *b : {ExcelButon, HtmlButon, TextButon, XMLButon})
        b->setEnabled(sonuc && !calisiyor);
}

void TSQLForm::CalistirButonClick()
{
    // While a text runs the button is its İptal (the runner handles that click).
    if (m_sorguIsleyici->isRunning() || AnaSayfalar->currentWidget() != SorguTab)
        return;
    const QString metin = SQLMemo->toPlainText();
    // A blank text starts no run: it clears the memo and shows the result tab.
    if (metin.trimmed().isEmpty()) {
        HataMemo->clear();
        SorguSayfalar->setCurrentWidget(SonucSubTab);
        return;
    }
    HataMemo->setPlainText(QStringLiteral("Sorgu çalışıyor..."));
    SorguSayfalar->setCurrentWidget(SonucSubTab);
    // The captions text is read now, so edits made during the run do not change the captions.
    // m_gelen is dropped so no old part mixes in, and the id is zeroed so a stop before the new id
    // arrives does nothing.
    m_alanIsimleriMetni = AlanIsimleriEdit->text();
    m_gelen.reset();
    m_baglantiNo->store(0);
    m_sorguIsleyici->setConnectionSettings(Db::settingsOf(m_depo.db()));
    // Filled on the worker and read only in the finish handler, after the run has ended.
    auto sonuc = std::make_shared<SQLSonucu>();
    // Parts posted after the form is gone are dropped.
    QPointer<TSQLForm> form(this);
    // A single-shot connection, so each run adds exactly one finish handler. The runner's error is
    // used only when Calistir left no message.
    connect(
        m_sorguIsleyici, &BackgroundRunner::finished, this,
        [this, sonuc](const BackgroundRunner::Result &r) {
            SQLSonucu s = *sonuc;
            if (!r.ok && s.mesaj.isEmpty())
                s.mesaj = r.error;
            sorguBitti(s);
        },
        Qt::SingleShotConnection);
    m_sorguIsleyici->start([metin, sonuc, form, no = m_baglantiNo](RunContext &c) {
        *sonuc = SQLDeposu::Calistir(
            c.db(), metin,
            [&c, form](SQLParca &&parca) {
                // The part is moved into a shared pointer so the posted lambda can carry it.
                auto p = std::make_shared<SQLParca>(std::move(parca));
                c.onUi([form, p] {
                    if (form)
                        form->parcaGeldi(std::move(*p));
                });
            },
            c.stopFlag(), no.get());
        // The worker reports success even when the SQL failed; the outcome travels in sonuc.
        return true;
    });
    dugmeleriAyarla();
}

void TSQLForm::parcaGeldi(SQLParca &&parca)
{
    // A part with fields begins a new result in m_gelen. Once sonucuGoster moves it into m_sonuc,
    // m_gelen is null and the later parts of the same run go straight to the shown model below.
    if (!parca.alanlar.isEmpty())
        m_gelen = std::make_unique<SQLSonucModeli>();
    if (m_gelen) {
        m_gelen->parcaEkle(std::move(parca));
        // The new result takes the place of the one shown with its first rows (a result without
        // rows at its end): a query that fails or is cancelled before leaves the old one.
        if (m_gelen->rowCount() > 0)
            sonucuGoster();
        return;
    }
    m_sonuc->parcaEkle(std::move(parca));
}

void TSQLForm::sonucuGoster()
{
    // The grid takes the new model before the move into m_sonuc destroys the old one, so the grid
    // does not point at the freed model.
    SonucGrid->setModel(m_gelen.get());
    SonucGrid->setColumns(sutunlar(m_gelen->alanlar(), m_gelen->turler(),
                                   SQLDeposu::SonucBasliklari(m_alanIsimleriMetni, m_gelen->alanlar()), true));
    m_sonuc = std::move(m_gelen);
    // Shown again after a statement's count hid the grid.
    SonucGrid->setVisible(true);
}

void TSQLForm::sorguBitti(const SQLSonucu &s)
{
    if (s.bos) {
        HataMemo->clear();
        return;
    }
    // A statement's count replaces the grid; a failed query leaves the previous result.
    if (!s.sorgu)
        SonucGrid->setVisible(false);
    else if (m_gelen && s.basarili)
        sonucuGoster();
    // A successful query whose only part held fields still has m_gelen at this point, and it was
    // shown above with no rows. A result never shown, after a failure or cancel, is dropped here.
    m_gelen.reset();
    HataMemo->setPlainText(s.mesaj);
    dugmeleriAyarla();
}

void TSQLForm::sorguyuDurdur()
{
    // Said at once; the statement ends on the server when the KILL reaches it. Said again a
    // little later while it still runs (the KILL may have come before the statement began).
    HataMemo->setPlainText(QStringLiteral("Sorgu durduruluyor..."));
    // Only one KILL runs at a time. It uses the id known at that moment, and an id of 0 stops
    // nothing.
    if (!m_durdurucu->isRunning()) {
        m_durdurucu->setConnectionSettings(Db::settingsOf(m_depo.db()));
        const qint64 no = m_baglantiNo->load();
        m_durdurucu->start([no](RunContext &c) {
            QString hata;
            return SQLDeposu::SorguyuDurdur(c.db(), no, &hata) || c.fail(hata);
        });
    }
    // Repeats every 500 ms until the query runner stops.
    QTimer::singleShot(500, this, [this] {
        if (m_sorguIsleyici->isRunning())
            sorguyuDurdur();
    });
}

void TSQLForm::TabloCiftTiklandi(const QString &tablo)
{
    QString hata;
    {
        BeklemeImleci imlec;
        if (!m_depo.TabloAc(tablo, &hata)) {
            Mesaj::hata(hata, windowTitle(), this);
            return;
        }
    }
    // The fields grid is read-only under fixed captions. The rows grid uses field names with
    // editable columns, while the dataset set up by TabloAc stays read-only for tables without a
    // one-column key.
    AlanGrid->setColumns(sutunlar(m_depo.AlanListesi(), SQLDeposu::AlanListesiBasliklari(), true));
    VeriGrid->setColumns(sutunlar(m_depo.TabloVerileri(), {}, false));
    AnaSayfalar->setCurrentWidget(TabloTab);
    TabloSayfalar->setCurrentWidget(VerilerSubTab);
}

void TSQLForm::KaydetButonClick()
{
    QString secilenFiltre;
    const QString filtre = SQLDeposu::KayitFiltresi();
    const QString secilen = DosyaSecimi::kaydet(this, KaydetButon->text(), dosyalarKlasoru(), filtre, &secilenFiltre);
    if (secilen.isEmpty())
        return;
    // The chosen filter's position picks the extension: Metin Belgesi gives 0 and .txt, SQL Kodu
    // gives 1 and .sql, and an unknown filter gives -1 and .txt.
    const QString dosya = SQLDeposu::KayitDosyaAdi(secilen, filtre.split(QStringLiteral(";;")).indexOf(secilenFiltre));
    QFile f(dosya);
    // The text is written as UTF-8, and Aç reads it back as UTF-8.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(SQLMemo->toPlainText().toUtf8()) < 0)
        Mesaj::hata(QStringLiteral("%1 dosyası yazılamadı: %2").arg(dosya, f.errorString()), windowTitle(), this);
}

void TSQLForm::AcButonClick()
{
    const QString dosya = DosyaSecimi::ac(this, AcButon->text(), dosyalarKlasoru(), SQLDeposu::KayitFiltresi());
    if (dosya.isEmpty())
        return;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        Mesaj::hata(QStringLiteral("%1 dosyası okunamadı: %2").arg(dosya, f.errorString()), windowTitle(), this);
        return;
    }
    SQLMemo->setPlainText(QString::fromUtf8(f.readAll()));
}

DataGrid *TSQLForm::disaAktarilanGrid() const
{
    if (AnaSayfalar->currentWidget() == SorguTab)
        return SorguSayfalar->currentWidget() == SonucSubTab && SonucGrid->isVisibleTo(this) ? SonucGrid : nullptr;
    return TabloSayfalar->currentWidget() == VerilerSubTab ? VeriGrid : nullptr;
}

void TSQLForm::DisaAktar(SQLDisaAktarma tur)
{
    DataGrid *grid = disaAktarilanGrid();
    // With nothing to export, no dialog opens.
    if (!grid || grid->shownRowCount() == 0)
        return;
    const QString secilen =
        DosyaSecimi::kaydet(this, windowTitle(), dosyalarKlasoru(), SQLDeposu::DisaAktarmaFiltresi(tur));
    if (secilen.isEmpty())
        return;
    const QString dosya = SQLDeposu::DisaAktarmaDosyaAdi(secilen, tur);
    QString hata;
    bool ok;
    {
        BeklemeImleci imlec;
        ok = grid->exportTo(dosya, SQLDeposu::DisaAktarmaBicimi(tur), windowTitle(), &hata);
    }
    if (!ok)
        Mesaj::hata(hata, windowTitle(), this);
}

void TSQLForm::VeritabaniButonClick()
{
    TVeritabaniSecimForm secim(this);
    // The fields start from the console's own server (else the program's).
    const QSqlDatabase kendi = m_depo.bagliMi() ? m_depo.db() : Db::connection(kaynakBaglanti);
    // The dialog is preset only when that connection has a host name.
    if (kendi.isValid() && !kendi.hostName().isEmpty())
        secim.setBaslangic(Db::settingsOf(kendi));
    // Accepting reconnects only the console's store; the program's connection is left as it was.
    if (secim.exec() == QDialog::Accepted)
        Baglan(secim.secilen());
}
