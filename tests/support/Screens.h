#pragma once
#include <QString>
#include <functional>

class QWidget;

// Saves grab() of a form to build/screens/<name>.png (the form's objectName when no name is
// given), for a person to look at; never compared pixel by pixel. A form not shown yet is shown
// first and waited for. Answers the file's path ("" when it could not be written).
QString saveScreenshot(QWidget *form, const QString &name = QString());

// Runs `is` with the modal dialog that opens next, once it is up (for a handler that calls
// exec()): set it, then trigger the handler.
void modalGelince(std::function<void(QWidget *)> is);
