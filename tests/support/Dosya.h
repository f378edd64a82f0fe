#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>

// Small file helpers of the tests: fixtures are written byte for byte, so that a test can
// compare the file afterwards; missing folders are made.
inline bool dosyaYaz(const QString &yol, const QByteArray &icerik)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(icerik) == icerik.size();
}

inline QByteArray dosyaOku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The permission bits of a file ("600" for owner-only), "" when it is not there.
inline QString dosyaKipi(const QString &yol)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0)
        return QString();
    return QString::number(st.st_mode & 0777, 8);
}
