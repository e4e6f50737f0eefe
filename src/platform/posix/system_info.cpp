#include "platform/system_info.h"

#include "platform/environment.h"

namespace zemra::platform {

bool isWindowsNt() { return true; }

std::string userDataFolder() {
  // A relative folder would move with the current folder: the XDG rules say to ignore it,
  // and a relative HOME is no better.
  auto absolute = [](const char* name, std::string& folder) {
    return readEnvironmentVariable(name, folder) && !folder.empty() && folder.front() == '/';
  };
  std::string folder;
  if (absolute("XDG_CONFIG_HOME", folder)) return folder;
  if (absolute("HOME", folder)) return folder + "/.config";
  return {};
}

}  // namespace zemra::platform
