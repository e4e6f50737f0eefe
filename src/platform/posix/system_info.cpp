#include "platform/system_info.h"

#include "platform/environment.h"

namespace zemra::platform {

namespace {

// The XDG folder `variable`, else `homeFolder` below HOME. A relative folder would move with
// the current folder: the XDG rules say to ignore it, and a relative HOME is no better.
std::string xdgFolder(const char* variable, const char* homeFolder) {
  auto absolute = [](const char* name, std::string& folder) {
    return readEnvironmentVariable(name, folder) && !folder.empty() && folder.front() == '/';
  };
  std::string folder;
  if (absolute(variable, folder)) return folder;
  if (absolute("HOME", folder)) return folder + homeFolder;
  return {};
}

}  // namespace

std::string userDataFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::string userCacheFolder() { return xdgFolder("XDG_CACHE_HOME", "/.cache"); }

}  // namespace zemra::platform
