// The bulk correction of movements: the times a correction gives near midnight, the refusals,
// the runs on a real database (clock ranges, hire and leaving dates, rights, stamps) and the
// choices kept in Program.ini.
#include "attendance/HareketDuzenleMotoru.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace HareketDuzenle;

namespace {

// Hands out the given draws in turn and notes how many values each draw was made from.
struct SiraliKaynak {
    // Draws handed out in turn, one per call; once the list is empty every further draw is 0.
    QList<int> degerler;
    // The value count each call was asked for, in call order; the tests expect the tolerance
    // minutes plus one, such as 11 for a tolerance of 10.
    QList<int> adetler;
    // The returned source captures `this`, so this object must outlive it, and every source made
    // from one object takes from the same `degerler`.
    RastgeleKaynak kaynak()
    {
        return [this](int adet) {
            adetler << adet;
            const int d = degerler.isEmpty() ? 0 : degerler.takeFirst();
            // A draw past the range is clamped to its last value: with `adet` 6, a queued 10 gives
            // 5, while a queued 3 with `adet` 11 stays 3.
            return d < adet ? d : adet - 1;
        };
    }
};

// Draws from a fixed seed: two sources of one seed draw the same numbers.
RastgeleKaynak tohumlu(quint32 tohum)
{
    // The state sits behind a shared pointer, so copies of the returned source advance one
    // sequence; two calls of `tohumlu(42)` get separate states that repeat the same numbers.
    auto durum = std::make_shared<quint32>(tohum);
    return [durum](int adet) {
        *durum = *durum * 1103515245u + 12345u;
        // The state advances on every call, also when `adet` is 0 or 1 and the answer is 0;
        // otherwise the bits above the lowest eight, taken modulo `adet`, give a draw in 0 to
        // `adet` - 1.
        return adet <= 1 ? 0 : int((*durum >> 8) % quint32(adet));
    };
}

// Corrects the entries (or the exits) of March 2024 to `saat`, with the tolerance when given.
Secimler duzeltme(bool giris, QTime saat, bool tolerans, const QString &dakika)
{
    // The range is all of March 2024. Only the four fields of the chosen side are set; the other
    // side keeps what a default-constructed `Secimler` holds.
    Secimler s;
    s.tarihBasla = QDate(2024, 3, 1);
    s.tarihBitis = QDate(2024, 3, 31);
    (giris ? s.girisDuzelt : s.cikisDuzelt) = true;
    (giris ? s.girisSaat : s.cikisSaat) = saat;
    (giris ? s.girisTolerans : s.cikisTolerans) = tolerans;
    (giris ? s.girisToleransDakika : s.cikisToleransDakika) = dakika;
    return s;
}

Secimler girisDuzelt(QTime saat, bool tolerans, const QString &dakika)
{
    return duzeltme(true, saat, tolerans, dakika);
}

// Every person, an authority condition that is true for every row, and user 7, which the expected
// rows show as the stamp 7 in `GirisMudahale` and `CikisMudahale`.
Kapsam herkes()
{
    Kapsam k;
    k.tumPersonel = true;
    k.yetkiKosulu = QStringLiteral("1 = 1");
    k.kullaniciId = 7;
    return k;
}

} // namespace

// One database serves the whole class. Each test starts with no movements, but persons that an
// earlier test inserted are still there.
class tst_HareketDuzenle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Checks `HareketiDuzelt` on a single date, with no database, against one queued draw.
    void gecemiYarisi_data();
    void gecemiYarisi();
    void redler_data();
    void redler();
    void geceYarisinaYakinDuzeltme();
    void cikisToleransiGeceYarisiniAsar();
    void saatAraliklari_data();
    void saatAraliklari();
    void iseGirisCikisTarihleri_data();
    void iseGirisCikisTarihleri();
    void yetkisizKisiAtlanir();
    void durdurmaKisilerArasinda();
    void tekTekGuncellemeIleAyni_data();
    void tekTekGuncellemeIleAyni();
    void secimlerProgramIni();
    void saatleTohumlanmisKaynakAraliktaKalir();

