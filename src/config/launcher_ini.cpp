#include "config/launcher_ini.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "config/user_ini.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr const char* kSectionProduct = "Product Information";
constexpr const char* kSectionApplication = "Application";
constexpr const char* kSectionClassPath = "Class Path";

// How a switch compares its value with the word that turns it on.
enum class Comparison { Exactly, IgnoringCase };

// A key whose value is kept as written (a missing key reads as the empty text).
using TextField = std::string LaunchSettings::*;

// A key that is on for one word only, off for any other value and when missing.
struct SwitchField {
  bool LaunchSettings::*field;
  const char* onWord;
  Comparison comparison;
};

struct SettingKey {
  const char* section;
  const char* key;
  std::variant<TextField, SwitchField> field;
};

// Every key the launcher reads, in the order of the file's sections.
const SettingKey kSettingKeys[] = {
    {kSectionProduct, "Product Name", &LaunchSettings::productName},
    {kSectionProduct, "Product Code", &LaunchSettings::productCode},
    {kSectionRuntime, "Minimum Version", &LaunchSettings::minimumVersion},
    {kSectionRuntime, "Maximum Version", &LaunchSettings::maximumVersion},
    {kSectionRuntime, "Preferred versions", &LaunchSettings::preferredVersions},
    {kSectionRuntime, "JVM Type", &LaunchSettings::jvmType},
    {kSectionRuntime, "JVM Source", &LaunchSettings::jvmSource},
    {kSectionRuntime, "VM Provider", &LaunchSettings::vmProvider},
    {kSectionRuntime, kKeyJrePath, &LaunchSettings::jrePath},
    {kSectionRuntime, "Main Class", &LaunchSettings::mainClass},
    {kSectionRuntime, "Main Jar", &LaunchSettings::mainJar},
    {kSectionRuntime, "System Path", &LaunchSettings::systemPath},
    {kSectionRuntime, "Library Path", &LaunchSettings::libraryPath},
    {kSectionRuntime, "Virtual Machine Parameters", &LaunchSettings::vmParameters},
    {kSectionRuntime, "Startup Cache",
     SwitchField{&LaunchSettings::startupCache, "yes", Comparison::IgnoringCase}},
    {kSectionClassPath, "Class Path", &LaunchSettings::classPath},
    {kSectionApplication, "Application Type",
     SwitchField{&LaunchSettings::isService, "service", Comparison::Exactly}},
    {kSectionApplication, "Service Name Argument",
     SwitchField{&LaunchSettings::withoutServiceArguments, "no", Comparison::Exactly}},
    {kSectionApplication, "Single Instance",
     SwitchField{&LaunchSettings::singleInstance, "yes", Comparison::Exactly}},
    {kSectionApplication, "Failure Check",
     SwitchField{&LaunchSettings::failureCheck, "Yes", Comparison::IgnoringCase}},
    {kSectionApplication, "Override WorkingDir",
     SwitchField{&LaunchSettings::overrideWorkingDir, "Yes", Comparison::IgnoringCase}},
    {kSectionApplication, "Output File", &LaunchSettings::outputFile},
    {kSectionApplication, "Error File", &LaunchSettings::errorFile},
    {kSectionApplication, "Arguments", &LaunchSettings::arguments},
};

bool switchedOn(const SwitchField& key, const std::string& value) {
  return key.comparison == Comparison::Exactly ? value == key.onWord
                                               : equalsIgnoringCase(value, key.onWord);
}

// Every key of the INI file into the settings, by the table, in one reading of the file. A
// file that is refused (no regular file, or too large) reads as empty, with the reason.
void readSettingKeys(const std::string& ini, LaunchSettings& settings) {
  std::vector<platform::ProfileKey> keys;
  for (const SettingKey& key : kSettingKeys) keys.push_back({key.section, key.key});
  std::vector<std::string> values;
  platform::SystemError error;
  if (!platform::readProfileValues(ini, keys, {}, values, error)) {
    trace("INI file %s not read: %s", ini.c_str(), error.text.c_str());
    settings.iniFileRefusal = error.text;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& field = kSettingKeys[i].field;
    if (const TextField* text = std::get_if<TextField>(&field)) {
      settings.*(*text) = values[i];
    } else {
      const SwitchField& flag = std::get<SwitchField>(field);
      settings.*flag.field = switchedOn(flag, values[i]);
    }
  }
}

}  // namespace

bool iniPathFromWholePath(std::string_view executable, std::string& iniPath) {
  const std::size_t dot = findLastCharacter(executable, '.');
  if (dot == kNotFound) return false;
  iniPath = std::string(executable.substr(0, dot + 1)) + "ini";
  return true;
}

std::string iniPathFromFileName(std::string_view executable) {
  return std::string(folderWithSeparatorOf(executable)) + userIniFileName(executable);
}

Expected<LaunchSettings> loadLaunchSettings(const Executable& executable) {
  std::string ini;
  if (platform::kIniNamedAfterFileName) {
    ini = iniPathFromFileName(executable.path);
  } else if (!iniPathFromWholePath(executable.path, ini)) {
    return silentFailure();
  }
  // The file is looked at only for the trace, or once the start has failed.
  if (traceEnabled()) {
    trace("INI file: %s%s", ini.c_str(),
          platform::pathExists(ini) ? "" : " (missing: every key reads as empty)");
  }
  return loadLaunchSettings(executable, ini);
}

LaunchSettings loadLaunchSettings(const Executable& executable, const std::string& ini) {
  LaunchSettings settings;
  settings.iniFile = ini;
  readSettingKeys(ini, settings);
  std::replace(settings.mainClass.begin(), settings.mainClass.end(), '.', '/');
  placeUserFolders(executable, settings);
  readPerUserFile(settings);
  return settings;
}

std::optional<Failure> missingMainClass(const LaunchSettings& settings) {
  if (!settings.mainClass.empty() || !settings.mainJar.empty()) return std::nullopt;
  Failure failure = failureOf({kMsgMainClassMissing, {}});
  if (!settings.iniFileRefusal.empty()) {
    failure.note = Message{kMsgIniFileNotRead, {settings.iniFile, settings.iniFileRefusal}};
  } else if (!platform::pathExists(settings.iniFile)) {
    // The most common first mistake: the launcher copied under another name than its INI file.
    failure.note = Message{kMsgIniFileNotFound, {settings.iniFile}};
  }
  return failure;
}

}  // namespace zemra
