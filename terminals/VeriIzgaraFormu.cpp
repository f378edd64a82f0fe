/*
 * A grid-and-navigator dialog for one dataset. The constructor builds the layout, opens the
 * dataset when needed and binds it to both the grid and the navigator. done lets the navigator
 * post a pending row before any close. yasakMenusuKur replaces the grid's context menu and, for a
 * ban-capable trigger type, adds two ban actions; their slots call YemekhaneDeposu with the table
 * stored there and reload the rows they changed. m_veri is a QPointer, so veri() turns null once
 * the dataset object is destroyed, and the ban slots then do nothing.
 */
#include "terminals/VeriIzgaraFormu.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "terminals/YemekhaneDeposu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

DatasetNavigator *DuzenlemeNavigatoru(QWidget *sahip, const char *ad)
{
    auto *n = new DatasetNavigator(sahip);
    n->setObjectName(QLatin1String(ad));
    n->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                          DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    return n;
}

TVeriIzgaraForm::TVeriIzgaraForm(QWidget *parent, const char *ad, const QString &baslik, DatasetModel *veri,
                                 const GridColumns &sutunlar, const QString &duzenlenen)
    : FormBase(parent), m_veri(veri)
{
    setObjectName(QLatin1String(ad));
    setWindowTitle(baslik);
    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(sutunlar);
    Navigator = DuzenlemeNavigatoru(this, "Navigator");
    m_duzen = new QVBoxLayout(this);
    m_duzen->addWidget(Grid, 1);
    m_alt = new QHBoxLayout;
    m_alt->addWidget(Navigator);
    m_alt->addStretch(1);
    m_duzen->addLayout(m_alt);
    // Without a dataset, the grid and navigator stay unbound and the columns keep their default
    // widths.
    if (!veri)
        return;
    QString hata;
    // Only a closed dataset is opened. A failure is reported, but the grid and navigator are bound
    // anyway.
    if (!veri->isOpen() && !veri->open(&hata))
        Mesaj::hata(hata, QString(), this);
    Grid->setModel(veri);
    Navigator->setDataset(veri);
    // A negative index, as for an unknown field name, is clamped to the first column.
    Navigator->setGrid(Grid, std::max(0, veri->fieldIndex(duzenlenen)));
    // Short lists (meals, terminals, door groups): every caption and value readable at once.
    Grid->view()->resizeColumnsToContents();
}

void TVeriIzgaraForm::done(int sonuc)
{
    // accept and reject both pass through done, so every close path waits for the pending row to
    // be posted.
    if (!Navigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}

void TVeriIzgaraForm::yasakMenusuKur(const QString &cihazTablosu, int tetikTipi)
{
    // Stored even when no menu is built; the ban slots do nothing while it is empty.
    m_cihazTablosu = cihazTablosu;
    // The grid's own context menu gives way to the screen's, or to none.
    for (QAction *a : Grid->view()->actions())
        Grid->view()->removeAction(a);
    // Set before the trigger type check, so a screen without the ban menu shows no context menu at
    // all.
    Grid->view()->setContextMenuPolicy(Qt::NoContextMenu);
    if (!YemekhaneDeposu::YasakMenusuVar(tetikTipi))
        return;
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    CihaziYasaklaItem = PopupMenu->addAction(QStringLiteral("Cihazı Yasakla"));
    CihaziYasaklaItem->setObjectName(QStringLiteral("CihaziYasaklaItem"));
    TumCihazlariYasaklaItem = PopupMenu->addAction(QStringLiteral("Tüm Cihazları Yasakla"));
    TumCihazlariYasaklaItem->setObjectName(QStringLiteral("TumCihazlariYasaklaItem"));
    Grid->view()->addActions(PopupMenu->actions());
    // With ActionsContextMenu the view shows its own actions, which are now the two ban items.
    Grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(CihaziYasaklaItem, &QAction::triggered, this, &TVeriIzgaraForm::CihaziYasakla);
    connect(TumCihazlariYasaklaItem, &QAction::triggered, this, &TVeriIzgaraForm::TumCihazlariYasakla);
}

void TVeriIzgaraForm::CihaziYasakla()
{
    DatasetModel *v = veri();
    // Nothing happens with no current row or with a new row not yet posted, since such a row has
    // no stored id.
    if (!v || m_cihazTablosu.isEmpty() || v->currentRow() < 0 || v->isInserted(v->currentRow()))
        return;
    QString hata;
    // The terminal is picked by the current row's id field.
    if (!YemekhaneDeposu::CihaziYasakla(v->database(), m_cihazTablosu, v->fieldValue(QStringLiteral("id")).toLongLong(),
                                        &hata))
        Mesaj::hata(hata, QString(), this);
    else
        v->reread(v->currentRow());
}

void TVeriIzgaraForm::TumCihazlariYasakla()
{
    DatasetModel *v = veri();
    if (!v || m_cihazTablosu.isEmpty())
        return;
    QString hata;
    if (!YemekhaneDeposu::TumCihazlariYasakla(v->database(), m_cihazTablosu, &hata))
        Mesaj::hata(hata, QString(), this);
    else
        v->refresh();
}
