/*
 * Rewrites persons' special shift plans in personel_ozel_planlari for one day or a date range.
 * Uygula checks the dates, collects the chosen persons, keeps those the permission condition
 * allows and builds every row to insert. Then, inside one transaction, it deletes those persons'
 * rows in the range in chunks of kParca and bulk-inserts the new ones. Refusals come back as
 * Sonuc::red with a true return; false means a database error or a stop, with the reason in hata.
 * Vardiyalar lists the shift groups.
 */
#include "attendance/OzelPlanDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace OzelPlanDeposu {

namespace {

// The last day that counts as no date (day 1000 of the old date scale).
const QDate kEnEskiTarih(1902, 9, 26);
// Persons per statement of the deletes.
constexpr int kParca = 1000;

// A date is usable only when it is valid and not earlier than kEnEskiTarih.
bool tarihVar(const QDate &d)
{
    return d.isValid() && d >= kEnEskiTarih;
}

// The ids of the personnel list the user sees: every `id` its SQL text gives.
bool listeIdleri(QSqlDatabase db, const QString &sql, QList<qint64> *idler, QString *hata)
{
    QSqlQuery q;
    if (!Db::exec(db, sql, {}, hata, &q))
        return false;
    // The column is found by name, so the list's SQL may select other columns in any order.
    const int alan = q.record().indexOf(QStringLiteral("id"));
    if (alan < 0)
        return *hata = QStringLiteral("Personel listesinde id alanı yok."), false;
    while (q.next())
        idler->append(q.value(alan).toLongLong());
    return true;
}

} // namespace

// TarihHatali and RedYok give an empty text; only the two person refusals have a message here.
QString RedMetni(Red red)
{
    switch (red) {
    case PersonelSecilmedi:
        return QStringLiteral("Personel Seçimi Yapılmamış...");
    case PersonelYok:
        return QStringLiteral("Seçilen listede personel yok; hiçbir plan değiştirilmedi.");
    case TarihHatali:
    case RedYok:
        break;
    }
    return QString();
}

bool TarihlerUygun(const Istek &istek)
{
    if (!tarihVar(istek.baslangic))
        return false;
    // A daily request needs only its start. A range also needs a usable end that is not before the
    // start, so a range with equal dates passes.
    return istek.islem == Gunluk || (tarihVar(istek.bitis) && istek.baslangic <= istek.bitis);
}

