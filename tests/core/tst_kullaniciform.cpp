/*
 * Drives the user screen and the two profile editors against a test database that is seeded once
 * and then reused by every test, checking both what the widgets show and what rows get written.
 * The helpers open the user form on a chosen user, pick a grouping or a group's profile through
 * the same widgets a user would touch, and read the group grid back as "group:profile" strings.
 * Every message box is answered and recorded. init clears the group assignments and resets user
 * 5's grouping, and cleanup fails any test that left a message behind. The login test fills in the
 * real login dialog against an ini file kept in a temporary directory.
 */
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/KullaniciUnit.h"
#include "core/Parola.h"
#include "core/PersonelYetkiUnit.h"
#include "core/ProgramYetkiUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Modal.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The boxes of each profile editor whose use needs a parent box, by the parent; every other box
// but "Tam Yetkili" needs only "Tam Yetkili" off.
const QStringList TransferAltHaklari = {"CihazdanVeriAl", "VeritabaninaIsle",       "TransferAyarMudahale",
                                        "HataliMudahale", "CihazPersonelIslemleri", "TransferYedekIslem"};
// The sub-rights of the second parent. kutularinEtkinligi reaches this parent by clicking
// "CalismaPlanlari", so these boxes should be enabled only while that box is ticked and "Tam
// Yetkili" is off.
const QStringList ParametreAltHaklari = {"BordroAlanTanimlari", "CalismaGrupTanimlari", "GunlukVardiyaTanimlari",
                                         "TatilTanimlari", "VardiyaTanimlari"};

} // namespace

// Lets GirisSonucu be held in a QVariant, so the login result can be used with the QtTest
// machinery.
Q_DECLARE_METATYPE(GirisSonucu)

class TestKullaniciForm : public QObject
{
    Q_OBJECT
    TestDatabase m_db{TestDatabase::Initial, QStringLiteral("kullaniciform")};
    // Holds the connection ini and the machine-secret file. QTemporaryDir removes it by default
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Created in initTestCase after the secret path is set. GirisFormunuGoster receives it during
    // login, and yeniKullaniciGirisYapar counts the personnel visible through it afterwards.
    std::unique_ptr<TDatalar> m_d;
    // Every message box raised during a test, in order. cleanup requires this list to be empty, so
    // a test that expects a message must check it and then clear it.
    QList<Mesaj::Istek> m_mesajlar;

    QSqlDatabase db() const { return m_db.db(); }
    QString baglanti() const { return m_db.connectionName(); }
    // Each row comes back as one string with its column values separated by spaces, as the
    // expected lists in the tests show (for example "5 2 11 2").
    QStringList sorgu(const QString &sql) const { return queryRows(db(), sql); }

    // Opens the user form on the test connection with the three other-code titles already applied.
    // With kullanici at 0 or below, the current row is left as the table puts it, which the
    // new-user test relies on.
    std::unique_ptr<TKullaniciForm> kullaniciFormu(int kullanici, const std::array<QString, 3> &basliklar = {})
    {
        auto f = std::make_unique<TKullaniciForm>(nullptr, baglanti());
        f->DigerKodBasliklari = basliklar;
        f->show();
        if (kullanici > 0)
            f->KullaniciTable->setCurrentRow(f->KullaniciTable->locate(QStringLiteral("id"), kullanici));
        return f;
    }
    static void gruplamaSec(TKullaniciForm &f, int n)
    {
        // Selects by item data, which is the grouping code, not by position. The handler is then
        // called directly because QComboBox::setCurrentIndex does not emit activated the way a
        // user's pick does.
        f.YetkiGruplamaTipiEdit->setCurrentIndex(f.YetkiGruplamaTipiEdit->findData(n));
        f.YetkiGruplamaTipiClick();
    }
    // A profile chosen in the "Yetkisi" cell of a group's row, as the cell's editor hands it on.
    static void profilSec(TKullaniciForm &f, int grup, int profil)
    {
        // The source row of the group. A failing QVERIFY in this void helper only returns from the
        // helper; the test is still marked failed but carries on.
        const int r = f.GrupTable->locate(QStringLiteral("ID"), grup);
        QVERIFY(r >= 0);
        // The proxy cell of the group's YetkiID. It is made current first so that the edit lands
        // on the focused row, as it would when the cell editor commits.
        const QModelIndex h = f.GrupGrid->proxy()->mapFromSource(
            f.GrupTable->index(r, f.GrupTable->fieldIndex(QStringLiteral("YetkiID"))));
        f.GrupGrid->view()->setCurrentIndex(h);
        // setData returns false if the proxy rejects the value, so a rejected choice fails here
        // rather than later in a database check.
        QVERIFY(f.GrupGrid->proxy()->setData(h, profil));
    }
    // The group grid as shown: "group name:profile name" per row.
    static QStringList grupGridi(TKullaniciForm &f)
    {
        QStringList l;
        const int ad = f.GrupTable->fieldIndex(QStringLiteral("Aciklama"));
        const int yetki = f.GrupTable->fieldIndex(QStringLiteral("YetkiID"));
        // Proxy cells are addressed with source field indexes, so this reads correctly only while
        // the proxy keeps the source's column order. The profile cell displays the profile's name,
        // and it is empty when no profile is assigned (for example "Muhasebe:").
        for (int r = 0; r < f.GrupGrid->shownRowCount(); ++r)
            l << f.GrupGrid->proxy()->index(r, ad).data().toString() + QLatin1Char(':') +
                     f.GrupGrid->proxy()->index(r, yetki).data().toString();
        return l;
    }
    // Text typed into an edit (Turkish letters too), as the keyboard would.
    static void yaz(QLineEdit *e, const QString &metin)
    {
        // Focus is given first and the text is inserted at the cursor rather than set with
        // setText, so the edit goes through the widget the way typing does.
        e->setFocus();
        e->insert(metin);
    }
    static QStringList isaretliKutular(TYetkiProfilForm &f)
    {
        QStringList l;
        // Object names of the ticked boxes, sorted so the comparison does not depend on the order
        // in which children are found.
        for (QCheckBox *k : f.findChildren<QCheckBox *>())
            if (k->isChecked())
                l << k->objectName();
        l.sort();
        return l;
    }

