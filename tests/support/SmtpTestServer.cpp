/*
 * Starts and stops the Python SMTP test server as a child process and reads back what it recorded.
 * makeCertificate runs openssl once to write a self-signed key and certificate into a folder. The
 * constructor passes those files, the mode, an optional login and the object's temporary folder to
 * the script, then waits for a "PORT n" line on stdout. waitForMessages, messages and logins only
 * read the numbered JSON files the script writes into that folder, and the destructor kills the
 * process.
 */
#include "tests/support/SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <signal.h>

bool SmtpTestServer::makeCertificate(const QString &folder, Certificate *out, QString *error)
{
    // Both paths are set before openssl runs, so the caller holds them even when the call fails.
    out->certFile = QDir(folder).filePath(QStringLiteral("smtp-cert.pem"));
    out->keyFile = QDir(folder).filePath(QStringLiteral("smtp-key.pem"));
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
             out->keyFile, QStringLiteral("-out"), out->certFile});
    // A timeout, a crash or a nonzero exit all count as failure, with openssl's stderr as the
    // error text.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

SmtpTestServer::SmtpTestServer(Mode mode, const Certificate &cert, const QString &user, const QString &password)
{
    // Indexed by the Mode value, so this order must match the enum: ImplicitTls, StartTls, Plain,
    // RefusesTls.
    static const char *modes[] = {"implicit", "starttls", "plain", "refusetls"};
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{QStringLiteral(RV_SOURCE_DIR "/tests/support/smtp_test_server.py"),
                     QStringLiteral("--mode"),
                     QString::fromLatin1(modes[mode]),
                     QStringLiteral("--cert"),
                     cert.certFile,
                     QStringLiteral("--key"),
                     cert.keyFile,
                     QStringLiteral("--out"),
                     m_dir.path()};
    // Without a user no login options are passed at all; the password goes along only together
    // with a user.
    if (!user.isEmpty())
        args << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
    // Debian's interpreter: the python3 first on PATH may not see Debian's modules.
    m_process->start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("python3 could not start: ") + m_process->errorString();
        return;
    }
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    // Reads until the first full line, the 20 s deadline or the script's exit; the wait is at
    // least 1 ms because 0 would not wait and -1 would wait forever.
    while (!out.contains('\n') && !deadline.hasExpired() && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        out += m_process->readAllStandardOutput();
    }
    // E.g. "PORT 2525\n" gives 2525; any other first output leaves m_port at 0, so isRunning() is
    // false and the error carries what the script printed.
    if (out.startsWith("PORT "))
        m_port = out.mid(5).trimmed().toInt();
    if (m_port <= 0)
        m_error = QStringLiteral("SMTP test server did not start: ") +
                  QString::fromLocal8Bit(out + m_process->readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    // SIGKILL cannot be ignored by the script; the wait for its end is bounded to 5 s.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_process->processId()), SIGKILL);
        m_process->waitForFinished(5000);
    }
}

bool SmtpTestServer::waitForMessages(int count, int timeoutMs) const
{
    const QDir dir(m_dir.path());
    // Only names starting with a digit count as messages, so the "auth-" login records are not
    // counted.
    return QTest::qWaitFor([&] { return dir.entryList({QStringLiteral("[0-9]*.json")}, QDir::Files).size() >= count; },
                           timeoutMs);
}

namespace {
QList<QJsonObject> records(const QString &folder, const QString &prefix)
{
    QList<QJsonObject> list;
    // Files are read from number 1 upward until the first one that cannot be opened, so the list
    // is in arrival order and a gap ends it.
    for (int i = 1;; ++i) {
        QFile f(QDir(folder).filePath(QStringLiteral("%1%2.json").arg(prefix).arg(i)));
        if (!f.open(QIODevice::ReadOnly))
            break;
        list << QJsonDocument::fromJson(f.readAll()).object();
    }
    return list;
}
} // namespace

QList<QJsonObject> SmtpTestServer::messages() const
{
    return records(m_dir.path(), QString());
}

QList<QJsonObject> SmtpTestServer::logins() const
{
    return records(m_dir.path(), QStringLiteral("auth-"));
}
