// rvbench donma [--zaman-asimi S] [--runs R] [--writers W]: a database server that freezes (a TCP
// proxy in front of it stops passing bytes) in the middle of the log import (after its first
// batch, on W connections) and of an unattended Rosterlink transfer (right after the terminal's
// listing, the test build of the program in its own process), with [Database] ZamanAsimi=S. Prints
// the seconds from the freeze to the end of each run, min / median / max of R runs, against S.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TcpProxy.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// Persons seeded in `personel`, with card numbers 1001 to 1200. The transfer rows and the banner's
// punch count are derived from it.
constexpr int kKisi = 200;

// "min / median / max s (median as a multiple of the time-out)"
QString ozet(QList<double> s, int zamanAsimi)
{
    std::sort(s.begin(), s.end());
    const double orta = s[s.size() / 2];
    return QStringLiteral("%1 / %2 / %3 s (%4x ZamanAsimi at the median)")
        .arg(s.first(), 0, 'f', 1)
        .arg(orta, 0, 'f', 1)
        .arg(s.last(), 0, 'f', 1)
        .arg(orta / zamanAsimi, 0, 'f', 2);
}

// A week of entries and exits of the persons, waiting in the transfer table.
bool aktarimTohumu(QSqlDatabase db, QTextStream &out)
{
    // Both tables are emptied so that every run imports the same load.
    if (!benchExec(db, QStringLiteral("delete from transfertable"), out) ||
        !benchExec(db, QStringLiteral("delete from hareketler"), out))
        return false;
    // 7 days × 200 persons × 2 punches gives 2800 rows. The minute digit is k % 10 and GCDurum is
    // 1 only for the morning row: person 13 punches 07:53 with 1 and 17:03 with 0.
    QStringList satirlar;
    for (int gun = 0; gun < 7; ++gun)
        for (int k = 1; k <= kKisi; ++k)
            for (const char *saat : {"07:5%1", "17:0%1"})
                satirlar << QStringLiteral("('%1', '%2', '%3', '1', '%4', '0', '0')")
                                .arg(1000 + k)
                                .arg(QDate(2026, 3, 2).addDays(gun).toString(QStringLiteral("yyyy/MM/dd")))
                                .arg(QString::fromLatin1(saat).arg(k % 10))
                                .arg(saat[0] == '0' ? 1 : 0);
    return insertRows(db, QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                         "HataNo) values "),
                      satirlar, out);
}

// Seconds from the freeze to the end of an import that meets it; -1 when the import did not fail.
double donanAktarim(const DbSettings &sunucu, int zamanAsimi, int yazici)
{
    TcpProxy vekil; // a new one a run: the silence of the last frozen one is not this one's
    if (!vekil.start(sunucu.host, sunucu.port))
        return -1;
    DbSettings s = sunucu;
    s.port = vekil.port();
    // The import's connection goes through the proxy and carries the time-out under test.
    s.timeoutSeconds = zamanAsimi;
    const QString ad = QStringLiteral("bench_donma");
    if (!Db::open(ad, s))
        return -1;
    QElapsedTimer donma;
    bool ok = true;
    {
        AktarimAyarlari a;
        a.Yazicilar = yazici;
        a.SatirGrubu = 100;
        TransferDeposu depo(Db::connection(ad), a);
        // Only the first progress call freezes the proxy and starts the clock, so the freeze comes
        // after the first batch. Returning true lets the import go on into the silence.
        depo.ilerleme = [&](int, int) {
            if (!donma.isValid()) {
                vekil.setMode(TcpProxy::Mode::Freeze);
                donma.start();
            }
            return true;
        };
        AktarimSayaclari sayac;
        ok = depo.TumunuIsle(sayac);
    }
    // -1 if the progress callback never ran, so there was no freeze.
    const double saniye = donma.isValid() ? donma.nsecsElapsed() / 1e9 : -1;
    // The proxy passes bytes again before the connection is closed.
    vekil.setMode(TcpProxy::Mode::Forward);
    Db::close(ad);
    // An import that succeeded despite the freeze gives -1, which the caller treats as a failed
    // run.
    return ok ? -1 : saniye;
}

