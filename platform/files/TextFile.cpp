/*
 * Wraps POSIX calls behind the Qt-facing helpers declared in TextFile.h. Each function turns a
 * path into its native bytes and works on raw descriptors; on failure it keeps errno and turns it
 * into "<path>: <reason>" through fileError and systemReason. saveFileAtomically and replaceFile
 * share one sequence: write or flush the file, rename it into place, then fsync the folder through
 * syncFolder. AppendFile holds one descriptor from open() to close() and records its last failure
 * in m_error instead of an out-parameter.
 */
#include "platform/files/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode 0600, used both as the creation mode and as the target of fchmod/chmod, so the umask can
// only narrow it.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Loops because write may take fewer bytes than asked; EINTR retries without advancing. On any
// other error errno goes to *errorNumber, and the bytes already written stay in the file.
bool writeAll(int fd, const char *data, qint64 size, int *errorNumber)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errorNumber = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A rename is on the disk only once its folder is.
void syncFolder(const QString &folder)
{
    // A folder that cannot be opened or synced is passed over: the rename has already happened,
    // and only its durability is at stake.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("diskte yer kalmadı");
    case EDQUOT:
        return QStringLiteral("disk kotası doldu");
    case EACCES:
    case EPERM:
        return QStringLiteral("erişim izni yok");
    case EROFS:
        return QStringLiteral("disk yalnızca okunabilir");
    case ENOENT:
        return QStringLiteral("dosya ya da klasör yok");
    case ENOTDIR:
        return QStringLiteral("yolun bir parçası klasör değil");
    case EISDIR:
        return QStringLiteral("bu bir klasör");
    case EEXIST:
        return QStringLiteral("aynı adla bir dosya var");
    case EFBIG:
        return QStringLiteral("dosya izin verilenden büyük");
    case ENAMETOOLONG:
        return QStringLiteral("dosya adı çok uzun");
    case EIO:
        return QStringLiteral("disk okuma ya da yazma hatası");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("açık dosya sınırına ulaşıldı");
    // Any other number is reported as its raw value plus strerror's text, read in the local
    // encoding.
    default:
        return QStringLiteral("sistem hatası %1 (%2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(strerror(errorNumber)));
    }
}

QString fileError(const QString &path, int errorNumber)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), systemReason(errorNumber));
}

QStringList splitTextLines(const QString &text)
{
    // Static, so the pattern is compiled once; "\r\n" is listed first so that a CR LF pair counts
    // as one break, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Example: "a\r\nb\n" splits into "a", "b", "" and the trailing empty piece is dropped;
    // "a\n\n" keeps one empty line, since only the last piece is removed.
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void appendPaddedNumber(QByteArray &out, qint64 number, int width)
{
    char digits[24];
    int n = 0;
    const bool negative = number < 0;
    // Negates through number + 1 so that the most negative qint64 does not overflow. Example: -5
    // with width 4 gives u = 5 and one digit, then "-", two zeros and "5", making "-005"; the sign
    // counts toward the width.
    quint64 u = negative ? quint64(-(number + 1)) + 1 : quint64(number);
    // A do-while, so zero still yields the single digit "0".
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        out += '-';
    for (int i = n + (negative ? 1 : 0); i < width; ++i)
        out += '0';
    while (n)
        out += digits[--n];
}

bool readFile(const QString &path, QByteArray *content, QString *error)
{
    content->clear();
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    int err = 0;
    if (fd >= 0) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                content->append(buffer, n);
                continue;
            }
            // EINTR retries the read; n == 0 is end of file and leaves err at 0.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                err = errno;
            break;
        }
        ::close(fd);
    } else {
        err = errno;
    }
    if (err == 0)
        return true;
    // Data read before an error is discarded, so callers see an empty buffer along with false.
    content->clear();
    if (error)
        *error = fileError(path, err);
    return false;
}

bool makeFolder(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    // Walk down from the first missing component, so that the reason is the real one.
    QStringList missing;
    // Example: for /a/b/c with only /a present, the loop collects "b" and "c" and stops at /a, so
    // mkdir reports the error of the first step that is really missing. The walk stops at the
    // root.
    QString existing = QDir::cleanPath(info.absoluteFilePath());
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        missing.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    QString path = existing;
    for (const QString &part : std::as_const(missing)) {
        path = QDir(path).filePath(part);
        // EEXIST is accepted, so a folder created meanwhile by another process is not a failure;
        // mode 0777 is narrowed by the umask.
        if (::mkdir(native(path).constData(), 0777) != 0 && errno != EEXIST) {
            if (error)
                *error = fileError(path, errno);
            return false;
        }
    }
    // Catches a path that exists as a file: nothing was missing, so no mkdir ran, yet it is not a
    // folder.
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = fileError(folder, ENOTDIR);
        return false;
    }
    return true;
}

