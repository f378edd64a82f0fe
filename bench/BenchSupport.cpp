/*
 * Shared helpers for the rvbench commands: memory figures read from /proc/self, statement counts
 * and SELECT 1 round-trip times of a MySQL session, batched inserts for seeding, argument parsing
 * and millisecond formatting. EventLoopStall, Adimlar and ListeEkraniOlcumu time the GUI. The
 * first records the longest gap between firings of a zero-interval timer. The second times steps,
 * each followed by one event pass. The third opens a list screen, scrolls it until its model can
 * fetch no more, then moves the focus through 100 rows. runPerRow reruns this executable and
 * parses the line that perRowLine prints, so a figure can be taken in a fresh process.
 */
#include "attendance/RaporMotoru.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <malloc.h>

namespace {
// Returns the first number after `key` on its line of /proc/self/status. For example, "VmHWM:
// 123456 kB" gives 123456. Returns -1 when the file cannot be opened or no line starts with the
// key.
long statusKiB(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

// Highest resident set size since the process started or since the last resetPeakMemory(), in KiB.
long peakMemoryKiB()
{
    return statusKiB("VmHWM:");
}

long currentMemoryKiB()
{
    return statusKiB("VmRSS:");
}

void resetPeakMemory()
{
    // What earlier steps freed goes back to the system first, so that the peak starts from
    // the memory in use.
    malloc_trim(0);
    // On Linux, writing "5" here resets the high-water mark that VmHWM reports to the current
    // resident size. If the file cannot be opened, the peak silently keeps its old value.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// MySQL's "Questions" counter: statements this session has sent, the SHOW statement itself
// included. Callers subtract readings taken before and after a piece of work. Returns 0 when the
// query yields no row.
qint64 sessionQuestions(QSqlDatabase db)
{
    QSqlQuery q(db);
    Db::exec(db, QStringLiteral("show session status like 'Questions'"), {}, nullptr, &q);
    // Column 1 of the SHOW result is Value; column 0 is Variable_name.
    return q.next() ? q.value(1).toLongLong() : 0;
}

// An interval of 0 makes the timer fire whenever the event loop is idle, so the time between two
// pulses is how long the loop was busy elsewhere.
EventLoopStall::EventLoopStall() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(0);
    // The timer itself is the connection's context, so the connection ends when m_timer is
    // destroyed with this object.
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { pulse(); });
}

EventLoopStall::~EventLoopStall() = default;

void EventLoopStall::start()
{
    // Resets the record, so each start() measures only its own window.
    m_longest = 0;
    m_since.start();
    m_timer->start();
}

void EventLoopStall::pulse()
{
    // Longest gap seen so far, in milliseconds. Restarting m_since makes each gap count from the
    // previous pulse.
    m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
    m_since.restart();
}

void EventLoopStall::stop()
{
    // Returns early without a pulse when start() was never called or stop() already ran, so
    // m_longest keeps its value.
    if (!m_timer->isActive())
        return;
    // A final pulse takes in the gap still open at stop; without it, a stall at the end of the
    // window would go unmeasured.
    pulse();
    m_timer->stop();
}

// Mean time of one prepared "SELECT 1" with its fetch, in microseconds, over 500 runs. Other
// figures are divided by it to be expressed in round trips.
double selectOneMicros(QSqlDatabase db)
{
    constexpr int n = 500;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        q.exec();
        q.next();
    }
    return double(t.nsecsElapsed()) / 1000.0 / n;
}

