#pragma once
#include <QMap>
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
