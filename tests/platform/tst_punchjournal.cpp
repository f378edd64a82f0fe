// The journal of a terminal's listing: records written as they arrive and read back whole, a
// journal damaged on disk never trusted silently (every kind of damage named, the records lost
// counted, the window to read again from the terminal's backups), the earlier version's journals
// still read, and one listing's journal with the read of its missed window.
#include "platform/files/PunchJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "person yyyy-mm-dd hh:mm" as a terminal delivers it; "bozuk" for a garbled record.
JournalRecord kayit(const QString &metin)
{
    JournalRecord h;
    if (metin == QLatin1String("bozuk")) {
        h.garbled = true;
        h.raw = {"??", "x1", "y%"};
        return h;
    }
    const QStringList p = metin.split(' ');
    const QDate d = QDate::fromString(p[1], Qt::ISODate);
    const QTime t = QTime::fromString(p[2], QStringLiteral("HH:mm"));
    h.person = p[0];
    h.number = p[0].toLongLong();
    h.year = d.year();
    h.month = d.month();
    h.day = d.day();
    h.hour = t.hour();
    h.minute = t.minute();
    h.verify = 1;
    h.raw = {p[0].toUtf8(), QByteArray::number(h.year)};
    return h;
}

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void yaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}

} // namespace

class TestPunchJournal : public QObject
{
    Q_OBJECT
    QTemporaryDir m_klasor;
    JournalPlace m_yer;

    // A finished journal of terminal 7 with 30 records, ten a day from 4 March, its previous
    // listing on 3 March; its path.
    QString otuzKayit()
    {
        PunchJournal g;
        JournalHeader b;
        b.terminalId = 7;
        b.terminalNo = 3;
        b.kind = 4;
        b.start = QDateTime(QDate(2024, 3, 6), QTime(18, 0));
        b.previousListing = QDate(2024, 3, 3);
        if (!g.open(m_yer, b))
            return {};
        for (int i = 1; i <= 30; ++i)
            g.append(kayit(QStringLiteral("%1 2024-03-%2 08:%3")
                               .arg(100 + i)
                               .arg(4 + (i - 1) / 10, 2, 10, QLatin1Char('0'))
                               .arg(i, 2, 10, QLatin1Char('0'))));
        g.finish();
        return g.path();
    }

private slots:
    void init()
    {
        m_yer = {QDir(m_klasor.path()).filePath(QStringLiteral("AktarimGuncesi")), QStringLiteral("kart-")};
        QDir(m_yer.folder).removeRecursively();
    }

    // Written record by record, read back whole, readable by its owner only; a journal held by a
    // live run is none left behind, and once let go it is.
    void yazVeOku()
    {
        auto g = std::make_unique<PunchJournal>();
        JournalHeader b;
        b.terminalId = 7;
        b.terminalNo = 3;
        b.kind = 4;
        b.letter = QStringLiteral("Ç");
        b.start = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        b.previousListing = QDate(2024, 3, 4);
        QVERIFY(g->open(m_yer, b));
        QCOMPARE(QFileInfo(g->path()).fileName(), QStringLiteral("kart-7-20240305-090000-000-p20240304.gnc"));
        QVERIFY(g->append(kayit("00101 2024-03-05 08:00")));
        JournalRecord garip = kayit("A 2024-03-05 08:01");
        garip.person = QStringLiteral("A 1\n'x %");
        garip.second = 17;
        QVERIFY(g->append(garip));
        QVERIFY(g->append(kayit("bozuk")));
        QCOMPARE(QFile::permissions(g->path()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner |
                                                   QFile::WriteOwner),
                 QFileDevice::Permissions());

        QVERIFY(pendingJournals(m_yer).isEmpty());
        QVERIFY(g->finish());
        QVERIFY(pendingJournals(m_yer).isEmpty());
        const QString yol = g->path();
        g.reset(); // the run ended
        const QList<PendingJournal> kalan = pendingJournals(m_yer);
        QCOMPARE(kalan.size(), 1);
        const JournalReading &o = kalan.first().reading;
        QVERIFY(o.whole());
        QVERIFY(!o.damaged());
        QCOMPARE(o.header.terminalId, qint64(7));
        QCOMPARE(o.header.letter, QStringLiteral("Ç"));
        QCOMPARE(o.header.previousListing, QDate(2024, 3, 4));
        QCOMPARE(o.records.size(), 3);
        QCOMPARE(o.records[1].person, garip.person);
        QCOMPARE(o.records[1].key(), garip.key());
        QVERIFY(o.records[2].garbled);
        QCOMPARE(o.records[2].raw, (QByteArrayList{"??", "x1", "y%"}));
        // Held by another (the next run): not taken twice.
        QVERIFY(pendingJournals(m_yer).isEmpty());
        QVERIFY(kalan.first().holder->remove());
        QVERIFY(!QFile::exists(yol));
        // The transfer program's journals (no prefix) are not the main program's.
        QVERIFY(pendingJournals({m_yer.folder, QString()}).isEmpty());
    }

