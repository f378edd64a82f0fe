#include "terminals/YemekhaneAktarimDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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

YemekhaneAktarimDeposu::YemekhaneAktarimDeposu(QSqlDatabase db, int satirGrubu, int yazicilar)
    : m_db(db), m_satirGrubu(std::max(1, satirGrubu)), m_yazicilar(yazicilar)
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
    m_kullanilanYazici = 1;
    if (!SahiplikHazirla(m_db, &m_sahiplen, hata))
        return false;
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select id, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), Ucret from yemekhaneogunler"), {}, &q,
             hata))
        return false;
    while (q.next()) {
        const YemekOgunu o{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        m_sabit.ogunler.insert(o.id, o);
    }
    if (const int yazici = YanYanaYaziciSayisi(m_yazicilar, idler.size()); yazici > 1) {
        bool denenmedi = false;
        if (yanYanaIsle(idler, yazici, sayaclar, hata, &denenmedi))
            return true;
        if (!denenmedi)
            return false;
    }
    return tekBaglantidaIsle(idler, 0, int(idler.size()), sayaclar, hata);
}

bool YemekhaneAktarimDeposu::tekBaglantidaIsle(const QList<qint64> &idler, int once, int toplam,
                                               AktarimSayaclari &sayaclar, QString *hata)
{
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
        if (ilerleme && !ilerleme(once + std::min<int>(i + m_satirGrubu, idler.size()), toplam))
            break;
    }
    return true;
}

bool YemekhaneAktarimDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // What another node's import committed before this batch is seen (Galera).
    if (!Db::awaitCluster(m_db, hata))
        return false;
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
    // The batch first claims its persons: on a cluster the lock on the passes below holds on this
    // node only, and a writer side by side reads committed passes without gap locks, so where a
    // person has no pass yet nothing would keep another batch of that person away.
    if (m_sahiplen && !kisiler.isEmpty()) {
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
    sayaclar.IslenenKayitSayisi += satirlar.size();
    for (const QList<qint64> &l : std::as_const(hatalar))
        sayaclar.HataliKayitSayisi += l.size();
    return true;
}

