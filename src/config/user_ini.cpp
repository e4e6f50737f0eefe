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
// The per-user file holds a key or two that the launcher wrote.
constexpr platform::ProfileSource kPerUserSource{platform::FileOrigin::UsersOwn,
                                                 std::uint64_t{1024} * 1024};

// The per-user file is not used; the user learns why when there is one to be refused.
void refusePerUserFile(LaunchSettings& settings, const std::string& file,
                       const std::string& reason) {
  trace("per-user file %s: not used, %s", file.c_str(), reason.c_str());
  if (platform::pathExists(file)) {
    settings.perUserWarning = Message{kMsgPerUserFileNotUsed, {file + ": " + reason}};
  }
}

// The product's folder below `base`, as the file system names it: an empty "Product Name" or
// "Product Code" adds no part. No folder when there is no base.
UserFolder productFolderBelow(std::string base, const ProductNames& product) {
  if (base.empty()) return {};
  std::string path = base;
  for (const std::string& part : {productFolderName(product.productName), product.productCode}) {
    if (!part.empty()) path = joinPath(path, part);
  }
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
  settings.cacheFolder = productFolderBelow(platform::userCacheFolder(), settings.product);
  // Without a data folder the path would start at the root of the drive, where anyone may
  // have put a file that names a runtime.
  settings.perUserFolder = productFolderBelow(platform::userDataFolder(), settings.product);
  if (settings.perUserFolder.base.empty()) {
    trace("per-user file: none, the environment names no per-user data folder");
    return;
  }
  std::string path = joinPath(settings.perUserFolder.path, userIniFileName(executable.path));
  if (path.size() > kLongestPath) {
    trace("per-user file: none, %s is longer than 259 characters", path.c_str());
    return;
  }
  // A file that another user could have put there, or could change, would choose the runtime
  // whose library this process loads: it is neither read nor written.
  platform::SystemError error;
  if (!platform::checkUsersFolder(settings.perUserFolder.base, settings.perUserFolder.path,
                                  error)) {
    refusePerUserFile(settings, path, error.text);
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
  const platform::ProfileKey keys[] = {{kSectionRuntime, kKeyJrePath},
                                       {kSectionRuntime, kKeyVmParameters}};
  std::vector<std::string> values;
  platform::SystemError error;
  if (!platform::readProfileValues(file, keys, kPerUserSource, values, error)) {
    refusePerUserFile(settings, file, error.text);
    return;
  }
  settings.jvm.userVmParameters = values[1];
  if (!values[1].empty()) {
    trace("per-user file %s adds \"Virtual Machine Parameters\": %s", file.c_str(),
          values[1].c_str());
  }
  std::string& jrePath = settings.runtime.jrePath;
  jrePath = values.front();
  trace("per-user file %s exists and decides \"JRE Path\": %s", file.c_str(),
        jrePath.empty() ? "not set there (the INI file's is not consulted)" : jrePath.c_str());
}

void rememberRuntimeFolder(const LaunchSettings& settings, const std::string& folder) {
  const std::string& file = settings.perUserFile;
  if (file.empty()) {
    trace("runtime dialog: the choice is not remembered, there is no per-user file");
    return;
  }
  platform::SystemError error;
  if (platform::makeUsersFolder(settings.perUserFolder.base, settings.perUserFolder.path, error) &&
      platform::writeProfileString(file, kSectionRuntime, kKeyJrePath, folder, error,
                                   kPerUserSource)) {
    trace("runtime dialog: \"JRE Path\" remembered in %s", file.c_str());
  } else {
    trace("runtime dialog: \"JRE Path\" could not be written to %s: %s", file.c_str(),
          error.text.c_str());
  }
}

void readUserSettings(const Executable& executable, LaunchSettings& settings) {
  placeUserFolders(executable, settings);
  readPerUserFile(settings);
}

}  // namespace zemra
