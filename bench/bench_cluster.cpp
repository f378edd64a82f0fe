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
#include <thread>

namespace {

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
QtMessageHandler g_oncekiYakalayici = nullptr;
void yakala(QtMsgType tur, const QMessageLogContext &baglam, const QString &metin)
{
    static const QRegularExpression kez(QStringLiteral("(\\d+) kez yeniden"));
    const bool db = qstrcmp(baglam.category, "rv.db") == 0;
    if (db || qstrcmp(baglam.category, "rv.aktarim") == 0) {
        const QRegularExpressionMatch m = kez.match(metin);
        if (m.hasMatch()) {
            const int n = m.captured(1).toInt();
            g_yenidenCalisma += n;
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
    return Db::exec(db, QStringLiteral("set session wsrep_sync_wait=1"));
}

// What an import leaves: movements, reason-code leaves and the transfer rows kept with an error
// number, each as a count and an order-free checksum of every column but the id (ids differ
// from node to node).
QString izi(QSqlDatabase db)
{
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

struct AktarimKosusu {
    bool tamam = false;
    double saniye = 0;
    int islenen = 0, hatali = 0;
    QString hata;
};

// One import as the transfer screen runs it (the reason-code pass, then the engine), on a
// connection of its own to one node.
AktarimKosusu aktar(const DbSettings &s, const QString &ad, const AktarimAyarlari &a,
                    const QList<qint64> *yalnizca = nullptr)
{
    AktarimKosusu k;
    if (!Db::open(ad, s, &k.hata))
        return k;
    {
        QSqlDatabase db = Db::connection(ad);
        // The run starts from what the cluster holds (the reset went through node 1), then reads
        // as a workstation does: what its node has applied.
        esitle(db);
        Db::scalar(db, QStringLiteral("select count(*) from transfertable"));
        Db::exec(db, QStringLiteral("set session wsrep_sync_wait=0"));
        QElapsedTimer t;
        t.start();
        TransferDeposu depo(db, a);
        AktarimSayaclari sayac;
        NedenKoduSonucu neden;
        k.tamam = yalnizca ? depo.Isle(*yalnizca, sayac, &k.hata)
                           : depo.NedenKodlariylaTumunuIsle(&neden, sayac, &k.hata);
        k.saniye = t.nsecsElapsed() / 1e9;
        k.islenen = sayac.IslenenKayitSayisi;
        k.hatali = sayac.HataliKayitSayisi;
    }
    Db::close(ad);
    return k;
}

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

// The two copies of a punch that the terminal gave twice (two transfer rows), each taken by
// one node at once. One import alone pairs the first and absorbs the second, in either order;
// imports that do not see each other's movements write both.
int ikizler(QSqlDatabase db, const QList<DbSettings> &yerler, const AktarimAyarlari &a, int denemeler,
            const std::function<QStringList()> &izler, const QString &kip)
{
    QList<qint64> ilk, ikinci;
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
    QList<qint64> hepsi = ilk + ikinci;
    std::sort(hepsi.begin(), hepsi.end());
    const AktarimKosusu tek = aktar(yerler[0], QStringLiteral("cluster_tek"), a, &hepsi);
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
        std::thread b([&] { k2 = aktar(yerler[1], QStringLiteral("cluster_b"), a, &ikinci); });
        k1 = aktar(yerler[0], QStringLiteral("cluster_a"), a, &ilk);
        b.join();
        const QStringList l = izler();
        const bool esit = k1.tamam && k2.tamam && l.count(beklenen.first()) == l.size();
        ayni += esit;
        QString ayrinti;
        if (!esit) {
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
    return ayni == denemeler ? 0 : 1;
}

int ikiAktarim(const QList<DbSettings> &dugumler, const QStringList &args)
{
    const int rows = benchOption(args, QStringLiteral("--rows"), QStringLiteral("100000")).toInt();
    const int persons = benchOption(args, QStringLiteral("--persons"), QStringLiteral("2000")).toInt();
    const int denemeler = benchOption(args, QStringLiteral("--tries"), QStringLiteral("10")).toInt();
    AktarimAyarlari a;
    a.Yazicilar = benchOption(args, QStringLiteral("--writers"), QStringLiteral("0")).toInt();

    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("cluster"));
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    QSqlDatabase db = tdb.db();
    int bilinmeyen = 0;
    if (!seedImportWorkplace(db, rows, persons, &bilinmeyen) ||
        !Db::exec(db, QStringLiteral("create table transfer_tohum like transfertable")) ||
        !Db::exec(db, QStringLiteral("insert into transfer_tohum select * from transfertable")))
        return 1;
    QList<DbSettings> yerler;
    for (DbSettings s : dugumler) {
        s.database = tdb.name();
        yerler << s;
    }
    const auto sifirla = [&]() {
        return Db::exec(db, QStringLiteral("delete from hareketler")) &&
               Db::exec(db, QStringLiteral("delete from personelizin")) &&
               Db::exec(db, QStringLiteral("delete from transfertable")) &&
               Db::exec(db, QStringLiteral("insert into transfertable select * from transfer_tohum"));
    };
    // Each node's view once it has caught up.
    const auto izler = [&]() {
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
    };

    out() << "two imports through two nodes: " << rows << " transfer rows of " << persons << " persons, " << denemeler
          << " tries" << Qt::endl;
    if (!sifirla())
        return 1;
    const AktarimKosusu yalniz = aktar(yerler[0], QStringLiteral("cluster_tek"), a);
    if (!yalniz.tamam) {
        out() << "the import alone failed: " << yalniz.hata << Qt::endl;
        return 1;
    }
    QStringList beklenen = izler();
    out() << "one import alone through node 1: " << QString::number(yalniz.saniye, 'f', 2) << " s, "
          << yalniz.islenen << " rows, " << yalniz.hatali << " with an error number; " << beklenen.first()
          << Qt::endl;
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
        const int onceki = g_yenidenCalisma.load();
        AktarimKosusu k1, k2;
        QElapsedTimer t;
        t.start();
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
    QList<double> sahipli, sahipsiz, tekDugum;
    for (int d = 0; d < olcum; ++d)
        for (const SahiplikKipi kip : {SahiplikKipi::Otomatik, SahiplikKipi::Hic}) {
            if (!sifirla())
                return 1;
            SahiplikKipiniAyarla(kip);
            const AktarimKosusu k = aktar(yerler[0], QStringLiteral("cluster_tek"), a);
            SahiplikKipiniAyarla(SahiplikKipi::Otomatik);
            if (!k.tamam) {
                out() << "the import alone failed: " << k.hata << Qt::endl;
                return 1;
            }
            (kip == SahiplikKipi::Hic ? sahipsiz : sahipli) << k.saniye;
        }
    int tekDugumAyni = 0;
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
        esitle(db);
        out() << "ready" << Qt::endl;
        QElapsedTimer t;
        t.start();
        for (;;) {
            const bool son = QFile::exists(dur);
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
            if ((son && Db::scalar(db, QStringLiteral("select count(*) from cihaz_hareket")).toInt() == 0) ||
                t.elapsed() > 600000)
                break;
            QThread::msleep(20);
        }
    }
    Db::close(QStringLiteral("tamamlayici"));
    out() << "completions " << calisma << ", failed " << basarisiz << ", conflicts run again "
          << g_yenidenCalisma.load() << Qt::endl;
    return 0;
}

int ikiTamamlama(const QList<DbSettings> &dugumler, const QStringList &dosyalar, const QStringList &args)
{
    const int punches = benchOption(args, QStringLiteral("--punches"), QStringLiteral("20000")).toInt();
    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("cluster_rl"));
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    {
        rl::Tdatalar d;
        d.setBaglantiAyarlari(tdb.settings());
        QString e;
        if (!d.Baglan(&e)) {
            out() << "Rosterlink's tables: " << e << Qt::endl;
            return 1;
        }
    }
    QTemporaryDir klasor;
    const QString dur = klasor.filePath(QStringLiteral("dur"));
    QList<QProcess *> tamamlayicilar;
    for (int i = 0; i < 2; ++i) {
        const QString k = klasor.filePath(QStringLiteral("rosterlink%1").arg(i + 1));
        QDir().mkpath(k);
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("cluster"), QStringLiteral("--completer"), QStringLiteral("--node"), dosyalar[i],
                  QStringLiteral("--database"), tdb.name(), QStringLiteral("--folder"), k, QStringLiteral("--stop"),
                  dur});
        tamamlayicilar << p;
    }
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
    std::thread b1([&] { besle(0); }), b2([&] { besle(1); });
    b1.join();
    b2.join();
    const double beslemeSaniye = t.nsecsElapsed() / 1e9;
    QFile durDosyasi(dur);
    durDosyasi.open(QIODevice::WriteOnly);
    for (QProcess *p : tamamlayicilar) {
        p->waitForFinished(-1);
        out() << "  completer: " << QString::fromUtf8(p->readAll()).trimmed().replace('\n', QStringLiteral("\n  "))
              << Qt::endl;
        delete p;
    }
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

int clusterBench(const QStringList &args)
{
    g_oncekiYakalayici = qInstallMessageHandler(yakala);
    if (args.contains(QStringLiteral("--completer")))
        return tamamlayici(args);
    const QStringList dosyalar =
        qEnvironmentVariable("RV_CLUSTER_DEFAULTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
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
    const int r1 = ikiAktarim(dugumler, args);
    const int r2 = ikiTamamlama(dugumler, dosyalar, args);
    out() << "cluster bench: " << QString::number(t.elapsed() / 60000.0, 'f', 1) << " minutes" << Qt::endl;
    return r1 || r2;
}

BenchRegistry::Add registerCluster(QStringLiteral("cluster"),
                                   QStringLiteral("[--rows N] [--persons N] [--tries N] [--writers N] [--punches N] [--compare-runs N]"),
                                   clusterBench);

} // namespace
