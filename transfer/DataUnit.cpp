/*
 * Owns the program's database connections and keeps the terminal schema up to date. Baglan opens
 * the main connection and vets the server with sunucuUygunMu. BaglantiAfterConnect then lists the
 * existing tables, picks the engine keyword from the server's major version, creates each missing
 * terminal table and applies the column fixes in kKolonDuzeltmeleri. VeriTabaniOlustur uses the
 * short-lived second connection, with no default database, to create the schema, then connects
 * through Baglan. CihazKaydiOku builds a CihazKaydi from any field-lookup function; it serves both
 * query rows here and grid rows in the selection form.
 */
#include "transfer/DataUnit.h"

#include "platform/db/ServerCheck.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "transfer/Ayarlar.h"
#include "transfer/Fonksiyonlar.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace rl {

const QString Tdatalar::BaglantiAdi = QStringLiteral("rl_Baglanti");
const QString Tdatalar::Bag2Adi = QStringLiteral("rl_Bag2");
// BaglantiAfterConnect creates missing tables in this order, and each name needs a body in
// tabloGovdesi.
const QStringList Tdatalar::TerminalTablolari = {
    QStringLiteral("cihaz_hareket"),  QStringLiteral("cihaz_liste"),           QStringLiteral("cihaz_nedenliste"),
    QStringLiteral("cihaz_parmakizi"), QStringLiteral("cihaz_personel"),       QStringLiteral("cihaz_personel_tampon"),
    QStringLiteral("transfertable"),  QStringLiteral("cihaz_hareket_yedek")};

