#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/CihazKontrolBaslat.h"
#include "core/app/ProgramBaslat.h"
#include "platform/net/Curl.h"
#include "platform/ui/QtTurkcesi.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Net::initialize(); // before any thread starts
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Qt's own dialogs, edit menus and buttons in Turkish

    if (baslangicModu(app.arguments().mid(1)) == BaslangicModu::CihazPersonel)
        return CihazPersonelModCalistir(app);

    return NormalModCalistir(app);
}
