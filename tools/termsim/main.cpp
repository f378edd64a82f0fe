// termsim: serves simulated terminals on 127.0.0.1 until stopped (Ctrl+C, SIGTERM or the control
// command {"cmd":"stop"}).
//   termsim [--state FILE] [--control PORT] [--terminal KIND:PORT]... [--demo DIR] [--cards N,N,...]
// --demo keeps its state in DIR/termsim.json and, when that holds no terminal yet, starts the two
// demo terminals on ports 47101 and 47102 with users and a week of punches; its control port is
// 47100 unless --control is given.
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QString stateFile;
    QString demoDir;
    int controlPort = -2;
    QStringList terminals;
    QStringList cards{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"), QStringLiteral("1004"),
                      QStringLiteral("1005")};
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
        } else if (a == QLatin1String("--cards") && !next.isEmpty()) {
            cards = next.split(QLatin1Char(','), Qt::SkipEmptyParts);
            ++i;
        } else {
            err << "usage: termsim [--state FILE] [--control PORT] [--terminal KIND:PORT]... [--demo DIR] [--cards "
                   "N,...]\n";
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
    const QJsonArray present =
        sim.command({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("terminals")).toArray();
    if (!demoDir.isEmpty() && present.isEmpty()) {
        QJsonArray users;
        for (const QString &c : cards)
            users.append(QJsonObject{{QStringLiteral("id"), c},
                                     {QStringLiteral("name"), QStringLiteral("Personel %1").arg(c)},
                                     {QStringLiteral("card"), c.toLongLong()}});
        const QDate today = QDate::currentDate();
        int seed = 1;
        for (const auto &[kind, port] :
             {std::pair{QStringLiteral("qbt"), 47101}, std::pair{QStringLiteral("smack"), 47102}}) {
            const int p = control.addTerminal(kind, {{QStringLiteral("port"), port},
                                                     {QStringLiteral("name"), QStringLiteral("Demo %1").arg(port)},
                                                     {QStringLiteral("users"), users}});
            if (p < 0 || !control.seedPunches(p, cards, today.addDays(-7), today, 20 * int(cards.size()), seed++)) {
                err << "termsim: " << control.lastError() << '\n';
                return 1;
            }
        }
        sim.save();
    }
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
