/*
 * Runs the personnel transfer jobs end to end against simulated terminals. Each test adds
 * simulator terminals, writes matching rows to cihaz_liste through cihazEkle, and builds a
 * PersonelIsGirdisi of persons and templates. It then runs that input through CihazSecimMotoru,
 * either directly with calistir or through the TCihazSecimForm window. Results are checked three
 * ways: the simulator's JSON state (users, templates, messages), what CihazPersonelMotoru reads
 * back, and the BaglantiDurum|TransferDurum pair stored on each terminal row. init clears the
 * terminal list, the simulator and the message log before every test, so no state carries over
 * from one test to the next.
 */
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/Screens.h"
#include "tests/transfer/PersonelIsiTest.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/CihazPersonelMotoru.h"
#include "transfer/CihazSecimMotoru.h"
#include "transfer/CihazSecimUnit.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace rl;
using personelisi::simCihazi;

namespace {

// A name with every quote character SQL and a command line care about, and one in Turkish.
QString isim(int i)
{
    // Every tenth index (0, 10, 20 and so on) gets the quoted name, so isim(10) gives the quoted
    // form ending in `10` \; which gonder_ikiCihazaParalel expects for PersonelNo 1011. Every
    // other index gets the Turkish name with the index.
    return i % 10 == 0 ? QStringLiteral("O'Brien \"Kara\" `%1` \\;").arg(i) : QStringLiteral("Şükrü Öztürk %1").arg(i);
}

QString sablon(int kisi, int parmak)
{
    // The template is a prefix naming person and slot, followed by 40 copies of a letter chosen by
    // slot: sablon(199, 1) is "T199-1-" followed by 40 'B's. Each person and finger gets a
    // distinct text, so any mix-up shows in a comparison.
    return QStringLiteral("T%1-%2-").arg(kisi).arg(parmak) + QString(40, QLatin1Char(char('A' + parmak)));
}

// n persons numbered from 1001 with cards, some with passwords, banned ones and groups, each
// with two fingers (slots 0 and 1) of the kind.
PersonelIsGirdisi kisiler(int n, int parmakTipi)
{
    PersonelIsGirdisi g;
    // The fields cycle with i. For i=0: password "1000", Yetki 0, disabled (0 % 5 == 0), group 1.
    // For i=1: password "0", Yetki 1, enabled, group 2.
    for (int i = 0; i < n; ++i) {
        PersonelIsKaydi k;
        k.PersonelNo = 1001 + i;
        k.KartNo = 700000 + i;
        k.setIsim(isim(i));
        k.setSifre(i % 3 == 0 ? QString::number(1000 + i) : QStringLiteral("0"));
        k.Yetki = i % 4;
        k.Etkin = i % 5 != 0;
        k.GrupNo = 1 + i % 3;
        // PersonelEkle returns the position where the person was stored, and both templates are
        // attached to that position; okununcaAyni later follows them back through SablonIndex.
        const int index = g.PersonelEkle(k);
        for (int p = 0; p < 2; ++p)
            g.SablonEkle(index, {k.PersonelNo, quint8(p), sablon(i, p), 0, quint8(parmakTipi)});
    }
    return g;
}

// Summarises the templates a simulated terminal holds for one user id as sorted "slot:kind" pairs
// joined by commas, for example "1:2,50:3". A user with none gives an empty string. Sorting makes
// the result independent of the terminal's storage order.
QString sablonlar(const QJsonObject &terminal, const QString &kullanici)
{
    QStringList s;
    for (const QJsonValue &v : terminal.value("templates").toArray()) {
        const QJsonObject t = v.toObject();
        if (t.value("user").toString() == kullanici)
            s << QStringLiteral("%1:%2").arg(t.value("slot").toInt()).arg(t.value("kind").toInt());
    }
    s.sort();
    return s.join(QLatin1Char(','));
}

// Collects the terminal's user ids as strings, sorted, so comparisons do not depend on the order
// the simulator keeps them in.
QStringList kullaniciNumaralari(const QJsonObject &terminal)
{
    QStringList s;
    for (const QJsonValue &v : terminal.value("users").toArray())
        s << v.toObject().value("id").toString();
    s.sort();
    return s;
}

} // namespace

