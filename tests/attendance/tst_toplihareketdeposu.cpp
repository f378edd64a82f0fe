// The one-day movement editor's store: preparing a day (empty rows for the persons the user may
// edit), removing the rows left empty, and the delete dialog's clearing of entries and exits.
#include "attendance/TopluHareketDeposu.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace TopluHareketDeposu;

namespace {
// The day every preparing and querying test uses. Person 2 leaves on it, person 4 left the day
// before, and person 5 is hired the day after.
const QDate Gun(2024, 3, 5);

// Scope whose condition admits every group and which has no selection. Its kullaniciId 4 is the
// value the expected rows show in both intervention columns after a preparation.
Kapsam herkes()
{
    Kapsam k;
    k.yetkiKosulu = QStringLiteral("1 = 1");
    k.kullaniciId = 4;
    return k;
}
} // namespace

class tst_TopluHareketDeposu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gunHazirlama_data();
    void gunHazirlama();
    void hazirlikTekrarlaninca();
    void hazirlikEskiYoluylaAyni();
    void bosSatirlarSilinir();
    void gunSorgusuKartSirasinda();
    void hareketleriSil_data();
    void hareketleriSil();

private:
    // Runs a statement with bindings and fails with the database's message. QVERIFY2 returns only
    // from this helper, so the calling test goes on after a failure, though the failure is still
    // recorded.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // Dumps the movement table as pipe-joined rows, with nulls shown as '-'. Rows are ordered by
    // person, date and then id, so two rows on one day keep their insertion order and comparisons
    // are deterministic.
    QStringList hareketler()
    {
        return queryRows(m_db->db(),
                         "select PersonelID, Tarih, ifnull(GirisSaat, '-'), ifnull(CikisSaat, '-'), GirisMudahale, "
                         "CikisMudahale from hareketler order by PersonelID, Tarih, id",
                         "|");
    }
    std::unique_ptr<TestDatabase> m_db;
};

void tst_TopluHareketDeposu::initTestCase()
{
    // Built once for the whole class. init() only empties the movements, so the five persons
    // inserted below stay for every test.
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("toplihareket"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Person 4 left before the day, person 5 is hired after it; person 3 is in group 2.
    sql("insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi, CikisTarihi) values "
        "(1, '0020', 1, '2020-01-01', null), (2, '0010', 1, '2020-01-01', '2024-03-05'), "
        "(3, '0030', 2, '2020-01-01', null), (4, '0040', 1, '2020-01-01', '2024-03-04'), "
        "(5, '0050', 1, '2024-03-06', null)");
}

// Runs before each test function and each data row, so every case starts with no movements but the
// same persons.
void tst_TopluHareketDeposu::init()
{
    sql("delete from hareketler");
}

// Expected persons come in card order. Card 0010 belongs to person 2, so the full list is {2, 1,
// 3}, not id order. Person 2 leaves on the day itself and still counts. Persons 4 and 5 are not
// employed that day, so the selection {3, 4, 5} yields only {3}. A selection outside the authority
// condition yields nobody.
void tst_TopluHareketDeposu::gunHazirlama_data()
{
    QTest::addColumn<QString>("yetki");
    QTest::addColumn<bool>("secimVar");
    QTest::addColumn<QList<qint64>>("secim");
    QTest::addColumn<QList<qint64>>("kisiler");
    QTest::newRow("tum gruplar") << "1 = 1" << false << QList<qint64>{} << QList<qint64>{2, 1, 3};
    QTest::newRow("grup 1 yetkisi") << "`p`.`HesapGrupKodu` IN (1)" << false << QList<qint64>{} << QList<qint64>{2, 1};
    QTest::newRow("secimle") << "1 = 1" << true << QList<qint64>{3, 4, 5} << QList<qint64>{3};
    QTest::newRow("secim yetkisiz") << "`p`.`HesapGrupKodu` IN (1)" << true << QList<qint64>{3} << QList<qint64>{};
    QTest::newRow("hic yetki yok") << "0 = 1" << false << QList<qint64>{} << QList<qint64>{};
}

void tst_TopluHareketDeposu::gunHazirlama()
{
    QFETCH(QString, yetki);
    QFETCH(bool, secimVar);
    QFETCH(QList<qint64>, secim);
    QFETCH(QList<qint64>, kisiler);
    // Person 1 already has a movement that day.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-03-05', '08:00', "
        "'17:00')");
    Kapsam k = herkes();
    k.yetkiKosulu = yetki;
    k.secimVar = secimVar;
    k.secim = secim;
    QList<qint64> bulunan;
    QString hata;
    QVERIFY2(GunHareketleriniHazirla(m_db->db(), Gun, k, &bulunan, &hata), qPrintable(hata));
    QCOMPARE(bulunan, kisiler);
    QStringList beklenen;
    // Person 1 is reported as found but gets no empty row, since it already has a movement. Each
    // other found person gets one row with neither side and 4 in both intervention columns. Stored
    // times come back with seconds.
    for (qint64 id : {1, 2, 3}) {
        if (id == 1)
            beklenen << "1|2024-03-05|08:00:00|17:00:00|0|0";
        else if (kisiler.contains(id))
            beklenen << QStringLiteral("%1|2024-03-05|-|-|4|4").arg(id);
    }
    QCOMPARE(hareketler(), beklenen);
}

