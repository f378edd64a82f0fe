// The work parameters screen's own operations on a real database: the copy of a daily shift,
// the stored daily and hourly wages, and the copy of a group's extra calculations.
#include "attendance/PlanDeposu.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// The tests call PlanDeposu's static functions directly on one shared database, in declaration
// order. Each wage test therefore empties and refills the tables it reads.
class tst_PlanDeposu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gunlukVardiyaKopyasi();
    void bilinmeyenVardiyaKopyalanmaz();
    void donemlikSaat_data();
    void donemlikSaat();
    void ucretleriGuncelle_data();
    void ucretleriGuncelle();
    void ucretlerAralikAralik_data();
    void ucretlerAralikAralik();
    void ekHesapKopyasi();

private:
    // Runs a statement with bound values and fails the current test with the driver's error text.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // Returns each result row as its columns joined by '|', so whole rows compare as strings.
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }
    std::unique_ptr<TestDatabase> m_db;
};

void tst_PlanDeposu::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("plandeposu"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
}

void tst_PlanDeposu::gunlukVardiyaKopyasi()
{
    // A night shift with a quote in its name, two payroll windows, a break, a penalty and an extra
    // calculation; another shift's rows must stay out of the copy.
    sql("insert into gunluk_hesap (id, VardiyaAdi, HesapTipi, TatilID, GirisSaati, CikisSaati, GecGelme, ErkenCikma, "
        "EnErkenGiris, EnGecCikis, VardiyaGun, DevamsizlikSaatTipi, DevamsizlikSaati, GecErkenHesaplama, MolaOtele, "
        "GirisYuvarlama, CikisYuvarlama, TamGunDevamsizlikSaatTipi) values "
        "(7, 'Gece ''A''', 1, 3, '22:00', '06:00', '22:10', '05:50', '20:00', '08:00', 1, 1, '07:30', 1, 1, 4, 5, 1), "
        "(8, 'Gündüz', 0, 0, '08:00', '17:00', null, null, '06:00', '19:00', 0, 0, '00:00', 0, 0, null, null, 0)");
    // Shift 7 gets two payroll windows and shift 8 one. The copy must hold exactly shift 7's two.
    sql("insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Min, Max, Ekle, Carpan, Ucret) "
        "values (7, 1, '22:00', '06:00', '00:00', '08:00', '00:00', 100, 1), (7, 5, '06:00', '10:00', '00:30', "
        "'04:00', '00:15', 150, 2), (8, 1, '08:00', '17:00', '00:00', '24:00', '00:00', 100, 1)");
    sql("insert into gunluk_mola (GunlukHesapID, Aciklama, Basla, Bitis, EkAyarlar, ErkenCikma, GecGelme, "
        "CalismadanSayilacak) values (7, 'Yemek ''gece''', '02:00', '02:30', 1, '00:05', '00:10', '00:15'), "
        "(8, 'Öğle', '12:00', '13:00', 0, null, null, null)");
    sql("insert into gunluk_ceza (GunlukHesapID, BordroId, HesapTipi, Basla, Bitis, Carpan, CezaMiktari, Ucret) "
        "values (7, 9, 2, '00:10', '01:00', 200, '00:30', 3)");
    // Only shift 7 has an extra calculation; the count at the end shows it is not carried into the
    // copy.
    sql("insert into gunluk_ekhesap (GunlukHesapID, SiraNo, NeredenID, NereyeID) values (7, 1, 5, 1)");

    int yeni = 0;
    QString hata;
    QVERIFY2(PlanDeposu::GunlukVardiyaKopyala(m_db->db(), 7, &yeni, &hata), qPrintable(hata));
    // The new shift takes a fresh id, above the highest existing one, 8.
    QVERIFY(yeni > 8);
    // ifnull turns a null rounding into '-' so it can be compared as text. Times inserted as hh:mm
    // come back as hh:mm:ss.
    const QString gun = QStringLiteral(
        "select VardiyaAdi, HesapTipi, TatilID, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris, "
        "EnGecCikis, "
        "VardiyaGun, DevamsizlikSaatTipi, DevamsizlikSaati, GecErkenHesaplama, MolaOtele, ifnull(GirisYuvarlama, '-'), "
        "ifnull(CikisYuvarlama, '-'), TamGunDevamsizlikSaatTipi from gunluk_hesap where id = %1");
    // The name gets " Yeni"; rounding, shifted breaks and the whole-day setting start afresh.
    QCOMPARE(
        satirlar(gun.arg(yeni)),
        QStringList{"Gece 'A' Yeni|1|3|22:00:00|06:00:00|22:10:00|05:50:00|20:00:00|08:00:00|1|1|07:30:00|1|0|-|-|0"});
    const QString pencereler = QStringLiteral("select BordroID, Basla, Bitis, Min, Max, Ekle, Carpan, Ucret from "
                                              "gunluk_hesap_bordrolar where GunlukHesapID = %1 order by id");
    // The windows are compared in id order against the original's, so every column must be copied
    // unchanged.
    QCOMPARE(satirlar(pencereler.arg(yeni)), satirlar(pencereler.arg(7)));
    QCOMPARE(satirlar(pencereler.arg(yeni)).size(), 2);
    const QString molalar = QStringLiteral("select Aciklama, Basla, Bitis, EkAyarlar, ErkenCikma, GecGelme, "
                                           "CalismadanSayilacak from gunluk_mola where GunlukHesapID = %1 order by id");
    // Quotes in the break description survive the copy. Shift 8's 'Öğle' break is not taken along.
    QCOMPARE(satirlar(molalar.arg(yeni)), QStringList{"Yemek 'gece'|02:00:00|02:30:00|1|00:05:00|00:10:00|00:15:00"});
    QCOMPARE(satirlar(QStringLiteral("select BordroId, HesapTipi, Basla, Bitis, Carpan, CezaMiktari, Ucret from "
                                     "gunluk_ceza where GunlukHesapID = %1")
                          .arg(yeni)),
             QStringList{"9|2|00:10:00|01:00:00|200|00:30:00|3"});
    QCOMPARE(satirlar(QStringLiteral("select count(*) from gunluk_ekhesap where GunlukHesapID = %1").arg(yeni)),
             QStringList{"0"});
}

