#include "terminals/TransferDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace ImportDetail;

namespace {

// Values per IN list: well below the server's bind limit.
constexpr int kInListesi = 1000;
// Keys per list beside other writers: below the size from which the server turns a list into
// a table joined by a scan, which could read (and wait for) other writers' rows.
constexpr int kNoktaListesi = 500;
// A run of at least this many rows is shared out among writers when the machine decides.
constexpr int kYanYanaEnAz = 10000;
constexpr int kEnCokYazici = 8;

} // namespace

TransferDeposu::TransferDeposu(QSqlDatabase db, const AktarimAyarlari &ayarlar) : m_db(db), m_ayarlar(ayarlar) {}

QString TransferDeposu::transferVeritabani() const
{
    QString onek = m_ayarlar.TransferTabloOnEki.trimmed();
    if (onek.endsWith(QLatin1Char('.')))
        onek.chop(1);
    return onek;
}

QString TransferDeposu::TransferTablosu() const
{
    const QString onek = transferVeritabani();
    if (onek.isEmpty())
        return QStringLiteral("transfertable");
    const QString ad = Db::quoteIdentifier(onek);
    return ad.isEmpty() ? QString() : ad + QStringLiteral(".transfertable");
}

bool TransferDeposu::sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata)
{
    ++m_komut;
    QSqlQuery yerel;
    return Db::run(m_db, q ? q : &yerel, text, binds, hata);
}

