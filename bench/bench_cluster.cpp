// rvbench cluster: the import road on a Galera cluster, run by `./dev cluster bench cluster`, which
// names every node's client option file in RV_CLUSTER_DEFAULTS (node 1 first, ":" between).
//   - two imports of the same transfer rows at once, one through node 1 and one through node 2,
//     each try compared on every node with one import alone (movements, leaves, rows left);
//   - two Rosterlink completions, through node 1 and node 2, while punches arrive through both:
//     every punch handed over once;
//   - what the import's claims of persons cost and prevent: one import with and without them,
//     two imports through one node, and a punch read twice whose copies two nodes take at once.
//   rvbench cluster [--rows N] [--persons P] [--tries T] [--writers W] [--punches N] [--compare-runs N]
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "terminals/KumeSahipligi.h"
#include "terminals/NedenKodlari.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/TestDatabase.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/Tamamlama.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <functional>
#include <signal.h>
#include <thread>

namespace {

// One stream on stdout shared by every report line, made on the first call; each report ends with
// Qt::endl, which flushes it.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// A node's client option file as the tests read theirs (RV_DB_DEFAULTS), with a database.
DbSettings dugumAyarlari(const QString &dosya, const QString &veritabani)
{
    IniFile cnf(dosya);
    DbSettings s;
    s.host = cnf.readString(QStringLiteral("client"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    s.port = cnf.readInteger(QStringLiteral("client"), QStringLiteral("port"), 3306);
    s.user = cnf.readString(QStringLiteral("client"), QStringLiteral("user"), QStringLiteral("rv"));
    s.password = cnf.readString(QStringLiteral("client"), QStringLiteral("password"));
    s.database = veritabani;
    return s;
}

// The reruns the database layer and the import's writers log ("... N kez yeniden çalıştırıldı"),
// summed over the process; transactions the database layer gave up.
std::atomic<int> g_yenidenCalisma{0}, g_vazgecilen{0}, g_enCok{0};
// Of those, the runs after a cluster's refusal while its membership changed.
std::atomic<int> g_kumeYeniden{0};
// The handler that was installed before yakala, kept so that messages outside the two counted
// categories still reach it.
QtMessageHandler g_oncekiYakalayici = nullptr;
// Message handler installed by both benches. A message in category rv.db or rv.aktarim is counted
// and then swallowed (the return below), matched or not; every other message is passed to the
// previous handler. For a message holding "3 kez yeniden", 3 is added to g_yenidenCalisma and
// g_enCok becomes at least 3. A warning in rv.db that matches also counts one transaction given
// up.
void yakala(QtMsgType tur, const QMessageLogContext &baglam, const QString &metin)
{
    static const QRegularExpression kez(QStringLiteral("(\\d+) kez yeniden"));
    const bool db = qstrcmp(baglam.category, "rv.db") == 0;
    if (db || qstrcmp(baglam.category, "rv.aktarim") == 0) {
        const QRegularExpressionMatch m = kez.match(metin);
        if (m.hasMatch()) {
            const int n = m.captured(1).toInt();
            g_yenidenCalisma += n;
            // Membership reruns: when the message names its own count as "(K kez küme)", only K is
            // added, otherwise the whole rerun count n is.
            if (metin.contains(QStringLiteral("küme üyeliği"), Qt::CaseInsensitive)) {
                // "Kilit çakışması ve küme üyeliği değişikliği (K kez küme): ..." or all of them
                static const QRegularExpression kume(QStringLiteral("\\((\\d+) kez küme\\)"));
                const QRegularExpressionMatch km = kume.match(metin);
                g_kumeYeniden += km.hasMatch() ? km.captured(1).toInt() : n;
            }
            // Lock-free maximum: on failure compare_exchange_weak reloads enCok with the stored
            // value, so the loop ends once n no longer exceeds it. The import's writers may log
            // from several threads at once.
            int enCok = g_enCok.load();
            while (n > enCok && !g_enCok.compare_exchange_weak(enCok, n)) {
            }
            if (tur == QtWarningMsg && db)
                ++g_vazgecilen;
        }
        return;
    }
    if (g_oncekiYakalayici)
        g_oncekiYakalayici(tur, baglam, metin);
}

// Reads on a node only once it has applied everything the cluster committed before.
bool esitle(QSqlDatabase db)
{
    // Galera's session variable: with 1, each later read on this session first waits until the
    // node has applied what the cluster committed before it. It stays on for the session until set
    // back, and the result is ignored by every caller here.
    return Db::exec(db, QStringLiteral("set session wsrep_sync_wait=1"));
}

// What an import leaves: movements, reason-code leaves and the transfer rows kept with an error
// number, each as a count and an order-free checksum of every column but the id (ids differ
// from node to node).
QString izi(QSqlDatabase db)
{
    // Builds one summary per table. Each column goes through ifnull(col,'~') because concat_ws
    // skips NULLs, which would make a NULL and an absent value hash alike. Summing crc32 of each
    // row makes the result independent of row order; ifnull(sum,0) gives 0 for an empty table.
    // Output looks like "hareketler 1200/5381..." or "hareketler ?" when the query fails.
    const auto ozet = [&](const QString &tablo, const QString &kolonlar) {
        QStringList parca;
        for (const QString &k : kolonlar.split(QLatin1Char(',')))
            parca << QStringLiteral("ifnull(%1,'~')").arg(k.trimmed());
        const QString sql = QStringLiteral("select count(*), ifnull(sum(crc32(concat_ws('|', %1))),0) from %2")
                                .arg(parca.join(QStringLiteral(", ")), tablo);
        QSqlQuery q(db);
        if (!Db::exec(db, sql, {}, nullptr, &q) || !q.next())
            return QStringLiteral("%1 ?").arg(tablo);
        return QStringLiteral("%1 %2/%3").arg(tablo, q.value(0).toString(), q.value(1).toString());
    };
    // The three traces are joined with ", " into one string, so two nodes agree only when every
    // table's count and checksum match.
    return ozet(QStringLiteral("hareketler"),
                QStringLiteral("PersonelID, Tarih, GirisSaat, GirisCihazID, GirisMudahale, CikisSaat, CikisCihazID, "
                               "CikisMudahale, NedenKodu, GirisTipi, CikisTipi")) +
           QStringLiteral(", ") +
           ozet(QStringLiteral("personelizin"),
                QStringLiteral("PersonelId, TatilID, Tarih, Basla, Bitis, GunIciIzin, Aciklama, NedenIzin")) +
           QStringLiteral(", ") +
           ozet(QStringLiteral("transfertable"),
                QStringLiteral("KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, OnayTipi"));
}

// Result of one aktar call: tamam stays false when the connection fails or the engine reports
// failure, and hata then holds that message.
struct AktarimKosusu {
    bool tamam = false;
    double saniye = 0;
    int islenen = 0, hatali = 0;
    QString hata;
};

// Built with brace lists such as {false, {}} by the callers, so the field order matters.
struct AktarimSecenekleri {
    // The run first waits for what the cluster holds (the reset went through node 1): without
    // it, the run reads as a workstation right after a hand-over through another node does.
    bool onceEsitle = true;
    // Receives (done, total); the faults bench uses it to kill or freeze a node once 30% of the
    // rows are done. Every callback here returns true.
    std::function<bool(int, int)> ilerleme; // as the transfer screen's progress bar gets it
};

// One import as the transfer screen runs it (the reason-code pass, then the engine), on a
// connection of its own to one node.
AktarimKosusu aktar(const DbSettings &s, const QString &ad, const AktarimAyarlari &a,
                    const QList<qint64> *yalnizca = nullptr, const AktarimSecenekleri &secenek = {})
{
    // Each call opens a named connection of its own, so two calls with different names can run at
    // once on two threads.
    AktarimKosusu k;
    if (!Db::open(ad, s, &k.hata))
        return k;
    {
        // The inner block lets the QSqlDatabase handle go out of scope before Db::close, so no
        // copy of the named connection is still held when it is closed.
        QSqlDatabase db = Db::connection(ad);
        // One count read with the wait on makes this connection catch up, then the wait is
        // switched off so the import itself runs without the session-wide waits; the timer starts
        // only after this.
        if (secenek.onceEsitle) {
            esitle(db);
            Db::scalar(db, QStringLiteral("select count(*) from transfertable"));
            Db::exec(db, QStringLiteral("set session wsrep_sync_wait=0"));
        }
        QElapsedTimer t;
        t.start();
        TransferDeposu depo(db, a);
        depo.ilerleme = secenek.ilerleme;
        AktarimSayaclari sayac;
        NedenKoduSonucu neden;
        // With an id list only those transfer rows go through the engine (no reason-code pass);
        // without one the full pass the transfer screen runs is made. Both fill the same counters.
        k.tamam = yalnizca ? depo.Isle(*yalnizca, sayac, &k.hata)
                           : depo.NedenKodlariylaTumunuIsle(&neden, sayac, &k.hata);
        // nsecsElapsed gives nanoseconds; dividing by 1e9 gives seconds as a double.
        k.saniye = t.nsecsElapsed() / 1e9;
        k.islenen = sayac.IslenenKayitSayisi;
        k.hatali = sayac.HataliKayitSayisi;
    }
    Db::close(ad);
    return k;
}

// Takes the list by value so sorting does not touch the caller's copy. The median is v[size/2]:
// with four runs 1.0, 2.0, 3.0, 4.0 it prints 3.00. An empty list prints "-".
QString sureler(QList<double> v)
{
    if (v.isEmpty())
        return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    return QStringLiteral("min %1 / median %2 / max %3 s")
        .arg(v.first(), 0, 'f', 2)
        .arg(v[v.size() / 2], 0, 'f', 2)
        .arg(v.last(), 0, 'f', 2);
}

// The import benchmark's workplace with `rows` transfer rows, kept besides in transfer_tohum for
// the resets.
bool tohumla(const TestDatabase &tdb, int rows, int persons)
{
    // An invalid test database is reported here, so the callers only return 1.
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return false;
    }
    QSqlDatabase db = tdb.db();
    int bilinmeyen = 0;
    // The seed table is a full copy of the freshly seeded transfer rows; every reset restores from
    // it. The chain stops at the first failing step.
    return seedImportWorkplace(db, rows, persons, &bilinmeyen) &&
           Db::exec(db, QStringLiteral("create table transfer_tohum like transfertable")) &&
           Db::exec(db, QStringLiteral("insert into transfer_tohum select * from transfertable"));
}

// Back to the seeded rows, nothing imported (through the node of `db`).
bool tohumaDondur(QSqlDatabase db, QString *hata = nullptr)
{
    // Order matters: the movements and leaves an import wrote go first, then the transfer rows are
    // replaced by the seed copy. Runs on whatever node db is connected to; the error of the first
    // failing statement goes to hata.
    return Db::exec(db, QStringLiteral("delete from hareketler"), {}, hata) &&
           Db::exec(db, QStringLiteral("delete from personelizin"), {}, hata) &&
           Db::exec(db, QStringLiteral("delete from transfertable"), {}, hata) &&
           Db::exec(db, QStringLiteral("insert into transfertable select * from transfer_tohum"), {}, hata);
}

// Each node's view (izi) once it has caught up; a node that cannot be reached gives its error.
QStringList dugumIzleri(const QList<DbSettings> &yerler)
{
    // Each node gets its own connection name, cluster_iz1, cluster_iz2 and so on, and the list
    // keeps node order. Callers compare with l.count(x) == l.size(), so an unreachable node's
    // error text counts as a difference.
    QStringList l;
    for (int i = 0; i < yerler.size(); ++i) {
        const QString ad = QStringLiteral("cluster_iz%1").arg(i + 1);
        QString e;
        if (!Db::open(ad, yerler[i], &e)) {
            l << e;
            continue;
        }
        esitle(Db::connection(ad));
        l << izi(Db::connection(ad));
        Db::close(ad);
    }
    return l;
}

// The two copies of a punch that the terminal gave twice (two transfer rows), each taken by
// one node at once. One import alone pairs the first and absorbs the second, in either order;
// imports that do not see each other's movements write both.
int ikizler(QSqlDatabase db, const QList<DbSettings> &yerler, const AktarimAyarlari &a, int denemeler,
            const std::function<QStringList()> &izler, const QString &kip)
{
    QList<qint64> ilk, ikinci;
    // This lambda shadows the free tohumla. It fills transfertable with two identical rows per
    // person by joining the MariaDB sequence table seq_1_to_2, ordered by person and sequence,
    // then splits the ids: the first id seen for each KartNo goes to ilk, the second to ikinci.
    // With 3 persons that gives 6 rows, ilk and ikinci holding 3 ids each.
    const auto tohumla = [&]() {
        ilk.clear();
        ikinci.clear();
        if (!Db::exec(db, QStringLiteral("delete from hareketler")) ||
            !Db::exec(db, QStringLiteral("delete from personelizin")) ||
            !Db::exec(db, QStringLiteral("delete from transfertable")) ||
            !Db::exec(db, QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, "
                                         "NedenKodu, HataNo) select p.KartNo, '2024/03/04', '08:00:00', '1', '1', "
                                         "'0', '0' from personel p join seq_1_to_2 s order by p.ID, s.seq")))
            return false;
        QSqlQuery q(db);
        if (!Db::exec(db, QStringLiteral("select id, KartNo from transfertable order by id"), {}, nullptr, &q))
            return false;
        QSet<QString> gorulen;
        while (q.next()) {
            const QString kart = q.value(1).toString();
            (gorulen.contains(kart) ? ikinci : ilk) << q.value(0).toLongLong();
            gorulen.insert(kart);
        }
        return true;
    };
    if (!tohumla())
        return 1;
    // The reference import gets both copies sorted by id, so one engine sees them in insertion
    // order.
    QList<qint64> hepsi = ilk + ikinci;
    std::sort(hepsi.begin(), hepsi.end());
    const AktarimKosusu tek = aktar(yerler[0], QStringLiteral("cluster_tek"), a, &hepsi);
    // The expected trace is the first node's trace after that single import.
    const QStringList beklenen = izler();
    out() << "a punch read twice by the terminal, " << ilk.size() << " persons, " << kip << ", one import alone: "
          << (tek.tamam ? beklenen.first() : tek.hata) << Qt::endl;
    if (!tek.tamam)
        return 1;
    int ayni = 0;
    for (int d = 1; d <= denemeler; ++d) {
        if (!tohumla())
            return 1;
        AktarimKosusu k1, k2;
        // Node 2's second copies run on another thread while this thread imports the first copies
        // through node 1, so each copy is taken by a different node at the same moment. k2 is
        // written on that thread and read only after join.
        std::thread b([&] { k2 = aktar(yerler[1], QStringLiteral("cluster_b"), a, &ikinci); });
        k1 = aktar(yerler[0], QStringLiteral("cluster_a"), a, &ilk);
        b.join();
        const QStringList l = izler();
        // A try counts only when both imports succeeded and every node's trace equals the single
        // import's.
        const bool esit = k1.tamam && k2.tamam && l.count(beklenen.first()) == l.size();
        ayni += esit;
        QString ayrinti;
        if (!esit) {
            // For a differing try, the HataNo histogram is read through db after it has caught up,
            // e.g. " HataNo 0:3 HataNo 5:3", plus how many rows each node read and how long it
            // took.
            QSqlQuery q(db);
            esitle(db);
            Db::exec(db, QStringLiteral("select concat(HataNo, ':', count(*)) from transfertable group by HataNo"), {},
                     nullptr, &q);
            while (q.next())
                ayrinti += QStringLiteral(" HataNo ") + q.value(0).toString();
            ayrinti += QStringLiteral(" (node 1 read %1 rows in %2 s, node 2 %3 in %4 s)")
                           .arg(k1.islenen)
                           .arg(k1.saniye, 0, 'f', 2)
                           .arg(k2.islenen)
                           .arg(k2.saniye, 0, 'f', 2);
        }
        out() << "  try " << d << ": first copies through node 1, second copies through node 2 at once: "
              << (esit ? QStringLiteral("identical to one import") : QStringLiteral("DIFFERS: ") + l.first())
              << (k1.tamam ? QString() : QStringLiteral(" node 1 failed: ") + k1.hata)
              << (k2.tamam ? QString() : QStringLiteral(" node 2 failed: ") + k2.hata) << ayrinti << Qt::endl;
    }
    out() << "a punch read twice, one copy through each node, " << kip << ": " << ayni << " of " << denemeler
          << " tries identical to one import" << Qt::endl;
    // 0 only when every try matched; with zero tries ayni equals denemeler and 0 is returned.
    return ayni == denemeler ? 0 : 1;
}

int ikiAktarim(const QList<DbSettings> &dugumler, const QStringList &args)
{
    // Options given as text with defaults: 100000 rows, 2000 persons, 10 tries, writers 0 passed
    // straight to the import settings.
    const int rows = benchOption(args, QStringLiteral("--rows"), QStringLiteral("100000")).toInt();
    const int persons = benchOption(args, QStringLiteral("--persons"), QStringLiteral("2000")).toInt();
    const int denemeler = benchOption(args, QStringLiteral("--tries"), QStringLiteral("10")).toInt();
    AktarimAyarlari a;
    a.Yazicilar = benchOption(args, QStringLiteral("--writers"), QStringLiteral("0")).toInt();

    // The seeding, the resets and the HataNo reads all go through this test database's own
    // connection.
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("cluster"));
    if (!tohumla(tdb, rows, persons))
        return 1;
    QSqlDatabase db = tdb.db();
    QList<DbSettings> yerler;
    // Each node's settings copied with the test database's name, so yerler[i] reaches the same
    // database through node i+1.
    for (DbSettings s : dugumler) {
        s.database = tdb.name();
        yerler << s;
    }
    // Both lambdas capture by reference, so later uses see the same db and yerler.
    const auto sifirla = [&]() { return tohumaDondur(db); };
    const auto izler = [&]() { return dugumIzleri(yerler); };