    // Every damage a crash, a full disk or a copy cut short leaves: what is read, what is named
    // as lost, and the window the terminal's log backups are read again for.
    void hasar_data()
    {
        QTest::addColumn<QString>("hasar");
        QTest::addColumn<bool>("baslik");
        QTest::addColumn<int>("kayitlar");
        QTest::addColumn<int>("eksik");    // records known to be lost
        QTest::addColumn<int>("bozukSatir"); // lines named as unreadable
        QTest::addColumn<bool>("tam");
        QTest::addColumn<bool>("pencere"); // a window opens
        QTest::addColumn<int>("bilinen");
        QTest::addColumn<int>("kayip"); // the window's count of records to bring back (-1 unknown)
        QTest::newRow("whole") << "" << true << 30 << 0 << 0 << true << false << 0 << 0;
        QTest::newRow("cut to a few bytes") << "birkac" << false << 0 << 0 << 0 << false << true << 0 << -1;
        QTest::newRow("emptied") << "bos" << false << 0 << 0 << 0 << false << true << 0 << -1;
        QTest::newRow("header garbled") << "baslik" << false << 30 << 0 << 1 << true << false << 0 << 0;
        QTest::newRow("garbage in the middle") << "cop" << true << 29 << 1 << 3 << false << true << 29 << 1;
        QTest::newRow("lines removed") << "satirlar" << true << 27 << 3 << 0 << false << true << 27 << 3;
        QTest::newRow("one digit changed") << "rakam" << true << 29 << 1 << 1 << false << true << 29 << 1;
        QTest::newRow("cut mid-line") << "kesik" << true << 19 << 0 << 0 << false << true << 19 << -1;
        QTest::newRow("closing line removed") << "kapanis" << true << 30 << 0 << 0 << false << true << 30 << -1;
    }
    void hasar()
    {
        QFETCH(QString, hasar);
        QFETCH(bool, baslik);
        QFETCH(int, kayitlar);
        QFETCH(int, eksik);
        QFETCH(int, bozukSatir);
        QFETCH(bool, tam);
        QFETCH(bool, pencere);
        QFETCH(int, bilinen);
        QFETCH(int, kayip);
        const QString yol = otuzKayit();
        QVERIFY(!yol.isEmpty());
        QByteArray veri = oku(yol);
        QList<QByteArray> satirlar = veri.split('\n'); // header, 30 records, closing, ""
        QCOMPARE(satirlar.size(), 33);
        const auto birlestir = [&] { return satirlar.join('\n'); };
        if (hasar == "birkac") {
            veri = veri.left(12);
        } else if (hasar == "bos") {
            veri.clear();
        } else if (hasar == "baslik") {
            satirlar[0][4] = satirlar[0][4] == '9' ? '8' : '9';
            veri = birlestir();
        } else if (hasar == "cop") {
            // 300 bytes in front of the 15th record, two line feeds among them.
            QByteArray cop;
            for (int i = 0; i < 300; ++i)
                cop += i == 100 || i == 200 ? '\n' : char(33 + (i * 37) % 90);
            satirlar[15] = cop + satirlar[15];
            veri = birlestir();
        } else if (hasar == "satirlar") {
            for (int i : {30, 20, 10})
                satirlar.removeAt(i);
            veri = birlestir();
        } else if (hasar == "rakam") {
            // The minute of the 15th record: 15 becomes 16.
            satirlar[15].replace(" 8 15 ", " 8 16 ");
            veri = birlestir();
        } else if (hasar == "kesik") {
            veri = satirlar.mid(0, 20).join('\n') + '\n' + satirlar[20].left(satirlar[20].size() / 2);
        } else if (hasar == "kapanis") {
            veri = satirlar.mid(0, 31).join('\n') + '\n';
        }
        yaz(yol, veri);

        JournalReading g;
        QVERIFY(readJournal(yol, &g));
        QCOMPARE(g.headerRead, baslik);
        // The name tells the terminal and the window's first day whatever the content.
        QCOMPARE(g.header.terminalId, qint64(7));
        QCOMPARE(g.header.previousListing, QDate(2024, 3, 3));
        QCOMPARE(g.records.size(), kayitlar);
        QCOMPARE(g.missing, eksik);
        QCOMPARE(g.badLines.size(), bozukSatir);
        QCOMPARE(g.whole(), tam);
        // A journal cut where a crash stops the writing is no damage: only its window is read again.
        const QStringList hasarsiz{"", "kesik", "kapanis"};
        QCOMPARE(g.damaged(), !hasarsiz.contains(hasar));
        if (hasar == "rakam")
            QCOMPARE(g.badLines, QList<int>{16});
        if (g.damaged())
            QVERIFY2(g.damageText().contains(QStringLiteral("kart-7-")), qPrintable(g.damageText()));
        // A record that read is the one written.
        for (const JournalRecord &r : g.records)
            QCOMPARE(r.minute, int(r.number - 100));

        const MissedWindow p = missedWindowOf(g);
        QCOMPARE(p.exists, pencere);
        QCOMPARE(recordTotal(p.known), bilinen);
        if (p.exists)
            QCOMPARE(p.missing, kayip);
    }

