/*
 * Builds and drives the result review screen: a chosen set of persons and a period are listed into
 * a grid of per-day totals, the grid's focused row opens a day panel with that day's plan,
 * movements and leaves, and edits in the panel recalculate the day. Listing and whole-period
 * calculation each run on their own BackgroundRunner; both share the progress bar and lock the
 * same inputs. The listing opens the grid early on the first persons written and reads the whole
 * list when it ends. Writes in the panel queue a recalculation that rewrites the day's totals row
 * and rereads only the matching grid rows. Settings are read on the first show and written at each
 * listing, after the quick-button chooser and on close.
 */
#include "attendance/HesapUnit.h"

#include "attendance/AlanSecimUnit.h"
#include "attendance/HesapVardiyaSecimUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajHesapUnit.h"
#include "attendance/TatilSecimUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelSecimUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace HesapDeposu;

namespace {

// The Tarih column: the day and its weekday.
GridColumn tarihSutunu()
{
    // Shared by the grid's column list and by tarihGenisligi, so the width is measured with the
    // same formatting the grid draws.
    return GridColumn(QStringLiteral("Tarih")).formatted(ColumnFormat::DateDay);
}

// A time of day of a row as minutes (nullopt for an empty one).
std::optional<int> dakikaDegeri(const QVariant &v)
{
    // A null or invalid variant means no time. Anything else is tried first as a QTime, and only
    // when that fails is it read as text through SaatSTRDakika.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const QTime t = v.toTime();
    return t.isValid() ? ZamanDakika(t) : SaatSTRDakika(v.toString());
}

} // namespace

// ---- The screen --------------------------------------------------------------------------

