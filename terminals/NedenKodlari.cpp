#include "terminals/NedenKodlari.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/TransferKaydiIsle.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A row as the pass compares it: day and minute, each -1 when unreadable.
struct NedenSatiri {
    qint64 id = 0;
    qint64 gun = -1;
    int dakika = -1;
    qint64 NedenKodu = 0; // the reason's code (for a reason row)
    qint64 TatilID = 0;
};

qint64 gunSirasi(const QString &tarih)
{
    const QDate d = ImportDetail::transferTarihi(tarih);
    return d.isValid() ? d.toJulianDay() : -1;
}

int dakikasi(const QString &saat)
{
    const int s = ImportDetail::transferSaati(saat);
    return s < 0 ? -1 : s / 60;
}

// A code that a merge may overwrite: 0, negative or not a number.
bool kodYok(const QString &kod)
{
    bool sayi = false;
    const qint64 v = kod.trimmed().toLongLong(&sayi);
    return !sayi || v <= 0;
}

// The reason rows, in terminal, date, time and id order.
bool nedenSatirlariniOku(QSqlDatabase db, const QString &tablo, QList<NedenSatiri> *nedenler, QString *e)
{
    return Db::readRows(
        db,
        QStringLiteral("select t.id as id,  t.KartNo, t.Tarih, t.Saat, t.CihazNo, t.GCDurum, "
                       "t.NedenKodu, t.HataNo, n.NedenKodu as Neden_Kodu, n.TatilID from %1 as t "
                       "inner join nedenkodlari as n on n.NedenKodu = t.KartNo order by t.CihazNo, "
                       "t.Tarih, t.Saat, t.id ")
            .arg(tablo),
        {},
        [&](const Db::RawRow &r) {
            NedenSatiri n;
            n.id = r.number(0);
            n.gun = gunSirasi(r.text(2));
            n.dakika = dakikasi(r.text(3));
            n.NedenKodu = r.number(8);
            n.TatilID = r.number(9);
            *nedenler << n;
        },
        e);
}

// A reason row or the row after one, as the pass sees it while it goes.
struct Satir {
    qint64 sonraki = 0; // id of the row after it, 0 when none
    qint64 gun = -1;
    int dakika = -1;
    QString NedenKodu;
    bool silindi = false;
};

// The row after each reason row by id, as the table holds them now: nearly always the next id,
// read for a whole list at once; only for the others (a gap, the table's end) one search of the
// key each, since a statement of hundreds of such searches costs the server more to plan than to
// run.
bool sonrakiSatirlariOku(QSqlDatabase db, const QString &tablo, const QList<qint64> &nedenIdleri,
                         QHash<qint64, Satir> *satirlar, QString *e)
{
    // The row read: id, Tarih, Saat, NedenKodu from column `k` on, the row after `once`.
    const auto satiriOku = [&](qint64 once, const Db::RawRow &r, int k) {
        const qint64 id = r.number(k);
        (*satirlar)[once].sonraki = id;
        Satir &s = (*satirlar)[id];
        s.gun = gunSirasi(r.text(k + 1));
        s.dakika = dakikasi(r.text(k + 2));
        s.NedenKodu = r.text(k + 3);
    };
    QList<qint64> aranan;
    for (int i = 0; i < nedenIdleri.size(); i += 500) {
        QList<qint64> sonrakiler;
        for (qint64 id : nedenIdleri.mid(i, 500))
            sonrakiler << id + 1;
        QSet<qint64> bulunan;
        if (!Db::readRows(
                db,
                QStringLiteral("select id, Tarih, Saat, NedenKodu from %1 force index (primary) where id in (%2)")
                    .arg(tablo, Db::idList(sonrakiler)),
                {},
                [&](const Db::RawRow &r) {
                    bulunan.insert(r.number(0));
                    satiriOku(r.number(0) - 1, r, 0);
                },
                e))
            return false;
        for (qint64 id : nedenIdleri.mid(i, 500))
            if (!bulunan.contains(id + 1))
                aranan << id;
    }
    for (int i = 0; i < aranan.size(); i += 100) {
        QStringList parcalar;
        for (qint64 id : aranan.mid(i, 100))
            parcalar << QStringLiteral("(select %2, id, Tarih, Saat, NedenKodu from %1 where id>%2 "
                                       "order by id limit 1)")
                            .arg(tablo)
                            .arg(id);
        if (!Db::readRows(
                db, parcalar.join(QStringLiteral(" union all ")), {},
                [&](const Db::RawRow &r) { satiriOku(r.number(0), r, 1); }, e))
            return false;
    }
    return true;
}

