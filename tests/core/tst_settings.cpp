/*
 * Checks the settings loader ProgramAyarlariOku against a temporary program folder. It covers the
 * value each field gets, the keys it writes back into Ayarlar.ini, and the bytes it must leave
 * alone. Before each case, init empties the folder and points ProgramFolder and the current folder
 * at it, so no file from one row reaches the next. Table rows name a field by string and read it
 * through alan, or compare whole files with expected byte arrays. The helpers YedekKlasoruBul,
 * AyarYolu, BaslikOku and AnaFormAnahtarlariHesapla are tested from the same folder.
 */
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "tests/support/Dosya.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// A field of the settings state by its name, so that tables can name what they check.
QVariant alan(const ProgramAyarlariVeri &a, const QString &ad)
{
    // The table is built on the first call and shared by later ones. Each lambda copies one field
    // of the given settings into a QVariant, so a row's expected value must be built with the same
    // kind of value as the field.
    static const QHash<QString, std::function<QVariant(const ProgramAyarlariVeri &)>> alanlar = {
        {"TransferCihazTip", [](auto &a) { return QVariant(a.TransferCihazTip); }},
        {"AktarimProgrami", [](auto &a) { return QVariant(a.AktarimProgrami); }},
        {"AktarimDosyasi", [](auto &a) { return QVariant(a.AktarimDosyasi); }},
        {"AktarimDosyasi2", [](auto &a) { return QVariant(a.AktarimDosyasi2); }},
        {"AktarimYedekKlasoru", [](auto &a) { return QVariant(a.AktarimYedekKlasoru); }},
        {"YedekKlasorFiltre", [](auto &a) { return QVariant(a.YedekKlasorFiltre); }},
        {"GirisSTR", [](auto &a) { return QVariant(a.GirisSTR); }},
        {"CikisSTR", [](auto &a) { return QVariant(a.CikisSTR); }},
        {"GirisKodu", [](auto &a) { return QVariant(a.GirisKodu); }},
        {"CikisKodu", [](auto &a) { return QVariant(a.CikisKodu); }},
        {"AktarimFormat", [](auto &a) { return QVariant(a.AktarimFormat); }},
        {"Cikislar", [](auto &a) { return QVariant(a.Cikislar); }},
        {"TabloKayit", [](auto &a) { return QVariant(a.TabloKayit); }},
        {"KartNoUzunluk", [](auto &a) { return QVariant(a.KartNoUzunluk); }},
        {"AktarimdanSonraSil", [](auto &a) { return QVariant(a.AktarimdanSonraSil); }},
        {"FaceDurumTip", [](auto &a) { return QVariant(a.FaceDurumTip); }},
        {"TransferTabloDataBase", [](auto &a) { return QVariant(a.TransferTabloDataBase); }},
        {"FB", [](auto &a) { return QVariant(a.FB); }},
        {"YemekHane", [](auto &a) { return QVariant(a.YemekHane); }},
        {"VeriTransferi", [](auto &a) { return QVariant(a.VeriTransferi); }},
        {"YemekhaneTetikTipi", [](auto &a) { return QVariant(a.YemekhaneTetikTipi); }},
        {"AccessKontrol", [](auto &a) { return QVariant(a.AccessKontrol); }},
        {"AccessGrupTipi", [](auto &a) { return QVariant(a.AccessGrupTipi); }},
        {"DolulukKontrol", [](auto &a) { return QVariant(a.DolulukKontrol); }},
        {"AccessTetikTipi", [](auto &a) { return QVariant(a.AccessTetikTipi); }},
        {"OrvanGoster", [](auto &a) { return QVariant(a.OrvanGoster); }},
        {"IstenAyrilanlariGizle", [](auto &a) { return QVariant(a.IstenAyrilanlariGizle); }},
        {"YillikizinHesapla", [](auto &a) { return QVariant(a.YillikizinHesapla); }},
        {"ParmakiziKayit", [](auto &a) { return QVariant(a.ParmakiziKayit); }},
        {"HareketRaporAdi", [](auto &a) { return QVariant(a.HareketRaporAdi); }},
        {"SMSModulu", [](auto &a) { return QVariant(a.SMSModulu); }},
        {"TopluHareketDegistir", [](auto &a) { return QVariant(a.TopluHareketDegistir); }},
        {"Dil", [](auto &a) { return QVariant(a.Dil); }},
        {"Gorunum", [](auto &a) { return QVariant(a.Gorunum); }},
        {"FormEkGenislik", [](auto &a) { return QVariant(a.FormEkGenislik); }},
        {"FormEkYukesklik", [](auto &a) { return QVariant(a.FormEkYukesklik); }},
        {"FormlariBuyut", [](auto &a) { return QVariant(a.FormlariBuyut); }},
    };
    // A name missing from the table gives a marker text instead of a field value, so a misspelled
    // field in a data row fails and the failure message shows the bad name.
    const auto it = alanlar.find(ad);
    return it == alanlar.end() ? QVariant(QStringLiteral("<unknown field %1>").arg(ad)) : it.value()(a);
}

