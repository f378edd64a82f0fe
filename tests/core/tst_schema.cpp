/*
 * Qt Test suite for the schema routine Guncelle. It checks that Guncelle builds a database
 * matching the TabloKatalogu catalogue, runs version steps by comparing stored version numbers,
 * honours module switches, upgrades an old hand-built schema and does nothing when run again. One
 * shared TestDatabase is created in initTestCase and updated twice with every module on. The slots
 * run in declaration order and several of them change that database and put it back, so later
 * slots depend on the state earlier ones leave. "Nothing happened" is measured with the server's
 * session status counters read before and after a run. Structure is read from information_schema
 * and SHOW COLUMNS.
 */
#include "core/TabloKatalogu.h"
#include "core/VeritabaniGuncelle.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>

using namespace TabloKatalogu;

namespace {

// Statement counters of this connection: a run that changes nothing leaves them as they were.
struct Sayaclar {
    // Counter values keyed by upper-cased variable name; a name the server did not return reads as
    // 0 through QMap::value.
    QMap<QString, qint64> degerler;
    // Reads the counters on this same connection, so only this session's statements are counted.
    // The SELECT itself counts as none of the listed commands, so reading does not disturb the
    // values.
    static Sayaclar oku(QSqlDatabase db)
    {
        Sayaclar s;
        QSqlQuery r;
        // If the query fails, r yields no rows and degerler stays empty; secondRunChangesNothing
        // checks for that case.
        Db::exec(db,
                 QStringLiteral("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN "
                                "('COM_CREATE_TABLE','COM_ALTER_TABLE','COM_DROP_TABLE','COM_CREATE_INDEX','COM_INSERT','COM_UPDATE',"
                                "'COM_DELETE','COM_REPAIR')"),
                 {}, nullptr, &r);
        // Names are upper-cased so that fark's upper-case literals find them whatever case the
        // server returns.
        while (r.next())
            s.degerler.insert(r.value(0).toString().toUpper(), r.value(1).toLongLong());
        return s;
    }
    // Returns sonra minus this snapshot for one counter; e.g. COM_INSERT 40 before and 40 after
    // gives 0, and a name missing from both also gives 0.
    qint64 fark(const Sayaclar &sonra, const char *ad) const
    {
        return sonra.degerler.value(QString::fromLatin1(ad)) - degerler.value(QString::fromLatin1(ad));
    }
};

// Counts matching tables in the current schema only; the name is lower-cased before comparing,
// unlike sutunTipi, which passes its names as given.
bool tabloVar(QSqlDatabase db, const QString &t)
{
    return Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                      {t.toLower()})
               .toInt() > 0;
}

// Column names in table order, as SHOW COLUMNS lists them. The table name is put into the
// statement text, not bound.
QStringList sutunlar(QSqlDatabase db, const QString &t)
{
    QStringList l;
    QSqlQuery r;
    Db::exec(db, QStringLiteral("SHOW COLUMNS FROM `%1`").arg(t), {}, nullptr, &r);
    while (r.next())
        l << r.value(0).toString();
    return l;
}

// Returns the full COLUMN_TYPE text such as int(11), which the upgrade test compares as a string.
QString sutunTipi(QSqlDatabase db, const QString &t, const QString &s)
{
    return Db::scalar(db,
                      QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                      {t, s})
        .toString();
}

// Returns every versiyon row in ID order, so tests can see duplicates and which row came first,
// not just one value.
QStringList versiyonlar(QSqlDatabase db)
{
    QStringList l;
    QSqlQuery r;
    Db::exec(db, QStringLiteral("SELECT DegerSTR FROM genel_ayarlar WHERE Alan = 'versiyon' ORDER BY ID"), {}, nullptr, &r);
    while (r.next())
        l << r.value(0).toString();
    return l;
}

// Runs Guncelle and passes on its result. When hatalar is given it is overwritten with this run's
// errors; otherwise the errors are only printed as a warning and cannot fail the test.
bool calistir(QSqlDatabase db, const GuncelleSecenekleri &s, QStringList *hatalar = nullptr)
{
    QStringList h;
    const bool ok = Guncelle(db, s, &h);
    if (hatalar)
        *hatalar = h;
    else if (!h.isEmpty())
        qWarning() << h;
    return ok;
}

// Sets only the yemekhane and access flags; every other option keeps its default.
GuncelleSecenekleri tumModuller()
{
    GuncelleSecenekleri s;
    s.yemekhane = true;
    s.access = true;
    return s;
}

} // namespace

