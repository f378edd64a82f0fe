#pragma once
#include "platform/devices/TerminalLink.h"

#include <QString>
#include <QVector>

// The FP_CLOCK control of "Timmy" fingerprint terminals, as the transfer program calls it. Every
// operation answers true when done. Stored items by backup number: 0..9 fingers (355 integers),
// 10 password, 11 card; 12 in a delete means the whole user.
class IFpClock
{
public:
    virtual ~IFpClock() = default;

    // Ethernet target of the next BaglantiAc; false for an unusable address.
    virtual bool AgAyarla(const QString &ip, int port, int password) = 0;
    virtual void setIsUSB(bool usb) = 0;
    virtual bool IsUSB() const = 0;
    // Opens the terminal: over Ethernet after AgAyarla, else by USB (IsUSB) or the serial line.
    virtual bool BaglantiAc(int machine) = 0;
    virtual void BaglantiyiKes() = 0;
    virtual bool CihaziEtkinlestir(int machine, int state) = 0; // 0 lock, 1 release
    virtual void setReadMark(bool onlyNew) = 0;
    virtual bool ReadMark() const = 0;
    virtual bool DurumBilgisiAl(int machine, int item, int &value) = 0; // item 6: stored logs

    virtual bool TumHareketleriOku(int machine) = 0;  // every stored log
    virtual bool YeniHareketleriOku(int machine) = 0; // the logs not read before
    virtual bool SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &inOut,
                                    int &year, int &month, int &day, int &hour, int &minute) = 0;
    virtual bool HareketleriTemizle(int machine) = 0;

    virtual bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute) = 0;
    virtual bool CihazSaatiniEsitle(int machine) = 0;
    virtual bool YetkilileriTemizle(int machine) = 0;
    virtual bool FabrikaAyarlarinaDon(int machine) = 0;
    virtual bool YenidenBaslat(int machine, int delaySeconds) = 0;

    virtual bool KullaniciAdiYaz(int reserved, int machine, int enrollNo, int enrollTerminal, const QString &name) = 0;
    virtual bool KullaniciAdiAl(int machine, int enrollTerminal, int enrollNo, int enrollTerminal2, QString &name) = 0;
    // numbers: 355 integers of a finger; value: the password (backup 10) or the card (backup 11).
    virtual bool KayitVerisiYaz(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege,
                                const QVector<int> &numbers, int value) = 0;
    virtual bool KayitVerisiAl(int machine, int enrollNo, int enrollTerminal, int backupNo, int &privilege,
                               QVector<int> &numbers, int &value) = 0;
    virtual bool KayitVerisiSil(int machine, int enrollNo, int enrollTerminal, int backupNo) = 0;
    virtual bool TumKullanicilariOku(int machine) = 0;
    // One record per user and stored item; flag: the user is enabled.
    virtual bool SiradakiKullaniciAl(int machine, int &enrollNo, int &flag, int &privilege, int &backupNo,
                                     int &enrollTerminal) = 0;
};

class FpClockClient : public IFpClock
{
public:
    FpClockClient();
    ~FpClockClient() override;

    void setTimeouts(const DeviceTimeouts &timeouts) { m_session.setTimeouts(timeouts); }
    QString lastError() const { return m_session.lastError(); }
    bool isConnected() const { return m_session.isConnected(); }
    // The fields of the log record the last next-record call read, as the terminal sent them.
    QByteArrayList lastRecord() const { return m_session.lastRecord(); }
    static constexpr int TemplateSize = 355;

    bool AgAyarla(const QString &ip, int port, int password) override;
    void setIsUSB(bool usb) override { m_usb = usb; }
    bool IsUSB() const override { return m_usb; }
    bool BaglantiAc(int machine) override;
    void BaglantiyiKes() override;
    bool CihaziEtkinlestir(int machine, int state) override;
    void setReadMark(bool onlyNew) override { m_readMark = onlyNew; }
    bool ReadMark() const override { return m_readMark; }
    bool DurumBilgisiAl(int machine, int item, int &value) override;
    bool TumHareketleriOku(int machine) override;
    bool YeniHareketleriOku(int machine) override;
    bool SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &inOut, int &year,
                            int &month, int &day, int &hour, int &minute) override;
    bool HareketleriTemizle(int machine) override;
    bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute) override;
    bool CihazSaatiniEsitle(int machine) override;
    bool YetkilileriTemizle(int machine) override;
    bool FabrikaAyarlarinaDon(int machine) override;
    bool YenidenBaslat(int machine, int delaySeconds) override;
    bool KullaniciAdiYaz(int reserved, int machine, int enrollNo, int enrollTerminal, const QString &name) override;
    bool KullaniciAdiAl(int machine, int enrollTerminal, int enrollNo, int enrollTerminal2, QString &name) override;
    bool KayitVerisiYaz(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege,
                        const QVector<int> &numbers, int value) override;
    bool KayitVerisiAl(int machine, int enrollNo, int enrollTerminal, int backupNo, int &privilege,
                       QVector<int> &numbers, int &value) override;
    bool KayitVerisiSil(int machine, int enrollNo, int enrollTerminal, int backupNo) override;
    bool TumKullanicilariOku(int machine) override;
    bool SiradakiKullaniciAl(int machine, int &enrollNo, int &flag, int &privilege, int &backupNo,
                             int &enrollTerminal) override;

private:
    TerminalSession m_session;
    QString m_ip;
    int m_port = 0;
    qint64 m_password = -1;
    bool m_usb = false;
    bool m_readMark = true;
};
