#include "core/SQLUnit.h"

#include "core/FormParcalari.h"
#include "core/VeritabaniSecimUnit.h"
#include "platform/files/ProgramFolder.h"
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
#include <QVBoxLayout>

namespace {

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
GridColumns sutunlar(const DatasetModel &veri, const QStringList &basliklar, bool saltOkunur)
{
    GridColumns c;
    const QStringList alanlar = veri.fieldNames();
    for (int i = 0; i < alanlar.size(); ++i) {
        GridColumn s(alanlar[i], basliklar.value(i, alanlar[i]));
        s.readOnly(saltOkunur);
        if (veri.value(0, i).metaType().id() == QMetaType::QDate)
            s.formatted(ColumnFormat::Date);
        c << s;
    }
    return c;
}

QString dosyalarKlasoru()
{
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

    TabloGrid->setModel(&m_depo.TabloListesi());
    AlanGrid->setModel(&m_depo.AlanListesi());
    VeriGrid->setModel(&m_depo.TabloVerileri());
    VeriNavigator->setDataset(&m_depo.TabloVerileri());
    VeriNavigator->setGrid(VeriGrid);
    SonucGrid->setModel(&m_depo.Sorgu());
    SonucGrid->setFilterRowVisible(false);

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
        const int satir = TabloGrid->sourceRow(i.row());
        if (satir >= 0)
            TabloCiftTiklandi(m_depo.TabloListesi().value(satir, 0).toString());
    });
    for (QTabWidget *t : {AnaSayfalar, SorguSayfalar, TabloSayfalar})
        connect(t, &QTabWidget::currentChanged, this, &TSQLForm::dugmeleriAyarla);
    dugmeleriAyarla();
}

TSQLForm::~TSQLForm()
{
    // The grids let go of the datasets before the store closes them.
    for (DataGrid *g : {TabloGrid, AlanGrid, VeriGrid, SonucGrid})
        g->setModel(nullptr);
    VeriNavigator->setDataset(nullptr);
}

void TSQLForm::showEvent(QShowEvent *event)
{
    const QSqlDatabase kaynak = Db::connection(kaynakBaglanti);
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
    tablolariGoster();
    HataMemo->setPlainText(ok ? QString() : hata);
    return ok;
}

void TSQLForm::tablolariGoster()
{
    TabloGrid->setColumns({GridColumn(m_depo.TabloListesiAlani(), QStringLiteral("Tablolar")).readOnly()});
    VeritabaniEdit->setText(m_depo.veritabani());
}

bool TSQLForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(olay)->key() == Qt::Key_F9 &&
        (nesne == SQLMemo || nesne == AlanIsimleriEdit)) {
        CalistirButonClick();
        return true;
    }
    return FormBase::eventFilter(nesne, olay);
}

void TSQLForm::dugmeleriAyarla()
{
    const bool sorgu = AnaSayfalar->currentWidget() == SorguTab;
    for (QPushButton *b : {KaydetButon, CalistirButon, AcButon})
        b->setEnabled(sorgu);
    const bool sonuc =
        sorgu ? SorguSayfalar->currentWidget() == SonucSubTab : TabloSayfalar->currentWidget() == VerilerSubTab;
    for (QPushButton *b : {ExcelButon, HtmlButon, TextButon, XMLButon})
        b->setEnabled(sonuc);
}

void TSQLForm::CalistirButonClick()
{
    if (AnaSayfalar->currentWidget() != SorguTab)
        return;
    HataMemo->clear();
    SorguSayfalar->setCurrentWidget(SonucSubTab);
    SQLSonucu s;
    {
        BeklemeImleci imlec;
        s = m_depo.Calistir(SQLMemo->toPlainText());
    }
    if (s.bos)
        return;
    SonucGrid->setVisible(s.sorgu);
    if (s.sorgu && s.basarili) {
        DatasetModel &sorgu = m_depo.Sorgu();
        SonucGrid->setModel(&sorgu);
        SonucGrid->setColumns(
            sutunlar(sorgu, SQLDeposu::SonucBasliklari(AlanIsimleriEdit->text(), sorgu.fieldNames()), true));
    }
    HataMemo->setPlainText(s.mesaj);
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
    const QString dosya = SQLDeposu::KayitDosyaAdi(secilen, filtre.split(QStringLiteral(";;")).indexOf(secilenFiltre));
    QFile f(dosya);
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
    if (secim.exec() == QDialog::Accepted)
        Baglan(secim.secilen());
}
