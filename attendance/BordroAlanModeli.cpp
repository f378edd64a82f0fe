/*
 * Exposes a caller's layout table as a flat eight-column model, with column numbers given by the
 * Sutun enum. Reads and writes go straight to the table through a pointer, so the table must
 * outlive the model. Anything that changes the table other than through setData must be followed
 * by yenile.
 */
#include "attendance/BordroAlanModeli.h"

namespace {
// Header texts indexed by Sutun. Their order must match the enum.
const char *const Adlar[] = {"ID", "Adi", "SiraNo", "Goster", "Gun", "Saat", "Ucret", "BordroTipi"};

// Maps the four flag columns to their fields and gives nullptr for every other column. data and
// setData both rely on this to tell flags from other columns.
int *bayrak(BordroAlanSatiri &s, int sutun)
{
    switch (sutun) {
    case BordroAlanModeli::Goster:
        return &s.Goster;
    case BordroAlanModeli::Gun:
        return &s.Gun;
    case BordroAlanModeli::Saat:
        return &s.Saat;
    case BordroAlanModeli::Ucret:
        return &s.Ucret;
    default:
        return nullptr;
    }
}
} // namespace

BordroAlanModeli::BordroAlanModeli(TListeTable *tablo, QObject *parent) : QAbstractTableModel(parent), m_tablo(tablo) {}

int BordroAlanModeli::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_tablo->size());
}

int BordroAlanModeli::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant BordroAlanModeli::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry values. Rows past the table's end answer an empty
    // value.
    if (!index.isValid() || index.row() >= m_tablo->size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    BordroAlanSatiri &s = (*m_tablo)[index.row()];
    if (int *b = bayrak(s, index.column()))
        return *b;
    switch (index.column()) {
    case ID:
        return s.ID;
    case Adi:
        return s.Adi;
    case SiraNo:
        return s.SiraNo;
    case BordroTipi:
        return s.BordroTipi;
    default:
        return {};
    }
}

bool BordroAlanModeli::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_tablo->size())
        return false;
    // Only flag columns are writable, and any nonzero value is stored as 1, so a value of 2
    // becomes 1.
    int *b = bayrak((*m_tablo)[index.row()], index.column());
    if (!b)
        return false;
    *b = value.toInt() != 0 ? 1 : 0;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags BordroAlanModeli::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The range test depends on Goster through Ucret being consecutive in the enum.
    if (index.isValid() && index.column() >= Goster && index.column() <= Ucret)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant BordroAlanModeli::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < SutunSayisi)
        return QString::fromLatin1(Adlar[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void BordroAlanModeli::yenile()
{
    // The table has already changed, so begin and end are called back to back. This makes views
    // reload every row and drop their current index.
    beginResetModel();
    endResetModel();
}
