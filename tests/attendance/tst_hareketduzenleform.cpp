// The movement-editing screens offscreen: the bulk correction with its choices in Program.ini and
// its run on the worker, and the one-day editor with its prepared rows, stamps, rights and the
// delete dialog.
#include "attendance/HareketDuzenleUnit.h"
#include "attendance/HareketSilUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

namespace {
// The day the one-day editor and delete tests choose, 5 March 2024; the correction test's person 2
// row moves from it to 4 March.
const QDate Gun(2024, 3, 5);
}

// initTestCase builds the shared database, data module and dialog interceptors once. init resets
// the answers, the rights and the movement table before every test, while persons and terminals
// stay for the whole run.
class tst_HareketDuzenleForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void topluDuzeltmeSecimleriVeCalisma();
    void topluDuzeltmeRedleri();
    void gunlukEditorSatirHazirlarVeDamgalar();
    void gunlukEditordeYetki();
    void gunlukEditorParcaParca();
    void hareketleriSil_data();
    void hareketleriSil();

private:
    // QVERIFY2 returns only from this helper on failure, so the calling test goes on and fails on
    // its next check; the database's error text becomes the failure message.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    // Movement rows as "PersonelID|Tarih|Giris|Cikis|GirisMudahale|CikisMudahale", with null times
    // shown as '-'. They are ordered by person, date and id so that expected lists compare in a
    // fixed order.
    QStringList hareketler()
    {
        return queryRows(m_db->db(),
                         "select PersonelID, Tarih, ifnull(GirisSaat, '-'), ifnull(CikisSaat, '-'), GirisMudahale, "
                         "CikisMudahale from hareketler order by PersonelID, Tarih, id",
                         "|");
    }
    // Resets the active user, then makes user 5 fully authorized over all groups; the expected
    // rows in these tests carry 5 in their Mudahale columns.
    void herkeseYetkili()
    {
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 5;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    // Every message box request the interceptor caught since the last init.
    QList<Mesaj::Istek> m_mesajlar;
    // The button the interceptor answers with when the message offers it.
    Mesaj::Dugme m_cevap = Mesaj::Tamam;
    // The result every personnel selection gets, whatever it asked for.
    PersonelSecimi::Sonuc m_secim;
    // Holds the ini files the bulk correction tests read and write.
    QTemporaryDir m_klasor;
};

void tst_HareketDuzenleForm::initTestCase()
{
    // The data module's connection is the test database: its movement statements and terminals.
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_datalar = std::make_unique<TDatalar>();
    m_datalar->HareketIslemYaz(5);
    sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values "
        "(1, '0001', 'Ali', 'Yılmaz', 1, '2020-01-01'), (2, '0002', 'Ayşe', 'Kaya', 1, '2020-01-01'), "
        "(3, '0003', 'Can', 'Demir', 2, '2020-01-01')");
    sql("insert into cihazlar (CihazNo, Adi) values (1, 'Kapı'), (2, 'Depo')");
    // Opened after the insert, so its rows include the two terminals whose names, Kapı and Depo,
    // the one-day grid shows.
    QVERIFY(m_datalar->CihazTable.open());
    // Records each request and answers m_cevap if that button is offered; otherwise it answers the
    // first offered button, or Tamam when none is offered.
    Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
        m_mesajlar << i;
        return i.dugmeler.contains(m_cevap) ? m_cevap : i.dugmeler.value(0, Mesaj::Tamam);
    });
    PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) { return m_secim; });
}

void tst_HareketDuzenleForm::cleanupTestCase()
{
    AktifKullanici.sifirla();
    m_datalar.reset();
}

void tst_HareketDuzenleForm::init()
{
    m_mesajlar.clear();
    m_cevap = Mesaj::Tamam;
    m_secim = PersonelSecimi::Sonuc();
    herkeseYetkili();
    // Only movements are cleared, so each test starts from the rows it inserts itself.
    sql("delete from hareketler");
}

