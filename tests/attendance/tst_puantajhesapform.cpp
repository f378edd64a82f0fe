// The calculation screen: its refusals, a run on a worker with the program's own connection,
// the stop, Escape and closing during a run, and the log of a long run.
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajHesapUnit.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTurkcesi.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

class tst_PuantajHesapForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void reddedilenler_data();
    void reddedilenler();
    void programinBaglantisiylaHesaplar();
    void saateGoreHesaplar();
    void iptalDurdurur();
    void kapatirkenSorar_data();
    void kapatirkenSorar();
    void personelSecimi();
    void uzunCalismaninLogu();
    void baglantiKoparsa();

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
    // A shown screen with a choice of persons and one day.
    std::unique_ptr<TPuantajHesapForm> ekran(const QString &liste, QDate gun = QDate(2024, 1, 2))
    {
        auto f = std::make_unique<TPuantajHesapForm>();
        f->PersonelListesi = liste;
        f->TumPersonelBox->setChecked(liste.isEmpty());
        f->BaslangicEdit->setDate(gun);
        f->BitisEdit->setDate(gun);
        f->show();
        return f;
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Tamam;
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
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (?, '2024-01-02', '08:00', "
            "'17:00')",
            {i});
    }
    // The program's own connection, as the login opens it; Qt's default connection stays unopened.
    m_datalar = std::make_unique<TDatalar>();
    m_datalar->Baglanti.ayarlar = m_db->settings();
    QVERIFY(m_datalar->Baglan());
    QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
    Mesaj::setInterceptor([this](const Mesaj::Istek &istek) {
        m_mesajlar << istek;
        return m_cevap;
    });
}

void tst_PuantajHesapForm::cleanupTestCase()
{
    Mesaj::setInterceptor({});
    PersonelSecimi::setInterceptor({});
    m_datalar.reset();
}

void tst_PuantajHesapForm::init()
{
    sql("delete from hesap_sonuclari");
    m_mesajlar.clear();
    m_cevap = Mesaj::Tamam;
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
    QTest::newRow("reversed period")
        << "('1')" << QDate(2024, 1, 3) << QDate(2024, 1, 2)
        << "Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...";
}

void tst_PuantajHesapForm::reddedilenler()
{
    QFETCH(QString, liste);
    QFETCH(QDate, bas);
    QFETCH(QDate, son);
    QFETCH(QString, mesaj);
    TPuantajHesapForm f;
    f.PersonelListesi = liste;
    f.BaslangicEdit->setDate(bas);
    f.BitisEdit->setDate(son);
    f.HesaplaButonClick();
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar[0].metin, mesaj);
    QCOMPARE(m_mesajlar[0].baslik, QString("UYARI"));
    QVERIFY(!f.calisan()->isRunning());
    QCOMPARE(satirSayisi(1), 0);
    QCOMPARE(f.HesaplaButon->text(), QString("Hesapla"));
}

// A run from the screen: "İptal" on the button and the inputs resting while it goes, the
// completion message at its end, rows for every selected person (only the integers of the list
// count), all through the program's connection.
void tst_PuantajHesapForm::programinBaglantisiylaHesaplar()
{
    auto f = ekran("('1','2','x3')");
    QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
    QTest::mouseClick(f->HesaplaButon, Qt::LeftButton);
    QVERIFY(f->calisan()->isRunning());
    QCOMPARE(f->HesaplaButon->text(), QString("İptal"));
    QVERIFY(!f->BaslangicEdit->isEnabled());
    QVERIFY(bitti.wait(20000));
    QVERIFY2(f->sonHata().isEmpty(), qPrintable(f->sonHata()));
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar[0].metin, QString("Puantaj hesaplama işlemi yapılmıştır."));
    QCOMPARE(f->IlerlemeBar->value(), 100);
    QCOMPARE(f->HesaplaButon->text(), QString("Hesapla"));
    QVERIFY(f->BaslangicEdit->isEnabled());
    for (int kisi : {1, 2, 3})
        QCOMPARE(satirSayisi(kisi), 2);
    QCOMPARE(satirSayisi(4), 0);
}

// The screen calculates as the clock stands: tomorrow's shift has not begun, so its day gets no
// absence (only its required time), while a past day without movements is an absence.
void tst_PuantajHesapForm::saateGoreHesaplar()
{
    const QDate yarin = QDate::currentDate().addDays(1), dun = QDate::currentDate().addDays(-1);
    for (const QDate gun : {yarin, dun}) {
        auto f = ekran("('5')", gun);
        QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
        f->HesaplaButonClick();
        QVERIFY(bitti.wait(20000));
        QVERIFY2(f->sonHata().isEmpty(), qPrintable(f->sonHata()));
        QCOMPARE(Db::scalar(m_db->db(),
                            "select count(*) from hesap_sonuclari where personel_id=5 and tarih=? and "
                            "aciklama='DEVAMSIZLIK'",
                            {gun})
                     .toInt(),
                 gun == dun ? 1 : 0);
        QCOMPARE(Db::scalar(m_db->db(),
                            "select count(*) from hesap_sonuclari where personel_id=5 and tarih=? and "
                            "bordro_id=1001",
                            {gun})
                     .toInt(),
                 1);
    }
}

