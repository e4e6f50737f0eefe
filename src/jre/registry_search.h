// The search for installed runtimes and their ranking.
#pragma once

#include <string>

#include "launcher/launcher_state.h"

namespace zemra {

// The home of the best installed runtime that the settings accept; false when none is.
bool findRegistryRuntime(const LauncherState& state, std::string& home);

}  // namespace zemra
