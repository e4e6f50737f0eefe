#include "config/user_ini.h"

#include "config/launcher_ini.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr std::size_t kLongestPath = 259;

// The product's folder below `base`; no folder when there is no base.
UserFolder productFolderBelow(std::string base, const LaunchSettings& settings) {
  if (base.empty()) return {};
  std::string path =
      joinPath(joinPath(base, productFolderName(settings.productName)), settings.productCode);
  return UserFolder{std::move(base), std::move(path)};
}

}  // namespace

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
  return std::string(withoutExtension(fileNameOf(executable))) + ".ini";
}

void placeUserFolders(const Executable& executable, LaunchSettings& settings) {
  settings.cacheFolder = productFolderBelow(platform::userCacheFolder(), settings);
  // Without a data folder the path would start at the root of the drive, where anyone may
  // have put a file that names a runtime.
  settings.perUserFolder = productFolderBelow(platform::userDataFolder(), settings);
  if (settings.perUserFolder.base.empty()) {
    trace("per-user file: none, the environment names no per-user data folder");
    return;
  }
  std::string path = joinPath(settings.perUserFolder.path, userIniFileName(executable.path));
  if (path.size() > kLongestPath) {
    trace("per-user file: none, %s is longer than 259 characters", path.c_str());
    return;
  }
  settings.perUserFile = std::move(path);
}

void readPerUserFile(LaunchSettings& settings) {
  const std::string& file = settings.perUserFile;
  if (file.empty()) return;
  if (!platform::pathExists(file)) {
    trace("per-user file %s: missing", file.c_str());
    return;
  }
  settings.jrePath = platform::readProfileString(file, kSectionRuntime, kKeyJrePath);
  trace("per-user file %s exists and decides \"JRE Path\": %s", file.c_str(),
        settings.jrePath.empty() ? "not set there (the INI file's is not consulted)"
                                 : settings.jrePath.c_str());
}

void rememberRuntimeFolder(const LaunchSettings& settings, const std::string& folder) {
  const std::string& file = settings.perUserFile;
  if (file.empty()) {
    trace("runtime dialog: the choice is not remembered, there is no per-user file");
    return;
  }
  createFoldersBelow(settings.perUserFolder.base, settings.perUserFolder.path);
  platform::SystemError error;
  if (platform::writeProfileString(file, kSectionRuntime, kKeyJrePath, folder, error)) {
    trace("runtime dialog: \"JRE Path\" remembered in %s", file.c_str());
  } else {
    trace("runtime dialog: \"JRE Path\" could not be written to %s: %s", file.c_str(),
          error.text.c_str());
  }
}

}  // namespace zemra
