#pragma once
#include <QString>

class QApplication;
class TAnaForm;
struct DbSettings;

// The normal start of the main program: settings, main window, language, PHP engine, data
// module with the schema step, and the login that runs when the window is shown.
int NormalModCalistir(QApplication &app);

