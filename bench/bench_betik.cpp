// rvbench betik: what running report scripts in a process of their own costs, and what a
// script that writes far too much costs the program.
//  - a small report (a progress line and about 40 KiB of HTML, no database) run through the
//    engine inside this process (a fresh request a run on the loaded engine) and through the
//    runner (one rvphp process a run), in turn: min / median / max of each;
//  - a script that never stops writing, run as the reports screen runs it (RaporMotoru) under
//    the default limits: how soon it is ended, the message, and this process's peak memory;
//  - a script that writes just under the output limit and ends: the same figures for a report
//    that is shown.
#include "attendance/RaporMotoru.h"
#include "bench/BenchRegistry.h"
#include "platform/php/PhpEngine.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/Dosya.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

const QByteArray KucukRapor = "<?php\necho '<?---10---';\n"
                              "echo '<html><body><table>';\n"
                              "for ($i = 0; $i < 400; $i++) echo '<tr><td>', $i, '</td><td>Ayşe Yılmaz</td>"
                              "<td>08:00</td><td>17:30</td><td>9:30</td></tr>';\n"
                              "echo '</table></body></html>';\n";
const QByteArray Sonsuz = "<?php $s = str_repeat('<tr><td>Ayşe Yılmaz</td><td>08:00</td></tr>', 1500);\n"
                          "while (true) { echo $s; }\n";

QString ozet(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1 / %2 / %3 ms")
        .arg(ms.first(), 0, 'f', 2)
        .arg(ms.at(ms.size() / 2), 0, 'f', 2)
        .arg(ms.last(), 0, 'f', 2);
}

int betik(const QStringList &args)
{
    QTextStream out(stdout);
    int tekrar = 30;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            tekrar = args[++i].toInt();
        } else {
            out << BenchRegistry::usage(QStringLiteral("betik")) << Qt::endl;
            return 2;
        }
    }
    if (tekrar <= 0) {
        out << "error: bad run count" << Qt::endl;
        return 2;
    }

    QTemporaryDir klasor; // no php.ini: the engine's own defaults
    const QString kucuk = klasor.filePath(QStringLiteral("Kucuk.php"));
    const QString sonsuz = klasor.filePath(QStringLiteral("Sonsuz.php"));
    const PhpLimits varsayilan;
    const QString sinirAlti = klasor.filePath(QStringLiteral("SinirAlti.php"));
    // 90 % of the default output limit, then the end.
    const QByteArray sinirAltiKodu = QStringLiteral("<?php $s = str_repeat('<tr><td>Ayşe Yılmaz</td></tr>', 2048);\n"
                                                    "$n = intdiv(%1, strlen($s)); for ($i = 0; $i < $n; $i++) echo "
                                                    "$s;\n")
                                         .arg(varsayilan.outputBytes * 9 / 10)
                                         .toUtf8();
    if (!dosyaYaz(kucuk, KucukRapor) || !dosyaYaz(sonsuz, Sonsuz) || !dosyaYaz(sinirAlti, sinirAltiKodu)) {
        out << "error: cannot write the scripts to " << klasor.path() << Qt::endl;
        return 1;
    }
    const PhpEngine::Variables degiskenler = {{QStringLiteral("db_name"), QStringLiteral("personel")},
                                              {QStringLiteral("BasTarih"), QStringLiteral("2024-01-01")}};
    const auto ilerlemeMi = [](const QByteArray &y) { return y.startsWith("<?---"); };

    // The engine inside this process, as the program ran scripts before: loaded once.
    PhpEngine &motor = PhpEngine::instance();
    QString hata;
    if (!motor.start(klasor.path(), &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    motor.setOutputFilter([&](const QByteArray &y) { return !ilerlemeMi(y); });
    PhpRunner::instance().start(klasor.path());

    QByteArray icerideCikti, surecCikti;
    QList<double> iceride, surec;
    QElapsedTimer t;
    for (int i = -1; i < tekrar; ++i) { // the first round warms the caches and is not counted
        t.start();
        const PhpEngine::Result a = motor.runFile(kucuk, degiskenler);
        const double aMs = double(t.nsecsElapsed()) / 1e6;
        t.start();
        const PhpRunResult b = PhpRunner::instance().runAndWait(kucuk, degiskenler, ilerlemeMi);
        const double bMs = double(t.nsecsElapsed()) / 1e6;
        if (!a.ok || !b.ok) {
            out << "error: " << (a.errors + b.errors).join(QLatin1Char('\n')) << Qt::endl;
            return 1;
        }
        icerideCikti = a.output;
        surecCikti = b.output;
        if (i >= 0) {
            iceride << aMs;
            surec << bMs;
        }
    }
    if (icerideCikti != surecCikti) {
        out << "error: the two runs wrote different reports" << Qt::endl;
        return 1;
    }
    out << "small report (" << surecCikti.size() / 1024 << " KiB of HTML, a progress line), " << tekrar
        << " runs each, min / median / max:" << Qt::endl;
    out << "  engine inside the program:  " << ozet(iceride) << Qt::endl;
    out << "  runner process (rvphp):     " << ozet(surec) << Qt::endl;

    // As the reports screen runs them, under the default limits.
    RaporMotoru rapor;
    QEventLoop dongu;
    RaporSonucu sonuc;
    QObject::connect(&rapor, &RaporMotoru::bitti, &dongu, [&](const RaporSonucu &s) {
        sonuc = s;
        dongu.quit();
    });
    const auto ekrandan = [&](const QString &dosya, const char *ad) {
        resetPeakMemory();
        const long once = currentMemoryKiB();
        t.start();
        if (!rapor.RunPHP(dosya, &hata)) {
            out << "error: " << hata << Qt::endl;
            return false;
        }
        dongu.exec();
        const qint64 ms = t.elapsed();
        const long tepe = peakMemoryKiB();
        out << ad << ": ended after " << ms << " ms, "
            << (sonuc.durum == RaporSonucu::Tamam
                    ? QStringLiteral("shown, %1 MB of text").arg(sonuc.metin.size() >> 20)
                    : QStringLiteral("not shown: ") + sonuc.hata.section(QLatin1Char('\n'), 0, 0))
            << Qt::endl;
        out << "  memory of the program: " << once << " KiB before, peak " << tepe << " KiB (limit "
            << (varsayilan.outputBytes >> 20) << " MB of output)" << Qt::endl;
        sonuc = {};
        return true;
    };
    if (!ekrandan(sonsuz, "a script that never stops writing") ||
        !ekrandan(sinirAlti, "a script writing 90 % of the output limit"))
        return 1;
    PhpRunner::instance().stop();
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("betik"), QStringLiteral("[--runs N]"), betik);

} // namespace
