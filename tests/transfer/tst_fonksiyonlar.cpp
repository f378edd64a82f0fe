/*
 * Table-driven tests of the free helper functions: version text to a comparable number, a time or
 * day fraction to a minute of the day, picking one separated part, and aligning or padding text
 * and numbers. Each *_data slot supplies the rows that the slot of the same name fetches and
 * compares.
 */
#include "transfer/Fonksiyonlar.h"

#include <QtTest>

using namespace rl;

class TestFonksiyonlar : public QObject
{
    Q_OBJECT
private slots:
    void surumSayisi_data()
    {
        QTest::addColumn<QString>("surum");
        QTest::addColumn<qint64>("beklenen");
        // Each of the first four dot parts is weighted by 1000 to the power of 3 minus its
        // position: 6·10^9 + 2·10^6 + 3·10^3 + 8 = 6002003008. A non-number part counts as 0, a
        // fifth part is ignored, and missing parts count as 0.
        QTest::newRow("four parts") << "6.2.3.8" << Q_INT64_C(6002003008);
        QTest::newRow("non-number part") << "6.x.3.8" << Q_INT64_C(6000003008);
        QTest::newRow("fifth part adds nothing") << "1.2.3.4.5" << Q_INT64_C(1002003004);
        QTest::newRow("two parts") << "10.11" << Q_INT64_C(10011000000);
        QTest::newRow("empty") << "" << Q_INT64_C(0);
    }
    void surumSayisi()
    {
        QFETCH(QString, surum);
        QFETCH(qint64, beklenen);
        QCOMPARE(SurumSayisi(surum), beklenen);
    }

    void surumSirasi()
    {
        // A second part of 10 outweighs 9 with any third and fourth part below 1000.
        QVERIFY(SurumSayisi("6.10.0.0") > SurumSayisi("6.9.999.999"));
        // Equal leading parts leave the last part to decide the order.
        QVERIFY(SurumSayisi("6.2.3.7") < SurumSayisi("6.2.3.8"));
    }

    // Seconds are rounded to the nearest minute with halves to even. 08:00:30 is 480.5 and gives
    // 480, while 08:01:30 is 481.5 and gives 482. 23:59:40 rounds to 1440, which wraps to 0.
    void dakikaSayisi_data()
    {
        QTest::addColumn<QTime>("saat");
        QTest::addColumn<int>("beklenen");
        QTest::newRow("midnight") << QTime(0, 0, 0) << 0;
        QTest::newRow("08:00:29") << QTime(8, 0, 29) << 480;
        QTest::newRow("08:00:31") << QTime(8, 0, 31) << 481;
        QTest::newRow("half minute to even, down") << QTime(8, 0, 30) << 480;
        QTest::newRow("half minute to even, up") << QTime(8, 1, 30) << 482;
        QTest::newRow("23:59:00") << QTime(23, 59, 0) << 1439;
        QTest::newRow("23:59:40 wraps") << QTime(23, 59, 40) << 0;
    }
    void dakikaSayisi()
    {
        QFETCH(QTime, saat);
        QFETCH(int, beklenen);
        QCOMPARE(DakikaSayisi(saat), beklenen);
        // The same time expressed as a fraction of a 24-hour day, for the overload that takes a
        // double.
        const double kesir = saat.msecsSinceStartOfDay() / 86400000.0;
        // The fraction form agrees away from the exact half minute.
        if (saat.second() != 30)
            QCOMPARE(DakikaSayisi(kesir), beklenen);
    }

    // The whole part of a date-time value is the day, so 0.5 is noon, 720 minutes.
    void dakikaSayisiTarihliKesir()
    {
        // A date-time value: only its time part counts.
        QCOMPARE(DakikaSayisi(45000.5), 720);
    }

