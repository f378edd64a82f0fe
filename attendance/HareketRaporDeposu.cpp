/*
 * Computes the Monday-based weeks, the person list query and the filter conditions for the
 * movement report screen, plus the path of its script. The week functions all rest on
 * pazartesidenBeri, and Filtreler turns the boxes' values into parameterized conditions on the
 * person list that PersonelSql builds.
 */
#include "attendance/HareketRaporDeposu.h"

#include "core/GrupYetkisi.h"
#include "platform/db/Database.h"
#include "platform/db/SqlScript.h"
#include "platform/files/ProgramFolder.h"

#include <QSqlQuery>

namespace HareketRaporDeposu {

namespace {

// Days since the Monday of the week (Monday 0 .. Sunday 6).
int pazartesidenBeri(const QDate &gun)
{
    // Sunday = 1 .. Saturday = 7, as the week arithmetic counts.
    const int haftaGunu = gun.dayOfWeek() % 7 + 1;
    // Qt's dayOfWeek gives Monday as 1, so haftaGunu is 2 for Monday and 1 for Sunday. Then
    // (2+5)%7 = 0 for Monday, and (1+5)%7 = 6 for Sunday.
    return (haftaGunu + 5) % 7;
}

} // namespace

QDate HaftaBasi(const QDate &gun)
{
    return gun.addDays(-pazartesidenBeri(gun));
}

QDate OncekiHafta(const QDate &baslangic, const QDate &bugun)
{
    const QDate d = baslangic.isValid() ? baslangic : bugun;
    // For a Wednesday (offset 2) this goes back 9 days, to the Monday of the week before. A start
    // that is not itself a Monday is still snapped.
    return d.addDays(-7 - pazartesidenBeri(d));
}

QDate SonrakiHafta(const QDate &baslangic, const QDate &bugun)
{
    const QDate d = baslangic.isValid() ? baslangic : bugun;
    // For a Wednesday this goes forward 5 days, to the next Monday.
    return d.addDays(7 - pazartesidenBeri(d));
}

QString PersonelSql()
{
    // A derived table, so that the grid reads the persons' keys first and the rows it shows by key.
    return QStringLiteral("select * from (%1) x order by KartNo, ID")
        .arg(Db::addCondition(QStringLiteral("select ID, KartNo, KartNo2, SicilNo, Adi, Soyadi, HesapGrupKodu, Kurum, "
                                             "Departman, Bolum, AltBolum1, AltBolum2, AltBolum3 from personel"),
                              GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor)));
}

bool KodListesi(QSqlDatabase db, const QString &tablo, QList<QPair<int, QString>> *kodlar, QString *hata)
{
    // The list is cleared first, so any failure leaves it empty.
    kodlar->clear();
    // The table name is put into the SQL text itself, so it must pass this check before it is
    // quoted and used.
    if (!Db::isSafeIdentifier(tablo)) {
        if (hata)
            *hata = QStringLiteral("Geçersiz tablo adı: ") + tablo;
        return false;
    }
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select ID, Adi from %1 order by Adi").arg(Db::quoteIdentifier(tablo)), {},
                 hata))
        return false;
    while (q.next())
        kodlar->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

QList<DatasetModel::SqlFilter> Filtreler(const Filtre &f)
{
    QList<DatasetModel::SqlFilter> l;
    const std::pair<int, const char *> kutular[] = {
        {f.sirket, "Kurum"}, {f.departman, "Departman"}, {f.bolum, "Bolum"}, {f.digerKod, "AltBolum1"}};
    for (const auto &[deger, alan] : kutular) {
        // Zero means nothing is chosen; Tumu (10000) and Ayirici (10001) are the two fixed
        // entries. None of these adds a condition.
        if (deger <= 0 || deger >= Tumu)
            continue;
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::Condition;
        s.condition = Db::quoteIdentifier(QLatin1String(alan)) + QStringLiteral(" = ?");
        s.values = {deger};
        l << s;
    }
    if (!f.arama.trimmed().isEmpty()) {
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::Condition;
        s.condition = QStringLiteral("(`KartNo` LIKE ? OR `KartNo2` LIKE ? OR `Adi` LIKE ? OR `Soyadi` LIKE ?)");
        // Blank text adds no condition, but the pattern keeps the text untrimmed. The same pattern
        // is bound to all four placeholders.
        const QString desen = QLatin1Char('%') + f.arama + QLatin1Char('%');
        s.values = {desen, desen, desen, desen};
        l << s;
    }
    return l;
}

QString BetikYolu(const QString &programKlasoru, const QString &raporAdi)
{
    return ProgramFolder::resolve(programKlasoru, QStringLiteral("Raporlar\\Özel\\") + raporAdi);
}

} // namespace HareketRaporDeposu
