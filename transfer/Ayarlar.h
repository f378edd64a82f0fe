#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

class IniFile;

// The transfer program's settings: `cihazlar.ini` (automatic mode) and `Ayarlar.ini` of its own
// folder, with the connection falling back to the main program's `..\Ayarlar.ini`. Read at
// start-up only; nothing is written back here.
namespace rl {

// Run-time settings, named after their keys. Filled by the data module ([Ayarlar] export keys)
// and the main window ([Ayarlar] switches) at start-up.
struct Ayarlar {
    // [Ayarlar], read when the data module is created.
    bool TabloKayit = true;                               // punches go to transfertable, else to the text file
    QString Dosya = QStringLiteral("Hareketler.txt");     // transfer text file (trimmed, never empty)
    QString Dosya2;                                       // second copy of the transfer file
    QString Format;                                       // letter template of the export line
    int otoaktar = 0;                                     // minutes between periodic transfers, 0 = none
    QString GirisSTR = QStringLiteral("1");               // entry code, at most 5 characters
    QString CikisSTR = QStringLiteral("0");               // exit code, at most 5 characters
    bool ReadAllTemplate = false;

    // [Ayarlar], read by the main window when it is first shown.
    bool silkontrol = true;           // clear the terminals' log memory after a transfer
    int TabloKayitKutusu = 1;         // `TabloKayit` as the settings window's box shows it (1 = ticked)
    bool SilmeyeZorla = false;
    int MaxSQLSatir = 100;            // rows per multi-row INSERT
    int MaxSQLKayit = 1000;           // INSERT statements a worker thread holds
    bool DosyaYuklemeYapma = false;
    bool PersonelBilgiKilitle = false;
    int QBProje = 0;
};

// The personnel table that names and cards are synchronised with ([PersonelData]).
struct tPersonelData {
    QString Hostname;
    QString Database;
    QString UserName;
    QString Password;
    int Port = 3306;
    QString Tablo = QStringLiteral("Personel");
    QString PersonelNoAlan = QStringLiteral("KartNo");
    QString KartNoAlan = QStringLiteral("KartNo2");
};

// The settings of this run.
extern Ayarlar ayar;
// Run-time state of the settings window's boxes that each transfer reads at its start.
extern bool SilKontrol;            // "Kayıtları aktardıktan sonra cihaz hafızasını boşalt"
extern bool YedektenOku;           // read the terminals' log backups (cleared at every start)
extern tPersonelData PersonelData;

// Built-in connection: used when neither settings file names a database.
DbSettings varsayilanBaglanti();

// The [Ayarlar] keys read when the data module is created.
void VeriModuluAyarlariniOku(const IniFile &ini, Ayarlar &a);
// The [Ayarlar] switches read by the main window.
void PencereAyarlariniOku(const IniFile &ini, Ayarlar &a);

// Reads [Database] of one file; true (and `baglanti` filled, missing keys from the built-in
// values) only when the file exists, has the section and its `Database` is not "****".
bool VeritabaniAyarlariniOku(const QString &dosya, DbSettings *baglanti);
// The connection of a program folder: its own Ayarlar.ini, else the main program's one folder
// up, else the built-in values. A file counts only as a whole.
DbSettings BaglantiAyarlari(const QString &programKlasoru);

// Trimmed text, an empty value giving the default.
QString AyarMetniOku(const IniFile &ini, const QString &bolum, const QString &anahtar, const QString &varsayilan);
// Integer, -1 giving the default.
int AyarSayisiOku(const IniFile &ini, const QString &bolum, const QString &anahtar, int varsayilan);
// [PersonelData] of `dosya`, its defaults taken from the connection.
tPersonelData PersonelVeriAyarlariniOku(const QString &dosya, const DbSettings &baglanti);

// `cihazlar.ini` [ayarlar] `OtoParametre` of a program folder.
bool OtoParametreOku(const QString &programKlasoru);
// Automatic mode: the ini switch, or "/oto" or "oto" (any case) among the first ten arguments
// (program name excluded).
bool OtomatikModMu(bool otoParametre, const QStringList &parametreler);

// Where the transfer file `dosya` lies: a rooted path ("C:\...", "/...") as written, anything
// else below the program folder.
QString DosyaYolu(const QString &dosya, const QString &programKlasoru);

} // namespace rl
