#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

// The database of an office, set up once on its own MariaDB server: the server checked, the
// database created (utf8mb4, Turkish collation) and loaded with the initial database, the schema
// step run, the programs' account created with the rights they need on that database alone, and
// the [Database] lines of Ayarlar.ini for the workstations. Run again it changes nothing; on a
// database that exists already it runs only the schema step (an upgrade).
struct KurulumAyarlari {
    // The administrator's connection (no database): host and port, or a local socket.
    DbSettings yonetici;
    QString soket;
    QString veritabani = QStringLiteral("personel");
    QString hesap = QStringLiteral("rostervale");
    QString hesapHost = QStringLiteral("%");
    QString ilkVeritabani; // data/initial.sql
};

struct KurulumSonucu {
    QStringList retler;     // what the programs cannot work with, one sentence each (nothing done)
    QStringList uyarilar;   // what only costs speed, a database that does not sort Turkish
    QStringList yapilanlar; // what was done or found, one line each
    QString sunucuSurumu;
    QString sunucuAdi;   // the server machine's own name (@@hostname)
    int sunucuKapisi = 0; // the TCP port the server listens on (@@port), for the workstations
    bool veritabaniOlusturuldu = false;
    bool hesapOlusturuldu = false;
    QString hesapParolasi; // only when the account was made in this run
    QString hata;          // why the set-up stopped
    QStringList semaHatalari;
};

// The rights of the programs' account on its database alone ("SELECT, INSERT, ..." as GRANT
// takes them).
QString HesapYetkiListesi();

// Runs the set-up. `parolaSor` gives the password of an account that is about to be made (empty:
// one is made up). False when the server was refused (retler) or a step failed (hata).
bool VeritabaniKur(const KurulumAyarlari &ayarlar, const std::function<QString()> &parolaSor, KurulumSonucu *sonuc);

// The [Database] lines of Ayarlar.ini that reach the database through the account; `host` is
// the server's name as the workstations reach it.
QString AyarSatirlari(const KurulumAyarlari &ayarlar, const QString &host, int port, const QString &parola);

// A password of letters and digits from the system's random source.
QString ParolaUret(int uzunluk = 20);
