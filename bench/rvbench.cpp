// rvbench: the benchmarks of the system. Each sub-command seeds what it needs, runs the real
// code and prints one line per figure. Sub-commands register themselves in BenchRegistry.
#include "bench/BenchRegistry.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Screens are measured offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    const auto &commands = BenchRegistry::commands();
    if (args.isEmpty() || !commands.contains(args.first())) {
        if (!args.isEmpty())
            out << "rvbench: unknown command " << args.first() << Qt::endl;
        out << "usage: rvbench <command> [options]; the commands and their options:" << Qt::endl;
        for (auto it = commands.cbegin(); it != commands.cend(); ++it)
            out << "  rvbench " << it.key() << ' ' << it.value().usage << Qt::endl;
        out << "The server is the one of RV_DB_DEFAULTS (a client option file), else .var/mysql/client.cnf."
            << Qt::endl;
        return args.isEmpty() ? 0 : 2;
    }
    const QString name = args.takeFirst();
    return commands.value(name).run(args);
}
