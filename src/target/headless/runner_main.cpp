/* The velmora-run program: the headless runner's options and script from
   the command line, standard input and output. */
#include "runner.h"

int main(int argc, char *argv[])
{
    return RUNNER_Main(argc, argv, stdin, stdout, stderr);
}
