/*
 * Implements the FP_CLOCK control over one TerminalSession held for the client's lifetime.
 * BaglantiAc connects it by Ethernet, USB or serial line, and every later call sends its request
 * on that open session, so most calls ignore their machine argument. Listing calls begin a LOGS or
 * ITEMS listing, and the matching next-record calls read one record each until they return false.
 * Stored items go through CardItems with the ClockFinger kind and no face kind.
 */
#include "platform/devices/FpClock.h"

#include "platform/devices/CardItems.h"
#include "platform/devices/DeviceRecords.h"

#include <QHostAddress>

static const QByteArray kDialect = QByteArrayLiteral("fpclock");
// faceKind 0 means no face. A backup 17 write sends an empty payload, and a read returns an empty
// array because the face size is 0.
static const CardItemKinds kKinds{DeviceRecords::ClockFinger, FpClockClient::TemplateSize, 0, 0};

FpClockClient::FpClockClient() = default;
FpClockClient::~FpClockClient()
{
    // Disconnects on destruction so that a missing BaglantiyiKes does not leave the link open.
    m_session.disconnect();
}

bool FpClockClient::AgAyarla(const QString &ip, int port, int password)
{
    // Rejects an address that does not parse and any port outside 1..65535, leaving the previous
    // target in place.
    if (QHostAddress(ip.trimmed()).isNull() || port <= 0 || port > 65535)
        return false;
    m_ip = ip.trimmed();
    m_port = port;
    m_password = password;
    return true;
}

bool FpClockClient::BaglantiAc(int machine)
{
    if (m_usb) {
        QString host;
        int port = 0;
        // A USB<machine> endpoint is used when one resolves, otherwise the shared USB one.
        // Example: machine 2 connects to USB2 if it resolves, else to USB.
        const QString key = DeviceEndpoints::resolve(QStringLiteral("USB%1").arg(machine), &host, &port)
                                ? QStringLiteral("USB%1").arg(machine)
                                : QStringLiteral("USB");
        return m_session.connectMapped(key, -1, machine, kDialect);
    }
    // Only a successful AgAyarla sets a port, which then selects Ethernet.
    if (m_port > 0)
        return m_session.connectTo(m_ip, m_port, m_password, machine, kDialect);
    // The serial line of an FP_CLOCK terminal is not named by the caller: it is told per machine.
    return m_session.connectMapped(QStringLiteral("COM%1").arg(machine), -1, machine, kDialect);
}

void FpClockClient::BaglantiyiKes()
{
    m_session.disconnect();
}

bool FpClockClient::CihaziEtkinlestir(int, int state)
{
    return m_session.call({"ENABLE", QByteArray::number(state)});
}

bool FpClockClient::DurumBilgisiAl(int, int item, int &value)
{
    return CardItems::status(m_session, item, &value);
}

bool FpClockClient::TumHareketleriOku(int)
{
    return m_session.beginList({"LOGS", "all"});
}

bool FpClockClient::YeniHareketleriOku(int)
{
    return m_session.beginList({"LOGS", "new"});
}

bool FpClockClient::SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &inOut,
                                       int &year, int &month, int &day, int &hour, int &minute)
{
    DeviceRecords::Log l;
    if (!DeviceRecords::nextLog(m_session, &l))
        return false;
    // The log carries no terminal number, so the machine that was asked for is reported. The
    // person number is cut down to int.
    terminalNo = machine;
    enrollTerminal = 0;
    enrollNo = int(l.person.toLongLong());
    inOut = l.inOut;
    DeviceRecords::timeParts(l, year, month, day, hour, minute);
    return true;
}

bool FpClockClient::HareketleriTemizle(int)
{
    return m_session.call({"LOGS.CLEAR"});
}

bool FpClockClient::CihazSaatiAl(int, int &year, int &month, int &day, int &hour, int &minute)
{
    return DeviceRecords::readClock(m_session, &year, &month, &day, &hour, &minute, nullptr, nullptr);
}

bool FpClockClient::CihazSaatiniEsitle(int)
{
    return DeviceRecords::writeClock(m_session, QDateTime::currentDateTime());
}

bool FpClockClient::YetkilileriTemizle(int)
{
    return m_session.call({"ADMINS.CLEAR"});
}
bool FpClockClient::FabrikaAyarlarinaDon(int)
{
    return m_session.call({"FACTORY"});
}
bool FpClockClient::YenidenBaslat(int, int delaySeconds)
{
    return m_session.call({"RESTART", QByteArray::number(delaySeconds)});
}

bool FpClockClient::KullaniciAdiYaz(int, int, int enrollNo, int, const QString &name)
{
    return CardItems::setUserField(m_session, enrollNo, "name", name.toUtf8());
}

bool FpClockClient::KullaniciAdiAl(int, int, int enrollNo, int, QString &name)
{
    return CardItems::userName(m_session, enrollNo, &name);
}

bool FpClockClient::KayitVerisiYaz(int, int enrollNo, int, int backupNo, int privilege, const QVector<int> &numbers,
                                   int value)
{
    // The int value travels as its unsigned 32-bit pattern: -1 is sent as 4294967295, and
    // KayitVerisiAl turns it back into -1.
    return CardItems::write(m_session, kKinds, enrollNo, backupNo, privilege, numbers, qint64(quint32(value)));
}

bool FpClockClient::KayitVerisiAl(int, int enrollNo, int, int backupNo, int &privilege, QVector<int> &numbers,
                                  int &value)
{
    qint64 v = 0;
    if (!CardItems::read(m_session, kKinds, enrollNo, backupNo, &privilege, &numbers, &v))
        return false;
    value = int(quint32(v));
    return true;
}

bool FpClockClient::KayitVerisiSil(int, int enrollNo, int, int backupNo)
{
    return CardItems::remove(m_session, kKinds, enrollNo, backupNo);
}

bool FpClockClient::TumKullanicilariOku(int)
{
    return CardItems::beginItems(m_session, kKinds);
}

bool FpClockClient::SiradakiKullaniciAl(int, int &enrollNo, int &flag, int &privilege, int &backupNo,
                                        int &enrollTerminal)
{
    // The item's enabled field becomes flag, and enrollTerminal is always 0.
    if (!CardItems::nextItem(m_session, &enrollNo, &backupNo, &privilege, &flag))
        return false;
    enrollTerminal = 0;
    return true;
}
