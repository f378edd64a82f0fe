// rvbench: the benchmarks of the system. Each sub-command seeds what it needs, runs the real
// code and prints one line per figure. Sub-commands register themselves in BenchRegistry.
#include "bench/BenchRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>

namespace {

// A clerk opens a screen from the main window, whose showing has loaded the fonts and the style
// and laid out the first widgets: so a window of the same kinds of widgets is shown (and closed)
// before any screen is timed, and a screen's figure is its own.
void mainWindowShown()
{
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("Tanımlamalar"))->addAction(QStringLiteral("Personel Kartı"));
    auto *sekmeler = new QTabWidget;
    auto *sayfa = new QWidget;
    auto *duzen = new QHBoxLayout(sayfa);
    auto *model = new QStandardItemModel(50, 6, sayfa);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 6; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("Çalışma %1.%2 ğüşıöç").arg(r).arg(c)));
    auto *tablo = new QTableView;
    tablo->setModel(model);
    duzen->addWidget(tablo);
    duzen->addWidget(new QLabel(QStringLiteral("<b>Personel Devam Kontrol</b>")));
    duzen->addWidget(new QLineEdit(QStringLiteral("Ara")));
    auto *secim = new QComboBox;
    secim->addItems({QStringLiteral("Tümü"), QStringLiteral("Şirket")});
    duzen->addWidget(secim);
    duzen->addWidget(new QPushButton(QStringLiteral("Tamam")));
    sekmeler->addTab(sayfa, QStringLiteral("Ana Sayfa"));
    w.setCentralWidget(sekmeler);
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
}

} // namespace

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
    mainWindowShown();
    return commands.value(name).run(args);
}
