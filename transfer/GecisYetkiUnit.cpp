/*
 * A window holding two in-memory tables, for access groups and for time zones. Each table is shown
 * in a DataGrid through the grid's proxy. The add and delete buttons change table rows.
 * CihazaGonder reads both tables into plain lists on the UI thread and hands them to the
 * BackgroundRunner, which sends them over the link the opener passed in. The time-zone table's
 * columns are the ID followed by a start and end column for each day, in kGunler order.
 * ZamanDilimleri reads them back by position in that same order.
 */
#include "transfer/GecisYetkiUnit.h"

#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace rl {

namespace {
// Gruplar reads the group columns by position, so this order must match the GecisGrubu fields.
const QStringList kGrupAlanlari = {QStringLiteral("GrupID"),      QStringLiteral("ZamanDilim1"),
                                   QStringLiteral("ZamanDilim2"), QStringLiteral("ZamanDilim3"),
                                   QStringLiteral("Tatil"),       QStringLiteral("OnayTipi")};

// The days as the grid shows them (Monday first) and their names in the table's fields.
struct GunSutunu {
    Gun gun;
    const char *alan;
    const char *baslik;
};
// The order of this array fixes the order of the time-zone columns and how they are read back. gun
// maps each column pair to the terminal's Sunday-first index. The first pair (Monday) fills index
// Pazartesi, and the last pair (Sunday) fills index 0.
const GunSutunu kGunler[] = {{Pazartesi, "Pazartesi", "Pazartesi"},
                             {Sali, "Sali", "Salı"},
                             {Carsamba, "Carsamba", "Çarşamba"},
                             {Persembe, "Persembe", "Perşembe"},
                             {Cuma, "Cuma", "Cuma"},
                             {Cumartesi, "Cumartesi", "Cumartesi"},
                             {Pazar, "Pazar", "Pazar"}};

int sayi(const QStandardItemModel *m, int satir, int sutun)
{
    // An empty or non-numeric cell gives 0.
    return m->index(satir, sutun).data(Qt::EditRole).toInt();
}

int dakika(const QStandardItemModel *m, int satir, int sutun)
{
    const QTime t = m->index(satir, sutun).data(Qt::EditRole).toTime();
    // An empty or invalid cell counts as 00:00, and seconds are dropped: 08:30:59 gives 510.
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}
} // namespace

