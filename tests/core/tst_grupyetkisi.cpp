// A person's group rights: nothing before a login, everything with rights on all groups, and
// for a user limited by company exactly the rights of each company's profile, as answers, as SQL
// over the personnel table and as the state of a dataset and its navigator.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/GrupYetkisi.h"
#include "platform/ui/DatasetNavigator.h"
#include "tests/support/TestDatabase.h"

#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace GrupYetkisi;

class TestGrupYetkisi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_d;

    bool sql(const QString &s) { return Db::exec(m_db->db(), s); }
    // Card numbers of the persons the condition keeps.
    QStringList kartlar(Hak hak)
    {
        return queryRows(m_db->db(), QStringLiteral("select p.KartNo from personel p where ") + sqlKosulu(hak, "p") +
                                         QStringLiteral(" order by p.KartNo"));
    }
    // User 2 is limited by company: company 1 with full rights, company 2 may see movements but
    // not change them, company 3 has no profile.
    void sinirliKullanici()
    {
        AktifKullanici.sifirla();
        AktifKullanici.AktifYetkiGruplamaTipi = 1;
        QVERIFY(GrupYetkileriAl(*m_d, 2, 1));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        for (const char *s :
             {"delete from sirketler", "delete from personel", "delete from yetki_personel",
              "delete from kullanicigrupyetkileri",
              "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika'), (3, 'Depo')",
              "insert into personel (ID, KartNo, Kurum) values (1, '001', 1), (2, '002', 2), (3, '003', 3), "
              "(4, '004', 2)",
              "insert into yetki_personel (id, YetkiAdi, TamYetkili) values (1, 'Tam', 1)",
              "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, HareketGor, HareketMudahale) "
              "values (2, 'Bakar', 0, 1, 1, 0)",
              "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (2, 1, 1, 1), "
              "(2, 1, 2, 2)"})
            QVERIFY2(sql(QString::fromLatin1(s)), s);
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
    }
    void cleanupTestCase()
    {
        AktifKullanici.sifirla();
        m_d.reset();
    }

    void nothingBeforeALogin()
    {
        AktifKullanici.sifirla();
        m_d->IslemYetkiTablo.temizle();
        QVERIFY(!var(PersonelGor, 1));
        QCOMPARE(sqlKosulu(PersonelGor), QStringLiteral("0 = 1"));
        QCOMPARE(kartlar(PersonelGor), QStringList{});
    }

    void allGroups()
    {
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        QVERIFY(var(HareketMudahale, 3));
        QCOMPARE(kartlar(PersonelSil), (QStringList{"001", "002", "003", "004"}));
    }

    void limitedByCompany_data()
    {
        QTest::addColumn<int>("hak");
        QTest::addColumn<QStringList>("kisiler");
        QTest::newRow("see persons") << int(PersonelGor) << QStringList{"001", "002", "004"};
        QTest::newRow("see movements") << int(HareketGor) << QStringList{"001", "002", "004"};
        QTest::newRow("change movements") << int(HareketMudahale) << QStringList{"001"};
        QTest::newRow("delete persons") << int(PersonelSil) << QStringList{"001"};
    }
    void limitedByCompany()
    {
        QFETCH(int, hak);
        QFETCH(QStringList, kisiler);
        sinirliKullanici();
        QCOMPARE(kartlar(Hak(hak)), kisiler);
        // The same answer person by person, from a dataset's rows.
        DatasetModel p("P", m_db->connectionName(), "select * from personel order by KartNo");
        QVERIFY(p.open());
        QStringList tek;
        for (int r = 0; r < p.recordCount(); ++r)
            if (kisiIcin(Hak(hak), p, r))
                tek << p.value(r, "KartNo").toString();
        QCOMPARE(tek, kisiler);
    }

    // Rights set the dataset's read-only state and the navigator's buttons.
    void appliedToADetail()
    {
        sinirliKullanici();
        DatasetModel h("HareketTable", m_db->connectionName(), "select * from hareketler");
        QVERIFY(h.open());
        DatasetNavigator nav;
        nav.setDataset(&h);
        uygula(h, &nav, var(HareketMudahale, 2), var(HareketMudahale, 2), var(HareketMudahale, 2));
        QVERIFY(h.isReadOnly());
        QVERIFY(!nav.dugme(DatasetNavigator::Ekle)->isEnabled());
        uygula(h, &nav, var(HareketMudahale, 1), var(PersonelEkle, 1), false);
        QVERIFY(!h.isReadOnly());
        QVERIFY(nav.dugme(DatasetNavigator::Ekle)->isEnabled());
        QVERIFY(!nav.dugme(DatasetNavigator::Sil)->isEnabled());
    }
};

QTEST_MAIN(TestGrupYetkisi)
#include "tst_grupyetkisi.moc"
