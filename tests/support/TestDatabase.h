#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// A throwaway database for one test program on the private server that `./dev test` starts:
// created empty, from data/initial.sql alone, or from data/initial.sql plus the schema step with
// every module on (Initial, what the program has after its first logins); dropped when the object goes. The server is
// found through RV_DB_DEFAULTS (a client option file) or .var/mysql/client.cnf of the source tree.
class TestDatabase
{
public:
    // Demo: Initial with the demo workplace of data/demo.sql.
    enum Content { Empty, Initial, InitialOnly, Demo };
    explicit TestDatabase(Content content = Initial, const QString &connectionName = QStringLiteral("test"));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    // Settings that reach this database.
    DbSettings settings() const;
    // An open connection to it (named as given to the constructor).
    QSqlDatabase db() const;
    QString connectionName() const { return m_connection; }

    // Runs a SQL script of several statements (the server's own splitting, via multi-statements).
    bool runScript(const QString &path, QString *error = nullptr);
    bool runSql(const QString &sql, QString *error = nullptr);

    // The server alone, without a database.
    static DbSettings serverSettings();
    static QString uniqueName(const QString &prefix = QStringLiteral("t"));

private:
    QString m_name;
    QString m_connection;
    QString m_error;
    bool m_valid = false;
};

// Writes the [Database] connection keys of an Ayarlar.ini (a new file) that reach `settings`, as
// the program's login reads them.
void writeConnectionIni(const QString &path, const DbSettings &settings);

// The rows a query answers, each as its values in text joined by `separator`; none on failure.
// With `exactDecimals` a decimal column reads as the server writes it ("2000.00").
QStringList queryRows(QSqlDatabase db, const QString &sql, const QString &separator = QStringLiteral(" "),
                      bool exactDecimals = false);

// The source tree (for data/ and reports/).
QString sourcePath(const QString &relative);
