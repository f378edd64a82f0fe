// The personnel card over the demo workplace: every person is listed, a demo person's card shows
// his master and personal data, his movements of November with their weekdays, his leave and his
// wages; screenshots of the tabs are saved to look at.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

// Opens the personnel card on a database loaded with demo data, checks the values it shows against
// that data, and saves screenshots of several tabs.
class TestPersonelDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Connected with the demo database's settings. It is released last in cleanupTestCase, after
    // the interceptor is removed and the active user is reset.
    std::unique_ptr<TDatalar> m_d;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("demo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        // The active user is cleared and then set up with full group rights, so that the personnel
        // list is not narrowed by group.
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        ProgramAyarlari.YillikizinHesapla = true;
        // Unlike the user-screen tests, a message here does not fail the test; it is logged as a
        // warning and answered Tamam.
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            qWarning("%s", qPrintable(i.metin));
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }

    void demoKisisininKarti()
    {
        TPersonelForm f(nullptr, m_d.get());
        // A fixed "today", so the button that shows this month's movements picks the same month
        // the count query below uses.
        f.bugun = [] { return QDate(2026, 11, 30); };
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        DatasetModel &p = m_d->PersonelTable;
        // Everything is fetched before counting, so the count covers every row rather than only
        // those loaded so far.
        p.fetchAll();
        QCOMPARE(QString::number(p.recordCount()), queryRows(m_db->db(), "select count(*) from personel").value(0));
        const int satir = p.locate("KartNo", "1003");
        QVERIFY(satir >= 0);
        QVERIFY(p.setCurrentRow(satir));
        QCOMPARE(f.AdiEdit->text(), QStringLiteral("Ayşe"));
        // Compared against the demo data instead of a literal, so it holds whatever name that
        // group has.
        QCOMPARE(f.HesapGrupKoduEdit->currentText(),
                 queryRows(m_db->db(), "select GrupAdi from puantajgruplari where id = 1").value(0));
        QCOMPARE(f.KanGrubuEdit->currentText(), QStringLiteral("B Rh +"));
        QVERIFY(!saveScreenshot(&f, "PersonelForm-demo").isEmpty());
        f.BilgiSayfalar->setCurrentWidget(f.OzlukTab);
        QCOMPARE(f.TCKimlikNoEdit->text(), QStringLiteral("30819672792"));
        QVERIFY(!saveScreenshot(&f, "PersonelForm-demo-ozluk").isEmpty());
        f.BilgiSayfalar->setCurrentWidget(f.UcretTab);
        QVERIFY(!saveScreenshot(&f, "PersonelForm-demo-ucret").isEmpty());

        // November's movements, one a row, dated with their weekday.
        f.AnaSayfalar->setCurrentWidget(f.HareketTab);
        f.HareketBuAyButon->click();
        const QString kasim =
            queryRows(m_db->db(), "select count(*) from hareketler h join personel p on p.ID = h.PersonelID where "
                                  "p.KartNo = '1003' and h.Tarih between '2026-11-01' and '2026-11-30'")
                .value(0);
        QVERIFY(kasim.toInt() > 0);
        // One grid row per movement of that person in the month, matching the database count.
        QCOMPARE(QString::number(f.HareketGrid->shownRowCount()), kasim);
        QVERIFY(f.HareketGrid->proxy()->index(0, 0).isValid());
        const int tarih = m_d->HareketTable.fieldIndex("Tarih");
        // The date cell shows the day, then a comma and the weekday, as in the existing ".11.2026,
        // " fragment.
        QVERIFY(f.HareketGrid->proxy()->index(0, tarih).data().toString().contains(QStringLiteral(".11.2026, ")));
        QVERIFY(!saveScreenshot(&f, "PersonelForm-demo-hareket").isEmpty());
        f.AnaSayfalar->setCurrentWidget(f.IzinTab);
        QVERIFY(!saveScreenshot(&f, "PersonelForm-demo-izin").isEmpty());
        f.close();
    }
};

QTEST_MAIN(TestPersonelDemo)
#include "tst_personeldemo.moc"
