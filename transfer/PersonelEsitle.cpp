#include "transfer/PersonelEsitle.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

namespace rl {

namespace {

// A terminal user as the sync finds it.
struct Kullanici {
    qint64 id = 0;
    QString kartNo;
};

// One row of the personnel table.
struct PersonelSatiri {
    QString numara;
    QString kart;
    QString adi;
    QString soyadi;
};

qint64 sayi64(const QString &metin, qint64 varsayilan)
{
    bool ok = false;
    const qint64 n = metin.toLongLong(&ok);
    return ok ? n : varsayilan;
}

// A field as text; NULL gives an empty text (written as '' like the table's own texts).
QString metin(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("") : v.toString();
}

QString adSoyad(const QString &adi, const QString &soyadi)
{
    const QString a = adi.trimmed(), s = soyadi.trimmed();
    if (a.isEmpty())
        return s.isEmpty() ? QStringLiteral("") : s;
    if (s.isEmpty())
        return a;
    return a + QLatin1Char(' ') + s;
}

// Rows written per transaction: one commit per row would wait for the disk every time.
constexpr int kParti = 250;

} // namespace

DbSettings PersonelBaglantiAyarlari(const tPersonelData &link)
{
    DbSettings s;
    s.host = link.Hostname;
    s.port = link.Port;
    s.database = link.Database;
    s.user = link.UserName;
    s.password = link.Password;
    return s;
}

QString PersonelBaglantiHatasi(const tPersonelData &link)
{
    return link.Hostname + QStringLiteral(" üzerindeki ") + link.Database +
           QStringLiteral(" veritabanına bağlantı kurulamadı.");
}

PersonelEsitleMotoru::PersonelEsitleMotoru(QSqlDatabase cihazDb, tPersonelData link)
    : m_cihazDb(std::move(cihazDb)), m_link(std::move(link))
{}

bool PersonelEsitleMotoru::Esitle(const EsitleSecenekleri &secenek, EsitleSonucu *sonuc, QString *hata,
                                  const std::atomic<bool> *dur, const Ilerleme &ilerleme)
{
    EsitleSonucu s;
    auto basarisiz = [&](const QString &metin) {
        if (hata)
            *hata = metin;
        if (sonuc)
            *sonuc = s;
        return false;
    };
    // Names from the settings go into the SQL text: only plain identifiers, back-quoted.
    for (const QString &ad : {m_link.Tablo, m_link.PersonelNoAlan, m_link.KartNoAlan})
        if (!Db::isSafeIdentifier(ad))
            return basarisiz(QStringLiteral("Personel tablosu ayarlarındaki \"%1\" adı geçersiz: yalnızca harf, "
                                            "rakam ve alt çizgi kullanılabilir.")
                                 .arg(ad));

    // The personnel table, read whole over the sync's own connection.
    QVector<PersonelSatiri> satirlar;
    {
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("PersonelEsitle%1").arg(++sayac);
        QString baglantiHatasi;
        if (!Db::open(ad, PersonelBaglantiAyarlari(m_link), &baglantiHatasi)) {
            Db::close(ad);
            return basarisiz(PersonelBaglantiHatasi(m_link));
        }
        QString okumaHatasi;
        {
            QSqlQuery q(Db::connection(ad));
            const QString sql = QStringLiteral("Select %1, %2, Adi, Soyadi from %3 order by %1 ")
                                    .arg(Db::quoteIdentifier(m_link.PersonelNoAlan),
                                         Db::quoteIdentifier(m_link.KartNoAlan), Db::quoteIdentifier(m_link.Tablo));
            if (Db::run(Db::connection(ad), &q, sql, {}, &okumaHatasi))
                while (q.next())
                    satirlar.append({metin(q.value(0)), metin(q.value(1)), metin(q.value(2)), metin(q.value(3))});
        }
        Db::close(ad);
        if (!okumaHatasi.isEmpty())
            return basarisiz(okumaHatasi);
    }
    s.okunan = int(satirlar.size());

    // The users there are, by number (the first by id where a number repeats).
    QHash<qint64, Kullanici> kullanicilar;
    {
        QSqlQuery q(m_cihazDb);
        QString okumaHatasi;
        if (!Db::run(m_cihazDb, &q, QStringLiteral("select id, PersonelNo, KartNo from cihaz_personel order by id"), {},
                     &okumaHatasi))
            return basarisiz(okumaHatasi);
        while (q.next()) {
            const qint64 no = q.value(1).toLongLong();
            if (!kullanicilar.contains(no))
                kullanicilar.insert(no, {q.value(0).toLongLong(), q.value(2).toString()});
        }
    }

    const bool kartKoru = secenek.kartlar && secenek.kartVarsaDegistirme;
    const qint64 toplam = satirlar.size();
    for (qint64 bas = 0; bas < toplam; bas += kParti) {
        if (dur && dur->load())
            break;
        const qint64 son = std::min(toplam, bas + kParti);
        QString yazmaHatasi;
        QHash<qint64, Kullanici> yeniKullanicilar;
        EsitleSonucu ara;
        const bool yazildi = Db::transaction(
            m_cihazDb,
            [&](QString *e) {
                // A retried batch starts again from the same users.
                yeniKullanicilar = kullanicilar;
                ara = s;
                QSqlQuery q(m_cihazDb);
                for (qint64 i = bas; i < son; ++i) {
                    const PersonelSatiri &p = satirlar[i];
                    const qint64 numara = sayi64(p.numara, -1);
                    if (numara <= 0) {
                        ++ara.atlanan;
                        continue;
                    }
                    const QString ad = adSoyad(p.adi, p.soyadi);
                    const auto it = yeniKullanicilar.constFind(numara);
                    if (it == yeniKullanicilar.constEnd()) {
                        if (!secenek.ekle)
                            continue;
                        // Empty texts, not NULL, for what is not copied.
                        const QString kart = secenek.kartlar ? p.kart : QStringLiteral("");
                        if (!Db::run(
                                m_cihazDb, &q,
                                QStringLiteral("insert into cihaz_personel (PersonelNo, isim, Yetki, KartNo, Sifre, "
                                               "IzinDurum, Secim, GrupNo) Values(?, ?, '0', ?, '0', '1', '0', '1')"),
                                {numara, secenek.isimler ? ad : QStringLiteral(""), kart}, e))
                            return false;
                        yeniKullanicilar.insert(numara, {q.lastInsertId().toLongLong(), kart});
                        ++ara.eklenen;
                        continue;
                    }
                    if (!secenek.isimler && !secenek.kartlar)
                        continue;
                    QString kart = p.kart;
                    if (kartKoru && sayi64(it->kartNo, 0) > 0)
                        kart = it->kartNo;
                    QStringList parcalar;
                    QVariantList degerler;
                    if (secenek.isimler) {
                        parcalar << QStringLiteral("isim=?");
                        degerler << ad;
                    }
                    if (secenek.kartlar) {
                        parcalar << QStringLiteral("KartNo=?");
                        degerler << kart;
                    }
                    degerler << it->id;
                    if (!Db::run(m_cihazDb, &q,
                                 QStringLiteral("Update cihaz_personel set %1 where id=?")
                                     .arg(parcalar.join(QStringLiteral(", "))),
                                 degerler, e))
                        return false;
                    if (secenek.kartlar)
                        yeniKullanicilar[numara].kartNo = kart;
                    ++ara.guncellenen;
                }
                return true;
            },
            &yazmaHatasi);
        if (!yazildi)
            return basarisiz(yazmaHatasi);
        kullanicilar = std::move(yeniKullanicilar);
        s = ara;
        if (ilerleme)
            ilerleme(son, toplam);
    }
    if (sonuc)
        *sonuc = s;
    return true;
}

} // namespace rl
