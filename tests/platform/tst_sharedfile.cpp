// The lock of a file shared by the two programs: waiting for the other owner, giving up after
// the wait, and not waiting at all when no lock file can be made (told apart from a busy file);
// a lock file that a dead or killed program left, empty or naming it, taken over at once; a live
// holder named; and one owner at a time however many take turns.
#include "platform/files/SharedFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void yaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

// Another process holds the file's lock (looked at without taking it for long).
bool tutuluyor(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (::flock(f.handle(), LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(f.handle(), LOCK_UN);
    return false;
}

// The id of a process that has ended.
qint64 olmusIslem()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

} // namespace

class TestSharedFile : public QObject
{
    Q_OBJECT

private slots:
    void beklerken_data()
    {
        QTest::addColumn<bool>("klasorVar");
        QTest::addColumn<int>("birakmaCagrisi"); // the holder lets go at this call of the wait; 0 never
        QTest::addColumn<bool>("alinir");
        QTest::newRow("let go while waiting") << true << 3 << true;
        QTest::newRow("held the whole wait") << true << 0 << false;
        QTest::newRow("no such folder") << false << 0 << false;
    }
    void beklerken()
    {
        QFETCH(bool, klasorVar);
        QFETCH(int, birakmaCagrisi);
        QFETCH(bool, alinir);
        QTemporaryDir dir;
        const QString dosya = dir.filePath(klasorVar ? "Hareketler.txt" : "yok/Hareketler.txt");
        SharedFileLock sahibi(dosya);
        QCOMPARE(sahibi.lock(0), klasorVar);

        SharedFileLock bekleyen(dosya);
        int cagri = 0;
        const bool alindi = bekleyen.lock(300, [&] {
            if (++cagri == birakmaCagrisi)
                sahibi.unlock();
        });
        QCOMPARE(alindi, alinir);
        QCOMPARE(bekleyen.isLocked(), alinir);
        if (alinir)
            QCOMPARE(cagri, birakmaCagrisi);
        else if (klasorVar)
            QVERIFY(cagri > 0 && sahibi.isLocked() && bekleyen.heldByOther());
        else
            QVERIFY(cagri == 0 && !bekleyen.heldByOther() && !bekleyen.error().isEmpty()); // nothing to wait for
    }

    // A lock file that nobody holds is taken at the first look, whatever it holds: left empty by a
    // program killed as it made it, naming a program that has ended, or naming a live process that
    // does not hold it (an id used again). The new one names its holder, and goes at unlock().
    void birakilmisKilitDevralinir_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a dead program") << QByteArray::number(olmusIslem()) + "\nRostervale\n" +
                                               QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("a live process that does not hold it") << QByteArray::number(qint64(::getppid())) +
                                                                      "\nRosterlink\n" +
                                                                      QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("not a lock file's text") << QByteArray("\x01\x02 garbage");
    }
    void birakilmisKilitDevralinir()
    {
        QFETCH(QByteArray, icerik);
        QTemporaryDir dir;
        const QString dosya = dir.filePath("Hareketler.txt");
        yaz(SharedFileLock::lockPath(dosya), icerik);
        SharedFileLock kilit(dosya);
        QVERIFY(kilit.lock(0));
        QVERIFY(oku(SharedFileLock::lockPath(dosya)).startsWith(QByteArray::number(qint64(::getpid())) + '\n'));
        kilit.unlock();
        QVERIFY(!QFile::exists(SharedFileLock::lockPath(dosya)));
    }

    // The holder is named from the moment its lock file exists; a program killed while holding
    // the file (here the system's flock tool, killed) frees it at once.
    void canliSahipAdlandirilirOlenBirakir()
    {
        QTemporaryDir dir;
        const QString dosya = dir.filePath("Hareketler.txt");
        {
            SharedFileLock sahibi(dosya);
            QVERIFY(sahibi.lock(0));
            SharedFileLock baska(dosya);
            QVERIFY(!baska.lock(0));
            QVERIFY(baska.heldByOther());
            QVERIFY2(baska.holder().contains(QStringLiteral("işlem %1").arg(::getpid())), qPrintable(baska.holder()));
            QVERIFY2(baska.holder().contains(QSysInfo::machineHostName()), qPrintable(baska.holder()));
        }
        QProcess tutan;
        // The shell locks the file on its own descriptor, then becomes `sleep` holding it: one
        // process, so that killing it frees the lock with no child left holding a copy.
        tutan.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                           QStringLiteral("exec 9>>\"$0\" && flock -x 9 && exec sleep 20"),
                                           SharedFileLock::lockPath(dosya)});
        QVERIFY(tutan.waitForStarted());
        QTRY_VERIFY(tutuluyor(SharedFileLock::lockPath(dosya)));
        SharedFileLock bekleyen(dosya);
        QVERIFY(!bekleyen.lock(0) && bekleyen.heldByOther());
        QCOMPARE(bekleyen.holder(), QStringLiteral("bilinmeyen bir program")); // it wrote nothing
        tutan.kill();
        QVERIFY(tutan.waitForFinished());
        QVERIFY(bekleyen.lock(0));
    }

    // Lock files of programs killed before theirs was in place are cleared away; one being made
    // by a live program (held) stays.
    void yarimKalanGeciciDosyalar()
    {
        QTemporaryDir dir;
        const QString dosya = dir.filePath("Hareketler.txt");
        const QString kalan = SharedFileLock::lockPath(dosya) + ".tmp-999999-1";
        yaz(kalan, "999999\nRosterlink\n");
        const QString tutulan = SharedFileLock::lockPath(dosya) + ".tmp-1-1";
        yaz(tutulan, QByteArray());
        QProcess tutan;
        tutan.start(QStringLiteral("flock"),
                    {QStringLiteral("-o"), QStringLiteral("-x"), tutulan, QStringLiteral("sleep"), QStringLiteral("20")});
        QVERIFY(tutan.waitForStarted());
        QTRY_VERIFY(tutuluyor(tutulan));
        SharedFileLock kilit(dosya);
        QVERIFY(kilit.lock(0));
        QVERIFY(!QFile::exists(kalan));
        QVERIFY(QFile::exists(tutulan));
        tutan.kill();
        tutan.waitForFinished();
    }

    // Threads taking the lock in turn, each with its own lock object, some finding a lock file
    // left behind: never two owners at once, and nothing left in the folder at the end.
    void tekSahip()
    {
        QTemporaryDir dir;
        const QString dosya = dir.filePath("Hareketler.txt");
        std::atomic<int> icerde{0}, enCok{0}, alinan{0};
        std::vector<std::thread> isler;
        for (int t = 0; t < 6; ++t)
            isler.emplace_back([&, t] {
                for (int i = 0; i < 150; ++i) {
                    if (t == 0 && i % 10 == 0) {
                        // A program killed while it made its lock leaves an empty one behind.
                        QFile f(SharedFileLock::lockPath(dosya));
                        if (!f.exists() && f.open(QIODevice::NewOnly))
                            f.close();
                    }
                    SharedFileLock kilit(dosya);
                    if (!kilit.lock(5000))
                        continue;
                    const int n = ++icerde;
                    enCok = std::max(enCok.load(), n);
                    std::this_thread::yield();
                    --icerde;
                    ++alinan;
                }
            });
        for (std::thread &t : isler)
            t.join();
        QCOMPARE(enCok.load(), 1);
        QCOMPARE(alinan.load(), 6 * 150);
        const QStringList kalan = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY2(kalan.isEmpty() || kalan == QStringList{QStringLiteral("Hareketler.txt.lock")}, qPrintable(kalan.join(' ')));
        SharedFileLock son(dosya);
        QVERIFY(son.lock(0));
    }
};

QTEST_GUILESS_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
