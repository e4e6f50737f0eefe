#include "support/runtime_settings.h"

#include "config/launcher_ini.h"
#include "launcher/stage_inputs.h"

namespace zemra::test {

bool loadRuntimeRequirements(const std::string& ini, RuntimeRequirements& requirements) {
  const LaunchSettings settings = loadLaunchSettings(executableAt("unit_tests"), ini);
  if (missingMainClass(settings)) return false;
  requirements = runtimeRequirementsOf(settings.runtime);
  return true;
}

}  // namespace zemra::test
