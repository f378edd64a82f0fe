#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The SQL of the settings window's terminal list (`cihaz_liste`): the values a new terminal
// starts with and the statements the window runs besides editing the rows.
namespace rl {

// The letter after the highest terminal letter: the character with the next code after a
// digit or a capital A..Z, "0" after "Z" (so ":" after "9"), "A" for no letter or any other
// character.
QString SonrakiCihazHarfi(const QString &enYuksek);

class CihazListesiDeposu
{
public:
    explicit CihazListesiDeposu(QSqlDatabase db) : m_db(std::move(db)) {}

    // The terminal list of the window, in CihazNo order.
    static QString ListeSql() { return QStringLiteral("select * from cihaz_liste order by CihazNo"); }

    // The fields of a new terminal: shown, number one above the highest, the next letter, the
    // name "Cihaz<no>", kind 1 over Ethernet at 192.168.1.201:4370, machine 1, COM1, 115200,
    // no password, the terminal's own direction, ticked for transfers, no states.
    bool YeniCihazDegerleri(QVariantMap *degerler, QString *hata = nullptr);
    // Every terminal's job state is emptied (the window opens and the connection test starts
    // with it).
    bool IslemDurumlariniTemizle(QString *hata = nullptr);
    // No terminal user stays ticked from an earlier run.
    bool KullaniciSecimleriniTemizle(QString *hata = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace rl
