// The Excel import of money entries without a window: its settings file, reading a sheet into
// heading and entry rows (ten empty rows end the entries, nine do not), and the import of the
// .xlsx and .xls fixtures: dates from the file or the screen, Turkish decimal commas, a card with
// leading zeros, an empty card, a malicious card text, group rights, "Mevcut Kayıtları Sil", and
// every row passed over reported with its reason.
#include "core/ExcelAvansDeposu.h"
#include "platform/files/ProgramFolder.h"
#include "tests/support/Dosya.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ExcelAvansDeposu;

class TestExcelAvans : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
    QString m_xlsx;

    bool sql(const QString &s) { return Db::exec(m_db->db(), s); }
    // Rows as text, decimals as the server writes them ("2000.00").
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|"), true); }

    Istek istek(const Ayarlar &a = Ayarlar())
    {
        Istek i;
        i.tablo = QStringLiteral("PersonelKesintiler");
        i.bordroId = 7;
        i.aciklama = QStringLiteral("Excel'den");
        i.tarih = QDate(2024, 4, 1);
        i.ayarlar = a;
        return i;
    }
    static QStringList atlananlar(const Sonuc &s)
    {
        QStringList l;
        for (const Atlanan &a : s.atlananlar)
            l << QStringLiteral("%1 %2").arg(a.sayfaSatiri).arg(a.neden);
        return l;
    }
    QList<Satir> oku(const QString &yol, int baslangic = 2)
    {
        QList<Satir> l;
        QString hata;
        if (!SayfaOku(yol, baslangic, &l, &hata))
            qWarning("%s", qPrintable(hata));
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_xlsx = m_dir.filePath(QStringLiteral("avans.xlsx"));
        QVERIFY(writeXlsx(m_xlsx, avansSatirlari()));
    }

    // Person 1 has card 457, person 2 card 1002, person 3 an empty card, person 4 a second
    // card 777 and no group; persons 1, 3 are in company 1, person 2 in company 2.
    void init()
    {
        QVERIFY(sql("delete from personel"));
        QVERIFY(sql("delete from personelkesintiler"));
        QVERIFY(sql("insert into personel (ID, KartNo, KartNo2, SicilNo, Kurum) values (1, '457', null, 'S-1', 1), "
                    "(2, '1002', null, 'S-2', 2), (3, '', null, null, 1), (4, '9', '777', 'S-4', 0)"));
    }

    void ayarlar()
    {
        const QString ini = m_dir.filePath(QStringLiteral("Dosyalar/Excel.ini"));
        QVERIFY(dosyaYaz(ini, "[EkKazancAktar]\r\nKartNoSutun=11\r\nUcretSutun=3\r\n"));
        // A missing section is written with the defaults and read back.
        const Ayarlar k = AyarlariOku(ini, 1);
        QCOMPARE(k, (Ayarlar{m_dir.filePath(QStringLiteral("Dosyalar/Kesintiler.xls")), 0, 1, 2, 1, 2, 6, 5}));
        const QByteArray dosya = dosyaOku(ini);
        QVERIFY(dosya.contains("[KesintiAktar]"));
        QVERIFY(dosya.contains("TarihleriDosyadanAl=1"));
        // An existing section is only read: a column out of range takes its default.
        const Ayarlar e = AyarlariOku(ini, 2);
        QCOMPARE(e.KartNoSutun, 1);
        QCOMPARE(e.UcretSutun, 3);
        QCOMPARE(e.DosyaAdresi, m_dir.filePath(QStringLiteral("Dosyalar/EkKazanclar.xls")));
        QVERIFY(!dosyaOku(ini).contains("DosyaAdresi=" + m_dir.filePath("Dosyalar/EkKazanclar.xls").toUtf8()));
        Ayarlar y = e;
        y.DosyaAdresi = QStringLiteral("/veri/prim.xlsx");
        y.SicilNodanAl = 1;
        y.BaslangicSatir = 4;
        QVERIFY(AyarlariYaz(ini, 2, y));
        QCOMPARE(AyarlariOku(ini, 2), y);
        QCOMPARE(AyarlariOku(ini, 1), k);
    }

    void okuma_data()
    {
        QTest::addColumn<QString>("dosya");
        QTest::newRow("xlsx") << QString();
        QTest::newRow("xls") << avansXls();
    }
    // The heading row, the entries with the empty rows left out: nine empty rows go on, ten end.
    void okuma()
    {
        QFETCH(QString, dosya);
        const QList<Satir> l = oku(dosya.isEmpty() ? m_xlsx : dosya);
        QList<int> sayfaSatirlari;
        for (const Satir &s : l)
            sayfaSatirlari << s.sayfaSatiri;
        QCOMPARE(sayfaSatirlari, (QList<int>{1, 2, 3, 4, 5, 6, 16, 17}));
        QCOMPARE(l[0].hucre[5].text, QStringLiteral("Tutar"));
        QCOMPARE(l[1].hucre[0].text, QStringLiteral("00457"));
        QCOMPARE(l[1].hucre[4].text, QStringLiteral("05.03.2024"));
        QCOMPARE(l[3].hucre[0].text, QString());
        // Start row 1: no headings, the first row is an entry.
        QCOMPARE(oku(dosya.isEmpty() ? m_xlsx : dosya, 1).size(), 8);
        QCOMPARE(oku(dosya.isEmpty() ? m_xlsx : dosya, 3).first().sayfaSatiri, 1);
        QCOMPARE(SutunBasligi(4, l[0].hucre[4].text), QStringLiteral("E- Tarih"));
        QCOMPARE(SutunBasligi(9, QString()), QStringLiteral("J"));
    }

    void okumaHatasi()
    {
        QList<Satir> l{Satir()};
        QString hata;
        QVERIFY(!SayfaOku(m_dir.filePath(QStringLiteral("yok.xls")), 2, &l, &hata));
        QVERIFY(hata.contains(QStringLiteral("bulunamadı")));
        QCOMPARE(l.size(), 1);
    }

    void aktarim_data()
    {
        QTest::addColumn<QString>("dosya");
        QTest::newRow("xlsx") << QString();
        QTest::newRow("xls") << avansXls();
    }
    void aktarim()
    {
        QFETCH(QString, dosya);
        const QList<Satir> l = oku(dosya.isEmpty() ? m_xlsx : dosya);
        Sonuc s;
        QString hata;
        QVERIFY2(Aktar(m_db->db(), istek(), l, &s, &hata), qPrintable(hata));
        QCOMPARE(satirlar("select PersonelID, Tarih, Ucret, Aciklama, BordroID from personelkesintiler order by Tarih"),
                 (QStringList{"1|2024-03-05|1250.50|Excel'den|7", "2|2024-03-06|300.25|Excel'den|7"}));
        QCOMPARE(s.yazilan, 2);
        QCOMPARE(atlananlar(s),
                 (QStringList{"4 Kart numarası boş", "5 Personel bulunamadı: \"1' OR '1'='1\"",
                              "6 Tarih yok ya da okunamadı: \"\"", "16 Tutar sıfırdan büyük değil: \"1.250,50\"",
                              "17 Personel bulunamadı: \"1003\""}));
        QVERIFY(s.deyimler <= 2);
        QCOMPARE(satirlar("select count(*) from personel"), QStringList{"4"});

        // Every entry with the screen's date: the row without a date is taken too.
        QVERIFY(sql("delete from personelkesintiler"));
        Ayarlar a;
        a.TarihleriDosyadanAl = 0;
        QVERIFY2(Aktar(m_db->db(), istek(a), l, &s, &hata), qPrintable(hata));
        QCOMPARE(satirlar("select PersonelID, Tarih, Ucret from personelkesintiler order by Ucret"),
                 (QStringList{"2|2024-04-01|75.00", "2|2024-04-01|300.25", "1|2024-04-01|1250.50"}));
    }

    // Matching: the card's text first, then its number; the second card; the registry number;
    // and the user's groups (a person of group 0 belongs to none).
    void eslestirme_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<int>("sicilden");
        QTest::addColumn<QString>("kosul");
        QTest::addColumn<QString>("sonuc");
        QTest::newRow("leading zeros") << "000457" << 0 << ""
                                       << "1";
        QTest::newRow("second card") << "777" << 0 << ""
                                     << "4";
        QTest::newRow("card with a sign") << "+1002" << 0 << ""
                                          << "2";
        QTest::newRow("not a card") << "457A" << 0 << ""
                                    << "Personel bulunamadı: \"457A\"";
        QTest::newRow("registry number") << "s-2" << 1 << ""
                                         << "2";
        QTest::newRow("outside the user's groups") << "1002" << 0 << "`p`.`Kurum` IN (1)"
                                                   << "Bu personel için yetkiniz yok: \"1002\"";
        QTest::newRow("group 0") << "777" << 0 << "`p`.`Kurum` IN (1,2)"
                                 << "Bu personel için yetkiniz yok: \"777\"";
        QTest::newRow("inside the user's groups") << "457" << 0 << "`p`.`Kurum` IN (1)"
                                                  << "1";
    }
    void eslestirme()
    {
        QFETCH(QString, kart);
        QFETCH(int, sicilden);
        QFETCH(QString, kosul);
        QFETCH(QString, sonuc);
        const QString yol = m_dir.filePath(QStringLiteral("kart.xlsx"));
        QVERIFY(writeXlsx(yol, {{"Kart", "Sicil", "", "", "Tarih", "Tutar"},
                                {sicilden ? QVariant() : QVariant(kart),
                                 sicilden ? QVariant(kart) : QVariant(),
                                 {},
                                 {},
                                 QDate(2024, 3, 5),
                                 10.0}}));
        Ayarlar a;
        a.SicilNodanAl = sicilden;
        Istek i = istek(a);
        i.yetkiKosulu = kosul;
        Sonuc s;
        QString hata;
        QVERIFY2(Aktar(m_db->db(), i, oku(yol), &s, &hata), qPrintable(hata));
        const QStringList yazilan = satirlar("select PersonelID from personelkesintiler");
        QCOMPARE(yazilan.isEmpty() ? atlananlar(s).value(0).section(u' ', 1, -1) : yazilan.value(0), sonuc);
    }

    // "Mevcut Kayıtları Sil": the entry of a person and date replaces the rows of that payroll
    // item, and the later of two sheet rows stays; without it every row is added.
    void mevcutlariSil_data()
    {
        QTest::addColumn<bool>("sil");
        QTest::addColumn<QStringList>("sonuc");
        QTest::newRow("replace") << true << QStringList{"2024-03-05|8|1.00", "2024-03-05|7|20.00", "2024-03-06|7|5.00"};
        QTest::newRow("add") << false
                             << QStringList{"2024-03-05|8|1.00", "2024-03-05|7|2.00", "2024-03-05|7|10.00",
                                            "2024-03-05|7|20.00", "2024-03-06|7|5.00"};
    }
    void mevcutlariSil()
    {
        QFETCH(bool, sil);
        QFETCH(QStringList, sonuc);
        QVERIFY(sql("insert into personelkesintiler (PersonelId, Tarih, Ucret, BordroId) values "
                    "(1, '2024-03-05', 1, 8), (1, '2024-03-05', 2, 7)"));
        const QString yol = m_dir.filePath(QStringLiteral("iki.xlsx"));
        QVERIFY(writeXlsx(yol, {{"Kart", "", "", "", "Tarih", "Tutar"},
                                {"457", {}, {}, {}, QDate(2024, 3, 5), 10.0},
                                {"457", {}, {}, {}, QDate(2024, 3, 6), "5"},
                                {"457", {}, {}, {}, QDate(2024, 3, 5), "20,0"}}));
        Istek i = istek();
        i.mevcutlariSil = sil;
        Sonuc s;
        QString hata;
        QVERIFY2(Aktar(m_db->db(), i, oku(yol), &s, &hata), qPrintable(hata));
        QCOMPARE(satirlar("select Tarih, BordroId, Ucret from personelkesintiler order by Tarih, Id"), sonuc);
        QCOMPARE(atlananlar(s).size(), sil ? 1 : 0);
    }

    void durdurma()
    {
        std::atomic<bool> dur{true};
        Sonuc s;
        QString hata;
        QVERIFY(!Aktar(m_db->db(), istek(), oku(m_xlsx), &s, &hata, {}, &dur));
        QVERIFY(!hata.isEmpty());
        QCOMPARE(satirlar("select count(*) from personelkesintiler"), QStringList{"0"});
        Istek i = istek();
        i.tablo = QStringLiteral("personel; drop table personel");
        QVERIFY(!Aktar(m_db->db(), i, oku(m_xlsx), &s, &hata));
        QCOMPARE(satirlar("select count(*) from personel"), QStringList{"4"});
    }
};

QTEST_GUILESS_MAIN(TestExcelAvans)
#include "tst_excelavans.moc"
