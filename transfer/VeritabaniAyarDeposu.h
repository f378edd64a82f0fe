#pragma once
#include "platform/db/Database.h"
#include "transfer/Ayarlar.h"

#include <QString>
#include <QStringList>

// The personnel-table link ([PersonelData] of Ayarlar.ini) and what its window lists: the
// databases of a server, the tables of a database, the columns of a table. Each listing opens
// a connection of its own, never the program's.
namespace rl {

enum VeritabaniSecimModu { SunucuSecimi = 0, TabloSecimi = 1, AlanSecimi = 2 };

class VeritabaniAyarDeposu
{
public:
    // Mode 0: "Show Databases" (connected to the server's "mysql" database); mode 1: "Show
    // Tables" of `baglanti`'s database; mode 2: the columns of `tablo`. The first column of each
    // row. False when the server does not answer or `tablo` is not a plain name.
    static bool Listele(const DbSettings &baglanti, int mod, const QString &tablo, QStringList *liste,
                        QString *hata = nullptr);
    // Writes the link into [PersonelData] of `dosya` (the file then readable by its owner only:
    // it holds a password). Table and column names must be plain names.
    static bool Kaydet(const QString &dosya, const tPersonelData &link, QString *hata = nullptr);
};

} // namespace rl
