#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// What the one-day movement editor ("Hareketleri Düzenle") and its delete dialog ("Hareketleri
// Sil") read and write besides the grid's own posts.
namespace TopluHareketDeposu {

// The persons a day is prepared for.
struct Kapsam {
    bool secimVar = false; // a selection was made
    QList<qint64> secim;
    // A condition on `personel` (alias p) keeping the persons whose movements the user may edit
    // ("1 = 1" with rights on every group, "0 = 1" with none).
    QString yetkiKosulu = QStringLiteral("0 = 1");
    int kullaniciId = 0; // the stamp of the rows prepared
};

// Deletes every movement that has neither an entry nor an exit (the rows prepared and left empty).
bool BosHareketleriSil(QSqlDatabase db, QString *hata = nullptr);

// Deletes the empty movements of these days (invalid dates are left out), by the person-date key:
// every person's, or with `kisiler` only theirs, or with `haric` as well every person's but theirs.
bool GunlerinBosHareketleriniSil(QSqlDatabase db, const QList<QDate> &gunler, QString *hata = nullptr,
                                 const QList<qint64> *kisiler = nullptr, bool haric = false);

// The persons a day is prepared for: employed that day, whom the user may edit, in card order.
bool GunKisileri(QSqlDatabase db, const QDate &gun, const Kapsam &k, QList<qint64> *kisiler, QString *hata = nullptr);

// Gives each of `kisiler` who has no movement on `gun` an empty row stamped with `kullaniciId`,
// written in card order.
bool BosSatirlariEkle(QSqlDatabase db, const QDate &gun, const QList<qint64> &kisiler, int kullaniciId,
                      QString *hata = nullptr);

// Prepares day `gun`: removes the empty rows of that day and of `oncekiGun` (the day the screen
// prepared before, whose unfilled rows it leaves), then gives every person employed that day whom
// the user may edit and who has no movement that day an empty row stamped with the user. `kisiler`
// gets those persons' ids (whether or not a row was added), in card order. Empty rows of other
// days (left by another screen or a clerk) go when the screen closes (BosHareketleriSil). The
// screen does the same in two parts (the first screenful's persons, then the rest).
bool GunHareketleriniHazirla(QSqlDatabase db, const QDate &gun, const Kapsam &k, QList<qint64> *kisiler,
                             QString *hata = nullptr, const QDate &oncekiGun = QDate());

// The grid's listing of the day for these persons (in card order, with the person's KartNo, Adi
// and Soyadi), with its bound values.
QString GunSorgusu(const QDate &gun, const QList<qint64> &kisiler, QVariantList *baglar);

// "Hareketleri Sil": clears the entries and/or the exits of the range for the persons of `k`
// (every person the user may edit without a selection), then deletes the movements left with
// neither. `silinen` gets the number of movements deleted.
struct SilIstegi {
    QDate tarihBasla, tarihBitis;
    bool giris = false, cikis = false;
};
bool HareketleriSil(QSqlDatabase db, const SilIstegi &istek, const Kapsam &k, int *silinen = nullptr,
                    QString *hata = nullptr);

} // namespace TopluHareketDeposu
