/*
 * Runs a piece of work on a worker thread and brings its outcome back to the UI thread. start()
 * picks a connection name and marks the runner busy. It then either queues the work onto one
 * long-lived session thread (keep-session) or creates a new QThread for the run. runOnWorker opens
 * or keeps the connection, calls the work with a RunContext, and queues finish() back to the UI
 * thread. Progress and log lines from the RunContext pass through postProgress and postLog, each
 * of which keeps at most one queued delivery outstanding. Runners that are let go of while still
 * running are kept in a static list so that the application's end waits for their workers.
 */
#include "platform/ui/BackgroundRunner.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <limits>
#include <utility>

namespace {
// Runners let go of while their worker still ran (touched on the UI thread only).
QList<BackgroundRunner *> &abandonedRunners()
{
    // Appended to by abandon() and emptied by each abandoned runner's destructor.
    static QList<BackgroundRunner *> runners;
    return runners;
}

// At the application's end: each one waits for its worker as it is deleted.
void deleteAbandonedRunners()
{
    // The loop ends only because each delete removes that runner from the list: every listed
    // runner has m_abandoned set, so its destructor calls removeOne.
    while (!abandonedRunners().isEmpty())
        delete abandonedRunners().constLast();
}

bool sameSettings(const DbSettings &a, const DbSettings &b)
{
    // Any differing field, including password or timeout, makes a session open its connection
    // again.
    return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user &&
           a.password == b.password && a.timeoutSeconds == b.timeoutSeconds;
}
} // namespace

QSqlDatabase RunContext::db() const
{
    // An empty name means the runner was given neither a connection nor settings, so the work gets
    // an invalid QSqlDatabase.
    return m_connection.isEmpty() ? QSqlDatabase() : Db::connection(m_connection);
}

void RunContext::progress(qint64 done, qint64 total)
{
    // Called on the worker thread; postProgress only stores values and queues a call.
    m_runner->postProgress(done, total);
}

void RunContext::log(const QString &line)
{
    m_runner->postLog(line);
}

void RunContext::onUi(std::function<void()> f)
{
    // The runner pointer is copied so that the queued lambda does not refer to this context, which
    // lives on the worker's stack and is gone once the work returns.
    BackgroundRunner *r = m_runner;
    QMetaObject::invokeMethod(
        r,
        [r, f = std::move(f)] {
            // Read on the UI thread when the call arrives: a runner abandoned after the call was
            // queued, but not yet deleted, runs nothing.
            if (!r->m_abandoned)
                f();
        },
        Qt::QueuedConnection);
}

bool RunContext::fail(const QString &error)
{
    m_error = error;
    return false;
}

BackgroundRunner::BackgroundRunner(QObject *parent) : QObject(parent)
{
    // Registered so that Result can travel through queued signal connections.
    qRegisterMetaType<BackgroundRunner::Result>();
}

BackgroundRunner::~BackgroundRunner()
{
    // The stop flag goes up first, so work that polls it leaves early instead of making the wait
    // below last until it ends on its own.
    m_stop = true;
    if (m_keepSession)
        stopSession();
    else if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    if (m_abandoned)
        abandonedRunners().removeOne(this);
}

void BackgroundRunner::setKeepSession(bool keep)
{
    // Ignored while a thread exists, whether a per-run worker that is still going or the session
    // thread after its first run.
    if (!m_thread)
        m_keepSession = keep;
}

