// The door-access settings: group permissions made complete per door terminal, the door
// terminals with their ban menu and door groups, and the access personnel screen's filter.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AC_KapiAyarUnit.h"
#include "terminals/AC_PersonelUnit.h"
#include "terminals/AC_YetkiAyarUnit.h"
#include "terminals/AccessCihazUnit.h"
#include "terminals/AccessYetkiDeposu.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Every slot shares one test database and one data module; init empties the access tables and
// inserts the same door terminals, departments, door group and day profile before each test, so no
// test depends on what an earlier one wrote.
class AccessFormTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Connected in initTestCase with access control on; its open datasets are refreshed in init so
    // the forms read the rows inserted there.
    std::unique_ptr<TDatalar> m_datalar;
    // Takes the personnel form's settings file, so the test writes no real Ayarlar.ini.
    QTemporaryDir m_dir;

    // Returns the success flag and logs the statement with its error, so a failing QVERIFY shows
    // which SQL went wrong.
    bool exec(const QString &sql)
    {
        QString e;
        const bool ok = Db::exec(m_db->db(), sql, {}, &e);
        if (!ok)
            qWarning() << sql << e;
        return ok;
    }
    // As the expectations here read the result, each row comes back as one string with its columns
    // separated by blanks, e.g. "3 1 1".
    QStringList sorgu(const QString &sql) { return queryRows(m_db->db(), sql); }
    // The permission rows of a group as "terminal:count", by terminal.
    QStringList yetkiSayilari(int tip, int grup)
    {
        // One row per terminal: a group with one row on terminal 3 and three rows on terminal 7
        // gives "3:1", "7:3"; a group with no rows gives an empty list.
        return sorgu(
            QStringLiteral("select concat(CihazNo, ':', count(*)) from access_kapi_yetkileri where GrupTipi=%1 "
                           "and GrupID=%2 group by CihazNo order by CihazNo")
                .arg(tip)
                .arg(grup));
    }

