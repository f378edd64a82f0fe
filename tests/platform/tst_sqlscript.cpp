/*
 * Tests the SQL text helpers and the script runner. splitStatements cuts a script at semicolons
 * but not inside quotes or comments. addCondition and withOrderBy change only the top-level WHERE
 * and ORDER BY of a query. positionalParameters turns named parameters into question marks. The
 * string helpers are checked as pure functions on text. Only the last test needs the database from
 * TestDatabase, where execScript must stop at the first failing statement.
 */
#include "platform/db/SqlScript.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

class TestSqlScript : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two") << "select 1; select 2" << QStringList{"select 1", "select 2"};
        // Empty statements between delimiters and a tail of only blanks are dropped, so ";; select
        // 1 ;\n ; " yields the single statement "select 1".
        QTest::newRow("empty ones dropped") << ";; select 1 ;\n ; " << QStringList{"select 1"};
        QTest::newRow("single quotes") << "insert into t values ('a;b'); select 1"
                                       << QStringList{"insert into t values ('a;b')", "select 1"};
        // A backslash-escaped quote keeps the string open, so the semicolon before the closing
        // quote is text and the split falls only after it.
        QTest::newRow("escaped quote") << "select 'it\\'s;'; select 2" << QStringList{"select 'it\\'s;'", "select 2"};
        QTest::newRow("doubled quote") << "select 'it''s;'; select 2" << QStringList{"select 'it''s;'", "select 2"};
        QTest::newRow("double quotes") << "select \"a;\\\"b\"; select 2"
                                       << QStringList{"select \"a;\\\"b\"", "select 2"};
        QTest::newRow("back quotes") << "select `a;b` from t; select 2"
                                     << QStringList{"select `a;b` from t", "select 2"};
        // A "-- " comment runs to the end of its line, and its semicolon splits nothing. The
        // statement ends at the semicolon on the next line, and the comment text is gone from the
        // result.
        QTest::newRow("dash comment") << "select 1 -- no; split\n; select 2" << QStringList{"select 1", "select 2"};
        // Two dashes not followed by a blank are read as minus signs, not a comment, so "1--1"
        // stays whole and the later semicolon still splits.
        QTest::newRow("dash without blank is minus")
            << "select 1--1; select 2" << QStringList{"select 1--1", "select 2"};
        QTest::newRow("hash comment") << "# a; b\nselect 1; # c\n" << QStringList{"select 1"};
        // The block comment inside the statement leaves only spacing behind, which simplified()
        // folds away. A statement made of nothing but a comment is dropped entirely.
        QTest::newRow("block comment") << "select /* ; */ 1; /* only; a comment */;" << QStringList{"select   1"};
        QTest::newRow("executable comment kept")
            << "/*!40101 SET NAMES utf8 */; select 1" << QStringList{"/*!40101 SET NAMES utf8 */", "select 1"};
        QTest::newRow("quote in comment") << "select 1 -- it's\n; select 'x'" << QStringList{"select 1", "select 'x'"};
        QTest::newRow("no delimiter at end") << "update t set a=1\n" << QStringList{"update t set a=1"};
        // Comments of all three kinds with no SQL around them give an empty list, not one empty
        // statement.
        QTest::newRow("only comments") << "-- x\n/* y */ # z" << QStringList{};
    }
    // Both sides are passed through simplified(), so the test ignores how the splitter keeps line
    // breaks and runs of blanks around or inside a statement.
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QStringList got = Db::splitStatements(script);
        for (QString &s : got)
            s = s.simplified();
        for (QString &s : statements)
            s = s.simplified();
        QCOMPARE(got, statements);
    }

    void addCondition_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "select * from t"
                               << "select * from t WHERE c = ?";
        // The CR LF before "order by" counts as whitespace. The condition goes in before the ORDER
        // BY clause, and ORDER BY and LIMIT are kept after it.
        QTest::newRow("before order and limit") << "select * from t\r\n order by a\r\nlimit 100"
                                                << "select * from t WHERE c = ? order by a\r\nlimit 100";
        // An existing WHERE is wrapped in parentheses before the AND. Otherwise "a=1 or b=2 AND c
        // = ?" would bind the new condition only to b=2.
        QTest::newRow("existing where wrapped") << "select * from t where a=1 or b=2 order by a"
                                                << "select * from t WHERE (a=1 or b=2) AND (c = ?) order by a";
        // "order" inside quotes and "where"/"limit" inside the parenthesized subquery are not
        // top-level clauses. The whole existing condition up to the end is therefore wrapped.
        QTest::newRow("words in quotes and subqueries")
            << "select * from t where x = 'order' and y in (select y from u where z limit 1)"
            << "select * from t WHERE (x = 'order' and y in (select y from u where z limit 1)) AND (c = ?)";
    }
    void addCondition()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(Db::addCondition(sql, QStringLiteral("c = ?")).simplified(), expected.simplified());
    }

    void withOrderBy_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "select * from t where a = 1"
                              << "select * from t where a = 1 ORDER BY `Adi` DESC";
        // An existing top-level ORDER BY is replaced, not doubled, and the LIMIT that followed it
        // stays after the new ordering.
        QTest::newRow("replaced, limit kept") << "select * from t\r\n order by Tarih, Saat\r\nlimit 100"
                                              << "select * from t ORDER BY `Adi` DESC limit 100";
        QTest::newRow("before limit") << "select * from t limit 5"
                                      << "select * from t ORDER BY `Adi` DESC limit 5";
        // The ORDER BY in the subquery belongs to it. The outer query has none, so the new one is
        // appended at the very end.
        QTest::newRow("order inside a subquery stays")
            << "select * from t where id in (select id from u order by id limit 3)"
            << "select * from t where id in (select id from u order by id limit 3) ORDER BY `Adi` DESC";
    }
    void withOrderBy()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(Db::withOrderBy(sql, QStringLiteral("`Adi` DESC")).simplified(), expected.simplified());
    }

    // Each :name becomes "?", and names are listed in order of appearance with repeats, so :A
    // shows up twice and each "?" gets its own value. The quoted time and the :x in the trailing
    // comment are not parameters. startsWith leaves open what happens to the comment tail.
    void parameters()
    {
        QStringList names;
        const QString sql = Db::positionalParameters(
            QStringLiteral("update t set a = :A, s = '10:30:00' where id = :OLD_id and b <=> :A -- :x\n"), &names);
        QCOMPARE(names, (QStringList{"A", "OLD_id", "A"}));
        QVERIFY(sql.startsWith(QStringLiteral("update t set a = ?, s = '10:30:00' where id = ? and b <=> ?")));
    }

    // The script holds a semicolon inside a quoted value and a comment after each statement.
    // group_concat returning "a;b,c" shows that 'a;b' was stored as one value and that both
    // inserts ran.
    void runsAgainstServer()
    {
        TestDatabase tdb(TestDatabase::Empty);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        QString error, failed;
        QVERIFY(Db::execScript(tdb.db(),
                               QStringLiteral("create table s (v varchar(20));\n"
                                              "insert into s values ('a;b'); -- first\n"
                                              "insert into s values ('c'); /* second; */"),
                               &error));
        QCOMPARE(Db::scalar(tdb.db(), QStringLiteral("select group_concat(v order by v) from s")).toString(),
                 QStringLiteral("a;b,c"));
        // Stops at the first failing statement; the ones after it do not run.
        QVERIFY(!Db::execScript(tdb.db(),
                                QStringLiteral("insert into s values ('d'); insert into nosuch values (1); "
                                               "insert into s values ('e')"),
                                &error, &failed));
        QVERIFY(!error.isEmpty());
        QCOMPARE(failed, QStringLiteral("insert into nosuch values (1)"));
        // The count of three comes from the earlier rows and d. The insert of d ran before the
        // failure and stays in the table. The insert of e never ran.
        QCOMPARE(Db::scalar(tdb.db(), QStringLiteral("select count(*) from s")).toInt(), 3);
    }
};

QTEST_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
