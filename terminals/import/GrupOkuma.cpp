// A writer's batch, its searches inside the batch's transaction: the claimed rows' persons (by
// card), their plans, and their movements and leaves of the days the rows can reach, locked.
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"
#include "terminals/import/AktarimSinirlari.h"
#include "terminals/import/Grup.h"

#include <QElapsedTimer>
#include <QPair>
#include <QSet>
#include <algorithm>

using namespace AktarimSinirlari;
using namespace ImportDetail;

// The persons and days a batch reads: its persons in lists of a bounded length, the days its
// rows can reach (D-2 .. D+1), and beside other writers each person's days named (see
// kilitliOku).
struct TransferDeposu::KisiGunleri {
    QList<qint64> kisiIdleri; // sorted
    QDate bas, son;
    QStringList kisiListeleri;
    QList<QPair<QString, QString>> gunlukKosullar; // beside others: persons and their days named
    QString kisiIndeksi;                           // the hint of the person index, where there is one
};

namespace {

// Beside other writers, every day named: a search of a range of days reads on past its last day
// through the rows that other writers have loaded and not yet committed, up to the next row it
// may see, which beside a first import into an empty table is the end of the index (measured: 4
// loads of 12,000 rows, a search of 250 persons' 17 days took as long as the loads' transactions
// stayed open, 3-4 s, and 0.04-0.09 s with the days named). A named day ends at its last key.
QList<QPair<QString, QString>> gunlukKosullar(const QList<qint64> &kisiIdleri, QDate bas, QDate son)
{
    QStringList gunler;
    for (QDate g = bas; g <= son; g = g.addDays(1))
        gunler << QLatin1Char('\'') + g.toString(Qt::ISODate) + QLatin1Char('\'');
    // At most kEnCokAralik keys (a person's day) a statement, however many days and persons
    // a batch has: no statement grows with the batch.
    const int gunParcasi = int(std::min<qsizetype>(gunler.size(), kEnCokAralik));
    const int kisiParcasi = std::clamp(kEnCokAralik / gunParcasi, 1, kNoktaListesi);
    QStringList gunListeleri;
    for (qsizetype i = 0; i < gunler.size(); i += gunParcasi)
        gunListeleri << gunler.mid(i, gunParcasi).join(QLatin1Char(','));
    QList<QPair<QString, QString>> kosullar;
    for (qsizetype i = 0; i < kisiIdleri.size(); i += kisiParcasi) {
        const QString kisiler = Db::idList(kisiIdleri.mid(i, kisiParcasi));
        for (const QString &g : std::as_const(gunListeleri))
            kosullar.push_back({kisiler, g});
    }
    return kosullar;
}

int saniye(const Db::RawRow &r, int i)
{
    return r.isNull(i) ? -1 : int(r.number(i));
}

Hareket hareketSatiri(const Db::RawRow &r)
{
    Hareket h;
    h.id = r.number(0);
    h.PersonelID = r.number(1);
    h.Tarih = r.date(2);
    h.GirisSaat = saniye(r, 3);
    if (!r.isNull(4))
        h.GirisCihazID = r.number(4);
    h.GirisMudahale = int(r.number(5));
    h.CikisSaat = saniye(r, 6);
    if (!r.isNull(7))
        h.CikisCihazID = r.number(7);
    h.CikisMudahale = int(r.number(8));
    h.NedenKodu = r.number(9);
    h.GirisTipi = int(r.number(10));
    h.CikisTipi = int(r.number(11));
    return h;
}

Izin izinSatiri(const Db::RawRow &r)
{
    Izin i;
    i.id = r.number(0);
    i.PersonelId = r.number(1);
    i.Tarih = r.date(2);
    i.Basla = std::max(0, saniye(r, 3));
    i.Bitis = std::max(0, saniye(r, 4));
    i.GunIciIzin = int(r.number(5));
    i.TatilID = r.number(6);
    i.Aciklama = r.text(7);
    i.NedenIzin = int(r.number(8));
    return i;
}

} // namespace

