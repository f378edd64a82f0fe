/*
 * Keeps one QThread on which the PHP engine singleton is used: work is queued as functors to a
 * worker QObject living there, so jobs run one at a time in posting order. PhpRun::start queues a
 * script and returns, and progress lines and the result come back as queued calls on the
 * application object. runAndWait instead blocks its own thread until the job sets a shared done
 * flag or a stop flag is seen. State that must outlive the caller sits in shared_ptr blocks copied
 * into the run jobs, and m_pending counts runs from runStarted to runEnded.
 */
#include "platform/php/PhpThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Results and progress go back to the main thread through the application object, which
// outlives every run; the run object itself may be gone by then.
void toMainThread(std::function<void()> call)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

} // namespace

PhpThread &PhpThread::instance()
{
    // The engine object is made first, so that it is destroyed after the thread that uses it.
    PhpEngine::instance();
    static PhpThread thread;
    return thread;
}

PhpThread::~PhpThread()
{
    // A script still running at exit keeps its thread; a running QThread must not be deleted.
    if (m_thread && !stop(2000)) {
        m_thread = nullptr;
        m_worker = nullptr;
    }
}

void PhpThread::start(const QString &iniFolder)
{
    // After a stop, m_stopped keeps start from making a second thread, since the engine stays
    // bound to the first one.
    if (m_thread || m_stopped)
        return;
    m_iniFolder = iniFolder;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("PhpEngine"));
    m_thread->setStackSize(16 * 1024 * 1024); // report scripts may recurse deeply
    m_worker = new QObject;
    // The worker must live on the new thread before anything is posted, so that queued functors
    // run there and not on the caller's thread.
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // The thread ends with the application, before the program's static objects go.
    qAddPostRoutine([] { PhpThread::instance().stop(10000); });
    post([iniFolder] {
        PhpEngine &engine = PhpEngine::instance();
        if (engine.start(iniFolder))
            engine.runEmpty();
    });
}

void PhpThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_worker, std::move(work), Qt::QueuedConnection);
}

PhpRunResult PhpThread::runAndWait(const QString &path, const PhpEngine::Variables &variables,
                                   const std::function<bool(const QByteArray &)> &progress,
                                   const std::atomic<bool> *stop)
{
    PhpRunResult result;
    // Waiting on the engine thread itself would block the very loop that has to run the job, so
    // the wait would never end.
    if (!isStarted() || QThread::currentThread() == m_thread) {
        result.errors << (isStarted() ? QStringLiteral("PHP motoru kendi iş parçacığından beklenemez")
                                      : QStringLiteral("PHP motoru başlatılmadı"));
        return result;
    }
    // Held by shared_ptr in both the job and the caller, so the job can still store its result
    // after a cancelled caller has returned.
    struct Shared {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        PhpEngine::Result result;
    };
    auto shared = std::make_shared<Shared>();
    runStarted();
    post([shared, path, variables, progress] {
        PhpEngine &engine = PhpEngine::instance();
        // Returning true keeps the bytes as output; a write is dropped only when a progress
        // callback exists and returns true for it.
        engine.setOutputFilter([&progress](const QByteArray &written) { return !progress || !progress(written); });
        PhpEngine::Result r = engine.runFile(path, variables);
        engine.setOutputFilter({});
        PhpThread::instance().runEnded();
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->result = std::move(r);
            shared->done = true;
        }
        shared->ended.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->done) {
        // A cancelled wait returns at once, but the job keeps running and calls runEnded only when
        // it is done, so pending() still counts it.
        if (stop && stop->load()) {
            result.cancelled = true;
            return result;
        }
        // The 100 ms bound lets the stop flag be seen even without a notification; the loop also
        // absorbs spurious wakeups.
        shared->ended.wait_for(lock, std::chrono::milliseconds(100));
    }
    static_cast<PhpEngine::Result &>(result) = shared->result;
    return result;
}

bool PhpThread::stop(int msecs)
{
    if (!m_thread)
        return true;
    post([] { QThread::currentThread()->quit(); }); // after the work queued before it
    // Set before the wait, so even a timed-out stop blocks later starts; the objects are then
    // kept, and a later stop can wait again.
    m_stopped = true;
    if (!m_thread->wait(msecs))
        return false;
    delete m_worker;
    delete m_thread;
    m_worker = nullptr;
    m_thread = nullptr;
    return true;
}

// ---------------------------------------------------------------------------------------------
PhpRun::PhpRun(QObject *parent) : QObject(parent) {}

PhpRun::~PhpRun()
{
    // The job holds its own copy of m_shared, so the flag stays readable after this object is
    // gone.
    m_shared->cancelled = true;
}

void PhpRun::cancel()
{
    m_shared->cancelled = true;
}

bool PhpRun::isCancelled() const
{
    return m_shared->cancelled;
}

bool PhpRun::start(const QString &path, const PhpEngine::Variables &variables, QString *error)
{
    PhpThread &thread = PhpThread::instance();
    if (m_started || !thread.isStarted()) {
        if (error)
            *error = m_started ? QStringLiteral("Bu betik çalıştırması zaten başlatıldı")
                               : QStringLiteral("PHP motoru başlatılmadı");
        return false;
    }
    m_started = m_running = true;
    thread.runStarted();
    QPointer<PhpRun> self(this);
    // The classifier is copied here, so setting another one after start does not affect this run.
    thread.post([self, shared = m_shared, classifier = m_classifier, path, variables] {
        PhpEngine &engine = PhpEngine::instance();
        engine.setOutputFilter([&self, &shared, &classifier](const QByteArray &written) {
            if (!classifier || !classifier(written))
                return true;
            // Tested again on the main thread, because cancel may come between queueing the line
            // and delivering it.
            if (!shared->cancelled)
                toMainThread([self, shared, written] {
                    if (self && !shared->cancelled)
                        emit self->progressLine(written);
                });
            return false;
        });
        PhpRun::Result result;
        static_cast<PhpEngine::Result &>(result) = engine.runFile(path, variables);
        engine.setOutputFilter({});
        toMainThread([self, shared, result]() mutable {
            PhpThread::instance().runEnded();
            // Read when the result reaches the main thread, so a cancel that comes after the
            // script ended but before delivery still counts.
            result.cancelled = shared->cancelled;
            if (result.cancelled)
                result.output.clear();
            // m_running is cleared before the signal so that slots already see the run as ended; a
            // deleted PhpRun gets no signal.
            if (self) {
                self->m_running = false;
                emit self->finished(result);
            }
        });
    });
    return true;
}
