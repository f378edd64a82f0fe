/*
 * Keeps the person claims of imports in the `aktarim_sahipligi` table. The table is made only when
 * a catalogue query finds it missing. Persons are claimed in sorted, deduplicated statements of at
 * most 500 rows, each an insert that bumps Surum on a duplicate key. The claim mode is held
 * process-wide and read by SahiplikHazirla, which skips claims only in Hic.
 */
#include "terminals/KumeSahipligi.h"

#include "platform/db/Database.h"

#include <QStringList>
#include <algorithm>
#include <atomic>

namespace {
constexpr int kListe = 500; // persons a statement
// The mode is atomic, so it can be set and read from different threads without a data race.
std::atomic<SahiplikKipi> g_kip{SahiplikKipi::Otomatik};
} // namespace

void SahiplikKipiniAyarla(SahiplikKipi kip) { g_kip = kip; }

bool SahiplikTablosunuKur(QSqlDatabase db, QString *hata)
{
    // Asked first: on a cluster even a "create ... if not exists" of a table that is there stops
    // every node for a moment while it replicates.
    const QVariant var = Db::scalar(db,
                                    QStringLiteral("select count(*) from information_schema.tables where "
                                                   "table_schema=database() and table_name='aktarim_sahipligi'"),
                                    {}, hata);
    // An invalid value means the catalogue query failed; its error is already in `hata`.
    if (!var.isValid())
        return false;
    if (var.toInt() > 0)
        return true;
    return Db::exec(db,
                    QStringLiteral("create table if not exists aktarim_sahipligi (Tur tinyint(4) not null, "
                                   "PersonelID int(11) not null, Surum bigint not null default 0, "
                                   "primary key (Tur, PersonelID)) ENGINE=InnoDB"),
                    {}, hata);
}

bool KisileriSahiplen(QSqlDatabase db, SahiplikTuru tur, QList<qint64> kisiler, QString *hata)
{
    std::sort(kisiler.begin(), kisiler.end());
    // Each person appears once, so a statement never names the same row twice.
    kisiler.erase(std::unique(kisiler.begin(), kisiler.end()), kisiler.end());
    for (qsizetype i = 0; i < kisiler.size(); i += kListe) {
        QStringList satirlar;
        for (qint64 k : kisiler.mid(i, kListe))
            satirlar << QStringLiteral("(%1,%2,1)").arg(int(tur)).arg(k);
        if (!Db::exec(db,
                      QStringLiteral("insert into aktarim_sahipligi (Tur, PersonelID, Surum) values %1 "
                                     "on duplicate key update Surum=Surum+1")
                          .arg(satirlar.join(QLatin1Char(','))),
                      {}, hata))
            return false;
    }
    return true;
}

bool SahiplikHazirla(QSqlDatabase db, bool *sahiplen, QString *hata)
{
    *sahiplen = g_kip.load() != SahiplikKipi::Hic;
    // In Hic this returns true without touching the table.
    return !*sahiplen || SahiplikTablosunuKur(db, hata);
}
