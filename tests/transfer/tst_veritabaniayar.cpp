#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/BaglantiDenemesi.h"
#include "transfer/DataUnit.h"
#include "transfer/VeritabaniAyarDeposu.h"
#include "transfer/VeritabaniAyarUnit.h"
#include "transfer/VeritabaniSecimUnit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rl;

// The personnel-table link window and its chooser of databases, tables and columns.
class TestVeritabaniAyar : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    // A server that takes connections and never says a word; going away it drops them.
    std::unique_ptr<QTcpServer> m_sessiz;

    // Picks `ad` in the chooser that opens next, once its list is read; in mode 0 it first
    // connects on port `port`. `sonra` may change the chooser just before "Seç ve Kapat".
    void secimde(const QString &ad, int port = 0, std::function<void(TVeritabaniSecimForm *)> sonra = {})
    {
        modalGelince([ad, port, sonra](QWidget *w) {
            auto *s = qobject_cast<TVeritabaniSecimForm *>(w);
            QVERIFY(s);
            if (port) {
                s->PortEdit->setText(QString::number(port));
                s->BaglanButon->click();
            }
            QTRY_VERIFY(!s->BaglantiDurumu->suruyor());
            const auto bulunan = s->Liste->findItems(ad, Qt::MatchFixedString);
            if (bulunan.isEmpty())
                return s->reject();
            s->Liste->setCurrentItem(bulunan.first());
            if (sonra)
                sonra(s);
            s->SecButon->click();
        });
    }

    enum Yer { Sunucular, Tablolar, Alanlar, BaglantiDenetimi };

