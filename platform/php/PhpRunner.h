#pragma once
#include "platform/php/PhpEngine.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The bounds of one script run. A run that goes past one is ended, with a message that says
// which (PhpRunResult::limit).
struct PhpLimits {
    int seconds = 600;                      // wall-clock time of a run; 0: none
    qint64 memoryBytes = qint64(512) << 20; // the engine's memory_limit; 0: PHP's own
    qint64 outputBytes = qint64(100) << 20; // what the script writes (progress lines aside); 0: none
};

// How a run ended: the engine's result, whether it was cancelled (its output is then empty),
// and which limit ended it.
struct PhpRunResult : PhpEngine::Result {
    enum class Limit { None, Time, Memory, Output };
    bool cancelled = false;
    Limit limit = Limit::None;
};

// Runs the program's report scripts, each in a process of its own (the helper `rvphp`, found
// beside the program): a run can then be stopped at any moment (İptal, a limit, the program's
// end) by ending its process, and nothing of a stopped run stays behind to hold the next one.
// Runs may go side by side; each caller keeps its own one at a time.
//
//   PhpRunner::instance().start(ProgramFolder::path());   // php.ini is looked for there
//   PhpRun *run = new PhpRun(this);                        // on the main thread, or
//   PhpRunResult r = PhpRunner::instance().runAndWait(...); // on a worker
class PhpRunner
{
public:
    static PhpRunner &instance();

    // Takes the folder where php.ini is looked for. Later calls do nothing; after stop(),
    // nothing runs any more.
    void start(const QString &iniFolder);
    bool isStarted() const;
    // The helper; by default "rvphp" in the folder of the program's executable.
    void setHelper(const QString &path);
    QString helper() const;
    void setLimits(const PhpLimits &limits);
    PhpLimits limits() const;
    // Runs going on.
    int pending() const { return m_pending.load(); }

    // Ends every run going on and waits, at most `msecs`, until they have given their result;
    // no run starts afterwards. The application's end does this as well.
    bool stop(int msecs = 5000);

    // Runs the script and waits for its end, on any thread. A write for which `isProgress`
    // answers true (it sees the write's first PhpProtocol::PieceSize bytes) is handed to
    // `progress` instead of entering the output. When `stop` becomes true the script is ended
    // at once and the result is `cancelled`.
    PhpRunResult runAndWait(const QString &path, const PhpEngine::Variables &variables,
                            const std::function<bool(const QByteArray &)> &isProgress = {},
                            const std::atomic<bool> *stop = nullptr,
                            const std::function<void(const QByteArray &)> &progress = {});

private:
    PhpRunner() = default;

    mutable std::mutex m_mutex;
    QString m_iniFolder;
    QString m_helper;
    PhpLimits m_limits;
    bool m_started = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_pending{0};
};

// One run of one script, for the main thread. Writes that the progress classifier recognises
// are delivered one by one, while the script runs, by queued calls (progressLine); everything
// else is collected as the output. The end comes as `finished`, always, also after cancel.
// Cancel ends the script at once (its output is discarded). Make, start and cancel it on the
// main thread; deleting it cancels the run.
class PhpRun : public QObject
{
    Q_OBJECT
public:
    using Classifier = std::function<bool(const QByteArray &written)>;
    using Result = PhpRunResult;

    explicit PhpRun(QObject *parent = nullptr);
    ~PhpRun() override;

    void setProgressClassifier(Classifier classifier) { m_classifier = std::move(classifier); }

    // Starts the script with its variables; false when the runner was not started (or has
    // stopped) or this object already ran.
    bool start(const QString &path, const PhpEngine::Variables &variables, QString *error = nullptr);
    void cancel();
    bool isCancelled() const;
    bool isRunning() const { return m_running; }

signals:
    void progressLine(const QByteArray &line);
    void finished(const PhpRun::Result &result);

private:
    struct Shared {
        std::atomic<bool> cancelled{false};
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    Classifier m_classifier;
    bool m_started = false;
    bool m_running = false;
};