bool TransferDeposu::BekleyenSatirlar(QList<qint64> *idler, QString *hata)
{
    const QString t = TransferTablosu();
    if (t.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select id from %1 order by Tarih, Saat, ID").arg(t), {}, &q, hata))
        return false;
    idler->clear();
    while (q.next())
        idler->push_back(q.value(0).toLongLong());
    return true;
}

bool TransferDeposu::TumunuIsle(AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    return BekleyenSatirlar(&idler, hata) && Isle(idler, sayaclar, hata);
}

bool TransferDeposu::TransferKaydiIsle(qint64 id, AktarimSayaclari &sayaclar, QString *hata)
{
    return Isle({id}, sayaclar, hata);
}

bool TransferDeposu::sabitleriYukle(QString *hata)
{
    AktarimDurumu &d = m_sabit;
    d = AktarimDurumu();
    m_sorulan.clear();
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select ID from puantajgruplari"), {}, &q, hata))
        return false;
    while (q.next())
        d.puantajGruplari.insert(q.value(0).toLongLong());

    if (!sql(QStringLiteral("select ID, TusKontrol from vardiyagruplari"), {}, &q, hata))
        return false;
    while (q.next())
        d.vardiyaGruplari.insert(q.value(0).toLongLong(), VardiyaGrubu{q.value(1).toInt(), {}});

    // Windows in the order the engine walks them: previous-day shifts first, then by earliest entry.
    if (!sql(QStringLiteral("select v.VardiyaID, TIME_TO_SEC(v.Basla), TIME_TO_SEC(v.Bitis), v.GunlukHesapID, "
                            "TIME_TO_SEC(g.EnErkenGiris), TIME_TO_SEC(g.EnGecCikis), g.VardiyaGun, "
                            "TIME_TO_SEC(g.CikisSaati), g.VardiyaAdi from vardiyalar v "
                            "inner join gunluk_hesap g on v.GunlukHesapID = g.ID "
                            "order by v.VardiyaID, g.VardiyaGun desc, g.EnErkenGiris"),
             {}, &q, hata))
        return false;
    while (q.next()) {
        auto it = d.vardiyaGruplari.find(q.value(0).toLongLong());
        if (it == d.vardiyaGruplari.end())
            continue;
        VardiyaPenceresi p;
        p.Basla = q.value(1).toInt() / 60;
        p.Bitis = q.value(2).toInt() / 60;
        p.GunlukHesapID = q.value(3).toLongLong();
        p.EnErkenGiris = q.value(4).toInt();
        p.EnGecCikis = q.value(5).toInt() / 60;
        p.VardiyaGun = q.value(6).toInt();
        p.CikisSaati = q.value(7).toInt();
        p.VardiyaAdi = q.value(8).toString();
        it->pencereler.push_back(p);
    }

    if (!sql(QStringLiteral("select n.NedenKodu, n.TatilID, n.NedenAdi, n.Tip from nedenkodlari n "
                            "inner join tatiller t on t.id = n.TatilID"),
             {}, &q, hata))
        return false;
    while (q.next()) {
        bool ok = false;
        const qint64 kod = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && !d.nedenKodlari.contains(kod))
            d.nedenKodlari.insert(kod, NedenKodu{q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toInt()});
    }

    if (m_ayarlar.TransferCihazFiltreTip > 0) {
        if (!sql(QStringLiteral("select GrupID, CihazNo from transfer_cihaz_filtre where (GrupTip=?) and (Aktar='1')"),
                 {m_ayarlar.TransferCihazFiltreTip}, &q, hata))
            return false;
        while (q.next())
            if (!q.value(0).isNull() && !q.value(1).isNull())
                d.cihazFiltresi.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    m_sabitYuklendi = true;
    return true;
}

bool TransferDeposu::Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    if (TransferTablosu().isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    if (idler.isEmpty())
        return true;
    if (!sabitleriYukle(hata))
        return false;
    // Whether the transfer table takes part in transactions (the transfer program may have made it MyISAM).
    const QVariant motor =
        Db::scalar(m_db,
                   QStringLiteral("select ENGINE from information_schema.tables where "
                                  "table_schema=coalesce(nullif(?, ''), database()) and table_name='transfertable'"),
                   {transferVeritabani()});
    ++m_komut;
    m_transferIslemsel = motor.toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    // The schema step adds OnayTipi to the program's own table only; one in the transfer
    // program's database may lack it.
    m_onayTipiVar = Db::scalar(m_db,
                               QStringLiteral("select count(*) from information_schema.columns where "
                                              "table_schema=coalesce(nullif(?, ''), database()) and "
                                              "table_name='transfertable' and column_name='OnayTipi'"),
                               {transferVeritabani()})
                        .toInt() > 0;
    ++m_komut;
    m_kullanilanYazici = 1;
    if (const int yazici = yaziciSayisi(idler.size()); yazici > 1) {
        bool denenmedi = false;
        if (paralelIsle(idler, yazici, sayaclar, hata, &denenmedi))
            return true;
        if (!denenmedi)
            return false;
    }
    const int grup = std::max(1, m_ayarlar.SatirGrubu);
    for (int i = 0; i < idler.size(); i += grup) {
        if (!grubuIsle(idler.mid(i, grup), sayaclar, hata))
            return false;
        if (ilerleme && !ilerleme(std::min<int>(i + grup, idler.size()), idler.size()))
            break;
    }
    return true;
}

bool KartSahipleriniYukle(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &d, QSet<QString> &sorulan,
                          qint64 *komut, QString *hata)
{
    QStringList yeni;
    for (const QString &k : kartlar) {
        const QString a = kartAnahtari(k);
        if (!sorulan.contains(a)) {
            sorulan.insert(a);
            yeni << k;
        }
    }
    for (int i = 0; i < yeni.size(); i += kInListesi) {
        const QStringList parca = yeni.mid(i, kInListesi);
        const QString yer = QStringList(parca.size(), QStringLiteral("?")).join(QLatin1Char(','));
        QVariantList binds;
        for (const QString &k : parca)
            binds << k;
        binds += binds;
        if (komut)
            ++*komut;
        const bool ok = Db::readRows(
            db,
            QStringLiteral("select ID, KartNo, KartNo2, GirisTarihi, CikisTarihi, HesapGrupKodu, Kurum, "
                           "Departman, Bolum, AltBolum1, AltBolum2, AltBolum3 from personel where (KartNo in "
                           "(%1)) or (KartNo2 in (%1))")
                .arg(yer),
            binds,
            [&](const Db::RawRow &r) {
                Kisi k;
                k.ID = r.number(0);
                k.GirisTarihi = r.date(3);
                k.CikisTarihi = r.date(4);
                k.HesapGrupKodu = r.number(5);
                k.FiltreGruplari[1] = k.HesapGrupKodu;
                for (int f = 2; f <= 7; ++f)
                    k.FiltreGruplari[f] = r.number(4 + f);
                d.kisiler.insert(k.ID, k);
                // The person with the lowest id wins, as the table's own order gives it.
                for (int c = 1; c <= 2; ++c) {
                    if (r.isNull(c))
                        continue;
                    const QString a = kartAnahtari(r.text(c));
                    if (!sorulan.contains(a))
                        continue;
                    auto it = d.kartSahibi.find(a);
                    if (it == d.kartSahibi.end() || *it > k.ID)
                        d.kartSahibi.insert(a, k.ID);
                }
            },
            hata);
        if (!ok)
            return false;
    }
    return true;
}

bool KartSahipleriniBul(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &d, QSet<QString> &sorulan,
                        qint64 *komut, QString *hata)
{
    // The cards as punched first, the leading-zero variants only for those not found.
    if (!KartSahipleriniYukle(db, kartlar, d, sorulan, komut, hata))
        return false;
    QStringList denemeler;
    for (const QString &k : kartlar)
        if (!d.kartSahibi.contains(kartAnahtari(k)))
            denemeler += kartDenemeleri(k);
    return denemeler.isEmpty() || KartSahipleriniYukle(db, denemeler, d, sorulan, komut, hata);
}

int TransferDeposu::yaziciSayisi(int satir) const
{
    if (m_ayarlar.Yazicilar > 0)
        return std::min(m_ayarlar.Yazicilar, satir);
    if (satir < kYanYanaEnAz)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, kEnCokYazici);
}

