// The scheduler's decisions and its mailing: transfers at fixed times and by period as a pure
// function of the clock, the settings and the state; the retries of a failed report; the due
// rows and their recipients; the settings file; and a report mailed to each recipient with that
// recipient's rights, through a local SMTP server, the failures passed over or ending the try.
#include "attendance/OtoMailDeposu.h"
#include "attendance/ZamanlanmisGorevDeposu.h"
#include "attendance/ZamanlanmisGorevMotoru.h"
#include "core/AktifKullanici.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/Dosya.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZamanlanmisGorev;

namespace {

// Bugun is the one fixed day that every moment in these tests is built from, so the decisions
// never depend on the real clock; day offsets such as sonGun or an(..., 1) are counted from it.
const QDate Bugun(2026, 3, 10);

// Builds a moment on Bugun plus gun days at a "HH:mm:ss" time; for example an("00:00:10", 1) is
// ten seconds after midnight at the start of the next day, which denemeler uses to cross into
// another day.
QDateTime an(const QString &saat, int gun = 0)
{
    return QDateTime(Bugun.addDays(gun), QTime::fromString(saat, QStringLiteral("HH:mm:ss")));
}

// A report that lists the persons its user may see, with the variables of its run; it fails
// for user 24 and writes a progress line that must stay out of the mail.
const QByteArray YetkiBetigi = R"(<?php
/*
[Rapor]
Baslik=Yetki Raporu
RaporNo=7
*/
require __DIR__ . '/RaporOrtak.inc';
echo '<?---50---';
if (rv_tamsayi('userid') === 24) {
    throw new RuntimeException('betik hatası');
}
$db = rv_baglan();
[$kosul, $degerler] = rv_personel_kosulu('PersonelGor');
$r = rv_sorgu($db, "select p.Adi from personel p where $kosul order by p.Adi", $degerler);
printf("<html><body><p>kisiler=%s</p><p>userid=%s tumgruplar=%s gruptip=%s</p><p>donem=%s/%s</p></body></html>",
       implode(',', array_column($r, 'Adi')), $_SERVER['userid'], $_SERVER['tumgruplar'], $_SERVER['gruptip'],
       $_SERVER['baslangic'], $_SERVER['bitis']);
)";

} // namespace

// The fixture is shared by every slot: one temporary program folder with the scripts, one test
// database and one certificate, all made once in initTestCase. Each mailing test starts its own
// SMTP server on that certificate. Tests that use zamanlanmis_raporlar delete and refill it
// themselves, while the persons, users and rights stay shared.
class tst_ZamanlanmisGorev : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    // It is created in initTestCase after the program folder and the PHP runner are set up, and it
    // is released in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    // makeCertificate fills this in initTestCase. Both the test servers and ortam's
    // sertifikaDosyasi use it, so the client trusts the servers it talks to.
    SmtpTestServer::Certificate m_sertifika;

    // Runs one statement. On failure it fails the running test with the driver's error followed by
    // the statement text; QVERIFY2 returns only from this helper, not from its caller.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
    }

    // Builds the sending setup for one test server: implicit TLS to the loopback address on that
    // server's port, with the login the servers here are started with unless parola overrides it.
    // It also carries the shared certificate, the temporary program folder and the test database's
    // connection settings.
    GonderimOrtami ortam(const SmtpTestServer &sunucu, const QString &parola = QStringLiteral("Gizli-7")) const
    {
        GonderimOrtami o;
        o.mail.sunucu = QStringLiteral("127.0.0.1");
        o.mail.port = QString::number(sunucu.port());
        o.mail.kullanici = QStringLiteral("rapor");
        o.mail.parola = parola;
        o.mail.kimden = QStringLiteral("rapor@firma.com.tr");
        o.mail.ssl = true;
        // The subject is built from baslik and the report name, as the subject check in
        // mailGonderBaslat shows.
        o.mail.baslik = QStringLiteral("Tessaro Rapor");
        o.mail.sertifikaDosyasi = m_sertifika.certFile;
        o.programKlasoru = m_program.path();
        o.baglanti = m_db->settings();
        return o;
    }

    // Makes a schedule row with id 1 for the Yetki script. With baslaGun 7 and bitisGun 1, the
    // report period runs from seven days before Bugun to the day before it, as the expected donem
    // texts in mailGonderBaslat show. kullanicilar is stored as given: "Tümü", empty, or ids
    // separated by ';'.
    static ZamanlanmisRapor rapor(const QString &kullanicilar)
    {
        ZamanlanmisRapor r;
        r.id = 1;
        r.raporAdi = QStringLiteral("Yetki Raporu");
        r.raporDosyaAdi = QStringLiteral("Yetki");
        r.baslaGun = 7;
        r.bitisGun = 1;
        r.kullanicilar = kullanicilar;
        return r;
    }

    // Takes the first envelope recipient of each captured message, in the order the server
    // received them. Every message here is meant for a single recipient, because each recipient
    // gets a separate message.
    static QStringList alicilar(const QList<QJsonObject> &iletiler)
    {
        QStringList l;
        for (const QJsonObject &i : iletiler)
            l << i[QStringLiteral("rcpt_tos")].toArray().first().toString();
        return l;
    }

