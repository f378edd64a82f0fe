// The log import takes each punch once: the demo month imported twice, a run stopped half-way
// and run again over its lines read a second time, and writers side by side on a server whose
// row statistics say the tables are empty.
#include "platform/db/BulkLoad.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <signal.h>

namespace {

// A MariaDB server of this test alone, in a temporary folder on a free loopback port, so that
// the test may stop and start it: the private server of ./dev is shared by every test program.
class KendiSunucumuz
{
public:
    ~KendiSunucumuz() { durdur(); }

    bool kur(QString *hata)
    {
        if (!m_klasor.isValid())
            return hataVer(hata, QStringLiteral("no temporary folder"));
        QTcpServer bos;
        if (!bos.listen(QHostAddress::LocalHost, 0))
            return hataVer(hata, QStringLiteral("no free port"));
        m_port = bos.serverPort();
        bos.close();
        QFile cnf(yol(QStringLiteral("server.cnf")));
        if (!cnf.open(QIODevice::WriteOnly))
            return hataVer(hata, cnf.errorString());
        // Its own temporary folder: a starting server deletes the "#sql" files of its tmpdir, which
        // in /tmp are the live temporary tables of the other tests' server.
        if (!QDir().mkpath(yol(QStringLiteral("tmp"))))
            return hataVer(hata, QStringLiteral("cannot make the server's temporary folder"));
        cnf.write(QStringLiteral("[mariadbd]\nuser=root\ndatadir=%1\nport=%2\nbind-address=127.0.0.1\nsocket=%3\n"
                                 "pid-file=%4\nlog-error=%5\ntmpdir=%6\nskip-name-resolve\nlower_case_table_names=1\n"
                                 "character-set-server=utf8mb4\ncollation-server=utf8mb4_turkish_ci\n"
                                 "sql_mode=NO_ENGINE_SUBSTITUTION\ndefault-storage-engine=InnoDB\n"
                                 "innodb_buffer_pool_size=64M\ninnodb_log_file_size=48M\n"
                                 "innodb_flush_log_at_trx_commit=2\nlocal-infile=1\nskip-log-bin\n")
                      .arg(yol(QStringLiteral("data")))
                      .arg(m_port)
                      .arg(yol(QStringLiteral("sock")), yol(QStringLiteral("pid")), yol(QStringLiteral("error.log")),
                           yol(QStringLiteral("tmp")))
                      .toUtf8());
        cnf.close();
        QProcess kurulum;
        kurulum.start(QStringLiteral("mariadb-install-db"),
                      {QStringLiteral("--defaults-file=") + cnf.fileName(),
                       QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db")});
        if (!kurulum.waitForFinished(180000) || kurulum.exitCode() != 0)
            return hataVer(hata, QString::fromUtf8(kurulum.readAllStandardError()));
        if (!baslat(hata))
            return false;
        // The test's account over loopback, as ./dev makes it; root stays on the socket.
        QProcess istemci;
        istemci.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"),
                                                  QStringLiteral("--socket=") + yol(QStringLiteral("sock")),
                                                  QStringLiteral("-uroot")});
        istemci.write("CREATE USER 'rv'@'127.0.0.1' IDENTIFIED BY 'rv'; "
                      "GRANT ALL PRIVILEGES ON *.* TO 'rv'@'127.0.0.1' WITH GRANT OPTION;\n");
        istemci.closeWriteChannel();
        if (!istemci.waitForFinished(60000) || istemci.exitCode() != 0)
            return hataVer(hata, QString::fromUtf8(istemci.readAllStandardError()));
        QFile istemciCnf(yol(QStringLiteral("client.cnf")));
        if (!istemciCnf.open(QIODevice::WriteOnly))
            return hataVer(hata, istemciCnf.errorString());
        istemciCnf.write(
            QStringLiteral("[client]\nhost=127.0.0.1\nport=%1\nuser=rv\npassword=rv\n").arg(m_port).toUtf8());
        return true;
    }
    QString istemciAyarlari() const { return yol(QStringLiteral("client.cnf")); }

