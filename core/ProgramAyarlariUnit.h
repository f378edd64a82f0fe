#pragma once
#include <QString>

class IniFile;

// The main program's settings state: filled from Ayarlar.ini once, when the main window is
// created, before any screen opens; every subsystem reads it. Fields are named after their
// INI keys unless noted. UI thread only.
struct ProgramAyarlariVeri {
    QString ProgramKlasoru; // program folder with the trailing separator
    QString ProgramVersiyonu;
    QString ProgramAciklamasi;
    bool FormlariBuyut = true; // the system is always newer than the one forms were designed on

    // [Ayarlar]: transfer and terminals
    int TransferCihazTip = 2; // 0 card and fingerprint terminals, 1 face terminals, 2 outside program
    QString AktarimProgrami;
    QString AktarimDosyasi;
    QString AktarimDosyasi2;
    QString AktarimYedekKlasoru;
    QString YedekKlasorFiltre = QStringLiteral("*.txt");
    QString GirisSTR = QStringLiteral("1"); // at most 10 characters
    QString CikisSTR = QStringLiteral("0"); // at most 10 characters
    int GirisKodu = 1;                      // GirisSTR as an integer
    int CikisKodu = 0;                      // CikisSTR as an integer
    int AktarimFormat = 1;                  // 0-3 built in, 4 and above user formats
    QString Cikislar;
    bool TabloKayit = true;
    int KartNoUzunluk = 6;
    bool AktarimdanSonraSil = true;
    int FaceDurumTip = 1;
    // The other database holding transfertable; after each connect the data module replaces
    // it with the checked prefix ("name." or empty).
    QString TransferTabloDataBase;
    int FB = 0;

    // [Yemekhane]
    bool YemekHane = false;
    int VeriTransferi = 0;
    int YemekhaneTetikTipi = 1; // [Yemekhane] Tetik_Tipi, read only with the cafeteria on

    // [AccessKontrol]
    bool AccessKontrol = false;
    int AccessGrupTipi = 3;
    bool DolulukKontrol = false;
    int AccessTetikTipi = 1; // [AccessKontrol] Tetik_Tipi, read only with access control on

    // [Ayarlar]: screens and display
    bool OrvanGoster = true;
    bool IstenAyrilanlariGizle = false; // the inverse of TumPersonel
    bool YillikizinHesapla = false;
    int ParmakiziKayit = 0;
    QString HareketRaporAdi; // [HareketKontrolRaporForm] RaporAdi
    bool SMSModulu = false;  // Dosyalar\OtoMail.ini has an [SMS] section
    bool TopluHareketDegistir = false;
    QString Dil;
    bool DilDosyasiYuklu = false; // set by the language loading
    int Gorunum = -1;
    int FormEkGenislik = 8;
    int FormEkYukesklik = 4;

    // [Rapor]: the bounds of a report script's run (read only, never written back; 0 switches
    // one off, a negative or unreadable value gives the default).
    int BetikSureSiniri = 600;   // seconds of one run
    int BetikBellekSiniri = 512; // MB of the script's memory
    int BetikCiktiSiniri = 100;  // MB of what the script writes
};

// The one settings state of the process.
extern ProgramAyarlariVeri ProgramAyarlari;

// Readers on the open Ayarlar.ini: an existing key is read (an unreadable value gives the
// default); a missing key gets the default written under it (booleans as 1 or 0) and returned.
bool IniBoolOku(IniFile &ini, const QString &bolum, const QString &anahtar, bool varsayilan);
int IniSayiOku(IniFile &ini, const QString &bolum, const QString &anahtar, int varsayilan);
QString IniMetinOku(IniFile &ini, const QString &bolum, const QString &anahtar, const QString &varsayilan);

// A title of Dosyalar\Program.ini, trimmed; the default when empty or unreadable.
QString BaslikOku(const IniFile &programIni, const QString &bolum, const QString &anahtar, const QString &varsayilan);
// The same on the program folder's Dosyalar\Program.ini.
QString BaslikOku(const QString &bolum, const QString &anahtar, const QString &varsayilan);

// A path of the settings (the transfer file, the second transfer file, the backup folder) as
// the program uses it: blank stays blank; a relative path, written with either separator, is
// taken below the program folder, its existing parts found without regard to case; an absolute
// path stays as written. The current folder never counts. Every user of those settings goes
// through here, so that "Rosterlink\Hareketler.txt" names one file for the import, the
// terminals' transfers and the restore of backups alike.
QString AyarYolu(const QString &ayar);
QString AyarYolu(const QString &ayar, const QString &programKlasoru);

// The folder of the daily transfer-log backups: "Yedekler" or else "Backup" beside the
// transfer file when it exists, else "Yedekler" of the program folder. No trailing separator.
// A relative transfer file is looked for below the program folder, and the answer is then
// relative too (as the setting is written).
QString YedekKlasoruBul(const QString &aktarimDosyasi, const QString &programKlasoru);

// Paths of the main program's settings files below a program folder.
QString AyarlarDosyasiYolu(const QString &programKlasoru);
QString ProgramIniYolu(const QString &programKlasoru);
QString OtoMailIniYolu(const QString &programKlasoru);

// Reads Ayarlar.ini of the program folder in the order of the start-up, writing back the
// missing keys that are kept in the file, and tests Dosyalar\OtoMail.ini for [SMS].
ProgramAyarlariVeri ProgramAyarlariOku(const QString &programKlasoru);

// The main window's start-up read: fills ProgramAyarlari from the program folder and gives
// every form its extra width and height.
void ProgramAyarlariYukle();

// Makes sure the program folder has its Dosyalar folder; tells the user when it cannot be made.
bool DosyalarKlasoruHazirla(const QString &programKlasoru);

// What the main window shows or hides because of the settings.
struct AnaFormAnahtarlari {
    bool YemekhaneTransferGoster = false; // cafeteria transfer item: VeriTransferi > 0
    bool YillikIzinGoster = false;        // annual-leave settings and entitlement items
    bool HareketRaporButonGoster = false; // movement report button: HareketRaporAdi set
    bool HareketDuzenleGoster = false;    // movement-editing menu entry
    int NavBarTag = -1;                   // the Gorunum value, stored in the bar's tag
    bool NavBarGorunumUygula = false;     // Gorunum >= 0 and not 11: apply it as the bar's view
    int NavBarGorunum = -1;               // the view number when applied
    // When the window is first shown:
    bool YemekhaneGrubuGoster = false;
    bool AccessGrubuGoster = false;
    bool OrvanGruplariGoster = true; // personnel, parameter and transfer groups, parameters button
};
AnaFormAnahtarlari AnaFormAnahtarlariHesapla(const ProgramAyarlariVeri &ayarlar);