namespace {

// The punch columns, shared by cihaz_hareket and its safety copy. The copy holds the same
// person numbers, so it gets the same width.
const char *const kHareketKolonlari =
    "  `id` int(11) unsigned NOT NULL auto_increment,\n"
    "  `Tarih` date default '2000-01-01',\n"
    "  `Saat` time default '00:00:00',\n"
    "  `PersonelID` char(20) NOT NULL default '0',\n"
    "  `GirisCikis` tinyint(4) default '1',\n"
    "  `CihazGCDurum` tinyint(4) default '0',\n"
    "  `OnayTipi` tinyint(4) default '0',\n"
    "  `CihazNo` tinyint(4) unsigned default '1',\n"
    "  `CihazHarf` char(3) default 'A',\n"
    "  `NedenKodu` int(6) unsigned default '0',\n"
    "  `KartNo` char(16) default NULL,\n"
    "  `Yeni` tinyint(4) default '0',\n"
    "  `CihazID` int(11) default '0',\n"
    "  PRIMARY KEY (`id`),\n"
    "  KEY `TarihSaat` (`Tarih`,`Saat`)\n";

// The terminal-user columns shared by cihaz_personel and the buffer of users read from a terminal.
const char *const kKullaniciKolonlari =
    "  `id` int(11) unsigned NOT NULL auto_increment,\n"
    "  `PersonelNo` bigint(20) NOT NULL default '0',\n"
    "  `isim` char(30) default NULL,\n"
    "  `Yetki` tinyint(4) default '0',\n"
    "  `KartNo` char(20) default NULL,\n"
    "  `Sifre` int(11) default '0',\n"
    "  `IzinDurum` tinyint(4) default '1',\n"
    "  `Secim` tinyint(4) default '0',\n";

// Returns the column and key block that TabloOlusturmaKomutu wraps; an unknown name gives an empty
// string. A column added here reaches only newly created tables; existing tables also need an
// entry in kKolonDuzeltmeleri.
QString tabloGovdesi(const QString &tablo)
{
    // The punch table and its safety copy share one definition, so a change to the columns applies
    // to both.
    if (tablo == QLatin1String("cihaz_hareket") || tablo == QLatin1String("cihaz_hareket_yedek"))
        return QString::fromLatin1(kHareketKolonlari);
    // The unique key on cihazno prevents two terminals from sharing a number.
    if (tablo == QLatin1String("cihaz_liste"))
        return QStringLiteral(
            "  `id` int(11) unsigned NOT NULL auto_increment,\n"
            "  `cihazno` int(11) NOT NULL default '1',\n"
            "  `CihazHarf` char(2) default '1',\n"
            "  `cihazadi` char(30) default NULL,\n"
            "  `baglantitipi` tinyint(4) unsigned NOT NULL default '1',\n"
            "  `makineno` tinyint(4) unsigned default '1',\n"
            "  `portno` tinyint(4) unsigned default '1',\n"
            "  `baudrate` int(11) unsigned default '115200',\n"
            "  `ipadres` char(20) default '192.168.1.201',\n"
            "  `ipport` int(11) unsigned default '4370',\n"
            "  `parola` char(10) default NULL,\n"
            "  `giris_cikis` tinyint(4) default '1',\n"
            "  `durum` tinyint(4) default '0',\n"
            "  `baglan` tinyint(4) NOT NULL default '1',\n"
            "  `IslemDurum` char(30) default NULL,\n"
            "  `BaglantiBilgisi` char(50) default NULL,\n"
            "  `TransferDurum` int(11) unsigned default '0',\n"
            "  `BaglantiDurum` tinyint(4) default '0',\n"
            "  `SiraNo` tinyint(4) default NULL,\n"
            "  `CihazID` int(11) default '0',\n"
            "  `AktarimdaGoster` tinyint(4) default '1',\n"
            "  `CihazTipi` tinyint(4) default '1',\n"
            "  PRIMARY KEY (`id`),\n"
            "  UNIQUE KEY `cihazno` (`cihazno`)\n");
    if (tablo == QLatin1String("cihaz_nedenliste"))
        return QStringLiteral(
            "  `id` int(11) unsigned NOT NULL auto_increment,\n"
            "  `NedenKodu` int(11) NOT NULL default '0',\n"
            "  `GidecekDeger` int(11) default NULL,\n"
            "  `NedenAcikla` char(20) default NULL,\n"
            "  PRIMARY KEY (`id`),\n"
            "  KEY `NedenKodindex` (`NedenKodu`)\n");
    if (tablo == QLatin1String("cihaz_parmakizi"))
        return QStringLiteral(
            "  `id` int(11) unsigned NOT NULL auto_increment,\n"
            "  `PersonelID` int(11) NOT NULL default '0',\n"
            "  `ParmakNo` tinyint(4) default '0',\n"
            "  `ParmakTip` tinyint(4) default '0',\n"
            "  `Parmakizi` blob,\n"
            "  `PersonelNo` int(11) default '0',\n"
            "  PRIMARY KEY (`id`),\n"
            "  KEY `PersonelID` (`PersonelID`)\n");
    // PersonelNo is unique here, so each person has at most one row.
    if (tablo == QLatin1String("cihaz_personel"))
        return QLatin1String(kKullaniciKolonlari) + QStringLiteral(
            "  `Parmakizi` tinyint(4) default '0',\n"
            "  `Yuz` tinyint(4) default '0',\n"
            "  `GrupNo` smallint(6) NOT NULL default '1',\n"
            "  PRIMARY KEY (`id`),\n"
            "  UNIQUE KEY `PersonelNo` (`PersonelNo`)\n");
    // The buffer indexes PersonelNo without uniqueness, so the same person can appear more than
    // once.
    if (tablo == QLatin1String("cihaz_personel_tampon"))
        return QLatin1String(kKullaniciKolonlari) + QStringLiteral(
            "  `Yeni` tinyint(4) default '0',\n"
            "  `GrupNo` smallint(6) NOT NULL default '1',\n"
            "  `BackupInt` int(11) default NULL,\n"
            "  `BackupList` varchar(30) default NULL,\n"
            "  PRIMARY KEY (`id`),\n"
            "  KEY `PersonelNo` (`PersonelNo`)\n");
    if (tablo == QLatin1String("transfertable"))
        return QStringLiteral(
            "  `id` int(11) unsigned NOT NULL auto_increment,\n"
            "  `KartNo` char(20) default NULL,\n"
            "  `Tarih` char(10) default NULL,\n"
            "  `Saat` char(10) default NULL,\n"
            "  `CihazNo` char(10) default NULL,\n"
            "  `GCDurum` char(5) default NULL,\n"
            "  `NedenKodu` char(20) default '0',\n"
            "  `HataNo` tinyint(4) default NULL,\n"
            "  PRIMARY KEY (`id`)\n");
    return QString();
}

// Column changes of older tables: what to test and the statement that mends it.
struct KolonDuzeltme {
    const char *tablo;
    const char *kolon;
    const char *tip; // nullptr: the column must exist; else its type must be this
    // The statement run when the test of this entry fails.
    const char *komut;
};

// Checked in order after every connect. Each entry runs only when its test fails, so a table
// already fixed is left alone. Type tests compare the exact Type text that SHOW COLUMNS reports,
// for example "char(20)".
const KolonDuzeltme kKolonDuzeltmeleri[] = {
    {"cihaz_personel", "GrupNo", nullptr,
     "alter table `cihaz_personel`  ADD column `GrupNo` smallint(6) NOT NULL default \"1\""},
    {"cihaz_personel_tampon", "GrupNo", nullptr,
     "alter table `cihaz_personel_tampon`  ADD column `GrupNo` smallint(6) NOT NULL default \"1\""},
    {"cihaz_liste", "AktarimdaGoster", nullptr,
     "Alter Table Cihaz_Liste ADD COLUMN  `AktarimdaGoster` tinyint(4) default '1' "},
    {"cihaz_parmakizi", "ParmakTip", nullptr,
     "Alter Table Cihaz_parmakizi ADD COLUMN  `ParmakTip` tinyint(4) default '1' "},
    {"cihaz_parmakizi", "PersonelNo", nullptr,
     "Alter Table Cihaz_parmakizi ADD COLUMN  `PersonelNo` int(11) default '0' "},
    {"cihaz_hareket", "PersonelID", "char(20)",
     "Alter Table Cihaz_Hareket Modify COLUMN `PersonelID` char(20) NOT NULL default '0' "},
    // The safety copy must hold every person number that cihaz_hareket holds.
    {"cihaz_hareket_yedek", "PersonelID", "char(20)",
     "Alter Table Cihaz_Hareket_Yedek Modify COLUMN `PersonelID` char(20) NOT NULL default '0' "},
    {"cihaz_personel", "PersonelNo", "bigint(20)",
     "Alter Table Cihaz_personel Modify COLUMN `PersonelNo` bigint(20) NOT NULL default '0' "},
    {"cihaz_personel_tampon", "PersonelNo", "bigint(20)",
     "Alter Table Cihaz_personel_tampon Modify COLUMN `PersonelNo` bigint(20) NOT NULL default '0' "},
    {"cihaz_liste", "CihazTipi", nullptr,
     "Alter Table Cihaz_Liste ADD Column `CihazTipi` tinyint(4) default '1' "},
};

DbSettings sunucuAyari(DbSettings s)
{
    // The client library takes "localhost" for the local socket; the server listens on TCP.
    if (s.host.trimmed().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || s.host.trimmed().isEmpty())
        s.host = QStringLiteral("127.0.0.1");
    return s;
}

} // namespace

