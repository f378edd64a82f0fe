/*
 * Runs each report script in a child process started from the helper executable and gathers what
 * it answers. runAndWait encodes the request, starts the helper in a process group of its own with
 * three pipes, then polls them. It writes the request to standard input, cuts standard output into
 * frames, and keeps the start of the error output. The stop flag, the time limit and the output
 * limit end the child by killing its group. PhpRunner's settings sit behind its mutex, while the
 * atomic m_stopping and m_pending let stop() end runs and wait for them. PhpRun wraps runAndWait
 * in a QThread and posts progress and the result back to the main thread.
 */
#include "platform/php/PhpRunner.h"

#include "platform/php/PhpProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kBekleme = 50;             // ms between looks at the stop flag and the clock
constexpr qsizetype kOkuma = 256 * 1024; // bytes read from the runner at a time
constexpr qsizetype kHataCiktisi = 8192; // characters of the runner's error output kept
constexpr qsizetype kHataSatiri = 1000;  // error lines kept of one run

// Results and progress go back to the main thread through the application object, which
// outlives every run; the run object itself may be gone by then.
void toMainThread(std::function<void()> call)
{
    // Without an application object the call is dropped and never runs.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes, so 1 byte gives "1", 512 << 20 bytes gives "512" and 0 gives
    // "0".
    return QString::number((bytes + (qint64(1) << 20) - 1) >> 20);
}

bool memoryError(const QString &line)
{
    // runAndWait scans a run's error lines for these two texts to report the run as ended by the
    // memory limit.
    return line.contains(QLatin1String("Allowed memory size of")) || line.contains(QLatin1String("Out of memory"));
}

// The ends of the three pipes of a run that stay with the program.
struct Pipes {
    // -1 marks a closed end. The destructor closes whatever is still open, so every early return
    // of runAndWait releases its pipes.
    int in = -1, out = -1, err = -1;
    ~Pipes()
    {
        for (int *fd : {&in, &out, &err})
            closeOne(fd);
    }
    static void closeOne(int *fd)
    {
        // Setting -1 drops the end from the next poll set. The read loop ends once both out and
        // err are -1.
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
};

// SIGPIPE of a runner that went away while its request was written is this thread's alone,
// and taken back before the thread goes on.
class NoSigpipe
{
public:
    // With SIGPIPE blocked, a write to a runner that has exited fails with EPIPE instead of ending
    // the whole program.
    NoSigpipe()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~NoSigpipe()
    {
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE left pending would be delivered as soon as the old mask returns, so it is
        // consumed here first.
        if (sigismember(&pending, SIGPIPE)) {
            const timespec zero{0, 0};
            sigtimedwait(&m_pipe, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }

private:
    sigset_t m_pipe, m_old;
};

} // namespace

PhpRunner &PhpRunner::instance()
{
    static PhpRunner runner;
    return runner;
}

void PhpRunner::start(const QString &iniFolder)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first start counts. Once stop() has set m_stopping, the runner can never be
        // started again.
        if (m_started || m_stopping)
            return;
        m_started = true;
        m_iniFolder = iniFolder;
    }
    // The runs end with the application, before the program's static objects go.
    qAddPostRoutine([] { PhpRunner::instance().stop(10000); });
}

bool PhpRunner::isStarted() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_started && !m_stopping;
}

void PhpRunner::setHelper(const QString &path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_helper = path;
}

QString PhpRunner::helper() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_helper.isEmpty())
        return m_helper;
    // Without setHelper the helper is "rvphp" beside the executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rvphp"));
}

void PhpRunner::setLimits(const PhpLimits &limits)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_limits = limits;
}

PhpLimits PhpRunner::limits() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_limits;
}

