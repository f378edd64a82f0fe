/*
 * Backs up and restores the connected database by running the external dump and client tools.
 * Tools are found by araciBul, take connection arguments from the QSqlDatabase and the password
 * from a temporary option file, and run inside araciCalistir, which streams an input file in
 * parts, splits the error output into lines and reports through gunluk, ilerleme and durdur.
 * GeriYukle's order is: tools present, file readable, client knows --sandbox, whole file passes
 * YedekDenetimi, safety dump taken, every table and view dropped, file streamed through a second
 * YedekDenetimi, created tables confirmed. m_durdurulabilir and m_durduruldu carry the cancel
 * state across these steps.
 */
#include "core/YedeklemeMotoru.h"

#include "core/YedekDenetimi.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// A line of 45 dashes that frames each tool's command line in the log.
const QString kCizgi = QString(45, QLatin1Char('-'));
constexpr qint64 kParca = 1 << 20;      // bytes written to the client at a time
constexpr int kBekleme = 100;           // ms between looks at a running tool
constexpr qsizetype kHataSiniri = 8192; // characters of a tool's error output kept

// Looks first in the program's mysql\bin folder, trying adlar in order, and only then on the PATH
// in the same order, so a bundled tool under any of the names wins over one on the PATH; an empty
// result means the tool is missing.
QString araciBul(const QString &programKlasoru, const QStringList &adlar)
{
    const QString klasor = ProgramFolder::resolve(programKlasoru, QStringLiteral("mysql\\bin"));
    for (const QString &ad : adlar) {
        const QString yol = ProgramFolder::resolve(klasor, ad);
        const QFileInfo fi(yol);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    for (const QString &ad : adlar) {
        const QString yol = QStandardPaths::findExecutable(ad);
        if (!yol.isEmpty())
            return yol;
    }
    return {};
}

// An option-file value in double quotes, with the escapes the client's option reader knows, so
// that a password holding '#', quotes, backslashes or blanks reaches the server unchanged.
QString secenekDegeri(const QString &deger)
{
    // Example: the password a"b\c becomes "a\"b\\c" with its surrounding quotes; the quotes keep
    // '#' and blanks as part of the value.
    QString s;
    for (QChar c : deger) {
        switch (c.unicode()) {
        case '\\':
            s += QLatin1String("\\\\");
            break;
        case '"':
            s += QLatin1String("\\\"");
            break;
        case '\n':
            s += QLatin1String("\\n");
            break;
        case '\r':
            s += QLatin1String("\\r");
            break;
        case '\t':
            s += QLatin1String("\\t");
            break;
        default:
            s += c;
        }
    }
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The private option file holding the password; removed when the object goes.
class SecenekDosyasi
{
public:
    bool olustur(const QString &parola, QString *hata)
    {
        // QTemporaryFile replaces the XXXXXX with characters of its own so that every run gets a
        // new file in the system's temporary folder.
        m_dosya.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("rv-istemci-XXXXXX.cnf")));
        if (!m_dosya.open()) {
            *hata = QStringLiteral("Geçici seçenek dosyası oluşturulamadı: %1").arg(m_dosya.errorString());
            return false;
        }
        // The owner-only mode is set before the password is written into the file.
        m_dosya.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Besides the password, the file gives every tool run the utf8mb4 character set and a 1G
        // packet limit.
        const QByteArray icerik = "[client]\npassword=" + secenekDegeri(parola).toUtf8() +
                                  "\ndefault-character-set=utf8mb4\nmax-allowed-packet=1G\n";
        if (m_dosya.write(icerik) != icerik.size() || !m_dosya.flush()) {
            *hata = QStringLiteral("Geçici seçenek dosyası yazılamadı: %1").arg(m_dosya.errorString());
            return false;
        }
        // Closed but not removed: the QTemporaryFile keeps it on disk until the object is
        // destroyed, so the tool can read it while araciCalistir's local SecenekDosyasi lives.
        m_dosya.close();
        return true;
    }
    // Must be the tool's first argument, so that no other option file is read.
    QString arguman() const { return QStringLiteral("--defaults-file=") + m_dosya.fileName(); }

private:
    QTemporaryFile m_dosya;
};

