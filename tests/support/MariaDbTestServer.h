#pragma once
#include "platform/db/Database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A MariaDB server of the test's own, configured as Debian ships one (utf8mb4 with
// utf8mb4_general_ci, local_infile off, lower_case_table_names as given, 0 on Debian) but small:
// a tiny buffer pool and redo log, data in a temporary folder. Root logs in through the socket
// (as on Debian); an administrator "yonetici" with a password over TCP. Stopped by its PID when
// the object goes.
class MariaDbTestServer
{
public:
    MariaDbTestServer();
    ~MariaDbTestServer();
    MariaDbTestServer(const MariaDbTestServer &) = delete;
    MariaDbTestServer &operator=(const MariaDbTestServer &) = delete;

    // Starts (or restarts, on the same data) the server with this lower_case_table_names; the
    // data folder is made at the first start.
    bool start(int lowerCaseTableNames, QString *error);
    void stop();

    int port() const { return m_port; }
    QString socket() const;
    // The administrator over TCP, without a database.
    DbSettings admin() const;
    static QString adminPassword() { return QStringLiteral("Yonetici.Parola1"); }

    // Runs statements as root through the socket with the mariadb client (a database when given).
    bool sql(const QString &statements, QString *error, const QString &database = QString()) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
};
