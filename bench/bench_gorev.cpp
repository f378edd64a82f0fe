// rvbench gorev: the scheduled report mail. The daily attendance script (reports/GunlukDevam.php)
// mailed by the scheduler to N recipients over a local SMTP server, against the same script run
// N times alone, the same N messages made and sent alone in the same run; and the idle pass that the
// timer runs every 10 seconds when nothing is due, against a "SELECT 1" round trip. Prints the
// times, their ratios and the peak memory of the mailing.
#include "attendance/RaporDeposu.h"
#include "attendance/RaporMotoru.h"
#include "attendance/ZamanlanmisGorevMotoru.h"
#include "bench/BenchRegistry.h"
#include "platform/files/ProgramFolder.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/Dosya.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace ZamanlanmisGorev;

// Every pass below is asked about this fixed date, so the result does not depend on the day the
// bench runs.
const QDate Bugun(2024, 1, 17); // the report's day is the day before: a working Tuesday

int gorev(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000, alici = 20, satir = 200;
    for (int i = 0; i < args.size(); ++i) {
        const int deger = i + 1 < args.size() ? args[i + 1].toInt() : 0;
        if (args[i] == QLatin1String("--persons-count"))
            kisi = deger;
        else if (args[i] == QLatin1String("--recipients"))
            alici = deger;
        else if (args[i] == QLatin1String("--rows"))
            satir = deger;
        else
            kisi = 0;
        ++i;
    }
    if (kisi <= 0 || alici <= 0 || satir < 0) {
        out << BenchRegistry::usage(QStringLiteral("gorev")) << Qt::endl;
        return 2;
    }

    // The two scripts are copied from the source tree into Raporlar/ under a temporary folder,
    // which ProgramFolder then points at. If either copy fails, the bench stops with 1.
    QTemporaryDir program;
    for (const char *dosya : {"GunlukDevam.php", "RaporOrtak.inc"})
        if (!dosyaYaz(program.filePath(QStringLiteral("Raporlar/") + QLatin1String(dosya)),
                      dosyaOku(sourcePath(QStringLiteral("reports/") + QLatin1String(dosya))))) {
            out << "error: the report scripts were not found" << Qt::endl;
            return 1;
        }
    ProgramFolder::setPath(program.path());
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchgorev"));
    if (!benchVeritabani(tohum, out))
        return 1;
    QSqlDatabase db = tohum.db();
    if (!seedCalcWorkplace(db, kisi, QDate(2024, 1, 1), QDate(2024, 1, 31), out))
        return 1;
    QStringList kullanicilar, idler, raporlar;
    // Recipients are users 100 onward, each with a mail address. Their ids, joined by ';', become
    // the due report's recipient list.
    for (int i = 0; i < alici; ++i) {
        kullanicilar << QStringLiteral("(%1, 'kullanici%1', 'kullanici%1@firma.com.tr', 1)").arg(100 + i);
        idler << QString::number(100 + i);
    }
    // One report due; the others wait for the evening, as the idle pass finds them.
    raporlar << QStringLiteral("(1, 'Günlük Devam Listesi', 'GunlukDevam', '08:00:00', 1, 1, '2024-01-16', '%1')")
                    .arg(idler.join(QLatin1Char(';')));
    // The evening reports take ids 2 to satir+1, so together with report 1 the idle pass reads
    // satir+1 rows, as printed at the end.
    for (int i = 0; i < satir; ++i)
        raporlar << QStringLiteral("(%1, 'Akşam', 'GunlukDevam', '23:00:00', 1, 1, '2024-01-16', 'Tümü')").arg(i + 2);
    QString hata;
    if (!Db::exec(db,
                  QStringLiteral("insert into kullanicilar (id, Adi, MailAdres, GruplaraTamYetkili) values ") +
                      kullanicilar.join(QLatin1Char(',')),
                  {}, &hata) ||
        !Db::exec(db,
                  QStringLiteral("insert into zamanlanmis_raporlar (id, RaporAdi, RaporDosyaAdi, GonderimSaati, "
                                 "BaslaGun, BitisGun, GonderimTarihi, Kullanicilar) values ") +
                      raporlar.join(QLatin1Char(',')),
                  {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }

    // A certificate is made in the program folder, and an SMTP server is started over implicit TLS
    // with a user and password. ortam.mail repeats them, with SSL on and the certificate file
    // passed along.
    SmtpTestServer::Certificate sertifika;
    if (!SmtpTestServer::makeCertificate(program.path(), &sertifika, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, sertifika, QStringLiteral("rapor"), QStringLiteral("Gizli-7"));
    if (!sunucu.isRunning()) {
        out << "error: " << sunucu.error() << Qt::endl;
        return 1;
    }
    GonderimOrtami ortam;
    ortam.mail.sunucu = QStringLiteral("127.0.0.1");
    ortam.mail.port = QString::number(sunucu.port());
    ortam.mail.kullanici = QStringLiteral("rapor");
    ortam.mail.parola = QStringLiteral("Gizli-7");
    ortam.mail.kimden = QStringLiteral("rapor@firma.com.tr");
    ortam.mail.ssl = true;
    ortam.mail.sertifikaDosyasi = sertifika.certFile;
    ortam.programKlasoru = program.path();
    ortam.baglanti = tohum.settings();
    // The PHP runner is started on the program folder before any script runs, and is stopped only
    // after the last separate run.
    PhpRunner::instance().start(program.path());

    // The idle pass.
    const double birSelect = selectOneMicros(db);
    // The idle pass asks for due reports at 07:00, before every report's time, 200 times. The mean
    // microseconds per pass are later divided by the SELECT 1 round trip measured just before.
    constexpr int bosTur = 200;
    QList<ZamanlanmisRapor> bekleyenler;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < bosTur; ++i)
        if (!ZamanlanmisGorevDeposu::BekleyenRaporlar(db, QDateTime(Bugun, QTime(7, 0)), &bekleyenler, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
    const double bosMikro = double(t.nsecsElapsed()) / 1000.0 / bosTur;

    // The script once before measuring, so that the runner's files are in the cache.
    ZamanlanmisRapor rapor;
    bool bulundu = false;
    ZamanlanmisGorevDeposu::RaporOku(db, 1, &rapor, &bulundu);
    QString html;
    if (!GenelRaporal(rapor, {100, QString(), 0, 1}, Bugun, ortam, &html, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }

    // The scheduler's pass.
    resetPeakMemory();
    // The peak is reset and the current memory read immediately before the mailing, so tepeKiB
    // covers only the scheduler's pass.
    const long onceKiB = currentMemoryKiB();
    // At 08:00 exactly one report, the 08:00 one, must be due; if any 23:00 report shows up, the
    // size check fails.
    if (!ZamanlanmisGorevDeposu::BekleyenRaporlar(db, QDateTime(Bugun, QTime(8, 0)), &bekleyenler, &hata) ||
        bekleyenler.size() != 1) {
        out << "error: the report is not due " << hata << Qt::endl;
        return 1;
    }
    QList<RaporGonderimi> sonuclar;
    t.restart();
    // Success needs both the call and the first result's tamam. On failure, hata and that result's
    // errors are printed together.
    if (!RaporlariGonder(db, bekleyenler, {}, Bugun, ortam, {}, &sonuclar, &hata) || !sonuclar.value(0).tamam) {
        out << "error: " << hata << sonuclar.value(0).hatalar.join(QStringLiteral("; ")) << Qt::endl;
        return 1;
    }
    const double gecisSn = double(t.nsecsElapsed()) / 1e9;
    const long tepeKiB = peakMemoryKiB();
    // The wait for alici messages, up to 60 s, comes after the timer was read, so delivery that
    // outlasts the call is not timed.
    if (!sunucu.waitForMessages(alici, 60000)) {
        out << "error: the server did not get every message" << Qt::endl;
        return 1;
    }

    // The same work alone: the script for each recipient, then each message made (its plain part
    // taken from the HTML), then the messages sent over one connection.
    QStringList htmller;
    t.restart();
    // html ends up holding the last recipient's output, which the first report line measures in
    // KiB.
    for (int i = 0; i < alici; ++i) {
        if (!GenelRaporal(rapor, {100 + i, QString(), 0, 1}, Bugun, ortam, &html, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        htmller << html;
    }
    const double betikSn = double(t.nsecsElapsed()) / 1e9;
    QList<Net::MailMessage> iletiler;
    t.restart();
    for (int i = 0; i < alici; ++i)
        iletiler << RaporDeposu::Ileti(ortam.mail, QStringLiteral("kullanici%1@firma.com.tr").arg(100 + i),
                                       {Konu(ortam.mail, rapor), htmller[i]});
    const double iletiSn = double(t.nsecsElapsed()) / 1e9;
    Net::SmtpMailer mailer(OtoMailDeposu::SmtpAyarlari(ortam.mail));
    t.restart();
    for (const Net::MailMessage &ileti : std::as_const(iletiler))
        if (!mailer.send(ileti, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
    const double postaSn = double(t.nsecsElapsed()) / 1e9;
    PhpRunner::instance().stop();

    out << "report: GunlukDevam.php over " << kisi << " persons, " << html.size() / 1024 << " KiB of HTML, to " << alici
        << " recipients" << Qt::endl;
    out << "scheduled mailing: " << QString::number(gecisSn, 'f', 3) << " s  ("
        << QString::number(gecisSn * 1000 / alici, 'f', 1) << " ms per recipient)" << Qt::endl;
    // The ratio is the scheduled time over the sum of the three separate parts; for example, 3.0 s
    // against 1.8 + 0.2 + 0.5 = 2.5 s gives 1.20.
    out << "the same alone: scripts " << QString::number(betikSn, 'f', 3) << " s + making the messages "
        << QString::number(iletiSn, 'f', 3) << " s + sending them " << QString::number(postaSn, 'f', 3) << " s; ratio "
        << QString::number(gecisSn / (betikSn + iletiSn + postaSn), 'f', 2) << Qt::endl;
    // For example, a 150 us idle pass against a 50 us SELECT 1 prints 3.00 round trips.
    out << "idle pass over " << satir + 1 << " scheduled reports: " << QString::number(bosMikro, 'f', 1) << " us  ("
        << QString::number(bosMikro / birSelect, 'f', 2) << " SELECT 1 round trips of "
        << QString::number(birSelect, 'f', 1) << " us)" << Qt::endl;
    out << "memory: " << onceKiB << " KiB before the mailing, peak " << tepeKiB << " KiB during it" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("gorev"), QStringLiteral("[--persons-count N] [--recipients N] [--rows N]"),
                         gorev);

} // namespace
