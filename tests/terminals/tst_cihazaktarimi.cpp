// The card and fingerprint terminal transfer of the main program against simulated "Smack"
// terminals: the record checks and the exit table, the punches stored and handed on as transfer
// rows or text lines, the status of each terminal, and what a dropped connection or a failing
// store leaves behind.
#include "platform/devices/Sbxpc.h"
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/CihazAktarimMotoru.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <tuple>

// Qt Test suite for the transfer engine. init() empties the four terminal tables, drops any
// leftover trigger and rebuilds the temporary program folder before every test function, so no
// rows, journals or backups carry over from one test to the next.
class TestCihazAktarimi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Started once in initTestCase; its control state is reset in init, so faults and seeded logs
    // from one test do not reach the next.
    SimFixture m_sim;
    // Serves as the program folder. Its contents are wiped in init and the Rosterlink/Backup
    // folder is made again, because ayarlar() points the backup file there.
    QTemporaryDir m_dir;

    QSqlDatabase db() const { return m_db->db(); }
    // Adds a terminal row with type 1, machine number 1, the loopback address and Secim 1, and
    // returns the new id so that aciklama() can find the row later. A failed insert stops the
    // whole run with qFatal, since no test could go on without its terminal.
    qint64 cihazEkle(int no, int port, int girisCikis = 0, int baglantiTipi = 1, const QString &parola = {})
    {
        QSqlQuery q(db());
        // The query object is handed in so that lastInsertId can be read from it afterwards.
        if (!Db::exec(db(),
                      "insert into cihazlar (CihazNo, Adi, CihazTipi, BaglantiTipi, MakineNo, SeriPortNo, Baudrate, "
                      "IpAdres, IPPort, Parola, GirisCikisDurum, Secim) values (?, ?, 1, ?, 1, 1, 115200, "
                      "'127.0.0.1', ?, ?, ?, 1)",
                      {no, QStringLiteral("Cihaz%1").arg(no), baglantiTipi, port, parola, girisCikis}, nullptr, &q))
            qFatal("cannot add a terminal row");
        return q.lastInsertId().toLongLong();
    }
    // Adds a simulated terminal of kind "smack", seeds its stored records and sets faults only
    // when some are given. The returned port goes into the terminal row as IPPort.
    int smack(const QJsonArray &kayitlar, const QJsonObject &ariza = {})
    {
        const int port = m_sim.add(QStringLiteral("smack"));
        if (!m_sim.control.seedLogs(port, kayitlar) || (!ariza.isEmpty() && !m_sim.control.setFaults(port, ariza)))
            qFatal("cannot seed a terminal");
        return port;
    }
    // Both output files are placed inside the temporary folder, with the backup under
    // Rosterlink/Backup, which init creates. GirisSTR, CikisSTR and the card width keep the
    // defaults of CihazAktarimAyarlari.
    CihazAktarimAyarlari ayarlar(bool tablo) const
    {
        CihazAktarimAyarlari a;
        a.TabloKayit = tablo;
        a.AktarimDosyasi = m_dir.filePath(QStringLiteral("Hareketler.txt"));
        a.YedekDosyasi = m_dir.filePath(QStringLiteral("Rosterlink/Backup/yedek.txt"));
        a.KilitBeklemeMs = 2000;
        return a;
    }
    // Runs one transfer with a fresh engine. An answer that differs from beklenen is only logged,
    // not failed, so each test checks the returned counts and errors itself. Pass false for runs
    // that are meant to report trouble.
    CihazAktarimSonucu aktar(const CihazAktarimAyarlari &a, bool beklenen = true)
    {
        CihazAktarimMotoru m(db(), a);
        CihazAktarimSonucu s;
        const bool ok = m.Aktar(&s);
        if (ok != beklenen)
            qWarning() << "transfer answered" << ok << s.hatalar;
        return s;
    }
    // Sorting by date, time and card gives a fixed order however the engine inserted the rows.
    // queryRows joins the columns with spaces, as the expected strings show.
    QStringList transferSatirlari()
    {
        return queryRows(db(), "select KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, OnayTipi from "
                               "transfertable order by Tarih, Saat, KartNo");
    }
    // Gives Aciklama and TransferDurumu of one terminal joined by a space, for example "Aktarım
    // Tamamlandı 100". value(0) returns an empty string when no row matches.
    QString aciklama(qint64 id)
    {
        return queryRows(db(), QStringLiteral("select Aciklama, TransferDurumu from cihazlar where id=%1").arg(id))
            .value(0);
    }

