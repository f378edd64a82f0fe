// The cafeteria import's writers side by side.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/YemekhaneAktarimDeposu.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

struct YemekhaneAktarimDeposu::Yazici {
    QList<qint64> idler; // the rows of the blocks it took, block after block
    int islenen = 0;     // rows of its committed batches: the first `islenen` of idler
    AktarimSayaclari sayac;
    QString hata;
    bool acik = false, bitti = false;
    bool kilitlendi = false; // stopped on lock conflicts that did not go away
};

// What the writers of a run share, guarded by `m` (the blocks taken, the writers' fields the
// caller reads, the start and the stop).
struct YemekhaneAktarimDeposu::YanYana {
    std::vector<Yazici> yazicilar;
    std::vector<QList<qint64>> bloklar; // blocks of persons' rows, each in the run's order
    std::size_t siradakiBlok = 0;       // the first block no writer has taken
    int grup = 1;                       // rows per batch
    std::mutex m;
    std::condition_variable degisti;
    bool basla = false, dur = false;
};

bool YemekhaneAktarimDeposu::yanYanaIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar,
                                         QString *hata, bool *denenmedi)
{
    *denenmedi = true;
    if (!m_sahiplen)
        return false; // without claims only one connection keeps two batches of a person apart
    YanYana o;
    o.yazicilar.resize(yazici);
    o.bloklar.resize(std::size_t(yazici) * kYaziciBasinaBlok);
    if (!bloklaraPaylastir(idler, o, hata))
        return *denenmedi = false;
    o.grup = std::max(1, m_satirGrubu / yazici);

    std::vector<std::thread> isler;
    for (Yazici &y : o.yazicilar)
        isler.emplace_back([this, &y, &o] { yaziciCalistir(y, o); });
    const auto hepsi = [&](auto kosul) { return std::all_of(o.yazicilar.cbegin(), o.yazicilar.cend(), kosul); };
    std::unique_lock l(o.m);
    const auto son = qScopeGuard([&] {
        if (!l.owns_lock())
            l.lock();
        o.dur = o.dur || !o.basla;
        l.unlock();
        o.degisti.notify_all();
        for (std::thread &t : isler)
            t.join();
    });
    o.degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.acik || y.bitti; }); });
    if (!hepsi([](const Yazici &y) { return y.acik; })) {
        o.dur = true;
        return false; // the server gives no more connections: the caller's own does the work alone
    }
    *denenmedi = false;
    o.basla = true;
    m_kullanilanYazici = yazici;
    o.degisti.notify_all();
    // Progress after each committed batch, on the caller's thread.
    YanYanaIlerlemeyiBildir(l, o.degisti, o.yazicilar, int(idler.size()), sayaclar, ilerleme, o.dur);
    for (const Yazici &y : o.yazicilar)
        if (!y.hata.isEmpty()) {
            if (hata)
                *hata = y.hata;
            return false;
        }
    if (std::none_of(o.yazicilar.cbegin(), o.yazicilar.cend(), [](const Yazici &y) { return y.kilitlendi; }))
        return true;
    return kalaniTekBaglantidaIsle(idler, o, l, sayaclar, hata);
}

bool YemekhaneAktarimDeposu::bloklaraPaylastir(const QList<qint64> &idler, YanYana &o, QString *hata)
{
    // The rows' cards and their persons, then blocks of persons of about equal rows.
    SatirKartlari kartlar;
    if (!SatirKartlariniOku(m_db, QStringLiteral("yemekhane_transfer"), idler, &kartlar, &m_komut, hata))
        return false;
    QStringList aranan;
    for (const QString &k : std::as_const(kartlar.farkli))
        if (!k.trimmed().isEmpty())
            aranan << k;
    if (!KartSahipleriniBul(m_db, aranan, m_sabit.kartlar, m_sorulan, &m_komut, hata))
        return false;
    const QList<int> pay = KisiBloklarinaPaylastir(idler, kartlar, m_sabit.kartlar, int(o.bloklar.size()));
    for (int i = 0; i < idler.size(); ++i)
        if (pay[i] >= 0)
            o.bloklar[pay[i]].push_back(idler[i]);
    return true;
}

