// rvbench calc: the timesheet calculation over N persons and a month, or over a user's own
// database. Prints person-days per second, SQL statements per person-day, the time of one
// "SELECT 1" round trip measured in the same run, and peak memory. With --screen the
// calculation screen then runs the same choice twice in one window (offscreen), each run's time
// against the engine's own before and after it; --no-plan leaves the work group without a plan,
// so that every person-day writes a line into the screen's log.
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajHesapUnit.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTextStream>
#include <functional>
#include <memory>

namespace {

// The run's own result rows loaded in one LOAD DATA LOCAL INFILE into an empty copy of
// hesap_sonuclari with its indexes: what the server needs to store them.
double topluYuklemeSaniye(QSqlDatabase db, QTextStream &out)
{
    // Drops any copy left by an earlier run and recreates it with "create table ... like", which
    // carries the indexes of hesap_sonuclari. The timed load therefore pays for index upkeep as
    // the real table would. Any failure answers -1, which the caller reads as "no bulk figure".
    if (!benchExec(db, QStringLiteral("drop table if exists hesap_sonuclari_kopya"), out) ||
        !benchExec(db, QStringLiteral("create table hesap_sonuclari_kopya like hesap_sonuclari"), out))
        return -1;
    // The same list names the selected columns and the bulk rows' columns, so values land in
    // matching order.
    const QStringList kolonlar = {"personel_id", "tarih",  "giris",    "cikis",   "bordro_id",
                                  "dakika",      "miktar", "aciklama", "satirno", "etkisiz_ucret"};
    Db::BulkRows satirlar(kolonlar);
    QSqlQuery q(db);
    // The rows are read once, front to back; forward-only spares the driver from keeping them for
    // going backwards.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select %1 from hesap_sonuclari order by id").arg(kolonlar.join(','))))
        return -1;
    while (q.next()) {
        for (int i = 0; i < kolonlar.size(); ++i)
            q.value(i).isNull() ? satirlar.null() : satirlar.text(q.value(i).toString());
        satirlar.endRow();
    }
    QString hata;
    // Only bulkInsert is timed; reading the rows out of hesap_sonuclari above is not counted.
    Db::BulkPath yol{};
    QElapsedTimer t;
    t.start();
    // A success by any path other than LoadData also counts as a failure, since the figure is
    // meant to be LOAD DATA LOCAL. An empty error in that case means the server took another path.
    if (!Db::bulkInsert(db, QStringLiteral("hesap_sonuclari_kopya"), satirlar, &hata, &yol) ||
        yol != Db::BulkPath::LoadData) {
        out << "bulk load: " << (hata.isEmpty() ? QStringLiteral("the server takes no LOAD DATA LOCAL") : hata)
            << Qt::endl;
        return -1;
    }
    const double saniye = t.nsecsElapsed() / 1e9;
    // The drop's result is not checked: the time is already taken.
    benchExec(db, QStringLiteral("drop table hesap_sonuclari_kopya"), out);
    return saniye;
}

// The calculation screen over the same choice, twice in one window: what the screen costs on top
// of the engine alone. `motor` runs the engine alone once more and answers its seconds. Every run
// here replaces the results of the run before it, so the screen's runs are compared with engine
// runs that do the same, just before and just after them, as the machine's load moves.
bool ekranda(const DbSettings &ayarlar, const QList<qint64> &kisiler, QDate bas, QDate son, bool ilkGirisSonCikis,
             const std::function<double()> &motor, QTextStream &out)
{
    // The engine alone is timed first, before the connection and the window exist, and again after
    // both screen runs.
    const double motorSaniye = motor();
    TDatalar datalar;
    datalar.Baglanti.ayarlar = ayarlar;
    if (!datalar.Baglan()) {
        out << "error: " << datalar.BaglantiHatasi << Qt::endl;
        return false;
    }
    // Every message the screen raises is answered with Tamam, so an offscreen run never waits on a
    // dialog.
    Mesaj::setInterceptor([](const Mesaj::Istek &) { return Mesaj::Tamam; });
    TPuantajHesapForm f;
    // An empty person list means everyone: the list stays empty and the "all personnel" box is
    // checked.
    f.PersonelListesi = kisiler.isEmpty() ? QString() : TirnakliIdListesi(kisiler);
    f.TumPersonelBox->setChecked(kisiler.isEmpty());
    f.BaslangicEdit->setDate(bas);
    f.BitisEdit->setDate(son);
    f.IlkGirisSonCikisBox->setChecked(ilkGirisSonCikis);
    f.show();
    bool ok = true;
    QList<double> ekranSaniye;
    // The loop stops after the first failing run, so ekranSaniye holds at most two times and only
    // successful ones.
    for (int calisma = 1; calisma <= 2 && ok; ++calisma) {
        QEventLoop bekle;
        // Connected before the click, so the finish signal of this run ends this loop.
        QObject::connect(&f, &TPuantajHesapForm::hesapBitti, &bekle, &QEventLoop::quit);
        int partiler = 0;
        // The lambda holds partiler by reference, and partiler dies with this iteration. The
        // disconnect below keeps the second run from counting into a dead variable.
        const auto sayac = QObject::connect(f.calisan(), &BackgroundRunner::logLines, [&] { ++partiler; });
        QElapsedTimer t;
        t.start();
        f.HesaplaButonClick();
        bekle.exec();
        const double saniye = double(t.nsecsElapsed()) / 1e9;
        QObject::disconnect(sayac);
        // A run has failed when the form's last error is not empty.
        ok = f.sonHata().isEmpty();
        if (!ok) {
            out << "error: " << f.sonHata() << Qt::endl;
            break;
        }
        ekranSaniye << saniye;
        // Prints the lines the log took in, the logLines batches they came in, and the rows the
        // log model still keeps.
        out << "screen run " << calisma << ": " << QString::number(saniye, 'f', 2) << " s; log lines "
            << f.LogMemo->logModel()->appended() << " in " << partiler << " batches, kept "
            << f.LogMemo->logModel()->rowCount() << Qt::endl;
    }
    if (ok) {
        const double sonra = motor();
        // Each screen run is set against the mean of the engine runs before and after it. For
        // example, engine runs of 2.0 s and 2.4 s give 2.2, and a screen run of 2.86 s then prints
        // 1.30.
        const double ortalama = (motorSaniye + sonra) / 2;
        out << "engine alone before and after: " << QString::number(motorSaniye, 'f', 2) << " s, "
            << QString::number(sonra, 'f', 2) << " s" << Qt::endl;
        for (int i = 0; i < ekranSaniye.size(); ++i)
            out << "screen run " << i + 1 << " / engine alone: " << QString::number(ekranSaniye[i] / ortalama, 'f', 2)
                << Qt::endl;
    }
    // Reached on success and on failure alike, since a failure only breaks the loop. Later code
    // then gets real message boxes again.
    Mesaj::setInterceptor({});
    return ok;
}

int calc(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    QDate bas(2024, 1, 1), son(2024, 1, 31);
    QString veritabani;
    QList<qint64> kisiler;
    bool ilkGirisSonCikis = false;
    bool ekran = false, plansiz = false;

    // An option that takes a value reads the next argument, empty if there is none, and skips it.
    // A missing number becomes 0 and a missing date an invalid date; both are rejected by the
    // check below. An unknown option prints the usage and answers 2.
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
        } else if (a == "--screen") {
            ekran = true;
        } else if (a == "--no-plan") {
            plansiz = true;
        } else {
            out << "usage: rvbench calc [--persons-count N] [--from yyyy-mm-dd --to yyyy-mm-dd] [--no-plan] | "
                   "--database NAME --from yyyy-mm-dd --to yyyy-mm-dd [--persons id,id]; [--ilk-giris-son-cikis] "
                   "[--screen]"
                << Qt::endl;
            return 2;
        }
    }
    // The person count is checked even with --database, where it is not used.
    if (!bas.isValid() || !son.isValid() || son < bas || kisi <= 0) {
        out << "error: bad period or person count" << Qt::endl;
        return 2;
    }

    std::unique_ptr<TestDatabase> tohum;
    QSqlDatabase db;
    DbSettings ayarlar;
    // Without --database, a fresh test database is seeded with kisi persons over the period, and
    // --no-plan then deletes every plan. With it, the name must pass isSafeIdentifier before it
    // becomes the connection's database.
    if (veritabani.isEmpty()) {
        tohum = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("benchcalc"));
        if (!benchVeritabani(*tohum, out))
            return 1;
        db = tohum->db();
        QElapsedTimer t;
        t.start();
        if (!seedCalcWorkplace(db, kisi, bas, son, out) || (plansiz && !benchExec(db, "delete from planlar", out)))
            return 1;
        ayarlar = tohum->settings();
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
        ayarlar = s;
    }

    // One "SELECT 1" round trip on this same connection, taken before the run, is the unit for the
    // time per person-day below.
    const double birSelect = selectOneMicros(db);
    // Sets the engine's choice from the parsed options and times HesapBaslat alone. The main run,
    // the screen's before and after runs, and the server-setting runs all go through it.
    auto calistirMotor = [&](PuantajHesapMotoru &m, double *saniye, QString *hata) {
        m.personelListesi = kisiler;
        m.baslangicTarihi = bas;
        m.bitisTarihi = son;
        m.ilkGirisSonCikis = ilkGirisSonCikis;
        QElapsedTimer t;
        t.start();
        const bool ok = m.HesapBaslat(db, hata);
        *saniye = double(t.nsecsElapsed()) / 1e9;
        return ok;
    };
    PuantajHesapMotoru m;
    QString hata;
    double saniye = 0;
    const qint64 once = sessionQuestions(db);
    // The peak is reset and read just before the run, so the difference after it is what the run
    // added.
    resetPeakMemory();
    const long oncekiBellek = peakMemoryKiB();
    const bool ok = calistirMotor(m, &saniye, &hata);
    const long bellek = peakMemoryKiB();
    // The session's statement count between the two reads, less one.
    const qint64 sorgu = sessionQuestions(db) - once - 1;
    if (!ok) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    // At least 1, so a period with no person-days never divides by zero. For example, 2,000
    // persons over 31 days give 62,000 person-days; in 12.4 s that is 5,000 per second and 200 us
    // each. With a 100 us SELECT 1, it prints 2.00 round trips.
    const int kisiGun = std::max(1, m.sayac().gun);
    const double birGunMikro = saniye * 1e6 / kisiGun;
    out << "persons: " << m.sayac().kisi << "  person-days: " << m.sayac().gun << "  rows: " << m.sayac().satir
        << Qt::endl;
    out << "calculation: " << QString::number(saniye * 1000, 'f', 0) << " ms" << Qt::endl;
    out << "person-days per second: " << QString::number(kisiGun / saniye, 'f', 0) << Qt::endl;
    out << "SQL statements per person-day: " << QString::number(double(sorgu) / kisiGun, 'f', 3) << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "time per person-day: " << QString::number(birGunMikro, 'f', 1) << " us ("
        << QString::number(birGunMikro / birSelect, 'f', 2) << " SELECT 1 round trips)" << Qt::endl;
    out << "reading / calculating / writing (beside them) / waiting for the writer: " << m.sayac().yuklemeNs / 1000000
        << " / " << m.sayac().hesapNs / 1000000 << " / " << m.sayac().yazmaNs / 1000000 << " / "
        << m.sayac().beklemeNs / 1000000 << " ms" << Qt::endl;
    out << "peak memory: " << bellek << " KiB (" << oncekiBellek << " KiB before the run)" << Qt::endl;
    // Memory per row: what the run added to the peak.
    const PerRow satirBasi{saniye * 1e6 / std::max<qint64>(1, m.sayac().satir),
                           double(bellek - oncekiBellek) * 1024 / std::max<qint64>(1, m.sayac().satir)};
    out << perRowLine(satirBasi) << Qt::endl;
    // Each repeat uses a fresh engine; its error goes into hata, but only the seconds are
    // answered.
    const auto motorTekrar = [&] {
        PuantajHesapMotoru k;
        double s = 0;
        calistirMotor(k, &s, &hata);
        return s;
    };
    if (ekran && !ekranda(ayarlar, kisiler, bas, son, ilkGirisSonCikis, motorTekrar, out))
        return 1;

    // Answers -1 on any failure, so the ratio lines are printed only for a positive time.
    const double yukleme = topluYuklemeSaniye(db, out);
    if (yukleme > 0)
        out << "bulk load of the same rows: " << QString::number(yukleme * 1000, 'f', 0)
            << " ms (LOAD DATA LOCAL INFILE into a copy of hesap_sonuclari)" << Qt::endl
            << "calculation / bulk load: " << QString::number(saniye / yukleme, 'f', 2) << " (goal <= 2)" << Qt::endl;

    // The same run on a server as users have it: every commit flushed to disk (the server
    // default; this server leaves it to the system), and without local files (MySQL 8's default).
    if (veritabani.isEmpty()) {
        // Only on the seeded database. The server-wide flush setting is read, set to 1 if it
        // differs, and restored after the two runs. If setting it fails, nothing has been changed
        // yet.
        const QVariant eski = Db::scalar(db, QStringLiteral("select @@global.innodb_flush_log_at_trx_commit"));
        if (eski.toInt() != 1 && !benchExec(db, QStringLiteral("set global innodb_flush_log_at_trx_commit=1"), out))
            return 1;
        // The first run allows local files and the second does not; each starts from an emptied
        // result table. Local loading is allowed again after the loop.
        for (const bool yerel : {true, false}) {
            Db::setLocalLoadAllowed(db, yerel);
            PuantajHesapMotoru k;
            double s = 0;
            const bool tamam =
                benchExec(db, QStringLiteral("truncate table hesap_sonuclari"), out) && calistirMotor(k, &s, &hata);
            out << "on a server with commits flushed to disk, "
                << (yerel ? "LOAD DATA LOCAL: " : "no local files (INSERTs): ")
                << (tamam ? QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms") : hata);
            if (tamam && yukleme > 0)
                out << ", / bulk load: " << QString::number(s / yukleme, 'f', 2);
            out << Qt::endl;
        }
        Db::setLocalLoadAllowed(db, true);
        benchExec(db, QStringLiteral("set global innodb_flush_log_at_trx_commit=%1").arg(eski.toInt()), out);
    }

    // Only for a seeded run with a non-default person count. This run's per-row figures are
    // divided by those of the default calc run.
    if (veritabani.isEmpty() && kisi != 2000) {
        PerRow varsayilan;
        QString e;
        if (runPerRow({QStringLiteral("calc")}, &varsayilan, &e))
            out << "against the default run (2,000 persons): time per row x"
                << QString::number(satirBasi.us / varsayilan.us, 'f', 2) << ", peak memory per row x"
                << QString::number(satirBasi.bytes / varsayilan.bytes, 'f', 2) << " (default " << perRowLine(varsayilan)
                << ")" << Qt::endl;
        else
            out << e << Qt::endl;
    }
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("calc"),
                         QStringLiteral("[--persons-count N] [--from yyyy-mm-dd] [--to yyyy-mm-dd] "
                                        "[--database NAME [--persons id,id,...]] [--ilk-giris-son-cikis]"),
                         calc);

} // namespace
