// The kind-1 terminal client against the simulator: connection, id modes, logs, users,
// templates, settings, messages and the faults a worker thread must survive.
#include "platform/devices/QbTermLink.h"
#include "tests/devices/SimFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

// Each test registers its own simulated terminal with m_sim.add and drives it through a fresh
// client. That way faults, seeded logs and users never carry over from one test to the next.
class TestQbTermLink : public QObject
{
    Q_OBJECT
    SimFixture m_sim;

    // Returns the connect result instead of asserting it, so that data rows and worker threads can
    // expect a failure. On failure the client's lastError is logged with the port to make a red
    // run readable.
    static bool connect(QbTermLinkClient &c, int port, int password = 0)
    {
        // The timeouts are set before connecting so that the connect attempt itself is bounded by
        // them. The fault tests measure it against a 5000 ms limit.
        c.setTimeouts(quickTimeouts());
        // The password has to be in place before AgBaglan, because connectChecksThePassword
        // expects this connect call's result to reflect it.
        c.HaberlesmeSifresiAyarla(password);
        const bool ok = c.AgBaglan(QStringLiteral("127.0.0.1"), port);
        if (!ok)
            qWarning("connect to %d failed: %s", port, qPrintable(c.lastError()));
        return ok;
    }

private slots:
    // The simulator is started once for the whole test case, and every test adds terminals to it.
    // If the start fails, no test runs.
    void initTestCase() { QVERIFY(m_sim.start()); }
    void cleanup()
    {
        // Resetting the control clears faults and terminals left by the previous test. Clearing
        // DeviceEndpoints drops COM/USB mappings that a test loaded, so "nothing mapped yet" holds
        // again.
        m_sim.control.reset();
        DeviceEndpoints::clear();
    }

