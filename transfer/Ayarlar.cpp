/*
 * Reads the transfer program's settings from ini files into the Ayarlar struct, the database
 * connection and the personnel table link. It also decides automatic mode and where the transfer
 * file lies. Each reader starts from a default-built object, so a missing key falls back to the
 * member initialisers. BaglantiAyarlari tries the folder's own Ayarlar.ini, then the one a folder
 * up, then the built-in connection. Its result then supplies the connection defaults of
 * PersonelVeriAyarlariniOku. The globals hold this run's state, which the settings window loads
 * and changes.
 */
#include "transfer/Ayarlar.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

namespace rl {

Ayarlar ayar;
bool SilKontrol = true;
bool YedektenOku = false;
tPersonelData PersonelData;

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
const QString kDatabase = QStringLiteral("Database");
const QString kAyarlarIni = QStringLiteral("Ayarlar.ini");
// Sentinel default for the [Database] `Database` key: reading it back unchanged means the key is
// absent, and then the whole file does not count.
const QString kAyarlanmamis = QStringLiteral("****");
constexpr int kParametreSiniri = 10; // later arguments are not looked at
} // namespace

// The built-in connection; timeoutSeconds keeps DbSettings' own initial value, which
// VeritabaniAyarlariniOku also falls back to for a negative timeout.
DbSettings varsayilanBaglanti()
{
    DbSettings s;
    s.host = QStringLiteral("localhost");
    s.database = QStringLiteral("personel");
    s.user = QStringLiteral("root");
    s.password = QStringLiteral("846");
    s.port = 3306;
    return s;
}

void VeriModuluAyarlariniOku(const IniFile &ini, Ayarlar &a)
{
    // A default-built Ayarlar supplies every fallback, so the header's member initialisers are the
    // one place the defaults live.
    const Ayarlar v;
    a.TabloKayit = ini.readBool(kAyarlar, QStringLiteral("TabloKayit"), v.TabloKayit);
    a.Dosya = ini.readString(kAyarlar, QStringLiteral("Dosya"), v.Dosya).trimmed();
    // A blank or whitespace-only Dosya also falls back, which keeps the transfer file name from
    // ever being empty.
    if (a.Dosya.isEmpty())
        a.Dosya = v.Dosya;
    // Dosya2 and Format have no non-empty default: an absent key leaves them empty.
    a.Dosya2 = ini.readString(kAyarlar, QStringLiteral("Dosya2")).trimmed();
    a.Format = ini.readString(kAyarlar, QStringLiteral("Format"));
    a.otoaktar = ini.readInteger(kAyarlar, QStringLiteral("otoaktar"), v.otoaktar);
    // left(5) cuts a longer code, e.g. "GIRIS1" is kept as "GIRIS"; CikisSTR below is cut the same
    // way.
    a.GirisSTR = ini.readString(kAyarlar, QStringLiteral("GirisSTR"), v.GirisSTR).left(5);
    a.CikisSTR = ini.readString(kAyarlar, QStringLiteral("CikisSTR"), v.CikisSTR).left(5);
    a.ReadAllTemplate = ini.readBool(kAyarlar, QStringLiteral("ReadAllTemplate"), v.ReadAllTemplate);
}

void PencereAyarlariniOku(const IniFile &ini, Ayarlar &a)
{
    const Ayarlar v;
    a.silkontrol = ini.readBool(kAyarlar, QStringLiteral("silkontrol"), v.silkontrol);
    // The same TabloKayit key is read here as an integer for the window's tick box, while
    // VeriModuluAyarlariniOku reads it as a bool.
    a.TabloKayitKutusu = ini.readInteger(kAyarlar, QStringLiteral("TabloKayit"), v.TabloKayitKutusu);
    a.SilmeyeZorla = ini.readBool(kAyarlar, QStringLiteral("SilmeyeZorla"), v.SilmeyeZorla);
    a.MaxSQLSatir = ini.readInteger(kAyarlar, QStringLiteral("MaxSQLSatir"), v.MaxSQLSatir);
    a.MaxSQLKayit = ini.readInteger(kAyarlar, QStringLiteral("MaxSQLKayit"), v.MaxSQLKayit);
    a.DosyaYuklemeYapma = ini.readBool(kAyarlar, QStringLiteral("DosyaYuklemeYapma"), v.DosyaYuklemeYapma);
    a.PersonelBilgiKilitle = ini.readBool(kAyarlar, QStringLiteral("PersonelBilgiKilitle"), v.PersonelBilgiKilitle);
    a.QBProje = ini.readInteger(kAyarlar, QStringLiteral("QBProje"), v.QBProje);
}