// Seconds from the freeze to the end of an unattended Rosterlink run whose database freezes
// right after the listing; -1 when the run did not end with status 1.
double donanRosterlink(TestDatabase &tdb, TermSimControl &kontrol, int port, int zamanAsimi, int tur,
                       QTextStream &out)
{
    // `kur` returns an error text; an empty text means the setup succeeded.
    Kurulum kurulum;
    const QString kuruldu = kurulum.kur(tdb.settings());
    if (!kuruldu.isEmpty()) {
        out << "donma: " << kuruldu << Qt::endl;
        return -1;
    }
    TcpProxy vekil;
    if (!vekil.start(tdb.settings().host, tdb.settings().port))
        return -1;
    DbSettings s = tdb.settings();
    s.port = vekil.port();
    const QString ini = kurulum.kok.filePath(QStringLiteral("Rosterlink/Ayarlar.ini"));
    // `ZamanAsimi` is appended before `[Ayarlar]` opens, so it joins the last section the file
    // already has.
    if (!writeDatabaseIni(ini, s))
        return -1;
    QFile f(ini);
    if (!f.open(QIODevice::Append))
        return -1;
    f.write(QStringLiteral("ZamanAsimi=%1\r\n[Ayarlar]\r\nTabloKayit=1\r\n").arg(zamanAsimi).toUtf8());
    f.close();
    QJsonArray loglar;
    // 50 logs for users 1001 to 1050. The day is 10 + tur % 15, so consecutive runs use different
    // days: run 0 gives 2026-03-10 and run 16 gives 2026-03-11. The minute is k, zero-padded, as
    // in 07:07:00.
    for (int k = 0; k < 50; ++k)
        loglar << QJsonObject{{"user", QString::number(1001 + k)},
                              {"time", QStringLiteral("2026-03-%1 07:%2:00").arg(10 + tur % 15).arg(k % 60, 2, 10,
                                                                                                      QLatin1Char('0'))},
                              {"inout", 0},
                              {"verify", 1}};
    if (!kontrol.seedLogs(port, loglar))
        return -1;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RV_KESME_NOKTASI"), QStringLiteral("listelemeSonu:1:bekle"));
    env.insert(QStringLiteral("RV_DEVICE_READ_TIMEOUT_MS"), QStringLiteral("2000"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(kurulum.kok.path());
    p.start(kurulum.exe, {QStringLiteral("/oto")});
    const QString isaret = kurulum.kok.filePath(QStringLiteral("Rosterlink/kesme-listelemeSonu"));
    QElapsedTimer bekle;
    bekle.start();
    // Polls every 20 ms for the marker file. It stops after 60 s or as soon as the process has
    // exited.
    while (!QFile::exists(isaret) && bekle.elapsed() < 60000 && p.state() != QProcess::NotRunning)
        QThread::msleep(20);
    if (!QFile::exists(isaret)) {
        p.kill();
        p.waitForFinished();
        out << "donma: Rosterlink did not reach the end of its listing: " << p.readAllStandardError() << Qt::endl;
        return -1;
    }
    // The proxy is frozen and the clock started before the marker is removed. Whatever the program
    // does once the marker is gone meets a database that is already silent.
    vekil.setMode(TcpProxy::Mode::Freeze);
    QElapsedTimer donma;
    donma.start();
    QFile::remove(isaret);
    // Bounded at ten minutes. A run that does not end by then is killed and counts as failed.
    const bool bitti = p.waitForFinished(10 * 60 * 1000);
    const double saniye = donma.nsecsElapsed() / 1e9;
    vekil.setMode(TcpProxy::Mode::Forward);
    if (!bitti) {
        p.kill();
        p.waitForFinished();
    }
    const QByteArray hata = p.readAllStandardError();
    // Only a normal exit with code 1 counts as the expected time-out failure. Anything else gives
    // -1.
    if (!bitti || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 1) {
        out << "donma: Rosterlink ended otherwise: " << hata << Qt::endl;
        return -1;
    }
    // A message that does not name `ZamanAsimi` is only reported; the run still counts.
    if (!hata.contains("ZamanAsimi"))
        out << "donma: Rosterlink's message does not name the time-out: " << hata << Qt::endl;
    // The punches wait in the journal: the next run hands them over.
    runOffscreen(kurulum.exe, {QStringLiteral("/oto")}, kurulum.kok.path());
    return saniye;
}

// Any unknown flag sets the run count to 0, and an odd argument count is rejected too. Both print
// the usage and return 2. Any failed setup or run returns 1.
int donma(const QStringList &args)
{
    QTextStream out(stdout);
    int zamanAsimi = 10, tekrar = 3, yazici = 1;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        // A value that is not a number reads as 0, which the check below rejects.
        const int v = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--zaman-asimi"))
            zamanAsimi = v;
        else if (args.at(i) == QLatin1String("--runs"))
            tekrar = v;
        else if (args.at(i) == QLatin1String("--writers"))
            yazici = v;
        else
            tekrar = 0;
    }
    if (zamanAsimi <= 0 || tekrar <= 0 || yazici <= 0 || args.size() % 2) {
        out << BenchRegistry::usage(QStringLiteral("donma")) << Qt::endl;
        return 2;
    }
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("benchdonma"));
    if (!tdb.isValid()) {
        out << "donma: " << tdb.error() << Qt::endl;
        return 1;
    }
    QSqlDatabase db = tdb.db();
    const QString isyeri = gunduzIsyeri(db);
    if (!isyeri.isEmpty()) {
        out << "donma: " << isyeri << Qt::endl;
        return 1;
    }
    QStringList kisiler;
    // IDs 1 to 200 with card numbers 1001 to 1200. These match the `KartNo` values in the transfer
    // rows and the users in the terminal logs.
    for (int k = 1; k <= kKisi; ++k)
        kisiler << QStringLiteral("(%1, '%2', 'Ad', 'Soyad', 1, '2024-01-01')").arg(k).arg(1000 + k);
    if (!insertRows(db, QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) "
                                       "values "),
                    kisiler, out))
        return 1;
    {
        // Connecting makes Rosterlink's tables. The block ends the object right after that.
        rl::Tdatalar datalar; // the transfer program's tables
        datalar.setBaglantiAyarlari(tdb.settings());
        if (!datalar.Baglan()) {
            out << "donma: Rosterlink's tables could not be made" << Qt::endl;
            return 1;
        }
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "donma: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl kontrol(&sim);
    const int port = kontrol.addTerminal(QStringLiteral("smack"));
    // The simulator's port is bound to the `?` for `ipport` of device 1.
    if (port < 0 || !Db::exec(db,
                              "insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, baglan, "
                              "AktarimdaGoster, CihazTipi, giris_cikis) values (1, 'Ana Kapı', 1, '127.0.0.1', ?, 1, "
                              "1, 4, 1)",
                              {port})) {
        out << "donma: cannot add the terminal: " << kontrol.lastError() << Qt::endl;
        return 1;
    }
    // 200 persons × 14 punches (7 days, in and out) gives 2800.
    out << "donma: ZamanAsimi=" << zamanAsimi << " s, " << tekrar << " run(s); the import of " << kisiler.size() * 14
        << " punches on " << yazici << " connection(s), Rosterlink after its listing" << Qt::endl;

    QList<double> aktarim, rosterlink;
    // Each run reseeds the transfer table, then measures the import and then Rosterlink. The first
    // run that does not fail at the time-out stops the bench with no summary.
    for (int n = 0; n < tekrar; ++n) {
        if (!aktarimTohumu(db, out))
            return 1;
        const double a = donanAktarim(tdb.settings(), zamanAsimi, yazici);
        const double r = donanRosterlink(tdb, kontrol, port, zamanAsimi, n, out);
        if (a < 0 || r < 0) {
            out << "donma: run " << n + 1 << " did not end with the time-out" << Qt::endl;
            return 1;
        }
        out << "run " << n + 1 << ": import " << QString::number(a, 'f', 1) << " s, Rosterlink "
            << QString::number(r, 'f', 1) << " s after the freeze" << Qt::endl;
        aktarim << a;
        rosterlink << r;
    }
    out << "import, freeze to end: " << ozet(aktarim, zamanAsimi) << Qt::endl;
    out << "Rosterlink, freeze to end: " << ozet(rosterlink, zamanAsimi) << Qt::endl;
    return 0;
}

} // namespace

static BenchRegistry::Add s_donma(QStringLiteral("donma"), QStringLiteral("[--zaman-asimi S] [--runs R] [--writers W]"),
                                  donma);
