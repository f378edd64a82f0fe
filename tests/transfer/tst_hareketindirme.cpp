/*
 * Tests HareketIndirmeIsi, the job that downloads punch records from terminals into cihaz_hareket,
 * against simulated terminals started through RosterlinkSimTest's m_sim. Each test adds
 * cihaz_liste rows whose ip port is a simulator port, builds Tmainform and its grid, then runs
 * start, poll until done, and finish. Most tests swap in their own completion through
 * setTamamlayici, either to run each slot's statements or to record slot state before anything is
 * stored. Other tests check HareketKomutlari, which builds the insert statements, one record at a
 * time. init empties both tables, resets the simulator, the settings, the backup-reading globals,
 * the SDK version and the journal folder, so each test starts from nothing.
 */
#include "platform/db/Database.h"
#include "platform/devices/QbTermLink.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/IsSurucu.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/HareketIndirmeIsi.h"
#include "transfer/MultiUnit.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

namespace {

// A record of person `no` with year, month, day, hour, minute, second, key and verification.
CihazHareketi hareket(qint64 no, const QList<int> &alanlar)
{
    CihazHareketi h;
    h.number = no;
    h.person = QString::number(no);
    // The eight fields are filled in the order of this array; alanlar.value gives 0 for any index
    // the list lacks.
    int *alan[] = {&h.year, &h.month, &h.day, &h.hour, &h.minute, &h.second, &h.inOut, &h.verify};
    for (int i = 0; i < 8; ++i)
        *alan[i] = alanlar.value(i);
    return h;
}

} // namespace


namespace {

// One stored punch as cihaz_hareket shows it.
QString satir(const QSqlQuery &q)
{
    // The ten columns follow the select in hareketler; the date and time are formatted so that
    // rows compare as plain text.
    return QStringList{q.value(0).toDate().toString("yyyy-MM-dd"),
                       q.value(1).toTime().toString("HH:mm:ss"),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       q.value(5).toString(),
                       q.value(6).toString(),
                       q.value(7).toString(),
                       q.value(8).toString(),
                       q.value(9).toString()}
        .join(QLatin1Char('|'));
}

} // namespace

class TestHareketIndirme : public QObject, RosterlinkSimTest
{
    Q_OBJECT

    qint64 cihazEkle(int no, int tip, int port, const QString &harf, int baglantiTipi = 1, int girisCikis = 0)
    {
        // The query is passed to Db::exec so that lastInsertId below can be read from it.
        QSqlQuery q(db());
        const bool ok =
            Db::exec(db(),
                     "insert into cihaz_liste (cihazno, CihazHarf, cihazadi, baglantitipi, makineno, portno, "
                     "baudrate, ipadres, ipport, parola, giris_cikis, baglan, AktarimdaGoster, CihazTipi) "
                     "values (?, ?, ?, ?, 1, 1, 115200, '127.0.0.1', ?, '', ?, 1, 1, ?)",
                     {no, harf, QStringLiteral("Cihaz%1").arg(no), baglantiTipi, port, girisCikis, tip}, nullptr, &q);
        if (!ok)
            qFatal("cannot add a terminal row");
        return q.lastInsertId().toLongLong();
    }

    // A simulated terminal of the kind with these logs and faults; its port.
    int simCihaz(const QString &tur, const QJsonArray &kayitlar, const QJsonObject &ariza = {})
    {
        const int port = m_sim.add(tur);
        // Faults are set only when some are given; a seeding failure also stops the program.
        if (!m_sim.control.seedLogs(port, kayitlar) || (!ariza.isEmpty() && !m_sim.control.setFaults(port, ariza)))
            qFatal("cannot seed a terminal");
        return port;
    }

