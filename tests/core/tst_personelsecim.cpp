/*
 * Drives the person picker dialog against a scratch database of five persons and three
 * departments. It checks which persons each filter leaves visible, and what list and ids the
 * dialog hands back on Tamam. initTestCase seeds the rows, connects one shared TDatalar and grants
 * the active user full rights. Each test then builds its own dialog over that shared data, and the
 * test that narrows the user's rights restores full rights at its end. Rows are picked through the
 * helper sec, which needs each id to be visible in the dialog's current order.
 */
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// Persons by id: card, name, surname, department. Persons 2 and 3 share card 1002; person 5's card
// is not a number.
static const char *const Kisiler = "insert into personel (ID, KartNo, Adi, Soyadi, Departman) values "
                                   "(1, '1001', 'Ali', 'Yılmaz', 1), (2, '1002', 'Ayşe', 'Kaya', 2),"
                                   "(3, '1002', 'Mehmet', 'Demir', 1), (4, '1010', 'Veli', 'Can', 2),"
                                   "(5, 'A12', 'Zeynep', 'IŞIK', 3)";

// One scratch database and one data module serve every test; each data-driven slot takes its rows
// from the slot of the same name ending in _data.
class TestPersonelSecim : public QObject
{
    Q_OBJECT
    TestDatabase m_db{TestDatabase::Initial, QStringLiteral("secim_test")};
    // Owned here: created in initTestCase after the database is seeded, deleted in
    // cleanupTestCase.
    TDatalar *m_d = nullptr;

