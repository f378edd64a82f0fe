/*
 * Shows any item model in a QTableView with a row of per-column filter editors above it, column
 * descriptions and export. ColumnFilterProxy sits between the view and the model: it formats cells
 * by their GridColumn description, turns lookup keys into texts, and filters on Turkish-folded
 * shown texts in memory. When the model is a DatasetModel, it hands filters and sort order to the
 * dataset's SQL instead. GridDelegate picks each cell's editor from the same descriptions.
 * DataGrid keeps the model's field list, matches its column descriptions to model columns, and
 * rebuilds the filter editors whenever the fields change, keeping what was typed by field name.
 */
#include "platform/ui/DataGrid.h"

#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberText.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QStyle>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The name of the filter group this grid sets on a dataset, so its filters replace only their own
// group.
const QString kGridFilters = QStringLiteral("grid");

bool sameKey(const QVariant &a, const QVariant &b)
{
    // Null never matches; otherwise keys compare as case-insensitive text, so 5 and "5" are the
    // same key.
    return !a.isNull() && !b.isNull() && a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

QString minutesText(qint64 m)
{
    // For -75 this gives "-01:15"; for 1500 it gives "25:00", since hours do not wrap.
    const QString sign = m < 0 ? QStringLiteral("-") : QString();
    m = qAbs(m);
    return sign + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Editing a lookup column picks one of its texts; a time column is typed as hours and minutes; a
// number column with digits of its own for typing gets them; a text column takes no more than
// its column in the table holds.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(ColumnFilterProxy *proxy, QObject *parent) : QStyledItemDelegate(parent), m_proxy(proxy) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view's index belongs to the proxy, so it is mapped to its source column to find the
        // description.
        const GridColumn *c = m_proxy->columnOf(m_proxy->mapToSource(index).column());
        if (c && !c->hasLookup() && c->format == ColumnFormat::Time) {
            auto *edit = new QLineEdit(parent);
            // Two digits, a colon, two digits, with unfilled places shown as underscores.
            edit->setInputMask(QStringLiteral("99:99;_"));
            return edit;
        }
        if (c && !c->hasLookup() && c->format == ColumnFormat::Number) {
            auto *edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return edit;
        }
        if (!c || !c->hasLookup()) {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            // A text takes no more than its column holds, as in the card's boxes.
            if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && m_proxy->dataset())
                FieldBinder::limitText(edit, m_proxy->dataset()->columnLimit(m_proxy->mapToSource(index).column()));
            return editor;
        }
        auto *combo = new QComboBox(parent);
        // Each item shows the text and carries the key as its data, which setModelData writes
        // back.
        for (const auto &[value, text] : items(*c))
            combo->addItem(text, value);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (isTimeEditor(editor, index)) {
            static_cast<QLineEdit *>(editor)->setText(FieldBinder::timeText(index.data(Qt::EditRole)));
            return;
        }
        if (const GridColumn *c = numberColumn(editor, index)) {
            static_cast<QLineEdit *>(editor)->setText(NumberText::show(index.data(Qt::EditRole), typedDigits(*c)));
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // Selects the item whose key matches the cell's value; with no match the combo keeps
            // its current item.
            for (int i = 0; i < combo->count(); ++i)
                if (sameKey(combo->itemData(i), v))
                    combo->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (isTimeEditor(editor, index)) {
            // A half-typed time changes nothing.
            const QVariant v = FieldBinder::timeValue(static_cast<QLineEdit *>(editor)->text());
            if (v.isValid())
                model->setData(index, v, Qt::EditRole);
            return;
        }
        if (const GridColumn *c = numberColumn(editor, index)) {
            // A text that is no number (or could be two) changes nothing and says why.
            const NumberText::Reading r =
                NumberText::read(static_cast<QLineEdit *>(editor)->text(), {typedDigits(*c), c->negative});
            if (r.isNumber())
                model->setData(index, r.value, Qt::EditRole);
            else if (r.isEmpty())
                model->setData(index, QVariant(QMetaType::fromType<QString>()), Qt::EditRole);
            else
                QTimer::singleShot(0, m_proxy, [view = QPointer<QWidget>(editor->parentWidget()), m = r.message] {
                    Mesaj::uyari(m + QStringLiteral("\n\nHücrenin önceki değeri korundu."), QStringLiteral("UYARI"),
                                 view ? view->window() : nullptr);
                });
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // An empty combo has index -1 and changes nothing.
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const GridColumn *numberColumn(QWidget *editor, const QModelIndex &index) const
    {
        const GridColumn *c = m_proxy->columnOf(m_proxy->mapToSource(index).column());
        return c && !c->hasLookup() && c->format == ColumnFormat::Number && qobject_cast<QLineEdit *>(editor) ? c
                                                                                                             : nullptr;
    }
    // A negative editDecimals means the shown decimals apply; editDecimals -1 with decimals 2
    // gives 2.
    static int typedDigits(const GridColumn &c) { return c.editDecimals >= 0 ? c.editDecimals : c.decimals; }
    bool isTimeEditor(QWidget *editor, const QModelIndex &index) const
    {
        const GridColumn *c = m_proxy->columnOf(m_proxy->mapToSource(index).column());
        return c && !c->hasLookup() && c->format == ColumnFormat::Time && qobject_cast<QLineEdit *>(editor);
    }
    static QList<QPair<QVariant, QString>> items(const GridColumn &c)
    {
        // With a lookup dataset the fixed lookupValues are not offered; the dataset's rows are
        // read in full so every key appears.
        if (!c.lookupDataset)
            return c.lookupValues;
        QList<QPair<QVariant, QString>> l;
        DatasetModel *d = c.lookupDataset;
        d->fetchAll();
        for (int r = 0; r < d->recordCount(); ++r)
            l.append({d->value(r, c.lookupKey), d->value(r, c.lookupText).toString()});
        return l;
    }
    ColumnFilterProxy *m_proxy;
};

} // namespace

// ---------------------------------------------------------------------------------------------
QString GridColumn::displayText(const QVariant &v) const
{
    // Null shows as empty in every format, lookups included.
    if (v.isNull())
        return QString();
    // Fixed lookup texts come before any format.
    for (const auto &[key, text] : lookupValues)
        if (sameKey(key, v))
            return text;
    switch (format) {
    case ColumnFormat::Plain:
        return v.toString();
    case ColumnFormat::Date:
    case ColumnFormat::DateDay: {
        QDate d = v.toDate();
        // A date held as text is tried in three layouts on its first ten characters, so a
        // date-time text loses its time part.
        if (!d.isValid())
            for (const char *f : {"yyyy-MM-dd", "yyyy/MM/dd", "dd.MM.yyyy"})
                if ((d = QDate::fromString(v.toString().left(10), QLatin1String(f))).isValid())
                    break;
        if (!d.isValid())
            return v.toString();
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the -1.
        static const char *const gunler[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
        return format == ColumnFormat::Date ? d.toString(QStringLiteral("dd.MM.yyyy"))
                                            : d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") +
                                                  QString::fromUtf8(gunler[d.dayOfWeek() - 1]);
    }
    case ColumnFormat::Time: {
        const QTime t = v.toTime();
        // A time that does not convert shows its first five characters, so "hh:mm:ss" text shows
        // as "hh:mm".
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : v.toString().left(5);
    }
    case ColumnFormat::Minutes: {
        bool ok = false;
        const qint64 m = v.toLongLong(&ok);
        return ok ? minutesText(m) : v.toString();
    }
    case ColumnFormat::Tick:
        // A tick column shows only its check box, through CheckStateRole.
        return QString();
    case ColumnFormat::Number:
        return NumberText::show(v, decimals);
    }
    return v.toString();
}

QString GridColumn::sqlExpression() const
{
    // A field that gives no quoted identifier gives no expression; pushFiltersToSql skips such a
    // filter.
    const QString q = Db::quoteIdentifier(field);
    if (q.isEmpty())
        return q;
    // The MySQL expressions mirror displayText, so a SQL filter matches the text as the grid shows
    // it; the day column's SQL gives only the date, without the day name. For minutes, 75 gives
    // "01:15".
    switch (format) {
    case ColumnFormat::Date:
    case ColumnFormat::DateDay:
        return QStringLiteral("DATE_FORMAT(%1, '%d.%m.%Y')").arg(q);
    case ColumnFormat::Time:
        return QStringLiteral("TIME_FORMAT(%1, '%H:%i')").arg(q);
    case ColumnFormat::Minutes:
        return QStringLiteral("CONCAT(LPAD(FLOOR(%1 / 60), 2, '0'), ':', LPAD(MOD(%1, 60), 2, '0'))").arg(q);
    default:
        return q;
    }
}

// ---------------------------------------------------------------------------------------------
QString ColumnFilterProxy::fold(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(text);
}

void ColumnFilterProxy::setSourceModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Both caches describe the old model's rows and lookups.
    forgetFolded();
    m_lookupCache.clear();
    QSortFilterProxyModel::setSourceModel(model);
    if (!model)
        return;
    // The folded texts follow the rows.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { forgetFolded(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { forgetFolded(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { forgetFolded(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { forgetFolded(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { forgetFolded(); });
}

void ColumnFilterProxy::setColumnDescriptions(const QHash<int, GridColumn> &descriptions)
{
    m_columns = descriptions;
    m_lookupCache.clear();
    forgetFolded();
    // UniqueConnection keeps repeated calls from connecting one dataset more than once.
    for (const GridColumn &c : descriptions)
        if (c.lookupDataset)
            // Texts of a code list read again are looked up again (a lambda cannot be unique).
            connect(c.lookupDataset, &QAbstractItemModel::modelReset, this, &ColumnFilterProxy::forgetLookups,
                    Qt::UniqueConnection);
    // Captions come from the descriptions, so the view is told that every header may have changed.
    if (sourceModel() && sourceModel()->columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, sourceModel()->columnCount() - 1);
}

const GridColumn *ColumnFilterProxy::columnOf(int sourceColumn) const
{
    auto it = m_columns.constFind(sourceColumn);
    // Points into m_columns, so it stays valid only until the next setColumnDescriptions.
    return it == m_columns.cend() ? nullptr : &it.value();
}

void ColumnFilterProxy::setDataset(DatasetModel *dataset)
{
    m_dataset = dataset;
}

QString ColumnFilterProxy::shownText(int sourceRow, int sourceColumn) const
{
    const QModelIndex src = sourceModel()->index(sourceRow, sourceColumn);
    const GridColumn *c = columnOf(sourceColumn);
    if (!c)
        return src.data(Qt::DisplayRole).toString();
    const QVariant v = src.data(Qt::EditRole);
    if (c->lookupDataset && !v.isNull()) {
        DatasetModel *d = c->lookupDataset;
        // One table of texts per dataset, key field and text field: two columns may show two
        // fields of one lookup dataset (a person's card number and name).
        QHash<QString, QString> &texts =
            m_lookupCache[QString::number(quintptr(d)) + u'\n' + c->lookupKey + u'\n' + c->lookupText];
        // Built once per key and filled from every record; a lookup dataset with no rows leaves
        // the table empty, so it is read again on each call.
        if (texts.isEmpty()) {
            d->fetchAll();
            for (int r = 0; r < d->recordCount(); ++r)
                texts.insert(d->value(r, c->lookupKey).toString().toLower(), d->value(r, c->lookupText).toString());
        }
        const auto it = texts.constFind(v.toString().toLower());
        if (it != texts.cend())
            return it.value();
    }
    // A key not found falls back to the fixed lookup texts and then the format.
    return c->displayText(v);
}

QVariant ColumnFilterProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QModelIndex src = mapToSource(index);
    if (const GridColumn *c = columnOf(src.column())) {
        const bool tick = c->format == ColumnFormat::Tick;
        // A plain column without a lookup keeps the source's own display text.
        if (role == Qt::DisplayRole && (tick || c->format != ColumnFormat::Plain || c->hasLookup()))
            return shownText(src.row(), src.column());
        if (role == Qt::CheckStateRole && tick)
            return src.data(Qt::EditRole).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole && c->alignment)
            return int(c->alignment); // as views read an alignment
        if (role == Qt::TextAlignmentRole && tick)
            return QVariant::fromValue(Qt::AlignCenter);
        if (role == Qt::TextAlignmentRole && c->hasLookup())
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter); // a text, whatever its key
        if (role == Qt::ForegroundRole && c->colorRule) {
            // The rule sees the source model and row; an invalid color keeps the default.
            const QColor color = c->colorRule(*sourceModel(), src.row());
            if (color.isValid())
                return color;
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

bool ColumnFilterProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex src = mapToSource(index);
    const GridColumn *c = columnOf(src.column());
    if (c && c->format == ColumnFormat::Tick && role == Qt::CheckStateRole)
        return sourceModel()->setData(src, value.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
    return QSortFilterProxyModel::setData(index, value, role);
}

QVariant ColumnFilterProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const GridColumn *c = columnOf(section))
            return c->caption;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags ColumnFilterProxy::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    const GridColumn *c = index.isValid() ? columnOf(mapToSource(index).column()) : nullptr;
    if (!c)
        return f;
    // A cell is editable only if the source allows it and the column is not read-only. A tick
    // column becomes checkable instead, so a click toggles it rather than opening an editor.
    const bool editable = f.testFlag(Qt::ItemIsEditable) && !c->isReadOnly;
    f &= ~Qt::ItemIsEditable;
    if (c->format == ColumnFormat::Tick) {
        if (editable)
            f |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

void ColumnFilterProxy::sort(int column, Qt::SortOrder order)
{
    if (!m_dataset) {
        // Without a dataset, rows are sorted in memory through lessThan.
        QSortFilterProxyModel::sort(column, order);
        return;
    }
    // The dataset sorts in its SQL, by the stored value (dates by date, not by their text).
    const QString field = m_dataset->fieldNames().value(column);
    const QString q = Db::quoteIdentifier(field);
    const QString orderBy = column < 0 || q.isEmpty()
                                ? QString()
                                : q + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
    // The same order again does not query again.
    if (orderBy == m_dataset->sqlOrder())
        return;
    QString error;
    if (!m_dataset->setSqlOrder(orderBy, &error))
        emit sqlFailed(error);
}

void ColumnFilterProxy::setColumnFilter(int column, const QString &text)
{
    // Text that is only spaces counts as empty and removes the filter.
    const QString folded = fold(text.trimmed());
    if (folded.isEmpty()) {
        if (!m_folded.contains(column))
            return;
        m_folded.remove(column);
        m_original.remove(column);
    } else {
        // A change that folds to the same text, such as "ALİ" after "ali", queries nothing.
        if (m_folded.value(column) == folded)
            return;
        m_folded.insert(column, folded);
        // The trimmed original goes to the SQL filter; the folded text is matched in memory and
        // against lookup texts.
        m_original.insert(column, text.trimmed());
    }
    if (m_dataset)
        pushFiltersToSql();
    else
        invalidateRowsFilter();
}

void ColumnFilterProxy::clearColumnFilters()
{
    if (m_folded.isEmpty())
        return;
    m_folded.clear();
    m_original.clear();
    if (m_dataset)
        pushFiltersToSql();
    else
        invalidateRowsFilter();
}

void ColumnFilterProxy::pushFiltersToSql()
{
    QList<DatasetModel::SqlFilter> filters;
    for (auto it = m_original.cbegin(); it != m_original.cend(); ++it) {
        const int column = it.key();
        // A column without a description is filtered by a column built from its dataset field
        // name.
        GridColumn c = m_columns.value(column, GridColumn(m_dataset->fieldNames().value(column)));
        if (c.field.isEmpty())
            c.field = m_dataset->fieldNames().value(column);
        DatasetModel::SqlFilter f;
        // A lookup filters on its raw key field; any other column filters on the SQL form of its
        // shown text.
        f.expression = c.hasLookup() ? Db::quoteIdentifier(c.field) : c.sqlExpression();
        if (f.expression.isEmpty())
            continue;
        if (c.hasLookup()) {
            // The shown text of a lookup is not in the table: the keys whose text matches are.
            f.kind = DatasetModel::SqlFilter::OneOf;
            const QString wanted = m_folded.value(column);
            auto consider = [&](const QVariant &key, const QString &text) {
                if (fold(text).contains(wanted))
                    f.values << key;
            };
            for (const auto &[key, text] : c.lookupValues)
                consider(key, text);
            // Fixed texts and the dataset's texts are both searched.
            if (DatasetModel *d = c.lookupDataset) {
                d->fetchAll();
                for (int r = 0; r < d->recordCount(); ++r)
                    consider(d->value(r, c.lookupKey), d->value(r, c.lookupText).toString());
            }
        } else {
            f.text = it.value();
        }
        filters << f;
    }
    QString error;
    // The whole group is replaced at once; an empty list removes the grid's filters.
    if (!m_dataset->setSqlFilters(kGridFilters, filters, &error))
        emit sqlFailed(error);
}

const QString &ColumnFilterProxy::foldedCell(int sourceRow, int sourceColumn) const
{
    QVector<QString> &column = m_foldedCache[sourceColumn];
    const int rows = sourceModel()->rowCount();
    // The column's folded texts are built for all rows at once whenever the cached size differs
    // from the row count.
    if (column.size() != rows) {
        column.resize(rows);
        for (int r = 0; r < rows; ++r)
            column[r] = fold(shownText(r, sourceColumn));
    }
    // The reference points into the cache and stays valid only until the cache changes.
    return column.at(sourceRow);
}

bool ColumnFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_dataset)
        return true; // the dataset's SQL holds the filters
    const QAbstractItemModel *src = sourceModel();
    for (auto it = m_folded.cbegin(); it != m_folded.cend(); ++it) {
        // A filter on a column the model no longer has is ignored.
        if (it.key() >= src->columnCount(sourceParent))
            continue;
        // Every filter must be contained in its cell's folded text; one miss drops the row.
        if (!foldedCell(sourceRow, it.key()).contains(it.value()))
            return false;
    }
    return true;
}

