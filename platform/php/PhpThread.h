#pragma once
#include "platform/php/PhpEngine.h"

#include <QObject>
#include <atomic>
#include <memory>

class QThread;

// How a queued run ended: the engine's result, and whether it was cancelled (its output is then
// empty).
struct PhpRunResult : PhpEngine::Result {
    bool cancelled = false;
};

// The thread that owns the program's PHP engine. The engine may only ever be used from one
// thread, so every script of the program runs here, one after another, while the UI thread
// goes on. Runs are asked for with PhpRun objects made on the main thread.
class PhpThread
{
public:
    static PhpThread &instance();

    // Starts the thread and queues the engine's start on it (the program folder is where
    // php.ini is looked for) followed by an empty script, so that the first report does not
    // wait for the loading. Does not wait; a failed start is the error of every later run.
    // Later calls do nothing.
    void start(const QString &iniFolder);
    bool isStarted() const { return m_thread != nullptr; }
    // Runs queued or running.
    int pending() const { return m_pending.load(); }

    // Ends the thread once the work queued so far is done, waiting at most `msecs`. The engine
    // cannot move to another thread: after a stop, start does nothing. The application's end
    // stops the thread as well.
    bool stop(int msecs = 5000);

    // Queues `work` on the engine thread (used by PhpRun).
    void post(std::function<void()> work);

    // For a worker thread of the caller's own (never the main thread: it would stand still):
    // queues the script like a PhpRun and waits for its end. Writes that `progress` recognises
    // are dropped. When `stop` is set the wait ends at once with `cancelled` (the script runs to
    // its end on the engine thread and its result is thrown away).
    PhpRunResult runAndWait(const QString &path, const PhpEngine::Variables &variables,
                            const std::function<bool(const QByteArray &)> &progress = {},
                            const std::atomic<bool> *stop = nullptr);
    void runStarted() { ++m_pending; }
    void runEnded() { --m_pending; }

private:
    PhpThread() = default;
    ~PhpThread();

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    QString m_iniFolder;
    bool m_stopped = false;
    std::atomic<int> m_pending{0};
};

// One run of one script on the engine thread. Writes that the progress classifier recognises
// are delivered one by one, while the script runs, by queued calls (progressLine); everything
// else is collected as the output. The end comes as `finished`, always, also after cancel.
// Cancel does not stop the script: it drops later progress lines and discards the output.
// Make, start and cancel it on the main thread; deleting it cancels the run.
class PhpRun : public QObject
{
    Q_OBJECT
public:
    using Classifier = std::function<bool(const QByteArray &written)>;
    using Result = PhpRunResult;

    explicit PhpRun(QObject *parent = nullptr);
    ~PhpRun() override;

    // Classifies on the engine thread; true means a progress line, which never enters the
    // output. Without one every write is output.
    void setProgressClassifier(Classifier classifier) { m_classifier = std::move(classifier); }

    // Queues the script with its variables; false when the engine thread was not started or
    // this object already ran.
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
