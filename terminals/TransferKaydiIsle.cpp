/*
 * Decides, for one transfer row at a time, whether its punch opens a new movement, closes an open
 * one, re-marks one already stored, writes a reason-code leave, or is rejected with an error
 * number. TransferKaydiKarari builds a Karar over read-only state. Its calistir validates the row
 * (denetle), parses the reason code, collects the shift windows of D-2 .. D+1 (pencereleriYukle)
 * and runs the decision table. The table's rows call shared pairing steps that only append effects
 * to m_sonuc. KarariUygula then writes those effects into the AktarimDurumu, so each row must be
 * decided and applied before the next one is decided.
 */
#include "terminals/TransferKaydiIsle.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ImportDetail;

// Tries the folded key of the card as punched, then each variant from kartDenemeleri in order; the
// first non-zero owner wins, and 0 means no owner.
qint64 KartSahibiBul(const AktarimDurumu &durum, const QString &kart)
{
    if (kart.trimmed().isEmpty())
        return 0;
    if (const qint64 kisi = durum.kartSahibi.value(kartAnahtari(kart), 0))
        return kisi;
    for (const QString &k : kartDenemeleri(kart))
        if (const qint64 kisi = durum.kartSahibi.value(kartAnahtari(k), 0))
            return kisi;
    return 0;
}

// Times are minutes, and anything earlier than ref belongs to the next day, so t and each window
// are moved onto a 0 .. 2880 axis that starts at ref. Example: ref 480, window 1320-360, t 120. t
// becomes 1560, the window's start stays at 1320, and its end, not after the start, becomes 1800,
// so 1320 <= 1560 < 1800 matches.
int VardiyaPenceresiBul(const QVector<PencereKaydi> &liste, int gunSirasi, int t, int ref)
{
    if (t < ref)
        t += 1440;
    for (int i = 0; i < liste.size(); ++i) {
        const PencereKaydi &k = liste[i];
        if (k.gunSirasi != gunSirasi)
            continue;
        int s = k.p.Basla, e = k.p.Bitis;
        // A 0-0 window spans both days of the axis and so holds every t.
        if (s == 0 && e == 0) {
            e = 2880;
        } else {
            // A window that starts before the reference lies on the next day, as t does.
            if (s < ref) {
                s += 1440;
                e += 1440;
            }
            // An end at or before the start crosses midnight.
            if (e <= s)
                e += 1440;
        }
        // The range is half-open, so a punch exactly at the end is outside; the first matching
        // window in list order is returned.
        if (s <= t && t < e)
            return i;
    }
    return -1;
}

namespace {

// SQL comparisons against a NULL time are never true.
bool esit(int a, int b)
{
    return a >= 0 && a == b;
}
bool kucukEsit(int a, int b)
{
    return a >= 0 && a <= b;
}
bool kucuk(int a, int b)
{
    return a >= 0 && a < b;
}
bool buyukEsit(int a, int b)
{
    return a >= 0 && a >= b;
}
bool buyuk(int a, int b)
{
    return a >= 0 && a > b;
}
// A NULL time read into a variable is midnight.
int deger(int saat)
{
    return saat < 0 ? 0 : saat;
}

// The state of one row and the pairing steps that share it.
class Karar
{
public:
    // Only references are kept, so the row, state and settings must outlive the Karar.
    Karar(const TransferSatiri &s, const AktarimDurumu &d, const AktarimAyarlari &a) : m_s(s), m_d(d), m_a(a) {}

    TransferKarari calistir();

private:
    // Facts taken from the first window of a day's shift group; they stay zero/false for a day
    // without windows.
    struct GunBilgisi {
        int TusKontrol = 0;
        int EnErkenGiris = 0; // seconds
        bool VardiyaGun = false;
        bool pencereVar = false;
    };

    // A NULL column never matches; otherwise the stored id is compared as a double with the
    // punch's numeric terminal value.
    bool terminalEsit(const std::optional<qint64> &kolon) const
    {
        return kolon.has_value() && double(*kolon) == m_cihazSayi;
    }
    const QVector<Hareket> &hareketler() const
    {
        // A person with no loaded movements gets a shared empty list, so callers can loop without
        // checking.
        static const QVector<Hareket> bos;
        auto it = m_d.hareketler.constFind(m_kisi);
        return it == m_d.hareketler.cend() ? bos : *it;
    }
    const QVector<Izin> &izinler() const
    {
        static const QVector<Izin> bos;
        auto it = m_d.izinler.constFind(m_kisi);
        return it == m_d.izinler.cend() ? bos : *it;
    }
    // Insertion order of rows (new rows after stored ones), for the tie-break of equal sort keys.
    static qint64 sira(qint64 id) { return id > 0 ? id : (qint64(1) << 60) - id; }
    // Example: ids 7, -1 and -2 give 7, 2^60+1 and 2^60+2. Stored rows keep id order, and new
    // rows, whose ids KarariUygula counts down from -1, follow in creation order.
    static qint64 sira(const Hareket &h) { return sira(h.id); }
    // Returns the matching leave that came first in insertion order, or null.
    template <class Kosul> const Izin *ilkIzin(Kosul k) const
    {
        const Izin *best = nullptr;
        for (const Izin &i : izinler())
            if (k(i) && (!best || sira(i.id) < sira(best->id)))
                best = &i;
        return best;
    }