THesapForm::THesapForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("HesapForm"));
    setWindowTitle(QStringLiteral("Puantaj Kontrol")); // the command that opens it, not the design name
    // Without the shared data module, the name falls back to a default TBaglanti's. Every model
    // and both runners are given this same connection name.
    m_baglanti = Datalar ? Datalar->Baglanti.ad : TBaglanti().ad;
    // Names the widget and hands it back, so each widget is created, named and stored in one
    // statement.
    const auto adla = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };

    // The grid's model starts without a statement; ListeButonClick gives it one for each listing.
    // It is read-only, so the totals are only read through it.
    HesapTable = new DatasetModel(QStringLiteral("HesapTable"), m_baglanti, QString(), 0, this);
    HesapTable->setReadOnly(true);
    HareketTable = new DatasetModel(QStringLiteral("HareketTable"), m_baglanti, HareketSorgusu(), 0, this);
    HareketTable->setPrimaryKey(QStringLiteral("id"));
    IzinTable = new DatasetModel(QStringLiteral("IzinTable"), m_baglanti, IzinSorgusu(), 0, this);
    IzinTable->setPrimaryKey(QStringLiteral("Id"));
    // Any posted or deleted movement or leave of the panel leads to a recalculation of the focused
    // day and its totals row.
    for (DatasetModel *d : {HareketTable, IzinTable}) {
        d->afterPost = [this](DatasetModel &, int) { yenilemeIste(); };
        d->afterDelete = [this](DatasetModel &) { yenilemeIste(); };
    }

    // The choice.
    PersonelSecButon = adla(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecButon");
    TarihindenLabel = adla(new QLabel(QStringLiteral("Tarihinden :"), this), "TarihindenLabel");
    TarihineLabel = adla(new QLabel(QStringLiteral("Tarihine :"), this), "TarihineLabel");
    TarihindenEdit = adla(new QDateEdit(QDate::currentDate(), this), "TarihindenEdit");
    TarihineEdit = adla(new QDateEdit(QDate::currentDate(), this), "TarihineEdit");
    for (QDateEdit *e : {TarihindenEdit, TarihineEdit}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    ListeButon = adla(new QPushButton(QStringLiteral("Listele"), this), "ListeButon");
    BordroAlanButon = adla(new QPushButton(QStringLiteral("Bordro Alanları"), this), "BordroAlanButon");
    HesapButon = adla(new QPushButton(QStringLiteral("Hesapla"), this), "HesapButon");
    SecimSaklaBox = adla(new QCheckBox(QStringLiteral("Seçilen değerleri sakla"), this), "SecimSaklaBox");
    IlkGirisSonCikisBox =
        adla(new QCheckBox(QStringLiteral("İlk girişle son çıkış arasını hesapla"), this), "IlkGirisSonCikisBox");
    DurumBar = adla(new QProgressBar(this), "DurumBar");
    // The runners report progress through this bar. HesapButonClick sets the range to 0..100 again
    // before each calculation.
    DurumBar->setRange(0, 100);
    DurumBar->hide();
    // Not auto-default, so Enter pressed in a date edit or a grid editor does not click one of
    // these buttons.
    for (QPushButton *b : {PersonelSecButon, ListeButon, BordroAlanButon, HesapButon})
        b->setAutoDefault(false);

    // The results.
    SonucGrup = adla(new QGroupBox(QStringLiteral("Puantaj Sonuçları"), this), "SonucGrup");
    HesapGrid = adla(new DataGrid(SonucGrup), "HesapGrid");
    HesapGrid->setModel(HesapTable);
    HesapGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    HesapGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    HesapGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's row is the dataset's (a navigator keeps them together; its bar is not shown).
    m_hesapGezgini = adla(new DatasetNavigator(SonucGrup), "HesapNavigator");
    m_hesapGezgini->setDataset(HesapTable);
    m_hesapGezgini->setGrid(HesapGrid);
    // All three permissions are switched off for this navigator: the totals grid is only looked
    // at.
    m_hesapGezgini->setIzinler(false, false, false);
    m_hesapGezgini->hide();

    // The day panel.
    PlanGrup = adla(new QGroupBox(this), "PlanGrup");
    PlanBaslikLabel = adla(new QLabel(QStringLiteral("Plan :"), PlanGrup), "PlanBaslikLabel");
    PlanLabel = adla(new QLabel(PlanGrup), "PlanLabel");
    VardiyaBaslikLabel = adla(new QLabel(QStringLiteral("Vardiya :"), PlanGrup), "VardiyaBaslikLabel");
    VardiyaLabel = adla(new QLabel(PlanGrup), "VardiyaLabel");
    PlanButon = adla(new QPushButton(QStringLiteral("Değiştir"), PlanGrup), "PlanButon");
    PlanButon->setAutoDefault(false);
    // Enabled only when a day is focused and the user may change personal plans (see
    // HareketleriListele).
    PlanButon->setEnabled(false);
    for (QLabel *l : {PlanLabel, VardiyaLabel}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    HareketGrup = adla(new QGroupBox(QStringLiteral("Hareket ve İzinler"), this), "HareketGrup");
    HareketlerLabel = adla(new QLabel(QStringLiteral("Hareketler"), HareketGrup), "HareketlerLabel");
    IzinlerLabel = adla(new QLabel(QStringLiteral("İzinler"), HareketGrup), "IzinlerLabel");
    HareketGrid = adla(new DataGrid(HareketGrup), "HareketGrid");
    HareketGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih")).formatted(ColumnFormat::Date),
         GridColumn(QStringLiteral("GirisSaat"), QStringLiteral("Giriş Saati")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("CikisSaat"), QStringLiteral("Çıkış Saati")).formatted(ColumnFormat::Time)});
    HareketGrid->setModel(HareketTable);
    IzinGrid = adla(new DataGrid(HareketGrup), "IzinGrid");
    // Leave types show by name through a lookup on TatilTable; without the data module, the column
    // shows the raw TatilID.
    GridColumn tip(QStringLiteral("TatilID"), QStringLiteral("İzin Tipi"));
    if (Datalar)
        tip.lookup(&Datalar->TatilTable, QStringLiteral("ID"), QStringLiteral("TatilAdi"));
    IzinGrid->setColumns(
        {GridColumn(QStringLiteral("Tarih")).formatted(ColumnFormat::Date), tip,
         GridColumn(QStringLiteral("GunIciIzin"), QStringLiteral("Saatlik")).formatted(ColumnFormat::Tick),
         GridColumn(QStringLiteral("Basla"), QStringLiteral("Başla")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time),
         GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama"))});
    IzinGrid->setModel(IzinTable);
    for (DataGrid *g : {HareketGrid, IzinGrid}) {
        g->setFilterRowVisible(false);
        g->view()->horizontalHeader()->setStretchLastSection(true);
    }
    HareketNavigator = adla(new DatasetNavigator(HareketGrup), "HareketNavigator");
    HareketNavigator->setDataset(HareketTable);
    // The second argument is the column that insert and edit open. HareketleriListele sets the
    // real one once the dataset's fields are known.
    HareketNavigator->setGrid(HareketGrid, 0);
    IzinNavigator = adla(new DatasetNavigator(HareketGrup), "IzinNavigator");
    IzinNavigator->setDataset(IzinTable);
    IzinNavigator->setGrid(IzinGrid, 0);
    IzinButon1 = adla(new QPushButton(QStringLiteral("İzin - 1"), HareketGrup), "IzinButon1");
    IzinButon2 = adla(new QPushButton(QStringLiteral("İzin - 2"), HareketGrup), "IzinButon2");
    IzinButon3 = adla(new QPushButton(QStringLiteral("İzin - 3"), HareketGrup), "IzinButon3");
    // Each quick button passes its index to IzinButonClick. The buttons stay hidden until
    // izinButonlariniUygula shows those the settings name.
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = izinButonu(i);
        b->setAutoDefault(false);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { IzinButonClick(i); });
    }
    IzinSecButon = adla(new QToolButton(HareketGrup), "IzinSecButon");
    IzinSecButon->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    IzinSecButon->setToolTip(QStringLiteral("İzin butonlarını seç"));

    // Layout: the choice on top, the results left, the day panel right.
    auto *ust = new QHBoxLayout;
    ust->addWidget(PersonelSecButon);
    ust->addWidget(TarihindenLabel);
    ust->addWidget(TarihindenEdit);
    ust->addWidget(TarihineLabel);
    ust->addWidget(TarihineEdit);
    ust->addWidget(ListeButon);
    ust->addWidget(BordroAlanButon);
    ust->addWidget(HesapButon);
    auto *kutular = new QVBoxLayout;
    kutular->setSpacing(0);
    kutular->addWidget(SecimSaklaBox);
    kutular->addWidget(IlkGirisSonCikisBox);
    ust->addLayout(kutular);
    ust->addWidget(DurumBar, 1);
    ust->addStretch(0);

    (new QVBoxLayout(SonucGrup))->addWidget(HesapGrid);

    auto *plan = new QGridLayout(PlanGrup);
    plan->addWidget(PlanBaslikLabel, 0, 0);
    plan->addWidget(PlanLabel, 0, 1);
    plan->addWidget(PlanButon, 0, 2, 2, 1);
    plan->addWidget(VardiyaBaslikLabel, 1, 0);
    plan->addWidget(VardiyaLabel, 1, 1);
    plan->setColumnStretch(1, 1);

    auto *izinAlti = new QHBoxLayout;
    izinAlti->addWidget(IzinNavigator);
    izinAlti->addWidget(IzinSecButon);
    izinAlti->addStretch(1);
    auto *hizli = new QHBoxLayout;
    hizli->addStretch(1);
    for (int i = 0; i < 3; ++i)
        hizli->addWidget(izinButonu(i));
    auto *gun = new QVBoxLayout(HareketGrup);
    gun->addWidget(HareketlerLabel);
    gun->addWidget(HareketGrid, 3);
    gun->addWidget(HareketNavigator);
    gun->addWidget(IzinlerLabel);
    gun->addWidget(IzinGrid, 2);
    gun->addLayout(izinAlti);
    gun->addLayout(hizli);

    auto *sag = new QWidget(this);
    sag->setObjectName(QStringLiteral("GunPaneli"));
    auto *sagDuzen = new QVBoxLayout(sag);
    sagDuzen->setContentsMargins(0, 0, 0, 0);
    sagDuzen->addWidget(PlanGrup);
    sagDuzen->addWidget(HareketGrup, 1);
    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->setObjectName(QStringLiteral("Bolucu"));
    bolucu->addWidget(SonucGrup);
    bolucu->addWidget(sag);
    bolucu->setStretchFactor(0, 3);
    bolucu->setStretchFactor(1, 2);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(bolucu, 1);
    // A starting size; izgarayaYerAc may widen the window once the grid's columns are known.
    resize(1360, 780);
    bolucu->setSizes({820, 520});

    // Long work: the listing (not stopped half-way) and the calculation ("İptal" on its button).
    const QList<QWidget *> girdiler = {PersonelSecButon, TarihindenEdit, TarihineEdit,  ListeButon,
                                       BordroAlanButon,  HesapButon,     SecimSaklaBox, IlkGirisSonCikisBox,
                                       PlanGrup,         HareketGrup};
    // Listing and calculation have separate runners so that only the calculation gets a stop
    // button. Both lock the same inputs while they run.
    m_listeCalisan = new BackgroundRunner(this);
    m_hesapCalisan = new BackgroundRunner(this);
    for (BackgroundRunner *c : {m_listeCalisan, m_hesapCalisan}) {
        c->setConnection(m_baglanti);
        c->setProgressBar(DurumBar);
        c->setInputs(girdiler);
    }
    // While a calculation runs, HesapButon doubles as its stop button.
    m_hesapCalisan->setStopButton(HesapButon);
    // The listing runner is the form's runner by default. HesapButonClick switches to the
    // calculation runner, and ListeButonClick switches back.
    setRunner(m_listeCalisan);
    connect(m_listeCalisan, &BackgroundRunner::finished, this, &THesapForm::listeBitti);
    // The first persons show as soon as their rows are in (the grid reads only theirs, not the
    // rows the listing is replacing meanwhile); the rest follow when the listing ends.
    connect(m_listeCalisan, &BackgroundRunner::progressChanged, this, [this](qint64 yapilan) {
        // Only the first report of a running listing opens the grid; later reports find it open,
        // and listeBitti reads the whole list. `yapilan` is the number of persons whose rows are
        // written. For example, a first part of 250 rows holding 8 persons over a 31-day period
        // reports 8, and the grid opens on those 8 persons' 248 rows.
        if (yapilan > 0 && m_listeCalisan->isRunning() && !HesapTable->isOpen()) {
            QString e;
            if (!listeyiAc(&e, int(yapilan)))
                return; // the end of the listing tells
            AlanlariDiz();
            genislikleriAyarla();
            emit ilkSatirlar();
        }
    });
    connect(m_hesapCalisan, &BackgroundRunner::finished, this, &THesapForm::hesapBitti_);

    connect(PersonelSecButon, &QPushButton::clicked, this, &THesapForm::PersonelSecButonClick);
    connect(ListeButon, &QPushButton::clicked, this, &THesapForm::ListeButonClick);
    connect(HesapButon, &QPushButton::clicked, this, &THesapForm::HesapButonClick);
    connect(BordroAlanButon, &QPushButton::clicked, this, &THesapForm::BordroAlanButonClick);
    connect(PlanButon, &QPushButton::clicked, this, &THesapForm::PlanButonClick);
    connect(IzinSecButon, &QToolButton::clicked, this, &THesapForm::IzinSecButonClick);
    connect(HesapTable, &DatasetModel::currentChanged, this, &THesapForm::odakDegisti);
}