bool TransferDeposu::grubuAra(const QList<qint64> &idler, Grup &g, QString *hata)
{
    QElapsedTimer saat;
    saat.start();
    if (!transferSatirlariniAl(idler, g, hata))
        return false;

    // Persons are kept for the whole run; the import does not change them.
    KisiGunleri k;
    QDate enErken, enGec;
    const QStringList kartlar = SatirlarinKartlari(g.satirlar, &enErken, &enGec);
    if (!KartSahipleriniBul(m_db, kartlar, m_sabit, m_sorulan, &m_komut, hata, m_kartTablosu.get()))
        return false;
    AktarimDurumu &d = g.d;
    d = m_sabit;
    QSet<qint64> kisiSet, grupSet;
    for (const QString &kart : kartlar)
        if (const qint64 kisi = KartSahibiBul(d, kart)) {
            kisiSet.insert(kisi);
            grupSet.insert(d.kisiler.value(kisi).HesapGrupKodu);
        }
    k.kisiIdleri = QList<qint64>(kisiSet.cbegin(), kisiSet.cend());
    std::sort(k.kisiIdleri.begin(), k.kisiIdleri.end());
    if (k.kisiIdleri.isEmpty()) {
        m_sureler.okuma += saat.nsecsElapsed() / 1e9;
        return true;
    }
    // The batch first claims its persons: on a cluster the locks below hold on this node only,
    // and a writer side by side reads committed movements without gap locks, so where a person
    // has no movement yet nothing would keep another batch of that person away.
    if (m_sahiplen) {
        m_komut += (k.kisiIdleri.size() + 499) / 500;
        if (!KisileriSahiplen(m_db, SahiplikTuru::Hareketler, k.kisiIdleri, hata))
            return false;
    }
    // The days a row can reach: its plans, movements and leaves of D-2 .. D+1. Persons in lists
    // of a bounded length: every search is a walk of the person index over these keys, whatever
    // the server's row statistics say, and no statement grows with the batch.
    k.bas = enErken.addDays(-2);
    k.son = enGec.addDays(1);
    for (int i = 0; i < k.kisiIdleri.size(); i += kNoktaListesi)
        k.kisiListeleri << Db::idList(k.kisiIdleri.mid(i, kNoktaListesi));
    k.kisiIndeksi = m_kisiIndeksleri ? QStringLiteral(" force index (PersonelTarih)") : QString();
    if (m_yanYana)
        k.gunlukKosullar = gunlukKosullar(k.kisiIdleri, k.bas, k.son);
    if (!planlariOku(k, QList<qint64>(grupSet.cbegin(), grupSet.cend()), d, hata) ||
        !hareketleriVeIzinleriOku(k, d, hata))
        return false;
    m_sureler.okuma += saat.nsecsElapsed() / 1e9;
    return true;
}

bool TransferDeposu::oku(const QString &metin, const QVariantList &degerler,
                         const std::function<void(const Db::RawRow &)> &satir, QString *hata)
{
    ++m_komut;
    return Db::readRows(m_db, metin, degerler, satir, hata);
}

bool TransferDeposu::planlariOku(const KisiGunleri &k, const QList<qint64> &gruplar, AktarimDurumu &d, QString *hata)
{
    for (const QString &kisiListesi : k.kisiListeleri)
        if (!oku(
                QStringLiteral("select PersonelID, Tarih, VardiyaID from personel_ozel_planlari "
                               "where (PersonelID in (%1)) and (Tarih between ? and ?)")
                    .arg(kisiListesi),
                {k.bas, k.son},
                [&](const Db::RawRow &r) {
                    d.kisiOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
                },
                hata))
            return false;
    const QString grupListesi = Db::idList(gruplar);
    return oku(
               QStringLiteral("select GrupID, Tarih, VardiyaID from grupozelplanlari "
                              "where (GrupID in (%1)) and (Tarih between ? and ?)")
                   .arg(grupListesi),
               {k.bas, k.son},
               [&](const Db::RawRow &r) {
                   d.grupOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
               },
               hata) &&
           oku(
               QStringLiteral("select GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar "
                              "from planlar where (GrupID in (%1)) and (Tarih <= ?)")
                   .arg(grupListesi),
               {k.son},
               [&](const Db::RawRow &r) {
                   HaftalikPlan p;
                   p.Tarih = r.date(1);
                   for (int gun = 1; gun <= 7; ++gun)
                       p.gun[gun] = r.number(1 + gun);
                   d.haftalikPlanlar[r.number(0)].push_back(p);
               },
               hata);
}