    // Runs the job to its completion; the completion runs every statement of every slot.
    struct Calisma {
        QStringList hatalar;
    };
    Calisma calistir(Tmainform &form, HareketIndirmeIsi &is)
    {
        Calisma c;
        // Runs each slot's statements against the test database and collects the failures, then
        // removes the slot's journal once its records are stored, as a real completion would.
        is.setTamamlayici([&](Tmainform &, QSqlDatabase, CihazIsListesi &liste) {
            AktarimSonucu s;
            for (const auto &slot : liste) {
                for (const QString &k : slot->Komutlar()) {
                    QString hata;
                    if (!Db::exec(db(), k, {}, &hata))
                        s.hatalar << hata;
                }
                if (slot->Gunce) // stored: the journal goes, as the completion does it
                    slot->Gunce->remove();
            }
            return s;
        });
        isiSur(is, form);
        // The list from finish holds the terminals' own failures as well as the statement errors
        // the completion collected, as baglanamayanCihaz shows.
        c.hatalar = is.finish(form, form.datalar().Baglanti()).hatalar;
        return c;
    }

    QStringList hareketler(const QString &kosul = QString())
    {
        QSqlQuery q(db());
        // kosul is spliced in before the order clause, so it has to start with "where"; the
        // ordering keeps comparisons stable.
        Db::exec(db(),
                 "select Tarih, Saat, PersonelID, GirisCikis, CihazGCDurum, OnayTipi, CihazNo, CihazHarf, Yeni, "
                 "CihazID from cihaz_hareket " +
                     kosul + " order by CihazID, Tarih, Saat, PersonelID",
                 {}, nullptr, &q);
        QStringList s;
        while (q.next())
            s << satir(q);
        return s;
    }

private slots:
    void initTestCase()
    {
        // kur returns an empty text on success, otherwise the reason setup failed.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    void init()
    {
        QVERIFY(m_datalar->Komut("delete from cihaz_liste"));
        QVERIFY(m_datalar->Komut("delete from cihaz_hareket"));
        // These tests stop before the completion: the journals of kinds 4 and 6 stay behind.
        QDir(GunceYeri().folder).removeRecursively();
        QVERIFY(m_sim.control.reset());
        m_mesajlar.clear();
        // Tests change settings such as SilmeyeZorla; a fresh Ayarlar undoes that before the next
        // test.
        ayar = Ayarlar();
        YedektenOku = false;
        YedekBaslangicTarihi = QDate();
        YedekBitisTarihi = QDate();
        QbTermLinkClient::setSdkVersion(QStringLiteral("6.3.0.1"));
        // Clears the saved result of the version check so that the version set just above is
        // checked again.
        HareketIndirmeIsi::SdkSurumTestiniSifirla();
    }

    // Terminals of three kinds hand over exactly their valid records, field by field.
    void ucTipinKayitlari()
    {
        // This qbt simulator reports person numbers as text.
        const int qbt = m_sim.add("qbt", {{"textIds", true}});
        m_sim.control.seedLogs(qbt,
                               {SimFixture::log("00042", "2024-03-05 08:07:09", 1, 1),
                                SimFixture::log("1234567", "2024-03-05 17:30:00", 2, 15),
                                // impossible date and hour: dropped, but counted
                                QJsonObject{{"user", "7"}, {"year", 2100}, {"month", 1}, {"day", 1}},
                                QJsonObject{{"user", "7"}, {"year", 2024}, {"month", 2}, {"day", 30}},
                                QJsonObject{{"user", "7"}, {"year", 2024}, {"month", 3}, {"day", 1}, {"hour", 25}}});
        const int smack = m_sim.add("smack");
        m_sim.control.seedLogs(smack, {SimFixture::log("15", "2024-03-06 07:59:45", 2, 3)});
        const int master = m_sim.add("master");
        m_sim.control.seedLogs(master, {SimFixture::log("88", "2024-03-07 12:00:10", 0, 1),
                                        // not an attendance record
                                        QJsonObject{{"user", "99"}, {"time", "2024-03-07 12:01:00"}, {"event", 3}},
                                        // no person number: the card stands in
                                        QJsonObject{{"user", "0"}, {"time", "2024-03-07 12:02:00"}, {"card", 555}}});
        // The girisCikis values 0, 1 and 2 come back as CihazGCDurum in the rows below.
        const qint64 a = cihazEkle(1, 1, qbt, "A", 1, 0);
        const qint64 b = cihazEkle(2, 4, smack, "B", 1, 1);
        const qint64 c = cihazEkle(1234, 3, master, "C", 1, 2);

        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        const Calisma sonuc = calistir(form, is);
        QVERIFY2(sonuc.hatalar.isEmpty(), qPrintable(sonuc.hatalar.join('\n')));

        const auto id = [](qint64 v) { return QString::number(v); };
        // 42 is padded to 00042 while 1234567 stays whole; kind 4 drops the seconds (07:59:45
        // becomes 07:59:00); CihazNo 1234 is stored as 234; the card 555 becomes person 00555.
        QCOMPARE(hareketler(), (QStringList{"2024-03-05|08:07:09|00042|1|0|1|1|A|1|" + id(a),
                                            "2024-03-05|17:30:00|1234567|2|0|5|1|A|1|" + id(a),
                                            "2024-03-06|07:59:00|00015|2|1|3|2|B|1|" + id(b),
                                            "2024-03-07|12:00:10|00088|0|2|1|234|C|1|" + id(c),
                                            "2024-03-07|12:02:00|00555|0|2|1|234|C|1|" + id(c)}));
        // Every record moved the row's bar, the dropped ones too.
        QCOMPARE(form.Satir(1)->DurumBar()->value(), 5);
        // The master terminal's bar counts 3, including the record that was not an attendance
        // record.
        QCOMPARE(form.Satir(1234)->DurumBar()->value(), 3);
    }

    // The slot order and SiraNo: kinds 4 and 6 first; terminals not in the run get -1.
    void siraNo()
    {
        const int q = m_sim.add("qbt");
        const int s = m_sim.add("smack");
        const int t = m_sim.add("timmy");
        const qint64 a = cihazEkle(1, 1, q, "A");
        const qint64 b = cihazEkle(2, 6, t, "B");
        const qint64 c = cihazEkle(3, 4, s, "C");
        const qint64 d = cihazEkle(4, 1, q, "D");
        // With baglan=0 terminal d stays out of the run.
        QVERIFY(m_datalar->Komut("update cihaz_liste set baglan=0 where id=?", {d}));
        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        is.start(form);
        // Kinds 6 and 4 come first in CihazNo order (b is number 2, c is number 3), then the
        // kind-1 terminal a.
        QCOMPARE(int(is.Liste().size()), 3);
        QCOMPARE(is.Liste()[0]->CihazID, int(b));
        QCOMPARE(is.Liste()[1]->CihazID, int(c));
        QCOMPARE(is.Liste()[2]->CihazID, int(a));
        QCOMPARE(is.Liste()[0]->Ad, QStringLiteral("Cihaz%1").arg(b));
        const auto siraNo = [this](qint64 id) {
            return Db::scalar(db(), "select SiraNo from cihaz_liste where id=?", {id}).toInt();
        };
        QCOMPARE(siraNo(b), 0);
        QCOMPARE(siraNo(c), 1);
        QCOMPARE(siraNo(a), 2);
        QCOMPARE(siraNo(d), -1);
        // poll reports true once every slot has ended; finish then closes the run even though
        // nothing is checked after it.
        QTRY_VERIFY_WITH_TIMEOUT(is.poll(form), 10000);
        is.finish(form, form.datalar().Baglanti());
    }

    // A refused terminal is "not connected" and fails the run; the others still complete.
    void baglanamayanCihaz()
    {
        const int iyi = simCihaz("qbt", {SimFixture::log("1", "2024-03-05 08:00:00")});
        // refuseConnect makes the simulator turn down the connection, so only this terminal fails.
        const int kotu = simCihaz("qbt", {SimFixture::log("2", "2024-03-05 08:00:00")}, {{"refuseConnect", true}});
        const int timmy = simCihaz("timmy", {SimFixture::log("3", "2024-03-05 09:00:00")});
        cihazEkle(1, 1, iyi, "A");
        cihazEkle(2, 1, kotu, "B");
        cihazEkle(3, 6, timmy, "C");

        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        const Calisma sonuc = calistir(form, is);
        QCOMPARE(sonuc.hatalar, QStringList{"Cihaz 2: bağlantı kurulamadı"});
        // One record each from the two terminals that connected; B's record never arrives.
        QCOMPARE(hareketler().size(), 2);
        QCOMPARE(form.Satir(2)->SonDurum(), int(Baglanamadi));
        QCOMPARE(form.Satir(1)->SonDurum(), int(Baglandi));
        QCOMPARE(form.Satir(3)->SonDurum(), int(Baglandi));
    }

    // Kinds without a control or with an unknown connection kind end at once as failures.
    void kontrolsuzTipler_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("baglantiTipi");
        QTest::addColumn<QString>("hata");
        // Kinds 7 and 9, and connection kind 4, have no way to fetch records and end with this
        // message.
        QTest::newRow("kind 7") << 7 << 1
                                << "Cihaz 1: bu cihaz tipinden (7) ya da bağlantı tipinden (1) kayıt alınamıyor";
        QTest::newRow("kind 9") << 9 << 1
                                << "Cihaz 1: bu cihaz tipinden (9) ya da bağlantı tipinden (1) kayıt alınamıyor";
        QTest::newRow("connection 4") << 1 << 4
                                      << "Cihaz 1: bu cihaz tipinden (1) ya da bağlantı tipinden (4) kayıt alınamıyor";
        // Kind 2 ends with the plain connection failure instead.
        QTest::newRow("kind 2") << 2 << 1 << "Cihaz 1: bağlantı kurulamadı";
    }
    void kontrolsuzTipler()
    {
        QFETCH(int, tip);
        QFETCH(int, baglantiTipi);
        QFETCH(QString, hata);
        const int port = m_sim.add("qbt");
        cihazEkle(1, tip, port, "A", baglantiTipi);
        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        const Calisma sonuc = calistir(form, is);
        QCOMPARE(sonuc.hatalar, QStringList{hata});
        // An empty trace shows that no row, kind 2 included, ever contacted the simulator.
        QVERIFY(m_sim.control.trace(port).isEmpty());
    }