THesapForm::~THesapForm() = default;

QSqlDatabase THesapForm::db() const
{
    return Db::connection(m_baglanti);
}

QString THesapForm::ayarlarDosyasi() const
{
    return AyarlarDosyasiYolu(ProgramFolder::path());
}

// Returns the runner that matters now: the calculation runner while it runs, else the listing
// runner.
BackgroundRunner *THesapForm::calisan() const
{
    return m_hesapCalisan->isRunning() ? m_hesapCalisan : m_listeCalisan;
}

QPushButton *THesapForm::izinButonu(int i) const
{
    return i == 0 ? IzinButon1 : i == 1 ? IzinButon2 : IzinButon3;
}

// Shows metin as an error only on failure and passes the result through, so a call and its check
// fit in one `if (!hata(f(&e), e))`.
bool THesapForm::hata(bool tamam, const QString &metin)
{
    if (!tamam)
        Mesaj::hata(metin, windowTitle(), this);
    return tamam;
}

void THesapForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // FormShow runs only on the first show, so hiding and showing the form again keeps the user's
    // choice and dates.
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
}

void THesapForm::FormShow()
{
    const QDate bugun = QDate::currentDate();
    // The dates start at today and are replaced only when the user asked to keep the selection;
    // the saved dates are themselves today when missing or unreadable.
    TarihindenEdit->setDate(bugun);
    TarihineEdit->setDate(bugun);
    PersonelSecimi.clear();
    m_ayarlar = AyarlariOku(ayarlarDosyasi(), bugun);
    izinButonlariniUygula(IzinButonlariniGoster(m_ayarlar));
    SecimSaklaBox->setChecked(m_ayarlar.SecimSakla);
    if (m_ayarlar.SecimSakla) {
        TarihindenEdit->setDate(m_ayarlar.Tarihinden);
        TarihineEdit->setDate(m_ayarlar.Tarihine);
        PersonelSecimi = m_ayarlar.PersonelList;
    }
    // The quick leave buttons need a listed day; listeBitti enables them according to the
    // listing's success.
    for (int i = 0; i < 3; ++i)
        izinButonu(i)->setEnabled(false); // until a listing
    AlanlariAl();
    AlanlariDiz();
    izgarayaYerAc();
}

void THesapForm::izgarayaYerAc()
{
    // What the grid's columns need: the shown sections, the row numbers (six digits), the scroll
    // bar and the frames of the grid and its group.
    QTableView *v = HesapGrid->view();
    // The fixed part is six digits of row numbers plus 16 pixels of padding, the vertical scroll
    // bar, both sides of the view's frame, and whatever the group box adds around the view. The
    // loop below adds each shown column's width.
    int gerekli = v->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16 +
                  v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v) + 2 * v->frameWidth() +
                  (SonucGrup->width() - v->width());
    for (int c : HesapGrid->shownColumns())
        gerekli += v->horizontalHeader()->sectionSize(c);
    auto *bolucu = findChild<QSplitter *>(QStringLiteral("Bolucu"));
    const QList<int> boylar = bolucu->sizes();
    // Nothing changes when the grid's pane already holds what it needs, or when the splitter does
    // not have exactly two panes.
    if (boylar.size() != 2 || gerekli <= boylar[0])
        return;
    // The window grows up to the screen's free width; the day panel keeps at least what it needs.
    const int panel = std::max(bolucu->widget(1)->minimumSizeHint().width(), 420);
    // This is the growth needed so both panes fit. For example, with 1100 needed, a panel of 520
    // and panes of 820 and 520, the window needs 1100 + 520 - 1340 = 280 more pixels. The growth
    // is then capped by the screen's free width minus the window frame.
    int ek = gerekli + panel - boylar[0] - boylar[1];
    if (const QScreen *ekran = screen(); ek > 0 && ekran) {
        const QRect alan = ekran->availableGeometry();
        const int cerceve = frameGeometry().width() - width();
        ek = std::min(ek, alan.width() - cerceve - width());
        if (ek > 0) {
            resize(width() + ek, height());
            // A window that now runs past the screen's right edge is moved left, but never past
            // the screen's left edge.
            if (isVisible() && frameGeometry().right() > alan.right())
                move(std::max(alan.left(), alan.right() + 1 - frameGeometry().width()), y());
        }
    }
    // Continuing the example: toplam = 1340 + 280 = 1620, and izgara = min(1100, 1620 - 520) =
    // 1100, which is above 820, so the panes become 1100 and 520. A smaller grid pane than the
    // current one is never set.
    const int toplam = boylar[0] + boylar[1] + std::max(0, ek);
    const int izgara = std::min(gerekli, toplam - panel);
    if (izgara > boylar[0])
        bolucu->setSizes({izgara, toplam - izgara});
}