private slots:
    // Writes the shared include beside the two test scripts under Raporlar, points ProgramFolder
    // and the PHP runner at the temporary folder, and only then opens the database and fills the
    // persons, users and rights that every mailing test relies on.
    void initTestCase()
    {
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/RaporOrtak.inc")),
                         dosyaOku(sourcePath(QStringLiteral("reports/RaporOrtak.inc")))));
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Yetki.php")), YetkiBetigi));
        // This script loops forever. It exists only so that sonsuzRaporBeklemez reaches the
        // runner's time limit; its header has a title but no RaporNo.
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Sonsuz.php")),
                         "<?php\n/*\n[Rapor]\nBaslik=Sonsuz\n*/\nwhile (true) { }\n"));
        ProgramFolder::setPath(m_program.path());
        PhpRunner::instance().start(m_program.path());

        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Persons 1 and 3 are in department 1 and person 2 is in department 2, so a user limited
        // to department 1 sees two of the three.
        sql("insert into personel (ID, KartNo, Adi, Departman) values (1, '1', 'Ayşe', 1), (2, '2', 'Bora', 2), "
            "(3, '3', 'Cem', 1)");
        // 22 sees department 1 only; 23 has no address; 24's report fails; 25's address is refused.
        sql("insert into kullanicilar (id, Adi, YetkiGruplamaTipi, GruplaraTamYetkili, MailAdres) values "
            "(21, 'zeynep', 0, 1, 'zeynep@firma.com.tr'), (22, 'ahmet', 2, 0, 'ahmet@firma.com.tr'), "
            "(23, 'bora', 0, 1, ''), (24, 'cemil', 0, 1, 'cemil@firma.com.tr'), (25, 'deniz', 0, 1, 'deniz@@firma')");
        // Right 5 has PersonelGor without full rights. The next line gives it to user 22 for group
        // type 2, group 1, which together with 22's YetkiGruplamaTipi 2 and GruplaraTamYetkili 0
        // narrows what 22's report lists.
        sql("insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor) values (5, 'Sınırlı', 0, 1)");
        sql("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (22, 2, 1, 5)");
        QString hata;
        // The certificate files are made inside the program folder; the servers and ortam both
        // read m_sertifika afterwards, so this must run before any mailing test.
        QVERIFY2(SmtpTestServer::makeCertificate(m_program.path(), &m_sertifika, &hata), qPrintable(hata));
    }

    void cleanupTestCase() { m_db.reset(); }

    // ---- Transfers ----------------------------------------------------------------------------

    void transferAdimi_data()
    {
        QTest::addColumn<QStringList>("zamanlar"); // Zaman1.. (the rest 00:00)
        // -1 means every time last ran yesterday and is due again today; 0 means each has already
        // run today.
        QTest::addColumn<int>("sonGun");           // the day each time last ran, relative to today
        QTest::addColumn<QString>("saat");         // now, today
        QTest::addColumn<bool>("periyotAcik");
        QTest::addColumn<int>("periyot");
        QTest::addColumn<QString>("sonTransfer"); // end of the last transfer, today
        QTest::addColumn<bool>("bekleniyor");
        QTest::addColumn<bool>("baslat");
        QTest::addColumn<bool>("periyodik");
        QTest::addColumn<QList<int>>("saatler");
        // These two times are five minutes apart, so 08:03 falls between them and 09:00 falls
        // after both.
        const QStringList iki = {QStringLiteral("08:00"), QStringLiteral("08:05")};
        // At 09:00 both times have passed. A single start covers them, and saatler lists their
        // zero-based slots 0 and 1.
        QTest::newRow("two times due together: one transfer, both done")
            << iki << -1 << "09:00:00" << false << 0 << "07:00:00" << false << true << false << QList<int>{0, 1};
        QTest::newRow("one of two reached")
            << iki << -1 << "08:03:00" << false << 0 << "07:00:00" << false << true << false << QList<int>{0};
        QTest::newRow("time not reached") << QStringList{"10:00"} << -1 << "09:59:59" << false << 0 << "07:00:00"
                                          << false << false << false << QList<int>{};
        QTest::newRow("already ran today")
            << iki << 0 << "09:00:00" << false << 0 << "07:00:00" << false << false << false << QList<int>{};
        QTest::newRow("00:00 is off") << QStringList{"00:00"} << -1 << "09:00:00" << false << 0 << "07:00:00" << false
                                      << false << false << QList<int>{};
        // While transferBekleniyor is set nothing starts, even though both times have passed and
        // the 5-minute period ended long ago.
        QTest::newRow("pending: nothing new")
            << iki << -1 << "09:00:00" << true << 5 << "07:00:00" << true << false << false << QList<int>{};
        // The last end at 08:29:59 plus 30 minutes is 08:59:59, which is before 09:00, so a
        // periodic start follows. In the next row 08:30:00 plus 30 equals now exactly, which is
        // not enough: the period must be exceeded.
        QTest::newRow("period passed") << QStringList{} << -1 << "09:00:00" << true << 30 << "08:29:59" << false << true
                                       << true << QList<int>{};
        QTest::newRow("period just reached, not passed")
            << QStringList{} << -1 << "09:00:00" << true << 30 << "08:30:00" << false << false << false << QList<int>{};
        // A period of 0 never starts anything, even eight hours after the last transfer.
        QTest::newRow("period 0 does nothing")
            << QStringList{} << -1 << "09:00:00" << true << 0 << "01:00:00" << false << false << false << QList<int>{};
        QTest::newRow("period box off") << QStringList{} << -1 << "09:00:00" << false << 30 << "01:00:00" << false
                                        << false << false << QList<int>{};
        // When a time is due and the period has also passed, the start is a timed one: periyodik
        // is false and slot 0 is marked.
        QTest::newRow("a due time goes before the period") << QStringList{"08:00"} << -1 << "09:00:00" << true << 30
                                                           << "01:00:00" << false << true << false << QList<int>{0};
    }

    // Builds the settings and state from the row and checks the decision, which depends only on
    // now, a and d. The same d is then reused with otoTransfer off to show that the master switch
    // overrides every row.
    void transferAdimi()
    {
        QFETCH(QStringList, zamanlar);
        QFETCH(int, sonGun);
        QFETCH(QString, saat);
        QFETCH(bool, periyotAcik);
        QFETCH(int, periyot);
        QFETCH(QString, sonTransfer);
        QFETCH(bool, bekleniyor);
        QFETCH(bool, baslat);
        QFETCH(bool, periyodik);
        QFETCH(QList<int>, saatler);
        TransferAyarlari a;
        a.otoTransfer = true;
        a.aktarimPeriyot = periyotAcik;
        a.periyot = periyot;
        for (int i = 0; i < zamanlar.size(); ++i)
            a.zamanlar[i] = QTime::fromString(zamanlar[i], QStringLiteral("HH:mm"));
        TransferDurumu d;
        // Every slot gets the same last-run day, so sonGun decides for all the times at once.
        d.sonAktarimTarihleri.fill(Bugun.addDays(sonGun));
        d.sonTransferZamani = an(sonTransfer);
        d.transferBekleniyor = bekleniyor;
        // baslat says whether to start, periyodik says whether the period rather than a time
        // caused the start, and saatler lists the zero-based slots that fell due.
        const TransferKarari k = TransferAdimi(an(saat), a, d);
        QCOMPARE(k.baslat, baslat);
        QCOMPARE(k.periyodik, periyodik);
        QCOMPARE(k.saatler, saatler);

        a.otoTransfer = false; // "Zamanlanmış Veri Transferi" off: never
        QVERIFY(!TransferAdimi(an(saat), a, d).baslat);
    }

    // A day played through: the start marks the times done and makes the transfer pending, so
    // later passes start nothing; the end starts the period again; a busy program leaves the
    // times due for the next pass; a start that is not possible marks them anyway.
    void transferGunu()
    {
        // With a 60-minute period and times at 08:00 and 08:05, and the last end at 07:30, both
        // times are due at 08:06 while the period is not (it runs until 08:30).
        TransferAyarlari a;
        a.otoTransfer = true;
        a.aktarimPeriyot = true;
        a.periyot = 60;
        a.zamanlar[0] = QTime(8, 0);
        a.zamanlar[1] = QTime(8, 5);
        TransferDurumu d;
        d.sonAktarimTarihleri.fill(Bugun.addDays(-1));
        d.sonTransferZamani = an("07:30:00");

        TransferKarari k = TransferAdimi(an("08:06:00"), a, d);
        QVERIFY(k.baslat);
        // Mesgul returns no slots and leaves the dates and the pending flag as they were, so the
        // next pass finds the same times due.
        QCOMPARE(TransferBaslatildi(d, k, TransferBaslangici::Mesgul, an("08:06:00")), QList<int>{});
        QCOMPARE(d.sonAktarimTarihleri[0], Bugun.addDays(-1));
        QVERIFY(!d.transferBekleniyor);

        k = TransferAdimi(an("08:06:10"), a, d);
        QCOMPARE(k.saatler, (QList<int>{0, 1}));
        // Basladi returns one-based time numbers, 1 and 2 for slots 0 and 1. It marks those slots
        // as run on Bugun and sets the transfer pending.
        QCOMPARE(TransferBaslatildi(d, k, TransferBaslangici::Basladi, an("08:06:10")), (QList<int>{1, 2}));
        QVERIFY(d.transferBekleniyor);
        QCOMPARE(d.sonAktarimTarihleri[1], Bugun);
        QVERIFY(!TransferAdimi(an("10:00:00"), a, d).baslat); // pending: neither a time nor the period
        // TransferBitti clears the pending flag and starts the period from 10:00. That is why
        // 10:59 starts nothing and 11:00:01, just past 60 minutes, starts a periodic transfer.
        TransferBitti(d, an("10:00:00"));
        QVERIFY(!d.transferBekleniyor);
        QVERIFY(!TransferAdimi(an("10:59:00"), a, d).baslat); // both times done today, period not passed
        k = TransferAdimi(an("11:00:01"), a, d);
        QVERIFY(k.baslat && k.periyodik);

        // Not possible: the period starts again from now and nothing is pending.
        QCOMPARE(TransferBaslatildi(d, k, TransferBaslangici::Yapilamadi, an("11:00:01")), QList<int>{});
        QVERIFY(!d.transferBekleniyor);
        QCOMPARE(d.sonTransferZamani, an("11:00:01"));
        // 11:30 is only 29 minutes after the period restarted at 11:00:01, well short of 60.
        QVERIFY(!TransferAdimi(an("11:30:00"), a, d).baslat);

        // The next day both times are due again.
        QCOMPARE(TransferAdimi(an("08:10:00", 1), a, d).saatler, (QList<int>{0, 1}));
    }

    // ---- Retries of reports -------------------------------------------------------------------

    void sonrakiDeneme_data()
    {
        // The wait doubles from 5 minutes with each failure: 5, 10, 20, 40. It is then held at 60,
        // where the fifth would otherwise be 80.
        QTest::addColumn<int>("basarisiz");
        QTest::addColumn<int>("dakika");
        QTest::newRow("first failure") << 1 << 5;
        QTest::newRow("second") << 2 << 10;
        QTest::newRow("third") << 3 << 20;
        QTest::newRow("fourth") << 4 << 40;
        QTest::newRow("fifth: at most an hour") << 5 << 60;
        QTest::newRow("ninth") << 9 << 60;
    }

    void sonrakiDeneme()
    {
        QFETCH(int, basarisiz);
        QFETCH(int, dakika);
        // SonrakiDeneme counts the wait from the moment of the failure it is given.
        QCOMPARE(SonrakiDeneme(an("10:00:00"), basarisiz), an("10:00:00").addSecs(dakika * 60));
    }

    // A failed report waits for its next try and keeps who got it; one that reached everybody is
    // forgotten; a stop without a failure does not wait; another day starts afresh.
    void denemeler()
    {
        // There are two pending reports, ids 1 and 2; the lambda that runs at once copies the same
        // row and changes only its id.
        const QList<ZamanlanmisRapor> bekleyenler = {rapor(QString()), [] {
                                                         ZamanlanmisRapor r = rapor(QString());
                                                         r.id = 2;
                                                         return r;
                                                     }()};
        // The attempts are looked up by report id, as d[1] and contains(1) below show.
        RaporDenemeleri d;
        RaporGonderimi s;
        s.raporId = 1;
        s.gonderilenler = {21};
        s.hatalar = {QStringLiteral("deniz@@firma: Alıcı adresi geçersiz")};
        // The first failure at 10:00 records recipient 21 and sets the next try one failure-wait
        // later, at 10:05.
        SonucuIsle(d, s, Bugun, an("10:00:00"));
        QCOMPARE(d[1].gonderilenler, QSet<int>{21});
        QCOMPARE(d[1].sonrakiDeneme, an("10:05:00"));
        // At 10:04:59 report 1 is still waiting, so only report 2, which has no entry, is offered.
        QCOMPARE(Denenecekler(bekleyenler, d, an("10:04:59")).size(), 1); // only report 2
        QCOMPARE(Denenecekler(bekleyenler, d, an("10:05:00")).size(), 2);

        s.gonderilenler = {22};
        // The second failure adds 22 to the recipients already stored rather than replacing them,
        // and waits 10 minutes, so the next try is at 10:15.
        SonucuIsle(d, s, Bugun, an("10:05:00"));
        QCOMPARE(d[1].gonderilenler, (QSet<int>{21, 22}));
        QCOMPARE(d[1].sonrakiDeneme, an("10:15:00"));
        // BeklemeleriKaldir drops only the waits. Both reports are offered again at 10:06, and
        // recipients 21 and 22 stay recorded so they are not sent a second copy.
        BeklemeleriKaldir(d);
        QCOMPARE(Denenecekler(bekleyenler, d, an("10:06:00")).size(), 2);
        QCOMPARE(d[1].gonderilenler, (QSet<int>{21, 22}));

        RaporGonderimi dur;
        dur.raporId = 2;
        dur.durduruldu = true;
        // A stop with durduruldu set and no errors leaves no next-try time.
        SonucuIsle(d, dur, Bugun, an("10:06:00"));
        QVERIFY(!d[2].sonrakiDeneme.isValid());

        RaporGonderimi tamam;
        tamam.raporId = 1;
        tamam.tamam = true;
        // A complete send removes the report's entry altogether.
        SonucuIsle(d, tamam, Bugun, an("10:20:00"));
        QVERIFY(!d.contains(1));

        // This failure just before midnight belongs to Bugun. On the next day Denenecekler offers
        // both reports and clears the old entries itself, which leaves d empty.
        SonucuIsle(d, s, Bugun, an("23:59:00"));
        QCOMPARE(Denenecekler(bekleyenler, d, an("00:00:10", 1)).size(), 2);
        QVERIFY(d.isEmpty());
    }

    // ---- The schedule and its recipients -------------------------------------------------------

    void bekleyenRaporlar_data()
    {
        QTest::addColumn<QString>("saat");
        QTest::addColumn<QList<int>>("idler");
        QTest::newRow("09:00: the 08:00 row not sent today") << "09:00:00" << QList<int>{1};
        // At exactly 10:00:00 row 3 is due: reaching the sending time is enough, unlike the
        // transfer period, which must be exceeded. Row 3's zero date counts as never sent.
        QTest::newRow("10:00:00: the 10:00 row too, by sending time") << "10:00:00" << QList<int>{1, 3};
        QTest::newRow("07:59:59: none") << "07:59:59" << QList<int>{};
    }

    // Rows: 1 at 08:00 sent yesterday, 2 at 08:00 sent today, 3 at 10:00 never sent, 4 at 12:00.
    void bekleyenRaporlar()
    {
        QFETCH(QString, saat);
        QFETCH(QList<int>, idler);
        // Clearing the table first gives every data row the same four rows to start from.
        sql("delete from zamanlanmis_raporlar");
        sql(QStringLiteral(
                "insert into zamanlanmis_raporlar (id, RaporAdi, GonderimSaati, GonderimTarihi) values "
                "(1, 'a', '08:00:00', '%1'), (2, 'b', '08:00:00', '%2'), (3, 'c', '10:00:00', '0000-00-00'), "
                "(4, 'd', '12:00:00', '%1')")
                .arg(Bugun.addDays(-1).toString(Qt::ISODate), Bugun.toString(Qt::ISODate)));
        QList<ZamanlanmisRapor> l;
        QString hata;
        QVERIFY2(ZamanlanmisGorevDeposu::BekleyenRaporlar(m_db->db(), an(saat), &l, &hata), qPrintable(hata));
        QList<int> bulunan;
        for (const ZamanlanmisRapor &r : l)
            bulunan << r.id;
        QCOMPARE(bulunan, idler);

        // GonderildiYaz marks row 1 as sent on Bugun. At 23:00 only rows 3 and 4 remain, because
        // row 2 was already sent today.
        QVERIFY(ZamanlanmisGorevDeposu::GonderildiYaz(m_db->db(), 1, Bugun, &hata));
        QVERIFY(ZamanlanmisGorevDeposu::BekleyenRaporlar(m_db->db(), an("23:00:00"), &l, &hata));
        QCOMPARE(l.size(), 2); // 3 and 4
        QCOMPARE(l[0].gonderimSaati, QTime(10, 0));
        // The zero date is read back as an invalid QDate, not as a real day.
        QVERIFY(!l[0].gonderimTarihi.isValid());
    }

    void alicilar_data()
    {
        QTest::addColumn<QString>("kullanicilar");
        QTest::addColumn<QStringList>("adresler");
        // User 23 has an empty address and is left out. User 25's malformed address is still
        // listed, because refusing it is left to the mailing step.
        const QStringList herkes = {"ahmet@firma.com.tr", "cemil@firma.com.tr", "deniz@@firma", "zeynep@firma.com.tr"};
        QTest::newRow("Tümü: every user with an address, by name") << "Tümü" << herkes;
        QTest::newRow("empty: every user too") << "" << herkes;
        // The result follows the users' names, not the order of the ids in the string, so 22's
        // address comes before 21's.
        QTest::newRow("chosen ids; one without an address")
            << "21;23;22" << QStringList{"ahmet@firma.com.tr", "zeynep@firma.com.tr"};
        // The second part is not a number and is dropped, so only user 21 is looked up.
        QTest::newRow("only numbers reach the SQL") << "21;0) or (1=1" << QStringList{"zeynep@firma.com.tr"};
        // With no number at all nobody is chosen, unlike the empty string, which means every user.
        QTest::newRow("no number at all: nobody") << "x;y" << QStringList{};
    }

    void alicilar()
    {
        QFETCH(QString, kullanicilar);
        QFETCH(QStringList, adresler);
        QList<RaporAlicisi> l;
        QString hata;
        QVERIFY2(ZamanlanmisGorevDeposu::Alicilar(m_db->db(), kullanicilar, &l, &hata), qPrintable(hata));
        QStringList bulunan;
        for (const RaporAlicisi &a : l) {
            bulunan << a.adres;
            // The recipient's rights are read along with the address, because each report is run
            // with its recipient's rights.
            if (a.id == 22) {
                QCOMPARE(a.yetkiGruplamaTipi, 2);
                QCOMPARE(a.gruplaraTamYetkili, 0);
            }
        }
        QCOMPARE(bulunan, adresler);
    }

    // The dialog's list: the scripts of the main folder only, by their title (the file name when
    // they have none) with their number; a missing folder refreshes nothing.
    void raporListesi()
    {
        QTemporaryDir klasor;
        // The extension check ignores case, so .PHP is listed. The .txt file and the script in a
        // sub-folder are not, which leaves two items.
        QVERIFY(dosyaYaz(klasor.filePath(QStringLiteral("Raporlar/Aylik.PHP")),
                         "<?php\n/*\n[Rapor]\nBaslik=Aylık Özet\nRaporNo=12\n*/\n"));
        QVERIFY(dosyaYaz(klasor.filePath(QStringLiteral("Raporlar/basliksiz.php")), "<?php echo 1;"));
        QVERIFY(dosyaYaz(klasor.filePath(QStringLiteral("Raporlar/Notlar.txt")), "x"));
        QVERIFY(dosyaYaz(klasor.filePath(QStringLiteral("Raporlar/Özel/Alt.php")), "<?php echo 1;"));
        QList<OtoRaporOgesi> l;
        QVERIFY(ZamanlanmisGorevDeposu::RaporListesi(klasor.path(), &l));
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].metin, QStringLiteral("Aylık Özet"));
        QCOMPARE(l[0].dosyaAdi, QStringLiteral("Aylik"));
        QCOMPARE(l[0].raporNo, 12);
        // A script without a header is listed under its file name without the extension, with
        // raporNo 0.
        QCOMPARE(l[1].metin, QStringLiteral("basliksiz"));
        QCOMPARE(l[1].raporNo, 0);

        QTemporaryDir bos;
        // This folder has no Raporlar, so the call returns false and l keeps the two items from
        // before.
        QVERIFY(!ZamanlanmisGorevDeposu::RaporListesi(bos.path(), &l));
        QCOMPARE(l.size(), 2);
    }

    void dosyaAdi_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<bool>("gecerli");
        // Blanks and Turkish letters are accepted. An empty name, "..", and any name containing a
        // slash or a backslash are refused, which keeps the script inside Raporlar.
        QTest::newRow("a script's name") << "GunlukDevam" << true;
        QTest::newRow("Turkish letters and blanks") << "Günlük Devam" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("up a folder") << ".." << false;
        QTest::newRow("a Windows path out") << "..\\..\\Dosyalar\\x" << false;
        QTest::newRow("a path out") << "../../etc/x" << false;
        QTest::newRow("a sub-folder") << "Özel/PersonelListesi" << false;
    }

    void dosyaAdi()
    {
        QFETCH(QString, ad);
        QFETCH(bool, gecerli);
        QCOMPARE(ZamanlanmisGorevDeposu::RaporDosyaAdiGecerli(ad), gecerli);
    }

    // ---- Dosyalar\OtoMail.ini ------------------------------------------------------------------

    // What the screen saves reads back; the booleans of [Transfer] are -1 or 0, Baslik, the
    // certificate file and [SMS] stay as they were, unreadable times and dates take their
    // defaults, and the file with the password is readable by its owner only.
    void ayarDosyasi()
    {
        QTemporaryDir klasor;
        const QString ini = klasor.filePath(QStringLiteral("Dosyalar/OtoMail.ini"));
        // The existing file uses CRLF and holds values the screen does not edit (Baslik,
        // SMTP_CAFile, the [SMS] section). It also holds an impossible time in Zaman3 and an
        // impossible date in Tarih1.
        QVERIFY(dosyaYaz(ini, "[Mail]\r\nBaslik=Firma Raporu\r\nSMTP_CAFile=ca.pem\r\n[SMS]\r\nKullanici=sms\r\n"
                              "[Transfer]\r\nZaman3=25:99\r\nTarih1=31.02.2026\r\nTarih2=09.03.2026\r\n"));
        // Others get read access beforehand to show that Yaz narrows the mode to the owner.
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        MailAyarlari m;
        m.otoRapor = true;
        m.sunucu = QStringLiteral("posta.firma.com.tr");
        m.kullanici = QStringLiteral("rapor");
        m.parola = QStringLiteral("Gizli-7");
        m.port = QStringLiteral("465");
        m.kimden = QStringLiteral("rapor@firma.com.tr");
        m.ssl = true;
        TransferAyarlari t;
        t.otoTransfer = true;
        // aktarimPeriyot is left at its default here and is written as "0" below.
        t.periyot = 45;
        t.parametre = QStringLiteral("/oto");
        // Slot 9 is written under the key Zaman10, so the keys are one-based; unset slots are
        // written as "00:00", including Zaman3, which had an impossible value.
        t.zamanlar[0] = QTime(8, 0);
        t.zamanlar[9] = QTime(17, 30);
        QString hata;
        QVERIFY2(OtoMailDeposu::Yaz(ini, m, t, &hata), qPrintable(hata));

        const IniFile dosya(ini);
        // True booleans are written as -1 and false ones as 0.
        QCOMPARE(dosya.readString("Transfer", "OtoTransfer"), QStringLiteral("-1"));
        QCOMPARE(dosya.readString("Transfer", "AktarimPeriyot"), QStringLiteral("0"));
        QCOMPARE(dosya.readString("Transfer", "Zaman10"), QStringLiteral("17:30"));
        QCOMPARE(dosya.readString("Transfer", "Zaman2"), QStringLiteral("00:00"));
        QCOMPARE(dosya.readString("SMS", "Kullanici"), QStringLiteral("sms"));
        QCOMPARE(dosyaKipi(ini), QStringLiteral("600"));

        // Baslik and the CA file, which MailAyarlari was not given, are read back from what the
        // file already held; the password is read back unchanged.
        const MailAyarlari m2 = OtoMailDeposu::Oku(ini);
        QCOMPARE(m2.baslik, QStringLiteral("Firma Raporu"));
        QCOMPARE(m2.sertifikaDosyasi, QStringLiteral("ca.pem"));
        QCOMPARE(m2.parola, m.parola);
        QVERIFY(m2.otoRapor && m2.ssl);
        const TransferAyarlari t2 = OtoMailDeposu::TransferOku(ini);
        QVERIFY(t2.otoTransfer && !t2.aktarimPeriyot);
        QCOMPARE(t2.periyot, 45);
        QCOMPARE(t2.parametre, QStringLiteral("/oto"));
        QCOMPARE(t2.zamanlar, t.zamanlar);

        // Bugun is the fallback: an impossible date and a missing key both read as Bugun, while a
        // valid dd.MM.yyyy value is read as it is. The result is zero-based, so index 1 is Tarih2.
        const AktarimTarihleri tarihler = OtoMailDeposu::TarihleriOku(ini, Bugun);
        QCOMPARE(tarihler[0], Bugun); // 31.02 is no date
        QCOMPARE(tarihler[1], QDate(2026, 3, 9));
        QCOMPARE(tarihler[2], Bugun);
        // TarihYaz takes the one-based number, so 3 writes Tarih3 in dd.MM.yyyy form; this matches
        // the numbers TransferBaslatildi returns.
        QVERIFY(OtoMailDeposu::TarihYaz(ini, 3, QDate(2026, 1, 5)));
        QCOMPARE(IniFile(ini).readString("Transfer", "Tarih3"), QStringLiteral("05.01.2026"));

        // A new file that gets a password is never readable by others, whatever the umask.
        const QString yeni = klasor.filePath(QStringLiteral("Yeni/OtoMail.ini"));
        // A umask of 0 would leave a newly created file readable by everyone. The mode is still
        // expected to be 600, and the umask is restored right after the call, before any check can
        // return early.
        const mode_t umaskOnce = ::umask(0);
        const bool yeniYazildi = OtoMailDeposu::Yaz(yeni, m, t);
        ::umask(umaskOnce);
        QVERIFY(yeniYazildi);
        QCOMPARE(dosyaKipi(yeni), QStringLiteral("600"));
    }

    // ---- Mailing ---------------------------------------------------------------------------------

    // Each recipient gets the report run with their own rights and period, one message each with
    // a plain and an HTML part; a recipient whose report fails, or whose address is refused, is
    // passed over and named. The next try goes only to those who did not get it, and the
    // logged-in user's state is never touched.
    void mailGonderBaslat()
    {
        // The server uses implicit TLS and accepts only the login that ortam gives by default.
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"),
                              QStringLiteral("Gizli-7"));
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        // The logged-in user is set to 1 with full group rights. The last checks show this is
        // unchanged after reports have run as users 21, 22 and 24.
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;

        const ZamanlanmisRapor r = rapor(QStringLiteral("Tümü"));
        // With an empty set of already-sent ids, every user with an address is a recipient.
        RaporGonderimi s = MailGonderBaslat(m_db->db(), r, Bugun, {}, ortam(sunucu));
        // There are four recipients, 21, 22, 24 and 25; user 23 has no address and is not counted.
        QCOMPARE(s.aliciSayisi, 4);
        QCOMPARE(s.gonderilenler, (QSet<int>{21, 22}));
        QVERIFY(!s.tamam);
        // The errors follow recipient order: 24's script failure, which carries the script's own
        // message, then 25's refused address.
        QCOMPARE(s.hatalar.size(), 2);
        QVERIFY2(s.hatalar[0].startsWith(QStringLiteral("cemil@firma.com.tr: Rapor hazırlanamadı")) &&
                     s.hatalar[0].contains(QStringLiteral("betik hatası")),
                 qPrintable(s.hatalar[0]));
        QVERIFY2(s.hatalar[1].startsWith(QStringLiteral("deniz@@firma: Alıcı adresi geçersiz")),
                 qPrintable(s.hatalar[1]));
        // The database password never appears in any error text.
        QVERIFY(!s.hatalar.join(QString()).contains(m_db->settings().password));

        QVERIFY(sunucu.waitForMessages(2));
        const QList<QJsonObject> iletiler = sunucu.messages();
        // The messages arrive in recipient order by name, so 22's message comes before 21's.
        QCOMPARE(alicilar(iletiler), (QStringList{"ahmet@firma.com.tr", "zeynep@firma.com.tr"}));
        // User 22 sees only the department-1 persons, and the script reports 22's stored
        // tumgruplar 0 and gruptip 2. User 21, with full rights, sees all three persons. Both get
        // the same period.
        const QStringList beklenen = {
            QStringLiteral("kisiler=Ayşe,Cem userid=22 tumgruplar=0 gruptip=2 donem=2026-03-03/2026-03-09"),
            QStringLiteral("kisiler=Ayşe,Bora,Cem userid=21 tumgruplar=1 gruptip=0 donem=2026-03-03/2026-03-09")};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject &g = iletiler[i];
            QCOMPARE(g[QStringLiteral("subject")].toString(), QStringLiteral("Tessaro Rapor : [Yetki Raporu]"));
            QCOMPARE(g[QStringLiteral("from")].toString(), QStringLiteral("rapor@firma.com.tr"));
            QCOMPARE(g[QStringLiteral("reply_to")].toString(), QStringLiteral("rapor@firma.com.tr"));
            const QJsonArray parcalar = g[QStringLiteral("parts")].toArray();
            QCOMPARE(parcalar.size(), 2);
            QCOMPARE(parcalar[0][QStringLiteral("type")].toString(), QStringLiteral("text/plain"));
            QCOMPARE(parcalar[1][QStringLiteral("type")].toString(), QStringLiteral("text/html"));
            const QString html = parcalar[1][QStringLiteral("text")].toString();
            // The progress line the script prints is removed before the HTML part is mailed.
            QVERIFY2(!html.contains(QStringLiteral("<?---")), qPrintable(html));
            // The plain part carries the report's text without markup; simplified joins the
            // paragraphs into a single line for the comparison.
            QCOMPARE(parcalar[0][QStringLiteral("text")].toString().simplified(), beklenen[i]);
        }
        QCOMPARE(AktifKullanici.AktifKullaniciID, 1);
        QCOMPARE(int(AktifKullanici.AktifGruplaraTamYetkili), 1);

        // The next try: only those who did not get it; they fail again, nobody gets a second copy.
        s = MailGonderBaslat(m_db->db(), r, Bugun, {21, 22}, ortam(sunucu));
        // With 21 and 22 already sent, only 24 and 25 are tried, and both fail again.
        QVERIFY(s.gonderilenler.isEmpty());
        QCOMPARE(s.hatalar.size(), 2);
        // Waiting 300 ms shows that no third message arrives.
        QVERIFY(!sunucu.waitForMessages(3, 300));

        // Everybody has it when the rest are left out.
        s = MailGonderBaslat(m_db->db(), rapor(QStringLiteral("22;21")), Bugun, {21}, ortam(sunucu));
        // 21 is left out as already sent and 22 succeeds, so the send is complete. gonderilenler
        // holds only this try's recipients.
        QVERIFY(s.tamam);
        QCOMPARE(s.gonderilenler, QSet<int>{22});
        QVERIFY(sunucu.waitForMessages(3));
    }

    void mailHatalari_data()
    {
        QTest::addColumn<QString>("kullanicilar");
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("kimden");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("hata");
        // User 23 is the only user chosen and has no address, so there is nobody to mail.
        QTest::newRow("no recipient with an address") << "23"
                                                      << "Yetki"
                                                      << "127.0.0.1"
                                                      << "rapor@firma.com.tr"
                                                      << "Gizli-7"
                                                      << "posta adresi olan bir kullanıcı yok";
        QTest::newRow("no mail server") << "21"
                                        << "Yetki"
                                        << ""
                                        << "rapor@firma.com.tr"
                                        << "Gizli-7"
                                        << "Posta sunucusu tanımlı değil";
        QTest::newRow("no sender") << "21"
                                   << "Yetki"
                                   << "127.0.0.1"
                                   << ""
                                   << "Gizli-7"
                                   << "Kimden";
        // The path is refused because of its name, before any file is looked up.
        QTest::newRow("a script outside Raporlar") << "21"
                                                   << "../Dosyalar/x"
                                                   << "127.0.0.1"
                                                   << "rapor@firma.com.tr"
                                                   << "Gizli-7"
                                                   << "adı geçersiz";
        QTest::newRow("a missing script") << "21"
                                          << "Yok"
                                          << "127.0.0.1"
                                          << "rapor@firma.com.tr"
                                          << "Gizli-7"
                                          << "Rapor dosyası bulunamadı";
        // The refused login ends the whole try at the first recipient instead of being counted
        // against each recipient.
        QTest::newRow("the server refuses the login: the try ends at once")
            << "Tümü"
            << "Yetki"
            << "127.0.0.1"
            << "rapor@firma.com.tr"
            << "yanlis-parola"
            << "kullanıcı adını ya da parolayı kabul etmedi";
    }

    // What fails for every recipient ends the try with one reason and sends nothing.
    void mailHatalari()
    {
        QFETCH(QString, kullanicilar);
        QFETCH(QString, dosya);
        QFETCH(QString, sunucu);
        QFETCH(QString, kimden);
        QFETCH(QString, parola);
        QFETCH(QString, hata);
        SmtpTestServer smtp(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"),
                            QStringLiteral("Gizli-7"));
        QVERIFY2(smtp.isRunning(), qPrintable(smtp.error()));
        GonderimOrtami o = ortam(smtp, parola);
        o.mail.sunucu = sunucu;
        o.mail.kimden = kimden;
        int betikler = 0;
        // The script runner is wrapped so it counts its calls; it still runs the same runAndWait,
        // so the test sees how many reports were prepared before the failure.
        o.betik = [&betikler](const QString &d, const PhpEngine::Variables &v, const std::atomic<bool> *dur) {
            ++betikler;
            return PhpRunner::instance().runAndWait(d, v, {}, dur);
        };
        ZamanlanmisRapor r = rapor(kullanicilar);
        r.raporDosyaAdi = dosya;
        const RaporGonderimi s = MailGonderBaslat(m_db->db(), r, Bugun, {}, o);
        QVERIFY(!s.tamam);
        QVERIFY(s.gonderilenler.isEmpty());
        QCOMPARE(s.hatalar.size(), 1);
        QVERIFY2(s.hatalar[0].contains(hata), qPrintable(s.hatalar[0]));
        // The rejected password does not appear in the error.
        QVERIFY(!s.hatalar[0].contains(QStringLiteral("yanlis-parola")));
        QVERIFY(betikler <= 1); // the refused login is found with the first recipient
        // Waiting 300 ms shows that nothing was mailed.
        QVERIFY(!smtp.waitForMessages(1, 300));
    }

    // A pass records a report as sent only when everybody got it; a row sent meanwhile (by
    // another copy of the program) is passed over.
    void raporlariGonder()
    {
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"),
                              QStringLiteral("Gizli-7"));
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        sql("delete from zamanlanmis_raporlar");
        // All three rows were sent yesterday and are due at 09:00. Row 1 goes to 21 and 22, both
        // of whom succeed. Row 2 goes to 21 and 24, and 24's script fails. Row 3 goes to 21.
        sql(QStringLiteral(
                "insert into zamanlanmis_raporlar (id, RaporAdi, RaporDosyaAdi, GonderimSaati, GonderimTarihi, "
                "Kullanicilar) values (1, 'Tam', 'Yetki', '08:00:00', '%1', '21;22'), "
                "(2, 'Eksik', 'Yetki', '08:00:00', '%1', '21;24'), (3, 'Gitti', 'Yetki', '08:00:00', '%1', '21')")
                .arg(Bugun.addDays(-1).toString(Qt::ISODate)));
        QList<ZamanlanmisRapor> bekleyenler;
        QVERIFY(ZamanlanmisGorevDeposu::BekleyenRaporlar(m_db->db(), an("09:00:00"), &bekleyenler));
        QCOMPARE(bekleyenler.size(), 3);
        // Row 3 is marked sent today after the due list was read, so RaporlariGonder has to check
        // again and skip it.
        sql(QStringLiteral("update zamanlanmis_raporlar set GonderimTarihi='%1' where id=3")
                .arg(Bugun.toString(Qt::ISODate)));

        QList<RaporGonderimi> sonuclar;
        QList<int> ilerleme;
        QString hata;
        // The progress callback gets the number of finished reports, once before the first report
        // and once after each, which gives 0 to 3 for three reports.
        QVERIFY2(RaporlariGonder(
                     m_db->db(), bekleyenler, {}, Bugun, ortam(sunucu), [&](int bitti, int) { ilerleme << bitti; },
                     &sonuclar, &hata),
                 qPrintable(hata));
        QCOMPARE(ilerleme, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(sonuclar.size(), 3);
        QVERIFY(sonuclar[0].tamam);
        QVERIFY(!sonuclar[1].tamam);
        QCOMPARE(sonuclar[1].gonderilenler, QSet<int>{21});
        // Row 3 is reported as skipped, neither complete nor failed.
        QVERIFY(sonuclar[2].atlandi);
        // Only row 1 gets Bugun. Row 2 keeps yesterday because 24 did not get it, and row 3 keeps
        // the date set by the update.
        QCOMPARE(
            queryRows(m_db->db(), QStringLiteral("select id, GonderimTarihi from zamanlanmis_raporlar order by id")),
            (QStringList{"1 2026-03-10", "2 2026-03-09", "3 2026-03-10"}));
        // Three messages arrive: two for row 1 and one, to 21, for row 2; row 3 sends nothing.
        QVERIFY(sunucu.waitForMessages(3));
    }

    // A report whose script never ends is stopped by the time limit and named; the other
    // reports of the pass are mailed, and the next pass mails the reports due then.
    void sonsuzRaporBeklemez()
    {
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"),
                              QStringLiteral("Gizli-7"));
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        // The runner's limits are saved and cut to one second; they are restored after the second
        // pass.
        const PhpLimits onceki = PhpRunner::instance().limits();
        PhpLimits kisa = onceki;
        kisa.seconds = 1;
        PhpRunner::instance().setLimits(kisa);
        sql("delete from zamanlanmis_raporlar");
        sql(QStringLiteral("insert into zamanlanmis_raporlar (id, RaporAdi, RaporDosyaAdi, GonderimSaati, "
                           "GonderimTarihi, Kullanicilar) values (1, 'Sonsuz', 'Sonsuz', '08:00:00', '%1', '21'), "
                           "(2, 'Tam', 'Yetki', '08:00:00', '%1', '21;22')")
                .arg(Bugun.addDays(-1).toString(Qt::ISODate)));
        // Runs one scheduler pass the way the program does: it reads the due rows, filters them by
        // retry state, sends them, and then records each result in denemeler. RaporlariGonder
        // refills sonuclar, so it holds only this pass's results.
        const auto gecis = [&](const QDateTime &simdi, RaporDenemeleri &denemeler, QList<RaporGonderimi> *sonuclar) {
            QList<ZamanlanmisRapor> bekleyenler;
            QString hata;
            if (!ZamanlanmisGorevDeposu::BekleyenRaporlar(m_db->db(), simdi, &bekleyenler, &hata))
                return hata;
            const QList<ZamanlanmisRapor> denenecekler = Denenecekler(bekleyenler, denemeler, simdi);
            if (!RaporlariGonder(m_db->db(), denenecekler, denemeler, Bugun, ortam(sunucu), {}, sonuclar, &hata))
                return hata;
            for (const RaporGonderimi &g : std::as_const(*sonuclar))
                SonucuIsle(denemeler, g, Bugun, simdi);
            return QString();
        };
        RaporDenemeleri denemeler;
        QList<RaporGonderimi> sonuclar;
        QElapsedTimer sure;
        sure.start();
        QString hata = gecis(an("09:00:00"), denemeler, &sonuclar);
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        // Finishing in under 10 seconds with a one-second limit shows that the endless script does
        // not hold up the pass.
        QVERIFY2(sure.elapsed() < 10000, qPrintable(QString::number(sure.elapsed())));
        QCOMPARE(sonuclar.size(), 2);
        QVERIFY(!sonuclar[0].tamam);
        // The first result is the stopped report, which names the time limit.
        QVERIFY2(sonuclar[0].hatalar.value(0).contains(QStringLiteral("süre sınırını aştığı için durduruldu")),
                 qPrintable(sonuclar[0].hatalar.join('\n')));
        QVERIFY(sonuclar[1].tamam);
        QVERIFY(sunucu.waitForMessages(2));

        // The next pass: a report that fell due meanwhile goes; the stopped one waits its turn.
        sql(QStringLiteral("insert into zamanlanmis_raporlar (id, RaporAdi, RaporDosyaAdi, GonderimSaati, "
                           "GonderimTarihi, Kullanicilar) values (3, 'Sonra', 'Yetki', '09:02:00', '%1', '22')")
                .arg(Bugun.addDays(-1).toString(Qt::ISODate)));
        // At 09:03 row 3, due at 09:02, is sent. Row 1 failed at 09:00 and waits until 09:05, and
        // row 2 was already sent today, so there is only one result.
        hata = gecis(an("09:03:00"), denemeler, &sonuclar);
        PhpRunner::instance().setLimits(onceki);
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QCOMPARE(sonuclar.size(), 1);
        QCOMPARE(sonuclar[0].raporId, 3);
        QVERIFY(sonuclar[0].tamam);
        QVERIFY(sunucu.waitForMessages(3));
        // Row 1 keeps yesterday because its script never finished.
        QCOMPARE(
            queryRows(m_db->db(), QStringLiteral("select id, GonderimTarihi from zamanlanmis_raporlar order by id")),
            (QStringList{"1 2026-03-09", "2 2026-03-10", "3 2026-03-10"}));
    }
};

// Creates the application object and runs the private slots in the order they are declared; the
// moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_ZamanlanmisGorev)
#include "tst_zamanlanmisgorev.moc"
