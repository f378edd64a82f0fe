/*
 * Tests the Tdatalar data module against a live MySQL-compatible server. The tests cover
 * first-start creation of the database and every table in TerminalTablolari, upgrade of tables
 * from an older layout, refusal of bad database names, keeping the password out of error texts,
 * the engine keyword per server version and the connection text per link type. Helper functions
 * read server state directly: table lists, column types, schema existence and the session DDL
 * counters. A later connection that sends no DDL shows that a second start changes nothing.
 * initTestCase points ProgramFolder at an empty temporary folder first, so no settings file is
 * read.
 */
#include "platform/files/ProgramFolder.h"
#include "tests/support/TestDatabase.h"
#include "transfer/DataUnit.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

namespace {
// Names are lowercased and sorted so the list compares as a whole with a sorted expected list.
QStringList tablolar(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec("show tables");
    QStringList t;
    while (q.next())
        t << q.value(0).toString().toLower();
    t.sort();
    return t;
}

// Returns the Type text of SHOW COLUMNS, such as "char(20)", or an empty string when the column
// does not exist.
QString kolonTipi(QSqlDatabase db, const QString &tablo, const QString &kolon)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("show columns from %1 like '%2'").arg(tablo, kolon));
    return q.next() ? q.record().value("Type").toString() : QString();
}

// DDL statements this session has sent to the server.
int ddlSayisi(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Session counters cover only this connection, so a freshly opened module connection starts
    // from zero, and value(1) is the Value column summed over the four counters.
    q.exec("show session status where Variable_name in ('Com_create_table', 'Com_alter_table', 'Com_create_db', "
           "'Com_drop_table')");
    int n = 0;
    while (q.next())
        n += q.value(1).toInt();
    return n;
}

bool veritabaniVar(QSqlDatabase db, const QString &ad)
{
    // The database exists only when exactly one schema row carries the name.
    return Db::scalar(db, "select count(*) from information_schema.schemata where schema_name = ?", {ad}).toInt() == 1;
}
} // namespace

class TestDatalar : public QObject
{
    Q_OBJECT
    QTemporaryDir m_klasor;

private slots:
    void initTestCase()
    {
        // No Ayarlar.ini: the data module reads built-in values.
        ProgramFolder::setPath(m_klasor.path());
    }

    // A separate admin connection checks existence and drops the database afterwards, and the
    // unique name keeps runs from clashing.
    void ilkBaslangicVeritabaniniVeTablolariKurar()
    {
        const DbSettings sunucu = TestDatabase::serverSettings();
        QVERIFY(Db::open("yonetim", sunucu));
        const QString ad = TestDatabase::uniqueName("rl");
        QVERIFY(!veritabaniVar(Db::connection("yonetim"), ad));

        DbSettings ayar = sunucu;
        ayar.database = ad;
        {
            Tdatalar datalar;
            datalar.setBaglantiAyarlari(ayar);
            // The database does not exist yet, so a plain connect must fail before
            // VeriTabaniOlustur creates it and leaves the module connected.
            QVERIFY(!datalar.Baglan());
            QString hata;
            QVERIFY2(datalar.VeriTabaniOlustur(&hata), qPrintable(hata));
            QVERIFY(datalar.Bagli());
            QVERIFY(veritabaniVar(Db::connection("yonetim"), ad));

            QStringList beklenen = Tdatalar::TerminalTablolari;
            beklenen.sort();
            QCOMPARE(tablolar(datalar.Baglanti()), beklenen);
            const QSqlDatabase db = datalar.Baglanti();
            QCOMPARE(kolonTipi(db, "cihaz_hareket", "PersonelID"), QString("char(20)"));
            QCOMPARE(kolonTipi(db, "cihaz_hareket_yedek", "PersonelID"), QString("char(20)"));
            QCOMPARE(kolonTipi(db, "cihaz_personel", "PersonelNo"), QString("bigint(20)"));
            QCOMPARE(kolonTipi(db, "cihaz_personel_tampon", "GrupNo"), QString("smallint(6)"));
            QCOMPARE(Db::scalar(db, "select engine from information_schema.tables where table_schema = database() "
                                    "and table_name = 'transfertable'").toString(),
                     QString("InnoDB"));
            // The test server is version 5 or later, so the keyword is ENGINE.
            QCOMPARE(datalar.MotorKelimesi(), QString("ENGINE"));
        }
        {
            // Second start: everything is there, nothing is created or changed.
            Tdatalar datalar;
            datalar.setBaglantiAyarlari(ayar);
            // The first module was destroyed at the end of its block, so this is a new connection
            // whose DDL counters start at zero.
            QVERIFY(datalar.Baglan());
            QCOMPARE(ddlSayisi(datalar.Baglanti()), 0);
        }
        // The database is dropped through the admin connection, since no module is open any more.
        Db::exec(Db::connection("yonetim"), QStringLiteral("DROP DATABASE `%1`").arg(ad));
        Db::close("yonetim");
    }

