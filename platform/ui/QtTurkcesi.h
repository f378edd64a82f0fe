#pragma once
#include <QString>

// What the user sees and types follows Turkish (Turkey) whatever the machine's locale: Qt's
// default locale (numbers, dates, calendars, the dialogs' dates) and Qt's own Turkish texts (file
// dialogs, the context menus of edit fields, the standard buttons of dialogs). Each program sets
// them once, right after its QApplication is made:
//
//   QApplication app(argc, argv);
//   QtTurkcesi::yukle();
//
// The texts come from the system's Qt translations (qtbase_tr.qm in Qt's translations folder,
// Debian package qt6-translations-l10n). Without them Qt's texts stay English and the answer
// is false; the program runs on.
namespace QtTurkcesi {

// Sets the locale (yereliAyarla) and loads the texts.
bool yukle();

// Qt's default locale becomes Turkish (Turkey); the C library keeps a decimal point.
void yereliAyarla();

// The folder the translations are read from.
QString klasor();

} // namespace QtTurkcesi