    // A journal the earlier version left at an upgrade (no numbers, no checksums) is still read:
    // whole with its closing line, else with its window.
    void oncekiSurum_data()
    {
        QTest::addColumn<bool>("kapanis");
        QTest::newRow("finished") << true;
        QTest::newRow("cut") << false;
    }
    void oncekiSurum()
    {
        QFETCH(bool, kapanis);
        const JournalPlace rl{m_yer.folder, QString()};
        QVERIFY(QDir().mkpath(rl.folder));
        const QString yol = QDir(rl.folder).filePath("7-20240305-090000-000.gnc");
        QByteArray veri = "G 1 7 3 4 %C3%87 1 2024-03-05T09:00:00.000 2024-03-04\n"
                          "K 00101 2024 3 5 8 0 0 0 1 0 00101 2024\n"
                          "K 00102 2024 3 5 8 1 0 0 1 0 00102 2024\n";
        if (kapanis)
            veri += "S 5\n"; // its count was of the records read, not written: not compared
        yaz(yol, veri);
        const QList<PendingJournal> p = pendingJournals(rl);
        QCOMPARE(p.size(), 1);
        const JournalReading &g = p.first().reading;
        QCOMPARE(g.version, 1);
        QVERIFY(g.headerRead);
        QCOMPARE(g.header.letter, QStringLiteral("Ç"));
        QCOMPARE(g.records.size(), 2);
        QCOMPARE(g.records[1].person, QStringLiteral("00102"));
        QCOMPARE(g.whole(), kapanis);
        QVERIFY(!g.damaged());
        const MissedWindow w = missedWindowOf(g);
        QCOMPARE(w.exists, !kapanis);
        if (!kapanis)
            QCOMPARE(w.missing, -1);
    }

