#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files that hold persons' punches (transfer files, daily backups, the transfer program's
// journal): written so that a crash never leaves half a file, created readable by their owner
// only, read back line by line the same way by both programs, and every failure told with the
// file's name and the system's reason.

// The system's reason for a failed file operation, in words ("diskte yer kalmadı", "erişim izni
// yok", ...), from the C library's error number.
QString systemReason(int errorNumber);
// "<path>: <reason>".
QString fileError(const QString &path, int errorNumber);

// The lines of a text: LF, CR LF and a lone CR each end a line; the text after the last line
// break is a line when it is not empty. Lines are not trimmed.
QStringList splitTextLines(const QString &text);

// Appends the number in decimal, zero-padded to `width` digits (a longer one whole, a negative
// one with its sign first), as the lines of punch files write their numbers; no QString is made.
void appendPaddedNumber(QByteArray &out, qint64 number, int width = 0);

// The whole file; false with "<path>: <reason>".
bool readFile(const QString &path, QByteArray *content, QString *error = nullptr);

// Creates the folder and its parents when missing; false with "<folder>: <reason>".
bool makeFolder(const QString &folder, QString *error = nullptr);

// Who may read a file the programs write. Every file is created readable and writable by its
// owner only (0600), from the moment it exists: no other local user ever sees it half-written or
// whole. Files that hold personal data or secrets (backups, settings with passwords, punches,
// mail drafts) are written OwnerOnly, which also takes the rights of others away from an older
// file of the same name.
enum class FileAccess {
    KeepExisting, // a file that exists keeps its permissions
    OwnerOnly,    // the file is owner-only afterwards, whatever it was before
};

// Replaces `path` with `content` atomically: a temporary file beside it is written, flushed to
// the disk and renamed over the old one, so a reader sees the old or the new file, never half of
// one. A new file is owner-only; an existing one keeps its permissions unless `access` says
// OwnerOnly. The folder must exist. False with "<path>: <reason>" when anything fails; the old
// file is then untouched.
bool saveFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr,
                        FileAccess access = FileAccess::KeepExisting);

// For a file that an outside program fills (a database dump): `path` is created empty and
// owner-only, after an older file of the name is removed. The program truncates and writes it,
// which keeps the mode. False with "<path>: <reason>".
bool createOwnerOnlyFile(const QString &path, QString *error = nullptr);

// Puts the finished file `from` in place of `to` at once: `from` is flushed to the disk, renamed
// over `to` and the folder flushed, so `to` is the old or the new whole file, also after a crash.
// Both must lie in one folder (one file system). False with "<to>: <reason>"; `to` is untouched.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// An existing file made owner-only; true when there is no such file.
bool restrictToOwner(const QString &path, QString *error = nullptr);

// A file that only grows, one line at a time: each line goes to the system in one write, so a
// program killed right after append() has the line on disk; sync() flushes it to the disk itself.
// A new file is readable by its owner only (see FileAccess).
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    bool open(const QString &path, FileAccess access = FileAccess::KeepExisting);
    bool isOpen() const { return m_fd >= 0; }
    // `line` without its line feed.
    bool append(const QByteArray &line);
    bool sync();
    // An exclusive lock on the file, held until close() (or the program's end): false when
    // another open file holds it.
    bool tryLock();
    void close();
    QString path() const { return m_path; }
    // The last failure as "<path>: <reason>".
    QString error() const { return m_error; }

private:
    bool fail(int errorNumber);
    int m_fd = -1;
    QString m_path;
    QString m_error;
};