bool PhpRunner::stop(int msecs)
{
    // Set without the mutex. Each running loop sees it within kBekleme ms and kills its child. The
    // wait then polls m_pending every 5 ms and answers false if msecs pass first.
    m_stopping = true;
    QElapsedTimer clock;
    clock.start();
    while (m_pending.load() > 0) {
        if (clock.elapsed() >= msecs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

PhpRunResult PhpRunner::runAndWait(const QString &path, const PhpEngine::Variables &variables,
                                   const std::function<bool(const QByteArray &)> &isProgress,
                                   const std::atomic<bool> *stop,
                                   const std::function<void(const QByteArray &)> &progress)
{
    PhpRunResult result;
    // 255 is what a run reports when it fails before any End frame supplies the real status.
    result.exitStatus = 255;
    if (!isStarted()) {
        result.errors << QStringLiteral("PHP motoru başlatılmadı");
        return result;
    }
    const QString helperPath = helper();
    PhpProtocol::Request request;
    // The limits are copied under the lock, so a setLimits call during this run does not change
    // it.
    PhpLimits lim;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        request.iniFolder = m_iniFolder;
        lim = m_limits;
    }
    request.script = path;
    request.memoryLimit = lim.memoryBytes;
    request.variables = variables;
    const QByteArray input = PhpProtocol::encodeRequest(request);

    // The guard's destructor lowers m_pending on every return below, so stop() never waits on a
    // run that is already gone.
    ++m_pending;
    struct Pending {
        std::atomic<int> &n;
        ~Pending() { --n; }
    } pending{m_pending};
    const NoSigpipe noSigpipe;

    // The runner gets a process group of its own, so that ending it also ends anything the
    // script started; the password among the variables travels through the pipe, never on
    // the command line.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of other spawned children. The dup2 copies made in the child
    // do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        const int e = errno;
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0)
                ::close(fd);
        result.errors
            << QStringLiteral("Rapor çalıştırıcısı başlatılamadı: %1").arg(QString::fromLocal8Bit(strerror(e)));
        return result;
    }
    Pipes pipes;
    pipes.in = in[1];
    pipes.out = out[0];
    pipes.err = err[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&defaults, s);
    // Process group 0 means a new group whose id is the child's pid. The empty mask keeps the
    // child from inheriting this thread's blocked SIGPIPE, and the listed signals go back to their
    // default actions.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    QByteArray exe = QFile::encodeName(helperPath);
    char *argv[] = {exe.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        result.errors << QStringLiteral("Rapor çalıştırıcısı başlatılamadı (%1): %2")
                             .arg(QDir::toNativeSeparators(helperPath), QString::fromLocal8Bit(strerror(spawned)));
        return result;
    }
    // Non-blocking ends let a partial write or an empty read return at once instead of stalling
    // the loop.
    for (int fd : {pipes.in, pipes.out, pipes.err})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    bool killed = false;
    // The negative pid signals the whole group, covering anything the script started. The flag
    // makes sure it happens once.
    const auto endIt = [&] {
        if (!killed) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            killed = true;
        }
    };
    const auto fail = [&](PhpRunResult::Limit limit, const QString &message) {
        result.limit = limit;
        result.errors.prepend(message);
        endIt();
    };

    PhpProtocol::FrameReader reader;
    QByteArray stderrText;
    qsizetype inputDone = 0;
    bool ended = false, progressWrite = false;
    QElapsedTimer clock;
    clock.start();
    QByteArray buffer(kOkuma, Qt::Uninitialized);
    // The loop runs until standard output and error output have both reached end of file, or a
    // kill breaks it.
    while (pipes.out >= 0 || pipes.err >= 0) {
        if ((stop && stop->load()) || m_stopping.load()) {
            result.cancelled = true;
            endIt();
            break;
        }
        // With seconds 600, the run is ended once 600000 ms have passed since the loop began.
        if (lim.seconds > 0 && clock.elapsed() >= qint64(lim.seconds) * 1000) {
            fail(PhpRunResult::Limit::Time,
                 QStringLiteral("Betik %1 saniyelik süre sınırını aştığı için durduruldu.").arg(lim.seconds));
            break;
        }
        pollfd fds[3];
        int n = 0;
        for (int fd : {pipes.out, pipes.err})
            if (fd >= 0)
                fds[n++] = {fd, POLLIN, 0};
        if (pipes.in >= 0)
            fds[n++] = {pipes.in, POLLOUT, 0};
        // The short poll timeout keeps the stop flag and the clock checked even when the child is
        // silent.
        if (::poll(fds, nfds_t(n), kBekleme) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            if (fd == pipes.in) {
                // A partial write only moves inputDone forward. Closing standard input after the
                // last byte tells the runner the request is complete, and a hard write error
                // closes it too.
                const ssize_t w = ::write(fd, input.constData() + inputDone, size_t(input.size() - inputDone));
                if (w > 0)
                    inputDone += w;
                if (inputDone == input.size() || (w < 0 && errno != EAGAIN && errno != EINTR))
                    Pipes::closeOne(&pipes.in);
                continue;
            }
            const ssize_t r = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (r < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // A read of 0 bytes (end of file) or a real error closes that end.
            if (r <= 0) {
                Pipes::closeOne(fd == pipes.out ? &pipes.out : &pipes.err);
                continue;
            }
            if (fd == pipes.err) {
                // Only the first kHataCiktisi bytes are kept; the rest is read and thrown away so
                // the child never blocks.
                if (stderrText.size() < kHataCiktisi)
                    stderrText.append(buffer.constData(), std::min<qsizetype>(r, kHataCiktisi - stderrText.size()));
                continue;
            }
            reader.append(QByteArrayView(buffer.constData(), r));
        }
        char type = 0;
        QByteArray payload;
        // The W frame decides for its whole write. The C frames after it follow progressWrite, so
        // isProgress and progress only ever see the first piece.
        while (!killed && reader.next(&type, &payload)) {
            switch (type) {
            case PhpProtocol::Write:
                progressWrite = isProgress && isProgress(payload);
                if (progressWrite) {
                    if (progress)
                        progress(payload);
                    break;
                }
                [[fallthrough]];
            case PhpProtocol::WriteMore:
                if (!progressWrite)
                    result.output += payload;
                break;
            case PhpProtocol::Log:
                if (result.errors.size() < kHataSatiri)
                    result.errors << QString::fromUtf8(payload);
                break;
            case PhpProtocol::End:
                ended = PhpProtocol::readEndPayload(payload, &result.ok, &result.exitStatus);
                break;
            default:
                break;
            }
            // Checked after every frame. With 100 << 20 bytes, output of 104857601 bytes fails the
            // run, and since killed is set, no further frames are taken.
            if (lim.outputBytes > 0 && result.output.size() > lim.outputBytes)
                fail(PhpRunResult::Limit::Output, QStringLiteral("Betiğin çıktısı %1 MB sınırını aştığı için betik "
                                                                 "durduruldu.")
                                                      .arg(megabytes(lim.outputBytes)));
        }
        // A broken reader can never resync, so the child is ended.
        if (reader.broken() && !killed) {
            result.errors << QStringLiteral("Rapor çalıştırıcısının yanıtı okunamadı.");
            endIt();
        }
        if (killed)
            break;
    }
    int status = 0;
    // Reaps the child, which has finished or was sent SIGKILL, retrying when a signal interrupts
    // the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // A stopped run keeps no output. A cancelled run with no error lines gets no added message.
    if (result.cancelled || result.limit != PhpRunResult::Limit::None || killed) {
        result.ok = false;
        result.output.clear();
        if (!result.cancelled && result.errors.isEmpty())
            result.errors << QStringLiteral("Rapor çalıştırıcısı durduruldu.");
        return result;
    }
    // Without an End frame the reason comes from the wait status, for example "sinyal 9" after a
    // SIGKILL from outside, plus the kept error output.
    if (!ended) {
        result.ok = false;
        const QString why = WIFSIGNALED(status) ? QStringLiteral("sinyal %1").arg(WTERMSIG(status))
                                                : QStringLiteral("çıkış kodu %1").arg(WEXITSTATUS(status));
        result.errors << QStringLiteral("Rapor çalıştırıcısı beklenmedik biçimde sona erdi (%1).").arg(why);
        const QString text = QString::fromUtf8(stderrText).trimmed();
        if (!text.isEmpty())
            result.errors << text;
    }
    // The error output text added just above is scanned too, so a memory failure that ends the
    // runner is still reported as the memory limit.
    for (const QString &line : std::as_const(result.errors)) {
        if (memoryError(line)) {
            result.limit = PhpRunResult::Limit::Memory;
            result.ok = false;
            result.errors.prepend(lim.memoryBytes > 0
                                      ? QStringLiteral("Betik %1 MB bellek sınırını aştığı için durduruldu.")
                                            .arg(megabytes(lim.memoryBytes))
                                      : QStringLiteral("Betik belleği tükettiği için durduruldu."));
            break;
        }
    }
    // Output is kept only for a run that reached its end without a fatal error.
    if (!result.ok)
        result.output.clear();
    return result;
}

