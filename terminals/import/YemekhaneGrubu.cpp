// A batch of the cafeteria import, inside the caller's transaction: its rows read again under
// lock, their persons (by card), those persons' rights and passes, the decisions row by row, the
// passes loaded, the rows taken deleted and the rejected ones marked.
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"
#include "terminals/YemekhaneAktarimDeposu.h"

#include <QSqlQuery>
#include <algorithm>

using namespace ImportDetail;

namespace {
constexpr int kInListesi = 5000; // ids per "in (...)" of integers, and per statement

// The conditions naming these rows by key: runs of consecutive ids as ranges, the rest in lists,
// each of at most kInListesi rows.
QStringList kosullar(QList<qint64> idler)
{
    std::sort(idler.begin(), idler.end());
    QStringList k;
    for (int i = 0; i < idler.size(); i += kInListesi)
        k += Db::idConditions(QStringLiteral("id"), idler.mid(i, kInListesi), kInListesi);
    return k;
}
} // namespace

bool YemekhaneAktarimDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // What another node's import committed before this batch is seen (Galera).
    if (!Db::awaitCluster(m_db, hata))
        return false;
    // The rows are read again under lock: a row deleted or changed meanwhile is seen as it is now.
    // By runs of the key (the rows of a batch mostly follow one another), at most kInListesi a
    // statement.
    QVector<YemekhaneSatiri> satirlar;
    if (!SatirlariKilitleAl(m_db, QStringLiteral("yemekhane_transfer"), kosullar(idler), idler, false, &satirlar,
                            &m_komut, hata))
        return false;

    QDate enErken, enGec;
    const QStringList kartlar = SatirlarinKartlari(satirlar, &enErken, &enGec);
    if (!KartSahipleriniBul(m_db, kartlar, m_sabit.kartlar, m_sorulan, &m_komut, hata))
        return false;
    YemekhaneDurumu d = m_sabit;
    QSet<qint64> kisiSet;
    for (const QString &k : kartlar)
        if (const qint64 kisi = KartSahibiBul(d.kartlar, k))
            kisiSet.insert(kisi);
    const QList<qint64> kisiler(kisiSet.cbegin(), kisiSet.cend());
    // The batch first claims its persons: on a cluster the lock on the passes below holds on this
    // node only, and a writer side by side reads committed passes without gap locks, so where a
    // person has no pass yet nothing would keep another batch of that person away.
    if (m_sahiplen && !kisiler.isEmpty()) {
        m_komut += (kisiler.size() + 499) / 500;
        if (!KisileriSahiplen(m_db, SahiplikTuru::YemekGecisleri, kisiler, hata))
            return false;
    }
    QList<qint64> silinen;
    QMap<int, QList<qint64>> hatalar;
    if (!haklariVeGecisleriOku(kisiler, enErken, enGec, d, hata) ||
        !gecisleriYaz(satirlar, d, &silinen, &hatalar, hata) || !satirlariBitir(silinen, hatalar, hata))
        return false;
    sayaclar.IslenenKayitSayisi += satirlar.size();
    for (const QList<qint64> &l : std::as_const(hatalar))
        sayaclar.HataliKayitSayisi += l.size();
    return true;
}

