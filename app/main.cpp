// Start-up of the desktop program.
#include "Startup.h"

int main(int argc, char **argv) { return RunTervin(argc, argv); }
