#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/ProgramBaslat.h"
#include "platform/net/Curl.h"
#include "platform/ui/QtTurkcesi.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    Net::initialize(); // before any thread starts
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Qt's own dialogs, edit menus and buttons in Turkish

    if (baslangicModu(app.arguments().mid(1)) == BaslangicModu::CihazPersonel) {
        QApplication::setApplicationName(CihazPersonelProgramBasligi);
        // The device-personnel window comes with its own screens.
        std::fputs("Cihaz personel işlemleri bu sürümde henüz yok.\n", stderr);
        return 1;
    }

    return NormalModCalistir(app);
}
