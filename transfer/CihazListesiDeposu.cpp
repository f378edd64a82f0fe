/*
 * Supplies the field values a new row of the terminal list starts with, derived from the table's
 * highest number and highest letter, and two reset statements the settings window runs outside row
 * editing. Each method runs its SQL through Db on the stored connection and returns false, with
 * the error text in `hata`, when a statement fails.
 */
#include "transfer/CihazListesiDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>

namespace rl {

QString SonrakiCihazHarfi(const QString &enYuksek)
{
    // An empty string, which is what a NULL result from an empty table converts to, starts the
    // sequence at "A".
    if (enYuksek.isEmpty())
        return QStringLiteral("A");
    // Only the first character counts: "B7" gives "C".
    const QChar c = enYuksek.at(0);
    if (c == QLatin1Char('Z'))
        return QStringLiteral("0");
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Y')))
        return QString(QChar(c.unicode() + 1));
    return QStringLiteral("A");
}

bool CihazListesiDeposu::YeniCihazDegerleri(QVariantMap *d, QString *hata)
{
    QSqlQuery q;
    // The highest number and the highest letter by character code (letters above digits, ":"
    // above "9"), whatever the table's collation says of punctuation.
    if (!Db::exec(m_db,
                  QStringLiteral("select (select max(CihazNo) from cihaz_liste), "
                                 "(select CihazHarf from cihaz_liste order by cast(CihazHarf as binary) desc limit 1)"),
                  {}, hata, &q) ||
        !q.next())
        return false;
    // An empty table gives a NULL max, so the first terminal is numbered 1. With CihazNo 4 the
    // highest, the new one is 5 and is named "Cihaz5".
    const int no = q.value(0).isNull() ? 1 : q.value(0).toInt() + 1;
    // Cleared first so the map holds only these keys and nothing the caller left in it.
    d->clear();
    d->insert(QStringLiteral("AktarimdaGoster"), 1);
    d->insert(QStringLiteral("CihazNo"), no);
    d->insert(QStringLiteral("CihazHarf"), SonrakiCihazHarfi(q.value(1).toString()));
    d->insert(QStringLiteral("Cihazadi"), QStringLiteral("Cihaz%1").arg(no));
    d->insert(QStringLiteral("CihazTipi"), 1);
    d->insert(QStringLiteral("baglantitipi"), 1);
    d->insert(QStringLiteral("makineno"), 1);
    d->insert(QStringLiteral("portno"), 1);
    d->insert(QStringLiteral("baudrate"), 115200);
    d->insert(QStringLiteral("ipadres"), QStringLiteral("192.168.1.201"));
    d->insert(QStringLiteral("ipport"), 4370);
    d->insert(QStringLiteral("parola"), QString());
    d->insert(QStringLiteral("giris_cikis"), 0);
    d->insert(QStringLiteral("durum"), 0);
    d->insert(QStringLiteral("baglan"), 1);
    d->insert(QStringLiteral("IslemDurum"), QString());
    d->insert(QStringLiteral("BaglantiBilgisi"), QString());
    d->insert(QStringLiteral("TransferDurum"), 0);
    d->insert(QStringLiteral("BaglantiDurum"), 0);
    return true;
}

bool CihazListesiDeposu::IslemDurumlariniTemizle(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("update cihaz_liste set IslemDurum=''"), {}, hata);
}

bool CihazListesiDeposu::KullaniciSecimleriniTemizle(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("Update cihaz_personel set secim=0"), {}, hata);
}

} // namespace rl
