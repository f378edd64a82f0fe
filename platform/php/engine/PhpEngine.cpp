#include "platform/php/PhpEngine.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimeZone>
#include <signal.h>
#include <string.h>

// The PHP headers stay in this one file.
extern "C" {
#include <sapi/embed/php_embed.h>
}

namespace {

size_t phpWrite(const char *str, size_t length)
{
    PhpEngine::instance().written(str, length);
    return length; // every write counts as accepted
}

void phpFlush(void *) {}

void phpLog(const char *message, int)
{
    PhpEngine::instance().logged(message);
}

void phpServerVariables(zval *track)
{
    php_import_environment_variables(track);
    if (const PhpEngine::Variables *vars = PhpEngine::instance().currentVariables()) {
        for (const auto &v : *vars) {
            const QByteArray name = v.first.toUtf8();
            const QByteArray value = v.second.toUtf8();
            if (!name.isEmpty())
                php_register_variable_safe(name.constData(), value.constData(), size_t(value.size()), track);
        }
    }
}

// Errors go to the log callback and stay out of the report's output; a php.ini in the
// program folder may say otherwise.
void phpIniDefaults(HashTable *configuration)
{
    const auto set = [configuration](const char *name, const char *value) {
        zval v;
        ZVAL_NEW_STR(&v, zend_string_init(value, strlen(value), 1));
        zend_hash_str_update(configuration, name, strlen(name), &v);
    };
    set("log_errors", "1");
    set("display_errors", "0");
    // Stack traces of uncaught exceptions would list call arguments, the connection's
    // password among them.
    set("zend.exception_ignore_args", "1");
    // The scripts tell the time as the program does: in the machine's zone (PHP's own default is
    // UTC, whatever the machine says).
    static const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty())
        set("date.timezone", zone.constData());
}

bool g_requestActive = false;
qint64 g_memoryLimit = 0;
constexpr qsizetype kErrorLines = 1000; // error lines kept of one run

// The limit stays for the request: set before the script, it outranks php.ini.
void applyMemoryLimit()
{
    if (g_memoryLimit <= 0)
        return;
    const QByteArray value = QByteArray::number(g_memoryLimit);
    zend_string *name = zend_string_init("memory_limit", strlen("memory_limit"), 0);
    zend_alter_ini_entry_chars(name, value.constData(), size_t(value.size()), PHP_INI_SYSTEM, PHP_INI_STAGE_RUNTIME);
    zend_string_release(name);
}

// No C++ object with a destructor may live inside these: a fatal error longjmps out.
bool freshRequest()
{
    if (g_requestActive)
        php_request_shutdown(nullptr);
    g_requestActive = false;
    if (php_request_startup() == FAILURE)
        return false;
    g_requestActive = true;
    SG(headers_sent) = 1;
    SG(request_info).no_headers = 1;
    EG(exit_status) = 0;
    applyMemoryLimit();
    return true;
}

// A script ran when its file could be opened and it ended with exit status 0: the engine
// answers "not executed" for a script that stopped with exit(0) as well, which is a normal end.
// Fatal errors, parse errors and uncaught exceptions set the status to 255.
bool executeFile(const char *path, int *exitStatus)
{
    zend_file_handle fh;
    zend_stream_init_filename(&fh, path);
    zend_try
    {
        php_execute_script(&fh);
    }
    zend_end_try();
    const bool opened = fh.type != ZEND_HANDLE_FILENAME;
    zend_destroy_file_handle(&fh);
    *exitStatus = EG(exit_status);
    return opened;
}

bool executeEmpty(int *exitStatus)
{
    bool ok = false;
    zend_try
    {
        ok = zend_eval_stringl(";", 1, nullptr, "bos") == SUCCESS; // an empty statement: nothing compiles from ""
    }
    zend_end_try();
    *exitStatus = EG(exit_status);
    return ok;
}

} // namespace

PhpEngine &PhpEngine::instance()
{
    static PhpEngine engine;
    return engine;
}

bool PhpEngine::isStarted() const
{
    return m_state == 1;
}