bool Uygula(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata,
            const std::function<void(qint64, qint64)> &ilerleme, const std::atomic<bool> *dur)
{
    Sonuc s;
    QString yedek;
    // Points hata at a local string so that the helpers below always have somewhere to write a
    // reason, even when the caller passed none.
    if (!hata)
        hata = &yedek;
    const bool aralik = istek.islem != Gunluk;
    if (!TarihlerUygun(istek)) {
        s.red = TarihHatali;
        if (sonuc)
            *sonuc = s;
        return true;
    }
    // A daily request works on its start day alone.
    const QDate bitis = aralik ? istek.bitis : istek.baslangic;

    // The persons chosen, then those of them whose plans the user may change.
    switch (istek.kisiler) {
    case KisiKaynagi::Secim:
        s.secilenler = istek.secim;
        break;
    case KisiKaynagi::TumPersonel:
        if (!listeIdleri(db, istek.personelSql, &s.secilenler, hata))
            return false;
        break;
    case KisiKaynagi::Yok:
        s.red = PersonelSecilmedi;
        if (sonuc)
            *sonuc = s;
        return true;
    }
    QList<qint64> kisiler;
    if (!s.secilenler.isEmpty()) {
        // The permission condition is evaluated for each person as the query's second column; a
        // blank one becomes the constant 1, so everyone passes.
        const QString yetki =
            istek.yetkiKosulu.trimmed().isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + istek.yetkiKosulu + u')';
        QSqlQuery q;
        if (!Db::exec(db,
                      QStringLiteral("select p.id, %1 from personel p where p.id in (%2) order by p.KartNo, p.id")
                          .arg(yetki, Db::idList(s.secilenler)),
                      {}, hata, &q))
            return false;
        while (q.next()) {
            // Only a value of 1 means allowed. Any other value counts the person in yetkisiz and
            // leaves their plans untouched.
            if (q.value(1).toInt() == 1)
                kisiler << q.value(0).toLongLong();
            else
                ++s.yetkisiz;
        }
    }
    // When some persons were refused for permission, red stays unset and yetkisiz tells the caller
    // why nothing happened.
    if (kisiler.isEmpty()) {
        // Nobody to work on: nothing is deleted (an empty list must never mean every person).
        if (s.yetkisiz == 0)
            s.red = PersonelYok;
        if (sonuc)
            *sonuc = s;
        return true;
    }

    // The rows to write: each person, each day of the range with its shift group.
    Db::BulkRows satirlar({QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("VardiyaID")});
    // Sil builds no rows, so it only deletes the range.
    if (istek.islem != Sil) {
        QList<QPair<QDate, int>> gunler;
        for (QDate d = istek.baslangic; d <= bitis; d = d.addDays(1)) {
            // dayOfWeek is 1 for Monday to 7 for Sunday, so gunler[0] is Monday's group; Gunluk
            // uses its single vardiya for every day.
            const int vardiya = istek.islem == Gunluk ? istek.vardiya : istek.gunler[d.dayOfWeek() - 1];
            // The first day is written whatever its value; later days only with a shift group.
            if (d == istek.baslangic || vardiya != 0)
                gunler.append({d, vardiya});
        }
        // Every person gets the same days: 3 persons and 5 kept days give 15 rows.
        for (qint64 kisi : kisiler)
            for (const auto &[gun, vardiya] : gunler)
                satirlar.number(kisi).date(gun).number(vardiya).endRow();
    }

    // A stop between the statements rolls everything back.
    auto durdu = [dur](QString *e) {
        if (!dur || !dur->load())
            return false;
        *e = QStringLiteral("İşlem durduruldu; hiçbir plan değiştirilmedi.");
        return true;
    };
    // One step per delete chunk plus one for the insert. For 2500 persons that is 3 chunks and 4
    // steps, reported as 0, 1 and 2, then 3 before the insert and 4 after the commit.
    const qint64 adimlar = (kisiler.size() + kParca - 1) / kParca + 1;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // Counted from zero inside the transaction body, so the total holds only the deletes
            // of that body.
            s.silinen = 0;
            for (qsizetype i = 0; i < kisiler.size(); i += kParca) {
                if (ilerleme)
                    ilerleme(i / kParca, adimlar);
                if (durdu(e))
                    return false;
                QSqlQuery q;
                if (!Db::exec(db,
                              QStringLiteral("delete from personel_ozel_planlari where PersonelId in (%1) and Tarih "
                                             "between ? and ?")
                                  .arg(Db::idList(kisiler.mid(i, kParca))),
                              {TarihSQL(istek.baslangic), TarihSQL(bitis)}, e, &q))
                    return false;
                s.silinen += q.numRowsAffected();
            }
            if (ilerleme)
                ilerleme(adimlar - 1, adimlar);
            if (durdu(e))
                return false;
            // A request with no rows (Sil) ends after the deletes without an insert.
            return satirlar.isEmpty() || Db::bulkInsert(db, QStringLiteral("personel_ozel_planlari"), satirlar, e);
        },
        hata);
    if (!ok)
        return false;
    if (ilerleme)
        ilerleme(adimlar, adimlar);
    // These counts are filled only after the transaction succeeded.
    s.kisiSayisi = int(kisiler.size());
    s.yazilan = satirlar.rowCount();
    if (sonuc)
        *sonuc = s;
    return true;
}

bool Vardiyalar(QSqlDatabase db, QList<QPair<int, QString>> *liste, QString *hata)
{
    QSqlQuery q;
    if (!Db::exec(db, QStringLiteral("select id, Aciklama from vardiyagruplari order by id"), {}, hata, &q))
        return false;
    // The list is cleared only after the query succeeds, so on a failure it keeps its earlier
    // contents.
    liste->clear();
    while (q.next())
        liste->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

} // namespace OzelPlanDeposu
