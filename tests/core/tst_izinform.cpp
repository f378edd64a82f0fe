// The leave screens offscreen: the one-person range dialog, bulk leave on its worker, the reason
// codes, the annual-leave schemes, the bulk entitlements and the pay-out dialog.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/IzinUnit.h"
#include "core/NedenKodUnit.h"
#include "core/PersonelSecimUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/TopluIzinUnit.h"
#include "core/TopluYillikIzinAtamaUnit.h"
#include "core/YillikIzinAyarUnit.h"
#include "core/YillikIzinUcretUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

namespace {
// Parses an ISO date such as "2024-03-04"; a string in any other form gives an invalid QDate.
QDate g(const char *s)
{
    return QDate::fromString(QLatin1String(s), Qt::ISODate);
}
} // namespace

// Drives the leave screens against one test database opened once for the whole run. Every test
// shares the data module, the captured messages and the canned worker selection, and init clears
// them before each test.
class tst_IzinForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Data module whose dataset models are handed to the reason-code and scheme forms and used
    // directly by kartIzinSatirlari, so its models outlive a single test.
    std::unique_ptr<TDatalar> m_datalar;
    // Every message box request the interceptor caught since the last init, in the order shown.
    QList<Mesaj::Istek> m_mesajlar;
    // Worker selection the selection interceptor returns; a test sets it before clicking a
    // selection button.
    PersonelSecimi::Sonuc m_secim;

    // Runs one statement without parameters. A failure fails the current test and returns from
    // this helper, not from the calling test.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    // Each result row comes back as its values joined by single spaces, which is the form the
    // expected strings use.
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s); }
    // Flattens the captured messages to "title: text" so a whole sequence can be compared in one
    // QCOMPARE.
    QStringList mesajlar()
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.baslik + QStringLiteral(": ") + i.metin;
        return l;
    }
    // Picks the item whose data is the given id. If no item has that id, findData gives -1 and the
    // combo is left with nothing selected.
    static void tipSec(QComboBox *k, int id) { k->setCurrentIndex(k->findData(id)); }

