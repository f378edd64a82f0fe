#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>

class TestDatabaseLayer : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;

private slots:
    void initTestCase()
    {
        m_db = new TestDatabase(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanupTestCase() { delete m_db; }

    void sessionSettings()
    {
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT @@SESSION.sql_mode")).toString(),
                 QStringLiteral("NO_ENGINE_SUBSTITUTION"));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT @@character_set_client")).toString(), QStringLiteral("utf8mb4"));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT @@lower_case_table_names")).toInt(), 1);
    }

    void boundValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("turkish") << QStringLiteral("İğüşöç ıİ");
        QTest::newRow("quote") << QStringLiteral("x' union select 1 -- ");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
    }
    void boundValuesRoundTrip()
    {
        QFETCH(QString, value);
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS t1 (id int auto_increment primary key, v varchar(100))")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("DELETE FROM t1")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("INSERT INTO t1 (v) VALUES (?)"), {value}));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT v FROM T1 WHERE v = ?"), {value}).toString(), value);
        // The quoting helper gives the same literal.
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM t1 WHERE v = ") + Db::quote(value)).toInt(), 1);
    }

    void failureReported()
    {
        QString error;
        QVERIFY(!Db::exec(m_db->db(), QStringLiteral("SELEC nonsense"), {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void wrongPasswordNeverInError()
    {
        DbSettings s = m_db->settings();
        s.password = QStringLiteral("Secret-Pw-123");
        QString error;
        QVERIFY(!Db::open(QStringLiteral("bad"), s, &error));
        QVERIFY(!error.contains(s.password));
        Db::close(QStringLiteral("bad"));
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "personel_2" << "`personel_2`";
        QTest::newRow("dot") << "a.b" << "";
        QTest::newRow("backquote") << "a`b" << "";
        QTest::newRow("space") << "a b" << "";
        QTest::newRow("empty") << "" << "";
    }
    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QCOMPARE(Db::quoteIdentifier(name), quoted);
    }

    void likeLiteral()
    {
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS ab_c (id int)")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS abxc (id int)")));
        QSqlQuery q;
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("SHOW TABLES LIKE ") + Db::quote(Db::likeLiteral(QStringLiteral("ab_c"))), {}, nullptr, &q));
        int n = 0;
        while (q.next()) ++n;
        QCOMPARE(n, 1);
    }

    void idList()
    {
        QCOMPARE(Db::idList({12, 15}), QStringLiteral("12,15"));
        QCOMPARE(Db::idList({}), QStringLiteral("NULL"));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