bool TransferDeposu::hareketleriVeIzinleriOku(const KisiGunleri &k, AktarimDurumu &d, QString *hata)
{
    // The movements and leaves the rows may pair with, locked until the batch is written,
    // found through the person index by name. Columns 1 and 2 of both reads: the person and the day.
    const QSet<qint64> kisiSet(k.kisiIdleri.cbegin(), k.kisiIdleri.cend());
    const auto kapsamda = [&](const Db::RawRow &r) {
        const QDate gun = r.date(2);
        return kisiSet.contains(r.number(1)) && gun >= k.bas && gun <= k.son;
    };
    return kilitliOku(
               k, QStringLiteral("hareketler"), QStringLiteral("id"),
               QStringLiteral("id, PersonelID, Tarih, TIME_TO_SEC(GirisSaat), GirisCihazID, GirisMudahale, "
                              "TIME_TO_SEC(CikisSaat), CikisCihazID, CikisMudahale, NedenKodu, GirisTipi, "
                              "CikisTipi"),
               QStringLiteral("(PersonelID in (%1)) and %2"), kapsamda,
               [&](const Db::RawRow &r) {
                   const Hareket h = hareketSatiri(r);
                   d.hareketler[h.PersonelID].push_back(h);
               },
               hata) &&
           kilitliOku(
               k, QStringLiteral("personelizin"), QStringLiteral("Id"),
               QStringLiteral("Id, PersonelId, Tarih, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), GunIciIzin, "
                              "TatilID, Aciklama, NedenIzin"),
               QStringLiteral("(PersonelId in (%1)) and %2 and (NedenIzin='1')"),
               [&](const Db::RawRow &r) { return kapsamda(r) && r.number(8) == 1; },
               [&](const Db::RawRow &r) {
                   const Izin i = izinSatiri(r);
                   d.izinler[i.PersonelId].push_back(i);
               },
               hata);
}

bool TransferDeposu::kilitliOku(const KisiGunleri &k, const QString &tablo, const QString &idKolonu,
                                const QString &kolonlar, const QString &kosul,
                                const std::function<bool(const Db::RawRow &)> &halaUyar,
                                const std::function<void(const Db::RawRow &)> &satir, QString *hata)
{
    if (!m_yanYana) {
        for (const QString &kisiListesi : k.kisiListeleri)
            if (!oku(QStringLiteral("select %1 from %2%3 where %4 order by %5 for update")
                         .arg(kolonlar, tablo, k.kisiIndeksi,
                              kosul.arg(kisiListesi, QStringLiteral("(Tarih between ? and ?)")), idKolonu),
                     {k.bas, k.son}, satir, hata))
                return false;
        return true;
    }
    // Beside other writers, the keys are found first without locks and the rows then locked by
    // key alone: a locking range would also wait for the first row past its end, which may be
    // another writer's.
    for (const auto &[kisiler, gunler] : k.gunlukKosullar) {
        QList<qint64> idler;
        // All the columns, not the id alone: a read that the index covers may also be a walk
        // of the whole index, and the server takes that when its statistics still say the
        // table is empty (a first import: the reading of 1,000,000 punches took 254 s
        // summed over 8 writers against 22 s). One that reads rows is the list's keys only.
        if (!oku(
                QStringLiteral("select %1 from %2%3 where %4")
                    .arg(kolonlar, tablo, k.kisiIndeksi,
                         kosul.arg(kisiler, QStringLiteral("(Tarih in (%1))").arg(gunler))),
                {}, [&](const Db::RawRow &r) { idler.push_back(r.number(0)); }, hata))
            return false;
        for (const QString &a : anahtarKosullari(idKolonu, idler))
            if (!oku(
                    QStringLiteral("select %1 from %2 force index (primary) where %3 order by %4 for update")
                        .arg(kolonlar, tablo, a, idKolonu),
                    {},
                    [&](const Db::RawRow &r) {
                        // Changed meanwhile so that the batch would not have read it: left alone.
                        if (halaUyar(r))
                            satir(r);
                    },
                    hata))
                return false;
    }
    return true;
}
