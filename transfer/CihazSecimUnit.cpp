/*
 * Shows the terminals of `cihaz_liste` in a grid. Depending on the mode, the user either picks one
 * terminal and accepts, or ticks terminals and starts a personnel job on the CihazSecimMotoru
 * engine. setIslemTipi sets the mode, which decides which columns are visible, the button captions
 * and whether the context menu appears. During a run, a single-shot timer polls the engine with
 * Denetle and reloads the grid to show progress, restarting itself until the engine reports the
 * end; it then restores the idle buttons and emits calismaBitti. Closing, rejecting and done all
 * check the engine first, so the window stays open while a run is active.
 */
#include "transfer/CihazSecimUnit.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace rl {

namespace {
const QString kBaslik = QStringLiteral("Cihaz Seçimi");

// The progress column drawn as a bar with its percent.
class IlerlemeCizici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Replaces the cell's text with a bar. The EditRole value, clamped to 0..100, sets both the
    // fill and the label, so a stored 150 draws a full bar reading "100 %". A negative or
    // non-numeric value draws an empty bar reading "0 %".
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = qBound(0, index.data(Qt::EditRole).toInt(), 100);
        bar.text = QString::number(bar.progress) + QStringLiteral(" %");
        bar.textVisible = true;
        // Keeps the cell's selected, enabled and focus state and adds State_Horizontal so the
        // style draws a horizontal bar.
        bar.state = option.state | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, p);
    }
};

// Field names here must match cihaz_liste's columns, because sourceColumn looks columns up by
// these names in yenile and sutunlariAyarla. Only baglan is editable, and each tick is posted
// through the dataChanged handler in the constructor.
GridColumns sutunlar()
{
    return {
        GridColumn(QStringLiteral("baglan"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).width(40),
        GridColumn(QStringLiteral("cihazno"), QStringLiteral("Cz.No")).readOnly().width(50),
        GridColumn(QStringLiteral("cihazadi"), QStringLiteral("Cihaz Adı")).readOnly().width(150),
        GridColumn(QStringLiteral("CihazTipi"), QStringLiteral("Cihaz Tipi"))
            .readOnly()
            .width(90)
            .lookup({{1, QStringLiteral("Quillbrook")},
                     {2, QStringLiteral("QBS.-Fetchkit")},
                     {3, QStringLiteral("Master")},
                     {4, QStringLiteral("Smack")},
                     {5, QStringLiteral("-")},
                     {6, QStringLiteral("Timmy")},
                     {7, QStringLiteral("Hanvon")}}),
        GridColumn(QStringLiteral("TransferDurum"), QStringLiteral(" İşlem Durumu")).readOnly().width(130),
        GridColumn(QStringLiteral("BaglantiDurum"), QStringLiteral("Durum"))
            .readOnly()
            .width(100)
            .lookup({{0, QString()}, {1, QStringLiteral("Bağlandı")}, {2, QStringLiteral("Bağlanamadı")}})
            .colored([](const QAbstractItemModel &m, int satir) {
                // The grid's model is CihazTable, a DatasetModel, so the row's state can be read
                // by field name.
                const auto *d = static_cast<const DatasetModel *>(&m);
                const int durum = d->value(satir, QStringLiteral("BaglantiDurum")).toInt();
                // A state of 1 gives green and 2 gives red. Any other value, such as 0 before a
                // run, returns an invalid QColor.
                return durum == 1 ? QColor(0, 128, 0) : durum == 2 ? QColor(192, 0, 0) : QColor();
            }),
    };
}
} // namespace