// "İptal" while the run goes on: no completion message, the caption comes back. (Which person
// the stop catches depends on the worker's pace; the engine's own test pins it.)
void tst_PuantajHesapForm::iptalDurdurur()
{
    auto f = ekran(QString());
    QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
    QTest::mouseClick(f->HesaplaButon, Qt::LeftButton);
    QTest::mouseClick(f->HesaplaButon, Qt::LeftButton);
    QVERIFY(bitti.wait(20000));
    QVERIFY(f->Durdur);
    // No completion message; when some persons were not reached, a note names who kept their
    // earlier results.
    QVERIFY(m_mesajlar.size() <= 1);
    if (!m_mesajlar.isEmpty())
        QVERIFY2(m_mesajlar[0].metin.startsWith(QStringLiteral("Puantaj hesaplama durduruldu.")) &&
                     m_mesajlar[0].metin.contains(QStringLiteral("Önceki sonuçlarını koruyan personel")),
                 qPrintable(m_mesajlar[0].metin));
    QCOMPARE(f->HesaplaButon->text(), QString("Hesapla"));
    QVERIFY(f->isVisible());
}

// The connection lost while the third block of results is written (another connection's KILL,
// as a restarted server does): the box says which persons got new results and which kept their
// earlier ones, what to do, and nothing is "geri alındı"; the server's English goes into the
// details; the bar shows where the run stopped. Saved as build/screens/PuantajHesap-baglanti.png.
void tst_PuantajHesapForm::baglantiKoparsa()
{
    sql("insert into hesap_sonuclari (personel_id, tarih, bordro_id, aciklama) select ID, '2024-01-02', 9, 'eski' "
        "from personel");
    PuantajHesapMotoru::testBlokBoyu = 1;
    const DbSettings ayar = m_db->settings();
    PuantajHesapMotoru::testBlokArasi = [ayar](int blok, QSqlDatabase yazan) {
        if (blok != 3)
            return;
        const QString ad = QStringLiteral("katil");
        if (Db::open(ad, ayar)) {
            const qint64 id = Db::scalar(yazan, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
            Db::exec(Db::connection(ad), QStringLiteral("KILL CONNECTION %1").arg(id));
        }
        Db::close(ad);
    };
    auto geriAl = qScopeGuard([] {
        PuantajHesapMotoru::testBlokBoyu = 0;
        PuantajHesapMotoru::testBlokArasi = {};
    });
    auto f = ekran(QStringLiteral("('1','2','3','4','5')"));
    QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
    f->HesaplaButonClick();
    QVERIFY(bitti.wait(20000));
    QCOMPARE(m_mesajlar.size(), 1);
    const Mesaj::Istek kutu = m_mesajlar[0];
    QCOMPARE(kutu.simge, Mesaj::Hata);
    QCOMPARE(kutu.metin, QStringLiteral("Puantaj hesaplama bir hata yüzünden yarıda kaldı.\n\n"
                                        "Yeni sonuçları yazılan personel (2): 1 A B, 2 A B.\n\n"
                                        "Önceki sonuçlarını koruyan personel (3): 3 A B, 4 A B, 5 A B.\n\n"
                                        "Sorunu giderdikten sonra bu personel için hesaplamayı yeniden başlatın."));
    QVERIFY2(kutu.ayrinti.contains(QStringLiteral("bağlantı")), qPrintable(kutu.ayrinti));
    QCOMPARE(f->IlerlemeBar->value(), 40);
    for (int kisi = 1; kisi <= 5; ++kisi)
        QCOMPARE(Db::scalar(m_db->db(), "select count(*) from hesap_sonuclari where personel_id=? and aciklama='eski'",
                            {kisi})
                     .toInt(),
                 kisi <= 2 ? 0 : 1);

    // The box as the clerk sees it, with the program's Turkish, its details open.
    QVERIFY(QtTurkcesi::yukle());
    Mesaj::setInterceptor({});
    auto eskiyeDon = qScopeGuard([this] {
        Mesaj::setInterceptor([this](const Mesaj::Istek &istek) {
            m_mesajlar << istek;
            return m_cevap;
        });
    });
    QString kaydedilen, ayrintiDugmesi, ayrintiGorunur;
    QTimer t;
    t.setInterval(20);
    connect(&t, &QTimer::timeout, this, [&] {
        auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!m)
            return;
        t.stop();
        // The details button is the box's one action button besides its answers.
        for (QAbstractButton *b : m->buttons())
            if (m->buttonRole(b) == QMessageBox::ActionRole) {
                ayrintiDugmesi = b->text();
                b->click();
            }
        QApplication::processEvents();
        if (auto *e = m->findChild<QTextEdit *>())
            ayrintiGorunur = e->isVisible() ? e->toPlainText() : QString();
        kaydedilen = saveScreenshot(m, QStringLiteral("PuantajHesap-baglanti"));
        m->accept();
    });
    t.start();
    Mesaj::goster(f.get(), kutu);
    QVERIFY(!kaydedilen.isEmpty());
    QVERIFY2(ayrintiDugmesi.contains(QStringLiteral("Ayrıntı")), qPrintable(ayrintiDugmesi));
    QCOMPARE(ayrintiGorunur, kutu.ayrinti);
}

