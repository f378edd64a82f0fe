/*
 * Holds a run's log as pieces shown in row order: the first lines (m_head), error lines that fell
 * out of the tail (m_kept), a marker row counting dropped lines once any exist, and the last lines
 * (m_tail). appendLines routes each batch through them and reports every change as a row insert, a
 * row removal or a dataChanged. The view is reset only by setCapacity and clear. lineAt maps a row
 * back to its piece. LogView scrolls to the newest line while its scroll bar sits at the bottom.
 */
#include "platform/ui/LogView.h"

#include <QBrush>
#include <QLocale>
#include <QScrollBar>

LogModel::LogModel(QObject *parent) : QAbstractListModel(parent) {}

void LogModel::setCapacity(int lines)
{
    beginResetModel();
    // At least 2, so head and tail each get a line: capacity 2 gives headLimit 1 and tailLimit 1,
    // and capacity 7 gives 3 and 4.
    m_capacity = qMax(2, lines);
    m_head.clear();
    m_kept.clear();
    m_tail.clear();
    m_omitted = 0;
    m_appended = 0;
    endResetModel();
}

void LogModel::clear()
{
    setCapacity(m_capacity);
}

void LogModel::appendLines(const QStringList &lines, bool hata)
{
    if (lines.isEmpty())
        return;
    m_appended += lines.size();
    int i = 0;
    // The first lines of the run: the head fills before anything else exists.
    if (m_head.size() < headLimit()) {
        const int n = qMin(int(lines.size()), headLimit() - int(m_head.size()));
        const int first = int(m_head.size());
        beginInsertRows(QModelIndex(), first, first + n - 1);
        for (; i < n; ++i)
            m_head.append({lines.at(i), hata});
        endInsertRows();
    }
    const int fresh = int(lines.size()) - i;
    if (fresh == 0)
        return;
    // The lines that leave the tail: its oldest ones, then (for a batch larger than the tail)
    // the first ones of the batch itself, which are never shown.
    const int overflow = qMax(0, int(m_tail.size()) + fresh - tailLimit());
    const int fromTail = qMin(overflow, int(m_tail.size()));
    const int fromBatch = overflow - fromTail;
    QVector<Line> leaving;
    if (fromTail > 0) {
        // Reported at the current tailStart, before kept lines or a new marker row shift it
        // further down.
        beginRemoveRows(QModelIndex(), tailStart(), tailStart() + fromTail - 1);
        for (int k = 0; k < fromTail; ++k) {
            leaving.append(std::move(m_tail.front()));
            m_tail.pop_front();
        }
        endRemoveRows();
    }
    for (int k = 0; k < fromBatch; ++k)
        leaving.append({lines.at(i + k), hata});
    i += fromBatch;
    QVector<Line> keep;
    qint64 omitted = 0;
    for (Line &l : leaving) {
        // Error lines are rescued into m_kept until it reaches headLimit; later errors are counted
        // like any other dropped line.
        if (l.hata && m_kept.size() + keep.size() < headLimit())
            keep.append(std::move(l));
        else
            ++omitted;
    }
    if (!keep.isEmpty()) {
        const int first = int(m_head.size() + m_kept.size());
        beginInsertRows(QModelIndex(), first, first + int(keep.size()) - 1);
        m_kept += keep;
        endInsertRows();
    }
    if (omitted > 0) {
        const int markerRow = int(m_head.size() + m_kept.size());
        // The first omission inserts the marker row; later ones only repaint it with the larger
        // count.
        if (m_omitted == 0) {
            beginInsertRows(QModelIndex(), markerRow, markerRow);
            m_omitted = omitted;
            endInsertRows();
        } else {
            m_omitted += omitted;
            emit dataChanged(index(markerRow), index(markerRow));
        }
    }
    const int n = int(lines.size()) - i;
    if (n > 0) {
        const int first = tailStart() + int(m_tail.size());
        beginInsertRows(QModelIndex(), first, first + n - 1);
        for (; i < lines.size(); ++i)
            m_tail.push_back({lines.at(i), hata});
        endInsertRows();
    }
}

const LogModel::Line *LogModel::lineAt(int row, bool *marker) const
{
    *marker = false;
    if (row < m_head.size())
        return &m_head.at(row);
    row -= int(m_head.size());
    if (row < m_kept.size())
        return &m_kept.at(row);
    row -= int(m_kept.size());
    if (m_omitted > 0) {
        if (row == 0) {
            *marker = true;
            return nullptr;
        }
        --row;
    }
    // Null also comes back for a row past the tail, which data() shows as an empty string.
    return row < int(m_tail.size()) ? &m_tail.at(size_t(row)) : nullptr;
}

int LogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : tailStart() + int(m_tail.size());
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    bool marker = false;
    const Line *l = lineAt(index.row(), &marker);
    if (role == Qt::DisplayRole) {
        if (marker)
            return QStringLiteral("… %1 satır gösterilmiyor …")
                .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(m_omitted));
        return l ? l->text : QString();
    }
    if (role == Qt::ForegroundRole && (marker || (l && l->hata)))
        return QBrush(marker ? Qt::darkGray : Qt::darkRed);
    return {};
}

QStringList LogModel::lines() const
{
    QStringList out;
    const int n = rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out << data(index(r)).toString();
    return out;
}

LogView::LogView(QWidget *parent) : QListView(parent), m_model(new LogModel(this))
{
    setModel(m_model);
    // One height for every line: appending never measures the lines already there.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A reader who scrolled up is left where he is; otherwise the newest line stays in sight.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_takip = value >= verticalScrollBar()->maximum() - 1; });
}

void LogView::updateGeometries()
{
    // The base call updates the scroll range for the new rows first, so following then lands on
    // the new maximum.
    QListView::updateGeometries();
    if (m_takip)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogView::append(const QString &line, Tur tur)
{
    appendLines({line}, tur);
}

void LogView::appendLines(const QStringList &lines, Tur tur)
{
    m_model->appendLines(lines, tur == Hata);
}

void LogView::clear()
{
    m_model->clear();
}
