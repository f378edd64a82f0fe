// The overtime plans' store on a real database: listing with placeholders, writing a window for
// the chosen persons, the refusals, and notes kept as typed.
#include "attendance/MesaiPlanDeposu.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace MesaiPlanDeposu;

namespace {
// The listing day for every case; it is the same day as the Tarih written into the rows the tests
// insert as "today", while the other Tarih values stand for other days.
const QDate Gun(2024, 3, 5);
}

// All slots share one TestDatabase made in initTestCase, so the four personel rows persist across
// tests, while init empties fazla_mesai_planlari before every test function and every data row.
class tst_MesaiPlanDeposu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listeYerTutuculari();
    void yeniKayit_data();
    void yeniKayit();
    void bosPlanSonrakiListedeSilinir();
    void secimsizListeHerkesi();
    void redler_data();
    void redler();
    void tirnakliAciklama();

private:
    // Binds b to the statement; on failure QVERIFY2 fails the test with the driver's message, but
    // it returns only from this helper, so the calling test keeps running.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // Every stored row, placeholders included, as "PersonelID|Tarih|Basla|Bitis|Aciklama", sorted
    // by person then start so comparisons do not depend on insert order; times read back as
    // HH:MM:SS and an empty note leaves a trailing "|".
    QStringList planlar()
    {
        return queryRows(m_db->db(),
                         "select PersonelID, Tarih, Basla, Bitis, Aciklama from fazla_mesai_planlari order by "
                         "PersonelID, Basla",
                         "|");
    }
    // The rows the grid shows after a listing.
    QStringList liste(const Istek &i)
    {
        QVariantList b;
        // ListeSorgusu fills b with the bound values its SQL text expects, so the two must be
        // passed together.
        const QString sql = ListeSorgusu(i, &b);
        QSqlQuery q(m_db->db());
        QStringList l;
        // A failing query yields the single row "hata" rather than an empty list, because an empty
        // list is a valid result (see secimsizListeHerkesi).
        if (!Db::exec(m_db->db(), sql, b, nullptr, &q))
            return {"hata"};
        while (q.next())
            l << q.value("PersonelID").toString() + "|" + q.value("Basla").toString() + "|" +
                     q.value("Bitis").toString();
        return l;
    }
    // Demands both success and no refusal; redler calls Listele itself because it expects
    // refusals.
    void listele(const Istek &i)
    {
        Red red = RedYok;
        QString hata;
        QVERIFY2(Listele(m_db->db(), i, &red, &hata), qPrintable(hata));
        QCOMPARE(red, RedYok);
    }
    std::unique_ptr<TestDatabase> m_db;
};

void tst_MesaiPlanDeposu::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("mesaiplandeposu"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // KartNo runs in a different order from ID (person 2 has the lowest), so the expected lists,
    // which follow PersonelID, show the listing is not ordered by card number.
    sql("insert into personel (ID, KartNo, Adi) values (1, '0003', 'Ali'), (2, '0001', 'Ayşe'), (3, '0002', 'Can'), "
        "(4, '0004', 'Deniz')");
}

void tst_MesaiPlanDeposu::init()
{
    sql("delete from fazla_mesai_planlari");
}

