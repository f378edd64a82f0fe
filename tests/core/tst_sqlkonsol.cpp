/*
 * Checks the SQL console store against a real test database. The static helpers are covered:
 * whether text counts as a query, result captions, and the names and formats used to save and
 * export. `Calistir` is checked on a shared connection, with each result part appended to an
 * `SQLSonucModeli`; the model's size must match the reported count, and a failing run must leave
 * it empty. Cancelling is checked from a second thread: the worker publishes its session id, the
 * main thread waits until the server shows the statement running, and then stops it with
 * `SorguyuDurdur`. A store object is also driven through connect, table list, open, edit and post.
 */
#include "core/SQLDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <atomic>
#include <thread>

class TestSqlKonsol : public QObject
{
    Q_OBJECT

    TestDatabase m_db{TestDatabase::Empty};

    // Runs one statement on the shared connection and returns whether it worked, printing the
    // server's error text when it fails so a broken setup step shows its reason next to the failed
    // QVERIFY.
    bool sql(const QString &s)
    {
        QString h;
        const bool ok = Db::exec(m_db.db(), s, {}, &h);
        if (!ok)
            qWarning() << h;
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        // `kisiler` has a primary key so its rows can be edited later, while `gunluk` has none so
        // it opens read-only. The ages 30, 41 and 25 make `Yas > 26` list exactly 2 rows in
        // runText.
        QVERIFY(sql(QStringLiteral("create table kisiler (ID int primary key, Adi varchar(20), Yas int)")));
        QVERIFY(sql(QStringLiteral("insert into kisiler values (1, 'Ayşe', 30), (2, 'İsmail', 41), (3, 'Ufuk', 25)")));
        QVERIFY(sql(QStringLiteral("create table gunluk (Tarih date, Not_ varchar(10))")));
        QVERIFY(sql(QStringLiteral("insert into gunluk values ('2024-01-02', 'a')")));
    }

