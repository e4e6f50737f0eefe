#include "platform/system_info.h"

#include "platform/environment.h"

namespace zemra::platform {

bool isWindowsNt() { return true; }

std::string userDataFolder() {
  std::string folder;
  if (readEnvironmentVariable("XDG_CONFIG_HOME", folder) && !folder.empty()) return folder;
  if (readEnvironmentVariable("HOME", folder) && !folder.empty()) return folder + "/.config";
  return {};
}

}  // namespace zemra::platform
