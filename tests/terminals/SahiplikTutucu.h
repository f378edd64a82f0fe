#pragma once
// The imports' claims of persons on a single server, as on a cluster.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"
#include "tests/terminals/IslemTutucu.h"

// While it lives, the imports claim their persons here too, and a lock is waited for 1 s only on
// `db`, so that a batch meeting a held claim is undone and runs again soon.
class SahiplikAcik
{
public:
    explicit SahiplikAcik(QSqlDatabase db) : m_db(db)
    {
        SahiplikKipiniAyarla(SahiplikKipi::Her);
        m_hazir = SahiplikTablosunuKur(db, &m_hata) &&
                  Db::exec(db, QStringLiteral("set session innodb_lock_wait_timeout=1"), {}, &m_hata);
    }
    ~SahiplikAcik()
    {
        SahiplikKipiniAyarla(SahiplikKipi::Otomatik);
        Db::exec(m_db, QStringLiteral("set session innodb_lock_wait_timeout=50"));
    }
    // Empty when ready.
    QString hata() const { return m_hazir ? QString() : m_hata; }

private:
    QSqlDatabase m_db;
    bool m_hazir = false;
    QString m_hata;
};

// Another node's batch as this server sees it: a transaction of its own that holds the import
// claim of one person (KisileriSahiplen) for a while and then commits.
class SahiplikTutucu : public IslemTutucu
{
public:
    SahiplikTutucu(QSqlDatabase ana, SahiplikTuru tur, qint64 kisi, int tutmaMs)
        : IslemTutucu(
              ana, [=](QSqlDatabase d, QString *e) { return KisileriSahiplen(d, tur, {kisi}, e); }, tutmaMs,
              QStringLiteral("sahiplik_tutucu"))
    {}
};
