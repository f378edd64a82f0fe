// The reports screen's store: the scripts it lists from Raporlar and its sub-folders with the
// module switches, where a listed item's script is looked up, the save name rule, the users'
// mail addresses, the mail settings and the prepared message files.
#include "attendance/OtoMailDeposu.h"
#include "attendance/RaporDeposu.h"
#include "platform/files/ProgramFolder.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QByteArray betik(const QByteArray &baslik)
{
    return "<?php\n/*\n[Rapor]\n" + baslik + "\n*/\necho 'x';\n";
}

// "Genel: A, B | Hesap: C": the groups shown in order, each with its items.
QString gorunum(const RaporListesi &l)
{
    QStringList gruplar;
    for (RaporGrubu g : l.gruplar) {
        QStringList ogeler;
        for (const RaporOgesi &o : l.ogeler)
            if (o.grup == g)
                ogeler << o.baslik;
        gruplar << RaporDeposu::GrupAdi(g) + QStringLiteral(": ") + ogeler.join(QStringLiteral(", "));
    }
    return gruplar.join(QStringLiteral(" | "));
}

} // namespace

class tst_RaporDeposu : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        // The main folder holds a report of each kind; the sub-folders one each. The cafeteria
        // folder is spelled in lower case, as a user's copy may be.
        const QString r = m_program.filePath(QStringLiteral("Raporlar/"));
        QVERIFY(dosyaYaz(r + "Gunluk.php", betik("Baslik=Günlük Devam\nRaporTipi=1")));
        QVERIFY(dosyaYaz(r + "Aylik.php", betik("Baslik=Aylık Hesap\nRaporTipi=2")));
        QVERIFY(dosyaYaz(r + "Onbir.php", betik("RaporTipi=11")));
        QVERIFY(dosyaYaz(r + "Bes.php", betik("Baslik=Beşinci Tip\nRaporTipi=5")));
        QVERIFY(dosyaYaz(r + "Kapi.PHP", betik("RaporTipi=20")));
        QVERIFY(dosyaYaz(r + "Notlar.txt", "[Rapor]\nBaslik=Not\n"));
        QVERIFY(dosyaYaz(r + "Özel/Liste.php", betik("Baslik=Personel Listesi\nRaporTipi=2")));
        QVERIFY(dosyaYaz(r + "Test/Degisken.php", betik("Baslik=Değişkenler")));
        QVERIFY(dosyaYaz(r + "Access/Gecis.php", betik("Baslik=Geçişler")));
        QVERIFY(dosyaYaz(r + "yemekhane/Ogun.php", betik("Baslik=Öğünler")));

        ProgramFolder::setPath(m_program.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        QVERIFY2(
            m_db->runSql("insert into kullanicilar (id, Adi, MailAdres) values (11, 'zeynep', 'zeynep@firma.com.tr'), "
                         "(12, 'ali', ''), (13, 'bora', 'bora-firma.com.tr'), (14, 'ayse', 'ayse@firma.com.tr'), "
                         "(15, 'cem', null)",
                         &hata),
            qPrintable(hata));
    }

    void liste_data()
    {
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("yemekhane");
        QTest::addColumn<QString>("beklenen");
        // Tip 5 is listed nowhere; "Kapi.PHP" (tip 20) shows under Access even with the module
        // off; a sub-folder with scripts moves its group to the top, Yemekhane last and so first.
        QTest::newRow("modules off")
            << false << false
            << "RaporTestGrup: Değişkenler | GenelRaporGrup: Günlük Devam, Onbir | "
               "HesapRaporGrup: Aylık Hesap | OzelRaporGrup: Personel Listesi | AccessRaporGrup: Kapi";
        QTest::newRow("access on")
            << true << false
            << "AccessRaporGrup: Kapi, Geçişler | RaporTestGrup: Değişkenler | GenelRaporGrup: Günlük Devam, Onbir | "
               "HesapRaporGrup: Aylık Hesap | OzelRaporGrup: Personel Listesi";
        QTest::newRow("both on")
            << true << true
            << "YemekhaneRaporGrup: Öğünler | AccessRaporGrup: Kapi, Geçişler | RaporTestGrup: Değişkenler | "
               "GenelRaporGrup: Günlük Devam, Onbir | HesapRaporGrup: Aylık Hesap | OzelRaporGrup: Personel Listesi";
    }

    void liste()
    {
        QFETCH(bool, access);
        QFETCH(bool, yemekhane);
        QFETCH(QString, beklenen);
        const RaporListesi l = RaporDeposu::RaporlariListele(m_program.path(), access, yemekhane);
        QCOMPARE(gorunum(l), beklenen);
        // The tip-5 script is an item of no group.
        const auto bes = std::find_if(l.ogeler.cbegin(), l.ogeler.cend(),
                                      [](const RaporOgesi &o) { return o.baslik == QStringLiteral("Beşinci Tip"); });
        QVERIFY(bes != l.ogeler.cend());
        QCOMPARE(bes->grup, RaporGrubu::Yok);
    }

    // Running an item looks its script up by tag and hint: a main-folder script (also one
    // written ".PHP") is found again; a main-folder tip-20 script is looked for under Access.
    void dosyaYolu()
    {
        const RaporListesi l = RaporDeposu::RaporlariListele(m_program.path(), true, true);
        QStringList bulunan, bulunmayan;
        for (const RaporOgesi &o : l.ogeler) {
            const QString yol = RaporDeposu::RaporDosyasi(m_program.path(), o.etiket, o.ipucu);
            (QFileInfo::exists(yol) ? bulunan : bulunmayan) << o.ipucu;
        }
        QCOMPARE(bulunmayan, QStringList{QStringLiteral("Kapi")});
        QCOMPARE(bulunan.size(), 8);
        QCOMPARE(RaporDeposu::RaporDosyasi(m_program.path(), 20, QStringLiteral("Kapi")),
                 m_program.filePath(QStringLiteral("Raporlar/Access/Kapi.php")));
        QCOMPARE(RaporDeposu::RaporDosyasi(m_program.path(), 30, QStringLiteral("Ogun")),
                 m_program.filePath(QStringLiteral("Raporlar/yemekhane/Ogun.php")));
    }

    // A scan of a program folder without Raporlar lists nothing and shows the two fixed groups.
    void klasorYok()
    {
        QTemporaryDir bos;
        const RaporListesi l = RaporDeposu::RaporlariListele(bos.path(), true, true);
        QVERIFY(l.ogeler.isEmpty());
        QCOMPARE(l.gruplar, (QList<RaporGrubu>{RaporGrubu::Genel, RaporGrubu::Hesap}));
    }

    void kayitAdi_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<int>("filtre");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("Excel") << "/t/rapor" << 0 << "/t/rapor.xls";
        QTest::newRow("Excel, name already .xls") << "/t/rapor.xls" << 0 << "/t/rapor.xls.xls";
        QTest::newRow("Word") << "/t/rapor" << 1 << "/t/rapor.doc";
        QTest::newRow("HTML") << "/t/rapor.htm" << 2 << "/t/rapor.htm.htm";
        QTest::newRow("Diğer keeps the name") << "/t/rapor.txt" << 3 << "/t/rapor.txt";
    }

    void kayitAdi()
    {
        QFETCH(QString, yazilan);
        QFETCH(int, filtre);
        QFETCH(QString, beklenen);
        const QStringList filtreler = RaporDeposu::KayitFiltresi().split(QStringLiteral(";;"));
        QCOMPARE(filtreler.size(), 4);
        QCOMPARE(RaporDeposu::KayitDosyaAdi(yazilan, filtreler[filtre]), beklenen);
    }

    // The HTML goes to the file byte for byte, Turkish letters and CR LF lines included.
    void kaydet()
    {
        const QString html = QStringLiteral("<html><body><p>Ayşe Şahin — İşçi</p></body></html>\r\n");
        const QString yol = m_program.filePath(QStringLiteral("kayit.xls"));
        QString hata;
        QVERIFY2(RaporDeposu::HtmlKaydet(yol, html, &hata), qPrintable(hata));
        QCOMPARE(dosyaOku(yol), html.toUtf8());
        QVERIFY(!RaporDeposu::HtmlKaydet(m_program.filePath(QStringLiteral("yok/kayit.xls")), html, &hata));
        QVERIFY(hata.contains(QStringLiteral("yazılamadı")));
    }

    void adresler_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("serbest");
        QTest::addColumn<QStringList>("beklenen");
        // By name; empty, missing and @-less addresses are left out; the free address comes last.
        QTest::newRow("users and free") << "11;12;13;14;15"
                                        << "mudur@firma.com.tr"
                                        << QStringList{"ayse@firma.com.tr", "zeynep@firma.com.tr",
                                                       "mudur@firma.com.tr"};
        QTest::newRow("no user") << "Hiçbiri"
                                 << "mudur@firma.com.tr" << QStringList{"mudur@firma.com.tr"};
        QTest::newRow("nothing") << "Hiçbiri"
                                 << "   " << QStringList{};
        QTest::newRow("free address not split") << ""
                                                << "a@b.com; c@d.com" << QStringList{"a@b.com; c@d.com"};
        QTest::newRow("only numbers reach the query") << "14;0) or (1=1"
                                                      << "" << QStringList{"ayse@firma.com.tr"};
    }

    void adresler()
    {
        QFETCH(QString, liste);
        QFETCH(QString, serbest);
        QFETCH(QStringList, beklenen);
        QCOMPARE(RaporDeposu::MailAdresleri(m_db->db(), liste, serbest), beklenen);
    }

    void kullanicilar()
    {
        QList<RaporDeposu::Kullanici> l;
        QString hata;
        QVERIFY2(RaporDeposu::Kullanicilar(m_db->db(), &l, &hata), qPrintable(hata));
        QStringList adlar;
        for (const auto &k : l)
            adlar << QStringLiteral("%1 %2").arg(k.id).arg(k.adi);
        QVERIFY2(adlar.join(QLatin1Char(',')).endsWith(QLatin1String("11 zeynep,12 ali,13 bora,14 ayse,15 cem")),
                 qPrintable(adlar.join(QLatin1Char(','))));
        QCOMPARE(RaporDeposu::KullaniciListesiMetni({}), QStringLiteral("Hiçbiri"));
        QCOMPARE(RaporDeposu::KullaniciListesiMetni({14, 11}), QStringLiteral("14;11"));
    }

    void postaAyarlari()
    {
        const QString yol = m_program.filePath(QStringLiteral("Dosyalar/OtoMail.ini"));
        // Missing file: the defaults.
        MailAyarlari a = OtoMailDeposu::Oku(yol);
        QCOMPARE(a.port, QStringLiteral("587"));
        QCOMPARE(a.baslik, QStringLiteral("Tessaro Rapor"));
        QVERIFY(!OtoMailDeposu::SunucuVar(a));

        QVERIFY(dosyaYaz(yol, "[SMS]\r\nSMSAdres=x\r\n[mail]\r\nsmtp_server= posta.firma.com.tr \r\nSMTP_User=rapor\r\n"
                              "SMTP_Password=s3cret\r\nSMTP_Port=abc\r\nKimden=rapor@firma.com.tr\r\nSSL_Durum=1\r\n"
                              "SMTP_CAFile=Dosyalar\\firma-ca.pem\r\n"));
        QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
        a = OtoMailDeposu::Oku(yol);
        QVERIFY(OtoMailDeposu::SunucuVar(a));
        // A file that holds the password is made readable by its owner only.
        QCOMPARE(QFile::permissions(yol) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        const Net::SmtpSettings s = OtoMailDeposu::SmtpAyarlari(a);
        QCOMPARE(s.host, QStringLiteral("posta.firma.com.tr"));
        QCOMPARE(s.port, 25); // not a number
        QCOMPARE(s.user, QStringLiteral("rapor"));
        QCOMPARE(s.password, QStringLiteral("s3cret"));
        QVERIFY(s.implicitTls);
        QCOMPARE(s.caFile, m_program.filePath(QStringLiteral("Dosyalar/firma-ca.pem")));
        QCOMPARE(OtoMailDeposu::Port(QStringLiteral("465")), 465);
        QCOMPARE(OtoMailDeposu::Port(QString()), 25);
    }

    // Without a mail server each address gets a draft file of its own, readable by its owner.
    void hazirIleti()
    {
        MailAyarlari a;
        a.kimden = QStringLiteral("rapor@firma.com.tr");
        const RaporDeposu::RaporPostasi posta{RaporDeposu::PostaKonusu(QStringLiteral("Personel Devam Kontrol")),
                                              QStringLiteral("<p>Ayşe Şahin</p>")};
        QStringList dosyalar;
        QString hata;
        const QString klasor = m_program.filePath(QStringLiteral("posta"));
        QVERIFY2(RaporDeposu::HazirIletiYaz(klasor, a,
                                            {QStringLiteral("ayse@firma.com.tr"), QStringLiteral("ali@firma.com.tr")},
                                            posta, &dosyalar, &hata),
                 qPrintable(hata));
        QCOMPARE(dosyalar.size(), 2);
        const QByteArray ilk = dosyaOku(dosyalar[0]);
        QVERIFY(ilk.contains("\r\nTo: ayse@firma.com.tr\r\n"));
        QVERIFY(ilk.contains("\r\nX-Unsent: 1\r\n"));
        QVERIFY(ilk.contains("\r\nSubject: Personel Devam Kontrol Rapor\r\n"));
        QVERIFY(ilk.contains("Content-Type: text/html; charset=UTF-8"));
        QVERIFY(dosyaOku(dosyalar[1]).contains("\r\nTo: ali@firma.com.tr\r\n"));
        QCOMPARE(QFile::permissions(dosyalar[1]) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(tst_RaporDeposu)
#include "tst_rapordeposu.moc"