QStringList TransferDeposu::transferKosullari(const QList<qint64> &idler) const
{
    return m_yanYana ? Db::idConditions(QStringLiteral("id"), idler, kNoktaListesi, false)
                     : Db::idConditions(QStringLiteral("id"), idler);
}

bool TransferDeposu::paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                                 bool *denenmedi)
{
    *denenmedi = true;
    // A writer reads movements and leaves through their person index, by name: without it the
    // server could walk whole tables and meet the other writers' rows.
    const int indeksler =
        Db::scalar(m_db, QStringLiteral("select count(distinct table_name) from information_schema.statistics where "
                                        "table_schema=database() and index_name='PersonelTarih' and "
                                        "table_name in ('hareketler', 'personelizin')"))
            .toInt();
    ++m_komut;
    if (indeksler != 2)
        return false;

    // The writers: each opens its connection, looks up its share of the run's cards, then imports
    // the punches of its block of persons.
    struct Yazici {
        QStringList kartlar;   // its share of the cards to look up
        AktarimDurumu bulunan; // the persons and card owners it found
        QSet<QString> sorulan;
        QList<qint64> idler; // its punches, in the run's order
        int islenen = 0;     // rows of committed batches
        AktarimSayaclari sayac;
        AktarimSureleri sure;
        qint64 komut = 0;
        int acik = 0; // 1 connected, -1 could not
        bool kartlarBitti = false, bitti = false;
        QString hata;
    };
    std::vector<Yazici> yazicilar(yazici);
    enum Asama { Baglan, KartAra, Aktar, Vazgec };
    Asama asama = Baglan;
    std::mutex m;
    std::condition_variable degisti;
    std::atomic<bool> dur{false};
    const int grup = std::max(1, (m_ayarlar.SatirGrubu + yazici - 1) / yazici);
    static std::atomic<int> sayac{0};
    const auto calis = [&](Yazici &y) {
        const QString ad = QStringLiteral("aktarim_yazici_%1").arg(++sayac);
        QString e;
        const bool acildi = Db::openCopy(m_db, ad, &e);
        const auto bekle = [&](Asama a) {
            std::unique_lock l(m);
            degisti.wait(l, [&] { return asama >= a; });
            return asama == a;
        };
        {
            std::lock_guard l(m);
            y.acik = acildi ? 1 : -1;
        }
        degisti.notify_all();
        bool ok = true;
        if (acildi && bekle(KartAra)) {
            ok = KartSahipleriniBul(Db::connection(ad), y.kartlar, y.bulunan, y.sorulan, &y.komut, &e);
            {
                std::lock_guard l(m);
                y.kartlarBitti = true;
                if (!ok)
                    y.hata = e;
            }
            degisti.notify_all();
            if (ok && bekle(Aktar)) {
                TransferDeposu w(Db::connection(ad), m_ayarlar);
                w.m_sabit = m_sabit;
                w.m_sorulan = m_sorulan;
                w.m_sabitYuklendi = true;
                w.m_transferIslemsel = m_transferIslemsel;
                w.m_onayTipiVar = m_onayTipiVar;
                w.m_yanYana = true;
                for (int i = 0; ok && i < y.idler.size() && !dur; i += grup) {
                    AktarimSayaclari s;
                    const QList<qint64> parca = y.idler.mid(i, grup);
                    ok = w.grubuIsle(parca, s, &e);
                    {
                        std::lock_guard l(m);
                        if (ok) {
                            y.islenen += parca.size();
                            y.sayac.IslenenKayitSayisi += s.IslenenKayitSayisi;
                            y.sayac.HataliKayitSayisi += s.HataliKayitSayisi;
                        }
                    }
                    degisti.notify_all();
                }
                std::lock_guard l(m);
                y.sure = w.m_sureler;
                y.komut += w.m_komut;
            }
        }
        Db::close(ad);
        {
            std::lock_guard l(m);
            if (!ok) {
                y.hata = e;
                dur = true; // the others stop after the batch they are on
            }
            y.kartlarBitti = y.bitti = true;
        }
        degisti.notify_all();
    };
    std::vector<std::thread> isler;
    isler.reserve(yazicilar.size());
    for (Yazici &y : yazicilar)
        isler.emplace_back(calis, std::ref(y));
    std::unique_lock l(m, std::defer_lock);
    const auto son = qScopeGuard([&] {
        if (!l.owns_lock())
            l.lock();
        if (asama != Aktar)
            asama = Vazgec;
        l.unlock();
        degisti.notify_all();
        for (std::thread &i : isler)
            i.join();
        for (const Yazici &y : yazicilar)
            m_komut += y.komut;
    });
    const auto hepsi = [&](auto kosul) { return std::all_of(yazicilar.cbegin(), yazicilar.cend(), kosul); };

    // Meanwhile: whose punches. The rows are read in one walk of the key over the run's ids
    // (the table holds little else), each card text kept once.
    const QString t = TransferTablosu();
    const QSet<qint64> istenen(idler.cbegin(), idler.cend());
    const auto [enAz, enCok] = std::minmax_element(idler.cbegin(), idler.cend());
    QHash<QString, int> kartSirasi;
    QStringList farkli;
    QHash<qint64, int> satirKarti; // row -> its card text in `farkli`
    satirKarti.reserve(idler.size());
    ++m_komut;
    if (!Db::readRows(
            m_db, QStringLiteral("select id, KartNo from %1 where id between ? and ?").arg(t), {*enAz, *enCok},
            [&](const Db::RawRow &r) {
                const qint64 id = r.number(0);
                if (!istenen.contains(id))
                    return;
                const QString k = r.isNull(1) ? QString() : r.text(1);
                auto it = kartSirasi.constFind(k);
                if (it == kartSirasi.cend()) {
                    it = kartSirasi.insert(k, int(farkli.size()));
                    farkli << k;
                }
                satirKarti.insert(id, *it);
            },
            hata))
        return *denenmedi = false;

    l.lock();
    degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.acik != 0; }); });
    if (!hepsi([](const Yazici &y) { return y.acik > 0; }))
        return false; // the server gives no more connections: the caller's own does the work alone
    *denenmedi = false;
    int n = 0;
    for (const QString &k : std::as_const(farkli))
        if (!k.trimmed().isEmpty())
            yazicilar[n++ % yazici].kartlar << k;
    asama = KartAra;
    degisti.notify_all();
    degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.kartlarBitti; }); });
    for (const Yazici &y : yazicilar) {
        if (!y.hata.isEmpty()) {
            if (hata)
                *hata = y.hata;
            return false;
        }
        // A text asked by two writers has the same owner in both answers.
        for (auto it = y.bulunan.kisiler.cbegin(); it != y.bulunan.kisiler.cend(); ++it)
            m_sabit.kisiler.insert(it.key(), it.value());
        for (auto it = y.bulunan.kartSahibi.cbegin(); it != y.bulunan.kartSahibi.cend(); ++it)
            m_sabit.kartSahibi.insert(it.key(), it.value());
        m_sorulan.unite(y.sorulan);
    }
    QList<qint64> kartSahibi(farkli.size());
    for (int i = 0; i < farkli.size(); ++i)
        kartSahibi[i] = KartSahibiBul(m_sabit, farkli[i]);

    // Blocks of persons in id order, of about equal numbers of punches; punches of no person
    // (unknown cards, unreadable rows) are only marked and go round the writers.
    QMap<qint64, int> kisiSatirlari;
    int kisili = 0;
    for (auto it = satirKarti.cbegin(); it != satirKarti.cend(); ++it)
        if (const qint64 kisi = kartSahibi[*it]) {
            ++kisiSatirlari[kisi];
            ++kisili;
        }
    QHash<qint64, int> blogu;
    int birikmis = 0;
    for (auto it = kisiSatirlari.cbegin(); it != kisiSatirlari.cend(); ++it) {
        blogu.insert(it.key(), int(qint64(birikmis) * yazici / std::max(1, kisili)));
        birikmis += it.value();
    }
    int sahipsiz = 0;
    for (qint64 id : idler) {
        auto k = satirKarti.constFind(id);
        if (k == satirKarti.cend())
            continue; // gone meanwhile
        const qint64 kisi = kartSahibi[*k];
        yazicilar[kisi ? blogu.value(kisi) : sahipsiz++ % yazici].idler.push_back(id);
    }
    m_kullanilanYazici =
        int(std::count_if(yazicilar.cbegin(), yazicilar.cend(), [](const Yazici &y) { return !y.idler.isEmpty(); }));
    asama = Aktar;
    degisti.notify_all();

    const AktarimSayaclari bas = sayaclar;
    int bildirilen = 0;
    for (;;) {
        int islenen = 0;
        sayaclar = bas;
        for (const Yazici &y : yazicilar) {
            islenen += y.islenen;
            sayaclar.IslenenKayitSayisi += y.sayac.IslenenKayitSayisi;
            sayaclar.HataliKayitSayisi += y.sayac.HataliKayitSayisi;
        }
        if (hepsi([](const Yazici &y) { return y.bitti; }))
            break;
        if (islenen > bildirilen) {
            bildirilen = islenen;
            l.unlock();
            const bool devam = !ilerleme || ilerleme(islenen, idler.size());
            l.lock();
            if (!devam)
                dur = true;
            continue; // something may have changed meanwhile
        }
        degisti.wait(l);
    }
    QString ilkHata;
    for (const Yazici &y : yazicilar) {
        m_sureler.okuma += y.sure.okuma;
        m_sureler.karar += y.sure.karar;
        m_sureler.yazma += y.sure.yazma;
        m_sureler.silme += y.sure.silme;
        if (ilkHata.isEmpty())
            ilkHata = y.hata;
    }
    if (!ilkHata.isEmpty()) {
        if (hata)
            *hata = ilkHata;
        return false;
    }
    if (ilerleme && bildirilen < idler.size() && !dur)
        ilerleme(idler.size(), idler.size());
    return true;
}

