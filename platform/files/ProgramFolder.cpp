/*
 * Gives the folder the program's files live in and maps Windows-style relative paths onto a
 * case-sensitive file system. `path` answers the folder set by `setPath`, otherwise the
 * application's or the current directory, always ending in a slash. `resolve` walks the relative
 * path part by part, matching each name case-insensitively while earlier parts were found.
 * `prepare` reads an installed marker beside the executable, updates shipped files under a data
 * root and sets the folder, so it has to run before `path` is expected to answer the installed
 * folder.
 */
#include "platform/files/ProgramFolder.h"

#include "platform/files/ShippedFiles.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &folderOverride()
{
    // Empty until `setPath` is called; an empty value means no override.
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    // A copy, so appending the slash leaves the stored override as it was.
    QString folder = folderOverride();
    if (folder.isEmpty())
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void setPath(const QString &folder)
{
    folderOverride() = folder;
}

QString resolve(const QString &baseFolder, const QString &windowsRelativePath)
{
    QString rel = windowsRelativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString current = baseFolder;
    // The trailing slash is removed so that each join adds exactly one.
    if (current.endsWith(QLatin1Char('/')))
        current.chop(1);
    if (rel.startsWith(QLatin1Char('/')))
        return rel; // already absolute
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool matching = true;
    for (const QString &part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // ".." moves to the parent directory and needs no case lookup.
            current = QFileInfo(current).path();
            continue;
        }
        QString next = current + QLatin1Char('/') + part;
        // Once a part cannot be found under any case, later parts are appended as given. Example:
        // base /p and "Data\x.TXT" with /p/data/x.txt on disk gives /p/data/x.txt; with no data
        // folder it gives /p/Data/x.TXT.
        if (matching && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            bool found = false;
            for (const QString &e : entries) {
                // The first case-insensitive match in the listing's order is taken.
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + QLatin1Char('/') + e;
                    found = true;
                    break;
                }
            }
            matching = found;
        }
        current = next;
    }
    return current;
}

QString file(const QString &windowsRelativePath)
{
    return resolve(path(), windowsRelativePath);
}

bool exists(const QString &windowsRelativePath)
{
    return QFileInfo::exists(file(windowsRelativePath));
}

bool prepare(QString *error)
{
    return prepare(QCoreApplication::applicationDirPath(), error);
}

bool prepare(const QString &here, QString *error)
{
    const QString marker = QDir(here).filePath(QString::fromLatin1(InstalledMarker));
    // Without the marker, the folder is left as it was and the call succeeds.
    if (!QFileInfo::exists(marker))
        return true;
    const IniFile ini(marker);
    const QString section = QStringLiteral("ProgramFolder");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The variable counts only as an absolute path.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString root = QDir::cleanPath(
        data + QLatin1Char('/') + ini.readString(section, QStringLiteral("Folder"), QStringLiteral("Rostervale")));
    const auto besideMarker = [&here](const QString &relative) {
        return QDir::cleanPath(QDir(here).filePath(relative));
    };
    // The programs folder is relative to the marker's folder and defaults to that folder itself.
    const QString programs = besideMarker(ini.readString(section, QStringLiteral("Programs"), QStringLiteral(".")));
    QList<ShippedFiles::Link> links;
    // Link1, Link2, … are read until the first missing number, so a gap ends the list.
    for (int i = 1;; ++i) {
        const QString link = ini.readString(section, QStringLiteral("Link%1").arg(i));
        if (link.isEmpty())
            break;
        links.append({link, QDir(programs).filePath(link)});
    }
    const QString shipped = ini.readString(section, QStringLiteral("Shipped"));
    // A failed update stops `prepare` before any folder is created or set.
    if (!shipped.isEmpty() && !ShippedFiles::update(root, besideMarker(shipped), links, error))
        return false;
    const QString program = ini.readString(section, QStringLiteral("Program"));
    const QString folder = program.isEmpty() ? root : QDir::cleanPath(root + QLatin1Char('/') + program);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1 klasörü oluşturulamadı.").arg(folder);
        return false;
    }
    // The override is set only once the folder exists.
    setPath(folder);
    return true;
}

} // namespace ProgramFolder
