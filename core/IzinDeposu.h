#pragma once
// Leave over a date range: one `personelizin` row per person and day, for one person (the card's
// "İki Tarih Arası İzin Ver") or for many at once ("Toplu İzin Atama", which can also delete).
// Only days within a person's employment are written, Saturdays and Sundays left out on request,
// and annual leave is booked against the person's entitlement when that tracking is on.
//
//   IzinDeposu::Istek i;  i.baslangic = ...; i.bitis = ...; i.tatilId = 3;
//   QString red = IzinDeposu::AralikKontrolu(i);        // the refusal to show, empty when fine
//   IzinDeposu::Sonuc s;
//   IzinDeposu::KisiyeIzinVer(db, personelId, i, yillikIzinHesapla, &s, &hata);
//
// The rows of many persons go in parts of whole persons, each part one transaction: one bulk
// load of the rows (or one delete that names whose rows it took), and the entitlement bookings
// of its persons read, worked out and written together (YillikIzinDeposu::KullanimlariIsle).
#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <functional>

namespace IzinDeposu {

struct Istek {
    QDate baslangic, bitis; // invalid: not set
    qint64 tatilId = 0;
    QString aciklama;
    bool cumartesiHaric = false, pazarHaric = false;
    // Bulk only.
    bool mevcutlariSil = false; // delete rows of the type instead of writing them
    bool saatlik = false;
    QTime basla, bitis_saat;
    bool tumPersonel = false;
    bool secimVar = false;
    QList<qint64> secim;
};

// A person as the writing needs him: employment (an empty leaving date: still employed) and
// work group.
struct Kisi {
    qint64 id = 0;
    QDate giris, cikis;
    qint64 grup = 0;
};

struct Sonuc {
    int kisi = 0;  // persons processed
    int satir = 0; // rows written or deleted
    bool durduruldu = false;
};

// The leave types (`tatiller`) by name, for the type boxes: id and `TatilAdi`.
bool IzinTipleri(QSqlDatabase db, QList<QPair<qint64, QString>> *tipler, QString *hata);

// The refusal of the one-person dialog's checks in their order, empty when the request may run.
QString AralikKontrolu(const Istek &istek);
// The refusal of the bulk screen's checks in their order, empty when the request may run.
QString TopluKontrol(const Istek &istek);

// The days of [bas, bit] within the person's employment, without excluded weekend days.
QList<QDate> IzinGunleri(const QDate &bas, const QDate &bit, const Kisi &kisi, bool cumartesiHaric, bool pazarHaric);

// Writes the range for one person after AralikKontrolu passed (the caller shows its refusal).
bool KisiyeIzinVer(QSqlDatabase db, qint64 personelId, const Istek &istek, bool yillikIzinHesapla, Sonuc *sonuc,
                   QString *hata);

// The persons of a bulk request the user may reach: `yetkiKosulu` is a condition on `personel`
// (GrupYetkisi::sqlKosulu of the leave right).
bool TopluKisiler(QSqlDatabase db, const Istek &istek, const QString &yetkiKosulu, QList<Kisi> *kisiler, QString *hata);

// Writes (or deletes) the leave of the persons and books annual leave on their entitlements, in
// parts of whole persons of at most about `partiSatir` days of leave, each part one transaction of
// a few statements. `ilerleme` is told the persons done after each part and stops the run by
// answering false; parts done stay done.
bool TopluUygula(QSqlDatabase db, const Istek &istek, const QList<Kisi> &kisiler, bool yillikIzinHesapla,
                 const std::function<bool(int bitenKisi)> &ilerleme, Sonuc *sonuc, QString *hata,
                 int partiSatir = 100000);

} // namespace IzinDeposu
