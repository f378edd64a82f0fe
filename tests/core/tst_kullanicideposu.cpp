#include "core/AktifKullanici.h"
#include "core/KullaniciDeposu.h"
#include "core/Parola.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace KullaniciDeposu;

// The store of the program-user screen on a real database: users and their passwords, the
// group grid of each grouping kind, profile choices and the clean-up of old duplicates.
class TestKullaniciDeposu : public QObject
{
    Q_OBJECT
    TestDatabase m_db{TestDatabase::Initial, QStringLiteral("kullanicideposu")};

    QSqlDatabase db() const { return m_db.db(); }
    QString saklananParola(int id) const
    {
        return Db::scalar(db(), QStringLiteral("select Parola from kullanicilar where id=?"), {id}).toString();
    }
    // The group grid as "group id:name:profile id" per row.
    static QStringList satirlar(DatasetModel &g)
    {
        g.fetchAll();
        QStringList l;
        for (int r = 0; r < g.recordCount(); ++r) {
            const QVariant yetki = g.value(r, QStringLiteral("YetkiID"));
            l << QStringLiteral("%1:%2:%3")
                     .arg(g.value(r, QStringLiteral("ID")).toString(),
                          g.value(r, QStringLiteral("Aciklama")).toString(),
                          yetki.isNull() ? QString() : yetki.toString());
        }
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        // Two groups in every code table; work groups name theirs in GrupAdi.
        QVERIFY(m_db.runSql(QStringLiteral(
            "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika');"
            "insert into departmanlar (id, Adi) values (10, 'Üretim'), (11, 'Muhasebe');"
            "insert into bolumler (id, Adi) values (20, 'Montaj'), (21, 'Boya');"
            "insert into digerkod1 (id, Adi) values (30, 'Proje A'), (31, 'Proje B');"
            "insert into digerkod2 (id, Adi) values (40, 'Ekip 1'), (41, 'Ekip 2');"
            "insert into digerkod3 (id, Adi) values (50, 'Hat 1'), (51, 'Hat 2');"
            "insert into puantajgruplari (id, GrupAdi) values (60, 'Vardiyalı'), (61, 'Gündüz');"
            "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor) values (2, 'Görür', 0, 1), "
            "(3, 'Hiçbir şey', 0, 0);"
            "insert into kullanicilar (id, Adi, Parola, GruplaraTamYetkili) values (5, 'şef', 'eski', 0), "
            "(6, 'diğer', '', 1)")));
    }

    // ---- Users --------------------------------------------------------------------------------

    // The screen never reads a stored password; a typed one is stored as a salted hash that the
    // login accepts, and an empty field leaves the stored one as it is.
    void parolaYalnizcaOzetiyleYazilir()
    {
        const QString oncekiKayit = Parola::ozetle(QStringLiteral("önceki"), 1000);
        QVERIFY(Db::exec(db(), QStringLiteral("update kullanicilar set Parola=? where id=5"), {oncekiKayit}));
        DatasetModel k(QStringLiteral("KullaniciTable"), m_db.connectionName());
        KullaniciTablosuHazirla(k);
        QVERIFY(k.open());
        const int r = k.locate(QStringLiteral("id"), 5);
        QVERIFY(r >= 0);
        QCOMPARE(k.value(r, QStringLiteral("Parola")).toString(), QString());

        // Another field changed, the password field left empty: the stored record stays.
        k.setValue(r, QStringLiteral("MailAdres"), QStringLiteral("sef@ornek.com.tr"));
        QVERIFY(k.post(r));
        QCOMPARE(saklananParola(5), oncekiKayit);

        k.setValue(r, QStringLiteral("Parola"), QStringLiteral("Yeni-Şifre1"));
        QVERIFY(k.post(r));
        const QString kayit = saklananParola(5);
        QVERIFY(Parola::ozetMi(kayit));
        QVERIFY(Parola::dogrula(QStringLiteral("Yeni-Şifre1"), kayit));
        QVERIFY(!Parola::dogrula(QStringLiteral("yeni-şifre1"), kayit));
        // Read back after the write: the field is empty again.
        QCOMPARE(k.value(r, QStringLiteral("Parola")).toString(), QString());
    }

