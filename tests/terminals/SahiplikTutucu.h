#pragma once
// The imports' claims of persons on a single server, as on a cluster.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"

#include <QThread>
#include <atomic>
#include <thread>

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
class SahiplikTutucu
{
public:
    SahiplikTutucu(QSqlDatabase ana, SahiplikTuru tur, qint64 kisi, int tutmaMs)
    {
        m_is = std::thread([=, this] {
            const QString ad = QStringLiteral("sahiplik_tutucu");
            QString e;
            bool ok = Db::openCopy(ana, ad, &e);
            {
                QSqlDatabase d = Db::connection(ad);
                ok = ok && Db::begin(d, &e) && KisileriSahiplen(d, tur, {kisi}, &e);
                m_hata = e;
                m_durum = ok ? 1 : -1;
                if (ok) {
                    QThread::msleep(tutmaMs);
                    Db::commit(d);
                }
            }
            Db::close(ad);
        });
        while (!m_durum)
            QThread::msleep(10);
    }
    ~SahiplikTutucu() { m_is.join(); }
    // Empty once the claim is held.
    QString hata() const { return m_durum > 0 ? QString() : m_hata; }

private:
    std::thread m_is;
    std::atomic<int> m_durum{0};
    QString m_hata;
};
