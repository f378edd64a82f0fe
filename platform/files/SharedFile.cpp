#include "platform/files/SharedFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Readable by all: a program of another user must be able to open it to ask for the lock.
constexpr mode_t kLockMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
const QString kTempMark = QStringLiteral(".tmp-");

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeWhole(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QByteArray readWhole(int fd)
{
    QByteArray data;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || data.size() > 4096)
            return data;
        data.append(buffer, n);
    }
}

// The open file is the one the path names now (not one that was removed or replaced meanwhile).
bool stillAt(int fd, const QByteArray &path)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool tryFlock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Temporary lock files of programs killed in the instant before they were linked into place:
// nobody holds them any more.
void removeLeftTemps(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({info.fileName() + kTempMark + QStringLiteral("*")}, QDir::Files)) {
        const QByteArray path = native(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (tryFlock(fd) && stillAt(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

SharedFileLock::SharedFileLock(const QString &file) : m_path(lockPath(file)) {}

SharedFileLock::~SharedFileLock()
{
    unlock();
}

QString SharedFileLock::lockPath(const QString &file)
{
    return file + QStringLiteral(".lock");
}

QByteArray SharedFileLock::ownerText()
{
    // QLockFile's lines: process id, program, host, machine and boot ids.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return QByteArray::number(qint64(::getpid())) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

QString SharedFileLock::describeOwner(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return QStringLiteral("bilinmeyen bir program");
    const QString program = QString::fromUtf8(lines.value(1)).trimmed();
    const QString host = QString::fromUtf8(lines.value(2)).trimmed();
    QString s = program.isEmpty() ? QStringLiteral("bir program") : program;
    s += QStringLiteral(", işlem %1").arg(pid);
    if (!host.isEmpty())
        s += QStringLiteral(", bilgisayar %1").arg(host);
    return s;
}

SharedFileLock::Attempt SharedFileLock::tryOnce()
{
    static std::atomic<int> counter{0};
    const QByteArray path = native(m_path);
    const QByteArray temp =
        path + native(kTempMark) + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);

    // Our lock, whole and held, under a name nobody waits for.
    const int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLockMode);
    if (fd < 0) {
        m_error = fileError(m_path, errno);
        return Attempt::Failed;
    }
    const auto failed = [&](int err) {
        ::unlink(temp.constData());
        ::close(fd);
        m_error = fileError(m_path, err);
        return Attempt::Failed;
    };
    // Held before it has content. Only a program clearing temporary files left behind can hold it
    // first (it took it for one of them in that instant, and removes it): anew.
    if (!tryFlock(fd)) {
        ::close(fd);
        return Attempt::Again;
    }
    if (!writeWhole(fd, ownerText()))
        return failed(errno);

    for (int round = 0; round < 100; ++round) {
        if (::link(temp.constData(), path.constData()) == 0) {
            ::unlink(temp.constData());
            m_fd = fd;
            return Attempt::Taken;
        }
        const int linkError = errno;
        if (linkError == ENOENT) {
            // Our temporary file went (taken for one left behind before we held it): anew.
            ::close(fd);
            return Attempt::Again;
        }
        if (linkError == EPERM || linkError == ENOTSUP || linkError == EOPNOTSUPP) {
            // A file system without hard links: the lock file is taken where it is.
            ::unlink(temp.constData());
            ::close(fd);
            return takeInPlace();
        }
        if (linkError != EEXIST)
            return failed(linkError);
        const int old = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (old < 0) {
            if (errno == ENOENT)
                continue; // its holder just let go
            return failed(errno);
        }
        if (!tryFlock(old)) {
            // A live program holds it.
            m_holder = describeOwner(readWhole(old));
            ::close(old);
            ::unlink(temp.constData());
            ::close(fd);
            m_heldByOther = true;
            return Attempt::Held;
        }
        if (!stillAt(old, path)) {
            ::close(old); // replaced meanwhile: look again
            continue;
        }
        // Nobody holds it: left empty or by a program that died. Ours, whole and held, takes its
        // place in one step; a program that opened the old one finds it replaced.
        const bool placed = ::rename(temp.constData(), path.constData()) == 0;
        const int err = errno;
        ::close(old);
        if (!placed && err == ENOENT) {
            ::close(fd);
            return Attempt::Again;
        }
        if (!placed)
            return failed(err);
        m_fd = fd;
        return Attempt::Taken;
    }
    // Others took and let go of it all the while: look again.
    ::unlink(temp.constData());
    ::close(fd);
    return Attempt::Again;
}

SharedFileLock::Attempt SharedFileLock::takeInPlace()
{
    const QByteArray path = native(m_path);
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockMode);
        if (fd < 0) {
            m_error = fileError(m_path, errno);
            return Attempt::Failed;
        }
        if (!tryFlock(fd)) {
            m_holder = describeOwner(readWhole(fd));
            ::close(fd);
            m_heldByOther = true;
            return Attempt::Held;
        }
        if (!stillAt(fd, path)) {
            ::close(fd);
            continue;
        }
        const QByteArray owner = ownerText();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) != owner.size()) {
            m_error = fileError(m_path, errno);
            ::unlink(path.constData());
            ::close(fd);
            return Attempt::Failed;
        }
        m_fd = fd;
        return Attempt::Taken;
    }
    m_error = fileError(m_path, EAGAIN);
    return Attempt::Failed;
}

bool SharedFileLock::lock(int timeoutMs)
{
    return lock(timeoutMs, {});
}

bool SharedFileLock::lock(int timeoutMs, const std::function<void()> &whileWaiting)
{
    if (m_fd >= 0)
        return true;
    // The other program holds the file for moments: look again often, and keep the caller's
    // window alive meanwhile.
    constexpr qint64 kStepMs = 20;
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    removeLeftTemps(m_path);
    int again = 0;
    for (;;) {
        m_heldByOther = false;
        m_holder.clear();
        m_error.clear();
        switch (tryOnce()) {
        case Attempt::Taken:
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Again:
            // Not held, only busy: a few looks more even when no wait was asked for.
            if (!deadline.hasExpired() || ++again < 20)
                continue;
            m_heldByOther = true;
            return false;
        case Attempt::Held:
            break;
        }
        if (deadline.hasExpired())
            return false;
        if (whileWaiting)
            whileWaiting();
        QThread::msleep(unsigned(std::clamp<qint64>(deadline.remainingTime(), 1, kStepMs)));
    }
}

void SharedFileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that the next owner makes a new one; a waiter that opened
    // this one finds it gone and looks again.
    const QByteArray path = native(m_path);
    if (stillAt(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
