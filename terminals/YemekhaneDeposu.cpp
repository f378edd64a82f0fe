/*
 * Carries out the cafeteria settings' bulk work on a given connection: finding a run's persons,
 * listing meals, checking and applying bulk meal rights and bulk other-wage prices, and banning
 * terminals. The bulk appliers pass their per-group SQL to gruplarla. gruplarla walks the persons
 * in groups of kGrup inside one Db::transaction, so a failed group or a progress answer of false
 * rolls back every group already done. Each check returns a warning text and is meant to run
 * before its applier; an empty text means the request can run.
 */
#include "terminals/YemekhaneDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QVariantList>

namespace YemekhaneDeposu {

namespace {

constexpr int kGrup = 1000; // persons per statement of a bulk run

// Runs `is` for the persons in groups inside one transaction; progress after each group.
bool gruplarla(QSqlDatabase db, const QList<qint64> &kisiler, int *yapilan, QString *hata, const Ilerleme &ilerleme,
               const std::function<bool(const QList<qint64> &grup, QString *e)> &is)
{
    int biten = 0;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // biten restarts at zero each time the lambda runs, so the count stays right if the
            // transaction body is run again.
            biten = 0;
            for (int i = 0; i < kisiler.size(); i += kGrup) {
                const QList<qint64> grup = kisiler.mid(i, kGrup);
                if (!is(grup, e))
                    return false;
                biten += int(grup.size());
                // With 2,500 persons, progress is called with 1000, 2000 and 2500 of 2500. A false
                // answer sets the message and rolls back every group.
                if (ilerleme && !ilerleme(biten, int(kisiler.size()))) {
                    *e = QStringLiteral("İşlem durduruldu; hiçbir kayıt değiştirilmedi.");
                    return false;
                }
            }
            return true;
        },
        hata);
    if (yapilan)
        *yapilan = ok ? biten : 0;
    return ok;
}

} // namespace

bool Kisiler(QSqlDatabase db, const KisiSecimi &secim, QList<qint64> *kisiler, QString *hata)
{
    kisiler->clear();
    if (!secim.tumPersonel) {
        // The picker's persons that still exist, in its order.
        if (secim.secim.isEmpty())
            return true;
        QSqlQuery q(db);
        if (!Db::exec(db, QStringLiteral("select id from personel where id in (%1)").arg(Db::idList(secim.secim)), {},
                      hata, &q))
            return false;
        QSet<qint64> var;
        while (q.next())
            var.insert(q.value(0).toLongLong());
        // The loop walks the picker's list rather than the query result, so the picker's order is
        // kept. remove drops ids that no longer exist in personel, and a second copy of an id is
        // skipped.
        for (qint64 id : secim.secim)
            if (var.remove(id))
                kisiler->push_back(id);
        return true;
    }
    QSqlQuery q(db);
    // For every person, the ids come in ascending order.
    if (!Db::exec(db, QStringLiteral("select id from personel order by id"), {}, hata, &q))
        return false;
    while (q.next())
        kisiler->push_back(q.value(0).toLongLong());
    return true;
}

bool Ogunler(QSqlDatabase db, QList<QPair<qint64, QString>> *ogunler, QString *hata)
{
    ogunler->clear();
    QSqlQuery q(db);
    if (!Db::exec(db, QStringLiteral("select id, Adi from yemekhaneogunler order by Basla, Bitis, id"), {}, hata, &q))
        return false;
    while (q.next())
        ogunler->push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return true;
}

QString TopluHakKontrol(const TopluHakIstegi &i)
{
    const QDate enAz(1900, 1, 1);
    // A date that is invalid or earlier than 1900-01-01 counts as not chosen.
    if (!i.tarihinden.isValid() || !i.tarihine.isValid() || i.tarihinden < enAz || i.tarihine < enAz)
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.");
    if (i.tarihinden > i.tarihine)
        return QStringLiteral(
            "Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz.");
    if (i.ogunId <= 0)
        return QStringLiteral("Öğün seçimi yapılmamış. Lütfen verilecek öğünü seçiniz.");
    // The quantity is refused only when StrToIntDef gives 0; negative values pass this check.
    if (StrToIntDef(i.miktar, 0) == 0)
        return QStringLiteral("Miktar boş bırakılamaz.");
    // A picker that answered with nobody still passes; the run then has no persons.
    if (!i.kisiler.secildi())
        return QStringLiteral("Lütfen yemek hakkı atanacak personeli seçiniz.");
    return {};
}

bool TopluHakUygula(QSqlDatabase db, const TopluHakIstegi &i, const QList<qint64> &kisiler, int *yapilan, QString *hata,
                    const Ilerleme &ilerleme)
{
    const int miktar = StrToIntDef(i.miktar, 0);
    return gruplarla(db, kisiler, yapilan, hata, ilerleme, [&](const QList<qint64> &grup, QString *e) {
        // With haklariSil set, the run deletes instead of adding and miktar is not used. Only
        // rights of this meal whose range lies wholly within tarihinden..tarihine are deleted.
        if (i.haklariSil)
            return Db::exec(db,
                            QStringLiteral("delete from yemekhaklari where (PersonelID in (%1)) and (Tarihinden>=?) "
                                           "and (Tarihine<=?) and OgunID=?")
                                .arg(Db::idList(grup)),
                            {i.tarihinden, i.tarihine, i.ogunId}, e);
        // Each person of the group gets one bulk row with the same range, meal and quantity. All
        // rows of the group are sent in one insert.
        Db::BulkRows satirlar({QStringLiteral("PersonelID"), QStringLiteral("Tarihinden"), QStringLiteral("Tarihine"),
                               QStringLiteral("OgunID"), QStringLiteral("Miktar")});
        for (qint64 kisi : grup) {
            satirlar.number(kisi).date(i.tarihinden).date(i.tarihine).number(i.ogunId).number(miktar);
            satirlar.endRow();
        }
        return Db::insertRows(db, QStringLiteral("yemekhaklari"), satirlar, QString(), e);
    });
}

