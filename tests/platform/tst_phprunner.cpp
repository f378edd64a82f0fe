#include "platform/php/PhpRunner.h"
#include "tests/support/Dosya.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <malloc.h>
#include <thread>
#include <time.h>

namespace {

long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

// Scripts run in the runner process beside the program: the main thread goes on, progress lines
// come while the script runs, İptal and the limits end the script at once (its process), with a
// message for each limit, and nothing of a stopped run holds the next.
class TestPhpRunner : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    PhpLimits m_limits;

    QString script(const QString &name, const QByteArray &code)
    {
        const QString path = m_dir.filePath(name);
        return dosyaYaz(path, code) ? path : QString();
    }

    static bool isProgress(const QByteArray &w) { return w.startsWith("<?---"); }

    // Starts a script that writes, then waits (bounded) until the test lets it go on by
    // creating the file `devam`.
    bool startWaiting(PhpRun &run, const QString &devam)
    {
        run.setProgressClassifier(isProgress);
        return run.start(script(QStringLiteral("bekle.php"),
                                "<?php echo 'önce|'; echo '<?---40'; $f = $_SERVER['devam'];\n"
                                "for ($i = 0; $i < 3000 && !file_exists($f); $i++) usleep(10000);\n"
                                "echo '<?---90'; echo file_exists($f) ? 'sonra' : 'zaman aşımı';"),
                         {{QStringLiteral("devam"), devam}});
    }

private slots:
    void initTestCase()
    {
        // A php.ini that asks for output buffering and lifts the memory limit: progress lines
        // must still arrive one by one, and the program's limit still holds.
        script(QStringLiteral("php.ini"), "[PHP]\noutput_buffering = 4096\nmemory_limit = -1\n");
        // A machine in a zone other than UTC, PHP's own default.
        qputenv("TZ", "America/New_York");
        tzset();
        PhpRunner::instance().start(m_dir.path());
        QVERIFY(PhpRunner::instance().isStarted());
        m_limits = PhpRunner::instance().limits();
    }
    void cleanup() { PhpRunner::instance().setLimits(m_limits); }

