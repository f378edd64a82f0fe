#include "core/IslemDurumUnit.h"
#include "core/TanimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The code-list editor on a real table, and the busy dialog of report runs.
class TestTanim : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DatasetModel> m_sirketler;
    QList<Mesaj::Istek> m_mesajlar;

    QStringList adlar() const
    {
        QStringList l;
        QSqlQuery q(m_db->db());
        q.exec(QStringLiteral("select Adi from sirketler order by id"));
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
    static QStringList gorunenAdlar(TTanimForm &f)
    {
        QStringList l;
        const int adi = f.TanimKaynak()->fieldIndex(QStringLiteral("Adi"));
        for (int r = 0; r < f.Grid->shownRowCount(); ++r)
            l << f.Grid->proxy()->index(r, adi).data().toString();
        return l;
    }

    // The editor of the cell being typed into (closed editors go at the next event round).
    static QLineEdit *hucreEditoru(TTanimForm &f)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto editorler = f.Grid->view()->viewport()->findChildren<QLineEdit *>();
        return editorler.size() == 1 ? editorler.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        m_db = std::make_unique<TestDatabase>(TestDatabase::InitialOnly);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void init()
    {
        m_mesajlar.clear();
        QVERIFY(m_db->runSql(QStringLiteral("delete from sirketler")));
        QVERIFY(m_db->runSql(QStringLiteral("insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')")));
        m_sirketler = std::make_unique<DatasetModel>(QStringLiteral("SirketTable"), m_db->connectionName(),
                                                     QStringLiteral("select * from Sirketler Order By ID"));
    }
    void cleanupTestCase()
    {
        m_sirketler.reset();
        m_db.reset();
    }

    void showsCodeAndNameWithTheEditingButtons()
    {
        TTanimForm f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Tanımlar"));
        f.setTanimKaynak(m_sirketler.get());
        QVERIFY(m_sirketler->isOpen()); // opened for the editor when it was closed
        QHeaderView *baslik = f.Grid->view()->horizontalHeader();
        QStringList sutunlar;
        for (int c = 0; c < f.Grid->proxy()->columnCount(); ++c)
            if (!baslik->isSectionHidden(c))
                sutunlar << f.Grid->proxy()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(sutunlar, (QStringList{"Kod", "Adı"}));
        QCOMPARE(gorunenAdlar(f), (QStringList{"Merkez", "Fabrika"}));
        for (auto d :
             {DatasetNavigator::Ilk, DatasetNavigator::Onceki, DatasetNavigator::Sonraki, DatasetNavigator::Son})
            QVERIFY(f.Navigator->dugme(d)->isHidden());
        for (auto d : {DatasetNavigator::Ekle, DatasetNavigator::Sil, DatasetNavigator::Duzenle,
                       DatasetNavigator::Kaydet, DatasetNavigator::Vazgec, DatasetNavigator::Yenile})
            QVERIFY(!f.Navigator->dugme(d)->isHidden());
        f.setWindowTitle(QStringLiteral("Şirket Tanımları"));
        QVERIFY(!saveScreenshot(&f).isEmpty());
    }

    // A name typed into a new row: Kaydet writes it and the server's number comes back; Vazgeç
    // takes the row away and nothing reaches the table.
    void newRowTypedThen_data()
    {
        QTest::addColumn<int>("dugme");
        QTest::addColumn<QStringList>("tablo");
        QTest::newRow("Kaydet") << int(DatasetNavigator::Kaydet) << QStringList{"Merkez", "Fabrika", "Şube İzmir"};
        QTest::newRow("Vazgeç") << int(DatasetNavigator::Vazgec) << QStringList{"Merkez", "Fabrika"};
    }
    void newRowTypedThen()
    {
        QFETCH(int, dugme);
        QFETCH(QStringList, tablo);
        TTanimForm f;
        f.setTanimKaynak(m_sirketler.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.Navigator->dugme(DatasetNavigator::Ekle), Qt::LeftButton);
        auto *editor = hucreEditoru(f);
        QVERIFY(editor);
        editor->setText(QStringLiteral("Şube İzmir"));
        // The button first closes the editor, so the typed name is in the row.
        QTest::mouseClick(f.Navigator->dugme(DatasetNavigator::Dugme(dugme)), Qt::LeftButton);
        QCOMPARE(gorunenAdlar(f), tablo);
        QCOMPARE(adlar(), tablo);
        if (dugme == DatasetNavigator::Kaydet)
            QVERIFY(m_sirketler->fieldValue(QStringLiteral("id")).toInt() > 2);
        f.reject();
        QCOMPARE(adlar(), tablo);
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Changing a name in the grid and deleting a row reach the table.
    void editsReachTheTable()
    {
        TTanimForm f;
        f.setTanimKaynak(m_sirketler.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const int adi = m_sirketler->fieldIndex(QStringLiteral("Adi"));
        f.Grid->view()->setCurrentIndex(f.Grid->proxy()->index(0, adi));
        QCOMPARE(m_sirketler->currentRow(), 0);
        QTest::mouseClick(f.Navigator->dugme(DatasetNavigator::Duzenle), Qt::LeftButton);
        QLineEdit *editor = hucreEditoru(f);
        QVERIFY(editor);
        editor->setText(QStringLiteral("Genel Müdürlük"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The row is written when it is left, not at each cell.
        QCOMPARE(adlar(), (QStringList{"Merkez", "Fabrika"}));
        f.Grid->view()->setCurrentIndex(f.Grid->proxy()->index(1, adi));
        QCOMPARE(adlar(), (QStringList{"Genel Müdürlük", "Fabrika"}));

        // Ctrl+Delete in the grid deletes the current row without a question.
        QTest::keyClick(f.Grid->view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(adlar(), (QStringList{"Genel Müdürlük"}));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Two screens on the one dataset: a row added in one shows in the other at once.
    void newRowShowsInEveryScreenOfTheDataset()
    {
        TTanimForm birinci, ikinci;
        birinci.setTanimKaynak(m_sirketler.get());
        ikinci.setTanimKaynak(m_sirketler.get());
        birinci.Navigator->ekle();
        QVERIFY(m_sirketler->setData(m_sirketler->index(m_sirketler->currentRow(), m_sirketler->fieldIndex("Adi")),
                                     QStringLiteral("Depo")));
        QCOMPARE(gorunenAdlar(ikinci), (QStringList{"Merkez", "Fabrika", "Depo"}));
        QVERIFY(ikinci.Navigator->kaydet());
        QCOMPARE(adlar(), (QStringList{"Merkez", "Fabrika", "Depo"}));
    }

    // Closing the form writes the row being typed; a new row with nothing typed goes away.
    void closingWritesTheTypedRow()
    {
        {
            TTanimForm f;
            f.setTanimKaynak(m_sirketler.get());
            f.Navigator->ekle();
            QCOMPARE(m_sirketler->recordCount(), 3);
            f.reject();
        }
        QCOMPARE(m_sirketler->recordCount(), 2);
        QCOMPARE(adlar(), (QStringList{"Merkez", "Fabrika"}));
        TTanimForm f;
        f.setTanimKaynak(m_sirketler.get());
        f.Navigator->ekle();
        m_sirketler->setValue(m_sirketler->currentRow(), QStringLiteral("Adi"), QStringLiteral("Depo"));
        f.reject();
        QCOMPARE(adlar(), (QStringList{"Merkez", "Fabrika", "Depo"}));
    }

    // A write the server refuses is shown and the row keeps its old value.
    void refusedWriteIsShown()
    {
        TTanimForm f;
        f.setTanimKaynak(m_sirketler.get());
        m_sirketler->setCurrentRow(0);
        // The code of another row: the key refuses it.
        QVERIFY(m_sirketler->setValue(0, QStringLiteral("id"), 2));
        QVERIFY(m_sirketler->setValue(0, QStringLiteral("Adi"), QStringLiteral("X")));
        QVERIFY(!f.Navigator->kaydet());
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Hata);
        f.Navigator->vazgec();
        QCOMPARE(m_sirketler->value(0, QStringLiteral("Adi")).toString(), QStringLiteral("Merkez"));
        QCOMPARE(adlar(), (QStringList{"Merkez", "Fabrika"}));
    }

    void busyDialogLooks()
    {
        TIslemDurumForm f;
        QCOMPARE(f.windowTitle(), QStringLiteral("İşlem Yapılıyor"));
        QVERIFY(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(f.DurumLabel->text(), QStringLiteral("İşlem yapılıyor. Lütfen Bekleyin..."));
        QCOMPARE(f.KapatButon->text(), QStringLiteral("İptal"));
        QCOMPARE(f.RaporModu, 0);
    }

    void busyDialogCancel_data()
    {
        QTest::addColumn<int>("raporModu");
        QTest::addColumn<int>("iptal");
        QTest::newRow("report run") << 1 << 1;
        QTest::newRow("other work") << 0 << 0;
    }
    void busyDialogCancel()
    {
        QFETCH(int, raporModu);
        QFETCH(int, iptal);
        RaporIptal = 0;
        auto *f = new TIslemDurumForm;
        IslemDurumForm = f;
        f->RaporModu = raporModu;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Escape is no way out of a run.
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QTest::mouseClick(f->KapatButon, Qt::LeftButton);
        QCOMPARE(RaporIptal.load(), iptal);
        QVERIFY(!f->isVisible()); // hidden at once
        delete f;
        QVERIFY(IslemDurumForm.isNull());
    }

    // The cancel acts on the dialog of the run in progress.
    void busyDialogCancelClosesTheSharedDialog()
    {
        RaporIptal = 0;
        TIslemDurumForm calisan, baska;
        calisan.RaporModu = 1;
        IslemDurumForm = &calisan;
        calisan.show();
        baska.show();
        baska.RaporModu = 1;
        baska.KapatButon->click();
        QVERIFY(!calisan.isVisible());
        QCOMPARE(RaporIptal.load(), 1);
        IslemDurumForm = nullptr;
    }
};

QTEST_MAIN(TestTanim)
#include "tst_tanim.moc"