// The model is filled by the engine's list query on the main connection, and the engine is given
// that same connection.
TCihazSecimForm::TCihazSecimForm(Tdatalar &datalar, QWidget *parent)
    : FormBase(parent), CihazTable(QStringLiteral("CihazTable"), Tdatalar::BaglantiAdi, CihazSecimMotoru::ListeSql()),
      m_datalar(datalar), m_motor(std::make_unique<CihazSecimMotoru>(datalar.Baglanti()))
{
    setObjectName(QStringLiteral("CihazSecimForm"));
    setWindowTitle(kBaslik);
    CihazTable.setParent(this);
    // The table name and key give the query-based model a target to post edited rows back to, by
    // id.
    CihazTable.setTableName(QStringLiteral("cihaz_liste"));
    CihazTable.setPrimaryKey(QStringLiteral("id"));

    CihazGrid = Adli(new DataGrid(this), "CihazGrid");
    CihazGrid->setColumns(sutunlar());
    CihazGrid->setModel(&CihazTable);
    CihazGrid->setFilterRowVisible(false);
    // The custom policy makes a right-click emit customContextMenuRequested, which the lambda
    // below handles.
    CihazGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    TamamButon = Adli(new QPushButton(this), "TamamButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "IptalButon");
    BitisKontrolTimer = Adli(new QTimer(this), "BitisKontrolTimer");
    // The timer is single-shot: BitisKontrolTimerTimer restarts it only after its poll and reload
    // have finished, so polls never overlap even when one takes longer than 500 ms.
    BitisKontrolTimer->setInterval(500);
    BitisKontrolTimer->setSingleShot(true);

    SecimMenu = Adli(new QMenu(this), "SecimMenu");
    TumunuSecMenu = Adli(SecimMenu->addAction(QStringLiteral("Tümünü Seç")), "TumunuSecMenu");
    TumunuKaldirMenu = Adli(SecimMenu->addAction(QStringLiteral("Tümünü Kaldır")), "TumunuKaldirMenu");
    DigerleriniSecMenu = Adli(SecimMenu->addAction(QStringLiteral("Diğerlerini Seç")), "DigerleriniSecMenu");

    auto *butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    butonlar->addWidget(TamamButon);
    butonlar->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(CihazGrid, 1);
    duzen->addLayout(butonlar);

    connect(TamamButon, &QPushButton::clicked, this, &TCihazSecimForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TCihazSecimForm::IptalButonClick);
    connect(BitisKontrolTimer, &QTimer::timeout, this, &TCihazSecimForm::BitisKontrolTimerTimer);
    connect(TumunuSecMenu, &QAction::triggered, this, &TCihazSecimForm::TumunuSec);
    connect(TumunuKaldirMenu, &QAction::triggered, this, &TCihazSecimForm::TumunuKaldir);
    connect(DigerleriniSecMenu, &QAction::triggered, this, &TCihazSecimForm::DigerleriniSec);
    connect(CihazGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The bulk-tick menu is offered only when no run is active and the form is not in picking
        // mode, where the tick column is hidden.
        if (!m_motor->Calisiyor() && m_islemTipi != CihazSec)
            SecimMenu->popup(CihazGrid->view()->viewport()->mapToGlobal(p));
    });
    // A tick is saved as soon as it changes.
    connect(&CihazTable, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &) {
        // Only a row holding an unsaved edit is posted; the row is taken from the change's
        // top-left index.
        if (CihazTable.isModified(a.row())) {
            QString hata;
            if (!CihazTable.post(a.row(), &hata))
                Mesaj::hata(hata, kBaslik, this);
        }
    });
    // Reports post failures that the model signals itself, alongside the direct post above.
    connect(&CihazTable, &DatasetModel::postFailed, this,
            [this](int, const QString &hata) { Mesaj::hata(hata, kBaslik, this); });
    // Starting in picking mode sets the captions and hidden columns even if the caller never calls
    // setIslemTipi.
    setIslemTipi(CihazSec);
}

TCihazSecimForm::~TCihazSecimForm()
{
    m_motor.reset(); // the workers end before the window's parts go
}

void TCihazSecimForm::setIslemTipi(int islemTipi)
{
    m_islemTipi = islemTipi;
    const bool sec = islemTipi == CihazSec;
    // Once the height is above 100 pixels it is kept; a newly built form (100 or less) gets 360.
    // For example, switching to sending at height 500 gives 600×500.
    resize(sec ? 400 : 600, height() > 100 ? height() : 360);
    sutunlariAyarla();
    TamamButon->setText(sec                        ? QStringLiteral("Cihazdan Al")
                        : islemTipi == PersonelSil ? QStringLiteral("Cihazlardan Sil")
                                                   : QStringLiteral("Cihazlara Gönder"));
    bosta();
}

void TCihazSecimForm::setGirdi(PersonelIsGirdisi girdi)
{
    // Held in a shared_ptr so that Baslat receives the same object; the form drops its own
    // reference in done.
    m_girdi = std::make_shared<PersonelIsGirdisi>(std::move(girdi));
}

bool TCihazSecimForm::SeciliCihaz(CihazKaydi *cihaz) const
{
    const int satir = CihazTable.currentRow();
    // With no current row, or a row not yet saved, the function returns false; in picking mode the
    // window then stays open.
    if (satir < 0 || CihazTable.isInserted(satir))
        return false;
    if (cihaz)
        *cihaz = CihazKaydiOku([this, satir](const QString &alan) { return CihazTable.value(satir, alan); });
    return true;
}

void TCihazSecimForm::showEvent(QShowEvent *event)
{
    // On every show, the states of the previous run are cleared and the list is reloaded.
    FormShow();
    FormBase::showEvent(event);
}

void TCihazSecimForm::FormShow()
{
    QString hata;
    // A failure here is only reported; the list is still loaded.
    if (!m_motor->DurumlariTemizle(&hata))
        Mesaj::hata(hata, kBaslik, this);
    yenile();
    IptalButon->setEnabled(true);
}

