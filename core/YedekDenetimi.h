#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>

// Reads a backup file the way the mariadb client reads it when it restores one (line by line:
// quotes, comments, executable comments, ';' and the client's own commands) and tells whether
// the file is a whole dump of this system's database that holds nothing but what a dump holds.
//
// A restore must run a dump's statements and nothing else. The client would also run its own
// commands written in the file (`\! ...` runs a shell command, `source` reads another file, `use`
// moves to another database), and any SQL: so every statement must be of a kind a dump writes
// (SET of session variables, DROP/CREATE of a table or view, LOCK/UNLOCK TABLES, INSERT,
// ALTER TABLE ... DISABLE/ENABLE KEYS, COMMIT), name no other database, and no client command
// may appear. The file must begin as a dump ("-- MariaDB dump" or "-- MySQL dump"), end as a
// whole one ("-- Dump completed"), and create the base tables of this system.
//
// The same check runs twice: over the whole file before anything changes, and again over the
// bytes on their way to the client, so that a file changed in between is stopped at the line
// that changed. A part that passed `besle` may go to the client whole: the client acts on a line
// only when its line feed arrives, and every line ended in the part was checked.
class YedekDenetimi
{
public:
    // The next bytes of the file; false at the first thing a dump does not hold (hata() says
    // what and on which line). After a false every later call answers false.
    bool besle(QByteArrayView parca);
    // The file ended: false when its last statement is not a dump's, or the file is not a whole
    // dump of this system's database.
    bool bitir();

    QString hata() const { return m_hata; }
    // Lower-case names of the tables and views the dump creates.
    const QSet<QString> &tablolar() const { return m_tablolar; }

    // A line longer than this is refused (a dump's longest line is one extended INSERT).
    static constexpr qsizetype EnUzunSatir = qsizetype(256) << 20;

private:
    bool satiriIsle(const QByteArray &satir);
    bool komutuBitir();
    bool ilkKelimeyiDenetle();
    bool hataVer(const QString &neden);
    void basaEkle(char c);

    QByteArray m_satir;   // the line being read (without its line feed)
    qint64 m_satirNo = 0; // lines ended so far
    char m_tirnak = 0;    // the quote of an open string (', " or `), else 0
    bool m_yorum = false; // inside /* ... */ (not an executable one)

    // The statement being read: the beginning of its text as the server gets it, with the
    // markers of executable comments left out, for the decision about its kind.
    QByteArray m_bas;
    bool m_basTasti = false;
    bool m_ilkKelimeDenetlendi = false;
    qint64 m_komutSatiri = 0;

    bool m_basliktaMi = true; // no line but blank ones and the sandbox line seen yet
    QByteArray m_sonSatir;    // the beginning of the last line that is not blank
    QSet<QString> m_tablolar;
    QString m_hata;
};

// The whole file through a check (`ilerleme` gets bytes read of the file's size; `dur` stops
// it). False with the reason, the file's name in it.
bool YedekDosyasiniDenetle(const QString &dosya, YedekDenetimi *denetim, QString *hata,
                           const std::function<void(qint64, qint64)> &ilerleme = {},
                           const std::atomic<bool> *dur = nullptr);