    bool baslat(QString *hata)
    {
        m_sunucu.setProgram(QStringLiteral("mariadbd"));
        m_sunucu.setArguments({QStringLiteral("--defaults-file=") + yol(QStringLiteral("server.cnf"))});
        m_sunucu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sunucu.start();
        if (!m_sunucu.waitForStarted(30000))
            return hataVer(hata, QStringLiteral("mariadbd did not start"));
        // Answering within a bound: a connect that the server takes.
        for (QDeadlineTimer son(120000); !son.hasExpired(); QThread::msleep(100)) {
            if (m_sunucu.state() != QProcess::Running)
                return hataVer(hata, QStringLiteral("mariadbd ended; see ") + yol(QStringLiteral("error.log")));
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(500) && s.waitForReadyRead(2000))
                return true;
        }
        return hataVer(hata, QStringLiteral("mariadbd did not answer in 120 s"));
    }
    // Shuts the server down as a restart does (its statistics in memory are not written).
    bool durdur()
    {
        if (m_sunucu.state() == QProcess::NotRunning)
            return true;
        ::kill(pid_t(m_sunucu.processId()), SIGTERM);
        if (m_sunucu.waitForFinished(120000))
            return true;
        m_sunucu.kill();
        return m_sunucu.waitForFinished(10000);
    }

private:
    static bool hataVer(QString *hata, const QString &metin)
    {
        *hata = metin;
        return false;
    }
    QString yol(const QString &ad) const { return m_klasor.filePath(ad); }

    QTemporaryDir m_klasor;
    QProcess m_sunucu;
    int m_port = 0;
};

} // namespace

class AktarimTekrariTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_demo;
    // The demo month as the terminals gave it: every entry and exit of the demo's movements as
    // a transfer row, an exit after midnight dated the next day, by date and time.
    Db::BulkRows m_ay{QStringList{QStringLiteral("KartNo"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
                                  QStringLiteral("CihazNo"), QStringLiteral("GCDurum"), QStringLiteral("NedenKodu"),
                                  QStringLiteral("HataNo")}};
    int m_aySatiri = 0;

    QSqlDatabase db() const { return m_demo->db(); }
    bool exec(QSqlDatabase d, const QString &sql)
    {
        QString e;
        if (!Db::exec(d, sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    int sayi(QSqlDatabase d, const QString &sql) { return Db::scalar(d, sql).toInt(); }

    // The month's lines into the transfer table (again), as a transfer file read in.
    bool ayiYukle()
    {
        QString e;
        if (!Db::bulkInsert(db(), QStringLiteral("transfertable"), m_ay, &e)) {
            qWarning() << e;
            return false;
        }
        return true;
    }
    // What the import wrote: the whole movement table (all columns but the ids it gave, which
    // the server may hand out with gaps), the reason-code leaves, and the rows left waiting.
    QString tablolar()
    {
        return queryRows(db(),
                         QStringLiteral("select PersonelID, Tarih, GirisSaat, GirisCihazID, GirisMudahale, CikisSaat, "
                                        "CikisCihazID, CikisMudahale, NedenKodu, GirisTipi, CikisTipi from hareketler "
                                        "order by 1, 2, 3, 6"),
                         QStringLiteral("|"))
                   .join(QLatin1Char('\n')) +
               QStringLiteral("\n--\n") +
               queryRows(db(), QStringLiteral("select PersonelId, Tarih, Basla, Bitis from personelizin where "
                                              "NedenIzin=1 order by 1, 2, 3"))
                   .join(QLatin1Char('\n')) +
               QStringLiteral("\n--\n") +
               queryRows(db(), QStringLiteral("select KartNo, Tarih, Saat, CihazNo, HataNo from transfertable "
                                              "order by 1, 2, 3, 4, 5"))
                   .join(QLatin1Char('\n'));
    }
    bool bosalt()
    {
        return exec(db(), QStringLiteral("delete from hareketler")) &&
               exec(db(), QStringLiteral("delete from personelizin where NedenIzin=1")) &&
               exec(db(), QStringLiteral("delete from transfertable"));
    }
    bool aktar(const AktarimAyarlari &a, const std::function<bool(int, int)> &ilerleme = {})
    {
        TransferDeposu depo(db(), a);
        depo.ilerleme = ilerleme;
        AktarimSayaclari s;
        QString hata;
        if (!depo.TumunuIsle(s, &hata)) {
            qWarning() << hata;
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<TestDatabase>(TestDatabase::Demo);
        QVERIFY2(m_demo->isValid(), qPrintable(m_demo->error()));
        QSqlQuery q(db());
        QVERIFY(Db::exec(db(),
                         QStringLiteral(
                             "select p.KartNo, h.Tarih, h.GirisSaat, h.GirisCihazID, h.CikisSaat, h.CikisCihazID "
                             "from hareketler h inner join personel p on p.ID = h.PersonelID"),
                         {}, nullptr, &q));
        struct Punch {
            QDate tarih;
            QString saat, kart, cihaz, gc;
        };
        QList<Punch> punches;
        while (q.next()) {
            const QDate gun = q.value(1).toDate();
            const QString giris = q.value(2).toString(), cikis = q.value(4).toString();
            if (!q.value(2).isNull())
                punches.push_back({gun, giris, q.value(0).toString(), q.value(3).toString(), QStringLiteral("1")});
            if (!q.value(4).isNull())
                punches.push_back({!q.value(2).isNull() && cikis < giris ? gun.addDays(1) : gun, cikis,
                                   q.value(0).toString(), q.value(5).toString(), QStringLiteral("0")});
        }
        std::stable_sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) {
            return std::tie(a.tarih, a.saat) < std::tie(b.tarih, b.saat);
        });
        for (const Punch &p : punches) {
            m_ay.text(p.kart).text(p.tarih.toString(QStringLiteral("yyyy/MM/dd"))).text(p.saat).text(p.cihaz);
            m_ay.text(p.gc).text(QStringLiteral("0")).number(0);
            m_ay.endRow();
        }
        m_aySatiri = int(punches.size());
        QVERIFY(m_aySatiri > 1000);
    }

    // However the month reaches the import a second time, the tables end as after one import.
    void ikinciKezAyniSonuc_data()
    {
        QTest::addColumn<bool>("durdur");
        QTest::addColumn<int>("yazici");
        QTest::newRow("the month imported twice") << false << 1;
        QTest::newRow("the month imported twice, writers side by side") << false << 3;
        QTest::newRow("stopped after the first batch, the lines read again") << true << 1;
        QTest::newRow("stopped after the first batches of writers side by side, the lines read again") << true << 3;
    }
    void ikinciKezAyniSonuc()
    {
        QFETCH(bool, durdur);
        QFETCH(int, yazici);
        AktarimAyarlari tek;
        tek.Yazicilar = 1;
        QVERIFY(bosalt() && ayiYukle());
        QVERIFY(aktar(tek));
        const QString beklenen = tablolar();
        // Night-shift persons are in it: movements whose exit came after midnight.
        QVERIFY(sayi(db(), QStringLiteral("select count(*) from hareketler where CikisSaat < GirisSaat")) > 50);
        QVERIFY(sayi(db(), QStringLiteral("select count(*) from hareketler")) > 500);

        QVERIFY(bosalt() && ayiYukle());
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        a.SatirGrubu = 120;
        if (durdur) {
            // The screen asks to stop after the first batch that ends.
            QVERIFY(aktar(a, [](int, int) { return false; }));
            const int kalan = sayi(db(), QStringLiteral("select count(*) from transfertable"));
            QVERIFY(kalan > 0 && kalan < m_aySatiri);
        } else {
            QVERIFY(aktar(a));
        }
        // The transfer file's lines read in again.
        QVERIFY(ayiYukle());
        QVERIFY(aktar(a));
        QCOMPARE(tablolar(), beklenen);
    }

    // Writers side by side on a server restarted so that its statistics say the transfer table
    // and the movements are empty (they were taken while the tables were, and the rows came
    // after): every punch is taken once, and every statement reads its rows by key.
    void istatistiksizSunucudaYanYana()
    {
        KendiSunucumuz sunucu;
        QString e;
        QVERIFY2(sunucu.kur(&e), qPrintable(e));
        const QByteArray eskiAyar = qgetenv("RV_DB_DEFAULTS");
        qputenv("RV_DB_DEFAULTS", sunucu.istemciAyarlari().toLocal8Bit());
        auto geri = qScopeGuard([&] { qputenv("RV_DB_DEFAULTS", eskiAyar); });
        TestDatabase t(TestDatabase::Initial, QStringLiteral("istatistiksiz"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QSqlDatabase d = t.db();
        for (const char *tablo : {"transfertable", "hareketler", "personelizin"}) {
            QVERIFY(exec(d, QStringLiteral("analyze table %1").arg(QLatin1String(tablo))));
            QVERIFY(exec(d, QStringLiteral("alter table %1 stats_auto_recalc=0").arg(QLatin1String(tablo))));
            QVERIFY(exec(d, QStringLiteral("analyze table %1").arg(QLatin1String(tablo))));
        }
        QVERIFY(exec(d, QStringLiteral("insert into puantajgruplari (ID, GrupAdi) values (1, 'Gündüz'), (2, 'Gece')")));
        QVERIFY(exec(d, QStringLiteral("insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, "
                                       "EnGecCikis, VardiyaGun) values (1, 'Gündüz', '08:00', '17:00', '06:00', "
                                       "'21:00', 0), (2, 'Gece', '22:00', '06:00', '20:00', '10:00', 0)")));
        QVERIFY(exec(d, QStringLiteral("insert into vardiyagruplari (ID, Aciklama, TusKontrol) values "
                                       "(1, 'Gündüz', 0), (2, 'Gece', 0)")));
        QVERIFY(exec(d, QStringLiteral("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values "
                                       "(1, 1, '06:00', '14:00'), (2, 2, '20:00', '04:00')")));
        QVERIFY(exec(d, QStringLiteral("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, "
                                       "Cumartesi, Pazar) values (1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1), "
                                       "(2, '2024-01-01', 2, 2, 2, 2, 2, 2, 2)")));
        // 500 persons, one in four on nights, 20 days: 20,000 punches.
        constexpr int kisiSayisi = 500, gunSayisi = 20;
        Db::BulkRows kisiler({QStringLiteral("ID"), QStringLiteral("KartNo"), QStringLiteral("HesapGrupKodu"),
                              QStringLiteral("GirisTarihi")});
        for (int p = 1; p <= kisiSayisi; ++p) {
            kisiler.number(p).text(QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'))).number(p % 4 ? 1 : 2);
            kisiler.date(QDate(2024, 1, 1));
            kisiler.endRow();
        }
        Db::BulkRows satirlar(m_ay.columns());
        const auto saat = [](int m) {
            return QStringLiteral("%1:%2:00").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        };
        const auto ekle = [&](const QString &kart, const QDate &gun, int dakika, const char *gc) {
            satirlar.text(kart).text(gun.toString(QStringLiteral("yyyy/MM/dd"))).text(saat(dakika));
            satirlar.text(QStringLiteral("1")).text(QString::fromLatin1(gc)).text(QStringLiteral("0")).number(0);
            satirlar.endRow();
        };
        for (int g = 0; g < gunSayisi; ++g) {
            const QDate gun = QDate(2024, 3, 1).addDays(g);
            for (int p = 1; p <= kisiSayisi; ++p) {
                const QString kart = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
                if (p % 4) {
                    ekle(kart, gun, 7 * 60 + p % 60, "1");
                    ekle(kart, gun, 17 * 60 + p % 50, "0");
                } else {
                    ekle(kart, gun, 21 * 60 + 30 + p % 25, "1");
                    ekle(kart, gun.addDays(1), 6 * 60 + p % 40, "0");
                }
            }
        }
        QVERIFY2(Db::bulkInsert(d, QStringLiteral("personel"), kisiler, &e), qPrintable(e));
        QVERIFY2(Db::bulkInsert(d, QStringLiteral("transfertable"), satirlar, &e), qPrintable(e));
        QCOMPARE(sayi(d, QStringLiteral("select count(*) from transfertable")), 20000);
        // The restart: the statistics come back from the server's own tables, as they were taken.
        QVERIFY(sunucu.durdur());
        QVERIFY2(sunucu.baslat(&e), qPrintable(e));
        QCOMPARE(sayi(d, QStringLiteral("select table_rows from information_schema.tables where "
                                        "table_schema=database() and table_name='transfertable'")),
                 0);

        AktarimAyarlari a;
        a.Yazicilar = 4;
        a.SatirGrubu = 4000;
        AktarimSayaclari s;
        const auto satirOkuma = [&] {
            qint64 n = 0;
            QString h;
            if (!Db::readRows(
                    d, QStringLiteral("show global status like 'Handler\\_read\\_%'"), {},
                    [&](const Db::RawRow &r) { n += r.number(1); }, &h))
                qWarning("%s", qPrintable(h));
            return n;
        };
        const qint64 okunanOnce = satirOkuma();
        {
            TransferDeposu depo(d, a);
            QVERIFY2(depo.TumunuIsle(s, &e), qPrintable(e));
            QCOMPARE(depo.KullanilanYazici(), 4);
        }
        // The statements read their rows by key: a few rows read a punch (its claim, its delete,
        // its person's movements: 5 here), not the whole transfer table for each list of keys
        // (deletes that only named the primary key took their plan from the statistics of 0
        // rows: 31 rows read a punch).
        const qint64 okunan = satirOkuma() - okunanOnce;
        QVERIFY2(okunan < 10 * 20000, qPrintable(QString::number(okunan)));
        QCOMPARE(s.IslenenKayitSayisi, 20000);
        QCOMPARE(s.HataliKayitSayisi, 0);
        QCOMPARE(sayi(d, QStringLiteral("select count(*) from transfertable")), 0);
        // Every person-day one movement with its entry and its exit, nights closed by the next
        // morning's exit.
        QCOMPARE(sayi(d, QStringLiteral("select count(*) from hareketler")), kisiSayisi * gunSayisi);
        QCOMPARE(sayi(d, QStringLiteral("select count(distinct PersonelID, Tarih) from hareketler")),
                 kisiSayisi * gunSayisi);
        QCOMPARE(sayi(d, QStringLiteral("select count(*) from hareketler where GirisSaat is null or CikisSaat is null")),
                 0);
        QCOMPARE(sayi(d, QStringLiteral("select count(*) from hareketler where CikisSaat < GirisSaat")),
                 kisiSayisi / 4 * gunSayisi);
    }
};

QTEST_MAIN(AktarimTekrariTest)
#include "tst_aktarimtekrari.moc"
