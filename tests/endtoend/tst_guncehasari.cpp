// A journal of the transfer program damaged on disk (a crash of the machine, a full disk, a copy cut
// short) is never trusted silently: a kind-4 and a kind-6 terminal's download is left in its
// journal, the journal is damaged in every way the table names, and the next run with the main
// program's import brings every punch into the movements exactly once, or ends with an error
// (status 1 of an automatic run) naming the terminal and what could not be recovered. Never a loss
// without a word.
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/Hareketler.h"
#include "tests/support/IsSurucu.h"
#include "tests/support/Kurulum.h"
#include "tests/support/Screens.h"
#include "tests/support/SiraliPunchlar.h"
#include "tests/support/TestDatabase.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/HareketGuncesi.h"
#include "transfer/HareketIndirmeIsi.h"
#include "transfer/AktarimKurulumu.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace rl;

class GunceHasariTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    SimFixture m_sim;
    std::unique_ptr<rl::Tdatalar> m_rl;
    std::unique_ptr<TDatalar> m_datalar;
    std::unique_ptr<Kurulum> m_kurulum;
    int m_port = -1;

    static constexpr int kKayit = 30;

    QSqlDatabase db() const { return m_tdb->db(); }
    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    const SiraliPunchlar m_punch{10};

    // A clean installation with one terminal of the kind holding `kayit` punches; its id.
    qint64 kur(const QString &tur, int tip, int kayit)
    {
        for (const char *t : {"hareketler", "personelizin", "transfertable", "cihaz_liste", "cihaz_hareket"})
            if (!exec(QStringLiteral("delete from %1").arg(QLatin1String(t))))
                return 0;
        if (!m_sim.control.reset())
            return 0;
        m_kurulum = std::make_unique<Kurulum>();
        const QString kuruldu = m_kurulum->kur(m_tdb->settings());
        if (!kuruldu.isEmpty()) {
            qWarning().noquote() << kuruldu;
            return 0;
        }
        const QString klasor = m_kurulum->kok.path();
        ProgramFolder::setPath(klasor);
        ProgramAyarlari = ProgramAyarlariOku(klasor);
        m_datalar.reset(); // its connection's name is the one the next takes
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_tdb->settings();
        if (!m_datalar->Baglan())
            return 0;
        ayar = Ayarlar();
        ayar.TabloKayit = true;
        SilKontrol = true;

        m_port = m_sim.add(tur);
        if (!m_sim.control.seedLogs(m_port, m_punch.kayitlar(0, kayit)))
            return 0;
        QSqlQuery q(m_rl->Baglanti());
        if (!Db::exec(m_rl->Baglanti(),
                      "insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, baglan, "
                      "AktarimdaGoster, CihazTipi, giris_cikis) values (1, 'Ana Kapı Giriş', 1, '127.0.0.1', ?, "
                      "1, 1, ?, 1)",
                      {m_port, tip}, nullptr, &q))
            return 0;
        return q.lastInsertId().toLongLong();
    }

    // The download of the terminal, without its completion: the journal stays, as a run killed
    // after the listing leaves it; its path.
    QString yalnizIndir()
    {
        Tmainform form(*m_rl, false);
        HareketIndirmeIsi is;
        isiSur(is, form);
        is.finish(form, m_rl->Baglanti());
        const QStringList g = QDir(GunceYeri().folder).entryList({"*.gnc"}, QDir::Files);
        return g.size() == 1 ? QDir(GunceYeri().folder).filePath(g.first()) : QString();
    }

    // A whole run as the window's button starts it; the errors it ends with (status 1 when any).
    QStringList aktar()
    {
        Tmainform form(*m_rl, false);
        std::unique_ptr<AktarimIsi> is = HareketAktarimiOlustur();
        isiSur(*is, form);
        return is->finish(form, m_rl->Baglanti()).hatalar;
    }

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        const QString isyeri = gunduzIsyeri(db());
        QVERIFY2(isyeri.isEmpty(), qPrintable(isyeri));
        const QString kisiler = kisilerEkle(db(), kKayit);
        QVERIFY2(kisiler.isEmpty(), qPrintable(kisiler));
        m_rl = std::make_unique<rl::Tdatalar>();
        m_rl->setBaglantiAyarlari(m_tdb->settings());
        QVERIFY(m_rl->Baglan());
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        Mesaj::setInterceptor([](const Mesaj::Istek &i) { return i.varsayilan; });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        m_datalar.reset();
        m_rl.reset();
    }

    void hasarlar_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("hasar");
        QTest::addColumn<bool>("yedekVar"); // the terminal still holds its records
        QTest::addColumn<int>("kurtarilamaz"); // records the run must name as not recovered (-1: some)
        const struct {
            const char *ad, *hasar;
        } hasarlar[] = {{"cut to a few bytes", "birkac"},  {"emptied", "bos"},
                        {"header garbled", "baslik"},      {"garbage in the middle", "cop"},
                        {"lines removed", "satirlar"},     {"one digit changed", "rakam"},
                        {"cut mid-line", "kesik"},         {"closing line removed", "kapanis"}};
        for (const auto &[tur, tip] : {std::pair{"smack", 4}, std::pair{"timmy", 6}}) {
            for (const auto &h : hasarlar)
                QTest::addRow("kind %d, %s", tip, h.ad) << tur << tip << h.hasar << true << 0;
            // The terminal lost its records too: what the journal lost cannot come back, and the
            // run says so.
            QTest::addRow("kind %d, lines removed, terminal cleared", tip) << tur << tip << "satirlar" << false << 3;
            QTest::addRow("kind %d, one digit changed, terminal cleared", tip) << tur << tip << "rakam" << false << 1;
            QTest::addRow("kind %d, cut mid-line, terminal cleared", tip) << tur << tip << "kesik" << false << -1;
            QTest::addRow("kind %d, emptied, terminal cleared", tip) << tur << tip << "bos" << false << -1;
        }
    }
    void hasarlar()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(QString, hasar);
        QFETCH(bool, yedekVar);
        QFETCH(int, kurtarilamaz);

        const qint64 cihazId = kur(tur, tip, kKayit);
        QVERIFY(cihazId > 0);

        const QString yol = yalnizIndir();
        QVERIFY(!yol.isEmpty());
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray veri = f.readAll();
        f.close();
        QList<QByteArray> satirlar = veri.split('\n'); // header, the records, closing, ""
        QCOMPARE(satirlar.size(), kKayit + 3);
        // Record i is line i (from 1); the header line 0.
        QSet<int> kayip; // punches the damage takes
        if (hasar == "birkac") {
            veri = veri.left(12);
            for (int i = 0; i < kKayit; ++i)
                kayip << i;
        } else if (hasar == "bos") {
            veri.clear();
            for (int i = 0; i < kKayit; ++i)
                kayip << i;
        } else if (hasar == "baslik") {
            satirlar[0][2] = satirlar[0][2] == '7' ? '8' : '7';
            veri = satirlar.join('\n');
        } else if (hasar == "cop") {
            QByteArray cop;
            for (int i = 0; i < 300; ++i)
                cop += i == 100 || i == 200 ? '\n' : char(33 + (i * 37) % 90);
            satirlar[15] = cop + satirlar[15];
            veri = satirlar.join('\n');
            kayip << 14;
        } else if (hasar == "satirlar") {
            for (int i : {30, 20, 10}) {
                satirlar.removeAt(i);
                kayip << i - 1;
            }
            veri = satirlar.join('\n');
        } else if (hasar == "rakam") {
            // One digit of the 15th record's minute.
            const qsizetype at = satirlar[15].indexOf(" 7 14 ");
            QVERIFY(at > 0);
            satirlar[15][at + 4] = '5';
            veri = satirlar.join('\n');
            kayip << 14;
        } else if (hasar == "kesik") {
            veri = satirlar.mid(0, 20).join('\n') + '\n' + satirlar[20].left(satirlar[20].size() / 2);
            for (int i = 19; i < kKayit; ++i)
                kayip << i;
        } else if (hasar == "kapanis") {
            veri = satirlar.mid(0, kKayit + 1).join('\n') + '\n';
        }
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(veri);
        f.close();
        if (!yedekVar)
            QVERIFY(m_sim.control.set(m_port, {{"logs", QJsonArray()}}));

        const QStringList hatalar = aktar();
        const QString metin = hatalar.join('\n');
        QStringList gelmeli;
        for (int i = 0; i < kKayit; ++i)
            if (yedekVar || !kayip.contains(i))
                gelmeli << m_punch.beklenen(i);
        gelmeli.sort();

        QVERIFY(hareketlereAktar());
        QCOMPARE(girisHareketleri(db()), gelmeli);
        QCOMPARE(kalanTransferSatirlari(db()), QStringList());
        if (kurtarilamaz == 0) {
            QVERIFY2(hatalar.isEmpty(), qPrintable(metin));
        } else {
            // Status 1, naming the terminal and how many (when that is known).
            QVERIFY2(metin.contains(QStringLiteral("Cihaz 1: ")), qPrintable(metin));
            QVERIFY2(metin.contains(QStringLiteral("kurtarılama")), qPrintable(metin));
            if (kurtarilamaz > 0)
                QVERIFY2(metin.contains(QStringLiteral("eksik %1 kayıt").arg(kurtarilamaz)), qPrintable(metin));
        }
        // The damaged journal is kept aside, never read again as one waiting.
        QCOMPARE(QDir(GunceYeri().folder).entryList({"*.gnc"}, QDir::Files), QStringList());
        if (hasar != "kapanis" && hasar != "kesik")
            QCOMPARE(QDir(GunceYeri().folder).entryList({"*.bozuk"}, QDir::Files).size(), 1);
    }

    // The window after such a run: the damaged journal named, and the terminal with what could not
    // be recovered, in the error list the user opens.
    void pencereSoyler()
    {
        QVERIFY(kur(QStringLiteral("smack"), 4, kKayit) > 0);
        const QString yol = yalnizIndir();
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> satirlar = f.readAll().split('\n');
        f.close();
        for (int i : {30, 20, 10})
            satirlar.removeAt(i);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(satirlar.join('\n'));
        f.close();
        QVERIFY(m_sim.control.set(m_port, {{"logs", QJsonArray()}}));

        Tmainform form(*m_rl, false, HareketAktarimiOlustur());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BaglanButon()->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.BaglanButon()->isEnabled(), 30000);
        form.HataButon()->click();
        QVERIFY(form.HataMemo()->isVisible());
        const QString metin = form.HataMemo()->toPlainText();
        QVERIFY2(metin.contains(QStringLiteral("günce dosyası bozuk")), qPrintable(metin));
        QVERIFY2(metin.contains(QStringLiteral("Cihaz 1: günceden eksik 3 kayıt")), qPrintable(metin));
        QVERIFY(!saveScreenshot(&form, "rosterlink_gunce_bozuk").isEmpty());
    }

    // A journal the earlier version of the program left at an upgrade (no numbers, no checksums)
    // is still finished: its punches are stored before anything new.
    void oncekiSurumunGuncesi()
    {
        const qint64 id = kur(QStringLiteral("smack"), 4, 0);
        QVERIFY(id > 0);
        QVERIFY(QDir().mkpath(GunceYeri().folder));
        QFile f(QDir(GunceYeri().folder).filePath(QStringLiteral("%1-20261201-180000-000.gnc").arg(id)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("G 1 %1 1 4 A 1 2026-12-01T18:00:00.000 2026-11-30\n").arg(id).toLatin1());
        for (int i = 0; i < 3; ++i)
            f.write(QStringLiteral("K %1 2026 12 1 7 %2 0 0 1 0 %1\n").arg(1001 + i).arg(i).toLatin1());
        f.write("S 3\n");
        f.close();
        const QStringList hatalar = aktar();
        QVERIFY2(hatalar.isEmpty(), qPrintable(hatalar.join('\n')));
        QVERIFY(hareketlereAktar());
        QCOMPARE(girisHareketleri(db()), (QStringList{m_punch.beklenen(0), m_punch.beklenen(1), m_punch.beklenen(2)}));
        QCOMPARE(QDir(GunceYeri().folder).entryList({"*.gnc"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(GunceHasariTest)
#include "tst_guncehasari.moc"
