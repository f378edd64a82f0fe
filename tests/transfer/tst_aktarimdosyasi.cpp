/*
 * Tests how transfer-file lines are laid out, written and read back. FormatCoz turns a template
 * string into fields with column ranges, or falls back to a default layout. HareketSatiriOlustur
 * writes a punch record through such a layout. SatirOku reads a line back into fields. YonMetni
 * and YonKodu turn the record's direction into text and back. Besides the parsing and width rules,
 * the round-trip tests check that a written line reads back as a punch with the same values, and
 * that rewriting it as a reloaded record gives the identical line.
 */
#include "transfer/AktarimDosyasi.h"

#include <QtTest>

using namespace rl;

namespace {

// "X1-3 ','4 #5-9 ..." : each field as its letter (or its quoted text) and its columns.
QString tarif(const SatirFormati &f)
{
    // Indexed by the field's kind, so each non-literal field prints as one letter; kind 0 shows as
    // '?'.
    static const char harfler[] = "?#YAGSDNX$T@%&";
    QStringList s;
    for (const FormatAlani &a : f.alanlar) {
        // A literal field shows its text in quotes instead of a letter, so ',' at column 4 is
        // described as ','4 and differs from a field kind.
        const QString ad =
            a.tur == Sabit ? QLatin1Char('\'') + a.metin + QLatin1Char('\'') : QString(QLatin1Char(harfler[a.tur]));
        // A one-column field prints as letter plus column, e.g. "$11"; a wider one prints its
        // range, e.g. bas 5 and son 9 give "#5-9".
        s << (a.bas == a.son ? QStringLiteral("%1%2").arg(ad).arg(a.bas)
                             : QStringLiteral("%1%2-%3").arg(ad).arg(a.bas).arg(a.son));
    }
    return s.join(QLatin1Char(' '));
}

// The description FormatCoz gives when it falls back to its default layout; its last field ends at
// column 32, the line length that varsayilanSatir checks.
const QString kVarsayilan =
    QStringLiteral("X1-3 ','4 #5-9 ','10 $11 ' '12 Y13-16 '/'17 A18-19 '/'20 G21-22 ' '23 S24-25 ':'26 D27-28 "
                   "':00'29-31 T32");

// Baseline punch shared by the tests. It has a five-digit personnel text that exactly fills the
// default five-column '#' field, and Yeni 1, so YonMetni takes the direction from CihazGCDurum.
HareketKaydi punch()
{
    HareketKaydi h;
    h.tarih = QDate(2024, 3, 5);
    h.saat = QTime(8, 7, 0);
    h.PersonelID = QStringLiteral("00123");
    h.CihazNo = 1;
    h.CihazGCDurum = 1;
    h.OnayTipi = 1;
    h.Yeni = 1;
    return h;
}

} // namespace

