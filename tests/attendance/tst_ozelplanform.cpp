// The special-plan screens offscreen, on the data module's datasets: the person list with its
// search and double-click card range, the focused person's plans within the group rights, the
// three shapes of the bulk form with their refusals and its run from the screen's buttons, and
// the Excel import screen with its settings, a run on the worker and the rows it passed over.
// Screenshots go to build/screens.
#include "attendance/ExceldenAlUnit.h"
#include "attendance/OzelPlanUnit.h"
#include "attendance/PlanlamaExcelAyarUnit.h"
#include "attendance/TopluOzelPlanUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(OzelPlanDeposu::Islem)

class tst_OzelPlanForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Evet;
    QList<qint64> m_secilecek;

    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    QStringList planlar()
    {
        return queryRows(m_db->db(),
                         QStringLiteral("select PersonelId, Tarih, VardiyaID from personel_ozel_planlari order by "
                                        "PersonelId, Tarih, id"),
                         QStringLiteral("|"));
    }
    QStringList mesajlar() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.baslik + QStringLiteral(": ") + i.metin;
        return l;
    }
    static void sec(QComboBox *k, int id)
    {
        const int i = k->findData(id);
        QVERIFY(i >= 0);
        k->setCurrentIndex(i);
    }
    static QStringList kartlar(const DataGrid *g)
    {
        QStringList l;
        for (const QString &s : gridRows(g))
            l << s.section(u'|', 0, 0);
        return l;
    }
    void tamYetki()
    {
        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri.fill(1);
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        AktifKullanici.AktifKullaniciID = 12;
        m_d->IslemYetkiTablo.temizle();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("ozelplanform"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Persons 1 and 2 in company 1, person 3 in company 2.
        sql("insert into personel (ID, KartNo, Adi, Soyadi, Kurum) values (1, '0001', 'Ali', 'Yılmaz', 1), "
            "(2, '0002', 'Ayşe', 'Kaya', 1), (3, '0003', 'Can', 'Demir', 2)");
        sql("insert into vardiyagruplari (id, Aciklama) values (2, 'Sabah'), (7, 'Gündüz'), (8, 'Gece')");
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return i.dugmeler.contains(m_cevap) ? m_cevap : i.dugmeler.value(0, Mesaj::Tamam);
        });
        PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) {
            return PersonelSecimi::Sonuc{true, m_secilecek, {}};
        });
    }

    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        DosyaSecimi::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }

    void init()
    {
        m_mesajlar.clear();
        m_cevap = Mesaj::Evet;
        m_secilecek.clear();
        tamYetki();
        sql("delete from personel_ozel_planlari");
        sql("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values (1, '2024-03-04', 7), "
            "(1, '2024-03-05', 2), (2, '2024-03-05', 7), (3, '2024-03-05', 7)");
    }

    // The search narrows the list, a double click on a person shows only that card and a
    // second one everyone again; the focused person's plans are shown by their shift's name;
    // closing hands the shared datasets back as they were.
    void kisiListesi()
    {
        TOzelPlanForm f(nullptr, m_d.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Özel Çalışma Planları"));
        QCOMPARE(gridRows(f.tv_Personel), (QStringList{"0001|Ali|Yılmaz", "0002|Ayşe|Kaya", "0003|Can|Demir"}));
        QCOMPARE(gridRows(f.tv_OzelPlan), (QStringList{"1|04.03.2024, Pazartesi|Gündüz", "1|05.03.2024, Salı|Sabah"}));
        QVERIFY(f.OzelPlanNav->dugme(DatasetNavigator::Sil)->isHidden());

        QTest::keyClicks(f.PersonelAraEdit, QStringLiteral("ka"));
        QCOMPARE(kartlar(f.tv_Personel), QStringList{"0002"});
        f.PersonelAraEdit->clear();
        QCOMPARE(kartlar(f.tv_Personel), (QStringList{"0001", "0002", "0003"}));

        f.tv_Personel->view()->setCurrentIndex(f.tv_Personel->proxy()->index(1, 1));
        QCOMPARE(m_d->PersonelTable.fieldValue("ID").toInt(), 2);
        QCOMPARE(gridRows(f.tv_OzelPlan), QStringList{"2|05.03.2024, Salı|Gündüz"});
        // The person's other details, shown nowhere here, wait instead of reading at each move.
        QVERIFY(m_d->HareketTable.isStale());
        f.tv_PersonelDblClick();
        QCOMPARE(kartlar(f.tv_Personel), QStringList{"0002"});
        QCOMPARE(f.kartAraligi().kartindan, QStringLiteral("0002"));
        f.tv_PersonelDblClick();
        QCOMPARE(kartlar(f.tv_Personel), (QStringList{"0001", "0002", "0003"}));
        QVERIFY(!saveScreenshot(&f).isEmpty());

        // The screen's filter goes with it: the shared list is whole again.
        f.PersonelAraEdit->setText(QStringLiteral("Can"));
        f.reject();
        QCOMPARE(m_d->PersonelTable.sqlFilters(OzelPlanDeposu::FiltreGrubu).size(), 0);
        QVERIFY(!m_d->HareketTable.isDeferred() && !m_d->HareketTable.isStale());
    }

    // A user whose rights are by company may change the plans of company 1 only, and sees no
    // plans of a company without the right to see them.
    void grupYetkileri()
    {
        AktifKullanici.AktifGruplaraTamYetkili = 0;
        AktifKullanici.AktifYetkiGruplamaTipi = 1;
        IslemYetkiSatiri s1;
        s1.id = 1;
        s1.OzelPlanGor = s1.OzelPlanMudahale = 1;
        IslemYetkiSatiri s2;
        s2.id = 2;
        m_d->IslemYetkiTablo.ekle(s1);
        m_d->IslemYetkiTablo.ekle(s2);
        TOzelPlanForm f(nullptr, m_d.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.tv_Personel->view()->setCurrentIndex(f.tv_Personel->proxy()->index(0, 1));
        QVERIFY(!m_d->OzelPlanTable.isReadOnly());
        QVERIFY(f.OzelPlanNav->dugme(DatasetNavigator::Ekle)->isEnabled());
        f.tv_Personel->view()->setCurrentIndex(f.tv_Personel->proxy()->index(2, 1));
        QCOMPARE(m_d->PersonelTable.fieldValue("ID").toInt(), 3);
        QVERIFY(m_d->OzelPlanTable.isReadOnly());
        QVERIFY(!f.OzelPlanNav->dugme(DatasetNavigator::Ekle)->isEnabled());
        QVERIFY(gridRows(f.tv_OzelPlan).isEmpty());

        // A bulk delete over everyone leaves company 2 alone and says so.
        modalda<TTopluOzelPlanForm>([](TTopluOzelPlanForm *t) {
            t->TumPersonelBox->setChecked(true);
            t->TarihindenEdit->setValue(QDate(2024, 3, 1));
            t->TarihineEdit->setValue(QDate(2024, 3, 31));
            t->TamamButonClick();
            QVERIFY(t->Runner->wait());
            if (t->isVisible())
                t->reject();
        });
        f.TopluIslem(OzelPlanDeposu::Sil);
        QCOMPARE(planlar(), QStringList{"3|2024-03-05|7"});
        QCOMPARE(m_mesajlar.size(), 2);
        QCOMPARE(m_mesajlar[1].metin, QStringLiteral("1 personelin özel planlarını değiştirme yetkiniz olmadığından "
                                                     "onlara dokunulmadı."));
        f.reject();
    }

    void toplu_data()
    {
        QTest::addColumn<OzelPlanDeposu::Islem>("islem");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<bool>("gunler");
        QTest::addColumn<QString>("ikinciEtiket");
        QTest::addColumn<QString>("tamam");
        QTest::newRow("haftalik") << OzelPlanDeposu::Haftalik << "Toplu Haftalık Özel Plan Atama" << true
                                  << "Tarihine :"
                                  << "Tamam";
        QTest::newRow("gunluk") << OzelPlanDeposu::Gunluk << "Toplu Günlük Özel Plan Atama" << false << "Vardiya :"
                                << "Tamam";
        QTest::newRow("sil") << OzelPlanDeposu::Sil << "Toplu Özel Plan Silme" << false << "Tarihine :"
                             << "Sil";
    }
    void toplu()
    {
        QFETCH(OzelPlanDeposu::Islem, islem);
        QFETCH(QString, baslik);
        QFETCH(bool, gunler);
        QFETCH(QString, ikinciEtiket);
        QFETCH(QString, tamam);
        TTopluOzelPlanForm f(nullptr, m_d->Baglanti.ad);
        f.Hazirla(islem);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), baslik);
        QCOMPARE(f.GunlerBox->isVisible(), gunler);
        QCOMPARE(f.TarihineLabel->text(), ikinciEtiket);
        QCOMPARE(f.VardiyaEdit->isVisible(), islem == OzelPlanDeposu::Gunluk);
        QCOMPARE(f.TarihineEdit->isVisible(), islem != OzelPlanDeposu::Gunluk);
        QCOMPARE(f.TamamButon->text(), tamam);
        // Every shift list starts at "no shift group" and offers the shift groups.
        QCOMPARE(f.PazarEdit->currentData().toInt(), 0);
        QCOMPARE(f.VardiyaEdit->count(), 4);
        QCOMPARE(f.VardiyaEdit->itemText(3), QStringLiteral("Gece"));
        QVERIFY(!saveScreenshot(&f, f.objectName() + QString::number(int(islem))).isEmpty());

        // Without a choice of persons: the warning, and the form stays.
        f.TarihindenEdit->setValue(QDate(2024, 3, 4));
        f.TarihineEdit->setValue(QDate(2024, 3, 5));
        f.TamamButonClick();
        QCOMPARE(mesajlar().last(), QStringLiteral("UYARI: Personel Seçimi Yapılmamış..."));
        QCOMPARE(m_mesajlar.last().simge, Mesaj::Uyari);
        QVERIFY(f.isVisible());
        QCOMPARE(planlar().size(), 4);
    }

    // The weekly plan from the screen's button: the bulk form is filled and run, the plans of
    // the focused person are read again.
    void haftalikEkrandan()
    {
        TOzelPlanForm f(nullptr, m_d.get());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.tv_Personel->view()->setCurrentIndex(f.tv_Personel->proxy()->index(0, 1));
        m_secilecek = {1, 3};
        bool acildi = false;
        modalda<TTopluOzelPlanForm>([&](TTopluOzelPlanForm *t) {
            acildi = true;
            QCOMPARE(t->windowTitle(), QStringLiteral("Toplu Haftalık Özel Plan Atama"));
            t->TarihindenEdit->setValue(QDate(2024, 3, 5));
            t->TarihineEdit->setValue(QDate(2024, 3, 7));
            sec(t->SaliEdit, 8);
            sec(t->PersembeEdit, 2);
            t->PersonelSecimButonClick();
            QCOMPARE(t->PersonelListesi, QStringLiteral("('1','3')"));
            QTest::mouseClick(t->TamamButon, Qt::LeftButton);
            QVERIFY(t->Runner->wait());
        });
        QTest::mouseClick(f.HaftalikPlanButon, Qt::LeftButton);
        QVERIFY(acildi);
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(planlar(), (QStringList{"1|2024-03-04|7", "1|2024-03-05|8", "1|2024-03-07|2", "2|2024-03-05|7",
                                         "3|2024-03-05|8", "3|2024-03-07|2"}));
        QCOMPARE(gridRows(f.tv_OzelPlan), (QStringList{"1|04.03.2024, Pazartesi|Gündüz", "1|05.03.2024, Salı|Gece",
                                                       "1|07.03.2024, Perşembe|Sabah"}));
    }

    // "Tüm Personel" takes the personnel list and keeps it as the selection; a delete asks first;
    // a reversed range does nothing and says nothing.
    void tumPersonelVeSilme()
    {
        TTopluOzelPlanForm f(nullptr, m_d->Baglanti.ad);
        f.PersonelSql = QStringLiteral("select * from personel where Kurum = 1 order by kartno");
        f.Hazirla(OzelPlanDeposu::Gunluk);
        f.TarihindenEdit->setValue(QDate(2024, 3, 5));
        sec(f.VardiyaEdit, 8);
        f.TumPersonelBox->setChecked(true);
        QSignalSpy kabul(&f, &QDialog::accepted);
        f.TamamButonClick();
        QVERIFY(f.Runner->wait());
        QCOMPARE(kabul.size(), 1);
        QCOMPARE(f.PersonelListesi, QStringLiteral("('1','2')"));
        QCOMPARE(planlar(), (QStringList{"1|2024-03-04|7", "1|2024-03-05|8", "2|2024-03-05|8", "3|2024-03-05|7"}));

        TTopluOzelPlanForm s(nullptr, m_d->Baglanti.ad);
        s.Hazirla(OzelPlanDeposu::Sil);
        s.PersonelSql = QStringLiteral("select * from personel order by kartno");
        s.TumPersonelBox->setChecked(true);
        s.TarihindenEdit->setValue(QDate(2024, 3, 5));
        s.TarihineEdit->setValue(QDate(2024, 3, 4));
        s.TamamButonClick();
        QVERIFY(m_mesajlar.isEmpty());
        s.TarihineEdit->setValue(QDate(2024, 3, 5));
        m_cevap = Mesaj::Hayir;
        s.TamamButonClick();
        QCOMPARE(mesajlar(), QStringList{"UYARI: Kayıtları silmek istediğinizden eminmisiniz?"});
        QCOMPARE(planlar().size(), 4);
        m_cevap = Mesaj::Evet;
        s.TamamButonClick();
        QVERIFY(s.Runner->wait());
        QCOMPARE(planlar(), QStringList{"1|2024-03-04|7"});

        // A list that holds nobody touches nothing and stays open.
        TTopluOzelPlanForm b(nullptr, m_d->Baglanti.ad);
        b.Hazirla(OzelPlanDeposu::Haftalik);
        b.PersonelSql = QStringLiteral("select * from personel where Kurum = 9");
        b.TumPersonelBox->setChecked(true);
        b.TarihindenEdit->setValue(QDate(2024, 3, 1));
        b.TarihineEdit->setValue(QDate(2024, 3, 31));
        m_mesajlar.clear();
        QSignalSpy bKabul(&b, &QDialog::accepted);
        b.TamamButonClick();
        QVERIFY(b.Runner->wait());
        QCOMPARE(bKabul.size(), 0);
        QCOMPARE(mesajlar(), QStringList{"UYARI: " + OzelPlanDeposu::RedMetni(OzelPlanDeposu::PersonelYok)});
        QCOMPARE(planlar(), QStringList{"1|2024-03-04|7"});
    }

    // The import screen of a new installation: the default folder "Belgeler" is made at the first
    // opening, and the missing default roster is said in the screen, not in a message.
    void exceldenAlIlkAcilis()
    {
        QDir(m_dir.filePath(QStringLiteral("Belgeler"))).removeRecursively();
        QFile::remove(m_dir.filePath(QStringLiteral("Dosyalar/OzelPlan.ini")));
        m_mesajlar.clear();
        TExceldenAlForm f(nullptr, m_d->Baglanti.ad);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(m_mesajlar.isEmpty());
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("Belgeler"))).isDir());
        const QString yol = m_dir.filePath(QStringLiteral("Belgeler/Planlama.xls"));
        QCOMPARE(f.DosyaEdit->text(), yol);
        QVERIFY2(f.SonucLabel->text().startsWith(QStringLiteral("Excel dosyası bulunamadı: ") + yol),
                 qPrintable(f.SonucLabel->text()));
        f.reject();
    }

    // The import screen: its settings at the first show, the positions of "Ayarlar" saved and
    // used at once, a run over a roster on the worker with what it passed over, a missing file,
    // and the closing that writes the file and the dates.
    void exceldenAl()
    {
        const QString xlsx = m_dir.filePath(QStringLiteral("Belgeler/plan.xlsx"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Belgeler")));
        const QVariant _;
        // Dates in row 1 from column C, cards in column A from row 2.
        QVERIFY(writeXlsx(xlsx, {{"Kart", "Ad", QDate(2024, 3, 4), QDate(2024, 3, 5)},
                                 {"0001", "Ali", "Gece", "Öğle"},
                                 {"0003", "Can", _, "sabah"},
                                 {"0777", "Yok", "Sabah"}}));
        const QString ini = m_dir.filePath(QStringLiteral("Dosyalar/OzelPlan.ini"));
        QVERIFY(dosyaYaz(ini, "[Ayarlar]\r\nAktarimDosyasi=" + xlsx.toUtf8() +
                                  "\r\nTarihBasla=04.03.2024\r\nTarihBitis=05.03.2024\r\n"));

        TExceldenAlForm f(nullptr, m_d->Baglanti.ad);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Vardiya Planlarını Excel'den Al"));
        QCOMPARE(f.DosyaEdit->text(), xlsx);
        QCOMPARE(f.TarihindenEdit->value(), QDate(2024, 3, 4));
        QVERIFY(f.BeklePanel->isHidden());

        modalda<TPlanlamaExcelAyarForm>([](TPlanlamaExcelAyarForm *a) {
            QCOMPARE(a->TarihSutunEdit->text(), QStringLiteral("6"));
            a->TarihSatirEdit->setText(QStringLiteral("1"));
            a->TarihSutunEdit->setText(QStringLiteral("C"));
            a->KartNoSatirEdit->setText(QStringLiteral("2"));
            a->KartNoSutunEdit->setText(QStringLiteral("x"));
            saveScreenshot(a);
            a->KaydetButon->click();
        });
        f.AyarButonClick();
        QCOMPARE(f.ayarlar().TarihSutun, 3);
        QCOMPARE(f.ayarlar().KartNoSutun, 1);
        QVERIFY(dosyaOku(ini).contains("TarihSutun=3"));

        QSignalSpy bitti(f.Runner, &BackgroundRunner::finished);
        f.AktarButonClick();
        QVERIFY(f.BeklePanel->isVisible() || bitti.size() == 1);
        QVERIFY(bitti.wait(30000) || bitti.size() == 1);
        QVERIFY2(mesajlar().isEmpty(), qPrintable(mesajlar().join('\n')));
        QCOMPARE(planlar(), (QStringList{"1|2024-03-04|8", "2|2024-03-05|7", "3|2024-03-05|2"}));
        QCOMPARE(f.AtlananMemo->lines(), (QStringList{"Satır 2: Tanımsız vardiya \"Öğle\" (05.03.2024)",
                                                      "Satır 4: Personel bulunamadı: \"0777\""}));
        QVERIFY2(f.SonucLabel->text().startsWith(QStringLiteral("2 personelin 2 günlük planı alındı: 2 plan yazıldı")),
                 qPrintable(f.SonucLabel->text()));
        QVERIFY(f.BeklePanel->isHidden());
        QVERIFY(!saveScreenshot(&f).isEmpty());

        // A file that is not there.
        const QString yok = m_dir.filePath(QStringLiteral("yok.xls"));
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &) { return DosyaSecimi::Sonuc{{yok}, {}}; });
        f.DegistirButonClick();
        QCOMPARE(f.DosyaEdit->text(), yok);
        QVERIFY(dosyaOku(ini).contains("AktarimDosyasi=" + yok.toUtf8()));
        f.AktarButonClick();
        QVERIFY(bitti.wait(30000) || bitti.size() == 2);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Dosya Bulunamadı") + yok);

        f.TarihineEdit->setValue(QDate(2024, 3, 31));
        f.KapatButonClick();
        QVERIFY(!f.isVisible());
        QVERIFY(dosyaOku(ini).contains("TarihBitis=31.03.2024"));
    }
};

QTEST_MAIN(tst_OzelPlanForm)
#include "tst_ozelplanform.moc"
