#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The transfer that the main window starts (button, periodic timer, automatic start) and
// supervises on its second timer. The download job and its completion plug in here.
namespace rl {

class Tmainform;

// What one transfer reports at its completion.
struct AktarimSonucu {
    // Everything that failed (a terminal that did not connect, a statement, a file); each
    // entry goes to the error memo. Never holds a password.
    QStringList hatalar;
    bool basarili() const { return hatalar.isEmpty(); }
};

// start() and poll() run on the UI thread, finish() on the completion's worker thread.
class AktarimIsi
{
public:
    virtual ~AktarimIsi() = default;
    // Builds the job slots of the ticked terminals and starts their worker threads; returns
    // at once (the window then starts its completion timer).
    virtual void start(Tmainform &form) = 0;
    // One tick of the completion timer: shows progress; true once every slot has finished.
    // It must answer true in the end, or an automatic run would never end.
    virtual bool poll(Tmainform &form) = 0;
    // Runs once poll() answered true, on a worker thread of its own with its own connection
    // `db` (not open when the database could not be reached): batches, clearing, reason codes,
    // export. It never touches a widget: what it shows goes through signals connected to `form`.
    // The window re-enables its buttons and sets the end flag afterwards, whatever this reports.
    virtual AktarimSonucu finish(Tmainform &form, QSqlDatabase db) = 0;
};

// Until a real job is installed: nothing to do, finished at once.
class BosAktarimIsi final : public AktarimIsi
{
public:
    void start(Tmainform &) override {}
    bool poll(Tmainform &) override { return true; }
    AktarimSonucu finish(Tmainform &, QSqlDatabase) override { return {}; }
};

} // namespace rl
