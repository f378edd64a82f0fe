// Leave over date ranges and the annual-leave entitlements it books, without a window: the
// ordered checks, employment clipping, weekends, bulk writing and deleting, the leave year of a
// date for both kinds of scheme, the card's row events, bulk entitlements and the pay-out.
#include "core/IzinDeposu.h"
#include "core/YillikIzinDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace IzinDeposu;
namespace Y = YillikIzinDeposu;

namespace {
// Parses an ISO date. An empty or malformed string gives an invalid QDate, which is how a request
// is given no start.
QDate g(const char *s)
{
    return QDate::fromString(QLatin1String(s), Qt::ISODate);
}
} // namespace

// Each test works on the tables that init() rebuilds. Rows read back by satirlar() are compared as
// strings, each a row's columns joined by single spaces.
class TestIzinDeposu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->db(); }
    // QVERIFY2 returns only from this helper. A failed statement marks the test as failed, but the
    // caller goes on to its next step.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(db(), s, {}, &hata), qPrintable(hata + QStringLiteral(": ") + s));
    }
    // Person `id` in work group `grup` (group 1: calendar-year scheme, 2: anniversary, 3: none).
    void kisi(int id, const char *giris, const char *cikis = nullptr, int grup = 1)
    {
        QString hata;
        QVERIFY2(
            Db::exec(db(),
                     "insert into personel (id, KartNo, Adi, Soyadi, GirisTarihi, CikisTarihi, HesapGrupKodu) "
                     "values (?, ?, 'Ali', 'Veli', ?, ?, ?)",
                     {id, 1000 + id, QString::fromLatin1(giris),
                      cikis ? QVariant(QString::fromLatin1(cikis)) : QVariant(QMetaType(QMetaType::QString)), grup},
                     &hata),
            qPrintable(hata));
    }
    QStringList satirlar(const QString &s) { return queryRows(db(), s); }
    // Columns come in the order Tarih, Miktar, Devir, Toplam, Kullanilan, Kalan. So "2024-01-01 20
    // 0 20 5 15" reads: 20 days given, nothing carried over, 20 in all, 5 used, 15 left.
    QStringList haklar(int id)
    {
        return satirlar(QStringLiteral("select Tarih, Miktar, Devir, Toplam, Kullanilan, Kalan from "
                                       "personel_izin_haklari where PersonelID = %1 order by Tarih")
                            .arg(id));
    }
    Y::Ayar ayar(int grup)
    {
        Y::Ayar a;
        QString e;
        // QVERIFY2 expands to a plain return, which cannot appear in a function that returns a
        // value. Wrapping it in a void lambda lets this helper return the scheme and still fail
        // the test.
        [&] { QVERIFY2(Y::GrupAyariOku(db(), grup, &a, &e), qPrintable(e)); }();
        return a;
    }
    // The default type 5 is the annual leave type that both schemes track, as set up in init().
    Istek aralik(const char *bas, const char *bit, int tatil = 5)
    {
        Istek i;
        i.baslangic = g(bas);
        i.bitis = g(bit);
        i.tatilId = tatil;
        return i;
    }
    // Sets the selection itself, so a caller passes only the ids. Persons are loaded under the
    // condition "1 = 1", which applies no group rights, and no progress callback is given. If
    // loading fails, the lambda returns before TopluUygula runs, and a default Sonuc comes back.
    Sonuc toplu(const Istek &i, const QList<qint64> &idler, bool yillik = true)
    {
        Istek t = i;
        t.secimVar = true;
        t.secim = idler;
        QList<Kisi> kisiler;
        QString e;
        Sonuc s;
        [&] {
            QVERIFY2(TopluKisiler(db(), t, QStringLiteral("1 = 1"), &kisiler, &e), qPrintable(e));
            QVERIFY2(TopluUygula(db(), t, kisiler, yillik, {}, &s, &e), qPrintable(e));
        }();
        return s;
    }

