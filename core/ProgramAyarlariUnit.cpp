/*
 * Loads the program's settings from Ayarlar.ini into the one process-wide ProgramAyarlari and
 * finds the paths of the settings files below the program folder. ProgramAyarlariOku reads each
 * key in start-up order. For some keys it goes through the Ini*Oku readers, which write a missing
 * key's default back into the open file; the rest are read only. ProgramAyarlariYukle swaps the
 * fresh read in, keeps the version texts, and passes the extra form size to FormBase.
 * AnaFormAnahtarlariHesapla then turns a settings state into what the main window shows.
 */
#include "core/ProgramAyarlariUnit.h"

#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

ProgramAyarlariVeri ProgramAyarlari;

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
const QString kYemekhane = QStringLiteral("Yemekhane");
const QString kAccessKontrol = QStringLiteral("AccessKontrol");
const QString kTetikTipi = QStringLiteral("Tetik_Tipi");
const QString kHareketRapor = QStringLiteral("HareketKontrolRaporForm");
const QString kRapor = QStringLiteral("Rapor");
} // namespace

bool IniBoolOku(IniFile &ini, const QString &bolum, const QString &anahtar, bool varsayilan)
{
    // The existence check separates a missing key from an unreadable one: an existing but
    // unreadable value is left in the file, and only the reader's fallback gives the default.
    if (ini.valueExists(bolum, anahtar))
        return ini.readBool(bolum, anahtar, varsayilan);
    ini.writeBool(bolum, anahtar, varsayilan);
    return varsayilan;
}

int IniSayiOku(IniFile &ini, const QString &bolum, const QString &anahtar, int varsayilan)
{
    if (ini.valueExists(bolum, anahtar))
        return ini.readInteger(bolum, anahtar, varsayilan);
    ini.writeInteger(bolum, anahtar, varsayilan);
    return varsayilan;
}

QString IniMetinOku(IniFile &ini, const QString &bolum, const QString &anahtar, const QString &varsayilan)
{
    if (ini.valueExists(bolum, anahtar))
        return ini.readString(bolum, anahtar, varsayilan);
    ini.writeString(bolum, anahtar, varsayilan);
    return varsayilan;
}

QString BaslikOku(const IniFile &programIni, const QString &bolum, const QString &anahtar, const QString &varsayilan)
{
    // A value of only spaces counts as empty, so "   " gives the default, as a missing key does.
    const QString deger = programIni.readString(bolum, anahtar, varsayilan).trimmed();
    return deger.isEmpty() ? varsayilan : deger;
}

QString BaslikOku(const QString &bolum, const QString &anahtar, const QString &varsayilan)
{
    // Opens Program.ini on every call; a caller needing many titles can use the overload that
    // takes an open file.
    const IniFile ini(ProgramIniYolu(ProgramFolder::path()));
    return BaslikOku(ini, bolum, anahtar, varsayilan);
}

namespace {

// An existing folder below `base` matched without regard to case (users' folders came from
// Windows); an empty text when there is none.
QString mevcutKlasor(const QString &base, const QString &ad)
{
    // A file, not a folder, with the matching name gives an empty text, just like no match.
    const QString yol = ProgramFolder::resolve(base, ad);
    return QFileInfo(yol).isDir() ? yol : QString();
}

} // namespace

QString AyarYolu(const QString &ayar, const QString &programKlasoru)
{
    // Blank or whitespace-only settings stay empty instead of resolving to the program folder
    // itself.
    const QString yol = ayar.trimmed();
    return yol.isEmpty() ? QString() : ProgramFolder::resolve(programKlasoru, yol);
}

QString AyarYolu(const QString &ayar)
{
    return AyarYolu(ayar, ProgramFolder::path());
}

QString YedekKlasoruBul(const QString &aktarimDosyasi, const QString &programKlasoru)
{
    // The folder part of the transfer file, the way the file name was written (either separator).
    QString dosya = aktarimDosyasi.trimmed();
    // For "Rosterlink\Hareketler.txt" this gives "Rosterlink/Hareketler.txt". The last slash is at
    // 10, so klasor is "Rosterlink/". With no slash, klasor is empty and the program folder is
    // searched.
    dosya.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int kesme = dosya.lastIndexOf(QLatin1Char('/'));
    const QString klasor = kesme >= 0 ? dosya.left(kesme + 1) : QString();

    // A relative folder (or none) is below the program folder, as the transfer file is.
    const QString taban = klasor.isEmpty() ? programKlasoru : AyarYolu(klasor, programKlasoru);
    // "Yedekler" is tried before "Backup", so when both exist the answer is "Yedekler". The name
    // is returned as found on disk, after klasor as it was written.
    for (const QString &ad : {QStringLiteral("Yedekler"), QStringLiteral("Backup")}) {
        const QString bulunan = mevcutKlasor(taban, ad);
        if (!bulunan.isEmpty())
            return klasor.isEmpty() ? QFileInfo(bulunan).fileName() : klasor + QFileInfo(bulunan).fileName();
    }
    // When neither folder exists, the answer is the full path below the program folder with its
    // trailing slashes chopped, even for a relative transfer file.
    QString programda = ProgramFolder::resolve(programKlasoru, QStringLiteral("Yedekler"));
    while (programda.endsWith(QLatin1Char('/')))
        programda.chop(1);
    return programda;
}