bool ColumnFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    // Two strings compare by Turkish collation; anything else, such as numbers or dates, uses the
    // default comparison.
    if (l.metaType().id() == QMetaType::QString && r.metaType().id() == QMetaType::QString) {
        static const QCollator turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
        return turkish.compare(l.toString(), r.toString()) < 0;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

// ---------------------------------------------------------------------------------------------
DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_proxy = new ColumnFilterProxy(this);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new GridDelegate(m_proxy, m_view));
    m_view->setSortingEnabled(true);
    // Rows keep the model's order until the user sorts by a column.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every row has the same height: a long list lays out without measuring each row.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The eight pixels are padding around the font's height.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);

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
    // The filter row starts visible, and this action toggles it.
    filtreSatiri->setChecked(true);
    connect(filtreSatiri, &QAction::toggled, this, &DataGrid::setFilterRowVisible);
    auto *disaAktar = new QAction(QStringLiteral("Dışa Aktar..."), m_view);
    connect(disaAktar, &QAction::triggered, this, &DataGrid::exportDialog);
    m_view->addActions({filtreSatiri, disaAktar});

    QHeaderView *header = m_view->horizontalHeader();
    // Each of these changes moves columns on screen, so the filter editors are placed again.
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::placeFilterEdits);
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::placeFilterEdits);
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::placeFilterEdits);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::placeFilterEdits);
    connect(m_proxy, &ColumnFilterProxy::sqlFailed, this,
            [this](const QString &error) { Mesaj::hata(error, QString(), window()); });
}

