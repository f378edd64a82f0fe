// The bulk screens over the demo workplace: the annual-leave entitlements of everybody for the
// demo year and the advances of November list every demo person; screenshots are saved to look at.
#include "core/AktifKullanici.h"
#include "core/PersonelSecimUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/TopluAvansListeUnit.h"
#include "core/TopluYillikIzinAtamaUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QRadioButton>
#include <QtTest>
#include <memory>

class TestTopluPiraDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QStringList m_mesajlar;

    int sayi(const char *s) { return queryRows(m_db->db(), QString::fromUtf8(s)).value(0).toInt(); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        ProgramAyarlari.YillikizinHesapla = true;
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return Mesaj::Tamam;
        });
        PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &) { return PersonelSecimi::Sonuc(); });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        AktifKullanici.sifirla();
    }

    // "Tümü" by a double click on the top panel, then "Hakları Ata" for the year: one row a
    // person in work at the start of the year's schemes, and the list shows them.
    void yillikIzinHaklari()
    {
        TTopluYillikIzinAtamaForm f(nullptr, m_db->connectionName());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.UstPanelDblClick();
        const int yil = QDate::currentDate().year();
        f.HaklariAtaRadio->setChecked(true);
        f.ListeleButonClick();
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join('\n')));
        const int haklar = sayi("select count(*) from personel_izin_haklari");
        QVERIFY(haklar > 0);
        QCOMPARE(f.HakTable->recordCount(), haklar);
        QCOMPARE(sayi("select count(distinct PersonelID) from personel_izin_haklari"), haklar);
        QVERIFY(f.HakTable->value(0, QStringLiteral("Tarih")).toDate().year() == yil);
        QVERIFY(!saveScreenshot(&f, QStringLiteral("TopluYillikIzinAtamaForm-demo")).isEmpty());
    }

    // November's advances of the demo listed for everybody: the five booked show their sums.
    void kasimAvanslari()
    {
        TTopluAvansListeForm f(nullptr, m_db->connectionName());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.TarihEdit->setValue(QDate(2026, 11, 15));
        f.BordroBox->setCurrentIndex(f.BordroBox->findData(20));
        QVERIFY(f.BordroBox->currentIndex() >= 0);
        f.ListeleRadio->setChecked(true);
        m_mesajlar.clear();
        f.ListeleButonClick();
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join('\n')));
        QCOMPARE(f.ParaTable->recordCount(), sayi("select count(*) from personel where CikisTarihi is null "
                                                  "or CikisTarihi >= '2026-11-15'"));
        const QStringList satirlar = gridRows(f.ParaGrid);
        QCOMPARE(satirlar.filter(QStringLiteral("|2.700,00|")).size(), 1); // amounts shown the Turkish way
        QVERIFY(!saveScreenshot(&f, QStringLiteral("TopluAvansListeForm-demo")).isEmpty());
    }
};

QTEST_MAIN(TestTopluPiraDemo)
#include "tst_toplupirademo.moc"