    // A line that breaks mid-download fails that terminal only; nothing is cleared from it, so
    // its records come again with the next run.
    void kopanBaglanti()
    {
        QJsonArray kayitlar;
        // Thirty records, one a minute from 08:00 to 08:29, so that each one is distinct.
        for (int i = 0; i < 30; ++i)
            kayitlar << SimFixture::log(QString::number(100 + i),
                                        QStringLiteral("2024-03-05 08:%1:00").arg(i, 2, 10, QLatin1Char('0')));
        // dropAfter cuts the line after 12 records on the qbt terminal and after 5 on the card
        // terminal.
        const int kopan = simCihaz("qbt", kayitlar, {{"dropAfter", 12}});
        const int smack = simCihaz("smack", kayitlar, {{"dropAfter", 5}});
        const int iyi = simCihaz("master", {SimFixture::log("1", "2024-03-05 08:00:00")});
        cihazEkle(1, 1, kopan, "A");
        cihazEkle(2, 4, smack, "B");
        cihazEkle(3, 3, iyi, "C");

        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        QList<bool> tamam, bagli;
        QList<int> okunan;
        // This completion only records each slot's flags and counts and stores nothing.
        is.setTamamlayici([&](Tmainform &, QSqlDatabase, CihazIsListesi &liste) {
            for (const auto &s : liste) {
                tamam << s->IndirmeTamam.load();
                bagli << s->Baglandi.load();
                okunan << s->Okunan.load();
            }
            return AktarimSonucu{};
        });
        is.start(form);
        QTRY_VERIFY_WITH_TIMEOUT(is.poll(form), 10000);
        const QStringList hatalar = is.finish(form, form.datalar().Baglanti()).hatalar;
        // The card terminal's slot comes first, so its message does too; its records read so far
        // are kept and the rest come from the backups, while the kind-1 terminal keeps every
        // record it still holds.
        QCOMPARE(hatalar,
                 (QStringList{"Cihaz 2: kayıtlar okunurken bağlantı koptu; okunan kayıtlar saklandı, kaçanlar sonraki "
                              "aktarımda cihazın hareket yedeklerinden okunacak",
                              "Cihaz 1: kayıtlar okunurken bağlantı koptu; okunamayan kayıtlar cihazda kaldı"}));
        QCOMPARE(tamam, (QList<bool>{false, false, true}));
        // The counts follow the slot order: smack with 5, qbt with 12, master with 1.
        QCOMPARE(okunan, (QList<int>{5, 12, 1}));
        QCOMPARE(form.Satir(1)->SonDurum(), int(Baglanamadi));
        // Still on the terminals: all of them, and the card terminal's are still unread.
        QCOMPARE(m_sim.terminal(kopan).value("logs").toArray().size(), 30);
        int okunmamis = 0;
        for (const QJsonValue &v : m_sim.terminal(smack).value("logs").toArray())
            okunmamis += v.toArray().at(11).toBool() ? 0 : 1;
        QCOMPARE(okunmamis, 30);
    }

