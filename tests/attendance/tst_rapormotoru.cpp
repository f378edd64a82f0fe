/*
 * Runs report scripts through RaporMotoru against a PHP runner that is started once on a temporary
 * directory. The helpers write a script into that directory, start it with RunPHP or RunMailPHP,
 * and wait for the bitti signal, whose RaporSonucu carries the status, the text and the error.
 * Data-driven tests check the pure functions that recognise progress lines, rebuild the output
 * text and fill the variable collection. The run tests check what SonRaporCiktisi keeps after
 * success, cancel, failure and the time limit. initTestCase must come first: it registers
 * RaporSonucu so QSignalSpy can record it and value<RaporSonucu>() can read it back, and it starts
 * the runner that cleanupTestCase stops.
 */
#include "attendance/RaporMotoru.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/Dosya.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// Running a report script: the variables a run passes, the progress protocol, the output that
// reaches the viewer, cancel and failure.
class TestRaporMotoru : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes kod to a file named ad in the temporary directory and returns its path, or an empty
    // string when dosyaYaz fails, in which case the caller goes on to run an empty path.
    QString betik(const QString &ad, const QByteArray &kod)
    {
        const QString yol = m_dir.filePath(ad);
        return dosyaYaz(yol, kod) ? yol : QString();
    }

    // Runs and waits for the end.
    static RaporSonucu calistir(RaporMotoru &m, const QString &yol, bool mail = false)
    {
        // The spy exists before the run starts, so a bitti emitted quickly is still recorded.
        QSignalSpy bitti(&m, &RaporMotoru::bitti);
        QString hata;
        // When the run cannot start, the result carries only the start error and no bitti is
        // awaited.
        if (!(mail ? m.RunMailPHP(yol, &hata) : m.RunPHP(yol, &hata))) {
            RaporSonucu s;
            s.hata = hata;
            return s;
        }
        // After 20 seconds without bitti the test gets a default-constructed RaporSonucu instead
        // of blocking.
        if (!bitti.wait(20000))
            return {};
        // The first emission's first argument is the run's result.
        return bitti.first().first().value<RaporSonucu>();
    }

    // Flattens the collection into "name=value" strings in the order liste() yields them, so a
    // whole variable set is compared with one QCOMPARE.
    static QStringList adDeger(const TRaporDegiskenleri &d)
    {
        QStringList l;
        for (const auto &[ad, deger] : d.liste())
            l << ad + QLatin1Char('=') + deger;
        return l;
    }

    // Fixed connection settings: degiskenListesi expects them back as db_host, db_name, db_user,
    // db_pass and db_port, and hataliBetik checks that this password never shows up in an error.
    static DbSettings baglanti()
    {
        DbSettings b;
        b.host = QStringLiteral("127.0.0.1");
        b.port = 33306;
        b.database = QStringLiteral("personel");
        b.user = QStringLiteral("rv");
        b.password = QStringLiteral("s3cr3t-Parola");
        return b;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<RaporSonucu>();
        // Every run test depends on this shared runner, which works in the temporary directory.
        PhpRunner::instance().start(m_dir.path());
    }

    // Each row gives the written bytes, whether IlerlemeSatiriMi sees a progress line, whether
    // IlerlemeDegeri finds a value, and that value. The marker may have whitespace and line breaks
    // around it. A closing "---" and further fields are optional. A non-numeric or empty field
    // still counts as a value, read as 0, while a bare marker gives no value.
    void ilerlemeSatirlari_data()
    {
        QTest::addColumn<QByteArray>("yazilan");
        QTest::addColumn<bool>("ilerleme");
        QTest::addColumn<bool>("degerVar");
        QTest::addColumn<int>("konum");
        QTest::newRow("closed") << QByteArray("<?---37---") << true << true << 37;
        QTest::newRow("open") << QByteArray("<?---37") << true << true << 37;
        QTest::newRow("blanks around") << QByteArray("  <?---20  ") << true << true << 20;
        QTest::newRow("line breaks around") << QByteArray("\r\n<?---5---\r\n") << true << true << 5;
        QTest::newRow("further fields") << QByteArray("<?---60---Okunuyor---x") << true << true << 60;
        QTest::newRow("not a number") << QByteArray("<?---yarı---") << true << true << 0;
        QTest::newRow("empty field") << QByteArray("<?------") << true << true << 0;
        QTest::newRow("no field") << QByteArray("<?---") << true << false << 0;
        QTest::newRow("text before") << QByteArray("x<?---20") << false << true << 20;
        QTest::newRow("inside output") << QByteArray("<td><?---20</td>") << false << false << 0;
        QTest::newRow("plain php tag") << QByteArray("<?php") << false << false << 0;
    }
    void ilerlemeSatirlari()
    {
        QFETCH(QByteArray, yazilan);
        QFETCH(bool, ilerleme);
        QFETCH(bool, degerVar);
        QFETCH(int, konum);
        QCOMPARE(IlerlemeSatiriMi(yazilan), ilerleme);
        // IlerlemeDegeri is checked only on progress lines, so the degerVar and konum columns of
        // rows such as "text before" are never compared.
        if (ilerleme) {
            // k starts at -1, so a call that reports a value but leaves k unset fails the
            // comparison even when konum is 0.
            int k = -1;
            QCOMPARE(IlerlemeDegeri(yazilan, &k), degerVar);
            if (degerVar)
                QCOMPARE(k, konum);
        }
    }

    // The lines of the output come back joined with CR LF, each ending with one.
    void ciktiSatirlari_data()
    {
        // From the rows: LF, CR LF and a lone CR each end a line, so "a\r\rb" keeps an empty
        // middle line. A NUL ends the text. Empty input gives an empty string, not a lone CR LF.
        QTest::addColumn<QByteArray>("cikti");
        QTest::addColumn<QString>("metin");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("one line") << QByteArray("<p>a</p>") << QStringLiteral("<p>a</p>\r\n");
        QTest::newRow("mixed breaks") << QByteArray("a\nb\r\nc\rd\n") << QStringLiteral("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb") << QStringLiteral("a\r\n\r\nb\r\n");
        QTest::newRow("Turkish text") << QByteArray("Şükrü Işık") << QStringLiteral("Şükrü Işık\r\n");
        QTest::newRow("two CRs") << QByteArray("a\r\rb") << QStringLiteral("a\r\n\r\nb\r\n");
        // The explicit length 6 keeps the NUL and "c\n" in the array; without it, construction
        // would stop at the NUL.
        QTest::newRow("a NUL ends the text") << QByteArray("a\nb\0c\n", 6) << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("only a break") << QByteArray("\n") << QStringLiteral("\r\n");
    }
    void ciktiSatirlari()
    {
        QFETCH(QByteArray, cikti);
        QFETCH(QString, metin);
        QCOMPARE(RaporCiktisiMetni(cikti), metin);
    }

    // Names are trimmed of blanks and control characters; a repeated name reaches the script
    // with its later value.
    void sonrakiDegiskenKazanir()
    {
        RaporMotoru m;
        // Trace: "orderby   " is trimmed to orderby, and the later VarEkleSTR replaces Adi with
        // KartNo. userid goes 3 then 7. The boolean false reaches PHP as "False". array_key_exists
        // proves the untrimmed name never reached $_SERVER.
        m.Degiskenler.VarEkleSTR(QStringLiteral("orderby   "), QStringLiteral("Adi"));
        m.Degiskenler.VarEkle(QStringLiteral("\tuserid"), 3);
        m.Degiskenler.VarEkleSTR(QStringLiteral("orderby"), QStringLiteral("KartNo"));
        m.Degiskenler.VarEkleBoolean(QStringLiteral("pbargoster"), false);
        m.Degiskenler.VarEkle(QStringLiteral("userid"), 7);
        const RaporSonucu s = calistir(
            m, betik(QStringLiteral("degisken.php"),
                     "<?php echo $_SERVER['orderby'], '|', $_SERVER['userid'], '|', $_SERVER['pbargoster'], '|', "
                     "array_key_exists('orderby   ', $_SERVER) ? 'kirpilmadi' : 'kirpildi';"));
        QCOMPARE(s.durum, RaporSonucu::Tamam);
        // The trailing CR LF comes from the same output conversion that ciktiSatirlari checks.
        QCOMPARE(s.metin, QStringLiteral("KartNo|7|False|kirpildi\r\n"));
        // deger returns text, so the integer 7 is kept as "7".
        QCOMPARE(m.Degiskenler.deger(QStringLiteral("userid")), QStringLiteral("7"));
    }

    // The exact variables of each caller, in order.
    void degiskenListesi_data()
    {
        QTest::addColumn<QString>("cagiran");
        QTest::addColumn<QStringList>("beklenen");
        // Variables every caller adds, placed after its own leading ones. Only the payroll and
        // movement rows add the two colour variables after these.
        const QStringList ortak = {"cpkartno=1",
                                   "cpsicilno=1",
                                   "genelhareket_fontsize=8",
                                   "genelhareket_fonttip=Arial",
                                   "sayfa_genislik=700",
                                   "elle_mudahale_goster=0",
                                   "cihazlari_goster=0",
                                   "gecgelme_erkencikma_goster=1",
                                   "fazla_mesaileri_goster=1",
                                   "personel_gruptip=0"};
        const QStringList renkler = {"gec_erken_rengi=#A0A0F0", "devamsiz_rengi=#0000FF"};
        // The database variables follow in this order for every caller, with db_port last.
        const QStringList db = {"db_host=127.0.0.1", "db_name=personel", "db_user=rv", "db_pass=s3cr3t-Parola",
                                "db_port=33306"};
        // Both rows that call RaporBaslangicDegiskenleri start with sonlandir, bar_durum and
        // bar_max. bordro_alanlari and the three control variables come from the input: secim is
        // the integer entry, so it appears as its number 1.
        QTest::newRow("reports screen, payroll report, FB 1")
            << "rapor-bordro"
            << QStringList{"sonlandir=0", "bar_durum=13780", "bar_max=100",      "bordro_alanlari=12;1;1;0 15;0;1;1",
                           "ogunler=1,3", "secim=1",         "tarih=2024-03-05", "pbargoster=False",
                           "userid=4",    "tumgruplar=0",    "gruptip=2"} +
                   ortak + renkler + db +
                   QStringList{"gelen=('12','15')", "aylik=1", "baslangic=2024-03-01", "bitis=2024-03-31",
                               "orderby=KartNo"};
        // personelListesi is set but gelen stays empty because tumPersonel is true. aylik is 0,
        // and no bordro_alanlari, control or colour variables appear.
        QTest::newRow("reports screen, all personnel, FB 0")
            << "rapor-tum"
            << QStringList{"sonlandir=0", "bar_durum=13780", "bar_max=100", "pbargoster=False",
                           "userid=4",    "tumgruplar=0",    "gruptip=2"} +
                   ortak + db +
                   QStringList{"gelen=", "aylik=0", "baslangic=2024-03-01", "bitis=2024-03-31", "orderby=KartNo"};
        // The {9, 1, 0} triple appears as userid=9, tumgruplar=1 and gruptip=0, but in the order
        // pbargoster, tumgruplar, gruptip, userid. The mail row has no aylik.
        QTest::newRow("scheduled mail") << "mail"
                                        << QStringList{"pbargoster=False", "tumgruplar=1", "gruptip=0", "userid=9"} +
                                               ortak + db +
                                               QStringList{"gelen=", "baslangic=2024-02-28", "bitis=2024-02-29",
                                                           "orderby=KartNo"};
        // gelen comes first here, and the true argument adds the colour variables after the shared
        // ones.
        QTest::newRow("movement report")
            << "hareket"
            << QStringList{"gelen=('7')", "pbargoster=False", "userid=4", "tumgruplar=0", "gruptip=2"} + ortak +
                   renkler + db + QStringList{"baslangic=2024-03-01", "bitis=2024-03-31", "orderby=KartNo"};
    }
    void degiskenListesi()
    {
        QFETCH(QString, cagiran);
        QFETCH(QStringList, beklenen);
        // Read back in the expected lists as userid=4, tumgruplar=0 and gruptip=2.
        const RaporKullanicisi kullanici{4, 0, 2};
        TRaporDegiskenleri d;
        if (cagiran.startsWith(QLatin1String("rapor"))) {
            RaporBaslangicDegiskenleri(d);
            RaporEkraniGirdisi g;
            g.kullanici = kullanici;
            g.baglanti = baglanti();
            g.personelListesi = QStringLiteral("('12','15')");
            g.baslangic = QDate(2024, 3, 1);
            g.bitis = QDate(2024, 3, 31);
            if (cagiran == QLatin1String("rapor-bordro")) {
                g.bordroAlanlari = QStringLiteral("12;1;1;0 15;0;1;1");
                // Each entry gives a name, whether it is an integer, its text and its number,
                // which are the fields NesneDegiskeni prints in tst_raporsecim.
                g.nesneler = {{QStringLiteral("ogunler"), false, QStringLiteral("1,3"), 0},
                              {QStringLiteral("secim"), true, QString(), 1},
                              {QStringLiteral("tarih"), false, QStringLiteral("2024-03-05"), 0}};
                g.renkler = true;
                g.aylik = true;
            } else {
                g.tumPersonel = true;
            }
            RaporEkraniDegiskenleri(d, g);
        } else if (cagiran == QLatin1String("mail")) {
            ZamanlanmisRaporDegiskenleri(d, {{9, 1, 0}, baglanti(), QDate(2024, 2, 28), QDate(2024, 2, 29)});
        } else {
            HareketRaporuDegiskenleri(
                d, {QStringLiteral("('7')"), kullanici, true, baglanti(), QDate(2024, 3, 1), QDate(2024, 3, 31)});
        }
        QCOMPARE(adDeger(d), beklenen);
    }

    // Two recipients of a scheduled report: the second run sees its own values although the
    // first recipient's are still in the collection.
    void zamanlanmisIkinciAlici()
    {
        RaporMotoru m;
        // Filling one collection twice stands for two recipients. The second call's values win
        // because a repeated name keeps its later value.
        ZamanlanmisRaporDegiskenleri(m.Degiskenler, {{1, 1, 0}, baglanti(), QDate(2024, 1, 1), QDate(2024, 1, 2)});
        ZamanlanmisRaporDegiskenleri(m.Degiskenler, {{2, 0, 3}, baglanti(), QDate(2024, 2, 1), QDate(2024, 2, 2)});
        const RaporSonucu s = calistir(m,
                                       betik(QStringLiteral("alici.php"),
                                             "<?php foreach (['userid','tumgruplar','gruptip','baslangic','bitis'] as "
                                             "$a) echo $_SERVER[$a], ' ';"),
                                       true);
        QCOMPARE(s.durum, RaporSonucu::Tamam);
        // Each value is followed by a space, and then the usual trailing CR LF.
        QCOMPARE(s.metin, QStringLiteral("2 0 3 2024-02-01 2024-02-02 \r\n"));
        QVERIFY(m.SonRaporCiktisi.isEmpty()); // a mail run is no displayed report
    }

    // Progress lines never reach the report; they move the bar only while the busy dialog is
    // shown.
    void ilerlemeCiktiyaGirmez_data()
    {
        QTest::addColumn<bool>("durumGoster");
        QTest::addColumn<QList<int>>("konumlar");
        // With the dialog shown, only 50 and 80 are emitted: the bare "<?---" has no value and
        // "x<?---20" is no progress line.
        QTest::newRow("busy dialog shown") << true << QList<int>{50, 80};
        QTest::newRow("no busy dialog") << false << QList<int>{};
    }
    void ilerlemeCiktiyaGirmez()
    {
        QFETCH(bool, durumGoster);
        QFETCH(QList<int>, konumlar);
        RaporMotoru m;
        m.DurumGoster = durumGoster;
        QList<int> gelen;
        // Records each ilerleme value in the order it is emitted.
        connect(&m, &RaporMotoru::ilerleme, this, [&gelen](int k) { gelen << k; });
        const RaporSonucu s =
            calistir(m, betik(QStringLiteral("ilerleme.php"),
                              "<?php echo '<?---50---'; echo \"<table>\\n\"; echo '  <?---80  '; echo '<?---'; echo "
                              "'x<?---20'; echo \"</table>\";"));
        QCOMPARE(s.durum, RaporSonucu::Tamam);
        // The three progress writes are gone from the text, while "x<?---20" stays in it as
        // ordinary output.
        QCOMPARE(s.metin, QStringLiteral("<table>\r\nx<?---20</table>\r\n"));
        // A successful displayed run keeps its text as SonRaporCiktisi.
        QCOMPARE(m.SonRaporCiktisi, s.metin);
        QCOMPARE(gelen, konumlar);
    }

    // Cancel during the run: the run ends, its output is thrown away, the last report stays.
    void iptalOncekiCiktiyiKorur()
    {
        RaporMotoru m;
        // This first run sets the report that the cancelled run must leave in place.
        QCOMPARE(calistir(m, betik(QStringLiteral("ilk.php"), "<?php echo 'ilk rapor';")).durum, RaporSonucu::Tamam);
        QCOMPARE(m.SonRaporCiktisi, QStringLiteral("ilk rapor\r\n"));

        // The script polls for this file up to 3000 times, 10 ms apart, so it keeps running until
        // the test writes the file.
        const QString devam = m_dir.filePath(QStringLiteral("devam"));
        m.Degiskenler.VarEkleSTR(QStringLiteral("devam"), devam);
        // DurumGoster makes the script's "<?---10" emit ilerleme, which tells the test the script
        // is running.
        m.DurumGoster = true;
        QSignalSpy ilerleme(&m, &RaporMotoru::ilerleme);
        QSignalSpy bitti(&m, &RaporMotoru::bitti);
        QVERIFY(m.RunPHP(betik(QStringLiteral("uzun.php"),
                               "<?php echo '<?---10'; $f = $_SERVER['devam'];\n"
                               "for ($i = 0; $i < 3000 && !file_exists($f); $i++) usleep(10000);\n"
                               "echo 'ikinci rapor';")));
        QVERIFY(m.calisiyor());
        QString hata;
        // While a run is active, a second RunPHP is refused, and its error contains "çalışıyor".
        QVERIFY(!m.RunPHP(betik(QStringLiteral("ilk.php"), "<?php echo 'ilk rapor';"), &hata)); // one at a time
        QVERIFY(hata.contains(QStringLiteral("çalışıyor")));
        // Waiting for progress makes sure the script has started before iptalEt is called.
        QVERIFY(ilerleme.wait(20000));
        m.iptalEt();
        QVERIFY(m.IptalIstendi());
        // Writing the file lets the script's loop exit on its own, whether or not iptalEt stopped
        // the process.
        dosyaYaz(devam, "x");
        QVERIFY(bitti.wait(20000));
        // The cancelled run's "ikinci rapor" is discarded: the status is Iptal and the first
        // report stays.
        QCOMPARE(bitti.first().first().value<RaporSonucu>().durum, RaporSonucu::Iptal);
        QCOMPARE(m.SonRaporCiktisi, QStringLiteral("ilk rapor\r\n"));
        QVERIFY(!m.calisiyor());

        // The next run clears the flag.
        QCOMPARE(calistir(m, betik(QStringLiteral("son.php"), "<?php echo 'son';")).durum, RaporSonucu::Tamam);
        // The flag set by iptalEt is cleared by the next run.
        QVERIFY(!m.IptalIstendi());
        QCOMPARE(m.SonRaporCiktisi, QStringLiteral("son\r\n"));
    }

    // A failing script shows its error instead of an empty report and never replaces the last
    // report; the connection's password stays out of the error text.
    void hataliBetik_data()
    {
        // Each row gives a failing script and a piece of text its error must contain.
        QTest::addColumn<QByteArray>("kod");
        QTest::addColumn<QString>("hataParcasi");
        QTest::newRow("parse error") << QByteArray("<?php echo 'a' echo 'b';") << "syntax error";
        // The exception message includes db_pass, and the expected text shows it replaced by
        // "****".
        QTest::newRow("uncaught exception")
            << QByteArray("<?php echo '<p>yarım'; function baglan($p) { throw new Exception('Bağlanamadı: ' . $p); }\n"
                          "baglan($_SERVER['db_pass']);")
            << "Bağlanamadı: ****";
        // The error must still name the undefined function, even though the password is its
        // argument.
        QTest::newRow("fatal error") << QByteArray("<?php echo '<p>'; olmayan_islev($_SERVER['db_pass']);")
                                     << "olmayan_islev";
        // A nonzero exit status counts as a failure, and the error mentions the status with the
        // "çıkış koduyla" phrase.
        QTest::newRow("exit status") << QByteArray("<?php echo 'x'; exit(4);") << "4 çıkış koduyla";
    }
    void hataliBetik()
    {
        QFETCH(QByteArray, kod);
        QFETCH(QString, hataParcasi);
        RaporMotoru m;
        // Preset so the test can prove a failure leaves the last report alone.
        m.SonRaporCiktisi = QStringLiteral("önceki\r\n");
        RaporEkraniGirdisi g;
        g.baglanti = baglanti();
        // Supplies db_pass to the script, so the exception and fatal-error rows carry the password
        // into PHP's messages.
        RaporEkraniDegiskenleri(m.Degiskenler, g);
        const RaporSonucu s = calistir(m, betik(QStringLiteral("hatali.php"), kod));
        QCOMPARE(s.durum, RaporSonucu::Hata);
        QVERIFY2(s.hata.contains(hataParcasi), qPrintable(s.hata));
        QVERIFY2(!s.hata.contains(baglanti().password), qPrintable(s.hata));
        // Partial output such as "<p>yarım" is dropped, and the result text is empty.
        QVERIFY(s.metin.isEmpty());
        QCOMPARE(m.SonRaporCiktisi, QStringLiteral("önceki\r\n"));
    }

    // A script that never ends: İptal ends it within two seconds, and the next report runs at
    // once; without İptal the time limit ends it, with a message that names the setting.
    void sonsuzBetik()
    {
        RaporMotoru m;
        // The loop ends only by iptalEt or by the runner's time limit. The marker before it shows
        // the test that the script is running.
        const QString sonsuz = betik(QStringLiteral("sonsuz.php"), "<?php echo '<?---10'; while (true) { }");
        m.DurumGoster = true;
        QSignalSpy ilerleme(&m, &RaporMotoru::ilerleme);
        QSignalSpy bitti(&m, &RaporMotoru::bitti);
        QVERIFY(m.RunPHP(sonsuz));
        QVERIFY(ilerleme.wait(20000));
        QElapsedTimer sure;
        sure.start();
        m.iptalEt();
        // The two-second wait and the elapsed check together hold cancel to under two seconds.
        QVERIFY(bitti.wait(2000));
        QVERIFY2(sure.elapsed() < 2000, qPrintable(QString::number(sure.elapsed())));
        QCOMPARE(bitti.first().first().value<RaporSonucu>().durum, RaporSonucu::Iptal);
        // The next run starts right after the cancel and returns its own text.
        QCOMPARE(calistir(m, betik(QStringLiteral("sonraki.php"), "<?php echo 'sonraki';")).metin,
                 QStringLiteral("sonraki\r\n"));

        // The old limits are put back right after the run and before the checks, because a failing
        // QCOMPARE returns early and would leave the one-second limit for later tests.
        const PhpLimits onceki = PhpRunner::instance().limits();
        PhpLimits kisa = onceki;
        kisa.seconds = 1;
        PhpRunner::instance().setLimits(kisa);
        sure.restart();
        // No iptalEt this time, so only the one-second limit can stop the script.
        const RaporSonucu s = calistir(m, sonsuz);
        PhpRunner::instance().setLimits(onceki);
        QCOMPARE(s.durum, RaporSonucu::Hata);
        QVERIFY2(s.hata.contains(QStringLiteral("1 saniyelik süre sınırını aştığı için durduruldu")) &&
                     s.hata.contains(QStringLiteral("[Rapor] bölümündeki BetikSureSiniri")),
                 qPrintable(s.hata));
        // The limit must end the run well inside five seconds.
        QVERIFY(sure.elapsed() < 5000);
        // The time-limit failure leaves the report of the run that came before it.
        QCOMPARE(m.SonRaporCiktisi, QStringLiteral("sonraki\r\n"));
    }

    void eksikDosya()
    {
        RaporMotoru m;
        QString hata;
        // A missing file is refused at start: the error names the file and no run becomes active.
        QVERIFY(!m.RunPHP(m_dir.filePath(QStringLiteral("yok.php")), &hata));
        QVERIFY(hata.contains(QStringLiteral("yok.php")));
        QVERIFY(!m.calisiyor());
    }

    // The test case fails if the shared runner cannot be stopped.
    void cleanupTestCase() { QVERIFY(PhpRunner::instance().stop()); }
};

// No widgets are needed, only an event loop for the signals the spies wait on.
QTEST_GUILESS_MAIN(TestRaporMotoru)
#include "tst_rapormotoru.moc"
