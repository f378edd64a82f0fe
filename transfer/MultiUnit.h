#pragma once
#include <QFrame>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;

// One terminal row of the main window: tick box with the whole name, connection text, download
// progress, the punches of the last download and connection picture. Children are named with the terminal number
// appended.
namespace rl {

class TKayitSatir : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Yukseklik = 24;

    // An Ethernet row.
    TKayitSatir(int cihazNo, const QString &cihazAdi, const QString &ipAdres, int ipPort, bool secili, QMenu *menu,
                QWidget *parent = nullptr);
    // A serial or USB row.
    TKayitSatir(int cihazNo, const QString &cihazAdi, int makineNo, int portNo, int baudRate, bool secili, QMenu *menu,
                QWidget *parent = nullptr);

    int CihazNo() const { return m_cihazNo; }
    QString CihazAdi() const { return m_cihazAdi; }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int SonDurum() const { return m_sonDurum; }
    void setSonDurum(int durum) { m_sonDurum = durum; }

    QCheckBox *SecimBox() const { return m_secim; }
    QLabel *BagYazi() const { return m_bagYazi; }
    QProgressBar *DurumBar() const { return m_durumBar; }
    QLabel *Resim() const { return m_resim; }
    // How many punches the last download brought from the terminal ("12 hareket"), and whether
    // they were stored; a negative count clears the text.
    QLabel *SayiYazi() const { return m_sayiYazi; }
    void SayiGoster(int adet, bool saklandi);

signals:
    // The user ticked or cleared the box (not emitted when the program sets it).
    void secimDegisti(int cihazNo, bool secili);

private:
    void kur(const QString &baglantiYazisi, bool secili, QMenu *menu);

    int m_cihazNo;
    QString m_cihazAdi;
    int m_tag = 0;
    int m_sonDurum = -1;
    // What the row was built from; only the number, the name and the text are used later.
    QString m_ipAdres = QStringLiteral("192.168.1.201");
    int m_ipPort = 4370;
    int m_makineNo = 1;
    int m_portNo = 1;
    int m_baudRate = 115200;
    QCheckBox *m_secim = nullptr;
    QLabel *m_bagYazi = nullptr;
    QProgressBar *m_durumBar = nullptr;
    QLabel *m_sayiYazi = nullptr;
    QLabel *m_resim = nullptr;
};

} // namespace rl