// The slots share m_db, and their order matters: for example, failedStepIsRetried and
// repairKeepsVersion start from the newest version left by versionSteps.
class TestSchema : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr; // initial database + the schema step with every module

private slots:
    void initTestCase()
    {
        // Each check below is required before any slot uses the database; a failed QVERIFY here
        // skips the whole suite.
        m_db = new TestDatabase(TestDatabase::InitialOnly);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QStringList hatalar;
        // The first run must succeed and report no error lines; hatalar is refilled by the second
        // run below.
        QVERIFY(calistir(m_db->db(), tumModuller(), &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));
        // The cafeteria archives follow their live tables at the next connect.
        QVERIFY(calistir(m_db->db(), tumModuller(), &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { delete m_db; }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("kayitli");
        QTest::addColumn<QString>("esik");
        QTest::addColumn<int>("onceki");
        QTest::addColumn<int>("beklenen");
        QTest::newRow("below") << "1.0.0.3" << "1.0.0.4" << 0 << 7;
        QTest::newRow("equal") << "1.0.0.4" << "1.0.0.4" << 0 << 0;
        QTest::newRow("numbers not text") << "1.0.0.10" << "1.0.0.8" << 0 << 0;
        QTest::newRow("short counts as zeros") << "1.0" << "1.0.0.4" << 0 << 7;
        QTest::newRow("higher first piece") << "2" << "1.0.0.8" << 0 << 0;
        QTest::newRow("unreadable") << "abc" << "1.0.0.4" << 0 << 7;
        QTest::newRow("earlier answer kept") << "1.0.0.3" << "1.0.0.8" << 2 << 2;
    }
    void versionNumbers()
    {
        QFETCH(QString, kayitli);
        QFETCH(QString, esik);
        QFETCH(int, onceki);
        QFETCH(int, beklenen);
        // The 7 is the step number returned when the stored version is below the threshold.
        QCOMPARE(VersiyonKarsilastir(kayitli, esik, 7, onceki), beklenen);
    }

    // "_" in a name is a character, not a pattern; case does not matter.
    void existenceTests_data()
    {
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<bool>("tabloVar");
        QTest::addColumn<bool>("alanVar");
        QTest::newRow("present") << "cihaz_hareket" << "PersonelID" << true << true;
        QTest::newRow("other case") << "Cihaz_Hareket" << "personelid" << true << true;
        QTest::newRow("underscore in a table name") << "tablo_x" << "alan1x" << false << false;
        QTest::newRow("underscore in a column name") << "tablo1x" << "alan_x" << true << false;
        QTest::newRow("missing column") << "cihaz_hareket" << "Yok" << true << false;
    }
    void existenceTests()
    {
        QFETCH(QString, tablo);
        QFETCH(QString, alan);
        QFETCH(bool, tabloVar);
        QFETCH(bool, alanVar);
        // tablo1x with alan1x is the near miss for the underscore rows. If "_" were a LIKE
        // wildcard, "tablo_x" would match tablo1x and "alan_x" would match alan1x; both are
        // expected false.
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS tablo1x (alan1x int)")));
        QCOMPARE(TabloVar(m_db->db(), tablo), tabloVar);
        QCOMPARE(AlanVar(m_db->db(), tablo, alan), alanVar);
        // With this database's own name passed explicitly, the answer must equal the one for the
        // current schema.
        QCOMPARE(TabloVar(m_db->db(), tablo, m_db->name()), tabloVar);
        // A database that does not exist gives false even for a table name present in the current
        // schema.
        QCOMPARE(TabloVar(m_db->db(), QStringLiteral("transfertable"), QStringLiteral("yok_boyle_bir_veritabani")), false);
        // Drops the helper table after each row so the shared database keeps no table outside the
        // catalogue; IF NOT EXISTS above lets every row recreate it.
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("DROP TABLE tablo1x")));
    }

    // Every table of the catalogue exists with exactly its columns, types, nulls and defaults.
    void freshDatabaseMatchesCatalogue_data()
    {
        QTest::addColumn<QString>("tablo");
        // One data row per catalogue table, named after the table, so a mismatch reports which
        // table failed.
        for (const Tablo &t : Tablolar())
            QTest::newRow(qPrintable(t.ad)) << t.ad;
    }
    void freshDatabaseMatchesCatalogue()
    {
        QFETCH(QString, tablo);
        // Bul must find every name, since the row came from Tablolar itself.
        const Tablo *t = Bul(tablo);
        QVERIFY(t);
        QSqlQuery r;
        QString hata;
        // SHOW COLUMNS returns Field, Type, Null, Key, Default, Extra; indexes 0, 1, 2, 4 and 5
        // are used, so keys are not compared here.
        QVERIFY2(Db::exec(m_db->db(), QStringLiteral("SHOW COLUMNS FROM `%1`").arg(tablo), {}, &hata, &r), qPrintable(hata));
        QStringList gercek, beklenen;
        while (r.next()) {
            // A NULL default prints as NULL and any other default goes in brackets, so an
            // empty-string default prints [] and stays distinct from NULL.
            const QVariant d = r.value(4);
            gercek << QStringLiteral("%1 %2 null=%3 default=%4 %5")
                          .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                               d.isNull() ? QStringLiteral("NULL") : QLatin1Char('[') + d.toString() + QLatin1Char(']'), r.value(5).toString());
        }
        // Copied so the access columns can be appended without touching the catalogue entry.
        QList<Sutun> katalog = t->sutunlar;
        // Columns that the access-control module adds to a base table.
        if (tablo == QLatin1String("yetki_program"))
            katalog << Sutun{QStringLiteral("MolaYetkilendirme"), QStringLiteral("tinyint(4)"), true, QStringLiteral("0"), false}
                    << Sutun{QStringLiteral("ZiyaretciTakip"), QStringLiteral("tinyint(4)"), true, QStringLiteral("0"), false};
        for (const Sutun &s : std::as_const(katalog)) {
            // Builds the same text from the catalogue.
            // Sutun{"ZiyaretciTakip","tinyint(4)",true,"0",false} becomes "ZiyaretciTakip
            // tinyint(4) null=YES default=[0] " with an empty Extra, which must match the server's
            // row exactly.
            beklenen << QStringLiteral("%1 %2 null=%3 default=%4 %5")
                            .arg(s.ad, s.tip, s.bosOlabilir ? QStringLiteral("YES") : QStringLiteral("NO"),
                                 s.varsayilan ? QLatin1Char('[') + *s.varsayilan + QLatin1Char(']') : QStringLiteral("NULL"),
                                 s.otomatikArtan ? QStringLiteral("auto_increment") : QString());
        }
        // Comparing whole lists also checks column order, not just membership.
        QCOMPARE(gercek, beklenen);
        // Every catalogue table must use the InnoDB engine.
        QCOMPARE(Db::scalar(m_db->db(),
                            QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                            {tablo})
                     .toString(),
                 QStringLiteral("InnoDB"));
    }

    // After two full runs in initTestCase, each seed row must exist exactly once: 10 rows in
    // ogrenim_durumlari, one row for each of the two genel_ayarlar settings, and a single versiyon
    // row.
    void seedRowsOnce()
    {
        QSqlDatabase db = m_db->db();
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ogrenim_durumlari")).toInt(), 10);
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT Adi FROM ogrenim_durumlari WHERE id = 10")).toString(), QStringLiteral("İlköğretim"));
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT SiraNo FROM ogrenim_durumlari WHERE Adi = 'Okur Yazar'")).toInt(), 52);
        for (const char *alan : {"FazlaMesaiPlanlari", "TransferCihazFiltreTip"})
            QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM genel_ayarlar WHERE Alan = ? AND DegerInt = 0"), {QString::fromLatin1(alan)}).toInt(), 1);
        QCOMPARE(versiyonlar(db), QStringList{QString::fromLatin1(EnYeniVersiyon)});
        // A new terminal row takes the defaults the terminal screens rely on.
        QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO cihazlar () VALUES ()")));
        QSqlQuery r;
        QVERIFY(Db::exec(db, QStringLiteral("SELECT CihazNo, IpAdres, IPPort, TransferDurumu FROM cihazlar ORDER BY id DESC LIMIT 1"), {}, nullptr, &r));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
        QCOMPARE(r.value(1).toString(), QStringLiteral("192.168.1.201"));
        QCOMPARE(r.value(2).toInt(), 5005);
        QCOMPARE(r.value(3).toInt(), 0);
        // Removes the rows again so the shared database keeps no terminal rows for later slots.
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM cihazlar")));
    }

    // A third full run, after initTestCase's two, must issue no create, alter, drop, index,
    // insert, update, delete or repair statement.
    void secondRunChangesNothing()
    {
        const Sayaclar once = Sayaclar::oku(m_db->db());
        QStringList hatalar;
        QVERIFY(calistir(m_db->db(), tumModuller(), &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));
        const Sayaclar sonra = Sayaclar::oku(m_db->db());
        // Guards against a failed counter read: with an empty map every fark would be 0 and the
        // test would pass without checking anything.
        QVERIFY(!once.degerler.isEmpty());
        for (const char *ad : {"COM_CREATE_TABLE", "COM_ALTER_TABLE", "COM_DROP_TABLE", "COM_CREATE_INDEX", "COM_INSERT", "COM_UPDATE", "COM_DELETE",
                               "COM_REPAIR"})
            QVERIFY2(once.fark(sonra, ad) == 0, ad);
    }

    // Which version steps run for a stored version, and what is left afterwards.
    void versionSteps_data()
    {
        QTest::addColumn<QStringList>("kayitli");      // versiyon rows before, in ID order
        QTest::addColumn<bool>("raporlarOlusur");      // step 2 ran
        QTest::addColumn<bool>("tamponOlusur");        // step 5 ran
        QTest::addColumn<QStringList>("beklenen");
        const QStringList enYeni{QString::fromLatin1(EnYeniVersiyon)};
        // Rows with no version row, an old version, a short version or an unreadable one all run
        // both steps and end at the newest version.
        QTest::newRow("no version") << QStringList() << true << true << enYeni;
        QTest::newRow("old") << QStringList{"1.0.0.3"} << true << true << enYeni;
        QTest::newRow("short old") << QStringList{"1.0"} << true << true << enYeni;
        QTest::newRow("unreadable") << QStringList{"sürüm yok"} << true << true << enYeni;
        QTest::newRow("1.0.0.5 runs 4 and 5") << QStringList{"1.0.0.5"} << false << true << enYeni;
        QTest::newRow("1.0.0.7 runs 5") << QStringList{"1.0.0.7"} << false << true << enYeni;
        QTest::newRow("newest") << enYeni << false << false << enYeni;
        // A newer program's database keeps its version: nothing is stepped back.
        QTest::newRow("newer") << QStringList{"1.0.0.10"} << false << false << QStringList{"1.0.0.10"};
        QTest::newRow("two rows, first counts") << QStringList{"1.0.0.4", "1.0.0.1"} << false << true << enYeni;
    }
    void versionSteps()
    {
        QFETCH(QStringList, kayitli);
        QFETCH(bool, raporlarOlusur);
        QFETCH(bool, tamponOlusur);
        QFETCH(QStringList, beklenen);
        QSqlDatabase db = m_db->db();
        // Removes the tables that steps 2 and 5 create, so their presence afterwards shows which
        // step ran.
        QVERIFY(Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS zamanlanmis_raporlar, ozelplantampon")));
        // Clears all versiyon rows before inserting the row's list; an empty list leaves the table
        // with no version at all.
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM genel_ayarlar WHERE Alan = 'versiyon'")));
        for (const QString &v : kayitli)
            QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO genel_ayarlar (Alan, DegerSTR, DegerInt) VALUES ('versiyon', ?, 0)"), {v}));

        QStringList hatalar;
        QVERIFY(calistir(db, tumModuller(), &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));
        QCOMPARE(versiyonlar(db), beklenen);
        QCOMPARE(tabloVar(db, QStringLiteral("zamanlanmis_raporlar")), raporlarOlusur);
        QCOMPARE(tabloVar(db, QStringLiteral("ozelplantampon")), tamponOlusur);

        // A second connect runs no step.
        const Sayaclar once = Sayaclar::oku(db);
        QVERIFY(calistir(db, tumModuller()));
        const Sayaclar sonra = Sayaclar::oku(db);
        // Zero creates, inserts and deletes together mean the second run started no step and did
        // not rewrite the version row.
        QCOMPARE(once.fark(sonra, "COM_CREATE_TABLE") + once.fark(sonra, "COM_INSERT") + once.fark(sonra, "COM_DELETE"), 0);
        QCOMPARE(versiyonlar(db), beklenen);
    }

    // A step that fails leaves the version where it was; the next connect tries again.
    void failedStepIsRetried()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS ozelplantampon")));
        // Step 4 cannot add columns to a view that stands where the terminal table should be.
        QVERIFY(Db::exec(db, QStringLiteral("RENAME TABLE cihazlar TO cihazlar_gercek")));
        QVERIFY(Db::exec(db, QStringLiteral("CREATE VIEW cihazlar AS SELECT id, CihazNo FROM cihazlar_gercek")));
        QVERIFY(Db::exec(db, QStringLiteral("UPDATE genel_ayarlar SET DegerSTR = '1.0.0.5' WHERE Alan = 'versiyon'")));

        QStringList hatalar;
        // Guncelle still returns true after a failed step; the failure shows only in hatalar.
        QVERIFY(calistir(db, tumModuller(), &hatalar));
        QVERIFY(!hatalar.isEmpty());
        QVERIFY2(hatalar.first().startsWith(QStringLiteral("SQL Komut Hatası : ")), qPrintable(hatalar.first()));
        QCOMPARE(versiyonlar(db), QStringList{"1.0.0.5"});
        QVERIFY(!tabloVar(db, QStringLiteral("ozelplantampon")));

        // Restores the real table under its own name before the retry.
        QVERIFY(Db::exec(db, QStringLiteral("DROP VIEW cihazlar")));
        QVERIFY(Db::exec(db, QStringLiteral("RENAME TABLE cihazlar_gercek TO cihazlar")));
        QVERIFY(calistir(db, tumModuller(), &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));
        QCOMPARE(versiyonlar(db), QStringList{QString::fromLatin1(EnYeniVersiyon)});
        QVERIFY(tabloVar(db, QStringLiteral("ozelplantampon")));
    }

    void repairKeepsVersion()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS ozelplantampon")));
        QVERIFY(Db::exec(db, QStringLiteral("UPDATE genel_ayarlar SET DegerSTR = '1.0.0.7' WHERE Alan = 'versiyon'")));
        // Counted before the run, so the expected COM_REPAIR count is one repair per table that
        // exists at that moment.
        const int tabloSayisi = Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")).toInt();

        GuncelleSecenekleri s = tumModuller();
        // veritabaniTamir turns the run into a repair run: tables are repaired, while the pending
        // version steps wait.
        s.veritabaniTamir = true;
        const Sayaclar once = Sayaclar::oku(db);
        QVERIFY(calistir(db, s));
        const Sayaclar sonra = Sayaclar::oku(db);
        // E.g. with 60 tables in the schema, COM_REPAIR must rise by exactly 60.
        QCOMPARE(once.fark(sonra, "COM_REPAIR"), qint64(tabloSayisi));
        QCOMPARE(versiyonlar(db), QStringList{"1.0.0.7"});
        QVERIFY(!tabloVar(db, QStringLiteral("ozelplantampon")));

        // The next normal connect runs what is pending.
        QVERIFY(calistir(db, tumModuller()));
        QCOMPARE(versiyonlar(db), QStringList{QString::fromLatin1(EnYeniVersiyon)});
        QVERIFY(tabloVar(db, QStringLiteral("ozelplantampon")));
    }

    void moduleSwitches()
    {
        // A separate database, so switching modules does not disturb the shared one.
        TestDatabase t(TestDatabase::InitialOnly, QStringLiteral("moduller"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QSqlDatabase db = t.db();
        // With all options off, yemekhane_hareket_logs is still created, while the module tables
        // and kartlar are not.
        QVERIFY(calistir(db, {}));
        QVERIFY(tabloVar(db, QStringLiteral("yemekhane_hareket_logs")));
        for (const char *ad : {"yemekhanecihazlar", "yemekhareket", "silinen_yemekhareket", "access_cihazlar", "kartlar"})
            QVERIFY2(!tabloVar(db, QString::fromLatin1(ad)), ad);

        GuncelleSecenekleri yemek;
        yemek.yemekhane = true;
        // The first yemekhane run creates the live table; the archive table appears only on the
        // following run.
        QVERIFY(calistir(db, yemek));
        QVERIFY(tabloVar(db, QStringLiteral("yemekhareket")));
        QVERIFY(!tabloVar(db, QStringLiteral("silinen_yemekhareket")));
        QVERIFY(calistir(db, yemek));
        QVERIFY(tabloVar(db, QStringLiteral("silinen_yemekhareket")));
        // The archive has no secondary key of its live table, only one on the person, which a
        // restore and a purge read by.
        QCOMPARE(queryRows(db, QStringLiteral("SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
                                              "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                              "AND TABLE_NAME = 'silinen_yemekhareket' GROUP BY INDEX_NAME "
                                              "ORDER BY INDEX_NAME")),
                 (QStringList{QStringLiteral("PersonelId PersonelId"), QStringLiteral("PRIMARY id")}));
        // Switching the module off leaves its tables in place.
        QVERIFY(calistir(db, {}));
        // A run with the module off must not drop a table the module created.
        QVERIFY(tabloVar(db, QStringLiteral("yemekhareket")));

        GuncelleSecenekleri kapi;
        kapi.access = true;
        QVERIFY(calistir(db, kapi));
        // The access module alone gives access_kapi_gruplari three columns; dolulukKontrol appends
        // two more at the end.
        QCOMPARE(sutunlar(db, QStringLiteral("access_kapi_gruplari")), (QStringList{"id", "KapiAdi", "Antipassback"}));
        QVERIFY(sutunlar(db, QStringLiteral("yetki_program")).contains(QStringLiteral("ZiyaretciTakip")));
        for (const char *ad : {"access_hareketler", "silinen_access_hareketler", "access_ozel_izinler", "ziyaretler", "kartlar"})
            QVERIFY2(tabloVar(db, QString::fromLatin1(ad)), ad);
        kapi.dolulukKontrol = true;
        QVERIFY(calistir(db, kapi));
        QCOMPARE(sutunlar(db, QStringLiteral("access_kapi_gruplari")), (QStringList{"id", "KapiAdi", "Antipassback", "DolulukKontrol", "DoluMu"}));
    }

    // A database from before the later steps: columns are added, widened and renamed with their data kept.
    void olderDatabaseIsUpgraded()
    {
        // Empty has no tables at all; without genel_ayarlar Guncelle must return false and report
        // why.
        TestDatabase t(TestDatabase::Empty, QStringLiteral("eski"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QSqlDatabase db = t.db();
        QStringList hatalar;
        QVERIFY2(!Guncelle(db, {}, &hatalar), "no genel_ayarlar: the connect must stop");
        QVERIFY(!hatalar.isEmpty());

        const char *eski[] = {
            "CREATE TABLE genel_ayarlar (ID int(11) unsigned NOT NULL auto_increment, Alan varchar(50), DegerSTR varchar(50), DegerInt int(11), "
            "PRIMARY KEY (ID)) ENGINE=MyISAM",
            "INSERT INTO genel_ayarlar (Alan, DegerSTR, DegerInt) VALUES ('versiyon', '1.0.0.4', 0)",
            "CREATE TABLE personel (ID int(11) unsigned NOT NULL auto_increment, KartNo varchar(20) default '', KartNo2 varchar(20), "
            "Adi varchar(20), PRIMARY KEY (ID))",
            "CREATE TABLE hareketler (id int(11) unsigned NOT NULL auto_increment, PersonelID int(11) unsigned NOT NULL default '0', "
            "Tarih date NOT NULL default '0000-00-00', GirisSaat time, GirisCihazID tinyint(4) default '0', GirisMudahale tinyint(4) default '0', "
            "CikisSaat time, CikisCihazID tinyint(4) default '0', CikisMudahale tinyint(4) default '0', NedenKodu int(11) default '0', PRIMARY KEY (id))",
            "INSERT INTO hareketler (PersonelID, Tarih, GirisSaat, GirisCihazID, GirisMudahale) VALUES (7, '2026-11-02', '08:00:00', 3, 5)",
            "CREATE TABLE personel_izin_haklari (id int(11) unsigned NOT NULL auto_increment, PersonelID int(11) unsigned NOT NULL default '0', "
            "Tarih date NOT NULL default '0000-00-00', Miktar tinyint(4) default '0', Devir tinyint(4) default '0', Toplam tinyint(4) default '0', "
            "Kullanilan tinyint(4) default '0', Kalan tinyint(4) default '0', PRIMARY KEY (id))",
            "CREATE TABLE transfertable (id int(11) unsigned NOT NULL auto_increment, KartNo char(20), Tarih char(10), Saat char(10), "
            "CihazNo char(10), GCDurum char(5), NedenKodu char(5) default '0', HataNo tinyint(4), PRIMARY KEY (id), "
            "KEY TarihSaat (Tarih, Saat))",
            "INSERT INTO transfertable (KartNo, Tarih, Saat) VALUES ('000007', '2026/11/02', '08:00')",
            "CREATE TABLE cihaz_parmakizi (id int(11) unsigned NOT NULL auto_increment, PersonelID int(11) NOT NULL default '0', "
            "ParmakNo tinyint(4) default '0', Parmakizi blob, PRIMARY KEY (id))",
            "CREATE TABLE kullanicilar (id int(11) unsigned NOT NULL auto_increment, Adi varchar(20), Parola varchar(20), PRIMARY KEY (id))",
            "CREATE TABLE access_ozel_izinler (id int(11) unsigned NOT NULL auto_increment, PersonelID int(11) unsigned NOT NULL default '0', "
            "Tarih date NOT NULL default '0000-00-00', BaslaSaat time default '00:00:00', PRIMARY KEY (id))",
            "INSERT INTO access_ozel_izinler (PersonelID, Tarih) VALUES (7, '2026-11-03')",
        };
        // Each statement is its own failure message, so a broken statement names itself.
        for (const char *sql : eski)
            QVERIFY2(Db::exec(db, QString::fromLatin1(sql)), sql);

        GuncelleSecenekleri s;
        s.access = true;
        hatalar.clear();
        QVERIFY(Guncelle(db, s, &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));

        // Expected types after the run: tinyint(4) columns widened to int(11) or smallint(6),
        // blobs enlarged, Parola widened to varchar(255), and new columns added.
        const QList<std::tuple<const char *, const char *, const char *>> tipler = {
            {"hareketler", "GirisMudahale", "int(11)"},     {"hareketler", "CikisMudahale", "int(11)"},
            {"hareketler", "GirisCihazID", "int(11)"},      {"hareketler", "GirisTipi", "tinyint(4)"},
            {"personel_izin_haklari", "Devir", "smallint(6)"}, {"transfertable", "NedenKodu", "char(20)"},
            {"transfertable", "OnayTipi", "tinyint(4)"},    {"cihaz_parmakizi", "Parmakizi", "longblob"},
            {"cihaz_parmakizi", "PersonelNo", "int(11)"},   {"personel", "Resim", "mediumblob"},
            {"personel", "IBAN", "varchar(34)"},            {"kullanicilar", "Parola", "varchar(255)"},
        };
        // On a mismatch the message shows the type actually found.
        for (const auto &[tablo, sutun, tip] : tipler)
            QVERIFY2(sutunTipi(db, QString::fromLatin1(tablo), QString::fromLatin1(sutun)) == QString::fromLatin1(tip),
                     qPrintable(QStringLiteral("%1.%2 is %3").arg(tablo, sutun, sutunTipi(db, QString::fromLatin1(tablo), QString::fromLatin1(sutun)))));
        // ParmakTip must sit between ParmakNo and Parmakizi, and PersonelNo at the end.
        QCOMPARE(sutunlar(db, QStringLiteral("cihaz_parmakizi")), (QStringList{"id", "PersonelID", "ParmakNo", "ParmakTip", "Parmakizi", "PersonelNo"}));
        // Resim came with the version step, so KanGrubu and AzamiHak went to the end; the data stayed.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT GirisMudahale FROM hareketler WHERE PersonelID = 7")).toInt(), 5);
        // 300 and 1200 are outside tinyint(4)'s -128..127, so a sum of 1500 read back proves both
        // columns were widened rather than clamped.
        QVERIFY(Db::exec(db, QStringLiteral("UPDATE hareketler SET GirisMudahale = 300, CikisCihazID = 1200")));
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT GirisMudahale + CikisCihazID FROM hareketler")).toInt(), 1500);
        // 200 is above tinyint(4)'s maximum of 127 but within smallint(6).
        QVERIFY(Db::exec(db, QStringLiteral("UPDATE personel_izin_haklari SET Devir = 200")));
        // The old Tarih value is now read as Tarihinden, so the column was renamed with its data;
        // Tarihine is added beside it.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT Tarihinden FROM access_ozel_izinler WHERE PersonelID = 7")).toDate(), QDate(2026, 11, 3));
        QVERIFY(sutunlar(db, QStringLiteral("access_ozel_izinler")).contains(QStringLiteral("Tarihine")));
        // The searched columns got their indexes.
        for (const auto &[tablo, sutun] : {std::pair{"hareketler", "PersonelID"}, {"personel", "KartNo"}, {"personel", "KartNo2"},
                                           {"personel_izin_haklari", "PersonelID"}, {"personelekgelirler", "PersonelId"}})
            QVERIFY2(Db::scalar(db,
                                QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                               "AND TABLE_NAME = ? AND COLUMN_NAME = ? AND SEQ_IN_INDEX = 1"),
                                {QString::fromLatin1(tablo), QString::fromLatin1(sutun)})
                             .toInt() == 1,
                     sutun);
        // The transfer table's date-and-time key of earlier versions is gone (nothing reads by it, and
        // it cost every row written and deleted); its rows stay.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                               "AND TABLE_NAME = 'transfertable' AND INDEX_NAME <> 'PRIMARY'"))
                     .toInt(),
                 0);
        // Dropping the key kept the row inserted into the old transfertable.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM transfertable WHERE KartNo = '000007'")).toInt(), 1);
        QCOMPARE(versiyonlar(db), QStringList{QString::fromLatin1(EnYeniVersiyon)});
        // New tables are InnoDB.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'cihazlar'")).toString(),
                 QStringLiteral("InnoDB"));

        // A repeated run on the upgraded database must issue no ALTER TABLE or CREATE TABLE.
        const Sayaclar once = Sayaclar::oku(db);
        QVERIFY(Guncelle(db, s, &hatalar));
        const Sayaclar sonra = Sayaclar::oku(db);
        QCOMPARE(once.fark(sonra, "COM_ALTER_TABLE") + once.fark(sonra, "COM_CREATE_TABLE"), 0);
    }

    // The fixture that the other test programs use has what the program has after its first logins.
    void testFixtureRunsSchemaStep()
    {
        // The Initial mode, unlike InitialOnly, already ran the schema step when the fixture was
        // made, so the newest version and the module tables must already be there.
        TestDatabase t(TestDatabase::Initial, QStringLiteral("fikstur"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QCOMPARE(versiyonlar(t.db()), QStringList{QString::fromLatin1(EnYeniVersiyon)});
        for (const char *ad : {"personelekgelirler", "ozelplantampon", "yemekhareket", "silinen_yemekhareket", "access_hareketler"})
            QVERIFY2(tabloVar(t.db(), QString::fromLatin1(ad)), ad);
    }

    // `./dev run` loads the initial and the demo database into one fresh database.
    void demoDatabaseLoads()
    {
        TestDatabase t(TestDatabase::InitialOnly, QStringLiteral("demo"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QString hata;
        // The demo script is loaded from the source tree through sourcePath; hata carries the
        // reason if it fails.
        QVERIFY2(t.runScript(sourcePath(QStringLiteral("data/demo.sql")), &hata), qPrintable(hata));
        QSqlDatabase db = t.db();
        QStringList hatalar;
        // The schema run after the demo data must succeed with no error lines.
        QVERIFY(Guncelle(db, {}, &hatalar));
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join(QLatin1Char('\n'))));

        // At least 45 people have a non-empty card number.
        QVERIFY(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM personel WHERE KartNo <> ''")).toInt() >= 45);
        // With no duplicated card number the GROUP BY query returns no row, so scalar yields an
        // empty QVariant.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM personel GROUP BY KartNo HAVING COUNT(*) > 1")), QVariant());
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(IpAdres, ':', IPPort) ORDER BY CihazNo) FROM cihazlar")).toString(),
                 QStringLiteral("127.0.0.1:47101,127.0.0.1:47102"));
        // cihaz_liste, read with lower-case column names, must list the same terminals in the same
        // order as cihazlar.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ipadres, ':', ipport) ORDER BY cihazno) FROM cihaz_liste")).toString(),
                 QStringLiteral("127.0.0.1:47101,127.0.0.1:47102"));
        QVERIFY(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM hareketler WHERE Tarih BETWEEN '2026-11-01' AND '2026-11-30'")).toInt() > 500);
        // Every movement belongs to a person, and every person's work group and wage exist.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM hareketler h LEFT JOIN personel p ON p.ID = h.PersonelID WHERE p.ID IS NULL")).toInt(), 0);
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM personel p LEFT JOIN puantajgruplari g ON g.id = p.HesapGrupKodu WHERE g.id IS NULL")).toInt(), 0);
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM personel p WHERE NOT EXISTS (SELECT 1 FROM personel_ucretleri u WHERE u.PersonelID = p.ID)")).toInt(), 0);
        // Each listed table must hold at least one demo row.
        for (const char *ad : {"planlar", "gunluk_hesap_bordrolar", "gunluk_mola", "gunluk_ceza", "tatiller", "nedenkodlari", "personelizin", "grupozelplanlari"})
            QVERIFY2(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QString::fromLatin1(ad))).toInt() > 0, ad);
    }
};

// Builds main without a GUI application; the .moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