    // The index is zero-based, empty parts between adjacent separators still count, and an index
    // below 0 or beyond the last part gives an empty string.
    void parca_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("ayirac");
        QTest::addColumn<int>("sira");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("major version") << "10.11.6-MariaDB" << "." << 0 << "10";
        QTest::newRow("last") << "10.11.6-MariaDB" << "." << 2 << "6-MariaDB";
        QTest::newRow("beyond last") << "10.11.6-MariaDB" << "." << 3 << "";
        QTest::newRow("negative") << "a;b" << ";" << -1 << "";
        QTest::newRow("empty part kept") << "a;;c" << ";" << 2 << "c";
        QTest::newRow("long separator") << "a--b--c" << "--" << 1 << "b";
    }
    void parca()
    {
        QFETCH(QString, metin);
        QFETCH(QString, ayirac);
        QFETCH(int, sira);
        QFETCH(QString, beklenen);
        QCOMPARE(Parca(metin, ayirac, sira), beklenen);
    }

    // The text is trimmed first. Text longer than the width keeps its right or left end, and
    // shorter text is padded on the left only when right-aligned, with zeros if sifirla is set and
    // otherwise with the first character of dolgu, so "*-" pads with "*".
    void hizala_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("genislik");
        QTest::addColumn<bool>("sagaYasla");
        QTest::addColumn<QString>("dolgu");
        QTest::addColumn<bool>("sifirla");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("longer, keep right") << "  12345 " << 3 << true << " " << false << "345";
        QTest::newRow("longer, keep left") << "12345" << 3 << false << " " << false << "123";
        QTest::newRow("shorter, zeros") << "7" << 3 << true << " " << true << "007";
        QTest::newRow("shorter, pad char") << "7" << 4 << true << "*-" << false << "***7";
        QTest::newRow("shorter, not right") << " 7 " << 3 << false << "0" << true << "7";
        QTest::newRow("exact") << "abc" << 3 << true << " " << true << "abc";
    }
    void hizala()
    {
        QFETCH(QString, metin);
        QFETCH(int, genislik);
        QFETCH(bool, sagaYasla);
        QFETCH(QString, dolgu);
        QFETCH(bool, sifirla);
        QFETCH(QString, beklenen);
        QCOMPARE(Hizala(metin, genislik, sagaYasla, dolgu, sifirla), beklenen);
    }

    // Numbers are zero-padded to the width, and a longer number keeps its last digits: 2024 at
    // width 2 gives "24".
    void sayiMetni_data()
    {
        QTest::addColumn<qint64>("sayi");
        QTest::addColumn<int>("genislik");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("year, two digits") << Q_INT64_C(2024) << 2 << "24";
        QTest::newRow("padded") << Q_INT64_C(7) << 3 << "007";
        QTest::newRow("year, four digits") << Q_INT64_C(2024) << 4 << "2024";
        QTest::newRow("zero") << Q_INT64_C(0) << 2 << "00";
        QTest::newRow("wider than int") << Q_INT64_C(12345678901) << 11 << "12345678901";
    }
    void sayiMetni()
    {
        QFETCH(qint64, sayi);
        QFETCH(int, genislik);
        QFETCH(QString, beklenen);
        QCOMPARE(SayiMetni(sayi, genislik), beklenen);
    }

    // The fraction is dropped, not rounded, so 42.9 gives 42 and 9.99 gives 9. Kind 1 pads on the
    // left with zeros or blanks, and kind 2 pads on the right with blanks even when sifirla is
    // set. Both keep the last digits of a longer number, while any other kind returns the whole
    // part unchanged.
    void sayiHizala_data()
    {
        QTest::addColumn<int>("genislik");
        QTest::addColumn<int>("tur");
        QTest::addColumn<bool>("sifirla");
        QTest::addColumn<double>("sayi");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("left zeros") << 5 << 1 << true << 42.9 << "00042";
        QTest::newRow("left blanks") << 5 << 1 << false << 42.0 << "   42";
        QTest::newRow("right blanks") << 5 << 2 << true << 42.0 << "42   ";
        QTest::newRow("cut kind 1") << 3 << 1 << true << 123456.0 << "456";
        QTest::newRow("cut kind 2") << 3 << 2 << false << 123456.0 << "456";
        QTest::newRow("other kind unchanged") << 3 << 0 << true << 123456.7 << "123456";
        QTest::newRow("truncated, not rounded") << 2 << 1 << true << 9.99 << "09";
    }
    void sayiHizala()
    {
        QFETCH(int, genislik);
        QFETCH(int, tur);
        QFETCH(bool, sifirla);
        QFETCH(double, sayi);
        QFETCH(QString, beklenen);
        QCOMPARE(SayiHizala(genislik, tur, sifirla, sayi), beklenen);
    }
};

// These functions need no application object, so none is created.
QTEST_APPLESS_MAIN(TestFonksiyonlar)
#include "tst_fonksiyonlar.moc"