// The view outlives this object's members while QWidget tears the children down.
DataGrid::~DataGrid()
{
    // The dataset is told this grid no longer shows it, so its shown count stays paired.
    setShownToDataset(false);
    m_view->horizontalHeader()->disconnect(this);
    m_view->horizontalScrollBar()->disconnect(this);
}

void DataGrid::setShownToDataset(bool shown)
{
    DatasetModel *d = dataset();
    // m_countedShown keeps calls to setShown paired: a second show or hide in a row does nothing.
    if (!d || shown == m_countedShown)
        return;
    m_countedShown = shown;
    d->setShown(shown);
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setShownToDataset(true);
}

void DataGrid::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    setShownToDataset(false);
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    setShownToDataset(false);
    if (QAbstractItemModel *old = m_proxy->sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Runs while the old dataset is still set, so its grid filter group is cleared in its SQL.
    m_proxy->clearColumnFilters();
    // The dataset is set before the model, so that filtering and sorting of the new model take the
    // SQL path.
    m_proxy->setDataset(qobject_cast<DatasetModel *>(model));
    m_proxy->setSourceModel(model);
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Without a dataset, sort(-1) puts the rows back in the model's order.
    if (!dataset())
        m_proxy->sort(-1);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::fieldsMayHaveChanged);
        connect(model, &QAbstractItemModel::columnsInserted, this, &DataGrid::fieldsMayHaveChanged);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &DataGrid::fieldsMayHaveChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::placeFilterEdits);
    }
    if (DatasetModel *d = dataset()) {
        // A detail that this grid shows reads only while the grid is shown.
        if (d->master())
            d->setDeferred(true);
        if (isVisible())
            setShownToDataset(true);
    }
    m_fields = currentFields();
    rebuildFilterRow();
    applyColumns();
}

