// rvbench transferyedek: a month of daily backup files of a large workforce put back into the
// transfer file, once whole and once by a date-time range of half the month, against reading
// the same files and writing their lines to a file without parsing, in the same run. Prints the
// times, the time per line and the peak memory.
//   rvbench transferyedek [--days D] [--lines L]   (L lines per daily file)
#include "bench/BenchRegistry.h"
#include "platform/files/TextFile.h"
#include "terminals/TransferYedekDeposu.h"
#include "tests/support/Dosya.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

int transferYedek(const QStringList &args)
{
    QTextStream out(stdout);
    int gun = 31, satir = 8000; // 2,000 persons, four punches a day
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int deger = args[i + 1].toInt();
        if (args[i] == QLatin1String("--days"))
            gun = deger;
        else if (args[i] == QLatin1String("--lines"))
            satir = deger;
        else
            gun = 0;
    }
    if (gun <= 0 || satir <= 0 || args.size() % 2) {
        out << "usage: rvbench transferyedek [--days D] [--lines L]" << Qt::endl;
        return 2;
    }
    QTemporaryDir dir;
    QStringList dosyalar;
    const QDate ilk(2024, 3, 1);
    for (int g = 0; g < gun; ++g) {
        const QDate d = ilk.addDays(g);
        QByteArray veri;
        veri.reserve(satir * 32);
        for (int s = 0; s < satir; ++s) {
            const int dakika = 7 * 60 + (s * 7) % (12 * 60);
            veri += QStringLiteral("%1,%2,%3,%4,%5:%6:00\r\n")
                        .arg(1 + s % 4)
                        .arg(s % 2000, 6, 10, QLatin1Char('0'))
                        .arg(s % 2)
                        .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
                        .arg(dakika / 60, 2, 10, QLatin1Char('0'))
                        .arg(dakika % 60, 2, 10, QLatin1Char('0'))
                        .toLatin1();
        }
        const QString yol = dir.filePath(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
        if (!dosyaYaz(yol, veri)) {
            out << "cannot write " << yol << Qt::endl;
            return 1;
        }
        dosyalar << yol;
    }
    const QString hedef = dir.filePath(QStringLiteral("Hareketler.txt"));
    const qint64 toplam = qint64(gun) * satir;
    out << "backups: " << gun << " files of " << satir << " lines (" << toplam << " lines)" << Qt::endl;

    // Baseline: the same files read and their lines written out, no parsing, no lock.
    QElapsedTimer t;
    t.start();
    QByteArray hepsi;
    for (const QString &y : dosyalar) {
        QByteArray v;
        if (!readFile(y, &v))
            return 1;
        hepsi += v;
    }
    if (!saveFileAtomically(dir.filePath(QStringLiteral("kopya.txt")), hepsi))
        return 1;
    const double kopya = t.nsecsElapsed() / 1e6;
    hepsi.clear();
    out << "copy without parsing: " << msText(kopya) << " ms" << Qt::endl;

    for (const bool tumu : {true, false}) {
        if (!dosyaYaz(hedef, QByteArray())) // empty again
            return 1;
        YedekGeriYukleme istek;
        istek.dosyalar = dosyalar;
        istek.hedef = hedef;
        istek.tumu = tumu;
        istek.baslangic = QDateTime(ilk.addDays(gun / 4), QTime(12, 0));
        istek.bitis = QDateTime(ilk.addDays(gun / 4 + gun / 2), QTime(12, 0));
        resetPeakMemory();
        const long once = currentMemoryKiB();
        t.restart();
        const YedekGeriYuklemeSonucu s = YedekleriGeriYukle(istek);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!s.hata.isEmpty()) {
            out << "error: " << s.hata << Qt::endl;
            return 1;
        }
        out << (tumu ? "restore, all lines: " : "restore, half the month by range: ") << msText(ms) << " ms, "
            << s.alinan << " lines appended, " << QString::number(ms * 1000.0 / double(toplam), 'f', 2)
            << " us per line read, x" << QString::number(ms / kopya, 'f', 1) << " the copy, peak memory +"
            << (peakMemoryKiB() - once) << " KiB" << Qt::endl;
    }
    return 0;
}

} // namespace

BenchRegistry::Add kayitTransferYedek(QStringLiteral("transferyedek"), QStringLiteral("[--days N] [--lines N]"),
                                      transferYedek);
