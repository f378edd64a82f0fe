#pragma once
#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes an Ayarlar.ini whose [Database] section reaches the given database.
bool writeDatabaseIni(const QString &path, const DbSettings &s);

// Runs a built program on the offscreen platform and waits for it to end by itself (it is
// killed after `timeoutMs`); `input` is its standard input.
struct ProgramRun {
    bool finished = false;
    bool normalExit = false;
    int exitCode = -1;
    QByteArray stderrText;
    QByteArray stdoutText;
};
ProgramRun runOffscreen(const QString &exe, const QStringList &args, const QString &workingDir, int timeoutMs = 60000,
                        const QByteArray &input = QByteArray());
