/*
 * Carries out the work parameter actions that go beyond plain table editing, each against the
 * database it is handed. Period time text becomes minutes or hours. A daily shift is copied
 * together with its child rows. The stored daily and hourly wages are recomputed one group at a
 * time. One group's extra calculations are appended to another's. The shift copy and the wage
 * update run their statements inside Db::transaction, and a false from the body ends it; failures
 * come back through the optional error text.
 */
#include "attendance/PlanDeposu.h"

#include "attendance/PuantajHesap.h"
#include "attendance/PuantajYardimci.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSqlQuery>

namespace PlanDeposu {

const QList<QPair<QVariant, QString>> &UcretKodlari()
{
    // Built once, on the first call; every caller gets a reference to the same list.
    static const QList<QPair<QVariant, QString>> l = {
        {1, QStringLiteral("Saatlik Ücret")}, {2, QStringLiteral("Diğer Ücret-1")},
        {3, QStringLiteral("Diğer Ücret-2")}, {4, QStringLiteral("Diğer Ücret-3")},
        {5, QStringLiteral("Diğer Ücret-4")}, {6, QStringLiteral("Diğer Ücret-5")}};
    return l;
}

double DonemlikSaatCoz(const QString &metin)
{
    // Divides by 60.0 so half hours survive: "210:30" is 12630 minutes, which gives 210.5 hours.
    return DonemlikDakikaCoz(metin) / 60.0;
}

int DonemlikDakikaCoz(const QString &metin)
{
    // DonemlikSaatCoz goes through here, so hours and minutes always come from the same reading of
    // the text.
    return Puantaj::SureMetniDakika(metin, 3);
}

bool GunlukVardiyaKopyala(QSqlDatabase db, int kaynakId, int *yeniId, QString *hata)
{
    // The columns a copy takes over; the others (breaks shifted, rounding sets, the group's daily
    // time for whole-day absences) start from their defaults.
    static const QString alanlar = QStringLiteral(
        "GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris, EnGecCikis, DevamsizlikSaati, HesapTipi, "
        "VardiyaGun, DevamsizlikSaatTipi, TatilID, GecErkenHesaplama");
    // Stays 0 unless the insert succeeds, and it only reaches `yeniId` when the whole transaction
    // succeeded.
    int id = 0;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // Kept outside the statement so the insert's affected row count and new id can be read
            // afterwards.
            QSqlQuery q(db);
            // One insert-select copies the listed columns. ifnull keeps a null source name from
            // making the whole concat null, so such a copy is named " Yeni".
            if (!Db::exec(
                    db,
                    QStringLiteral("insert into gunluk_hesap (%1, VardiyaAdi) select %1, concat(ifnull(VardiyaAdi, "
                                   "''), ' Yeni') from gunluk_hesap where id = ?")
                        .arg(alanlar),
                    {kaynakId}, e, &q))
                return false;
            // An unknown source id inserts nothing and raises no SQL error. This check turns that
            // case into a failure with a message, so the body returns false.
            if (q.numRowsAffected() != 1) {
                if (e)
                    *e = QStringLiteral("Kopyalanacak vardiya bulunamadı.");
                return false;
            }
            // The new shift's id; each child copy below is pointed at it.
            id = q.lastInsertId().toInt();
            // The three child copies are chained with &&, so the first failure stops the rest and
            // fails the body. Each select is ordered by id, so the copies are inserted in the
            // source's row order.
            return Db::exec(db,
                            QStringLiteral("Insert Into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, "
                                           "Min, Max, Ekle, Carpan, Ucret) Select ?, BordroID, Basla, Bitis, Min, Max, "
                                           "Ekle, Carpan, Ucret From gunluk_hesap_bordrolar Where GunlukHesapID = ? "
                                           "order by id"),
                            {id, kaynakId}, e) &&
                   Db::exec(db,
                            QStringLiteral("Insert Into gunluk_mola (GunlukHesapID, Aciklama, Basla, Bitis, EkAyarlar, "
                                           "ErkenCikma, GecGelme, CalismadanSayilacak) Select ?, Aciklama, Basla, "
                                           "Bitis, EkAyarlar, ErkenCikma, GecGelme, CalismadanSayilacak From "
                                           "gunluk_mola Where GunlukHesapID = ? order by id"),
                            {id, kaynakId}, e) &&
                   Db::exec(db,
                            QStringLiteral("Insert Into gunluk_ceza (GunlukHesapID, BordroId, HesapTipi, Basla, Bitis, "
                                           "Carpan, CezaMiktari, Ucret) Select ?, BordroId, HesapTipi, Basla, Bitis, "
                                           "Carpan, CezaMiktari, Ucret From gunluk_ceza Where GunlukHesapID = ? order "
                                           "by id"),
                            {id, kaynakId}, e);
        },
        hata);
    if (ok && yeniId)
        *yeniId = id;
    return ok;
}

