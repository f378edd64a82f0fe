/*
 * Turns a bulk-entry request into rows of PersonelKesintiler or PersonelEkGelirler. Calistir
 * checks the request with Dogrula, then runs one transaction. In it, it deletes the blank rows of
 * the previous run and reads the chosen persons, split by the permission condition. Mode
 * MevcutKayitlar then adds blank rows for persons with no row that day. The other modes compute
 * each person's amount from a rate, a fixed amount or a wage column and bulk-insert the rows. The
 * blank-row ids it hands back are passed by the caller to BoslariTemizle on the next run or on
 * close. ListeSql and ListeBaglari build the grid's query and its single bound date.
 */
#include "core/TopluAvansListeDeposu.h"

#include "platform/ui/NumberText.h"

#include "core/Fonksiyonlar.h"
#include "core/Tutar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace TopluAvansListeDeposu {

namespace {

// The three warnings Dogrula shows for one type: empty rate, empty choice of persons and empty
// amount.
struct Metinler {
    const char *oran, *secim, *miktar;
};

Metinler metinler(Tur tur)
{
    if (tur == EkGelir)
        return {"Eklenecek ücretin personelin maaşına göre oranını giriniz.", "Ek ücret verilecek personeli seçiniz.",
                "Eklenecek ücret miktarını giriniz."};
    return {"Kesinti yapılacak miktarın, personelin maaşına göre oranı giriniz.",
            "Kesinti yapılacak personeli seçiniz.", "Kesinti miktarını giriniz."};
}

// A blank condition becomes the literal 1, so the result can stand in a select list or a where
// clause as it is. Any other condition is parenthesised, so its own or-terms cannot merge with the
// surrounding and.
QString kosul(const QString &yetkiKosulu)
{
    return yetkiKosulu.trimmed().isEmpty() ? QStringLiteral("1") : QStringLiteral("(%1)").arg(yetkiKosulu);
}

// Every caller in this file checks that the list is non-empty before appending this clause.
QString idKosulu(const QString &alan, const QList<qint64> &idler)
{
    return QStringLiteral(" and %1 in (%2)").arg(alan, Db::idList(idler));
}

// A person of the choice, and whether the change-permission condition held for them.
struct Kisi {
    qint64 id = 0;
    bool yetkili = false;
};

bool kisileriOku(QSqlDatabase db, const Istek &istek, QList<Kisi> *kisiler, QString *hata)
{
    // The permission condition is selected as a column rather than used as a filter. Persons
    // outside it are therefore still read and counted as yetkisiz instead of vanishing.
    QString sql = QStringLiteral("select p.ID, %1 from personel p where 1 = 1").arg(kosul(istek.yetkiKosulu));
    if (!istek.secim.isEmpty())
        sql += idKosulu(QStringLiteral("p.ID"), istek.secim);
    // The card-number order here is the order in which the rows are later inserted.
    sql += QStringLiteral(" order by p.KartNo, p.ID");
    QSqlQuery q;
    if (!Db::exec(db, sql, {}, hata, &q))
        return false;
    while (q.next())
        kisiler->append({q.value(0).toLongLong(), q.value(1).toInt() == 1});
    return true;
}

// The newest wage row not after the date of each person: the monthly wage or the other wage.
bool ucretleriOku(QSqlDatabase db, const Istek &istek, const QString &alan, QHash<qint64, Tutar> *ucretler,
                  QString *hata)
{
    QString sql = QStringLiteral("select PersonelID, %1 from personel_ucretleri where Tarih <= ?").arg(alan);
    if (!istek.secim.isEmpty())
        sql += idKosulu(QStringLiteral("PersonelID"), istek.secim);
    // Newest date first within each person lets the loop below keep only the first row it sees.
    // For example, wage rows of 1 March and 1 June with a request dated 15 June give the June
    // wage. Two rows on the same date go to the higher id.
    sql += QStringLiteral(" order by PersonelID, Tarih desc, id desc");
    QSqlQuery q;
    if (!Db::exec(db, sql, {TarihSQL(istek.tarih)}, hata, &q))
        return false;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!ucretler->contains(id))
            ucretler->insert(id, Tutar::degerden(q.value(1)));
    }
    return true;
}

// Inserts one row per person with the request's date, payroll item and description; an empty list
// writes nothing and returns true.
bool yaz(QSqlDatabase db, const Istek &istek, const QList<QPair<qint64, QString>> &satirlar, QString *hata)
{
    if (satirlar.isEmpty())
        return true;
    // The first row decides the column set. A null amount, used for the blank rows of mode
    // MevcutKayitlar, leaves Ucret out of the insert, so the server fills it. Calistir builds
    // those lists only from null amounts and the other modes' lists only from amount texts.
    const bool tutarli = !satirlar.first().second.isNull();
    QStringList sutunlar = {QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("BordroId"),
                            QStringLiteral("Aciklama")};
    if (tutarli)
        sutunlar << QStringLiteral("Ucret");
    Db::BulkRows r(sutunlar);
    const QByteArray tarih = TarihSQL(istek.tarih).toLatin1();
    for (const auto &[kisi, tutar] : satirlar) {
        r.number(kisi).plain(tarih).number(istek.bordroId).text(istek.aciklama);
        // The amount is written as unquoted number text with a decimal point, as Tutar::metin
        // produced it.
        if (tutarli)
            r.plain(tutar.toLatin1());
        r.endRow();
    }
    return Db::bulkInsert(db, tablo(istek.tur), r, hata);
}

