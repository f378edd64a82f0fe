// Bulk writing: LOAD DATA LOCAL from memory and its INSERT fallback write every value as it was,
// every row once, in the caller's transaction.
#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>

Q_DECLARE_METATYPE(Db::BulkPath)

class TestBulkLoad : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;
    QSqlDatabase db() const { return m_db->db(); }
    bool sql(const QString &s)
    {
        QString e;
        const bool ok = Db::exec(db(), s, {}, &e);
        if (!ok)
            qWarning() << s << e;
        return ok;
    }
    // Writes the rows by the path asked for and says which path ran.
    bool write(Db::BulkPath path, const Db::BulkRows &rows, QString *error, Db::BulkPath *used)
    {
        Db::setLocalLoadAllowed(db(), path == Db::BulkPath::LoadData);
        const bool ok = Db::bulkInsert(db(), QStringLiteral("t"), rows, error, used);
        Db::setLocalLoadAllowed(db(), true);
        return ok;
    }

private slots:
    void initTestCase()
    {
        m_db = new TestDatabase(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanupTestCase() { delete m_db; }
    void init()
    {
        QVERIFY(sql(QStringLiteral("drop table if exists t")));
        QVERIFY(sql(QStringLiteral("create table t (id int auto_increment primary key, k int, v varchar(100), "
                                   "n int default '7', d date, s time, u int, unique key (u)) engine=InnoDB")));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<Db::BulkPath>("path");
        QTest::newRow("LOAD DATA") << Db::BulkPath::LoadData;
        QTest::newRow("INSERT") << Db::BulkPath::Insert;
    }
    void valuesRoundTrip()
    {
        QFETCH(Db::BulkPath, path);
        const QStringList values = {
            QStringLiteral("düz"),
            QStringLiteral("tab\there"),
            QStringLiteral("two\nlines\r\n"),
            QStringLiteral("back\\slash\\"),
            QStringLiteral("\\N"),
            QStringLiteral("\\"),
            QStringLiteral("it's \"quoted\"; drop table t; --"),
            QString(QChar(0)) + QStringLiteral("nul") + QChar(26),
            QStringLiteral("İĞÜŞÖÇ ığüşöç ı"),
            QStringLiteral("😀 ve \\t"),
            QString(),
        };
        Db::BulkRows rows({QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("d"), QStringLiteral("s")});
        for (int i = 0; i < values.size(); ++i)
            rows.number(i).text(values[i]).date(QDate(2024, 3, 5).addDays(i)).timeOfDay(i * 3661).endRow();
        rows.number(values.size()).null().date(QDate()).null().endRow();
        QString error;
        Db::BulkPath used{};
        QVERIFY2(write(path, rows, &error, &used), qPrintable(error));
        QCOMPARE(used, path);

        QSqlQuery q(db());
        QVERIFY(Db::exec(db(), QStringLiteral("select k, v, d, s from t order by k"), {}, nullptr, &q));
        int k = 0;
        for (; q.next(); ++k) {
            QCOMPARE(q.value(0).toInt(), k);
            if (k == values.size()) {
                QVERIFY(q.value(1).isNull());
                QVERIFY(q.value(2).isNull());
                continue;
            }
            QVERIFY2(!q.value(1).isNull(), qPrintable(values[k]));
            QCOMPARE(q.value(1).toString(), values[k]);
            QCOMPARE(q.value(2).toDate(), QDate(2024, 3, 5).addDays(k));
            QCOMPARE(q.value(3).toTime(), QTime(0, 0).addSecs(k * 3661));
        }
        QCOMPARE(k, values.size() + 1);
    }

    // A NULL of a column marked so takes the column's default; other NULLs stay NULL.
    void nullMeansDefault_data() { valuesRoundTrip_data(); }
    void nullMeansDefault()
    {
        QFETCH(Db::BulkPath, path);
        Db::BulkRows rows({QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("v")});
        rows.setNullMeansDefault(QStringLiteral("n"));
        rows.number(1).null().null().endRow();
        rows.number(2).number(3).text(u"x").endRow();
        QString error;
        QVERIFY2(write(path, rows, &error, nullptr), qPrintable(error));
        QCOMPARE(queryRows(db(), QStringLiteral("select k, n, ifnull(v, 'NULL') from t order by k")),
                 (QStringList{"1 7 NULL", "2 3 x"}));
    }

    // A row the load would skip (LOAD DATA LOCAL takes duplicate keys as IGNORE) fails the call
    // instead of going missing, and the caller's transaction takes back what was written.
    void noRowLostOrDoubled_data() { valuesRoundTrip_data(); }
    void noRowLostOrDoubled()
    {
        QFETCH(Db::BulkPath, path);
        QVERIFY(sql(QStringLiteral("insert into t (k, u) values (0, 5)")));
        Db::BulkRows rows({QStringLiteral("k"), QStringLiteral("u")});
        rows.number(1).number(4).endRow();
        rows.number(2).number(5).endRow();
        QVERIFY(db().transaction());
        QString error;
        QVERIFY(!write(path, rows, &error, nullptr));
        // The load says how many rows it wrote and why not the others; one server has no
        // cluster whose change could be the reason.
        if (path == Db::BulkPath::LoadData)
            QVERIFY2(error.startsWith(QStringLiteral("Toplu yazma eksik kaldı: 2 satırdan 1 tanesi yazıldı.")) &&
                         !error.contains(QStringLiteral("küme")),
                     qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Duplicate entry")), qPrintable(error));
        QVERIFY(db().rollback());
        QCOMPARE(queryRows(db(), QStringLiteral("select k from t")), QStringList{"0"});

        // Rolled back as a whole, like any other statement of the transaction.
        Db::BulkRows ok({QStringLiteral("k")});
        ok.number(9).endRow();
        QVERIFY(db().transaction());
        QVERIFY2(write(path, ok, &error, nullptr), qPrintable(error));
        QVERIFY(db().rollback());
        QCOMPARE(queryRows(db(), QStringLiteral("select k from t")), QStringList{"0"});
    }

    // Many rows over several INSERT statements: each row exactly once.
    void largeInsertSplits()
    {
        Db::BulkRows rows({QStringLiteral("k"), QStringLiteral("v")});
        const QString uzun(60, QLatin1Char('x'));
        for (int i = 0; i < 40000; ++i)
            rows.number(i - 20000).text(uzun).endRow();
        QVERIFY(rows.data().size() > 2 * (1 << 20));
        QString error;
        QVERIFY2(Db::insertRows(db(), QStringLiteral("t"), rows, QString(), &error), qPrintable(error));
        QCOMPARE(queryRows(db(), QStringLiteral("select count(*), count(distinct k), min(k), max(k) from t")),
                 QStringList{"40000 40000 -20000 19999"});
    }

    // A connection lost under the load: the rows are written once or not at all (never twice),
    // and the reopened connection loads the next rows.
    void connectionLost()
    {
        const qint64 id = Db::scalar(db(), QStringLiteral("select connection_id()")).toLongLong();
        QString error;
        QVERIFY2(Db::openCopy(db(), QStringLiteral("killer"), &error), qPrintable(error));
        QVERIFY(Db::exec(Db::connection(QStringLiteral("killer")), QStringLiteral("kill connection %1").arg(id)));
        Db::close(QStringLiteral("killer"));
        Db::BulkRows rows({QStringLiteral("k")});
        rows.number(1).endRow();
        const bool written = Db::bulkInsert(db(), QStringLiteral("t"), rows, &error);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from t where k=1")).toInt(), written ? 1 : 0);
        Db::BulkRows next({QStringLiteral("k")});
        next.number(2).endRow();
        Db::BulkPath used{};
        QVERIFY2(Db::bulkInsert(db(), QStringLiteral("t"), next, &error, &used), qPrintable(error));
        QCOMPARE(used, Db::BulkPath::LoadData);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from t where k=2")).toInt(), 1);
    }

    // The conditions on a key select exactly the ids given, each by one statement only.
    void idConditions_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("perList");
        QList<qint64> run;
        for (qint64 i = 100; i < 400; ++i)
            run << i;
        QTest::newRow("none") << QList<qint64>{} << 5000;
        QTest::newRow("scattered, repeated, unsorted") << QList<qint64>{9, 3, 500, 3, 1, 2} << 5000;
        QTest::newRow("a long run with its neighbours missing") << run << 5000;
        QList<qint64> mixed = run;
        mixed << 5 << 402 << 404 << 700 << 701 << 702;
        std::reverse(mixed.begin(), mixed.end());
        QTest::newRow("a run among single ids, short lists") << mixed << 2;
        QList<qint64> two = run.mid(0, 100);
        two += run.mid(150);
        QTest::newRow("two runs with a gap") << two << 5000;
    }
    void idConditions()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(int, perList);
        QVERIFY(sql(QStringLiteral("insert into t (id) select seq from seq_1_to_800")));
        QMap<qint64, int> chosen;
        for (const QString &c : Db::idConditions(QStringLiteral("id"), ids, perList))
            for (const QString &id : queryRows(db(), QStringLiteral("select id from t where ") + c))
                ++chosen[id.toLongLong()];
        QMap<qint64, int> expected;
        for (qint64 id : ids)
            expected[id] = 1;
        QCOMPARE(chosen, expected);
        // The same as one condition.
        QStringList one;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            one << QString::number(it.key());
        QCOMPARE(
            queryRows(db(), "select id from t where " + Db::idCondition(QStringLiteral("id"), ids) + " order by id"),
            one);
    }

    // A temporary table loaded for a joined UPDATE, inside the caller's transaction: its making
    // commits nothing of the transaction, a second load replaces the first rows, and the update
    // gives each row its own values.
    void tempTableJoin_data() { valuesRoundTrip_data(); }
    void tempTableJoin()
    {
        QFETCH(Db::BulkPath, path);
        Db::setLocalLoadAllowed(db(), path == Db::BulkPath::LoadData);
        QVERIFY(sql(QStringLiteral("insert into t (id, k, v) values (1, 10, 'a'), (2, 20, 'b'), (3, 30, 'c')")));
        const QString tanim = QStringLiteral("(id int primary key, artis int, v varchar(100))");
        Db::BulkRows ilk({QStringLiteral("id"), QStringLiteral("artis"), QStringLiteral("v")});
        ilk.number(3).number(99).text(u"x").endRow();
        Db::BulkRows rows({QStringLiteral("id"), QStringLiteral("artis"), QStringLiteral("v")});
        rows.number(1).number(5).text(u"it's\\tab").endRow();
        rows.number(2).number(-7).null().endRow();
        QString error;
        QVERIFY(Db::begin(db(), &error));
        QVERIFY(sql(QStringLiteral("insert into t (id, k) values (4, 40)")));
        QVERIFY2(Db::loadTempTable(db(), QStringLiteral("yeni_degerler"), tanim, ilk, &error), qPrintable(error));
        QVERIFY2(Db::loadTempTable(db(), QStringLiteral("yeni_degerler"), tanim + QStringLiteral(" engine=memory"), rows,
                                   &error),
                 qPrintable(error));
        QVERIFY(sql(QStringLiteral("update t join yeni_degerler y on y.id = t.id set t.k = t.k + y.artis, "
                                   "t.v = coalesce(y.v, t.v)")));
        QCOMPARE(queryRows(db(), QStringLiteral("select id, k, ifnull(v, '-') from t order by id"), "|"),
                 (QStringList{"1|15|it's\\tab", "2|13|b", "3|30|c", "4|40|-"}));
        Db::rollback(db());
        Db::setLocalLoadAllowed(db(), true);
        QCOMPARE(queryRows(db(), QStringLiteral("select id, k, v from t order by id"), "|"),
                 (QStringList{"1|10|a", "2|20|b", "3|30|c"}));
    }

    // A server without local files: the rows go by INSERT, and the connection stops asking.
    void serverRefusesLocalFiles()
    {
        QVERIFY(sql(QStringLiteral("set global local_infile=0")));
        Db::BulkRows rows({QStringLiteral("k")});
        rows.number(1).endRow();
        QString error;
        Db::BulkPath used = Db::BulkPath::LoadData;
        const bool ok = Db::bulkInsert(db(), QStringLiteral("t"), rows, &error, &used);
        sql(QStringLiteral("set global local_infile=1"));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(used, Db::BulkPath::Insert);
        QVERIFY(!Db::localLoadAllowed(db()));
        QCOMPARE(queryRows(db(), QStringLiteral("select k from t")), QStringList{"1"});
        Db::setLocalLoadAllowed(db(), true);
    }
};

QTEST_GUILESS_MAIN(TestBulkLoad)
#include "tst_bulkload.moc"