private slots:
    // The data module takes the database's settings before Baglan; every message box is answered
    // Evet, so no question a form asks blocks the test.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        m_datalar->Ayarlar.AccessKontrol = true;
        QVERIFY(m_datalar->Baglan());
        Mesaj::setInterceptor([](const Mesaj::Istek &) { return Mesaj::Evet; });
    }
    // Three door terminals, two departments, one door group.
    void init()
    {
        // Only the rows inserted below exist when a test starts.
        for (const char *t : {"access_cihazlar", "access_kapi_yetkileri", "access_kapi_gruplari", "departmanlar",
                              "personel", "access_gunler", "access_gun_detay"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(exec("insert into access_kapi_gruplari (id, KapiAdi, Antipassback) values (1, 'Ana Kapı', 1)"));
        // CihazNo (3, 4, 7) differs from id (1, 2, 3); the permission rows and the counts below
        // use CihazNo.
        QVERIFY(exec("insert into access_cihazlar (id, CihazNo, Adi, KapiGrupID, GirisCikisDurum) values "
                     "(1, 3, 'Turnike Giriş', 1, 1), (2, 4, 'Turnike Çıkış', 1, 2), (3, 7, 'Otopark', 1, 1)"));
        QVERIFY(exec("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Depo')"));
        QVERIFY(exec("insert into access_gunler (id, adi) values (1, 'Mesai')"));
        // Without this, datasets opened by an earlier test would still show its rows.
        for (DatasetModel *d : m_datalar->veriKumeleri())
            if (d->isOpen())
                d->refresh();
    }
    // The data module goes before the database it was connected to.
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        m_datalar.reset();
        m_db.reset();
    }

    // Completing a group's permissions: a row per terminal the first time, none the second; a
    // terminal with exactly two rows keeps the lower id, one with three keeps all three.
    void yetkileriTamamla()
    {
        // The group has no rows yet, so one row is made for each of the three terminals.
        QVERIFY(AccessYetkiDeposu::YetkileriTamamla(m_db->db(), 3, 1));
        QCOMPARE(yetkiSayilari(3, 1), (QStringList{"3:1", "4:1", "7:1"}));
        // A single distinct value proves every new row has TamYetkili 0, the three verification
        // flags 1 and no Monday profile.
        QCOMPARE(sorgu("select distinct concat(TamYetkili, ParmakYetki, KartYetki, SifreYetki, ifnull(Pazartesi, '-')) "
                       "from access_kapi_yetkileri"),
                 QStringList{"0111-"});
        // A second run finds a row on every terminal and adds nothing.
        QVERIFY(AccessYetkiDeposu::YetkileriTamamla(m_db->db(), 3, 1));
        QCOMPARE(yetkiSayilari(3, 1), (QStringList{"3:1", "4:1", "7:1"}));
        // Terminal 4 now has two rows for the group and terminal 7 has three.
        QVERIFY(exec("insert into access_kapi_yetkileri (id, CihazNo, GrupTipi, GrupID, TamYetkili) values "
                     "(100, 4, 3, 1, 1), (101, 7, 3, 1, 1), (102, 7, 3, 1, 1)"));
        // Taken from the table, not assumed: ids keep counting after the deletes in init, so the
        // completed row's id is not known in advance.
        const QString ilk = sorgu("select min(id) from access_kapi_yetkileri where CihazNo=4").value(0);
        QVERIFY(AccessYetkiDeposu::YetkileriTamamla(m_db->db(), 3, 1));
        QCOMPARE(yetkiSayilari(3, 1), (QStringList{"3:1", "4:1", "7:3"}));
        QCOMPARE(sorgu("select id from access_kapi_yetkileri where CihazNo=4"), QStringList{ilk});
        // Another group and another kind are apart.
        QCOMPARE(yetkiSayilari(3, 2), QStringList());
        QCOMPARE(yetkiSayilari(1, 1), QStringList());
    }

    // The screen with kind 9: the departments are listed, focusing one completes and lists its
    // permissions stored with kind 9, and a weekday list sets the row's day profile.
    void yetkiFormu()
    {
        TAC_YetkiAyarForm f(nullptr, QStringLiteral("Baglanti"), 9);
        f.show();
        QCOMPARE(gridRows(f.GrupGrid), (QStringList{"Üretim", "Depo"}));
        // Only opening the form completes the first department's permissions; nothing calls
        // YetkileriTamamla here.
        QCOMPARE(yetkiSayilari(9, 1), (QStringList{"3:1", "4:1", "7:1"}));
        QCOMPARE(gridRows(f.YetkiGrid), (QStringList{"Turnike Giriş", "Turnike Çıkış", "Otopark"}));
        // One entry more than the single day profile in access_gunler; index 1 is "Mesai".
        QCOMPARE(f.GunEditleri[0]->count(), 2);
        f.GunEditleri[0]->setCurrentIndex(1); // Pazartesi: "Mesai", as the user picks it
        // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
        // emitted by hand to run the form's handler.
        emit f.GunEditleri[0]->activated(1);
        f.TamYetkiliBox->click();
        // Moving to the second department completes its rows; the checks after it show that the
        // first department's edits were stored by then.
        f.GrupGrid->view()->setCurrentIndex(f.GrupGrid->view()->model()->index(1, 1));
        QCOMPARE(yetkiSayilari(9, 2), (QStringList{"3:1", "4:1", "7:1"}));
        // Only terminal 3, the current row, got the Monday profile and full permission.
        QCOMPARE(sorgu("select CihazNo, ifnull(Pazartesi, '-'), TamYetkili from access_kapi_yetkileri where GrupTipi=9 "
                       "and GrupID=1 order by CihazNo"),
                 (QStringList{"3 1 1", "4 - 0", "7 - 0"}));
        saveScreenshot(&f);
    }

    // The terminal list: door group by name, direction by caption, the ban menu by Tetik_Tipi.
    void cihazlar()
    {
        {
            // Kind 1 gives no ban menu; the block destroys this form before the next is made.
            TAccessCihazForm f(nullptr, nullptr, 1);
            QVERIFY(!f.PopupMenu);
        }
        TAccessCihazForm f(nullptr, nullptr, 3);
        f.show();
        QVERIFY(f.PopupMenu);
        // Row 1 is terminal 4: direction 2 shows as "Çıkış", door group 1 by its name; the address
        // and port were not inserted and come from the column defaults.
        QCOMPARE(gridRows(f.Grid).value(1), QStringLiteral("4|Turnike Çıkış|Ana Kapı|Çıkış|192.168.1.201|5005|0|0|"));
        // Row 2 is Otopark, id 3.
        f.Grid->view()->setCurrentIndex(f.Grid->view()->model()->index(2, 1));
        f.CihaziYasaklaItem->trigger();
        QCOMPARE(sorgu("select id from access_cihazlar where Yasakla=1"), QStringList{"3"});
        f.TumCihazlariYasaklaItem->trigger();
        QCOMPARE(sorgu("select count(*) from access_cihazlar where Yasakla=1"), QStringList{"3"});
        saveScreenshot(&f);
    }

    void kapiGruplari_data()
    {
        QTest::addColumn<int>("doluluk");
        QTest::addColumn<QString>("satir");
        // Without the occupancy columns a door group row shows two fields, with them four.
        QTest::newRow("occupancy off") << 0 << "Ana Kapı|";
        QTest::newRow("occupancy on") << 1 << "Ana Kapı|||";
    }
    void kapiGruplari()
    {
        QFETCH(int, doluluk);
        QFETCH(QString, satir);
        // The schema step adds the occupancy columns while the occupancy control is on.
        if (doluluk && sorgu("select count(*) from information_schema.columns where table_schema=database() and "
                             "table_name='access_kapi_gruplari' and column_name='DoluMu'") == QStringList{"0"})
            QVERIFY(exec("alter table access_kapi_gruplari add DolulukKontrol tinyint(4) not null default '0', "
                         "add DoluMu tinyint(4) not null default '0'"));
        // Closed so the form opens it afresh and reads the columns the table has now.
        m_datalar->AccessKapiTable.close();
        TAC_KapiAyarForm f(nullptr, nullptr, doluluk);
        f.show();
        QCOMPARE(gridRows(f.Grid), QStringList{satir});
        if (doluluk)
            saveScreenshot(&f);
    }

    // " İşten Ayrılanları Gösterme": a person who leaves today is listed, one who left yesterday
    // is not; each click writes TumPersonel.
    void personelFiltresi()
    {
        // The filter compares with the current date, so the leaving dates are set relative to
        // today.
        const QDate bugun = QDate::currentDate();
        QVERIFY(exec(QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, CikisTarihi) values "
                                    "(1, '1', 'Ayşe', 'Yılmaz', '%1'), (2, '2', 'Mehmet', 'Kaya', '%2'), "
                                    "(3, '3', 'Zeynep', 'Şahin', null)")
                         .arg(bugun.toString(Qt::ISODate), bugun.addDays(-1).toString(Qt::ISODate))));
        // These rows were inserted after init's refresh.
        m_datalar->PersonelTable.refresh();
        // The form takes the box's starting state from this setting.
        ProgramAyarlari.IstenAyrilanlariGizle = true;
        TAC_PersonelForm f;
        f.ayarlarDosyasi = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        f.show();
        QVERIFY(f.AyrilanlariGizleBox->isChecked());
        // The first grid column is KartNo, so each person reads as its card number.
        const auto kartlar = [&] {
            QStringList l;
            for (const QString &s : gridRows(f.PersonelGrid))
                l << s.section(QLatin1Char('|'), 0, 0);
            return l;
        };
        // Person 1 leaves today and counts as still present; person 2 left yesterday; person 3 has
        // no leaving date.
        QCOMPARE(kartlar(), (QStringList{"1", "3"}));
        f.AyrilanlariGizleBox->click();
        QCOMPARE(kartlar(), (QStringList{"1", "2", "3"}));
        QFile ini(f.ayarlarDosyasi);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("TumPersonel=1")));
        // The search matches "Şahin" whatever the case, and the current row becomes Zeynep, so
        // AdiEdit shows her name.
        f.AraEdit->setText(QStringLiteral("şah"));
        QCOMPARE(kartlar(), QStringList{"3"});
        QCOMPARE(f.AdiEdit->text(), QStringLiteral("Zeynep"));
        f.AraEdit->clear();
        saveScreenshot(&f);
        f.reject();
        // After the form closes, no "accessPersonel" filter is left on the shared personnel table
        // for other screens.
        QCOMPARE(m_datalar->PersonelTable.sqlFilters(QStringLiteral("accessPersonel")).size(), 0);
    }
};

QTEST_MAIN(AccessFormTest)
#include "tst_accessform.moc"
