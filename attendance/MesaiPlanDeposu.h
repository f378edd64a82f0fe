#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantList>

// The overtime plans (fazla_mesai_planlari): one planned window with a note per person and day.
// A placeholder is a plan whose start and end are both 00:00:00: it is prepared for every chosen
// person without a plan of the listed day, so that the plan can be typed into the grid, and
// removed again by the next listing or the closing of the screen.
namespace MesaiPlanDeposu {

enum Islem { MevcutKayitlar = 0, YeniKayit = 1 };

struct Istek {
    QDate tarih;
    // The persons chosen with "Personel Seçimi"; without a selection every person counts (a
    // listing only: a new window needs a selection).
    bool secimVar = false;
    QList<qint64> secim;
    Islem islem = MevcutKayitlar;
    QString aciklama; // taken as typed, quotes and all
    QTime basla{0, 0}, bitis{0, 0};
    bool kayitVarsaSil = false;
};

// Why "Listele" did nothing; the text to show is RedMetni().
enum Red { RedYok, TarihYok, PersonelYok, SaatYok };
QString RedMetni(Red red);

// "Listele": removes the placeholders, then prepares the placeholders of the day (MevcutKayitlar) or
// writes the window for every chosen person (YeniKayit, after deleting their plans of the day
// when kayitVarsaSil is set). `red` tells a refusal (nothing written, true answered); false with
// `hata` on a database error.
bool Listele(QSqlDatabase db, const Istek &istek, Red *red, QString *hata = nullptr);

// The listing of the day for the grid (with the person's KartNo, Adi and Soyadi): the SQL text and
// its bound values.
QString ListeSorgusu(const Istek &istek, QVariantList *baglar);

// Removes every placeholder (the screen's closing).
bool YerTutuculariSil(QSqlDatabase db, QString *hata = nullptr);

} // namespace MesaiPlanDeposu
