// The work parameters screen offscreen, on the data module's datasets: pages by the user's flags,
// editing through the boxes, the dependent boxes, "Kopya Oluştur", "Ücretleri Güncelle", the
// rounding-set buttons and the extra calculations with their copy.
#include "attendance/EkHesapKopyalaUnit.h"
#include "attendance/EkHesapUnit.h"
#include "attendance/PlanUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// One Initial database, filled once in initTestCase, and one data module serve every test in
// declaration order. Some tests leave changes that later ones see, such as group 1's period hours
// and its doubled extra calculations.
class tst_PlanForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sayfaYetkileri_data();
    void sayfaYetkileri();
    void sayfaIlkGosterildigindeKurulur();
    void bordroAlaniKoduylaEklenir();
    void bagimliKutular();
    void gunlukVardiyaKopyasi();
    void ucretleriGuncelle();
    void yuvarlamaDugmeleri();
    void ekHesaplar();
    void ekranGoruntuleri();

private:
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }
    // The box is cleared by selecting all and pressing Delete, then filled with the text.
    static void yaz(QLineEdit *e, const QString &metin)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Typed key by key where the keys are ASCII (masked boxes take them so); else inserted.
        bool ascii = true;
        for (QChar c : metin)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, metin);
        else
            e->insert(metin);
    }
    // This picks the item whose data equals kod and fails when there is none. activated is emitted
    // by hand because setCurrentIndex does not emit it, though a user's choice would.
    static void sec(QComboBox *k, const QVariant &kod)
    {
        const int i = k->findData(kod);
        QVERIFY(i >= 0);
        k->setCurrentIndex(i);
        emit k->activated(i);
    }
    // The click lands 4 pixels from the left edge, on the box's indicator, at half its height.
    static void tikla(QCheckBox *k) { QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(4, k->height() / 2)); }
    // init runs this before every test, so a test that narrows the rights leaves the next one
    // unaffected.
    void tamYetki()
    {
        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri.fill(1);
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Tamam;
};

void tst_PlanForm::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("planform"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Code 9 is the groups' absence item. Codes 1 and 5 are used by the payroll windows and the
    // extra calculation.
    sql("insert into bordroalanlari (id, BordroAdi, BordroTipi) values (1, 'Normal Çalışma', 1), (5, 'Fazla Mesai', "
        "5), "
        "(9, 'Devamsızlık', 6)");
    // Group 2 has 00:00 daily hours and no manual hours, so a wage update skips it and names it in
    // its message.
    sql("insert into puantajgruplari (id, GrupAdi, GunlukSaat, DevamsizlikID) values (1, 'Merkez', '07:30', 9), "
        "(2, 'Şube', '00:00', 9)");
    sql("insert into tatiller (id, TatilAdi, BordroID) values (1, 'Yıllık İzin', 1)");
    sql("insert into vardiyagruplari (id, Aciklama) values (1, 'Gündüz Grubu')");
    sql("insert into gunluk_hesap (id, VardiyaAdi, HesapTipi, GirisSaati, CikisSaati, EnErkenGiris, "
        "DevamsizlikSaatTipi) "
        "values (1, 'Gündüz', 0, '08:00', '17:00', '06:00', 0), (2, 'Gece', 1, '22:00', '06:00', '20:00', 1)");
    sql("insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis) values (1, 1, '08:00', '17:00'), "
        "(1, 5, '17:00', '23:59')");
    sql("insert into gunluk_mola (GunlukHesapID, Aciklama, Basla, Bitis, EkAyarlar) values (1, 'Öğle', '12:00', "
        "'13:00', 0), (1, 'Çay', '15:00', '15:15', 1)");
    // Shift 1's one penalty shows up, named, in the penalty grid of its copy.
    sql("insert into gunluk_ceza (GunlukHesapID, HesapTipi, Basla, Bitis, BordroId) values (1, 2, '00:10', '01:00', "
        "1)");
    sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 1, '06:00', '12:00')");
    sql("insert into yuvarlamalar (id, Adi) values (1, 'Giriş 15')");
    sql("insert into personel (ID, KartNo, HesapGrupKodu) values (1, '0001', 1), (2, '0002', 2)");
    sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2024-01-01', 42100), "
        "(2, '2024-01-01', 30000)");
    // NereyeCarpan is stored with five decimals so the grid's two-decimal display can be told
    // apart from the stored value.
    sql("insert into grupekhesaplari (GrupID, SiraNo, BordroID, BordroCarpan, BordroUcret, NeredenID, NeredenCarpan, "
        "NeredenUcret, NereyeID, NereyeCarpan, NereyeUcret) values (1, 1, 1, 100, 1, 5, 150, 2, 1, 1.33333, 1)");
    m_d = std::make_unique<TDatalar>();
    m_d->Baglanti.ayarlar = m_db->settings();
    QVERIFY(m_d->Baglan());
    Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
        m_mesajlar << i;
        // The interceptor answers with m_cevap when the request offers it. Otherwise it gives the
        // request's first button, or Tamam when there are none.
        return i.dugmeler.contains(m_cevap) ? m_cevap : i.dugmeler.value(0, Mesaj::Tamam);
    });
}