QString UcretKontrol(const UcretIstegi &i)
{
    if (!i.tarih.isValid() || i.tarih < QDate(1927, 5, 18))
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.");
    // At least one amount must be given and not negative; all-empty amounts are refused, and so
    // are amounts that are all negative.
    for (const std::optional<Tutar> &u : i.ucretler)
        if (u && !u->negatifMi())
            return {};
    return QStringLiteral("Ücret seçimi yapmadınız. Lütfen ücretlerden en az birine bir değer giriniz.");
}

bool UcretUygula(QSqlDatabase db, const UcretIstegi &i, const QList<qint64> &kisiler, int *yapilan, QString *hata,
                 const Ilerleme &ilerleme)
{
    // The set clause of the given amounts, each bound.
    QStringList parcalar;
    QVariantList degerler;
    // Only the given amounts enter the set clause. For example, amounts 2 and 4 give
    // "DigerUcret2=?, DigerUcret4=?", with their values bound in the same order.
    for (int n = 0; n < 5; ++n)
        if (i.ucretler[n]) {
            parcalar << QStringLiteral("DigerUcret%1=?").arg(n + 1);
            degerler << i.ucretler[n]->sabitMetin(5);
        }
    // With no amount given there is nothing to write: zero done, success, and no transaction.
    if (parcalar.isEmpty()) {
        if (yapilan)
            *yapilan = 0;
        return true;
    }
    const QString set = parcalar.join(QStringLiteral(", "));
    return gruplarla(db, kisiler, yapilan, hata, ilerleme, [&](const QList<qint64> &grup, QString *e) {
        const QString liste = Db::idList(grup);
        // The prices hold on the date and later: rows of the date that exist now, and later rows.
        if (!Db::exec(db,
                      QStringLiteral("update personel_ucretleri set %2 where (PersonelID in (%1)) and (Tarih >= ?)")
                          .arg(liste, set),
                      degerler + QVariantList{i.tarih}, e))
            return false;
        // Persons without a row of the date get one: the latest earlier row's wages with the given
        // amounts in their places (a negative amount keeps the earlier value), zeros without one.
        QStringList sutunlar;
        // The binds are the new row's Tarih, then one value for each given amount in column order,
        // then the two dates of the subquery and of the not-exists test, which is the order of the
        // placeholders.
        QVariantList binds{i.tarih};
        for (int n = 0; n < 5; ++n) {
            const QString eski = QStringLiteral("coalesce(o.DigerUcret%1, 0)").arg(n + 1);
            const std::optional<Tutar> &u = i.ucretler[n];
            if (!u) {
                sutunlar << eski;
                continue;
            }
            // An amount given as negative is written only for a person with no earlier row. For
            // example, with an earlier DigerUcret2 of 7, the new row keeps 7; with no earlier row,
            // the bound amount is written.
            sutunlar << (u->negatifMi() ? QStringLiteral("if(o.id is null, ?, %1)").arg(eski) : QStringLiteral("?"));
            binds << u->sabitMetin(5);
        }
        binds << i.tarih << i.tarih;
        // The latest earlier row is chosen by Tarih and then id, both descending, so two rows on
        // the same date resolve to the higher id. Persons who already have a row of the date are
        // skipped here, since the update above already changed that row.
        return Db::exec(
            db,
            QStringLiteral("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, "
                           "SaatlikUcreti, DigerUcret1, DigerUcret2, DigerUcret3, DigerUcret4, DigerUcret5) "
                           "select p.id, ?, coalesce(o.AylikUcreti, 0), coalesce(o.GunlukUcreti, 0), "
                           "coalesce(o.SaatlikUcreti, 0), %2 from personel p "
                           "left join personel_ucretleri o on o.id = (select u.id from personel_ucretleri u where "
                           "u.PersonelID = p.id and u.Tarih < ? order by u.Tarih desc, u.id desc limit 1) "
                           "where p.id in (%1) and not exists (select 1 from personel_ucretleri d where "
                           "d.PersonelID = p.id and d.Tarih = ?) order by p.id")
                .arg(liste, sutunlar.join(QStringLiteral(", "))),
            binds, e);
    });
}

bool CihaziYasakla(QSqlDatabase db, const QString &cihazTablosu, qint64 id, QString *hata)
{
    // The table name comes from the caller and is quoted as an identifier, and the id is bound.
    return Db::exec(db, QStringLiteral("update %1 set Yasakla='1' where id=?").arg(Db::quoteIdentifier(cihazTablosu)),
                    {id}, hata);
}

bool TumCihazlariYasakla(QSqlDatabase db, const QString &cihazTablosu, QString *hata)
{
    // With no where clause, every terminal row of the table is banned.
    return Db::exec(db, QStringLiteral("update %1 set Yasakla='1'").arg(Db::quoteIdentifier(cihazTablosu)), {}, hata);
}

} // namespace YemekhaneDeposu