void tst_TopluHareketDeposu::hazirlikTekrarlaninca()
{
    // Preparing the day again, or another day, leaves no empty row of the earlier preparation.
    QList<qint64> kisiler;
    QString hata;
    QVERIFY(GunHareketleriniHazirla(m_db->db(), Gun, herkes(), &kisiler, &hata));
    QVERIFY(GunHareketleriniHazirla(m_db->db(), Gun, herkes(), &kisiler, &hata));
    // Two preparations of the same day still leave three rows, one per person, so repeating adds
    // no duplicates.
    QCOMPARE(hareketler().size(), 3);
    // One row typed into: it stays.
    sql("update hareketler set GirisSaat = '09:00' where PersonelID = 3");
    // Prepares 7 March, naming the 5th as the day prepared before. Person 2 has left by then and
    // person 5 has started, giving {1, 3, 5} in card order. The 5th's empty rows for persons 1 and
    // 2 go, while person 3's typed row stays.
    QVERIFY(GunHareketleriniHazirla(m_db->db(), Gun.addDays(2), herkes(), &kisiler, &hata, Gun));
    QCOMPARE(kisiler, (QList<qint64>{1, 3, 5}));
    QCOMPARE(hareketler(), (QStringList{"1|2024-03-07|-|-|4|4", "3|2024-03-05|09:00:00|-|4|4", "3|2024-03-07|-|-|4|4",
                                        "5|2024-03-07|-|-|4|4"}));
    // The sweep then removes the three empty rows of the 7th.
    QVERIFY(BosHareketleriSil(m_db->db(), &hata));
    QCOMPARE(hareketler(), QStringList{"3|2024-03-05|09:00:00|-|4|4"});
}

