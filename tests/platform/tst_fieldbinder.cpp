// Editors bound to the current row of a dataset: they show the row, what the user types goes into
// it and the dataset writes it; blank dates and times are NULL; editors follow the row, the rights
// and the dataset's read-only state.
#include "platform/db/DatasetModel.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Klavye.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QtTest>
#include <memory>

class TestFieldBinder : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // The connection name the test database reports; each dataset below opens on it.
    QString conn() const { return m_db->connectionName(); }
    QStringList satir(int id)
    {
        // Reads row `id` straight from the table, not through the dataset, so checks see what was
        // really written; the tests pick columns by their place in the "|"-joined text, in the
        // select list's order.
        return queryRows(
            m_db->db(),
            QStringLiteral("select Adi, Grup, Giris, Saat, Ucret, Aktif, Notlar from kisi where ID = %1").arg(id),
            QStringLiteral("|"));
    }

    // One editor per column of kisi. All editors are children of `w`, so they go when `w` goes;
    // `b` is declared after `w` and is therefore destroyed before it.
    struct Editorler {
        QWidget w;
        QLineEdit *adi = new QLineEdit(&w), *saat = new QLineEdit(&w), *ucret = new QLineEdit(&w);
        QComboBox *grup = new QComboBox(&w);
        DateEdit *giris = new DateEdit(&w);
        QCheckBox *aktif = new QCheckBox(&w);
        QPlainTextEdit *notlar = new QPlainTextEdit(&w);
        FieldBinder b;
        explicit Editorler(DatasetModel *k)
        {
            // The empty first item is what a NULL Grup shows as: row ID 2 leaves the combo at
            // index 0.
            grup->addItem(QString());
            grup->addItem("Merkez", 1);
            grup->addItem("Fabrika", 2);
            b.bind(adi, "Adi");
            b.bind(grup, "Grup");
            b.bind(giris, "Giris");
            b.bindTime(saat, "Saat");
            // Two decimals: 1234.56789 shows as "1.234,57", with a comma for decimals and dots for
            // thousands.
            b.bindNumber(ucret, "Ucret", 2);
            b.bind(aktif, "Aktif");
            b.bind(notlar, "Notlar");
            // The dataset is set only after every editor is bound.
            b.setDataset(k);
        }
    };

