// The log import by writers side by side.
//
// A large run is shared among writer connections by blocks of persons, each block the punches
// of its persons (a person's punches never part, so every decision is the one a single connection
// makes). The persons of the punches' cards are found first: cards of digits in the personnel
// table read once (KartTablosu; on the transfer screen's road beside the reason-code pass), the
// others asked on the writers' connections, each a share of the texts (a month of a large
// workforce has tens of thousands, the leading-zero variants of unknown cards among them, and
// the server reads the whole personnel table for each list). There are a few blocks for every
// writer, of about equal punches; a writer takes the next block no writer has taken whenever it
// finishes one, so that the writers also finish together when the server serves some of them
// slower (with one block each, the last writer ended 20 % after the first). Each writer goes
// through its block batch after batch on its own, as one connection does (grubuIsle): claims the
// batch's transfer rows, reads and locks its persons' movements and leaves, decides, loads its
// new rows, deletes and marks its transfer rows, commits. Every lock a writer takes is on its own
// rows, by key, so writers never wait for each other's rows; their loads into `hareketler` take
// turns on the table's AUTO-INC lock for a statement each, and the server makes all their row
// changes take turns more widely still (docs/terminals.md).
// A writer's key search names every day it reads (grubuAra): a search of a range of days beside
// the other writers' loads reads on through their rows, which it cannot see yet, to the next row
// it can, so a first import into an empty table searched for seconds. Named days end at once.
// A batch undone by a lock conflict runs again (the database layer's transaction runner, within
// the connection's time-out); should the conflicts outlast it, the writers stop after the batch
// they are in and the rest of the run goes on the caller's connection alone (the steady path),
// so a run finishes.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/TransferDeposu.h"
#include "terminals/import/AktarimSinirlari.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace AktarimSinirlari;
using namespace ImportDetail;

struct TransferDeposu::Yazici {
    int no = 0;          // its place among the writers
    QList<qint64> idler; // the punches of the blocks it took, block after block, each in the run's order
    int islenen = 0;     // rows of its committed batches: the first `islenen` of idler
    AktarimSayaclari sayac;
    AktarimSureleri sure;
    qint64 komut = 0;
    int acik = 0;            // 1 connected, -1 could not
    bool kilitlendi = false; // stopped after lock conflicts that did not go away
    bool bitti = false;
    QString hata;
};

// A block of persons' punches, which one writer imports.
struct TransferDeposu::Blok {
    QList<qint64> idler; // its punches, in the run's order
    int grup = 1;        // rows per batch
};

struct TransferDeposu::YaziciOrtami {
    enum Asama { Baglan, Calis, Vazgec };
    std::mutex m; // guards asama, the job and the writers' fields that the caller reads
    std::condition_variable degisti;
    Asama asama = Baglan;
    std::atomic<bool> dur{false}; // stop after the batch in progress
    // A job for every writer's connection while they wait to start (yazicilardaCalistir).
    std::function<bool(int yazici, QSqlDatabase db, QString *hata)> is;
    int isNo = 0;  // jobs given so far
    int biten = 0; // writers done with the last one
    // The run's blocks of persons (paylastir), taken by the writers in turn as they finish one.
    std::vector<Blok> bloklar;
    int siradakiBlok = 0; // the first block no writer has taken
};

bool TransferDeposu::satirKartlari(const QList<qint64> &idler, SatirKartlari *kartlar, QString *hata)
{
    // As the waiting rows were read, when these are they; else read now in one walk of the key
    // over the run's ids.
    if (idler == m_bekleyen) {
        *kartlar = m_kartlar;
        return true;
    }
    return SatirKartlariniOku(m_db, TransferTablosu(), idler, kartlar, &m_komut, hata);
}

bool TransferDeposu::yazicilardaCalistir(YaziciOrtami &o, int yazici,
                                         const std::function<bool(int, QSqlDatabase, QString *)> &is, QString *hata)
{
    std::vector<QString> hatalar(yazici);
    std::unique_lock l(o.m);
    o.is = [&](int w, QSqlDatabase db, QString *e) {
        if (is(w, db, e))
            return true;
        hatalar[w] = *e;
        return false;
    };
    o.biten = 0;
    ++o.isNo;
    o.degisti.notify_all();
    o.degisti.wait(l, [&] { return o.biten == yazici; });
    o.is = nullptr;
    for (const QString &e : hatalar)
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
    return true;
}