    // A new user shows and stores the column defaults: full rights by profile 0, rights on all
    // groups, grouping 0; without a typed password none is stored (the first login asks for one).
    void yeniKullaniciVarsayilanlarla()
    {
        DatasetModel k(QStringLiteral("KullaniciTable"), m_db.connectionName());
        KullaniciTablosuHazirla(k);
        QVERIFY(k.open());
        const int r = k.appendRow();
        QCOMPARE(k.value(r, QStringLiteral("ProgramYetkisi")).toInt(), 0);
        QCOMPARE(k.value(r, QStringLiteral("GruplaraTamYetkili")).toInt(), 1);
        k.setValue(r, QStringLiteral("Adi"), QStringLiteral("yeni"));
        QString hata;
        QVERIFY2(k.post(r, &hata), qPrintable(hata));
        const QStringList kayit = queryRows(db(), QStringLiteral("select ProgramYetkisi, GruplaraTamYetkili, "
                                                                 "YetkiGruplamaTipi, coalesce(Parola, '-') from "
                                                                 "kullanicilar where Adi='yeni'"));
        QCOMPARE(kayit, QStringList{QStringLiteral("0 1 0 -")});
        QVERIFY(k.value(r, QStringLiteral("id")).toInt() > 6);
    }

    void kullaniciAdiDenetlenir_data()
    {
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("neden");
        QTest::newRow("boş") << QStringLiteral("  ") << QStringLiteral("Kullanıcı adı boş olamaz.");
        QTest::newRow("başkasının adı") << QStringLiteral("diğer")
                                        << QStringLiteral("\"diğer\" adında bir kullanıcı zaten var.");
        // The login finds names without regard to case.
        QTest::newRow("büyük harfle") << QStringLiteral("DİĞER")
                                      << QStringLiteral("\"DİĞER\" adında bir kullanıcı zaten var.");
    }
    // A name the login could not tell apart is refused, for a new user and a renamed one; the
    // user's own name is no clash.
    void kullaniciAdiDenetlenir()
    {
        QFETCH(QString, adi);
        QFETCH(QString, neden);
        DatasetModel k(QStringLiteral("KullaniciTable"), m_db.connectionName());
        KullaniciTablosuHazirla(k);
        QVERIFY(k.open());
        const int sayi = Db::scalar(db(), QStringLiteral("select count(*) from kullanicilar")).toInt();
        const int r = k.appendRow();
        k.setValue(r, QStringLiteral("Adi"), adi);
        QString hata;
        QVERIFY(!k.post(r, &hata));
        QCOMPARE(hata, neden);
        k.cancel(r);
        QCOMPARE(Db::scalar(db(), QStringLiteral("select count(*) from kullanicilar")).toInt(), sayi);

        const int sef = k.locate(QStringLiteral("id"), 5);
        k.setValue(sef, QStringLiteral("Adi"), adi);
        QVERIFY(!k.post(sef, &hata));
        QCOMPARE(hata, neden);
        k.setValue(sef, QStringLiteral("Adi"), QStringLiteral("ŞEF"));
        QVERIFY2(k.post(sef, &hata), qPrintable(hata));
        QCOMPARE(Db::scalar(db(), QStringLiteral("select Adi from kullanicilar where id=5")).toString(),
                 QStringLiteral("ŞEF"));
        QVERIFY(Db::exec(db(), QStringLiteral("update kullanicilar set Adi='şef' where id=5")));
    }

