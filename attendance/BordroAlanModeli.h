#pragma once
#include "attendance/BordroAlanDeposu.h"

#include <QAbstractTableModel>

// A payroll-field layout (the caller's ListeTable) as a grid model: the fields under their own
// names (ID, Adi, SiraNo, Goster, Gun, Saat, Ucret, BordroTipi), the four flags editable, every
// change written into the caller's table at once.
class BordroAlanModeli : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Sutun { ID, Adi, SiraNo, Goster, Gun, Saat, Ucret, BordroTipi, SutunSayisi };

    explicit BordroAlanModeli(TListeTable *tablo, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The table changed under the model (loaded again, rows moved).
    void yenile();

private:
    TListeTable *m_tablo;
};
