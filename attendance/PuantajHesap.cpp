#include "attendance/PuantajHesap.h"

#include "attendance/PuantajPlan.h"
#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"

#include <algorithm>

namespace Puantaj {

int SureMetniDakika(const QString &metin, int saatHane)
{
    bool ok = false;
    int saat = metin.mid(0, saatHane).toInt(&ok);
    if (!ok)
        saat = 0;
    int dakika = metin.mid(saatHane + 1, 2).toInt(&ok);
    if (!ok)
        dakika = 0;
    return saat * 60 + dakika;
}

void GrupAyarlariniUygula(PersonelKayit &p, const CalismaGrubu &grup)
{
    p.gunlukDakika = grup.gunlukDakika;
    p.donemDakika = p.gunlukDakika * 30;
    p.devamsizlikId = grup.devamsizlikId;
    p.devamsizlikDakika = p.gunlukDakika;
    p.devamsizlikCarpani = 100;
    p.devamsizlikUcretKodu = 1;
    p.cezaBordroId = grup.cezaBordroId;
    p.cezaDakika = SureMetniDakika(grup.cezaSuresi, 2);
    p.cezaCarpani = 100;
    p.cezaUcretKodu = 1;
    if (grup.gelismisAyarlar) {
        if (grup.elleDevamsizlikAyarla)
            p.devamsizlikDakika = grup.devamsizlikDakika;
        p.devamsizlikCarpani = grup.devamsizlikCarpani;
        p.devamsizlikUcretKodu = grup.devamsizlikUcreti;
        p.cezaCarpani = grup.cezaCarpani;
        p.cezaUcretKodu = grup.cezaUcreti;
        if (grup.elleDonemlikSaatiAyarla)
            p.donemDakika = SureMetniDakika(grup.donemlikCalismaSaati, 3);
    }
}

namespace {

// A movement's place in the day: its entry, or its exit when it has none (seconds; -1 neither).
int hareketAnahtari(const Hareket &h)
{
    return h.girisSaniye >= 0 ? h.girisSaniye : h.cikisSaniye;
}

// The movements whose place lies in [bas, son), by date, place and id.
QVector<const Hareket *> aradakiHareketler(const PersonelVerisi &v, const std::pair<QDate, int> &bas,
                                           const std::pair<QDate, int> &son)
{
    QVector<const Hareket *> secilen;
    for (const auto &h : v.hareketler) {
        const int anahtar = hareketAnahtari(h);
        if (anahtar < 0)
            continue;
        const auto an = std::make_pair(h.tarih, anahtar);
        if (bas <= an && an < son)
            secilen.append(&h);
    }
    std::sort(secilen.begin(), secilen.end(), [](const Hareket *a, const Hareket *b) {
        const int ka = hareketAnahtari(*a);
        const int kb = hareketAnahtari(*b);
        if (a->tarih != b->tarih)
            return a->tarih < b->tarih;
        return ka != kb ? ka < kb : a->id < b->id;
    });
    return secilen;
}

// A movement on the calculation scale, `ofset` minutes after the base day's midnight.
GirisCikis girisCikisi(const Hareket &h, int ofset)
{
    GirisCikis g;
    if (h.girisSaniye < 0) {
        g.cikisDakika = h.cikisSaniye / 60;
        g.giris = g.cikis = g.cikisDakika + ofset;
        g.girisYok = g.eksik = true;
        g.girisMetni = QStringLiteral("null");
        g.cikisMetni = SaniyeSaatSTR(h.cikisSaniye);
    } else if (h.cikisSaniye < 0) {
        g.girisDakika = h.girisSaniye / 60;
        g.giris = g.cikis = g.girisDakika + ofset;
        g.cikisYok = g.eksik = true;
        g.girisMetni = SaniyeSaatSTR(h.girisSaniye);
        g.cikisMetni = QStringLiteral("null");
    } else {
        g.girisDakika = h.girisSaniye / 60;
        g.cikisDakika = h.cikisSaniye / 60;
        g.giris = g.girisDakika + ofset;
        g.cikis = g.cikisDakika + ofset + (h.cikisSaniye < h.girisSaniye ? 1440 : 0);
        g.girisMetni = SaniyeSaatSTR(h.girisSaniye);
        g.cikisMetni = SaniyeSaatSTR(h.cikisSaniye);
    }
    return g;
}

// Counting from the first entry to the last exit: the day's movements become one.
void ilkGirisSonCikisaIndir(QVector<GirisCikis> &liste)
{
    if (liste.size() > 1) {
        for (auto &g : liste) {
            if (g.girisMetni == QLatin1String("null"))
                g.girisMetni = g.cikisMetni;
            if (g.cikisMetni == QLatin1String("null"))
                g.cikisMetni = g.girisMetni;
        }
    }
    GirisCikis tek = liste[0];
    for (const auto &g : liste) {
        if (g.giris < tek.giris) {
            tek.giris = g.giris;
            tek.girisDakika = g.girisDakika;
            tek.girisMetni = g.girisMetni;
        }
        if (g.cikis > tek.cikis) {
            tek.cikis = g.cikis;
            tek.cikisDakika = g.cikisDakika;
            tek.cikisMetni = g.cikisMetni;
        }
    }
    tek.girisYok = tek.cikisYok = tek.eksik = false;
    liste = {tek};
}

} // namespace

QVector<GirisCikis> GunHareketleri(const PersonelVerisi &v, QDate gun, int ilkGiris, bool oncekiGun,
                                   int sonrakiIlkGiris, bool sonrakiOncekiGun, bool ilkGirisSonCikis)
{
    const QDate ilkTarih = oncekiGun ? gun.addDays(-1) : gun;
    const QDate ikinciTarih = ilkTarih.addDays(1);
    // The window ends where the next day's begins: on the second date at its first entry, or
    // on the day itself when the next day's shift group starts on the previous day.
    const QDate sonTarih = (!oncekiGun && sonrakiOncekiGun) ? gun : ikinciTarih;
    const QVector<const Hareket *> secilen =
        aradakiHareketler(v, std::make_pair(ilkTarih, ilkGiris * 60), std::make_pair(sonTarih, sonrakiIlkGiris * 60));

    QVector<GirisCikis> liste;
    liste.reserve(secilen.size());
    for (const Hareket *h : secilen)
        liste.append(girisCikisi(*h, h->tarih == ikinciTarih ? 1440 : 0));
    if (ilkGirisSonCikis && !liste.isEmpty())
        ilkGirisSonCikisaIndir(liste);
    return liste;
}

QVector<IsParcasi> GirisCikisAl(const QVector<GirisCikis> &hareketler, QVector<Aralik> &araliklar)
{
    QVector<IsParcasi> parcalar;
    for (int j = 0; j < hareketler.size(); ++j) {
        const GirisCikis &h = hareketler[j];
        auto parca = [&](int a, int b) {
            parcalar.append({a, b, j, h.girisYok, h.cikisYok, h.girisMetni, h.cikisMetni});
        };
        if (araliklar.isEmpty()) {
            if (!h.eksik && h.giris < h.cikis)
                parca(h.giris, h.cikis);
            continue;
        }
        int a = h.giris, b = h.cikis;
        bool bitti = false;
        for (auto &i : araliklar) {
            const int d = i.basla, e = i.bitis;
            if (d > b) {
                parca(a, b);
                bitti = true;
                break;
            }
            if (i.izinMi() && i.satirNo < 0)
                i.satirNo = j;
            if (e <= a)
                continue;
            if (d <= a && e >= b) {
                bitti = true;
                break;
            }
            if (d <= a) {
                a = e;
            } else if (e < b) {
                parca(a, d);
                a = e;
            } else {
                b = d;
            }
        }
        // An entry at midnight of the base day (minute 0) is a real entry.
        if (!bitti && a >= 0 && b >= 0)
            parca(a, b);
    }
    for (auto &i : araliklar)
        if (i.izinMi() && i.satirNo < 0 && !hareketler.isEmpty())
            i.satirNo = int(hareketler.size()) - 1;
    return parcalar;
}

namespace {

struct Pencere {
    const BordroPenceresi *b = nullptr;
    int basla = 0, bitis = 0;
    int birikmis = 0, ham = 0;
};

struct PencereSonucu {
    int pencere = 0;
    int dakika = 0;
    int ham = 0;
    int hareket = 0;
    bool girisYok = false, cikisYok = false;
    QString girisMetni, cikisMetni;
};

// Moves missing minutes from results of the source item into windows of the target item, up
// to their Max; answers the minutes still missing (what finds no room is dropped).
int EksikSureTamamla(const EkHesap &ek, QVector<Pencere> &pencereler, QVector<PencereSonucu> &sonuclar, int eksik)
{
    const int n = int(sonuclar.size());
    for (int ri = 0; ri < n && eksik > 0; ++ri) {
        if (pencereler[sonuclar[ri].pencere].b->bordroId != ek.neredenId || sonuclar[ri].ham <= 0)
            continue;
        int al = std::min(sonuclar[ri].dakika, eksik);
        eksik -= al;
        for (int wi = 0; wi < pencereler.size() && al > 0; ++wi) {
            Pencere &w = pencereler[wi];
            if (w.b->bordroId != ek.nereyeId)
                continue;
            const int yer = w.b->max - w.birikmis;
            if (yer <= 0)
                continue;
            const int m = std::min(yer, al);
            w.birikmis += m;
            w.ham += m;
            sonuclar[ri].dakika -= m;
            PencereSonucu yeni = sonuclar[ri];
            yeni.pencere = wi;
            yeni.dakika = m;
            yeni.ham = m;
            sonuclar.append(yeni);
            al -= m;
        }
    }
    return eksik;
}

// The daily shift's times on the calculation scale: its earliest entry, start and end, and the
// limits up to which a late entry or an early exit counts as on time.
struct VardiyaSaatleri {
    int e0 = 0, ss = 0, se = 0, ll = 0, el = 0;
};

VardiyaSaatleri vardiyaSaatleri(const GunlukHesap &gh, const PersonelKayit &p)
{
    VardiyaSaatleri v;
    const int o = gh.enErkenGiris < p.ilkGiris ? 1440 : 0;
    v.e0 = gh.enErkenGiris + o;
    v.ss = gh.girisSaati + o;
    v.se = gh.cikisSaati + o;
    v.ll = gh.gecErkenHesaplama == 1 ? v.ss : gh.gecGelme + o;
    v.el = gh.gecErkenHesaplama == 1 ? v.se : gh.erkenCikma + o;
    for (int *x : {&v.ss, &v.ll, &v.se, &v.el})
        if (*x < v.e0)
            *x += 1440;
    return v;
}

// The movements rounded, then an entry up to the late limit taken as the shift's start and an
// exit from the early limit on as its end.
void hareketleriHizala(const GunBaglami &g, const GunlukHesap &gh, const VardiyaSaatleri &v,
                       QVector<GirisCikis> &hareketler)
{
    HareketleriYuvarla(hareketler, YuvarlamaListesi(g.k, gh.girisYuvarlama, gh.enErkenGirisSaniye),
                       YuvarlamaListesi(g.k, gh.cikisYuvarlama, gh.enErkenGirisSaniye));
    for (auto &h : hareketler) {
        if (!h.girisYok && v.ss <= h.giris && h.giris <= v.ll)
            h.giris = v.ss;
        if (!h.cikisYok && v.el <= h.cikis && h.cikis <= v.se)
            h.cikis = v.se;
    }
}

// The payroll windows of the daily shift, moved by the shift's slide, none before its earliest entry.
QVector<Pencere> pencereleriKur(const GunBaglami &g, int gunlukHesapId, int kayma, int e0)
{
    QVector<Pencere> pencereler;
    for (const auto &b : listeBul(g.k.bordroPencereleri, gunlukHesapId)) {
        Pencere w;
        w.b = &b;
        w.basla = b.basla + kayma;
        w.bitis = b.bitis + kayma + (b.basla > b.bitis ? 1440 : 0);
        while (w.basla < e0) {
            w.basla += 1440;
            w.bitis += 1440;
        }
        pencereler.append(w);
    }
    return pencereler;
}

// The work pieces shared into the windows, each window filled up to its Max (its added minutes
// with its first piece); the minutes of windows of type 1 go to `calisilan`.
QVector<PencereSonucu> pencereleriDoldur(QVector<Pencere> &pencereler, const QVector<IsParcasi> &parcalar,
                                         int &calisilan)
{
    QVector<PencereSonucu> sonuclar;
    for (int wi = 0; wi < pencereler.size(); ++wi) {
        Pencere &w = pencereler[wi];
        int ekle = w.b->ekle;
        for (const auto &pc : parcalar) {
            int ortak = 0;
            if (w.bitis > pc.basla && pc.bitis > w.basla)
                ortak = std::min(w.bitis, pc.bitis) - std::max(w.basla, pc.basla);
            w.ham += ortak;
            const int ham = ortak;
            if (ekle > 0) {
                ortak += ekle;
                ekle = 0;
            }
            if (w.birikmis + ortak > w.b->max) {
                ortak = w.b->max - w.birikmis;
                w.birikmis = w.b->max;
            } else {
                w.birikmis += ortak;
            }
            if (ortak > 0)
                sonuclar.append({wi, ortak, ham, pc.hareket, pc.girisYok, pc.cikisYok, pc.girisMetni, pc.cikisMetni});
        }
        if (w.b->bordroTipi == 1)
            calisilan += w.birikmis;
    }
    return sonuclar;
}

// A row for each result of the windows that reached their Min; then the missing minutes as an
// hourly leave of the day's holiday, or as absence.
void pencereSatirlari(GunBaglami &g, const QVector<Pencere> &pencereler, const QVector<PencereSonucu> &sonuclar,
                      const TatilKaydi &tatil, int eksik)
{
    const PersonelKayit &p = g.p;
    for (int wi = 0; wi < pencereler.size(); ++wi) {
        const Pencere &w = pencereler[wi];
        if (w.ham < w.b->min)
            continue;
        const Tutar ucret = p.ucret(w.b->ucret) * w.b->carpan / Tutar(100);
        for (const auto &r : sonuclar) {
            if (r.pencere != wi)
                continue;
            g.satir(w.b->bordroId, r.dakika, Tutar(r.dakika) * ucret, QStringLiteral("BORDRO HESAP (NORMAL)"),
                    r.hareket, 0, r.girisYok ? QString() : r.girisMetni, r.cikisYok ? QString() : r.cikisMetni);
        }
    }
    if (eksik > 0) {
        const Tutar miktar =
            -(Tutar(eksik) * p.ucret(p.devamsizlikUcretKodu) * p.devamsizlikCarpani / Tutar(100));
        if (tatil.hesapTipi == 3)
            g.satir(tatil.bordroId, eksik, miktar, QStringLiteral("Saatlik İzin"), 0, tatil.ucretTipi == 1 ? 1 : 0);
        else
            g.satir(p.devamsizlikId, eksik, miktar, QStringLiteral("DEVAMSIZLIK"), 0, 1);
    }
}

void PuantajGunlukDetay(GunBaglami &g, QVector<GirisCikis> hareketler, const TatilKaydi &tatil, int e,
                        int devamsizlikDakika, int gunlukHesapId, const QVector<SaatlikIzin> &izinler)
{
    auto it = g.k.gunlukHesaplar.constFind(gunlukHesapId);
    if (it == g.k.gunlukHesaplar.cend())
        return;
    const GunlukHesap &gh = it.value();
    const VardiyaSaatleri v = vardiyaSaatleri(gh, g.p);
    hareketleriHizala(g, gh, v, hareketler);

    int kayma = 0, molaKayma = 0;
    if (gh.hesapTipi == 1) {
        kayma = (v.ss <= e && e <= v.ll) ? 0 : e - v.ss;
        molaKayma = gh.molaOtele == 1 ? kayma : 0;
    }
    // A sliding shift ends where its move puts it.
    g.bitmedi = g.an < v.se + kayma;

    QVector<Pencere> pencereler = pencereleriKur(g, gunlukHesapId, kayma, v.e0);
    QVector<Aralik> araliklar = MolaIzinAl(MolalariAl(g.k, gunlukHesapId, v.e0, molaKayma), izinler);
    const QVector<IsParcasi> parcalar = GirisCikisAl(hareketler, araliklar);

    QVector<ZamanParcasi> zaman;
    const int ilkBosluk = CezaAl(araliklar, parcalar, zaman);
    PuantajCezalariKes(g, hareketler, araliklar, kayma, v.ss, v.se, gunlukHesapId);

    int calisilan = SaatlikIzinSatirlari(g, araliklar);
    QVector<PencereSonucu> sonuclar = pencereleriDoldur(pencereler, parcalar, calisilan);

    // Before the shift's end the missing minutes are not known: overtime still to come is not
    // moved, and no absence is written.
    int eksik = g.bitmedi ? 0 : devamsizlikDakika - calisilan;
    if (eksik > 0)
        if (auto ek = g.k.ekHesaplar.constFind(gunlukHesapId); ek != g.k.ekHesaplar.cend())
            eksik = EksikSureTamamla(ek.value(), pencereler, sonuclar, eksik);

    pencereSatirlari(g, pencereler, sonuclar, tatil, eksik);
    DevamsizlikCezalari(g, zaman, ilkBosluk, kayma, gunlukHesapId);
}

} // namespace

namespace {

// The holiday of the day's whole-day leave (of the lowest id), -1 when none.
int tamGunIzni(const PersonelVerisi &v, QDate gun)
{
    int tamGunIzin = -1;
    qint64 enKucukId = 0;
    for (const auto &i : v.izinler)
        if (i.tarih == gun && !i.gunIciIzin && (tamGunIzin < 0 || i.id < enKucukId)) {
            tamGunIzin = i.tatilId;
            enKucukId = i.id;
        }
    return tamGunIzin;
}

void gerekliSatiri(GunBaglami &g, int dakika)
{
    g.satir(1001, dakika, Tutar(), QStringLiteral("Çalışılması Gereken Süre"), 0, 0);
}

// A day without movements and hourly leave: the group's first daily shift in (VardiyaGun desc,
// GirisSaati) order speaks for the day; its holiday or the whole-day leave, else absence.
void hareketsizGun(GunBaglami &g, int grup, int tamGunIzin)
{
    const GunlukHesap *ilkVardiya = GrubunIlkVardiyasi(g.k, grup, &GunlukHesap::girisSaati);
    if (!ilkVardiya)
        return;
    const int tatil = tamGunIzin >= 0 ? tamGunIzin : ilkVardiya->tatilId;
    const int dt = ilkVardiya->devamsizlikSaatTipi, ds = ilkVardiya->devamsizlikSaati;
    const int tg = ilkVardiya->tamGunDevamsizlikSaatTipi;
    if (tatil < 1) {
        TamGunDevamsizlik(g, dt, ds, tg);
    } else {
        int verilen = 0;
        const int tur = TatilIzinKaydet(g, tatil, dt, ds, tg, verilen);
        if (tur == 2)
            TamGunDevamsizlik(g, dt, ds, tg);
        else if (tur >= 0)
            DevamsizlikKaydet(g, verilen, dt, ds, tg);
    }
    gerekliSatiri(g, (dt == 1 && tg != 1) ? ds : g.p.gunlukDakika);
}

// The day's shift: the one of the first entry (else of the first movement), or of the first
// hourly leave when that begins earlier or the movements find none. `soruldu` is false for a
// day with hourly leave and no movement, which asks for no shift; false when one was asked for
// and none found.
bool gununVardiyasi(const GunBaglami &g, int grup, int ilkGiris, const QVector<GirisCikis> &hareketler,
                    const QVector<SaatlikIzin> &izinler, int *e, VardiyaBilgisi *vb, bool *soruldu)
{
    bool bulundu = false;
    *soruldu = false;
    if (!hareketler.isEmpty()) {
        *e = hareketler[0].giris;
        for (const auto &h : hareketler)
            if (!h.girisYok) {
                *e = h.giris;
                break;
            }
        bulundu = VardiyaBul(g.k, grup, ilkGiris, *e, *vb);
        *soruldu = true;
    }
    if (!izinler.isEmpty() && *soruldu) {
        const int izinBasi = izinler[0].basla;
        if (bulundu && izinBasi < *e) {
            bulundu = VardiyaBul(g.k, grup, ilkGiris, izinBasi, *vb);
            if (!bulundu)
                bulundu = VardiyaBul(g.k, grup, ilkGiris, *e, *vb);
        } else if (!bulundu) {
            bulundu = VardiyaBul(g.k, grup, ilkGiris, izinBasi, *vb);
        }
    }
    return !*soruldu || bulundu;
}

// A day with movements or hourly leave: its shift found, the time it asks for written, then its
// work, leave and absence by the day's holiday (or whole-day leave).
void vardiyaliGun(GunBaglami &g, int grup, int ilkGiris, const QVector<GirisCikis> &hareketler,
                  const QVector<SaatlikIzin> &izinler, int tamGunIzin)
{
    int e = -1;
    VardiyaBilgisi vb;
    bool soruldu = false;
    if (!gununVardiyasi(g, grup, ilkGiris, hareketler, izinler, &e, &vb, &soruldu))
        return;
    const PuantajKurallari &k = g.k;
    const PersonelKayit &p = g.p;
    // A day with hourly leave and no movement asks for no shift: everything stays 0.
    const int s = soruldu ? vb.gunlukHesapId : 0;
    int tatil = soruldu ? vb.tatilId : 0;
    const int dt = soruldu ? vb.devamsizlikSaatTipi : 0;
    const int ds = soruldu ? vb.devamsizlikSaati : 0;
    if (tamGunIzin > -1)
        tatil = tamGunIzin;
    if (const GunlukHesap *gh = soruldu ? degerBul(k.gunlukHesaplar, s) : nullptr)
        g.bitmedi = g.an < VardiyaSonu(*gh, ilkGiris);

    const int gerekli = dt == 1 ? ds : p.gunlukDakika;
    gerekliSatiri(g, gerekli);

    const int taban = dt == 1 ? ds : p.devamsizlikDakika;
    if (tatil < 1) {
        if (s > 0)
            PuantajGunlukDetay(g, hareketler, TatilKaydi(), e, taban, s, izinler);
        return;
    }
    const TatilKaydi t = TatilIzinDegerAl(g, gerekli, tatil);
    auto tatilliCalisma = [&](int verilen) {
        int devamsizlik;
        if (dt == 1) {
            if (t.sureElle) {
                devamsizlik = ds - verilen;
            } else {
                devamsizlik = 0;
            }
        } else {
            devamsizlik = p.devamsizlikDakika - verilen;
        }
        if (s > 0)
            PuantajGunlukDetay(g, hareketler, t, e, devamsizlik, s, izinler);
    };
    switch (t.hesapTipi) {
    case 0:
        tatilliCalisma(t.dakika);
        break;
    case 1:
        DevamsizlikKaydet(g, t.dakika, dt, ds, vb.tamGunDevamsizlikSaatTipi);
        break;
    case 2:
        tatilliCalisma(AkdiTatilKaydet(g, tatil));
        break;
    case 3:
        if (s > 0)
            PuantajGunlukDetay(g, hareketler, t, e, taban, s, izinler);
        break;
    default:
        break;
    }
}

} // namespace

void Hesapla(const PuantajKurallari &k, PersonelKayit &p, const PersonelVerisi &v, QDate gun, bool ilkGirisSonCikis,
             HesapCiktisi &cikti, const QDateTime &an)
{
    GunBaglami g{k, p, v, gun, cikti};
    const int grup = GunPlaniBul(k, v, p.grupId, gun);
    if (grup < 0) {
        cikti.log.append(QStringLiteral("%1 - %2 %3    --- [%4] Vardiyası bulunamadı")
                             .arg(p.kartNo, p.adi, p.soyadi, detail::KisaTarih(gun)));
        return;
    }
    const IlkGiris ilk = VardiyaIlkGirisBul(k, grup, 0, false);
    IlkGiris sonraki = ilk;
    if (const int ertesiGrup = GunPlaniBul(k, v, p.grupId, gun.addDays(1)); ertesiGrup >= 0)
        sonraki = VardiyaIlkGirisBul(k, ertesiGrup, ilk.dakika, ilk.oncekiGun);
    p.ilkGiris = ilk.dakika;
    p.oncekiGun = ilk.oncekiGun;
    g.an = AnDakikasi(an, ilk.oncekiGun ? gun.addDays(-1) : gun);
    // Until a shift is known, the day lasts as long as the group's latest shift.
    g.bitmedi = g.an < GrubunVardiyaSonu(k, grup, ilk.dakika);

    const QVector<GirisCikis> hareketler =
        GunHareketleri(v, gun, ilk.dakika, ilk.oncekiGun, sonraki.dakika, sonraki.oncekiGun, ilkGirisSonCikis);
    const int tamGunIzin = tamGunIzni(v, gun);
    const QVector<SaatlikIzin> izinler = IzinleriAl(k, v, ilk.dakika, gun);
    if (hareketler.isEmpty() && izinler.isEmpty()) {
        hareketsizGun(g, grup, tamGunIzin);
        return;
    }

    vardiyaliGun(g, grup, ilk.dakika, hareketler, izinler, tamGunIzin);
}

} // namespace Puantaj
