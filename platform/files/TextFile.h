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

// Replaces `path` with `content` atomically: a temporary file beside it is written, flushed to
// the disk and renamed over the old one, so a reader sees the old or the new file, never half of
// one. A file that exists keeps its permissions; a new one is readable by its owner only. The
// folder must exist. False with "<path>: <reason>" when anything fails; the old file is then
// untouched.
bool saveFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr);

// A file that only grows, one line at a time: each line goes to the system in one write, so a
// program killed right after append() has the line on disk; sync() flushes it to the disk itself.
// A new file is readable by its owner only.
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    bool open(const QString &path);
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
