// "--help" of both programs: the options in Turkish, "/oto" explained, exit status 0, and no
// screen, database or program folder needed for it.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_KomutSatiri : public QObject
{
    Q_OBJECT

private slots:
    // Four rows: both help spellings of the main program, and the transfer program's help alone
    // and after "/oto"; each row carries the texts its program's help must contain.
    void yardim_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arguman");
        QTest::addColumn<QStringList>("icerir");
        // RV_BUILD_DIR is pasted onto the literal at compile time, so these paths name the built
        // executables.
        const QString rostervale = QStringLiteral(RV_BUILD_DIR "/core/app/Rostervale");
        const QString rosterlink = QStringLiteral(RV_BUILD_DIR "/transfer/Rosterlink");
        const QStringList rv = {QStringLiteral("Kullanım: Rostervale"), QStringLiteral("PCQBON"),
                                QStringLiteral("/oto"), QStringLiteral("Bilgileri Aktar"),
                                QStringLiteral("Aktarım Programının Otomatik Çalışma Parametresi")};
        const QStringList rl = {QStringLiteral("Kullanım: Rosterlink [/oto]"), QStringLiteral("/oto, oto"),
                                QStringLiteral("kendiliğinden kapanır"), QStringLiteral("OtoParametre"),
                                QStringLiteral("Bilgileri Aktar")};
        QTest::newRow("Rostervale --help") << rostervale << "--help" << rv;
        QTest::newRow("Rostervale -h") << rostervale << "-h" << rv;
        QTest::newRow("Rosterlink --help") << rosterlink << "--help" << rl;
        // yardim splits this argument on the space, so the program gets "/oto" and "--help" as two
        // arguments, and help must still win over the unattended run.
        QTest::newRow("Rosterlink /oto --help") << rosterlink << "/oto --help" << rl;
    }

    void yardim()
    {
        QFETCH(QString, program);
        QFETCH(QString, arguman);
        QFETCH(QStringList, icerir);
        // An empty working directory: the last check proves the help run created nothing in it.
        QTemporaryDir bos;
        QProcess p;
        // No display and no platform plugin: the help must not open a window, nor read settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a display or platform plugin, any attempt to open a window would make the run
        // fail.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(bos.path());
        p.start(program, arguman.split(u' '));
        QVERIFY2(p.waitForFinished(30000), qPrintable(program));
        const QString cikti = QString::fromUtf8(p.readAllStandardOutput());
        const QByteArray hata = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, hata.constData());
        // A warning on stderr fails the row even when the exit code is 0.
        QVERIFY2(hata.isEmpty(), hata.constData());
        for (const QString &s : icerir)
            QVERIFY2(cikti.contains(s), qPrintable(s + QStringLiteral(" yok:\n") + cikti));
        QVERIFY(cikti.contains(QStringLiteral("--help, -h")));
        QVERIFY(QDir(bos.path()).isEmpty());
    }
};

// The test binary itself needs no GUI application; only the launched programs are under test.
QTEST_GUILESS_MAIN(tst_KomutSatiri)
#include "tst_komutsatiri.moc"
