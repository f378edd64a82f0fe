#pragma once
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// A benchmark sub-command: takes its arguments, prints its figures, answers the exit status.
using BenchCommand = std::function<int(const QStringList &)>;

struct BenchRegistry {
    static QMap<QString, BenchCommand> &commands()
    {
        static QMap<QString, BenchCommand> map;
        return map;
    }
    struct Add {
        Add(const QString &name, BenchCommand command) { commands().insert(name, std::move(command)); }
    };
};

// Peak resident memory of this process in KiB (VmHWM).
long peakMemoryKiB();

// Statements the server has received on this session ("Questions").
qint64 sessionQuestions(QSqlDatabase db);
// Microseconds of one prepared "SELECT 1" round trip, averaged: the baseline of a figure.
double selectOneMicros(QSqlDatabase db);
