/*
 * Each entry of the button table becomes one tool button, stored under its flag value, and every
 * click goes through tiklandi. tiklandi runs a screen's own hook when one is set, and the default
 * dataset work otherwise. setDataset binds the navigator to a DatasetModel and its master, and
 * setGrid binds it to a DataGrid. The dataset's signals drive durumlariGuncelle, which recomputes
 * every button's enabled state, and gridiDatasetaGetir, which moves the grid's current row. The
 * grid's selection moves the dataset back through datasetiGrideGetir, and m_esitleniyor keeps the
 * two from echoing each other. Refusals from post, delete and refresh reach the user through
 * hataGoster.
 */
#include "platform/ui/DatasetNavigator.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

namespace {
// One row of the button table: the flag the button stands for, its object name, the sign on its
// face and its tooltip.
struct DugmeTanimi {
    DatasetNavigator::Dugme dugme;
    const char *ad;
    const char *metin;
    const char *ipucu;
};
// The order of this table is the left-to-right order of the buttons on the bar.
const DugmeTanimi DugmeTanimlari[] = {
    {DatasetNavigator::Ilk, "IlkButon", "|◀", "İlk"},
    {DatasetNavigator::Onceki, "OncekiButon", "◀", "Önceki"},
    {DatasetNavigator::Sonraki, "SonrakiButon", "▶", "Sonraki"},
    {DatasetNavigator::Son, "SonButon", "▶|", "Son"},
    {DatasetNavigator::Ekle, "EkleButon", "+", "Ekle"},
    {DatasetNavigator::Sil, "SilButon", "−", "Sil"},
    {DatasetNavigator::Duzenle, "DuzenleButon", "▲", "Düzenle"},
    {DatasetNavigator::Kaydet, "KaydetButon", "✓", "Kaydet"},
    {DatasetNavigator::Vazgec, "VazgecButon", "✗", "Vazgeç"},
    {DatasetNavigator::Yenile, "YenileButon", "↻", "Yenile"},
};
} // namespace

DatasetNavigator::DatasetNavigator(QWidget *parent) : QWidget(parent)
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(1);
    // Each button is stored in m_dugmeler under its flag value, so dugme() and setGorunenDugmeler
    // find it by its Dugme.
    for (const DugmeTanimi &t : DugmeTanimlari) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(t.ad));
        b->setText(QString::fromUtf8(t.metin));
        b->setToolTip(QString::fromUtf8(t.ipucu));
        // Never narrower than its sign needs.
        b->setMinimumSize(b->sizeHint().expandedTo(QSize(28, 24)));
        // Taking the focus on a click closes a cell editor first, so its value is written
        // before the button acts.
        b->setFocusPolicy(Qt::StrongFocus);
        duzen->addWidget(b);
        m_dugmeler.insert(t.dugme, b);
    }
    // The stretch after the last button keeps the buttons packed to the left when the bar is wider
    // than they need.
    duzen->addStretch(1);
    // Each lambda captures its own flag, so the single slot tiklandi serves all ten buttons.
    for (const DugmeTanimi &t : DugmeTanimlari)
        connect(dugme(t.dugme), &QToolButton::clicked, this, [this, d = t.dugme] { tiklandi(d); });
    // With no dataset every rule below comes out false, so the bar starts with all buttons
    // disabled.
    durumlariGuncelle();
}