// Runs one statement without bindings. On failure it prints the driver's message to `out` and
// returns false, so callers can simply stop.
bool benchExec(QSqlDatabase db, const QString &sql, QTextStream &out)
{
    QString hata;
    if (!Db::exec(db, sql, {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    return true;
}

// Sends `values` in statements of at most 2000 tuples each. For example, 4500 tuples become three
// statements of 2000, 2000 and 500. The first failure stops it, leaving earlier batches in place.
bool insertRows(QSqlDatabase db, const QString &head, const QStringList &values, QTextStream &out)
{
    for (qsizetype i = 0; i < values.size(); i += 2000)
        if (!benchExec(db, head + values.mid(i, 2000).join(u','), out))
            return false;
    return true;
}

// Only two argument shapes are accepted: no arguments (2000 persons) or exactly "--persons-count
// N". A non-numeric N parses as 0. When atLeast is 1 or less, a non-positive count prints the
// usage line; otherwise it fails the "at least" check.
bool personsCountArg(const QStringList &args, const QString &command, int *persons, QTextStream &out, int atLeast)
{
    *persons = 2000;
    if (args.size() == 2 && args[0] == QLatin1String("--persons-count"))
        *persons = args[1].toInt();
    const bool shape = args.isEmpty() || (args.size() == 2 && args[0] == QLatin1String("--persons-count"));
    if (!shape || (*persons <= 0 && atLeast <= 1)) {
        out << "usage: rvbench " << command << " [--persons-count N]" << Qt::endl;
        return false;
    }
    if (*persons < atLeast) {
        out << "error: at least " << atLeast << " persons" << Qt::endl;
        return false;
    }
    return true;
}

// Returns the argument right after `name`. Returns `def` when `name` is absent or is the last
// argument.
QString benchOption(const QStringList &args, const QString &name, const QString &def)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// Two decimals below 10 ms and one from there up: 3.456 gives "3.46" and 12.34 gives "12.3".
QString msText(double ms)
{
    return QString::number(ms, 'f', ms < 10 ? 2 : 1);
}

// For example, msGoal(120, 200) gives "120.0 ms (goal <= 200 ms: met)". The goal counts as met
// when the value equals it.
QString msGoal(double ms, double goalMs)
{
    return msText(ms) + QStringLiteral(" ms (goal <= %1 ms: %2)")
                            .arg(goalMs)
                            .arg(ms <= goalMs ? QStringLiteral("met") : QStringLiteral("NOT met"));
}

// Seeds one calculation group for `kisi` persons. Monday to Friday use shift plan 10, the day
// shift; Saturday uses plan 20, the night shift; Sunday has no plan. Movements run from the day
// before `bas` to the day after `son`, so shifts at the edges of the range have their neighbouring
// days.
bool seedCalcWorkplace(QSqlDatabase db, int kisi, QDate bas, QDate son, QTextStream &out)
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
        if (!benchExec(db, s, out))
            return false;
    // Same batching as insertRows, but with 1000 tuples per statement.
    auto toplu = [&](const QString &bas, const QStringList &degerler) {
        for (int i = 0; i < degerler.size(); i += 1000)
            if (!benchExec(db, bas + degerler.mid(i, 1000).join(','), out))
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
            // Example: person 3 on a Thursday (day 4) has (3+4)%7 == 0, so he enters at 08:25,
            // past the 08:10 lateness limit. Because (3+4)%5 != 0, he leaves at 17:05 rather than
            // 19:10.
            if (gun <= 5) // late now and then, overtime now and then
                hareket << QStringLiteral("(%1, '%2', '%3', '%4')")
                               .arg(i)
                               .arg(t, (i + gun) % 7 == 0 ? "08:25" : "07:55", (i + gun) % 5 == 0 ? "19:10" : "17:05");
            if (gun == 5) // Friday night: Saturday's night shift begins on the day before
                hareket << QStringLiteral("(%1, '%2', '21:50', '06:05')").arg(i).arg(t);
        }
    }
    // The inserts run in this order, and each runs only if the one before it succeeded.
    return toplu("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values ", personel) &&
           toplu("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values ", ucret) &&
           toplu("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values ", hareket);
}

QString perRowLine(const PerRow &p)
{
    // Bytes are printed with no decimals, which matches the [0-9]+ group that runPerRow parses.
    return QStringLiteral("per row: %1 us, %2 bytes of peak memory").arg(p.us, 0, 'f', 2).arg(p.bytes, 0, 'f', 0);
}

// Reruns this executable with `args` and waits for it without a timeout. It then reads the first
// "per row" line, in the format perRowLine writes. A non-zero exit or a missing line fills `error`
// with the child's merged output or a note.
bool runPerRow(const QStringList &args, PerRow *p, QString *error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        *error = QStringLiteral("the run of %1 failed: %2").arg(args.join(' '), QString::fromUtf8(child.readAll()));
        return false;
    }
    static const QRegularExpression re(QStringLiteral("per row: ([0-9.]+) us, ([0-9]+) bytes"));
    const auto m = re.match(QString::fromUtf8(child.readAll()));
    if (!m.hasMatch()) {
        *error = QStringLiteral("the run of %1 printed no figures per row").arg(args.join(' '));
        return false;
    }
    p->us = m.captured(1).toDouble();
    p->bytes = m.captured(2).toDouble();
    return true;
}

void tumPersonelRaporu(TRaporDegiskenleri &d, const DbSettings &baglanti, QDate bas, QDate son,
                       const QString &bordroAlanlari)
{
    // Clears `d` and resets the report's start state before the input is applied, so nothing from
    // an earlier run carries over.
    d.temizle();
    RaporBaslangicDegiskenleri(d);
    RaporEkraniGirdisi g;
    // An empty `bordroAlanlari` leaves the default field list of RaporEkraniGirdisi in place.
    if (!bordroAlanlari.isEmpty())
        g.bordroAlanlari = bordroAlanlari;
    g.kullanici = {1, 1, 0};
    g.baglanti = baglanti;
    g.tumPersonel = true;
    g.baslangic = bas;
    g.bitis = son;
    RaporEkraniDegiskenleri(d, g);
}

// Prints the test database's error when it is not valid, and returns its validity.
bool benchVeritabani(const TestDatabase &db, QTextStream &out)
{
    if (!db.isValid())
        out << "error: " << db.error() << Qt::endl;
    return db.isValid();
}

