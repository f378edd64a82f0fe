// termsim: serves simulated terminals on 127.0.0.1 until stopped (Ctrl+C, SIGTERM or the control
// command {"cmd":"stop"}).
//   termsim [--state FILE] [--control PORT] [--terminal KIND:PORT]... [--demo DIR]
// --demo serves the demo workplace of the program folder DIR: its state is kept in
// DIR/termsim.json; the terminals, users and the punches of the persons' shift plans come from
// the database that DIR/Ayarlar.ini names (seedDemoWorkplace), topped up at every start up to
// the present minute. Its control port is 47100 unless --control is given.
#include "core/GirisUnit.h"
#include "core/VeritabaniGuncelle.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"
#include "tools/termsim/demo/DemoWorkplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <csignal>
#include <thread>

static volatile std::sig_atomic_t s_signalled = 0;

static void onSignal(int)
{
    s_signalled = 1;
}

// Seeds the demo workplace from the database of the program folder and remembers up to when.
static bool demoKur(TermSimControl &control, const QString &demoDir, QTextStream &err)
{
    QTextStream out(stdout);
    const QString ayarlar = QDir(demoDir).filePath(QStringLiteral("Ayarlar.ini"));
    const QString baglanti = QStringLiteral("demo");
    QString hata;
    if (!Db::open(baglanti, VeritabaniAyarlariOku(ayarlar), &hata)) {
        err << "termsim: the demo needs the database of " << ayarlar << ": " << hata << '\n';
        Db::close(baglanti);
        return false;
    }
    IniFile durum(QDir(demoDir).filePath(QStringLiteral("termsim-demo.ini")));
    const QDateTime once =
        QDateTime::fromString(durum.readString(QStringLiteral("Demo"), QStringLiteral("Until")), Qt::ISODate);
    const QDateTime simdi = QDateTime::currentDateTime();
    // A demo database that the main program has not opened yet lacks the tables of its schema
    // step; the step changes nothing in one that has them.
    QStringList semaHatalari;
    Guncelle(Db::connection(baglanti), GuncelleSecenekleri(), &semaHatalari);
    for (const QString &h : semaHatalari)
        err << "termsim: " << QString(h).replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
    DemoSeed seed;
    const bool ok = seedDemoWorkplace(control, Db::connection(baglanti), once, simdi, &seed);
    Db::close(baglanti);
    if (!ok) {
        err << "termsim: " << seed.error << '\n';
        return false;
    }
    // The desk fingerprint reader of the personnel card's enrolment, where the demo names one.
    QString okuyucuHost;
    int okuyucuPort = 0;
    DeviceEndpoints::loadIni(ayarlar);
    if (DeviceEndpoints::resolve(QStringLiteral("FPREADER"), &okuyucuHost, &okuyucuPort) && okuyucuPort > 0 &&
        control.state(okuyucuPort).isEmpty() &&
        control.addTerminal(QStringLiteral("reader"), {{QStringLiteral("port"), okuyucuPort}}) < 0)
        err << "termsim: the demo's fingerprint reader: " << control.lastError() << '\n';
    durum.writeString(QStringLiteral("Demo"), QStringLiteral("Until"), simdi.toString(Qt::ISODate));
    control.save();
    out << "termsim: " << seed.punches << " punches of the shift plans from " << seed.firstDay.toString(Qt::ISODate)
        << " up to now" << (seed.terminals ? "" : " (added to the terminals kept from earlier runs)") << Qt::endl;
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QString stateFile;
    QString demoDir;
    int controlPort = -2;
    QStringList terminals;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--state") && !next.isEmpty()) {
            stateFile = next;
            ++i;
        } else if (a == QLatin1String("--control") && !next.isEmpty()) {
            controlPort = next.toInt();
            ++i;
        } else if (a == QLatin1String("--terminal") && !next.isEmpty()) {
            terminals << next;
            ++i;
        } else if (a == QLatin1String("--demo")) {
            demoDir = next.isEmpty() || next.startsWith(QLatin1String("--")) ? QDir::currentPath() : next;
            if (!next.isEmpty() && !next.startsWith(QLatin1String("--")))
                ++i;
        } else {
            err << "usage: termsim [--state FILE] [--control PORT] [--terminal KIND:PORT]... [--demo DIR]\n";
            return 2;
        }
    }
    if (!demoDir.isEmpty()) {
        if (stateFile.isEmpty())
            stateFile = QDir(demoDir).filePath(QStringLiteral("termsim.json"));
        if (controlPort == -2)
            controlPort = 47100;
    }
    if (controlPort == -2)
        controlPort = 0;

    TermSim sim;
    if (!sim.start(stateFile, controlPort)) {
        err << "termsim: " << sim.lastError() << '\n';
        return 1;
    }
    TermSimControl control(&sim);
    for (const QString &t : terminals) {
        const QString kind = t.section(QLatin1Char(':'), 0, 0);
        const int port = t.section(QLatin1Char(':'), 1).toInt();
        if (control.addTerminal(kind, {{QStringLiteral("port"), port}}) < 0) {
            err << "termsim: " << control.lastError() << '\n';
            return 1;
        }
    }
    if (!demoDir.isEmpty() && !demoKur(control, demoDir, err))
        return 1;
    QTextStream out(stdout);
    out << "termsim: control port " << sim.controlPort();
    for (const QJsonValue &v :
         sim.command({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("terminals")).toArray())
        out << ", " << v.toObject().value(QStringLiteral("kind")).toString() << " on "
            << v.toObject().value(QStringLiteral("port")).toInt();
    out << Qt::endl;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!s_signalled && !sim.stopRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sim.stop();
    return 0;
}
