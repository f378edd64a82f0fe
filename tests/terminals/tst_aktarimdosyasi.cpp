// Reading the transfer text file into the transfer table: the line formats, the skipped lines,
// the day's backup, the emptied file, and the lock shared with the transfer program.
#include "platform/files/SharedFile.h"
#include "platform/ini/IniFile.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/AktarimYolu.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

class TestAktarimDosyasi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;

    QString dosya() const { return m_dir.filePath(QStringLiteral("transfer.txt")); }
    QString yedekKlasoru() const { return m_dir.filePath(QStringLiteral("Yedekler")); }
    QString yedek() const { return GunlukYedekDosyasi(yedekKlasoru(), QDate(2024, 3, 5)); }

    static void yaz(const QString &yol, const QByteArray &icerik)
    {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    }
    static QByteArray oku(const QString &yol)
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
    }
    DosyaAlmaAyarlari ayarlar(int format = 1) const
    {
        DosyaAlmaAyarlari a;
        a.dosya = dosya();
        a.yedekKlasoru = yedekKlasoru();
        a.tablo = QStringLiteral("transfertable");
        a.format = format;
        a.bugun = QDate(2024, 3, 5);
        a.kilitBeklemeMs = 200;
        return a;
    }
    // The transfer rows as "card|date|time|terminal|key|reason|error", in id order.
    QStringList satirlar()
    {
        QSqlQuery q(m_db->db());
        Db::exec(m_db->db(),
                 QStringLiteral("select KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo from transfertable "
                                "order by id"),
                 {}, nullptr, &q);
        QStringList l;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i)
                r << q.value(i).toString();
            l << r.join(QLatin1Char('|'));
        }
        return l;
    }
    void temizle()
    {
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("delete from transfertable")));
        QFile::remove(dosya());
        QDir(yedekKlasoru()).removeRecursively();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::InitialOnly);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void init() { temizle(); }

    void bicimler_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("kullaniciFormati"); // Format1 of [AktarimFormat], for format 4
        QTest::addColumn<QString>("satir");
        QTest::addColumn<QString>("beklenen");
        const QString standart = QStringLiteral("1,00457,1,2024-03-05,08:30:15");
        const QString standartSonuc = QStringLiteral("00457|2024/03/05|08:30|1|1|0|0");
        QTest::newRow("0 standard") << 0 << QString() << standart << standartSonuc;
        QTest::newRow("1 standard") << 1 << QString() << standart << standartSonuc;
        QTest::newRow("2 like the standard") << 2 << QString() << standart << standartSonuc;
        QTest::newRow("1 blanks as separators") << 1 << QString() << QStringLiteral("7 00045678 0 2024-03-05 17:02:59")
                                                << QStringLiteral("00045678|2024/03/05|17:02|7|0|0|0");
        QTest::newRow("3 exit key") << 3 << QString() << QStringLiteral("2 3 x 00457 2 2024/03/05 08:30")
                                    << QStringLiteral("00457|2024/03/05|08:30|23|0|0|0");
        QTest::newRow("3 any other key is an entry")
            << 3 << QString() << QStringLiteral("0 4 x 00457 1 2024/03/05 08:30")
            << QStringLiteral("00457|2024/03/05|08:30|4|1|0|0");
        QTest::newRow("user: two-digit year, no seconds")
            << 4 << QStringLiteral("XXX,#####,$,YY/AA/GG,SS:DD") << QStringLiteral("001,00457,1,24/03/05,08:30")
            << QStringLiteral("00457|2024/03/05|08:30:00|001|1|0|0");
        QTest::newRow("user: seconds, reason, no terminal or key")
            << 4 << QStringLiteral("######;YYYY-AA-GG;SS:DD:NN;%%") << QStringLiteral("000457;2024-03-05;08:30:15;07")
            << QStringLiteral("000457|2024/03/05|08:30:15|1|1|07|0");
        // The transfer program's lines end with how the person was verified (finger, card, face...).
        QTest::newRow("1 transfer program's line, finger")
            << 1 << QString() << QStringLiteral("001,00300,1 2024/03/05 08:00:001")
            << QStringLiteral("00300|2024/03/05|08:00|001|1|0|0");
        QTest::newRow("1 transfer program's line, face")
            << 1 << QString() << QStringLiteral("001,00300,0 2024/03/05 17:00:005")
            << QStringLiteral("00300|2024/03/05|17:00|001|0|0|0");
        QTest::newRow("user: transfer program's line with a two-digit verification")
            << 4 << QStringLiteral("XXX;#####;$;YYYY-AA-GG;SS:DD:NN;TT")
            << QStringLiteral("001;00300;1;2024-03-05;08:00:00;15")
            << QStringLiteral("00300|2024/03/05|08:00:00|001|1|0|0");
        QTest::newRow("user: three-digit year")
            << 4 << QStringLiteral("#### YYY.AA.GG SS:DD") << QStringLiteral("0457 024.03.05 08:30")
            << QStringLiteral("0457|2024/03/05|08:30:00|1|1|0|0");
    }
    void bicimler()
    {
        QFETCH(int, format);
        QFETCH(QString, kullaniciFormati);
        QFETCH(QString, satir);
        QFETCH(QString, beklenen);
        DosyaAlmaAyarlari a = ayarlar(format);
        if (!kullaniciFormati.isEmpty()) {
            const QString ini = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
            yaz(ini, "[AktarimFormat]\r\nFormatAdi1=Benim\r\nFormat1=" + kullaniciFormati.toUtf8() + "\r\n");
            a.formatlar = AktarimFormatlariOku(IniFile(ini));
            QCOMPARE(a.formatlar.size(), 1);
        }
        yaz(dosya(), satir.toUtf8() + "\r\n");
        const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), a);
        QCOMPARE(s.durum, DosyaAlmaDurumu::Tamam);
        QCOMPARE(s.alinan, 1);
        QCOMPARE(satirlar(), QStringList{beklenen});
    }

    // Blank lines and lines under 11 characters are not punches: neither inserted, counted nor
    // backed up; the file is emptied and the day's backup gets the lines taken, after what it had.
    void kisaSatirlarYedekVeBosaltma()
    {
        QDir().mkpath(yedekKlasoru());
        yaz(yedek(), "9,00001,1,2024-03-05 07:00:00\r\n");
        yaz(dosya(), "1,00457,1,2024-03-05,08:30:15\r\n"
                     "\r\n"
                     "   \n"
                     "1,004,1,20\r\n" // 10 characters
                     "  2,00458,0,2024-03-05,17:01:00  \n"
                     "3,00459,1,2024-03-05,09:00:00");
        const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), ayarlar());
        QCOMPARE(s.durum, DosyaAlmaDurumu::Tamam);
        QCOMPARE(s.alinan, 3);
        QCOMPARE(satirlar(), (QStringList{QStringLiteral("00457|2024/03/05|08:30|1|1|0|0"),
                                          QStringLiteral("00458|2024/03/05|17:01|2|0|0|0"),
                                          QStringLiteral("00459|2024/03/05|09:00|3|1|0|0")}));
        QCOMPARE(oku(dosya()), QByteArray());
        QCOMPARE(oku(yedek()), QByteArray("9,00001,1,2024-03-05 07:00:00\r\n"
                                          "1,00457,1,2024-03-05,08:30:15\r\n"
                                          "2,00458,0,2024-03-05,17:01:00\r\n"
                                          "3,00459,1,2024-03-05,09:00:00\r\n"));
        // A second run on the emptied file takes nothing and leaves the backup as it is.
        const DosyaAlmaSonucu ikinci = KayitlariDosyadanAl(m_db->db(), ayarlar());
        QCOMPARE(ikinci.alinan, 0);
        QCOMPARE(satirlar().size(), 3);
        QCOMPARE(oku(yedek()).count('\n'), 4);
    }

    // The card is bound: quotes and SQL in a line arrive as text.
    void alanlarBaglanir()
    {
        yaz(dosya(), "1,0'); drop table transfertable; --,1,2024-03-05,08:30:15\n");
        QCOMPARE(KayitlariDosyadanAl(m_db->db(), ayarlar()).alinan, 1);
        QCOMPARE(satirlar(), QStringList{QStringLiteral("0');|table|trans|1|drop|0|0")});
    }

    // The day's backup holds persons' punches: a new one is readable by its owner only.
    void yedekYalnizSahibine()
    {
        yaz(dosya(), "1,00457,1,2024-03-05,08:30:15\r\n");
        QCOMPARE(KayitlariDosyadanAl(m_db->db(), ayarlar()).alinan, 1);
        QVERIFY(QFile::permissions(yedek()) & QFile::ReadOwner);
        QVERIFY(!(QFile::permissions(yedek()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    void basarisizlik_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<int>("durum");
        QTest::newRow("unknown user format") << 4 << QStringLiteral("transfertable") << int(DosyaAlmaDurumu::FormatYok);
        QTest::newRow("format above 30") << 31 << QStringLiteral("transfertable") << int(DosyaAlmaDurumu::FormatYok);
        QTest::newRow("insert fails") << 1 << QStringLiteral("yok_boyle_tablo") << int(DosyaAlmaDurumu::Hata);
    }
    // A run that cannot take the lines leaves the file as it was and backs nothing up.
    void basarisizlik()
    {
        QFETCH(int, format);
        QFETCH(QString, tablo);
        QFETCH(int, durum);
        const QByteArray icerik = "1,00457,1,2024-03-05,08:30:15\r\n2,00458,0,2024-03-05,17:01:00\r\n";
        yaz(dosya(), icerik);
        DosyaAlmaAyarlari a = ayarlar(format);
        a.tablo = tablo;
        const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), a);
        QCOMPARE(int(s.durum), durum);
        QCOMPARE(s.alinan, 0);
        QVERIFY(!s.hata.isEmpty());
        QCOMPARE(oku(dosya()), icerik);
        QVERIFY(!QFileInfo::exists(yedek()));
        QCOMPARE(satirlar(), QStringList());
    }

    void dosyaYok()
    {
        const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), ayarlar());
        QCOMPARE(s.durum, DosyaAlmaDurumu::DosyaYok);
        QCOMPARE(s.alinan, 0);
    }

    // While the transfer program holds the file, the import waits; when the lock is not freed
    // within the wait it leaves the file alone, and a later run takes every line.
    void kilit()
    {
        const QByteArray icerik = "1,00457,1,2024-03-05,08:30:15\r\n";
        yaz(dosya(), icerik);
        SharedFileLock baskasi(dosya());
        QVERIFY(baskasi.lock(0));
        DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), ayarlar());
        QCOMPARE(s.durum, DosyaAlmaDurumu::Kilitli);
        QCOMPARE(oku(dosya()), icerik);
        QCOMPARE(satirlar(), QStringList());

        // The holder appends a line and lets go while the import waits.
        std::thread birak([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QFile f(dosya());
            if (f.open(QIODevice::Append))
                f.write("2,00458,0,2024-03-05,17:01:00\r\n");
            f.close();
            baskasi.unlock();
        });
        DosyaAlmaAyarlari a = ayarlar();
        a.kilitBeklemeMs = 10000;
        int beklerkenIlerleme = 0; // the screen is kept alive while it waits
        s = KayitlariDosyadanAl(m_db->db(), a, [&](int, int toplam) { beklerkenIlerleme += toplam == 0; });
        birak.join();
        QVERIFY(beklerkenIlerleme > 0);
        QCOMPARE(s.durum, DosyaAlmaDurumu::Tamam);
        QCOMPARE(s.alinan, 2);
        QCOMPARE(satirlar().size(), 2);
        QCOMPARE(oku(dosya()), QByteArray());
        QVERIFY(!QFileInfo::exists(dosya() + QStringLiteral(".lock")));
    }

    // A lock file left by a program killed while it made it (empty) or while it held the file
    // (naming a process that is gone) stops nothing: the import takes the file at once. One held
    // by a live program is waited for, then the import names it and stops without a word of
    // "nothing to do" and without success, the file as it was.
    void birakilmisVeTutulanKilit_data()
    {
        QTest::addColumn<QByteArray>("kilitIcerigi");
        QTest::addColumn<bool>("canli");
        QTest::newRow("empty lock left") << QByteArray() << false;
        QTest::newRow("lock of a program that died") << QByteArray("999999\nRosterlink\nbaska-bilgisayar\n") << false;
        QTest::newRow("held by a live program") << QByteArray() << true;
    }
    void birakilmisVeTutulanKilit()
    {
        QFETCH(QByteArray, kilitIcerigi);
        QFETCH(bool, canli);
        const QByteArray icerik = "1,00457,1,2024-03-05,08:30:15\r\n";
        yaz(dosya(), icerik);
        std::unique_ptr<SharedFileLock> tutan;
        if (canli) {
            tutan = std::make_unique<SharedFileLock>(dosya());
            QVERIFY(tutan->lock(0));
        } else {
            yaz(SharedFileLock::lockPath(dosya()), kilitIcerigi);
        }
        DosyaAlmaAyarlari a = ayarlar();
        a.kilitBeklemeMs = canli ? 300 : 60000;
        AktarimYoluGirdisi g;
        g.dosya = a;
        QStringList loglar;
        AktarimYoluBildirimi b;
        b.log = [&](const QString &s) { loglar << s; };
        AktarimYoluSonucu s;
        const bool ok = AktarimYolunuCalistir(m_db->db(), g, b, &s);
        if (!canli) {
            QVERIFY2(ok, qPrintable(s.hata));
            QCOMPARE(s.alinan, 1);
            QCOMPARE(oku(dosya()), QByteArray());
            QVERIFY(!QFileInfo::exists(SharedFileLock::lockPath(dosya())));
            return;
        }
        QVERIFY(!ok);
        QVERIFY2(s.hata.contains(QStringLiteral("başka bir program")) &&
                     s.hata.contains(QStringLiteral("işlem %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(s.hata));
        QVERIFY2(loglar.filter(QStringLiteral("Aktarılacak kayıt yok")).isEmpty(), qPrintable(loglar.join('\n')));
        QCOMPARE(oku(dosya()), icerik);
        QCOMPARE(satirlar(), QStringList());
    }

    // A file beside which no lock file can be made (here: the lock's name is too long) is an
    // error to show, not a busy file to wait for; the file stays as it was.
    void kilitYapilamaz()
    {
        DosyaAlmaAyarlari a = ayarlar();
        a.dosya = m_dir.filePath(QString(251, QLatin1Char('x')) + QStringLiteral(".txt"));
        a.kilitBeklemeMs = 10000;
        const QByteArray icerik = "1,00457,1,2024-03-05,08:30:15\r\n";
        yaz(a.dosya, icerik);
        int bekleme = 0;
        const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), a, [&](int, int) { ++bekleme; });
        QCOMPARE(s.durum, DosyaAlmaDurumu::Hata);
        QCOMPARE(bekleme, 0);
        QCOMPARE(oku(a.dosya), icerik);
        QFile::remove(a.dosya);
        QCOMPARE(satirlar(), QStringList());
        QVERIFY(!QFileInfo::exists(yedek()));
    }

    // The transfer program appends line after line the way it writes the file (under the lock,
    // the whole file read, extended and replaced) while imports take the file again and again:
    // every line arrives once in the table and once in the backup, and none stays behind.
    void yaziciIleAyniAnda()
    {
        constexpr int kSatir = 300;
        std::atomic<bool> bitti{false};
        QString yaziciHatasi;
        std::thread yazici([&] {
            for (int i = 0; i < kSatir && yaziciHatasi.isEmpty(); ++i) {
                // It looks at the lock without pause, so that it gets in at any moment the
                // import lets go of the file.
                SharedFileLock k(dosya());
                QDeadlineTimer sure(10000);
                while (!k.lock(0) && !sure.hasExpired())
                    std::this_thread::yield();
                if (!k.isLocked()) {
                    yaziciHatasi = QStringLiteral("no lock");
                    break;
                }
                QFile f(dosya());
                QByteArray icerik = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                f.close();
                icerik += QStringLiteral("1,%1,1,2024-03-05,08:30:15\r\n").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
                if (!saveFileAtomically(dosya(), icerik, &yaziciHatasi))
                    break;
                k.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            bitti = true;
        });
        DosyaAlmaAyarlari a = ayarlar();
        a.kilitBeklemeMs = 10000;
        int alinan = 0, alimlar = 0;
        bool son = false;
        while (!son) {
            son = bitti; // one more run after the writer's last line
            const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), a);
            if (s.durum != DosyaAlmaDurumu::Tamam && s.durum != DosyaAlmaDurumu::DosyaYok) {
                bitti = true;
                yazici.join();
                QFAIL(qPrintable(s.hata));
            }
            alinan += s.alinan;
            alimlar += s.alinan > 0;
            // An import works on the table between two takes of the file.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        yazici.join();
        QVERIFY2(yaziciHatasi.isEmpty(), qPrintable(yaziciHatasi));
        QVERIFY2(alimlar > 1, "the imports never met the writer");

        QStringList beklenen;
        for (int i = 0; i < kSatir; ++i)
            beklenen << QStringLiteral("%1|2024/03/05|08:30|1|1|0|0").arg(i, 5, 10, QLatin1Char('0'));
        QStringList tablo = satirlar();
        tablo.sort();
        QCOMPARE(tablo, beklenen);
        QCOMPARE(alinan, kSatir);
        QStringList yedekte = QString::fromUtf8(oku(yedek())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(yedekte.size(), kSatir);
        yedekte.removeDuplicates();
        QCOMPARE(yedekte.size(), kSatir);
        QCOMPARE(oku(dosya()), QByteArray());
    }

    void formatListesi_data()
    {
        QTest::addColumn<QByteArray>("bolum");
        QTest::addColumn<QStringList>("beklenen"); // "No Name #start/width Tstart/width"
        QTest::newRow("defaults") << QByteArray("FormatAdi1=\r\n")
                                  << QStringList{QStringLiteral("4  #5/5 T0/0")}; // "XXX,#####,$,YYYY/AA/GG,SS:DD:00"
        QTest::newRow("a text without minutes is dropped, numbering goes on")
            << QByteArray("FormatAdi1=A\r\nFormat1=#### YYYY/AA/GG SS\r\n"
                          "FormatAdi3=B\r\nFormat3=XX ###### GG.AA.YYYY SS:DD T\r\n")
            << QStringList{QStringLiteral("4 B #4/6 T0/0")};
        QTest::newRow("T inside counts") << QByteArray("FormatAdi2=C\r\nFormat2=T #### YYYY/AA/GG SS:DD\r\n")
                                         << QStringList{QStringLiteral("4 C #3/4 T1/1")};
        QTest::newRow("a key without its name is no format")
            << QByteArray("Format1=#### YYYY/AA/GG SS:DD\r\n") << QStringList{};
    }
    void formatListesi()
    {
        QFETCH(QByteArray, bolum);
        QFETCH(QStringList, beklenen);
        const QString ini = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        yaz(ini, "[AktarimFormat]\r\n" + bolum);
        QStringList l;
        for (const AktarimFormati &f : AktarimFormatlariOku(IniFile(ini)))
            l << QStringLiteral("%1 %2 #%3/%4 T%5/%6")
                     .arg(f.No)
                     .arg(f.Adi)
                     .arg(f.Kart.bas)
                     .arg(f.Kart.genislik)
                     .arg(f.T.bas)
                     .arg(f.T.genislik);
        QCOMPARE(l, beklenen);
    }

    void alanBul_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("harf");
        QTest::addColumn<int>("bas");
        QTest::addColumn<int>("genislik");
        QTest::newRow("run") << "XXX,#####"
                             << "#" << 5 << 5;
        QTest::newRow("absent") << "XXX,#####"
                                << "N" << 0 << 0;
        QTest::newRow("alone at the end") << "#### SS:DDT"
                                          << "T" << 0 << 0;
        QTest::newRow("two at the end") << "#### SS:DDTT"
                                        << "T" << 11 << 2;
        QTest::newRow("split letter counts every occurrence") << "Y#Y"
                                                              << "Y" << 1 << 2;
    }
    void alanBul()
    {
        QFETCH(QString, metin);
        QFETCH(QString, harf);
        QFETCH(int, bas);
        QFETCH(int, genislik);
        const AktarimFormati::Alan a = FormatAlanBul(metin, harf[0]);
        QCOMPARE(a.var, bas > 0);
        QCOMPARE(a.bas, bas);
        QCOMPARE(a.genislik, genislik);
    }
};

QTEST_GUILESS_MAIN(TestAktarimDosyasi)
#include "tst_aktarimdosyasi.moc"
