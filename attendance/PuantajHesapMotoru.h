#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace Puantaj {
struct PersonelKayit;
struct PersonelVerisi;
struct PuantajKurallari;
struct HesapCiktisi;
class SonucYazici;
} // namespace Puantaj

// The timesheet calculation run (HesapBaslat) over a list of persons and a period. It does
// not touch widgets: a screen runs it on a worker thread with that thread's own connection,
// follows `ilerleme` and `logYaz`, and sets `durdur`, which is seen after each person.
//
// Results are replaced block by block: a block's old rows are deleted and its new rows written
// in one transaction, so a failure or a stop leaves every person either the earlier results or
// the new ones. yeniSonuclular() and eskiSonucluKalanlar() tell which after the run.
class PuantajHesapMotoru
{
public:
    QList<qint64> personelListesi; // empty: every person
    QDate baslangicTarihi, bitisTarihi;
    bool ilkGirisSonCikis = false;
    // The moment of the calculation (the screens take the clock's): a day whose shift has not
    // ended by then is not judged for the time still to come. Invalid: every day is over.
    QDateTime an;
    std::atomic<bool> durdur{false};
    const std::atomic<bool> *durdurIstegi = nullptr; // a caller's own stop flag, seen like `durdur`
    // The share done in percent: half for calculating the persons' days, half for writing them.
    // Called from the calculating thread and the writer's.
    std::function<void(int yuzde)> ilerleme;
    std::function<void(const QString &satir)> logYaz;
    // Persons in a block (0: as many as keep a block near twenty thousand person-days).
    int blokBoyu = 0;
    // For tests: runs inside the transaction of block `blok` (from 1) between its delete and load.
    std::function<void(int blok, QSqlDatabase db)> blokArasi;
    // For tests of screens that make their own engines: what every engine takes when its own
    // `blokBoyu` and `blokArasi` are not set.
    static inline int testBlokBoyu = 0;
    static inline std::function<void(int blok, QSqlDatabase db)> testBlokArasi;

    struct Sayac {
        int kisi = 0;
        int gun = 0;
        qint64 satir = 0;
        qint64 yuklemeNs = 0, hesapNs = 0; // time spent reading and calculating
        qint64 yazmaNs = 0;                // time the writers spent writing (beside the calculation)
        qint64 beklemeNs = 0;              // time the calculation waited for the writers
    };
    struct Kisi {
        qint64 id = 0;
        QString kartNo, adi, soyadi;
    };

    // Clears `durdur`, then calculates and writes block by block. False with `hata` on a
    // database error: the blocks written before it keep their new results, the others their old.
    bool HesapBaslat(QSqlDatabase db, QString *hata = nullptr);
    const Sayac &sayac() const { return m_sayac; }
    // After a run: the persons of the period whose results were written anew, and those who
    // kept their earlier results (not reached before a stop or a failure, or in a failed block).
    QList<Kisi> yeniSonuclular() const { return kisiler(true); }
    QList<Kisi> eskiSonucluKalanlar() const { return kisiler(false); }
    // The sentence for the user after a run that stopped or failed (empty after a whole run).
    QString ozetMetni(bool basarili) const;

private:
    // The steps of HesapBaslat.
    void sifirla();
    // The persons of the period (m_kisiler and `kisiler`), in order.
    bool kisileriSec(QSqlDatabase db, QVector<Puantaj::PersonelKayit> *kisiler, QString *hata);
    void yaziciyiKur(Puantaj::SonucYazici &yazici);
    // kisiler[bas .. son): their data read in one statement per table, their days calculated and
    // handed to the writer. False on a database error; `durduruldu` when a stop was seen.
    bool blokHesapla(QSqlDatabase db, const Puantaj::PuantajKurallari &k, QVector<Puantaj::PersonelKayit> &kisiler,
                     int bas, int son, Puantaj::SonucYazici &yazici, bool *durduruldu, QString *hata);
    void kisiyiHesapla(const Puantaj::PuantajKurallari &k, Puantaj::PersonelKayit &p, const Puantaj::PersonelVerisi &v,
                       Puantaj::HesapCiktisi &cikti);
    void ilerle();
    QList<Kisi> kisiler(bool yazilanlar) const;
    Sayac m_sayac;
    QList<Kisi> m_kisiler;       // the persons of the period, in order
    QList<qint64> m_yazilanlar;  // written anew (guarded by m_kilit)
    mutable std::mutex m_kilit;
    std::atomic<qint64> m_hesaplananGun{0}, m_yazilanGun{0};
    qint64 m_toplamGun = 0;
    int m_gunSayisi = 0;
    int m_sonYuzde = -1;
};
