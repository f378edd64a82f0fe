#pragma once
// Cafeteria punch import: the decision that turns one raw punch of `yemekhane_transfer` into a
// meal pass of `yemekhareket`, or into an error number. Pure: it reads a YemekhaneDurumu that
// the store (YemekhaneAktarimDeposu) loaded, and YemekKarariUygula folds a pass back into that
// state so that the next punch of the same person sees it.
#include "terminals/TransferKaydiIsle.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

// Error numbers of a cafeteria row, as the transfer screen's cafeteria column shows them.
enum YemekHatasi {
    YemekTanimsizKart = 1, // "Tanimsiz Kart": no person with this card
    YemekTarihHatasi = 2,  // "Tarih Hatasi": date or time unreadable, or outside the employment
    YemekOgunHatasi = 3,   // "Ögün Hatasi": no meal right whose meal window holds the time
    YemekHakYok = 4,       // "Giris Hakki Yok": every matching right used up
};

// One row of `yemekhane_transfer` as read: the columns of a transfer row (the cafeteria table
// has no verification column, so OnayTipi stays 0).
using YemekhaneSatiri = TransferSatiri;

// A meal of `yemekhaneogunler`: its window in seconds of the day, both ends inclusive; a start
// later than the end runs over midnight.
struct YemekOgunu {
    qint64 id = 0;
    int Basla = 0, Bitis = 0;
    int Ucret = 1;
};

// A meal right of `yemekhaklari`: meals allowed per meal (per day, or per night for a meal over
// midnight) between two dates, both inclusive.
struct YemekHakki {
    qint64 id = 0;
    QDate Tarihinden, Tarihine;
    qint64 OgunID = 0;
    qint64 Miktar = 0;
};

// A meal pass of `yemekhareket` (only what the decisions read and the import writes).
struct YemekGecisi {
    qint64 PersonelId = 0;
    QDate Tarih;
    int Saat = 0; // seconds of the day
    qint64 OgunID = 0;
    int CihazNo = 1;
};

struct YemekhaneDurumu {
    AktarimDurumu kartlar;                        // persons by card (kartSahibi, kisiler)
    QHash<qint64, YemekOgunu> ogunler;            // meal id -> meal
    QHash<qint64, QVector<YemekHakki>> haklar;    // person -> rights, by meal id and right id
    QHash<qint64, QVector<YemekGecisi>> gecisler; // person -> passes of the loaded days
};

struct YemekhaneKarari {
    int hataNo = 0; // 0: a pass is written and the row deleted
    YemekGecisi gecis;
};

// Whether the meal's window holds the time (seconds of the day).
bool OgunSaatiIcinde(const YemekOgunu &ogun, int saniye);
// The passes already taken of the meal that a punch at (tarih, saniye) belongs to: those of the
// day for a meal within the day; for a meal over midnight those of the one night the punch
// falls in (from the meal's start on one day to its end on the next), so that a punch after
// midnight counts with the evening before it and not with the next evening.
int AlinanGecisSayisi(const YemekhaneDurumu &durum, qint64 kisi, const YemekOgunu &ogun, const QDate &tarih,
                      int saniye);

// The decision for one cafeteria row.
YemekhaneKarari YemekhaneKaydiKarari(const YemekhaneSatiri &satir, const YemekhaneDurumu &durum);
// Adds a decided pass to the state.
void YemekKarariUygula(YemekhaneDurumu &durum, const YemekhaneKarari &karar);
