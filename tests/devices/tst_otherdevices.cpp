// The ADevice server of "Master" terminals, the face-terminal library and the desk fingerprint
// reader against the simulator.
#include "platform/devices/ADevice.h"
#include "platform/devices/FpEngine.h"
#include "platform/devices/HwDevComm.h"
#include "tests/devices/SimFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Covers the "master", "face" and "reader" terminal kinds on one shared simulator. cleanup resets
// only the terminals, since no test here sets DeviceEndpoints mappings.
class TestOtherDevices : public QObject
{
    Q_OBJECT
    SimFixture m_sim;

    // Builds the device descriptor text the face library takes. The id and type are fixed, the
    // transport is IP, and the port and then the password are filled in. An empty password gives
    // password = "".
    static QString device(int port, const QString &password = QString())
    {
        return QStringLiteral(
                   "DeviceInfo(dev_id = \"0\" dev_type = \"HW_HDCP\" comm_type = \"ip\" ip_address = \"127.0.0.1\" "
                   "port_number = \"%1\" password = \"%2\")")
            .arg(port)
            .arg(password);
    }
    // A new library client is made for every command. The integer output and the final 0 are
    // discarded, so the tests judge success only from the reply text.
    static QString run(int port, const QString &command, const QString &password = QString())
    {
        HwDevCommClient lib;
        lib.setTimeouts(quickTimeouts());
        const QString dev = device(port, password);
        QString reply;
        int value = -1;
        // The lengths passed are QString::size values, which count UTF-16 units.
        lib.HwDev_Execute(dev, int(dev.size()), command, int(command.size()), &reply, &value, 0);
        return reply;
    }
    // The callers' reading of a reply line: the text after key=" up to the next quote.
    static QString value(const QString &line, const QString &key)
    {
        // Finds key=" as plain text. With key "result" and the line result="success": at is 0,
        // start is 0 + 6 + 2 = 8, and the text up to the next quote is success. Matching is
        // textual, so the tests pass " id" with a leading space to match only a field that follows
        // a space.
        const int at = line.indexOf(key + QStringLiteral("=\""));
        if (at < 0)
            return QString();
        const int start = at + int(key.size()) + 2;
        return line.mid(start, line.indexOf(QLatin1Char('"'), start) - start);
    }
    static const QString getRecord()
    {
        // The window runs from 2000 to 2099, wide enough to include every seeded record.
        return QStringLiteral("GetRecord(start_time=\"2000-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")");
    }

private slots:
    void initTestCase() { QVERIFY(m_sim.start()); }
    void cleanup() { m_sim.control.reset(); }

    void masterLogs()
    {
        const int port = m_sim.add(QStringLiteral("master"));
        // Three logs are seeded: a plain one, one with user 0 and a card number, and one with
        // event 3. The reads check personNo, altNo and kind in that order.
        QVERIFY(m_sim.control.seedLogs(port,
                                       {SimFixture::log(QStringLiteral("81"), QStringLiteral("2024-07-01 08:00:05")),
                                        QJsonObject{{QStringLiteral("user"), QStringLiteral("0")},
                                                    {QStringLiteral("card"), 99123},
                                                    {QStringLiteral("time"), QStringLiteral("2024-07-01 08:01:00")}},
                                        QJsonObject{{QStringLiteral("user"), QStringLiteral("81")},
                                                    {QStringLiteral("event"), 3},
                                                    {QStringLiteral("time"), QStringLiteral("2024-07-01 09:00:00")}}}));
        ADeviceClient dev;
        dev.setTimeouts(quickTimeouts());
        bool result = false;
        // ADeviceClient reports through the bool out-parameter rather than a return value, so
        // result must be checked after each call.
        dev.AgBaglan(QStringLiteral("127.0.0.1"), port, 1, result);
        QVERIFY(result);
        QList<ADeviceLog> logs;
        dev.TumHareketleriOku(QStringLiteral("127.0.0.1"), port, 1, 0, logs, -1, result);
        QVERIFY(result);
        QCOMPARE(logs.size(), 3);
        QCOMPARE(logs.at(0).personNo, 81);
        QCOMPARE(logs.at(0).time, QDateTime(QDate(2024, 7, 1), QTime(8, 0, 5)));
        // A card-only log reads back with personNo 0 and the card number in altNo.
        QCOMPARE(logs.at(1).personNo, 0);
        QCOMPARE(logs.at(1).altNo, 99123);
        QCOMPARE(logs.at(2).kind, 3);

        dev.HareketleriTemizle(QStringLiteral("127.0.0.1"), port, 1, result);
        QVERIFY(result);
        logs.clear();
        dev.TumHareketleriOku(QStringLiteral("127.0.0.1"), port, 1, 0, logs, -1, result);
        QVERIFY(result);
        QVERIFY(logs.isEmpty());

        // A listing cut short is a failed read that hands back nothing.
        m_sim.control.seedPunches(port, {QStringLiteral("81")}, QDate(2024, 7, 1), QDate(2024, 7, 2), 30);
        m_sim.control.setFaults(port, {{QStringLiteral("dropAfter"), 10}});
        // A cut listing fails as a whole here: logs stays empty and lastError is set. The SBXPC
        // client, by contrast, keeps the records it received before the cut.
        dev.TumHareketleriOku(QStringLiteral("127.0.0.1"), port, 1, 0, logs, -1, result);
        QVERIFY(!result);
        QVERIFY(logs.isEmpty());
        QVERIFY(!dev.lastError().isEmpty());

        m_sim.control.removeTerminal(port);
        // Once the terminal is removed, connecting to its port fails.
        dev.AgBaglan(QStringLiteral("127.0.0.1"), port, 1, result);
        QVERIFY(!result);
    }

