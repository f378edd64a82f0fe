#pragma once
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>

// What the work parameters screen does beside plain editing of its rule tables: copying a daily
// shift with its rows, recomputing the stored daily and hourly wages, and copying the extra
// calculations of one work group into another. The rounding-set actions are in
// PuantajYuvarlamaKayit.h.
namespace PlanDeposu {

// The wage codes wherever a wage is chosen: 1 "Saatlik Ücret", 2-6 "Diğer Ücret-1" to "-5".
const QList<QPair<QVariant, QString>> &UcretKodlari();

// The period work time "hhh:mm" (three hour digits, a colon, two minute digits) in hours: each
// part 0 when it is not a number.
double DonemlikSaatCoz(const QString &metin);
// The same in whole minutes.
int DonemlikDakikaCoz(const QString &metin);

// "Kopya Oluştur" of a daily shift: a new shift with the source's times, tolerances and
// switches, named after it with " Yeni" appended, and copies of its payroll windows, breaks
// and penalties (not of its extra calculations). All or nothing; `yeniId` gets the new id.
bool GunlukVardiyaKopyala(QSqlDatabase db, int kaynakId, int *yeniId, QString *hata = nullptr);

// "Ücretleri Güncelle": for every work group, the period hours H (the period time typed by hand
// when the advanced settings and the hand setting are on and it is not 0, else the group's daily
// work time × 30), and for every wage row of every person of the group GunlukUcreti =
// AylikUcreti / 30 and SaatlikUcreti = AylikUcreti / H. A group whose H is 0 is left as it is:
// its names go into `atlananGruplar`. All or nothing: the persons are taken a range at a time,
// `ilerleme` told the persons done of all, and a `dur` seen between ranges rolls every change
// back (`durduruldu`, and true is answered).
struct UcretGuncellemeSonucu {
    int guncellenenSatir = 0;
    QStringList atlananGruplar;
    bool durduruldu = false;
};
bool UcretleriGuncelle(QSqlDatabase db, UcretGuncellemeSonucu *sonuc, QString *hata = nullptr,
                       const std::function<void(int bitti, int toplam)> &ilerleme = {},
                       const std::atomic<bool> *dur = nullptr);

// "Kopyala" of the extra calculations: the rows of group `kaynakGrup` added to group `hedefGrup`
// (nothing is deleted; a group copied into itself doubles its rows).
bool EkHesapKopyala(QSqlDatabase db, int hedefGrup, int kaynakGrup, QString *hata = nullptr);

} // namespace PlanDeposu
