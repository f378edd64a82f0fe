// The special plans over the demo workplace: a weekly plan for every demo person through the
// bulk form, a roster of the first persons taken from Excel over it, and the screens as a clerk
// sees them afterwards; screenshots of each are saved to look at.
#include "attendance/ExceldenAlUnit.h"
#include "attendance/OzelPlanUnit.h"
#include "attendance/TopluOzelPlanUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/GridText.h"
#include "tests/support/Modal.h"
#include "tests/support/Screens.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Drives the special-plan form against a demo database. initTestCase points the program folder at
// a temporary directory, connects TDatalar to the demo data and gives the active user every right.
// haftalikPlanVeExcel then fills one week through the bulk dialog, overwrites part of it from an
// xlsx roster, and checks the row counts in personel_ozel_planlari. Message boxes are caught into
// m_mesajlar and answered Evet, so wherever that list must stay empty, any message shown is a
// failure. cleanupTestCase removes the catcher and resets the user before it drops the connection.
class tst_OzelPlanDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;

    // Reads a single count back as an int, for comparing the tables' row counts with what the
    // forms should have written.
    int sayi(const QString &sql) { return Db::scalar(m_db->db(), sql).toInt(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before connecting, so the program folder is the temporary directory where the
        // Dosyalar/OzelPlan.ini written below lies.
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("ozelplandemo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        AktifKullanici.ProgramYetkileri.fill(1);
        // Every question is answered Evet, so confirmations go ahead unattended while each request
        // is kept for the checks.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Evet;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }

    void haftalikPlanVeExcel()
    {
        const int kisiler = sayi(QStringLiteral("select count(*) from personel"));
        QVERIFY(kisiler > 5);
        const QDate pzt(2026, 11, 2), pazar(2026, 11, 8);

        TOzelPlanForm f(nullptr, m_d.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.tv_Personel->shownRowCount(), kisiler);
        // Weekdays on the day shift, Saturday the half day, Sunday the weekly rest.
        modalda<TTopluOzelPlanForm>([&](TTopluOzelPlanForm *t) {
            // Runs once the bulk dialog opens, which happens inside TopluIslem further down; the
            // range is the seven days from pzt to pazar, both included.
            t->TarihindenEdit->setValue(pzt);
            t->TarihineEdit->setValue(pazar);
            for (QComboBox *k : {t->PazartesiEdit, t->SaliEdit, t->CarsambaEdit, t->PersembeEdit, t->CumaEdit})
                k->setCurrentIndex(k->findData(1));
            t->CumartesiEdit->setCurrentIndex(t->CumartesiEdit->findData(4));
            t->PazarEdit->setCurrentIndex(t->PazarEdit->findData(3));
            t->TumPersonelBox->setChecked(true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            saveScreenshot(t, QStringLiteral("TopluOzelPlanFormDemo"));
            t->TamamButonClick();
            // Waits for the background run to end before the dialog goes, so the rows counted
            // below are already written.
            QVERIFY(t->Runner->wait());
        });
        f.TopluIslem(OzelPlanDeposu::Haftalik);
        QVERIFY(m_mesajlar.isEmpty());
        // One row per person per day: seven days in the range.
        QCOMPARE(sayi(QStringLiteral("select count(*) from personel_ozel_planlari")), kisiler * 7);

        // The first three persons on the night shift for the week from a roster.
        const QString xlsx = m_dir.filePath(QStringLiteral("Belgeler/Planlama.xlsx"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Belgeler")));
        // Row one holds the title; row two holds the headers, two empty columns, then the seven
        // dates, so each data row puts its card in column one and its seven plan names under those
        // dates.
        QList<QVariantList> r = {{"Kasım Vardiya Planı"}, {"Kart No", "Adı", "Soyadı", QVariant(), QVariant()}};
        for (int g = 0; g < 7; ++g)
            r[1] << pzt.addDays(g);
        for (const char *kart : {"1001", "1002", "1003"})
            r << QVariantList{kart,   QVariant(), QVariant(), QVariant(), QVariant(),   "Gece",
                              "Gece", "Gece",     "Gece",     "Gece",     "Gece Yarım", "Hafta Tatili"};
        QVERIFY(writeXlsx(xlsx, r));
        // The ini names the roster file and the same Monday to Sunday range.
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("Dosyalar/OzelPlan.ini")),
                         "[Ayarlar]\r\nAktarimDosyasi=" + xlsx.toUtf8() +
                             "\r\nTarihBasla=02.11.2026\r\nTarihBitis=08.11.2026\r\n"));
        modalda<TExceldenAlForm>([&](TExceldenAlForm *e) {
            QSignalSpy bitti(e->Runner, &BackgroundRunner::finished);
            e->AktarButonClick();
            // The run may already be over before wait starts, in which case the spy has caught the
            // signal once.
            QVERIFY(bitti.wait(30000) || bitti.size() == 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            saveScreenshot(e, QStringLiteral("ExceldenAlFormDemo"));
            e->KapatButonClick();
        });
        f.ExceldenAlButonClick();
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        // "Gece Yarım" names no shift group: that Saturday is left without a plan.
        QCOMPARE(sayi(QStringLiteral("select count(*) from personel_ozel_planlari where PersonelId in (1, 2, 3) and "
                                     "VardiyaID = 2")),
                 15);
        // Person 1 now has one row fewer than the seven the weekly plan gave: the five nights and
        // Sunday's rest.
        QCOMPARE(sayi(QStringLiteral("select count(*) from personel_ozel_planlari where PersonelId = 1")), 6);
        // The first grid row joins its cells with '|', and the date shows its weekday.
        QCOMPARE(gridRows(f.tv_OzelPlan).value(0), QStringLiteral("1|02.11.2026, Pazartesi|Gece"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // An empty path back means the screenshot was not saved.
        QVERIFY(!saveScreenshot(&f, QStringLiteral("OzelPlanFormDemo")).isEmpty());
    }
};

QTEST_MAIN(tst_OzelPlanDemo)
#include "tst_ozelplandemo.moc"
