/*
 * Exercises the terminal-selection dialog TCihazSecimForm, the job input PersonelIsGirdisi, the
 * progress percent of CihazSecimMotoru and the public fields of the reading window
 * TCihazPersonelForm against a test database prepared by RosterlinkSimTest. Before each test, init
 * empties cihaz_liste. The test then seeds terminals through cihazEkle, sets the mode with
 * setIslemTipi before show, and waits for the window to be exposed. Checks look both at widget
 * state and at rows read back from the database, so grid actions must reach the table without any
 * separate save step.
 */
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/Screens.h"
#include "tests/transfer/PersonelIsiTest.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/CihazPersonelUnit.h"
#include "transfer/CihazSecimUnit.h"
#include "transfer/PersonelIsi.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace rl;

// The terminal-selection window of the personnel jobs and the job input it takes.
class TestCihazSecim : public QObject, RosterlinkSimTest
{
    Q_OBJECT

    qint64 cihazEkle(int no, int baglan, const QString &ad)
    {
        // personelisi::cihazSatiri inserts the row and returns its id. The name is then written by
        // a separate update on that id, and the id is returned so tests can compare the picked
        // record.
        const qint64 id = personelisi::cihazSatiri(db(), no, 1, 1, baglan);
        Db::exec(db(), "update cihaz_liste set cihazadi=? where id=?", {ad, id});
        return id;
    }

