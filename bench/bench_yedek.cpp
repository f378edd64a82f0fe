// rvbench backup: a backup and a restore of a database with a year of movements of a large
// workforce through the backup engine (option file, progress, safety checks), against
// mariadb-dump and mariadb run by hand on the same data in the same run (the dump's output
// redirected to a file, the file redirected into the client).
//   rvbench backup [--rows N] [--persons P] [--rounds R]
#include "bench/BenchRegistry.h"
#include "core/YedeklemeMotoru.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Times a database backup and restore through YedeklemeMotoru against mariadb-dump and the mariadb
// client started by hand on the same test database. Seeding fills persons and movements from the
// server's sequence tables. Each round runs the hand dump, then the engine backup, then the hand
// load of the hand dump file, then the engine restore of its own file. The restore comes last so
// that the movement count afterwards checks the engine's restore. The best time of each kind over
// all rounds is printed with the ratios. All output goes through one function-static stream.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Returns the argument after the first occurrence of name. It returns def when name is absent or
// is the last argument; for example {"--rows"} yields def.
QString secenek(const QStringList &args, const QString &name, const QString &def)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// Persons get IDs 1..P and six-digit zero-padded card numbers. Movement seq goes to person 1 + seq
// % P on day seq div P after 2025-01-01: with P = 2,000, seq 4,001 is person 2 on 2025-01-03.
// Entries fall from 07:30:00 to 08:29:59, exits from 17:00:00 to 18:29:59, and every 97th row gets
// reason code 5.
bool tohumla(QSqlDatabase db, int rows, int persons)
{
    QString e;
    const bool ok =
        Db::exec(db,
                 QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu) select seq, "
                                "lpad(seq, 6, '0'), concat('Ad', seq), concat('Soyad', seq), 1 from seq_1_to_%1")
                     .arg(persons),
                 {}, &e) &&
        Db::exec(
            db,
            QStringLiteral("insert into hareketler (PersonelID, Tarih, GirisSaat, GirisCihazID, TarihCikis, CikisSaat, "
                           "CikisCihazID, NedenKodu) select 1 + seq % %2, '2025-01-01' + interval (seq div %2) day, "
                           "sec_to_time(27000 + seq * 7 % 3600), 1, '2025-01-01' + interval (seq div %2) day, "
                           "sec_to_time(61200 + seq * 11 % 5400), 2, if(seq % 97 = 0, 5, 0) from seq_1_to_%1")
                .arg(rows)
                .arg(persons),
            {}, &e);
    // The && stops at the first failing statement, so e holds that statement's error.
    if (!ok)
        out() << "seeding failed: " << e << Qt::endl;
    return ok;
}

