/*
 * Checks the transfer program's settings readers against ini files written into temporary folders.
 * It covers automatic-mode detection from the ini switch and the command-line words, and the
 * OtoParametre switch in cihazlar.ini. It covers the database connection chosen between the
 * program's own Ayarlar.ini and the parent folder's, and the personnel-data connection laid over a
 * base connection. It also covers the data-module and window keys and the resolution of a movement
 * file path. Each data-driven test writes only the files its row gives content for, so a null
 * content column means the file does not exist.
 */
#include "platform/ini/IniFile.h"
#include "transfer/Ayarlar.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

namespace {
// Creates the parent folders first so the file can sit in a subfolder such as Rosterlink, then
// truncates any earlier content and writes the text as UTF-8. A failed open makes QVERIFY return
// from this helper only, with the failure recorded for the running test.
void yaz(const QString &yol, const QString &icerik)
{
    QDir().mkpath(QFileInfo(yol).path());
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(icerik.toUtf8());
}
} // namespace

class TestAyarlar : public QObject
{
    Q_OBJECT
private slots:
    // Rows cover where the automatic word may appear and how it must be written. The list on holds
    // nine filler words, so on plus one word puts oto tenth and on plus two puts it eleventh,
    // which no longer counts. Case is ignored, but the word must stand whole, optionally with a
    // leading slash; a dash, a suffix or a blank around it gives manual mode.
    void otomatikMod_data()
    {
        QTest::addColumn<bool>("iniAnahtari");
        QTest::addColumn<QStringList>("parametreler");
        QTest::addColumn<bool>("beklenen");
        QStringList on;
        // Nine filler parameters, p1 to p9, used only to push oto to the tenth or eleventh place.
        for (int i = 1; i <= 9; ++i)
            on << QStringLiteral("p%1").arg(i);
        QTest::newRow("no arguments") << false << QStringList{} << false;
        QTest::newRow("ini switch alone") << true << QStringList{} << true;
        QTest::newRow("/OTO third") << false << QStringList{"a", "b", "/OTO"} << true;
        QTest::newRow("oto") << false << QStringList{"oto"} << true;
        QTest::newRow("Oto mixed case") << false << QStringList{"Oto"} << true;
        QTest::newRow("oto tenth") << false << (on + QStringList{"oto"}) << true;
        QTest::newRow("oto eleventh is manual") << false << (on + QStringList{"x", "oto"}) << false;
        QTest::newRow("/otox is manual") << false << QStringList{"/otox"} << false;
        QTest::newRow("-oto is manual") << false << QStringList{"-oto"} << false;
        QTest::newRow("blank around is manual") << false << QStringList{" oto"} << false;
    }
    // The ini switch alone turns automatic mode on; without it, the parameter list decides.
    void otomatikMod()
    {
        QFETCH(bool, iniAnahtari);
        QFETCH(QStringList, parametreler);
        QFETCH(bool, beklenen);
        QCOMPARE(OtomatikModMu(iniAnahtari, parametreler), beklenen);
    }

    // The section and key names match regardless of case, and CRLF line ends are read. Only the
    // value 1 is shown turning the switch on; 0, a non-numeric value and a missing file all count
    // as off.
    void otoParametre_data()
    {
        QTest::addColumn<QString>("icerik"); // null: no cihazlar.ini
        QTest::addColumn<bool>("beklenen");
        QTest::newRow("no file") << QString() << false;
        QTest::newRow("on, other case") << "[AYARLAR]\r\notoparametre=1\r\n" << true;
        QTest::newRow("off") << "[ayarlar]\nOtoParametre=0\n" << false;
        QTest::newRow("not a number") << "[ayarlar]\nOtoParametre=evet\n" << false;
    }
    void otoParametre()
    {
        QFETCH(QString, icerik);
        QFETCH(bool, beklenen);
        QTemporaryDir dir;
        if (!icerik.isNull())
            yaz(dir.filePath("cihazlar.ini"), icerik);
        // The reader is given the folder with a trailing slash and looks for cihazlar.ini inside
        // it.
        QCOMPARE(OtoParametreOku(dir.path() + '/'), beklenen);
    }