private slots:
    // Seeds the fixed data: leave types 1, 5 and 7, pay field 40, and one scheme of Tipi 1 on type
    // 5 whose plan gives 14 days for service years 1 to 50. It adds group 1 using that scheme and
    // three workers; worker 2 was hired on 2024-03-06 and the others in 2015.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_datalar = std::make_unique<TDatalar>();
        sql("insert into tatiller (id, TatilAdi) values (1, 'Ücretsiz İzin'), (5, 'Yıllık İzin'), (7, 'Rapor')");
        sql("insert into bordroalanlari (id, BordroAdi) values (40, 'İzin Ücreti')");
        sql("insert into yillik_izin_ayarlari (id, Adi, Tipi, TatilID, DigerTatilID, UcretBordroId) values "
            "(1, 'Takvim', 1, 5, 0, 40)");
        sql("insert into yillik_izin_planlari (IzinAyarID, Basla, Bitis, Miktar) values (1, 1, 50, 14)");
        sql("insert into puantajgruplari (id, GrupAdi, YillikIzinHesapID) values (1, 'Merkez', 1)");
        sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values "
            "(1, '0001', 'Ali', 'Yılmaz', 1, '2015-01-01'), (2, '0002', 'Ayşe', 'Kaya', 1, '2024-03-06'), "
            "(3, '0003', 'Can', 'Demir', 1, '2015-01-01')");
        // Records each request and answers with its first button, or Tamam when it has none, so no
        // dialog waits for a user.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return i.dugmeler.value(0, Mesaj::Tamam);
        });
        // Every selection dialog returns m_secim at once, whatever the request asks.
        PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) { return m_secim; });
    }
    void cleanupTestCase()
    {
        // Resets the active user and releases the data module while the test database still
        // exists.
        AktifKullanici.sifirla();
        m_datalar.reset();
    }
    // Gives each test an empty message list, no selection and full rights on the active groups. It
    // also empties the four tables the tests write, so counts and sums start from nothing.
    void init()
    {
        m_mesajlar.clear();
        m_secim = PersonelSecimi::Sonuc();
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        sql("delete from personelizin");
        sql("delete from personel_izin_haklari");
        sql("delete from personelekgelirler");
        sql("delete from personel_ucretleri");
    }

    // The range 4–10 March 2024 is seven days. Days 4 and 5 fall before the hire date of 6 March
    // and days 9 and 10 are the weekend, which leaves 6, 7 and 8, so three rows.
    void araliktaIzin()
    {
        TIzinForm f;
        f.PersonelID = 2;
        f.YillikizinHesapla = true;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The type list is filled from the tatiller rows and keyed by their id.
        QCOMPARE(f.IzinTipiEdit->itemText(f.IzinTipiEdit->findData(5)), QStringLiteral("Yıllık İzin"));
        f.BaslangicTarihEdit->setValue(g("2024-03-04"));
        f.BitisTarihEdit->setValue(g("2024-03-10"));
        f.AciklamaEdit->setText(QStringLiteral("Ali'nin düğünü"));
        f.CumartesiBox->setChecked(true);
        f.PazarBox->setChecked(true);
        saveScreenshot(&f);
        // No type: refused, the dialog stays.
        f.IzinTipiEdit->setCurrentIndex(0);
        QTest::mouseClick(f.TamamButon, Qt::LeftButton);
        QCOMPARE(mesajlar(), QStringList{"UYARI: Lütfen izin tipini seçin..."});
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        QVERIFY(f.isVisible());
        tipSec(f.IzinTipiEdit, 5);
        QTest::mouseClick(f.TamamButon, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Employed from Wednesday, weekend left out: three days, booked on a first-year row.
        QCOMPARE(
            satirlar("select Tarih, TatilID, Aciklama from personelizin where PersonelId = 2 order by Tarih"),
            QStringList({"2024-03-06 5 Ali'nin düğünü", "2024-03-07 5 Ali'nin düğünü", "2024-03-08 5 Ali'nin düğünü"}));
        // The entitlement row is dated at the hire date. Three days are used against it, so its
        // Kalan drops to -3.
        QCOMPARE(satirlar("select Tarih, Kullanilan, Kalan from personel_izin_haklari"),
                 QStringList{"2024-03-06 3 -3"});
    }

    void topluIzin()
    {
        TTopluIzinForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The hour fields stay hidden until hourly leave is ticked.
        QVERIFY(!f.BaslaSaatEdit->isVisible());
        f.SaatlikIzinBox->setChecked(true);
        QVERIFY(f.BaslaSaatEdit->isVisible());
        // A double click on the top panel: everybody, today, type 1.
        QTest::mouseDClick(f.UstPanel, Qt::LeftButton);
        QVERIFY(f.TumPersonelBox->isChecked());
        QCOMPARE(f.BaslangicTarihEdit->value(), QDate::currentDate());
        QCOMPARE(f.IzinTipiEdit->currentData().toInt(), 1);
        f.TumPersonelBox->setChecked(false);

        // Hourly without hours, then without persons: refused in that order.
        QTest::mouseClick(f.BaslatButon, Qt::LeftButton);
        // Both clicks are refused for the missing hours. The third click has a start hour, so it
        // gets past that check and is refused for having no workers.
        QTest::mouseClick(f.BaslatButon, Qt::LeftButton);
        f.BaslaSaatEdit->setTime(QTime(9, 0));
        QTest::mouseClick(f.BaslatButon, Qt::LeftButton);
        QCOMPARE(mesajlar(),
                 QStringList({"UYARI: Saatlik izin verildiğinde izin saatleri girilmek zorundadır. Lütfen izin "
                              "saatlerini giriniz.",
                              "UYARI: Saatlik izin verildiğinde izin saatleri girilmek zorundadır. Lütfen izin "
                              "saatlerini giriniz.",
                              "UYARI: Lütfen izin verilecek personeli seçiniz."}));

        // The selection is accepted with workers 1 and 2.
        m_secim = {true, {1, 2}, {}};
        QTest::mouseClick(f.PersonelSecimButon, Qt::LeftButton);
        QCOMPARE(f.SecimLabel->text(), QStringLiteral("2 personel seçildi"));
        f.BaslangicTarihEdit->setValue(g("2024-03-04"));
        f.BitisTarihEdit->setValue(g("2024-03-08"));
        tipSec(f.IzinTipiEdit, 7);
        QSignalSpy bitti(f.Calistirici, &BackgroundRunner::finished);
        m_mesajlar.clear();
        QTest::mouseClick(f.BaslatButon, Qt::LeftButton);
        // The progress bar is visible while the background run is going and is hidden again
        // afterwards.
        QVERIFY(f.IlerlemeBar->isVisible());
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.at(0).at(0).value<BackgroundRunner::Result>().ok);
        QCOMPARE(mesajlar(), QStringList());
        // The maximum counts workers, not days.
        QCOMPARE(f.IlerlemeBar->maximum(), 2);
        QCOMPARE(f.IlerlemeBar->value(), 2);
        QTRY_VERIFY(!f.IlerlemeBar->isVisible());
        // Worker 1 gets Monday to Friday, 4–8 March, which is five rows. Worker 2 starts on 6
        // March and gets three rows. Every row carries the 09:00 start and the in-day flag.
        QCOMPARE(satirlar("select PersonelId, count(*), min(Basla), min(GunIciIzin) from personelizin "
                          "group by PersonelId"),
                 QStringList({"1 5 09:00:00 1", "2 3 09:00:00 1"}));
        // The processed-row count is 5 + 3 = 8.
        QCOMPARE(f.islenenSatir(), 8);
        saveScreenshot(&f);

        // Showing again forgets the selection and hides the hours.
        f.hide();
        // Showing the form again clears the selection and unticks hourly leave.
        f.show();
        QVERIFY(!f.secimVar());
        QVERIFY(!f.BaslaSaatEdit->isVisible());
    }

    void nedenKodlari()
    {
        sql("delete from nedenkodlari");
        sql("insert into nedenkodlari (NedenKodu, NedenAdi, TatilId, Tip) values (20, 'Doktor', 7, 1)");
        TNedenKodForm f(nullptr, m_datalar.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The grid shows the leave-type name from tatiller instead of TatilId, and shows Tip 1 as
        // hourly.
        QCOMPARE(gridRows(f.NedenKodGrid), QStringList{"20|Doktor|Rapor|Saatlik İzin"});
        // The values are written straight into the shared model, just as the grid editor would.
        f.NedenKodNav->ekle();
        DatasetModel &k = m_datalar->NedenKodTable;
        const int r = k.currentRow();
        k.setValue(r, "NedenKodu", 10);
        k.setValue(r, "NedenAdi", "Yıllık");
        k.setValue(r, "TatilId", 5);
        k.setValue(r, "Tip", 0);
        // Closing the form posts the pending row; the query that follows proves the row was saved.
        QTest::mouseClick(f.KapatButon, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(satirlar("select NedenKodu, NedenAdi, TatilId, Tip from nedenkodlari order by NedenKodu"),
                 QStringList({"10 Yıllık 5 0", "20 Doktor 7 1"}));
        f.show();
        // The refresh makes the grid re-read and show both rows in code order, with Tip 0 as full
        // day.
        k.refresh();
        QCOMPARE(gridRows(f.NedenKodGrid),
                 QStringList({"10|Yıllık|Yıllık İzin|Tam Gün İzin", "20|Doktor|Rapor|Saatlik İzin"}));
        saveScreenshot(&f);
        f.close();
    }

    void yillikIzinAyarlari()
    {
        TYillikIzinAyarForm f(nullptr, m_datalar.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(gridRows(f.AyarGrid), QStringList{"Takvim"});
        // Tipi 1 of scheme 1 is shown as counting from the start of the year.
        QCOMPARE(f.TipiEdit->currentText(), QStringLiteral("Sene Başından İtibaren"));
        QCOMPARE(f.TatilEdit->currentText(), QStringLiteral("Yıllık İzin"));
        QCOMPARE(f.BordroEdit->currentText(), QStringLiteral("İzin Ücreti"));
        QCOMPARE(gridRows(f.PlanGrid), QStringList{"1|50|14"});
        // A new scheme: its plan waits until it is saved, then gets the three default rows.
        f.AyarNav->ekle();
        // The plan grid stays disabled while the new scheme is unsaved.
        QVERIFY(!f.PlanGrid->isEnabled());
        DatasetModel &a = m_datalar->YillikIzinAyarTable;
        a.setValue(a.currentRow(), "Adi", "Yıldönümü");
        // As the user picks: the binder takes a picked item.
        tipSec(f.TatilEdit, 5);
        // setCurrentIndex does not emit activated, so the signal is raised by hand for the binder
        // to write TatilID.
        emit f.TatilEdit->activated(f.TatilEdit->currentIndex());
        // Saving the scheme enables its plan grid and creates three plan rows. The scheme itself
        // keeps Tipi 0.
        QVERIFY(f.AyarNav->kaydet());
        QVERIFY(f.PlanGrid->isEnabled());
        QCOMPARE(satirlar("select y.Adi, y.Tipi, y.TatilID, count(p.id) from yillik_izin_ayarlari y join "
                          "yillik_izin_planlari p on p.IzinAyarID = y.id where y.Adi = 'Yıldönümü' group by y.id"),
                 QStringList{"Yıldönümü 0 5 3"});
        saveScreenshot(&f);
        f.close();
        // Drops everything except scheme 1 so the later tests compute on the 14-day plan alone.
        // The refresh keeps the shared model from holding deleted rows.
        sql("delete from yillik_izin_planlari where IzinAyarID <> 1");
        sql("delete from yillik_izin_ayarlari where id <> 1");
        a.refresh();
    }

    void topluHaklar()
    {
        // A used leave day of type 5 for worker 1 inside 2024. The deduction option counts it
        // against the listed entitlement.
        sql("insert into personelizin (PersonelId, Tarih, TatilID) values (1, '2024-02-01', 5)");
        TTopluYillikIzinAtamaForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Each option appears only after the one before it is ticked.
        QVERIFY(!f.KayitVarsaSilBox->isVisible());
        f.HaklariAtaRadio->setChecked(true);
        QVERIFY(f.KayitVarsaSilBox->isVisible());
        QVERIFY(!f.MevcutIzinleriDusBox->isVisible());
        f.KayitVarsaSilBox->setChecked(true);
        QVERIFY(f.MevcutIzinleriDusBox->isVisible());
        f.BaslangicTarihEdit->setValue(g("2024-01-01"));
        f.BitisTarihEdit->setValue(g("2024-12-31"));
        // Listing with no workers chosen is refused with a warning.
        QTest::mouseClick(f.ListeleButon, Qt::LeftButton);
        QCOMPARE(mesajlar(),
                 QStringList{"UYARI: Personel seçimi yapılmamış. Lütfen işlem yapılacak personeli seçiniz."});
        m_secim = {true, {1, 2}, {}};
        QTest::mouseClick(f.PersonelSecimButon, Qt::LeftButton);
        f.MevcutIzinleriDusBox->setChecked(true);
        QTest::mouseClick(f.ListeleButon, Qt::LeftButton);
        // Still just the one earlier warning, so the second listing ran.
        QCOMPARE(mesajlar().size(), 1);
        const QStringList l = gridRows(f.HakGrid);
        QCOMPARE(l.size(), 2);
        // Worker 1 has more than a year of service and gets 14 days. The February day is deducted,
        // which leaves 13.
        QVERIFY2(l[0].endsWith("|1|0001|Ali|Yılmaz|01.01.2024|14|0|14|1|13"), qPrintable(l[0]));
        // Worker 2 was hired in March 2024 and lists zeros throughout.
        QVERIFY2(l[1].endsWith("|2|0002|Ayşe|Kaya|01.01.2024|0|0|0|0|0"), qPrintable(l[1]));
        saveScreenshot(&f);
        // Edited in place.
        f.HakTable->setValue(0, "Miktar", 16);
        QVERIFY(f.HakNav->kaydet());
        QCOMPARE(satirlar("select Miktar from personel_izin_haklari where PersonelID = 1"), QStringList{"16"});
    }

    // With the tracking on, the card's leave rows book one day each on the entitlement.
    void kartIzinSatirlari()
    {
        // This global switch decides whether saving a leave row on the card books the day.
        ProgramAyarlari.YillikizinHesapla = true;
        DatasetModel &p = m_datalar->PersonelTable;
        QVERIFY(p.isOpen() || p.open());
        p.fetchAll();
        // Makes worker 1 the current worker, so a new leave row takes PersonelID 1.
        for (int r = 0; r < p.recordCount(); ++r)
            if (p.value(r, "ID").toInt() == 1)
                p.setCurrentRow(r);
        DatasetModel &k = m_datalar->IzinTable;
        QVERIFY(k.isOpen() || k.open());
        const int r = k.appendRow();
        QCOMPARE(k.value(r, "PersonelID").toInt(), 1);
        k.setValue(r, "Tarih", "2024-05-06");
        k.setValue(r, "TatilID", 5);
        QVERIFY(k.post(r));
        const QString hak = "select Tarih, Toplam, Kullanilan, Kalan from personel_izin_haklari";
        // One type-5 day in May is booked on the 2024-01-01 entitlement: 14 in total, 1 used, 13
        // left.
        QCOMPARE(satirlar(hak), QStringList{"2024-01-01 14 1 13"});
        // Changing the row to type 7 gives the day back. Switching back to type 5 books it again,
        // and deleting the row gives it back.
        k.setValue(r, "TatilID", 7);
        QVERIFY(k.post(r));
        QCOMPARE(satirlar(hak), QStringList{"2024-01-01 14 0 14"});
        k.setValue(r, "TatilID", 5);
        QVERIFY(k.post(r));
        QCOMPARE(satirlar(hak), QStringList{"2024-01-01 14 1 13"});
        QVERIFY(k.deleteRow(r));
        QCOMPARE(satirlar(hak), QStringList{"2024-01-01 14 0 14"});
        // Off: nothing is booked.
        ProgramAyarlari.YillikizinHesapla = false;
        const int r2 = k.appendRow();
        k.setValue(r2, "Tarih", "2024-05-07");
        k.setValue(r2, "TatilID", 5);
        QVERIFY(k.post(r2));
        // The row is saved, but the entitlement stays at 14 / 0 / 14.
        QCOMPARE(satirlar(hak), QStringList{"2024-01-01 14 0 14"});
        // Both shared models are closed so later tests start from closed datasets.
        k.close();
        p.close();
    }

    void ucretVer()
    {
        // Worker 3 has 10 days left of 14, at a monthly wage of 27000.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Toplam, Kalan) values "
            "(3, '2024-01-01', 14, 14, 10)");
        sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (3, '2024-01-01', 27000)");
        // The callback takes the place of the dialog's exec. It fills the date and the day count
        // only when the day field opens at "0", and otherwise refuses.
        auto ver = [&](const char *gun) {
            TYillikIzinUcretForm::UcretVer(nullptr, 3, QStringLiteral("Baglanti"), [&](TYillikIzinUcretForm &f) -> int {
                if (f.GunEdit->text() != QStringLiteral("0"))
                    return QDialog::Rejected;
                f.TarihEdit->setValue(g("2024-05-02"));
                f.GunEdit->setText(QLatin1String(gun));
                saveScreenshot(&f);
                return int(QDialog::Accepted);
            });
        };
        // Asking for 11 days when 10 are left is refused, and nothing is written.
        ver("11");
        QCOMPARE(mesajlar(), QStringList{"UYARI: Kalan yıllık izin günü ücret verilecek gün sayısından küçük. Lütfen "
                                         "gün sayısını kalan yıllık izin hakkını aşmayacak şekilde yazınız."});
        // Paying 2 days moves the entitlement to 2 used and 8 left. The extra-income amount 1800
        // matches 27000 / 30 per day times 2 days.
        ver("2");
        QCOMPARE(mesajlar().size(), 1);
        QCOMPARE(satirlar("select Kullanilan, Kalan from personel_izin_haklari"), QStringList{"2 8"});
        QCOMPARE(satirlar("select Ucret, IzinGun from personelekgelirler"), QStringList{"1800 2"});
        // Cancelled: nothing.
        TYillikIzinUcretForm::UcretVer(nullptr, 3, QStringLiteral("Baglanti"),
                                       [](TYillikIzinUcretForm &) { return int(QDialog::Rejected); });
        // A cancelled dialog adds no income row; the count stays at 1.
        QCOMPARE(satirlar("select count(*) from personelekgelirler"), QStringList{"1"});
    }
};

// Creates the application and runs every private slot in order; the moc include that follows is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_IzinForm)
#include "tst_izinform.moc"