    out() << "two imports through two nodes: " << rows << " transfer rows of " << persons << " persons, " << denemeler
          << " tries" << Qt::endl;
    if (!sifirla())
        return 1;
    // The reference: one full import alone through node 1, after a reset.
    const AktarimKosusu yalniz = aktar(yerler[0], QStringLiteral("cluster_tek"), a);
    if (!yalniz.tamam) {
        out() << "the import alone failed: " << yalniz.hata << Qt::endl;
        return 1;
    }
    QStringList beklenen = izler();
    out() << "one import alone through node 1: " << QString::number(yalniz.saniye, 'f', 2) << " s, "
          << yalniz.islenen << " rows, " << yalniz.hatali << " with an error number; " << beklenen.first()
          << Qt::endl;
    // Printed before removing duplicates; after it, one entry remains only if every node gave the
    // same trace. Otherwise there is no single expected value and the bench stops.
    beklenen.removeDuplicates();
    if (beklenen.size() != 1) {
        out() << "the nodes differ after one import: " << beklenen.join(QStringLiteral(" | ")) << Qt::endl;
        return 1;
    }

    int ayni = 0;
    QList<double> sureListesi;
    for (int d = 1; d <= denemeler; ++d) {
        if (!sifirla())
            return 1;
        // Snapshot of the global rerun count, so each try reports only its own reruns.
        const int onceki = g_yenidenCalisma.load();
        AktarimKosusu k1, k2;
        QElapsedTimer t;
        t.start();
        // Two full imports of the same rows at once, one through node 2 on another thread and one
        // through node 1 here.
        std::thread b([&] { k2 = aktar(yerler[1], QStringLiteral("cluster_b"), a); });
        k1 = aktar(yerler[0], QStringLiteral("cluster_a"), a);
        b.join();
        const double saniye = t.nsecsElapsed() / 1e9;
        sureListesi << saniye;
        const QStringList l = izler();
        const bool esit = k1.tamam && k2.tamam && l.count(beklenen.first()) == l.size();
        ayni += esit;
        out() << "try " << d << ": " << (esit ? "identical to one import on every node" : "DIFFERS") << ", "
              << QString::number(saniye, 'f', 2) << " s (node 1 " << QString::number(k1.saniye, 'f', 2) << " s, "
              << k1.islenen << " rows; node 2 " << QString::number(k2.saniye, 'f', 2) << " s, " << k2.islenen
              << " rows), conflicts run again: " << g_yenidenCalisma.load() - onceki << Qt::endl;
        if (!k1.tamam)
            out() << "  node 1 failed: " << k1.hata << Qt::endl;
        if (!k2.tamam)
            out() << "  node 2 failed: " << k2.hata << Qt::endl;
        if (!esit)
            out() << "  " << l.join(QStringLiteral(" | ")) << Qt::endl;
    }
    out() << "two imports through two nodes: " << ayni << " of " << denemeler
          << " tries identical to one import; both together " << sureler(sureListesi) << " (one alone "
          << QString::number(yalniz.saniye, 'f', 2) << " s); conflicts run again " << g_yenidenCalisma.load()
          << " times in all, at most " << g_enCok.load() << " for one batch, " << g_vazgecilen.load()
          << " batches given up" << Qt::endl;

