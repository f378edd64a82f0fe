#include "platform/files/SharedFile.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>
#include <algorithm>

SharedFileLock::SharedFileLock(const QString &file) : m_lock(std::make_unique<QLockFile>(lockPath(file)))
{
    // A lock of a dead process on this machine is stale at once. One left by a program on
    // another machine (a shared folder) is taken as stale only after an hour: an import
    // may hold the file for minutes, but a crashed one must not stop every later run.
    m_lock->setStaleLockTime(60 * 60 * 1000);
}

SharedFileLock::~SharedFileLock() = default;

bool SharedFileLock::lock(int timeoutMs)
{
    return lock(timeoutMs, {});
}

bool SharedFileLock::lock(int timeoutMs, const std::function<void()> &whileWaiting)
{
    // The other program holds the file for moments: look again often (QLockFile's own wait
    // backs off to seconds between looks), and keep the caller's window alive meanwhile.
    constexpr qint64 kStepMs = 20;
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    for (;;) {
        if (m_lock->tryLock(0))
            return true;
        if (m_lock->error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        if (whileWaiting)
            whileWaiting();
        QThread::msleep(unsigned(std::clamp<qint64>(deadline.remainingTime(), 1, kStepMs)));
    }
}

void SharedFileLock::unlock()
{
    m_lock->unlock();
}

bool SharedFileLock::isLocked() const
{
    return m_lock->isLocked();
}

bool SharedFileLock::heldByOther() const
{
    return m_lock->error() == QLockFile::LockFailedError;
}

QString SharedFileLock::lockPath(const QString &file)
{
    return file + QStringLiteral(".lock");
}
