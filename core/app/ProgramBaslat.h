#pragma once
#include <QString>

class QApplication;
class TAnaForm;
struct DbSettings;

// The normal start of the main program: settings, main window, language, PHP engine, data
// module with the schema step, and the connect that the login runs when the window is shown.
int NormalModCalistir(QApplication &app);

// The [Database] connection settings of Ayarlar.ini in the program folder.
DbSettings VeritabaniAyarlariOku(const QString &ayarlarDosyasi);
