#pragma once
#include <QList>
#include <QString>

// The files an installation ships (reports, help, default settings) and the program folder made
// from them, which the office then changes. At the first start every shipped file is copied into
// the folder; at a later start (after an upgrade of the package) a shipped file that is new is
// copied, one that changed replaces the folder's copy only while that copy is still the one
// shipped before (the office has not changed it), and one the office deleted stays deleted. What
// was shipped is remembered in the folder's ".shipped-files" (a checksum per file).
namespace ShippedFiles {

// An executable of the installation that the folder holds as a link (the main program finds
// its transfer program in its own sub-folder).
struct Link {
    QString path;   // inside the folder ("Rosterlink/Rosterlink")
    QString target; // the executable
};

// The name of the record of what was shipped, in the folder.
inline constexpr const char *RecordName = ".shipped-files";

// Brings `folder` up to the shipped files of `shipped` (made readable and writable by its owner
// only when new) and makes the links that are missing. False, with the reason, when the folder or
// a file cannot be written; a second run with the same shipped files changes nothing.
bool update(const QString &folder, const QString &shipped, const QList<Link> &links, QString *error = nullptr);

} // namespace ShippedFiles