void tst_HareketDuzenleForm::topluDuzeltmeSecimleriVeCalisma()
{
    const QString ini = m_klasor.filePath("Program.ini");
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written before the form is built, so the constructor reads these values into its
        // controls.
        f.write("[HareketDuzenle]\r\nTarihBasla=01.03.2024\r\nTarihBitis=31.03.2024\r\nGirisDuzelt=1\r\n"
                "GirisSaat=00:05:00\r\nGirisTolerans=1\r\nGirisToleransDakika=10\r\n");
    }
    // Persons 1 and 2 come in at 00:20 on the 5th; person 3 comes in on the 6th but is left out of
    // the selection below, so their row must stay as it is.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-03-05', '00:20', "
        "'08:00'), (2, '2024-03-05', '00:20', '08:00'), (3, '2024-03-06', '00:30', '08:00')");
    THareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"), ini);
    QList<int> cekilenler = {2, 9};
    // Each draw takes the next number, 2 and then 9. The expected entries match 00:05 minus the
    // drawn minutes: 2 gives 00:03, and 9 crosses midnight to 23:56 on 4 March.
    f.rastgeleKaynak = [&cekilenler] {
        return HareketDuzenle::RastgeleKaynak([&cekilenler](int) { return cekilenler.takeFirst(); });
    };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Hareket Düzenleme"));
    QCOMPARE(f.TarihBaslaEdit->date(), QDate(2024, 3, 1));
    QVERIFY(f.GirisDuzeltBox->isChecked());
    QCOMPARE(f.GirisSaatEdit->time(), QTime(0, 5));
    QCOMPARE(f.GirisToleransDakikaEdit->text(), QStringLiteral("10"));

    // An accepted selection of persons 1 and 2.
    m_secim = {true, {1, 2}, {}};
    f.PersonelSecimButonClick();
    // The spy exists before the start so a fast finish is not missed; its arguments are the
    // success flag and the number of corrected movements.
    QSignalSpy bitti(&f, &THareketDuzenleForm::bitti);
    QVERIFY(f.BaslatButonClick());
    // Right after the start, either the close button is disabled by the run or the run has already
    // finished.
    QVERIFY(!f.KapatButon->isEnabled() || !bitti.isEmpty());
    // Waits only when nothing has arrived yet, since waiting after the signal would wait for a
    // second one.
    QVERIFY(!bitti.isEmpty() || bitti.wait(10000));
    QCOMPARE(bitti.first().at(0).toBool(), true);
    QCOMPARE(bitti.first().at(1).toInt(), 2);
    QVERIFY(!f.IslemBar->isVisible());
    QVERIFY(f.KapatButon->isEnabled());
    QCOMPARE(f.BaslatButon->text(), QStringLiteral("İşlemi Başlat"));
    QCOMPARE(f.SonucLabel->text(), QStringLiteral("2 hareket düzeltildi."));
    // Person 1 gets only the entry stamp. Person 2, moved back a day, gets both stamps.
    QCOMPARE(hareketler(), (QStringList{"1|2024-03-05|00:03:00|08:00:00|5|0", "2|2024-03-04|23:56:00|08:00:00|5|5",
                                        "3|2024-03-06|00:30:00|08:00:00|0|0"}));
    QVERIFY(m_mesajlar.isEmpty());
    QVERIFY(!saveScreenshot(&f).isEmpty());

    // "Kapat" keeps the choices.
    f.CikisAralikBox->setChecked(true);
    f.CikisAralikBaslaEdit->setTime(QTime(22, 0));
    f.GirisToleransDakikaEdit->setText("7");
    // Closing writes the current choices to the ini file; values left untouched, such as
    // TarihBitis, keep what was read, and times are written as hh:mm:ss.
    QTest::mouseClick(f.KapatButon, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    IniFile okunan(ini);
    QCOMPARE(okunan.readString("HareketDuzenle", "CikisAralik"), QStringLiteral("1"));
    QCOMPARE(okunan.readString("HareketDuzenle", "CikisAralikBasla"), QStringLiteral("22:00:00"));
    QCOMPARE(okunan.readString("HareketDuzenle", "GirisToleransDakika"), QStringLiteral("7"));
    QCOMPARE(okunan.readString("HareketDuzenle", "TarihBitis"), QStringLiteral("31.03.2024"));
}

