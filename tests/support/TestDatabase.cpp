/*
 * Creates, fills and drops a per-program MariaDB database for tests and offers helpers around it.
 * The constructor opens a separate "_admin" connection to the bare server to create a uniquely
 * named database, then opens the named test connection to it and loads scripts and the schema
 * update according to Content. m_valid is set only when every step passed; otherwise m_error says
 * why. Scripts go through the mariadb command-line client rather than the Qt connection, and the
 * destructor drops the database through a fresh admin connection.
 */
#include "tests/support/TestDatabase.h"

#include "core/VeritabaniGuncelle.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList queryRows(QSqlDatabase db, const QString &sql, const QString &separator, bool exactDecimals)
{
    QSqlQuery q(db);
    QStringList rows;
    // The precision policy is set on this query before it runs, so this path uses a plain exec
    // instead of Db::exec.
    if (exactDecimals) {
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql))
            return rows;
    } else if (!Db::exec(db, sql, {}, nullptr, &q)) {
        return rows;
    }
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i).toString();
        rows << r.join(separator);
    }
    return rows;
}

QString sourcePath(const QString &relative)
{
    // An RV_SOURCE_DIR in the environment wins over the compiled-in path of the same name.
    QString root = qEnvironmentVariable("RV_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(RV_SOURCE_DIR);
    return root + QLatin1Char('/') + relative;
}

DbSettings TestDatabase::serverSettings()
{
    QString path = qEnvironmentVariable("RV_DB_DEFAULTS");
    if (path.isEmpty())
        path = sourcePath(QStringLiteral(".var/mysql/client.cnf"));
    IniFile cnf(path);
    DbSettings s;
    s.host = cnf.readString(QStringLiteral("client"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    s.port = cnf.readInteger(QStringLiteral("client"), QStringLiteral("port"), 3306);
    s.user = cnf.readString(QStringLiteral("client"), QStringLiteral("user"), QStringLiteral("rv"));
    s.password = cnf.readString(QStringLiteral("client"), QStringLiteral("password"));
    return s;
}

QString TestDatabase::uniqueName(const QString &prefix)
{
    // E.g. a program "tst-import" with pid 4711 gives "t_tst_import_4711_n" with n below 100000;
    // pid and random number keep parallel programs and repeated runs apart.
    QString app = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    app.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix, app.left(30))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(100000));
}

TestDatabase::TestDatabase(Content content, const QString &connectionName) : m_connection(connectionName)
{
    m_name = uniqueName();
    DbSettings server = serverSettings();
    const QString admin = m_connection + QStringLiteral("_admin");
    // The server settings carry no database, so the admin connection reaches the server alone; it
    // is closed right after CREATE, before the test connection opens.
    if (!Db::open(admin, server, &m_error))
        return;
    const bool created =
        Db::exec(Db::connection(admin),
                 QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci").arg(m_name),
                 {}, &m_error);
    Db::close(admin);
    if (!created)
        return;
    if (!Db::open(m_connection, settings(), &m_error))
        return;
    // Empty loads nothing; Initial, InitialOnly and Demo all start from initial.sql.
    if (content != Empty && !runScript(sourcePath(QStringLiteral("data/initial.sql")), &m_error))
        return;
    // InitialOnly stops after initial.sql, without the schema step.
    if (content == Initial || content == Demo) {
        GuncelleSecenekleri s;
        s.yemekhane = s.access = true;
        QStringList hatalar;
        // The second connect adds the archives of the module tables made by the first.
        for (int i = 0; i < 2; ++i) {
            // A false result or any reported message ends construction with the joined messages as
            // the error, and m_valid stays false.
            if (!Guncelle(db(), s, &hatalar) || !hatalar.isEmpty()) {
                m_error = hatalar.join(QLatin1Char('\n'));
                return;
            }
        }
    }
    if (content == Demo && !runScript(sourcePath(QStringLiteral("data/demo.sql")), &m_error))
        return;
    m_valid = true;
}

TestDatabase::~TestDatabase()
{
    // The test connection is closed first; the drop runs on its own admin connection and its
    // result is not checked.
    Db::close(m_connection);
    const QString admin = m_connection + QStringLiteral("_admin");
    if (Db::open(admin, serverSettings()))
        Db::exec(Db::connection(admin), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    Db::close(admin);
}

DbSettings TestDatabase::settings() const
{
    DbSettings s = serverSettings();
    s.database = m_name;
    return s;
}

QSqlDatabase TestDatabase::db() const
{
    return Db::connection(m_connection);
}

bool TestDatabase::runSql(const QString &sql, QString *error)
{
    // The mariadb client splits scripts exactly as the server's own tools do.
    const DbSettings s = settings();
    // The client reads server, user and password from the same option file serverSettings reads;
    // only the database name is given on the command line.
    QProcess p;
    QString defaults = qEnvironmentVariable("RV_DB_DEFAULTS");
    if (defaults.isEmpty())
        defaults = sourcePath(QStringLiteral(".var/mysql/client.cnf"));
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + defaults,
                                        QStringLiteral("--default-character-set=utf8mb4"), s.database});
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("mariadb client did not start");
        return false;
    }
    // The whole script goes on stdin, and closing the write channel gives the client its end of
    // input so it can finish.
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(300000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

bool TestDatabase::runScript(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    return runSql(QString::fromUtf8(f.readAll()), error);
}

void writeConnectionIni(const QString &path, const DbSettings &s)
{
    // The old file is removed first so no keys from an earlier run remain beside the new ones.
    QFile::remove(path);
    IniFile ini(path);
    const QString d = QStringLiteral("Database");
    ini.writeString(d, QStringLiteral("HostName"), s.host);
    ini.writeString(d, QStringLiteral("Database"), s.database);
    ini.writeString(d, QStringLiteral("UserName"), s.user);
    ini.writeString(d, QStringLiteral("PassWord"), s.password);
    ini.writeString(d, QStringLiteral("port"), QString::number(s.port));
}