// The tool as a user runs it by hand: its own option file, the shell's redirections.
double elle(const QString &program, const QStringList &args, const QString &girdi, const QString &cikti)
{
    QProcess p;
    // An empty path leaves that stream unredirected, the way the dump writes to a file and the
    // load reads from one.
    if (!girdi.isEmpty())
        p.setStandardInputFile(girdi);
    if (!cikti.isEmpty())
        p.setStandardOutputFile(cikti);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // Waits with no timeout. A start failure, a crash or a nonzero exit code all return -1, which
    // the caller checks after the rounds.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out() << program << " failed: " << p.readAllStandardError() << Qt::endl;
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

int yedekBench(const QStringList &args)
{
    const int rows = secenek(args, QStringLiteral("--rows"), QStringLiteral("1000000")).toInt();
    const int persons = secenek(args, QStringLiteral("--persons"), QStringLiteral("2000")).toInt();
    // Clamped to at least 1 so the time lists are never empty when their minimum is taken.
    const int rounds = std::max(1, secenek(args, QStringLiteral("--rounds"), QStringLiteral("2")).toInt());
    const QString cnf = qEnvironmentVariable("RV_DB_DEFAULTS");
    if (cnf.isEmpty()) {
        out() << "RV_DB_DEFAULTS must name the client option file of the server (./dev bench sets it)" << Qt::endl;
        return 2;
    }
    // Both tools are looked up from the benchmark's own folder; the engine and the hand runs use
    // the same paths.
    const YedekAraclari araclar = YedekAraclariBul(QCoreApplication::applicationDirPath());
    if (araclar.dump.isEmpty() || araclar.istemci.isEmpty()) {
        out() << "mariadb-dump and mariadb are needed" << Qt::endl;
        return 1;
    }
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("bench"));
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!tohumla(tdb.db(), rows, persons))
        return 1;
    out() << "seeded " << rows << " movements of " << persons << " persons in " << t.elapsed() / 1000.0 << " s"
          << Qt::endl;
    const int tabloSayisi = Db::scalar(tdb.db(), QStringLiteral("select count(*) from information_schema.tables "
                                                                "where table_schema = database()"))
                                .toInt();

    QTemporaryDir dir;
    const QString elleDosya = dir.filePath(QStringLiteral("elle.sql"));
    const QString bizimDosya = dir.filePath(QStringLiteral("yedek.dat"));
    const QString defaults = QStringLiteral("--defaults-file=") + cnf;
    // Single transaction and hex-encoded binary columns for the hand dump; the client gets only
    // the option file and the database.
    const QStringList dumpSecenek{defaults, QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"),
                                  tdb.name()};
    const QStringList istemciSecenek{defaults, tdb.name()};

    YedeklemeMotoru m(tdb.db(), araclar);
    int ilerlemeSayisi = 0;
    qint64 sonDeger = 0, sonToplam = 0;
    // Counts the calls and keeps the last value and total, so each run's report count and final
    // position can be checked.
    m.ilerleme = [&](YedekAsamasi, qint64 d, qint64 top) {
        ++ilerlemeSayisi;
        sonDeger = d;
        sonToplam = top;
    };
    QList<double> elleDump, bizimDump, elleYukle, bizimYukle;
    QList<int> dumpIlerleme, yukleIlerleme;
    for (int r = 0; r < rounds; ++r) {
        elleDump << elle(araclar.dump, dumpSecenek, QString(), elleDosya);
        ilerlemeSayisi = 0;
        QString e;
        t.start();
        if (!m.YedekAl(bizimDosya, &e)) {
            out() << "backup failed: " << e << Qt::endl;
            return 1;
        }
        bizimDump << t.nsecsElapsed() / 1e9;
        dumpIlerleme << ilerlemeSayisi;
        // A finished backup whose last progress value differs from its total is reported but not
        // treated as a failure.
        if (sonDeger != sonToplam)
            out() << "backup progress ended at " << sonDeger << " of " << sonToplam << Qt::endl;

        elleYukle << elle(araclar.istemci, istemciSecenek, elleDosya, QString());
        ilerlemeSayisi = 0;
        t.start();
        if (!m.Yukle(bizimDosya, &e)) {
            out() << "restore failed: " << e << Qt::endl;
            return 1;
        }
        bizimYukle << t.nsecsElapsed() / 1e9;
        yukleIlerleme << ilerlemeSayisi;
        // Every round must restore exactly the seeded number of movements, or the benchmark stops
        // with 1.
        const int sayi = Db::scalar(tdb.db(), QStringLiteral("select count(*) from hareketler")).toInt();
        if (sayi != rows) {
            out() << "restore lost movements: " << sayi << " of " << rows << Qt::endl;
            return 1;
        }
    }
    // A -1 from any hand run makes the minimums meaningless, so the run ends with 1 before
    // printing.
    if (elleDump.contains(-1) || elleYukle.contains(-1))
        return 1;
    // The fastest round of each kind is compared. For example, a 12 s engine backup against a 10 s
    // hand dump gives the ratio 1.2.
    const double ed = *std::min_element(elleDump.begin(), elleDump.end());
    const double bd = *std::min_element(bizimDump.begin(), bizimDump.end());
    const double ey = *std::min_element(elleYukle.begin(), elleYukle.end());
    const double by = *std::min_element(bizimYukle.begin(), bizimYukle.end());
    out() << "tables: " << tabloSayisi << ", dump file MiB: " << QFileInfo(bizimDosya).size() / 1048576.0
          << " (by hand " << QFileInfo(elleDosya).size() / 1048576.0 << ")" << Qt::endl;
    out() << "best of " << rounds << " rounds, seconds" << Qt::endl;
    out() << "backup: " << bd << ", mariadb-dump by hand: " << ed << ", ratio " << bd / ed << " (goal <= 1.2)"
          << Qt::endl;
    out() << "restore (drop every table, load): " << by << ", mariadb by hand: " << ey << ", ratio " << by / ey
          << " (goal <= 1.2)" << Qt::endl;
    out() << "backup and restore: " << bd + by << ", by hand: " << ed + ey << ", ratio " << (bd + by) / (ed + ey)
          << " (goal <= 1.2)" << Qt::endl;
    // Only the first round's progress counts are printed.
    out() << "progress reports per backup: " << dumpIlerleme.first() << ", per restore: " << yukleIlerleme.first()
          << Qt::endl;
    return 0;
}

BenchRegistry::Add registerBackup(QStringLiteral("backup"), QStringLiteral("[--rows N] [--persons P] [--rounds R]"),
                                  yedekBench);

} // namespace
