/*
 * Builds launch settings as a started launcher would, first from the given INI text and then from
 * the per-user settings, and derives the runtime requirements from them.
 */
#include "support/runtime_settings.h"

#include "config/launcher_ini.h"
#include "config/user_ini.h"
#include "launcher/stage_inputs.h"

namespace zemra::test {

LaunchSettings loadSettingsWithUserFile(const Executable& executable, const std::string& ini) {
  LaunchSettings settings = loadLaunchSettings(ini);
  readUserSettings(executable, settings);
  return settings;
}

bool loadRuntimeRequirements(const std::string& ini, RuntimeRequirements& requirements) {
  const LaunchSettings settings = loadSettingsWithUserFile(executableAt("unit_tests"), ini);
  // Settings without a main class give false and leave `requirements` as they were.
  if (missingMainClass(settings)) return false;
  requirements = runtimeRequirementsOf(settings.runtime);
  return true;
}

}  // namespace zemra::test
