#include "transfer/PersonelVeritabaniSecimDeposu.h"

#include "platform/db/Database.h"

namespace rl {

namespace {
const char *const kKodSutunlari[KodListesiSayisi] = {"HesapGrupKodu", "Kurum",     "Departman", "Bolum",
                                                     "AltBolum1",     "AltBolum2", "AltBolum3"};
const char *const kKodTablolari[KodListesiSayisi] = {"PuantajGruplari", "Sirketler", "Departmanlar", "Bolumler",
                                                     "DigerKod1",       "DigerKod2", "DigerKod3"};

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
    QList<DatasetModel::SqlFilter> l;
    const QString kartindan = f.kartindan.trimmed(), kartina = f.kartina.trimmed();
    if (!kartindan.isEmpty() && !kartina.isEmpty()) {
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::Condition;
        s.condition = QStringLiteral("(`kartno` >= ? AND `kartno` <= ?)");
        s.values = {kartindan, kartina};
        l << s;
    }
    for (int i = 0; i < KodListesiSayisi; ++i) {
        if (f.kodlar[i].isEmpty())
            continue;
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::OneOf;
        s.expression = Db::quoteIdentifier(QString::fromLatin1(kKodSutunlari[i]));
        for (qint64 id : f.kodlar[i])
            s.values << id;
        l << s;
    }
    if (!f.ara.trimmed().isEmpty()) {
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::Condition;
        s.condition = QStringLiteral("(`KartNo` LIKE ? OR `Adi` LIKE ? OR `Soyadi` LIKE ?)");
        const QString desen = QLatin1Char('%') + Db::likeLiteral(f.ara) + QLatin1Char('%');
        s.values = {desen, desen, desen};
        l << s;
    }
    if (!f.seciliKartlar.isEmpty()) {
        DatasetModel::SqlFilter s;
        s.kind = DatasetModel::SqlFilter::OneOf;
        s.expression = QStringLiteral("`kartno`");
        for (const QString &k : f.seciliKartlar)
            s.values << k;
        l << s;
    }
    return l;
}

QString PersonelVeritabaniSecimDeposu::SecilenListe(int secimTipi, DatasetModel &kisiler)
{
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
        const QString ad = i == HesapGrubu ? QStringLiteral("GrupAdi") : QStringLiteral("Adi");
        if (!Db::run(m_db, &q,
                     QStringLiteral("select id, %1 from %2 order by id").arg(ad, QString::fromLatin1(kKodTablolari[i])),
                     {}, hata))
            return false;
        auto &liste = (*listeler)[i];
        liste.clear();
        while (q.next())
            liste.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    return true;
}

} // namespace rl