QString tirnakla(const QString &ad)
{
    // Doubles each backquote inside the name: ab`c becomes `ab``c`.
    QString s = ad;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

QString komutSatiri(const QString &program, const QStringList &argumanlar)
{
    // For the log only: the program's file name, then the arguments, those holding a blank in
    // double quotes; the password is never among them, since it travels in the option file.
    QStringList parca{QFileInfo(program).fileName()};
    for (const QString &a : argumanlar)
        parca << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parca.join(QLatin1Char(' '));
}

} // namespace

namespace YedekMesaji {
QString DumpYok()
{
    return QStringLiteral("Program klasöründe Mysql\\Bin\\Mysqldump.exe dosyası bulunamadığı için yedek alma işlemi "
                          "gerçekleştirilemedi.");
}
QString IstemciYok()
{
    return QStringLiteral("Program klasöründe Mysql\\Bin\\Mysql.exe dosyası bulunamadığı için geri yükleme işlemi "
                          "gerçekleştirilemedi.");
}
QString GeriYuklendi(const QString &dosya)
{
    return QStringLiteral("Veritabanı %1 dosyasından geri yüklendi.").arg(dosya);
}
QString GeriYuklemeSorunu(const QString &dosya)
{
    return QStringLiteral("Veritabanı %1 dosyasından geri yüklemede sorun oluştu...").arg(dosya);
}
QString DumpDegil(const QString &dosya, const QString &neden)
{
    return QStringLiteral("%1 dosyası bu programın veritabanının bir yedeği değil.\n%2\nGeri yükleme yapılmadı; "
                          "veritabanında hiçbir şey değiştirilmedi.")
        .arg(dosya, neden);
}
} // namespace YedekMesaji