class TestAktarimDosyasi : public QObject
{
    Q_OBJECT
private slots:
    // Runs of the same capital letter form one field and anything else is literal text. The rows
    // show the width rules: three Y widen to four and two stay two, one A widens to two, three D
    // shrink to two, and later columns shift by the difference. Every row that ends with
    // kVarsayilan expects the fallback to the default layout.
    void formatCoz_data()
    {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("letters and a blank") << "XXX #####YYYYAAGGSSDD"
                                             << "X1-3 ' '4 #5-9 Y10-13 A14-15 G16-17 S18-19 D20-21";
        QTest::newRow("three Y become four, the rest moves right") << "#####YYYAAGGSSDD"
                                                                   << "#1-5 Y6-9 A10-11 G12-13 S14-15 D16-17";
        QTest::newRow("one A becomes two, two Y stay") << "#####YYAGGSSDD"
                                                       << "#1-5 Y6-7 A8-9 G10-11 S12-13 D14-15";
        QTest::newRow("three D become two, the rest moves left") << "#YYYYAAGGSSDDDX"
                                                                 << "#1 Y2-5 A6-7 G8-9 S10-11 D12-13 X14";
        QTest::newRow("every letter")
            << "@@XXX######$$TYYYYAAGGSSDDNN%%%&&&&"
            << "@1-2 X3-5 #6-11 $12-13 T14 Y15-18 A19-20 G21-22 S23-24 D25-26 N27-28 %29-31 &32-35";
        // The text is cut to 15 characters but still spans all 20 template columns, 6 to 25, so
        // the following fields keep their places.
        QTest::newRow("literal text stops at 15 characters")
            << "#####--------------------YYYYAAGGSSDD"
            << "#1-5 '---------------'6-25 Y26-29 A30-31 G32-33 S34-35 D36-37";
        // Surrounding spaces are dropped before columns are counted, so '#' starts at column 1.
        QTest::newRow("trimmed") << "  #####,YYYYAAGGSSDD  "
                                 << "#1-5 ','6 Y7-10 A11-12 G13-14 S15-16 D17-18";
        QTest::newRow("lower case letters are text") << "#####yYYYYAAGGSSDD"
                                                     << "#1-5 'y'6 Y7-10 A11-12 G13-14 S15-16 D17-18";
        // An empty template, one of only four characters, and templates lacking '#', 'D' or 'Y'
        // all fall back to the default layout.
        QTest::newRow("empty") << "" << kVarsayilan;
        QTest::newRow("four characters") << "#YAG" << kVarsayilan;
        QTest::newRow("no #") << "XXX,YYYY/AA/GG SS:DD" << kVarsayilan;
        QTest::newRow("no D") << "#####YYYYAAGGSS" << kVarsayilan;
        QTest::newRow("no Y") << "#####AAGGSSDD" << kVarsayilan;
    }
    void formatCoz()
    {
        QFETCH(QString, sablon);
        QFETCH(QString, beklenen);
        QCOMPARE(tarif(FormatCoz(sablon)), beklenen);
    }

    // The size is even at six, so ',' comes first and then 'X', alternating. No two neighbours
    // match, which makes every character its own field. The leading "#YAGSD" keeps the template
    // from falling back to the default layout.
    void kayitSiniriYuzAlan()
    {
        // 150 alternating fields: only the first 100 are kept.
        QString sablon = QStringLiteral("#YAGSD");
        while (sablon.size() < 150)
            sablon += sablon.size() % 2 ? QStringLiteral("X") : QStringLiteral(",");
        QCOMPARE(FormatCoz(sablon).alanlar.size(), 100);
    }

    // The personnel text goes into the five-column '#' field. It is trimmed and zero-padded on the
    // left; longer text keeps its last five characters. The flag is raised only when a cut removes
    // something other than leading zeros.
    void varsayilanSatir_data()
    {
        QTest::addColumn<QString>("personel");
        QTest::addColumn<QString>("beklenen");
        QTest::addColumn<bool>("kisaltildi");
        QTest::newRow("padded") << "00123"
                                << "001,00123,1 2024/03/05 08:07:001" << false;
        QTest::newRow("short number") << " 123 "
                                      << "001,00123,1 2024/03/05 08:07:001" << false;
        QTest::newRow("long number keeps its last digits") << "1234567"
                                                           << "001,34567,1 2024/03/05 08:07:001" << true;
        QTest::newRow("only leading zeros cut") << "0000123"
                                                << "001,00123,1 2024/03/05 08:07:001" << false;
        QTest::newRow("a digit behind the zeros cut") << "1000123"
                                                      << "001,00123,1 2024/03/05 08:07:001" << true;
    }
    void varsayilanSatir()
    {
        QFETCH(QString, personel);
        QFETCH(QString, beklenen);
        QFETCH(bool, kisaltildi);
        HareketKaydi h = punch();
        h.PersonelID = personel;
        // Starts opposite to the expected value, so the test proves the call writes the flag
        // whether or not it cuts.
        bool kisa = !kisaltildi;
        // An empty template gives the default layout. With Yeni 1 and CihazGCDurum 1 the direction
        // is the entry text "1", which lands in column 11; OnayTipi 1 fills column 32.
        const QString satir = HareketSatiriOlustur(FormatCoz(QString()), h, YonMetni(h, "1", "0"), &kisa);
        QCOMPARE(satir, beklenen);
        QCOMPARE(satir.size(), 32);
        QCOMPARE(kisa, kisaltildi);
    }

