#pragma once
#include "platform/devices/TerminalLink.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The ADevice server of "Master" terminals (its `Devices` object). Each call names the terminal by
// address, port and machine number and opens its own connection.
struct ADeviceLog {
    QDateTime time; // invalid when the terminal stored an impossible date
    int kind = 0;   // 3 and above: not an attendance record
    qint64 personNo = 0;
    qint64 altNo = 0; // the card, for records without a person number
    QByteArrayList fields; // the record as the terminal sent it
};

struct ADeviceUser {
    qint64 cardNo = 0; // a user object is made from its card
    qint64 personNo = 0;
    QString name;
    qint64 password = 0;
    int group = 0; // of the first access sub-object
};

class IADevice
{
public:
    virtual ~IADevice() = default;
    virtual void AgBaglan(const QString &ip, int port, int machine, bool &result) = 0;
    // first 0 and last -1: every stored log.
    virtual void TumHareketleriOku(const QString &ip, int port, int machine, int first, QList<ADeviceLog> &logs,
                                   int last, bool &result) = 0;
    virtual void HareketleriTemizle(const QString &ip, int port, int machine, bool &result) = 0;
    virtual bool KullaniciYaz(const QString &ip, int port, int machine, const QList<ADeviceUser> &users, int flag) = 0;
    virtual bool KullaniciSil(const QString &ip, int port, int machine, const QList<ADeviceUser> &users) = 0;
    virtual bool TumKullanicilariOku(const QString &ip, int port, int machine, QList<ADeviceUser> &users) = 0;
};

class ADeviceClient : public IADevice
{
public:
    void setTimeouts(const DeviceTimeouts &timeouts) { m_timeouts = timeouts; }
    QString lastError() const { return m_error; }

    void AgBaglan(const QString &ip, int port, int machine, bool &result) override;
    void TumHareketleriOku(const QString &ip, int port, int machine, int first, QList<ADeviceLog> &logs, int last,
                           bool &result) override;
    void HareketleriTemizle(const QString &ip, int port, int machine, bool &result) override;
    bool KullaniciYaz(const QString &ip, int port, int machine, const QList<ADeviceUser> &users, int flag) override;
    bool KullaniciSil(const QString &ip, int port, int machine, const QList<ADeviceUser> &users) override;
    bool TumKullanicilariOku(const QString &ip, int port, int machine, QList<ADeviceUser> &users) override;

private:
    bool open(TerminalSession &session, const QString &ip, int port, int machine);
    bool finish(TerminalSession &session, bool ok);
    DeviceTimeouts m_timeouts = DeviceTimeouts::defaults();
    QString m_error;
};