void TCihazSecimForm::yenile()
{
    QString hata;
    // The first call opens the query; later calls refresh it.
    const bool tamam = CihazTable.isOpen() ? CihazTable.refresh(&hata) : CihazTable.open(&hata);
    if (!tamam) {
        Mesaj::hata(hata, kBaslik, this);
        return;
    }
    const int sutun = CihazGrid->sourceColumn(QStringLiteral("TransferDurum"));
    // The bar delegate is installed once, after the first successful load in which the column
    // exists; the view becomes its parent.
    if (sutun >= 0 && !CihazGrid->view()->itemDelegateForColumn(sutun))
        CihazGrid->view()->setItemDelegateForColumn(sutun, new IlerlemeCizici(CihazGrid->view()));
    // Column hiding is applied again after each load so the columns follow the current mode.
    sutunlariAyarla();
}

void TCihazSecimForm::sutunlariAyarla()
{
    for (const char *alan : {"baglan", "TransferDurum", "BaglantiDurum"}) {
        const int sutun = CihazGrid->sourceColumn(QString::fromLatin1(alan));
        if (sutun >= 0)
            CihazGrid->view()->setColumnHidden(sutun, m_islemTipi == CihazSec);
    }
}

void TCihazSecimForm::bosta()
{
    CihazTable.setReadOnly(false);
    TamamButon->setEnabled(true);
    IptalButon->setText(QStringLiteral("Kapat"));
    IptalButon->setEnabled(true);
}

void TCihazSecimForm::TamamButonClick()
{
    // Picking mode never starts a run: it accepts only when a saved row is current, and otherwise
    // stays open without a message.
    if (m_islemTipi == CihazSec) {
        if (SeciliCihaz(nullptr))
            accept();
        return;
    }
    IptalButon->setText(QStringLiteral("İptal"));
    CihazlaraGonder();
}

void TCihazSecimForm::CihazlaraGonder()
{
    QString hata;
    // Unsaved ticks are written first so that the engine starts from the ticks as shown.
    CihazTable.postPending();
    if (!m_motor->Baslat(m_islemTipi, m_girdi, &hata)) {
        // An empty error means the engine declined without a message, so only the idle buttons are
        // restored.
        if (!hata.isEmpty())
            Mesaj::hata(hata, kBaslik, this);
        bosta();
        return;
    }
    yenile();
    // The ticks stay as the run took them.
    CihazTable.setReadOnly(true);
    TamamButon->setEnabled(false);
    IptalButon->setText(QStringLiteral("İptal"));
    IptalButon->setEnabled(true);
    // The first poll comes 500 ms later.
    BitisKontrolTimer->start();
}

void TCihazSecimForm::IptalButonClick()
{
    // When no run is active, the button closes the window. During a run it asks the engine to
    // cancel and disables itself; polling continues until the workers stop, and bosta enables the
    // button again.
    if (!m_motor->Calisiyor()) {
        FormBase::reject();
        return;
    }
    m_motor->Iptal();
    IptalButon->setEnabled(false);
}

void TCihazSecimForm::BitisKontrolTimerTimer()
{
    BitisKontrolTimer->stop();
    QString hata;
    const bool bitti = m_motor->Denetle(&hata);
    // The grid is reloaded on every poll, including the last one, so the final progress values are
    // shown.
    yenile();
    if (!bitti) {
        BitisKontrolTimer->start();
        return;
    }
    bosta();
    // Emitted only after the idle buttons are restored.
    emit calismaBitti();
}

// Shared by the three menu actions: reports a failed bulk query, then reloads either way so the
// grid matches the table.
void TCihazSecimForm::sorguHatasi(bool tamam, const QString &hata)
{
    if (!tamam)
        Mesaj::hata(hata, kBaslik, this);
    yenile();
}

void TCihazSecimForm::TumunuSec()
{
    QString hata;
    sorguHatasi(m_motor->TumunuSec(&hata), hata);
}

void TCihazSecimForm::TumunuKaldir()
{
    QString hata;
    sorguHatasi(m_motor->TumunuKaldir(&hata), hata);
}

void TCihazSecimForm::DigerleriniSec()
{
    QString hata;
    sorguHatasi(m_motor->DigerleriniSec(&hata), hata);
}

void TCihazSecimForm::reject()
{
    // During a run Escape and the window's close button cancel, as İptal does.
    if (m_motor->Calisiyor()) {
        IptalButonClick();
        return;
    }
    FormBase::reject();
}

void TCihazSecimForm::closeEvent(QCloseEvent *event)
{
    // Closing during a run cancels and ignores the event; once the run has stopped, a second close
    // goes through.
    if (m_motor->Calisiyor()) {
        IptalButonClick();
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
}

void TCihazSecimForm::done(int sonuc)
{
    // Refused outright while the engine runs.
    if (m_motor->Calisiyor())
        return;
    // The job input goes with the window.
    if (m_islemTipi != CihazSec)
        m_girdi.reset();
    FormBase::done(sonuc);
}

} // namespace rl