void DatasetNavigator::setDataset(DatasetModel *dataset)
{
    // All connections from the old dataset and its master to this object go, including the
    // postFailed lambda, so a dataset switched away from no longer drives these buttons.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_dataset = dataset;
    // The master is read once, when the dataset is bound.
    m_master = dataset ? dataset->master() : nullptr;
    if (dataset) {
        // A change of current row both refreshes the states and moves the grid; state and
        // row-count changes only refresh the states.
        connect(dataset, &DatasetModel::currentChanged, this, &DatasetNavigator::gridiDatasetaGetir);
        connect(dataset, &DatasetModel::stateChanged, this, &DatasetNavigator::durumlariGuncelle);
        connect(dataset, &QAbstractItemModel::modelReset, this, &DatasetNavigator::durumlariGuncelle);
        connect(dataset, &QAbstractItemModel::rowsInserted, this, &DatasetNavigator::durumlariGuncelle);
        connect(dataset, &QAbstractItemModel::rowsRemoved, this, &DatasetNavigator::durumlariGuncelle);
        // A write the user did not ask for by Kaydet (leaving the row) that the server refused.
        connect(dataset, &DatasetModel::postFailed, this, [this](int, const QString &hata) {
            hataGoster(hata);
            // m_dataset is a QPointer, so it is tested again in case the dataset was destroyed
            // while the error box was up.
            if (m_dataset)
                gridiDatasetaGetir(m_dataset->currentRow());
        });
        // A grid bound earlier is brought onto the new dataset's current row at once.
        gridiDatasetaGetir(dataset->currentRow());
    }
    if (m_master) {
        // Ekle of a detail waits for a saved master row.
        connect(m_master, &DatasetModel::currentChanged, this, &DatasetNavigator::durumlariGuncelle);
        connect(m_master, &DatasetModel::stateChanged, this, &DatasetNavigator::durumlariGuncelle);
    }
    // This also runs for a null dataset, which disables the whole bar.
    durumlariGuncelle();
}

void DatasetNavigator::setGrid(DataGrid *grid, int duzenlenenSutun)
{
    // A grid bound before lets go of this navigator: two shortcuts on one key would cancel
    // each other out.
    if (m_secimBaglantisi)
        disconnect(m_secimBaglantisi);
    // m_silKisayol is a QPointer, so a shortcut already destroyed with its old view reads as null
    // and this delete does nothing.
    delete m_silKisayol;
    m_grid = grid;
    m_duzenlenenSutun = duzenlenenSutun;
    // A null grid only unbinds: no selection link and no shortcut remain.
    if (!grid)
        return;
    // The handle is kept so that the next setGrid cuts exactly this link and no other connection
    // on the same selection model.
    m_secimBaglantisi = connect(grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                &DatasetNavigator::datasetiGrideGetir);
    m_silKisayol = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid->view());
    // The key works only while focus is in the grid's view or one of its children, such as an open
    // cell editor.
    m_silKisayol->setContext(Qt::WidgetWithChildrenShortcut);
    // Without a hook, sil() makes its own checks of rights, read-only state and current row, so
    // the button's state is not consulted.
    connect(m_silKisayol, &QShortcut::activated, this, [this] {
        // A screen's own delete runs only while its button could be pressed.
        if (!m_islemler.value(Sil) || dugme(Sil)->isEnabled())
            tiklandi(Sil);
    });
    // The new grid is put on the dataset's current row at once.
    if (m_dataset)
        gridiDatasetaGetir(m_dataset->currentRow());
}

void DatasetNavigator::setIslem(Dugme d, std::function<void()> islem)
{
    // An empty function stored here tests false in tiklandi, so passing one brings back the
    // default work.
    m_islemler.insert(d, std::move(islem));
}

void DatasetNavigator::tiklandi(Dugme d)
{
    // value() gives an empty function for a button with no hook, which falls through to the
    // switch.
    if (const std::function<void()> islem = m_islemler.value(d)) {
        islem();
        return;
    }
    switch (d) {
    case Ilk:
        ilk();
        break;
    case Onceki:
        onceki();
        break;
    case Sonraki:
        sonraki();
        break;
    case Son:
        son();
        break;
    case Ekle:
        ekle();
        break;
    case Sil:
        sil();
        break;
    case Duzenle:
        duzenle();
        break;
    case Kaydet:
        kaydet();
        break;
    case Vazgec:
        vazgec();
        break;
    case Yenile:
        yenile();
        break;
    // Hepsi or any other value does nothing.
    default:
        break;
    }
}

// The rights act through the enabled states and the checks inside ekle, sil and duzenle; moving,
// Kaydet, Vazgeç and Yenile ignore them.
void DatasetNavigator::setIzinler(bool ekle, bool sil, bool duzenle)
{
    m_izinEkle = ekle;
    m_izinSil = sil;
    m_izinDuzenle = duzenle;
    durumlariGuncelle();
}

