// rvbench download-raw [--logs N] [--terminals N]: the raw speed of a log download through the
// device clients from simulated terminals (termsim in this process), without any SQL.
// Each terminal is read by its own thread, as the transfer program does.
#include "bench/BenchRegistry.h"
#include "platform/devices/QbTermLink.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <atomic>
#include <thread>
#include <vector>

// Reads flags as name/value pairs. An unknown name, or a last argument with no value, is skipped
// without a message. Any failed seed or thread makes the exit code 1.
static int downloadRaw(const QStringList &args)
{
    QTextStream out(stdout);
    int logs = 100000;
    int terminals = 1;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--logs"))
            logs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--terminals"))
            terminals = std::max(1, args.at(i + 1).toInt());
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "download-raw: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl control(&sim);
    QStringList cards;
    // 500 card numbers, 100001 to 100500, shared by every terminal's seeded punches.
    for (int c = 1; c <= 500; ++c)
        cards << QString::number(100000 + c);
    std::vector<int> ports;
    for (int t = 0; t < terminals; ++t) {
        const int port = control.addTerminal(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        // A negative port means the terminal could not be added. Seeding is then not tried.
        if (port < 0 || !control.seedPunches(port, cards, QDate(2024, 1, 1), QDate(2024, 1, 31), logs, t + 1)) {
            out << "download-raw: cannot seed: " << control.lastError() << Qt::endl;
            return 1;
        }
        ports.push_back(port);
    }

    // Every reader thread adds to these, so they are atomic.
    std::atomic<long long> read{0};
    std::atomic<int> failed{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int port : ports)
        threads.emplace_back([&, port] {
            QbTermLinkClient c;
            int expected = 0;
            // A failed connect, status query or read start counts as one failure and adds nothing
            // to `read`.
            if (!c.AgBaglan(QStringLiteral("127.0.0.1"), port) || !c.DurumBilgisiAl(1, 6, expected) ||
                !c.TumHareketleriOku(1)) {
                ++failed;
                return;
            }
            QString person;
            int verify, inOut, y, mo, d, h, mi, s, work;
            long long n = 0;
            while (c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work))
                ++n;
            // A short count or a leftover client error marks the terminal as failed, but what it
            // did read still counts.
            if (n != expected || !c.lastError().isEmpty())
                ++failed;
            read += n;
            c.BaglantiyiKes();
        });
    for (std::thread &t : threads)
        t.join();
    // Clamped to 1 ms so the rate never divides by zero. For example, 100000 logs in 250 ms gives
    // 400000 logs/s.
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    out << "download-raw: " << read.load() << " logs from " << terminals << " simulated terminal(s) in " << ms
        << " ms (" << qRound64(read.load() * 1000.0 / ms) << " logs/s)" << (failed ? " WITH FAILURES" : "") << Qt::endl;
    out << "download-raw: peak memory " << peakMemoryKiB() << " KiB" << Qt::endl;
    return failed ? 1 : 0;
}

static BenchRegistry::Add s_downloadRaw(QStringLiteral("download-raw"), QStringLiteral("[--logs N] [--terminals N]"),
                                        downloadRaw);
