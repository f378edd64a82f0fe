// rvbench kesinti [--kinds smack,timmy,qbt,master] [--modes table,file] [--seeds 1,2,3] [--kills N]
//                 [--clean N] [--punches N] [--days N] [--window MS] [--point NAME [--limit N]]
//                 [--plan STEP,...] [--earlier on] [--file N] [--verbose on]
// The fault campaign of the transfer program: for each kind, mode and seed, one terminal holding
// the punches of the days up to yesterday; the test build of Rosterlink run unattended and killed
// (SIGKILL) N times at a random moment of its run (drawn from the seed, within the time a clean
// run of the same takes, or within --window ms), then run to its end; what it handed over
// (transfer rows, or lines of the transfer text file) is counted against what the terminal held.
// With --point the runs are killed at a kill point of the test build instead, at its n-th pass drawn
// from 1..N (--limit, default the punches); with --plan the first runs as named, in turn, before
// the drawn kills ("850" killed after 850 ms, "kayit:700" at the 700th journaled record, "kayit" at
// a drawn one, "aktarim:1|temizleme:1" one of the two). One line per campaign, then the table's
// totals. With --earlier on the terminal was downloaded (empty) once today before its
// punches came, as a unit swapped for one that holds punches nobody has read. With --file N the
// first N punches wait as lines of the transfer file (an earlier text-mode run wrote them) instead
// of on the terminal; "aktarildi:1" in --plan then kills a run right after its commit, before the
// file is rewritten.
#include "bench/BenchRegistry.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/KesintiKampanyasi.h"
#include "tools/termsim/TermSim.h"

#include <QDir>
#include <QTextStream>

