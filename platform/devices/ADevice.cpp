/*
 * Implements the ADevice client on top of TerminalSession. Each public call opens its own session,
 * sends its requests and closes the session through finish, which records the session's error on
 * failure. Listings are first collected into a local list and appended to the caller's list only
 * when the connection lasted to the end. A broken read therefore leaves the caller's data
 * unchanged.
 */
#include "platform/devices/ADevice.h"

#include "platform/devices/DeviceRecords.h"

using namespace DeviceRecords;

bool ADeviceClient::open(TerminalSession &session, const QString &ip, int port, int machine)
{
    // Timeouts are applied before connecting. The password position is always -1 here.
    session.setTimeouts(m_timeouts);
    if (session.connectTo(ip, port, -1, machine, "adevice"))
        return true;
    m_error = session.lastError();
    return false;
}

bool ADeviceClient::finish(TerminalSession &session, bool ok)
{
    // lastError is overwritten only on failure.
    if (!ok)
        m_error = session.lastError();
    // The session always disconnects, and ok is returned so that callers can end with return
    // finish(s, ok).
    session.disconnect();
    return ok;
}

void ADeviceClient::AgBaglan(const QString &ip, int port, int machine, bool &result)
{
    TerminalSession s;
    result = open(s, ip, port, machine) && finish(s, true);
}

void ADeviceClient::TumHareketleriOku(const QString &ip, int port, int machine, int first, QList<ADeviceLog> &logs,
                                      int last, bool &result)
{
    result = false;
    TerminalSession s;
    if (!open(s, ip, port, machine))
        return;
    if (!s.beginList({"LOGS", "all"})) {
        finish(s, false);
        return;
    }
    QList<ADeviceLog> read;
    Log l;
    int index = 0;
    while (nextLog(s, &l)) {
        // index counts every record from 0. Record p is kept when first <= p and, unless last is
        // negative, p <= last. Example: first 2 and last 4 keep records 2, 3 and 4. Records
        // outside the range are still read to the end of the listing.
        if (index++ < first || (last >= 0 && index - 1 > last))
            continue;
        ADeviceLog item;
        item.time = QDateTime(QDate(l.year, l.month, l.day), QTime(l.hour, l.minute, l.second));
        item.kind = l.event;
        item.personNo = l.person.toLongLong();
        item.altNo = l.card;
        item.fields = s.lastRecord();
        read.append(item);
    }
    // A listing cut short leaves the connection closed: the read failed and the caller keeps nothing.
    if (!s.isConnected()) {
        finish(s, false);
        return;
    }
    logs += read;
    result = finish(s, true);
}

void ADeviceClient::HareketleriTemizle(const QString &ip, int port, int machine, bool &result)
{
    TerminalSession s;
    result = open(s, ip, port, machine) && finish(s, s.call({"LOGS.CLEAR"}));
}

bool ADeviceClient::KullaniciYaz(const QString &ip, int port, int machine, const QList<ADeviceUser> &users, int)
{
    TerminalSession s;
    if (!open(s, ip, port, machine))
        return false;
    bool ok = true;
    for (const ADeviceUser &a : users) {
        User u;
        u.id = QString::number(a.personNo);
        u.name = a.name;
        // A password of 0 or below is sent as an empty field.
        u.password = a.password > 0 ? QString::number(a.password) : QString();
        u.card = a.cardNo;
        u.group = a.group;
        QByteArrayList req{"USER.PUT"};
        req += userFields(u);
        // The call comes first, so every user is attempted even after one fails. Only a dropped
        // connection stops the loop.
        ok = s.call(req) && ok;
        if (!s.isConnected())
            break;
    }
    return finish(s, ok);
}

bool ADeviceClient::KullaniciSil(const QString &ip, int port, int machine, const QList<ADeviceUser> &users)
{
    TerminalSession s;
    if (!open(s, ip, port, machine))
        return false;
    bool ok = true;
    for (const ADeviceUser &a : users) {
        // Users are deleted by card number alone.
        ok = s.call({"USER.DELCARD", QByteArray::number(a.cardNo)}) && ok;
        if (!s.isConnected())
            break;
    }
    return finish(s, ok);
}

bool ADeviceClient::TumKullanicilariOku(const QString &ip, int port, int machine, QList<ADeviceUser> &users)
{
    TerminalSession s;
    if (!open(s, ip, port, machine))
        return false;
    if (!s.beginList({"USERS"}))
        return finish(s, false);
    QList<ADeviceUser> read;
    QByteArrayList f;
    while (s.nextRecord(&f)) {
        const User u = parseUser(f);
        ADeviceUser a;
        a.personNo = u.id.toLongLong();
        a.name = u.name;
        a.password = u.password.toLongLong();
        a.cardNo = u.card;
        a.group = u.group;
        read.append(a);
    }
    if (!s.isConnected())
        return finish(s, false);
    users += read;
    return finish(s, true);
}