void tst_HareketDuzenleForm::topluDuzeltmeRedleri()
{
    // A different ini file from the first test's, so none of its choices are loaded.
    THareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"), m_klasor.filePath("Bos.ini"));
    f.show();
    f.TarihBaslaEdit->setDate(QDate(2024, 3, 10));
    f.TarihBitisEdit->setDate(QDate(2024, 3, 1));
    f.GirisDuzeltBox->setChecked(true);
    f.TumPersonelBox->setChecked(true);
    // The start date is after the end date: the first rejection.
    QVERIFY(!f.BaslatButonClick());
    f.TarihBitisEdit->setDate(QDate(2024, 3, 31));
    f.TumPersonelBox->setChecked(false);
    // The dates are valid, but "all persons" is off and no selection was made, since init emptied
    // m_secim: the second rejection.
    QVERIFY(!f.BaslatButonClick());
    QCOMPARE(m_mesajlar.size(), 2);
    QCOMPARE(m_mesajlar.at(0).metin,
             QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz."));
    QCOMPARE(m_mesajlar.at(1).metin, QStringLiteral("Düzeltme yapacağınız personeli seçiniz."));
    QCOMPARE(m_mesajlar.at(1).baslik, QStringLiteral("UYARI"));
    QCOMPARE(m_mesajlar.at(1).simge, Mesaj::Uyari);
    // Neither rejection started the worker.
    QVERIFY(!f.Runner->isRunning());
}

void tst_HareketDuzenleForm::gunlukEditorSatirHazirlarVeDamgalar()
{
    // Ayşe's movement uses terminal 1 for entry and terminal 2 for exit.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID) values "
        "(2, '2024-03-05', '08:00', '17:00', 1, 2)");
    TTopluHareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.GunHareketTable->isOpen(), false); // nothing is listed before a day is chosen
    f.TarihEdit->setDate(Gun);
    // Choosing the day lists every person; Ali and Can get empty rows prepared beside Ayşe's
    // stored one.
    QCOMPARE(f.kisiler(), (QList<qint64>{1, 2, 3}));
    QCOMPARE(gridRows(f.HareketGrid),
             (QStringList{"0001|Ali|Yılmaz|05.03.2024||||", "0002|Ayşe|Kaya|05.03.2024|08:00|17:00|Kapı|Depo",
                          "0003|Can|Demir|05.03.2024||||"}));
    // Pending layout requests are handled so the screenshot shows the settled layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!saveScreenshot(&f).isEmpty());

    // Ali's day typed in: stamped with the user on both sides.
    DatasetModel *t = f.GunHareketTable;
    QVERIFY(t->setValue(0, "GirisSaat", "08:10:00"));
    QVERIFY(t->setValue(0, "CikisSaat", "17:05:00"));
    QVERIFY(f.Navigator->kaydet());
    // Ayşe's exit changed: only the exit is stamped.
    QVERIFY(t->setCurrentRow(1));
    QVERIFY(t->setValue(1, "CikisSaat", "18:00:00"));
    QVERIFY(f.Navigator->kaydet());
    // A second movement added on Ayşe's row is hers, on the day.
    f.Navigator->ekle();
    const int yeni = t->currentRow();
    QCOMPARE(t->value(yeni, "PersonelID").toInt(), 2);
    QVERIFY(t->setValue(yeni, "GirisSaat", "19:00:00"));
    QVERIFY(f.Navigator->kaydet());

    // Closing removes the row left empty (Can's).
    f.accept();
    // Ayşe's stored row keeps 0 for its untouched entry and gets 5 for its changed exit.
    QCOMPARE(hareketler(), (QStringList{"1|2024-03-05|08:10:00|17:05:00|5|5", "2|2024-03-05|08:00:00|18:00:00|0|5",
                                        "2|2024-03-05|19:00:00|-|5|5"}));
    QVERIFY(m_mesajlar.isEmpty());
}