    // The own file is used only when its Database section names a real database rather than the
    // **** placeholder; otherwise the parent's Database section supplies every field. Keys missing
    // from whichever file is chosen fall back to the built-in values in yerlesik, never to the
    // other file. The time-out comes from ZamanAsimi. A port that is not a number, or a negative
    // time-out, keeps its built-in value.
    void baglantiAyarlari_data()
    {
        QTest::addColumn<QString>("kendi");        // Rosterlink/Ayarlar.ini, null: none
        QTest::addColumn<QString>("ust");          // the main program's Ayarlar.ini, null: none
        QTest::addColumn<QStringList>("beklenen"); // host, database, user, password, port, time-out

        // The built-in connection: host, database, user, password, port and the statement time-out
        // in seconds.
        const QStringList yerlesik{"localhost", "personel", "root", "846", "3306", "60"};
        const QString ustDolu =
            "[Database]\nHostName=db.firma\nDatabase=anaveri\nUserName=pdks\nPassWord=ana-sifre\nPort=3307\n";
        QTest::newRow("no files") << QString() << QString() << yerlesik;
        QTest::newRow("own unset, parent set")
            << "[Database]\nHostname=kendi\nDatabase=****\nPort=1\n"
            << ustDolu << QStringList{"db.firma", "anaveri", "pdks", "ana-sifre", "3307", "60"};
        QTest::newRow("own without section, parent set")
            << "[Ayarlar]\notoaktar=5\n"
            << ustDolu << QStringList{"db.firma", "anaveri", "pdks", "ana-sifre", "3307", "60"};
        QTest::newRow("own set wins, its missing keys built-in")
            << "[database]\ndatabase=kendiveri\n"
            << ustDolu << QStringList{"localhost", "kendiveri", "root", "846", "3306", "60"};
        // Neither file names a database, so even their Hostname values are ignored and every
        // built-in value applies.
        QTest::newRow("database key missing in both") << "[Database]\nHostname=a\n"
                                                      << "[Database]\nHostname=b\n"
                                                      << yerlesik;
        QTest::newRow("bad port number") << "[Database]\nDatabase=d\nPort=33o6\n"
                                         << QString() << QStringList{"localhost", "d", "root", "846", "3306", "60"};
        QTest::newRow("statement time-out") << "[Database]\nDatabase=d\nZamanAsimi=5\n"
                                            << QString() << QStringList{"localhost", "d", "root", "846", "3306", "5"};
        QTest::newRow("negative time-out") << "[Database]\nDatabase=d\nZamanAsimi=-5\n"
                                           << QString() << QStringList{"localhost", "d", "root", "846", "3306", "60"};
    }
    // The program folder is the Rosterlink subfolder, so the parent Ayarlar.ini sits one level
    // above it in the temporary folder.
    void baglantiAyarlari()
    {
        QFETCH(QString, kendi);
        QFETCH(QString, ust);
        QFETCH(QStringList, beklenen);
        QTemporaryDir dir;
        const QString program = dir.filePath("Rosterlink") + '/';
        QDir().mkpath(program);
        if (!kendi.isNull())
            yaz(program + "Ayarlar.ini", kendi);
        if (!ust.isNull())
            yaz(dir.filePath("Ayarlar.ini"), ust);
        // Port and time-out are turned into text so that all six values fit one list comparison.
        const DbSettings s = BaglantiAyarlari(program);
        QCOMPARE((QStringList{s.host, s.database, s.user, s.password, QString::number(s.port),
                              QString::number(s.timeoutSeconds)}),
                 beklenen);
    }

    // The reader starts from the base connection b, and the PersonelData section overrides it
    // field by field. A missing section, a port of -1, and empty or blank values keep the base
    // values and the default table and columns. Values that are given are trimmed.
    void personelVerisi_data()
    {
        QTest::addColumn<QString>("icerik");
        QTest::addColumn<QStringList>("beklenen"); // host, db, user, password, port, table, person column, card column
        const QStringList baglanti{"h", "veri", "kul", "sif", "3310", "Personel", "KartNo", "KartNo2"};
        // An empty file is written, so the file exists but holds no section.
        QTest::newRow("no section") << "" << baglanti;
        QTest::newRow("port -1 and empty table")
            << "[PersonelData]\nPort=-1\nTablo=\n" << baglanti;
        QTest::newRow("blank values take defaults")
            << "[PersonelData]\nHostname=   \nKartNoAlan=\n" << baglanti;
        QTest::newRow("own values, trimmed")
            << "[personeldata]\nHostname= ik.firma \nDatabase=ik\nUserName=u\nPassword=p\nPort=3399\nTablo=calisan\n"
               "PersonelNoAlan=SicilNo\nKartNoAlan=Kart\n"
            << QStringList{"ik.firma", "ik", "u", "p", "3399", "calisan", "SicilNo", "Kart"};
    }
    void personelVerisi()
    {
        QFETCH(QString, icerik);
        QFETCH(QStringList, beklenen);
        QTemporaryDir dir;
        yaz(dir.filePath("Ayarlar.ini"), icerik);
        // Only the five connection fields are set. Any other DbSettings fields keep their own
        // defaults and are not compared.
        DbSettings b;
        b.host = "h";
        b.database = "veri";
        b.user = "kul";
        b.password = "sif";
        b.port = 3310;
        const tPersonelData p = PersonelVeriAyarlariniOku(dir.filePath("Ayarlar.ini"), b);
        QCOMPARE((QStringList{p.Hostname, p.Database, p.UserName, p.Password, QString::number(p.Port), p.Tablo,
                              p.PersonelNoAlan, p.KartNoAlan}),
                 beklenen);
    }

