/*
 * Implements IQbTermLink by turning each operation into requests over one TerminalSession in the
 * qbt dialect. Most operations make a single call whose numbers travel as decimal text and whose
 * reply fields are parsed back. User and log listings instead start a list with beginList and pull
 * one record per next-call. Most operations ignore the machine argument, since the connected
 * session alone picks the terminal. State kept between calls is the password for the next connect,
 * and the card and access group that carry from a user read or set into the next user written.
 */
#include "platform/devices/QbTermLink.h"

#include "platform/devices/DeviceRecords.h"

using namespace TerminalProtocol;
using namespace DeviceRecords;

static const QByteArray kDialect = QByteArrayLiteral("qbt");

static QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

QbTermLinkClient::QbTermLinkClient() = default;
QbTermLinkClient::~QbTermLinkClient()
{
    m_session.disconnect();
}

// One version for all instances; the mutex orders the reads and writes made through sdkVersion and
// setSdkVersion.
static std::mutex s_versionMutex;
static QString s_version = QStringLiteral("6.3.0.1");

QString QbTermLinkClient::sdkVersion()
{
    std::lock_guard lock(s_versionMutex);
    return s_version;
}

void QbTermLinkClient::setSdkVersion(const QString &version)
{
    std::lock_guard lock(s_versionMutex);
    s_version = version;
}

bool QbTermLinkClient::HaberlesmeSifresiAyarla(int password)
{
    // Only stored, staying -1 until set; it is sent by the next connect, so it must be set before
    // AgBaglan, SeriBaglan or UsbBaglan.
    m_password = password;
    return true;
}

bool QbTermLinkClient::AgBaglan(const QString &ip, int port)
{
    return m_session.connectTo(ip, port, m_password, 0, kDialect);
}

bool QbTermLinkClient::SeriBaglan(int comPort, int machine, int baudRate)
{
    // The baud rate plays no part: the port is reached through the endpoint mapped to its name,
    // e.g. comPort 3 gives COM3.
    Q_UNUSED(baudRate)
    return m_session.connectMapped(QStringLiteral("COM%1").arg(comPort), m_password, machine, kDialect);
}

bool QbTermLinkClient::UsbBaglan(int machine)
{
    QString host;
    int port = 0;
    // A machine-specific endpoint wins when one is mapped, e.g. machine 2 uses USB2 if
    // DeviceEndpoints resolves it, and otherwise the shared USB endpoint. The resolved host and
    // port are not used here.
    const QString key = DeviceEndpoints::resolve(QStringLiteral("USB%1").arg(machine), &host, &port)
                            ? QStringLiteral("USB%1").arg(machine)
                            : QStringLiteral("USB");
    return m_session.connectMapped(key, m_password, machine, kDialect);
}

void QbTermLinkClient::BaglantiyiKes()
{
    m_session.disconnect();
}

bool QbTermLinkClient::SdkSurumuAl(QString &version)
{
    // Answers the stored value without touching the terminal, so it works before any connect.
    version = sdkVersion();
    return true;
}

bool QbTermLinkClient::MetinKimlikliMi(int)
{
    QByteArrayList r;
    // Any failure, or any first field other than exactly "1", reads as numeric person numbers.
    return m_session.call({"TEXTIDS"}, &r) && !r.isEmpty() && r.first() == "1";
}

bool QbTermLinkClient::SistemSecenegiAl(int, const QString &option, QString &value)
{
    QByteArrayList r;
    if (!m_session.call({"OPT.GET", option.toUtf8()}, &r))
        return false;
    // An empty reply still succeeds, with an empty value.
    value = r.isEmpty() ? QString() : QString::fromUtf8(r.first());
    return true;
}

bool QbTermLinkClient::DurumBilgisiAl(int, int item, int &value)
{
    QByteArrayList r;
    // Here an empty reply is a failure, and value keeps what the caller passed.
    if (!m_session.call({"STATUS", num(item)}, &r) || r.isEmpty())
        return false;
    value = int(toInt(r.first()));
    return true;
}

bool QbTermLinkClient::CihaziEtkinlestir(int, int state)
{
    return m_session.call({"ENABLE", num(state)});
}