void DatasetNavigator::setGorunenDugmeler(Dugmeler dugmeler)
{
    // Dugme(it.key()) turns the stored int back into its flag; for example, Ilk | Sonraki shows
    // those two buttons and hides the other eight.
    for (auto it = m_dugmeler.cbegin(); it != m_dugmeler.cend(); ++it)
        it.value()->setVisible(dugmeler.testFlag(Dugme(it.key())));
}

void DatasetNavigator::ilk()
{
    if (m_dataset && !m_dataset->isEmpty())
        m_dataset->setCurrentRow(0);
}

void DatasetNavigator::onceki()
{
    // Neither row 0 nor no current row (-1) moves the position.
    if (m_dataset && m_dataset->currentRow() > 0)
        m_dataset->setCurrentRow(m_dataset->currentRow() - 1);
}

void DatasetNavigator::sonraki()
{
    // With 5 records at row 4, 4+1 < 5 fails and nothing moves; with no current row (-1) it moves
    // to row 0.
    if (m_dataset && m_dataset->currentRow() + 1 < m_dataset->recordCount())
        m_dataset->setCurrentRow(m_dataset->currentRow() + 1);
}

void DatasetNavigator::son()
{
    if (m_dataset && !m_dataset->isEmpty())
        m_dataset->setCurrentRow(m_dataset->recordCount() - 1);
}

void DatasetNavigator::ekle()
{
    // These checks mirror the Ekle button's enabled rule, so code calling ekle() directly is held
    // to the same rule.
    if (!m_dataset || !m_izinEkle || !m_dataset->canAppend())
        return;
    // A refused post of the row being left is shown through postFailed.
    if (m_dataset->appendRow() < 0)
        return;
    // duzenle opens the column on the dataset's current row, so the new row is reached through the
    // current row and not through appendRow's answer.
    duzenle();
}

bool DatasetNavigator::sil()
{
    // It answers false with no box when a check stops it, and with a box when the dataset refuses.
    if (!m_dataset || !m_izinSil || m_dataset->isReadOnly() || m_dataset->currentRow() < 0)
        return false;
    QString hata;
    if (!m_dataset->deleteRow(m_dataset->currentRow(), &hata)) {
        hataGoster(hata);
        return false;
    }
    return true;
}

void DatasetNavigator::duzenle()
{
    // Editing goes through the grid's cell editor, so without a grid this does nothing.
    if (!m_grid || !m_dataset || !m_izinDuzenle || m_dataset->currentRow() < 0 || !m_grid->model())
        return;
    const QModelIndex kaynak = m_grid->model()->index(m_dataset->currentRow(), m_duzenlenenSutun);
    // The dataset row is looked up in the grid's source model and mapped through its proxy; a row
    // or column the proxy does not show gives an invalid index and stops here.
    const QModelIndex gorunen = m_grid->proxy()->mapFromSource(kaynak);
    if (!gorunen.isValid())
        return;
    // Moving the current index makes datasetiGrideGetir ask the dataset for the row it is already
    // on; the focus comes before edit() so the editor opens in the focused view.
    m_grid->view()->setCurrentIndex(gorunen);
    m_grid->view()->setFocus();
    m_grid->view()->edit(gorunen);
}

bool DatasetNavigator::kaydet()
{
    if (!m_dataset || m_dataset->currentRow() < 0)
        return false;
    QString hata;
    if (!m_dataset->post(m_dataset->currentRow(), &hata)) {
        hataGoster(hata);
        return false;
    }
    // The states are refreshed directly so that Kaydet and Vazgeç go off once the row is no longer
    // pending.
    durumlariGuncelle();
    return true;
}

void DatasetNavigator::vazgec()
{
    if (m_dataset && m_dataset->currentRow() >= 0)
        m_dataset->cancel(m_dataset->currentRow());
    // The states are refreshed even when there was no row to cancel.
    durumlariGuncelle();
}

bool DatasetNavigator::yenile()
{
    if (!m_dataset)
        return false;
    QString hata;
    if (!m_dataset->refresh(&hata)) {
        hataGoster(hata);
        return false;
    }
    return true;
}

