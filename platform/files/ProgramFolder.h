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

// An installed program keeps its executables and the files it ships where users cannot write.
// A file "program-folder.ini" beside such an executable names the writable folder that serves
// as its program folder instead:
//   [ProgramFolder]
//   Folder=Rostervale      the installation's folder, below $XDG_DATA_HOME (else ~/.local/share)
//   Program=Rosterlink     this program's folder inside it (empty: the folder itself)
//   Shipped=...            the shipped files the folder is made from, relative to this file
//   Programs=...           the installation's executables, relative to this file
//   Link1=Rosterlink/Rosterlink   executables the folder holds as links (Link2, ...)
// Each program calls this once at start, after its application object exists and before
// anything reads the program folder: it makes or brings up to date the folder from the shipped
// files (see ShippedFiles) and points path() at it. Without the file nothing changes. False,
// with the reason, when the folder cannot be made.
bool prepare(QString *error = nullptr);
// The same for an executable in `executableFolder`.
bool prepare(const QString &executableFolder, QString *error);
// The name of that file.
inline constexpr const char *InstalledMarker = "program-folder.ini";

} // namespace ProgramFolder
