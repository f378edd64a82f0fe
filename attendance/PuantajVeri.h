#pragma once
#include "attendance/PuantajTutar.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace Puantaj {

// A stored list of a lookup, or an empty one; never a copy (callers keep pointers into it).
template<class T>
const QVector<T> &listeBul(const QHash<int, QVector<T>> &h, int anahtar)
{
    static const QVector<T> bos;
    auto it = h.constFind(anahtar);
    return it == h.cend() ? bos : it.value();
}

// A stored value of a lookup, or nullptr.
template<class T>
const T *degerBul(const QHash<int, T> &h, int anahtar)
{
    auto it = h.constFind(anahtar);
    return it == h.cend() ? nullptr : &it.value();
}

// Inputs and outputs of the timesheet calculation as plain data. The loader fills them from
// the database; the calculation reads them and never runs SQL. Times of day are minutes from
// midnight (seconds dropped) unless a field says seconds; -1 marks a missing time.

// puantajgruplari: a work group's settings.
struct CalismaGrubu {
    int id = 0;
    int gunlukDakika = 0;            // GunlukSaat
    int devamsizlikId = 0;           // DevamsizlikID
    int cezaBordroId = 0;            // CezaBordroId
    QString cezaSuresi;              // CezaSuresi as text ("01:30:00")
    bool gelismisAyarlar = false;    // GelismisAyarlar
    bool elleDevamsizlikAyarla = false;
    int devamsizlikDakika = 0;       // DevamsizlikSuresi
    Tutar devamsizlikCarpani = 100;  // DevamsizlikCarpani
    int devamsizlikUcreti = 1;       // DevamsizlikUcreti (wage code)
    Tutar cezaCarpani = 100;         // CezaCarpani
    int cezaUcreti = 1;              // CezaUcreti
    bool elleDonemlikSaatiAyarla = false;
    QString donemlikCalismaSaati;    // DonemlikCalismaSaati as text ("195:00")
};

// gunluk_hesap: a daily shift rule.
struct GunlukHesap {
    int id = 0;
    QString vardiyaAdi;
    int enErkenGiris = 0;
    int enErkenGirisSaniye = 0; // EnErkenGiris in seconds, for comparisons with times of day
    int vardiyaGun = 0;
    int tatilId = 0;
    int devamsizlikSaatTipi = 0;
    int devamsizlikSaati = 0;
    int tamGunDevamsizlikSaatTipi = 0;
    int girisSaati = 0;
    int cikisSaati = 0;
    int gecGelme = 0;
    int erkenCikma = 0;
    int gecErkenHesaplama = 0;
    int hesapTipi = 0;
    int molaOtele = 0;
    int girisYuvarlama = -1;
    int cikisYuvarlama = -1;
};

// vardiyalar: an entry window of a shift group leading to a daily shift.
struct VardiyaPenceresi {
    int id = 0;
    int vardiyaId = 0;
    int gunlukHesapId = 0;
    int basla = 0;
    int bitis = 0;
};

// gunluk_hesap_bordrolar joined with BordroAlanlari.
struct BordroPenceresi {
    int id = 0;
    int gunlukHesapId = 0;
    int bordroId = 0;
    int basla = 0, bitis = 0;
    int min = 0, max = 0, ekle = 0;
    Tutar carpan = 100;
    int ucret = 1;
    int bordroTipi = 0;
    QString bordroAdi;
};

// gunluk_mola
struct Mola {
    int id = 0;
    int gunlukHesapId = 0;
    int basla = 0, bitis = 0;
};

// gunluk_ceza
struct CezaKurali {
    int id = 0;
    int gunlukHesapId = 0;
    int hesapTipi = 0; // 1 absence, 2 late arrival, 3 early leaving
    int basla = 0, bitis = 0;
    int cezaMiktari = 0;
    Tutar carpan = 0;
    int bordroId = 0;
    int ucret = 1;
};

// gunluk_ekhesap: the first row (by SiraNo) of a daily shift is used.
struct EkHesap {
    int neredenId = 0;
    int nereyeId = 0;
};

// yuvarlama_saatler: one range of a rounding set.
struct YuvarlamaSaati {
    int id = 0;
    int basla = 0;        // minutes
    int baslaSaniye = 0;  // Basla in seconds, compared with the shift's earliest entry
    int bitis = 0;
    int sonucSaat = 0;
};

// Tatiller: a holiday or leave type.
struct TatilTipi {
    int id = 0;
    QString tatilAdi;
    int bordroId = 0;
    int ucretTipi = 0;      // 0 paid, 1 unpaid
    int tatilHesapTipi = 0; // 0..3
    int tatilSuresi = 0;    // minutes
    bool sureElleAyarla = false;
};