void BackgroundRunner::stopSession()
{
    if (!m_thread)
        return;
    // The session's connection is closed on its own thread, after the run under way.
    const QString connection = QStringLiteral("runner_%1_session").arg(quintptr(this), 0, 16);
    // The close is queued behind any run already queued on the session thread and blocks the UI
    // thread until it has been done there.
    QMetaObject::invokeMethod(
        m_sessionContext, [connection] { Db::close(connection); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    // The context object lives on the session thread, so it is deleted only after that thread has
    // ended.
    delete m_sessionContext;
    m_sessionContext = nullptr;
    delete m_thread;
    m_thread = nullptr;
}

void BackgroundRunner::setConnection(const QString &connectionName)
{
    m_sourceConnection = connectionName;
    // The two setters replace each other: the last call decides where the settings come from.
    m_haveSettings = false;
}

void BackgroundRunner::setConnectionSettings(const DbSettings &settings)
{
    m_settings = settings;
    m_haveSettings = true;
    m_sourceConnection.clear();
}

void BackgroundRunner::setProgressBar(QProgressBar *bar)
{
    m_bar = bar;
}

void BackgroundRunner::setStopButton(QAbstractButton *button, const QString &runningCaption)
{
    // Only the current button controls the runner; the old one's press and click handlers are
    // dropped.
    if (m_stopButton)
        disconnect(m_stopButton, nullptr, this, nullptr);
    m_stopButton = button;
    m_runningCaption = runningCaption;
    if (!button)
        return;
    // A click stops only a run that was already going when the button went down: the button is
    // often the one that starts the run too, and the form's own handler of the same click may
    // have started it just now (the order of the two handlers is the order they were connected).
    connect(button, &QAbstractButton::pressed, this, [this] { m_pressedDuringRun = m_running ? m_runSerial : 0; });
    connect(button, &QAbstractButton::clicked, this, [this] {
        // The stored serial is cleared, so a later click with no new press stops nothing. Trace:
        // the runner is idle, so a press stores 0; the form's click handler starts run 5; this
        // handler then sees 0 != 5 and does not stop it.
        const quint64 pressed = std::exchange(m_pressedDuringRun, 0);
        if (m_running && pressed == m_runSerial)
            requestStop();
    });
}

void BackgroundRunner::setInputs(const QList<QWidget *> &inputs)
{
    m_inputs.clear();
    for (QWidget *w : inputs)
        m_inputs << w;
}

void BackgroundRunner::requestStop()
{
    // exchange makes stopping() go out at most once per run; while idle nothing happens.
    if (!m_running || m_stop.exchange(true))
        return;
    emit stopping();
}

void BackgroundRunner::abandon()
{
    if (m_stopButton)
        disconnect(m_stopButton, nullptr, this, nullptr);
    // Every connection from this object's signals is cut, so finished, logLines and the other
    // signals reach no one.
    disconnect(this, nullptr, nullptr, nullptr);
    m_stop = true;
    if (m_running)
        setBusy(false);
    m_inputs.clear();
    m_inputStates.clear();
    m_stopButton = nullptr;
    m_bar = nullptr;
    // Leaving the parent keeps the parent's deletion from deleting this runner, which would wait
    // for the worker.
    setParent(nullptr);
    if (!m_running) {
        deleteLater();
        return;
    }
    if (!m_abandoned) {
        // The comma expression registers the post routine once for all runners, the first time any
        // runner is abandoned.
        static const bool waitsAtEnd = (qAddPostRoutine(deleteAbandonedRunners), true);
        Q_UNUSED(waitsAtEnd);
        m_abandoned = true;
        abandonedRunners().append(this);
    }
}

bool BackgroundRunner::start(Work work)
{
    // An abandoned runner never starts again.
    if (m_running || m_abandoned)
        return false;
    bool needsDb = false;
    DbSettings settings = m_settings;
    if (!m_sourceConnection.isEmpty()) {
        // The named connection's settings are read now, on the UI thread, and copied for the
        // worker.
        settings = Db::settingsOf(Db::connection(m_sourceConnection));
        needsDb = true;
    } else {
        needsDb = m_haveSettings;
    }
    QString connection;
    // A session keeps one name per runner so its connection can be reused. Otherwise each run gets
    // a new name from its counter, so a runner at address 55a0 names its third run
    // "runner_55a0_3".
    if (needsDb)
        connection = m_keepSession ? QStringLiteral("runner_%1_session").arg(quintptr(this), 0, 16)
                                   : QStringLiteral("runner_%1_%2").arg(quintptr(this), 0, 16).arg(++m_runNumber);

    ++m_runSerial;
    m_stop = false;
    m_result = Result();
    m_done = 0;
    m_total = 0;
    m_running = true;
    setBusy(true);
    emit started();

    if (m_keepSession) {
        // The session thread is created once and serves every later run.
        if (!m_thread) {
            m_thread = new QThread;
            m_thread->setObjectName(QStringLiteral("BackgroundRunner session"));
            m_sessionContext = new QObject;
            m_sessionContext->moveToThread(m_thread);
            m_thread->start();
        }
        QMetaObject::invokeMethod(
            m_sessionContext,
            [this, work = std::move(work), settings, connection] {
                runOnWorker(work, settings, connection);
                // Released only after the run has fully ended on the worker; finish() and wait()
                // rely on this release.
                m_sessionDone.release();
            },
            Qt::QueuedConnection);
        return true;
    }
    // The thread ends as soon as runOnWorker returns; finish() joins it and deletes it.
    m_thread = QThread::create(
        [this, work = std::move(work), settings, connection] { runOnWorker(work, settings, connection); });
    m_thread->setObjectName(QStringLiteral("BackgroundRunner"));
    m_thread->start();
    return true;
}

void BackgroundRunner::runOnWorker(const Work &work, const DbSettings &settings, const QString &connection)
{
    RunContext c;
    c.m_runner = this;
    c.m_stop = &m_stop;
    c.m_connection = connection;
    Result r;
    const auto report = [this, &r] {
        // The stop state is read at report time, so a stop requested during the work is reported.
        // The queued lambda takes its own copy of r.
        r.stopped = m_stop.load();
        QMetaObject::invokeMethod(
            this, [this, r] { finish(r); }, Qt::QueuedConnection);
    };
    if (!connection.isEmpty()) {
        // A session keeps its connection while the settings stay (a lost one the statement
        // runner opens again itself).
        const bool keep = m_keepSession && m_sessionOpen && sameSettings(m_sessionSettings, settings) &&
                          Db::connection(connection).isOpen();
        if (!keep) {
            QString error;
            // Any leftover connection under this name is closed before opening, so the open does
            // not collide with it.
            Db::close(connection);
            m_sessionOpen = false;
            if (!Db::open(connection, settings, &error)) {
                r.error = QStringLiteral("Veritabanına bağlanılamadı: ") + error;
                Db::close(connection);
                report();
                return;
            }
            // Only a session marks its connection as open for reuse by later runs.
            m_sessionOpen = m_keepSession;
            m_sessionSettings = settings;
        }
    }
    r.ok = work(c);
    r.error = r.ok ? QString() : c.error();
    // A per-run connection is closed on the worker thread that opened it; a session keeps its
    // connection.
    if (!connection.isEmpty() && !m_keepSession)
        Db::close(connection);
    report();
}

bool BackgroundRunner::wait(int timeoutMs)
{
    if (!m_running)
        return true;
    if (m_keepSession) {
        if (!m_sessionDone.tryAcquire(1, timeoutMs))
            return false;
        // The permit goes back because finish() acquires it once to match each run.
        m_sessionDone.release(); // finish() takes it
    } else if (!m_thread->wait(QDeadlineTimer(timeoutMs))) {
        return false;
    }
    // The worker's last calls are queued to this object: deliver them now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return !m_running;
}

void BackgroundRunner::postProgress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    // While a delivery is pending, later calls only overwrite the values. For example, a thousand
    // calls made before the UI thread gets to it end in one delivery carrying the last pair.
    if (!m_progressPosted.exchange(true))
        QMetaObject::invokeMethod(this, &BackgroundRunner::deliverProgress, Qt::QueuedConnection);
}

void BackgroundRunner::postLog(const QString &line)
{
    // The worker appends and the UI thread swaps under the same lock.
    QMutexLocker lock(&m_logMutex);
    m_pendingLog.append(line);
    if (m_logPosted)
        return;
    m_logPosted = true;
    QMetaObject::invokeMethod(this, &BackgroundRunner::deliverLog, Qt::QueuedConnection);
}

void BackgroundRunner::deliverProgress()
{
    // The flag is cleared before the values are read, so a post made after this point queues a new
    // delivery instead of being lost.
    m_progressPosted = false;
    const qint64 done = m_done, total = m_total;
    if (m_bar && total > 0) {
        // A bar counts in int: large totals are scaled down.
        const qint64 scale = total / std::numeric_limits<int>::max() + 1;
        m_bar->setRange(0, int(total / scale));
        m_bar->setValue(int(qMin(done, total) / scale));
    }
    emit progressChanged(done, total);
}

void BackgroundRunner::deliverLog()
{
    // At most about twenty batches a second: a screen's log re-lays out once per batch.
    constexpr qint64 pauseMs = 50;
    // Throttling applies only while running; finish() clears m_running first so the last batch
    // goes out at once.
    if (m_running && m_lastLog.isValid() && m_lastLog.elapsed() < pauseMs) {
        // m_logPosted stays true during the pause, so lines posted in the meantime only join the
        // batch.
        QTimer::singleShot(int(pauseMs - m_lastLog.elapsed()), this, &BackgroundRunner::deliverLog);
        return;
    }
    m_lastLog.start();
    QStringList lines;
    {
        QMutexLocker lock(&m_logMutex);
        // The flag is cleared under the same lock as the swap, so a line posted just after the
        // swap queues a new delivery.
        lines.swap(m_pendingLog);
        m_logPosted = false;
    }
    if (!lines.isEmpty())
        emit logLines(lines);
}

void BackgroundRunner::finish(const Result &result)
{
    if (m_keepSession) {
        // Matches the release made at the end of the run, so the worker is done with this runner's
        // state.
        m_sessionDone.acquire(); // the run's release: the worker is done with it
    } else if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // An abandoned runner emits nothing and deletes itself.
    if (m_abandoned) {
        m_running = false;
        deleteLater();
        return;
    }
    m_running = false; // the last lines go at once
    // The last log lines and progress reach listeners before finished().
    deliverLog();
    if (m_progressPosted)
        deliverProgress();
    m_result = result;
    setBusy(false);
    emit finished(result);
}

void BackgroundRunner::setBusy(bool busy)
{
    if (busy) {
        m_inputStates.clear();
        for (const QPointer<QWidget> &w : std::as_const(m_inputs)) {
            // A deleted widget is recorded as disabled so that the indexes stay aligned with
            // m_inputs.
            m_inputStates << (w && w->isEnabled());
            // The stop button stays usable even if it is listed among the inputs.
            if (w && w != m_stopButton)
                w->setEnabled(false);
        }
        if (m_stopButton) {
            m_idleCaption = m_stopButton->text();
            m_stopButton->setText(m_runningCaption);
            m_stopButton->setEnabled(true);
        }
        if (m_bar)
            m_bar->setValue(m_bar->minimum());
        return;
    }
    for (int i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i] && m_inputs[i] != m_stopButton)
            m_inputs[i]->setEnabled(m_inputStates.value(i, true));
    if (m_stopButton)
        m_stopButton->setText(m_idleCaption);
}