    void queryCheck_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("sorgu");
        // Leading spaces, tabs and line breaks are skipped and case is ignored, but the word must
        // end there. So "selection" is no query, a parenthesised select is not recognised, and
        // blank text is no query.
        QTest::newRow("blanks, then a lower-case select") << "   \n  select * from kisiler" << true;
        QTest::newRow("show") << "SHOW tables" << true;
        QTest::newRow("mixed case, line break after the word") << "SeLeCt\n1" << true;
        QTest::newRow("tab before the word") << "\tselect 1" << true;
        QTest::newRow("update") << "update kisiler set Yas = 1" << false;
        QTest::newRow("a longer word") << "selection" << false;
        QTest::newRow("select in parentheses") << "(select 1)" << false;
        QTest::newRow("blank") << "  \n " << false;
    }
    void queryCheck()
    {
        QFETCH(QString, metin);
        QFETCH(bool, sorgu);
        QCOMPARE(SQLDeposu::SorguMu(metin), sorgu);
    }

    void resultCaptions_data()
    {
        QTest::addColumn<QString>("kutu");
        QTest::addColumn<QStringList>("basliklar");
        // Names typed in the box replace column names by position. A column with no name keeps its
        // own (the fourth stays "Yas"), extra names are dropped, and an empty name between two
        // commas stays empty.
        QTest::newRow("three names, four columns") << "Sıra,Ad,Soyad" << QStringList{"Sıra", "Ad", "Soyad", "Yas"};
        QTest::newRow("empty box") << "" << QStringList{"ID", "Adi", "Soyadi", "Yas"};
        QTest::newRow("more names than columns") << "a,b,c,d,e" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("an empty name in between") << "a,,c" << QStringList{"a", "", "c", "Yas"};
    }
    void resultCaptions()
    {
        QFETCH(QString, kutu);
        QFETCH(QStringList, basliklar);
        QCOMPARE(SQLDeposu::SonucBasliklari(kutu, {"ID", "Adi", "Soyadi", "Yas"}), basliklar);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("secilen");
        QTest::addColumn<int>("filtre");
        QTest::addColumn<QString>("kayit");
        // The extension of the chosen filter is always appended: index 0 gives .txt and 1 gives
        // .sql, even when the name already ends in .sql.
        QTest::newRow("text") << "/d/sorgu" << 0 << "/d/sorgu.txt";
        QTest::newRow("sql") << "/d/sorgu" << 1 << "/d/sorgu.sql";
        QTest::newRow("sql name with the sql filter") << "/d/sorgu.sql" << 1 << "/d/sorgu.sql.sql";
    }
    void fileNames()
    {
        QFETCH(QString, secilen);
        QFETCH(int, filtre);
        QFETCH(QString, kayit);
        QCOMPARE(SQLDeposu::KayitDosyaAdi(secilen, filtre), kayit);
    }

    void runText_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("sorgu");
        QTest::addColumn<bool>("basarili");
        QTest::addColumn<QString>("mesaj");
        // An update that changes no row still succeeds, reporting 0 affected rows.
        QTest::newRow("update that matches no row")
            << "update kisiler set Yas = Yas where ID = 99" << false << true << "0 adet kayıt işlem gördü";
        // The two statements each touch IDs 1 and 2, and the counts are summed: 2 + 2 = 4. The net
        // change to Yas is zero, so later cases see the original ages.
        QTest::newRow("two statements")
            << "update kisiler set Yas = Yas + 1 where ID < 3;\nupdate kisiler set Yas = Yas - 1 where ID < 3" << false
            << true << "4 adet kayıt işlem gördü";
        // %1 stands for the test database name and is filled in before comparing.
        QTest::newRow("failing statement")
            << "update yok set a = 1" << false << false << "SQL Sorgu Hatası: Table '%1.yok' doesn't exist";
        QTest::newRow("query") << "  select * from kisiler where Yas > 26" << true << true << "2 adet kayıt listelendi";
        QTest::newRow("show") << "show tables" << true << true << "2 adet kayıt listelendi";
        QTest::newRow("failing query") << "select * from yok" << true << false
                                       << "Veritabanında tablo bulunamadı. (Ayrıntı: Table '%1.yok' doesn't exist";
    }
    void runText()
    {
        QFETCH(QString, metin);
        QFETCH(bool, sorgu);
        QFETCH(bool, basarili);
        QFETCH(QString, mesaj);
        SQLSonucModeli sonuc;
        std::atomic<qint64> no{0};
        const SQLSonucu s =
            SQLDeposu::Calistir(m_db.db(), metin, [&](SQLParca &&p) { sonuc.parcaEkle(std::move(p)); }, nullptr, &no);
        QCOMPARE(s.sorgu, sorgu);
        QCOMPARE(s.basarili, basarili);
        // Only a prefix is compared because the server's text can run on after the part given
        // here.
        const QString beklenen = mesaj.contains(QLatin1String("%1")) ? mesaj.arg(m_db.name()) : mesaj;
        QVERIFY2(s.mesaj.startsWith(beklenen), qPrintable(s.mesaj));
        // The session's id on the server is known before anything runs (for İptal).
        QCOMPARE(no.load(), Db::scalar(m_db.db(), QStringLiteral("select connection_id()")).toLongLong());
        // A listing delivers all its rows to the model; anything else delivers no part at all, so
        // the model gets no columns.
        if (sorgu && basarili)
            QCOMPARE(sonuc.rowCount(), s.sayi);
        else
            QCOMPARE(sonuc.columnCount(), 0); // no part came: the screen keeps what it showed
    }

    // A large result comes in parts, the fields in the first, every row once, in order.
    void resultInParts()
    {
        SQLSonucModeli sonuc;
        int parcalar = 0;
        // 60,000 rows is enough to be split into several parts; the last row has seq 60000 and iki
        // 120000.
        const SQLSonucu s = SQLDeposu::Calistir(m_db.db(), QStringLiteral("select seq, seq * 2 as iki from seq_1_to_60000"),
                                                [&](SQLParca &&p) {
                                                    // The count goes up on every call, so only the first
                                                    // part must carry the field names and every later
                                                    // part must carry none.
                                                    if (parcalar++ == 0)
                                                        QCOMPARE(p.alanlar, (QStringList{"seq", "iki"}));
                                                    else
                                                        QVERIFY(p.alanlar.isEmpty());
                                                    sonuc.parcaEkle(std::move(p));
                                                });
        QVERIFY(s.basarili);
        QCOMPARE(s.mesaj, QStringLiteral("60000 adet kayıt listelendi"));
        // More than one part shows the result was split. Row 0 holding 1 and row 59999 holding
        // 120000, together with the exact row count, show the parts arrived in order without loss
        // or repetition.
        QVERIFY(parcalar > 1);
        QCOMPARE(sonuc.rowCount(), 60000);
        QCOMPARE(sonuc.deger(0, 0).toInt(), 1);
        QCOMPARE(sonuc.deger(59999, 1).toInt(), 120000);
    }

    void blankTextDoesNothing()
    {
        bool parca = false;
        // Whitespace-only text runs nothing: the result is marked blank, no message is set and the
        // callback is never invoked.
        const SQLSonucu s = SQLDeposu::Calistir(m_db.db(), QStringLiteral(" \n\t"), [&](SQLParca &&) { parca = true; });
        QVERIFY(s.bos);
        QVERIFY(s.mesaj.isEmpty());
        QVERIFY(!parca);
    }

    // İptal ends a long statement on the server: KILL QUERY through a second connection
    // interrupts the session's statement (the server's "interrupted" answer, not the end of its
    // work, ends it), and the session itself stays usable.
    void killEndsTheStatement_data()
    {
        QTest::addColumn<QString>("metin");
        // A join of a million rows with a million that no index or formula shortens.
        QTest::newRow("statement") << "set @n = (select count(*) from seq_1_to_1000000 a join seq_1_to_1000000 b on a.seq + b.seq = 3 * b.seq)";
        // The same join is tried both as a statement with no result set and as a query, so both
        // paths of Calistir have to report the interruption.
        QTest::newRow("query") << "select count(*) as n from seq_1_to_1000000 a join seq_1_to_1000000 b on a.seq + b.seq = 3 * b.seq";
    }
    void killEndsTheStatement()
    {
        QFETCH(QString, metin);
        const DbSettings ayar = m_db.settings();
        std::atomic<qint64> no{0};
        SQLSonucu s, sonra;
        // The worker opens its own named connection, because a Qt SQL connection belongs to the
        // thread that opened it. Calistir writes the session id into `no` before the statement
        // starts, which the main thread waits on.
        std::thread isci([&] {
            const QString ad = QStringLiteral("oturum");
            if (Db::open(ad, ayar)) {
                s = SQLDeposu::Calistir(Db::connection(ad), metin, {}, nullptr, &no);
                // A second statement on the same session after the kill shows the connection
                // survived it.
                sonra = SQLDeposu::Calistir(Db::connection(ad), QStringLiteral("select 1"), {});
            }
            Db::close(ad);
        });
        // Waiting only for the id is not enough. The processlist must also show this session
        // running the join, so that the kill hits the statement rather than arriving before it
        // starts. Each wait gives up after 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(no.load() > 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Db::scalar(m_db.db(),
                                             QStringLiteral("select count(*) from information_schema.processlist "
                                                            "where id=? and info like '%seq_1_to_1000000 b%'"),
                                             {no.load()})
                                      .toInt(),
                                  1, 10000);
        QString hata;
        // The stop goes through the main connection with the worker's session id. Joining
        // afterwards lets both worker results be read safely.
        QVERIFY2(SQLDeposu::SorguyuDurdur(m_db.db(), no.load(), &hata), qPrintable(hata));
        isci.join();
        QVERIFY2(s.iptal, qPrintable(s.mesaj));
        QVERIFY(!s.basarili);
        QVERIFY2(s.mesaj.startsWith(QStringLiteral("Sorgu iptal edildi")), qPrintable(s.mesaj));
        QVERIFY2(sonra.basarili, qPrintable(sonra.mesaj));
        // A session that runs nothing (or is gone) is left alone.
        QVERIFY(SQLDeposu::SorguyuDurdur(m_db.db(), no.load()));
    }

    void tablesAndRows()
    {
        // The list field is named "Tables_in_" plus the database name, which matches the column
        // name `SHOW TABLES` gives, and the setup made 2 tables.
        SQLDeposu d(QStringLiteral("TabloData_test"));
        QString h;
        QVERIFY2(d.Baglan(m_db.settings(), &h), qPrintable(h));
        QCOMPARE(d.TabloListesiAlani(), QStringLiteral("Tables_in_") + m_db.name());
        QCOMPARE(d.TabloListesi().fieldNames(), QStringList{d.TabloListesiAlani()});
        QCOMPARE(d.TabloListesi().recordCount(), 2);

        QVERIFY2(d.TabloAc(QStringLiteral("kisiler"), &h), qPrintable(h));
        QCOMPARE(d.AlanListesi().recordCount(), 3);
        QCOMPARE(d.AlanListesi().fieldNames().size(), SQLDeposu::AlanListesiBasliklari().size());
        QCOMPARE(d.TabloVerileri().recordCount(), 3);
        QVERIFY(!d.TabloVerileri().isReadOnly());
        // An edit of a row reaches the table.
        QVERIFY(d.TabloVerileri().setValue(1, QStringLiteral("Yas"), 42));
        QVERIFY2(d.TabloVerileri().post(1, &h), qPrintable(h));
        QCOMPARE(queryRows(m_db.db(), QStringLiteral("select Yas from kisiler where ID = 2")), QStringList{"42"});

        // Without a key the rows cannot be told apart: read-only.
        QVERIFY(d.TabloAc(QStringLiteral("gunluk"), &h));
        QVERIFY(d.TabloVerileri().isReadOnly());
        QCOMPARE(d.TabloVerileri().recordCount(), 1);
    }

    void exportNames_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("secilen");
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<int>("bicim");
        QTest::newRow("text") << int(SQLDisaAktarma::Text) << "/d/liste"
                              << "/d/liste.txt" << int(GridExport::Format::Text);
        QTest::newRow("html named already") << int(SQLDisaAktarma::Html) << "/d/liste.HTML"
                                            << "/d/liste.HTML" << int(GridExport::Format::Html);
        QTest::newRow("xml") << int(SQLDisaAktarma::Xml) << "/d/liste.txt"
                             << "/d/liste.txt.xml" << int(GridExport::Format::Xml);
        QTest::newRow("excel") << int(SQLDisaAktarma::Excel) << "/d/liste"
                               << "/d/liste.xlsx" << int(GridExport::Format::Xlsx);
    }
    void exportNames()
    {
        QFETCH(int, tur);
        QFETCH(QString, secilen);
        QFETCH(QString, dosya);
        QFETCH(int, bicim);
        QCOMPARE(SQLDeposu::DisaAktarmaDosyaAdi(secilen, SQLDisaAktarma(tur)), dosya);
        QCOMPARE(int(SQLDeposu::DisaAktarmaBicimi(SQLDisaAktarma(tur))), bicim);
    }
};

// No window is shown in these tests, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestSqlKonsol)
#include "tst_sqlkonsol.moc"
