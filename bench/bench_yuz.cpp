// rvbench yuz [--transfers N]: punches fed to a simulated face terminal by another thread, one
// about every millisecond, while N transfers of the face-terminal screen run one after another with
// "Aktarımdan sonra cihazdaki kayıtlar silinsin" ticked; after a last transfer the transfer file is
// counted: how many punches were fed, delivered, lost and delivered twice. First the earlier path
// (every record read, written, and the terminal cleared at once), then the transfer as it is now.
#include "bench/BenchRegistry.h"
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/FaceCihazAktarimMotoru.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Starts a simulated face terminal and a test database, seeds a device row pointing at the
// terminal's port, and counts whether transfers with delete-after-transfer lose or duplicate
// punches. olc empties the terminal, the files and the log folder, then starts a feeder thread
// that adds a punch about every millisecond through its own control object. It runs N transfers,
// stops and joins the feeder, runs one more transfer and reads the transfer file. It is called
// first with a lambda that reads, appends and clears the terminal directly, then with one that
// builds a FaceCihazAktarimMotoru per transfer. Only the second result decides the exit code.
int yuz(const QStringList &args)
{
    QTextStream out(stdout);
    int aktarim = 20;
    if (args.size() == 2 && args.at(0) == QLatin1String("--transfers"))
        aktarim = args.at(1).toInt();
    if ((!args.isEmpty() && args.size() != 2) || aktarim <= 0) {
        out << BenchRegistry::usage(QStringLiteral("yuz")) << Qt::endl;
        return 2;
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "yuz: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl control(&sim);
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("benchyuz"));
    if (!tdb.isValid()) {
        out << "yuz: " << tdb.error() << Qt::endl;
        return 1;
    }
    // A negative port means the terminal was not added. The port is bound into the device row, so
    // transfers reach the simulator.
    const int port = control.addTerminal(QStringLiteral("face"));
    if (port < 0 || !Db::exec(tdb.db(),
                              "insert into cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, Parola, "
                              "GirisCikisDurum, Secim) values (1, 'Yüz1', 1, 1, '127.0.0.1', ?, '', 0, 1)",
                              {port})) {
        out << "yuz: cannot seed: " << control.lastError() << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    QDir().mkpath(dir.filePath(QStringLiteral("kutuphane")));
    // Only an empty file is created under the library name, in the folder passed as DLLKlasoru.
    QFile kutuphane(dir.filePath(QStringLiteral("kutuphane/HwDevComm.dll")));
    kutuphane.open(QIODevice::WriteOnly);
    kutuphane.close();
    FaceAktarimAyarlari a;
    a.DLLKlasoru = dir.filePath(QStringLiteral("kutuphane"));
    a.AktarimDosyasi = dir.filePath(QStringLiteral("Hareketler.txt"));
    a.YedekDosyasi = dir.filePath(QStringLiteral("yedek.txt"));
    a.AktarimdanSonraSil = true;

    // N transfers while punches are fed, then a last one; the transfer file counted.
    const auto olc = [&](const QString &ad, const std::function<int()> &aktar) {
        // Empties the terminal, removes both files and the log folder, so each call counts only
        // the punches it feeds.
        control.set(port, {{QStringLiteral("logs"), QJsonArray()}});
        QFile::remove(a.AktarimDosyasi);
        QFile::remove(a.YedekDosyasi);
        QDir(FaceCihazAktarimMotoru::GunceYeri().folder).removeRecursively();
        std::atomic<bool> dur{false};
        std::atomic<int> verilen{0};
        // dur and verilen are atomics because the feeder thread and the transfer loop share them.
        // The feeder stops on dur or on the first failed seed.
        std::thread besleyici([&] {
            TermSimControl ctl(&sim);
            const QDateTime bas(QDate(2024, 1, 2), QTime(6, 0));
            for (int i = 0; !dur.load(); ++i) {
                // Punch i is user 100 + i % 500 at 06:00 plus i seconds. i = 0 and i = 500 are
                // both user 100, at 06:00:00 and 06:08:20, so no two punches are alike.
                const QString zaman = bas.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (!ctl.seedLogs(port, {QJsonObject{{QStringLiteral("user"), QString::number(100 + i % 500)},
                                                     {QStringLiteral("time"), zaman}}}))
                    break;
                verilen = i + 1;
                QThread::usleep(1000);
            }
        });
        QElapsedTimer t;
        t.start();
        int hata = 0;
        for (int n = 0; n < aktarim; ++n)
            hata += aktar();
        const qint64 ms = t.elapsed();
        // The feeder is stopped and joined before the extra transfer, so that transfer can take
        // everything left on the terminal.
        dur = true;
        besleyici.join();
        aktar();
        QFile f(a.AktarimDosyasi);
        f.open(QIODevice::ReadOnly);
        QSet<QByteArray> farkli;
        int sayi = 0;
        for (const QByteArray &s : f.readAll().split('\n')) {
            if (s.trimmed().isEmpty())
                continue;
            ++sayi;
            farkli.insert(s.trimmed());
        }
        // Lost is fed minus distinct lines, and twice is lines minus distinct. For example, 1,000
        // fed with 1,005 lines of which 990 are distinct gives 10 lost and 15 twice.
        const int kayip = verilen.load() - int(farkli.size());
        out << "yuz, " << ad << ": " << aktarim << " transfers in " << ms << " ms while punches were fed: "
            << verilen.load() << " fed, " << farkli.size() << " delivered, " << kayip << " lost ("
            << QString::number(100.0 * kayip / std::max(1, verilen.load()), 'f', 1) << " %), " << sayi - farkli.size()
            << " delivered twice; " << hata << " errors told" << Qt::endl;
        // True only with nothing lost and nothing delivered twice.
        return kayip == 0 && sayi == farkli.size();
    };

    // The earlier path: every record read, written to both files, the terminal cleared at once.
    CihazKaydi c;
    c.IpAdres = QStringLiteral("127.0.0.1");
    c.IPPort = port;
    const QString cihaz = FaceCihazMetni(c);
    olc(QStringLiteral("the earlier path"), [&] {
        // Reads the whole record range in one call and appends the lines to the backup file, then
        // the transfer file. It clears the terminal only when both appends succeeded, and it
        // returns 0, so this path never reports an error count.
        const QString cevap = HwDevCalistir(
            a.DLLKlasoru, cihaz,
            QStringLiteral("GetRecord(start_time=\"2000-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")"));
        const QStringList satirlar = FaceKayitSatirlari(cevap, 1, -1, QStringLiteral("status"));
        if (!satirlar.isEmpty() && CihazDeposu::SatirlariEkle(a.YedekDosyasi, satirlar) &&
            CihazDeposu::SatirlariEkle(a.AktarimDosyasi, satirlar))
            HwDevCalistir(a.DLLKlasoru, cihaz, QStringLiteral("DeleteAllRecord()"));
        return 0;
    });
    const bool tamam = olc(QStringLiteral("now"), [&] {
        // A new engine per transfer; the errors it collects are summed by olc.
        FaceCihazAktarimMotoru m(tdb.db(), a);
        FaceAktarimSonucu s;
        m.Aktar(&s);
        return int(s.hatalar.size());
    });
    return tamam ? 0 : 1;
}

} // namespace

// Registers the benchmark under the name yuz with its usage text at static initialization.
static BenchRegistry::Add s_yuz(QStringLiteral("yuz"), QStringLiteral("[--transfers N]"), yuz);