QAbstractItemModel *DataGrid::model() const
{
    return m_proxy->sourceModel();
}

DatasetModel *DataGrid::dataset() const
{
    return m_proxy->dataset();
}

QStringList DataGrid::currentFields() const
{
    QStringList fields;
    const QAbstractItemModel *src = m_proxy->sourceModel();
    if (!src)
        return fields;
    // A dataset gives its field names; any other model gives its header texts.
    if (const DatasetModel *d = dataset())
        return d->fieldNames();
    for (int c = 0; c < src->columnCount(); ++c)
        fields << src->headerData(c, Qt::Horizontal).toString();
    return fields;
}

// A re-read with the same fields keeps the filter editors (and what is typed in them).
void DataGrid::fieldsMayHaveChanged()
{
    // After a re-read the grid stands on the dataset's current row again.
    if (DatasetModel *d = dataset(); d && d->currentRow() >= 0 && !m_view->currentIndex().isValid()) {
        // The current row is made current again without selecting it, in the first shown column,
        // or column 0 when none is shown.
        const QModelIndex i = m_proxy->mapFromSource(d->index(d->currentRow(), qMax(0, shownColumns().value(0))));
        if (i.isValid())
            m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
    const QStringList fields = currentFields();
    // The same fields keep the editors and the texts typed in them.
    if (fields == m_fields)
        return;
    m_fields = fields;
    rebuildFilterRow();
    applyColumns();
}

void DataGrid::setColumns(const GridColumns &columns)
{
    m_columns = columns;
    applyColumns();
}

QString DataGrid::columnKey(int i) const
{
    const GridColumn &c = m_columns.at(i);
    // A column without a name is keyed by the grid's object name followed by its field.
    return c.name.isEmpty() ? objectName() + c.field : c.name;
}

void DataGrid::setColumnCaption(int i, const QString &caption)
{
    if (i < 0 || i >= m_columns.size())
        return;
    m_columns[i].caption = caption;
    applyColumns();
}

int DataGrid::sourceColumn(const QString &field) const
{
    // The first match wins, ignoring case.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QList<int> DataGrid::describedColumns() const
{
    // A field named twice (the two IDs of a join) is described twice and takes its model
    // columns in order.
    QList<int> cols;
    // Example: fields [ID, Ad, ID] and two descriptions of ID give columns 0 and 2; a third
    // description of ID would get -1.
    QList<bool> taken(m_fields.size(), false);
    for (const GridColumn &c : std::as_const(m_columns)) {
        int col = -1;
        for (int i = 0; i < m_fields.size() && col < 0; ++i)
            if (!taken[i] && m_fields.at(i).compare(c.field, Qt::CaseInsensitive) == 0)
                col = i;
        if (col >= 0)
            taken[col] = true;
        cols << col;
    }
    return cols;
}

void DataGrid::applyColumns()
{
    const QList<int> cols = describedColumns();
    QHash<int, GridColumn> descriptions;
    for (int i = 0; i < m_columns.size(); ++i)
        if (cols[i] >= 0)
            descriptions.insert(cols[i], m_columns[i]);
    m_proxy->setColumnDescriptions(descriptions);
    // With no descriptions, the hidden states and order of the columns are left as they are.
    if (m_columns.isEmpty())
        return;
    QHeaderView *header = m_view->horizontalHeader();
    for (int c = 0; c < m_fields.size(); ++c)
        m_view->setColumnHidden(c, !descriptions.contains(c) || !descriptions.value(c).visible);
    int visual = 0;
    // Described columns take the first visual places in the order of m_columns; undescribed
    // columns follow them.
    for (int i = 0; i < m_columns.size(); ++i) {
        const int col = cols[i];
        if (col < 0)
            continue;
        const int from = header->visualIndex(col);
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
        if (m_columns[i].initialWidth > 0)
            header->resizeSection(col, m_columns[i].initialWidth);
        // A caption is never cut: a column is at least as wide as its caption (its widest line).
        const int caption = header->fontMetrics().size(0, m_proxy->headerData(col, Qt::Horizontal).toString()).width() +
                            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        if (header->sectionSize(col) < caption)
            header->resizeSection(col, caption);
    }
    placeFilterEdits();
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_filterRow->setVisible(visible);
}
bool DataGrid::isFilterRowVisible() const
{
    // isHidden reports the row's own setting, even while the grid itself is hidden.
    return !m_filterRow->isHidden();
}

void DataGrid::setFilterText(int column, const QString &text)
{
    if (QLineEdit *e = filterEdit(column)) {
        e->setText(text); // textChanged applies it
        return;
    }
    // A column without an editor is filtered through the proxy directly.
    m_proxy->setColumnFilter(column, text);
    emit filterChanged();
}

QString DataGrid::filterText(int column) const
{
    return m_proxy->columnFilter(column);
}

void DataGrid::clearFilters()
{
    for (QLineEdit *e : std::as_const(m_edits)) {
        // Blocked, so that clearing each editor does not apply its own filter; the filters are
        // then cleared once.
        const QSignalBlocker block(e);
        e->clear();
    }
    m_proxy->clearColumnFilters();
    emit filterChanged();
}

QLineEdit *DataGrid::filterEdit(int column) const
{
    return m_edits.value(column, nullptr);
}

int DataGrid::sourceRow(int shownRow) const
{
    // A shown row is mapped to its source row through column 0.
    return m_proxy->mapToSource(m_proxy->index(shownRow, 0)).row();
}

int DataGrid::shownRowCount() const
{
    return m_proxy->rowCount();
}

QList<int> DataGrid::shownColumns() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    QList<int> cols;
    // Visual order, skipping hidden columns, is the order the export writes.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            cols.append(logical);
    }
    return cols;
}