// The rate and the amount as the user typed them ("2,5", "36.500,50"); a deduction may be negative.
NumberText::Reading oranOku(const QString &metin)
{
    return NumberText::read(metin, 4, true);
}

NumberText::Reading miktarOku(const QString &metin)
{
    return NumberText::read(metin, 2, true);
}

} // namespace

QString tablo(Tur tur)
{
    return tur == EkGelir ? QStringLiteral("PersonelEkGelirler") : QStringLiteral("PersonelKesintiler");
}

// Checks in the screen's order and stops at the first problem. A mode that needs a number gives
// its own type's warning for an empty field and passes on the reader's message for an unreadable
// one. Every mode except MevcutKayitlar then needs a non-empty choice. In MevcutKayitlar an empty
// choice means every person the condition admits.
bool Dogrula(const Istek &istek, QString *mesaj)
{
    const Metinler m = metinler(istek.tur);
    // Returns false, so each check below is a one-line return.
    auto uyar = [mesaj](const char *metin) {
        *mesaj = QString::fromUtf8(metin);
        return false;
    };
    if (!istek.tarih.isValid())
        return uyar("Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.");
    if (istek.bordroId < 0)
        return uyar("Lütfen işlem yapılacak bordro alanını seçiniz.");
    switch (istek.mod) {
    case Oran:
    case Miktar: {
        const NumberText::Reading r = istek.mod == Oran ? oranOku(istek.oran) : miktarOku(istek.miktar);
        if (r.isEmpty())
            return uyar(istek.mod == Oran ? m.oran : m.miktar);
        if (r.refused()) {
            *mesaj = r.message;
            return false;
        }
        break;
    }
    case UcretSec:
    case MevcutKayitlar:
        break;
    }
    if (istek.mod != MevcutKayitlar && istek.secim.isEmpty())
        return uyar(m.secim);
    return true;
}

// Only rows still at Ucret = 0 are deleted, so a blank row the user has since given an amount
// survives. The list is cleared only after the delete succeeds, so after a failure the ids are
// kept for another try.
bool BoslariTemizle(QSqlDatabase db, Tur tur, QList<qint64> *bosSatirlar, QString *hata)
{
    if (bosSatirlar->isEmpty())
        return true;
    const QString sql =
        QStringLiteral("delete from %1 where Id in (%2) and Ucret = 0").arg(tablo(tur), Db::idList(*bosSatirlar));
    if (!Db::exec(db, sql, {}, hata))
        return false;
    bosSatirlar->clear();
    return true;
}

