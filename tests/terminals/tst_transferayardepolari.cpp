// The stores behind the transfer settings: the settings written to Ayarlar.ini, backup lines put
// back into the transfer file by date range, and the per-group terminal filters.
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/SharedFile.h"
#include "platform/ini/IniFile.h"
#include "terminals/TransferAyarDeposu.h"
#include "terminals/TransferCihazFiltreDeposu.h"
#include "terminals/TransferYedekDeposu.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Qt Test fixture for the transfer settings writer, the backup restore functions and
// TransferCihazFiltreDeposu. One TestDatabase is shared by every test function, and init resets
// the filter and terminal tables before each one, so the group tests start from the same three
// terminals.
class TestTransferAyarDepolari : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // QTemporaryDir removes its folder and everything under it when destroyed, so the files each
    // test builds through this path disappear when that test returns.
    QString yol(const QTemporaryDir &d, const QString &ad) const { return d.filePath(ad); }

    // Returns one group's filter rows as "CihazNo:Aktar" strings. Ordering by terminal and then id
    // keeps duplicate rows of one terminal in insertion order, so the expected lists below are
    // exact.
    QStringList filtreler(int tip, qint64 grup)
    {
        return queryRows(
            m_db->db(),
            QStringLiteral("select CihazNo, Aktar from transfer_cihaz_filtre where GrupTip=%1 and GrupID=%2 "
                           "order by CihazNo, id")
                .arg(tip)
                .arg(grup),
            QStringLiteral(":"));
    }