    // A deleted user's group rights go with the user; whoever is logged in cannot delete
    // themselves.
    void kullaniciSilinir()
    {
        QVERIFY(m_db.runSql(
            QStringLiteral("insert into kullanicilar (id, Adi) values (17, 'geçici'), (18, 'oturumda');"
                           "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values "
                           "(17, 2, 10, 2), (17, 3, 20, 2), (18, 2, 10, 2), (5, 2, 10, 3)")));
        DatasetModel k(QStringLiteral("KullaniciTable"), m_db.connectionName());
        KullaniciTablosuHazirla(k);
        QVERIFY(k.open());
        AktifKullanici.AktifKullaniciID = 18;
        QString hata;
        QVERIFY(!k.deleteRow(k.locate(QStringLiteral("id"), 18), &hata));
        QCOMPARE(hata, QStringLiteral("Oturum açmış olan kullanıcı silinemez."));
        QVERIFY2(k.deleteRow(k.locate(QStringLiteral("id"), 17), &hata), qPrintable(hata));
        AktifKullanici.sifirla();
        QCOMPARE(queryRows(db(), QStringLiteral("select id from kullanicilar where id in (17, 18)")),
                 QStringList{"18"});
        QCOMPARE(queryRows(db(), QStringLiteral("select KullaniciID from kullanicigrupyetkileri order by KullaniciID")),
                 (QStringList{"5", "18"}));
        QVERIFY(
            m_db.runSql(QStringLiteral("delete from kullanicilar where id=18; delete from kullanicigrupyetkileri")));
    }

    // ---- Group rights -------------------------------------------------------------------------

