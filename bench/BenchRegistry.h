#pragma once
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class DataGrid;
class DatasetModel;
class QProcess;
class QTimer;
class QTextStream;
class TRaporDegiskenleri;
struct DbSettings;
class TDatalar;
class TestDatabase;
class QWidget;

// A benchmark sub-command: takes its arguments, prints its figures, answers the exit status.
using BenchCommand = std::function<int(const QStringList &)>;

struct BenchRegistry {
    struct Entry {
        QString usage; // the command's options, as "rvbench <command> ..." shows them
        BenchCommand run;
    };
    static QMap<QString, Entry> &commands()
    {
        static QMap<QString, Entry> map;
        return map;
    }
    // "usage: rvbench <name> <options>"
    static QString usage(const QString &name)
    {
        return QStringLiteral("usage: rvbench %1 %2").arg(name, commands().value(name).usage).trimmed();
    }
    struct Add {
        Add(const QString &name, const QString &usage, BenchCommand command)
        {
            commands().insert(name, {usage, std::move(command)});
        }
    };
};

// Peak resident memory of this process in KiB (VmHWM), and the resident memory now (VmRSS).
long peakMemoryKiB();
long currentMemoryKiB();
// Starts the peak over from the resident memory now, so that a figure leaves out the seeding.
void resetPeakMemory();

// Statements the server has received on this session ("Questions").
qint64 sessionQuestions(QSqlDatabase db);
// Microseconds of one prepared "SELECT 1" round trip, averaged: the baseline of a figure.
double selectOneMicros(QSqlDatabase db);

// The longest the window's event loop stands still between start() and stop(): the widest gap
// between two of its turns (a timer of interval 0 on the calling thread).
class EventLoopStall
{
public:
    EventLoopStall();
    ~EventLoopStall();
    void start();
    // Counts the gap up to now and stops.
    void stop();
    double longestMs() const { return m_longest; }

private:
    void pulse();
    std::unique_ptr<QTimer> m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// Runs one statement of a benchmark's seeding; its error goes to `out`.
bool benchExec(QSqlDatabase db, const QString &sql, QTextStream &out);
// Runs the multi-row INSERT `head` followed by `values` joined by commas, 2,000 rows a statement.
// Errors go to `out`.
bool insertRows(QSqlDatabase db, const QString &head, const QStringList &values, QTextStream &out);
// The persons of a benchmark taking only `--persons-count N` (default 2,000): false, with the
// usage of `command` printed, for any other arguments or a count that is not above 0; with
// `atLeast` above 1, a smaller count is refused with "error: at least N persons".
bool personsCountArg(const QStringList &args, const QString &command, int *persons, QTextStream &out, int atLeast = 1);
// The value after `name` in a command's arguments ("--rows 1000"), or `def`.
QString benchOption(const QStringList &args, const QString &name, const QString &def = QString());
// Milliseconds as the benchmarks print them: two decimals below 10, one above.
QString msText(double ms);
// A screen's step beside its goal: "42.0 ms (goal <= 100 ms: met)", or "... NOT met)".
QString msGoal(double ms, double goalMs = 100);

// The workplace that `rvbench calc` calculates, in an empty database: `persons` persons in one
// work group with a weekly plan (weekday day shift, Saturday a night shift from Friday evening),
// two payroll windows, a break, a late rule, a wage each and one movement pair per working day
// of the period and the days around it. Errors go to `out`.
bool seedCalcWorkplace(QSqlDatabase db, int persons, QDate from, QDate to, QTextStream &out);

// The workplace and the transfer rows that `rvbench import` imports, in a database of the initial
// schema: `rows` entries and exits of `persons` persons over a month, with unknown cards (counted
// in `unknownCards`), persons who left, cards without their leading zeros, reason codes and
// punches read twice. Errors go to standard output.
bool seedImportWorkplace(QSqlDatabase db, int rows, int persons, int *unknownCards);

// The figures "per row: T us, M bytes of peak memory" that this benchmark prints, and the run
// of it with `args` in a process of its own, for a comparison with another size.
struct PerRow {
    double us = 0;
    double bytes = 0;
};
QString perRowLine(const PerRow &p);
bool runPerRow(const QStringList &args, PerRow *p, QString *error);

// A benchmark's throwaway database made: true, or false with its error on `out`.
bool benchVeritabani(const TestDatabase &db, QTextStream &out);

// Connects the data module to a seeded throwaway database (its settings) and, with
// `tamYetkili`, makes user 1 with rights on every group the active user. Says why not on `out`.
bool benchBaglan(TDatalar &d, const DbSettings &ayarlar, QTextStream &out, bool tamYetkili = true);

// The reports screen's variables of a run over all personnel by a user with rights on every
// group (the variables are emptied first); `bordroAlanlari` only for payroll reports.
void tumPersonelRaporu(TRaporDegiskenleri &d, const DbSettings &baglanti, QDate bas, QDate son,
                       const QString &bordroAlanlari = QString());

// The termsim program built beside rvbench, started in `process` on a free control port (its
// terminals then live in a process of their own, as real terminals are not in ours); answers
// that port, or -1 with `error` set.
int startTermsim(QProcess &process, QString *error);

// Steps of a screen timed from the action to the end of the event-loop work it causes (layout
// and paint included).
struct Adimlar {
    QList<double> ms;
    void olc(const std::function<void()> &is);
    // "n steps, mean M ms, slowest S ms" ("no steps" for none).
    QString ozet() const;
};

// A list screen over `liste` (its grid `grid`) timed as a clerk uses it, each step to the end of
// the event-loop work it causes: showing the screen, scrolling its list to the last row while the
// rest is read in chunks, and moving the focus (by the "KartNo" cell) through 100 rows spread over
// the list.
struct ListeEkraniOlcumu {
    double acilis = 0, kaydirma = 0; // ms
    int ilkOkunan = 0;               // rows whose values were read at the showing
    QList<double> hamleler;          // ms of each move, sorted

    void ac(QWidget *ekran, const DatasetModel &liste);
    void sonaKaydir(DataGrid *grid, DatasetModel &liste);
    // `izle` looks at the screen after each move to row `satir`; false stops the walk (false).
    bool gez(DataGrid *grid, const DatasetModel &liste, const std::function<bool(int satir)> &izle);
    double ortalama() const;
    double medyan() const { return hamleler.at(hamleler.size() / 2); }
    double p95() const { return hamleler.at(94); }
    double enUzun() const { return hamleler.last(); }
};
