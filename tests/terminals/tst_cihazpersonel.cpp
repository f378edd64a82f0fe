// The terminal users of the main program against simulated "Smack" terminals: users with their
// templates, cards and passwords sent and read back, the rules of what is sent, the staging list
// of a terminal's users, deleting from the terminal, a broken line, and the list's own rules
// (ticks by the personnel picker, names from the personnel cards, template texts).
#include "platform/devices/Sbxpc.h"
#include "platform/devices/TerminalLink.h"
#include "terminals/CihazPersonelDeposu.h"
#include "terminals/CihazPersonelMotoru.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace CihazPersonelDeposu;

namespace {

// A template of `boyut` numbers that differs by seed (negative numbers too).
QVector<int> sablon(int tohum, int boyut = ParmakBoyu)
{
    // Each value is (tohum*131 + i*7) % 2000 - 500. Both operands are non-negative for the seeds
    // used here, so every value falls in -500..1499. For example, tohum 1 gives -369 at i 0 and
    // -362 at i 1, while tohum 2 gives -238 at i 0, so each seed yields its own distinct template.
    QVector<int> v(boyut);
    for (int i = 0; i < boyut; ++i)
        v[i] = (tohum * 131 + i * 7) % 2000 - 500;
    return v;
}

// Joins the numbers with commas, the form the simulator's template "data" field takes and returns,
// e.g. {1,-2,3} becomes "1,-2,3"; an empty vector gives an empty string.
QString virgullu(const QVector<int> &v)
{
    QStringList l;
    for (int x : v)
        l << QString::number(x);
    return l.join(QLatin1Char(','));
}

} // namespace

