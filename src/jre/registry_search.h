// The search for installed runtimes and their ranking.
#pragma once

#include <string>

#include "launcher/launcher_state.h"
#include "platform/registry_view.h"

namespace zemra {

// The home of the best installed runtime that the settings accept, read from the machine's
// registry view; false when none is.
bool findRegistryRuntime(const LauncherState& state, std::string& home);

// The same search over the given registry view.
bool findRegistryRuntime(const LauncherState& state, const platform::RegistryView& registry,
                         std::string& home);

}  // namespace zemra
