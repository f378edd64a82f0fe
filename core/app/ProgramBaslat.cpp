#include "core/app/ProgramBaslat.h"

#include "core/DatalarUnit.h"
#include "core/DilUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/VeritabaniGuncelle.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/KomutlarUnit.h"
#include "core/app/TransferBaglantisi.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/php/PhpEngine.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QScreen>
#include <QCoreApplication>
#include <memory>

DbSettings VeritabaniAyarlariOku(const QString &ayarlarDosyasi)
{
    IniFile ini(ayarlarDosyasi);
    const QString b = QStringLiteral("Database");
    DbSettings s;
    s.host = ini.readString(b, QStringLiteral("HostName"), QStringLiteral("localhost"));
    s.database = ini.readString(b, QStringLiteral("Database"), QStringLiteral("personel"));
    s.user = ini.readString(b, QStringLiteral("UserName"), QStringLiteral("root"));
    s.password = ini.readString(b, QStringLiteral("PassWord"), QStringLiteral("846"));
    s.port = ini.readInteger(b, QStringLiteral("port"), 3306);
    return s;
}

namespace {

AnaFormAyarlari anaFormAyarlari()
{
    AnaFormAyarlari a;
    a.ProgramBasligi = BaslikOku(QStringLiteral("Basliklar"), QStringLiteral("ProgramBasligi"), VarsayilanProgramBasligi);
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

// Connects the data module with the [Database] settings and runs the schema step.
bool Baglan(TAnaForm &anaForm)
{
    TDatalar &d = *Datalar;
    d.Baglanti.ayarlar = VeritabaniAyarlariOku(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    d.Ayarlar.YemekHane = ProgramAyarlari.YemekHane;
    d.Ayarlar.AccessKontrol = ProgramAyarlari.AccessKontrol;
    d.Ayarlar.SMSModulu = ProgramAyarlari.SMSModulu;
    d.Ayarlar.TransferTabloDataBase = ProgramAyarlari.TransferTabloDataBase;
    if (!d.Baglan()) {
        Mesaj::hata(QStringLiteral("Veritabanına bağlanılamadı.\r\n") + d.BaglantiHatasi);
        return false;
    }
    ProgramAyarlari.TransferTabloDataBase = d.Ayarlar.TransferTabloDataBase;
    anaForm.setPanelMetni(1, QStringLiteral(" ") + d.Baglanti.ayarlar.database);
    return true;
}

} // namespace

int NormalModCalistir(QApplication &app)
{
    Q_UNUSED(app);
    QApplication::setApplicationName(VarsayilanProgramBasligi);
    const QString programDosyasi = QCoreApplication::applicationFilePath();
    ProgramAyarlari.ProgramVersiyonu = VersiyonBilgisiAl(programDosyasi, QStringLiteral("FileVersion"));
    ProgramAyarlari.ProgramAciklamasi = VersiyonBilgisiAl(programDosyasi, QStringLiteral("FileDescription"));
    DosyalarKlasoruHazirla(ProgramFolder::path());
    ProgramAyarlariYukle();

    auto anaForm = std::make_unique<TAnaForm>(anaFormAyarlari());
    if (!ProgramAyarlari.Dil.isEmpty())
        ProgramAyarlari.DilDosyasiYuklu = DilDosyasiYukle(anaForm.get());

    // The engine is loaded once, before the first report runs.
    QString phpHata;
    if (PhpEngine::instance().start(ProgramFolder::path(), &phpHata))
        PhpEngine::instance().runEmpty();

    auto datalar = std::make_unique<TDatalar>();
    datalar->semaAdimi = [](QSqlDatabase db) {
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
    anaForm->setGirisKancasi([](TAnaForm &f) { return Baglan(f); });
    // The commands first (a command without a screen is disabled), then the screens of the
    // other subsystems that enable their own commands.
    KomutlariBagla(*anaForm);
    TransferEkraniniBagla(*anaForm);
    // Without a window manager "maximised" means nothing: size the window to the screen first.
    if (QScreen *ekran = QGuiApplication::primaryScreen())
        anaForm->setGeometry(ekran->availableGeometry());
    anaForm->showMaximized();
    return app.exec();
}
