// The office's road on a server of its own, configured as Debian ships it: the set-up command
// refuses lower_case_table_names=0 and creates nothing; both programs' connects end with one
// message naming the setting; with lower_case_table_names=1 the set-up creates the database, the
// account and the schema, the programs work through that account with its listed rights only,
// and a second run changes nothing.
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/Parola.h"
#include "core/VeritabaniGuncelle.h"
#include "core/YedeklemeMotoru.h"
#include "core/app/ProgramBaslat.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MariaDbTestServer.h"
#include "tests/support/Modal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"
#include "tools/kurulum/VeritabaniKurulumu.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Calisma {
    int kod = -1;
    QString cikti;
    QString hatalar;
};

// The built set-up command, its input given on standard input (no terminal: no prompts).
Calisma kur(const QStringList &argumanlar, const QString &girdi)
{
    const ProgramRun r = runOffscreen(QStringLiteral(RV_BUILD_DIR "/tools/kurulum/rostervale-kurulum"), argumanlar,
                                      QDir::tempPath(), 180000, girdi.toUtf8());
    Calisma c;
    if (r.finished && r.normalExit)
        c.kod = r.exitCode;
    c.cikti = QString::fromUtf8(r.stdoutText);
    c.hatalar = QString::fromUtf8(r.stderrText);
    return c;
}

// The [Database] lines the set-up printed, as the programs read them.
DbSettings ayarSatirlari(const QString &cikti, const QString &klasor)
{
    const QString dosya = QDir(klasor).filePath(QStringLiteral("Ayarlar.ini"));
    QFile f(dosya);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(cikti.mid(cikti.indexOf(QLatin1String("[Database]"))).toUtf8());
    f.close();
    return VeritabaniAyarlariOku(dosya);
}

} // namespace

class TestKurulum : public QObject
{
    Q_OBJECT
    MariaDbTestServer m_sunucu;
    QStringList m_mesajlar;
    QTemporaryDir m_klasor;
    DbSettings m_hesap; // the account as the set-up printed it

    QStringList yoneticiArgumanlari(const QString &veritabani = QStringLiteral("personel")) const
    {
        return {QStringLiteral("--host"),        QStringLiteral("127.0.0.1"),
                QStringLiteral("--port"),        QString::number(m_sunucu.port()),
                QStringLiteral("--admin-user"),  QStringLiteral("yonetici"),
                QStringLiteral("--database"),    veritabani,
                QStringLiteral("--initial-sql"), sourcePath(QStringLiteral("data/initial.sql"))};
    }
    QString yoneticiGirdisi() const { return MariaDbTestServer::adminPassword() + QStringLiteral("\n\n"); }

