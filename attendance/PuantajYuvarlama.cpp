/*
 * Places the ranges of a rounding set on a minute scale that runs past midnight, rounds movement
 * times with them, and generates the evenly spaced rows the rounding tab inserts. YuvarlamaListesi
 * builds the list for a set and a shift, Yuvarla looks a minute up in it, and HareketleriYuvarla
 * applies an entry list and an exit list to each movement.
 */
#include "attendance/PuantajYuvarlama.h"

#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"

namespace Puantaj {

QVector<YuvarlamaAraligi> YuvarlamaListesi(const PuantajKurallari &k, int setId, int enErkenGirisSaniye)
{
    QVector<YuvarlamaAraligi> once, sonra;
    // A set id of 0 or less gives an empty list, with which Yuvarla returns every minute
    // unchanged.
    if (setId <= 0)
        return once;
    for (const auto &s : listeBul(k.yuvarlamalar, setId)) {
        YuvarlamaAraligi a{s.basla, s.bitis, s.sonucSaat};
        // A range that wraps past midnight is unfolded: 1430-10 becomes 1430-1450. A result
        // earlier than the start is moved to the next day as well.
        if (a.bitis < a.basla)
            a.bitis += 1440;
        if (a.sonuc < a.basla)
            a.sonuc += 1440;
        // A range starting before the shift's earliest entry is moved a whole day on and listed
        // after the others. With an earliest entry at 06:00, a range of 120-134 becomes 1560-1574.
        if (s.baslaSaniye >= enErkenGirisSaniye) {
            once.append(a);
        } else {
            a.basla += 1440;
            a.bitis += 1440;
            a.sonuc += 1440;
            sonra.append(a);
        }
    }
    return once + sonra;
}

int Yuvarla(const QVector<YuvarlamaAraligi> &liste, int dakika)
{
    for (const auto &a : liste) {
        if (a.basla <= dakika && dakika <= a.bitis)
            return a.sonuc;
        // This second test lets a minute already past midnight, such as 1445, match an unshifted
        // range such as 0-14, with the result moved onto the same day.
        if (a.basla + 1440 <= dakika && dakika <= a.bitis + 1440)
            return a.sonuc + 1440;
    }
    return dakika;
}

void HareketleriYuvarla(QVector<GirisCikis> &hareketler, const QVector<YuvarlamaAraligi> &girisListesi,
                        const QVector<YuvarlamaAraligi> &cikisListesi)
{
    for (auto &h : hareketler) {
        if (!h.girisYok)
            h.giris = Yuvarla(girisListesi, h.giris);
        if (!h.cikisYok)
            h.cikis = Yuvarla(cikisListesi, h.cikis);
        // The missing side is filled only after rounding, so it takes the other side's rounded
        // time.
        if (h.girisYok)
            h.giris = h.cikis;
        if (h.cikisYok)
            h.cikis = h.giris;
    }
}

QVector<UretilenYuvarlama> YuvarlamaSaatleriUret(int baslaDakika, int bitisDakika, const QString &periyot,
                                                 const QString &yuvarlamaDakikasi, QString *mesaj)
{
    QVector<UretilenYuvarlama> satirlar;
    if (mesaj)
        mesaj->clear();
    // Only a start and end that are both zero are refused. A start after the end still gives one
    // row.
    if (baslaDakika == 0 && bitisDakika == 0) {
        if (mesaj)
            *mesaj = QStringLiteral("Başlangıç saatiyle Bitiş saati aynı olamaz");
        return satirlar;
    }
    bool ok1 = false, ok2 = false;
    const int p = periyot.trimmed().toInt(&ok1);
    const int r = yuvarlamaDakikasi.trimmed().toInt(&ok2);
    if (!ok1 || !ok2 || p <= 0) {
        if (mesaj)
            *mesaj = QStringLiteral("Periyot veya Dakika yanlış girilmiş");
        return satirlar;
    }
    // Folds back by one day at most, so 1450 is written as minute 10.
    auto metin = [](int dk) {
        if (dk >= 1440)
            dk -= 1440;
        return DakikaSaatSTR(dk) + QStringLiteral(":00");
    };
    // The row is added before the end is tested, so the last row may reach past the end. From 480
    // to 540 with period 25 and minute 5, the rows are 480-504→485, 505-529→510 and 530-554→535.
    int c = baslaDakika;
    for (;;) {
        const int d = c + p;
        satirlar.append({metin(c), metin(d - 1), metin(c + r)});
        if (d >= bitisDakika)
            break;
        c = d;
    }
    return satirlar;
}

} // namespace Puantaj
