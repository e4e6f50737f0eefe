#pragma once

#include "jre/runtime_requirements.h"
#include "launcher/launcher_state.h"

namespace zemra {

// The whole life of a launcher process; the result is its exit code.
int runLauncher(int argc, char** argv);

// What the settings ask of a runtime, as the runtime search takes it.
RuntimeRequirements runtimeRequirementsOf(const LauncherState& state);

bool initializeLauncher(LauncherState& state, int argc, char** argv);
bool resolveJvmLibrary(LauncherState& state);
// The run's result: 0 when main returned, 1 when it ended with an uncaught exception, -1
// when the launcher failed on the way (a later start: the first instance's answer).
int runApplication(LauncherState& state);
void shutDownLauncher(LauncherState& state);

}  // namespace zemra
