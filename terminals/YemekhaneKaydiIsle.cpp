/*
 * Decides each cafeteria punch against the loaded state. The date and time are checked first, then
 * the card's owner and the owner's employment dates. Then the person's rights are tried in stored
 * order; the first right whose dates hold the day, whose meal window holds the time and whose
 * quantity is not used up grants the pass. How earlier passes are counted depends on whether the
 * meal runs over midnight.
 */
#include "terminals/YemekhaneKaydiIsle.h"

#include "core/Fonksiyonlar.h"

using namespace ImportDetail;

bool OgunSaatiIcinde(const YemekOgunu &ogun, int saniye)
{
    if (ogun.Basla <= saniye && ogun.Bitis >= saniye)
        return true;
    // Take a meal with Basla 79200 and Bitis 7200 (22:00 to 02:00): 3600 (01:00) is at or below
    // Bitis, so it is inside the window; 43200 (noon) is outside.
    return ogun.Basla > ogun.Bitis && (ogun.Basla <= saniye || ogun.Bitis >= saniye);
}

int AlinanGecisSayisi(const YemekhaneDurumu &durum, qint64 kisi, const YemekOgunu &ogun, const QDate &tarih, int saniye)
{
    const auto it = durum.gecisler.constFind(kisi);
    if (it == durum.gecisler.cend())
        return 0;
    const bool geceyeTasar = ogun.Basla > ogun.Bitis;
    // The day on which the night of the punch began.
    const QDate gece = geceyeTasar && saniye < ogun.Basla ? tarih.addDays(-1) : tarih;
    int n = 0;
    for (const YemekGecisi &g : *it) {
        if (g.OgunID != ogun.id)
            continue;
        if (!geceyeTasar)
            n += g.Tarih == tarih;
        else
            n += (g.Tarih == gece && g.Saat >= ogun.Basla) || (g.Tarih == gece.addDays(1) && g.Saat <= ogun.Bitis);
    }
    return n;
}

YemekhaneKarari YemekhaneKaydiKarari(const YemekhaneSatiri &satir, const YemekhaneDurumu &durum)
{
    YemekhaneKarari k;
    const QDate D = transferTarihi(satir.Tarih);
    const int E = transferSaati(satir.Saat);
    if (!D.isValid() || D < QDate(1927, 5, 18) || E < 0) {
        k.hataNo = YemekTarihHatasi;
        return k;
    }
    const qint64 kisi = KartSahibiBul(durum.kartlar, satir.KartNo);
    const auto ki = durum.kartlar.kisiler.constFind(kisi);
    if (!kisi || ki == durum.kartlar.kisiler.cend()) {
        k.hataNo = YemekTanimsizKart;
        return k;
    }
    if ((ki->GirisTarihi.isValid() && ki->GirisTarihi > D) || (ki->CikisTarihi.isValid() && ki->CikisTarihi < D)) {
        k.hataNo = YemekTarihHatasi;
        return k;
    }
    bool ogunVar = false;
    for (const YemekHakki &h : durum.haklar.value(kisi)) {
        if (h.Tarihinden > D || h.Tarihine < D)
            continue;
        const auto o = durum.ogunler.constFind(h.OgunID);
        if (o == durum.ogunler.cend() || !OgunSaatiIcinde(*o, E))
            continue;
        ogunVar = true;
        // A used-up right does not end the search, so a later matching right can still grant the
        // pass. ogunVar makes the error "no right left" rather than a meal error.
        if (AlinanGecisSayisi(durum, kisi, *o, D, E) < h.Miktar) {
            // The device number falls back to 1 when StrToIntDef cannot read it.
            k.gecis = YemekGecisi{kisi, D, E, o->id, StrToIntDef(satir.CihazNo, 1)};
            return k;
        }
    }
    k.hataNo = ogunVar ? YemekHakYok : YemekOgunHatasi;
    return k;
}

void YemekKarariUygula(YemekhaneDurumu &durum, const YemekhaneKarari &karar)
{
    // Only granted passes change the state; rejected rows leave it as it was.
    if (karar.hataNo == 0)
        durum.gecisler[karar.gecis.PersonelId].push_back(karar.gecis);
}
