#include "platform/php/PhpThread.h"
#include "tests/support/Dosya.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <thread>
#include <time.h>

// The engine on its own thread: scripts run while the main thread goes on, progress lines come
// while the script runs, cancel discards the output, and the engine answers nobody else.
class TestPhpThread : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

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
        // A php.ini that asks for output buffering: progress lines must still arrive one by one.
        script(QStringLiteral("php.ini"), "[PHP]\noutput_buffering = 4096\n");
        // A machine in a zone other than UTC, PHP's own default.
        qputenv("TZ", "America/New_York");
        tzset();
        PhpThread::instance().start(m_dir.path());
        QVERIFY(PhpThread::instance().isStarted());
    }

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
        QVERIFY(PhpThread::instance().pending() >= 1);

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(5);
        QVERIFY(progress.wait(20000));
        QCOMPARE(progress.first().first().toByteArray(), QByteArray("<?---40"));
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
        QCOMPARE(PhpThread::instance().pending(), 0);
    }

    // Cancel lets the script end but drops what it writes from then on, and the output; the
    // next run is unaffected.
    void cancelDiscardsTheOutput()
    {
        const QString devam = m_dir.filePath(QStringLiteral("devam2"));
        PhpRun run;
        QSignalSpy progress(&run, &PhpRun::progressLine);
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(startWaiting(run, devam));
        QVERIFY(progress.wait(20000));
        run.cancel();
        QFile(devam).open(QIODevice::WriteOnly);
        QVERIFY(finished.wait(20000));
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY(r.cancelled);
        QVERIFY(r.output.isEmpty());
        QCOMPARE(progress.size(), 1); // "<?---90" came after the cancel

        PhpRun next;
        QSignalSpy nextFinished(&next, &PhpRun::finished);
        QVERIFY(next.start(script(QStringLiteral("sonraki.php"), "<?php echo 'yeni';"), {}));
        QVERIFY(nextFinished.wait(20000));
        const auto n = nextFinished.first().first().value<PhpRun::Result>();
        QVERIFY(!n.cancelled);
        QCOMPARE(n.output, QByteArray("yeni"));
    }

    // Runs asked for one after another end in that order, each with its own variables; a run
    // object is good for one start.
    void runsQueueInOrder()
    {
        const QString path = script(QStringLiteral("sira.php"), "<?php echo $_SERVER['no'];");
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
        QTRY_COMPARE_WITH_TIMEOUT(ended, (QStringList{"1", "2", "3"}), 20000);
    }

    // A run deleted before its end neither delivers nor leaves the engine busy.
    void deletedRunIsForgotten()
    {
        auto *run = new PhpRun;
        QVERIFY(run->start(script(QStringLiteral("kisa.php"), "<?php echo 'x';"), {}));
        delete run;
        QTRY_COMPARE_WITH_TIMEOUT(PhpThread::instance().pending(), 0, 20000);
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
    // and the run counts as pending while it goes on. A stop ends the wait at once; the script
    // still runs to its end on the engine thread.
    void workerWaitsForItsRun()
    {
        const QString devam = m_dir.filePath(QStringLiteral("devam3"));
        const QString path =
            script(QStringLiteral("bekle2.php"), "<?php echo 'önce|'; echo '<?---40'; $f = $_SERVER['devam'];\n"
                                                 "for ($i = 0; $i < 3000 && !file_exists($f); $i++) usleep(10000);\n"
                                                 "echo file_exists($f) ? 'sonra' : 'zaman aşımı';");
        const PhpEngine::Variables vars = {{QStringLiteral("devam"), devam}};

        PhpRunResult r;
        std::thread worker([&] { r = PhpThread::instance().runAndWait(path, vars, isProgress); });
        QTRY_COMPARE_WITH_TIMEOUT(PhpThread::instance().pending(), 1, 20000);
        QFile(devam).open(QIODevice::WriteOnly);
        worker.join();
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QVERIFY(!r.cancelled);
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("önce|sonra"));
        QCOMPARE(PhpThread::instance().pending(), 0);

        QFile::remove(devam);
        std::atomic<bool> stop{false};
        std::thread stopped([&] { r = PhpThread::instance().runAndWait(path, vars, isProgress, &stop); });
        QTRY_COMPARE_WITH_TIMEOUT(PhpThread::instance().pending(), 1, 20000);
        stop = true;
        stopped.join(); // returns although the script still waits
        QVERIFY(r.cancelled);
        QVERIFY(r.output.isEmpty());
        QCOMPARE(PhpThread::instance().pending(), 1);
        QFile(devam).open(QIODevice::WriteOnly);
        QTRY_COMPARE_WITH_TIMEOUT(PhpThread::instance().pending(), 0, 20000);
    }

    // A script tells the time in the machine's zone, as the program does.
    void scriptsTellTheMachinesTime()
    {
        PhpRun run;
        QSignalSpy finished(&run, &PhpRun::finished);
        QVERIFY(run.start(script(QStringLiteral("saat.php"), "<?php echo date_default_timezone_get(), '|', date('Z');"),
                          {}));
        QVERIFY(finished.wait(20000));
        const auto r = finished.first().first().value<PhpRun::Result>();
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        QVERIFY(offset != 0);
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("America/New_York|%1").arg(offset));
    }

    // The engine belongs to its thread: a direct call from the main thread is refused.
    void engineRefusesOtherThreads()
    {
        const PhpEngine::Result r = PhpEngine::instance().runEmpty();
        QVERIFY(!r.ok);
        QVERIFY(r.errors.join('\n').contains(QStringLiteral("iş parçacığı")));
    }

    void cleanupTestCase() { QVERIFY(PhpThread::instance().stop()); }
};

QTEST_GUILESS_MAIN(TestPhpThread)
#include "tst_phpthread.moc"
