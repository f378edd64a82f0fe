#pragma once
#include "transfer/CihazPersonelDeposu.h"
#include "transfer/DataUnit.h"

#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ADeviceClient;

// The terminal side of reading users: one connection to the picked terminal, kept while the
// reading window is open, over which the users are listed, the templates of chosen users read
// and users deleted. No widget; the window runs each step on its worker.
namespace rl {

class CihazBaglantisi;

class CihazPersonelMotoru
{
public:
    // Progress as done of total; a stop flag that ends the step before its next user.
    using Ilerleme = std::function<void(int yapilan, int toplam)>;

    CihazPersonelMotoru();
    ~CihazPersonelMotoru();
    CihazPersonelMotoru(const CihazPersonelMotoru &) = delete;
    CihazPersonelMotoru &operator=(const CihazPersonelMotoru &) = delete;

    // Connects by kind (1 qbtermlink, 3 Master, 6 FP_CLOCK); a qbtermlink terminal then tells
    // its id mode and whether faces can be read. Any other kind does not connect.
    bool Baglan(int cihazTipi, const CihazKaydi &cihaz, QString *hata = nullptr);
    void BaglantiyiKes();
    bool Bagli() const { return m_bagli; }
    int CihazTipi() const { return m_tip; }
    int KimlikModu() const { return m_kimlikModu; }
    // Status item 21 of a qbtermlink terminal: faces are read only when it is above 0.
    int YuzKapisi() const { return m_yuzKapisi; }

    // Every user of the terminal as a buffer row. A user numbered 0 is left out with a line
    // in `hatalar`.
    bool KullanicilariOku(QList<TamponKaydi> *kayitlar, QStringList *hatalar, const Ilerleme &ilerleme,
                          const std::atomic<bool> *dur, QString *hata = nullptr);
    // Reads the users into the emptied buffer table.
    bool TamponaOku(QSqlDatabase db, QStringList *hatalar, const Ilerleme &ilerleme, const std::atomic<bool> *dur,
                    QString *hata = nullptr);
    // The templates of one user as the boxes ask for them.
    void SablonlariOku(const TamponKaydi &kayit, const AktarimSecenekleri &secenek, OkunanSablonlar *sablonlar);
    // "Bilgisayara Aktar": each chosen user with its templates into the database, then the
    // ticks of cihaz_personel as the buffer has them.
    bool Aktar(QSqlDatabase db, const QList<TamponKaydi> &secilenler, const AktarimSecenekleri &secenek,
               bool tumSablonlariOku, const Ilerleme &ilerleme, const std::atomic<bool> *dur, QString *hata = nullptr);
    // "Seçilenleri Cihazdan Sil": the users from the terminal (the buffer stays as it is).
    bool Sil(const QList<TamponKaydi> &kayitlar, const Ilerleme &ilerleme, const std::atomic<bool> *dur,
             QString *hata = nullptr);
    // The finger kinds this terminal's templates are stored under.
    QList<int> ParmakTipleri() const;

private:
    bool durdu(const std::atomic<bool> *dur) const { return dur && dur->load(); }

    int m_tip = 0;
    CihazKaydi m_cihaz;
    std::unique_ptr<CihazBaglantisi> m_baglanti; // kinds 1 and 6
    std::unique_ptr<ADeviceClient> m_master;     // kind 3
    bool m_bagli = false;
    int m_kimlikModu = 0;
    int m_yuzKapisi = 0;
};

} // namespace rl