bool TransferDeposu::kartSahipleriniYanYanaBul(const QStringList &kartlar, YaziciOrtami &o, int yazici, QString *hata)
{
    // Each card text asked once, the new ones shared out in runs among the writers' connections;
    // the persons and the owners they find are put together as one connection would have found
    // them (the person with the lowest id owns a card).
    const auto tur = [&](const QStringList &aranan) {
        QStringList yeni;
        QSet<QString> gorulen;
        for (const QString &k : aranan)
            if (const QString a = kartAnahtari(k); !m_sorulan.contains(a) && !gorulen.contains(a)) {
                gorulen.insert(a);
                yeni << k;
            }
        if (yeni.isEmpty())
            return true;
        const int parca = std::min<int>(yazici, (yeni.size() + kKartParcasi - 1) / kKartParcasi);
        const int boy = int((yeni.size() + parca - 1) / parca);
        std::vector<AktarimDurumu> bulunan(parca);
        std::vector<QSet<QString>> sorulan(parca);
        std::vector<qint64> komut(parca, 0);
        if (!yazicilardaCalistir(
                o, yazici,
                [&](int w, QSqlDatabase db, QString *e) {
                    if (w >= parca || KartSahipleriniYukle(db, yeni.mid(qsizetype(w) * boy, boy), bulunan[w],
                                                           sorulan[w], &komut[w], e, m_kartTablosu.get()))
                        return true;
                    if (e->isEmpty())
                        *e = QStringLiteral("Kart sahipleri okunamadı");
                    return false;
                },
                hata))
            return false;
        for (int w = 0; w < parca; ++w) {
            m_komut += komut[w];
            m_sorulan.unite(sorulan[w]);
            for (auto it = bulunan[w].kisiler.cbegin(); it != bulunan[w].kisiler.cend(); ++it)
                m_sabit.kisiler.insert(it.key(), it.value());
            for (auto it = bulunan[w].kartSahibi.cbegin(); it != bulunan[w].kartSahibi.cend(); ++it)
                if (auto var = m_sabit.kartSahibi.find(it.key()); var == m_sabit.kartSahibi.end() || *var > *it)
                    m_sabit.kartSahibi.insert(it.key(), *it);
        }
        return true;
    };
    // The cards as punched first, the leading-zero variants only for those not found.
    return tur(kartlar) && tur(BulunmayanlarinDenemeleri(kartlar, m_sabit));
}

bool TransferDeposu::sahipleriTablodanBul(QSqlDatabase db, const QStringList &kartlar, OnceBulunan *b, qint64 *komut,
                                          QString *hata)
{
    auto tablo = std::make_shared<KartTablosu>();
    if (!KartTablosunuOku(db, kOkuyucu, tablo.get(), komut, hata))
        return false;
    b->diger = TablodakiKartSahipleriniBul(*tablo, kartlar, b->sahipler, &b->kartSahipleri);
    b->tablo = std::move(tablo);
    return true;
}

void TransferDeposu::paylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                               const QList<qint64> &kartSahipleri, int yazici, std::vector<Blok> &bloklar)
{
    const int blok = yazici * kYaziciBasinaBlok;
    QList<int> kisiSayisi;
    const QList<int> pay = KisiBloklarinaPaylastir(idler, kartlar, m_sabit, blok, &kisiSayisi, &kartSahipleri);
    bloklar.assign(blok, {});
    std::vector<qsizetype> boy(blok, 0);
    for (int b : pay)
        if (b >= 0)
            ++boy[b];
    for (int b = 0; b < blok; ++b)
        bloklar[b].idler.reserve(boy[b]);
    for (int i = 0; i < idler.size(); ++i)
        if (pay[i] >= 0)
            bloklar[pay[i]].idler.push_back(idler[i]);
    // A batch of one connection shared out among the writers, but at least kKisiBasinaSatir rows
    // a person of its block (never more than a batch of one connection), so that a batch spans
    // days of its persons' punches however large the workforce.
    const int grup = std::max(1, m_ayarlar.SatirGrubu);
    for (int b = 0; b < blok; ++b)
        bloklar[b].grup = std::max((grup + yazici - 1) / yazici,
                                   int(std::min<qint64>(grup, qint64(kKisiBasinaSatir) * kisiSayisi[b])));
    bloklar.erase(std::remove_if(bloklar.begin(), bloklar.end(), [](const auto &b) { return b.idler.isEmpty(); }),
                  bloklar.end());
}

void TransferDeposu::yaziciCalistir(Yazici &y, YaziciOrtami &o)
{
    static std::atomic<int> sayac{0};
    const QString ad = QStringLiteral("aktarim_yazici_%1").arg(++sayac);
    QString e;
    const bool acildi = Db::openCopy(m_db, ad, &e);
    int yazici = 1;
    if (baslamayiBekle(y, o, ad, acildi, &yazici))
        bloklariIsle(y, o, ad, yazici);
    Db::close(ad);
    std::lock_guard l(o.m);
    y.bitti = true;
    o.degisti.notify_all();
}

