// The work parameters, overtime plans and movement editing over the demo workplace: the rule
// pages show the demo's rules, the one-day editor a demo day of every employed person, the
// overtime listing every person; screenshots of each are saved to look at.
#include "attendance/HareketDuzenleUnit.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/PlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One demo database and one data module serve every test in turn. Each screen is built on them and
// compared with counts taken straight from SQL. It is then photographed and closed without saving.
class tst_PlanDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;
    // Every message box the screens raise is collected here instead of being shown. kurallar
    // expects it to stay empty.
    QList<Mesaj::Istek> m_mesajlar;

    // Returns the first column of the first row as an int. A value that is not a number becomes 0
    // through QVariant::toInt.
    int sayi(const QString &sql) { return Db::scalar(m_db->db(), sql).toInt(); }
    static void goruntu(QWidget *f, const QString &ad)
    {
        // Pending layout requests are flushed so the screenshot shows the widget laid out, not its
        // geometry before layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // QVERIFY inside a helper returns only from the helper. The calling test is marked failed
        // but goes on to its next line.
        QVERIFY(!saveScreenshot(f, ad).isEmpty());
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("plandemo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        m_d->HareketIslemYaz(1);
        // The active user is global. It is reset, then given every program right and full rights
        // over the active groups, so no page of these screens is disabled by permission.
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        AktifKullanici.ProgramYetkileri.fill(1);
        // Each request is recorded and answered with Tamam, so an offscreen run never blocks on a
        // modal dialog.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // The global user is reset before the data module is dropped, so nothing after this test
        // case still sees full rights.
        AktifKullanici.sifirla();
        m_d.reset();
    }

    void kurallar()
    {
        TPlanForm f(nullptr, m_d.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The payroll page is the one open first, and its grid shows every row of bordroalanlari.
        QCOMPARE(f.BordroGrid->shownRowCount(), sayi("select count(*) from bordroalanlari"));
        f.setAktifSayfa(f.GunlukTab);
        QCOMPARE(f.GunGrid->shownRowCount(), sayi("select count(*) from gunluk_hesap"));
        // Selecting the first daily shift filters the payroll-window grid to that shift. The count
        // below uses the same shift's ID.
        QVERIFY(m_d->GunTable.setCurrentRow(0));
        QCOMPARE(f.GunBordroGrid->shownRowCount(),
                 sayi(QStringLiteral("select count(*) from gunluk_hesap_bordrolar where GunlukHesapID = %1")
                          .arg(m_d->GunTable.fieldValue("ID").toInt())));
        QVERIFY(!f.VardiyaAdiEdit->text().isEmpty());
        // Every payroll window names a payroll item the grid can show.
        for (const QString &satir : gridRows(f.GunBordroGrid))
            QVERIFY2(!satir.section('|', 0, 0).isEmpty(), qPrintable(satir));
        goruntu(&f, QStringLiteral("PlanForm-demo-gunluk"));
        f.setAktifSayfa(f.GrupTanimTab);
        QVERIFY(m_d->GrupTable.setCurrentRow(0));
        f.GrupSayfalari->setCurrentWidget(f.HaftalikPlanTab);
        QVERIFY(!f.GunEditleri.constFirst()->currentText().isEmpty()); // Monday's shift group by its name
        goruntu(&f, QStringLiteral("PlanForm-demo-haftalik"));
        f.reject();
        QVERIFY(m_mesajlar.isEmpty());
    }

    void gunlukEditor()
    {
        TTopluHareketDuzenleForm f(nullptr, m_d->Baglanti.ad);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The same day is written literally in the SQL below. Changing one needs the other changed
        // too.
        const QDate gun(2026, 11, 2);
        QSignalSpy hazir(&f, &TTopluHareketDuzenleForm::hazirlandi);
        f.TarihEdit->setDate(gun);
        // The signal can already have fired while setDate ran, so the spy is checked before
        // waiting. The signal's first argument reports whether preparation succeeded.
        QVERIFY(!hazir.isEmpty() || hazir.wait());
        QCOMPARE(hazir.last().value(0).toBool(), true);
        const int calisan = sayi("select count(*) from personel where GirisTarihi <= '2026-11-02' and (CikisTarihi "
                                 "is null or CikisTarihi >= '2026-11-02')");
        QCOMPARE(f.kisiler().size(), calisan);
        // Only a lower bound is checked: at least one grid row per person employed that day.
        QVERIFY(f.HareketGrid->shownRowCount() >= calisan);
        goruntu(&f, QStringLiteral("TopluHareketDuzenleForm-demo"));
        f.reject();
        // Nothing prepared stays behind.
        QCOMPARE(sayi("select count(*) from hareketler where GirisSaat is null and CikisSaat is null"), 0);
    }

    void fazlaMesai()
    {
        TMesaiPlanForm f(nullptr, m_d->Baglanti.ad);
        f.show();
        // The list is requested directly, with no wait. The count right after shows it is complete
        // when ListeleButonClick returns.
        f.TarihEdit->setDate(QDate(2026, 11, 2));
        f.ListeleButonClick();
        // Every person of the table is listed, not only those employed on the chosen day.
        QCOMPARE(f.MesaiGrid->shownRowCount(), sayi("select count(*) from personel"));
        goruntu(&f, QStringLiteral("MesaiPlanForm-demo"));
        f.reject();
        // Closing with reject writes no overtime plan.
        QCOMPARE(sayi("select count(*) from fazla_mesai_planlari"), 0);
    }

    void topluDuzeltme()
    {
        // The form's settings file goes into a temporary directory, not the working tree. klasor
        // is declared before f, so f is destroyed before the directory is removed.
        QTemporaryDir klasor;
        THareketDuzenleForm f(nullptr, m_d->Baglanti.ad, klasor.filePath("Program.ini"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        goruntu(&f, QStringLiteral("HareketDuzenleForm-demo"));
        f.reject();
    }
};

QTEST_MAIN(tst_PlanDemo)
#include "tst_plandemo.moc"
