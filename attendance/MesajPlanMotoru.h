#pragma once
#include "attendance/PuantajVeri.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVector>
#include <atomic>

// Message plans: every day after its check time a plan looks at the persons of a group and
// queues a short text message into Mesaj_Tampon about each one who arrived late, left early
// or is absent. Sending the queue is done outside the program.
namespace MesajPlan {

enum KontrolTipi { GecGelme = 1, ErkenCikma = 2, Devamsizlik = 3 };

// The status of one person on one day for one check kind, on the calculation's own plan
// resolution: late or early minutes (at least 1) with `saat` set to the entry or exit as
// "hh:mm", 1 for an absence (`saat` untouched), else 0.
int DurumSorgula(const Puantaj::PuantajKurallari &kurallar, const Puantaj::PersonelVerisi &veri, int grupId,
                 QString &saat, int kontrolTipi, QDate tarih);
// The same for a person by id, reading the rules and the person's day from the database.
// -1 with `hata` when reading fails.
int DurumSorgula(QSqlDatabase db, int personelId, int grupId, QString &saat, int kontrolTipi, QDate tarih,
                 QString *hata = nullptr);

// The template scanned from left to right: at every "[" the placeholders are tried in their
// order, case-sensitively; a match is replaced by its value (never scanned again), anything
// else is copied as it stands.
using YerTutucular = QList<QPair<QString, QString>>;
QString YerTutuculariDoldur(const QString &kalip, const YerTutucular &degerler);

// A plan's message: "[ADI]" name and surname, "[TARİH]"/"[TARIH]" the date, "[SAAT]" the
// time, "[SÜRE]"/"[SURE]" the minutes.
QString MesajMetni(const QString &kalip, const QString &adi, const QString &soyadi, const QString &tarih,
                   const QString &saat, int sure);

// Only the digits of a number; more than 8 of them not starting with 0 get a leading "0".
QString TelefonDuzelt(const QString &numara);

// A row of mesaj_planlari.
struct MesajPlani {
    int id = 0;
    QString planAdi;
    int kontrolTipi = 0;
    QTime kontrolSaati;
    QDate baslaTarih, bitisTarih, sonGonderimTarihi;
    bool tumPersonel = true;
    int gruplamaTipi = 0;
    int grupId = 0;
    int telefonAlani = 1;
    bool yetkiliyeGonder = false;
    QString yetkiliTelefonu;
    QString mesajKalip;
};

// The personel column a plan's phone field (0..2) or group kind (0..6) names; empty otherwise.
QString TelefonKolonu(int telefonAlani);
QString GrupKolonu(int gruplamaTipi);

// The plan timer's tick counter: it runs every second, and the work runs on the ticks that
// bring it to 10 .. 60 (51 of every 60); at 60 it starts again.
class Sayac
{
public:
    bool tik();
    int deger() const { return m_deger; }

private:
    int m_deger = 0;
};

// One pass over the plans that are due at a moment. Widget-free: the plan screen runs it on a
// worker thread with that thread's own connection.
class MesajPlanMotoru
{
public:
    const std::atomic<bool> *durdurIstegi = nullptr; // seen between plans

    struct Ozet {
        int plan = 0;  // plans processed
        int kisi = 0;  // persons checked
        int mesaj = 0; // messages queued
    };

    // Plans not yet processed on the day, whose check time has come and whose period holds the
    // day, by check time.
    static bool BekleyenPlanlar(QSqlDatabase db, const QDateTime &simdi, QVector<MesajPlani> &planlar,
                                QString *hata = nullptr);

    // Processes every due plan in order. Each plan is one transaction: its messages and its
    // day of processing are written together, and a plan that another program processed in
    // the meantime is left alone. On an error the pass ends there; plans already processed
    // stay processed, the failing one stays due.
    bool PlanlariIsle(QSqlDatabase db, const QDateTime &simdi, QString *hata = nullptr);
    const Ozet &ozet() const { return m_ozet; }

private:
    bool PlanIsle(QSqlDatabase db, const Puantaj::PuantajKurallari &kurallar, const MesajPlani &plan, QDate gun,
                  QString *hata);
    Ozet m_ozet;
};

} // namespace MesajPlan
