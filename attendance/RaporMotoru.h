#pragma once
#include "platform/db/Database.h"
#include "platform/php/PhpRunner.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <optional>

// The ordered variables handed to a report script. A name is trimmed of blanks and control
// characters at both ends; nothing checks for a name already there: the script sees the later
// pair of a repeated name.
class TRaporDegiskenleri
{
public:
    void VarEkle(const QString &ad, int deger);
    void VarEkleSTR(const QString &ad, const QString &deger);
    void VarEkleBoolean(const QString &ad, bool deger);
    void temizle() { m_liste.clear(); }
    const PhpEngine::Variables &liste() const { return m_liste; }
    // The value the script sees for a name ("" when absent).
    QString deger(const QString &ad) const;

private:
    PhpEngine::Variables m_liste;
};

// The "<?---" progress protocol of report scripts. A write is a progress line when its text,
// trimmed of blanks and control characters, begins with "<?---"; its fields are separated by
// "---" and the second is the bar position (0 when it is not a number). False from
// IlerlemeDegeri when the line has no second field, which changes nothing.
bool IlerlemeSatiriMi(const QByteArray &yazilan);
bool IlerlemeDegeri(const QByteArray &satir, int *konum);

// The output of a script as the viewer gets it: its lines joined again with CR LF, each line
// (the last one too) ending with CR LF.
QString RaporCiktisiMetni(const QByteArray &cikti);

// Why a script run failed, for the user: the engine's error lines (or its exit status), with
// every database password the variables carried masked; a run ended by a limit also names the
// setting of that limit ([Rapor] of Ayarlar.ini).
QString RaporHatasi(const PhpRunResult &sonuc, const PhpEngine::Variables &degiskenler);

// The logged-in user (or the scheduled report's recipient) as the scripts learn it.
struct RaporKullanicisi {
    int userid = 0;
    int tumgruplar = 0; // GruplaraTamYetkili
    int gruptip = 0;    // YetkiGruplamaTipi
};

// A script-declared control's value, typed as its variable is passed.
struct NesneDegiskeni {
    QString ad;
    bool tamsayi = false; // a check box passes 1 or 0; every other kind a text
    QString metin;
    int sayi = 0;
};

// What the reports screen hands over after its parameter dialog.
struct RaporEkraniGirdisi {
    std::optional<QString> bordroAlanlari; // payroll reports (RaporTipi 2) only
    QList<NesneDegiskeni> nesneler;        // wide dialog only
    RaporKullanicisi kullanici;
    bool renkler = false; // [Ayarlar] FB is 1
    DbSettings baglanti;
    QString personelListesi; // the selection's id list text; ignored with tumPersonel
    bool tumPersonel = false;
    bool aylik = false;
    QDate baslangic, bitis;
};

// What the scheduled report mail hands over for one recipient.
struct ZamanlanmisRaporGirdisi {
    RaporKullanicisi alici;
    DbSettings baglanti;
    QDate baslangic, bitis; // today minus the schedule's BaslaGun and BitisGun days
};

// What the movement report screen hands over.
struct HareketRaporuGirdisi {
    QString gelen; // the ids its person grid shows, as an id list text
    RaporKullanicisi kullanici;
    bool renkler = false;
    DbSettings baglanti;
    QDate baslangic, bitis;
};

// sonlandir 0, bar_durum 13780, bar_max 100: appended before the parameter dialog opens (and
// left behind by the movement report for its next run).
void RaporBaslangicDegiskenleri(TRaporDegiskenleri &d);
// The rest of the reports screen's variables, from bordro_alanlari to orderby, in its order.
void RaporEkraniDegiskenleri(TRaporDegiskenleri &d, const RaporEkraniGirdisi &g);
// The scheduled mail's variables of one recipient, appended behind whatever is there.
void ZamanlanmisRaporDegiskenleri(TRaporDegiskenleri &d, const ZamanlanmisRaporGirdisi &g);
// The movement report's variables, gelen first.
void HareketRaporuDegiskenleri(TRaporDegiskenleri &d, const HareketRaporuGirdisi &g);

// How a run ended. A cancelled or failed run leaves SonRaporCiktisi as it was.
struct RaporSonucu {
    enum Durum { Tamam, Iptal, Hata };
    Durum durum = Hata;
    QString metin; // the report (CR LF lines) when Tamam
    QString hata;  // for the user when Hata; never holds the connection's password
};
Q_DECLARE_METATYPE(RaporSonucu)

// Runs report scripts for one caller (the reports screen, the movement report or the scheduled
// mail), each in a runner process of its own (PhpRunner). Start it from the main thread; the end
// comes as `bitti`. One run at a time for each caller: a second start while its script runs is
// refused.
class RaporMotoru : public QObject
{
    Q_OBJECT
public:
    explicit RaporMotoru(QObject *parent = nullptr);
    ~RaporMotoru() override;

    TRaporDegiskenleri Degiskenler;
    // RaporDurumGoster: progress lines reach `ilerleme` only while set (the busy dialog is shown).
    bool DurumGoster = false;
    // The last report displayed (RunPHP only).
    QString SonRaporCiktisi;

    // Starts the script (a full path) with the variables as they are now. RunPHP's result
    // becomes SonRaporCiktisi; RunMailPHP's only goes to `bitti`. False, with the reason, when
    // the run cannot start (nothing is signalled then).
    bool RunPHP(const QString &dosya, QString *hata = nullptr);
    bool RunMailPHP(const QString &dosya, QString *hata = nullptr);

    // The busy dialog's İptal: the script is ended at once and its output thrown away; the
    // next report can start right after `bitti`.
    void iptalEt();
    bool IptalIstendi() const { return m_iptal; }
    bool calisiyor() const { return !m_run.isNull(); }

signals:
    void ilerleme(int konum);
    void bitti(const RaporSonucu &sonuc);

private:
    bool baslat(const QString &dosya, bool ekran, QString *hata);

    QPointer<PhpRun> m_run;
    bool m_iptal = false;
};
