/*
 * Starts the device-personnel mode: it creates the terminal control form with its own data module,
 * gives the form a connect callback that always reconnects from the settings file, and ends the
 * mode with code 1 when the form reports a failed connection. The returned holder owns the form
 * and the data module, so it must stay alive while the event loop runs.
 */
#include "core/app/CihazKontrolBaslat.h"

#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/ProgramBaslat.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/CihazKontrolUnit.h"

#include <QApplication>

CihazPersonelModu::CihazPersonelModu() = default;
CihazPersonelModu::~CihazPersonelModu() = default;

std::unique_ptr<CihazPersonelModu> CihazPersonelModunuAc(std::function<void(int)> bitir)
{
    QApplication::setApplicationName(CihazPersonelProgramBasligi);
    auto mod = std::make_unique<CihazPersonelModu>();
    mod->form = std::make_unique<TCihazKontrolForm>();
    mod->datalar = std::make_unique<TDatalar>();
    mod->datalar->semaAdimi = SemaAdimi();
    TDatalar *d = mod->datalar.get();
    mod->form->baglantiAdi = d->Baglanti.ad;
    // On failure the data module's error text is copied into hata only when a pointer is given,
    // and the callback answers false.
    mod->form->baglan = [d](QString *hata) {
        // The connection of this mode always comes from the settings file, whatever was open.
        Db::close(d->Baglanti.ad);
        d->Baglanti.ayarlar = VeritabaniAyarlariOku(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
        if (d->Baglan())
            return true;
        if (hata)
            *hata = d->BaglantiHatasi;
        return false;
    };
    // The form is also the context object, so this connection is dropped together with the form; a
    // null bitir makes the signal do nothing.
    QObject::connect(mod->form.get(), &TCihazKontrolForm::baglantiKurulamadi, mod->form.get(), [bitir] {
        if (bitir)
            bitir(1);
    });
    mod->form->show();
    return mod;
}

int CihazPersonelModCalistir(QApplication &app)
{
    // The holder stays in this local until exec() returns, keeping form and data module alive;
    // QCoreApplication::exit(1) makes exec() return 1.
    auto mod = CihazPersonelModunuAc([](int kod) { QCoreApplication::exit(kod); });
    return app.exec();
}
