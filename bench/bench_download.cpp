// rvbench download [--terminals N] [--logs M] [--pace R] [--in-process]: the transfer program's
// log download through its job (one worker per terminal, INSERT batches built in memory) from N
// simulated terminals of M logs each, all together and each terminal alone.
// The terminals are served by the termsim program (its own process, as real terminals are not
// in ours) and send their logs at R records a second each, a terminal's pace (default 5,000;
// 0: as fast as the simulator can, which measures the CPU of both sides rather than the waiting
// on terminals that the parallel download is for). --in-process serves them from this process.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"
#include "transfer/HareketGuncesi.h"
#include "transfer/HareketIndirmeIsi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <memory>
#include <thread>

using namespace rl;

namespace {

// One measured download: its wall-clock milliseconds, the punches found in the INSERT statements
// the job built, how many statements there were, and the errors the job reported.
struct Olcum {
    qint64 ms = 0;
    qint64 punches = 0;
    qint64 statements = 0;
    QStringList errors;
};

// One download of the ticked terminals, up to the moment every slot has finished.
Olcum indir(Tdatalar &datalar)
{
    Olcum o;
    HareketIndirmeIsi is;
    QElapsedTimer clock;
    clock.start();
    // Baslat starts every ticked slot at once. The loop polls HepsiBitti each millisecond, so the
    // elapsed time can run past the real finish by about one sleep.
    is.Baslat(datalar);
    while (!is.HepsiBitti())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The time is clamped to at least 1 ms because callers divide by it, for punches per second
    // and the parallel/single ratio. A download that ends within the same millisecond would
    // otherwise divide by zero.
    o.ms = std::max<qint64>(1, clock.elapsed());
    o.errors = is.Hatalar();
    // Punches are counted in the statements each slot built, not read back from the database. Each
    // occurrence of the fragment ", '0', '', '1', " in a statement counts as one punch, so the
    // count matches logs only when every row carries that fragment once.
    for (const auto &slot : is.Liste()) {
        const QStringList komutlar = slot->Komutlar();
        o.statements += komutlar.size();
        for (const QString &k : komutlar)
            o.punches += k.count(QLatin1String(", '0', '', '1', "));
    }
    return o;
}

// The download bench, which returns 0 when the parallel run has no errors and every expected
// punch, 1 on any setup or single-run failure or a short parallel run, and 2 on bad arguments.
int download(const QStringList &args)
{
    QTextStream out(stdout);
    int terminals = 20;
    int logs = 5000;
    int pace = 5000;
    bool inProcess = false;
    // The next argument is read as a number before the flag is known. toInt gives 0 for a missing
    // or non-numeric value, so "--logs x" becomes 1 log and "--pace x" becomes 0, as fast as
    // possible. An unknown argument, or a valued flag with nothing after it, prints the usage.
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        const int value = args.value(i + 1).toInt();
        if (a == QLatin1String("--terminals") && i + 1 < args.size())
            terminals = std::max(1, value), ++i;
        else if (a == QLatin1String("--logs") && i + 1 < args.size())
            logs = std::max(1, value), ++i;
        else if (a == QLatin1String("--pace") && i + 1 < args.size())
            pace = std::max(0, value), ++i;
        else if (a == QLatin1String("--in-process"))
            inProcess = true;
        else {
            out << BenchRegistry::usage(QStringLiteral("download")) << Qt::endl;
            return 2;
        }
    }

