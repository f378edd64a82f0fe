// The calculation run on a real database: which persons and days are calculated, old results
// replaced, money items, the log of a missing work group, and the stop between persons.
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajYuvarlamaKayit.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

class tst_PuantajMotor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void donemHesabi_data();
    void donemHesabi();
    void durdurma();
    void yazmaHatasi();
    void yuvarlamaIslemleri();

private:
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    QStringList satirlar(int kisi)
    {
        QSqlQuery q(m_db->db());
        Db::exec(m_db->db(),
                 "select tarih, ifnull(giris,'NULL'), ifnull(cikis,'NULL'), bordro_id, ifnull(dakika,'NULL'), "
                 "ifnull(miktar,'NULL'), aciklama, ifnull(satirno,'NULL'), ifnull(etkisiz_ucret,'NULL') from "
                 "hesap_sonuclari where personel_id=? order by tarih, id",
                 {kisi}, nullptr, &q);
        QStringList l;
        while (q.next()) {
            QStringList alan;
            for (int i = 0; i < 9; ++i)
                alan << (i == 0 ? q.value(0).toDate().toString("MM-dd") : q.value(i).toString());
            l << alan.join('|');
        }
        return l;
    }
    std::unique_ptr<TestDatabase> m_db;
};

void tst_PuantajMotor::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    sql("insert into puantajgruplari (id, GunlukSaat, DevamsizlikID, CezaBordroID, CezaSuresi) values "
        "(1, '09:00:00', 50, 60, '01:30')");
    sql("insert into bordroalanlari values (1, 'NORMAL', 1), (50, 'DEVAMSIZLIK', 6)");
    sql("insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris) values "
        "(1, 'Gündüz', '08:00', '17:00', '08:10', '16:50', '07:00')");
    sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '07:00', '07:00')");
    sql("insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Max, Carpan, Ucret) values "
        "(1, 1, '08:00', '17:00', '09:00', 100, 1)");
    sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2024-01-01', 10, 10, 10, 10, 10, 10, 10)");
    // Persons 1-5 work; 6 has no work group; 7 left before the period; 8 is hired on 01-03.
    for (int i = 1; i <= 8; ++i)
        sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi, CikisTarihi) values "
            "(?, ?, ?, 'Kişi', ?, ?, ?)",
            {i, QString("00%1").arg(i), QString("P%1").arg(i), i == 6 ? 99 : 1, i == 8 ? "2024-01-03" : "2020-01-01",
             i == 7 ? QVariant("2023-12-31") : QVariant(QMetaType(QMetaType::QString))});
    sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) select ID, '2023-01-01', 16200 from personel");
    sql("insert into personelkesintiler (PersonelId, Tarih, BordroId, Ucret) values (1, '2024-01-02', 40, 500.10), "
        "(1, '2024-01-05', 40, 7)");
}

void tst_PuantajMotor::init()
{
    sql("delete from hesap_sonuclari");
    sql("delete from hareketler");
    for (int i = 1; i <= 8; ++i)
        for (int d = 1; d <= 3; ++d) {
            sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (?, ?, '08:00', ?)",
                {i, QString("2024-01-0%1").arg(d),
                 d == 3 ? QVariant(QMetaType(QMetaType::QString)) : QVariant("17:00")});
            sql("insert into hesap_sonuclari (personel_id, tarih, bordro_id, aciklama) values (?, ?, 9, 'eski')",
                {i, QString("2024-01-0%1").arg(d)});
        }
    sql("insert into hesap_sonuclari (personel_id, tarih, bordro_id, aciklama) values (1, '2024-01-04', 9, 'eski')");
}

// The same rows whether the server takes LOAD DATA LOCAL or only INSERTs.
void tst_PuantajMotor::donemHesabi_data()
{
    QTest::addColumn<bool>("yerelDosya");
    QTest::newRow("LOAD DATA") << true;
    QTest::newRow("INSERT") << false;
}

void tst_PuantajMotor::donemHesabi()
{
    QFETCH(bool, yerelDosya);
    Db::setLocalLoadAllowed(m_db->db(), yerelDosya);
    auto geriAl = qScopeGuard([&] { Db::setLocalLoadAllowed(m_db->db(), true); });
    PuantajHesapMotoru m;
    m.personelListesi = {1, 6, 7, 8};
    m.baslangicTarihi = QDate(2024, 1, 2);
    m.bitisTarihi = QDate(2024, 1, 3);
    QStringList log;
    m.logYaz = [&](const QString &s) { log << s; };
    QString hata;
    QVERIFY2(m.HesapBaslat(m_db->db(), &hata), qPrintable(hata));
    QCOMPARE(satirlar(1), (QStringList{
                              "01-01|NULL|NULL|9|0|0.00000|eski|0|0",
                              "01-02|NULL|NULL|40|0|-500.10000|Kesinti|0|0",
                              "01-02|NULL|NULL|1001|540|0.00000|Çalışılması Gereken Süre|0|0",
                              "01-02|08:00:00|17:00:00|1|540|540.00000|BORDRO HESAP (NORMAL)|0|0",
                              "01-03|NULL|NULL|1001|540|0.00000|Çalışılması Gereken Süre|0|0",
                              "01-03|NULL|NULL|50|540|-540.00000|DEVAMSIZLIK|0|1",
                              "01-04|NULL|NULL|9|0|0.00000|eski|0|0",
                          }));
    QCOMPARE(satirlar(6), QStringList{"01-01|NULL|NULL|9|0|0.00000|eski|0|0"});
    QCOMPARE(log, QStringList{"006 - P6 Kişi --- Çalışma grubu bulunamadı"});
    // A person who left before the period keeps his rows; one hired on 01-03 gets rows from then.
    QCOMPARE(satirlar(7).size(), 3);
    QCOMPARE(satirlar(8), (QStringList{"01-01|NULL|NULL|9|0|0.00000|eski|0|0",
                                       "01-03|NULL|NULL|1001|540|0.00000|Çalışılması Gereken Süre|0|0",
                                       "01-03|NULL|NULL|50|540|-540.00000|DEVAMSIZLIK|0|1"}));
    QCOMPARE(m.sayac().kisi, 3);
    QCOMPARE(m.sayac().gun, 3);
}

