#pragma once
#include "attendance/BordroAlanDeposu.h"
#include "attendance/PuantajVeri.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

// What the result review screen (THesapForm) reads and writes besides its grids: its keys of
// Ayarlar.ini, the persons of a listing, the per-user totals rows of hesap_toplamlari, the
// shift plan and daily shift of a focused day, the recalculation of days, the personal plan of
// a day, and the lists behind the quick leave buttons.
namespace HesapDeposu {

// ---- [HesapForm] of Ayarlar.ini ----------------------------------------------------------
struct Ayarlar {
    bool SecimSakla = false;
    QDate Tarihinden, Tarihine; // today when missing or unreadable
    QString PersonelList;
    std::array<int, 3> IzinButon{};       // leave type of each quick button (0: none)
    std::array<QString, 3> IzinButonIsim; // its caption
    int KartNoGen = 60, AdGen = 100, SoyadGen = 100, TarihGen = 130;
};
Ayarlar AyarlariOku(const QString &ayarlarDosyasi, QDate bugun);
// At each "Listele": SecimSakla, Tarihinden, Tarihine, PersonelList.
bool SecimiYaz(const QString &ayarlarDosyasi, const Ayarlar &a);
// By the quick-button chooser: IzinButon1..3 and IzinButon1Isim..3.
bool IzinButonlariniYaz(const QString &ayarlarDosyasi, const Ayarlar &a);
// When the screen closes: the four column widths.
bool GenislikleriYaz(const QString &ayarlarDosyasi, const Ayarlar &a);

// The ids of a selection text ("('12','15')"); only whole numbers count.
QList<qint64> SecimIdleri(const QString &secim);

// ---- Persons and totals ------------------------------------------------------------------

// The payroll fields the screen shows: the layout's rows with Goster = 1 in SiraNo order, at
// most 50 (hesap_toplamlari has fifty pairs of columns). The k-th (from 1) goes to the columns
// "Alan" + k + "Saat" and "Alan" + k + "Ucret".
constexpr int EnFazlaAlan = 50;
TListeTable GosterilenAlanlar(const TListeTable &tablo);

struct Kisi {
    qint64 id = 0;
    QString kartNo, adi, soyadi;
    QDate girisTarihi, cikisTarihi; // invalid: none
    QVariant grup;                  // the value of the user's grouping column (for the rights)
};
// The persons of the ids that the logged-in user may see, by id.
bool KisileriAl(QSqlDatabase db, const QList<qint64> &ids, QVector<Kisi> &kisiler, QString *hata = nullptr);

// A person's days to total: from `ilk` to `son` (none when `son` is before `ilk`).
struct ToplamAraligi {
    qint64 personelId = 0;
    QDate ilk, son;
};
// The days of a listing from S to E: from the later of S and the hire day, up to the leaving day
// when it is a real date not after E, else up to E.
ToplamAraligi ListeAraligi(const Kisi &kisi, QDate bas, QDate son);

// How many rows a part of a listing holds: the first part is small, so that a screen can show
// the first persons at once while the rest is written.
struct ParcaBoyu {
    int ilk = 250;
    int sonraki = 10000;
};

// Replaces the user's totals rows of the persons of `araliklar` from `silBas` to `silSon` by one
// row per person and day of each range: for the k-th shown field "Alan" + k + "Saat" gets the
// summed minutes as "hh:mm" and "Alan" + k + "Ucret" the summed amount, "00:00" and 0 without
// results. The persons go in their order, in parts of about `parca` rows (a person is never
// split): each part's sums come from one grouped query and its rows are written in one
// transaction, and a row of a person and day keeps its id. After each part is committed,
// `ilerleme` gets the persons done (their rows are in the table) of all.
bool ToplamlariYaz(QSqlDatabase db, int kullaniciId, const QVector<ToplamAraligi> &araliklar, QDate silBas,
                   QDate silSon, const TListeTable &alanlar, const std::function<void(int, int)> &ilerleme = {},
                   QString *hata = nullptr, ParcaBoyu parca = {});

// The results grid: the user's rows of the persons over the period, with the person's card
// number and names and the minutes of the first `alanSayisi` fields, by person and day.
QString ListeSorgusu(const QList<qint64> &kisiler, int alanSayisi);
QVariantList ListeDegerleri(int kullaniciId, QDate bas, QDate son);

// ---- The focused day ---------------------------------------------------------------------

// The rule tables of the shift plans, read once for the screen, and the names of the shift groups.
struct PlanKurallari {
    Puantaj::PuantajKurallari kurallar;
    QHash<int, QString> grupAdlari;
    bool yuklu = false;
};
bool PlanKurallariniYukle(QSqlDatabase db, PlanKurallari &k, QString *hata = nullptr);

// The shift plan of a person's day as the calculation sees it, with the texts the screen shows.
struct GunPlani {
    int grup = -1;           // the day's shift group, -1 when no plan applies
    QString planMetni;       // the group's name, or "!!! Plan bulunamadı"
    int ilkGiris = 0;        // the group's earliest entry (minute of the day)
    bool oncekiGun = false;  // the day begins on the previous calendar day
    int sonrakiIlkGiris = 0; // the next day's earliest entry: where the day's movements end
    QString vardiyaMetni;    // the group's first daily shift, or "Günlük Plan Bulunamadı !!!"
};
bool GunPlaniBul(QSqlDatabase db, const PlanKurallari &k, qint64 personelId, QDate gun, GunPlani &plan,
                 QString *hata = nullptr);

// The day's movements (those the calculation takes for the day) and leave entries, as the
// screen's live queries.
QString HareketSorgusu();
QVariantList HareketDegerleri(qint64 personelId, QDate gun, const GunPlani &plan);
QString IzinSorgusu();
QVariantList IzinDegerleri(qint64 personelId, QDate gun);

// The daily shift that the day's first movement (its entry, else exit, as a time of day) or
// first leave start falls into: its name, or "Günlük Vardiya Adı Bulunamadı!!!". Without either
// there is nothing to say (nullopt).
std::optional<QString> GunlukVardiyaAdi(const PlanKurallari &k, const GunPlani &plan, std::optional<int> ilkHareket,
                                        std::optional<int> ilkIzin);

// Recalculates the person's days from `bas` to `son` through an engine made for this call, as
// they stand at the moment `an` (PuantajHesapMotoru::an).
bool GunleriHesapla(QSqlDatabase db, qint64 personelId, QDate bas, QDate son, bool ilkGirisSonCikis,
                    const QDateTime &an, QString *hata = nullptr);

// The person's own plan of the day becomes the shift group: the existing row (or rows) of
// personel_ozel_planlari is updated, else one is added.
bool PlanDegistir(QSqlDatabase db, qint64 personelId, QDate gun, int vardiyaGrubu, QString *hata = nullptr);

// ---- Quick leave buttons -----------------------------------------------------------------

// A row of the chooser's list "Gösterilecek İzinler".
struct IzinTipi {
    int siraNo = 0;
    int id = 0;
    QString adi;
    bool operator==(const IzinTipi &) const = default;
};
// ">": with three rows the last goes first; the new row's SiraNo is the row count then.
void IzinTipiEkle(QList<IzinTipi> &liste, int id, const QString &adi);
// "<": the row goes.
void IzinTipiCikar(QList<IzinTipi> &liste, int satir);

struct IzinButonu {
    int tatilId = 0;
    QString baslik;
    bool gorunur = false;
    bool dar = false; // three buttons share the row
};
using IzinButonlari = std::array<IzinButonu, 3>;
// The buttons as the settings give them (IzinButonlariniGoster).
IzinButonlari IzinButonlariniGoster(const Ayarlar &a);
// The buttons after the chooser's OK, from its rows in SiraNo order; the settings to write.
IzinButonlari IzinButonlariniAyarla(QList<IzinTipi> secilen, Ayarlar &a);

} // namespace HesapDeposu