    // Returns the baglan flags ordered by cihazno and joined with commas. Terminals 1, 2 and 3
    // flagged 0, 1 and 0 give "0,1,0", and an empty table gives an empty string.
    QString isaretler()
    {
        QSqlQuery q(db());
        // The result rows arrive in q, which is passed as the last argument, and are read by the
        // loop below.
        Db::exec(db(), "select baglan from cihaz_liste order by cihazno", {}, nullptr, &q);
        QStringList s;
        while (q.next())
            s << q.value(0).toString();
        return s.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        // kur returns an empty string on success, otherwise the reason, which QVERIFY2 prints as
        // the failure text.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    void init()
    {
        // Runs before every test, so row indexes and cihazno order start fresh and no message left
        // by an earlier test is counted.
        QVERIFY(m_datalar->Komut("delete from cihaz_liste"));
        m_mesajlar.clear();
    }

    void girdi_kisiVeSablonlar()
    {
        PersonelIsGirdisi g;
        PersonelIsKaydi k;
        k.PersonelNo = 7;
        k.setIsim(QString(40, QLatin1Char('x')));
        k.setSifre(QStringLiteral("0"));
        // PersonelEkle returns the index of the added person, here 0 and then 1.
        QCOMPARE(g.PersonelEkle(k), 0);
        k.setSifre(QStringLiteral("12345678901"));
        QCOMPARE(g.PersonelEkle(k), 1);
        QCOMPARE(g.PersonelSayisi, 2);
        // A 40-character name is cut to 30, a password of "0" is stored empty, and an 11-digit
        // password keeps its first 10 digits.
        QCOMPARE(g.Personeller[0].Isim.size(), 30);
        QVERIFY(g.Personeller[0].Sifre.isEmpty());
        QCOMPARE(g.Personeller[1].Sifre, QStringLiteral("1234567890"));

        // A face at slot 50 is the person's face; fingers and slots 51..59 take template indexes.
        QVERIFY(g.SablonEkle(1, {0, 0, "p0", 0, 2}));
        // Template 1 becomes the face, so YuzIndex is 1 and it is not counted in SablonSayisi,
        // while template 2 at slot 51 takes SablonIndex[1].
        QVERIFY(g.SablonEkle(1, {0, 50, "yuz", 0, 3}));
        QVERIFY(g.SablonEkle(1, {0, 51, "baska", 0, 3}));
        // Person index 2 does not exist, so the template is refused.
        QVERIFY(!g.SablonEkle(2, {0, 0, "yok", 0, 2}));
        const PersonelIsKaydi &p = g.Personeller[1];
        QCOMPARE(p.SablonSayisi, 2);
        QCOMPARE(p.SablonIndex[0], 0);
        QCOMPARE(p.SablonIndex[1], 2);
        QCOMPARE(p.SablonIndex[2], -1);
        QCOMPARE(p.YuzIndex, 1);
        // Each template records the person it was added for.
        QCOMPARE(g.Sablonlar[2].PersonelIndex, 1);
        QCOMPARE(g.Personeller[0].SablonSayisi, 0);
        QCOMPARE(g.Personeller[0].YuzIndex, -1);

        // No more than 101 template indexes per person.
        for (int i = 0; i < PersonelIsKaydi::MaxSablon - 2; ++i)
            QVERIFY(g.SablonEkle(1, {0, 1, "p", 0, 2}));
        // The person already held two template indexes, so the loop fills exactly MaxSablon and
        // one more is refused.
        QVERIFY(!g.SablonEkle(1, {0, 1, "fazla", 0, 2}));
        // A face is still accepted at the limit because it goes to YuzIndex, not to SablonIndex.
        QVERIFY(g.SablonEkle(1, {0, 50, "yeni yuz", 0, 3}));
    }

    // Yuzde treats ilerleme as the zero-based index of the current person and rounds
    // (ilerleme+1)/kisi*100 half to even. For example 0 of 100 gives 1, 0 of 200 gives 0.5 and so
    // 0, and 199 of 200 gives 100. With no persons the result is 0 instead of a division by zero.
    void yuzde_data()
    {
        QTest::addColumn<int>("ilerleme");
        QTest::addColumn<int>("kisi");
        QTest::addColumn<int>("yuzde");
        QTest::newRow("not started") << -1 << 200 << 0;
        QTest::newRow("first of 100") << 0 << 100 << 1;
        QTest::newRow("half a percent rounds to even") << 0 << 200 << 0;
        QTest::newRow("half rounds to even, down") << 0 << 8 << 12; // 12.5
        QTest::newRow("half rounds to even, up") << 2 << 8 << 38;   // 37.5
        QTest::newRow("last") << 199 << 200 << 100;
        QTest::newRow("no persons") << 0 << 0 << 0;
    }
    void yuzde()
    {
        QFETCH(int, ilerleme);
        QFETCH(int, kisi);
        QFETCH(int, yuzde);
        QCOMPARE(CihazSecimMotoru::Yuzde(ilerleme, kisi), yuzde);
    }

    // Picking mode uses a narrower 400-pixel window and hides the three status columns, while the
    // sending, deleting and message modes share 600 pixels with those columns shown.
    void mod_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("genislik");
        QTest::addColumn<QString>("baslama");
        QTest::addColumn<bool>("sutunlarGizli");
        QTest::newRow("pick") << int(CihazSec) << 400 << "Cihazdan Al" << true;
        QTest::newRow("send") << int(PersonelGonder) << 600 << "Cihazlara Gönder" << false;
        QTest::newRow("delete") << int(PersonelSil) << 600 << "Cihazlardan Sil" << false;
        QTest::newRow("message") << int(MesajGonder) << 600 << "Cihazlara Gönder" << false;
    }
    void mod()
    {
        QFETCH(int, mod);
        QFETCH(int, genislik);
        QFETCH(QString, baslama);
        QFETCH(bool, sutunlarGizli);
        cihazEkle(1, 1, "Giriş");
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(mod);
        f.show();
        // Width and column visibility are compared only after exposure, once setIslemTipi has
        // taken effect on the shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.width(), genislik);
        QCOMPARE(f.TamamButon->text(), baslama);
        QCOMPARE(f.IptalButon->text(), QStringLiteral("Kapat"));
        for (const char *alan : {"baglan", "TransferDurum", "BaglantiDurum"})
            QCOMPARE(f.CihazGrid->view()->isColumnHidden(f.CihazGrid->sourceColumn(alan)), sutunlarGizli);
        QVERIFY(!f.CihazGrid->view()->isColumnHidden(f.CihazGrid->sourceColumn("cihazadi")));
        // Closing is a plain reject in every mode.
        f.reject();
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }

    // Picking: the start button accepts, and the terminal under the cursor is the one picked.
    void secim_imlectekiCihaz()
    {
        cihazEkle(1, 1, "Giriş");
        const qint64 ikinci = cihazEkle(2, 0, "Yemekhane");
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(CihazSec);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Row 1 is Yemekhane, whose baglan is 0, so picking follows the cursor and ignores the
        // tick.
        QVERIFY(f.CihazTable.setCurrentRow(1));
        f.TamamButon->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        CihazKaydi c;
        // SeciliCihaz fills c from the current row and reports success.
        QVERIFY(f.SeciliCihaz(&c));
        QCOMPARE(c.id, ikinci);
        QCOMPARE(c.CihazAdi, QStringLiteral("Yemekhane"));
    }

    void acilis_durumlariTemizler()
    {
        // The row is given a non-zero state, then opening the window in send mode must reset it.
        const qint64 id = cihazEkle(1, 1, "Giriş");
        QVERIFY(Db::exec(db(), "update cihaz_liste set IslemDurum='x', TransferDurum=40, BaglantiDurum=2 where id=?",
                         {id}));
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // MySQL concat returns NULL when any part is NULL, so "|0|0" also shows that IslemDurum
        // became an empty string, not NULL.
        QCOMPARE(Db::scalar(db(), "select concat(IslemDurum, '|', TransferDurum, '|', BaglantiDurum) from cihaz_liste")
                     .toString(),
                 QStringLiteral("|0|0"));
        // The grid shows the reset value, so it was read after the reset.
        QCOMPARE(f.CihazTable.fieldValue("TransferDurum").toInt(), 0);
    }

    void popup_isaretler()
    {
        cihazEkle(1, 1, "A");
        cihazEkle(2, 0, "B");
        cihazEkle(3, 1, "C");
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Inverts every flag: 1,0,1 becomes 0,1,0.
        f.DigerleriniSecMenu->trigger();
        QCOMPARE(isaretler(), QStringLiteral("0,1,0"));
        // Row 1 is terminal B, now flagged 1.
        QCOMPARE(f.CihazTable.value(1, "baglan").toInt(), 1); // the grid was read again
        f.TumunuSecMenu->trigger();
        QCOMPARE(isaretler(), QStringLiteral("1,1,1"));
        f.TumunuKaldirMenu->trigger();
        QCOMPARE(isaretler(), QStringLiteral("0,0,0"));
    }

    // Ticking a terminal in the grid is saved at once.
    void isaret_hemenKaydedilir()
    {
        cihazEkle(1, 0, "A");
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QAbstractItemModel *m = f.CihazGrid->view()->model();
        const QModelIndex hucre = m->index(0, f.CihazGrid->sourceColumn("baglan"));
        // The check-state role is tried first and the edit role only if it is refused; either path
        // must reach the table at once.
        QVERIFY(m->setData(hucre, Qt::Checked, Qt::CheckStateRole) || m->setData(hucre, 1, Qt::EditRole));
        QCOMPARE(isaretler(), QStringLiteral("1"));
    }

    // An empty person list starts nothing: the window stays idle.
    void bosListe_baslamaz()
    {
        cihazEkle(1, 1, "A");
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        // The job input has no persons, so the start button must do nothing.
        f.setGirdi(PersonelIsGirdisi());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.TamamButon->click();
        QVERIFY(!f.Calisiyor());
        QVERIFY(f.TamamButon->isEnabled());
        QCOMPARE(f.IptalButon->text(), QStringLiteral("Kapat"));
        // BaglantiDurum stays 0, so no terminal was contacted.
        QCOMPARE(Db::scalar(db(), "select BaglantiDurum from cihaz_liste").toInt(), 0);
    }

    // The reading window's public face: the picked terminal and its kind.
    void okumaPenceresi_secilenCihaz()
    {
        // The fields are public and writable, SeciliCihazTipi starts at 0, and the title and the
        // three boxes have fixed defaults.
        TCihazPersonelForm f(*m_datalar);
        QCOMPARE(f.SeciliCihazTipi, 0);
        f.SeciliCihazTipi = 1;
        f.SeciliCihazID = 5;
        QCOMPARE(f.windowTitle(), QStringLiteral("Cihazdaki Personel Kayıtları"));
        QVERIFY(f.DegistirBox->isChecked() && f.PersonelBox->isChecked() && f.ParmakizBox->isChecked());
    }
};

// QTEST_MAIN builds a full application object, which the widgets under test need.
QTEST_MAIN(TestCihazSecim)
#include "tst_cihazsecim.moc"