bool THesapForm::AlanlariAl()
{
    QString e;
    // Fills ListeTable from the database and the layout file HesapBordro.dt. A failure is shown
    // and returned.
    return hata(BordroAlanDeposu::AlanlariAl(db(), BordroAlanDeposu::DosyaYolu(QStringLiteral("HesapBordro.dt")),
                                             ListeTable, &e),
                e);
}

namespace {
// A long caption of a time column on two lines, broken at the space that makes the wider line
// narrowest: the column stays about as wide as its times, and the grid shows every column.
QString ikiSatirda(const QString &baslik, const QFontMetrics &yazi)
{
    QString enIyi = baslik;
    int enDar = yazi.horizontalAdvance(baslik);
    // A caption no wider than a time plus 24 pixels stays on one line.
    if (enDar <= yazi.horizontalAdvance(QStringLiteral("00:00")) + 24)
        return baslik;
    // Tries each space as the break and keeps the split whose wider half is narrowest. For
    // example, "Fazla Mesai Saati" can break after "Fazla" or after "Mesai", and the break giving
    // the narrower longer line wins. Splits that leave an empty half, as at doubled spaces, are
    // skipped.
    for (int i = baslik.indexOf(u' '); i > 0; i = baslik.indexOf(u' ', i + 1)) {
        const QString ilk = baslik.left(i).trimmed(), son = baslik.mid(i + 1).trimmed();
        const int genislik = std::max(yazi.horizontalAdvance(ilk), yazi.horizontalAdvance(son));
        if (!ilk.isEmpty() && !son.isEmpty() && genislik < enDar) {
            enDar = genislik;
            enIyi = ilk + u'\n' + son;
        }
    }
    return enIyi;
}
} // namespace

void THesapForm::AlanlariDiz()
{
    // The fixed columns come first, at the saved widths, with id and UserID hidden.
    GridColumns sutunlar = {
        GridColumn(QStringLiteral("id")).hide(),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(m_ayarlar.KartNoGen),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).width(m_ayarlar.AdGen),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).width(m_ayarlar.SoyadGen),
        GridColumn(QStringLiteral("UserID")).hide(),
        tarihSutunu().width(tarihGenisligi()),
    };
    const TListeTable alanlar = GosterilenAlanlar(ListeTable);
    const QFontMetrics yazi = HesapGrid->view()->horizontalHeader()->fontMetrics();
    // The k-th shown field, counting from 0, is column "Alan" + (k+1) + "Saat". This is the
    // numbering that ToplamlariYaz and ListeSorgusu use.
    for (int k = 0; k < alanlar.size(); ++k) {
        const QString alan = QStringLiteral("Alan%1Saat").arg(k + 1);
        // A zero total is drawn in white, so that it does not show.
        const auto sifirBeyaz = [alan](const QAbstractItemModel &m, int satir) {
            const auto *d = qobject_cast<const DatasetModel *>(&m);
            const QVariant v = d ? d->value(satir, alan) : QVariant();
            // A QTime counts as zero when it equals midnight. A textual value counts as zero when
            // it starts with "00:00", the form in which "hh:mm" totals are written. Null values
            // keep the default colour.
            const bool sifir = v.toTime().isValid() ? v.toTime() == QTime(0, 0) : v.toString().startsWith(u"00:00");
            return !v.isNull() && sifir ? QColor(Qt::white) : QColor();
        };
        // Each column is at least 60 pixels wide, else the caption's width plus 16 (the caption
        // may be two lines). Its translation key goes by position, not by field name.
        const QString baslik = ikiSatirda(alanlar[k].Adi, yazi);
        sutunlar << GridColumn(alan, baslik)
                        .formatted(ColumnFormat::Time)
                        .aligned(Qt::AlignCenter)
                        .colored(sifirBeyaz)
                        .width(qMax(60, yazi.size(0, baslik).width() + 16))
                        .translationKey(QStringLiteral("HesapGridAlan%1").arg(k + 1));
    }
    HesapGrid->setColumns(sutunlar);
}

int THesapForm::tarihGenisligi() const
{
    // The day with its longest weekday name shows whole, whatever the font.
    const int gerekli =
        HesapGrid->view()->fontMetrics().horizontalAdvance(tarihSutunu().displayText(QDate(2024, 1, 3))) + 12;
    // The saved width is used when it is wider. The measured width keeps a smaller saved width
    // from cutting the day's text.
    return qMax(m_ayarlar.TarihGen, gerekli);
}

void THesapForm::genislikleriAyarla()
{
    QHeaderView *h = HesapGrid->view()->horizontalHeader();
    // A column the grid does not have (sourceColumn below 0) is skipped.
    const std::pair<const char *, int> genislikler[] = {{"KartNo", m_ayarlar.KartNoGen},
                                                        {"Adi", m_ayarlar.AdGen},
                                                        {"Soyadi", m_ayarlar.SoyadGen},
                                                        {"Tarih", tarihGenisligi()}};
    for (const auto &[alan, genislik] : genislikler)
        if (const int c = HesapGrid->sourceColumn(QLatin1String(alan)); c >= 0)
            h->resizeSection(c, genislik);
}