    // Returns the matching movement with the lowest insertion order, or null; date and time play
    // no part.
    template <class Kosul> const Hareket *ilkIdSirasi(Kosul k) const
    {
        const Hareket *best = nullptr;
        for (const Hareket &h : hareketler())
            if (k(h) && (!best || sira(h) < sira(*best)))
                best = &h;
        return best;
    }
    // Latest (by Tarih desc, GirisSaat desc, NULL last) or first (by Tarih, GirisSaat) of the
    // movements that meet the condition.
    template <class Kosul> const Hareket *sirali(Kosul k, bool sonuncuMu) const
    {
        // Strict order: true when a should replace b. Because a NULL time is -1, it sorts last
        // when the latest is wanted and first when the first is wanted.
        auto once = [&](const Hareket &a, const Hareket &b) {
            if (a.Tarih != b.Tarih)
                return sonuncuMu ? a.Tarih > b.Tarih : a.Tarih < b.Tarih;
            if (a.GirisSaat != b.GirisSaat)
                return sonuncuMu ? a.GirisSaat > b.GirisSaat : a.GirisSaat < b.GirisSaat;
            // With equal date and time, the earlier-inserted row wins in both directions.
            return sira(a) < sira(b);
        };
        const Hareket *best = nullptr;
        for (const Hareket &h : hareketler())
            if (k(h) && (!best || once(h, *best)))
                best = &h;
        return best;
    }
    template <class Kosul> const Hareket *sonuncu(Kosul k) const { return sirali(k, true); }
    template <class Kosul> const Hareket *ilk(Kosul k) const { return sirali(k, false); }

    // Records the row's error number; a later call overwrites an earlier one.
    int hata(int n)
    {
        m_sonuc.hataNo = n;
        return n;
    }
    bool reddet(int n)
    {
        hata(n);
        return false;
    }
    // Queues the new state of a loaded row. KarariUygula applies the effects in order, so a later
    // update of the same row in one decision wins.
    void guncelle(const Hareket &h) { m_sonuc.hareketler.push_back({false, h}); }
    // An exit found already stored loses its hand-edit marker.
    void cikisMudahalesiniSifirla(const Hareket &h)
    {
        if (h.CikisMudahale > 0) {
            Hareket y = h;
            y.CikisMudahale = 0;
            guncelle(y);
        }
    }

    qint64 vardiyaGrubuBul(const QDate &gun) const;
    void pencereleriYukle();
    // The window of day slot `slot` (1: D-1, 2: D) that holds the punch minute, measured from the
    // reference minute.
    int win(int slot) const { return VardiyaPenceresiBul(m_liste, slot, m_E / 60, m_M / 60); }

    // Pairing steps: true when the step applied.
    bool girisZatenVar();
    bool cikisZatenVar();
    bool oncekiGunCikisiVar();
    bool geceCikisiVar();
    bool zatenAktarilmis();
    bool acikGirisiKapatIkiGun(const QDate &gunA, const QDate &gunB);
    bool acikGirisiKapatAyniGun();
    bool acikGirisiKapatSinirli();
    bool sonHareketiKapat();
    bool cokPencereliCikis();
    void yeniHareketEkle(int tur);
    void girisVeyaKapat(bool sinirli);
    void kapat(const Hareket &h, int saat);
    void nedenIzniYaz(int a, int v, const QDate &x);
    void satir4();
    void ilkGirisliHareketleSatir(bool satir18);

    // The steps of calistir() and the rows of the decision table.
    bool denetle();
    void tabloyuUygula();
    void pencereliGiris(int slot);
    void oncekiGuneCikis(bool girisBak = true);
    void ayniGuneCikis();
    void satirlar5ile8();
    void satirlar9ile11();
    void satirlar12ile14();
    void satirlar17ile20();

    const TransferSatiri &m_s;
    const AktarimDurumu &m_d;
    const AktarimAyarlari &m_a;
    TransferKarari m_sonuc;