YedekAraclari YedekAraclariBul(const QString &programKlasoru)
{
    YedekAraclari a;
    // The MariaDB names are tried before the MySQL ones in each folder.
    a.dump = araciBul(programKlasoru, {QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")});
    a.istemci = araciBul(programKlasoru, {QStringLiteral("mariadb"), QStringLiteral("mysql")});
    return a;
}

struct YedeklemeMotoru::AracSonucu {
    bool bitti = false; // the tool ran and ended by itself
    // Stays -1 when the tool never ended by itself.
    int cikisKodu = -1;
    QString hatalar; // what the tool wrote as errors
    // Set when the option file, the input file or the start of the tool fails; araciCalistir then
    // returns false.
    QString baslamaHatasi;
    QString suzgecHatasi; // the input was stopped at a part the filter refused (the tool was ended)
};

// What the input of a tool passes before it is written: each part, then the end of the file.
struct YedeklemeMotoru::Suzgec {
    // Gets each part before it is written; false ends the tool before that part reaches it.
    std::function<bool(QByteArrayView)> parca;
    // Called once when the input file is exhausted, to judge a last line without a line feed.
    std::function<bool()> son;
    std::function<QString()> hata;
};

YedeklemeMotoru::YedeklemeMotoru(QSqlDatabase db, const YedekAraclari &araclar) : m_db(db), m_araclar(araclar) {}

QStringList YedeklemeMotoru::baglantiArgumanlari() const
{
    // "localhost" would make the tools look for a local socket: always TCP.
    QStringList a{QStringLiteral("--protocol=TCP"), QStringLiteral("-h"), m_db.hostName()};
    // A port of 0 or less (unset) or 3306 leaves -P out, so the tool uses its own default port.
    if (m_db.port() > 0 && m_db.port() != 3306)
        a << QStringLiteral("-P") << QString::number(m_db.port());
    a << QStringLiteral("-u") << m_db.userName();
    return a;
}

QStringList YedeklemeMotoru::dumpArgumanlari(const QString &hedef) const
{
    // --verbose makes the tool write "-- " progress lines to its error output, which dump() reads
    // to know the current table; --result-file makes the tool write the file itself, so standard
    // output is discarded.
    return baglantiArgumanlari() + QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"),
                                               QStringLiteral("--verbose"), QStringLiteral("--result-file=") + hedef,
                                               m_db.databaseName()};
}

QStringList YedeklemeMotoru::istemciArgumanlari() const
{
    // The sandbox mode refuses the client's commands that reach the system (shell, other files);
    // the session starts in the program's own SQL mode, so that quotes and backslashes are read
    // as the file's check read them.
    return baglantiArgumanlari() +
           QStringList{QStringLiteral("--sandbox"),
                       QStringLiteral("--init-command=SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"),
                       m_db.databaseName()};
}

void YedeklemeMotoru::yaz(const QString &satir) const
{
    // gunluk is optional; without it log lines are dropped.
    if (gunluk)
        gunluk(satir);
}

void YedeklemeMotoru::bildir(YedekAsamasi asama, qint64 deger, qint64 toplam) const
{
    if (ilerleme)
        ilerleme(asama, deger, toplam);
}

bool YedeklemeMotoru::durdurulsunMu() const
{
    // True only in a phase that may be stopped and when the caller's flag is set; yukle clears
    // m_durdurulabilir, so once tables are dropped the load runs to its end.
    return m_durdurulabilir && durdur && durdur->load();
}

bool YedeklemeMotoru::araciCalistir(const QString &program, const QStringList &argumanlar, const QString &girdiDosyasi,
                                    YedekAsamasi asama, const std::function<void(const QString &)> &satir,
                                    const std::function<void()> &yokla, AracSonucu &sonuc, const Suzgec *suzgec)
{
    // The password file lives until this method returns, covering the tool's whole run.
    SecenekDosyasi secenek;
    if (!secenek.olustur(m_db.password(), &sonuc.baslamaHatasi))
        return false;
    yaz(kCizgi);
    yaz(komutSatiri(program, argumanlar));
    yaz(kCizgi);

    QFile girdi(girdiDosyasi);
    qint64 girdiBoyu = 0;
    if (!girdiDosyasi.isEmpty()) {
        if (!girdi.open(QIODevice::ReadOnly)) {
            sonuc.baslamaHatasi = QStringLiteral("%1 dosyası okunamadı: %2").arg(girdiDosyasi, girdi.errorString());
            return false;
        }
        girdiBoyu = girdi.size();
    }

    QProcess p;
    p.setProgram(program);
    // The option file argument goes first, ahead of the connection arguments.
    p.setArguments(QStringList{secenek.arguman()} + argumanlar);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (girdiDosyasi.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // -1 waits without a time limit.
    if (!p.waitForStarted(-1)) {
        sonuc.baslamaHatasi = QStringLiteral("%1 başlatılamadı: %2").arg(program, p.errorString());
        return false;
    }

    QByteArray artik; // an unfinished line of the error output
    // Keeps any unfinished line in artik until its line feed arrives; "-- " lines go to satir,
    // other non-empty lines are collected as errors until kHataSiniri characters are reached, the
    // limit tested before each line is added.
    auto hataCiktisiniOku = [&] {
        artik += p.readAllStandardError();
        qsizetype son;
        while ((son = artik.indexOf('\n')) >= 0) {
            const QString s = QString::fromUtf8(artik.left(son)).trimmed();
            artik.remove(0, son + 1);
            if (s.startsWith(QLatin1String("-- "))) {
                if (satir)
                    satir(s);
            } else if (!s.isEmpty() && sonuc.hatalar.size() < kHataSiniri) {
                sonuc.hatalar += (sonuc.hatalar.isEmpty() ? QString() : QStringLiteral("\n")) + s;
            }
        }
    };
    // Kills the tool and sets m_durduruldu when the caller asked to stop; the callers then return
    // false.
    auto durdurulduysa = [&] {
        if (!durdurulsunMu())
            return false;
        p.kill();
        p.waitForFinished(-1);
        m_durduruldu = true;
        return true;
    };

    // The tool is ended before it gets a part the filter refused: the client acts on a line only
    // once the line's end arrives.
    auto reddet = [&] {
        // Only reached where suzgec was tested as non-null.
        p.kill();
        p.waitForFinished(-1);
        sonuc.suzgecHatasi = suzgec->hata();
        return false;
    };
    if (girdi.isOpen()) {
        qint64 yazilan = 0;
        bool bitti = false;
        while (!bitti && p.state() == QProcess::Running) {
            // A new part is read only while less than kParca bytes wait to be written, so at most
            // about two parts are queued for the tool.
            while (p.bytesToWrite() < kParca) {
                const QByteArray parca = girdi.read(kParca);
                if (parca.isEmpty()) {
                    // The end of the input is judged before bitti is set, so a refused last
                    // statement ends the tool before its write channel closes.
                    if (suzgec && !suzgec->son())
                        return reddet();
                    bitti = true;
                    break;
                }
                // Each part is checked before it is written; a refused part never reaches the
                // tool.
                if (suzgec && !suzgec->parca(parca))
                    return reddet();
                p.write(parca);
                yazilan += parca.size();
            }
            p.waitForBytesWritten(kBekleme);
            hataCiktisiniOku();
            // Progress counts bytes the tool has taken: written minus those still queued.
            bildir(asama, yazilan - p.bytesToWrite(), girdiBoyu);
            if (durdurulduysa())
                return false;
        }
        // Drains what is still queued before the write channel is closed.
        while (p.bytesToWrite() > 0 && p.state() == QProcess::Running) {
            p.waitForBytesWritten(kBekleme);
            hataCiktisiniOku();
        }
        // Closing the write channel gives the client its end of input, so it can finish.
        p.closeWriteChannel();
        bildir(asama, yazilan - p.bytesToWrite(), girdiBoyu);
    }
    // waitForFinished also returns false when the process is not running, hence the state test
    // that breaks the loop.
    while (!p.waitForFinished(kBekleme)) {
        if (p.state() != QProcess::Running)
            break;
        hataCiktisiniOku();
        if (yokla)
            yokla();
        if (durdurulduysa())
            return false;
    }
    hataCiktisiniOku();
    // The added line feed turns a last error line that had none into a complete line, so it is
    // counted too.
    artik += '\n';
    hataCiktisiniOku();
    // A killed or crashed tool gives CrashExit, so bitti is false for it.
    sonuc.bitti = p.exitStatus() == QProcess::NormalExit;
    sonuc.cikisKodu = p.exitCode();
    if (!sonuc.bitti && sonuc.hatalar.isEmpty())
        sonuc.hatalar = p.errorString();
    // True even on a non-zero exit code: callers test bitti and cikisKodu themselves.
    return true;
}

bool YedeklemeMotoru::dump(const QString &hedef, YedekAsamasi asama, QString *hata)
{
    // Cleared on each call so an earlier cancellation does not colour this run's message.
    m_durduruldu = false;
    if (m_araclar.dump.isEmpty()) {
        *hata = YedekMesaji::DumpYok();
        return false;
    }
    const QFileInfo hedefBilgisi(hedef);
    if (!QDir().mkpath(hedefBilgisi.absolutePath())) {
        *hata = QStringLiteral("%1 klasörü oluşturulamadı.").arg(hedefBilgisi.absolutePath());
        return false;
    }

    // Each table weighs its data size in the progress; the dump's verbose lines tell which table
    // is being written, the growth of the file how far into it the tool has come.
    QHash<QString, qint64> agirlik;
    qint64 toplam = 0;
    {
        QSqlQuery q;
        // When this query fails toplam stays 0 and progress is reported as 0 of 0, but the dump
        // still runs.
        if (Db::run(m_db, &q,
                    QStringLiteral("select TABLE_NAME, coalesce(DATA_LENGTH, 0) from information_schema.TABLES "
                                   "where TABLE_SCHEMA = database()"))) {
            while (q.next()) {
                // At least 16384 per table, so empty tables still move the progress; names are
                // lowered to match the names read from the verbose lines.
                const qint64 a = std::max<qint64>(q.value(1).toLongLong(), 16384);
                agirlik.insert(q.value(0).toString().toLower(), a);
                toplam += a;
            }
        }
    }
    // The dump holds every table, password hashes included: its file is the owner's alone from its
    // first byte. The tool truncates the file made here and keeps its mode.
    const QString gecici = hedefBilgisi.absoluteFilePath() + QStringLiteral(".part");
    if (!createOwnerOnlyFile(gecici, hata))
        return false;
    qint64 biten = 0, simdiki = 0, baslangicBoyu = 0;
    auto dosyaBoyu = [&] { return QFileInfo(gecici).size(); };
    // From "-- Retrieving table structure for table x..." takes x; the previous table's weight
    // moves into biten and the file's size now becomes the new table's starting point.
    auto satir = [&](const QString &s) {
        static const QString onEk = QStringLiteral("-- Retrieving table structure for table ");
        if (!s.startsWith(onEk))
            return;
        QString tablo = s.mid(onEk.size());
        if (tablo.endsWith(QLatin1String("...")))
            tablo.chop(3);
        biten += simdiki;
        simdiki = agirlik.value(tablo.toLower(), 0);
        baslangicBoyu = dosyaBoyu();
    };
    auto yokla = [&] {
        // Example: a table weighing 1000000 whose part of the file has grown by 2000000 counts as
        // 950000, so no table reaches its full weight before the next one begins or the dump ends.
        const qint64 icinde = std::min<qint64>(dosyaBoyu() - baslangicBoyu, simdiki * 95 / 100);
        bildir(asama, std::min(biten + std::max<qint64>(icinde, 0), toplam), toplam);
    };

    bildir(asama, 0, toplam);
    AracSonucu sonuc;
    const bool calisti = araciCalistir(m_araclar.dump, dumpArgumanlari(gecici), QString(), asama, satir, yokla, sonuc);
    const qint64 boy = dosyaBoyu();
    // An empty or missing file fails too, even after a zero exit code.
    if (!calisti || !sonuc.bitti || sonuc.cikisKodu != 0 || boy <= 0) {
        QFile::remove(gecici);
        // A cancellation is reported first, then a start failure, then an empty file, then the
        // tool's own exit code and errors.
        if (m_durduruldu)
            *hata = QStringLiteral("İşlem iptal edildi.");
        else if (!sonuc.baslamaHatasi.isEmpty())
            *hata = sonuc.baslamaHatasi;
        else if (sonuc.bitti && sonuc.cikisKodu == 0)
            *hata = QStringLiteral("Yedek dosyası boş kaldı.");
        else
            *hata = QStringLiteral("Yedekleme programı hata ile bitti (çıkış kodu %1).%2")
                        .arg(sonuc.cikisKodu)
                        .arg(sonuc.hatalar.isEmpty() ? QString() : QLatin1Char('\n') + sonuc.hatalar);
        return false;
    }
    // The finished file takes the place of an earlier one of the same name at once.
    QString h;
    // Only a complete, non-empty dump replaces the target; on failure the .part file is removed
    // and the earlier file stays.
    if (!replaceFile(gecici, hedefBilgisi.absoluteFilePath(), &h)) {
        QFile::remove(gecici);
        *hata = QStringLiteral("%1 dosyası yazılamadı: %2").arg(hedef, h);
        return false;
    }
    bildir(asama, toplam, toplam);
    return true;
}

bool YedeklemeMotoru::YedekAl(const QString &hedef, QString *hata)
{
    QString h;
    // A manual backup may be stopped through durdur.
    m_durdurulabilir = true;
    const bool ok = dump(hedef, YedekAsamasi::Yedek, &h);
    if (ok)
        yaz(QStringLiteral("Veritabanı %1 dosyasına yedeklendi.").arg(hedef));
    else
        yaz(h);
    if (hata)
        *hata = h;
    return ok;
}

bool YedeklemeMotoru::tablolariSil(QString *hata)
{
    QSqlQuery q;
    if (!Db::run(m_db, &q, QStringLiteral("show full tables"), {}, hata))
        return false;
    QList<std::pair<QString, bool>> tablolar; // name, is a view
    // The second column of "show full tables" is the object's type; only "VIEW" is dropped as a
    // view, everything else as a table.
    while (q.next())
        tablolar.append(
            {q.value(0).toString(), q.value(1).toString().compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0});
    // The result set is finished before further statements run on the same connection.
    q.finish();
    QString h;
    // With foreign key checks off the tables can be dropped in any order.
    if (!Db::exec(m_db, QStringLiteral("SET FOREIGN_KEY_CHECKS=0"), {}, &h)) {
        *hata = h;
        return false;
    }
    qint64 n = 0;
    bildir(YedekAsamasi::TabloSilme, 0, tablolar.size());
    for (const auto &[ad, gorunum] : tablolar) {
        const QString sql =
            (gorunum ? QStringLiteral("drop view if exists ") : QStringLiteral("drop table if exists ")) + tirnakla(ad);
        if (!Db::exec(m_db, sql, {}, &h)) {
            *hata = QStringLiteral("%1 silinemedi: %2").arg(ad, h);
            return false;
        }
        bildir(YedekAsamasi::TabloSilme, ++n, tablolar.size());
    }
    Db::exec(m_db, QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
    return true;
}

bool YedeklemeMotoru::yukle(const QString &kaynak, QString *hata)
{
    // From here on durdur is ignored: stopping after the drops would leave an empty database.
    m_durdurulabilir = false;
    if (!tablolariSil(hata))
        return false;
    YedekDenetimi denetim;
    // The second check reads the bytes on their way to the client, so a file changed since denetle
    // is stopped at the changed line.
    const Suzgec suzgec{[&denetim](QByteArrayView parca) { return denetim.besle(parca); },
                        [&denetim] { return denetim.bitir(); }, [&denetim] { return denetim.hata(); }};
    AracSonucu sonuc;
    if (!araciCalistir(m_araclar.istemci, istemciArgumanlari(), kaynak, YedekAsamasi::Yukleme, {}, {}, sonuc,
                       &suzgec)) {
        *hata = sonuc.suzgecHatasi.isEmpty()
                    ? sonuc.baslamaHatasi
                    : QStringLiteral("Dosya denetlendikten sonra değişmiş; yükleme durduruldu.\n") + sonuc.suzgecHatasi;
        return false;
    }
    if (!sonuc.bitti || sonuc.cikisKodu != 0) {
        *hata = sonuc.hatalar.isEmpty() ? QStringLiteral("Çıkış kodu %1.").arg(sonuc.cikisKodu) : sonuc.hatalar;
        return false;
    }
    // The whole dump went in only when every table and view it creates is there.
    QSqlQuery q;
    // Every name the dump created is compared in lower case with what the server now lists.
    if (!Db::run(m_db, &q, QStringLiteral("show full tables"), {}, hata))
        return false;
    QSet<QString> var;
    while (q.next())
        var.insert(q.value(0).toString().toLower());
    QStringList eksik;
    for (const QString &t : denetim.tablolar())
        if (!var.contains(t))
            eksik << t;
    if (!eksik.isEmpty()) {
        eksik.sort();
        *hata = QStringLiteral("Yedekteki şu tablolar veritabanında yok: %1").arg(eksik.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

// The whole file through the dump's check, before anything changes.
bool YedeklemeMotoru::denetle(const QString &kaynak, QString *hata)
{
    YedekDenetimi denetim;
    QString neden;
    bildir(YedekAsamasi::Denetim, 0, QFileInfo(kaynak).size());
    // durdur is passed only when this phase may be stopped.
    if (YedekDosyasiniDenetle(
            kaynak, &denetim, &neden, [this](qint64 d, qint64 t) { bildir(YedekAsamasi::Denetim, d, t); },
            m_durdurulabilir ? durdur : nullptr))
        return true;
    // The check returns false for a stop as well as for a refused file; durdurulsunMu tells the
    // two apart.
    if (durdurulsunMu()) {
        m_durduruldu = true;
        *hata = QStringLiteral("İşlem iptal edildi.");
    } else {
        *hata = YedekMesaji::DumpDegil(kaynak, neden);
    }
    return false;
}

// A client without the sandbox mode would run what a file asks of it: it is not used.
bool YedeklemeMotoru::istemciHazirMi(QString *hata) const
{
    QProcess p;
    p.setProgram(m_araclar.istemci);
    // --no-defaults keeps option files out of this probe; the help text is searched for the
    // option's name.
    p.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("--help")});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // At most 30 seconds for the help text; a client that takes longer is killed and treated as
    // unfit.
    const bool bitti = p.waitForStarted(-1) && p.waitForFinished(30000);
    if (!bitti)
        p.kill();
    if (bitti && p.readAllStandardOutput().contains("--sandbox"))
        return true;
    *hata = QStringLiteral("%1 güvenli kipi (--sandbox) bilmiyor; geri yükleme yapılmadı, veritabanında hiçbir şey "
                           "değiştirilmedi. MariaDB 10.11.8 ya da daha yeni bir istemci kurun.")
                .arg(QDir::toNativeSeparators(m_araclar.istemci));
    return false;
}

namespace {
// A file to load must exist and hold something: checked before anything is dropped.
bool okunabilirMi(const QString &dosya, QString *hata)
{
    const QFileInfo fi(dosya);
    QFile f(dosya);
    // A zero-size file is refused as well as one that cannot be opened.
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly) || fi.size() == 0) {
        *hata = QStringLiteral("%1 dosyası okunamıyor ya da boş.").arg(dosya);
        return false;
    }
    return true;
}
} // namespace

bool YedeklemeMotoru::Yukle(const QString &kaynak, QString *hata)
{
    QString h;
    m_durduruldu = false;
    // Yukle loads without a safety dump: only the tool, readability, sandbox and content checks
    // come first.
    if (m_araclar.istemci.isEmpty())
        h = YedekMesaji::IstemciYok();
    else if (okunabilirMi(kaynak, &h) && istemciHazirMi(&h) && denetle(kaynak, &h))
        return yukleVeBildir(kaynak, hata);
    return yuklemeBitti(kaynak, false, h, hata);
}

bool YedeklemeMotoru::yukleVeBildir(const QString &kaynak, QString *hata)
{
    QString h;
    const bool ok = yukle(kaynak, &h);
    return yuklemeBitti(kaynak, ok, h, hata);
}

bool YedeklemeMotoru::yuklemeBitti(const QString &kaynak, bool ok, const QString &h, QString *hata)
{
    yaz(kCizgi);
    if (ok) {
        yaz(YedekMesaji::GeriYuklendi(kaynak));
    } else {
        yaz(YedekMesaji::GeriYuklemeSorunu(kaynak));
        yaz(h);
    }
    if (hata)
        *hata = h;
    return ok;
}

bool YedeklemeMotoru::GeriYukle(const QString &kaynak, const QString &guvenlikDosyasi, QString *hata)
{
    QString h;
    m_durdurulabilir = true;
    m_durduruldu = false;
    if (m_araclar.dump.isEmpty())
        h = YedekMesaji::DumpYok();
    else if (m_araclar.istemci.isEmpty())
        h = YedekMesaji::IstemciYok();
    else if (okunabilirMi(kaynak, &h) && istemciHazirMi(&h) && denetle(kaynak, &h)) {
        // Compared as absolute paths: the safety dump would replace the file before it is loaded.
        if (QFileInfo(kaynak).absoluteFilePath() == QFileInfo(guvenlikDosyasi).absoluteFilePath())
            h = QStringLiteral("Güvenlik yedeği geri yüklenecek dosyanın üzerine yazılamaz.");
        else if (!dump(guvenlikDosyasi, YedekAsamasi::GuvenlikYedegi, &h))
            h = QStringLiteral("Geri yüklemeden önce güvenlik yedeği alınamadı; veritabanında hiçbir şey "
                               "değiştirilmedi.\n") +
                h;
        else {
            yaz(QStringLiteral("Güvenlik yedeği %1 dosyasına alındı.").arg(guvenlikDosyasi));
            // yukleVeBildir logs the outcome; on failure the extra line tells where the state
            // before the restore was saved.
            if (yukleVeBildir(kaynak, hata))
                return true;
            yaz(QStringLiteral("Veritabanının geri yüklemeden önceki hali %1 dosyasındadır.").arg(guvenlikDosyasi));
            return false;
        }
    }
    yaz(h);
    if (hata)
        *hata = h;
    return false;
}
