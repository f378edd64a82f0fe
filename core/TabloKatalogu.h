#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The tables of the main program's database as data: every CREATE TABLE of the schema step and
// of the initial database is generated from here, and the tests compare the live database
// against it. Types are written the way the server reports them in SHOW COLUMNS.
namespace TabloKatalogu {

struct Sutun {
    QString ad;
    QString tip;                       // "int(11) unsigned", "char(20)", "time"
    bool bosOlabilir = true;           // NULL allowed
    std::optional<QString> varsayilan; // unquoted value; none = DEFAULT NULL (or no default)
    bool otomatikArtan = false;
};

struct Anahtar {
    enum Tur { Birincil, Tekil, Normal };
    Tur tur = Normal;
    QString ad; // empty for the primary key
    QStringList sutunlar;
};

// Who creates a table.
enum class Kaynak {
    Temel,      // the initial database (data/initial.sql); no code path creates it
    Sema,       // the schema step, always
    Versiyon,   // a numbered version step of the schema step
    Yemekhane,  // the schema step while the cafeteria module is on
    Access,     // the schema step while the access-control module is on
    ModulArsivi // the schema step, only when its live module table exists
};

struct Tablo {
    QString ad; // lower case: the server runs with lower_case_table_names=1
    Kaynak kaynak = Kaynak::Sema;
    QList<Sutun> sutunlar;
    QList<Anahtar> anahtarlar;

    const Sutun *sutun(const QString &ad) const;
};

// The 31 screen columns of a program-permission profile, in their index order (1 to 31).
const QStringList &ProgramYetkiSutunlari();

// Every table in a fixed order (base tables first, then those of the schema step).
const QList<Tablo> &Tablolar();
// The table of that name (any case), or nullptr.
const Tablo *Bul(const QString &ad);

// Column definition as it follows the column name in CREATE and ALTER statements:
// "int(11) unsigned NOT NULL default '0'".
QString SutunTanimi(const Sutun &s);
// "CREATE TABLE `ad` (...) ENGINE=InnoDB" (the database's character set and collation). Without secondary keys
// the table gets its primary key only; eksikse adds IF NOT EXISTS.
QString OlusturSQL(const Tablo &t, bool ikincilAnahtarlar = true, bool eksikse = false);

} // namespace TabloKatalogu