void tst_TopluHareketDeposu::hazirlikEskiYoluylaAyni()
{
    // The same movements prepared by the earlier road (every empty row of the table deleted by a
    // scan, then the day prepared) and by the keyed one (the empty rows of the day and of the day
    // prepared before): the day lists the same rows, and once the screen closes the tables agree.
    const QDate onceki = Gun.addDays(-3);
    // Seeds the same table for both roads. It deletes first, so the second road starts from a
    // state identical to the first.
    const auto tohum = [&] {
        sql("delete from hareketler");
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisMudahale, CikisMudahale) values "
            // the day: an empty row of person 1 beside a movement, person 3's only row empty
            "(1, '2024-03-05', null, null, 4, 4), (1, '2024-03-05', '08:00', '17:00', 0, 0), "
            "(3, '2024-03-05', null, null, 7, 7), "
            // the day prepared before: left empty, one filled
            "(1, '2024-03-02', null, null, 4, 4), (2, '2024-03-02', '09:00', null, 4, 4), "
            "(3, '2024-03-02', null, null, 4, 4), "
            // other days: a clerk's emptied row, punches at midnight, an exit only
            "(2, '2024-02-20', null, null, 0, 0), (1, '2024-02-21', '00:00', null, 0, 0), "
            "(3, '2024-02-22', null, '00:00', 0, 0), (5, '2024-03-07', null, null, 0, 0)");
    };
    const auto gun = [&] {
        QVariantList baglar;
        const QString s = GunSorgusu(Gun, {1, 2, 3}, &baglar);
        QSqlQuery q(m_db->db());
        QString hata;
        // QVERIFY2 returns void on failure, which this QStringList-returning lambda cannot do, so
        // it runs inside an immediately called void lambda.
        [&] { QVERIFY2(Db::exec(m_db->db(), s, baglar, &hata, &q), qPrintable(hata)); }();
        QStringList l;
        while (q.next())
            l << QStringLiteral("%1|%2|%3|%4").arg(q.value("PersonelID").toString(), q.value("GirisSaat").toString(),
                                                   q.value("CikisSaat").toString(), q.value("GirisMudahale").toString());
        return l;
    };
    QList<qint64> kisiler;
    QString hata;

    // Earlier road: sweep every empty row of the table, then prepare.
    tohum();
    QVERIFY2(BosHareketleriSil(m_db->db(), &hata), qPrintable(hata));
    QVERIFY2(GunHareketleriniHazirla(m_db->db(), Gun, herkes(), &kisiler, &hata, onceki), qPrintable(hata));
    const QStringList eskiGun = gun();
    QVERIFY(BosHareketleriSil(m_db->db(), &hata));
    const QStringList eskiSon = hareketler();

    tohum();
    // Keyed road: only the preparation, with 2 March named as the day prepared before.
    QVERIFY2(GunHareketleriniHazirla(m_db->db(), Gun, herkes(), &kisiler, &hata, onceki), qPrintable(hata));
    QCOMPARE(gun(), eskiGun);
    // Card order gives 2, 1, 3. Person 1's empty row beside its movement is gone, and person 3's
    // empty row carrying 7 is replaced by one carrying 4.
    QCOMPARE(gun(), (QStringList{"2|||4", "1|08:00:00|17:00:00|0", "3|||4"}));
    // The empty rows of other days wait for the screen to close.
    QCOMPARE(hareketler().filter("2024-03-02"), QStringList{"2|2024-03-02|09:00:00|-|4|4"});
    // Four empty rows remain: the fresh ones of persons 2 and 3 on the day, plus the emptied rows
    // of 20 February and 7 March. The midnight punches do not match '|-|-|'.
    QCOMPARE(hareketler().filter("|-|-|").size(), 4);
    // After the closing sweep, both roads leave the same table.
    QVERIFY(BosHareketleriSil(m_db->db(), &hata));
    QCOMPARE(hareketler(), eskiSon);
}

void tst_TopluHareketDeposu::bosSatirlarSilinir()
{
    // Only rows with neither side are empty: an entry at midnight is a punch.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-03-05', '00:00:00', null), "
        "(1, '2024-03-06', null, '00:00:00'), (1, '2024-03-07', null, null), (1, '2024-03-08', '00:00', '00:00')");
    QString hata;
    // A midnight time on either side keeps the row. Only 7 March, with both sides null, is
    // removed.
    QVERIFY2(BosHareketleriSil(m_db->db(), &hata), qPrintable(hata));
    QCOMPARE(hareketler(), (QStringList{"1|2024-03-05|00:00:00|-|0|0", "1|2024-03-06|-|00:00:00|0|0",
                                        "1|2024-03-08|00:00:00|00:00:00|0|0"}));
}

void tst_TopluHareketDeposu::gunSorgusuKartSirasinda()
{
    // Explicit ids let the order be checked. Ids 2 and 4 are both person 1 on the day, and id 5 is
    // on another day.
    sql("insert into hareketler (id, PersonelID, Tarih, GirisSaat) values (1, 3, '2024-03-05', '08:00'), "
        "(2, 1, '2024-03-05', '13:00'), (3, 2, '2024-03-05', '08:00'), (4, 1, '2024-03-05', '08:00'), "
        "(5, 1, '2024-03-06', '08:00')");
    QVariantList baglar;
    const QString sql = GunSorgusu(Gun, {1, 2, 3}, &baglar);
    QSqlQuery q(m_db->db());
    QString hata;
    QVERIFY2(Db::exec(m_db->db(), sql, baglar, &hata, &q), qPrintable(hata));
    QList<int> idler;
    while (q.next())
        idler << q.value("id").toInt();
    // Card order puts person 2 (id 3) first, then person 1, then person 3 (id 1). Within person 1,
    // id 4 at 08:00 precedes id 2 at 13:00, so the order is not by id.
    QCOMPARE(idler, (QList<int>{3, 4, 2, 1}));
    // None chosen: nothing, and no error.
    QVERIFY2(Db::exec(m_db->db(), GunSorgusu(Gun, {}, &baglar), baglar, &hata, &q), qPrintable(hata));
    QVERIFY(!q.next());
}