void tst_PlanForm::cleanupTestCase()
{
    AktifKullanici.sifirla();
    m_d.reset();
}

void tst_PlanForm::init()
{
    // Captured messages and the answer are reset before each test.
    m_mesajlar.clear();
    m_cevap = Mesaj::Tamam;
    tamYetki();
}

void tst_PlanForm::sayfaYetkileri_data()
{
    QTest::addColumn<QList<int>>("bayraklar");
    QTest::addColumn<QList<bool>>("acik"); // payroll, groups, daily, rounding, holidays, shift groups
    // The data rows show flag 12 opening payroll, 14 daily and 16 shift groups. The rounding page
    // is open in every row, with no flag at all.
    QTest::newRow("hepsi") << QList<int>{12, 13, 14, 15, 16} << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("bordro") << QList<int>{12} << QList<bool>{true, false, false, true, false, false};
    QTest::newRow("gunluk ve vardiya") << QList<int>{14, 16} << QList<bool>{false, false, true, true, false, true};
    QTest::newRow("hicbiri") << QList<int>{} << QList<bool>{false, false, false, true, false, false};
}

void tst_PlanForm::sayfaYetkileri()
{
    QFETCH(QList<int>, bayraklar);
    QFETCH(QList<bool>, acik);
    AktifKullanici.sifirla();
    // Flag 11 is given in every row, so the rows differ only by their listed flags.
    AktifKullanici.ProgramYetkileri[11] = 1;
    // A flag of 2 refuses like 0.
    AktifKullanici.ProgramYetkileri[15] = 2;
    // The listed flags are applied after the 2, so "hepsi" turns flag 15 back to 1.
    for (int b : bayraklar)
        AktifKullanici.ProgramYetkileri[size_t(b)] = 1;
    // The form is never shown here, so the tabs' enabled state is settled at construction.
    TPlanForm f(nullptr, m_d.get());
    QCOMPARE(f.windowTitle(), QStringLiteral("Çalışma Parametre Ayarları"));
    QList<bool> gorulen;
    for (QWidget *s : {f.BordroTanimTab, f.GrupTanimTab, f.GunlukTab, f.YuvarlamaTab, f.TatilTanimTab, f.VardiyaTab})
        gorulen << f.SayfaKontrol->isTabEnabled(f.SayfaKontrol->indexOf(s));
    QCOMPARE(gorulen, acik);
}

// The screen opens with its first page built; another page is built when it is first shown,
// its choice boxes filled from the code lists and showing the current row's values.
void tst_PlanForm::sayfaIlkGosterildigindeKurulur()
{
    TPlanForm f(nullptr, m_d.get());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Only the opening page's widgets exist. The others stay null until their page is shown.
    QCOMPARE(f.SayfaKontrol->currentWidget(), f.BordroTanimTab);
    QVERIFY(f.BordroGrid && f.BordroNavigator);
    QVERIFY(!f.GrupGrid && !f.DevamsizlikIDEdit && !f.GunGrid && !f.TatilGrid && !f.VardiyaGrid);
    f.SayfaKontrol->setCurrentWidget(f.GrupTanimTab);
    QVERIFY(f.GrupGrid && f.DevamsizlikIDEdit && f.GrupTanimTab->isAncestorOf(f.GrupGrid));
    QVERIFY(!f.GunGrid);
    QVERIFY(m_d->GrupTable.currentRow() >= 0);
    // The box holds one entry more than there are payroll items.
    QCOMPARE(f.DevamsizlikIDEdit->count(), m_d->BordroAlanTable.recordCount() + 1);
    QCOMPARE(f.DevamsizlikIDEdit->currentData().toInt(),
             m_d->GrupTable.fieldValue(QStringLiteral("DevamsizlikID")).toInt());
    QCOMPARE(f.GrupAdiEdit->text(), m_d->GrupTable.fieldValue(QStringLiteral("GrupAdi")).toString());
    // Shown again: not built a second time.
    QWidget *grid = f.GrupGrid;
    f.setAktifSayfa(f.BordroTanimTab);
    f.setAktifSayfa(f.GrupTanimTab);
    QCOMPARE(f.GrupGrid, grid);
    // The object name is found exactly once, so the return to the page did not build a second
    // grid.
    QCOMPARE(f.findChildren<DataGrid *>(QStringLiteral("GrupGrid")).size(), 1);
}