// The keys that a start on an empty folder writes, in their order (the backup folder aside).
QStringList yazilanSatirlar(const QString &yedekKlasoru)
{
    // The tests expect exactly these fourteen keys and no others. Fields such as GirisKodu, FB or
    // AktarimDosyasi2 get defaults in memory but are never written. Booleans are written as 1 or
    // 0.
    return {"TransferCihazTip=2",
            "AktarimProgrami=",
            "AktarimDosyasi=",
            "AktarimYedekKlasoru=" + yedekKlasoru,
            "YedekKlasorFiltre=*.txt",
            "GirisSTR=1",
            "CikisSTR=0",
            "AktarimFormat=1",
            "TabloKayit=1",
            "KartNoUzunluk=6",
            "AktarimdanSonraSil=1",
            "FaceDurumTip=1",
            "TransferTabloDataBase=",
            "ParmakiziKayit=0"};
}

} // namespace

// QTemporaryDir creates one folder for the whole run and removes it when the test object is
// destroyed; init clears its contents before each case.
class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The trailing slash lets expected paths be built by plain concatenation, as in klasor() +
    // "Yedekler", and it is the form passed to ProgramAyarlariOku.
    QString klasor() const { return m_dir.path() + QLatin1Char('/'); }
    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }

    void yaz(const QString &yol, const QByteArray &icerik) { QVERIFY(dosyaYaz(yol, icerik)); }
    QByteArray oku(const QString &yol) { return dosyaOku(yol); }
    // Splits the file into lines whatever its line ends. CRLF becomes LF first, and the empty
    // piece after a final newline is dropped. For example, "[Ayarlar]\r\nX=1\r\n" gives
    // {"[Ayarlar]", "X=1"}.
    QStringList satirlar(const QString &yol)
    {
        QString metin = QString::fromUtf8(oku(yol));
        metin.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QStringList out = metin.split(QLatin1Char('\n'));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

private slots:
    void init()
    {
        // Each case starts in an empty program folder, with a working folder that has no backups.
        QDir(m_dir.path()).removeRecursively();
        // removeRecursively deletes the folder itself too, so it is made again before it is made
        // current.
        QDir().mkpath(m_dir.path());
        // Both the current folder and ProgramFolder point at the temporary folder. yedekKlasoruBul
        // and ayarYolu later move the current folder elsewhere on purpose, to show it plays no
        // part.
        QDir::setCurrent(m_dir.path());
        ProgramFolder::setPath(m_dir.path());
    }

    // One row per field in alan's table, giving the value loaded when there is no Ayarlar.ini.
    // Text fields such as GirisSTR hold "1", while their number fields such as GirisKodu hold 1.
    void defaultsOnEmptyFolder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // No transfer file is set, so the expected backup folder is Yedekler directly under the
        // program folder, whether or not it exists.
        const QString yedek = klasor() + "Yedekler";
        QTest::newRow("TransferCihazTip") << "TransferCihazTip" << QVariant(2);
        QTest::newRow("AktarimProgrami") << "AktarimProgrami" << QVariant(QString());
        QTest::newRow("AktarimDosyasi") << "AktarimDosyasi" << QVariant(QString());
        QTest::newRow("AktarimDosyasi2") << "AktarimDosyasi2" << QVariant(QString());
        QTest::newRow("AktarimYedekKlasoru") << "AktarimYedekKlasoru" << QVariant(yedek);
        QTest::newRow("YedekKlasorFiltre") << "YedekKlasorFiltre" << QVariant(QString("*.txt"));
        QTest::newRow("GirisSTR") << "GirisSTR" << QVariant(QString("1"));
        QTest::newRow("CikisSTR") << "CikisSTR" << QVariant(QString("0"));
        QTest::newRow("GirisKodu") << "GirisKodu" << QVariant(1);
        QTest::newRow("CikisKodu") << "CikisKodu" << QVariant(0);
        QTest::newRow("AktarimFormat") << "AktarimFormat" << QVariant(1);
        QTest::newRow("Cikislar") << "Cikislar" << QVariant(QString());
        QTest::newRow("TabloKayit") << "TabloKayit" << QVariant(true);
        QTest::newRow("KartNoUzunluk") << "KartNoUzunluk" << QVariant(6);
        QTest::newRow("AktarimdanSonraSil") << "AktarimdanSonraSil" << QVariant(true);
        QTest::newRow("FaceDurumTip") << "FaceDurumTip" << QVariant(1);
        QTest::newRow("TransferTabloDataBase") << "TransferTabloDataBase" << QVariant(QString());
        QTest::newRow("FB") << "FB" << QVariant(0);
        QTest::newRow("YemekHane") << "YemekHane" << QVariant(false);
        QTest::newRow("VeriTransferi") << "VeriTransferi" << QVariant(0);
        QTest::newRow("YemekhaneTetikTipi") << "YemekhaneTetikTipi" << QVariant(1);
        QTest::newRow("AccessKontrol") << "AccessKontrol" << QVariant(false);
        QTest::newRow("AccessGrupTipi") << "AccessGrupTipi" << QVariant(3);
        QTest::newRow("DolulukKontrol") << "DolulukKontrol" << QVariant(false);
        QTest::newRow("AccessTetikTipi") << "AccessTetikTipi" << QVariant(1);
        QTest::newRow("OrvanGoster") << "OrvanGoster" << QVariant(true);
        QTest::newRow("IstenAyrilanlariGizle") << "IstenAyrilanlariGizle" << QVariant(false);
        QTest::newRow("YillikizinHesapla") << "YillikizinHesapla" << QVariant(false);
        QTest::newRow("ParmakiziKayit") << "ParmakiziKayit" << QVariant(0);
        QTest::newRow("HareketRaporAdi") << "HareketRaporAdi" << QVariant(QString());
        QTest::newRow("SMSModulu") << "SMSModulu" << QVariant(false);
        QTest::newRow("TopluHareketDegistir") << "TopluHareketDegistir" << QVariant(false);
        QTest::newRow("Dil") << "Dil" << QVariant(QString());
        QTest::newRow("Gorunum") << "Gorunum" << QVariant(-1);
        QTest::newRow("FormEkGenislik") << "FormEkGenislik" << QVariant(8);
        QTest::newRow("FormEkYukesklik") << "FormEkYukesklik" << QVariant(4);
        QTest::newRow("FormlariBuyut") << "FormlariBuyut" << QVariant(true);
    }
    void defaultsOnEmptyFolder()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // Each row loads everything again from an empty folder. The load also writes Ayarlar.ini,
        // which init removes before the next row.
        const ProgramAyarlariVeri a = ProgramAyarlariOku(klasor());
        QCOMPARE(alan(a, field), expected);
        // Checked on every row: ProgramKlasoru is the folder passed in, trailing slash included.
        QCOMPARE(a.ProgramKlasoru, klasor());
    }

    // A new Ayarlar.ini holds exactly the written-back keys, in the start-up order; the other
    // files are neither created nor touched, and a second start writes nothing.
    void writeBackOnEmptyFolder()
    {
        // The returned settings are discarded; only the file written as a side effect is checked.
        ProgramAyarlariOku(klasor());
        QCOMPARE(satirlar(ayarlar()), QStringList{"[Ayarlar]"} + yazilanSatirlar(klasor() + "Yedekler"));
        // Loading the settings must not create OtoMail.ini under Dosyalar, even though the SMS
        // flag is read from it.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("Dosyalar/OtoMail.ini")));

        const QByteArray ilk = oku(ayarlar());
        QVERIFY(ilk.contains("TabloKayit=1\r\n")); // booleans as 1/0, Windows line ends for a new file
        // On the second load every written-back key is already present, so the file must stay the
        // same byte for byte, line ends included.
        ProgramAyarlariOku(klasor());
        QCOMPARE(oku(ayarlar()), ilk);
    }

    // Each row gives the file before a load and the exact bytes expected after it. Keys already
    // present keep their text, position and spacing, whatever their values.
    void writeBackOnPartialFile_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QByteArray>("beklenen");
        const QByteArray yedek = (klasor() + "Yedekler").toUtf8();
        // GirisSTR and KartNoUzunluk are present and are not repeated. The other twelve
        // written-back keys follow in start-up order, using the file's CRLF ends. FB is not a
        // written-back key, so it adds nothing.
        QTest::newRow("missing keys appended after the present ones, in order")
            << QByteArray("[Ayarlar]\r\nGirisSTR=5\r\nFB=1\r\nKartNoUzunluk=8\r\n")
            << QByteArray("[Ayarlar]\r\nGirisSTR=5\r\nFB=1\r\nKartNoUzunluk=8\r\nTransferCihazTip=2\r\n"
                          "AktarimProgrami=\r\nAktarimDosyasi=\r\nAktarimYedekKlasoru=" +
                          yedek +
                          "\r\nYedekKlasorFiltre=*.txt\r\nCikisSTR=0\r\nAktarimFormat=1\r\nTabloKayit=1\r\n"
                          "AktarimdanSonraSil=1\r\nFaceDurumTip=1\r\nTransferTabloDataBase=\r\nParmakiziKayit=0\r\n");
        // All thirteen other written-back keys are present under some spelling, so only
        // ParmakiziKayit is added, in the program's spelling and with the file's LF ends. Values
        // such as "A" and the spaces round "=" stay untouched.
        QTest::newRow("keys in other cases count as present; section of another case is used")
            << QByteArray("[ayarlar]\ntransfercihaztip = 0\nAKTARIMPROGRAMI=/opt/link\naktarimdosyasi=\n"
                          "aktarimyedekklasoru=/yedek\nyedekklasorfiltre=*.dat\ngirisstr=A\ncikisstr=B\n"
                          "aktarimformat=2\ntablokayit=0\nkartnouzunluk=10\naktarimdansonrasil=0\n"
                          "facedurumtip=2\ntransfertablodatabase=x\n")
            << QByteArray("[ayarlar]\ntransfercihaztip = 0\nAKTARIMPROGRAMI=/opt/link\naktarimdosyasi=\n"
                          "aktarimyedekklasoru=/yedek\nyedekklasorfiltre=*.dat\ngirisstr=A\ncikisstr=B\n"
                          "aktarimformat=2\ntablokayit=0\nkartnouzunluk=10\naktarimdansonrasil=0\n"
                          "facedurumtip=2\ntransfertablodatabase=x\nParmakiziKayit=0\n");
        // FaceDurumTip and ParmakiziKayit go after the section's last key and before the blank
        // line that parts it from [Yemekhane]. [Database] above stays unchanged.
        QTest::newRow("written into the section, before its blank line, other sections untouched")
            << QByteArray("[Database]\nHostName=db\n\n[Ayarlar]\nTransferCihazTip=0\nAktarimProgrami=p\n"
                          "AktarimDosyasi=d\nAktarimYedekKlasoru=y\nYedekKlasorFiltre=f\nGirisSTR=1\nCikisSTR=0\n"
                          "AktarimFormat=1\nTabloKayit=1\nKartNoUzunluk=6\nAktarimdanSonraSil=1\n"
                          "TransferTabloDataBase=\n\n[Yemekhane]\nYemekHane=1\n")
            << QByteArray("[Database]\nHostName=db\n\n[Ayarlar]\nTransferCihazTip=0\nAktarimProgrami=p\n"
                          "AktarimDosyasi=d\nAktarimYedekKlasoru=y\nYedekKlasorFiltre=f\nGirisSTR=1\nCikisSTR=0\n"
                          "AktarimFormat=1\nTabloKayit=1\nKartNoUzunluk=6\nAktarimdanSonraSil=1\n"
                          "TransferTabloDataBase=\nFaceDurumTip=1\nParmakiziKayit=0\n\n[Yemekhane]\nYemekHane=1\n");
        // With no [Ayarlar] section at all, a new one is appended after the last line. It uses LF
        // like the rest of the file, not the CRLF of a new file.
        QTest::newRow("no section Ayarlar yet: appended at the end")
            << QByteArray("[Database]\nHostName=db\n")
            << QByteArray("[Database]\nHostName=db\n[Ayarlar]\nTransferCihazTip=2\nAktarimProgrami=\n"
                          "AktarimDosyasi=\nAktarimYedekKlasoru=" +
                          yedek +
                          "\nYedekKlasorFiltre=*.txt\nGirisSTR=1\nCikisSTR=0\nAktarimFormat=1\nTabloKayit=1\n"
                          "KartNoUzunluk=6\nAktarimdanSonraSil=1\nFaceDurumTip=1\nTransferTabloDataBase=\n"
                          "ParmakiziKayit=0\n");
    }
    void writeBackOnPartialFile()
    {
        QFETCH(QByteArray, icerik);
        QFETCH(QByteArray, beklenen);
        // The comparison is on raw bytes, so line ends and spacing count as much as keys.
        yaz(ayarlar(), icerik);
        ProgramAyarlariOku(klasor());
        QCOMPARE(oku(ayarlar()), beklenen);
    }

    // Keys in other cases, spaces, unknown keys, comments, quotes and bad numbers: each value
    // as a user of such a file would expect.
    void untidyFileValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // Each row checks one line of untidyFile. Here "  transfercihaztip  =  0  " is found
        // despite case and padding.
        QTest::newRow("key in lower case, spaces") << "TransferCihazTip" << QVariant(0);
        QTest::newRow("key in upper case") << "AktarimDosyasi" << QVariant(QString("/veri/Aktarım Dosyası/giriş.txt"));
        // "GİRİŞKODU12345" keeps its first ten characters. The cut counts characters, not UTF-8
        // bytes: the dotted capitals take two bytes each, yet the result is "GİRİŞKODU1".
        QTest::newRow("entry code cut to 10 characters") << "GirisSTR" << QVariant(QString("GİRİŞKODU1"));
        // GirisKodu is the number of the cut text. "GİRİŞKODU1" is not a number, so it falls back
        // to 1.
        QTest::newRow("entry code not a number gives 1") << "GirisKodu" << QVariant(1);
        QTest::newRow("exit code text") << "CikisSTR" << QVariant(QString("2"));
        QTest::newRow("exit code number") << "CikisKodu" << QVariant(2);
        // "abc" is not a number, so AktarimFormat keeps its default of 1.
        QTest::newRow("letters for a number") << "AktarimFormat" << QVariant(1);
        // "8x" is rejected as a whole rather than read as 8, which leaves the default 6.
        QTest::newRow("number with trailing letters") << "KartNoUzunluk" << QVariant(6);
        QTest::newRow("boolean 0 read") << "TabloKayit" << QVariant(false);
        QTest::newRow("boolean not a number gives the default") << "AktarimdanSonraSil" << QVariant(true);
        // "FB = 1 ; mavi" is not taken as 1: FB stays at its default 0.
        QTest::newRow("number with an inline comment") << "FB" << QVariant(0);
        // A line starting with a semicolon is a comment, so the key is absent and the default
        // false holds.
        QTest::newRow("commented-out key is missing") << "YillikizinHesapla" << QVariant(false);
        // The surrounding double quotes are removed from the text.
        QTest::newRow("quoted text") << "Dil" << QVariant(QString("Türkçe"));
        // IstenAyrilanlariGizle comes from the key TumPersonel with the sense reversed: 0 gives
        // true.
        QTest::newRow("TumPersonel 0 hides people who left") << "IstenAyrilanlariGizle" << QVariant(true);
        // The field holds 11 as read, although mainWindowSwitches shows that 11 sets no navigation
        // view.
        QTest::newRow("Gorunum kept as read") << "Gorunum" << QVariant(11);
        // Both [YEMEKHANE] and the key yemekhane match regardless of case.
        QTest::newRow("cafeteria on, section in upper case") << "YemekHane" << QVariant(true);
        // tetik_tipi is read into YemekhaneTetikTipi because the cafeteria is on. Compare
        // Tetik_Tipi under [accesskontrol], which is skipped.
        QTest::newRow("cafeteria trigger read with the cafeteria on") << "YemekhaneTetikTipi" << QVariant(2);
        QTest::newRow("cafeteria transfer") << "VeriTransferi" << QVariant(2);
        QTest::newRow("access control off") << "AccessKontrol" << QVariant(false);
        // Tetik_Tipi=5 is ignored because ACCESSKONTROL=0, so the default 1 stays.
        QTest::newRow("access trigger not read with access control off") << "AccessTetikTipi" << QVariant(1);
        // "üç" is not digits, so AccessGrupTipi keeps its default of 3.
        QTest::newRow("bad access grouping") << "AccessGrupTipi" << QVariant(3);
        // RaporAdi is taken from [HareketKontrolRaporForm] with its surrounding blanks trimmed.
        QTest::newRow("movement report name trimmed") << "HareketRaporAdi" << QVariant(QString("Hareket.php"));
        // A leading minus sign is accepted: -1 replaces the default 1.
        QTest::newRow("negative number") << "FaceDurumTip" << QVariant(-1);
    }
    void untidyFileValues()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // The same untidy file is written for every row; each row checks one field of one load.
        yaz(ayarlar(), untidyFile());
        QCOMPARE(alan(ProgramAyarlariOku(klasor()), field), expected);
    }

    // The write-back adds only the missing keys, inside [ ayarlar ]; every other byte of the
    // file (Turkish text, comments, unknown keys, the byte-order mark, line ends) stays as it was.
    void untidyFileKeptOnWriteBack_data()
    {
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("crlf");
        QTest::newRow("plain LF") << false << false;
        QTest::newRow("byte-order mark and CRLF") << true << true;
    }
    void untidyFileKeptOnWriteBack()
    {
        QFETCH(bool, bom);
        QFETCH(bool, crlf);
        QByteArray icerik = untidyFile();
        if (crlf)
            icerik.replace("\n", "\r\n");
        if (bom)
            icerik.prepend("\xEF\xBB\xBF");
        yaz(ayarlar(), icerik);
        ProgramAyarlariOku(klasor());

        // The missing keys are expected right after "Gorunum = 11", the last key of [ ayarlar ],
        // and before the blank line that comes ahead of [YEMEKHANE].
        const QByteArray eol = crlf ? "\r\n" : "\n";
        const QByteArray sonSatir = "Gorunum = 11" + eol;
        QByteArray eklenen;
        // Nine of the fourteen written-back keys are in the untidy file under some spelling. That
        // includes AktarimFormat with its bad value "abc", so only these five are expected, in
        // start-up order.
        for (const char *s : {"AktarimProgrami=", "AktarimYedekKlasoru=", "YedekKlasorFiltre=*.txt",
                              "TransferTabloDataBase=", "ParmakiziKayit=0"}) {
            eklenen += s;
            // Only the backup folder's value depends on the run. No Yedekler or Backup folder
            // exists beside /veri/Aktarım Dosyası/giriş.txt, so it becomes Yedekler under the
            // program folder.
            if (QByteArray(s) == "AktarimYedekKlasoru=")
                eklenen += (klasor() + "Yedekler").toUtf8();
            eklenen += eol;
        }
        QByteArray beklenen = icerik;
        // indexOf finds the first byte of the line; adding the line's length, line end included,
        // puts the insertion just after it.
        beklenen.insert(beklenen.indexOf(sonSatir) + sonSatir.size(), eklenen);
        QCOMPARE(oku(ayarlar()), beklenen);
    }

    // Each row writes a one-key file and names the field to check. A bad value gives the field's
    // default, and the key's text stays in the file.
    void badValues_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("integer as a word") << "Ayarlar"
                                           << "TransferCihazTip"
                                           << "iki"
                                           << "TransferCihazTip" << QVariant(2);
        QTest::newRow("empty integer") << "Ayarlar"
                                       << "AktarimFormat"
                                       << ""
                                       << "AktarimFormat" << QVariant(1);
        QTest::newRow("decimal fraction") << "Ayarlar"
                                          << "KartNoUzunluk"
                                          << "6.5"
                                          << "KartNoUzunluk" << QVariant(6);
        // Spaces round a number are allowed, so 9 replaces the default 6.
        QTest::newRow("spaces around a number") << "Ayarlar"
                                                << "KartNoUzunluk"
                                                << "  9  "
                                                << "KartNoUzunluk" << QVariant(9);
        // A value out of range for the field is not wrapped: the default 1 is kept.
        QTest::newRow("number too large") << "Ayarlar"
                                          << "FaceDurumTip"
                                          << "99999999999"
                                          << "FaceDurumTip" << QVariant(1);
        QTest::newRow("boolean as a word") << "Ayarlar"
                                           << "TabloKayit"
                                           << "yes"
                                           << "TabloKayit" << QVariant(true);
        // Any non-zero number counts as true, not only 1.
        QTest::newRow("boolean any non-zero") << "Ayarlar"
                                              << "TabloKayit"
                                              << "2"
                                              << "TabloKayit" << QVariant(true);
        // "true" as a word leaves the default false, so words are not parsed as booleans. The
        // "yes" row alone could not show this, since TabloKayit already defaults to true.
        QTest::newRow("boolean word, default false") << "Yemekhane"
                                                     << "YemekHane"
                                                     << "true"
                                                     << "YemekHane" << QVariant(false);
        // The 14-digit entry code is cut to its first ten characters. The next row shows GirisKodu
        // is then the number 1234567890 of the cut text, not of the full value.
        QTest::newRow("entry code of 14 characters") << "Ayarlar"
                                                     << "GirisSTR"
                                                     << "12345678901234"
                                                     << "GirisSTR" << QVariant(QString("1234567890"));
        QTest::newRow("entry code number of the cut text") << "Ayarlar"
                                                           << "GirisSTR"
                                                           << "12345678901234"
                                                           << "GirisKodu" << QVariant(1234567890);
        // A non-number exit code gives CikisKodu 0, while CikisSTR keeps the text as written, as
        // the following row shows.
        QTest::newRow("exit code not a number gives 0") << "Ayarlar"
                                                        << "CikisSTR"
                                                        << "ÇIKIŞ"
                                                        << "CikisKodu" << QVariant(0);
        QTest::newRow("exit code text kept") << "Ayarlar"
                                             << "CikisSTR"
                                             << "ÇIKIŞ"
                                             << "CikisSTR" << QVariant(QString("ÇIKIŞ"));
        // ParmakiziKayit is a written-back key, but a present one with an unreadable value is not
        // replaced. The field takes the default 0.
        QTest::newRow("bad written-back key not rewritten") << "Ayarlar"
                                                            << "ParmakiziKayit"
                                                            << "x"
                                                            << "ParmakiziKayit" << QVariant(0);
        QTest::newRow("bad extra width") << "Ayarlar"
                                         << "FormEkGenislik"
                                         << "genis"
                                         << "FormEkGenislik" << QVariant(8);
    }
    void badValues()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // Values go into the file as they are, so the row with spaces gives "KartNoUzunluk=  9  ".
        // That is why the check below compares against the trimmed text.
        yaz(ayarlar(), QString("[%1]\n%2=%3\n").arg(section, key, value).toUtf8());
        QCOMPARE(alan(ProgramAyarlariOku(klasor()), field), expected);
        // The present key keeps its text: an unreadable value is never overwritten.
        QCOMPARE(IniFile(ayarlar()).readString(section, key), value.trimmed());
    }

    // Each row makes some folders under the program folder and gives a transfer file name;
    // expected is the backup folder chosen. Yedekler beside the file wins over Backup. If neither
    // exists, the absolute Yedekler under the program folder is returned even though it does not
    // exist.
    void yedekKlasoruBul_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("transferFile");
        QTest::addColumn<QString>("expected");
        const QString k = klasor();
        QTest::newRow("Yedekler beside the file")
            << QStringList{"t/Yedekler", "t/Backup"} << k + "t/aktarim.txt" << k + "t/Yedekler";
        QTest::newRow("Backup beside the file") << QStringList{"t/Backup"} << k + "t/aktarim.txt" << k + "t/Backup";
        QTest::newRow("neither: Yedekler of the program folder")
            << QStringList{"t"} << k + "t/aktarim.txt" << k + "Yedekler";
        QTest::newRow("folder found whatever its case")
            << QStringList{"t/yedekler"} << k + "t/aktarim.txt" << k + "t/yedekler";
        QTest::newRow("Windows separators") << QStringList{"t/Backup"} << k + "t\\aktarim.txt" << k + "t/Backup";
        // A bare file name is looked up from the program folder, and the result stays relative:
        // "Backup", not an absolute path.
        QTest::newRow("file name without folder: the program folder's") << QStringList{"Backup"} << "aktarim.txt"
                                                                          << "Backup";
        // Backslashes are accepted and the relative form is kept. The test also makes
        // baska/Rosterlink/Backup, which is not picked, so the current folder is not searched.
        QTest::newRow("relative folder, as the demo writes it")
            << QStringList{"Rosterlink/Yedekler"} << "Rosterlink\\Hareketler.txt" << "Rosterlink/Yedekler";
        // With no file name, an existing Yedekler in the program folder is returned as the
        // relative "Yedekler". With none, the next row gets the absolute klasor() + "Yedekler".
        QTest::newRow("empty file name: the program folder's") << QStringList{"Yedekler"} << ""
                                                               << "Yedekler";
        QTest::newRow("empty file name, no folders") << QStringList{} << "" << k + "Yedekler";
    }
    void yedekKlasoruBul()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, transferFile);
        QFETCH(QString, expected);
        // Folder paths are relative to the temporary folder, and mkpath also makes intermediate
        // folders such as t.
        for (const QString &f : folders)
            QVERIFY(QDir(m_dir.path()).mkpath(f));
        // The current folder plays no part: the program may be started from anywhere.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("baska/Yedekler")));
        // baska holds the folders a lookup from the current folder would find: Yedekler for the
        // empty-name rows and Rosterlink/Backup for the relative row.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("baska/Rosterlink/Backup")));
        QVERIFY(QDir::setCurrent(m_dir.filePath(QStringLiteral("baska"))));
        QCOMPARE(YedekKlasoruBul(transferFile, klasor()), expected);
    }

    // A path of the settings as every user of it takes it: below the program folder, whatever
    // the current folder, found without regard to case.
    void ayarYolu_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<QString>("beklenen"); // below the program folder, or absolute with "/"
        // Blank text gives an empty path, not the program folder.
        QTest::newRow("blank") << "  " << "";
        QTest::newRow("Windows separators") << "Rosterlink\\Hareketler.txt" << "Rosterlink/Hareketler.txt";
        // The lower-case rosterlink resolves to the folder made on disk as Rosterlink.
        QTest::newRow("case of the folder on disk") << "rosterlink/Hareketler.txt" << "Rosterlink/Hareketler.txt";
        QTest::newRow("trimmed") << " Hareketler.txt " << "Hareketler.txt";
        // An absolute path is returned unchanged and is not placed under the program folder.
        QTest::newRow("absolute") << "/var/veri/Hareketler.txt" << "/var/veri/Hareketler.txt";
    }
    void ayarYolu()
    {
        QFETCH(QString, ayar);
        QFETCH(QString, beklenen);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Rosterlink")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("baska")));
        QVERIFY(QDir::setCurrent(m_dir.filePath(QStringLiteral("baska"))));
        const QString yol = AyarYolu(ayar);
        // Empty and absolute expectations are compared as they stand; the others are taken as
        // relative to the program folder.
        if (beklenen.isEmpty() || beklenen.startsWith(QLatin1Char('/')))
            QCOMPARE(yol, beklenen);
        else
            QCOMPARE(yol, klasor() + beklenen);
    }

    // The backup folder written back for a new file is the one found beside the transfer file.
    void backupFolderDefaultFollowsTransferFile()
    {
        // Only Backup exists beside veri.txt, so the default is Transfer/Backup rather than
        // Yedekler.
        QVERIFY(QDir(m_dir.path()).mkpath("Transfer/Backup"));
        yaz(ayarlar(), QString("[Ayarlar]\nAktarimDosyasi=%1Transfer/veri.txt\n").arg(klasor()).toUtf8());
        const ProgramAyarlariVeri a = ProgramAyarlariOku(klasor());
        QCOMPARE(a.AktarimYedekKlasoru, klasor() + "Transfer/Backup");
        // The chosen folder is also written into Ayarlar.ini, not only held in the loaded
        // settings.
        QCOMPARE(IniFile(ayarlar()).readString("Ayarlar", "AktarimYedekKlasoru"), klasor() + "Transfer/Backup");
    }

    // SMSModulu depends on whether Dosyalar/OtoMail.ini has a section named SMS, in any case. The
    // section may be empty. A key named SMS or a section named [SMSPlan] does not count.
    void smsModule_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no file") << false << QByteArray() << false;
        QTest::newRow("section SMS") << true << QByteArray("[Mail]\nHost=x\n[SMS]\n") << true;
        QTest::newRow("section in lower case") << true << QByteArray("[sms]\nKullanici=a\n") << true;
        QTest::newRow("only other sections") << true << QByteArray("[Mail]\nSMS=1\n[SMSPlan]\n") << false;
    }
    void smsModule()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, icerik);
        QFETCH(bool, expected);
        if (exists)
            yaz(m_dir.filePath("Dosyalar/OtoMail.ini"), icerik);
        QCOMPARE(ProgramAyarlariOku(klasor()).SMSModulu, expected);
    }

    // BaslikOku reads the file the test writes at Dosyalar/Program.ini. Text is trimmed, and a
    // blank or missing value gives the default passed in.
    void baslikOku_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trimmed") << QByteArray("[Basliklar]\nProgramBasligi=  Çağlar Tekstil  \n") << "Çağlar Tekstil";
        QTest::newRow("blanks only") << QByteArray("[Basliklar]\nProgramBasligi=    \n") << "Varsayılan";
        QTest::newRow("empty") << QByteArray("[Basliklar]\nProgramBasligi=\n") << "Varsayılan";
        QTest::newRow("missing key") << QByteArray("[Basliklar]\nFirma=x\n") << "Varsayılan";
        QTest::newRow("key and section in other cases") << QByteArray("[BASLIKLAR]\nprogrambasligi=Orvan\n") << "Orvan";
        // An empty byte array means no file is written at all.
        QTest::newRow("no file") << QByteArray() << "Varsayılan";
    }
    void baslikOku()
    {
        QFETCH(QByteArray, icerik);
        QFETCH(QString, expected);
        if (!icerik.isEmpty())
            yaz(m_dir.filePath("Dosyalar/Program.ini"), icerik);
        QCOMPARE(BaslikOku("Basliklar", "ProgramBasligi", "Varsayılan"), expected);
        // Reading must leave Program.ini unchanged: no key is written back there, unlike in
        // Ayarlar.ini.
        QVERIFY(icerik.isEmpty() || oku(m_dir.filePath("Dosyalar/Program.ini")) == icerik);
    }

    // Each row gives Ayarlar.ini contents and the switches expected to be on, listed as words.
    // OrvanGruplari is on in every row except the last, which sets OrvanGoster=0.
    void mainWindowSwitches_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QString>("switches"); // the flags that are on, in declaration order
        QTest::addColumn<int>("view");         // the navigation bar's view, -1 when the design stays
        QTest::newRow("defaults") << QByteArray() << "OrvanGruplari" << -1;
        // VeriTransferi above 0 turns on the transfer item even though YemekHane stays at its
        // default false.
        QTest::newRow("cafeteria transfer item above 0")
            << QByteArray("[Yemekhane]\nVeriTransferi=1\n") << "YemekhaneTransfer OrvanGruplari" << -1;
        QTest::newRow("annual leave and movement editing")
            << QByteArray("[Ayarlar]\nYillikizinHesapla=1\nTopluHareketDegistir=1\n")
            << "YillikIzin HareketDuzenle OrvanGruplari" << -1;
        // The report button needs a non-empty RaporAdi in [HareketKontrolRaporForm]. The two rows
        // after this show that the same key under [Ayarlar], or an empty value, leaves it off.
        QTest::newRow("movement report named in its section")
            << QByteArray("[HareketKontrolRaporForm]\nRaporAdi=Hareket.php\n") << "HareketRaporButon OrvanGruplari"
            << -1;
        QTest::newRow("movement report name elsewhere is ignored")
            << QByteArray("[Ayarlar]\nRaporAdi=Hareket.php\n") << "OrvanGruplari" << -1;
        QTest::newRow("empty movement report name")
            << QByteArray("[HareketKontrolRaporForm]\nRaporAdi=\n") << "OrvanGruplari" << -1;
        // Views 0 and 5 are applied as given. For 11, NavBarGorunumUygula is false and
        // NavBarGorunum is -1.
        QTest::newRow("view 0") << QByteArray("[Ayarlar]\nGorunum=0\n") << "OrvanGruplari" << 0;
        QTest::newRow("view 5") << QByteArray("[Ayarlar]\nGorunum=5\n") << "OrvanGruplari" << 5;
        QTest::newRow("view 11 keeps the design") << QByteArray("[Ayarlar]\nGorunum=11\n") << "OrvanGruplari" << -1;
        // YemekHane and AccessKontrol come from their own sections and turn on their groups, while
        // OrvanGoster=0 turns off the default group.
        QTest::newRow("modules on, attendance off")
            << QByteArray("[Ayarlar]\nOrvanGoster=0\n[Yemekhane]\nYemekHane=1\n[AccessKontrol]\nAccessKontrol=1\n")
            << "YemekhaneGrubu AccessGrubu" << -1;
    }
    void mainWindowSwitches()
    {
        QFETCH(QByteArray, icerik);
        QFETCH(QString, switches);
        QFETCH(int, view);
        if (!icerik.isEmpty())
            yaz(ayarlar(), icerik);
        const ProgramAyarlariVeri a = ProgramAyarlariOku(klasor());
        const AnaFormAnahtarlari s = AnaFormAnahtarlariHesapla(a);
        // Switches are collected in a fixed order so the expected list can be compared as one
        // space-separated string.
        QStringList on;
        if (s.YemekhaneTransferGoster)
            on << "YemekhaneTransfer";
        if (s.YillikIzinGoster)
            on << "YillikIzin";
        if (s.HareketRaporButonGoster)
            on << "HareketRaporButon";
        if (s.HareketDuzenleGoster)
            on << "HareketDuzenle";
        if (s.YemekhaneGrubuGoster)
            on << "YemekhaneGrubu";
        if (s.AccessGrubuGoster)
            on << "AccessGrubu";
        if (s.OrvanGruplariGoster)
            on << "OrvanGruplari";
        QCOMPARE(on.join(' '), switches);
        // NavBarGorunumUygula matches whether a view is expected. NavBarTag always carries the
        // loaded Gorunum, 11 included, whether or not it is applied.
        QCOMPARE(s.NavBarGorunumUygula, view >= 0);
        QCOMPARE(s.NavBarGorunum, view);
        QCOMPARE(s.NavBarTag, a.Gorunum);
    }

