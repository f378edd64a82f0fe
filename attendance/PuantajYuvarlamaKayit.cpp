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
    if (satirlar.isEmpty())
        return true;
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
    QSqlQuery q(db);
    if (!Db::exec(db, QStringLiteral("insert into yuvarlamalar (Adi) select concat(Adi, ' Yeni') from yuvarlamalar where id=?"),
                  {setId}, hata, &q))
        return false;
    const int id = q.lastInsertId().toInt();
    if (id <= 0) {
        if (hata)
            *hata = QStringLiteral("Yuvarlama bulunamadı");
        return false;
    }
    if (yeniId)
        *yeniId = id;
    return Db::exec(db,
                    QStringLiteral("Insert Into yuvarlama_saatler (YuvarlamaID, Basla, Bitis, SonucSaat) Select ?, Basla, "
                                   "Bitis, SonucSaat From yuvarlama_saatler Where YuvarlamaId = ? order by id"),
                    {id, setId}, hata);
}

bool YuvarlamaSaatleriniSil(QSqlDatabase db, int setId, QString *hata)
{
    return Db::exec(db, QStringLiteral("Delete from yuvarlama_saatler where YuvarlamaID=?"), {setId}, hata);
}

} // namespace Puantaj
