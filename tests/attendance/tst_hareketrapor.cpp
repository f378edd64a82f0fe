// The movement report screen: its weeks (from a Sunday and from a Monday, "<" and ">"), the
// person list narrowed by the boxes and the search text, "Listele" with the variables the script
// gets and the output in the screen's own viewer, the warning without persons, and the shipped
// movement list run from it on the demo workplace (its screenshot is looked at).
#include "attendance/HareketRaporDeposu.h"
#include "attendance/HareketRaporUnit.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporMotoru.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/IslemDurumUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/php/PhpRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "tests/attendance/DemoOturumu.h"
#include "tests/support/Dosya.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

using namespace HareketRaporDeposu;

namespace {

// A script that writes back what it was given, one "name=value" a line.
const QByteArray DegiskenBetigi = "<?php\n/*\n[Rapor]\nBaslik=Hareketler\nDurumGoster=1\n*/\n"
                                  "echo '<?---40---';\n"
                                  "foreach (['gelen', 'baslangic', 'bitis', 'sonlandir', 'bar_max', 'userid', "
                                  "'tumgruplar', 'orderby'] as $a) echo '<p>', $a, '=', $_SERVER[$a] ?? '(yok)', "
                                  "\"</p>\\n\";\n";

} // namespace

class tst_HareketRapor : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QList<Mesaj::Istek> m_mesajlar;

    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
    }
    static QStringList kartlar(const THareketRaporForm &f)
    {
        QStringList l;
        for (const QString &satir : gridRows(f.tv_Personel))
            l << satir.section(u'|', 0, 0);
        return l;
    }
    static void kutuyaGetir(QComboBox *kutu, const QString &metin)
    {
        const int i = kutu->findText(metin);
        QVERIFY2(i >= 0, qPrintable(metin));
        kutu->setCurrentIndex(i);
    }
    // "Listele" and the end of its run; false when no run started.
    static bool listele(THareketRaporForm &f)
    {
        QSignalSpy bitti(&f, &THareketRaporForm::raporBitti);
        f.RaporCikarButonClick();
        if (!f.calisiyor())
            return false;
        return bitti.wait(60000);
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(m_program.path());
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Özel/Hareket.php")), DegiskenBetigi));
        PhpRunner::instance().start(m_program.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        sql("insert into sirketler (id, Adi) values (1, 'Beta A.Ş.'), (2, 'Alfa Ltd.')");
        sql("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Muhasebe')");
        sql("insert into digerkod1 (id, Adi) values (5, 'Vardiyalı')");
        sql("insert into personel (ID, KartNo, KartNo2, Adi, Soyadi, Kurum, Departman, AltBolum1) values "
            "(1, '0001', NULL, 'Ali', 'Yılmaz', 1, 1, NULL), (2, '0002', 'K77', 'Ayşe', 'Kaya', 2, 1, 5), "
            "(3, '0003', NULL, 'Can', 'Demir', 1, 2, 5)");
        m_datalar = hesapOturumu(m_db->settings(), 9);
        QVERIFY(m_datalar);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        THareketRaporForm::bugun = [] { return QDate::currentDate(); };
        AktifKullanici.sifirla();
        m_datalar.reset();
    }
    void init() { m_mesajlar.clear(); }

    // Weeks run Monday to Sunday: the first show takes the week of today; "<" and ">" go to the
    // Monday of the week before and after (from today when the start is blank).
    void haftalar_data()
    {
        QTest::addColumn<QDate>("bugun");
        QTest::addColumn<QDate>("ilkBas");
        QTest::addColumn<QDate>("onceki");
        QTest::addColumn<QDate>("sonraki");
        // 15.03.2026 is a Sunday.
        QTest::newRow("shown on a Sunday")
            << QDate(2026, 3, 15) << QDate(2026, 3, 9) << QDate(2026, 3, 2) << QDate(2026, 3, 16);
        QTest::newRow("shown on a Monday")
            << QDate(2026, 3, 16) << QDate(2026, 3, 16) << QDate(2026, 3, 9) << QDate(2026, 3, 23);
        QTest::newRow("shown on a Wednesday, across a year")
            << QDate(2026, 1, 1) << QDate(2025, 12, 29) << QDate(2025, 12, 22) << QDate(2026, 1, 5);
    }
    void haftalar()
    {
        QFETCH(QDate, bugun);
        QFETCH(QDate, ilkBas);
        QFETCH(QDate, onceki);
        QFETCH(QDate, sonraki);
        THareketRaporForm::bugun = [bugun] { return bugun; };
        THareketRaporForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Hareket Rapor Form"));
        QCOMPARE(f.TarihindenEdit->value(), ilkBas);
        QCOMPARE(f.TarihineEdit->value(), ilkBas.addDays(6));
        f.SolButon->click();
        QCOMPARE(f.TarihindenEdit->value(), onceki);
        QCOMPARE(f.TarihineEdit->value(), onceki.addDays(6));
        f.SagButon->click();
        f.SagButon->click();
        QCOMPARE(f.TarihindenEdit->value(), sonraki);
        QCOMPARE(f.TarihineEdit->value(), sonraki.addDays(6));
        // A start typed in mid-week: "<" still lands on a Monday.
        f.TarihindenEdit->setValue(ilkBas.addDays(3));
        f.SolButon->click();
        QCOMPARE(f.TarihindenEdit->value(), onceki);
        // A blank start counts from today.
        f.TarihindenEdit->setValue(QDate());
        f.SolButon->click();
        QCOMPARE(f.TarihindenEdit->value(), onceki);
        f.TarihindenEdit->setValue(QDate());
        f.SagButon->click();
        QCOMPARE(f.TarihindenEdit->value(), ilkBas.addDays(7));
    }

    // The boxes and the search text narrow the list; "Tümü" and the separator set no condition;
    // an empty code list leaves its box empty; "Filtreyi Kaldır" shows everyone again.
    void filtreler_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("departman");
        QTest::addColumn<QString>("digerKod");
        QTest::addColumn<QString>("arama");
        QTest::addColumn<QStringList>("kartlar");
        const QStringList herkes = {"0001", "0002", "0003"};
        QTest::newRow("all") << TumuMetni << TumuMetni << TumuMetni << QString() << herkes;
        QTest::newRow("separator") << AyiriciMetni << AyiriciMetni << AyiriciMetni << QString() << herkes;
        QTest::newRow("company") << "Beta A.Ş." << TumuMetni << TumuMetni << QString() << QStringList{"0001", "0003"};
        QTest::newRow("company and department") << "Beta A.Ş."
                                                << "Muhasebe" << TumuMetni << QString() << QStringList{"0003"};
        QTest::newRow("other code") << TumuMetni << TumuMetni << "Vardiyalı" << QString()
                                    << QStringList{"0002", "0003"};
        QTest::newRow("two letters of a surname") << TumuMetni << TumuMetni << TumuMetni << "em" << QStringList{"0003"};
        QTest::newRow("inside a first name, any case")
            << TumuMetni << TumuMetni << TumuMetni << "YŞ" << QStringList{"0002"};
        QTest::newRow("second card number") << TumuMetni << TumuMetni << TumuMetni << "77" << QStringList{"0002"};
        QTest::newRow("card number") << TumuMetni << TumuMetni << TumuMetni << "03" << QStringList{"0003"};
        QTest::newRow("blank search") << TumuMetni << TumuMetni << TumuMetni << "  " << herkes;
        QTest::newRow("nobody") << "Alfa Ltd."
                                << "Muhasebe" << TumuMetni << QString() << QStringList();
    }
    void filtreler()
    {
        QFETCH(QString, firma);
        QFETCH(QString, departman);
        QFETCH(QString, digerKod);
        QFETCH(QString, arama);
        QFETCH(QStringList, kartlar);
        THareketRaporForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.SirketBox->itemText(0), TumuMetni);
        QCOMPARE(f.SirketBox->itemText(1), AyiriciMetni);
        QCOMPARE(f.SirketBox->itemText(2), QStringLiteral("Alfa Ltd.")); // by name
        QCOMPARE(f.BolumBox->count(), 0);
        kutuyaGetir(f.SirketBox, firma);
        kutuyaGetir(f.DepartmanBox, departman);
        kutuyaGetir(f.DigerKodBox, digerKod);
        f.AraEdit->insert(arama);
        QCOMPARE(this->kartlar(f), kartlar);
        f.FiltreKaldirButon->click();
        QCOMPARE(this->kartlar(f), (QStringList{"0001", "0002", "0003"}));
        QCOMPARE(f.SirketBox->currentText(), TumuMetni);
        QVERIFY(f.AraEdit->text().isEmpty());
        QVERIFY(m_mesajlar.isEmpty());
    }

    // "Listele": the script gets the ids the list shows, in its order, the period and the values
    // left for the next run; its output fills the viewer and is this screen's last report.
    void listele()
    {
        THareketRaporForm f;
        f.RaporAdi = QStringLiteral("Hareket.php");
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        kutuyaGetir(f.DigerKodBox, QStringLiteral("Vardiyalı"));
        f.TarihindenEdit->setValue(QDate(2026, 3, 2));
        f.TarihineEdit->setValue(QDate(2026, 3, 8));
        QVERIFY(!f.html->isVisible());
        QVERIFY(listele(f));
        QTRY_VERIFY(!IslemDurumForm); // the busy dialog went with the run
        const QString cikti = f.GorunenHtml;
        for (const char *satir :
             {"<p>gelen=('2','3')</p>", "<p>baslangic=2026-03-02</p>", "<p>bitis=2026-03-08</p>", "<p>sonlandir=0</p>",
              "<p>bar_max=100</p>", "<p>userid=9</p>", "<p>tumgruplar=1</p>", "<p>orderby=KartNo</p>"})
            QVERIFY2(cikti.contains(QLatin1String(satir)), qPrintable(satir + QStringLiteral("\n") + cikti));
        QVERIFY(!cikti.contains(QStringLiteral("<?---")));
        QVERIFY(f.html->isVisible());
        QVERIFY(f.RaporGosterildi);
        QCOMPARE(f.Motor->SonRaporCiktisi, cikti);
        QVERIFY(f.html->toPlainText().contains(QStringLiteral("gelen=('2','3')")));

        // A second run: the values left by the first are there again; the whole list now.
        f.FiltreKaldirButonClick();
        QVERIFY(listele(f));
        QVERIFY(f.GorunenHtml.contains(QStringLiteral("<p>gelen=('1','2','3')</p>")));
        QVERIFY(f.GorunenHtml.contains(QStringLiteral("<p>sonlandir=0</p>")));

        QString kopyalanan;
        TRaporForm::anaSayfayaKopyala = [&kopyalanan](const QString &m) { kopyalanan = m; };
        f.AnaSayfayaKopyala1Click();
        TRaporForm::anaSayfayaKopyala = {};
        QCOMPARE(kopyalanan, f.GorunenHtml);
        QVERIFY(m_mesajlar.isEmpty());
    }

    // A list that shows nobody: the warning and no run; the viewer stays as it was.
    void kimseYokkenUyari()
    {
        THareketRaporForm f;
        f.RaporAdi = QStringLiteral("Hareket.php");
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClicks(f.AraEdit, QStringLiteral("kimse-yok"));
        QVERIFY(kartlar(f).isEmpty());
        QVERIFY(!listele(f));
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin,
                 QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz personelleri seçin."));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        QVERIFY(!f.html->isVisible());
        QVERIFY(!f.RaporGosterildi);
        f.OnIzlemeButonClick(); // nothing displayed yet: no preview
    }

    // The shipped movement list over the demo workplace, for a person to look at.
    void demoEkrani()
    {
        QString hata;
        QVERIFY2(demoOturumu(m_db, m_datalar, &hata), qPrintable(hata));
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/RaporOrtak.inc")),
                         dosyaOku(sourcePath(QStringLiteral("reports/RaporOrtak.inc")))));
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Özel/HareketListesi.php")),
                         dosyaOku(sourcePath(QStringLiteral("reports/HareketListesi.php")))
                             .replace("__DIR__ . '/RaporOrtak.inc'", "__DIR__ . '/../RaporOrtak.inc'")));
        const QDate gun = QDate::fromString(
            Db::scalar(m_db->db(), QStringLiteral("select max(Tarih) from hareketler")).toString(), Qt::ISODate);
        QVERIFY(gun.isValid());
        THareketRaporForm::bugun = [gun] { return gun; };
        THareketRaporForm f;
        f.RaporAdi = QStringLiteral("HareketListesi.php");
        f.resize(1300, 800);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.SolButonClick();
        kutuyaGetir(f.DepartmanBox, f.DepartmanBox->itemText(2));
        QVERIFY(kartlar(f).size() > 0);
        QVERIFY(listele(f));
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        QVERIFY(f.GorunenHtml.contains(QStringLiteral("Hareket Listesi")));
        QVERIFY(!saveScreenshot(&f).isEmpty());
    }
};

QTEST_MAIN(tst_HareketRapor)
#include "tst_hareketrapor.moc"
