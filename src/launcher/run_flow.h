#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// The whole life of a launcher process; the result is its exit code.
int runLauncher(int argc, char** argv);

bool initializeLauncher(LauncherState& state, int argc, char** argv);
bool resolveJvmLibrary(LauncherState& state);
int runApplication(LauncherState& state);
void shutDownLauncher(LauncherState& state);

}  // namespace zemra