    // Kinds 4 and 6 one after another and before the others; the others overlap.
    void siraliVeParalelZamanlar()
    {
        const QStringList turler{"smack", "timmy", "smack", "qbt", "master", "qbt"};
        const QList<int> tipler{4, 6, 4, 1, 3, 1};
        for (int i = 0; i < turler.size(); ++i) {
            // Slow replies make every download take a while, so that the order shows.
            const int p = simCihaz(turler[i], {SimFixture::log("1", "2024-03-05 08:00:00")}, {{"delayMs", 60}});
            cihazEkle(i + 1, tipler[i], p, QString(QChar('A' + i)));
        }
        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        is.start(form);
        QTRY_VERIFY_WITH_TIMEOUT(is.poll(form), 20000);
        struct Aralik {
            int tip;
            qint64 bas, son;
        };
        QList<Aralik> a;
        for (const auto &k : is.Kanallar())
            a << Aralik{k->Slot().CihazTipi, k->BaslamaZamani(), k->BitisZamani()};
        is.finish(form, form.datalar().Baglanti());
        QCOMPARE(a.size(), 6);
        // Slots: the three card terminals in CihazNo order, then the others.
        QCOMPARE((QList<int>{a[0].tip, a[1].tip, a[2].tip}), (QList<int>{4, 6, 4}));
        // Each card terminal starts only after the one before it has ended.
        for (int i = 1; i < 3; ++i)
            QVERIFY2(a[i].bas >= a[i - 1].son, "a card terminal started before the previous one ended");
        qint64 paralelBas = a[3].bas, paralelIlkSon = a[3].son;
        for (int i = 3; i < 6; ++i) {
            // None of the other terminals starts before the third card terminal has ended.
            QVERIFY2(a[i].bas >= a[2].son, "a parallel terminal started before the card terminals ended");
            paralelBas = std::max(paralelBas, a[i].bas);
            paralelIlkSon = std::min(paralelIlkSon, a[i].son);
        }
        // The latest start lies before the earliest end, so all three were running at the same
        // moment.
        QVERIFY2(paralelBas < paralelIlkSon, "the parallel terminals did not overlap");
    }