    // What the persons' claims cost and what routing every import to one node would cost
    // instead: one import alone with and without the claims, and two imports at once through
    // the same node.
    const int olcum = benchOption(args, QStringLiteral("--compare-runs"), QStringLiteral("3")).toInt();
    // Each round runs Otomatik then Hic, so with the default of 3 rounds there are six single
    // imports, three per list, alternating to spread load changes over both.
    QList<double> sahipli, sahipsiz, tekDugum;
    for (int d = 0; d < olcum; ++d)
        for (const SahiplikKipi kip : {SahiplikKipi::Otomatik, SahiplikKipi::Hic}) {
            if (!sifirla())
                return 1;
            SahiplikKipiniAyarla(kip);
            const AktarimKosusu k = aktar(yerler[0], QStringLiteral("cluster_tek"), a);
            // Set back to Otomatik right after the import, before any early return, so later parts
            // of the bench run with the claims.
            SahiplikKipiniAyarla(SahiplikKipi::Otomatik);
            if (!k.tamam) {
                out() << "the import alone failed: " << k.hata << Qt::endl;
                return 1;
            }
            (kip == SahiplikKipi::Hic ? sahipsiz : sahipli) << k.saniye;
        }
    int tekDugumAyni = 0;
    // Two imports at once through the same node under different connection names, to set beside
    // the two-node case.
    for (int d = 0; d < olcum; ++d) {
        if (!sifirla())
            return 1;
        AktarimKosusu k1, k2;
        QElapsedTimer t;
        t.start();
        std::thread b([&] { k2 = aktar(yerler[0], QStringLiteral("cluster_b"), a); });
        k1 = aktar(yerler[0], QStringLiteral("cluster_a"), a);
        b.join();
        tekDugum << t.nsecsElapsed() / 1e9;
        const QStringList l = izler();
        const bool esit = k1.tamam && k2.tamam && l.count(beklenen.first()) == l.size();
        tekDugumAyni += esit;
        if (!esit)
            out() << "  two imports through node 1, run " << d + 1 << ": DIFFERS: " << l.first()
                  << (k1.tamam ? QString() : QStringLiteral("; first failed: ") + k1.hata)
                  << (k2.tamam ? QString() : QStringLiteral("; second failed: ") + k2.hata) << Qt::endl;
    }
    out() << "one import alone through node 1, " << olcum << " runs: with the persons' claims " << sureler(sahipli)
          << ", without " << sureler(sahipsiz) << Qt::endl;
    out() << "two imports at once, both through node 1 (every import routed to one node), " << olcum
          << " runs: " << sureler(tekDugum) << ", " << tekDugumAyni << " of " << olcum
          << " identical to one import" << Qt::endl;

