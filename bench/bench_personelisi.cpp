// rvbench personel-gonder [--persons N] [--terminals T] [--delay MS] [--in-process]: the transfer
// program's personnel job sending N persons, each with a card and two fingerprint templates, to
// T simulated terminals at once (one worker per terminal), against the same job on one terminal
// alone. The terminals answer every call after MS milliseconds (default 2), a terminal's pace;
// they are served by the termsim program unless --in-process. Then the reading window opens on one
// of the terminals (its N users listed in the buffer) and the current row is moved through 100
// users and the grid scrolled to its end, each step timed up to the end of its event-loop work.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/CihazPersonelUnit.h"
#include "transfer/CihazSecimMotoru.h"
#include "transfer/DataUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QProcess>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <memory>
#include <thread>

using namespace rl;

namespace {

// N persons with cards and two algorithm-10 templates of about a real template's size.
std::shared_ptr<PersonelIsGirdisi> kisiler(int n)
{
    auto g = std::make_shared<PersonelIsGirdisi>();
    const QString govde(1024, QLatin1Char('Q'));
    for (int i = 0; i < n; ++i) {
        PersonelIsKaydi k;
        k.PersonelNo = 10001 + i;
        k.KartNo = 3000000 + i;
        k.setIsim(QStringLiteral("Personel %1 O'Brien").arg(i));
        k.setSifre(QString::number(1000 + i % 9000));
        const int index = g->PersonelEkle(k);
        for (int p = 0; p < 2; ++p)
            g->SablonEkle(index, {k.PersonelNo, quint8(p), QString::number(i) + govde, 0, 2});
    }
    return g;
}

// One job over the ticked terminals, up to its end; milliseconds, -1 when it did not start.
qint64 gonder(QSqlDatabase db, const std::shared_ptr<PersonelIsGirdisi> &g)
{
    CihazSecimMotoru motor(db);
    QElapsedTimer clock;
    clock.start();
    if (!motor.Baslat(PersonelGonder, g))
        return -1;
    while (!motor.Denetle())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::max<qint64>(1, clock.elapsed());
}

// The reading window on the terminal: the time until its users are listed, then moves and
// scrolling in its grid. False when it did not list `kisi` users.
bool okumaPenceresi(Tdatalar &datalar, qint64 cihazId, int kisi, QTextStream &out)
{
    TCihazPersonelForm f(datalar);
    f.SeciliCihazTipi = 1;
    f.SeciliCihazID = cihazId;
    QEventLoop dongu;
    bool bagli = false, bitti = false;
    QObject::connect(&f, &TCihazPersonelForm::okumaBitti, &dongu, [&](bool b) {
        bagli = b;
        bitti = true;
        dongu.quit();
    });
    QElapsedTimer clock;
    clock.start();
    // The window shows at once (its buffer emptied, its status panel up); it connects after its
    // pause and reads the terminal on a worker.
    f.show();
    QCoreApplication::processEvents();
    const double gorundu = double(clock.nsecsElapsed()) / 1e6;
    QTimer::singleShot(120000, &dongu, &QEventLoop::quit);
    if (!bitti)
        dongu.exec();
    QCoreApplication::processEvents();
    const qint64 acilis = clock.elapsed();
    QTableView *v = f.TamponGrid->view();
    Adimlar hareket, kaydir;
    for (int r = 0; r < 100 && r < f.TamponGrid->shownRowCount(); ++r)
        hareket.olc([&] { v->setCurrentIndex(f.TamponGrid->proxy()->index(r, 1)); });
    QScrollBar *dikey = v->verticalScrollBar();
    while (f.TamponTable.canFetchMore() || dikey->value() < dikey->maximum())
        kaydir.olc([&] { v->scrollToBottom(); });
    out << "personel-gonder: the reading window shown in " << msGoal(gorundu) << "; it lists the "
        << f.TamponTable.recordCount() << " users of one terminal in " << acilis
        << " ms (its pause of 100 ms before connecting, the terminal read into the buffer on a worker, the grid "
           "opened)"
        << Qt::endl;
    out << "personel-gonder: moving the current user: " << hareket.ozet() << Qt::endl;
    out << "personel-gonder: scrolling to the last user: " << kaydir.ozet() << Qt::endl;
    f.reject();
    return bagli && f.TamponTable.recordCount() == kisi;
}

int personelGonder(const QStringList &args)
{
    QTextStream out(stdout);
    int persons = 2000, terminals = 10, delay = 2;
    bool inProcess = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        const bool deger = i + 1 < args.size();
        if (a == QLatin1String("--persons") && deger)
            persons = std::max(1, args.at(++i).toInt());
        else if (a == QLatin1String("--terminals") && deger)
            terminals = std::max(1, args.at(++i).toInt());
        else if (a == QLatin1String("--delay") && deger)
            delay = std::max(0, args.at(++i).toInt());
        else if (a == QLatin1String("--in-process"))
            inProcess = true;
        else {
            out << BenchRegistry::usage(QStringLiteral("personel-gonder")) << Qt::endl;
            return 2;
        }
    }

    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    TermSim sim;
    QProcess program;
    std::unique_ptr<TermSimControl> control;
    if (inProcess) {
        if (!sim.start(QString(), -1)) {
            out << "personel-gonder: cannot start the simulator: " << sim.lastError() << Qt::endl;
            return 1;
        }
        control = std::make_unique<TermSimControl>(&sim);
    } else {
        QString why;
        const int controlPort = startTermsim(program, &why);
        if (controlPort <= 0) {
            out << "personel-gonder: cannot start termsim: " << why << Qt::endl;
            return 1;
        }
        control = std::make_unique<TermSimControl>(QStringLiteral("127.0.0.1"), controlPort);
    }
    struct Durdur {
        QProcess &p;
        ~Durdur()
        {
            if (p.state() != QProcess::NotRunning) {
                p.terminate();
                if (!p.waitForFinished(5000))
                    p.kill();
                p.waitForFinished(1000);
            }
        }
    } durdur{program};

