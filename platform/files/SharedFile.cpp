#include "platform/files/SharedFile.h"

#include <QLockFile>
#include <QSaveFile>

SharedFileLock::SharedFileLock(const QString &file) : m_lock(std::make_unique<QLockFile>(lockPath(file)))
{
    // Only a dead owner makes a lock stale: an import may hold it for minutes.
    m_lock->setStaleLockTime(0);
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
