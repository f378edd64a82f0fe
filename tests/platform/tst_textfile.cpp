#include "platform/files/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

int izinler(const QString &yol)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(yol).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void satirlar_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone CR") << "a\rb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("mixed, blank line kept") << "a\r\n\rb\nc\r" << QStringList{"a", "", "b", "c"};
        QTest::newRow("no break at the end") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void satirlar()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, beklenen);
        QCOMPARE(splitTextLines(metin), beklenen);
    }

    void nedenler_data()
    {
        QTest::addColumn<int>("hata");
        QTest::addColumn<QString>("neden");
        QTest::newRow("disk full") << ENOSPC << "diskte yer kalmadı";
        QTest::newRow("permission") << EACCES << "erişim izni yok";
        QTest::newRow("read-only disk") << EROFS << "disk yalnızca okunabilir";
        QTest::newRow("missing") << ENOENT << "dosya ya da klasör yok";
    }
    void nedenler()
    {
        QFETCH(int, hata);
        QFETCH(QString, neden);
        QCOMPARE(systemReason(hata), neden);
        QCOMPARE(fileError("/a/b.txt", hata), "/a/b.txt: " + neden);
    }

    void yeniDosyaYalnizSahibine()
    {
        QTemporaryDir d;
        const QString yeni = d.filePath("yeni.txt"), eski = d.filePath("eski.txt");
        QVERIFY(saveFileAtomically(yeni, "1\r\n"));
        QCOMPARE(izinler(yeni), 0600);
        QCOMPARE(oku(yeni), QByteArray("1\r\n"));

        // A file the user made readable to others stays so when it is rewritten.
        QVERIFY(saveFileAtomically(eski, "x"));
        QVERIFY(::chmod(QFile::encodeName(eski).constData(), 0644) == 0);
        QVERIFY(saveFileAtomically(eski, "y"));
        QCOMPARE(izinler(eski), 0644);
        QCOMPARE(oku(eski), QByteArray("y"));
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 2); // no temporary file left

        AppendFile g;
        QVERIFY(g.open(d.filePath("gunce.txt")));
        QVERIFY(g.append("a") && g.append("b") && g.sync());
        g.close();
        QVERIFY(g.open(d.filePath("gunce.txt")));
        QVERIFY(g.append("c"));
        QCOMPARE(izinler(d.filePath("gunce.txt")), 0600);
        QCOMPARE(oku(d.filePath("gunce.txt")), QByteArray("a\nb\nc\n"));
    }

    // Every failure names the file and the system's reason; the old file stays as it was.
    void hatalarDosyayiVeNedeniSoyler()
    {
        QTemporaryDir d;
        QString hata;
        QVERIFY(!saveFileAtomically(d.filePath("yok/x.txt"), "1", &hata));
        QCOMPARE(hata, d.filePath("yok/x.txt") + ": dosya ya da klasör yok");

        QByteArray icerik;
        QVERIFY(!readFile(d.filePath("yok.txt"), &icerik, &hata));
        QCOMPARE(hata, d.filePath("yok.txt") + ": dosya ya da klasör yok");

        QVERIFY(saveFileAtomically(d.filePath("dosya"), "1"));
        QVERIFY(!makeFolder(d.filePath("dosya/alt/klasor"), &hata));
        QCOMPARE(hata, d.filePath("dosya/alt") + ": yolun bir parçası klasör değil");
        QVERIFY(makeFolder(d.filePath("a/b/c"), &hata));
        QVERIFY(QFileInfo(d.filePath("a/b/c")).isDir());

        // A write that the system refuses half-way (here: the file size limit) leaves the old content.
        const QString dosya = d.filePath("eski.txt");
        QVERIFY(saveFileAtomically(dosya, "eski"));
        struct rlimit once {
        };
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &once) == 0);
        const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit sinir = once;
        sinir.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &sinir) == 0);
        const bool yazildi = saveFileAtomically(dosya, QByteArray(10000, 'x'), &hata);
        ::setrlimit(RLIMIT_FSIZE, &once);
        std::signal(SIGXFSZ, eskiSinyal);
        QVERIFY(!yazildi);
        QCOMPARE(hata, dosya + ": dosya izin verilenden büyük");
        QCOMPARE(oku(dosya), QByteArray("eski"));
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