TGecisYetkiForm::TGecisYetkiForm(IQbTermLink *qb, QWidget *parent) : FormBase(parent), m_qb(qb)
{
    setObjectName(QStringLiteral("GecisYetkiForm"));
    setWindowTitle(QStringLiteral("Cihaz Grup Geçiş Yetkileri"));

    GrupTable = Adli(new QStandardItemModel(0, kGrupAlanlari.size(), this), "GrupTable");
    // The header labels are the same field names the grid columns are given below.
    GrupTable->setHorizontalHeaderLabels(kGrupAlanlari);
    QStringList dilimAlanlari{QStringLiteral("ID")};
    GridColumns dilimSutunlari{GridColumn(QStringLiteral("ID"), QStringLiteral("Zaman Dilimi")).width(100)};
    // Seven days with a start and end each, plus ID, make 15 columns, named like "PazartesiBasla".
    for (const GunSutunu &g : kGunler) {
        for (const char *uc : {"Basla", "Bitis"}) {
            const QString alan = QString::fromLatin1(g.alan) + QString::fromLatin1(uc);
            dilimAlanlari << alan;
            // The heading has two lines: the day name, then Başla or Bitiş.
            dilimSutunlari << GridColumn(alan, QString::fromUtf8(g.baslik) + QLatin1Char('\n') +
                                                   (qstrcmp(uc, "Basla") == 0 ? QStringLiteral("Başla")
                                                                              : QStringLiteral("Bitiş")))
                                  .formatted(ColumnFormat::Time)
                                  .width(76);
        }
    }
    ZamanDilimTable = Adli(new QStandardItemModel(0, dilimAlanlari.size(), this), "ZamanDilimTable");
    ZamanDilimTable->setHorizontalHeaderLabels(dilimAlanlari);

    GrupGrid = Adli(new DataGrid(this), "GrupGrid");
    GrupGrid->setColumns({GridColumn(QStringLiteral("GrupID"), QStringLiteral("Grup No")).width(90),
                          GridColumn(QStringLiteral("ZamanDilim1"), QStringLiteral("Zaman Dilimi - 1")).width(120),
                          GridColumn(QStringLiteral("ZamanDilim2"), QStringLiteral("ZamanDilim2")),
                          GridColumn(QStringLiteral("ZamanDilim3"), QStringLiteral("ZamanDilim3")),
                          GridColumn(QStringLiteral("Tatil"), QStringLiteral("Tatil")),
                          GridColumn(QStringLiteral("OnayTipi"), QStringLiteral("Onay Tipi"))});
    GrupGrid->setModel(GrupTable);
    ZamanDilimGrid = Adli(new DataGrid(this), "ZamanDilimGrid");
    ZamanDilimGrid->setColumns(dilimSutunlari);
    ZamanDilimGrid->setModel(ZamanDilimTable);
    // Two short lists typed by hand: nothing to filter.
    GrupGrid->setFilterRowVisible(false);
    ZamanDilimGrid->setFilterRowVisible(false);

    GrupEkleButon = Adli(new QPushButton(QStringLiteral("Grup Ekle"), this), "GrupEkleButon");
    GrupSilButon = Adli(new QPushButton(QStringLiteral("Grup Sil"), this), "GrupSilButon");
    ZamanDilimEkleButon = Adli(new QPushButton(QStringLiteral("Zaman Dilimi Ekle"), this), "ZamanDilimEkleButon");
    ZamanDilimSilButon = Adli(new QPushButton(QStringLiteral("Zaman Dilimi Sil"), this), "ZamanDilimSilButon");
    CihazaGonderButon = Adli(new QPushButton(QStringLiteral("Cihaza Gönder"), this), "CihazaGonderButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");

    auto *grupSatiri = new QHBoxLayout;
    grupSatiri->addWidget(GrupEkleButon);
    grupSatiri->addWidget(GrupSilButon);
    grupSatiri->addStretch(1);
    auto *dilimSatiri = new QHBoxLayout;
    dilimSatiri->addWidget(ZamanDilimEkleButon);
    dilimSatiri->addWidget(ZamanDilimSilButon);
    dilimSatiri->addStretch(1);
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(CihazaGonderButon);
    altSatir->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    // The two grids share the spare height 2:3.
    duzen->addWidget(GrupGrid, 2);
    duzen->addLayout(grupSatiri);
    duzen->addWidget(ZamanDilimGrid, 3);
    duzen->addLayout(dilimSatiri);
    duzen->addLayout(altSatir);
    resize(1220, 576);

    m_calistirici = Adli(new BackgroundRunner(this), "Calistirici");
    m_calistirici->setInputs({GrupGrid, ZamanDilimGrid, GrupEkleButon, GrupSilButon, ZamanDilimEkleButon,
                              ZamanDilimSilButon, CihazaGonderButon, KapatButon});
    setRunner(m_calistirici);

    connect(GrupEkleButon, &QPushButton::clicked, this, [this] { GrupEkle(); });
    connect(ZamanDilimEkleButon, &QPushButton::clicked, this, [this] { ZamanDilimiEkle(); });
    connect(GrupSilButon, &QPushButton::clicked, this, [this] { secileniSil(GrupGrid, GrupTable); });
    connect(ZamanDilimSilButon, &QPushButton::clicked, this, [this] { secileniSil(ZamanDilimGrid, ZamanDilimTable); });
    connect(CihazaGonderButon, &QPushButton::clicked, this, &TGecisYetkiForm::CihazaGonder);
    connect(KapatButon, &QPushButton::clicked, this, &QDialog::accept);
}

