/*
 * Keeps one armed point and one watcher behind a mutex, with an atomic flag that lets pass()
 * return after a single relaxed load when neither is set. arm, disarm and setWatcher change that
 * state and recompute the flag under the lock. pass() counts matching passes and then either kills
 * the process or waits on a marker file.
 */
#include "platform/hooks/KillPoint.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <csignal>
#include <unistd.h>

namespace KillPoint {

namespace {

struct Armed {
    QByteArray name;
    int nth = 1;
    bool wait = false;
    // Passes through `name` counted since the last arm().
    int passes = 0;
};

QMutex s_mutex;
Armed s_armed;
std::function<void(const char *)> s_watcher;
// Set while a point is armed or watched: the shipped programs never take the mutex.
std::atomic<bool> s_active{false};

void updateActive()
{
    s_active = !s_armed.name.isEmpty() || bool(s_watcher);
}

} // namespace

void arm(const QByteArray &name, int nth, bool wait)
{
    QMutexLocker lock(&s_mutex);
    // An nth below 1 becomes 1, and the count restarts at zero.
    s_armed = Armed{name, qMax(1, nth), wait, 0};
    updateActive();
}

void armFromText(const QByteArray &text)
{
    const QByteArrayList p = text.split(':');
    if (p.value(0).isEmpty())
        return;
    // "kayit:2:bekle" arms kayit at its second pass with waiting; "kayit" alone gives toInt of an
    // empty field, 0, which arm raises to 1.
    arm(p.value(0), p.value(1).toInt(), p.value(2) == "bekle");
}

void disarm()
{
    QMutexLocker lock(&s_mutex);
    s_armed = Armed();
    updateActive();
}

void setWatcher(std::function<void(const char *)> watcher)
{
    QMutexLocker lock(&s_mutex);
    s_watcher = std::move(watcher);
    updateActive();
}

void pass(const char *name)
{
    if (!s_active.load(std::memory_order_relaxed))
        return;
    std::function<void(const char *)> watcher;
    bool stop = false, wait = false;
    {
        QMutexLocker lock(&s_mutex);
        watcher = s_watcher;
        // Uses == rather than >=: with nth 3 only the third pass stops, and later passes go on.
        if (!s_armed.name.isEmpty() && s_armed.name == name && ++s_armed.passes == s_armed.nth) {
            stop = true;
            wait = s_armed.wait;
        }
    }
    // Called after the lock is released, so the watcher may arm or disarm without deadlocking on
    // the mutex.
    if (watcher)
        watcher(name);
    if (!stop)
        return;
    if (!wait) {
        ::kill(::getpid(), SIGKILL);
        return;
    }
    const QString marker = ProgramFolder::file(QStringLiteral("kesme-") + QString::fromLatin1(name));
    saveFileAtomically(marker, QByteArray());
    // Polls every 10 ms for at most 120000 ms, then goes on even if the marker is still there.
    const QDeadlineTimer limit(120000);
    while (QFileInfo::exists(marker) && !limit.hasExpired())
        QThread::msleep(10);
}

} // namespace KillPoint
