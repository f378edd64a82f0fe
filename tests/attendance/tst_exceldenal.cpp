// The Excel import of shift plans without a window: its settings file and column rule, reading a
// roster sheet (date headers in the range only, ten empty card cells end it, nine do not), and
// the import of a week for three persons through the staging table, with an unknown shift, an
// unknown card, an empty card and a refused person reported, another user's staging rows left
// alone, and a failure that changes nothing.
#include "attendance/ExceldenAlDeposu.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "tests/support/Dosya.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ExceldenAlDeposu;

namespace {
const QString Zararli = QStringLiteral("x'); delete from personel; --");
const QDate Pzt(2024, 3, 4), Pazar(2024, 3, 10);

// The roster: a title, the header row 2 with the week of 4-10 March 2024 from column F (the 6th
// as a number on the date scale, the 7th as a text) and 11 March outside the range; the card
// rows from row 3 down with nine empty rows before the last person, then ten, then one more
// row that is never reached.
QList<QVariantList> cizelge()
{
    const QVariant _;
    QList<QVariantList> r;
    r << QVariantList{"Vardiya Planı"};
    r << QVariantList{"Kart No",
                      "Adı",
                      _,
                      _,
                      _,
                      Pzt,
                      QDate(2024, 3, 5),
                      45357.0,
                      "07.03.2024",
                      QDate(2024, 3, 8),
                      QDate(2024, 3, 9),
                      Pazar,
                      QDate(2024, 3, 11)};
    r << QVariantList{"0001", "Ali", _, _, _, "Sabah", "Gündüz", _, "GECE-X", "sabah", "Gece", _, "Sabah"};
    r << QVariantList{"00457", "Veli", _, _, _, "Gece", _, Zararli, _, _, _, "Gündüz"};
    r << QVariantList{"9999", "Kimse", _, _, _, "Sabah"};
    r << QVariantList{_, "Kartsız", _, _, _, _, "Sabah"};
    r << QVariantList{"0003", "Can", _, _, _, _, "Sabah"};
    for (int i = 0; i < 9; ++i)
        r << QVariantList{};
    r << QVariantList{"0002", "Ayşe", _, _, _, _, "Sabah"}; // row 17
    for (int i = 0; i < 10; ++i)
        r << QVariantList{};
    r << QVariantList{"0005", "Ulaşılmaz", _, _, _, "Sabah"}; // row 28
    return r;
}
} // namespace