bool PhpEngine::onOwnerThread(QString *error) const
{
    if (!m_owner || m_owner == QThread::currentThread())
        return true;
    if (error)
        *error = QStringLiteral("PHP motoru başka bir iş parçacığından çağrıldı");
    return false;
}

bool PhpEngine::start(const QString &iniFolder, QString *error)
{
    if (!onOwnerThread(error))
        return false;
    if (m_state == 0) {
        m_owner = QThread::currentThread();
        // The callbacks must be in place before the module starts: it copies the structure.
        php_embed_module.ub_write = phpWrite;
        php_embed_module.flush = phpFlush;
        php_embed_module.log_message = phpLog;
        php_embed_module.register_server_variables = phpServerVariables;
        php_embed_module.ini_defaults = phpIniDefaults;
        static QByteArray iniPath;
        iniPath = QFile::encodeName(QDir::toNativeSeparators(iniFolder));
        php_embed_module.php_ini_path_override = iniPath.isEmpty() ? nullptr : iniPath.data();

        // The engine installs its own handlers for these; the program keeps the usual ones.
        struct sigaction oldInt, oldTerm;
        sigaction(SIGINT, nullptr, &oldInt);
        sigaction(SIGTERM, nullptr, &oldTerm);
        const int rc = php_embed_init(0, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        if (rc == SUCCESS) {
            m_state = 1;
            g_requestActive = true;
        } else {
            m_state = -1;
            m_startError = QStringLiteral("PHP motoru başlatılamadı");
        }
    }
    if (m_state != 1 && error)
        *error = m_startError;
    return m_state == 1;
}

void PhpEngine::setOutputFilter(OutputFilter filter)
{
    m_filter = std::move(filter);
}
void PhpEngine::setLogHandler(LogHandler handler)
{
    m_log = std::move(handler);
}

void PhpEngine::written(const char *data, size_t length)
{
    if (!m_running || !m_current)
        return;
    const QByteArray bytes(data, qsizetype(length));
    if (!m_filter || m_filter(bytes))
        m_current->output += bytes;
}

void PhpEngine::setMemoryLimit(qint64 bytes)
{
    g_memoryLimit = bytes;
}

void PhpEngine::logged(const char *message)
{
    const QString line = QString::fromUtf8(message);
    // A script that warns in a loop must not grow the list without end.
    if (m_current && m_current->errors.size() < kErrorLines)
        m_current->errors << line;
    if (m_log)
        m_log(line);
}

PhpEngine::Result PhpEngine::runFile(const QString &path, const Variables &variables)
{
    const QByteArray native = QFile::encodeName(path);
    return run(&native, variables);
}

PhpEngine::Result PhpEngine::runEmpty()
{
    return run(nullptr, {});
}

PhpEngine::Result PhpEngine::run(const QByteArray *path, const Variables &variables)
{
    Result result;
    QString wrongThread;
    if (!onOwnerThread(&wrongThread)) {
        result.errors << wrongThread;
        return result;
    }
    if (m_state != 1) {
        result.errors << (m_startError.isEmpty() ? QStringLiteral("PHP motoru başlatılmadı") : m_startError);
        return result;
    }
    if (m_running) { // an output filter that processes events must not start a second run
        result.errors << QStringLiteral("PHP motoru başka bir betiği çalıştırıyor");
        return result;
    }
    m_running = true;
    m_current = &result;
    m_variables = &variables;
    if (freshRequest()) {
        int status = 0;
        const bool executed = path ? executeFile(path->constData(), &status) : executeEmpty(&status);
        result.exitStatus = status;
        result.ok = executed && status == 0;
    } else {
        result.errors << QStringLiteral("PHP isteği başlatılamadı");
    }
    // Output written while the request ends (destructors, shutdown functions) still belongs to
    // this run, so the request is closed here rather than before the next one.
    if (g_requestActive) {
        php_request_shutdown(nullptr);
        g_requestActive = false;
    }
    m_variables = nullptr;
    m_current = nullptr;
    m_running = false;
    return result;
}
