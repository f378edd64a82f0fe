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
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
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

        // The weekly rest day is paid as a holiday, never an absence: Sundays of a day-shift person
        // and the weekends of the night shift carry the holiday's row and no "DEVAMSIZLIK".
        const QString dinlenme = QStringLiteral(
            "from hesap_sonuclari s join personel p on p.ID=s.personel_id where p.HesapGrupKodu=%1 and "
            "dayofweek(s.tarih) in (%2) and s.tarih between '2026-11-01' and '2026-11-30' and s.aciklama %3");
        for (const auto &[grup, gunler] : {std::pair{1, "1"}, std::pair{2, "1,7"}}) {
            const QString g = QString::number(grup), gun = QString::fromLatin1(gunler);
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) ") +
                                        dinlenme.arg(g, gun, QStringLiteral("like 'DEVAMSIZLIK%'")))
                         .toInt(),
                     0);
            QVERIFY(Db::scalar(db, QStringLiteral("select count(*) ") +
                                       dinlenme.arg(g, gun, QStringLiteral("like '%Hafta Tatili%'")))
                        .toInt() > 0);
        }

        // The half day of Saturday asks five hours, not the group's full day.
        QCOMPARE(queryRows(db, "select distinct s.dakika from hesap_sonuclari s join personel p on p.ID=s.personel_id "
                               "where p.HesapGrupKodu=1 and dayofweek(s.tarih)=7 and s.bordro_id=1001"),
                 QStringList{QStringLiteral("300")});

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
