#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

// The timesheet calculation run (HesapBaslat) over a list of persons and a period. It does
// not touch widgets: a screen runs it on a worker thread with that thread's own connection,
// follows `ilerleme` and `logYaz`, and sets `durdur`, which is seen after each person.
class PuantajHesapMotoru
{
public:
    QList<qint64> personelListesi; // empty: every person
    QDate baslangicTarihi, bitisTarihi;
    bool ilkGirisSonCikis = false;
    std::atomic<bool> durdur{false};
    const std::atomic<bool> *durdurIstegi = nullptr; // a caller's own stop flag, seen like `durdur`
    std::function<void(int yuzde)> ilerleme;
    std::function<void(const QString &satir)> logYaz;

    struct Sayac {
        int kisi = 0;
        int gun = 0;
        qint64 satir = 0;
        qint64 yuklemeNs = 0, hesapNs = 0; // time spent reading and calculating
        qint64 yazmaNs = 0;                // time the writers spent writing (beside the calculation)
        qint64 beklemeNs = 0;              // time the calculation waited for the writers
    };

    // Clears `durdur`, deletes the kept persons' old results of the period, then calculates and
    // writes person by person. False with `hata` on a database error (rows written stay).
    bool HesapBaslat(QSqlDatabase db, QString *hata = nullptr);
    const Sayac &sayac() const { return m_sayac; }

private:
    void ilerle(double oran);
    Sayac m_sayac;
    int m_sonYuzde = -1;
};