bool TransferDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // Beside other writers the batch reads committed rows: no gap locks, so their new rows never
    // wait for ours. Every row it changes it still locks first.
    if (m_yanYana && !sql(QStringLiteral("set session transaction isolation level read committed"), {}, nullptr, hata))
        return false;
    // A batch undone by a lock conflict with another transaction simply runs again.
    int okunan = 0;
    QList<qint64> silinen;
    QMap<int, QList<qint64>> hatalar;
    QElapsedTimer saat;
    saat.start();
    m_komut += 2; // its start and its commit
    if (!Db::transaction(
            m_db, [&](QString *e) { return grubuYaz(idler, &okunan, silinen, hatalar, e); }, hata))
        return false;
    m_sureler.yazma += saat.nsecsElapsed() / 1e9 - m_grupSuresi;
    saat.restart();
    // A transfer table without transactions loses its rows only once the movements are
    // committed: a stop in between leaves punches that the next run finds already paired.
    if (!m_transferIslemsel && !satirlariBitir(silinen, hatalar, hata))
        return false;
    m_sureler.silme += saat.nsecsElapsed() / 1e9;
    sayaclar.IslenenKayitSayisi += okunan;
    for (const QList<qint64> &l : std::as_const(hatalar))
        sayaclar.HataliKayitSayisi += l.size();
    return true;
}