    // The older tables lack AktarimdaGoster, CihazTipi, GrupNo and ParmakTip and hold narrower
    // person columns. Connecting must widen the columns, add the missing ones and create the
    // missing tables while keeping the existing rows.
    void eskiTablolarGuncellenir()
    {
        TestDatabase tdb(TestDatabase::Empty);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        // Tables of an older installation: missing columns, narrower person numbers.
        QVERIFY(tdb.runSql("CREATE TABLE cihaz_liste (id int(11) unsigned NOT NULL auto_increment, cihazno int(11) NOT "
                           "NULL default '1', cihazadi char(30), baglan tinyint(4) NOT NULL default '1', PRIMARY KEY "
                           "(id)) ENGINE=InnoDB"));
        QVERIFY(tdb.runSql("INSERT INTO cihaz_liste (cihazno, cihazadi) VALUES (7, 'Kapi')"));
        QVERIFY(tdb.runSql("CREATE TABLE cihaz_hareket (id int(11) unsigned NOT NULL auto_increment, PersonelID "
                           "char(10) NOT NULL default '', CihazID int(11) default '0', PRIMARY KEY (id)) ENGINE=InnoDB"));
        QVERIFY(tdb.runSql("INSERT INTO cihaz_hareket (PersonelID) VALUES ('0000012345')"));
        QVERIFY(tdb.runSql("CREATE TABLE cihaz_personel (id int(11) unsigned NOT NULL auto_increment, PersonelNo "
                           "int(11) NOT NULL default '0', PRIMARY KEY (id)) ENGINE=InnoDB"));
        QVERIFY(tdb.runSql("CREATE TABLE cihaz_parmakizi (id int(11) unsigned NOT NULL auto_increment, PersonelID "
                           "int(11) NOT NULL default '0', PRIMARY KEY (id)) ENGINE=InnoDB"));

        Tdatalar datalar;
        datalar.setBaglantiAyarlari(tdb.settings());
        QString hata;
        QVERIFY2(datalar.Baglan(&hata), qPrintable(hata));
        {
        const QSqlDatabase db = datalar.Baglanti();
        // The existing row gets 1 for both new columns.
        QCOMPARE(Db::scalar(db, "select concat(AktarimdaGoster, '/', CihazTipi) from cihaz_liste where cihazno = 7")
                     .toString(),
                 QString("1/1"));
        QCOMPARE(kolonTipi(db, "cihaz_hareket", "PersonelID"), QString("char(20)"));
        // Widening char(10) to char(20) keeps the stored value.
        QCOMPARE(Db::scalar(db, "select PersonelID from cihaz_hareket").toString(), QString("0000012345"));
        QCOMPARE(kolonTipi(db, "cihaz_personel", "PersonelNo"), QString("bigint(20)"));
        QCOMPARE(kolonTipi(db, "cihaz_personel", "GrupNo"), QString("smallint(6)"));
        QCOMPARE(kolonTipi(db, "cihaz_parmakizi", "ParmakTip"), QString("tinyint(4)"));
        QCOMPARE(kolonTipi(db, "cihaz_parmakizi", "PersonelNo"), QString("int(11)"));
        // Tables that were absent are created, so the count matches the full list.
        QCOMPARE(tablolar(db).size(), Tdatalar::TerminalTablolari.size());
        }

        // After reconnecting, the upgrade is not run again, which the zero DDL count proves.
        datalar.BaglantiyiKes();
        QVERIFY(datalar.Baglan());
        QCOMPARE(ddlSayisi(datalar.Baglanti()), 0);
    }