// The ini file is read only here, once per Tdatalar.
Tdatalar::Tdatalar(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("datalar"));
    m_ayarlar = varsayilanBaglanti();
    const IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    VeriModuluAyarlariniOku(ini, ayar);
}

Tdatalar::~Tdatalar()
{
    // Removes both named connections when the data module is destroyed.
    Db::close(BaglantiAdi);
    Db::close(Bag2Adi);
}

// The refusal flag and the warning are reset first, so they describe only the latest check. A
// failed check returns false without setting the flag. Refusals set the flag and build the
// message. Otherwise, any collation warning is kept for BaglantiUyarisi.
bool Tdatalar::sunucuUygunMu(QSqlDatabase db, QString *hata)
{
    m_sunucuUygunDegil = false;
    m_baglantiUyarisi.clear();
    Db::ServerCheck sunucu;
    if (!Db::checkServer(db, &sunucu, hata))
        return false;
    // The main program's help document, one folder up.
    const QString yardim = ProgramFolder::file(QStringLiteral("..\\Dosyalar\\Yardım.htm"));
    if (!sunucu.refusals().isEmpty()) {
        m_sunucuUygunDegil = true;
        *hata = Db::refusalMessage(sunucu, yardim);
        return false;
    }
    m_baglantiUyarisi = Db::collationMessage(sunucu, yardim);
    return true;
}

bool Tdatalar::Baglan(QString *hata)
{
    QString e;
    // The conditions short-circuit: a failed open skips the server check, and a refused server
    // skips the table work. Any failure closes the connection, so Bagli reads false, and the text
    // goes to both m_sonHata and the caller.
    if (!Db::open(BaglantiAdi, sunucuAyari(m_ayarlar), &e) || !sunucuUygunMu(Baglanti(), &e) ||
        !BaglantiAfterConnect(&e)) {
        Db::close(BaglantiAdi);
        m_sonHata = e;
        if (hata)
            *hata = e;
        return false;
    }
    return true;
}

void Tdatalar::BaglantiyiKes()
{
    Db::close(BaglantiAdi);
}

bool Tdatalar::Bagli() const
{
    // Checking contains first makes a name that was never added read as not connected.
    return QSqlDatabase::contains(BaglantiAdi) && Db::connection(BaglantiAdi).isOpen();
}