    // What a journal leaves its terminal's window: a whole, clean one nothing; one cut, or holding
    // garbled records, a window that knows its records and counts its losses when it can.
    void pencere_data()
    {
        QTest::addColumn<QStringList>("kayitlar");
        QTest::addColumn<bool>("tamam");
        QTest::addColumn<bool>("var");
        QTest::addColumn<int>("bilinen");
        QTest::addColumn<int>("kayip");
        const QStringList uc{"00101 2024-03-04 17:00", "00102 2024-03-05 08:00", "00103 2024-03-05 08:05"};
        QTest::newRow("whole and clean: nothing missed") << uc << true << false << 0 << 0;
        QTest::newRow("cut after the last record") << uc << false << true << 3 << -1;
        QTest::newRow("garbled in the middle")
            << QStringList{"00101 2024-03-04 17:00", "bozuk", "00103 2024-03-05 08:05"} << true << true << 2 << 1;
        QTest::newRow("cut before any record") << QStringList{} << false << true << 0 << -1;
    }
    void pencere()
    {
        QFETCH(QStringList, kayitlar);
        QFETCH(bool, tamam);
        QFETCH(bool, var);
        QFETCH(int, bilinen);
        QFETCH(int, kayip);
        JournalReading g;
        g.version = 2;
        g.headerRead = true;
        g.closed = tamam;
        for (const QString &k : kayitlar)
            g.records << kayit(k);
        g.announced = tamam ? int(g.records.size()) : -1;
        g.firstLoss = tamam ? -1 : int(g.records.size());
        const MissedWindow p = missedWindowOf(g);
        QCOMPARE(p.exists, var);
        QCOMPARE(recordTotal(p.known), bilinen);
        if (var)
            QCOMPARE(p.missing, kayip);
    }

    // A terminal's window takes each journal in once, by its name: every record known, the losses
    // added while they are known; written and read back; a window of the earlier version is read
    // by its day.
    void pencereGunceleriAlir()
    {
        const auto gunce = [](const QString &ad, const QStringList &kayitlar, bool kapali, int eksik) {
            JournalReading g;
            g.path = QStringLiteral("/x/") + ad;
            g.version = 2;
            g.headerRead = true;
            g.header.terminalId = 9;
            for (const QString &k : kayitlar)
                g.records << kayit(k);
            g.closed = kapali;
            g.announced = kapali ? int(g.records.size()) + eksik : -1;
            g.missing = eksik;
            g.firstLoss = kapali && eksik == 0 ? -1 : int(g.records.size());
            return g;
        };
        const JournalReading eksikli = gunce("9-a.gnc", {"00101 2024-03-05 08:00", "00102 2024-03-05 09:00"}, true, 2);
        const JournalReading tam = gunce("9-b.gnc", {"00103 2024-03-06 08:00"}, true, 0);
        const JournalReading kesik = gunce("9-c.gnc", {"00104 2024-03-04 08:00"}, false, 0);
        MissedWindow w;
        w.addJournal(tam);
        QVERIFY(!w.exists); // a whole journal opens no window, but its records are known
        QCOMPARE(recordTotal(w.known), 1);
        w.addJournal(eksikli);
        w.addJournal(eksikli);
        QVERIFY(w.exists);
        QCOMPARE(w.missing, 2);
        QCOMPARE(recordTotal(w.known), 3);
        QVERIFY(writeMissedWindow(m_yer, 9, w));
        MissedWindow okunan = readMissedWindow(m_yer, 9);
        QVERIFY(okunan.exists && !okunan.byDay);
        QCOMPARE(okunan.journals, (QStringList{"9-b.gnc", "9-a.gnc"}));
        QCOMPARE(okunan.missing, 2);
        okunan.addJournal(eksikli); // taken in already: nothing changes
        QCOMPARE(okunan.missing, 2);
        okunan.addJournal(kesik);
        QCOMPARE(okunan.missing, -1);
        QCOMPARE(recordTotal(okunan.known), 4);
        const QString x = kayit("00101 2024-03-05 08:00").key();
        QVERIFY(okunan.takeKnown(x));
        QVERIFY(!okunan.takeKnown(x));
        QVERIFY(removeMissedWindow(m_yer, 9));
        QVERIFY(!readMissedWindow(m_yer, 9).exists);

        yaz(m_yer.file(9, ".eksik"), "P 2024-03-04\nE -1\nK 00101|2024-3-5%208:0|0|1 1\n");
        const MissedWindow eski = readMissedWindow(m_yer, 9);
        QVERIFY(eski.exists && eski.byDay);
        QCOMPARE(eski.from, QDate(2024, 3, 4));
        QVERIFY(!eski.contains(QDate(2024, 3, 3)) && eski.contains(QDate(2024, 3, 4)));
        QCOMPARE(recordTotal(eski.known), 1);
    }

