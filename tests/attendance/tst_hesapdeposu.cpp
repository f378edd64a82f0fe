// The store of the result review screen: the per-user totals rows, the persons and days of a
// listing, the plan and daily shift of a focused day with its movements, the personal plan of a
// day, the settings and the quick leave buttons.
#include "attendance/HesapDeposu.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace HesapDeposu;

// A Qt test fixture over one database of the Initial kind, seeded once in initTestCase. Tests that
// change hareketler, hesap_sonuclari or personel_ozel_planlari put the seed rows back themselves,
// because later tests read the same tables.
class TestHesapDeposu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Created in initTestCase and reset in cleanupTestCase; kisilerYetkiyle fills its
    // IslemYetkiTablo with the rights row that KisileriAl checks.
    std::unique_ptr<TDatalar> m_datalar;
    // Filled once by PlanKurallariniYukle after the plan rows are inserted, then passed to
    // GunPlaniBul and GunlukVardiyaAdi by the plan tests.
    PlanKurallari m_kurallar;

    QSqlDatabase db() const { return m_db->db(); }
    bool sql(const QString &s) { return m_db->runSql(s); }
    // Any scalar query result is read as int, so a null sum compares as 0.
    int sayi(const QString &s, const QVariantList &b = {}) { return Db::scalar(db(), s, b).toInt(); }
    // Shown fields: payroll item 1 first, then 3 (no results), then 2; item 50 is not shown.
    static TListeTable duzen()
    {
        // The rows are listed out of order (2, 1, 50, 3), so gosterilenAlanlar checks that
        // GosterilenAlanlar gives 1, 3, 2 by the layout, not by list position.
        return {{2, QStringLiteral("FAZLA MESAİ"), 3, 1, 0, 0, 0, 5},
                {1, QStringLiteral("NORMAL"), 1, 1, 0, 0, 0, 1},
                {50, QStringLiteral("EK"), 4, 0, 0, 0, 0, 6},
                {3, QStringLiteral("GECE"), 2, 1, 0, 0, 0, 2}};
    }
    // Builds the ranges that ToplamlariYaz takes, one per person KisileriAl returns. A failed
    // lookup only warns and yields fewer ranges, so the row counts asserted later catch it.
    QVector<ToplamAraligi> liste(const QList<qint64> &ids, QDate bas, QDate son)
    {
        QVector<Kisi> kisiler;
        QString hata;
        if (!KisileriAl(db(), ids, kisiler, &hata))
            qWarning() << hata;
        QVector<ToplamAraligi> a;
        for (const Kisi &k : kisiler)
            a << ListeAraligi(k, bas, son);
        return a;
    }
    // "Alan<k>Saat Alan<k>Ucret" of a user's row as text.
    QString hucre(int kullanici, int kisi, const QString &gun, int k)
    {
        QSqlQuery q(db());
        // The result goes into q. Both columns are cast to char, so the test compares the
        // database's own text of a time and a three-decimal amount, such as "08:30:00 150.623".
        Db::exec(db(),
                 QStringLiteral("select cast(Alan%1Saat as char), cast(Alan%1Ucret as char) from hesap_toplamlari "
                                "where UserID=? and PersonelID=? and Tarih=?")
                     .arg(k),
                 {kullanici, kisi, gun}, nullptr, &q);
        // No row gives "yok". A row whose two columns are null gives a single space, because null
        // values convert to empty strings; toplamlar expects this for k=4.
        return q.next() ? q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() : QStringLiteral("yok");
    }

