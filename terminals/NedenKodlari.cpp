#include "terminals/NedenKodlari.h"

#include "platform/db/Database.h"
#include "terminals/TransferKaydiIsle.h"

#include <QDate>
#include <QList>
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
    {
        QSqlQuery q(db);
        if (!Db::exec(db,
                      QStringLiteral("select t.id as id,  t.KartNo, t.Tarih, t.Saat, t.CihazNo, t.GCDurum, "
                                     "t.NedenKodu, t.HataNo, n.NedenKodu as Neden_Kodu, n.TatilID from %1 as t "
                                     "inner join nedenkodlari as n on n.NedenKodu = t.KartNo order by t.CihazNo, "
                                     "t.Tarih, t.Saat, t.id ")
                          .arg(tablo),
                      {}, &e, &q))
            return hataVer(e);
        while (q.next()) {
            NedenSatiri n;
            n.id = q.value(0).toLongLong();
            n.gun = gunSirasi(q.value(2).toString());
            n.dakika = dakikasi(q.value(3).toString());
            n.NedenKodu = q.value(8).toLongLong();
            n.TatilID = q.value(9).toLongLong();
            nedenler << n;
        }
    }
    if (nedenler.isEmpty())
        return true;

    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // A run repeated after a lock conflict counts from the start.
            *sonuc = NedenKoduSonucu();
            QSqlQuery q;
            for (const NedenSatiri &n : nedenler) {
                // The next row as it stands now: an earlier reason row may have changed or removed it.
                if (!Db::exec(db,
                              QStringLiteral("select id, Tarih, Saat, NedenKodu from %1 where id>? order by id limit 1")
                                  .arg(tablo),
                              {n.id}, e, &q))
                    return false;
                if (q.next()) {
                    const qint64 sonraki = q.value(0).toLongLong();
                    const qint64 gun = gunSirasi(q.value(1).toString());
                    const int dakika = dakikasi(q.value(2).toString());
                    const bool birles = n.gun >= 0 && n.dakika >= 0 && gun >= 0 && dakika >= 0 && gun == n.gun &&
                                        (dakika == n.dakika || dakika == n.dakika + 1) && kodYok(q.value(3).toString());
                    q.finish();
                    if (birles) {
                        if (!Db::exec(db, QStringLiteral("Update %1 Set NedenKodu=? WHERE id=?").arg(tablo),
                                      {QString::number(n.NedenKodu), sonraki}, e))
                            return false;
                        ++sonuc->birlesen;
                    }
                }
                q.finish();
                if (!Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(tablo), {n.id}, e))
                    return false;
                ++sonuc->islenen;
                if (ilerleme)
                    ilerleme(sonuc->islenen, int(nedenler.size()));
            }
            return true;
        },
        &e);
    if (!ok) {
        *sonuc = NedenKoduSonucu();
        return hataVer(e);
    }
    return true;
}
