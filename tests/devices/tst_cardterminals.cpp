// The SBXPC ("Smack") and FP_CLOCK ("Timmy") clients against the simulator: read marks, verify
// mode bytes, stored items by backup number, templates as integer arrays, clock and faults.
#include "platform/devices/FpClock.h"
#include "platform/devices/Sbxpc.h"
#include "tests/devices/SimFixture.h"

#include <QtTest>

// Each slot adds its own terminals to the one simulator started for the program, and cleanup
// resets it, so no test sees another test's terminals, logs or endpoint mappings.
class TestCardTerminals : public QObject
{
    Q_OBJECT
    SimFixture m_sim;

    // Both overloads set the short time-outs before connecting, so a refused or silent terminal
    // fails in about a second. A terminal added without a password field accepts the default
    // password 0 in these tests.
    static bool connect(SbxpcClient &c, int port, int password = 0)
    {
        c.setTimeouts(quickTimeouts());
        return c.AgBaglan(1, QStringLiteral("127.0.0.1"), port, password);
    }
    // The FP_CLOCK client connects in two steps: AgAyarla takes address, port and password, then
    // BaglantiAc opens machine 1. The && skips the open when AgAyarla refuses its input.
    static bool connect(FpClockClient &c, int port, int password = 0)
    {
        c.setTimeouts(quickTimeouts());
        return c.AgAyarla(QStringLiteral("127.0.0.1"), port, password) && c.BaglantiAc(1);
    }
    // Reads every log the SBXPC client gives: enroll number, verify mode, year, hour, minute, second.
    static QList<QList<int>> readSbxpc(SbxpcClient &c)
    {
        QList<QList<int>> out;
        // A refused listing gives an empty list, which callers cannot tell apart from a terminal
        // that holds no logs.
        if (!c.TumHareketleriOku(1))
            return out;
        // t and et are filled but not kept. Month and day are dropped too, so the tests compare
        // the enroll number, mode, year and time of day.
        int t, enroll, et, mode, y, mo, d, h, mi, s;
        while (c.SiradakiHareketiAl(1, t, enroll, et, mode, y, mo, d, h, mi, s))
            out.append({enroll, mode, y, h, mi, s});
        return out;
    }

private slots:
    // The simulator is started once here, and every test reuses it.
    void initTestCase() { QVERIFY(m_sim.start()); }
    // Runs after every test and after every data row. reset drops the terminals the test added,
    // and clear drops the USB and COM mappings set with setMapping, so a later serial connect
    // cannot reach an old port.
    void cleanup()
    {
        m_sim.control.reset();
        DeviceEndpoints::clear();
    }