    // Numbers too wide for their field keep their last digits: CihazNo 1234 in three columns gives
    // 234, and a two-column Y keeps two digits. NedenKodu 7 in three columns becomes 007, and
    // CihazHarf "AB" in four columns becomes 00AB.
    void sayilarVeMetinlerGenislige()
    {
        HareketKaydi h = punch();
        h.CihazNo = 1234; // last digits of a number
        h.NedenKodu = 7;
        h.CihazHarf = "AB";
        const SatirFormati f = FormatCoz("XXX|YY|$|$$$|%%%|@@@@|#####|AAGGSSDD");
        // The last '$' field's width (3) serves every '$' field.
        QCOMPARE(HareketSatiriOlustur(f, h, "G1"), QStringLiteral("234|24|0G1|0G1|007|00AB|00123|03050807"));
        // With a single one-column '$' field, the direction text "G1" keeps only its last
        // character.
        const SatirFormati dar = FormatCoz("$#####YYYYAAGGSSDD");
        QCOMPARE(HareketSatiriOlustur(dar, h, "G1").left(1), QStringLiteral("1"));
    }

    // With Yeni 1, CihazGCDurum 1 or 3 means entry and 2 means exit. With CihazGCDurum 0 the
    // listed GirisCikis values decide. With Yeni 0, the two marker codes give the entry or exit
    // text and any other code prints as its number, whatever CihazGCDurum holds.
    void yonMetni_data()
    {
        QTest::addColumn<int>("yeni");
        QTest::addColumn<int>("cihazGC");
        QTest::addColumn<int>("girisCikis");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("always entry") << 1 << 1 << 1 << "GIR";
        QTest::newRow("always exit") << 1 << 2 << 0 << "CIK";
        QTest::newRow("other mode is entry") << 1 << 3 << 1 << "GIR";
        for (int gc : {0, 2, 4})
            QTest::addRow("record %d entry", gc) << 1 << 0 << gc << "GIR";
        for (int gc : {1, 3, 5, 6})
            QTest::addRow("record %d exit", gc) << 1 << 0 << gc << "CIK";
        QTest::newRow("reloaded entry code") << 0 << 0 << int(GirisKoduIsareti) << "GIR";
        QTest::newRow("reloaded exit code") << 0 << 0 << int(CikisKoduIsareti) << "CIK";
        QTest::newRow("reloaded other number") << 0 << 2 << 7 << "7";
    }
    void yonMetni()
    {
        QFETCH(int, yeni);
        QFETCH(int, cihazGC);
        QFETCH(int, girisCikis);
        QFETCH(QString, beklenen);
        HareketKaydi h = punch();
        h.Yeni = yeni;
        h.CihazGCDurum = cihazGC;
        h.GirisCikis = girisCikis;
        QCOMPARE(YonMetni(h, "GIR", "CIK"), beklenen);
    }

    // Text equal to the entry or exit string gives the matching marker, and the check for "1"
    // shows this comes before any numeric reading. Other numeric text gives its number. The last
    // check is a round trip: the code made from "E" turns back into "E".
    void yonKodu()
    {
        QCOMPARE(YonKodu("1", "1", "0"), int(GirisKoduIsareti));
        QCOMPARE(YonKodu("0", "1", "0"), int(CikisKoduIsareti));
        QCOMPARE(YonKodu("3", "1", "0"), 3);
        QCOMPARE(YonKodu("E", "E", "X"), int(GirisKoduIsareti));
        QCOMPARE(YonMetni(
                     [] {
                         HareketKaydi h;
                         h.Yeni = 0;
                         h.GirisCikis = YonKodu("E", "E", "X");
                         return h;
                     }(),
                     "E", "X"),
                 QStringLiteral("E"));
    }

