#include "core/YedeklemeDeposu.h"
#include "core/YedeklemeMotoru.h"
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
    for (const QString &t : queryRows(db, QStringLiteral("show full tables"), QStringLiteral(" "))) {
        const QString ad = t.section(QLatin1Char(' '), 0, 0);
        d << t;
        d << queryRows(db, QStringLiteral("show create table `%1`").arg(ad), QStringLiteral("|"));
        if (!t.endsWith(QLatin1String("VIEW")))
            d << queryRows(db, QStringLiteral("checksum table `%1` extended").arg(ad));
    }
    return d;
}

// A stand-in for a client tool: a shell script that records what it was given.
QString sahteArac(const QString &klasor, const QString &ad, const QByteArray &govde)
{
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
        m_araclar = YedekAraclariBul(m_dir.path());
        QVERIFY2(!m_araclar.dump.isEmpty() && !m_araclar.istemci.isEmpty(), "mariadb-dump and mariadb are needed");
    }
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
        QTest::newRow("daily: yesterday, time reached") << int(HerGun) << QDate(2024, 5, 12) << pzt1030 << true;
        QTest::newRow("daily: yesterday, before the time") << int(HerGun) << QDate(2024, 5, 12) << pzt0959 << false;
        QTest::newRow("daily: ran this morning") << int(HerGun) << QDate(2024, 5, 13) << pzt1030 << false;
        QTest::newRow("daily: exactly at the time")
            << int(HerGun) << QDate(2024, 5, 12) << QDateTime(QDate(2024, 5, 13), QTime(10, 0)) << true;
        QTest::newRow("daily: a date ahead of the clock") << int(HerGun) << QDate(2024, 5, 20) << pzt1030 << false;
        QTest::newRow("weekly: last Sunday, now Monday") << int(HaftadaBir) << QDate(2024, 5, 12) << pzt1030 << true;
        QTest::newRow("weekly: last Sunday, Monday before the time")
            << int(HaftadaBir) << QDate(2024, 5, 12) << pzt0959 << false;
        QTest::newRow("weekly: this Monday, now Sunday")
            << int(HaftadaBir) << QDate(2024, 5, 13) << QDateTime(QDate(2024, 5, 19), QTime(23, 0)) << false;
        QTest::newRow("weekly: Monday, next Monday")
            << int(HaftadaBir) << QDate(2024, 5, 13) << QDateTime(QDate(2024, 5, 20), QTime(11, 0)) << true;
        QTest::newRow("monthly: last day of last month")
            << int(AydaBir) << QDate(2024, 4, 30) << QDateTime(QDate(2024, 5, 1), QTime(10, 0)) << true;
        QTest::newRow("monthly: earlier this month")
            << int(AydaBir) << QDate(2024, 5, 1) << QDateTime(QDate(2024, 5, 31), QTime(12, 0)) << false;
        QTest::newRow("monthly: same month a year ago")
            << int(AydaBir) << QDate(2023, 5, 20) << QDateTime(QDate(2024, 5, 2), QTime(12, 0)) << true;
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
        QTest::newRow("as written") << "12.05.2024" << QDate(2024, 5, 12) << "07:30" << QTime(7, 30);
        QTest::newRow("one-digit parts") << "1.2.2024" << QDate(2024, 2, 1) << "9:05" << QTime(9, 5);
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
        const QString ini = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        QVERIFY(dosyaYaz(ini, "[ayarlar]\nTransferCihazTip=2\n"));
        const YedeklemeAyarlari form = YedeklemeDeposu::AyarlariOku(ini);
        QCOMPARE(form.YedekPeriyot, int(HaftadaBir));
        QVERIFY(form.OtoYedek);
        QVERIFY(form.YedekKlasor.isEmpty());
        const OtoYedekAyarlari oto = YedeklemeDeposu::OtoAyarlariOku(ini);
        QCOMPARE(oto.YedekPeriyot, int(HerGun));
        QCOMPARE(oto.SonYedeklemeTarihi, QDate(2000, 1, 1));
        QCOMPARE(oto.YedeklemeSaati, QTime(10, 0));
        QCOMPARE(dosyaOku(ini), QByteArray("[ayarlar]\nTransferCihazTip=2\nYedeklemeSaati=10:00\n"));

        QVERIFY(YedeklemeDeposu::OtoYedekYaz(ini, false));
        QVERIFY(YedeklemeDeposu::YedekPeriyotYaz(ini, AydaBir));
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
        const QDateTime z(QDate(2024, 3, 7), QTime(9, 5, 41));
        QCOMPARE(YedeklemeDeposu::ElleYedekDosyaAdi(k, QStringLiteral("personel"), z),
                 k + QStringLiteral("/personel_yedek_20240307_0905.dat"));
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
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("DataYedek"))).isDir());
    }

    void commandLines_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("baglanti");
        QTest::newRow("3307") << 3307
                              << QStringList{"--protocol=TCP", "-h", "db.local", "-P", "3307", "-u", "muhasebe"};
        QTest::newRow("3306 needs no option")
            << 3306 << QStringList{"--protocol=TCP", "-h", "db.local", "-u", "muhasebe"};
    }
    void commandLines()
    {
        QFETCH(int, port);
        QFETCH(QStringList, baglanti);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("komut"));
        db.setHostName(QStringLiteral("db.local"));
        db.setPort(port);
        db.setUserName(QStringLiteral("muhasebe"));
        db.setPassword(QStringLiteral("gizli-parola"));
        db.setDatabaseName(QStringLiteral("personel"));
        QStringList istemci, dump;
        {
            const YedeklemeMotoru m(db, m_araclar);
            istemci = m.istemciArgumanlari();
            dump = m.dumpArgumanlari(QStringLiteral("/y/a.dat"));
        }
        QCOMPARE(istemci, baglanti + QStringList{"personel"});
        QCOMPARE(dump.mid(0, baglanti.size()), baglanti);
        QVERIFY(dump.contains(QStringLiteral("--result-file=/y/a.dat")));
        QCOMPARE(dump.last(), QStringLiteral("personel"));
        QVERIFY(!(dump + istemci).join(' ').contains(QStringLiteral("gizli")));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("komut"));
    }

    // ---- against the private server ------------------------------------------------------------

    // Back up the demo database, change it, restore, and find it as it was; the safety dump of
    // the restore holds the changed state.
    void backupChangeRestore()
    {
        TestDatabase t(TestDatabase::InitialOnly);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QString h;
        QVERIFY2(t.runScript(sourcePath(QStringLiteral("data/demo.sql")), &h), qPrintable(h));
        // A photograph of every byte value, as binary data must come back unchanged.
        QByteArray resim;
        for (int i = 0; i < 256; ++i)
            resim.append(char(i));
        QVERIFY(Db::exec(t.db(), QStringLiteral("update personel set Resim = ? order by ID limit 1"), {resim}, &h));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create view aktif_personel as select ID, Adi from personel")));
        const QStringList once = durum(t.db());
        QVERIFY(once.size() > 20);

        const QString yedek = m_dir.filePath(QStringLiteral("demo/personel_yedek.dat"));
        YedeklemeMotoru m(t.db(), m_araclar);
        QStringList gunluk;
        QList<std::pair<YedekAsamasi, qint64>> son;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        m.ilerleme = [&](YedekAsamasi a, qint64 d, qint64 top) {
            QVERIFY(d <= top);
            if (son.isEmpty() || son.last().first != a)
                son.append({a, 0});
            QVERIFY2(d >= son.last().second, "progress goes backwards");
            son.last().second = d;
        };
        QVERIFY2(m.YedekAl(yedek, &h), qPrintable(h));
        QVERIFY(QFileInfo(yedek).size() > 0);
        QVERIFY(!QFileInfo::exists(yedek + QStringLiteral(".part")));
        QCOMPARE(gunluk.first(), QString(45, '-'));
        QVERIFY(gunluk.last().contains(yedek));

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
        QCOMPARE(son.size(), 3);
        QCOMPARE(son[0].first, YedekAsamasi::GuvenlikYedegi);
        QCOMPARE(son[1].first, YedekAsamasi::TabloSilme);
        QCOMPARE(son[2].first, YedekAsamasi::Yukleme);
        QCOMPARE(son[2].second, QFileInfo(yedek).size());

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
        TestDatabase &t = *m_ortak;
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        const QString klasor = m_dir.filePath(QStringLiteral("birak"));
        QVERIFY(dosyaYaz(QDir(klasor).filePath(QStringLiteral("yedek.dat")), "drop table personel;\n"));
        QVERIFY(dosyaYaz(QDir(klasor).filePath(QStringLiteral("bos.dat")), ""));
        const QStringList once = durum(t.db());

        YedekAraclari a = m_araclar;
        if (dump != QLatin1String("*")) // "*": the real tool
            a.dump = dump;
        YedeklemeMotoru m(t.db(), a);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        bool silmeBasladi = false;
        m.ilerleme = [&](YedekAsamasi s, qint64, qint64) { silmeBasladi |= s != YedekAsamasi::GuvenlikYedegi; };
        QString h;
        const QString guvenlik = QDir(klasor).filePath(QStringLiteral("gerial.dat"));
        QVERIFY(!m.GeriYukle(QDir(klasor).filePath(kaynak), guvenlik, &h));
        QVERIFY2(h.contains(mesaj, Qt::CaseInsensitive), qPrintable(h));
        QVERIFY(gunluk.join('\n').contains(h));
        QVERIFY(!silmeBasladi);
        QCOMPARE(durum(t.db()), once);
        QVERIFY(!QFileInfo::exists(guvenlik));
        QVERIFY(!QFileInfo::exists(guvenlik + QStringLiteral(".part")));
    }

    // The client's exit status judges a restore: a file that breaks off is a failure, and the
    // log names the safety dump that holds the state before.
    void brokenFileIsAFailure()
    {
        TestDatabase t(TestDatabase::Empty);
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table eski (a int)")));
        const QString dosya = m_dir.filePath(QStringLiteral("bozuk.dat"));
        QVERIFY(dosyaYaz(dosya, "create table yeni (a int);\ninsert into yeni values (1);\nbu satır SQL değil;\n"
                                "insert into yeni values (2);\n"));
        YedeklemeMotoru m(t.db(), m_araclar);
        QStringList gunluk;
        m.gunluk = [&](const QString &s) { gunluk << s; };
        QString h;
        const QString guvenlik = m_dir.filePath(QStringLiteral("bozuk_gerial.dat"));
        QVERIFY(!m.GeriYukle(dosya, guvenlik, &h));
        QVERIFY2(h.contains(QStringLiteral("ERROR")), qPrintable(h));
        QVERIFY(gunluk.contains(YedekMesaji::GeriYuklemeSorunu(dosya)));
        QVERIFY(gunluk.last().contains(guvenlik));
        QCOMPARE(queryRows(t.db(), QStringLiteral("select a from yeni")), QStringList{"1"});
        QVERIFY(m.Yukle(guvenlik, &h));
        QCOMPARE(queryRows(t.db(), QStringLiteral("show tables")), QStringList{"eski"});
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
            QVERIFY(dosyaYaz(hedef, "önceki yedek") && dosyaYaz(gercek, "önceki yedek"));
            QVERIFY(::chmod(QFile::encodeName(hedef).constData(), 0666) == 0);
            QVERIFY(::chmod(QFile::encodeName(gercek).constData(), 0666) == 0);
        }
        // A stand-in dump notes the mode of the file it is handed, before it writes a byte.
        YedekAraclari sahte = m_araclar;
        sahte.dump = sahteArac(m_dir.path(), QStringLiteral("kip-dump"),
                               QStringLiteral("for a; do case \"$a\" in --result-file=*) f=\"${a#--result-file=}\"; "
                                              "stat -c %a \"$f\" > '%1'; echo x > \"$f\";; esac; done\n")
                                   .arg(kayit)
                                   .toUtf8());
        const mode_t umaskOnce = ::umask(0); // the widest: a file is made as its creator asks
        QString h, hGercek;
        const bool yedeklendi = YedeklemeMotoru(t.db(), sahte).YedekAl(hedef, &h);
        const bool gercekYedeklendi = YedeklemeMotoru(t.db(), m_araclar).YedekAl(gercek, &hGercek);
        ::umask(umaskOnce);
        QVERIFY2(yedeklendi, qPrintable(h));
        QVERIFY2(gercekYedeklendi, qPrintable(hGercek));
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
        const QString parola = QStringLiteral("a#b\"c\\d e;'f");
        const QString kullanici = QStringLiteral("rvyedek%1").arg(QCoreApplication::applicationPid());
        QString h;
        QVERIFY2(Db::exec(t.db(),
                          QStringLiteral("create or replace user '%1'@'127.0.0.1' identified by %2")
                              .arg(kullanici, Db::quote(parola)),
                          {}, &h),
                 qPrintable(h));
        QVERIFY(Db::exec(t.db(), QStringLiteral("grant all on `%1`.* to '%2'@'127.0.0.1'").arg(t.name(), kullanici)));
        QVERIFY(Db::exec(t.db(), QStringLiteral("create table k (a varchar(10))")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("insert into k values ('ğüşiöç')")));
        DbSettings s = t.settings();
        s.user = kullanici;
        s.password = parola;
        QVERIFY2(Db::open(QStringLiteral("ozel"), s, &h), qPrintable(h));
        QSqlDatabase db = Db::connection(QStringLiteral("ozel"));

        // A stand-in dump records its arguments, the option file's mode and content.
        const QString kayit = m_dir.filePath(QStringLiteral("arac.txt"));
        YedekAraclari sahte = m_araclar;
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
            QVERIFY(satirlar[0].startsWith(QStringLiteral("--defaults-file=")));
            QVERIFY(!satirlar[0].contains(parola));
            QCOMPARE(satirlar[2], QStringLiteral("600"));
            QVERIFY(satirlar.contains(QStringLiteral("password=\"a#b\\\"c\\\\d e;'f\"")));
            QVERIFY(!QFileInfo::exists(satirlar[1]));
            QVERIFY(!gunluk.join('\n').contains(parola));

            // The real tools with that password: dump, drop, load.
            YedeklemeMotoru m(db, m_araclar);
            const QString yedek = m_dir.filePath(QStringLiteral("k2.dat"));
            QVERIFY2(m.YedekAl(yedek, &h), qPrintable(h));
            QVERIFY(!QString::fromUtf8(dosyaOku(yedek)).contains(parola));
            QVERIFY(Db::exec(db, QStringLiteral("delete from k")));
            QVERIFY2(m.Yukle(yedek, &h), qPrintable(h));
            QCOMPARE(queryRows(db, QStringLiteral("select a from k")), QStringList{"ğüşiöç"});
        }
        db = QSqlDatabase();
        Db::close(QStringLiteral("ozel"));
        Db::exec(t.db(), QStringLiteral("drop user '%1'@'127.0.0.1'").arg(kullanici));
    }
};

QTEST_GUILESS_MAIN(TestYedekleme)
#include "tst_yedekleme.moc"
