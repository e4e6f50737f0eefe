// The settings as a start that runs the application reads them, and what an INI file asks of
// a runtime: the cases are written as the settings a user writes.
#pragma once

#include <string>

#include "config/launch_settings.h"
#include "jre/runtime_requirements.h"
#include "platform/executable.h"

namespace zemra::test {

// The INI file `ini`, then the user's folders and the per-user file named after `executable`.
LaunchSettings loadSettingsWithUserFile(const Executable& executable, const std::string& ini);

// The runtime requirements of the INI file `ini`; false when a start could not read it (no
// "Main Class").
bool loadRuntimeRequirements(const std::string& ini, RuntimeRequirements& requirements);

}  // namespace zemra::test
