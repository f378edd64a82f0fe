#pragma once
#include "platform/db/Database.h"
#include "transfer/Ayarlar.h"

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

// "Personel Eşitle": the terminal users of `cihaz_personel` take their names and card numbers
// from the personnel table of the link ([PersonelData]; by default the main program's
// `personel` table, its `KartNo` the user's number and its `KartNo2` the card). The personnel
// table is read over a connection of the sync's own; `cihaz_personel` is written over the
// connection the caller gives (the transfer program's database).
namespace rl {

// The boxes of the options window.
struct EsitleSecenekleri {
    bool isimler = true;              // "İsimleri Eşitle"
    bool ekle = false;                // "Personel yoksa ekle"
    bool kartlar = false;             // "Kart Numaralarını Diğer Kart No'dan al"
    bool kartVarsaDegistirme = false; // "Kart no varsa değiştirme" (only with card numbers)
};

struct EsitleSonucu {
    int okunan = 0;      // rows of the personnel table
    int atlanan = 0;     // rows without a number above 0
    int eklenen = 0;     // users added
    int guncellenen = 0; // users updated
};

// The server values of the link as connection settings.
DbSettings PersonelBaglantiAyarlari(const tPersonelData &link);
// "<host> üzerindeki <database> veritabanına bağlantı kurulamadı."
QString PersonelBaglantiHatasi(const tPersonelData &link);

class PersonelEsitleMotoru
{
public:
    // `cihazDb` reaches `cihaz_personel`.
    PersonelEsitleMotoru(QSqlDatabase cihazDb, tPersonelData link);

    using Ilerleme = std::function<void(qint64 yapilan, qint64 toplam)>;
    // Runs the sync. A failed connection to the personnel table answers false with
    // PersonelBaglantiHatasi() and changes nothing; a table or field name of the link that is
    // not a plain identifier answers false before anything is read; a failing statement ends
    // the run with the database's error. A stop request ends it before the next part (what
    // was written stays).
    // The rows are worked out in memory in their order, `parti` of them at a time, and each part's
    // result written in one transaction: the users added by one bulk load, the users changed by
    // one joined update.
    bool Esitle(const EsitleSecenekleri &secenek, EsitleSonucu *sonuc, QString *hata,
                const std::atomic<bool> *dur = nullptr, const Ilerleme &ilerleme = {}, qsizetype parti = 5000);

private:
    QSqlDatabase m_cihazDb;
    tPersonelData m_link;
};

} // namespace rl