    // Statement sizes, person and terminal-number widths.
    void komutlar_data()
    {
        QTest::addColumn<int>("maxSatir");
        QTest::addColumn<int>("kayit");
        QTest::addColumn<QList<int>>("satirlar");
        QTest::newRow("2 rows, 5 records") << 2 << 5 << QList<int>{2, 3};
        QTest::newRow("2 rows, 2 records") << 2 << 2 << QList<int>{2};
        QTest::newRow("2 rows, 6 records") << 2 << 6 << QList<int>{2, 3, 1};
        QTest::newRow("100 rows, 1 record") << 100 << 1 << QList<int>{1};
    }
    void komutlar()
    {
        QFETCH(int, maxSatir);
        QFETCH(int, kayit);
        QFETCH(QList<int>, satirlar);
        HareketKomutlari::Sabitler s;
        s.maxSatir = maxSatir;
        s.CihazHarf = "A";
        HareketKomutlari k(s);
        for (int i = 0; i < kayit; ++i)
            QVERIFY(k.Ekle(hareket(i + 1, {2024, 3, 5, 8, i, 0, 0, 1})));
        QList<int> sayilar;
        for (const QString &komut : k.HepsiniAl())
            sayilar << int(komut.count(QLatin1String("'0', '', '1'")));
        QCOMPARE(sayilar, satirlar);
    }

