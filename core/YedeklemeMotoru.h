#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// The MariaDB client tools the backup runs; an empty path when the tool was not found.
struct YedekAraclari {
    QString dump;    // mariadb-dump (or mysqldump)
    QString istemci; // mariadb (or mysql)
};

// Looks for the tools in "mysql\bin\" of the program folder first, then on the PATH.
YedekAraclari YedekAraclariBul(const QString &programKlasoru);

// The steps of a run, for its progress.
enum class YedekAsamasi { Yedek, GuvenlikYedegi, TabloSilme, Yukleme, Denetim };

// Dumps the connection's database into a file and loads a dump back, through the client tools
// started with argument lists. The password goes to the tools in a private option file (mode
// 0600, removed when the tool has ended), never on a command line or into the log.
//
// A dump is written beside its target and renamed over it only when the tool ended with exit
// status 0 and the file is not empty, so a failed dump leaves an earlier file of the same name
// as it was.
//
// A restore runs only a dump: the whole file is first read through YedekDenetimi (a whole dump
// of this system's database, nothing but a dump's statements, no client command), and a file
// that fails is refused before anything changes. Then the safety dump is made and checked, the
// tables are dropped and the file goes to the client, which runs in its sandbox mode (no shell,
// no other file), through the same check again, so that a line changed meanwhile never reaches
// it. "geri yüklendi" is said only when the client took the whole file and ended with exit status
// 0, and the database then holds every table and view of the dump.
//
// The engine runs on the thread that opened `db` (a worker with a connection of its own) and
// reports through its callbacks from that thread.
class YedeklemeMotoru
{
public:
    YedeklemeMotoru(QSqlDatabase db, const YedekAraclari &araclar);

    // Progress of the current step (deger of toplam, in the step's own units).
    std::function<void(YedekAsamasi, qint64 deger, qint64 toplam)> ilerleme;
    // Lines for the screen's log.
    std::function<void(const QString &)> gunluk;
    // Stop flag: honoured while dumping, never once the tables of a restore are being dropped.
    const std::atomic<bool> *durdur = nullptr;

    bool YedekAl(const QString &hedef, QString *hata = nullptr);
    // Drops every table and view of the database and loads the file.
    bool Yukle(const QString &kaynak, QString *hata = nullptr);
    // The safety dump into `guvenlikDosyasi`, then Yukle(kaynak) when the dump succeeded.
    bool GeriYukle(const QString &kaynak, const QString &guvenlikDosyasi, QString *hata = nullptr);

    bool durduruldu() const { return m_durduruldu; }

    // The arguments of the tools after the option file (as the log shows them).
    QStringList dumpArgumanlari(const QString &hedef) const;
    QStringList istemciArgumanlari() const;

private:
    struct AracSonucu;
    bool dump(const QString &hedef, YedekAsamasi asama, QString *hata);
    bool tablolariSil(QString *hata);
    bool yukle(const QString &kaynak, QString *hata);
    bool yukleVeBildir(const QString &kaynak, QString *hata);
    bool yuklemeBitti(const QString &kaynak, bool ok, const QString &h, QString *hata);
    struct Suzgec;
    bool araciCalistir(const QString &program, const QStringList &argumanlar, const QString &girdiDosyasi,
                       YedekAsamasi asama, const std::function<void(const QString &)> &satir,
                       const std::function<void()> &yokla, AracSonucu &sonuc, const Suzgec *suzgec = nullptr);
    bool denetle(const QString &kaynak, QString *hata);
    bool istemciHazirMi(QString *hata) const;
    QStringList baglantiArgumanlari() const;
    void yaz(const QString &satir) const;
    void bildir(YedekAsamasi asama, qint64 deger, qint64 toplam) const;
    bool durdurulsunMu() const;

    QSqlDatabase m_db;
    YedekAraclari m_araclar;
    bool m_durdurulabilir = true;
    bool m_durduruldu = false;
};

// Messages of the backup, as the screen shows them.
namespace YedekMesaji {
QString DumpYok();
QString IstemciYok();
QString GeriYuklendi(const QString &dosya);
QString GeriYuklemeSorunu(const QString &dosya);
// A file that is not a dump of this system's database: nothing was changed.
QString DumpDegil(const QString &dosya, const QString &neden);
} // namespace YedekMesaji