QString AyarlarDosyasiYolu(const QString &programKlasoru)
{
    return ProgramFolder::resolve(programKlasoru, QStringLiteral("Ayarlar.ini"));
}

QString ProgramIniYolu(const QString &programKlasoru)
{
    return ProgramFolder::resolve(programKlasoru, QStringLiteral("Dosyalar\\Program.ini"));
}

QString OtoMailIniYolu(const QString &programKlasoru)
{
    return ProgramFolder::resolve(programKlasoru, QStringLiteral("Dosyalar\\OtoMail.ini"));
}

ProgramAyarlariVeri ProgramAyarlariOku(const QString &programKlasoru)
{
    ProgramAyarlariVeri a;
    // Only '/' is checked: "C:/Prog" becomes "C:/Prog/".
    a.ProgramKlasoru = programKlasoru.endsWith(QLatin1Char('/')) ? programKlasoru : programKlasoru + QLatin1Char('/');
    a.FormlariBuyut = true;

    IniFile ini(AyarlarDosyasiYolu(a.ProgramKlasoru));
    // This order is also the order in which missing keys are appended to a new file.
    a.TransferCihazTip = IniSayiOku(ini, kAyarlar, QStringLiteral("TransferCihazTip"), 2);
    a.AktarimProgrami = IniMetinOku(ini, kAyarlar, QStringLiteral("AktarimProgrami"), QString());
    a.AktarimDosyasi = IniMetinOku(ini, kAyarlar, QStringLiteral("AktarimDosyasi"), QString());
    // Read without a writing reader, so a missing AktarimDosyasi2 is not added to the file. The
    // same holds for Cikislar and for most keys from FB on.
    a.AktarimDosyasi2 = ini.readString(kAyarlar, QStringLiteral("AktarimDosyasi2"), QString());
    // The default depends on AktarimDosyasi, read just above, so these two reads must stay in this
    // order.
    a.AktarimYedekKlasoru = IniMetinOku(ini, kAyarlar, QStringLiteral("AktarimYedekKlasoru"),
                                        YedekKlasoruBul(a.AktarimDosyasi, a.ProgramKlasoru));
    a.YedekKlasorFiltre = IniMetinOku(ini, kAyarlar, QStringLiteral("YedekKlasorFiltre"), QStringLiteral("*.txt"));
    // Only the value in memory is cut to 10 characters; a longer value stays in the file as
    // written.
    a.GirisSTR = IniMetinOku(ini, kAyarlar, QStringLiteral("GirisSTR"), QStringLiteral("1")).left(10);
    a.CikisSTR = IniMetinOku(ini, kAyarlar, QStringLiteral("CikisSTR"), QStringLiteral("0")).left(10);
    a.AktarimFormat = IniSayiOku(ini, kAyarlar, QStringLiteral("AktarimFormat"), 1);
    a.Cikislar = ini.readString(kAyarlar, QStringLiteral("Cikislar"), QString());
    // A text that is not a number keeps the fixed codes: a GirisSTR of "G" gives GirisKodu 1.
    if (!IniFile::parseInteger(a.GirisSTR, &a.GirisKodu))
        a.GirisKodu = 1;
    if (!IniFile::parseInteger(a.CikisSTR, &a.CikisKodu))
        a.CikisKodu = 0;
    a.TabloKayit = IniBoolOku(ini, kAyarlar, QStringLiteral("TabloKayit"), true);
    a.KartNoUzunluk = IniSayiOku(ini, kAyarlar, QStringLiteral("KartNoUzunluk"), 6);
    a.AktarimdanSonraSil = IniBoolOku(ini, kAyarlar, QStringLiteral("AktarimdanSonraSil"), true);
    a.FaceDurumTip = IniSayiOku(ini, kAyarlar, QStringLiteral("FaceDurumTip"), 1);
    a.TransferTabloDataBase = IniMetinOku(ini, kAyarlar, QStringLiteral("TransferTabloDataBase"), QString());
    a.FB = ini.readInteger(kAyarlar, QStringLiteral("FB"), 0);

    a.YemekHane = ini.readBool(kYemekhane, QStringLiteral("YemekHane"), false);
    a.VeriTransferi = ini.readInteger(kYemekhane, QStringLiteral("VeriTransferi"), 0);
    a.AccessKontrol = ini.readBool(kAccessKontrol, QStringLiteral("AccessKontrol"), false);
    a.AccessGrupTipi = ini.readInteger(kAccessKontrol, QStringLiteral("AccessGrupTipi"), 3);
    a.DolulukKontrol = ini.readBool(kAccessKontrol, QStringLiteral("DolulukKontrol"), false);
    // With the feature off, the trigger type is not read and keeps the struct's default of 1.
    if (a.AccessKontrol)
        a.AccessTetikTipi = ini.readInteger(kAccessKontrol, kTetikTipi, 1);
    if (a.YemekHane)
        a.YemekhaneTetikTipi = ini.readInteger(kYemekhane, kTetikTipi, 1);

    a.OrvanGoster = ini.readBool(kAyarlar, QStringLiteral("OrvanGoster"), true);
    // TumPersonel defaults to true, so by default leavers are shown.
    a.IstenAyrilanlariGizle = !ini.readBool(kAyarlar, QStringLiteral("TumPersonel"), true);
    a.YillikizinHesapla = ini.readBool(kAyarlar, QStringLiteral("YillikizinHesapla"), false);
    a.ParmakiziKayit = IniSayiOku(ini, kAyarlar, QStringLiteral("ParmakiziKayit"), 0);
    // Without the section, HareketRaporAdi stays empty, and AnaFormAnahtarlariHesapla hides the
    // movement report button.
    if (ini.sectionExists(kHareketRapor))
        a.HareketRaporAdi = ini.readString(kHareketRapor, QStringLiteral("RaporAdi"), QString());

    // A separate temporary IniFile on OtoMail.ini; only the presence of the section is taken.
    a.SMSModulu = IniFile(OtoMailIniYolu(a.ProgramKlasoru)).sectionExists(QStringLiteral("SMS"));

    a.TopluHareketDegistir = ini.readBool(kAyarlar, QStringLiteral("TopluHareketDegistir"), false);
    a.Dil = ini.readString(kAyarlar, QStringLiteral("Dil"), QString());
    a.Gorunum = ini.readInteger(kAyarlar, QStringLiteral("Gorunum"), -1);
    // FormlariBuyut is set true above and not changed before this test, so these two keys are
    // always read here.
    if (a.FormlariBuyut) {
        a.FormEkGenislik = ini.readInteger(kAyarlar, QStringLiteral("FormEkGenislik"), 8);
        a.FormEkYukesklik = ini.readInteger(kAyarlar, QStringLiteral("FormEkYukesklik"), 4);
    }
    // A negative value falls back to the default, so -5 for BetikSureSiniri gives 600. A 0 is
    // kept. These keys are never written back.
    const auto sinir = [&ini](const char *anahtar, int varsayilan) {
        const int d = ini.readInteger(kRapor, QLatin1String(anahtar), varsayilan);
        return d < 0 ? varsayilan : d;
    };
    a.BetikSureSiniri = sinir("BetikSureSiniri", 600);
    a.BetikBellekSiniri = sinir("BetikBellekSiniri", 512);
    a.BetikCiktiSiniri = sinir("BetikCiktiSiniri", 100);
    return a;
}