void tst_PuantajMotor::durdurma()
{
    PuantajHesapMotoru m;
    m.personelListesi = {1, 2, 3, 4, 5};
    m.baslangicTarihi = QDate(2024, 1, 1);
    m.bitisTarihi = QDate(2024, 1, 1);
    QList<int> yuzdeler;
    // "İptal" pressed while the third of five persons is calculated (its day brings 60 %).
    m.ilerleme = [&](int yuzde) {
        yuzdeler << yuzde;
        if (yuzde == 60)
            m.durdur = true;
    };
    QString hata;
    QVERIFY2(m.HesapBaslat(m_db->db(), &hata), qPrintable(hata));
    QVERIFY(m.durdur);
    QCOMPARE(m.sayac().kisi, 3);
    for (int kisi = 1; kisi <= 3; ++kisi)
        QCOMPARE(satirlar(kisi).filter("BORDRO HESAP").size(), 1);
    // Persons four and five lost their old rows of the period and got none.
    for (int kisi = 4; kisi <= 5; ++kisi)
        QCOMPARE(satirlar(kisi),
                 (QStringList{"01-02|NULL|NULL|9|0|0.00000|eski|0|0", "01-03|NULL|NULL|9|0|0.00000|eski|0|0"}));
    QCOMPARE(yuzdeler.first(), 0);
    QVERIFY(std::is_sorted(yuzdeler.begin(), yuzdeler.end()));
}

// A block whose writing fails (on the background writer's connection) is rolled back whole:
// none of its persons keeps half a period, and the run stops with the server's error.
void tst_PuantajMotor::yazmaHatasi()
{
    sql("create trigger yazma_yok before insert on hesap_sonuclari for each row "
        "if new.personel_id = 3 then signal sqlstate '45000' set message_text = 'yazılamadı'; end if");
    auto temizle = qScopeGuard([&] { sql("drop trigger yazma_yok"); });
    PuantajHesapMotoru m;
    m.personelListesi = {1, 2, 3, 4, 5};
    m.baslangicTarihi = QDate(2024, 1, 1);
    m.bitisTarihi = QDate(2024, 1, 2);
    QString hata;
    QVERIFY(!m.HesapBaslat(m_db->db(), &hata));
    QVERIFY2(hata.contains("yazılamadı"), qPrintable(hata));
    for (int kisi = 1; kisi <= 5; ++kisi)
        QCOMPARE(satirlar(kisi), QStringList{"01-03|NULL|NULL|9|0|0.00000|eski|0|0"} +
                                     (kisi == 1 ? QStringList{"01-04|NULL|NULL|9|0|0.00000|eski|0|0"} : QStringList()));
}

void tst_PuantajMotor::yuvarlamaIslemleri()
{
    sql("insert into yuvarlamalar (id, Adi) values (5, 'Giriş')");
    auto satirlar = [&](int set) {
        QSqlQuery q(m_db->db());
        Db::exec(m_db->db(), "select Basla, Bitis, SonucSaat from yuvarlama_saatler where YuvarlamaID=? order by Basla",
                 {set}, nullptr, &q);
        QStringList l;
        while (q.next())
            l << q.value(0).toString() + "-" + q.value(1).toString() + ">" + q.value(2).toString();
        return l;
    };
    QString mesaj, hata;
    QVERIFY2(Puantaj::YuvarlamaSaatleriEkle(m_db->db(), 5, 480, 540, "30", "15", &mesaj, &hata), qPrintable(hata));
    QVERIFY(mesaj.isEmpty());
    const QStringList beklenen{"08:00:00-08:29:00>08:15:00", "08:30:00-08:59:00>08:45:00"};
    QCOMPARE(satirlar(5), beklenen);
    // A period of 0 is refused with the message and adds nothing.
    QVERIFY(Puantaj::YuvarlamaSaatleriEkle(m_db->db(), 5, 480, 540, "0", "15", &mesaj, &hata));
    QCOMPARE(mesaj, QString("Periyot veya Dakika yanlış girilmiş"));
    QCOMPARE(satirlar(5), beklenen);

    int yeni = 0;
    QVERIFY2(Puantaj::YuvarlamaKopyala(m_db->db(), 5, &yeni, &hata), qPrintable(hata));
    QVERIFY(yeni != 5);
    QCOMPARE(Db::scalar(m_db->db(), "select Adi from yuvarlamalar where id=?", {yeni}).toString(),
             QString("Giriş Yeni"));
    QCOMPARE(satirlar(yeni), beklenen);
    QVERIFY(Puantaj::YuvarlamaSaatleriniSil(m_db->db(), 5, &hata));
    QCOMPARE(satirlar(5), QStringList{});
    QCOMPARE(satirlar(yeni), beklenen);
}

QTEST_GUILESS_MAIN(tst_PuantajMotor)
#include "tst_puantajmotor.moc"
