#include "transfer/PersonelEsitle.h"

#include "platform/db/BulkLoad.h"

#include <QHash>
#include <QVector>

namespace rl {

namespace {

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

QString adSoyad(const QString &adi, const QString &soyadi)
{
    const QString a = adi.trimmed(), s = soyadi.trimmed();
    if (a.isEmpty())
        return s.isEmpty() ? QStringLiteral("") : s;
    if (s.isEmpty())
        return a;
    return a + QLatin1Char(' ') + s;
}

// A terminal user as the sync leaves it, and as it is stored.
struct Kullanici {
    qint64 id = 0; // 0: added, its id not read
    qint64 numara = 0;
    QString kartNo, isim;
    QString kayitliKart, kayitliIsim; // a null text for NULL
    bool degisti = false;
    bool yazildi = false; // added by an earlier part, its id read only if a later part changes it
};

} // namespace
} // namespace rl
// Moved in memory as they stand when their lists grow, as their texts are.
Q_DECLARE_TYPEINFO(rl::PersonelSatiri, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(rl::Kullanici, Q_RELOCATABLE_TYPE);
namespace rl {
namespace {

// Whether a stored text is already `yeni` (NULL is no text, not even an empty one).
bool ayni(const QString &kayitli, const QString &yeni)
{
    return !kayitli.isNull() && kayitli == yeni;
}

QString metin(const Db::RawRow &r, int i)
{
    return r.isNull(i) ? QString() : r.text(i);
}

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
                                  const std::atomic<bool> *dur, const Ilerleme &ilerleme, qsizetype parti)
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

    // The personnel table, read whole. A link to the server and user of the program's own
    // connection is read there, naming the database; any other link, or one whose read fails
    // there, over a connection of its own, as the window's message about it expects.
    QVector<PersonelSatiri> satirlar;
    auto oku = [&](QSqlDatabase db, const QString &tablo, QString *e) {
        satirlar.clear();
        // A NULL field reads as an empty text, as the table's own texts.
        return Db::readRows(
            db,
            QStringLiteral("Select %1, %2, Adi, Soyadi from %3 order by %1 ")
                .arg(Db::quoteIdentifier(m_link.PersonelNoAlan), Db::quoteIdentifier(m_link.KartNoAlan), tablo),
            {},
            [&](const Db::RawRow &r) {
                satirlar.append({r.text(0), r.text(1), r.text(2), r.text(3)});
            },
            e);
    };
    const DbSettings baglanti = PersonelBaglantiAyarlari(m_link), cihaz = Db::settingsOf(m_cihazDb);
    const bool ayniSunucu = baglanti.host == cihaz.host && baglanti.port == cihaz.port && baglanti.user == cihaz.user &&
                            baglanti.password == cihaz.password && Db::isSafeIdentifier(baglanti.database);
    QString okumaHatasi;
    if (!ayniSunucu ||
        !oku(m_cihazDb, Db::quoteIdentifier(baglanti.database) + QLatin1Char('.') + Db::quoteIdentifier(m_link.Tablo),
             &okumaHatasi)) {
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("PersonelEsitle%1").arg(++sayac);
        if (!Db::open(ad, baglanti, &okumaHatasi)) {
            Db::close(ad);
            return basarisiz(PersonelBaglantiHatasi(m_link));
        }
        const bool okundu = oku(Db::connection(ad), Db::quoteIdentifier(m_link.Tablo), &okumaHatasi);
        Db::close(ad);
        if (!okundu)
            return basarisiz(okumaHatasi);
    }
    s.okunan = int(satirlar.size());

    // The users there are, by number (the first by id where a number repeats).
    QVector<Kullanici> kullanicilar;
    QHash<qint64, qsizetype> numaralar;
    {
        QString okumaHatasi;
        if (!Db::readRows(
                m_cihazDb, QStringLiteral("select id, PersonelNo, KartNo, isim from cihaz_personel order by id"), {},
                [&](const Db::RawRow &r) {
                    const qint64 no = r.number(1);
                    if (numaralar.contains(no))
                        return;
                    numaralar.insert(no, kullanicilar.size());
                    const QString kart = metin(r, 2), isim = metin(r, 3);
                    kullanicilar.append({r.number(0), no, kart.isNull() ? QStringLiteral("") : kart, isim, kart, isim});
                },
                &okumaHatasi))
            return basarisiz(okumaHatasi);
    }

    // Part by part, the rows are worked out in memory in their order and their result written
    // at once: the users added in one bulk load, the users changed by one joined update.
    const bool kartKoru = secenek.kartlar && secenek.kartVarsaDegistirme;
    const qsizetype toplam = satirlar.size();
    for (qsizetype bas = 0; bas < toplam; bas += std::max<qsizetype>(1, parti)) {
        if (dur && dur->load())
            break;
        const qsizetype son = std::min(toplam, bas + std::max<qsizetype>(1, parti));
        // Worked on in place: a part that fails to be written ends the sync, so nothing reads
        // the users after it.
        QVector<Kullanici> &yeniDurum = kullanicilar;
        QHash<qint64, qsizetype> &yeniNumaralar = numaralar;
        QList<qint64> eklenenler; // numbers of the users added, in the order of their rows
        if (secenek.ekle) {
            yeniDurum.reserve(yeniDurum.size() + (son - bas));
            yeniNumaralar.reserve(yeniNumaralar.size() + (son - bas));
            eklenenler.reserve(son - bas);
        }
        EsitleSonucu ara = s;
        for (qsizetype i = bas; i < son; ++i) {
            const PersonelSatiri &p = satirlar[i];
            const qint64 numara = sayi64(p.numara, -1);
            if (numara <= 0) {
                ++ara.atlanan;
                continue;
            }
            const QString ad = adSoyad(p.adi, p.soyadi);
            const auto it = yeniNumaralar.constFind(numara);
            if (it == yeniNumaralar.constEnd()) {
                if (!secenek.ekle)
                    continue;
                // Empty texts, not NULL, for what is not copied.
                yeniNumaralar.insert(numara, yeniDurum.size());
                yeniDurum.append({0, numara, secenek.kartlar ? p.kart : QStringLiteral(""),
                                  secenek.isimler ? ad : QStringLiteral(""), QString(), QString(), false});
                eklenenler << numara;
                ++ara.eklenen;
                continue;
            }
            if (!secenek.isimler && !secenek.kartlar)
                continue;
            Kullanici &k = yeniDurum[*it];
            QString kart = p.kart;
            if (kartKoru && sayi64(k.kartNo, 0) > 0)
                kart = k.kartNo;
            if (secenek.isimler)
                k.isim = ad;
            if (secenek.kartlar)
                k.kartNo = kart;
            k.degisti = k.id > 0 || k.yazildi;
            ++ara.guncellenen;
        }

        Db::BulkRows yeniler({QStringLiteral("PersonelNo"), QStringLiteral("isim"), QStringLiteral("Yetki"),
                              QStringLiteral("KartNo"), QStringLiteral("Sifre"), QStringLiteral("IzinDurum"),
                              QStringLiteral("Secim"), QStringLiteral("GrupNo")});
        for (const qint64 numara : std::as_const(eklenenler)) {
            const Kullanici &k = yeniDurum[yeniNumaralar.value(numara)];
            yeniler.number(numara).text(k.isim).plain("0").text(k.kartNo).plain("0").plain("1").plain("0").plain("1");
            yeniler.endRow();
        }
        QStringList sutunlar{QStringLiteral("id")};
        if (secenek.isimler)
            sutunlar << QStringLiteral("isim");
        if (secenek.kartlar)
            sutunlar << QStringLiteral("KartNo");
        // Only the users whose stored values differ: a sync that changes nothing writes nothing.
        auto farkli = [&](const Kullanici &k) {
            return (secenek.isimler && !ayni(k.kayitliIsim, k.isim)) ||
                   (secenek.kartlar && !ayni(k.kayitliKart, k.kartNo));
        };
        // The ids of the users an earlier part added, where this part changes them: read here
        // rather than after every part, as a number repeated across parts is rare.
        QList<qint64> idsizler;
        for (const Kullanici &k : std::as_const(yeniDurum))
            if (k.degisti && k.yazildi && farkli(k))
                idsizler << k.numara;
        if (!idsizler.isEmpty()) {
            QString okumaHatasi;
            if (!Db::readRows(
                    m_cihazDb,
                    QStringLiteral("select id, PersonelNo from cihaz_personel where ") +
                        Db::idCondition(QStringLiteral("PersonelNo"), idsizler) + QStringLiteral(" order by id"),
                    {},
                    [&](const Db::RawRow &r) {
                        Kullanici &k = yeniDurum[yeniNumaralar.value(r.number(1))];
                        if (k.yazildi) {
                            k.id = r.number(0);
                            k.yazildi = false;
                        }
                    },
                    &okumaHatasi))
                return basarisiz(okumaHatasi);
        }
        Db::BulkRows degisenler(sutunlar);
        for (Kullanici &k : yeniDurum) {
            if (!k.degisti)
                continue;
            k.degisti = false;
            if (k.id == 0 || !farkli(k))
                continue;
            degisenler.number(k.id);
            if (secenek.isimler)
                degisenler.text(k.isim);
            if (secenek.kartlar)
                degisenler.text(k.kartNo);
            degisenler.endRow();
            if (secenek.isimler)
                k.kayitliIsim = k.isim;
            if (secenek.kartlar)
                k.kayitliKart = k.kartNo;
        }
        QStringList atamalar;
        for (const QString &sutun : sutunlar.mid(1))
            atamalar << QStringLiteral("c.%1 = e.%1").arg(sutun);
        QString yazmaHatasi;
        const bool yazildi = Db::transaction(
            m_cihazDb,
            [&](QString *e) {
                if (!degisenler.isEmpty() &&
                    !(Db::loadTempTable(m_cihazDb, QStringLiteral("gecici_personel_esitle"),
                                        QStringLiteral("(id int unsigned primary key, isim text, KartNo text)"),
                                        degisenler, e) &&
                      Db::exec(
                          m_cihazDb,
                          QStringLiteral("update cihaz_personel c inner join gecici_personel_esitle e on e.id = c.id "
                                         "set ") +
                              atamalar.join(QStringLiteral(", ")),
                          {}, e)))
                    return false;
                return yeniler.isEmpty() || Db::bulkInsert(m_cihazDb, QStringLiteral("cihaz_personel"), yeniler, e);
            },
            &yazmaHatasi);
        if (!yazildi)
            return basarisiz(yazmaHatasi);
        for (const qint64 numara : std::as_const(eklenenler)) {
            Kullanici &k = yeniDurum[yeniNumaralar.value(numara)];
            k.kayitliIsim = k.isim;
            k.kayitliKart = k.kartNo;
            k.yazildi = true;
        }
        s = ara;
        if (ilerleme)
            ilerleme(son, toplam);
    }
    if (sonuc)
        *sonuc = s;
    return true;
}

} // namespace rl
