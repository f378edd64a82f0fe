/*
 * Tests the backup side of the program. YedeklemeDeposu gives the schedule, the setting texts and
 * the file names. YedekDenetimi decides whether a file is a dump of this program's database.
 * YedeklemeMotoru backs up, restores and loads using the client tools found by YedekAraclariBul.
 * The first tests need no server; the later ones use private TestDatabase instances, compare
 * states with durum, and watch the engine through its gunluk log and ilerleme progress callbacks.
 * Scripts written by sahteArac take the dump tool's place where a test must see its arguments, or
 * make it fail, stop or change a file.
 */
#include "core/YedekDenetimi.h"
#include "core/YedeklemeDeposu.h"
#include "core/YedeklemeMotoru.h"
#include "tests/core/OrnekDump.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// What makes two states of a database the same: its tables, their definitions and contents.
QStringList durum(QSqlDatabase db)
{
    QStringList d;
    // Each row of show full tables is the table name and its type joined by a space, such as
    // "personel BASE TABLE"; the name is the first word.
    for (const QString &t : queryRows(db, QStringLiteral("show full tables"), QStringLiteral(" "))) {
        const QString ad = t.section(QLatin1Char(' '), 0, 0);
        d << t;
        d << queryRows(db, QStringLiteral("show create table `%1`").arg(ad), QStringLiteral("|"));
        // Views get no checksum; their definition is what is compared.
        if (!t.endsWith(QLatin1String("VIEW")))
            d << queryRows(db, QStringLiteral("checksum table `%1` extended").arg(ad));
    }
    return d;
}

// The check of a dump, fed at once and in parts of `parca` bytes.
bool dumpDenetle(const QByteArray &metin, qsizetype parca, QString *hata, QSet<QString> *tablolar = nullptr)
{
    // Parts are fed until one is refused; for example, 10 bytes in parts of 7 go in as bytes 0–6,
    // then 7–9. parca must be above zero, or i never advances.
    YedekDenetimi d;
    bool ok = true;
    for (qsizetype i = 0; ok && i < metin.size(); i += parca)
        ok = d.besle(QByteArrayView(metin).sliced(i, std::min(parca, metin.size() - i)));
    // bitir runs only if every part was accepted; the error text is handed back either way.
    ok = ok && d.bitir();
    *hata = d.hata();
    if (tablolar)
        *tablolar = d.tablolar();
    return ok;
}

// A stand-in for a client tool: a shell script that records what it was given.
QString sahteArac(const QString &klasor, const QString &ad, const QByteArray &govde)
{
    // Only the owner may read, write and run the script; it runs through /bin/sh.
    const QString yol = QDir(klasor).filePath(ad);
    dosyaYaz(yol, "#!/bin/sh\n" + govde);
    QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return yol;
}

} // namespace

class TestYedekleme : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    YedekAraclari m_araclar;
    std::unique_ptr<TestDatabase> m_ortak;

