#pragma once
#include "attendance/PuantajVeri.h"

namespace Puantaj {

// A range of a rounding set placed on the calculation scale.
struct YuvarlamaAraligi {
    int basla = 0, bitis = 0, sonuc = 0;
};

// The ranges of set `setId` for a shift whose earliest entry is `enErkenGirisSaniye`: ranges
// starting at or after it first, then those before it (they belong to the next day).
QVector<YuvarlamaAraligi> YuvarlamaListesi(const PuantajKurallari &k, int setId, int enErkenGirisSaniye);

// The first range holding `dakika` (as is, or one day on) moves it to its result.
int Yuvarla(const QVector<YuvarlamaAraligi> &liste, int dakika);

// A movement as the calculation sees it (TGirisCikisItem).
struct GirisCikis {
    int girisDakika = 0, cikisDakika = 0; // of the day; 0 when missing
    int giris = 0, cikis = 0;             // on the calculation scale
    bool girisYok = false, cikisYok = false, eksik = false;
    QString girisMetni, cikisMetni;       // "hh:mm:ss" or "null"
};

// Rounds the present sides of each movement, then gives a missing side the other's time.
void HareketleriYuvarla(QVector<GirisCikis> &hareketler, const QVector<YuvarlamaAraligi> &girisListesi,
                        const QVector<YuvarlamaAraligi> &cikisListesi);

// A generated row of a rounding set, as the texts that are inserted.
struct UretilenYuvarlama {
    QString basla, bitis, sonucSaat;
};
// The rows of "Saat Aralıklarını Ekle". On refusal `mesaj` holds the text to show and no row
// is given; a period of 0 or less is refused instead of looping for ever.
QVector<UretilenYuvarlama> YuvarlamaSaatleriUret(int baslaDakika, int bitisDakika, const QString &periyot,
                                                 const QString &yuvarlamaDakikasi, QString *mesaj);

} // namespace Puantaj
