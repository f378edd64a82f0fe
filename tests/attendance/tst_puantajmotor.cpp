// The calculation run on a real database: which persons and days are calculated, old results
// replaced, money items, the log of a missing work group, and the stop between persons.
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajYuvarlamaKayit.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>
#include <atomic>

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
    void baglantiKoparsa();
    void yuvarlamaIslemleri();
    void yuvarlamaKopyasiYarimKalmaz();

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
    // "yeni" when the period 01-01..01-02 holds only new results of the person, "eski" when it
    // holds only the old ones, else what it holds.
    QString donemDurumu(int kisi)
    {
        const QStringList l = satirlar(kisi).filter(QRegularExpression("^01-0[12]\\|"));
        if (l.size() == 2 && l.filter("|eski|").size() == 2)
            return QStringLiteral("eski");
        if (!l.isEmpty() && l.filter("|eski|").isEmpty() && !l.filter("BORDRO HESAP").isEmpty())
            return QStringLiteral("yeni");
        return l.join(" / ");
    }
    static QStringList kisiler(const QList<PuantajHesapMotoru::Kisi> &l)
    {
        QStringList s;
        for (const auto &k : l)
            s << QString::number(k.id);
        return s;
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

// "İptal" pressed while the first block is being written: the run stops after the person being
// calculated, every person of the period has either the earlier results or the new ones (never
// none, never half), and the summary names which.
void tst_PuantajMotor::durdurma()
{
    PuantajHesapMotoru m;
    m.personelListesi = {1, 2, 3, 4, 5};
    m.baslangicTarihi = QDate(2024, 1, 1);
    m.bitisTarihi = QDate(2024, 1, 2);
    m.blokBoyu = 1;
    // The writer runs beside the calculation, which could be done before the first block is
    // written: once past the first person (two of ten person-days calculated, 10 % of the bar) the
    // calculation waits until the first block's writer has pressed İptal.
    const auto hesaplayan = QThread::currentThread();
    std::atomic<bool> basildi{false};
    m.blokArasi = [&](int blok, QSqlDatabase) {
        if (blok == 1) {
            m.durdur = true;
            basildi = true;
        }
    };
    QList<int> yuzdeler;
    m.ilerleme = [&](int yuzde) {
        yuzdeler << yuzde;
        if (QThread::currentThread() == hesaplayan && yuzde > 10) {
            QDeadlineTimer son(20000);
            while (!basildi && !son.hasExpired())
                QThread::msleep(5);
        }
    };
    QString hata;
    QVERIFY2(m.HesapBaslat(m_db->db(), &hata), qPrintable(hata));
    QVERIFY(basildi);
    QVERIFY(m.durdur);
    const QStringList yeni = kisiler(m.yeniSonuclular()), eski = kisiler(m.eskiSonucluKalanlar());
    QCOMPARE(yeni, (QStringList{"1", "2"}));
    QCOMPARE(eski, (QStringList{"3", "4", "5"}));
    for (const QString &k : yeni)
        QCOMPARE(donemDurumu(k.toInt()), QStringLiteral("yeni"));
    for (const QString &k : eski)
        QCOMPARE(donemDurumu(k.toInt()), QStringLiteral("eski"));
    const QString ozet = m.ozetMetni(true);
    QVERIFY2(ozet.startsWith("Puantaj hesaplama durduruldu."), qPrintable(ozet));
    QVERIFY2(ozet.contains(QStringLiteral("Önceki sonuçlarını koruyan personel (%1): ").arg(eski.size())) &&
                 ozet.contains("005 P5 Kişi") && !ozet.contains("geri alındı"),
             qPrintable(ozet));
    // The bar starts at 0 and ends at the share of persons written anew.
    QCOMPARE(yuzdeler.first(), 0);
    QCOMPARE(yuzdeler.last(), int(yeni.size() * 100 / 5));
}

// A block whose writing fails (on the background writer's connection) is rolled back whole:
// every person keeps the old rows of the period, and the run stops with the server's error.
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
        QCOMPARE(donemDurumu(kisi), QStringLiteral("eski"));
    QVERIFY(m.yeniSonuclular().isEmpty());
    QCOMPARE(m.eskiSonucluKalanlar().size(), 5);
}