private:
    // A failed statement marks the test as failed and returns from this helper only, so the
    // calling test runs on.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // Each movement comes back as id|person|date|entry|exit|entry stamp|exit stamp, with a missing
    // time shown as '-'. `kosul` is pasted into the SQL text.
    QStringList hareketler(const QString &kosul = QStringLiteral("1 = 1"))
    {
        return queryRows(m_db->db(),
                         "select id, PersonelID, Tarih, ifnull(GirisSaat, '-'), ifnull(CikisSaat, '-'), "
                         "GirisMudahale, CikisMudahale from hareketler where " +
                             kosul + " order by id",
                         "|");
    }
    // `sonuc` may be null, and a local result then takes the counts. Any refusal or error fails
    // the test with the engine's text.
    void calistir(const Secimler &s, const Kapsam &k, SiraliKaynak &kaynak, Sonuc *sonuc = nullptr)
    {
        QString hata;
        Sonuc yerel;
        QVERIFY2(Calistir(m_db->db(), s, k, kaynak.kaynak(), sonuc ? sonuc : &yerel, &hata), qPrintable(hata));
    }
    std::unique_ptr<TestDatabase> m_db;
};

void tst_HareketDuzenle::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("hareketduzenle"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Person 2 was hired on 10 March and left on 20 March; person 3 is in department 2.
    sql("insert into personel (ID, KartNo, Departman, GirisTarihi, CikisTarihi) values "
        "(1, '0001', 1, '2020-01-01', null), (2, '0002', 1, '2024-03-10', '2024-03-20'), "
        "(3, '0003', 2, '2020-01-01', null)");
}

void tst_HareketDuzenle::init()
{
    // Only movements are cleared here; rows in `personel` stay as earlier tests left them.
    sql("delete from hareketler");
}

void tst_HareketDuzenle::gecemiYarisi_data()
{
    QTest::addColumn<bool>("giris"); // which side is corrected
    QTest::addColumn<QTime>("saat");
    QTest::addColumn<QString>("dakika"); // tolerance minutes ("" : tolerance off)
    // The draw queued for the source, before clamping.
    QTest::addColumn<int>("cekilen");
    QTest::addColumn<int>("adet"); // values the draw was made from
    // The number of days the movement's date moves.
    QTest::addColumn<int>("gunFarki");
    QTest::addColumn<int>("sonuc"); // minutes of the day
    // An entry of 00:05 with a tolerance of 10 asks for 11 values and moves back by the draw: 5 -
    // 5 = 0 is 00:00 on the same day, 5 - 6 = -1 is minute 1439 of the day before, and 5 - 10
    // gives 1435.
    QTest::newRow("giris 00:05, 0 geri") << true << QTime(0, 5) << "10" << 0 << 11 << 0 << 5;
    QTest::newRow("giris 00:05, 5 geri") << true << QTime(0, 5) << "10" << 5 << 11 << 0 << 0;
    QTest::newRow("giris 00:05, 6 geri onceki gun") << true << QTime(0, 5) << "10" << 6 << 11 << -1 << 1439;
    QTest::newRow("giris 00:05, 10 geri onceki gun") << true << QTime(0, 5) << "10" << 10 << 11 << -1 << 1435;
    // Without a tolerance, and with one of "x" minutes that is no number, the draw still happens,
    // over a single value, and the time stays at 480, that is 08:00.
    QTest::newRow("giris toleranssiz") << true << QTime(8, 0) << "" << 0 << 1 << 0 << 480;
    QTest::newRow("giris dakika sayi degil") << true << QTime(8, 0) << "x" << 0 << 1 << 0 << 480;
    // Exits move forward, and past midnight they wrap but keep their date: 1438 + 2 = 1440 becomes
    // 0 and 1438 + 5 becomes 3, with a day difference of 0.
    QTest::newRow("cikis 23:58, 0 ileri") << false << QTime(23, 58) << "5" << 0 << 6 << 0 << 1438;
    QTest::newRow("cikis 23:58, 1 ileri") << false << QTime(23, 58) << "5" << 1 << 6 << 0 << 1439;
    QTest::newRow("cikis 23:58, 2 ileri doner") << false << QTime(23, 58) << "5" << 2 << 6 << 0 << 0;
    QTest::newRow("cikis 23:58, 5 ileri doner") << false << QTime(23, 58) << "5" << 5 << 6 << 0 << 3;
}