// Connects `d` with `ayarlar`. With `tamYetkili`, it also makes user 1 the active user with full
// rights over all groups, after clearing the previous active user.
bool benchBaglan(TDatalar &d, const DbSettings &ayarlar, QTextStream &out, bool tamYetkili)
{
    d.Baglanti.ayarlar = ayarlar;
    if (!d.Baglan()) {
        out << "error: " << d.BaglantiHatasi << Qt::endl;
        return false;
    }
    if (tamYetkili) {
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
    }
    return true;
}

// Starts termsim, found at ../tools/termsim/termsim relative to this executable's directory, and
// returns the control port it reports. Returns -1 and fills `error` when it does not start within
// 5 s or prints no port.
int startTermsim(QProcess &process, QString *error)
{
    const QString program =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/termsim/termsim"))
            .absoluteFilePath();
    process.setProgram(program);
    process.setArguments({QStringLiteral("--control"), QStringLiteral("0")});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(5000)) {
        *error = program + QStringLiteral(": ") + process.errorString();
        return -1;
    }
    // "termsim: control port N" is its first line.
    QByteArray line;
    // Keeps reading until a newline arrives or 5 s pass with no data, so a first line split across
    // several reads is still joined.
    while (!line.contains('\n') && process.waitForReadyRead(5000))
        line += process.readAll();
    const QByteArray marker("control port ");
    const qsizetype at = line.indexOf(marker);
    if (at < 0) {
        *error = program + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(line);
        return -1;
    }
    // Takes the text after "control port " up to the first comma. "control port 4001, ..." gives
    // 4001.
    return line.mid(at + marker.size()).split(',').value(0).trimmed().toInt();
}

// Times one step, including one pass of the event loop, so work the step queued is counted. The
// duration is appended to ms.
void Adimlar::olc(const std::function<void()> &is)
{
    QElapsedTimer t;
    t.start();
    is();
    QCoreApplication::processEvents();
    ms << t.nsecsElapsed() / 1e6;
}

// For example, steps of 10, 20 and 60 ms give "3 steps, mean 30.0 ms, slowest 60.0 ms".
QString Adimlar::ozet() const
{
    if (ms.isEmpty())
        return QStringLiteral("no steps");
    double toplam = 0;
    for (double m : ms)
        toplam += m;
    return QStringLiteral("%1 steps, mean %2 ms, slowest %3 ms")
        .arg(ms.size())
        .arg(toplam / ms.size(), 0, 'f', 1)
        .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1);
}

namespace {
double gecenMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

// Opening time is from show() through one event pass. ilkOkunan records how many rows the model
// had read by then.
void ListeEkraniOlcumu::ac(QWidget *ekran, const DatasetModel &liste)
{
    QElapsedTimer t;
    t.start();
    ekran->show();
    QApplication::processEvents();
    acilis = gecenMs(t);
    ilkOkunan = liste.rowsRead();
}

void ListeEkraniOlcumu::sonaKaydir(DataGrid *grid, DatasetModel &liste)
{
    QTableView *v = grid->view();
    QElapsedTimer t;
    t.start();
    // Each scroll to the bottom makes the view ask the model for its next batch; the loop ends
    // once the model has fetched all of its rows.
    while (liste.canFetchMore()) {
        v->scrollToBottom();
        QApplication::processEvents();
    }
    // One more scroll after the last fetch, so the view lays out the final rows and that time is
    // counted too.
    v->scrollToBottom();
    QApplication::processEvents();
    kaydirma = gecenMs(t);
}

// Makes 100 focus moves spread over the list and times each one. After each move, `izle` checks
// that the focus followed; the first false stops the walk with the unsorted times.
bool ListeEkraniOlcumu::gez(DataGrid *grid, const DatasetModel &liste, const std::function<bool(int)> &izle)
{
    hamleler.clear();
    // The step spreads the moves over the list. With 2001 records the step is 20, visiting rows 1,
    // 21, …, 1981. With 50 records the step is 1, visiting rows 1 to 49 and then 0.
    const int adim = std::max(1, liste.recordCount() / 100);
    const int sutun = liste.fieldIndex(QStringLiteral("KartNo"));
    QElapsedTimer t;
    for (int i = 0; i < 100; ++i) {
        const int satir = (i * adim + 1) % liste.recordCount();
        t.start();
        grid->view()->setCurrentIndex(grid->proxy()->index(satir, sutun));
        QApplication::processEvents();
        hamleler << gecenMs(t);
        if (!izle(satir))
            return false;
    }
    // Sorted ascending, so the figures taken later can read them by rank.
    std::sort(hamleler.begin(), hamleler.end());
    return true;
}

double ListeEkraniOlcumu::ortalama() const
{
    double toplam = 0;
    for (double h : hamleler)
        toplam += h;
    return toplam / hamleler.size();
}
