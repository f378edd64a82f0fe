// The device-personnel mode ("PCQBON"): its window connects with the settings file of the program
// folder, tells the connection, lists the terminals of the attendance, cafeteria and door tables
// in one grid and ticks each in its own table; a failed connection is told and ends the mode.
#include "core/app/AnaFormUnit.h"
#include "core/app/Baslangic.h"
#include "core/app/CihazKontrolBaslat.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazKontrolUnit.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Runs against a real database with the demo data; `init` rewrites the settings file and refills
// the three terminal tables before each test, with terminal 1 in every table.
class TestCihazKontrolModu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    // The end code the mode asked for, or -1 while it has asked for none.
    int m_bitis = -1;

    QSqlDatabase db() const { return m_db->db(); }
    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    // The mode as the program starts it, once its list is open (or its end was asked for).
    std::unique_ptr<CihazPersonelModu> ac()
    {
        m_mesajlar.clear();
        m_bitis = -1;
        // The mode reports its end through this callback instead of quitting the application.
        auto mod = CihazPersonelModunuAc([this](int kod) { m_bitis = kod; });
        QSignalSpy hazir(mod->form.get(), &TCihazKontrolForm::hazir);
        // Waits up to 20 s for the list to open or for an end code; on timeout it only warns and
        // returns the mode, so the test's own checks fail.
        if (!QTest::qWaitFor([&] { return hazir.count() > 0 || m_bitis >= 0; }, 20000))
            qWarning("the window neither opened its list nor ended");
        return mod;
    }
    // One row per terminal with its table letter, number and tick, sorted by letter and then
    // number (a, c, y), as the lists in `tikler_data` expect.
    QStringList secimler()
    {
        return queryRows(db(),
                         "select 'c', CihazNo, Secim from cihazlar union all select 'y', CihazNo, Secim from "
                         "yemekhanecihazlar union all select 'a', CihazNo, Secim from access_cihazlar order by 1, 2");
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        ProgramFolder::setPath(m_dir.path());
        QApplication::setQuitOnLastWindowClosed(false);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void init()
    {
        // Rewritten each time because `baglantiKurulamaz` writes a wrong password into it.
        writeConnectionIni(ayarlar(), m_db->settings());
        for (const char *t : {"cihazlar", "yemekhanecihazlar", "access_cihazlar"})
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        // The same terminal number in every table.
        QVERIFY(m_db->runSql("insert into cihazlar (id, CihazNo, Adi, Secim) values (1, 1, 'Ana Kapı', 0), "
                             "(2, 2, 'Arka Kapı', 2)"));
        QVERIFY(m_db->runSql("insert into yemekhanecihazlar (id, CihazNo, Adi, Secim) values (1, 1, 'Yemekhane', 0)"));
        // Stored ticks: attendance 1 is 0 and 2 is 2, cafeteria 1 is 0, door 1 is 1.
        QVERIFY(m_db->runSql("insert into access_cihazlar (id, CihazNo, Adi, Secim) values (1, 1, 'Turnike', 1)"));
    }

    void pencereAcilir()
    {
        auto mod = ac();
        QCOMPARE(m_bitis, -1);
        // The mode renames the application and never builds the attendance main window.
        QCOMPARE(QApplication::applicationName(), CihazPersonelProgramBasligi);
        QVERIFY(mod->form->isVisible());
        QCOMPARE(mod->form->windowTitle(), QStringLiteral("Cihaz Personel İşlemleri"));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<TAnaForm *>(w), "the attendance main window was made");
        // The only message is the connection notice.
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar.first().metin, QStringLiteral("VERİTABANINA BAĞLANDI"));
        QCOMPARE(gridRows(mod->form->CihazGrid),
                 (QStringList{"|1|Ana Kapı->Orvan|0|0", "|2|Arka Kapı->Orvan|0|0", "|1|Yemekhane->Yemekhane|0|0",
                              "|1|Turnike->Access|0|0"}));
        saveScreenshot(mod->form.get());
    }

    // A tick changes only the row's own table, and a stored 2 counts as not ticked.
    void tikler_data()
    {
        QTest::addColumn<int>("satir"); // -1: the menu
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("secim");
        // The grid lists attendance 1 and 2, then cafeteria 1, then door 1, so row 2 is the
        // cafeteria terminal: its 0 becomes 1 and the other tables are unchanged. In "the others",
        // the stored 2 counts as unticked and so becomes 1.
        QTest::newRow("cafeteria terminal") << 2 << QString() << QStringList{"a 1 1", "c 1 0", "c 2 2", "y 1 1"};
        QTest::newRow("a stored 2 becomes 1") << 1 << QString() << QStringList{"a 1 1", "c 1 0", "c 2 1", "y 1 0"};
        QTest::newRow("ticked becomes unticked") << 3 << QString() << QStringList{"a 1 0", "c 1 0", "c 2 2", "y 1 0"};
        QTest::newRow("all") << -1 << "TumunuSecItem" << QStringList{"a 1 1", "c 1 1", "c 2 1", "y 1 1"};
        QTest::newRow("none") << -1 << "TumunuKaldirItem" << QStringList{"a 1 0", "c 1 0", "c 2 0", "y 1 0"};
        QTest::newRow("the others") << -1 << "DigerleriniSecItem" << QStringList{"a 1 0", "c 1 1", "c 2 1", "y 1 1"};
    }
    void tikler()
    {
        QFETCH(int, satir);
        QFETCH(QString, menu);
        QFETCH(QStringList, secim);
        auto mod = ac();
        TCihazKontrolForm &f = *mod->form;
        // Selects row 2 first, so that the menu rows can check that the list stays on it.
        f.CihazGrid->view()->selectRow(2);
        if (satir >= 0)
            f.SecimDegisti(satir);
        else
            f.findChild<QAction *>(menu)->trigger();
        QCOMPARE(secimler(), secim);
        // The list shows the new ticks and stays on its row.
        QStringList gorunen;
        for (int r = 0; r < f.cihazlar()->recordCount(); ++r)
            gorunen << f.cihazlar()->value(r, "Secim").toString();
        QCOMPARE(gorunen.size(), 4);
        QCOMPARE(f.cihazlar()->currentRow(), satir >= 0 ? satir : 2);
        // Grid row 2 is cafeteria terminal 1, whose expected tick is the last character of the
        // fourth sorted entry.
        QCOMPARE(f.cihazlar()->value(2, "Secim").toString(), secim.at(3).right(1));
    }

    void baglantiKurulamaz()
    {
        DbSettings yanlis = m_db->settings();
        // Only the password is wrong, so the server refuses the connection.
        yanlis.password = QStringLiteral("yanlış parola");
        writeConnectionIni(ayarlar(), yanlis);
        auto mod = ac();
        // End code 1 and one warning; the message uses `\r` between its lines.
        QCOMPARE(m_bitis, 1);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar.first().baslik, QStringLiteral("Veritabanına Bağlantı Kurulamadı"));
        QCOMPARE(m_mesajlar.first().simge, Mesaj::Uyari);
        QCOMPARE(m_mesajlar.first().metin,
                 QStringLiteral("Veritabanına bağlantı kurulamadı.\rKullanıcı adı ya da parolayı yanlış girmiş "
                                "olabilirsiniz.\rYa da Ayarlar.ini dosyasındaki bağlantı ayarları yanlış girilmiş "
                                "olabilir.\rLütfen kontrol ediniz."));
        // Nothing is listed after a failed connection.
        QVERIFY(!mod->form->cihazlar()->isOpen());
    }
};

QTEST_MAIN(TestCihazKontrolModu)
#include "tst_cihazkontrolmodu.moc"