// Copying an id that no shift has fails with an error text. The out-parameter keeps its -1 and no
// shift row is added.
void tst_PlanDeposu::bilinmeyenVardiyaKopyalanmaz()
{
    const QStringList once = satirlar("select count(*) from gunluk_hesap");
    int yeni = -1;
    QString hata;
    QVERIFY(!PlanDeposu::GunlukVardiyaKopyala(m_db->db(), 9999, &yeni, &hata));
    QVERIFY(!hata.isEmpty());
    QCOMPARE(yeni, -1);
    QCOMPARE(satirlar("select count(*) from gunluk_hesap"), once);
}

void tst_PlanDeposu::donemlikSaat_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<double>("saat");
    // Hours and minutes become decimal hours: 210 + 30/60 = 210.5.
    QTest::newRow("210:30") << "210:30" << 210.5;
    QTest::newRow("195:00") << "195:00" << 195.0;
    // With no minutes after the colon only the hours count: 045 gives 45.
    QTest::newRow("dakika yok") << "045:" << 45.0;
    // Unreadable hours count as 0, while the minutes still count: 15/60 = 0.25.
    QTest::newRow("saat sayi degil") << "abc:15" << 0.25;
    // The expected 0 drops even the 30 minutes. A value with two hour digits is not read at all.
    QTest::newRow("iki haneli saat okunmaz") << "21:30" << 0.0;
    QTest::newRow("bos") << "" << 0.0;
}

void tst_PlanDeposu::donemlikSaat()
{
    QFETCH(QString, metin);
    QFETCH(double, saat);
    QCOMPARE(PlanDeposu::DonemlikSaatCoz(metin), saat);
}

void tst_PlanDeposu::ucretleriGuncelle_data()
{
    // One group per row; its person earns 42100 a month (two wage rows, of any date).
    QTest::addColumn<QString>("gunlukSaat");
    QTest::addColumn<int>("gelismis");
    QTest::addColumn<int>("elle");
    QTest::addColumn<QString>("donemlik");
    QTest::addColumn<QString>("saatlik"); // "" when the group is left alone
    // A monthly wage of 42100 over the manual 210.5 hours gives 42100 / 210.5 = 200.
    QTest::newRow("elle 210:30") << "07:30" << 1 << 1 << "210:30"
                                 << "200.00000";
    // Without advanced settings the manual hours are ignored: 07:30 × 30 = 225 hours, and 42100 /
    // 225 = 187.11111.
    QTest::newRow("gunluk saat x 30") << "07:30" << 0 << 1 << "210:30"
                                      << "187.11111";
    QTest::newRow("elle ama gelismis kapali") << "07:30" << 0 << 0 << "100:00"
                                              << "187.11111";
    // Manual hours of 000:00 fall back to the daily hours: 07:00 × 30 = 210, and 42100 / 210 =
    // 200.47619.
    QTest::newRow("elle 000:00 gunluk saate doner") << "07:00" << 1 << 1 << "000:00"
                                                    << "200.47619";
    // A group with no daily and no manual hours is skipped. Its wages stay at 1 and its name is
    // reported in atlananGruplar.
    QTest::newRow("sure yok atlanir") << "00:00" << 0 << 0 << "000:00"
                                      << "";
    QTest::newRow("elle sure de yok atlanir") << "00:00" << 1 << 1 << "000:00"
                                              << "";
}

