/*
 * Checks the copying of terminal users and their templates into the database, run against a
 * simulated terminal and a test database. Each test starts with empty tables and a reset
 * simulator. Repository tests write buffer rows with CihazPersonelDeposu and then call its save
 * and selection methods. Engine tests connect CihazPersonelMotoru to a simulator port and read
 * templates or users. Window tests show TCihazPersonelForm, which reads when shown. They then
 * drive its buttons and check the messages caught in m_mesajlar, the rows written and the users
 * left on the simulated terminal.
 */
#include "platform/db/Database.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/Screens.h"
#include "tests/transfer/PersonelIsiTest.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/CihazPersonelMotoru.h"
#include "transfer/CihazPersonelUnit.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace rl;
using personelisi::simCihazi;

namespace {
// Builds one simulated terminal user with a text id, a numeric card, an empty password and group
// 2. That group is why the buffered user in sifirNumara_tamponaGirmez shows GrupNo 2.
QJsonObject kullanici(const QString &id, const QString &ad, qint64 kart)
{
    return {{"id", id}, {"name", ad}, {"card", kart}, {"password", ""}, {"group", 2}};
}
} // namespace

// Reading users and templates from a terminal: the buffer, the copy of chosen users with their
// templates into the database, deleting from the terminal, and the window that does it.
class TestCihazPersonel : public QObject, RosterlinkSimTest
{
    Q_OBJECT

    qint64 cihazEkle(int tip, int port) { return personelisi::cihazSatiri(db(), 1, tip, port); }

    // Opens the reading window on the terminal and waits until it has read (or failed).
    bool ac(TCihazPersonelForm &f, int tip, qint64 id)
    {
        // The terminal is chosen before show() because showing the window starts the read, and the
        // read uses these two fields.
        f.SeciliCihazTipi = tip;
        f.SeciliCihazID = id;
        // The spy is attached before show() so that the end of the read started by showing is
        // recorded.
        QSignalSpy okundu(&f, &TCihazPersonelForm::okumaBitti);
        f.show();
        // A read that never ends stops the whole run with qFatal after 20 seconds, rather than
        // failing just this test.
        if (!okundu.wait(20000))
            qFatal("the reading window did not end its read");
        // The first argument of the first okumaBitti emission is whether the read succeeded.
        return okundu.first().first().toBool();
    }

    // The templates of a terminal user as "slot:kind:text", in slot, kind and id order.
    QStringList saklananlar(qint64 personelNo)
    {
        // f.id is the last sort key, so two rows with the same slot and kind keep their insert
        // order and the list compares stably.
        QSqlQuery q(db());
        Db::exec(db(),
                 "select f.ParmakNo, f.ParmakTip, f.Parmakizi from cihaz_parmakizi f join cihaz_personel p on "
                 "p.id=f.PersonelID where p.PersonelNo=? order by f.ParmakNo, f.ParmakTip, f.id",
                 {personelNo}, nullptr, &q);
        QStringList s;
        while (q.next())
            s << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
        return s;
    }

    // Returns "name|card|finger count|face|tick" for one user. The new-user case of
    // kaydet_yarimKalmaz compares it with an empty string when the user is absent.
    QString kullaniciSatiri(qint64 personelNo)
    {
        return Db::scalar(db(),
                          "select concat(isim, '|', KartNo, '|', Parmakizi, '|', Yuz, '|', Secim) from cihaz_personel "
                          "where PersonelNo=?",
                          {personelNo})
            .toString();
    }