void tst_HareketDuzenleForm::gunlukEditordeYetki()
{
    // A user with the movement right in group 1 only (work groups as the grouping column).
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 5;
    // Two rights rows: group 1 may see and intervene, group 2 may only see.
    AktifKullanici.AktifYetkiGruplamaTipi = 7;
    m_datalar->IslemYetkiTablo.temizle();
    IslemYetkiSatiri bir;
    bir.id = 1;
    bir.HareketGor = bir.HareketMudahale = 1;
    IslemYetkiSatiri iki;
    iki.id = 2;
    iki.HareketGor = 1;
    m_datalar->IslemYetkiTablo.ekle(bir);
    m_datalar->IslemYetkiTablo.ekle(iki);
    TTopluHareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"));
    m_secim = {true, {2, 3}, {}};
    f.PersonelSecimButonClick();
    // Of the selected persons 2 and 3, only 2 is listed, with one prepared row.
    QCOMPARE(f.kisiler(), QList<qint64>{2});
    QCOMPARE(f.GunHareketTable->recordCount(), 1);
    // Cleared so the restricted rights don't carry into later tests, which rely on herkeseYetkili.
    m_datalar->IslemYetkiTablo.temizle();
    f.reject();
    // Rejecting writes none of the rows prepared for the day.
    QCOMPARE(hareketler(), QStringList{});
}

void tst_HareketDuzenleForm::gunlukEditorParcaParca()
{
    // A day prepared with its first persons here and the rest on the worker lists and writes what
    // the whole day prepared at once does: the same rows in the same order, the empty rows of both
    // days deleted for every person, the new ones written in card order. The day is changed while
    // the previous day's rest is still under way.
    struct Sonuc {
        QList<qint64> kisiler;
        QStringList izgara, yazilan, kapaninca;
    };
    // ilkParca is how many persons are prepared before the rest goes to the worker; 1000 covers
    // all three at once.
    const auto calistir = [this](int ilkParca) {
        Sonuc s;
        sql("delete from hareketler");
        // Ayşe has a full row and an empty one on the 5th, Can an entry-only row on the 5th, Ali
        // an empty row on the 4th, and Can an empty row on the 8th, outside both days.
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID) values "
            "(2, '2024-03-05', '08:00', '17:00', 1), (2, '2024-03-05', null, null, null), "
            "(3, '2024-03-05', '19:00', null, null), (1, '2024-03-04', null, null, null), "
            "(3, '2024-03-08', null, null, null)");
        TTopluHareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"));
        f.ilkParca = ilkParca;
        f.show();
        QSignalSpy hazir(&f, &TTopluHareketDuzenleForm::hazirlandi);
        // The 4th is chosen and replaced at once, so its preparation is still under way when the
        // 5th is chosen.
        f.TarihEdit->setDate(Gun.addDays(-1));
        f.TarihEdit->setDate(Gun);
        // The day left under way says nothing; the day listed says once that it is whole.
        if (hazir.isEmpty())
            hazir.wait(10000);
        // Ready only if the last emission reports success.
        const bool tamam = !hazir.isEmpty() && hazir.last().value(0).toBool();
        s.kisiler = f.kisiler();
        // Every row read, as the grid shows them.
        while (f.GunHareketTable->canFetchMore())
            f.GunHareketTable->fetchMore();
        s.izgara = gridRows(f.HareketGrid);
        s.yazilan = queryRows(m_db->db(),
                              "select PersonelID, Tarih, ifnull(GirisSaat, '-'), ifnull(CikisSaat, '-'), "
                              "GirisMudahale, CikisMudahale from hareketler order by id",
                              "|");
        f.accept();
        s.kapaninca = hareketler();
        if (!tamam)
            s.izgara << QStringLiteral("hazırlanamadı");
        return s;
    };
    const Sonuc tumu = calistir(1000);
    QCOMPARE(tumu.kisiler, (QList<qint64>{1, 2, 3}));
    QCOMPARE(tumu.izgara, (QStringList{"0001|Ali|Yılmaz|05.03.2024||||", "0002|Ayşe|Kaya|05.03.2024|08:00|17:00|Kapı|",
                                       "0003|Can|Demir|05.03.2024|19:00|||"}));
    QCOMPARE(tumu.yazilan, (QStringList{"2|2024-03-05|08:00:00|17:00:00|0|0", "3|2024-03-05|19:00:00|-|0|0",
                                       "3|2024-03-08|-|-|0|0", "1|2024-03-05|-|-|5|5"}));
    // Parts of one and two persons must match the all-at-once run in every respect.
    for (int ilkParca : {1, 2}) {
        const Sonuc p = calistir(ilkParca);
        QCOMPARE(p.kisiler, tumu.kisiler);
        QCOMPARE(p.izgara, tumu.izgara);
        QCOMPARE(p.yazilan, tumu.yazilan);
        QCOMPARE(p.kapaninca, tumu.kapaninca);
    }
    QVERIFY(m_mesajlar.isEmpty());
}

