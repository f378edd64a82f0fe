// rvbench sms: one pass of the message plans over N persons (a late, an early and an absence
// plan over everybody), and the idle pass that the plan timer runs every second when nothing is
// due. Prints the time per person checked, SQL statements, the "SELECT 1" round trip measured in
// the same run, and peak memory.
#include "attendance/MesajPlanMotoru.h"
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <memory>

namespace {

// Seeds a test database with one shift, a day plan and three message plans for every person (late
// checked at 09:00, early at 17:30, absence at 09:30), then times the plan engine. PlanlariIsle
// runs 200 times at 08:00, before every seeded check time, as the idle pass. It then runs once at
// 18:00, after all three, as the full pass, and the totals motor.ozet() holds after that last call
// are printed. Gun is the day all seeded movements and leave rows use.
const QDate Gun(2024, 1, 2);

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    // The seeded entry 08:25 falls after GecGelme 08:10 and the exit 16:30 before ErkenCikma
    // 16:50, so those persons count as late or early.
    QStringList sql = {
        "insert into puantajgruplari (id) values (1)",
        "insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris) values "
        "(1, 'Gündüz', '08:00', '17:00', '08:10', '16:50', '06:00')",
        "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '06:00', '12:00')",
        "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2000-01-01', 10, 10, 10, 10, 10, 10, 10)",
        "insert into mesaj_planlari (PlanAdi, KontrolTipi, KontrolSaati, BaslaTarih, TumPersonel, TelefonAlani, "
        "MesajKalip) values ('Geç', 1, '09:00', '2024-01-01', 1, 1, 'Sayın [ADI], [TARİH] [SAAT] girişiniz [SÜRE] dk "
        "geç.'), ('Erken', 2, '17:30', '2024-01-01', 1, 1, '[ADI] [SAAT] çıkış, [SÜRE] dk erken'), ('Devamsız', 3, "
        "'09:30', '2024-01-01', 1, 1, '[ADI] [TARİH] gelmedi')",
    };
    QStringList personel, hareket, izin;
    for (int i = 1; i <= kisi; ++i) {
        personel << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', 1, '5%3')")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(i, 9, 10, QLatin1Char('0'));
        // Numbers ending in 1 get a leave row and numbers ending in 0 get nothing. Of 2,000
        // persons that makes 200 on leave, 200 absent and 1,600 with movements.
        if (i % 10 == 1)
            izin << QStringLiteral("(%1, '2024-01-02', 0)").arg(i);
        if (i % 10 <= 1)
            continue; // absent, or on leave
        // Among persons with movements, multiples of 7 enter at 08:25 and multiples of 5 leave at
        // 16:30. Person 35 does both and person 12 neither.
        hareket << QStringLiteral("(%1, '2024-01-02', '%2', '%3')")
                       .arg(i)
                       .arg(i % 7 == 0 ? "08:25" : "07:55", i % 5 == 0 ? "16:30" : "17:05");
    }
    // Builds multi-row inserts of at most 1,000 tuples each. 2,000 persons make two statements,
    // 200 leave rows make one, and an empty list makes none.
    auto toplu = [&](const QString &bas, const QStringList &degerler) {
        for (int i = 0; i < degerler.size(); i += 1000)
            sql << bas + degerler.mid(i, 1000).join(',');
    };
    toplu("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, CepTelNo) values ", personel);
    toplu("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values ", hareket);
    toplu("insert into personelizin (PersonelId, Tarih, GunIciIzin) values ", izin);
    for (const QString &s : sql) {
        if (!benchExec(db, s, out))
            return false;
    }
    return true;
}

int sms(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    // Only the exact pair --persons-count N is read. No arguments keeps 2,000, and any other
    // arguments print the usage and return 2. A non-numeric N becomes 0 through toInt.
    if (args.size() == 2 && args[0] == "--persons-count") {
        kisi = args[1].toInt();
    } else if (!args.isEmpty() || kisi <= 0) {
        out << "usage: rvbench sms [--persons-count N]" << Qt::endl;
        return 2;
    }
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchsms"));
    if (!benchVeritabani(tohum, out))
        return 1;
    QSqlDatabase db = tohum.db();
    if (!tohumla(db, kisi, out))
        return 1;
    // Taken before the timed passes, so the per-person and idle times can be printed as multiples
    // of one round trip.
    const double birSelect = selectOneMicros(db);

    // The idle pass: the due query alone, as the timer runs it 51 times a minute.
    MesajPlan::MesajPlanMotoru motor;
    QString hata;
    constexpr int bosTur = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < bosTur; ++i)
        if (!motor.PlanlariIsle(db, QDateTime(Gun, QTime(8, 0)), &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
    // Mean of the 200 idle calls in microseconds.
    const double bosMikro = double(t.nsecsElapsed()) / 1000.0 / bosTur;

    const qint64 once = sessionQuestions(db);
    t.restart();
    const bool ok = motor.PlanlariIsle(db, QDateTime(Gun, QTime(18, 0)), &hata);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const qint64 sorgu = sessionQuestions(db) - once - 1;
    if (!ok) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const auto &o = motor.ozet();
    // Uses at least 1 as divisor when nobody was checked. For example, 120 ms over 2,000 persons
    // gives 60 us, which the ratio below shows as 1.50 against a 40 us round trip.
    const double kisiMikro = ms * 1000.0 / std::max(1, o.kisi);
    out << "plans: " << o.plan << "  persons checked: " << o.kisi << "  messages queued: " << o.mesaj << Qt::endl;
    out << "pass: " << QString::number(ms, 'f', 1) << " ms  (" << QString::number(kisiMikro, 'f', 1)
        << " us per person checked, " << QString::number(kisiMikro / birSelect, 'f', 2) << " SELECT 1 round trips)"
        << Qt::endl;
    out << "SQL statements in the pass: " << sorgu << Qt::endl;
    out << "idle pass (nothing due): " << QString::number(bosMikro, 'f', 1) << " us  ("
        << QString::number(bosMikro / birSelect, 'f', 2) << " SELECT 1 round trips)" << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

// Constructed at static initialization, registering the benchmark under the name sms with its
// usage text.
BenchRegistry::Add kayit(QStringLiteral("sms"), QStringLiteral("[--persons-count N]"), sms);

} // namespace
