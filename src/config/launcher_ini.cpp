/*
 * Reads the launcher's INI file into `LaunchSettings` through one table of keys; each row names a
 * section, a key and the field its value lands in, kept as text or turned into a switch by
 * comparing it with one word. `loadLaunchSettings(Executable)` forms the INI path from the
 * executable's path by the platform's rule. The string overload then reads every key in one pass
 * and rewrites the main class. `missingMainClass` is asked afterwards and builds the failure when
 * neither "Main Class" nor "Main Jar" is set, with a note on why the file gave nothing. The
 * table's order is load-bearing, since values are matched to rows by index.
 */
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

// The field `Field` of the settings' group `Group`: a text or a switch.
template <auto Group, auto Field>
constexpr auto fieldIn = [](LaunchSettings& settings) -> auto& {
  // Applies the two member pointers in turn and returns a reference, so the table can write into
  // the settings. For example, `fieldIn<&LaunchSettings::product, &ProductNames::productName>`
  // yields `settings.product.productName`.
  return (settings.*Group).*Field;
};

// Every key the launcher reads, in the order of the file's sections: where each value lands.
const SettingKey kSettingKeys[] = {
    {kSectionProduct, "Product Name",
     fieldIn<&LaunchSettings::product, &ProductNames::productName>},
    {kSectionProduct, "Product Code",
     fieldIn<&LaunchSettings::product, &ProductNames::productCode>},
    {kSectionRuntime, "Minimum Version",
     fieldIn<&LaunchSettings::runtime, &RuntimeSettings::minimumVersion>},
    {kSectionRuntime, "Maximum Version",
     fieldIn<&LaunchSettings::runtime, &RuntimeSettings::maximumVersion>},
    {kSectionRuntime, "Preferred versions",
     fieldIn<&LaunchSettings::runtime, &RuntimeSettings::preferredVersions>},
    {kSectionRuntime, "JVM Type", fieldIn<&LaunchSettings::runtime, &RuntimeSettings::jvmType>},
    {kSectionRuntime, "JVM Source", fieldIn<&LaunchSettings::runtime, &RuntimeSettings::jvmSource>},
    {kSectionRuntime, "VM Provider",
     fieldIn<&LaunchSettings::runtime, &RuntimeSettings::vmProvider>},
    {kSectionRuntime, kKeyJrePath, fieldIn<&LaunchSettings::runtime, &RuntimeSettings::jrePath>},
    {kSectionRuntime, "Main Class",
     fieldIn<&LaunchSettings::application, &ApplicationSettings::mainClass>},
    {kSectionRuntime, "Main Jar",
     fieldIn<&LaunchSettings::application, &ApplicationSettings::mainJar>},
    {kSectionRuntime, "System Path", fieldIn<&LaunchSettings::jvm, &JvmSettings::systemPath>},
    {kSectionRuntime, "Library Path", fieldIn<&LaunchSettings::jvm, &JvmSettings::libraryPath>},
    {kSectionRuntime, kKeyVmParameters, fieldIn<&LaunchSettings::jvm, &JvmSettings::vmParameters>},
    {kSectionRuntime, "Startup Cache",
     SwitchField{fieldIn<&LaunchSettings::jvm, &JvmSettings::startupCache>, "yes",
                 Comparison::IgnoringCase}},
    {kSectionClassPath, "Class Path", fieldIn<&LaunchSettings::jvm, &JvmSettings::classPath>},
    {kSectionApplication, "Application Type",
     SwitchField{fieldIn<&LaunchSettings::application, &ApplicationSettings::isService>, "service",
                 Comparison::Exactly}},
    {kSectionApplication, "Service Name Argument",
     SwitchField{
         fieldIn<&LaunchSettings::application, &ApplicationSettings::withoutServiceArguments>, "no",
         Comparison::Exactly}},
    {kSectionApplication, "Single Instance",
     SwitchField{fieldIn<&LaunchSettings::application, &ApplicationSettings::singleInstance>, "yes",
                 Comparison::Exactly}},
    {kSectionApplication, "Failure Check",
     SwitchField{fieldIn<&LaunchSettings::jvm, &JvmSettings::failureCheck>, "Yes",
                 Comparison::IgnoringCase}},
    {kSectionApplication, "Override WorkingDir",
     SwitchField{fieldIn<&LaunchSettings::application, &ApplicationSettings::overrideWorkingDir>,
                 "Yes", Comparison::IgnoringCase}},
    {kSectionApplication, "Output File", fieldIn<&LaunchSettings::jvm, &JvmSettings::outputFile>},
    {kSectionApplication, "Error File", fieldIn<&LaunchSettings::jvm, &JvmSettings::errorFile>},
    {kSectionApplication, "Log Size Limit",
     fieldIn<&LaunchSettings::jvm, &JvmSettings::logSizeLimit>},
    {kSectionApplication, "Logs Kept", fieldIn<&LaunchSettings::jvm, &JvmSettings::logsKept>},
    {kSectionApplication, "Arguments",
     fieldIn<&LaunchSettings::application, &ApplicationSettings::arguments>},
    {kSectionApplication, "Restart Exit Code",
     fieldIn<&LaunchSettings::application, &ApplicationSettings::restartExitCode>},
    {kSectionApplication, "App User Model ID",
     fieldIn<&LaunchSettings::application, &ApplicationSettings::appUserModelId>},
};

