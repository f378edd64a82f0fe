/*
 * Carries out the rounding tab's database actions on a rounding set: inserting generated rows,
 * copying a set with its rows, and deleting all rows of a set. Generating the rows and refusing
 * bad input are left to YuvarlamaSaatleriUret; the code here only turns the rows into statements.
 */
#include "attendance/PuantajYuvarlamaKayit.h"

#include "attendance/PuantajYuvarlama.h"
#include "platform/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Puantaj {

bool YuvarlamaSaatleriEkle(QSqlDatabase db, int setId, int baslaDakika, int bitisDakika, const QString &periyot,
                           const QString &yuvarlamaDakikasi, QString *mesaj, QString *hata)
{
    const auto satirlar = YuvarlamaSaatleriUret(baslaDakika, bitisDakika, periyot, yuvarlamaDakikasi, mesaj);
    // No rows means a refusal, with `mesaj` filled, rather than a database error, so true is
    // returned and nothing is run.
    if (satirlar.isEmpty())
        return true;
    // All rows go in one statement with four bound values per row. For example, three rows give
    // "(?,?,?,?),(?,?,?,?),(?,?,?,?)" and twelve values.
    QString sql = QStringLiteral("insert into yuvarlama_saatler (YuvarlamaId, Basla, Bitis, SonucSaat) values ");
    QVariantList baglar;
    for (int i = 0; i < satirlar.size(); ++i) {
        sql += i ? QStringLiteral(",(?,?,?,?)") : QStringLiteral("(?,?,?,?)");
        baglar << setId << satirlar[i].basla << satirlar[i].bitis << satirlar[i].sonucSaat;
    }
    return Db::exec(db, sql, baglar, hata);
}

bool YuvarlamaKopyala(QSqlDatabase db, int setId, int *yeniId, QString *hata)
{
    // The set and its rows together or not at all: never a copy without its rows.
    int id = 0;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            QSqlQuery q(db);
            if (!Db::exec(db,
                          QStringLiteral("insert into yuvarlamalar (Adi) select concat(Adi, ' Yeni') from yuvarlamalar "
                                         "where id=?"),
                          {setId}, e, &q))
                return false;
            // No affected row means `setId` named no set. That is returned as an error so the
            // transaction does not keep anything.
            id = q.lastInsertId().toInt();
            if (q.numRowsAffected() != 1 || id <= 0) {
                if (e)
                    *e = QStringLiteral("Yuvarlama bulunamadı");
                return false;
            }
            // The old set's rows are copied under the new id in their id order, by a single
            // insert-select.
            return Db::exec(db,
                            QStringLiteral("Insert Into yuvarlama_saatler (YuvarlamaID, Basla, Bitis, SonucSaat) Select "
                                           "?, Basla, Bitis, SonucSaat From yuvarlama_saatler Where YuvarlamaId = ? "
                                           "order by id"),
                            {id, setId}, e);
        },
        hata);
    // `yeniId` is written only when the transaction succeeded.
    if (ok && yeniId)
        *yeniId = id;
    return ok;
}

bool YuvarlamaSaatleriniSil(QSqlDatabase db, int setId, QString *hata)
{
    return Db::exec(db, QStringLiteral("Delete from yuvarlama_saatler where YuvarlamaID=?"), {setId}, hata);
}

} // namespace Puantaj
