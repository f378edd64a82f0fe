#include "attendance/RaporBelgesi.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/CihazKontrolBaslat.h"
#include "core/app/ProgramBaslat.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/RuntimeFolder.h"
#include "platform/net/Curl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTurkcesi.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    // Before anything that needs a screen or the program folder.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (yardimIstendi(args)) {
        std::fputs(yardimMetni().toUtf8().constData(), stdout);
        return 0;
    }
    Net::initialize(); // before any thread starts
    RuntimeFolder::prepare();
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Turkish numbers, dates, calendars and Qt's own dialogs, whatever the machine's locale
    // An installed program works in the user's own folder, made from the shipped files.
    QString hata;
    if (!ProgramFolder::prepare(&hata)) {
        Mesaj::hata(QStringLiteral("Program klasörü hazırlanamadı: %1").arg(hata));
        return 1;
    }

    const int kod = baslangicModu(app.arguments().mid(1)) == BaslangicModu::CihazPersonel
                        ? CihazPersonelModCalistir(app)
                        : NormalModCalistir(app);
    // The windows are gone: a report layout still under way is not waited for.
    RaporBelgesi::ProgramSonu(kod);
    return kod;
}