QSqlDatabase Tdatalar::Baglanti() const
{
    return Db::connection(BaglantiAdi);
}

int Tdatalar::MySQLVersiyonBul()
{
    // The fallback keyword is set first, so a failed version query leaves TYPE in place.
    m_motor = MotorKelimesiFor(4);
    const QVariant surum = Db::scalar(Baglanti(), QStringLiteral("select version()"));
    if (!surum.isValid())
        return 4;
    bool ok = false;
    // Parca takes part 0 of the version text split at '.': "8.0.36" gives 8 and ENGINE, while
    // "4.1.22" gives 4 and TYPE. A non-numeric start falls back to 4.
    int ana = Parca(surum.toString(), QStringLiteral("."), 0).toInt(&ok);
    if (!ok)
        ana = 4;
    m_motor = MotorKelimesiFor(ana);
    return ana;
}

bool Tdatalar::Komut(const QString &sql, const QVariantList &degerler)
{
    QString e;
    // The error text goes only to m_sonHata; callers that need it read sonHata.
    const bool ok = Db::exec(Baglanti(), sql, degerler, &e);
    if (!ok)
        m_sonHata = e;
    return ok;
}

bool Tdatalar::KolonVarMi(const QString &tablo, const QString &kolon)
{
    return kolonBilgisi(tablo, kolon).has_value();
}

bool Tdatalar::KolonTipiAyniMi(const QString &tablo, const QString &kolon, const QString &tip)
{
    const std::optional<QString> bulunan = kolonBilgisi(tablo, kolon);
    return bulunan && *bulunan == tip;
}

// The name is lowercased, escaped for LIKE and quoted, so _ or % in a name match literally. The
// first matching row's Type, for example "smallint(6)", is returned. A failed query and a missing
// column both give nullopt, so BaglantiAfterConnect then runs the fix.
std::optional<QString> Tdatalar::kolonBilgisi(const QString &tablo, const QString &kolon)
{
    QSqlQuery q;
    const QString sql = QStringLiteral("Show columns from %1 like %2 ")
                            .arg(Db::quoteIdentifier(tablo), Db::quote(Db::likeLiteral(kolon.toLower())));
    if (!Db::exec(Baglanti(), sql, {}, nullptr, &q) || !q.next())
        return std::nullopt;
    return q.record().value(QStringLiteral("Type")).toString();
}

// The engine word comes from the last MySQLVersiyonBul and is TYPE before that runs. For example,
// cihaz_nedenliste on a version 8 server gives CREATE TABLE `cihaz_nedenliste` (...)
// ENGINE=InnoDB.
QString Tdatalar::TabloOlusturmaKomutu(const QString &tablo) const
{
    // Transactions need InnoDB: a completion step must not half-happen.
    return QStringLiteral("CREATE TABLE `%1` (\n%2) %3=InnoDB").arg(tablo, tabloGovdesi(tablo), m_motor);
}

bool Tdatalar::BaglantiAfterConnect(QString *hata)
{
    QSqlQuery q;
    if (!Db::exec(Baglanti(), QStringLiteral("show tables"), {}, hata, &q))
        return false;
    QStringList mevcut;
    // Names are lowercased before comparing, so a table created as Cihaz_Liste counts as present.
    while (q.next())
        mevcut << q.value(0).toString().toLower();
    // This must come before table creation, because TabloOlusturmaKomutu reads the engine word it
    // sets.
    MySQLVersiyonBul();

    for (const QString &tablo : TerminalTablolari) {
        // Stops at the first failed CREATE; the later tables stay uncreated and the connect fails.
        if (!mevcut.contains(tablo) && !Db::exec(Baglanti(), TabloOlusturmaKomutu(tablo), {}, hata))
            return false;
    }

    for (const KolonDuzeltme &d : kKolonDuzeltmeleri) {
        const QString tablo = QString::fromLatin1(d.tablo);
        const QString kolon = QString::fromLatin1(d.kolon);
        // An entry with a type compares the type; an entry without one only checks that the column
        // exists.
        const bool uygun = d.tip ? KolonTipiAyniMi(tablo, kolon, QString::fromLatin1(d.tip)) : KolonVarMi(tablo, kolon);
        if (!uygun)
            Komut(QString::fromLatin1(d.komut)); // a failed change does not stop the connect
    }
    // Returns true even when some column changes failed.
    return true;
}