// ---------------------------------------------------------------------------------------------
PhpRun::PhpRun(QObject *parent) : QObject(parent) {}

PhpRun::~PhpRun()
{
    // The worker thread reads this flag through its own copy of the shared pointer, so deleting
    // the object cancels the run.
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
    if (m_started || !PhpRunner::instance().isStarted()) {
        if (error)
            *error = m_started ? QStringLiteral("Bu betik çalıştırması zaten başlatıldı")
                               : QStringLiteral("PHP motoru başlatılmadı");
        return false;
    }
    m_started = m_running = true;
    // The QPointer becomes null once the PhpRun is deleted, so the queued calls below then skip
    // the emit.
    QPointer<PhpRun> self(this);
    // The lambda captures copies, and its shared pointer keeps the cancel flag alive for the
    // thread after the PhpRun is gone.
    QThread *thread = QThread::create([self, shared = m_shared, classifier = m_classifier, path, variables] {
        PhpRunResult r = PhpRunner::instance().runAndWait(path, variables, classifier, &shared->cancelled,
                                                          [self, shared](const QByteArray &line) {
                                                              // The flag is checked once here and again on the
                                                              // main thread, where a cancel may have come between
                                                              // posting and running.
                                                              if (!shared->cancelled)
                                                                  toMainThread([self, shared, line] {
                                                                      if (self && !shared->cancelled)
                                                                          emit self->progressLine(line);
                                                                  });
                                                          });
        toMainThread([self, shared, r]() mutable {
            // A cancel that came after the child finished still marks the result cancelled and
            // drops its output.
            r.cancelled = r.cancelled || shared->cancelled;
            if (r.cancelled)
                r.output.clear();
            if (self) {
                self->m_running = false;
                emit self->finished(r);
            }
        });
    });
    thread->setObjectName(QStringLiteral("PhpRun"));
    // The thread object deletes itself once its function has returned.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}