bool YemekhaneAktarimDeposu::haklariVeGecisleriOku(const QList<qint64> &kisiler, const QDate &enErken,
                                                   const QDate &enGec, YemekhaneDurumu &d, QString *hata)
{
    QSqlQuery q(m_db);
    for (int i = 0; i < kisiler.size(); i += kInListesi) {
        const QString liste = Db::idList(kisiler.mid(i, kInListesi));
        if (!sql(QStringLiteral("select id, PersonelID, Tarihinden, Tarihine, OgunID, Miktar from yemekhaklari "
                                "where (PersonelID in (%1)) and (Tarihinden <= ?) and (Tarihine >= ?) "
                                "order by OgunID, id")
                     .arg(liste),
                 {enGec, enErken}, &q, hata))
            return false;
        while (q.next())
            d.haklar[q.value(1).toLongLong()].push_back(YemekHakki{q.value(0).toLongLong(), q.value(2).toDate(),
                                                                   q.value(3).toDate(), q.value(4).toLongLong(),
                                                                   q.value(5).toLongLong()});
        // The passes a row can count: a night meal reaches the day before and after. Locked, so
        // that another workstation's import of the same persons waits for this batch.
        // A refused pass (IzinDurumu 2, written by a terminal) used no meal.
        ++m_komut;
        if (!Db::readRows(
                m_db,
                QStringLiteral("select PersonelId, Tarih, TIME_TO_SEC(Saat), OgunID from yemekhareket "
                               "where (PersonelId in (%1)) and (Tarih between ? and ?) "
                               "and not (IzinDurumu <=> 2) for update")
                    .arg(liste),
                {enErken.addDays(-1), enGec.addDays(1)},
                [&](const Db::RawRow &r) {
                    d.gecisler[r.number(0)].push_back(
                        YemekGecisi{r.number(0), r.date(1), int(r.number(2)), r.number(3), 0});
                },
                hata))
            return false;
    }
    return true;
}

bool YemekhaneAktarimDeposu::gecisleriYaz(const QVector<YemekhaneSatiri> &satirlar, YemekhaneDurumu &d,
                                          QList<qint64> *silinen, QMap<int, QList<qint64>> *hatalar, QString *hata)
{
    Db::BulkRows gecisler({QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
                           QStringLiteral("CihazNo"), QStringLiteral("GirisMudahale"), QStringLiteral("Mesaj"),
                           QStringLiteral("OgunID"), QStringLiteral("IzinDurumu"), QStringLiteral("Ucret")});
    for (const YemekhaneSatiri &s : satirlar) {
        const YemekhaneKarari k = YemekhaneKaydiKarari(s, d);
        YemekKarariUygula(d, k);
        if (k.hataNo) {
            (*hatalar)[k.hataNo].push_back(s.id);
            continue;
        }
        silinen->push_back(s.id);
        const YemekGecisi &g = k.gecis;
        gecisler.number(g.PersonelId).date(g.Tarih).timeOfDay(g.Saat).number(g.CihazNo).number(0).number(1);
        gecisler.number(g.OgunID).number(1).number(0);
        gecisler.endRow();
    }
    if (gecisler.isEmpty())
        return true;
    ++m_komut;
    return Db::bulkInsert(m_db, QStringLiteral("yemekhareket"), gecisler, hata);
}

bool YemekhaneAktarimDeposu::satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar,
                                            QString *hata)
{
    // By runs of the key where the batch's rows follow one another (the refused ones among them
    // left out), the rest by lists.
    QList<qint64> tekTek;
    for (const SilmeAraligi &a : silmeAraliklari(silinen, hatalar, kInListesi, &tekTek))
        if (!sql(Db::keyedDelete(QStringLiteral("yemekhane_transfer"),
                                 QStringLiteral("(id between %1 and %2)%3 order by id limit %4")
                                     .arg(a.bas)
                                     .arg(a.son)
                                     .arg(a.disinda.isEmpty()
                                              ? QString()
                                              : QStringLiteral(" and (id not in (%1))").arg(Db::idList(a.disinda)))
                                     .arg(a.satir)),
                 {}, nullptr, hata))
            return false;
    for (const QString &kosul : kosullar(tekTek))
        if (!sql(Db::keyedDelete(QStringLiteral("yemekhane_transfer"), kosul), {}, nullptr, hata))
            return false;
    for (auto it = hatalar.cbegin(); it != hatalar.cend(); ++it)
        for (const QString &kosul : kosullar(*it))
            if (!sql(QStringLiteral("update yemekhane_transfer force index (primary) set HataNo=? where %1").arg(kosul),
                     {it.key()}, nullptr, hata))
                return false;
    return true;
}
