#pragma once
// Long work off the UI thread: one worker thread per run, with its own database connection,
// progress and log lines sent to the UI thread by queued calls, a stop flag bound to an "İptal"
// button, the form's inputs disabled while it runs, and one end signal.
//
//   auto *runner = new BackgroundRunner(this);
//   runner->setConnection(QStringLiteral("Baglanti"));  // the worker opens its own copy of it
//   runner->setProgressBar(IslemBar);                   // optional
//   runner->setStopButton(HesaplaButon);                // caption "İptal" while running
//   runner->setInputs({PersonelButon, BaslangicEdit});  // disabled while running
//   connect(runner, &BackgroundRunner::logLines, LogMemo, &LogView::appendLines);
//   connect(runner, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
//       if (r.ok && !r.stopped) Mesaj::bilgi(...);      // only forms show messages
//       else if (!r.ok) Mesaj::hata(r.error, ...);
//   });
//   runner->start([params](RunContext &c) {            // runs on the worker thread
//       for (int i = 0; i < n && !c.stopRequested(); ++i) {
//           ... c.db() ...                                // never touch a widget here
//           c.progress(i + 1, n);
//       }
//       return true;                                     // or: return c.fail("Türkçe hata metni");
//   });
//
// Tests wait for the end with QSignalSpy on finished() (or runner->wait()). A form that owns a
// runner hands it to FormBase::setRunner(), so that closing it or pressing Escape during a run
// asks whether to stop. Destroying the runner stops the run and waits for the worker; work that
// can block beyond a stop (a connect to a server that does not answer) is let go with abandon().
//
// A session runner (setKeepSession) keeps one worker thread and its connection from one run to
// the next, as a console needs: what one run sets in the session (SET, USE, a transaction) holds
// for the next. The connection is opened again when the settings change, and closed with the
// runner.
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <functional>

class QAbstractButton;
class QProgressBar;
class QThread;
class QWidget;
class BackgroundRunner;

// What the work sees on the worker thread.
class RunContext
{
public:
    // The worker's own connection (invalid when the runner was given none).
    QSqlDatabase db() const;
    // İptal was pressed (or the runner is going away): stop at the next safe point.
    bool stopRequested() const { return m_stop->load(); }
    // For engines that watch a flag of their own (read-only).
    const std::atomic<bool> *stopFlag() const { return m_stop; }
    // Progress as `done` of `total`; cheap to call often (calls are merged).
    void progress(qint64 done, qint64 total);
    // A line for the form's log; lines are handed over in batches.
    void log(const QString &line);
    // Runs `f` on the UI thread, later, unless the runner is gone by then.
    void onUi(std::function<void()> f);
    // Sets the error text of the run and answers false, so that work can `return c.fail(...)`.
    bool fail(const QString &error);
    QString error() const { return m_error; }

private:
    friend class BackgroundRunner;
    BackgroundRunner *m_runner = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
    QString m_connection;
    QString m_error;
};

class BackgroundRunner : public QObject
{
    Q_OBJECT
public:
    struct Result {
        bool ok = false;      // the work answered true and the connection opened
        bool stopped = false; // a stop was requested before the end
        QString error;        // why not ok
    };
    using Work = std::function<bool(RunContext &)>;

    explicit BackgroundRunner(QObject *parent = nullptr);
    // Requests a stop and waits for the worker.
    ~BackgroundRunner() override;

    // The worker connects with the settings of this named connection of the UI thread (read at
    // start()); without it the work gets no connection.
    void setConnection(const QString &connectionName);
    // Or with these settings.
    void setConnectionSettings(const DbSettings &settings);
    void setProgressBar(QProgressBar *bar);
    // While running the button reads `runningCaption` and a click requests a stop (a click that
    // began before the run started starts nothing and stops nothing here).
    void setStopButton(QAbstractButton *button, const QString &runningCaption = QStringLiteral("İptal"));
    // Disabled while running, each given back its own enabled state afterwards.
    void setInputs(const QList<QWidget *> &inputs);
    // Keep the worker and its connection between runs (before the first start).
    void setKeepSession(bool keep);

    // Starts the work on a new worker thread; false (and nothing started) while a run goes on.
    bool start(Work work);
    bool isRunning() const { return m_running; }
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }
    // Lets go of the run without waiting for it: the stop is requested, the controls are given
    // back at once, nothing more comes from the run (no signal, no onUi call), and the runner
    // leaves its parent and deletes itself when its worker ends. At the application's end the
    // workers still going are waited for. Without a run the runner is simply deleted later.
    // The work must not hold anything of the form: it may outlive it.
    void abandon();
    // Blocks until the worker ended and the end was delivered (for tests and programs without a
    // window); false on time-out.
    bool wait(int timeoutMs = 60000);
    // The result of the last finished run.
    Result lastResult() const { return m_result; }

signals:
    void started();
    // A stop was asked for while running (İptal, or a form closing): work that waits on a server
    // can be ended there (a console's KILL QUERY).
    void stopping();
    void progressChanged(qint64 done, qint64 total);
    void logLines(const QStringList &lines);
    void finished(const BackgroundRunner::Result &result);

private:
    friend class RunContext;
    void postProgress(qint64 done, qint64 total);
    void postLog(const QString &line);
    void deliverProgress();
    void deliverLog();
    void finish(const Result &result);
    void setBusy(bool busy);
    // The body of a run on the worker: connect (or keep the session's connection), work, report.
    void runOnWorker(const Work &work, const DbSettings &settings, const QString &connection);
    void stopSession();

    QString m_sourceConnection;
    DbSettings m_settings;
    bool m_haveSettings = false;
    QPointer<QProgressBar> m_bar;
    QPointer<QAbstractButton> m_stopButton;
    quint64 m_runSerial = 0;        // counts the runs started
    quint64 m_pressedDuringRun = 0; // the run during which the stop button went down, 0 for none
    QString m_runningCaption, m_idleCaption;
    QList<QPointer<QWidget>> m_inputs;
    QList<bool> m_inputStates;

    QThread *m_thread = nullptr;
    bool m_keepSession = false;
    QObject *m_sessionContext = nullptr; // lives on the session thread; runs each work
    QSemaphore m_sessionDone;            // one release at the end of each session run
    DbSettings m_sessionSettings;        // what the session connection was opened with (worker only)
    bool m_sessionOpen = false;          // (worker only)
    bool m_running = false;
    bool m_abandoned = false;
    std::atomic<bool> m_stop{false};
    Result m_result;
    int m_runNumber = 0;

    std::atomic<qint64> m_done{0}, m_total{0};
    std::atomic<bool> m_progressPosted{false};
    QElapsedTimer m_lastLog;
    QMutex m_logMutex;
    QStringList m_pendingLog;
    bool m_logPosted = false;
};
Q_DECLARE_METATYPE(BackgroundRunner::Result)