bool QbTermLinkClient::TumHareketleriOku(int)
{
    // Only starts the listing; SiradakiHareketiAl or SiradakiHareketiAlMetin then take one record
    // per call until they answer false.
    return m_session.beginList({"LOGS", "all"});
}

bool QbTermLinkClient::nextLog(QString &personNo, int &verifyKind, int &inOut, int &year, int &month, int &day,
                               int &hour, int &minute, int &second, int &workCode)
{
    // Shared by both log readers so they parse records the same way; timeParts fills the date,
    // hour and minute outputs.
    Log l;
    if (!DeviceRecords::nextLog(m_session, &l))
        return false;
    personNo = l.person;
    verifyKind = l.verify;
    inOut = l.inOut;
    timeParts(l, year, month, day, hour, minute);
    second = l.second;
    workCode = l.workCode;
    return true;
}

bool QbTermLinkClient::SiradakiHareketiAl(int machine, int &terminalNo, int &personNo, int &enrollTerminal,
                                          int &verifyKind, int &inOut, int &year, int &month, int &day, int &hour,
                                          int &minute)
{
    QString person;
    int second = 0, workCode = 0;
    if (!nextLog(person, verifyKind, inOut, year, month, day, hour, minute, second, workCode))
        return false;
    // The record carries no terminal numbers, so both answer the caller's machine; a person number
    // that is not numeric text becomes 0.
    terminalNo = machine;
    enrollTerminal = machine;
    personNo = int(person.toLongLong());
    return true;
}

bool QbTermLinkClient::SiradakiHareketiAlMetin(int, QString &personNo, int &verifyKind, int &inOut, int &year,
                                               int &month, int &day, int &hour, int &minute, int &second, int &workCode)
{
    return nextLog(personNo, verifyKind, inOut, year, month, day, hour, minute, second, workCode);
}

bool QbTermLinkClient::HareketleriTemizle(int)
{
    return m_session.call({"LOGS.CLEAR"});
}

bool QbTermLinkClient::CihazBilgisiAl(int, int item, int &value)
{
    QByteArrayList r;
    if (!m_session.call({"INFO.GET", num(item)}, &r) || r.isEmpty())
        return false;
    value = int(toInt(r.first()));
    return true;
}

bool QbTermLinkClient::CihazBilgisiYaz(int, int item, int value)
{
    return m_session.call({"INFO.SET", num(item), num(value)});
}

// Shared by the IP and MAC readers; an empty reply counts as failure.
static bool netGet(TerminalSession &s, const QByteArray &what, QString &value)
{
    QByteArrayList r;
    if (!s.call({"NET.GET", what}, &r) || r.isEmpty())
        return false;
    value = QString::fromUtf8(r.first());
    return true;
}

bool QbTermLinkClient::IPAdresiAl(int, QString &ip)
{
    return netGet(m_session, "ip", ip);
}
bool QbTermLinkClient::IPAdresiYaz(int, const QString &ip)
{
    return m_session.call({"NET.SET", "ip", ip.toUtf8()});
}
bool QbTermLinkClient::MacAdresiAl(int, QString &mac)
{
    return netGet(m_session, "mac", mac);
}
bool QbTermLinkClient::MacAdresiYaz(int, const QString &mac)
{
    return m_session.call({"NET.SET", "mac", mac.toUtf8()});
}

bool QbTermLinkClient::CihazSaatiAl(int, int &year, int &month, int &day, int &hour, int &minute, int &second)
{
    return readClock(m_session, &year, &month, &day, &hour, &minute, &second, nullptr);
}

bool QbTermLinkClient::CihazSaatiYaz(int, int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime when(QDate(year, month, day), QTime(hour, minute, second));
    // An impossible date or time, such as month 13 or hour 25, gives an invalid QDateTime and
    // fails before anything is sent.
    return when.isValid() && writeClock(m_session, when);
}

bool QbTermLinkClient::YetkilileriTemizle(int)
{
    return m_session.call({"ADMINS.CLEAR"});
}
bool QbTermLinkClient::FabrikaAyarlarinaDon(int)
{
    return m_session.call({"FACTORY"});
}
bool QbTermLinkClient::YenidenBaslat(int)
{
    return m_session.call({"RESTART", "0"});
}