bool DataGrid::exportTo(const QString &path, GridExport::Format format, const QString &title, QString *error) const
{
    // Every row goes out, not only those a view has read so far.
    if (DatasetModel *d = dataset())
        d->fetchAll();
    // The proxy is written, so the export has the filtered rows and the shown texts.
    return GridExport::write(*m_proxy, path, format, shownColumns(), title, error);
}

void DataGrid::exportDialog()
{
    QString selected;
    const QString path = DosyaSecimi::kaydet(
        this, QStringLiteral("Dışa Aktar"), QString(),
        QStringLiteral("Excel (*.xlsx);;HTML (*.htm *.html);;Metin (*.txt);;XML (*.xml)"), &selected);
    if (path.isEmpty())
        return;
    GridExport::Format format;
    QString file = path;
    if (!GridExport::formatForFile(file, &format)) {
        static const QList<QPair<QString, QString>> byFilter = {{QStringLiteral("Excel"), QStringLiteral(".xlsx")},
                                                                {QStringLiteral("HTML"), QStringLiteral(".htm")},
                                                                {QStringLiteral("Metin"), QStringLiteral(".txt")},
                                                                {QStringLiteral("XML"), QStringLiteral(".xml")}};
        for (const auto &f : byFilter)
            if (selected.startsWith(f.first))
                file += f.second;
        if (!GridExport::formatForFile(file, &format))
            file += QStringLiteral(".xlsx");
        // A name that still has no known format exports nothing.
        if (!GridExport::formatForFile(file, &format))
            return;
    }
    QString error;
    if (!exportTo(file, format, window()->windowTitle(), &error))
        Mesaj::hata(error, QString(), this);
}