void tst_TopluHareketDeposu::hareketleriSil_data()
{
    QTest::addColumn<bool>("giris");
    QTest::addColumn<bool>("cikis");
    QTest::addColumn<bool>("secimVar");
    QTest::addColumn<QString>("yetki");
    QTest::addColumn<QStringList>("kalan");
    // silinen counts whole rows removed, not sides cleared. Clearing only exits on 5 and 6 March
    // leaves the exit-only row of the 6th with neither side, so that row is deleted and the count
    // is 1.
    QTest::addColumn<int>("silinen");
    // Movements: person 1 on 4, 5 and 6 March (the last with an exit only, the first outside the
    // range), person 3 on 5 March.
    QTest::newRow("yalniz cikislar") << false << true << false << "1 = 1"
                                     << QStringList{"1|2024-03-04|08:00:00|17:00:00", "1|2024-03-05|08:00:00|-",
                                                    "3|2024-03-05|08:00:00|-"}
                                     << 1;
    // Clearing entries leaves the 6th's exit-only row as it was and removes no row, so the count
    // is 0.
    QTest::newRow("yalniz girisler") << true << false << false << "1 = 1"
                                     << QStringList{"1|2024-03-04|08:00:00|17:00:00", "1|2024-03-05|-|17:00:00",
                                                    "1|2024-03-06|-|17:00:00", "3|2024-03-05|-|17:00:00"}
                                     << 0;
    // With a selection, only person 1's two rows in range go. Person 3 is outside secim {1}.
    QTest::newRow("ikisi secimle") << true << true << true << "1 = 1"
                                   << QStringList{"1|2024-03-04|08:00:00|17:00:00", "3|2024-03-05|08:00:00|17:00:00"}
                                   << 2;
    // Without a selection, every permitted person's rows in range go: 3 rows. The 4th lies outside
    // the range.
    QTest::newRow("ikisi secimsiz herkes")
        << true << true << false << "1 = 1" << QStringList{"1|2024-03-04|08:00:00|17:00:00"} << 3;
    // Authority limited to group 2 reaches only person 3, whose single row is removed.
    QTest::newRow("yetkisiz grup korunur")
        << true << true << false << "`p`.`HesapGrupKodu` IN (2)"
        << QStringList{"1|2024-03-04|08:00:00|17:00:00", "1|2024-03-05|08:00:00|17:00:00", "1|2024-03-06|-|17:00:00"}
        << 1;
    // With neither side asked for, nothing changes and the count is 0.
    QTest::newRow("hicbiri") << false << false << false << "1 = 1"
                             << QStringList{"1|2024-03-04|08:00:00|17:00:00", "1|2024-03-05|08:00:00|17:00:00",
                                            "1|2024-03-06|-|17:00:00", "3|2024-03-05|08:00:00|17:00:00"}
                             << 0;
}

void tst_TopluHareketDeposu::hareketleriSil()
{
    QFETCH(bool, giris);
    QFETCH(bool, cikis);
    QFETCH(bool, secimVar);
    QFETCH(QString, yetki);
    QFETCH(QStringList, kalan);
    QFETCH(int, silinen);
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-03-04', '08:00', '17:00'), "
        "(1, '2024-03-05', '08:00', '17:00'), (1, '2024-03-06', null, '17:00'), (3, '2024-03-05', '08:00', '17:00')");
    // The range covers 5 and 6 March, with both ends included and the 4th outside it. The two
    // booleans choose entries and exits.
    SilIstegi istek{QDate(2024, 3, 5), QDate(2024, 3, 6), giris, cikis};
    Kapsam k = herkes();
    k.yetkiKosulu = yetki;
    k.secimVar = secimVar;
    // secim is always {1}, but it applies only when secimVar is set.
    k.secim = {1};
    // Starts at -1, so a resulting 0 shows that the call wrote the count.
    int adet = -1;
    QString hata;
    QVERIFY2(HareketleriSil(m_db->db(), istek, k, &adet, &hata), qPrintable(hata));
    QCOMPARE(queryRows(m_db->db(),
                       "select PersonelID, Tarih, ifnull(GirisSaat, '-'), ifnull(CikisSaat, '-') from hareketler "
                       "order by PersonelID, Tarih",
                       "|"),
             kalan);
    QCOMPARE(adet, silinen);
}

QTEST_GUILESS_MAIN(tst_TopluHareketDeposu)
#include "tst_toplihareketdeposu.moc"