bool QbTermLinkClient::ZamanDilimiYaz(int, int zoneId, const QString &zoneText)
{
    return m_session.call({"TZ.PUT", num(zoneId), zoneText.toUtf8()});
}

bool QbTermLinkClient::GrupYaz(int, int groupId, int zone1, int zone2, int zone3, int holiday, int verifyKind)
{
    return m_session.call(
        {"GROUP.PUT", num(groupId), num(zone1), num(zone2), num(zone3), num(holiday), num(verifyKind)});
}

void QbTermLinkClient::setKartNumarasi(int index, int card)
{
    // Indexes outside 0..7 are ignored here, and KartNumarasi answers 0 for them; only slot 0
    // travels with user records.
    if (index >= 0 && index < int(m_cards.size()))
        m_cards[size_t(index)] = card;
}

int QbTermLinkClient::KartNumarasi(int index) const
{
    return index >= 0 && index < int(m_cards.size()) ? m_cards[size_t(index)] : 0;
}

bool QbTermLinkClient::writeUser(const QString &personNo, const QString &name, const QString &password, int privilege,
                                 bool enabled)
{
    User u;
    u.id = personNo;
    u.name = name;
    u.password = password;
    u.privilege = privilege;
    u.enabled = enabled;
    // The card register holds a 32-bit value; a negative one is the low half of a larger card.
    u.card = quint32(m_cards[0]);
    // The group set by setAccGroup or left by the last user read; it is 1 until either happens.
    u.group = m_accGroup;
    // The command name comes first, followed by the fields in the order userFields gives.
    QByteArrayList req{"USER.PUT"};
    req += userFields(u);
    return m_session.call(req);
}

bool QbTermLinkClient::KullaniciYaz(int, int personNo, const QString &name, const QString &password, int privilege,
                                    bool enabled)
{
    return writeUser(QString::number(personNo), name, password, privilege, enabled);
}

bool QbTermLinkClient::KullaniciYazMetin(int, const QString &personNo, const QString &name, const QString &password,
                                         int privilege, bool enabled)
{
    return writeUser(personNo, name, password, privilege, enabled);
}

static bool deleteItem(TerminalSession &s, const QString &personNo, int backupNo)
{
    // Backups 0..9 remove that finger's template only; any other number, such as 12, removes the
    // whole user.
    if (backupNo >= 0 && backupNo <= 9)
        return s.call({"TPL.DEL", personNo.toUtf8(), num(backupNo), "-1"});
    return s.call({"USER.DEL", personNo.toUtf8()});
}

bool QbTermLinkClient::KullaniciSil(int, int personNo, int, int backupNo)
{
    // The enrolment terminal argument is not sent.
    return deleteItem(m_session, QString::number(personNo), backupNo);
}

bool QbTermLinkClient::KullaniciSilMetin(int, const QString &personNo, int backupNo)
{
    return deleteItem(m_session, personNo, backupNo);
}

bool QbTermLinkClient::TumKullanicilariOku(int)
{
    return m_session.beginList({"USERS"});
}

bool QbTermLinkClient::nextUser(QString &personNo, QString &name, QString &password, int &privilege, bool &enabled)
{
    QByteArrayList f;
    if (!m_session.nextRecord(&f))
        return false;
    const User u = parseUser(f);
    personNo = u.id;
    name = u.name;
    password = u.password;
    privilege = u.privilege;
    enabled = u.enabled;
    // Overwrites card slot 0 and the access group, so a user written next carries this user's card
    // and group unless they are set again.
    m_cards[0] = int(quint32(u.card));
    m_accGroup = u.group;
    return true;
}

bool QbTermLinkClient::SiradakiKullaniciAl(int, int &personNo, QString &name, QString &password, int &privilege,
                                           bool &enabled)
{
    QString id;
    if (!nextUser(id, name, password, privilege, enabled))
        return false;
    // Text that is not a number gives 0.
    personNo = int(id.toLongLong());
    return true;
}

bool QbTermLinkClient::SiradakiKullaniciAlMetin(int, QString &personNo, QString &name, QString &password,
                                                int &privilege, bool &enabled)
{
    return nextUser(personNo, name, password, privilege, enabled);
}

