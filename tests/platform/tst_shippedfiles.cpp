// An installed program's folder of the user's, made from the shipped files at the first start
// and brought up to date by an upgrade without touching what the office changed.
#include "platform/files/ProgramFolder.h"
#include "platform/files/ShippedFiles.h"
#include "tests/support/Dosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QVERIFY here returns only from this helper, so a failed write is recorded but the calling test
// carries on.
void yaz(const QString &yol, const QByteArray &icerik)
{
    QVERIFY(dosyaYaz(yol, icerik));
}

QByteArray oku(const QString &yol)
{
    // A missing file reads as "<yok>", the same marker the upgrade rows use for a deleted file, so
    // absence can be compared like content.
    return QFileInfo::exists(yol) ? dosyaOku(yol) : QByteArray("<yok>");
}

} // namespace

class TestShippedFiles : public QObject
{
    Q_OBJECT

private slots:
    void ilkBaslangicVeIkinciCalisma()
    {
        QTemporaryDir kok;
        const QString paket = kok.filePath(QStringLiteral("paket"));
        const QString klasor = kok.filePath(QStringLiteral("kullanici/Rostervale"));
        yaz(paket + QStringLiteral("/Dosyalar/Yardım.htm"), "yardım 1");
        yaz(paket + QStringLiteral("/Raporlar/Özel/Liste.php"), "liste 1");
        QVERIFY(QDir().mkpath(paket + QStringLiteral("/Rosterlink/Yedekler")));
        const QString program = kok.filePath(QStringLiteral("bin/Rosterlink/Rosterlink"));
        yaz(program, "program");

        // Each link pairs a path inside the user's folder with the absolute file it must point to;
        // it becomes a symbolic link, not a copy.
        const QList<ShippedFiles::Link> baglar{{QStringLiteral("Rosterlink/Rosterlink"), program}};
        QString hata;
        QVERIFY2(ShippedFiles::update(klasor, paket, baglar, &hata), qPrintable(hata));
        QCOMPARE(oku(klasor + QStringLiteral("/Dosyalar/Yardım.htm")), QByteArray("yardım 1"));
        QCOMPARE(oku(klasor + QStringLiteral("/Raporlar/Özel/Liste.php")), QByteArray("liste 1"));
        QVERIFY(QFileInfo(klasor + QStringLiteral("/Rosterlink/Yedekler")).isDir());
        const QFileInfo bag(klasor + QStringLiteral("/Rosterlink/Rosterlink"));
        QVERIFY(bag.isSymLink());
        QCOMPARE(bag.symLinkTarget(), program);
        // The user's alone: settings with passwords go in here.
        QCOMPARE(QFileInfo(klasor).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // A second start with the same shipped files writes nothing.
        const QString kayit = klasor + QLatin1Char('/') + QString::fromLatin1(ShippedFiles::RecordName);
        const QDateTime kayitZamani = QFileInfo(kayit).lastModified();
        const QDateTime dosyaZamani = QFileInfo(klasor + QStringLiteral("/Dosyalar/Yardım.htm")).lastModified();
        // The pause lets any rewrite get a later modification time, so equal times prove nothing
        // was written.
        QTest::qWait(20);
        QVERIFY2(ShippedFiles::update(klasor, paket, baglar, &hata), qPrintable(hata));
        QCOMPARE(QFileInfo(kayit).lastModified(), kayitZamani);
        QCOMPARE(QFileInfo(klasor + QStringLiteral("/Dosyalar/Yardım.htm")).lastModified(), dosyaZamani);
    }

    // What an upgrade of the package does to each kind of file in the user's folder.
    void yukseltme_data()
    {
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QByteArray>("eskiPaket"); // empty: not shipped before
        QTest::addColumn<QByteArray>("ofis");      // what the office left; "<yok>": deleted
        QTest::addColumn<QByteArray>("yeniPaket"); // empty: not shipped now
        QTest::addColumn<QByteArray>("sonra");
        // A file is refreshed only when the office copy still equals what was shipped before; an
        // edited or deleted copy keeps the office's state.
        QTest::newRow("değişmemiş dosya yenilenir")
            << "Raporlar/A.php" << QByteArray("a1") << QByteArray("a1") << QByteArray("a2") << QByteArray("a2");
        QTest::newRow("ofisin değiştirdiği kalır")
            << "Raporlar/B.php" << QByteArray("b1") << QByteArray("b ofis") << QByteArray("b2") << QByteArray("b ofis");
        QTest::newRow("ofisin sildiği silinmiş kalır")
            << "Raporlar/C.php" << QByteArray("c1") << QByteArray("<yok>") << QByteArray("c2") << QByteArray("<yok>");
        QTest::newRow("yeni rapor gelir")
            << "Raporlar/D.php" << QByteArray() << QByteArray("<yok>") << QByteArray("d1") << QByteArray("d1");
        QTest::newRow("ofisin kendi dosyası kalır")
            << "Raporlar/Ofis.php" << QByteArray() << QByteArray("ofis") << QByteArray() << QByteArray("ofis");
        // A file the office made itself keeps its content even when the package later ships one of
        // that name.
        QTest::newRow("aynı adlı ofis dosyası kalır")
            << "Dosyalar/Excel.ini" << QByteArray() << QByteArray("ofis ayarı") << QByteArray("paket ayarı")
            << QByteArray("ofis ayarı");
        QTest::newRow("artık gönderilmeyen kalır")
            << "Raporlar/Eski.php" << QByteArray("e1") << QByteArray("e1") << QByteArray() << QByteArray("e1");
    }
    void yukseltme()
    {
        QFETCH(QString, dosya);
        QFETCH(QByteArray, eskiPaket);
        QFETCH(QByteArray, ofis);
        QFETCH(QByteArray, yeniPaket);
        QFETCH(QByteArray, sonra);
        QTemporaryDir kok;
        const QString eski = kok.filePath(QStringLiteral("eski"));
        const QString yeni = kok.filePath(QStringLiteral("yeni"));
        const QString klasor = kok.filePath(QStringLiteral("Rostervale"));
        QVERIFY(QDir().mkpath(eski) && QDir().mkpath(yeni));
        if (!eskiPaket.isEmpty())
            yaz(eski + QLatin1Char('/') + dosya, eskiPaket);
        if (!yeniPaket.isEmpty())
            yaz(yeni + QLatin1Char('/') + dosya, yeniPaket);
        QString hata;
        // The first update records what the old package shipped; the office's change below is then
        // judged against that record.
        QVERIFY2(ShippedFiles::update(klasor, eski, {}, &hata), qPrintable(hata));
        const QString hedef = klasor + QLatin1Char('/') + dosya;
        // "<yok>" in the office column means the file is deleted before the upgrade.
        if (ofis == "<yok>")
            QFile::remove(hedef);
        else
            yaz(hedef, ofis);

        QVERIFY2(ShippedFiles::update(klasor, yeni, {}, &hata), qPrintable(hata));
        QCOMPARE(oku(hedef), sonra);
        // And a third start changes nothing more.
        QVERIFY2(ShippedFiles::update(klasor, yeni, {}, &hata), qPrintable(hata));
        QCOMPARE(oku(hedef), sonra);
    }

    void programKlasoruKullanicininKlasoru()
    {
        QTemporaryDir kok;
        const QString bin = kok.filePath(QStringLiteral("usr/lib/rostervale"));
        yaz(kok.filePath(QStringLiteral("usr/share/rostervale/program/Dosyalar/Yardım.htm")), "yardım");
        yaz(bin + QStringLiteral("/Rosterlink/Rosterlink"), "program");
        // The ini files copied beside each executable send prepare() to the user's folder;
        // XDG_DATA_HOME moves that folder into the temporary tree.
        QFile::copy(QStringLiteral(RV_SOURCE_DIR "/packaging/program-folder.ini"),
                    bin + QStringLiteral("/program-folder.ini"));
        QFile::copy(QStringLiteral(RV_SOURCE_DIR "/packaging/program-folder-rosterlink.ini"),
                    bin + QStringLiteral("/Rosterlink/program-folder.ini"));
        qputenv("XDG_DATA_HOME", kok.filePath(QStringLiteral("ev/.local/share")).toUtf8());
        const QString klasor = kok.filePath(QStringLiteral("ev/.local/share/Rostervale"));

        // Rosterlink first (its timer may start before anyone opened Rostervale).
        QString hata;
        QVERIFY2(ProgramFolder::prepare(bin + QStringLiteral("/Rosterlink"), &hata), qPrintable(hata));
        // Rosterlink's path is its own subfolder, yet the shipped files still arrive at the top of
        // the shared folder.
        QCOMPARE(ProgramFolder::path(), klasor + QStringLiteral("/Rosterlink/"));
        QCOMPARE(oku(klasor + QStringLiteral("/Dosyalar/Yardım.htm")), QByteArray("yardım"));
        QVERIFY2(ProgramFolder::prepare(bin, &hata), qPrintable(hata));
        QCOMPARE(ProgramFolder::path(), klasor + QLatin1Char('/'));
        // The main program finds its transfer program where it always did.
        QCOMPARE(QFileInfo(ProgramFolder::file(QStringLiteral("Rosterlink\\Rosterlink"))).canonicalFilePath(),
                 QFileInfo(bin + QStringLiteral("/Rosterlink/Rosterlink")).canonicalFilePath());

        // Beside an executable without the file nothing changes.
        ProgramFolder::setPath(QString());
        QVERIFY(ProgramFolder::prepare(kok.filePath(QStringLiteral("baska")), &hata));
        QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