    // A stored password of 0 accepts a given 0. With 4321 stored, only 4321 connects and 1234 must
    // fail.
    void connectChecksThePassword_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("given");
        QTest::addColumn<bool>("connected");
        QTest::newRow("no password") << 0 << 0 << true;
        QTest::newRow("right password") << 4321 << 4321 << true;
        QTest::newRow("wrong password") << 4321 << 1234 << false;
    }
    void connectChecksThePassword()
    {
        QFETCH(int, stored);
        QFETCH(int, given);
        QFETCH(bool, connected);
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("password"), stored}});
        QbTermLinkClient c;
        QCOMPARE(connect(c, port, given), connected);
        QCOMPARE(c.isConnected(), connected);
        QString text;
        // The option query succeeds exactly when connected. A refused password therefore also
        // leaves no usable session, not just a false return.
        QCOMPARE(c.SistemSecenegiAl(1, QStringLiteral("~QBFPVersion"), text), connected);
    }

    void serialAndUsbGoThroughTheEndpointSetting()
    {
        const int port = m_sim.add(QStringLiteral("qbt"));
        QbTermLinkClient c;
        c.setTimeouts(quickTimeouts());
        // With no mapping, SeriBaglan fails, and lastError names the key built from port 3 as
        // "COM3".
        QVERIFY(!c.SeriBaglan(3, 1, 19200)); // nothing mapped yet
        QVERIFY(c.lastError().contains(QLatin1String("COM3")));
        // loadText takes semicolon-separated KEY=host:port pairs and returns how many it took,
        // here 2. Both keys point at the same simulated terminal.
        QCOMPARE(DeviceEndpoints::loadText(QStringLiteral("COM3=127.0.0.1:%1;USB=127.0.0.1:%1").arg(port)), 2);
        QVERIFY2(c.SeriBaglan(3, 1, 19200), qPrintable(c.lastError()));
        // The client is disconnected before reuse, so the USB connect starts from a closed client.
        c.BaglantiyiKes();
        // Only a plain "USB" key is mapped, and UsbBaglan(7) still resolves through it.
        QVERIFY(c.UsbBaglan(7));
        // The trace proves the USB connect reached this terminal and greeted it as "qbt".
        QVERIFY(m_sim.control.trace(port).contains(QStringLiteral("HELLO qbt")));
    }

    // The rows cover several rules. The section name matches in any case, as [CihazAdresleri] and
    // [cihazadresleri] show. Keys resolve in any case, so "com3" finds COM3. Blanks around '=' are
    // allowed. A non-numeric port and 70000 (above 65535) are skipped, and keys outside the
    // section are ignored.
    void endpointSettings_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("port");
        QTest::newRow("serial port") << QStringLiteral("[CihazAdresleri]\r\nCOM3 = 127.0.0.1:47103\r\n") << 1
                                     << QStringLiteral("com3") << 47103;
        QTest::newRow("usb of a machine")
            << QStringLiteral("[cihazadresleri]\r\nUSB2=127.0.0.1:47104\r\n") << 1 << QStringLiteral("USB2") << 47104;
        QTest::newRow("bad port is skipped")
            << QStringLiteral("[CihazAdresleri]\r\nCOM1=127.0.0.1:x\r\nCOM2=127.0.0.1:70000\r\n") << 0
            << QStringLiteral("COM1") << 0;
        QTest::newRow("other section") << QStringLiteral("[Ayarlar]\r\nCOM1=127.0.0.1:47105\r\n") << 0
                                       << QStringLiteral("COM1") << 0;
    }
    void endpointSettings()
    {
        QFETCH(QString, ini);
        QFETCH(int, taken);
        QFETCH(QString, key);
        QFETCH(int, port);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ayarlar.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        f.close();
        // loadIni returns the number of entries it accepted, which is 0 when every line is skipped
        // or the section differs.
        QCOMPARE(DeviceEndpoints::loadIni(path), taken);
        QString host;
        int found = 0;
        // resolve succeeds only for an accepted key, and it leaves found at 0 otherwise. The 0
        // port rows rely on that.
        QCOMPARE(DeviceEndpoints::resolve(key, &host, &found), port > 0);
        QCOMPARE(found, port);
    }

    // The rows check that user fields come back unchanged through the line protocol: runs of
    // blanks, CR/LF, percent signs and tildes. A lone "~" must come back as "~", and an empty
    // string must come back empty, so the two stay distinct.
    void fieldsSurviveTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks") << QStringLiteral("Ali  Veli Kırkdokuz");
        QTest::newRow("line breaks") << QStringLiteral("satır 1\r\nsatır 2\n");
        QTest::newRow("escape characters") << QStringLiteral("%41 100% ~");
        QTest::newRow("just the empty mark") << QStringLiteral("~");
        QTest::newRow("empty") << QString();
    }
    void fieldsSurviveTheLine()
    {
        QFETCH(QString, text);
        // Text ids are switched on so that "A 1", an id containing a blank, is accepted.
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        QVERIFY(c.KullaniciYazMetin(1, QStringLiteral("A 1"), text, text, 0, true));
        // The template gets "#tpl" appended, so a mix-up between name and template would show.
        QVERIFY(c.ParmakiziYazMetin(1, QStringLiteral("A 1"), 0, 1, text + QStringLiteral("#tpl")));
        // TumKullanicilariOku starts the listing that SiradakiKullaniciAlMetin then walks, so it
        // must come first.
        QVERIFY(c.TumKullanicilariOku(1));
        QString id, name, password;
        int privilege;
        bool enabled;
        QVERIFY(c.SiradakiKullaniciAlMetin(1, id, name, password, privilege, enabled));
        QCOMPARE(id, QStringLiteral("A 1"));
        QCOMPARE(name, text);
        QCOMPARE(password, text);
        QString tmpl;
        int length;
        QVERIFY(c.ParmakiziAlMetin(1, id, 0, tmpl, length));
        QCOMPARE(tmpl, text + QStringLiteral("#tpl"));
    }

    // Four terminals each get 3000 punches for one card, number i+1. Each worker thread reads only
    // its own terminal, so a crossed connection shows up as a foreign card.
    void parallelDownloadsEachOnTheirOwnThread()
    {
        // One client per thread and terminal, as the transfer program's workers run them.
        QList<int> ports;
        for (int i = 0; i < 4; ++i) {
            ports << m_sim.add(QStringLiteral("qbt"));
            QVERIFY(m_sim.control.seedPunches(ports.last(), {QString::number(i + 1)}, QDate(2024, 1, 1),
                                              QDate(2024, 1, 31), 3000, i));
        }
        // -1 means the worker never got a listing, and -2 means it saw another terminal's card.
        // Either one breaks the final comparison.
        QList<int> counts(ports.size(), -1);
        std::vector<std::thread> threads;
        for (int i = 0; i < ports.size(); ++i)
            threads.emplace_back([&, i] {
                QbTermLinkClient c;
                // Returning early leaves counts[i] at -1, which marks a failed connect or listing.
                if (!connect(c, ports.at(i)) || !c.TumHareketleriOku(1))
                    return;
                int n = 0, term, person, enrol, verify, inOut, y, mo, d, h, mi;
                bool ownCard = true;
                while (c.SiradakiHareketiAl(1, term, person, enrol, verify, inOut, y, mo, d, h, mi)) {
                    ++n;
                    ownCard = ownCard && person == i + 1;
                }
                counts[i] = ownCard ? n : -2;
            });
        // All threads are joined before counts is read on the test thread.
        for (auto &t : threads)
            t.join();
        QCOMPARE(counts, QList<int>({3000, 3000, 3000, 3000}));
    }

    // An 8000 ms delay lies well past the 5000 ms bound the test asserts, so only the client's
    // timeouts can end the wait.
    void deadOrRefusingTerminalFailsWithinTheTimeout_data()
    {
        QTest::addColumn<QJsonObject>("faults");
        QTest::newRow("refuses every connection") << QJsonObject{{QStringLiteral("refuseConnect"), true}};
        QTest::newRow("answers too late") << QJsonObject{{QStringLiteral("delayMs"), 8000}};
        QTest::newRow("refuses the password") << QJsonObject{{QStringLiteral("wrongPassword"), true}};
    }
    void deadOrRefusingTerminalFailsWithinTheTimeout()
    {
        QFETCH(QJsonObject, faults);
        const int port = m_sim.add(QStringLiteral("qbt"));
        QVERIFY(m_sim.control.setFaults(port, faults));
        QbTermLinkClient c;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!connect(c, port));
        // Every fault must fail within 5000 ms, even the 8000 ms delay.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!c.lastError().isEmpty());
        QVERIFY(!c.isConnected());
    }

    // The expected mode adds 1 for text ids and 2 for algorithm 10. For example, text ids with
    // algorithm 10 give 1 + 2 = 3.
    void idModes_data()
    {
        QTest::addColumn<bool>("textIds");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("idMode");
        QTest::newRow("numeric, algorithm 9") << false << 9 << 0;
        QTest::newRow("text, algorithm 9") << true << 9 << 1;
        QTest::newRow("numeric, algorithm 10") << false << 10 << 2;
        QTest::newRow("text, algorithm 10") << true << 10 << 3;
    }
    void idModes()
    {
        QFETCH(bool, textIds);
        QFETCH(int, algorithm);
        QFETCH(int, idMode);
        const int port = m_sim.add(QStringLiteral("qbt"),
                                   {{QStringLiteral("textIds"), textIds}, {QStringLiteral("algorithm"), algorithm}});
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        // Text ids are detected through MetinKimlikliMi. Algorithm 10 is detected by the
        // ~QBFPVersion option reading "10".
        int mode = c.MetinKimlikliMi(1) ? 1 : 0;
        QString version;
        if (c.SistemSecenegiAl(1, QStringLiteral("~QBFPVersion"), version) && version == QLatin1String("10"))
            mode += 2;
        QCOMPARE(mode, idMode);

        // A finger written in the terminal's own mode comes back; the kind is the terminal's algorithm.
        QVERIFY(c.KullaniciYazMetin(1, QStringLiteral("0042"), QStringLiteral("Ayşe"), QString(), 0, true));
        QVERIFY(c.ParmakiziYazMetin(1, QStringLiteral("0042"), 3, 1, QStringLiteral("FINGER-3")));
        QString tmpl;
        int length = 0, flag = 0;
        // ParmakiziAlMetin10 also returns the flag written with the finger, here 1.
        QVERIFY(c.ParmakiziAlMetin10(1, QStringLiteral("0042"), 3, flag, tmpl, length));
        QCOMPARE(tmpl, QStringLiteral("FINGER-3"));
        QCOMPARE(flag, 1);
        const QJsonArray templates = m_sim.terminal(port).value(QStringLiteral("templates")).toArray();
        QCOMPARE(templates.size(), 1);
        // The stored template kind follows the terminal's algorithm: 2 for 10 and 1 otherwise.
        QCOMPARE(templates.first().toObject().value(QStringLiteral("kind")).toInt(), algorithm == 10 ? 2 : 1);
    }

    // As the later comparisons show, SimFixture::log takes id, time, in/out, verify and then work
    // code. So ("00057", …, 0, 1, 7) reads back as verify 1, inOut 0, work 7.
    void readAllLogsThenClear()
    {
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        QVERIFY(m_sim.control.seedLogs(
            port, {SimFixture::log(QStringLiteral("00057"), QStringLiteral("2024-03-04 08:01:30"), 0, 1, 7),
                   SimFixture::log(QStringLiteral("123"), QStringLiteral("2024-03-04 17:45:59"), 1, 15)}));
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        int total = 0;
        // Status item 6 is read as the number of stored logs, 2 here.
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 2);
        QVERIFY(c.TumHareketleriOku(1));
        QString person;
        int verify, inOut, y, mo, d, h, mi, s, work;
        QVERIFY(c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work));
        QCOMPARE(person, QStringLiteral("00057")); // leading zeros stay in a text id
        QCOMPARE(QList<int>({verify, inOut, y, mo, d, h, mi, s, work}), QList<int>({1, 0, 2024, 3, 4, 8, 1, 30, 7}));
        QVERIFY(c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work));
        QCOMPARE(QList<int>({verify, inOut, h, mi, s}), QList<int>({15, 1, 17, 45, 59}));
        // The end of the listing returns false with an empty lastError. This separates a finished
        // read from the dropped connection case.
        QVERIFY(!c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work));
        QVERIFY(c.lastError().isEmpty());

        // The transfer program reconnects, then clears on another thread.
        c.BaglantiyiKes();
        QVERIFY(c.AgBaglan(QStringLiteral("127.0.0.1"), port));
        // The same client is used from another thread, but joined at once, so it is never used
        // from two threads at the same time.
        std::thread([&] {
            int count = -1;
            QVERIFY(c.DurumBilgisiAl(1, 6, count));
            QCOMPARE(count, 2);
            QVERIFY(c.HareketleriTemizle(1));
        }).join();
        // Back on the test thread, the count shows that HareketleriTemizle emptied the log store.
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 0);
    }

    // SiradakiHareketiAl has no seconds output, so 23:59:58 arrives as hour 23 and minute 59.
    // ("77", …, 2, 4) reads back as inOut 2 and verify 4.
    void numericLogsGiveNoSeconds()
    {
        const int port = m_sim.add(QStringLiteral("qbt"));
        QVERIFY(m_sim.control.seedLogs(
            port, {SimFixture::log(QStringLiteral("77"), QStringLiteral("2024-01-31 23:59:58"), 2, 4)}));
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        QVERIFY(c.TumHareketleriOku(1));
        int term, person, enrol, verify, inOut, y, mo, d, h, mi;
        QVERIFY(c.SiradakiHareketiAl(1, term, person, enrol, verify, inOut, y, mo, d, h, mi));
        QCOMPARE(QList<int>({person, verify, inOut, y, mo, d, h, mi}), QList<int>({77, 4, 2, 2024, 1, 31, 23, 59}));
        QVERIFY(!c.SiradakiHareketiAl(1, term, person, enrol, verify, inOut, y, mo, d, h, mi));
    }

    // The terminal drops the connection after 10 records of the 50 seeded. The loop must stop at
    // exactly 10, promptly, with an error set and the client marked disconnected.
    void droppedConnectionEndsTheReadWithAnError()
    {
        const int port = m_sim.add(QStringLiteral("qbt"));
        m_sim.control.seedPunches(port, {QStringLiteral("5")}, QDate(2024, 5, 1), QDate(2024, 5, 3), 50);
        QVERIFY(m_sim.control.setFaults(port, {{QStringLiteral("dropAfter"), 10}}));
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        QVERIFY(c.TumHareketleriOku(1));
        int read = 0;
        int term, person, enrol, verify, inOut, y, mo, d, h, mi;
        QElapsedTimer clock;
        clock.start();
        while (c.SiradakiHareketiAl(1, term, person, enrol, verify, inOut, y, mo, d, h, mi))
            ++read;
        QCOMPARE(read, 10);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!c.lastError().isEmpty());
        QVERIFY(!c.isConnected());
        int count = 0;
        // Any later request fails too, because the client no longer holds the broken socket as if
        // connected.
        QVERIFY(!c.DurumBilgisiAl(1, 6, count)); // the connection is gone, not half-open
    }

    void aTerminalAtItsOwnPaceHandsOverTheSameLogs()
    {
        // A paced listing goes out in chunks (ten records here, the last one short): the
        // records, their order and the read marks are those of an unpaced listing.
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        m_sim.control.seedPunches(port, {QStringLiteral("4"), QStringLiteral("8")}, QDate(2024, 5, 1),
                                  QDate(2024, 5, 2), 25);
        // The whole listing is turned into comparable lines. An error text is appended, so a
        // failed read changes the list instead of just shortening it.
        auto listing = [&] {
            QbTermLinkClient c;
            QStringList got;
            if (!connect(c, port) || !c.TumHareketleriOku(1))
                return QStringList{QStringLiteral("no listing")};
            QString person;
            int verify, inOut, y, mo, d, h, mi, s, work;
            while (c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work))
                got << QStringLiteral("%1 %2-%3-%4 %5:%6:%7").arg(person).arg(y).arg(mo).arg(d).arg(h).arg(mi).arg(s);
            if (!c.lastError().isEmpty())
                got << c.lastError();
            return got;
        };
        auto readMarks = [&] {
            int marked = 0;
            for (const QJsonValue &l : m_sim.terminal(port).value(QStringLiteral("logs")).toArray())
                marked += l.toArray().at(11).toBool() ? 1 : 0;
            return marked;
        };
        // At 1000 records per second, the 25 punches are delivered in paced chunks.
        QVERIFY(m_sim.control.setFaults(port, {{QStringLiteral("recordsPerSecond"), 1000}}));
        const QStringList paced = listing();
        // 25 lines means every record came through and no error line was appended.
        QCOMPARE(paced.size(), 25);
        // Marked read once the whole paced listing went out: just after the client has its end.
        QTRY_COMPARE(readMarks(), 25);
        QVERIFY(m_sim.control.clearFaults(port));
        // After the pacing is cleared, an unpaced listing must match line for line. The read marks
        // set before do not stop the records from being listed again.
        QCOMPARE(listing(), paced);
    }

    void aTerminalThatStopsTalkingTimesOut()
    {
        const int port = m_sim.add(QStringLiteral("qbt"));
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        // The fault is set after a normal connect, so only the next request meets the 8000 ms
        // delay.
        QVERIFY(m_sim.control.setFaults(port, {{QStringLiteral("delayMs"), 8000}}));
        QElapsedTimer clock;
        clock.start();
        int count = 0;
        QVERIFY(!c.DurumBilgisiAl(1, 6, count));
        QVERIFY(clock.elapsed() < 5000);
        // lastError must contain "time-out", which tells a timeout apart from other failures.
        QVERIFY(c.lastError().contains(QLatin1String("time-out")));
    }

    void malformedRecordsAndWrongCounts()
    {
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("textIds"), true}});
        m_sim.control.seedPunches(port, {QStringLiteral("9")}, QDate(2024, 5, 1), QDate(2024, 5, 1), 6);
        // Every third of the 6 records is garbled, and the reported count is raised by 5. So
        // status 6 reads 11, and records 3 and 6 arrive with year 0.
        QVERIFY(
            m_sim.control.setFaults(port, {{QStringLiteral("malformedEvery"), 3}, {QStringLiteral("countDelta"), 5}}));
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        int total = 0;
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 11);
        QVERIFY(c.TumHareketleriOku(1));
        QString person;
        int verify, inOut, y, mo, d, h, mi, s, work;
        QList<int> years;
        while (c.SiradakiHareketiAlMetin(1, person, verify, inOut, y, mo, d, h, mi, s, work))
            years << y;
        // Garbled records still come through, as impossible dates the caller drops and counts.
        QCOMPARE(years, QList<int>({2024, 2024, 0, 2024, 2024, 0}));
        // Garbled records and a wrong count do not close the connection.
        QVERIFY(c.isConnected());
    }

    void usersAndTemplatesRoundTrip()
    {
        const int port = m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("algorithm"), 9}});
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        // 3000000000 does not fit in int. It is passed as its 32-bit pattern and compared back as
        // quint32.
        c.setKartNumarasi(0, int(3000000000u)); // a card above the signed range keeps its 32 bits
        c.setAccGroup(4);
        QVERIFY(c.KullaniciYaz(1, 15, QStringLiteral("Çağrı Öztürk"), QStringLiteral("99"), 2, false));
        QVERIFY(c.ParmakiziYaz(1, 15, 0, QStringLiteral("F0")));
        QVERIFY(c.ParmakiziYaz(1, 15, 2, QStringLiteral("F2")));
        // The template text carries "-extra", but length 8 is given, and reading it back yields
        // "FACEDATA" with length 8.
        QVERIFY(c.YuzSablonuYaz(1, QStringLiteral("15"), 50, QStringLiteral("FACEDATA-extra"), 8));
        // User 16 was never written, so writing a finger for it fails.
        QVERIFY(!c.ParmakiziYaz(1, 16, 0, QStringLiteral("F0"))); // no such user

        // Card and group are reset before reading, so the values compared afterwards must come
        // from the terminal.
        c.setKartNumarasi(0, 0);
        c.setAccGroup(1);
        QVERIFY(c.TumKullanicilariOku(1));
        int number = 0, privilege = 0;
        bool enabled = true;
        QString name, password;
        QVERIFY(c.SiradakiKullaniciAl(1, number, name, password, privilege, enabled));
        QCOMPARE(number, 15);
        QCOMPARE(name, QStringLiteral("Çağrı Öztürk"));
        QCOMPARE(password, QStringLiteral("99"));
        QCOMPARE(privilege, 2);
        QCOMPARE(enabled, false);
        QCOMPARE(quint32(c.KartNumarasi(0)), 3000000000u);
        QCOMPARE(c.AccGroup(), 4);
        QVERIFY(!c.SiradakiKullaniciAl(1, number, name, password, privilege, enabled));

        // Fingers are read 0, 1, 2, ... up to the first the terminal does not return.
        QStringList fingers;
        QString tmpl;
        int length = 0;
        // Fingers 0 and 2 exist but 1 does not, so this loop stops after F0. Finger 2 is still
        // read directly afterwards.
        for (int f = 0; c.ParmakiziAl(1, 15, f, tmpl, length); ++f)
            fingers << tmpl;
        QCOMPARE(fingers, QStringList({QStringLiteral("F0")}));
        QVERIFY(c.ParmakiziAlMetin(1, QStringLiteral("15"), 2, tmpl, length));
        QCOMPARE(tmpl, QStringLiteral("F2"));
        QVERIFY(c.YuzSablonuAl(1, QStringLiteral("15"), 50, tmpl, length));
        QCOMPARE(tmpl, QStringLiteral("FACEDATA"));
        QCOMPARE(length, 8);

        // Deleting user 15 must also remove its templates, as the failed finger read and the empty
        // simulator state confirm.
        QVERIFY(c.KullaniciSil(1, 15, 1, 12));
        QVERIFY(!c.ParmakiziAl(1, 15, 0, tmpl, length));
        const QJsonObject state = m_sim.terminal(port);
        QVERIFY(state.value(QStringLiteral("users")).toArray().isEmpty());
        QVERIFY(state.value(QStringLiteral("templates")).toArray().isEmpty());
    }

    void clockAndSettings()
    {
        const int port =
            m_sim.add(QStringLiteral("qbt"), {{QStringLiteral("clock"), QStringLiteral("2020-01-01 00:00:00")}});
        QbTermLinkClient c;
        QVERIFY(connect(c, port));
        int y, mo, d, h, mi, s;
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi, s));
        // Minutes and seconds are left out because the clock keeps running after it is seeded.
        QCOMPARE(QList<int>({y, mo, d, h}), QList<int>({2020, 1, 1, 0}));
        QVERIFY(c.CihazSaatiYaz(1, 2025, 12, 31, 23, 59, 30));
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi, s));
        QCOMPARE(QList<int>({y, mo, d, h, mi}), QList<int>({2025, 12, 31, 23, 59}));
        // 30 to 32 seconds allows for the clock running between the write and the read.
        QVERIFY(s >= 30 && s <= 32);
        // February 30 is not a valid date, so the clock write is refused.
        QVERIFY(!c.CihazSaatiYaz(1, 2025, 2, 30, 8, 0, 0));

        QVERIFY(c.CihazBilgisiYaz(1, 5, 0));
        int value = -1;
        QVERIFY(c.CihazBilgisiAl(1, 5, value));
        QCOMPARE(value, 0);
        QVERIFY(c.IPAdresiYaz(1, QStringLiteral("10.0.0.9")));
        QString text;
        QVERIFY(c.IPAdresiAl(1, text));
        QCOMPARE(text, QStringLiteral("10.0.0.9"));
        QVERIFY(c.MacAdresiYaz(1, QStringLiteral("AA:BB:CC:DD:EE:FF")));
        QVERIFY(c.MacAdresiAl(1, text));
        QCOMPARE(text, QStringLiteral("AA:BB:CC:DD:EE:FF"));

        // Seven copies of an eight-character block make the 56-character text that ZamanDilimiYaz
        // accepts. The four-character text is refused.
        const QString zone = QStringLiteral("08301745").repeated(7);
        QVERIFY(c.ZamanDilimiYaz(1, 2, zone));
        QVERIFY(!c.ZamanDilimiYaz(1, 3, QStringLiteral("0830")));
        // The stored group "1" must hold the five values after the group number, in order.
        QVERIFY(c.GrupYaz(1, 1, 2, 0, 0, 0, 1));
        const QJsonObject state = m_sim.terminal(port);
        QCOMPARE(state.value(QStringLiteral("timeZones")).toObject().value(QStringLiteral("2")).toString(), zone);
        QCOMPARE(state.value(QStringLiteral("groups")).toObject().value(QStringLiteral("1")).toArray(),
                 QJsonArray({2, 0, 0, 0, 1}));

        QVERIFY(c.KullaniciYazMetin(1, QStringLiteral("8"), QStringLiteral("Admin"), QString(), 3, true));
        QVERIFY(c.YetkilileriTemizle(1));
        // YetkilileriTemizle takes the privilege 3 just written back to 0.
        QCOMPARE(m_sim.firstUserPrivilege(port), 0);
    }

    void messages()
    {
        const int port = m_sim.add(QStringLiteral("qbt"));
        QbTermLinkClient c;
        QVERIFY2(connect(c, port), qPrintable(c.lastError()));
        int tag, minutes;
        QString start, content;
        // Slot 0 starts free, and reading a free slot fails.
        QVERIFY(!c.MesajAl(1, 0, tag, minutes, start, content)); // a free slot
        QVERIFY(c.MesajYaz(1, 0, 254, 60, QStringLiteral("2024-06-01 09:00:00"), QStringLiteral("Toplantı 10:00")));
        QVERIFY(c.MesajAl(1, 0, tag, minutes, start, content));
        QCOMPARE(tag, 254);
        QCOMPARE(minutes, 60);
        QCOMPARE(start, QStringLiteral("2024-06-01 09:00:00"));
        QCOMPARE(content, QStringLiteral("Toplantı 10:00"));
        QVERIFY(c.KullaniciMesajiBagla(1, QStringLiteral("57"), 0));
        QVERIFY(c.MesajSil(1, 0));
        QVERIFY(!c.MesajAl(1, 0, tag, minutes, start, content));
        // Slot 1001 is refused.
        QVERIFY(!c.MesajYaz(1, 1001, 254, 60, start, content));
    }

    void versionNeedsNoConnection()
    {
        QbTermLinkClient c;
        QString version;
        // SdkSurumuAl works without any connection. The default version has four dot-separated
        // parts.
        QVERIFY(c.SdkSurumuAl(version));
        QCOMPARE(version.split(QLatin1Char('.')).size(), 4);
        QbTermLinkClient::setSdkVersion(QStringLiteral("6.2.3.7"));
        QVERIFY(c.SdkSurumuAl(version));
        QCOMPARE(version, QStringLiteral("6.2.3.7"));
        QbTermLinkClient::setSdkVersion(QStringLiteral("6.3.0.1"));
    }
};

// The tests need no widgets, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestQbTermLink)
#include "tst_qbtermlink.moc"