    TestDatabase tdb(TestDatabase::Empty, QStringLiteral("benchpersonel"));
    Tdatalar datalar;
    datalar.setBaglantiAyarlari(tdb.settings());
    QString hata;
    if (!tdb.isValid() || !datalar.Baglan(&hata)) {
        out << "personel-gonder: no database: " << tdb.error() << hata << Qt::endl;
        return 1;
    }
    QSqlDatabase db = datalar.Baglanti();
    QList<int> ports;
    QList<qint64> ids;
    for (int t = 0; t < terminals; ++t) {
        const int port = control->addTerminal(QStringLiteral("qbt"));
        if (port < 0 || (delay > 0 && !control->setFaults(port, {{QStringLiteral("delayMs"), delay}}))) {
            out << "personel-gonder: cannot add a terminal: " << control->lastError() << Qt::endl;
            return 1;
        }
        QSqlQuery q(db);
        if (!Db::exec(db,
                      QStringLiteral("insert into cihaz_liste (cihazno, CihazHarf, baglantitipi, ipadres, ipport, "
                                     "baglan, CihazTipi) values (?, 'A', 1, '127.0.0.1', ?, 0, 1)"),
                      {t + 1, port}, &hata, &q)) {
            out << "personel-gonder: " << hata << Qt::endl;
            return 1;
        }
        ports << port;
        ids << q.lastInsertId().toLongLong();
    }
    const auto g = kisiler(persons);
    resetPeakMemory();

    // One terminal alone, then every terminal at once (users already there are replaced).
    Db::exec(db, QStringLiteral("update cihaz_liste set baglan=(id=?)"), {ids.first()});
    const qint64 tek = gonder(db, g);
    Db::exec(db, QStringLiteral("update cihaz_liste set baglan=1"));
    const qint64 hepsi = gonder(db, g);

    // Every terminal holds every person with both templates.
    bool tamam = tek > 0 && hepsi > 0;
    for (int port : std::as_const(ports)) {
        const QJsonObject s = control->state(port);
        tamam = tamam && s.value(QStringLiteral("users")).toArray().size() == persons &&
                s.value(QStringLiteral("templates")).toArray().size() == 2 * persons;
    }
    const qint64 yuzde = Db::scalar(db, QStringLiteral("select min(TransferDurum) from cihaz_liste")).toLongLong();
    tamam = tamam && yuzde == 100;
    out << "personel-gonder: termsim " << (inProcess ? "in this process" : "as its own program")
        << ", every call answered after " << delay << " ms, " << QThread::idealThreadCount() << " cores" << Qt::endl;
    out << "personel-gonder: " << persons << " persons with a card and two templates each" << Qt::endl;
    out << "personel-gonder: one terminal alone " << tek << " ms" << Qt::endl;
    out << "personel-gonder: " << terminals << " terminals at once " << hepsi << " ms"
        << (tamam ? "" : " WITH FAILURES") << Qt::endl;
    out << "personel-gonder: all terminals / one terminal = " << QString::number(double(hepsi) / double(tek), 'f', 2)
        << " (goal <= 1.50)" << Qt::endl;
    out << "personel-gonder: peak memory " << peakMemoryKiB() << " KiB" << Qt::endl;
    const bool pencere = tamam && okumaPenceresi(datalar, ids.first(), persons, out);
    if (!pencere)
        out << "personel-gonder: the reading window did not list every user" << Qt::endl;
    return tamam && pencere ? 0 : 1;
}

BenchRegistry::Add kayit(QStringLiteral("personel-gonder"),
                         QStringLiteral("[--persons N] [--terminals T] [--delay MS] [--in-process]"), personelGonder);

} // namespace
