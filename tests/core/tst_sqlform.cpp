#include "core/SQLUnit.h"
#include "core/VeritabaniSecimUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// The captions a grid shows, in on-screen order.
QStringList basliklar(DataGrid *g)
{
    QStringList b;
    for (int c : g->shownColumns())
        b << g->proxy()->headerData(c, Qt::Horizontal).toString();
    return b;
}

// The texts of a shown column.
QStringList sutun(DataGrid *g, int sira)
{
    QStringList s;
    const int c = g->shownColumns().value(sira);
    for (int r = 0; r < g->shownRowCount(); ++r)
        s << g->proxy()->index(r, c).data().toString();
    return s;
}

} // namespace

class TestSqlForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestDatabase> m_diger;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    QList<DosyaSecimi::Istek> m_istekler;
    QStringList m_cevaplar; // the file picker's answers, in order ("" cancels)
    QString m_filtreCevabi;

    std::unique_ptr<TSQLForm> yeniForm()
    {
        auto f = std::make_unique<TSQLForm>();
        f->kaynakBaglanti = m_db->connectionName();
        f->show();
        return f;
    }
    // Runs the text as the user does and waits for its end (it runs on the console's worker).
    static void calistir(TSQLForm &f, const QString &sql, const QString &alanlar = QString())
    {
        f.SQLMemo->setPlainText(sql);
        f.AlanIsimleriEdit->setText(alanlar);
        QTest::mouseClick(f.CalistirButon, Qt::LeftButton);
        QVERIFY(f.sorguIsleyici()->wait(30000));
    }
    static void tabloAc(TSQLForm &f, const QString &tablo)
    {
        const int r = f.depo().TabloListesi().locate(f.depo().TabloListesiAlani(), tablo);
        QVERIFY(r >= 0);
        QTableView *v = f.TabloGrid->view();
        const QModelIndex i = v->model()->index(r, f.TabloGrid->shownColumns().first());
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_diger = std::make_unique<TestDatabase>(TestDatabase::Empty, QStringLiteral("diger"));
        QVERIFY2(m_diger->isValid(), qPrintable(m_diger->error()));
        for (const char *s :
             {"create table kisiler (ID int primary key, Adi varchar(20), Yas int)",
              "insert into kisiler values (1, 'Ayşe', 30), (2, 'İsmail', 41), (3, 'Ufuk', 25)",
              "create table izinler (ID int primary key, KisiID int, Gun int)",
              "insert into izinler values (10, 1, 2), (11, 2, 5)", "create table gunluk (Tarih date, Notu varchar(10))",
              "insert into gunluk values ('2024-01-02', 'a')"})
            QVERIFY(Db::exec(m_db->db(), QString::fromUtf8(s)));
        QVERIFY(Db::exec(m_diger->db(), QStringLiteral("create table baska (a int)")));
        ProgramFolder::setPath(m_dir.path());
        QDir().mkpath(m_dir.filePath(QStringLiteral("Dosyalar")));
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return i.dugmeler.contains(Mesaj::Evet) ? Mesaj::Evet : Mesaj::Tamam;
        });
        DosyaSecimi::setInterceptor([this](const DosyaSecimi::Istek &i) {
            m_istekler << i;
            return DosyaSecimi::Sonuc{{m_cevaplar.isEmpty() ? QString() : m_cevaplar.takeFirst()}, m_filtreCevabi};
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        DosyaSecimi::setInterceptor({});
    }
    void init()
    {
        m_mesajlar.clear();
        m_istekler.clear();
        m_cevaplar.clear();
        m_filtreCevabi.clear();
    }

    // On show the console copies the program's connection and lists its tables; the buttons
    // follow the tabs.
    void showAndButtons()
    {
        auto f = yeniForm();
        QCOMPARE(f->VeritabaniEdit->text(), m_db->name());
        // The test database's long name shows from its start, the whole of it in the tooltip.
        QCOMPARE(f->VeritabaniEdit->cursorPosition(), 0);
        QCOMPARE(f->VeritabaniEdit->toolTip(), m_db->name());
        QCOMPARE(sutun(f->TabloGrid, 0), (QStringList{"gunluk", "izinler", "kisiler"}));
        QCOMPARE(f->AnaSayfalar->currentWidget(), f->SorguTab);
        QCOMPARE(f->SorguSayfalar->currentWidget(), f->SorguSubTab);
        auto acik = [&](std::initializer_list<QPushButton *> l) {
            QStringList s;
            for (QPushButton *b : l)
                if (b->isEnabled())
                    s << b->objectName();
            return s;
        };
        const auto hepsi = {f->KaydetButon, f->CalistirButon, f->AcButon,  f->ExcelButon,
                            f->HtmlButon,   f->TextButon,     f->XMLButon, f->VeritabaniButon};
        QCOMPARE(acik(hepsi), (QStringList{"KaydetButon", "CalistirButon", "AcButon", "VeritabaniButon"}));
        f->SorguSayfalar->setCurrentWidget(f->SonucSubTab);
        QCOMPARE(acik(hepsi).size(), 8);
        f->AnaSayfalar->setCurrentWidget(f->TabloTab);
        f->TabloSayfalar->setCurrentWidget(f->AlanlarSubTab);
        QCOMPARE(acik(hepsi), QStringList{"VeritabaniButon"});
        f->TabloSayfalar->setCurrentWidget(f->VerilerSubTab);
        QCOMPARE(acik(hepsi), (QStringList{"ExcelButon", "HtmlButon", "TextButon", "XMLButon", "VeritabaniButon"}));
    }

    // A query shows its rows under the captions of the field-names box; a statement hides the
    // grid and tells the rows affected; a failure keeps the previous result.
    void queriesAndStatements()
    {
        auto f = yeniForm();
        calistir(*f, QStringLiteral("  select ID, Adi, Yas from kisiler order by ID"), QStringLiteral("Sıra,Ad"));
        QCOMPARE(f->SorguSayfalar->currentWidget(), f->SonucSubTab);
        QVERIFY(f->SonucGrid->isVisible());
        QCOMPARE(basliklar(f->SonucGrid), (QStringList{"Sıra", "Ad", "Yas"}));
        QCOMPARE(sutun(f->SonucGrid, 1), (QStringList{"Ayşe", "İsmail", "Ufuk"}));
        QCOMPARE(f->HataMemo->toPlainText(), QStringLiteral("3 adet kayıt listelendi"));
        saveScreenshot(f.get(), QStringLiteral("SQLForm"));

        calistir(*f, QStringLiteral("select * from yok"));
        QVERIFY(f->HataMemo->toPlainText().contains(QStringLiteral("yok")));
        QCOMPARE(sutun(f->SonucGrid, 1), (QStringList{"Ayşe", "İsmail", "Ufuk"}));

        calistir(*f, QStringLiteral("update kisiler set Yas = Yas + 1 where ID > 1"));
        QVERIFY(!f->SonucGrid->isVisible());
        QCOMPARE(f->HataMemo->toPlainText(), QStringLiteral("2 adet kayıt işlem gördü"));
        calistir(*f, QStringLiteral("update kisiler set Yas = 1 where ID = 99"));
        QCOMPARE(f->HataMemo->toPlainText(), QStringLiteral("0 adet kayıt işlem gördü"));
        calistir(*f, QStringLiteral("delete from yok"));
        QVERIFY(f->HataMemo->toPlainText().startsWith(QStringLiteral("SQL Sorgu Hatası: ")));

        // F9 in the SQL text runs it too; a blank text does nothing.
        f->SorguSayfalar->setCurrentWidget(f->SorguSubTab);
        f->SQLMemo->setPlainText(QStringLiteral("select 1 as bir"));
        f->AlanIsimleriEdit->clear();
        QTest::keyClick(f->SQLMemo, Qt::Key_F9);
        QVERIFY(f->sorguIsleyici()->wait(30000));
        QCOMPARE(basliklar(f->SonucGrid), QStringList{"bir"});
        f->SQLMemo->setPlainText(QStringLiteral("   "));
        QTest::keyClick(f->AlanIsimleriEdit, Qt::Key_F9);
        QVERIFY(f->HataMemo->toPlainText().isEmpty());
        QCOMPARE(basliklar(f->SonucGrid), QStringList{"bir"});
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The typed text runs in one session of the console's own: what one run sets holds for the
    // next, and a transaction begun in one run is still open in the next.
    void sessionHolds()
    {
        auto f = yeniForm();
        const QStringList yas = queryRows(m_db->db(), QStringLiteral("select Yas from kisiler where ID = 3"));
        calistir(*f, QStringLiteral("set @sayi = 41"));
        calistir(*f, QStringLiteral("start transaction"));
        calistir(*f, QStringLiteral("update kisiler set Yas = 99 where ID = 3"));
        calistir(*f, QStringLiteral("select @sayi + 1 as sayi, Yas from kisiler where ID = 3"));
        QCOMPARE(sutun(f->SonucGrid, 0), QStringList{"42"});
        QCOMPARE(sutun(f->SonucGrid, 1), QStringList{"99"});
        // Not committed: the program's own connection still reads the old age.
        QCOMPARE(queryRows(m_db->db(), QStringLiteral("select Yas from kisiler where ID = 3")), yas);
        calistir(*f, QStringLiteral("rollback"));
        QCOMPARE(f->HataMemo->toPlainText(), QStringLiteral("0 adet kayıt işlem gördü"));
    }

    // A long statement keeps the window alive: "Çalıştır" becomes "İptal", the text and the other
    // commands wait, and İptal ends the statement on the server; the window is usable again.
    void longStatementAndCancel()
    {
        auto f = yeniForm();
        calistir(*f, QStringLiteral("select ID, Adi from kisiler order by ID"), QStringLiteral("No,Ad"));
        f->SQLMemo->setPlainText(QStringLiteral("select count(*) as n from seq_1_to_1000000 a join seq_1_to_1000000 b on a.seq + b.seq = 3 * b.seq"));
        f->AlanIsimleriEdit->clear();
        QTest::mouseClick(f->CalistirButon, Qt::LeftButton);
        QVERIFY(f->sorguIsleyici()->isRunning());
        QCOMPARE(f->CalistirButon->text(), QStringLiteral("İptal"));
        QVERIFY(f->CalistirButon->isEnabled());
        QVERIFY(!f->SQLMemo->isEnabled());
        QVERIFY(!f->KaydetButon->isEnabled() && !f->VeritabaniButon->isEnabled() && !f->ExcelButon->isEnabled());
        QCOMPARE(f->HataMemo->toPlainText(), QStringLiteral("Sorgu çalışıyor..."));
        // The window answers meanwhile, and the previous result stays on show.
        QTest::qWait(300);
        QCOMPARE(sutun(f->SonucGrid, 1), (QStringList{"Ayşe", "İsmail", "Ufuk"}));
        saveScreenshot(f.get(), QStringLiteral("SQLForm_uzunSorgu"));

        QTest::mouseClick(f->CalistirButon, Qt::LeftButton); // İptal
        QVERIFY(f->sorguIsleyici()->wait(30000));
        QVERIFY2(f->HataMemo->toPlainText().startsWith(QStringLiteral("Sorgu iptal edildi")),
                 qPrintable(f->HataMemo->toPlainText()));
        QCOMPARE(f->CalistirButon->text(), QStringLiteral("Çalıştır"));
        QVERIFY(f->SQLMemo->isEnabled() && f->KaydetButon->isEnabled() && f->VeritabaniButon->isEnabled());
        // The killed statement may still show in the server's process list a moment after the
        // console has its answer (seen once in a full test run on a busy machine).
        QTRY_COMPARE_WITH_TIMEOUT(Db::scalar(m_db->db(),
                                             QStringLiteral("select count(*) from information_schema.processlist where "
                                                            "info like '%seq_1_to_1000000 b%' and id <> "
                                                            "connection_id() and db = database()"))
                                      .toInt(),
                                  0, 5000);
        saveScreenshot(f.get(), QStringLiteral("SQLForm_iptal"));
        calistir(*f, QStringLiteral("select count(*) as sayi from kisiler"));
        QCOMPARE(sutun(f->SonucGrid, 0), QStringList{"3"});
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Closing the window during a long statement asks; "Evet" ends it on the server and closes.
    void closeDuringAStatement()
    {
        auto f = yeniForm();
        f->SQLMemo->setPlainText(QStringLiteral("set @n = (select count(*) from seq_1_to_1000000 a join seq_1_to_1000000 b on a.seq + b.seq = 3 * b.seq)"));
        QTest::mouseClick(f->CalistirButon, Qt::LeftButton);
        QVERIFY(f->sorguIsleyici()->isRunning());
        f->reject();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Sorgu sürüyor. Durdurulsun mu?"));
        QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), 30000);
        QVERIFY(!f->sorguIsleyici()->isRunning());
    }

    // A join's two ID columns both show, each under its own caption.
    void repeatedFieldNames()
    {
        auto f = yeniForm();
        calistir(*f,
                 QStringLiteral("select k.ID, i.ID, i.Gun from kisiler k join izinler i on i.KisiID = k.ID "
                                "order by i.ID"),
                 QStringLiteral("Kişi,İzin"));
        QCOMPARE(basliklar(f->SonucGrid), (QStringList{"Kişi", "İzin", "Gun"}));
        QCOMPARE(sutun(f->SonucGrid, 0), (QStringList{"1", "2"}));
        QCOMPARE(sutun(f->SonucGrid, 1), (QStringList{"10", "11"}));
    }

    // A double click on a table shows its columns and rows; rows of a keyed table are edited in
    // place, those of a table without a key only read.
    void tableRows()
    {
        auto f = yeniForm();
        tabloAc(*f, QStringLiteral("kisiler"));
        QCOMPARE(f->AnaSayfalar->currentWidget(), f->TabloTab);
        QCOMPARE(f->TabloSayfalar->currentWidget(), f->VerilerSubTab);
        QCOMPARE(basliklar(f->AlanGrid), SQLDeposu::AlanListesiBasliklari());
        QCOMPARE(sutun(f->AlanGrid, 0), (QStringList{"ID", "Adi", "Yas"}));
        QCOMPARE(basliklar(f->VeriGrid), (QStringList{"ID", "Adi", "Yas"}));
        QVERIFY(!f->VeriGrid->isFilterRowVisible());
        saveScreenshot(f.get(), QStringLiteral("SQLForm_tablo"));

        QAbstractItemModel *m = f->VeriGrid->view()->model();
        const int yas = f->VeriGrid->shownColumns().at(2);
        f->VeriGrid->view()->setCurrentIndex(m->index(1, yas));
        QVERIFY(m->setData(m->index(1, yas), 52));
        QVERIFY(f->VeriNavigator->kaydet());
        QCOMPARE(queryRows(m_db->db(), QStringLiteral("select Yas from kisiler where ID = 2")), QStringList{"52"});

        tabloAc(*f, QStringLiteral("gunluk"));
        QCOMPARE(sutun(f->VeriGrid, 1), QStringList{"a"});
        QVERIFY(!(f->VeriGrid->view()->model()->flags(f->VeriGrid->view()->model()->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // "Kaydet" adds the extension of the chosen filter (also to a name that has it), "Aç" loads
    // a text; both start in Dosyalar.
    void saveAndOpen()
    {
        auto f = yeniForm();
        f->SQLMemo->setPlainText(QStringLiteral("select * from kisiler -- ş"));
        const QString ad = m_dir.filePath(QStringLiteral("Dosyalar/sorgu.sql"));
        m_cevaplar = {ad};
        m_filtreCevabi = QStringLiteral("SQL Kodu (*.sql)");
        QTest::mouseClick(f->KaydetButon, Qt::LeftButton);
        QCOMPARE(m_istekler.size(), 1);
        QCOMPARE(m_istekler[0].tur, DosyaSecimi::Kaydet);
        QCOMPARE(QDir(m_istekler[0].klasor), QDir(m_dir.filePath(QStringLiteral("Dosyalar"))));
        QCOMPARE(dosyaOku(ad + QStringLiteral(".sql")), QByteArray("select * from kisiler -- ş"));

        f->SQLMemo->clear();
        m_cevaplar = {ad + QStringLiteral(".sql")};
        QTest::mouseClick(f->AcButon, Qt::LeftButton);
        QCOMPARE(m_istekler.last().tur, DosyaSecimi::Ac);
        QCOMPARE(f->SQLMemo->toPlainText(), QStringLiteral("select * from kisiler -- ş"));
    }

    // Each export writes the grid as it shows it, under the captions, with the kind's extension;
    // an empty grid exports nothing.
    void exports_data()
    {
        QTest::addColumn<QString>("dugme");
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QByteArray>("icerik");
        QTest::newRow("Text") << "TextButon"
                              << "liste.txt" << QByteArray("Sıra\tAd\n1\tAyşe\n2\tİsmail\n3\tUfuk\n");
        QTest::newRow("Html") << "HtmlButon"
                              << "liste.html" << QByteArray("<th>Sıra</th>");
        QTest::newRow("XML") << "XMLButon"
                             << "liste.xml" << QByteArray("İsmail");
        QTest::newRow("Excel") << "ExcelButon"
                               << "liste.xlsx" << QByteArray("PK");
    }
    void exports()
    {
        QFETCH(QString, dugme);
        QFETCH(QString, dosya);
        QFETCH(QByteArray, icerik);
        auto f = yeniForm();
        calistir(*f, QStringLiteral("select ID, Adi from kisiler order by ID"), QStringLiteral("Sıra,Ad"));
        auto *b = f->findChild<QPushButton *>(dugme);
        m_cevaplar = {m_dir.filePath(QStringLiteral("liste"))};
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_istekler.size(), 1);
        const QByteArray yazilan = dosyaOku(m_dir.filePath(dosya)).replace("\r\n", "\n");
        QVERIFY2(yazilan.contains(icerik), yazilan.left(200).constData());

        calistir(*f, QStringLiteral("select ID from kisiler where ID < 0"));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_istekler.size(), 1);
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The console on the demo database, for the screenshots.
    void demoScreens()
    {
        TestDatabase demo(TestDatabase::InitialOnly, QStringLiteral("demo"));
        QString h;
        QVERIFY2(demo.runScript(sourcePath(QStringLiteral("data/demo.sql")), &h), qPrintable(h));
        TSQLForm f;
        f.kaynakBaglanti = demo.connectionName();
        f.show();
        f.SQLMemo->setPlainText(
            QStringLiteral("select KartNo, Adi, Soyadi, GirisTarihi\nfrom personel\norder by KartNo"));
        f.AlanIsimleriEdit->setText(QStringLiteral("Kart No,Adı,Soyadı"));
        saveScreenshot(&f, QStringLiteral("SQLForm_sorgu"));
        QTest::mouseClick(f.CalistirButon, Qt::LeftButton);
        QVERIFY(f.sorguIsleyici()->wait(30000));
        QVERIFY2(f.HataMemo->toPlainText().endsWith(QStringLiteral("adet kayıt listelendi")),
                 qPrintable(f.HataMemo->toPlainText()));
        saveScreenshot(&f, QStringLiteral("SQLForm_demo"));
        tabloAc(f, QStringLiteral("hareketler"));
        saveScreenshot(&f, QStringLiteral("SQLForm_hareketler"));
    }

    // "Veritabanı" points the console at the chosen database.
    void chooseAnotherDatabase()
    {
        auto f = yeniForm();
        bool secildi = false;
        QTimer::singleShot(0, this, [&] {
            auto *s = qobject_cast<TVeritabaniSecimForm *>(QApplication::activeModalWidget());
            QVERIFY(s);
            // The fields start from the console's own server, not a built-in one.
            const DbSettings kendi = m_db->settings();
            QCOMPARE(s->SunucuEdit->text(), kendi.host);
            QCOMPARE(s->KullaniciEdit->text(), kendi.user);
            QCOMPARE(s->ParolaEdit->text(), kendi.password);
            QCOMPARE(s->PortEdit->text(), QString::number(kendi.port));
            const DbSettings a = m_diger->settings();
            s->SunucuEdit->setText(a.host);
            s->KullaniciEdit->setText(a.user);
            s->ParolaEdit->setText(a.password);
            s->PortEdit->setText(QString::number(a.port));
            QSignalSpy bitti(s, &TVeritabaniSecimForm::baglantiBitti);
            QTest::mouseClick(s->BaglanButon, Qt::LeftButton);
            QVERIFY(bitti.wait(30000));
            const auto bulunan = s->VeritabaniListe->findItems(m_diger->name(), Qt::MatchExactly);
            QCOMPARE(bulunan.size(), 1);
            s->VeritabaniListe->setCurrentItem(bulunan.first());
            QTest::mouseClick(s->SecButon, Qt::LeftButton);
            secildi = true;
        });
        QTest::mouseClick(f->VeritabaniButon, Qt::LeftButton);
        QVERIFY(secildi);
        QCOMPARE(f->VeritabaniEdit->text(), m_diger->name());
        QCOMPARE(f->VeritabaniEdit->cursorPosition(), 0);
        QCOMPARE(f->VeritabaniEdit->toolTip(), m_diger->name());
        QCOMPARE(sutun(f->TabloGrid, 0), QStringList{"baska"});
    }
};

QTEST_MAIN(TestSqlForm)
#include "tst_sqlform.moc"