void tst_HareketDuzenle::gecemiYarisi()
{
    QFETCH(bool, giris);
    QFETCH(QTime, saat);
    QFETCH(QString, dakika);
    QFETCH(int, cekilen);
    QFETCH(int, adet);
    QFETCH(int, gunFarki);
    QFETCH(int, sonuc);
    // Tolerance is switched on for "x" too, so the unreadable minutes have to be handled inside
    // the engine.
    const bool tolerans = !dakika.isEmpty();
    const Secimler s = duzeltme(giris, saat, tolerans, dakika);
    SiraliKaynak k{{cekilen}, {}};
    const QDate gun(2024, 3, 1);
    const Duzeltme d = HareketiDuzelt(s, gun, k.kaynak());
    // Each movement costs exactly one draw, including the rows with no tolerance.
    QCOMPARE(k.adetler, QList<int>{adet});
    QCOMPARE(d.tarih, gun.addDays(gunFarki));
    QCOMPARE(giris ? d.girisDakika : d.cikisDakika, sonuc);
    // The side that is not corrected comes back as -1.
    QCOMPARE(giris ? d.cikisDakika : d.girisDakika, -1);
}

void tst_HareketDuzenle::redler_data()
{
    QTest::addColumn<QDate>("basla");
    QTest::addColumn<QDate>("bitis");
    QTest::addColumn<bool>("duzelt");
    QTest::addColumn<bool>("tumPersonel");
    QTest::addColumn<bool>("secimVar");
    QTest::addColumn<int>("red");
    const QDate a(2024, 3, 1), b(2024, 3, 31);
    // Each of the first four rows breaks one rule; the last two pass, one with a selection of
    // person 1 instead of all persons and one with a range of a single day.
    QTest::newRow("tarih bos") << QDate() << b << true << true << false << int(TarihYok);
    QTest::newRow("bitis once") << b << a << true << true << false << int(TarihSirasi);
    QTest::newRow("duzeltme secilmedi") << a << b << false << true << false << int(DuzeltmeYok);
    QTest::newRow("personel secilmedi") << a << b << true << false << false << int(PersonelYok);
    QTest::newRow("secimle") << a << b << true << false << true << int(RedYok);
    QTest::newRow("tek gun") << a << a << true << true << false << int(RedYok);
}

void tst_HareketDuzenle::redler()
{
    QFETCH(QDate, basla);
    QFETCH(QDate, bitis);
    QFETCH(bool, duzelt);
    QFETCH(bool, tumPersonel);
    QFETCH(bool, secimVar);
    QFETCH(int, red);
    // One entry at 08:20, so that a refused run can be seen to leave it as it was.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat) values (1, '2024-03-01', '08:20')");
    Secimler s = girisDuzelt(QTime(8, 0), false, "");
    s.tarihBasla = basla;
    s.tarihBitis = bitis;
    s.girisDuzelt = duzelt;
    Kapsam k = herkes();
    k.tumPersonel = tumPersonel;
    k.secimVar = secimVar;
    k.secim = {1};
    QCOMPARE(int(Denetle(s, k)), red);
    SiraliKaynak kaynak;
    QString hata;
    Sonuc sonuc;
    // `Calistir` succeeds exactly when `Denetle` refuses nothing, and a refused run writes
    // nothing.
    QCOMPARE(Calistir(m_db->db(), s, k, kaynak.kaynak(), &sonuc, &hata), red == RedYok);
    // `hata` holds `RedMetni` of the result also on success, so this compares it with the text for
    // `RedYok`.
    QCOMPARE(hata, RedMetni(Red(red)));
    // Field 3 is the entry time.
    QCOMPARE(hareketler().constFirst().section('|', 3, 3), red == RedYok ? "08:00:00" : "08:20:00");
}

void tst_HareketDuzenle::geceYarisinaYakinDuzeltme()
{
    // Entries corrected to 00:05 with a tolerance of 10: draws of more than 5 minutes move the
    // movement to the previous day, with its entry between 23:55 and 23:59.
    sql("insert into hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat, GirisMudahale, CikisMudahale) values "
        "(1, 1, '2024-03-05', '00:20', '08:00', 0, 0), (2, 1, '2024-03-06', '00:01', '08:00', 0, 0), "
        "(3, 1, '2024-03-07', null, '08:00', 0, 0), (4, 1, '2024-04-01', '00:30', '08:00', 0, 0)");
    // Draws 3, 10 and 6 go to movements 1 to 3 in date order. 00:05 - 3 gives 00:02 on the same
    // day; -10 and -6 move movements 2 and 3 to the day before, at 23:55 and 23:59. The April
    // movement lies outside the range and takes no draw.
    SiraliKaynak kaynak{{3, 10, 6}, {}};
    Sonuc sonuc;
    calistir(girisDuzelt(QTime(0, 5), true, "10"), herkes(), kaynak, &sonuc);
    // Three draws of 11 values: movement 4 did not draw.
    QCOMPARE(kaynak.adetler, (QList<int>{11, 11, 11}));
    QCOMPARE(sonuc.satir, 3);
    QCOMPARE(sonuc.kisi, 1);
    // Corrected entries carry the user's stamp; a movement moved to another day carries it on
    // both sides. An empty entry gets the time too; a movement outside the range is untouched.
    QCOMPARE(hareketler(),
             (QStringList{"1|1|2024-03-05|00:02:00|08:00:00|7|0", "2|1|2024-03-05|23:55:00|08:00:00|7|7",
                          "3|1|2024-03-06|23:59:00|08:00:00|7|7", "4|1|2024-04-01|00:30:00|08:00:00|0|0"}));
}

