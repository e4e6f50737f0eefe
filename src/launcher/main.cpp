/*
 * Exits with the run flow's result for the process's arguments.
 */
#include "launcher/run_flow.h"

int main(int argc, char** argv) { return zemra::runLauncher(argc, argv); }