    // ikizler runs twice, with the claims and then with Hic; only the first result decides the
    // exit code, the second is reported only. The mode is set back to Otomatik at the end.
    const int ikiz = ikizler(db, yerler, a, denemeler, izler, QStringLiteral("with the persons' claims"));
    SahiplikKipiniAyarla(SahiplikKipi::Hic);
    ikizler(db, yerler, a, denemeler, izler, QStringLiteral("without them"));
    SahiplikKipiniAyarla(SahiplikKipi::Otomatik);
    return ayni == denemeler && ikiz == 0 ? 0 : 1;
}

// A Rosterlink completion over and over in a process of its own (its own program folder, as on
// its own workstation), until the stop file exists and nothing waits in cihaz_hareket.
int tamamlayici(const QStringList &args)
{
    // Completer mode of a child process: the program folder is set first and rl::ayar is then
    // rebuilt from default construction, so each child works from its own folder's settings.
    ProgramFolder::setPath(benchOption(args, QStringLiteral("--folder")));
    rl::ayar = rl::Ayarlar();
    const DbSettings s =
        dugumAyarlari(benchOption(args, QStringLiteral("--node")), benchOption(args, QStringLiteral("--database")));
    const QString dur = benchOption(args, QStringLiteral("--stop"));
    QString e;
    if (!Db::open(QStringLiteral("tamamlayici"), s, &e)) {
        out() << "cannot connect: " << e << Qt::endl;
        return 1;
    }
    int calisma = 0, basarisiz = 0;
    {
        QSqlDatabase db = Db::connection(QStringLiteral("tamamlayici"));
        // "ready" is printed only after the connection has caught up; the parent waits for this
        // word before feeding punches.
        esitle(db);
        out() << "ready" << Qt::endl;
        QElapsedTimer t;
        t.start();
        for (;;) {
            // The stop file is checked before the pass, so the pass after the file appears still
            // runs once before the queue is counted; punches stored before the stop are thus
            // handled.
            const bool son = QFile::exists(dur);
            // A fresh Tamamlama for each pass, with file mode and HafizaBosalt off and an empty
            // device job list.
            rl::Tamamlama tm(db);
            tm.ayarlar.DosyaModu = false;
            tm.ayarlar.HafizaBosalt = false;
            rl::CihazIsListesi bos;
            const rl::AktarimSonucu r = tm.Tamamla(bos);
            ++calisma;
            if (!r.basarili()) {
                ++basarisiz;
                out() << "completion failed: " << r.hatalar.join(QStringLiteral("; ")) << Qt::endl;
            }
            // Ends when the stop file existed at the start of this pass and cihaz_hareket is
            // empty, or after 600000 ms (ten minutes) whatever the queue holds.
            if ((son && Db::scalar(db, QStringLiteral("select count(*) from cihaz_hareket")).toInt() == 0) ||
                t.elapsed() > 600000)
                break;
            QThread::msleep(20);
        }
    }
    Db::close(QStringLiteral("tamamlayici"));
    // The exit code is always 0; failed passes show up only in this output, which the parent
    // prints.
    out() << "completions " << calisma << ", failed " << basarisiz << ", conflicts run again "
          << g_yenidenCalisma.load() << Qt::endl;
    return 0;
}

