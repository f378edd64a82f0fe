/*
 * Keeps a process-wide table of servers marked silent, keyed by host and port and guarded by a
 * mutex. `mark` records a deadline and `clear` drops it. `check` reports the mark's seconds until
 * the deadline passes, then removes it. An atomic count lets `check` and `clear` skip the lock
 * while nothing is marked.
 */
#include "platform/db/ServerSilence.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <atomic>

namespace Db::Silence {

namespace {

struct Mark {
    QDeadlineTimer until;
    int seconds = 0;
};

QMutex s_mutex;
QHash<QString, Mark> s_marks;
// Marks held: while none is, a statement pays one atomic read and no lock.
std::atomic<int> s_count{0};

QString serverOf(const QSqlDatabase &db)
{
    // The host is lowercased, so every connection to the same host and port shares one mark.
    return db.hostName().toLower() + QLatin1Char(':') + QString::number(db.port());
}

} // namespace

void mark(const QSqlDatabase &db, int seconds)
{
    if (seconds <= 0)
        return;
    QMutexLocker lock(&s_mutex);
    // Marking a server again replaces its mark and restarts the deadline.
    s_marks.insert(serverOf(db), Mark{QDeadlineTimer(qint64(seconds) * 1000), seconds});
    s_count = int(s_marks.size());
}

int check(const QSqlDatabase &db)
{
    if (s_count.load(std::memory_order_relaxed) == 0)
        return 0;
    QMutexLocker lock(&s_mutex);
    const auto it = s_marks.find(serverOf(db));
    if (it == s_marks.end())
        return 0;
    // Expired marks are removed only here, when the server is checked.
    if (it->until.hasExpired()) {
        s_marks.erase(it);
        s_count = int(s_marks.size());
        return 0;
    }
    return it->seconds;
}

void clear(const QSqlDatabase &db)
{
    if (s_count.load(std::memory_order_relaxed) == 0)
        return;
    QMutexLocker lock(&s_mutex);
    s_marks.remove(serverOf(db));
    s_count = int(s_marks.size());
}

} // namespace Db::Silence
