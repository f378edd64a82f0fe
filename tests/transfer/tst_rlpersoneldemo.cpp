// Rosterlink's personnel screens over the demo database: the terminal users synchronised from
// the demo's personnel, both tabs of the settings window, the link window, the picker and the
// group window; screenshots are saved to look at.
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/BaglantiDenemesi.h"
#include "transfer/DataUnit.h"
#include "transfer/EsitleUnit.h"
#include "transfer/GrupAtaUnit.h"
#include "transfer/PersonelVeritabaniSecimUnit.h"
#include "transfer/VeritabaniAyarDeposu.h"
#include "transfer/VeritabaniAyarUnit.h"
#include "transfer/VeritabaniSecimUnit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rl;

class TestRlPersonelDemo : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Unlike the empty seed of the picker tests, this one loads the Demo database.
        const QString neden = kur(TestDatabase::Demo);
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    void ayarlarSekmeleri()
    {
        TAyarlarForm form(*m_datalar);
        // A fixed size gives screenshots of the same size on every run.
        form.resize(1100, 560);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SayfaKontrol->setCurrentWidget(form.PersonelSayfasi);
        // Once the synchronise window opens modally, the callback ticks adding persons and card
        // numbers, saves a screenshot and starts the run.
        modalGelince([](QWidget *w) {
            auto *e = qobject_cast<TEsitleForm *>(w);
            QVERIFY(e);
            e->PersonelEkleBox->setChecked(true);
            e->KartNoBox->setChecked(true);
            QVERIFY(!saveScreenshot(e).isEmpty());
            e->EsitleButon->click();
        });
        // Synchronising runs in the form's BackgroundRunner, so the test waits for its finished
        // signal for up to 20 s.
        QSignalSpy bitti(form.EsitleCalistirici(), &BackgroundRunner::finished);
        form.IsimleriEsitleButon->click();
        QVERIFY(bitti.wait(20000));
        const int kullanici = Db::scalar(db(), "select count(*) from cihaz_personel").toInt();
        // One terminal user is expected for each person whose KartNo is above 0.
        QCOMPARE(kullanici, Db::scalar(db(), "select count(*) from personel where KartNo > 0").toInt());
        QVERIFY(kullanici > 0);
        QVERIFY(!saveScreenshot(&form, QStringLiteral("AyarlarForm_Personel")).isEmpty());

        form.SayfaKontrol->setCurrentWidget(form.MesajSayfasi);
        // The picker is answered as accepted without a window opening, and the list is left as it
        // stands.
        PersonelVeritabaniSecimi::setInterceptor([](int, QString *) { return true; });
        form.MesajPersonelSecimButon->click();
        PersonelVeritabaniSecimi::setInterceptor({});
        form.MesajEdit->setPlainText(QStringLiteral("Yarın 08:00'de bakım toplantısı var."));
        // The message grid must have rows after the pick.
        QVERIFY(!gridRows(form.MesajGrid).isEmpty());
        QVERIFY(!saveScreenshot(&form, QStringLiteral("AyarlarForm_Mesaj")).isEmpty());
    }

    void pencereler()
    {
        TPersonelVeritabaniSecimForm secim;
        secim.show();
        QVERIFY(QTest::qWaitForWindowExposed(&secim));
        QVERIFY(secim.PersonelGrid->shownRowCount() > 0);
        QVERIFY(!saveScreenshot(&secim).isEmpty());

        TGrupAtaForm grup;
        // The picker is answered with three fixed person numbers, so the group window shows a
        // selection in its screenshot.
        PersonelVeritabaniSecimi::setInterceptor([](int, QString *l) {
            *l = QStringLiteral("1001,1002,1003");
            return true;
        });
        grup.PersonelSecimButon->click();
        PersonelVeritabaniSecimi::setInterceptor({});
        QVERIFY(!saveScreenshot(&grup).isEmpty());

        TVeritabaniAyarForm link;
        QVERIFY(!saveScreenshot(&link).isEmpty());

        TVeritabaniSecimForm sunucu;
        // The server window gets the test database's connection settings.
        sunucu.Baglanti = m_tdb->settings();
        QVERIFY(!saveScreenshot(&sunucu, QStringLiteral("Rosterlink_VeritabaniSecimForm")).isEmpty());
        TVeritabaniSecimForm tablo;
        // In table selection mode the window lists the tables of the database, after its
        // connection check has ended.
        tablo.VeritabaniSecimModu = TabloSecimi;
        tablo.Baglanti = m_tdb->settings();
        tablo.show();
        // QTRY_VERIFY polls until the connection check is no longer running.
        QTRY_VERIFY(!tablo.BaglantiDurumu->suruyor());
        QVERIFY(tablo.Liste->count() > 0);
        QVERIFY(!saveScreenshot(&tablo, QStringLiteral("Rosterlink_VeritabaniSecimForm_Tablolar")).isEmpty());
    }
};

QTEST_MAIN(TestRlPersonelDemo)
#include "tst_rlpersoneldemo.moc"
