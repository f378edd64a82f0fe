// Amounts and decimal numbers as the user types and sees them: what each typed text means, what
// is refused and why, and how stored values show, the same whatever Qt's default locale is.
#include "platform/ui/NumberText.h"

#include <QLocale>
#include <QtTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("value"); // "" for Empty, "!" + part of the message for a refusal
        QTest::newRow("turkish with thousands") << "36.500,50" << 2 << false << "36500.50";
        QTest::newRow("millions") << "1.250.000,5" << 2 << false << "1250000.50";
        QTest::newRow("point with three digits groups") << "36.500" << 2 << false << "36500.00";
        QTest::newRow("points grouping millions") << "1.250.000" << 2 << false << "1250000.00";
        QTest::newRow("point with two digits is decimal") << "36500.50" << 2 << false << "36500.50";
        QTest::newRow("point with one digit is decimal") << "36.5" << 2 << false << "36.50";
        QTest::newRow("point with four digits is decimal") << "0.1255" << 3 << false << "0.126";
        QTest::newRow("leading point") << ".5" << 2 << false << "0.50";
        QTest::newRow("leading comma") << ",5" << 2 << false << "0.50";
        QTest::newRow("trailing comma") << "5," << 2 << false << "5.00";
        QTest::newRow("half up") << "12,345" << 2 << false << "12.35";
        QTest::newRow("below half") << "12,3449" << 2 << false << "12.34";
        QTest::newRow("carry through nines") << "999,995" << 2 << false << "1000.00";
        QTest::newRow("negative half away from zero") << "-2,005" << 2 << true << "-2.01";
        QTest::newRow("minus zero") << "-0" << 2 << false << "0.00";
        QTest::newRow("plus sign") << "+7" << 2 << false << "7.00";
        QTest::newRow("blanks") << " \t7 " << 2 << false << "7.00";
        QTest::newRow("leading zeros") << "007,5" << 2 << false << "7.50";
        QTest::newRow("more digits kept") << "1,33333" << 5 << false << "1.33333";
        QTest::newRow("whole column") << "1.250" << 0 << false << "1250";
        QTest::newRow("empty") << "" << 2 << false << "";
        QTest::newRow("only blanks") << "   " << 2 << false << "";
        QTest::newRow("deduction taken") << "-5" << 2 << true << "-5.00";
        QTest::newRow("deduction refused") << "-5" << 2 << false << "!eksi";
        QTest::newRow("letters") << "abc" << 2 << false << "!\"abc\" bir sayı değil";
        QTest::newRow("two commas") << "1,2,3" << 2 << false << "!birden çok virgül";
        QTest::newRow("broken grouping") << "1.2.3,4" << 2 << false << "!üçer basamak";
        QTest::newRow("point after comma") << "1,250.5" << 2 << false << "!üçer basamak";
        QTest::newRow("grouping of four") << "1234.567" << 2 << false << "!iki türlü";
        QTest::newRow("short group before comma") << "36.50,5" << 2 << false << "!üçer basamak";
        QTest::newRow("exponent") << "1e5" << 2 << false << "!bir sayı değil";
        QTest::newRow("sign alone") << "-" << 2 << true << "!bir sayı değil";
        QTest::newRow("separators alone") << ".," << 2 << false << "!bir sayı değil";
        QTest::newRow("fraction in a whole column") << "2,5" << 0 << false << "!tam sayı";
        QTest::newRow("too large") << "1234567890123456" << 2 << false << "!çok büyük";
    }
    void reads()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(bool, negative);
        QFETCH(QString, value);
        // The same under any default locale of Qt: a desktop's language changes nothing.
        for (const char *locale : {"tr_TR", "C", "en_US", "de_DE"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            const NumberText::Reading r = NumberText::read(typed, decimals, negative);
            if (value.startsWith(u'!')) {
                QVERIFY2(r.refused(), qPrintable(r.value));
                QVERIFY2(r.message.contains(value.mid(1)), qPrintable(r.message));
            } else if (value.isEmpty()) {
                QVERIFY(r.isEmpty());
            } else {
                QVERIFY2(r.isNumber(), qPrintable(r.message));
                QCOMPARE(r.value, value);
            }
        }
        QLocale::setDefault(QLocale::c());
    }

    void shows_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("double") << QVariant(29650.0) << 2 << "29.650,00";
        QTest::newRow("decimal text") << QVariant("36500.50000") << 2 << "36.500,50";
        QTest::newRow("millions") << QVariant("1234567.891") << 2 << "1.234.567,89";
        QTest::newRow("tenth of a double") << QVariant(0.1 + 0.2) << 2 << "0,30";
        QTest::newRow("half up on the text") << QVariant("2.675") << 2 << "2,68";
        QTest::newRow("negative") << QVariant(-5) << 2 << "-5,00";
        QTest::newRow("negative rounding to zero") << QVariant("-0.001") << 2 << "0,00";
        QTest::newRow("whole") << QVariant(150) << 0 << "150";
        QTest::newRow("thousand whole") << QVariant(1250.4) << 0 << "1.250";
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << 2 << "";
        QTest::newRow("not a number") << QVariant("yok") << 2 << "yok";
    }
    void shows()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        for (const char *locale : {"tr_TR", "C"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            QCOMPARE(NumberText::show(stored, decimals), shown);
        }
        QLocale::setDefault(QLocale::c());
    }

    // What is shown reads back as the same value.
    void roundTrip()
    {
        for (const char *v : {"0.00", "7.05", "29650.00", "1234567.89", "-5.50"}) {
            const QString shown = NumberText::show(QString::fromLatin1(v), 2);
            QCOMPARE(NumberText::read(shown, 2, true).value, QString::fromLatin1(v));
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