void tst_MesaiPlanDeposu::listeYerTutuculari()
{
    // Three chosen persons, one of whom has a plan that day; person 4 has a plan on another day.
    sql("insert into fazla_mesai_planlari (PersonelID, Tarih, Basla, Bitis, Aciklama) values "
        "(2, '2024-03-05', '18:00', '20:00', 'sayım'), (4, '2024-03-05', '17:00', '19:00', 'bakım'), "
        "(1, '2024-03-06', '18:00', '19:00', '')");
    Istek i;
    i.tarih = Gun;
    i.secimVar = true;
    i.secim = {1, 2, 3};
    i.aciklama = "not";
    listele(i);
    // Persons 1 and 3 get 00:00-00:00 placeholders: person 1's own plan is on another day and
    // person 3 has none, while person 2's real plan is shown and person 4 is not chosen.
    QCOMPARE(liste(i), (QStringList{"1|00:00:00|00:00:00", "2|18:00:00|20:00:00", "3|00:00:00|00:00:00"}));
    // Five rows: the three inserted plans plus the two placeholders for persons 1 and 3.
    QCOMPARE(planlar().size(), 5);
    // A second listing replaces the placeholders, it does not add to them.
    listele(i);
    QCOMPARE(planlar().size(), 5);
    // Closing leaves only the real plans.
    QString hata;
    // Person 1's plan on the other day survives with its empty note, which is why its expected row
    // ends in "|".
    QVERIFY2(YerTutuculariSil(m_db->db(), &hata), qPrintable(hata));
    QCOMPARE(planlar(), (QStringList{"1|2024-03-06|18:00:00|19:00:00|", "2|2024-03-05|18:00:00|20:00:00|sayım",
                                     "4|2024-03-05|17:00:00|19:00:00|bakım"}));
}

void tst_MesaiPlanDeposu::yeniKayit_data()
{
    // When true, a chosen person's existing plan for the day is replaced by the new window; when
    // false, the new window is added beside it.
    QTest::addColumn<bool>("kayitVarsaSil");
    QTest::addColumn<QStringList>("kisi2");
    QTest::newRow("eklenir") << false
                             << QStringList{"2|2024-03-05|18:00:00|20:00:00|eski",
                                            "2|2024-03-05|18:30:00|21:00:00|yeni"};
    // Person 2's old 18:00-20:00 plan is gone and only the new window remains.
    QTest::newRow("kayit varsa sil") << true << QStringList{"2|2024-03-05|18:30:00|21:00:00|yeni"};
}

void tst_MesaiPlanDeposu::yeniKayit()
{
    QFETCH(bool, kayitVarsaSil);
    QFETCH(QStringList, kisi2);
    sql("insert into fazla_mesai_planlari (PersonelID, Tarih, Basla, Bitis, Aciklama) values "
        "(2, '2024-03-05', '18:00', '20:00', 'eski'), (3, '2024-03-05', '17:00', '18:00', 'secilmedi')");
    Istek i;
    i.tarih = Gun;
    i.islem = YeniKayit;
    i.secimVar = true;
    i.secim = {1, 2};
    i.basla = QTime(18, 30);
    i.bitis = QTime(21, 0);
    i.aciklama = "yeni";
    i.kayitVarsaSil = kayitVarsaSil;
    listele(i);
    // Expected rows in PersonelID, Basla order: person 1's new plan, then person 2's rows (old
    // 18:00 before new 18:30 when both exist), then person 3, who was not chosen and keeps its
    // plan untouched.
    QCOMPARE(planlar(), QStringList{"1|2024-03-05|18:30:00|21:00:00|yeni"} + kisi2 +
                            QStringList{"3|2024-03-05|17:00:00|18:00:00|secilmedi"});
}

void tst_MesaiPlanDeposu::bosPlanSonrakiListedeSilinir()
{
    // A plan typed as 00:00-00:00 is a placeholder: the next listing removes it (and, since the
    // person has no plan then, prepares a new placeholder in its place).
    sql("insert into fazla_mesai_planlari (PersonelID, Tarih, Basla, Bitis, Aciklama) values "
        "(1, '2024-03-05', '00:00', '00:00', 'yazılan'), (1, '2024-01-01', '00:00', '00:00', 'eski gün')");
    Istek i;
    i.tarih = Gun;
    i.secimVar = true;
    i.secim = {1};
    listele(i);
    // Both 00:00-00:00 rows go, including the one on another day, and the new placeholder has an
    // empty note because no aciklama was given.
    QCOMPARE(planlar(), QStringList{"1|2024-03-05|00:00:00|00:00:00|"});
}

void tst_MesaiPlanDeposu::secimsizListeHerkesi()
{
    Istek i;
    i.tarih = Gun;
    // secimVar defaults to false here, so all four persons are listed.
    listele(i);
    QCOMPARE(liste(i).size(), 4);
    // A selection that chose nobody lists nobody.
    i.secimVar = true;
    listele(i);
    QCOMPARE(liste(i), QStringList{});
    // The listing with an empty selection also removed the four placeholders made by the first
    // listing and made none.
    QCOMPARE(planlar(), QStringList{});
}