bool TransferDeposu::grubuYaz(const QList<qint64> &idler, int *okunanSayisi, QList<qint64> &silinen,
                              QMap<int, QList<qint64>> &hatalar, QString *hata)
{
    const QString t = TransferTablosu();
    silinen.clear();
    hatalar.clear();
    const QString birincil = m_yanYana ? QStringLiteral(" force index (primary)") : QString();

    QElapsedTimer saat, toplam;
    saat.start();
    toplam.start();
    const auto sure = [&saat](double &alan) { alan += saat.nsecsElapsed() / 1e9, saat.restart(); };
    // The rows are read again under lock: a row deleted or changed meanwhile is seen as it is now.
    QHash<qint64, TransferSatiri> okunan;
    okunan.reserve(idler.size());
    for (const QString &kosul : transferKosullari(idler)) {
        if (!Db::readRows(
                m_db,
                QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, %3 from %1%4 "
                               "where %2 for update")
                    .arg(t, kosul, m_onayTipiVar ? QStringLiteral("OnayTipi") : QStringLiteral("0"), birincil),
                {},
                [&](const Db::RawRow &r) {
                    TransferSatiri s;
                    s.id = r.number(0);
                    s.KartNo = r.text(1);
                    s.Tarih = r.text(2);
                    s.Saat = r.text(3);
                    s.CihazNo = r.text(4);
                    s.GCDurum = r.text(5);
                    s.NedenKodu = r.text(6);
                    s.OnayTipi = int(r.number(7));
                    okunan.insert(s.id, s);
                },
                hata))
            return false;
        ++m_komut;
    }
    QVector<TransferSatiri> satirlar;
    satirlar.reserve(okunan.size());
    for (qint64 id : idler)
        if (okunan.contains(id))
            satirlar.push_back(okunan.take(id));
    sure(m_sureler.okuma);

    // Persons are kept for the whole run; the import does not change them. Each card text is
    // looked at once per batch, however many punches carry it.
    QStringList kartlar;
    QSet<QString> gorulen;
    QDate enErken, enGec;
    for (const TransferSatiri &s : satirlar) {
        const QDate gun = transferTarihi(s.Tarih);
        if (!gun.isValid() || transferSaati(s.Saat) < 0 || s.KartNo.trimmed().isEmpty())
            continue;
        if (!enErken.isValid() || gun < enErken)
            enErken = gun;
        if (!enGec.isValid() || gun > enGec)
            enGec = gun;
        if (!gorulen.contains(s.KartNo)) {
            gorulen.insert(s.KartNo);
            kartlar << s.KartNo;
        }
    }
    if (!KartSahipleriniBul(m_db, kartlar, m_sabit, m_sorulan, &m_komut, hata))
        return false;

    AktarimDurumu d = m_sabit;
    QSet<qint64> kisiSet, grupSet;
    for (const QString &k : kartlar)
        if (const qint64 kisi = KartSahibiBul(d, k)) {
            kisiSet.insert(kisi);
            grupSet.insert(d.kisiler.value(kisi).HesapGrupKodu);
        }
    const QList<qint64> kisiIdleri(kisiSet.cbegin(), kisiSet.cend());
    const QList<qint64> gruplar(grupSet.cbegin(), grupSet.cend());
    if (!kisiIdleri.isEmpty()) {
        // The days a row can reach: its plans, movements and leaves of D-2 .. D+1.
        const QDate bas = enErken.addDays(-2), son = enGec.addDays(1);
        const QString kisiListesi = Db::idList(kisiIdleri), grupListesi = Db::idList(gruplar);
        const auto oku = [&](const QString &metin, const QVariantList &degerler,
                             const std::function<void(const Db::RawRow &)> &satir) {
            ++m_komut;
            return Db::readRows(m_db, metin, degerler, satir, hata);
        };
        if (!oku(QStringLiteral("select PersonelID, Tarih, VardiyaID from personel_ozel_planlari "
                                "where (PersonelID in (%1)) and (Tarih between ? and ?)")
                     .arg(kisiListesi),
                 {bas, son},
                 [&](const Db::RawRow &r) {
                     d.kisiOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
                 }) ||
            !oku(QStringLiteral("select GrupID, Tarih, VardiyaID from grupozelplanlari "
                                "where (GrupID in (%1)) and (Tarih between ? and ?)")
                     .arg(grupListesi),
                 {bas, son},
                 [&](const Db::RawRow &r) {
                     d.grupOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
                 }) ||
            !oku(QStringLiteral("select GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar "
                                "from planlar where (GrupID in (%1)) and (Tarih <= ?)")
                     .arg(grupListesi),
                 {son}, [&](const Db::RawRow &r) {
                     HaftalikPlan p;
                     p.Tarih = r.date(1);
                     for (int g = 1; g <= 7; ++g)
                         p.gun[g] = r.number(1 + g);
                     d.haftalikPlanlar[r.number(0)].push_back(p);
                 }))
            return false;
        // The movements and leaves the rows may pair with, locked until the batch is written.
        // Beside other writers, their keys are found first without locks and the rows then locked
        // by key alone: a locking range would also wait for the first row past its end, which
        // may be another writer's.
        const auto kilitliOku = [&](const QString &tablo, const QString &idKolonu, const QString &kolonlar,
                                    const QString &kosul, const std::function<bool(const Db::RawRow &)> &halaUyar,
                                    const std::function<void(const Db::RawRow &)> &satir) {
            if (!m_yanYana)
                return oku(QStringLiteral("select %1 from %2 where %3 order by %4 for update")
                               .arg(kolonlar, tablo, kosul, idKolonu),
                           {bas, son}, satir);
            QList<qint64> idler;
            if (!oku(QStringLiteral("select %1 from %2 force index (PersonelTarih) where %3")
                         .arg(idKolonu, tablo, kosul),
                     {bas, son}, [&](const Db::RawRow &r) { idler.push_back(r.number(0)); }))
                return false;
            for (const QString &k : Db::idConditions(idKolonu, idler, kNoktaListesi, false))
                if (!oku(QStringLiteral("select %1 from %2 force index (primary) where %3 order by %4 for update")
                             .arg(kolonlar, tablo, k, idKolonu),
                         {}, [&](const Db::RawRow &r) {
                             // Changed meanwhile so that the batch would not have read it: left alone.
                             if (halaUyar(r))
                                 satir(r);
                         }))
                    return false;
            return true;
        };
        // Columns 1 and 2 of both reads: the person and the day.
        const auto kapsamda = [&](const Db::RawRow &r) {
            const QDate g = r.date(2);
            return kisiSet.contains(r.number(1)) && g >= bas && g <= son;
        };
        const auto saniye = [](const Db::RawRow &r, int i) { return r.isNull(i) ? -1 : int(r.number(i)); };
        if (!kilitliOku(QStringLiteral("hareketler"), QStringLiteral("id"),
                        QStringLiteral("id, PersonelID, Tarih, TIME_TO_SEC(GirisSaat), GirisCihazID, GirisMudahale, "
                                       "TIME_TO_SEC(CikisSaat), CikisCihazID, CikisMudahale, NedenKodu, GirisTipi, "
                                       "CikisTipi"),
                        QStringLiteral("(PersonelID in (%1)) and (Tarih between ? and ?)").arg(kisiListesi), kapsamda,
                        [&](const Db::RawRow &r) {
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
                            d.hareketler[h.PersonelID].push_back(h);
                        }) ||
            !kilitliOku(
                QStringLiteral("personelizin"), QStringLiteral("Id"),
                QStringLiteral("Id, PersonelId, Tarih, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), GunIciIzin, "
                               "TatilID, Aciklama, NedenIzin"),
                QStringLiteral("(PersonelId in (%1)) and (Tarih between ? and ?) and (NedenIzin='1')").arg(kisiListesi),
                [&](const Db::RawRow &r) { return kapsamda(r) && r.number(8) == 1; },
                [&](const Db::RawRow &r) {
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
                    d.izinler[i.PersonelId].push_back(i);
                }))
            return false;
    }
    sure(m_sureler.okuma);

    // The decisions, row by row, each seeing the effects of the rows before it.
    QSet<qint64> hareketIdleri, izinIdleri;
    for (const TransferSatiri &s : std::as_const(satirlar)) {
        const TransferKarari k = KarariUygula(d, TransferKaydiKarari(s, d, m_ayarlar));
        if (k.hataNo) {
            hatalar[k.hataNo].push_back(s.id);
            continue;
        }
        silinen.push_back(s.id);
        for (const HareketEtkisi &e : k.hareketler)
            hareketIdleri.insert(e.h.id);
        for (const IzinEtkisi &e : k.izinler)
            izinIdleri.insert(e.i.id);
    }
    sure(m_sureler.karar);
    if (!yaz(d, hareketIdleri, izinIdleri, hata))
        return false;
    sure(m_sureler.yazma);
    if (m_transferIslemsel && !satirlariBitir(silinen, hatalar, hata))
        return false;
    sure(m_sureler.silme);
    *okunanSayisi = int(satirlar.size());
    m_grupSuresi = toplam.nsecsElapsed() / 1e9;
    return true;
}

