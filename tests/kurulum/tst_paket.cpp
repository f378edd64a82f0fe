// The Debian package as `./dev package` builds it (the test kurulum.paketle builds it first),
// unpacked into a scratch folder: what it holds and what it must not, every library its programs
// need inside it or declared in Depends, and its set-up command run from the unpacked tree.
#include "core/VeritabaniGuncelle.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Cikti {
    int kod = -1;
    QString cikti;
    QString hatalar;
};

Cikti calistir(const QString &program, const QStringList &argumanlar, const QString &girdi = QString())
{
    const ProgramRun r = runOffscreen(program, argumanlar, QDir::tempPath(), 300000, girdi.toUtf8());
    Cikti c;
    if (r.finished && r.normalExit)
        c.kod = r.exitCode;
    c.cikti = QString::fromUtf8(r.stdoutText);
    c.hatalar = QString::fromUtf8(r.stderrText);
    return c;
}

bool elfMi(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\x7f"
                                                                  "ELF");
}

} // namespace

class TestPaket : public QObject
{
    Q_OBJECT
    QTemporaryDir m_kok;
    QString m_paket;
    QStringList m_dosyalar;      // every path of the package, relative ("usr/lib/...")
    QStringList m_bagimliliklar; // package names of Depends

    QString yol(const QString &goreli) const { return m_kok.filePath(goreli); }

private slots:
    void initTestCase()
    {
        const QStringList paketler =
            QDir(QStringLiteral(RV_BUILD_DIR "/packages")).entryList({QStringLiteral("rostervale_*.deb")}, QDir::Files);
        QCOMPARE(paketler.size(), 1);
        m_paket = QStringLiteral(RV_BUILD_DIR "/packages/") + paketler.first();
        const Cikti x = calistir(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_paket, m_kok.path()});
        QVERIFY2(x.kod == 0, qPrintable(x.hatalar));
        QDirIterator it(m_kok.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            m_dosyalar << QDir(m_kok.path()).relativeFilePath(it.next());
        m_dosyalar.sort();

        const Cikti f =
            calistir(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_paket, QStringLiteral("Depends")});
        QCOMPARE(f.kod, 0);
        // "libc6 (>= 2.34), libqt6core6 (>= 6.4.0) | foo, ..." -> every name
        static const QRegularExpression ad(QStringLiteral("(?:^|[,|])\\s*([a-z0-9][a-z0-9.+-]+)"));
        for (auto m = ad.globalMatch(f.cikti); m.hasNext();)
            m_bagimliliklar << m.next().captured(1);
    }

    void programlarVeDosyalariVar()
    {
        const QStringList beklenen = {
            QStringLiteral("usr/lib/rostervale/Rostervale"),
            QStringLiteral("usr/lib/rostervale/Rosterlink/Rosterlink"),
            QStringLiteral("usr/lib/rostervale/rostervale-kurulum"),
            QStringLiteral("usr/lib/rostervale/rvphp"), // the report scripts run in it, beside the program
            QStringLiteral("usr/lib/rostervale/program-folder.ini"),
            QStringLiteral("usr/lib/rostervale/Rosterlink/program-folder.ini"),
            QStringLiteral("usr/bin/rostervale"),
            QStringLiteral("usr/bin/rosterlink"),
            QStringLiteral("usr/bin/rostervale-kurulum"),
            QStringLiteral("usr/share/rostervale/initial.sql"),
            QStringLiteral("usr/share/rostervale/program/Dosyalar/Yardım.htm"),
            QStringLiteral("usr/share/rostervale/program/Raporlar/AylikPuantaj.php"),
            QStringLiteral("usr/share/rostervale/program/Yedekler"),
            QStringLiteral("usr/share/rostervale/program/Rosterlink/Yedekler"),
            QStringLiteral("usr/share/applications/rostervale.desktop"),
            QStringLiteral("usr/share/applications/rosterlink.desktop"),
            QStringLiteral("usr/lib/systemd/user/rosterlink-oto.service"),
            QStringLiteral("usr/lib/systemd/user/rosterlink-oto.timer"),
            QStringLiteral("usr/share/doc/rostervale/install.md"),
        };
        for (const QString &b : beklenen)
            QVERIFY2(m_dosyalar.contains(b), qPrintable(b));
        // The commands on the PATH are the programs themselves.
        QCOMPARE(QFileInfo(yol(QStringLiteral("usr/bin/rostervale"))).canonicalFilePath(),
                 QFileInfo(yol(QStringLiteral("usr/lib/rostervale/Rostervale"))).canonicalFilePath());
    }

    void demoSimulatorVeTestYok()
    {
        // The demo workplace, the terminal simulator, benchmarks, tests and the report writers'
        // test page are the developers' own.
        static const QRegularExpression yasak(
            QStringLiteral("demo|termsim|rvbench|tst_|/tests?/|Test\\b|RaporDegiskenleri|HesapBordro\\.dt|\\.run/|"
                           "/build/|\\.var/"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList bulunan;
        for (const QString &d : m_dosyalar)
            if (yasak.match(QLatin1Char('/') + d).hasMatch())
                bulunan << d;
        QVERIFY2(bulunan.isEmpty(), qPrintable(bulunan.join(QLatin1Char('\n'))));
        // Nor a path into the tree it was built in.
        for (const QString &d : m_dosyalar) {
            QFile f(yol(d));
            if (!QFileInfo(yol(d)).isFile() || QFileInfo(yol(d)).isSymLink() || !f.open(QIODevice::ReadOnly))
                continue;
            QVERIFY2(!f.readAll().contains(QByteArrayLiteral(RV_SOURCE_DIR "/data")), qPrintable(d));
        }
    }

    // Every library an ELF file of the package names is in the package or comes with a package
    // named in Depends; and so do the files the programs load at run time.
    void kutuphanelerIcerdeYaDaBagimli()
    {
        QStringList icerdekiler;
        for (const QString &d : m_dosyalar)
            icerdekiler << QFileInfo(d).fileName();
        // The system's libraries: name -> path.
        QHash<QString, QString> sistem;
        const Cikti l = calistir(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")});
        static const QRegularExpression satir(QStringLiteral("^\\s*(\\S+) \\(libc6,x86-64[^)]*\\) => (\\S+)$"),
                                              QRegularExpression::MultilineOption);
        for (auto m = satir.globalMatch(l.cikti); m.hasNext();) {
            const auto s = m.next();
            if (!sistem.contains(s.captured(1)))
                sistem.insert(s.captured(1), s.captured(2));
        }
        QVERIFY(!sistem.isEmpty());

        int elfSayisi = 0;
        QStringList eksik;
        QHash<QString, QString> paketi; // library -> its package
        for (const QString &d : m_dosyalar) {
            if (QFileInfo(yol(d)).isSymLink() || !QFileInfo(yol(d)).isFile() || !elfMi(yol(d)))
                continue;
            ++elfSayisi;
            const Cikti o = calistir(QStringLiteral("objdump"), {QStringLiteral("-p"), yol(d)});
            QCOMPARE(o.kod, 0);
            static const QRegularExpression needed(QStringLiteral("^\\s*NEEDED\\s+(\\S+)$"),
                                                   QRegularExpression::MultilineOption);
            for (auto m = needed.globalMatch(o.cikti); m.hasNext();) {
                const QString kutuphane = m.next().captured(1);
                if (icerdekiler.contains(kutuphane))
                    continue;
                if (!paketi.contains(kutuphane)) {
                    // The file itself: a name the loader made (ldconfig's link for a library's
                    // own name, as Debian's PHP embed library has) belongs to no package.
                    const QString dosya = QFileInfo(sistem.value(kutuphane)).canonicalFilePath();
                    Cikti s = calistir(QStringLiteral("dpkg"), {QStringLiteral("-S"), dosya});
                    // With /lib a link to /usr/lib, dpkg may know the file by either name.
                    if (s.kod != 0 && dosya.startsWith(QLatin1String("/usr/")))
                        s = calistir(QStringLiteral("dpkg"), {QStringLiteral("-S"), dosya.mid(4)});
                    // "libqt6core6:amd64: /usr/lib/..." -> libqt6core6
                    paketi.insert(kutuphane, s.kod == 0 ? s.cikti.section(QLatin1Char(':'), 0, 0) : QString());
                }
                if (!m_bagimliliklar.contains(paketi.value(kutuphane)))
                    eksik << QStringLiteral("%1: %2 (%3)").arg(d, kutuphane, paketi.value(kutuphane));
            }
        }
        QVERIFY(elfSayisi >= 4); // the three programs and their libraries
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik.join(QLatin1Char('\n'))));
        for (const char *p :
             {"libqt6sql6-mysql", "php8.2-mysql", "php8.2-mbstring", "mariadb-client", "qt6-translations-l10n"})
            QVERIFY2(m_bagimliliklar.contains(QLatin1String(p)), p);

        // And the loader finds all of them from the unpacked tree.
        for (const QString &p : {QStringLiteral("usr/lib/rostervale/Rostervale"),
                                 QStringLiteral("usr/lib/rostervale/Rosterlink/Rosterlink"),
                                 QStringLiteral("usr/lib/rostervale/rostervale-kurulum"),
                                 QStringLiteral("usr/lib/rostervale/rvphp")}) {
            const Cikti l2 = calistir(QStringLiteral("ldd"), {yol(p)});
            QVERIFY2(l2.kod == 0 && !l2.cikti.contains(QLatin1String("not found")), qPrintable(p + l2.cikti));
            QVERIFY2(!l2.cikti.contains(QLatin1String(RV_BUILD_DIR)), qPrintable(l2.cikti));
        }
    }

    void masaustuGirdileri()
    {
        for (const QString &ad : {QStringLiteral("rostervale"), QStringLiteral("rosterlink")}) {
            QFile f(yol(QStringLiteral("usr/share/applications/%1.desktop").arg(ad)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString metin = QString::fromUtf8(f.readAll());
            QVERIFY(metin.contains(QStringLiteral("Exec=%1\n").arg(ad)));
            QVERIFY(m_dosyalar.contains(QStringLiteral("usr/bin/") + ad));
            // A generic name, and a comment in Turkish (the program's own name stays as it is).
            QVERIFY(metin.contains(
                QRegularExpression(QStringLiteral("^GenericName=\\S"), QRegularExpression::MultilineOption)));
            QVERIFY(metin.contains(
                QRegularExpression(QStringLiteral("^Comment=.*[çğıöşüÇĞİÖŞÜ]"), QRegularExpression::MultilineOption)));
            const QString dogrulayici = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
            if (!dogrulayici.isEmpty()) {
                const Cikti v = calistir(dogrulayici, {f.fileName()});
                QVERIFY2(v.kod == 0 && v.cikti.trimmed().isEmpty(), qPrintable(v.cikti + v.hatalar));
            }
        }
    }

    void kurulumKomutuPakettenCalisir()
    {
        const QString arac = yol(QStringLiteral("usr/lib/rostervale/rostervale-kurulum"));
        const Cikti yardim = calistir(arac, {QStringLiteral("--help")});
        QCOMPARE(yardim.kod, 0);
        QVERIFY(yardim.cikti.startsWith(QStringLiteral("Kullanım: rostervale-kurulum")));

        // A new database on the project's server, from the package's own initial database, and
        // the schema step; then the same database again: only the schema step.
        const DbSettings sunucu = TestDatabase::serverSettings();
        const QString veritabani = TestDatabase::uniqueName(QStringLiteral("paket"));
        const QString hesap = veritabani.left(20) + QStringLiteral("_h");
        const QStringList argumanlar{
            QStringLiteral("--host"),       sunucu.host, QStringLiteral("--port"),      QString::number(sunucu.port),
            QStringLiteral("--admin-user"), sunucu.user, QStringLiteral("--database"),  veritabani,
            QStringLiteral("--user"),       hesap,       QStringLiteral("--user-host"), QStringLiteral("127.0.0.1")};
        const Cikti ilk = calistir(arac, argumanlar, sunucu.password + QStringLiteral("\n\n"));
        const Cikti ikinci = calistir(arac, argumanlar, sunucu.password + QStringLiteral("\n"));

        const QString yonetici = QStringLiteral("paket_yonetici");
        QString surum;
        {
            QVERIFY(Db::open(yonetici, sunucu));
            const QSqlDatabase db = Db::connection(yonetici);
            surum = Db::scalar(db, QStringLiteral("SELECT DegerSTR FROM %1.genel_ayarlar WHERE Alan = 'versiyon'")
                                       .arg(Db::quoteIdentifier(veritabani)))
                        .toString();
            Db::exec(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Db::quoteIdentifier(veritabani)));
            Db::exec(db, QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1'").arg(hesap));
        }
        Db::close(yonetici);

        QVERIFY2(ilk.kod == 0, qPrintable(ilk.hatalar + ilk.cikti));
        QVERIFY(ilk.cikti.contains(QStringLiteral("İlk veritabanı yüklendi (%1).")
                                       .arg(QDir::cleanPath(yol(QStringLiteral("usr/share/rostervale/initial.sql"))))));
        QCOMPARE(surum, QString::fromLatin1(EnYeniVersiyon));
        QVERIFY2(ikinci.kod == 0, qPrintable(ikinci.hatalar + ikinci.cikti));
        QVERIFY(ikinci.cikti.contains(QStringLiteral("Şema adımı çalıştı; şema sürümü %1.").arg(EnYeniVersiyon)));
    }
};

QTEST_MAIN(TestPaket)
#include "tst_paket.moc"
