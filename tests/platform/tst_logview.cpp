// The bounded log: after any number of lines it holds the first and the last ones and says how
// many it left out, keeps lines that say what went wrong, and a batch costs the view one insert
// (and one removal) however long the log already is.
#include "platform/ui/LogView.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
QStringList satirlar(int ilk, int son, const QString &onek = QStringLiteral("satır"))
{
    QStringList l;
    for (int i = ilk; i <= son; ++i)
        l << QStringLiteral("%1 %2").arg(onek).arg(i);
    return l;
}
} // namespace

class TestLogView : public QObject
{
    Q_OBJECT

private slots:
    // 100,000 lines in batches: the log stays at its size, starts and ends with the run's own
    // first and last lines, and the last batches change only their own rows.
    void staysBoundedAndCheap()
    {
        LogView v;
        v.setCapacity(1000);
        v.resize(400, 300);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        LogModel *m = v.logModel();
        for (int i = 0; i < 99; ++i)
            v.appendLines(satirlar(i * 1000 + 1, i * 1000 + 1000));
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
        const int rows = m->rowCount();
        v.appendLines(satirlar(99001, 100000));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->rowCount(), 1001);
        QCOMPARE(m->appended(), 100000);
        QCOMPARE(m->omitted(), 99000);
        const QStringList l = v.lines();
        QCOMPARE(l.first(), QStringLiteral("satır 1"));
        QCOMPARE(l.at(499), QStringLiteral("satır 500"));
        QCOMPARE(l.at(500), QStringLiteral("… 99.000 satır gösterilmiyor …"));
        QCOMPARE(l.at(501), QStringLiteral("satır 99501"));
        QCOMPARE(l.last(), QStringLiteral("satır 100000"));
        // The newest line is in sight.
        QTRY_VERIFY(v.visualRect(m->index(m->rowCount() - 1)).intersects(v.viewport()->rect()));
    }

    // One batch larger than the whole log: only its last lines are shown, counted all the same.
    void batchLargerThanTheLog()
    {
        LogModel m;
        m.setCapacity(10);
        m.appendLines(satirlar(1, 100), false);
        QCOMPARE(m.lines(),
                 (QStringList{"satır 1", "satır 2", "satır 3", "satır 4", "satır 5", "… 90 satır gösterilmiyor …",
                              "satır 96", "satır 97", "satır 98", "satır 99", "satır 100"}));
    }

    // Lines that say what went wrong are kept when ordinary lines push them out of the last
    // lines, up to half the capacity; beyond that they are counted like the others.
    void errorsOutliveOrdinaryLines()
    {
        LogModel m;
        m.setCapacity(10);
        m.appendLines(satirlar(1, 5), false);
        for (int i = 1; i <= 7; ++i) {
            m.appendLines(satirlar(i, i, QStringLiteral("hata")), true);
            m.appendLines(satirlar(i * 100, i * 100 + 20), false);
        }
        const QStringList l = m.lines();
        QCOMPARE(l.mid(0, 5), satirlar(1, 5));
        QCOMPARE(l.mid(5, 5), satirlar(1, 5, QStringLiteral("hata")));
        QCOMPARE(l.at(10), QStringLiteral("… 144 satır gösterilmiyor …"));
        QCOMPARE(l.mid(11), satirlar(716, 720));
        QCOMPARE(m.data(m.index(5), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkRed));
        QVERIFY(!m.data(m.index(0), Qt::ForegroundRole).isValid());
        m.clear();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.appended(), 0);
    }
};

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