    // The point up to which a terminal's memory is accounted for: the keys of the last records
    // before it, the records of a listing added after it (the first of them may repeat its last
    // ones, when a read of the backups did not mark them), written and read back; the earlier
    // version's file tells only a day.
    void kontrolNoktasi_data()
    {
        QTest::addColumn<QStringList>("once");  // the point's keys (letters stand for keys)
        QTest::addColumn<bool>("bos");          // no point yet
        QTest::addColumn<QStringList>("gelen"); // the listing's keys
        QTest::addColumn<bool>("tekrar");       // its first keys may repeat the point's last ones
        QTest::addColumn<QStringList>("sonra");
        const auto h = [](const char *s) { return QString::fromLatin1(s).split(' ', Qt::SkipEmptyParts); };
        QTest::newRow("first listing") << QStringList() << true << h("a b c") << false << h("a b c");
        QTest::newRow("chained") << h("a b c") << false << h("d e") << false << h("a b c d e");
        QTest::newRow("the last eight") << h("a b c d e f") << false << h("g h i j") << false
                                        << h("c d e f g h i j");
        QTest::newRow("nothing came") << h("a b c") << false << QStringList() << false << h("a b c");
        QTest::newRow("repeated ones left") << h("a b c") << false << h("b c d") << true << h("a b c d");
        QTest::newRow("no repetition without it") << h("a b c") << false << h("b c d") << false << h("a b c b c d");
    }
    void kontrolNoktasi()
    {
        QFETCH(QStringList, once);
        QFETCH(bool, bos);
        QFETCH(QStringList, gelen);
        QFETCH(bool, tekrar);
        QFETCH(QStringList, sonra);
        Checkpoint c;
        if (!bos) {
            c.kind = Checkpoint::Anchor;
            c.anchor = once;
        }
        Checkpoint n = c.after(gelen, tekrar);
        QCOMPARE(n.kind, Checkpoint::Anchor);
        QCOMPARE(n.anchor, sonra);
        n.day = QDate(2024, 3, 6);
        n.setBy = QDateTime(QDate(2024, 3, 6), QTime(9, 0, 1, 250));
        QVERIFY(writeCheckpoint(m_yer, 3, n));
        const Checkpoint okunan = readCheckpoint(m_yer, 3);
        QCOMPARE(okunan.kind, Checkpoint::Anchor);
        QCOMPARE(okunan.anchor, sonra);
        QCOMPARE(okunan.setBy, n.setBy);
        QCOMPARE(lastListing(m_yer, 3), QDate(2024, 3, 6));

        yaz(m_yer.file(3, ".son"), "2024-03-05\n");
        QCOMPARE(readCheckpoint(m_yer, 3).kind, Checkpoint::Day);
        QCOMPARE(lastListing(m_yer, 3), QDate(2024, 3, 5));
        QVERIFY(QFile::remove(m_yer.file(3, ".son")));
        QCOMPARE(readCheckpoint(m_yer, 3).kind, Checkpoint::None);
    }