class tst_ExceldenAl : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
    QString m_xlsx;

    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }
    QStringList planlar()
    {
        return satirlar(QStringLiteral(
            "select PersonelId, Tarih, VardiyaID from personel_ozel_planlari order by PersonelId, Tarih, id"));
    }
    Ayarlar hafta() const
    {
        Ayarlar a;
        a.AktarimDosyasi = m_xlsx;
        a.TarihBasla = Pzt;
        a.TarihBitis = Pazar;
        return a;
    }
    Okunan oku(const Ayarlar &a)
    {
        Okunan o;
        QString hata;
        if (!SayfaOku(a.AktarimDosyasi, a, &o, &hata))
            qWarning("%s", qPrintable(hata));
        return o;
    }
    static QStringList atlananlar(const Sonuc &s)
    {
        QStringList l;
        for (const Atlanan &a : s.atlananlar)
            l << QStringLiteral("%1 %2").arg(a.sayfaSatiri).arg(a.neden);
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_xlsx = m_dir.filePath(QStringLiteral("plan.xlsx"));
        QVERIFY(writeXlsx(m_xlsx, cizelge()));
        // Person 4 has the card 457; person 3 is of company 2; person 5 is not on the sheet.
        sql("insert into personel (ID, KartNo, KartNo2, Adi, Kurum) values (1, '0001', null, 'Ali', 1), "
            "(2, '0002', null, 'Ayşe', 1), (3, '0003', null, 'Can', 2), (4, '457', null, 'Veli', 1), "
            "(5, '0005', null, 'Ulaşılmaz', 1)");
        sql("insert into vardiyagruplari (id, Aciklama) values (2, 'Sabah'), (7, 'Gündüz'), (8, 'Gece')");
    }

    void init()
    {
        sql("delete from personel_ozel_planlari");
        sql("delete from ozelplantampon");
    }

    void sutunKurali_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("sutun");
        QTest::newRow("number") << "7" << 7;
        QTest::newRow("letter") << "C" << 3;
        QTest::newRow("only the first letter counts") << "AB" << 1;
        QTest::newRow("Z") << "Z9" << 26;
        QTest::newRow("small letter") << "b" << 99;
        QTest::newRow("Turkish letter") << "Ç" << 99;
        QTest::newRow("empty") << "" << 99;
    }
    void sutunKurali()
    {
        QFETCH(QString, metin);
        QFETCH(int, sutun);
        QCOMPARE(SutunCoz(metin, 99), sutun);
    }

    void tarihMetni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDate>("tarih");
        const QDate bugun(2026, 12, 14);
        QTest::newRow("dd.mm.yyyy") << "05.03.2024" << QDate(2024, 3, 5);
        QTest::newRow("d.m.yyyy") << "5.3.2024" << QDate(2024, 3, 5);
        QTest::newRow("with a time") << "05.03.2024 08:30" << QDate(2024, 3, 5);
        QTest::newRow("ISO") << "2024-03-05" << bugun;
        QTest::newRow("no such day") << "31.02.2024" << bugun;
        QTest::newRow("bad time") << "05.03.2024 öğle" << bugun;
        QTest::newRow("empty") << "" << bugun;
    }
    void tarihMetni()
    {
        QFETCH(QString, metin);
        QFETCH(QDate, tarih);
        QCOMPARE(TarihCoz(metin, QDate(2026, 12, 14)), tarih);
    }

    void ayarDosyasi()
    {
        const QDate bugun(2026, 12, 14);
        const QString ini = m_dir.filePath(QStringLiteral("Dosyalar/OzelPlan.ini"));
        QCOMPARE(IniYolu(), ini);
        // No file: the defaults, nothing written.
        const Ayarlar v = AyarlariOku(ini, bugun);
        QCOMPARE(v, (Ayarlar{m_dir.filePath(QStringLiteral("Belgeler/Planlama.xls")), bugun, bugun, 2, 6, 3, 1}));
        QVERIFY(!QFile::exists(ini));

        QVERIFY(dosyaYaz(ini, "[ayarlar]\r\nTarihSutun=H\r\nKartNoSutun=b\r\nTarihSatir=x\r\nKartNoSatir=5\r\n"
                              "TarihBasla=01.03.2024\r\nTarihBitis=yarın\r\n"));
        const Ayarlar a = AyarlariOku(ini, bugun);
        QCOMPARE(a.TarihSutun, 8);
        QCOMPARE(a.KartNoSutun, 1);
        QCOMPARE(a.TarihSatir, 2);
        QCOMPARE(a.KartNoSatir, 5);
        QCOMPARE(a.TarihBasla, QDate(2024, 3, 1));
        QCOMPARE(a.TarihBitis, bugun);

        // The positions go back as numbers; the closing writes the file and the dates.
        Ayarlar y = a;
        y.TarihSutun = 4;
        y.KartNoSutun = 2;
        QVERIFY(KonumlariYaz(ini, y));
        QVERIFY(KapanisYaz(ini, QStringLiteral("/veri/plan.xlsx"), QDate(2024, 3, 4), QDate(2024, 3, 10)));
        const QByteArray d = dosyaOku(ini);
        QVERIFY(d.contains("TarihSutun=4") && d.contains("KartNoSutun=2") && d.contains("TarihSatir=2"));
        QVERIFY(d.contains("TarihBasla=04.03.2024") && d.contains("TarihBitis=10.03.2024"));
        QCOMPARE(AyarlariOku(ini, bugun).AktarimDosyasi, QStringLiteral("/veri/plan.xlsx"));
        QVERIFY(DosyaYaz(ini, QStringLiteral("/veri/ikinci.xls")));
        QCOMPARE(AyarlariOku(ini, bugun).AktarimDosyasi, QStringLiteral("/veri/ikinci.xls"));
    }

    void okuma()
    {
        const Okunan o = oku(hafta());
        // Dates as date cells, as a number and as a text; 11 March is outside the range.
        QList<int> sutunlar;
        for (const TarihSutunu &t : o.tarihler)
            sutunlar << t.sutun;
        QCOMPARE(sutunlar, (QList<int>{6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(o.tarihler[2].tarih, QDate(2024, 3, 6));
        QCOMPARE(o.tarihler[3].tarih, QDate(2024, 3, 7));
        // Nine empty card cells go on, ten end the sheet.
        QList<int> sayfaSatirlari;
        for (const Satir &s : o.satirlar)
            sayfaSatirlari << s.sayfaSatiri;
        QCOMPARE(sayfaSatirlari, (QList<int>{3, 4, 5, 6, 7, 17}));
        QCOMPARE(o.satirlar[1].kart, QStringLiteral("00457"));
        QCOMPARE(o.satirlar[0].hucreler, (QStringList{"Sabah", "Gündüz", "", "GECE-X", "sabah", "Gece", ""}));

        // Another position of the dates: none in the range, so no card is read.
        Ayarlar a = hafta();
        a.TarihSutun = 1;
        a.TarihSatir = 3;
        const Okunan bos = oku(a);
        QVERIFY(bos.tarihler.isEmpty() && bos.satirlar.isEmpty());
    }

    void okumaHatalari()
    {
        Okunan o;
        QString hata;
        const QString yok = m_dir.filePath(QStringLiteral("yok.xlsx"));
        QVERIFY(!SayfaOku(yok, hafta(), &o, &hata));
        QCOMPARE(hata, QStringLiteral("Dosya Bulunamadı") + yok);
        const QString bozuk = m_dir.filePath(QStringLiteral("bozuk.xls"));
        QVERIFY(dosyaYaz(bozuk, "bu bir çalışma kitabı değil"));
        QVERIFY(!SayfaOku(bozuk, hafta(), &o, &hata));
        QVERIFY2(hata.startsWith(QStringLiteral("Dosya Açılamadı")), qPrintable(hata));
    }

    // Three persons over a week: plans replaced on every date of the range (also where a cell is
    // empty), names matched without regard to case, the card 00457 found as 457, the rest
    // reported; plans outside the range, of a refused person and of a person not on the sheet
    // stay; another user's staging row is neither used nor removed, this user's old one is gone.
    void aktarim()
    {
        sql("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values (1, '2024-03-05', 8), "
            "(1, '2024-03-06', 7), (1, '2024-03-11', 7), (3, '2024-03-05', 7), (5, '2024-03-07', 7)");
        sql("insert into ozelplantampon (PersonelID, Tarih, VardiyaSTR, KullaniciID) values (5, '2024-03-07', "
            "'Sabah', 99), (5, '2024-03-08', 'Gece', 12)");
        Istek i;
        i.kullaniciId = 12;
        i.yetkiKosulu = QStringLiteral("`p`.`Kurum` IN (1)");
        Sonuc s;
        QString hata;
        QStringList asamalar;
        QVERIFY2(Aktar(m_db->db(), i, oku(hafta()), &s, &hata, [&](const QString &a) { asamalar << a; }),
                 qPrintable(hata));
        QCOMPARE(planlar(), (QStringList{"1|2024-03-04|2", "1|2024-03-05|7", "1|2024-03-08|2", "1|2024-03-09|8",
                                         "1|2024-03-11|7", "2|2024-03-05|2", "3|2024-03-05|7", "4|2024-03-04|8",
                                         "4|2024-03-10|7", "5|2024-03-07|7"}));
        QCOMPARE(atlananlar(s),
                 (QStringList{"3 Tanımsız vardiya \"GECE-X\" (07.03.2024)",
                              "4 Tanımsız vardiya \"" + Zararli + "\" (06.03.2024)", "5 Personel bulunamadı: \"9999\"",
                              "6 Kart numarası boş", "7 Bu personelin özel planları için yetkiniz yok: \"0003\""}));
        QCOMPARE(s.tarihSayisi, 7);
        QCOMPARE(s.kisiSayisi, 3);
        QCOMPARE(s.silinen, 2);
        QCOMPARE(s.yazilan, 7);
        QCOMPARE(asamalar, (QStringList{AsamaOkuma, AsamaSilme, AsamaKayit}));
        QCOMPARE(satirlar("select PersonelID, Tarih, VardiyaSTR, KullaniciID from ozelplantampon"),
                 QStringList{"5|2024-03-07|Sabah|99"});
        QCOMPARE(satirlar("select count(*) from personel"), QStringList{"5"});
    }

    void tarihSutunuYoksaHicbirSeyDegismez()
    {
        sql("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values (1, '2024-03-04', 7)");
        Ayarlar a = hafta();
        a.TarihBasla = a.TarihBitis = QDate(2024, 4, 1);
        Sonuc s;
        QString hata;
        QVERIFY(Aktar(m_db->db(), Istek{12, {}}, oku(a), &s, &hata));
        QCOMPARE(s.tarihSayisi, 0);
        QCOMPARE(planlar(), QStringList{"1|2024-03-04|7"});
    }

    // A statement that fails half-way leaves the old plans as they were.
    void hataHicbirSeyDegistirmez()
    {
        sql("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values (1, '2024-03-06', 7)");
        // The shift groups are gone when the staged names are turned into ids: the deletes ran by then.
        sql("alter table vardiyagruplari rename to vardiyagruplari_yedek");
        Sonuc s;
        QString hata;
        const bool ok = Aktar(m_db->db(), Istek{12, {}}, oku(hafta()), &s, &hata);
        sql("alter table vardiyagruplari_yedek rename to vardiyagruplari");
        QVERIFY(!ok);
        QVERIFY(!hata.isEmpty());
        QCOMPARE(planlar(), QStringList{"1|2024-03-06|7"});
        QCOMPARE(satirlar("select count(*) from ozelplantampon"), QStringList{"0"});

        // A stop before writing changes nothing either.
        std::atomic<bool> dur{true};
        QVERIFY(!Aktar(m_db->db(), Istek{12, {}}, oku(hafta()), &s, &hata, {}, {}, &dur));
        QCOMPARE(planlar(), QStringList{"1|2024-03-06|7"});
    }
};

QTEST_GUILESS_MAIN(tst_ExceldenAl)
#include "tst_exceldenal.moc"
