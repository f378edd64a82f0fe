#include "transfer/TekOrnek.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace rl {

namespace {
const QByteArray kOneGetir = QByteArrayLiteral("onegetir\n");
constexpr int kBeklemeMs = 1000;
} // namespace

TekOrnek::TekOrnek(const QString &anahtar, QObject *parent) : QObject(parent), m_anahtar(anahtar) {}

TekOrnek::~TekOrnek() = default;

QString TekOrnek::anahtarFor(const QString &programKlasoru)
{
    const QString kullanici = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QByteArray ozet = QCryptographicHash::hash(
        (QDir::cleanPath(programKlasoru) + QLatin1Char('|') + kullanici).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("Rosterlink-") + QString::fromLatin1(ozet.toHex().left(16));
}

bool TekOrnek::calisaniOneGetir()
{
    QLocalSocket soket;
    soket.connectToServer(m_anahtar);
    if (!soket.waitForConnected(kBeklemeMs))
        return false;
    soket.write(kOneGetir);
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
    QLocalServer::removeServer(m_anahtar);
    auto *sunucu = new QLocalServer(this);
    sunucu->setSocketOptions(QLocalServer::UserAccessOption);
    if (!sunucu->listen(m_anahtar)) {
        delete sunucu;
        return false;
    }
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