private:
    // The untidy file has a leading comment, a section name padded with spaces, keys of mixed
    // case, an unknown key, a commented-out key, quoted text, Turkish letters and several other
    // sections, all with LF ends. Its [ ayarlar ] section ends with "Gorunum = 11" and a blank
    // line, which untidyFileKeptOnWriteBack depends on.
    static QByteArray untidyFile()
    {
        return "; Çalışma ayarları: giriş/çıkış kodları\n"
               "[ ayarlar ]\n"
               "  transfercihaztip  =  0  \n"
               "AKTARIMDOSYASI = /veri/Aktarım Dosyası/giriş.txt\n"
               "girisstr=GİRİŞKODU12345\n"
               "CikisSTR = 2\n"
               "AktarimFormat = abc\n"
               "KartNoUzunluk=8x\n"
               "tablokayit = 0\n"
               "AktarimdanSonraSil=evet\n"
               "Bilinmeyen=ne olursa olsun\n"
               ";YillikizinHesapla=1\n"
               "FB = 1 ; mavi\n"
               "Dil=\"Türkçe\"\n"
               "TumPersonel = 0\n"
               "facedurumtip=-1\n"
               "Gorunum = 11\n"
               "\n"
               "[YEMEKHANE]\n"
               "yemekhane=1\n"
               "tetik_tipi=2\n"
               "veritransferi=2\n"
               "[accesskontrol]\n"
               "ACCESSKONTROL=0\n"
               "Tetik_Tipi=5\n"
               "AccessGrupTipi = üç\n"
               "[HareketKontrolRaporForm]\n"
               "RaporAdi=  Hareket.php  \n"
               "[Database]\n"
               "HostName=sunucu\n"
               "Kullanıcı=Şükrü\n";
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, since nothing here makes a widget.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
