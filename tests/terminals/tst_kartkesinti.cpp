// No punch of the main program's card terminals is lost, whatever fails: the card transfer runs
// against a simulated "Smack" terminal in table and in text mode, is killed (a process of its own,
// this test program started again) during the listing, between the listing and the hand-over,
// during the hand-over and after it, and sees its database stop at the same points; after the next
// run and the import every punch the terminal held is in the movements exactly once.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazAktarimMotoru.h"
#include "tests/devices/SimFixture.h"
#include "tests/terminals/OlenAktarim.h"
#include "tests/support/Hareketler.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SiraliPunchlar.h"
#include "tests/support/TcpProxy.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

CihazAktarimAyarlari ayarlar(const QString &klasor, bool tablo)
{
    CihazAktarimAyarlari a;
    a.TabloKayit = tablo;
    a.AktarimDosyasi = QDir(klasor).filePath(QStringLiteral("Hareketler.txt"));
    a.YedekDosyasi = QDir(klasor).filePath(QStringLiteral("Rosterlink/Backup/yedek.txt"));
    a.KilitBeklemeMs = 2000;
    return a;
}

// The transfer as the screen runs it, in a process of its own that dies at the n-th pass through
// the point: "--aktar <database> <program folder> <1 table | 0 text> <point> <n>".
int aktarVeOl(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7)
        return 2;
    const QString klasor = QString::fromLocal8Bit(argv[3]);
    if (!OlenAktarim::kur(argv[2], klasor))
        return 2;
    CihazAktarimMotoru m(OlenAktarim::baglanti(), ayarlar(klasor, qstrcmp(argv[4], "1") == 0));
    m.kesmeNoktasi = OlenAktarim::olduren(argv[5], QByteArray(argv[6]).toInt());
    CihazAktarimSonucu sonuc;
    m.Aktar(&sonuc);
    return 3; // not killed
}

} // namespace

class KartKesintiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<TcpProxy> m_vekil; // the in-process runs reach the database through it
    SimFixture m_sim;
    std::unique_ptr<TDatalar> m_datalar;
    std::unique_ptr<QTemporaryDir> m_klasor;
    int m_port = -1;
    SiraliPunchlar m_punch;
    int m_sira = 0; // punches seeded so far

    static constexpr int kKisi = 96;
    static constexpr int kParti = 8; // punches seeded before each run

    QSqlDatabase db() const { return m_tdb->db(); }
    QString klasor() const { return m_klasor->path(); }
    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }

    // The next batch of punches onto the terminal.
    void tohumla()
    {
        QVERIFY(m_sim.control.seedLogs(m_port, m_punch.kayitlar(m_sira, kParti)));
        m_sira += kParti;
    }

    // One run in a process of its own, killed at the point.
    void oldurulen(bool tablo, const QByteArray &nokta, int kacinci)
    {
        const QString hata = OlenAktarim::calistir(
            {m_tdb->name(), klasor(), tablo ? "1" : "0", QString::fromLatin1(nokta), QString::number(kacinci)});
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
    }

    // One run in this process whose database stops at the point (and comes back after the run).
    CihazAktarimSonucu veritabaniDurur(bool tablo, const QByteArray &nokta, int kacinci)
    {
        DbSettings s = m_tdb->settings();
        s.port = m_vekil->port();
        const QString ad = QStringLiteral("vekil");
        CihazAktarimSonucu sonuc;
        QString hata;
        if (!Db::open(ad, s, &hata)) {
            sonuc.hatalar << hata;
            return sonuc;
        }
        {
            CihazAktarimMotoru m(Db::connection(ad), ayarlar(klasor(), tablo));
            int gecis = 0;
            m.kesmeNoktasi = [&](const char *n) {
                if (nokta == n && ++gecis == kacinci)
                    m_vekil->setMode(TcpProxy::Mode::Stopped);
            };
            m.Aktar(&sonuc);
        }
        Db::close(ad);
        m_vekil->setMode(TcpProxy::Mode::Forward);
        return sonuc;
    }

    CihazAktarimSonucu tam(bool tablo)
    {
        CihazAktarimMotoru m(db(), ayarlar(klasor(), tablo));
        CihazAktarimSonucu s;
        m.Aktar(&s);
        return s;
    }

    // What the runs handed on, one entry a punch: transfer rows, or the lines of the transfer file.
    QStringList teslimEdilenler(bool tablo)
    {
        QStringList l;
        if (tablo) {
            QSqlQuery q(db());
            if (!Db::run(db(), &q, QStringLiteral("select KartNo, Tarih, Saat, GCDurum from transfertable")))
                return {QStringLiteral("(transfertable not read)")};
            while (q.next())
                l << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString());
        } else {
            QFile f(QDir(klasor()).filePath(QStringLiteral("Hareketler.txt")));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray &b : f.readAll().split('\n'))
                    if (!b.trimmed().isEmpty())
                        l << QString::fromUtf8(b.trimmed());
        }
        l.sort();
        return l;
    }

    // The main program imports; every punch seeded is one movement and nothing waits.
    void hepsiHareketlerde()
    {
        QVERIFY(hareketlereAktar());
        QCOMPARE(girisHareketleri(db()), m_punch.beklenenler(m_sira));
        QCOMPARE(kalanTransferSatirlari(db()), QStringList());
    }

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        const QString isyeri = gunduzIsyeri(db());
        QVERIFY2(isyeri.isEmpty(), qPrintable(isyeri));
        const QString kisiler = kisilerEkle(db(), kKisi, 6);
        QVERIFY2(kisiler.isEmpty(), qPrintable(kisiler));
        m_vekil = std::make_unique<TcpProxy>();
        QVERIFY(m_vekil->start(m_tdb->settings().host, m_tdb->settings().port));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        Mesaj::setInterceptor([](const Mesaj::Istek &i) { return i.varsayilan; });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        m_datalar.reset();
        m_vekil->stop();
    }

    void init()
    {
        for (const char *t : {"hareketler", "personelizin", "transfertable", "cihazlar", "cihaz_durum", "cihaz_hareket"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(m_sim.control.reset());
        m_sira = 0;
        m_klasor = std::make_unique<QTemporaryDir>();
        QVERIFY(writeDatabaseIni(QDir(klasor()).filePath("Ayarlar.ini"), m_tdb->settings()));
        QFile ini(QDir(klasor()).filePath("Ayarlar.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("[Ayarlar]\r\nTransferCihazTip=0\r\nAktarimDosyasi=Hareketler.txt\r\nAktarimFormat=1\r\n"
                  "GirisSTR=1\r\nCikisSTR=0\r\n");
        ini.close();
        QVERIFY(QDir().mkpath(QDir(klasor()).filePath("Rosterlink/Backup")));
        ProgramFolder::setPath(klasor());
        ProgramAyarlari = ProgramAyarlariOku(klasor());
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_tdb->settings();
        QVERIFY(m_datalar->Baglan());
        m_port = m_sim.add(QStringLiteral("smack"));
        QVERIFY(Db::exec(db(),
                         "insert into cihazlar (CihazNo, Adi, CihazTipi, BaglantiTipi, MakineNo, IpAdres, IPPort, "
                         "GirisCikisDurum, Secim) values (1, 'Ana Kapı', 1, 1, 1, '127.0.0.1', ?, 1, 1)",
                         {m_port}));
    }
    void cleanup()
    {
        m_datalar.reset();
        m_klasor.reset();
    }

    // Killed, then the database stopped, at each point of a run; then a whole run and the import.
    void hicbirHareketKaybolmaz_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::newRow("transfer rows") << true;
        QTest::newRow("text file") << false;
    }
    void hicbirHareketKaybolmaz()
    {
        QFETCH(bool, tablo);
        const struct {
            const char *nokta;
            int kacinci;
        } noktalar[] = {{"kayit", 3}, {"listelemeSonu", 1}, {"teslim", 1}, {"teslimSonu", 1}};
        for (const auto &n : noktalar) {
            tohumla();
            oldurulen(tablo, n.nokta, n.kacinci);
            if (QTest::currentTestFailed())
                return;
        }
        for (const auto &n : noktalar) {
            tohumla();
            const CihazAktarimSonucu s = veritabaniDurur(tablo, n.nokta, n.kacinci);
            // What could not be handed on is told, and waits in the journal.
            if (QByteArray(n.nokta) != "teslimSonu" && (tablo || QByteArray(n.nokta) != "teslim"))
                QVERIFY2(!s.hatalar.isEmpty(), n.nokta);
        }
        tohumla();
        const CihazAktarimSonucu s = tam(tablo);
        QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        // Nothing waits: the journals are gone, and no window is left to read again.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"*.gnc", "*.eksik"}, QDir::Files),
                 QStringList());
        hepsiHareketlerde();
    }

    // Killed once the hand-over is committed (the rows in the table, or the lines in the file) and
    // its journals are not gone yet, or just before that commit: the next run hands every punch on
    // exactly once, counted where it was handed (the import would hide a second copy: it finds the
    // movement there and drops the row). With a row left in cihaz_hareket the hand-over is one load
    // of its own instead of the rows loaded while the terminal was read.
    void teslimdenSonraOldurulen_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::addColumn<QByteArray>("nokta");
        QTest::addColumn<bool>("kalan");
        QTest::newRow("transfer rows, after the commit") << true << QByteArray("teslimSonu") << false;
        QTest::newRow("transfer rows, before the commit") << true << QByteArray("teslim") << false;
        QTest::newRow("transfer rows and a row left, after the commit") << true << QByteArray("teslimSonu") << true;
        QTest::newRow("transfer rows and a row left, before the commit") << true << QByteArray("teslim") << true;
        QTest::newRow("text file, after the lines") << false << QByteArray("teslimSonu") << false;
        QTest::newRow("text file and a row left, after the lines") << false << QByteArray("teslim") << true;
    }
    void teslimdenSonraOldurulen()
    {
        QFETCH(bool, tablo);
        QFETCH(QByteArray, nokta);
        QFETCH(bool, kalan);
        tohumla();
        int beklenen = m_sira;
        if (kalan) {
            // A punch an earlier version left behind, of a person whose card the terminal does not hold.
            QVERIFY(exec(QStringLiteral("insert into cihaz_hareket (CihazID, CihazNo, Tarih, Saat, PersonelID, "
                                        "GirisCikis, CihazGCDurum, Yeni) values (1, 1, '2026-12-01', '06:30:00', "
                                        "'009999', 1, 1, 1)")));
            ++beklenen;
        }
        oldurulen(tablo, nokta, 1);
        const CihazAktarimSonucu s = tam(tablo);
        QVERIFY2(s.hatalar.isEmpty(), qPrintable(s.hatalar.join('\n')));
        const QStringList teslim = teslimEdilenler(tablo);
        QStringList tekler = teslim;
        tekler.removeDuplicates();
        QVERIFY2(teslim.size() == beklenen && tekler.size() == beklenen,
                 qPrintable(QStringLiteral("%1 punches, handed on %2 times (%3 of them once):\n%4")
                                .arg(beklenen)
                                .arg(teslim.size())
                                .arg(tekler.size())
                                .arg(teslim.join('\n'))));
        // Nothing is left to finish: no journal, window or note of a hand-over.
        QCOMPARE(QDir(CihazAktarimMotoru::GunceYeri().folder).entryList({"*.gnc", "*.eksik", "*.not"}, QDir::Files),
                 QStringList());
        if (!kalan)
            hepsiHareketlerde();
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--aktar") == 0)
        return aktarVeOl(argc, argv);
    QApplication app(argc, argv);
    KartKesintiTest t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kartkesinti.moc"