    // The main thread's event loop keeps turning while the script runs; the progress line
    // arrives before the script ends and never enters the output.
    void runsOffTheMainThread()
    {
        const QString devam = m_dir.filePath(QStringLiteral("devam1"));
        PhpRun run;
        QSignalSpy progress(&run, &PhpRun::progressLine);
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(startWaiting(run, devam));
        QVERIFY(run.isRunning());

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(5);
        QVERIFY(progress.wait(20000));
        QCOMPARE(progress.first().first().toByteArray(), QByteArray("<?---40"));
        QCOMPARE(PhpRunner::instance().pending(), 1);
        QTRY_VERIFY(ticks >= 3); // the UI is not frozen by the waiting script
        QVERIFY(finished.isEmpty());

        QFile(devam).open(QIODevice::WriteOnly);
        QVERIFY(finished.wait(20000));
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QVERIFY(!r.cancelled);
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("önce|sonra"));
        QCOMPARE(progress.size(), 2);
        QVERIFY(!run.isRunning());
        QCOMPARE(PhpRunner::instance().pending(), 0);
    }

    // Cancel ends the script at once (it would wait half a minute), drops its output, and the
    // next run is unaffected.
    void cancelEndsTheScript()
    {
        PhpRun run;
        QSignalSpy progress(&run, &PhpRun::progressLine);
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(startWaiting(run, m_dir.filePath(QStringLiteral("hic"))));
        QVERIFY(progress.wait(20000));
        QElapsedTimer clock;
        clock.start();
        run.cancel();
        QVERIFY(finished.wait(2000));
        QVERIFY(clock.elapsed() < 2000);
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY(r.cancelled);
        QVERIFY(r.output.isEmpty());
        QCOMPARE(progress.size(), 1);
        QCOMPARE(PhpRunner::instance().pending(), 0);

        PhpRun next;
        QSignalSpy nextFinished(&next, &PhpRun::finished);
        QVERIFY(next.start(script(QStringLiteral("sonraki.php"), "<?php echo 'yeni';"), {}));
        QVERIFY(nextFinished.wait(20000));
        const auto n = nextFinished.first().first().value<PhpRun::Result>();
        QVERIFY(!n.cancelled);
        QCOMPARE(n.output, QByteArray("yeni"));
    }

    // Runs go side by side, each with its own variables and output; a run object is good for
    // one start.
    void runsSideBySide()
    {
        const QString path = script(QStringLiteral("sira.php"), "<?php usleep(200000); echo $_SERVER['no'];");
        QStringList ended;
        std::vector<std::unique_ptr<PhpRun>> runs;
        for (int i = 1; i <= 3; ++i) {
            runs.push_back(std::make_unique<PhpRun>());
            connect(runs.back().get(), &PhpRun::finished, this,
                    [&ended](const PhpRun::Result &r) { ended << QString::fromUtf8(r.output); });
            QVERIFY(runs.back()->start(path, {{QStringLiteral("no"), QString::number(i)}}));
        }
        QString error;
        QVERIFY(!runs.front()->start(path, {}, &error));
        QVERIFY(!error.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 3, 20000);
        ended.sort();
        QCOMPARE(ended, (QStringList{"1", "2", "3"}));
    }

    // A run deleted before its end neither delivers nor keeps its script going.
    void deletedRunIsForgotten()
    {
        auto *run = new PhpRun;
        QVERIFY(run->start(script(QStringLiteral("sonsuz.php"), "<?php while (true) { }"), {}));
        QTRY_COMPARE_WITH_TIMEOUT(PhpRunner::instance().pending(), 1, 20000);
        delete run;
        QTRY_COMPARE_WITH_TIMEOUT(PhpRunner::instance().pending(), 0, 2000);
    }

    // An uncaught exception's trace names no call argument (a password passed to a function
    // stays out of the error text).
    void exceptionTraceHasNoArguments()
    {
        PhpRun run;
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(run.start(script(QStringLiteral("istisna.php"),
                                 "<?php function baglan($sifre) { throw new RuntimeException('bağlanamadı'); }\n"
                                 "baglan($_SERVER['db_pass']);"),
                          {{QStringLiteral("db_pass"), QStringLiteral("Gizli-Parola-42")}}));
        QVERIFY(finished.wait(20000));
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY(!r.ok);
        const QString errors = r.errors.join('\n');
        QVERIFY2(errors.contains(QStringLiteral("bağlanamadı")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("Gizli-Parola-42")), qPrintable(errors));
    }

    // A worker of the caller's own waits for its script: progress lines stay out of the output,
    // and the run counts as pending while it goes on. A stop ends the script at once.
    void workerWaitsForItsRun()
    {
        const QString devam = m_dir.filePath(QStringLiteral("devam3"));
        const QString path =
            script(QStringLiteral("bekle2.php"), "<?php echo 'önce|'; echo '<?---40'; $f = $_SERVER['devam'];\n"
                                                 "for ($i = 0; $i < 3000 && !file_exists($f); $i++) usleep(10000);\n"
                                                 "echo file_exists($f) ? 'sonra' : 'zaman aşımı';");
        const PhpEngine::Variables vars = {{QStringLiteral("devam"), devam}};

        PhpRunResult r;
        QList<QByteArray> lines;
        std::thread worker([&] {
            r = PhpRunner::instance().runAndWait(path, vars, isProgress, nullptr,
                                                 [&lines](const QByteArray &l) { lines << l; });
        });
        QTRY_COMPARE_WITH_TIMEOUT(PhpRunner::instance().pending(), 1, 20000);
        QFile(devam).open(QIODevice::WriteOnly);
        worker.join();
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QVERIFY(!r.cancelled);
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("önce|sonra"));
        QCOMPARE(lines, QList<QByteArray>{"<?---40"});
        QCOMPARE(PhpRunner::instance().pending(), 0);

        QFile::remove(devam);
        std::atomic<bool> stop{false};
        std::thread stopped([&] { r = PhpRunner::instance().runAndWait(path, vars, isProgress, &stop); });
        QTRY_COMPARE_WITH_TIMEOUT(PhpRunner::instance().pending(), 1, 20000);
        stop = true;
        stopped.join();
        QVERIFY(r.cancelled);
        QVERIFY(r.output.isEmpty());
        QCOMPARE(PhpRunner::instance().pending(), 0); // the script is gone with its process
    }

    // Each limit ends the script with its own message, soon after it is reached; the next run
    // starts as usual.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("memoryMb");
        QTest::addColumn<int>("outputMb");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("message");
        QTest::newRow("a loop past the time limit")
            << QByteArray("<?php echo 'başladı'; while (true) { }") << 1 << 0 << 0 << int(PhpRunResult::Limit::Time)
            << "Betik 1 saniyelik süre sınırını aştığı için durduruldu.";
        QTest::newRow("memory past the limit (php.ini lifts it)")
            << QByteArray("<?php $a = []; while (true) { $a[] = str_repeat('x', 1 << 20); }") << 60 << 64 << 0
            << int(PhpRunResult::Limit::Memory) << "Betik 64 MB bellek sınırını aştığı için durduruldu.";
        QTest::newRow("memory limit lifted by the script itself")
            << QByteArray("<?php ini_set('memory_limit', '-1'); $a = [];\n"
                          "while (true) { $a[] = str_repeat('x', 16 << 20); }")
            << 60 << 64 << 0 << int(PhpRunResult::Limit::Memory) << "Betik 64 MB bellek sınırını aştığı için";
        QTest::newRow("output past the limit")
            << QByteArray("<?php $s = str_repeat('<td>Ayşe</td>', 1 << 16); while (true) { echo $s; }") << 60 << 0 << 4
            << int(PhpRunResult::Limit::Output) << "Betiğin çıktısı 4 MB sınırını aştığı için betik durduruldu.";
    }
    void limits()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, seconds);
        QFETCH(int, memoryMb);
        QFETCH(int, outputMb);
        QFETCH(int, limit);
        QFETCH(QString, message);
        PhpRunner::instance().setLimits({seconds, qint64(memoryMb) << 20, qint64(outputMb) << 20});
        resetPeak();
        const long before = peakKiB();
        QElapsedTimer clock;
        clock.start();
        PhpRun run;
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(run.start(script(QStringLiteral("sinir.php"), code), {}));
        QVERIFY(finished.wait(30000));
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QCOMPARE(int(r.limit), limit);
        QVERIFY2(r.errors.value(0).startsWith(message), qPrintable(r.errors.join('\n')));
        QVERIFY(r.output.isEmpty());
        if (limit == int(PhpRunResult::Limit::Time))
            QVERIFY2(clock.elapsed() < 1000 * seconds + 2000, qPrintable(QString::number(clock.elapsed())));
        // The program holds what the script wrote up to the limit at the most, never more.
        QVERIFY2(peakKiB() - before < 4 * 1024 + 64 * 1024, qPrintable(QString::number(peakKiB() - before)));
        QCOMPARE(PhpRunner::instance().pending(), 0);

        PhpRun next;
        QSignalSpy nextFinished(&next, &PhpRun::finished);
        QVERIFY(next.start(script(QStringLiteral("sonra.php"), "<?php echo 'sonraki';"), {}));
        QVERIFY(nextFinished.wait(20000));
        QCOMPARE(nextFinished.first().first().value<PhpRun::Result>().output, QByteArray("sonraki"));
    }

    // Without its runner nothing runs, and the reason says where it was looked for.
    void missingRunner()
    {
        const QString helper = PhpRunner::instance().helper();
        PhpRunner::instance().setHelper(m_dir.filePath(QStringLiteral("yok/rvphp")));
        const PhpRunResult r = PhpRunner::instance().runAndWait(script(QStringLiteral("x.php"), "<?php echo 1;"), {});
        PhpRunner::instance().setHelper(helper);
        QVERIFY(!r.ok);
        QVERIFY2(r.errors.join('\n').contains(QStringLiteral("yok/rvphp")), qPrintable(r.errors.join('\n')));
        QCOMPARE(PhpRunner::instance().pending(), 0);
    }

    // A script tells the time in the machine's zone, as the program does.
    void scriptsTellTheMachinesTime()
    {
        const PhpRunResult r = PhpRunner::instance().runAndWait(
            script(QStringLiteral("saat.php"), "<?php echo date_default_timezone_get(), '|', date('Z');"), {});
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        QVERIFY(offset != 0);
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("America/New_York|%1").arg(offset));
    }

    // The program's end ends what still runs.
    void stopEndsEveryRun()
    {
        PhpRun run;
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(run.start(script(QStringLiteral("sonsuz2.php"), "<?php while (true) { }"), {}));
        QTRY_COMPARE_WITH_TIMEOUT(PhpRunner::instance().pending(), 1, 20000);
        QVERIFY(PhpRunner::instance().stop(2000));
        QCOMPARE(PhpRunner::instance().pending(), 0);
        QVERIFY(finished.wait(2000));
        QVERIFY(finished.first().first().value<PhpRun::Result>().cancelled);
        QVERIFY(!PhpRunner::instance().isStarted());
        PhpRun later;
        QVERIFY(!later.start(script(QStringLiteral("x.php"), "<?php echo 1;"), {}));
    }
};

QTEST_GUILESS_MAIN(TestPhpRunner)
#include "tst_phprunner.moc"