    // The temporary directory lives until the function returns, and ProgramFolder paths resolve
    // inside it for the whole run.
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    TermSim sim;
    QProcess program;
    std::unique_ptr<TermSimControl> controlOwner;
    // In process, the simulator runs here and TermSimControl drives it directly. Otherwise
    // startTermsim launches the separate program and returns its control port (0 or less on
    // failure), which the control reaches over localhost.
    if (inProcess) {
        if (!sim.start(QString(), -1)) {
            out << "download: cannot start the simulator: " << sim.lastError() << Qt::endl;
            return 1;
        }
        controlOwner = std::make_unique<TermSimControl>(&sim);
    } else {
        QString why;
        const int controlPort = startTermsim(program, &why);
        if (controlPort <= 0) {
            out << "download: cannot start termsim: " << why << Qt::endl;
            return 1;
        }
        controlOwner = std::make_unique<TermSimControl>(QStringLiteral("127.0.0.1"), controlPort);
    }
    // StopProgram is declared after the simulator is started, so its destructor runs on every
    // return below. It asks termsim to end, allows 5 s, then kills it and waits 1 s more. In
    // process mode the QProcess never started, so it is NotRunning and nothing happens.
    struct StopProgram {
        QProcess &p;
        ~StopProgram()
        {
            if (p.state() != QProcess::NotRunning) {
                p.terminate();
                if (!p.waitForFinished(5000))
                    p.kill();
                p.waitForFinished(1000);
            }
        }
    } stopProgram{program};
    TermSimControl &control = *controlOwner;
    // Card numbers 10001 to 10500 are shared by every terminal's seeded punches.
    QStringList cards;
    for (int c = 1; c <= 500; ++c)
        cards << QString::number(10000 + c);

    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("benchdownload"));
    if (!tdb.isValid()) {
        out << "download: no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    Tdatalar datalar;
    datalar.setBaglantiAyarlari(tdb.settings());
    QString hata;
    if (!datalar.Baglan(&hata)) {
        out << "download: cannot connect: " << hata << Qt::endl;
        return 1;
    }
    QSqlDatabase db = datalar.Baglanti();
    QList<qint64> ids;
    // For each terminal: add a "qbt" terminal with text IDs, seed logs punches over January 2024,
    // and throttle it only when pace is above 0. Then register it in cihaz_liste at its port with
    // cihazno t+1, kind 1 and ticked. ids keeps each row's id for the single runs.
    for (int t = 0; t < terminals; ++t) {
        const int port = control.addTerminal(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        if (port < 0 || !control.seedPunches(port, cards, QDate(2024, 1, 1), QDate(2024, 1, 31), logs, t + 1) ||
            (pace > 0 && !control.setFaults(port, {{QStringLiteral("recordsPerSecond"), pace}}))) {
            out << "download: cannot seed: " << control.lastError() << Qt::endl;
            return 1;
        }
        QSqlQuery q(db);
        if (!Db::exec(db,
                      QStringLiteral("insert into cihaz_liste (cihazno, CihazHarf, baglantitipi, ipadres, ipport, "
                                     "giris_cikis, baglan, AktarimdaGoster, CihazTipi) "
                                     "values (?, 'A', 1, '127.0.0.1', ?, 0, 1, 1, 1)"),
                      {t + 1, port}, &hata, &q)) {
            out << "download: " << hata << Qt::endl;
            return 1;
        }
        // The new row's id is read from the same query object that Db::exec ran the insert on.
        ids << q.lastInsertId().toLongLong();
    }

    // Each terminal alone (the logs stay on a kind-1 terminal, so every run reads them all).
    qint64 slowest = 0;
    // Each single run ticks one terminal only: "baglan=(id=?)" stores the comparison, 1 on the
    // matching row and 0 on all others. A run must give exactly logs punches and no errors, or the
    // bench stops with 1. slowest keeps the longest of these runs.
    for (qint64 id : std::as_const(ids)) {
        Db::exec(db, QStringLiteral("update cihaz_liste set baglan=(id=?)"), {id});
        const Olcum o = indir(datalar);
        if (!o.errors.isEmpty() || o.punches != logs) {
            out << "download: single terminal failed: " << o.errors.join(QStringLiteral("; ")) << Qt::endl;
            return 1;
        }
        slowest = std::max(slowest, o.ms);
    }

    // All terminals are ticked again for the parallel run.
    Db::exec(db, QStringLiteral("update cihaz_liste set baglan=1"));
    const Olcum all = indir(datalar);
    // The product is taken in 64 bits, for example 20 × 5000 = 100000. A mismatch here does not
    // stop the bench: the report says WITH FAILURES and the exit code is 1.
    const qint64 expected = qint64(terminals) * logs;
    const bool ok = all.errors.isEmpty() && all.punches == expected;
    out << "download: termsim " << (inProcess ? "in this process" : "as its own program") << ", terminals sending "
        << (pace > 0 ? QString::number(pace) + QStringLiteral(" records/s each")
                     : QStringLiteral("as fast as they can"))
        << ", " << QThread::idealThreadCount() << " cores" << Qt::endl;
    out << "download: " << terminals << " simulated terminals x " << logs << " logs: " << all.punches << " punches in "
        << all.statements << " INSERT statements, " << all.ms << " ms (" << qRound64(all.punches * 1000.0 / all.ms)
        << " punches/s)" << (ok ? "" : " WITH FAILURES") << Qt::endl;
    // The ratio is the parallel time over the slowest single run; 1.00 would mean the terminals
    // overlap completely. For example, 7500 ms against a slowest single run of 5000 ms gives 1.50,
    // the goal's limit. slowest is at least 1 because every measured time is clamped.
    out << "download: slowest single terminal alone " << slowest
        << " ms; parallel run / slowest single = " << QString::number(double(all.ms) / double(slowest), 'f', 2)
        << " (goal <= 1.50)" << Qt::endl;
    out << "download: peak memory " << peakMemoryKiB() << " KiB" << Qt::endl;
    return ok ? 0 : 1;
}

// rvbench journal [--logs M]: what the journal of a terminal that marks its records as read
// (kind 4) costs: its download of M logs sent as fast as the simulator can, against writing the
// same records to a journal alone.
int journal(const QStringList &args)
{
    // Only --logs is accepted. Any other argument, or --logs with no value, prints the usage and
    // returns 2, and a non-numeric value becomes 1 log.
    QTextStream out(stdout);
    int logs = 20000;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--logs") && i + 1 < args.size()) {
            logs = std::max(1, args.at(++i).toInt());
        } else {
            out << BenchRegistry::usage(QStringLiteral("journal")) << Qt::endl;
            return 2;
        }
    }
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    TermSim sim;
    // The journal bench always runs the simulator in this process.
    if (!sim.start(QString(), -1)) {
        out << "journal: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl control(&sim);
    QStringList cards;
    for (int c = 1; c <= 500; ++c)
        cards << QString::number(10000 + c);
    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("benchjournal"));
    Tdatalar datalar;
    datalar.setBaglantiAyarlari(tdb.settings());
    QString hata;
    // The database check and the connection are tested together. The message appends both
    // tdb.error() and hata, so whichever one is set shows.
    if (!tdb.isValid() || !datalar.Baglan(&hata)) {
        out << "journal: no database: " << tdb.error() << hata << Qt::endl;
        return 1;
    }
    // One "smack" terminal with no pace limit, registered with kind 4.
    const int port = control.addTerminal(QStringLiteral("smack"));
    if (port < 0 || !control.seedPunches(port, cards, QDate(2024, 1, 1), QDate(2024, 1, 31), logs, 1) ||
        !Db::exec(datalar.Baglanti(),
                  QStringLiteral("insert into cihaz_liste (cihazno, CihazHarf, baglantitipi, ipadres, ipport, "
                                 "giris_cikis, baglan, AktarimdaGoster, CihazTipi) "
                                 "values (1, 'A', 1, '127.0.0.1', ?, 0, 1, 1, 4)"),
                  {port}, &hata)) {
        out << "journal: cannot seed: " << control.lastError() << hata << Qt::endl;
        return 1;
    }
    // Only errors mark this download as failed; its punch count is not checked against logs.
    const Olcum o = indir(datalar);

    // The same number of records written to a journal of their own.
    PunchJournal g;
    JournalHeader b;
    b.start = QDateTime::currentDateTime();
    QElapsedTimer clock;
    // The clock starts before open, so opening and finishing the journal are counted in the write
    // time.
    clock.start();
    if (!g.open(GunceYeri(), b, &hata)) {
        out << "journal: " << hata << Qt::endl;
        return 1;
    }
    JournalRecord h;
    h.year = 2024;
    h.month = 1;
    h.day = 5;
    h.hour = 8;
    h.person = QStringLiteral("10001");
    h.raw = {"10001", "2024", "1", "5", "8", "0", "0", "1", "0", "0", "0", "0"};
    // Only the minute changes between records, cycling 0 to 59; for example, i = 125 gives minute
    // 5.
    for (int i = 0; i < logs; ++i) {
        h.minute = i % 60;
        g.append(h);
    }
    g.finish();
    // The write time is clamped to 1 ms. It is printed per record as yazma×1000/logs microseconds
    // (40 ms over 20000 logs is 2.00 us) and as a percentage of the download's time.
    const qint64 yazma = std::max<qint64>(1, clock.elapsed());
    out << "journal: " << QThread::idealThreadCount() << " cores; a kind-4 terminal of " << logs
        << " logs sent as fast "
        << "as the simulator can: " << o.punches << " punches in " << o.ms << " ms ("
        << qRound64(o.punches * 1000.0 / o.ms) << " punches/s)" << (o.errors.isEmpty() ? "" : " WITH FAILURES")
        << Qt::endl;
    out << "journal: the same number of records written to a journal alone: " << yazma << " ms ("
        << QString::number(yazma * 1000.0 / logs, 'f', 2) << " us a record, "
        << QString::number(100.0 * yazma / o.ms, 'f', 1) << "% of the download)" << Qt::endl;
    return o.errors.isEmpty() ? 0 : 1;
}

} // namespace

static BenchRegistry::Add s_download(QStringLiteral("download"),
                                     QStringLiteral("[--terminals N] [--logs M] [--pace R] [--in-process]"), download);
static BenchRegistry::Add s_journal(QStringLiteral("journal"), QStringLiteral("[--logs M]"), journal);
