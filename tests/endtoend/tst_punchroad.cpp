// A day of punches from a terminal to the movements: the simulator holds the logs, the built
// transfer program fetches them unattended, the main program's import turns them into entries and exits.
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"

#include <QJsonArray>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

class PunchRoadTest : public QObject
{
    Q_OBJECT

    static bool exec(QSqlDatabase db, const QString &sql)
    {
        QString e;
        if (!Db::exec(db, sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    static bool yaz(const QString &yol, const QString &metin)
    {
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(metin.toUtf8());
        return true;
    }

private slots:
    // The transfer program writes the punches into the transfer table, or into the text file
    // that the main program reads into that table.
    void gunlukHareketler_data()
    {
        QTest::addColumn<bool>("tablo");
        QTest::newRow("text file") << false;
        QTest::newRow("transfer table") << true;
    }
    void gunlukHareketler()
    {
        QFETCH(bool, tablo);
        TestDatabase tdb(TestDatabase::Initial);
        QVERIFY2(tdb.isValid(), qPrintable(tdb.error()));
        QSqlDatabase db = tdb.db();

        // Three persons of one work group whose weekly plan gives every day 08:00-17:00.
        QVERIFY(exec(db, "insert into puantajgruplari (ID, GrupAdi) values (1, 'Merkez')"));
        QVERIFY(exec(db, "insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, EnGecCikis, "
                         "VardiyaGun) values (1, 'Gündüz', '08:00', '17:00', '06:00', '23:00', 0)"));
        QVERIFY(exec(db, "insert into vardiyagruplari (ID, Aciklama, TusKontrol) values (1, 'Normal', 0)"));
        QVERIFY(exec(db, "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 1, '07:00', '10:00')"));
        QVERIFY(exec(db, "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, "
                         "Pazar) values (1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1)"));
        QVERIFY(exec(db, "insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Kurum, GirisTarihi) values "
                         "(1, '000101', 'Ayşe', 'Yılmaz', 1, 3, '2024-01-01'), "
                         "(2, '000102', 'Mehmet', 'Kaya', 1, 3, '2024-01-01'), "
                         "(3, '000103', 'Zeynep', 'Şahin', 1, 3, '2024-01-01')"));

        TermSim sim;
        QVERIFY(sim.start(QString(), -1));
        TermSimControl ctl(&sim);
        const int port = ctl.addTerminal(QStringLiteral("qbt"));
        QVERIFY2(port > 0, qPrintable(ctl.lastError()));
        // Per person an entry and an exit (terminal in/out 0 and 1) on one day.
        const QStringList kartlar{"101", "102", "103"};
        const QStringList saatler{"07:5%1:00", "17:0%1:00"};
        QJsonArray loglar;
        for (int k = 0; k < kartlar.size(); ++k)
            for (int g = 0; g < 2; ++g)
                loglar.append(QJsonObject{{"user", kartlar[k]},
                                          {"time", QStringLiteral("2026-12-10 ") + saatler[g].arg(k)},
                                          {"inout", g},
                                          {"verify", 1},
                                          {"workcode", 0}});
        QVERIFY2(ctl.seedLogs(port, loglar), qPrintable(ctl.lastError()));

        {
            Tdatalar datalar;
            datalar.setBaglantiAyarlari(tdb.settings());
            QVERIFY(datalar.Baglan());
            QVERIFY(datalar.Komut(QStringLiteral(
                                      "insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, baglan, "
                                      "AktarimdaGoster, CihazTipi) values (1, 'Kapı', 1, '127.0.0.1', ?, 1, 1, 1)"),
                                  {port}));
        }

        QTemporaryDir kok;
        const QString program = kok.filePath("Rosterlink");
        QVERIFY(QDir().mkpath(program));
        const QString exe = program + "/Rosterlink";
        QVERIFY(QFile::copy(QStringLiteral(RV_BUILD_DIR) + "/transfer/Rosterlink", exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));
        const DbSettings s = tdb.settings();
        QVERIFY(writeDatabaseIni(kok.filePath("Ayarlar.ini"), s));
        const QString dosya = kok.filePath("Hareketler.txt");
        QVERIFY(yaz(program + "/Ayarlar.ini", QStringLiteral("[Ayarlar]\r\nTabloKayit=%1\r\nDosya=%2\r\n")
                                                  .arg(tablo ? 1 : 0)
                                                  .arg(dosya)));

        const ProgramRun calisma = runOffscreen(exe, {"/oto"}, kok.path());
        QVERIFY2(calisma.finished, "Rosterlink /oto did not end by itself");
        QVERIFY2(calisma.normalExit && calisma.exitCode == 0, calisma.stderrText.constData());
        sim.stop();

        if (!tablo) {
            QVERIFY(QFile::exists(dosya));
            QCOMPARE(Db::scalar(db, "select count(*) from transfertable").toInt(), 0);
            DosyaAlmaAyarlari d;
            d.dosya = dosya;
            d.yedekKlasoru = kok.filePath("Yedek");
            d.tablo = QStringLiteral("transfertable");
            d.format = 1;
            const DosyaAlmaSonucu r = KayitlariDosyadanAl(db, d);
            QVERIFY2(r.durum == DosyaAlmaDurumu::Tamam, qPrintable(r.hata));
            QCOMPARE(r.alinan, 6);
        }
        const int bekleyen = Db::scalar(db, "select count(*) from transfertable").toInt();
        QVERIFY2(bekleyen == 6, qPrintable(QString::number(bekleyen)));

        AktarimSayaclari sayac;
        TransferDeposu depo(db, AktarimAyarlari{});
        QString hata;
        QVERIFY2(depo.TumunuIsle(sayac, &hata), qPrintable(hata));

        QSqlQuery q(db);
        QVERIFY(Db::exec(db,
                         "select PersonelID, Tarih, TIME_FORMAT(GirisSaat, '%H:%i'), TIME_FORMAT(CikisSaat, '%H:%i') "
                         "from hareketler order by PersonelID, Tarih, GirisSaat",
                         {}, nullptr, &q));
        QStringList satirlar;
        while (q.next())
            satirlar << QStringLiteral("%1 %2 %3-%4")
                            .arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate),
                                 q.value(2).toString(), q.value(3).toString());
        QCOMPARE(satirlar, QStringList({"1 2026-12-10 07:50-17:00", "2 2026-12-10 07:51-17:01",
                                        "3 2026-12-10 07:52-17:02"}));
        QCOMPARE(Db::scalar(db, "select count(*) from transfertable").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(PunchRoadTest)
#include "tst_punchroad.moc"