void tst_PlanDeposu::ucretleriGuncelle()
{
    QFETCH(QString, gunlukSaat);
    QFETCH(int, gelismis);
    QFETCH(int, elle);
    QFETCH(QString, donemlik);
    QFETCH(QString, saatlik);
    // Every data row starts from empty tables, because the tests share one database.
    sql("delete from puantajgruplari");
    sql("delete from personel");
    sql("delete from personel_ucretleri");
    // Group 1 takes the data row's values through the placeholders. Group 2 is fixed at 08:00 a
    // day, so 30 × 8 = 240 hours.
    sql("insert into puantajgruplari (id, GrupAdi, GunlukSaat, GelismisAyarlar, ElleDonemlikSaatiAyarla, "
        "DonemlikCalismaSaati) values (1, 'Merkez', ?, ?, ?, ?), (2, 'Şube', '08:00', 0, 0, '000:00')",
        {gunlukSaat, gelismis, elle, donemlik});
    // Person 3 has no group of the table: nobody computes his wages.
    sql("insert into personel (ID, KartNo, HesapGrupKodu) values (1, '1', 1), (2, '2', 2), (3, '3', 99)");
    // Person 1 has two wage rows of different dates, and both must change alike.
    sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti) values "
        "(1, '2023-01-01', 42100, 1, 1), (1, '2024-06-01', 42100, 1, 1), (2, '2024-01-01', 24000, 1, 1), "
        "(3, '2024-01-01', 9000, 1, 1)");

    PlanDeposu::UcretGuncellemeSonucu sonuc;
    QString hata;
    QVERIFY2(PlanDeposu::UcretleriGuncelle(m_db->db(), &sonuc, &hata), qPrintable(hata));
    // Whenever the group is computed, the daily wage is 42100 / 30 = 1403.33333. When it is
    // skipped, both wages stay 1.
    const QString beklenen =
        saatlik.isEmpty() ? QStringLiteral("1.00000|1.00000") : QStringLiteral("1403.33333|") + saatlik;
    QCOMPARE(satirlar("select cast(GunlukUcreti as char), cast(SaatlikUcreti as char) from personel_ucretleri where "
                      "PersonelID = 1"),
             (QStringList{beklenen, beklenen}));
    QCOMPARE(sonuc.atlananGruplar, saatlik.isEmpty() ? QStringList{"Merkez"} : QStringList{});
    // The other group is computed (240 hours); a person of no group is not.
    QCOMPARE(
        satirlar("select PersonelID, cast(GunlukUcreti as char), cast(SaatlikUcreti as char) from personel_ucretleri "
                 "where PersonelID > 1 "
                 "order by PersonelID"),
        (QStringList{"2|800.00000|100.00000", "3|1.00000|1.00000"}));
}

void tst_PlanDeposu::ucretlerAralikAralik_data()
{
    QTest::addColumn<int>("durAdim"); // stop after this many progress calls; 0: never
    QTest::addColumn<QList<int>>("ilerleme");
    // Group 1's 100 persons give one call (100). Group 2's 2001 persons give calls at 1100, 2100
    // and 2101, so the expected values have them done as 1000, 1000 and 1.
    QTest::newRow("sonuna kadar") << 0 << QList<int>{100, 1100, 2100, 2101};
    QTest::newRow("ilk araliktan sonra dur") << 1 << QList<int>{100};
    // A stop set at the third call ends the run before group 2's last person.
    QTest::newRow("son araliktan once dur") << 3 << QList<int>{100, 1100, 2100};
}