// The writer's connection killed (another connection's KILL, as a restarted server does) while
// the third block is written: blocks one and two keep their new results, three is rolled back,
// the rest are never written; the summary says so and never that the work was undone.
void tst_PuantajMotor::baglantiKoparsa()
{
    PuantajHesapMotoru m;
    m.personelListesi = {1, 2, 3, 4, 5};
    m.baslangicTarihi = QDate(2024, 1, 1);
    m.bitisTarihi = QDate(2024, 1, 2);
    m.blokBoyu = 1;
    const DbSettings ayar = m_db->settings();
    bool olduruldu = false;
    m.blokArasi = [&](int blok, QSqlDatabase yazan) {
        if (blok != 3)
            return;
        // The writer's thread: a connection of its own kills the writer's.
        const QString ad = QStringLiteral("katil");
        if (Db::open(ad, ayar)) {
            const qint64 id = Db::scalar(yazan, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
            olduruldu = Db::exec(Db::connection(ad), QStringLiteral("KILL CONNECTION %1").arg(id));
        }
        Db::close(ad);
    };
    QList<int> yuzdeler;
    m.ilerleme = [&](int yuzde) { yuzdeler << yuzde; };
    QString hata;
    QVERIFY(!m.HesapBaslat(m_db->db(), &hata));
    QVERIFY(olduruldu);
    QVERIFY2(hata.contains(QStringLiteral("bağlantı")), qPrintable(hata));
    QCOMPARE(kisiler(m.yeniSonuclular()), (QStringList{"1", "2"}));
    QCOMPARE(kisiler(m.eskiSonucluKalanlar()), (QStringList{"3", "4", "5"}));
    for (int kisi = 1; kisi <= 5; ++kisi)
        QCOMPARE(donemDurumu(kisi), kisi <= 2 ? QStringLiteral("yeni") : QStringLiteral("eski"));
    const QString ozet = m.ozetMetni(false);
    QCOMPARE(ozet, QStringLiteral("Puantaj hesaplama bir hata yüzünden yarıda kaldı.\n\n"
                                  "Yeni sonuçları yazılan personel (2): 001 P1 Kişi, 002 P2 Kişi.\n\n"
                                  "Önceki sonuçlarını koruyan personel (3): 003 P3 Kişi, 004 P4 Kişi, 005 P5 Kişi.\n\n"
                                  "Sorunu giderdikten sonra bu personel için hesaplamayı yeniden başlatın."));
    QCOMPARE(yuzdeler.first(), 0);
    QCOMPARE(yuzdeler.last(), 40);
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

// A copy whose rows cannot be written leaves no set behind: never a set without its rows.
void tst_PuantajMotor::yuvarlamaKopyasiYarimKalmaz()
{
    sql("insert into yuvarlamalar (id, Adi) values (20, 'Çıkış')");
    sql("insert into yuvarlama_saatler (YuvarlamaID, Basla, Bitis, SonucSaat) values (20, '17:00', '17:29', '17:00')");
    sql("create trigger saat_yok before insert on yuvarlama_saatler for each row "
        "signal sqlstate '45000' set message_text = 'saat yazılamadı'");
    int yeni = -1;
    QString hata;
    const bool kopyalandi = Puantaj::YuvarlamaKopyala(m_db->db(), 20, &yeni, &hata);
    sql("drop trigger saat_yok");
    QVERIFY(!kopyalandi);
    QVERIFY2(hata.contains("saat yazılamadı"), qPrintable(hata));
    QCOMPARE(yeni, -1);
    QCOMPARE(Db::scalar(m_db->db(), "select group_concat(Adi order by id) from yuvarlamalar where Adi like 'Çıkış%'")
                 .toString(),
             QString("Çıkış"));
    QCOMPARE(Db::scalar(m_db->db(), "select count(*) from yuvarlama_saatler where YuvarlamaID=20").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_PuantajMotor)
#include "tst_puantajmotor.moc"
