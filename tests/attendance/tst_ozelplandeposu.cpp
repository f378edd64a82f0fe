// The special plans without a window: the person list's search and card-range filters, and the
// three bulk operations (weekly, daily, delete) with their choice of persons, their refusals and
// the user's group rights.
#include "attendance/OzelPlanDeposu.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace OzelPlanDeposu;

// Registers the three enum types with Qt's meta-type system so the data table below can carry them
// in columns and QFETCH can read them back.
Q_DECLARE_METATYPE(OzelPlanDeposu::Islem)
Q_DECLARE_METATYPE(OzelPlanDeposu::KisiKaynagi)
Q_DECLARE_METATYPE(OzelPlanDeposu::Red)

namespace {
// The plans every case starts from: person 1 on Monday 4 and Tuesday 5 March 2024 and the
// Tuesday after, persons 2 and 3 on Tuesday 5; all on shift group 7.
const QStringList Baslangic = {"1|2024-03-04|7", "1|2024-03-05|7", "1|2024-03-12|7", "2|2024-03-05|7",
                               "3|2024-03-05|7"};
// Cars falls after Sali, so starting at Cars and ending at Sali gives the reversed range.
// SonrakiSali lies exactly one week after Sali, and Pazar closes the week that Pzt opens.
const QDate Pzt(2024, 3, 4), Sali(2024, 3, 5), Cars(2024, 3, 6), Pazar(2024, 3, 10), SonrakiSali(2024, 3, 12);
} // namespace

class tst_OzelPlanDeposu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // QVERIFY2 returns only from this helper. After a failed statement the calling test records
    // the failure but keeps running.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    // Rows come back as "PersonelId|Tarih|VardiyaID" in a fixed order, so each expected list can
    // be compared whole. The id column breaks ties between two plans of one person on the same
    // day.
    QStringList planlar()
    {
        return queryRows(m_db->db(),
                         QStringLiteral("select PersonelId, Tarih, VardiyaID from personel_ozel_planlari order by "
                                        "PersonelId, Tarih, id"),
                         QStringLiteral("|"));
    }

