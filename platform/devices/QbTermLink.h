#pragma once
#include "platform/devices/TerminalLink.h"

#include <QString>
#include <array>

// The maker's SDK server of kind-1 terminals (`qbtermlink`, coclass `CQbTerm`): the operations the
// transfer program calls. Every operation answers true when done unless noted; `machine` is the
// terminal's machine number. Person numbers are 32-bit in the numeric variants and text in the
// "...Metin" variants; which one a terminal takes is told by MetinKimlikliMi and the option
// "~QBFPVersion" ("10": fingerprint algorithm 10, else 9).
class IQbTermLink
{
public:
    virtual ~IQbTermLink() = default;

    // Connection
    virtual bool HaberlesmeSifresiAyarla(int password) = 0; // used by the next connect
    virtual bool AgBaglan(const QString &ip, int port) = 0;
    virtual bool SeriBaglan(int comPort, int machine, int baudRate) = 0;
    virtual bool UsbBaglan(int machine) = 0;
    virtual void BaglantiyiKes() = 0;
    virtual bool SdkSurumuAl(QString &version) = 0; // four dot-separated numbers; needs no connection
    virtual bool MetinKimlikliMi(int machine) = 0;  // true: person numbers are text
    virtual bool SistemSecenegiAl(int machine, const QString &option, QString &value) = 0;
    // Item 2 users, 6 stored logs, 7 fingerprint gate, 21 face read gate, 22 face write gate.
    virtual bool DurumBilgisiAl(int machine, int item, int &value) = 0;
    virtual bool CihaziEtkinlestir(int machine, int state) = 0; // 0 lock, 1 or -1 release

    // Logs
    virtual bool TumHareketleriOku(int machine) = 0;
    virtual bool SiradakiHareketiAl(int machine, int &terminalNo, int &personNo, int &enrollTerminal, int &verifyKind,
                                    int &inOut, int &year, int &month, int &day, int &hour, int &minute) = 0;
    virtual bool SiradakiHareketiAlMetin(int machine, QString &personNo, int &verifyKind, int &inOut, int &year,
                                         int &month, int &day, int &hour, int &minute, int &second, int &workCode) = 0;
    virtual bool HareketleriTemizle(int machine) = 0;

