// rvbench cihaz [--logs N] [--terminals T]: the main program's card-terminal transfer from T
// simulated "Smack" terminals of N logs each (termsim in this process): the records read,
// checked and stored into cihaz_hareket terminal by terminal and handed on as transfer rows,
// then the same logs read again ("Cihazlardan yedekleri al") into the transfer text file, each
// against the raw download of the same logs through the control without any SQL, in the same
// run. Prints times, logs per second, statements and the peak memory.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "terminals/CihazAktarimMotoru.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

int cihaz(const QStringList &args)
{
    QTextStream out(stdout);
    int logs = 50000, terminals = 4;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int v = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--logs"))
            logs = v;
        else if (args.at(i) == QLatin1String("--terminals"))
            terminals = v;
        else
            logs = 0;
    }
    if (logs <= 0 || terminals <= 0 || args.size() % 2) {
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
    for (int c = 1; c <= 2000; ++c)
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
    out << "cihaz: " << terminals << " terminal(s) of " << logs << " logs (" << toplam << " logs)" << Qt::endl;

    QTemporaryDir dir;
    QElapsedTimer t;
    bool hepsiTamam = true;
    double sureler[2] = {0, 0};
    int gecis = 0;
    for (const bool tablo : {true, false}) {
        CihazAktarimAyarlari a;
        a.TabloKayit = tablo;
        a.YedekleriAl = !tablo; // the second pass reads every stored log again
        a.AktarimDosyasi = dir.filePath(QStringLiteral("Hareketler.txt"));
        a.YedekDosyasi = dir.filePath(tablo ? QStringLiteral("yedek1.txt") : QStringLiteral("yedek2.txt"));
        resetPeakMemory();
        const qint64 soru = sessionQuestions(db);
        CihazAktarimMotoru m(db, a);
        CihazAktarimSonucu sonuc;
        t.restart();
        const bool ok = m.Aktar(&sonuc);
        const double ms = std::max<qint64>(1, t.nsecsElapsed()) / 1e6;
        const qint64 komut = sessionQuestions(db) - soru;
        sureler[gecis++] = ms;
        hepsiTamam = hepsiTamam && ok && sonuc.aktarilan == toplam;
        out << (tablo ? "transfer rows" : "text lines") << ": " << sonuc.aktarilan << " of " << sonuc.okunan
            << " logs in " << msText(ms) << " ms (" << qRound64(sonuc.aktarilan * 1000.0 / ms) << " logs/s), " << komut
            << " statements, peak memory " << peakMemoryKiB() << " KiB" << (ok ? "" : " FAILED") << Qt::endl;
        for (const QString &h : sonuc.hatalar)
            out << "  " << h << Qt::endl;
    }
    // Baseline: every stored log read through the control, nothing else.
    t.restart();
    qint64 okunan = 0;
    for (const int port : ports) {
        SbxpcClient k;
        k.setReadMark(false);
        if (!k.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0) || !k.TumHareketleriOku(1))
            return 1;
        int a, e, b, v, y, mo, d, h, mi, s;
        while (k.SiradakiHareketiAl(1, a, e, b, v, y, mo, d, h, mi, s))
            ++okunan;
        k.BaglantiyiKes();
    }
    const double ham = std::max<qint64>(1, t.nsecsElapsed()) / 1e6;
    out << "raw download: " << okunan << " logs in " << msText(ham) << " ms (" << qRound64(okunan * 1000.0 / ham)
        << " logs/s)" << Qt::endl;
    out << "transfer rows: " << QString::number(sureler[0] / ham, 'f', 2)
        << "x the raw download; text lines: " << QString::number(sureler[1] / ham, 'f', 2) << "x" << Qt::endl;
    hepsiTamam = hepsiTamam && okunan == toplam;
    return hepsiTamam ? 0 : 1;
}

} // namespace

static BenchRegistry::Add s_cihaz(QStringLiteral("cihaz"), QStringLiteral("[--logs N] [--terminals T]"), cihaz);
