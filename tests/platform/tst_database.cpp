#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/SqlScript.h"
#include "tests/support/TcpProxy.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QtTest>
#include <thread>

namespace {

// A second connection to the test database, as another program would hold it.
struct OtherConnection {
    QString name;
    explicit OtherConnection(const TestDatabase &t, const QString &n = QStringLiteral("other")) : name(n)
    {
        QString e;
        if (!Db::open(name, t.settings(), &e))
            qWarning("%s", qPrintable(e));
    }
    ~OtherConnection() { Db::close(name); }
    QSqlDatabase db() const { return Db::connection(name); }
};

qint64 connectionId(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
}

// Kills the server thread of `victim` from another connection, as a restarted server or an
// administrator would, and waits until the server has let it go.
bool killConnection(QSqlDatabase victim, QSqlDatabase killer)
{
    const qint64 id = connectionId(victim);
    if (id <= 0 || !Db::exec(killer, QStringLiteral("KILL CONNECTION %1").arg(id)))
        return false;
    for (int i = 0; i < 500; ++i) {
        if (Db::scalar(killer, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"), {id})
                .toInt() == 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The texts a Galera node answers with while its cluster's membership changes.
const QString kNodeNotReady = QStringLiteral("WSREP has not yet prepared node for application use");
const QString kNotPrimary = QStringLiteral("Error while appending streaming replication fragment(provider status: "
                                           "Not connected to Primary Component)");

// A statement that fails with the server error `code` (and `text`, when given).
QString signal(int code, const QString &text = QString())
{
    return text.isEmpty() ? QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = %1").arg(code)
                          : QStringLiteral("SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = %1, MESSAGE_TEXT = %2")
                                .arg(code)
                                .arg(Db::quote(text));
}

} // namespace

class TestDatabaseLayer : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;

private:
    // A connection `ad` through `vekil` to the test server, with a statement time-out of 1 s.
    bool vekilUzerindenAc(TcpProxy &vekil, const QString &ad, DbSettings *s, QString *error)
    {
        *s = m_db->settings();
        if (!vekil.start(s->host, s->port)) {
            *error = QStringLiteral("proxy did not start");
            return false;
        }
        s->port = vekil.port();
        s->timeoutSeconds = 1;
        return Db::open(ad, *s, error);
    }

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
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT @@character_set_client")).toString(),
                 QStringLiteral("utf8mb4"));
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
        QVERIFY(Db::exec(
            m_db->db(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS t1 (id int auto_increment primary key, v varchar(100))")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("DELETE FROM t1")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("INSERT INTO t1 (v) VALUES (?)"), {value}));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("SELECT v FROM T1 WHERE v = ?"), {value}).toString(), value);
        // The quoting helper gives the same literal.
        QCOMPARE(
            Db::scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM t1 WHERE v = ") + Db::quote(value)).toInt(), 1);
    }

    // Rows read without Qt's conversion give the server's values: NULL apart from the empty
    // text, numbers with their sign, dates and the zero date; bound texts stay literals.
    void rawRowsRoundTrip()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE ham (id int primary key, v varchar(100), n int, d date)")));
        QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO ham VALUES (1, 'İğüşöç ı', -42, '2024-03-05'), "
                                            "(2, '', 0, '0000-00-00'), (3, NULL, NULL, NULL), "
                                            "(4, 'x'' or ''1''=''1', 7, '2024-12-31')")));
        QStringList rows;
        QString error;
        QVERIFY2(Db::readRows(
                     db, QStringLiteral("SELECT id, v, n, d FROM ham WHERE id <= ? ORDER BY id"), {3},
                     [&](const Db::RawRow &r) {
                         rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                     .arg(r.number(0))
                                     .arg(r.isNull(1) ? QStringLiteral("NULL") : r.text(1))
                                     .arg(r.isNull(2) ? QStringLiteral("NULL") : QString::number(r.number(2)))
                                     .arg(r.date(3).toString(Qt::ISODate))
                                     .arg(r.isNull(3))
                                     .arg(r.size());
                     },
                     &error),
                 qPrintable(error));
        QCOMPARE(rows, (QStringList{"1|İğüşöç ı|-42|2024-03-05|0|4", "2||0||0|4", "3|NULL|NULL||1|4"}));

        // A bound text is one literal, quotes, backslashes and question marks included.
        for (const QString &v : {QStringLiteral("x' or '1'='1"), QStringLiteral("a\\' or 1=1 -- ?")}) {
            int n = 0;
            QVERIFY2(Db::readRows(
                         db, QStringLiteral("SELECT id FROM ham WHERE v = ? AND d = ?"), {v, QDate(2024, 12, 31)},
                         [&](const Db::RawRow &) { ++n; }, &error),
                     qPrintable(error));
            QCOMPARE(n, v.startsWith(QLatin1Char('x')) ? 1 : 0);
        }
        // A failing query says why; a wrong number of values runs nothing.
        QVERIFY(!Db::readRows(
            db, QStringLiteral("SELECT nope FROM ham"), {}, [](const Db::RawRow &) {}, &error));
        QVERIFY2(error.contains(QStringLiteral("Tabloda alan bulunamadı")), qPrintable(error));
        QVERIFY(!Db::readRows(
            db, QStringLiteral("SELECT id FROM ham WHERE id = ?"), {}, [](const Db::RawRow &) {}, &error));
        QVERIFY(Db::exec(db, QStringLiteral("DROP TABLE ham")));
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

    // A server that stops answering ends the statement with an error after the time-out, naming
    // it; one that is down fails it at once. Neither hangs the program. A frozen server is then
    // left alone for one time-out: another connection fails without reaching for it, and once
    // the server answers again the same connection works.
    void donmusSunucu_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("frozen") << int(TcpProxy::Mode::Freeze) << "ZamanAsimi";
        QTest::newRow("stopped") << int(TcpProxy::Mode::Stopped) << "bağlantı";
    }
    void donmusSunucu()
    {
        QFETCH(int, durum);
        QFETCH(QString, mesaj);
        const bool donmus = TcpProxy::Mode(durum) == TcpProxy::Mode::Freeze;
        TcpProxy vekil;
        DbSettings s;
        QString error;
        QVERIFY2(vekilUzerindenAc(vekil, QStringLiteral("vekil"), &s, &error), qPrintable(error));
        qint64 sure = -1;
        {
            QSqlDatabase db = Db::connection(QStringLiteral("vekil"));
            QCOMPARE(Db::scalar(db, QStringLiteral("select 1")).toInt(), 1);
            vekil.setMode(TcpProxy::Mode(durum));
            QElapsedTimer t;
            t.start();
            QVERIFY(!Db::exec(db, QStringLiteral("select 1"), {}, &error));
            sure = t.elapsed();
            QVERIFY2(error.contains(mesaj), qPrintable(error));
            QVERIFY2(sure < 10000, qPrintable(QString::number(sure)));
            if (donmus) {
                const int tutulan = vekil.connections();
                QString ikinci;
                QVERIFY(!Db::open(QStringLiteral("vekil2"), s, &ikinci));
                QVERIFY2(ikinci.contains(QStringLiteral("ZamanAsimi")), qPrintable(ikinci));
                QCOMPARE(vekil.connections(), tutulan);
                QVERIFY(!Db::exec(db, QStringLiteral("select 1"), {}, &ikinci));
                QCOMPARE(vekil.connections(), tutulan);
            }
            vekil.setMode(TcpProxy::Mode::Forward);
            QTRY_COMPARE_WITH_TIMEOUT(Db::scalar(db, QStringLiteral("select 2")).toInt(), 2, 5000);
        }
        Db::close(QStringLiteral("vekil"));
        Db::close(QStringLiteral("vekil2"));
    }

    // A transaction lost to a frozen server: every later statement of it and its commit say why
    // it was lost (the time-out and its setting), not a bare "connection lost", so that what the
    // user reads does not depend on which statement of the work failed first.
    void kaybolanIslemNedeniniSoyler()
    {
        TcpProxy vekil;
        DbSettings s;
        QString error;
        QVERIFY2(vekilUzerindenAc(vekil, QStringLiteral("kayip"), &s, &error), qPrintable(error));
        {
            QSqlDatabase db = Db::connection(QStringLiteral("kayip"));
            QVERIFY2(Db::begin(db, &error), qPrintable(error));
            QVERIFY2(Db::exec(db, QStringLiteral("select 1"), {}, &error), qPrintable(error));
            vekil.setMode(TcpProxy::Mode::Freeze);
            QVERIFY(!Db::exec(db, QStringLiteral("select 2"), {}, &error));
            QVERIFY2(error.contains(QStringLiteral("ZamanAsimi")), qPrintable(error));
            QString sonraki;
            QVERIFY(!Db::exec(db, QStringLiteral("select 3"), {}, &sonraki));
            QCOMPARE(sonraki, error);
            QString onay;
            QVERIFY(!Db::commit(db, &onay));
            QCOMPARE(onay, error);
            vekil.setMode(TcpProxy::Mode::Forward);
            // The next transaction starts clean once the server answers again.
            QTRY_VERIFY_WITH_TIMEOUT(Db::begin(db), 5000);
            QVERIFY2(Db::exec(db, QStringLiteral("select 4"), {}, &error), qPrintable(error));
            QVERIFY2(Db::commit(db, &error), qPrintable(error));
        }
        Db::close(QStringLiteral("kayip"));
    }

    // The worker's copy of a connection keeps its statement time-out.
    void kopyaZamanAsiminiTasir()
    {
        DbSettings s = m_db->settings();
        s.timeoutSeconds = 7;
        QVERIFY(Db::open(QStringLiteral("yedi"), s));
        QCOMPARE(Db::settingsOf(Db::connection(QStringLiteral("yedi"))).timeoutSeconds, 7);
        Db::close(QStringLiteral("yedi"));
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "personel_2"
                               << "`personel_2`";
        QTest::newRow("dot") << "a.b"
                             << "";
        QTest::newRow("backquote") << "a`b"
                                   << "";
        QTest::newRow("space") << "a b"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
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
        QVERIFY(Db::exec(m_db->db(),
                         QStringLiteral("SHOW TABLES LIKE ") + Db::quote(Db::likeLiteral(QStringLiteral("ab_c"))), {},
                         nullptr, &q));
        int n = 0;
        while (q.next())
            ++n;
        QCOMPARE(n, 1);
    }

    // Every road by which the program runs SQL comes back after the server dropped the connection.
    void killedConnectionIsReopened_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("statement") << "exec";
        QTest::newRow("bound statement") << "bound";
        QTest::newRow("dataset") << "dataset";
        QTest::newRow("script") << "script";
        QTest::newRow("raw read") << "raw";
    }
    void killedConnectionIsReopened()
    {
        QFETCH(QString, road);
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS kayip (id int primary key, ad varchar(20))")));
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM kayip")));
        QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO kayip VALUES (1, 'Ayşe')")));
        OtherConnection other(*m_db);
        const qint64 before = connectionId(db);
        QVERIFY(killConnection(db, other.db()));

        QString error;
        if (road == QLatin1String("exec")) {
            QVERIFY2(Db::exec(db, QStringLiteral("INSERT INTO kayip VALUES (2, 'İpek')"), {}, &error),
                     qPrintable(error));
        } else if (road == QLatin1String("bound")) {
            QVERIFY2(
                Db::exec(db, QStringLiteral("INSERT INTO kayip VALUES (?, ?)"), {2, QStringLiteral("İpek")}, &error),
                qPrintable(error));
        } else if (road == QLatin1String("dataset")) {
            DatasetModel m(QStringLiteral("Kayip"), m_db->connectionName(), QStringLiteral("select * from kayip"), 1);
            QVERIFY2(m.open(&error), qPrintable(error));
            QCOMPARE(m.recordCount(), 1);
            QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO kayip VALUES (2, 'İpek')")));
        } else if (road == QLatin1String("raw")) {
            QStringList ad;
            QVERIFY2(Db::readRows(
                         db, QStringLiteral("SELECT ad FROM kayip"), {}, [&](const Db::RawRow &r) { ad << r.text(0); },
                         &error),
                     qPrintable(error));
            QCOMPARE(ad, QStringList{QStringLiteral("Ayşe")});
            QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO kayip VALUES (2, 'İpek')")));
        } else {
            QVERIFY2(Db::execScript(db,
                                    QStringLiteral("INSERT INTO kayip VALUES (2, 'İpek'); UPDATE kayip SET ad = "
                                                   "'Ayşe Nur' WHERE id = 1"),
                                    &error),
                     qPrintable(error));
        }
        // A new session, set up as a fresh one: Turkish text and the non-strict mode survive.
        QVERIFY(connectionId(db) != before);
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT @@SESSION.sql_mode")).toString(),
                 QStringLiteral("NO_ENGINE_SUBSTITUTION"));
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT ad FROM kayip WHERE id = 2")).toString(),
                 QStringLiteral("İpek"));
        // The statement ran once, not twice.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM kayip")).toInt(), 2);
    }

    // A statement that timed out waiting for the server may still be finished by it: it is not
    // run a second time, the user hears so, and the next statement has a connection again.
    void timedOutStatementIsNotRunTwice()
    {
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS yavas (id int auto_increment primary "
                                                    "key, v int) ENGINE=InnoDB")));
        DbSettings s = m_db->settings();
        s.timeoutSeconds = 1;
        QString error;
        QVERIFY2(Db::open(QStringLiteral("slow"), s, &error), qPrintable(error));
        {
            QSqlDatabase db = Db::connection(QStringLiteral("slow"));
            QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO yavas (v) SELECT SLEEP(2)"), {}, &error));
            QVERIFY2(error.contains(QStringLiteral("tekrarlanmadı")), qPrintable(error));
            QVERIFY(Db::exec(db, QStringLiteral("SELECT 1"), {}, &error));
        }
        // The server finishes the first statement by itself; there is one row, not two.
        QTRY_COMPARE_WITH_TIMEOUT(Db::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM yavas")).toInt(), 1,
                                  5000);
        Db::close(QStringLiteral("slow"));
    }

    // Inside a transaction the statements before the loss are gone with it: the action fails in
    // Turkish, no statement of it is run again outside the transaction, and the next action works.
    // The server's own word tells the runner about a transaction begun past it, too.
    void connectionLostInsideTransaction_data()
    {
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("raw");
        QTest::newRow("Db::transaction") << true << false;
        QTest::newRow("QSqlDatabase::transaction") << false << false;
        QTest::newRow("raw read after the loss") << true << true;
    }
    void connectionLostInsideTransaction()
    {
        QFETCH(bool, tracked);
        QFETCH(bool, raw);
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS islem (id int primary key) ENGINE=InnoDB")));
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM islem")));
        OtherConnection other(*m_db);

        QString error;
        bool afterLoss = false;
        const auto work = [&](QString *e) {
            if (!Db::exec(db, QStringLiteral("INSERT INTO islem VALUES (1)"), {}, e))
                return false;
            if (!killConnection(db, other.db())) {
                *e = QStringLiteral("kill failed");
                return false;
            }
            const bool second = raw ? Db::readRows(
                                          db, QStringLiteral("SELECT id FROM islem"), {}, [](const Db::RawRow &) {}, e)
                                    : Db::exec(db, QStringLiteral("INSERT INTO islem VALUES (2)"), {}, e);
            if (tracked) {
                // A careless caller that goes on: this statement must not run on its own.
                QString ignored;
                afterLoss = Db::exec(db, QStringLiteral("INSERT INTO islem VALUES (3)"), {}, &ignored);
            }
            return second;
        };
        bool ok;
        if (tracked) {
            ok = Db::transaction(db, work, &error);
        } else {
            QVERIFY(db.transaction());
            ok = work(&error);
            db.rollback();
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(QStringLiteral("işlem geri alındı")), qPrintable(error));
        QVERIFY(!afterLoss);
        QString next;
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM islem"), {}, &next).toInt(), 0);
        QVERIFY2(next.isEmpty(), qPrintable(next));
        QVERIFY(Db::transaction(
            db, [&](QString *e) { return Db::exec(db, QStringLiteral("INSERT INTO islem VALUES (4)"), {}, e); }));
        QCOMPARE(queryRows(db, QStringLiteral("SELECT id FROM islem")), QStringList{QStringLiteral("4")});
    }

    // Two programs update the same two rows in opposite order: InnoDB rolls one back, and that
    // one runs its work again instead of failing.
    void deadlockVictimRunsAgain()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(
            Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS kilit (id int primary key, v int) ENGINE=InnoDB")));
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS agirlik (id int) ENGINE=InnoDB")));
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM kilit")));
        QVERIFY(Db::exec(db, QStringLiteral("INSERT INTO kilit VALUES (1, 0), (2, 0)")));

        QSemaphore otherHolds2, weHold1;
        QString otherError;
        const DbSettings settings = m_db->settings();
        std::thread other([&] {
            const QString name = QStringLiteral("deadlock_other");
            {
                QString &e = otherError;
                if (!Db::open(name, settings, &e)) {
                    otherHolds2.release();
                    return;
                }
                QSqlDatabase o = Db::connection(name);
                // The heavier transaction: InnoDB chooses the lighter one as its victim.
                const bool ok =
                    Db::begin(o, &e) &&
                    Db::exec(o, QStringLiteral("INSERT INTO agirlik SELECT seq FROM seq_1_to_200"), {}, &e) &&
                    Db::exec(o, QStringLiteral("UPDATE kilit SET v = 20 WHERE id = 2"), {}, &e);
                otherHolds2.release();
                if (ok) {
                    weHold1.acquire();
                    if (Db::exec(o, QStringLiteral("UPDATE kilit SET v = 10 WHERE id = 1"), {}, &e))
                        Db::commit(o, &e);
                    else
                        Db::rollback(o);
                }
            }
            Db::close(name);
        });
        otherHolds2.acquire();

        int runs = 0;
        QString error;
        const bool ok = Db::transaction(
            db,
            [&](QString *e) {
                ++runs;
                if (!Db::exec(db, QStringLiteral("UPDATE kilit SET v = v + 1 WHERE id = 1"), {}, e))
                    return false;
                if (runs == 1)
                    weHold1.release();
                return Db::exec(db, QStringLiteral("UPDATE kilit SET v = v + 1 WHERE id = 2"), {}, e);
            },
            &error);
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(runs, 2);
        // Both transactions are in, each exactly once.
        QCOMPARE(queryRows(db, QStringLiteral("SELECT id, v FROM kilit ORDER BY id")),
                 (QStringList{QStringLiteral("1 11"), QStringLiteral("2 21")}));
    }

    // A conflict that keeps coming back (a Galera cluster's certification failures arrive as
    // deadlocks, several in a row) is run again past any fixed count, each run starting over;
    // the log counts the runs. Other errors are not run again.
    // A Galera node refuses work while its cluster's membership changes (a node leaving or
    // joining): such work is run again too, until the node is back in the primary component.
    // The server's own texts of those errors, stood in for by SIGNAL on one server.
    void conflictsRunAgainWhileTimeAllows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failingRuns");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("logged");
        const QString conflict = QStringLiteral("Kilit çakışması");
        const QString cluster = QStringLiteral("Küme üyeliği değişikliği");
        QTest::newRow("deadlock eight times") << 1213 << QString() << 8 << true << 9 << conflict;
        QTest::newRow("lock wait time-out eight times") << 1205 << QString() << 8 << true << 9 << conflict;
        QTest::newRow("duplicate key") << 1062 << QString() << 1 << false << 1 << QString();
        QTest::newRow("node outside the primary component") << 1047 << kNodeNotReady << 3 << true << 4 << cluster;
        QTest::newRow("commit not replicated") << 1180 << kNotPrimary << 3 << true << 4 << cluster;
        // The same numbers without a cluster behind them are not worth another run.
        QTest::newRow("unknown command") << 1047 << QStringLiteral("Unknown command") << 1 << false << 1 << QString();
        QTest::newRow("engine error during commit")
            << 1180 << QStringLiteral("Got error 1 during COMMIT") << 1 << false << 1 << QString();
    }
    void conflictsRunAgainWhileTimeAllows()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, failingRuns);
        QFETCH(bool, ok);
        QFETCH(int, runs);
        QFETCH(QString, logged);
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS yeniden (n int) ENGINE=InnoDB")));
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM yeniden")));
        if (ok)
            QTest::ignoreMessage(
                QtInfoMsg,
                QRegularExpression(QStringLiteral("^%1: işlem %2 kez yeniden çalıştırıldı").arg(logged).arg(runs - 1)));
        int run = 0;
        QString error;
        const bool done = Db::transaction(
            db,
            [&](QString *e) {
                ++run;
                if (!Db::exec(db, QStringLiteral("INSERT INTO yeniden VALUES (?)"), {run}, e))
                    return false;
                return run > failingRuns || Db::exec(db, signal(code, text), {}, e);
            },
            &error);
        QCOMPARE(done, ok);
        QCOMPARE(run, runs);
        QCOMPARE(Db::lastTransactionRetries(db), runs - 1);
        // Only the run that committed left its row.
        QCOMPARE(queryRows(db, QStringLiteral("SELECT n FROM yeniden")),
                 ok ? QStringList{QString::number(runs)} : QStringList{});
    }

    // A conflict that never clears ends the work within the connection's time-out (ZamanAsimi),
    // after as many runs as fit, with the conflict's sentence; the log says how many.
    void conflictsGiveUpAtTheTimeOut()
    {
        DbSettings settings = m_db->settings();
        settings.timeoutSeconds = 2;
        const QString name = QStringLiteral("short_timeout");
        QString error;
        QVERIFY2(Db::open(name, settings, &error), qPrintable(error));
        {
            QSqlDatabase db = Db::connection(name);
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Kilit çakışması: işlem \\d+ kez yeniden "
                                                                   "çalıştırıldıktan sonra \\d+ ms içinde bitirilemedi")));
            int runs = 0;
            const bool done = Db::transaction(
                db,
                [&](QString *e) {
                    ++runs;
                    return Db::exec(db, QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213"), {}, e);
                },
                &error);
            QVERIFY(!done);
            QVERIFY2(runs > 1, qPrintable(QString::number(runs)));
            QCOMPARE(Db::lastTransactionRetries(db), runs - 1);
            QVERIFY2(error.startsWith(QStringLiteral("Başka bir programın işlemiyle kilitlenme oldu")), qPrintable(error));
        }
        Db::close(name);
    }

    // A cluster that does not come back within the connection's time-out (ZamanAsimi) ends the
    // work with a message that says so and names the cluster's state; the log says how many
    // runs it took.
    void clusterRefusalGivesUpWithTheClusterState()
    {
        DbSettings settings = m_db->settings();
        settings.timeoutSeconds = 2;
        const QString name = QStringLiteral("cluster_timeout");
        QString error;
        QVERIFY2(Db::open(name, settings, &error), qPrintable(error));
        {
            QSqlDatabase db = Db::connection(name);
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: işlem \\d+ kez yeniden "
                                                                "çalıştırıldıktan sonra \\d+ ms içinde bitirilemedi")));
            int runs = 0;
            QElapsedTimer t;
            t.start();
            const bool done = Db::transaction(
                db,
                [&](QString *e) {
                    ++runs;
                    return Db::exec(db, signal(1047, kNodeNotReady), {}, e);
                },
                &error);
            QVERIFY(!done);
            // The bound holds: a layer that ignored it would run on past the test's time-out.
            QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
            QVERIFY2(runs > 1, qPrintable(QString::number(runs)));
            QVERIFY(Db::lastFailureWasClusterState(db));
            QVERIFY(!Db::lastFailureWasLockConflict(db));
            QVERIFY2(error.startsWith(QStringLiteral("Veritabanı kümesinin üyeliği değişirken bu düğüm işi kabul "
                                                     "etmedi ve küme 2 saniye içinde toparlanmadı (Ayarlar.ini "
                                                     "[Database] ZamanAsimi). İşlem %1 kez yeniden denendi ve geri "
                                                     "alındı.")
                                          .arg(runs - 1)),
                     qPrintable(error));
            // This server is no node: it says it has no cluster.
            QVERIFY2(error.contains(QStringLiteral("Kümenin durumu: bu düğümün kümeyle bağlantısı yok (Disconnected)")),
                     qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("(Ayrıntı: ") + kNodeNotReady), qPrintable(error));

            // A statement of its own meets the same bound and says the same.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: komut ")));
            QVERIFY(!Db::exec(db, signal(1047, kNodeNotReady), {}, &error));
            QVERIFY2(error.contains(QStringLiteral("Komut ")) && error.contains(QStringLiteral("çalıştırılamadı")),
                     qPrintable(error));
        }
        Db::close(name);
    }

    // A statement of its own that the node refuses a few times runs again and answers as if
    // nothing happened, read row by row too; inside a transaction the caller holds it fails at
    // once, for the transaction to run again as a whole.
    void clusterRefusedStatementRunsAgain()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("DROP FUNCTION IF EXISTS kume_reddi")));
        QVERIFY(Db::exec(db, QStringLiteral("CREATE FUNCTION kume_reddi() RETURNS int BEGIN "
                                            "IF @kume_red > 0 THEN SET @kume_red = @kume_red - 1; "
                                            "SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = %1; "
                                            "END IF; RETURN 42; END")
                                 .arg(Db::quote(kNodeNotReady))));
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: komut 2 kez yeniden")));
        QVERIFY(Db::exec(db, QStringLiteral("SET @kume_red = 2")));
        QString error;
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT kume_reddi()"), {}, &error).toInt(), 42);

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: komut 1 kez yeniden")));
        QVERIFY(Db::exec(db, QStringLiteral("SET @kume_red = 2")));
        QStringList read;
        QVERIFY2(Db::readRows(
                     db, QStringLiteral("SELECT kume_reddi(), ?"), {7},
                     [&](const Db::RawRow &r) { read << r.text(0) + QLatin1Char(' ') + r.text(1); }, &error),
                 qPrintable(error));
        QCOMPARE(read, QStringList{QStringLiteral("42 7")});

        QVERIFY(Db::exec(db, QStringLiteral("SET @kume_red = 1")));
        QVERIFY(Db::begin(db, &error));
        QVERIFY(!Db::exec(db, QStringLiteral("SELECT kume_reddi()"), {}, &error));
        QVERIFY(Db::lastFailureWasClusterState(db));
        QVERIFY2(error.startsWith(QStringLiteral("Veritabanı kümesinin bu düğümü şu an iş kabul etmiyor")),
                 qPrintable(error));
        Db::rollback(db);
    }

    // A commit the node could not replicate is rolled back by the server: the transaction runs
    // again and its rows are in once.
    void refusedCommitRunsAgain()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS yeniden (n int) ENGINE=InnoDB")));
        QVERIFY(Db::exec(db, QStringLiteral("DELETE FROM yeniden")));
        Db::TestHooks::failCommits(db, 2, 1180, kNotPrimary);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: işlem 2 kez yeniden")));
        int runs = 0;
        QString error;
        QVERIFY2(Db::transaction(
                     db,
                     [&](QString *e) {
                         ++runs;
                         return Db::exec(db, QStringLiteral("INSERT INTO yeniden VALUES (?)"), {runs}, e);
                     },
                     &error),
                 qPrintable(error));
        QCOMPARE(runs, 3);
        QVERIFY(!Db::lastCommitOutcomeUnknown(db));
        QCOMPARE(queryRows(db, QStringLiteral("SELECT n FROM yeniden")), QStringList{QStringLiteral("3")});
    }

    // One server is no cluster node: the causality wait before a decisive read costs nothing.
    void noClusterNoCausalityWait()
    {
        QSqlDatabase db = m_db->db();
        QVERIFY(!Db::isClusterNode(db));
        QString error;
        QVERIFY2(Db::awaitCluster(db, &error), qPrintable(error));
        QCOMPARE(Db::clusterState(db),
                 QStringLiteral("kümenin durumu: bu düğümün kümeyle bağlantısı yok (Disconnected)"));
    }

    void errorsAreTurkishWithTheServersDetail_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("bound");
        QTest::newRow("syntax") << "SELEC 1"
                                << "SQL komutunda yazım hatası var."
                                << "syntax" << QString();
        QTest::newRow("no table") << "SELECT * FROM yok_boyle"
                                  << "Veritabanında tablo bulunamadı."
                                  << "yok_boyle" << QString();
        QTest::newRow("duplicate") << "INSERT INTO cift VALUES (1)"
                                   << "Aynı anahtarla bir kayıt zaten var."
                                   << "Duplicate entry" << QString();
        QTest::newRow("no column") << "SELECT yok FROM cift"
                                   << "Tabloda alan bulunamadı."
                                   << "yok" << QString();
        // The server's text of a statement with bound values keeps its Turkish letters.
        QTest::newRow("duplicate, bound Turkish text") << "INSERT INTO cift_ad VALUES (?)"
                                                       << "Aynı anahtarla bir kayıt zaten var."
                                                       << "Duplicate entry 'Şığ'"
                                                       << "Şığ";
    }
    void errorsAreTurkishWithTheServersDetail()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sentence);
        QFETCH(QString, detail);
        QFETCH(QString, bound);
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS cift (id int primary key)")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("INSERT IGNORE INTO cift VALUES (1)")));
        QVERIFY(
            Db::exec(m_db->db(), QStringLiteral("CREATE TABLE IF NOT EXISTS cift_ad (ad varchar(10) primary key)")));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("INSERT IGNORE INTO cift_ad VALUES ('Şığ')")));
        QString error;
        QVERIFY(!Db::exec(m_db->db(), sql, bound.isNull() ? QVariantList() : QVariantList{bound}, &error));
        QVERIFY2(error.startsWith(sentence), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Ayrıntı: ")) && error.contains(detail), qPrintable(error));
    }

    void idList()
    {
        QCOMPARE(Db::idList({12, 15}), QStringLiteral("12,15"));
        QCOMPARE(Db::idList({}), QStringLiteral("NULL"));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
