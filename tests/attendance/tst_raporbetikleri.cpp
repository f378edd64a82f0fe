/*
 * Runs the report scripts under reports/ through RaporMotoru against a TestDatabase seeded once in
 * initTestCase, with the PhpRunner instance started for the whole case and stopped in
 * cleanupTestCase. Each test builds its input from girdi() and changes only what its data row
 * names. It hands that input to calistir(), which fills the engine's variables, starts the script
 * and waits for the bitti signal. It then reads the HTML either as rows through satirlar() or
 * through a QTextDocument layout. The fixture rows are shared by every test and never removed, so
 * each expected string depends on the whole fixture together.
 */
#include "attendance/RaporMotoru.h"
#include "platform/ini/IniFile.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/TestDatabase.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QtTest>
#include <memory>

// The report scripts we ship, run through the engine against the private server: each reads
// the persons, dates and rights it is given and shows exactly what the tables hold.
class TestRaporBetikleri : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Its path is handed to PhpRunner::start; the directory lives as long as this object, which
    // covers the stop() in cleanupTestCase.
    QTemporaryDir m_dir;

    // Every table row of the report as its cells' text joined by "|".
    static QStringList satirlar(const QString &html)
    {
        // The lazy (.*?) with DotMatchesEverythingOption takes each row up to its own closing tag,
        // even when the row spans several source lines.
        static const QRegularExpression tr(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                           QRegularExpression::DotMatchesEverythingOption);
        // Header cells (th) and data cells (td) are read alike, so a header row comes out as "Kart
        // No|Sicil No|..." just like a data row.
        static const QRegularExpression hucre(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        QStringList l;
        for (auto s = tr.globalMatch(html); s.hasNext();) {
            QStringList h;
            const QString satir = s.next().captured(1);
            // Each cell's inner HTML is turned into plain text, so entities and inner tags drop
            // out, and simplified() folds the whitespace. An empty cell gives an empty field,
            // hence expectations such as "1001|S1|Ali Yılmaz|08:00||Geldi|".
            for (auto c = hucre.globalMatch(satir); c.hasNext();)
                h << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText().simplified();
            l << h.join(QLatin1Char('|'));
        }
        return l;
    }

    // Returns a result whose hata holds the start error when RunPHP fails. Otherwise it returns
    // the RaporSonucu carried by the first bitti emission, or a default-constructed one if bitti
    // does not come within 60 seconds.
    RaporSonucu calistir(const QString &betik, const RaporEkraniGirdisi &g)
    {
        RaporMotoru m;
        // The start variables go into Degiskenler before the screen input is added to the same
        // map.
        RaporBaslangicDegiskenleri(m.Degiskenler);
        RaporEkraniDegiskenleri(m.Degiskenler, g);
        // The spy exists before RunPHP is called, so an emission made while the script is starting
        // is still recorded.
        QSignalSpy bitti(&m, &RaporMotoru::bitti);
        QString hata;
        if (!m.RunPHP(sourcePath(QStringLiteral("reports/") + betik), &hata)) {
            RaporSonucu s;
            s.hata = hata;
            return s;
        }
        // first().first() is the first argument of the first emission; value<RaporSonucu>() needs
        // the registration made in initTestCase.
        return bitti.wait(60000) ? bitti.first().first().value<RaporSonucu>() : RaporSonucu{};
    }

    // The default run that each data row's durum is measured against: all personnel, March 2024,
    // user {1, 1, 0}, on the test server's own connection settings.
    RaporEkraniGirdisi girdi() const
    {
        RaporEkraniGirdisi g;
        g.kullanici = {1, 1, 0};
        g.baglanti = m_db->settings();
        g.tumPersonel = true;
        g.baslangic = QDate(2024, 3, 1);
        g.bitis = QDate(2024, 3, 31);
        return g;
    }

private slots:
    void initTestCase()
    {
        // Without this registration QSignalSpy cannot record bitti's RaporSonucu argument.
        qRegisterMetaType<RaporSonucu>();
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Started after the database exists, so the scripts it runs can connect during any test.
        PhpRunner::instance().start(m_dir.path());
        // Four persons: three in work (two in department 1, one in 2), one who left in February.
        // Results of two March days, movements, leave, and a user limited to department 2.
        const QStringList sql = {
            "insert into departmanlar (id, Adi) values (1, 'Dokuma'), (2, 'Boya')",
            "insert into personel (ID, KartNo, SicilNo, Adi, Soyadi, Departman, GirisTarihi, CikisTarihi, CepTelNo) "
            "values (1, '1001', 'S1', 'Ali', 'Yılmaz', 1, '2020-01-01', null, '0555 111 22 33'), "
            "(2, '1002', 'S2', 'Ayşe', 'Demir', 1, '2020-01-01', null, null), "
            "(3, '1003', 'S3', 'Can', 'Şahin', 2, '2020-01-01', null, null), "
            "(4, '1004', 'S4', 'Deniz', 'Kaya', 1, '2020-01-01', '2024-02-15', null)",
            "insert into bordroalanlari values (1, 'Normal Çalışma', 1), (2, 'Fazla Mesai', 5), (4, 'Devamsızlık', 6), "
            "(6, 'Geç Gelme Cezası', 6)",
            "insert into tatiller (id, TatilAdi, BordroID) values (3, 'Yıllık İzin', 8), (7, 'Saatlik İzin', 9)",
            "insert into nedenkodlari (NedenKodu, NedenAdi) values (2, 'Görev Çıkışı')",
            "insert into hesap_sonuclari (personel_id, tarih, giris, cikis, bordro_id, dakika, miktar, aciklama) "
            "values "
            "(1, '2024-03-04', null, null, 1001, 540, 0, 'Çalışılması Gereken Süre'), "
            "(1, '2024-03-05', null, null, 1001, 540, 0, 'Çalışılması Gereken Süre'), "
            "(1, '2024-03-04', '08:15:00', '17:05:00', 1, 480, 1000.10, 'BORDRO HESAP (NORMAL)'), "
            "(1, '2024-03-05', '08:00:00', '19:40:00', 1, 480, 1000.20, 'BORDRO HESAP (NORMAL)'), "
            "(1, '2024-03-05', '08:00:00', '19:40:00', 2, 90, 281.255, 'BORDRO HESAP (NORMAL)'), "
            "(1, '2024-03-04', '08:15:00', '17:05:00', 6, 15, -31.25, 'Ceza [Geç Gelme]'), "
            "(2, '2024-03-04', '08:00:00', '17:00:00', 1, 480, 1500, 'BORDRO HESAP (NORMAL)'), "
            "(2, '2024-03-05', null, null, 4, 540, -1687.5, 'DEVAMSIZLIK'), "
            "(3, '2024-03-04', '22:00:00', '06:00:00', 1, 480, 900, 'BORDRO HESAP (NORMAL)'), "
            "(4, '2024-02-01', null, null, 1, 480, 500, 'BORDRO HESAP (NORMAL)')",
            "insert into hareketler (PersonelID, Tarih, GirisSaat, TarihCikis, CikisSaat, GirisMudahale, NedenKodu) "
            "values (1, '2024-03-04', '08:15:00', '2024-03-04', '17:05:00', 0, 0), "
            "(1, '2024-03-05', '08:00:00', '2024-03-05', '19:40:00', 0, 2), "
            "(1, '2024-03-06', '08:00:00', '0000-00-00', null, 1, 0), "
            "(2, '2024-03-04', '08:00:00', '2024-03-04', '17:00:00', 0, 0), "
            "(3, '2024-03-04', '22:00:00', '2024-03-05', '06:00:00', 0, 0)",
            "insert into personelizin (PersonelId, Tarih, Basla, Bitis, GunIciIzin, TatilID, Aciklama) values "
            "(2, '2024-03-06', '00:00:00', '00:00:00', 0, 3, 'Yıllık izin'), "
            "(3, '2024-03-06', '10:00:00', '12:00:00', 1, 7, 'Banka')",
            "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, HareketGor, IzinGor, BordroHesap) "
            "values (2, 'Boya sorumlusu', 0, 1, 1, 0, 1)",
            "insert into kullanicilar (id, Adi, YetkiGruplamaTipi, GruplaraTamYetkili) values (5, 'sinirli', 2, 0)",
            "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (5, 2, 2, 2), "
            "(5, 1, 1, 1)",
        };
        // Each statement runs on its own; a failure reports the server error together with the
        // statement that caused it.
        for (const QString &s : sql) {
            QString hata;
            QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
        }
    }

    // The header every script carries inside its PHP comment, read as an INI file.
    void basliklar_data()
    {
        // Each row pairs a script with the header values it must declare.
        QTest::addColumn<QString>("betik");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<int>("raporTipi");
        QTest::addColumn<bool>("tekTarih");
        QTest::newRow("daily") << "GunlukDevam.php"
                               << "Günlük Devam Listesi" << 1 << true;
        QTest::newRow("monthly") << "AylikPuantaj.php"
                                 << "Aylık Puantaj Özeti" << 2 << false;
        QTest::newRow("late") << "GecGelmeDevamsizlik.php"
                              << "Geç Gelme ve Devamsızlık Listesi" << 1 << false;
        QTest::newRow("movements") << "HareketListesi.php"
                                   << "Hareket Listesi" << 1 << false;
        QTest::newRow("leave") << "IzinListesi.php"
                               << "İzin Listesi" << 1 << false;
        QTest::newRow("personnel") << "Özel/PersonelListesi.php"
                                   << "Personel Listesi" << 1 << true;
        QTest::newRow("variables") << "Test/RaporDegiskenleri.php"
                                   << "Rapor Değişkenleri" << 1 << false;
    }
    void basliklar()
    {
        QFETCH(QString, betik);
        QFETCH(QString, baslik);
        QFETCH(int, raporTipi);
        QFETCH(bool, tekTarih);
        // The script file itself is read as INI. The defaults (1 for RaporTipi, false for
        // TekTarih) mean a missing key passes only where the row expects exactly that default.
        // DurumGoster defaults to false, so it must be present and true in every script.
        const IniFile ini(sourcePath(QStringLiteral("reports/") + betik));
        QCOMPARE(ini.readString(QStringLiteral("Rapor"), QStringLiteral("Baslik")), baslik);
        QCOMPARE(ini.readInteger(QStringLiteral("Rapor"), QStringLiteral("RaporTipi"), 1), raporTipi);
        QCOMPARE(ini.readBool(QStringLiteral("Rapor"), QStringLiteral("TekTarih"), false), tekTarih);
        QVERIFY(ini.readBool(QStringLiteral("Rapor"), QStringLiteral("DurumGoster"), false));
    }

    void raporlar_data()
    {
        QTest::addColumn<QString>("betik");
        QTest::addColumn<QString>("durum"); // how the run differs from all personnel, March, user root
        QTest::addColumn<QStringList>("olan");
        QTest::addColumn<QStringList>("olmayan");

        QTest::newRow("daily attendance")
            << "GunlukDevam.php"
            << "tarih 2024-03-06"
            << QStringList{"Kart No|Sicil No|Adı Soyadı|Giriş|Çıkış|Durum|Geç / Erken",
                           "1001|S1|Ali Yılmaz|08:00||Geldi|", "1002|S2|Ayşe Demir|||Yıllık İzin|",
                           "1003|S3|Can Şahin|||Gelmedi, Saatlik İzin 10:00-12:00|",
                           "Toplam 3 kişi: 1 gelen, 1 gelmeyen, 1 izinli."}
            << QStringList{"Deniz"};
        QTest::newRow("daily attendance with late arrival")
            << "GunlukDevam.php"
            << "tarih 2024-03-04"
            << QStringList{"1001|S1|Ali Yılmaz|08:15|17:05|Geldi|Geç 0:15", "1003|S3|Can Şahin|22:00|06:00|Geldi|"}
            << QStringList{};
        // Ali's figures: required 1001 rows give 540 + 540 = 1080 min = 18:00. Normal work is 2
        // days, 480 + 480 min = 16:00, paid 1000.10 + 1000.20 = 2.000,30. Overtime is 90 min =
        // 1:30 and 281.255, shown as 281,26. The total is 2.281,56. With the bordroAlanlari string
        // set in raporlar, no Devamsızlık column is expected.
        QTest::newRow("monthly summary of chosen persons")
            << "AylikPuantaj.php"
            << "gelen ('1','2')"
            << QStringList{"Kart No|Sicil No|Adı Soyadı|Gereken Süre|Normal Çalışma|Fazla Mesai|Toplam Tutar",
                           "Gün|Saat|Tutar|Saat|Tutar",
                           "1001|S1|Ali Yılmaz|18:00|2|16:00|2.000,30|1:30|281,26|2.281,56",
                           "1002|S2|Ayşe Demir|0:00|1|8:00|1.500,00|0:00|0,00|1.500,00",
                           "Toplam (2 kişi)|18:00|3|24:00|3.500,30|1:30|281,26|3.781,56"}
            << QStringList{"Can", "Deniz", "Devamsızlık"};
        // The totals add up all three working persons: 2 + 1 + 1 days, 16:00 + 8:00 + 8:00 =
        // 32:00, and 2000.30 + 1500 + 900 = 4.400,30. Deniz left on 2024-02-15 and stays out.
        QTest::newRow("monthly summary from a start date") // "Aylık Hesap": the month from the start
            << "AylikPuantaj.php"
            << "aylik"
            << QStringList{"1003|S3|Can Şahin|0:00|1|8:00|900,00|0:00|0,00|900,00",
                           "Toplam (3 kişi)|18:00|4|32:00|4.400,30|1:30|281,26|4.681,56"}
            << QStringList{"Deniz"};
        // With an empty field string every field gets a column. Ayşe's 540 absent minutes show as
        // 9:00 and -1.687,50, so her total is 1500 - 1687.50 = -187,50. The 1001 rows
        // ("Çalışılması Gereken Süre") must not appear as a column.
        QTest::newRow("monthly summary without chosen fields")
            << "AylikPuantaj.php"
            << "no fields"
            << QStringList{"Kart No|Sicil No|Adı Soyadı|Gereken Süre|Normal Çalışma|Fazla Mesai|Devamsızlık|Geç Gelme "
                           "Cezası|Toplam Tutar",
                           "1002|S2|Ayşe Demir|0:00|8:00|1.500,00|0:00|0,00|9:00|-1.687,50|0:00|0,00|-187,50"}
            << QStringList{"Çalışılması"};
        // User 5 is expected to see only Can Şahin, the one person of department 2, both in his
        // row and in the total of one person.
        QTest::newRow("monthly summary of a limited user")
            << "AylikPuantaj.php"
            << "user 5"
            << QStringList{"1003|S3|Can Şahin|0:00|1|8:00|900,00|0:00|0,00|900,00",
                           "Toplam (1 kişi)|0:00|1|8:00|900,00|0:00|0,00|900,00"}
            << QStringList{"Ali", "Ayşe"};
        // The personnel list "('')" names no one, so none of the three working persons may appear.
        QTest::newRow("an empty selection lists nobody")
            << "AylikPuantaj.php"
            << "gelen ('')" << QStringList{} << QStringList{"Ali", "Ayşe", "Can"};
        // Ali's 15 penalty minutes appear as 0:15 late; Ayşe's 540-minute absence appears as 9:00.
        // Can has neither, so he is left out.
        QTest::newRow("late arrival and absence")
            << "GecGelmeDevamsizlik.php"
            << ""
            << QStringList{"04.03.2024|1001|S1|Ali Yılmaz|Geç Gelme|08:15|17:05|0:15",
                           "05.03.2024|1002|S2|Ayşe Demir|Devamsızlık|||9:00",
                           "1001|S1|Ali Yılmaz|1|0:15|0|0:00|0|0:00", "1002|S2|Ayşe Demir|0|0:00|0|0:00|1|9:00"}
            << QStringList{"Can"};
        // The durations are 08:15 to 17:05 = 8:50 and 08:00 to 19:40 = 11:40, which total 20:30.
        // The 06.03 movement has no exit and adds nothing to that total, yet it counts among the 3
        // movements. Can's night shift shows its exit date in brackets.
        QTest::newRow("movement list") << "HareketListesi.php"
                                       << ""
                                       << QStringList{"1001 / S1 Ali Yılmaz",
                                                      "04.03.2024|08:15|17:05|8:50|",
                                                      "05.03.2024|08:00|19:40|11:40|Görev Çıkışı",
                                                      "06.03.2024|08:00|||",
                                                      "3 hareket|20:30|",
                                                      "04.03.2024|22:00|06:00 (05.03.2024)|8:00|"}
                                       << QStringList{"Deniz", "(E)"};
        // Ayşe's full-day leave counts as 1 day; Can's 10:00-12:00 leave counts as 0 days and 2:00
        // hours.
        QTest::newRow("leave list") << "IzinListesi.php"
                                    << ""
                                    << QStringList{"06.03.2024|1002|S2|Ayşe Demir|Yıllık İzin|Tam gün|Yıllık izin",
                                                   "06.03.2024|1003|S3|Can Şahin|Saatlik İzin|10:00 - 12:00|Banka",
                                                   "1002|S2|Ayşe Demir|Yıllık İzin|1|",
                                                   "1003|S3|Can Şahin|Saatlik İzin|0|2:00"}
                                    << QStringList{"Ali"};
        // The right given to user 5 in the fixture has IzinGor 0, so the list must show no one.
        QTest::newRow("leave list of a user without leave rights")
            << "IzinListesi.php"
            << "user 5" << QStringList{} << QStringList{"Ayşe", "Can"};
        // With the department control set to 1 on 03-06, the list shows the two department-1
        // persons still employed, with the phone column switched on.
        QTest::newRow("personnel list with its own controls")
            << "Özel/PersonelListesi.php"
            << "controls"
            << QStringList{"Kart No|Sicil No|Adı Soyadı|Departman|Bölüm|Ünvanı|İşe Giriş|Telefon",
                           "1001|S1|Ali Yılmaz|Dokuma|||01.01.2020|0555 111 22 33", "Toplam 2 kişi."}
            << QStringList{"Can", "Deniz"};
    }
    void raporlar()
    {
        QFETCH(QString, betik);
        QFETCH(QString, durum);
        QFETCH(QStringList, olan);
        QFETCH(QStringList, olmayan);
        RaporEkraniGirdisi g = girdi();
        // "tarih " is six characters long, so mid(6) leaves the ISO date, which becomes both the
        // start and the end.
        if (durum.startsWith(QLatin1String("tarih ")))
            g.baslangic = g.bitis = QDate::fromString(durum.mid(6), Qt::ISODate);
        // The rest of the string is passed unchanged as the person list, e.g. "('1','2')".
        if (durum.startsWith(QLatin1String("gelen "))) {
            g.tumPersonel = false;
            g.personelListesi = durum.mid(6);
        }
        if (durum == QLatin1String("aylik")) {
            g.aylik = true;
            g.bitis = g.baslangic; // hidden end date: the month is taken from the start
        }
        if (durum == QLatin1String("user 5"))
            g.kullanici = {5, 0, 2};
        // Every AylikPuantaj row gets a field string; "no fields" gets an empty one.
        if (betik == QLatin1String("AylikPuantaj.php"))
            g.bordroAlanlari = durum == QLatin1String("no fields") ? QString() : QStringLiteral("1;1;1;1 2;0;1;1");
        if (durum == QLatin1String("controls")) {
            g.baslangic = QDate(2024, 3, 6);
            g.nesneler = {{QStringLiteral("departmanlar"), false, QStringLiteral("1"), 0},
                          {QStringLiteral("durum"), false, QString(), 0},
                          {QStringLiteral("telefon"), true, QString(), 1}};
        }

        const RaporSonucu s = calistir(betik, g);
        QVERIFY2(s.durum == RaporSonucu::Tamam, qPrintable(s.hata));
        const QStringList rows = satirlar(s.metin);
        // Text outside any table row, such as a person heading, can match only the raw HTML, so
        // either form is accepted.
        for (const QString &r : olan)
            QVERIFY2(rows.contains(r) || s.metin.contains(r),
                     qPrintable(r + QStringLiteral("\n--\n") + rows.join('\n')));
        // Absence is checked against the raw HTML, so a name anywhere in the output fails the
        // test.
        for (const QString &o : olmayan)
            QVERIFY2(!s.metin.contains(o), qPrintable(o));
        // Clean output: no progress marker, no password, one document.
        QVERIFY(!s.metin.contains(QStringLiteral("<?---")));
        // The connection password must never reach the rendered output.
        QVERIFY(!s.metin.contains(m_db->settings().password));
        // Exactly one closing tag means the script produced one document, not fragments or a
        // repeated page.
        QCOMPARE(s.metin.count(QStringLiteral("</html>")), 1);
    }

    // In a narrow window a time, a date or a card number is never broken inside: the table
    // widens instead of showing "07:4" over "1".
    void saatlerBolunmez_data()
    {
        QTest::addColumn<QString>("betik");
        QTest::addColumn<QDate>("tarih"); // one day, or the fixture's month when invalid
        QTest::newRow("daily attendance") << "GunlukDevam.php" << QDate(2024, 3, 4);
        QTest::newRow("late arrival and absence") << "GecGelmeDevamsizlik.php" << QDate();
        QTest::newRow("movement list") << "HareketListesi.php" << QDate();
        QTest::newRow("leave list") << "IzinListesi.php" << QDate();
    }
    void saatlerBolunmez()
    {
        QFETCH(QString, betik);
        QFETCH(QDate, tarih);
        RaporEkraniGirdisi g = girdi();
        if (tarih.isValid())
            g.baslangic = g.bitis = tarih;
        const RaporSonucu s = calistir(betik, g);
        QVERIFY2(s.durum == RaporSonucu::Tamam, qPrintable(s.hata));
        QTextDocument belge;
        belge.setHtml(s.metin);
        belge.setTextWidth(160); // narrower than the table's text
        // Computing the size forces the layout, so each block has lines before lineForTextPosition
        // is asked about them.
        belge.documentLayout()->documentSize();
        // Matches times such as 8:50 or 17:05, dates such as 04.03.2024, and the fixture's card
        // numbers 1001 to 1004.
        static const QRegularExpression deger(QStringLiteral("\\d{1,2}:\\d{2}|\\d{2}\\.\\d{2}\\.\\d{4}|\\b100[1-4]\\b"));
        int bakilan = 0;
        for (QTextBlock b = belge.begin(); b != belge.end(); b = b.next()) {
            const QTextLayout *l = b.layout();
            for (auto m = deger.globalMatch(b.text()); m.hasNext();) {
                const QRegularExpressionMatch e = m.next();
                ++bakilan;
                // The first and the last character of a match must fall on the same layout line.
                QVERIFY2(l->lineForTextPosition(int(e.capturedStart())).lineNumber() ==
                             l->lineForTextPosition(int(e.capturedEnd()) - 1).lineNumber(),
                         qPrintable(QStringLiteral("\"%1\" broken in \"%2\"").arg(e.captured(), b.text())));
            }
        }
        // Makes sure enough values were actually checked; an empty or unlaid-out report would
        // otherwise pass the loop without any check.
        QVERIFY(bakilan > 3);
    }

    // A report that cannot connect shows the server's reason; the password stays out of it.
    void baglantiHatasi()
    {
        RaporEkraniGirdisi g = girdi();
        // Only the password is wrong, so the server refuses the login itself.
        g.baglanti.password = QStringLiteral("Yanlis-Parola-77");
        const RaporSonucu s = calistir(QStringLiteral("HareketListesi.php"), g);
        QCOMPARE(s.durum, RaporSonucu::Hata);
        QVERIFY2(s.hata.contains(QStringLiteral("Access denied")), qPrintable(s.hata));
        // The server's reason is shown, but the wrong password must not be echoed in it.
        QVERIFY(!s.hata.contains(QStringLiteral("Yanlis-Parola-77")));
    }

    // The report writers' page shows what a run hands over, but nothing of the connection.
    void degiskenRaporu()
    {
        const RaporSonucu s = calistir(QStringLiteral("Test/RaporDegiskenleri.php"), girdi());
        QCOMPARE(s.durum, RaporSonucu::Tamam);
        const QStringList rows = satirlar(s.metin);
        // The page lists variables as "name|value" rows, so a variable is checked by its whole row
        // text.
        QVERIFY(rows.contains(QStringLiteral("bar_durum|13780")));
        QVERIFY(rows.contains(QStringLiteral("orderby|KartNo")));
        const DbSettings b = m_db->settings();
        // Each connection setting in text form, the port included as digits, for comparison with
        // value cells.
        const QStringList baglanti = {b.host, b.user, b.password, b.database, QString::number(b.port)};
        for (const QString &row : rows) {
            QVERIFY2(!row.startsWith(QLatin1String("db_")), qPrintable(row));
            // section(1) is the value cell; no value may equal any connection setting.
            QVERIFY2(!baglanti.contains(row.section(QLatin1Char('|'), 1)), qPrintable(row));
        }
        QVERIFY(!s.metin.contains(b.password));
    }

    // stop() must report success, or the case fails at teardown.
    void cleanupTestCase() { QVERIFY(PhpRunner::instance().stop()); }
};

// A full application object, unlike the GUI-less main, gives QTextDocument the font support its
// layout needs in saatlerBolunmez.
QTEST_MAIN(TestRaporBetikleri)
#include "tst_raporbetikleri.moc"
