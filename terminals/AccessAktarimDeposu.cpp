/*
 * Reads the allowed door passes, copies them into the transfer table in batches and marks each
 * copied pass, counting what was selected, copied and skipped. Kontrol validates the request
 * before Aktar runs it. Aktar first reads all selected passes into memory, then checks whether the
 * target table has an OnayTipi column, then copies batch by batch. Each batch runs in a
 * transaction that holds both the insert and the marking update. If a batch fails for a reason
 * other than the cluster state, its passes are retried one at a time.
 */
#include "terminals/AccessAktarimDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QVector>
#include <algorithm>

namespace AccessAktarimDeposu {

namespace {

// Batch size for copying. For example, 1203 passes copy as [0,500), [500,1000) and [1000,1203),
// and progress reports 500, 1000 and then 1203 out of 1203.
constexpr int kGrup = 500; // passes copied per transaction

struct Gecis {
    qint64 id = 0;
    QString KartNo, Tarih, Saat;
    qint64 CihazNo = 0;
    int GCDurum = 0;
    int OnayTipi = 0;
};

} // namespace

QString Kontrol(const Istek &istek)
{
    // The plain mode selects by the Aktarildi flag, so its dates are not used and are never
    // checked.
    if (!istek.yedektenYukle)
        return {};
    if (!istek.tarihinden.isValid() || !istek.tarihine.isValid())
        return QStringLiteral("Başlangıç ve Bitiş tarihi boş bırakılamaz.");
    if (istek.tarihine < istek.tarihinden)
        return QStringLiteral("Başlangıç tarihi Bitiş tarihinden büyük olamaz.");
    return {};
}

bool Aktar(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata,
           const std::function<bool(int, int)> &ilerleme)
{
    Sonuc s;
    // An empty table name is refused before anything is read, and sonuc is left untouched.
    if (istek.transferTablosu.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    // In backup mode the date range is bound to the two placeholders. The plain mode has no
    // placeholders, so its bind list is empty.
    const QString kosul = istek.yedektenYukle ? QStringLiteral("(h.Tarih between ? and ?) and (h.GirisIzin = 1)")
                                              : QStringLiteral("(h.Aktarildi = 0) and (h.GirisIzin = 1)");
    const QVariantList binds = istek.yedektenYukle ? QVariantList{istek.tarihinden, istek.tarihine} : QVariantList{};
    // Passes the door side committed through another node of a cluster are copied too.
    if (!Db::awaitCluster(db, hata))
        return false;
    // The rows are sorted by date, time, direction and then id, so passes are copied in the order
    // they happened.
    QSqlQuery q(db);
    if (!Db::exec(db,
                  QStringLiteral("select p.KartNo, h.ID, DATE_FORMAT(h.Tarih, '%Y/%m/%d'), "
                                 "coalesce(TIME_FORMAT(h.Saat, '%H:%i:%s'), '00:00:00'), coalesce(h.CihazID, 0), "
                                 "coalesce(h.GirisCikisDurum, 0), coalesce(h.GecisTip, 0) "
                                 "from access_hareketler as h inner join personel as p on p.ID=h.PersonelID "
                                 "where %1 order by h.Tarih, h.Saat, h.GirisCikisDurum, h.ID")
                      .arg(kosul),
                  binds, hata, &q))
        return false;
    QVector<Gecis> gecisler;
    // GirisCikisDurum % 2 maps 1 (entry) to 1 and 2 (exit) to 0. A missing direction is coalesced
    // to 0 and also gives 0.
    while (q.next())
        gecisler.push_back(Gecis{q.value(1).toLongLong(), q.value(0).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toLongLong(), q.value(5).toInt() % 2,
                                 q.value(6).toInt()});
    // The result set is released before the same connection runs the insert and update statements.
    q.finish();
    s.secilen = int(gecisler.size());

    // A transfer table of the transfer program's own database may lack the verification column.
    QString tablo = istek.transferTablosu, vt;
    // The schema is whatever comes before the last dot, with backticks removed. For example,
    // "`db`.transfertable" gives "db". Without a dot, or with a leading dot, vt stays empty and
    // the query falls back to the connection's current database.
    if (const int nokta = tablo.lastIndexOf(QLatin1Char('.')); nokta > 0)
        vt = tablo.left(nokta).remove(QLatin1Char('`'));
    const bool onayTipi =
        Db::scalar(db,
                   QStringLiteral("select count(*) from information_schema.columns where table_schema="
                                  "coalesce(nullif(?, ''), database()) and table_name='transfertable' and "
                                  "column_name='OnayTipi'"),
                   {vt})
            .toInt() > 0;
    // The column order must match the order in which kopyala appends values to each row.
    QStringList kolonlar{QStringLiteral("KartNo"),  QStringLiteral("Tarih"),   QStringLiteral("Saat"),
                         QStringLiteral("CihazNo"), QStringLiteral("GCDurum"), QStringLiteral("NedenKodu"),
                         QStringLiteral("HataNo")};
    if (onayTipi)
        kolonlar << QStringLiteral("OnayTipi");

    // Copies passes [bas, son) and marks them, all or none.
    const auto kopyala = [&](int bas, int son, QString *e) {
        Db::BulkRows satirlar(kolonlar);
        QList<qint64> idler;
        for (int i = bas; i < son; ++i) {
            const Gecis &g = gecisler[i];
            satirlar.text(g.KartNo).text(g.Tarih).text(g.Saat).number(g.CihazNo).number(g.GCDurum);
            // NedenKodu and HataNo are always written as "0".
            satirlar.text(QStringLiteral("0")).text(QStringLiteral("0"));
            if (onayTipi)
                satirlar.number(g.OnayTipi);
            satirlar.endRow();
            idler << g.id;
        }
        return Db::transaction(
            db,
            [&](QString *e2) {
                return Db::insertRows(db, istek.transferTablosu, satirlar, QString(), e2) &&
                       Db::exec(db,
                                QStringLiteral("update access_hareketler set Aktarildi=1 where id in (%1)")
                                    .arg(Db::idList(idler)),
                                {}, e2);
            },
            e);
    };
    // The passes are already in memory, so a batch that fails does not change which passes the
    // later batches copy.
    for (int i = 0; i < gecisler.size(); i += kGrup) {
        const int son = std::min<int>(i + kGrup, gecisler.size());
        QString e;
        if (kopyala(i, son, &e)) {
            s.aktarilan += son - i;
        } else if (Db::lastFailureWasClusterState(db)) {
            // The cluster did not come back within the time-out: no pass would copy now.
            if (sonuc)
                *sonuc = s;
            if (hata)
                *hata = e;
            return false;
        } else {
            // One by one, so that only the passes that cannot be copied are left behind.
            for (int j = i; j < son; ++j)
                kopyala(j, j + 1, &e) ? ++s.aktarilan : ++s.atlanan;
        }
        // A false from ilerleme ends the loop and Aktar still returns true. The passes not yet
        // reached stay unmarked for the next run.
        if (ilerleme && !ilerleme(son, s.secilen))
            break;
    }
    if (sonuc)
        *sonuc = s;
    return true;
}

} // namespace AccessAktarimDeposu