    // Terminal settings and clock
    virtual bool CihazBilgisiAl(int machine, int item, int &value) = 0; // 2 id, 3 language, 5 lock time, 16 sound
    virtual bool CihazBilgisiYaz(int machine, int item, int value) = 0;
    virtual bool IPAdresiAl(int machine, QString &ip) = 0;
    virtual bool IPAdresiYaz(int machine, const QString &ip) = 0;
    virtual bool MacAdresiAl(int machine, QString &mac) = 0;
    virtual bool MacAdresiYaz(int machine, const QString &mac) = 0;
    virtual bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute, int &second) = 0;
    virtual bool CihazSaatiYaz(int machine, int year, int month, int day, int hour, int minute, int second) = 0;
    virtual bool YetkilileriTemizle(int machine) = 0;
    virtual bool FabrikaAyarlarinaDon(int machine) = 0;
    virtual bool YenidenBaslat(int machine) = 0;

    // Access time zones (56 digits: start and end "hhmm" for Sunday .. Saturday) and groups
    virtual bool ZamanDilimiYaz(int machine, int zoneId, const QString &zoneText) = 0;
    virtual bool GrupYaz(int machine, int groupId, int zone1, int zone2, int zone3, int holiday, int verifyKind) = 0;

    // Users. The card (index 0 of KartNumarasi) and the access group (AccGroup) travel with the
    // next user written and are filled by every user read.
    virtual void setKartNumarasi(int index, int card) = 0;
    virtual int KartNumarasi(int index) const = 0;
    virtual void setAccGroup(int group) = 0;
    virtual int AccGroup() const = 0;
    virtual bool KullaniciYaz(int machine, int personNo, const QString &name, const QString &password, int privilege,
                              bool enabled) = 0;
    virtual bool KullaniciYazMetin(int machine, const QString &personNo, const QString &name, const QString &password,
                                   int privilege, bool enabled) = 0;
    virtual bool KullaniciSil(int machine, int personNo, int enrollTerminal, int backupNo) = 0; // backup 12: all
    virtual bool KullaniciSilMetin(int machine, const QString &personNo, int backupNo) = 0;
    virtual bool TumKullanicilariOku(int machine) = 0;
    virtual bool SiradakiKullaniciAl(int machine, int &personNo, QString &name, QString &password, int &privilege,
                                     bool &enabled) = 0;
    virtual bool SiradakiKullaniciAlMetin(int machine, QString &personNo, QString &name, QString &password,
                                          int &privilege, bool &enabled) = 0;

    // Templates: fingers 0..9 (algorithm 9 or 10, as the terminal keeps them), face at slot 50
    virtual bool ParmakiziYaz(int machine, int personNo, int finger, const QString &tmpl) = 0;
    virtual bool ParmakiziYazMetin(int machine, const QString &personNo, int finger, int flag, const QString &tmpl) = 0;
    virtual bool YuzSablonuYaz(int machine, const QString &personNo, int slot, const QString &tmpl, int length) = 0;
    virtual bool TumSablonlariOku(int machine) = 0;
    virtual bool ParmakiziAl(int machine, int personNo, int finger, QString &tmpl, int &length) = 0;
    virtual bool ParmakiziAlMetin(int machine, const QString &personNo, int finger, QString &tmpl, int &length) = 0;
    virtual bool ParmakiziAlMetin10(int machine, const QString &personNo, int finger, int &flag, QString &tmpl,
                                    int &length) = 0;
    virtual bool YuzSablonuAl(int machine, const QString &personNo, int slot, QString &tmpl, int &length) = 0;

    // Short messages in slots 0..1000, bound to users
    virtual bool MesajAl(int machine, int index, int &tag, int &minutes, QString &start, QString &content) = 0;
    virtual bool MesajSil(int machine, int index) = 0;
    virtual bool MesajYaz(int machine, int index, int tag, int minutes, const QString &start,
                          const QString &content) = 0;
    virtual bool KullaniciMesajiBagla(int machine, const QString &personNo, int index) = 0;
};

// The implementation that talks to a terminal over TCP; serial and USB terminals are reached
// through DeviceEndpoints ("COM<n>", "USB<machine>" or "USB").
class QbTermLinkClient : public IQbTermLink
{
public:
    QbTermLinkClient();
    ~QbTermLinkClient() override;

    void setTimeouts(const DeviceTimeouts &timeouts) { m_session.setTimeouts(timeouts); }
    QString lastError() const { return m_session.lastError(); }
    bool isConnected() const { return m_session.isConnected(); }
    // The fields of the log record the last next-record call read, as the terminal sent them.
    QByteArrayList lastRecord() const { return m_session.lastRecord(); }
    static QString sdkVersion();                       // the version SdkSurumuAl answers
    static void setSdkVersion(const QString &version); // so that an older server can be played