// Escape (or closing) while a run goes on asks first. "Hayır": the screen stays and the run ends
// with its message. "Evet": the run stops, the screen closes once the worker has ended, and no
// completion message appears without its window.
void tst_PuantajHesapForm::kapatirkenSorar_data()
{
    QTest::addColumn<bool>("kapat");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape, Hayır") << false << true;
    QTest::newRow("Escape, Evet") << true << true;
    QTest::newRow("close button, Evet") << true << false;
}

void tst_PuantajHesapForm::kapatirkenSorar()
{
    QFETCH(bool, kapat);
    QFETCH(bool, escape);
    auto f = ekran(QString());
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
    QTest::mouseClick(f->HesaplaButon, Qt::LeftButton);
    m_cevap = kapat ? Mesaj::Evet : Mesaj::Hayir;
    if (escape)
        QTest::keyClick(f.get(), Qt::Key_Escape);
    else
        f->close();
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar[0].metin, QString("Puantaj hesaplama sürüyor. Durdurulsun mu?"));
    QVERIFY(f->isVisible()); // not before the worker has ended
    m_cevap = Mesaj::Tamam;
    QVERIFY(bitti.wait(20000));
    QCOMPARE(f->isVisible(), !kapat);
    QCOMPARE(m_mesajlar.size(), kapat ? 1 : 2);
    if (!kapat)
        QCOMPARE(m_mesajlar[1].metin, QString("Puantaj hesaplama işlemi yapılmıştır."));
}

// "Personel Seçimi" takes the dialog's list; a cancelled dialog leaves an empty choice.
void tst_PuantajHesapForm::personelSecimi()
{
    TPuantajHesapForm f;
    PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &i) {
        PersonelSecimi::Sonuc s;
        s.tamam = i.listeTipi == 0;
        s.idler = {4, 5};
        return s;
    });
    f.PersonelButonClick();
    QCOMPARE(f.PersonelListesi, QString("('4','5')"));
    PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &) { return PersonelSecimi::Sonuc(); });
    f.PersonelButonClick();
    QCOMPARE(f.PersonelListesi, QString());
}

// A long run's log: a person whose days have no shift logs every day; the screen keeps the
// first and the last lines within its bound however many come (here the lines of a run of
// years, 100,000), each batch changing only its own rows.
void tst_PuantajHesapForm::uzunCalismaninLogu()
{
    sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu) values (9, '0009', 'Planı', 'Olmayan', 2)");
    sql("insert into puantajgruplari (id, GunlukSaat) values (2, '09:00:00')");
    auto f = ekran("('9')");
    f->BaslangicEdit->setDate(QDate(2024, 1, 1));
    f->BitisEdit->setDate(QDate(2024, 3, 31));
    QSignalSpy bitti(f.get(), &TPuantajHesapForm::hesapBitti);
    QTest::mouseClick(f->HesaplaButon, Qt::LeftButton);
    QVERIFY(bitti.wait(20000));
    QVERIFY(f->LogMemo->isVisible());
    QStringList l = f->LogMemo->lines();
    QCOMPARE(l.size(), 91);
    QVERIFY2(l.first().startsWith("0009 - Planı Olmayan") && l.first().contains("Vardiyası bulunamadı"),
             qPrintable(l.first()));

    LogModel *m = f->LogMemo->logModel();
    // The lines of a hundred persons without a plan over three years, as the engine writes them.
    const auto parti = [](int kisi) {
        QStringList satirlar;
        for (int gun = 0; gun < 1000; ++gun)
            satirlar << QStringLiteral("%1 - Ad%1 Soyad    --- [%2] Vardiyası bulunamadı")
                            .arg(kisi, 4, 10, QLatin1Char('0'))
                            .arg(QDate(2021, 1, 1).addDays(gun).toString(QStringLiteral("dd.MM.yyyy")));
        return satirlar;
    };
    for (int kisi = 100; kisi < 199; ++kisi)
        f->LogYaz(parti(kisi));
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
    const int satir = m->rowCount();
    f->LogYaz(parti(199));
    QCOMPARE(m->rowCount(), satir);
    QVERIFY(m->rowCount() <= m->capacity() + m->capacity() / 2 + 1);
    QCOMPARE(resets.count(), 0);
    QVERIFY(inserted.count() <= 2);
    QVERIFY(removed.count() <= 1);
    l = f->LogMemo->lines();
    QVERIFY(l.first().contains("Vardiyası bulunamadı"));
    QCOMPARE(l.last(), QString("0199 - Ad0199 Soyad    --- [27.09.2023] Vardiyası bulunamadı"));
    QVERIFY(!saveScreenshot(f.get()).isEmpty());
}

QTEST_MAIN(tst_PuantajHesapForm)
#include "tst_puantajhesapform.moc"
