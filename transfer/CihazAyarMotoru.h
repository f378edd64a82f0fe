#pragma once
#include "transfer/CihazBaglantisi.h"

#include <QDateTime>
#include <QString>
#include <memory>

// The work of the terminal-settings window on one connected terminal of kind 1 (qbtermlink),
// 4 (SBXPC) or 6 (FP_CLOCK): its clock, id, language, lock time, sound, IP and MAC address,
// administrators, stored logs, factory settings and restart. Each operation answers false with
// the reason when the terminal did not do it; what a kind cannot do answers true and does
// nothing. Calls may run on a worker thread; one at a time.
namespace rl {

// What the window shows of the terminal.
struct CihazBilgileri {
    QString CihazID;
    QString Dil;   // kind 1 only
    QString Kilit; // kind 1 only
    QString IP;    // kind 1 only
    QString MAC;   // kind 1 only
    int Ses = -1;  // kind 1 only: 0 "Kapalı", 1 "Açık", -1 not read
    QString Saat;  // the clock label
};

// The values "Ayarları Cihaza Gönder" takes, as typed.
struct CihazAyarlari {
    QString CihazID;
    QString Dil;
    QString Kilit;
    int Ses = -1; // -1: nothing chosen
};

class CihazAyarMotoru
{
public:
    explicit CihazAyarMotoru(std::unique_ptr<CihazBaglantisi> baglanti);
    ~CihazAyarMotoru();

    int CihazTipi() const { return m_baglanti->CihazTipi(); }
    int MakineNo() const { return m_baglanti->MakineNo(); }
    CihazBaglantisi &Baglanti() const { return *m_baglanti; }

    bool Oku(CihazBilgileri *bilgi, QString *hata = nullptr);
    bool AyarlariGonder(const CihazAyarlari &ayar, QString *hata = nullptr);
    // The new address is taken only when IpGecerliMi; kind 6 takes it as its next target.
    bool IpAdresiDegistir(const QString &ip, int port, int parola, QString *hata = nullptr);
    bool MacAdresiDegistir(const QString &mac, QString *hata = nullptr);
    bool YetkilileriSil(QString *hata = nullptr);
    bool HareketleriSil(QString *hata = nullptr);
    bool FabrikaAyarlarinaDon(QString *hata = nullptr);
    // Sets the terminal's clock to `pcSaati` (kind 1) or to the computer's clock (kinds 4 and 6)
    // and reads it back into `saat` (the clock label).
    bool SaatGuncelle(const QDateTime &pcSaati, QString *saat, QString *hata = nullptr);
    bool YenidenBaslat(QString *hata = nullptr);
    void BaglantiyiKes();

    // The clock label: "dd.mm.yyyy - hh:mm:ss".
    static QString SaatMetni(int yil, int ay, int gun, int saat, int dakika, int saniye);
    // At least four "."-separated parts, the first and the fourth 1 or more, the second and
    // third 0 or more, each a whole number.
    static bool IpGecerliMi(const QString &ip);
    // At least six ":"-separated parts, the first six each two characters with a hexadecimal
    // digit first.
    static bool MacGecerliMi(const QString &mac);
    // A typed number, or -11 when it is not one.
    static int SayiVeyaEksi11(const QString &metin);

private:
    bool saatOku(QString *saat, QString *hata);
    bool sonuc(bool tamam, QString *hata) const;

    std::unique_ptr<CihazBaglantisi> m_baglanti;
};

} // namespace rl
