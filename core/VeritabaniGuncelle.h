#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

// Switches of the schema step, taken from the program settings and the login's database dialog.
struct GuncelleSecenekleri {
    bool yemekhane = false;       // cafeteria module on: its tables are created
    bool access = false;          // access-control module on: door and visitor tables are created
    bool dolulukKontrol = false;  // occupancy control of the door groups (with the access module)
    bool veritabaniTamir = false; // "Veritabanı Güncelle": repair every table instead of the version steps
};

// The newest schema version this program brings a database to.
inline constexpr const char *EnYeniVersiyon = "1.0.0.8";

// Brings the connected database up to what this program needs: creates the missing tables of
// the catalogue, adds missing columns, inserts the settings and seed rows and runs the numbered
// version steps (or repairs every table). Every change is guarded, so a second run changes
// nothing. A statement that fails is reported in `hatalar` ("SQL Komut Hatası : " and the
// statement) and the step goes on; a failed version step stops the version steps without writing
// its version, so that the next connect tries it again. Answers false only when the database
// cannot be read at all (lost connection, no `genel_ayarlar`) or the server is one the programs
// cannot work with (Db::ServerCheck; nothing is created then): the connect must not go on.
bool Guncelle(QSqlDatabase db, const GuncelleSecenekleri &secenekler, QStringList *hatalar = nullptr);

// "1.0.0.4" -> {1, 0, 0, 4}; a missing or non-numeric piece counts as 0.
std::array<int, 4> VersiyonParcala(const QString &versiyon);
// The first version step to run: `onceki` when it is above 0, else `adim` when `kayitli` is below
// `esik` (numbers compared piece by piece), else `onceki`.
int VersiyonKarsilastir(const QString &kayitli, const QString &esik, int adim, int onceki);

// Existence tests on the connected database, compared exactly (no LIKE patterns, so "_" in a
// name matches only itself). `veritabani` empty means the connection's own database.
bool TabloVar(QSqlDatabase db, const QString &tablo, const QString &veritabani = QString());
bool AlanVar(QSqlDatabase db, const QString &tablo, const QString &alan);
