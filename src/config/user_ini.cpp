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
  for (std::size_t i = 0; i < productName.size(); ++i) {
    // A double-byte character stays whole: its trail byte may be a backslash.
    if (platform::isLeadByte(productName[i]) && i + 1 < productName.size()) {
      folder += productName.substr(i, 2);
      ++i;
    } else if (kRemoved.find(productName[i]) == std::string_view::npos) {
      folder += productName[i];
    }
  }
  return folder;
}

std::string userIniFileName(std::string_view executable) {
  std::string_view name = fileNameOf(executable);
  const std::size_t dot = findLastCharacter(name, '.');
  if (dot != kNotFound) name = name.substr(0, dot);
  return std::string(name) + ".ini";
}

namespace {

bool userIniPathFits(std::string_view path) {
  constexpr std::size_t kLongestPath = 259;
  return !path.empty() && path.size() <= kLongestPath;
}

}  // namespace

std::string getUserIniPath(const LauncherState& state, bool createFolders) {
  std::string executable;
  if (!getModulePath(executable)) return {};
  // Without a data folder the path would start at the root of the drive, where anyone may
  // have put a file that names a runtime.
  const std::string dataFolder = platform::userDataFolder();
  if (dataFolder.empty()) {
    trace("per-user file: none, the environment names no per-user data folder");
    return {};
  }
  const std::string productFolder =
      dataFolder + platform::kPathSeparator + productFolderName(state.productName);
  const std::string codeFolder = productFolder + platform::kPathSeparator + state.productCode;
  std::string path = codeFolder + platform::kPathSeparator + userIniFileName(executable);
  // One rule for reading and writing: a choice written is found again.
  if (!userIniPathFits(path)) {
    trace("per-user file: none, %s is longer than 259 characters", path.c_str());
    return {};
  }
  if (createFolders) {
    // The data folder itself may be missing on a fresh POSIX account ($HOME/.config).
    platform::createDirectory(dataFolder);
    platform::createDirectory(productFolder);
    platform::createDirectory(codeFolder);
  }
  return path;
}

bool userIniExists(const std::string& path) {
  return userIniPathFits(path) && platform::pathExists(path);
}

std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni) {
  if (!windowsNt) return launcherIni;
  return getUserIniPath(state, true);
}

void rememberRuntimeFolder(const LauncherState& state, const std::string& folder) {
  std::string launcherIni;
  if (!getLauncherIniPath(launcherIni)) return;
  const std::string file = rememberedRuntimeFile(state, platform::isWindowsNt(), launcherIni);
  if (file.empty()) {
    trace("runtime dialog: the choice is not remembered, there is no per-user file");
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