void tst_HareketDuzenle::cikisToleransiGeceYarisiniAsar()
{
    // Exits corrected to 23:58 with a tolerance of 5 run from 23:58 to 00:03 on the same day.
    sql("insert into hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat, GirisMudahale, CikisMudahale) values "
        "(1, 1, '2024-03-05', '16:00', '23:40', 0, 0), (2, 1, '2024-03-06', '16:00', '23:50', 0, 0), "
        "(3, 1, '2024-03-07', '16:00', null, 0, 0)");
    // Draws 0, 2 and 5 give 23:58, then 1440 wrapped to 00:00, then 00:03 on an empty exit. No
    // date changes, so only the exit stamp is set.
    SiraliKaynak kaynak{{0, 2, 5}, {}};
    calistir(duzeltme(false, QTime(23, 58), true, "5"), herkes(), kaynak);
    QCOMPARE(kaynak.adetler, (QList<int>{6, 6, 6}));
    QCOMPARE(hareketler(), (QStringList{"1|1|2024-03-05|16:00:00|23:58:00|0|7", "2|1|2024-03-06|16:00:00|00:00:00|0|7",
                                        "3|1|2024-03-07|16:00:00|00:03:00|0|7"}));
}

void tst_HareketDuzenle::saatAraliklari_data()
{
    QTest::addColumn<bool>("giris");
    QTest::addColumn<QTime>("basla");
    QTest::addColumn<QTime>("bitis");
    QTest::addColumn<QList<int>>("duzelenler");
    // Movements 1-6 have their entry (or exit) at 21:59, 22:00, 03:00, 06:00, 06:01 and 12:00; 7 has neither.
    QTest::newRow("giris 22:00-06:00 gece yarisindan") << true << QTime(22, 0) << QTime(6, 0) << QList<int>{2, 3, 4};
    // Both ends are included here too; only 03:00 falls outside.
    QTest::newRow("giris 06:00-22:00") << true << QTime(6, 0) << QTime(22, 0) << QList<int>{1, 2, 4, 5, 6};
    QTest::newRow("cikis 22:00-06:00") << false << QTime(22, 0) << QTime(6, 0) << QList<int>{2, 3, 4};
}

void tst_HareketDuzenle::saatAraliklari()
{
    QFETCH(bool, giris);
    QFETCH(QTime, basla);
    QFETCH(QTime, bitis);
    QFETCH(QList<int>, duzelenler);
    const char *saatler[] = {"21:59", "22:00", "03:00", "06:00", "06:01", "12:00"};
    // Movements 1 to 6 take the listed times on the ranged side, and a fixed time on the other
    // side, which no range checks.
    for (int i = 0; i < 6; ++i)
        sql(QStringLiteral("insert into hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat) values (?, 1, "
                           "'2024-03-05', ?, ?)"),
            {i + 1, giris ? saatler[i] : "08:00", giris ? "17:00" : saatler[i]});
    // Movement 7 has no times at all and appears in no expected list.
    sql("insert into hareketler (id, PersonelID, Tarih) values (7, 1, '2024-03-05')");
    // Both sides are corrected; only the range of one side narrows the rows.
    Secimler s = girisDuzelt(QTime(9, 0), false, "");
    // Exits are corrected too, so a matched row reads 09:00|18:00 and a row left alone keeps its
    // old times.
    s.cikisDuzelt = true;
    s.cikisSaat = QTime(18, 0);
    (giris ? s.girisAralik : s.cikisAralik) = true;
    (giris ? s.girisAralikBasla : s.cikisAralikBasla) = basla;
    (giris ? s.girisAralikBitis : s.cikisAralikBitis) = bitis;
    SiraliKaynak kaynak;
    calistir(s, herkes(), kaynak);
    QList<int> duzelen;
    for (const QString &h : hareketler())
        if (h.section('|', 3, 4) == "09:00:00|18:00:00")
            duzelen << h.section('|', 0, 0).toInt();
    QCOMPARE(duzelen, duzelenler);
}

