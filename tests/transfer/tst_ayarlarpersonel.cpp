/*
 * Checks the store behind the settings window's personnel jobs against a test database of four
 * terminal users and their templates, without opening any window. init rebuilds the same users and
 * templates before every test function, so each case starts with users 10 and 30 ticked and 20 and
 * 40 not, whatever an earlier case deleted or changed. ozet flattens a job input into one text
 * line per person, so a case compares whole jobs as string lists. The remaining tests read
 * cihaz_personel back through kullanicilar to see what the store's edits left.
 */
#include "platform/files/ProgramFolder.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/RosterlinkPersonelTest.h"
#include "transfer/AyarlarPersonelDeposu.h"
#include "transfer/DataUnit.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

// The input lists of the settings window's personnel jobs and its edits of the terminal users.
class TestAyarlarPersonel : public QObject, RosterlinkPersonelTest
{
    Q_OBJECT

    AyarlarPersonelDeposu depo() { return AyarlarPersonelDeposu(db()); }

    // A person of a job as one line: number, card, name, password, privilege, enabled, group,
    // then its template slots and its face slot ("-" for none).
    static QStringList ozet(const PersonelIsGirdisi &g)
    {
        // Template slots are reached through two indexes. SablonIndex holds positions into the
        // job's shared Sablonlar list, and SablonSayisi says how many of its entries count. For
        // example, user 10 in the first gonderim row has three entries, pointing at templates with
        // ParmakNo 0, 51 and 60, which print as "0,51,60".
        QStringList l;
        for (const PersonelIsKaydi &k : g.Personeller) {
            QStringList slotlar;
            for (int i = 0; i < k.SablonSayisi; ++i)
                slotlar << QString::number(g.Sablonlar[size_t(k.SablonIndex[size_t(i)])].ParmakNo);
            // A negative YuzIndex marks a person without a face record; otherwise it is a position
            // in the same Sablonlar list.
            const QString yuz = k.YuzIndex < 0 ? "-" : QString::number(g.Sablonlar[size_t(k.YuzIndex)].ParmakNo);
            // Each two-argument arg call fills two placeholders at once: name and password, then
            // slots and face. That is how seven calls produce nine fields.
            l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(k.PersonelNo)
                     .arg(k.KartNo)
                     .arg(k.Isim, k.Sifre)
                     .arg(k.Yetki)
                     .arg(k.Etkin ? 1 : 0)
                     .arg(k.GrupNo)
                     .arg(slotlar.join(','), yuz);
        }
        return l;
    }
    QStringList kullanicilar(const QString &sutunlar)
    {
        // Rows come back in PersonelNo order with columns joined by "|", so the expected lists
        // below read users 10, 20, 30, 40 in that order.
        return queryRows(db(), QStringLiteral("select %1 from cihaz_personel order by PersonelNo").arg(sutunlar), "|");
    }

private slots:
    void initTestCase()
    {
        // kur returns an empty string on success and the reason otherwise; that reason becomes the
        // failure text.
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }
    void init()
    {
        // Both tables are emptied first so the fixed ids 1 to 4 can be inserted again. The
        // template rows name their owner by these ids in PersonelID.
        QVERIFY(Db::exec(db(), "delete from cihaz_personel"));
        QVERIFY(Db::exec(db(), "delete from cihaz_parmakizi"));
        // Users 10 and 30 ticked, 20 and 40 not.
        QVERIFY(Db::exec(db(), "insert into cihaz_personel (id, PersonelNo, isim, Yetki, KartNo, Sifre, IzinDurum, "
                               "Secim, GrupNo) values (1, 10, 'Ayşe Yılmaz', 0, '5001', 0, 1, 1, 1), "
                               "(2, 20, 'O''Brien', 2, '99999999999', 1234, 2, 0, 3), "
                               "(3, 30, 'Otuz', 1, 'abc', 7, 1, 1, 5), (4, 40, 'Kırk', 3, '', 0, 1, 0, 1)"));
        // Templates of user 10: a finger, one of 10 characters (no template), the face, a
        // template at slot 51 and one at slot 60; one of user 20.
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values "
                         "(1, 0, 1, 'AAAAAAAAAAAA'), (1, 1, 2, '1234567890'), (1, 50, 3, 'FACEFACEFACE'), "
                         "(1, 51, 3, 'YUZ51YUZ51YUZ'), (1, 60, 1, 'SLOT60SLOT60'), (2, 3, 6, '1\n2\n3\n4\n5\n6')"));
    }

    void gonderim_data()
    {
        QTest::addColumn<QStringList>("secili");
        QTest::addColumn<bool>("personel");
        QTest::addColumn<bool>("parmak");
        QTest::addColumn<bool>("yuz");
        QTest::addColumn<QStringList>("beklenen");
        // The shared prefixes show how table cells become job fields. User 10's password 0 becomes
        // an empty field and its IzinDurum 1 becomes enabled 1. User 30's card 'abc' is not a
        // number and becomes 0.
        const QString on = "10|5001|Ayşe Yılmaz||0|1|1|", otuz = "30|0|Otuz|7|1|1|5|";
        // With nothing selected, the ticked users 10 and 30 go. The ten-character entry at slot 1
        // is left out and slot 50 becomes the face. The type 3 template at slot 51 goes among the
        // templates because the face box is on.
        QTest::newRow("no row selected: the ticks, fingers and faces")
            << QStringList() << true << true << true << QStringList{on + "0,51,60|50", otuz + "|-"};
        // A single selected row does not replace the ticks, so users 10 and 30 still go. With
        // faces off, slot 51 drops out and "0,60" is left.
        QTest::newRow("one row selected: still the ticks")
            << QStringList{"20"} << true << true << false << QStringList{on + "0,60|-", otuz + "|-"};
        // From two selected rows on, the selection replaces the ticks. User 20's eleven-digit card
        // is kept as typed, its IzinDurum 2 gives enabled 0, and its one template at slot 3 is
        // listed.
        QTest::newRow("two rows selected: exactly those, ticked or not")
            << QStringList{"20", "40"} << true << true << false
            << QStringList{"20|99999999999|O'Brien|1234|2|0|3|3|-", "40|0|Kırk||3|1|1||-"};
        // Faces without fingerprints: the face at slot 50 and the type 3 template at slot 51 go,
        // while the fingerprints at slots 0 and 60 do not.
        QTest::newRow("faces only: slot 50 the face, 51 an ordinary template")
            << QStringList() << false << false << true << QStringList{on + "51|50", otuz + "|-"};
        QTest::newRow("user records only: no templates")
            << QStringList() << true << false << false << QStringList{on + "|-", otuz + "|-"};
    }
    void gonderim()
    {
        QFETCH(QStringList, secili);
        QFETCH(bool, personel);
        QFETCH(bool, parmak);
        QFETCH(bool, yuz);
        QFETCH(QStringList, beklenen);
        PersonelIsGirdisi g;
        QString hata;
        // The braces give the three boxes in the order personnel records, fingerprints, faces; the
        // error text lands in hata when the call returns false.
        QVERIFY2(depo().GonderimGirdisi(secili, {personel, parmak, yuz}, &g, &hata), qPrintable(hata));
        QCOMPARE(ozet(g), beklenen);
        // PersonelSayisi has to agree with the number of persons listed in Personeller.
        QCOMPARE(g.PersonelSayisi, beklenen.size());
        // Each template's PersonelIndex points back into Personeller. Template rows of database id
        // 1 belong to user 10 and of id 2 to user 20, so the person pointed at must carry that
        // number.
        for (const TParmakiziItem &s : g.Sablonlar)
            QCOMPARE(g.Personeller[size_t(s.PersonelIndex)].PersonelNo, s.PersonelID == 1 ? 10 : 20);
    }

    void gonderimBaslamaz()
    {
        PersonelIsGirdisi g;
        QString hata;
        // With all three boxes off, the job is refused with the same message the window shows.
        QVERIFY(!depo().GonderimGirdisi({}, {false, false, false}, &g, &hata));
        QCOMPARE(hata, QString("Personel bilgisi, Parmak izi ya da Yüz kayıtlarından hiçbiri kopyalama için seçili "
                               "olmadığı için işlem başlatılamadı!"));
        // After every tick is removed, the one-row case falls back on ticks that no longer exist,
        // which gives the second refusal.
        QVERIFY(depo().TumunuKaldir());
        QVERIFY(!depo().GonderimGirdisi({"20"}, {true, true, false}, &g, &hata));
        QCOMPARE(hata, QString("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!"));
        // The refused job leaves the output without persons.
        QVERIFY(g.Personeller.empty());
    }

    // A delete goes by the ticks only; its card is a 32-bit number and it takes no group.
    void silme()
    {
        PersonelIsGirdisi g;
        // Every user is ticked, so all four go into the delete.
        QVERIFY(depo().TumunuSec());
        QVERIFY(depo().SilmeGirdisi(&g));
        // User 20's 99999999999 does not fit in 32 bits and, like user 30's 'abc', comes out as 0.
        // Groups 3 and 5 come out as 1, and no template or face is attached.
        QCOMPARE(ozet(g), (QStringList{"10|5001|Ayşe Yılmaz||0|1|1||-", "20|0|O'Brien|1234|2|0|1||-",
                                       "30|0|Otuz|7|1|1|1||-", "40|0|Kırk||3|1|1||-"}));
        QVERIFY(depo().TumunuKaldir());
        QString hata;
        // With no ticks the delete is refused; unlike the send job, there is no row selection to
        // fall back on.
        QVERIFY(!depo().SilmeGirdisi(&g, &hata));
        QCOMPARE(hata, QString("Hiçbir personel seçili olmadığından işlem başlatılamadı!"));
    }

    void mesaj()
    {
        MesajGirisi m;
        m.metin = "Toplantı 15:00'te";
        m.tarih = QDate(2026, 3, 7);
        m.saat = QTime(9, 5, 4);
        // A minute count that is not a number falls back to 60, as the check on AktifDakika below
        // shows.
        m.aktifDakika = "abc";
        m.gosterimSaniye = "12";
        PersonelIsGirdisi g;
        // Cards that are not whole numbers above 0 leave their person out.
        QVERIFY(AyarlarPersonelDeposu::MesajGirdisi({"123", "0", "abc", QVariant(), "-5", "77", "99999999999"}, m, &g));
        // Each kept card becomes the person's number, with card field 0, no name, privilege 0,
        // enabled and group 1.
        QCOMPARE(ozet(g), (QStringList{"123|0|||0|1|1||-", "77|0|||0|1|1||-"}));
        QCOMPARE(g.PersonelSayisi, 2);
        QCOMPARE(g.Mesaj.Metin, m.metin);
        // Date and time are joined date first, zero-padded, in the form "yyyy-MM-dd hh:mm:ss".
        QCOMPARE(g.Mesaj.Baslangic, QString("2026-03-07 09:05:04"));
        QCOMPARE(g.Mesaj.AktifDakika, 60);
        QCOMPARE(g.Mesaj.GosterimSaniye, 12);
        QString hata;
        // An empty card list refuses the job with the same message as an empty personnel
        // selection.
        QVERIFY(!AyarlarPersonelDeposu::MesajGirdisi({}, m, &g, &hata));
        QCOMPARE(hata, QString("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!"));
    }

    void mesajListesi()
    {
        // The personnel table is refilled through m_tdb so the list query runs over three known
        // rows.
        QVERIFY(m_tdb->runSql("delete from personel"));
        QVERIFY(m_tdb->runSql("insert into personel (ID, KartNo, Adi, Soyadi) values (1, '300', 'Ali', 'Er'), "
                              "(2, '100', 'Can', NULL), (3, '200', 'Ece', 'Su')"));
        // An empty id list gives everyone in card order, as id, card and full name. A NULL surname
        // leaves the first name alone, with no trailing space.
        QCOMPARE(queryRows(db(), AyarlarPersonelDeposu::MesajListesiSql(""), "|"),
                 (QStringList{"2|100|Can", "3|200|Ece Su", "1|300|Ali Er"}));
        // An id list of "1,3" keeps only those two persons, still in card order.
        QCOMPARE(queryRows(db(), AyarlarPersonelDeposu::MesajListesiSql("1,3"), "|"),
                 (QStringList{"3|200|Ece Su", "1|300|Ali Er"}));
    }

    void veritabanindanSil_data()
    {
        QTest::addColumn<QStringList>("secili");
        QTest::addColumn<QStringList>("kalan");
        QTest::addColumn<int>("kalanSablon");
        // Without a selection, the ticked users 10 and 30 go together with user 10's five
        // templates, leaving only user 20's template.
        QTest::newRow("the ticks, with their templates") << QStringList() << QStringList{"20", "40"} << 1;
        // The selected users 20 and 40 go together with user 20's template, leaving user 10's
        // five.
        QTest::newRow("two selected rows") << QStringList{"20", "40"} << QStringList{"10", "30"} << 5;
    }
    void veritabanindanSil()
    {
        QFETCH(QStringList, secili);
        QFETCH(QStringList, kalan);
        QFETCH(int, kalanSablon);
        int silinen = 0;
        // silinen receives the number of users removed, which is 2 in both rows.
        QVERIFY(depo().VeritabanindanSil(secili, &silinen));
        QCOMPARE(silinen, 2);
        QCOMPARE(kullanicilar("PersonelNo"), kalan);
        QCOMPARE(Db::scalar(db(), "select count(*) from cihaz_parmakizi").toInt(), kalanSablon);
    }

    void secimler()
    {
        // DigerleriniSec inverts every tick, turning 1,0,1,0 into 0,1,0,1.
        QVERIFY(depo().DigerleriniSec());
        QCOMPARE(kullanicilar("Secim"), (QStringList{"0", "1", "0", "1"}));
        // SayiListesi parses the comma list, and SecimleriIsaretle ticks exactly those numbers and
        // unticks the rest. Number 99 matches no user and changes nothing.
        QVERIFY(depo().SecimleriIsaretle(AyarlarPersonelDeposu::SayiListesi("30,10,99")));
        QCOMPARE(kullanicilar("Secim"), (QStringList{"1", "0", "1", "0"}));
        // An empty list unticks everyone.
        QVERIFY(depo().SecimleriIsaretle({}));
        QCOMPARE(kullanicilar("Secim"), (QStringList{"0", "0", "0", "0"}));
    }

    void grupAta_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("grup");
        QTest::addColumn<QString>("hata");
        QTest::addColumn<QStringList>("gruplar");
        // once holds the groups set by init, expected unchanged in every row where the assignment
        // fails.
        const QStringList once{"1", "3", "5", "1"};
        QTest::newRow("two users") << "10,40"
                                   << "7"
                                   << "" << QStringList{"7", "3", "5", "7"};
        // Zero is accepted as a group number; only non-numbers and values below 0 are refused.
        QTest::newRow("group 0 is a group") << "20"
                                            << "0"
                                            << "" << QStringList{"1", "0", "5", "1"};
        QTest::newRow("no persons") << ""
                                    << "7"
                                    << "Grup numaralarını atayacağınız personelleri seçiniz." << once;
        QTest::newRow("not a number") << "10"
                                      << "yedi"
                                      << "Grup no yanlış seçilmiş." << once;
        QTest::newRow("below 0") << "10"
                                 << "-2"
                                 << "Grup no yanlış seçilmiş." << once;
    }
    void grupAta()
    {
        QFETCH(QString, liste);
        QFETCH(QString, grup);
        QFETCH(QString, hata);
        QFETCH(QStringList, gruplar);
        QString h;
        // GrupAta returns true exactly when no message is expected, and h must carry that message
        // word for word. A refused call leaves every group as it was.
        QCOMPARE(depo().GrupAta(liste, grup, &h), hata.isEmpty());
        QCOMPARE(h, hata);
        QCOMPARE(kullanicilar("GrupNo"), gruplar);
    }
};

QTEST_GUILESS_MAIN(TestAyarlarPersonel)
#include "tst_ayarlarpersonel.moc"
