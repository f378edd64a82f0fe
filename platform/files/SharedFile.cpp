#include "platform/files/SharedFile.h"

#include <QLockFile>
#include <QSaveFile>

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
    return m_lock->tryLock(timeoutMs);
}

void SharedFileLock::unlock()
{
    m_lock->unlock();
}

bool SharedFileLock::isLocked() const
{
    return m_lock->isLocked();
}

QString SharedFileLock::lockPath(const QString &file)
{
    return file + QStringLiteral(".lock");
}

bool saveFileAtomically(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}