private slots:
    void initTestCase()
    {
        // The database is created once for the whole run. If it is not valid, the QVERIFY2 below
        // fails initTestCase with the database's own error text, and Qt Test then runs no other
        // test function.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }

    void init()
    {
        // Filter rows are deleted on every init, so rows one test writes never reach another
        // test's expected lists.
        QVERIFY(m_db->runSql(QStringLiteral("delete from transfer_cihaz_filtre")));
        QVERIFY(m_db->runSql(QStringLiteral("delete from cihazlar")));
        // Terminals 1, 2 and 5 have gaps in their numbers. A completed group therefore has exactly
        // three filter rows, and its expected lists read "1:..", "2:..", "5:..".
        QVERIFY(m_db->runSql(QStringLiteral("insert into cihazlar (CihazNo, Adi) values (1, 'Ana Kapı'), (2, 'Depo'), "
                                            "(5, 'Yemekhane')")));
    }

    // ---- settings -------------------------------------------------------------------------

    void ayarlarYazilirBosYolYazilmaz()
    {
        QTemporaryDir d;
        const QString ini = yol(d, QStringLiteral("Ayarlar.ini"));
        // The ini and ProgramAyarlari both start with the old program and file paths. This lets
        // the test see, for each field, whether saving kept the old value or replaced it.
        QVERIFY(
            dosyaYaz(ini, "[Ayarlar]\r\nAktarimProgrami=C:\\Eski\\Rosterlink.exe\r\nAktarimDosyasi=/eski/h.txt\r\n"));
        ProgramAyarlari.AktarimProgrami = QStringLiteral("C:\\Eski\\Rosterlink.exe");
        ProgramAyarlari.AktarimDosyasi = QStringLiteral("/eski/h.txt");

        // The positional fields follow the assertions below: device kind 0, a program path of only
        // spaces, a file path padded with spaces, and format 5.
        TransferAyarlari a{0, QStringLiteral("   "), QStringLiteral("  /yeni/hareket.txt "), 5};
        QString hata;
        QVERIFY2(TransferAyarlariKaydet(ini, a, &hata), qPrintable(hata));
        IniFile oku(ini);
        // A default of -1 makes a missing key fail the comparison instead of matching a zero that
        // was never written.
        QCOMPARE(oku.readInteger(QStringLiteral("Ayarlar"), QStringLiteral("TransferCihazTip"), -1), 0);
        QCOMPARE(oku.readInteger(QStringLiteral("Ayarlar"), QStringLiteral("AktarimFormat"), -1), 5);
        // A blank program field keeps the old path; the file is written trimmed.
        QCOMPARE(oku.readString(QStringLiteral("Ayarlar"), QStringLiteral("AktarimProgrami")),
                 QStringLiteral("C:\\Eski\\Rosterlink.exe"));
        QCOMPARE(oku.readString(QStringLiteral("Ayarlar"), QStringLiteral("AktarimDosyasi")),
                 QStringLiteral("/yeni/hareket.txt"));
        // The settings in memory follow.
        QCOMPARE(ProgramAyarlari.TransferCihazTip, 0);
        QCOMPARE(ProgramAyarlari.AktarimFormat, 5);
        QCOMPARE(ProgramAyarlari.AktarimProgrami, QStringLiteral("C:\\Eski\\Rosterlink.exe"));
        QCOMPARE(ProgramAyarlari.AktarimDosyasi, QStringLiteral("/yeni/hareket.txt"));
    }

    // FormatSecenekleri lists the three built-in formats, numbered 1 to 3, before the user formats
    // it is given. A user format numbered 4 therefore comes fourth, and each option is rendered
    // here as name=number.
    void formatListesi()
    {
        AktarimFormati f;
        f.No = 4;
        f.Adi = QStringLiteral("Kendi");
        const QList<FormatSecenegi> l = FormatSecenekleri({f});
        QStringList s;
        for (const FormatSecenegi &x : l)
            s << QStringLiteral("%1=%2").arg(x.adi).arg(x.no);
        QCOMPARE(s, QStringList({"Standart=1", "Promag TR510=2", "Moonwell MW-305=3", "Kendi=4"}));
    }

    // ---- backups --------------------------------------------------------------------------

    void yedekGeriYukleme_data()
    {
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<QDateTime>("bas");
        QTest::addColumn<QDateTime>("son");
        QTest::addColumn<QByteArray>("beklenen");
        // Line a falls late on the 4th, b and c fall on the 5th, and dd on the 6th. Each row's
        // expected bytes are the concatenation of the lines it should append, in file order.
        const QByteArray a = "1,00457,1,2024-03-04,23:59:10\r\n";
        const QByteArray b = "1,00457,0,2024-03-05,08:30:15\r\n";
        const QByteArray c = "2,00458,1,2024-03-05,17:45:00\r\n";
        const QByteArray dd = "2,00459,1,2024-03-06,07:00:00\r\n";
        // The range lies in 2030, away from every line, yet all four punches are expected. With
        // tumu set, the dates are not compared at all.
        QTest::newRow("all lines ignore the range") << true << QDateTime(QDate(2030, 1, 1), QTime(0, 0))
                                                    << QDateTime(QDate(2030, 1, 1), QTime(0, 0)) << a + b + c + dd;
        QTest::newRow("one day, whole") << false << QDateTime(QDate(2024, 3, 5), QTime(0, 0))
                                        << QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)) << b + c;
        // On the last day, a line later in the day than the end time is not taken.
        QTest::newRow("end time cuts the last day") << false << QDateTime(QDate(2024, 3, 4), QTime(0, 0))
                                                    << QDateTime(QDate(2024, 3, 5), QTime(17, 0)) << a + b;
        // Line c's time, 17:45:00, equals the end bound exactly and c is still expected, so the
        // end bound is inclusive.
        QTest::newRow("bounds are included") << false << QDateTime(QDate(2024, 3, 5), QTime(8, 30))
                                             << QDateTime(QDate(2024, 3, 5), QTime(17, 45)) << b + c;
        // No line falls in 2023. The expected result is empty, and the target must keep its
        // original bytes without even a line break added.
        QTest::newRow("nothing in range") << false << QDateTime(QDate(2023, 1, 1), QTime(0, 0))
                                          << QDateTime(QDate(2023, 12, 31), QTime(23, 59)) << QByteArray();
    }

    // Two backup files, with lines that are no punches among them: exactly the lines in range
    // are appended, file by file, after what the transfer file already holds.
    void yedekGeriYukleme()
    {
        QFETCH(bool, tumu);
        QFETCH(QDateTime, bas);
        QFETCH(QDateTime, son);
        QFETCH(QByteArray, beklenen);
        QTemporaryDir d;
        const QString y1 = yol(d, QStringLiteral("Yedekler/2024-03-04.txt"));
        const QString y2 = yol(d, QStringLiteral("Yedekler/2024-03-05.txt"));
        // CRLF endings, with an empty line and a non-punch line between punches a and b; neither
        // is expected in any output.
        const QByteArray yedek1 =
            "1,00457,1,2024-03-04,23:59:10\r\n\r\nbozuk satir burada\r\n1,00457,0,2024-03-05,08:30:15\r\n";
        // LF endings, line c padded with spaces, a punch dated 1900, and a last line without a
        // break. The expected bytes show c written trimmed and ended with CRLF. The 1900 line is
        // absent even in the tumu row, so it is dropped before the date range is consulted.
        const QByteArray yedek2 = "  2,00458,1,2024-03-05,17:45:00  \n1,00460,1,1900-01-05,08:00:00\n"
                                  "2,00459,1,2024-03-06,07:00:00";
        QVERIFY(dosyaYaz(y1, yedek1));
        QVERIFY(dosyaYaz(y2, yedek2));
        const QString hedef = yol(d, QStringLiteral("Hareketler.txt"));
        // The target lacks a final break. The expected text below puts a CRLF after it only when
        // something is appended, so appended lines never run into its last line.
        QVERIFY(dosyaYaz(hedef, "3,00999,1,2024-03-07,09:00:00")); // no final line break

        YedekGeriYukleme istek;
        istek.dosyalar = {y1, y2};
        istek.hedef = hedef;
        istek.tumu = tumu;
        istek.baslangic = bas;
        istek.bitis = son;
        const YedekGeriYuklemeSonucu s = YedekleriGeriYukle(istek);
        QVERIFY2(s.hata.isEmpty(), qPrintable(s.hata));
        // Each expected line ends in exactly one '\n', so this count equals the number of lines
        // taken; for example, the tumu row gives 4.
        QCOMPARE(s.alinan, int(beklenen.count('\n')));
        const QByteArray once = beklenen.isEmpty() ? QByteArray("3,00999,1,2024-03-07,09:00:00")
                                                   : QByteArray("3,00999,1,2024-03-07,09:00:00\r\n");
        QCOMPARE(dosyaOku(hedef), once + beklenen);
        // The backups are only read.
        QCOMPARE(dosyaOku(y1), yedek1);
        QCOMPARE(dosyaOku(y2), yedek2);
    }

    void yedekFormatlari_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("satir");
        QTest::addColumn<bool>("alinir");
        // Rows pair a format number with one line. Format 0 is expected to read the
        // space-separated form of the standard line, format 2 the same comma layout as format 1,
        // and format 3 a layout with a slashed date and no seconds.
        QTest::newRow("standard") << 1 << "1,00457,1,2024-03-05,08:30:15" << true;
        QTest::newRow("standard as 0") << 0 << "1 00457 1 2024-03-05 08:30:15" << true;
        QTest::newRow("Promag") << 2 << "1,00457,1,2024-03-05,08:30:15" << true;
        QTest::newRow("Moonwell") << 3 << "2 3 x 00457 2 2024/03/05 08:30" << true;
        // The same format 3 line dated the 6th falls outside the one-day range set in
        // yedekFormatlari.
        QTest::newRow("Moonwell line out of range") << 3 << "2 3 x 00457 2 2024/03/06 08:30" << false;
        // A line whose time cannot be parsed is rejected rather than taken with some default time.
        QTest::newRow("unreadable time") << 1 << "1,00457,1,2024-03-05,xx:yy" << false;
        QTest::newRow("too short") << 1 << "1,2,3,4,5" << false;
        // Format 4 is a user format. YedekSatiriAlinir takes no line in it, and yedekHatalari
        // expects the full restore to fail with an error for it.
        QTest::newRow("user format") << 4 << "1,00457,1,2024-03-05,08:30:15" << false;
    }

    void yedekFormatlari()
    {
        QFETCH(int, format);
        QFETCH(QString, satir);
        QFETCH(bool, alinir);
        YedekGeriYukleme istek;
        istek.format = format;
        istek.tumu = false;
        // The range covers only the 5th, from 00:00 to 23:59. The format 3 line carries no
        // seconds, and its 08:30 sits well inside that range.
        istek.baslangic = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        istek.bitis = QDateTime(QDate(2024, 3, 5), QTime(23, 59));
        QCOMPARE(YedekSatiriAlinir(satir, istek), alinir);
    }

    void yedekHatalari_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::newRow("no transfer file") << "yok";
        QTest::newRow("user format") << "format";
        QTest::newRow("unreadable backup") << "okunamaz";
        QTest::newRow("file held by the transfer program") << "kilitli";
        QTest::newRow("cancelled") << "iptal";
    }

    // Any failure appends nothing and leaves the backups as they were.
    void yedekHatalari()
    {
        QFETCH(QString, durum);
        QTemporaryDir d;
        const QString y1 = yol(d, QStringLiteral("a.txt"));
        const QByteArray yedek = "1,00457,1,2024-03-05,08:30:15\r\n";
        QVERIFY(dosyaYaz(y1, yedek));
        const QString hedef = yol(d, QStringLiteral("Hareketler.txt"));
        // Only in the "yok" case is the target never created. The check at the end then demands
        // that the failed restore did not create it either.
        if (durum != QLatin1String("yok"))
            QVERIFY(dosyaYaz(hedef, "x\r\n"));
        YedekGeriYukleme istek;
        istek.dosyalar = {y1};
        istek.hedef = hedef;
        // The wait is kept short so that the locked case fails quickly instead of waiting for the
        // held lock.
        istek.kilitBeklemeMs = 100;
        std::function<bool(int, int)> ilerleme;
        // When set, this second lock on the target is held for the whole restore call and released
        // only when the test function returns.
        std::unique_ptr<SharedFileLock> baskasi;
        if (durum == QLatin1String("format"))
            istek.format = 4;
        if (durum == QLatin1String("okunamaz"))
            istek.dosyalar << yol(d, QStringLiteral("olmayan.txt"));
        if (durum == QLatin1String("kilitli")) {
            baskasi = std::make_unique<SharedFileLock>(hedef);
            // The lock must be taken here; otherwise the locked case would not exercise a held
            // file at all.
            QVERIFY(baskasi->lock(0));
        }
        if (durum == QLatin1String("iptal"))
            ilerleme = [](int dosya, int) { return dosya == 0; };
        const YedekGeriYuklemeSonucu s = YedekleriGeriYukle(istek, ilerleme);
        // Every failure case must produce a message and take zero lines. The target either keeps
        // "x\r\n" or stays absent, and the backup stays byte-identical.
        QVERIFY(!s.hata.isEmpty());
        QCOMPARE(s.alinan, 0);
        if (durum != QLatin1String("yok"))
            QCOMPARE(dosyaOku(hedef), QByteArray("x\r\n"));
        else
            QVERIFY(!QFileInfo::exists(hedef));
        QCOMPARE(dosyaOku(y1), yedek);
    }

    void yedekKlasoruVeDosyalari()
    {
        QTemporaryDir d;
        const QString program = d.path();
        // Neither the setting's folder nor "Yedekler": the program folder.
        QCOMPARE(YedekKlasoruBelirle(yol(d, QStringLiteral("yok")), program), program);
        QVERIFY(QDir(program).mkdir(QStringLiteral("Yedekler")));
        // Once Yedekler exists under the program folder, a setting naming a missing folder falls
        // back to it, and so does an empty setting.
        QCOMPARE(YedekKlasoruBelirle(yol(d, QStringLiteral("yok")), program), yol(d, QStringLiteral("Yedekler")));
        QCOMPARE(YedekKlasoruBelirle(QString(), program), yol(d, QStringLiteral("Yedekler")));
        QVERIFY(QDir(program).mkdir(QStringLiteral("Diger")));
        // A setting that names an existing folder is used as given, ahead of Yedekler.
        QCOMPARE(YedekKlasoruBelirle(yol(d, QStringLiteral("Diger")), program), yol(d, QStringLiteral("Diger")));

        for (const char *ad : {"2024-03-05.txt", "2024-03-04.TXT", "notlar.log", "b.txt"})
            QVERIFY(dosyaYaz(yol(d, QStringLiteral("Diger/") + QLatin1String(ad)), "x"));
        // klasor.txt is a folder that matches *.txt. It must not be listed, so only files are
        // returned.
        QVERIFY(QDir(yol(d, QStringLiteral("Diger"))).mkdir(QStringLiteral("klasor.txt")));
        // The upper-case .TXT name is listed, so the pattern matches regardless of case. The
        // result is sorted by name.
        QCOMPARE(YedekDosyalari(yol(d, QStringLiteral("Diger")), QStringLiteral("*.txt")),
                 QStringList({"2024-03-04.TXT", "2024-03-05.txt", "b.txt"}));
        // Several patterns are separated by ';'. Here 2024* picks up both dated files and *.log
        // picks up notlar.log, while b.txt matches neither.
        QCOMPARE(YedekDosyalari(yol(d, QStringLiteral("Diger")), QStringLiteral("2024*;*.log")),
                 QStringList({"2024-03-04.TXT", "2024-03-05.txt", "notlar.log"}));
    }

    // ---- terminal filters -----------------------------------------------------------------

    void filtreTipiKaydedilir()
    {
        TransferCihazFiltreDeposu depo(m_db->db());
        QString hata;
        int tip = -1;
        // The kind is stored as DegerInt in the genel_ayarlar row whose Alan is
        // 'TransferCihazFiltreTip'; the query that follows reads it there directly.
        QVERIFY2(depo.FiltreTipiKaydet(3, &hata), qPrintable(hata));
        QVERIFY(depo.FiltreTipi(&tip, &hata));
        QCOMPARE(tip, 3);
        QCOMPARE(queryRows(m_db->db(),
                           QStringLiteral("select DegerInt from genel_ayarlar where Alan='TransferCihazFiltreTip'")),
                 QStringList({"3"}));
        // A database without the settings row gets one.
        QVERIFY(m_db->runSql(QStringLiteral("delete from genel_ayarlar where Alan='TransferCihazFiltreTip'")));
        // Reading with the row missing still succeeds and yields 0, so callers get kind 0 as the
        // default.
        QVERIFY(depo.FiltreTipi(&tip, &hata));
        QCOMPARE(tip, 0);
        QVERIFY2(depo.FiltreTipiKaydet(1, &hata), qPrintable(hata));
        QCOMPARE(queryRows(m_db->db(),
                           QStringLiteral("select DegerInt from genel_ayarlar where Alan='TransferCihazFiltreTip'")),
                 QStringList({"1"}));
    }

    // Group kinds 1 to 7 each read names from a different table and column. Kind 0 maps to no
    // table, as gruplar checks at its end.
    void gruplar_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<QString>("sutun");
        QTest::newRow("work groups") << 1 << "puantajgruplari"
                                     << "GrupAdi";
        QTest::newRow("companies") << 2 << "sirketler"
                                   << "Adi";
        QTest::newRow("departments") << 3 << "departmanlar"
                                     << "Adi";
        QTest::newRow("sections") << 4 << "bolumler"
                                  << "Adi";
        QTest::newRow("code list 1") << 5 << "digerkod1"
                                     << "Adi";
        QTest::newRow("code list 2") << 6 << "digerkod2"
                                     << "Adi";
        QTest::newRow("code list 3") << 7 << "digerkod3"
                                     << "Adi";
    }

    void gruplar()
    {
        QFETCH(int, tip);
        QFETCH(QString, tablo);
        QFETCH(QString, sutun);
        // The table is emptied so that exactly the two rows inserted below come back.
        QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(tablo)));
        // The rows are inserted with ID 7 before ID 3, yet Gruplar is expected to return ID 3
        // ("Üç") first and ID 7 ("Yedi") second.
        QVERIFY(
            m_db->runSql(QStringLiteral("insert into %1 (ID, %2) values (7, 'Yedi'), (3, 'Üç')").arg(tablo, sutun)));
        TransferCihazFiltreDeposu depo(m_db->db());
        QList<FiltreGrubu> l;
        QString hata;
        QVERIFY2(depo.Gruplar(tip, &l, &hata), qPrintable(hata));
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].ID, 3);
        QCOMPARE(l[0].Adi, QStringLiteral("Üç"));
        QCOMPARE(l[1].Adi, QStringLiteral("Yedi"));
        // Kind 0 succeeds with an empty list instead of failing.
        QVERIFY(depo.Gruplar(0, &l, &hata));
        QVERIFY(l.isEmpty());
    }

    // Focusing a group that has never been focused makes one row per terminal, none allowed;
    // a second focus changes nothing and another kind or group is left alone.
    void grubuTamamlaYeniGrup()
    {
        // One existing row shares the target's group ID but not its kind, and the other shares the
        // kind but not the group. GrubuTamamla must match both kind and group, so neither row may
        // be touched.
        QVERIFY(
            m_db->runSql(QStringLiteral("insert into transfer_cihaz_filtre (GrupTip, GrupID, CihazNo, Aktar) values "
                                        "(2, 4, 1, 1), (1, 5, 2, 1)")));
        TransferCihazFiltreDeposu depo(m_db->db());
        QString hata;
        QVERIFY2(depo.GrubuTamamla(1, 4, &hata), qPrintable(hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:0", "2:0", "5:0"}));
        QVERIFY(depo.GrubuTamamla(1, 4, &hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:0", "2:0", "5:0"}));
        QCOMPARE(filtreler(2, 4), QStringList({"1:1"}));
        QCOMPARE(filtreler(1, 5), QStringList({"2:1"}));

        QList<CihazFiltreSatiri> s;
        // Satirlar joins each row to its terminal name, in CihazNo order: s[0] is terminal 1 and
        // s[2] is terminal 5.
        QVERIFY(depo.Satirlar(1, 4, &s, &hata));
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].CihazNo, 1);
        QCOMPARE(s[0].CihazAdi, QStringLiteral("Ana Kapı"));
        QCOMPARE(s[2].CihazAdi, QStringLiteral("Yemekhane"));
        QVERIFY(!s[1].Aktar);
    }

    // Two rows of one group and terminal are reduced to the oldest; a new terminal gets its row.
    void grubuTamamlaFazlaSatir()
    {
        // Rows 10 to 12 are three rows for terminal 2 with differing Aktar values, and row 13 is
        // terminal 1's only row.
        QVERIFY(m_db->runSql(
            QStringLiteral("insert into transfer_cihaz_filtre (id, GrupTip, GrupID, CihazNo, Aktar) values "
                           "(10, 3, 8, 2, 1), (11, 3, 8, 2, 0), (12, 3, 8, 2, 0), (13, 3, 8, 1, 1)")));
        TransferCihazFiltreDeposu depo(m_db->db());
        QString hata;
        QVERIFY2(depo.GrubuTamamla(3, 8, &hata), qPrintable(hata));
        // The id<14 filter leaves out the row added for terminal 5. Rows 11 and 12 are deleted,
        // row 10 keeps its Aktar of 1, and row 13 is untouched.
        QCOMPARE(queryRows(
                     m_db->db(),
                     QStringLiteral("select id, CihazNo, Aktar from transfer_cihaz_filtre where GrupTip=3 and GrupID=8 "
                                    "and id<14 order by id"),
                     QStringLiteral(":")),
                 QStringList({"10:2:1", "13:1:1"}));
        // Terminal 5 had no row and gets one with Aktar 0; the surviving duplicate keeps terminal
        // 2 at 1.
        QCOMPARE(filtreler(3, 8), QStringList({"1:1", "2:1", "5:0"}));
    }

    void aktarYazilir()
    {
        TransferCihazFiltreDeposu depo(m_db->db());
        QString hata;
        QVERIFY(depo.GrubuTamamla(1, 4, &hata));
        QList<CihazFiltreSatiri> s;
        QVERIFY(depo.Satirlar(1, 4, &s, &hata));
        // Rows come back in CihazNo order, so s[1] is terminal 2; only its Aktar changes.
        QVERIFY(depo.AktarYaz(s[1].id, true, &hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:0", "2:1", "5:0"}));
        const QList<qint64> idler = {s[0].id, s[1].id, s[2].id};
        // Ters flips each listed row, turning 1:0, 2:1, 5:0 into 1:1, 2:0, 5:1.
        QVERIFY(depo.AktarTopluYaz(idler, TransferCihazFiltreDeposu::Toplu::Ters, &hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:1", "2:0", "5:1"}));
        // Sec sets every listed row to 1, whatever its current value.
        QVERIFY(depo.AktarTopluYaz(idler, TransferCihazFiltreDeposu::Toplu::Sec, &hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:1", "2:1", "5:1"}));
        // Kaldir clears only the listed row, terminal 1; the other two keep 1.
        QVERIFY(depo.AktarTopluYaz({s[0].id}, TransferCihazFiltreDeposu::Toplu::Kaldir, &hata));
        QCOMPARE(filtreler(1, 4), QStringList({"1:0", "2:1", "5:1"}));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTransferAyarDepolari)
#include "tst_transferayardepolari.moc"
