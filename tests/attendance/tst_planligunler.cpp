// The working days that the demo workplace's plans give its persons, as the calculation
// resolves them: the simulator's demo punches follow these.
#include "attendance/PlanliGunler.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// Loads the demo's planned days once for the whole class and checks single person-days against
// them. Each expected shift is written as entry and exit minutes counted from midnight of the
// planned day.
class tst_PlanliGunler : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QVector<Puantaj::PlanliGun> m_gunler;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        // A failed load stops every row and shows the loader's message. The range covers the
        // hiring, leaving, leave and holiday days that the rows of gun_data ask for.
        QVERIFY2(Puantaj::PlanliGunleriYukle(m_db->db(), QDate(2026, 11, 9), QDate(2027, 1, 1), &m_gunler, &hata),
                 qPrintable(hata));
    }
    void cleanupTestCase() { m_db.reset(); }

    // A day as "start-end" in minutes of the day, or "" when the plan gives no work.
    void gun_data()
    {
        QTest::addColumn<int>("kisi");
        QTest::addColumn<QDate>("tarih");
        QTest::addColumn<QString>("vardiya");
        // A day shift from 08:00 to 17:00 reads 480-1020. A night shift from 22:00 to 06:00 keeps
        // counting past midnight: 22 × 60 = 1320 and 1440 + 6 × 60 = 1800.
        QTest::newRow("day shift, Monday") << 1 << QDate(2026, 12, 7) << "480-1020";
        QTest::newRow("half day, Saturday") << 1 << QDate(2026, 12, 5) << "480-780";
        QTest::newRow("weekly rest, Sunday") << 1 << QDate(2026, 12, 6) << "";
        QTest::newRow("night shift ends next morning") << 40 << QDate(2026, 12, 7) << "1320-1800";
        QTest::newRow("night shift's Saturday off") << 40 << QDate(2026, 12, 5) << "";
        QTest::newRow("public holiday of the group plan") << 1 << QDate(2027, 1, 1) << "";
        QTest::newRow("annual leave") << 3 << QDate(2026, 11, 10) << "";
        QTest::newRow("hourly leave keeps the day") << 20 << QDate(2026, 11, 24) << "480-1020";
        QTest::newRow("before the hiring day") << 49 << QDate(2026, 11, 13) << "";
        QTest::newRow("hiring day") << 49 << QDate(2026, 11, 16) << "1320-1800";
        QTest::newRow("leaving day") << 50 << QDate(2026, 11, 13) << "1320-1800";
        QTest::newRow("after leaving") << 50 << QDate(2026, 11, 16) << "";
    }
    void gun()
    {
        QFETCH(int, kisi);
        QFETCH(QDate, tarih);
        QFETCH(QString, vardiya);
        QStringList bulunan;
        // Every match is collected. Comparing with a one-element list therefore also fails when a
        // person-day appears twice, not only when the shift differs.
        for (const Puantaj::PlanliGun &g : m_gunler)
            if (g.personelId == kisi && g.tarih == tarih)
                bulunan << QStringLiteral("%1-%2").arg(g.giris).arg(g.cikis);
        QCOMPARE(bulunan, vardiya.isEmpty() ? QStringList() : QStringList{vardiya});
    }
};

QTEST_GUILESS_MAIN(tst_PlanliGunler)
#include "tst_planligunler.moc"
