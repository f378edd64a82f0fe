#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/PersonelEsitle.h"

#include <QtTest>

using namespace rl;

// "Personel Eşitle": terminal users from the main program's `personel` table and from a
// personnel table of another database.
class TestPersonelEsitle : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    tPersonelData varsayilanLink() { return PersonelVeriAyarlariniOku(iniDosyasi(), m_tdb->settings()); }
    QStringList kullanicilar()
    {
        return queryRows(db(),
                         "select PersonelNo, isim, KartNo, Yetki, Sifre, IzinDurum, Secim, GrupNo from cihaz_personel "
                         "order by PersonelNo",
                         "|");
    }

private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
        // Persons of the main program: two with a user already, one without, and three whose
        // number is empty, zero or not a number.
        QVERIFY(m_tdb->runSql("delete from personel"));
        QVERIFY(m_tdb->runSql(
            "insert into personel (KartNo, KartNo2, Adi, Soyadi) values "
            "('457', '9001', ' Ayşe ', 'Yılmaz '), ('458', '9002', '', 'O''Brien'), ('459', '9003', 'Can', NULL), "
            "('', '9004', 'Boş', 'Numara'), ('0', '9005', 'Sıfır', 'Numara'), ('abc', '9006', 'Harf', 'Numara')"));
    }
    void init()
    {
        QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, isim, KartNo, Yetki, Sifre, IzinDurum, Secim, "
                               "GrupNo) values (457, 'eski', '1234', 2, 55, 2, 1, 3), (458, 'x', '0', 0, 0, 1, 0, 1)"));
    }

    void varsayilanTablodan_data()
    {
        QTest::addColumn<bool>("isimler");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("kartlar");
        QTest::addColumn<bool>("kartKoru");
        QTest::addColumn<QStringList>("beklenen");
        const QString eski457 = "457|eski|1234|2|55|2|1|3", eski458 = "458|x|0|0|0|1|0|1";
        QTest::newRow("names only: cards stay, no user added")
            << true << false << false << false
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|0|0|0|1|0|1"};
        QTest::newRow("names, missing users added with the starting values")
            << true << true << false << false
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|0|0|0|1|0|1", "459|Can||0|0|1|0|1"};
        QTest::newRow("names and cards") << true << false << true << false
                                         << QStringList{"457|Ayşe Yılmaz|9001|2|55|2|1|3",
                                                        "458|O'Brien|9002|0|0|1|0|1"};
        QTest::newRow("a stored card above 0 kept, a zero one replaced")
            << true << false << true << true
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|9002|0|0|1|0|1"};
        QTest::newRow("cards only: names stay, an added user has no name")
            << false << true << true << false
            << QStringList{"457|eski|9001|2|55|2|1|3", "458|x|9002|0|0|1|0|1", "459||9003|0|0|1|0|1"};
        QTest::newRow("nothing copied: users stay, an added one is empty")
            << false << true << false << false << QStringList{eski457, eski458, "459|||0|0|1|0|1"};
    }
    void varsayilanTablodan()
    {
        QFETCH(bool, isimler);
        QFETCH(bool, ekle);
        QFETCH(bool, kartlar);
        QFETCH(bool, kartKoru);
        QFETCH(QStringList, beklenen);
        EsitleSecenekleri s{isimler, ekle, kartlar, kartKoru};
        EsitleSonucu sonuc;
        QString hata;
        QVERIFY2(PersonelEsitleMotoru(db(), varsayilanLink()).Esitle(s, &sonuc, &hata), qPrintable(hata));
        QCOMPARE(kullanicilar(), beklenen);
        // An added user's name and card are empty texts, not NULL.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel where isim is null or KartNo is null").toInt(),
                 0);
        QCOMPARE(sonuc.okunan, 6);
        QCOMPARE(sonuc.atlanan, 3);
    }

    // Another database with a table and columns of its own names; the users stay in the
    // transfer program's database.
    void digerVeritabanindan()
    {
        TestDatabase ikinci(TestDatabase::Empty, "ikinci");
        QVERIFY2(ikinci.isValid(), qPrintable(ikinci.error()));
        QVERIFY(ikinci.runSql("create table Calisanlar (SicilNo varchar(20), KartNumarasi varchar(20), "
                              "Adi varchar(30), Soyadi varchar(30))"));
        QVERIFY(ikinci.runSql("insert into Calisanlar values ('458', '7002', 'Deniz', 'Kaya'), "
                              "('600', '7600', 'Ali', 'Er'), ('x1', '7700', 'Yok', 'Sayılır')"));
        tPersonelData link = varsayilanLink();
        link.Database = ikinci.name();
        link.Tablo = "Calisanlar";
        link.PersonelNoAlan = "SicilNo";
        link.KartNoAlan = "KartNumarasi";
        QString hata;
        QVERIFY2(PersonelEsitleMotoru(db(), link).Esitle({true, true, true, false}, nullptr, &hata), qPrintable(hata));
        QCOMPARE(kullanicilar(), (QStringList{"457|eski|1234|2|55|2|1|3", "458|Deniz Kaya|7002|0|0|1|0|1",
                                              "600|Ali Er|7600|0|0|1|0|1"}));
    }

    // Names from the settings never change what the SQL does; a server that does not answer
    // gives the window's message. Neither changes a user.
    void reddedilenler_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("hataBaslangici");
        QTest::newRow("table with a quote") << "Tablo"
                                            << "personel` ; delete from cihaz_personel; --"
                                            << "Personel tablosu ayarlarındaki";
        QTest::newRow("number field with a blank") << "PersonelNoAlan"
                                                   << "KartNo, KartNo"
                                                   << "Personel tablosu";
        QTest::newRow("card field empty") << "KartNoAlan"
                                          << ""
                                          << "Personel tablosu";
        QTest::newRow("no server") << "Port"
                                   << "1"
                                   << "127.0.0.1 üzerindeki";
        QTest::newRow("no database") << "Database"
                                     << "yok_boyle_bir_veritabani"
                                     << "127.0.0.1 üzerindeki";
    }
    void reddedilenler()
    {
        QFETCH(QString, alan);
        QFETCH(QString, deger);
        QFETCH(QString, hataBaslangici);
        tPersonelData link = varsayilanLink();
        if (alan == "Tablo")
            link.Tablo = deger;
        else if (alan == "PersonelNoAlan")
            link.PersonelNoAlan = deger;
        else if (alan == "KartNoAlan")
            link.KartNoAlan = deger;
        else if (alan == "Port")
            link.Port = deger.toInt();
        else
            link.Database = deger;
        const QStringList once = kullanicilar();
        QString hata;
        QVERIFY(!PersonelEsitleMotoru(db(), link).Esitle({true, true, true, false}, nullptr, &hata));
        QVERIFY2(hata.startsWith(hataBaslangici), qPrintable(hata));
        if (hataBaslangici.endsWith("üzerindeki"))
            QVERIFY2(hata.endsWith(" veritabanına bağlantı kurulamadı."), qPrintable(hata));
        QCOMPARE(kullanicilar(), once);
    }

    // A stop before the first batch writes nothing.
    void durdurulunca()
    {
        std::atomic<bool> dur{true};
        QString hata;
        QVERIFY(PersonelEsitleMotoru(db(), varsayilanLink()).Esitle({true, true, true, false}, nullptr, &hata, &dur));
        QCOMPARE(kullanicilar(), (QStringList{"457|eski|1234|2|55|2|1|3", "458|x|0|0|0|1|0|1"}));
    }
};

QTEST_GUILESS_MAIN(TestPersonelEsitle)
#include "tst_personelesitle.moc"
