#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/IsSurucu.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screens.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/AktarimKurulumu.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/HareketGuncesi.h"
#include "transfer/HareketIndirmeIsi.h"
#include "transfer/MultiUnit.h"
#include "transfer/Tamamlama.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

namespace {

QStringList dosyaSatirlari(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList s = QString::fromUtf8(f.readAll()).remove('\r').split('\n', Qt::SkipEmptyParts);
    return s;
}

// The person field of lines in the default layout "001,00123,1 2024/03/05 08:07:001".
QStringList kisiler(const QStringList &satirlar)
{
    QStringList s;
    for (const QString &satir : satirlar)
        s << satir.mid(4, 5);
    s.sort();
    return s;
}

} // namespace

// A terminal that drops the connection mid-download loses no punch and doubles none once the
// next run reads it whole: the real download job with its completion, against simulated terminals.
class TestHataliAktarim : public QObject, RosterlinkSimTest
{
    Q_OBJECT

    void cihazEkle(int no, int port, const QString &harf, int tip = 1, const QString &ad = {})
    {
        QVERIFY(Db::exec(db(),
                         "insert into cihaz_liste (cihazno, CihazHarf, cihazadi, baglantitipi, makineno, portno, "
                         "baudrate, ipadres, ipport, parola, giris_cikis, baglan, AktarimdaGoster, CihazTipi) "
                         "values (?, ?, ?, 1, 1, 1, 115200, '127.0.0.1', ?, '', 0, 1, 1, ?)",
                         {no, harf, ad.isEmpty() ? QStringLiteral("Cihaz%1").arg(no) : ad, port, tip}));
    }

    // A clean start: no terminal, no punch, no file, nothing on the simulator.
    void temizle(bool tablo)
    {
        for (const QString &t : Tdatalar::TerminalTablolari)
            QVERIFY(Db::exec(db(), "delete from " + t));
        QDir(m_klasor.path()).removeRecursively();
        QDir().mkpath(m_klasor.path());
        QVERIFY(m_sim.control.reset());
        m_mesajlar.clear();
        ayar = Ayarlar();
        ayar.TabloKayit = tablo;
        SilKontrol = true;
        HareketIndirmeIsi::SdkSurumTestiniSifirla();
    }

    QStringList hataliSatirlar()
    {
        return queryRows(db(), "select KartNo, HataNo from transfertable where HataNo<>0 order by id");
    }

    // One run as the main window's transfer button starts it; the errors it reports.
    QStringList aktar()
    {
        Tmainform form(*m_datalar, false);
        form.GridListele();
        std::unique_ptr<AktarimIsi> is = HareketAktarimiOlustur();
        isiSur(*is, form);
        return is->finish(form, form.datalar().Baglanti()).hatalar;
    }

    QStringList tabloKisileri()
    {
        QSqlQuery q(db());
        Db::exec(db(), "select KartNo from transfertable where HataNo=0", {}, nullptr, &q);
        QStringList s;
        while (q.next())
            s << q.value(0).toString();
        s.sort();
        return s;
    }

private slots:
    void initTestCase()
    {
        const QString neden = kur();
        QVERIFY2(neden.isEmpty(), qPrintable(neden));
    }

    void cleanupTestCase() { m_datalar.reset(); }

