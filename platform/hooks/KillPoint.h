#pragma once
#include <QByteArray>
#include <functional>

// Named points of a run where a fault test stops the program as a crash or a pulled plug would
// (Rosterlink's: "kayit" a record of a listing journaled, "listelemeSonu" a terminal's listing
// ended, "saklandi" the downloaded punches stored, "okundu" the punches to hand over read,
// "aktarim" the hand-over written and not yet committed, "aktarildi" committed and the transfer
// file not yet rewritten, "temizleme" handed over and the terminals not yet cleared).
//
// The shipped programs only pass the points. Nothing arms one but a test: in its own process, or
// through a test build of a program (tests/launchers), never through the environment or a
// setting that a shipped program reads.
namespace KillPoint {

// Passes the point: one look at a flag unless a test armed a point or watches them.
void pass(const char *name);

// ---- Test hooks -----------------------------------------------------------------------------

// At the `nth` pass through `name` the program is killed (SIGKILL). With `wait` it instead makes
// the file "kesme-<name>" in its program folder and waits (two minutes at most) until the test
// removes it, so that the test can act at that moment (stop the database).
void arm(const QByteArray &name, int nth = 1, bool wait = false);
// "<name>[:<n>[:bekle]]", as the test launchers take it from their environment; empty: nothing.
void armFromText(const QByteArray &text);
void disarm();
// In-process tests watch the points instead (called on the thread that passes them); empty: none.
void setWatcher(std::function<void(const char *name)> watcher);

} // namespace KillPoint