namespace {

struct Tur {
    QString ad;
    int tip;
};

int kesintiKampanyasi(const QStringList &args)
{
    QTextStream out(stdout);
    const QStringList bilinen{"--kinds", "--modes", "--seeds", "--kills", "--clean", "--punches", "--days", "--window", "--point", "--limit", "--plan", "--earlier", "--file", "--verbose"};
    for (qsizetype i = 0; i < args.size(); i += 2)
        if (!bilinen.contains(args.at(i)) || i + 1 >= args.size()) {
            out << BenchRegistry::usage(QStringLiteral("kesinti")) << Qt::endl;
            return 2;
        }
    const QHash<QString, int> tipler{{"qbt", 1}, {"master", 3}, {"smack", 4}, {"timmy", 6}};
    QList<Tur> turler;
    for (const QString &t : benchOption(args, "--kinds", "smack,timmy,qbt,master").split(QLatin1Char(','))) {
        if (!tipler.contains(t)) {
            out << "kesinti: unknown kind " << t << " (smack, timmy, qbt, master)" << Qt::endl;
            return 2;
        }
        turler << Tur{t, tipler.value(t)};
    }
    QList<bool> kipler;
    for (const QString &k : benchOption(args, "--modes", "table,file").split(QLatin1Char(','))) {
        if (k != QLatin1String("table") && k != QLatin1String("file")) {
            out << "kesinti: unknown mode " << k << " (table, file)" << Qt::endl;
            return 2;
        }
        kipler << (k == QLatin1String("table"));
    }
    QList<quint32> tohumlar;
    for (const QString &t : benchOption(args, "--seeds", "1,2,3").split(QLatin1Char(',')))
        tohumlar << t.toUInt();

    kesinti::Ayar sablon;
    sablon.kesme = benchOption(args, "--kills", "20").toInt();
    sablon.temiz = benchOption(args, "--clean", "2").toInt();
    sablon.punch = benchOption(args, "--punches", "4000").toInt();
    sablon.gun = benchOption(args, "--days", "20").toInt();
    sablon.sureMs = benchOption(args, "--window", "0").toInt();
    sablon.kesmeNoktasi = benchOption(args, "--point");
    sablon.kesmeSiniri = benchOption(args, "--limit", QString::number(sablon.punch)).toInt();
    if (const QString plan = benchOption(args, "--plan"); !plan.isEmpty())
        sablon.plan = plan.split(QLatin1Char(','));
    sablon.oncekiAktarim = benchOption(args, "--earlier") == QLatin1String("on");
    sablon.dosyada = benchOption(args, "--file", "0").toInt();
    const bool ayrinti = benchOption(args, "--verbose") == QLatin1String("on");
    if (sablon.kesme < 0 || sablon.temiz < 1 || sablon.punch < 1 || sablon.gun < 1 || sablon.dosyada < 0 ||
        sablon.dosyada > sablon.punch) {
        out << BenchRegistry::usage(QStringLiteral("kesinti")) << Qt::endl;
        return 2;
    }

    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("benchkesinti"));
    if (!benchVeritabani(tdb, out))
        return 1;
    {
        rl::Tdatalar datalar; // the transfer program's tables
        datalar.setBaglantiAyarlari(tdb.settings());
        QString hata;
        if (!datalar.Baglan(&hata)) {
            out << "kesinti: " << hata << Qt::endl;
            return 1;
        }
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "kesinti: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl kontrol(&sim);

    out << "kesinti: " << sablon.punch << " punches of " << sablon.gun << " days";
    if (sablon.dosyada > 0)
        out << " (" << sablon.dosyada << " of them in the transfer file)";
    out << ", " << sablon.kesme
        << " kills at random moments, then " << sablon.temiz << " runs to their end" << Qt::endl;
    out << "kind    mode   seed  window ms  killed  ended (status)   held  handed  lost  doubled  foreign  "
           "silent loss"
        << Qt::endl;
    int kayip = 0, cift = 0, sessiz = 0, hatali = 0, kampanya = 0;
    for (const Tur &t : std::as_const(turler))
        for (const bool tablo : std::as_const(kipler))
            for (const quint32 tohum : std::as_const(tohumlar)) {
                kesinti::Ayar a = sablon;
                a.tur = t.ad;
                a.tip = t.tip;
                a.tablo = tablo;
                a.tohum = tohum;
                // With --verbose: after each run, how it ended, the journal folder and the rows handed over.
                const auto izle = [&](const kesinti::Kurulus &k, const kesinti::Calisma &c) {
                    if (!ayrinti)
                        return;
                    QStringList hata;
                    for (const QString &s : QString::fromUtf8(c.hata).split(QLatin1Char('\n')))
                        if (!s.trimmed().isEmpty() && !s.contains(QLatin1String("propagateSizeHints")))
                            hata << s.trimmed();
                    QString e;
                    const int teslim = int(k.teslimEdilen(tdb.db(), tablo, QStringLiteral("001"), &e).size());
                    out << "        " << (c.olduruldu ? QStringLiteral("killed") : QString::number(c.durum))
                        << ", handed " << teslim << ", journals: "
                        << QDir(k.kurulum.kok.filePath(QStringLiteral("Rosterlink/AktarimGuncesi")))
                               .entryList(QDir::Files)
                               .join(QLatin1Char(' '))
                        << (hata.isEmpty() ? QString() : QStringLiteral("; ") + hata.join(QStringLiteral(" | ")))
                        << Qt::endl;
                };
                const kesinti::Sonuc r = kesinti::calistir(tdb.db(), tdb.settings(), kontrol, a, izle);
                ++kampanya;
                if (!r.hata.isEmpty()) {
                    out << t.ad << " " << (tablo ? "table" : "file") << " " << tohum << ": " << r.hata << Qt::endl;
                    ++hatali;
                    continue;
                }
                kayip += r.kayip;
                cift += r.cift + r.yabanci;
                sessiz += r.sessizKayipYok() ? 0 : 1;
                out << qSetFieldWidth(8) << Qt::left << t.ad << qSetFieldWidth(7) << (tablo ? "table" : "file")
                    << qSetFieldWidth(6) << tohum << qSetFieldWidth(11) << r.sureMs << qSetFieldWidth(8) << r.olen()
                    << qSetFieldWidth(17) << r.durumlar() << qSetFieldWidth(6) << r.tutulan << qSetFieldWidth(8)
                    << r.teslim << qSetFieldWidth(6) << r.kayip << qSetFieldWidth(9) << r.cift << qSetFieldWidth(9)
                    << r.yabanci << qSetFieldWidth(0) << (r.sessizKayipYok() ? "no" : "YES") << Qt::endl;
                if (!r.kayiplar.isEmpty())
                    out << "        lost, e.g.: " << r.kayiplar.join(QStringLiteral(", ")) << Qt::endl;
                const kesinti::Calisma &son = r.calismalar.last();
                if (son.durum != 0)
                    out << "        last run: " << QString::fromUtf8(son.hata).trimmed().replace('\n', QStringLiteral(" | "))
                        << Qt::endl;
            }
    out << "total: " << kampanya << " campaigns, " << kayip << " lost, " << cift << " doubled, " << sessiz
        << " with a silent loss, " << hatali << " not run" << Qt::endl;
    return kayip == 0 && cift == 0 && sessiz == 0 && hatali == 0 ? 0 : 1;
}

} // namespace

static BenchRegistry::Add s_kesinti(
    QStringLiteral("kesinti"),
    QStringLiteral("[--kinds smack,timmy,qbt,master] [--modes table,file] [--seeds 1,2,3] [--kills N] [--clean N] "
                   "[--punches N] [--days N] [--window MS] [--point NAME [--limit N]] [--plan STEP,...] [--earlier on] [--file N] [--verbose on]"),
    kesintiKampanyasi);