void tst_PlanForm::bordroAlaniKoduylaEklenir()
{
    TPlanForm f(nullptr, m_d.get());
    f.setAktifSayfa(f.BordroTanimTab);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Ekle appends a row and moves focus into the code box.
    QTest::mouseClick(f.BordroNavigator->dugme(DatasetNavigator::Ekle), Qt::LeftButton);
    QVERIFY(f.BordroKoduEdit->hasFocus());
    QCOMPARE(m_d->BordroAlanTable.currentRow(), m_d->BordroAlanTable.recordCount() - 1); // appended at the end
    // The typed code becomes the row's id, which is why the row is then looked up by id 12.
    QTest::keyClicks(f.BordroKoduEdit, "12");
    // The name mixes double and single quotes and non-ASCII letters, and it must reach the
    // database unchanged.
    yaz(f.BordroAdiEdit, QStringLiteral("Gece \"Zammı\" 'B'"));
    sec(f.BordroTipiEdit, 5);
    QVERIFY(f.BordroNavigator->kaydet());
    QCOMPARE(satirlar("select BordroAdi, BordroTipi from bordroalanlari where id = 12"),
             QStringList{"Gece \"Zammı\" 'B'|5"});
    // The code is the user's: a code typed twice is refused with the server's reason, the row kept.
    QTest::mouseClick(f.BordroNavigator->dugme(DatasetNavigator::Ekle), Qt::LeftButton);
    QTest::keyClicks(f.BordroKoduEdit, "5");
    yaz(f.BordroAdiEdit, QStringLiteral("İkinci"));
    // Code 5 already exists, so the save fails. One message is shown and the row stays inserted,
    // keeping the user's input.
    QVERIFY(!f.BordroNavigator->kaydet());
    QCOMPARE(m_mesajlar.size(), 1);
    QVERIFY(m_d->BordroAlanTable.isInserted(m_d->BordroAlanTable.currentRow()));
    // vazgec drops the unsaved row. Row 12 is then deleted so later tests see the payroll items as
    // inserted.
    f.BordroNavigator->vazgec();
    QVERIFY(m_d->BordroAlanTable.locate("id", 12) >= 0);
    QVERIFY(m_d->BordroAlanTable.deleteRow(m_d->BordroAlanTable.locate("id", 12)));
}