// A large workforce is updated a range of persons at a time; the ranges of one group pass over
// the ids of the other's persons without touching them, and a stop leaves every wage as it was.
void tst_PlanDeposu::ucretlerAralikAralik()
{
    QFETCH(int, durAdim);
    QFETCH(QList<int>, ilerleme);
    sql("delete from puantajgruplari");
    sql("delete from personel");
    sql("delete from personel_ucretleri");
    sql("insert into puantajgruplari (id, GrupAdi, GunlukSaat) values (1, 'Şube', '08:00'), (2, 'Merkez', '07:30')");
    // Group 1, updated first: the even ids 2..200; group 2: the odd ids 1..4001 around them.
    QStringList kisi, ucret;
    // This builds 2101 persons: each odd id up to 4001 in group 2, and only the even ids up to 200
    // in group 1.
    for (int id = 1; id <= 4001; ++id) {
        if (id % 2 == 0 && id > 200)
            continue;
        kisi << QStringLiteral("(%1, '%1', %2)").arg(id).arg(id % 2 ? 2 : 1);
        ucret << QStringLiteral("(%1, '2024-01-01', 45000, 1, 1)").arg(id);
    }
    sql("insert into personel (ID, KartNo, HesapGrupKodu) values " + kisi.join(','));
    sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti) values " +
        ucret.join(','));

    // The callback sets the stop flag from inside the progress call. The function must see it
    // before it starts the next range.
    std::atomic<bool> dur{false};
    QList<int> gorulen;
    PlanDeposu::UcretGuncellemeSonucu sonuc;
    QString hata;
    QVERIFY2(PlanDeposu::UcretleriGuncelle(
                 m_db->db(), &sonuc, &hata,
                 [&](int bitti, int toplam) {
                     // toplam is the count over both groups, 100 + 2001, in every call.
                     QCOMPARE(toplam, 2101);
                     gorulen << bitti;
                     // A durAdim of 0 never equals a list size of 1 or more, so that row runs to
                     // the end.
                     if (gorulen.size() == durAdim)
                         dur = true;
                 },
                 &dur),
             qPrintable(hata));
    QCOMPARE(gorulen, ilerleme);
    QCOMPARE(sonuc.durduruldu, durAdim > 0);
    const QString wages = QStringLiteral("select HesapGrupKodu, cast(SaatlikUcreti as char), count(*) from "
                                         "personel_ucretleri u join personel p on p.id = u.PersonelID group by 1, 2 "
                                         "order by 1, 2");
    if (durAdim > 0) {
        // guncellenenSatir is 0 even when ranges were processed before the stop.
        QCOMPARE(sonuc.guncellenenSatir, 0);
        QCOMPARE(satirlar(wages), (QStringList{"1|1.00000|100", "2|1.00000|2001"}));
    } else {
        QCOMPARE(sonuc.guncellenenSatir, 2101);
        // 45000 / 240 hours and 45000 / 225 hours.
        QCOMPARE(satirlar(wages), (QStringList{"1|187.50000|100", "2|200.00000|2001"}));
    }
}

// EkHesapKopyala takes the receiving group first and the source group second, as the expected rows
// show.
void tst_PlanDeposu::ekHesapKopyasi()
{
    sql("delete from grupekhesaplari");
    sql("insert into grupekhesaplari (GrupID, SiraNo, BordroID, BordroCarpan, BordroUcret, NeredenID, NeredenCarpan, "
        "NeredenUcret, NereyeID, NereyeCarpan, NereyeUcret) values (1, 1, 4, 100, 1, 5, 150, 2, 6, 50, 3), "
        "(1, 2, 7, 100, 1, 8, 100, 1, 9, 100, 1), (2, 1, 3, 100, 1, 3, 100, 1, 3, 100, 1)");
    const QString grup = QStringLiteral("select SiraNo, BordroID, NeredenID, NeredenCarpan, NeredenUcret, NereyeID, "
                                        "NereyeCarpan, NereyeUcret from grupekhesaplari where GrupID = %1 order by id");
    // Group 1's rows are taken before any copy, as the reference for both checks.
    const QStringList bir = satirlar(grup.arg(1));
    QString hata;
    // Into another group: its own row stays, group 1's rows are added.
    QVERIFY2(PlanDeposu::EkHesapKopyala(m_db->db(), 2, 1, &hata), qPrintable(hata));
    // Ordered by id, group 2's own row comes first, then group 1's rows with their SiraNo
    // unchanged.
    QCOMPARE(satirlar(grup.arg(2)), QStringList{"1|3|3|100|1|3|100|1"} + bir);
    // Into itself: the rows double.
    QVERIFY2(PlanDeposu::EkHesapKopyala(m_db->db(), 1, 1, &hata), qPrintable(hata));
    // Exactly four rows result, so only the rows present before the copy are copied.
    QCOMPARE(satirlar(grup.arg(1)), bir + bir);
}

QTEST_GUILESS_MAIN(tst_PlanDeposu)
#include "tst_plandeposu.moc"