// One database and one simulator serve every test function; init() empties the four tables and
// adds a fresh "smack" terminal before each one, so no test sees another's rows or terminal state.
class TestCihazPersonel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Started once in initTestCase; each test adds its own terminal to it and reaches that
    // terminal through m_port.
    SimFixture m_sim;
    // Port of the terminal init() added for the current test; cihaz(), izler() and the
    // users/templates readers all go through it.
    int m_port = 0;
    int m_yigin = 0; // users the copy-back writes at a time (0: the engine's own)

    QSqlDatabase db() const { return m_db->db(); }

    // Inserts one row into the main terminal-user list. By default the row has privilege 0,
    // password 0, IzinDurum 1 and Secim 1 (ticked); several tests pass secim 0 to leave a user out
    // of a batch.
    void kullanici(qint64 no, const QString &kart, const QString &isim, int yetki = 0, qint64 sifre = 0, int izin = 1,
                   int secim = 1)
    {
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_personel (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim) "
                         "values (?, ?, ?, ?, ?, ?, ?)",
                         {no, kart, isim, yetki, sifre, izin, secim}));
    }
    // The text is stored as UTF-8 bytes in Parmakizi; parmak is the slot and tip the kind, and the
    // tests put the face in slot 51.
    void sablonEkle(qint64 no, int parmak, int tip, const QString &metin)
    {
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values (?, ?, ?, ?)",
                         {no, parmak, tip, metin.toUtf8()}));
    }
    // Points the record at the local simulator; port -1 means the current terminal's m_port, while
    // the connection test passes 4 for serial, where the port field numbers the COM port.
    CihazKaydi cihaz(int baglantiTipi = 1, int port = -1) const
    {
        CihazKaydi c;
        c.BaglantiTipi = baglantiTipi;
        c.IpAdres = QStringLiteral("127.0.0.1");
        c.IPPort = port < 0 ? m_port : port;
        c.MakineNo = 1;
        return c;
    }
    // Runs one batch of the engine against the terminal of the test.
    CihazPersonelSonucu calistir(bool (CihazPersonelMotoru::*is)(CihazPersonelSonucu *), bool beklenen = true,
                                 const std::atomic<bool> *durdur = nullptr)
    {
        SbxpcClient k;
        CihazPersonelSonucu s;
        // If connecting fails the batch is never run and the result carries only "no connection",
        // so every count check in the caller fails visibly.
        if (!CihazPersonelMotoru::Baglan(k, cihaz())) {
            s.hata = QStringLiteral("no connection");
            return s;
        }
        CihazPersonelMotoru m(db(), k, 1);
        m.durdur = durdur;
        // Zero leaves the engine's own batch size in place; aktarimKayitlilarinUzerine and
        // hataliKullaniciYalnizKalir set this to compare batch sizes.
        if (m_yigin > 0)
            m.yigin = m_yigin;
        // Calls whichever engine member was passed in (Gonder, TamponaOku, SecilenleriAktar or
        // CihazdanSil) on this engine.
        const bool ok = (m.*is)(&s);
        // The connection is closed after every batch, so the next calistir call starts from a new
        // connection.
        k.BaglantiyiKes();
        // A mismatch only logs the answer with the error and rejected users; the tests decide by
        // the fields of the returned result.
        if (ok != beklenen)
            qWarning() << "batch answered" << ok << s.hata << s.reddedilen;
        return s;
    }
    // The terminal's users as "id name card privilege enabled password".
    QStringList cihazKullanicilari()
    {
        QStringList l;
        for (const QJsonValue &v : m_sim.users(m_port)) {
            const QJsonObject u = v.toObject();
            // The card goes through toVariant().toLongLong() so cards above 32 bits, such as
            // 5000000000, keep their value. A missing card prints 0 and a missing password prints
            // nothing, which is why "102 Ali O'Brien 3000000000 3 0 " ends in a blank.
            l << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(u.value("id").toString(), u.value("name").toString())
                     .arg(u.value("card").toVariant().toLongLong())
                     .arg(u.value("privilege").toInt())
                     .arg(u.value("enabled").toBool() ? 1 : 0)
                     .arg(u.value("password").toString());
        }
        // Sorted so the comparison does not depend on the order the simulator lists its users in.
        l.sort();
        return l;
    }
    // The terminal's templates as "user slot kind" -> data.
    QMap<QString, QString> cihazSablonlari()
    {
        // QMap keeps keys in string order, so keys() comes out as e.g. "101 0 7", "101 1 7", "101
        // 50 8", matching the expected lists.
        QMap<QString, QString> m;
        for (const QJsonValue &v : m_sim.terminal(m_port).value("templates").toArray()) {
            const QJsonObject t = v.toObject();
            m.insert(QStringLiteral("%1 %2 %3")
                         .arg(t.value("user").toString())
                         .arg(t.value("slot").toInt())
                         .arg(t.value("kind").toInt()),
                     t.value("data").toString());
        }
        return m;
    }
    QStringList izler(const QString &bas)
    {
        QStringList l;
        // Keeps the simulator's command trace in its own order, filtered by prefix such as
        // "ENABLE" or "ITEM.PUT 201 ".
        for (const QString &s : m_sim.control.trace(m_port))
            if (s.startsWith(bas))
                l << s;
        return l;
    }
    // A staging row always gets privilege 3, password 77 and IzinDurum 1; yedekler is the
    // BackupList text such as "0,1,17". Those fixed values reappear in the copy-back expectations
    // such as "801|5000000001|Yeni|3|77|1|1".
    void tampon(qint64 no, const QString &kart, const QString &isim, const QString &yedekler, int secim = 1)
    {
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_personel_tampon (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim, "
                         "BackupList) values (?, ?, ?, 3, 77, 1, ?, ?)",
                         {no, kart, isim, secim, yedekler}));
    }
    // The template rows by id as "user finger kind text", the texts of `adlar` by their name.
    QStringList sablonSatirlari(const QMap<QString, QString> &adlar)
    {
        QStringList l;
        QSqlQuery q(db());
        // On a failed query the error text becomes the only line, so the caller's comparison fails
        // and shows it.
        if (!q.exec("select PersonelID, ParmakNo, ParmakTip, Parmakizi from cihaz_parmakizi order by id"))
            return {q.lastError().text()};
        while (q.next()) {
            const QString metin = QString::fromUtf8(q.value(3).toByteArray());
            // adlar.key(metin, metin) prints the name whose text matches, or the raw text when
            // none does; e.g. a stored "ilk" prints as "ilk", while sablon(1)'s text prints as
            // "p1".
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), adlar.key(metin, metin));
        }
        return l;
    }
    // One user with one finger 0 template each on the terminal, and in the staging list.
    void aktarilacaklar(const QList<int> &nolar)
    {
        // Each number gets a terminal user, a finger-0 template of kind 7 built from its own seed,
        // and a ticked staging row named "Yeni" with BackupList "0".
        QJsonArray kullanicilar, sablonlar;
        for (int no : nolar) {
            kullanicilar.append(QJsonObject{{"id", QString::number(no)}});
            sablonlar.append(
                QJsonObject{{"user", QString::number(no)}, {"slot", 0}, {"kind", 7}, {"data", virgullu(sablon(no))}});
            tampon(no, QString::number(no), QStringLiteral("Yeni"), QStringLiteral("0"));
        }
        cihazaYukle(kullanicilar, sablonlar);
    }
    void cihazaYukle(const QJsonArray &kullanicilar, const QJsonArray &sablonlar)
    {
        QVERIFY(m_sim.control.seedUsers(m_port, kullanicilar));
        QVERIFY(m_sim.control.seedTemplates(m_port, sablonlar));
        // The trace is cleared after seeding, so izler() later sees only the commands the engine
        // sent.
        QVERIFY(m_sim.control.clearTrace(m_port));
    }