void tst_PlanForm::bagimliKutular()
{
    TPlanForm f(nullptr, m_d.get());
    f.setAktifSayfa(f.GunlukTab);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    DatasetModel &gun = m_d->GunTable;
    // The form follows the data module's dataset, so moving its current row refreshes the boxes.
    QVERIFY(gun.setCurrentRow(gun.locate("ID", 1)));
    // "Normal Hesap": no break shift; the absence hours only by hand.
    QVERIFY(!f.MolaOteleBox->isVisible());
    QVERIFY(!f.DevamsizlikSaatiEdit->isEnabled());
    QVERIFY(!f.DevamsizlikSaatiLabel->isEnabled());
    // Type 1 shows the break-shift box straight away.
    sec(f.HesapTipiEdit, 1);
    QVERIFY(f.MolaOteleBox->isVisible());
    // The absence-hours box sits on the advanced page, which must be shown for the click to reach
    // it.
    f.GunSayfalari->setCurrentWidget(f.GelismisTab);
    tikla(f.DevamsizlikSaatTipiBox);
    QVERIFY(f.DevamsizlikSaatiEdit->isEnabled());
    QVERIFY(f.DevamsizlikSaatiLabel->isEnabled());
    // Typed as four digits into a masked box, it is stored as 07:30:00.
    yaz(f.DevamsizlikSaatiEdit, "0730");
    // The second shift is cumulative with its hours by hand: moving to it shows so.
    QVERIFY(gun.setCurrentRow(gun.locate("ID", 2)));
    QVERIFY(f.MolaOteleBox->isVisible());
    QVERIFY(f.DevamsizlikSaatiEdit->isEnabled());
    // Moving to another row wrote shift 1's edits, so the database already holds them.
    QCOMPARE(satirlar("select HesapTipi, DevamsizlikSaatTipi, DevamsizlikSaati from gunluk_hesap where id = 1"),
             QStringList{"1|1|07:30:00"});
    QVERIFY(gun.setCurrentRow(gun.locate("ID", 1)));
    sec(f.HesapTipiEdit, 0);
    QVERIFY(!f.MolaOteleBox->isVisible());

    // A break's extra options follow its "Ek Seçenekler".
    f.GunSayfalari->setCurrentWidget(f.MolaTab);
    DatasetModel &mola = m_d->MolaTable;
    // Break times show as hh:mm. 'Öğle' has EkAyarlar 0 and 'Çay' has 1.
    QCOMPARE(gridRows(f.MolaGrid), (QStringList{"Öğle|12:00|13:00", "Çay|15:00|15:15"}));
    QVERIFY(mola.setCurrentRow(0));
    QVERIFY(!f.MolaErkenCikmaEdit->isEnabled() && !f.CalismadanSayilacakLabel->isEnabled());
    QVERIFY(mola.setCurrentRow(1));
    QVERIFY(f.MolaErkenCikmaEdit->isEnabled() && f.MolaGecGelmeEdit->isEnabled() &&
            f.CalismadanSayilacakEdit->isEnabled() && f.CalismadanSayilacakLabel->isEnabled());
    // Unticking Çay's "Ek Seçenekler" disables its extra options again.
    tikla(f.EkAyarlarBox);
    QVERIFY(!f.MolaErkenCikmaEdit->isEnabled());

    // The group's advanced settings show with their box; the annual-leave scheme only with the tracking.
    f.setAktifSayfa(f.GrupTanimTab);
    QVERIFY(m_d->GrupTable.setCurrentRow(0));
    QVERIFY(!f.GelismisGrup->isVisible());
    QVERIFY(!f.YillikIzinHesapIDEdit->isVisible());
    tikla(f.GelismisAyarlarBox);
    QVERIFY(f.GelismisGrup->isVisible());
    // A second click returns the box to its first state before the screen is accepted.
    tikla(f.GelismisAyarlarBox);
    f.accept();
    QVERIFY(!f.isVisible());
}

void tst_PlanForm::gunlukVardiyaKopyasi()
{
    TPlanForm f(nullptr, m_d.get());
    f.setAktifSayfa(f.GunlukTab);
    f.show();
    DatasetModel &gun = m_d->GunTable;
    QVERIFY(gun.setCurrentRow(gun.locate("ID", 1)));
    // The copy becomes the current row of the dataset, so the boxes and grids below show it.
    f.KopyaButonClick();
    QCOMPARE(gun.fieldValue("VardiyaAdi").toString(), QStringLiteral("Gündüz Yeni"));
    QVERIFY(gun.fieldValue("ID").toInt() > 2);
    QCOMPARE(f.VardiyaAdiEdit->text(), QStringLiteral("Gündüz Yeni"));
    QCOMPARE(f.GirisSaatiEdit->text(), QStringLiteral("08:00"));
    QCOMPARE(gridRows(f.GunBordroGrid).size(), 2);
    f.GunSayfalari->setCurrentWidget(f.MolaTab);
    QCOMPARE(gridRows(f.MolaGrid).size(), 2);
    f.GunSayfalari->setCurrentWidget(f.CezaTab);
    // Columns not given in the insert show as 00:00, 100 and Saatlik Ücret. Codes 2 and 1 are
    // shown by name.
    QCOMPARE(gridRows(f.CezaGrid), QStringList{"Geç Gelme Süresi|00:10|01:00|00:00|100|Normal Çalışma|Saatlik Ücret"});
    // Deleting the copy deletes its rows too.
    const int id = gun.fieldValue("ID").toInt();
    // sil deletes the current row, which is the copy.
    QVERIFY(f.GunNavigator->sil());
    QCOMPARE(satirlar(QStringLiteral("select count(*) from gunluk_hesap_bordrolar where GunlukHesapID = %1").arg(id)),
             QStringList{"0"});
    QCOMPARE(satirlar(QStringLiteral("select count(*) from gunluk_mola where GunlukHesapID = %1").arg(id)),
             QStringList{"0"});
    QCOMPARE(satirlar(QStringLiteral("select count(*) from gunluk_ceza where GunlukHesapID = %1").arg(id)),
             QStringList{"0"});
}

