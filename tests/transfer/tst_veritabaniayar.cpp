#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/DataUnit.h"
#include "transfer/VeritabaniAyarDeposu.h"
#include "transfer/VeritabaniAyarUnit.h"
#include "transfer/VeritabaniSecimUnit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

// The personnel-table link window and its chooser of databases, tables and columns.
class TestVeritabaniAyar : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    // Picks `ad` in the chooser that opens next; in mode 0 first connects on port `port`.
    void secimde(const QString &ad, int port = 0)
    {
        modalGelince([ad, port](QWidget *w) {
            auto *s = qobject_cast<TVeritabaniSecimForm *>(w);
            QVERIFY(s);
            if (port) {
                s->PortEdit->setText(QString::number(port));
                s->BaglanButon->click();
            }
            const auto bulunan = s->Liste->findItems(ad, Qt::MatchFixedString);
            if (bulunan.isEmpty())
                return s->reject();
            s->Liste->setCurrentItem(bulunan.first());
            s->SecButon->click();
        });
    }

private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }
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
            QVERIFY(s->BaglantiPanel->isVisibleTo(s));
            s->reject();
        });
        f.VeritabaniDegistirButon->click();
        QCOMPARE(m_mesajlar, QStringList{"Bağlantı Kurulamadı"});
        secimde(m_tdb->name(), m_tdb->settings().port);
        f.VeritabaniDegistirButon->click();
        QCOMPARE(f.Kopya().Database, m_tdb->name());
        f.KaydetButon->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(PersonelData.Tablo.toLower(), QString("puantajgruplari"));
        QCOMPARE(IniFile(iniDosyasi()).readString("PersonelData", "PersonelNoAlan"), QString("GrupAdi"));
    }
};

QTEST_MAIN(TestVeritabaniAyar)
#include "tst_veritabaniayar.moc"
