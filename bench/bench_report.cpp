// rvbench report: the monthly timesheet summary script (reports/AylikPuantaj.php) run through
// the script runner (rvphp, one process a run) over the calculated results of the `rvbench calc`
// workplace, against the same queries run directly through the client library in the same
// process. Prints the seconds of each, their ratio and the peak memory of the report runs.
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/RaporMotoru.h"
#include "bench/BenchRegistry.h"
#include "core/Fonksiyonlar.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

const QString Betik = QStringLiteral("AylikPuantaj.php");
const QString BordroAlanlari = QStringLiteral("1;1;1;1 2;1;1;1 50;1;1;1 60;0;1;1 80;0;1;1");

double medyan(QList<double> l)
{
    std::sort(l.begin(), l.end());
    return l.isEmpty() ? 0 : l.at(l.size() / 2);
}

// The statements the script runs for all personnel of a user with rights on every group, in
// its order, with the same values bound; every row is read, every column taken as text.
// Keep them in step with reports/AylikPuantaj.php and reports/RaporOrtak.inc.
qint64 betiginSorgulari(QSqlDatabase db, const QString &bas, const QString &son, QString *hata)
{
    const QList<QPair<QString, QVariantList>> sorgular = {
        {QStringLiteral("select r.personel_id, r.bordro_id, sum(r.dakika) dakika, round(sum(r.miktar), 2) tutar, "
                        "count(distinct case when r.dakika <> 0 or r.miktar <> 0 then r.tarih end) gun "
                        "from hesap_sonuclari r join personel p on p.ID = r.personel_id "
                        "where r.tarih between ? and ? and 1 = 1 group by r.personel_id, r.bordro_id"),
         {bas, son}},
        {QStringLiteral("select id, BordroAdi from bordroalanlari"), {}},
        {QStringLiteral("select p.ID, p.KartNo, p.SicilNo, p.Adi, p.Soyadi from personel p where 1 = 1 and p.ID in "
                        "(select distinct personel_id from hesap_sonuclari where tarih between ? and ?) "
                        "order by p.KartNo, p.ID"),
         {bas, son}},
        {QStringLiteral("select Adi from kullanicilar where id = ?"), {1}},
    };
    qint64 karakter = 0;
    for (const auto &[sql, degerler] : sorgular) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Db::exec(db, sql, degerler, hata, &q))
            return -1;
        const int sutun = q.record().count();
        while (q.next())
            for (int i = 0; i < sutun; ++i)
                karakter += q.value(i).toString().size();
    }
    return karakter;
}

int report(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    int tekrar = 3;
    for (int i = 0; i < args.size(); ++i) {
        const QString deger = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == QLatin1String("--persons-count")) {
            kisi = deger.toInt();
            ++i;
        } else if (args[i] == QLatin1String("--runs")) {
            tekrar = deger.toInt();
            ++i;
        } else {
            out << "usage: rvbench report [--persons-count N] [--runs N]" << Qt::endl;
            return 2;
        }
    }
    if (kisi <= 0 || tekrar <= 0) {
        out << "error: bad person or run count" << Qt::endl;
        return 2;
    }
    const QDate bas(2024, 1, 1), son(2024, 1, 31);
    const QString betik = sourcePath(QStringLiteral("reports/") + Betik);
    if (!QFile::exists(betik)) {
        out << "error: no script at " << betik << Qt::endl;
        return 1;
    }

    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchreport"));
    if (!tohum.isValid()) {
        out << "error: " << tohum.error() << Qt::endl;
        return 1;
    }
    QSqlDatabase db = tohum.db();
    QElapsedTimer t;
    t.start();
    if (!seedCalcWorkplace(db, kisi, bas, son, out))
        return 1;
    PuantajHesapMotoru hesap;
    hesap.baslangicTarihi = bas;
    hesap.bitisTarihi = son;
    QString hata;
    if (!hesap.HesapBaslat(db, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    out << "seeded and calculated " << hesap.sayac().kisi << " persons x " << bas.daysTo(son) + 1 << " days ("
        << hesap.sayac().satir << " result rows) in " << t.elapsed() << " ms" << Qt::endl;

    QTemporaryDir iniKlasoru; // the engine's own defaults, no php.ini
    PhpRunner::instance().start(iniKlasoru.path());
    RaporMotoru motor;
    motor.DurumGoster = true; // the progress lines travel as with the busy dialog shown
    int ilerleme = 0;
    QObject::connect(&motor, &RaporMotoru::ilerleme, [&ilerleme](int) { ++ilerleme; });

    // One run before measuring, so that the files of the runner and the report are in the cache.
    QEventLoop dongu;
    RaporSonucu sonuc;
    QObject::connect(&motor, &RaporMotoru::bitti, &dongu, [&](const RaporSonucu &s) {
        sonuc = s;
        dongu.quit();
    });
    const auto calistir = [&]() -> bool {
        tumPersonelRaporu(motor.Degiskenler, tohum.settings(), bas, son, BordroAlanlari);
        if (!motor.RunPHP(betik, &hata)) {
            out << "error: " << hata << Qt::endl;
            return false;
        }
        dongu.exec();
        if (sonuc.durum != RaporSonucu::Tamam) {
            out << "error: " << sonuc.hata << Qt::endl;
            return false;
        }
        return true;
    };
    if (!calistir())
        return 1;

    resetPeakMemory();
    const long onceKiB = currentMemoryKiB();
    QList<double> betikSn, dogrudanSn;
    for (int i = 0; i < tekrar; ++i) {
        t.restart();
        if (!calistir())
            return 1;
        betikSn << double(t.nsecsElapsed()) / 1e9;
        t.restart();
        if (betiginSorgulari(db, TarihSQL(bas), TarihSQL(son), &hata) < 0) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        dogrudanSn << double(t.nsecsElapsed()) / 1e9;
    }
    const double b = medyan(betikSn), d = medyan(dogrudanSn);
    out << "report: " << Betik << ", " << kisi << " persons, " << sonuc.metin.size() / 1024 << " KiB of HTML, "
        << ilerleme / (tekrar + 1) << " progress lines a run" << Qt::endl;
    out << "script through the runner (a process a run): " << QString::number(b, 'f', 3) << " s (median of " << tekrar
        << ")" << Qt::endl;
    out << "its queries through the client library: " << QString::number(d, 'f', 3) << " s" << Qt::endl;
    out << "ratio: " << QString::number(d > 0 ? b / d : 0, 'f', 2) << " (goal <= 2)" << Qt::endl;
    out << "memory: " << onceKiB << " KiB before the runs, peak " << peakMemoryKiB() << " KiB during them" << Qt::endl;
    PhpRunner::instance().stop();
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("report"), QStringLiteral("[--persons-count N] [--runs N]"), report);

} // namespace