void tst_HareketDuzenle::iseGirisCikisTarihleri_data()
{
    QTest::addColumn<bool>("dikkateAlma");
    QTest::addColumn<QStringList>("duzelen");
    // Person 2 was hired on 10 March and left on 20 March, and both bounds are included; the 1st,
    // 9th and 21st are skipped unless the dates are ignored.
    QTest::newRow("tarihler daraltir") << false << QStringList{"2024-03-10", "2024-03-20"};
    QTest::newRow("tarihler dikkate alinmaz")
        << true << QStringList{"2024-03-01", "2024-03-09", "2024-03-10", "2024-03-20", "2024-03-21"};
}

void tst_HareketDuzenle::iseGirisCikisTarihleri()
{
    QFETCH(bool, dikkateAlma);
    QFETCH(QStringList, duzelen);
    for (const char *t : {"2024-03-01", "2024-03-09", "2024-03-10", "2024-03-20", "2024-03-21"})
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat) values (2, ?, '08:30')", {QString::fromLatin1(t)});
    Kapsam k = herkes();
    k.tumPersonel = false;
    k.secimVar = true;
    // Person 2 is picked by selection instead of by all persons.
    k.secim = {2};
    k.tarihleriDikkateAlma = dikkateAlma;
    SiraliKaynak kaynak;
    calistir(girisDuzelt(QTime(8, 0), false, ""), k, kaynak);
    QStringList l;
    // Only the corrected rows read 08:00, since every movement started at 08:30.
    for (const QString &h : hareketler("GirisSaat = '08:00'"))
        l << h.section('|', 2, 2);
    QCOMPARE(l, duzelen);
}

void tst_HareketDuzenle::yetkisizKisiAtlanir()
{
    // The user may edit the movements of department 1 only: person 3 is skipped silently.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat) values (1, '2024-03-05', '08:30'), "
        "(3, '2024-03-05', '08:30')");
    Kapsam k = herkes();
    // The condition is SQL text that refers to the person table as `p`.
    k.yetkiKosulu = QStringLiteral("`p`.`Departman` IN (1)");
    SiraliKaynak kaynak;
    Sonuc sonuc;
    calistir(girisDuzelt(QTime(8, 0), false, ""), k, kaynak, &sonuc);
    QCOMPARE(queryRows(m_db->db(), "select PersonelID, GirisSaat from hareketler order by PersonelID", "|"),
             (QStringList{"1|08:00:00", "3|08:30:00"}));
    // `kisi` counts the persons whose movements were corrected: only person 1.
    QCOMPARE(sonuc.kisi, 1);
    // A condition that no row meets refuses every person, and the reused `sonuc` is reset to a
    // count of 0.
    k.yetkiKosulu = QStringLiteral("0 = 1");
    calistir(girisDuzelt(QTime(7, 0), false, ""), k, kaynak, &sonuc);
    QCOMPARE(sonuc.kisi, 0);
}

