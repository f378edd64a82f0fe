#include "platform/ui/DataGrid.h"

#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCollator>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

QString ColumnFilterProxy::fold(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(text);
}

void ColumnFilterProxy::setColumnFilter(int column, const QString &text)
{
    const QString folded = fold(text.trimmed());
    if (folded.isEmpty()) {
        if (!m_folded.contains(column))
            return;
        m_folded.remove(column);
        m_original.remove(column);
    } else {
        if (m_folded.value(column) == folded)
            return;
        m_folded.insert(column, folded);
        m_original.insert(column, text);
    }
    invalidateRowsFilter();
}

void ColumnFilterProxy::clearColumnFilters()
{
    if (m_folded.isEmpty())
        return;
    m_folded.clear();
    m_original.clear();
    invalidateRowsFilter();
}

bool ColumnFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *src = sourceModel();
    for (auto it = m_folded.cbegin(); it != m_folded.cend(); ++it) {
        if (it.key() >= src->columnCount(sourceParent))
            continue;
        const QString cell = src->data(src->index(sourceRow, it.key(), sourceParent), Qt::DisplayRole).toString();
        if (!fold(cell).contains(it.value()))
            return false;
    }
    return true;
}

bool ColumnFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    if (l.metaType().id() == QMetaType::QString && r.metaType().id() == QMetaType::QString) {
        static const QCollator turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
        return turkish.compare(l.toString(), r.toString()) < 0;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_proxy = new ColumnFilterProxy(this);
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    // Rows keep the model's order until the user sorts by a column.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);

    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("filterRow"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view);

    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *filtreSatiri = new QAction(QStringLiteral("Filtre Satırı"), m_view);
    filtreSatiri->setCheckable(true);
    filtreSatiri->setChecked(true);
    connect(filtreSatiri, &QAction::toggled, this, &DataGrid::setFilterRowVisible);
    auto *disaAktar = new QAction(QStringLiteral("Dışa Aktar..."), m_view);
    connect(disaAktar, &QAction::triggered, this, &DataGrid::exportDialog);
    m_view->addActions({filtreSatiri, disaAktar});

    QHeaderView *header = m_view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::placeFilterEdits);
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::placeFilterEdits);
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::placeFilterEdits);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::placeFilterEdits);
}

// The view outlives this object's members while QWidget tears the children down.
DataGrid::~DataGrid()
{
    m_view->horizontalHeader()->disconnect(this);
    m_view->horizontalScrollBar()->disconnect(this);
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = m_proxy->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    m_proxy->clearColumnFilters();
    m_proxy->setSourceModel(model);
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_proxy->sort(-1);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::rebuildFilterRow);
        connect(model, &QAbstractItemModel::columnsInserted, this, &DataGrid::rebuildFilterRow);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &DataGrid::rebuildFilterRow);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::placeFilterEdits);
    }
    rebuildFilterRow();
}

QAbstractItemModel *DataGrid::model() const { return m_proxy->sourceModel(); }

void DataGrid::setFilterRowVisible(bool visible) { m_filterRow->setVisible(visible); }
bool DataGrid::isFilterRowVisible() const { return !m_filterRow->isHidden(); }

void DataGrid::setFilterText(int column, const QString &text)
{
    if (QLineEdit *e = filterEdit(column)) {
        e->setText(text); // textChanged applies it
        return;
    }
    m_proxy->setColumnFilter(column, text);
    emit filterChanged();
}

QString DataGrid::filterText(int column) const { return m_proxy->columnFilter(column); }

void DataGrid::clearFilters()
{
    for (QLineEdit *e : std::as_const(m_edits)) {
        const QSignalBlocker block(e);
        e->clear();
    }
    m_proxy->clearColumnFilters();
    emit filterChanged();
}

QLineEdit *DataGrid::filterEdit(int column) const { return m_edits.value(column, nullptr); }

int DataGrid::sourceRow(int shownRow) const
{
    return m_proxy->mapToSource(m_proxy->index(shownRow, 0)).row();
}

int DataGrid::shownRowCount() const { return m_proxy->rowCount(); }

QList<int> DataGrid::shownColumns() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    QList<int> cols;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            cols.append(logical);
    }
    return cols;
}

bool DataGrid::exportTo(const QString &path, GridExport::Format format, const QString &title, QString *error) const
{
    return GridExport::write(*m_proxy, path, format, shownColumns(), title, error);
}

void DataGrid::exportDialog()
{
    QString selected;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Dışa Aktar"), QString(),
        QStringLiteral("Excel (*.xlsx);;HTML (*.htm *.html);;Metin (*.txt);;XML (*.xml)"), &selected);
    if (path.isEmpty())
        return;
    GridExport::Format format;
    QString file = path;
    if (!GridExport::formatForFile(file, &format)) {
        static const QList<QPair<QString, QString>> byFilter = {
            {QStringLiteral("Excel"), QStringLiteral(".xlsx")}, {QStringLiteral("HTML"), QStringLiteral(".htm")},
            {QStringLiteral("Metin"), QStringLiteral(".txt")}, {QStringLiteral("XML"), QStringLiteral(".xml")}};
        for (const auto &f : byFilter)
            if (selected.startsWith(f.first))
                file += f.second;
        if (!GridExport::formatForFile(file, &format))
            return;
    }
    QString error;
    if (!exportTo(file, format, windowTitle(), &error))
        Mesaj::hata(error, QString(), this);
}

void DataGrid::rebuildFilterRow()
{
    QHash<int, QString> kept;
    for (int c = 0; c < m_edits.size(); ++c)
        if (!m_edits[c]->text().isEmpty())
            kept.insert(c, m_edits[c]->text());
    qDeleteAll(m_edits);
    m_edits.clear();
    m_proxy->clearColumnFilters();
    const QAbstractItemModel *src = m_proxy->sourceModel();
    const int columns = src ? src->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        auto *e = new QLineEdit(m_filterRow);
        e->setObjectName(QStringLiteral("filter%1").arg(c));
        e->setClearButtonEnabled(true);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString &text) {
            m_proxy->setColumnFilter(c, text);
            emit filterChanged();
        });
        m_edits.append(e);
        if (kept.contains(c))
            e->setText(kept.value(c));
    }
    m_filterRow->setFixedHeight(m_edits.isEmpty() ? 0 : m_edits.first()->sizeHint().height());
    placeFilterEdits();
}

// The editors sit over their columns, following resizing, moving and scrolling.
void DataGrid::placeFilterEdits()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int left = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    for (int c = 0; c < m_edits.size(); ++c) {
        QLineEdit *e = m_edits[c];
        if (c >= header->count() || header->isSectionHidden(c)) {
            e->hide();
            continue;
        }
        const int x = left + header->sectionViewportPosition(c);
        e->setGeometry(x, 0, header->sectionSize(c), m_filterRow->height());
        const bool inside = x + header->sectionSize(c) > left && x < m_view->width();
        e->setVisible(inside);
    }
}
