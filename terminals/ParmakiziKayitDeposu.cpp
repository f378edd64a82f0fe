/*
 * Reads and writes a person's stored fingerprint templates, reaching the person by card number
 * through the `cihaz_personel` row whose `PersonelNo` it is. `KisiOku` fills a `ParmakiziKisisi`
 * with that row's id and the fingers stored for one kind. `SablonKaydet` takes that struct back,
 * updates or inserts a template inside one `Db::transaction`, and writes the struct back only when
 * the transaction succeeds. `DurumMetni` only builds the status text shown during a scan.
 */
#include "terminals/ParmakiziKayitDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>

namespace ParmakiziKayitDeposu {

namespace {

// The id of the terminal-user row of a card number, -1 when there is none.
bool KisiId(QSqlDatabase db, int kartNo, qint64 *id, QString *hata)
{
    QSqlQuery q;
    // The lowest `ID` wins when several rows carry the same card number, so every call agrees on
    // one row.
    if (!Db::run(db, &q, QStringLiteral("select ID from cihaz_personel where PersonelNo=? order by ID limit 1"),
                 {kartNo}, hata))
        return false;
    *id = q.next() ? q.value(0).toLongLong() : -1;
    return true;
}

} // namespace

bool KisiOku(QSqlDatabase db, int kartNo, int tip, ParmakiziKisisi *kisi, QString *hata)
{
    ParmakiziKisisi k;
    // A card number of 0 or below leaves the default struct: id -1, `satirYok` false and no
    // fingers marked.
    if (kartNo > 0) {
        if (!KisiId(db, kartNo, &k.id, hata))
            return false;
        k.satirYok = k.id < 0;
        if (k.id >= 0) {
            QSqlQuery q;
            if (!Db::run(db, &q,
                         QStringLiteral("select ParmakNo from cihaz_parmakizi where PersonelID=? and ParmakTip=? "
                                        "and ParmakNo between 0 and 9"),
                         {k.id, tip}, hata))
                return false;
            // The `between 0 and 9` filter keeps every index inside the ten-entry `kayitli` array.
            while (q.next())
                k.kayitli[q.value(0).toInt()] = true;
        }
    }
    *kisi = k;
    return true;
}

bool SablonKaydet(QSqlDatabase db, int kartNo, int parmak, int tip, const QString &metin, ParmakiziKisisi *kisi,
                  QString *hata)
{
    if (parmak < 0 || parmak > 9) {
        if (hata)
            *hata = QStringLiteral("Parmak seçilmedi.");
        return false;
    }
    ParmakiziKisisi k = *kisi;
    const bool tamam = Db::transaction(
        db,
        [&](QString *e) {
            // The copy is taken again inside the body, so each run of the body starts from the
            // caller's state; `*kisi` itself is written only after success.
            k = *kisi;
            if (k.kayitli[parmak])
                return Db::exec(db,
                                QStringLiteral("update cihaz_parmakizi set Parmakizi=? where PersonelID=? and "
                                               "ParmakNo=? and ParmakTip=?"),
                                {metin, k.id, parmak, tip}, e);
            if (k.satirYok) {
                // Another program may have made the row since the screen looked.
                if (!KisiId(db, kartNo, &k.id, e))
                    return false;
                // The insert runs only when the fresh lookup still finds no row, so a row made
                // meanwhile is reused rather than duplicated.
                if (k.id < 0 &&
                    !Db::exec(db,
                              QStringLiteral("insert into cihaz_personel (PersonelNo, isim, Yetki, KartNo, Sifre, "
                                             "IzinDurum, Secim, Parmakizi, Yuz, GrupNo) values (?, '', '0', '', '0', "
                                             "'1', '1', '0', '0', '1')"),
                              {kartNo}, e))
                    return false;
                k.satirYok = false;
            }
            // The id is read again after a possible insert, and also when the row already existed,
            // so the template hangs on the row as it is now.
            if (!KisiId(db, kartNo, &k.id, e))
                return false;
            if (k.id < 0) {
                // Nothing to hang the template on: saying so beats a success that stored nothing.
                *e = QStringLiteral("Kart numarası %1 olan cihaz personeli kaydı bulunamadı; parmak izi "
                                    "kaydedilmedi.")
                         .arg(kartNo);
                return false;
            }
            return Db::exec(db,
                            QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi, "
                                           "PersonelNo) values (?, ?, ?, ?, '0')"),
                            {k.id, parmak, tip, metin}, e);
        },
        hata);
    if (!tamam)
        return false;
    k.kayitli[parmak] = true;
    *kisi = k;
    return true;
}

QString DurumMetni(int kalanArtiBir, int kalite)
{
    // `kalanArtiBir` 3 gives "2 kere daha", while 1 or anything below 2 reports the enrolment as
    // complete.
    QString metin = kalanArtiBir < 2 ? QStringLiteral("Kayıt tamamlandı.")
                                     : QStringLiteral("Kayıt Durumu: %1 kere \ndaha parmak okut").arg(kalanArtiBir - 1);
    if (kalite != 0)
        metin += QStringLiteral("\nParmak izi kalitesi iyi değil");
    return metin;
}

} // namespace ParmakiziKayitDeposu