    void grupTablosuGruplamaTipineGore_data()
    {
        QTest::addColumn<int>("gruplama");
        QTest::addColumn<QStringList>("beklenen");
        // The user has profile 2 in one group of each kind; the grid shows every group of the
        // kind's code table with the user's profile there (none elsewhere).
        QTest::newRow("1 şirket") << 1 << QStringList{"1:Merkez:2", "2:Fabrika:"};
        QTest::newRow("2 departman") << 2 << QStringList{"10:Üretim:", "11:Muhasebe:2"};
        QTest::newRow("3 bölüm") << 3 << QStringList{"20:Montaj:2", "21:Boya:"};
        QTest::newRow("4 diğer kod 1") << 4 << QStringList{"30:Proje A:", "31:Proje B:2"};
        QTest::newRow("5 diğer kod 2") << 5 << QStringList{"40:Ekip 1:2", "41:Ekip 2:"};
        QTest::newRow("6 diğer kod 3") << 6 << QStringList{"50:Hat 1:", "51:Hat 2:2"};
        QTest::newRow("7 hesap grubu") << 7 << QStringList{"60:Vardiyalı:2", "61:Gündüz:"};
        // Any other number goes by companies.
        QTest::newRow("0 tanımsız") << 0 << QStringList{"1:Merkez:2", "2:Fabrika:"};
        QTest::newRow("9 tanımsız") << 9 << QStringList{"1:Merkez:2", "2:Fabrika:"};
    }
    void grupTablosuGruplamaTipineGore()
    {
        QFETCH(int, gruplama);
        QFETCH(QStringList, beklenen);
        QVERIFY(m_db.runSql(QStringLiteral("delete from kullanicigrupyetkileri")));
        // User 5's assignments, one per kind; another user's and another kind's do not show.
        QVERIFY(m_db.runSql(
            QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values "
                           "(5,1,1,2), (5,2,11,2), (5,3,20,2), (5,4,31,2), (5,5,40,2), (5,6,51,2), (5,7,60,2), "
                           "(6,1,2,3), (6,2,10,3), (6,7,61,3), (5,2,1,3), (5,1,11,3)")));
        DatasetModel g(QStringLiteral("GrupTable"), m_db.connectionName());
        QString hata;
        QVERIFY2(GrupTablosuAc(g, 5, gruplama, &hata), qPrintable(hata));
        QCOMPARE(satirlar(g), beklenen);
        // Every row carries the user, the grouping it goes by and the group.
        for (int r = 0; r < g.recordCount(); ++r) {
            QCOMPARE(g.value(r, QStringLiteral("KullaniciID")).toInt(), 5);
            QCOMPARE(g.value(r, QStringLiteral("GrupTipi")).toInt(), EtkinGruplama(gruplama));
            QCOMPARE(g.value(r, QStringLiteral("GrupID")), g.value(r, QStringLiteral("ID")));
            QCOMPARE(g.value(r, QStringLiteral("KullaniciGrupID")).isNull(),
                     g.value(r, QStringLiteral("YetkiID")).isNull());
        }
    }

    // Choosing a profile twice for one group before the grid is read again leaves one row with the
    // latest choice, and the grid's row knows its assignment at once.
    void profilIkiKezSecilir()
    {
        QVERIFY(m_db.runSql(QStringLiteral("delete from kullanicigrupyetkileri")));
        DatasetModel g(QStringLiteral("GrupTable"), m_db.connectionName());
        QVERIFY(GrupTablosuAc(g, 5, 2));
        const int r = g.locate(QStringLiteral("ID"), 10);
        for (int profil : {2, 3}) {
            QVERIFY(g.setValue(r, QStringLiteral("YetkiID"), profil));
            QString hata;
            QVERIFY2(g.post(r, &hata), qPrintable(hata));
        }
        QCOMPARE(queryRows(db(), QStringLiteral("select KullaniciID, GrupTipi, GrupID, YetkiID from "
                                                "kullanicigrupyetkileri")),
                 QStringList{QStringLiteral("5 2 10 3")});
        QCOMPARE(g.value(r, QStringLiteral("KullaniciGrupID")),
                 Db::scalar(db(), QStringLiteral("select id from kullanicigrupyetkileri")));
        QCOMPARE(g.value(r, QStringLiteral("YetkiID")).toInt(), 3);
        // The other group was not touched.
        QVERIFY(g.value(g.locate(QStringLiteral("ID"), 11), QStringLiteral("YetkiID")).isNull());
    }

    // Duplicates an earlier version left keep the newest row of each user, grouping and group,
    // the one in effect at login; the grid shows that one too.
    void mukerrerlerEnYenisiKalir()
    {
        QVERIFY(m_db.runSql(QStringLiteral("delete from kullanicigrupyetkileri")));
        QVERIFY(m_db.runSql(QStringLiteral(
            "insert into kullanicigrupyetkileri (id, KullaniciID, GrupTipi, GrupID, YetkiID) values "
            "(1,5,2,10,2), (2,5,2,10,3), (3,5,2,11,2), (4,5,3,10,2), (5,6,2,10,2), (6,5,2,10,1), (7,5,2,11,3)")));
        DatasetModel g(QStringLiteral("GrupTable"), m_db.connectionName());
        QVERIFY(GrupTablosuAc(g, 5, 2));
        QCOMPARE(satirlar(g), (QStringList{"10:Üretim:1", "11:Muhasebe:3"}));
        int silinen = -1;
        QString hata;
        QVERIFY2(MukerrerGrupYetkileriniSil(db(), &silinen, &hata), qPrintable(hata));
        QCOMPARE(silinen, 3);
        QCOMPARE(queryRows(db(), QStringLiteral("select id from kullanicigrupyetkileri order by id")),
                 (QStringList{"4", "5", "6", "7"}));
        QVERIFY(MukerrerGrupYetkileriniSil(db(), &silinen));
        QCOMPARE(silinen, 0);
    }

    void gruplamaYazilir()
    {
        QVERIFY(GruplamaYaz(db(), 5, 3));
        QCOMPARE(Db::scalar(db(), QStringLiteral("select YetkiGruplamaTipi from kullanicilar where id=5")).toInt(), 3);
    }

    // ---- Profiles -----------------------------------------------------------------------------

    void profilSilinir_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("kurulum"); // the users of profile 90
        QTest::addColumn<QString>("hata");    // empty: the profile goes
        const QString verilmis =
            QStringLiteral("Bu yetki düzeyi %1 kullanıcıya verilmiş. Silmeden önce bu kullanıcılara başka bir "
                           "yetki düzeyi seçiniz.");
        QTest::newRow("program: kimsede yok") << true << QString() << QString();
        QTest::newRow("program: iki kullanıcıda")
            << true
            << "insert into kullanicilar (id, Adi, ProgramYetkisi) values (90, 'a90', 90), (91, 'a91', 90), "
               "(92, 'a92', 1)"
            << verilmis.arg(2);
        QTest::newRow("grup: gruplamasındaki iki grupta")
            << false
            << "insert into kullanicilar (id, Adi, YetkiGruplamaTipi, GruplaraTamYetkili) values (90, 'a90', 2, 0);"
               "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (90, 2, 10, 90), "
               "(90, 2, 11, 90)"
            << verilmis.arg(1);
        QTest::newRow("grup: başka gruplamada kalmış")
            << false
            << "insert into kullanicilar (id, Adi, YetkiGruplamaTipi, GruplaraTamYetkili) values (90, 'a90', 3, 0);"
               "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (90, 2, 10, 90)"
            << QString();
        QTest::newRow("grup: tüm personele tam yetkili")
            << false
            << "insert into kullanicilar (id, Adi, YetkiGruplamaTipi, GruplaraTamYetkili) values (90, 'a90', 2, 1);"
               "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) values (90, 2, 10, 90)"
            << QString();
    }
    // A profile that users hold stays, with the reason; one nobody holds (where the login reads
    // it) goes.
    void profilSilinir()
    {
        QFETCH(bool, program);
        QFETCH(QString, kurulum);
        QFETCH(QString, hata);
        const QString tablo = program ? QStringLiteral("yetki_program") : QStringLiteral("yetki_personel");
        QVERIFY(m_db.runSql(
            QStringLiteral("insert into %1 (id, YetkiAdi, TamYetkili) values (90, 'Silinecek', 0);").arg(tablo) +
            kurulum));
        DatasetModel p(QStringLiteral("ProfilTable"), m_db.connectionName());
        ProfilTablosuHazirla(p, program ? ProfilTuru::Program : ProfilTuru::Personel);
        QVERIFY(p.open());
        QString neden;
        QCOMPARE(p.deleteRow(p.locate(QStringLiteral("id"), 90), &neden), hata.isEmpty());
        QCOMPARE(neden, hata);
        QCOMPARE(queryRows(db(), QStringLiteral("select id from %1 where id=90").arg(tablo)),
                 hata.isEmpty() ? QStringList() : QStringList{"90"});
        QVERIFY(m_db.runSql(QStringLiteral("delete from %1 where id=90; delete from kullanicilar where id>=90; "
                                           "delete from kullanicigrupyetkileri where KullaniciID>=90")
                                .arg(tablo)));
    }

    // ---- Captions -----------------------------------------------------------------------------

    // The free code lists' titles name their grouping items and the group column; the language
    // file names the others.
    void basliklar()
    {
        const std::array<QString, 3> basliklar = {QStringLiteral(" Proje "), QString(),
                                                  QStringLiteral("Çok Uzun Bir Serbest Kod Listesi Başlığı")};
        const auto secenekler = GruplamaSecenekleri(basliklar);
        QCOMPARE(secenekler.size(), 7);
        QCOMPARE(secenekler[0], (QPair<int, QString>(1, QStringLiteral("Şirket/Kurum Bazında"))));
        QCOMPARE(secenekler[3].second, QStringLiteral("Proje Bazında"));
        QCOMPARE(secenekler[4].second, QStringLiteral("Diğer Kod-2 Bazında"));
        QCOMPARE(secenekler[5].second, QStringLiteral("Çok Uzun Bir Serbest Kod Listesi Başlı"));
        QCOMPARE(secenekler[6], (QPair<int, QString>(7, QStringLiteral("Hesap Grubu Bazında"))));

        QTemporaryDir dir;
        IniFile dil(dir.filePath(QStringLiteral("English.ini")));
        dil.writeString(QStringLiteral("KullaniciForm"), QStringLiteral("DepartmanBaslik"),
                        QStringLiteral("Department"));
        dil.writeString(QStringLiteral("KullaniciForm"), QStringLiteral("Kod2Baslik"), QStringLiteral("Code 2"));
        const QList<std::tuple<int, const IniFile *, QString>> durumlar = {
            {1, nullptr, QStringLiteral("Şirket")},  {2, nullptr, QStringLiteral("Departman")},
            {2, &dil, QStringLiteral("Department")}, {3, &dil, QStringLiteral("Bölüm")},
            {4, &dil, QStringLiteral("Proje")},      {5, nullptr, QStringLiteral("Diğer Kod 2")},
            {5, &dil, QStringLiteral("Code 2")},     {7, nullptr, QStringLiteral("Hesap Grubu")},
            {0, nullptr, QStringLiteral("Şirket")},
        };
        for (const auto &[n, d, beklenen] : durumlar)
            QCOMPARE(GrupBasligi(n, basliklar, d), beklenen);
    }
};

QTEST_MAIN(TestKullaniciDeposu)
#include "tst_kullanicideposu.moc"
