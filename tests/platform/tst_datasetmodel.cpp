#include "platform/db/DatasetModel.h"
#include "platform/db/KisiFiltresi.h"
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
    // Statements the connection has run, this one's own included.
    qint64 questions()
    {
        return Db::scalar(m_db->db(), QStringLiteral("select variable_value from information_schema.session_status "
                                                     "where variable_name = 'Questions'"))
            .toLongLong();
    }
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
        // The key is the server's: a grid cannot edit it.
        QVERIFY(!(k.flags(k.index(0, k.fieldIndex(QStringLiteral("ID")))) & Qt::ItemIsEditable));
        QVERIFY(k.flags(k.index(0, k.fieldIndex(QStringLiteral("Adi")))) & Qt::ItemIsEditable);
    }

    // Cells typed through the grid stay in their row; the row is written once, when it is left,
    // and read back from the server.
    void rowIsWrittenWhenLeft()
    {
        QVERIFY(run(QStringLiteral("alter table kisi add Damga varchar(10) not null default 'sunucu'")));
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QSignalSpy resets(&k, &QAbstractItemModel::modelReset);
        QVERIFY(k.setData(k.index(0, k.fieldIndex(QStringLiteral("KartNo"))), QStringLiteral("101")));
        QVERIFY(k.setData(k.index(0, k.fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Veli")));
        QVERIFY(k.isModified(0));
        QCOMPARE(count(QStringLiteral("ID=1 and KartNo='001' and Adi='Ali'")), 1);
        QVERIFY(k.setCurrentRow(1));
        QCOMPARE(count(QStringLiteral("ID=1 and KartNo='101' and Adi='Veli'")), 1);
        QVERIFY(!k.isPending(0));

        // A new row gets its key and the server's default when it is left.
        const int r = k.appendRow();
        QCOMPARE(k.currentRow(), r);
        QVERIFY(k.setData(k.index(r, k.fieldIndex(QStringLiteral("Adi"))), QStringLiteral("Zeynep")));
        QVERIFY(k.value(r, QStringLiteral("Damga")).isNull());
        QVERIFY(k.setCurrentRow(0));
        QVERIFY(k.value(r, QStringLiteral("ID")).toInt() > 3);
        QCOMPARE(k.value(r, QStringLiteral("Damga")).toString(), QStringLiteral("sunucu"));
        QCOMPARE(count(QStringLiteral("Adi='Zeynep'")), 1);
        QCOMPARE(resets.count(), 0);

        // A new row left with nothing typed goes away without a write.
        const int bos = k.appendRow();
        QCOMPARE(k.appendRow(), bos); // still the same empty row
        QVERIFY(k.setCurrentRow(0));
        QCOMPARE(k.recordCount(), 4);
        QCOMPARE(count(), 4);
    }

    // Vazgeç puts a row back as it was and takes a new row away; nothing reaches the table.
    void cancelUndoesTheRow()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        const int r = k.appendRow();
        k.setValue(r, QStringLiteral("KartNo"), QStringLiteral("009"));
        k.setValue(r, QStringLiteral("Adi"), QStringLiteral("Yeni"));
        k.cancel(r);
        QCOMPARE(k.recordCount(), 3);
        QCOMPARE(count(), 3);
        QCOMPARE(k.currentRow(), 2);
        k.setValue(1, QStringLiteral("Adi"), QStringLiteral("Başka"));
        k.cancel(1);
        QCOMPARE(k.value(1, QStringLiteral("Adi")).toString(), QStringLiteral("Ayşe"));
        QVERIFY(!k.hasPending());
        QVERIFY(k.setCurrentRow(0));
        QCOMPARE(count(QStringLiteral("Adi='Ayşe'")), 1);
    }

    // What a check before a write compares: the server's value under the row's edits.
    void originalValueUnderEdits()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QCOMPARE(k.originalValue(1, QStringLiteral("Adi")).toString(), QStringLiteral("Ayşe"));
        k.setValue(1, QStringLiteral("Adi"), QStringLiteral("Başka"));
        k.setValue(1, QStringLiteral("Adi"), QStringLiteral("Üçüncü"));
        QCOMPARE(k.originalValue(1, QStringLiteral("Adi")).toString(), QStringLiteral("Ayşe"));
        QVERIFY(k.originalValue(2, QStringLiteral("Adi")).isNull());
        QVERIFY(k.post(1));
        QCOMPARE(k.originalValue(1, QStringLiteral("Adi")).toString(), QStringLiteral("Üçüncü"));
        const int r = k.appendRow();
        k.setValue(r, QStringLiteral("Adi"), QStringLiteral("Yeni"));
        QVERIFY(!k.originalValue(r, QStringLiteral("Adi")).isValid());
    }

    // A new row shows the values it starts with at once and writes them with the first typed
    // value; left as it came, it goes away like any untouched new row.
    void newRowValues()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        k.setNewRowValues({{QStringLiteral("kartno"), QStringLiteral("000")}, {QStringLiteral("yok"), 1}});
        QVERIFY(k.open());
        int r = k.appendRow();
        QCOMPARE(k.value(r, QStringLiteral("KartNo")).toString(), QStringLiteral("000"));
        QVERIFY(k.value(r, QStringLiteral("Adi")).isNull());
        QVERIFY(k.setCurrentRow(0));
        QCOMPARE(k.recordCount(), 3);
        QCOMPARE(count(), 3);

        r = k.appendRow();
        k.setValue(r, QStringLiteral("Adi"), QStringLiteral("Yeni"));
        QVERIFY(k.post(r));
        QCOMPARE(count(QStringLiteral("KartNo='000' and Adi='Yeni'")), 1);
    }

    // A write the server refuses keeps the row as typed and current, says why, and goes through
    // once corrected.
    void refusedPostKeepsTheRow()
    {
        QVERIFY(run(QStringLiteral("alter table kisi add unique key (KartNo)")));
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QSignalSpy failed(&k, &DatasetModel::postFailed);
        QVERIFY(k.setData(k.index(0, k.fieldIndex(QStringLiteral("KartNo"))), QStringLiteral("002")));
        QVERIFY(!k.setCurrentRow(2));
        QCOMPARE(k.currentRow(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.at(0).at(1).toString().contains(QStringLiteral("Duplicate")),
                 qPrintable(failed.at(0).at(1).toString()));
        QCOMPARE(k.value(0, QStringLiteral("KartNo")).toString(), QStringLiteral("002"));
        QVERIFY(k.isModified(0));
        // An explicit post answers the reason and does not signal it again.
        QString error;
        QVERIFY(!k.post(0, &error));
        QVERIFY(error.contains(QStringLiteral("Duplicate")));
        QCOMPARE(failed.count(), 1);
        QVERIFY(k.appendRow() < 0);
        k.setValue(0, QStringLiteral("KartNo"), QStringLiteral("005"));
        QVERIFY(k.setCurrentRow(2));
        QCOMPARE(count(QStringLiteral("ID=1 and KartNo='005'")), 1);
    }

    void columnLimitsMatchTheServer_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("fits");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("varchar: as long as the column") << "v" << QVariant("abcde") << true;
        QTest::newRow("varchar: one more") << "v" << QVariant("abcdef") << false;
        QTest::newRow("varchar: Turkish letters count as one") << "v" << QVariant("ğüşİı") << true;
        QTest::newRow("varchar: a surrogate pair counts as one") << "v" << QVariant(emoji.repeated(5)) << true;
        QTest::newRow("varchar: six of them") << "v" << QVariant(emoji.repeated(6)) << false;
        QTest::newRow("latin1 char") << "l" << QVariant("çöü") << true;
        QTest::newRow("latin1 char: one more") << "l" << QVariant("abcd") << false;
        QTest::newRow("tinytext: 255 bytes") << "t" << QVariant(QString(255, u'a')) << true;
        QTest::newRow("tinytext: 256 bytes") << "t" << QVariant(QString(256, u'a')) << false;
        QTest::newRow("tinytext: 127 two-byte letters") << "t" << QVariant(QString(127, u'ğ')) << true;
        QTest::newRow("tinytext: 128 of them") << "t" << QVariant(QString(128, u'ğ')) << false;
        QTest::newRow("decimal: the largest") << "d" << QVariant("-999.99") << true;
        QTest::newRow("decimal: leading zeros") << "d" << QVariant("0001.5") << true;
        QTest::newRow("decimal: one digit more") << "d" << QVariant("1000") << false;
        QTest::newRow("decimal: a double") << "d" << QVariant(1000.0) << false;
        QTest::newRow("int: no limit of ours") << "n" << QVariant(12) << true;
    }
    // The measure agrees with the server: what fits comes back whole, what does not would be cut
    // or clamped by the server without a word.
    void columnLimitsMatchTheServer()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, fits);
        QVERIFY(run(QStringLiteral("drop table if exists sinir; create table sinir (ID int primary key, v varchar(5), "
                                   "l char(3) character set latin1, t tinytext, d decimal(5,2), n int)")));
        Db::ColumnLimits limits;
        QVERIFY(Db::readColumnLimits(m_db->db(), QStringLiteral("Sinir"), &limits));
        const Db::ColumnLimit l = limits.value(column);
        QCOMPARE(l.fits(value), fits);
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("insert into sinir (ID, %1) values (1, ?)").arg(column), {value}));
        const QVariant back = Db::scalar(m_db->db(), QStringLiteral("select %1 from sinir").arg(column));
        const bool whole = column == u'd' ? back.toDouble() == value.toDouble() : back.toString() == value.toString();
        QCOMPARE(whole, fits);
        if (!fits)
            QVERIFY2(l.refusal(QStringLiteral("Alan"), value).startsWith(QStringLiteral("Alan alanına")),
                     qPrintable(l.refusal(QStringLiteral("Alan"), value)));
    }

    // A text longer than its column is never cut: the post refuses the row with the reason, the
    // row keeps what was typed and the table what it had; a row that fits goes through.
    void tooLongTextIsRefusedAtPost()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QCOMPARE(k.columnLimit(QStringLiteral("adi")).maxCharacters(), qint64(20));
        QCOMPARE(k.columnLimit(QStringLiteral("ID")).kind, Db::ColumnLimit::None);
        QSignalSpy failed(&k, &DatasetModel::postFailed);
        const QString uzun = QStringLiteral("Ayşe Nur Gülşen Yılmazoğlu");
        QVERIFY(k.setValue(0, QStringLiteral("Adi"), uzun));
        QVERIFY(!k.setCurrentRow(1));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(1).toString(),
                 QStringLiteral("Adi alanına en çok 20 karakter yazılabilir; yazılan metin 26 karakter."));
        QCOMPARE(k.value(0, QStringLiteral("Adi")).toString(), uzun);
        QCOMPARE(count(QStringLiteral("ID=1 and Adi='Ali'")), 1);
        // A new row too.
        k.cancel(0);
        const int r = k.appendRow();
        QVERIFY(k.setValue(r, QStringLiteral("Adi"), uzun));
        QString error;
        QVERIFY(!k.post(r, &error));
        QVERIFY(error.contains(QStringLiteral("en çok 20 karakter")));
        QCOMPARE(count(), 3);
        QVERIFY(k.setValue(r, QStringLiteral("Adi"), uzun.left(20)));
        QVERIFY(k.post(r));
        QCOMPARE(count(QStringLiteral("Adi='Ayşe Nur Gülşen Yılm'")), 1);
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
        k.beforePost = [](DatasetModel &m, int row, QString *reason) {
            if (m.value(row, QStringLiteral("KartNo")).toString().isEmpty()) {
                *reason = QStringLiteral("Kart numarası boş olamaz.");
                return false;
            }
            m.setValue(row, QStringLiteral("Adi"),
                       m.value(row, QStringLiteral("KartNo")).toString() + QStringLiteral("-ad"));
            return true;
        };
        k.afterPost = [&](DatasetModel &, int) { ++afterPosts; };
        k.beforeDelete = [](DatasetModel &m, int row, QString *) {
            return m.value(row, QStringLiteral("ID")).toInt() != 1;
        };
        k.setValue(1, QStringLiteral("KartNo"), QString());
        QString reason;
        QVERIFY(!k.post(1, &reason));
        QCOMPARE(reason, QStringLiteral("Kart numarası boş olamaz."));
        QCOMPARE(count(QStringLiteral("ID=2 and KartNo='002'")), 1);
        k.cancel(1);
        QCOMPARE(k.value(1, QStringLiteral("KartNo")).toString(), QStringLiteral("002"));
        k.setValue(1, QStringLiteral("KartNo"), QStringLiteral("777"));
        QVERIFY(k.post(1));
        QCOMPARE(count(QStringLiteral("ID=2 and Adi='777-ad'")), 1);
        QCOMPARE(afterPosts, 1);
        QVERIFY(!k.deleteRow(0, &reason));
        QCOMPARE(reason, QStringLiteral("Silme iptal edildi.")); // a hook without a reason
        QCOMPARE(count(QStringLiteral("ID=1")), 1);
        QVERIFY(k.deleteRow(2));
    }

    // A row changed by a statement outside the dataset is read again alone.
    void rereadOneRow()
    {
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        QVERIFY(k.setCurrentRow(1));
        QSignalSpy current(&k, &DatasetModel::currentChanged);
        QSignalSpy resets(&k, &QAbstractItemModel::modelReset);
        QVERIFY(run(QStringLiteral("update kisi set Adi='Deniz' where ID in (1, 2)")));
        QVERIFY(k.reread(1));
        QCOMPARE(k.value(1, QStringLiteral("Adi")).toString(), QStringLiteral("Deniz"));
        QCOMPARE(k.value(0, QStringLiteral("Adi")).toString(), QStringLiteral("Ali"));
        QCOMPARE(current.count(), 1);
        QCOMPARE(resets.count(), 0);
        k.setValue(0, QStringLiteral("KartNo"), QStringLiteral("100"));
        QVERIFY(!k.reread(0)); // a pending row keeps what was typed
        QCOMPARE(k.value(0, QStringLiteral("KartNo")).toString(), QStringLiteral("100"));
        QVERIFY(run(QStringLiteral("delete from kisi where ID=3")));
        QVERIFY(!k.reread(2));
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
        // A detail row needs a saved master row.
        QVERIFY(har.canAppend());
        const int yeni = kisi.appendRow();
        QVERIFY(!har.canAppend());
        QCOMPARE(har.appendRow(), -1);
        kisi.setValue(yeni, QStringLiteral("KartNo"), QStringLiteral("044"));
        QVERIFY(kisi.post(yeni));
        QVERIFY(har.canAppend());
        kisi.close();
        QCOMPARE(har.recordCount(), 0);
    }

    // A detail shown by no grid only notes the master's moves; once shown it reads one time,
    // for the master's key of that moment.
    void deferredDetailReadsWhenShown()
    {
        DatasetModel kisi(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        DatasetModel har(QStringLiteral("HareketTable"), conn(), QStringLiteral("select * from hareket order by ID"));
        har.setMaster(&kisi, QStringLiteral("ID"), QStringLiteral("PersonelID"));
        har.setDeferred(true);
        QVERIFY(kisi.open());
        QVERIFY(har.open());
        QCOMPARE(har.recordCount(), 5);
        QSignalSpy resets(&har, &QAbstractItemModel::modelReset);
        kisi.setCurrentRow(1);
        kisi.setCurrentRow(2);
        kisi.setCurrentRow(1);
        QCOMPARE(resets.count(), 0);
        QVERIFY(har.isStale());
        har.setShown(true);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(har.recordCount(), 2);
        kisi.setCurrentRow(0); // shown: follows at once
        QCOMPARE(resets.count(), 2);
        QCOMPARE(har.recordCount(), 5);
        har.setShown(false);
        kisi.setCurrentRow(1);
        kisi.setCurrentRow(0); // back to the key it holds: nothing to read
        har.setShown(true);
        QCOMPARE(resets.count(), 2);
        QVERIFY(!har.isStale());
    }

    // A large result of a table, or of a join inside a derived table, is known whole at once (by
    // its keys) and its rows are read a chunk at a time where they are looked at: the end of the
    // list first, an edit far down, a search by key without reading. A result that cannot be read
    // by key (grouped) is read in order as a view scrolls.
    void readsLargeResultsByKey_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("keyed");
        QTest::newRow("table") << "select * from hareket where PersonelID = 3 order by Not_ desc, ID" << true;
        QTest::newRow("join in a derived table")
            << "select * from (select h.ID, h.PersonelID, k.KartNo, h.Not_ from hareket h left join kisi k on "
               "k.ID = h.PersonelID where h.PersonelID = 3) x order by Not_ desc, ID"
            << true;
        QTest::newRow("grouped: in order") << "select * from hareket where PersonelID = 3 group by ID order by "
                                              "Not_ desc, ID"
                                           << false;
    }
    void readsLargeResultsByKey()
    {
        QFETCH(QString, sql);
        QFETCH(bool, keyed);
        QString values;
        for (int i = 0; i < 2500; ++i)
            values += QStringLiteral("%1(3,'10:00:00','n%2')")
                          .arg(i ? QStringLiteral(",") : QString())
                          .arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(run(QStringLiteral("insert into kisi (ID, KartNo) values (3, '003') on duplicate key update KartNo = "
                                   "'003'; insert into hareket (PersonelID, Saat, Not_) values ") +
                    values));
        DatasetModel har(QStringLiteral("HareketTable"), conn(), sql);
        har.setFetchSize(1000);
        const int screenful = 100; // what a keyed open reads
        QVERIFY2(har.open(), qPrintable(har.lastError()));
        QCOMPARE(har.isKeyed(), keyed);
        // A keyed list reads a screenful at first; the rest by chunks of the fetch size.
        QCOMPARE(har.rowsRead(), keyed ? screenful : 1000);
        QCOMPARE(har.value(0, QStringLiteral("Not_")).toString(), QStringLiteral("n2499"));
        if (!keyed) {
            QCOMPARE(har.recordCount(), 1000);
            QVERIFY(har.canFetchMore());
            QSignalSpy inserted(&har, &QAbstractItemModel::rowsInserted);
            har.fetchMore();
            QCOMPARE(har.recordCount(), 2000);
            QCOMPARE(inserted.count(), 1);
            QCOMPARE(har.locate(QStringLiteral("Not_"), QStringLiteral("n0099")), 2400);
            QVERIFY(!har.canFetchMore());
            return;
        }
        QCOMPARE(har.recordCount(), 2500);
        QVERIFY(!har.canFetchMore());
        // The end of the list: its own chunk only.
        QCOMPARE(har.data(har.index(2499, har.fieldIndex(QStringLiteral("Not_")))).toString(), QStringLiteral("n0000"));
        QCOMPARE(har.rowsRead(), 600);
        // A row deleted after the keys were read stays as an empty row under its key.
        const int gone = Db::scalar(m_db->db(), QStringLiteral("select ID from hareket where Not_ = 'n1200'")).toInt();
        QVERIFY(run(QStringLiteral("delete from hareket where ID = %1").arg(gone)));
        const int at = har.locate(QStringLiteral("ID"), gone);
        QCOMPARE(at, 1299);
        QCOMPARE(har.rowsRead(), 600); // found by its key, nothing read
        QVERIFY(har.value(at, QStringLiteral("Not_")).isNull());
        QCOMPARE(har.value(at - 1, QStringLiteral("Not_")).toString(), QStringLiteral("n1201"));
        QCOMPARE(har.rowsRead(), 1600);
        // The first chunk's rows past the first screenful, in one go.
        QCOMPARE(har.value(500, QStringLiteral("Not_")).toString(), QStringLiteral("n1999"));
        QCOMPARE(har.rowsRead(), 2500);
        // An edit of a row of a chunk not read before is written to its row.
        QVERIFY(har.open());
        QCOMPARE(har.rowsRead(), screenful);
        QVERIFY(har.setValue(2000, QStringLiteral("Not_"), QStringLiteral("yeni")));
        QString error;
        QVERIFY2(har.post(2000, &error), qPrintable(error));
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("select count(*) from hareket where Not_ = 'yeni' and ID = ?"),
                            {har.value(2000, QStringLiteral("ID"))})
                     .toInt(),
                 1);
        // Re-reading keeps the current row on its key, wherever it stands now.
        QVERIFY(har.setCurrentRow(2200));
        const QVariant key = har.fieldValue(QStringLiteral("ID"));
        QVERIFY(har.refresh());
        QCOMPARE(har.fieldValue(QStringLiteral("ID")), key);
    }

    // Statements of a read: a list reads its keys and then its first chunk by key; a detail, read
    // at every move of its master, reads a short result in one statement, and goes on by key
    // only when it is long.
    void statementsOfARead_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("fetchSize");
        QTest::addColumn<int>("statements");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("read");
        QTest::newRow("list") << false << 1000 << 2 << true << 7 << 7;
        QTest::newRow("list longer than a chunk") << false << 3 << 2 << true << 7 << 3;
        QTest::newRow("short detail") << true << 1000 << 1 << false << 5 << 5;
        QTest::newRow("long detail") << true << 3 << 2 << true << 5 << 3;
    }
    void statementsOfARead()
    {
        QFETCH(bool, detail);
        QFETCH(int, fetchSize);
        QFETCH(int, statements);
        QFETCH(bool, keyed);
        QFETCH(int, rows);
        QFETCH(int, read);
        DatasetModel kisi(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        DatasetModel har(QStringLiteral("HareketTable"), conn(), QStringLiteral("select * from hareket order by ID"));
        har.setFetchSize(fetchSize);
        if (detail) {
            QVERIFY(kisi.open());
            QVERIFY(kisi.setCurrentRow(1));
            har.setMaster(&kisi, QStringLiteral("ID"), QStringLiteral("PersonelID"));
            QVERIFY(har.open());
        }
        const qint64 before = questions();
        if (detail)
            QVERIFY(kisi.setCurrentRow(0)); // person 1: five movements
        else
            QVERIFY(har.open());
        QCOMPARE(questions() - before - 1, statements); // less the count's own statement
        QCOMPARE(har.isKeyed(), keyed);
        QCOMPARE(har.recordCount(), rows);
        QCOMPARE(har.rowsRead(), read);
        QCOMPARE(har.value(rows - 1, QStringLiteral("Not_")).toString(),
                 detail ? QStringLiteral("a") : QStringLiteral("c"));
    }

    // Keys read elsewhere (a worker) serve the next read when it would run the same key statement
    // with the same values: the rows are those of a read of its own, without the key statement.
    // Keys of another statement, or handed over before an earlier read, are not used.
    void keysReadElsewhere_data()
    {
        QTest::addColumn<QString>("orderAfter"); // the grid's sort, set after the keys were read
        QTest::addColumn<int>("readsBefore");    // reads between handing the keys and the one compared
        QTest::addColumn<int>("statements");
        QTest::newRow("same statement") << QString() << 0 << 1;
        QTest::newRow("sorted since") << QStringLiteral("`Not_` DESC") << 0 << 2;
        QTest::newRow("a read came between") << QString() << 1 << 2;
    }
    void keysReadElsewhere()
    {
        QFETCH(QString, orderAfter);
        QFETCH(int, readsBefore);
        QFETCH(int, statements);
        const QString sql = QStringLiteral(
            "select * from (select h.ID, h.PersonelID, k.KartNo, h.Not_ from hareket h left join kisi k on k.ID = "
            "h.PersonelID where h.PersonelID in (1, 2)) x order by KartNo, Not_ desc, ID");
        const auto rowsOf = [](DatasetModel &m) {
            QStringList l;
            for (int r = 0; r < m.recordCount(); ++r)
                l << m.value(r, QStringLiteral("ID")).toString() + u':' + m.value(r, QStringLiteral("Not_")).toString();
            return l;
        };
        DatasetModel own(QStringLiteral("Own"), conn(), sql);
        QVERIFY(own.setSqlOrder(orderAfter));
        QVERIFY(own.open());
        const QStringList expected = rowsOf(own);
        QCOMPARE(expected.size(), 7);

        DatasetModel har(QStringLiteral("HareketTable"), conn(), sql);
        QVariantList binds;
        const QString keySql = har.keyStatement(&binds);
        QVERIFY(!keySql.isEmpty());
        DatasetModel::Keys keys;
        QString error;
        QVERIFY2(DatasetModel::readKeys(m_db->db(), keySql, binds, &keys, &error), qPrintable(error));
        QCOMPARE(keys.size(), 7);
        har.useKeys(keys);
        QVERIFY(har.setSqlOrder(orderAfter));
        for (int i = 0; i < readsBefore; ++i)
            QVERIFY(har.open());
        const qint64 before = questions();
        QVERIFY(har.open());
        QCOMPARE(questions() - before - 1, statements);
        QVERIFY(har.isKeyed());
        QCOMPARE(rowsOf(har), expected);

        // A statement whose keys stand twice (a join) gives none.
        const QString twice = QStringLiteral("SELECT k.ID FROM kisi k join hareket h on h.PersonelID = k.ID");
        QVERIFY(!DatasetModel::readKeys(m_db->db(), twice, {}, &keys, &error));
        QVERIFY(keys.isEmpty());
    }

    void sqlFilters_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        using F = DatasetModel::SqlFilter;
        QTest::newRow("contains, Turkish case")
            << "grid" << int(F::Contains) << "AYŞ" << QVariantList{} << QStringList{"002"};
        QTest::newRow("contains, percent is literal")
            << "grid" << int(F::Contains) << "%" << QVariantList{} << QStringList{};
        QTest::newRow("one of") << "grid" << int(F::OneOf) << "" << QVariantList{1, 3} << QStringList{"001", "003"};
        QTest::newRow("one of nothing") << "grid" << int(F::OneOf) << "" << QVariantList{} << QStringList{};
        QTest::newRow("condition") << "secim" << int(F::Condition) << "" << QVariantList{"002", "003"}
                                   << QStringList{"002", "003"};
    }
    void sqlFilters()
    {
        QFETCH(QString, group);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        DatasetModel k(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        QVERIFY(k.open());
        DatasetModel::SqlFilter f;
        f.kind = DatasetModel::SqlFilter::Kind(kind);
        f.expression = kind == DatasetModel::SqlFilter::OneOf ? QStringLiteral("`ID`") : QStringLiteral("`Adi`");
        f.text = text;
        f.values = values;
        f.condition = QStringLiteral("`KartNo` BETWEEN ? AND ?");
        QString error;
        QVERIFY2(k.setSqlFilters(group, {f}, &error), qPrintable(error));
        QStringList cards;
        for (int r = 0; r < k.recordCount(); ++r)
            cards << k.value(r, QStringLiteral("KartNo")).toString();
        QCOMPARE(cards, expected);
        QVERIFY(k.setSqlFilters(group, {}));
        QCOMPARE(k.recordCount(), 3);
    }

    // The person lists' shared filters: the search text and the double-click card range.
    void kisiAramasiVeKartAraligi()
    {
        QVERIFY(KisiFiltresi::Arama(QStringLiteral("   ")).isEmpty());
        // The text as typed, its wildcard characters taken literally.
        const auto f = KisiFiltresi::Arama(QStringLiteral(" 5%_"));
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].values, (QVariantList{"% 5\\%\\_%", "% 5\\%\\_%", "% 5\\%\\_%"}));
        QVERIFY(f[0].condition.contains("`KartNo` LIKE ?") && f[0].condition.contains("`Soyadi` LIKE ?"));

        KisiFiltresi::KartAraligi a;
        QVERIFY(a.filtre().isEmpty());
        a.ciftTik(QStringLiteral("123456789012345678901234"));
        QCOMPARE(a.kartindan, QStringLiteral("12345678901234567890"));
        QCOMPARE(a.filtre().value(0).values, (QVariantList{"12345678901234567890", "12345678901234567890"}));
        a.ciftTik(QStringLiteral("0002"));
        QCOMPARE(a.kartina, QStringLiteral("0002"));
        // The same person again shows everyone.
        a.ciftTik(QStringLiteral("0002"));
        QVERIFY(a.kartindan.isEmpty() && a.kartina.isEmpty() && a.filtre().isEmpty());
    }

    // The grid's sort goes into the SQL in place of its own ORDER BY, before its LIMIT, and
    // together with a detail's link; "" gives the SQL's own order back.
    void sqlOrder()
    {
        DatasetModel kisi(QStringLiteral("KisiTable"), conn(), QStringLiteral("select * from kisi order by ID"));
        DatasetModel har(QStringLiteral("HareketTable"), conn(),
                         QStringLiteral("select * from hareket\r\n order by ID\r\nlimit 3"));
        har.setMaster(&kisi, QStringLiteral("ID"), QStringLiteral("PersonelID"));
        QVERIFY(kisi.open());
        QVERIFY(har.open());
        auto saatler = [&] {
            QStringList l;
            for (int r = 0; r < har.recordCount(); ++r)
                l << har.value(r, QStringLiteral("Saat")).toString();
            return l;
        };
        QCOMPARE(saatler(), (QStringList{"08:00:00", "08:01:00", "08:02:00"}));
        QVERIFY(har.setSqlOrder(QStringLiteral("`Saat` DESC")));
        QCOMPARE(saatler(), (QStringList{"08:04:00", "08:03:00", "08:02:00"}));
        QVERIFY(har.setSqlOrder(QString()));
        QCOMPARE(saatler(), (QStringList{"08:00:00", "08:01:00", "08:02:00"}));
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
