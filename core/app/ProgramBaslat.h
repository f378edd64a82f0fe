#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QApplication;
class TAnaForm;
struct AnaFormAyarlari;
struct DbSettings;

// The normal start of the main program: settings, main window, language, PHP engine, data
// module with the schema step, and the login that runs when the window is shown.
int NormalModCalistir(QApplication &app);

// The main window's switches and captions from the loaded program settings.
AnaFormAyarlari AnaFormAyarlariOku();

// The schema creation and upgrade step that the data module runs after each connect, with the
// module switches of the program settings.
std::function<bool(QSqlDatabase)> SemaAdimi();