    // A listing of new records moves the checkpoint to its end; a journal left by a listing that
    // never ended opens the window at the checkpoint, one whose listing moved it (killed before its
    // records were stored) does not.
    void gunceKontrolNoktasi()
    {
        JournalHeader b;
        b.terminalId = 5;
        b.start = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
        {
            JournaledListing l(m_yer, b);
            QVERIFY(!l.hasWindow());
            QVERIFY(l.open());
            for (const char *k : {"00101 2024-03-05 08:00", "00102 2024-03-05 09:00"})
                QVERIFY(l.take(kayit(k)));
            QVERIFY(l.finish(true, true));
        }
        Checkpoint c = readCheckpoint(m_yer, 5);
        QCOMPARE(c.anchor, (QStringList{kayit("00101 2024-03-05 08:00").key(), kayit("00102 2024-03-05 09:00").key()}));
        QCOMPARE(c.setBy, b.start);
        QCOMPARE(pendingJournals(m_yer).size(), 1); // left for the completion to store
        noteMissedWindows(m_yer, pendingJournals(m_yer));
        QVERIFY(!readMissedWindow(m_yer, 5).exists);

        // The next listing is killed after its first record (the journal holds it, not the others).
        JournalHeader b2 = b;
        b2.start = b.start.addSecs(3600);
        {
            JournaledListing l(m_yer, b2);
            QVERIFY(l.open());
            QVERIFY(l.take(kayit("00103 2024-03-01 07:00"))); // an old record nobody read yet
            QVERIFY(l.journal()->flush());
        }
        noteMissedWindows(m_yer, pendingJournals(m_yer));
        const MissedWindow w = readMissedWindow(m_yer, 5);
        QVERIFY(w.exists);
        QCOMPARE(recordTotal(w.known), 1);
        QCOMPARE(w.missing, -1);
        QCOMPARE(readCheckpoint(m_yer, 5).anchor, c.anchor);
    }

    // With a window waiting the backups are read first, in the terminal's order: what lies before
    // the checkpoint is left whatever its day, known records are left, the rest is taken; the
    // listing of new records then leaves what the backups gave, and the end moves the checkpoint
    // past both and closes the window. Losses counted that did not come back are told.
    void yedeklerOnce()
    {
        Checkpoint c;
        c.kind = Checkpoint::Anchor;
        c.anchor = {kayit("00101 2024-03-05 08:00").key(), kayit("00102 2024-03-05 09:00").key()};
        c.day = QDate(2024, 3, 5);
        c.setBy = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        QVERIFY(writeCheckpoint(m_yer, 4, c));
        MissedWindow w;
        w.exists = true;
        w.missing = 3;
        w.known[kayit("00104 2024-03-02 08:00").key()] = 1;
        QVERIFY(writeMissedWindow(m_yer, 4, w));

        JournalHeader b;
        b.terminalId = 4;
        b.start = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        JournaledListing l(m_yer, b);
        QCOMPARE(l.header().previousListing, QDate(2024, 3, 5));
        QVERIFY(l.hasWindow());
        QVERIFY(l.open());
        // Before the checkpoint (an old day too), the checkpoint, then after it: known, lost ones
        // of any day, and one the terminal had not marked read.
        for (const char *k : {"00099 2024-03-04 08:00", "00100 2024-03-06 08:00", "00101 2024-03-05 08:00",
                              "00102 2024-03-05 09:00", "00104 2024-03-02 08:00"})
            QVERIFY2(!l.takeFromBackups(kayit(k)), k);
        for (const char *k : {"00105 2024-03-01 07:00", "00106 2024-03-06 09:00", "00200 2024-03-07 08:00"})
            QVERIFY2(l.takeFromBackups(kayit(k)), k);
        QVERIFY(l.backupsEnded().isEmpty());
        QVERIFY(!l.take(kayit("00200 2024-03-07 08:00"))); // given by the backups a moment ago
        QVERIFY(l.take(kayit("00201 2024-03-07 08:30")));
        QVERIFY(l.finish(true, true));
        QCOMPARE(l.recovered(), 3);
        QCOMPARE(l.unrecovered(), 0);
        QVERIFY(l.recoveryProblem().isEmpty());
        QVERIFY(!readMissedWindow(m_yer, 4).exists);
        const Checkpoint n = readCheckpoint(m_yer, 4);
        QCOMPARE(n.anchor.mid(n.anchor.size() - 3),
                 (QStringList{kayit("00106 2024-03-06 09:00").key(), kayit("00200 2024-03-07 08:00").key(),
                              kayit("00201 2024-03-07 08:30").key()}));
        JournalReading g;
        QVERIFY(readJournal(l.journal()->path(), &g));
        QVERIFY(g.whole());
        QCOMPARE(g.records.size(), 4);
    }