private slots:
    void initTestCase()
    {
        // The Initial database is empty enough that every row asserted below comes from the
        // inserts here.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_datalar = std::make_unique<TDatalar>();
        AktifKullanici.sifirla();
        // With full rights, KisileriAl returns every selected person in the other tests.
        // kisilerYetkiyle lowers this value and sets it back to 1.
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        QVERIFY(sql("insert into bordroalanlari values (1, 'NORMAL', 1), (2, 'FAZLA MESAİ', 5), (3, 'GECE', 2)"));
        // 1 all along, 2 hired on the 10th, 3 left on the 5th, 4 left before the period.
        QVERIFY(sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Departman, GirisTarihi, "
                    "CikisTarihi) values (1, '1001', 'Ali', 'Kaya', 1, 10, '2020-01-01', null), "
                    "(2, '1002', 'Ayşe', 'Demir', 1, 20, '2024-01-10', '0000-00-00'), "
                    "(3, '1003', 'Cem', 'Ak', 1, 10, '2020-01-01', '2024-01-05'), "
                    "(4, '1004', 'Can', 'Er', 1, 10, '2020-01-01', '2023-12-01')"));
        // Traced sums for person 1 on the 2nd: item 1 gets 240+270 = 510 minutes (08:30) and
        // 100.12345+50.5 = 150.62345, stored as 150.623. Item 1001 is in no layout. The
        // null-minute row gives 00:00 with -500. The row on the 31st of December lies outside
        // every tested period.
        QVERIFY(sql("insert into hesap_sonuclari (personel_id, tarih, bordro_id, dakika, miktar, aciklama) values "
                    "(1, '2024-01-02', 1, 240, 100.12345, 'a'), (1, '2024-01-02', 1, 270, 50.5, 'a'), "
                    "(1, '2024-01-02', 2, 60, -10, 'a'), (1, '2024-01-03', 1001, 540, 0, 'b'), "
                    "(1, '2024-01-03', 2, null, -500, 'Kesinti'), (2, '2024-01-10', 1, 480, 80, 'a'), "
                    "(1, '2023-12-31', 1, 480, 80, 'a')"));

        // Plans: group 10 a day shift and an evening shift, 20 a night shift that begins the
        // day before, 30 without windows. Work group 1 works 10 on weekdays and 0 on Sundays.
        QVERIFY(sql("insert into vardiyagruplari (id, Aciklama) values (10, 'Gündüz Grubu'), (20, 'Gece Grubu'), "
                    "(30, 'Boş Grup')"));
        // EnErkenGiris is the earliest entry of each daily shift. The night shift "Gece" has
        // VardiyaGun 1 and starts at 21:00; gunPlani expects this as oncekiGun true with ilkGiris
        // 1260.
        QVERIFY(sql("insert into gunluk_hesap (id, VardiyaAdi, EnErkenGiris, VardiyaGun, GirisSaati, CikisSaati) "
                    "values (1, 'Gündüz', '07:00', 0, '08:00', '17:00'), (2, 'Gece', '21:00', 1, '22:00', '06:00'), "
                    "(3, 'Akşam', '15:00', 0, '16:00', '24:00')"));
        // The windows in which a first movement picks a daily shift: group 10 has 07:00–10:00 and
        // 15:00–18:00, and group 20 has 21:00–02:00, which crosses midnight. Group 30 has none.
        QVERIFY(sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '07:00', "
                    "'10:00'), (10, 3, '15:00', '18:00'), (20, 2, '21:00', '02:00')"));
        QVERIFY(sql("insert into puantajgruplari (id, GunlukSaat) values (1, '08:00')"));
        // One weekly plan from the 1st of January: group 10 on every weekday, column 0 on Sunday.
        QVERIFY(sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, "
                    "Pazar) values (1, '2024-01-01', 10, 10, 10, 10, 10, 10, 0)"));
        QVERIFY(sql("insert into grupozelplanlari (GrupID, Tarih, VardiyaID) values (1, '2024-01-04', 20)"));
        // On the 5th, the personal plan is group 0. gunPlani shows that GunPlaniBul ignores it and
        // falls back to the weekly plan.
        QVERIFY(sql("insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values "
                    "(1, '2024-01-03', 20), (1, '2024-01-05', 0)"));
        QString hata;
        // Loaded only after all plan rows exist, because the plan tests rely on m_kurallar holding
        // them.
        QVERIFY2(PlanKurallariniYukle(db(), m_kurallar, &hata), qPrintable(hata));
    }
    void cleanupTestCase()
    {
        // Clears the global active-user state set in initTestCase and kisilerYetkiyle.
        AktifKullanici.sifirla();
        m_datalar.reset();
    }
    // Each test starts with an empty totals table, so counts such as 12 + 3 + 5 are absolute.
    void init() { QVERIFY(sql("delete from hesap_toplamlari")); }

    // The shown fields keep the layout's order and stop at fifty.
    void gosterilenAlanlar()
    {
        const TListeTable a = GosterilenAlanlar(duzen());
        QCOMPARE(a.size(), 3);
        QCOMPARE((QList<qint64>{a[0].ID, a[1].ID, a[2].ID}), (QList<qint64>{1, 3, 2}));
        TListeTable cok;
        // IDs 1 to 55, all shown and in order. The cut at EnFazlaAlan keeps IDs 1 to 50, so the
        // last one is 50.
        for (int i = 1; i <= 55; ++i)
            cok << BordroAlanSatiri{i, QStringLiteral("A%1").arg(i), i, 1, 0, 0, 0, 1};
        QCOMPARE(GosterilenAlanlar(cok).size(), EnFazlaAlan);
        QCOMPARE(GosterilenAlanlar(cok).last().ID, 50);
    }

    void listeAraligi_data()
    {
        QTest::addColumn<QDate>("giris");
        QTest::addColumn<QDate>("cikis");
        QTest::addColumn<QDate>("ilk");
        QTest::addColumn<QDate>("son");
        // Every row lists over January 2024. ilk and son are the first and last day a listing
        // gives the person.
        const QDate S(2024, 1, 1), E(2024, 1, 31);
        QTest::newRow("employed all along") << QDate(2020, 1, 1) << QDate() << S << E;
        // A missing hire date counts from the period's start.
        QTest::newRow("no hire date") << QDate() << QDate() << S << E;
        QTest::newRow("hired in the period") << QDate(2024, 1, 10) << QDate() << QDate(2024, 1, 10) << E;
        QTest::newRow("left in the period") << QDate(2020, 1, 1) << QDate(2024, 1, 20) << S << QDate(2024, 1, 20);
        QTest::newRow("left after the period") << QDate(2020, 1, 1) << QDate(2024, 2, 20) << S << E;
        // son falls before ilk, so the range is empty. ToplamlariYaz writes no row for such a
        // person (person 4 in toplamlar).
        QTest::newRow("left before: no day") << QDate(2020, 1, 1) << QDate(2023, 12, 20) << S << QDate(2023, 12, 20);
        // A leaving date of 1899-12-30 is treated like no leaving date, so the range runs to the
        // period's end.
        QTest::newRow("leaving day of the old zero date") << QDate(2020, 1, 1) << QDate(1899, 12, 30) << S << E;
    }
    void listeAraligi()
    {
        QFETCH(QDate, giris);
        QFETCH(QDate, cikis);
        QFETCH(QDate, ilk);
        QFETCH(QDate, son);
        // Only the two dates matter to ListeAraligi here; the id is arbitrary.
        Kisi k;
        k.id = 5;
        k.girisTarihi = giris;
        k.cikisTarihi = cikis;
        const ToplamAraligi a = ListeAraligi(k, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(a.ilk, ilk);
        QCOMPARE(a.son, son);
    }

    // One row per person and employed day, the k-th shown field's sums in the k-th pair of
    // columns, "00:00" and 0 where a field has no result, nothing beyond the shown fields.
    void toplamlar_data()
    {
        QTest::addColumn<int>("kisi");
        QTest::addColumn<QString>("gun");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("beklenen");
        // 510 minutes is 08:30:00. 150.62345 is rounded to the column's three decimals.
        QTest::newRow("two rows of one item summed") << 1 << "2024-01-02" << 1 << "08:30:00 150.623";
        // k=2 is item 3 (GECE), which has no results; its pair still holds zeros, not null.
        QTest::newRow("a field without results") << 1 << "2024-01-02" << 2 << "00:00:00 0.000";
        QTest::newRow("the third shown field") << 1 << "2024-01-02" << 3 << "01:00:00 -10.000";
        // A null minute value counts as zero while its amount is kept.
        QTest::newRow("an amount without minutes") << 1 << "2024-01-03" << 3 << "00:00:00 -500.000";
        QTest::newRow("a day without results") << 1 << "2024-01-01" << 1 << "00:00:00 0.000";
        // Only three fields are shown, so the fourth pair stays null and hucre returns a single
        // space.
        QTest::newRow("not a shown field") << 1 << "2024-01-02" << 4 << " ";
        QTest::newRow("hire day") << 2 << "2024-01-10" << 1 << "08:00:00 80.000";
        QTest::newRow("before the hire") << 2 << "2024-01-09" << 1 << "yok";
        // The leaving day itself still gets a row, with zeros.
        QTest::newRow("leaving day") << 3 << "2024-01-05" << 1 << "00:00:00 0.000";
        QTest::newRow("after leaving") << 3 << "2024-01-06" << 1 << "yok";
    }
    void toplamlar()
    {
        QFETCH(int, kisi);
        QFETCH(QString, gun);
        QFETCH(int, k);
        QFETCH(QString, beklenen);
        const QDate S(2024, 1, 1), E(2024, 1, 12);
        QList<int> ilerleme;
        QString hata;
        // The progress callback packs each call as i*10+n, so the list records every call's two
        // values in one number.
        QVERIFY2(ToplamlariYaz(
                     db(), 7, liste({1, 2, 3, 4}, S, E), S, E, GosterilenAlanlar(duzen()),
                     [&](int i, int n) { ilerleme << i * 10 + n; }, &hata),
                 qPrintable(hata));
        // 44 is one call with i=4 and n=4.
        QCOMPARE(ilerleme, (QList<int>{44})); // one part; person 4 left before the period: no row
        // Days 1–12 for person 1, days 10–12 for person 2, days 1–5 for person 3, and none for
        // person 4.
        QCOMPARE(sayi("select count(*) from hesap_toplamlari"), 12 + 3 + 5);
        QCOMPARE(hucre(7, kisi, gun, k), beklenen);
    }

    // A listing goes in parts of whole persons: each part is committed before the next one is
    // written (another connection sees it), and the progress tells the persons done.
    void parcalar_data()
    {
        // ilk is the row size of the first part and sonraki the size of each part after it.
        QTest::addColumn<int>("ilk");
        QTest::addColumn<int>("sonraki");
        QTest::addColumn<QList<int>>("ilerleme");
        // Rows: person 1 has 12, 2 has 3, 3 has 5, 4 none.
        QTest::newRow("one part") << 1000 << 1000 << QList<int>{44};
        // Person 1's 12 rows exceed 4, yet he forms the first part alone. Persons 2 and 3 bring
        // 3+5 = 8 rows, which fills the second part exactly, and person 4 with no rows still joins
        // it.
        QTest::newRow("a small first part") << 4 << 8 << QList<int>{14, 44};
        QTest::newRow("a person per part") << 1 << 1 << QList<int>{14, 24, 34, 44};
        // Person 3's 5 rows exceed the size of 3, so he gets a part of his own, and person 4 then
        // starts a new one.
        QTest::newRow("parts filled up to their size") << 12 << 3 << QList<int>{14, 24, 34, 44};
    }
    void parcalar()
    {
        QFETCH(int, ilk);
        QFETCH(int, sonraki);
        QFETCH(QList<int>, ilerleme);
        const QDate S(2024, 1, 1), E(2024, 1, 12);
        // A second connection sees only what has been committed. Counting through it inside the
        // callback shows what each part committed before the next part is written.
        QSqlDatabase baska = QSqlDatabase::cloneDatabase(db(), QStringLiteral("baska"));
        QVERIFY(baska.open());
        const auto gorulen = [&] {
            return Db::scalar(baska, QStringLiteral("select count(*) from hesap_toplamlari where UserID=7")).toInt();
        };
        QList<int> adimlar, gorulenler;
        QString hata;
        QVERIFY2(ToplamlariYaz(db(), 7, liste({1, 2, 3, 4}, S, E), S, E, GosterilenAlanlar(duzen()),
                               [&](int i, int n) {
                                   adimlar << i * 10 + n;
                                   gorulenler << gorulen();
                               },
                               &hata, {ilk, sonraki}),
                 qPrintable(hata));
        baska.close();
        // The handle is dropped before removeDatabase, because Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it.
        baska = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("baska"));
        QCOMPARE(adimlar, ilerleme);
        // What the persons done so far have, seen from outside.
        const int satirlar[] = {12, 12 + 3, 12 + 3 + 5, 12 + 3 + 5};
        QList<int> beklenen;
        // a/10 is the number of persons done; for example, 24 gives 2, which gives 15.
        for (int a : ilerleme)
            beklenen << satirlar[a / 10 - 1];
        QCOMPARE(gorulenler, beklenen);
        QCOMPARE(hucre(7, 1, "2024-01-02", 1), QStringLiteral("08:30:00 150.623"));
        QCOMPARE(hucre(7, 2, "2024-01-10", 1), QStringLiteral("08:00:00 80.000"));
    }

    // Two users listing the same persons keep rows of their own; a listing replaces only the
    // user's rows of its persons and period, and a rewritten row keeps its id.
    void ikiKullanici()
    {
        const QDate S(2024, 1, 1), E(2024, 1, 12);
        TListeTable yalnizFazla = {{2, QStringLiteral("FAZLA MESAİ"), 1, 1, 0, 0, 0, 5}};
        // User 7 lists persons 1 and 2: 12 + 3 rows.
        QVERIFY(ToplamlariYaz(db(), 7, liste({1, 2}, S, E), S, E, GosterilenAlanlar(duzen())));
        // A stray row of the user's own in the period goes with the next listing.
        QVERIFY(sql("insert into hesap_toplamlari (PersonelID, UserID, Tarih) values (2, 7, '2024-01-05')"));
        // User 8 shows only item 2, so its first column pair holds item 2's sums.
        QVERIFY(ToplamlariYaz(db(), 8, liste({1}, S, QDate(2024, 1, 3)), S, QDate(2024, 1, 3), yalnizFazla));
        // User 8's listing left user 7's rows alone, including the stray one.
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=7"), 12 + 3 + 1);
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=8"), 3);
        QCOMPARE(hucre(7, 1, "2024-01-02", 1), QStringLiteral("08:30:00 150.623"));
        // Item 2 for person 1 on the 2nd: 60 minutes and -10.
        QCOMPARE(hucre(8, 1, "2024-01-02", 1), QStringLiteral("01:00:00 -10.000"));

        // Kept so the next check can show that a rewritten listing updates rows in place and keeps
        // their ids.
        const QStringList idler = queryRows(db(), "select id from hesap_toplamlari where UserID=7 and PersonelID=1 "
                                                  "order by Tarih");
        const QStringList kullanici8 = queryRows(db(), "select id, Tarih from hesap_toplamlari where UserID=8");
        // A new result on the 4th, so the rewritten row must change its content.
        QVERIFY(sql("insert into hesap_sonuclari (personel_id, tarih, bordro_id, dakika, miktar) values "
                    "(1, '2024-01-04', 1, 30, 1)"));
        QVERIFY(ToplamlariYaz(db(), 7, liste({1, 2}, S, E), S, E, GosterilenAlanlar(duzen())));
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=7"), 12 + 3);
        QCOMPARE(queryRows(db(), "select id from hesap_toplamlari where UserID=7 and PersonelID=1 order by Tarih"),
                 idler);
        QCOMPARE(hucre(7, 1, "2024-01-04", 1), QStringLiteral("00:30:00 1.000"));
        QCOMPARE(queryRows(db(), "select id, Tarih from hesap_toplamlari where UserID=8"), kullanici8);
        // Restores the seeded results.
        QVERIFY(sql("delete from hesap_sonuclari where tarih='2024-01-04'"));
    }

    // A layout with no shown field gives rows with only the person and the day.
    void bosDuzen()
    {
        const QDate S(2024, 1, 1), E(2024, 1, 2);
        // An empty layout: persons and days are still written, one row per day.
        QVERIFY(ToplamlariYaz(db(), 7, liste({1}, S, E), S, E, {}));
        // The trailing 1 means Alan1Saat is null.
        QCOMPARE(queryRows(db(), "select PersonelID, Tarih, Alan1Saat is null from hesap_toplamlari order by Tarih"),
                 (QStringList{"1 2024-01-01 1", "1 2024-01-02 1"}));
    }

    // The listing reaches only the persons the user may see: by the grouping column of the rights.
    void kisilerYetkiyle_data()
    {
        QTest::addColumn<int>("tamYetki");
        QTest::addColumn<int>("gruplama");
        QTest::addColumn<QList<qint64>>("kisiler");
        // With full rights, all three quoted entries yield persons 1, 2 and 3, including the one
        // written 'x3'. Person 4 was not selected.
        QTest::newRow("rights on all groups") << 1 << 0 << QList<qint64>{1, 2, 3};
        // Grouping 2 is by department. The single rights row with id 10 allows department 10,
        // which holds persons 1 and 3; person 2 is in department 20.
        QTest::newRow("by department, 10 allowed") << 0 << 2 << QList<qint64>{1, 3};
        // Without full rights or a grouping, nobody is returned, and KisileriAl still succeeds.
        QTest::newRow("no grouping: nobody") << 0 << 0 << QList<qint64>{};
    }
    void kisilerYetkiyle()
    {
        QFETCH(int, tamYetki);
        QFETCH(int, gruplama);
        QFETCH(QList<qint64>, kisiler);
        AktifKullanici.AktifGruplaraTamYetkili = quint8(tamYetki);
        AktifKullanici.AktifYetkiGruplamaTipi = quint8(gruplama);
        // Cleared for each row so that rights rows do not pile up across data rows.
        m_datalar->IslemYetkiTablo.temizle();
        IslemYetkiSatiri s;
        s.id = 10;
        s.PersonelGor = 1;
        m_datalar->IslemYetkiTablo.ekle(s);
        QVector<Kisi> bulunan;
        QString hata;
        const bool tamam = KisileriAl(db(), SecimIdleri(QStringLiteral("('1','2','x3')")), bulunan, &hata);
        // Set back before any assertion, so that a failure cannot leave the later tests with
        // limited rights.
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        QVERIFY2(tamam, qPrintable(hata));
        QList<qint64> ids;
        for (const Kisi &k : bulunan)
            ids << k.id;
        QCOMPARE(ids, kisiler);
        // When grouping by department, grup carries the person's department.
        if (gruplama == 2)
            QCOMPARE(bulunan.first().grup.toInt(), 10);
    }

    // The plan of a focused day, as the calculation resolves it, with its texts and the limits
    // of the day's movements.
    void gunPlani_data()
    {
        QTest::addColumn<QDate>("gun");
        QTest::addColumn<int>("grup");
        QTest::addColumn<QString>("planMetni");
        QTest::addColumn<QString>("vardiyaMetni");
        QTest::addColumn<int>("ilkGiris");
        QTest::addColumn<bool>("oncekiGun");
        QTest::addColumn<int>("sonrakiIlkGiris");
        // The 2nd is a Tuesday, so the weekly plan gives group 10. ilkGiris 420 is 07:00, the
        // earlier of the two earliest entries of its shifts. The 3rd has personal plan 20, so the
        // next earliest entry is 1260 (21:00).
        QTest::newRow("weekly plan; next day a personal night plan") << QDate(2024, 1, 2) << 10 << "Gündüz Grubu"
                                                                     << "Gündüz" << 420 << false << 1260;
        QTest::newRow("personal plan") << QDate(2024, 1, 3) << 20 << "Gece Grubu"
                                       << "Gece" << 1260 << true << 1260;
        // The group's special plan gives 20. The next day's personal plan 0 is ignored, so the
        // weekly group 10 applies, with 420.
        QTest::newRow("group's special plan") << QDate(2024, 1, 4) << 20 << "Gece Grubu"
                                              << "Gece" << 1260 << true << 420;
        QTest::newRow("personal plan of group 0 is ignored") << QDate(2024, 1, 5) << 10 << "Gündüz Grubu"
                                                             << "Gündüz" << 420 << false << 420;
        // The 7th is a Sunday, so column 0 gives group 0, the "not found" texts and ilkGiris 0.
        // Monday, the 8th, gives 420.
        QTest::newRow("weekly column 0") << QDate(2024, 1, 7) << 0 << "!!! Plan bulunamadı"
                                         << "Günlük Plan Bulunamadı !!!" << 0 << false << 420;
        // Before the only weekly plan starts, grup is -1.
        QTest::newRow("before any plan") << QDate(2023, 12, 31) << -1 << "!!! Plan bulunamadı"
                                         << "Günlük Plan Bulunamadı !!!" << 0 << false << 420;
    }
    void gunPlani()
    {
        QFETCH(QDate, gun);
        QFETCH(int, grup);
        GunPlani p;
        QString hata;
        QVERIFY2(GunPlaniBul(db(), m_kurallar, 1, gun, p, &hata), qPrintable(hata));
        QCOMPARE(p.grup, grup);
        QTEST(p.planMetni, "planMetni");
        QTEST(p.vardiyaMetni, "vardiyaMetni");
        QTEST(p.ilkGiris, "ilkGiris");
        QTEST(p.oncekiGun, "oncekiGun");
        QTEST(p.sonrakiIlkGiris, "sonrakiIlkGiris");
    }

    // The movements the calculation takes for a night that begins the evening before: from the
    // group's earliest entry on the day before up to the next day's earliest entry.
    void gununHareketleri()
    {
        // The seed has no movements for these days, and the table is emptied again at the end.
        QVERIFY(sql("delete from hareketler"));
        QVERIFY(sql("insert into hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat) values "
                    "(1, 1, '2024-01-02', '08:00', '16:00'), (2, 1, '2024-01-02', '21:30', '05:30'), "
                    "(3, 1, '2024-01-03', null, '06:00'), (4, 1, '2024-01-03', '22:00', null), "
                    "(5, 2, '2024-01-02', '21:30', '05:30'), (6, 1, '2024-01-03', '20:59', null)"));
        GunPlani p;
        QVERIFY(GunPlaniBul(db(), m_kurallar, 1, QDate(2024, 1, 3), p));
        QSqlQuery q(db());
        QVERIFY(Db::exec(db(), HareketSorgusu(), HareketDegerleri(1, QDate(2024, 1, 3), p), nullptr, &q));
        QStringList ids;
        while (q.next())
            ids << q.value(QStringLiteral("id")).toString();
        // Group 20 on the 3rd runs from 21:00 on the 2nd up to 21:00 on the 3rd. Movement 1 (08:00
        // on the 2nd) is too early. Movement 4 (22:00 on the 3rd) belongs to the 4th. Movement 6
        // (20:59) still counts. Movement 5 belongs to person 2.
        QCOMPARE(ids, (QStringList{"2", "3", "6"}));
        QVERIFY(sql("delete from hareketler"));
    }

    // The daily shift of the day: where the first movement (or an earlier first leave) falls.
    void gunlukVardiya_data()
    {
        QTest::addColumn<QDate>("gun");
        QTest::addColumn<int>("hareket"); // -1: none
        QTest::addColumn<int>("izin");    // -1: none
        QTest::addColumn<QString>("beklenen");
        const QString yok = QStringLiteral("Günlük Vardiya Adı Bulunamadı!!!");
        const QDate gunduz(2024, 1, 2), gece(2024, 1, 3);
        // 07:30 falls in group 10's window 07:00–10:00.
        QTest::newRow("morning entry") << gunduz << 7 * 60 + 30 << -1 << "Gündüz";
        QTest::newRow("evening entry") << gunduz << 16 * 60 << -1 << "Akşam";
        // A leave at 08:00 comes before the 16:00 movement, so the morning window decides.
        QTest::newRow("earlier leave decides") << gunduz << 16 * 60 << 8 * 60 << "Gündüz";
        QTest::newRow("no window at noon") << gunduz << 12 * 60 << -1 << yok;
        // 06:00 is before the group's earliest entry of 07:00, so it counts toward the next day
        // and picks no shift here.
        QTest::newRow("before the earliest entry: next day") << gunduz << 6 * 60 << -1 << yok;
        // Group 20's window runs from 21:00 to 02:00 across midnight, so 01:00 falls inside it.
        QTest::newRow("night after midnight") << gece << 60 << -1 << "Gece";
        // nullopt becomes an empty string, so no name is returned and the label is left unchanged.
        QTest::newRow("only leave: the label stays") << gunduz << -1 << 8 * 60 << "";
    }
    void gunlukVardiya()
    {
        QFETCH(QDate, gun);
        QFETCH(int, hareket);
        QFETCH(int, izin);
        QFETCH(QString, beklenen);
        GunPlani p;
        QVERIFY(GunPlaniBul(db(), m_kurallar, 1, gun, p));
        // -1 in the data stands for no value.
        const auto secenek = [](int v) { return v < 0 ? std::nullopt : std::optional<int>(v); };
        QCOMPARE(GunlukVardiyaAdi(m_kurallar, p, secenek(hareket), secenek(izin)).value_or(QString()), beklenen);
    }

    // "Değiştir" updates the day's personal plan where there is one, else adds one.
    void planDegistir()
    {
        // The 3rd already has a personal plan, so it is updated from 20 to 10.
        QVERIFY(PlanDegistir(db(), 1, QDate(2024, 1, 3), 10));
        QVERIFY(PlanDegistir(db(), 1, QDate(2024, 1, 5), 20)); // the row of group 0
        // The 8th has none, so a row is added.
        QVERIFY(PlanDegistir(db(), 1, QDate(2024, 1, 8), 30));
        QCOMPARE(queryRows(db(), "select Tarih, VardiyaID from personel_ozel_planlari where PersonelID=1 "
                                 "order by Tarih"),
                 (QStringList{"2024-01-03 10", "2024-01-05 20", "2024-01-08 30"}));
        // Puts the seed rows back: the added row is deleted, the 3rd returns to 20 and the 5th to
        // 0.
        QVERIFY(sql("delete from personel_ozel_planlari where Tarih='2024-01-08'"));
        QVERIFY(PlanDegistir(db(), 1, QDate(2024, 1, 3), 20));
        QVERIFY(PlanDegistir(db(), 1, QDate(2024, 1, 5), 0));
    }

    void ayarlar()
    {
        QTemporaryDir dir;
        const QString dosya = dir.filePath(QStringLiteral("Ayarlar.ini"));
        const QDate bugun(2026, 11, 20);
        // A missing file gives the defaults, with today as the start date.
        Ayarlar a = AyarlariOku(dosya, bugun);
        QCOMPARE(a.SecimSakla, false);
        QCOMPARE(a.Tarihinden, bugun);
        QCOMPARE((QList<int>{a.KartNoGen, a.AdGen, a.SoyadGen, a.TarihGen}), (QList<int>{60, 100, 100, 130}));
        // Another section is present to check that writing keeps it. Tarihine cannot be parsed as
        // a date.
        QVERIFY(dosyaYaz(dosya, "[Diger]\r\nX=1\r\n[hesapform]\r\nIzinButon2=7\r\nIzinButon2isim=Rapor\r\n"
                                "Tarihine=bozuk\r\n"));
        a = AyarlariOku(dosya, bugun);
        // Key IzinButon2 fills index 1 of the zero-based arrays.
        QCOMPARE(a.IzinButon[1], 7);
        QCOMPARE(a.IzinButonIsim[1], QStringLiteral("Rapor"));
        // An unreadable date falls back to today.
        QCOMPARE(a.Tarihine, bugun);
        a.SecimSakla = true;
        a.Tarihinden = QDate(2024, 1, 1);
        a.Tarihine = QDate(2024, 1, 31);
        a.PersonelList = QStringLiteral("('1','2')");
        a.TarihGen = 90;
        QVERIFY(SecimiYaz(dosya, a));
        QVERIFY(GenislikleriYaz(dosya, a));
        const Ayarlar b = AyarlariOku(dosya, bugun);
        QCOMPARE(b.SecimSakla, true);
        QCOMPARE(b.Tarihinden, QDate(2024, 1, 1));
        QCOMPARE(b.Tarihine, QDate(2024, 1, 31));
        QCOMPARE(b.PersonelList, QStringLiteral("('1','2')"));
        QCOMPARE(b.TarihGen, 90);
        QCOMPARE(IniFile(dosya).readString(QStringLiteral("Diger"), QStringLiteral("X")), QStringLiteral("1"));
        // Dates are written as day.month.year with dots.
        QCOMPARE(IniFile(dosya).readString(QStringLiteral("HesapForm"), QStringLiteral("Tarihinden")),
                 QStringLiteral("01.01.2024"));
    }

    // The chooser keeps at most three types in the order they were added; a fourth replaces the
    // third.
    void izinTipleri()
    {
        QList<IzinTipi> l;
        IzinTipiEkle(l, 5, QStringLiteral("Yıllık"));
        IzinTipiEkle(l, 6, QStringLiteral("Rapor"));
        IzinTipiEkle(l, 7, QStringLiteral("Mazeret"));
        IzinTipiEkle(l, 8, QStringLiteral("Ücretsiz"));
        // The first value is the slot given when the type was added. Once three are held, the
        // fourth takes slot 2 in place of Mazeret.
        QCOMPARE(l, (QList<IzinTipi>{{0, 5, "Yıllık"}, {1, 6, "Rapor"}, {2, 8, "Ücretsiz"}}));
        // Removing 0 drops Yıllık; removing 9 matches nothing and changes nothing.
        IzinTipiCikar(l, 0);
        IzinTipiCikar(l, 9);
        IzinTipiEkle(l, 5, QStringLiteral("Yıllık"));
        // Slots are not renumbered after a removal. With two entries left, the re-added Yıllık
        // gets slot 2, the same as Ücretsiz.
        QCOMPARE(l, (QList<IzinTipi>{{1, 6, "Rapor"}, {2, 8, "Ücretsiz"}, {2, 5, "Yıllık"}}));
    }

    // The quick buttons after the chooser: one or two share the row at full width, three at a
    // narrower one; the buttons not in use lose their type.
    void izinButonlari_data()
    {
        QTest::addColumn<int>("secilen");
        QTest::addColumn<QList<int>>("tipler");
        QTest::addColumn<QList<bool>>("gorunur");
        QTest::addColumn<bool>("dar");
        QTest::newRow("none") << 0 << QList<int>{0, 0, 0} << QList<bool>{false, false, false} << false;
        QTest::newRow("one") << 1 << QList<int>{5, 0, 0} << QList<bool>{true, false, false} << false;
        QTest::newRow("two") << 2 << QList<int>{5, 6, 0} << QList<bool>{true, true, false} << false;
        QTest::newRow("three") << 3 << QList<int>{5, 6, 7} << QList<bool>{true, true, true} << true;
    }
    void izinButonlari()
    {
        QFETCH(int, secilen);
        QFETCH(QList<int>, tipler);
        QFETCH(QList<bool>, gorunur);
        QFETCH(bool, dar);
        QList<IzinTipi> l;
        for (int i = 0; i < secilen; ++i)
            IzinTipiEkle(l, 5 + i, QStringLiteral("Tip %1").arg(i + 1));
        Ayarlar a;
        // Stale values in all three slots show that the buttons not in use are cleared to 0 and to
        // an empty name.
        a.IzinButon = {9, 9, 9};
        a.IzinButonIsim = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        // Besides returning the button states, this call rewrites a.IzinButon and a.IzinButonIsim,
        // which the loop checks.
        const IzinButonlari b = IzinButonlariniAyarla(l, a);
        // b and the settings arrays are indexed with size_t; the QLists need qsizetype.
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(b[i].tatilId, tipler[qsizetype(i)]);
            QCOMPARE(a.IzinButon[i], tipler[qsizetype(i)]);
            QCOMPARE(b[i].gorunur, gorunur[qsizetype(i)]);
            QCOMPARE(a.IzinButonIsim[i], gorunur[qsizetype(i)] ? QStringLiteral("Tip %1").arg(i + 1) : QString());
            QCOMPARE(b[i].dar, dar);
        }
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestHesapDeposu)
#include "tst_hesapdeposu.moc"
