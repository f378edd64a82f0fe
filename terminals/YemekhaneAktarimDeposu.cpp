#include "terminals/YemekhaneAktarimDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"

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

YemekhaneAktarimDeposu::YemekhaneAktarimDeposu(QSqlDatabase db, int satirGrubu)
    : m_db(db), m_satirGrubu(std::max(1, satirGrubu))
{}

bool YemekhaneAktarimDeposu::sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata)
{
    ++m_komut;
    QSqlQuery yerel;
    return Db::run(m_db, q ? q : &yerel, text, binds, hata);
}

bool YemekhaneAktarimDeposu::BekleyenSatirlar(QList<qint64> *idler, QString *hata)
{
    return BekleyenSatirlariOku(m_db, QStringLiteral("yemekhane_transfer"), idler, &m_komut, hata);
}

bool YemekhaneAktarimDeposu::TumunuIsle(AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    return BekleyenSatirlar(&idler, hata) && Isle(idler, sayaclar, hata);
}

bool YemekhaneAktarimDeposu::Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    if (idler.isEmpty())
        return true;
    m_sabit = YemekhaneDurumu();
    m_sorulan.clear();
    if (!KumeSahipliginiHazirla(m_db, &m_kume, hata))
        return false;
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select id, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), Ucret from yemekhaneogunler"), {}, &q,
             hata))
        return false;
    while (q.next()) {
        const YemekOgunu o{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        m_sabit.ogunler.insert(o.id, o);
    }
    for (int i = 0; i < idler.size(); i += m_satirGrubu) {
        const QList<qint64> grup = idler.mid(i, m_satirGrubu);
        AktarimSayaclari s;
        // A deadlock with another workstation's import runs the batch again from the start.
        if (!Db::transaction(
                m_db,
                [&](QString *e) {
                    s = AktarimSayaclari();
                    return grubuIsle(grup, s, e);
                },
                hata))
            return false;
        sayaclar.IslenenKayitSayisi += s.IslenenKayitSayisi;
        sayaclar.HataliKayitSayisi += s.HataliKayitSayisi;
        if (ilerleme && !ilerleme(std::min<int>(i + m_satirGrubu, idler.size()), idler.size()))
            break;
    }
    return true;
}

bool YemekhaneAktarimDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // The rows are read again under lock: a row deleted or changed meanwhile is seen as it is now.
    // By runs of the key (the rows of a batch mostly follow one another), at most kInListesi a
    // statement.
    QSqlQuery q(m_db);
    QVector<YemekhaneSatiri> satirlar;
    if (!SatirlariKilitleAl(m_db, QStringLiteral("yemekhane_transfer"), kosullar(idler), idler, false, &satirlar,
                            &m_komut, hata))
        return false;

    QStringList kartlar;
    QDate enErken, enGec;
    for (const YemekhaneSatiri &s : std::as_const(satirlar)) {
        const QDate gun = transferTarihi(s.Tarih);
        if (!gun.isValid() || transferSaati(s.Saat) < 0 || s.KartNo.trimmed().isEmpty())
            continue;
        if (!enErken.isValid() || gun < enErken)
            enErken = gun;
        if (!enGec.isValid() || gun > enGec)
            enGec = gun;
        kartlar << s.KartNo;
    }
    if (!KartSahipleriniBul(m_db, kartlar, m_sabit.kartlar, m_sorulan, &m_komut, hata))
        return false;

    YemekhaneDurumu d = m_sabit;
    QSet<qint64> kisiSet;
    for (const QString &k : std::as_const(kartlar))
        if (const qint64 kisi = KartSahibiBul(d.kartlar, k))
            kisiSet.insert(kisi);
    const QList<qint64> kisiler(kisiSet.cbegin(), kisiSet.cend());
    // On a cluster the lock on the passes below holds on this node only: the batch first claims
    // its persons by a write that the cluster certifies against another node's batch.
    if (m_kume && !kisiler.isEmpty()) {
        m_komut += (kisiler.size() + 499) / 500;
        if (!KisileriSahiplen(m_db, SahiplikTuru::YemekGecisleri, kisiler, hata))
            return false;
    }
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
        if (!Db::readRows(m_db,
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

    QList<qint64> silinen;
    QMap<int, QList<qint64>> hatalar;
    Db::BulkRows gecisler({QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
                           QStringLiteral("CihazNo"), QStringLiteral("GirisMudahale"), QStringLiteral("Mesaj"),
                           QStringLiteral("OgunID"), QStringLiteral("IzinDurumu"), QStringLiteral("Ucret")});
    for (const YemekhaneSatiri &s : std::as_const(satirlar)) {
        const YemekhaneKarari k = YemekhaneKaydiKarari(s, d);
        YemekKarariUygula(d, k);
        if (k.hataNo) {
            hatalar[k.hataNo].push_back(s.id);
            continue;
        }
        silinen.push_back(s.id);
        const YemekGecisi &g = k.gecis;
        gecisler.number(g.PersonelId).date(g.Tarih).timeOfDay(g.Saat).number(g.CihazNo).number(0).number(1);
        gecisler.number(g.OgunID).number(1).number(0);
        gecisler.endRow();
    }
    if (!gecisler.isEmpty()) {
        ++m_komut;
        if (!Db::bulkInsert(m_db, QStringLiteral("yemekhareket"), gecisler, hata))
            return false;
    }
    // By runs of the key where the batch's rows follow one another (the refused ones among them
    // left out), the rest by lists.
    QList<qint64> tekTek;
    for (const SilmeAraligi &a : silmeAraliklari(silinen, hatalar, kInListesi, &tekTek))
        if (!sql(Db::keyedDelete(
                     QStringLiteral("yemekhane_transfer"),
                     QStringLiteral("(id between %1 and %2)%3 order by id limit %4")
                         .arg(a.bas)
                         .arg(a.son)
                         .arg(a.disinda.isEmpty() ? QString()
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
    sayaclar.IslenenKayitSayisi += satirlar.size();
    for (const QList<qint64> &l : std::as_const(hatalar))
        sayaclar.HataliKayitSayisi += l.size();
    return true;
}
