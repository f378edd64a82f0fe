// rvbench calc: the timesheet calculation over N persons and a month, or over a user's own
// database. Prints person-days per second, SQL statements per person-day, the time of one
// "SELECT 1" round trip measured in the same run, and peak memory.
#include "attendance/PuantajHesapMotoru.h"
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>
#include <memory>

namespace {

int calc(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    QDate bas(2024, 1, 1), son(2024, 1, 31);
    QString veritabani;
    QList<qint64> kisiler;
    bool ilkGirisSonCikis = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        const QString deger = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == "--persons-count") {
            kisi = deger.toInt();
            ++i;
        } else if (a == "--database") {
            veritabani = deger;
            ++i;
        } else if (a == "--from") {
            bas = QDate::fromString(deger, Qt::ISODate);
            ++i;
        } else if (a == "--to") {
            son = QDate::fromString(deger, Qt::ISODate);
            ++i;
        } else if (a == "--persons") {
            for (const auto &p : deger.split(',', Qt::SkipEmptyParts))
                kisiler << p.toLongLong();
            ++i;
        } else if (a == "--ilk-giris-son-cikis") {
            ilkGirisSonCikis = true;
        } else {
            out << "usage: rvbench calc [--persons-count N] | --database NAME --from yyyy-mm-dd --to yyyy-mm-dd "
                   "[--persons id,id] [--ilk-giris-son-cikis]"
                << Qt::endl;
            return 2;
        }
    }
    if (!bas.isValid() || !son.isValid() || son < bas || kisi <= 0) {
        out << "error: bad period or person count" << Qt::endl;
        return 2;
    }

    std::unique_ptr<TestDatabase> tohum;
    QSqlDatabase db;
    if (veritabani.isEmpty()) {
        tohum = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("benchcalc"));
        if (!tohum->isValid()) {
            out << "error: " << tohum->error() << Qt::endl;
            return 1;
        }
        db = tohum->db();
        QElapsedTimer t;
        t.start();
        if (!seedCalcWorkplace(db, kisi, bas, son, out))
            return 1;
        out << "seeded " << kisi << " persons x " << bas.daysTo(son) + 1 << " days in " << t.elapsed() << " ms"
            << Qt::endl;
    } else {
        if (!Db::isSafeIdentifier(veritabani)) {
            out << "error: bad database name" << Qt::endl;
            return 2;
        }
        DbSettings s = TestDatabase::serverSettings();
        s.database = veritabani;
        QString hata;
        if (!Db::open(QStringLiteral("benchcalc"), s, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        db = Db::connection(QStringLiteral("benchcalc"));
    }

    const double birSelect = selectOneMicros(db);
    PuantajHesapMotoru m;
    m.personelListesi = kisiler;
    m.baslangicTarihi = bas;
    m.bitisTarihi = son;
    m.ilkGirisSonCikis = ilkGirisSonCikis;
    QString hata;
    const qint64 once = sessionQuestions(db);
    QElapsedTimer t;
    t.start();
    const bool ok = m.HesapBaslat(db, &hata);
    const double saniye = double(t.nsecsElapsed()) / 1e9;
    const qint64 sorgu = sessionQuestions(db) - once - 1;
    if (!ok) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const int kisiGun = std::max(1, m.sayac().gun);
    const double birGunMikro = saniye * 1e6 / kisiGun;
    out << "persons: " << m.sayac().kisi << "  person-days: " << m.sayac().gun << "  rows: " << m.sayac().satir
        << Qt::endl;
    out << "person-days per second: " << QString::number(kisiGun / saniye, 'f', 0) << Qt::endl;
    out << "SQL statements per person-day: " << QString::number(double(sorgu) / kisiGun, 'f', 3) << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "time per person-day: " << QString::number(birGunMikro, 'f', 1) << " us ("
        << QString::number(birGunMikro / birSelect, 'f', 2) << " SELECT 1 round trips)" << Qt::endl;
    out << "reading / calculating / writing: " << m.sayac().yuklemeNs / 1000000 << " / " << m.sayac().hesapNs / 1000000
        << " / " << m.sayac().yazmaNs / 1000000 << " ms" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("calc"), calc);

} // namespace
