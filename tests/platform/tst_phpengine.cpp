#include "platform/php/PhpEngine.h"
#include "tests/support/Dosya.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPhpEngine : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString script(const QString &name, const QByteArray &code)
    {
        const QString path = m_dir.filePath(name);
        return dosyaYaz(path, code) ? path : QString();
    }
    PhpEngine &engine() { return PhpEngine::instance(); }

private slots:
    void initTestCase()
    {
        // The php.ini of the program folder is the engine's configuration.
        script(QStringLiteral("php.ini"), "[PHP]\ndate.timezone = Europe/Istanbul\n");
        QString error;
        QVERIFY2(engine().start(m_dir.path(), &error), qPrintable(error));
        QVERIFY(engine().start(m_dir.path())); // a second start is harmless
        const PhpEngine::Result r = engine().runEmpty();
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QVERIFY(r.output.isEmpty());
    }

    void cleanup() { engine().setOutputFilter({}); }

    // Report scripts read the database through mysqli and handle Turkish text with mbstring.
    void configurationAndExtensions()
    {
        const PhpEngine::Result r = engine().runFile(
            script(QStringLiteral("ayar.php"),
                   "<?php echo ini_get('date.timezone'), '|', extension_loaded('mysqli') ? 'mysqli' : '-', '|', "
                   "mb_strtoupper('ışık');"));
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QCOMPARE(QString::fromUtf8(r.output), QStringLiteral("Europe/Istanbul|mysqli|IŞIK"));
    }

    // The same script twice: the second run is a fresh request (no "Cannot redeclare"), sees
    // only its own variables, and a repeated name gives the later value.
    void runsTwiceWithVariables()
    {
        const QString path =
            script(QStringLiteral("degisken.php"), "<?php function selam($a) { return \"Merhaba $a\"; }\n"
                                                   "echo selam($_SERVER['ad']), '|', $_SERVER['sayi'] ?? '-', '|', "
                                                   "isset($_SERVER['eski']) ? 'eski' : 'yok';\n");
        PhpEngine::Result first = engine().runFile(path, {{QStringLiteral("ad"), QStringLiteral("Ayşe")},
                                                          {QStringLiteral("sayi"), QStringLiteral("13780")},
                                                          {QStringLiteral("eski"), QStringLiteral("1")}});
        QVERIFY2(first.ok, qPrintable(first.errors.join('\n')));
        QCOMPARE(QString::fromUtf8(first.output), QStringLiteral("Merhaba Ayşe|13780|eski"));

        PhpEngine::Result second = engine().runFile(
            path, {{QStringLiteral("ad"), QStringLiteral("İlk")}, {QStringLiteral("ad"), QStringLiteral("Son")}});
        QVERIFY2(second.ok, qPrintable(second.errors.join('\n')));
        QCOMPARE(QString::fromUtf8(second.output), QStringLiteral("Merhaba Son|-|yok"));
        QVERIFY(second.errors.isEmpty());
    }

    void outputFilterSeesEveryWrite()
    {
        QList<QByteArray> seen;
        engine().setOutputFilter([&seen](const QByteArray &w) {
            seen << w;
            return !w.trimmed().startsWith("<?---");
        });
        const PhpEngine::Result r = engine().runFile(
            script(QStringLiteral("ilerleme.php"), "<?php echo '<?---50---'; echo '<table>'; echo ' <?---70 ';"));
        QVERIFY(r.ok);
        QCOMPARE(r.output, QByteArray("<table>"));
        QCOMPARE(seen, QList<QByteArray>({"<?---50---", "<table>", " <?---70 "}));
    }

    // Faults in a script come back as errors; the engine stays usable and the exit status of
    // one run does not leak into the next.
    void faultsAreReported_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("errorPart");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("syntax error") << QByteArray("<?php echo 'a' echo 'b';") << 255 << "Parse error" << QByteArray();
        QTest::newRow("unknown function")
            << QByteArray("<?php echo 'a'; yok_boyle_bir_islev();") << 255 << "yok_boyle_bir_islev" << QByteArray("a");
        QTest::newRow("exit code") << QByteArray("<?php echo 'a'; exit(3);") << 3 << "" << QByteArray("a");
    }

    // A script may end itself early; that is no fault.
    void exitZeroIsANormalEnd()
    {
        const PhpEngine::Result r = engine().runFile(script(
            QStringLiteral("cikis.php"), "<?php function bitir() { echo 'bitti'; exit(0); } bitir(); echo 'x';"));
        QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
        QCOMPARE(r.output, QByteArray("bitti"));
    }
    void faultsAreReported()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, exitStatus);
        QFETCH(QString, errorPart);
        QFETCH(QByteArray, output);
        const PhpEngine::Result bad = engine().runFile(script(QStringLiteral("hatali.php"), code));
        QVERIFY(!bad.ok);
        QCOMPARE(bad.output, output); // error texts stay out of the report
        QCOMPARE(bad.exitStatus, exitStatus);
        if (!errorPart.isEmpty())
            QVERIFY2(bad.errors.join('\n').contains(errorPart), qPrintable(bad.errors.join('\n')));

        const PhpEngine::Result good = engine().runFile(script(QStringLiteral("iyi.php"), "<?php echo 'tamam';"));
        QVERIFY(good.ok);
        QCOMPARE(good.exitStatus, 0);
        QCOMPARE(good.output, QByteArray("tamam"));
    }

    void missingFileIsAnError()
    {
        QStringList logged;
        engine().setLogHandler([&logged](const QString &l) { logged << l; });
        const PhpEngine::Result r = engine().runFile(m_dir.filePath(QStringLiteral("yok.php")));
        engine().setLogHandler({});
        QVERIFY(!r.ok);
        QVERIFY(!r.errors.isEmpty());
        QCOMPARE(logged, r.errors);
    }
};

QTEST_GUILESS_MAIN(TestPhpEngine)
#include "tst_phpengine.moc"