bool DatasetNavigator::bekleyeniKaydet()
{
    // Without a dataset nothing is pending, so a closing form may go on.
    if (!m_dataset)
        return true;
    // An editor still open holds the last typed value.
    if (m_grid)
        if (QWidget *editor = m_grid->view()->indexWidget(m_grid->view()->currentIndex()))
            QMetaObject::invokeMethod(m_grid->view(), "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    QString hata;
    if (m_dataset->postPending(&hata))
        return true;
    hataGoster(hata);
    return false;
}

void DatasetNavigator::yazilmamislariAt()
{
    if (!m_dataset)
        return;
    // Going from the last row down keeps the indices still to visit valid when a cancel removes a
    // new row.
    for (int r = m_dataset->recordCount() - 1; r >= 0; --r)
        if (m_dataset->isPending(r))
            m_dataset->cancel(r);
}

void DatasetNavigator::gridiDatasetaGetir(int satir)
{
    // The states are refreshed first, even when the grid part below stops early.
    durumlariGuncelle();
    // While m_esitleniyor is set, this call comes from datasetiGrideGetir moving the dataset, and
    // the grid is already on that row.
    if (!m_grid || !m_grid->model() || m_esitleniyor || satir < 0)
        return;
    const QModelIndex gorunen = m_grid->proxy()->mapFromSource(m_grid->model()->index(satir, m_duzenlenenSutun));
    // When the grid already shows the row as current, nothing is set, so no currentRowChanged
    // round trip starts.
    if (!gorunen.isValid() || m_grid->view()->currentIndex().row() == gorunen.row())
        return;
    // The flag is held around setCurrentIndex so that the currentRowChanged it emits does not call
    // datasetiGrideGetir back.
    m_esitleniyor = true;
    m_grid->view()->setCurrentIndex(gorunen);
    m_esitleniyor = false;
}

void DatasetNavigator::datasetiGrideGetir()
{
    if (!m_dataset || !m_grid || m_esitleniyor)
        return;
    // The view row is mapped to the dataset row; no current index gives row -1 and stops here.
    const int satir = m_grid->sourceRow(m_grid->view()->currentIndex().row());
    if (satir < 0)
        return;
    // The flag makes the currentChanged from setCurrentRow refresh the states but leave the grid
    // alone.
    m_esitleniyor = true;
    const bool tasindi = m_dataset->setCurrentRow(satir);
    m_esitleniyor = false;
    // The row left could not be written: the grid goes back to it.
    if (!tasindi)
        gridiDatasetaGetir(m_dataset->currentRow());
}

void DatasetNavigator::durumlariGuncelle()
{
    const bool acik = m_dataset && m_dataset->isOpen();
    const bool yazilir = acik && !m_dataset->isReadOnly();
    const int satir = acik ? m_dataset->currentRow() : -1;
    const int sayi = acik ? m_dataset->recordCount() : 0;
    // A row is pending while it is inserted or modified and not yet written; satir >= 0 already
    // implies a dataset here.
    const bool bekleyen = satir >= 0 && (m_dataset->isInserted(satir) || m_dataset->isModified(satir));
    // Example: with 3 records on row 0, Ilk and Onceki are off and Sonraki and Son are on; on row
    // 2 it is the other way round.
    dugme(Ilk)->setEnabled(satir > 0);
    dugme(Onceki)->setEnabled(satir > 0);
    dugme(Sonraki)->setEnabled(satir >= 0 && satir + 1 < sayi);
    dugme(Son)->setEnabled(satir >= 0 && satir + 1 < sayi);
    // Ekle tests acik and not yazilir: canAppend decides on its own whether a read-only or
    // master-bound dataset takes a row.
    dugme(Ekle)->setEnabled(m_izinEkle && acik && m_dataset->canAppend());
    dugme(Sil)->setEnabled(m_izinSil && yazilir && satir >= 0);
    dugme(Duzenle)->setEnabled(m_izinDuzenle && yazilir && satir >= 0);
    dugme(Kaydet)->setEnabled(yazilir && bekleyen);
    dugme(Vazgec)->setEnabled(yazilir && bekleyen);
    dugme(Yenile)->setEnabled(acik);
}

void DatasetNavigator::hataGoster(const QString &hata)
{
    // The navigator's top-level window is the box's parent.
    Mesaj::hata(hata, QString(), window());
}