// A large run side by side: the rows' persons are looked up first (on the caller's connection),
// and the rows shared out in blocks of persons as the log import's are (KisiBloklarinaPaylastir,
// kYaziciBasinaBlok blocks a writer). Each writer opens its own connection, reads committed rows,
// takes the next block none has taken whenever it finishes one, and imports a block's rows
// batch after batch in the run's order, as one connection does: a person's decisions read only
// that person's rights and passes, so the writers never read what another writes, and each batch
// claims its persons (two imports at once still meet on them). The loads into `yemekhareket`
// take turns on the table's AUTO-INC lock; the rest goes side by side. Writers whose batch keeps
// meeting locks past the retries stop, and the rest of the run goes on the caller's connection,
// as in the log import, so that a run finishes.
bool YemekhaneAktarimDeposu::yanYanaIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar,
                                         QString *hata, bool *denenmedi)
{
    *denenmedi = true;
    if (!m_sahiplen)
        return false; // without claims only one connection keeps two batches of a person apart
    // The rows' cards and their persons, then blocks of persons of about equal rows.
    SatirKartlari kartlar;
    if (!SatirKartlariniOku(m_db, QStringLiteral("yemekhane_transfer"), idler, &kartlar, &m_komut, hata))
        return *denenmedi = false;
    QStringList aranan;
    for (const QString &k : std::as_const(kartlar.farkli))
        if (!k.trimmed().isEmpty())
            aranan << k;
    if (!KartSahipleriniBul(m_db, aranan, m_sabit.kartlar, m_sorulan, &m_komut, hata))
        return *denenmedi = false;
    struct Yazici {
        QList<qint64> idler; // the rows of the blocks it took, block after block
        int islenen = 0;     // rows of its committed batches: the first `islenen` of idler
        AktarimSayaclari sayac;
        QString hata;
        bool acik = false, bitti = false;
        bool kilitlendi = false; // stopped on lock conflicts that did not go away
    };
    std::vector<Yazici> yazicilar(yazici);
    std::vector<QList<qint64>> bloklar(yazici * kYaziciBasinaBlok);
    const QList<int> pay = KisiBloklarinaPaylastir(idler, kartlar, m_sabit.kartlar, int(bloklar.size()));
    for (int i = 0; i < idler.size(); ++i)
        if (pay[i] >= 0)
            bloklar[pay[i]].push_back(idler[i]);
    std::size_t siradakiBlok = 0; // the first block no writer has taken
    const int grup = std::max(1, m_satirGrubu / yazici);

    std::mutex m;
    std::condition_variable degisti;
    bool basla = false, dur = false;
    std::vector<std::thread> isler;
    for (int w = 0; w < yazici; ++w)
        isler.emplace_back([&, w] {
            Yazici &y = yazicilar[w];
            static std::atomic<int> sayac{0};
            const QString ad = QStringLiteral("yemek_yazici_%1").arg(++sayac);
            QString e;
            const bool acildi =
                Db::openCopy(m_db, ad, &e) &&
                Db::exec(Db::connection(ad), QStringLiteral("set session transaction isolation level read committed"),
                         {}, &e);
            bool calis;
            {
                std::unique_lock l(m);
                y.acik = acildi;
                y.bitti = !acildi;
                if (!acildi)
                    y.hata = e;
                degisti.notify_all();
                degisti.wait(l, [&] { return basla || dur; });
                calis = acildi && basla && !dur;
            }
            if (calis) {
                YemekhaneAktarimDeposu d(Db::connection(ad), grup, 1);
                d.m_sabit = m_sabit;
                d.m_sorulan = m_sorulan;
                d.m_sahiplen = true;
                for (qsizetype i = 0;;) {
                    {
                        std::lock_guard l(m);
                        if (dur)
                            break;
                        // Block after block while any is left.
                        if (i == y.idler.size()) {
                            if (siradakiBlok == bloklar.size())
                                break;
                            y.idler += bloklar[siradakiBlok++];
                            continue;
                        }
                    }
                    const QList<qint64> parca = y.idler.mid(i, grup);
                    AktarimSayaclari s;
                    const bool ok = Db::transaction(
                        d.m_db,
                        [&](QString *e) {
                            s = AktarimSayaclari();
                            return d.grubuIsle(parca, s, e);
                        },
                        &e);
                    std::lock_guard l(m);
                    if (!ok) {
                        // Lock conflicts that outlasted the retries: the rest goes on the
                        // caller's connection; any other failure ends the run.
                        y.kilitlendi = Db::lastFailureWasLockConflict(d.m_db);
                        if (y.kilitlendi)
                            YaziciKilitlendiUyarisi();
                        else
                            y.hata = e;
                        dur = true; // the others stop after the batch they are in
                        break;
                    }
                    i += parca.size();
                    y.islenen = int(i);
                    y.sayac.IslenenKayitSayisi += s.IslenenKayitSayisi;
                    y.sayac.HataliKayitSayisi += s.HataliKayitSayisi;
                    degisti.notify_all();
                }
                std::lock_guard l(m);
                m_komut += d.m_komut;
            }
            Db::close(ad);
            std::lock_guard l(m);
            y.bitti = true;
            degisti.notify_all();
        });
    const auto hepsi = [&](auto kosul) { return std::all_of(yazicilar.cbegin(), yazicilar.cend(), kosul); };
    std::unique_lock l(m);
    const auto son = qScopeGuard([&] {
        if (!l.owns_lock())
            l.lock();
        dur = dur || !basla;
        l.unlock();
        degisti.notify_all();
        for (std::thread &t : isler)
            t.join();
    });
    degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.acik || y.bitti; }); });
    if (!hepsi([](const Yazici &y) { return y.acik; })) {
        dur = true;
        return false; // the server gives no more connections: the caller's own does the work alone
    }
    *denenmedi = false;
    basla = true;
    m_kullanilanYazici = yazici;
    degisti.notify_all();
    // Progress after each committed batch, on the caller's thread.
    YanYanaIlerlemeyiBildir(l, degisti, yazicilar, int(idler.size()), sayaclar, ilerleme, dur);
    for (const Yazici &y : yazicilar)
        if (!y.hata.isEmpty()) {
            if (hata)
                *hata = y.hata;
            return false;
        }
    if (std::none_of(yazicilar.cbegin(), yazicilar.cend(), [](const Yazici &y) { return y.kilitlendi; }))
        return true;

    // The writers kept meeting locks: the rest on the caller's connection alone, the rows of the
    // writers' batches that did not commit and of the blocks none took.
    int yapilan = 0;
    const QList<qint64> kalan = KalanSatirlar(
        idler, yazicilar, bloklar, siradakiBlok, [](const QList<qint64> &b) -> const QList<qint64> & { return b; },
        &yapilan);
    l.unlock();
    if (tekBaglantiyaDonuldu)
        tekBaglantiyaDonuldu(TekBaglantiyaDonusNedeni(kalan.size()));
    return tekBaglantidaIsle(kalan, yapilan, int(idler.size()), sayaclar, hata);
}