void tst_HareketDuzenle::durdurmaKisilerArasinda()
{
    // Person 1 has 600 days of movements, person 3 one: a first part of 500 movements is person 1
    // whole.
    QStringList degerler;
    for (int i = 0; i < 600; ++i)
        degerler << QStringLiteral("(1, '%1', '08:30')").arg(QDate(2022, 1, 1).addDays(i).toString(Qt::ISODate));
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat) values " + degerler.join(','));
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat) values (3, '2023-06-01', '08:30')");
    Secimler s = girisDuzelt(QTime(8, 0), false, "");
    s.tarihBasla = QDate(2022, 1, 1);
    s.tarihBitis = QDate(2023, 12, 31);
    std::atomic<bool> durdur{false};
    QList<int> yuzdeler;
    SiraliKaynak kaynak;
    Sonuc sonuc;
    QString hata;
    // Stopped once the first part is written.
    QVERIFY2(Calistir(
                 m_db->db(), s, herkes(), kaynak.kaynak(), &sonuc, &hata,
                 [&](int y) {
                     yuzdeler << y;
                     // The stop is asked for after the first part has been written, that is, at
                     // the first percentage above 0.
                     if (y > 0)
                         durdur = true;
                 },
                 &durdur, 500),
             qPrintable(hata));
    // Person 1's 600 movements are all corrected although the stop came after the first part of
    // 500: the stop takes effect only between persons, so a person is never left half done.
    QCOMPARE(sonuc.kisi, 1);
    QCOMPARE(sonuc.satir, 600);
    QCOMPARE(queryRows(m_db->db(),
                       "select PersonelID, GirisSaat, count(*) from hareketler group by PersonelID, "
                       "GirisSaat order by PersonelID",
                       "|"),
             (QStringList{"1|08:00:00|600", "3|08:30:00|1"}));
    // 0 at the start, then 600 of 601 movements, which is 600 * 100 / 601 = 99 in integer
    // division.
    QCOMPARE(yuzdeler, (QList<int>{0, 99}));
    // Run to its end, it corrects everybody.
    QVERIFY2(Calistir(m_db->db(), s, herkes(), kaynak.kaynak(), &sonuc, &hata), qPrintable(hata));
    QCOMPARE(sonuc.satir, 601);
}

void tst_HareketDuzenle::tekTekGuncellemeIleAyni_data()
{
    QTest::addColumn<bool>("giris");
    QTest::addColumn<bool>("cikis");
    QTest::addColumn<QString>("girisDakika"); // "" : tolerance off
    QTest::addColumn<QString>("cikisDakika");
    QTest::addColumn<bool>("aralik"); // entries between 22:00 and 06:00 only
    QTest::addColumn<bool>("dikkateAlma");
    // The part size; 7 and 11 split persons across parts, while 50000 holds everyone in one part.
    QTest::addColumn<int>("parti");
    QTest::newRow("both sides near midnight, tolerances") << true << true << "15"
                                                          << "7" << false << false << 50000;
    QTest::newRow("entries across midnight, small parts") << true << false << "20"
                                                          << "" << false << false << 7;
    QTest::newRow("exits only, no tolerance") << false << true << ""
                                              << "" << false << true << 50000;
    QTest::newRow("entries of a night range") << true << true << "3"
                                              << "3" << true << false << 11;
}