    bool HaberlesmeSifresiAyarla(int password) override;
    bool AgBaglan(const QString &ip, int port) override;
    bool SeriBaglan(int comPort, int machine, int baudRate) override;
    bool UsbBaglan(int machine) override;
    void BaglantiyiKes() override;
    bool SdkSurumuAl(QString &version) override;
    bool MetinKimlikliMi(int machine) override;
    bool SistemSecenegiAl(int machine, const QString &option, QString &value) override;
    bool DurumBilgisiAl(int machine, int item, int &value) override;
    bool CihaziEtkinlestir(int machine, int state) override;
    bool TumHareketleriOku(int machine) override;
    bool SiradakiHareketiAl(int machine, int &terminalNo, int &personNo, int &enrollTerminal, int &verifyKind,
                            int &inOut, int &year, int &month, int &day, int &hour, int &minute) override;
    bool SiradakiHareketiAlMetin(int machine, QString &personNo, int &verifyKind, int &inOut, int &year, int &month,
                                 int &day, int &hour, int &minute, int &second, int &workCode) override;
    bool HareketleriTemizle(int machine) override;
    bool CihazBilgisiAl(int machine, int item, int &value) override;
    bool CihazBilgisiYaz(int machine, int item, int value) override;
    bool IPAdresiAl(int machine, QString &ip) override;
    bool IPAdresiYaz(int machine, const QString &ip) override;
    bool MacAdresiAl(int machine, QString &mac) override;
    bool MacAdresiYaz(int machine, const QString &mac) override;
    bool CihazSaatiAl(int machine, int &year, int &month, int &day, int &hour, int &minute, int &second) override;
    bool CihazSaatiYaz(int machine, int year, int month, int day, int hour, int minute, int second) override;
    bool YetkilileriTemizle(int machine) override;
    bool FabrikaAyarlarinaDon(int machine) override;
    bool YenidenBaslat(int machine) override;
    bool ZamanDilimiYaz(int machine, int zoneId, const QString &zoneText) override;
    bool GrupYaz(int machine, int groupId, int zone1, int zone2, int zone3, int holiday, int verifyKind) override;
    void setKartNumarasi(int index, int card) override;
    int KartNumarasi(int index) const override;
    void setAccGroup(int group) override { m_accGroup = group; }
    int AccGroup() const override { return m_accGroup; }
    bool KullaniciYaz(int machine, int personNo, const QString &name, const QString &password, int privilege,
                      bool enabled) override;
    bool KullaniciYazMetin(int machine, const QString &personNo, const QString &name, const QString &password,
                           int privilege, bool enabled) override;
    bool KullaniciSil(int machine, int personNo, int enrollTerminal, int backupNo) override;
    bool KullaniciSilMetin(int machine, const QString &personNo, int backupNo) override;
    bool TumKullanicilariOku(int machine) override;
    bool SiradakiKullaniciAl(int machine, int &personNo, QString &name, QString &password, int &privilege,
                             bool &enabled) override;
    bool SiradakiKullaniciAlMetin(int machine, QString &personNo, QString &name, QString &password, int &privilege,
                                  bool &enabled) override;
    bool ParmakiziYaz(int machine, int personNo, int finger, const QString &tmpl) override;
    bool ParmakiziYazMetin(int machine, const QString &personNo, int finger, int flag, const QString &tmpl) override;
    bool YuzSablonuYaz(int machine, const QString &personNo, int slot, const QString &tmpl, int length) override;
    bool TumSablonlariOku(int machine) override;
    bool ParmakiziAl(int machine, int personNo, int finger, QString &tmpl, int &length) override;
    bool ParmakiziAlMetin(int machine, const QString &personNo, int finger, QString &tmpl, int &length) override;
    bool ParmakiziAlMetin10(int machine, const QString &personNo, int finger, int &flag, QString &tmpl,
                            int &length) override;
    bool YuzSablonuAl(int machine, const QString &personNo, int slot, QString &tmpl, int &length) override;
    bool MesajAl(int machine, int index, int &tag, int &minutes, QString &start, QString &content) override;
    bool MesajSil(int machine, int index) override;
    bool MesajYaz(int machine, int index, int tag, int minutes, const QString &start, const QString &content) override;
    bool KullaniciMesajiBagla(int machine, const QString &personNo, int index) override;

private:
    bool writeUser(const QString &personNo, const QString &name, const QString &password, int privilege, bool enabled);
    bool nextUser(QString &personNo, QString &name, QString &password, int &privilege, bool &enabled);
    bool readFinger(const QString &personNo, int finger, QString &tmpl, int &length);
    bool nextLog(QString &personNo, int &verifyKind, int &inOut, int &year, int &month, int &day, int &hour,
                 int &minute, int &second, int &workCode);

    TerminalSession m_session;
    qint64 m_password = -1;
    std::array<int, 8> m_cards{};
    int m_accGroup = 1;
};
