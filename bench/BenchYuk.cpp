/*
 * Puts load beside a benchmark when it is switched on. One busy shell loop runs per ideal thread,
 * each in its own process, and a worker thread bulk-loads rows over a second connection into a
 * scratch schema named with this process's id. The worker builds its 20,000 rows once, then loops:
 * transaction, bulk insert, commit, with a truncate after every tenth load, until m_dur is set. It
 * then drops the schema and closes its connection. The destructor kills the burners first, then
 * sets m_dur and joins the worker. Any error stops the worker and is kept for hata().
 */
#include "bench/BenchYuk.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

BenchYuk::BenchYuk(const DbSettings &sunucu, bool acik) : m_acik(acik)
{
    if (!acik)
        return;
    // The process id keeps the schema apart from that of any other rvbench run on the same server.
    m_sema = QStringLiteral("rvbench_yuk_%1").arg(QCoreApplication::applicationPid());
    // Burners in processes of their own: the benchmark's CPU figures stay its own.
    const int cekirdek = std::max(1, QThread::idealThreadCount());
    for (int i = 0; i < cekirdek; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        // A burner that fails to start within 5 s is dropped, so the count that tarif() reports is
        // the number actually running.
        if (p->waitForStarted(5000))
            m_yakicilar.push_back(std::move(p));
    }
    // `sunucu` is captured by value, so the thread keeps its own settings after the constructor
    // returns.
    m_isler.emplace_back([this, sunucu] { yukle(sunucu); });
}

BenchYuk::~BenchYuk()
{
    for (auto &p : m_yakicilar) {
        p->kill();
        p->waitForFinished(5000);
    }
    // The worker checks m_dur only between loads, so the join waits for the load in progress to
    // finish.
    m_dur = true;
    for (std::thread &t : m_isler)
        t.join();
}

QString BenchYuk::tarif() const
{
    if (!m_acik)
        return QStringLiteral("no load started by the benchmark");
    return QStringLiteral("load beside it: a second connection looping LOAD DATA of 20,000 rows into %1.yuk, "
                          "and %2 CPU burners (busy shell loops)")
        .arg(m_sema)
        .arg(m_yakicilar.size());
}

QString BenchYuk::hata() const
{
    return m_hata;
}

void BenchYuk::yukle(const DbSettings &sunucu)
{
    const QString ad = QStringLiteral("rvbench_yuk");
    QString e;
    {
        DbSettings s = sunucu;
        // Connects without a default database, because the scratch schema is only created on this
        // connection.
        s.database.clear();
        if (!Db::open(ad, s, &e)) {
            m_hata = e;
            return;
        }
        QSqlDatabase db = Db::connection(ad);
        // A table shaped like the movements, with a secondary index, so that the server's
        // loads do the same kind of work as the import's.
        if (!Db::exec(db, QStringLiteral("create database if not exists `%1`").arg(m_sema), {}, &e) ||
            !Db::exec(db,
                      QStringLiteral("create table `%1`.yuk (id int auto_increment primary key, PersonelID int, "
                                     "Tarih date, GirisSaat time, CikisSaat time, Aciklama varchar(40), "
                                     "key PersonelTarih (PersonelID, Tarih)) engine=InnoDB")
                          .arg(m_sema),
                      {}, &e)) {
            m_hata = e;
        } else {
            Db::BulkRows satirlar({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("GirisSaat"),
                                   QStringLiteral("CikisSaat"), QStringLiteral("Aciklama")});
            for (int i = 0; i < 20000; ++i) {
                // Row i has PersonelID i % 3000 and the date 2024-01-01 plus i % 300 days. Row
                // 4000, for example, gets PersonelID 1000 and the date 2024-04-10.
                satirlar.number(i % 3000).date(QDate(2024, 1, 1).addDays(i % 300)).timeOfDay(8 * 3600 + i % 3600);
                satirlar.timeOfDay(17 * 3600 + i % 3600).text(QStringLiteral("yük satırı"));
                satirlar.endRow();
            }
            const QString tablo = QStringLiteral("`%1`.yuk").arg(m_sema);
            for (int n = 0; !m_dur; ++n) {
                if (!Db::exec(db, QStringLiteral("start transaction"), {}, &e) ||
                    !Db::bulkInsert(db, tablo, satirlar, &e) || !Db::exec(db, QStringLiteral("commit"), {}, &e)) {
                    m_hata = e;
                    break;
                }
                ++m_yuklemeler;
                // Kept at a few hundred thousand rows: emptied now and then, as a scratch table is.
                if (n % 10 == 9 && !Db::exec(db, QStringLiteral("truncate table %1").arg(tablo), {}, &e)) {
                    m_hata = e;
                    break;
                }
            }
        }
        // Runs whether or not creation or a load failed, so the scratch schema does not outlive
        // the run.
        Db::exec(db, QStringLiteral("drop database if exists `%1`").arg(m_sema));
    }
    Db::close(ad);
}

QString yukOrtalamasi()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The first three fields of /proc/loadavg (the 1-, 5- and 15-minute averages), or "?" when the
    // file cannot be read.
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}