private slots:
    // Runs once: opens the database with the Initial schema, starts the simulator, applies
    // quickTimeouts() to devices and sets the program folder to the temporary directory, so paths
    // derived from it stay inside that directory.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        ProgramFolder::setPath(m_dir.path());
    }
    void init()
    {
        for (const char *t : {"cihazlar", "cihaz_durum", "cihaz_hareket", "transfertable"})
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        // teslimOlmazsaGuncedeBekler creates this trigger; dropping it here keeps a test that
        // stopped before its own drop from refusing rows in later tests.
        QVERIFY(m_db->runSql("drop trigger if exists kart_reddi"));
        // removeRecursively also removes the folder itself, including journals left in it, so the
        // backup folder has to be made again right after.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Rosterlink/Backup"))));
        m_sim.control.reset();
    }

    // ---- the rules of one record -------------------------------------------------------

    void cikisKodlari_data()
    {
        // Each row gives an exit list string and the codes that must be marked 2 in the resulting
        // table; every other code is expected to be 1.
        QTest::addColumn<QString>("cikislar");
        QTest::addColumn<QList<int>>("cikis");
        // Invalid parts ("x", "-1") are skipped, and a code past the table ("30") marks nothing.
        // An empty list, or one with no valid part, falls back to 5 and 7. Spaces around parts are
        // ignored.
        QTest::newRow("bad parts dropped") << "5,7,x,-1" << QList<int>{5, 7};
        QTest::newRow("beyond the table") << "30" << QList<int>{};
        QTest::newRow("empty: 5 and 7") << "" << QList<int>{5, 7};
        QTest::newRow("none valid: 5 and 7") << "a,-3" << QList<int>{5, 7};
        QTest::newRow("own codes with blanks") << " 0, 20 " << QList<int>{0, 20};
    }
    void cikisKodlari()
    {
        QFETCH(QString, cikislar);
        QFETCH(QList<int>, cikis);
        const auto t = CikisKodTablosu(cikislar);
        // Only indexes 0 to 20 are checked. For example, "5,7,x,-1" must give 2 at indexes 5 and 7
        // and 1 everywhere else, and "30" must give 1 at all 21 indexes.
        for (int k = 0; k <= 20; ++k)
            QCOMPARE(t[size_t(k)], cikis.contains(k) ? 2 : 1);
    }

    void kayitKurallari_data()
    {
        // An enrol number of 0 makes a record invalid, as the "enrol 0" row expects.
        QTest::addColumn<qint64>("enrol");
        QTest::addColumn<QList<int>>("zaman"); // year month day hour minute second
        // A null QDate for bas or bit means that side of the window is open.
        QTest::addColumn<QDate>("bas");
        QTest::addColumn<QDate>("bit");
        QTest::addColumn<bool>("gecerli");
        const QList<int> z{2024, 3, 4, 8, 30, 0};
        QTest::newRow("plain") << qint64(5) << z << QDate() << QDate() << true;
        QTest::newRow("enrol 0") << qint64(0) << z << QDate() << QDate() << false;
        // Hour 24 passes while minute 60 and second 60 fail, so the hour limit differs from the
        // minute and second limits.
        QTest::newRow("hour 24 accepted")
            << qint64(5) << QList<int>{2024, 3, 4, 24, 0, 0} << QDate() << QDate() << true;
        QTest::newRow("minute 60") << qint64(5) << QList<int>{2024, 3, 4, 8, 60, 0} << QDate() << QDate() << false;
        QTest::newRow("second 60") << qint64(5) << QList<int>{2024, 3, 4, 8, 0, 60} << QDate() << QDate() << false;
        QTest::newRow("year 1950") << qint64(5) << QList<int>{1950, 3, 4, 8, 0, 0} << QDate() << QDate() << false;
        QTest::newRow("month 13") << qint64(5) << QList<int>{2024, 13, 4, 8, 0, 0} << QDate() << QDate() << false;
        QTest::newRow("31 April") << qint64(5) << QList<int>{2024, 4, 31, 8, 0, 0} << QDate() << QDate() << false;
        // The end date is inclusive: a record on 2024-03-04 is valid with end 2024-03-04 and
        // invalid with end 2024-03-03. A start after the record's day also rejects it.
        QTest::newRow("only the end set, before it") << qint64(5) << z << QDate() << QDate(2024, 3, 4) << true;
        QTest::newRow("only the end set, after it") << qint64(5) << z << QDate() << QDate(2024, 3, 3) << false;
        QTest::newRow("before the start") << qint64(5) << z << QDate(2024, 3, 5) << QDate() << false;
    }
    void kayitKurallari()
    {
        QFETCH(qint64, enrol);
        QFETCH(QList<int>, zaman);
        QFETCH(QDate, bas);
        QFETCH(QDate, bit);
        QFETCH(bool, gecerli);
        KartHareketi h;
        h.EnrolNo = enrol;
        h.Yil = zaman[0];
        h.Ay = zaman[1];
        h.Gun = zaman[2];
        h.Saat = zaman[3];
        h.Dakika = zaman[4];
        h.Saniye = zaman[5];
        // The braces build the date window from bas and bit.
        QCOMPARE(KartHareketiGecerli(h, {bas, bit}), gecerli);
    }

    void kartNumarasi_data()
    {
        QTest::addColumn<qint64>("enrol");
        QTest::addColumn<int>("uzunluk");
        QTest::addColumn<QString>("kart");
        // A number longer than the width keeps its last digits (1234567 at width 6 gives
        // "234567"). A shorter one is padded with leading zeros (42 at width 10 gives
        // "0000000042").
        QTest::newRow("longer: last digits") << qint64(1234567) << 6 << "234567";
        QTest::newRow("shorter: padded") << qint64(42) << 6 << "000042";
        QTest::newRow("eight digits kept") << qint64(12345678) << 8 << "12345678";
        QTest::newRow("ten wide") << qint64(42) << 10 << "0000000042";
    }
    void kartNumarasi()
    {
        QFETCH(qint64, enrol);
        QFETCH(int, uzunluk);
        QFETCH(QString, kart);
        QCOMPARE(KartNoBicimle(enrol, uzunluk), kart);
    }

    // ---- against the simulator ---------------------------------------------------------

    // Table mode: each punch becomes a transfer row whose direction the exit table (or the
    // terminal's fixed direction) gives; the day's backup gets a line each; a second run finds
    // nothing new.
    void tabloyaAktarir()
    {
        // The third argument of log is the code checked against the exit table and the fourth ends
        // up in OnayTipi. The record with card "0" fails the record rule, so 5 records are read
        // across both terminals but only 4 are stored.
        const int a = smack({SimFixture::log("1234567", "2024-03-04 08:01:30", 0, 1),
                             SimFixture::log("42", "2024-03-04 17:05:00", 5, 2),
                             SimFixture::log("43", "2024-03-04 17:06:00", 7, 1),
                             SimFixture::log("0", "2024-03-04 17:07:00", 0, 1)});
        const int b = smack({SimFixture::log("77", "2024-03-04 09:00:00", 0, 1)});
        const qint64 ia = cihazEkle(3, a);
        // Terminal 4 is given GirisCikisDurum 2, so its punch becomes exit (0) even though its
        // code 0 would otherwise mean entry.
        const qint64 ib = cihazEkle(4, b, 2);
        CihazAktarimAyarlari ay = ayarlar(true);
        const CihazAktarimSonucu s = aktar(ay);
        QCOMPARE(s.okunan, 5);
        QCOMPARE(s.kaydedilen, 4);
        QCOMPARE(s.aktarilan, 4);
        // With the default exit table, codes 5 and 7 turn into "0" and code 0 into "1". Card
        // 1234567 is cut to its last six digits.
        QCOMPARE(transferSatirlari(),
                 (QStringList{"234567 2024/03/04 08:01:30 3 1 0 0 1", "000077 2024/03/04 09:00:00 4 0 0 0 1",
                              "000042 2024/03/04 17:05:00 3 0 0 0 2", "000043 2024/03/04 17:06:00 3 0 0 0 1"}));
        // Table mode leaves nothing in cihaz_hareket.
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_hareket"), QStringList{"0"});
        QCOMPARE(aciklama(ia), QStringLiteral("Aktarım Tamamlandı 100"));
        QCOMPARE(aciklama(ib), QStringLiteral("Aktarım Tamamlandı 100"));
        // Each terminal's cihaz_durum row shows connection state 1 and the number of records it
        // gave: 3 from terminal 3 (four read, one dropped) and 1 from terminal 4.
        QCOMPARE(queryRows(db(), "select CihazNo, BaglantiDurumu, AktarilanKayitSayisi from cihaz_durum order by id"),
                 (QStringList{"3 1 3", "4 1 1"}));
        // Each backup line holds the three-digit terminal number, card, direction, date, time,
        // "000" and OnayTipi, ends in CRLF, and follows the same order as the transfer rows.
        QCOMPARE(QString::fromUtf8(dosyaOku(ay.YedekDosyasi)),
                 QStringLiteral("003,234567,1,2024/03/04,08:01:30,000,1\r\n"
                                "004,000077,0,2024/03/04,09:00:00,000,1\r\n"
                                "003,000042,0,2024/03/04,17:05:00,000,2\r\n"
                                "003,000043,0,2024/03/04,17:06:00,000,1\r\n"));

        // The simulator no longer lists the records taken by the first run, so nothing is read.
        // The status number of the terminal falls from 100 to 0.
        const CihazAktarimSonucu ikinci = aktar(ay);
        QCOMPARE(ikinci.okunan, 0);
        QCOMPARE(transferSatirlari().size(), 4);
        QCOMPARE(aciklama(ia), QStringLiteral("Aktarım Tamamlandı 0"));
    }

    // The entry and exit codes of the settings reach the rows as the import road reads them.
    void girisCikisKodlari()
    {
        // Two punches of card 5: code 0 becomes entry and code 5 becomes exit under the default
        // table.
        cihazEkle(
            1, smack({SimFixture::log("5", "2024-03-04 08:00:00", 0), SimFixture::log("5", "2024-03-04 17:00:00", 5)}));
        CihazAktarimAyarlari ay = ayarlar(true);
        // GirisSTR and CikisSTR take the place of "1" and "0" in GCDurum, and width 8 pads card 5
        // to "00000005".
        ay.GirisSTR = QStringLiteral("G");
        ay.CikisSTR = QStringLiteral("C");
        ay.KartNoUzunluk = 8;
        aktar(ay);
        QCOMPARE(queryRows(db(), "select KartNo, GCDurum from transfertable order by Saat"),
                 (QStringList{"00000005 G", "00000005 C"}));
    }

    // Text mode: the lines join what the transfer file held (and the second file), in the
    // format the import road reads; the rows go only after the files were saved.
    void metneAktarir()
    {
        // Code 0 gives entry "1" and code 5 gives exit "0" in the lines.
        cihazEkle(12, smack({SimFixture::log("57", "2024-05-02 08:01:30", 0, 1),
                             SimFixture::log("57", "2024-05-02 17:30:00", 5, 1)}));
        CihazAktarimAyarlari ay = ayarlar(false);
        ay.AktarimDosyasi2 = m_dir.filePath(QStringLiteral("Ikinci.txt"));
        // The existing line has no line break. The expected content shows that it gains a CRLF
        // before the new lines are added.
        QVERIFY(dosyaYaz(ay.AktarimDosyasi, "001,000009,1,2024/05/01,08:00:00,000,1"));
        const CihazAktarimSonucu s = aktar(ay);
        QCOMPARE(s.aktarilan, 2);
        const QByteArray yeni = "012,000057,1,2024/05/02,08:01:30,000,1\r\n012,000057,0,2024/05/02,17:30:00,000,1\r\n";
        QCOMPARE(dosyaOku(ay.AktarimDosyasi), "001,000009,1,2024/05/01,08:00:00,000,1\r\n" + yeni);
        // The second file did not exist before, so it holds only the lines of this run.
        QCOMPARE(dosyaOku(ay.AktarimDosyasi2), yeni);
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_hareket"), QStringList{"0"});
        // Text mode writes neither transfer rows nor cihaz_hareket rows.
        QCOMPARE(transferSatirlari(), QStringList{});

        // The import road's standard format reads the lines back.
        const auto satir = AktarimSatiriCoz(QStringLiteral("012,000057,0,2024/05/02,17:30:00,000,1"), 1, nullptr,
                                            QStringLiteral("1"), QStringLiteral("0"));
        // Parsing a written exit line with "1" and "0" as the entry and exit strings gives back
        // the card, direction and terminal number as text, with leading zeros kept.
        QVERIFY(satir);
        QCOMPARE(satir->KartNo, QStringLiteral("000057"));
        QCOMPARE(satir->GCDurum, QStringLiteral("0"));
        QCOMPARE(satir->CihazNo, QStringLiteral("012"));
    }

    // A transfer file that cannot be written keeps the punches in the journal; the next run that
    // can write hands them on.
    void metinYazilamazsaSatirlarKalir()
    {
        cihazEkle(1, smack({SimFixture::log("8", "2024-05-02 08:00:00")}));
        CihazAktarimAyarlari ay = ayarlar(false);
        // The folders "yok/klasor" do not exist, so writing the transfer file fails and the run is
        // expected to answer false.
        ay.AktarimDosyasi = m_dir.filePath(QStringLiteral("yok/klasor/Hareketler.txt"));
        const CihazAktarimSonucu s = aktar(ay, false);
        QCOMPARE(s.aktarilan, 0);
        QVERIFY(!s.hatalar.isEmpty());
        // The punch that could not be written waits in exactly one kart-*.gnc journal.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*.gnc"}, QDir::Files).size(), 1);

        ay.AktarimDosyasi = m_dir.filePath(QStringLiteral("Hareketler.txt"));
        // With a writable path the waiting punch is handed on, so one line appears, although the
        // terminal has no new records.
        QCOMPARE(aktar(ay).aktarilan, 1);
        QCOMPARE(dosyaOku(ay.AktarimDosyasi), QByteArray("001,000008,1,2024/05/02,08:00:00,000,1\r\n"));
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_hareket"), QStringList{"0"});
    }

    // A terminal that cannot be reached is told in its row and in cihaz_durum; the others go on.
    void baglantiKurulamazsa()
    {
        // refreshConnect-style faults aside, refuseConnect makes the simulator turn the connection
        // away, while terminal 3 answers normally.
        const qint64 kapali = cihazEkle(
            1, smack({SimFixture::log("5", "2024-03-04 08:00:00")}, {{QStringLiteral("refuseConnect"), true}}));
        // The simulator expects password 777 but the row holds 778, so the login fails and the
        // terminal gets the same status as the refused one.
        const qint64 yanlisParola = cihazEkle(
            2, m_sim.add(QStringLiteral("smack"), {{QStringLiteral("password"), 777}}), 0, 1, QStringLiteral("778"));
        const qint64 acik = cihazEkle(3, smack({SimFixture::log("6", "2024-03-04 08:00:00")}));
        aktar(ayarlar(true));
        QCOMPARE(aciklama(kapali), QStringLiteral("Bağlantı Kurulamadı 0"));
        QCOMPARE(aciklama(yanlisParola), QStringLiteral("Bağlantı Kurulamadı 0"));
        QCOMPARE(aciklama(acik), QStringLiteral("Aktarım Tamamlandı 100"));
        // BaglantiDurumu is 2 with 0 records for both failures and 1 with 1 record for the
        // reachable terminal.
        QCOMPARE(
            queryRows(db(), "select CihazNo, BaglantiDurumu, AktarilanKayitSayisi from cihaz_durum order by CihazNo"),
            (QStringList{"1 2 0", "2 2 0", "3 1 1"}));
        QCOMPARE(queryRows(db(), "select KartNo from transfertable"), QStringList{"000006"});
    }

    // A connection dropped in the middle of the listing loses nothing and doubles nothing: what
    // was read is journaled and handed on, and the next run leaves what the cut listing brought
    // already (the terminal had not marked it read) and takes the rest.
    void baglantiKoparsaKayipYok()
    {
        // Six records, cards 101 to 106 at 08:01 to 08:06.
        QJsonArray kayitlar;
        for (int i = 1; i <= 6; ++i)
            kayitlar << SimFixture::log(QString::number(100 + i), QStringLiteral("2024-03-04 08:0%1:00").arg(i));
        // dropAfter 3 makes the simulator cut the connection after three records of the listing.
        const int port = smack(kayitlar, {{QStringLiteral("dropAfter"), 3}});
        const qint64 id = cihazEkle(1, port);
        const CihazAktarimSonucu s = aktar(ayarlar(true));
        QCOMPARE(s.kaydedilen, 3);
        // The terminal row reports "Bağlantı koptu" with status 0, but the three records read
        // before the cut are still stored.
        QCOMPARE(aciklama(id), QStringLiteral("Bağlantı koptu 0"));
        QCOMPARE(transferSatirlari().size(), 3);
        QCOMPARE(queryRows(db(), "select BaglantiDurumu, AktarilanKayitSayisi from cihaz_durum"), QStringList{"2 3"});
        // One kart-*.eksik file is left for the cut terminal.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*.eksik"}, QDir::Files).size(), 1);

        QVERIFY(m_sim.control.clearFaults(port));
        QCOMPARE(aktar(ayarlar(true)).kaydedilen, 3);
        QCOMPARE(queryRows(db(), "select count(*), count(distinct KartNo) from transfertable"), QStringList{"6 6"});
        // Afterwards the only kart-* file left is kart-<id>.son for this terminal: no journal or
        // .eksik file remains.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*"}, QDir::Files),
                 QStringList{QStringLiteral("kart-%1.son").arg(id)});
    }

    // A hand-over the database refuses loses nothing: the punches wait in the journals, and the
    // next run hands them on before anything new, once.
    void teslimOlmazsaGuncedeBekler()
    {
        // A trigger refuses one card, as a server refuses a statement.
        QSqlQuery tetik(db());
        // This is MySQL trigger syntax. SIGNAL makes any insert of card 999999 fail, so the
        // hand-over meets a database error.
        QVERIFY2(tetik.exec("create trigger kart_reddi before insert on transfertable for each row "
                            "begin if new.KartNo = '999999' then signal sqlstate '45000' set message_text = "
                            "'reddedildi'; end if; end"),
                 qPrintable(tetik.lastError().text()));
        const int a = smack({SimFixture::log("5", "2024-03-04 08:00:00"), SimFixture::log("999999", "2024-03-04 08:01:00")});
        const int b = smack({SimFixture::log("6", "2024-03-04 08:00:00")});
        const qint64 ia = cihazEkle(1, a);
        cihazEkle(2, b);
        CihazAktarimAyarlari ay = ayarlar(true);
        // All three records are read and stored in journals, yet aktarilan is 0 and the table
        // stays empty. Cards 5 and 6, which the trigger would accept, are not handed on either.
        const CihazAktarimSonucu s = aktar(ay, false);
        QCOMPARE(s.kaydedilen, 3);
        QCOMPARE(s.aktarilan, 0);
        QVERIFY2(s.hatalar.join('\n').contains(QStringLiteral("günce dosyalarında")), qPrintable(s.hatalar.join('\n')));
        // The terminal status still reads complete, because reading the terminal succeeded.
        QCOMPARE(aciklama(ia), QStringLiteral("Aktarım Tamamlandı 100"));
        QCOMPARE(transferSatirlari(), QStringList{});
        // One journal waits per terminal, two in all.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*.gnc"}, QDir::Files).size(), 2);

        QVERIFY(m_db->runSql("drop trigger kart_reddi"));
        // A new record on terminal b lets the test see that the waiting punches and the new one
        // are handed on together.
        QVERIFY(m_sim.control.seedLogs(b, {SimFixture::log("7", "2024-03-04 09:00:00")}));
        const CihazAktarimSonucu ikinci = aktar(ay);
        // Three waiting punches plus one new give 4, and each card appears once.
        QCOMPARE(ikinci.aktarilan, 4);
        QCOMPARE(queryRows(db(), "select KartNo from transfertable order by KartNo"),
                 (QStringList{"000005", "000006", "000007", "999999"}));
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*.gnc"}, QDir::Files), QStringList());
    }

    // Files that hold persons' punches are readable by their owner only from the moment they are
    // made: a journal left waiting, the day's backup and the transfer file.
    void dosyalarYalnizSahibine()
    {
        cihazEkle(1, smack({SimFixture::log("8", "2024-05-02 08:00:00")}));
        CihazAktarimAyarlari ay = ayarlar(false);
        // The missing "yok" folder makes the text write fail, which leaves a journal behind to
        // check.
        ay.AktarimDosyasi = m_dir.filePath(QStringLiteral("yok/Hareketler.txt"));
        aktar(ay, false);
        const QStringList gunce =
            QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"kart-*.gnc"}, QDir::Files);
        QCOMPARE(gunce.size(), 1);
        ay.AktarimDosyasi = m_dir.filePath(QStringLiteral("Hareketler.txt"));
        // A path passes only if the file exists and has none of the group or other read/write
        // bits. Without the existence check, a missing file could pass.
        const auto yalnizSahibi = [](const QString &yol) {
            return QFileInfo::exists(yol) &&
                   (QFile::permissions(yol) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther)) == 0;
        };
        QVERIFY(yalnizSahibi(QDir(CihazAktarimMotoru::GunceYeri().folder).filePath(gunce.first())));
        // The backup of the failed run was still written, and already with owner-only permissions.
        QVERIFY(yalnizSahibi(ay.YedekDosyasi));
        QCOMPARE(aktar(ay).aktarilan, 1);
        QVERIFY(yalnizSahibi(ay.AktarimDosyasi));
    }

    // The rows and lines of a run are those of the earlier path on the same records: every record
    // stored in cihaz_hareket by its statement, then handed on by the statements of the hand-over.
    // Rows an earlier run left in cihaz_hareket go along in both.
    // Without rows left, the transfer rows are loaded in parts while the terminals are read, on a
    // connection of their own, and committed at the hand-over.
    void oncekiYolIleAyni_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::addColumn<bool>("kalanVar");
        // Three combinations are checked; text mode without leftover rows has no row.
        QTest::newRow("transfer rows, rows left") << true << true;
        QTest::newRow("transfer rows, none left") << true << false;
        QTest::newRow("text file, rows left") << false << true;
    }
    void oncekiYolIleAyni()
    {
        QFETCH(bool, tablo);
        QFETCH(bool, kalanVar);
        QJsonArray a, b;
        // 450 records on days 4 to 6, hours 6 to 23 and seconds i%60. Every 50th record from i=7
        // uses card 1234567. Codes i%9 cover 0 to 8 against the exit list 5,7,8, and OnayTipi
        // cycles 1 to 3.
        for (int i = 0; i < 450; ++i) {
            const int gun = 4 + i % 3, saat = 6 + (i * 7) % 18, dakika = (i * 13) % 60;
            const QString kart = i % 50 == 7 ? QStringLiteral("1234567") : QString::number(100 + (i * 37) % 300);
            // Card "0" appears where i%97 is 3 (i = 3, 100, 197, 294 and 391), so 5 records fail
            // the record rule.
            QJsonObject l = SimFixture::log(i % 97 == 3 ? QStringLiteral("0") : kart,
                                            QStringLiteral("2024-03-%1 %2:%3:%4")
                                                .arg(gun, 2, 10, QChar('0'))
                                                .arg(saat, 2, 10, QChar('0'))
                                                .arg(dakika, 2, 10, QChar('0'))
                                                .arg(i % 60, 2, 10, QChar('0')),
                                            i % 9, 1 + i % 3);
            // Record 200 swaps its time string for separate fields with hour 24. 200%97 is 6, so
            // this record is kept and counted.
            if (i == 200) { // hour 24 is taken
                l.remove(QStringLiteral("time"));
                for (const auto &[ad, deger] : {std::pair{"year", 2024}, std::pair{"month", 3}, std::pair{"day", 5},
                                                std::pair{"hour", 24}, std::pair{"minute", 0}, std::pair{"second", 0}})
                    l.insert(QLatin1String(ad), deger);
            }
            a << l;
        }
        // Terminal 4 gets 60 records with code 5 and is given a fixed direction 2 below.
        for (int i = 0; i < 60; ++i)
            b << SimFixture::log(QString::number(500 + i), QStringLiteral("2024-03-05 08:%1:00").arg(i, 2, 10, QChar('0')), 5);
        const int pa = smack(a), pb = smack(b);
        QList<CihazKaydi> cihazlar;
        // The CihazKaydi copies carry what the earlier path needs to reach each terminal again and
        // to compute its direction.
        for (const auto &[no, port, yon] : {std::tuple{3, pa, 0}, std::tuple{4, pb, 2}}) {
            CihazKaydi c;
            c.id = cihazEkle(no, port, yon);
            c.CihazNo = no;
            c.IPPort = port;
            c.IpAdres = QStringLiteral("127.0.0.1");
            c.GirisCikisDurum = yon;
            cihazlar << c;
        }
        CihazAktarimAyarlari ay = ayarlar(tablo);
        ay.KartNoUzunluk = 8;
        ay.GirisSTR = QStringLiteral("G");
        ay.CikisSTR = QStringLiteral("C");
        ay.Cikislar = QStringLiteral("5,7,8");
        ay.YuklemeDilimi = 100; // a terminal's rows loaded in parts while it is read
        const auto kalanlar = [&] {
            QVERIFY(m_db->runSql("delete from cihaz_hareket"));
            if (!kalanVar)
                return;
            QVERIFY(m_db->runSql("insert into cihaz_hareket (Tarih, Saat, PersonelID, GirisCikis, OnayTipi, CihazNo, "
                                 "Yeni) values ('2024-03-05', '08:00:00', '00000099', 2, 1, 9, 1), "
                                 "('2024-03-04', '07:00:00', '00000098', 1, 2, 9, 0)"));
        };
        // The rows in the order the import takes them (date, time, then id): the earlier path's
        // ids follow the records as read, the run's their date and time.
        const auto cikti = [&] {
            // The compared output is the rows in import order followed by the transfer file and
            // the backup file, so the two paths must match in all three.
            QStringList c = queryRows(db(), "select KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, OnayTipi "
                                            "from transfertable order by Tarih, Saat, id");
            c << QString::fromUtf8(dosyaOku(ay.AktarimDosyasi)) << QString::fromUtf8(dosyaOku(ay.YedekDosyasi));
            return c;
        };
        kalanlar();
        const CihazAktarimSonucu s = aktar(ay);
        QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        // For example, with leftover rows: 450 - 5 dropped + 60 + 2 leftover = 507; without them,
        // 505.
        QCOMPARE(s.aktarilan, 450 - 5 + 60 + (kalanVar ? 2 : 0));
        const QStringList yeni = cikti();

        // The earlier path over the same records (read again from the terminals' stored records).
        QVERIFY(m_db->runSql("delete from transfertable"));
        QFile::remove(ay.AktarimDosyasi);
        QFile::remove(ay.YedekDosyasi);
        kalanlar();
        // The same exit list is parsed, so both paths give each code the same direction.
        const auto cikislar = CikisKodTablosu(ay.Cikislar);
        for (const CihazKaydi &c : cihazlar) {
            SbxpcClient k;
            // Together with TumHareketleriOku, this lists the terminal's stored records again,
            // although the run above already took them.
            k.setReadMark(false);
            QVERIFY(k.AgBaglan(1, c.IpAdres, c.IPPort, 0) && k.TumHareketleriOku(1));
            KartHareketi h;
            int x = 0, enrol = 0, y = 0;
            // The first and third values of each record are not used.
            while (k.SiradakiHareketiAl(1, x, enrol, y, h.DogrulamaModu, h.Yil, h.Ay, h.Gun, h.Saat, h.Dakika, h.Saniye)) {
                h.EnrolNo = enrol;
                // The empty window keeps only the record rule, which drops the five card-0 records
                // as the run did.
                if (!KartHareketiGecerli(h, {}))
                    continue;
                // GirisCikis comes from KartHareketiYonu with the terminal's fixed direction and
                // the exit table, OnayTipi is DogrulamaModu%256, and NedenKodu, KartNo, Yeni and
                // CihazId are fixed literals.
                QVERIFY(Db::exec(db(),
                                 "insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, OnayTipi, "
                                 "Cihazno, CihazHarf, NedenKodu, KartNo,  Yeni, CihazId) values(?, ?, ?, ?, ?, ?, ?, ?, "
                                 "'0', '0', '1', '1')",
                                 {QString::asprintf("%04d-%02d-%02d", h.Yil, h.Ay, h.Gun),
                                  QString::asprintf("%02d:%02d:%02d", h.Saat, h.Dakika, h.Saniye),
                                  KartNoBicimle(h.EnrolNo, ay.KartNoUzunluk),
                                  KartHareketiYonu(h, c.GirisCikisDurum, cikislar), c.GirisCikisDurum,
                                  h.DogrulamaModu % 256, c.CihazNo, QString::number(c.CihazNo)}));
            }
            k.BaglantiyiKes();
        }
        const auto satirlar = [&](const QString &kosul) {
            QByteArray metin;
            QSqlQuery q(db());
            Db::exec(db(),
                     "select CihazNo, PersonelID, GirisCikis, Tarih, cast(Saat as char), NedenKodu, OnayTipi from "
                     "cihaz_hareket " + kosul + " order by Tarih, Saat, PersonelID, ID",
                     {}, nullptr, &q);
            while (q.next()) {
                const QStringList t = q.value(4).toString().split(':');
                // Each row becomes one line in the format the run writes, using the same card
                // width and entry/exit strings, and ends in CRLF.
                metin += KartHareketSatiri({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                                            q.value(3).toDate(), t[0].toInt(), t[1].toInt(), t[2].toInt(),
                                            q.value(5).toInt(), q.value(6).toInt()},
                                           ay.KartNoUzunluk, ay.GirisSTR, ay.CikisSTR)
                              .toUtf8() + "\r\n";
            }
            return metin;
        };
        QVERIFY(dosyaYaz(ay.YedekDosyasi, satirlar("where yeni='1'")));
        // The insert-select maps GirisCikis 2 to "C" and anything else to "G", which matches the
        // CikisSTR and GirisSTR set above.
        if (tablo)
            QVERIFY(m_db->runSql("insert into transfertable ( KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, "
                                 "OnayTipi) select  PersonelID, DATE_FORMAT(Tarih,\"%Y/%m/%d\"), Saat, CihazNo, if "
                                 "(GirisCikis=2,'C','G') as GirisCikis, \"0\", \"0\", OnayTipi from cihaz_hareket "
                                 "order by id"));
        else
            QVERIFY(dosyaYaz(ay.AktarimDosyasi, satirlar(QString())));
        // The run's rows, transfer file and backup must equal what the earlier path produced from
        // the same records.
        QCOMPARE(yeni, cikti());
    }

    // "Cihazlardan yedekleri al": every stored record inside the window, read again.
    void yedeklerTarihAraligi()
    {
        const int port =
            smack({SimFixture::log("5", "2024-03-03 08:00:00"), SimFixture::log("6", "2024-03-04 08:00:00"),
                   SimFixture::log("7", "2024-03-05 08:00:00")});
        cihazEkle(1, port);
        aktar(ayarlar(true));
        QCOMPARE(transferSatirlari().size(), 3);
        QVERIFY(m_db->runSql("delete from transfertable"));
        CihazAktarimAyarlari ay = ayarlar(true);
        // With YedekleriAl set, the stored records are read again even though the first run took
        // them, and the window end 2024-03-04 is inclusive. The record of 03-05 is left out and
        // cards 5 and 6 return.
        ay.YedekleriAl = true;
        ay.Pencere.Bitis = QDate(2024, 3, 4);
        aktar(ay);
        QCOMPARE(queryRows(db(), "select KartNo from transfertable order by Tarih"), (QStringList{"000005", "000006"}));
    }
};

// QTEST_GUILESS_MAIN runs this suite without a GUI application object.
QTEST_GUILESS_MAIN(TestCihazAktarimi)
#include "tst_cihazaktarimi.moc"
