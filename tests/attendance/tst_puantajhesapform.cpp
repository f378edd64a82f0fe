// The calculation screen: its refusals, a run on a worker thread and the stop between persons.
#include "attendance/PuantajHesapUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class tst_PuantajHesapForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reddedilenler_data();
    void reddedilenler();
    void hesaplaVeDurdur();

private:
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    int satirSayisi(int kisi)
    {
        return Db::scalar(m_db->db(), "select count(*) from hesap_sonuclari where personel_id=?", {kisi}).toInt();
    }
    std::unique_ptr<TestDatabase> m_db;
    QList<Mesaj::Istek> m_mesajlar;
};

void tst_PuantajHesapForm::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    sql("insert into puantajgruplari (id, GunlukSaat) values (1, '09:00:00')");
    sql("insert into bordroalanlari values (1, 'NORMAL', 1)");
    sql("insert into gunluk_hesap (id, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris) values "
        "(1, '08:00', '17:00', '08:00', '17:00', '07:00')");
    sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '07:00', '07:00')");
    sql("insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Max) values "
        "(1, 1, '08:00', '17:00', '09:00')");
    sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2024-01-01', 10, 10, 10, 10, 10, 10, 10)");
    for (int i = 1; i <= 5; ++i) {
        sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu) values (?, ?, 'A', 'B', 1)",
            {i, QString::number(i)});
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (?, '2024-01-02', '08:00', '17:00')",
            {i});
    }
    TPuantajHesapForm::baglantiAyarlari = [this] { return m_db->settings(); };
    Mesaj::setInterceptor([this](const Mesaj::Istek &istek) {
        m_mesajlar << istek;
        return Mesaj::Tamam;
    });
}

void tst_PuantajHesapForm::reddedilenler_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QDate>("bas");
    QTest::addColumn<QDate>("son");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("no selection") << "" << QDate(2024, 1, 2) << QDate(2024, 1, 2)
                                  << "Personel Seçimi Yapılmamış. Lütfen puantajını hesap etmek istediğiniz "
                                     "personelleri seçiniz.";
    QTest::newRow("reversed period") << "('1')" << QDate(2024, 1, 3) << QDate(2024, 1, 2)
                                     << "Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...";
}

void tst_PuantajHesapForm::reddedilenler()
{
    QFETCH(QString, liste);
    QFETCH(QDate, bas);
    QFETCH(QDate, son);
    QFETCH(QString, mesaj);
    sql("delete from hesap_sonuclari");
    m_mesajlar.clear();
    TPuantajHesapForm f;
    f.PersonelListesi = liste;
    f.baslangicEdit()->setDate(bas);
    f.bitisEdit()->setDate(son);
    f.hesaplaClicked();
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar[0].metin, mesaj);
    QCOMPARE(m_mesajlar[0].baslik, QString("UYARI"));
    QCOMPARE(satirSayisi(1), 0);
    QCOMPARE(f.hesaplaDugmesi()->text(), QString("Hesapla"));
}

void tst_PuantajHesapForm::hesaplaVeDurdur()
{
    // A full run from the screen: the completion message, rows for every selected person.
    m_mesajlar.clear();
    {
        TPuantajHesapForm f;
        f.PersonelListesi = "('1','2','x3')";
        f.baslangicEdit()->setDate(QDate(2024, 1, 2));
        f.bitisEdit()->setDate(QDate(2024, 1, 2));
        f.hesaplaClicked();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QString("Puantaj hesaplama işlemi yapılmıştır."));
        QCOMPARE(f.ilerlemeCubugu()->value(), 100);
        QCOMPARE(satirSayisi(1), 2);
        QCOMPARE(satirSayisi(2), 2);
        QCOMPARE(satirSayisi(3), 2);
        QCOMPARE(satirSayisi(4), 0);
    }
    // "İptal" pressed while the run goes on: no completion message, the caption comes back.
    // (Which person the stop catches depends on the worker's pace; the engine's own test pins it.)
    sql("delete from hesap_sonuclari");
    m_mesajlar.clear();
    TPuantajHesapForm f;
    f.tumPersonel()->setChecked(true);
    f.baslangicEdit()->setDate(QDate(2024, 1, 2));
    f.bitisEdit()->setDate(QDate(2024, 1, 2));
    bool iptal = false;
    connect(f.ilerlemeCubugu(), &QProgressBar::valueChanged, &f, [&] {
        if (!iptal && f.hesaplaDugmesi()->text() == QString("İptal")) {
            iptal = true;
            f.hesaplaClicked();
        }
    });
    f.hesaplaClicked();
    QVERIFY(iptal);
    QVERIFY(f.Durdur);
    QVERIFY(m_mesajlar.isEmpty());
    QCOMPARE(f.hesaplaDugmesi()->text(), QString("Hesapla"));
    QVERIFY(satirSayisi(1) > 0);
}

QTEST_MAIN(tst_PuantajHesapForm)
#include "tst_puantajhesapform.moc"
