/*
 * SbxpcClient carries out the ISbxpc calls over one TerminalSession. Plain commands become single
 * requests through call. Listings go through beginList, and the DeviceRecords and CardItems
 * helpers then read one record per Siradaki... call. Users' stored items are read, written and
 * removed through CardItems using the kKinds size table. Most methods ignore the machine argument:
 * only the connect calls pass it on, and the two record readers copy it into terminalNo or
 * enrollTerminal. A listing must be opened by TumHareketleriOku or TumKullanicilariOku before its
 * next-record calls give anything.
 */
#include "platform/devices/Sbxpc.h"

#include "platform/devices/CardItems.h"
#include "platform/devices/DeviceRecords.h"

// Sent as the dialect field of the HELLO request on every connect.
static const QByteArray kDialect = QByteArrayLiteral("sbxpc");
// Pairs each template kind with its integer count (finger 354, face 6917) and is passed to every
// CardItems read, write and remove.
static const CardItemKinds kKinds{DeviceRecords::CardFinger, SbxpcClient::FingerSize, DeviceRecords::CardFace,
                                  SbxpcClient::FaceSize};

bool ISbxpc::KartNoYaz(int machine, int enrollNo, int privilege, qint64 card)
{
    // Only cards that fit in 32 unsigned bits pass: -1 and 4294967296 are both refused.
    if (card < 0 || card > qint64(0xFFFFFFFFu))
        return false;
    int scratch = 0;
    // The card travels as a 32-bit pattern in the int value. For example, 4000000000 becomes
    // -294967296, and KartNoAl undoes this through quint32. Backup 11 is the card slot.
    return KayitVerisiYazSayi(machine, enrollNo, 11, privilege, scratch, int(quint32(card)));
}

bool ISbxpc::KartNoAl(int machine, int enrollNo, int &privilege, qint64 &card)
{
    int scratch = 0, value = 0;
    if (!KayitVerisiAlSayi(machine, enrollNo, 11, privilege, scratch, value))
        return false;
    // Reads the int back as unsigned, so -294967296 returns as 4000000000.
    card = quint32(value);
    return true;
}

SbxpcClient::SbxpcClient() = default;
SbxpcClient::~SbxpcClient()
{
    // disconnect sends BYE only when the link is open and no listing is half-read.
    m_session.disconnect();
}

bool SbxpcClient::AgBaglan(int machine, const QString &ip, int port, int password)
{
    return m_session.connectTo(ip, port, password, machine, kDialect);
}

bool SbxpcClient::SeriBaglan(int machine, int comPort, int baudRate)
{
    Q_UNUSED(baudRate)
    // Port 0 is the USB cable of the terminal.
    const QString key = comPort == 0 ? QStringLiteral("USB") : QStringLiteral("COM%1").arg(comPort);
    // The key is looked up trimmed and uppercased in the DeviceEndpoints table: comPort 3 gives
    // "COM3" and 0 gives "USB". Password -1 makes HELLO carry an empty password field.
    return m_session.connectMapped(key, -1, machine, kDialect);
}

void SbxpcClient::BaglantiyiKes()
{
    m_session.disconnect();
}

bool SbxpcClient::DurumBilgisiAl(int, int item, int &value)
{
    return CardItems::status(m_session, item, &value);
}

bool SbxpcClient::CihaziEtkinlestir(int, int state)
{
    return m_session.call({"ENABLE", QByteArray::number(state)});
}

bool SbxpcClient::TumHareketleriOku(int)
{
    // m_readMark starts true, so by default only records not read before are asked for.
    return m_session.beginList({"LOGS", m_readMark ? "new" : "all"});
}

bool SbxpcClient::SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &verifyMode,
                                     int &year, int &month, int &day, int &hour, int &minute, int &second)
{
    DeviceRecords::Log l;
    if (!DeviceRecords::nextLog(m_session, &l))
        return false;
    terminalNo = machine;
    enrollTerminal = machine;
    // A person field that is not a number gives 0.
    enrollNo = int(l.person.toLongLong());
    // Packs verification type and key code: verify 1 with inOut 2 gives 1 | (2 << 8) = 513.
    verifyMode = (l.verify & 0xFF) | ((l.inOut & 0xFF) << 8);
    DeviceRecords::timeParts(l, year, month, day, hour, minute);
    second = l.second;
    return true;
}