// The rows a run writes are those of the earlier road: the same draws in card order, one UPDATE
// a movement with the edited sides stamped.
void tst_HareketDuzenle::tekTekGuncellemeIleAyni()
{
    QFETCH(bool, giris);
    QFETCH(bool, cikis);
    QFETCH(QString, girisDakika);
    QFETCH(QString, cikisDakika);
    QFETCH(bool, aralik);
    QFETCH(bool, dikkateAlma);
    QFETCH(int, parti);
    Secimler s;
    s.tarihBasla = QDate(2024, 3, 1);
    s.tarihBitis = QDate(2024, 3, 20);
    s.girisDuzelt = giris;
    s.cikisDuzelt = cikis;
    s.girisSaat = QTime(0, 10);
    s.cikisSaat = QTime(23, 55);
    s.girisTolerans = !girisDakika.isEmpty();
    s.girisToleransDakika = girisDakika;
    s.cikisTolerans = !cikisDakika.isEmpty();
    s.cikisToleransDakika = cikisDakika;
    s.girisAralik = aralik;
    s.girisAralikBasla = QTime(22, 0);
    s.girisAralikBitis = QTime(6, 0);
    Kapsam k = herkes();
    k.tarihleriDikkateAlma = dikkateAlma;
    // Rebuilds the same data before each of the two runs. Card order puts person 4 ('0000') first,
    // then persons 1 to 3, then 6 ('0005'), then 5 ('0009').
    auto tohumla = [&] {
        sql("delete from hareketler");
        sql("delete from personel where id > 3");
        // Card order differs from id order; person 5 left on 12 March; person 6 has no movements.
        sql("insert into personel (ID, KartNo, GirisTarihi, CikisTarihi) values (4, '0000', '2020-01-01', null), "
            "(5, '0009', '2020-01-01', '2024-03-12'), (6, '0005', '2020-01-01', null)");
        QStringList degerler;
        int no = 0;
        // Five persons over 27 Feb to 22 Mar 2024 (25 days, with 29 February included) give 125
        // movements, with ids 1 to 125 in person and date order.
        for (int kisi : {1, 2, 3, 4, 5})
            for (QDate d(2024, 2, 27); d <= QDate(2024, 3, 22); d = d.addDays(1)) {
                ++no;
                // Every 9th movement has no entry and every 11th no exit; for no 10 the entry is
                // '22:10' and the exit '2:10'.
                const QString g = no % 9 == 0 ? "null" : QStringLiteral("'%1:%2'").arg((no * 7) % 24).arg(no % 60);
                const QString c = no % 11 == 0 ? "null" : QStringLiteral("'%1:%2'").arg((no * 5) % 24).arg(no % 60);
                // The entry stamp starts at 3 and the exit stamp at `no % 4`, so none starts as
                // the user's stamp 7.
                degerler << QStringLiteral("(%1, %2, '%3', %4, %5, 3, %6)")
                                .arg(no)
                                .arg(kisi)
                                .arg(d.toString(Qt::ISODate), g, c)
                                .arg(no % 4);
            }
        sql("insert into hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat, GirisMudahale, CikisMudahale) "
            "values " +
            degerler.join(','));
    };
    tohumla();
    Sonuc sonuc;
    QString hata;
    // The batch run: seed 42, no progress callback, no stop, and the part size from the row.
    QVERIFY2(Calistir(m_db->db(), s, k, tohumlu(42), &sonuc, &hata, {}, nullptr, parti), qPrintable(hata));
    const QStringList toplu = hareketler();

    // The earlier road: the movements read in card order, each corrected by its own UPDATE.
    tohumla();
    // The same seed, so the replay matches only if it draws in the same order as the batch run:
    // card, person id, date, movement id.
    const RastgeleKaynak kaynak = tohumlu(42);
    QVariantList baglar{"2024-03-01", "2024-03-20"};
    QString kosul;
    // The entry range applies only when `aralik` is set, with both ends included.
    if (aralik)
        kosul = " and ((h.GirisSaat >= '22:00:00') or (h.GirisSaat <= '06:00:00'))";
    const QStringList okunan = queryRows(m_db->db(),
                                         "select h.id, h.Tarih, p.GirisTarihi, ifnull(p.CikisTarihi, '') from "
                                         "hareketler h join personel p on p.id = h.PersonelID where h.Tarih between "
                                         "'2024-03-01' and '2024-03-20'" +
                                             kosul + " order by p.KartNo, p.id, h.Tarih, h.id",
                                         "|");
    int duzelen = 0;
    QSet<QString> kisiler;
    for (const QString &satir : okunan) {
        const QStringList f = satir.split('|');
        const QDate tarih = QDate::fromString(f[1], Qt::ISODate);
        const QDate cikisTarihi = QDate::fromString(f[3], Qt::ISODate);
        // Movements before hiring or after leaving are skipped unless the dates are ignored, and a
        // skipped movement takes no draw.
        if (!dikkateAlma &&
            (tarih < QDate::fromString(f[2], Qt::ISODate) || (cikisTarihi.isValid() && tarih > cikisTarihi)))
            continue;
        const Duzeltme d = HareketiDuzelt(s, tarih, kaynak);
        QMap<QString, QString> set;
        // Minutes become an unpadded 'h:m' text, such as 1435 becoming '23:55'.
        auto saat = [](int dakika) { return QStringLiteral("'%1:%2'").arg(dakika / 60).arg(dakika % 60); };
        if (d.girisDakika >= 0)
            set["GirisSaat"] = saat(d.girisDakika), set["GirisMudahale"] = "7";
        if (d.cikisDakika >= 0)
            set["CikisSaat"] = saat(d.cikisDakika), set["CikisMudahale"] = "7";
        // A movement moved to another day has both sides stamped, even a side that was not
        // corrected.
        if (d.tarih != tarih)
            set["Tarih"] = "'" + d.tarih.toString(Qt::ISODate) + "'", set["GirisMudahale"] = set["CikisMudahale"] = "7";
        QStringList atamalar;
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            atamalar << it.key() + " = " + it.value();
        sql("update hareketler set " + atamalar.join(", ") + " where id = " + f[0]);
        ++duzelen;
        // Collects the persons whose movements were written, for the person count.
        kisiler << Db::scalar(m_db->db(), "select PersonelID from hareketler where id = ?", {f[0]}).toString();
    }
    // Makes sure enough movements were corrected for the comparison to mean something.
    QVERIFY(duzelen > 20);
    QCOMPARE(sonuc.satir, duzelen);
    QCOMPARE(sonuc.kisi, int(kisiler.size()));
    QCOMPARE(toplu, hareketler());
}