void tst_MesaiPlanDeposu::redler_data()
{
    QTest::addColumn<QDate>("tarih");
    QTest::addColumn<int>("islem");
    QTest::addColumn<bool>("secimVar");
    QTest::addColumn<QTime>("basla");
    QTest::addColumn<QTime>("bitis");
    QTest::addColumn<int>("red");
    // An invalid QDate is refused even in the plain listing mode.
    QTest::newRow("tarih yok") << QDate() << int(MevcutKayitlar) << true << QTime(0, 0) << QTime(0, 0) << int(TarihYok);
    QTest::newRow("yeni kayit secim yok")
        << Gun << int(YeniKayit) << false << QTime(18, 0) << QTime(20, 0) << int(PersonelYok);
    // Start and end both 00:00 is what counts as no time window.
    QTest::newRow("yeni kayit saat yok") << Gun << int(YeniKayit) << true << QTime(0, 0) << QTime(0, 0) << int(SaatYok);
    // An end of 00:00 after a 22:00 start is accepted and stored as 22:00-00:00.
    QTest::newRow("gece yarisina kadar") << Gun << int(YeniKayit) << true << QTime(22, 0) << QTime(0, 0) << int(RedYok);
}

void tst_MesaiPlanDeposu::redler()
{
    QFETCH(QDate, tarih);
    QFETCH(int, islem);
    QFETCH(bool, secimVar);
    QFETCH(QTime, basla);
    QFETCH(QTime, bitis);
    QFETCH(int, red);
    // A placeholder left over shows whether anything ran.
    sql("insert into fazla_mesai_planlari (PersonelID, Tarih, Basla, Bitis) values (4, '2024-01-01', '00:00', "
        "'00:00')");
    Istek i;
    i.tarih = tarih;
    i.islem = Islem(islem);
    i.secimVar = secimVar;
    i.secim = {1};
    i.basla = basla;
    i.bitis = bitis;
    Red r = RedYok;
    QString hata;
    // Listele still returns true on a refusal; the refusal comes back through r, and hata is meant
    // for database errors.
    QVERIFY2(Listele(m_db->db(), i, &r, &hata), qPrintable(hata));
    QCOMPARE(int(r), red);
    if (red != RedYok) {
        QVERIFY(!RedMetni(r).isEmpty());
        // The old placeholder still being there shows a refused call touched nothing, not even the
        // placeholder cleanup.
        QCOMPARE(planlar(), QStringList{"4|2024-01-01|00:00:00|00:00:00|"});
    } else {
        // The old placeholder was removed and one plan was written for person 1 alone.
        QCOMPARE(planlar(), QStringList{"1|2024-03-05|22:00:00|00:00:00|"});
    }
}

void tst_MesaiPlanDeposu::tirnakliAciklama()
{
    // The note holds single and double quotes, a semicolon, SQL words, a comment marker and a
    // backslash; it is 44 characters long.
    const QString not_ = QStringLiteral("Ali'nin \"acil\" işi; drop table personel -- \\");
    Istek i;
    i.tarih = Gun;
    i.islem = YeniKayit;
    i.secimVar = true;
    i.secim = {1};
    i.basla = QTime(18, 0);
    i.bitis = QTime(19, 0);
    i.aciklama = not_;
    listele(i);
    // The stored note is compared with its first 50 characters, which for this 44-character note
    // is the whole text, so it must come back exactly as typed.
    QCOMPARE(Db::scalar(m_db->db(), "select Aciklama from fazla_mesai_planlari").toString(), not_.left(50));
    // The personel table still has its four rows after the write.
    QCOMPARE(Db::scalar(m_db->db(), "select count(*) from personel").toInt(), 4);
}

QTEST_GUILESS_MAIN(tst_MesaiPlanDeposu)
#include "tst_mesaiplandeposu.moc"
