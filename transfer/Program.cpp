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

#include <cstdio>
#include <cstring>

namespace {

// "--help": what the command line does, for whoever sets up a scheduled or unattended transfer.
const char Yardim[] = "Kullanım: Rosterlink [/oto]\n"
                      "\n"
                      "Rosterlink, hareketleri cihazlardan alıp Rostervale'e aktaran programdır. Ayarlarını\n"
                      "kendi klasöründeki Ayarlar.ini ve cihazlar.ini dosyalarından okur.\n"
                      "\n"
                      "Seçenekler:\n"
                      "  /oto, oto    Otomatik aktarım: aktarıma işaretli bütün cihazlardan hareketleri bir kez\n"
                      "               alır, aktarır ve kendiliğinden kapanır; düğmeler gösterilmez, iletiler\n"
                      "               pencereye değil hata çıktısına yazılır. Bu klasörde başka bir Rosterlink\n"
                      "               çalışıyorsa aktarım yapmadan onu öne getirir ve 3 koduyla çıkar.\n"
                      "               cihazlar.ini [ayarlar] OtoParametre=1 de her açılışı otomatik yapar.\n"
                      "  --help, -h   Bu yardımı yazar ve çıkar.\n"
                      "\n"
                      "Parametresiz açılınca pencere açılır ve aktarım \"Bilgileri Aktar\" düğmesiyle başlar\n"
                      "(Ayarlar.ini [Ayarlar] otoaktar dakika olarak verilmişse o aralıkla kendiliğinden de).\n"
                      "\n"
                      "Rostervale'in zamanlanmış veri transferi Rosterlink'i \"Aktarım Programının Otomatik\n"
                      "Çalışma Parametresi\" ile başlatır: gözetimsiz bir büroda oraya /oto yazın; boş kalırsa\n"
                      "Rosterlink her seferinde açılıp birinin \"Bilgileri Aktar\"a basmasını bekler.\n";

bool yardimIstendi(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "/?"))
            return true;
    return false;
}

} // namespace

int rl::ProgramCalistir(int argc, char **argv)
{
    // Before anything that needs a screen or the program folder.
    if (yardimIstendi(argc, argv)) {
        std::fputs(Yardim, stdout);
        return 0;
    }
    RuntimeFolder::prepare();
    QApplication app(argc, argv);
    QtTurkcesi::yukle(); // Turkish numbers, dates, calendars and Qt's own dialogs, whatever the machine's locale
    QApplication::setApplicationName(rl::ProgramBasligi());

    // An installed program works in the user's own folder, made from the shipped files.
    QString hata;
    if (!ProgramFolder::prepare(&hata)) {
        const QString metin = QStringLiteral("Program klasörü hazırlanamadı: %1").arg(hata);
        qWarning().noquote() << "Rosterlink:" << metin;
        if (!rl::OtomatikModMu(false, app.arguments().mid(1)))
            Mesaj::hata(metin);
        return 1;
    }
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