void YemekhaneAktarimDeposu::yaziciCalistir(Yazici &y, YanYana &o)
{
    static std::atomic<int> sayac{0};
    const QString ad = QStringLiteral("yemek_yazici_%1").arg(++sayac);
    QString e;
    const bool acildi =
        Db::openCopy(m_db, ad, &e) &&
        Db::exec(Db::connection(ad), QStringLiteral("set session transaction isolation level read committed"), {}, &e);
    bool calis;
    {
        std::unique_lock l(o.m);
        y.acik = acildi;
        y.bitti = !acildi;
        if (!acildi)
            y.hata = e;
        o.degisti.notify_all();
        o.degisti.wait(l, [&] { return o.basla || o.dur; });
        calis = acildi && o.basla && !o.dur;
    }
    if (calis)
        bloklariIsle(y, o, ad);
    Db::close(ad);
    std::lock_guard l(o.m);
    y.bitti = true;
    o.degisti.notify_all();
}

void YemekhaneAktarimDeposu::bloklariIsle(Yazici &y, YanYana &o, const QString &ad)
{
    QString e;
    YemekhaneAktarimDeposu d(Db::connection(ad), o.grup, 1);
    d.m_sabit = m_sabit;
    d.m_sorulan = m_sorulan;
    d.m_sahiplen = true;
    for (qsizetype i = 0;;) {
        {
            std::lock_guard l(o.m);
            if (o.dur)
                break;
            // Block after block while any is left.
            if (i == y.idler.size()) {
                if (o.siradakiBlok == o.bloklar.size())
                    break;
                y.idler += o.bloklar[o.siradakiBlok++];
                continue;
            }
        }
        const QList<qint64> parca = y.idler.mid(i, o.grup);
        AktarimSayaclari s;
        const bool ok = Db::transaction(
            d.m_db,
            [&](QString *e) {
                s = AktarimSayaclari();
                return d.grubuIsle(parca, s, e);
            },
            &e);
        std::lock_guard l(o.m);
        if (!ok) {
            // Lock conflicts that outlasted the retries: the rest goes on the caller's
            // connection; any other failure ends the run.
            y.kilitlendi = Db::lastFailureWasLockConflict(d.m_db);
            if (y.kilitlendi)
                YaziciKilitlendiUyarisi();
            else
                y.hata = e;
            o.dur = true; // the others stop after the batch they are in
            break;
        }
        i += parca.size();
        y.islenen = int(i);
        y.sayac.IslenenKayitSayisi += s.IslenenKayitSayisi;
        y.sayac.HataliKayitSayisi += s.HataliKayitSayisi;
        o.degisti.notify_all();
    }
    std::lock_guard l(o.m);
    m_komut += d.m_komut;
}

bool YemekhaneAktarimDeposu::kalaniTekBaglantidaIsle(const QList<qint64> &idler, YanYana &o,
                                                     std::unique_lock<std::mutex> &l, AktarimSayaclari &sayaclar,
                                                     QString *hata)
{
    // The writers kept meeting locks: the rest on the caller's connection alone, the rows of the
    // writers' batches that did not commit and of the blocks none took.
    int yapilan = 0;
    const QList<qint64> kalan = KalanSatirlar(
        idler, o.yazicilar, o.bloklar, o.siradakiBlok,
        [](const QList<qint64> &b) -> const QList<qint64> & { return b; }, &yapilan);
    l.unlock();
    if (tekBaglantiyaDonuldu)
        tekBaglantiyaDonuldu(TekBaglantiyaDonusNedeni(kalan.size()));
    return tekBaglantidaIsle(kalan, yapilan, int(idler.size()), sayaclar, hata);
}