    void masterUsers()
    {
        const int port = m_sim.add(QStringLiteral("master"));
        ADeviceClient dev;
        dev.setTimeouts(quickTimeouts());
        QList<ADeviceUser> users;
        // The brace order is card number, person number, name, password, group, as the fields read
        // back below show.
        users.append({7001, 17, QStringLiteral("Gül Şen"), 0, 2});
        QVERIFY(dev.KullaniciYaz(QStringLiteral("127.0.0.1"), port, 1, users, -1));
        users.append({7002, 18, QStringLiteral("Ali Veli"), 4321, 1});
        // Sending the whole list again, with 7001 already stored, still leaves only two users.
        QVERIFY(dev.KullaniciYaz(QStringLiteral("127.0.0.1"), port, 1, users, -1)); // the whole list again
        QList<ADeviceUser> read;
        QVERIFY(dev.TumKullanicilariOku(QStringLiteral("127.0.0.1"), port, 1, read));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).personNo, 17);
        QCOMPARE(read.at(0).name, QStringLiteral("Gül Şen"));
        QCOMPARE(read.at(0).cardNo, 7001);
        QCOMPARE(read.at(0).group, 2);
        QCOMPARE(read.at(1).password, 4321);
        // Deletion here names only the card number, and the other fields are left zero or empty.
        QVERIFY(dev.KullaniciSil(QStringLiteral("127.0.0.1"), port, 1, {ADeviceUser{7001, 0, QString(), 0, 0}}));
        read.clear();
        QVERIFY(dev.TumKullanicilariOku(QStringLiteral("127.0.0.1"), port, 1, read));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().cardNo, 7002);
    }

    void faceLibraryIsFoundByItsFile()
    {
        QTemporaryDir dir;
        // load succeeds once the directory holds a file named hwdevcomm.DLL: an empty directory
        // fails, while an empty file with that name is enough.
        QVERIFY(!HwDevCommClient::load(dir.path()));
        QFile marker(dir.filePath(QStringLiteral("hwdevcomm.DLL")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QVERIFY(HwDevCommClient::load(dir.path()));
    }

    void faceRecordsEndWithAClosingLine()
    {
        const int port = m_sim.add(QStringLiteral("face"));
        QVERIFY(m_sim.control.seedLogs(
            port, {SimFixture::log(QStringLiteral("57"), QStringLiteral("2014-05-02 08:01:30"), 0, 1, 0),
                   SimFixture::log(QStringLiteral("58"), QStringLiteral("2014-05-02 17:30:00"), 2, 1, 2)}));
        // Replies are split on CR LF with empty parts dropped: one result line, one line per
        // record and one closing line. Two records therefore give four lines.
        const QStringList lines = run(port, getRecord()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(value(lines.at(0), QStringLiteral("result")), QStringLiteral("success"));
        QCOMPARE(value(lines.at(1), QStringLiteral(" id")), QStringLiteral("57"));
        QCOMPARE(value(lines.at(1), QStringLiteral("time")), QStringLiteral("2014-05-02 08:01:30"));
        // The second record was seeded with inOut 2 and workCode 2, and they come back as status
        // and workcode.
        QCOMPARE(value(lines.at(2), QStringLiteral("status")), QStringLiteral("2"));
        QCOMPARE(value(lines.at(2), QStringLiteral("workcode")), QStringLiteral("2"));
        // The callers examine lines 0 .. count-2: the closing line carries no record.
        QVERIFY(value(lines.at(3), QStringLiteral(" id")).isEmpty());
        QVERIFY(value(lines.at(0), QStringLiteral(" id")).isEmpty());

        // After DeleteAllRecord the listing holds only the result line and the closing line. The
        // trace shows the command as the terminal received it.
        QCOMPARE(value(run(port, QStringLiteral("DeleteAllRecord()")), QStringLiteral("result")),
                 QStringLiteral("success"));
        QCOMPARE(run(port, getRecord()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 2);
        QVERIFY(m_sim.control.trace(port).contains(QStringLiteral("FACE DeleteAllRecord()")));
    }

    void faceCommandsAndFailures_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("success");
        const QJsonObject none;
        const QJsonObject locked{{QStringLiteral("password"), 1234}};
        QTest::newRow("device info") << none << QString() << QStringLiteral("GetDeviceInfo()") << true;
        QTest::newRow("admin rights removed") << none << QString() << QStringLiteral("InitDeviceAdmin()") << true;
        QTest::newRow("right password") << locked << QStringLiteral("1234") << QStringLiteral("GetDeviceInfo()")
                                        << true;
        QTest::newRow("empty password to a locked terminal")
            << locked << QString() << QStringLiteral("GetDeviceInfo()") << false;
        QTest::newRow("unknown command") << none << QString() << QStringLiteral("Explode()") << false;
        // Faults can be set at creation through a "faults" object in the fields. A delay of 8000
        // ms outlasts the short time-outs, so the call must give up.
        QTest::newRow("refused connection")
            << QJsonObject{{QStringLiteral("faults"), QJsonObject{{QStringLiteral("refuseConnect"), true}}}}
            << QString() << QStringLiteral("GetDeviceInfo()") << false;
        QTest::newRow("reply cut short") << QJsonObject{{QStringLiteral("faults"),
                                                         QJsonObject{{QStringLiteral("dropAfter"), 1}}}}
                                         << QString() << getRecord() << false;
        QTest::newRow("silent terminal") << QJsonObject{{QStringLiteral("faults"),
                                                         QJsonObject{{QStringLiteral("delayMs"), 8000}}}}
                                         << QString() << QStringLiteral("GetDeviceInfo()") << false;
    }
    void faceCommandsAndFailures()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, password);
        QFETCH(QString, command);
        QFETCH(bool, success);
        const int port = m_sim.add(QStringLiteral("face"), fields);
        // Every row seeds one user with privilege 3, which the InitDeviceAdmin row then expects to
        // read back as 0.
        m_sim.control.seedUsers(
            port, {QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("privilege"), 3}}});
        QElapsedTimer clock;
        clock.start();
        const QString reply = run(port, command, password);
        // The 5000 ms limit checks that a silent terminal is abandoned through the time-outs well
        // before its 8000 ms delay ends.
        QVERIFY(clock.elapsed() < 5000);
        // Only the reply's result field decides success, so a missing or empty reply counts as a
        // failure.
        QCOMPARE(value(reply, QStringLiteral("result")) == QLatin1String("success"), success);
        if (command == QLatin1String("InitDeviceAdmin()"))
            QCOMPARE(m_sim.firstUserPrivilege(port), 0);
    }

    void deskReaderEnrols()
    {
        const int port =
            m_sim.add(QStringLiteral("reader"), {{QStringLiteral("scanQualities"), QJsonArray({0, 1, 0})}});
        FpEngineClient engine;
        engine.setReader(QStringLiteral("127.0.0.1"), port);
        engine.setTimeouts(quickTimeouts());
        QStringList events;
        QByteArray tmpl;
        engine.OnImageReceived = [&] { events << QStringLiteral("image"); };
        engine.OnFeatureInfo = [&](int quality) {
            events
                << QStringLiteral("feature %1 %2 %3").arg(quality).arg(engine.EnrollIndex()).arg(engine.IsRegister());
        };
        engine.OnEnroll = [&](int result, const QByteArray &t) {
            events << QStringLiteral("enroll %1").arg(result);
            tmpl = t;
        };
        QCOMPARE(engine.MotorHazirla(), 0);
        // The version "9" set here is what the template's FPT9: prefix shows.
        engine.setFPEngineVersion(QStringLiteral("9"));
        engine.KayitSifirla();
        engine.setEnrollCount(3);
        engine.KayitBaslat();
        QVERIFY(engine.IsRegister());
        // Polls at most 20 times for 200 ms each, about four seconds in all, and stops as soon as
        // IsRegister turns false after the enroll event.
        for (int i = 0; i < 20 && engine.IsRegister(); ++i)
            engine.ProcessEvents(200);
        QCOMPARE(events, QStringList({QStringLiteral("image"), QStringLiteral("feature 0 3 1"), QStringLiteral("image"),
                                      QStringLiteral("feature 1 2 1"), QStringLiteral("image"),
                                      QStringLiteral("feature 0 1 1"), QStringLiteral("enroll 1")}));
        QVERIFY(tmpl.startsWith("FPT9:"));
        QString text;
        // SablonMetneCevir gives Base64 text that decodes back to the raw template bytes.
        engine.SablonMetneCevir(tmpl, text);
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()), tmpl);
        QTemporaryDir dir;
        const QString bmp = dir.filePath(QStringLiteral("tmp.bmp"));
        // ResimKaydet writes the last image as a file, and the BM signature shows it is a bitmap.
        QVERIFY(engine.ResimKaydet(bmp));
        QFile f(bmp);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("BM"));

        // A second enrolment on the same engine gives another template.
        QByteArray first = tmpl;
        // KayitSifirla followed by KayitBaslat starts a fresh enrolment on the same engine, and
        // its template must differ from the first one.
        engine.KayitSifirla();
        engine.KayitBaslat();
        for (int i = 0; i < 20 && engine.IsRegister(); ++i)
            engine.ProcessEvents(200);
        QVERIFY(!tmpl.isEmpty());
        QVERIFY(tmpl != first);
    }

    void deskReaderFailures_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        // Both rows must end with OnEnroll reporting 0: in one the reader returns enrollResult 0,
        // in the other it drops the connection after 2.
        QTest::newRow("enrolment fails") << QJsonObject{{QStringLiteral("enrollResult"), 0}};
        QTest::newRow("reader goes away")
            << QJsonObject{{QStringLiteral("faults"), QJsonObject{{QStringLiteral("dropAfter"), 2}}}};
    }
    void deskReaderFailures()
    {
        QFETCH(QJsonObject, fields);
        const int port = m_sim.add(QStringLiteral("reader"), fields);
        FpEngineClient engine;
        engine.setReader(QStringLiteral("127.0.0.1"), port);
        engine.setTimeouts(quickTimeouts());
        int result = -1;
        engine.OnEnroll = [&](int r, const QByteArray &) { result = r; };
        // Neither setEnrollCount nor KayitSifirla is called here, so the engine runs with its own
        // defaults.
        engine.KayitBaslat();
        for (int i = 0; i < 20 && engine.IsRegister(); ++i)
            engine.ProcessEvents(200);
        // result starts at -1, so a 0 proves that OnEnroll was called. IsRegister turns false
        // after a failure as well.
        QCOMPARE(result, 0);
        QVERIFY(!engine.IsRegister());
    }
};

// Runs the private slots in declaration order under a QCoreApplication.
QTEST_GUILESS_MAIN(TestOtherDevices)
#include "tst_otherdevices.moc"
