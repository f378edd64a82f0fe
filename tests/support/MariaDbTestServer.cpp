/*
 * Runs a private MariaDB server for tests. start() writes server.cnf into the temporary folder,
 * initializes the data folder when it has none, launches mariadbd, and polls until it answers a
 * ping over the socket. It then creates the TCP administrator. sql() and the ping use the
 * command-line clients as root through the socket. stop() ends the server with SIGTERM; start()
 * and the destructor both call it, so a restart reuses the same data and port.
 */
#include "tests/support/MariaDbTestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Binds a port the system chooses and reads its number; the port is released when s goes out of
// scope. Returns 0 when listening fails.
int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

// Feeds input to the program's standard input and closes it, so a client reading statements sees
// their end. Success needs a normal exit with code 0 within timeoutMs. error, when given, receives
// the standard error text.
bool runTool(const QString &program, const QStringList &args, const QByteArray &input, QString *error,
             int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" did not start");
        return false;
    }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

MariaDbTestServer::MariaDbTestServer() = default;

MariaDbTestServer::~MariaDbTestServer()
{
    stop();
}

QString MariaDbTestServer::socket() const
{
    return m_dir.filePath(QStringLiteral("mysqld.sock"));
}

DbSettings MariaDbTestServer::admin() const
{
    DbSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.user = QStringLiteral("yonetici");
    s.password = adminPassword();
    return s;
}

bool MariaDbTestServer::start(int lowerCaseTableNames, QString *error)
{
    stop();
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The port is chosen once and kept, so a restart listens where the first start did and admin()
    // stays valid.
    if (m_port == 0)
        m_port = freePort();
    const QString cnf = m_dir.filePath(QStringLiteral("server.cnf"));
    QFile f(cnf);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write ") + cnf;
        return false;
    }
    const QString d = m_dir.path();
    QString text = QStringLiteral("[mariadbd]\n"
                                  "datadir=%1/data\nport=%2\nbind-address=127.0.0.1\nsocket=%1/mysqld.sock\n"
                                  "pid-file=%1/mysqld.pid\nlog-error=%1/error.log\ntmpdir=%1\n"
                                  "lower_case_table_names=%3\n"
                                  "character-set-server=utf8mb4\ncollation-server=utf8mb4_general_ci\n"
                                  "local-infile=0\nskip-name-resolve\nskip-log-bin\n"
                                  // Small: the tests need no speed, and CI has little memory.
                                  "innodb_buffer_pool_size=16M\ninnodb_log_file_size=8M\n"
                                  "innodb_data_file_path=ibdata1:4M:autoextend\nmax_connections=50\n")
                       .arg(d)
                       .arg(m_port)
                       .arg(lowerCaseTableNames);
    // mariadbd refuses to run as root unless user=root is configured, which matters when the tests
    // run as root.
    if (getuid() == 0)
        text += QStringLiteral("user=root\n");
    f.write(text.toUtf8());
    f.close();

    // --defaults-file must come first, or the machine's /etc/mysql is read.
    if (!QFile::exists(d + QStringLiteral("/data/mysql")) &&
        !runTool(QStringLiteral("mariadb-install-db"),
                 {QStringLiteral("--defaults-file=") + cnf, QStringLiteral("--auth-root-authentication-method=socket"),
                  QStringLiteral("--skip-test-db")},
                 {}, error))
        return false;
    // From here on data/mysql exists, either from an earlier start or from mariadb-install-db just
    // above.
    m_server = std::make_unique<QProcess>();
    // A test that dies leaves no server behind.
    m_server->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Standard output is dropped, and standard error is appended to server.out so that restarts
    // keep earlier messages.
    m_server->setStandardOutputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(d + QStringLiteral("/server.out"), QIODevice::Append);
    m_server->start(QStringLiteral("mariadbd"), {QStringLiteral("--defaults-file=") + cnf});
    if (!m_server->waitForStarted(10000)) {
        *error = QStringLiteral("mariadbd did not start");
        return false;
    }
    // Each pass does one of three things: it reports a server that ended, with the last 2000 bytes
    // of error.log; it breaks on a successful ping; or it sleeps 100 ms. A ping may itself wait up
    // to 10 s.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (m_server->state() != QProcess::Running) {
            QFile log(d + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            *error = QStringLiteral("mariadbd ended: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            return false;
        }
        if (QFile::exists(socket()) && runTool(QStringLiteral("mariadb-admin"),
                                               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                                                QStringLiteral("-uroot"), QStringLiteral("ping")},
                                               {}, nullptr, 10000))
            break;
        QThread::msleep(100);
    }
    if (deadline.hasExpired()) {
        *error = QStringLiteral("mariadbd did not answer in 60 s");
        return false;
    }
    // Root uses socket authentication, so TCP clients log in as yonetici with the fixed password.
    // IF NOT EXISTS lets a restart run these statements again.
    return sql(QStringLiteral("CREATE USER IF NOT EXISTS 'yonetici'@'127.0.0.1' IDENTIFIED BY '%1';"
                              "GRANT ALL PRIVILEGES ON *.* TO 'yonetici'@'127.0.0.1' WITH GRANT OPTION;")
                   .arg(adminPassword()),
               error);
}

void MariaDbTestServer::stop()
{
    if (!m_server)
        return;
    // A server that has already ended is only released.
    if (m_server->state() != QProcess::NotRunning) {
        m_server->terminate(); // SIGTERM: a clean shutdown, so that the data can start again
        // After 60 s without a clean end the server is killed and given 5 s more.
        if (!m_server->waitForFinished(60000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    m_server.reset();
}

bool MariaDbTestServer::sql(const QString &statements, QString *error, const QString &database) const
{
    // --no-defaults keeps the machine's option files from being read. The statements go in on
    // standard input as UTF-8.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(), QStringLiteral("-uroot"),
                     QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        args << database;
    return runTool(QStringLiteral("mariadb"), args, statements.toUtf8(), error);
}