    // Picks rows the way a user would. Each id is looked up in the visible order from
    // gorunenIdler, and its whole row is added to the selection. The current index then moves onto
    // it with NoUpdate, so earlier picks stay selected.
    static void sec(TPersonelSecimForm &f, const QList<qint64> &idler)
    {
        QTableView *v = f.tv_Personel->view();
        const QList<qint64> gorunen = f.gorunenIdler();
        for (qint64 id : idler) {
            // indexOf gives -1 for an id the filters hide, so the check below fails the test
            // instead of selecting a wrong row.
            const int r = int(gorunen.indexOf(id));
            QVERIFY(r >= 0);
            v->selectionModel()->select(v->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            v->selectionModel()->setCurrentIndex(v->model()->index(r, 1), QItemSelectionModel::NoUpdate);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        // Kisiler holds Turkish letters as UTF-8 text, so it is read with fromUtf8.
        QVERIFY(m_db.runSql(QString::fromUtf8(Kisiler)));
        // The departments give the filter box its choices; the genel_ayarlar update sets the
        // caption that kodListeleri expects on the second extra code label.
        QVERIFY(m_db.runSql(QStringLiteral("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Depo'), "
                                           "(3, 'Satış'); update genel_ayarlar set DegerSTR='Proje' where "
                                           "Alan='digerkod2basligi'")));
        m_d = new TDatalar;
        m_d->Baglanti.ayarlar = m_db.settings();
        // Baglan needs the settings copied in first; a failed connection fails the whole setup.
        QVERIFY(m_d->Baglan());
        // A user with rights on every group sees every person.
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
    }
    void cleanupTestCase()
    {
        AktifKullanici.sifirla();
        delete m_d;
    }

    // With ListeTipi 0 the result is the ids quoted inside parentheses, with 1 the card numbers
    // joined by commas. With no pick or a single pick the dialog returns every visible person, so
    // "tek satir" still yields all five; two or more picks return the picked persons plus anyone
    // sharing their card.
    void sonuc_data()
    {
        QTest::addColumn<QString>("arama");
        QTest::addColumn<QList<qint64>>("secilen");
        QTest::addColumn<int>("listeTipi");
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QList<qint64>>("idler");
        const QList<qint64> hepsi{1, 2, 3, 4, 5};
        QTest::newRow("secimsiz, id") << "" << QList<qint64>{} << 0 << "('1','2','3','4','5')" << hepsi;
        QTest::newRow("secimsiz, kart") << "" << QList<qint64>{} << 1 << "1001,1002,1002,1010,0" << hepsi;
        QTest::newRow("tek satir, id") << "" << QList<qint64>{4} << 0 << "('1','2','3','4','5')" << hepsi;
        QTest::newRow("tek satir, kart") << "" << QList<qint64>{4} << 1 << "1001,1002,1002,1010,0" << hepsi;
        QTest::newRow("cok satir, id") << "" << QList<qint64>{1, 4} << 0 << "('1','4')" << QList<qint64>{1, 4};
        QTest::newRow("cok satir, kart") << "" << QList<qint64>{1, 4} << 1 << "1001,1010" << QList<qint64>{1, 4};
        // Picking 1 and 2 also brings in 3, since 2 and 3 share card 1002.
        QTest::newRow("ortak kart, id") << "" << QList<qint64>{1, 2} << 0 << "('1','2','3')" << QList<qint64>{1, 2, 3};
        QTest::newRow("ortak kart, kart")
            << "" << QList<qint64>{1, 2} << 1 << "1001,1002,1002" << QList<qint64>{1, 2, 3};
        // Picked rows replace the earlier filters.
        QTest::newRow("cok satir arama yerine")
            << "a" << QList<qint64>{2, 4} << 0 << "('2','3','4')" << QList<qint64>{2, 3, 4};
        // A single pick under a search still returns the searched list, here only person 4.
        QTest::newRow("tek satir aramayla") << "veli" << QList<qint64>{4} << 0 << "('4')" << QList<qint64>{4};
        // With nothing visible the id list is "('')" while the card list is empty.
        QTest::newRow("hic satir, id") << "xyz" << QList<qint64>{} << 0 << "('')" << QList<qint64>{};
        QTest::newRow("hic satir, kart") << "xyz" << QList<qint64>{} << 1 << "" << QList<qint64>{};
        // Person 5's card A12 is not a number and comes back as 0, while its id is still returned.
        QTest::newRow("harfli kart") << "zeynep" << QList<qint64>{} << 1 << "0" << QList<qint64>{5};
    }
    // Each row builds a fresh dialog so filters and picks from an earlier row cannot carry over.
    void sonuc()
    {
        QFETCH(QString, arama);
        QFETCH(QList<qint64>, secilen);
        QFETCH(int, listeTipi);
        QFETCH(QString, liste);
        QFETCH(QList<qint64>, idler);
        TPersonelSecimForm f(nullptr, m_d);
        f.ListeTipi = listeTipi;
        f.AraEdit->setText(arama);
        sec(f, secilen);
        f.TamamButon->click();
        // Tamam accepts even when nothing is visible.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.PersonelListesi, liste);
        QCOMPARE(f.PersonelIdleri, idler);
        // The dialog never changes the shared dataset.
        QCOMPARE(m_d->PersonelTable.recordCount(), 5);
    }

    // A person must match the search, the card range and the checked departments all at once. The
    // search ignores case, Turkish letters such as Ş and ı included, and also matches part of a
    // card number.
    void filtre_data()
    {
        QTest::addColumn<QString>("arama");
        QTest::addColumn<QString>("kartindan");
        QTest::addColumn<QString>("kartina");
        QTest::addColumn<QList<qint64>>("departmanlar");
        QTest::addColumn<QList<qint64>>("idler");
        const QList<qint64> yok;
        QTest::newRow("filtresiz") << ""
                                   << ""
                                   << "" << yok << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("ad, harf farksiz") << "AYŞE"
                                          << ""
                                          << "" << yok << QList<qint64>{2};
        QTest::newRow("soyadi turkce") << "ışık"
                                       << ""
                                       << "" << yok << QList<qint64>{5};
        // "100" hits 1001 and 1002 but not 1010, whose digits never run 1-0-0.
        QTest::newRow("kart parcasi") << "100"
                                      << ""
                                      << "" << yok << QList<qint64>{1, 2, 3};
        // A search of only spaces counts as no search.
        QTest::newRow("yalniz bosluk") << "  "
                                       << ""
                                       << "" << yok << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("kart araligi") << ""
                                      << "1002"
                                      << "1010" << yok << QList<qint64>{2, 3, 4};
        // The range compares numbers: as text "999" would sort after "1002" and nothing would
        // match, while here persons 1 to 3 do. Person 5's letter card stays out of both ranges.
        QTest::newRow("kart araligi, sayi sirasi") << ""
                                                   << "999"
                                                   << "1002" << yok << QList<qint64>{1, 2, 3};
        // With only the lower bound filled, no card filter applies.
        QTest::newRow("tek kart kutusu") << ""
                                         << "1002"
                                         << "" << yok << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("departman") << ""
                                   << ""
                                   << "" << QList<qint64>{1} << QList<qint64>{1, 3};
        QTest::newRow("iki departman") << ""
                                       << ""
                                       << "" << QList<qint64>{1, 3} << QList<qint64>{1, 3, 5};
        QTest::newRow("departman ve arama") << "ali"
                                            << ""
                                            << "" << QList<qint64>{1, 2} << QList<qint64>{1};
        // In department 1 only Mehmet has an "e" and a card between 1001 and 1010.
        QTest::newRow("hepsi") << "e"
                               << "1001"
                               << "1010" << QList<qint64>{1} << QList<qint64>{3};
    }
    void filtre()
    {
        QFETCH(QString, arama);
        QFETCH(QString, kartindan);
        QFETCH(QString, kartina);
        QFETCH(QList<qint64>, departmanlar);
        QFETCH(QList<qint64>, idler);
        TPersonelSecimForm f(nullptr, m_d);
        f.AraEdit->setText(arama);
        f.KartindanEdit->setEditText(kartindan);
        f.KartinaEdit->setEditText(kartina);
        f.DepartmanBox->setIsaretli(departmanlar);
        // The department box shows "Tümü" when nothing is checked, otherwise the checked ids
        // joined by commas in the order given.
        QCOMPARE(
            f.DepartmanBox->metin(), departmanlar.isEmpty() ? QStringLiteral("Tümü") : [&] {
                QStringList l;
                for (qint64 d : departmanlar)
                    l << QString::number(d);
                return l.join(QLatin1Char(','));
            }());
        QCOMPARE(f.gorunenIdler(), idler);
    }

    // Double-clicking a row fills both card boxes with that row's card, narrowing the list to
    // everyone holding it (person 2 gives 2 and 3). A second double-click empties the boxes and
    // shows everyone again.
    void ciftTiklama()
    {
        TPersonelSecimForm f(nullptr, m_d);
        sec(f, {2});
        f.SatirCiftTiklandi();
        QCOMPARE(f.KartindanEdit->currentText(), QStringLiteral("1002"));
        QCOMPARE(f.KartinaEdit->currentText(), QStringLiteral("1002"));
        QCOMPARE(f.gorunenIdler(), (QList<qint64>{2, 3}));
        f.SatirCiftTiklandi();
        QCOMPARE(f.KartindanEdit->currentText(), QString());
        QCOMPARE(f.gorunenIdler(), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    // A user limited to department 1 sees and picks only its persons; nobody before a login.
    void yalnizYetkiliKisiler()
    {
        AktifKullanici.sifirla();
        {
            TPersonelSecimForm f(nullptr, m_d);
            QCOMPARE(f.gorunenIdler(), QList<qint64>{});
        }
        // With grouping by department, a rights row with id 1 and PersonelGor set lets the user
        // see the persons of department 1, that is 1 and 3.
        AktifKullanici.AktifYetkiGruplamaTipi = 2; // Departman
        IslemYetkiSatiri uretim;
        uretim.id = 1;
        uretim.PersonelGor = 1;
        m_d->IslemYetkiTablo.temizle();
        m_d->IslemYetkiTablo.ekle(uretim);
        TPersonelSecimForm f(nullptr, m_d);
        QCOMPARE(f.gorunenIdler(), (QList<qint64>{1, 3}));
        // With no pick, Tamam returns only the persons the rights allow.
        f.TamamButon->click();
        QCOMPARE(f.PersonelListesi, QStringLiteral("('1','3')"));
        // Undo the rights so later tests again see all five persons.
        m_d->IslemYetkiTablo.temizle();
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
    }

    void kodListeleri()
    {
        TPersonelSecimForm f(nullptr, m_d);
        QCOMPARE(f.DepartmanBox->metin(), QStringLiteral("Tümü"));
        auto *etiket2 = f.findChild<QLabel *>(QStringLiteral("DigerKod2Etiket"));
        QVERIFY(etiket2);
        QCOMPARE(etiket2->text(), QStringLiteral("Proje"));
        // DigerKod1 has no caption setting, so its label keeps the default text.
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("DigerKod1Etiket"))->text(), QStringLiteral("Diğer Kod-1"));
        // Only checks that saving a picture of the dialog returns something non-empty.
        QVERIFY(!saveScreenshot(&f).isEmpty());
    }

    // The callers' way: cleared list, modal dialog, the list only on "Tamam".
    void secVeIptal()
    {
        // Start from non-empty values to show that the static sec clears them even on cancel.
        QString liste = QStringLiteral("eski");
        QList<qint64> idler{9};
        // The timer fires inside the modal loop that sec starts; PersonelSecimForm points at the
        // open dialog only while that loop runs.
        QTimer::singleShot(50, [] {
            QVERIFY(PersonelSecimForm);
            QTest::keyClick(PersonelSecimForm, Qt::Key_Escape);
        });
        // Escape cancels: sec returns false, both outputs are left empty and the global pointer is
        // reset.
        QVERIFY(!TPersonelSecimForm::sec(nullptr, 0, &liste, &idler));
        QVERIFY(liste.isEmpty());
        QVERIFY(idler.isEmpty());
        QVERIFY(!PersonelSecimForm);

        QTimer::singleShot(50, [] {
            PersonelSecimForm->AraEdit->setText(QStringLiteral("1010"));
            PersonelSecimForm->TamamButon->click();
        });
        // With ListeTipi 1 the search for "1010" leaves only person 4, so the card list is "1010"
        // and the id list holds 4.
        QVERIFY(TPersonelSecimForm::sec(nullptr, 1, &liste, &idler));
        QCOMPARE(liste, QStringLiteral("1010"));
        QCOMPARE(idler, (QList<qint64>{4}));
        QVERIFY(!PersonelSecimForm);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test;
// the moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestPersonelSecim)
#include "tst_personelsecim.moc"