    void kopanCihaz_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::newRow("text file") << false;
        QTest::newRow("transfer rows") << true;
    }
    void kopanCihaz()
    {
        QFETCH(bool, tablo);
        temizle(tablo);

        QStringList hepsi; // person numbers of every punch seeded, one per punch
        const auto kayitlar = [&](int ilk, int adet) {
            QJsonArray a;
            for (int i = 0; i < adet; ++i) {
                const QString no = QStringLiteral("%1").arg(ilk + i, 5, 10, QLatin1Char('0'));
                a << SimFixture::log(no,
                                     QStringLiteral("2024-03-05 %1:%2:00")
                                         .arg(7 + i / 60, 2, 10, QLatin1Char('0'))
                                         .arg(i % 60, 2, 10, QLatin1Char('0')),
                                     i % 2);
                hepsi << no;
            }
            return a;
        };
        const int kopan = m_sim.add("qbt");
        const int saglam = m_sim.add("qbt");
        QVERIFY(m_sim.control.seedLogs(kopan, kayitlar(100, 12)));
        QVERIFY(m_sim.control.seedLogs(saglam, kayitlar(300, 6)));
        QVERIFY(m_sim.control.setFaults(kopan, {{QStringLiteral("dropAfter"), 5}}));
        cihazEkle(1, kopan, "A");
        cihazEkle(2, saglam, "B");

        const QStringList ilk = aktar();
        QVERIFY2(ilk.join('\n').contains(QStringLiteral("Cihaz 1")), qPrintable(ilk.join('\n')));
        // The dropped terminal keeps every punch; the sound one was emptied.
        QCOMPARE(m_sim.terminal(kopan).value("logs").toArray().size(), 12);
        QCOMPARE(m_sim.terminal(saglam).value("logs").toArray().size(), 0);

        QVERIFY(m_sim.control.clearFaults(kopan));
        const QStringList ikinci = aktar();
        QVERIFY2(ikinci.isEmpty(), qPrintable(ikinci.join('\n')));
        QCOMPARE(m_sim.terminal(kopan).value("logs").toArray().size(), 0);

        hepsi.sort();
        const QString dosya = Tamamlama::AktarimDosyasiYolu();
        if (tablo) {
            QCOMPARE(tabloKisileri(), hepsi);
            QVERIFY(kisiler(dosyaSatirlari(dosya)).isEmpty());
        } else {
            QCOMPARE(kisiler(dosyaSatirlari(dosya)), hepsi);
        }
        const QStringList yedeklenen = kisiler(dosyaSatirlari(Tamamlama::YedekDosyasi(QDate::currentDate())));
        for (const QString &no : std::as_const(hepsi))
            QVERIFY2(yedeklenen.contains(no), qPrintable(no));
    }

    // A garbled record and a person number that is no number are never dropped without a word:
    // each becomes a transfer row with an error the user sees, the run reports them (an automatic
    // run then ends with status 1), and once the line is clean the garbled punches arrive whole.
    void bozukVeSayiOlmayanKayitlar_data() { simTurleriVeKipler(); }
    void bozukVeSayiOlmayanKayitlar()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        temizle(tablo);
        const int port = m_sim.add(tur, {{QStringLiteral("textIds"), true}});
        QStringList hepsi;
        QJsonArray kayitlar;
        for (int i = 0; i < 12; ++i) {
            const QString no = QStringLiteral("%1").arg(101 + i, 5, 10, QLatin1Char('0'));
            kayitlar << SimFixture::log(no, QStringLiteral("2024-03-05 08:%1:00").arg(i, 2, 10, QLatin1Char('0')));
            hepsi << no;
        }
        const QStringList sayiDegil{"A123", "12'3", "Ş101", "123456789012345678901234"};
        for (const QString &no : sayiDegil)
            kayitlar << SimFixture::log(no, "2024-03-05 09:00:00");
        QVERIFY(m_sim.control.seedLogs(port, kayitlar));
        QVERIFY(m_sim.control.setFaults(port, {{QStringLiteral("malformedEvery"), 5}}));
        cihazEkle(1, port, "A", tip);

        const QStringList ilk = aktar();
        const QString ilkMetin = ilk.join('\n');
        QVERIFY2(ilkMetin.contains("3 kayıt bozuk geldi"), qPrintable(ilkMetin));
        QVERIFY2(ilkMetin.contains("personel numarası sayı olmayan"), qPrintable(ilkMetin));
        // Visible rows: each garbled record as one, the others with their own number.
        QStringList hatali = hataliSatirlar();
        QCOMPARE(hatali.filter(QRegularExpression(" 1$")).size(), 3);
        QCOMPARE(hatali.size(), 3 + sayiDegil.size() - 1); // the 15th record (a text one) came garbled

        QVERIFY(m_sim.control.clearFaults(port));
        const QStringList ikinci = aktar();
        QVERIFY2(!ikinci.join('\n').contains("bozuk"), qPrintable(ikinci.join('\n')));
        QStringList beklenenHatali;
        for (const QString &no : sayiDegil)
            beklenenHatali << no.left(20) + " 2";
        hatali = hataliSatirlar().filter(QRegularExpression(" 2$"));
        hatali.sort();
        beklenenHatali.sort();
        QCOMPARE(hatali, beklenenHatali);

        // Every punch is there, the garbled ones too (a terminal that keeps its records hands
        // the others twice: the import enters a punch once).
        QStringList gelen = tablo ? tabloKisileri() : kisiler(dosyaSatirlari(Tamamlama::AktarimDosyasiYolu()));
        gelen.removeDuplicates();
        gelen.sort();
        hepsi.sort();
        QCOMPARE(gelen, hepsi);
        if (KayitlarCihazdaKalir(tip))
            QCOMPARE(m_sim.terminal(port).value("logs").toArray().size(), 0);
        // Their raw fields are in the day's backup.
        const QStringList yedek = dosyaSatirlari(Tamamlama::YedekDosyasi(QDate::currentDate()));
        QVERIFY(!yedek.filter("HATALI KAYIT: cihaz 1, A123 ").isEmpty());
    }

    // A terminal downloaded today that then hands over a hundred punches of past days nobody has
    // read (a unit swapped, one filled elsewhere), some of them garbled once, the first among them:
    // once the line is clean the next run reads them again (from the log backups of a terminal
    // that marked them read), every punch is handed over once, and nothing is reported as lost.
    // The later runs stay quiet.
    void bozukKayitlarYenidenOkunur_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("tablo");
        QTest::addColumn<QJsonObject>("ariza");
        QTest::addColumn<int>("bozuk");
        const struct {
            const char *tur;
            int tip;
        } turler[] = {{"qbt", 1}, {"master", 3}, {"smack", 4}, {"timmy", 6}};
        const struct {
            const char *ad;
            QJsonObject ariza;
            int bozuk;
        } arizalar[] = {{"2 of 100, the first among them", {{"malformedAt", QJsonArray{1, 57}}}, 2},
                        {"every 7th", {{"malformedEvery", 7}}, 14}};
        for (const auto &t : turler)
            for (bool tablo : {true, false})
                for (const auto &a : arizalar)
                    QTest::addRow("%s, %s, %s", t.tur, tablo ? "transfer rows" : "text file", a.ad)
                        << QString::fromLatin1(t.tur) << t.tip << tablo << a.ariza << a.bozuk;
    }
    void bozukKayitlarYenidenOkunur()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        QFETCH(QJsonObject, ariza);
        QFETCH(int, bozuk);
        temizle(tablo);
        const int port = m_sim.add(tur);
        cihazEkle(1, port, "A", tip);
        QStringList hepsi;
        const auto ekle = [&](QJsonArray &kayitlar, const QString &no, const QDate &gun, const QString &saat) {
            kayitlar << SimFixture::log(no, gun.toString(Qt::ISODate) + QLatin1Char(' ') + saat + QStringLiteral(":00"));
            hepsi << no + QLatin1Char(' ') + gun.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + saat;
        };
        QJsonArray bugun;
        for (int i = 0; i < 3; ++i)
            ekle(bugun, QString::number(9001 + i).rightJustified(5, QLatin1Char('0')), QDate::currentDate(),
                 QStringLiteral("06:0%1").arg(i));
        QVERIFY(m_sim.control.seedLogs(port, bugun));
        QVERIFY2(aktar().isEmpty(), "the earlier download");

        QJsonArray kayitlar;
        const QDate ilkGun = QDate::currentDate().addDays(-12);
        for (int i = 0; i < 100; ++i)
            ekle(kayitlar, QString::number(1001 + i % 10).rightJustified(5, QLatin1Char('0')), ilkGun.addDays(i / 10),
                 QStringLiteral("%1:%2").arg(7 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        QVERIFY(m_sim.control.seedLogs(port, kayitlar));
        QVERIFY(m_sim.control.setFaults(port, ariza));
        const QString ilk = aktar().join('\n');
        QVERIFY2(ilk.contains(QStringLiteral("%1 kayıt bozuk geldi").arg(bozuk)), qPrintable(ilk));
        QVERIFY(m_sim.control.clearFaults(port));
        for (int n = 0; n < 2; ++n) {
            const QString sonraki = aktar().join('\n');
            QVERIFY2(!sonraki.contains(QStringLiteral("kurtarılama")) && !sonraki.contains(QStringLiteral("bozuk")),
                     qPrintable(sonraki));
        }

        // Each punch once; a terminal that keeps its records until it is cleared hands the sound
        // ones of the garbled run again (the import enters a punch once).
        QStringList gelen;
        if (tablo) {
            gelen = queryRows(db(), "select KartNo, Tarih, left(Saat, 5) from transfertable where HataNo=0");
        } else {
            for (const QString &s : dosyaSatirlari(Tamamlama::AktarimDosyasiYolu()))
                gelen << s.mid(4, 5) + QLatin1Char(' ') + s.mid(12, 10) + QLatin1Char(' ') + s.mid(23, 5);
        }
        if (KayitlarCihazdaKalir(tip))
            gelen.removeDuplicates();
        gelen.sort();
        hepsi.sort();
        QCOMPARE(gelen, hepsi);
    }

    // Files that hold persons' punches are readable by their owner only from the moment they are
    // made: the journal of a download, the transfer file and the day's backup.
    void dosyalarYalnizSahibine()
    {
        temizle(false);
        const int port = m_sim.add("smack");
        QVERIFY(m_sim.control.seedLogs(port, {SimFixture::log("00101", "2024-03-05 08:00:00")}));
        cihazEkle(1, port, "A", 4);
        const auto yalnizSahibi = [](const QString &yol) {
            return QFileInfo::exists(yol) &&
                   (QFile::permissions(yol) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther)) == 0;
        };
        {
            // The download alone: its journal waits for the completion.
            Tmainform form(*m_datalar, false);
            HareketIndirmeIsi is;
            isiSur(is, form);
            const QStringList gunce = QDir(GunceYeri().folder).entryList({"*.gnc"}, QDir::Files);
            QCOMPARE(gunce.size(), 1);
            QVERIFY(yalnizSahibi(QDir(GunceYeri().folder).filePath(gunce.first())));
            is.finish(form, form.datalar().Baglanti());
        }
        QVERIFY2(aktar().isEmpty(), "the journal's punches stored");
        QVERIFY(yalnizSahibi(Tamamlama::AktarimDosyasiYolu()));
        QVERIFY(yalnizSahibi(Tamamlama::YedekDosyasi(QDate::currentDate())));
        QCOMPARE(kisiler(dosyaSatirlari(Tamamlama::AktarimDosyasiYolu())), QStringList{"00101"});
    }

    // The window after a run its button started: each row shows its terminal's whole name and
    // how many punches its download brought, or that they could not be stored.
    void satirlardaAdVeSayilar()
    {
        temizle(true);
        const int giris = m_sim.add("qbt");
        const int cikis = m_sim.add("qbt");
        QJsonArray a, b;
        for (int i = 0; i < 7; ++i)
            a << SimFixture::log(QString::number(101 + i), QStringLiteral("2024-03-05 08:%1:00").arg(10 + i));
        for (int i = 0; i < 9; ++i)
            b << SimFixture::log(QString::number(201 + i), QStringLiteral("2024-03-05 17:%1:00").arg(10 + i), 1);
        QVERIFY(m_sim.control.seedLogs(giris, a));
        QVERIFY(m_sim.control.seedLogs(cikis, b));
        QVERIFY(m_sim.control.setFaults(cikis, {{QStringLiteral("dropAfter"), 4}}));
        cihazEkle(1, giris, "A", 1, QStringLiteral("Ana Kapı Giriş"));
        cihazEkle(2, cikis, "B", 1, QStringLiteral("Yemekhane Turnike Çıkışı"));
        QVERIFY(writeDatabaseIni(QDir(m_klasor.path()).filePath("Ayarlar.ini"), m_tdb->settings()));

        Tmainform form(*m_datalar, false, HareketAktarimiOlustur());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BaglanButon()->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.BaglanButon()->isEnabled(), 30000);

        QStringList gorulen;
        for (TKayitSatir *s : form.Satirlar()) {
            // Nothing of the name is cut: its box is as wide as its text needs.
            QVERIFY2(s->SecimBox()->width() >= s->SecimBox()->sizeHint().width(), qPrintable(s->CihazAdi()));
            gorulen << s->SecimBox()->text().trimmed() + " | " + s->SayiYazi()->text();
        }
        QCOMPARE(gorulen,
                 (QStringList{"Ana Kapı Giriş | 7 hareket", "Yemekhane Turnike Çıkışı | 4 hareket, kaydedilemedi"}));
        QVERIFY(form.HataMemo()->toPlainText().contains("Cihaz 2"));
        QVERIFY(!saveScreenshot(&form, "rosterlink_sonrasi").isEmpty());
        form.HataButon()->click();
        QVERIFY(form.HataMemo()->isVisible());
        QVERIFY(!saveScreenshot(&form, "rosterlink_hatalar").isEmpty());
    }
};

QTEST_MAIN(TestHataliAktarim)
#include "tst_hataliaktarim.moc"