private slots:
    // The database is created once for all tests. Each test's rows come from init().
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }

    // QTest calls this before every test function, so each test starts from the same types,
    // schemes, plans and groups. topluIzinTekTekYolIleAyni also calls it directly between its two
    // runs.
    void init()
    {
        for (const char *t :
             {"personel", "personelizin", "personel_izin_haklari", "yillik_izin_ayarlari", "yillik_izin_planlari",
              "puantajgruplari", "tatiller", "personel_ucretleri", "personelekgelirler"})
            sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Types 5 and 6 are annual leave, 7 is sick leave; payroll item 40 pays out leave.
        sql("insert into tatiller (id, TatilAdi) values (5, 'Yıllık İzin'), (6, 'Ek Yıllık İzin'), (7, 'Rapor')");
        // Tipi 1 is the calendar-year scheme and Tipi 0 the anniversary scheme. Both count types 5
        // and 6 as annual leave and pay out through payroll item 40.
        sql("insert into yillik_izin_ayarlari (id, Adi, Tipi, TatilID, DigerTatilID, UcretBordroId) values "
            "(1, 'Takvim', 1, 5, 6, 40), (2, 'Yıldönümü', 0, 5, 6, 40)");
        // Years of service 1–5 earn 14 days and 6–15 earn 20. A person hired on 2015-06-10
        // completes 5 years in 2020, so gets 14, and 9 in 2024, so gets 20.
        sql("insert into yillik_izin_planlari (IzinAyarID, Basla, Bitis, Miktar) values "
            "(1, 1, 5, 14), (1, 6, 15, 20), (2, 1, 5, 14), (2, 6, 15, 20)");
        // Group 3 has no scheme, so anything that depends on a scheme leaves its persons alone.
        sql("insert into puantajgruplari (id, GrupAdi, YillikIzinHesapID) values (1, 'Takvim', 1), "
            "(2, 'Yıldönümü', 2), (3, 'Hesapsız', null)");
    }

    // ---- the checks, in their order
    void aralikKontrolu_data()
    {
        QTest::addColumn<QString>("bas");
        QTest::addColumn<QString>("bit");
        QTest::addColumn<int>("tatil");
        QTest::addColumn<QString>("red");
        QTest::newRow("no dates") << ""
                                  << "" << 0 << "Tarih Seçimi Yapılmamış...";
        // The date order is refused before the missing type, so the rows also fix the order in
        // which the checks run.
        QTest::newRow("end before start, no type")
            << "2024-03-10"
            << "2024-03-09" << 0 << "Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...";
        QTest::newRow("no type") << "2024-03-01"
                                 << "2024-03-09" << 0 << "Lütfen izin tipini seçin...";
        // The type is given here, so only the date limit can refuse the row.
        QTest::newRow("too early") << "1979-12-31"
                                   << "1980-01-05" << 5 << "Seçilen tarihler çok küçük.";
        // From 2024-01-01 to 2025-01-02 is 367 days, because 2024 is a leap year. That is
        // accepted, while 368 in the next row is refused.
        QTest::newRow("367 days") << "2024-01-01"
                                  << "2025-01-02" << 5 << "";
        QTest::newRow("368 days") << "2024-01-01"
                                  << "2025-01-03" << 5 << "Tarihler arasındaki fark 1 yıldan büyük olamaz.";
    }
    // An empty answer means the range is accepted.
    void aralikKontrolu()
    {
        QFETCH(QString, bas);
        QFETCH(QString, bit);
        QFETCH(int, tatil);
        QFETCH(QString, red);
        Istek i;
        i.baslangic = QDate::fromString(bas, Qt::ISODate);
        i.bitis = QDate::fromString(bit, Qt::ISODate);
        i.tatilId = tatil;
        QCOMPARE(AralikKontrolu(i), red);
    }

    void topluKontrol_data()
    {
        QTest::addColumn<QString>("bas");
        QTest::addColumn<QString>("bit");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<bool>("saatlik");
        QTest::addColumn<QString>("saatler");
        QTest::addColumn<bool>("secim");
        QTest::addColumn<QString>("red");
        const QString tarih = "Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.";
        const QString yil = "Tarihler arasındaki fark 1 yıldan büyük olamaz.";
        QTest::newRow("no start") << ""
                                  << "2024-03-01" << false << false << "" << true << tarih;
        // This date is refused with the same message as a missing start.
        QTest::newRow("blank date box") << "1899-12-30"
                                        << "2024-03-01" << false << false << "" << true << tarih;
        // A delete may leave the start open (see silmeBaslangicsiz) but still needs an end.
        QTest::newRow("delete without start") << ""
                                              << "2024-03-01" << true << false << "" << true << "";
        QTest::newRow("delete without end") << "2024-03-01"
                                            << "" << true << false << "" << true << tarih;
        QTest::newRow("end before start")
            << "2024-03-02"
            << "2024-03-01" << true << false << "" << true
            << "Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz.";
        QTest::newRow("367 days") << "2024-01-01"
                                  << "2025-01-02" << false << false << "" << true << "";
        QTest::newRow("368 days") << "2024-01-01"
                                  << "2025-01-03" << false << false << "" << true << yil;
        // The one-year limit holds only for writing. The same 368-day range passes as a delete.
        QTest::newRow("368 days, delete") << "2024-01-01"
                                          << "2025-01-03" << true << false << "" << true << "";
        // Hourly leave needs a start time. An end of 00:00 is accepted once the start is 09:00.
        QTest::newRow("hourly 00:00-00:00")
            << "2024-03-01"
            << "2024-03-01" << false << true << "00:00-00:00" << true
            << "Saatlik izin verildiğinde izin saatleri girilmek zorundadır. Lütfen izin saatlerini giriniz.";
        QTest::newRow("hourly 09:00-00:00") << "2024-03-01"
                                            << "2024-03-01" << false << true << "09:00-00:00" << true << "";
        QTest::newRow("nobody chosen") << "2024-03-01"
                                       << "2024-03-01" << false << false << "" << false
                                       << "Lütfen izin verilecek personeli seçiniz.";
    }
    // Every row that passes is run a second time with no type. Its expected refusal shows that the
    // type check comes after all the others.
    void topluKontrol()
    {
        QFETCH(QString, bas);
        QFETCH(QString, bit);
        QFETCH(bool, sil);
        QFETCH(bool, saatlik);
        QFETCH(QString, saatler);
        QFETCH(bool, secim);
        QFETCH(QString, red);
        Istek i;
        i.baslangic = QDate::fromString(bas, Qt::ISODate);
        i.bitis = QDate::fromString(bit, Qt::ISODate);
        i.tatilId = 5;
        i.mevcutlariSil = sil;
        i.saatlik = saatlik;
        // "HH:mm-HH:mm" is split into a start (first five characters) and an end (from the
        // seventh). An empty string gives two invalid times.
        i.basla = QTime::fromString(saatler.left(5), "HH:mm");
        i.bitis_saat = QTime::fromString(saatler.mid(6), "HH:mm");
        i.secimVar = secim;
        QCOMPARE(TopluKontrol(i), red);
        i.tatilId = 0;
        if (red.isEmpty())
            QCOMPARE(TopluKontrol(i), QStringLiteral("İzin tipi seçilmemiş. Lütfen izin tipini seçiniz."));
    }

    // ---- the days written
    void izinGunleri_data()
    {
        // The range used below is Monday 2024-03-04 to Sunday 2024-03-10.
        QTest::addColumn<QString>("giris");
        QTest::addColumn<QString>("cikis");
        QTest::addColumn<bool>("cumartesi");
        QTest::addColumn<bool>("pazar");
        QTest::addColumn<QString>("gunler");
        // 2024-03-04 is a Monday.
        QTest::newRow("Monday to Sunday, both weekend days out") << "2020-01-01"
                                                                 << "" << true << true << "04 05 06 07 08";
        QTest::newRow("Saturdays out") << "2020-01-01"
                                       << "" << true << false << "04 05 06 07 08 10";
        QTest::newRow("Sundays out") << "2020-01-01"
                                     << "" << false << true << "04 05 06 07 08 09";
        // The employment start clips the range from the front: 04 and 05 are dropped.
        QTest::newRow("employed from Wednesday") << "2024-03-06"
                                                 << "" << false << false << "06 07 08 09 10";
        // The leaving day itself is still written: 07 is kept.
        QTest::newRow("left on Thursday") << "2020-01-01"
                                          << "2024-03-07" << false << false << "04 05 06 07";
        QTest::newRow("left before the range") << "2020-01-01"
                                               << "2024-03-01" << false << false << "";
    }
    void izinGunleri()
    {
        QFETCH(QString, giris);
        QFETCH(QString, cikis);
        QFETCH(bool, cumartesi);
        QFETCH(bool, pazar);
        QFETCH(QString, gunler);
        // An empty leaving date parses to an invalid QDate, and the person counts as still
        // employed.
        Kisi k{1, QDate::fromString(giris, Qt::ISODate), QDate::fromString(cikis, Qt::ISODate), 1};
        QStringList l;
        for (const QDate &d : IzinGunleri(g("2024-03-04"), g("2024-03-10"), k, cumartesi, pazar))
            l << d.toString("dd");
        QCOMPARE(l.join(' '), gunler);
    }

    // Group 3 has no scheme. The person is employed 03-06 to 03-12 and Sundays are out. That
    // leaves 06, 07, 08, 09, 11 and 12: six rows, with 10 dropped as a Sunday.
    void kisiyeIzinVer()
    {
        kisi(1, "2024-03-06", "2024-03-12", 3);
        Istek i = aralik("2024-03-01", "2024-03-20", 7);
        // The note holds an apostrophe, a backslash and double quotes, and must come back exactly
        // as typed.
        i.aciklama = QStringLiteral("Ali'nin raporu \\ \"acil\"");
        i.pazarHaric = true;
        Sonuc s;
        QString e;
        // Annual tracking is on, but type 7 is not annual, so no entitlement row appears.
        QVERIFY2(KisiyeIzinVer(db(), 1, i, true, &s, &e), qPrintable(e));
        QCOMPARE(s.satir, 6);
        QCOMPARE(satirlar("select PersonelId, Tarih, Basla, Bitis, GunIciIzin, TatilID, NedenIzin from personelizin "
                          "order by Tarih"),
                 QStringList({"1 2024-03-06 00:00:00 00:00:00 0 7 0", "1 2024-03-07 00:00:00 00:00:00 0 7 0",
                              "1 2024-03-08 00:00:00 00:00:00 0 7 0", "1 2024-03-09 00:00:00 00:00:00 0 7 0",
                              "1 2024-03-11 00:00:00 00:00:00 0 7 0", "1 2024-03-12 00:00:00 00:00:00 0 7 0"}));
        // The note as typed, quotes and backslash included.
        QCOMPARE(satirlar("select distinct Aciklama from personelizin"),
                 QStringList{QStringLiteral("Ali'nin raporu \\ \"acil\"")});
        // Not annual leave: nothing booked.
        QCOMPARE(haklar(1), QStringList());
    }

    // Person 2 is hired on 03-06, person 3 leaves on 03-05, and person 4 is not chosen. With
    // hourly leave from 09:00, every row carries GunIciIzin 1. Person 1 gets 7 days, person 2 gets
    // 5 and person 3 gets 2, which makes 14.
    void topluYazarVeSiler()
    {
        kisi(1, "2020-01-01");
        kisi(2, "2024-03-06");
        kisi(3, "2020-01-01", "2024-03-05");
        kisi(4, "2020-01-01");
        Istek i = aralik("2024-03-04", "2024-03-10", 7);
        i.saatlik = true;
        i.basla = QTime(9, 0);
        i.bitis_saat = QTime(0, 0);
        const Sonuc s = toplu(i, {1, 2, 3});
        QCOMPARE(s.kisi, 3);
        QCOMPARE(s.satir, 7 + 5 + 2);
        QCOMPARE(satirlar("select PersonelId, count(*), min(Tarih), max(Tarih), min(Basla), max(Bitis), "
                          "min(GunIciIzin) from personelizin group by PersonelId"),
                 QStringList({"1 7 2024-03-04 2024-03-10 09:00:00 00:00:00 1",
                              "2 5 2024-03-06 2024-03-10 09:00:00 00:00:00 1",
                              "3 2 2024-03-04 2024-03-05 09:00:00 00:00:00 1"}));

        // A delete takes only the chosen type on the chosen days, imported rows alike.
        sql("insert into personelizin (PersonelId, Tarih, TatilID, NedenIzin) values (1, '2024-03-06', 5, 0), "
            "(1, '2024-03-11', 7, 1), (4, '2024-03-06', 7, 1)");
        // This makes one of person 1's own rows look imported (NedenIzin 1), so the delete is
        // shown to take it as well.
        sql("update personelizin set NedenIzin = 1 where PersonelId = 1 and Tarih = '2024-03-05'");
        // 03-05 to 03-08 runs Tuesday to Friday, so excluding weekends removes no day here.
        Istek sil = aralik("2024-03-05", "2024-03-08", 7);
        sil.mevcutlariSil = true;
        sil.cumartesiHaric = sil.pazarHaric = true;
        const Sonuc d = toplu(sil, {1, 2});
        // Person 1 loses type 7 on 05 to 08, which is 4 rows; the type 5 row on 06 stays. Person
        // 2, hired on 06, loses 06 to 08, which is 3 rows.
        QCOMPARE(d.satir, 4 + 3);
        QCOMPARE(satirlar("select PersonelId, Tarih, TatilID from personelizin where PersonelId in (1, 2) and "
                          "Tarih between '2024-03-05' and '2024-03-11' order by PersonelId, Tarih"),
                 QStringList({"1 2024-03-06 5", "1 2024-03-09 7", "1 2024-03-10 7", "1 2024-03-11 7", "2 2024-03-09 7",
                              "2 2024-03-10 7"}));
        // Person 4 was not chosen, so its imported row survives.
        QCOMPARE(satirlar("select count(*) from personelizin where PersonelId = 4"), QStringList{"1"});
    }

    // A delete given only an end reaches back to the start of each person's employment.
    void silmeBaslangicsiz()
    {
        // Person 1 is hired on 02-01, and leave exists before that date, inside the range, and
        // after the end.
        kisi(1, "2024-02-01");
        sql("insert into personelizin (PersonelId, Tarih, TatilID) values (1, '2024-01-15', 7), "
            "(1, '2024-02-01', 7), (1, '2024-02-20', 7), (1, '2024-03-02', 7)");
        // The empty start parses to an invalid date.
        Istek sil = aralik("", "2024-02-29", 7);
        sil.mevcutlariSil = true;
        // The copy sets secimVar the way toplu() does, so the check sees the same request the job
        // gets.
        QCOMPARE(TopluKontrol([&] {
                     Istek t = sil;
                     t.secimVar = true;
                     return t;
                 }()),
                 QString());
        // Only 02-01 and 02-20 fall between the employment start and 02-29. The 01-15 row before
        // employment is kept.
        QCOMPARE(toplu(sil, {1}).satir, 2);
        QCOMPARE(satirlar("select Tarih from personelizin order by Tarih"), QStringList({"2024-01-15", "2024-03-02"}));
    }

    void secimBosKimseyiEtkilemez()
    {
        kisi(1, "2020-01-01");
        // A selection that is switched on but empty writes for no one.
        QCOMPARE(toplu(aralik("2024-03-04", "2024-03-05"), {}).kisi, 0);
        QCOMPARE(satirlar("select count(*) from personelizin"), QStringList{"0"});
    }

    // Five persons each get two days. Annual tracking is off and the last argument is 4.
    void durdurulanPartilerKalir()
    {
        for (int id = 1; id <= 5; ++id)
            kisi(id, "2020-01-01");
        Istek i = aralik("2024-03-04", "2024-03-05", 7);
        i.tumPersonel = true;
        QList<Kisi> kisiler;
        QString e;
        QVERIFY(TopluKisiler(db(), i, "1 = 1", &kisiler, &e));
        QList<int> bildirilen;
        Sonuc s;
        QVERIFY2(TopluUygula(
                     db(), i, kisiler, false,
                     [&](int n) {
                         bildirilen << n;
                         // Returning false stops the job. Here that happens at the second report,
                         // when 4 has been reached.
                         return n < 4;
                     },
                     &s, &e, 4),
                 qPrintable(e));
        // The reports come as 2 and then 4, and the stopped job keeps 4 persons' rows.
        QCOMPARE(bildirilen, QList<int>({2, 4}));
        QVERIFY(s.durduruldu);
        // Rows written before the stop stay in place: 4 persons × 2 days = 8.
        QCOMPARE(satirlar("select count(distinct PersonelId), count(*) from personelizin"), QStringList{"4 8"});
    }

    // The user's group rights narrow the persons.
    void topluKisilerYetki()
    {
        kisi(1, "2020-01-01", nullptr, 1);
        kisi(2, "2020-01-01", nullptr, 2);
        kisi(3, "2020-01-01", nullptr, 3);
        Istek i;
        i.secimVar = true;
        i.secim = {1, 2};
        QList<Kisi> k;
        QString e;
        // The group-rights condition is applied on top of the selection. Of persons 1 and 2, only
        // person 2 is in groups 2 and 3.
        QVERIFY(TopluKisiler(db(), i, "`HesapGrupKodu` IN (2,3)", &k, &e));
        QCOMPARE(k.size(), 1);
        QCOMPARE(k[0].id, 2);
        // With every person chosen, the selection is ignored and the condition alone gives persons
        // 2 and 3.
        i.tumPersonel = true;
        QVERIFY(TopluKisiler(db(), i, "`HesapGrupKodu` IN (2,3)", &k, &e));
        QCOMPARE(k.size(), 2);
    }

    // ---- the leave year of a date
    void hakOlustur_data()
    {
        QTest::addColumn<int>("grup");
        QTest::addColumn<QString>("giris");
        QTest::addColumn<QString>("gun");
        QTest::addColumn<QString>("satir");
        // Carry-over from an older row with Kalan 3 dated 2000-01-01.
        QTest::newRow("calendar, 5 years") << 1 << "2015-06-10"
                                           << "2020-03-02"
                                           << "2020-01-01 14 3 17 0 17";
        // A calendar year counts the service completed within it. Someone hired 2013-06-10 reaches
        // 6 years on 2019-06-10, so 2019 earns 20 days.
        QTest::newRow("calendar, 6 years") << 1 << "2013-06-10"
                                           << "2019-12-31"
                                           << "2019-01-01 20 3 23 0 23";
        QTest::newRow("calendar, employed 31 Dec") << 1 << "2019-12-31"
                                                   << "2020-01-01"
                                                   << "2020-01-01 14 3 17 0 17";
        // Someone hired 2020-01-01 completes a year only on 2021-01-01. The 2020 row is all zeros,
        // and it does not carry over the older 3 either.
        QTest::newRow("calendar, first year") << 1 << "2020-01-01"
                                              << "2020-10-01"
                                              << "2020-01-01 0 0 0 0 0";
        // The leave year runs from anniversary to anniversary. The day before 2020-06-10 still
        // belongs to the year that began 2019-06-10.
        QTest::newRow("anniversary, day before") << 2 << "2015-06-10"
                                                 << "2020-06-09"
                                                 << "2019-06-10 14 3 17 0 17";
        QTest::newRow("anniversary, on the day") << 2 << "2015-06-10"
                                                 << "2020-06-10"
                                                 << "2020-06-10 14 3 17 0 17";
        QTest::newRow("anniversary, 6 years") << 2 << "2010-06-10"
                                              << "2016-06-10"
                                              << "2016-06-10 20 3 23 0 23";
        QTest::newRow("anniversary, first year") << 2 << "2020-03-01"
                                                 << "2021-02-28"
                                                 << "2020-03-01 0 0 0 0 0";
        QTest::newRow("anniversary, one year") << 2 << "2020-03-01"
                                               << "2021-03-01"
                                               << "2021-03-01 14 3 17 0 17";
        // In 2021 the anniversary of a 29 February hire is dated 28 February, and 5 years give 14
        // days.
        QTest::newRow("anniversary, 29 February") << 2 << "2016-02-29"
                                                  << "2021-02-28"
                                                  << "2021-02-28 14 3 17 0 17";
        // With no scheme, no row is added beyond the older one.
        QTest::newRow("no scheme") << 3 << "2015-06-10"
                                   << "2020-03-02"
                                   << "";
    }
    void hakOlustur()
    {
        QFETCH(int, grup);
        QFETCH(QString, giris);
        QFETCH(QString, gun);
        QFETCH(QString, satir);
        kisi(1, giris.toLatin1(), nullptr, grup);
        // The older row, dated 2000, sorts first and is dropped before the compare. It is kept
        // only as the source of the carry-over.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Kalan) values (1, '2000-01-01', 3)");
        QString e;
        QVERIFY2(Y::HakkiOlustur(db(), ayar(grup), {1, QDate::fromString(giris, Qt::ISODate)},
                                 QDate::fromString(gun, Qt::ISODate), &e),
                 qPrintable(e));
        QStringList l = haklar(1);
        l.removeFirst();
        QCOMPARE(l, satir.isEmpty() ? QStringList() : QStringList{satir});
    }

    // Annual leave booked and removed moves the days left both ways; all days of a range go to
    // the year of its start, and the first year's leave leaves Kalan negative.
    void kullanimIkiYone()
    {
        // Person 1 is on the calendar scheme with 20 days for 2024. Person 2 is on the anniversary
        // scheme, hired this year, with no row at all.
        kisi(1, "2015-06-10", nullptr, 1);
        kisi(2, "2024-02-01", nullptr, 2);
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Toplam, Kalan) "
            "values (1, '2024-01-01', 20, 20, 20)");
        // Monday 2024-12-30 to Friday 2025-01-03 gives 5 days each, 10 rows in all.
        Istek i = aralik("2024-12-30", "2025-01-03", 5);
        QCOMPARE(toplu(i, {1, 2}).satir, 10);
        // All 5 days are charged to 2024, the year of the range's start, even though 3 of them
        // fall in 2025.
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 5 15"});
        // Person 2's first-year row is created with 0 days, so using 5 leaves Kalan at −5.
        QCOMPARE(haklar(2), QStringList{"2024-02-01 0 0 0 5 -5"});

        Istek sil = i;
        sil.baslangic = g("2025-01-01");
        sil.mevcutlariSil = true;
        // The delete covers 2025-01-01 to 2025-01-03 and removes 3 rows. They are given back to a
        // new 2025 row with 20 days, carry-over 15, a total of 35, used −3 and Kalan 38.
        QCOMPARE(toplu(sil, {1}).satir, 3);
        // Given back on the year of the delete's start: 2025 gets its row first.
        QCOMPARE(haklar(1), QStringList({"2024-01-01 20 0 20 5 15", "2025-01-01 20 15 35 -3 38"}));

        // Another type, or the tracking off, books nothing.
        toplu(aralik("2024-06-03", "2024-06-04", 7), {2});
        // Annual tracking is off here, so type 5 books nothing.
        toplu(aralik("2024-06-05", "2024-06-06", 5), {2}, false);
        QCOMPARE(haklar(2), QStringList{"2024-02-01 0 0 0 5 -5"});

        // A range that starts before the employment books on the year of its first day written
        // (the year of the range's own start has no row the days could go to).
        kisi(3, "2024-06-05", nullptr, 2);
        // Person 3 is hired on 06-05, so only 05, 06 and 07 are written. They are booked on the
        // row dated at that hire.
        QCOMPARE(toplu(aralik("2024-06-03", "2024-06-07", 5), {3}).satir, 3);
        QCOMPARE(haklar(3), QStringList{"2024-06-05 0 0 0 3 -3"});

        // The one-person dialog books on the same road.
        Sonuc s;
        QString e;
        // Type 6 also counts as annual, so 2 more days bring person 2 to 7 used and −7 left.
        QVERIFY(KisiyeIzinVer(db(), 2, aralik("2024-07-01", "2024-07-02", 6), true, &s, &e));
        QCOMPARE(haklar(2), QStringList{"2024-02-01 0 0 0 7 -7"});
    }

    // Counts that build up over the years stay whole (a one-byte column would stop at 127).
    void birikenGunTasmaz()
    {
        kisi(1, "2015-06-10", nullptr, 1);
        // Kalan 300 is far above the range of a one-byte column.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Kalan) values (1, '2019-01-01', 300)");
        QString e;
        QVERIFY(Y::HakkiOlustur(db(), ayar(1), {1, g("2015-06-10")}, g("2020-05-05"), &e));
        // 14 new days plus 300 carried over gives a total of 314.
        QCOMPARE(haklar(1).last(), QStringLiteral("2020-01-01 14 300 314 0 314"));
    }

    // ---- bulk leave against the road of one statement a day and a booking a person
    // Persons of every kind the bookings tell apart, with entitlement rows of their own: a row in
    // the leave year, rows only of earlier years (carried over), two rows of one date, none at
    // all, the first year of service, 29 February, no employment date, no scheme, leaving or
    // hired around the range.
    void yillikFiksturu()
    {
        // Persons 10 and 11 are created with no employment date.
        kisi(1, "2015-06-10", nullptr, 1);
        kisi(2, "2015-06-10", nullptr, 1);
        kisi(3, "2024-02-01", nullptr, 1);
        kisi(4, "2016-02-29", nullptr, 2);
        kisi(5, "2023-06-01", nullptr, 2);
        kisi(6, "2010-03-01", nullptr, 2);
        kisi(7, "2015-06-10", nullptr, 3);
        kisi(8, "2015-06-10", "2024-02-28", 1);
        kisi(9, "2015-06-10", "2024-01-15", 2);
        kisi(10, nullptr, nullptr, 1);
        kisi(11, nullptr, nullptr, 2);
        kisi(12, "2024-04-01", nullptr, 1);
        kisi(13, "2019-02-27", nullptr, 2);
        // Person 6 has two rows dated 2023-03-01, one of them with Kalan 24.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Devir, Toplam, Kullanilan, Kalan) values "
            "(1, '2023-01-01', 20, 0, 20, 18, 2), (1, '2024-01-01', 20, 2, 22, 3, 19), "
            "(2, '2022-01-01', 20, 0, 20, 16, 4), (2, '2023-01-01', 20, 4, 24, 18, 6), "
            "(6, '2023-03-01', 20, 0, 20, 0, 20), (6, '2023-03-01', 20, 5, 25, 1, 24), "
            "(6, '2024-03-01', 26, 24, 50, 0, 50), (10, '2024-01-01', 14, 0, 14, 0, 14), "
            "(13, '2023-02-27', 14, 9, 23, 2, 21)");
        // Leave already on the card includes an imported type 5 row for person 1 and annual rows
        // for person 7, whose group has no scheme.
        sql("insert into personelizin (PersonelId, Tarih, TatilID, NedenIzin) values (1, '2024-02-27', 5, 1), "
            "(2, '2024-02-27', 6, 0), (4, '2024-03-01', 5, 0), (7, '2024-02-28', 5, 0)");
    }

    // Every table the job writes, without the ids the two roads give differently.
    QStringList yillikTablolari()
    {
        // Rows are ordered by every column the two roads share. This lets the compare ignore the
        // ids, and the "--" line keeps the two tables apart.
        return satirlar("select PersonelId, Tarih, Basla, Bitis, GunIciIzin, TatilID, Aciklama, NedenIzin from "
                        "personelizin order by PersonelId, Tarih, TatilID, NedenIzin") +
               QStringList{"--"} +
               satirlar("select PersonelID, Tarih, Miktar, Devir, Toplam, Kullanilan, Kalan from "
                        "personel_izin_haklari order by PersonelID, Tarih, Kalan");
    }

    void topluIzinTekTekYolIleAyni_data()
    {
        QTest::addColumn<QString>("bas");
        QTest::addColumn<QString>("bit");
        QTest::addColumn<int>("tatil");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<bool>("haftaSonu");
        QTest::newRow("annual leave across 29 February, weekends out") << "2024-02-26"
                                                                       << "2024-03-08" << 5 << false << true;
        QTest::newRow("the other annual type, weekends in") << "2024-02-26"
                                                            << "2024-03-08" << 6 << false << false;
        QTest::newRow("a range across the new year") << "2023-12-27"
                                                     << "2024-01-05" << 5 << false << false;
        QTest::newRow("not annual: nothing booked") << "2024-02-26"
                                                    << "2024-03-08" << 7 << false << false;
        QTest::newRow("deleted: the days given back") << "2024-02-26"
                                                      << "2024-03-08" << 5 << true << false;
        QTest::newRow("deleted, weekends out") << "2024-02-20"
                                               << "2024-03-03" << 6 << true << true;
    }
    void topluIzinTekTekYolIleAyni()
    {
        QFETCH(QString, bas);
        QFETCH(QString, bit);
        QFETCH(int, tatil);
        QFETCH(bool, sil);
        QFETCH(bool, haftaSonu);
        // Every person is chosen, so the fixture's whole range of cases goes through each row.
        Istek i = aralik(bas.toLatin1(), bit.toLatin1(), tatil);
        i.aciklama = QStringLiteral("Toplu 'izin'");
        i.tumPersonel = true;
        i.cumartesiHaric = i.pazarHaric = haftaSonu;
        // A delete finds leave to delete: the rows an insert of the same range writes.
        Istek yazilan = i;
        // For a delete, the range is first written with weekends included and tracking off, so
        // there are rows to remove.
        yazilan.cumartesiHaric = yazilan.pazarHaric = false;

        yillikFiksturu();
        if (sil)
            toplu(yazilan, {}, false);
        i.mevcutlariSil = sil;
        // The new road: one TopluUygula call with tracking on.
        const Sonuc yeni = toplu(i, {});
        const QStringList yeniTablolar = yillikTablolari();

        // The same on the road of the earlier screen: a statement a day, then each person's days
        // booked by the one-person routine.
        init();
        yillikFiksturu();
        if (sil)
            toplu(yazilan, {}, false);
        QList<Kisi> kisiler;
        QString e;
        QVERIFY2(TopluKisiler(db(), i, QStringLiteral("1 = 1"), &kisiler, &e), qPrintable(e));
        int satir = 0;
        for (const Kisi &k : kisiler) {
            int n = 0;
            // The same days TopluUygula works on: the request's range clipped to employment, with
            // the request's weekend flags.
            for (const QDate &d : IzinGunleri(i.baslangic, i.bitis, k, i.cumartesiHaric, i.pazarHaric)) {
                QSqlQuery q(db());
                if (sil) {
                    QVERIFY2(Db::exec(db(),
                                      "delete from personelizin where PersonelId = ? and Tarih = ? and TatilID = ?",
                                      {k.id, d.toString(Qt::ISODate), tatil}, &e, &q),
                             qPrintable(e));
                    // Counts only the rows that existed, so a day with no leave of that type adds
                    // nothing.
                    n += q.numRowsAffected();
                } else {
                    QVERIFY2(Db::exec(db(),
                                      "insert into personelizin (PersonelId, Tarih, Basla, Bitis, GunIciIzin, TatilID, "
                                      "Aciklama, NedenIzin) values (?, ?, '00:00:00', '00:00:00', 0, ?, ?, 0)",
                                      {k.id, d.toString(Qt::ISODate), tatil, i.aciklama}, &e),
                             qPrintable(e));
                    // Each insert writes exactly one row.
                    ++n;
                }
            }
            satir += n;
            const Y::Ayar a = ayar(int(k.grup));
            // Nothing is booked when no row changed or when the person's scheme does not count the
            // type as annual.
            if (n == 0 || !a.yillikMi(tatil))
                continue;
            // The booking date is the first employed day of the range, weekends included, or the
            // range start if there is none. This matches the rule in kullanimIkiYone.
            const QList<QDate> ilk = IzinGunleri(i.baslangic, i.bitis, k, false, false);
            // A delete gives the days back (IadeEt), and a write charges them (Dus).
            QVERIFY2(Y::KullanimiIsle(db(), a, {k.id, k.giris}, n, ilk.isEmpty() ? i.baslangic : ilk.first(),
                                      sil ? Y::Yon::IadeEt : Y::Yon::Dus, &e),
                     qPrintable(e));
        }
        // Both roads must report the same row count and leave identical tables.
        QCOMPARE(yeni.satir, satir);
        QCOMPARE(yeniTablolar, yillikTablolari());
    }

    // ---- the card's rows
    void kartSatirlari()
    {
        // Hired 2015-06-10, so the 2024 calendar year earns 20 days.
        kisi(1, "2015-06-10", nullptr, 1);
        const Y::Ayar a = ayar(1);
        const Y::Kisi k{1, g("2015-06-10")};
        QString e;
        // Deleting with no entitlement row creates none.
        QVERIFY(Y::KartIzniSilinecek(db(), a, k, 99, 5, g("2024-05-06"), &e));
        QCOMPARE(haklar(1), QStringList());
        // A new annual row charges one day (creating the year's row).
        QVERIFY(Y::KartIzniKaydedilecek(db(), a, k, 0, 5, g("2024-05-06"), &e));
        // Saving a new row (id 0) of type 5 creates the 2024 row and charges one day: 20 in all,
        // 19 left.
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 1 19"});
        // Row 50 is now stored as annual leave on 05-06.
        sql("insert into personelizin (Id, PersonelId, Tarih, TatilID) values (50, 1, '2024-05-06', 5)");
        // Annual to annual on another date: nothing.
        QVERIFY(Y::KartIzniKaydedilecek(db(), a, k, 50, 6, g("2024-05-08"), &e));
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 1 19"});
        // Annual to sick leave gives the day back; back to annual charges it.
        QVERIFY(Y::KartIzniKaydedilecek(db(), a, k, 50, 7, g("2024-05-06"), &e));
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 0 20"});
        // The stored row now holds type 7, so saving it as type 5 moves it from non-annual back to
        // annual.
        sql("update personelizin set TatilID = 7 where Id = 50");
        QVERIFY(Y::KartIzniKaydedilecek(db(), a, k, 50, 5, g("2024-05-06"), &e));
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 1 19"});
        // Deleting an annual row gives one back; a row never saved (id 0) books nothing.
        QVERIFY(Y::KartIzniSilinecek(db(), a, k, 50, 5, g("2024-05-06"), &e));
        // Id 0 was never stored, so deleting it books nothing.
        QVERIFY(Y::KartIzniSilinecek(db(), a, k, 0, 5, g("2024-05-06"), &e));
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 0 20"});
    }

    // ---- bulk entitlements
    void topluHak_data()
    {
        // The expected row again reads Tarih, Miktar, Devir, Toplam, Kullanilan, Kalan.
        QTest::addColumn<int>("grup");
        QTest::addColumn<QString>("giris");
        QTest::addColumn<QString>("bas");
        QTest::addColumn<QString>("bit");
        QTest::addColumn<bool>("dus");
        QTest::addColumn<QString>("satir");
        QTest::newRow("calendar, from 1 January") << 1 << "2015-06-10"
                                                  << "2024-01-01"
                                                  << "2024-12-31" << false << "2024-01-01 20 0 20 0 20";
        // Only years that start inside the range get a row. 2023-01-01 falls before it and
        // 2024-01-01 inside it.
        QTest::newRow("calendar, mid-year start") << 1 << "2015-06-10"
                                                  << "2023-07-01"
                                                  << "2024-06-30" << false << "2024-01-01 20 0 20 0 20";
        QTest::newRow("calendar, employed in the range") << 1 << "2024-03-01"
                                                         << "2024-01-01"
                                                         << "2024-12-31" << false << "2024-01-01 0 0 0 0 0";
        // Types 5 and 6 give two used days and the paid-out day gives one, making 3. Type 7 is not
        // counted, so 20 − 3 leaves 17.
        QTest::newRow("calendar, used days deducted") << 1 << "2015-06-10"
                                                      << "2024-01-01"
                                                      << "2024-12-31" << true << "2024-01-01 20 0 20 3 17";
        QTest::newRow("anniversary in the range") << 2 << "2015-06-10"
                                                  << "2024-01-01"
                                                  << "2024-12-31" << false << "2024-06-10 20 0 20 0 20";
        // The 2024-06-10 anniversary falls after a range that ends 05-31, so no row is made and n
        // stays 0.
        QTest::newRow("anniversary after the range") << 2 << "2015-06-10"
                                                     << "2024-01-01"
                                                     << "2024-05-31" << false << "";
        // A first-year row with 0 days, less the 3 used, leaves −3.
        QTest::newRow("anniversary, employed in the range") << 2 << "2024-03-01"
                                                            << "2024-01-01"
                                                            << "2024-12-31" << true << "2024-03-01 0 0 0 3 -3";
    }
    void topluHak()
    {
        QFETCH(int, grup);
        QFETCH(QString, giris);
        QFETCH(QString, bas);
        QFETCH(QString, bit);
        QFETCH(bool, dus);
        QFETCH(QString, satir);
        kisi(1, giris.toLatin1(), nullptr, grup);
        // Group 3 has no scheme, so person 2 must end with no rows.
        kisi(2, "2010-01-01", nullptr, 3); // no scheme: left alone
        // An old row in the range goes; two annual days and one paid-out day were used.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Kalan) values (1, '2024-05-01', 9)");
        // One type 5 day and one type 6 day count as used annual leave. The type 7 day does not.
        sql("insert into personelizin (PersonelId, Tarih, TatilID) values (1, '2024-06-10', 5), "
            "(1, '2024-07-01', 6), (1, '2024-07-02', 7)");
        // Item 40 is the schemes' pay-out item. IzinGun 1 counts as a used day.
        sql("insert into personelekgelirler (PersonelId, Tarih, BordroId, IzinGun) values (1, '2024-08-01', 40, 1)");
        Y::TopluHakIstegi i;
        i.baslangic = QDate::fromString(bas, Qt::ISODate);
        i.bitis = QDate::fromString(bit, Qt::ISODate);
        i.tumu = true;
        // With this flag, the old 2024-05-01 row inside the range is removed before the new rows
        // are made.
        i.kayitVarsaSil = true;
        i.kullanilanlariDus = dus;
        QCOMPARE(Y::TopluHakKontrolu(i, false), QString());
        int n = 0;
        QString e;
        QVERIFY2(Y::TopluHakAta(db(), i, &n, &e), qPrintable(e));
        QCOMPARE(haklar(1), satir.isEmpty() ? QStringList() : QStringList{satir});
        // n counts the entitlement rows created.
        QCOMPARE(n, satir.isEmpty() ? 0 : 1);
        QCOMPARE(haklar(2), QStringList());
    }

    // The carry-over of each new row is the balance of that person's newest earlier row; a row
    // of the range that "Kayıt varsa sil" removes is not one of them, another person's never.
    void topluHakDevir()
    {
        kisi(1, "2015-06-10", nullptr, 2);
        kisi(2, "2016-06-10", nullptr, 2);
        // Person 1's 2024-05-01 row lies inside the range and is removed. Person 2's balance of 11
        // belongs to person 2 alone.
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Kalan) values (1, '2022-06-10', 7), "
            "(1, '2023-06-10', 4), (1, '2024-05-01', 9), (2, '2023-06-10', 11)");
        Y::TopluHakIstegi i;
        i.baslangic = g("2024-01-01");
        i.bitis = g("2024-12-31");
        i.tumu = true;
        i.kayitVarsaSil = true;
        int n = 0;
        QString e;
        QVERIFY2(Y::TopluHakAta(db(), i, &n, &e), qPrintable(e));
        // One new row for each person.
        QCOMPARE(n, 2);
        // The carry-over is 4 from 2023-06-10, not the removed 9. Person 1 is in service year 9
        // and earns 20, for a total of 24.
        QCOMPARE(haklar(1), (QStringList{"2022-06-10 0 0 0 0 7", "2023-06-10 0 0 0 0 4", "2024-06-10 20 4 24 0 24"}));
        // Person 2 is in service year 8 and earns 20. With 11 carried over, the total is 31.
        QCOMPARE(haklar(2), (QStringList{"2023-06-10 0 0 0 0 11", "2024-06-10 20 11 31 0 31"}));
    }

    // ---- pay-out
    void ucret()
    {
        kisi(1, "2015-06-10", nullptr, 1);
        kisi(2, "2015-06-10", nullptr, 1);
        sql("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Toplam, Kalan) values "
            "(1, '2024-01-01', 20, 20, 5), (2, '2024-01-01', 20, 20, 5)");
        // The wage in force on 2024-06-15 is the January one. The September 99999 starts after
        // that date.
        sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2024-01-01', 30000.10), "
            "(1, '2024-09-01', 99999)");
        // A refusal still returns true: the outcome and its message come back through the result
        // and the error text.
        auto ver = [&](qint64 kisi, const char *gun, Y::UcretSonucu beklenen, const QString &red) {
            Y::UcretSonucu s;
            QString e;
            QVERIFY2(Y::UcretVer(db(), {kisi, g("2024-06-15"), QLatin1String(gun)}, &s, &e), qPrintable(e));
            QCOMPARE(s, beklenen);
            QCOMPARE(e, red);
        };
        // Text that is not a number is refused.
        ver(1, "abc", Y::UcretSonucu::Reddedildi, "Lütfen yıllık izin yerine ücreti verilecek gün sayısını seçiniz.");
        // 6 days is more than the 5 left.
        ver(1, "6", Y::UcretSonucu::Reddedildi,
            "Kalan yıllık izin günü ücret verilecek gün sayısından küçük. Lütfen gün sayısını kalan yıllık izin "
            "hakkını aşmayacak şekilde yazınız.");
        // No wage: refused before a day is taken.
        ver(2, "2", Y::UcretSonucu::Reddedildi,
            "Personelin bu tarihte geçerli bir ücret kaydı yok. Yıllık izin günleri düşülmedi; önce ücretini giriniz.");
        // The refusal comes before anything is charged, so Kullanilan stays 0 and Kalan stays 5.
        QCOMPARE(haklar(2), QStringList{"2024-01-01 20 0 20 0 5"});
        ver(1, "3", Y::UcretSonucu::Yazildi, QString());
        QCOMPARE(haklar(1), QStringList{"2024-01-01 20 0 20 3 2"});
        // 30000.10 × 3 / 30 = 3000.01. The row uses the scheme's item 40 and records the 3 days.
        QCOMPARE(satirlar("select PersonelId, Tarih, Ucret, BordroId, IzinGun, Aciklama from personelekgelirler"),
                 QStringList{"1 2024-06-15 3000.01 40 3 Yıllık izinin 3 gün karşılığında verilen ücret"});
        // A group without a scheme: nothing, silently.
        sql("update personel set HesapGrupKodu = 3 where id = 1");
        // With no scheme, the call is skipped without a message or any row.
        ver(1, "1", Y::UcretSonucu::Atlandi, QString());
    }

    // Adds default plans to a setting that has none.
    void varsayilanPlanlar()
    {
        sql("insert into yillik_izin_ayarlari (id, Adi) values (3, 'Yeni')");
        QString e;
        QVERIFY(Y::VarsayilanPlanlariEkle(db(), 3, &e));
        // A second call adds no duplicate rows.
        QVERIFY(Y::VarsayilanPlanlariEkle(db(), 3, &e));
        // Setting 1 already has plans, so nothing is added: it gets no 16–50 row.
        QVERIFY(Y::VarsayilanPlanlariEkle(db(), 1, &e));
        QCOMPARE(
            satirlar("select IzinAyarID, Basla, Bitis, Miktar from yillik_izin_planlari where IzinAyarID in (1, 3) "
                     "order by IzinAyarID, Basla"),
            QStringList({"1 1 5 14", "1 6 15 20", "3 1 5 14", "3 6 15 20", "3 16 50 26"}));
    }
};

// These tests use no widgets, so QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestIzinDeposu)
#include "tst_izindeposu.moc"