private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }
    void cleanup() { m_sessiz.reset(); }
    void init()
    {
        m_mesajlar.clear();
        QFile::remove(iniDosyasi());
        PersonelData = PersonelVeriAyarlariniOku(iniDosyasi(), m_tdb->settings());
    }

    void listeler_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<bool>("tamam");
        QTest::addColumn<QString>("icerir");
        QTest::newRow("databases") << int(SunucuSecimi) << "" << true << m_tdb->name();
        QTest::newRow("tables") << int(TabloSecimi) << "" << true << "personel";
        QTest::newRow("columns") << int(AlanSecimi) << "personel" << true << "KartNo2";
        QTest::newRow("a table name that is not plain") << int(AlanSecimi) << "personel`; drop table x" << false << "";
    }
    void listeler()
    {
        QFETCH(int, mod);
        QFETCH(QString, tablo);
        QFETCH(bool, tamam);
        QFETCH(QString, icerir);
        QStringList liste;
        QCOMPARE(VeritabaniAyarDeposu::Listele(m_tdb->settings(), mod, tablo, &liste), tamam);
        if (tamam)
            QVERIFY2(liste.contains(icerir, Qt::CaseInsensitive), qPrintable(liste.join(',')));
        else
            QVERIFY(liste.isEmpty());
    }

    // The link is written, read back the same, and the file is its owner's only.
    void kaydet()
    {
        tPersonelData p = PersonelData;
        p.Tablo = "Calisanlar";
        p.PersonelNoAlan = "SicilNo";
        p.Port = 3307;
        QVERIFY(VeritabaniAyarDeposu::Kaydet(iniDosyasi(), p));
        const tPersonelData okunan = PersonelVeriAyarlariniOku(iniDosyasi(), DbSettings());
        QCOMPARE(okunan.Tablo, QString("Calisanlar"));
        QCOMPARE(okunan.PersonelNoAlan, QString("SicilNo"));
        QCOMPARE(okunan.KartNoAlan, QString("KartNo2"));
        QCOMPARE(okunan.Port, 3307);
        QCOMPARE(okunan.Password, p.Password);
        QCOMPARE(QFileInfo(iniDosyasi()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        p.KartNoAlan = "Kart No";
        QString hata;
        QVERIFY(!VeritabaniAyarDeposu::Kaydet(iniDosyasi(), p, &hata));
        QVERIFY(hata.contains("Kart No"));
    }

    // The window: a table and a column chosen in the chooser, then saved.
    void pencere()
    {
        TVeritabaniAyarForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.VeritabaniEdit->text(), m_tdb->name() + "@" + m_tdb->settings().host);
        QCOMPARE(f.TabloEdit->text(), QString("Personel"));
        secimde("puantajgruplari");
        f.TabloDegistirButon->click();
        QCOMPARE(f.TabloEdit->text().toLower(), QString("puantajgruplari"));
        secimde("GrupAdi");
        f.PersonelNoDegistirButon->click();
        QCOMPARE(f.PersonelNoAlanEdit->text(), QString("GrupAdi"));
        // A server that does not answer: said so in server mode, the link unchanged.
        modalGelince([](QWidget *w) {
            auto *s = qobject_cast<TVeritabaniSecimForm *>(w);
            s->PortEdit->setText("1");
            s->BaglanButon->click();
            QTRY_VERIFY(!s->BaglantiDurumu->suruyor());
            QVERIFY(s->BaglantiPanel->isVisibleTo(s));
            QVERIFY(!s->IptalButon->isVisibleTo(s));
            s->reject();
        });
        f.VeritabaniDegistirButon->click();
        QCOMPARE(m_mesajlar, QStringList{"Bağlantı Kurulamadı"});
        // A chosen database that does not open: the server's reason, the link unchanged.
        m_mesajlar.clear();
        secimde(m_tdb->name(), m_tdb->settings().port, [](TVeritabaniSecimForm *s) {
            s->Liste->addItem("olmayan_veritabani");
            s->Liste->setCurrentRow(s->Liste->count() - 1);
        });
        f.VeritabaniDegistirButon->click();
        QTRY_VERIFY(!f.BaglantiDurumu->suruyor());
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar.first().startsWith("Veritabanı bulunamadı."), qPrintable(m_mesajlar.first()));
        QCOMPARE(f.Kopya().Database, m_tdb->name());
        QCOMPARE(f.VeritabaniEdit->text(), m_tdb->name() + "@" + m_tdb->settings().host);
        m_mesajlar.clear();
        secimde(m_tdb->name(), m_tdb->settings().port);
        f.VeritabaniDegistirButon->click();
        QTRY_VERIFY(!f.BaglantiDurumu->suruyor());
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(f.Kopya().Database, m_tdb->name());
        QCOMPARE(f.Kopya().Port, m_tdb->settings().port);
        f.KaydetButon->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(PersonelData.Tablo.toLower(), QString("puantajgruplari"));
        QCOMPARE(IniFile(iniDosyasi()).readString("PersonelData", "PersonelNoAlan"), QString("GrupAdi"));
    }

    // A server that takes the connection and never answers holds neither window: while it
    // connects the window says so and stays responsive; "İptal" (or Escape) lets go of the
    // attempt at once, with no message and nothing changed, and the worker ends by itself once
    // the server goes away.
    void sessizSunucu_data()
    {
        QTest::addColumn<int>("yer");
        QTest::addColumn<bool>("escape");
        QTest::newRow("chooser, databases: İptal") << int(Sunucular) << false;
        QTest::newRow("chooser, databases: Escape") << int(Sunucular) << true;
        QTest::newRow("chooser, tables: İptal") << int(Tablolar) << false;
        QTest::newRow("chooser, columns: Escape") << int(Alanlar) << true;
        QTest::newRow("link, database check: İptal") << int(BaglantiDenetimi) << false;
        QTest::newRow("link, database check: Escape") << int(BaglantiDenetimi) << true;
    }
    void sessizSunucu()
    {
        QFETCH(int, yer);
        QFETCH(bool, escape);
        m_sessiz = std::make_unique<QTcpServer>();
        QVERIFY(m_sessiz->listen(QHostAddress::LocalHost));
        const int port = m_sessiz->serverPort();
        DbSettings sessiz = m_tdb->settings();
        sessiz.host = "127.0.0.1";
        sessiz.port = port;

        TVeritabaniSecimForm secim;
        TVeritabaniAyarForm link;
        FormBase *pencere = &secim;
        TBaglantiDenemesi *durum = secim.BaglantiDurumu;
        QWidget *bekleyen = secim.BaglantiPanel; // disabled while it connects
        if (yer == BaglantiDenetimi) {
            pencere = &link;
            durum = link.BaglantiDurumu;
            bekleyen = link.KaydetButon;
            link.show();
            QVERIFY(QTest::qWaitForWindowExposed(&link));
            // The server falls silent between the choice and the check.
            secimde(m_tdb->name(), m_tdb->settings().port,
                    [port](TVeritabaniSecimForm *s) { s->Baglanti.port = port; });
            link.VeritabaniDegistirButon->click();
        } else {
            secim.VeritabaniSecimModu = yer == Sunucular ? SunucuSecimi : yer == Tablolar ? TabloSecimi : AlanSecimi;
            secim.Baglanti = sessiz;
            secim.SecilenTablo = "personel";
            secim.show();
            QVERIFY(QTest::qWaitForWindowExposed(&secim));
            if (yer == Sunucular)
                secim.BaglanButon->click();
            else
                bekleyen = secim.Liste;
        }

        // Back from the click while the attempt goes on: the window shows it and keeps working.
        QVERIFY(durum->suruyor());
        QVERIFY(durum->isVisibleTo(pencere));
        QVERIFY2(durum->DurumLabel->text().contains(QString::number(port)), qPrintable(durum->DurumLabel->text()));
        QVERIFY(!bekleyen->isEnabled());
        QVERIFY(pencere->findChild<QPushButton *>("IptalButon")->isVisibleTo(pencere));
        QVERIFY(pencere->findChild<QPushButton *>("IptalButon")->isEnabled());
        int tik = 0;
        QTimer saat;
        connect(&saat, &QTimer::timeout, this, [&] { ++tik; });
        saat.start(5);
        QTRY_VERIFY(tik >= 5);
        QVERIFY(durum->suruyor());
        if (!escape)
            QVERIFY(!saveScreenshot(pencere, QString("Rosterlink_%1_Baglaniyor%2").arg(pencere->objectName()).arg(yer))
                         .isEmpty());
        QPointer<BackgroundRunner> isci = durum->calistirici();
        QVERIFY(isci);

        if (escape)
            QTest::keyClick(pencere, Qt::Key_Escape);
        else
            pencere->findChild<QPushButton *>("IptalButon")->click();
        QVERIFY(!durum->suruyor());
        QVERIFY(!durum->isVisibleTo(pencere));
        // Only the server mode of the chooser and the link window have something to go back to.
        const bool kalir = !escape && (yer == Sunucular || yer == BaglantiDenetimi);
        QCOMPARE(pencere->isVisible(), kalir);
        if (!kalir)
            QCOMPARE(pencere->result(), int(QDialog::Rejected));
        if (kalir)
            QVERIFY(bekleyen->isEnabled());
        if (kalir && yer == Sunucular) {
            QVERIFY(secim.BaglantiPanel->isVisibleTo(&secim));
            QVERIFY(!secim.IptalButon->isVisibleTo(&secim));
        }

        m_sessiz.reset();
        QTRY_VERIFY(isci.isNull());
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join('|')));
        QCOMPARE(secim.Liste->count(), 0);
        if (yer == BaglantiDenetimi) {
            QCOMPARE(link.Kopya().Port, m_tdb->settings().port);
            QCOMPARE(link.VeritabaniEdit->text(), m_tdb->name() + "@" + m_tdb->settings().host);
        }
    }
};

QTEST_MAIN(TestVeritabaniAyar)
#include "tst_veritabaniayar.moc"
