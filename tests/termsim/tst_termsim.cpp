// The terminal simulator itself: its state file, its control port, seeding, the call trace and
// the termsim program.
#include "platform/devices/QbTermLink.h"
#include "platform/devices/Sbxpc.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test runs a TermSim either in-process (started with -1 and driven through
// TermSimControl(&sim)) or over TCP (started with 0, or as the separate termsim program), then
// checks through the device clients QbTermLinkClient and SbxpcClient what the simulated terminals
// serve.
class TestTermSim : public QObject
{
    Q_OBJECT

    static int readAll(QbTermLinkClient &c)
    {
        int n = 0;
        // Returns -1 when TumHareketleriOku on terminal 1 fails; otherwise counts how many times
        // SiradakiHareketiAl succeeds before it returns false, and discards the fields it fills.
        if (!c.TumHareketleriOku(1))
            return -1;
        int t, p, e, v, io, y, mo, d, h, mi;
        while (c.SiradakiHareketiAl(1, t, p, e, v, io, y, mo, d, h, mi))
            ++n;
        return n;
    }

private slots:
    void stateFileKeepsTheTerminalsAcrossRestarts()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("state.json"));
        // Declared outside the block so the restarted simulator can look up the same terminal by
        // the port kept in the state file.
        int port = 0;
        {
            // The inner scope destroys this simulator before the second one starts, so the port
            // and the state file are free again.
            TermSim sim;
            QVERIFY(sim.start(file, -1));
            TermSimControl control(&sim);
            port = control.addTerminal(QStringLiteral("qbt"),
                                       {{QStringLiteral("password"), 12},
                                        {QStringLiteral("textIds"), true},
                                        {QStringLiteral("clock"), QStringLiteral("2030-01-01 12:00:00")}});
            QVERIFY(port > 0);
            // 4294967295 is the largest unsigned 32-bit value, so the reload check shows the card
            // survives without being cut to an int.
            QVERIFY(control.seedUsers(port, {QJsonObject{{QStringLiteral("id"), QStringLiteral("007")},
                                                         {QStringLiteral("name"), QStringLiteral("İpek")},
                                                         {QStringLiteral("card"), 4294967295LL}}}));
            QVERIFY(control.seedTemplates(port, {QJsonObject{{QStringLiteral("user"), QStringLiteral("007")},
                                                             {QStringLiteral("slot"), 50},
                                                             {QStringLiteral("kind"), 3},
                                                             {QStringLiteral("data"), QStringLiteral("FACE")}}}));
            QVERIFY(control.seedPunches(port, {QStringLiteral("007")}, QDate(2024, 1, 1), QDate(2024, 1, 2), 5));
            QbTermLinkClient c;
            c.HaberlesmeSifresiAyarla(12);
            QVERIFY(c.AgBaglan(QStringLiteral("127.0.0.1"), port));
            // Reading the five punches here leads to the unread count of 1 after the restart: only
            // the log seeded next is still unread.
            QCOMPARE(readAll(c), 5); // now marked read
            QVERIFY(
                control.seedLogs(port, {QJsonObject{{QStringLiteral("user"), QStringLiteral("007")},
                                                    {QStringLiteral("time"), QStringLiteral("2024-01-03 08:00:00")}}}));
            c.BaglantiyiKes();
            sim.stop();
        }
        QVERIFY(QFile::exists(file));
        TermSim again;
        QVERIFY(again.start(file, -1));
        TermSimControl control(&again);
        const QJsonObject t = control.state(port);
        QCOMPARE(t.value(QStringLiteral("password")).toInt(), 12);
        QCOMPARE(t.value(QStringLiteral("textIds")).toBool(), true);
        const QJsonObject user = t.value(QStringLiteral("users")).toArray().first().toObject();
        QCOMPARE(user.value(QStringLiteral("name")).toString(), QStringLiteral("İpek"));
        // Read as a long long because toInt on a JSON double above the int range would not give
        // the value back.
        QCOMPARE(user.value(QStringLiteral("card")).toVariant().toLongLong(), 4294967295LL);
        QCOMPARE(t.value(QStringLiteral("templates")).toArray().size(), 1);
        // The clock keeps running from where it was set; read marks stay.
        QbTermLinkClient c;
        c.HaberlesmeSifresiAyarla(12);
        QVERIFY(c.AgBaglan(QStringLiteral("127.0.0.1"), port));
        int y, mo, d, h, mi, s;
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi, s));
        // Only year, month, day and hour are compared, because the minutes and seconds move on
        // while the test runs.
        QCOMPARE(QList<int>({y, mo, d, h}), QList<int>({2030, 1, 1, 12}));
        SbxpcClient newOnly;
        QVERIFY(newOnly.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 12));
        int unread = -1;
        // Passing 11 to DurumBilgisiAl must report the single log seeded after the read, so read
        // marks outlived the restart.
        QVERIFY(newOnly.DurumBilgisiAl(1, 11, unread));
        QCOMPARE(unread, 1);
    }

    void aBadStateFileStopsTheStartAndStaysAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // A file that is not JSON must give an error naming the state file.
        QTest::newRow("not JSON") << QByteArray("{ not json") << QStringLiteral("state.json");
        // Two terminals on one free port: the second cannot listen.
        TermSim probe;
        // A throwaway simulator with no state file finds a port that was free a moment ago;
        // stopping it releases the port for the data row below.
        probe.start(QString(), -1);
        const int port = TermSimControl(&probe).addTerminal(QStringLiteral("qbt"));
        probe.stop();
        QTest::newRow("two terminals on one port")
            << QStringLiteral("{\"terminals\":[{\"port\":%1,\"kind\":\"qbt\"},{\"port\":%1,\"kind\":\"smack\"}]}")
                   .arg(port)
                   .toUtf8()
            << QString::number(port);
    }
    // For each row, start must fail with an error containing the expected text, and the file must
    // still hold exactly the bytes written.
    void aBadStateFileStopsTheStartAndStaysAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("state.json"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        {
            TermSim sim;
            QVERIFY(!sim.start(file, -1));
            QVERIFY2(sim.lastError().contains(error), qPrintable(sim.lastError()));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    void controlPortOverTcp()
    {
        TermSim sim;
        QVERIFY(sim.start(QString(), 0));
        QVERIFY(sim.controlPort() > 0);
        TermSimControl control(QStringLiteral("127.0.0.1"), sim.controlPort());
        const int port = control.addTerminal(QStringLiteral("smack"));
        QVERIFY(port > 0);
        // Asking for a port that is already in use returns -1, and lastError must name that port.
        QCOMPARE(control.addTerminal(QStringLiteral("smack"), {{QStringLiteral("port"), port}}), -1); // taken
        QVERIFY(control.lastError().contains(QString::number(port)));

        // Random punches: the given count, only the given cards and days, in time order, repeatable.
        QVERIFY(control.seedPunches(port, {QStringLiteral("11"), QStringLiteral("22")}, QDate(2024, 2, 27),
                                    QDate(2024, 3, 1), 200, 7));
        // Each log is an array of person, year, month, day, hour, minute, second; the range spans
        // 29 February 2024.
        const QJsonArray logs = control.state(port).value(QStringLiteral("logs")).toArray();
        QCOMPARE(logs.size(), 200);
        QString previous;
        for (const QJsonValue &v : logs) {
            const QJsonArray l = v.toArray();
            QVERIFY(l.at(0).toString() == QLatin1String("11") || l.at(0).toString() == QLatin1String("22"));
            const QDate day(l.at(1).toInt(), l.at(2).toInt(), l.at(3).toInt());
            QVERIFY(day >= QDate(2024, 2, 27) && day <= QDate(2024, 3, 1));
            QVERIFY(l.at(4).toInt() >= 6 && l.at(4).toInt() < 20);
            // Zero-padded fields make string order match time order. For example, 20240229190000 <
            // 20240301060000. The empty initial previous lets the first stamp pass.
            const QString stamp = QString::asprintf("%04d%02d%02d%02d%02d%02d", l.at(1).toInt(), l.at(2).toInt(),
                                                    l.at(3).toInt(), l.at(4).toInt(), l.at(5).toInt(), l.at(6).toInt());
            QVERIFY(stamp >= previous);
            previous = stamp;
        }
        const int other = control.addTerminal(QStringLiteral("smack"));
        QVERIFY(control.seedPunches(other, {QStringLiteral("11"), QStringLiteral("22")}, QDate(2024, 2, 27),
                                    QDate(2024, 3, 1), 200, 7));
        // Seeding another terminal with the same arguments and seed 7 must give identical logs,
        // which shows that seeding is repeatable.
        QCOMPARE(control.state(other).value(QStringLiteral("logs")).toArray(), logs);
        // An empty person list makes seeding fail.
        QVERIFY(!control.seedPunches(other, {}, QDate(2024, 2, 27), QDate(2024, 3, 1), 5));

        QVERIFY(!control.command({{QStringLiteral("cmd"), QStringLiteral("explode")}})
                     .value(QStringLiteral("ok"))
                     .toBool());
        // Looking up a port with no terminal gives an object whose port reads as 0.
        QVERIFY(!control.state(1).value(QStringLiteral("port")).toInt()); // no terminal there
        QVERIFY(control.reset());
        QVERIFY(control.command({{QStringLiteral("cmd"), QStringLiteral("list")}})
                    .value(QStringLiteral("terminals"))
                    .toArray()
                    .isEmpty());
        // After reset the smack terminal's port must refuse connections; 500 ms timeouts keep this
        // failing connect short.
        SbxpcClient gone;
        gone.setTimeouts({500, 500});
        QVERIFY(!gone.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0));
    }

    // Both sides use password 918273, so a trace that leaked it would contain that digit string.
    void traceTellsTheCallsButNotThePassword()
    {
        TermSim sim;
        QVERIFY(sim.start(QString(), -1));
        TermSimControl control(&sim);
        const int port = control.addTerminal(QStringLiteral("qbt"), {{QStringLiteral("password"), 918273}});
        QbTermLinkClient c;
        c.HaberlesmeSifresiAyarla(918273);
        QVERIFY(c.AgBaglan(QStringLiteral("127.0.0.1"), port));
        int count = 0;
        QVERIFY(c.DurumBilgisiAl(1, 6, count));
        QVERIFY(c.HareketleriTemizle(1));
        c.BaglantiyiKes();
        // The farewell goes out without waiting for an answer.
        QTRY_COMPARE(control.trace(port).size(), 4);
        const QStringList trace = control.trace(port);
        QCOMPARE(trace, QStringList({QStringLiteral("HELLO qbt"), QStringLiteral("STATUS 6"),
                                     QStringLiteral("LOGS.CLEAR"), QStringLiteral("BYE")}));
        // The lines are joined so that no single line, nor the full trace, may contain the
        // password digits.
        QVERIFY(!trace.join(QLatin1Char(' ')).contains(QLatin1String("918273")));
        QVERIFY(control.clearTrace(port));
        QVERIFY(control.trace(port).isEmpty());
    }

    void theProgramServesUntilStopped()
    {
        // The binary is found under RV_BUILD_DIR, and the test is skipped rather than failed when
        // it has not been built.
        const QString program = qEnvironmentVariable("RV_BUILD_DIR") + QStringLiteral("/tools/termsim/termsim");
        if (!QFile::exists(program))
            QSKIP("the termsim program is not built");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("termsim.json"));
        QProcess p;
        // Port 0 for both the control port and the smack terminal leaves the choice to the
        // program, so the real ports are read back from the banner.
        p.start(program, {QStringLiteral("--state"), file, QStringLiteral("--control"), QStringLiteral("0"),
                          QStringLiteral("--terminal"), QStringLiteral("smack:0")});
        QVERIFY(p.waitForStarted(5000));
        QVERIFY(p.waitForReadyRead(10000));
        // Only the first stdout line is parsed; it must name the control port and the smack port,
        // in that order.
        const QString banner = QString::fromUtf8(p.readLine());
        const QRegularExpression re(QStringLiteral("control port (\\d+), smack on (\\d+)"));
        const auto m = re.match(banner);
        QVERIFY2(m.hasMatch(), qPrintable(banner));
        TermSimControl control(QStringLiteral("127.0.0.1"), m.captured(1).toInt());
        const int port = m.captured(2).toInt();
        QVERIFY(control.seedPunches(port, {QStringLiteral("5")}, QDate(2024, 1, 1), QDate(2024, 1, 1), 3));
        SbxpcClient c;
        QVERIFY(c.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0));
        int total = 0;
        // Querying DurumBilgisiAl with 6 must report the three seeded punches.
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 3);
        c.BaglantiyiKes();
        // The stop command must end the program with exit code 0 and leave the state file written.
        QVERIFY(
            control.command({{QStringLiteral("cmd"), QStringLiteral("stop")}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray terminals =
            QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("terminals")).toArray();
        QCOMPARE(terminals.size(), 1);
        // The file must hold the one terminal with its three logs, so state is saved when the
        // program stops.
        QCOMPARE(terminals.first().toObject().value(QStringLiteral("logs")).toArray().size(), 3);
    }
};

// Runs the test slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTermSim)
#include "tst_termsim.moc"
