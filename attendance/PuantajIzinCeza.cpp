/*
 * Turns one person-day's leave, holidays, breaks and penalty rules into result rows, each appended
 * through GunBaglami::satir. IzinleriAl and MolalariAl place hourly leave and breaks on the
 * calculation scale, where a start before the day's first entry moves to the next day (+1440).
 * MolaIzinAl merges both into one start-ordered list of non-work intervals. That list feeds
 * CezaAl, which builds the timeline and its gaps, PuantajCezalariKes for late and early penalties,
 * and SaatlikIzinSatirlari for leave rows; DevamsizlikCezalari reads CezaAl's gaps. While the
 * context's bitmedi is set, absence rows and absence penalties are skipped and early leaving is
 * not judged.
 */
#include "attendance/PuantajIzinCeza.h"

#include <algorithm>

namespace Puantaj {

// Every row carries the context's person and day. The time texts pass through unchanged except the
// literal "null", which becomes an empty string. Rows are only appended, so their order in
// cikti.satirlar is the order of the calls.
void GunBaglami::satir(int bordroId, std::optional<int> dakika, const Tutar &miktar, const QString &aciklama,
                       int satirno, int etkisiz, const QString &giris, const QString &cikis)
{
    SonucSatiri s;
    s.personelId = p.id;
    s.tarih = gun;
    auto zaman = [](const QString &t) { return t == QLatin1String("null") ? QString() : t; };
    s.giris = zaman(giris);
    s.cikis = zaman(cikis);
    s.bordroId = bordroId;
    s.dakika = dakika;
    s.miktar = miktar;
    s.aciklama = aciklama;
    s.satirno = satirno;
    s.etkisizUcret = etkisiz;
    cikti.satirlar.append(s);
}

// Takes only the day's hourly leaves whose type exists in k.tatiller, so later lookups by tatilId
// succeed; stable_sort keeps the input order of leaves with equal starts. Each result keeps
// satirNo -1. Returning the day's group before the next-day group keeps the whole list in start
// order while the input minutes stay below 1440.
QVector<SaatlikIzin> IzinleriAl(const PuantajKurallari &k, const PersonelVerisi &v, int ilkGiris, QDate gun)
{
    QVector<const PersonelIzni *> satirlar;
    for (const auto &i : v.izinler)
        if (i.tarih == gun && i.gunIciIzin && k.tatiller.contains(i.tatilId))
            satirlar.append(&i);
    std::stable_sort(satirlar.begin(), satirlar.end(),
                     [](const PersonelIzni *a, const PersonelIzni *b) { return a->basla < b->basla; });
    QVector<SaatlikIzin> gunun, ertesi;
    for (const PersonelIzni *i : satirlar) {
        const TatilTipi &t = k.tatiller[i->tatilId];
        SaatlikIzin s{0, 0, t.id, t.bordroId, t.tatilHesapTipi, t.ucretTipi, -1};
        // Example with ilkGiris 360: 02:00–03:00 (120–180) starts before the first entry, so it
        // moves to 1560–1620. An end not after the start crosses midnight, so 23:00–01:00
        // (1380–60) becomes 1380–1500, and an equal start and end give a full 1440 minutes.
        if (i->basla < ilkGiris) {
            s.basla = i->basla + 1440;
            s.bitis = i->basla < i->bitis ? i->bitis + 1440 : i->bitis + 2880;
            ertesi.append(s);
        } else {
            s.basla = i->basla;
            s.bitis = i->basla < i->bitis ? i->bitis : i->bitis + 1440;
            gunun.append(s);
        }
    }
    return gunun + ertesi;
}

// Breaks come from k.gunlukMolalar, which hazirla sorts by start and then id, so each half keeps
// that order. molaOteleme shifts both ends. A break whose stored start is after its end crosses
// midnight, so its end gets +1440. A shifted start before e0 moves the whole break to the next
// day: with e0 480, a 03:00–03:30 break becomes 1620–1650.
QVector<MolaAraligi> MolalariAl(const PuantajKurallari &k, int gunlukHesapId, int e0, int molaOteleme)
{
    QVector<MolaAraligi> once, sonra;
    for (const auto &m : listeBul(k.gunlukMolalar, gunlukHesapId)) {
        MolaAraligi a{m.basla + molaOteleme, m.bitis + molaOteleme + (m.basla > m.bitis ? 1440 : 0)};
        if (a.basla < e0) {
            a.basla += 1440;
            a.bitis += 1440;
            sonra.append(a);
        } else {
            once.append(a);
        }
    }
    return once + sonra;
}

// Walks both start-ordered inputs like a merge, taking the break first when starts are equal, and
// compares each candidate only with the last interval kept. Touching intervals, where the start
// equals the last end, count as overlapping. Leave intervals keep their index in izinler, so
// izinMi() tells them from breaks.
QVector<Aralik> MolaIzinAl(const QVector<MolaAraligi> &molalar, const QVector<SaatlikIzin> &izinler)
{
    auto molaAraligi = [](const MolaAraligi &m) {
        Aralik a;
        a.basla = m.basla;
        a.bitis = m.bitis;
        return a;
    };
    auto izinAraligi = [&](int i) {
        const SaatlikIzin &s = izinler[i];
        Aralik a;
        a.basla = s.basla;
        a.bitis = s.bitis;
        a.tatilId = s.tatilId;
        a.bordroId = s.bordroId;
        a.hesapTipi = s.hesapTipi;
        a.ucretTipi = s.ucretTipi;
        a.satirNo = s.satirNo;
        a.izinIndeksi = i;
        return a;
    };
    auto ayniTur = [](const Aralik &a, const Aralik &b) {
        return a.izinMi() == b.izinMi() && (!a.izinMi() || a.tatilId == b.tatilId);
    };
    QVector<Aralik> liste;
    int mi = 0, ii = 0;
    while (mi < molalar.size() || ii < izinler.size()) {
        const bool molaSirasi = ii >= izinler.size() || (mi < molalar.size() && molalar[mi].basla <= izinler[ii].basla);
        Aralik c = molaSirasi ? molaAraligi(molalar[mi++]) : izinAraligi(ii++);
        if (liste.isEmpty()) {
            liste.append(c);
            continue;
        }
        Aralik &x = liste.last();
        const bool yalnizIzin = !molaSirasi && mi >= molalar.size();
        if (c.basla > x.bitis) {
            liste.append(c);
        } else if (ayniTur(c, x)) {
            x.bitis = std::max(x.bitis, c.bitis);
        } else if (!c.izinMi()) {
            // A break cuts the leave it falls in; the leave goes on after the break.
            const Aralik izin = x;
            x.bitis = c.basla;
            liste.append(c);
            if (izin.bitis > c.bitis) {
                Aralik kalan = izin;
                kalan.basla = c.bitis;
                liste.append(kalan);
            }
        } else if (yalnizIzin) {
            // Only a leave candidate with no breaks left reaches this branch. A leave lying wholly
            // inside the last interval is dropped. Otherwise a previous leave of another type is
            // cut back to where the new one starts, while a previous break keeps its time and the
            // new leave starts after it.
            if (c.basla >= x.basla && c.bitis <= x.bitis)
                continue; // inside x
            if (x.izinMi())
                x.bitis = c.basla;
            else
                c.basla = x.bitis;
            if (c.bitis > c.basla)
                liste.append(c);
        } else {
            // While breaks remain, an overlapping leave of another type keeps only its part after
            // the last interval, so earlier intervals are never shortened here. A leave that is
            // wholly covered becomes empty and is not added.
            c.basla = x.bitis;
            if (c.bitis > c.basla)
                liste.append(c);
        }
    }
    // Cutting can leave empty or inverted intervals; removing them here means callers only see
    // positive lengths.
    liste.erase(std::remove_if(liste.begin(), liste.end(), [](const Aralik &a) { return a.bitis <= a.basla; }),
                liste.end());
    return liste;
}

namespace {
// Null for a type id missing from the rules; callers then write no row.
const TatilTipi *tatilTipi(const GunBaglami &g, int id)
{
    auto it = g.k.tatiller.constFind(id);
    return it == g.k.tatiller.cend() ? nullptr : &it.value();
}

QString izinAciklamasi(const QString &etiket, const QString &ad)
{
    return QStringLiteral("%1  (%2)").arg(etiket, ad);
}

// Penalty minutes of the rest of a day, proportional to the absent part; halves to even.
int oransalCeza(int eksik, int referans, int cezaDakika)
{
    // A zero reference gives no penalty instead of a division by zero. Example: 360 missing
    // minutes of 480 with 60 penalty minutes gives 45. A negative shortfall gives a negative
    // result, which callers do not write.
    if (referans == 0)
        return 0;
    return int((Tutar(eksik) * Tutar(cezaDakika) / Tutar(referans)).yuvarlaCift());
}
} // namespace

// An unknown type returns only the id, with hesapTipi left at -1. Kind 2 returns the id and kind
// with no row. Otherwise the minutes are the type's manual duration or gerekliDakika, valued at
// p.ucret(1) and made negative for ucretTipi 1. A row is written only for kinds 0 and 1, with the
// kind as its etkisiz value; other kinds just return the filled record.
TatilKaydi TatilIzinDegerAl(GunBaglami &g, int gerekliDakika, int tatilId)
{
    TatilKaydi t;
    t.id = tatilId;
    const TatilTipi *tip = tatilTipi(g, tatilId);
    if (!tip)
        return t;
    t.hesapTipi = tip->tatilHesapTipi;
    if (t.hesapTipi == 2)
        return t;
    t.adi = tip->tatilAdi;
    t.ucretTipi = tip->ucretTipi;
    t.bordroId = tip->bordroId;
    t.sureElle = tip->sureElleAyarla;
    t.dakika = tip->sureElleAyarla ? tip->tatilSuresi : gerekliDakika;
    t.miktar = Tutar(t.dakika) * g.p.ucret(1);
    if (t.ucretTipi == 1)
        t.miktar = -t.miktar;
    if (t.hesapTipi == 0 || t.hesapTipi == 1)
        g.satir(t.bordroId, t.dakika, t.miktar, izinAciklamasi(t.etiket, t.adi), 0, t.hesapTipi);
    return t;
}

// Granted minutes come from the type's manual duration; failing that, from the shift's ds when dt
// is 1 and tg is not 1; otherwise from the person's gunlukDakika. Unlike TatilIzinDegerAl, the
// row's etkisiz value is the type's ucretTipi. Kind 2 writes no row and grants 0.
int TatilIzinKaydet(GunBaglami &g, int tatilId, int dt, int ds, int tg, int &verilen)
{
    verilen = 0;
    const TatilTipi *tip = tatilTipi(g, tatilId);
    if (!tip)
        return -1;
    if (tip->tatilHesapTipi != 2) {
        int dakika = g.p.gunlukDakika;
        if (tip->sureElleAyarla)
            dakika = tip->tatilSuresi;
        else if (dt == 1 && tg != 1)
            dakika = ds;
        Tutar miktar = Tutar(dakika) * g.p.ucret(1);
        if (tip->ucretTipi == 1)
            miktar = -miktar;
        g.satir(tip->bordroId, dakika, miktar, izinAciklamasi(QStringLiteral("İZİN"), tip->tatilAdi), 0,
                tip->ucretTipi);
        verilen = dakika;
    }
    return tip->tatilHesapTipi;
}

// An unknown type gives 0 minutes and no row. The amount stays positive whatever the type's
// ucretTipi, which only goes into the row's etkisiz value.
int AkdiTatilKaydet(GunBaglami &g, int tatilId)
{
    const TatilTipi *tip = tatilTipi(g, tatilId);
    if (!tip)
        return 0;
    const int dakika = tip->sureElleAyarla ? tip->tatilSuresi : g.p.gunlukDakika;
    g.satir(tip->bordroId, dakika, Tutar(dakika) * g.p.ucret(1),
            izinAciklamasi(QStringLiteral("İZİN"), tip->tatilAdi), 0, tip->ucretTipi);
    return dakika;
}

namespace {
// The multiplier is a percentage of the chosen wage code, so 480 minutes at 100 cost 480 times
// that wage. Absence rows are marked etkisiz 1 and penalty rows 0.
void devamsizlikSatiri(GunBaglami &g, int n)
{
    const PersonelKayit &p = g.p;
    g.satir(p.devamsizlikId, n, -(Tutar(n) * p.devamsizlikCarpani * p.ucret(p.devamsizlikUcretKodu) / Tutar(100)),
            QStringLiteral("DEVAMSIZLIK"), 0, 1);
}

void cezaSatiri(GunBaglami &g, int k)
{
    const PersonelKayit &p = g.p;
    g.satir(p.cezaBordroId, k, -(Tutar(k) * p.cezaCarpani * p.ucret(p.cezaUcretKodu) / Tutar(100)),
            QStringLiteral("CEZA"), 0, 0);
}
} // namespace

// Once the day is over, both rows are written unconditionally, even when a minute count is 0.
// Absence minutes follow the shift's ds only when dt is 1 and tg is not 1. The penalty applies for
// dt 0, or for dt 1 with a positive ds.
void TamGunDevamsizlik(GunBaglami &g, int dt, int ds, int tg)
{
    if (g.bitmedi)
        return;
    const int n = (dt == 1 && tg != 1) ? ds : g.p.devamsizlikDakika;
    devamsizlikSatiri(g, n);
    const int k = (dt == 0 || (dt == 1 && ds > 0)) ? g.p.cezaDakika : 0;
    cezaSatiri(g, k);
}

// Leave minutes reduce the absence. With a reference of 480 and 120 leave minutes, 360 minutes are
// absent, and a 60-minute penalty becomes 45 through oransalCeza. Leave covering the whole
// reference writes neither row.
void DevamsizlikKaydet(GunBaglami &g, int izinDakika, int dt, int ds, int tg)
{
    if (g.bitmedi)
        return;
    const bool vardiyaSaati = dt == 1 && tg != 1;
    const int referans = vardiyaSaati ? ds : g.p.devamsizlikDakika;
    const int n = referans - izinDakika;
    if (n > 0)
        devamsizlikSatiri(g, n);
    const int k = oransalCeza(n, referans, g.p.cezaDakika);
    if (k > 0)
        cezaSatiri(g, k);
}

// Items are merged by start, intervals first on ties. Intervals get type 2 and their leave row
// number or -1; work pieces get type 1 and their movement index. Gaps (type 3) are appended after
// the first c items, not in time order: first one from 0 to the first start, then one between each
// consecutive pair whose end comes before the next start, then one from the end of the last item
// by start up to 2880.
int CezaAl(const QVector<Aralik> &araliklar, const QVector<IsParcasi> &parcalar, QVector<ZamanParcasi> &zaman)
{
    zaman.clear();
    int ai = 0, pi = 0;
    while (ai < araliklar.size() || pi < parcalar.size()) {
        if (pi >= parcalar.size() || (ai < araliklar.size() && araliklar[ai].basla <= parcalar[pi].basla)) {
            const Aralik &a = araliklar[ai++];
            zaman.append({a.basla, a.bitis, a.izinMi() ? a.satirNo : -1, 2});
        } else {
            const IsParcasi &p = parcalar[pi++];
            zaman.append({p.basla, p.bitis, p.hareket, 1});
        }
    }
    const int c = int(zaman.size());
    // With no items the timeline stays empty, so no gaps and no absence penalties follow.
    if (c == 0)
        return 0;
    if (zaman[0].basla > 0)
        zaman.append({0, zaman[0].basla, 0, 3});
    // Each gap takes the row number of the latest item before it that has one; the leading gap
    // uses 0.
    int satir = 0;
    for (int i = 0; i < c; ++i) {
        if (zaman[i].satirNo >= 0)
            satir = zaman[i].satirNo;
        if (i + 1 < c && zaman[i].bitis < zaman[i + 1].basla)
            zaman.append({zaman[i].bitis, zaman[i + 1].basla, satir, 3});
    }
    if (zaman[c - 1].bitis < 2880)
        zaman.append({zaman[c - 1].bitis, 2880, satir, 3});
    return c;
}

namespace {
// The rule's window on the scale: next day when it opens before the day's first entry.
std::pair<int, int> kuralPenceresi(const CezaKurali &r, int ilkGiris)
{
    // Example with ilkGiris 360: a 22:00–02:00 rule (1320–120) gives 1320–1560, and a 01:00–03:00
    // rule gives 1500–1620.
    int s = r.basla, e = r.bitis + (r.bitis < r.basla ? 1440 : 0);
    if (s < ilkGiris) {
        s += 1440;
        e += 1440;
    }
    return {s, e};
}

// b - a less the intervals lying between them.
int arasindakiSure(int a, int b, const QVector<Aralik> &araliklar)
{
    // Only intervals lying wholly inside a–b are subtracted; one that overlaps an end still counts
    // as time. Example: 480–600 with a 540–560 break gives 100.
    int sure = b - a;
    for (const auto &i : araliklar)
        if (i.basla >= a && i.bitis <= b)
            sure -= i.bitis - i.basla;
    return sure;
}
} // namespace

// Rules of kind 1 are left to DevamsizlikCezalari. At most one late point and one early point are
// found from the movements, each narrowed by the non-work intervals. Every rule of kind 2 or 3
// whose window holds that point writes one row. A rule with cezaMiktari above 0 charges that fixed
// number of minutes; otherwise a nonzero percentage carpan charges the narrowed span, less the
// intervals wholly inside it.
void PuantajCezalariKes(GunBaglami &g, const QVector<GirisCikis> &hareketler, const QVector<Aralik> &araliklar,
                        int kayma, int vardiyaBasi, int vardiyaSonu, int gunlukHesapId)
{
    QVector<CezaKurali> kurallar;
    for (const auto &r : listeBul(g.k.gunlukCezalar, gunlukHesapId))
        if (r.hesapTipi != 1)
            kurallar.append(r);
    if (kurallar.isEmpty())
        return;

    int gecNokta = -1, gecSatir = -1;
    if (kayma == 0) {
        // An entry after the moment of the calculation has not happened yet.
        for (int i = 0; i < hareketler.size(); ++i) {
            const GirisCikis &h = hareketler[i];
            if (h.giris <= vardiyaBasi && vardiyaBasi < h.cikis)
                break;
            if (!h.girisYok && h.giris > vardiyaBasi) {
                if (h.giris <= g.an) {
                    gecNokta = h.giris;
                    gecSatir = i;
                }
                break;
            }
        }
    }
    const int f = vardiyaSonu + kayma;
    int erkenNokta = -1, erkenSatir = -1;
    // Before the shift's end nobody has left early: the person may still come back.
    for (int i = g.bitmedi ? -1 : int(hareketler.size()) - 1; i >= 0; --i) {
        // The backward scan mirrors the late one: a movement spanning f means the person was still
        // in at the shift end, and the last real exit before f is the early point.
        const GirisCikis &h = hareketler[i];
        if (h.giris < f && f <= h.cikis)
            break;
        if (!h.cikisYok && h.cikis < f) {
            erkenNokta = h.cikis;
            erkenSatir = i;
            break;
        }
    }
    // Breaks and hourly leave excuse the ends of the late or early span.
    auto daralt = [&](int &a, int &b) {
        // Makes one pass in the order of araliklar. A start inside an interval moves to that
        // interval's end, and an end inside one moves to its start; a span that vanishes gives no
        // penalty. Example: late span 480–495 with a break 470–490 becomes 490–495.
        for (const auto &i : araliklar) {
            if (i.basla <= a && a < i.bitis)
                a = i.bitis;
            if (i.basla < b && b <= i.bitis)
                b = i.basla;
        }
        return a < b;
    };
    int gecA = vardiyaBasi, gecB = gecNokta;
    const bool gec = gecSatir >= 0 && daralt(gecA, gecB);
    int erkenA = erkenNokta, erkenB = f;
    const bool erken = erkenSatir >= 0 && daralt(erkenA, erkenB);

    for (const auto &r : kurallar) {
        const auto [s, e] = kuralPenceresi(r, g.p.ilkGiris);
        const Tutar ucret = g.p.ucret(r.ucret);
        auto yaz = [&](int satir, int a, int b, const QString &sabit, const QString &oransal) {
            const GirisCikis &h = hareketler[satir];
            if (r.cezaMiktari > 0) {
                g.satir(r.bordroId, r.cezaMiktari, -(Tutar(r.cezaMiktari) * ucret), sabit, satir, 0, h.girisMetni,
                        h.cikisMetni);
            } else if (!r.carpan.sifirMi()) {
                const int dk = arasindakiSure(a, b, araliklar);
                g.satir(r.bordroId, dk, -(Tutar(dk) * ucret * r.carpan / Tutar(100)), oransal, satir, 0,
                        h.girisMetni, h.cikisMetni);
            }
        };
        // The late point must lie after the window start and at most at its end; the early point
        // must lie at or after the window start and before its end. Example: shift start 480,
        // entry at 495 and window 480–540 give a late row of 15 proportional minutes when no
        // interval lies between.
        if (r.hesapTipi == 2 && gec && s < gecNokta && gecNokta <= e)
            yaz(gecSatir, gecA, gecB, QStringLiteral("Ceza [Geç Gelme s]"), QStringLiteral("Ceza [Geç Gelme]"));
        else if (r.hesapTipi == 3 && erken && s <= erkenNokta && erkenNokta < e)
            yaz(erkenSatir, erkenA, erkenB, QStringLiteral("Ceza [Erken Çıkma s]"),
                QStringLiteral("Ceza [Erken Çıkma]"));
    }
}

// Unlike the late and early rules, the window here is shifted by kayma. Each item from ilkBosluk
// on is charged for its overlap with the window at the rule's percentage and carries the gap's row
// number. Example: window 480–1020 and gap 700–760 give 60 minutes.
void DevamsizlikCezalari(GunBaglami &g, const QVector<ZamanParcasi> &zaman, int ilkBosluk, int kayma,
                         int gunlukHesapId)
{
    if (g.bitmedi)
        return;
    for (const auto &r : listeBul(g.k.gunlukCezalar, gunlukHesapId)) {
        if (r.hesapTipi != 1)
            continue;
        auto [s, e] = kuralPenceresi(r, g.p.ilkGiris);
        s += kayma;
        e += kayma;
        const Tutar ucret = g.p.ucret(r.ucret);
        for (int i = ilkBosluk; i < zaman.size(); ++i) {
            const int dk = std::min(e, zaman[i].bitis) - std::max(s, zaman[i].basla);
            if (dk > 0)
                g.satir(r.bordroId, dk, -(Tutar(dk) * ucret * r.carpan / Tutar(100)),
                        QStringLiteral("DEVAMSIZLIK CEZASI"), zaman[i].satirNo, 0);
        }
    }
}

// Only leave pieces with a positive length write rows. Each is valued at p.ucret(1), made negative
// for ucretTipi 1, and carries the leave's satirNo. The total counts every written minute,
// whatever the sign of its amount.
int SaatlikIzinSatirlari(GunBaglami &g, const QVector<Aralik> &araliklar)
{
    int toplam = 0;
    for (const auto &a : araliklar) {
        if (!a.izinMi())
            continue;
        const int dk = a.bitis - a.basla;
        if (dk <= 0)
            continue;
        Tutar miktar = Tutar(dk) * g.p.ucret(1);
        if (a.ucretTipi == 1)
            miktar = -miktar;
        g.satir(a.bordroId, dk, miktar, QStringLiteral("İZİN [Gün içi izin] "), a.satirNo, 0);
        toplam += dk;
    }
    return toplam;
}

} // namespace Puantaj
