/*
 * Tests the personnel picker of the transfer program and the "Grup Ata" window that opens it. The
 * shared setup from RosterlinkPersonelTest::kur is seeded with five persons, two work groups and
 * two companies. The filter cases build a PersonelSecimFiltresi, turn it into SQL with
 * PersonelVeritabaniSecimDeposu::Filtreler, open PersonelSql through a DatasetModel and compare
 * the list SecilenListe produces. The window cases drive the real forms. Modal pickers are
 * answered either by a modalGelince callback or by a PersonelVeritabaniSecimi interceptor, which
 * each case removes again after use.
 */
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KodSecimListesi.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/DataUnit.h"
#include "transfer/GrupAtaUnit.h"
#include "transfer/PersonelVeritabaniSecimUnit.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

// The personnel picker of the transfer program and the "Grup Ata" window that uses it.
class TestPersonelSecimi : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // kur returns an empty string on success and the reason for the failure otherwise.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
        // Clearing the table first leaves exactly the five rows below, so every expected id list
        // is fixed.
        QVERIFY(m_tdb->runSql("delete from personel"));
        // Card order: 100, 101, 102, 103, A7.
        QVERIFY(m_tdb->runSql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Kurum) values "
                              "(1, '100', 'Ayşe', 'Yılmaz', 1, 1), (2, '101', 'Mehmet', 'Öztürk', 1, 2), "
                              "(3, '102', 'Zeynep', 'O''Brien', 2, 1), (4, 'A7', 'Harf', 'Kartlı', 2, 2), "
                              "(5, '103', 'İsmail', 'Işık', NULL, NULL)"));
        QVERIFY(m_tdb->runSql("insert into puantajgruplari (id, GrupAdi) values (1, 'Merkez'), (2, 'Şantiye')"));
        QVERIFY(m_tdb->runSql("insert into sirketler (id, Adi) values (1, 'Ana Firma'), (2, 'Taşeron')"));
    }
    // Emptied before each test so that form() can check that opening the window raised no message.
    void init() { m_mesajlar.clear(); }

    // Each row gives a search text, the two ends of a card range, ticked group and company codes,
    // selected cards, and the expected ids joined by commas in card order.
    void filtreler_data()
    {
        QTest::addColumn<QString>("ara");
        QTest::addColumn<QString>("kartindan");
        QTest::addColumn<QString>("kartina");
        QTest::addColumn<QList<qint64>>("gruplar");
        QTest::addColumn<QList<qint64>>("sirketler");
        QTest::addColumn<QStringList>("seciliKartlar");
        QTest::addColumn<QString>("idler");
        const QList<qint64> yok;
        // Card order 100, 101, 102, 103, A7 maps to ids 1, 2, 3, 5, 4.
        QTest::newRow("nothing set: everyone in card order") << ""
                                                             << ""
                                                             << "" << yok << yok << QStringList() << "1,2,3,5,4";
        // The apostrophe must reach the query as text: "o'b" matches only O'Brien, id 3.
        QTest::newRow("search with a quote") << "o'b"
                                             << ""
                                             << "" << yok << yok << QStringList() << "3";
        // Upper-case "IŞIK" has to find "Işık", id 5.
        QTest::newRow("search folds Turkish case") << "IŞIK"
                                                   << ""
                                                   << "" << yok << yok << QStringList() << "5";
        // No name or card contains a literal "%", so the result is empty rather than everyone.
        QTest::newRow("search text taken literally") << "%"
                                                     << ""
                                                     << "" << yok << yok << QStringList() << "";
        QTest::newRow("search in the card number") << "A7"
                                                   << ""
                                                   << "" << yok << yok << QStringList() << "4";
        QTest::newRow("card range") << ""
                                    << "101"
                                    << "102" << yok << yok << QStringList() << "2,3";
        QTest::newRow("one end of a range is no range") << ""
                                                        << "101"
                                                        << "" << yok << yok << QStringList() << "1,2,3,5,4";
        QTest::newRow("work group") << ""
                                    << ""
                                    << "" << QList<qint64>{1} << yok << QStringList() << "1,2";
        // Group 1 holds ids 1 and 2, company 2 holds ids 2 and 4; only id 2 is in both.
        QTest::newRow("work group and company") << ""
                                                << ""
                                                << "" << QList<qint64>{1} << QList<qint64>{2} << QStringList() << "2";
        // Id 5 has no company, so ticking both companies leaves it out.
        QTest::newRow("two companies") << ""
                                       << ""
                                       << "" << yok << QList<qint64>{1, 2} << QStringList() << "1,2,3,4";
        QTest::newRow("search and group together") << "harf"
                                                   << ""
                                                   << "" << QList<qint64>{2} << yok << QStringList() << "4";
        QTest::newRow("selected cards") << ""
                                        << ""
                                        << "" << yok << yok << QStringList{"100", "102"} << "1,3";
    }
    void filtreler()
    {
        QFETCH(QString, ara);
        QFETCH(QString, kartindan);
        QFETCH(QString, kartina);
        QFETCH(QList<qint64>, gruplar);
        QFETCH(QList<qint64>, sirketler);
        QFETCH(QStringList, seciliKartlar);
        QFETCH(QString, idler);
        PersonelSecimFiltresi f;
        f.ara = ara;
        f.kartindan = kartindan;
        f.kartina = kartina;
        f.kodlar[HesapGrubu] = gruplar;
        f.kodlar[Sirket] = sirketler;
        f.seciliKartlar = seciliKartlar;
        // The model runs PersonelSql on the program's connection, with the filter SQL registered
        // under the name "secim".
        DatasetModel kisiler("k", Tdatalar::BaglantiAdi, PersonelVeritabaniSecimDeposu::PersonelSql());
        QVERIFY(kisiler.setSqlFilters("secim", PersonelVeritabaniSecimDeposu::Filtreler(f)));
        QVERIFY2(kisiler.open(), qPrintable(kisiler.lastError()));
        // Mode 0 lists database ids.
        QCOMPARE(PersonelVeritabaniSecimDeposu::SecilenListe(0, kisiler), idler);
    }

    // Card mode writes each card as an integer, 0 for one that is not a number.
    void kartModu()
    {
        DatasetModel kisiler("k", Tdatalar::BaglantiAdi, PersonelVeritabaniSecimDeposu::PersonelSql());
        QVERIFY(kisiler.open());
        // Mode 1 lists the card values in card order, and A7 becomes the 0 at the end.
        QCOMPARE(PersonelVeritabaniSecimDeposu::SecilenListe(1, kisiler), QString("100,101,102,103,0"));
    }

    void form()
    {
        TPersonelVeritabaniSecimForm f;
        f.SecimTipi = 1;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(f.GrupBox->metin(), QString("Tümü"));
        // With nothing filtered, all five persons are shown.
        QCOMPARE(f.PersonelGrid->shownRowCount(), 5);

        // A double click sets the card range to the row's card; another clears it.
        f.PersonelGrid->view()->setCurrentIndex(f.PersonelGrid->view()->model()->index(1, 1));
        // Row 1 holds card 101, so the range becomes 101 to 101 and a single row remains.
        f.SatirCiftTiklandi();
        QCOMPARE(f.KartindanEdit->text(), QString("101"));
        QCOMPARE(f.KartinaEdit->text(), QString("101"));
        QCOMPARE(f.PersonelGrid->shownRowCount(), 1);
        f.PersonelGrid->view()->setCurrentIndex(f.PersonelGrid->view()->model()->index(0, 1));
        // Only one row is left, so row 0 is the same card 101, and the second double click empties
        // the range.
        f.SatirCiftTiklandi();
        QCOMPARE(f.KartindanEdit->text(), QString());
        QCOMPARE(f.PersonelGrid->shownRowCount(), 5);

        // Ticking a code narrows at once.
        f.SirketBox->setIsaretli({2});
        // The box text shows the ticked code; company 2 covers ids 2 and 4, which gives two rows.
        QCOMPARE(f.SirketBox->metin(), QString("2"));
        QCOMPARE(f.PersonelGrid->shownRowCount(), 2);
        // Unticking restores all five rows before the selection step.
        f.SirketBox->setIsaretli({});

        // One selected row is no choice: everyone shown.
        selectGridRows(f.PersonelGrid, {2});
        f.TamamButonClick();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.SecilenListe, QString("100,101,102,103,0"));
    }

    // Two selected rows: exactly those.
    void secilenSatirlar()
    {
        TPersonelVeritabaniSecimForm f;
        // Mode 0 gives ids. Rows 0 and 3 in card order are cards 100 and 103, which are ids 1 and
        // 5.
        f.SecimTipi = 0;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        selectGridRows(f.PersonelGrid, {0, 3});
        f.TamamButonClick();
        QCOMPARE(f.SecilenListe, QString("1,5"));
    }

    // "Grup Ata" through the real picker: search, "Tamam", the card numbers come back.
    void grupAta()
    {
        TGrupAtaForm g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The group number starts at 1.
        QCOMPARE(g.GrupNoEdit->text(), QString("1"));
        bool acildi = false;
        // The callback runs when the picker opens modally. It searches for "ı" and accepts.
        modalGelince([&acildi](QWidget *w) {
            auto *p = qobject_cast<TPersonelVeritabaniSecimForm *>(w);
            QVERIFY(p);
            acildi = true;
            p->AraEdit->setText("ı");
            p->TamamButon->click();
        });
        g.PersonelSecimButon->click();
        QVERIFY(acildi);
        // "ı" is found in Yılmaz (card 100), Işık (103) and Kartlı (A7, written as 0), so three
        // cards come back in card mode.
        QCOMPARE(g.SecilenListe, QString("100,103,0"));
        QCOMPARE(g.SecimLabel->text(), QString("3 personel seçildi"));

        // A cancelled picker leaves no list.
        PersonelVeritabaniSecimi::setInterceptor([](int tip, QString *) { return tip != 1; });
        g.PersonelSecimButon->click();
        // The interceptor is removed so that later pickers open for real.
        PersonelVeritabaniSecimi::setInterceptor({});
        QCOMPARE(g.SecilenListe, QString());
        g.GrupNoEdit->setText("4");
        // Assigning group 4 with an empty list still closes the window as accepted.
        g.GrupNoAtaButon->click();
        QCOMPARE(g.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestPersonelSecimi)
#include "tst_personelsecimi.moc"
