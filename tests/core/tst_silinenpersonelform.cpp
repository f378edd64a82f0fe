// The archive driven through its screens offscreen: the card's delete asks and archives, a failed
// archive shows its step codes and fills the card's error memo; "Silinen Personeller" lists the
// archived persons, restores one (button, menu item, double click) with the rights of the
// person's group, refuses a card number in use with the warning, takes a changed card number,
// and purges after asking. Screenshots over the demo workplace.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/PersonelUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/SilinenPersonelDeposu.h"
#include "core/SilinenPersonelUnit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

class TestSilinenPersonelForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Evet;

    bool sql(const QString &s)
    {
        QString hata;
        const bool ok = Db::exec(m_db->db(), s, {}, &hata);
        if (!ok)
            qWarning("%s", qPrintable(hata));
        return ok;
    }
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }
    // Archives a person of the fixture through the store; the archive id.
    qint64 arsivle(qint64 id)
    {
        SilinenPersonelDeposu::Sonuc s;
        if (!SilinenPersonelDeposu::Arsivle(m_db->db(), id, &s))
            qWarning("%s %s", qPrintable(s.hataKodu), qPrintable(s.hata));
        return s.arsivId;
    }
    void tumYetkili()
    {
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        m_d->IslemYetkiTablo.temizle();
    }
    // User 2, limited by company: company 1 with a profile of the given rights, company 2 none.
    void sinirli(const QStringList &haklar)
    {
        QVERIFY(sql("delete from yetki_personel where id = 10"));
        QStringList sutunlar = {"id", "YetkiAdi", "TamYetkili"}, degerler = {"10", "'Deneme'", "0"};
        for (const QString &h : haklar) {
            sutunlar << h;
            degerler << "1";
        }
        QVERIFY(sql(
            QStringLiteral("insert into yetki_personel (%1) values (%2)").arg(sutunlar.join(','), degerler.join(','))));
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 2;
        AktifKullanici.AktifYetkiGruplamaTipi = 1;
        QVERIFY(GrupYetkileriAl(*m_d, 2, 1));
    }
    std::unique_ptr<TPersonelForm> kart()
    {
        auto f = std::make_unique<TPersonelForm>(nullptr, m_d.get());
        f->ayarlarDosyasi = m_dir.filePath("Ayarlar.ini");
        f->bugun = [] { return QDate(2026, 1, 15); };
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        return f;
    }
    std::unique_ptr<TSilinenPersonelForm> arsivFormu()
    {
        auto f = std::make_unique<TSilinenPersonelForm>(nullptr, m_d.get());
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        return f;
    }
    bool sec(DatasetModel &k, const char *alan, const QVariant &deger)
    {
        k.fetchAll();
        const int r = k.locate(QLatin1String(alan), deger);
        return r >= 0 && k.setCurrentRow(r);
    }
    // A double click on a row of the grid, as a user makes it: the click that goes before it too.
    static void ciftTikla(DataGrid *g, int satir)
    {
        QTableView *v = g->view();
        const QPoint nokta = v->visualRect(g->proxy()->index(satir, 3)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, nokta);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, nokta);
    }
    // The persons listed by the archive screen, by card number.
    QStringList arsivKartlari() { return datasetValues(m_d->SilinenPersonelTable, QStringLiteral("KartNo")); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        for (const char *s : {
                 "delete from sirketler",
                 "delete from personel",
                 "delete from yetki_personel",
                 "delete from kullanicigrupyetkileri",
                 "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')",
                 "insert into departmanlar (id, Adi) values (1, 'Üretim')",
                 "insert into personel (ID, KartNo, KartNo2, SicilNo, Adi, Soyadi, Kurum, Departman, GirisTarihi, "
                 "TCKimlikNo, BabaAdi, IBAN, Notlar) values "
                 "(1, '001', 'B1', 'S1', 'Ali', 'Yılmaz', 1, 1, '2024-03-01', '11111111110', 'Hasan', 'TR01', 'not'), "
                 "(2, '002', NULL, 'S2', 'Ayşe', 'Kaya', 2, NULL, '2025-05-02', NULL, NULL, NULL, NULL), "
                 "(3, '003', NULL, 'S3', 'Can', 'Öz', 1, 1, '2025-06-03', NULL, NULL, NULL, NULL)",
                 "insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID) values "
                 "(1, '2026-01-05', '08:00', '17:00', 300), (3, '2026-01-05', '08:10', '17:00', 1)",
                 "insert into personelizin (PersonelId, Tarih, TatilID) values (1, '2026-01-06', 1)",
                 "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (2, 1, 1, 10)",
             })
            QVERIFY2(sql(QString::fromUtf8(s)), s);
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return i.dugmeler.contains(m_cevap) ? m_cevap : i.dugmeler.value(0, Mesaj::Tamam);
        });
        ProgramAyarlari.IstenAyrilanlariGizle = false;
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }
    void init()
    {
        m_mesajlar.clear();
        m_cevap = Mesaj::Evet;
        tumYetkili();
    }

    // The card's delete asks first; "Hayır" keeps the person, "Evet" archives him with his rows
    // and he leaves the list.
    void kartSilmeyiSorar()
    {
        auto f = kart();
        QVERIFY(f);
        QVERIFY(sec(m_d->PersonelTable, "ID", 3));
        QToolButton *sil = f->PersonelNav->dugme(DatasetNavigator::Sil);
        QVERIFY(sil->isEnabled());
        m_cevap = Mesaj::Hayir;
        sil->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        QCOMPARE(m_mesajlar[0].dugmeler, (QList<Mesaj::Dugme>{Mesaj::Evet, Mesaj::Hayir}));
        QCOMPARE(satirlar("select count(*) from personel where ID = 3"), QStringList{"1"});

        m_cevap = Mesaj::Evet;
        sil->click();
        QCOMPARE(m_mesajlar.size(), 2);
        QCOMPARE(satirlar("select count(*) from personel where ID = 3"), QStringList{"0"});
        QCOMPARE(satirlar("select count(*) from hareketler where PersonelID = 3"), QStringList{"0"});
        QCOMPARE(satirlar("select p.KartNo, count(h.id) from silinen_personel p join silinen_hareketler h on "
                          "h.PersonelID = p.ID where p.EskiID = 3 group by p.ID"),
                 QStringList{"003|1"});
        QCOMPARE(m_d->PersonelTable.locate("ID", 3), -1);
        QVERIFY(!f->HataButon->isVisible());
    }

    // A failed archive shows its step codes once, leaves the person in place, and its failed
    // statement with the server's text goes to the memo behind the error button; a double click
    // on the memo hides it.
    void kartSilmeHatasi()
    {
        QVERIFY(sql("CREATE TRIGGER ariza BEFORE INSERT ON silinen_personelizin FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Deneme arızası'"));
        auto f = kart();
        QVERIFY(f);
        QVERIFY(sec(m_d->PersonelTable, "ID", 1));
        QVERIFY(!f->HataButon->isVisible());
        f->PersonelNav->dugme(DatasetNavigator::Sil)->click();
        QVERIFY(sql("DROP TRIGGER ariza"));
        QCOMPARE(m_mesajlar.size(), 2);
        QVERIFY2(m_mesajlar[1].metin.startsWith(QStringLiteral("Personel silinemedi. Hata =,0,0,3,0,")),
                 qPrintable(m_mesajlar[1].metin));
        QCOMPARE(satirlar("select count(*) from personel where ID = 1"), QStringList{"1"});
        QCOMPARE(satirlar("select count(*) from silinen_personel where EskiID = 1"), QStringList{"0"});
        QVERIFY(m_d->PersonelTable.locate("ID", 1) >= 0);

        QVERIFY(f->HataButon->isVisible());
        QVERIFY(!f->HataMemo->isVisible());
        f->HataButon->click();
        QVERIFY(f->HataMemo->isVisible());
        const QStringList memo = f->HataMemo->toPlainText().split('\n');
        QCOMPARE(memo.size(), 4);
        QCOMPARE(memo[0], QStringLiteral("---------------------------------------------"));
        QVERIFY2(memo[1].startsWith("INSERT INTO silinen_personelizin") && memo[1].contains("= '1'"),
                 qPrintable(memo[1]));
        QCOMPARE(memo[2], QStringLiteral(". . . . . . . . . . . . . . . . . . . . . . ."));
        QVERIFY2(memo[3].contains("Deneme arızası"), qPrintable(memo[3]));
        saveScreenshot(f.get(), "PersonelForm-arsivhatasi");
        QTest::mouseDClick(f->HataMemo->viewport(), Qt::LeftButton);
        QVERIFY(!f->HataMemo->isVisible());
        QVERIFY(f->HataButon->isVisible());
    }

    // "Silinen Personeller" opens the archive modally, listing the archived persons.
    void silinenPersonellerAcilir()
    {
        QVERIFY(arsivle(2) > 0);
        auto f = kart();
        QVERIFY(f);
        QVERIFY(f->SilinenPersonelButon->isEnabled());
        QString baslik;
        QStringList kartlar;
        QTimer::singleShot(0, this, [&] {
            auto *a = qobject_cast<TSilinenPersonelForm *>(QApplication::activeModalWidget());
            if (!a)
                return;
            baslik = a->windowTitle();
            kartlar = arsivKartlari();
            a->KapatButon->click();
        });
        f->SilinenPersonelButon->click();
        QCOMPARE(baslik, QStringLiteral("Silinen Personeller"));
        QVERIFY(kartlar.contains("002"));
    }

    // The list shows the described columns, the organisation codes by name and only the two
    // card numbers for typing; a restore by the button brings the person back under a new id
    // with his rows, and the card's list shows him.
    void geriYukle()
    {
        auto kartFormu = kart();
        QVERIFY(kartFormu);
        QVERIFY(arsivle(1) > 0);
        auto f = arsivFormu();
        QVERIFY(f);
        QVERIFY(sec(m_d->SilinenPersonelTable, "EskiID", 1));
        const QStringList basliklar = [&] {
            QStringList l;
            for (int c : f->SilinenGrid->shownColumns())
                l << f->SilinenGrid->proxy()->headerData(c, Qt::Horizontal).toString();
            return l;
        }();
        QCOMPARE(basliklar, (QStringList{"ID", "Kart No", "Sicil No", "Adı", "Soyadı", "Diğer Kart No", "Giriş Tarihi",
                                         "Çıkış Tarihi", "TC Kimlik No", "Şirket/Kurum", "Departman", "Bölüm",
                                         "Baba Adı", "Ana Adı"}));
        const QStringList gosterilen = gridRows(f->SilinenGrid);
        QVERIFY2(gosterilen.contains("1|001|S1|Ali|Yılmaz|B1|01.03.2024||11111111110|Merkez|Üretim||Hasan|"),
                 qPrintable(gosterilen.join('\n')));
        QStringList yazilir;
        for (int c : f->SilinenGrid->shownColumns())
            if (f->SilinenGrid->proxy()->flags(f->SilinenGrid->proxy()->index(0, c)) & Qt::ItemIsEditable)
                yazilir << f->SilinenGrid->proxy()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(yazilir, (QStringList{"Kart No", "Diğer Kart No"}));

        QVERIFY(f->GeriYukleButon->isEnabled());
        f->GeriYukleButon->click();
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        const QStringList geri = satirlar("select ID, IBAN, Notlar from personel where KartNo = '001'");
        QCOMPARE(geri.size(), 1);
        const QString yeniId = geri[0].section('|', 0, 0);
        QVERIFY(yeniId.toInt() > 3);
        QCOMPARE(geri[0].section('|', 1), QStringLiteral("TR01|not"));
        QCOMPARE(satirlar("select GirisCihazID from hareketler where PersonelID = " + yeniId), QStringList{"300"});
        QCOMPARE(satirlar("select count(*) from personelizin where PersonelId = " + yeniId), QStringList{"1"});
        QVERIFY(!arsivKartlari().contains("001"));
        QVERIFY(m_d->PersonelTable.locate("ID", yeniId) >= 0);
        f->close();
        kartFormu->close();
    }

    // A card number in use refuses the restore with the warning and changes nothing; the card
    // number typed over in the grid lets the menu item restore him.
    void kartNoKullaniliyor()
    {
        QVERIFY(sql("insert into personel (ID, KartNo) values (20, '020')"));
        QVERIFY(arsivle(20) > 0);
        QVERIFY(sql("insert into personel (ID, KartNo, Adi) values (21, '020', 'Yeni')"));
        auto f = arsivFormu();
        QVERIFY(f);
        QVERIFY(sec(m_d->SilinenPersonelTable, "EskiID", 20));
        f->GeriYukleButon->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin,
                 QStringLiteral("Personel kartlarında aynı Kart No'ya sahip başka bir personel bulunmaktadır. \n"
                                "Lütfen Kart No'yu değiştirip Personel Geri Yükleme işlemini yeniden yapınız."));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        QCOMPARE(satirlar("select count(*) from personel where KartNo = '020'"), QStringList{"1"});
        QVERIFY(arsivKartlari().contains("020"));

        // Typed into the grid's card column, not saved yet: the restore writes it first.
        QTableView *v = f->SilinenGrid->view();
        const int satir = m_d->SilinenPersonelTable.currentRow();
        const QModelIndex kartHucresi =
            f->SilinenGrid->proxy()->index(satir, m_d->SilinenPersonelTable.fieldIndex("KartNo"));
        v->setCurrentIndex(kartHucresi);
        QVERIFY(f->SilinenGrid->proxy()->setData(kartHucresi, "020B"));
        QVERIFY(m_d->SilinenPersonelTable.isModified(satir));
        f->GeriYukleItem->trigger();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(satirlar("select count(*) from personel where KartNo = '020B'"), QStringList{"1"});
        QVERIFY(!arsivKartlari().contains("020"));
        QVERIFY(!arsivKartlari().contains("020B"));
    }

    // A user limited to groups sees only the archived persons of his groups; without the restore
    // right the button, the menu item and the double click do nothing and the card numbers are
    // not changed; with the purge right the purge asks and removes the person for good.
    void haklar()
    {
        QVERIFY(sql("insert into personel (ID, KartNo, Kurum) values (30, '030', 1), (31, '031', 2)"));
        QVERIFY(arsivle(30) > 0);
        QVERIFY(arsivle(31) > 0);
        sinirli({"PersonelGor", "SilinenSil"});
        auto f = arsivFormu();
        QVERIFY(f);
        const QStringList kartlar = arsivKartlari();
        QVERIFY(kartlar.contains("030"));
        QVERIFY(!kartlar.contains("031"));
        QVERIFY(sec(m_d->SilinenPersonelTable, "EskiID", 30));
        QVERIFY(!f->GeriYukleButon->isEnabled());
        QVERIFY(!f->GeriYukleItem->isEnabled());
        const int satir = m_d->SilinenPersonelTable.currentRow();
        ciftTikla(f->SilinenGrid, satir);
        QCOMPARE(satirlar("select count(*) from personel where KartNo = '030'"), QStringList{"0"});
        QString neden;
        QVERIFY(m_d->SilinenPersonelTable.setValue(satir, "KartNo", "030X"));
        QVERIFY(!m_d->SilinenPersonelTable.post(satir, &neden));
        QCOMPARE(neden, QStringLiteral("Bu personelin kart numarasını değiştirme yetkiniz yok."));
        m_d->SilinenPersonelTable.cancel(satir);

        QToolButton *sil = f->SilinenNav->dugme(DatasetNavigator::Sil);
        QVERIFY(sil->isEnabled());
        m_cevap = Mesaj::Hayir;
        sil->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin,
                 QStringLiteral("Bu personelin bilgilerini kalıcı olarak silmek üzeresiniz.\n"
                                "Bu işlem sonucu seçili personel'e ait tüm kayıtlar geri alınamayacak şekilde "
                                "silinecektir.  \n\nPersonelin kaydını silmek istediğinize emin misiniz?"));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        QVERIFY(arsivKartlari().contains("030"));
        m_cevap = Mesaj::Evet;
        sil->click();
        QVERIFY(!arsivKartlari().contains("030"));
        QCOMPARE(satirlar("select count(*) from silinen_personel where EskiID = 30"), QStringList{"0"});
        f->close();

        // With the restore right and without the purge right it is the other way round; a
        // double click restores.
        sinirli({"PersonelGor", "PersonelGerial"});
        QVERIFY(sql("update silinen_personel set Kurum = 1 where EskiID = 31"));
        f = arsivFormu();
        QVERIFY(sec(m_d->SilinenPersonelTable, "EskiID", 31));
        QVERIFY(!f->SilinenNav->dugme(DatasetNavigator::Sil)->isEnabled());
        QVERIFY(f->GeriYukleButon->isEnabled());
        const int r = m_d->SilinenPersonelTable.currentRow();
        ciftTikla(f->SilinenGrid, r);
        QCOMPARE(satirlar("select count(*) from personel where KartNo = '031'"), QStringList{"1"});
    }

    // The archive of the demo workplace with a few persons who left, to look at.
    void demoEkrani()
    {
        TestDatabase demo(TestDatabase::Demo, QStringLiteral("demo"));
        QVERIFY2(demo.isValid(), qPrintable(demo.error()));
        QString hata;
        const QStringList ayrilanlar = queryRows(demo.db(), "select ID from personel order by ID desc limit 4");
        QCOMPARE(ayrilanlar.size(), 4);
        for (const QString &id : ayrilanlar) {
            SilinenPersonelDeposu::Sonuc s;
            QVERIFY2(SilinenPersonelDeposu::Arsivle(demo.db(), id.toLongLong(), &s), qPrintable(s.hataKodu + s.hata));
        }
        TDatalar d;
        d.Baglanti.ayarlar = demo.settings();
        QVERIFY(d.Baglan());
        TSilinenPersonelForm f(nullptr, &d);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(d.SilinenPersonelTable.recordCount(), 4);
        QVERIFY(!saveScreenshot(&f).isEmpty());
        f.close();
    }
};

QTEST_MAIN(TestSilinenPersonelForm)
#include "tst_silinenpersonelform.moc"