// With `Exactly`, case matters: "Single Instance=Yes" leaves the switch off. With `IgnoringCase`,
// "Startup Cache=YES" turns it on. An empty value never matches, so a missing key is off.
bool switchedOn(const SwitchField& key, const std::string& value) {
  return key.comparison == Comparison::Exactly ? value == key.onWord
                                               : equalsIgnoringCase(value, key.onWord);
}

// Every key of the INI file into the settings, by the table, in one reading of the file. A
// file that is refused (no regular file, or too large) reads as empty, with the reason.
void readSettingKeys(const std::string& ini, LaunchSettings& settings) {
  // The keys are built in table order, so `values[i]` belongs to `kSettingKeys[i]` in the loop
  // below.
  std::vector<platform::ProfileKey> keys;
  for (const SettingKey& key : kSettingKeys) keys.push_back({key.section, key.key});
  std::vector<std::string> values;
  platform::SystemError error;
  // A refused file does not stop the assignment below: every field is still set from `values`, and
  // the reason is kept for `missingMainClass`'s note.
  if (!platform::readProfileValues(ini, keys, {}, values, error)) {
    trace("INI file %s not read: %s", ini.c_str(), error.text.c_str());
    settings.iniFileRefusal = error.text;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& field = kSettingKeys[i].field;
    if (const TextField* text = std::get_if<TextField>(&field)) {
      (*text)(settings) = values[i];
    } else {
      // The variant has only these two alternatives and the first was ruled out, so `std::get`
      // finds the `SwitchField`.
      const SwitchField& flag = std::get<SwitchField>(field);
      flag.field(settings) = switchedOn(flag, values[i]);
    }
  }
}

}  // namespace

std::span<const SettingKey> settingKeys() { return kSettingKeys; }

bool iniPathFromWholePath(std::string_view executable, std::string& iniPath) {
  const std::size_t dot = findLastCharacter(executable, '.');
  // This is the Windows rule: without a "." no INI path can be formed, and the caller turns that
  // into a silent failure.
  if (dot == kNotFound) return false;
  // Keeps the dot and replaces the extension: "C:\Apps\tool.exe" gives "C:\Apps\tool.ini".
  iniPath = std::string(executable.substr(0, dot + 1)) + "ini";
  return true;
}

std::string iniPathFromFileName(std::string_view executable) {
  // The folder is kept and ".ini" replaces any extension of the file name: "/opt/tool/tool" gives
  // "/opt/tool/tool.ini".
  return std::string(folderWithSeparatorOf(executable)) + userIniFileName(executable);
}

Expected<LaunchSettings> loadLaunchSettings(const Executable& executable) {
  std::string ini;
  // A compile-time platform choice, so only one of the two path rules is ever used on a platform.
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
  return loadLaunchSettings(ini);
}

LaunchSettings loadLaunchSettings(const std::string& ini) {
  LaunchSettings settings;
  settings.iniFile = ini;
  readSettingKeys(ini, settings);
  std::string& mainClass = settings.application.mainClass;
  // The text is stored as written first, then dots become slashes: "com.example.App" gives
  // "com/example/App". "Main Jar" is left unchanged.
  std::replace(mainClass.begin(), mainClass.end(), '.', '/');
  return settings;
}

std::optional<Failure> missingMainClass(const LaunchSettings& settings) {
  const ApplicationSettings& application = settings.application;
  // Either key is enough to start, so a failure arises only when both are empty.
  if (!application.mainClass.empty() || !application.mainJar.empty()) return std::nullopt;
  Failure failure = failureOf({kMsgMainClassMissing, {}});
  // A refusal is the more precise reason, so it wins over the missing-file note. A file that
  // exists and was read, but lacks both keys, gets no note at all.
  if (!settings.iniFileRefusal.empty()) {
    failure.note = Message{kMsgIniFileNotRead, {settings.iniFile, settings.iniFileRefusal}};
  } else if (!platform::pathExists(settings.iniFile)) {
    // The most common first mistake: the launcher copied under another name than its INI file.
    failure.note = Message{kMsgIniFileNotFound, {settings.iniFile}};
  }
  return failure;
}

}  // namespace zemra