bool TransferDeposu::baslamayiBekle(Yazici &y, YaziciOrtami &o, const QString &ad, bool acildi, int *yazici) const
{
    std::unique_lock l(o.m);
    y.acik = acildi ? 1 : -1;
    o.degisti.notify_all();
    // Jobs given before the start (the card lookups), then the start.
    for (int yapilan = 0;;) {
        o.degisti.wait(l, [&] { return o.asama != YaziciOrtami::Baglan || o.isNo > yapilan; });
        if (o.asama != YaziciOrtami::Baglan)
            break;
        yapilan = o.isNo;
        const auto is = o.is;
        l.unlock();
        QString isHatasi;
        if (acildi)
            is(y.no, Db::connection(ad), &isHatasi);
        l.lock();
        ++o.biten;
        o.degisti.notify_all();
    }
    *yazici = std::max(1, m_kullanilanYazici);
    return acildi && o.asama == YaziciOrtami::Calis;
}

void TransferDeposu::bloklariIsle(Yazici &y, YaziciOrtami &o, const QString &ad, int yazici)
{
    QString e;
    TransferDeposu w(Db::connection(ad), m_ayarlar);
    w.m_sabit = m_sabit;
    w.m_sorulan = m_sorulan;
    w.m_kartTablosu = m_kartTablosu;
    w.m_transferIslemsel = m_transferIslemsel;
    w.m_onayTipiVar = m_onayTipiVar;
    w.m_transferKolonlari = m_transferKolonlari;
    w.m_kisiIndeksleri = m_kisiIndeksleri;
    w.m_sahiplen = m_sahiplen;
    w.m_satirSiniri = m_satirSiniri;
    w.m_yanYana = true;
    // Committed rows only: no gap locks, so no writer's new rows wait for another's search.
    bool ok = w.sql(QStringLiteral("set session transaction isolation level read committed"), {}, nullptr, &e);
    // Block after block while any is left, each batch after batch.
    int grup = 1;
    bool ilk = true;
    for (int i = 0; ok && !o.dur;) {
        if (i == y.idler.size()) {
            std::lock_guard l(o.m);
            if (o.siradakiBlok == int(o.bloklar.size()))
                break;
            const Blok &b = o.bloklar[o.siradakiBlok++];
            y.idler += b.idler;
            grup = b.grup;
        }
        // The first batches grow with the writer's place: the loads into hareketler take turns
        // (on the table's AUTO-INC lock), and batches of one size would all reach theirs at
        // once, after claims that slowed one another, and then queue; so they come one after
        // another from the start.
        const int bu = ilk ? std::max(1, grup * std::min(y.no + 1, yazici) / yazici) : grup;
        ilk = false;
        const QList<qint64> parca = y.idler.mid(i, bu);
        AktarimSayaclari sayac;
        ok = w.grubuIsle(parca, sayac, &e);
        std::lock_guard l(o.m);
        if (ok) {
            i += int(parca.size());
            y.islenen = i;
            y.sayac.IslenenKayitSayisi += sayac.IslenenKayitSayisi;
            y.sayac.HataliKayitSayisi += sayac.HataliKayitSayisi;
            o.degisti.notify_all();
        } else if (Db::lastFailureWasLockConflict(w.m_db)) {
            YaziciKilitlendiUyarisi();
            y.kilitlendi = true;
            o.dur = true;
        }
    }
    std::lock_guard l(o.m);
    if (!ok && !y.kilitlendi) {
        y.hata = e;
        o.dur = true; // the others stop after the batch they are in
    }
    y.sure = w.m_sureler;
    y.komut = w.m_komut;
}

