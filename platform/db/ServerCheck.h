#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What a MariaDB server and a database must be for the programs, read in one place by both
// programs at every connect, by the schema step and by the set-up command. A server that breaks
// the programs is refused with one sentence per setting; a database that only sorts Turkish
// wrong, and settings that only cost speed, are warned about.
namespace Db {

struct ServerCheck {
    QString version;              // the server's version text ("10.11.6-MariaDB-0+deb12u1")
    int lowerCaseTableNames = -1; // lower_case_table_names
    qint64 bufferPoolBytes = 0;   // innodb_buffer_pool_size
    qint64 redoLogBytes = 0;      // innodb_log_file_size times the files of the log
    bool localInfile = true;      // local_infile
    // The connection's database (empty without one), its default collation and the distinct
    // collations of its tables that are not Turkish.
    QString database;
    QString databaseCollation;
    QStringList otherTableCollations;

    // One sentence per setting the programs cannot work with, naming the setting and its value.
    QStringList refusals() const;
    // A database whose collation is not Turkish, as one sentence that names the fix; empty
    // when the database (and every table of it) compares the Turkish way, or without a database.
    QString collationWarning() const;
    // Settings that only cost speed on a month's import, one sentence each.
    QStringList speedWarnings() const;
};

// The oldest server the programs work with: window functions (MariaDB 10.2), SET STATEMENT,
// DELETE ... RETURNING (MariaDB only) and column defaults written as SQL in information_schema
// (10.2.7), which the schema step reads.
inline constexpr int MinimumMariaDbVersion[3] = {10, 2, 7};
// What a month's import of a large workforce (16,000 persons, 1,000,000 punches) touches and
// writes: below these the server reads pages back from disk and waits for its log mid-import.
inline constexpr qint64 MonthBufferPoolBytes = qint64(1) << 30;
inline constexpr qint64 MonthRedoLogBytes = qint64(1) << 30;

// Reads the server's settings and the connection's database collation. False, with the error,
// only when the server cannot be asked.
bool checkServer(QSqlDatabase db, ServerCheck *check, QString *error = nullptr);

// The message of a refused server for a person at a workstation: the refusals, then where to
// read how to set them (the "Kurulum" section of the help document at `helpDocument`).
QString refusalMessage(const ServerCheck &check, const QString &helpDocument);
// The collation warning with where to read how to mend it; empty when there is none.
QString collationMessage(const ServerCheck &check, const QString &helpDocument);

} // namespace Db
