// The lock of a file shared by the two programs: waiting for the other owner, giving up after
// the wait, and not waiting at all when no lock file can be made (told apart from a busy file).
#include "platform/files/SharedFile.h"

#include <QTemporaryDir>
#include <QtTest>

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
            QVERIFY(cagri == 0 && !bekleyen.heldByOther()); // nothing to wait for
    }
};

QTEST_GUILESS_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
