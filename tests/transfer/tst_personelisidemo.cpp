// The personnel jobs of Rosterlink over the demo database: its employed persons sent to its two
// terminals (simulated) through the selection window, and read back from one of them in the
// reading window; screenshots of both are saved to look at.
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "transfer/CihazPersonelUnit.h"
#include "transfer/CihazSecimUnit.h"
#include "transfer/DataUnit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rl;

class TestPersonelIsiDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Connection holder for the demo database. It is created only after the database and the
    // simulator are ready.
    std::unique_ptr<Tdatalar> m_d;
    // Temporary folder used as the program folder, so the files the program writes are removed
    // along with it.
    QTemporaryDir m_klasor;
    SimFixture m_sim;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("demo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        QVERIFY2(m_db->runScript(sourcePath("data/demo.sql"), &hata), qPrintable(hata));
        ProgramFolder::setPath(m_klasor.path());
        // Every message box becomes a warning in the log and is answered Tamam, so no dialog can
        // block the run.
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            qWarning("%s", qPrintable(i.metin));
            return Mesaj::Tamam;
        });
        // quickTimeouts shortens device waits, so a terminal that does not answer fails the test
        // quickly.
        DeviceTimeouts::setDefaults(quickTimeouts());
        // The simulator has to be running before the terminals are pointed at it below.
        QVERIFY(m_sim.start());
        m_d = std::make_unique<Tdatalar>();
        m_d->setBaglantiAyarlari(m_db->settings());
        QVERIFY2(m_d->Baglan(&hata), qPrintable(hata));
        // The demo's two terminals, served by the simulator of this test.
        QSqlQuery q(m_d->Baglanti());
        // Each terminal row, in cihazno order, gets its own simulator endpoint in ipport and
        // baglan=1.
        QVERIFY(Db::exec(m_d->Baglanti(), "select id from cihaz_liste order by cihazno", {}, nullptr, &q));
        while (q.next())
            QVERIFY(Db::exec(m_d->Baglanti(), "update cihaz_liste set ipport=?, baglan=1 where id=?",
                             {m_sim.add("qbt"), q.value(0)}));
    }

    void demoPersoneliGonderilipOkunur()
    {
        QSqlDatabase db = m_d->Baglanti();
        PersonelIsGirdisi g;
        QSqlQuery q(db);
        // Only persons without a CikisTarihi are sent, in card order.
        QVERIFY(Db::exec(db,
                         "select KartNo, concat(Adi, ' ', Soyadi) from personel where CikisTarihi is null order by "
                         "KartNo",
                         {}, nullptr, &q));
        while (q.next()) {
            PersonelIsKaydi k;
            k.PersonelNo = q.value(0).toLongLong();
            k.KartNo = k.PersonelNo;
            k.setIsim(q.value(1).toString());
            // PersonelEkle returns the person's index, and the template is attached to the person
            // under that index.
            const int index = g.PersonelEkle(k);
            g.SablonEkle(index, {k.PersonelNo, 0, QStringLiteral("parmak sablonu ") + q.value(0).toString(), 0, 2});
        }
        QVERIFY(g.PersonelSayisi > 0);
        // The count is kept here because g is moved into the form below and cannot be read after
        // that.
        const int kisi = g.PersonelSayisi;

        TCihazSecimForm secim(*m_d);
        secim.setIslemTipi(PersonelGonder);
        secim.setGirdi(std::move(g));
        secim.show();
        QVERIFY(QTest::qWaitForWindowExposed(&secim));
        // The spy is made before the click so that the end signal cannot be missed.
        QSignalSpy bitti(&secim, &TCihazSecimForm::calismaBitti);
        secim.TamamButon->click();
        QVERIFY(bitti.wait(30000));
        QCOMPARE(gridRows(secim.CihazGrid).size(), 2);
        // Both terminals must report TransferDurum 100.
        for (int r = 0; r < 2; ++r)
            QCOMPARE(secim.CihazTable.value(r, "TransferDurum").toInt(), 100);
        QVERIFY(!saveScreenshot(&secim, QStringLiteral("CihazSecimForm_Demo")).isEmpty());

        TCihazPersonelForm okuma(*m_d);
        okuma.SeciliCihazTipi = 1;
        // The reading window reads from the first terminal row of the selection window.
        okuma.SeciliCihazID = secim.CihazTable.value(0, "id").toLongLong();
        // Reading starts once the window is shown, without a click, so the spy has to exist before
        // show().
        QSignalSpy okundu(&okuma, &TCihazPersonelForm::okumaBitti);
        okuma.show();
        QVERIFY(okundu.wait(30000));
        // The first argument of the first emission reports whether reading succeeded.
        QVERIFY(okundu.first().first().toBool());
        // Every row is fetched before counting, so recordCount covers the whole buffer.
        okuma.TamponTable.fetchAll();
        QCOMPARE(okuma.TamponTable.recordCount(), kisi);
        QVERIFY(!saveScreenshot(&okuma, QStringLiteral("CihazPersonelForm_Demo")).isEmpty());
    }
};

QTEST_MAIN(TestPersonelIsiDemo)
#include "tst_personelisidemo.moc"