// Writes the final state of the touched rows of one table: rows made in this batch are inserted
// once, as they end, in one bulk load (in the order they were made, so their ids follow it);
// stored rows (locked since they were read) go through an upsert that only rewrites the columns
// the import owns.
template <class Satir, class Degerler>
static bool satirlariYaz(QSqlDatabase db, const QHash<qint64, QVector<Satir>> &tablo, const QSet<qint64> &idler,
                         const QString &ad, const QString &idKolonu, const QStringList &kolonlar,
                         const QString &guncellenen, Degerler degerler, qint64 *komut, QString *hata)
{
    QVector<const Satir *> yeni, eski;
    for (const QVector<Satir> &liste : tablo)
        for (const Satir &x : liste)
            if (idler.contains(x.id))
                (x.id < 0 ? yeni : eski).push_back(&x);
    // In the order they were made (temporary ids count down) or stored.
    std::sort(yeni.begin(), yeni.end(), [](auto a, auto b) { return a->id > b->id; });
    std::sort(eski.begin(), eski.end(), [](auto a, auto b) { return a->id < b->id; });
    Db::BulkRows yeniSatirlar(kolonlar);
    for (const Satir *x : yeni) {
        degerler(*x, yeniSatirlar);
        yeniSatirlar.endRow();
    }
    Db::BulkRows eskiSatirlar(QStringList{idKolonu} + kolonlar);
    for (const Satir *x : eski) {
        eskiSatirlar.number(x->id);
        degerler(*x, eskiSatirlar);
        eskiSatirlar.endRow();
    }
    *komut += !yeni.isEmpty() + !eski.isEmpty();
    return Db::bulkInsert(db, ad, yeniSatirlar, hata) &&
           Db::insertRows(db, ad, eskiSatirlar, QStringLiteral("on duplicate key update ") + guncellenen, hata);
}

