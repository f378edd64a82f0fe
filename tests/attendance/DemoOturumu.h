#pragma once
#include "core/DatalarUnit.h"
#include "tests/attendance/HesapOturumu.h"
#include "tests/support/TestDatabase.h"

#include <memory>

// The demo workplace in a new test database under the program's connection name ("Baglanti"),
// and the data module on it with a user who holds rights on every group; whatever the two held
// before goes first. False, with the reason, when the database cannot be made.
inline bool demoOturumu(std::unique_ptr<TestDatabase> &db, std::unique_ptr<TDatalar> &datalar, QString *hata)
{
    datalar.reset();
    db.reset();
    db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("Baglanti"));
    if (!db->isValid()) {
        *hata = db->error();
        return false;
    }
    datalar = hesapOturumu(db->settings(), 1);
    if (!datalar)
        *hata = QStringLiteral("no connection to the demo database");
    return datalar != nullptr;
}