// The runner is deleted in the body, before the base class destroys the other children. Qt removes
// a deleted child from its parent, so it is not deleted a second time.
TGecisYetkiForm::~TGecisYetkiForm()
{
    delete m_calistirici;
}

int TGecisYetkiForm::GrupEkle()
{
    return yeniSatir(GrupGrid, GrupTable);
}

int TGecisYetkiForm::ZamanDilimiEkle()
{
    // Every day cell starts at 00:00, so a new row is never left with empty times.
    const int satir = yeniSatir(ZamanDilimGrid, ZamanDilimTable);
    for (int c = 1; c < ZamanDilimTable->columnCount(); ++c)
        ZamanDilimTable->setData(ZamanDilimTable->index(satir, c), QTime(0, 0));
    return satir;
}

// Returns the source row. The ID is the highest column-0 value plus one: IDs 1 and 4 give 5, and
// an empty table gives 1. Gaps left by deletions are not reused.
int TGecisYetkiForm::yeniSatir(DataGrid *grid, QStandardItemModel *tablo)
{
    // The next number after the highest one, and the new row current.
    const int satir = tablo->rowCount();
    int enBuyuk = 0;
    for (int r = 0; r < satir; ++r)
        enBuyuk = std::max(enBuyuk, sayi(tablo, r, 0));
    tablo->insertRow(satir);
    tablo->setData(tablo->index(satir, 0), enBuyuk + 1);
    // The index is mapped through the proxy because the view shows the proxy's rows, which may be
    // in a different order.
    grid->view()->setCurrentIndex(grid->proxy()->mapFromSource(tablo->index(satir, 0)));
    return satir;
}

void TGecisYetkiForm::secileniSil(DataGrid *grid, QStandardItemModel *tablo)
{
    // The view's row is mapped back to the table row. When nothing is current the result is
    // negative and nothing is removed.
    const int satir = grid->sourceRow(grid->view()->currentIndex().row());
    if (satir >= 0)
        tablo->removeRow(satir);
}

// One entry per row, in table order. The columns are taken two per day, in kGunler order, starting
// at column 1.
QList<ZamanDilimi> TGecisYetkiForm::ZamanDilimleri() const
{
    QList<ZamanDilimi> liste;
    for (int r = 0; r < ZamanDilimTable->rowCount(); ++r) {
        ZamanDilimi d;
        d.ID = sayi(ZamanDilimTable, r, 0);
        int sutun = 1;
        for (const GunSutunu &g : kGunler) {
            d.Basla[g.gun] = dakika(ZamanDilimTable, r, sutun++);
            d.Bitis[g.gun] = dakika(ZamanDilimTable, r, sutun++);
        }
        liste << d;
    }
    return liste;
}

QList<GecisGrubu> TGecisYetkiForm::Gruplar() const
{
    QList<GecisGrubu> liste;
    for (int r = 0; r < GrupTable->rowCount(); ++r)
        liste << GecisGrubu{sayi(GrupTable, r, 0), sayi(GrupTable, r, 1), sayi(GrupTable, r, 2),
                            sayi(GrupTable, r, 3), sayi(GrupTable, r, 4), sayi(GrupTable, r, 5)};
    return liste;
}

// Without a link the click does nothing. The lists are copied now, on the UI thread, so the worker
// never touches the models, and edits made after the click are not sent. The worker returns true
// whatever the terminal answered.
void TGecisYetkiForm::CihazaGonder()
{
    if (!m_qb)
        return;
    m_calistirici->start([qb = m_qb, dilimler = ZamanDilimleri(), gruplar = Gruplar()](RunContext &) {
        GecisYetkileriniGonder(*qb, dilimler, gruplar);
        return true;
    });
}

} // namespace rl
