#pragma once
// The reason-code pass of the import road. A terminal user keys a reason (doctor, official
// errand, ...) by punching the reason's code as if it were a card, then punches his own card:
// the code's row is removed and the code is written into the row that follows it by id, when
// that row falls on the same day in the same or the next minute and has no code of its own yet.
// Terminals are not compared.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct NedenKoduSonucu {
    int islenen = 0;  // reason rows handled (each one is deleted)
    int birlesen = 0; // of them, merged into the following row
    QList<qint64> silinen; // their ids
};

// Runs the pass on `tablo` (already safe SQL: "transfertable" or "`db`.transfertable"),
// reason rows in terminal, date, time and id order, all in one transaction.
// `ilerleme` (optional) follows the reason rows.
bool NedenKodlariniIsle(QSqlDatabase db, const QString &tablo, NedenKoduSonucu *sonuc, QString *hata = nullptr,
                        const std::function<void(int islenen, int toplam)> &ilerleme = {});