private slots:
    void initTestCase()
    {
        // The tools are looked up relative to the temporary folder; the server tests need both the
        // dump tool and the client.
        m_araclar = YedekAraclariBul(m_dir.path());
        QVERIFY2(!m_araclar.dump.isEmpty() && !m_araclar.istemci.isEmpty(), "mariadb-dump and mariadb are needed");
    }
    // Drops the shared database once all tests have run.
    void cleanupTestCase() { m_ortak.reset(); }

    // ---- the due table of the automatic backup -------------------------------------------------
    void dueTable_data()
    {
        QTest::addColumn<int>("periyot");
        QTest::addColumn<QDate>("son");
        QTest::addColumn<QDateTime>("simdi");
        QTest::addColumn<bool>("zamani");
        // 2024-05-13 is a Monday.
        const QDateTime pzt1030(QDate(2024, 5, 13), QTime(10, 30));
        const QDateTime pzt0959(QDate(2024, 5, 13), QTime(9, 59, 59));
        // The backup time is 10:00, as dueTable passes it. Daily rows: a last date before today is
        // due once 10:00 is reached, 10:00 itself included, while 09:59:59 is not yet due.
        QTest::newRow("daily: yesterday, time reached") << int(HerGun) << QDate(2024, 5, 12) << pzt1030 << true;
        QTest::newRow("daily: yesterday, before the time") << int(HerGun) << QDate(2024, 5, 12) << pzt0959 << false;
        QTest::newRow("daily: ran this morning") << int(HerGun) << QDate(2024, 5, 13) << pzt1030 << false;
        QTest::newRow("daily: exactly at the time")
            << int(HerGun) << QDate(2024, 5, 12) << QDateTime(QDate(2024, 5, 13), QTime(10, 0)) << true;
        // A last date ahead of the clock is not due.
        QTest::newRow("daily: a date ahead of the clock") << int(HerGun) << QDate(2024, 5, 20) << pzt1030 << false;
        // Weekly rows show weeks running Monday to Sunday: Sunday 12 May to Monday 13 May is a new
        // week and due, Monday 13 to Sunday 19 is the same week, and Monday 20 is due again.
        QTest::newRow("weekly: last Sunday, now Monday") << int(HaftadaBir) << QDate(2024, 5, 12) << pzt1030 << true;
        QTest::newRow("weekly: last Sunday, Monday before the time")
            << int(HaftadaBir) << QDate(2024, 5, 12) << pzt0959 << false;
        QTest::newRow("weekly: this Monday, now Sunday")
            << int(HaftadaBir) << QDate(2024, 5, 13) << QDateTime(QDate(2024, 5, 19), QTime(23, 0)) << false;
        QTest::newRow("weekly: Monday, next Monday")
            << int(HaftadaBir) << QDate(2024, 5, 13) << QDateTime(QDate(2024, 5, 20), QTime(11, 0)) << true;
        // Monthly rows compare calendar months, so 30 April to 1 May is due, and so is May 2023 to
        // May 2024, since the years differ.
        QTest::newRow("monthly: last day of last month")
            << int(AydaBir) << QDate(2024, 4, 30) << QDateTime(QDate(2024, 5, 1), QTime(10, 0)) << true;
        QTest::newRow("monthly: earlier this month")
            << int(AydaBir) << QDate(2024, 5, 1) << QDateTime(QDate(2024, 5, 31), QTime(12, 0)) << false;
        QTest::newRow("monthly: same month a year ago")
            << int(AydaBir) << QDate(2023, 5, 20) << QDateTime(QDate(2024, 5, 2), QTime(12, 0)) << true;
        // The default date 2000-01-01 makes a database that was never backed up due.
        QTest::newRow("default date: never backed up") << int(AydaBir) << QDate(2000, 1, 1) << pzt1030 << true;
    }
    void dueTable()
    {
        QFETCH(int, periyot);
        QFETCH(QDate, son);
        QFETCH(QDateTime, simdi);
        QFETCH(bool, zamani);
        QCOMPARE(YedeklemeDeposu::OtoYedekZamaniGeldi(periyot, son, QTime(10, 0), simdi), zamani);
    }

    void settingTexts_data()
    {
        QTest::addColumn<QString>("tarihMetni");
        QTest::addColumn<QDate>("tarih");
        QTest::addColumn<QString>("saatMetni");
        QTest::addColumn<QTime>("saat");
        // Dates are read as d.M.yyyy and times as H:mm, with one-digit parts accepted.
        QTest::newRow("as written") << "12.05.2024" << QDate(2024, 5, 12) << "07:30" << QTime(7, 30);
        QTest::newRow("one-digit parts") << "1.2.2024" << QDate(2024, 2, 1) << "9:05" << QTime(9, 5);
        // A lone number fills the day or the hour; the rest comes from 2000-01-01 and minute zero.
        QTest::newRow("missing parts take their defaults") << "15" << QDate(2000, 1, 15) << "18" << QTime(18, 0);
        // Values that give no date or time must not stop the automatic backup for good.
        QTest::newRow("no real date or time") << "31.02.2024" << QDate(2000, 1, 1) << "25:00" << QTime(10, 0);
        QTest::newRow("text") << "dün" << QDate(2000, 1, 1) << "öğlen" << QTime(10, 0);
    }
    void settingTexts()
    {
        QFETCH(QString, tarihMetni);
        QFETCH(QDate, tarih);
        QFETCH(QString, saatMetni);
        QFETCH(QTime, saat);
        QCOMPARE(YedeklemeDeposu::SonYedeklemeTarihiCoz(tarihMetni), tarih);
        QCOMPARE(YedeklemeDeposu::YedeklemeSaatiCoz(saatMetni), saat);
    }

    // The timer's reading adds the backup time to a file that lacks it; the screen's reading
    // defaults to a weekly backup, the timer's to a daily one.
    void settingsFile()
    {
        // The ayarlar section has no backup key at all.
        const QString ini = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        QVERIFY(dosyaYaz(ini, "[ayarlar]\nTransferCihazTip=2\n"));
        // The screen's reading turns automatic backup on by default and leaves the folder empty.
        const YedeklemeAyarlari form = YedeklemeDeposu::AyarlariOku(ini);
        QCOMPARE(form.YedekPeriyot, int(HaftadaBir));
        QVERIFY(form.OtoYedek);
        QVERIFY(form.YedekKlasor.isEmpty());
        // The timer's reading defaults to daily, to 2000-01-01 and to 10:00.
        const OtoYedekAyarlari oto = YedeklemeDeposu::OtoAyarlariOku(ini);
        QCOMPARE(oto.YedekPeriyot, int(HerGun));
        QCOMPARE(oto.SonYedeklemeTarihi, QDate(2000, 1, 1));
        QCOMPARE(oto.YedeklemeSaati, QTime(10, 0));
        // The timer's reading adds only YedeklemeSaati, appended after the existing key with the
        // file's own LF ending.
        QCOMPARE(dosyaOku(ini), QByteArray("[ayarlar]\nTransferCihazTip=2\nYedeklemeSaati=10:00\n"));

        QVERIFY(YedeklemeDeposu::OtoYedekYaz(ini, false));
        QVERIFY(YedeklemeDeposu::YedekPeriyotYaz(ini, AydaBir));
        // Dates are stored as dd.MM.yyyy, so 7 March 2024 becomes 07.03.2024.
        QVERIFY(YedeklemeDeposu::SonYedeklemeTarihiYaz(ini, QDate(2024, 3, 7)));
        const OtoYedekAyarlari sonra = YedeklemeDeposu::OtoAyarlariOku(ini);
        QVERIFY(!sonra.OtoYedek);
        QCOMPARE(sonra.YedekPeriyot, int(AydaBir));
        QCOMPARE(sonra.SonYedeklemeTarihi, QDate(2024, 3, 7));
        QVERIFY(dosyaOku(ini).contains("SonYedeklemeTarihi=07.03.2024"));
    }

    void fileNames()
    {
        const QString k = m_dir.filePath(QStringLiteral("adlar"));
        QVERIFY(QDir().mkpath(k));
        // The seconds (41) reach no name; the minute does, as 0905.
        const QDateTime z(QDate(2024, 3, 7), QTime(9, 5, 41));
        QCOMPARE(YedeklemeDeposu::ElleYedekDosyaAdi(k, QStringLiteral("personel"), z),
                 k + QStringLiteral("/personel_yedek_20240307_0905.dat"));
        // The automatic name starts with the date, while the manual one starts with the database
        // name.
        QCOMPARE(YedeklemeDeposu::OtoYedekDosyaAdi(k, QStringLiteral("personel"), z.date()),
                 k + QStringLiteral("/20240307_oto_yedek_personel.dat"));
        const QString g1 = YedeklemeDeposu::GuvenlikYedekDosyaAdi(k, QStringLiteral("personel"), z);
        QCOMPARE(g1, k + QStringLiteral("/personel_yedek_20240307_0905_gerial.dat"));
        // A second restore in the same minute keeps the first safety dump.
        QVERIFY(dosyaYaz(g1, "ilk"));
        QCOMPARE(YedeklemeDeposu::GuvenlikYedekDosyaAdi(k, QStringLiteral("personel"), z),
                 k + QStringLiteral("/personel_yedek_20240307_0905_gerial_2.dat"));
        // An empty folder setting leads to the default folder of the program folder.
        QCOMPARE(YedeklemeDeposu::YedekKlasoru(QString(), m_dir.path()), m_dir.filePath(QStringLiteral("DataYedek")));
        // The folder is also created, as the isDir check shows.
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("DataYedek"))).isDir());
    }

    void commandLines_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("baglanti");
        // Connection options are TCP, the host and the user; the port option is left out when the
        // port is 3306.
        QTest::newRow("3307") << 3307
                              << QStringList{"--protocol=TCP", "-h", "db.local", "-P", "3307", "-u", "muhasebe"};
        QTest::newRow("3306 needs no option")
            << 3306 << QStringList{"--protocol=TCP", "-h", "db.local", "-u", "muhasebe"};
    }
    void commandLines()
    {
        QFETCH(int, port);
        QFETCH(QStringList, baglanti);
        // The connection is only described, never opened: the engine builds its command lines from
        // its fields.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("komut"));
        db.setHostName(QStringLiteral("db.local"));
        db.setPort(port);
        db.setUserName(QStringLiteral("muhasebe"));
        db.setPassword(QStringLiteral("gizli-parola"));
        db.setDatabaseName(QStringLiteral("personel"));
        QStringList istemci, dump;
        {
            // The engine lives in this block, so nothing of it remains when the connection is
            // removed at the end.
            const YedeklemeMotoru m(db, m_araclar);
            istemci = m.istemciArgumanlari();
            dump = m.dumpArgumanlari(QStringLiteral("/y/a.dat"));
        }
        // The client also gets --sandbox and a session sql_mode, with the database name last.
        const QStringList istemciyeOzel{"--sandbox", "--init-command=SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'",
                                        "personel"};
        QCOMPARE(istemci, baglanti + istemciyeOzel);
        QCOMPARE(dump.mid(0, baglanti.size()), baglanti);
        QVERIFY(dump.contains(QStringLiteral("--result-file=/y/a.dat")));
        QCOMPARE(dump.last(), QStringLiteral("personel"));
        // The password appears in neither command line.
        QVERIFY(!(dump + istemci).join(' ').contains(QStringLiteral("gizli")));
        // Qt's removeDatabase warns while a QSqlDatabase copy still refers to the connection, so
        // the handle is emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("komut"));
    }

    // ---- what a restore takes as a dump --------------------------------------------------------

    void dumpCheck_data()
    {
        QTest::addColumn<QByteArray>("metin");
        QTest::addColumn<QString>("hata"); // empty: accepted
        const QByteArray d = kOrnekDump;
        const QByteArray son = "\n-- Dump completed on 2026-12-16 14:52:02\n";
        // ekle puts extra lines just before the closing "Dump completed" comment, so the result
        // still ends like a whole dump; ekle("system id\n") leaves the trailer last.
        const auto ekle = [&d, &son](const QByteArray &ek) {
            QByteArray m = d;
            m.insert(m.indexOf(son), ek);
            return m;
        };
        // An empty expected error means accepted; otherwise the checker's error must contain it.
        QTest::newRow("a dump") << d << QString();
        QTest::newRow("CR LF lines") << QByteArray(d).replace("\n", "\r\n") << QString();
        // Comment lines are not read as commands.
        QTest::newRow("comments hold anything")
            << ekle("-- \\! touch x\n# source /etc/passwd\n/* \\! id\nsource x */\n") << QString();
        QTest::newRow("an older tool's header")
            << QByteArray(d).replace("-- MariaDB dump", "-- MySQL dump") << QString();

        // Client commands are refused wherever they stand: on their own line, after a statement,
        // or in an executable comment, even behind a quote.
        QTest::newRow("shell command appended") << d + "\\! touch /tmp/isaret\n"
                                                << "istemci komutu var (\\!)";
        QTest::newRow("shell command after a statement")
            << ekle("UNLOCK TABLES; \\! id\n") << "istemci komutu var (\\!)";
        QTest::newRow("shell command in an executable comment")
            << ekle("/*!40101 SET @a=1 \\! id */;\n") << "istemci komutu var (\\!)";
        // The client does not see quotes on the line of an executable comment.
        QTest::newRow("shell command behind a quote in an executable comment")
            << ekle("/*!40101 SET @a='x \\! id' */;\n") << "istemci komutu var (\\!)";
        // Statements a dump does not hold are refused by name or kind, and so are writes to
        // another database.
        QTest::newRow("source appended") << d + "source /etc/passwd\n"
                                         << "bir yedekte bulunmaz: source";
        QTest::newRow("source in short") << ekle("\\. /etc/passwd\n") << "istemci komutu var (\\.)";
        QTest::newRow("system") << ekle("system id\n") << "bir yedekte bulunmaz: system";
        QTest::newRow("use another database") << ekle("USE `mysql`;\n") << "bir yedekte bulunmaz: USE";
        QTest::newRow("delimiter") << ekle("DELIMITER ;;\n") << "bir yedekte bulunmaz: DELIMITER";
        QTest::newRow("a new database") << ekle("CREATE DATABASE `baska`;\n") << "bir yedekte bulunmaz";
        QTest::newRow("a user") << ekle("/*!50001 CREATE USER x IDENTIFIED BY 'y' */;\n") << "bir yedekte bulunmaz";
        QTest::newRow("a trigger")
            << ekle("CREATE DEFINER=`rv`@`%` TRIGGER t BEFORE INSERT ON personel FOR EACH ROW SET @a=1;\n")
            << "bir yedekte bulunmaz";
        QTest::newRow("grant") << ekle("GRANT ALL ON *.* TO 'x'@'%';\n") << "bir yedekte bulunmaz: GRANT";
        QTest::newRow("select into a file") << ekle("SELECT 1 INTO OUTFILE '/tmp/x';\n") << "bir yedekte bulunmaz";
        QTest::newRow("load a file") << ekle("LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE personel;\n")
                                     << "bir yedekte bulunmaz";
        QTest::newRow("rows into another database")
            << ekle("INSERT INTO `mysql`.`user` VALUES (1);\n") << "başka bir veritabanına yazıyor";
        QTest::newRow("a table of another database")
            << ekle("CREATE TABLE aktarim.transfertable (a int);\n") << "başka bir veritabanına yazıyor";
        QTest::newRow("rows from a query")
            << ekle("INSERT INTO `personel` SELECT * FROM `aktarim`.`t`;\n") << "bir yedekte bulunmaz";
        QTest::newRow("a table from a query") << ekle("CREATE TABLE `k` AS SELECT 1;\n") << "bir yedekte bulunmaz";
        QTest::newRow("a global setting") << ekle("SET GLOBAL general_log=1;\n") << "bir yedekte bulunmaz";
        // Settings that change how quotes and backslashes read are refused, including a mode split
        // in two or spelled in hexadecimal.
        QTest::newRow("quotes read otherwise")
            << ekle("SET SQL_MODE='NO_BACKSLASH_ESCAPES';\n") << "bir yedekte bulunmaz";
        QTest::newRow("a mode spelled in hexadecimal")
            << ekle("SET @m=0x414E53495F51554F544553;\n") << "bir yedekte bulunmaz";
        QTest::newRow("a mode in two pieces") << ekle("SET @m='NO_BACKSLASH' '_ESCAPES';\n") << "bir yedekte bulunmaz";
        // A NUL byte counts as binary data.
        QTest::newRow("binary data") << ekle(QByteArray("INSERT INTO `personel` VALUES (4,'a") + QByteArray(1, '\0') +
                                             "b');\n")
                                     << "ikili veri";

        // A text without the dump header, an empty text and a dump without its trailer are all
        // refused.
        QTest::newRow("not a dump") << QByteArray("CREATE TABLE `personel` (a int);\n") + son << "başlamıyor";
        QTest::newRow("empty") << QByteArray("\n\n") << "yedeği değil";
        QTest::newRow("cut off") << d.left(d.indexOf(son)) << "yarıda kesilmiş";
        // The trailer inside an unfinished quoted text does not count as the end.
        QTest::newRow("cut off inside a text") << d.left(d.indexOf("(2,'")) + "(2,'yarım\n-- Dump completed\n"
                                               << "yarıda kesilmiş";
        // Without a kullanicilar table, the dump is taken for another program's.
        QTest::newRow("another program's dump")
            << QByteArray(d).replace("`kullanicilar`", "`musteriler`") << "kullanicilar tablosu yok";
    }
    void dumpCheck()
    {
        QFETCH(QByteArray, metin);
        QFETCH(QString, hata);
        // A part ends anywhere: in a word, a quote, a comment's marker.
        for (const qsizetype parca : {metin.size() + 1, qsizetype(1), qsizetype(7)}) {
            // metin.size()+1 feeds everything at once, 1 feeds each byte alone, and 7 cuts at odd
            // places; every split must give the same verdict.
            QString h;
            QSet<QString> tablolar;
            const bool ok = dumpDenetle(metin, parca, &h, &tablolar);
            QVERIFY2(ok == hata.isEmpty(), qPrintable(QStringLiteral("parts of %1: %2").arg(parca).arg(h)));
            // An accepted dump reports exactly the four tables of the sample dump.
            if (ok)
                QCOMPARE(tablolar, (QSet<QString>{"personel", "hareketler", "kullanicilar", "aktif"}));
            else
                QVERIFY2(h.contains(hata), qPrintable(h));
        }
    }

    // A command is refused before the line it is on has ended, which is when the client would
    // run it: what passed before that line may go to the client.
    void dumpCheckStopsAtTheLine()
    {
        // basi ends just before the first LOCK TABLES and is accepted.
        const QByteArray basi = kOrnekDump.left(kOrnekDump.indexOf("LOCK TABLES"));
        YedekDenetimi d;
        QVERIFY(d.besle(basi));
        // The command without its newline is still accepted.
        QVERIFY(d.besle("\\! touch /tmp/x"));
        QVERIFY(!d.besle("\n"));
        QVERIFY(d.hata().contains(QStringLiteral("%1. satırda").arg(basi.count('\n') + 1)));
        // Once refused, the check refuses every later part and the end as well.
        QVERIFY(!d.besle("LOCK TABLES `personel` WRITE;\n"));
        QVERIFY(!d.bitir());
    }

    // ---- against the private server ------------------------------------------------------------

    // Back up the demo database, change it, restore, and find it as it was; the safety dump of
    // the restore holds the changed state.
    void backupChangeRestore()
    {
        // A database loaded with the demo data.
        TestDatabase t(TestDatabase::InitialOnly);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QString h;
        QVERIFY2(t.runScript(sourcePath(QStringLiteral("data/demo.sql")), &h), qPrintable(h));
        // A photograph of every byte value, as binary data must come back unchanged.
        QByteArray resim;
        for (int i = 0; i < 256; ++i)
            resim.append(char(i));
        // Stored in the first personel row by ID.
        QVERIFY(Db::exec(t.db(), QStringLiteral("update personel set Resim = ? order by ID limit 1"), {resim}, &h));
        // A view is included so that views survive the round trip too.
        QVERIFY(Db::exec(t.db(), QStringLiteral("create view aktif_personel as select ID, Adi from personel")));
        const QStringList once = durum(t.db());
        // More than 20 lines of state keeps two near-empty states from passing as equal.
        QVERIFY(once.size() > 20);

        const QString yedek = m_dir.filePath(QStringLiteral("demo/personel_yedek.dat"));
        YedeklemeMotoru m(t.db(), m_araclar);
        QStringList gunluk;
        // son holds one entry per phase, in the order seen, with that phase's last done count.
        QList<std::pair<YedekAsamasi, qint64>> son;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        // Within a phase, done never passes the total and never goes back.
        m.ilerleme = [&](YedekAsamasi a, qint64 d, qint64 top) {
            QVERIFY(d <= top);
            if (son.isEmpty() || son.last().first != a)
                son.append({a, 0});
            QVERIFY2(d >= son.last().second, "progress goes backwards");
            son.last().second = d;
        };
        QVERIFY2(m.YedekAl(yedek, &h), qPrintable(h));
        QVERIFY(QFileInfo(yedek).size() > 0);
        // No .part file is left beside the finished backup.
        QVERIFY(!QFileInfo::exists(yedek + QStringLiteral(".part")));
        // The log opens with a line of 45 dashes and ends by naming the backup file.
        QCOMPARE(gunluk.first(), QString(45, '-'));
        QVERIFY(gunluk.last().contains(yedek));

        // Four kinds of change: rows deleted, rows updated, a table added and a table dropped.
        QVERIFY(Db::exec(t.db(), QStringLiteral("delete from hareketler where ID % 2 = 0")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("update personel set Adi = 'Değişti'")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table sonradan (a int)")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("drop table tatiller")));
        QVERIFY(durum(t.db()) != once);

        son.clear();
        const QString guvenlik = m_dir.filePath(QStringLiteral("demo/personel_yedek_gerial.dat"));
        QVERIFY2(m.GeriYukle(yedek, guvenlik, &h), qPrintable(h));
        QCOMPARE(durum(t.db()), once);
        QVERIFY(gunluk.contains(YedekMesaji::GeriYuklendi(yedek)));
        // A restore reports four phases in order: the check, which reaches the file's size, the
        // safety dump, dropping tables, and loading, which reaches the file's size again.
        QCOMPARE(son.size(), 4);
        QCOMPARE(son[0].first, YedekAsamasi::Denetim);
        QCOMPARE(son[0].second, QFileInfo(yedek).size());
        QCOMPARE(son[1].first, YedekAsamasi::GuvenlikYedegi);
        QCOMPARE(son[2].first, YedekAsamasi::TabloSilme);
        QCOMPARE(son[3].first, YedekAsamasi::Yukleme);
        QCOMPARE(son[3].second, QFileInfo(yedek).size());

        // The safety dump holds the state the restore replaced.
        const QByteArray guvenlikMetni = dosyaOku(guvenlik);
        QVERIFY(guvenlikMetni.contains("CREATE TABLE `sonradan`"));
        QVERIFY(!guvenlikMetni.contains("CREATE TABLE `tatiller`"));
        QVERIFY(guvenlikMetni.contains("'Değişti'"));
    }

    // A restore whose safety dump fails, or whose file cannot be read, drops nothing.
    void restoreDropsNothingWhenItCannotStart_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QString>("kaynak");
        QTest::addColumn<QString>("mesaj");
        // Rows: the dump tool fails, exits well but writes nothing, cannot be started, or is not
        // set at all (the message names Mysqldump.exe); the last two rows use the real tool with a
        // missing or an empty source file.
        QTest::newRow("dump fails") << "/bin/false"
                                    << "yedek.dat"
                                    << "güvenlik yedeği alınamadı";
        QTest::newRow("dump writes nothing") << "/bin/true"
                                             << "yedek.dat"
                                             << "boş kaldı";
        QTest::newRow("dump cannot start") << "/yok/mariadb-dump"
                                           << "yedek.dat"
                                           << "başlatılamadı";
        QTest::newRow("dump not found") << ""
                                        << "yedek.dat"
                                        << "Mysqldump.exe";
        QTest::newRow("file missing") << "*"
                                      << "yok.dat"
                                      << "okunamıyor";
        QTest::newRow("file empty") << "*"
                                    << "bos.dat"
                                    << "okunamıyor";
    }
    void restoreDropsNothingWhenItCannotStart()
    {
        QFETCH(QString, dump);
        QFETCH(QString, kaynak);
        QFETCH(QString, mesaj);
        // Nothing may change, so the rows share one database.
        if (!m_ortak)
            m_ortak = std::make_unique<TestDatabase>(TestDatabase::InitialOnly, QStringLiteral("ortak"));
        // The first row creates the database, and cleanupTestCase drops it.
        TestDatabase &t = *m_ortak;
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        const QString klasor = m_dir.filePath(QStringLiteral("birak"));
        // Both files are written again for each row.
        QVERIFY(dosyaYaz(QDir(klasor).filePath(QStringLiteral("yedek.dat")), kOrnekDump));
        QVERIFY(dosyaYaz(QDir(klasor).filePath(QStringLiteral("bos.dat")), ""));
        const QStringList once = durum(t.db());

        YedekAraclari a = m_araclar;
        if (dump != QLatin1String("*")) // "*": the real tool
            a.dump = dump;
        YedeklemeMotoru m(t.db(), a);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        bool silmeBasladi = false;
        m.ilerleme = [&](YedekAsamasi s, qint64, qint64) {
            // Any phase other than the check and the safety dump would mean that dropping tables
            // had begun.
            silmeBasladi |= s != YedekAsamasi::GuvenlikYedegi && s != YedekAsamasi::Denetim;
        };
        QString h;
        const QString guvenlik = QDir(klasor).filePath(QStringLiteral("gerial.dat"));
        QVERIFY(!m.GeriYukle(QDir(klasor).filePath(kaynak), guvenlik, &h));
        QVERIFY2(h.contains(mesaj, Qt::CaseInsensitive), qPrintable(h));
        // The returned error is also in the log.
        QVERIFY(gunluk.join('\n').contains(h));
        QVERIFY(!silmeBasladi);
        QCOMPARE(durum(t.db()), once);
        // Neither the safety dump nor its .part file is left behind.
        QVERIFY(!QFileInfo::exists(guvenlik));
        QVERIFY(!QFileInfo::exists(guvenlik + QStringLiteral(".part")));
    }

    // The client's exit status judges a restore: a dump the server stops in the middle is a
    // failure, and the log names the safety dump that holds the state before.
    void brokenFileIsAFailure()
    {
        TestDatabase t(TestDatabase::Empty);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        // Four bare tables; eski is in the database but not in the dump.
        for (const char *tablo : {"personel", "hareketler", "kullanicilar", "eski"})
            QVERIFY(Db::exec(t.db(), QStringLiteral("create table %1 (a int)").arg(QLatin1String(tablo))));
        const QString dosya = m_dir.filePath(QStringLiteral("bozuk.dat"));
        QByteArray bozuk = kOrnekDump;
        // An insert into a missing table just before UNLOCK TABLES makes the server stop the load
        // partway.
        bozuk.insert(bozuk.indexOf("UNLOCK TABLES;"), "INSERT INTO `olmayan_tablo` VALUES (1);\n");
        QVERIFY(dosyaYaz(dosya, bozuk));
        YedeklemeMotoru m(t.db(), m_araclar);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        QString h;
        const QString guvenlik = m_dir.filePath(QStringLiteral("bozuk_gerial.dat"));
        QVERIFY(!m.GeriYukle(dosya, guvenlik, &h));
        // The error carries the client's own ERROR text.
        QVERIFY2(h.contains(QStringLiteral("ERROR")), qPrintable(h));
        QVERIFY(gunluk.contains(YedekMesaji::GeriYuklemeSorunu(dosya)));
        QVERIFY(!gunluk.contains(YedekMesaji::GeriYuklendi(dosya)));
        // The log ends by naming the safety dump.
        QVERIFY(gunluk.last().contains(guvenlik));
        // The dump's personel rows 1 to 3 went in before the stop.
        QCOMPARE(queryRows(t.db(), QStringLiteral("select ID from personel order by ID")),
                 (QStringList{"1", "2", "3"}));
        // Yukle of the safety dump brings back the state before the restore, eski included.
        QVERIFY2(m.Yukle(guvenlik, &h), qPrintable(h));
        QCOMPARE(queryRows(t.db(), QStringLiteral("show tables")),
                 (QStringList{"eski", "hareketler", "kullanicilar", "personel"}));
    }

    // A restore runs only a dump. A real dump with a shell command and a "source" line appended
    // is refused before anything changes: no safety dump, no table dropped, the command never
    // ran. The same dump without them restores.
    void restoreRunsOnlyADump()
    {
        TestDatabase t(TestDatabase::InitialOnly);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QString h;
        QVERIFY2(t.runScript(sourcePath(QStringLiteral("data/demo.sql")), &h), qPrintable(h));
        YedeklemeMotoru m(t.db(), m_araclar);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        const QString yedek = m_dir.filePath(QStringLiteral("yalniz/yedek.dat"));
        // A real backup of the demo data, followed by a change that the good restore at the end
        // must undo.
        QVERIFY2(m.YedekAl(yedek, &h), qPrintable(h));
        QVERIFY(Db::exec(t.db(), QStringLiteral("delete from hareketler where ID % 2 = 0")));
        const QStringList once = durum(t.db());

        const QString isaret = m_dir.filePath(QStringLiteral("yalniz/isaret"));
        const QString baska = m_dir.filePath(QStringLiteral("yalniz/baska.sql"));
        // If it were sourced, this file would drop personel.
        QVERIFY(dosyaYaz(baska, "drop table personel;\n"));
        struct Ek {
            const char *ad;
            QByteArray satirlar;
        };
        // Each variant appends to the real backup: a shell command that creates the marker file, a
        // source line, or both.
        const QList<Ek> ekler = {
            {"shell", "\\! touch " + QFile::encodeName(isaret) + "\n"},
            {"source", "source " + QFile::encodeName(baska) + "\n"},
            {"both", "\\! touch " + QFile::encodeName(isaret) + "\nsource " + QFile::encodeName(baska) + "\n"},
        };
        for (const Ek &ek : ekler) {
            const QString kotu = m_dir.filePath(QStringLiteral("yalniz/%1.dat").arg(QLatin1String(ek.ad)));
            QVERIFY(dosyaYaz(kotu, dosyaOku(yedek) + ek.satirlar));
            const QString guvenlik = m_dir.filePath(QStringLiteral("yalniz/%1_gerial.dat").arg(QLatin1String(ek.ad)));
            QList<YedekAsamasi> asamalar;
            m.ilerleme = [&](YedekAsamasi a, qint64, qint64) {
                if (asamalar.isEmpty() || asamalar.last() != a)
                    asamalar << a;
            };
            gunluk.clear();
            QVERIFY(!m.GeriYukle(kotu, guvenlik, &h));
            QVERIFY2(h.contains(QStringLiteral("bu programın veritabanının bir yedeği değil")), qPrintable(h));
            QVERIFY2(h.contains(QStringLiteral("hiçbir şey değiştirilmedi")), qPrintable(h));
            // Only the check phase is reported, so no safety dump was started.
            QCOMPARE(asamalar, QList<YedekAsamasi>{YedekAsamasi::Denetim});
            QVERIFY(!gunluk.join('\n').contains(QStringLiteral("geri yüklendi")));
            QVERIFY(!QFileInfo::exists(isaret));
            QVERIFY(!QFileInfo::exists(guvenlik));
            QCOMPARE(durum(t.db()), once);
            // Loading it straight away (a safety dump's road) refuses it the same way.
            QVERIFY(!m.Yukle(kotu, &h));
            QVERIFY(!QFileInfo::exists(isaret));
            QCOMPARE(durum(t.db()), once);
        }
        // The good restore runs with no progress callback set.
        m.ilerleme = nullptr;
        QVERIFY2(m.GeriYukle(yedek, m_dir.filePath(QStringLiteral("yalniz/iyi_gerial.dat")), &h), qPrintable(h));
        QVERIFY(gunluk.contains(YedekMesaji::GeriYuklendi(yedek)));
        // The deleted movements are back.
        QVERIFY(queryRows(t.db(), QStringLiteral("select count(*) from hareketler where ID % 2 = 0")).value(0) !=
                QStringLiteral("0"));
    }

    // A file that changes after its check (here while the safety dump is made) is stopped at
    // the changed line on its way to the client: the command never runs, and the restore fails
    // with the state before in the safety dump.
    void fileChangedAfterTheCheck()
    {
        TestDatabase t(TestDatabase::InitialOnly);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        const QString yedek = m_dir.filePath(QStringLiteral("degisen/yedek.dat"));
        QString h;
        QVERIFY2(YedeklemeMotoru(t.db(), m_araclar).YedekAl(yedek, &h), qPrintable(h));
        const QString isaret = m_dir.filePath(QStringLiteral("degisen/isaret"));
        // The safety dump's tool appends a command to the file being restored, then dumps.
        YedekAraclari a = m_araclar;
        // The script appends a command line to the file under restore, then runs the real dump
        // tool with the same arguments; %s is left for printf, while %1 to %3 are filled by arg.
        a.dump = sahteArac(m_dir.path(), QStringLiteral("degistiren-dump"),
                           QStringLiteral("printf '%s\\n' '\\! touch %1' >> '%2'\nexec '%3' \"$@\"\n")
                               .arg(isaret, yedek, m_araclar.dump)
                               .toUtf8());
        YedeklemeMotoru m(t.db(), a);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        const QString guvenlik = m_dir.filePath(QStringLiteral("degisen/gerial.dat"));
        QVERIFY(!m.GeriYukle(yedek, guvenlik, &h));
        QVERIFY2(h.contains(QStringLiteral("değişmiş")) && h.contains(QStringLiteral("istemci komutu")), qPrintable(h));
        // The appended line really is in the file, yet the marker was never created.
        QVERIFY(dosyaOku(yedek).contains("\\! touch"));
        QVERIFY(!QFileInfo::exists(isaret));
        QVERIFY(!gunluk.contains(YedekMesaji::GeriYuklendi(yedek)));
        QVERIFY(gunluk.last().contains(guvenlik));
    }

    // A failed or stopped backup leaves an earlier file of the same name as it was.
    void failedBackupKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("durdur");
        QTest::newRow("tool fails") << false;
        QTest::newRow("stopped") << true;
    }
    void failedBackupKeepsTheEarlierFile()
    {
        QFETCH(bool, durdur);
        TestDatabase t(TestDatabase::Empty);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        const QString hedef = m_dir.filePath(QStringLiteral("tut/personel.dat"));
        QVERIFY(dosyaYaz(hedef, "önceki yedek"));
        YedekAraclari a = m_araclar;
        // dur is set before YedekAl, so the stop is asked for from the start; the engine reads it
        // through m.durdur.
        std::atomic<bool> dur{false};
        if (durdur) {
            // A dump that takes its time, so that the stop arrives while it runs.
            a.dump = sahteArac(m_dir.path(), QStringLiteral("yavas-dump"), "exec sleep 30\n");
            dur = true;
        } else {
            a.dump = QStringLiteral("/bin/false");
        }
        YedeklemeMotoru m(t.db(), a);
        m.durdur = &dur;
        QString h;
        QElapsedTimer sure;
        sure.start();
        QVERIFY(!m.YedekAl(hedef, &h));
        QCOMPARE(m.durduruldu(), durdur);
        // Well under the script's 30 seconds, so the engine does not wait for the stopped tool to
        // finish.
        QVERIFY(sure.elapsed() < 20000);
        QCOMPARE(dosyaOku(hedef), QByteArray("önceki yedek"));
        QVERIFY(!QFileInfo::exists(hedef + QStringLiteral(".part")));
    }

    // A backup holds every table, password hashes included: its file is the owner's alone from the
    // moment it exists (the tool is handed an owner-only file to fill), whatever the umask, and
    // also where an earlier file of the name was open to everyone.
    void backupFileIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("onceki");
        QTest::newRow("new file") << false;
        QTest::newRow("earlier file open to all") << true;
    }
    void backupFileIsTheOwnersAlone()
    {
        QFETCH(bool, onceki);
        TestDatabase t(TestDatabase::Empty);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table k (a int)")));
        const QString hedef = m_dir.filePath(QStringLiteral("kip/%1.dat").arg(onceki ? "onceki" : "yeni"));
        const QString gercek = hedef + QStringLiteral(".gercek");
        const QString kayit = m_dir.filePath(QStringLiteral("kip.txt"));
        if (onceki) {
            // Earlier files open to everyone (0666), both for the script's run and for the real
            // one.
            QVERIFY(dosyaYaz(hedef, "önceki yedek") && dosyaYaz(gercek, "önceki yedek"));
            QVERIFY(::chmod(QFile::encodeName(hedef).constData(), 0666) == 0);
            QVERIFY(::chmod(QFile::encodeName(gercek).constData(), 0666) == 0);
        }
        // A stand-in dump notes the mode of the file it is handed, before it writes a byte.
        YedekAraclari sahte = m_araclar;
        // The script records the octal mode of the --result-file it is given before it writes x
        // into that file.
        sahte.dump = sahteArac(m_dir.path(), QStringLiteral("kip-dump"),
                               QStringLiteral("for a; do case \"$a\" in --result-file=*) f=\"${a#--result-file=}\"; "
                                              "stat -c %a \"$f\" > '%1'; echo x > \"$f\";; esac; done\n")
                                   .arg(kayit)
                                   .toUtf8());
        // With umask 0, a file gets exactly the mode its creator asks for; the old umask is put
        // back before any check can return.
        const mode_t umaskOnce = ::umask(0); // the widest: a file is made as its creator asks
        QString h, hGercek;
        const bool yedeklendi = YedeklemeMotoru(t.db(), sahte).YedekAl(hedef, &h);
        const bool gercekYedeklendi = YedeklemeMotoru(t.db(), m_araclar).YedekAl(gercek, &hGercek);
        ::umask(umaskOnce);
        QVERIFY2(yedeklendi, qPrintable(h));
        QVERIFY2(gercekYedeklendi, qPrintable(hGercek));
        // 600 means read and write for the owner only: in the file handed to the tool and in both
        // finished files.
        QCOMPARE(QString::fromUtf8(dosyaOku(kayit)).trimmed(), QStringLiteral("600"));
        QCOMPARE(dosyaKipi(hedef), QStringLiteral("600"));
        QCOMPARE(dosyaKipi(gercek), QStringLiteral("600"));
        QVERIFY(dosyaOku(gercek).contains("CREATE TABLE `k`"));
    }

    // The password reaches the tool only through a private option file that is gone afterwards;
    // a password with the option reader's special characters works against the server.
    void passwordTravelsInAPrivateOptionFile()
    {
        TestDatabase t(TestDatabase::Empty);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        // The password holds #, ", \, a space, ; and ', characters the option file's reader treats
        // specially.
        const QString parola = QStringLiteral("a#b\"c\\d e;'f");
        // The process id keeps the user name apart from other runs.
        const QString kullanici = QStringLiteral("rvyedek%1").arg(QCoreApplication::applicationPid());
        QString h;
        QVERIFY2(Db::exec(t.db(),
                          QStringLiteral("create or replace user '%1'@'127.0.0.1' identified by %2")
                              .arg(kullanici, Db::quote(parola)),
                          {}, &h),
                 qPrintable(h));
        QVERIFY(Db::exec(t.db(), QStringLiteral("grant all on `%1`.* to '%2'@'127.0.0.1'").arg(t.name(), kullanici)));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table personel (a varchar(10))")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table hareketler (a int)")));
        // personel, hareketler and kullanicilar let the later dump pass the restore's check; the
        // Turkish row checks that text comes back unchanged.
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table kullanicilar (a int)")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("insert into personel values ('ğüşiöç')")));
        DbSettings s = t.settings();
        s.user = kullanici;
        s.password = parola;
        QVERIFY2(Db::open(QStringLiteral("ozel"), s, &h), qPrintable(h));
        QSqlDatabase db = Db::connection(QStringLiteral("ozel"));

        // A stand-in dump records its arguments, the option file's mode and content.
        const QString kayit = m_dir.filePath(QStringLiteral("arac.txt"));
        YedekAraclari sahte = m_araclar;
        // The script writes its arguments, the --defaults-file path, that file's mode and its
        // content, then fills the result file.
        sahte.dump =
            sahteArac(m_dir.path(), QStringLiteral("kayit-dump"),
                      QStringLiteral("f=\"${1#--defaults-file=}\"\n"
                                     "{ echo \"$@\"; echo \"$f\"; stat -c %a \"$f\"; cat \"$f\"; } > '%1'\n"
                                     "for a; do case \"$a\" in --result-file=*) echo x > \"${a#--result-file=}\";; "
                                     "esac; done\n")
                          .arg(kayit)
                          .toUtf8());
        {
            YedeklemeMotoru kayitci(db, sahte);
            QStringList gunluk;
            kayitci.gunluk = [&](const QString &s) { gunluk << s; };
            QVERIFY2(kayitci.YedekAl(m_dir.filePath(QStringLiteral("k1.dat")), &h), qPrintable(h));
            const QStringList satirlar = QString::fromUtf8(dosyaOku(kayit)).split('\n');
            QVERIFY(satirlar.size() > 4);
            // satirlar[0] holds the arguments, which start with the option file; satirlar[1] is
            // its path, satirlar[2] its mode, and its content follows.
            QVERIFY(satirlar[0].startsWith(QStringLiteral("--defaults-file=")));
            QVERIFY(!satirlar[0].contains(parola));
            QCOMPARE(satirlar[2], QStringLiteral("600"));
            QVERIFY(satirlar.contains(QStringLiteral("password=\"a#b\\\"c\\\\d e;'f\"")));
            // The option file is gone once the backup is over.
            QVERIFY(!QFileInfo::exists(satirlar[1]));
            QVERIFY(!gunluk.join('\n').contains(parola));

            // The real tools with that password: dump, drop, load.
            YedeklemeMotoru m(db, m_araclar);
            const QString yedek = m_dir.filePath(QStringLiteral("k2.dat"));
            QVERIFY2(m.YedekAl(yedek, &h), qPrintable(h));
            QVERIFY(!QString::fromUtf8(dosyaOku(yedek)).contains(parola));
            QVERIFY(Db::exec(db, QStringLiteral("delete from personel")));
            QVERIFY2(m.Yukle(yedek, &h), qPrintable(h));
            QCOMPARE(queryRows(db, QStringLiteral("select a from personel")), QStringList{"ğüşiöç"});
        }
        // The handle is released before Db::close, and then the user is dropped.
        db = QSqlDatabase();
        Db::close(QStringLiteral("ozel"));
        Db::exec(t.db(), QStringLiteral("drop user '%1'@'127.0.0.1'").arg(kullanici));
    }
};

// No widgets are used, so the tests run with a QCoreApplication.
QTEST_GUILESS_MAIN(TestYedekleme)
#include "tst_yedekleme.moc"
