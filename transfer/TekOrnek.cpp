/*
 * Keeps one automatic run per program folder with an advisory flock on a lock file, and lets
 * instances of the same user reach each other over a local socket named from the folder and the
 * user. kilitle opens the lock file once and keeps the descriptor in m_kilit for the object's
 * lifetime, so a lock lasts until destruction. dinle and calisaniOneGetir share only the socket
 * name in m_anahtar. A later instance calls calisaniOneGetir to reach the one that called dinle,
 * whose server emits oneGetirIstendi when the request line arrives.
 */
#include "transfer/TekOrnek.h"

#include "platform/files/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rl {

namespace {
// The server looks for this line without its newline, so any read containing "onegetir" counts as
// a request.
const QByteArray kOneGetir = QByteArrayLiteral("onegetir\n");
// Each blocking socket call waits at most this long, so a dead peer holds the caller about a
// second per call.
constexpr int kBeklemeMs = 1000;
} // namespace

TekOrnek::TekOrnek(const QString &programKlasoru, QObject *parent)
    : QObject(parent), m_kilitDosyasi(QDir(programKlasoru).filePath(QStringLiteral("Rosterlink.kilit"))),
      m_anahtar(anahtarFor(programKlasoru))
{}

TekOrnek::~TekOrnek()
{
    if (m_kilit >= 0)
        ::close(m_kilit); // drops the lock
}

// Manual windows take LOCK_SH and automatic runs take LOCK_EX. Shared locks coexist, so two manual
// windows both succeed. A manual window holding LOCK_SH makes a later automatic LOCK_EX fail with
// EWOULDBLOCK and return false. A manual window meeting an automatic run's LOCK_EX also fails, but
// returns true and runs unlocked.
bool TekOrnek::kilitle(bool otomatik)
{
    // The descriptor is opened only once, so a repeated call applies flock to the same descriptor.
    if (m_kilit < 0) {
        // Readable by everyone: another user's instance must be able to open it to ask for the lock.
        m_kilit = ::open(QFile::encodeName(m_kilitDosyasi).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (m_kilit < 0) {
            m_hata = fileError(m_kilitDosyasi, errno);
            return !otomatik;
        }
    }
    if (::flock(m_kilit, (otomatik ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return true;
    m_hata = errno == EWOULDBLOCK ? QStringLiteral("bu program klasöründe başka bir Rosterlink çalışıyor")
                                  : fileError(m_kilitDosyasi, errno);
    ::close(m_kilit);
    // Clearing the descriptor lets a later call open the file again, and the destructor then has
    // nothing to close.
    m_kilit = -1;
    return !otomatik;
}

QString TekOrnek::anahtarFor(const QString &programKlasoru)
{
    const QString kullanici = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QByteArray ozet = QCryptographicHash::hash(
        (QDir::cleanPath(programKlasoru) + QLatin1Char('|') + kullanici).toUtf8(), QCryptographicHash::Sha1);
    // Keeps 16 hex digits, the first 8 bytes of the SHA-1. cleanPath makes "x/y/" and "x/y" give
    // the same name.
    return QStringLiteral("Rosterlink-") + QString::fromLatin1(ozet.toHex().left(16));
}

bool TekOrnek::calisaniOneGetir()
{
    QLocalSocket soket;
    soket.connectToServer(m_anahtar);
    if (!soket.waitForConnected(kBeklemeMs))
        return false;
    soket.write(kOneGetir);
    // Waits for the line to leave before disconnecting, so the request is not dropped.
    soket.waitForBytesWritten(kBeklemeMs);
    soket.disconnectFromServer();
    return true;
}

bool TekOrnek::dinle()
{
    if (m_sunucu)
        return true;
    {
        // A live instance keeps its name; a socket left behind by one that crashed answers
        // nobody and is taken over.
        QLocalSocket deneme;
        deneme.connectToServer(m_anahtar);
        if (deneme.waitForConnected(kBeklemeMs))
            return false;
    }
    // Reached only when nobody answered, so removing the name clears a leftover socket file rather
    // than a live server.
    QLocalServer::removeServer(m_anahtar);
    auto *sunucu = new QLocalServer(this);
    // Limits connections to the same user, matching the per-user name.
    sunucu->setSocketOptions(QLocalServer::UserAccessOption);
    if (!sunucu->listen(m_anahtar)) {
        delete sunucu;
        return false;
    }
    // Each connection is deleted on disconnect, and each readyRead chunk is checked on its own.
    connect(sunucu, &QLocalServer::newConnection, this, [this, sunucu] {
        while (QLocalSocket *soket = sunucu->nextPendingConnection()) {
            connect(soket, &QLocalSocket::disconnected, soket, &QObject::deleteLater);
            connect(soket, &QLocalSocket::readyRead, this, [this, soket] {
                if (soket->readAll().contains(kOneGetir.trimmed()))
                    emit oneGetirIstendi();
            });
        }
    });
    m_sunucu = sunucu;
    return true;
}

} // namespace rl