void tst_HareketDuzenle::secimlerProgramIni()
{
    QTemporaryDir klasor;
    const QString yol = klasor.filePath("Program.ini");
    {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The start date is given as day.month.year, the end date is missing, and the entry
        // tolerance holds a letter.
        f.write("[Basliklar]\r\nProgramBasligi=Puantaj\r\n[HareketDuzenle]\r\nGirisDuzelt=1\r\nGirisSaat=07:45:00\r\n"
                "GirisToleransDakika=1a5\r\nTarihBasla=03.02.2024\r\n");
    }
    IniFile ini(yol);
    const QDate bugun(2024, 5, 6);
    const Secimler s = SecimleriOku(ini, bugun);
    // "03.02.2024" is read as 3 February, and the missing end date becomes today.
    QCOMPARE(s.tarihBasla, QDate(2024, 2, 3));
    QCOMPARE(s.tarihBitis, bugun);
    QVERIFY(s.girisDuzelt);
    QCOMPARE(s.girisSaat, QTime(7, 45));
    QCOMPARE(s.girisToleransDakika, QStringLiteral("15")); // digits only
    // The exit tolerance falls back to 10 when the key is missing.
    QCOMPARE(s.cikisToleransDakika, QStringLiteral("10"));
    QVERIFY(!s.cikisAralik);
    // The missing keys were written with their defaults; the dates were not.
    IniFile tekrar(yol);
    QCOMPARE(tekrar.readString("HareketDuzenle", "CikisToleransDakika"), QStringLiteral("10"));
    QCOMPARE(tekrar.readString("HareketDuzenle", "CikisAralikBitis"), QStringLiteral("00:00:00"));
    QCOMPARE(tekrar.readString("HareketDuzenle", "CikisDuzelt"), QStringLiteral("0"));
    QVERIFY(!tekrar.valueExists("HareketDuzenle", "TarihBitis"));
    // Reading keeps an existing key's raw text; only the value it hands out is cut down to the
    // digits "15".
    QCOMPARE(tekrar.readString("HareketDuzenle", "GirisToleransDakika"), QStringLiteral("1a5"));
    QCOMPARE(tekrar.readString("Basliklar", "ProgramBasligi"), QStringLiteral("Puantaj"));

    // "Kapat" writes every choice; a second reading gives them back.
    Secimler y = s;
    y.tarihBitis = QDate(2024, 2, 29);
    y.cikisAralik = true;
    y.cikisAralikBasla = QTime(22, 0);
    y.cikisAralikBitis = QTime(6, 0);
    y.cikisTolerans = true;
    y.cikisToleransDakika = "3";
    // Written through `tekrar`, which has already seen the defaults that the reading wrote.
    QVERIFY(SecimleriYaz(tekrar, y));
    IniFile son(yol);
    const Secimler o = SecimleriOku(son, bugun);
    QCOMPARE(o.tarihBasla, y.tarihBasla);
    QCOMPARE(o.tarihBitis, y.tarihBitis);
    QCOMPARE(o.cikisAralik, true);
    QCOMPARE(o.cikisAralikBasla, QTime(22, 0));
    QCOMPARE(o.cikisAralikBitis, QTime(6, 0));
    QCOMPARE(o.cikisTolerans, true);
    QCOMPARE(o.cikisToleransDakika, QStringLiteral("3"));
    // The entry tolerance written from "15" reads back as 15.
    QCOMPARE(o.girisToleransDakika, QStringLiteral("15"));
}

void tst_HareketDuzenle::saatleTohumlanmisKaynakAraliktaKalir()
{
    // A source seeded from the clock cannot be given fixed draws, so only the range of its draws
    // and their spread are checked.
    const RastgeleKaynak k = SaatleTohumlanmis();
    QSet<int> gorulen;
    for (int i = 0; i < 2000; ++i) {
        const int d = k(11);
        QVERIFY(d >= 0 && d <= 10);
        gorulen << d;
    }
    // All 11 values turn up in 2000 draws.
    QCOMPARE(gorulen.size(), 11);
    // One value leaves only 0 to draw.
    QCOMPARE(k(1), 0);
}

QTEST_GUILESS_MAIN(tst_HareketDuzenle)
#include "tst_hareketduzenle.moc"
