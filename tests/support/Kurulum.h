#pragma once
#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// One installation of both programs for the end-to-end tests: the main program's folder with its
// Ayarlar.ini (the database, the outside transfer program, the transfer file "Hareketler.txt" in
// the standard format, already there and empty) and the built Rosterlink in its sub-folder: its
// test build (kill points and device time-outs from the environment, tests/launchers), or with
// `testYapisi` false the program as it ships.
struct Kurulum {
    QTemporaryDir kok;
    QString exe; // Rosterlink

    QString dosya() const { return kok.filePath(QStringLiteral("Hareketler.txt")); }
    // Empty when everything stands, else what did not.
    QString kur(const DbSettings &veritabani, bool testYapisi = true);
};

// The workplace of the end-to-end tests: work group 1 whose plan gives every day an entry window
// 07:00-10:00 of the day shift 08:00-17:00 (first entry 06:00). Empty, or what failed.
QString gunduzIsyeri(QSqlDatabase db);

// The kinds the simulator serves (tur, tip), each in table and in text mode (tablo), as rows of
// a QtTest data table.
void simTurleriVeKipler();