void tst_PlanForm::ucretleriGuncelle()
{
    TPlanForm f(nullptr, m_d.get());
    f.setAktifSayfa(f.GrupTanimTab);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(m_d->GrupTable.setCurrentRow(m_d->GrupTable.locate("ID", 1)));
    tikla(f.GelismisAyarlarBox);
    tikla(f.ElleDonemlikSaatiAyarlaBox);
    // The mask turns "21030" into 210:30.
    yaz(f.DonemlikCalismaSaatiEdit, "21030");
    // The typed row is written first; the wages are updated on a worker with the pages closed
    // meanwhile (held here by another session's lock on the wage rows, the window still drawn);
    // group 2 has no work time: its persons are left alone and the user is told.
    sql("start transaction");
    sql("select id from personel_ucretleri for update");
    // The spy exists before the click, so a finish cannot be missed.
    QSignalSpy bitti(f.UcretRunner, &BackgroundRunner::finished);
    f.UcretGuncelleButonClick();
    // The screenshot is taken while the worker waits and shows the progress bar.
    QVERIFY(!saveScreenshot(&f, QStringLiteral("PlanForm_UcretGuncelleme")).isEmpty());
    QVERIFY(!f.SayfaKontrol->isEnabled() && !f.KapatButon->isEnabled() && f.UcretBar->isVisible());
    QVERIFY(bitti.isEmpty());
    sql("commit");
    // After commit the worker gets up to 20 seconds to finish.
    QVERIFY(!bitti.isEmpty() || bitti.wait(20000));
    QVERIFY(f.SayfaKontrol->isEnabled() && !f.UcretBar->isVisible());
    // The typed hours and both ticks were saved before the worker ran.
    QCOMPARE(satirlar("select DonemlikCalismaSaati, GelismisAyarlar, ElleDonemlikSaatiAyarla from puantajgruplari "
                      "where id = 1"),
             QStringList{"210:30|1|1"});
    // Person 1: 42100 / 30 = 1403.33333 and 42100 / 210.5 = 200. Person 2's group is skipped and
    // keeps its unset wages.
    QCOMPARE(satirlar("select PersonelID, cast(GunlukUcreti as char), cast(SaatlikUcreti as char) from "
                      "personel_ucretleri order by PersonelID"),
             (QStringList{"1|1403.33333|200.00000", "2|0.00000|0.00000"}));
    // The only message is the skipped-groups notice, ending with the group's name.
    QCOMPARE(m_mesajlar.size(), 1);
    QVERIFY(m_mesajlar[0].metin.endsWith(QStringLiteral(": Şube")));
}