// Each reason row in turn merged into the row still there after it; the rows that took a code,
// with the code they took last.
QHash<qint64, qint64> birlestir(const QList<NedenSatiri> &nedenler, QHash<qint64, Satir> &satirlar,
                                NedenKoduSonucu *sonuc, const std::function<void(int, int)> &ilerleme)
{
    QHash<qint64, qint64> yazilan;
    for (const NedenSatiri &n : nedenler) {
        qint64 id = satirlar.value(n.id).sonraki;
        while (id && satirlar.value(id).silindi)
            id = satirlar.value(id).sonraki;
        if (id) {
            Satir &s = satirlar[id];
            if (n.gun >= 0 && n.dakika >= 0 && s.gun >= 0 && s.dakika >= 0 && s.gun == n.gun &&
                (s.dakika == n.dakika || s.dakika == n.dakika + 1) && kodYok(s.NedenKodu)) {
                s.NedenKodu = QString::number(n.NedenKodu);
                yazilan.insert(id, n.NedenKodu);
                ++sonuc->birlesen;
            }
        }
        satirlar[n.id].silindi = true;
        ++sonuc->islenen;
        if (ilerleme)
            ilerleme(sonuc->islenen, int(nedenler.size()));
    }
    return yazilan;
}

// The merged codes written, one statement a code and id list, and the reason rows deleted.
bool sonucuYaz(QSqlDatabase db, const QString &tablo, const QHash<qint64, qint64> &yazilan,
               const QHash<qint64, Satir> &satirlar, const QList<qint64> &nedenIdleri, QString *e)
{
    QMap<qint64, QList<qint64>> kodaGore; // code -> rows that take it
    for (auto it = yazilan.cbegin(); it != yazilan.cend(); ++it)
        if (!satirlar.value(it.key()).silindi)
            kodaGore[it.value()] << it.key();
    for (auto it = kodaGore.cbegin(); it != kodaGore.cend(); ++it)
        for (const QString &kosul : Db::idConditions(QStringLiteral("id"), *it))
            if (!Db::exec(db, QStringLiteral("Update %1 Set NedenKodu=? WHERE %2").arg(tablo, kosul),
                          {QString::number(it.key())}, e))
                return false;
    for (const QString &kosul : Db::idConditions(QStringLiteral("id"), nedenIdleri))
        if (!Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tablo, kosul), {}, e))
            return false;
    return true;
}

} // namespace

bool NedenKodlariniIsle(QSqlDatabase db, const QString &tablo, NedenKoduSonucu *sonuc, QString *hata,
                        const std::function<void(int, int)> &ilerleme)
{
    *sonuc = NedenKoduSonucu();
    QString e;
    const auto hataVer = [&](const QString &metin) {
        if (hata)
            *hata = metin;
        return false;
    };
    QList<NedenSatiri> nedenler;
    if (!nedenSatirlariniOku(db, tablo, &nedenler, &e))
        return hataVer(e);
    if (nedenler.isEmpty())
        return true;

    // The rows are handled as if one after another: each reason row looks at the row that follows
    // it by id once the reason rows before it are gone, and sees the codes they merged. Only reason
    // rows go, so that row is found by walking from a reason row to the row after it until a row
    // still there; the rows after all reason rows are read at once and the outcome written in a
    // few statements.
    QList<qint64> nedenIdleri;
    for (const NedenSatiri &n : nedenler)
        nedenIdleri << n.id;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // A run repeated after a lock conflict starts from the start.
            *sonuc = NedenKoduSonucu();
            QHash<qint64, Satir> satirlar; // the reason rows and the rows after them
            if (!sonrakiSatirlariOku(db, tablo, nedenIdleri, &satirlar, e))
                return false;
            const QHash<qint64, qint64> yazilan = birlestir(nedenler, satirlar, sonuc, ilerleme);
            if (!sonucuYaz(db, tablo, yazilan, satirlar, nedenIdleri, e))
                return false;
            sonuc->silinen = nedenIdleri;
            return true;
        },
        &e);
    if (!ok) {
        *sonuc = NedenKoduSonucu();
        return hataVer(e);
    }
    return true;
}
