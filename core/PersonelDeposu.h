#pragma once
// The rules and the SQL of the personnel cards, free of widgets: what the logged-in user may see
// and change of one person, the list and detail queries, the list's filters, the derived wages,
// the photograph and the date ranges of the movement and leave tabs.
#include "core/GrupYetkisi.h"
#include "platform/db/DatasetModel.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

struct IslemYetkiSatiri;

namespace PersonelDeposu {

// The person-level rights of the card, by their numbers: 0 full rights, then the columns of the
// group-rights profile; 21 to 25 are set only with full rights.
enum Yetki {
    TamYetkili = 0,
    PersonelGor = 1,
    PersonelMudahale = 2,
    PersonelEkle = 3,
    PersonelSil = 4,
    PersonelGerial = 5,
    SilinenSil = 6,
    OzlukGor = 7,
    OzlukMudahale = 8,
    UcretGor = 9,
    UcretMudahale = 10,
    HareketGor = 11,
    HareketMudahale = 12,
    IzinGor = 13,
    IzinMudahale = 14,
    AvansGor = 15,
    AvansMudahale = 16,
    PrimGor = 17,
    PrimMudahale = 18,
    OzelPlanGor = 19,
    OzelPlanMudahale = 20,
    YetkiSayisi = 26,
};

// `PersonelYetkileri`: the 26 flags of the logged-in user for one person.
struct PersonelYetkileri {
    std::array<bool, YetkiSayisi> bayrak{};
    bool operator[](Yetki y) const { return bayrak[y]; }
    // Both the view and the change flag of a kind of data.
    bool degistirir(Yetki gor, Yetki degistir) const { return bayrak[gor] && bayrak[degistir]; }
    bool operator==(const PersonelYetkileri &o) const { return bayrak == o.bayrak; }
};

// The flags from a group's row of the user's rights table: all on for a user with rights on all
// groups or a row with full rights; none for a group without a row (`satir` null); the view
// flag off turns every other flag off.
PersonelYetkileri YetkileriHesapla(bool tumGruplar, const IslemYetkiSatiri *satir);
// The flags of the logged-in user for a person whose grouping column holds `grupDegeri`.
PersonelYetkileri PersonelYetkileriAl(const QVariant &grupDegeri);
// Whether the logged-in user may add persons at all (in some group).
bool EklemeYetkisiVar();

// Columns of `personel` by the right that changes them: the personal-data panel's, the rest.
const QStringList &OzlukAlanlari();
bool OzlukAlaniMi(const QString &alan);

// The check before a person row is written: a new person needs the add right in the group it
// is given; a change needs the change right of the part it touches (master data or personal
// data) in the person's group, and a user limited to groups cannot move a person to another
// group. False with the reason.
bool KayitDenetle(const DatasetModel &personel, int satir, QString *neden);

// The SQL of the person list: every column but the photograph, the persons the user may see,
// ordered by card number.
bool ListeSql(QSqlDatabase db, QString *sql, QString *hata = nullptr);
// The list's filters: with `ayrilanlariGizle` the persons who left before `bugun` are hidden
// (a leaving date of today or later, or none, stays); a search text, when not blank, is looked
// for in the card numbers, the registry number and the names.
QList<DatasetModel::SqlFilter> ListeFiltresi(bool ayrilanlariGizle, const QString &arama, const QDate &bugun);

// The SQL of a detail table on the card: the rows of persons in whose group the user may see
// that kind of data (the dataset adds the person); an empty result for the others.
QString DetaySql(const QString &tablo, const QString &siralama, GrupYetkisi::Hak gor);

// Derived wages of a monthly wage, by the person's work group.
struct UcretGrubu {
    int GunlukSaatDakika = 0;     // the group's `GunlukSaat`, in minutes
    bool ElleDonemlik = false;    // `GelismisAyarlar` and `ElleDonemlikSaatiAyarla` both 1
    QString DonemlikCalismaSaati; // "hhh:mm"
};
struct TuretilmisUcret {
    QString SaatlikUcreti; // text with a decimal point and five decimals
    QString GunlukUcreti;
};
// Minutes of a "hhh:mm" period text: hours in characters 1-3, minutes in 5-6, a part that is
// not a number counts 0.
int DonemlikDakika(const QString &metin);
// Hourly wage = monthly wage / monthly minutes × 60 (0 when the month has no minutes); daily
// wage = hourly wage × the group's daily hours. The month is the group's manual period time, or
// its daily time × 30.
TuretilmisUcret TuretilmisUcretHesapla(const QString &aylikUcret, const UcretGrubu &grup);
// The work group's wage settings; false when the code is not positive or no such group exists.
bool UcretGrubuOku(QSqlDatabase db, const QVariant &hesapGrupKodu, UcretGrubu *grup, QString *hata = nullptr);

// The number a card number gives the fingerprint enrolment: a non-negative whole number
// ("00457" gives 457); false for anything else ("12A", "", "-1").
bool KayitKartNo(const QString &kartNo, int *no);

// The photograph of a person (an empty array when there is none).
bool ResimOku(QSqlDatabase db, const QVariant &personelId, QByteArray *resim, QString *hata = nullptr);
bool ResimYaz(QSqlDatabase db, const QVariant &personelId, const QByteArray &resim, QString *hata = nullptr);
// Reads a picture file for the photograph; false (with the reason) for a file that is not a
// picture or does not fit the column.
bool ResimDosyasiOku(const QString &yol, QByteArray *resim, QString *hata = nullptr);

// Date ranges of the movement and leave tabs.
struct TarihAraligi {
    QDate bas, bit;
    bool operator==(const TarihAraligi &o) const { return bas == o.bas && bit == o.bit; }
};
TarihAraligi BuAy(const QDate &bugun);
TarihAraligi GecenAy(const QDate &bugun);
// The two tabs' ranges are made equal before a filter: the range of the tab whose button was
// pressed wins, and an empty date there takes the other tab's date.
TarihAraligi TarihleriEsitle(const TarihAraligi &basilan, const TarihAraligi &diger);
// `Tarih` from start to end inclusive when both are set, no filter otherwise.
QList<DatasetModel::SqlFilter> TarihFiltresi(const TarihAraligi &aralik);

// [Ayarlar] TumPersonel of Ayarlar.ini: the opposite of the box " İşten Ayrılanları Gösterme".
bool TumPersonelYaz(const QString &ayarlarDosyasi, bool tumPersonel);

} // namespace PersonelDeposu
