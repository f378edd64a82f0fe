// A month of the demo workplace calculated over the installation's own schema: every table the
// calculation reads and writes must agree with the engine's statements, and the results must
// look like a timesheet (rows for every working person, minutes and amounts always filled).
#include "attendance/PuantajHesapMotoru.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

class tst_PuantajDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        QVERIFY2(m_db->runScript(sourcePath("data/demo.sql"), &hata), qPrintable(hata));
    }

    void kasimAyi()
    {
        QSqlDatabase db = m_db->db();
        PuantajHesapMotoru m;
        m.baslangicTarihi = QDate(2026, 11, 1);
        m.bitisTarihi = QDate(2026, 11, 30);
        QStringList log;
        m.logYaz = [&](const QString &s) { log << s; };
        QString hata;
        QVERIFY2(m.HesapBaslat(db, &hata), qPrintable(hata));
        // Every person of the demo has a work group: no "group not found" line.
        for (const QString &s : log)
            QVERIFY2(!s.contains(QStringLiteral("Çalışma grubu bulunamadı")), qPrintable(s));

        // Persons employed during the month, each with its days' rows.
        const int calisan = Db::scalar(db, "select count(*) from personel where GirisTarihi<='2026-11-30' and "
                                           "(CikisTarihi is null or CikisTarihi<'1900-04-09' or CikisTarihi>='2026-11-01')")
                                .toInt();
        QVERIFY(calisan > 0);
        QCOMPARE(m.sayac().kisi, calisan);
        const int sonuclu = Db::scalar(db, "select count(distinct personel_id) from hesap_sonuclari").toInt();
        QCOMPARE(sonuclu, calisan);
        // A person with movements in the month has worked-time rows on those days.
        const int hareketliGun = Db::scalar(db, "select count(distinct PersonelID, Tarih) from hareketler "
                                                "where Tarih between '2026-11-01' and '2026-11-30' and "
                                                "GirisSaat is not null and CikisSaat is not null")
                                     .toInt();
        QVERIFY(hareketliGun > 0);
        const int sonucluGun = Db::scalar(db, "select count(*) from (select distinct h.PersonelID, h.Tarih from hareketler h "
                                              "join hesap_sonuclari s on s.personel_id=h.PersonelID and s.tarih=h.Tarih "
                                              "where h.Tarih between '2026-11-01' and '2026-11-30' and h.GirisSaat is not null "
                                              "and h.CikisSaat is not null) x")
                                   .toInt();
        QCOMPARE(sonucluGun, hareketliGun);

        // No row outside the period, without its minutes or amount, or with a minute count below 0.
        QCOMPARE(Db::scalar(db, "select count(*) from hesap_sonuclari where tarih not between '2026-11-01' and '2026-11-30'")
                     .toInt(),
                 0);
        QCOMPARE(Db::scalar(db, "select count(*) from hesap_sonuclari where dakika is null or miktar is null or "
                                "aciklama is null or dakika<0")
                     .toInt(),
                 0);
        // A time side is a time text or missing, never the text "null".
        QCOMPARE(Db::scalar(db, "select count(*) from hesap_sonuclari where giris='null' or cikis='null' or "
                                "(giris is not null and giris not regexp '^[0-9]{2}:[0-9]{2}:[0-9]{2}$')")
                     .toInt(),
                 0);
        // Worked time is the bulk of a factory month.
        QVERIFY(Db::scalar(db, "select sum(dakika) from hesap_sonuclari where dakika>0").toLongLong()
                > qint64(hareketliGun) * 60);

        // A second run replaces the month's rows instead of adding to them.
        const int satir = Db::scalar(db, "select count(*) from hesap_sonuclari").toInt();
        QVERIFY2(m.HesapBaslat(db, &hata), qPrintable(hata));
        QCOMPARE(Db::scalar(db, "select count(*) from hesap_sonuclari").toInt(), satir);
    }

    void cleanupTestCase() { m_db.reset(); }

private:
    std::unique_ptr<TestDatabase> m_db;
};

QTEST_GUILESS_MAIN(tst_PuantajDemo)
#include "tst_puantajdemo.moc"