bool Tdatalar::VeriTabaniOlustur(QString *hata)
{
    QString e;
    const QString ad = Db::quoteIdentifier(m_ayarlar.database);
    // An empty quoted name is treated as invalid and never reaches the server.
    if (ad.isEmpty()) {
        e = QStringLiteral("Veritabanı adı geçersiz: %1").arg(m_ayarlar.database);
    } else {
        // No default database: the helper needs no right on the server's own schema.
        DbSettings sunucu = sunucuAyari(m_ayarlar);
        sunucu.database.clear();
        // Turkish names must sort and match the Turkish way, whatever the server's default.
        const bool olustu =
            Db::open(Bag2Adi, sunucu, &e) && sunucuUygunMu(Db::connection(Bag2Adi), &e) &&
            Db::exec(Db::connection(Bag2Adi),
                     QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci").arg(ad), {},
                     &e);
        // The helper connection is closed whether or not creation worked.
        Db::close(Bag2Adi);
        // After a successful CREATE, the function connects (which creates the tables), disconnects
        // and connects again; the state after the second connect decides the result.
        if (olustu && Baglan(&e)) {
            BaglantiyiKes();
            Baglan(&e);
        }
    }
    // The result is whether the main connection is open afterwards, not whether CREATE ran. If
    // CREATE fails while Baglanti is already open, the answer is true and e is dropped.
    const bool bagli = Bagli();
    if (!bagli) {
        m_sonHata = e;
        if (hata)
            *hata = e;
    }
    return bagli;
}

QList<CihazKaydi> Tdatalar::CihazListesi(QString *hata)
{
    QList<CihazKaydi> liste;
    QSqlQuery q;
    // A failed query and an empty table both return an empty list; only hata tells them apart.
    if (!Db::exec(Baglanti(), QStringLiteral("select * from cihaz_liste order by CihazNo"), {}, hata, &q))
        return liste;
    const QSqlRecord r = q.record();
    while (q.next())
        liste << CihazKaydiOku([&q, &r](const QString &alan) {
            const int i = r.indexOf(alan);
            // A column absent from the record gives a null QVariant, which leads to the default.
            return i < 0 ? QVariant() : q.value(i);
        });
    return liste;
}

CihazKaydi CihazKaydiOku(const std::function<QVariant(const QString &alan)> &deger)
{
    auto sayi = [&deger](const char *ad, int varsayilan) {
        const QVariant v = deger(QString::fromLatin1(ad));
        // Null means a missing field or SQL NULL and gives the default; a non-numeric text
        // converts to 0, not to the default.
        return v.isNull() ? varsayilan : v.toInt();
    };
    auto metin = [&deger](const char *ad) { return deger(QString::fromLatin1(ad)).toString(); };
    CihazKaydi c;
    // id has no fallback, so a missing id reads as 0.
    c.id = deger(QStringLiteral("id")).toLongLong();
    c.CihazNo = sayi("cihazno", 1);
    c.CihazHarf = metin("CihazHarf");
    c.CihazAdi = metin("cihazadi");
    c.baglantitipi = sayi("baglantitipi", 1);
    c.makineno = sayi("makineno", 1);
    c.portno = sayi("portno", 1);
    c.baudrate = sayi("baudrate", 115200);
    c.ipadres = metin("ipadres");
    c.ipport = sayi("ipport", 4370);
    c.parola = metin("parola");
    c.giris_cikis = sayi("giris_cikis", 1);
    c.durum = sayi("durum", 0);
    // Falls back to 0, unlike the struct and column defaults of 1, so a row without the field
    // reads as unticked.
    c.baglan = sayi("baglan", 0);
    c.TransferDurum = sayi("TransferDurum", 0);
    c.BaglantiDurum = sayi("BaglantiDurum", 0);
    // -1 marks a NULL position, which is the column's own default.
    c.SiraNo = sayi("SiraNo", -1);
    c.AktarimdaGoster = sayi("AktarimdaGoster", 1);
    c.CihazTipi = sayi("CihazTipi", 1);
    c.BaglantiBilgisi = metin("BaglantiBilgisi");
    return c;
}

std::optional<QString> Tdatalar::BaglantiBilgisi(const CihazKaydi &c)
{
    if (c.baglantitipi == 1)
        return QStringLiteral("IP %1 / Port: %2 ").arg(c.ipadres).arg(c.ipport);
    if (c.baglantitipi == 2)
        return QStringLiteral("Mak.No: %1 / Port: Com%2 / Baudrate: %3").arg(c.makineno).arg(c.portno).arg(c.baudrate);
    return std::nullopt;
}

} // namespace rl
