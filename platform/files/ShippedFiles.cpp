#include "platform/files/ShippedFiles.h"

#include "platform/files/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>

namespace ShippedFiles {

namespace {

QByteArray checksum(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool readAll(const QString &path, QByteArray *content)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *content = f.readAll();
    return true;
}

bool writeAll(const QString &path, const QByteArray &content, QString *error)
{
    // A program reading the file meanwhile sees the old content or the new, never half of it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// "checksum relative/path" per line, as written by writeRecord.
QHash<QString, QByteArray> readRecord(const QString &path)
{
    QHash<QString, QByteArray> record;
    QByteArray content;
    if (!readAll(path, &content))
        return record;
    for (const QByteArray &line : content.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            record.insert(QString::fromUtf8(line.mid(space + 1)), line.left(space));
    }
    return record;
}

QByteArray recordText(const QHash<QString, QByteArray> &record)
{
    QStringList paths = record.keys();
    paths.sort();
    QByteArray out;
    for (const QString &p : paths)
        out += record.value(p) + ' ' + p.toUtf8() + '\n';
    return out;
}

bool makeFolder(const QString &path, QString *error)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QStringLiteral("%1 klasörü oluşturulamadı.").arg(path);
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace

bool update(const QString &folder, const QString &shipped, const QList<Link> &links, QString *error)
{
    if (!makeFolder(folder, error))
        return false;
    // Both programs may start at the same moment (the transfer program from a timer).
    QLockFile lock(QDir(folder).filePath(QStringLiteral(".shipped-files.lock")));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(30000)) {
        if (error)
            *error = QStringLiteral("%1 klasörü başka bir program tarafından hazırlanıyor.").arg(folder);
        return false;
    }

    const QString recordPath = QDir(folder).filePath(QString::fromLatin1(RecordName));
    const QHash<QString, QByteArray> before = readRecord(recordPath);
    QHash<QString, QByteArray> after = before;

    const QDir shippedDir(shipped);
    QDirIterator it(shipped, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString rel = shippedDir.relativeFilePath(source);
        // Existing files and folders are matched without regard to case, as the programs do.
        const QString target = ProgramFolder::resolve(folder, rel);
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            if (!before.contains(rel + QLatin1Char('/')) && !makeFolder(target, error))
                return false;
            after.insert(rel + QLatin1Char('/'), QByteArrayLiteral("folder"));
            continue;
        }
        QByteArray content;
        if (!readAll(source, &content)) {
            if (error)
                *error = QStringLiteral("%1 okunamadı.").arg(source);
            return false;
        }
        const QByteArray sum = checksum(content);
        const QFileInfo present(target);
        if (!present.exists()) {
            if (before.contains(rel))
                continue; // shipped before and deleted by the office: it stays deleted
            if (!makeFolder(present.absolutePath(), error) || !writeAll(target, content, error))
                return false;
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            after.insert(rel, sum);
            continue;
        }
        if (!present.isFile())
            continue;
        QByteArray current;
        if (!readAll(target, &current))
            continue;
        const QByteArray currentSum = checksum(current);
        if (currentSum == sum) {
            after.insert(rel, sum);
        } else if (before.value(rel) == currentSum) {
            // The copy is still the one shipped before: the new one takes its place.
            if (!writeAll(target, content, error))
                return false;
            after.insert(rel, sum);
        }
        // Otherwise the office changed it (or had a file of that name): it is kept as it is.
    }

    for (const Link &l : links) {
        const QString path = QDir(folder).filePath(l.path);
        const QString linkTarget = QDir::cleanPath(QFileInfo(l.target).absoluteFilePath());
        const QFileInfo present(path);
        if (present.isSymLink()) {
            if (present.symLinkTarget() == linkTarget)
                continue;
            QFile::remove(path); // ours, from an installation elsewhere
        } else if (present.exists()) {
            continue; // the office's own file
        }
        if (!makeFolder(present.absolutePath(), error))
            return false;
        if (!QFile::link(linkTarget, path)) {
            if (error)
                *error = QStringLiteral("%1 bağlantısı oluşturulamadı.").arg(path);
            return false;
        }
    }

    if (after != before)
        return writeAll(recordPath, recordText(after), error);
    return true;
}

} // namespace ShippedFiles
