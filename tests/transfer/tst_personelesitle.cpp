/*
 * Checks PersonelEsitleMotoru::Esitle, which fills cihaz_personel from a personnel table under
 * four options: names, adding missing users, cards, and keeping a stored card. init seeds personel
 * and cihaz_personel before every test. Some tests compare the result with fixed rows. Others run
 * the same seeded tables once through Esitle and once through tekTekEsitle, a row-by-row reference
 * written here, and require identical users and counts. Settings naming a bad table, field or
 * server must fail without touching a user, and a stop flag raised before the first batch must
 * write nothing.
 */
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/PersonelEsitle.h"

#include <QSqlQuery>
#include <QtTest>

using namespace rl;

// "Personel Eşitle": terminal users from the main program's `personel` table and from a
// personnel table of another database.
class TestPersonelEsitle : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    tPersonelData varsayilanLink() { return PersonelVeriAyarlariniOku(iniDosyasi(), m_tdb->settings()); }
    // Every user in id order: the users added keep the order of their rows (a bulk load may leave
    // gaps between the ids it gives).
    QStringList tumKullanicilar()
    {
        // ifnull marks NULL as <NULL>, so a NULL name or card is told apart from an empty text,
        // and id order shows the order in which users were added.
        return queryRows(db(),
                         "select PersonelNo, ifnull(isim, '<NULL>'), ifnull(KartNo, '<NULL>'), Yetki, Sifre, "
                         "IzinDurum, Secim, GrupNo from cihaz_personel order by id",
                         "|");
    }
    QStringList kullanicilar()
    {
        // Ordered by number, so fixed expected lists do not depend on insertion order; NULL is not
        // marked here.
        return queryRows(db(),
                         "select PersonelNo, isim, KartNo, Yetki, Sifre, IzinDurum, Secim, GrupNo from cihaz_personel "
                         "order by PersonelNo",
                         "|");
    }

    // The earlier road: a statement or two for each row of the personnel table, in the order of
    // the sync's own reading.
    void tekTekEsitle(bool isimler, bool ekle, bool kartlar, bool kartKoru, int &eklenen, int &guncellenen,
                      int &atlanan)
    {
        QList<QStringList> satirlar;
        {
            QSqlQuery q(db());
            QVERIFY(q.exec("Select `KartNo`, `KartNo2`, Adi, Soyadi from `personel` order by `KartNo` "));
            while (q.next())
                satirlar << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                        q.value(3).toString()};
        }
        // Only a positive whole number makes a user. For example "", "0", "abc", "-3" and "12abc"
        // (toLongLong fails on trailing letters) are counted as skipped.
        for (const QStringList &f : std::as_const(satirlar)) {
            bool sayi = false;
            const qint64 no = f[0].toLongLong(&sayi);
            if (!sayi || no <= 0) {
                ++atlanan;
                continue;
            }
            // Both parts trimmed and empty ones dropped. For example ' Ayşe ' and 'Yılmaz ' give
            // "Ayşe Yılmaz", '' and "O'Brien" give "O'Brien", and a NULL Soyadi reads as empty, so
            // 'Can' stays "Can".
            QStringList adlar{f[2].trimmed(), f[3].trimmed()};
            adlar.removeAll(QString());
            // A person without a name gets an empty text, never NULL (a null QString binds as NULL).
            const QString ad = adlar.isEmpty() ? QStringLiteral("") : adlar.join(' ');
            // The lowest-id user of that number is the one changed. The query runs per row, so a
            // user inserted for an earlier row with the same number is found by the later one.
            const QStringList var = queryRows(db(),
                                              QStringLiteral("select id, KartNo from cihaz_personel where "
                                                             "PersonelNo = %1 order by id limit 1")
                                                  .arg(no),
                                              "|");
            // A missing user is inserted only when adding is on, with Yetki 0, Sifre 0, IzinDurum
            // 1, Secim 0, GrupNo 1; name and card are empty texts unless copied.
            if (var.isEmpty()) {
                if (ekle) {
                    QVERIFY(Db::exec(db(),
                                     "insert into cihaz_personel (PersonelNo, isim, Yetki, KartNo, Sifre, "
                                     "IzinDurum, Secim, GrupNo) values (?, ?, '0', ?, '0', '1', '0', '1')",
                                     {no, isimler ? ad : QString(""), kartlar ? f[1] : QString("")}));
                    ++eklenen;
                }
                continue;
            }
            // With neither names nor cards copied, an existing user is untouched and not counted
            // as updated.
            if (!isimler && !kartlar)
                continue;
            // The row comes back as "id|KartNo"; the text before the first bar is the id, the rest
            // the stored card.
            const QString id = var[0].section('|', 0, 0), eskiKart = var[0].section('|', 1);
            QString kart = f[1];
            // A stored card is kept only if it parses to a number above 0. "1234" and "77" are
            // kept, while "0", "", "12abc" and "-4" are replaced by the personnel card.
            if (kartKoru && eskiKart.toLongLong() > 0)
                kart = eskiKart;
            if (isimler)
                QVERIFY(Db::exec(db(), "update cihaz_personel set isim = ? where id = ?", {ad, id}));
            if (kartlar)
                QVERIFY(Db::exec(db(), "update cihaz_personel set KartNo = ? where id = ?", {kart, id}));
            // Counted once per row even when both statements ran and even when the values were
            // already equal, which is why a sync with nothing to change still reports 40 updated.
            ++guncellenen;
        }
    }

