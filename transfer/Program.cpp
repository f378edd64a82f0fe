#include "transfer/Program.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/RuntimeFolder.h"
#include <QList> // before MessageBox.h, which uses it
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTurkcesi.h"
#include "transfer/AktarimKurulumu.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/DataUnit.h"
#include "transfer/TekOrnek.h"

#include <QApplication>

int rl::ProgramCalistir(int argc, char **argv)
{
    RuntimeFolder::prepare();
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Turkish numbers, dates, calendars and Qt's own dialogs, whatever the machine's locale
    QApplication::setApplicationName(rl::ProgramBasligi());

    const QString klasor = ProgramFolder::path();
    const bool otomatik = rl::OtomatikModMu(rl::OtoParametreOku(klasor), app.arguments().mid(1));

    rl::TekOrnek tekOrnek(klasor);
    if (!tekOrnek.kilitle(otomatik)) {
        // Another instance of this folder runs: it is the one that transfers.
        tekOrnek.calisaniOneGetir();
        qWarning().noquote() << "Rosterlink: otomatik aktarım yapılmadı:" << tekOrnek.hata();
        return rl::BaskaOrnekCalisiyor;
    }
    tekOrnek.dinle();

    if (otomatik) {
        // Nobody sits at an automatic run: a message must not stop it, it goes to the log.
        Mesaj::setInterceptor([](const Mesaj::Istek &istek) {
            qWarning().noquote() << "Rosterlink:" << istek.metin;
            return istek.varsayilan;
        });
    }

    rl::Tdatalar datalar;
    rl::Tmainform form(datalar, otomatik, rl::HareketAktarimiOlustur());
    // The settings window lives as long as the program (its first showing does one-off work).
    rl::TAyarlarForm ayarlar(datalar, &form);
    form.setAyarlarPenceresi([&ayarlar](QWidget *) { ayarlar.exec(); });
    QObject::connect(&tekOrnek, &rl::TekOrnek::oneGetirIstendi, &form, &rl::Tmainform::OneGetir);
    // Queued: the window may ask to end before the event loop runs.
    QObject::connect(&form, &rl::Tmainform::programBitti, &app, [](int kod) { QCoreApplication::exit(kod); },
                     Qt::QueuedConnection);
    form.show();
    return app.exec();
}