// planlar: a weekly plan of a work group from a date; gunler[0] is Sunday.
struct HaftalikPlan {
    int id = 0;
    int grupId = 0;
    QDate tarih;
    std::array<int, 7> gunler{};
};

// A day's special plan: of a person (personel_ozel_planlari) or of a work group (GrupOzelPlanlari).
struct OzelPlan {
    int id = 0;
    int sahipId = 0; // person or work group
    QDate tarih;
    int vardiyaId = 0;
};

// The rule tables of a run, read once.
struct PuantajKurallari {
    QHash<int, CalismaGrubu> gruplar;
    QHash<int, GunlukHesap> gunlukHesaplar;
    QVector<VardiyaPenceresi> vardiyalar;
    QVector<BordroPenceresi> bordrolar;
    QVector<Mola> molalar;
    QVector<CezaKurali> cezalar;
    QHash<int, EkHesap> ekHesaplar; // by daily shift id
    QHash<int, QVector<YuvarlamaSaati>> yuvarlamalar; // by set id
    QHash<int, TatilTipi> tatiller;
    QVector<HaftalikPlan> haftalikPlanlar;
    QVector<OzelPlan> grupOzelPlanlari;

    // Builds the lookups below from the lists above; call after filling them.
    void hazirla();

    // Filled by hazirla(). Windows only of existing daily shifts (the queries join them), by id.
    QHash<int, QVector<VardiyaPenceresi>> vardiyaPencereleri;
    QHash<int, QVector<BordroPenceresi>> bordroPencereleri; // by daily shift, by id
    QHash<int, QVector<Mola>> gunlukMolalar;                // by daily shift, by Basla then id
    QHash<int, QVector<CezaKurali>> gunlukCezalar;          // by daily shift, by id
    QHash<int, QVector<HaftalikPlan>> grupHaftalikPlanlari; // by group, by Tarih then id
    QHash<QPair<int, QDate>, int> grupOzelPlanIndeksi;      // (group, day) -> VardiyaID
};

// hareketler: times in seconds of the day, -1 when NULL.
struct Hareket {
    qint64 id = 0;
    QDate tarih;
    int girisSaniye = -1;
    int cikisSaniye = -1;
};

// PersonelIzin
struct PersonelIzni {
    qint64 id = 0;
    QDate tarih;
    int tatilId = 0;
    bool gunIciIzin = false;
    int basla = 0, bitis = 0;
};

// personel_ucretleri
struct UcretKaydi {
    qint64 id = 0;
    QDate tarih;
    Tutar aylikUcreti;
    std::array<Tutar, 5> digerUcretler;
};

// PersonelKesintiler and PersonelEkGelirler.
struct ParaKalemi {
    qint64 id = 0;
    QDate tarih;
    int bordroId = 0;
    Tutar ucret;
};

// Everything one person's period needs.
struct PersonelVerisi {
    QHash<QDate, int> ozelPlanlar; // personal special plans with VardiyaID > 0, first row by id
    QVector<Hareket> hareketler;   // from the day before the period to the day after
    QVector<PersonelIzni> izinler; // by id
    QVector<UcretKaydi> ucretler;
    QVector<ParaKalemi> kesintiler;
    QVector<ParaKalemi> ekGelirler;
};

// The person record of a run.
struct PersonelKayit {
    int id = 0;
    QString kartNo, adi, soyadi;
    int grupId = 0;
    QDate girisTarihi;
    QDate cikisTarihi; // invalid: none
    int gunlukDakika = 0;
    int donemDakika = 0;
    int devamsizlikId = 0;
    int devamsizlikDakika = 0;
    Tutar devamsizlikCarpani = 100;
    int devamsizlikUcretKodu = 1;
    int cezaBordroId = 0;
    int cezaDakika = 0;
    Tutar cezaCarpani = 100;
    int cezaUcretKodu = 1;
    std::array<Tutar, 6> ucretler{}; // wage per minute by wage code 1..6
    int ilkGiris = 0;
    bool oncekiGun = false;

    // The wage per minute of a code; a code outside 1..6 is no wage.
    Tutar ucret(int kod) const { return kod >= 1 && kod <= 6 ? ucretler[size_t(kod - 1)] : Tutar(); }
};

// A row of hesap_sonuclari. Empty giris/cikis and a missing dakika are NULL.
struct SonucSatiri {
    int personelId = 0;
    QDate tarih;
    QString giris, cikis;
    int bordroId = 0;
    std::optional<int> dakika;
    Tutar miktar;
    QString aciklama;
    int satirno = 0;
    int etkisizUcret = 0;
};

// What a day (or a person's money items) gives: rows and log lines.
struct HesapCiktisi {
    QVector<SonucSatiri> satirlar;
    QStringList log;
};

} // namespace Puantaj
