#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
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
    if (current.endsWith(QLatin1Char('/')))
        current.chop(1);
    if (rel.startsWith(QLatin1Char('/')))
        return rel; // already absolute
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool matching = true;
    for (const QString &part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            current = QFileInfo(current).path();
            continue;
        }
        QString next = current + QLatin1Char('/') + part;
        if (matching && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            bool found = false;
            for (const QString &e : entries) {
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

} // namespace ProgramFolder