bool saveFileAtomically(const QString &path, const QByteArray &content, QString *error, FileAccess access)
{
    const QFileInfo info(path);
    // The temporary name sits beside the target, which keeps the later rename within one file
    // system.
    QByteArray temp = native(info.absoluteFilePath()) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // made readable by its owner only
    int err = 0;
    const auto fail = [&](const QString &where) {
        if (error)
            *error = fileError(where, err);
        return false;
    };
    if (fd < 0) {
        err = errno;
        return fail(path);
    }
    struct stat old {
    };
    // Only KeepExisting with an existing file copies the old mode. A new file, or OwnerOnly, keeps
    // mkostemp's owner-only mode, which the rename then carries to `path`.
    const bool keep = access == FileAccess::KeepExisting && ::stat(native(path).constData(), &old) == 0;
    // Each failing step stores errno through the comma expression and yields false, which skips
    // the steps after it.
    bool ok = (!keep || ::fchmod(fd, old.st_mode & 07777) == 0 || (err = errno, false)) &&
              writeAll(fd, content.constData(), content.size(), &err) && (::fsync(fd) == 0 || (err = errno, false));
    // A close error counts only when every earlier step succeeded, so the first error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temp.constData(), native(path).constData()) != 0) {
        err = errno;
        ok = false;
    }
    // The temporary file is removed on every failure, leaving `path` as it was.
    if (!ok) {
        ::unlink(temp.constData());
        return fail(path);
    }
    syncFolder(info.absolutePath());
    return true;
}

bool createOwnerOnlyFile(const QString &path, QString *error)
{
    const QByteArray name = native(path);
    // Removing any old file first lets O_EXCL succeed; a file that is already absent is fine.
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        if (error)
            *error = fileError(path, errno);
        return false;
    }
    // O_EXCL: the file is ours from its first moment, not one that someone slipped in meanwhile.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    // Because of O_NOFOLLOW, a symbolic link at `path` makes the open fail instead of being
    // followed.
    if (fd < 0) {
        if (error)
            *error = fileError(path, errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    int err = 0;
    const int fd = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    // The file is opened read-only only to fsync its data before the rename; every error is
    // reported under `to`, not `from`.
    if (fd < 0 || ::fsync(fd) != 0)
        err = errno;
    if (fd >= 0)
        ::close(fd);
    if (err == 0 && ::rename(native(from).constData(), native(to).constData()) != 0)
        err = errno;
    if (err != 0) {
        if (error)
            *error = fileError(to, err);
        return false;
    }
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool restrictToOwner(const QString &path, QString *error)
{
    struct stat st {
    };
    int err = 0;
    // A missing file is not an error, so err is reset to 0; chmod is skipped when the mode is
    // already 0600.
    if (::stat(native(path).constData(), &st) != 0)
        err = errno == ENOENT ? 0 : errno;
    else if ((st.st_mode & 07777) != kOwnerOnly && ::chmod(native(path).constData(), kOwnerOnly) != 0)
        err = errno;
    if (err != 0 && error)
        *error = fileError(path, err);
    return err == 0;
}

AppendFile::~AppendFile()
{
    close();
}

// Returns false so callers can write `return fail(...)`.
bool AppendFile::fail(int errorNumber)
{
    m_error = fileError(m_path, errorNumber);
    return false;
}

bool AppendFile::open(const QString &path, FileAccess access)
{
    // Any earlier descriptor is closed first, so one object can be reopened on another path.
    close();
    m_path = path;
    m_error.clear();
    // O_APPEND places every write at the current end, even with other writers; the creation mode
    // applies only when the file is new.
    m_fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (m_fd < 0)
        return fail(errno);
    if (access == FileAccess::OwnerOnly && ::fchmod(m_fd, kOwnerOnly) != 0) {
        const int err = errno;
        // close() resets m_fd, so isOpen() is false after a failed open.
        close();
        return fail(err);
    }
    syncFolder(QFileInfo(path).absolutePath()); // the new name itself survives a crash
    return true;
}

bool AppendFile::append(const QByteArray &line)
{
    // EBADF stands for "not open" in the stored message.
    if (m_fd < 0)
        return fail(EBADF);
    // One write per line: a line is either whole in the file or not at all.
    QByteArray whole = line;
    whole += '\n';
    int err = 0;
    if (!writeAll(m_fd, whole.constData(), whole.size(), &err))
        return fail(err);
    return true;
}

bool AppendFile::sync()
{
    if (m_fd < 0)
        return fail(EBADF);
    // fdatasync flushes the data and the size needed to read it back, not every metadata field.
    if (::fdatasync(m_fd) != 0)
        return fail(errno);
    return true;
}

bool AppendFile::tryLock()
{
    if (m_fd < 0)
        return fail(EBADF);
    // LOCK_NB returns at once: when the lock is held elsewhere, errno (EWOULDBLOCK) becomes
    // m_error. The lock goes away with the descriptor in close().
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    return fail(errno);
}

void AppendFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset so that a second close(), or the destructor, does not close the number again.
    m_fd = -1;
}