void tst_PlanForm::yuvarlamaDugmeleri()
{
    TPlanForm f(nullptr, m_d.get());
    f.setAktifSayfa(f.YuvarlamaTab);
    f.show();
    QVERIFY(m_d->YuvarlamaTable.setCurrentRow(m_d->YuvarlamaTable.locate("ID", 1)));
    // Both times 00:00: refused.
    f.SaatEkleButonClick();
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Başlangıç saatiyle Bitiş saati aynı olamaz"));
    // From 08:00 to 09:00 this gives two half-hour rows, each rounding to 15 minutes after its
    // start.
    yaz(f.YuvarlamaBaslaEdit, "0800");
    yaz(f.YuvarlamaBitisEdit, "0900");
    f.SaatEkleButonClick();
    QCOMPARE(gridRows(f.YuvarlamaSaatGrid), (QStringList{"08:00|08:29|08:15", "08:30|08:59|08:45"}));
    yaz(f.PeriyotEdit, "x");
    f.SaatEkleButonClick();
    QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Periyot veya Dakika yanlış girilmiş"));

    // A copy takes the rows under " Yeni".
    f.YuvarlamaKopyaButonClick();
    QCOMPARE(m_d->YuvarlamaTable.fieldValue("Adi").toString(), QStringLiteral("Giriş 15 Yeni"));
    QCOMPARE(gridRows(f.YuvarlamaSaatGrid).size(), 2);
    // "Tümünü Sil" asks: Hayır keeps the rows, Evet clears them.
    m_cevap = Mesaj::Hayir;
    f.TumunuSilButonClick();
    QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Tüm saatleri silmek istediğinizen emin misiniz?"));
    QCOMPARE(m_mesajlar.last().baslik, QStringLiteral("UYARI"));
    QCOMPARE(gridRows(f.YuvarlamaSaatGrid).size(), 2);
    m_cevap = Mesaj::Evet;
    f.TumunuSilButonClick();
    // The clearing hit the copy, which is now current. The original set 1 still holds its 2 rows
    // in the database.
    QCOMPARE(gridRows(f.YuvarlamaSaatGrid).size(), 0);
    QCOMPARE(satirlar("select count(*) from yuvarlama_saatler where YuvarlamaID = 1"), QStringList{"2"});
}

void tst_PlanForm::ekHesaplar()
{
    // The form works on the data module's current group, so group 1 is chosen before it is built.
    QVERIFY(m_d->GrupTable.setCurrentRow(m_d->GrupTable.locate("ID", 1)));
    TEkHesapForm f(nullptr, m_d.get());
    QCOMPARE(f.windowTitle(), QStringLiteral("Ek Hesaplar"));
    f.show();
    // Multipliers show two decimals.
    const QString satir = QStringLiteral(
        "1|Normal Çalışma|100,00|Saatlik Ücret|Fazla Mesai|150,00|Diğer Ücret-1|Normal Çalışma|1,33|Saatlik Ücret");
    QCOMPARE(gridRows(f.EkHesapGrid), QStringList{satir});
    // Copying the group into itself doubles its rows, multipliers whole.
    f.kopyalaDialogunuAc = [](TEkHesapKopyalaForm &d) {
        d.GrupTable->setCurrentRow(d.GrupTable->locate("id", 1));
        return int(QDialog::Accepted);
    };
    f.KopyalaButonClick();
    QCOMPARE(gridRows(f.EkHesapGrid), (QStringList{satir, satir}));
    // distinct gives one value, so both rows store 1.33333, not the displayed 1,33.
    QCOMPARE(satirlar("select distinct cast(NereyeCarpan as decimal(12,5)) from grupekhesaplari where GrupID = 1"),
             QStringList{"1.33333"});
    // Cancelled: nothing.
    f.kopyalaDialogunuAc = [](TEkHesapKopyalaForm &) { return int(QDialog::Rejected); };
    f.KopyalaButonClick();
    // A rejected chooser leaves group 1 at its two rows.
    QCOMPARE(satirlar("select count(*) from grupekhesaplari where GrupID = 1"), QStringList{"2"});
    QVERIFY(!saveScreenshot(&f).isEmpty());
    // A chooser built on the connection's name lists every group by name.
    TEkHesapKopyalaForm secim(nullptr, m_d->Baglanti.ad);
    QCOMPARE(gridRows(secim.GrupGrid), (QStringList{"Merkez", "Şube"}));
    QVERIFY(!saveScreenshot(&secim).isEmpty());
}

void tst_PlanForm::ekranGoruntuleri()
{
    TPlanForm f(nullptr, m_d.get());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The payroll page comes last, so every other page is built on its first visit here. Each
    // screenshot is named after its page's objectName.
    for (QWidget *s : {f.GrupTanimTab, f.GunlukTab, f.YuvarlamaTab, f.TatilTanimTab, f.VardiyaTab, f.BordroTanimTab}) {
        f.setAktifSayfa(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!saveScreenshot(&f, QStringLiteral("PlanForm_") + s->objectName()).isEmpty());
    }
}

QTEST_MAIN(tst_PlanForm)
#include "tst_planform.moc"