    // The cases of a backup read: the checkpoint no longer in the terminal's memory (taken by its
    // day, told as a problem); fewer lost records back than counted (told); a read that broke
    // (the window stays, what was taken known, the checkpoint where it was); the listing of new
    // records read first (the backups are read only up to its last record).
    void yedekOkumasi_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::newRow("checkpoint gone") << "yok";
        QTest::newRow("fewer back than lost") << "eksik";
        QTest::newRow("read broke") << "koptu";
        QTest::newRow("listing first") << "once";
    }
    void yedekOkumasi()
    {
        QFETCH(QString, durum);
        Checkpoint c;
        c.kind = Checkpoint::Anchor;
        c.anchor = {kayit("00101 2024-03-05 08:00").key()};
        c.day = QDate(2024, 3, 5);
        QVERIFY(writeCheckpoint(m_yer, 6, c));
        MissedWindow w;
        w.exists = true;
        w.missing = durum == "eksik" ? 2 : -1;
        QVERIFY(writeMissedWindow(m_yer, 6, w));
        JournalHeader b;
        b.terminalId = 6;
        b.start = QDateTime(QDate(2024, 3, 7), QTime(9, 0));
        JournaledListing l(m_yer, b);
        QVERIFY(l.open());
        if (durum == "yok") {
            // Emptied since: nothing is known of where the checkpoint was; the days from the one
            // before its day are taken.
            for (const char *k : {"00090 2024-03-03 08:00", "00102 2024-03-04 09:00", "00103 2024-03-06 09:00"})
                QVERIFY(!l.takeFromBackups(kayit(k)));
            const QList<JournalRecord> alinan = l.backupsEnded();
            QCOMPARE(alinan.size(), 2);
            QCOMPARE(alinan.first().person, QStringLiteral("00102"));
            QVERIFY(l.finish(true, true));
            QVERIFY2(l.recoveryProblem().contains("yeri bulunamadı"), qPrintable(l.recoveryProblem()));
            QVERIFY(!readMissedWindow(m_yer, 6).exists);
        } else if (durum == "eksik") {
            QVERIFY(!l.takeFromBackups(kayit("00101 2024-03-05 08:00")));
            QVERIFY(l.takeFromBackups(kayit("00102 2024-03-05 09:00")));
            QVERIFY(l.backupsEnded().isEmpty());
            QVERIFY(l.finish(true, true));
            QCOMPARE(l.unrecovered(), 1);
            QVERIFY2(l.recoveryProblem().contains("1 kayıt") && l.recoveryProblem().contains("kurtarılamadı"),
                     qPrintable(l.recoveryProblem()));
        } else if (durum == "koptu") {
            QVERIFY(!l.takeFromBackups(kayit("00101 2024-03-05 08:00")));
            QVERIFY(l.takeFromBackups(kayit("00102 2024-03-05 09:00")));
            QVERIFY(l.finish(false, false));
            QVERIFY(l.recoveryProblem().isEmpty());
            const MissedWindow kalan = readMissedWindow(m_yer, 6);
            QVERIFY(kalan.exists);
            QCOMPARE(recordTotal(kalan.known), 1);
            QCOMPARE(readCheckpoint(m_yer, 6).anchor, c.anchor);
        } else {
            QVERIFY(l.take(kayit("00103 2024-03-07 08:00")));
            QVERIFY(!l.takeFromBackups(kayit("00101 2024-03-05 08:00")));
            QVERIFY(l.takeFromBackups(kayit("00102 2024-03-05 09:00")));
            QVERIFY(!l.takeFromBackups(kayit("00103 2024-03-07 08:00")));
            // Came after the listing: the next listing brings it.
            QVERIFY(!l.takeFromBackups(kayit("00104 2024-03-07 08:10")));
            QVERIFY(l.backupsEnded().isEmpty());
            QVERIFY(l.finish(true, true));
            QVERIFY(!readMissedWindow(m_yer, 6).exists);
            QCOMPARE(readCheckpoint(m_yer, 6).anchor.last(), kayit("00103 2024-03-07 08:00").key());
        }
    }
};

QTEST_GUILESS_MAIN(TestPunchJournal)
#include "tst_punchjournal.moc"
