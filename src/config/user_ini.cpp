#include "config/user_ini.h"

#include "config/launcher_ini.h"
#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {

std::string productFolderName(std::string_view productName) {
  constexpr std::string_view kRemoved = "\\?\"|><:/*";
  std::string folder;
  for (char c : productName) {
    if (kRemoved.find(c) == std::string_view::npos) folder += c;
  }
  return folder;
}

std::string userIniFileName(std::string_view executable) {
  std::string_view name = fileNameOf(executable);
  const std::size_t dot = findLastCharacter(name, '.');
  if (dot != kNotFound) name = name.substr(0, dot);
  return std::string(name) + ".ini";
}

std::string getUserIniPath(const LauncherState& state, bool createFolders) {
  std::string executable;
  if (!getModulePath(executable)) return {};
  std::string path = platform::userDataFolder();
  // The data folder itself may be missing on a fresh POSIX account ($HOME/.config).
  if (createFolders) platform::createDirectory(path);
  path += platform::kPathSeparator;
  path += productFolderName(state.productName);
  if (createFolders) platform::createDirectory(path);
  path += platform::kPathSeparator;
  path += state.productCode;
  if (createFolders) platform::createDirectory(path);
  path += platform::kPathSeparator;
  return path + userIniFileName(executable);
}

bool userIniExists(const std::string& path) {
  constexpr std::size_t kLongestPath = 259;
  return path.size() <= kLongestPath && platform::pathExists(path);
}

std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni) {
  if (!windowsNt) return launcherIni;
  if (platform::userDataFolder().empty()) return {};
  return getUserIniPath(state, true);
}

void rememberRuntimeFolder(const LauncherState& state, const std::string& folder) {
  std::string launcherIni;
  if (!getLauncherIniPath(launcherIni)) return;
  const std::string file = rememberedRuntimeFile(state, platform::isWindowsNt(), launcherIni);
  if (file.empty()) {
    trace("runtime dialog: the choice is not remembered, there is no per-user data folder");
    return;
  }
  platform::SystemError error;
  if (platform::writeProfileString(file, kSectionRuntime, kKeyJrePath, folder, error)) {
    trace("runtime dialog: \"JRE Path\" remembered in %s", file.c_str());
  } else {
    trace("runtime dialog: \"JRE Path\" could not be written to %s: %s", file.c_str(),
          error.text.c_str());
  }
}

}  // namespace zemra
