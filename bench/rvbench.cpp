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
        out << "usage: rvbench <command> [options]\ncommands:";
        for (auto it = commands.cbegin(); it != commands.cend(); ++it)
            out << ' ' << it.key();
        out << Qt::endl;
        return args.isEmpty() ? 0 : 2;
    }
    const QString name = args.takeFirst();
    return commands.value(name)(args);
}
