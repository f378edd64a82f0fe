#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QThread;

// The embedded PHP engine that runs a report script. It lives in the script runner `rvphp`
// (platform/php/engine, one run per process; the program itself holds no engine and only uses
// the types below, through PhpRunner). There is one per process and it is used from one thread
// only: the thread that started it (a call from any other thread is refused). Every run gets a
// fresh request, so a script may run again in the same engine (the engine's own tests do).
class PhpEngine
{
public:
    static PhpEngine &instance();

    // Starts the engine once per process; `iniFolder` is where php.ini is looked for (the
    // program folder). Later calls answer the first start's outcome.
    bool start(const QString &iniFolder, QString *error = nullptr);
    bool isStarted() const;
    bool isRunning() const { return m_running; }

    // Ordered (name, value) pairs handed to the script in $_SERVER; where a name occurs twice
    // the later pair wins.
    using Variables = QList<QPair<QString, QString>>;

    struct Result {
        bool ok = false;    // the script ran to its end without a fatal error
        QByteArray output;  // everything it wrote that the output filter kept
        QStringList errors; // the engine's error and warning lines of this run (the first 1000)
        int exitStatus = 0;
    };

    // The script's memory_limit in bytes for the runs from now on (0: php.ini's or PHP's own);
    // it outranks php.ini.
    void setMemoryLimit(qint64 bytes);

    // Runs a script file (a full path) and answers what it wrote.
    Result runFile(const QString &path, const Variables &variables = {});
    // Runs an empty script, so that the engine is loaded before the first report.
    Result runEmpty();

    // Sees every write of a running script first; answers whether the bytes belong to the
    // output (progress lines of the reports do not). Without a filter every write is kept.
    using OutputFilter = std::function<bool(const QByteArray &written)>;
    void setOutputFilter(OutputFilter filter);
    // Also told every error line (besides Result::errors).
    using LogHandler = std::function<void(const QString &line)>;
    void setLogHandler(LogHandler handler);

    // Called by the engine's callbacks.
    void written(const char *data, size_t length);
    void logged(const char *message);
    const Variables *currentVariables() const { return m_variables; }

private:
    PhpEngine() = default;
    Result run(const QByteArray *path, const Variables &variables);

    bool onOwnerThread(QString *error) const;

    int m_state = 0; // 0 not started, 1 started, -1 failed
    QThread *m_owner = nullptr;
    QString m_startError;
    bool m_running = false;
    const Variables *m_variables = nullptr;
    Result *m_current = nullptr;
    OutputFilter m_filter;
    LogHandler m_log;
};
