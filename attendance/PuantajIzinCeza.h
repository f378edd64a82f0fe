#pragma once
#include "attendance/PuantajVeri.h"
#include "attendance/PuantajYuvarlama.h"

#include <limits>

// Leave, holidays, breaks and penalties of a day: the parts of the day calculation that are
// not plain worked time. All minutes are on the calculation scale.
namespace Puantaj {

// The state of one person-day under calculation; rows go to `cikti`.
struct GunBaglami {
    const PuantajKurallari &k;
    PersonelKayit &p;
    const PersonelVerisi &v;
    QDate gun;
    HesapCiktisi &cikti;
    // The moment of the calculation on the day's scale, and whether the day's shift has not
    // ended by then. Time that has not come is not judged: a day not over gets no absence and
    // no early-leaving row (a later punch or overtime may still make up its missing minutes),
    // and a late-arrival row only for an entry that has happened.
    int an = std::numeric_limits<int>::max();
    bool bitmedi = false;

    // One row of the day; a "null" or empty time text is NULL.
    void satir(int bordroId, std::optional<int> dakika, const Tutar &miktar, const QString &aciklama, int satirno,
               int etkisiz, const QString &giris = {}, const QString &cikis = {});
};

struct SaatlikIzin {
    int basla = 0, bitis = 0;
    int tatilId = 0, bordroId = 0, hesapTipi = 0, ucretTipi = 0;
    int satirNo = -1;
};

struct MolaAraligi {
    int basla = 0, bitis = 0;
};

// A non-work interval: a break (leave fields -1) or a piece of an hourly leave.
struct Aralik {
    int basla = 0, bitis = 0;
    int tatilId = -1, bordroId = -1, hesapTipi = -1, ucretTipi = -1;
    int satirNo = -1;
    int izinIndeksi = -1;
    bool izinMi() const { return izinIndeksi >= 0; }
};

// A work piece of a movement (TGCItem).
struct IsParcasi {
    int basla = 0, bitis = 0;
    int hareket = 0;
    bool girisYok = false, cikisYok = false;
    QString girisMetni, cikisMetni;
};

// An item of the day's timeline: 1 work piece, 2 non-work interval, 3 gap.
struct ZamanParcasi {
    int basla = 0, bitis = 0, satirNo = 0, tur = 0;
};

// The day's leave or holiday type (TTatil).
struct TatilKaydi {
    int id = 0;
    int bordroId = 0;
    int hesapTipi = -1;
    int ucretTipi = 0;
    int dakika = 0;
    Tutar miktar;
    QString adi;
    QString etiket = QStringLiteral("İZİN");
    bool sureElle = false;
};

// Hourly leave of the day: the day's leaves in start order, then those of the next day.
QVector<SaatlikIzin> IzinleriAl(const PuantajKurallari &k, const PersonelVerisi &v, int ilkGiris, QDate gun);
// Breaks of a daily shift: those from E0 on first, then those before it moved to the next day.
// A break is placed where it falls relative to E0 also when the day begins on the previous day.
QVector<MolaAraligi> MolalariAl(const PuantajKurallari &k, int gunlukHesapId, int e0, int molaOteleme);
// Breaks and hourly leave merged into one ordered list of non-work intervals.
QVector<Aralik> MolaIzinAl(const QVector<MolaAraligi> &molalar, const QVector<SaatlikIzin> &izinler);

TatilKaydi TatilIzinDegerAl(GunBaglami &g, int gerekliDakika, int tatilId);
// Answers the type's calculation kind (-1 when the type does not exist); `verilen` the granted minutes.
int TatilIzinKaydet(GunBaglami &g, int tatilId, int dt, int ds, int tg, int &verilen);
int AkdiTatilKaydet(GunBaglami &g, int tatilId);
void TamGunDevamsizlik(GunBaglami &g, int dt, int ds, int tg);
void DevamsizlikKaydet(GunBaglami &g, int izinDakika, int dt, int ds, int tg);

// The timeline of work pieces and intervals with its gaps appended; answers the count of
// items before the gaps.
int CezaAl(const QVector<Aralik> &araliklar, const QVector<IsParcasi> &parcalar, QVector<ZamanParcasi> &zaman);
// Late-arrival and early-leaving penalties.
void PuantajCezalariKes(GunBaglami &g, const QVector<GirisCikis> &hareketler, const QVector<Aralik> &araliklar,
                        int kayma, int vardiyaBasi, int vardiyaSonu, int gunlukHesapId);
// Absence penalties over the timeline's gaps (items from `ilkBosluk` on).
void DevamsizlikCezalari(GunBaglami &g, const QVector<ZamanParcasi> &zaman, int ilkBosluk, int kayma,
                         int gunlukHesapId);
// The "İZİN [Gün içi izin] " rows; answers their minutes.
int SaatlikIzinSatirlari(GunBaglami &g, const QVector<Aralik> &araliklar);

} // namespace Puantaj
