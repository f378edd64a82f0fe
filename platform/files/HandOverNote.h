#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A hand-over whose punches are committed into a table while files (the journals they came from,
// the transfer file they were read back from) still hold them until those files are changed after
// the commit. A run killed between the commit and the files' change must neither hand the punches
// over again nor lose them: before the commit a note beside the files names a fresh token and what
// the files still hold, and the token is written where the commit keeps it (the hand-over's own
// transaction, table `teslim_notlari`). A later run that finds the note asks the database for its
// token: there, the hand-over committed and the files' part is finished now; not there, it never
// committed and the files are taken as they are.
class HandOverNote
{
public:
    // What a run that ended left behind.
    struct Left {
        bool exists = false;
        bool committed = false; // its token is in the database: the punches were handed over
        QString token;
        QStringList items; // what the files still held (lines, journal names), in the note's order
    };

    explicit HandOverNote(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // The table of the tokens, made when missing; outside any transaction (it would end one).
    static bool prepare(QSqlDatabase db, QString *error = nullptr);
    // Before the commit: a new token and `items` on the disk (flushed), then the token written on
    // `db`, in the transaction that hands the punches over. Run again when the transaction is.
    bool write(QSqlDatabase db, const QStringList &items, QString *error = nullptr)
    {
        return writeNote(items, error) && writeToken(db, error);
    }
    // The two halves, for a hand-over whose commit is a file's change: the note before it, the
    // token once it is done.
    bool writeNote(const QStringList &items, QString *error = nullptr);
    bool writeToken(QSqlDatabase db, QString *error = nullptr);
    // The files' part is done: the note goes, then its token (a token left behind costs nothing).
    void finish(QSqlDatabase db);
    // A commit refused: the note goes (its token never reached the database).
    void drop();

    // The note a run that ended left at `path`; false when it cannot be read or the database not
    // asked (the caller then hands nothing over).
    static bool read(const QString &path, QSqlDatabase db, Left *left, QString *error = nullptr);
    // The note and its token go once the files' part of a committed hand-over is done, or the
    // note of one that never committed is seen.
    static bool forget(const QString &path, QSqlDatabase db, const Left &left, QString *error = nullptr);

    // For a hand-over whose commit is lines appended to files: the items naming the block of
    // lines (CRLF-ended) each of `files` gets ("I <first line>", "D <length> <checksum> <file>"; an
    // empty name is skipped), and whether every file they name holds it (false when none is
    // named). A run killed after the lines went, before its token, is known by it.
    static QStringList blockItems(const QByteArray &block, const QStringList &files);
    static bool filesHoldBlock(const QStringList &items);
    // Whether the hand-over of a note left behind went through.
    static bool handedOver(const Left &left) { return left.committed || filesHoldBlock(left.items); }

private:
    QString m_path;
    QString m_token;
};