void DataGrid::rebuildFilterRow()
{
    QHash<QString, QString> kept; // by field, so that a filter survives a re-read
    for (int c = 0; c < m_edits.size(); ++c)
        if (!m_edits[c]->text().isEmpty())
            kept.insert(m_edits[c]->property("field").toString().toLower(), m_edits[c]->text());
    qDeleteAll(m_edits);
    m_edits.clear();
    {
        // Filters are cleared silently; setText below applies each kept filter again through
        // textChanged.
        const QSignalBlocker block(m_proxy);
        m_proxy->clearColumnFilters();
    }
    for (int c = 0; c < m_fields.size(); ++c) {
        auto *e = new QLineEdit(m_filterRow);
        e->setObjectName(QStringLiteral("filter%1").arg(c));
        e->setProperty("field", m_fields.at(c));
        e->setClearButtonEnabled(true);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString &text) {
            m_proxy->setColumnFilter(c, text);
            emit filterChanged();
        });
        m_edits.append(e);
        const QString k = kept.value(m_fields.at(c).toLower());
        if (!k.isEmpty())
            e->setText(k);
    }
    // With no fields the row takes no height.
    m_filterRow->setFixedHeight(m_edits.isEmpty() ? 0 : m_edits.first()->sizeHint().height());
    placeFilterEdits();
}

// The editors sit over their columns, following resizing, moving and scrolling.
void DataGrid::placeFilterEdits()
{
    const QHeaderView *header = m_view->horizontalHeader();
    // Section positions are relative to the viewport, so the frame and the row header's width are
    // added.
    const int left =
        m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    for (int c = 0; c < m_edits.size(); ++c) {
        QLineEdit *e = m_edits[c];
        // c is a logical column, so an editor follows its column when the column is moved, and is
        // hidden with it.
        if (c >= header->count() || header->isSectionHidden(c)) {
            e->hide();
            continue;
        }
        const int x = left + header->sectionViewportPosition(c);
        e->setGeometry(x, 0, header->sectionSize(c), m_filterRow->height());
        // An editor is hidden once its column is scrolled fully out of the view.
        const bool inside = x + header->sectionSize(c) > left && x < m_view->width();
        e->setVisible(inside);
    }
}