// The personnel jobs against simulated terminals: sending users with cards and templates,
// deleting them, binding a message to them, and what the terminal list shows of the run.
class TestPersonelIsi : public QObject, RosterlinkSimTest
{
    Q_OBJECT

    qint64 cihazEkle(int no, int tip, int port, int baglan = 1, int baglantiTipi = 1)
    {
        // Inserts a terminal row bound to the simulator port and returns its id. baglan defaults
        // to 1 (ticked), and the tests pass 0 for a terminal the job must leave alone.
        // baglantiTipi 9 is the connection kind that baglanamayanlar expects to end unconnected.
        return personelisi::cihazSatiri(db(), no, tip, port, baglan, baglantiTipi);
    }

    // Runs the job on the ticked terminals to its end, as the window's timer does.
    bool calistir(CihazSecimMotoru &m, int mod, PersonelIsGirdisi g)
    {
        // The input moves into a shared_ptr handed to the engine for the run. A false from Baslat
        // means the job never started, so the test fails without polling.
        if (!m.Baslat(mod, std::make_shared<PersonelIsGirdisi>(std::move(g))))
            return false;
        QElapsedTimer t;
        t.start();
        // Polls every 10 ms so the Qt event loop keeps running. After 60 s the run counts as hung
        // and false is returned, so the test does not block forever.
        while (!m.Denetle()) {
            if (t.elapsed() > 60000)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    QString durum(qint64 id)
    {
        // Returns both states as "connection|percent": "1|100" for connected and fully sent, "2|0"
        // for not connected at zero.
        return Db::scalar(db(), "select concat(BaglantiDurum, '|', TransferDurum) from cihaz_liste where id=?", {id})
            .toString();
    }

    // What the reading side finds on the terminal equals what was sent: every user with its
    // fields, and its two fingers.
    void okununcaAyni(int tip, int port, const PersonelIsGirdisi &g)
    {
        CihazPersonelMotoru m;
        QString hata;
        // Reads with a fresh CihazPersonelMotoru connected to the simulator port, independent of
        // the engine that did the sending.
        QVERIFY2(m.Baglan(tip, simCihazi(tip, port), &hata), qPrintable(hata));
        QList<TamponKaydi> okunan;
        QVERIFY(m.KullanicilariOku(&okunan, nullptr, {}, nullptr, &hata));
        QCOMPARE(okunan.size(), qsizetype(g.Personeller.size()));
        // Users may come back in any order. Sorting by numeric PersonelNo lines them up with
        // g.Personeller, which kisiler fills in ascending numbers from 1001.
        std::sort(okunan.begin(), okunan.end(), [](const TamponKaydi &a, const TamponKaydi &b) {
            return a.PersonelNo.toLongLong() < b.PersonelNo.toLongLong();
        });
        AktarimSecenekleri secenek;
        OkunanSablonlar s;
        for (int i = 0; i < okunan.size(); ++i) {
            const PersonelIsKaydi &p = g.Personeller[size_t(i)];
            const TamponKaydi &t = okunan[i];
            QCOMPARE(t.PersonelNo, QString::number(p.PersonelNo));
            QCOMPARE(t.Isim, p.Isim);
            QCOMPARE(t.KartNo, QString::number(p.KartNo));
            QCOMPARE(t.Sifre, p.Sifre);
            QCOMPARE(t.Yetki, p.Yetki);
            // Enabled persons must come back with IzinDurum 1 and disabled ones with 2.
            QCOMPARE(t.IzinDurum, p.Etkin ? 1 : 2);
            QCOMPARE(t.GrupNo, p.GrupNo);
            m.SablonlariOku(t, secenek, &s);
            QCOMPARE(s.OkunanParmak(), 2);
            for (int k = 0; k < 2; ++k) {
                // Each finger read back is compared with the template that the person's
                // SablonIndex entry points to in g.Sablonlar. Kind 2 matches the parmakTipi every
                // caller passes to kisiler.
                QCOMPARE(s.Parmak[size_t(k)], g.Sablonlar[size_t(p.SablonIndex[size_t(k)])].Parmakizi);
                QCOMPARE(s.Tip[size_t(k)], 2);
            }
        }
    }

private slots:
    void initTestCase()
    {
        // kur returns an empty string on success and otherwise the reason, which becomes the
        // failure message.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    void init()
    {
        // Clearing rows, simulator and messages before each test keeps port bindings and status
        // values from one test out of the next.
        QVERIFY(m_datalar->Komut("delete from cihaz_liste"));
        QVERIFY(m_sim.control.reset());
        m_mesajlar.clear();
    }

    // 200 persons with cards and two fingers each go to two terminals at once and read back
    // the same from both; names with quotes reach the terminal and the database intact.
    void gonder_ikiCihazaParalel()
    {
        const int a = m_sim.add("qbt"), b = m_sim.add("qbt");
        const qint64 ia = cihazEkle(1, 1, a), ib = cihazEkle(2, 1, b);
        const PersonelIsGirdisi g = kisiler(200, 2);
        CihazSecimMotoru motor(db());
        // Both rows are ticked, so a single run sends to both terminals in parallel.
        QVERIFY(calistir(motor, PersonelGonder, g));
        QCOMPARE(durum(ia), QStringLiteral("1|100"));
        QCOMPARE(durum(ib), QStringLiteral("1|100"));
        okununcaAyni(1, a, g);
        okununcaAyni(1, b, g);

        // Read into the database: the quoted names are stored as they are.
        CihazPersonelMotoru m;
        QVERIFY(m.Baglan(1, simCihazi(1, a)));
        QString hata;
        // TamponaOku fills the buffer from terminal a. IsaretliKayitlar then picks the marked
        // buffer rows, and Aktar moves them into cihaz_personel and cihaz_parmakizi.
        QVERIFY2(m.TamponaOku(db(), nullptr, {}, nullptr, &hata), qPrintable(hata));
        QList<TamponKaydi> secilen;
        QVERIFY(CihazPersonelDeposu(db()).IsaretliKayitlar(&secilen));
        QVERIFY2(m.Aktar(db(), secilen, AktarimSecenekleri(), false, {}, nullptr, &hata), qPrintable(hata));
        // PersonelNo 1011 is index 10, the first quoted name after index 0.
        QCOMPARE(Db::scalar(db(), "select isim from cihaz_personel where PersonelNo=1011").toString(), isim(10));
        // 200 persons times two fingers, all of kind 2, gives 400 rows.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_parmakizi where ParmakTip=2").toInt(), 400);
        // PersonelNo 1200 is index 199, so its slot 1 row must equal sablon(199, 1).
        QCOMPARE(Db::scalar(db(),
                            "select f.Parmakizi from cihaz_parmakizi f join cihaz_personel p on p.id=f.PersonelID "
                            "where p.PersonelNo=1200 and f.ParmakNo=1")
                     .toString(),
                 sablon(199, 1));
    }

    // Only the fingers of the terminal's own algorithm go, and only while its status items
    // let templates in (7 fingers, 22 the face, each 1..100000).
    void gonder_sablonTuruVeKapilar_data()
    {
        QTest::addColumn<int>("algoritma");
        QTest::addColumn<bool>("metinKimlik");
        QTest::addColumn<int>("parmakKapisi");
        QTest::addColumn<int>("yuzKapisi");
        QTest::addColumn<QString>("beklenen");
        // beklenen is what sablonlar returns for user 42. With algorithm 10 the kind-2 finger at
        // slot 1 goes; with algorithm 9 the kind-1 finger at slot 0 goes. The slot 50 face
        // template of kind 3 goes while its gate is in range. Gates of 0 and 100001 each drop
        // their class, while 100000 is still accepted.
        QTest::newRow("algorithm 10, numeric ids") << 10 << false << 3000 << 3000 << "1:2,50:3";
        QTest::newRow("algorithm 10, text ids") << 10 << true << 3000 << 3000 << "1:2,50:3";
        QTest::newRow("algorithm 9, numeric ids") << 9 << false << 3000 << 3000 << "0:1,50:3";
        QTest::newRow("algorithm 9, text ids") << 9 << true << 3000 << 3000 << "0:1,50:3";
        QTest::newRow("finger gate 0") << 10 << false << 0 << 3000 << "50:3";
        QTest::newRow("finger gate above 100000") << 10 << false << 100001 << 3000 << "50:3";
        QTest::newRow("face gate 0") << 10 << false << 3000 << 0 << "1:2";
        QTest::newRow("face gate 100000") << 10 << false << 3000 << 100000 << "1:2,50:3";
    }
    void gonder_sablonTuruVeKapilar()
    {
        QFETCH(int, algoritma);
        QFETCH(bool, metinKimlik);
        QFETCH(int, parmakKapisi);
        QFETCH(int, yuzKapisi);
        QFETCH(QString, beklenen);
        // Each row's simulator gets its algorithm, id format and the two status items.
        const int port = m_sim.add("qbt", {{"algorithm", algoritma},
                                           {"textIds", metinKimlik},
                                           {"status", QJsonObject{{"7", parmakKapisi}, {"22", yuzKapisi}}}});
        cihazEkle(1, 1, port);
        PersonelIsGirdisi g;
        PersonelIsKaydi k;
        k.PersonelNo = 42;
        k.setIsim("Ayşe");
        g.PersonelEkle(k);
        g.SablonEkle(0, {42, 0, "dokuzluk parmak sablonu", 0, 1});
        g.SablonEkle(0, {42, 1, "onluk parmak sablonu", 0, 2});
        g.SablonEkle(0, {42, 50, "yuz sablonu", 0, 3});
        // k is reused with only the number changed, so 43 keeps the name but has no templates.
        k.PersonelNo = 43; // no templates: the user alone
        g.PersonelEkle(k);
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, PersonelGonder, g));
        const QJsonObject t = m_sim.terminal(port);
        QCOMPARE(sablonlar(t, "42"), beklenen);
        // User 43 must still be created even though it carries no templates.
        QCOMPARE(kullaniciNumaralari(t), QStringList({"42", "43"}));
        QCOMPARE(sablonlar(t, "43"), QString());
    }

    // FP_CLOCK: fingers as 355 numbers (missing lines sent as zeros), the card and the
    // password as records of their own; a finger of another kind is not sent.
    void gonder_saat()
    {
        const int port = m_sim.add("timmy");
        cihazEkle(1, 6, port);
        PersonelIsGirdisi g;
        PersonelIsKaydi k;
        k.PersonelNo = 5;
        k.KartNo = 777;
        k.setIsim("Can O'Neil");
        k.setSifre("4321");
        g.PersonelEkle(k);
        // The slot 3 template has CRLF-separated lines, and the "x" line must come back as 0. The
        // kind-2 template at slot 4 must not reach this terminal.
        g.SablonEkle(0, {5, 3, "11\r\n-2\r\nx\r\n7", 0, 6});
        g.SablonEkle(0, {5, 4, "onluk", 0, 2});
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, PersonelGonder, g));

