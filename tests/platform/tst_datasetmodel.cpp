#include "platform/db/DatasetModel.h"
#include "platform/db/SqlScript.h"
#include "tests/support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

class TestDatasetModel : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;

    bool run(const QString &sql) { return Db::execScript(m_db->db(), sql); }
    QString conn() const { return m_db->connectionName(); }
    int count(const QString &where = QStringLiteral("1"))
    {
        return Db::scalar(m_db->db(), QStringLiteral("select count(*) from kisi where ") + where).toInt();
    }

private slots:
    void initTestCase()
    {
        m_db = new TestDatabase(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanupTestCase() { delete m_db; }

    void init()
    {
        QVERIFY(run(QStringLiteral("drop table if exists kisi, hareket")));
        QVERIFY(run(QStringLiteral(
            "create table kisi (ID int auto_increment primary key, KartNo varchar(10), Adi varchar(20))")));
        QVERIFY(run(QStringLiteral("create table hareket (ID int auto_increment primary key, PersonelID int, Saat time "
                                   "null, Not_ varchar(10))")));
        QVERIFY(run(QStringLiteral(
            "insert into kisi (ID, KartNo, Adi) values (1,'001','Ali'),(2,'002','Ayşe'),(3,'003',null)")));
        // Person 2's movements come after many of person 1.
        QString values;
        for (int i = 0; i < 5; ++i)
            values += QStringLiteral("(1,'08:0%1:00','a'),").arg(i);
        values += QStringLiteral("(2,'09:00:00','b'),(2,null,'c')");
        QVERIFY(run(QStringLiteral("insert into hareket (PersonelID, Saat, Not_) values ") + values));
    }

    void openReadsFieldsByName()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QCOMPARE(k.recordCount(), 3);
        QCOMPARE(k.currentRow(), 0);
        QCOMPARE(k.fieldValue(QStringLiteral("adi")).toString(), QStringLiteral("Ali"));
        QCOMPARE(k.value(1, QStringLiteral("ADI")).toString(), QStringLiteral("Ayşe"));
        QVERIFY(k.value(2, QStringLiteral("Adi")).isNull());
        QVERIFY(!k.value(0, QStringLiteral("nosuch")).isValid());
        QCOMPARE(k.locate(QStringLiteral("kartno"), QStringLiteral("003")), 2);
        QCOMPARE(k.data(k.index(1, k.fieldIndex(QStringLiteral("KartNo")))).toString(), QStringLiteral("002"));
    }

    void openFailureKeepsClosed()
    {
        DatasetModel k(QStringLiteral("Bozuk"), conn(), QStringLiteral("select * from yok_tablo"));
        QString error;
        QVERIFY(!k.open(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!k.isOpen());
        QCOMPARE(k.currentRow(), -1);
    }

    void generatedWrites()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        // Update by key, only the changed column, with a value that would break pasted SQL.
        QVERIFY(k.setValue(0, QStringLiteral("adi"), QStringLiteral("O'Neil")));
        QVERIFY(k.post(0));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("select Adi from kisi where ID=1")).toString(),
                 QStringLiteral("O'Neil"));
        // Insert takes the new key.
        const int r = k.appendRow();
        k.setValue(r, QStringLiteral("KartNo"), QStringLiteral("004"));
        QVERIFY(k.post(r));
        QVERIFY(k.value(r, QStringLiteral("ID")).toInt() > 3);
        QCOMPARE(count(QStringLiteral("KartNo='004'")), 1);
        // Delete by key.
        QVERIFY(k.deleteRow(1));
        QCOMPARE(count(), 3);
        QCOMPARE(count(QStringLiteral("ID=2")), 0);
        QCOMPARE(k.recordCount(), 3);
        // Editing through the grid interface writes at once.
        QVERIFY(k.setData(k.index(0, k.fieldIndex(QStringLiteral("KartNo"))), QStringLiteral("100")));
        QCOMPARE(count(QStringLiteral("KartNo='100' and ID=1")), 1);
    }

    void updateStatementsWithOldValues()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        DatasetModel::UpdateSql u;
        u.modifySql = QStringLiteral("update kisi set Adi = concat(:Adi, '!') where ID = :OLD_ID; "
                                     "update kisi set KartNo = :KartNo where ID = :OLD_ID and KartNo <=> :OLD_KartNo");
        u.insertSql = QStringLiteral("insert into kisi (KartNo, Adi) values (:KartNo, 'yeni')");
        u.deleteSql = QStringLiteral("delete from kisi where ID = :OLD_ID");
        k.setUpdateSql(u);
        QVERIFY(k.open());
        k.setValue(0, QStringLiteral("ID"), 99); // a changed key: the statements still find the row
        k.setValue(0, QStringLiteral("Adi"), QStringLiteral("Veli"));
        k.setValue(0, QStringLiteral("KartNo"), QStringLiteral("009"));
        QVERIFY(k.post(0));
        QCOMPARE(count(QStringLiteral("ID=1 and Adi='Veli!' and KartNo='009'")), 1);
        const int r = k.appendRow();
        k.setValue(r, QStringLiteral("KartNo"), QStringLiteral("010"));
        QVERIFY(k.post(r));
        QCOMPARE(count(QStringLiteral("KartNo='010' and Adi='yeni'")), 1);
        QVERIFY(k.deleteRow(1));
        QCOMPARE(count(QStringLiteral("ID=2")), 0);
    }

    void hooks()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        int afterPosts = 0;
        k.beforePost = [](DatasetModel &m, int row) {
            if (m.value(row, QStringLiteral("KartNo")).toString().isEmpty())
                return false;
            m.setValue(row, QStringLiteral("Adi"),
                       m.value(row, QStringLiteral("KartNo")).toString() + QStringLiteral("-ad"));
            return true;
        };
        k.afterPost = [&](DatasetModel &, int) { ++afterPosts; };
        k.beforeDelete = [](DatasetModel &m, int row) { return m.value(row, QStringLiteral("ID")).toInt() != 1; };
        k.setValue(1, QStringLiteral("KartNo"), QString());
        QVERIFY(!k.post(1));
        QCOMPARE(count(QStringLiteral("ID=2 and KartNo='002'")), 1);
        k.cancel(1);
        QCOMPARE(k.value(1, QStringLiteral("KartNo")).toString(), QStringLiteral("002"));
        k.setValue(1, QStringLiteral("KartNo"), QStringLiteral("777"));
        QVERIFY(k.post(1));
        QCOMPARE(count(QStringLiteral("ID=2 and Adi='777-ad'")), 1);
        QCOMPARE(afterPosts, 1);
        QVERIFY(!k.deleteRow(0));
        QCOMPARE(count(QStringLiteral("ID=1")), 1);
        QVERIFY(k.deleteRow(2));
    }

    void masterDetail()
    {
        DatasetModel kisi(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        // The limit applies to the person's rows, not to the whole table.
        DatasetModel har(QStringLiteral("HareketTable"), conn(),
                         QStringLiteral("select * from hareket\r\n order by Saat\r\nlimit 3"));
        har.setMaster(&kisi, QStringLiteral("ID"), QStringLiteral("PersonelID"));
        QVERIFY(kisi.open());
        QVERIFY2(har.open(), qPrintable(har.lastError()));
        QCOMPARE(har.recordCount(), 3);
        kisi.setCurrentRow(1);
        QCOMPARE(har.recordCount(), 2);
        QVERIFY(har.value(0, QStringLiteral("Saat")).isNull()); // order by still applies
        // A new detail row belongs to the master's current row.
        const int r = har.appendRow();
        har.setValue(r, QStringLiteral("Not_"), QStringLiteral("yeni"));
        QVERIFY(har.post(r));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("select PersonelID from hareket where Not_='yeni'")).toInt(), 2);
        kisi.setCurrentRow(2);
        QCOMPARE(har.recordCount(), 0);
        kisi.close();
        QCOMPARE(har.recordCount(), 0);
    }

    void refreshKeepsCurrentRecord()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by KartNo"));
        QVERIFY(k.open());
        k.setCurrentRow(1);
        QVERIFY(run(QStringLiteral("insert into kisi (KartNo) values ('000')")));
        QVERIFY(k.refresh());
        QCOMPARE(k.recordCount(), 4);
        QCOMPARE(k.fieldValue(QStringLiteral("KartNo")).toString(), QStringLiteral("002"));
    }
};

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