    // The punch day, set by denetle; every date condition is relative to it.
    QDate m_D;
    int m_E = 0; // seconds
    // The row's reason code, 0 when it is blank or not a whole number.
    qint64 m_R = 0;
    // m_cihazSayi is the terminal as a number, used for comparisons and the filter; m_cihazKolon
    // is the integer written into a movement's terminal columns.
    double m_cihazSayi = 0;
    qint64 m_cihazKolon = 0;
    qint64 m_kisi = 0;
    // All windows of D-2 .. D+1 in day order, each tagged with its slot 0 .. 3.
    QVector<PencereKaydi> m_liste;
    GunBilgisi m_gun[3]; // D-1, D, D+1
    // Window counts of D-1 (m_P) and D (m_Q), the two inputs of the decision table.
    int m_P = 0, m_Q = 0;
    // The reference earliest-entry time: that of D, or that of D-1 when D has no windows and D-1
    // has some.
    int m_M = 0; // seconds
    // Whether the reference day's first window has VardiyaGun 1.
    bool m_F = false;
    bool m_sonra = false;                          // E >= M
    bool m_girisTusu = false, m_cikisTusu = false; // the punch's key is the entry or the exit code
};

// Looks up the shift group in three tiers: the person's special plan, the work group's special
// plan, then the weekly plan in force (the latest with Tarih on or before the day), read by ISO
// weekday. Returns -1 when none applies.
qint64 Karar::vardiyaGrubuBul(const QDate &gun) const
{
    // A special plan counts only when its shift group exists and has windows; the weekly plan is final.
    auto ozel = [&](const QHash<QPair<qint64, qint64>, QVector<qint64>> &tablo, qint64 anahtar) -> qint64 {
        auto it = tablo.constFind({anahtar, gun.toJulianDay()});
        if (it == tablo.cend())
            return -1;
        // Only the first listed group that is loaded decides; if it has no windows, the tier
        // yields -1 instead of trying the next group.
        for (qint64 g : *it) {
            auto v = m_d.vardiyaGruplari.constFind(g);
            if (v != m_d.vardiyaGruplari.cend())
                return v->pencereler.isEmpty() ? -1 : g;
        }
        return -1;
    };
    qint64 g = ozel(m_d.kisiOzelPlanlari, m_kisi);
    if (g >= 0)
        return g;
    // denetle has already checked that the person is loaded.
    const Kisi &k = m_d.kisiler[m_kisi];
    g = ozel(m_d.grupOzelPlanlari, k.HesapGrupKodu);
    if (g >= 0)
        return g;
    const QVector<HaftalikPlan> planlar = m_d.haftalikPlanlar.value(k.HesapGrupKodu);
    const HaftalikPlan *plan = nullptr;
    for (const HaftalikPlan &p : planlar)
        if (p.Tarih <= gun && (!plan || p.Tarih > plan->Tarih))
            plan = &p;
    return plan ? plan->gun[gun.dayOfWeek()] : -1;
}

void Karar::pencereleriYukle()
{
    m_liste.reserve(16);
    // Slot s is day D-2+s. Slot 0 only adds to m_liste; slots 1 to 3 also fill m_gun[s-1].
    for (int slot = 0; slot < 4; ++slot) {
        const qint64 g = vardiyaGrubuBul(m_D.addDays(slot - 2));
        auto it = m_d.vardiyaGruplari.constFind(g);
        // A day with no group, or whose group is not loaded, adds no window and leaves its count
        // at 0.
        if (g < 0 || it == m_d.vardiyaGruplari.cend())
            continue;
        for (const VardiyaPenceresi &p : it->pencereler)
            m_liste.push_back({p, it->TusKontrol, slot});
        if (slot >= 1 && !it->pencereler.isEmpty()) {
            GunBilgisi &gb = m_gun[slot - 1];
            gb.pencereVar = true;
            gb.TusKontrol = it->TusKontrol;
            gb.EnErkenGiris = it->pencereler.first().EnErkenGiris;
            gb.VardiyaGun = it->pencereler.first().VardiyaGun == 1;
        }
        if (slot == 1)
            m_P = it->pencereler.size();
        if (slot == 2)
            m_Q = it->pencereler.size();
    }
    // Example: D-1 has one window and D none (P 1, Q 0), so M and F come from D-1. When both
    // counts are 0, m_gun[1] is all default and M is 0.
    const GunBilgisi &ref = (m_Q == 0 && m_P > 0) ? m_gun[0] : m_gun[1];
    m_M = ref.EnErkenGiris;
    m_F = ref.VardiyaGun;
}

// Finds the first stored movement, by insertion order, that already holds this punch as its entry
// on D. Its entry hand-edit marker is cleared and the punch counts as consumed.
bool Karar::girisZatenVar()
{
    const Hareket *h = ilkIdSirasi(
        [&](const Hareket &x) { return x.Tarih == m_D && esit(x.GirisSaat, m_E) && terminalEsit(x.GirisCihazID); });
    if (!h)
        return false;
    if (h->GirisMudahale > 0) {
        Hareket y = *h;
        y.GirisMudahale = 0;
        guncelle(y);
    }
    return true;
}

// The same check for the exit. When the stored exit carries another reason code, the movement
// takes this row's code and the matching reason leave is written or re-labelled.
bool Karar::cikisZatenVar()
{
    const Hareket *h = ilkIdSirasi(
        [&](const Hareket &x) { return x.Tarih == m_D && esit(x.CikisSaat, m_E) && terminalEsit(x.CikisCihazID); });
    if (!h)
        return false;
    if (h->NedenKodu == m_R) {
        cikisMudahalesiniSifirla(*h);
        return true;
    }
    // Another reason code: the movement takes this one, and its leave follows.
    const int giris = deger(h->GirisSaat);
    QDate y = h->Tarih;
    // The leave moves to the previous day when D is not a shift day and the entry is before D's
    // earliest entry. It moves to the next day when D+1 is a shift day and the entry is at or
    // after D+1's earliest entry.
    if (!m_gun[1].VardiyaGun && giris < m_gun[1].EnErkenGiris)
        y = y.addDays(-1);
    if (m_gun[2].pencereVar && m_gun[2].VardiyaGun && giris >= m_gun[2].EnErkenGiris)
        y = y.addDays(1);
    Hareket g = *h;
    g.NedenKodu = m_R;
    guncelle(g);
    // An existing leave of that day that starts at the punch is re-labelled; with a non-positive
    // or unknown reason code it stays as it is.
    const Izin *izin = ilkIzin([&](const Izin &i) { return i.Tarih == y && i.Basla == m_E && i.NedenIzin == 1; });
    if (!izin) {
        nedenIzniYaz(giris / 60, m_E / 60, h->Tarih);
        return true;
    }
    auto n = m_d.nedenKodlari.constFind(m_R);
    if (m_R > 0 && n != m_d.nedenKodlari.cend()) {
        Izin d = *izin;
        d.TatilID = n->TatilID;
        d.Aciklama = n->NedenAdi;
        d.NedenIzin = 1;
        m_sonuc.izinler.push_back({false, d});
    }
    return true;
}

// Looks for a D-1 movement whose exit is this punch. Its entry must be at or after both M and E,
// or later than its exit.
bool Karar::oncekiGunCikisiVar()
{
    const QDate d1 = m_D.addDays(-1);
    const Hareket *h = ilkIdSirasi([&](const Hareket &x) {
        const bool giris = (buyukEsit(x.GirisSaat, m_M) && buyukEsit(x.GirisSaat, m_E)) ||
                           (x.GirisSaat >= 0 && x.CikisSaat >= 0 && x.GirisSaat > x.CikisSaat);
        return x.Tarih == d1 && giris && esit(x.CikisSaat, m_E) && terminalEsit(x.CikisCihazID);
    });
    if (!h)
        return false;
    cikisMudahalesiniSifirla(*h);
    return true;
}

// The exit of a movement of the day before that ran past midnight (its exit earlier in the day
// than its entry): only a punch of D, this minute, at this terminal, wrote it.
bool Karar::geceCikisiVar()
{
    const QDate d1 = m_D.addDays(-1);
    const Hareket *h = ilkIdSirasi([&](const Hareket &x) {
        return x.Tarih == d1 && x.GirisSaat >= 0 && x.CikisSaat >= 0 && x.GirisSaat > x.CikisSaat &&
               esit(x.CikisSaat, m_E) && terminalEsit(x.CikisCihazID);
    });
    if (!h)
        return false;
    cikisMudahalesiniSifirla(*h);
    return true;
}

// A punch that is already in the movements (an import run again, a transfer file read again
// after a stop, a terminal that sent a record twice) is taken once: the entry or exit of this
// day, minute and terminal, or the exit after midnight of the previous day's movement, whatever
// row of the decision table paired it the first time.
bool Karar::zatenAktarilmis()
{
    // The checks short-circuit, so a punch stored as both an entry and an exit only has its entry
    // marker cleared.
    return girisZatenVar() || cikisZatenVar() || geceCikisiVar();
}

// Closes a loaded movement at saat with this punch's terminal, type and reason code. A positive,
// known reason code also writes a leave that runs from the entry minute (midnight for a NULL
// entry) to the punch minute, on the movement's date.
void Karar::kapat(const Hareket &h, int saat)
{
    Hareket y = h;
    y.CikisSaat = saat;
    y.CikisMudahale = 0;
    y.CikisCihazID = m_cihazKolon;
    y.NedenKodu = m_R;
    y.CikisTipi = m_s.OnayTipi;
    guncelle(y);
    if (m_R != 0)
        nedenIzniYaz(deger(h.GirisSaat) / 60, m_E / 60, h.Tarih);
}

// Closes the latest open movement that started on gunA at or before the punch, or on gunB at or
// after M. Callers pass (D, D-1), or (D+1, D) when the reference day is a shift day.
bool Karar::acikGirisiKapatIkiGun(const QDate &gunA, const QDate &gunB)
{
    const Hareket *h = sonuncu([&](const Hareket &x) {
        return x.CikisSaat < 0 &&
               ((x.Tarih == gunA && kucukEsit(x.GirisSaat, m_E)) || (x.Tarih == gunB && buyukEsit(x.GirisSaat, m_M)));
    });
    if (!h)
        return false;
    kapat(*h, m_E);
    return true;
}

bool Karar::acikGirisiKapatAyniGun()
{
    const Hareket *h =
        sonuncu([&](const Hareket &x) { return x.CikisSaat < 0 && x.Tarih == m_D && kucukEsit(x.GirisSaat, m_E); });
    if (!h)
        return false;
    kapat(*h, m_E);
    return true;
}

// Once the punch minute is past the reference minute, only entries from M on count. Example: M
// 08:00, punch 17:00. An open entry of 07:30 is not closed, so girisVeyaKapat opens a new entry
// instead.
bool Karar::acikGirisiKapatSinirli()
{
    const Hareket *h = sonuncu([&](const Hareket &x) {
        // "HH:mm" < "HH:mm:ss" compares as text: true also when both name the same minute.
        return x.CikisSaat < 0 && x.Tarih == m_D && kucukEsit(x.GirisSaat, m_E) &&
               (buyukEsit(x.GirisSaat, m_M) || m_E / 60 <= m_M / 60);
    });
    if (!h)
        return false;
    kapat(*h, m_E);
    return true;
}

// Only the single latest movement among D entries before the punch and D-1 entries after it is
// considered; if it already has an exit, nothing is closed.
bool Karar::sonHareketiKapat()
{
    const QDate d1 = m_D.addDays(-1);
    const Hareket *h = sonuncu([&](const Hareket &x) {
        return (x.Tarih == m_D && kucuk(x.GirisSaat, m_E)) || (x.Tarih == d1 && buyuk(x.GirisSaat, m_E));
    });
    if (!h || h->CikisSaat >= 0)
        return false;
    kapat(*h, m_E);
    return true;
}

// Only the latest movement among D entries up to the punch and all D-1 movements is considered,
// and it must be open. A D entry from M on is closed at once; otherwise the move is closed only
// when a slot-0 window's earliest entry lies after the punch.
bool Karar::cokPencereliCikis()
{
    const QDate d1 = m_D.addDays(-1);
    const Hareket *h =
        sonuncu([&](const Hareket &x) { return (x.Tarih == m_D && kucukEsit(x.GirisSaat, m_E)) || x.Tarih == d1; });
    if (!h || h->CikisSaat >= 0)
        return false;
    const int giris = deger(h->GirisSaat);
    if (h->Tarih == m_D && giris >= m_M) {
        kapat(*h, m_E);
        return true;
    }
    // Window w's earliest entry in minutes, moved to the next day when it is before M. Example: M
    // 08:00, earliest entry 06:00 gives 360 + 1440 = 1800.
    auto erkenGiris = [&](int w) {
        int v = m_liste[w].p.EnErkenGiris / 60;
        if (m_liste[w].p.EnErkenGiris < m_M)
            v += 1440;
        return v;
    };
    // For a D-1 entry before M, the punch is counted a day later (+1440) in the comparison.
    if (h->Tarih == d1 && giris < m_M) {
        const int w = VardiyaPenceresiBul(m_liste, 0, giris / 60, m_M / 60);
        if (w < 0 || erkenGiris(w) <= m_E / 60 + 1440)
            return false;
        kapat(*h, m_E);
        return true;
    }
    // Otherwise the window comes from the first movement of the D-1/D shift span, using entry 0
    // when there is none.
    const Hareket *ilkH = ilk([&](const Hareket &x) {
        return (x.Tarih == m_D && kucuk(x.GirisSaat, m_M)) || (x.Tarih == d1 && buyukEsit(x.GirisSaat, m_M));
    });
    const int w = VardiyaPenceresiBul(m_liste, 0, ilkH ? deger(ilkH->GirisSaat) / 60 : 0, m_M / 60);
    if (w < 0 || erkenGiris(w) <= m_E / 60)
        return false;
    kapat(*h, m_E);
    return true;
}

// tur 1 adds an open entry on D; any other value adds an exit-only movement.
void Karar::yeniHareketEkle(int tur)
{
    Hareket h;
    h.PersonelID = m_kisi;
    h.Tarih = m_D;
    if (tur == 1) {
        h.GirisSaat = m_E;
        h.GirisCihazID = m_cihazKolon;
        h.GirisTipi = m_s.OnayTipi;
        m_sonuc.hareketler.push_back({true, h});
        // An hourly reason leave running over the entry ends at the entry.
        const Izin *izin = ilkIzin([&](const Izin &i) {
            return i.Tarih == m_D && i.GunIciIzin == 1 && i.Basla <= m_E && i.Bitis > m_E && i.NedenIzin == 1;
        });
        if (izin) {
            Izin d = *izin;
            d.Bitis = m_E;
            m_sonuc.izinler.push_back({false, d});
        }
    } else {
        h.CikisSaat = m_E;
        h.CikisCihazID = m_cihazKolon;
        h.CikisTipi = m_s.OnayTipi;
        m_sonuc.hareketler.push_back({true, h});
        // An exit-only row has no entry: the exit stands for it.
        if (m_R != 0)
            nedenIzniYaz(m_E / 60, m_E / 60, m_D);
    }
}

// Does nothing when the punch is already stored. Otherwise it first tries to close a fitting open
// entry: the two-day form when the reference is a shift day, else the same-day form, bounded by M
// when sinirli. Only then does it open a new entry.
void Karar::girisVeyaKapat(bool sinirli)
{
    if (girisZatenVar() || cikisZatenVar())
        return;
    bool kapandi;
    if (m_F)
        kapandi = acikGirisiKapatIkiGun(m_D.addDays(1), m_D);
    else
        kapandi = sinirli ? acikGirisiKapatSinirli() : acikGirisiKapatAyniGun();
    if (!kapandi)
        yeniHareketEkle(1);
}

// a is the entry minute, v the exit minute and x the movement date; nothing is written for a
// non-positive or unknown reason code.
void Karar::nedenIzniYaz(int a, int v, const QDate &x)
{
    if (m_R <= 0)
        return;
    auto n = m_d.nedenKodlari.constFind(m_R);
    if (n == m_d.nedenKodlari.cend())
        return;
    const int b = m_M / 60;
    Izin izin;
    izin.PersonelId = m_kisi;
    izin.TatilID = n->TatilID;
    izin.Aciklama = n->NedenAdi;
    izin.NedenIzin = 1;
    // A reason with a non-zero Tip gives an in-day leave from the punch minute to the end of the
    // daily shift whose window holds the movement.
    if (n->Tip != 0) {
        // k is 1 for an entry at or after b that is not later than the exit, 0 when exactly one of
        // those holds, and -1 when neither does. No window has slot -1, so nothing is written
        // then. Example: a 1320, v 360, b 480 gives -1 + 1 = 0.
        const int k = (a > v ? -1 : 0) + (a >= b ? 1 : 0);
        const QDate g1 = a >= b ? x : x.addDays(-1);
        const QDate g2 = a >= b ? x.addDays(1) : x;
        // The first movement of the span that holds the entry (from M on the earlier day, up to a
        // on the later day) supplies the time for the window search; a itself is used when there
        // is none.
        const Hareket *h = ilk([&](const Hareket &y) {
            return (y.Tarih == g1 && buyukEsit(y.GirisSaat, m_M)) || (y.Tarih == g2 && kucukEsit(y.GirisSaat, a * 60));
        });
        const int w = VardiyaPenceresiBul(m_liste, k, h ? deger(h->GirisSaat) / 60 : a, b);
        if (w < 0) // no window holds the time: no shift end to leave until
            return;
        // The leave's day is x, or the day before for an entry before the reference, moved one day
        // on when the reference minute is after noon (720).
        QDate y = a >= b ? x : x.addDays(-1);
        if (b > 720)
            y = y.addDays(1);
        izin.Tarih = y;
        // Only whole minutes are kept, so the exit's seconds are dropped.
        izin.Basla = v * 60;
        izin.Bitis = m_liste[w].p.CikisSaati;
        izin.GunIciIzin = 1;
    } else {
        // A Tip 0 reason gives a whole-day leave whose Basla and Bitis stay 0; its day follows the
        // shift-day rules of D and D+1.
        QDate y = x;
        if (a * 60 < m_gun[1].EnErkenGiris && !m_gun[1].VardiyaGun)
            y = y.addDays(-1);
        if (a * 60 >= m_gun[2].EnErkenGiris && m_gun[2].VardiyaGun)
            y = y.addDays(1);
        izin.Tarih = y;
        izin.GunIciIzin = 0;
    }
    m_sonuc.izinler.push_back({true, izin});
}

// A punch that is already stored, or already closed a D-1 movement, ends here; otherwise it closes
// an open entry or opens a new one.
void Karar::satir4()
{
    if (girisZatenVar() || cikisZatenVar() || oncekiGunCikisiVar())
        return;
    if (!m_F) {
        if (!acikGirisiKapatIkiGun(m_D, m_D.addDays(-1)))
            yeniHareketEkle(1);
        return;
    }
    // With a shift-day reference the punch must lie in a D-1 window, and a D-1 entry counts only
    // after that window's earliest entry.
    const int w = win(1);
    if (w < 0) {
        yeniHareketEkle(1);
        return;
    }
    const QDate d1 = m_D.addDays(-1);
    const int eeg = m_liste[w].p.EnErkenGiris;
    const Hareket *h = sonuncu([&](const Hareket &x) {
        return x.CikisSaat < 0 &&
               ((x.Tarih == m_D && kucuk(x.GirisSaat, m_E)) || (x.Tarih == d1 && buyuk(x.GirisSaat, eeg)));
    });
    if (!h) {
        yeniHareketEkle(1);
        return;
    }
    // This close writes neither a reason code nor a leave.
    Hareket y = *h;
    y.CikisSaat = m_E;
    y.CikisCihazID = m_cihazKolon;
    y.CikisMudahale = 0;
    y.CikisTipi = m_s.OnayTipi;
    guncelle(y);
}

// The first movement of the D-1 shift span locates the D-1 window; row 18 requires the entry to be
// strictly after M. With no window, or one whose earliest entry is not after the punch, row 6
// treats the punch as an entry and row 18 gives error 3. Otherwise it closes an open entry or
// stands as a lone exit.
void Karar::ilkGirisliHareketleSatir(bool satir18)
{
    const QDate d1 = m_D.addDays(-1);
    const Hareket *h = ilk([&](const Hareket &x) {
        const bool onceki = satir18 ? buyuk(x.GirisSaat, m_M) : buyukEsit(x.GirisSaat, m_M);
        return x.GirisSaat >= 0 && ((x.Tarih == d1 && onceki) || (x.Tarih == m_D && kucukEsit(x.GirisSaat, m_E)));
    });
    const int w = h ? VardiyaPenceresiBul(m_liste, 1, deger(h->GirisSaat) / 60, m_M / 60) : -1;
    if (w < 0 || m_liste[w].p.EnErkenGiris <= m_E) {
        if (satir18)
            hata(3);
        else
            girisVeyaKapat(false);
        return;
    }
    if (girisZatenVar() || cikisZatenVar() || acikGirisiKapatIkiGun(m_D, d1))
        return;
    yeniHareketEkle(2);
}

// The order matters: denetle sets D, E and the person that pencereleriYukle needs, and M is known
// only after the windows are loaded.
TransferKarari Karar::calistir()
{
    if (!denetle())
        return m_sonuc;
    bool ok = false;
    m_R = m_s.NedenKodu.trimmed().toLongLong(&ok);
    if (!ok)
        m_R = 0;
    pencereleriYukle();
    m_sonra = m_E >= m_M;
    // A key that matches neither setting leaves both flags false, so rows testing m_girisTusu take
    // it as an exit and rows testing m_cikisTusu take it as an entry.
    m_girisTusu = m_s.GCDurum == m_a.GirisSTR;
    m_cikisTusu = m_s.GCDurum == m_a.CikisSTR;
    tabloyuUygula();
    return m_sonuc;
}

// The checks in the order date, time, person, filter, employment, work group; the first failing
// one decides the error number.
bool Karar::denetle()
{
    // Error 1 is given for a date that does not parse or falls before the fixed lower bound, and
    // for a time that does not parse.
    m_D = transferTarihi(m_s.Tarih);
    if (!m_D.isValid() || m_D < QDate(1927, 5, 18))
        return reddet(1);
    m_E = transferSaati(m_s.Saat);
    if (m_E < 0)
        return reddet(1);
    m_kisi = KartSahibiBul(m_d, m_s.KartNo);
    if (!m_kisi || !m_d.kisiler.contains(m_kisi))
        return reddet(2);
    const Kisi &kisi = m_d.kisiler[m_kisi];
    m_cihazSayi = sayiDegeri(m_s.CihazNo);
    m_cihazKolon = tamsayiDegeri(m_s.CihazNo);
    // Filter kinds above 7 fall back to kind 1. The terminal must be a whole number, and the pair
    // (person's group value for the kind, terminal) must be allowed, else error 6.
    if (m_a.TransferCihazFiltreTip > 0) {
        const int tip = m_a.TransferCihazFiltreTip <= 7 ? m_a.TransferCihazFiltreTip : 1;
        const bool tamsayi = m_cihazSayi == std::floor(m_cihazSayi);
        if (!tamsayi || !m_d.cihazFiltresi.contains({kisi.FiltreGruplari[tip], qint64(m_cihazSayi)}))
            return reddet(6);
    }
    // An invalid date leaves that side of the employment range open.
    if ((kisi.GirisTarihi.isValid() && kisi.GirisTarihi > m_D) ||
        (kisi.CikisTarihi.isValid() && kisi.CikisTarihi < m_D))
        return reddet(1);
    // Error 5 is given when the person's work group is not a loaded timekeeping group.
    if (!m_d.puantajGruplari.contains(kisi.HesapGrupKodu))
        return reddet(5);
    return true;
}

// The decision table: P windows on D - 1, Q on D, the punch E after the reference M or before it,
// its key; the rows' numbers stand beside them.
void Karar::tabloyuUygula()
{
    // Rows are tried top to bottom; an already stored punch is caught before any row runs, but
    // only when some window exists.
    const int P = m_P, Q = m_Q;
    if (P == 0 && Q == 0) { // 1
        hata(3);
    } else if (zatenAktarilmis()) {
        // Nothing more to do: the punch was paired before.
    } else if (m_gun[1].TusKontrol == 1) { // 2
        if (!girisZatenVar() && !cikisZatenVar() && !sonHareketiKapat())
            yeniHareketEkle(1);
    } else if (P == 1 && Q == 1) {
        if (m_sonra) // 3
            girisVeyaKapat(true);
        else // 4
            satir4();
    } else if (P >= 2 && Q == 1) {
        satirlar5ile8();
    } else if (P == 1 && Q >= 2) {
        satirlar9ile11();
    } else if (P >= 2 && Q >= 2) {
        satirlar12ile14();
    } else if (P == 1 && Q == 0) {
        if (m_sonra) // 15
            hata(3);
        else // 16
            oncekiGuneCikis();
    } else if (P >= 2 && Q == 0) {
        satirlar17ile20();
    } else if (P == 0 && Q == 1) {
        // With windows only on D, a punch before M gets error 3; after M it closes a same-day open
        // entry or opens a new one.
        if (!m_sonra) { // 22
            hata(3);
        } else if (!girisZatenVar() && !cikisZatenVar() && !acikGirisiKapatAyniGun()) { // 21
            yeniHareketEkle(1);
        }
    } else {          // P == 0, Q >= 2
        if (!m_sonra) // 25
            hata(3);
        else if (!m_girisTusu) // 23
            ayniGuneCikis();
        else // 24
            pencereliGiris(2);
    }
}

// An entry, when the day slot (1: D - 1, 2: D) has a window for it: rows 8, 10, 13, 14, 20 and 24.
// The table looks for the window of D before a stored entry, for that of D - 1 after it.
void Karar::pencereliGiris(int slot)
{
    if (slot == 2) {
        if (win(2) < 0)
            hata(3);
        else if (!girisZatenVar())
            yeniHareketEkle(1);
    } else if (!girisZatenVar()) {
        if (win(1) < 0)
            hata(3);
        else
            yeniHareketEkle(1);
    }
}

// An exit that closes an open entry of this day or the day before, else stands alone: rows 7, 11,
// 16 and 19 (11 and 16 look for a stored entry of this minute first).
void Karar::oncekiGuneCikis(bool girisBak)
{
    // Stops at the first step that applies: a stored entry (only when girisBak), a stored exit, a
    // D-1 exit already at this minute, then closing an open entry.
    if ((girisBak && girisZatenVar()) || cikisZatenVar() || oncekiGunCikisiVar() ||
        acikGirisiKapatIkiGun(m_D, m_D.addDays(-1)))
        return;
    yeniHareketEkle(2);
}

// An exit that closes an open entry of this day, else stands alone: rows 9 and 23.
void Karar::ayniGuneCikis()
{
    if (!cikisZatenVar() && !acikGirisiKapatAyniGun())
        yeniHareketEkle(2);
}

void Karar::satirlar5ile8() // P >= 2, Q = 1
{
    // After M, any key that is not the exit key is an entry; before M, any key that is not the
    // entry key is an exit.
    if (m_sonra && !m_cikisTusu) // 5
        girisVeyaKapat(false);
    else if (m_sonra) // 6
        ilkGirisliHareketleSatir(false);
    else if (!m_girisTusu) // 7
        oncekiGuneCikis(false);
    else // 8
        pencereliGiris(1);
}

void Karar::satirlar9ile11() // P = 1, Q >= 2
{
    if (m_sonra && !m_girisTusu) // 9
        ayniGuneCikis();
    else if (m_sonra) // 10
        pencereliGiris(2);
    else // 11
        oncekiGuneCikis();
}

void Karar::satirlar12ile14() // P >= 2, Q >= 2
{
    // Rows 13 and 14 take an entry in D's window after M, and in D-1's window before it.
    if (!m_girisTusu) { // 12
        if (!cikisZatenVar() && !oncekiGunCikisiVar() && !cokPencereliCikis())
            yeniHareketEkle(2);
    } else {
        pencereliGiris(m_sonra ? 2 : 1); // 13, 14
    }
}

void Karar::satirlar17ile20() // P >= 2, Q = 0
{
    // With no window on D, a punch after M without the exit key is rejected.
    if (m_sonra && !m_cikisTusu) // 17
        hata(3);
    else if (m_sonra) // 18
        ilkGirisliHareketleSatir(true);
    else if (!m_girisTusu) // 19
        oncekiGuneCikis(false);
    else // 20
        pencereliGiris(1);
}

} // namespace

