/*
 * Drives the settings window's personnel and message tabs against a test database, checking which
 * job each button starts and what the edits leave in cihaz_personel. Modal windows are handled
 * through modalGelince. secimPenceresiniYakala records the mode and persons of the terminal
 * selection window and rejects it, while other tests fill in the group or sync dialog and press
 * its button. Questions and notices go through m_mesajlar and m_cevap, which init resets along
 * with the settings and the four users. A test therefore sets m_cevap before an action that asks,
 * and reads the last message afterwards. The personnel picker is stubbed with
 * PersonelVeritabaniSecimi::setInterceptor and cleared right after use.
 */
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/CihazSecimUnit.h"
#include "transfer/EsitleUnit.h"
#include "transfer/GrupAtaUnit.h"
#include "transfer/PersonelVeritabaniSecimUnit.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

using namespace rl;

// The settings window's "Personel İşlemleri" and "Mesaj İşlemleri" tabs: every job opens the
// terminal selection with the input its rows give; the edits reach the users.
class TestAyarlarPersonelForm : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    QStringList kullanicilar(const QString &sutunlar)
    {
        // Rows in PersonelNo order joined by "|", so expected lists read users 10, 20, 30, 40.
        return queryRows(db(), QStringLiteral("select %1 from cihaz_personel order by PersonelNo").arg(sutunlar), "|");
    }
    // The job the next selection window is opened with: its mode and its persons' numbers.
    struct Acilan {
        // A value of -1 means no terminal selection window was caught.
        int mod = -1;
        QStringList numaralar;
        QString mesaj;
    };
    static std::shared_ptr<Acilan> secimPenceresiniYakala()
    {
        // The struct is shared between the caller and the handler, which runs only when the window
        // opens, after this function has returned.
        auto a = std::make_shared<Acilan>();
        modalGelince([a](QWidget *w) {
            auto *f = qobject_cast<TCihazSecimForm *>(w);
            // Any other modal window is closed unrecorded, so it cannot hold up the test.
            if (!f)
                return w->close(), void();
            a->mod = f->IslemTipi();
            // Girdi can be null; in that case only the mode is kept.
            if (f->Girdi()) {
                for (const PersonelIsKaydi &k : f->Girdi()->Personeller)
                    a->numaralar << QString::number(k.PersonelNo);
                // Text and start are joined with a space so a single string checks both.
                a->mesaj = f->Girdi()->Mesaj.Metin + " " + f->Girdi()->Mesaj.Baslangic;
            }
            // Rejecting closes the selection window as cancelled.
            f->reject();
        });
        return a;
    }
