// The cafeteria settings' bulk work: meal rights of many persons, meal prices from a date, and
// the terminal ban.
#include "platform/db/Database.h"
#include "terminals/YemekhaneDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace YemekhaneDeposu;

Q_DECLARE_METATYPE(TopluHakIstegi)

class YemekhaneDeposuTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase db() const { return m_db->db(); }

    // Runs the statement without bound values and judges success by the error text staying empty,
    // logging the statement beside its error when it does not.
    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    // Each result row comes back as one string with its columns joined by a space, so expectations
    // read like "1 2024-03-01 2024-03-31 1 2".
    QStringList sorgu(const QString &sql) { return queryRows(db(), sql, QStringLiteral(" "), true); }
    // Marks the selection as answered by the picker even when the list is empty; the "picker
    // answered nobody" row relies on that.
    static KisiSecimi secilen(const QList<qint64> &idler)
    {
        KisiSecimi k;
        k.secimVar = true;
        k.secim = idler;
        return k;
    }
    // Only the all-personnel flag is set; no ids are given, so the person list comes from Kisiler.
    static KisiSecimi herkes()
    {
        KisiSecimi k;
        k.tumPersonel = true;
        return k;
    }
    // Kisiler resolves the selection to ids first, and the && skips TopluHakUygula if that fails,
    // so an error from either call lands in e and is logged; the optional count is written through
    // yapilan.
    bool haklar(const TopluHakIstegi &i, int *yapilan = nullptr)
    {
        QList<qint64> kisiler;
        QString e;
        const bool ok = Kisiler(db(), i.kisiler, &kisiler, &e) && TopluHakUygula(db(), i, kisiler, yapilan, &e);
        if (!ok)
            qWarning() << e;
        return ok;
    }
    // Same two-step path as haklar for prices, with no count requested.
    bool ucretler(const UcretIstegi &i)
    {
        QList<qint64> kisiler;
        QString e;
        const bool ok = Kisiler(db(), i.kisiler, &kisiler, &e) && UcretUygula(db(), i, kisiler, nullptr, &e);
        if (!ok)
            qWarning() << e;
        return ok;
    }
    // Baseline request: all of March 2024, meal 1, quantity "2" as text, persons 1 and 3; each
    // data row copies it and breaks one field.
    static TopluHakIstegi hakIstegi()
    {
        TopluHakIstegi i;
        i.tarihinden = QDate(2024, 3, 1);
        i.tarihine = QDate(2024, 3, 31);
        i.ogunId = 1;
        i.miktar = QStringLiteral("2");
        i.kisiler = secilen({1, 3});
        return i;
    }
    // Parsing gives an optional, so a text that is not an amount stays representable as empty.
    static std::optional<Tutar> tutar(const char *metin) { return Tutar::metinden(QLatin1String(metin)); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    // Empties the four tables and reinserts persons 1 to 3, so every test sees the same ids
    // regardless of what earlier tests wrote.
    void init()
    {
        for (const char *t : {"personel", "yemekhaklari", "personel_ucretleri", "yemekhanecihazlar"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(exec("insert into personel (ID, KartNo, Adi, Soyadi) values (1, '1', 'Ayşe', 'Yılmaz'), "
                     "(2, '2', 'Mehmet', 'Kaya'), (3, '3', 'Elif', 'Demir')"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // The checks of "İşlemi Başlat", in their order.
    void hakKontrol_data()
    {
        QTest::addColumn<TopluHakIstegi>("istek");
        QTest::addColumn<QString>("mesaj");
        TopluHakIstegi i = hakIstegi();
        // An empty expected message means the request passes every check.
        QTest::newRow("sound") << i << QString();
        TopluHakIstegi t = i;
        t.tarihine = QDate();
        QTest::newRow("end blank") << t << "Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.";
        t = i;
        // One day before 1900 is refused with the same text as a blank date.
        t.tarihinden = QDate(1899, 12, 30);
        QTest::newRow("start before 1900") << t << "Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.";
        t = i;
        t.tarihinden = QDate(2024, 4, 1);
        // The meal is cleared as well, yet the date-order message is expected, which shows the
        // order check runs before the meal check.
        t.ogunId = 0;
        QTest::newRow("start after end, before the meal")
            << t << "Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz.";
        t = i;
        // The quantity is cleared too, yet the meal message wins, so the meal check comes before
        // the quantity check.
        t.ogunId = 0;
        t.miktar.clear();
        QTest::newRow("no meal") << t << "Öğün seçimi yapılmamış. Lütfen verilecek öğünü seçiniz.";
        // Empty, zero and non-numeric quantities all get one message; the persons are cleared as
        // well to show the quantity check precedes the person check.
        for (const char *m : {"", "0", "x"}) {
            t = i;
            t.miktar = QLatin1String(m);
            t.kisiler = KisiSecimi();
            QTest::newRow(qPrintable(QStringLiteral("quantity '%1'").arg(QLatin1String(m))))
                << t << "Miktar boş bırakılamaz.";
        }
        t = i;
        t.kisiler = KisiSecimi();
        QTest::newRow("nobody chosen") << t << "Lütfen yemek hakkı atanacak personeli seçiniz.";
        // An empty list that the picker returned passes the check; only a selection never answered
        // is refused.
        t.kisiler = secilen({});
        QTest::newRow("picker answered nobody") << t << QString();
    }
    void hakKontrol()
    {
        QFETCH(TopluHakIstegi, istek);
        QFETCH(QString, mesaj);
        QCOMPARE(TopluHakKontrol(istek), mesaj);
    }

    // Rights go to the chosen persons, twice when run twice; everyone with "Tüm Personel".
    void haklarEklenir()
    {
        // The first run writes one row per chosen person, 2 here; the identical second run adds
        // the same two rows again rather than skipping them.
        int yapilan = 0;
        QVERIFY(haklar(hakIstegi(), &yapilan));
        QCOMPARE(yapilan, 2);
        QVERIFY(haklar(hakIstegi()));
        QCOMPARE(sorgu("select PersonelID, Tarihinden, Tarihine, OgunID, Miktar from yemekhaklari order by id"),
                 (QStringList{"1 2024-03-01 2024-03-31 1 2", "3 2024-03-01 2024-03-31 1 2",
                              "1 2024-03-01 2024-03-31 1 2", "3 2024-03-01 2024-03-31 1 2"}));
        TopluHakIstegi i = hakIstegi();
        i.kisiler = herkes();
        i.ogunId = 2;
        // With every person chosen, the count is 3 and meal 2 gets a row for each of ids 1, 2 and
        // 3.
        QVERIFY(haklar(i, &yapilan));
        QCOMPARE(yapilan, 3);
        QCOMPARE(sorgu("select group_concat(PersonelID order by PersonelID) from yemekhaklari where OgunID=2"),
                 QStringList{"1,2,3"});
        // An empty answered selection succeeds and reports zero persons done.
        i.kisiler = secilen({});
        QVERIFY(haklar(i, &yapilan));
        QCOMPARE(yapilan, 0);
    }

    // The delete variant removes only the chosen persons' rights of the meal wholly inside the range.
    void haklarSilinir()
    {
        // For person 1, meal 1 and March 1 to 31, rows 1 and 2 lie wholly inside; the row from Feb
        // 15, the row ending Apr 2, the meal-2 row and person 2's row all stay.
        QVERIFY(exec("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) values "
                     "(1, '2024-03-01', '2024-03-31', 1, 1), (1, '2024-03-05', '2024-03-06', 1, 1), "
                     "(1, '2024-02-15', '2024-03-10', 1, 1), (1, '2024-03-20', '2024-04-02', 1, 1), "
                     "(1, '2024-03-05', '2024-03-06', 2, 1), (2, '2024-03-05', '2024-03-06', 1, 1)"));
        TopluHakIstegi i = hakIstegi();
        i.haklariSil = true;
        i.kisiler = secilen({1});
        QVERIFY(haklar(i));
        QCOMPARE(sorgu("select PersonelID, Tarihinden, Tarihine, OgunID from yemekhaklari order by id"),
                 (QStringList{"1 2024-02-15 2024-03-10 1", "1 2024-03-20 2024-04-02 1", "1 2024-03-05 2024-03-06 2",
                              "2 2024-03-05 2024-03-06 1"}));
    }

    // Stopped halfway, a run leaves nothing behind.
    void durdurulanCalisma()
    {
        QList<qint64> kisiler;
        // 2500 copies of person 1 give enough work for the callback below to stop it partway.
        for (int i = 0; i < 2500; ++i)
            kisiler << 1;
        QString e;
        QVERIFY(
            !TopluHakUygula(db(), hakIstegi(), kisiler, nullptr, &e, [](int yapilan, int) { return yapilan < 2000; }));
        QVERIFY(!e.isEmpty());
        QCOMPARE(sorgu("select count(*) from yemekhaklari"), QStringList{"0"});
    }

    void ucretKontrol_data()
    {
        QTest::addColumn<QDate>("tarih");
        // Slot n holds the text for the n-th price; an empty text leaves that slot ungiven.
        QTest::addColumn<QStringList>("ucretler"); // five texts, "" = not given
        QTest::addColumn<QString>("mesaj");
        const QString tarihYok = QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihi seçiniz.");
        const QString ucretYok =
            QStringLiteral("Ücret seçimi yapmadınız. Lütfen ücretlerden en az birine bir değer giriniz.");
        QTest::newRow("sound") << QDate(2024, 3, 1) << QStringList{"", "", "7.5", "", ""} << QString();
        // Zero counts as a given price, unlike an empty text.
        QTest::newRow("zero is a price") << QDate(2024, 3, 1) << QStringList{"0", "", "", "", ""} << QString();
        QTest::newRow("no date") << QDate() << QStringList{"1", "", "", "", ""} << tarihYok;
        QTest::newRow("before 18 May 1927") << QDate(1927, 5, 17) << QStringList{"1", "", "", "", ""} << tarihYok;
        QTest::newRow("no amount") << QDate(2024, 3, 1) << QStringList{"", "", "", "", ""} << ucretYok;
        // A negative amount alone counts as no amount, but beside a valid one the request passes.
        QTest::newRow("only a negative amount") << QDate(2024, 3, 1) << QStringList{"-1", "", "", "", ""} << ucretYok;
        QTest::newRow("a negative beside a sound one")
            << QDate(2024, 3, 1) << QStringList{"-1", "2", "", "", ""} << QString();
    }
    void ucretKontrol()
    {
        QFETCH(QDate, tarih);
        QFETCH(QStringList, ucretler);
        QFETCH(QString, mesaj);
        UcretIstegi i;
        i.tarih = tarih;
        // Only non-empty texts are parsed into their slot; the rest keep the request's default.
        for (int n = 0; n < 5; ++n)
            if (!ucretler[n].isEmpty())
                i.ucretler[n] = Tutar::metinden(ucretler[n]);
        QCOMPARE(UcretKontrol(i), mesaj);
    }

    // Prices from a date: person 1 has rows before and after the date, person 2 a row on it,
    // person 3 none. Only "Ücret - 3" (7.5) and "Ücret - 5" (0) are given, with "Ücret - 1" -2.
    void ucretler()
    {
        // Person 1's rows bracket the request date, person 2's row sits on it, and person 3 has
        // none, so all three cases are exercised.
        QVERIFY(exec("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti, "
                     "DigerUcret1, DigerUcret2, DigerUcret3, DigerUcret4, DigerUcret5) values "
                     "(1, '2024-01-01', 30000, 1000, 125, 1, 2, 3, 4, 5), "
                     "(1, '2023-06-01', 20000, 600, 75, 9, 9, 9, 9, 9), "
                     "(1, '2024-06-01', 33000, 1100, 137.5, 11, 12, 13, 14, 15), "
                     "(2, '2024-03-01', 25000, 800, 100, 1, 2, 3, 4, 5)"));
        UcretIstegi i;
        i.tarih = QDate(2024, 3, 1);
        // Slot 0 maps to DigerUcret1, slot 2 to DigerUcret3 and slot 4 to DigerUcret5.
        i.ucretler[0] = tutar("-2");
        i.ucretler[2] = tutar("7.5");
        i.ucretler[4] = tutar("0");
        i.kisiler = herkes();
        QVERIFY(ucretler(i));
        // Traced from the expectation: person 1 gets a new row on 2024-03-01 copied from
        // 2024-01-01, with DigerUcret3 7.5 and DigerUcret5 0 but DigerUcret1 still 1; the later
        // 2024-06-01 row takes all three amounts, including -2; person 2's row is updated in
        // place; person 3's new row starts from zeros; and the 2023 row is untouched.
        QCOMPARE(
            sorgu("select PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti, DigerUcret1, DigerUcret2, "
                  "DigerUcret3, DigerUcret4, DigerUcret5 from personel_ucretleri order by PersonelID, Tarih"),
            (QStringList{"1 2023-06-01 20000.00000 600.00000 75.00000 9.00000 9.00000 9.00000 9.00000 9.00000",
                         "1 2024-01-01 30000.00000 1000.00000 125.00000 1.00000 2.00000 3.00000 4.00000 5.00000",
                         // copied from 2024-01-01; the negative amount keeps the earlier value here
                         "1 2024-03-01 30000.00000 1000.00000 125.00000 1.00000 2.00000 7.50000 4.00000 0.00000",
                         "1 2024-06-01 33000.00000 1100.00000 137.50000 -2.00000 12.00000 7.50000 14.00000 0.00000",
                         "2 2024-03-01 25000.00000 800.00000 100.00000 -2.00000 2.00000 7.50000 4.00000 0.00000",
                         "3 2024-03-01 0.00000 0.00000 0.00000 -2.00000 0.00000 7.50000 0.00000 0.00000"}));
    }

    // Only the chosen persons' prices change.
    void ucretSecilenler()
    {
        UcretIstegi i;
        i.tarih = QDate(2024, 3, 1);
        // Five decimals survive the round trip: 12.34567 is stored and read back unchanged.
        i.ucretler[1] = tutar("12.34567");
        i.kisiler = secilen({2});
        QVERIFY(ucretler(i));
        // With no seeded rows, only person 2 gets a row, so the whole table holds a single row.
        QCOMPARE(sorgu("select PersonelID, DigerUcret2 from personel_ucretleri"), QStringList{"2 12.34567"});
    }

    // "Cihazı Yasakla" bans exactly the terminal of the current row; the other command all.
    void yasakla()
    {
        QVERIFY(exec("insert into yemekhanecihazlar (id, CihazNo, Adi) values (5, 1, 'A'), (6, 2, 'B'), (7, 3, 'C')"));
        // Bans by the row id 6, not by CihazNo; ids 5 and 7 stay 0.
        QVERIFY(CihaziYasakla(db(), QStringLiteral("YemekhaneCihazlar"), 6));
        QCOMPARE(sorgu("select id, Yasakla from yemekhanecihazlar order by id"), (QStringList{"5 0", "6 1", "7 0"}));
        // The all-terminals command sets Yasakla on all three rows, including those already
        // banned.
        QVERIFY(TumCihazlariYasakla(db(), QStringLiteral("YemekhaneCihazlar")));
        QCOMPARE(sorgu("select count(*) from yemekhanecihazlar where Yasakla=1"), QStringList{"3"});
    }
};

QTEST_GUILESS_MAIN(YemekhaneDeposuTest)
#include "tst_yemekhanedeposu.moc"
