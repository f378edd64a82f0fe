#pragma once
#include <QString>

// The program folder is the folder of the executable (tests may point it elsewhere).
// Paths are written the Windows way by the system ("Dosyalar\Program.ini"); they map to
// slashes under the program folder, and existing files and folders are found without
// regard to case, since users' files came from Windows.
namespace ProgramFolder {

// With a trailing '/'.
QString path();
void setPath(const QString &folder);

// A path below the program folder; backslashes become slashes; each existing component is
// matched without regard to case, the rest is kept as written.
QString file(const QString &windowsRelativePath);

// The same below any base folder.
QString resolve(const QString &baseFolder, const QString &windowsRelativePath);

// True when the file exists (case-insensitively).
bool exists(const QString &windowsRelativePath);

} // namespace ProgramFolder