bool Calistir(QSqlDatabase db, const Istek &istek, QList<qint64> *bosSatirlar, Sonuc *sonuc, QString *hata)
{
    QString mesaj;
    // A validation warning comes back to the caller as the error text.
    if (!Dogrula(istek, &mesaj)) {
        *hata = mesaj;
        return false;
    }
    const QString t = tablo(istek.tur);
    const QString tarih = TarihSQL(istek.tarih);
    QList<qint64> yeniBoslar;
    Sonuc s;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // The outputs are reset at the top of the body, so each run of it starts from empty.
            yeniBoslar.clear();
            s = Sonuc();
            // Works on a copy. The caller's list is replaced only after the whole transaction
            // commits, so after a rollback it still names the rows that were put back.
            QList<qint64> eskiBoslar = *bosSatirlar;
            if (!BoslariTemizle(db, istek.tur, &eskiBoslar, e))
                return false;
            QList<Kisi> kisiler;
            if (!kisileriOku(db, istek, &kisiler, e))
                return false;
            QList<qint64> yetkililer;
            for (const Kisi &k : kisiler) {
                if (k.yetkili)
                    yetkililer << k.id;
                else
                    ++s.yetkisiz;
            }
            QList<QPair<qint64, QString>> satirlar;
            if (istek.mod == MevcutKayitlar) {
                QSqlQuery q;
                // A person with any row on the date, under any payroll item, is skipped and
                // counted in kayitliOlan.
                QString sql = QStringLiteral("select distinct PersonelId from %1 where Tarih = ?").arg(t);
                if (!istek.secim.isEmpty())
                    sql += idKosulu(QStringLiteral("PersonelId"), istek.secim);
                if (!Db::exec(db, sql, {tarih}, e, &q))
                    return false;
                QSet<qint64> kayitli;
                while (q.next())
                    kayitli.insert(q.value(0).toLongLong());
                QList<qint64> eklenen;
                for (qint64 id : yetkililer) {
                    if (kayitli.contains(id)) {
                        ++s.kayitliOlan;
                        continue;
                    }
                    // A null amount marks a blank row for yaz, which then omits the Ucret column.
                    satirlar.append({id, QString()});
                    eklenen << id;
                }
                if (!yaz(db, istek, satirlar, e))
                    return false;
                if (!eklenen.isEmpty()) {
                    // They had no row that day, so every row of theirs now is one of ours.
                    const QString bos = QStringLiteral("select Id from %1 where Tarih = ? and Ucret = 0").arg(t) +
                                        idKosulu(QStringLiteral("PersonelId"), eklenen);
                    if (!Db::exec(db, bos, {tarih}, e, &q))
                        return false;
                    while (q.next())
                        yeniBoslar << q.value(0).toLongLong();
                }
                // In this mode yazilan counts the blank rows just inserted.
                s.yazilan = int(satirlar.size());
                return true;
            }
            // The replacement deletes only rows of the same date and payroll item, and only for
            // permitted persons. It runs only in UcretSec, only when the box is ticked and only
            // when someone is to be written.
            if (istek.mod == UcretSec && istek.kayitVarsaSil && !yetkililer.isEmpty()) {
                const QString sil = QStringLiteral("delete from %1 where Tarih = ? and BordroID = ?").arg(t) +
                                    idKosulu(QStringLiteral("PersonelId"), yetkililer);
                if (!Db::exec(db, sil, {tarih, istek.bordroId}, e))
                    return false;
            }
            QHash<qint64, Tutar> ucretler;
            Tutar miktar, oran;
            if (istek.mod == Miktar) {
                // A fixed amount is the same for every person and needs no wage rows.
                miktar = Tutar::metinden(miktarOku(istek.miktar).value);
            } else {
                const QString alan = istek.mod == Oran
                                         ? QStringLiteral("AylikUcreti")
                                         : QStringLiteral("DigerUcret%1").arg(qBound(1, istek.digerUcret, 5));
                if (!ucretleriOku(db, istek, alan, &ucretler, e))
                    return false;
                oran = Tutar::metinden(oranOku(istek.oran).value);
            }
            for (qint64 id : yetkililer) {
                Tutar tutar = miktar;
                if (istek.mod != Miktar) {
                    const auto u = ucretler.constFind(id);
                    // In the rate and wage modes, a person with no wage row on or before the date
                    // gets no row and is counted in ucretsiz.
                    if (u == ucretler.constEnd()) {
                        ++s.ucretsiz;
                        continue;
                    }
                    // Worked example: a wage of 36500.50 at rate 2,5 gives 36500.50 × 2.5 / 100 =
                    // 912.5125, which is stored as 912.51 after the rounding below. UcretSec
                    // copies the wage unchanged.
                    tutar = istek.mod == Oran ? *u * oran / Tutar(100) : *u;
                }
                satirlar.append({id, tutar.yuvarla(2).metin()});
            }
            if (!yaz(db, istek, satirlar, e))
                return false;
            s.yazilan = int(satirlar.size());
            return true;
        },
        hata);
    if (!ok)
        return false;
    // The earlier blanks are gone or have an amount now; the new ones wait for the next clean-up.
    *bosSatirlar = yeniBoslar;
    // The result is optional; a null pointer just skips the counts.
    if (sonuc)
        *sonuc = s;
    return true;
}

// Each person column is a correlated subquery on personel by id. Yetkili is the change-permission
// condition evaluated per row, which gives 1 when there is no condition. The visibility condition
// filters rows through the in-subquery. The only placeholder is the date.
QString ListeSql(Tur tur, const QList<qint64> &secim, const QString &gorKosulu, const QString &yetkiKosulu)
{
    QString sql =
        QStringLiteral("select k.Id, (select p.KartNo from personel p where p.ID = k.PersonelId) as KartNo, "
                       "(select p.Adi from personel p where p.ID = k.PersonelId) as Adi, "
                       "(select p.Soyadi from personel p where p.ID = k.PersonelId) as Soyadi, k.Tarih, k.Ucret, "
                       "k.BordroId, k.Aciklama, k.PersonelId, "
                       "(select %2 from personel p where p.ID = k.PersonelId) as Yetkili "
                       "from %1 k where k.Tarih = ? and k.PersonelId in (select p.ID from personel p where %3)")
            .arg(tablo(tur), kosul(yetkiKosulu), kosul(gorKosulu));
    if (!secim.isEmpty())
        sql += idKosulu(QStringLiteral("k.PersonelId"), secim);
    return sql + QStringLiteral(" order by k.PersonelId, k.Id");
}

bool BordroAlanlari(QSqlDatabase db, QList<BordroAlani> *alanlar, QString *hata)
{
    QSqlQuery q;
    // The output list is cleared only after the query succeeds, so a failed read leaves the
    // caller's list as it was.
    if (!Db::exec(db, QStringLiteral("select id, BordroAdi from bordroalanlari order by BordroAdi, id"), {}, hata, &q))
        return false;
    alanlar->clear();
    while (q.next())
        alanlar->append({q.value(0).toLongLong(), q.value(1).toString()});
    return true;
}

QVariantList ListeBaglari(const QDate &tarih)
{
    // The date is bound in the same text form Calistir writes, for the one placeholder of
    // ListeSql.
    return {TarihSQL(tarih)};
}

} // namespace TopluAvansListeDeposu
