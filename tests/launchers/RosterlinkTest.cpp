// Rosterlink as the tests start it: the shipped program's code with the test hooks of TestHooks.h.
#include "tests/launchers/TestHooks.h"
#include "transfer/Program.h"

int main(int argc, char **argv)
{
    testKancalariniKur();
    return rl::ProgramCalistir(argc, argv);
}
