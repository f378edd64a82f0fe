// The personnel card driven offscreen: a new person saved with every field and read back, what a
// user limited to one company sees and changes on each tab, the add right, the list of persons
// who left, derived wages, the movement editors, the month buttons and the fingerprint button.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/PersonelUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberText.h"
#include "tests/support/GridText.h"
#include "tests/support/SayiYazimi.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Typed as a user types it (Turkish letters too): one key event carrying the text.
void yaz(QLineEdit *e, const QString &metin)
{
    // Focus and select all first, so the event's text replaces what the editor held instead of
    // being added to it.
    e->setFocus();
    e->selectAll();
    // One key press with Key_unknown carries the whole text; the line edit inserts the event's
    // text, so Turkish letters go in without a key for each.
    QKeyEvent tus(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, metin);
    QApplication::sendEvent(e, &tus);
}

void sec(QComboBox *k, const QVariant &kod)
{
    // The item is found by its data, the stored code, not by its shown text.
    const int i = k->findData(kod);
    QVERIFY2(i >= 0, qPrintable(k->objectName() + " " + kod.toString()));
    k->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted by
    // hand for the card's handlers to run.
    emit k->activated(i);
}

// The person columns a new person is saved with, in one line.
const char *const KisiSutunlari =
    "select KartNo, KartNo2, SicilNo, Adi, Soyadi, Unvani, Kurum, Departman, Bolum, AltBolum1, AltBolum2, AltBolum3, "
    "HesapGrupKodu, GirisTarihi, CikisTarihi, TCKimlikNo, SigortaNo, VergiNo, VergiDairesi, BabaAdi, AnaAdi, "
    "DogumYeri, DogumTarihi, Cinsiyeti, MedeniDurumu, CocukSayisi, BakimiGerekliKisiSayisi, OgrenimDurumu, KanGrubu, "
    "Adresi, Adres_ILCE, Adres_IL, TelefonNo, CepTelNo, FaxNo, EMailAdresi, BankaAdi, BankaSubeKodu, BankaHesapNo, "
    "IBAN, Notlar, Ayrilma_Nedeni, length(Resim) > 0 from personel where ";

} // namespace