private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
        // Person 3 (card 50) has no terminal user yet, and person 4's card 'x' is not a number.
        // The sync and message tests rely on both.
        QVERIFY(m_tdb->runSql("delete from personel"));
        QVERIFY(m_tdb->runSql("insert into personel (ID, KartNo, KartNo2, Adi, Soyadi) values "
                              "(1, '10', '5010', 'Ayşe', 'Yılmaz'), (2, '20', '5020', 'Can', 'O''Brien'), "
                              "(3, '50', '5050', 'Yeni', 'Kişi'), (4, 'x', '', 'Kartsız', 'Kişi')"));
    }
    void init()
    {
        m_mesajlar.clear();
        // Questions are answered Evet unless a test changes the answer.
        m_cevap = Mesaj::Evet;
        // The settings are reset so that what sekmeler sets does not carry into later tests.
        ayar = Ayarlar();
        QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
        QVERIFY(Db::exec(db(), "delete from cihaz_parmakizi"));
        // All four users start unticked in group 1, and only user 10 (id 1) has a template.
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (id, PersonelNo, isim, KartNo, Secim, GrupNo) values "
                               "(1, 10, 'Ayşe', '5010', 0, 1), (2, 20, 'Can', '5020', 0, 1), "
                               "(3, 30, 'Otuz', '', 0, 1), (4, 40, 'Kırk', '', 0, 1)"));
        QVERIFY(Db::exec(db(), "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values "
                               "(1, 0, 1, 'AAAAAAAAAAAA')"));
    }

    void sekmeler()
    {
        // With QBProje at 1 the message tab is hidden, while the personnel tab stays.
        ayar.QBProje = 1;
        ayar.PersonelBilgiKilitle = true;
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.SayfaKontrol->isTabVisible(f.SayfaKontrol->indexOf(f.MesajSayfasi)));
        QVERIFY(f.SayfaKontrol->isTabVisible(f.SayfaKontrol->indexOf(f.PersonelSayfasi)));
        // The tick column shows no text, and the permission and privilege columns show words
        // rather than numbers.
        QCOMPARE(gridRows(f.KullaniciGrid).first(), QString("|10|Ayşe|İzinli|Kullanıcı|5010|0|1"));
        QVERIFY(f.PersonelBilgiBox->isChecked() && f.ParmakIziBox->isChecked() && !f.YuzKayitBox->isChecked());
        const auto sutunlar = f.KullaniciGrid->columns();
        // Exactly these four columns are read-only; every other column, the tick included, can be
        // edited.
        for (const GridColumn &c : sutunlar)
            QCOMPARE(c.isReadOnly, QStringList({"PersonelNo", "isim", "KartNo", "Sifre"}).contains(c.field));
    }

    // A tick is saved at once; the popup ticks all, none, the others.
    void isaretler()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Row 1 is user 20 in number order.
        const QModelIndex hucre = f.KullaniciGrid->proxy()->index(1, f.KullaniciGrid->sourceColumn("Secim"));
        QVERIFY(f.KullaniciGrid->proxy()->setData(hucre, Qt::Checked, Qt::CheckStateRole));
        // QTRY polls until the saved tick shows up in the table.
        QTRY_COMPARE(kullanicilar("Secim"), (QStringList{"0", "1", "0", "0"}));
        f.DigerleriniSecMenu->trigger();
        QCOMPARE(kullanicilar("Secim"), (QStringList{"1", "0", "1", "1"}));
        // The grid reloads after the menu, so row 1's box now shows unticked.
        QCOMPARE(f.KullaniciGrid->proxy()->index(1, hucre.column()).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        f.TumunuKaldirMenu->trigger();
        QCOMPARE(kullanicilar("Secim"), (QStringList{"0", "0", "0", "0"}));
    }

    // Two selected rows are sent whether ticked or not; one selected row sends the ticks.
    void gonder()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The first showing unticked every user; ticks made afterwards count.
        QVERIFY(Db::exec(db(), "update cihaz_personel set Secim=1 where PersonelNo in (10, 30)"));
        // FormShow reads the ticks set afterwards into the grid again.
        f.FormShow();
        // Rows 1 and 3 are users 20 and 40.
        selectGridRows(f.KullaniciGrid, {1, 3}, 2);
        auto a = secimPenceresiniYakala();
        f.GonderButon->click();
        QCOMPARE(a->mod, int(PersonelGonder));
        QCOMPARE(a->numaralar, (QStringList{"20", "40"}));
        // With one selected row the job falls back on the ticked users 10 and 30.
        selectGridRows(f.KullaniciGrid, {1}, 2);
        a = secimPenceresiniYakala();
        f.GonderButon->click();
        QCOMPARE(a->numaralar, (QStringList{"10", "30"}));

        // No box ticked: said so, no window.
        f.PersonelBilgiBox->setChecked(false);
        // The expected message shows all three boxes off, the face box included.
        f.ParmakIziBox->setChecked(false);
        // The slot is called directly, and the refusal appears as a message instead of a window.
        f.GonderButonClick();
        QCOMPARE(m_mesajlar.last(), QString("Personel bilgisi, Parmak izi ya da Yüz kayıtlarından hiçbiri kopyalama "
                                            "için seçili olmadığı için işlem başlatılamadı!"));
    }

    // "Cihazdan Al <<" picks one terminal; cancelled, no reading window opens.
    void cihazdanAl()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto a = secimPenceresiniYakala();
        f.CihazdanAlButon->click();
        // The window opens in CihazSec mode, and once it is rejected no message follows.
        QCOMPARE(a->mod, int(CihazSec));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // A delete asks first and takes the ticks only, even with rows selected.
    void cihazlardanSil()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(Db::exec(db(), "update cihaz_personel set Secim=1 where PersonelNo = 40"));
        f.FormShow();
        // Users 10 and 20 are selected, yet the delete ignores them.
        selectGridRows(f.KullaniciGrid, {0, 1}, 2);
        // With Hayir the question is shown and no selection window opens.
        m_cevap = Mesaj::Hayir;
        f.CihazlardanSilButonClick();
        QCOMPARE(m_mesajlar.last(),
                 QString("Seçilen personelleri seçilen cihazlardan silmek istediğinize emin misiniz?"));
        m_cevap = Mesaj::Evet;
        auto a = secimPenceresiniYakala();
        f.CihazlardanSilButon->click();
        QCOMPARE(a->mod, int(PersonelSil));
        QCOMPARE(a->numaralar, QStringList{"40"});
    }

    void bilgisayardanSil()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Rows 0 and 2 are users 10 and 30; with none ticked, the selection decides.
        selectGridRows(f.KullaniciGrid, {0, 2}, 2);
        // A Hayir answer leaves all four users in place.
        m_cevap = Mesaj::Hayir;
        f.BilgisayardanSilButonClick();
        QCOMPARE(kullanicilar("PersonelNo").size(), 4);
        m_cevap = Mesaj::Evet;
        f.BilgisayardanSilButonClick();
        QCOMPARE(kullanicilar("PersonelNo"), (QStringList{"20", "40"}));
        // User 10's only template goes with the user.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_parmakizi").toInt(), 0);
        // The grid reloads and shows the two remaining users.
        QCOMPARE(gridRows(f.KullaniciGrid).size(), 2);
        // Nothing chosen: said so.
        selectGridRows(f.KullaniciGrid, {}, 2);
        f.BilgisayardanSilButonClick();
        // With no selection and no ticks, nothing can be deleted.
        QCOMPARE(m_mesajlar.last(), QString("Hiçbir personel seçili olmadığından işlem başlatılamadı!"));
    }

    // "Personel Seçimi" ticks exactly the users whose number the picker gives.
    void personelSecimi()
    {
        // The stub answers "20,40" for type 1 and returns true, as if the picker had been
        // confirmed.
        PersonelVeritabaniSecimi::setInterceptor([](int tip, QString *liste) {
            *liste = tip == 1 ? "20,40" : "";
            return true;
        });
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // User 10 is ticked beforehand to show that the picker's answer replaces the ticks rather
        // than adding to them.
        QVERIFY(Db::exec(db(), "update cihaz_personel set Secim=1 where PersonelNo = 10"));
        f.PersonelSecimButon->click();
        PersonelVeritabaniSecimi::setInterceptor({});
        QCOMPARE(kullanicilar("Secim"), (QStringList{"0", "1", "0", "1"}));
        const int secim = f.KullaniciGrid->sourceColumn("Secim");
        // Row 3, user 40, shows ticked after the reload.
        QCOMPARE(f.KullaniciGrid->proxy()->index(3, secim).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void grupAta()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // grupAc queues a handler for the next modal window that fills in the list and the group
        // and presses assign, as a user would.
        auto grupAc = [](const QString &liste, const QString &grup) {
            modalGelince([liste, grup](QWidget *w) {
                auto *g = qobject_cast<TGrupAtaForm *>(w);
                QVERIFY(g);
                g->SecilenListe = liste;
                g->GrupNoEdit->setText(grup);
                g->GrupNoAtaButon->click();
            });
        };
        grupAc("20,40", "9");
        f.GrupAtaButon->click();
        QCOMPARE(kullanicilar("GrupNo"), (QStringList{"1", "9", "1", "9"}));
        // The grid's last column shows the new group of user 20.
        QCOMPARE(gridRows(f.KullaniciGrid).at(1).section('|', -1), QString("9"));
        grupAc("", "3");
        f.GrupAtaButon->click();
        QCOMPARE(m_mesajlar.last(), QString("Grup numaralarını atayacağınız personelleri seçiniz."));
        grupAc("10", "-1");
        f.GrupAtaButon->click();
        QCOMPARE(m_mesajlar.last(), QString("Grup no yanlış seçilmiş."));
        // The two failed attempts leave the groups from the first assignment.
        QCOMPARE(kullanicilar("GrupNo"), (QStringList{"1", "9", "1", "9"}));
    }

    // "Personel Eşitle" on the window's worker: names and cards from the personnel table, a
    // missing person added; the grid shows the result.
    void personelEsitle()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        modalGelince([](QWidget *w) {
            auto *e = qobject_cast<TEsitleForm *>(w);
            QVERIFY(e);
            // By default names are on and card protection is disabled.
            QVERIFY(e->IsimleriEsitleBox->isChecked() && !e->KartNoKoruBox->isEnabled());
            e->PersonelEkleBox->setChecked(true);
            e->KartNoBox->setChecked(true);
            e->EsitleButon->click();
        });
        // The spy is attached before the click so the finished signal cannot be missed.
        QSignalSpy bitti(f.EsitleCalistirici(), &BackgroundRunner::finished);
        f.IsimleriEsitleButon->click();
        QVERIFY(bitti.wait(10000));
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join('\n')));
        // Users are matched where the personnel card equals PersonelNo. Names become first name
        // plus surname and cards come from KartNo2. Person 50 is added with card 5050, users 30
        // and 40 without a personnel row stay as they were, and the person with card 'x' is not
        // added.
        QCOMPARE(kullanicilar("PersonelNo, isim, KartNo"), (QStringList{"10|Ayşe Yılmaz|5010", "20|Can O'Brien|5020",
                                                                        "30|Otuz|", "40|Kırk|", "50|Yeni Kişi|5050"}));
        QCOMPARE(gridRows(f.KullaniciGrid).size(), 5);
    }

    // A link that does not connect: the window's message, nothing changed.
    void personelEsitleBaglanamaz()
    {
        const tPersonelData once = PersonelData;
        // Port 1 makes the connection to the personnel database fail.
        PersonelData.Port = 1;
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The dialog is confirmed with its default boxes.
        modalGelince([](QWidget *w) { qobject_cast<TEsitleForm *>(w)->EsitleButon->click(); });
        QSignalSpy bitti(f.EsitleCalistirici(), &BackgroundRunner::finished);
        f.IsimleriEsitleButon->click();
        QVERIFY(bitti.wait(10000));
        // PersonelData is restored before comparing, and the expected text is built from the saved
        // copy.
        PersonelData = once;
        QCOMPARE(m_mesajlar,
                 QStringList{"127.0.0.1 üzerindeki " + once.Database + " veritabanına bağlantı kurulamadı."});
        // The user's short name is kept, so nothing was synced.
        QCOMPARE(kullanicilar("isim").first(), QString("Ayşe"));
    }

    // The message list: an empty picker answer lists everyone; a person without a card number
    // above 0 is left out of the job.
    void mesaj()
    {
        TAyarlarForm f(*m_datalar);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // With the message grid still empty, sending is refused.
        f.MesajGonderButonClick();
        QCOMPARE(m_mesajlar.last(), QString("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!"));
        // A type 0 answer of "" lists everyone; any other type would get "x".
        PersonelVeritabaniSecimi::setInterceptor([](int tip, QString *liste) {
            *liste = tip == 0 ? "" : "x";
            return true;
        });
        f.MesajPersonelSecimButon->click();
        PersonelVeritabaniSecimi::setInterceptor({});
        // The grid lists card and name in card order, the non-numeric card included.
        QCOMPARE(gridRows(f.MesajGrid),
                 (QStringList{"10|Ayşe Yılmaz", "20|Can O'Brien", "50|Yeni Kişi", "x|Kartsız Kişi"}));
        f.MesajEdit->setPlainText("Toplantı");
        f.GosterimTarihiEdit->setValue(QDate(2026, 5, 4));
        f.GosterimSaatiEdit->setTime(QTime(8, 30));
        auto a = secimPenceresiniYakala();
        f.MesajGonderButon->click();
        QCOMPARE(a->mod, int(MesajGonder));
        // Card 'x' is not a whole number above 0, so that person is left out of the job.
        QCOMPARE(a->numaralar, (QStringList{"10", "20", "50"}));
        // The start is the date and time edits, joined date first, with seconds 00.
        QCOMPARE(a->mesaj, QString("Toplantı 2026-05-04 08:30:00"));
    }
};

// QTEST_MAIN is used because these tests show real windows.
QTEST_MAIN(TestAyarlarPersonelForm)
#include "tst_ayarlarpersonelform.moc"
