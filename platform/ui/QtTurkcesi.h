#pragma once
#include <QString>

// Qt's own Turkish texts: file dialogs, the context menus of edit fields, the standard buttons
// of dialogs. Each program loads them once, right after its QApplication is made:
//
//   QApplication app(argc, argv);
//   QtTurkcesi::yukle();
//
// The texts come from the system's Qt translations (qtbase_tr.qm in Qt's translations folder,
// Debian package qt6-translations-l10n). Without them Qt's texts stay English and the answer
// is false; the program runs on.
namespace QtTurkcesi {

bool yukle();

// The folder the translations are read from.
QString klasor();

} // namespace QtTurkcesi
