/*
 * Passes the command line to ProgramCalistir and exits with its result.
 */
#include "transfer/Program.h"

int main(int argc, char **argv)
{
    return rl::ProgramCalistir(argc, argv);
}