int ikiTamamlama(const QList<DbSettings> &dugumler, const QStringList &dosyalar, const QStringList &args)
{
    const int punches = benchOption(args, QStringLiteral("--punches"), QStringLiteral("20000")).toInt();
    // An empty test database; each node is reached later through its own settings with this
    // database's name.
    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("cluster_rl"));
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    {
        // Connects once through Tdatalar to the new database before the completers start; a
        // failure here is reported as about Rosterlink's tables.
        rl::Tdatalar d;
        d.setBaglantiAyarlari(tdb.settings());
        QString e;
        if (!d.Baglan(&e)) {
            out() << "Rosterlink's tables: " << e << Qt::endl;
            return 1;
        }
    }
    // The temporary folder holds the stop file and the two program folders and is removed when it
    // goes out of scope.
    QTemporaryDir klasor;
    const QString dur = klasor.filePath(QStringLiteral("dur"));
    QList<QProcess *> tamamlayicilar;
    for (int i = 0; i < 2; ++i) {
        const QString k = klasor.filePath(QStringLiteral("rosterlink%1").arg(i + 1));
        QDir().mkpath(k);
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same executable as "cluster --completer"; child i gets node i's option file,
        // so only nodes 1 and 2 complete.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("cluster"), QStringLiteral("--completer"), QStringLiteral("--node"), dosyalar[i],
                  QStringLiteral("--database"), tdb.name(), QStringLiteral("--folder"), k, QStringLiteral("--stop"),
                  dur});
        tamamlayicilar << p;
    }
    // Waits for each child's "ready" or its exit. peek does not consume the output, so readAll
    // later still gets all of it.
    for (QProcess *p : tamamlayicilar)
        while (!p->peek(p->bytesAvailable()).contains("ready") && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(1000);
    out() << "two Rosterlink completions through nodes 1 and 2 while " << punches
          << " punches arrive through both" << Qt::endl;
    // Punches arrive in small batches through both nodes, as the download threads of two
    // Rosterlink windows store them; each punch has a person number of its own.
    QElapsedTimer t;
    t.start();
    std::atomic<int> hata{0};
    // Each feeder inserts punches/2 rows through its own node in batches of 20, pausing 30 ms
    // between batches. The person number is (node+1)*1000000+j, so node 1 gives 1000000 onward and
    // node 2 gives 2000000 onward and no two punches share one. Saat is 08:00 plus j%36000
    // seconds, e.g. j=3600 gives 09:00:00; Cihazno and CihazId are 1 or 2.
    const auto besle = [&](int dugum) {
        const QString ad = QStringLiteral("besleyici%1").arg(dugum);
        DbSettings s = dugumler[dugum];
        s.database = tdb.name();
        if (!Db::open(ad, s)) {
            ++hata;
            return;
        }
        {
            QSqlDatabase db = Db::connection(ad);
            for (int i = 0; i < punches / 2; i += 20) {
                QStringList satirlar;
                for (int j = i; j < std::min(i + 20, punches / 2); ++j)
                    satirlar << QStringLiteral("('2024-03-05', '%1', '%2', 0, 1, 1, %3, 'A', 0, '', 1, %3)")
                                    .arg(QTime(8, 0).addSecs(j % 36000).toString(QStringLiteral("HH:mm:ss")))
                                    .arg((dugum + 1) * 1000000 + j)
                                    .arg(dugum + 1);
                // A failed batch is counted and feeding goes on; any count above zero fails the
                // bench.
                if (!Db::exec(db, QStringLiteral("insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, "
                                                 "CihazGCDurum, OnayTipi, Cihazno, CihazHarf, NedenKodu, KartNo, "
                                                 "Yeni, CihazId) values ") +
                                      satirlar.join(QStringLiteral(", "))))
                    ++hata;
                QThread::msleep(30);
            }
        }
        Db::close(ad);
    };
    // Both nodes are fed at the same time, each on its own thread and connection name.
    std::thread b1([&] { besle(0); }), b2([&] { besle(1); });
    b1.join();
    b2.join();
    const double beslemeSaniye = t.nsecsElapsed() / 1e9;
    // Creating the stop file tells both completers to finish once cihaz_hareket is empty; then
    // each is waited for without a limit and its output printed indented.
    QFile durDosyasi(dur);
    durDosyasi.open(QIODevice::WriteOnly);
    for (QProcess *p : tamamlayicilar) {
        p->waitForFinished(-1);
        out() << "  completer: " << QString::fromUtf8(p->readAll()).trimmed().replace('\n', QStringLiteral("\n  "))
              << Qt::endl;
        delete p;
    }
    // Each node must show exactly punches transfer rows, punches distinct KartNo values and an
    // empty cihaz_hareket: a missed punch lowers a count, and a punch handed over twice raises the
    // row count above the distinct one.
    bool hepsiBirKez = hata == 0;
    for (int i = 0; i < dugumler.size(); ++i) {
        const QString ad = QStringLiteral("cluster_kontrol%1").arg(i + 1);
        DbSettings s = dugumler[i];
        s.database = tdb.name();
        if (!Db::open(ad, s))
            return 1;
        {
            QSqlDatabase db = Db::connection(ad);
            esitle(db);
            const int satir = Db::scalar(db, QStringLiteral("select count(*) from transfertable")).toInt();
            const int farkli = Db::scalar(db, QStringLiteral("select count(distinct KartNo) from transfertable")).toInt();
            const int bekleyen = Db::scalar(db, QStringLiteral("select count(*) from cihaz_hareket")).toInt();
            const bool tamam = satir == punches && farkli == punches && bekleyen == 0;
            hepsiBirKez = hepsiBirKez && tamam;
            out() << "node " << i + 1 << ": " << satir << " transfer rows, " << farkli << " distinct punches of "
                  << punches << " fed, " << bekleyen << " left in cihaz_hareket: "
                  << (tamam ? "every punch once" : "WRONG") << Qt::endl;
        }
        Db::close(ad);
    }
    out() << "two completions while punches arrive: " << (hepsiBirKez ? "every punch once" : "NOT every punch once")
          << " (punches fed over " << QString::number(beslemeSaniye, 'f', 1) << " s, " << hata.load()
          << " feeding errors)" << Qt::endl;
    return hepsiBirKez ? 0 : 1;
}

// ---- Nodes that leave, join and freeze during an import --------------------------------------