void ProgramAyarlariYukle()
{
    // The fresh read replaces every field, so the version texts set earlier from the build are
    // copied over from the old state before the swap.
    ProgramAyarlariVeri yeni = ProgramAyarlariOku(ProgramFolder::path());
    // The version texts come from the build, set before the read.
    yeni.ProgramVersiyonu = ProgramAyarlari.ProgramVersiyonu;
    yeni.ProgramAciklamasi = ProgramAyarlari.ProgramAciklamasi;
    ProgramAyarlari = yeni;
    if (ProgramAyarlari.FormlariBuyut)
        FormBase::setEkBoyut(ProgramAyarlari.FormEkGenislik, ProgramAyarlari.FormEkYukesklik);
    else
        FormBase::setEkBoyut(0, 0);
}

bool DosyalarKlasoruHazirla(const QString &programKlasoru)
{
    const QString yol = ProgramFolder::resolve(programKlasoru, QStringLiteral("Dosyalar"));
    // An existing folder is taken as it is; otherwise mkpath also creates any missing parent
    // folders.
    if (QFileInfo(yol).isDir() || QDir().mkpath(yol))
        return true;
    Mesaj::bilgi(QStringLiteral("Dosyalar klasörü oluşturulamıyor"));
    return false;
}

AnaFormAnahtarlari AnaFormAnahtarlariHesapla(const ProgramAyarlariVeri &a)
{
    AnaFormAnahtarlari s;
    s.YemekhaneTransferGoster = a.VeriTransferi > 0;
    s.YillikIzinGoster = a.YillikizinHesapla;
    s.HareketRaporButonGoster = !a.HareketRaporAdi.isEmpty();
    s.HareketDuzenleGoster = a.TopluHareketDegistir;
    s.NavBarTag = a.Gorunum;
    // The default Gorunum of -1 and the value 11 both leave the bar's view alone. For 11,
    // NavBarTag is 11 while NavBarGorunum is -1.
    s.NavBarGorunumUygula = a.Gorunum >= 0 && a.Gorunum != 11;
    s.NavBarGorunum = s.NavBarGorunumUygula ? a.Gorunum : -1;
    s.YemekhaneGrubuGoster = a.YemekHane;
    s.AccessGrubuGoster = a.AccessKontrol;
    s.OrvanGruplariGoster = a.OrvanGoster;
    return s;
}
