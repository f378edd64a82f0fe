#pragma once

namespace rl {

// The whole of Rosterlink, from its command line to its exit status: the shipped program's main()
// and the test build's (tests/launchers) both run it.
int ProgramCalistir(int argc, char **argv);

} // namespace rl
