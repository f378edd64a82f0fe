#pragma once
// A transfer killed as a crash would kill it: in a process of its own (this test program started
// again with "--aktar ..."), dying at the n-th pass through a named point of its run.
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/TestDatabase.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace OlenAktarim {

// In the child: the program folder, and the test database `veritabani` as the connection
// "cocuk"; false (told on stderr) when the database is not reached.
inline bool kur(const char *veritabani, const QString &klasor)
{
    ProgramFolder::setPath(klasor);
    DbSettings s = TestDatabase::serverSettings();
    s.database = QString::fromLocal8Bit(veritabani);
    QString hata;
    if (!Db::open(QStringLiteral("cocuk"), s, &hata)) {
        qWarning().noquote() << hata;
        return false;
    }
    DeviceTimeouts::setDefaults(quickTimeouts());
    return true;
}
inline QSqlDatabase baglanti()
{
    return Db::connection(QStringLiteral("cocuk"));
}

// The hook of a run's points that kills the process at the `kacinci`-th pass through `nokta`.
inline std::function<void(const char *)> olduren(QByteArray nokta, int kacinci = 1)
{
    return [nokta = std::move(nokta), kacinci, gecis = 0](const char *ad) mutable {
        if (nokta == ad && ++gecis == kacinci)
            ::kill(::getpid(), SIGKILL);
    };
}

// In the test: runs the child with `args` after "--aktar"; empty when it was killed, else what
// went wrong.
inline QString calistir(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--aktar")} + args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("%1: did not end").arg(args.join(' '));
    if (p.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("%1: not killed; %2").arg(args.join(' '), QString::fromUtf8(p.readAllStandardError()));
    return {};
}

} // namespace OlenAktarim
