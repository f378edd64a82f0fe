#pragma once
#include "platform/db/Database.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The transfer program's data module: the connection `Baglanti`, the helper connection `Bag2`
// that only creates a missing database, the creation and migration of the terminal tables at
// every connect, and readers of the terminal list.
namespace rl {

// One row of `cihaz_liste`.
struct CihazKaydi {
    qint64 id = 0;
    int CihazNo = 1;
    QString CihazHarf;
    QString CihazAdi;
    int baglantitipi = 1;   // 1 Ethernet, 2 serial, 3 USB
    int makineno = 1;
    int portno = 1;
    int baudrate = 115200;
    QString ipadres;
    int ipport = 4370;
    QString parola;
    int giris_cikis = 1;
    int durum = 0;
    int baglan = 1;
    int TransferDurum = 0;
    int BaglantiDurum = 0;
    int SiraNo = -1;
    int AktarimdaGoster = 1;
    int CihazTipi = 1;
    QString BaglantiBilgisi;
};

// One terminal row from its fields (found without regard to case; a missing or NULL field
// gives the column's default).
CihazKaydi CihazKaydiOku(const std::function<QVariant(const QString &alan)> &deger);

class Tdatalar : public QObject
{
    Q_OBJECT
public:
    // The connection names, so that another thread or a test can tell them apart.
    static const QString BaglantiAdi;
    static const QString Bag2Adi;
    // The terminal tables, in the order they are created.
    static const QStringList TerminalTablolari;

    // Reads the export keys of [Ayarlar] from the program folder's Ayarlar.ini into rl::ayar.
    explicit Tdatalar(QObject *parent = nullptr);
    ~Tdatalar() override;

    // Host, database, user, password and port of `Baglanti` (set before connecting).
    void setBaglantiAyarlari(const DbSettings &ayarlar) { m_ayarlar = ayarlar; }
    const DbSettings &baglantiAyarlari() const { return m_ayarlar; }

    // Connects `Baglanti` and runs BaglantiAfterConnect; a failed table creation fails the
    // connect. The error text never holds the password. A server the programs cannot work with
    // fails it before any table is made (SunucuUygunDegil; the text names the setting).
    bool Baglan(QString *hata = nullptr);
    bool SunucuUygunDegil() const { return m_sunucuUygunDegil; }
    // A warning of the last connect to show once (a database that does not sort Turkish), or empty.
    QString BaglantiUyarisi() const { return m_baglantiUyarisi; }
    void BaglantiyiKes();
    bool Bagli() const;
    QSqlDatabase Baglanti() const;

    // Creates the database named in the connection settings (utf8mb4, Turkish collation) through
    // `Bag2`, then connects (which creates the terminal tables) and reconnects. Shows nothing;
    // false on any error, for a database name that is not a plain identifier and on a server
    // the programs cannot work with.
    bool VeriTabaniOlustur(QString *hata = nullptr);

    // The server's major version (4 when unreadable); sets the engine word.
    int MySQLVersiyonBul();
    // "ENGINE" for servers above version 4, else "TYPE".
    QString MotorKelimesi() const { return m_motor; }
    static QString MotorKelimesiFor(int anaSurum) { return anaSurum > 4 ? QStringLiteral("ENGINE") : QStringLiteral("TYPE"); }

    // Runs one statement; an error is ignored (the answer tells whether it ran).
    bool Komut(const QString &sql, const QVariantList &degerler = {});

    bool KolonVarMi(const QString &tablo, const QString &kolon);
    bool KolonTipiAyniMi(const QString &tablo, const QString &kolon, const QString &tip);

    // The creation statement of one terminal table with the current engine word.
    QString TabloOlusturmaKomutu(const QString &tablo) const;

    // "select * from cihaz_liste order by CihazNo".
    QList<CihazKaydi> CihazListesi(QString *hata = nullptr);
    // The connection text stored before a terminal row is saved: for Ethernet "IP %s / Port: %d ",
    // for a serial line "Mak.No: %d / Port: Com%d / Baudrate: %d"; other kinds keep theirs.
    static std::optional<QString> BaglantiBilgisi(const CihazKaydi &cihaz);

    QString sonHata() const { return m_sonHata; }

private:
    // Missing tables and the column changes of older tables.
    bool BaglantiAfterConnect(QString *hata);
    // The column's type, or nothing when the table has no such column.
    std::optional<QString> kolonBilgisi(const QString &tablo, const QString &kolon);

    DbSettings m_ayarlar;
    // Refuses a server the programs cannot work with (the text in `hata`); notes a warning.
    bool sunucuUygunMu(QSqlDatabase db, QString *hata);

    QString m_motor = QStringLiteral("TYPE");
    QString m_sonHata;
    bool m_sunucuUygunDegil = false;
    QString m_baglantiUyarisi;
};

} // namespace rl
