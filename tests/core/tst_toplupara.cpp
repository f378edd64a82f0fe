// The bulk money entries and the wage raise without a window: the warnings, each mode of the
// money screens (blank rows once per person and day, a rate of the wage, an amount, another
// wage), the clean-up of the screen's own blank rows only, the rights of the user's groups, the
// grid's query, and the raise by rate and by amount with the derived wages of the work group.
#include "core/TopluAvansListeDeposu.h"
#include "core/TopluMaasDeposu.h"
#include "core/Tutar.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <memory>

namespace Para = TopluAvansListeDeposu;
namespace Maas = TopluMaasDeposu;

Q_DECLARE_METATYPE(Para::Istek)
Q_DECLARE_METATYPE(Maas::Istek)

class TestTopluPara : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    const QDate m_gun{2026, 3, 15};

    bool sql(const QString &s) { return Db::exec(m_db->db(), s); }
    // Rows as text, decimals as the server writes them ("2000.00").
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|"), true); }

    Para::Istek istek(Para::Mod mod, Para::Tur tur = Para::Kesinti)
    {
        Para::Istek i;
        i.tur = tur;
        i.tarih = m_gun;
        i.bordroId = 7;
        i.aciklama = QStringLiteral("Mart avansı");
        i.mod = mod;
        return i;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }

    // Persons 1-3 in company 1, 4 in company 2; work group 1 has an 08:00 day, group 2 a manual
    // period of 225:30 hours with a 07:30 day; person 4 has no work group.
    void init()
    {
        for (const char *t :
             {"personel", "personelkesintiler", "personelekgelirler", "personel_ucretleri", "puantajgruplari"})
            QVERIFY(sql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(sql("insert into personel (ID, KartNo, Adi, Soyadi, Kurum, HesapGrupKodu) values "
                    "(1, '100', 'Ali', 'Yılmaz', 1, 1), (2, '200', 'Ayşe', 'Kaya', 1, 2), "
                    "(3, '300', 'Can', 'Demir', 1, 1), (4, '400', 'Deniz', 'Ak', 2, null)"));
        QVERIFY(sql("insert into puantajgruplari (id, GunlukSaat, GelismisAyarlar, ElleDonemlikSaatiAyarla, "
                    "DonemlikCalismaSaati) values (1, '08:00', 0, 0, '000:00'), (2, '07:30', 1, 1, '225:30')"));
        // Wages: person 1 from January and a later raise from April (after the day), person 2
        // one row, person 3 none, person 4 one row.
        QVERIFY(sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti, "
                    "DigerUcret1, DigerUcret2) values "
                    "(1, '2026-01-01', 20000, 666.66667, 83.33333, 150, 300.1), "
                    "(1, '2026-04-01', 99999, 0, 0, 0, 0), "
                    "(2, '2025-06-01', 30000.3, 1000, 133, 0, 0.2), "
                    "(4, '2026-02-01', 15000, 500, 62.5, 0, 0)"));
    }

    void dogrula_data()
    {
        QTest::addColumn<Para::Istek>("istek");
        QTest::addColumn<QString>("mesaj");
        Para::Istek i = istek(Para::Oran);
        i.tarih = QDate();
        QTest::newRow("no date") << i << "Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.";
        i = istek(Para::MevcutKayitlar);
        i.bordroId = -1;
        QTest::newRow("no payroll item") << i << "Lütfen işlem yapılacak bordro alanını seçiniz.";
        i = istek(Para::Oran);
        QTest::newRow("rate missing") << i << "Kesinti yapılacak miktarın, personelin maaşına göre oranı giriniz.";
        i = istek(Para::Oran, Para::EkGelir);
        QTest::newRow("rate missing, extra income")
            << i << "Eklenecek ücretin personelin maaşına göre oranını giriniz.";
        i.oran = QStringLiteral("5");
        QTest::newRow("rate without persons, extra income") << i << "Ek ücret verilecek personeli seçiniz.";
        i = istek(Para::Miktar);
        i.miktar = QStringLiteral("1.250,50");
        QTest::newRow("amount with grouping is an amount") << i << "Kesinti yapılacak personeli seçiniz.";
        i.miktar = QStringLiteral("1,2,3");
        QTest::newRow("amount that is no number")
            << i << "\"1,2,3\" bir sayı değil: birden çok virgül var. Sayıyı 36.500,50 ya da 36500,50 gibi yazın.";
        i.miktar.clear();
        QTest::newRow("amount missing") << i << "Kesinti miktarını giriniz.";
        i = istek(Para::Miktar, Para::EkGelir);
        QTest::newRow("amount missing, extra income") << i << "Eklenecek ücret miktarını giriniz.";
        i = istek(Para::UcretSec);
        QTest::newRow("other wage without persons") << i << "Kesinti yapılacak personeli seçiniz.";
        i = istek(Para::MevcutKayitlar);
        QTest::newRow("blank rows need no choice") << i << "";
    }
    void dogrula()
    {
        QFETCH(Para::Istek, istek);
        QFETCH(QString, mesaj);
        QString m;
        QCOMPARE(Para::Dogrula(istek, &m), mesaj.isEmpty());
        QCOMPARE(m, mesaj);
        // Nothing is written for a refused request.
        QList<qint64> bos;
        QString hata;
        if (!mesaj.isEmpty()) {
            QVERIFY(!Para::Calistir(m_db->db(), istek, &bos, nullptr, &hata));
            QCOMPARE(hata, mesaj);
            QCOMPARE(satirlar("select count(*) from personelkesintiler"), QStringList{"0"});
        }
    }

    // Mode 0: a blank row for each person without any row that day; twice adds nothing more.
    // The clean-up removes only the screen's own blank rows that are still blank.
    void bosSatirlar()
    {
        // Person 2 already has a row of another payroll item that day; someone else's zero row
        // of person 3 on another day must survive the clean-up.
        QVERIFY(sql("insert into personelkesintiler (PersonelId, Tarih, Ucret, BordroId) values "
                    "(2, '2026-03-15', 50, 3), (3, '2026-03-01', 0, 7)"));
        QList<qint64> bos;
        Para::Sonuc s;
        QString hata;
        QVERIFY2(Para::Calistir(m_db->db(), istek(Para::MevcutKayitlar), &bos, &s, &hata), qPrintable(hata));
        QCOMPARE(s.yazilan, 3);
        QCOMPARE(s.kayitliOlan, 1);
        QCOMPARE(bos.size(), 3);
        const QString gunun = QStringLiteral(
            "select PersonelId, Ucret, BordroId, Aciklama from personelkesintiler where Tarih = '2026-03-15' "
            "order by PersonelId, BordroId");
        const QStringList beklenen = {"1|0.00|7|Mart avansı", "2|50.00|3|", "3|0.00|7|Mart avansı",
                                      "4|0.00|7|Mart avansı"};
        QCOMPARE(satirlar(gunun), beklenen);

        // The user types an amount for person 1 and runs the mode again: no duplicates, the
        // blank rows of persons 3 and 4 are renewed, person 1's row is kept.
        QVERIFY(sql("update personelkesintiler set Ucret = 125.5 where PersonelId = 1"));
        QVERIFY2(Para::Calistir(m_db->db(), istek(Para::MevcutKayitlar), &bos, &s, &hata), qPrintable(hata));
        QCOMPARE(s.yazilan, 2);
        QCOMPARE(satirlar(gunun),
                 (QStringList{"1|125.50|7|Mart avansı", "2|50.00|3|", "3|0.00|7|Mart avansı", "4|0.00|7|Mart avansı"}));

        QVERIFY2(Para::BoslariTemizle(m_db->db(), Para::Kesinti, &bos, &hata), qPrintable(hata));
        QVERIFY(bos.isEmpty());
        QCOMPARE(satirlar("select PersonelId, Tarih, Ucret from personelkesintiler order by PersonelId, Tarih"),
                 (QStringList{"1|2026-03-15|125.50", "2|2026-03-15|50.00", "3|2026-03-01|0.00"}));
    }

    // Modes 1-3: the amount of each chosen person, exact to the cent.
    void tutarlar_data()
    {
        QTest::addColumn<Para::Istek>("istek");
        QTest::addColumn<QStringList>("yazilan");
        QTest::addColumn<int>("ucretsiz");

        Para::Istek i = istek(Para::Oran);
        i.secim = {1, 2, 3};
        i.oran = QStringLiteral("10");
        // The wage of the day is January's 20000, not April's; person 3 has none.
        QTest::newRow("10 % of 20000") << i << QStringList{"1|2000.00", "2|3000.03"} << 1;
        i.oran = QStringLiteral("2,5");
        QTest::newRow("a rate with a comma") << i << QStringList{"1|500.00", "2|750.01"} << 1;
        i.oran = QStringLiteral("-10");
        QTest::newRow("a negative rate") << i << QStringList{"1|-2000.00", "2|-3000.03"} << 1;
        i = istek(Para::Miktar, Para::EkGelir);
        i.secim = {3, 4};
        i.miktar = QStringLiteral("0,3");
        QTest::newRow("an amount for everybody") << i << QStringList{"3|0.30", "4|0.30"} << 0;
        i = istek(Para::UcretSec);
        i.secim = {1, 2, 3};
        i.digerUcret = 2;
        QTest::newRow("the second other wage") << i << QStringList{"1|300.10", "2|0.20"} << 1;
    }
    void tutarlar()
    {
        QFETCH(Para::Istek, istek);
        QFETCH(QStringList, yazilan);
        QFETCH(int, ucretsiz);
        QList<qint64> bos;
        Para::Sonuc s;
        QString hata;
        QVERIFY2(Para::Calistir(m_db->db(), istek, &bos, &s, &hata), qPrintable(hata));
        QCOMPARE(s.ucretsiz, ucretsiz);
        QVERIFY(bos.isEmpty());
        const QString t = Para::tablo(istek.tur);
        QCOMPARE(satirlar(QStringLiteral("select PersonelId, Ucret from %1 where Tarih = '2026-03-15' and BordroId = 7 "
                                         "and Aciklama = 'Mart avansı' order by PersonelId")
                              .arg(t)),
                 yazilan);
    }

    // An amount twice is written twice; another wage with "Kayıt varsa sil" replaces the rows of
    // that payroll item and day only.
    void tekrar()
    {
        Para::Istek i = istek(Para::Miktar);
        i.secim = {1};
        i.miktar = QStringLiteral("100");
        QList<qint64> bos;
        QString hata;
        QVERIFY2(Para::Calistir(m_db->db(), i, &bos, nullptr, &hata), qPrintable(hata));
        QVERIFY2(Para::Calistir(m_db->db(), i, &bos, nullptr, &hata), qPrintable(hata));
        QCOMPARE(satirlar("select Ucret from personelkesintiler"), (QStringList{"100.00", "100.00"}));

        QVERIFY(sql("insert into personelkesintiler (PersonelId, Tarih, Ucret, BordroId) values "
                    "(1, '2026-03-15', 9, 8), (1, '2026-03-16', 9, 7)"));
        i = istek(Para::UcretSec);
        i.secim = {1};
        i.digerUcret = 1;
        i.kayitVarsaSil = true;
        QVERIFY2(Para::Calistir(m_db->db(), i, &bos, nullptr, &hata), qPrintable(hata));
        QCOMPARE(satirlar("select Tarih, BordroId, Ucret from personelkesintiler order by Tarih, BordroId"),
                 (QStringList{"2026-03-15|7|150.00", "2026-03-15|8|9.00", "2026-03-16|7|9.00"}));
    }

    // Rights: persons outside the user's groups get no row, in any mode.
    void yetki()
    {
        Para::Istek i = istek(Para::Miktar);
        i.secim = {1, 4};
        i.miktar = QStringLiteral("10");
        i.yetkiKosulu = QStringLiteral("`p`.`Kurum` IN (2)");
        QList<qint64> bos;
        Para::Sonuc s;
        QString hata;
        QVERIFY2(Para::Calistir(m_db->db(), i, &bos, &s, &hata), qPrintable(hata));
        QCOMPARE(s.yetkisiz, 1);
        i = istek(Para::MevcutKayitlar);
        i.yetkiKosulu = QStringLiteral("`p`.`Kurum` IN (2)");
        QVERIFY2(Para::Calistir(m_db->db(), i, &bos, &s, &hata), qPrintable(hata));
        QCOMPARE(s.yetkisiz, 3);
        QCOMPARE(satirlar("select PersonelId, Ucret from personelkesintiler order by Ucret"), (QStringList{"4|10.00"}));
        // The grid: rows of the day of the persons the user sees, and which may be changed.
        QVERIFY(
            sql("insert into personelkesintiler (PersonelId, Tarih, Ucret, BordroId) values (1, '2026-03-15', 5, 7), "
                "(2, '2026-03-14', 5, 7)"));
        QSqlQuery q;
        QVERIFY(Db::exec(m_db->db(), Para::ListeSql(Para::Kesinti, {}, QString(), QStringLiteral("`p`.`Kurum` IN (2)")),
                         Para::ListeBaglari(m_gun), &hata, &q));
        QStringList gorulen;
        while (q.next())
            gorulen << QStringLiteral("%1 %2 %3 %4")
                           .arg(q.value("KartNo").toString(), q.value("Adi").toString(), q.value("Ucret").toString(),
                                q.value("Yetkili").toString());
        QCOMPARE(gorulen, (QStringList{"100 Ali 5 0", "400 Deniz 10 1"}));
        QVERIFY(Db::exec(m_db->db(),
                         Para::ListeSql(Para::Kesinti, {1, 2}, QStringLiteral("`p`.`Kurum` IN (2)"), QString()),
                         Para::ListeBaglari(m_gun), &hata, &q));
        QVERIFY(!q.next());
    }

    void zam_data()
    {
        QTest::addColumn<Maas::Istek>("istek");
        QTest::addColumn<QStringList>("ucretler");
        QTest::addColumn<QString>("mesaj");
        Maas::Istek i;
        i.tarih = m_gun;
        i.oran = QStringLiteral("10");
        QTest::newRow("no persons") << i << QStringList() << "Lütfen maaş arttırımı yapılacak personeli seçiniz.";
        i.tumPersonel = true;
        i.oran.clear();
        QTest::newRow("no rate") << i << QStringList() << "Maaş arttırım oranını giriniz.";
        i.mod = Maas::Miktar;
        QTest::newRow("no amount") << i << QStringList() << "Maaş arttırım miktarını giriniz.";
        i.tarih = QDate();
        QTest::newRow("no date") << i << QStringList() << "Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.";

        // Monthly, daily, hourly, other wages 1 and 2 of the new rows.
        i = Maas::Istek();
        i.tarih = m_gun;
        i.tumPersonel = true;
        i.oran = QStringLiteral("10");
        QTest::newRow("10 % for everybody")
            << i
            << QStringList{// group 1: 22000 / (8 h × 30) = 91.66667 an hour, 733.33333 a day
                           "1|22000.00000|733.33333|91.66667|150.00000|300.10000",
                           // group 2: 33000.33 / 225.5 h = 146.34293 an hour, × 7.5 h
                           "2|33000.33000|1097.57195|146.34293|0.00000|0.20000",
                           // no earlier wage: all 0
                           "3|0.00000|0.00000|0.00000|0.00000|0.00000",
                           // no work group: the old daily and hourly wages by the same rate
                           "4|16500.00000|550.00000|68.75000|0.00000|0.00000"}
            << "";
        i.mod = Maas::Miktar;
        i.oran.clear();
        i.miktar = QStringLiteral("1500,5");
        i.tumPersonel = false;
        i.secim = {3, 4};
        QTest::newRow("1500,5 for two")
            << i
            << QStringList{// no earlier wage: the amount; group 1 derives the rest
                           "3|1500.50000|50.01667|6.25208|0.00000|0.00000",
                           // no work group: daily and hourly follow 16500.5 / 15000
                           "4|16500.50000|550.01667|68.75208|0.00000|0.00000"}
            << "";
        i.mod = Maas::Oran;
        i.oran = QStringLiteral("5");
        i.secim = {1, 4};
        i.yetkiKosulu = QStringLiteral("`p`.`Kurum` IN (1)");
        QTest::newRow("only the user's groups")
            << i << QStringList{"1|21000.00000|700.00000|87.50000|150.00000|300.10000"} << "";
    }
    void zam()
    {
        QFETCH(Maas::Istek, istek);
        QFETCH(QStringList, ucretler);
        QFETCH(QString, mesaj);
        Maas::Sonuc s;
        QString hata;
        QCOMPARE(Maas::Calistir(m_db->db(), istek, &s, &hata), mesaj.isEmpty());
        QCOMPARE(hata, mesaj);
        const QString yeni = QStringLiteral("select PersonelID, AylikUcreti, GunlukUcreti, SaatlikUcreti, DigerUcret1, "
                                            "DigerUcret2 from personel_ucretleri where Tarih = '2026-03-15' order by "
                                            "PersonelID");
        QCOMPARE(satirlar(yeni), ucretler);
        QCOMPARE(s.yazilan, int(ucretler.size()));
        if (mesaj.isEmpty()) {
            // Again for the same date: the rows are replaced, the raise still counts from the
            // wage before the date.
            QVERIFY2(Maas::Calistir(m_db->db(), istek, &s, &hata), qPrintable(hata));
            QCOMPARE(satirlar(yeni), ucretler);
        }
        // The rows of other dates stay.
        QCOMPARE(satirlar("select count(*) from personel_ucretleri where Tarih <> '2026-03-15'"), QStringList{"4"});
    }

    // A raise that fails half-way leaves the earlier rows of the date as they were.
    void zamTekIslem()
    {
        QVERIFY(sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2026-03-15', 1)"));
        QVERIFY(sql("create trigger ZamEngeli before insert on personel_ucretleri for each row begin "
                    "if new.PersonelID = 4 then signal sqlstate '45000' set message_text = 'engel'; end if; end"));
        Maas::Istek i;
        i.tarih = m_gun;
        i.tumPersonel = true;
        i.oran = QStringLiteral("10");
        Maas::Sonuc s;
        QString hata;
        const bool ok = Maas::Calistir(m_db->db(), i, &s, &hata);
        QVERIFY(sql("drop trigger ZamEngeli"));
        QVERIFY(!ok);
        QVERIFY2(hata.contains(QLatin1String("engel")), qPrintable(hata));
        QCOMPARE(satirlar("select PersonelID, AylikUcreti from personel_ucretleri where Tarih = '2026-03-15'"),
                 QStringList{"1|1.00000"});
    }

    // Amounts are exact fractions: no binary drift, rounding half away from zero.
    void tutar()
    {
        QCOMPARE((Tutar::metinden("0.1") + Tutar::metinden("0.2")).metin(), QStringLiteral("0.3"));
        QCOMPARE(Tutar::virgulluMetinden("0,125").sabitMetin(2), QStringLiteral("0.13"));
        QCOMPARE(Tutar::virgulluMetinden("-0,125").sabitMetin(2), QStringLiteral("-0.13"));
        QCOMPARE((Tutar(100) / Tutar(3)).sabitMetin(5), QStringLiteral("33.33333"));
        QCOMPARE(Tutar::virgulluMetinden("-0,001").sabitMetin(2), QStringLiteral("0.00"));
        bool ok = true;
        Tutar::virgulluMetinden("1.250,50", &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestTopluPara)
#include "tst_toplupara.moc"
