#pragma once
#include "attendance/RaporDeposu.h"

#include <QListWidget>

// The check list of program users in the report mail dialogs: one checkable entry per user,
// the name shown and the id kept.
namespace KullaniciKutusu {

inline void Doldur(QListWidget *kutu, const QList<RaporDeposu::Kullanici> &kullanicilar)
{
    kutu->clear();
    for (const RaporDeposu::Kullanici &k : kullanicilar) {
        auto *oge = new QListWidgetItem(k.adi, kutu);
        oge->setData(Qt::UserRole, k.id);
        oge->setFlags(oge->flags() | Qt::ItemIsUserCheckable);
        oge->setCheckState(Qt::Unchecked);
    }
}

inline void Isaretle(QListWidget *kutu, int id, bool isaretli)
{
    for (int i = 0; i < kutu->count(); ++i)
        if (kutu->item(i)->data(Qt::UserRole).toInt() == id)
            kutu->item(i)->setCheckState(isaretli ? Qt::Checked : Qt::Unchecked);
}

// Exactly the users of the list checked.
inline void Isaretle(QListWidget *kutu, const QList<int> &idler)
{
    for (int i = 0; i < kutu->count(); ++i)
        kutu->item(i)->setCheckState(idler.contains(kutu->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                               : Qt::Unchecked);
}

inline QList<int> Isaretliler(const QListWidget *kutu)
{
    QList<int> idler;
    for (int i = 0; i < kutu->count(); ++i)
        if (kutu->item(i)->checkState() == Qt::Checked)
            idler << kutu->item(i)->data(Qt::UserRole).toInt();
    return idler;
}

} // namespace KullaniciKutusu
