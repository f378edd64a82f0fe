// The cafeteria settings screens, offscreen: meals, terminals with the ban menu, the personnel
// screen's search and tabs, bulk meal rights and bulk meal prices through their forms.
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TopluYemekUnit.h"
#include "terminals/YemekCihazUnit.h"
#include "terminals/YemekOgunUnit.h"
#include "terminals/YemekhanePersonelUnit.h"
#include "terminals/YemekhaneUcretUnit.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

class YemekhaneFormTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Shared datasets the forms read from; connected in initTestCase after its settings point at
    // the test database.
    std::unique_ptr<TDatalar> m_datalar;
    // Every message a form would show is recorded here instead of opening a dialog.
    QList<Mesaj::Istek> m_mesajlar;
    // Ids the stubbed person picker returns when a form asks it for persons.
    QList<qint64> m_secilecek;

    // Unlike the other test's helper, this one trusts Db::exec's return value directly.
    bool exec(const QString &sql)
    {
        QString e;
        const bool ok = Db::exec(m_db->db(), sql, {}, &e);
        if (!ok)
            qWarning() << sql << e;
        return ok;
    }
    QStringList sorgu(const QString &sql) { return queryRows(m_db->db(), sql, QStringLiteral(" "), true); }
    // Waits up to 20 seconds for finished and reads ok from the first emission's first argument; a
    // timeout gives false before that argument is read.
    static bool bitir(BackgroundRunner *r)
    {
        QSignalSpy s(r, &BackgroundRunner::finished);
        return s.wait(20000) && s.at(0).at(0).value<BackgroundRunner::Result>().ok;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        // The cafeteria flag is set before Baglan so the connection starts with it on.
        m_datalar->Ayarlar.YemekHane = true;
        QVERIFY(m_datalar->Baglan());
        // Records each message and answers Evet, so no dialog blocks the offscreen run.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Evet;
        });
        // The picker stub always reports an accepted choice of m_secilecek, which init resets to
        // empty.
        PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) {
            PersonelSecimi::Sonuc s;
            s.tamam = true;
            s.idler = m_secilecek;
            return s;
        });
        // Three persons, two meals, two cafeteria terminals, a right and a pass of Ayşe.
        for (const char *t : {"personel", "yemekhaneogunler", "yemekhaklari", "yemekhareket", "yemekhanecihazlar",
                              "yemekkontor", "personel_ucretleri"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(
            exec("insert into personel (ID, KartNo, Adi, Soyadi, AzamiHak) values (1, '000457', 'Ayşe', 'Yılmaz', 0), "
                 "(2, '000458', 'Mehmet', 'Kaya', 0), (3, '000459', 'Zeynep', 'Şahin', 0)"));
        QVERIFY(exec("insert into yemekhaneogunler (id, Adi, Basla, Bitis, Ucret, AzamiHak) values "
                     "(1, 'Öğle', '11:30', '14:00', 2, 0), (2, 'Gece', '22:00', '02:00', 0, 3)"));
        QVERIFY(exec(
            "insert into yemekhanecihazlar (id, CihazNo, Adi, Durum, Secim) values (5, 1, 'Yemekhane Giriş', 1, 1), "
            "(6, 2, 'Yemekhane Arka', 2, 0)"));
        QVERIFY(exec("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) values "
                     "(1, '2024-03-01', '2024-03-31', 1, 1)"));
        QVERIFY(exec("insert into yemekhareket (PersonelId, Tarih, Saat, OgunID, CihazNo, IzinDurumu, Mesaj) values "
                     "(1, '2024-03-05', '12:10', 1, 1, 1, 1)"));
        // Open datasets are refreshed so they see the rows inserted straight into the database
        // above.
        for (DatasetModel *d : m_datalar->veriKumeleri())
            if (d->isOpen())
                d->refresh();
    }
    void init()
    {
        m_mesajlar.clear();
        m_secilecek.clear();
    }
    void cleanupTestCase()
    {
        // The interceptors capture this, so they are removed before the members they write to go
        // away.
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        m_datalar.reset();
        m_db.reset();
    }

    // Meals show their times and the wage column holding their price.
    void ogunler()
    {
        TYemekOgunForm f;
        f.show();
        // The meal price column shows a wage name: Ucret 2 appears as "Diğer Ücret-2" and Ucret 0
        // as "Saatlik Ücret", followed by AzamiHak.
        QCOMPARE(gridRows(f.Grid),
                 (QStringList{"Öğle|11:30|14:00|Diğer Ücret-2|0", "Gece|22:00|02:00|Saatlik Ücret|3"}));
        saveScreenshot(&f);
    }

    // The ban menu comes with Tetik_Tipi 3 or 4 and bans exactly the current terminal.
    void cihazYasakla()
    {
        {
            // With trigger type 2, the form creates no menu and the view refuses a context menu.
            TYemekCihazForm f(nullptr, nullptr, 2);
            QVERIFY(!f.PopupMenu);
            QCOMPARE(f.Grid->view()->contextMenuPolicy(), Qt::NoContextMenu);
        }
        TYemekCihazForm f(nullptr, nullptr, 4);
        f.show();
        QVERIFY(f.PopupMenu);
        // The two menu commands are attached to the view as actions.
        QCOMPARE(f.Grid->view()->actions().size(), 2);
        QCOMPARE(gridRows(f.Grid), (QStringList{"1|Yemekhane Giriş|192.168.1.201|5005|0|Bağlantı Kuruldu|",
                                                "2|Yemekhane Arka|192.168.1.201|5005|0|Bağlantı Kurulamadı|"}));
        // Row 1 is the terminal with id 6, so only that row may change.
        f.Grid->view()->setCurrentIndex(f.Grid->view()->model()->index(1, 1));
        f.CihaziYasaklaItem->trigger();
        QCOMPARE(sorgu("select id, Yasakla from yemekhanecihazlar order by id"), (QStringList{"5 0", "6 1"}));
        saveScreenshot(&f);
        // Resets the ban so later tests see no banned terminal.
        QVERIFY(exec("update yemekhanecihazlar set Yasakla=0"));
    }

    // The search narrows the persons; the tabs follow the focused person; the daily maximum is
    // the person's own field.
    void personel()
    {
        TYemekhanePersonelForm f;
        f.show();
        QCOMPARE(gridRows(f.PersonelGrid).size(), 3);
        // The right tab shows the focused person's rights; Ayşe is first and holds the one seeded
        // right.
        QCOMPARE(gridRows(f.HakGrid), QStringList{"01.03.2024|31.03.2024|Öğle|1"});
        f.Sayfalar->setCurrentWidget(f.HareketSayfa);
        QCOMPARE(gridRows(f.HareketGrid),
                 QStringList{"05.03.2024|12:10|Öğle|Yemekhane Giriş|İzin Verildi|Geçiş İzni Verildi"});
        // Lowercase "kay" finds "Kaya", and the pass grid empties because Mehmet has no passes.
        f.AraEdit->setText(QStringLiteral("kay"));
        QCOMPARE(gridRows(f.PersonelGrid), QStringList{"000458|Mehmet|Kaya"});
        QCOMPARE(gridRows(f.HareketGrid), QStringList());
        f.Sayfalar->setCurrentWidget(f.HakSayfa);
        f.AzamiHakEdit->selectAll();
        // Typed while Mehmet is the focused person, so only his AzamiHak should change on save.
        QTest::keyClicks(f.AzamiHakEdit, QStringLiteral("2"));
        f.AraEdit->setText(QStringLiteral("%"));
        // "%" is matched as a character, not as a wildcard, so no person matches.
        QCOMPARE(gridRows(f.PersonelGrid), QStringList()); // the text is taken literally
        f.AraEdit->clear();
        // Accepting saves the edit; only ID 2 changes to 2.
        f.accept();
        QCOMPARE(sorgu("select ID, AzamiHak from personel order by ID"), (QStringList{"1 0", "2 2", "3 0"}));
        // The shared personnel list has its rows back.
        QCOMPARE(m_datalar->PersonelTable.recordCount(), 3);
        // A fresh form is shown in its opening state for the screenshot.
        TYemekhanePersonelForm g;
        saveScreenshot(&g);
    }

    // Bulk rights through the form: a missing meal is refused with its warning, then the picked
    // persons get the right.
    void topluHak()
    {
        TTopluYemekForm f;
        f.show();
        // Item 0 is the empty choice, then Öğle (11:30) before Gece (22:00).
        QCOMPARE(f.OgunEdit->count(), 3); // none, then the meals by start time
        QCOMPARE(f.OgunEdit->itemText(1), QStringLiteral("Öğle"));
        f.BaslangicTarihEdit->setValue(QDate(2024, 4, 1));
        f.BitisTarihEdit->setValue(QDate(2024, 4, 30));
        // With no meal chosen, exactly one warning is recorded, carrying its title and icon.
        f.BaslatButon->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Öğün seçimi yapılmamış. Lütfen verilecek öğünü seçiniz."));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        // Index 2 is Gece, meal id 2.
        f.OgunEdit->setCurrentIndex(2);
        f.MiktarEdit->setText(QStringLiteral("3"));
        m_secilecek = {2, 3};
        // The picker stub answers with persons 2 and 3.
        f.PersonelSecimButon->click();
        f.BaslatButon->click();
        // The run is done by the background runner; once it finishes, the form reports 2 persons
        // processed.
        QVERIFY(bitir(f.Calistirici));
        QCOMPARE(f.islenenKisi(), 2);
        QCOMPARE(sorgu("select PersonelID, Tarihinden, Tarihine, OgunID, Miktar from yemekhaklari where OgunID=2 "
                       "order by PersonelID"),
                 (QStringList{"2 2024-04-01 2024-04-30 2 3", "3 2024-04-01 2024-04-30 2 3"}));
        saveScreenshot(&f);
        // Shown again, the screen forgets the picked persons.
        f.hide();
        f.show();
        f.OgunEdit->setCurrentIndex(2);
        f.BaslatButon->click();
        QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Lütfen yemek hakkı atanacak personeli seçiniz."));
        // Removes this test's rows so later tests see only the seeded right.
        QVERIFY(exec("delete from yemekhaklari where OgunID=2"));
    }

    // Bulk prices through the form: an amount typed with a comma, the others left empty.
    void topluUcret()
    {
        // Person 1's earlier row gives the copy source for the new dated row.
        QVERIFY(exec("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, DigerUcret1, DigerUcret2) values "
                     "(1, '2024-01-01', 30000, 4, 5)"));
        TYemekhaneUcretForm f;
        f.show();
        f.TarihEdit->setValue(QDate(2024, 3, 1));
        f.BaslatButon->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin,
                 QStringLiteral("Ücret seçimi yapmadınız. Lütfen ücretlerden en az birine bir değer giriniz."));
        // A comma decimal is accepted; field 1 maps to DigerUcret2 and is stored as 12.5.
        f.UcretEditleri[1]->setText(QStringLiteral("12,5"));
        // Without persons nothing happens.
        f.BaslatButon->click();
        QVERIFY(!f.Calistirici->isRunning());
        QCOMPARE(m_mesajlar.size(), 1);
        // The double click ticks all personnel and resets the date to today, so the date is set
        // again before starting.
        f.FormDblClick();
        QVERIFY(f.TumPersonelBox->isChecked());
        QCOMPARE(f.TarihEdit->value(), QDate::currentDate());
        f.TarihEdit->setValue(QDate(2024, 3, 1));
        f.BaslatButon->click();
        QVERIFY(bitir(f.Calistirici));
        QCOMPARE(f.islenenKisi(), 3);
        // Person 1's new row copies 30000 and 4 from January with 12.5 in DigerUcret2; persons 2
        // and 3 start from zeros.
        QCOMPARE(sorgu("select PersonelID, Tarih, AylikUcreti, DigerUcret1, DigerUcret2 from personel_ucretleri "
                       "order by PersonelID, Tarih"),
                 (QStringList{"1 2024-01-01 30000.00000 4.00000 5.00000", "1 2024-03-01 30000.00000 4.00000 12.50000",
                              "2 2024-03-01 0.00000 0.00000 12.50000", "3 2024-03-01 0.00000 0.00000 12.50000"}));
        saveScreenshot(&f);
    }
};

QTEST_MAIN(YemekhaneFormTest)
#include "tst_yemekhaneform.moc"
