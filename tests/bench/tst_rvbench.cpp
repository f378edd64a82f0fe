#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// The command-line side of rvbench that scripts and administrators rely on.
class TestRvbench : public QObject
{
    Q_OBJECT

    static QString rvbench()
    {
        return qEnvironmentVariable("RV_BUILD_DIR", QStringLiteral(RV_BUILD_DIR)) + "/bench/rvbench";
    }

private slots:
    // The schema step brings a database of the installation script alone to the program's
    // version; a database it cannot read, or a wrong call, ends with a non-zero status.
    void schemaStep_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("initial database") << "initial" << 0 << "";
        QTest::newRow("empty database") << "empty" << 1 << "schema: the schema step of";
        QTest::newRow("no database name") << "none" << 2 << "usage: rvbench schema --database NAME";
    }
    void schemaStep()
    {
        QFETCH(QString, content);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        TestDatabase db(content == QLatin1String("initial") ? TestDatabase::InitialOnly : TestDatabase::Empty);
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        QStringList args{QStringLiteral("schema")};
        if (content != QLatin1String("none"))
            args << QStringLiteral("--database") << db.name();
        const ProgramRun r = runOffscreen(rvbench(), args, QDir::tempPath());
        QVERIFY(r.finished && r.normalExit);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.stderrText).contains(says), r.stderrText.constData());
        if (exitCode == 0) {
            // Every module's tables, and the version the program writes last.
            for (const char *t : {"yemekhaneogunler", "access_kapi_gruplari", "zamanlanmis_raporlar"})
                QCOMPARE(Db::scalar(db.db(),
                                    QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                                   "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                                    {QString::fromLatin1(t)})
                             .toInt(),
                         1);
            QCOMPARE(Db::scalar(db.db(), QStringLiteral("select DegerSTR from genel_ayarlar where Alan='versiyon'"))
                         .toString(),
                     QStringLiteral("1.0.0.8"));
        }
    }

    // Without arguments every command is listed with its options.
    void usageListsEveryCommand()
    {
        const ProgramRun r = runOffscreen(rvbench(), {}, QDir::tempPath());
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        const QString text = QString::fromUtf8(r.stdoutText);
        for (const char *line :
             {"rvbench schema --database NAME", "rvbench calc [--persons-count N]", "rvbench import [--rows N]",
              "rvbench download [--terminals N]", "rvbench download-raw [--logs N]", "rvbench sms [--persons-count N]",
              "rvbench backup [--rows N]"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
    }
};

QTEST_GUILESS_MAIN(TestRvbench)
#include "tst_rvbench.moc"