bool UcretleriGuncelle(QSqlDatabase db, UcretGuncellemeSonucu *sonuc, QString *hata,
                       const std::function<void(int bitti, int toplam)> &ilerleme, const std::atomic<bool> *dur)
{
    struct Grup {
        int id;
        QString adi;
        int donemDakika;
        QList<int> kisiler; // ids in order
    };
    QList<Grup> gruplar;
    QHash<int, int> grupSirasi;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // GunlukSaat is cast to text so SaniyeDegeri reads it as a time in seconds.
    if (!Db::exec(db,
                  QStringLiteral("select id, GrupAdi, cast(GunlukSaat as char), GelismisAyarlar, "
                                 "ElleDonemlikSaatiAyarla, DonemlikCalismaSaati from puantajgruplari order by id"),
                  {}, hata, &q))
        return false;
    while (q.next()) {
        // Negative values are clamped to 0, and seconds become whole minutes: 08:00 is 28800 s, or
        // 480 minutes.
        const int gunluk = std::max(0, Puantaj::detail::SaniyeDegeri(q.value(2))) / 60;
        int donem = 0;
        // The hand-typed period time counts only when both GelismisAyarlar and
        // ElleDonemlikSaatiAyarla are 1.
        if (q.value(3).toInt() == 1 && q.value(4).toInt() == 1)
            donem = DonemlikDakikaCoz(q.value(5).toString());
        // Also taken when the typed text reads as 0. For example, a 480 minute day gives 14400
        // period minutes, which is 240 hours.
        if (donem == 0)
            donem = gunluk * 30;
        // Maps a group id to its index in `gruplar`, so each person is placed with one lookup.
        grupSirasi.insert(q.value(0).toInt(), int(gruplar.size()));
        gruplar.append({q.value(0).toInt(), q.value(1).toString(), donem, {}});
    }
    // Persons are read ordered by id, so each group's list ascends; the `between` ranges below
    // depend on that.
    if (!Db::exec(db, QStringLiteral("select id, HesapGrupKodu from personel order by id"), {}, hata, &q))
        return false;
    int toplam = 0;
    while (q.next()) {
        const auto g = grupSirasi.constFind(q.value(1).toInt());
        // Persons of an unknown group, or of a group with no period time, are neither listed nor
        // counted in `toplam`, the total that progress is reported against.
        if (g != grupSirasi.cend() && gruplar[*g].donemDakika > 0) {
            gruplar[*g].kisiler << q.value(0).toInt();
            ++toplam;
        }
    }
    // Persons a statement: a range of consecutive ids of one group.
    constexpr int Aralik = 1000;
    UcretGuncellemeSonucu s;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // The result starts empty each time the body runs.
            s = UcretGuncellemeSonucu();
            int bitti = 0;
            for (const Grup &g : std::as_const(gruplar)) {
                // No period time: no hourly wage can be had, and the group's wages are left alone.
                if (g.donemDakika <= 0) {
                    s.atlananGruplar << g.adi;
                    continue;
                }
                // Walks through each group's sorted ids 1000 at a time, one update statement per
                // step.
                for (qsizetype i = 0; i < g.kisiler.size(); i += Aralik) {
                    // Checked only between ranges. A false return fails the whole transaction, and
                    // `durduruldu` tells this case apart from an error.
                    if (dur && dur->load()) {
                        s.durduruldu = true;
                        return false;
                    }
                    // Index of the range's last person. With 2500 persons the ranges are 0–999,
                    // 1000–1999 and 2000–2499.
                    const qsizetype son = std::min(g.kisiler.size(), i + Aralik) - 1;
                    // In DECIMAL arithmetic, per period minute: the hourly wage of 210:30 is
                    // exactly AylikUcreti * 60 / 12630.
                    QSqlQuery u(db);
                    // The range's ids are consecutive in the group's sorted list, so `between`
                    // first and last together with the group filter covers exactly those persons.
                    if (!Db::exec(db,
                                  QStringLiteral("update personel_ucretleri u inner join personel p on u.PersonelID = "
                                                 "p.id set u.GunlukUcreti = u.AylikUcreti / 30, u.SaatlikUcreti = "
                                                 "u.AylikUcreti * 60 / ? where p.HesapGrupKodu = ? and p.id between ? "
                                                 "and ?"),
                                  {g.donemDakika, g.id, g.kisiler.at(i), g.kisiler.at(son)}, e, &u))
                        return false;
                    // A count of -1 (unknown) is taken as 0.
                    s.guncellenenSatir += std::max(0, u.numRowsAffected());
                    bitti += int(son - i + 1);
                    if (ilerleme)
                        ilerleme(bitti, toplam);
                }
            }
            return true;
        },
        hata);
    // Nothing was kept after a stop, so the error text is cleared and the count set to 0.
    if (s.durduruldu) {
        if (hata)
            hata->clear();
        s.guncellenenSatir = 0;
    }
    if ((ok || s.durduruldu) && sonuc)
        *sonuc = s;
    // A stop is answered with true; the caller tells it apart through `durduruldu`.
    return ok || s.durduruldu;
}

bool EkHesapKopyala(QSqlDatabase db, int hedefGrup, int kaynakGrup, QString *hata)
{
    // The rows are copied in the source's id order and take `hedefGrup` as their group; nothing
    // already in the target is touched.
    return Db::exec(
        db,
        QStringLiteral("insert into GrupEkHesaplari (GrupID, SiraNo, BordroId, BordroCarpan, BordroUcret, "
                       "NeredenID, NeredenCarpan, NeredenUcret, NereyeID, NereyeCarpan, NereyeUcret) select "
                       "?, SiraNo, BordroId, BordroCarpan, BordroUcret, NeredenID, NeredenCarpan, "
                       "NeredenUcret, NereyeID, NereyeCarpan, NereyeUcret from GrupEkHesaplari where "
                       "GrupID = ? order by id"),
        {hedefGrup, kaynakGrup}, hata);
}

} // namespace PlanDeposu