bool TransferDeposu::paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                                 bool *denenmedi)
{
    *denenmedi = true;
    std::vector<Yazici> yazicilar(yazici);
    for (int w = 0; w < yazici; ++w)
        yazicilar[w].no = w;
    YaziciOrtami o;
    std::vector<std::thread> isler;
    isler.reserve(yazicilar.size());
    for (Yazici &y : yazicilar)
        isler.emplace_back([this, &y, &o] { yaziciCalistir(y, o); });
    const auto hepsi = [&](auto kosul) { return std::all_of(yazicilar.cbegin(), yazicilar.cend(), kosul); };
    std::unique_lock l(o.m, std::defer_lock);
    const auto son = qScopeGuard([&] {
        if (!l.owns_lock())
            l.lock();
        if (o.asama == YaziciOrtami::Baglan)
            o.asama = YaziciOrtami::Vazgec;
        l.unlock();
        o.degisti.notify_all();
        for (std::thread &i : isler)
            i.join();
        for (const Yazici &y : yazicilar) {
            m_komut += y.komut;
            m_sureler.okuma += y.sure.okuma;
            m_sureler.karar += y.sure.karar;
            m_sureler.yazma += y.sure.yazma;
            m_sureler.silme += y.sure.silme;
        }
    });

    // While the writers connect: the punches' cards. Then their persons, looked up on the
    // writers' connections side by side, and each writer's share.
    QElapsedTimer hazirlik;
    hazirlik.start();
    SatirKartlari kartlar;
    if (!satirKartlari(idler, &kartlar, hata))
        return *denenmedi = false;
    l.lock();
    o.degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.acik != 0; }); });
    if (!hepsi([](const Yazici &y) { return y.acik > 0; }))
        return false; // the server gives no more connections: the caller's own does the work alone
    *denenmedi = false;
    l.unlock();
    QList<qint64> kartSahipleri;
    if (!yazicilarinKisileriniBul(idler, kartlar, o, yazici, &kartSahipleri, hata))
        return false;
    l.lock();
    paylastir(idler, kartlar, kartSahipleri, yazici, o.bloklar);
    m_sureler.hazirlik += hazirlik.nsecsElapsed() / 1e9;
    m_kullanilanYazici = std::min(yazici, int(o.bloklar.size()));
    o.asama = YaziciOrtami::Calis;
    o.degisti.notify_all();

    // Progress after each committed batch, on the caller's thread.
    const int bildirilen =
        YanYanaIlerlemeyiBildir(l, o.degisti, yazicilar, int(idler.size()), sayaclar, ilerleme, o.dur);
    l.unlock();
    for (const Yazici &y : yazicilar)
        if (!y.hata.isEmpty()) {
            if (hata)
                *hata = y.hata;
            return false;
        }
    if (std::any_of(yazicilar.cbegin(), yazicilar.cend(), [](const Yazici &y) { return y.kilitlendi; }))
        return kalaniTekBaglantidaIsle(idler, yazicilar, o, sayaclar, hata);
    if (ilerleme && bildirilen < idler.size() && !o.dur)
        ilerleme(int(idler.size()), int(idler.size()));
    return true;
}

bool TransferDeposu::yazicilarinKisileriniBul(const QList<qint64> &idler, const SatirKartlari &kartlar, YaziciOrtami &o,
                                              int yazici, QList<qint64> *kartSahipleri, QString *hata)
{
    // The persons: found beside the reason-code pass, or else now. The texts the personnel
    // table does not answer are asked on the writers' connections.
    if (!m_onceBulunan.tablo || idler != m_bekleyen) {
        m_onceBulunan = OnceBulunan();
        if (!sahipleriTablodanBul(m_db, kartlar.farkli, &m_onceBulunan, &m_komut, hata))
            return false;
    }
    m_kartTablosu = std::move(m_onceBulunan.tablo);
    if (m_sabit.kartSahibi.isEmpty() && m_sabit.kisiler.isEmpty()) {
        m_sabit.kartSahibi = std::move(m_onceBulunan.sahipler.kartSahibi);
        m_sabit.kisiler = std::move(m_onceBulunan.sahipler.kisiler);
    } else {
        m_sabit.kartSahibi.insert(m_onceBulunan.sahipler.kartSahibi);
        m_sabit.kisiler.insert(m_onceBulunan.sahipler.kisiler);
    }
    const QStringList diger = std::move(m_onceBulunan.diger);
    *kartSahipleri = std::move(m_onceBulunan.kartSahipleri);
    m_onceBulunan = OnceBulunan();
    return diger.isEmpty() || kartSahipleriniYanYanaBul(diger, o, yazici, hata);
}

bool TransferDeposu::kalaniTekBaglantidaIsle(const QList<qint64> &idler, const std::vector<Yazici> &yazicilar,
                                             const YaziciOrtami &o, AktarimSayaclari &sayaclar, QString *hata)
{
    // The rows of the writers' batches that did not commit and of the blocks none took.
    int yapilan = 0;
    const QList<qint64> kalan = KalanSatirlar(
        idler, yazicilar, o.bloklar, o.siradakiBlok, [](const Blok &b) -> const QList<qint64> & { return b.idler; },
        &yapilan);
    if (tekBaglantiyaDonuldu)
        tekBaglantiyaDonuldu(TekBaglantiyaDonusNedeni(kalan.size()));
    const auto dis = ilerleme;
    if (dis)
        ilerleme = [&](int islenen, int) { return dis(yapilan + islenen, int(idler.size())); };
    const auto geri = qScopeGuard([&] { ilerleme = dis; });
    return tekBaglantidaIsle(kalan, sayaclar, hata);
}