void tst_HareketDuzenleForm::hareketleriSil_data()
{
    QTest::addColumn<bool>("secimli");
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("soruldu");
    QTest::addColumn<QStringList>("kalan");
    const QStringList hepsi = {"1|2024-03-05|08:00:00|17:00:00|0|0", "3|2024-03-05|08:00:00|17:00:00|0|0"};
    // With a selection no yes/no question is asked, and only person 1's exit is cleared.
    QTest::newRow("secimle sorulmaz") << true << int(Mesaj::Hayir) << false
                                      << QStringList{"1|2024-03-05|08:00:00|-|0|0", hepsi.at(1)};
    // Without a selection the question is asked; "Hayır" leaves both rows whole.
    QTest::newRow("secimsiz hayir") << false << int(Mesaj::Hayir) << true << hepsi;
    // "Evet" clears the exits of everyone listed.
    QTest::newRow("secimsiz evet") << false << int(Mesaj::Evet) << true
                                   << QStringList{"1|2024-03-05|08:00:00|-|0|0", "3|2024-03-05|08:00:00|-|0|0"};
}

void tst_HareketDuzenleForm::hareketleriSil()
{
    QFETCH(bool, secimli);
    QFETCH(int, cevap);
    QFETCH(bool, soruldu);
    QFETCH(QStringList, kalan);
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-03-05', '08:00', '17:00'), "
        "(3, '2024-03-05', '08:00', '17:00')");
    TTopluHareketDuzenleForm f(nullptr, QStringLiteral("Baglanti"));
    f.TarihEdit->setDate(Gun);
    if (secimli) {
        m_secim = {true, {1}, {}};
        f.PersonelSecimButonClick();
    }
    m_cevap = Mesaj::Dugme(cevap);
    QDate dialogTarihi;
    // Stands in for showing the dialog: it records the start date it opened with, ticks the exit
    // box and reports acceptance.
    f.silDialogunuAc = [&dialogTarihi](THareketSilForm &d) {
        dialogTarihi = d.TarihBaslaEdit->date();
        d.CikisBox->setChecked(true);
        return int(QDialog::Accepted);
    };
    f.HareketSilButonClick();
    QCOMPARE(dialogTarihi, Gun);
    QCOMPARE(m_mesajlar.size(), soruldu ? 1 : 0);
    // The day is prepared again afterwards (Ayşe's empty row comes back), and goes on closing.
    QCOMPARE(f.GunHareketTable->recordCount(), secimli ? 1 : 3);
    f.reject();
    QCOMPARE(hareketler(), kalan);
}

QTEST_MAIN(tst_HareketDuzenleForm)
#include "tst_hareketduzenleform.moc"
