/*
 * Supplies the SQL behind the personnel picker. This is a fixed query over `personel`, and a
 * filter list that combines the card range, seven code columns, the search text and an optional
 * set of selected cards. It also builds the comma-joined answer read back from the dataset and
 * reads the seven code lists from their own tables. The two name arrays are indexed by
 * PersonelKodListesi, so their order has to match that enum.
 */
#include "transfer/PersonelVeritabaniSecimDeposu.h"

#include "platform/db/Database.h"
#include "platform/db/KisiFiltresi.h"

namespace rl {

namespace {
// Entry i is the `personel` column that code list i filters.
const char *const kKodSutunlari[KodListesiSayisi] = {"HesapGrupKodu", "Kurum",     "Departman", "Bolum",
                                                     "AltBolum1",     "AltBolum2", "AltBolum3"};
// Entry i is the table that code list i is read from, and its order matches kKodSutunlari.
const char *const kKodTablolari[KodListesiSayisi] = {"PuantajGruplari", "Sirketler", "Departmanlar", "Bolumler",
                                                     "DigerKod1",       "DigerKod2", "DigerKod3"};

// Parses the trimmed text: " 42 " gives 42, while null, empty or "A12" gives 0.
qint64 tamSayi(const QVariant &v)
{
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
} // namespace

QString PersonelVeritabaniSecimDeposu::PersonelSql()
{
    return QStringLiteral("select ID, KartNo, Adi, Soyadi, KartNo2, SicilNo, HesapGrupKodu, Kurum, Departman, Bolum, "
                          "AltBolum1, AltBolum2, AltBolum3 from personel order by kartno, ID");
}

QList<DatasetModel::SqlFilter> PersonelVeritabaniSecimDeposu::Filtreler(const PersonelSecimFiltresi &f)
{
    QList<DatasetModel::SqlFilter> l = KisiFiltresi::KartArasi(f.kartindan.trimmed(), f.kartina.trimmed());
    for (int i = 0; i < KodListesiSayisi; ++i)
        l << KisiFiltresi::Kodlar(QString::fromLatin1(kKodSutunlari[i]), f.kodlar[i]);
    l << KisiFiltresi::Arama(f.ara);
    if (!f.seciliKartlar.isEmpty()) {
        QVariantList kartlar;
        for (const QString &k : f.seciliKartlar)
            kartlar << k;
        // All filters apply together, so the selected cards only narrow the rows the other
        // conditions already let through.
        l << KisiFiltresi::BirindenBiri(QStringLiteral("`kartno`"), kartlar);
    }
    return l;
}

QString PersonelVeritabaniSecimDeposu::SecilenListe(int secimTipi, DatasetModel &kisiler)
{
    // Fetches every row first, so recordCount covers the whole result and not just the rows
    // fetched so far.
    kisiler.fetchAll();
    const QString alan = secimTipi == 1 ? QStringLiteral("KartNo") : QStringLiteral("ID");
    QStringList l;
    l.reserve(kisiler.recordCount());
    for (int r = 0; r < kisiler.recordCount(); ++r)
        l << QString::number(tamSayi(kisiler.value(r, alan)));
    return l.join(QLatin1Char(','));
}

bool PersonelVeritabaniSecimDeposu::KodListeleriniOku(KodListeleri *listeler, QString *hata)
{
    for (int i = 0; i < KodListesiSayisi; ++i) {
        QSqlQuery q(m_db);
        // The work group table names its rows in GrupAdi, and the other six tables use Adi.
        const QString ad = i == HesapGrubu ? QStringLiteral("GrupAdi") : QStringLiteral("Adi");
        if (!Db::run(m_db, &q,
                     QStringLiteral("select id, %1 from %2 order by id").arg(ad, QString::fromLatin1(kKodTablolari[i])),
                     {}, hata))
            return false;
        auto &liste = (*listeler)[i];
        // A failure part-way returns at once: earlier lists stay filled and later ones stay
        // untouched.
        liste.clear();
        while (q.next())
            liste.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    return true;
}

} // namespace rl