    void satirGidipDoner_data()
    {
        QTest::addColumn<QString>("sablon");
        QTest::newRow("every letter") << "@@XXX######$$TYYYYAAGGSSDDNN%%%&&&&&&";
        QTest::newRow("separated") << "XXX;####;YYYY-AA-GG;SS:DD:NN;$;T;%%%;@@;&&&&&&&&";
    }
    // Writes a full record through the template and reads it back. Every field must survive,
    // including the personnel number as a number and its zero-padded text.
    void satirGidipDoner()
    {
        QFETCH(QString, sablon);
        const SatirFormati f = FormatCoz(sablon);
        HareketKaydi h;
        h.tarih = QDate(2025, 12, 31);
        h.saat = QTime(23, 59, 58);
        h.PersonelID = "0042";
        h.CihazNo = 17;
        h.CihazHarf = "B";
        h.OnayTipi = 3;
        h.NedenKodu = 12;
        h.KartNo = "987654";
        h.Yeni = 1;
        h.CihazGCDurum = 2;
        const QString satir = HareketSatiriOlustur(f, h, YonMetni(h, "1", "0"));
        const OkunanSatir o = SatirOku(f, satir);
        QVERIFY(o.HareketMi());
        QCOMPARE(o.Tarih(), h.tarih);
        QCOMPARE(o.Saat(), h.saat);
        QCOMPARE(o.PersonelNo, 42);
        QVERIFY(o.PersonelMetni.endsWith("0042"));
        QCOMPARE(o.CihazNo, 17);
        QVERIFY(o.CihazHarf.endsWith("B"));
        QCOMPARE(o.OnayTipi, 3);
        QCOMPARE(o.NedenKodu, 12);
        QCOMPARE(o.KartNo, 987654);
        // CihazGCDurum 2 with Yeni 1 writes the exit text "0", so the direction reads back as 0.
        QCOMPARE(o.Yon.toInt(), 0);
    }

