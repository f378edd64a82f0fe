#pragma once
#include "platform/files/TextFile.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A text file that two programs read and rewrite (the transfer file, the daily backup file).
// Whoever rewrites it holds an exclusive lock for the whole read-modify-write. The lock is the
// file's own path followed by ".lock", held by a lock of the system on it (flock), which the
// system drops when its holder ends or dies: a lock file left behind, empty or naming a dead
// program, is taken over at once. The lock file names its holder from the moment it exists (it is
// written in full and locked under a temporary name, then linked into place): process id, program
// and host, one a line (QLockFile's format, which older versions of the programs wrote and read).
// The new content of the shared file is written to a temporary file beside it and renamed over
// the old one, so a reader sees the old or the new file, never half of one.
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
    bool isLocked() const { return m_fd >= 0; }
    // After a failed lock(): false when no lock file could be made at all, true when another
    // owner held the file.
    bool heldByOther() const { return m_heldByOther; }
    // After a failed lock() of a held file: its holder in words ("Rosterlink, işlem 1234,
    // bilgisayar ofis-1"), or "bilinmeyen bir program" when the lock file does not tell.
    QString holder() const { return m_holder; }
    // After a failed lock() that was no held file: why, as "<path>: <reason>".
    QString error() const { return m_error; }

    static QString lockPath(const QString &file);
    // What this program writes into its lock files.
    static QByteArray ownerText();
    // A lock file's text in words (see holder()).
    static QString describeOwner(const QByteArray &text);

private:
    enum class Attempt { Taken, Held, Failed, Again };
    Attempt tryOnce();
    Attempt takeInPlace();

    QString m_path; // the lock file
    int m_fd = -1;
    bool m_heldByOther = false;
    QString m_holder;
    QString m_error;
};
