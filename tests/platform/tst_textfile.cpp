/*
 * Tests the file helpers from TextFile and IniFile: line splitting across LF, CR LF and lone CR,
 * and turning errno values into Turkish reasons prefixed by the path. It also covers atomic saving
 * and line appending with their file modes, and owner-only modes for files that hold secrets.
 * Modes are read back with stat through izinler. The owner-only test sets the umask to 0, so a
 * 0600 result must come from the helpers themselves. The size-limit test lowers RLIMIT_FSIZE and
 * ignores SIGXFSZ, so the write fails with an error rather than ending the process.
 */
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Returns the nine permission bits, for example 0644, or -1 when stat fails, so a missing file can
// never match an expected mode.
int izinler(const QString &yol)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(yol).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A file that cannot be opened reads as "<yok>". That text differs from every expected content,
// including the empty content expected after createOwnerOnlyFile.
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
        // CR LF is one break and the lone CR after it is a second, so "a\r\n\rb\nc\r" gives a, an
        // empty line, b and c. The final CR adds no empty last line.
        QTest::newRow("mixed, blank line kept") << "a\r\n\rb\nc\r" << QStringList{"a", "", "b", "c"};
        QTest::newRow("no break at the end") << "a\nb" << QStringList{"a", "b"};
        // Empty text gives no lines at all, not one empty line.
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
        // fileError puts the path and ": " in front of the same reason that systemReason gives.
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
        // Only yeni.txt and eski.txt remain, so no temporary file from either atomic save is left
        // behind.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 2); // no temporary file left

        // Each append writes its text plus "\n". Reopening adds to the end rather than truncating,
        // which gives "a\nb\nc\n" across the two opens.
        AppendFile g;
        QVERIFY(g.open(d.filePath("gunce.txt")));
        QVERIFY(g.append("a") && g.append("b") && g.sync());
        g.close();
        QVERIFY(g.open(d.filePath("gunce.txt")));
        QVERIFY(g.append("c"));
        QCOMPARE(izinler(d.filePath("gunce.txt")), 0600);
        QCOMPARE(oku(d.filePath("gunce.txt")), QByteArray("a\nb\nc\n"));
    }

    // Files with personal data or secrets are the owner's alone afterwards, also where an older
    // file of the name was open to everyone, whatever the umask; the content is the new one.
    void yalnizSahibineYazanlar_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QByteArray>("icerik");
        // The row name picks the operation under test. Appending to the existing "eski\n" gives
        // "eski\nyeni\n". createOwnerOnlyFile leaves the file empty, restrictToOwner changes only
        // the mode, and the ini write keeps the old line before the new section.
        QTest::newRow("saveFileAtomically, OwnerOnly") << "kaydet" << QByteArray("yeni");
        QTest::newRow("AppendFile, OwnerOnly") << "ekle" << QByteArray("eski\nyeni\n");
        QTest::newRow("createOwnerOnlyFile") << "olustur" << QByteArray();
        QTest::newRow("replaceFile") << "yerine" << QByteArray("yeni");
        QTest::newRow("restrictToOwner") << "kisitla" << QByteArray("eski\n");
        QTest::newRow("IniFile::setOwnerOnly") << "ini" << QByteArray("eski\n[Database]\nPassWord=yeni\n");
    }
    void yalnizSahibineYazanlar()
    {
        QFETCH(QString, yol);
        QFETCH(QByteArray, icerik);
        QTemporaryDir d;
        const QString dosya = d.filePath(yol);
        QVERIFY(saveFileAtomically(dosya, "eski\n"));
        // The old file starts readable and writable by everyone, so a 0600 result proves the
        // helper narrowed the mode rather than keeping it.
        QVERIFY(::chmod(QFile::encodeName(dosya).constData(), 0666) == 0);
        // The umask is restored right after the calls and before any QVERIFY, so a failing check
        // cannot return with the process left at umask 0.
        const mode_t umaskOnce = ::umask(0); // the widest: a file is made as its creator asks
        bool ok = false;
        if (yol == "kaydet") {
            ok = saveFileAtomically(dosya, "yeni", nullptr, FileAccess::OwnerOnly);
        } else if (yol == "ekle") {
            AppendFile f;
            ok = f.open(dosya, FileAccess::OwnerOnly) && f.append("yeni");
        } else if (yol == "olustur") {
            ok = createOwnerOnlyFile(dosya);
        } else if (yol == "yerine") {
            // The temporary file is made owner-only, filled, and then put in place of the target.
            // It must no longer exist afterwards, so replaceFile moves it rather than copying it,
            // and the 0600 mode comes with it.
            const QString gecici = dosya + ".part";
            ok = createOwnerOnlyFile(gecici) && saveFileAtomically(gecici, "yeni") && replaceFile(gecici, dosya) &&
                 !QFile::exists(gecici);
        } else if (yol == "kisitla") {
            // Restricting a path that does not exist must also report success.
            ok = restrictToOwner(dosya) && restrictToOwner(d.filePath("yok"));
        } else {
            IniFile ini(dosya);
            ini.setOwnerOnly(true);
            ok = ini.writeString("Database", "PassWord", "yeni");
        }
        ::umask(umaskOnce);
        QVERIFY(ok);
        QCOMPARE(izinler(dosya), 0600);
        QCOMPARE(oku(dosya), icerik);
        // A settings file written without secrets keeps what its owner allowed; a new one is
        // the owner's alone.
        if (yol == "ini") {
            QVERIFY(::chmod(QFile::encodeName(dosya).constData(), 0644) == 0);
            // Without setOwnerOnly, a rewrite keeps the 0644 the owner chose.
            QVERIFY(IniFile(dosya).writeString("Ayarlar", "TabloKayit", "1"));
            QCOMPARE(izinler(dosya), 0644);
            QVERIFY(IniFile(d.filePath("yeni.ini")).writeString("Ayarlar", "TabloKayit", "1"));
            QCOMPARE(izinler(d.filePath("yeni.ini")), 0600);
        }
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
        // Part of the path is a file, so no folder can be made. The error carries the path up to
        // "alt" and the reason that a part of the path is not a folder.
        QVERIFY(!makeFolder(d.filePath("dosya/alt/klasor"), &hata));
        QCOMPARE(hata, d.filePath("dosya/alt") + ": yolun bir parçası klasör değil");
        // The missing folders a and b are created on the way to c.
        QVERIFY(makeFolder(d.filePath("a/b/c"), &hata));
        QVERIFY(QFileInfo(d.filePath("a/b/c")).isDir());

        // A write that the system refuses half-way (here: the file size limit) leaves the old content.
        const QString dosya = d.filePath("eski.txt");
        QVERIFY(saveFileAtomically(dosya, "eski"));
        struct rlimit once {
        };
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &once) == 0);
        // By default SIGXFSZ ends the process when a write passes the size limit. Ignoring it
        // makes the write fail with an error code instead.
        const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit sinir = once;
        // The 4096-byte limit is below the 10000 bytes written, so the write is cut off part-way.
        sinir.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &sinir) == 0);
        const bool yazildi = saveFileAtomically(dosya, QByteArray(10000, 'x'), &hata);
        ::setrlimit(RLIMIT_FSIZE, &once);
        std::signal(SIGXFSZ, eskiSinyal);
        QVERIFY(!yazildi);
        QCOMPARE(hata, dosya + ": dosya izin verilenden büyük");
        QCOMPARE(oku(dosya), QByteArray("eski"));
        // Only "dosya" and eski.txt are files; a and yok/ are folders or absent. So the temporary
        // file of the failed save was removed.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