    QSqlDatabase yonetici(const QString &veritabani = QString())
    {
        DbSettings s = m_sunucu.admin();
        s.database = veritabani;
        const QString ad = QStringLiteral("yonetici_") + veritabani;
        return Db::open(ad, s) ? Db::connection(ad) : QSqlDatabase();
    }
    QStringList satirlar(const QString &sql, const QVariantList &baglar = {})
    {
        QSqlQuery q;
        QStringList l;
        if (Db::exec(yonetici(), sql, baglar, nullptr, &q))
            while (q.next())
                l << q.value(0).toString();
        return l;
    }
    QStringList tablolar(const QString &veritabani)
    {
        return satirlar(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                       "ORDER BY 1"),
                        {veritabani});
    }
    // What a second set-up must leave as it is: every table's definition and row count, the
    // database's collation, the account's grants and password.
    QStringList durum(const QString &veritabani, const QString &hesap)
    {
        QStringList d = satirlar(
            QStringLiteral("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
            {veritabani});
        for (const QString &t : tablolar(veritabani)) {
            const QString ad = Db::quoteIdentifier(veritabani) + QLatin1Char('.') + Db::quoteIdentifier(t);
            QSqlQuery q;
            Db::exec(yonetici(), QStringLiteral("SHOW CREATE TABLE ") + ad, {}, nullptr, &q);
            d << (q.next() ? q.value(1).toString() : QStringLiteral("? ") + t);
            d << t + QLatin1Char(' ') + satirlar(QStringLiteral("SELECT COUNT(*) FROM ") + ad).join(QString());
        }
        d << satirlar(QStringLiteral("SELECT CONCAT(Alan, '=', DegerSTR) FROM %1.genel_ayarlar ORDER BY ID")
                          .arg(Db::quoteIdentifier(veritabani)));
        d << satirlar(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(hesap));
        d << satirlar(QStringLiteral("SELECT authentication_string FROM mysql.user WHERE User = ?"), {hesap});
        return d;
    }
    void mesajlariTemizle() { m_mesajlar.clear(); }
    // A database made by hand with the server's defaults and loaded with the initial database.
    void elleKur(const QString &ad)
    {
        QString hata;
        QVERIFY2(m_sunucu.sql(QStringLiteral("CREATE DATABASE ") + ad, &hata), qPrintable(hata));
        QVERIFY2(m_sunucu.sql(QStringLiteral("source ") + sourcePath(QStringLiteral("data/initial.sql")), &hata, ad),
                 qPrintable(hata));
    }

private slots:
    void initTestCase()
    {
        QString hata;
        QVERIFY2(m_sunucu.start(0, &hata), qPrintable(hata));
        QApplication::setQuitOnLastWindowClosed(false);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return i.varsayilan;
        });
        Parola::setMakineSirriDosyasi(m_klasor.filePath(QStringLiteral("sir/anahtar")));
    }
    void init() { mesajlariTemizle(); }

    // ---- lower_case_table_names=0, as Debian ships the server

    void kurulumSunucuyuReddeder_data()
    {
        QTest::addColumn<bool>("soket");
        QTest::newRow("yönetici TCP ile") << false;
        QTest::newRow("root yerel soketle") << true;
    }
    void kurulumSunucuyuReddeder()
    {
        QFETCH(bool, soket);
        const QStringList oncekiVeritabanlari = satirlar(QStringLiteral("SHOW DATABASES"));
        const QStringList oncekiHesaplar =
            satirlar(QStringLiteral("SELECT CONCAT(User, '@', Host) FROM mysql.user ORDER BY 1"));
        const Calisma c = soket ? kur({QStringLiteral("--socket"), m_sunucu.socket(), QStringLiteral("--initial-sql"),
                                       sourcePath(QStringLiteral("data/initial.sql"))},
                                      QStringLiteral("\n\n"))
                                : kur(yoneticiArgumanlari(), yoneticiGirdisi());
        QCOMPARE(c.kod, 2);
        QVERIFY2(
            c.hatalar.contains(QStringLiteral("lower_case_table_names ayarı 0; programlar yalnızca 1 ile çalışır")),
            qPrintable(c.hatalar));
        QVERIFY(!c.cikti.contains(QLatin1String("[Database]")));
        // Nothing was made: no database, no account.
        QCOMPARE(satirlar(QStringLiteral("SHOW DATABASES")), oncekiVeritabanlari);
        QCOMPARE(satirlar(QStringLiteral("SELECT CONCAT(User, '@', Host) FROM mysql.user ORDER BY 1")), oncekiHesaplar);
    }

    void anaProgramTekMesajlaBiter()
    {
        // A database loaded by hand, as an office might have before the set-up existed.
        elleKur(QStringLiteral("isyeri"));
        const QStringList onceki = tablolar(QStringLiteral("isyeri"));

        QTemporaryDir klasor;
        ProgramFolder::setPath(klasor.path());
        DbSettings s = m_sunucu.admin();
        s.database = QStringLiteral("isyeri");
        writeConnectionIni(klasor.filePath(QStringLiteral("Ayarlar.ini")), s);
        IniFile(klasor.filePath(QStringLiteral("Ayarlar.ini")))
            .writeString(QStringLiteral("Database"), QStringLiteral("OtoLogin"), QStringLiteral("1"));

        // The program as it starts: main window, login, connect.
        NormalModCalistir(*static_cast<QApplication *>(QCoreApplication::instance()));

        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar.first().contains(QStringLiteral("lower_case_table_names ayarı 0")),
                 qPrintable(m_mesajlar.first()));
        QVERIFY(m_mesajlar.first().contains(QStringLiteral("\"Kurulum\" bölümünde")));
        QVERIFY(m_mesajlar.first().contains(QStringLiteral("Yardım.htm")));
        // The schema step did not run: not one table was added.
        QCOMPARE(tablolar(QStringLiteral("isyeri")), onceki);
    }

    void semaAdimiCalismaz()
    {
        QSqlDatabase db = yonetici(QStringLiteral("isyeri"));
        QVERIFY(db.isOpen());
        const QStringList onceki = tablolar(QStringLiteral("isyeri"));
        QStringList hatalar;
        GuncelleSecenekleri s;
        s.yemekhane = s.access = true;
        QVERIFY(!Guncelle(db, s, &hatalar));
        QCOMPARE(hatalar.size(), 1);
        QVERIFY(hatalar.first().contains(QLatin1String("lower_case_table_names")));
        QCOMPARE(tablolar(QStringLiteral("isyeri")), onceki);
    }

    void rosterlinkTekMesajlaBiter_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::newRow("veritabanı var") << QStringLiteral("isyeri");
        // The first connect fails and Rosterlink would create the database: not on this server.
        QTest::newRow("veritabanı yok") << QStringLiteral("yeni_isyeri");
    }
    void rosterlinkTekMesajlaBiter()
    {
        QFETCH(QString, veritabani);
        const QStringList oncekiVeritabanlari = satirlar(QStringLiteral("SHOW DATABASES"));
        const QStringList onceki = tablolar(veritabani);
        // Rosterlink in its sub-folder, the connection from the main program's Ayarlar.ini.
        QTemporaryDir kok;
        QVERIFY(QDir(kok.path()).mkdir(QStringLiteral("Rosterlink")));
        DbSettings s = m_sunucu.admin();
        s.database = veritabani;
        writeConnectionIni(kok.filePath(QStringLiteral("Ayarlar.ini")), s);
        ProgramFolder::setPath(kok.filePath(QStringLiteral("Rosterlink")));

        rl::Tdatalar datalar;
        rl::Tmainform form(datalar, false);
        QVERIFY(!form.FormShow());
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar.first().contains(QStringLiteral("lower_case_table_names ayarı 0")),
                 qPrintable(m_mesajlar.first()));
        QVERIFY(m_mesajlar.first().contains(QStringLiteral("\"Kurulum\" bölümünde")));
        QCOMPARE(tablolar(veritabani), onceki);
        QCOMPARE(satirlar(QStringLiteral("SHOW DATABASES")), oncekiVeritabanlari);
    }

    // ---- the office sets lower_case_table_names=1 and restarts the server (docs/install.md)

    void sunucuDuzeltilir()
    {
        QString hata;
        QVERIFY2(m_sunucu.sql(QStringLiteral("DROP DATABASE isyeri"), &hata), qPrintable(hata));
        QVERIFY2(m_sunucu.start(1, &hata), qPrintable(hata));
    }

    void kurulumOlusturur()
    {
        const Calisma c = kur(yoneticiArgumanlari(), yoneticiGirdisi());
        QVERIFY2(c.kod == 0, qPrintable(c.hatalar + c.cikti));
        // This server is small and slow to load into: all three are said, once each.
        QCOMPARE(c.cikti.count(QStringLiteral("Uyarı: ")), 3);
        QVERIFY(c.cikti.contains(QStringLiteral("Uyarı: innodb_buffer_pool_size 16 MB")));
        QVERIFY(c.cikti.contains(QStringLiteral("Uyarı: innodb_log_file_size 8 MB")));
        QVERIFY(c.cikti.contains(QStringLiteral("Uyarı: local_infile kapalı")));
        QVERIFY(c.cikti.contains(QStringLiteral("Veritabanı personel oluşturuldu (utf8mb4, utf8mb4_turkish_ci).")));

        QCOMPARE(satirlar(QStringLiteral("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE "
                                         "SCHEMA_NAME = 'personel'")),
                 QStringList{QStringLiteral("utf8mb4_turkish_ci")});
        QCOMPARE(satirlar(QStringLiteral("SELECT DISTINCT TABLE_COLLATION FROM information_schema.TABLES WHERE "
                                         "TABLE_SCHEMA = 'personel'")),
                 QStringList{QStringLiteral("utf8mb4_turkish_ci")});
        // The schema step ran: the newest version, and a table it creates.
        QCOMPARE(satirlar(QStringLiteral("SELECT DegerSTR FROM personel.genel_ayarlar WHERE Alan = 'versiyon'")),
                 QStringList{QString::fromLatin1(EnYeniVersiyon)});
        QVERIFY(tablolar(QStringLiteral("personel")).contains(QStringLiteral("zamanlanmis_raporlar")));
        // The account: the listed rights on this database alone.
        QCOMPARE(satirlar(QStringLiteral("SHOW GRANTS FOR 'rostervale'@'%'")).mid(1),
                 QStringList{QStringLiteral("GRANT %1 ON `personel`.* TO `rostervale`@`%`").arg(HesapYetkiListesi())});
        QVERIFY(satirlar(QStringLiteral("SHOW GRANTS FOR 'rostervale'@'%'"))
                    .first()
                    .startsWith(QLatin1String("GRANT USAGE ON *.* TO `rostervale`@`%`")));
        m_hesap = ayarSatirlari(c.cikti, m_klasor.path());
        QCOMPARE(m_hesap.user, QStringLiteral("rostervale"));
        QCOMPARE(m_hesap.database, QStringLiteral("personel"));
        QCOMPARE(m_hesap.port, m_sunucu.port());
        QCOMPARE(m_hesap.password.size(), 20);
    }

    void ikinciKurulumDegistirmez()
    {
        const QStringList once = durum(QStringLiteral("personel"), QStringLiteral("rostervale"));
        const Calisma c = kur(yoneticiArgumanlari(), yoneticiGirdisi());
        QVERIFY2(c.kod == 0, qPrintable(c.hatalar + c.cikti));
        QVERIFY(c.cikti.contains(QStringLiteral("Veritabanı personel zaten var: yalnızca şema güncellenir.")));
        QVERIFY(c.cikti.contains(QStringLiteral("zaten var; parolası değiştirilmedi.")));
        QVERIFY(c.cikti.contains(QLatin1String("; PassWord=")));
        QCOMPARE(durum(QStringLiteral("personel"), QStringLiteral("rostervale")), once);
    }

    // Run on the server through its socket, the lines name the port the server listens on (the
    // workstations come over TCP), not the client's default 3306.
    void soketleKurulumSunucununKapisiniYazar()
    {
        const Calisma c = kur({QStringLiteral("--socket"), m_sunucu.socket(), QStringLiteral("--initial-sql"),
                               sourcePath(QStringLiteral("data/initial.sql"))},
                              QStringLiteral("\n\n"));
        QVERIFY2(c.kod == 0, qPrintable(c.hatalar + c.cikti));
        QTemporaryDir klasor;
        const DbSettings s = ayarSatirlari(c.cikti, klasor.path());
        QVERIFY(m_sunucu.port() != 3306);
        QCOMPARE(s.port, m_sunucu.port());
        QCOMPARE(s.database, QStringLiteral("personel"));
    }

    void programlarHesaplaCalisir()
    {
        // A workstation: the printed lines in the main program's Ayarlar.ini; Rosterlink in its
        // sub-folder reads them from there.
        QTemporaryDir kok;
        QVERIFY(QDir(kok.path()).mkdir(QStringLiteral("Rosterlink")));
        const QString ini = kok.filePath(QStringLiteral("Ayarlar.ini"));
        DbSettings hesap = m_hesap;
        hesap.host = QStringLiteral("127.0.0.1"); // the printed name is the server machine's own
        writeConnectionIni(ini, hesap);
        ProgramFolder::setPath(kok.path());

        // The main program's data module with every module on: its schema step creates the
        // module tables, their columns and keys through the account.
        TDatalar d;
        d.Baglanti.ayarlar = VeritabaniAyarlariOku(ini);
        d.Ayarlar.YemekHane = d.Ayarlar.AccessKontrol = true;
        QStringList semaHatalari;
        d.semaAdimi = [&semaHatalari](QSqlDatabase db) {
            GuncelleSecenekleri s;
            s.yemekhane = s.access = s.dolulukKontrol = true;
            return Guncelle(db, s, &semaHatalari);
        };
        QVERIFY2(d.Baglan(), qPrintable(d.BaglantiHatasi));
        QVERIFY2(semaHatalari.isEmpty(), qPrintable(semaHatalari.join(QLatin1Char('\n'))));
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join(QLatin1Char('\n'))));
        QVERIFY(d.BaglantiUyarisi.isEmpty());
        for (DatasetModel *k : d.veriKumeleri())
            QVERIFY2(k->isOpen(), qPrintable(k->objectName()));
        QVERIFY(tablolar(QStringLiteral("personel")).contains(QStringLiteral("yemekhaneogunler")));
        QVERIFY(tablolar(QStringLiteral("personel")).contains(QStringLiteral("access_kapi_gruplari")));
        const QSqlDatabase db = d.Baglanti.db();
        QVERIFY(
            Db::exec(db, QStringLiteral("insert into Personel (KartNo, Adi, Soyadi) values ('1001', 'İpek', 'Işık')")));
        QVERIFY(Db::exec(db, QStringLiteral("update personel set Soyadi = 'Şahin' where KartNo = '1001'")));

        // Rosterlink: its terminal tables are made at its first connect, through the account.
        ProgramFolder::setPath(kok.filePath(QStringLiteral("Rosterlink")));
        rl::Tdatalar r;
        r.setBaglantiAyarlari(rl::BaglantiAyarlari(ProgramFolder::path()));
        QString hata;
        QVERIFY2(r.Baglan(&hata), qPrintable(hata));
        QVERIFY(tablolar(QStringLiteral("personel")).contains(QStringLiteral("cihaz_liste")));
        QVERIFY(r.Komut(QStringLiteral("insert into cihaz_liste (cihazno, cihazadi) values (1, 'Giriş')")));
        QVERIFY(r.Komut(QStringLiteral("truncate cihaz_personel_tampon")));
        r.BaglantiyiKes();

        // A backup and its restore, as the backup screen runs them, through the account.
        YedeklemeMotoru m(db, YedekAraclariBul(kok.path()));
        const QString yedek = kok.filePath(QStringLiteral("yedek.dat"));
        QVERIFY2(m.YedekAl(yedek, &hata), qPrintable(hata));
        QVERIFY(Db::exec(db, QStringLiteral("delete from personel")));
        QVERIFY2(m.GeriYukle(yedek, kok.filePath(QStringLiteral("guvenlik.dat")), &hata), qPrintable(hata));
        QCOMPARE(satirlar(QStringLiteral("SELECT CONCAT(Adi, ' ', Soyadi) FROM personel.personel")),
                 QStringList{QStringLiteral("İpek Şahin")});
        QCOMPARE(satirlar(QStringLiteral("SELECT cihazadi FROM personel.cihaz_liste")),
                 QStringList{QStringLiteral("Giriş")});
    }

    // A database made with the server's default collation (as "CREATE DATABASE personel" makes
    // it on Debian): one warning naming the fix in each program, which then goes on.
    void turkceOlmayanVeritabaniUyarilir()
    {
        elleKur(QStringLiteral("eski"));
        QString hata;
        QVERIFY2(
            m_sunucu.sql(QStringLiteral("insert into kullanicilar (Adi, Parola, ProgramYetkisi, GruplaraTamYetkili) "
                                        "values ('ayse', '%1', 1, 1)")
                             .arg(Parola::ozetle(QStringLiteral("Gizli1"), 1000)),
                         &hata, QStringLiteral("eski")),
            qPrintable(hata));
        QTemporaryDir kok;
        QVERIFY(QDir(kok.path()).mkdir(QStringLiteral("Rosterlink")));
        const QString ini = kok.filePath(QStringLiteral("Ayarlar.ini"));
        DbSettings s = m_sunucu.admin();
        s.database = QStringLiteral("eski");
        writeConnectionIni(ini, s);
        ProgramFolder::setPath(kok.path());

        // The main program's login: one warning, then the user is in.
        TDatalar d;
        d.semaAdimi = [](QSqlDatabase db) { return Guncelle(db, GuncelleSecenekleri()); };
        GirisOrtami o;
        o.ayarlarDosyasi = ini;
        modalda<TGirisForm>([](TGirisForm *f) {
            f->KullaniciEdit->setText(QStringLiteral("ayse"));
            f->ParolaEdit->setText(QStringLiteral("Gizli1"));
            f->GirisButon->click();
        });
        QCOMPARE(GirisFormunuGoster(d, o), GirisSonucu::Tamam);
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar.first().contains(QStringLiteral("Veritabanı \"eski\" Türkçe karşılaştırma kullanmıyor "
                                                            "(utf8mb4_general_ci)")),
                 qPrintable(m_mesajlar.first()));
        QVERIFY(m_mesajlar.first().contains(QStringLiteral("utf8mb4_turkish_ci karşılaştırmasına çevrilmelidir")));
        Db::close(d.Baglanti.ad);

        // Rosterlink: the same warning, and it goes on.
        mesajlariTemizle();
        ProgramFolder::setPath(kok.filePath(QStringLiteral("Rosterlink")));
        {
            rl::Tdatalar datalar;
            rl::Tmainform form(datalar, false);
            QVERIFY(form.FormShow());
            QCOMPARE(m_mesajlar.size(), 1);
            QVERIFY(m_mesajlar.first().contains(QStringLiteral("Türkçe karşılaştırma kullanmıyor")));
        }

        // The set-up on it: only the schema step, and the same warning.
        const Calisma c = kur(yoneticiArgumanlari(QStringLiteral("eski")), yoneticiGirdisi());
        QVERIFY2(c.kod == 0, qPrintable(c.hatalar + c.cikti));
        QVERIFY(c.cikti.contains(QStringLiteral("Uyarı: Veritabanı \"eski\" Türkçe karşılaştırma kullanmıyor")));
        QVERIFY(c.cikti.contains(QStringLiteral("Veritabanı eski zaten var: yalnızca şema güncellenir.")));
    }

    void cleanupTestCase()
    {
        Db::close(QStringLiteral("yonetici_"));
        Db::close(QStringLiteral("yonetici_isyeri"));
    }
};

QTEST_MAIN(TestKurulum)
#include "tst_kurulum.moc"