// A node of `./dev cluster`: its folder (beside its client option file) holds its server's pid.
struct Dugum {
    // 1-based node number, in the order of RV_CLUSTER_DEFAULTS.
    int no = 0;
    QString cnf; // its client option file
    QString dizin;
    DbSettings ayar;
    // Reads the pid from mysqld.pid in the node's folder on each call, since a restarted server
    // writes a new one; 0 when the file cannot be read or parsed.
    qint64 pid() const
    {
        QFile f(dizin + QStringLiteral("/mysqld.pid"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toLongLong() : 0;
    }
};

// Signal 0 only checks that the process exists and may be signalled; 0 and negative pids are
// refused before kill sees them.
bool yasiyor(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The first three fields of /proc/loadavg, the 1, 5 and 15 minute load averages, or "?" when the
// file cannot be read.
QString yuk()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

// The nodes that are down are started again by `./dev cluster start`, which waits until each
// has joined the cluster and is synced.
bool kumeyiBaslat(QString *cikti)
{
    // Runs "$RV_CLUSTER_DEV cluster start" with output and errors merged, waiting at most 15
    // minutes. Success needs it to finish in time, exit normally and return 0; the output is kept
    // either way.
    const QString dev = qEnvironmentVariable("RV_CLUSTER_DEV");
    if (dev.isEmpty()) {
        *cikti = QStringLiteral("RV_CLUSTER_DEV is not set (./dev cluster bench sets it)");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dev, {QStringLiteral("cluster"), QStringLiteral("start")});
    const bool bitti = p.waitForFinished(15 * 60 * 1000);
    *cikti = QString::fromUtf8(p.readAll()).trimmed();
    return bitti && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every node synced in a cluster of all of them, within `saniye`.
bool kumeHazir(const QList<Dugum> &dugumler, int saniye)
{
    // Polls every 500 ms; do-while makes at least one pass even with saniye 0. Each node is asked
    // on a fresh connection with a 5 s timeout, and counts as ready only when it reports Synced
    // and a cluster size equal to the number of nodes given. A node that cannot be opened counts
    // as not ready.
    QElapsedTimer t;
    t.start();
    do {
        int hazir = 0;
        for (const Dugum &d : dugumler) {
            const QString ad = QStringLiteral("kume_durum_%1").arg(d.no);
            DbSettings s = d.ayar;
            s.timeoutSeconds = 5;
            if (Db::open(ad, s)) {
                QSqlQuery q(Db::connection(ad));
                QString durum, boyut;
                if (q.exec(QStringLiteral("show status where Variable_name in ('wsrep_local_state_comment', "
                                          "'wsrep_cluster_size')")))
                    while (q.next())
                        (q.value(0).toString().toLower() == QLatin1String("wsrep_cluster_size") ? boyut : durum) =
                            q.value(1).toString();
                hazir += durum == QLatin1String("Synced") && boyut.toInt() == dugumler.size();
            }
            Db::close(ad);
        }
        if (hazir == dugumler.size())
            return true;
        QThread::msleep(500);
    } while (t.elapsed() < qint64(saniye) * 1000);
    return false;
}

// A database of node 1 copied whole to another server (the single server of the reference run).
bool kopyala(const QString &kaynakCnf, const QString &hedefCnf, const QString &veritabani, QString *hata)
{
    // mariadb-dump's output is piped straight into the mariadb client; --single-transaction takes
    // a consistent snapshot. The target database must already exist. Each side may take ten
    // minutes; on failure both sides' error output goes to hata.
    QProcess dok, yukle;
    dok.setStandardOutputProcess(&yukle);
    dok.start(QStringLiteral("mariadb-dump"),
              {QStringLiteral("--defaults-file=") + kaynakCnf, QStringLiteral("--single-transaction"), veritabani});
    yukle.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + hedefCnf,
                                            QStringLiteral("--default-character-set=utf8mb4"), veritabani});
    const bool ok =
        dok.waitForFinished(600000) && yukle.waitForFinished(600000) && dok.exitCode() == 0 && yukle.exitCode() == 0;
    if (!ok)
        *hata = QString::fromUtf8(dok.readAllStandardError() + yukle.readAllStandardError());
    return ok;
}

// Needs at least three nodes and the single server, and returns 2 otherwise. Counts failed parts
// in basarisiz and keeps going, but returns 1 at once when a reset fails or the cluster cannot be
// made whole again.
int arizalar(const QList<Dugum> &dugumler, const QStringList &args)
{
    // Long enough that a node's leaving (noticed after some 5 s) falls inside the import.
    const int rows = benchOption(args, QStringLiteral("--rows"), QStringLiteral("300000")).toInt();
    const int persons = benchOption(args, QStringLiteral("--persons"), QStringLiteral("6000")).toInt();
    const int oldurme = benchOption(args, QStringLiteral("--kill-tries"), QStringLiteral("5")).toInt();
    const int bayat = benchOption(args, QStringLiteral("--stale-tries"), QStringLiteral("3")).toInt();
    const int donma = benchOption(args, QStringLiteral("--freeze-seconds"), QStringLiteral("30")).toInt();
    const int olcum = benchOption(args, QStringLiteral("--compare-runs"), QStringLiteral("5")).toInt();
    const QString tekCnf = qEnvironmentVariable("RV_SINGLE_DEFAULTS");
    AktarimAyarlari a;
    a.Yazicilar = benchOption(args, QStringLiteral("--writers"), QStringLiteral("0")).toInt();
    if (dugumler.size() < 3 || tekCnf.isEmpty()) {
        out() << "needs three nodes (RV_CLUSTER_DEFAULTS) and the single server (RV_SINGLE_DEFAULTS); "
                 "./dev cluster bench sets both"
              << Qt::endl;
        return 2;
    }
    out() << "faults during imports: " << rows << " transfer rows of " << persons << " persons, load " << yuk()
          << Qt::endl;
    // A cluster not whole within 10 s is started through ./dev and given 120 s more to sync.
    if (!kumeHazir(dugumler, 10)) {
        QString c;
        if (!kumeyiBaslat(&c) || !kumeHazir(dugumler, 120)) {
            out() << "the cluster is not whole: " << c << Qt::endl;
            return 1;
        }
    }
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("kume_ariza"));
    if (!tohumla(tdb, rows, persons))
        return 1;
    QSqlDatabase db = tdb.db();
    QList<DbSettings> yerler;
    for (const Dugum &d : dugumler) {
        DbSettings s = d.ayar;
        s.database = tdb.name();
        yerler << s;
    }
    const auto sifirla = [&]() {
        QString e;
        const bool ok = tohumaDondur(db, &e);
        if (!ok)
            out() << "reset through node 1 failed: " << e << Qt::endl;
        return ok;
    };
    const auto izler = [&]() { return dugumIzleri(yerler); };

    // The reference: the same rows imported on the single server, into a copy of the database.
    QString beklenen;
    {
        // The single server's settings without a database, so the copy's database can be created
        // first, with the same utf8mb4 Turkish collation.
        DbSettings tek = dugumAyarlari(tekCnf, QString());
        const QString admin = QStringLiteral("tek_admin");
        QString e;
        if (!Db::open(admin, tek, &e) ||
            !Db::exec(
                Db::connection(admin),
                QStringLiteral("create database `%1` character set utf8mb4 collate utf8mb4_turkish_ci").arg(tdb.name()),
                {}, &e) ||
            !kopyala(dugumler[0].cnf, tekCnf, tdb.name(), &e)) {
            out() << "the single server's copy failed: " << e << Qt::endl;
            return 1;
        }
        tek.database = tdb.name();
        // No initial sync for the single server's import; its trace is the expected value for
        // every node in every later part, and its database is dropped afterwards whatever
        // happened.
        const AktarimKosusu k = aktar(tek, QStringLiteral("tek_aktarim"), a, nullptr, {false, {}});
        if (k.tamam && Db::open(QStringLiteral("tek_iz"), tek, &e))
            beklenen = izi(Db::connection(QStringLiteral("tek_iz")));
        Db::close(QStringLiteral("tek_iz"));
        Db::exec(Db::connection(admin), QStringLiteral("drop database `%1`").arg(tdb.name()));
        Db::close(admin);
        if (!k.tamam) {
            out() << "the single server's import failed: " << k.hata << Qt::endl;
            return 1;
        }
        out() << "one import on the single server: " << QString::number(k.saniye, 'f', 2) << " s, " << k.islenen
              << " rows; " << beklenen << Qt::endl;
    }
    if (!sifirla())
        return 1;
    {
        // Baseline: one import through node 2 with nothing failing must match the single server on
        // every node, or nothing later can be judged.
        const AktarimKosusu k = aktar(yerler[1], QStringLiteral("kume_tek"), a);
        const QStringList l = izler();
        const bool esit = k.tamam && l.count(beklenen) == l.size();
        out() << "one import through node 2, nothing failing: "
              << (esit ? QStringLiteral("every node identical to the single server's import")
                       : QStringLiteral("DIFFERS: ") + (k.tamam ? l.join(QStringLiteral(" | ")) : k.hata))
              << Qt::endl;
        if (!esit)
            return 1;
    }
    int basarisiz = 0;

    // A node other than the import's killed at about a third of the import, started again a
    // few seconds later (it leaves and joins while the import runs).
    int biten = 0, ayni = 0;
    for (int d = 1; d <= oldurme; ++d) {
        if (!sifirla())
            return 1;
        // The victim alternates: odd tries kill node 1, even tries node 3; node 2, the import's
        // own, is never killed.
        const Dugum &kurban = dugumler[d % 2 ? 0 : 2];
        const int onceki = g_yenidenCalisma.load(), kumeOnceki = g_kumeYeniden.load();
        std::atomic<bool> olduruldu{false};
        std::thread baslatici;
        QString baslatma;
        std::atomic<bool> baslatildi{false};
        AktarimSecenekleri sec;
        QElapsedTimer saat;
        double an = 0;
        saat.start();
        // Fires once, at the first progress report with done*10 >= total*3, computed in qint64 so
        // the products cannot overflow int; with 300000 rows that is at 90000. SIGKILL goes to the
        // pid in the victim's file, and a thread started here runs the restart 3 s later.
        sec.ilerleme = [&](int yapilan, int toplam) {
            if (!olduruldu && qint64(yapilan) * 10 >= qint64(toplam) * 3) {
                ::kill(pid_t(kurban.pid()), SIGKILL);
                an = saat.nsecsElapsed() / 1e9;
                olduruldu = true;
                baslatici = std::thread([&] {
                    QThread::sleep(3);
                    baslatildi = kumeyiBaslat(&baslatma);
                });
            }
            return true;
        };
        // The import runs on this thread while the restarter thread works; that thread is joined
        // only after the import returns, since it captures this scope by reference.
        const AktarimKosusu k = aktar(yerler[1], QStringLiteral("kume_b"), a, nullptr, sec);
        if (baslatici.joinable())
            baslatici.join();
        // Traces are read only when the node was killed, restarted and the whole cluster synced
        // within 120 s; otherwise the try counts as differing.
        const bool butun = olduruldu && baslatildi && kumeHazir(dugumler, 120);
        const QStringList l = butun ? izler() : QStringList();
        const bool esit = k.tamam && butun && l.count(beklenen) == l.size();
        biten += k.tamam;
        ayni += esit;
        out() << "kill try " << d << ": node " << kurban.no
              << (olduruldu ? QStringLiteral(" killed %1 s after the start").arg(an, 0, 'f', 1)
                            : QStringLiteral(" NOT killed (import too short)"))
              << " during an import through node 2, started again " << (baslatildi ? "and synced" : "FAILED")
              << "; import " << (k.tamam ? QStringLiteral("finished") : QStringLiteral("FAILED: ") + k.hata) << " in "
              << QString::number(k.saniye, 'f', 2) << " s, " << k.islenen << " rows, run again "
              << g_yenidenCalisma.load() - onceki << " times (" << g_kumeYeniden.load() - kumeOnceki
              << " after the cluster's refusals); "
              << (esit ? QStringLiteral("every node identical to the single server's import")
                       : QStringLiteral("DIFFERS: ") + l.join(QStringLiteral(" | ")) + baslatma)
              << " (load " << yuk() << ")" << Qt::endl;
        // A cluster still not whole gets 300 s more before the bench gives up.
        if (!butun && !kumeHazir(dugumler, 300))
            return 1;
    }
    out() << "a node killed and started again during an import: " << biten << " of " << oldurme << " finished, " << ayni
          << " of " << oldurme << " identical to the single server's import" << Qt::endl;
    // Adds one failure for the whole kill part when any try did not finish or did not match.
    basarisiz += biten != oldurme || ayni != oldurme;

    // A node frozen (SIGSTOP) for a while during an import: another node, then the import's own.
    for (const int no : {3, 2}) {
        if (!sifirla())
            return 1;
        // Node 3 first (another node), then node 2 (the import's own); the import always goes
        // through node 2.
        const Dugum &kurban = dugumler[no - 1];
        const int onceki = g_yenidenCalisma.load(), kumeOnceki = g_kumeYeniden.load();
        std::atomic<bool> donduruldu{false};
        std::thread cozucu;
        AktarimSecenekleri sec;
        QElapsedTimer saat;
        double an = 0;
        saat.start();
        // At 30% the victim is stopped with SIGSTOP; a thread holding the pid and donma by value
        // sends SIGCONT after donma seconds.
        sec.ilerleme = [&](int yapilan, int toplam) {
            if (!donduruldu && qint64(yapilan) * 10 >= qint64(toplam) * 3) {
                const qint64 pid = kurban.pid();
                ::kill(pid_t(pid), SIGSTOP);
                an = saat.nsecsElapsed() / 1e9;
                donduruldu = true;
                cozucu = std::thread([pid, donma] {
                    QThread::sleep(donma);
                    ::kill(pid_t(pid), SIGCONT);
                });
            }
            return true;
        };
        const AktarimKosusu k = aktar(yerler[1], QStringLiteral("kume_b"), a, nullptr, sec);
        if (cozucu.joinable())
            cozucu.join();
        // A node that has not rejoined within 180 s is killed and started again.
        bool butun = kumeHazir(dugumler, 180);
        QString baslatma;
        if (!butun) {
            // A node that does not find its way back is started anew.
            ::kill(pid_t(kurban.pid()), SIGKILL);
            butun = kumeyiBaslat(&baslatma) && kumeHazir(dugumler, 120);
        }
        // Ended with the cluster's message: a second run takes what is left, and nothing is lost.
        AktarimKosusu ikinci;
        // An import that ended is run again in full once the cluster is whole; the traces must
        // then match, i.e. nothing was lost between the two runs.
        if (!k.tamam && butun)
            ikinci = aktar(yerler[1], QStringLiteral("kume_b"), a);
        const QStringList l = butun ? izler() : QStringList();
        // An import that ended is accepted only when its error text contains "küme",
        // case-insensitively.
        const bool kumeMesaji = k.tamam || k.hata.contains(QStringLiteral("küme"), Qt::CaseInsensitive);
        const bool esit = butun && (k.tamam || ikinci.tamam) && l.count(beklenen) == l.size();
        out() << "node " << no << (no == 2 ? " (the import's own)" : " (another)") << " frozen for " << donma << " s "
              << (donduruldu ? QStringLiteral("%1 s after the start ").arg(an, 0, 'f', 1)
                             : QStringLiteral("(NOT frozen: import too short) "))
              << "during an import through node 2: "
              << (k.tamam ? QStringLiteral("finished") : QStringLiteral("ended: ") + k.hata) << " in "
              << QString::number(k.saniye, 'f', 2) << " s, run again " << g_yenidenCalisma.load() - onceki << " times ("
              << g_kumeYeniden.load() - kumeOnceki << " after the cluster's refusals); "
              << (k.tamam ? QString()
                          : QStringLiteral("a second run ") + (ikinci.tamam ? QStringLiteral("finished; ")
                                                                            : QStringLiteral("FAILED: ") + ikinci.hata))
              << (esit ? QStringLiteral("nothing lost, every node identical to the single server's import")
                       : QStringLiteral("DIFFERS: ") + l.join(QStringLiteral(" | ")) + baslatma)
              << " (load " << yuk() << ")" << Qt::endl;
        // Fails the part when no freeze happened, when the import ended with another message, or
        // when the traces differ.
        basarisiz += !donduruldu || !kumeMesaji || !esit;
        if (!butun)
            return 1;
    }

    // Rows written through node 1, imported through node 2 at once.
    const auto bayatDene = [&](bool bekle) {
        // Switches the database layer's causality waits for these tries. The resets go through
        // node 1 and the import starts through node 2 right after, with no initial sync, so only
        // those waits keep it from reading rows node 2 has not applied yet. Returns the matching
        // tries, or -1 when a reset fails, which also counts as failure below.
        Db::TestHooks::setCausalWaits(bekle);
        int tamam = 0;
        for (int d = 1; d <= bayat; ++d) {
            if (!sifirla())
                return -1;
            const AktarimKosusu k = aktar(yerler[1], QStringLiteral("kume_b"), a, nullptr, {false, {}});
            const QStringList l = izler();
            const bool esit = k.tamam && l.count(beklenen) == l.size();
            tamam += esit;
            out() << "  " << (bekle ? "with" : "without") << " the causality wait, try " << d << ": read " << k.islenen
                  << " of " << rows << " rows in " << QString::number(k.saniye, 'f', 2) << " s, "
                  << (esit      ? QStringLiteral("all imported, identical to the single server's import")
                      : k.tamam ? QStringLiteral("NOT all imported")
                                : QStringLiteral("FAILED: ") + k.hata)
                  << Qt::endl;
        }
        // Set back on after the tries, so later imports run with the waits.
        Db::TestHooks::setCausalWaits(true);
        return tamam;
    };
    out() << "rows written through node 1, imported through node 2 at once:" << Qt::endl;
    const int bekleyerek = bayatDene(true);
    const int beklemeden = bayatDene(false);
    out() << "written through node 1, imported through node 2 at once: " << bekleyerek << " of " << bayat
          << " with the causality wait all imported; without it " << beklemeden << " of " << bayat << Qt::endl;
    // Only the run with the waits must import everything; the run without them is reported only.
    basarisiz += bekleyerek != bayat;

    // What the waits cost: imports through node 2 alone, with and without them, alternating.
    QList<double> ile, olmadan;
    const QString yukOnce = yuk();
    // With and without the waits alternate within each round, spreading load changes over both
    // lists; each import here does its initial sync.
    for (int d = 0; d < olcum; ++d)
        for (const bool bekle : {true, false}) {
            if (!sifirla())
                return 1;
            Db::TestHooks::setCausalWaits(bekle);
            const AktarimKosusu k = aktar(yerler[1], QStringLiteral("kume_b"), a);
            Db::TestHooks::setCausalWaits(true);
            if (!k.tamam) {
                out() << "the import failed: " << k.hata << Qt::endl;
                return 1;
            }
            (bekle ? ile : olmadan) << k.saniye;
        }
    out() << "one import through node 2 alone, " << olcum << " runs each: with the causality waits " << sureler(ile)
          << ", without " << sureler(olmadan) << " (load " << yukOnce << " before, " << yuk() << " after)" << Qt::endl;
    return basarisiz ? 1 : 0;
}

// Installs the counting handler, then builds one Dugum per file of RV_CLUSTER_DEFAULTS split on
// ":" with empty parts dropped; each node's folder is its option file's folder, where its pid file
// is read.
int clusterFaultsBench(const QStringList &args)
{
    g_oncekiYakalayici = qInstallMessageHandler(yakala);
    const QStringList dosyalar =
        qEnvironmentVariable("RV_CLUSTER_DEFAULTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QList<Dugum> dugumler;
    for (int i = 0; i < dosyalar.size(); ++i)
        dugumler << Dugum{i + 1, dosyalar[i], QFileInfo(dosyalar[i]).absolutePath(),
                          dugumAyarlari(dosyalar[i], QString())};
    QElapsedTimer t;
    t.start();
    const int r = arizalar(dugumler, args);
    out() << "cluster faults bench: " << QString::number(t.elapsed() / 60000.0, 'f', 1) << " minutes" << Qt::endl;
    return r;
}

// A namespace-scope object, so the bench is registered as "cluster-faults" during static
// initialization.
BenchRegistry::Add registerClusterFaults(
    QStringLiteral("cluster-faults"),
    QStringLiteral("[--rows N] [--persons N] [--kill-tries N] [--freeze-seconds S] [--stale-tries N] "
                   "[--compare-runs N] [--writers N]"),
    clusterFaultsBench);

int clusterBench(const QStringList &args)
{
    // The handler is installed before the completer check, so a completer child counts the reruns
    // it logs too.
    g_oncekiYakalayici = qInstallMessageHandler(yakala);
    if (args.contains(QStringLiteral("--completer")))
        return tamamlayici(args);
    const QStringList dosyalar =
        qEnvironmentVariable("RV_CLUSTER_DEFAULTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Two files at least, since the imports and the completions each use nodes 1 and 2.
    if (dosyalar.size() < 2) {
        out() << "RV_CLUSTER_DEFAULTS must name the client option files of the nodes, node 1 first "
                 "(./dev cluster bench cluster sets it)"
              << Qt::endl;
        return 2;
    }
    QList<DbSettings> dugumler;
    for (const QString &f : dosyalar)
        dugumler << dugumAyarlari(f, QString());
    QElapsedTimer t;
    t.start();
    // Both parts always run, even when the first fails; r1 || r2 gives 1 when either failed and 0
    // otherwise.
    const int r1 = ikiAktarim(dugumler, args);
    const int r2 = ikiTamamlama(dugumler, dosyalar, args);
    out() << "cluster bench: " << QString::number(t.elapsed() / 60000.0, 'f', 1) << " minutes" << Qt::endl;
    return r1 || r2;
}

// Registered as "cluster" during static initialization; the completer children are started under
// this same name with --completer.
BenchRegistry::Add registerCluster(QStringLiteral("cluster"),
                                   QStringLiteral("[--rows N] [--persons N] [--tries N] [--writers N] [--punches N] [--compare-runs N]"),
                                   clusterBench);

} // namespace
