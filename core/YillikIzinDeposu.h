#pragma once
// Annual-leave entitlements: one `personel_izin_haklari` row per person and leave year, made on
// demand when annual leave is booked in a year without one, or in bulk for a range; leave booked
// or removed moves its `Kullanilan` and `Kalan`. A person's scheme comes from his work group.
//
//   YillikIzinDeposu::Ayar a;
//   YillikIzinDeposu::KisiAyariOku(db, personelId, &a, &e);
//   if (a.yillikMi(tatilId))
//       YillikIzinDeposu::KullanimiIsle(db, a, {personelId, girisTarihi}, gun, ilkGun, Yon::Dus, &e);
//
// Every routine takes a QSqlDatabase and answers false with the error text; none shows anything.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace YillikIzinDeposu {

// A scheme (`yillik_izin_ayarlari`) as a person's work group gives it.
struct Ayar {
    qint64 id = 0; // 0: the person has no scheme
    QString adi;
    int tipi = 0;
    qint64 tatilId = -1, digerTatilId = -1;
    qint64 ucretBordroId = 0;

    bool var() const { return id > 0; }
    // Leave years are calendar years (else they run from each employment anniversary). The one
    // reading of the scheme's type for every routine here.
    bool takvimYili() const { return tipi == 1; }
    // Whether leave of this type counts as annual leave.
    bool yillikMi(qint64 tatil) const { return var() && tatil > 0 && (tatil == tatilId || tatil == digerTatilId); }
};

struct Kisi {
    qint64 id = 0;
    QDate giris; // employment date
};

enum class Yon { Dus, IadeEt }; // charge as used, give back

// D minus one year keeping day and month (29 February becomes 28 February).
QDate BirYilOnce(const QDate &d);
// The first day of the leave year whose row holds D is between BirYilOnce(D)+1 and D.

// The scheme of a work group, or of a person by his work group; no scheme leaves `ayar` empty.
bool GrupAyariOku(QSqlDatabase db, qint64 grupId, Ayar *ayar, QString *hata);
bool KisiAyariOku(QSqlDatabase db, qint64 personelId, Ayar *ayar, QString *hata, Kisi *kisi = nullptr);

// Days of the scheme's plan for n years of service (0 without a matching plan row).
bool PlanGunu(QSqlDatabase db, qint64 ayarId, int yil, int *gun, QString *hata);
// `Kalan` of the person's newest row dated before T (0 without one).
bool DevirGunu(QSqlDatabase db, qint64 personelId, const QDate &t, int *gun, QString *hata);

// Creates the row of the leave year that holds D (a zero row at the employment date while the
// person has not yet earned a year). Nothing for a person without an employment date.
bool HakkiOlustur(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, const QDate &d, QString *hata);

// Books N days on the row of D's leave year; the row is made first when there is none and
// `olustur` is set. No row (none made, or the new one lies outside the window): nothing.
bool KullanimiIsle(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, int gun, const QDate &d, Yon yon, QString *hata,
                   bool olustur = true);

// --- bookings of many persons at once (bulk leave)
// The schemes of work groups and the day plans of those schemes, read once for a bulk job.
class Planlar
{
public:
    // Reads the schemes of `gruplar` and every plan row of those schemes: two statements.
    bool oku(QSqlDatabase db, const QList<qint64> &gruplar, QString *hata);
    // The scheme of a work group (empty: none).
    Ayar grupAyari(qint64 grup) const { return m_gruplar.value(grup); }
    // Days of the scheme's plan for n years of service, as PlanGunu answers them.
    int gun(qint64 ayarId, int yil) const;
    // Whether leave of this type is annual leave in the scheme of any of the groups read.
    bool yillikVar(qint64 tatil) const;

private:
    struct Plan {
        int basla, bitis, miktar;
    };
    QHash<qint64, Ayar> m_gruplar;
    QHash<qint64, QList<Plan>> m_planlar; // in id order, the first match counts
};

// N days of one person booked on the row of D's leave year, as KullanimiIsle books them.
struct Kullanim {
    Kisi kisi;
    Ayar ayar;
    int gun = 0;
    QDate tarih; // D
};
// Books every `kullanimlar` entry the way KullanimiIsle does (a row made first where the leave
// year has none), inside the caller's transaction: one read of the persons' rows, the new rows
// in one bulk load with their bookings, one joined update of the rows there were.
bool KullanimlariIsle(QSqlDatabase db, const Planlar &planlar, const QList<Kullanim> &kullanimlar, Yon yon,
                      QString *hata);

// Annual-leave days used in the leave year starting on D: full-day leave rows of the two types
// plus days paid out on the scheme's payroll item.
bool KullanilanGun(QSqlDatabase db, qint64 personelId, const Ayar &ayar, const QDate &d, int *gun, QString *hata);

// A leave row of the personnel card about to be posted: `eskiId` is the stored row's id (0 for
// a new row). Charges or gives back one day as the type changes to or from annual leave.
bool KartIzniKaydedilecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 eskiId, qint64 tatilId,
                          const QDate &tarih, QString *hata);
// A leave row of the card about to be deleted: one day back on its year's row, if there is one.
bool KartIzniSilinecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 id, qint64 tatilId,
                       const QDate &tarih, QString *hata);

// --- the bulk entitlements screen
struct TopluHakIstegi {
    QDate baslangic, bitis;
    bool tumu = false;      // "Tümü": every person
    QList<qint64> secim;    // else these
    bool haklariAta = true; // " Hakları Ata", else only list
    bool kayitVarsaSil = false;
    bool kullanilanlariDus = false; // "Mevcut izinleri haktan düş" (only with kayitVarsaSil)
};
// The ordered checks of "Listele"; empty when the request may run.
QString TopluHakKontrolu(const TopluHakIstegi &istek, bool secimYapildi);
// Writes the rows of the range for every selected person with a scheme employed in it, in one
// transaction. `yazilan` gets the number of rows written.
bool TopluHakAta(QSqlDatabase db, const TopluHakIstegi &istek, int *yazilan, QString *hata);
// The list the screen shows afterwards, with the person's card number and names, by card number.
QString TopluHakListeSorgusu(const TopluHakIstegi &istek, QVariantList *baglar);

// --- paying out leave days as an extra income
struct UcretIstegi {
    qint64 personelId = 0;
    QDate tarih;
    QString gunMetni; // "Yıllık İzin Gün Sayısı :" as typed
};
enum class UcretSonucu { Yazildi, Reddedildi, Atlandi }; // refused with a message / no scheme: silent
// Refusals come back in `hata` with Reddedildi; a server failure answers false.
bool UcretVer(QSqlDatabase db, const UcretIstegi &istek, UcretSonucu *sonuc, QString *hata);

// --- schemes
// The three default plan rows of a scheme that has none.
bool VarsayilanPlanlariEkle(QSqlDatabase db, qint64 ayarId, QString *hata, bool *eklendi = nullptr);

} // namespace YillikIzinDeposu
