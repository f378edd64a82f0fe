#pragma once
// The waiting rows of a punch table in the order the import takes them (date, time, id), read in
// bounded runs of the key, a large table in ranges of ids side by side; and the rows' card texts.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The card texts of a list of transfer rows: each text once, and for each row (in the list's
// order) the index of its text, -1 for a row not read.
struct SatirKartlari {
    QStringList farkli;
    QList<int> sira;
};

// The waiting rows of a transfer table (already safe SQL), in date, time and id order, read in
// bounded runs of the key and sorted here. `komut` (optional) counts the statements; `kartlar`
// (optional) gets the rows' card texts in the same order. A large table is read in up to
// `okuyucu` ranges of ids side by side, the others on copies of `db`'s connection.
bool BekleyenSatirlariOku(QSqlDatabase db, const QString &tablo, QList<qint64> *idler, qint64 *komut, QString *hata,
                          SatirKartlari *kartlar = nullptr, int okuyucu = 1);

// The card text of each of these rows of a punch table (already safe SQL), read in runs of the key.
bool SatirKartlariniOku(QSqlDatabase db, const QString &tablo, const QList<qint64> &idler, SatirKartlari *kartlar,
                        qint64 *komut, QString *hata);

// Runs `is` for the parts 0 .. parca - 1 side by side: part 0 on `db`, each other on a copy of its
// connection opened for it, on a thread of its own. A part whose copy could not be opened is not
// run; the caller finds it undone.
void YanYanaCalistir(QSqlDatabase db, int parca, const std::function<void(int, QSqlDatabase)> &is);
