/*
 * Passes the command line to RunTavrelo, whose result becomes the exit status.
 */
#include "ui/start.h"

int main(int argc, char** argv)
{
    return tavrelo::RunTavrelo(argc, argv);
}
