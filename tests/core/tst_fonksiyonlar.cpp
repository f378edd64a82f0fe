/*
 * Tests the core helper functions: minute, second and time text conversions; SQL date text;
 * splitting delimited text; reading a terminal movement line in several formats; checking whether
 * a table exists; listing processes; and reading version values. Each `_data` slot fills a table
 * that its matching slot reads row by row with QFETCH. `tabloVarmi` builds its own empty database,
 * then opens the data module's connection on the same settings. `prosesler` starts a renamed copy
 * of `sleep` and kills it before its last checks. `formatliSayi` switches the default locale to
 * Turkish around each call and then sets it back.
 */
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestFonksiyonlar : public QObject
{
    Q_OBJECT

private slots:
    // Hours never wrap at a day and widen past two digits: 1500 minutes is 25 h 0 min, giving
    // "25:00", and 6000 minutes is 100 h, giving "100:00".
    void dakikaSaatSTR_data()
    {
        QTest::addColumn<int>("dakika");
        QTest::addColumn<QString>("metin");
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("59") << 59 << "00:59";
        QTest::newRow("125") << 125 << "02:05";
        QTest::newRow("no wrap at a day") << 1500 << "25:00";
        QTest::newRow("99h59") << 5999 << "99:59";
        QTest::newRow("three digits") << 6000 << "100:00";
    }
    void dakikaSaatSTR()
    {
        QFETCH(int, dakika);
        QFETCH(QString, metin);
        QCOMPARE(DakikaSaatSTR(dakika), metin);
    }

    // Seconds are kept, and a day does not wrap: 86400 + 60 seconds is 24 h 1 min, giving
    // "24:01:00".
    void saniyeSaatSTR_data()
    {
        QTest::addColumn<int>("saniye");
        QTest::addColumn<QString>("metin");
        QTest::newRow("midnight") << 0 << "00:00:00";
        QTest::newRow("seconds kept") << 8 * 3600 + 5 * 60 + 7 << "08:05:07";
        QTest::newRow("last second") << 86399 << "23:59:59";
        QTest::newRow("no wrap at a day") << 86400 + 60 << "24:01:00";
    }
    void saniyeSaatSTR()
    {
        QFETCH(int, saniye);
        QFETCH(QString, metin);
        QCOMPARE(SaniyeSaatSTR(saniye), metin);
    }

    // An empty text, a non-time and an hour of 25 all give 0. Seconds are dropped: "07:45:59"
    // gives 7·60 + 45 = 465, the same as "07:45".
    void saatSTRDakika_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("dakika");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("07:45") << "07:45" << 465;
        QTest::newRow("seconds dropped") << "07:45:59" << 465;
        QTest::newRow("not a time") << "abc" << 0;
        QTest::newRow("hour out of range") << "25:00" << 0;
        QTest::newRow("last minute") << "23:59" << 1439;
    }
    void saatSTRDakika()
    {
        QFETCH(QString, metin);
        QFETCH(int, dakika);
        QCOMPARE(SaatSTRDakika(metin), dakika);
    }

    // A year below 1000 is padded to four digits ("0987"), and the time of a QDateTime is left
    // out. A date that does not exist, like 30 February, reads as an invalid date. `SaatCevir`
    // falls back to midnight on text it cannot read. `ZamanDakika` drops the seconds: 13·60 + 7 =
    // 787.
    void tarihVeSaat()
    {
        QCOMPARE(TarihSQL(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QCOMPARE(TarihSQL(QDateTime(QDate(987, 12, 31), QTime(23, 59))), QStringLiteral("0987-12-31"));
        QCOMPARE(TarihSQL2(QDate(2024, 11, 9)), QStringLiteral("2024-11-09"));
        QCOMPARE(SQLTarih(QStringLiteral("2024-03-05")), QDate(2024, 3, 5));
        QVERIFY(!SQLTarih(QStringLiteral("2024-02-30")).isValid());
        QCOMPARE(SaatSTR(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
        QCOMPARE(SaatCevir(QStringLiteral("8:30")), QTime(8, 30));
        QCOMPARE(SaatCevir(QStringLiteral("x")), QTime(0, 0));
        QCOMPARE(ZamanDakika(QTime(13, 7, 59)), 787);
    }

    // The input is a number of days, and only its fraction is shown: 2 + 90/1440 days keeps only
    // the 90 minutes, giving "01:30".
    void sureSTR_data()
    {
        QTest::addColumn<double>("gun");
        QTest::addColumn<QString>("metin");
        QTest::newRow("90 minutes") << 90.0 / 1440 << "01:30";
        QTest::newRow("whole days dropped") << 2.0 + 90.0 / 1440 << "01:30";
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("23:59") << 1439.0 / 1440 << "23:59";
    }
    void sureSTR()
    {
        QFETCH(double, gun);
        QFETCH(QString, metin);
        QCOMPARE(SureSTR(gun), metin);
    }

    // The format is "yyyy/mm/dd" with '/' as separator. A date written with '-' is not read and
    // gives `SifirTarih()`, but the time is still used. A time like "8h30" is not read and gives
    // midnight, but the date is still used. Single-digit pieces and seconds are accepted.
    void tarihSaatBirlestir_data()
    {
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<QString>("saat");
        QTest::addColumn<QDateTime>("beklenen");
        QTest::newRow("both") << "2024/03/05"
                              << "08:30" << QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        QTest::newRow("short pieces") << "2024/3/5"
                                      << "8:30:15" << QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15));
        QTest::newRow("bad date gives day 0") << "2024-03-05"
                                              << "08:30" << QDateTime(SifirTarih(), QTime(8, 30));
        QTest::newRow("bad time gives midnight") << "2024/03/05"
                                                 << "8h30" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    }
    void tarihSaatBirlestir()
    {
        QFETCH(QString, tarih);
        QFETCH(QString, saat);
        QFETCH(QDateTime, beklenen);
        QCOMPARE(TarihSaatBirlestir(tarih, saat, QStringLiteral("yyyy/mm/dd"), QLatin1Char('/')), beklenen);
    }
    // The order of the date pieces follows the format text, here day, month, year with '.' as
    // separator.
    void tarihSaatBirlestirOrder()
    {
        QCOMPARE(TarihSaatBirlestir(QStringLiteral("05.03.2024"), QStringLiteral("10:00"), QStringLiteral("dd.mm.yyyy"),
                                    QLatin1Char('.')),
                 QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    // `NoktaliSayi` writes a point decimal and the shortest text within 15 significant digits, so
    // 0.1 + 0.2 shows "0.3" and a third stops after 15 threes. Very small and very large values
    // use a capital E ("1.5E-7", "1E20"), while 0.00001 stays in fixed form.
    void sayilar_data()
    {
        QTest::addColumn<double>("sayi");
        QTest::addColumn<QString>("noktali");
        QTest::newRow("sum shows short") << 0.1 + 0.2 << "0.3";
        QTest::newRow("integer") << 42.0 << "42";
        QTest::newRow("negative") << -1.25 << "-1.25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("small fixed") << 0.00001 << "0.00001";
        QTest::newRow("tiny") << 1.5e-7 << "1.5E-7";
        QTest::newRow("huge") << 1e20 << "1E20";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    }
    void sayilar()
    {
        QFETCH(double, sayi);
        QFETCH(QString, noktali);
        QCOMPARE(NoktaliSayi(sayi), noktali);
    }

    // Halves round away from zero (2.5 gives "3", -2.25 gives "-2.3"). A negative value that
    // rounds to zero loses its sign ("0.00"). Thousands are not grouped.
    void formatliSayi_data()
    {
        QTest::addColumn<int>("basamak");
        QTest::addColumn<double>("sayi");
        QTest::addColumn<QString>("metin");
        QTest::newRow("pi") << 2 << 3.14159 << "3.14";
        QTest::newRow("no grouping") << 2 << 1234567.891 << "1234567.89";
        QTest::newRow("half rounds away from zero") << 0 << 2.5 << "3";
        QTest::newRow("negative zero") << 2 << -0.001 << "0.00";
        QTest::newRow("negative half") << 1 << -2.25 << "-2.3";
    }
    void formatliSayi()
    {
        QFETCH(int, basamak);
        QFETCH(double, sayi);
        QFETCH(QString, metin);
        // A locale with a decimal comma must not leak into the text.
        const QLocale eski;
        QLocale::setDefault(QLocale(QLocale::Turkish));
        QCOMPARE(FormatliSayi(basamak, sayi), metin);
        QLocale::setDefault(eski);
    }

    // A trailing separator adds no empty piece ("a,b," has two pieces). A leading separator and
    // adjacent inner ones do, and "," alone is one empty piece. CR, LF and CRLF split like the
    // separator.
    void parcala_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("parcalar");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("adjacent separators") << "a,,b," << QStringList{"a", "", "b"};
        QTest::newRow("two items and a separator") << "a,b," << QStringList{"a", "b"};
        QTest::newRow("only a separator") << "," << QStringList{""};
        QTest::newRow("line breaks split too") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
        // The separator becomes a CR, which joins a following LF into one break.
        QTest::newRow("separator then LF") << "a,\nb" << QStringList{"a", "b"};
        QTest::newRow("leading separator") << ",a" << QStringList{"", "a"};
    }
    // The count must match the expected pieces, and each index returns its piece. An index equal
    // to the count, or a negative one, gives an empty string.
    void parcala()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, parcalar);
        const QString ayirici = QStringLiteral(",");
        QCOMPARE(ParcaSayisi(metin, ayirici), parcalar.size());
        for (int i = 0; i < parcalar.size(); ++i)
            QCOMPARE(Parcala(metin, ayirici, i), parcalar.at(i));
        QCOMPARE(Parcala(metin, ayirici, int(parcalar.size())), QString());
        QCOMPARE(Parcala(metin, ayirici, -1), QString());
    }
    // `Parcala2` splits by the first separator, then splits the pieces again by the second. In
    // this line, index 3 is the date half of the fourth field, index 4 is its time half, and index
    // 5 is past the end. A separator may be longer than one character ("--").
    void parcala2()
    {
        const QString satir = QStringLiteral("7,00045678,1,2024-03-05 08:30:15");
        QCOMPARE(Parcala2(satir, QStringLiteral(","), QStringLiteral(" "), 3), QStringLiteral("2024-03-05"));
        QCOMPARE(Parcala2(satir, QStringLiteral(","), QStringLiteral(" "), 4), QStringLiteral("08:30:15"));
        QCOMPARE(Parcala2(satir, QStringLiteral(","), QStringLiteral(" "), 5), QString());
        QCOMPARE(Parcala(QStringLiteral("a--b--c"), QStringLiteral("--"), 2), QStringLiteral("c"));
    }

    // Formats 0 and 2 read the same comma line. The date is rewritten to "2024/03/05", and the
    // time is cut to minutes, so the expected date-time has no seconds. In format 3 the first two
    // fields join into the terminal ("1" and "3" give "13"), and a non-number first field is
    // dropped ("a" gives "3"). Direction 2 maps to the exit text, while 1 or a non-number maps to
    // the entry text. An unreadable date is kept as text, gives `SifirTarih()` with the time, and
    // reports not solved.
    void hareketSatiri_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("beklenen"); // terminal, card, direction, date, time, reason
        QTest::addColumn<QDateTime>("tarihSaat");
        QTest::addColumn<bool>("cozuldu");
        const QDateTime dt(QDate(2024, 3, 5), QTime(8, 30));
        QTest::newRow("format 0") << "7,00045678,1,2024-03-05 08:30:15" << 0
                                  << QStringList{"7", "00045678", "1", "2024/03/05", "08:30", "0"} << dt << true;
        QTest::newRow("format 2 alike") << "7,00045678,1,2024-03-05 08:30:15" << 2
                                        << QStringList{"7", "00045678", "1", "2024/03/05", "08:30", "0"} << dt << true;
        QTest::newRow("format 3 exit") << "1,3,x,00045678,2,2024/03/05,08:30" << 3
                                       << QStringList{"13", "00045678", "CIK", "2024/03/05", "08:30", "0"} << dt
                                       << true;
        QTest::newRow("format 3 entry") << "1,3,x,00045678,1,2024/03/05,08:30" << 3
                                        << QStringList{"13", "00045678", "GIR", "2024/03/05", "08:30", "0"} << dt
                                        << true;
        QTest::newRow("format 3 non-number")
            << "a,3,x,00045678,z,2024/03/05,08:30" << 3
            << QStringList{"3", "00045678", "GIR", "2024/03/05", "08:30", "0"} << dt << true;
        QTest::newRow("unreadable date") << "7,00045678,1,05.03.2024 08:30:15" << 0
                                         << QStringList{"7", "00045678", "1", "05.03.2024", "08:30", "0"}
                                         << QDateTime(SifirTarih(), QTime(8, 30)) << false;
    }
    // `c` starts as the opposite of the expected value, so the comparison proves that the function
    // writes it.
    void hareketSatiri()
    {
        QFETCH(QString, satir);
        QFETCH(int, format);
        QFETCH(QStringList, beklenen);
        QFETCH(QDateTime, tarihSaat);
        QFETCH(bool, cozuldu);
        QString terminal, neden, saat, tarih, yon, kart;
        QDateTime dt;
        bool c = !cozuldu;
        QVERIFY(HareketSatiriCoz(satir, format, QStringLiteral("GIR"), QStringLiteral("CIK"), terminal, dt, neden, saat,
                                 tarih, yon, kart, &c));
        QCOMPARE((QStringList{terminal, kart, yon, tarih, saat, neden}), beklenen);
        QCOMPARE(dt, tarihSaat);
        QCOMPARE(c, cozuldu);
    }
    // Two lines are left untouched: one of exactly 10 characters in format 0, and any line in
    // format 4. All output strings and the date-time keep their earlier values, and the solved
    // flag is set false, yet the call still returns true.
    void hareketSatiriLeftAlone_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::addColumn<int>("format");
        QTest::newRow("exactly 10 characters") << "7,1,1,2024" << 0;
        QTest::newRow("user format") << "7,00045678,1,2024-03-05 08:30:15" << 4;
    }
    void hareketSatiriLeftAlone()
    {
        QFETCH(QString, satir);
        QFETCH(int, format);
        QString terminal = "T", neden = "N", saat = "S", tarih = "D", yon = "Y", kart = "K";
        const QDateTime once(QDate(2000, 1, 1), QTime(1, 1));
        QDateTime dt = once;
        bool c = true;
        QVERIFY(HareketSatiriCoz(satir, format, "GIR", "CIK", terminal, dt, neden, saat, tarih, yon, kart, &c));
        QCOMPARE((QStringList{terminal, neden, saat, tarih, yon, kart}), (QStringList{"T", "N", "S", "D", "Y", "K"}));
        QCOMPARE(dt, once);
        QVERIFY(!c);
    }

    // The lookup ignores case and needs the whole name: "gunluk" does not find "Gunluk_Hesap". An
    // "_" is matched literally, so "ab_c" does not find "abxc".
    void tabloVarmi()
    {
        TestDatabase tdb(TestDatabase::Empty);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        QVERIFY(tdb.runSql(QStringLiteral("CREATE TABLE Gunluk_Hesap (ID int)")));
        QVERIFY(tdb.runSql(QStringLiteral("CREATE TABLE abxc (ID int)")));
        QVERIFY(TabloVarmi(tdb.db(), QStringLiteral("GUNLUK_HESAP")));
        QVERIFY(TabloVarmi(tdb.db(), QStringLiteral("gunluk_hesap")));
        // "_" is no wildcard here.
        QVERIFY(!TabloVarmi(tdb.db(), QStringLiteral("ab_c")));
        QVERIFY(!TabloVarmi(tdb.db(), QStringLiteral("gunluk")));

        // Through the data module, which leaves its work query on the matching row.
        TDatalar d;
        d.Baglanti.ayarlar = tdb.settings();
        QVERIFY(Db::open(d.Baglanti.ad, d.Baglanti.ayarlar));
        QVERIFY(TabloVarmi(QStringLiteral("ABXC")));
        QCOMPARE(d.IslemTable.value(d.IslemTable.currentRow(), 0).toString(), QStringLiteral("abxc"));
        QVERIFY(!TabloVarmi(QStringLiteral("yok")));
    }

    // `ProsesListesi` is expected to give the full name even though it is longer than 15
    // characters. `ProgramCalisiyormu` ignores case and also accepts a Windows path ending in
    // ".exe". After the process is killed and reaped it is no longer found, and a prefix of the
    // name never matches.
    void prosesler()
    {
        // A program whose name is longer than the kernel's 15-character process name.
        // In the build tree: a temporary folder may be mounted without exec rights.
        QTemporaryDir dir(QStringLiteral(RV_BUILD_DIR "/proc-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString uzun = dir.filePath(QStringLiteral("RostervaleUzunProgramAdi"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), uzun));
        QProcess p;
        p.start(uzun, {QStringLiteral("30")});
        QVERIFY(p.waitForStarted());
        QStringList liste;
        ProsesListesi(liste);
        QVERIFY(liste.contains(QStringLiteral("RostervaleUzunProgramAdi")));
        QVERIFY(ProgramCalisiyormu(QStringLiteral("rostervaleuzunprogramadi")));
        QVERIFY(ProgramCalisiyormu(QStringLiteral("C:\\Prog\\RostervaleUzunProgramAdi.exe")));
        p.kill();
        p.waitForFinished();
        QVERIFY(!ProgramCalisiyormu(QStringLiteral("RostervaleUzunProgramAdi")));
        QVERIFY(!ProgramCalisiyormu(QStringLiteral("RostervaleUzun")));
    }

    // The test program's own file carries the version and description set at build time. An
    // unknown key, and a file without version data such as `/bin/sleep`, give an empty string.
    void versiyon()
    {
        const QString kendi = QCoreApplication::applicationFilePath();
        QCOMPARE(VersiyonBilgisiAl(kendi, QStringLiteral("FileVersion")), QStringLiteral(RV_PROGRAM_VERSION));
        QCOMPARE(VersiyonBilgisiAl(kendi, QStringLiteral("FileDescription")), QStringLiteral(RV_PROGRAM_DESCRIPTION));
        QCOMPARE(VersiyonBilgisiAl(kendi, QStringLiteral("Comments")), QString());
        QCOMPARE(VersiyonBilgisiAl(QStringLiteral("/bin/sleep"), QStringLiteral("FileVersion")), QString());
        QVERIFY(!QStringLiteral(RV_PROGRAM_VERSION).isEmpty());
    }
};

QTEST_MAIN(TestFonksiyonlar)
#include "tst_fonksiyonlar.moc"