    // Written in initTestCase with the test connection's settings. giris passes it to the login
    // through GirisOrtami.
    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    // The program's own login with the name and password typed into its dialog.
    GirisSonucu giris(const QString &kullanici, const QString &parola)
    {
        // The dialog filling is registered before the login is shown, because the login dialog
        // runs modally and the call below returns only after it has closed.
        modalda<TGirisForm>([=](TGirisForm *f) {
            f->KullaniciEdit->setText(kullanici);
            f->ParolaEdit->setText(parola);
            f->GirisButon->click();
        });
        GirisOrtami o;
        o.ayarlarDosyasi = ayarlar();
        // A wrong password ends in Basarisiz and raises a message that lands in m_mesajlar, so the
        // caller must clear it.
        return GirisFormunuGoster(*m_d, o);
    }

private slots:
    void initTestCase()
    {
        // Nothing below can run without the database, so the whole suite stops here with the
        // database's error.
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        // Forms are shown and closed one after another; with Qt's default, closing the last window
        // would quit the application mid-run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Every message box is answered Tamam without blocking and is recorded, so cleanup can
        // fail any test that raised one unexpectedly.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        Parola::setMakineSirriDosyasi(m_dir.filePath(QStringLiteral("sir/hatirlama.anahtar")));
        m_d = std::make_unique<TDatalar>();
        // The connection ini that the login dialog reads.
        writeConnectionIni(ayarlar(), m_db.settings());

        // Fixed ids that the tests refer to: departments 10 to 12, sections 20 and 21, program
        // profiles 2 and 3 (with 3 "Boş", all off), and personnel profiles 2 to 4 (with 4 "Boş").
        // User 5 is grouped by department without full group rights and has a plain-text stored
        // password. User 6 has full group rights and grouping 0.
        QVERIFY(m_db.runSql(QStringLiteral(
            "insert into sirketler (id, Adi) values (1, 'Merkez');"
            "insert into departmanlar (id, Adi) values (10, 'Üretim'), (11, 'Muhasebe'), (12, 'Depo');"
            "insert into bolumler (id, Adi) values (20, 'Montaj'), (21, 'Boya');"
            "insert into digerkod1 (id, Adi) values (30, 'Proje A');"
            "insert into digerkod2 (id, Adi) values (40, 'Ekip 1');"
            "insert into digerkod3 (id, Adi) values (50, 'Hat 1');"
            "insert into puantajgruplari (id, GrupAdi) values (60, 'Vardiyalı');"
            "insert into personel (ID, KartNo, Adi, Soyadi, Departman) values (1, '1001', 'Ali', 'Yılmaz', 10),"
            " (2, '1002', 'Ayşe', 'Kaya', 11), (3, '1003', 'Can', 'Demir', 12);"
            "insert into yetki_program (id, YetkiAdi, TamYetkili, PersonelTanimlari, VeriTransferi) values "
            "(2, 'Personel Sorumlusu', 0, 1, 0), (3, 'Boş', 0, 0, 0);"
            "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, PersonelMudahale) values "
            "(2, 'Görür', 0, 1, 0), (3, 'Değiştirir', 0, 1, 1), (4, 'Boş', 0, 0, 0);"
            "insert into kullanicilar (id, Adi, Parola, ProgramYetkisi, YetkiGruplamaTipi, GruplaraTamYetkili) "
            "values (5, 'şef', 'gizli-kayıt', 2, 2, 0), (6, 'yönetici', '', 1, 0, 1)")));
    }
    void init()
    {
        // Each test starts with no group assignments and with user 5 back on department grouping.
        // Tests that change other seeded rows restore those rows themselves.
        m_mesajlar.clear();
        QVERIFY(m_db.runSql(QStringLiteral("delete from kullanicigrupyetkileri;"
                                           "update kullanicilar set YetkiGruplamaTipi=2, GruplaraTamYetkili=0 "
                                           "where id=5")));
    }
    // Fails the test if any message appeared, reporting the first one's text.
    void cleanup() { QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin)); }
    void cleanupTestCase()
    {
        // TDatalar is released while the interceptor is still installed, so any message raised
        // during teardown is still answered.
        m_d.reset();
        Mesaj::setInterceptor({});
    }

    // ---- Profile editors ----------------------------------------------------------------------

    void kutularinEtkinligi_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("tam");
        QTest::addColumn<bool>("ebeveyn1"); // "Cihazdan Veri Transferi" / "Personel Bilgilerini Görebilir"
        QTest::addColumn<bool>("ebeveyn2"); // "Çalışma Parametre Ayarları"
        // Which kinds of box can be used: the others, the first parent's, the second parent's.
        QTest::addColumn<bool>("digerleri");
        QTest::addColumn<bool>("altlar1");
        QTest::addColumn<bool>("altlar2");
        // For example, "program: transfer" ticks only VeriTransferi: the transfer sub-rights
        // become usable while the parameter sub-rights stay grey. In the "tam yetkili" rows, every
        // box except Tam Yetkili is grey, including the parents that were ticked.
        QTest::newRow("program: tam yetkili") << true << true << true << true << false << false << false;
        QTest::newRow("program: hiçbiri") << true << false << false << false << true << false << false;
        QTest::newRow("program: transfer") << true << false << true << false << true << true << false;
        QTest::newRow("program: parametreler") << true << false << false << true << true << false << true;
        QTest::newRow("program: ikisi") << true << false << true << true << true << true << true;
        // The personnel editor has a single parent, PersonelGor, so ebeveyn2 is never set.
        // PersonelGorBox itself falls under "digerleri".
        QTest::newRow("personel: tam yetkili") << false << true << true << false << false << false << false;
        QTest::newRow("personel: görmez") << false << false << false << false << true << false << false;
        QTest::newRow("personel: görür") << false << false << true << false << true << true << false;
    }
    // Each box can be used by the rules of its tag, as the boxes are clicked; a box that cannot be
    // used takes no click.
    void kutularinEtkinligi()
    {
        QFETCH(bool, program);
        QFETCH(bool, tam);
        QFETCH(bool, ebeveyn1);
        QFETCH(bool, ebeveyn2);
        QFETCH(bool, digerleri);
        QFETCH(bool, altlar1);
        QFETCH(bool, altlar2);
        std::unique_ptr<TYetkiProfilForm> f;
        QString ebeveyn1Sutun;
        QStringList altlar1Sutun, altlar2Sutun;
        // Sub-right lists hold column names. For the personnel editor they are built from the box
        // names by dropping the three-letter "Box" suffix.
        if (program) {
            f = std::make_unique<TProgramYetkiForm>(nullptr, baglanti());
            ebeveyn1Sutun = QStringLiteral("VeriTransferi");
            altlar1Sutun = TransferAltHaklari;
            altlar2Sutun = ParametreAltHaklari;
        } else {
            f = std::make_unique<TPersonelYetkiForm>(nullptr, baglanti());
            ebeveyn1Sutun = QStringLiteral("PersonelGor");
            // Every personnel box other than those starting with TamYetkili and PersonelGorBox
            // itself is treated as a sub-right of PersonelGor.
            for (QCheckBox *k : f->findChildren<QCheckBox *>())
                if (!k->objectName().startsWith(QLatin1String("TamYetkili")) && k->objectName() != "PersonelGorBox")
                    altlar1Sutun << k->objectName().chopped(3);
        }
        f->show();
        // The profile with every box off.
        f->ProfilTable->setCurrentRow(f->ProfilTable->locate(QStringLiteral("YetkiAdi"), QStringLiteral("Boş")));
        QVERIFY(!f->kutu(QStringLiteral("TamYetkili"))->isChecked());
        // A sub-right cannot be ticked before its parent.
        f->kutu(altlar1Sutun.first())->click();
        QVERIFY(!f->kutu(altlar1Sutun.first())->isChecked());
        if (ebeveyn1)
            f->kutu(ebeveyn1Sutun)->click();
        if (ebeveyn2)
            f->kutu(QStringLiteral("CalismaPlanlari"))->click();
        // Full rights are clicked last, after the parents, so the check below sees that "Tam
        // Yetkili" greys out boxes that are already ticked too.
        if (tam)
            f->kutu(QStringLiteral("TamYetkili"))->click();

        QVERIFY(f->kutu(QStringLiteral("TamYetkili"))->isEnabled());
        for (QCheckBox *k : f->findChildren<QCheckBox *>()) {
            const QString sutun = k->objectName().chopped(3);
            if (sutun == QLatin1String("TamYetkili"))
                continue;
            // A box in neither sub-right list, parents included, is expected to follow
            // "digerleri".
            const bool beklenen = altlar1Sutun.contains(sutun)   ? altlar1
                                  : altlar2Sutun.contains(sutun) ? altlar2
                                                                 : digerleri;
            QVERIFY2(k->isEnabled() == beklenen, qPrintable(k->objectName()));
        }
        // Discards the clicks so that the "Boş" profile stays all off for the later tests sharing
        // this database.
        f->Navigator->vazgec();
    }

    // A box that can no longer be used keeps its value, on the screen and in the table.
    void kullanilamayanKutuDegeriniKorur()
    {
        TProgramYetkiForm f(nullptr, baglanti());
        f.show();
        f.ProfilTable->setCurrentRow(f.ProfilTable->locate(QStringLiteral("YetkiAdi"), QStringLiteral("Boş")));
        // Sequence: the transfer parent is turned on, one transfer sub-right is ticked, the
        // parameter parent and one of its sub-rights are ticked, the transfer parent is turned off
        // again, and full rights are turned on.
        f.VeriTransferiBox->click();
        f.TransferYedekIslemBox->click();
        f.CalismaPlanlariBox->click();
        f.VardiyaTanimlariBox->click();
        f.VeriTransferiBox->click(); // off: the transfer sub-rights grey out
        f.TamYetkiliBox->click();    // on: everything greys out
        QVERIFY(!f.TransferYedekIslemBox->isEnabled() && f.TransferYedekIslemBox->isChecked());
        QVERIFY(!f.VardiyaTanimlariBox->isEnabled() && f.VardiyaTanimlariBox->isChecked());
        QVERIFY(f.Navigator->kaydet());
        // Trace of the clicks: TamYetkili 1, VeriTransferi 0 (clicked twice), TransferYedekIslem 1
        // (kept though grey), CalismaPlanlari 1, VardiyaTanimlari 1, and TatilTanimlari 0 (never
        // clicked).
        QCOMPARE(sorgu(QStringLiteral("select TamYetkili, VeriTransferi, TransferYedekIslem, CalismaPlanlari, "
                                      "VardiyaTanimlari, TatilTanimlari from yetki_program where id=3")),
                 QStringList{QStringLiteral("1 0 1 1 1 0")});
        QCOMPARE(isaretliKutular(f),
                 (QStringList{"CalismaPlanlariBox", "TamYetkiliBox", "TransferYedekIslemBox", "VardiyaTanimlariBox"}));
        // Puts profile 3 back to all off for the other tests; VeriTransferi is already 0.
        QVERIFY(m_db.runSql(QStringLiteral("update yetki_program set TamYetkili=0, TransferYedekIslem=0, "
                                           "CalismaPlanlari=0, VardiyaTanimlari=0 where id=3")));
    }

    // A new profile starts as the table makes it: full rights, every other box off and greyed out;
    // its name is typed first.
    void yeniProfil()
    {
        TPersonelYetkiForm f(nullptr, baglanti());
        f.show();
        // The window must be active before checking where keyboard focus goes.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Navigator->dugme(DatasetNavigator::Ekle)->click();
        // QTRY polls, because the focus may only move to the name edit once pending events have
        // been processed.
        QTRY_COMPARE(QApplication::focusWidget(), f.YetkiAdiEdit);
        QVERIFY(f.TamYetkiliBox->isChecked());
        QVERIFY(!f.PersonelGorBox->isEnabled() && !f.OzelPlanMudahaleBox->isEnabled());
        yaz(f.YetkiAdiEdit, QStringLiteral("Şef"));
        QVERIFY(f.Navigator->kaydet());
        // Saved as "1 0 0": full rights on, and the greyed boxes keep their off value.
        QCOMPARE(sorgu(QStringLiteral("select TamYetkili, PersonelGor, OzelPlanMudahale from yetki_personel where "
                                      "YetkiAdi='Şef'")),
                 QStringList{QStringLiteral("1 0 0")});
        // Removes the new profile so that it does not show up in other tests' profile lists.
        QVERIFY(f.Navigator->sil());
    }

    // ---- User screen --------------------------------------------------------------------------

    void grupGridiGruplamaTipineGore_data()
    {
        QTest::addColumn<int>("gruplama");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QStringList>("satirlar");
        // The department row traces the seed in the test: (5, 2, 10, 2) gives "Üretim:Görür". The
        // user 6 row (6, 3, 20, 2) must not appear for user 5, so "Montaj:" stays empty.
        QTest::newRow("1 şirket") << 1 << "Şirket" << QStringList{"Merkez:"};
        QTest::newRow("2 departman") << 2 << "Departman" << QStringList{"Üretim:Görür", "Muhasebe:", "Depo:"};
        QTest::newRow("3 bölüm") << 3 << "Bölüm" << QStringList{"Montaj:", "Boya:"};
        // Grouping 4 takes the first title passed to kullaniciFormu. The empty second and third
        // titles fall back to "Diğer Kod 2" and "Diğer Kod 3".
        QTest::newRow("4 diğer kod 1 (başlıklı)") << 4 << "Proje" << QStringList{"Proje A:Değiştirir"};
        QTest::newRow("5 diğer kod 2") << 5 << "Diğer Kod 2" << QStringList{"Ekip 1:"};
        QTest::newRow("6 diğer kod 3") << 6 << "Diğer Kod 3" << QStringList{"Hat 1:"};
        QTest::newRow("7 hesap grubu") << 7 << "Hesap Grubu" << QStringList{"Vardiyalı:"};
    }
    // Choosing a grouping writes it to the user at once and shows that kind's groups under its
    // title, each with the user's profile there.
    void grupGridiGruplamaTipineGore()
    {
        QFETCH(int, gruplama);
        QFETCH(QString, baslik);
        QFETCH(QStringList, satirlar);
        QVERIFY(m_db.runSql(QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, "
                                           "YetkiID) values (5, 2, 10, 2), (5, 4, 30, 3), (6, 3, 20, 2)")));
        // Only the first other-code title is given, so the grouping list and header show both a
        // custom title and the default ones.
        auto f = kullaniciFormu(5, {QStringLiteral("Proje"), QString(), QString()});
        QCOMPARE(f->YetkiGruplamaTipiEdit->itemText(3), QStringLiteral("Proje Bazında"));
        QCOMPARE(f->YetkiGruplamaTipiEdit->itemText(4), QStringLiteral("Diğer Kod-2 Bazında"));
        gruplamaSec(*f, gruplama);
        // Read straight from the table: the grouping is stored without any save on the navigator.
        QCOMPARE(Db::scalar(db(), QStringLiteral("select YetkiGruplamaTipi from kullanicilar where id=5")).toInt(),
                 gruplama);
        // The header is read from the proxy at the source column of Aciklama, which again assumes
        // the proxy keeps the source column order.
        QCOMPARE(f->GrupGrid->proxy()
                     ->headerData(f->GrupGrid->sourceColumn(QStringLiteral("Aciklama")), Qt::Horizontal)
                     .toString(),
                 baslik);
        QCOMPARE(grupGridi(*f), satirlar);
        QCOMPARE(f->YetkiGruplamaTipiEdit->currentData().toInt(), gruplama);
    }

    // From departments to sections: written at once, the sections show with no profile chosen, and
    // the department assignments stay for a later switch back.
    void departmandanBolumeGecis()
    {
        QVERIFY(m_db.runSql(QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, "
                                           "YetkiID) values (5, 2, 10, 2), (5, 2, 11, 3)")));
        auto f = kullaniciFormu(5);
        QCOMPARE(grupGridi(*f), (QStringList{"Üretim:Görür", "Muhasebe:Değiştirir", "Depo:"}));
        gruplamaSec(*f, 3);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select YetkiGruplamaTipi from kullanicilar where id=5")).toInt(), 3);
        QCOMPARE(grupGridi(*f), (QStringList{"Montaj:", "Boya:"}));
        // After the switch, the department rows are untouched in the table.
        QCOMPARE(sorgu(QStringLiteral("select GrupTipi, GrupID, YetkiID from kullanicigrupyetkileri order by id")),
                 (QStringList{"2 10 2", "2 11 3"}));
        // Another user and back: the list follows the focused user without writing.
        f->KullaniciTable->setCurrentRow(f->KullaniciTable->locate(QStringLiteral("id"), 6));
        f->KullaniciTable->setCurrentRow(f->KullaniciTable->locate(QStringLiteral("id"), 5));
        QCOMPARE(f->YetkiGruplamaTipiEdit->currentData().toInt(), 3);
        QCOMPARE(grupGridi(*f), (QStringList{"Montaj:", "Boya:"}));
        // Going back to departments shows the earlier profiles again, because their rows were
        // kept.
        gruplamaSec(*f, 2);
        QCOMPARE(grupGridi(*f), (QStringList{"Üretim:Görür", "Muhasebe:Değiştirir", "Depo:"}));
    }

    // Choosing a profile writes it at once; choosing again for the same group keeps one row with
    // the latest choice.
    void profilIkiKezSecilir()
    {
        auto f = kullaniciFormu(5);
        // Group 11 is given profile 2, then profile 3. The second choice must update the same row
        // rather than add another, leaving one row with 3.
        profilSec(*f, 11, 2);
        QCOMPARE(sorgu(QStringLiteral("select KullaniciID, GrupTipi, GrupID, YetkiID from kullanicigrupyetkileri")),
                 QStringList{QStringLiteral("5 2 11 2")});
        profilSec(*f, 11, 3);
        QCOMPARE(sorgu(QStringLiteral("select KullaniciID, GrupTipi, GrupID, YetkiID from kullanicigrupyetkileri")),
                 QStringList{QStringLiteral("5 2 11 3")});
        // Üretim shows no profile because init removed every assignment.
        QCOMPARE(grupGridi(*f), (QStringList{"Üretim:", "Muhasebe:Değiştirir", "Depo:"}));
    }

    // Duplicates left by an earlier version: Vazgeç undoes the user's edit and leaves the newest
    // assignment of each user and group.
    void vazgecMukerrerleriTemizler()
    {
        // User 5 has three rows for group 10 (ids 1, 2 and 4, with profiles 2, 3 and 4), and user
        // 6 has one (id 3). The grid already shows the newest, id 4's "Boş".
        QVERIFY(m_db.runSql(
            QStringLiteral("insert into kullanicigrupyetkileri (id, KullaniciID, GrupTipi, GrupID, YetkiID) values "
                           "(1, 5, 2, 10, 2), (2, 5, 2, 10, 3), (3, 6, 2, 10, 2), (4, 5, 2, 10, 4)")));
        auto f = kullaniciFormu(5);
        QCOMPARE(grupGridi(*f), (QStringList{"Üretim:Boş", "Muhasebe:", "Depo:"}));
        // Typing makes the user record dirty, so that Vazgeç has an edit to undo.
        yaz(f->MailAdresEdit, QStringLiteral("yanlis@"));
        f->KullaniciNavigator->dugme(DatasetNavigator::Vazgec)->click();
        QCOMPARE(f->MailAdresEdit->text(), QString());
        // Only user 5's older duplicates, ids 1 and 2, are deleted. User 6's row 3 and the newest
        // row 4 remain.
        QCOMPARE(sorgu(QStringLiteral("select id from kullanicigrupyetkileri order by id")), (QStringList{"3", "4"}));
        QCOMPARE(grupGridi(*f), (QStringList{"Üretim:Boş", "Muhasebe:", "Depo:"}));
        // A NULL address reads as "-", showing that the typed text never reached the table.
        QCOMPARE(sorgu(QStringLiteral("select coalesce(MailAdres, '-') from kullanicilar where id=5")),
                 QStringList{"-"});
    }

    // "Tüm Personel İçin Tam Yetkili" greys out what gives rights by group; a user given group
    // rights without a valid grouping gets the one the grid shows.
    void tumPersonelKutusu()
    {
        auto f = kullaniciFormu(6);
        const QList<QWidget *> grupKontrolleri = {f->YetkiGruplamaTipiEdit, f->GrupGrid, f->GrupNavigator,
                                                  f->GrupYetkiButon};
        // User 6 is stored with grouping 0 and full group rights.
        QVERIFY(f->GruplaraTamYetkiliBox->isChecked());
        for (QWidget *w : grupKontrolleri)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Grouping 0 is not a valid choice, so the list and grid show grouping 1 (companies).
        QCOMPARE(f->YetkiGruplamaTipiEdit->currentData().toInt(), 1);
        QCOMPARE(grupGridi(*f), QStringList{"Merkez:"});

        f->GruplaraTamYetkiliBox->click();
        for (QWidget *w : grupKontrolleri)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // Unticking and saving stores grouping 1, the one shown, in place of 0, giving "0 1".
        QVERIFY(f->KullaniciNavigator->kaydet());
        QCOMPARE(sorgu(QStringLiteral("select GruplaraTamYetkili, YetkiGruplamaTipi from kullanicilar where id=6")),
                 QStringList{QStringLiteral("0 1")});
        f->GruplaraTamYetkiliBox->click();
        for (QWidget *w : grupKontrolleri)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Ticking again and saving stores the full-rights flag. The stored grouping is not checked
        // here.
        QVERIFY(f->KullaniciNavigator->kaydet());
        QCOMPARE(sorgu(QStringLiteral("select GruplaraTamYetkili from kullanicilar where id=6")), QStringList{"1"});
    }

    // The stored password is never shown; the field takes a new one.
    void parolaGosterilmez()
    {
        auto f = kullaniciFormu(5);
        QCOMPARE(f->KullaniciAdiEdit->text(), QStringLiteral("şef"));
        QCOMPARE(f->ParolaEdit->text(), QString());
        QCOMPARE(f->ParolaEdit->echoMode(), QLineEdit::Password);
        // Opening the form leaves the stored password exactly as it was.
        QCOMPARE(sorgu(QStringLiteral("select Parola from kullanicilar where id=5")), QStringList{"gizli-kayıt"});
    }

    void programYetkisiListesi_data()
    {
        QTest::addColumn<QVariant>("profil");
        QTest::addColumn<int>("satir"); // -1: none of the profiles
        QTest::addColumn<QString>("gorunen");
        // Profile 2 sits at row 1 of the list in this database.
        QTest::newRow("seçilmiş") << QVariant(2) << 1 << "Personel Sorumlusu";
        // Both 0 and NULL mean no profile was chosen. 99 has no row in yetki_program, so no row is
        // current and the placeholder explains what the login will do.
        QTest::newRow("seçilmemiş (0)") << QVariant(0) << -1 << "(Tam Yetkili: yetki düzeyi seçilmedi)";
        QTest::newRow("boş") << QVariant() << -1 << "(Tam Yetkili: yetki düzeyi seçilmedi)";
        QTest::newRow("silinmiş") << QVariant(99) << -1 << "(Tanımsız yetki düzeyi: hiçbir ekran açılmaz)";
    }
    // The program-profile list shows the user's profile, or what the login makes of a user with
    // none: every screen for no profile, no screen for one that is gone.
    void programYetkisiListesi()
    {
        QFETCH(QVariant, profil);
        QFETCH(int, satir);
        QFETCH(QString, gorunen);
        // The value is passed as a bound parameter, so the empty QVariant row writes NULL.
        QVERIFY(Db::exec(db(), QStringLiteral("update kullanicilar set ProgramYetkisi=? where id=5"), {profil}));
        auto f = kullaniciFormu(5);
        QCOMPARE(f->ProgramYetkisiEdit->currentIndex(), satir);
        // With no current row, the combo box shows its placeholder text, so that is what is
        // compared.
        QCOMPARE(satir < 0 ? f->ProgramYetkisiEdit->placeholderText() : f->ProgramYetkisiEdit->currentText(), gorunen);
        // Restores user 5's seeded profile for the later tests.
        QVERIFY(Db::exec(db(), QStringLiteral("update kullanicilar set ProgramYetkisi=2 where id=5")));
    }

    void yeniKullaniciGirisYapar_data()
    {
        QTest::addColumn<bool>("kisitli");
        QTest::newRow("varsayılanlarla") << false;
        QTest::newRow("profil ve departman yetkisiyle") << true;
    }
    // A user made here logs in with the password set here, and holds what the profiles grant:
    // every screen and every person with the defaults, otherwise the profile's screens and the
    // persons of the departments given.
    void yeniKullaniciGirisYapar()
    {
        QFETCH(bool, kisitli);
        // Each data row creates a user that stays in the table, so the two rows use different
        // names.
        const QString ad = kisitli ? QStringLiteral("ayşe") : QStringLiteral("zeynep");
        {
            // No user is focused; the new record comes from the navigator's Ekle button.
            auto f = kullaniciFormu(0);
            QVERIFY(QTest::qWaitForWindowActive(f.get()));
            f->KullaniciNavigator->dugme(DatasetNavigator::Ekle)->click();
            QTRY_COMPARE(QApplication::focusWidget(), f->KullaniciAdiEdit);
            // A new user starts with full group rights, so the group grid is greyed out until the
            // box is unticked.
            QVERIFY(f->GruplaraTamYetkiliBox->isChecked());
            QVERIFY(!f->GrupGrid->isEnabled());
            yaz(f->KullaniciAdiEdit, ad);
            yaz(f->ParolaEdit, QStringLiteral("Yeni.Parola9"));
            yaz(f->MailAdresEdit, QStringLiteral("ayse@firma.com.tr"));
            if (kisitli) {
                f->ProgramYetkisiEdit->setCurrentIndex(f->ProgramYetkisiEdit->findText("Personel Sorumlusu"));
                // activated is emitted by hand because setCurrentIndex does not emit it, and the
                // form reacts to that signal.
                emit f->ProgramYetkisiEdit->activated(f->ProgramYetkisiEdit->currentIndex());
                f->GruplaraTamYetkiliBox->click();
                // Choosing the grouping saves the new user first.
                gruplamaSec(*f, 2);
                QVERIFY(!f->KullaniciTable->isPending(f->KullaniciTable->currentRow()));
                // Department 10 gets profile 2, "Görür", which has PersonelGor. Department 11 gets
                // profile 4, "Boş", with no rights, so only department 10's people should be
                // visible after login.
                profilSec(*f, 10, 2);
                profilSec(*f, 11, 4);
            }
            // In the unrestricted row nothing else saves the new user, so closing the form is what
            // stores the pending record.
            f->close();
            QVERIFY(!f->isVisible());
        }
        // The password is stored as a digest, not as the text that was typed.
        QVERIFY(
            Parola::ozetMi(sorgu(QStringLiteral("select Parola from kullanicilar where Adi='%1'").arg(ad)).value(0)));

        // Only the first letter's case differs, and the login rejects it with a message. The
        // message is checked and then cleared so that cleanup passes.
        QCOMPARE(giris(ad, QStringLiteral("yeni.parola9")), GirisSonucu::Basarisiz);
        QCOMPARE(m_mesajlar.value(0).metin, QStringLiteral("Parola Hatalı..."));
        m_mesajlar.clear();
        QCOMPARE(giris(ad, QStringLiteral("Yeni.Parola9")), GirisSonucu::Tamam);
        QCOMPARE(AktifKullanici.AktifKullaniciAdi, ad);
        const auto &y = AktifKullanici.ProgramYetkileri;
        if (!kisitli) {
            // With the default profile, every program right is 1 and every person is visible.
            QVERIFY(std::all_of(y.begin(), y.end(), [](quint8 b) { return b == 1; }));
            QVERIFY(AktifKullanici.AktifGruplaraTamYetkili);
            QCOMPARE(m_d->PersonelTable.recordCount(), 3);
            return;
        }
        // Profile 2 has PersonelTanimlari on and VeriTransferi off; the entries checked here
        // follow that.
        QCOMPARE(y[0], quint8(0));
        QCOMPARE(y[1], quint8(1));  // personnel cards
        QCOMPARE(y[3], quint8(0));  // transfer
        QCOMPARE(y[25], quint8(0)); // users
        QVERIFY(!AktifKullanici.AktifGruplaraTamYetkili);
        QCOMPARE(AktifKullanici.AktifYetkiGruplamaTipi, quint8(2));
        // Department 11's profile gives no seeing right, so only department 10 is listed, and of
        // the three seeded people only the one in department 10 is loaded.
        QCOMPARE(AktifKullanici.PersonelGorGruplari.idler, QList<qint64>{10});
        QCOMPARE(m_d->PersonelTable.recordCount(), 1);
        QCOMPARE(m_d->PersonelTable.value(0, QStringLiteral("Adi")).toString(), QStringLiteral("Ali"));
    }

    // ---- Screenshots over the demo workplace --------------------------------------------------

    void ekranGoruntuleri()
    {
        // A separate database loaded with the demo script, so the screenshots do not depend on the
        // seed rows of the main database.
        TestDatabase demo(TestDatabase::Initial, QStringLiteral("kullanicidemo"));
        QVERIFY2(demo.isValid(), qPrintable(demo.error()));
        QString hata;
        QVERIFY2(demo.runScript(sourcePath(QStringLiteral("data/demo.sql")), &hata), qPrintable(hata));
        {
            TKullaniciForm f(nullptr, demo.connectionName());
            f.show();
            f.KullaniciTable->setCurrentRow(f.KullaniciTable->locate(QStringLiteral("Adi"), QStringLiteral("ayse")));
            // The expected grid comes from the demo script's assignments for that user, including
            // groups that have no profile.
            QCOMPARE(grupGridi(f), (QStringList{"Üretim:Personel İşlemleri", "Kalite Kontrol:Personel İşlemleri",
                                                "Depo ve Sevkiyat:Görüntüleme", "İdari İşler:", "Bakım Onarım:"}));
            // saveScreenshot returns the file path, which is empty if saving failed. Each form
            // lives in its own block so it is destroyed before the next one opens.
            QVERIFY(!saveScreenshot(&f).isEmpty());
        }
        {
            TProgramYetkiForm f(nullptr, demo.connectionName());
            f.show();
            f.ProfilTable->setCurrentRow(f.ProfilTable->locate(QStringLiteral("id"), 3));
            QVERIFY(!saveScreenshot(&f).isEmpty());
        }
        {
            TPersonelYetkiForm f(nullptr, demo.connectionName());
            f.show();
            f.ProfilTable->setCurrentRow(f.ProfilTable->locate(QStringLiteral("id"), 2));
            QVERIFY(!saveScreenshot(&f).isEmpty());
        }
    }
};

QTEST_MAIN(TestKullaniciForm)
#include "tst_kullaniciform.moc"