    // A name carrying a statement, a blank or nothing must be refused.
    void gecersizVeritabaniAdiOlusturulmaz_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::newRow("statement in the name") << "rlx`; DROP DATABASE mysql; --";
        QTest::newRow("blank") << "rl x";
        QTest::newRow("empty") << "";
    }
    void gecersizVeritabaniAdiOlusturulmaz()
    {
        QFETCH(QString, ad);
        DbSettings ayar = TestDatabase::serverSettings();
        ayar.database = ad;
        Tdatalar datalar;
        datalar.setBaglantiAyarlari(ayar);
        QString hata;
        QVERIFY(!datalar.VeriTabaniOlustur(&hata));
        QVERIFY(!datalar.Bagli());
        QVERIFY(hata.contains("geçersiz"));
        // The second connection is not even registered, so the name is checked before any
        // connection is made.
        QVERIFY(QSqlDatabase::contains(Tdatalar::Bag2Adi) == false); // not even connected
    }

    // Both calls fail, and neither error text may contain the password.
    void sifreHataMetnindeYok()
    {
        DbSettings ayar = TestDatabase::serverSettings();
        ayar.database = "rl_yok";
        ayar.password = "Gizli-Sifre-846";
        Tdatalar datalar;
        datalar.setBaglantiAyarlari(ayar);
        QString hata1, hata2;
        QVERIFY(!datalar.Baglan(&hata1));
        QVERIFY(!datalar.VeriTabaniOlustur(&hata2));
        QVERIFY(!hata1.isEmpty());
        QVERIFY(!hata1.contains(ayar.password));
        QVERIFY(!hata2.contains(ayar.password));
    }

    // A server major version of 4 uses TYPE, while 5 and later use ENGINE.
    void motorKelimesi_data()
    {
        QTest::addColumn<int>("surum");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("4") << 4 << "TYPE";
        QTest::newRow("5") << 5 << "ENGINE";
        QTest::newRow("10") << 10 << "ENGINE";
    }
    void motorKelimesi()
    {
        QFETCH(int, surum);
        QFETCH(QString, beklenen);
        QCOMPARE(Tdatalar::MotorKelimesiFor(surum), beklenen);
    }

    // Ethernet gives IP and port with a trailing space, serial gives machine number, "Com" plus
    // portno and baud rate, and USB returns no value.
    void baglantiBilgisi_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("beklenen"); // null: unchanged
        QTest::newRow("ethernet") << 1 << "IP 10.0.0.5 / Port: 4370 ";
        QTest::newRow("serial") << 2 << "Mak.No: 3 / Port: Com4 / Baudrate: 9600";
        QTest::newRow("usb keeps its text") << 3 << QString();
    }
    void baglantiBilgisi()
    {
        QFETCH(int, tip);
        QFETCH(QString, beklenen);
        CihazKaydi c;
        c.baglantitipi = tip;
        c.ipadres = "10.0.0.5";
        c.ipport = 4370;
        c.makineno = 3;
        c.portno = 4;
        c.baudrate = 9600;
        const std::optional<QString> metin = Tdatalar::BaglantiBilgisi(c);
        // A value is returned exactly when a text is expected.
        QCOMPARE(metin.has_value(), !beklenen.isNull());
        if (metin)
            QCOMPARE(*metin, beklenen);
    }
};

// Runs with a core application only, since no widget is made.
QTEST_GUILESS_MAIN(TestDatalar)
#include "tst_datalar.moc"