bool TransferDeposu::yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri,
                         QString *hata)
{
    const auto saat = [](Db::BulkRows &b, int saniye) { saniye < 0 ? b.null() : b.timeOfDay(saniye); };
    const auto tamsayi = [](Db::BulkRows &b, const std::optional<qint64> &v) { v ? b.number(*v) : b.null(); };
    return satirlariYaz(
               m_db, d.hareketler, hareketIdleri, QStringLiteral("hareketler"), QStringLiteral("id"),
               {QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("GirisSaat"),
                QStringLiteral("GirisCihazID"), QStringLiteral("GirisMudahale"), QStringLiteral("CikisSaat"),
                QStringLiteral("CikisCihazID"), QStringLiteral("CikisMudahale"), QStringLiteral("NedenKodu"),
                QStringLiteral("GirisTipi"), QStringLiteral("CikisTipi")},
               QStringLiteral("GirisMudahale=values(GirisMudahale), CikisSaat=values(CikisSaat), "
                              "CikisCihazID=values(CikisCihazID), CikisMudahale=values(CikisMudahale), "
                              "NedenKodu=values(NedenKodu), CikisTipi=values(CikisTipi)"),
               [&](const Hareket &h, Db::BulkRows &b) {
                   b.number(h.PersonelID).date(h.Tarih);
                   saat(b, h.GirisSaat);
                   tamsayi(b, h.GirisCihazID);
                   b.number(h.GirisMudahale);
                   saat(b, h.CikisSaat);
                   tamsayi(b, h.CikisCihazID);
                   b.number(h.CikisMudahale).number(h.NedenKodu).number(h.GirisTipi).number(h.CikisTipi);
               },
               &m_komut, hata) &&
           satirlariYaz(
               m_db, d.izinler, izinIdleri, QStringLiteral("personelizin"), QStringLiteral("Id"),
               {QStringLiteral("PersonelId"), QStringLiteral("TatilID"), QStringLiteral("Tarih"),
                QStringLiteral("Basla"), QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"),
                QStringLiteral("Aciklama"), QStringLiteral("NedenIzin")},
               QStringLiteral("TatilID=values(TatilID), Bitis=values(Bitis), Aciklama=values(Aciklama), "
                              "NedenIzin=values(NedenIzin)"),
               [](const Izin &i, Db::BulkRows &b) {
                   b.number(i.PersonelId).number(i.TatilID).date(i.Tarih).timeOfDay(i.Basla).timeOfDay(i.Bitis);
                   b.number(i.GunIciIzin).text(i.Aciklama).number(i.NedenIzin);
               },
               &m_komut, hata);
}

bool TransferDeposu::satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar,
                                    QString *hata)
{
    // The rows of a batch mostly follow one another by id: ranges of the key go at once.
    // Beside other writers, by the key alone: the server touches no row but these.
    const QString t = TransferTablosu();
    const QString sil = m_yanYana ? QStringLiteral("delete t from %1 t force index (primary) where %2")
                                  : QStringLiteral("delete from %1 where %2");
    const QString isaretle = m_yanYana ? QStringLiteral("update %1 force index (primary) set HataNo=? where %2")
                                       : QStringLiteral("update %1 set HataNo=? where %2");
    for (const QString &kosul : transferKosullari(silinen))
        if (!sql(sil.arg(t, kosul), {}, nullptr, hata))
            return false;
    for (auto it = hatalar.cbegin(); it != hatalar.cend(); ++it)
        for (const QString &kosul : transferKosullari(*it))
            if (!sql(isaretle.arg(t, kosul), {it.key()}, nullptr, hata))
                return false;
    return true;
}