private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }
    // Runs before each test function. The personel rows 457 and 458 have users while 459 has none,
    // and the last three rows have an empty, zero or non-numeric number.
    void init()
    {
        // Persons of the main program: two with a user already, one without, and three whose
        // number is empty, zero or not a number.
        QVERIFY(m_tdb->runSql("delete from personel"));
        QVERIFY(m_tdb->runSql(
            "insert into personel (KartNo, KartNo2, Adi, Soyadi) values "
            "('457', '9001', ' Ayşe ', 'Yılmaz '), ('458', '9002', '', 'O''Brien'), ('459', '9003', 'Can', NULL), "
            "('', '9004', 'Boş', 'Numara'), ('0', '9005', 'Sıfır', 'Numara'), ('abc', '9006', 'Harf', 'Numara')"));
        QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
        // 457 stores card '1234' (above 0, kept under kartKoru), 458 stores '0' (replaced under
        // kartKoru).
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, isim, KartNo, Yetki, Sifre, IzinDurum, Secim, "
                               "GrupNo) values (457, 'eski', '1234', 2, 55, 2, 1, 3), (458, 'x', '0', 0, 0, 1, 0, 1)"));
    }

    void varsayilanTablodan_data()
    {
        QTest::addColumn<bool>("isimler");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("kartlar");
        QTest::addColumn<bool>("kartKoru");
        QTest::addColumn<QStringList>("beklenen");
        // The seeded users as kullanicilar() prints them, for rows where nothing is copied.
        const QString eski457 = "457|eski|1234|2|55|2|1|3", eski458 = "458|x|0|0|0|1|0|1";
        QTest::newRow("names only: cards stay, no user added")
            << true << false << false << false
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|0|0|0|1|0|1"};
        // 459 has no user and appears only when adding is on. Its card stays empty because cards
        // are not copied.
        QTest::newRow("names, missing users added with the starting values")
            << true << true << false << false
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|0|0|0|1|0|1", "459|Can||0|0|1|0|1"};
        QTest::newRow("names and cards") << true << false << true << false
                                         << QStringList{"457|Ayşe Yılmaz|9001|2|55|2|1|3",
                                                        "458|O'Brien|9002|0|0|1|0|1"};
        // With kartKoru, 457 keeps 1234, since it is above 0, and 458's stored 0 gives way to
        // 9002.
        QTest::newRow("a stored card above 0 kept, a zero one replaced")
            << true << false << true << true
            << QStringList{"457|Ayşe Yılmaz|1234|2|55|2|1|3", "458|O'Brien|9002|0|0|1|0|1"};
        QTest::newRow("cards only: names stay, an added user has no name")
            << false << true << true << false
            << QStringList{"457|eski|9001|2|55|2|1|3", "458|x|9002|0|0|1|0|1", "459||9003|0|0|1|0|1"};
        // Only adding is on, so 459 gets a user with empty name and card.
        QTest::newRow("nothing copied: users stay, an added one is empty")
            << false << true << false << false << QStringList{eski457, eski458, "459|||0|0|1|0|1"};
    }
    void varsayilanTablodan()
    {
        QFETCH(bool, isimler);
        QFETCH(bool, ekle);
        QFETCH(bool, kartlar);
        QFETCH(bool, kartKoru);
        QFETCH(QStringList, beklenen);
        // The braces follow the columns: names, add, cards, keep stored card.
        EsitleSecenekleri s{isimler, ekle, kartlar, kartKoru};
        EsitleSonucu sonuc;
        QString hata;
        QVERIFY2(PersonelEsitleMotoru(db(), varsayilanLink()).Esitle(s, &sonuc, &hata), qPrintable(hata));
        QCOMPARE(kullanicilar(), beklenen);
        // An added user's name and card are empty texts, not NULL.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel where isim is null or KartNo is null").toInt(),
                 0);
        // All six personnel rows are read. The three with an empty, zero or non-numeric number
        // ('', '0', 'abc') are skipped.
        QCOMPARE(sonuc.okunan, 6);
        QCOMPARE(sonuc.atlanan, 3);
    }

    // Another database with a table and columns of its own names; the users stay in the
    // transfer program's database.
    void digerVeritabanindan()
    {
        // A second database whose table and columns have their own names. The link is pointed at
        // it field by field, while users are still written to db().
        TestDatabase ikinci(TestDatabase::Empty, "ikinci");
        QVERIFY2(ikinci.isValid(), qPrintable(ikinci.error()));
        QVERIFY(ikinci.runSql("create table Calisanlar (SicilNo varchar(20), KartNumarasi varchar(20), "
                              "Adi varchar(30), Soyadi varchar(30))"));
        QVERIFY(ikinci.runSql("insert into Calisanlar values ('458', '7002', 'Deniz', 'Kaya'), "
                              "('600', '7600', 'Ali', 'Er'), ('x1', '7700', 'Yok', 'Sayılır')"));
        tPersonelData link = varsayilanLink();
        link.Database = ikinci.name();
        link.Tablo = "Calisanlar";
        link.PersonelNoAlan = "SicilNo";
        link.KartNoAlan = "KartNumarasi";
        QString hata;
        // 457 is absent from Calisanlar and stays as seeded, 458 is updated to Deniz Kaya and
        // 7002, 600 is added, and 'x1' is skipped as no number. A null result pointer is accepted.
        QVERIFY2(PersonelEsitleMotoru(db(), link).Esitle({true, true, true, false}, nullptr, &hata), qPrintable(hata));
        QCOMPARE(kullanicilar(), (QStringList{"457|eski|1234|2|55|2|1|3", "458|Deniz Kaya|7002|0|0|1|0|1",
                                              "600|Ali Er|7600|0|0|1|0|1"}));
    }

    // Names from the settings never change what the SQL does; a server that does not answer
    // gives the window's message. Neither changes a user.
    void reddedilenler_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("hataBaslangici");
        // A backquote and a second statement in the table name must be refused before any SQL
        // runs.
        QTest::newRow("table with a quote") << "Tablo"
                                            << "personel` ; delete from cihaz_personel; --"
                                            << "Personel tablosu ayarlarındaki";
        // A field name holding a comma and a blank is refused with the personnel table message.
        QTest::newRow("number field with a blank") << "PersonelNoAlan"
                                                   << "KartNo, KartNo"
                                                   << "Personel tablosu";
        QTest::newRow("card field empty") << "KartNoAlan"
                                          << ""
                                          << "Personel tablosu";
        // Nothing answers on port 1, so the connection message is expected, with the host at its
        // start.
        QTest::newRow("no server") << "Port"
                                   << "1"
                                   << "127.0.0.1 üzerindeki";
        QTest::newRow("no database") << "Database"
                                     << "yok_boyle_bir_veritabani"
                                     << "127.0.0.1 üzerindeki";
    }
    void reddedilenler()
    {
        QFETCH(QString, alan);
        QFETCH(QString, deger);
        QFETCH(QString, hataBaslangici);
        tPersonelData link = varsayilanLink();
        // The last branch covers the Database row.
        if (alan == "Tablo")
            link.Tablo = deger;
        else if (alan == "PersonelNoAlan")
            link.PersonelNoAlan = deger;
        else if (alan == "KartNoAlan")
            link.KartNoAlan = deger;
        else if (alan == "Port")
            link.Port = deger.toInt();
        else
            link.Database = deger;
        const QStringList once = kullanicilar();
        QString hata;
        QVERIFY(!PersonelEsitleMotoru(db(), link).Esitle({true, true, true, false}, nullptr, &hata));
        QVERIFY2(hata.startsWith(hataBaslangici), qPrintable(hata));
        // Connection failures must also end with the fixed sentence after the host.
        if (hataBaslangici.endsWith("üzerindeki"))
            QVERIFY2(hata.endsWith(" veritabanına bağlantı kurulamadı."), qPrintable(hata));
        // A refused sync leaves every user as it was.
        QCOMPARE(kullanicilar(), once);
    }

    // The earlier road, a statement or two a row of the personnel table, against the rows
    // worked out in memory and written together, on a table with repeated numbers, numbers that
    // are none and stored cards of every kind; parts small enough that a user added in one is
    // changed in a later one.
    void tekTekYolIleAyni_data()
    {
        QTest::addColumn<bool>("isimler");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("kartlar");
        QTest::addColumn<bool>("kartKoru");
        QTest::addColumn<int>("parti");
        // 5000 exceeds the 120 personnel rows, so everything goes in one part. A part of 1 gives
        // every row its own part.
        QTest::newRow("everything, one part") << true << true << true << false << 5000;
        QTest::newRow("everything, stored cards kept, parts of 7") << true << true << true << true << 7;
        QTest::newRow("cards only, stored cards kept, parts of 1") << false << true << true << true << 1;
        QTest::newRow("names only, none added, parts of 13") << true << false << false << false << 13;
        QTest::newRow("nothing copied, users added") << false << true << false << false << 5;
        QTest::newRow("names only, users added, parts of 3") << true << true << false << false << 3;
    }
    void tekTekYolIleAyni()
    {
        QFETCH(bool, isimler);
        QFETCH(bool, ekle);
        QFETCH(bool, kartlar);
        QFETCH(bool, kartKoru);
        QFETCH(int, parti);
        // Both paths start from this same seed, so their id order and contents can be compared.
        auto tohumla = [&] {
            QVERIFY(Db::exec(db(), "delete from personel"));
            QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
            QStringList personel;
            const char *const numaralar[] = {"", "0", "x7", "-3", "12abc"};
            for (int i = 1; i <= 120; ++i) {
                // Every tenth row takes a non-number from the table: i=10 gives "0", i=20 "x7",
                // i=30 "-3", i=40 "12abc", i=50 "". That makes 12 skipped rows. The others get
                // 1+(i*7)%60, so rows i and i+60 share a number.
                const QString no =
                    i % 10 == 0 ? QString::fromLatin1(numaralar[(i / 10) % 5]) : QString::number(1 + (i * 7) % 60);
                const QString kart = i % 6 == 0 ? QString() : QStringLiteral("K%1").arg(i * 3);
                // Some persons have no name at all (number 28 among them).
                const bool adsiz = i % 13 == 0 || i == 81;
                personel << QStringLiteral("('%1', '%2', '%3', %4)")
                                .arg(no, kart, adsiz ? QString() : QStringLiteral(" Ad%1 ").arg(i),
                                     i % 4 == 0 || adsiz ? QStringLiteral("NULL")
                                                         : QStringLiteral("'Soyadı%1'").arg(i));
            }
            QVERIFY(Db::exec(db(), "insert into personel (KartNo, KartNo2, Adi, Soyadi) values " + personel.join(',')));
            // Users of numbers 1-30, their cards stored as a number, zero, empty or text; every
            // seventh with neither name nor card (NULL, which an empty text replaces).
            QStringList kullanici;
            // The stored card of user no is kartlar[no % 5]: no=5 stores "77", no=1 "0", no=2 "",
            // no=3 "12abc", no=4 "-4".
            const char *const kartlar[] = {"77", "0", "", "12abc", "-4"};
            for (int no = 1; no <= 30; ++no)
                kullanici << (no % 7 == 0 ? QStringLiteral("(%1, NULL, NULL, 2, 9, 2, 1, 3)").arg(no)
                                          : QStringLiteral("(%1, 'eski%1', '%2', 2, 9, 2, 1, 3)")
                                                .arg(no)
                                                .arg(QLatin1String(kartlar[no % 5])));
            QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, isim, KartNo, Yetki, Sifre, IzinDurum, "
                                   "Secim, GrupNo) values " +
                                       kullanici.join(',')));
        };
        tohumla();
        const QStringList tohumlanan = tumKullanicilar();
        EsitleSonucu sonuc;
        QString hata;
        QVERIFY2(PersonelEsitleMotoru(db(), varsayilanLink())
                     .Esitle({isimler, ekle, kartlar, kartKoru}, &sonuc, &hata, nullptr, {}, parti),
                 qPrintable(hata));
        const QStringList birlikte = tumKullanicilar();

        tohumla();
        int eklenen = 0, guncellenen = 0, atlanan = 0;
        tekTekEsitle(isimler, ekle, kartlar, kartKoru, eklenen, guncellenen, atlanan);
        // A failed QVERIFY returns only from tekTekEsitle, so the test stops here itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(birlikte, tumKullanicilar());
        QCOMPARE(sonuc.eklenen, eklenen);
        QCOMPARE(sonuc.guncellenen, guncellenen);
        QCOMPARE(sonuc.atlanan, atlanan);
        // All 120 rows are read, skipped ones included.
        QCOMPARE(sonuc.okunan, 120);
        // Every row of the table must change some user, so the comparison is not between two
        // untouched tables.
        QVERIFY(birlikte != tohumlanan);
    }

    // A site's syncs one after another, each against the earlier road on the same tables: every
    // user added, then nothing to change, then names and cards changed, then persons removed from
    // the personnel table (their users stay as they are).
    void sirasiylaTekTekYolIleAyni_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<int>("eklenen");
        QTest::addColumn<int>("guncellenen");
        QTest::newRow("every user added") << "ekle" << 40 << 0;
        QTest::newRow("nothing to change") << "ayni" << 0 << 40;
        QTest::newRow("names and cards changed") << "degisti" << 0 << 40;
        QTest::newRow("persons removed") << "silindi" << 0 << 30;
    }
    void sirasiylaTekTekYolIleAyni()
    {
        QFETCH(QString, durum);
        QFETCH(int, eklenen);
        QFETCH(int, guncellenen);
        // 40 persons; unless every user is still to be added, they were synced once before.
        auto hazirla = [&] {
            QVERIFY(Db::exec(db(), "delete from personel"));
            QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
            QStringList personel;
            for (int i = 1; i <= 40; ++i)
                personel << QStringLiteral("('%1', '%2', 'Ad%1', 'Soyadı%1')").arg(100 + i).arg(5000 + i);
            QVERIFY(Db::exec(db(), "insert into personel (KartNo, KartNo2, Adi, Soyadi) values " + personel.join(',')));
            if (durum == "ekle")
                return;
            int e = 0, g = 0, a = 0;
            tekTekEsitle(true, true, true, false, e, g, a);
            // Numbers not divisible by 3 change: 27 of 101-140, since 13 are multiples of 3. All
            // 40 existing users still count as updated.
            if (durum == "degisti")
                QVERIFY(Db::exec(db(), "update personel set Adi = concat(Adi, ' Can'), KartNo2 = concat(KartNo2, "
                                       "'7') where KartNo % 3 <> 0"));
            else if (durum == "silindi")
                QVERIFY(Db::exec(db(), "delete from personel where KartNo % 4 = 0"));
        };
        hazirla();
        // A failed QVERIFY inside the lambda returns only from the lambda.
        if (QTest::currentTestFailed())
            return;
        const QStringList once = tumKullanicilar();
        EsitleSonucu sonuc;
        QString hata;
        QVERIFY2(PersonelEsitleMotoru(db(), varsayilanLink()).Esitle({true, true, true, false}, &sonuc, &hata),
                 qPrintable(hata));
        const QStringList birlikte = tumKullanicilar();
        QCOMPARE(sonuc.eklenen, eklenen);
        QCOMPARE(sonuc.guncellenen, guncellenen);

        hazirla();
        if (QTest::currentTestFailed())
            return;
        int e = 0, g = 0, a = 0;
        tekTekEsitle(true, true, true, false, e, g, a);
        QCOMPARE(birlikte, tumKullanicilar());
        // Removing persons deletes no user, so there are 40 in every case.
        QCOMPARE(birlikte.size(), 40);
        // What changed, and only that.
        QCOMPARE(birlikte == once, durum == "ayni" || durum == "silindi");
    }

    // A stop before the first batch writes nothing.
    void durdurulunca()
    {
        // The flag is raised before the call. Esitle still reports success, but the seeded users
        // must stay.
        std::atomic<bool> dur{true};
        QString hata;
        QVERIFY(PersonelEsitleMotoru(db(), varsayilanLink()).Esitle({true, true, true, false}, nullptr, &hata, &dur));
        QCOMPARE(kullanicilar(), (QStringList{"457|eski|1234|2|55|2|1|3", "458|x|0|0|0|1|0|1"}));
    }
};

QTEST_GUILESS_MAIN(TestPersonelEsitle)
#include "tst_personelesitle.moc"
