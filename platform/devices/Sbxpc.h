#pragma once
#include "platform/devices/TerminalLink.h"

#include <QString>
#include <QVector>

// The SBXPC control of "Smack" card and fingerprint terminals, as both programs call it. Every
// operation answers true when done, except the disconnect. A user's stored items are numbered by
// backup number: 0..9 finger templates (354 integers), 10 and 15 password, 11 card, 17 face
// template (6917 integers); 12 in a delete means the whole user.
class ISbxpc
{
public:
    virtual ~ISbxpc() = default;

    virtual bool AgBaglan(int machine, const QString &ip, int port, int password) = 0;
    // Still connected: after the last record of a listing, false tells that the line broke
    // before the listing's end.
    virtual bool isConnected() const = 0;
    // A USB terminal is opened as machine 1, port 0.
    virtual bool SeriBaglan(int machine, int comPort, int baudRate) = 0;
    virtual void BaglantiyiKes() = 0;
    // true: the next log read gives only records not read before.
    virtual void setReadMark(bool onlyNew) = 0;
    virtual bool ReadMark() const = 0;
    // Item 6 stored logs, 11 logs not read yet, 2 users.
    virtual bool DurumBilgisiAl(int machine, int item, int &value) = 0;
    virtual bool CihaziEtkinlestir(int machine, int state) = 0; // 0 lock, 1 release

    virtual bool TumHareketleriOku(int machine) = 0;
    // verifyMode: low byte the verification type, second byte the key code of the punch.
    virtual bool SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &verifyMode,
                                    int &year, int &month, int &day, int &hour, int &minute, int &second) = 0;
    virtual bool HareketleriTemizle(int machine) = 0;

    // weekday 1 = Sunday .. 7 = Saturday
    virtual bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute, int &second,
                              int &weekday) = 0;
    virtual bool CihazSaatiniEsitle(int machine) = 0; // the terminal takes the computer's clock
    virtual bool YenidenBaslat(int machine, int delaySeconds) = 0;

    virtual bool TumKullanicilariOku(int machine) = 0;
    virtual bool SiradakiKullaniciAl(int machine, int &enrollNo, int &enrollTerminal, int &backupNo, int &privilege,
                                     int &enabled) = 0;
    virtual bool YetkiAyarla(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege) = 0;
    virtual bool KayitVerisiYaz(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege,
                                const QVector<int> &data, int password) = 0;
    virtual bool KayitVerisiYazSayi(int machine, int enrollNo, int backupNo, int privilege, int &scratch,
                                    int value) = 0;
    virtual bool KullaniciEtkinlestir(int machine, int enrollNo, int enrollTerminal, int backupNo, int enable) = 0;
    virtual bool KullaniciAdiYaz(int machine, int enrollNo, const QString &name) = 0;
    virtual bool KullaniciAdiAl(int machine, int enrollNo, QString &name) = 0;
    virtual bool KayitVerisiAlSayi(int machine, int enrollNo, int backupNo, int &privilege, int &scratch,
                                   int &value) = 0;
    // data is resized to 354 (finger) or 6917 (face) elements.
    virtual bool KayitVerisiAl(int machine, int enrollNo, int enrollTerminal, int backupNo, int &privilege,
                               QVector<int> &data, int &password) = 0;
    virtual bool KayitVerisiSil(int machine, int enrollNo, int enrollTerminal, int backupNo) = 0;

    // The card of a user (backup 11) with its whole value. The integer value of the two calls
    // above holds 32 bits; these hand a longer card over as it is. By default they go through
    // those calls, refusing a card that does not fit in 32 bits.
    virtual bool KartNoYaz(int machine, int enrollNo, int privilege, qint64 card);
    virtual bool KartNoAl(int machine, int enrollNo, int &privilege, qint64 &card);
};

class SbxpcClient : public ISbxpc
{
public:
    SbxpcClient();
    ~SbxpcClient() override;

    void setTimeouts(const DeviceTimeouts &timeouts) { m_session.setTimeouts(timeouts); }
    QString lastError() const { return m_session.lastError(); }
    bool isConnected() const override { return m_session.isConnected(); }
    // The fields of the log record the last next-record call read, as the terminal sent them.
    QByteArrayList lastRecord() const { return m_session.lastRecord(); }
    static constexpr int FingerSize = 354;
    static constexpr int FaceSize = 6917;

    bool AgBaglan(int machine, const QString &ip, int port, int password) override;
    bool SeriBaglan(int machine, int comPort, int baudRate) override;
    void BaglantiyiKes() override;
    void setReadMark(bool onlyNew) override { m_readMark = onlyNew; }
    bool ReadMark() const override { return m_readMark; }
    bool DurumBilgisiAl(int machine, int item, int &value) override;
    bool CihaziEtkinlestir(int machine, int state) override;
    bool TumHareketleriOku(int machine) override;
    bool SiradakiHareketiAl(int machine, int &terminalNo, int &enrollNo, int &enrollTerminal, int &verifyMode,
                            int &year, int &month, int &day, int &hour, int &minute, int &second) override;
    bool HareketleriTemizle(int machine) override;
    bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute, int &second,
                      int &weekday) override;
    bool CihazSaatiniEsitle(int machine) override;
    bool YenidenBaslat(int machine, int delaySeconds) override;
    bool TumKullanicilariOku(int machine) override;
    bool SiradakiKullaniciAl(int machine, int &enrollNo, int &enrollTerminal, int &backupNo, int &privilege,
                             int &enabled) override;
    bool YetkiAyarla(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege) override;
    bool KayitVerisiYaz(int machine, int enrollNo, int enrollTerminal, int backupNo, int privilege,
                        const QVector<int> &data, int password) override;
    bool KayitVerisiYazSayi(int machine, int enrollNo, int backupNo, int privilege, int &scratch, int value) override;
    bool KullaniciEtkinlestir(int machine, int enrollNo, int enrollTerminal, int backupNo, int enable) override;
    bool KullaniciAdiYaz(int machine, int enrollNo, const QString &name) override;
    bool KullaniciAdiAl(int machine, int enrollNo, QString &name) override;
    bool KayitVerisiAlSayi(int machine, int enrollNo, int backupNo, int &privilege, int &scratch, int &value) override;
    bool KayitVerisiAl(int machine, int enrollNo, int enrollTerminal, int backupNo, int &privilege, QVector<int> &data,
                       int &password) override;
    bool KayitVerisiSil(int machine, int enrollNo, int enrollTerminal, int backupNo) override;
    bool KartNoYaz(int machine, int enrollNo, int privilege, qint64 card) override;
    bool KartNoAl(int machine, int enrollNo, int &privilege, qint64 &card) override;

private:
    TerminalSession m_session;
    bool m_readMark = true;
};
