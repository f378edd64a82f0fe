/*
 * Shows a caller's payroll-field layout table in a grid where the user ticks flags and reorders
 * rows with two buttons. The grid reads and writes the caller's table through a BordroAlanModeli.
 * Moves go through BordroAlanDeposu, which renumbers SiraNo and sorts again; the model is then
 * reset and the moved row made current again. Kaydet and İptal only close the dialog with accept
 * or reject, and the ticks are already in the caller's table either way.
 */
#include "attendance/AlanSecimUnit.h"

#include "attendance/BordroAlanModeli.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TAlanSecimForm::TAlanSecimForm(TListeTable *tablo, int tag, QWidget *parent)
    : FormBase(parent), Tag(tag), m_tablo(tablo)
{
    setObjectName(QStringLiteral("AlanSecimForm"));
    setWindowTitle(QStringLiteral("Raporda Gösterilecek Bordro Alanları"));
    // The table is sorted before the model is built, so the grid's row order matches SiraNo from
    // the start. The move buttons rely on that order.
    BordroAlanDeposu::Sirala(*m_tablo);
    m_model = new BordroAlanModeli(m_tablo, this);

    AlanGrid = new DataGrid(this);
    AlanGrid->setObjectName(QStringLiteral("AlanGrid"));
    // Any tag other than 2 shows all four flag columns. Tag 2 hides Gün, Saat and Ücret and gets a
    // narrower window, 420 wide instead of 520.
    const bool hepsi = Tag != 2;
    AlanGrid->setColumns({
        GridColumn(QStringLiteral("ID")).readOnly(),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Bordro Adı")).readOnly(),
        GridColumn(QStringLiteral("SiraNo"), QStringLiteral("Sıra No")).readOnly(),
        GridColumn(QStringLiteral("Goster"), QStringLiteral("Göster")).formatted(ColumnFormat::Tick),
        GridColumn(QStringLiteral("Gun"), QStringLiteral("Gün")).formatted(ColumnFormat::Tick).hide(!hepsi),
        GridColumn(QStringLiteral("Saat")).formatted(ColumnFormat::Tick).hide(!hepsi),
        GridColumn(QStringLiteral("Ucret"), QStringLiteral("Ücret")).formatted(ColumnFormat::Tick).hide(!hepsi),
    });
    AlanGrid->setModel(m_model);
    AlanGrid->setFilterRowVisible(false);
    QTableView *v = AlanGrid->view();
    v->setSortingEnabled(false); // the order is SiraNo, changed only with the buttons
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->horizontalHeader()->setSectionResizeMode(BordroAlanModeli::Adi, QHeaderView::Stretch);
    v->horizontalHeader()->setStretchLastSection(false);

    auto dugme = [this](const char *ad, const QString &metin) {
        auto *b = new QPushButton(metin, this);
        b->setObjectName(QLatin1String(ad));
        // With autoDefault off, pressing Enter in the grid does not fire one of these buttons as
        // the dialog's default.
        b->setAutoDefault(false);
        return b;
    };
    AsagiButon = dugme("AsagiButon", QStringLiteral("Aşağı"));
    YukariButon = dugme("YukariButon", QStringLiteral("Yukarı"));
    KaydetButon = dugme("KaydetButon", QStringLiteral("Kaydet ve Kapat"));
    IptalButon = dugme("IptalButon", QStringLiteral("İptal"));

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(YukariButon);
    dugmeler->addWidget(AsagiButon);
    dugmeler->addStretch(1);
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(AlanGrid, 1);
    duzen->addLayout(dugmeler);
    resize(hepsi ? 520 : 420, 460);

    connect(AsagiButon, &QPushButton::clicked, this, &TAlanSecimForm::AsagiButonClick);
    connect(YukariButon, &QPushButton::clicked, this, &TAlanSecimForm::YukariButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    // An empty table leaves no current row, so both move buttons do nothing.
    if (!m_tablo->isEmpty())
        setGecerliSatir(0);
}

int TAlanSecimForm::gecerliSatir() const
{
    const QModelIndex i = AlanGrid->view()->currentIndex();
    // The view row is mapped through the grid's proxy back to a table index, because tasi and
    // BordroAlanDeposu work on table indexes.
    return i.isValid() ? AlanGrid->sourceRow(i.row()) : -1;
}

void TAlanSecimForm::setGecerliSatir(int satir)
{
    // The table row is mapped forward through the proxy. The Adi column is used for the current
    // cell because every row has it.
    const QModelIndex i = AlanGrid->proxy()->mapFromSource(m_model->index(satir, BordroAlanModeli::Adi));
    AlanGrid->view()->setCurrentIndex(i);
    AlanGrid->view()->scrollTo(i);
}

void TAlanSecimForm::AsagiButonClick()
{
    tasi(&BordroAlanDeposu::Asagi);
}

void TAlanSecimForm::YukariButonClick()
{
    tasi(&BordroAlanDeposu::Yukari);
}

void TAlanSecimForm::tasi(int (*hareket)(TListeTable &, int))
{
    const int satir = gecerliSatir();
    if (satir < 0)
        return;
    const int yeni = hareket(*m_tablo, satir);
    // The reset drops the view's current index, so the moved row is made current only after it.
    // For example, moving row 2 down returns 3, and row 3 stays current for the next click.
    m_model->yenile();
    setGecerliSatir(yeni);
}
