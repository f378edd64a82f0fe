/*
 * Helpers for running the built programs in tests: one writes an ini with the database section,
 * the other runs a program on the offscreen platform and collects its outcome.
 */
#include "tests/support/ProgramRun.h"

#include <QFile>
#include <QProcess>

bool writeDatabaseIni(const QString &path, const DbSettings &s)
{
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // Lines end in CRLF and the values are written as given.
    ini.write(QStringLiteral("[Database]\r\nHostName=%1\r\nDatabase=%2\r\nUserName=%3\r\nPassWord=%4\r\nPort=%5\r\n")
                  .arg(s.host, s.database, s.user, s.password)
                  .arg(s.port)
                  .toUtf8());
    return true;
}

ProgramRun runOffscreen(const QString &exe, const QStringList &args, const QString &workingDir, int timeoutMs,
                        const QByteArray &input)
{
    ProgramRun r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDir);
    p.start(exe, args);
    // A program that does not start returns the defaults: not finished, not a normal exit, exit
    // code -1.
    if (!p.waitForStarted())
        return r;
    // Standard input is left open when input is empty.
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    r.finished = p.waitForFinished(timeoutMs);
    // A run past timeoutMs is killed, and its status and output are still collected, with finished
    // false.
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.normalExit = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.stderrText = p.readAllStandardError();
    r.stdoutText = p.readAllStandardOutput();
    return r;
}