    void alanlar_data()
    {
        QTest::addColumn<qint64>("kisi");
        QTest::addColumn<int>("cihazNo");
        QTest::addColumn<QString>("harf");
        QTest::addColumn<QString>("beklenen");
        // The person is padded to five digits and the terminal number to three, inside quotes.
        QTest::newRow("padded") << qint64(42) << 7 << "A"
                                << "'00042', 1, 1, '1', '007', 'A'";
        QTest::newRow("longer person stays whole") << qint64(1234567) << 7 << "A"
                                                   << "'1234567', 1, 1, '1', '007', 'A'";
        // A four-digit terminal number keeps only its last three digits: 1234 becomes 234.
        QTest::newRow("4-digit terminal: last digits") << qint64(5) << 1234 << "A"
                                                       << "'00005', 1, 1, '1', '234', 'A'";
        // A quote in the letter is doubled so that the statement stays valid.
        QTest::newRow("letter is quoted") << qint64(5) << 1 << "x'y"
                                          << "'00005', 1, 1, '1', '001', 'x''y'";
    }
    void alanlar()
    {
        QFETCH(qint64, kisi);
        QFETCH(int, cihazNo);
        QFETCH(QString, harf);
        QFETCH(QString, beklenen);
        HareketKomutlari::Sabitler s;
        s.CihazNo = cihazNo;
        s.CihazHarf = harf;
        HareketKomutlari k(s);
        QVERIFY(k.Ekle(hareket(kisi, {2024, 3, 5, 8, 7, 9, 1, 1})));
        const QString komut = k.HepsiniAl().value(0);
        // The values run date, time, person, the two fields given to hareket, the verification,
        // terminal number and letter, followed by the fixed trailing fields.
        QVERIFY2(komut.contains("values('2024-03-05', '08:07:09', " + beklenen + ", '0', '', '1', 0)"),
                 qPrintable(komut));
    }

    // Reading the card terminals' log backups within a date window.
    void yedekPenceresi()
    {
        const int smack = m_sim.add("smack");
        // Three records already marked read, and one unread record on 2024-03-06.
        m_sim.control.seedLogs(smack, {QJsonObject{{"user", "1"}, {"time", "2024-03-04 08:00:00"}, {"read", true}},
                                       QJsonObject{{"user", "2"}, {"time", "2024-03-05 08:00:00"}, {"read", true}},
                                       QJsonObject{{"user", "3"}, {"time", "2024-03-05 18:00:00"}, {"read", true}},
                                       SimFixture::log("4", "2024-03-06 08:00:00")});
        cihazEkle(1, 4, smack, "A");
        Tmainform form(*m_datalar, false);
        form.GridListele();

        HareketIndirmeIsi is;
        // Without the backups only the unread record comes.
        calistir(form, is);
        QCOMPARE(hareketler().size(), 1);
        // The simulator's trace shows that only new records were asked for.
        QVERIFY(m_sim.control.trace(smack).contains("LOGS new"));

        QVERIFY(m_datalar->Komut("delete from cihaz_hareket"));
        YedektenOku = true;
        // A one-day window: only the two records of 2024-03-05 are expected, not those of 03-04 or
        // 03-06.
        YedekBaslangicTarihi = QDate(2024, 3, 5);
        YedekBitisTarihi = QDate(2024, 3, 5);
        calistir(form, is);
        QCOMPARE(hareketler(), (QStringList{QStringLiteral("2024-03-05|08:00:00|00002|0|0|1|1|A|1|%1")
                                                .arg(Db::scalar(db(), "select id from cihaz_liste").toInt()),
                                            QStringLiteral("2024-03-05|18:00:00|00003|0|0|1|1|A|1|%1")
                                                .arg(Db::scalar(db(), "select id from cihaz_liste").toInt())}));
        // The bar ends at its maximum when the records come from the backups.
        QCOMPARE(form.Satir(1)->DurumBar()->value(), form.Satir(1)->DurumBar()->maximum());
    }

