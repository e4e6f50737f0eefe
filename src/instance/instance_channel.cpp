#include "instance/instance_channel.h"

#include "config/launcher_ini.h"

namespace zemra {

bool openInstanceChannel(LauncherState& state) {
  std::string ini;
  if (!getLauncherIniPath(ini)) return false;
  if (readIniString(ini, kSectionApplication, "Application Type") == "service") return true;
  if (readIniString(ini, kSectionApplication, "Single Instance") != "yes") return true;
  // The channel itself is not built yet: every start runs on its own.
  (void)state;
  return true;
}

int waitForFirstInstance(LauncherState&) { return -1; }

void closeInstanceChannel(LauncherState&) {}

}  // namespace zemra
