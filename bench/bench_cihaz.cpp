// rvbench cihaz [--logs N] [--terminals T] [--persons-count P]: the main program's card-terminal
// transfer from T simulated "Smack" terminals of N logs each over the cards of P persons (termsim
// in this process): every stored record read,
// checked, journaled and handed on as transfer rows, then as lines of the transfer text file, each
// with the terminals' journal and without it, against the raw download of the same logs through
// the control without any SQL, taken just before each pass. Prints times, logs per second, statements, the
// peak memory, the ratios to the raw download and what the journal costs.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/CihazAktarimMotoru.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

int cihaz(const QStringList &args)
{
    QTextStream out(stdout);
    int logs = 50000, terminals = 4, kisi = 2000;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int v = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--logs"))
            logs = v;
        else if (args.at(i) == QLatin1String("--terminals"))
            terminals = v;
        else if (args.at(i) == QLatin1String("--persons-count"))
            kisi = v;
        else
            logs = 0;
    }
    if (logs <= 0 || terminals <= 0 || kisi <= 0 || args.size() % 2) {
        out << BenchRegistry::usage(QStringLiteral("cihaz")) << Qt::endl;
        return 2;
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "cihaz: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl control(&sim);
    QStringList cards;
    for (int c = 1; c <= kisi; ++c)
        cards << QString::number(100000 + c);
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("benchcihaz"));
    if (!tdb.isValid()) {
        out << "cihaz: " << tdb.error() << Qt::endl;
        return 1;
    }
    QSqlDatabase db = tdb.db();
    QList<int> ports;
    for (int t = 0; t < terminals; ++t) {
        const int port = control.addTerminal(QStringLiteral("smack"));
        if (port < 0 || !control.seedPunches(port, cards, QDate(2024, 1, 1), QDate(2024, 1, 31), logs, t + 1) ||
            !Db::exec(db,
                      "insert into cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, GirisCikisDurum, "
                      "Secim) values (?, ?, 1, 1, '127.0.0.1', ?, 0, 1)",
                      {t + 1, QStringLiteral("Cihaz%1").arg(t + 1), port})) {
            out << "cihaz: cannot seed: " << control.lastError() << Qt::endl;
            return 1;
        }
        ports << port;
    }
    const qint64 toplam = qint64(logs) * terminals;
    out << "cihaz: " << terminals << " terminal(s) of " << logs << " logs (" << toplam << " logs) of " << kisi
        << " cards" << Qt::endl;

    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    QElapsedTimer t;
    bool hepsiTamam = true;
    struct Gecis {
        bool tablo, gunce;
        double ms = 0;
        double ham = 0; // the raw download just before it
    } gecisler[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // Baseline: every stored log read through the control, nothing else; taken beside each pass,
    // so that a machine whose load changes during the run weighs on both alike.
    qint64 okunan = 0;
    const auto hamIndir = [&]() -> double {
        QElapsedTimer ht;
        ht.start();
        okunan = 0;
        for (const int port : ports) {
            SbxpcClient k;
            k.setReadMark(false);
            if (!k.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0) || !k.TumHareketleriOku(1))
                return -1;
            int a, e, b, v, y, mo, d, h, mi, s;
            while (k.SiradakiHareketiAl(1, a, e, b, v, y, mo, d, h, mi, s))
                ++okunan;
            k.BaglantiyiKes();
        }
        return std::max<qint64>(1, ht.nsecsElapsed()) / 1e6;
    };
    // A first pass that is not timed: the server's and the simulator's first run is slower.
    {
        CihazAktarimAyarlari a;
        a.YedekleriAl = true;
        a.GunceYok = true;
        a.YedekDosyasi = dir.filePath(QStringLiteral("yedek.txt"));
        CihazAktarimMotoru m(db, a);
        CihazAktarimSonucu sonuc;
        m.Aktar(&sonuc);
    }
    for (Gecis &g : gecisler) {
        CihazAktarimAyarlari a;
        a.TabloKayit = g.tablo;
        a.YedekleriAl = true; // every stored log, in every pass
        a.GunceYok = !g.gunce;
        a.AktarimDosyasi = dir.filePath(QStringLiteral("Hareketler.txt"));
        a.YedekDosyasi = dir.filePath(QStringLiteral("yedek.txt"));
        QFile::remove(a.AktarimDosyasi);
        QFile::remove(a.YedekDosyasi);
        Db::exec(db, QStringLiteral("truncate table transfertable"));
        g.ham = hamIndir();
        if (g.ham < 0 || okunan != toplam) {
            out << "cihaz: the raw download failed" << Qt::endl;
            return 1;
        }
        resetPeakMemory();
        const qint64 soru = sessionQuestions(db);
        CihazAktarimMotoru m(db, a);
        CihazAktarimSonucu sonuc;
        t.restart();
        const bool ok = m.Aktar(&sonuc);
        g.ms = std::max<qint64>(1, t.nsecsElapsed()) / 1e6;
        const qint64 komut = sessionQuestions(db) - soru;
        hepsiTamam = hepsiTamam && ok && sonuc.aktarilan == toplam;
        out << (g.tablo ? "transfer rows" : "text lines") << (g.gunce ? " (journal): " : " (no journal): ")
            << sonuc.aktarilan << " of " << sonuc.okunan << " logs in " << msText(g.ms) << " ms ("
            << qRound64(sonuc.aktarilan * 1000.0 / g.ms) << " logs/s), " << komut << " statements, peak memory "
            << peakMemoryKiB() << " KiB" << (ok ? "" : " FAILED") << Qt::endl;
        for (const QString &h : sonuc.hatalar)
            out << "  " << h << Qt::endl;
    }
    double hamlar[4];
    for (int i = 0; i < 4; ++i)
        hamlar[i] = gecisler[i].ham;
    std::sort(hamlar, hamlar + 4);
    out << "raw download beside each pass: " << toplam << " logs in " << msText(hamlar[0]) << " to "
        << msText(hamlar[3]) << " ms (" << qRound64(toplam * 1000.0 / hamlar[1]) << " logs/s)" << Qt::endl;
    const auto oranOf = [&](const Gecis &g) { return QString::number(g.ms / g.ham, 'f', 2); };
    const auto pay = [&](double ile, double olmadan) {
        return QString::number(ile - olmadan, 'f', 0) + " ms (" + QString::number(100.0 * (ile - olmadan) / olmadan, 'f', 1) +
               " %)";
    };
    out << "transfer rows: " << oranOf(gecisler[0]) << "x the raw download (goal <= 4x); text lines: "
        << oranOf(gecisler[2]) << "x; without the journal " << oranOf(gecisler[1]) << "x and " << oranOf(gecisler[3])
        << "x" << Qt::endl;
    out << "the journal costs " << pay(gecisler[0].ms, gecisler[1].ms) << " of the rows' transfer and "
        << pay(gecisler[2].ms, gecisler[3].ms) << " of the lines'" << Qt::endl;
    return hepsiTamam ? 0 : 1;
}

} // namespace

static BenchRegistry::Add s_cihaz(QStringLiteral("cihaz"), QStringLiteral("[--logs N] [--terminals T] [--persons-count N]"),
                                  cihaz);