    // A kind-1 server older than 6.2.3.8: message, that terminal is left out, the others run.
    void eskiSdk()
    {
        QbTermLinkClient::setSdkVersion(QStringLiteral("6.2.3.7"));
        const int q = m_sim.add("qbt");
        const int m = simCihaz("master", {SimFixture::log("1", "2024-03-05 08:00:00")});
        const qint64 a = cihazEkle(1, 1, q, "A");
        cihazEkle(2, 3, m, "B");
        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        const Calisma sonuc = calistir(form, is);
        // Leaving the terminal out shows a message and is not counted as an error of the run.
        QVERIFY(sonuc.hatalar.isEmpty());
        QCOMPARE(m_mesajlar, QStringList{"Qbtermlink.dll dosyasının versiyonu gerekenden daha düşük. Lütfen 6.2.3.8 "
                                         "veya daha yeni bir versiyonu yükleyin."});
        // The skipped terminal gets SiraNo -1 like a terminal that is not in the run, and the
        // trace shows it was never contacted.
        QCOMPARE(Db::scalar(db(), "select SiraNo from cihaz_liste where id=?", {a}).toInt(), -1);
        QVERIFY(m_sim.control.trace(q).isEmpty());
        // Only the master terminal's record is stored.
        QCOMPARE(hareketler().size(), 1);
    }

    // Clearing a kind-1 terminal through the slot: refused while it holds unread records.
    void hafizaTemizle()
    {
        const int q = m_sim.add("qbt");
        m_sim.control.seedLogs(
            q, {SimFixture::log("1", "2024-03-05 08:00:00"), SimFixture::log("2", "2024-03-05 09:00:00")});
        cihazEkle(1, 1, q, "A");
        Tmainform form(*m_datalar, false);
        form.GridListele();
        HareketIndirmeIsi is;
        bool ilk = true, ikinci = true;
        is.setTamamlayici([&](Tmainform &, QSqlDatabase, CihazIsListesi &liste) {
            CihazIsKaydi &s = *liste.front();
            // A new unread record arrives after the download, so the terminal is no longer fully
            // read.
            m_sim.control.seedLogs(q, {SimFixture::log("3", "2024-03-05 10:00:00")});
            // Clearing is refused while unread records remain on the terminal.
            ilk = s.HafizaTemizle(s);
            ayar.SilmeyeZorla = true;
            // With SilmeyeZorla set, clearing goes ahead anyway.
            ikinci = s.HafizaTemizle(s);
            // The completion closes the slot's connection itself after using it.
            s.BaglantiyiKapat(s);
            return AktarimSonucu{};
        });
        is.start(form);
        QTRY_VERIFY_WITH_TIMEOUT(is.poll(form), 10000);
        is.finish(form, form.datalar().Baglanti());
        QVERIFY(!ilk);
        QVERIFY(ikinci);
        // The forced clearing removed every record, the new one included.
        QCOMPARE(m_sim.terminal(q).value("logs").toArray().size(), 0);
    }
};

// A GUI main, unlike the journal tests, because the form's rows use widgets such as QProgressBar.
QTEST_MAIN(TestHareketIndirme)
#include "tst_hareketindirme.moc"