        CihazPersonelMotoru m;
        QVERIFY(m.Baglan(6, simCihazi(6, port)));
        QList<TamponKaydi> okunan;
        QVERIFY(m.KullanicilariOku(&okunan, nullptr, {}, nullptr));
        QCOMPARE(okunan.size(), 1);
        QCOMPARE(okunan[0].PersonelNo, QStringLiteral("5"));
        QCOMPARE(okunan[0].Isim, QStringLiteral("Can O'Neil"));
        QCOMPARE(okunan[0].KartNo, QStringLiteral("777"));
        QCOMPARE(okunan[0].Sifre, QStringLiteral("4321"));
        // BackupList "3" shows that only slot 3 holds a finger on the terminal, so the slot 4
        // template was not sent.
        QCOMPARE(okunan[0].BackupList, QStringLiteral("3"));
        OkunanSablonlar s;
        m.SablonlariOku(okunan[0], AktarimSecenekleri(), &s);
        QVERIFY(s.Okundu[3]);
        QCOMPARE(s.Tip[3], 6);
        QString beklenen = QStringLiteral("11\r\n-2\r\n0\r\n7\r\n");
        for (int i = 4; i < 355; ++i)
            beklenen += QStringLiteral("0\r\n");
        QCOMPARE(s.Parmak[3], beklenen);
    }

    // Three persons go to a Master terminal. The simulator's user list is checked for the first
    // name and the third card (700000 + 2).
    void gonder_master()
    {
        const int port = m_sim.add("master");
        cihazEkle(1, 3, port);
        PersonelIsGirdisi g = kisiler(3, 2);
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, PersonelGonder, g));
        const QJsonArray kullanicilar = m_sim.users(port);
        QCOMPARE(kullanicilar.size(), 3);
        QCOMPARE(kullanicilar[0].toObject().value("name").toString(), isim(0));
        QCOMPARE(kullanicilar[2].toObject().value("card").toInt(), 700002);
    }

    // Deleting goes to the ticked terminal only, by user number, by card on Master terminals.
    void sil_birCihazdan_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("metinKimlik");
        QTest::newRow("qbtermlink, numeric ids") << "qbt" << 1 << false;
        QTest::newRow("qbtermlink, text ids") << "qbt" << 1 << true;
        QTest::newRow("Master, by card") << "master" << 3 << false;
        QTest::newRow("FP_CLOCK") << "timmy" << 6 << false;
    }
    void sil_birCihazdan()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, metinKimlik);
        const QJsonArray kullanicilar{
            QJsonObject{{"id", "1"}, {"name", "Bir"}, {"card", 501}, {"password", "11"}},
            QJsonObject{{"id", "2"}, {"name", "İki"}, {"card", 502}, {"password", "22"}},
            QJsonObject{{"id", "3"}, {"name", "Üç"}, {"card", 503}, {"password", "33"}},
        };
        // Two identical terminals hold users 1 to 3. Only secili is ticked; diger is added with
        // baglan 0 and must keep all three.
        const int secili = m_sim.add(tur, {{"textIds", metinKimlik}, {"users", kullanicilar}});
        const int diger = m_sim.add(tur, {{"textIds", metinKimlik}, {"users", kullanicilar}});
        cihazEkle(1, tip, secili, 1);
        cihazEkle(2, tip, diger, 0);
        PersonelIsGirdisi g;
        // Persons 1 and 3 carry cards 501 and 503, matching the simulator's users. Deleting by
        // number or by card therefore removes the same two and leaves "2".
        for (int no : {1, 3}) {
            PersonelIsKaydi k;
            k.PersonelNo = no;
            k.KartNo = 500 + no;
            g.PersonelEkle(k);
        }
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, PersonelSil, g));
        QCOMPARE(kullaniciNumaralari(m_sim.terminal(secili)), QStringList({"2"}));
        QCOMPARE(kullaniciNumaralari(m_sim.terminal(diger)), QStringList({"1", "2", "3"}));
    }

    // A message goes into the first free slot, or one whose message has expired, and is bound
    // to every person; with every slot still active it is not written and the persons are
    // bound to -1.
    void mesaj_kullaniciyaBagli_data()
    {
        // simdi keeps a 60-minute message active. eski lies three hours back, so a 60-minute
        // message started then has expired.
        const QString simdi = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        const QString eski = QDateTime::currentDateTime().addSecs(-3 * 3600).toString("yyyy-MM-dd HH:mm:ss");
        QTest::addColumn<QJsonArray>("mesajlar");
        QTest::addColumn<int>("yer");
        // yer is the slot the message must land in and the value both users get bound to; -1 means
        // it is not written.
        QTest::newRow("empty terminal") << QJsonArray() << 0;
        QJsonArray iki{QJsonObject{{"index", 0}, {"tag", 254}, {"minutes", 60}, {"start", simdi}, {"content", "a"}},
                       QJsonObject{{"index", 1}, {"tag", 254}, {"minutes", 60}, {"start", eski}, {"content", "b"}}};
        // Slot 0 is active and slot 1 has expired, so the new message takes slot 1.
        QTest::newRow("an expired message's slot") << iki << 1;
        QJsonArray dolu;
        // Fills slots 0 through 1000, 1001 messages in all, each started now for 60 minutes, so
        // the row expects no slot to be free.
        for (int i = 0; i <= 1000; ++i)
            dolu.append(QJsonObject{{"index", i}, {"tag", 254}, {"minutes", 60}, {"start", simdi}, {"content", "x"}});
        QTest::newRow("every slot active") << dolu << -1;
    }
    void mesaj_kullaniciyaBagli()
    {
        QFETCH(QJsonArray, mesajlar);
        QFETCH(int, yer);
        const int port = m_sim.add("qbt", {{"messages", mesajlar}});
        cihazEkle(1, 1, port);
        PersonelIsGirdisi g;
        // These numbers become PersonelNo values, and the test looks them up as keys in the
        // terminal's userMessages.
        for (qint64 kart : {700001, 700002}) {
            PersonelIsKaydi k;
            k.PersonelNo = kart;
            g.PersonelEkle(k);
        }
        // The quotes in the text must survive intact, since the written message is found by
        // comparing its content.
        g.Mesaj.Metin = QStringLiteral("Toplantı 'saat' \"15:00\"");
        g.Mesaj.Baslangic = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        g.Mesaj.AktifDakika = 90;
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, MesajGonder, g));
        const QJsonObject t = m_sim.terminal(port);
        const QJsonObject bagli = t.value("userMessages").toObject();
        QCOMPARE(bagli.value("700001").toInt(), yer);
        QCOMPARE(bagli.value("700002").toInt(), yer);
        bool yazildi = false;
        for (const QJsonValue &v : t.value("messages").toArray()) {
            const QJsonObject m = v.toObject();
            if (m.value("content").toString() == g.Mesaj.Metin) {
                yazildi = true;
                QCOMPARE(m.value("index").toInt(), yer);
                QCOMPARE(m.value("minutes").toInt(), 90);
                QCOMPARE(m.value("start").toString(), g.Mesaj.Baslangic);
            }
        }
        // A message with this text must exist exactly when a slot was expected; with yer -1 none
        // may be written.
        QCOMPARE(yazildi, yer >= 0);
    }

    // A terminal that does not answer, a kind without personnel jobs and a connection kind
    // that cannot be reached all end as not connected at 0 %; the others go on.
    void baglanamayanlar()
    {
        const int iyi = m_sim.add("qbt");
        const int reddeden = m_sim.add("qbt");
        // refuseConnect makes the second simulator turn away connections.
        QVERIFY(m_sim.control.setFaults(reddeden, {{"refuseConnect", true}}));
        const qint64 a = cihazEkle(1, 1, iyi);
        const qint64 b = cihazEkle(2, 1, reddeden);
        // c points at the working simulator but with tip 2, a kind without personnel jobs. d uses
        // connection kind 9.
        const qint64 c = cihazEkle(3, 2, iyi);
        const qint64 d = cihazEkle(4, 1, iyi, 1, 9);
        CihazSecimMotoru motor(db());
        QVERIFY(calistir(motor, PersonelGonder, kisiler(4, 2)));
        QCOMPARE(durum(a), QStringLiteral("1|100"));
        QCOMPARE(durum(b), QStringLiteral("2|0"));
        QCOMPARE(durum(c), QStringLiteral("2|0"));
        QCOMPARE(durum(d), QStringLiteral("2|0"));
        // Four users are on iyi, as sent through a; c and d point at the same port but must still
        // end at "2|0".
        QCOMPARE(m_sim.users(iyi).size(), 4);
    }

    // Cancelled, a terminal keeps the persons handled so far and shows their percentage.
    void iptal_islenenlerKalir()
    {
        const int port = m_sim.add("qbt");
        // A 2 ms delay slows the run enough to cancel it partway through.
        QVERIFY(m_sim.control.setFaults(port, {{"delayMs", 2}}));
        const qint64 id = cihazEkle(1, 1, port);
        CihazSecimMotoru motor(db());
        QVERIFY(motor.Baslat(PersonelGonder, std::make_shared<PersonelIsGirdisi>(kisiler(200, 2))));
        // Cancels only after the first slot reports at least 5, so some persons are already on the
        // terminal.
        QTRY_VERIFY_WITH_TIMEOUT(motor.Slotlar()[0]->Ilerleme.load() >= 5, 20000);
        motor.Iptal();
        QTRY_VERIFY_WITH_TIMEOUT(motor.Denetle(), 20000);
        const int gonderilen = int(m_sim.users(port).size());
        QVERIFY(gonderilen < 200);
        // The expected percent is Yuzde for the last handled index, which is gonderilen - 1 out of
        // 200.
        QCOMPARE(durum(id), QStringLiteral("1|%1").arg(CihazSecimMotoru::Yuzde(gonderilen - 1, 200)));
    }

    // The window runs the job: İptal while it goes, the progress and state in the grid, idle
    // again at the end.
    void pencere_gonderir()
    {
        const int a = m_sim.add("qbt"), b = m_sim.add("qbt");
        cihazEkle(1, 1, a);
        cihazEkle(2, 1, b);
        // The third row shares simulator b but is unticked, so it stays at BaglantiDurum 0 and
        // nothing is sent for it.
        cihazEkle(3, 1, b, 0);
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        f.setGirdi(kisiler(20, 2));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy bitti(&f, &TCihazSecimForm::calismaBitti);
        f.TamamButon->click();
        QVERIFY(f.Calisiyor());
        QVERIFY(!f.TamamButon->isEnabled());
        // Checks through the grid's proxy whether row 0's baglan column is checkable. It is not
        // during a run and becomes checkable again afterwards.
        const auto isaretlenir = [&f] {
            const QModelIndex i = f.CihazGrid->proxy()->index(0, f.CihazGrid->sourceColumn("baglan"));
            return bool(f.CihazGrid->proxy()->flags(i) & Qt::ItemIsUserCheckable);
        };
        QVERIFY(!isaretlenir()); // the ticks stay as the run took them
        QCOMPARE(f.IptalButon->text(), QStringLiteral("İptal"));
        QVERIFY(bitti.wait(30000));
        QCOMPARE(f.IptalButon->text(), QStringLiteral("Kapat"));
        QVERIFY(f.TamamButon->isEnabled());
        QVERIFY(isaretlenir());
        // The two ticked rows end at 100 % and connected, with SiraNo equal to their row index.
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(f.CihazTable.value(r, "TransferDurum").toInt(), 100);
            QCOMPARE(f.CihazTable.value(r, "BaglantiDurum").toInt(), 1);
            QCOMPARE(f.CihazTable.value(r, "SiraNo").toInt(), r);
        }
        QCOMPARE(f.CihazTable.value(2, "BaglantiDurum").toInt(), 0);
        QCOMPARE(m_sim.users(a).size(), 20);
        saveScreenshot(&f);
        // After the run the button reads Kapat and closes the window as rejected.
        f.IptalButon->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(f.Girdi() == nullptr); // the job input goes with the window
    }

    void pencere_iptal()
    {
        const int port = m_sim.add("qbt");
        // A 5 ms delay keeps the 200-person run going long enough for reject to land mid-run.
        QVERIFY(m_sim.control.setFaults(port, {{"delayMs", 5}}));
        cihazEkle(1, 1, port);
        TCihazSecimForm f(*m_datalar);
        f.setIslemTipi(PersonelGonder);
        f.setGirdi(kisiler(200, 2));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy bitti(&f, &TCihazSecimForm::calismaBitti);
        f.TamamButon->click();
        f.reject(); // Escape during a run cancels and keeps the window
        QVERIFY(f.isVisible());
        // IptalButon stays disabled while the cancellation winds down and is enabled again only
        // after calismaBitti.
        QVERIFY(!f.IptalButon->isEnabled());
        QVERIFY(bitti.wait(30000));
        QVERIFY(m_sim.users(port).size() < 200);
        QVERIFY(f.IptalButon->isEnabled());
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, calling init
// before every one.
QTEST_MAIN(TestPersonelIsi)
#include "tst_personelisi.moc"
