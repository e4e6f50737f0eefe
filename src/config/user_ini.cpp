#include "config/user_ini.h"

#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/system_info.h"
#include "platform/text.h"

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
  const std::size_t separator = findLastCharacter(executable, platform::kPathSeparator);
  std::string_view name =
      separator == kNotFound ? executable : executable.substr(separator + 1);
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

}  // namespace zemra
