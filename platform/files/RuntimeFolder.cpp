/*
 * Points Qt at a per-user folder in the temporary folder when no runtime folder is set, using it
 * only if it is this user's own directory with mode 0700.
 */
#include "platform/files/RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

void prepare()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(getuid());
    mkdir(folder.constData(), 0700); // fails harmlessly when it exists
    struct stat st;
    // lstat does not follow links, so a symbolic link under that name fails S_ISDIR and is not
    // used.
    if (lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return;
    if ((st.st_mode & 0777) != 0700 && chmod(folder.constData(), 0700) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace RuntimeFolder
