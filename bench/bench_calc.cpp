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

bool calistir(QSqlDatabase db, const QString &sql, QTextStream &out)
{
    QString hata;
    if (!Db::exec(db, sql, {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    return true;
}

// A workplace of `kisi` persons: a weekly plan (weekdays day shift, Saturday a night shift from
// Friday evening), two
// payroll windows, a break, a late rule and one movement pair per working day.
bool tohumla(QSqlDatabase db, int kisi, QDate bas, QDate son, QTextStream &out)
{
    const QStringList sabit = {
        "insert into puantajgruplari (id, GunlukSaat, DevamsizlikID, CezaBordroID, CezaSuresi) values "
        "(1, '09:00:00', 50, 60, '00:30')",
        "insert into bordroalanlari values (1, 'NORMAL', 1), (2, 'FAZLA MESAİ', 5), (50, 'DEVAMSIZLIK', 6), "
        "(60, 'CEZA', 6), (80, 'GEÇ GELME', 6)",
        "insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris) values "
        "(1, 'Gündüz', '08:00', '17:00', '08:10', '16:50', '07:00')",
        "insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris, "
        "VardiyaGun) values (2, 'Gece', '22:00', '06:00', '22:10', '05:50', '21:00', 1)",
        "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '07:00', '07:00'), "
        "(20, 2, '21:00', '23:00')",
        "insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Max, Carpan, Ucret) values "
        "(1, 1, '08:00', '17:00', '09:00', 100, 1), (1, 2, '17:00', '22:00', '05:00', 150, 1), "
        "(2, 1, '22:00', '06:00', '08:00', 100, 1)",
        "insert into gunluk_mola (GunlukHesapId, Basla, Bitis) values (1, '12:00', '12:30'), (2, '02:00', '02:30')",
        "insert into gunluk_ceza (GunlukHesapId, HesapTipi, Basla, Bitis, Carpan, BordroId, Ucret) values "
        "(1, 2, '08:00', '09:00', 100, 80, 1)",
        "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2000-01-01', 10, 10, 10, 10, 10, 20, 0)",
    };
    for (const auto &s : sabit)
        if (!calistir(db, s, out))
            return false;
    auto toplu = [&](const QString &bas, const QStringList &degerler) {
        for (int i = 0; i < degerler.size(); i += 1000)
            if (!calistir(db, bas + degerler.mid(i, 1000).join(','), out))
                return false;
        return true;
    };
    QStringList personel, ucret, hareket;
    for (int i = 1; i <= kisi; ++i) {
        personel
            << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', 1, '2000-01-01')").arg(i).arg(i, 6, 10, QLatin1Char('0'));
        ucret << QStringLiteral("(%1, '2000-01-01', 27000)").arg(i);
        for (QDate d = bas.addDays(-1); d <= son.addDays(1); d = d.addDays(1)) {
            const int gun = d.dayOfWeek();
            const QString t = d.toString(QStringLiteral("yyyy-MM-dd"));
            if (gun <= 5) // late now and then, overtime now and then
                hareket << QStringLiteral("(%1, '%2', '%3', '%4')")
                               .arg(i)
                               .arg(t, (i + gun) % 7 == 0 ? "08:25" : "07:55", (i + gun) % 5 == 0 ? "19:10" : "17:05");
            if (gun == 5) // Friday night: Saturday's night shift begins on the day before
                hareket << QStringLiteral("(%1, '%2', '21:50', '06:05')").arg(i).arg(t);
        }
    }
    return toplu("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values ", personel) &&
           toplu("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values ", ucret) &&
           toplu("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values ", hareket);
}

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
        if (!tohumla(db, kisi, bas, son, out))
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