private slots:
    void initTestCase()
    {
        // An empty database per run; if it cannot be made, its error text explains why.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void init()
    {
        // Runs before every test, so each one starts from the same two rows, even after a test
        // altered Notlar to varchar(12).
        QVERIFY(Db::execScript(m_db->db(), "drop table if exists kisi"));
        QVERIFY(Db::execScript(m_db->db(),
                               "create table kisi (ID int auto_increment primary key, Adi varchar(20), Grup int, "
                               "Giris date, Saat time, Ucret decimal(15,5) not null default 0, Aktif tinyint, "
                               "Notlar text)"));
        // Row ID 2 is blank wherever the schema allows it; Ucret is 0 because it is not null, and
        // Aktif is 0.
        QVERIFY(Db::execScript(m_db->db(),
                               "insert into kisi values (1, 'Ali', 2, '2024-03-05', '08:30', 1234.56789, 1, 'not'), "
                               "(2, null, null, null, null, 0, 0, null)"));
    }

    void showsTheCurrentRow()
    {
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        QCOMPARE(e.adi->text(), QStringLiteral("Ali"));
        QCOMPARE(e.grup->currentText(), QStringLiteral("Fabrika"));
        QCOMPARE(e.giris->value(), QDate(2024, 3, 5));
        QCOMPARE(e.saat->text(), QStringLiteral("08:30"));
        QCOMPARE(e.ucret->text(), QStringLiteral("1.234,57"));
        QVERIFY(e.aktif->isChecked());
        QCOMPARE(e.notlar->toPlainText(), QStringLiteral("not"));
        // Row index 1 is ID 2, since the select orders by ID.
        k.setCurrentRow(1);
        QCOMPARE(e.adi->text(), QString());
        QCOMPARE(e.grup->currentIndex(), 0);
        QVERIFY(e.giris->isBlank());
        // A blank time box still shows its ":" separator.
        QCOMPARE(e.saat->text(), QStringLiteral(":"));
        QVERIFY(!e.aktif->isChecked());
        // An untouched row stays untouched.
        QVERIFY(!k.hasPending());
    }

    // Typed values reach the table through the dataset's write, bound as typed.
    void typedValuesAreWritten()
    {
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        e.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.w));
        e.adi->selectAll();
        // A quote, a semicolon and "--" must come back verbatim, as the comment above says: bound,
        // not pasted into SQL.
        QTest::keyClicks(e.adi, "O'Neil; --");
        e.grup->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // emitted here as a user's pick would be.
        emit e.grup->activated(1);
        e.giris->setValue(QDate(2025, 12, 31));
        e.saat->setFocus();
        e.saat->setCursorPosition(0);
        // Typing from position 0 fills both parts around the ":", giving "07:05", which the table
        // returns as 07:05:00.
        QTest::keyClicks(e.saat, "0705");
        e.ucret->selectAll();
        // The comma is the decimal sign, so "99,5" is stored as 99.5.
        QTest::keyClicks(e.ucret, "99,5");
        // Aktif was 1, so the click stores 0.
        e.aktif->click();
        e.notlar->setPlainText("iki\nsatır");
        QVERIFY(k.post(0));
        QCOMPARE(satir(1), QStringList{"O'Neil; --|1|2025-12-31|07:05:00|99.5|0|iki\nsatır"});
    }

    // Blank date and time boxes store NULL; a half-typed time is not stored and comes back.
    void blanksAreNull()
    {
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        e.w.show();
        e.w.activateWindow();
        // The window must be active for focus and key events to reach the editors.
        QVERIFY(QTest::qWaitForWindowActive(&e.w));
        e.giris->setFocus();
        QTest::keyClick(e.giris, Qt::Key_Delete);
        QVERIFY(e.giris->isBlank());
        e.saat->setFocus();
        e.saat->selectAll();
        QTest::keyClick(e.saat, Qt::Key_Delete);
        QVERIFY(k.post(0));
        // The empty fields between the pipes are the NULL Giris and Saat.
        QCOMPARE(satir(1), QStringList{"Ali|2|||1234.56789|1|not"});

        e.saat->setFocus();
        e.saat->setCursorPosition(0);
        // Only the first digit is typed; leaving the box puts the row's NULL back as ":" and
        // leaves nothing pending.
        QTest::keyClicks(e.saat, "1");
        e.adi->setFocus(); // left half-typed
        QCOMPARE(e.saat->text(), QStringLiteral(":"));
        QVERIFY(!k.hasPending());
    }

    void timeValues_data()
    {
        // A valid but null QString expects NULL; an invalid QVariant expects the text to be
        // refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("full") << "08:30" << QVariant("08:30:00");
        QTest::newRow("blank") << ":" << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("blank with mask") << "__:__" << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("half typed") << "08:3" << QVariant();
        QTest::newRow("impossible") << "25:10" << QVariant();
        QTest::newRow("minutes past 59") << "10:75" << QVariant();
    }
    void timeValues()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const QVariant v = FieldBinder::timeValue(text);
        // Three checks instead of one QVariant comparison: validity tells a refusal from NULL, and
        // nullness tells NULL from a real time.
        QCOMPARE(v.isValid(), value.isValid());
        QCOMPARE(v.isNull(), value.isNull());
        QCOMPARE(v.toString(), value.toString());
    }

    // Editors take input only with a row, while editable and on a writable dataset.
    void enabledState()
    {
        // ID 0 matches no row, so there is no current row and the editors start disabled.
        DatasetModel k("K", conn(), "select * from kisi where ID = 0");
        QVERIFY(k.open());
        Editorler e(&k);
        QVERIFY(!e.adi->isEnabled());
        k.appendRow();
        QVERIFY(e.adi->isEnabled());
        e.b.setEditable(e.adi, false);
        QVERIFY(!e.adi->isEnabled());
        QVERIFY(e.grup->isEnabled());
        k.setReadOnly(true);
        QVERIFY(!e.grup->isEnabled());
        k.setReadOnly(false);
        QVERIFY(e.grup->isEnabled());
        QVERIFY(!e.adi->isEnabled());
    }

    // A text that is no number never reaches the row, not even the number it began as: "1,2,3"
    // written before the box is left keeps the earlier amount (not 1.2); leaving the box says
    // why and shows the amount the row holds.
    void refusedNumberKeepsTheEarlierValue()
    {
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        e.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.w));
        QList<Mesaj::Istek> mesajlar;
        // Messages are caught instead of shown, and each is answered with Tamam; the guard below
        // removes the interceptor even when a check fails.
        Mesaj::setInterceptor([&](const Mesaj::Istek &i) {
            mesajlar << i;
            return Mesaj::Tamam;
        });
        auto geriAl = qScopeGuard([] { Mesaj::setInterceptor({}); });
        e.ucret->setFocus();
        e.ucret->selectAll();
        QTest::keyClicks(e.ucret, "1,2,3");
        // Posting while "1,2,3" is still in the box writes the old 1234.56789, neither 1.2 nor
        // anything else, and no message comes yet.
        QVERIFY(k.post(0));
        QCOMPARE(satir(1).value(0).section(u'|', 4, 4), QStringLiteral("1234.56789"));
        QVERIFY(mesajlar.isEmpty());
        QTest::keyClick(e.ucret, Qt::Key_Return);
        // QTRY_COMPARE keeps processing events until the message arrives or a timeout passes.
        QTRY_COMPARE(mesajlar.size(), 1);
        QVERIFY2(mesajlar[0].metin.startsWith(QStringLiteral("\"1,2,3\" bir sayı değil")), qPrintable(mesajlar[0].metin));
        // After the message the box shows the row's amount again.
        QCOMPARE(e.ucret->text(), QStringLiteral("1.234,57"));
    }

    // A value changed under the editors (a rule filling a field) is shown at once.
    void followsChangesOfTheRow()
    {
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        // A change made on the dataset shows at once, rounded to two places; cancel(0) drops it
        // and the old amount comes back.
        k.setValue(0, "Ucret", "10.123");
        QCOMPARE(e.ucret->text(), QStringLiteral("10,12"));
        k.cancel(0);
        QCOMPARE(e.ucret->text(), QStringLiteral("1.234,57"));
    }

    // A text box and a memo take no more than their columns hold: typing stops at the limit, a
    // paste beyond it is refused whole with a tip, and the row holds what the editor shows.
    void textEditorsTakeTheColumnsLength()
    {
        // Altered before the dataset opens, so the dataset sees the 12-character limit.
        QVERIFY(Db::execScript(m_db->db(), "alter table kisi modify Notlar varchar(12)"));
        DatasetModel k("K", conn(), "select * from kisi order by ID");
        QVERIFY(k.open());
        Editorler e(&k);
        e.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.w));
        const QString ipucu = QStringLiteral("Bu alana en çok %1 karakter yazılabilir.");

        e.adi->setFocus();
        e.adi->selectAll();
        // 27 letters are typed one by one; only the first 20 fit varchar(20).
        harfHarfYaz(e.adi, QStringLiteral("Gülşen Yılmazoğlu Karadeniz"));
        QCOMPARE(e.adi->text(), QStringLiteral("Gülşen Yılmazoğlu Ka"));
        QCOMPARE(k.value(0, "Adi").toString(), e.adi->text());
        QCOMPARE(QToolTip::text(), ipucu.arg(20));
        QToolTip::hideText();
        e.adi->selectAll();
        // A 23-letter paste over the selection is refused whole, and the earlier text stays.
        e.adi->insert(QStringLiteral("Ahmet Cemalettin Kürşat"));
        QCOMPARE(e.adi->text(), QStringLiteral("Gülşen Yılmazoğlu Ka"));
        QCOMPARE(QToolTip::text(), ipucu.arg(20));
        QToolTip::hideText();

        e.notlar->setFocus();
        e.notlar->moveCursor(QTextCursor::End);
        e.notlar->insertPlainText(QStringLiteral(" iyi")); // "not iyi"
        QCOMPARE(k.value(0, "Notlar").toString(), QStringLiteral("not iyi"));
        // Adding " çalışır" would make 15 letters against a limit of 12, so the insert is refused
        // and the cursor stays after the 7 letters of "not iyi".
        e.notlar->insertPlainText(QStringLiteral(" çalışır")); // 15 letters in all
        QCOMPARE(e.notlar->toPlainText(), QStringLiteral("not iyi"));
        QCOMPARE(e.notlar->textCursor().position(), 7);
        QCOMPARE(QToolTip::text(), ipucu.arg(12));
        QCOMPARE(k.value(0, "Notlar").toString(), QStringLiteral("not iyi"));
        QVERIFY(k.post(0));
        QCOMPARE(satir(1).value(0).section(u'|', 0, 0), QStringLiteral("Gülşen Yılmazoğlu Ka"));
        QCOMPARE(satir(1).value(0).section(u'|', 6, 6), QStringLiteral("not iyi"));
    }
};

// Builds the application object that the widget tests need, then runs every slot.
QTEST_MAIN(TestFieldBinder)
#include "tst_fieldbinder.moc"