    // Whatever verification digit and direction text a punch has, the reload takes the line the
    // layout wrote for it as a punch, with the same verification kind and direction code: else the
    // line would stay in the file and never be handed over, or go with another direction.
    void yazilanSatirHareketOlarakOkunur_data()
    {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<int>("onay");
        QTest::addColumn<QString>("girisStr");
        QTest::addColumn<QString>("cikisStr");
        QTest::addColumn<QString>("yon"); // as written
        QTest::addColumn<int>("okunanOnay");
        QTest::addColumn<int>("yonKodu");
        const int giris = GirisKoduIsareti, cikis = CikisKoduIsareti;
        // Two T columns, so a verification kind of 15 fits whole.
        const QString ikiHane = QStringLiteral("XXX;#####;$$$;YYYY-AA-GG;SS:DD:NN;TT");
        // Ten '$' columns, wide enough for the seven-character exit text "CIKIS12".
        const QString genisYon = QStringLiteral("XXX #####$$$$$$$$$$ YYYYAAGG SSDD T");
        // The default layout's single T column keeps the last digit of the kind, as the following
        // row shows with 15 becoming 5.
        for (int onay : {0, 1, 3, 9})
            QTest::addRow("default, kind %d", onay) << QString() << onay << "1"
                                                    << "0"
                                                    << "1" << onay << giris;
        QTest::newRow("default, kind 15 keeps its last digit") << QString() << 15 << "1"
                                                               << "0"
                                                               << "0" << 5 << cikis;
        // Direction text "3" matches neither string, so it reads back as code 3.
        QTest::newRow("default, reloaded code") << QString() << 1 << "1"
                                                << "0"
                                                << "3" << 1 << 3;
        QTest::newRow("two digits, kind 15, entry") << ikiHane << 15 << "1"
                                                    << "0"
                                                    << "1" << 15 << giris;
        QTest::newRow("two digits, kind 7, text exit") << ikiHane << 7 << "G"
                                                       << "C"
                                                       << "C" << 7 << cikis;
        QTest::newRow("wide direction, entry") << genisYon << 1 << "GIRIS"
                                               << "CIKIS12"
                                               << "GIRIS" << 1 << giris;
        QTest::newRow("wide direction, exit") << genisYon << 4 << "GIRIS"
                                              << "CIKIS12"
                                              << "CIKIS12" << 4 << cikis;
        QTest::newRow("wide direction, code") << genisYon << 6 << "GIRIS"
                                              << "CIKIS12"
                                              << "5" << 6 << 5;
    }
    void yazilanSatirHareketOlarakOkunur()
    {
        QFETCH(QString, sablon);
        QFETCH(int, onay);
        QFETCH(QString, girisStr);
        QFETCH(QString, cikisStr);
        QFETCH(QString, yon);
        QFETCH(int, okunanOnay);
        QFETCH(int, yonKodu);
        const SatirFormati f = FormatCoz(sablon);
        HareketKaydi h = punch();
        h.OnayTipi = onay;
        // The direction text is passed as given rather than through YonMetni, so the rows can try
        // entry text, exit text and plain codes.
        const QString satir = HareketSatiriOlustur(f, h, yon);
        const OkunanSatir o = SatirOku(f, satir);
        QVERIFY2(o.HareketMi(), qPrintable(satir));
        QCOMPARE(o.OnayTipi, okunanOnay);
        QCOMPARE(o.Tarih(), h.tarih);
        QCOMPARE(o.Saat(), h.saat);
        QCOMPARE(o.PersonelMetni, QStringLiteral("00123"));

        // Written back as reloaded, the row gives the very same line.
        HareketKaydi geri = h;
        // Yeni 0 makes YonMetni take the text from GirisCikis, as a reloaded row would.
        geri.Yeni = 0;
        geri.OnayTipi = o.OnayTipi;
        geri.GirisCikis = YonKodu(o.Yon, girisStr, cikisStr);
        QCOMPARE(geri.GirisCikis, yonKodu);
        // Identical only if YonKodu and YonMetni invert each other and the possibly cut OnayTipi
        // is stable when written again.
        QCOMPARE(HareketSatiriOlustur(f, geri, YonMetni(geri, girisStr, cikisStr)), satir);
    }

    void varsayilanSatirGeriOkunur()
    {
        // The exact line varsayilanSatir produces, so writing and reading agree on the default
        // layout.
        const OkunanSatir o = SatirOku(VarsayilanFormat(), "001,00123,1 2024/03/05 08:07:001");
        QVERIFY(o.HareketMi());
        QCOMPARE(o.PersonelMetni, QStringLiteral("00123"));
        QCOMPARE(o.Yon, QStringLiteral("1"));
        QCOMPARE(o.CihazNo, 1);
        QCOMPARE(o.Tarih(), QDate(2024, 3, 5));
        QCOMPARE(o.Saat(), QTime(8, 7, 0));
        QCOMPARE(o.OnayTipi, 1); // the last digit: the verification kind survives a reload
    }

    // Each line must be rejected as a punch: header text, a year before 1951, an impossible day,
    // hour 25, personnel number 0, and spaces only.
    void hareketOlmayanSatirlar_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::newRow("header") << "Cihaz,Perso,Y Tarih";
        QTest::newRow("before 1951") << "001,00123,1 1950/03/05 08:07:001";
        QTest::newRow("no such day") << "001,00123,1 2024/02/30 08:07:001";
        QTest::newRow("hour 25") << "001,00123,1 2024/03/05 25:07:001";
        QTest::newRow("person 0") << "001,00000,1 2024/03/05 08:07:001";
        QTest::newRow("blank") << "   ";
    }
    void hareketOlmayanSatirlar()
    {
        QFETCH(QString, satir);
        QVERIFY(!SatirOku(VarsayilanFormat(), satir).HareketMi());
    }
};

// No application object is created; these tests use only plain functions.
QTEST_APPLESS_MAIN(TestAktarimDosyasi)
#include "tst_aktarimdosyasi.moc"