    void tabloBosalt()
    {
        // All four tables are emptied, so terminal rows, users, templates and buffer rows from one
        // test never reach the next.
        for (const char *t : {"cihaz_liste", "cihaz_personel", "cihaz_parmakizi", "cihaz_personel_tampon"})
            QVERIFY(m_datalar->Komut(QStringLiteral("delete from %1").arg(QLatin1String(t))));
    }

private slots:
    void initTestCase()
    {
        // kur() returns an empty string on success; otherwise it returns the reason, which is
        // printed with the failure.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    // Runs before every test and every data row.
    void init()
    {
        tabloBosalt();
        // The simulated terminals are reset so that ports and faults added by earlier tests are
        // gone.
        QVERIFY(m_sim.control.reset());
        // Collected messages are cleared, so value(0) is always the first message of the current
        // test.
        m_mesajlar.clear();
    }

    // An existing user: overwritten only when asked; a stored finger of another kind stays and
    // the one read comes beside it; a missing slot is added only with a template above 20
    // characters; the face replaced only when asked.
    void kaydet_mevcutKullanici_data()
    {
        QTest::addColumn<bool>("degistir");
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QStringList>("sablonlar");
        const QString yeni0 = "yeni sifir parmak sablonu 30ch", yeni1 = "yeni bir parmak sablonu 30char";
        // Overwrite traces as follows: slot 1 kind 2 becomes yeni1 and the face becomes "yeni
        // yuz". The finger count is 4, the number of finger rows 0:1, 0:2, 1:2 and 3:2. The face
        // row is not counted.
        QTest::newRow("overwrite") << true << "Yeni \"Ad\"|99|4|1|0"
                                   << QStringList{"0:1:eski sifir", "0:2:" + yeni0, "1:2:" + yeni1, "3:2:" + yeni0,
                                                  "50:3:yeni yuz"};
        // Keep leaves the row "Eski|1|0|0|0" as inserted. 0:2 still comes beside 0:1 and missing
        // slot 3 is still added. The stored 1:2 and the face stay.
        QTest::newRow("keep") << false << "Eski|1|0|0|0"
                              << QStringList{"0:1:eski sifir", "0:2:" + yeni0, "1:2:eski bir", "3:2:" + yeni0,
                                             "50:3:eski yuz"};
    }
    void kaydet_mevcutKullanici()
    {
        QFETCH(bool, degistir);
        QFETCH(QString, kullanici);
        QFETCH(QStringList, sablonlar);
        QSqlQuery q(db());
        // User 7 is inserted directly, not through the buffer. Its generated id links the three
        // stored templates below.
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, isim, KartNo) values (7, 'Eski', '1')", {},
                         nullptr, &q));
        const qint64 id = q.lastInsertId().toLongLong();
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values (?, 0, 1, "
                         "'eski sifir'), (?, 1, 2, 'eski bir'), (?, 50, 3, 'eski yuz')",
                         {id, id, id}));
        CihazPersonelDeposu depo(db());
        TamponKaydi t;
        t.PersonelNo = "7";
        t.Isim = "Yeni \"Ad\"";
        t.KartNo = "99";
        QVERIFY(depo.TamponaYaz({t}));
        OkunanSablonlar s;
        const QString yeni0 = "yeni sifir parmak sablonu 30ch", yeni1 = "yeni bir parmak sablonu 30char";
        // All four slots are read as kind 2. Slot 2 holds 11 characters, under the 20-character
        // bar. User 7 has no slot 2, so that template is stored in neither row.
        for (auto [p, metin] :
             {std::pair{0, yeni0}, std::pair{1, yeni1}, std::pair{2, QString("kisa sablon")}, std::pair{3, yeni0}}) {
            s.Parmak[size_t(p)] = metin;
            s.Okundu[size_t(p)] = true;
            s.Tip[size_t(p)] = 2;
        }
        s.Yuz = "yeni yuz";
        s.YuzOkundu = true;
        AktarimSecenekleri secenek;
        secenek.Degistir = degistir;
        QString hata;
        // On failure, hata carries the reason and QVERIFY2 prints it.
        QVERIFY2(depo.KullaniciKaydet(t, s, secenek, {1, 2}, &hata), qPrintable(hata));
        QCOMPARE(kullaniciSatiri(7), kullanici);
        QCOMPARE(saklananlar(7), sablonlar);
    }

    // A new user comes from its buffer row with every template read; with nothing read and
    // "Personel Bilgileri" off, nothing is written.
    void kaydet_yeniKullanici()
    {
        CihazPersonelDeposu depo(db());
        TamponKaydi t;
        t.PersonelNo = "8";
        // The apostrophe in the name checks that the name reaches the database without breaking
        // the statement.
        t.Isim = "D'Arcy";
        t.KartNo = "808";
        t.GrupNo = 4;
        TamponKaydi bos = t;
        bos.PersonelNo = "9";
        QVERIFY(depo.TamponaYaz({t, bos}));
        OkunanSablonlar s;
        // For a new user, even a 4-character template is stored, so the 20-character bar applies
        // only to missing slots of existing users.
        s.Parmak[2] = "kisa";
        s.Okundu[2] = true;
        s.Tip[2] = 1;
        s.Yuz = "yuz";
        s.YuzOkundu = true;
        QVERIFY(depo.KullaniciKaydet(t, s, AktarimSecenekleri(), {1, 2}));
        // The expected row reads as one finger row, a face and the tick, with the name and card
        // from the buffer row.
        QCOMPARE(kullaniciSatiri(8), QStringLiteral("D'Arcy|808|1|1|1"));
        QCOMPARE(Db::scalar(db(), "select GrupNo from cihaz_personel where PersonelNo=8").toInt(), 4);
        QCOMPARE(saklananlar(8), QStringList({"2:1:kisa", "50:3:yuz"}));

        AktarimSecenekleri yalnizSablon;
        yalnizSablon.Personel = false;
        // Buffer row 9 exists, but with no templates read and the personnel part off, no
        // cihaz_personel row may be made for it.
        QVERIFY(depo.KullaniciKaydet(bos, OkunanSablonlar(), yalnizSablon, {1, 2}));
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel where PersonelNo=9").toInt(), 0);
    }

    // A user is written whole or not at all: when the templates cannot be written after the user
    // row was, the user row is as before (a new user is not there, an existing one keeps its
    // name and its count of fingers) and no template of it changed.
    void kaydet_yarimKalmaz_data()
    {
        QTest::addColumn<bool>("mevcut");
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QStringList>("sablonlar");
        QTest::newRow("new user") << false << QString() << QStringList();
        QTest::newRow("existing user") << true << "Eski|1|1|0|0" << QStringList{"0:1:eski sifir"};
    }
    void kaydet_yarimKalmaz()
    {
        QFETCH(bool, mevcut);
        QFETCH(QString, kullanici);
        QFETCH(QStringList, sablonlar);
        if (mevcut) {
            QSqlQuery q(db());
            QVERIFY(Db::exec(db(),
                             "insert into cihaz_personel (PersonelNo, isim, KartNo, Parmakizi) values (7, 'Eski', '1', 1)",
                             {}, nullptr, &q));
            QVERIFY(Db::exec(db(),
                             "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values (?, 0, 1, "
                             "'eski sifir')",
                             {q.lastInsertId()}));
        }
        // The template rows are refused: the statements after the user row fail.
        QVERIFY(Db::exec(db(), "create trigger sablon_yok before insert on cihaz_parmakizi for each row "
                               "signal sqlstate '45000' set message_text = 'şablon yazılamadı'"));
        CihazPersonelDeposu depo(db());
        TamponKaydi t;
        t.PersonelNo = "7";
        t.Isim = "Yeni";
        t.KartNo = "99";
        QVERIFY(depo.TamponaYaz({t}));
        OkunanSablonlar s;
        for (int p : {0, 1}) {
            s.Parmak[size_t(p)] = QStringLiteral("okunan parmak sablonu %1 uzun").arg(p);
            s.Okundu[size_t(p)] = true;
            s.Tip[size_t(p)] = 1;
        }
        QString hata;
        const bool yazildi = depo.KullaniciKaydet(t, s, AktarimSecenekleri(), {1, 2}, &hata);
        // The trigger is dropped right after the call, before any check can fail, so later tests
        // can still insert templates.
        QVERIFY(Db::exec(db(), "drop trigger sablon_yok"));
        QVERIFY(!yazildi);
        QVERIFY2(hata.contains(QStringLiteral("şablon yazılamadı")), qPrintable(hata));
        QCOMPARE(kullaniciSatiri(7), kullanici);
        QCOMPARE(saklananlar(7), sablonlar);
        // After the failure, no transaction may be left open on the shared connection.
        QVERIFY(!Db::inTransaction(db()));
    }

    // Two or more selected grid rows are taken as they are; fewer, the ticks. Afterwards the
    // buffer's ticks decide the ticks of cihaz_personel.
    void secim_veIsaretler()
    {
        CihazPersonelDeposu depo(db());
        QList<TamponKaydi> satirlar;
        for (int no : {7, 8, 9}) {
            TamponKaydi t;
            t.PersonelNo = QString::number(no);
            satirlar << t;
        }
        QVERIFY(depo.TamponaYaz(satirlar));
        // All three buffer rows are written ticked; only 8 is then unticked.
        QVERIFY(Db::exec(db(), "update cihaz_personel_tampon set Secim=0 where PersonelNo=8"));
        QList<TamponKaydi> secilen;
        // A single selected number is fewer than two, so the ticks decide: 7 and 9, with 9 second.
        QVERIFY(depo.SeciliKayitlar({"8"}, &secilen));
        QCOMPARE(secilen.size(), 2);
        QCOMPARE(secilen[1].PersonelNo, QStringLiteral("9"));
        // Two selected numbers are taken as given, including the unticked 8, in the order given.
        QVERIFY(depo.SeciliKayitlar({"8", "9"}, &secilen));
        QCOMPARE(secilen.size(), 2);
        QCOMPARE(secilen[0].PersonelNo, QStringLiteral("8"));

        // Rows 7 (unticked), 8 (ticked) and 10 (not in the buffer) test each case of the
        // equalising.
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, Secim) values (7, 0), (8, 1), (10, 1)"));
        QVERIFY(depo.SecimleriEsitle());
        // Only 7 ends ticked. It takes the tick of its buffer row, 8 loses its tick because its
        // buffer row is unticked, and 10 is cleared because it has no buffer row.
        QCOMPARE(Db::scalar(db(), "select group_concat(PersonelNo order by PersonelNo) from cihaz_personel where "
                                  "Secim=1")
                     .toString(),
                 QStringLiteral("7"));
        QVERIFY(depo.DigerleriniSec());
        // The buffer's ticks were on 7 and 9; after DigerleriniSec only 8 is ticked.
        QCOMPARE(Db::scalar(db(), "select group_concat(PersonelNo order by PersonelNo) from cihaz_personel_tampon "
                                  "where Secim=1")
                     .toString(),
                 QStringLiteral("8"));
    }

    // Fingers by id mode: numeric ids read up to the first missing finger, text ids and
    // algorithm 10 every finger 0..9; the face only where status item 21 is above 0.
    void parmaklar_kimlikModunca_data()
    {
        QTest::addColumn<int>("algoritma");
        QTest::addColumn<bool>("metinKimlik");
        QTest::addColumn<int>("yuzKapisi");
        QTest::addColumn<QString>("beklenen");
        // Slots 0 and 2 exist and slot 1 does not. With numeric ids and algorithm 9, reading stops
        // at slot 1, so only 0 is read.
        QTest::newRow("numeric ids, algorithm 9") << 9 << false << 1 << "0:1,50";
        QTest::newRow("text ids, algorithm 9") << 9 << true << 1 << "0:1,2:1,50";
        QTest::newRow("numeric ids, algorithm 10") << 10 << false << 1 << "0:2,2:2,50";
        QTest::newRow("text ids, algorithm 10") << 10 << true << 1 << "0:2,2:2,50";
        // Status item 21 is 0, so the face is not read even though the options ask for it.
        QTest::newRow("no face reading") << 10 << false << 0 << "0:2,2:2";
    }
    void parmaklar_kimlikModunca()
    {
        QFETCH(int, algoritma);
        QFETCH(bool, metinKimlik);
        QFETCH(int, yuzKapisi);
        QFETCH(QString, beklenen);
        // Algorithm 10 terminals hold kind-2 finger templates and the others kind 1. The expected
        // strings show the read kind.
        const int kendi = algoritma == 10 ? 2 : 1;
        const int port = m_sim.add(
            "qbt", {{"algorithm", algoritma},
                    {"textIds", metinKimlik},
                    {"status", QJsonObject{{"21", yuzKapisi}}},
                    {"users", QJsonArray{kullanici("7", "Yedi", 77)}},
                    {"templates", QJsonArray{QJsonObject{{"user", "7"}, {"slot", 0}, {"kind", kendi}, {"data", "p0"}},
                                             QJsonObject{{"user", "7"}, {"slot", 2}, {"kind", kendi}, {"data", "p2"}},
                                             QJsonObject{{"user", "7"}, {"slot", 50}, {"kind", 3}, {"data", "yz"}}}}});
        CihazPersonelMotoru m;
        QVERIFY(m.Baglan(1, simCihazi(1, port)));
        AktarimSecenekleri secenek;
        // The face is requested in every row, so only status item 21 decides whether it is read.
        secenek.Yuz = true;
        OkunanSablonlar s;
        TamponKaydi t;
        t.PersonelNo = "7";
        m.SablonlariOku(t, secenek, &s);
        QStringList okunan;
        // Read fingers are listed as "slot:kind" in slot order, and "50" is appended when the face
        // was read.
        for (int p = 0; p < 10; ++p)
            if (s.Okundu[size_t(p)])
                okunan << QStringLiteral("%1:%2").arg(p).arg(s.Tip[size_t(p)]);
        if (s.YuzOkundu)
            okunan << "50";
        QCOMPARE(okunan.join(','), beklenen);
    }

    // A user numbered 0 is not buffered; the line says where it stood.
    void sifirNumara_tamponaGirmez()
    {
        const int port =
            m_sim.add("qbt", {{"users", QJsonArray{kullanici("0", "Sıfır", 1), kullanici("5", "Beş", 5)}}});
        CihazPersonelMotoru m;
        QVERIFY(m.Baglan(1, simCihazi(1, port)));
        QStringList hatalar;
        QVERIFY(m.TamponaOku(db(), &hatalar, {}, nullptr));
        // User 0 is the first user sent, hence Sıra No = 1. The error does not stop the read of
        // user 5.
        QCOMPARE(hatalar, QStringList{"!!! ------ Hata : Personel no cihazdan 0 geldi --- Sıra No = 1"});
        // The buffered user 5 has the group 2 from the simulator and starts ticked.
        QCOMPARE(Db::scalar(db(), "select group_concat(concat(PersonelNo, '|', isim, '|', KartNo, '|', GrupNo, '|', "
                                  "Secim)) from cihaz_personel_tampon")
                     .toString(),
                 QStringLiteral("5|Beş|5|2|1"));
    }

    // The window: connects, lists the terminal's users, copies the chosen ones and deletes the
    // ticked ones from the terminal.
    void pencere_okurAktarirSiler()
    {
        const int port = m_sim.add(
            "qbt",
            {{"users", QJsonArray{kullanici("11", "Ali O'Hara", 111), kullanici("12", "Berk \"B\"", 112),
                                  kullanici("13", "Cem", 113), kullanici("0", "Numarasız", 100)}},
             {"templates", QJsonArray{QJsonObject{
                               {"user", "11"}, {"slot", 0}, {"kind", 2}, {"data", "on bir sifir parmak sablonu"}}}}});
        // A terminal row of type 1 is added for the simulator port, and the window reads it by
        // that row's id.
        const qint64 id = cihazEkle(1, port);
        TCihazPersonelForm f(*m_datalar);
        QVERIFY(ac(f, 1, id));
        // Four users are on the terminal, but user 0 is left out, so three buffer rows remain.
        QCOMPARE(f.TamponTable.recordCount(), 3);
        QVERIFY(f.YuzBox->isVisible());
        QVERIFY(!f.YuzBox->isChecked());
        QVERIFY(!f.DurumPanel->isVisible());
        QCOMPARE(f.HataListesi(), QStringList{"!!! ------ Hata : Personel no cihazdan 0 geldi --- Sıra No = 1"});
        saveScreenshot(&f);

        // Nothing chosen, then no box ticked: refused with their messages.
        f.TumunuKaldir();
        f.PersonelAlButonClick();
        QCOMPARE(m_mesajlar.value(0), QStringLiteral("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!"));
        f.TumunuSec();
        f.PersonelBox->setChecked(false);
        f.ParmakizBox->setChecked(false);
        f.PersonelAlButonClick();
        QVERIFY(m_mesajlar.value(1).startsWith("Personel bilgisi, Parmak izi ya da Yüz kayıtlarından hiçbiri"));
        // Refused transfers never start the background runner.
        QVERIFY(!f.Calistirici()->isRunning());
        f.PersonelBox->setChecked(true);
        f.ParmakizBox->setChecked(true);

        // Two selected rows are copied, ticked or not; the buffer's ticks then decide.
        QVERIFY(Db::exec(db(), "update cihaz_personel_tampon set Secim=0 where PersonelNo=12"));
        QTableView *v = f.TamponGrid->view();
        v->selectionModel()->select(v->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v->selectionModel()->select(v->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy bitti(f.Calistirici(), &BackgroundRunner::finished);
        f.PersonelAlButonClick();
        QVERIFY(bitti.wait(20000));
        // The runner's finished signal carries a Result whose ok field tells whether the
        // background work succeeded.
        QVERIFY(bitti.first().first().value<BackgroundRunner::Result>().ok);
        // User 11 gets one finger row, no face and a tick. User 12 is stored unticked because its
        // buffer row is unticked.
        QCOMPARE(kullaniciSatiri(11), QStringLiteral("Ali O'Hara|111|1|0|1"));
        QCOMPARE(kullaniciSatiri(12), QStringLiteral("Berk \"B\"|112|0|0|0"));
        // User 13 was neither selected nor copied, so only two rows exist.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel").toInt(), 2);
        QCOMPARE(saklananlar(11), QStringList{"0:2:on bir sifir parmak sablonu"});
        QCOMPARE(f.DurumLabel->text(), QStringLiteral("Personel bilgilerinin bilgisayara aktarımı tamamlandı."));

        // Deleting goes by the ticks, asks first, and leaves the buffer as it was.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return i.dugmeler.contains(Mesaj::Evet) ? Mesaj::Evet : i.varsayilan;
        });
        bitti.clear();
        f.PersonelSilButonClick();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(m_mesajlar.last(), QStringLiteral("Seçilen personelleri cihazdan silmek istediğinize emin misiniz?"));
        QStringList kalanlar;
        for (const QJsonValue &k : m_sim.users(port))
            kalanlar << k.toObject().value("id").toString();
        kalanlar.sort();
        // The buffer ticks were on 11 and 13, so only those were deleted. User 0 and the unticked
        // 12 remain on the terminal.
        QCOMPARE(kalanlar, QStringList({"0", "12"}));
        // Deleting from the terminal leaves all three buffer rows in place.
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel_tampon").toInt(), 3);
        f.reject();

        // The window is reused: the next showing empties the buffer and reads the terminal picked
        // then.
        const int diger = m_sim.add("master", {{"users", QJsonArray{kullanici("21", "Deniz", 221)}}});
        QVERIFY(ac(f, 3, personelisi::cihazSatiri(db(), 2, 3, diger)));
        // Only Deniz is in the buffer, so rows read from the first terminal were removed on the
        // new showing.
        QCOMPARE(f.TamponTable.recordCount(), 1);
        QCOMPARE(f.TamponTable.value(0, "isim").toString(), QStringLiteral("Deniz"));
        QCOMPARE(f.TamponTable.value(0, "KartNo").toString(), QStringLiteral("221"));
        // The error line from the earlier read is cleared as well.
        QVERIFY(f.HataListesi().isEmpty());
        f.reject();
    }

    // A terminal that refuses connections makes the read fail. The user sees one message, the
    // window closes, and nothing is buffered.
    void pencere_baglanamazsaKapanir()
    {
        const int port = m_sim.add("qbt");
        QVERIFY(m_sim.control.setFaults(port, {{"refuseConnect", true}}));
        const qint64 id = cihazEkle(1, port);
        TCihazPersonelForm f(*m_datalar);
        QVERIFY(!ac(f, 1, id));
        QCOMPARE(m_mesajlar, QStringList{"Bağlantı Kurulamadı!"});
        QVERIFY(!f.isVisible());
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_personel_tampon").toInt(), 0);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order, calling init before each
// one. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCihazPersonel)
#include "tst_cihazpersonel.moc"