bool VeritabaniAyarlariniOku(const QString &dosya, DbSettings *baglanti)
{
    // Every false return comes before any field is written, so a file that does not count leaves
    // *baglanti untouched.
    if (!QFileInfo::exists(dosya))
        return false;
    const IniFile ini(dosya);
    if (!ini.sectionExists(kDatabase))
        return false;
    const DbSettings v = varsayilanBaglanti();
    const QString veritabani = ini.readString(kDatabase, QStringLiteral("Database"), kAyarlanmamis);
    if (veritabani == kAyarlanmamis)
        return false;
    baglanti->host = ini.readString(kDatabase, QStringLiteral("Hostname"), v.host);
    baglanti->database = veritabani;
    baglanti->user = ini.readString(kDatabase, QStringLiteral("Username"), v.user);
    baglanti->password = ini.readString(kDatabase, QStringLiteral("Password"), v.password);
    // A file holding the database password is no one else's to read.
    if (ini.valueExists(kDatabase, QStringLiteral("Password")))
        restrictToOwner(dosya);
    baglanti->port = ini.readInteger(kDatabase, QStringLiteral("Port"), v.port);
    const int zamanAsimi = ini.readInteger(kDatabase, QStringLiteral("ZamanAsimi"), v.timeoutSeconds);
    // A negative ZamanAsimi, e.g. -5, gives the built-in timeout; 0 is kept as written.
    baglanti->timeoutSeconds = zamanAsimi >= 0 ? zamanAsimi : v.timeoutSeconds;
    return true;
}

DbSettings BaglantiAyarlari(const QString &programKlasoru)
{
    // A failed read leaves s as it was, so nothing from the first file can leak into the second
    // attempt; only a successful read returns s.
    DbSettings s;
    if (VeritabaniAyarlariniOku(ProgramFolder::resolve(programKlasoru, kAyarlarIni), &s))
        return s;
    // The main program's file one folder up, written with a backslash separator and resolved by
    // ProgramFolder.
    if (VeritabaniAyarlariniOku(ProgramFolder::resolve(programKlasoru, QStringLiteral("..\\Ayarlar.ini")), &s))
        return s;
    return varsayilanBaglanti();
}

QString AyarMetniOku(const IniFile &ini, const QString &bolum, const QString &anahtar, const QString &varsayilan)
{
    // Trimming first means a value of only spaces counts as unset and gives varsayilan.
    const QString deger = ini.readString(bolum, anahtar).trimmed();
    return deger.isEmpty() ? varsayilan : deger;
}

int AyarSayisiOku(const IniFile &ini, const QString &bolum, const QString &anahtar, int varsayilan)
{
    const int deger = ini.readInteger(bolum, anahtar, varsayilan);
    // -1 in the file counts as unset, so Port=-1 gives the connection's port; any other value, 0
    // included, is kept.
    return deger == -1 ? varsayilan : deger;
}

tPersonelData PersonelVeriAyarlariniOku(const QString &dosya, const DbSettings &baglanti)
{
    const IniFile ini(dosya);
    const QString b = QStringLiteral("PersonelData");
    // v supplies only the table and field-name defaults; the connection fields default to
    // baglanti, so an empty [PersonelData] points at the transfer connection's server and
    // database.
    const tPersonelData v;
    tPersonelData p;
    p.Hostname = AyarMetniOku(ini, b, QStringLiteral("Hostname"), baglanti.host);
    p.Database = AyarMetniOku(ini, b, QStringLiteral("Database"), baglanti.database);
    p.UserName = AyarMetniOku(ini, b, QStringLiteral("UserName"), baglanti.user);
    p.Password = AyarMetniOku(ini, b, QStringLiteral("Password"), baglanti.password);
    p.Port = AyarSayisiOku(ini, b, QStringLiteral("Port"), baglanti.port);
    p.Tablo = AyarMetniOku(ini, b, QStringLiteral("Tablo"), v.Tablo);
    p.PersonelNoAlan = AyarMetniOku(ini, b, QStringLiteral("PersonelNoAlan"), v.PersonelNoAlan);
    p.KartNoAlan = AyarMetniOku(ini, b, QStringLiteral("KartNoAlan"), v.KartNoAlan);
    return p;
}

bool OtoParametreOku(const QString &programKlasoru)
{
    const IniFile ini(ProgramFolder::resolve(programKlasoru, QStringLiteral("cihazlar.ini")));
    // A missing key gives false.
    return ini.readBool(QStringLiteral("ayarlar"), QStringLiteral("OtoParametre"), false);
}

bool OtomatikModMu(bool otoParametre, const QStringList &parametreler)
{
    if (otoParametre)
        return true;
    // Only indexes 0 to 9 are checked: an "/oto" at index 10 or later is ignored.
    for (int i = 0; i < parametreler.size() && i < kParametreSiniri; ++i) {
        // QString folds without the locale: "/OTO" counts, a Turkish dotted capital never does.
        const QString p = parametreler.at(i).left(20).toLower();
        // Only an exact match counts: "/otomatik" or "-oto" do not.
        if (p == QLatin1String("/oto") || p == QLatin1String("oto"))
            return true;
    }
    return false;
}

QString DosyaYolu(const QString &dosya, const QString &programKlasoru)
{
    // A drive path is recognised only with a backslash, e.g. "D:\logs\h.txt"; "D:/logs/h.txt" or
    // "D:h.txt" fall through and are resolved below the program folder.
    const bool surucuYolu = dosya.size() >= 3 && dosya.at(1) == QLatin1Char(':') && dosya.at(2) == QLatin1Char('\\');
    if (surucuYolu || dosya.startsWith(QLatin1Char('/')))
        return dosya;
    return ProgramFolder::resolve(programKlasoru, dosya);
}

} // namespace rl