    // Each row adds a terminal with password 777 and connects with the given password. Only the
    // matching one connects.
    void sbxpcConnects_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<bool>("connected");
        QTest::newRow("right password") << 777 << true;
        QTest::newRow("wrong password") << 778 << false;
    }
    void sbxpcConnects()
    {
        QFETCH(int, given);
        QFETCH(bool, connected);
        const int port = m_sim.add(QStringLiteral("smack"), {{QStringLiteral("password"), 777}});
        SbxpcClient c;
        QCOMPARE(connect(c, port, given), connected);
        // USB: machine 1, port 0, reached through the "USB" endpoint.
        SbxpcClient usb;
        usb.setTimeouts(quickTimeouts());
        // Before any mapping exists, the serial connect fails. Once "USB" points at the terminal's
        // TCP port, the same call succeeds, so serial and USB connections reach the simulator
        // through DeviceEndpoints.
        QVERIFY(!usb.SeriBaglan(1, 0, 115200));
        DeviceEndpoints::setMapping(QStringLiteral("USB"), QStringLiteral("127.0.0.1"), port);
        QVERIFY(usb.SeriBaglan(1, 0, 115200));
    }

    void readMarkGivesOnlyNewRecords()
    {
        const int port = m_sim.add(QStringLiteral("smack"));
        // The first log has inOut 5 and verify 2. The read below packs them into one mode value, 2
        // | (5 << 8) = 2 + 1280 = 1282.
        QVERIFY(m_sim.control.seedLogs(
            port, {SimFixture::log(QStringLiteral("1234567"), QStringLiteral("2024-02-01 08:00:10"), 5, 2)}));
        // Impossible times are seeded field by field.
        QVERIFY(m_sim.control.seedLogs(port, {QJsonObject{{QStringLiteral("user"), QStringLiteral("42")},
                                                          {QStringLiteral("year"), 2024},
                                                          {QStringLiteral("month"), 2},
                                                          {QStringLiteral("day"), 1},
                                                          {QStringLiteral("hour"), 24},
                                                          {QStringLiteral("minute"), 60}}}));
        SbxpcClient c;
        QVERIFY(connect(c, port));
        int total = 0;
        // Status item 11 drops from 2 to 0 after a marked read, while item 6 keeps the full count
        // of 2. A second marked download is then empty.
        QVERIFY(c.DurumBilgisiAl(1, 11, total));
        QCOMPARE(total, 2);
        // With the read mark on, a download marks what it returns as read. After
        // setReadMark(false), the same download lists both records again.
        c.setReadMark(true);
        const auto first = readSbxpc(c);
        QCOMPARE(first.size(), 2);
        // Low byte the verification, second byte the key code of the punch.
        QCOMPARE(first.at(0), QList<int>({1234567, 2 | (5 << 8), 2024, 8, 0, 10}));
        // The field-by-field log has no verify or inout, yet it reads back with mode 1 and second
        // 0.
        QCOMPARE(first.at(1), QList<int>({42, 1, 2024, 24, 60, 0})); // out of range reaches the caller as it is
        QVERIFY(c.DurumBilgisiAl(1, 11, total));
        QCOMPARE(total, 0);
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 2);
        QVERIFY(readSbxpc(c).isEmpty());
        c.setReadMark(false);
        QCOMPARE(readSbxpc(c).size(), 2);

        // The log is cleared with the terminal disabled (0) and enabled again (1) afterwards.
        // After clearing, even a download with the read mark off is empty.
        QVERIFY(c.CihaziEtkinlestir(1, 0));
        QVERIFY(c.HareketleriTemizle(1));
        QVERIFY(c.CihaziEtkinlestir(1, 1));
        QVERIFY(readSbxpc(c).isEmpty());
    }

    void aCutListingLeavesTheRecordsUnread()
    {
        const int port = m_sim.add(QStringLiteral("smack"));
        // 40 punches for users 100 and 200 are spread over January 2024, and the terminal is told
        // to drop the connection after 25 records.
        m_sim.control.seedPunches(port, {QStringLiteral("100"), QStringLiteral("200")}, QDate(2024, 1, 1),
                                  QDate(2024, 1, 31), 40);
        QVERIFY(m_sim.control.setFaults(port, {{QStringLiteral("dropAfter"), 25}}));
        SbxpcClient c;
        QVERIFY(connect(c, port));
        // The client returns the 25 records that arrived before the cut and then reports itself
        // disconnected.
        QCOMPARE(readSbxpc(c).size(), 25);
        QVERIFY(!c.isConnected());
        // Nothing was marked read: the next download gets every record again.
        QVERIFY(m_sim.control.clearFaults(port));
        // After a drop the client must connect again. The cut download marked nothing, so all 40
        // come back. This client never called setReadMark, and with its default setting a complete
        // download marks the records, so the repeat gets 0.
        QVERIFY(connect(c, port));
        QCOMPARE(readSbxpc(c).size(), 40);
        QCOMPARE(readSbxpc(c).size(), 0);
    }

    void sbxpcClock()
    {
        const int port =
            m_sim.add(QStringLiteral("smack"), {{QStringLiteral("clock"), QStringLiteral("2021-08-01 10:00:00")}});
        SbxpcClient c;
        QVERIFY(connect(c, port));
        int y, mo, d, h, mi, s, wd;
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi, s, wd));
        QCOMPARE(QList<int>({y, mo, d, h, wd}), QList<int>({2021, 8, 1, 10, 1})); // a Sunday
        QVERIFY(c.CihazSaatiniEsitle(1));
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi, s, wd));
        const QDateTime now = QDateTime::currentDateTime();
        // Synchronising sets the terminal to the local clock. Two seconds of slack cover the round
        // trips and a change of second between the calls.
        QVERIFY(qAbs(QDateTime(QDate(y, mo, d), QTime(h, mi, s)).secsTo(now)) <= 2);
        // Qt's dayOfWeek runs from Monday 1 to Sunday 7, and % 7 + 1 turns Sunday 7 into 1 and
        // Monday 1 into 2. This matches the terminal's numbering seen above, where the Sunday
        // reads back as 1.
        QCOMPARE(wd, now.date().dayOfWeek() % 7 + 1);
    }

    void sbxpcStoredItems()
    {
        const int port = m_sim.add(QStringLiteral("smack"));
        SbxpcClient c;
        QVERIFY(connect(c, port));
        // The finger data i * 3 - 100 starts at -100, so negative numbers must survive the round
        // trip. The face data is all 7s.
        QVector<int> finger(SbxpcClient::FingerSize);
        for (int i = 0; i < finger.size(); ++i)
            finger[i] = i * 3 - 100;
        QVector<int> face(SbxpcClient::FaceSize, 7);
        int scratch = 0;
        // Backups 0 and 1 take the same finger data, backup 11 holds a number and backup 17 holds
        // the face data. All of them are for user 501 with privilege 0.
        QVERIFY(c.KayitVerisiYaz(1, 501, 1, 0, 0, finger, 0));
        QVERIFY(c.KayitVerisiYaz(1, 501, 1, 1, 0, finger, 0));
        // 3000000000 does not fit an int: int(3000000000u) wraps to 3000000000 - 4294967296 =
        // -1294967296. Reading it back as quint32 restores 3000000000, so the number travels as
        // its 32 raw bits.
        QVERIFY(c.KayitVerisiYazSayi(1, 501, 11, 0, scratch, int(3000000000u)));
        QVERIFY(c.KayitVerisiYaz(1, 501, 1, 17, 0, face, 0));
        QVERIFY(c.KullaniciEtkinlestir(1, 501, 1, 11, 0));
        QVERIFY(c.KullaniciAdiYaz(1, 501, QStringLiteral("Şule Işık")));
        // User 502 gets backups 10 and 15 with privilege 1. Only 502:10 shows in the listing
        // below, so backup 15 is accepted but not listed.
        QVERIFY(c.KayitVerisiYazSayi(1, 502, 10, 1, scratch, 1234));
        QVERIFY(c.KayitVerisiYazSayi(1, 502, 15, 1, scratch, 1234));

        // The listing comes in enroll-number order and then backup order. The name written for 501
        // adds no entry of its own.
        QVERIFY(c.TumKullanicilariOku(1));
        QStringList items;
        int enroll, et, backup, privilege, enabled;
        while (c.SiradakiKullaniciAl(1, enroll, et, backup, privilege, enabled))
            items << QStringLiteral("%1:%2:%3:%4").arg(enroll).arg(backup).arg(privilege).arg(enabled);
        QCOMPARE(items,
                 QStringList({QStringLiteral("501:0:0:0"), QStringLiteral("501:1:0:0"), QStringLiteral("501:11:0:0"),
                              QStringLiteral("501:17:0:0"), QStringLiteral("502:10:1:1")}));

        QVector<int> back;
        int password = -1;
        // The finger and face reads return exactly the vectors written. Backup 5 was never
        // written, so reading it fails.
        QVERIFY(c.KayitVerisiAl(1, 501, 1, 1, privilege, back, password));
        QCOMPARE(back, finger);
        QVERIFY(c.KayitVerisiAl(1, 501, 1, 17, privilege, back, password));
        QCOMPARE(back, face);
        int value = 0;
        QVERIFY(c.KayitVerisiAlSayi(1, 501, 11, privilege, scratch, value));
        QCOMPARE(quint32(value), 3000000000u);
        QVERIFY(c.KayitVerisiAlSayi(1, 502, 10, privilege, scratch, value));
        QCOMPARE(value, 1234);
        QVERIFY(!c.KayitVerisiAl(1, 501, 1, 5, privilege, back, password));
        QString name;
        QVERIFY(c.KullaniciAdiAl(1, 501, name));
        QCOMPARE(name, QStringLiteral("Şule Işık"));

        // Removing administrator rights, then every listed item of a user: the user is gone.
        QVERIFY(c.YetkiAyarla(1, 502, 1, 10, 0));
        QVERIFY(c.KayitVerisiAlSayi(1, 502, 10, privilege, scratch, value));
        QCOMPARE(privilege, 0);
        // Deleting all four stored items of 501 removes the user entirely: a further delete fails,
        // the name is gone and the simulator keeps only user 502.
        for (int b : {0, 1, 11, 17})
            QVERIFY(c.KayitVerisiSil(1, 501, 1, b));
        QVERIFY(!c.KayitVerisiSil(1, 501, 1, 0));
        QVERIFY(!c.KullaniciAdiAl(1, 501, name));
        QCOMPARE(m_sim.users(port).size(), 1);
    }

    void fpClockConnects()
    {
        const int port = m_sim.add(QStringLiteral("timmy"), {{QStringLiteral("password"), 55}});
        FpClockClient c;
        c.setTimeouts(quickTimeouts());
        // An address that does not parse is refused, so the following open of machine 1 has no
        // target and fails.
        QVERIFY(!c.AgAyarla(QStringLiteral("not an address"), port, 55));
        QVERIFY(!c.BaglantiAc(1)); // no target yet and no serial endpoint for machine 1
        // Password 56 is refused by the terminal, which was created with 55.
        QVERIFY(!connect(c, port, 56));
        QVERIFY(connect(c, port, 55));
        c.BaglantiyiKes();
        FpClockClient usb;
        usb.setTimeouts(quickTimeouts());
        // With setIsUSB the client looks up "USB" followed by the machine number, here USB3 for
        // machine 3. Without it, machine 4 is looked up as "COM4".
        usb.setIsUSB(true);
        DeviceEndpoints::setMapping(QStringLiteral("USB3"), QStringLiteral("127.0.0.1"), port);
        QVERIFY(usb.BaglantiAc(3));
        FpClockClient serial;
        serial.setTimeouts(quickTimeouts());
        DeviceEndpoints::setMapping(QStringLiteral("COM4"), QStringLiteral("127.0.0.1"), port);
        QVERIFY(serial.BaglantiAc(4));
    }

    void fpClockLogs()
    {
        const int port = m_sim.add(QStringLiteral("timmy"));
        QVERIFY(m_sim.control.seedLogs(
            port, {SimFixture::log(QStringLiteral("9"), QStringLiteral("2024-04-01 07:59:31"), 1),
                   SimFixture::log(QStringLiteral("10"), QStringLiteral("2024-04-01 08:10:00"), 0)}));
        FpClockClient c;
        QVERIFY(connect(c, port));
        // Logs are read with the terminal disabled, and it is enabled again before the clock
        // calls.
        QVERIFY(c.CihaziEtkinlestir(1, 0));
        int total = 0;
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 2);
        // YeniHareketleriOku lists only records not yet read and marks them, so a second call is
        // empty. TumHareketleriOku lists everything regardless.
        const auto read = [&](bool onlyNew) {
            QList<QList<int>> out;
            if (!(onlyNew ? c.YeniHareketleriOku(1) : c.TumHareketleriOku(1)))
                return out;
            int t, enroll, et, inOut, y, mo, d, h, mi;
            while (c.SiradakiHareketiAl(1, t, enroll, et, inOut, y, mo, d, h, mi))
                out.append({enroll, inOut, y, mo, d, h, mi});
            return out;
        };
        // The records come back in the order seeded, and their seconds (the :31 of 07:59:31) are
        // not among the returned fields.
        QCOMPARE(read(true), QList<QList<int>>({{9, 1, 2024, 4, 1, 7, 59}, {10, 0, 2024, 4, 1, 8, 10}}));
        QCOMPARE(read(true).size(), 0);
        QCOMPARE(read(false).size(), 2);
        QVERIFY(c.CihaziEtkinlestir(1, 1));
        int y, mo, d, h, mi;
        QVERIFY(c.CihazSaatiniEsitle(1));
        // Only the date is compared, so a change of minute between the calls cannot fail the test.
        QVERIFY(c.CihazSaatiAl(1, y, mo, d, h, mi));
        QCOMPARE(QDate(y, mo, d), QDate::currentDate());
        // After clearing, status item 6 falls from 2 to 0.
        QVERIFY(c.HareketleriTemizle(1));
        QVERIFY(c.DurumBilgisiAl(1, 6, total));
        QCOMPARE(total, 0);
    }

    void fpClockUsersAndTemplates()
    {
        const int port = m_sim.add(QStringLiteral("timmy"));
        FpClockClient c;
        QVERIFY(connect(c, port));
        QVERIFY(c.CihaziEtkinlestir(1, 0));
        // The name call takes its own argument order. 300 is the enroll number, as in the later
        // KullaniciAdiAl.
        QVERIFY(c.KullaniciAdiYaz(0, 1, 300, 0, QStringLiteral("Ömer")));
        QVector<int> numbers(FpClockClient::TemplateSize);
        for (int i = 0; i < numbers.size(); ++i)
            numbers[i] = 1000 + i;
        QVERIFY(c.KayitVerisiYaz(1, 300, 0, 2, 1, numbers, 0));
        // Backups 11 and 10 carry their number in the last argument and give it back through the
        // value output. Backup 2 keeps the integer array itself.
        QVERIFY(c.KayitVerisiYaz(1, 300, 0, 11, 1, numbers, 987654));
        QVERIFY(c.KayitVerisiYaz(1, 300, 0, 10, 1, numbers, 4455));
        // A short template: the missing numbers are zeros.
        QVERIFY(c.KayitVerisiYaz(1, 300, 0, 5, 1, QVector<int>({1, 2, 3}), 0));

        QVERIFY(c.TumKullanicilariOku(1));
        QList<int> backups;
        int enroll, flag, privilege, backup, et;
        // Every entry has enroll 300, privilege 1 and flag 1. The backups come back sorted as 2,
        // 5, 10, 11, although they were written as 2, 11, 10, 5.
        while (c.SiradakiKullaniciAl(1, enroll, flag, privilege, backup, et)) {
            QCOMPARE(enroll, 300);
            QCOMPARE(privilege, 1);
            QCOMPARE(flag, 1);
            backups << backup;
        }
        QCOMPARE(backups, QList<int>({2, 5, 10, 11}));
        QVector<int> back;
        int value = 0;
        QVERIFY(c.KayitVerisiAl(1, 300, 0, 2, privilege, back, value));
        QCOMPARE(back, numbers);
        QVERIFY(c.KayitVerisiAl(1, 300, 0, 5, privilege, back, value));
        // The three-number template is padded to TemplateSize, so the first four values read 1, 2,
        // 3, 0.
        QCOMPARE(back.size(), FpClockClient::TemplateSize);
        QCOMPARE(back.mid(0, 4), QVector<int>({1, 2, 3, 0}));
        QVERIFY(c.KayitVerisiAl(1, 300, 0, 11, privilege, back, value));
        QCOMPARE(value, 987654);
        QVERIFY(c.KayitVerisiAl(1, 300, 0, 10, privilege, back, value));
        QCOMPARE(value, 4455);
        QString name;
        QVERIFY(c.KullaniciAdiAl(1, 0, 300, 0, name));
        QCOMPARE(name, QStringLiteral("Ömer"));

        // Deleting backups 0 to 12 removes the user whatever it held.
        for (int b = 0; b <= 12; ++b)
            c.KayitVerisiSil(1, 300, 0, b);
        // The result of each delete is ignored, because most of backups 0 to 12 were never stored.
        // Afterwards both the users and the templates arrays of the terminal state are empty.
        QVERIFY(m_sim.users(port).isEmpty());
        QVERIFY(m_sim.terminal(port).value(QStringLiteral("templates")).toArray().isEmpty());
        QVERIFY(c.CihaziEtkinlestir(1, 1));
    }

    void fpClockSettings()
    {
        const int port = m_sim.add(QStringLiteral("timmy"));
        FpClockClient c;
        QVERIFY(connect(c, port));
        // Writes user 1, backup 10, with privilege 3, number 1 and no data. YetkilileriTemizle
        // then brings that user's privilege down to 0.
        QVERIFY(c.KayitVerisiYaz(1, 1, 0, 10, 3, {}, 1));
        QVERIFY(c.YetkilileriTemizle(1));
        QCOMPARE(m_sim.firstUserPrivilege(port), 0);
        // YenidenBaslat shows once in the terminal's restarts count. FabrikaAyarlarinaDon then
        // removes all users.
        QVERIFY(c.YenidenBaslat(1, 5));
        QCOMPARE(m_sim.terminal(port).value(QStringLiteral("restarts")).toInt(), 1);
        QVERIFY(c.FabrikaAyarlarinaDon(1));
        QVERIFY(m_sim.users(port).isEmpty());
    }
};

// Creates a QCoreApplication with no GUI and runs the private slots in the order they are
// declared.
QTEST_GUILESS_MAIN(TestCardTerminals)
#include "tst_cardterminals.moc"