bool SbxpcClient::HareketleriTemizle(int)
{
    return m_session.call({"LOGS.CLEAR"});
}

bool SbxpcClient::CihazSaatiAl(int, int &year, int &month, int &day, int &hour, int &minute, int &second, int &weekday)
{
    return DeviceRecords::readClock(m_session, &year, &month, &day, &hour, &minute, &second, &weekday);
}

bool SbxpcClient::CihazSaatiniEsitle(int)
{
    // The terminal is set to the computer's local current time.
    return DeviceRecords::writeClock(m_session, QDateTime::currentDateTime());
}

bool SbxpcClient::YenidenBaslat(int, int delaySeconds)
{
    return m_session.call({"RESTART", QByteArray::number(delaySeconds)});
}

bool SbxpcClient::TumKullanicilariOku(int)
{
    return CardItems::beginItems(m_session, kKinds);
}

bool SbxpcClient::SiradakiKullaniciAl(int machine, int &enrollNo, int &enrollTerminal, int &backupNo, int &privilege,
                                      int &enabled)
{
    if (!CardItems::nextItem(m_session, &enrollNo, &backupNo, &privilege, &enabled))
        return false;
    // Filled only after a record was read; on false, the outputs other than those CardItems set
    // stay as they were.
    enrollTerminal = machine;
    return true;
}

bool SbxpcClient::YetkiAyarla(int, int enrollNo, int, int, int privilege)
{
    return CardItems::setUserField(m_session, enrollNo, "privilege", QByteArray::number(privilege));
}

bool SbxpcClient::KayitVerisiYaz(int, int enrollNo, int, int backupNo, int privilege, const QVector<int> &data,
                                 int password)
{
    return CardItems::write(m_session, kKinds, enrollNo, backupNo, privilege, data, password);
}

bool SbxpcClient::KayitVerisiYazSayi(int, int enrollNo, int backupNo, int privilege, int &scratch, int value)
{
    scratch = 0;
    // Writes no template data, only the value zero-extended into the password slot, so -1 is
    // stored as 4294967295.
    return CardItems::write(m_session, kKinds, enrollNo, backupNo, privilege, {}, qint64(quint32(value)));
}

bool SbxpcClient::KullaniciEtkinlestir(int, int enrollNo, int, int, int enable)
{
    return CardItems::setUserField(m_session, enrollNo, "enabled", enable ? "1" : "0");
}

bool SbxpcClient::KullaniciAdiYaz(int, int enrollNo, const QString &name)
{
    return CardItems::setUserField(m_session, enrollNo, "name", name.toUtf8());
}

bool SbxpcClient::KullaniciAdiAl(int, int enrollNo, QString &name)
{
    return CardItems::userName(m_session, enrollNo, &name);
}

bool SbxpcClient::KayitVerisiAlSayi(int, int enrollNo, int backupNo, int &privilege, int &scratch, int &value)
{
    qint64 v = 0;
    scratch = 0;
    if (!CardItems::read(m_session, kKinds, enrollNo, backupNo, &privilege, nullptr, &v))
        return false;
    // Narrows back to the 32-bit pattern KayitVerisiYazSayi stored.
    value = int(quint32(v));
    return true;
}

bool SbxpcClient::KayitVerisiAl(int, int enrollNo, int, int backupNo, int &privilege, QVector<int> &data, int &password)
{
    qint64 v = 0;
    if (!CardItems::read(m_session, kKinds, enrollNo, backupNo, &privilege, &data, &v))
        return false;
    // Takes the low 32 bits of the stored value.
    password = int(v);
    return true;
}

bool SbxpcClient::KayitVerisiSil(int, int enrollNo, int, int backupNo)
{
    return CardItems::remove(m_session, kKinds, enrollNo, backupNo);
}

bool SbxpcClient::KartNoYaz(int, int enrollNo, int privilege, qint64 card)
{
    // Unlike the default, this hands the whole 64-bit card to CardItems without a range check.
    return CardItems::write(m_session, kKinds, enrollNo, 11, privilege, {}, card);
}

bool SbxpcClient::KartNoAl(int, int enrollNo, int &privilege, qint64 &card)
{
    return CardItems::read(m_session, kKinds, enrollNo, 11, &privilege, nullptr, &card);
}
