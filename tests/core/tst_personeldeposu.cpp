// The rules of the personnel cards without a window: a person's rights from the group-rights
// table, the check before a person is written, the list's filters, the detail queries, derived
// wages, the enrolment number of a card number, the photograph and the month buttons' ranges.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/PersonelDeposu.h"
#include "tests/support/GridText.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace PersonelDeposu;

namespace {

// Flags by name, for tables a reader can follow.
PersonelYetkileri bayraklar(const QList<Yetki> &acik)
{
    // Starts from a default PersonelYetkileri, which the tables below use as "nothing", and sets
    // each named flag; an empty list returns the default unchanged.
    PersonelYetkileri y;
    for (Yetki b : acik)
        y.bayrak[b] = true;
    return y;
}

// Every flag on through fill: the value a full-rights row or the all-groups switch is expected to
// give in the rights tables below.
PersonelYetkileri hepsi()
{
    PersonelYetkileri y;
    y.bayrak.fill(true);
    return y;
}

} // namespace

// Registers the rights struct with Qt's meta-type system so QTest::addColumn and QFETCH can carry
// it in data rows; QCOMPARE on it relies on its equality operator.
Q_DECLARE_METATYPE(PersonelDeposu::PersonelYetkileri)

class TestPersonelDeposu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The data module, connected in initTestCase with the test database's settings;
    // GrupYetkileriAl fills its rights table and eklemeYetkisi clears it, so each test that needs
    // a known state sets it up again.
    std::unique_ptr<TDatalar> m_d;

    // Runs one statement without bound values; on failure the database's text is printed as a
    // warning, so a failing QVERIFY2 in the setup shows why.
    bool sql(const QString &s)
    {
        QString hata;
        const bool ok = Db::exec(m_db->db(), s, {}, &hata);
        if (!ok)
            qWarning("%s", qPrintable(hata));
        return ok;
    }
    // User 2, limited by company: company 1 with the profile "Bakar" (sees everything, changes
    // only movements), company 2 with full rights, company 3 with a profile that may not even
    // see persons, company 4 without any profile.
    void sinirliKullanici()
    {
        // Resetting first drops any all-groups flag an earlier test set (listeSql and
        // eklemeYetkisi set one), which would otherwise change the results below.
        AktifKullanici.sifirla();
        // Grouping type 1 matches the GrupTipi of the kullanicigrupyetkileri rows written in
        // initTestCase; GrupYetkileriAl then loads user 2's rows into the data module.
        AktifKullanici.AktifYetkiGruplamaTipi = 1;
        QVERIFY(GrupYetkileriAl(*m_d, 2, 1));
    }
    // The card numbers of all rows in dataset order, so a whole result compares as one list.
    static QStringList kartlar(DatasetModel &k) { return datasetValues(k, QStringLiteral("KartNo")); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Test data: profile 2 holds only the full-rights flag, profile 3 holds change and add
        // flags without PersonelGor. Persons cover each company case (1 to 4, NULL for 005,
        // unknown 99 for '50%'). Exit dates fall on both sides of 15.01.2026, plus a zero date. A
        // card number with % and a surname with a quote serve the search rows. There is one
        // movement each for persons 1 to 4, and four work groups feed the wage rows.
        for (const char *s : {
                 "delete from sirketler",
                 "delete from yetki_personel",
                 "delete from kullanicigrupyetkileri",
                 "delete from personel",
                 "delete from puantajgruplari",
                 "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika'), (3, 'Depo'), (4, 'Şube')",
                 "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, OzlukGor, UcretGor, HareketGor, "
                 "HareketMudahale, IzinGor, AvansGor, PrimGor) values (1, 'Bakar', 0, 1, 1, 1, 1, 1, 1, 1, 1), "
                 "(2, 'Tam', 1, 0, 0, 0, 0, 0, 0, 0, 0)",
                 "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, PersonelMudahale, PersonelEkle, "
                 "HareketGor, HareketMudahale) values (3, 'Kör', 0, 0, 1, 1, 1, 1)",
                 "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (2, 1, 1, 1), "
                 "(2, 1, 2, 2), (2, 1, 3, 3)",
                 "insert into personel (ID, KartNo, Adi, Soyadi, Kurum, CikisTarihi) values "
                 "(1, '001', 'Ali', 'Yılmaz', 1, NULL), (2, '002', 'Ayşe', 'Kaya', 2, '2026-01-14'), "
                 "(3, '003', 'Can', 'Öz', 3, '2026-01-15'), (4, '004', 'Deniz', 'Ak', 4, '2026-01-16'), "
                 "(5, '005', 'Ece', 'Ün', NULL, '0000-00-00'), (6, '50%', 'Fatma', 'O''Neil', 99, NULL)",
                 "insert into hareketler (PersonelID, Tarih, GirisSaat) values (1, '2026-01-02', '08:00'), "
                 "(2, '2026-01-02', '08:01'), (3, '2026-01-02', '08:02'), (4, '2026-01-02', '08:03')",
                 "insert into puantajgruplari (id, GrupAdi, GunlukSaat, GelismisAyarlar, ElleDonemlikSaatiAyarla, "
                 "DonemlikCalismaSaati) values (1, 'Gündüz', '08:00', 0, 0, '000:00'), (2, 'Elle', '07:30', 1, 1, "
                 "'225:30'), (3, 'Sıfır', '00:00', 0, 0, '000:00'), (4, 'Yarım ayar', '08:00', 1, 0, '100:00')",
             })
            QVERIFY2(sql(QString::fromUtf8(s)), s);
        // The data module gets the same database settings and is connected after the test data is
        // written; the rights functions below read through it.
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
    }
    void cleanupTestCase()
    {
        // The active user is process-wide state and is cleared before the data module is released.
        AktifKullanici.sifirla();
        m_d.reset();
    }

    // --- rights ---------------------------------------------------------------------------------
    void yetkilerSatirdan_data()
    {
        QTest::addColumn<bool>("tumGruplar");
        QTest::addColumn<bool>("satirVar");
        QTest::addColumn<int>("tamYetkili");
        QTest::addColumn<QList<int>>("profil"); // flags 1..20 set in the row
        QTest::addColumn<PersonelYetkileri>("beklenen");
        // With the all-groups switch on, even a missing row yields every flag; without it, a
        // missing row yields none.
        QTest::newRow("all groups, no row") << true << false << 0 << QList<int>{} << hepsi();
        QTest::newRow("no row: nothing") << false << false << 0 << QList<int>{} << PersonelYetkileri{};
        // TamYetkili set yields every flag, although each profile flag of the row is 0.
        QTest::newRow("full rights row") << false << true << 1 << QList<int>{} << hepsi();
        // A row with view flags only gives back exactly those flags.
        QTest::newRow("view without change")
            << false << true << 0 << QList<int>{PersonelGor, HareketGor} << bayraklar({PersonelGor, HareketGor});
        // Change flags, and even HareketGor, count for nothing while PersonelGor is off.
        QTest::newRow("change without view: nothing")
            << false << true << 0 << QList<int>{PersonelMudahale, HareketGor, HareketMudahale} << PersonelYetkileri{};
        // With PersonelGor on, the OzelPlan flags come through as set in the row.
        QTest::newRow("21-25 only with full rights")
            << false << true << 0 << QList<int>{PersonelGor, OzelPlanGor, OzelPlanMudahale}
            << bayraklar({PersonelGor, OzelPlanGor, OzelPlanMudahale});
    }
    void yetkilerSatirdan()
    {
        QFETCH(bool, tumGruplar);
        QFETCH(bool, satirVar);
        QFETCH(int, tamYetkili);
        QFETCH(QList<int>, profil);
        QFETCH(PersonelYetkileri, beklenen);
        // Only id, TamYetkili and the six fields in the table below are set; the rest keep the
        // value the struct starts with.
        IslemYetkiSatiri s;
        s.id = 7;
        s.TamYetkili = qint16(tamYetkili);
        // Pairs each flag index with the matching qint16 member, so the row's profile list becomes
        // 1 or 0 in each field through a member pointer.
        const std::pair<int, qint16 IslemYetkiSatiri::*> uyeler[] = {
            {PersonelGor, &IslemYetkiSatiri::PersonelGor}, {PersonelMudahale, &IslemYetkiSatiri::PersonelMudahale},
            {HareketGor, &IslemYetkiSatiri::HareketGor},   {HareketMudahale, &IslemYetkiSatiri::HareketMudahale},
            {OzelPlanGor, &IslemYetkiSatiri::OzelPlanGor}, {OzelPlanMudahale, &IslemYetkiSatiri::OzelPlanMudahale}};
        for (const auto &[b, uye] : uyeler)
            s.*uye = profil.contains(b) ? 1 : 0;
        // A case without a rights row passes nullptr, as for a company missing from the user's
        // table.
        QCOMPARE(YetkileriHesapla(tumGruplar, satirVar ? &s : nullptr), beklenen);
    }

    // A person whose company has no row in the user's table (none given, or a code not in the
    // company list) gets nothing, whatever row the table holds last.
    void kisininGrubunaGore_data()
    {
        QTest::addColumn<QVariant>("kurum");
        QTest::addColumn<PersonelYetkileri>("beklenen");
        // Profile 1's eight flags stored as 1 come through; PersonelMudahale and the other change
        // rights it lacks stay off.
        QTest::newRow("company 1: sees, changes movements")
            << QVariant(1)
            << bayraklar({PersonelGor, OzlukGor, UcretGor, HareketGor, HareketMudahale, IzinGor, AvansGor, PrimGor});
        // Profile 2 stores only TamYetkili = 1, yet exactly these twenty flags are expected, so
        // the full-rights flag outranks the zero fields.
        QTest::newRow("company 2: full rights profile")
            << QVariant(2)
            << bayraklar({PersonelGor,   PersonelMudahale, PersonelEkle,  PersonelSil,  PersonelGerial,
                          SilinenSil,    OzlukGor,         OzlukMudahale, UcretGor,     UcretMudahale,
                          HareketGor,    HareketMudahale,  IzinGor,       IzinMudahale, AvansGor,
                          AvansMudahale, PrimGor,          PrimMudahale,  OzelPlanGor,  OzelPlanMudahale});
        // Profile 3 has change and add flags but PersonelGor 0, and that alone leaves nothing.
        QTest::newRow("company 3: may not see") << QVariant(3) << PersonelYetkileri{};
        QTest::newRow("company 4: no profile") << QVariant(4) << PersonelYetkileri{};
        QTest::newRow("no company") << QVariant() << PersonelYetkileri{};
        // 99 is neither in sirketler nor in the user's table.
        QTest::newRow("unknown company") << QVariant(99) << PersonelYetkileri{};
    }
    void kisininGrubunaGore()
    {
        QFETCH(QVariant, kurum);
        QFETCH(PersonelYetkileri, beklenen);
        // Loaded again for each row, so the result does not depend on the active user an earlier
        // test left behind.
        sinirliKullanici();
        QCOMPARE(PersonelYetkileriAl(kurum), beklenen);
        // Checked in every row whatever the person's company: EklemeYetkisiVar takes no person and
        // looks at the user's groups only.
        QVERIFY(EklemeYetkisiVar()); // company 2
    }

    void eklemeYetkisi()
    {
        AktifKullanici.sifirla();
        // Clearing the rights table removes the rows an earlier sinirliKullanici loaded, one of
        // which grants the add right; with neither rows nor the all-groups flag, there is none.
        m_d->IslemYetkiTablo.temizle();
        QVERIFY(!EklemeYetkisiVar());
        // The all-groups flag alone is enough.
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        QVERIFY(EklemeYetkisiVar());
    }

    // The check before a person row is written, for the limited user above.
    void kayitDenetle_data()
    {
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<int>("kisi"); // existing person (row by card) or the new row's company
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QVariant>("deger");
        QTest::addColumn<QString>("neden"); // empty: allowed
        const QString ekleyemez = "Bu gruba personel ekleme yetkiniz yok.";
        const QString degistiremez = "Bu personelin bilgilerini değiştirme yetkiniz yok.";
        // Company 2's profile has full rights, so a new person there passes.
        QTest::newRow("new in company 2") << true << 2 << "Adi" << QVariant("Yeni") << "";
        // Profile 1 lacks PersonelEkle; a new row with no company at all is refused with the same
        // message.
        QTest::newRow("new in company 1: no add right") << true << 1 << "Adi" << QVariant("Yeni") << ekleyemez;
        QTest::newRow("new without company") << true << 0 << "Adi" << QVariant("Yeni") << ekleyemez;
        // Profile 1 has no PersonelMudahale, so a name change on person 001 is refused, and so is
        // TCKimlikNo, which the profile may see but not change.
        QTest::newRow("name in company 1: no change right") << false << 1 << "Adi" << QVariant("X") << degistiremez;
        QTest::newRow("identity in company 1: no change right")
            << false << 1 << "TCKimlikNo" << QVariant("123") << degistiremez;
        QTest::newRow("name in company 2") << false << 2 << "Adi" << QVariant("X") << "";
        // Moving person 002 to company 1 is refused with its own message, although company 1 has a
        // row in the user's table.
        QTest::newRow("company 2 to 1: out of the groups")
            << false << 2 << "Kurum" << QVariant(1) << "Personeli yetkili olduğunuz grupların dışına taşıyamazsınız.";
    }
    void kayitDenetle()
    {
        QFETCH(bool, yeni);
        QFETCH(int, kisi);
        QFETCH(QString, alan);
        QFETCH(QVariant, deger);
        QFETCH(QString, neden);
        sinirliKullanici();
        // The whole personnel table, read through the test's own connection and not through the
        // data module.
        DatasetModel p("P", m_db->connectionName(), "select * from personel order by KartNo");
        QVERIFY(p.open());
        int satir;
        // A new row gets a company only when the row gives one, so 0 leaves Kurum unset; an
        // existing row is the first whose Kurum matches, and locate gives -1 if none does, which
        // the next check catches.
        if (yeni) {
            satir = p.appendRow();
            if (kisi)
                p.setValue(satir, "Kurum", kisi);
        } else {
            satir = p.locate("Kurum", kisi);
        }
        QVERIFY(satir >= 0);
        // The field is changed in the model only; nothing here saves it.
        p.setValue(satir, alan, deger);
        QString verilen;
        // KayitDenetle returns whether the write may go ahead and fills the reason; both are
        // compared, so an allowed write must also leave the reason empty.
        QCOMPARE(KayitDenetle(p, satir, &verilen), neden.isEmpty());
        QCOMPARE(verilen, neden);
    }

    // --- list and details ------------------------------------------------------------------------
    void listeFiltresi_data()
    {
        QTest::addColumn<bool>("gizle");
        QTest::addColumn<QString>("arama");
        QTest::addColumn<QStringList>("kartlar");
        // Sorted by KartNo: '50%' comes last because '5' sorts after '0'.
        const QStringList tumu = {"001", "002", "003", "004", "005", "50%"};
        QTest::newRow("no filter") << false << "" << tumu;
        // Spaces alone count as no search.
        QTest::newRow("blank search") << false << "   " << tumu;
        // Today is 15.01.2026: who left today is listed until tomorrow.
        QTest::newRow("left before today hidden") << true << "" << QStringList{"001", "003", "004", "005", "50%"};
        QTest::newRow("search by surname, any case") << false << "kAYA" << QStringList{"002"};
        QTest::newRow("search the Turkish way") << false << "YILMAZ" << QStringList{"001"};
        // As a LIKE wildcard, 0% would also match 001 to 005; only '50%' coming back shows the
        // percent sign is matched as a letter.
        QTest::newRow("percent sign is a letter") << false << "0%" << QStringList{"50%"};
        QTest::newRow("quote is a letter") << false << "o'n" << QStringList{"50%"};
        // Search and date filter combine: 005 (Ece Ün) fails the search, and 002 fails the date.
        QTest::newRow("search and hide") << true << "a" << QStringList{"001", "003", "004", "50%"};
    }
    void listeFiltresi()
    {
        QFETCH(bool, gizle);
        QFETCH(QString, arama);
        QFETCH(QStringList, kartlar);
        DatasetModel p("P", m_db->connectionName(), "select * from personel order by KartNo");
        // The filter is installed under the name kart before open; today's date is passed in, so
        // the rows do not depend on the clock.
        QVERIFY(p.setSqlFilters("kart", ListeFiltresi(gizle, arama, QDate(2026, 1, 15))));
        QVERIFY2(p.open(), qPrintable(p.lastError()));
        QCOMPARE(this->kartlar(p), kartlar);
    }

    // The list holds the persons the user may see, without their photographs.
    void listeSql()
    {
        sinirliKullanici();
        QString s;
        QVERIFY(ListeSql(m_db->db(), &s));
        DatasetModel p("P", m_db->connectionName(), s);
        QVERIFY2(p.open(), qPrintable(p.lastError()));
        // 001 (company 1) and 002 (company 2) are listed; 003's company profile may not see
        // persons, 004 has no profile, 005 no company and '50%' an unknown one.
        QCOMPARE(kartlar(p), (QStringList{"001", "002"}));
        QCOMPARE(p.fieldIndex("Resim"), -1);
        QVERIFY(p.fieldIndex("Ayrilma_Nedeni") >= 0);
        // Reset before the all-groups flag so only that flag decides; then all six persons are
        // listed.
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        QVERIFY(ListeSql(m_db->db(), &s));
        p.setSql(s);
        QVERIFY(p.open());
        QCOMPARE(p.recordCount(), 6);
    }

    // A person's movements show only where the user may see movements of the person's group.
    void detaySql_data()
    {
        QTest::addColumn<int>("kisi");
        QTest::addColumn<QStringList>("girisler");
        // Only persons 1 to 4 have movements, one each; companies 3 and 4 give an empty detail.
        QTest::newRow("company 1") << 1 << QStringList{"08:00:00"};
        QTest::newRow("company 2") << 2 << QStringList{"08:01:00"};
        QTest::newRow("company 3: may not see persons") << 3 << QStringList{};
        QTest::newRow("company 4: no profile") << 4 << QStringList{};
    }
    void detaySql()
    {
        QFETCH(int, kisi);
        QFETCH(QStringList, girisler);
        sinirliKullanici();
        DatasetModel p("P", m_db->connectionName(), "select * from personel order by ID");
        // The detail query for Hareketler is limited by the HareketGor right of each person's
        // group; setMaster ties PersonelID to the master's ID, so the detail follows the current
        // person.
        DatasetModel h("H", m_db->connectionName(),
                       DetaySql("Hareketler", "Tarih, GirisSaat, CikisSaat", GrupYetkisi::HareketGor));
        h.setMaster(&p, "ID", "PersonelID");
        QVERIFY(p.open());
        QVERIFY2(h.open(), qPrintable(h.lastError()));
        // Moving the master's current row is what selects the detail rows compared below.
        QVERIFY(p.setCurrentRow(p.locate("ID", kisi)));
        QStringList got;
        for (int r = 0; r < h.recordCount(); ++r)
            got << h.value(r, "GirisSaat").toTime().toString("HH:mm:ss");
        QCOMPARE(got, girisler);
    }

    // --- derived wages ----------------------------------------------------------------------------
    void turetilmisUcret_data()
    {
        QTest::addColumn<int>("grup");
        QTest::addColumn<QString>("aylik");
        QTest::addColumn<QString>("saatlik");
        QTest::addColumn<QString>("gunluk");
        // 8 hours × 30 days = 14,400 minutes.
        QTest::newRow("daily 08:00") << 1 << "30000.00000"
                                     << "125.00000"
                                     << "1000.00000";
        // 225:30 = 13,530 minutes; the day still counts 7.5 hours.
        QTest::newRow("manual period") << 2 << "30000"
                                       << "133.03769"
                                       << "997.78271";
        // A zero-hour group gives 0 for both, with no division by the zero period.
        QTest::newRow("a 00:00 day gives 0") << 3 << "30000"
                                             << "0.00000"
                                             << "0.00000";
        // The manual period counts only with the advanced settings and the manual switch both on.
        QTest::newRow("manual switch off") << 4 << "14400"
                                           << "60.00000"
                                           << "480.00000";
        // The comma is read as a decimal point: 14400.5 / 14400 × 60 = 60.00208, × 8 = 480.01667.
        QTest::newRow("typed with a comma") << 1 << "14400,50"
                                            << "60.00208"
                                            << "480.01667";
    }
    void turetilmisUcret()
    {
        QFETCH(int, grup);
        QFETCH(QString, aylik);
        QFETCH(QString, saatlik);
        QFETCH(QString, gunluk);
        UcretGrubu g;
        // The work group is read from puantajgruplari by id; the wage goes in as the text typed.
        QVERIFY(UcretGrubuOku(m_db->db(), grup, &g));
        const TuretilmisUcret t = TuretilmisUcretHesapla(aylik, g);
        QCOMPARE(t.SaatlikUcreti, saatlik);
        QCOMPARE(t.GunlukUcreti, gunluk);
    }

    void ucretGrubuYok_data()
    {
        QTest::addColumn<QVariant>("kod");
        // No value, 0, a negative number and an id not in the table all make the read fail.
        QTest::newRow("none") << QVariant();
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("negative") << QVariant(-1);
        QTest::newRow("missing") << QVariant(42);
    }
    void ucretGrubuYok()
    {
        QFETCH(QVariant, kod);
        UcretGrubu g;
        QVERIFY(!UcretGrubuOku(m_db->db(), kod, &g));
    }

    void donemlikDakika_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("dakika");
        QTest::newRow("225:30") << "225:30" << 225 * 60 + 30;
        // A part that is not a number counts as 0: 2x5:30 leaves 30 minutes, and 100:3y leaves 100
        // × 60 = 6000.
        QTest::newRow("hours not a number") << "2x5:30" << 30;
        QTest::newRow("minutes not a number") << "100:3y" << 6000;
        QTest::newRow("empty") << "" << 0;
    }
    void donemlikDakika()
    {
        QFETCH(QString, metin);
        QFETCH(int, dakika);
        QCOMPARE(DonemlikDakika(metin), dakika);
    }

    // --- enrolment number ---------------------------------------------------------------------------
    void kayitKartNo_data()
    {
        QTest::addColumn<QString>("kart");
        QTest::addColumn<bool>("sayi");
        QTest::addColumn<int>("no");
        // Leading zeros are dropped and surrounding spaces ignored; a letter, an empty text or a
        // minus sign make it fail.
        QTest::newRow("leading zeros") << "00457" << true << 457;
        QTest::newRow("a letter") << "12A" << false << 0;
        QTest::newRow("padded") << " 12 " << true << 12;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("negative") << "-1" << false << 0;
        // Eleven digits exceed the int range (2,147,483,647), so this fails too; n is expected to
        // be 0 in every failing row.
        QTest::newRow("too large") << "99999999999" << false << 0;
    }
    void kayitKartNo()
    {
        QFETCH(QString, kart);
        QFETCH(bool, sayi);
        QFETCH(int, no);
        int n = 0;
        QCOMPARE(KayitKartNo(kart, &n), sayi);
        QCOMPARE(n, no);
    }

    // --- photograph ---------------------------------------------------------------------------------
    void resim()
    {
        QTemporaryDir dir;
        // A small JPG and a text file that only has a .jpg name: the content is checked, not the
        // extension.
        QImage img(4, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString jpg = dir.filePath("foto.jpg");
        QVERIFY(img.save(jpg, "JPG"));
        QFile metin(dir.filePath("yazi.jpg"));
        QVERIFY(metin.open(QIODevice::WriteOnly));
        metin.write("bir resim değil");
        metin.close();

        QByteArray veri;
        QString hata;
        QVERIFY(!ResimDosyasiOku(metin.fileName(), &veri, &hata));
        QVERIFY(hata.startsWith("Dosya bir resim değil"));
        QVERIFY2(ResimDosyasiOku(jpg, &veri, &hata), qPrintable(hata));
        // The bytes taken from the file are written to person 1 and read back unchanged.
        QVERIFY(ResimYaz(m_db->db(), 1, veri, &hata));
        QByteArray okunan;
        QVERIFY(ResimOku(m_db->db(), 1, &okunan));
        QCOMPARE(okunan, veri);
        // Person 2 has no photograph: the read still succeeds, with an empty result.
        QVERIFY(ResimOku(m_db->db(), 2, &okunan));
        QVERIFY(okunan.isEmpty());
    }

    // --- month buttons -------------------------------------------------------------------------------
    void aylar_data()
    {
        QTest::addColumn<QDate>("bugun");
        QTest::addColumn<bool>("gecen");
        QTest::addColumn<QDate>("bas");
        QTest::addColumn<QDate>("bit");
        QTest::newRow("this month on 31 January")
            << QDate(2026, 1, 31) << false << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        // 2024 is a leap year, so February ends on the 29th; in 2026 it ends on the 28th.
        QTest::newRow("last month on 1 March, leap year")
            << QDate(2024, 3, 1) << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month on 1 March") << QDate(2026, 3, 1) << true << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // From January, last month is December of the year before.
        QTest::newRow("last month in January")
            << QDate(2026, 1, 31) << true << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    }
    void aylar()
    {
        QFETCH(QDate, bugun);
        QFETCH(bool, gecen);
        QFETCH(QDate, bas);
        QFETCH(QDate, bit);
        // The braced range sits in parentheses because QCOMPARE is a macro and would otherwise
        // split its arguments at the comma.
        QCOMPARE(gecen ? GecenAy(bugun) : BuAy(bugun), (TarihAraligi{bas, bit}));
    }

    void tarihleriEsitle_data()
    {
        QTest::addColumn<QDate>("bas");
        QTest::addColumn<QDate>("bit");
        QTest::addColumn<QDate>("digerBas");
        QTest::addColumn<QDate>("digerBit");
        QTest::addColumn<QDate>("sonucBas");
        QTest::addColumn<QDate>("sonucBit");
        const QDate a(2026, 1, 1), b(2026, 1, 31), c(2025, 6, 1), d(2025, 6, 30);
        // When both ends of the pressed tab's range are set, they win.
        QTest::newRow("pressed tab wins") << a << b << c << d << a << b;
        // An empty start takes the other tab's start, while the pressed tab's end stays.
        QTest::newRow("an empty start takes the other's") << QDate() << b << c << d << c << b;
        QTest::newRow("both empty take the other's") << QDate() << QDate() << c << d << c << d;
        QTest::newRow("all empty") << QDate() << QDate() << QDate() << QDate() << QDate() << QDate();
    }
    void tarihleriEsitle()
    {
        QFETCH(QDate, bas);
        QFETCH(QDate, bit);
        QFETCH(QDate, digerBas);
        QFETCH(QDate, digerBit);
        QFETCH(QDate, sonucBas);
        QFETCH(QDate, sonucBit);
        QCOMPARE(TarihleriEsitle({bas, bit}, {digerBas, digerBit}), (TarihAraligi{sonucBas, sonucBit}));
        // TarihFiltresi gives no filter text whenever either end is invalid, checked for each row.
        QCOMPARE(TarihFiltresi({sonucBas, sonucBit}).isEmpty(), !sonucBas.isValid() || !sonucBit.isValid());
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order; each rights
// test sets the active user itself.
QTEST_MAIN(TestPersonelDeposu)
#include "tst_personeldeposu.moc"
