// The settings window of Rosterlink over the demo database: its two terminals listed as the demo
// defines them; a screenshot is saved to look at.
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/DataUnit.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestAyarlarDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The data module, shared by every test and connected once in initTestCase with the demo
    // database's connection settings.
    std::unique_ptr<rl::Tdatalar> m_d;
    // Becomes the program folder, so any ini file the window reads or writes stays inside this
    // temporary folder.
    QTemporaryDir m_klasor;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("demo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        // Points the program folder at the temporary folder before the data module is created and
        // connected.
        ProgramFolder::setPath(m_klasor.path());
        // Every message box is answered Tamam at once and its text goes to the warning log, so no
        // dialog blocks the test.
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            qWarning("%s", qPrintable(i.metin));
            return Mesaj::Tamam;
        });
        m_d = std::make_unique<rl::Tdatalar>();
        m_d->setBaglantiAyarlari(m_db->settings());
        QVERIFY2(m_d->Baglan(&hata), qPrintable(hata));
    }

    void demoCihazlari()
    {
        rl::TAyarlarForm form(*m_d);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Each grid row is its cell texts joined with |. The two rows are the two terminals the
        // demo defines, on local ports 47101 and 47102.
        QCOMPARE(gridRows(form.CihazGrid),
                 (QStringList{"|1|Ana Kapı Giriş|Quillbrook|Ethernet|1|127.0.0.1|47101|0|Her Zaman Giriş|",
                              "|2|Ana Kapı Çıkış|Quillbrook|Ethernet|2|127.0.0.1|47102|0|Her Zaman Çıkış|"}));
        // Only checks that the picture was written, by its returned path being non-empty.
        QVERIFY(!saveScreenshot(&form, QStringLiteral("AyarlarForm_Demo")).isEmpty());
    }
};

// A full application object is needed because the test shows a real window.
QTEST_MAIN(TestAyarlarDemo)
#include "tst_ayarlardemo.moc"