bool QbTermLinkClient::ParmakiziYaz(int, int personNo, int finger, const QString &tmpl)
{
    // The person number goes as its decimal text, the same form the Metin variant sends.
    return m_session.call({"TPL.PUT", num(personNo), num(finger), num(OwnFinger), tmpl.toUtf8()});
}

bool QbTermLinkClient::ParmakiziYazMetin(int, const QString &personNo, int finger, int, const QString &tmpl)
{
    // The flag argument is not sent; the template is always stored with the OwnFinger kind.
    return m_session.call({"TPL.PUT", personNo.toUtf8(), num(finger), num(OwnFinger), tmpl.toUtf8()});
}

bool QbTermLinkClient::YuzSablonuYaz(int, const QString &personNo, int slot, const QString &tmpl, int length)
{
    // A negative length, or one at or past the end, sends the whole text; e.g. length 10 on a
    // 50-character template sends its first 10 characters.
    const QString text = length >= 0 && length < tmpl.size() ? tmpl.left(length) : tmpl;
    return m_session.call({"TPL.PUT", personNo.toUtf8(), num(slot), num(Face), text.toUtf8()});
}

bool QbTermLinkClient::TumSablonlariOku(int)
{
    // A single call; the per-person readers below fetch each template with their own request.
    return m_session.call({"TPL.LOAD"});
}

bool QbTermLinkClient::readFinger(const QString &personNo, int finger, QString &tmpl, int &length)
{
    QByteArrayList r;
    // The reply needs at least two fields, and the second is the template; length counts
    // characters of the decoded text.
    if (!m_session.call({"TPL.GET", personNo.toUtf8(), num(finger), num(OwnFinger)}, &r) || r.size() < 2)
        return false;
    tmpl = QString::fromUtf8(r.at(1));
    length = int(tmpl.size());
    return true;
}

bool QbTermLinkClient::ParmakiziAl(int, int personNo, int finger, QString &tmpl, int &length)
{
    return readFinger(QString::number(personNo), finger, tmpl, length);
}

bool QbTermLinkClient::ParmakiziAlMetin(int, const QString &personNo, int finger, QString &tmpl, int &length)
{
    return readFinger(personNo, finger, tmpl, length);
}

bool QbTermLinkClient::ParmakiziAlMetin10(int, const QString &personNo, int finger, int &flag, QString &tmpl,
                                          int &length)
{
    const bool ok = readFinger(personNo, finger, tmpl, length);
    // The flag only mirrors the outcome: 1 when the template was read, 0 otherwise.
    flag = ok ? 1 : 0;
    return ok;
}

bool QbTermLinkClient::YuzSablonuAl(int, const QString &personNo, int slot, QString &tmpl, int &length)
{
    QByteArrayList r;
    // Same request as readFinger, but with the Face kind and a slot, such as 50, in place of a
    // finger.
    if (!m_session.call({"TPL.GET", personNo.toUtf8(), num(slot), num(Face)}, &r) || r.size() < 2)
        return false;
    tmpl = QString::fromUtf8(r.at(1));
    length = int(tmpl.size());
    return true;
}

bool QbTermLinkClient::MesajAl(int, int index, int &tag, int &minutes, QString &start, QString &content)
{
    QByteArrayList r;
    // Fields come as tag, minutes, start and content; fewer than four is a failure and leaves the
    // outputs unchanged.
    if (!m_session.call({"MSG.GET", num(index)}, &r) || r.size() < 4)
        return false;
    tag = int(toInt(r.at(0)));
    minutes = int(toInt(r.at(1)));
    start = QString::fromUtf8(r.at(2));
    content = QString::fromUtf8(r.at(3));
    return true;
}

bool QbTermLinkClient::MesajSil(int, int index)
{
    return m_session.call({"MSG.DEL", num(index)});
}

bool QbTermLinkClient::MesajYaz(int, int index, int tag, int minutes, const QString &start, const QString &content)
{
    // The start and content are sent as given, with no check of their form here.
    return m_session.call({"MSG.PUT", num(index), num(tag), num(minutes), start.toUtf8(), content.toUtf8()});
}

bool QbTermLinkClient::KullaniciMesajiBagla(int, const QString &personNo, int index)
{
    return m_session.call({"MSG.BIND", personNo.toUtf8(), num(index)});
}