    // Both readers fill the same Ayarlar object, first from a file that does not exist, which must
    // yield every built-in value, and then from a written file.
    void veriModuluAnahtarlari()
    {
        QTemporaryDir dir;
        Ayarlar a;
        // No file: every built-in value.
        VeriModuluAyarlariniOku(IniFile(dir.filePath("yok.ini")), a);
        PencereAyarlariniOku(IniFile(dir.filePath("yok.ini")), a);
        QCOMPARE(a.TabloKayit, true);
        QCOMPARE(a.Dosya, QString("Hareketler.txt"));
        QCOMPARE(a.GirisSTR, QString("1"));
        QCOMPARE(a.CikisSTR, QString("0"));
        QCOMPARE(a.otoaktar, 0);
        QCOMPARE(a.silkontrol, true);
        QCOMPARE(a.TabloKayitKutusu, 1);
        QCOMPARE(a.MaxSQLSatir, 100);
        QCOMPARE(a.MaxSQLKayit, 1000);
        QCOMPARE(a.QBProje, 0);

        // Dosya is blank, Dosya2 is padded, GirisSTR is longer than five characters, and there is
        // no TabloKayitKutusu key. The checks below show the blank falling back, the trimming, the
        // truncation and the box following TabloKayit.
        yaz(dir.filePath("Ayarlar.ini"),
            "[Ayarlar]\nTabloKayit=0\nDosya=   \nDosya2= ikinci.txt \nGirisSTR=GIRIS12\nCikisSTR=C\notoaktar=5\n"
            "silkontrol=0\nMaxSQLSatir=250\nSilmeyeZorla=1\nQBProje=1\n");
        const IniFile ini(dir.filePath("Ayarlar.ini"));
        VeriModuluAyarlariniOku(ini, a);
        PencereAyarlariniOku(ini, a);
        QCOMPARE(a.TabloKayit, false);
        // With no TabloKayitKutusu key in the file, the box value 0 follows TabloKayit=0.
        QCOMPARE(a.TabloKayitKutusu, 0);
        QCOMPARE(a.Dosya, QString("Hareketler.txt")); // blank means the default file
        QCOMPARE(a.Dosya2, QString("ikinci.txt"));
        QCOMPARE(a.GirisSTR, QString("GIRIS")); // first five characters
        QCOMPARE(a.CikisSTR, QString("C"));
        QCOMPARE(a.otoaktar, 5);
        QCOMPARE(a.silkontrol, false);
        QCOMPARE(a.MaxSQLSatir, 250);
        QCOMPARE(a.SilmeyeZorla, true);
        QCOMPARE(a.QBProje, 1);
    }

    // Relative names have backslashes turned into slashes and are put under the program folder, so
    // Aktar\\h.txt becomes /pdks/Rosterlink/Aktar/h.txt. A path with a drive letter is kept
    // exactly as written, backslashes included, and a path rooted at / is kept as it is.
    void dosyaYolu_data()
    {
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("relative") << "Hareketler.txt" << "/pdks/Rosterlink/Hareketler.txt";
        QTest::newRow("sub-folder") << "Aktar\\h.txt" << "/pdks/Rosterlink/Aktar/h.txt";
        QTest::newRow("drive path as written") << "C:\\pdks\\h.txt" << "C:\\pdks\\h.txt";
        QTest::newRow("rooted") << "/var/pdks/h.txt" << "/var/pdks/h.txt";
    }
    void dosyaYolu()
    {
        QFETCH(QString, dosya);
        QFETCH(QString, beklenen);
        QCOMPARE(DosyaYolu(dosya, "/pdks/Rosterlink/"), beklenen);
    }
};

// No window is shown here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAyarlar)
#include "tst_ayarlar.moc"
