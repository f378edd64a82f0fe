#pragma once
#include "platform/files/TextFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

// A text file that two programs read and rewrite (the transfer file, the daily backup file).
// Whoever rewrites it holds an exclusive lock for the whole read-modify-write: the lock file
// is the file's own path followed by ".lock", created exclusively and holding the owner's
// process id, host and program name (QLockFile's format); a lock whose owner process is gone
// is stale and taken over. The new content is written to a temporary file beside it and
// renamed over the old one, so a reader sees the old or the new file, never half of one.
class SharedFileLock
{
public:
    explicit SharedFileLock(const QString &file);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock &) = delete;
    SharedFileLock &operator=(const SharedFileLock &) = delete;

    // Waits up to timeoutMs for the lock; false when another owner still holds it, or at once
    // when the lock file cannot be created at all (no such folder, no right to it).
    bool lock(int timeoutMs);
    // The same, calling `whileWaiting` between the looks at the lock (every few ms), so that a
    // window stays painted and a progress bar moves while the other program finishes.
    bool lock(int timeoutMs, const std::function<void()> &whileWaiting);
    void unlock();
    bool isLocked() const;
    // After a failed lock(): false when no lock file could be made at all, true when another
    // owner held the file.
    bool heldByOther() const;

    static QString lockPath(const QString &file);

private:
    std::unique_ptr<QLockFile> m_lock;
};
