/*
 * Lets a later run tell whether a hand-over committed: a note file (a header line, a fresh token,
 * then one line per item) is written before the commit, and the same token is inserted into
 * `teslim_notlari` inside the commit's transaction. `writeNote` and `writeToken` (or `write`) are
 * called before the commit, then `finish` once the files' part is done, or `drop` when the commit
 * is refused. `read` parses a note left behind and asks the table for its token, and `forget`
 * removes both. `blockItems` and `filesHoldBlock` describe a CRLF block by its first line, length
 * and checksum, and check each named file for it.
 */
#include "platform/files/HandOverNote.h"

#include "platform/db/Database.h"
#include "platform/files/PunchJournal.h"
#include "platform/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
const QByteArray kBaslik = "teslim-notu 1";
} // namespace

// An invalid result means the query failed, and `prepare` answers false without trying to create
// the table.
bool HandOverNote::prepare(QSqlDatabase db, QString *error)
{
    // Asked first: on a cluster even a "create ... if not exists" of a table that is there stops
    // every node for a moment.
    const QVariant var = Db::scalar(db,
                                    QStringLiteral("select count(*) from information_schema.tables where "
                                                   "table_schema=database() and table_name='teslim_notlari'"),
                                    {}, error);
    if (!var.isValid())
        return false;
    // When the count shows the table, no DDL runs at all.
    return var.toInt() > 0 ||
           Db::exec(db,
                    QStringLiteral("create table if not exists teslim_notlari (Anahtar char(36) not null primary key, "
                                   "Zaman datetime not null) ENGINE=InnoDB"),
                    {}, error);
}

bool HandOverNote::writeNote(const QStringList &items, QString *error)
{
    // Without braces a UUID string is 36 characters, which is the length `read` requires of the
    // note's second line.
    m_token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Every line ends with a line feed, so splitting the note leaves one empty last element, which
    // `read` drops.
    QByteArray metin = kBaslik + "\n" + m_token.toLatin1() + "\n";
    for (const QString &s : items)
        metin += s.toUtf8() + "\n";
    return saveFileAtomically(m_path, metin, error, FileAccess::OwnerOnly);
}

bool HandOverNote::writeToken(QSqlDatabase db, QString *error)
{
    return Db::exec(db, QStringLiteral("insert into teslim_notlari (Anahtar, Zaman) values (?, now())"), {m_token},
                    error);
}

void HandOverNote::finish(QSqlDatabase db)
{
    // Nothing happens when no note was written or it was already finished or dropped; `forget`'s
    // failure is not reported here.
    if (m_token.isEmpty())
        return;
    Left l;
    l.exists = true;
    l.token = m_token;
    forget(m_path, db, l);
    m_token.clear();
}

void HandOverNote::drop()
{
    // The file is removed only when this object wrote a note, so a note left by an earlier run is
    // never touched.
    if (!m_token.isEmpty())
        QFile::remove(m_path);
    m_token.clear();
}

bool HandOverNote::read(const QString &path, QSqlDatabase db, Left *left, QString *error)
{
    *left = Left();
    // With no note at all, `left` stays default (exists false) and the call still succeeds.
    if (!QFileInfo::exists(path))
        return true;
    QByteArray veri;
    if (!readFile(path, &veri, error))
        return false;
    QList<QByteArray> satirlar = veri.split('\n');
    if (!satirlar.isEmpty() && satirlar.last().isEmpty())
        satirlar.removeLast();
    // `exists` is set before validation, so a damaged note is reported with an empty token and
    // committed false.
    left->exists = true;
    // A note cut while it was written (it is written whole, then renamed into place: only a damaged
    // disk gives one) never reached the commit.
    if (satirlar.size() < 2 || satirlar.at(0) != kBaslik || satirlar.at(1).size() != 36)
        return true;
    left->token = QString::fromLatin1(satirlar.at(1));
    for (qsizetype i = 2; i < satirlar.size(); ++i)
        left->items << QString::fromUtf8(satirlar.at(i));
    // On a cluster the commit may have gone through another node.
    if (!Db::awaitCluster(db, error) || !prepare(db, error))
        return false;
    const QVariant var =
        Db::scalar(db, QStringLiteral("select count(*) from teslim_notlari where Anahtar=?"), {left->token}, error);
    if (!var.isValid())
        return false;
    left->committed = var.toInt() > 0;
    return true;
}

bool HandOverNote::forget(const QString &path, QSqlDatabase db, const Left &left, QString *error)
{
    // The note goes first; if it cannot be removed, the token is kept and false is returned. The
    // token delete's result is ignored.
    if (QFile::exists(path) && !QFile::remove(path)) {
        if (error)
            *error = QStringLiteral("%1: silinemedi").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!left.token.isEmpty())
        Db::exec(db, QStringLiteral("delete from teslim_notlari where Anahtar=?"), {left.token});
    return true;
}

QStringList HandOverNote::blockItems(const QByteArray &block, const QStringList &files)
{
    // Without a CRLF, indexOf gives -1 and left(-1) keeps the whole block. Example: "A\r\nB\r\n"
    // with file f gives "I A" and "D 6 <checksum> f".
    QStringList items{QStringLiteral("I ") + QString::fromUtf8(block.left(block.indexOf("\r\n")))};
    for (const QString &file : files)
        if (!file.isEmpty())
            items << QStringLiteral("D %1 %2 %3").arg(block.size()).arg(journalChecksum(block)).arg(file);
    return items;
}

bool HandOverNote::filesHoldBlock(const QStringList &items)
{
    // The last "I " item wins, and the CRLF removed by `blockItems` is put back.
    QByteArray first;
    for (const QString &k : items)
        if (k.startsWith(QLatin1String("I ")))
            first = k.mid(2).toUtf8() + "\r\n";
    bool named = false;
    for (const QString &k : items) {
        if (!k.startsWith(QLatin1String("D ")))
            continue;
        const QStringList p = k.mid(2).split(QLatin1Char(' '));
        // A first line of two bytes or fewer means no "I " item (or an empty line): nothing can be
        // matched.
        if (p.size() < 3 || first.size() <= 2)
            return false;
        const qsizetype length = p.at(0).toLongLong();
        const quint32 sum = p.at(1).toUInt();
        QByteArray content;
        // The name is everything from the third field on, so a name holding blanks survives.
        if (!readFile(k.mid(2).section(QLatin1Char(' '), 2), &content))
            return false;
        bool found = false;
        // Each occurrence of the first line is tried until one has `length` bytes in the file
        // whose checksum matches.
        for (qsizetype i = content.indexOf(first); i >= 0 && !found; i = content.indexOf(first, i + 1))
            found = i + length <= content.size() && journalChecksum(QByteArrayView(content).sliced(i, length)) == sum;
        if (!found)
            return false;
        named = true;
    }
    // False when no "D " item named a file.
    return named;
}