private slots:
    // Persons and shift groups are written once for the whole run, and only the plans table is
    // reset between cases. No case may therefore change persons or groups.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Persons 1 and 2 in company 1, person 3 in company 2.
        sql("insert into personel (ID, KartNo, Adi, Soyadi, Kurum) values (1, '0001', 'Ali', 'Yılmaz', 1), "
            "(2, '0002', 'Ayşe', 'Kaya', 1), (3, '0003', 'Can', 'Demir', 2)");
        sql("insert into vardiyagruplari (id, Aciklama) values (2, 'Sabah'), (7, 'Gündüz')");
    }

    // Runs before every test function and every data row, restoring the same five plans as
    // Baslangic. This is why a refusal can be checked by comparing the table with Baslangic.
    void init()
    {
        sql("delete from personel_ozel_planlari");
        sql("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values (1, '2024-03-04', 7), "
            "(1, '2024-03-05', 7), (1, '2024-03-12', 7), (2, '2024-03-05', 7), (3, '2024-03-05', 7)");
    }

    void islemler_data()
    {
        QTest::addColumn<Islem>("islem");
        QTest::addColumn<QDate>("basla");
        QTest::addColumn<QDate>("bitis");
        QTest::addColumn<QList<int>>("gunler"); // Monday first; Gunluk: the one shift group
        QTest::addColumn<KisiKaynagi>("kaynak");
        QTest::addColumn<QList<qint64>>("secim");
        QTest::addColumn<QString>("ekKosul"); // the personnel list's or the rights' condition
        QTest::addColumn<Red>("red");
        QTest::addColumn<QStringList>("sonra");

        // All seven weekdays are set to shift 0.
        const QList<int> bos{0, 0, 0, 0, 0, 0, 0};
        // A one-day Tuesday range with only zeros still writes person 1's first day, with shift 0,
        // in place of the old Tuesday plan.
        QTest::newRow("haftalik: tek gun sifirla da yazilir")
            << Haftalik << Sali << Sali << bos << KisiKaynagi::Secim << QList<qint64>{1} << QString() << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|0", "1|2024-03-12|7", "2|2024-03-05|7", "3|2024-03-05|7"};
        // For Tue–Wed with Tuesday at 2 and Wednesday at 0, persons 1 and 2 get Tuesday 2 and no
        // Wednesday row. Person 3, who is not selected, keeps 7.
        QTest::newRow("haftalik: sonraki gun sifirsa yazilmaz")
            << Haftalik << Sali << Cars << QList<int>{0, 2, 0, 0, 0, 0, 0} << KisiKaynagi::Secim << QList<qint64>{1, 2}
            << QString() << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|2", "1|2024-03-12|7", "2|2024-03-05|2", "3|2024-03-05|7"};
        // Monday at 0 is still written as the first day; Thursday and Saturday at 0 are not, and
        // the old Tuesday plan goes whatever the new one is.
        QTest::newRow("haftalik: bir hafta")
            << Haftalik << Pzt << Pazar << QList<int>{0, 2, 2, 0, 2, 0, 7} << KisiKaynagi::Secim << QList<qint64>{3}
            << QString() << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|7", "1|2024-03-12|7", "2|2024-03-05|7", "3|2024-03-04|0",
                           "3|2024-03-05|2", "3|2024-03-06|2", "3|2024-03-08|2", "3|2024-03-10|7"};
        // The range runs from 5 to 12 March with only Wednesday at 2. Person 1's 12 March plan is
        // deleted and not rewritten, 5 March is written with 0 as the first day, and 6 March is
        // written with 2.
        QTest::newRow("haftalik: sifirlar eski planlari da siler")
            << Haftalik << Sali << SonrakiSali << QList<int>{0, 0, 2, 0, 0, 0, 0} << KisiKaynagi::Secim
            << QList<qint64>{1} << QString() << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|0", "1|2024-03-06|2", "2|2024-03-05|7", "3|2024-03-05|7"};
        // TumPersonel takes its persons from personelSql. Company 1 yields persons 1 and 2, whose
        // Tuesday plans become 2, while person 3 keeps 7.
        QTest::newRow("gunluk: tum personel listesi")
            << Gunluk << Sali << QDate() << QList<int>{2} << KisiKaynagi::TumPersonel << QList<qint64>{}
            << "select * from personel where Kurum = 1 order by kartno" << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|2", "1|2024-03-12|7", "2|2024-03-05|2", "3|2024-03-05|7"};
        // A daily plan with shift 0 still writes a row, here for person 2.
        QTest::newRow("gunluk: vardiyasiz")
            << Gunluk << Sali << QDate() << QList<int>{0} << KisiKaynagi::Secim << QList<qint64>{2} << QString()
            << RedYok
            << QStringList{"1|2024-03-04|7", "1|2024-03-05|7", "1|2024-03-12|7", "2|2024-03-05|0", "3|2024-03-05|7"};
        // Only plans inside Mon–Tue are deleted for persons 1 and 3. Person 1's 12 March plan lies
        // outside the range and stays.
        QTest::newRow("sil") << Sil << Pzt << Sali << bos << KisiKaynagi::Secim << QList<qint64>{1, 3} << QString()
                             << RedYok << QStringList{"1|2024-03-12|7", "2|2024-03-05|7"};
        // All three persons are selected, but the rights condition admits only company 2. So only
        // person 3 loses a plan.
        QTest::newRow("sil: yetkisiz gruplar kalir")
            << Sil << Pzt << SonrakiSali << bos << KisiKaynagi::Secim << QList<qint64>{1, 2, 3} << "p.Kurum IN (2)"
            << RedYok << QStringList{"1|2024-03-04|7", "1|2024-03-05|7", "1|2024-03-12|7", "2|2024-03-05|7"};

        // Refusals change nothing.
        QTest::newRow("ters aralik") << Haftalik << Cars << Sali << QList<int>{2, 2, 2, 2, 2, 2, 2}
                                     << KisiKaynagi::Secim << QList<qint64>{1} << QString() << TarihHatali << Baslangic;
        // A delete needs an end date; without one it is refused as a date error.
        QTest::newRow("sil: bitis yok") << Sil << Sali << QDate() << bos << KisiKaynagi::Secim << QList<qint64>{1}
                                        << QString() << TarihHatali << Baslangic;
        // Gunluk needs no end date, so this refusal is expected from the start date alone.
        QTest::newRow("gunluk: tarih yok")
            << Gunluk << QDate(1902, 9, 25) << QDate() << QList<int>{2} << KisiKaynagi::Secim << QList<qint64>{1}
            << QString() << TarihHatali << Baslangic;
        // The source Yok is refused as PersonelSecilmedi. An empty list or an empty selection
        // instead gives PersonelYok.
        QTest::newRow("secim yok") << Sil << Pzt << SonrakiSali << bos << KisiKaynagi::Yok << QList<qint64>{}
                                   << QString() << PersonelSecilmedi << Baslangic;
        QTest::newRow("tum personel: liste bos")
            << Sil << Pzt << SonrakiSali << bos << KisiKaynagi::TumPersonel << QList<qint64>{}
            << "select * from personel where Kurum = 9" << PersonelYok << Baslangic;
        QTest::newRow("secim bos") << Haftalik << Pzt << SonrakiSali << QList<int>{2, 2, 2, 2, 2, 2, 2}
                                   << KisiKaynagi::Secim << QList<qint64>{} << QString() << PersonelYok << Baslangic;
    }

    // Builds one Istek per row. Gunluk takes its single shift from gunler[0], while the other
    // operations copy seven values, with value() giving 0 for a missing one. The extra condition
    // goes to personelSql for TumPersonel and to yetkiKosulu otherwise.
    void islemler()
    {
        QFETCH(Islem, islem);
        QFETCH(QDate, basla);
        QFETCH(QDate, bitis);
        QFETCH(QList<int>, gunler);
        QFETCH(KisiKaynagi, kaynak);
        QFETCH(QList<qint64>, secim);
        QFETCH(QString, ekKosul);
        QFETCH(Red, red);
        QFETCH(QStringList, sonra);

        Istek i;
        i.islem = islem;
        i.baslangic = basla;
        i.bitis = bitis;
        if (islem == Gunluk)
            i.vardiya = gunler.value(0);
        else
            for (int g = 0; g < 7; ++g)
                i.gunler[g] = gunler.value(g);
        i.kisiler = kaynak;
        i.secim = secim;
        if (kaynak == KisiKaynagi::TumPersonel)
            i.personelSql = ekKosul;
        else
            i.yetkiKosulu = ekKosul;
        Sonuc s;
        QString hata;
        // A refusal is not a failure here: Uygula must still return true and report the refusal in
        // s.red.
        QVERIFY2(Uygula(m_db->db(), i, &s, &hata), qPrintable(hata));
        QCOMPARE(s.red, red);
        QCOMPARE(planlar(), sonra);
    }

    // The run is weekly, Mon–Wed, at shift 2, over the whole list, with rights for company 1. All
    // three persons are selected: persons 1 and 2 are handled and person 3 is counted as
    // unauthorised. Their three plans in range are deleted (person 1 on the 4th and 5th, person 2
    // on the 5th), and 2 persons × 3 days = 6 plans are written.
    void sonucSayilari()
    {
        // The whole list becomes the selection; persons without the right are counted, untouched.
        Istek i;
        i.islem = Haftalik;
        i.baslangic = Pzt;
        i.bitis = Cars;
        // Every weekday gets shift 2, so no day in the range is skipped as 0.
        i.gunler.fill(2);
        i.kisiler = KisiKaynagi::TumPersonel;
        i.personelSql = QStringLiteral("select * from personel order by kartno");
        i.yetkiKosulu = QStringLiteral("p.Kurum IN (1)");
        Sonuc s;
        QString hata;
        QVERIFY2(Uygula(m_db->db(), i, &s, &hata), qPrintable(hata));
        QCOMPARE(s.secilenler, (QList<qint64>{1, 2, 3}));
        QCOMPARE(s.kisiSayisi, 2);
        QCOMPARE(s.yetkisiz, 1);
        QCOMPARE(s.silinen, 3);
        QCOMPARE(s.yazilan, 6);

        // Everyone refused: no person, but that is the rights' doing, not an empty list.
        i.yetkiKosulu = QStringLiteral("0 = 1");
        QVERIFY(Uygula(m_db->db(), i, &s, &hata));
        QCOMPARE(s.red, RedYok);
        QCOMPARE(s.kisiSayisi, 0);
        QCOMPARE(s.yetkisiz, 3);
    }

    // A personnel query on a table that does not exist makes Uygula return false with a non-empty
    // message and no change to the plans.
    void hataVeDurdurmaHicbirSeyDegistirmez()
    {
        Istek i;
        i.islem = Sil;
        i.baslangic = Pzt;
        i.bitis = SonrakiSali;
        i.kisiler = KisiKaynagi::TumPersonel;
        i.personelSql = QStringLiteral("select * from yok_boyle_tablo");
        Sonuc s;
        QString hata;
        QVERIFY(!Uygula(m_db->db(), i, &s, &hata));
        QVERIFY(!hata.isEmpty());
        QCOMPARE(planlar(), Baslangic);

        // A stop between the statements rolls back what was deleted.
        i.personelSql = QStringLiteral("select * from personel order by kartno");
        // The progress callback receives the steps finished so far. Setting dur when step 1
        // arrives stops the run before the write. The expected steps 0 and 1, together with a
        // table equal to Baslangic, show that the delete was undone.
        QList<qint64> adimlar;
        std::atomic<bool> dur{false};
        QVERIFY(!Uygula(
            m_db->db(), i, &s, &hata,
            [&](qint64 bitti, qint64) {
                adimlar << bitti;
                dur = bitti == 1; // after the delete, before the write
            },
            &dur));
        QCOMPARE(adimlar, (QList<qint64>{0, 1}));
        // The stop is reported with this exact message.
        QCOMPARE(hata, QStringLiteral("İşlem durduruldu; hiçbir plan değiştirilmedi."));
        QCOMPARE(planlar(), Baslangic);
    }
};

// Qt Test main without a GUI, since this test only uses the database.
QTEST_GUILESS_MAIN(tst_OzelPlanDeposu)
#include "tst_ozelplandeposu.moc"
