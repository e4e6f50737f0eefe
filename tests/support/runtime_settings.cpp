#include "support/runtime_settings.h"

#include "config/launcher_ini.h"
#include "launcher/run_flow.h"

namespace zemra::test {

bool loadRuntimeRequirements(const std::string& ini, RuntimeRequirements& requirements) {
  LauncherState state;
  if (!loadLauncherSettings(state, ini)) return false;
  requirements = runtimeRequirementsOf(state);
  return true;
}

}  // namespace zemra::test
