#include "attendance/RaporBelgesi.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/CihazKontrolBaslat.h"
#include "core/app/ProgramBaslat.h"
#include "platform/files/RuntimeFolder.h"
#include "platform/net/Curl.h"
#include "platform/ui/QtTurkcesi.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Net::initialize(); // before any thread starts
    RuntimeFolder::prepare();
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Turkish numbers, dates, calendars and Qt's own dialogs, whatever the machine's locale

    const int kod = baslangicModu(app.arguments().mid(1)) == BaslangicModu::CihazPersonel
                        ? CihazPersonelModCalistir(app)
                        : NormalModCalistir(app);
    // The windows are gone: a report layout still under way is not waited for.
    RaporBelgesi::ProgramSonu(kod);
    return kod;
}
