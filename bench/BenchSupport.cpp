#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

long peakMemoryKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

qint64 sessionQuestions(QSqlDatabase db)
{
    QSqlQuery q(db);
    Db::exec(db, QStringLiteral("show session status like 'Questions'"), {}, nullptr, &q);
    return q.next() ? q.value(1).toLongLong() : 0;
}

double selectOneMicros(QSqlDatabase db)
{
    constexpr int n = 500;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        q.exec();
        q.next();
    }
    return double(t.nsecsElapsed()) / 1000.0 / n;
}
