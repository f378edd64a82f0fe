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
        // One line a command, each with its options; the schema step and the two main figures among them.
        QStringList commands;
        for (const QString &line : QString::fromUtf8(r.stdoutText).split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("  rvbench ")))
                continue;
            const QStringList words = line.trimmed().split(QLatin1Char(' '));
            QVERIFY2(words.size() > 2 &&
                         (words[2].startsWith(QLatin1Char('[')) || words[2].startsWith(QLatin1String("--"))),
                     qPrintable(line));
            commands << words[1];
        }
        for (const char *c : {"schema", "calc", "import", "download", "backup"})
            QVERIFY2(commands.contains(QLatin1String(c)), c);
    }
};

QTEST_GUILESS_MAIN(TestRvbench)
#include "tst_rvbench.moc"