void THesapForm::done(int r)
{
    // A movement or leave typed in the day panel and not yet written (confirmed with Enter, the
    // row not left) is written now and its day recalculated; a refused write keeps the window.
    const auto bekliyor = [](DatasetModel *d, DataGrid *g) {
        // An editor widget open on the current cell also counts as pending: a value typed but not
        // yet confirmed.
        return (d->isOpen() && d->hasPending()) || g->view()->indexWidget(g->view()->currentIndex());
    };
    const bool bekleyen = bekliyor(HareketTable, HareketGrid) || bekliyor(IzinTable, IzinGrid);
    if (bekleyen) {
        // If either write is refused, nothing further runs, not even the width save, and the
        // window stays open.
        if (!HareketNavigator->bekleyeniKaydet() || !IzinNavigator->bekleyeniKaydet())
            return;
        // Recalculated directly rather than through the queued yenilemeIste, since the window is
        // about to close.
        GunuYenile(m_kisi, m_gun);
    }
    QHeaderView *h = HesapGrid->view()->horizontalHeader();
    const auto oku = [&](const char *alan, int &genislik) {
        const int c = HesapGrid->sourceColumn(QLatin1String(alan));
        // A hidden or collapsed column (size 0) keeps its previously saved width.
        if (c >= 0 && h->sectionSize(c) > 0)
            genislik = h->sectionSize(c);
    };
    oku("KartNo", m_ayarlar.KartNoGen);
    oku("Adi", m_ayarlar.AdGen);
    oku("Soyadi", m_ayarlar.SoyadGen);
    oku("Tarih", m_ayarlar.TarihGen);
    GenislikleriYaz(ayarlarDosyasi(), m_ayarlar);
    FormBase::done(r);
}

void THesapForm::izinButonlariniUygula(const IzinButonlari &b)
{
    for (int i = 0; i < 3; ++i) {
        QPushButton *d = izinButonu(i);
        // A hidden button stores 0 as its leave type, so only shown buttons carry a type.
        m_izinTipleri[size_t(i)] = b[size_t(i)].gorunur ? b[size_t(i)].tatilId : 0;
        d->setText(b[size_t(i)].baslik);
        d->setMinimumWidth(b[size_t(i)].dar ? 108 : 150);
        d->setVisible(b[size_t(i)].gorunur);
    }
}

// ---- Choice, listing and calculation -------------------------------------------------------

void THesapForm::PersonelSecButonClick()
{
    // The old selection is dropped first. A cancelled chooser therefore leaves no selection, and
    // Listele then asks for one.
    PersonelSecimi.clear();
    QString liste;
    if (PersonelSecimi::sec(this, 0, &liste))
        PersonelSecimi = liste;
}

void THesapForm::ListeButonClick()
{
    // While either run is going, Listele only reapplies the column widths.
    if (m_listeCalisan->isRunning() || m_hesapCalisan->isRunning()) {
        genislikleriAyarla();
        return;
    }
    const QDate bas = TarihindenEdit->date(), son = TarihineEdit->date();
    m_ayarlar.SecimSakla = SecimSaklaBox->isChecked();
    m_ayarlar.Tarihinden = bas;
    m_ayarlar.Tarihine = son;
    // The settings take the choice even when the listing stops at a warning below, so bitir still
    // writes what the user chose.
    m_ayarlar.PersonelList = PersonelSecimi;
    const auto bitir = [this] {
        SecimiYaz(ayarlarDosyasi(), m_ayarlar);
        AlanlariDiz();
        genislikleriAyarla();
    };
    // A text shorter than two characters cannot hold a selection such as "('12')", so this catches
    // an empty choice.
    if (PersonelSecimi.size() < 2) {
        Mesaj::uyari(QStringLiteral("Lütfen listelenecek personeli seçiniz."), QStringLiteral("UYARI"), this);
        bitir();
        return;
    }
    QVector<Kisi> kisiler;
    QString e;
    // When no chosen person can be seen or read, the listing ends here, still saving the choice.
    if (!hata(KisileriAl(db(), SecimIdleri(PersonelSecimi), kisiler, &e), e) || kisiler.isEmpty()) {
        bitir();
        return;
    }
    QVector<ToplamAraligi> araliklar;
    m_kisiler.clear();
    m_listeIdleri.clear();
    // m_kisiler keeps each person's grouping value for the day panel's rights. m_listeIdleri keeps
    // the persons in order for the grid's statement and for opening the first persons early.
    for (const Kisi &k : std::as_const(kisiler)) {
        araliklar << ListeAraligi(k, bas, son);
        m_kisiler.insert(k.id, k);
        m_listeIdleri << k.id;
    }
    m_listeBas = bas;
    m_listeSon = son;
    // The shown fields are fixed for this listing: the worker, the grid's statement and later day
    // recalculations all use m_alanlar.
    m_alanlar = GosterilenAlanlar(ListeTable);
    m_kurallar = PlanKurallari(); // read again for the new listing
    // Closed so that the first progress report of the new run can open it on the first persons.
    HesapTable->close();
    DurumBar->setValue(0);
    DurumBar->show();
    const int kullanici = AktifKullanici.AktifKullaniciID;
    const TListeTable alanlar = m_alanlar;
    // Captured by value, so the worker reads no member of the form while it runs.
    const ParcaBoyu parca = listeParcasi;
    // The statement of the whole list's keys as the grid will read them (its filters and order).
    HesapTable->setSql(ListeSorgusu(m_listeIdleri, int(m_alanlar.size())));
    HesapTable->setBindValues(ListeDegerleri(kullanici, bas, son));
    auto anahtarlar = std::make_shared<ListeAnahtarlari>();
    // keyStatement yields the statement, with its bound values, that selects the grid's row keys.
    // The worker runs it after writing, so listeBitti can hand the keys to the grid.
    anahtarlar->sql = HesapTable->keyStatement(&anahtarlar->degerler);
    m_listeAnahtarlari = anahtarlar;
    setRunner(m_listeCalisan);
    // The worker writes the totals on its own connection (c.db()), reporting persons done, and
    // then reads the keys. A failed key read clears sql, which listeBitti takes as leaving the
    // keys to the grid.
    m_listeCalisan->start([kullanici, araliklar, bas, son, alanlar, parca, anahtarlar](RunContext &c) {
        QString hata;
        if (!ToplamlariYaz(
                c.db(), kullanici, araliklar, bas, son, alanlar, [&c](int i, int n) { c.progress(i, n); }, &hata,
                parca))
            return c.fail(hata);
        // Keys that cannot be read here are read by the grid itself.
        if (!anahtarlar->sql.isEmpty() &&
            !DatasetModel::readKeys(c.db(), anahtarlar->sql, anahtarlar->degerler, &anahtarlar->anahtarlar))
            anahtarlar->sql.clear();
        return true;
    });
    // While the first persons are written: the selection kept for the next time and the plan
    // rules of the day panel (read again for each listing; a failure shows at the panel).
    SecimiYaz(ayarlarDosyasi(), m_ayarlar);
    // This runs on the GUI thread right after start, alongside the worker's first part.
    QString kuralHatasi;
    PlanKurallariniYukle(db(), m_kurallar, &kuralHatasi);
}

