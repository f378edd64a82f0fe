#include "core/app/ProgramBaslat.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/DilUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/GirisUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/VeritabaniGuncelle.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/KomutlarUnit.h"
#include "core/app/MesajPlanBaglantisi.h"
#include "core/app/RaporBaglantisi.h"
#include "core/app/ZamanlanmisGorevBaglantisi.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferUnit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace {


// The login of the first show and of the change-user command. A cancelled dialog answers
// false (the first show then ends the program; a change of user keeps the current login); a
// failed connect or user check ends the program.
bool Giris(TAnaForm &anaForm)
{
    TDatalar &d = *Datalar;
    d.Ayarlar.YemekHane = ProgramAyarlari.YemekHane;
    d.Ayarlar.AccessKontrol = ProgramAyarlari.AccessKontrol;
    d.Ayarlar.SMSModulu = ProgramAyarlari.SMSModulu;
    d.Ayarlar.TransferTabloDataBase = ProgramAyarlari.TransferTabloDataBase;
    GirisOrtami o;
    o.ayarlarDosyasi = ProgramFolder::file(QStringLiteral("Ayarlar.ini"));
    o.parent = &anaForm;
    o.panelMetni = [&anaForm](int panel, const QString &metin) { anaForm.setPanelMetni(panel, metin); };
    o.komutBasligi = [&anaForm](const QString &komut, const QString &baslik) {
        if (QAction *a = anaForm.islem(komut))
            a->setText(baslik);
    };
    o.mesaiPlaniGoster = [&anaForm] {
        if (QAction *a = anaForm.islem(QStringLiteral("MesaiPlanAC")))
            a->setVisible(true);
    };
    o.yedeklemeBaslat = [&anaForm] { anaForm.yedeklemeTimer()->start(); };
    switch (GirisFormunuGoster(d, o)) {
    case GirisSonucu::Tamam:
        // ProgramAyarlari keeps TransferTabloDataBase as set: the import checks it itself and
        // stops, naming it, when it cannot be used (the data module's grid falls back quietly).
        return true;
    case GirisSonucu::Iptal:
        return false;
    case GirisSonucu::Basarisiz:
        break;
    }
    anaForm.programiSonlandir();
    return false;
}

} // namespace

AnaFormAyarlari AnaFormAyarlariOku()
{
    AnaFormAyarlari a;
    a.ProgramBasligi =
        BaslikOku(QStringLiteral("Basliklar"), QStringLiteral("ProgramBasligi"), VarsayilanProgramBasligi);
    a.ProgramVersiyonu = ProgramAyarlari.ProgramVersiyonu;
    a.YemekhaneModulu = ProgramAyarlari.YemekHane;
    a.YemekhaneVeriTransferi = ProgramAyarlari.VeriTransferi;
    a.AccessModulu = ProgramAyarlari.AccessKontrol;
    a.OrvanGoster = ProgramAyarlari.OrvanGoster;
    a.YillikizinHesapla = ProgramAyarlari.YillikizinHesapla;
    a.HareketRaporAdi = ProgramAyarlari.HareketRaporAdi;
    a.TopluHareketDegistir = ProgramAyarlari.TopluHareketDegistir;
    a.SMSModulu = ProgramAyarlari.SMSModulu;
    return a;
}

std::function<bool(QSqlDatabase)> SemaAdimi()
{
    return [](QSqlDatabase db) {
        GuncelleSecenekleri s;
        s.yemekhane = ProgramAyarlari.YemekHane;
        s.access = ProgramAyarlari.AccessKontrol;
        s.dolulukKontrol = ProgramAyarlari.DolulukKontrol;
        s.veritabaniTamir = Datalar && Datalar->VeritabaniTamir;
        QStringList hatalar;
        const bool ok = Guncelle(db, s, &hatalar);
        for (const QString &h : hatalar)
            Mesaj::bilgi(h);
        return ok;
    };
}

int NormalModCalistir(QApplication &app)
{
    Q_UNUSED(app);
    QApplication::setApplicationName(VarsayilanProgramBasligi);
    const QString programDosyasi = QCoreApplication::applicationFilePath();
    ProgramAyarlari.ProgramVersiyonu = VersiyonBilgisiAl(programDosyasi, QStringLiteral("FileVersion"));
    ProgramAyarlari.ProgramAciklamasi = VersiyonBilgisiAl(programDosyasi, QStringLiteral("FileDescription"));
    DosyalarKlasoruHazirla(ProgramFolder::path());
    ProgramAyarlariYukle();

    auto anaForm = std::make_unique<TAnaForm>(AnaFormAyarlariOku());
    if (!ProgramAyarlari.Dil.isEmpty())
        ProgramAyarlari.DilDosyasiYuklu = DilDosyasiYukle(anaForm.get());

    auto datalar = std::make_unique<TDatalar>();
    datalar->semaAdimi = SemaAdimi();
    anaForm->setGirisKancasi([](TAnaForm &f) { return Giris(f); });
    // The commands first (a command without a screen is disabled), then the screens of the
    // other subsystems that enable their own commands.
    KomutlariBagla(*anaForm);
    MesajPlanlariniBagla(*anaForm, *datalar);
    RaporEkraniniBagla(*anaForm, *datalar);
    ZamanlanmisGorevleriBagla(*anaForm, *datalar);
    // Without a window manager "maximised" means nothing: size the window to the screen first.
    if (QScreen *ekran = QGuiApplication::primaryScreen())
        anaForm->setGeometry(ekran->availableGeometry());
    anaForm->showMaximized();
    return app.exec();
}