private slots:
    void initTestCase()
    {
        // The database starts from its initial form; a failure stops the whole run with the
        // database's error text.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        // The timeouts from quickTimeouts() become the defaults for every device connection in the
        // run, so the broken-line cases end without long waits.
        DeviceTimeouts::setDefaults(quickTimeouts());
    }
    void init()
    {
        // Empties the staging table and the personnel table too, since tamponSatirlari,
        // cihazdanSilme and isimleriEsitle rely on starting with none of their rows.
        for (const char *t : {"cihaz_personel", "cihaz_parmakizi", "cihaz_personel_tampon", "personel"})
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        m_sim.control.reset();
        // A new terminal per test; its port replaces m_port, so templates, users and traces of
        // earlier tests are gone.
        m_port = m_sim.add(QStringLiteral("smack"));
        m_yigin = 0;
    }

    // ---- the whole road: three users out to a terminal and back ------------------------------

    void ucKullaniciGonderilipGeriOkunur()
    {
        // Four finger texts and one face text of YuzBoyu numbers, kept to compare against what
        // comes back after the round trip.
        const QString p0 = SablonMetni(sablon(1)), p1 = SablonMetni(sablon(2)), p5 = SablonMetni(sablon(3)),
                      p9 = SablonMetni(sablon(4)), yuz = SablonMetni(sablon(5, YuzBoyu));
        kullanici(101, "5000000001", "Ayşe Yılmaz", 0, 1234, 1);
        kullanici(102, "3000000000", "Ali O'Brien", 3, 0, 0);
        kullanici(103, "", "Can", 2, 0, 1);
        // User 104 is unticked (Secim 0), so neither it nor its finger-0 template may reach the
        // terminal.
        kullanici(104, "104", "Seçilmedi", 0, 0, 1, 0);
        sablonEkle(101, 0, 0, p0);
        sablonEkle(101, 1, 0, p1);
        sablonEkle(101, 51, 51, yuz);
        sablonEkle(102, 5, 0, p5);
        sablonEkle(103, 9, 0, p9);
        sablonEkle(104, 0, 0, p0);

        CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::Gonder);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        QCOMPARE(s.reddedilen, QStringList());
        // Three ticked users, and five templates: 101 has two fingers and a face, 102 and 103 one
        // finger each.
        QCOMPARE(s.islenen, 3);
        QCOMPARE(s.sablon, 5);
        QCOMPARE(cihazKullanicilari(), (QStringList{"101 Ayşe Yılmaz 5000000001 0 1 1234",
                                                    "102 Ali O'Brien 3000000000 3 0 ", "103 Can 0 2 1 "}));
        const QMap<QString, QString> sablonlar = cihazSablonlari();
        // Fingers of kind 0 arrive as kind 7 in the same slot, and the face stored in slot 51 with
        // kind 51 arrives in slot 50 as kind 8.
        QCOMPARE(sablonlar.keys(), (QStringList{"101 0 7", "101 1 7", "101 50 8", "102 5 7", "103 9 7"}));
        QCOMPARE(sablonlar.value("101 0 7"), virgullu(sablon(1)));
        QCOMPARE(sablonlar.value("101 50 8"), virgullu(sablon(5, YuzBoyu)));
        // The terminal is locked around the batch.
        const QStringList kilit = izler("ENABLE");
        QCOMPARE(kilit.first(), QStringLiteral("ENABLE 0"));
        QCOMPARE(kilit.last(), QStringLiteral("ENABLE 1"));

        // Read back into the emptied list.
        QVERIFY(m_db->runSql("delete from cihaz_personel"));
        QVERIFY(m_db->runSql("delete from cihaz_parmakizi"));
        s = calistir(&CihazPersonelMotoru::TamponaOku);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        QCOMPARE(queryRows(db(),
                           "select PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim, BackupList, "
                           "BackupInt from cihaz_personel_tampon order by PersonelNo",
                           "|"),
                 (QStringList{"101|5000000001|Ayşe Yılmaz|0|1234|1|1|0,1,10,11,17|0",
                              "102|3000000000|Ali O'Brien|3|0|0|1|5,11|5", "103||Can|2|0|1|1|9|9"}));

        // Every staging row is ticked after reading, so all three users and all five templates are
        // copied back.
        s = calistir(&CihazPersonelMotoru::SecilenleriAktar);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        QCOMPARE(s.sablon, 5);
        QCOMPARE(queryRows(db(),
                           "select PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim from "
                           "cihaz_personel order by PersonelNo",
                           "|"),
                 (QStringList{"101|5000000001|Ayşe Yılmaz|0|1234|1|1", "102|3000000000|Ali O'Brien|3|0|0|1",
                              "103||Can|2|0|1|1"}));
        QSqlQuery q(db());
        QVERIFY(q.exec("select PersonelID, ParmakNo, ParmakTip, Parmakizi from cihaz_parmakizi order by PersonelID, "
                       "ParmakNo"));
        QStringList satirlar;
        QMap<QString, QString> geri;
        while (q.next()) {
            const QString anahtar =
                QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            satirlar << anahtar;
            geri.insert(anahtar, QString::fromUtf8(q.value(3).toByteArray()));
        }
        // Reading back reverses the mapping: terminal slot 50 kind 8 becomes slot 51 kind 51 and
        // kind-7 fingers become kind 0.
        QCOMPARE(satirlar, (QStringList{"101 0 0", "101 1 0", "101 51 51", "102 5 0", "103 9 0"}));
        // The texts compare equal to the ones first stored, so SablonMetni and the two conversions
        // give back the same text.
        QCOMPARE(geri.value("101 0 0"), p0);
        QCOMPARE(geri.value("101 1 0"), p1);
        QCOMPARE(geri.value("101 51 51"), yuz);
        QCOMPARE(geri.value("102 5 0"), p5);
        QCOMPARE(geri.value("103 9 0"), p9);
    }

    // ---- what goes to the terminal ---------------------------------------------------------

    void kartVeSifre_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<qint64>("sifre");
        QTest::addColumn<qint64>("cihazdakiKart");
        QTest::addColumn<QStringList>("kayitlar"); // backup numbers of the items put
        // The third column is the card the terminal ends up with, and the fourth lists the backup
        // numbers of the ITEM.PUT commands in order. A card of 0 or one that is not a number sends
        // no card record, while blanks around the digits are trimmed.
        QTest::newRow("card 0: no card") << "0" << qint64(0) << qint64(0) << QStringList{};
        QTest::newRow("card not a number") << "12AB" << qint64(0) << qint64(0) << QStringList{};
        QTest::newRow("card beyond signed 32 bits")
            << "2147483648" << qint64(0) << qint64(2147483648LL) << QStringList{"11"};
        QTest::newRow("card beyond 32 bits keeps its value")
            << "5000000000" << qint64(0) << qint64(5000000000LL) << QStringList{"11"};
        QTest::newRow("card with blanks") << " 4321 " << qint64(0) << qint64(4321) << QStringList{"11"};
        // A password adds records 10 and 15 after the card record 11.
        QTest::newRow("password: both records") << "77" << qint64(9) << qint64(77) << QStringList{"11", "10", "15"};
        QTest::newRow("password 0: none") << "77" << qint64(0) << qint64(77) << QStringList{"11"};
    }
    void kartVeSifre()
    {
        QFETCH(QString, kart);
        QFETCH(qint64, sifre);
        QFETCH(qint64, cihazdakiKart);
        QFETCH(QStringList, kayitlar);
        kullanici(201, kart, QStringLiteral("Deneme"), 0, sifre);
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::Gonder);
        QCOMPARE(s.islenen, 1);
        QCOMPARE(s.reddedilen, QStringList());
        QStringList konan;
        for (const QString &iz : izler("ITEM.PUT 201 "))
            konan << iz.section(QLatin1Char(' '), 2, 2);
        QCOMPARE(konan, kayitlar);
        QCOMPARE(m_sim.users(m_port).first().toObject().value("card").toVariant().toLongLong(), cihazdakiKart);
        QCOMPARE(m_sim.users(m_port).first().toObject().value("password").toString(),
                 sifre > 0 ? QString::number(sifre) : QString());
    }

    // Fingers go only with kind 0; the face by slot 51 whatever its kind; a template text that
    // is not whole is held back and named, the rest of the user still goes, and the terminal is
    // released.
    void sablonKurallari()
    {
        kullanici(301, "301", "Şablon");
        // Slot 0 kind 0 goes; slot 1 has kind 1 and is not sent; slot 2 is one number short
        // because mid(1) drops the first value; the face in slot 51 goes though its kind is 3.
        sablonEkle(301, 0, 0, SablonMetni(sablon(1)));
        sablonEkle(301, 1, 1, SablonMetni(sablon(2)));
        sablonEkle(301, 2, 0, SablonMetni(sablon(3).mid(1)));
        sablonEkle(301, 51, 3, SablonMetni(sablon(4, YuzBoyu)));
        sablonEkle(301, 3, 0, SablonMetni(sablon(6)));
        // Both rows are kind 0 in slot 3; only sablon(6), stored first, may reach the terminal.
        sablonEkle(301, 3, 0, SablonMetni(sablon(7))); // a second row of a slot: the first one goes
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::Gonder);
        QVERIFY(s.hata.isEmpty());
        // Only the short slot-2 template is named, and the message names it as "2. parmak".
        QCOMPARE(s.reddedilen.size(), 1);
        QVERIFY2(s.reddedilen.first().contains(QLatin1String("2. parmak")), qPrintable(s.reddedilen.first()));
        const QMap<QString, QString> t = cihazSablonlari();
        QCOMPARE(t.keys(), (QStringList{"301 0 7", "301 3 7", "301 50 8"}));
        QCOMPARE(t.value("301 3 7"), virgullu(sablon(6)));
        QCOMPARE(izler("ENABLE").last(), QStringLiteral("ENABLE 1"));
        // The card still reaches the terminal even though one of the user's templates was held
        // back.
        QCOMPARE(m_sim.users(m_port).first().toObject().value("card").toInt(), 301);
    }

    void durdurulanGonderim()
    {
        kullanici(401, "401", "Bir");
        kullanici(402, "402", "İki");
        // The stop flag is set before the batch starts, so no user is sent. The trace then holds
        // only the lock and its release.
        std::atomic<bool> dur{true};
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::Gonder, true, &dur);
        QVERIFY(s.durduruldu);
        QCOMPARE(s.islenen, 0);
        QCOMPARE(m_sim.users(m_port).size(), 0);
        QCOMPARE(izler("ENABLE"), (QStringList{"ENABLE 0", "ENABLE 1"}));
    }

    // ---- reading a terminal's users --------------------------------------------------------

    void tamponSatirlari_data()
    {
        QTest::addColumn<QJsonObject>("kullanici");
        // Slot 50 data uses kind 8 and YuzBoyu numbers, while any other slot uses kind 7 and
        // ParmakBoyu numbers, as the terminal keeps them.
        QTest::addColumn<QList<int>>("sablonlar"); // finger slots, 50 for the face
        QTest::addColumn<QString>("satir");        // KartNo|Sifre|IzinDurum|BackupList|BackupInt
        const QJsonObject kart{{"id", "501"}, {"name", "Kart"}, {"card", 987654}};
        const QJsonObject sifre{{"id", "501"}, {"name", "Şifre"}, {"password", "4321"}, {"enabled", false}};
        const QJsonObject yalniz{{"id", "501"}, {"name", "Yüz"}};
        // Each expected row is KartNo|Sifre|IzinDurum|BackupList|BackupInt. For example, a card
        // with fingers 0 and 1 gives "0,1,11" with BackupInt 0, and a disabled user with a
        // password only gives IzinDurum 0 and "10".
        QTest::newRow("fingers 0 and 1 and a card") << kart << QList<int>{0, 1} << "987654||1|0,1,11|0";
        QTest::newRow("password only, disabled") << sifre << QList<int>{} << "|4321|0|10|10";
        QTest::newRow("face only") << yalniz << QList<int>{50} << "||1|17|17";
        QTest::newRow("card beyond 32 bits") << QJsonObject{{"id", "501"}, {"name", "Uzun"}, {"card", 6000000000LL}}
                                             << QList<int>{} << "6000000000||1|11|11";
    }
    void tamponSatirlari()
    {
        QFETCH(QJsonObject, kullanici);
        QFETCH(QList<int>, sablonlar);
        QFETCH(QString, satir);
        QJsonArray t;
        for (int slot : sablonlar)
            t.append(QJsonObject{{"user", "501"},
                                 {"slot", slot},
                                 {"kind", slot == 50 ? 8 : 7},
                                 {"data", virgullu(sablon(slot, slot == 50 ? YuzBoyu : ParmakBoyu))}});
        cihazaYukle({kullanici}, t);
        // Rows of an earlier reading go.
        QVERIFY(m_db->runSql("insert into cihaz_personel_tampon (PersonelNo, isim) values (999, 'eski')"));
        // Reading replaces the staging table: the stale row 999 must be gone and 501 must be the
        // only row.
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::TamponaOku);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        // ifnull and if turn a missing card and a zero password into empty fields, so one expected
        // string covers every data row.
        QCOMPARE(queryRows(db(),
                           "select PersonelNo, isim, ifnull(KartNo,''), if(Sifre=0,'',Sifre), IzinDurum, BackupList, "
                           "BackupInt from cihaz_personel_tampon",
                           "|"),
                 QStringList{QStringLiteral("501|%1|").arg(kullanici.value("name").toString()) + satir});
    }

    void kopanOkuma()
    {
        cihazaYukle({QJsonObject{{"id", "601"}, {"card", 1}}, QJsonObject{{"id", "602"}, {"card", 2}},
                     QJsonObject{{"id", "603"}, {"card", 3}}},
                    {});
        // The simulator's dropAfter fault is set to 1 so the line breaks during the reading of the
        // three users.
        QVERIFY(m_sim.control.setFaults(m_port, {{"dropAfter", 1}}));
        // The batch is expected to answer false; the connection-lost error text is checked next.
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::TamponaOku, false);
        QCOMPARE(s.hata, CihazPersonelMotoru::baglantiKoptu());
        // init left the staging table empty, so a zero count shows the broken reading left no
        // partial rows.
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_personel_tampon"), QStringList{"0"});
    }

    // ---- copying staging users back into the list ------------------------------------------

    // Stored rows are rewritten in place: the user's row, the first kind-0 row of a finger, the
    // face row whatever its kind; other rows stay and new ones are added. A template read empty
    // is named and the stored one kept. Written together or one by one, the rows are the same.
    void aktarimKayitlilarinUzerine_data()
    {
        QTest::addColumn<int>("yigin");
        // With 200 every user goes in one batch, while with 1 each user is written on its own;
        // both must leave the same rows.
        QTest::newRow("together") << 200;
        QTest::newRow("one by one") << 1;
    }
    void aktarimKayitlilarinUzerine()
    {
        QFETCH(int, yigin);
        const auto tpl = [](const char *kisi, int slot, int tip, const QString &veri) {
            return QJsonObject{{"user", kisi}, {"slot", slot}, {"kind", tip}, {"data", veri}};
        };
        // 802's slot-3 data "0,0,0" is far shorter than a template, so it reads back as empty or
        // short and must be named, not stored.
        cihazaYukle({QJsonObject{{"id", "801"}}, QJsonObject{{"id", "802"}}},
                    {tpl("801", 0, 7, virgullu(sablon(1))), tpl("801", 1, 7, virgullu(sablon(2))),
                     tpl("801", 50, 8, virgullu(sablon(3, YuzBoyu))), tpl("802", 2, 7, virgullu(sablon(4))),
                     tpl("802", 3, 7, "0,0,0")});
        kullanici(801, "1", "Eski", 0, 0, 0, 0);
        // The row id is kept to check that 801's row is rewritten in place rather than deleted and
        // added again.
        const QString id801 = queryRows(db(), "select id from cihaz_personel").value(0);
        sablonEkle(801, 0, 0, "ilk");
        // Two kind-0 rows for slot 0: only the first ("ilk") may be rewritten, while "ikinci" must
        // stay as it is.
        sablonEkle(801, 0, 0, "ikinci");
        sablonEkle(801, 1, 1, "başka tür");
        sablonEkle(801, 51, 3, "eski yüz");
        // 802's stored slot-3 text must survive because its terminal copy is rejected.
        sablonEkle(802, 3, 0, "kalır");
        tampon(801, "5000000001", "Yeni", "0,1,17");
        tampon(802, QString(), "İki", "2,3,11");
        // 803 is unticked and has no terminal user; it must not appear in the main list.
        tampon(803, "803", "Seçilmedi", "0", 0);

        m_yigin = yigin;
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::SecilenleriAktar);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        QCOMPARE(s.reddedilen, QStringList{"802: 3. parmak şablonu boş ya da eksik okundu; kaydedilmedi"});
        // Two users are copied. The four templates are 801's fingers 0 and 1 and its face, plus
        // 802's finger 2; 802's slot 3 is rejected.
        QCOMPARE(s.islenen, 2);
        QCOMPARE(s.sablon, 4);
        QCOMPARE(queryRows(db(),
                           "select PersonelNo, ifnull(KartNo, '-'), isim, Yetki, Sifre, IzinDurum, Secim from "
                           "cihaz_personel order by PersonelNo",
                           "|"),
                 (QStringList{"801|5000000001|Yeni|3|77|1|1", "802|-|İki|3|77|1|1"}));
        // Same id as before the copy, so the user row was updated, not replaced.
        QCOMPARE(queryRows(db(), "select id from cihaz_personel where PersonelNo=801"), QStringList{id801});
        const QMap<QString, QString> adlar{{"p1", SablonMetni(sablon(1))},
                                           {"p2", SablonMetni(sablon(2))},
                                           {"yüz", SablonMetni(sablon(3, YuzBoyu))},
                                           {"p4", SablonMetni(sablon(4))}};
        // Rows are listed by id, so rewritten rows keep their places: "ilk" became p1 and the
        // kind-3 face row got the new face text. The two new rows come last.
        QCOMPARE(sablonSatirlari(adlar), (QStringList{"801 0 0 p1", "801 0 0 ikinci", "801 1 1 başka tür",
                                                      "801 51 3 yüz", "802 3 0 kalır", "801 1 0 p2", "802 2 0 p4"}));
    }

    // A user the database refuses (here by a trigger, once on adding a template and once on
    // rewriting one) rolls back alone and is named; the users around it are written.
    void hataliKullaniciYalnizKalir_data()
    {
        QTest::addColumn<int>("yigin");
        QTest::newRow("together") << 200;
        QTest::newRow("by two") << 2;
    }
    void hataliKullaniciYalnizKalir()
    {
        QFETCH(int, yigin);
        const QList<int> nolar{901, 902, 903, 904, 905, 906};
        for (int no : nolar)
            kullanici(no, QString::number(no), "Eski", 0, 0, 1, 0);
        // Because 905 already has a finger-0 row, its copy rewrites that row and meets the update
        // trigger, while 903 has none and meets the insert trigger.
        sablonEkle(905, 0, 0, "eski");
        aktarilacaklar(nolar);
        QVERIFY(Db::exec(db(),
                         "create trigger tst_ekleme before insert on cihaz_parmakizi for each row "
                         "if new.PersonelID = 903 then signal sqlstate '45000' set message_text = 'olmaz'; end if"));
        QVERIFY(Db::exec(db(),
                         "create trigger tst_degisiklik before update on cihaz_parmakizi for each row "
                         "if new.PersonelID = 905 then signal sqlstate '45000' set message_text = 'olmaz'; end if"));
        // The triggers are dropped when the function ends even after a failed check, so later
        // tests can still insert templates.
        const auto temizle = qScopeGuard([this] {
            m_db->runSql("drop trigger if exists tst_ekleme");
            m_db->runSql("drop trigger if exists tst_degisiklik");
        });

        // With 2, 903 shares a batch with 904 and 905 with 906, and those neighbours must still be
        // written.
        m_yigin = yigin;
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::SecilenleriAktar);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        QCOMPARE(s.islenen, 4);
        QCOMPARE(s.reddedilen.size(), 2);
        QVERIFY2(s.reddedilen.at(0).startsWith("903: kaydedilemedi") && s.reddedilen.at(0).contains("olmaz"),
                 qPrintable(s.reddedilen.at(0)));
        QVERIFY2(s.reddedilen.at(1).startsWith("905: kaydedilemedi"), qPrintable(s.reddedilen.at(1)));
        QCOMPARE(queryRows(db(), "select PersonelNo, isim, Secim from cihaz_personel order by PersonelNo", "|"),
                 (QStringList{"901|Yeni|1", "902|Yeni|1", "903|Eski|0", "904|Yeni|1", "905|Eski|0", "906|Yeni|1"}));
        QMap<QString, QString> adlar;
        for (int no : nolar)
            adlar.insert(QString::number(no), SablonMetni(sablon(no)));
        QStringList satirlar = sablonSatirlari(adlar);
        // Sorted because the query orders by id and the order of the new rows is not what is
        // checked; 903 has no row and 905 keeps "eski".
        satirlar.sort();
        QCOMPARE(satirlar, (QStringList{"901 0 0 901", "902 0 0 902", "904 0 0 904", "905 0 0 eski", "906 0 0 906"}));
    }

    // İptal or a broken line halfway: the users written so far stay whole, the terminal is
    // released after İptal.
    void yaridaKalanAktarim_data()
    {
        QTest::addColumn<bool>("hatKopar");
        QTest::newRow("İptal") << false;
        QTest::newRow("line broken") << true;
    }
    void yaridaKalanAktarim()
    {
        QFETCH(bool, hatKopar);
        aktarilacaklar({911, 912, 913, 914, 915});
        // The engine is built by hand, not through calistir, so the progress callback can break
        // the line or stop the batch mid-run.
        SbxpcClient k;
        QVERIFY(CihazPersonelMotoru::Baglan(k, cihaz()));
        CihazPersonelMotoru m(db(), k, 1);
        std::atomic<bool> dur{false};
        m.durdur = &dur;
        m.yigin = 2;
        // Calls with fewer than two users done return at once. Once two are done the callback
        // either closes the connection or sets the stop flag, so with yigin 2 the first batch is
        // complete.
        m.ilerleme = [&](qint64 yapilan, qint64) {
            if (yapilan < 2)
                return;
            if (hatKopar)
                k.BaglantiyiKes();
            else
                dur = true;
        };
        CihazPersonelSonucu s;
        // The copy answers true after İptal and false after the broken line.
        QCOMPARE(m.SecilenleriAktar(&s), !hatKopar);
        k.BaglantiyiKes();
        QCOMPARE(s.durduruldu, !hatKopar);
        QCOMPARE(s.hata, hatKopar ? CihazPersonelMotoru::baglantiKoptu() : QString());
        // In both cases only the first batch, 911 and 912, is written whole with its templates.
        QCOMPARE(s.islenen, 2);
        QCOMPARE(queryRows(db(), "select PersonelNo from cihaz_personel order by PersonelNo"),
                 (QStringList{"911", "912"}));
        QCOMPARE(queryRows(db(), "select PersonelID from cihaz_parmakizi order by PersonelID"),
                 (QStringList{"911", "912"}));
        // Only after İptal can the release be checked, since after a broken line no command
        // reaches the terminal.
        if (!hatKopar)
            QCOMPARE(izler("ENABLE").last(), QStringLiteral("ENABLE 1"));
    }

    // ---- deleting from the terminal --------------------------------------------------------

    void cihazdanSilme()
    {
        cihazaYukle(
            {QJsonObject{{"id", "701"}, {"card", 701}, {"password", "5"}}, QJsonObject{{"id", "702"}, {"card", 702}}},
            {QJsonObject{{"user", "701"}, {"slot", 0}, {"kind", 7}, {"data", virgullu(sablon(1))}},
             QJsonObject{{"user", "701"}, {"slot", 3}, {"kind", 7}, {"data", virgullu(sablon(2))}}});
        kullanici(701, "701", "Listede kalır");
        // Reading the terminal ticks both its users in the staging list.
        QVERIFY(calistir(&CihazPersonelMotoru::TamponaOku).hata.isEmpty());
        // Unticking 702 leaves 701 as the only user to delete.
        QVERIFY(m_db->runSql("update cihaz_personel_tampon set Secim=0 where PersonelNo=702"));
        QVERIFY(m_sim.control.clearTrace(m_port));
        const CihazPersonelSonucu s = calistir(&CihazPersonelMotoru::CihazdanSil);
        QVERIFY(s.hata.isEmpty());
        QCOMPARE(s.reddedilen, QStringList());
        QStringList silinen;
        for (const QString &iz : izler("ITEM.DEL"))
            silinen << iz.section(QLatin1Char(' '), 1, 2);
        // For 701, finger slots 0 and 3 go first, then the password record 10 and the card record
        // 11.
        QCOMPARE(silinen, (QStringList{"701 0", "701 3", "701 10", "701 11"}));
        // 702 has no name, hence the two blanks between id and card.
        QCOMPARE(cihazKullanicilari(), QStringList{"702  702 0 1 "});
        // Deleting from the terminal leaves both staging rows in place.
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_personel_tampon"), QStringList{"2"});
        QCOMPARE(queryRows(db(), "select PersonelNo from cihaz_personel"), QStringList{"701"});
    }

    // ---- connecting by the terminal's connection kind --------------------------------------

    void baglanti_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("anahtar"); // the endpoint the serial or USB connection takes
        QTest::addColumn<bool>("baglanir");
        QTest::newRow("network") << 1 << QString() << true;
        // Serial with port field 4 looks up endpoint "COM4" and USB looks up "USB"; both are
        // mapped to the simulator, while kind 4 has no connection.
        QTest::newRow("serial: the port field numbers the COM port") << 2 << "COM4" << true;
        QTest::newRow("usb") << 3 << "USB" << true;
        QTest::newRow("unknown kind") << 4 << QString() << false;
    }
    void baglanti()
    {
        QFETCH(int, tip);
        QFETCH(QString, anahtar);
        QFETCH(bool, baglanir);
        // Cleared before and after, so a mapping from one row cannot make another row connect.
        DeviceEndpoints::clear();
        if (!anahtar.isEmpty())
            DeviceEndpoints::setMapping(anahtar, QStringLiteral("127.0.0.1"), m_port);
        SbxpcClient k;
        // Only serial passes 4 as the port, the COM number; the others use the terminal's own
        // port.
        QCOMPARE(CihazPersonelMotoru::Baglan(k, cihaz(tip, tip == 2 ? 4 : -1)), baglanir);
        k.BaglantiyiKes();
        DeviceEndpoints::clear();
    }

    // ---- the list's own rules --------------------------------------------------------------

    void personelSecimi_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QStringList>("secili");
        QTest::newRow("two numbers") << "1001,1003" << QStringList{"1001", "1003"};
        // An empty list unticks all three users, and a part that is no number is skipped while the
        // rest still count.
        QTest::newRow("empty choice clears every tick") << "" << QStringList{};
        QTest::newRow("a part that is no number") << "x,1002" << QStringList{"1002"};
    }
    void personelSecimi()
    {
        QFETCH(QString, liste);
        QFETCH(QStringList, secili);
        // The starting ticks 1, 0, 1 differ from every expected result, so the check shows ticks
        // being replaced, not added to.
        kullanici(1001, "1001", "A", 0, 0, 1, 1);
        kullanici(1002, "1002", "B", 0, 0, 1, 0);
        kullanici(1003, "1003", "C", 0, 0, 1, 1);
        QString hata;
        QVERIFY2(NumaralariSec(db(), NumaraListesi(liste), &hata), qPrintable(hata));
        QCOMPARE(queryRows(db(), "select PersonelNo from cihaz_personel where Secim=1 order by PersonelNo"), secili);
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_personel where Secim=0"),
                 QStringList{QString::number(3 - secili.size())});
    }

    void secimMenusu_data()
    {
        QTest::addColumn<int>("secim");
        QTest::addColumn<QString>("sonuc"); // Secim of the rows that held 0, 1 and 2
        QTest::newRow("all") << int(CihazDeposu::Secim::Tumu) << "1 1 1";
        QTest::newRow("none") << int(CihazDeposu::Secim::Hicbiri) << "0 0 0";
        // The opposite choice turns 0 into 1, 1 into 0, and, as this row expects, 2 into 1.
        QTest::newRow("the others: 2 becomes 1") << int(CihazDeposu::Secim::Tersi) << "1 0 1";
    }
    void secimMenusu()
    {
        QFETCH(int, secim);
        QFETCH(QString, sonuc);
        // The same three rows and the same choice are applied to the main list and the staging
        // list in turn.
        for (const Liste liste : {Liste::Personel, Liste::Tampon}) {
            const QString tablo = liste == Liste::Personel ? "cihaz_personel" : "cihaz_personel_tampon";
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(tablo)));
            QVERIFY(m_db->runSql(
                QStringLiteral("insert into %1 (PersonelNo, Secim) values (1, 0), (2, 1), (3, 2)").arg(tablo)));
            QVERIFY(SecimAyarla(db(), liste, CihazDeposu::Secim(secim)));
            QCOMPARE(queryRows(db(), QStringLiteral("select Secim from %1 order by PersonelNo").arg(tablo)).join(' '),
                     sonuc);
        }
    }

    void isimleriEsitle()
    {
        // Given names and surnames have blanks around them, one given name is empty, one card is
        // not a number, one person has no terminal user and one card is 0.
        QVERIFY(m_db->runSql("insert into personel (KartNo, Adi, Soyadi) values ('1001', ' Ayşe ', 'Yılmaz '), "
                             "('1002', '', 'O''Brien'), ('abc', 'Kart', 'Yok'), ('1003', 'Cihazda', 'Yok'), "
                             "('0', 'Sıfır', 'Kart')"));
        kullanici(1001, "1001", "eski");
        kullanici(1002, "1002", "eski");
        kullanici(1004, "1004", "Kişisi yok");
        // User 0 must keep "sıfır" even though a personnel card '0' exists.
        kullanici(0, "0", "sıfır");
        int degisen = -1;
        QString hata;
        QVERIFY2(IsimleriEsitle(db(), &degisen, &hata), qPrintable(hata));
        // Only 1001 and 1002 change, to trimmed "Ayşe Yılmaz" and to "O'Brien" without a leading
        // blank; 1004 has no personnel card and keeps its name.
        QCOMPARE(degisen, 2);
        QCOMPARE(queryRows(db(), "select PersonelNo, isim from cihaz_personel order by PersonelNo", "|"),
                 (QStringList{"0|sıfır", "1001|Ayşe Yılmaz", "1002|O'Brien", "1004|Kişisi yok"}));
        // A second run finds nothing to change, so the count is 0; the error pointer is left out
        // here.
        QVERIFY(IsimleriEsitle(db(), &degisen));
        QCOMPARE(degisen, 0);
    }

    void sablonMetni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("boyut");
        QTest::addColumn<bool>("kabul");
        QTest::addColumn<QList<int>>("dizi");
        // Lines may end in CR LF or plain LF, the last line may be unended, and a line that is no
        // number counts as 0. The number of lines must equal boyut exactly: one short, one over or
        // empty text fails.
        QTest::newRow("lines ended by CR LF") << "1\r\n-2\r\n3\r\n" << 3 << true << QList<int>{1, -2, 3};
        QTest::newRow("last line unended") << "1\n2\n3" << 3 << true << QList<int>{1, 2, 3};
        QTest::newRow("a line that is no number is 0") << "1\nx\n3\n" << 3 << true << QList<int>{1, 0, 3};
        QTest::newRow("one line short") << "1\n2\n" << 3 << false << QList<int>{};
        QTest::newRow("one line over") << "1\n2\n3\n4\n" << 3 << false << QList<int>{};
        QTest::newRow("empty") << "" << 3 << false << QList<int>{};
    }
    void sablonMetni()
    {
        QFETCH(QString, metin);
        QFETCH(int, boyut);
        QFETCH(bool, kabul);
        QFETCH(QList<int>, dizi);
        QVector<int> d;
        // An accepted text must give the expected numbers, and turning them back into text with
        // SablonMetni must parse to the same numbers.
        QCOMPARE(SablonDizisi(metin, boyut, &d), kabul);
        if (kabul) {
            QCOMPARE(QList<int>(d.begin(), d.end()), dizi);
            QVector<int> geri;
            QVERIFY(SablonDizisi(SablonMetni(d), boyut, &geri));
            QCOMPARE(geri, d);
        }
    }
};

// QTEST_MAIN builds main from the private slots; the moc include follows because Q_OBJECT is
// declared in this .cpp.
QTEST_MAIN(TestCihazPersonel)
#include "tst_cihazpersonel.moc"