void THesapForm::listeBitti(const BackgroundRunner::Result &sonuc)
{
    DurumBar->hide();
    // Keys are handed to the grid only on success and only when the worker read them; the shared
    // holder is released either way.
    bool tamam = sonuc.ok;
    QString e = sonuc.error;
    // The first persons may show already: the whole list is read again on the focused row, by the
    // keys the worker read.
    if (tamam && m_listeAnahtarlari && !m_listeAnahtarlari->sql.isEmpty())
        HesapTable->useKeys(std::move(m_listeAnahtarlari->anahtarlar));
    m_listeAnahtarlari.reset();
    // A failed listing closes the grid even if the first persons showed. A grid opened early is
    // reread on the whole list, and a grid that was never opened (no progress report came) is
    // opened now.
    if (!tamam) {
        HesapTable->close();
    } else if (HesapTable->isOpen()) {
        HesapTable->setSql(ListeSorgusu(m_listeIdleri, int(m_alanlar.size())));
        tamam = HesapTable->refresh(&e);
    } else
        tamam = listeyiAc(&e);
    // While the form waits to close, errors are not shown.
    if (!kapanisBekliyor())
        hata(tamam, e);
    // The quick leave buttons follow the listing's outcome.
    for (int i = 0; i < 3; ++i)
        izinButonu(i)->setEnabled(tamam);
    AlanlariDiz();
    genislikleriAyarla();
    izgarayaYerAc();
    emit listelendi(tamam);
}

bool THesapForm::listeyiAc(QString *hata, int kisiSayisi)
{
    // A kisiSayisi below 0 means every listed person; otherwise only the first kisiSayisi of
    // m_listeIdleri are used, for example 8 of 40 while the others are still being written.
    HesapTable->setSql(
        ListeSorgusu(kisiSayisi < 0 ? m_listeIdleri : m_listeIdleri.mid(0, kisiSayisi), int(m_alanlar.size())));
    HesapTable->setBindValues(ListeDegerleri(AktifKullanici.AktifKullaniciID, m_listeBas, m_listeSon));
    return HesapTable->open(hata);
}

