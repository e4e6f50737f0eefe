// The search for installed runtimes and their ranking.
#pragma once

#include <string>

#include "jre/runtime_requirements.h"
#include "platform/registry_view.h"

namespace zemra {

// The home of the best installed runtime that the settings accept, read from the machine's
// registry view; false when none is.
bool findRegistryRuntime(const RuntimeRequirements& state, std::string& home);

// The same search over the given registry view.
bool findRegistryRuntime(const RuntimeRequirements& state, const platform::RegistryView& registry,
                         std::string& home);

}  // namespace zemra
