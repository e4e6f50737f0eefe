#include "config/launcher_ini.h"

#include <algorithm>

#include "config/user_ini.h"
#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {
namespace {

void applyJvmSource(LauncherState& state, const std::string& source) {
  if (source.empty()) {
    state.acceptJdk = true;
    state.acceptJre = true;
    return;
  }
  state.acceptJdk = source == "favor_JDK" || source == "only_JDK";
  state.acceptJre = source == "favor_JRE" || source == "only_JRE";
  state.favorMode = source == "favor_JRE" || source == "favor_JDK";
}

void applyVmProvider(LauncherState& state, const std::string& provider) {
  if (provider.empty()) return;
  for (const VmProvider& row : kVmProviderTable) {
    if (equalsIgnoringCase(row.name, provider)) {
      state.acceptJRockit = row.acceptJRockit;
      state.favorJRockit = row.favorJRockit;
      state.acceptSun = row.acceptSun;
      state.favorSun = row.favorSun;
      return;
    }
  }
}

JvmType jvmTypeFromSetting(const std::string& type) {
  if (type == "server") return JvmType::Server;
  if (type == "favor_server") return JvmType::FavorServer;
  return JvmType::Default;
}

// No setting prefers nothing. Split, the empty text would be one empty entry, which matches
// a subkey without digits (version 0.0.0.0) ahead of every real version.
std::vector<std::string> preferredVersionsFromSetting(const std::string& value) {
  if (value.empty()) return {};
  return splitText(value, ";");
}

// "JRE Path" comes from the per-user file alone once that file exists.
std::string readJrePath(const LauncherState& state, const std::string& launcherIni) {
  if (platform::isWindowsNt()) {
    const std::string userIni = getUserIniPath(state, false);
    if (userIniExists(userIni)) {
      std::string jrePath = readIniString(userIni, kSectionRuntime, kKeyJrePath);
      trace("per-user file %s exists and decides \"JRE Path\": %s", userIni.c_str(),
            jrePath.empty() ? "not set there (the INI file's is not consulted)" : jrePath.c_str());
      return jrePath;
    }
    if (!userIni.empty()) trace("per-user file %s: missing", userIni.c_str());
  }
  return readIniString(launcherIni, kSectionRuntime, kKeyJrePath);
}

}  // namespace

bool iniPathFromWholePath(std::string_view executable, std::string& iniPath) {
  const std::size_t dot = findLastCharacter(executable, '.');
  if (dot == kNotFound) return false;
  iniPath = std::string(executable.substr(0, dot + 1)) + "ini";
  return true;
}

std::string iniPathFromFileName(std::string_view executable) {
  const std::size_t nameStart = executable.size() - fileNameOf(executable).size();
  const std::size_t dot = findLastCharacter(executable.substr(nameStart), '.');
  const std::size_t nameEnd = dot == kNotFound ? executable.size() : nameStart + dot;
  return std::string(executable.substr(0, nameEnd)) + ".ini";
}

bool getLauncherIniPath(std::string& path) {
  std::string executable;
  if (!getModulePath(executable)) return false;
  if (platform::kIniNamedAfterFileName) {
    path = iniPathFromFileName(executable);
    return true;
  }
  return iniPathFromWholePath(executable, path);
}

std::string readIniString(const std::string& path, const std::string& section,
                          const std::string& key) {
  return platform::readProfileString(path, section, key);
}

bool loadLauncherIni(LauncherState& state) {
  std::string ini;
  if (!getLauncherIniPath(ini)) return false;
  // The file is looked at only for the trace, or once the start has failed.
  if (traceEnabled()) {
    trace("INI file: %s%s", ini.c_str(),
          platform::pathExists(ini) ? "" : " (missing: every key reads as empty)");
  }
  if (loadLauncherSettings(state, ini)) return true;
  // The most common first mistake: the launcher copied under another name than its INI file.
  if (!platform::pathExists(ini)) reportOnErrorStream("INI file not found: " + ini);
  return false;
}

bool loadLauncherSettings(LauncherState& state, const std::string& ini) {
  auto read = [&ini](const char* section, const char* key) {
    return readIniString(ini, section, key);
  };
  state.minVersion = lowerBoundFromSetting(read(kSectionRuntime, "Minimum Version"));
  state.maxVersion = upperBoundFromSetting(read(kSectionRuntime, "Maximum Version"));
  state.isService = read(kSectionApplication, "Application Type") == "service";
  state.preferredVersions =
      preferredVersionsFromSetting(read(kSectionRuntime, "Preferred versions"));
  state.productCode = read("Product Information", "Product Code");
  state.productName = read("Product Information", "Product Name");
  state.jrePath = readJrePath(state, ini);
  state.jvmType = jvmTypeFromSetting(read(kSectionRuntime, "JVM Type"));
  applyJvmSource(state, read(kSectionRuntime, "JVM Source"));
  applyVmProvider(state, read(kSectionRuntime, "VM Provider"));
  std::string mainClass = read(kSectionRuntime, "Main Class");
  if (mainClass.empty()) {
    reportError(loadMessage(kMsgMainClassMissing));
    return false;
  }
  std::replace(mainClass.begin(), mainClass.end(), '.', '/');
  state.mainClass = std::move(mainClass);
  state.failureCheck = equalsIgnoringCase(read(kSectionApplication, "Failure Check"), "Yes");
  state.overrideWorkingDir =
      equalsIgnoringCase(read(kSectionApplication, "Override WorkingDir"), "Yes");
  state.systemPath = read(kSectionRuntime, "System Path");
  state.libraryPath = read(kSectionRuntime, "Library Path");
  return true;
}

}  // namespace zemra