void THesapForm::HesapButonClick()
{
    // Neither run starts while the other is going.
    if (m_hesapCalisan->isRunning())
        return; // the button is the run's "İptal": the run stops after the person being calculated
    if (m_listeCalisan->isRunning())
        return;
    DurumBar->setValue(0);
    // Unlike Listele, any non-empty selection text passes here; a text naming no whole-number id
    // stops below at ids.isEmpty().
    if (PersonelSecimi.isEmpty()) {
        Mesaj::uyari(QStringLiteral("Personel Seçimi Yapılmamış. Lütfen puantajını hesap etmek istediğiniz "
                                    "personelleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    const QDate bas = TarihindenEdit->date(), son = TarihineEdit->date();
    if (!bas.isValid() || !son.isValid()) {
        Mesaj::uyari(QStringLiteral("Tarih Seçimi Yapılmamış. Puantajı hesaplayacağınız tarihleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    if (son < bas) {
        Mesaj::uyari(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın..."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    IlkGirisSonCikis = IlkGirisSonCikisBox->isChecked();
    const QList<qint64> ids = SecimIdleri(PersonelSecimi);
    if (ids.isEmpty())
        return; // a selection that names nobody: nothing to calculate
    const bool ilkSon = IlkGirisSonCikis;
    DurumBar->setRange(0, 100);
    DurumBar->setValue(0);
    DurumBar->show();
    // The calculation runner becomes the form's runner, with the question shown before it is
    // stopped.
    setRunner(m_hesapCalisan, QStringLiteral("Puantaj hesaplama sürüyor. Durdurulsun mu?"));
    // The worker writes the engine's summary here, and hesapBitti_ reads it through the shared
    // pointer.
    auto ozet = std::make_shared<QString>();
    m_hesapOzeti = ozet;
    // Each run has an engine of its own, made and freed on the worker.
    // Today is judged as far as the clock has come.
    const QDateTime an = QDateTime::currentDateTime();
    m_hesapCalisan->start([ids, bas, son, ilkSon, an, ozet](RunContext &c) {
        PuantajHesapMotoru motor;
        motor.personelListesi = ids;
        motor.baslangicTarihi = bas;
        motor.bitisTarihi = son;
        motor.ilkGirisSonCikis = ilkSon;
        motor.an = an;
        // The engine reads the runner's stop flag, and its percentage goes to the bar as progress
        // out of 100.
        motor.durdurIstegi = c.stopFlag();
        motor.ilerleme = [&c](int yuzde) { c.progress(yuzde, 100); };
        QString hata;
        const bool tamam = motor.HesapBaslat(c.db(), &hata);
        *ozet = motor.ozetMetni(tamam);
        // A successful run returns true; a failed one hands its error to the runner.
        return tamam || c.fail(hata);
    });
}

void THesapForm::hesapBitti_(const BackgroundRunner::Result &sonuc)
{
    // The summary is taken and released before any early return, so the next run starts with its
    // own.
    const QString ozet = m_hesapOzeti ? *m_hesapOzeti : QString();
    m_hesapOzeti.reset();
    const bool listeAcik = HesapTable->isOpen();
    // A pending close only hears the result through the signal: no message and no relisting.
    if (kapanisBekliyor()) {
        emit hesapBitti(sonuc);
        return;
    }
    if (!sonuc.ok) {
        // The bar stays where the run stopped; the list is not read again on a failing server.
        QString metin = ozet.isEmpty() ? sonuc.error : ozet;
        if (listeAcik)
            metin += QStringLiteral("\n\nListe hesaplamadan önceki sonuçları gösteriyor; güncel sonuçlar için "
                                    "\"Listele\" düğmesine basın.");
        Mesaj::hata(metin, windowTitle(), this, ozet.isEmpty() ? QString() : sonuc.error);
        emit hesapBitti(sonuc);
        return;
    }
    // A stopped run with a summary shows it as information and leaves the bar where it stopped;
    // any other success fills the bar.
    if (sonuc.stopped && !ozet.isEmpty())
        Mesaj::bilgi(ozet, windowTitle(), this);
    else
        DurumBar->setValue(DurumBar->maximum());
    // Listeners hear the result before relisting starts. Relisting reuses Listele's own checks, so
    // a selection too short to list just hides the bar.
    emit hesapBitti(sonuc);
    // The list shows the new results at once.
    if (PersonelSecimi.size() >= 2)
        ListeButonClick();
    else
        DurumBar->hide();
}

void THesapForm::BordroAlanButonClick()
{
    if (!AlanlariAl())
        return;
    // The chooser edits ListeTable in place. OK saves the table to the layout file; cancel reloads
    // the file, which undoes the chooser's edits.
    TAlanSecimForm secim(&ListeTable, 2, this);
    const QString dosya = BordroAlanDeposu::DosyaYolu(QStringLiteral("HesapBordro.dt"));
    QString e;
    hata(secim.exec() == QDialog::Accepted ? BordroAlanDeposu::Kaydet(dosya, ListeTable, &e)
                                           : BordroAlanDeposu::Yukle(dosya, ListeTable, &e),
         e);
}

// ---- The day panel -----------------------------------------------------------------------

void THesapForm::odakDegisti()
{
    const int r = HesapTable->currentRow();
    // Without a current row, the person is 0 and the day invalid.
    const qint64 kisi = r >= 0 ? HesapTable->value(r, QStringLiteral("PersonelID")).toLongLong() : 0;
    const QDate gun = r >= 0 ? HesapTable->value(r, QStringLiteral("Tarih")).toDate() : QDate();
    // A row read again for the same day keeps the panel as it is.
    if (kisi == m_kisi && gun == m_gun && kisi != 0)
        return;
    // Person 0 never counts as the same day, so losing the current row always reaches
    // HareketleriListele, which then closes the panel.
    HareketleriListele();
}

void THesapForm::gunPaneliniKapat()
{
    // Person 0 and an invalid day mark "no day focused", which GunuYenile, PlanButonClick and
    // IzinButonClick refuse.
    m_kisi = 0;
    m_gun = QDate();
    m_plan = GunPlani();
    HareketTable->close();
    IzinTable->close();
    PlanLabel->clear();
    VardiyaLabel->clear();
    PlanButon->setEnabled(false);
}

void THesapForm::HareketleriListele()
{
    const int r = HesapTable->currentRow();
    if (r < 0) {
        gunPaneliniKapat();
        return;
    }
    // Rows of the previous day that were typed but not posted are written first.
    HareketNavigator->bekleyeniKaydet();
    IzinNavigator->bekleyeniKaydet();
    m_kisi = HesapTable->value(r, QStringLiteral("PersonelID")).toLongLong();
    m_gun = HesapTable->value(r, QStringLiteral("Tarih")).toDate();
    // A new movement or leave belongs to the focused person and day; the rest is typed in.
    const QVariantMap yeniSatir{{QStringLiteral("PersonelID"), m_kisi}, {QStringLiteral("Tarih"), m_gun}};
    HareketTable->setNewRowValues(yeniSatir);
    IzinTable->setNewRowValues(yeniSatir);
    QString e;
    // The rules are read once per listing, since ListeButonClick resets them. On a failure the
    // labels and lists are left as they were.
    if (!m_kurallar.yuklu && !hata(PlanKurallariniYukle(db(), m_kurallar, &e), e))
        return;
    if (!hata(GunPlaniBul(db(), m_kurallar, m_kisi, m_gun, m_plan, &e), e))
        return;
    PlanLabel->setText(m_plan.planMetni);
    VardiyaLabel->setText(m_plan.vardiyaMetni);

    // What the user may see and change of this person.
    const QVariant grup = m_kisiler.value(m_kisi).grup;
    using namespace GrupYetkisi;
    // Each list is closed first and stays closed without the right to see it. The right to change
    // is passed to uygula for all three of its permissions at once.
    const auto ac = [&](DatasetModel *d, DatasetNavigator *n, Hak gor, Hak degistir, const QVariantList &degerler) {
        d->close();
        if (!var(gor, grup))
            return;
        d->setBindValues(degerler);
        const bool yazar = var(degistir, grup);
        uygula(*d, n, yazar, yazar, yazar);
        hata(d->open(&e), e);
    };
    const auto yazilacakSutun = [](DataGrid *g, DatasetNavigator *n, DatasetModel *d, const char *alan) {
        // Ekle and Düzenle open the first column the user types (known once the fields are).
        if (d->isOpen())
            n->setGrid(g, d->fieldIndex(QLatin1String(alan)));
    };
    // The movement dataset's update statement is taken from the data module each time before the
    // list opens.
    if (Datalar)
        HareketTable->setUpdateSql(Datalar->HareketIslem()); // hand edits carry the user's stamp
    ac(HareketTable, HareketNavigator, HareketGor, HareketMudahale, HareketDegerleri(m_kisi, m_gun, m_plan));
    ac(IzinTable, IzinNavigator, IzinGor, IzinMudahale, IzinDegerleri(m_kisi, m_gun));
    // The typing columns are bound only once, the first time both lists are open, because
    // fieldIndex needs the opened fields.
    if (!m_sutunlarBagli && HareketTable->isOpen() && IzinTable->isOpen()) {
        m_sutunlarBagli = true;
        yazilacakSutun(HareketGrid, HareketNavigator, HareketTable, "GirisSaat");
        yazilacakSutun(IzinGrid, IzinNavigator, IzinTable, "TatilID");
    }
    PlanButon->setEnabled(var(OzelPlanMudahale, grup));
    // Refines the shift label from the first movement or leave of the lists just opened.
    vardiyaEtiketi();
}

void THesapForm::vardiyaEtiketi()
{
    // Only the first row of each list counts, and only when the list is open and not empty; an
    // unreadable time counts as none.
    const auto ilk = [](DatasetModel *d, const char *alan) -> std::optional<int> {
        return d->isOpen() && d->recordCount() > 0 ? dakikaDegeri(d->value(0, QLatin1String(alan))) : std::nullopt;
    };
    // With neither a movement nor a leave, the label keeps the plan's text from GunPlaniBul.
    if (const auto ad = GunlukVardiyaAdi(m_kurallar, m_plan, ilk(HareketTable, "IslemGiris"), ilk(IzinTable, "Basla")))
        VardiyaLabel->setText(*ad);
}

void THesapForm::yenilemeIste()
{
    // After the write that asked for it is over (the dataset is still inside its post), for the
    // day it was made on.
    const qint64 kisi = m_kisi;
    const QDate gun = m_gun;
    // The day is captured now, so a focus change before the queued call still recalculates the day
    // that was edited.
    QMetaObject::invokeMethod(
        this, [this, kisi, gun] { GunuYenile(kisi, gun); }, Qt::QueuedConnection);
}

bool THesapForm::GunuYenile(qint64 kisi, QDate gun)
{
    // False means either no day to recalculate or a failure already shown to the user.
    if (kisi == 0 || !gun.isValid())
        return false;
    IlkGirisSonCikis = IlkGirisSonCikisBox->isChecked();
    QString e;
    // The day is recalculated first, and then its totals row is rewritten with the listing's
    // fields. The second step is skipped when the first fails, and one error text serves both.
    const bool tamam =
        GunleriHesapla(db(), kisi, gun, gun, IlkGirisSonCikis, QDateTime::currentDateTime(), &e) &&
        ToplamlariYaz(db(), AktifKullanici.AktifKullaniciID, {{kisi, gun, gun}}, gun, gun, m_alanlar, {}, &e);
    if (!hata(tamam, e))
        return false;
    // Only the grid rows of this person and day are reread, not the whole list.
    satirlariTazele(kisi, gun, gun);
    // The panel is refreshed only if it still shows the day that was recalculated.
    if (kisi == m_kisi && gun == m_gun) {
        // The day's lists as they now stand (a movement moved to another day leaves them).
        HareketTable->refresh();
        IzinTable->refresh();
        vardiyaEtiketi();
    }
    emit gunYenilendi();
    return true;
}

void THesapForm::satirlariTazele(qint64 kisi, QDate ilk, QDate son)
{
    const int kisiSutunu = HesapTable->fieldIndex(QStringLiteral("PersonelID"));
    const int gunSutunu = HesapTable->fieldIndex(QStringLiteral("Tarih"));
    // A linear scan over the loaded rows; each row of the person within the days is reread in
    // place.
    for (int i = 0; i < HesapTable->recordCount(); ++i) {
        if (HesapTable->value(i, kisiSutunu).toLongLong() != kisi)
            continue;
        const QDate d = HesapTable->value(i, gunSutunu).toDate();
        if (d >= ilk && d <= son)
            HesapTable->reread(i);
    }
}

void THesapForm::PlanButonClick()
{
    if (m_kisi == 0)
        return;
    THesapForm_VardiyaSecimForm secim(this);
    secim.VardiyaID = m_plan.grup;
    // Cancel, or choosing the group the day already has, changes nothing.
    if (secim.exec() != QDialog::Accepted || secim.VardiyaID == m_plan.grup)
        return;
    // The focused person and day are kept, so the writes and recalculation below use the day that
    // was changed.
    const qint64 kisi = m_kisi;
    const QDate gun = m_gun;
    QString e;
    if (!hata(PlanDegistir(db(), kisi, gun, secim.VardiyaID, &e), e))
        return;
    // The group and label follow the choice at once; the whole panel is reloaded after the
    // recalculation.
    m_plan.grup = secim.VardiyaID;
    PlanLabel->setText(secim.Aciklama);
    // The day and its neighbours: the plan moves where the day begins and ends.
    IlkGirisSonCikis = IlkGirisSonCikisBox->isChecked();
    // For a plan change on day D, days D-1 to D+1 are recalculated, their totals rewritten and
    // their grid rows reread.
    const bool tamam = GunleriHesapla(db(), kisi, gun.addDays(-1), gun.addDays(1), IlkGirisSonCikis,
                                      QDateTime::currentDateTime(), &e) &&
                       ToplamlariYaz(db(), AktifKullanici.AktifKullaniciID, {{kisi, gun.addDays(-1), gun.addDays(1)}},
                                     gun.addDays(-1), gun.addDays(1), m_alanlar, {}, &e);
    if (!hata(tamam, e))
        return;
    satirlariTazele(kisi, gun.addDays(-1), gun.addDays(1));
    // Reloads the panel, so movements that now belong to a neighbouring day leave the list and
    // those that moved in join it.
    HareketleriListele();
    emit gunYenilendi();
}

void THesapForm::IzinButonClick(int i)
{
    const int tip = izinButonTipi(i);
    // The click does nothing without a button type, without a focused day, or when the leave list
    // is closed or read-only (no right to change).
    if (tip <= 0 || m_kisi == 0 || !IzinTable->isOpen() || IzinTable->isReadOnly())
        return;
    const int r = IzinTable->appendRow();
    if (r < 0)
        return;
    // A whole-day leave of the button's type; its person and day come from the new-row values set
    // in HareketleriListele.
    IzinTable->setValue(r, QStringLiteral("GunIciIzin"), 0);
    IzinTable->setValue(r, QStringLiteral("TatilID"), tip);
    IzinTable->setValue(r, QStringLiteral("NedenIzin"), 0); // Aciklama stays as the table gives it: empty
    QString e;
    // A refused post removes the row again, so no half-made leave stays in the list. A successful
    // post triggers afterPost and so the day's recalculation.
    if (!IzinTable->post(r, &e)) {
        IzinTable->cancel(r);
        hata(false, e);
    }
}

void THesapForm::IzinSecButonClick()
{
    TTatilSecimForm secim(this);
    // The chooser starts with the types of the current buttons, those above 0.
    for (int i = 0; i < 3; ++i)
        if (m_ayarlar.IzinButon[size_t(i)] > 0)
            secim.SecileneEkle(m_ayarlar.IzinButon[size_t(i)]);
    if (secim.exec() != QDialog::Accepted)
        return;
    // The buttons keep their enabled state across the change, so a new button is usable only after
    // a successful listing.
    const bool etkin = IzinButon1->isEnabled();
    izinButonlariniUygula(IzinButonlariniAyarla(secim.Secilenler, m_ayarlar));
    for (int i = 0; i < 3; ++i)
        izinButonu(i)->setEnabled(etkin);
    // IzinButonlariniAyarla has already updated m_ayarlar, which is written here.
    IzinButonlariniYaz(ayarlarDosyasi(), m_ayarlar);
}