// Every test builds its own card with kart(); init resets the user to full rights, so a test that
// needs limited rights calls sinirli after that.
class TestPersonelForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The shared data module: the card works on its datasets, and the tests read PersonelTable,
    // HareketTable and the others directly.
    std::unique_ptr<TDatalar> m_d;
    // Lives for the whole run and holds the card's settings file and the photograph.
    QTemporaryDir m_dir;
    // Every message box request the interceptor caught, in order; init empties it.
    QList<Mesaj::Istek> m_mesajlar;

    // Runs one statement without bound values and prints the database's text when it fails.
    bool sql(const QString &s)
    {
        QString hata;
        const bool ok = Db::exec(m_db->db(), s, {}, &hata);
        if (!ok)
            qWarning("%s", qPrintable(hata));
        return ok;
    }
    // Each result row as one string with its fields joined by |, the way the expected values are
    // written.
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }

    // User 1 with full rights in all groups; the rights table is cleared so rows loaded by an
    // earlier sinirli do not count.
    void tumYetkili()
    {
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        m_d->IslemYetkiTablo.temizle();
        m_d->HareketIslemYaz(1);
    }
    // User 2, limited by company: company 1 with a profile of the given rights, company 2 none.
    void sinirli(const QStringList &haklar, bool tamYetkili = false)
    {
        // Profile 10 is rebuilt on each call. It is deleted, then inserted with TamYetkili and
        // only the named columns set to 1. For example, {PersonelGor, HareketGor} inserts (id,
        // YetkiAdi, TamYetkili, PersonelGor, HareketGor) values (10, 'Deneme', 0, 1, 1).
        QVERIFY(sql("delete from yetki_personel where id = 10"));
        QStringList sutunlar = {"id", "YetkiAdi", "TamYetkili"}, degerler = {"10", "'Deneme'", tamYetkili ? "1" : "0"};
        for (const QString &h : haklar) {
            sutunlar << h;
            degerler << "1";
        }
        QVERIFY(sql(
            QStringLiteral("insert into yetki_personel (%1) values (%2)").arg(sutunlar.join(','), degerler.join(','))));
        // The test data links user 2, grouping 1, to profile 10 for company 1 only, and
        // GrupYetkileriAl loads that row.
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 2;
        AktifKullanici.AktifYetkiGruplamaTipi = 1;
        m_d->HareketIslemYaz(2);
        QVERIFY(GrupYetkileriAl(*m_d, 2, 1));
    }
    std::unique_ptr<TPersonelForm> kart()
    {
        auto f = std::make_unique<TPersonelForm>(nullptr, m_d.get());
        // The settings file lives in the temporary directory, and today is set to 15.01.2026 so
        // the exit-date filter gives the same list on any day.
        f->ayarlarDosyasi = m_dir.filePath("Ayarlar.ini");
        f->bugun = [] { return QDate(2026, 1, 15); };
        f->show();
        // Null when the window never shows; callers check it.
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        return f;
    }
    bool kisiSec(int id)
    {
        // Moves the shared personnel dataset, which the card follows; false when the ID is not in
        // the list as currently filtered.
        const int r = m_d->PersonelTable.locate("ID", id);
        return r >= 0 && m_d->PersonelTable.setCurrentRow(r);
    }
    QStringList listedekiKartlar() { return datasetValues(m_d->PersonelTable, QStringLiteral("KartNo")); }
    // A detail as a grid shows it (the card's tabs read them when shown).
    static int satirSayisi(DatasetModel &k)
    {
        // ensureCurrent reads the detail of the current person even if its tab was never shown.
        k.ensureCurrent();
        return k.recordCount();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Person 3 leaves on the set today, 15.01, and 00457 the day after; 12A is a card number
        // that is not a number; 002 and 00457 are in the 00:00 work group. Person 1 has three
        // movements (31.12, 02.01, and 05.01 edited by hand), two leaves (15.12 and 20.01), one
        // wage, one extra income and one deduction. Only company 1 is linked to profile 10.
        for (const char *s : {
                 "delete from sirketler",
                 "delete from personel",
                 "delete from yetki_personel",
                 "delete from kullanicigrupyetkileri",
                 "delete from puantajgruplari",
                 "delete from hareketler",
                 "delete from personelizin",
                 "delete from personel_ucretleri",
                 "delete from tatiller",
                 "delete from cihazlar",
                 "delete from ogrenim_durumlari",
                 "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')",
                 "insert into departmanlar (id, Adi) values (1, 'Üretim')",
                 "insert into bolumler (id, Adi) values (1, 'Dokuma')",
                 "insert into digerkod1 (id, Adi) values (1, 'Proje A')",
                 "insert into digerkod2 (id, Adi) values (1, 'Vardiya B')",
                 "insert into digerkod3 (id, Adi) values (1, 'Servis C')",
                 "insert into ogrenim_durumlari (id, SiraNo, Adi) values (1, 1, 'Lise')",
                 "insert into puantajgruplari (id, GrupAdi, GunlukSaat) values (1, 'Gündüz', '08:00'), "
                 "(3, 'Sıfır', '00:00')",
                 "insert into cihazlar (CihazNo, Adi) values (1, 'Ön Kapı'), (2, 'Arka Kapı')",
                 "insert into tatiller (id, TatilAdi) values (1, 'Yıllık İzin')",
                 "insert into personel (ID, KartNo, Adi, Soyadi, Kurum, HesapGrupKodu, CikisTarihi) values "
                 "(1, '001', 'Ali', 'Yılmaz', 1, 1, NULL), (2, '002', 'Ayşe', 'Kaya', 2, 3, '2026-01-14'), "
                 "(3, '003', 'Can', 'Öz', 1, 1, '2026-01-15'), (4, '00457', 'Deniz', 'Ak', 1, 3, '2026-01-16'), "
                 "(5, '12A', 'Ece', 'Ün', 1, 1, NULL)",
                 "insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisMudahale) values "
                 "(1, '2025-12-31', '08:00', '17:00', 0), (1, '2026-01-02', '08:00', '17:00', 0), "
                 "(1, '2026-01-05', '08:10', NULL, 4), (2, '2026-01-05', '09:00', NULL, 0)",
                 "insert into personelizin (PersonelId, Tarih, TatilID, GunIciIzin, Basla, Bitis) values "
                 "(1, '2025-12-15', 1, 0, '00:00', '00:00'), (1, '2026-01-20', 1, 1, '10:00', '12:00')",
                 "insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2026-01-01', 30000), "
                 "(2, '2026-01-01', 30000)",
                 "insert into personelekgelirler (PersonelId, Tarih, Ucret) values (1, '2026-01-10', 100)",
                 "insert into personelkesintiler (PersonelId, Tarih, Ucret) values (1, '2026-01-10', 50)",
                 "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (2, 1, 1, 10)",
             })
            QVERIFY2(sql(QString::fromUtf8(s)), s);
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        // Every message is recorded and answered with Tamam, so a question is never answered with
        // Evet.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        // The card starts with leavers listed.
        ProgramAyarlari.IstenAyrilanlariGizle = false;
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        DosyaSecimi::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }
    void init()
    {
        m_mesajlar.clear();
        tumYetkili();
    }

    // A new person typed into every editor of the card is saved with every field, bound as
    // typed, and shows the same when the card is opened again.
    void yeniPersonelHerAlanla()
    {
        QImage foto(8, 10, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        const QString fotoYolu = m_dir.filePath("foto.jpg");
        QVERIFY(foto.save(fotoYolu, "JPG"));
        // The file dialog returns the photograph only when its filter offers *.jpg, otherwise an
        // empty choice.
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            return DosyaSecimi::Sonuc{{i.filtre.contains("*.jpg") ? fotoYolu : QString()}, i.filtre};
        });
        auto f = kart();
        QVERIFY(f);
        QVERIFY(f->PersonelNav->dugme(DatasetNavigator::Ekle)->isEnabled());
        // Adding opens the info page on its general tab with an inserted row.
        f->PersonelNav->dugme(DatasetNavigator::Ekle)->click();
        QCOMPARE(f->AnaSayfalar->currentWidget(), f->PersonelBilgiTab);
        QCOMPARE(f->BilgiSayfalar->currentWidget(), f->GenelTab);
        QVERIFY(m_d->PersonelTable.isInserted(m_d->PersonelTable.currentRow()));

        // Texts with a quote, a semicolon and Turkish letters check that each value is bound as
        // typed.
        yaz(f->KartNoEdit, "0099");
        yaz(f->KartNo2Edit, "K-2");
        yaz(f->SicilNoEdit, "S'1");
        yaz(f->AdiEdit, "Şükrü");
        yaz(f->SoyadiEdit, "O'Neil; drop");
        yaz(f->UnvaniEdit, "Usta");
        // Every lookup gets id 1, which the test data gives each of these lists.
        for (QComboBox *k : {f->KurumEdit, f->DepartmanEdit, f->BolumEdit, f->AltBolum1Edit, f->AltBolum2Edit,
                             f->AltBolum3Edit, f->HesapGrupKoduEdit})
            sec(k, 1);
        f->GirisTarihiEdit->setValue(QDate(2025, 2, 3));
        f->CikisTarihiEdit->setValue(QDate(2026, 12, 31));
        f->BilgiSayfalar->setCurrentWidget(f->OzlukTab);
        const QList<QPair<QLineEdit *, QString>> ozluk = {{f->TCKimlikNoEdit, "12345678901"},
                                                          {f->SigortaNoEdit, "SG-1"},
                                                          {f->VergiNoEdit, "V1"},
                                                          {f->VergiDairesiEdit, "Kadıköy"},
                                                          {f->BabaAdiEdit, "Hasan"},
                                                          {f->AnaAdiEdit, "Zehra"},
                                                          {f->DogumYeriEdit, "İzmir"},
                                                          {f->CocukSayisiEdit, "2"},
                                                          {f->BakimiGerekliKisiSayisiEdit, "1"},
                                                          {f->AdresiEdit, "Çiçek Sk. 5"},
                                                          {f->AdresIlceEdit, "Bornova"},
                                                          {f->AdresIlEdit, "İzmir"},
                                                          {f->TelefonNoEdit, "02321234567"},
                                                          {f->CepTelNoEdit, "05321234567"},
                                                          {f->FaxNoEdit, "02327654321"},
                                                          {f->EMailAdresiEdit, "s@ornek.com"},
                                                          {f->BankaAdiEdit, "Banka"},
                                                          {f->BankaSubeKoduEdit, "123"},
                                                          {f->BankaHesapNoEdit, "998877"},
                                                          {f->IBANEdit, "TR000000000000000000000001"}};
        for (const auto &[e, metin] : ozluk)
            yaz(e, metin);
        f->DogumTarihiEdit->setValue(QDate(1990, 6, 7));
        sec(f->CinsiyetiEdit, 2);
        sec(f->MedeniDurumuEdit, 1);
        sec(f->OgrenimDurumuEdit, 1);
        sec(f->KanGrubuEdit, "0 Rh -");
        f->BilgiSayfalar->setCurrentWidget(f->NotlarTab);
        f->NotlarMemo->setPlainText("Birinci satır\nİkinci satır");
        yaz(f->AyrilmaNedeniEdit, "Emeklilik");
        // The photograph saves the new person first and is written at once.
        f->BilgiSayfalar->setCurrentWidget(f->GenelTab);
        f->ResimEkleButon->click();
        // No message and nothing pending afterwards show the click itself saved the row.
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        QVERIFY(!m_d->PersonelTable.hasPending());
        QVERIFY(f->ResimImage->pixmap().width() > 0);

        // Columns in the order of KisiSutunlari; the last 1 is length(Resim) > 0, a stored
        // photograph.
        const QString beklenen =
            "0099|K-2|S'1|Şükrü|O'Neil; drop|Usta|1|1|1|1|1|1|1|2025-02-03|2026-12-31|12345678901|SG-1|V1|Kadıköy|"
            "Hasan|Zehra|İzmir|1990-06-07|2|1|2|1|1|0 Rh -|Çiçek Sk. 5|Bornova|İzmir|02321234567|05321234567|"
            "02327654321|s@ornek.com|Banka|123|998877|TR000000000000000000000001|Birinci satır\nİkinci satır|"
            "Emeklilik|1";
        QCOMPARE(satirlar(QString::fromLatin1(KisiSutunlari) + "KartNo = '0099'"), QStringList{beklenen});
        // The saved ID, used to find the person in a fresh card.
        const QVariant id = m_d->PersonelTable.fieldValue("ID");
        f->close();

        // Read back by a fresh card.
        f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(id.toInt()));
        QCOMPARE(f->SoyadiEdit->text(), QStringLiteral("O'Neil; drop"));
        // The stored code 1 shows as its name from puantajgruplari.
        QCOMPARE(f->HesapGrupKoduEdit->currentText(), QStringLiteral("Gündüz"));
        QCOMPARE(f->CikisTarihiEdit->value(), QDate(2026, 12, 31));
        QCOMPARE(f->KanGrubuEdit->currentText(), QStringLiteral("0 Rh -"));
        QCOMPARE(f->CinsiyetiEdit->currentText(), QStringLiteral("Erkek"));
        QCOMPARE(f->CocukSayisiEdit->text(), QStringLiteral("2"));
        QCOMPARE(f->NotlarMemo->toPlainText(), QStringLiteral("Birinci satır\nİkinci satır"));
        QVERIFY(f->ResimImage->pixmap().width() > 0);
        f->close();
        // Removed so later tests count the five persons of the test data.
        QVERIFY(sql("delete from personel where KartNo = '0099'"));
    }

    // What a user limited to company 1 sees and may change of a company-1 person, tab by tab.
    void haklarTablosu_data()
    {
        QTest::addColumn<QStringList>("haklar");
        QTest::addColumn<bool>("tam");
        QTest::addColumn<bool>("anaDegisir");
        QTest::addColumn<bool>("ozlukGorunur");
        QTest::addColumn<bool>("ozlukDegisir");
        QTest::addColumn<bool>("ucretAcik");
        QTest::addColumn<bool>("ucretDegisir");
        QTest::addColumn<int>("hareketler");
        QTest::addColumn<bool>("hareketDegisir");
        QTest::addColumn<int>("izinler");
        QTest::addColumn<bool>("izinDegisir");
        QTest::addColumn<bool>("paraDegisir"); // advances and extra incomes
        //                                                         ana  özG   özD   ücA   ücD   har  harD  izn izD  para
        QTest::newRow("sees all, changes nothing")
            << QStringList{"PersonelGor", "OzlukGor", "UcretGor", "HareketGor", "IzinGor", "AvansGor", "PrimGor"}
            << false << false << true << false << true << false << 3 << false << 2 << false << false;
        QTest::newRow("movements seen, not changed")
            << QStringList{"PersonelGor", "HareketGor"} << false << false << false << false << false << false << 3
            << false << 0 << false << false;
        QTest::newRow("movements seen and changed")
            << QStringList{"PersonelGor", "HareketGor", "HareketMudahale"} << false << false << false << false << false
            << false << 3 << true << 0 << false << false;
        // Change rights without their view rights open nothing: no movements, no leaves and a
        // closed wage tab.
        QTest::newRow("a change right without its view right")
            << QStringList{"PersonelGor", "HareketMudahale", "IzinMudahale", "UcretMudahale"} << false << false << false
            << false << false << false << 0 << false << 0 << false << false;
        QTest::newRow("master and personal data")
            << QStringList{"PersonelGor", "PersonelMudahale", "OzlukGor", "OzlukMudahale"} << false << true << true
            << true << false << false << 0 << false << 0 << false << false;
        QTest::newRow("wages, leave and money")
            << QStringList{"PersonelGor", "UcretGor",      "UcretMudahale", "IzinGor",     "IzinMudahale",
                           "AvansGor",    "AvansMudahale", "PrimGor",       "PrimMudahale"}
            << false << false << false << false << true << true << 0 << false << 2 << true << true;
        // TamYetkili alone, with no flags listed.
        QTest::newRow("full rights profile")
            << QStringList{} << true << true << true << true << true << true << 3 << true << 2 << true << true;
    }
    void haklarTablosu()
    {
        QFETCH(QStringList, haklar);
        QFETCH(bool, tam);
        QFETCH(bool, anaDegisir);
        QFETCH(bool, ozlukGorunur);
        QFETCH(bool, ozlukDegisir);
        QFETCH(bool, ucretAcik);
        QFETCH(bool, ucretDegisir);
        QFETCH(int, hareketler);
        QFETCH(bool, hareketDegisir);
        QFETCH(int, izinler);
        QFETCH(bool, izinDegisir);
        QFETCH(bool, paraDegisir);
        sinirli(haklar, tam);
        auto f = kart();
        QVERIFY(f);
        // Only persons of company 1 are listed; the person of company 2 is not.
        QCOMPARE(listedekiKartlar(), (QStringList{"001", "003", "00457", "12A"}));
        // The wage tab is current before a person is chosen; choosing person 5 first makes person
        // 1 a change of record.
        f->BilgiSayfalar->setCurrentWidget(f->UcretTab);
        QVERIFY(kisiSec(5));
        QVERIFY(kisiSec(1));

        QCOMPARE(f->AdiEdit->isEnabled(), anaDegisir);
        // A limited user never moves a person out of his companies.
        QVERIFY(!f->KurumEdit->isEnabled());
        QCOMPARE(f->BilgiSayfalar->isTabVisible(f->BilgiSayfalar->indexOf(f->OzlukTab)), ozlukGorunur);
        QCOMPARE(f->TCKimlikNoEdit->isEnabled(), ozlukDegisir);
        QCOMPARE(f->BilgiSayfalar->isTabEnabled(f->BilgiSayfalar->indexOf(f->UcretTab)), ucretAcik);
        // A closed wage tab cannot stay current, so the card falls back to the general tab.
        if (!ucretAcik)
            QCOMPARE(f->BilgiSayfalar->currentWidget(), f->GenelTab);
        // Loads the wage detail before its editor is checked.
        satirSayisi(m_d->UcretTable);
        QCOMPARE(f->AylikUcretiEdit->isEnabled(), ucretDegisir);
        QCOMPARE(satirSayisi(m_d->HareketTable), hareketler);
        QCOMPARE(f->HareketNav->dugme(DatasetNavigator::Ekle)->isEnabled(), hareketDegisir);
        QCOMPARE(f->HareketNav->dugme(DatasetNavigator::Sil)->isEnabled(), hareketDegisir);
        QCOMPARE(f->GirisSaatEdit->isEnabled(), hareketDegisir);
        QCOMPARE(m_d->HareketTable.isReadOnly(), !hareketDegisir);
        QCOMPARE(satirSayisi(m_d->IzinTable), izinler);
        QCOMPARE(f->IzinNav->dugme(DatasetNavigator::Ekle)->isEnabled(), izinDegisir);
        // The leave date editor needs the change right and at least one leave row to edit.
        QCOMPARE(f->IzinTarihEdit->isEnabled(), izinDegisir && izinler > 0);
        for (DatasetModel *k : {&m_d->AvansTable, &m_d->PrimTable})
            QCOMPARE(k->isReadOnly(), !paraDegisir);
        QCOMPARE(f->PrimNav->dugme(DatasetNavigator::Ekle)->isEnabled(), paraDegisir);
        // The rights hold on the server side too: a read-only movement dataset writes nothing.
        if (!hareketDegisir && hareketler > 0)
            QVERIFY(!m_d->HareketTable.setData(m_d->HareketTable.index(0, m_d->HareketTable.fieldIndex("GirisSaat")),
                                               QTime(7, 0)));
        f->close();
        // The card gives the shared datasets back as it found them.
        QVERIFY(!m_d->HareketTable.isReadOnly());
        // The card's date filter on the movement dataset is registered as PersonelKartiTarih and
        // removed on close.
        QVERIFY(m_d->HareketTable.sqlFilters("PersonelKartiTarih").isEmpty());
    }

    // Adding a person needs the add right in the company he is given.
    void eklemeYetkisi()
    {
        // PersonelMudahale without PersonelEkle.
        sinirli({"PersonelGor", "PersonelMudahale"});
        auto f = kart();
        QVERIFY(f);
        QVERIFY(!f->PersonelNav->dugme(DatasetNavigator::Ekle)->isEnabled());
        // Calling the add directly, past the disabled button, is refused with one message and
        // leaves nothing pending.
        f->YeniPersonel();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Personel ekleme yetkiniz yok."));
        QVERIFY(!m_d->PersonelTable.hasPending());
        f->close();

        m_mesajlar.clear();
        // Now PersonelEkle without PersonelMudahale.
        sinirli({"PersonelGor", "PersonelEkle"});
        f = kart();
        QVERIFY(f);
        QVERIFY(f->PersonelNav->dugme(DatasetNavigator::Ekle)->isEnabled());
        f->PersonelNav->dugme(DatasetNavigator::Ekle)->click();
        // A new person's company can be chosen, the editors of a change right are open to him.
        QVERIFY(f->KurumEdit->isEnabled());
        QVERIFY(f->AdiEdit->isEnabled());
        yaz(f->KartNoEdit, "777");
        // Only his own companies are offered; a person left without one would be out of reach.
        QCOMPARE(f->KurumEdit->findData(2), -1);
        // The new row has no company yet, so the save is refused with the group message and
        // nothing reaches the table.
        QVERIFY(!f->PersonelNav->kaydet());
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar[0].metin.contains("Bu gruba personel ekleme yetkiniz yok."),
                 qPrintable(m_mesajlar[0].metin));
        QCOMPARE(satirlar("select count(*) from personel where KartNo = '777'"), QStringList{"0"});
        // With company 1 chosen, the same row saves.
        sec(f->KurumEdit, 1);
        QVERIFY(f->PersonelNav->kaydet());
        QCOMPARE(satirlar("select Kurum from personel where KartNo = '777'"), QStringList{"1"});
        // Without the change right, the saved person's master data is closed again.
        QVERIFY(!f->AdiEdit->isEnabled());
        f->close();
        QVERIFY(sql("delete from personel where KartNo = '777'"));
    }

    // The box " İşten Ayrılanları Gösterme": who left before today is hidden, who leaves today is
    // listed until tomorrow; the box's opposite goes to [Ayarlar] TumPersonel.
    void ayrilanlar()
    {
        auto f = kart();
        QVERIFY(f);
        // All five persons: the hide box starts off.
        QCOMPARE(listedekiKartlar(), (QStringList{"001", "002", "003", "00457", "12A"}));
        f->AyrilanlariGizleBox->click();
        // Ticking the box hides 002, who left on 14.01; 003, leaving today, is still listed.
        QCOMPARE(listedekiKartlar(), (QStringList{"001", "003", "00457", "12A"}));
        QCOMPARE(IniFile(f->ayarlarDosyasi).readString("Ayarlar", "TumPersonel", "?"), QStringLiteral("0"));
        // One day later and filtered again, 003 drops out too; 00457, leaving that day, remains.
        f->bugun = [] { return QDate(2026, 1, 16); };
        f->TabloFiltrele();
        QCOMPARE(listedekiKartlar(), (QStringList{"001", "00457", "12A"}));
        f->AraEdit->setText("kaya");
        // Search and hide filter combine: Kaya is 002, who is hidden.
        QCOMPARE(listedekiKartlar(), QStringList{});
        f->AyrilanlariGizleBox->click();
        QCOMPARE(IniFile(f->ayarlarDosyasi).readString("Ayarlar", "TumPersonel", "?"), QStringLiteral("1"));
        // Showing leavers again brings 002 back for the same search.
        QCOMPARE(listedekiKartlar(), (QStringList{"002"}));
        f->close();
        // The list's filters belong to the card.
        QCOMPARE(listedekiKartlar().size(), 5);
        // Reset so later tests start with leavers shown.
        ProgramAyarlari.IstenAyrilanlariGizle = false;
    }

    // Leaving the monthly-wage editor fills the hourly and daily wages from the work group.
    void turetilmisUcret_data()
    {
        QTest::addColumn<int>("kisi");
        QTest::addColumn<QString>("aylik");
        QTest::addColumn<QString>("saatlik");
        QTest::addColumn<QString>("gunluk");
        // Person 1's group has an 08:00 day: 36000 / 14400 minutes × 60 = 150 an hour, × 8 = 1200
        // a day.
        QTest::newRow("daily 08:00") << 1 << "36000"
                                     << "150.00"
                                     << "1200.00";
        // Person 4 is in the 00:00 group, so both are 0 whatever the monthly wage.
        QTest::newRow("a 00:00 day gives 0") << 4 << "36.000"
                                             << "0.00"
                                             << "0.00";
    }
    void turetilmisUcret()
    {
        QFETCH(int, kisi);
        QFETCH(QString, aylik);
        QFETCH(QString, saatlik);
        QFETCH(QString, gunluk);
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(kisi));
        f->BilgiSayfalar->setCurrentWidget(f->UcretTab);
        // Person 4 has no wage row, so one is added.
        if (m_d->UcretTable.recordCount() == 0)
            f->UcretNav->dugme(DatasetNavigator::Ekle)->click();
        f->UcretTarihEdit->setValue(QDate(2026, 1, 1));
        yaz(f->AylikUcretiEdit, aylik);
        // yaz does not leave the editor, so editingFinished is emitted by hand.
        emit f->AylikUcretiEdit->editingFinished();
        // Shown the Turkish way, stored with a decimal point.
        const auto turkce = [](const QString &t) { return NumberText::show(t, 2); };
        QCOMPARE(f->SaatlikUcretiEdit->text(), turkce(saatlik));
        QCOMPARE(f->GunlukUcretiEdit->text(), turkce(gunluk));
        QVERIFY(f->UcretNav->kaydet());
        // The stored values read back rounded to two places, e.g. 150.00 and 1200.00.
        QCOMPARE(satirlar(QStringLiteral(
                              "select cast(round(SaatlikUcreti, 2) as char), cast(round(GunlukUcreti, 2) as char) from "
                              "personel_ucretleri where PersonelID = %1")
                              .arg(kisi)),
                 QStringList{saatlik + "|" + gunluk});
        f->close();
    }

    // A wage typed the way a clerk types it is stored as meant, whatever the desktop's language;
    // a text that is no number (or could be two) is refused with a message and the earlier wage
    // stays; the editor and the wage grid show what was saved, the Turkish way.
    void ucretYazimi_data() { SayiYazimi::satirlar(false, "0.00", "0,00"); }
    void ucretYazimi()
    {
        QFETCH(QString, yerel);
        QFETCH(QString, yazilan);
        QFETCH(QString, saklanan);
        QFETCH(QString, gorunen);
        SayiYazimi::Yerel masaustu(yerel);
        // Each row starts from 29650, so a refused text is checked against it.
        QVERIFY(sql("update personel_ucretleri set AylikUcreti = 29650 where PersonelID = 1"));
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(1));
        f->BilgiSayfalar->setCurrentWidget(f->UcretTab);
        QCOMPARE(satirSayisi(m_d->UcretTable), 1);
        // refresh rereads the row after the direct update; it shows as 29.650,00, the Turkish way.
        QVERIFY(m_d->UcretTable.refresh());
        QCOMPARE(f->AylikUcretiEdit->text(), QStringLiteral("29.650,00"));

        SayiYazimi::yaz(f->AylikUcretiEdit, yazilan);
        // Return commits the text before the save.
        QTest::keyClick(f->AylikUcretiEdit, Qt::Key_Return);
        QVERIFY(f->UcretNav->kaydet());
        const bool red = saklanan == SayiYazimi::Red;
        QCOMPARE(satirlar("select cast(cast(AylikUcreti as decimal(15,2)) as char) from personel_ucretleri where PersonelID = 1"),
                 QStringList{red ? QStringLiteral("29650.00") : saklanan});
        const QString beklenen = red ? QStringLiteral("29.650,00") : gorunen;
        QCOMPARE(f->AylikUcretiEdit->text(), beklenen);
        const int sutun = f->UcretGrid->sourceColumn(QStringLiteral("AylikUcreti"));
        QCOMPARE(f->UcretGrid->proxy()->index(0, sutun).data().toString(), beklenen);
        if (red) {
            // The refusal's message may arrive after the save, so it is awaited; it quotes the
            // text typed.
            QTRY_COMPARE(m_mesajlar.size(), 1);
            QVERIFY2(m_mesajlar[0].metin.contains(yazilan.trimmed()), qPrintable(m_mesajlar[0].metin));
        } else {
            // Lets queued events run, so a late message would be caught by the check.
            QTest::qWait(0);
            QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        }
        f->close();
    }

    // Movement editors: a new movement with a terminal and a blank exit, an exit emptied later,
    // both stamped with the editing user; hand-edited times are drawn in the edit colour.
    void hareketEditorleri()
    {
        // ProgramAyarlari.FB is 1 for this test only and set back at its end.
        ProgramAyarlari.FB = 1;
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(5));
        f->AnaSayfalar->setCurrentWidget(f->HareketTab);
        f->HareketNav->dugme(DatasetNavigator::Ekle)->click();
        // Adding a movement puts the focus on its date.
        QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->HareketTarihEdit));
        f->HareketTarihEdit->setValue(QDate(2026, 1, 7));
        f->GirisSaatEdit->setFocus();
        // Typing from the start of the time editor: 0805 becomes 08:05:00.
        f->GirisSaatEdit->setCursorPosition(0);
        QTest::keyClicks(f->GirisSaatEdit, "0805");
        sec(f->GirisCihazEdit, 2);
        QVERIFY(f->HareketNav->kaydet());
        // Device 2 is stored, and the exit never typed is NULL.
        QCOMPARE(satirlar("select Tarih, GirisSaat, ifnull(CikisSaat, '-'), GirisCihazID, GirisMudahale from "
                          "hareketler where PersonelID = 5"),
                 QStringList{"2026-01-07|08:05:00|-|2|1"});
        // An exit typed and then emptied is NULL.
        f->CikisSaatEdit->setFocus();
        f->CikisSaatEdit->setCursorPosition(0);
        QTest::keyClicks(f->CikisSaatEdit, "1700");
        QVERIFY(f->HareketNav->kaydet());
        f->CikisSaatEdit->selectAll();
        QTest::keyClick(f->CikisSaatEdit, Qt::Key_Delete);
        QVERIFY(f->HareketNav->kaydet());
        // The emptied exit is NULL again, and CikisMudahale is 1.
        QCOMPARE(satirlar("select ifnull(CikisSaat, '-'), CikisMudahale from hareketler where PersonelID = 5"),
                 QStringList{"-|1"});
        // Person 1's entry of 05.01 was edited by hand.
        QVERIFY(kisiSec(1));
        f->HareketGrid->view()->setFocus();
        DatasetModel &h = m_d->HareketTable;
        // The hand-edited row of the test data is the one with GirisMudahale 4.
        const int elle = h.locate("GirisMudahale", 4);
        QVERIFY(elle >= 0);
        const QModelIndex giris = f->HareketGrid->proxy()->mapFromSource(h.index(elle, h.fieldIndex("GirisSaat")));
        QCOMPARE(giris.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        // Dates show as dd.MM.yyyy with the Turkish day name.
        QCOMPARE(f->HareketGrid->proxy()->mapFromSource(h.index(elle, h.fieldIndex("Tarih"))).data().toString(),
                 QStringLiteral("05.01.2026, Pazartesi"));
        f->close();
        ProgramAyarlari.FB = 0;
        // Person 5 had no movements in the test data; the ones made here are removed.
        QVERIFY(sql("delete from hareketler where PersonelID = 5"));
    }

    // The month buttons: the pressed tab's range goes to both tabs and filters both grids.
    void tarihButonlari()
    {
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(1));
        // Today is set after kart, which sets 15.01.
        f->bugun = [] { return QDate(2026, 1, 31); };
        // This month from 31.01: person 1 has movements on 02.01 and 05.01 and a leave on 20.01.
        f->HareketBuAyButon->click();
        for (DateEdit *e : {f->HareketFiltreBaslaEdit, f->IzinFiltreBaslaEdit})
            QCOMPARE(e->value(), QDate(2026, 1, 1));
        for (DateEdit *e : {f->HareketFiltreBitisEdit, f->IzinFiltreBitisEdit})
            QCOMPARE(e->value(), QDate(2026, 1, 31));
        QCOMPARE(satirSayisi(m_d->HareketTable), 2);
        QCOMPARE(satirSayisi(m_d->IzinTable), 1);
        // Last month, pressed on the leave tab, moves both tabs to December 2025: the 31.12
        // movement and the 15.12 leave.
        f->IzinGecenAyButon->click();
        QCOMPARE(f->HareketFiltreBaslaEdit->value(), QDate(2025, 12, 1));
        QCOMPARE(satirSayisi(m_d->HareketTable), 1);
        QCOMPARE(satirSayisi(m_d->IzinTable), 1);
        // An empty start on the pressed tab takes the other tab's.
        f->IzinFiltreBaslaEdit->setValue(QDate());
        f->IzinFiltreBitisEdit->setValue(QDate(2026, 1, 31));
        // The range becomes 01.12.2025 to 31.01.2026: all three movements and both leaves.
        f->IzinFiltreleButon->click();
        QCOMPARE(f->IzinFiltreBaslaEdit->value(), QDate(2025, 12, 1));
        QCOMPARE(satirSayisi(m_d->IzinTable), 2);
        QCOMPARE(satirSayisi(m_d->HareketTable), 3);
        f->HareketTumuButon->click();
        // All of the movement tab is still three movements; the leave grid keeps both leaves.
        QCOMPARE(satirSayisi(m_d->HareketTable), 3);
        QCOMPARE(satirSayisi(m_d->IzinTable), 2);
        f->close();
    }

    // "Parmak izi ekle": shown by the setting, it hands the card number to the enrolment as an
    // integer, and refuses a card number that is not one.
    void parmakizi_data()
    {
        QTest::addColumn<int>("kisi");
        QTest::addColumn<int>("no"); // -1: refused
        QTest::newRow("00457") << 4 << 457;
        QTest::newRow("12A") << 5 << -1;
    }
    void parmakizi()
    {
        QFETCH(int, kisi);
        QFETCH(int, no);
        ProgramAyarlari.ParmakiziKayit = 1;
        auto f = kart();
        QVERIFY(f);
        QVERIFY(f->ParmakiziButon->isVisible());
        QVERIFY(kisiSec(kisi));
        // Off until the enrolment screen is given.
        QVERIFY(!f->ParmakiziButon->isEnabled());
        int verilen = -1;
        // The enrolment screen is a callback that records the number handed over; it stays -1 when
        // never called.
        f->ParmakiziKayitAc = [&](QWidget *, int n) { verilen = n; };
        // Called by hand so the card re-evaluates the button now that the callback is set.
        f->tv_PersonelFocusedRecordChanged();
        QVERIFY(f->ParmakiziButon->isEnabled());
        f->ParmakiziButon->click();
        QCOMPARE(verilen, no);
        // A refused card number gives one message and no call.
        if (no < 0) {
            QCOMPARE(m_mesajlar.size(), 1);
            QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Personel Kart numarası sayısal bir değer olmalı."));
        }
        f->close();
        ProgramAyarlari.ParmakiziKayit = 0;
        f = kart();
        QVERIFY(!f->ParmakiziButon->isVisible());
        f->close();
    }

    // The delete archives the person, with the delete right of his group only, and after asking:
    // anything but "Evet" changes nothing (the archive itself is tested with its screen).
    void silmeArsivle()
    {
        // PersonelGor only: no delete button.
        sinirli({"PersonelGor"});
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(3));
        QVERIFY(!f->PersonelNav->dugme(DatasetNavigator::Sil)->isEnabled());
        f->close();
        sinirli({"PersonelGor", "PersonelSil"});
        f = kart();
        QVERIFY(kisiSec(3));
        QVERIFY(f->PersonelNav->dugme(DatasetNavigator::Sil)->isEnabled());
        // The interceptor answers the question with Tamam, not Evet, so nothing is deleted or
        // archived.
        f->PersonelNav->dugme(DatasetNavigator::Sil)->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"));
        f->close();
        // Still the five persons of the test data and an empty archive.
        QCOMPARE(satirlar("select count(*) from personel"), QStringList{"5"});
        QCOMPARE(satirlar("select count(*) from silinen_personel"), QStringList{"0"});
    }

    // With the cafeteria and door-access modules on, the person's passes are shown, read-only,
    // by the movement view right.
    void gecisler()
    {
        // One cafeteria pass for person 1; the door passes are one each for persons 1 and 2, so
        // the grid shows only person 1's.
        QVERIFY(
            sql("insert into yemekhareket (PersonelId, Tarih, Saat, CihazNo) values (1, '2026-01-05', '12:01', 7)"));
        QVERIFY(sql("insert into access_hareketler (PersonelID, Tarih, Saat, KapiID) values (1, '2026-01-05', "
                    "'08:00', 3), (2, '2026-01-05', '08:01', 3)"));
        // Both modules are switched on in the data module's settings before the card is built.
        m_d->Ayarlar.YemekHane = m_d->Ayarlar.AccessKontrol = true;
        auto f = kart();
        QVERIFY(f);
        QVERIFY(f->AnaSayfalar->isTabVisible(f->AnaSayfalar->indexOf(f->YemekTab)));
        QVERIFY(kisiSec(1));
        f->AnaSayfalar->setCurrentWidget(f->YemekTab);
        QCOMPARE(f->YemekGrid->shownRowCount(), 1);
        // The pass grid cannot be edited.
        QCOMPARE(f->YemekGrid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        f->AnaSayfalar->setCurrentWidget(f->AccessTab);
        QCOMPARE(f->AccessGrid->shownRowCount(), 1);
        // A user without the movement view right sees no passes.
        f->close();
        // PersonelGor without HareketGor: both pass details read nothing.
        sinirli({"PersonelGor"});
        f = kart();
        QVERIFY(kisiSec(1));
        QCOMPARE(satirSayisi(m_d->YemekHareketTable), 0);
        QCOMPARE(satirSayisi(m_d->AccessHareketTable), 0);
        f->close();
        // With both switched off again, the cafeteria tab is hidden, and later tests see the
        // modules off.
        m_d->Ayarlar.YemekHane = m_d->Ayarlar.AccessKontrol = false;
        f = kart();
        QVERIFY(!f->AnaSayfalar->isTabVisible(f->AnaSayfalar->indexOf(f->YemekTab)));
        f->close();
    }

    void ekran()
    {
        auto f = kart();
        QVERIFY(f);
        QVERIFY(kisiSec(1));
        QVERIFY(!saveScreenshot(f.get()).isEmpty());
        const QList<QPair<QWidget *, QString>> sayfalar = {
            {f->OzlukTab, "ozluk"}, {f->UcretTab, "ucret"}, {f->HareketTab, "hareket"}, {f->IzinTab, "izin"}};
        for (const auto &[sayfa, ad] : sayfalar) {
            // A QTabWidget keeps its pages in an internal stack, so a page of BilgiSayfalar has
            // that stack as parent and BilgiSayfalar as grandparent; the other pages belong to
            // AnaSayfalar.
            if (sayfa->parentWidget() && sayfa->parentWidget()->parentWidget() == f->BilgiSayfalar)
                f->BilgiSayfalar->setCurrentWidget(sayfa);
            else
                f->AnaSayfalar->setCurrentWidget(sayfa);
            // Each page is saved under its own name; an empty path fails the test.
            QVERIFY(!saveScreenshot(f.get(), "PersonelForm-" + ad).isEmpty());
        }
        f->close();
    }
};

// Runs the private slots in declaration order; init resets the user and the messages before each.
QTEST_MAIN(TestPersonelForm)
#include "tst_personelform.moc"