TransferKarari TransferKaydiKarari(const TransferSatiri &satir, const AktarimDurumu &durum,
                                   const AktarimAyarlari &ayarlar)
{
    // The Karar is a temporary, so its references to the arguments last exactly for this call.
    return Karar(satir, durum, ayarlar).calistir();
}

// A new row gets the next temporary id, counting down from sonGeciciId, and is appended to its
// person's list, which is created when missing. An update replaces every loaded row with the same
// id; an id that is not loaded changes nothing.
TransferKarari KarariUygula(AktarimDurumu &durum, TransferKarari karar)
{
    for (HareketEtkisi &e : karar.hareketler) {
        QVector<Hareket> &liste = durum.hareketler[e.h.PersonelID];
        if (e.yeni) {
            // e refers into karar, so the returned decision carries the new id too.
            e.h.id = --durum.sonGeciciId;
            liste.push_back(e.h);
            continue;
        }
        for (Hareket &h : liste)
            if (h.id == e.h.id)
                h = e.h;
    }
    for (IzinEtkisi &e : karar.izinler) {
        QVector<Izin> &liste = durum.izinler[e.i.PersonelId];
        if (e.yeni) {
            e.i.id = --durum.sonGeciciId;
            liste.push_back(e.i);
            continue;
        }
        for (Izin &i : liste)
            if (i.id == e.i.id)
                i = e.i;
    }
    return karar;
}
