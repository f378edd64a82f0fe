// The reason-code pass: a punch of a reason code is removed and its code written into the
// next row by id on the same day in the same or the following minute that has no code yet.
#include "platform/db/Database.h"
#include "terminals/NedenKodlari.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

class TestNedenKodlari : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // Rows left, "card time reason" in id order.
    QStringList kalanlar()
    {
        QSqlQuery q(m_db->db());
        Db::exec(m_db->db(), QStringLiteral("select KartNo, Saat, NedenKodu from transfertable order by id"), {},
                 nullptr, &q);
        QStringList l;
        while (q.next())
            l << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return l;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::InitialOnly);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("insert into nedenkodlari (NedenKodu, NedenAdi, TatilId) values "
                                                    "(5, 'Doktor', 3), (8, 'Görev', 4)")));
    }

    void birlestirme_data()
    {
        QTest::addColumn<QStringList>("satirlar"); // "card date time terminal reason", inserted in this order
        QTest::addColumn<QStringList>("beklenen");
        QTest::addColumn<int>("birlesen");
        QTest::newRow("same minute") << QStringList{"5 2024/03/05 08:30:10 1 0", "00457 2024/03/05 08:30:40 1 0"}
                                     << QStringList{"00457 08:30:40 5"} << 1;
        QTest::newRow("next minute, other terminal")
            << QStringList{"5 2024/03/05 08:30:59 1 0", "00457 2024/03/05 08:31:00 2 0"}
            << QStringList{"00457 08:31:00 5"} << 1;
        QTest::newRow("two minutes later") << QStringList{"5 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:32:00 1 0"}
                                           << QStringList{"00457 08:32:00 0"} << 0;
        QTest::newRow("next day") << QStringList{"5 2024/03/05 23:59:00 1 0", "00457 2024/03/06 00:00:00 1 0"}
                                  << QStringList{"00457 00:00:00 0"} << 0;
        QTest::newRow("next row already has a code")
            << QStringList{"5 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 7"}
            << QStringList{"00457 08:30:00 7"} << 0;
        QTest::newRow("negative or non-numeric code is overwritten")
            << QStringList{"5 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 -1", "8 2024/03/05 09:00:00 1 0",
                           "00458 2024/03/05 09:00:00 1 x"}
            << QStringList{"00457 08:30:00 5", "00458 09:00:00 8"} << 2;
        QTest::newRow("no following row") << QStringList{"00457 2024/03/05 08:00:00 1 0", "5 2024/03/05 08:30:00 1 0"}
                                          << QStringList{"00457 08:00:00 0"} << 0;
        QTest::newRow("unreadable time") << QStringList{"5 2024/03/05 8x30 1 0", "00457 2024/03/05 08:30:00 1 0"}
                                         << QStringList{"00457 08:30:00 0"} << 0;
        QTest::newRow("leading zeros still a reason code")
            << QStringList{"0005 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 0"}
            << QStringList{"00457 08:30:00 5"} << 1;
        // Rows follow by id, not by time: the reason code goes to the row written after it.
        QTest::newRow("by id, not by time") << QStringList{"5 2024/03/05 08:30:00 1 0", "00458 2024/03/05 08:31:00 1 0",
                                                           "00457 2024/03/05 08:30:00 1 0"}
                                            << QStringList{"00458 08:31:00 5", "00457 08:30:00 0"} << 1;
        // Two reason codes in a row: the first lands on the second, which is then removed too.
        QTest::newRow("two reason codes in a row")
            << QStringList{"8 2024/03/05 08:30:00 1 0", "5 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 0"}
            << QStringList{"00457 08:30:00 5"} << 2;
        // Reason rows go in terminal order: the code of terminal 1 is merged first, and the other
        // reason row, removed later, finds its next row taken.
        QTest::newRow("the next row is a reason row removed before")
            << QStringList{"8 2024/03/05 08:30:00 2 0", "5 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 0"}
            << QStringList{"00457 08:30:00 5"} << 1;
        // Ids with gaps (rows an earlier run took, "SIL" here, deleted before the pass): the next
        // row is the next one left, whether or not other reason rows have theirs right after them.
        QTest::newRow("a gap after the reason row")
            << QStringList{"5 2024/03/05 08:30:00 1 0", "SIL 2024/03/05 08:30:00 1 0", "SIL 2024/03/05 08:30:00 1 0",
                           "00457 2024/03/05 08:30:20 1 0"}
            << QStringList{"00457 08:30:20 5"} << 1;
        QTest::newRow("gaps after some reason rows only")
            << QStringList{"5 2024/03/05 08:30:00 1 0", "SIL 2024/03/05 08:30:00 1 0", "00457 2024/03/05 08:30:00 1 0",
                           "8 2024/03/05 09:00:00 1 0", "00458 2024/03/05 09:00:00 1 0", "5 2024/03/05 10:00:00 1 0",
                           "SIL 2024/03/05 10:00:00 1 0"}
            << QStringList{"00457 08:30:00 5", "00458 09:00:00 8"} << 2;
    }
    void birlestirme()
    {
        QFETCH(QStringList, satirlar);
        QFETCH(QStringList, beklenen);
        QFETCH(int, birlesen);
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("delete from transfertable")));
        int nedenSatiri = 0;
        for (const QString &s : satirlar) {
            const QStringList p = s.split(QLatin1Char(' '));
            QVERIFY(Db::exec(m_db->db(),
                             QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, "
                                            "NedenKodu, HataNo) values (?, ?, ?, ?, '1', ?, 0)"),
                             {p[0], p[1], p[2], p[3], p[4]}));
            if (p[0].toInt() == 5 || p[0].toInt() == 8)
                ++nedenSatiri;
        }
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("delete from transfertable where KartNo='SIL'")));
        NedenKoduSonucu sonuc;
        QString hata;
        QVERIFY2(NedenKodlariniIsle(m_db->db(), QStringLiteral("transfertable"), &sonuc, &hata), qPrintable(hata));
        QCOMPARE(kalanlar(), beklenen);
        QCOMPARE(sonuc.islenen, nedenSatiri);
        QCOMPARE(sonuc.birlesen, birlesen);
    }

    void tabloYoksaHata()
    {
        NedenKoduSonucu sonuc;
        QString hata;
        QVERIFY(!NedenKodlariniIsle(m_db->db(), QStringLiteral("yok_boyle_tablo"), &sonuc, &hata));
        QVERIFY(!hata.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNedenKodlari)
#include "tst_nedenkodlari.moc"
